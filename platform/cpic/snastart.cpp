// snastart: starts the user's SNA node of this machine's stand-in (see
// gantry.h): marks it running in the run-time folder. Exit code 0 when the
// node runs, 1 when it cannot be marked.
#include "platform/cpic/snanode.h"
#include "platform/win/programoptions.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

const char kUsage[] =
    "usage: snastart\n"
    "       snastart -h | --help | --version\n"
    "Starts the user's SNA node of this machine's stand-in.\n"
    "exit status: 0 the node runs, 1 it cannot be marked, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"snastart", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("takes no arguments: ") + argv[1]);
  try {
    if (snanode::markActive()) return 0;
    std::fprintf(stderr, "snastart: cannot mark the node as started\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snastart: %s\n", e.what());
  }
  return 1;
}
