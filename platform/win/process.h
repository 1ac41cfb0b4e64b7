// Processes, and the services of the calling process: environment, current
// directory, sleeps and ids. Threads are std::thread.
#pragma once

#include "platform/win/sync.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/win/exports.h"

namespace plat {

// One end of a pipe to a child's standard handle.
class PLAT_EXPORT PipeEnd {
public:
  PipeEnd() = default;
  explicit PipeEnd(int fd) : fd_(fd) {}
  PipeEnd(PipeEnd&& other) noexcept;
  PipeEnd& operator=(PipeEnd&& other) noexcept;
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  ~PipeEnd() { close(); }

  bool isOpen() const { return fd_ >= 0; }
  // Bytes read, waiting for some; 0 at the end (the child closed its side).
  std::size_t read(void* buffer, std::size_t size);
  // True when a read would not wait (data, or the end); false when nothing
  // came within `timeout`.
  bool waitReadable(Timeout timeout);
  // Everything up to the end.
  std::string readAll();
  // False when the reader has gone.
  bool write(std::string_view data);
  void close();

private:
  int fd_ = -1;
};

struct ProcessOptions {
  std::filesystem::path workingDirectory;  // empty: the caller's
  // A console program of its own: the child runs in a session of its own,
  // without the caller's terminal.
  bool newConsole = false;
  // Not shown: as newConsole, and standard handles that are not redirected
  // go to /dev/null.
  bool hidden = false;
  bool redirectInput = false;   // the child's standard input from input()
  bool redirectOutput = false;  // its standard output to output()
  bool redirectError = false;   // its standard error to error()
  bool errorToOutput = false;   // its standard error to output() as well
  // Variables the child gets over the caller's environment, which stays as
  // it is (no setenv while other threads may read it).
  std::vector<std::pair<std::string, std::string>> environment;
};

class PLAT_EXPORT Process {
public:
  // Starts `program` (looked up in PATH when it holds no "/") with the
  // arguments as they are: no shell sees them. argv[0] is the program.
  // Throws plat::Error when the program cannot be started.
  static Process start(const std::string& program, const std::vector<std::string>& arguments,
                       const ProcessOptions& options = {});

  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // Closes the pipes; the process runs on (it is reaped when it ends).
  ~Process();

  int pid() const { return pid_; }
  PipeEnd& input() { return input_; }
  PipeEnd& output() { return output_; }
  PipeEnd& error() { return error_; }

  // The exit code once the process has ended; nothing on time-out.
  std::optional<int> wait(Timeout timeout = kWaitForever);
  bool running() { return !wait(Timeout::zero()); }
  std::optional<int> exitCode() const { return exitCode_; }
  // Ends the process at once; its exit code becomes `exitCode`.
  void kill(int exitCode = 1);

private:
  Process() = default;
  void release() noexcept;

  int pid_ = -1;
  std::optional<int> exitCode_;
  std::optional<int> killCode_;
  PipeEnd input_, output_, error_;
};

// Environment of this process. setEnv with an empty value keeps the variable
// with an empty value; unsetEnv removes it.
PLAT_EXPORT std::optional<std::string> getEnv(const std::string& name);
PLAT_EXPORT void setEnv(const std::string& name, const std::string& value);
PLAT_TEST_EXPORT void unsetEnv(const std::string& name);

PLAT_TEST_EXPORT std::filesystem::path currentDirectory();
// Throws plat::Error when the directory cannot be entered.
PLAT_TEST_EXPORT void setCurrentDirectory(const std::filesystem::path& dir);

PLAT_EXPORT void sleep(Timeout duration);
PLAT_EXPORT std::uint32_t currentProcessId();
// Whether no process of that id runs any more (one of another user counts
// as running).
PLAT_EXPORT bool processEnded(std::uint32_t pid);
PLAT_EXPORT std::uint32_t currentThreadId();

}  // namespace plat
