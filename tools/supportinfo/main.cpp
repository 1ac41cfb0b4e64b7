// supportinfo: shows the installed product's levels for a support call.
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/win/programoptions.h"
#include "tools/supportinfo/supportinfo.h"

namespace {

const char kUsage[] =
    "usage: supportinfo\n"
    "       supportinfo -h | --help | --version\n"
    "Shows the installed product's levels for a support call.\n"
    "exit status: 0 closed with OK or Cancel, 1 an error was shown, 2 the\n"
    "dialog could not be made or a wrong command line\n";
const plat::ProgramUsage kProgram{"supportinfo", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window.
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("takes no arguments: ") + argv[1]);
  IApplication::current().setArgs(argc, argv);
  const int result = supportinfo::runApplet();
  // OK and Cancel end well; an error box, or a dialog that could not be made,
  // says so in the exit status.
  if (result == 1 || result == 2) return 0;
  return result == 0 ? 1 : 2;
}
