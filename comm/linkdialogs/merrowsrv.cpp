// MERROWSRV: the workbench's communication server program as the user starts
// it by hand; "MERROWSRV ASSISTANT" opens the TCP/IP set-up assistant.
#include <string>

#include "comm/linkdialogs/linkdialogs.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/paths.h"
#include "platform/win/programoptions.h"

namespace {

const char kUsage[] =
    "usage: merrowsrv ASSISTANT\n"
    "       merrowsrv -h | --help | --version\n"
    "ASSISTANT opens the TCP/IP set-up assistant: host, user ID and password,\n"
    "a connection test, and the tested values saved.\n"
    "exit status: 0 the assistant ran and closed, 1 it could not be opened,\n"
    "2 a wrong command line\n";
const plat::ProgramUsage kProgram{"merrowsrv", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc != 2) return plat::badCommandLine(kProgram, argc < 2 ? "a command is needed" : "one command only");
  // The command is a word typed at a command prompt: its case does not count.
  if (!plat::equalsNoCase(argv[1], "ASSISTANT"))
    return plat::badCommandLine(kProgram, std::string("unknown command ") + argv[1]);
  return plat::runProgram(kProgram, [&] {
    IApplication::current().setArgs(argc, argv);
    return SMSDLGpromptAssistant(nullptr) == 1 ? 0 : 1;
  });
}
