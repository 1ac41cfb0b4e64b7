// A document in the editor stand-in and one open handle of the line checker;
// a check names its line by number and the result is read back as line
// numbers and brief message texts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/rpglinecheck.h"

namespace linechecktest {

// A line with texts placed at 1-based columns: at({{6, "D"}, {7, "Name"}}).
inline std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t need = column - 1 + text.size();
    if (line.size() < need) line.resize(need, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

using briefs_t = std::vector<std::string>;

// A document of one line and the brief messages its check gives, written
// "number@1:start+length" (none for a clean line).
struct LineCase {
  std::string line;
  briefs_t expected;
};

class LineCheck : public ::testing::Test {
protected:
  void SetUp() override {
    ed().closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "\n";
    ed().setProfileFile(profile);
    handle = ile_sc_open("LOCAL");
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override {
    rlc::free_all_blocks();
    ile_sc_close(handle);
    ed().closeAll();
  }
  static editor::Editor& ed() { return editor::Editor::instance(); }

  void open(const std::vector<std::string>& lines) {
    ed().closeAll();
    view = ed().open((dirs.path() / "member.txt").string(), lines, "");
    ASSERT_NE(view, nullptr);
  }
  tele* line(long number) const { return view->doc->textLine(number); }
  // Line number of an element (0 for none).
  long number(const tele* element) const {
    return element ? view->doc->lineNumber(static_cast<const editor::Line*>(element)) : 0;
  }
  int check(long lineNumber, unsigned char singleLine = 0) {
    std::memset(&result, 0xA5, sizeof result);
    return ile_sc_check(&result, handle, &view->ctx, line(lineNumber), singleLine, "LOCAL");
  }
  // Checks each case as a document of its one line, checked alone: the
  // messages and the code that goes with them.
  void run(std::span<const LineCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      open({c.line});
      const int code = check(1);
      EXPECT_EQ(briefs(), c.expected);
      EXPECT_EQ(code, c.expected.empty() ? kCheckClean : kCheckMessages);
    }
  }
  void run(std::initializer_list<LineCase> cases) { run(std::span(cases.begin(), cases.size())); }
  // "number@line:start+length" for each stored message.
  std::vector<std::string> briefs() const {
    std::vector<std::string> out;
    for (int i = 0; i < result.message_count && i < result.capacity; ++i) {
      const check_message& m = result.messages[i];
      out.push_back(std::to_string(m.number) + "@" + std::to_string(number(m.line)) + ":" +
                    std::to_string(m.start) + "+" + std::to_string(m.length));
    }
    return out;
  }
  // Sets the checker on the statement of line `n` as a check does before
  // its specification check runs (for tests of the checker's parts).
  void begin_statement(long n) {
    std::memset(&result, 0, sizeof result);
    rlc::state.result = &result;
    rlc::state.document = &view->ctx;
    rlc::state.given_line = line(n);
    rlc::state.single_line = 0;
    rlc::reset_check_state(line(n));
    ASSERT_EQ(rlc::load_given_line(), 0);
    rlc::reset_block_list();
    rlc::reset_name_table();
    const char form = rlc::image_col(6);
    rlc::find_statement_start(form == 'C' ? 29 : form == 'H' ? 0 : 37);
  }
  // first, main, last statement line, last line read, as line numbers.
  std::vector<long> range() const {
    return {number(result.first_line), number(result.main_line), number(result.last_statement_line),
            number(result.last_line_read)};
  }

  testsupport::UserDirs dirs{"rpglinecheck"};
  editor::View* view = nullptr;
  void* handle = nullptr;
  check_result result{};
};

}  // namespace linechecktest
