// What the page tests share: the application, parts made by class name, a
// notebook opened on a part, typing into a page's controls and the page
// messages the notebook gave.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace pagetest {

inline ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

// A part outside a document answers its change mark with a pending
// exception: whether a page marked the part since the last look.
inline bool markedChanged() {
  const bool marked = env()->_major != ormel::NO_EXCEPTION;
  ormel::ormelExceptionFree(env());
  return marked;
}

// While it lives, the part model traces its accessors: the methods in the
// order they ran, and, after the trace line of `failAt` (once, the first
// `skip` of them passed over), a failure left in the environment as the
// part model leaves one.
class TracedPartModel {
public:
  explicit TracedPartModel(std::string failAt = std::string(), int skip = 0) {
    traced().clear();
    failure() = std::move(failAt);
    skips() = skip;
    old_ = ormel::ormelSetTraceSink(&TracedPartModel::sink);
    level_ = ormel::Ormel_TraceLevel;
    ormel::Ormel_TraceLevel = 1;
  }
  ~TracedPartModel() {
    ormel::Ormel_TraceLevel = level_;
    ormel::ormelSetTraceSink(old_);
    failure().clear();
  }
  TracedPartModel(const TracedPartModel&) = delete;
  TracedPartModel& operator=(const TracedPartModel&) = delete;

  // The traced methods whose names start with `prefix`, in order.
  static std::vector<std::string> methods(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& m : traced())
      if (m.rfind(prefix, 0) == 0) out.push_back(m);
    return out;
  }

private:
  static std::vector<std::string>& traced() {
    static std::vector<std::string> methods;
    return methods;
  }
  static std::string& failure() {
    static std::string name;
    return name;
  }
  static int& skips() {
    static int count = 0;
    return count;
  }
  // A line is "module": line:<TAB>In Class:method <LF>.
  static void sink(const char* text) {
    const std::string line(text);
    const std::size_t in = line.find("\tIn ");
    const std::size_t colon = in == std::string::npos ? in : line.find(':', in);
    if (colon == std::string::npos) return;
    const std::string method = line.substr(colon + 1, line.find(' ', colon) - colon - 1);
    traced().push_back(method);
    if (!failure().empty() && method == failure() && skips()-- == 0) {
      failure().clear();
      ormel::ormelSetException(env(), ormel::USER_EXCEPTION, "nylException", nullptr);
    }
  }
  ormel::TraceSink old_ = nullptr;
  int level_ = 0;
};

inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "kapenb_page_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// The designer's help window over a library of one panel (700), the
// designer's for as long as it lives.
struct DesignerHelp {
  explicit DesignerHelp(const char* file) : library(std::filesystem::path(testing::TempDir()) / file) {
    std::ofstream(library) << ".panel 700 Settings\n<p>The settings notebook.</p>\n";
    help.addLibraries(library.string().c_str());
    help.setSubitemNotFoundPanel(700);
    NylGlobal::pNylHelp = &help;
  }
  ~DesignerHelp() {
    NylGlobal::pNylHelp = nullptr;
    help.hide();
    std::filesystem::remove(library);
  }
  std::filesystem::path library;
  IFrameWindow designer{IString("designer"), 5};
  IHTMLHelpWindow help{&designer};
};

struct PartDeleter {
  void operator()(PWindow* p) const { ormel::ormelFree(p, env()); }
};
using PartPtr = std::unique_ptr<PWindow, PartDeleter>;

inline PartPtr makePart(const std::string& className) {
  ormel::OrmelClass* cls = findPartClass(env(), nullptr, className.c_str(), 43000);
  PartPtr part(dynamic_cast<PWindow*>(cls ? cls->ormelNew(env()) : nullptr));
  if (part) part->initDefaultAttributes(env());
  return part;
}

class PageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ensureApplication();
    ormel::ormelExceptionFree(env());
    kapenb::CommonNotebook::setMessageSink([this](unsigned long id) { messages_.push_back(id); });
  }
  void TearDown() override {
    kapenb::CommonNotebook::setMessageSink(nullptr);
    // A part outside a document answers its change mark with an exception.
    ormel::ormelExceptionFree(env());
  }

  static std::unique_ptr<kapenb::CommonNotebook> open(PWindow* part) {
    auto notebook = std::make_unique<kapenb::CommonNotebook>(part, env());
    notebook->initNotebook();
    return notebook;
  }
  // Turns to the page of the dialog id and answers it.
  static kapenb::PageDialog* turnTo(kapenb::CommonNotebook& notebook, unsigned long dialogId) {
    const std::size_t index = notebook.pageIndexOfDialog(dialogId);
    EXPECT_LT(index, notebook.pageCount()) << dialogId;
    if (index >= notebook.pageCount() || !notebook.turnToPage(index)) return nullptr;
    return notebook.page(index);
  }
  static void type(kapenb::PageDialog* page, unsigned long id, const std::string& text) {
    ASSERT_NE(page->control(id), nullptr) << id;
    page->control(id)->setText(IString(text.c_str()));
  }
  static std::string text(kapenb::PageDialog* page, unsigned long id) {
    IWindow* w = page->control(id);
    return w ? std::string(w->text()) : std::string("<no control>");
  }
  template <typename Control>
  static Control* controlOf(kapenb::PageDialog* page, unsigned long id) {
    auto* c = dynamic_cast<Control*>(page->control(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  std::vector<unsigned long> messages_;
};

}  // namespace pagetest
