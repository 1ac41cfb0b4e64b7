// designdoc COMMAND ARGUMENTS...: reads, converts, shows and merges design
// documents (run "designdoc --help" for the commands). Exit status 0 when
// done, 1 on a failure (with a message on standard error), 2 for a wrong
// command line.
#include "gui/partmodel/tests/designdoc/designdoc.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/programoptions.h"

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

// The usage: the commands with their arguments, then the exit statuses.
std::string help() {
  std::string text = "usage: designdoc COMMAND ARGUMENTS...\n\ncommands:\n";
  for (const designdoc::Command& c : commands())
    text += std::string("  ") + c.name + " " + c.usage + "\n      " + c.summary + "\n";
  return text + "exit status: 0 done, 1 the command failed, 2 a bad command line\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The windows of `render` are drawn offscreen unless the caller chose.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string usage = help();
  const plat::ProgramUsage program{"designdoc", usage.c_str()};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  if (argc < 2) return plat::badCommandLine(program, "no command named");
  const std::string name = argv[1];
  if (name[0] == '-') return plat::unknownOption(program, name);
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const designdoc::Command& c : commands())
    if (name == c.name) return c.run(args);
  designdoc::fail("no command \"" + name + "\" (designdoc --help lists them)");
  return 2;
}
