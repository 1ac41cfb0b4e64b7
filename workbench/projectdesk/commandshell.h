// The hidden command interpreter of local actions: a child process whose
// standard input, output and error are pipes of the organizer, whose output
// goes line by line into the command monitor, and which reports the end and
// result of each command on a channel of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "workbench/projectdesk/commandmonitor.h"

class CommandShell {
public:
  // Starts the interpreter in `directory`, which must exist. Throws
  // IOutOfSystemResource when the directory, the pipes or the process
  // cannot be had.
  CommandShell(CommandMonitor& monitor, const std::string& directory,
               const std::filesystem::path& interpreter = defaultInterpreter());
  virtual ~CommandShell();
  CommandShell(const CommandShell&) = delete;
  CommandShell& operator=(const CommandShell&) = delete;

  // Writes one line; 0 when all was written, -1 on failure, else the count.
  int sendLine(const char* text);
  // Leading blanks dropped, then sendLine.
  int sendCommand(const char* text);
  void sendExit();
  // Asks the command in hand to stop; -4 before the interpreter started.
  int requestBreak();

  // Writes a command and waits, at most `limit`, for its result: the
  // command's exit status, or -1 when the interpreter ended or the limit
  // passed. A set `stop` flag breaks the command and shortens the wait.
  int runCommand(const std::string& command, std::chrono::milliseconds limit,
                 const std::atomic<bool>* stop = nullptr);
  // Changes the interpreter's directory (a directory that exists, passed
  // as one argument); false when it does not exist or the change failed.
  bool changeDirectory(const std::string& directory, std::chrono::milliseconds limit);
  // Writes "exit" and waits, at most `limit`, until every output line of
  // the interpreter is in the monitor; true when it ended in time.
  bool finish(std::chrono::milliseconds limit);
  // Moves the pending output into the monitor.
  void flushOutput();

  pid_t processId() const { return processId_.load(); }
  bool outputEnded() const { return outputEnded_.load(); }

  // The interpreter program of the tool set.
  static std::filesystem::path defaultInterpreter();

  // Output not yet in the monitor is kept up to this many bytes; a longer
  // run of output without a line end is shown in pieces of this size.
  static constexpr size_t kPendingLimit = 64 * 1024;

protected:
  void stop();

private:
  void readOutput();
  void reap(bool force);

  CommandMonitor& monitor_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int statusFd_ = -1;
  std::string statusPending_;
  std::atomic<pid_t> processId_{0};
  std::atomic<bool> outputEnded_{false};
  std::atomic<bool> quit_{false};
  std::mutex pendingLock_;
  std::string pending_;
  std::thread reader_;
};
