// Writes the installation's part registration table: every part class of the
// part types table served by the built-in part library. The build-time
// validation finds it when a project has no table of its own.
#include <cstdio>
#include <fstream>
#include "gui/controlkit/parttypes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: registrationtable OUTPUT\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (const controlkit::PartType& type : controlkit::kPartTypes) out << type.className << " partrun CPP\n";
  out.close();
  return out ? 0 : 1;
}
