// kapedesign [PROJECT | /NONGUI]: the GUI designer. The first argument
// names the project to open; without one a new project is made. A second
// start of the same designer hands its command line to the running one.
#include "gui/kapedesign/startup.h"
#include "platform/win/programoptions.h"

namespace {

const char kUsage[] =
    "usage: kapedesign [PROJECT | /NONGUI]\n"
    "       kapedesign -h | --help | --version\n"
    "The GUI designer: opens the project file PROJECT, or a new project.\n"
    "While a designer of the same name runs, a second start brings it\n"
    "forward and asks it to open PROJECT, then ends.\n"
    "exit status: 0; 1 when it cannot start (its run-time directory refused);\n"
    "2 for an unknown option\n";

}  // namespace

int main(int argc, char** argv) {
  const plat::ProgramUsage usage{"kapedesign", kUsage};
  if (const int status = plat::standardOptions(argc, argv, usage); status >= 0) return status;
  // Its own option is "/NONGUI"; a dash names none of its options.
  if (argc > 1 && argv[1][0] == '-') return plat::unknownOption(usage, argv[1]);
  // A run-time directory that is a link or another user's is told and ends
  // the designer with 1.
  return plat::runProgram(usage, [&] { return kapedesign::runDesigner(argc, argv); });
}
