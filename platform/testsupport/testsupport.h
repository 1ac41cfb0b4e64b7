// Helpers that tests of every folder share: a temporary directory removed at
// the end even when the test fails, environment variables set for one test
// and restored after it, the per-user configuration and run-time directories
// pointed into a temporary directory of the test's own, and the text of the
// error a call throws.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace testsupport {

// True in the sanitizer build: g++ defines __SANITIZE_ADDRESS__, clang
// answers through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

// Sets (or removes) an environment variable for the life of the object, then
// restores what was there before.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name) {
    ::setenv(name, value.c_str(), 1);
  }
  // Removes the variable.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// <tmp>/<prefix>-XXXXXX, made for this object alone and removed with all it
// holds when the object ends.
class TempDir {
public:
  explicit TempDir(const std::string& prefix = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// A TempDir with OSTRIN_CONFIG_DIR at its config/, OSTRIN_RUNTIME_DIR at
// its run/, OSTRIN_DATA_DIR at its data/ and OSTRIN_STATE_DIR at its state/
// (made by the code under test when first used; child processes inherit
// them), restored before the folder is removed.
class UserDirs : public TempDir {
public:
  explicit UserDirs(const std::string& prefix = "test")
      : TempDir(prefix),
        config_("OSTRIN_CONFIG_DIR", configDir().string()),
        runtime_("OSTRIN_RUNTIME_DIR", runtimeDir().string()),
        data_("OSTRIN_DATA_DIR", dataDir().string()),
        state_("OSTRIN_STATE_DIR", stateDir().string()),
        machineStore_("OSTRIN_MACHINE_STORE", "") {}

  std::filesystem::path configDir() const { return path() / "config"; }
  std::filesystem::path runtimeDir() const { return path() / "run"; }
  std::filesystem::path dataDir() const { return path() / "data"; }
  std::filesystem::path stateDir() const { return path() / "state"; }

private:
  // The staged tree's machine registry stays out of a test's own registry.
  ScopedEnv config_, runtime_, data_, state_, machineStore_;
};

// The text of the exception of type E that call throws, or "(no error)" when
// it throws none (any other exception goes on to fail the test).
template <class E>
std::string errorOf(auto&& call) {
  try {
    call();
  } catch (const E& e) {
    return e.what();
  }
  return "(no error)";
}

// Whether this is the CI run (CI=true): there a test that lacks what it needs
// fails rather than being skipped.
inline bool onCI() {
  const char* ci = ::getenv("CI");
  return ci && std::string(ci) == "true";
}

// True while the process runs (a process that ended but was not yet reaped
// does not count).

inline bool processAlive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

// The whole content of a file; "" when it cannot be opened, what was read
// when a read fails (a file of /proc whose process ends while it is read
// fails with ESRCH, which a stream buffer would throw).
inline std::string readFile(const std::filesystem::path& file) {
  std::string bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char block[8192];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// A byte string written as numbers, e.g. bytes({0xC1, 0x40}).
inline std::string bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values) s += static_cast<char>(v);
  return s;
}

// The dynamic symbol table of a shared library as `nm -D --defined-only`
// lists it, one symbol a line; "" when it cannot be read. Read from the file:
// loading a second copy of a library into a test would define its classes
// twice.
inline std::string definedSymbols(const std::filesystem::path& library) {
  const std::string command = "nm -D --defined-only '" + library.string() + "' 2>/dev/null";
  std::string listed;
  FILE* nm = ::popen(command.c_str(), "r");
  if (!nm) return listed;
  char line[1024];
  while (std::fgets(line, sizeof line, nm)) listed += line;
  return ::pclose(nm) == 0 ? listed : std::string();
}

}  // namespace testsupport
