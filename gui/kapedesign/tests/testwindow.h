// The main window the tests of this process drive: the designer started as
// "/opt/bin/kapedesign" on the tests' account, its messages written to
// standard error and its questions answered no unless a test sets an answer.
#pragma once

#include "gui/kapedesign/mainwindow.h"
#include "gui/partcanvas/designutil.h"

namespace kapedesigntest {

// A new main window with its start-up events handled; null when it could
// not start.
inline MainWindow* startMainWindow() {
  static char program[] = "/opt/bin/kapedesign";
  static char* argv[] = {program, nullptr};
  IApplication::current().setArgs(1, argv);
  NylMessageBox::setQuiet(true);
  int ok = 0;
  auto* window = new MainWindow(ok);
  if (!ok) {
    delete window;
    return nullptr;
  }
  IApplication::current().dispatchEventsFor(300);
  return window;
}

// The reply of a command of the interpreter's "part" target.
inline std::string partCommand(MainWindow& window, const std::string& command, const std::string& argument = "") {
  IString t = "part", c = command.c_str(), text = argument.c_str();
  window.doCommand(t, c, text);
  return text.str();
}

}  // namespace kapedesigntest
