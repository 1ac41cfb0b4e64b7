// Test main of the connection store and dialogs: the communication area and
// the settings block are mapped as the libraries load, so each test process
// runs again in a private run-time, configuration and temporary folder that
// is removed afterwards.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kIsolated = "LINKTEST_ROOT";

int runIsolated(char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "linktest-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const std::filesystem::path root = pattern;
  for (const char* sub : {"run", "config", "tmp"}) std::filesystem::create_directories(root / sub);
  // This process mapped its blocks under the folders it was started with and
  // closes them there as it ends; only the child uses the private ones.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"OSTRIN_RUNTIME_DIR", "OSTRIN_CONFIG_DIR", "MERROWTMPDIR", "MERROWINIDIR",
                           "MERROWCCSID", "MERROW_OPEN_SCAN"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  ::setenv(kIsolated, root.c_str(), 1);
  ::setenv("OSTRIN_RUNTIME_DIR", (root / "run").c_str(), 1);
  ::setenv("OSTRIN_CONFIG_DIR", (root / "config").c_str(), 1);
  ::setenv("MERROWTMPDIR", (root / "tmp").c_str(), 1);
  ::setenv("MERROWINIDIR", (root / "config").c_str(), 1);
  ::unsetenv("MERROWCCSID");
  ::unsetenv("MERROW_OPEN_SCAN");
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  for (const Saved& v : saved) {
    if (v.value)
      ::setenv(v.name, v.value->c_str(), 1);
    else
      ::unsetenv(v.name);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv(kIsolated)) return runIsolated(argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
