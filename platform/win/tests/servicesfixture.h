// Test helpers for the operating-system services: a fixture that points the
// run-time and configuration directories at a fresh temporary folder, and
// starting and talking to the helper programs.
#pragma once

#include "platform/win/error.h"
#include "platform/win/process.h"
#include "testtree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ServicesTest : public ::testing::Test {
protected:
  // A name no other test (or run) uses, with the given text in it.
  static std::string uniqueName(const std::string& base) {
    static std::atomic<int> counter{0};
    return base + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  }

  testsupport::UserDirs dirs_{"platos"};
  const std::filesystem::path& root_ = dirs_.path();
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
