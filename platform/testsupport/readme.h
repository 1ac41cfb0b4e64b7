// The command lines a program's reference page (docs/<program>.md) gives,
// for the tests that run them as written.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The back-quoted spans of the page's "## Running it" section that start
// with `prefix`, in order; none when the page has no such section.
inline std::vector<std::string> documentedCommands(const std::string& page, const std::string& prefix) {
  const std::string heading = "\n## Running it\n";
  const std::size_t start = page.find(heading);
  if (start == std::string::npos) return {};
  const std::size_t end = page.find("\n## ", start + heading.size());
  const std::string text = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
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
