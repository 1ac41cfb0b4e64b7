// Test main of the connection store and dialogs: the communication area and
// the settings block are mapped as the libraries load, so each test process
// runs again in a private run-time, configuration and temporary folder that
// is removed afterwards.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/testsupport/testsupport.h"

namespace {

constexpr const char* kIsolated = "LINKTEST_ROOT";

int runIsolated(char** argv) {
  std::optional<testsupport::TempDir> folder;
  try {
    folder.emplace("linktest");
  } catch (const std::exception&) {
    return 2;
  }
  const std::filesystem::path& root = folder->path();
  for (const char* sub : {"run", "config", "tmp"}) std::filesystem::create_directories(root / sub);
  // This process mapped its blocks under the folders it was started with and
  // closes them there as it ends; only the child uses the private ones.
  const testsupport::ScopedEnv isolated(kIsolated, root.string());
  const testsupport::ScopedEnv runtime("OSTRIN_RUNTIME_DIR", (root / "run").string());
  const testsupport::ScopedEnv config("OSTRIN_CONFIG_DIR", (root / "config").string());
  const testsupport::ScopedEnv work("MERROWTMPDIR", (root / "tmp").string());
  const testsupport::ScopedEnv ini("MERROWINIDIR", (root / "config").string());
  const testsupport::ScopedEnv ccsid("MERROWCCSID");
  const testsupport::ScopedEnv openScan("MERROW_OPEN_SCAN");
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv(kIsolated)) return runIsolated(argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
