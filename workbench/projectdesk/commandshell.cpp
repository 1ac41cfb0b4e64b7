// The hidden command interpreter of local actions.
#include "workbench/projectdesk/commandshell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/classlib/iexception.h"
#include "platform/win/install.h"

extern char** environ;

namespace {

constexpr int kStatusDescriptor = 3;
constexpr size_t kReadBlock = 1000;

// Construction failures are recoverable: the caller goes on without a shell.
[[noreturn]] void outOfResource(const char* what, unsigned long id) {
  IOutOfSystemResource error(what, id, IException::recoverable);
  error.addLocation(IExceptionLocation("zolcmd", "CommandShell::CommandShell(IMultiLineEdit*)"));
  throw error;
}

// The interpreter could not be started.
[[noreturn]] void startFailed() {
  std::fputs("startCmd() failed\n", stderr);
  std::fflush(stderr);
  outOfResource("StartCmd failed", 3);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool writeAll(int fd, const std::string& text, size_t& written) {
  written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += size_t(n);
  }
  return true;
}

// One piece of output as the monitor shows it: tabs and carriage returns
// as blanks, trailing white space dropped.
std::string monitorPiece(std::string piece) {
  for (char& c : piece)
    if (c == '\t' || c == '\r') c = ' ';
  const size_t end = piece.find_last_not_of(" \t\r\n\v\f");
  return end == std::string::npos ? std::string() : piece.substr(0, end + 1);
}

// The environment of the interpreter: the caller's, with the folder of the
// workbench's own programs at the end of PATH, so that an action names them
// ("merrowedit", "rpgverify") as the shipped actions do, while a program of
// the same name earlier in the user's PATH still comes first.
std::vector<std::string> interpreterEnvironment() {
  const std::string programs = plat::installDir(plat::InstallDir::Bin).string();
  std::vector<std::string> out;
  bool pathSeen = false;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("PATH=", 0) == 0) {
      pathSeen = true;
      const std::string path = entry.substr(5);
      const std::string wrapped = ":" + path + ":";
      if (wrapped.find(":" + programs + ":") == std::string::npos)
        entry = "PATH=" + path + (path.empty() ? "" : ":") + programs;
    }
    out.push_back(std::move(entry));
  }
  if (!pathSeen) out.push_back("PATH=/usr/bin:/bin:" + programs);
  return out;
}

}  // namespace

std::filesystem::path CommandShell::defaultInterpreter() {
  return plat::installDir(plat::InstallDir::Bin) / "cmdinterp";
}

CommandShell::CommandShell(CommandMonitor& monitor, const std::string& directory,
                           const std::filesystem::path& interpreter)
    : monitor_(monitor) {
  std::error_code ec;
  if (directory.empty() || !std::filesystem::is_directory(directory, ec))
    outOfResource("The local directory does not exist", 4);
  int input[2], output[2], status[2];
  if (::pipe2(output, O_CLOEXEC) != 0) outOfResource("CreatePipe failed", 1);
  if (::pipe2(input, O_CLOEXEC) != 0) {
    ::close(output[0]);
    ::close(output[1]);
    outOfResource("CreatePipe failed", 2);
  }
  if (::pipe2(status, O_CLOEXEC) != 0) {
    for (int fd : {output[0], output[1], input[0], input[1]}) ::close(fd);
    outOfResource("CreatePipe failed", 1);
  }
  // Closed by a successful exec; the child writes its errno into it when
  // the interpreter cannot be run.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) {
    for (int fd : {output[0], output[1], input[0], input[1], status[0], status[1]}) ::close(fd);
    outOfResource("CreatePipe failed", 1);
  }
  const std::string program = interpreter.string();
  // Made before the fork: the child only calls what is safe after it.
  const std::vector<std::string> environment = interpreterEnvironment();
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const pid_t child = ::fork();
  if (child == 0) {
    // The child's ends become its standard handles and the status channel;
    // dup2 clears close-on-exec on the copies only.
    ::dup2(input[0], 0);
    ::dup2(output[1], 1);
    ::dup2(output[1], 2);
    ::dup2(status[1], kStatusDescriptor);
    if (::chdir(directory.c_str()) == 0) ::execve(program.c_str(), argv, envp.data());
    const int failure = errno;
    [[maybe_unused]] const ssize_t told = ::write(started[1], &failure, sizeof failure);
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  ::close(status[1]);
  ::close(started[1]);
  bool execFailed = child < 0;
  if (child > 0) {
    int failure = 0;
    ssize_t n;
    do {
      n = ::read(started[0], &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      execFailed = true;
      int ignored = 0;
      while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
      }
    }
  }
  ::close(started[0]);
  inputFd_ = input[1];
  outputFd_ = output[0];
  statusFd_ = status[0];
  if (execFailed) {
    closeFd(inputFd_);
    closeFd(outputFd_);
    closeFd(statusFd_);
    startFailed();
  }
  processId_ = child;
  reader_ = std::thread([this] { readOutput(); });
}

CommandShell::~CommandShell() {
  stop();
  if (reader_.joinable()) reader_.join();
  closeFd(inputFd_);
  closeFd(outputFd_);
  closeFd(statusFd_);
}

int CommandShell::sendLine(const char* text) {
  if (inputFd_ < 0) return -1;
  const std::string line = std::string(text) + "\n";
  size_t written = 0;
  // A pipe whose reader is gone must not end the organizer.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  const bool ok = writeAll(inputFd_, line, written);
  timespec none{0, 0};
  while (sigtimedwait(&block, nullptr, &none) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (ok) return 0;
  return written == 0 ? -1 : int(written);
}

int CommandShell::sendCommand(const char* text) {
  while (*text == ' ') ++text;
  return sendLine(text);
}

void CommandShell::sendExit() { sendLine("exit"); }

int CommandShell::requestBreak() {
  const pid_t pid = processId_.load();
  if (pid == 0) return -4;
  if (pid > 0) ::kill(pid, SIGINT);
  return 0;
}

int CommandShell::runCommand(const std::string& command, std::chrono::milliseconds limit,
                             const std::atomic<bool>* stop) {
  if (processId_.load() <= 0 || sendCommand(command.c_str()) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  auto deadline = start + limit;
  bool breakSent = false;
  for (;;) {
    const size_t end = statusPending_.find('\n');
    if (end != std::string::npos) {
      const std::string word = statusPending_.substr(0, end);
      statusPending_.erase(0, end + 1);
      return std::atoi(word.c_str());
    }
    if (stop && stop->load() && !breakSent) {
      requestBreak();
      breakSent = true;
      deadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return -1;
    const int wait = int(std::min<long long>(
        100, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
    pollfd p{statusFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[64];
    const ssize_t n = ::read(statusFd_, buffer, sizeof buffer);
    if (n <= 0) return -1;  // the interpreter has ended
    statusPending_.append(buffer, size_t(n));
  }
}

bool CommandShell::changeDirectory(const std::string& directory, std::chrono::milliseconds limit) {
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) return false;
  std::string quoted = "cd '";
  for (char c : directory) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return runCommand(quoted + "'", limit) == 0;
}

bool CommandShell::finish(std::chrono::milliseconds limit) {
  sendExit();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!outputEnded_.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool ended = outputEnded_.load();
  reap(!ended);
  return ended;
}

void CommandShell::flushOutput() {
  std::string copy;
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    copy.swap(pending_);
  }
  while (!copy.empty()) {
    const size_t feed = copy.find('\n');
    const bool complete = feed != std::string::npos;
    const std::string piece = complete ? copy.substr(0, feed) : copy;
    copy.erase(0, complete ? feed + 1 : std::string::npos);
    monitor_.appendToLastLine(monitorPiece(piece));
    if (complete) monitor_.addLine(" ");
  }
}

void CommandShell::readOutput() {
  char buffer[kReadBlock];
  for (;;) {
    // Polled, so that output a command's leftover child keeps open does
    // not hold the shell's end.
    pollfd p{outputFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (quit_.load()) break;
      continue;
    }
    const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bool lineEnd = false;
    {
      std::lock_guard<std::mutex> hold(pendingLock_);
      pending_.append(buffer, size_t(n));
      lineEnd = std::memchr(buffer, '\n', size_t(n)) != nullptr || pending_.size() >= kPendingLimit;
    }
    if (lineEnd) flushOutput();
  }
  flushOutput();
  outputEnded_ = true;
}

void CommandShell::reap(bool force) {
  const pid_t pid = processId_.load();
  if (pid <= 0) return;
  if (force) ::kill(pid, SIGKILL);
  int status = 0;
  // A bounded wait: the interpreter has had its exit; one that lingers
  // after its output closed is ended.
  for (int i = 0; i < 200; ++i) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      processId_ = -1;
      return;
    }
    if (i == 100) ::kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  processId_ = -1;
}

void CommandShell::stop() {
  if (processId_.load() <= 0) return;
  if (!finish(std::chrono::seconds(2))) {
    std::lock_guard<std::mutex> hold(pendingLock_);
    pending_.clear();
  }
  quit_ = true;
}
