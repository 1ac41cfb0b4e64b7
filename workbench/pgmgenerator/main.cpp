// The program generator: keeps option sets per language and system and runs
// the create command of a source on a host or the workstation. A second
// start hands its request to the running one.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/programoptions.h"
#include "workbench/pgmgenerator/generatorwin.h"
#include "workbench/pgmgenerator/hostrun.h"
#include "workbench/pgmgenerator/startrequest.h"

namespace {

const char kUsage[] =
    "usage: pgmgenerator [/prompt N] [/mode I|B] [/action LABEL] [/SRCTYPE TYPE] [<SYSTEM>SOURCE]\n"
    "       pgmgenerator /EXIT | /HELP\n"
    "       pgmgenerator -h | --help | --version\n"
    "Keeps option sets per language and system and runs the create command of a\n"
    "source; a second start hands its request to the running generator, /EXIT\n"
    "ends it.\n"
    "/HELP starts the help program MERROWHELP on the generator's topic and ends.\n"
    "exit status: 0 done, 1 a value too long, the running generator could not\n"
    "be reached or the help program could not be started, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"pgmgenerator", kUsage};
// How long an ending generator waits for the host runs under way.
constexpr unsigned long kRunsEndMs = 120000;
// The help program of the tool set and the generator's topic in its book.
const char kHelpProgram[] = "MERROWHELP";
const char kHelpTopic[] = "PGMGEN zolgs400.idm";

// Starts the help program on its own and does not wait for it; 0, or 1
// with the failure named on standard error.
int startHelpProgram() {
  const int rc = UtilStartProcess(IString(kHelpProgram), IString(kHelpTopic));
  if (rc == 0) return 0;
  std::fprintf(stderr, "%s: the help program %s could not be started: %s\n", kProgram.name, kHelpProgram,
               std::strerror(rc));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  CmdLine commandLine(0);
  std::optional<StartRequest> request = parseStartRequest(commandLine);
  if (commandLine.hasInvalidOptions()) {
    std::string invalid = commandLine.invalidOptions().str();
    while (!invalid.empty() && invalid.back() == ' ') invalid.pop_back();
    return plat::unknownOption(kProgram, invalid);
  }
  if (!request) return 1;
  if (request->help) return startHelpProgram();
  MerrowProcess process;
  IApplication::current().setArgs(argc, argv);
  try {
    IApplication::current().setUserResourceLibrary(kGeneratorLibrary);
  } catch (const IException&) {
  }
  try {
    ProgramGeneratorWin window(&*request);
    IApplication::current().run();
    // Nothing of the process goes while a run's thread may still use it.
    endHostRuns(kRunsEndMs);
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
