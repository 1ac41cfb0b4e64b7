// Every test of the utilities runs in a temporary world of its own, removed
// at the end even when the test fails.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

using testsupport::readFile;
using testsupport::ScopedEnv;

// Its configuration (profiles, registry), run-time objects, temporary
// directory, trace and print device, in the C locale.
class ToolbaseTest : public ::testing::Test {
protected:
  ToolbaseTest() {
    std::filesystem::create_directories(dir.configDir());
    std::filesystem::create_directories(dir.runtimeDir());
    std::filesystem::create_directories(tmpDir());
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
  void unset(const char* name) { env_.push_back(std::make_unique<ScopedEnv>(name)); }

  std::filesystem::path tmpDir() const { return dir.path() / "tmp"; }
  std::filesystem::path tracePath() const { return dir.path() / "trace.log"; }
  std::filesystem::path printerPath() const { return dir.path() / "printer.txt"; }
  std::string trace() const { return readFile(tracePath()); }

  testsupport::UserDirs dir{"toolbase"};

private:
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};
