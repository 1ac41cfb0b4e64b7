// Test main of the connection store and dialogs: the communication area and
// the settings block are mapped as the libraries load, so each test process
// runs again in a private home, run-time, configuration and temporary folder
// that is removed afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/testsupport/processes.h"
#include "platform/testsupport/testsupport.h"

namespace {

constexpr const char* kIsolated = "LINKTEST_ROOT";

// Processes whose parent is this one (orphans of the tests come to us as
// their subreaper), with their command names.
std::vector<std::pair<int, std::string>> ownChildren() { return testsupport::childProcesses(::getpid()); }

// Every daemon or server a test starts must be stopped by the test: one that
// is still running when the tests end is reported (the run fails), then ended.
bool endLeftovers() {
  const auto left = ownChildren();
  for (const auto& [pid, command] : left) {
    std::fprintf(stderr, "process %d (%s) was left running by the tests\n", static_cast<int>(pid), command.c_str());
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(-1, &status, 0) > 0) {
  }
  return left.empty();
}

// The communication daemon is started on demand by whatever test first needs
// it, and serves the rest of the run: the run stops it at its end.
class DaemonStop : public testing::Environment {
public:
  void TearDown() override {
    for (const auto& [pid, command] : ownChildren())
      if (command == "hostdaemon") ::kill(pid, SIGTERM);
  }
};

int runIsolated(char** argv) {
  std::optional<testsupport::TempDir> folder;
  try {
    folder.emplace("linktest");
  } catch (const std::exception&) {
    return 2;
  }
  const std::filesystem::path& root = folder->path();
  for (const char* sub : {"run", "config", "tmp", "home"}) std::filesystem::create_directories(root / sub);
  // A fresh account: nothing a test or a daemon it starts keeps under the home
  // reaches the caller's.
  const testsupport::ScopedEnv home("HOME", (root / "home").string());
  const testsupport::ScopedEnv data("XDG_DATA_HOME");
  // Logs go to the state home: the child's own as well.
  const testsupport::ScopedEnv state("OSTRIN_STATE_DIR", (root / "state").string());
  // This process mapped its blocks under the folders it was started with and
  // closes them there as it ends; only the child uses the private ones.
  const testsupport::ScopedEnv isolated(kIsolated, root.string());
  const testsupport::ScopedEnv runtime("OSTRIN_RUNTIME_DIR", (root / "run").string());
  const testsupport::ScopedEnv config("OSTRIN_CONFIG_DIR", (root / "config").string());
  const testsupport::ScopedEnv work("MERROWTMPDIR", (root / "tmp").string());
  const testsupport::ScopedEnv ini("MERROWINIDIR", (root / "config").string());
  const testsupport::ScopedEnv ccsid("MERROWCCSID");
  const testsupport::ScopedEnv openScan("MERROW_OPEN_SCAN");
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A daemon that a program run by a test started on demand (a verifier run
  // as a program) served the rest of the run too and was reparented here:
  // the run stops it as it stops its own.
  for (const auto& [pid, command] : ownChildren())
    if (command == "hostdaemon") ::kill(pid, SIGTERM);
  // A daemon may still be on its way down after the test's stop: give it a moment.
  for (int i = 0; i < 50 && !ownChildren().empty(); ++i) {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::usleep(20000);
  }
  const bool clean = endLeftovers();
  return rc != 0 ? rc : clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv(kIsolated)) return runIsolated(argv);
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new DaemonStop);
  return RUN_ALL_TESTS();
}
