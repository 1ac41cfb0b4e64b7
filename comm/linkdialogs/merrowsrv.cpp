// MERROWSRV: the workbench's communication server program as the user and
// the workbench's menus start it: "MERROWSRV ASSISTANT" opens the TCP/IP
// set-up assistant; "MERROWSRV SERVERS" the server-management dialog (the
// configured servers and the active ones); "MERROWSRV SHUTDOWN" (the menus' "Stop the communication
// server") and "MERROWSRV /S" end the workstation's work with every active
// host server.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/paths.h"
#include "platform/win/programoptions.h"

namespace {

const char kUsage[] =
    "usage: merrowsrv ASSISTANT | SERVERS | SHUTDOWN | /S\n"
    "       merrowsrv -h | --help | --version\n"
    "ASSISTANT opens the TCP/IP set-up assistant: host, user ID and password,\n"
    "a connection test, and the tested values saved.\n"
    "SERVERS opens the server list: the configured host servers and the\n"
    "active ones, to add, change, remove or stop them.\n"
    "SHUTDOWN (or /S) stops the communication servers: every active host\n"
    "server's connection ends, each named on standard output.\n"
    "exit status: 0 the assistant or the server list ran and closed or the\n"
    "servers stopped,\n"
    "1 the assistant could not be opened or a server did not stop,\n"
    "2 a wrong command line\n";
const plat::ProgramUsage kProgram{"merrowsrv", kUsage};

std::vector<std::string> activeServers() {
  std::vector<std::string> names;
  for (const ActiveServerRecord& r : actTab)
    if (r.inUse()) names.emplace_back(r.name, strnlen(r.name, sizeof r.name));
  return names;
}

// Ends every server of the active-server table, the daemon path's and the
// transport servers' alike, as the server manager's end of a server does.
int stopServers() {
  const std::vector<std::string> before = activeServers();
  if (before.empty()) {
    std::puts("merrowsrv: no host server is active");
    return 0;
  }
  constexpr int kEndAndRemove = 1;
  const int16_t rc = NylShutdown(nullptr, kEndAndRemove);
  for (const std::string& name : before) std::printf("merrowsrv: %s stopped\n", name.c_str());
  if (rc != 0) std::fprintf(stderr, "merrowsrv: stopping the servers ended with code %d\n", rc);
  return rc == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc != 2) return plat::badCommandLine(kProgram, argc < 2 ? "a command is needed" : "one command only");
  // The command is a word typed at a command prompt: its case does not count.
  if (plat::equalsNoCase(argv[1], "SHUTDOWN") || plat::equalsNoCase(argv[1], "/S"))
    return plat::runProgram(kProgram, stopServers);
  if (plat::equalsNoCase(argv[1], "SERVERS"))
    return plat::runProgram(kProgram, [&] {
      IApplication::current().setArgs(argc, argv);
      SMSDLGprompt(nullptr, 0);
      return 0;
    });
  if (!plat::equalsNoCase(argv[1], "ASSISTANT"))
    return plat::badCommandLine(kProgram, std::string("unknown command ") + argv[1]);
  return plat::runProgram(kProgram, [&] {
    IApplication::current().setArgs(argc, argv);
    return SMSDLGpromptAssistant(nullptr) == 1 ? 0 : 1;
  });
}
