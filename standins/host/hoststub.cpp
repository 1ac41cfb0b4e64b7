// hoststub: plays the host end of scripted conversations with the
// workstation's programs.
//
//   hoststub [--lu NAME] [--verbose] SCRIPT
//
// Ends with 0 when every step of the script went as written, 1 when a step
// failed (the reason on standard error), 2 when the script cannot be read.
#include "platform/cpic/standin.h"
#include "standins/host/hostsim.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  std::string scriptFile;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lu") == 0 && i + 1 < argc) {
      cpic::setLocalLuName(argv[++i]);
    } else if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (argv[i][0] != '-' && scriptFile.empty()) {
      scriptFile = argv[i];
    } else {
      scriptFile.clear();
      break;
    }
  }
  if (scriptFile.empty()) {
    std::fprintf(stderr, "usage: hoststub [--lu NAME] [--verbose] SCRIPT\n");
    return 2;
  }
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
