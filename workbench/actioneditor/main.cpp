// The actions editor: edits the actions the project organizer offers on its
// items, level by level. A second start brings the running editor forward.
#include <iostream>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "workbench/actioneditor/actionswin.h"

int main(int argc, char** argv) {
  MerrowProcess process;
  CmdLine commandLine(0);
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary("zolplmr.dll");
  } catch (const IException& e) {
    std::cout << "Exception thrown by setUserResourceLibrary: " << e.text() << std::endl;
  }
  if (commandLine.isHelpRequested()) {
    UtilStartProcess(IString("merrowhelp"), IString("MERROWACTS zolgs400.idm"));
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
