// packremover: removes the installed service pack; no arguments.
#include <cstdio>

#include "tools/packremover/packremover.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fputs("packremover: takes no arguments\n", stderr);
    return packremover::kFailed;
  }
  return packremover::run();
}
