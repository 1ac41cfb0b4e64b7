// The server console, the workbench help and the settings-changed question.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "platform/win/install.h"
#include "platform/win/process.h"

#include <cstdio>
#include <cstdlib>

using namespace linkconfig;

namespace {

constexpr const char* kConsoleProgram = "serverconsole";
constexpr const char* kHelpProgram = "MERROWHELP";
constexpr unsigned long kTextRestartDaemon = 12175;

std::optional<plat::Process> start(const std::string& program, const std::vector<std::string>& arguments) {
  try {
    return plat::Process::start(plat::toolProgramToStart(program), arguments);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

namespace linkconfig {

void settingsChangedQuestion() {
  if (getInt(kSettingsChanged) == 1 &&
      showMessage("ZOL2175I", messageText(kTextRestartDaemon), true))
    restartDaemon();
  setInt(kSettingsChanged, 0);
  setInt(kLibraryMessageShown, 0);
}

}  // namespace linkconfig

extern "C" {

void initConsole(void) {
  std::optional<plat::Process> console = start(kConsoleProgram, {"/init"});
  if (!console) {
    // The caller ends here; say why, or a user sees a server that never came up.
    std::fprintf(stderr, "%s cannot be started: the server ends\n", kConsoleProgram);
    std::_Exit(0);
  }
  console->wait();
}

void showConsole(void) { start(kConsoleProgram, {}); }

void showHelp(void) { start(kHelpProgram, {"509", "COMMCON.IDM"}); }

}  // extern "C"
