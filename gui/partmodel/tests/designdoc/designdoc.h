// designdoc: the design document store's test program. Each command is one
// row of a table; the part model's commands and the store's live in files
// of their own.
#pragma once

#include <string>
#include <vector>

namespace designdoc {

struct Command {
  const char* name;
  const char* usage;    // the arguments after the command
  const char* summary;  // one line for --help
  int (*run)(const std::vector<std::string>& args);  // 0 done, 1 failed (with a message), 2 bad arguments
};

// The part model's commands: dump, attrtext, render.
const std::vector<Command>& partCommands();
// The design document store's commands (convert, merge), in a file of the
// store's; until that file is built in, none.
const std::vector<Command>& storeCommands();

// A failure message on standard error: "designdoc: <text>".
void fail(const std::string& text);

}  // namespace designdoc
