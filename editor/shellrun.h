// Running the command of a command-shell document.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace editor {

struct ShellResult {
  bool ran = false;       // the command ran to its end; `code` is its result
  bool timedOut = false;  // stopped when the limit passed
  int code = 0;           // exit status (local) or the host-request result
  std::vector<std::string> lines;  // its output
  std::string failure;             // why it could not be started
};

// Runs `command` on `system` ("LOCAL" or empty: this workstation, at most
// `limit` long) and collects its output.
ShellResult runShellCommand(const std::string& system, const std::string& command, std::chrono::milliseconds limit);

}  // namespace editor
