// Test helpers for the operating-system services: a fixture that points the
// run-time and configuration directories at a fresh temporary folder (which
// child processes inherit), and starting and talking to the helper programs.
#pragma once

#include "platform/win/error.h"
#include "platform/win/process.h"
#include "testtree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

class ServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "platos-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    runtimeEnv_.emplace("OSTRIN_RUNTIME_DIR", (root_ / "run").string());
    configEnv_.emplace("OSTRIN_CONFIG_DIR", (root_ / "config").string());
  }
  void TearDown() override {
    runtimeEnv_.reset();
    configEnv_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A name no other test (or run) uses, with the given text in it.
  static std::string uniqueName(const std::string& base) {
    static std::atomic<int> counter{0};
    return base + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  }

  std::filesystem::path root_;
  std::optional<ScopedEnv> runtimeEnv_, configEnv_;
};

// Starts a helper program with standard input and output in pipes. Closing
// the input (or the end of the test) lets a holding helper end.
inline plat::Process startChild(const char* program, const std::vector<std::string>& args) {
  plat::ProcessOptions options;
  options.redirectInput = true;
  options.redirectOutput = true;
  return plat::Process::start(program, args, options);
}

// The next line of output without its line end; "" at the end of output.
inline std::string readLine(plat::PipeEnd& pipe) {
  std::string line;
  char c;
  while (pipe.read(&c, 1) == 1 && c != '\n') line += c;
  return line;
}
