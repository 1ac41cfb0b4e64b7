// The commands of a command-shell document: a local command runs in
// "/bin/sh -c" with the command as its one argument (the shell the user
// types into, so nothing else splices it into a command line), in a process
// group of its own, with its output read until it ends or the time limit
// passes, when the whole group is stopped. A command for a host system goes
// through the host-request layer, loaded by name.
#include "editor/shellrun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/win/library.h"

namespace editor {

namespace {

constexpr std::size_t kOutputLimit = 1024 * 1024;

// Splits output at line ends; a carriage return before one goes.
std::vector<std::string> splitLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < output.size()) {
    std::size_t to = output.find('\n', from);
    if (to == std::string::npos) to = output.size();
    std::string line = output.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = to + 1;
  }
  return lines;
}

ShellResult runLocal(const std::string& command, std::chrono::milliseconds limit) {
  ShellResult result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.failure = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  const char* const argv[] = {"sh", "-c", command.c_str(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) {
    result.failure = std::string("no process: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::execv("/bin/sh", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // both sides set it: whichever runs first
  ::close(pipeFds[1]);

  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string output;
  bool cut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer has gone
    const std::size_t room = kOutputLimit - std::min(kOutputLimit, output.size());
    output.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
    if (static_cast<std::size_t>(n) > room) cut = true;
  }
  ::close(pipeFds[0]);
  if (result.timedOut) ::kill(-pid, SIGKILL);
  int status = 0;
  // The group was stopped on time-out; otherwise the output ended, and the
  // shell ends with it (or is stopped once the limit has passed).
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, result.timedOut ? 0 : WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (done == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        result.timedOut = true;
        ::kill(-pid, SIGKILL);
      } else {
        ::usleep(10000);
      }
    }
  }
  if (!result.timedOut) {
    result.ran = true;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.lines = splitLines(output);
  if (cut) result.lines.push_back("(output cut after " + std::to_string(kOutputLimit) + " bytes)");
  return result;
}

// The host-request layer's command entry and its text of a result code.
struct HostCommands {
  plat::Library library{"hostquery"};
  using Execute = int16_t (*)(const char*, const char*, char*, uint32_t);
  using RcText = int16_t (*)(int16_t, char*, uint16_t);
  Execute execute = library.proc<Execute>("NylExecuteLines");
  RcText rcText = library.proc<RcText>("QreRcText");
  HostCommands() {
    if (!execute || !rcText) throw std::runtime_error("hostquery: NylExecuteLines or QreRcText missing");
  }
};

ShellResult runOnHost(const std::string& system, const std::string& command) {
  ShellResult result;
  const HostCommands* host = plat::boundOnce<HostCommands>();
  if (!host) {
    result.failure = "the host-request library cannot be loaded";
    return result;
  }
  constexpr std::size_t kLinesSize = 64 * 1024;
  std::vector<char> lines(kLinesSize, '\0');
  const int16_t rc = host->execute(system.c_str(), command.c_str(), lines.data(), kLinesSize);
  result.ran = true;
  result.code = rc;
  // The first line is the command as the host took it: the shell's line
  // shows it already.
  std::vector<std::string> all = splitLines(std::string(lines.data(), strnlen(lines.data(), kLinesSize)));
  if (!all.empty()) all.erase(all.begin());
  result.lines = std::move(all);
  if (rc != 0 && result.lines.empty()) {
    char text[256] = {};
    host->rcText(rc, text, sizeof text);
    result.lines.push_back(text);
  }
  return result;
}

}  // namespace

ShellResult runShellCommand(const std::string& system, const std::string& command, std::chrono::milliseconds limit) {
  if (system.empty() || system == "LOCAL") return runLocal(command, limit);
  return runOnHost(system, command);
}

}  // namespace editor
