// packremover: removes the installed service pack; no arguments.
#include <string>

#include "platform/win/programoptions.h"
#include "tools/packremover/packremover.h"

namespace {

const char kUsage[] =
    "usage: packremover\n"
    "       packremover -h | --help | --version\n"
    "Removes the installed service pack and keeps the shared program files.\n"
    "exit status: 0 removed, 1 no service pack of this version installed,\n"
    "2 a step failed or a wrong command line\n";
// The parts of main() that answer on the command line share this name and text.
const plat::ProgramUsage kProgram{"packremover", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // A result of zero or more is a finished exit status, so the program ends here and run() is not
  // reached.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("takes no arguments: ") + argv[1]);
  return packremover::run();
}
