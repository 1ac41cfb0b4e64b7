// The program generator: keeps option sets per language and system and runs
// the create command of a source on a host or the workstation. A second
// start hands its request to the running one.
#include <unistd.h>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "workbench/pgmgenerator/generatorwin.h"
#include "workbench/pgmgenerator/startrequest.h"

int main(int argc, char** argv) {
  CmdLine commandLine(0);
  std::optional<StartRequest> request = parseStartRequest(commandLine);
  if (!request) return 1;
  if (request->help) {
    UtilStartProcess(IString("MERROWHELP"), IString("PGMGEN zolgs400.idm"));
    return 0;
  }
  MerrowProcess process;
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary(kGeneratorLibrary);
  } catch (const IException&) {
  }
  try {
    ProgramGeneratorWin window(&*request);
    IApplication::current().run();
  } catch (const ProgramGeneratorWin::ProcessInfo& running) {
    // The running instance copies the request while this send waits.
    ForwardedRequest forwarded(*request);
    if (forwarded.number() != 0) {
      try {
        IWindowHandle(running.window).sendEvent(kStartRequestEvent, forwarded.number(), running.processId == 0 ? 0 : uint32_t(::getpid()));
      } catch (const IException&) {
        return 1;
      }
    }
  }
  return 0;
}
