// What the typed page tests share beside notebookfixture.h: a part of a
// class, its notebook opened on a page, and the page messages caught
// instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

namespace pagetest {

inline std::string stringOfText(const char* s) { return s ? s : ""; }

// A new part of the class ("KAPESEntryField") with its default attributes.
inline PartPtr newPart(const std::string& className) {
  ormel::OrmelClass* cls = findPartClass(env(), nullptr, className.c_str(), 43000);
  PartPtr part(dynamic_cast<PWindow*>(cls ? cls->ormelNew(env()) : nullptr));
  if (part) part->initDefaultAttributes(env());
  return part;
}

// A page opened on a part, the notebook kept by the test.
class OpenedPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ensureApplication();
    kapenb::CommonNotebook::setMessageSink([this](unsigned long id) { messages.push_back(id); });
  }
  void TearDown() override { kapenb::CommonNotebook::setMessageSink(nullptr); }

  // The part's notebook, turned to the page of the dialog.
  kapenb::PageDialog* openOn(PWindow* part, unsigned long dialogId) {
    notebook = std::make_unique<kapenb::CommonNotebook>(part, env());
    notebook->initNotebook();
    const std::size_t index = notebook->pageIndexOfDialog(dialogId);
    if (index >= notebook->pageCount() || !notebook->turnToPage(index)) return nullptr;
    return notebook->page(index);
  }
  template <class Control>
  static Control* controlOf(kapenb::PageDialog* page, unsigned long id) {
    return dynamic_cast<Control*>(page->control(id));
  }
  // Leaves the page (turning to the first), as apply on a page turn.
  bool leave() { return notebook->turnToPage(0); }

  std::unique_ptr<kapenb::CommonNotebook> notebook;
  std::vector<unsigned long> messages;
};

}  // namespace pagetest
