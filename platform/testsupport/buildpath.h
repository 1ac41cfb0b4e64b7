// Files of the checkout and the build tree that a test names (fixture
// folders, helper programs, staged libraries) reach the test as paths
// relative to its build tree, so that the test's object is the same in every
// checkout and the compiler cache all checkouts share serves it. The build
// tree is found at run time: the nearest folder above the running program
// that holds CMakeCache.txt. The build compiles this header into each source
// that uses such a name (tests, and the stand-ins only tests run); no
// source includes it itself.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace testsupport {

inline const std::filesystem::path& buildTree() {
  static const std::filesystem::path tree = [] {
    std::error_code error;
    std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      for (at = at.parent_path(); !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "CMakeCache.txt", error)) return at;
        if (at == at.root_path()) break;
      }
    }
    std::fprintf(stderr, "testsupport: no build tree (CMakeCache.txt) above this program\n");
    std::abort();
  }();
  return tree;
}

// The absolute form of a path relative to the build tree; the text lives as
// long as the program.
inline const char* buildPath(const char* relative) {
  static std::mutex lock;
  static std::map<std::string, std::string> made;
  const std::lock_guard<std::mutex> hold(lock);
  auto [at, added] = made.try_emplace(relative);
  if (added) at->second = (buildTree() / relative).lexically_normal().string();
  return at->second.c_str();
}

}  // namespace testsupport
