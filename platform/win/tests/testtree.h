// Test helpers: a temporary install tree that OSTRIN_HOME points at,
// environment variables set for one test and restored after it, and the text
// of the plat::Error a call throws.
#pragma once

#include <filesystem>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "platform/win/error.h"

// The text of the plat::Error that call throws, or "(no error)".
std::string errorOf(auto&& call) { return testsupport::errorOf<plat::Error>(call); }

using testsupport::ScopedEnv;

// <tmp>/plat-XXXXXX with res/ and lib/ folders; removed at the end.
class TestTree : public testsupport::TempDir {
public:
  TestTree() : TempDir("plat") {
    std::filesystem::create_directories(res());
    std::filesystem::create_directories(lib());
  }

  const std::filesystem::path& root() const { return path(); }
  std::filesystem::path res() const { return root() / "res"; }
  std::filesystem::path lib() const { return root() / "lib"; }
};

// A TestTree that is the install directory for the test.
class InstalledTestTree : public TestTree {
public:
  InstalledTestTree() : home_("OSTRIN_HOME", root().string()) {}

private:
  ScopedEnv home_;
};
