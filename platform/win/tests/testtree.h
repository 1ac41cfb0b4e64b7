// Test helpers: a temporary install tree that OSTRIN_HOME points at,
// environment variables set for one test and restored after it, and the text
// of the plat::Error a call throws.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/error.h"

// The text of the plat::Error that call throws, or "(no error)".
std::string errorOf(auto&& call) {
  try {
    call();
  } catch (const plat::Error& e) {
    return e.what();
  }
  return "(no error)";
}

class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

// <tmp>/plat-XXXXXX with res/ and lib/ folders; removed at the end.
class TestTree {
public:
  TestTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plat-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "res");
    std::filesystem::create_directories(root_ / "lib");
  }
  ~TestTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path res() const { return root_ / "res"; }
  std::filesystem::path lib() const { return root_ / "lib"; }

private:
  std::filesystem::path root_;
};

// A TestTree that is the install directory for the test.
class InstalledTestTree : public TestTree {
public:
  InstalledTestTree() : home_("OSTRIN_HOME", root().string()) {}

private:
  ScopedEnv home_;
};
