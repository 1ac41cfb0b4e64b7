// designcmd [--code CODE] TARGET COMMAND [TEXT]: sends one command to the
// running designer of the module code (KAPE unless given) through the
// command exchange, as a plug-in would, and prints its status and reply,
// one line each. Exit status 0 when the designer answered, 1 when no
// designer serves the exchange, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "gui/kapedesign/commandpost.h"
#include "platform/win/programoptions.h"

const char kUsage[] =
    "usage: designcmd [--code CODE] TARGET COMMAND [TEXT]\n"
    "Sends COMMAND (with TEXT) to TARGET of the running GUI designer CODE (KAPE), as a plug-in\n"
    "would, and prints the status and the reply.\n"
    "exit status: 0 delivered, 1 no designer serves commands or the command was not delivered,\n"
    "2 a bad command line\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"designcmd", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string code = "KAPE";
  if (args.size() >= 2 && args[0] == "--code") {
    code = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') return plat::unknownOption(program, args[0]);
  if (args.size() < 2 || args.size() > 3 || code.size() != 4)
    return plat::badCommandLine(program, "a target and a command are needed (a code of four letters)");
  const IString block = getSharedMem(("SHAREMEM_" + code + "GUIB_BuilderId").c_str());
  if (block.length() <= 3) {
    std::fprintf(stderr, "designcmd: no designer %s serves commands\n", code.c_str());
    return 1;
  }
  IString text = args.size() == 3 ? args[2] : "";
  const int status = _notifyCommandInMemory(block, args[0], args[1], text);
  if (status < 0) {
    std::fprintf(stderr, "designcmd: the command could not be delivered\n");
    return 1;
  }
  std::printf("%d\n%s\n", status, text.c_str());
  return 0;
}
