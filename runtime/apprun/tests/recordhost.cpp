// The stand-in host's record access for the road tests: recordhost USER
// PASSWORD FILE LENGTH RECORD... serves the database file FILE (records of
// LENGTH bytes, given as workstation text) on the loopback address with
// its sign-on and remote command servers, prints "ports DDM SIGNON COMMAND"
// and runs until SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "standins/host/commandserver.h"
#include "standins/host/ddmserver.h"
#include "standins/host/signonserver.h"

namespace {
volatile sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const auto length = static_cast<std::uint16_t>(std::atoi(argv[4]));
  std::vector<std::string> records;
  for (int i = 5; i < argc; ++i) {
    std::string record = codepage::toHost(argv[i], 37);
    record.resize(length, '\x40');
    records.push_back(record);
  }
  hostsim::DdmServer server({{argv[1], argv[2]}}, "V05R04M00", 37);
  server.addFile(argv[3], length, records);
  const std::map<std::string, std::string> users{{argv[1], argv[2]}};
  hostsim::SignonServer signon(users);
  hostsim::CommandServer commands(users, hostsim::CommandServer::kDefaultVersion, 37);
  ::signal(SIGTERM, stop);
  std::printf("ports %u %u %u\n", static_cast<unsigned>(server.port()), static_cast<unsigned>(signon.port()),
              static_cast<unsigned>(commands.port()));
  std::fflush(stdout);
  for (int i = 0; i < 6000 && !stopping; ++i) ::usleep(50 * 1000);  // at most five minutes
  return 0;
}
