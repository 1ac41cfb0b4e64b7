// Writes the installation's part registration table: every part class of the
// part types table served by the built-in part library. The build-time
// validation finds it when a project has no table of its own.
#include <cstdio>
#include <exception>
#include <string>

#include "gui/controlkit/parttypes.h"
#include "platform/win/filedata.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: registrationtable OUTPUT\n");
    return 2;
  }
  std::string table;
  for (const controlkit::PartType& type : controlkit::kPartTypes)
    table += std::string(type.className) + " partrun CPP\n";
  try {
    plat::replaceFile(argv[1], table);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registrationtable: %s\n", e.what());
    return 1;
  }
  return 0;
}
