// The user at the prompt pages: answers to the modal windows in turn, and
// the reading, typing and pressing that an answer does on a page.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "rpg/rpgparser/promptids.h"

namespace prompttest {

using Answer = std::function<void(IFrameWindow&)>;

// The user's answers to the modal windows, one per window shown in turn; a
// window beyond them is closed and counted.
class Answers {
public:
  explicit Answers(std::vector<Answer> answers) : answers_(answers.begin(), answers.end()) {
    setModalAnswer([this](IFrameWindow& frame) {
      shown.push_back(frame.id());
      if (answers_.empty()) {
        ++extra;
        frame.close();
        return;
      }
      Answer next = std::move(answers_.front());
      answers_.pop_front();
      next(frame);
    });
  }
  ~Answers() { setModalAnswer({}); }
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;
  std::vector<unsigned long> shown;
  int extra = 0;

private:
  std::deque<Answer> answers_;
};

inline IEntryField* entry(IFrameWindow& frame, unsigned long id) {
  return dynamic_cast<IEntryField*>(frame.windowWithId(id));
}
inline void press(IFrameWindow& frame, unsigned long id) {
  auto* button = dynamic_cast<IPushButton*>(frame.windowWithId(id));
  ASSERT_NE(button, nullptr) << "no button " << id << " in window " << frame.id();
  button->click();
}

// Reads the page's fields named in `shown` by control id ("<none>": no such
// field), types the `typed` ones, notes whether Next is enabled, saves a
// picture (a file name in the test's output directory) and presses a button.
inline Answer fillPage(std::map<unsigned long, std::string>* shown, std::map<unsigned long, std::string> typed,
                       unsigned long button, bool* next = nullptr, const char* picture = nullptr) {
  return [=](IFrameWindow& page) {
    if (shown)
      for (auto& [id, text] : *shown) {
        IEntryField* f = entry(page, id);
        text = f ? f->text().str() : "<none>";
      }
    for (const auto& [id, text] : typed) {
      IEntryField* f = entry(page, id);
      ASSERT_NE(f, nullptr) << id;
      f->setFocus();
      f->setText(IString(text));
    }
    if (next) *next = page.windowWithId(rpid::kNext) && page.windowWithId(rpid::kNext)->isEnabled();
    if (picture) {
      const auto path = std::filesystem::path(TEST_OUTPUT_DIR) / picture;
      EXPECT_TRUE(saveWindowAsPng(page, IString(path.string())));
    }
    press(page, button);
  };
}

inline Answer pressOnly(unsigned long button) {
  return [=](IFrameWindow& page) { press(page, button); };
}

inline std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The member's text lines, trailing blanks cut.
inline std::vector<std::string> memberOf(editor::View* v) {
  std::vector<std::string> out;
  for (editor::Line* l : v->doc->textLines()) out.push_back(trimmed(l->text));
  return out;
}

}  // namespace prompttest
