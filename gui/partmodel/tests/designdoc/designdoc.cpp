// designdoc COMMAND ARGUMENTS...: reads, converts, shows and merges design
// documents (run "designdoc --help" for the commands). Exit status 0 when
// done, 1 on a failure (with a message on standard error), 2 for a wrong
// command line.
#include "gui/partmodel/tests/designdoc/designdoc.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace designdoc {

void fail(const std::string& text) { std::fprintf(stderr, "designdoc: %s\n", text.c_str()); }

// Weak, so that the store's file defines the commands when it is built in.
__attribute__((weak)) const std::vector<Command>& storeCommands() {
  static const std::vector<Command> none;
  return none;
}

}  // namespace designdoc

namespace {

std::vector<designdoc::Command> commands() {
  std::vector<designdoc::Command> all = designdoc::storeCommands();
  const std::vector<designdoc::Command>& parts = designdoc::partCommands();
  all.insert(all.end(), parts.begin(), parts.end());
  return all;
}

void help(std::FILE* out) {
  std::fprintf(out, "usage: designdoc COMMAND ARGUMENTS...\n\ncommands:\n");
  for (const designdoc::Command& c : commands())
    std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  // The windows of `render` are drawn offscreen unless the caller chose.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc < 2) {
    help(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    help(stdout);
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const designdoc::Command& c : commands())
    if (name == c.name) return c.run(args);
  designdoc::fail("no command \"" + name + "\" (designdoc --help lists them)");
  return 2;
}
