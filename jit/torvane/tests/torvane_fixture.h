// Shared set-up of the compiler's tests: a machine with the fixture
// programs on its class path, environment options set for one test and
// removed after it, and reading trace files back.
#pragma once

#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace torvane_test {

inline std::string fixtureClassFolder() { return std::string(JVM_FIXTURE_DIR) + "/fixtures"; }

// The stand-in machine's fixture programs, in the order JVM_FIXTURE_NAMES
// lists them.
inline std::vector<std::string> machineFixtureNames() {
  std::vector<std::string> names;
  const std::string list = JVM_FIXTURE_NAMES;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A fault in compiled code ends the process once a machine whose threads
// ran is gone (a limit of the stand-in under the emulator): a test running
// many machines in one process runs the fixtures that start threads after
// every other run.
inline bool startsThreads(const std::string& fixture) { return fixture.find("Thread") != std::string::npos; }

// How often piece occurs in text.
inline size_t occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Environment options of one test, unset again when it ends.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) set(name, value);
  }
  ~ScopedEnv() {
    for (const std::string& name : names_) unsetenv(name.c_str());
  }
  void set(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
    names_.push_back(name);
  }

 private:
  std::vector<std::string> names_;
};

// A temporary folder removed with the test.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/torvane-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline jvm::VmOptions machineOptions(std::string* output = nullptr) {
  jvm::VmOptions options;
  options.classPath = {jvm::bootClassFolder(), fixtureClassFolder()};
  if (output) options.output = [output](int fd, const std::string& text) { *output += (fd == 2 ? "[err] " : "") + text; };
  return options;
}

// A machine with the compiler attached and its run-time trace in a
// temporary folder. Options a test needs at attachment go into env before
// this SetUp runs.
class AttachedMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.set("DARU_RTFILE", dir.file("rt.txt"));
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  }
  TempDir dir;
  ScopedEnv env;
  jvm::Vm vm{machineOptions()};
};

}  // namespace torvane_test
