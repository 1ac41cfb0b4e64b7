// The command lines the README gives for a program, for the tests that run
// them as written.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The back-quoted spans of the README's table row of `program` (the row that
// starts "| `program` |") that start with `prefix`, in order; none when the
// row is missing.
inline std::vector<std::string> readmeRowCommands(const std::string& readme, const std::string& program,
                                                  const std::string& prefix) {
  const std::size_t row = readme.find("| `" + program + "` |");
  if (row == std::string::npos) return {};
  const std::string text = readme.substr(row, readme.find('\n', row) - row);
  std::vector<std::string> commands;
  for (std::size_t open = text.find('`'); open != std::string::npos;) {
    const std::size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string span = text.substr(open + 1, close - open - 1);
    if (span.rfind(prefix, 0) == 0) commands.push_back(span);
    open = text.find('`', close + 1);
  }
  return commands;
}

}  // namespace testsupport
