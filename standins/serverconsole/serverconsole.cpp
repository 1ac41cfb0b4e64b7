// serverconsole: the server console stand-in. The transport server starts
// "serverconsole /init" as it comes up and waits for it; other tools start
// "serverconsole" to bring the console to the front. This machine has no
// console window: /init prepares nothing and ends at once, and a plain start
// says so.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/programoptions.h"

namespace {

const char* const kUsage =
    "usage: serverconsole [/init]\n"
    "       serverconsole -h | --help | --version\n"
    "The server console of the transport server: /init is what the transport server\n"
    "runs as it starts (it ends at once); without it, the console would come to the front.\n"
    "exit status: 0, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"serverconsole", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "/init") == 0 || std::strcmp(argv[1], "-init") == 0)) return 0;
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc == 2 && (std::strcmp(argv[1], "-?") == 0 || std::strcmp(argv[1], "/?") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("unknown argument ") + argv[1]);
  std::printf("serverconsole: no console window on this machine\n");
  return 0;
}
