/*
 * Starts child processes with posix_spawnp, exchanges data with them over pipes and waits for
 * their end, and wraps some calls on the calling process. Process::start makes the pipes,
 * describes the child's descriptors, signals and environment, and moves the parent's pipe ends
 * into the Process it returns. From then on Process::wait reaps the child and records exitCode_,
 * which kill and release check before they use the pid. A Process dropped before its child was
 * reaped leaves the reaping to a detached thread.
 */
#include "platform/win/process.h"

#include "platform/win/error.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace plat {

// PipeEnd ---------------------------------------------------------------------

PipeEnd::PipeEnd(PipeEnd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PipeEnd& PipeEnd::operator=(PipeEnd&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void PipeEnd::close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 here a second close, such as the destructor's after an explicit one, cannot hit a
  // descriptor number the system has since given out again.
  fd_ = -1;
}

std::size_t PipeEnd::read(void* buffer, std::size_t size) {
  if (fd_ < 0) throw Error("read from a closed pipe");
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throwSystemError("cannot read from pipe", errno);
  }
}

bool PipeEnd::waitReadable(Timeout timeout) {
  if (fd_ < 0) throw Error("read from a closed pipe");
  pollfd one{fd_, POLLIN, 0};
  for (;;) {
    const int n = ::poll(&one, 1, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    // poll reports a hang-up even though only POLLIN is asked for, so a child that closed its side
    // counts as readable and the next read returns 0.
    if (n >= 0) return n > 0;
    if (errno != EINTR) throwSystemError("cannot wait for pipe", errno);
  }
}

std::string PipeEnd::readAll() {
  std::string all;
  char buffer[4096];
  while (const std::size_t n = read(buffer, sizeof buffer)) all.append(buffer, n);
  return all;
}

// Loops because a pipe may take only part of the data. Any error but EINTR gives false, and some
// of the data may have been written by then.
bool PipeEnd::write(std::string_view data) {
  if (fd_ < 0) throw Error("write to a closed pipe");
  // A reader that went away must not end this process with SIGPIPE: block
  // the signal for the write and take back one that it raised.
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  bool ok = true;
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) {
        const timespec none{};
        // The SIGPIPE of the failed write is still pending on this thread. It has to be taken
        // before the old mask comes back, or it would be delivered then; the zero time-out keeps
        // this from waiting when none is pending.
        sigtimedwait(&pipeSet, nullptr, &none);
      }
      ok = false;
      break;
    }
    // Of 100000 bytes a write may take 65536; the next round then offers the remaining 34464.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// Process ---------------------------------------------------------------------

namespace {

// Owns both ends of a pipe until take() hands one out. Whatever was not taken is closed at the end
// of the scope, also when start throws.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    // O_CLOEXEC keeps the pipe out of other children started meanwhile; the copies dup2 makes for
    // the intended child do not carry the flag.
    if (::pipe2(fd, O_CLOEXEC) != 0) throwSystemError("cannot make pipe", errno);
  }
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  int take(int end) { return std::exchange(fd[end], -1); }
};

// Follows the shell's convention for signals: exit(3) gives 3, an end by SIGKILL (9) gives 128 + 9
// = 137.
int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

Process Process::start(const std::string& program, const std::vector<std::string>& arguments,
                       const ProcessOptions& options) {
  if (program.empty()) throw Error("no program to start");
  std::optional<Pipe> in, out, err;
  if (options.redirectInput) in.emplace();
  // errorToOutput needs the output pipe even without redirectOutput, and takes precedence over
  // redirectError, so no error pipe is made then.
  if (options.redirectOutput || options.errorToOutput) out.emplace();
  if (options.redirectError && !options.errorToOutput) err.emplace();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  struct Cleanup {
    posix_spawn_file_actions_t* a;
    posix_spawnattr_t* b;
    ~Cleanup() {
      posix_spawn_file_actions_destroy(a);
      posix_spawnattr_destroy(b);
    }
  } cleanup{&actions, &attr};

  // The child carries out these actions in the order they are added: the pipe ends must be copied
  // to 0, 1 and 2 before the originals are closed from 3 up.
  if (in) posix_spawn_file_actions_adddup2(&actions, in->fd[0], 0);
  if (out) posix_spawn_file_actions_adddup2(&actions, out->fd[1], 1);
  if (err) posix_spawn_file_actions_adddup2(&actions, err->fd[1], 2);
  if (options.errorToOutput) posix_spawn_file_actions_adddup2(&actions, out->fd[1], 2);
  // The child gets its three standard handles only: a descriptor the caller
  // holds open (a source being read, a socket) must not live on in a daemon
  // the caller starts.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (options.hidden) {
    if (!in) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!out) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!out && !err) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (!options.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  // A signal mask and ignored signals survive exec. The child therefore starts with nothing
  // blocked and SIGPIPE at its default, whatever the calling thread has set.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.newConsole || options.hidden) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The caller's environment, with the options' variables in place of
  // those of the same names.
  std::vector<std::string> ownEnvironment;
  std::vector<char*> envp;
  char** childEnvironment = environ;
  if (!options.environment.empty()) {
    for (char** entry = environ; entry && *entry; ++entry) {
      const std::string_view text(*entry);
      const std::string_view name = text.substr(0, text.find('='));
      bool replaced = false;
      for (const auto& [own, value] : options.environment) replaced = replaced || own == name;
      if (!replaced) envp.push_back(*entry);
    }
    for (const auto& [name, value] : options.environment) {
      if (name.empty() || name.find('=') != std::string::npos)
        throw Error("bad environment variable name \"" + name + "\"");
      ownEnvironment.push_back(name + "=" + value);
    }
    // Pointers are taken only now that ownEnvironment is complete: an earlier push_back could move
    // the strings and leave envp pointing at freed memory.
    for (std::string& entry : ownEnvironment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    childEnvironment = envp.data();
  }

  pid_t pid = -1;
  // posix_spawnp returns its error number, so rc and not errno goes into the exception.
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), childEnvironment);
  if (rc != 0) throwSystemError("cannot start " + program, rc);

  Process p;
  p.pid_ = pid;
  // The parent writes to end 1 of the input pipe and reads end 0 of the others. The child's ends
  // close when start returns; if the parent kept them, reading would never reach the end.
  if (in) p.input_ = PipeEnd(in->take(1));
  if (out) p.output_ = PipeEnd(out->take(0));
  if (err) p.error_ = PipeEnd(err->take(0));
  return p;
}

// The members' initial values (pid_ -1, closed pipes) give the assignment's release() nothing to
// do.
Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    release();
    pid_ = std::exchange(other.pid_, -1);
    exitCode_ = other.exitCode_;
    killCode_ = other.killCode_;
    input_ = std::move(other.input_);
    output_ = std::move(other.output_);
    error_ = std::move(other.error_);
  }
  return *this;
}

Process::~Process() { release(); }

void Process::release() noexcept {
  input_.close();
  output_.close();
  error_.close();
  if (pid_ > 0 && !exitCode_) {
    // Nobody waits for it any more: reap it when it ends, so it leaves no
    // zombie behind.
    const pid_t pid = pid_;
    // The thread gets the pid by value because this object may be gone before the child ends.
    // Starting a thread can throw, which must not leave a noexcept function.
    try {
      std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (...) {
    }
  }
  pid_ = -1;
}

std::optional<int> Process::wait(Timeout timeout) {
  // Once reaped, the pid may belong to another process, so later calls answer from the stored
  // code.
  if (exitCode_) return exitCode_;
  if (pid_ <= 0) throw Error("wait for no process");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A pid file descriptor becomes readable when the process ends; without
  // one (old kernels), look again at short intervals.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      if (pidfd >= 0) ::close(pidfd);
      int code = decodeStatus(status);
      // The code given to kill() counts only if SIGKILL really ended the child; one that exited
      // first keeps its own code.
      if (killCode_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) code = *killCode_;
      exitCode_ = code;
      return exitCode_;
    }
    if (r < 0 && errno != EINTR) {
      const int e = errno;
      if (pidfd >= 0) ::close(pidfd);
      throwSystemError("cannot wait for process " + std::to_string(pid_), e);
    }
    int waitMs = -1;
    if (timeout >= Timeout::zero()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // The deadline is looked at after waitpid, so a zero time-out still checks once. An
      // interrupted waitpid (r < 0) says nothing about the child and is repeated.
      if (left <= Timeout::zero() && r == 0) {
        if (pidfd >= 0) ::close(pidfd);
        return std::nullopt;
      }
      // The cast to milliseconds cuts off: 0.4 ms left becomes 0, and the added 1 makes that a
      // short wait instead of a busy loop.
      waitMs = static_cast<int>(std::max<long long>(0, left.count()) + 1);
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, waitMs);
    } else {
      ::usleep(static_cast<useconds_t>(waitMs < 0 || waitMs > 10 ? 10000 : waitMs * 1000));
    }
  }
}

void Process::kill(int exitCode) {
  if (exitCode_ || pid_ <= 0) return;
  // The first call's code stands. The signal is only sent here; wait() still has to collect the
  // end.
  if (!killCode_) killCode_ = exitCode;
  ::kill(pid_, SIGKILL);
}

// This process ----------------------------------------------------------------

std::optional<std::string> getEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void setEnv(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos)
    throw Error("bad environment variable name \"" + name + "\"");
  if (::setenv(name.c_str(), value.c_str(), 1) != 0)
    throwSystemError("cannot set " + name, errno);
}

void unsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

std::filesystem::path currentDirectory() { return std::filesystem::current_path(); }

void setCurrentDirectory(const std::filesystem::path& dir) {
  if (::chdir(dir.c_str()) != 0) throwSystemError("cannot change to " + dir.string(), errno);
}

void sleep(Timeout duration) {
  if (duration > Timeout::zero()) std::this_thread::sleep_for(duration);
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool processEnded(std::uint32_t pid) {
  if (pid == 0) return false;
  // Signal 0 only tests for the process. Any error but ESRCH, such as EPERM for another user's
  // process, means it exists.
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
  // One that has ended but is not waited for yet (its parent ended too,
  // say) is a zombie: "PID (NAME) Z ..." in its stat.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The name may hold a ')' itself, so the last one counts: in "42 (a) b) Z 1" the state stands
  // two characters after it.
  const auto name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z';
}

std::uint32_t currentThreadId() { return static_cast<std::uint32_t>(::gettid()); }

}  // namespace plat
