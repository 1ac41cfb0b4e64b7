// The DDM redirector: started as "DERUVIZA server address port" by a DDM
// connection to a host without a DDM server of its own. It reads the
// sign-on block the connection left under the server's name, starts the
// host side of the redirector with it, calls the connection back on the
// local port and relays the conversation to the host's DDM service
// ($OSTRIN_DDM_PORT, else 446) until either side ends it or nothing moves
// for ten minutes.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/recordlink.h"
#include "platform/win/programoptions.h"

namespace {

constexpr int kIdleMilliseconds = 600000;

int connectTo(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

// Copies what one side sends to the other; false when a side ended.
bool pass(int from, int to) {
  char buffer[32768];
  const ssize_t n = ::read(from, buffer, sizeof buffer);
  if (n <= 0) return false;
  for (ssize_t done = 0; done < n;) {
    const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
    if (w <= 0) return false;
    done += w;
  }
  return true;
}

const char kUsage[] =
    "usage: DERUVIZA server address port\n"
    "       DERUVIZA -h | --help | --version\n"
    "Relays a DDM connection to the host's DDM service until either side ends it.\n"
    "exit status: 0 the conversation ended, 1 the redirector or a side could not\n"
    "be reached, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"DERUVIZA", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (const int rc = plat::unknownLongOption(argc, argv, kProgram); rc >= 0) return rc;
  if (argc != 4) return plat::badCommandLine(kProgram, "a server, an address and a port are needed");
  const std::string server = argv[1];
  std::string userId, password;
  if (HostSystem::readSignonBlock(server, userId, password)) {
    const int rc = HVNR_Run_Redirector_Pgm(server.c_str(), userId.c_str(), password.c_str());
    password.assign(password.size(), '\0');
    if (rc != 0) {
      std::fprintf(stderr, "DERUVIZA: the host side of the redirector for %s did not start (%d)\n", server.c_str(), rc);
      return 1;
    }
  }
  // The workstation listens on this machine, whatever address it names.
  const int workstation = connectTo("127.0.0.1", argv[3]);
  if (workstation < 0) {
    std::fprintf(stderr, "DERUVIZA: cannot reach the connection's port %s on this machine\n", argv[3]);
    return 1;
  }
  const char* ddmPort = std::getenv("OSTRIN_DDM_PORT");
  const std::string port = ddmPort && *ddmPort ? ddmPort : "446";
  const int host = connectTo(server, port);
  if (host < 0) {
    std::fprintf(stderr, "DERUVIZA: cannot reach the DDM service of %s at port %s\n", server.c_str(), port.c_str());
    ::close(workstation);
    return 1;
  }
  pollfd sides[2] = {{workstation, POLLIN, 0}, {host, POLLIN, 0}};
  for (;;) {
    const int n = ::poll(sides, 2, kIdleMilliseconds);
    if (n <= 0) break;
    if ((sides[0].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(workstation, host)) break;
    if ((sides[1].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(host, workstation)) break;
  }
  ::close(workstation);
  ::close(host);
  return 0;
}
