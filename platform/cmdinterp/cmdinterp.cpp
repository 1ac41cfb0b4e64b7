// The workstation's command interpreter as a program with redirected
// standard input sees it: each line read is echoed behind a prompt made of
// the current directory and ">", then run; "cd" changes the directory and
// "exit" ends the interpreter after its echo.
//
// Every other line runs in "/bin/sh -c" with standard input closed; its
// exit status is written as one line "<status>" to descriptor 3 when the
// caller opened it, so a caller learns a command's end and result on a
// channel the command's own output cannot imitate. SIGINT is passed on to
// the command in hand.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/win/programoptions.h"

namespace {

constexpr int kStatusDescriptor = 3;
volatile sig_atomic_t runningChild = 0;

void passBreak(int) {
  if (runningChild > 0) ::kill(-runningChild, SIGINT);
}

std::string currentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// The one word of a "cd" line: single quotes as the shell takes them,
// double quotes around the whole, or the text as it stands.
std::string directoryArgument(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '\'') quoted = !quoted;
    else if (c == '"' && !quoted) continue;
    else out += c;
  }
  return out;
}

int runLine(const std::string& line) {
  const pid_t child = ::fork();
  if (child < 0) return 127;
  if (child == 0) {
    ::setpgid(0, 0);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    ::close(kStatusDescriptor);
    ::signal(SIGINT, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(child, child);
  runningChild = child;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  runningChild = 0;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void reportStatus(int status) {
  if (::fcntl(kStatusDescriptor, F_GETFD) < 0) return;
  writeAll(kStatusDescriptor, std::to_string(status) + "\n");
}

const char kUsage[] =
    "usage: cmdinterp\n"
    "       cmdinterp -h | --help | --version\n"
    "Reads command lines from standard input and runs them until \"exit\" or\n"
    "the end of the input.\n"
    "exit status: 0 at \"exit\" or the end of the input, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"cmdinterp", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) return plat::badCommandLine(kProgram, std::string("unexpected argument ") + argv[1]);
  struct sigaction action {};
  action.sa_handler = passBreak;
  ::sigaction(SIGINT, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    writeAll(1, currentDirectory() + ">" + line + "\n");
    const size_t first = line.find_first_not_of(' ');
    const std::string command = first == std::string::npos ? std::string() : line.substr(first);
    if (command.empty()) continue;
    if (command == "exit" || command == "EXIT") return 0;
    if (command == "cd" || command.rfind("cd ", 0) == 0) {
      const std::string dir = directoryArgument(command.size() > 3 ? command.substr(3) : std::string());
      int status = 0;
      if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
        writeAll(2, "The system cannot find the path specified.\n");
        status = 1;
      } else if (dir.empty()) {
        writeAll(1, currentDirectory() + "\n");
      }
      reportStatus(status);
      continue;
    }
    reportStatus(runLine(command));
  }
  return 0;
}
