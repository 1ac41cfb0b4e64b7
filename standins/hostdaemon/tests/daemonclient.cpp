// A client of the communication daemon in a process of its own. With a
// server name: connects it (starting the daemon when none runs) and ends;
// exit 0 when the connection was made. With "userid" and a server name:
// says "asking" on its standard output, asks for the server's user ID and
// password with the prompt allowed, then writes the user ID and whether a
// password came (never the password); exit: the call's code.
#include "comm/hostquery/hostquery.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2) return NylConnectXCB(argv[1]) == 0 ? 0 : 1;
  if (argc != 3 || std::strcmp(argv[1], "userid") != 0) return 64;
  std::printf("asking\n");
  std::fflush(stdout);
  char buffer[268] = {};
  const int rc = NylUserIdPwd(argv[2], buffer, sizeof buffer, 1);
  std::printf("%s %s\n", buffer, buffer[11] ? "with a password" : "without a password");
  std::memset(buffer, 0, sizeof buffer);
  return rc;
}
