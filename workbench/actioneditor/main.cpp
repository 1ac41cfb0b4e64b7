// The actions editor: edits the actions the project organizer offers on its
// items, level by level. A second start brings the running editor forward.
#include <cstdio>
#include <iostream>
#include <string>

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
    "brings the running editor forward. /HELP starts the help program merrowhelp\n"
    "on the editor's topic and ends; any other argument is ignored but an\n"
    "unknown --option, which is refused as by every program of the tool set.\n"
    "exit status: 0, 2 for an unknown --option\n";
const plat::ProgramUsage kProgram{"actioneditor", kUsage};

// The arguments the editor does not read, one help switch left out.
std::string ignoredArguments(int argc, char** argv, bool helpRequested) {
  std::string ignored;
  bool helpSkipped = !helpRequested;
  for (int i = 1; i < argc; ++i) {
    if (!helpSkipped && CmdLine(IString(argv[i])).isHelpRequested()) {
      helpSkipped = true;
      continue;
    }
    ignored += (ignored.empty() ? "" : " ") + std::string(argv[i]);
  }
  return ignored;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  // The tool set's own long options are refused alike in every program; the
  // editor reads no other argument, so those are ignored with a note.
  if (const int rc = plat::unknownLongOption(argc, argv, kProgram); rc >= 0) return rc;
  MerrowProcess process;
  CmdLine commandLine(0);
  const bool helpRequested = commandLine.isHelpRequested();
  if (const std::string ignored = ignoredArguments(argc, argv, helpRequested); !ignored.empty())
    std::fprintf(stderr, "%s: ignored: %s\n", kProgram.name, ignored.c_str());
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary("zolplmr.dll");
  } catch (const IException& e) {
    std::cout << "Exception thrown by setUserResourceLibrary: " << e.text() << std::endl;
  }
  if (helpRequested) {
    startHelp();
    return 0;
  }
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
