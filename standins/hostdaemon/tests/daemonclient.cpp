// A client of the communication daemon in a process of its own: connects the
// server named on the command line (starting the daemon when none runs) and
// ends; exit 0 when the connection was made.
#include "comm/hostquery/hostquery.h"

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  return NylConnectXCB(argv[1]) == 0 ? 0 : 1;
}
