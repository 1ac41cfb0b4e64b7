// hoststub: plays the host end of scripted conversations with the
// workstation's programs.
//
//   hoststub [--lu NAME] [--verbose] SCRIPT
//
// Ends with 0 when every step of the script went as written, 1 when a step
// failed (the reason on standard error), 2 when the script cannot be read.
#include "platform/cpic/standin.h"
#include "platform/win/programoptions.h"
#include "standins/host/hostsim.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char kUsage[] =
    "usage: hoststub [--lu NAME] [--verbose] SCRIPT\n"
    "  --lu NAME   the local LU name the script's conversations use\n"
    "  --verbose   print the transcript of the run\n"
    "  -h, --help  print this text\n"
    "  --version   print the program's name and version\n"
    "exit status: 0 every step went as written, 1 a step failed, 2 the script\n"
    "cannot be read or a wrong command line\n";
const plat::ProgramUsage kProgram{"hoststub", kUsage};

// A wrong command line: its line and the usage line on stderr, status 2.
int usageError(const std::string& problem) { return plat::badCommandLine(kProgram, problem); }

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::string scriptFile;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lu") {
      if (i + 1 >= argc) return usageError("--lu needs a name");
      cpic::setLocalLuName(argv[++i]);
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + arg);
    } else if (!scriptFile.empty()) {
      return usageError("one script only: " + arg);
    } else {
      scriptFile = arg;
    }
  }
  if (scriptFile.empty()) return usageError("no script named");
  hostsim::Script script;
  try {
    script = hostsim::loadScript(scriptFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hoststub: %s\n", e.what());
    return 2;
  }
  const hostsim::RunResult result = hostsim::runScript(script);
  if (verbose)
    for (const auto& line : result.transcript) std::printf("%s\n", line.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "hoststub: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
