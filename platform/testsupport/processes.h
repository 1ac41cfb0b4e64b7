// The processes a test started or adopted: children of a process read from
// /proc, for tests that must find and stop what the code under test left.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

// The live processes whose parent is `parent`, with their command names
// (orphans come to a process that made itself their subreaper).
inline std::vector<std::pair<int, std::string>> childProcesses(int parent) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold blanks and brackets.
    const auto close = line.rfind(')');
    const auto open = line.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
    if (ppid == parent && state != 'Z') found.emplace_back(std::stoi(name), line.substr(open + 1, close - open - 1));
  }
  return found;
}

}  // namespace testsupport
