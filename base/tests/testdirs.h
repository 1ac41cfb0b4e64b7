// A temporary directory per test, removed at the end even when the test
// fails, and the environment the utilities read pointed into it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempDir {
public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "toolbase-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_, old_;
  bool had_ = false;
};

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every test of the utilities runs in a temporary world of its own: its
// configuration (profiles, registry), run-time objects, temporary directory,
// trace and print device, in the C locale.
class ToolbaseTest : public ::testing::Test {
protected:
  ToolbaseTest() {
    std::filesystem::create_directories(dir.path() / "config");
    std::filesystem::create_directories(dir.path() / "runtime");
    std::filesystem::create_directories(dir.path() / "tmp");
    set("OSTRIN_CONFIG_DIR", (dir.path() / "config").string());
    set("OSTRIN_RUNTIME_DIR", (dir.path() / "runtime").string());
    set("MERROWTMPDIR", tmpDir().string());
    set("OSTRIN_TRACE", tracePath().string());
    set("OSTRIN_PRN", printerPath().string());
    set("LC_ALL", "C");
    unset("MERROWINIDIR");
    unset("MERROWSHRDIR");
    unset("HELP");
  }

  void set(const char* name, const std::string& value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, value));
  }
  void unset(const char* name) {
    env_.push_back(std::make_unique<ScopedEnv>(name, ""));
    ::unsetenv(name);
  }

  std::filesystem::path tmpDir() const { return dir.path() / "tmp"; }
  std::filesystem::path tracePath() const { return dir.path() / "trace.log"; }
  std::filesystem::path printerPath() const { return dir.path() / "printer.txt"; }
  std::string trace() const { return readFile(tracePath()); }

  TempDir dir;

private:
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};
