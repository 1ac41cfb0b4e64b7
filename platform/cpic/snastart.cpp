// snastart: starts the user's SNA node of this machine's stand-in (see
// gantry.h): marks it running in the run-time folder. Exit code 0 when the
// node runs, 1 when it cannot be marked.
#include "platform/cpic/snanode.h"

#include <cstdio>
#include <exception>

int main() {
  try {
    if (snanode::markActive()) return 0;
    std::fprintf(stderr, "snastart: cannot mark the node as started\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snastart: %s\n", e.what());
  }
  return 1;
}
