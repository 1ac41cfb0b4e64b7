// The actions editor: edits the actions the project organizer offers on its
// items, level by level. A second start brings the running editor forward.
#include <iostream>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/win/programoptions.h"
#include "workbench/actioneditor/actionswin.h"

namespace {

const char kUsage[] =
    "usage: actioneditor [/HELP]\n"
    "       actioneditor -h | --help | --version\n"
    "Edits the actions the project organizer offers on its items; a second start\n"
    "brings the running editor forward.\n"
    "exit status: 0, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"actioneditor", kUsage};

constexpr unsigned long kWindowHelpPanel = 25050;

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  CmdLine commandLine(0);
  const bool helpRequested = commandLine.isHelpRequested();
  if (!helpRequested && argc > 1) return plat::badCommandLine(kProgram, std::string("unknown argument ") + argv[1]);
  MerrowProcess process;
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary("zolplmr.dll");
  } catch (const IException& e) {
    std::cout << "Exception thrown by setUserResourceLibrary: " << e.text() << std::endl;
  }
  // The window's help, in the platform's help window.
  if (helpRequested) return showHelpPanels(aeid::kHelpLibrary, kWindowHelpPanel);
  try {
    auto window = std::make_unique<ActionsWindow>();
    window->setFocus();
    window->show();
    IApplication::current().run();
  } catch (const ActionsWindow::ProcessInfo& running) {
    IWindowHandle(running.words[0]).postEvent(aeid::kActivate, 0, 0);
  }
  return 0;
}
