// Programs of the tool set started as a user starts them: a program driven
// by a UI script (OSTRIN_UI_SCRIPT) with its standard output and error, its
// exit status and how long it ran; a program that runs beside it (a
// stand-in host's server) until the test stops it; and a fresh account for
// both (a home, a run-time folder and a temporary folder of the test's own).
// Offscreen unless the caller's QT_QPA_PLATFORM says otherwise; a program
// that outlives the time given is killed with its process group.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testsupport/testsupport.h"

extern char** environ;

namespace testsupport {

struct ScriptRun {
  int status = -1;  // the exit status; -1 when killed or ended by a signal
  bool timedOut = false;
  std::string out, err;
  double seconds = 0;
};

struct ScriptStart {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path folder;            // where the script and the captured output go
  std::filesystem::path workingDirectory;  // empty: the folder
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of the caller's
  std::vector<std::string> unset;          // taken out of the caller's
  int timeoutSeconds = 90;
};

namespace detail {

inline std::string slurp(const std::filesystem::path& p) { return readFile(p); }

// Starts the program in a process group of its own with standard output and
// error going to the files; -1 when it cannot be started.
inline pid_t spawn(const ScriptStart& start, const std::vector<std::pair<std::string, std::string>>& extra,
                   const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  std::vector<std::string> env, names = start.unset;
  for (const auto& [name, value] : start.environment) names.push_back(name);
  for (const auto& [name, value] : extra) names.push_back(name);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& n : names) replaced = replaced || n == name;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : start.environment) env.push_back(name + "=" + value);
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  if (!std::getenv("QT_QPA_PLATFORM")) env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {start.program};
  args.insert(args.end(), start.arguments.begin(), start.arguments.end());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string cwd = (start.workingDirectory.empty() ? start.folder : start.workingDirectory).string();
  const std::string outName = outFile.string(), errName = errFile.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for the program; kills its group after `seconds`. The exit status,
// or -1.
inline int reap(pid_t pid, int seconds, bool& timedOut) {
  const auto began = std::chrono::steady_clock::now();
  int status = 0;
  timedOut = false;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() - began > std::chrono::seconds(seconds)) {
      timedOut = true;
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace detail

// Runs the program with the script and waits for it to end.
inline ScriptRun runScript(const ScriptStart& start, const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path scriptFile = start.folder / "ui.script";
  const fs::path outFile = start.folder / "ui.out", errFile = start.folder / "ui.err";
  std::ofstream(scriptFile) << script;
  ScriptRun run;
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = detail::spawn(start, {{"OSTRIN_UI_SCRIPT", scriptFile.string()}}, outFile, errFile);
  if (pid < 0) return run;
  run.status = detail::reap(pid, start.timeoutSeconds, run.timedOut);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  run.out = detail::slurp(outFile);
  run.err = detail::slurp(errFile);
  std::error_code ignored;
  for (const fs::path& p : {scriptFile, outFile, errFile}) fs::remove(p, ignored);
  return run;
}

// A program that runs beside the one under test until stop() or the end of
// the object: SIGTERM, then its process group killed after 15 seconds.
class Background {
public:
  Background(const ScriptStart& start, const std::string& name)
      : out_(start.folder / (name + ".out")), err_(start.folder / (name + ".err")) {
    pid_ = detail::spawn(start, {}, out_, err_);
  }
  ~Background() { stop(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // True once its standard output holds the text (within `seconds`).
  bool waitForOutput(const std::string& text, int seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (detail::slurp(out_).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string output() const { return detail::slurp(out_) + detail::slurp(err_); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    bool timedOut = false;
    detail::reap(pid_, 15, timedOut);
    pid_ = -1;
  }

private:
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
};

// A first start on a fresh account: HOME (with the data home under it), the
// run-time folder (XDG_RUNTIME_DIR) and the temporary folder (TMPDIR) in a
// folder of the test's own, and none of the variables that point a program's
// configuration elsewhere.
class FreshAccount : public TempDir {
public:
  explicit FreshAccount(const std::string& prefix) : TempDir(prefix) {
    for (const char* dir : {"home", "run", "tmp", "work"}) std::filesystem::create_directories(path() / dir);
    ::chmod((path() / "run").c_str(), 0700);
  }
  // What the account's programs left running (a daemon started on demand)
  // ends with it: asked first, killed after 5 seconds.
  ~FreshAccount() {
    for (int signal : {SIGTERM, SIGKILL}) {
      for (int i = 0; i < 100 && !programs().empty(); ++i) {
        if (i == 0)
          for (int pid : programs()) ::kill(pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }
  // The processes that run in this account (their run-time folder is its own).
  std::vector<int> programs() const {
    const std::string mine = "XDG_RUNTIME_DIR=" + (path() / "run").string();
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string env = detail::slurp(entry.path() / "environ");
      std::string stat = detail::slurp(entry.path() / "stat");
      const auto close = stat.rfind(')');
      if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') continue;
      for (size_t at = 0; at < env.size();) {
        const size_t end = env.find('\0', at);
        if (env.compare(at, (end == std::string::npos ? env.size() : end) - at, mine) == 0) {
          found.push_back(std::stoi(name));
          break;
        }
        if (end == std::string::npos) break;
        at = end + 1;
      }
    }
    return found;
  }
  std::filesystem::path home() const { return path() / "home"; }
  std::filesystem::path work() const { return path() / "work"; }
  // The program started in the work folder of the account.
  ScriptStart start(const std::string& program, std::vector<std::string> arguments = {}) const {
    ScriptStart s;
    s.program = program;
    s.arguments = std::move(arguments);
    s.folder = work();
    s.environment = {{"HOME", home().string()},
                     {"XDG_RUNTIME_DIR", (path() / "run").string()},
                     {"TMPDIR", (path() / "tmp").string()}};
    s.unset = {"OSTRIN_CONFIG_DIR", "OSTRIN_RUNTIME_DIR", "OSTRIN_DATA_DIR", "OSTRIN_STATE_DIR",
               "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
               "OSTRIN_HOST_ROOT", "MERROWINIDIR",
               "MERROWTMPDIR", "MERROWSHRDIR", "MERROWPRJDIR", "OSTRIN_LIBRARY_PATH", "OSTRIN_MACHINE_STORE"};
    return s;
  }
  // The program started as `start` does, offscreen on one screen of the
  // size (its description kept in the account).
  ScriptStart startOnScreen(const std::string& program, std::vector<std::string> arguments, long width,
                            long height) const {
    const std::filesystem::path screen = path() / ("screen-" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    std::ofstream(screen) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << width
                          << R"(, "height": )" << height << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    ScriptStart s = start(program, std::move(arguments));
    s.environment.emplace_back("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.string());
    return s;
  }
  // The program started as `startOnScreen` does on the smallest screen a
  // user has, 1024 x 768: windows sized as shares of the screen take there
  // the sizes their scripts' points are for.
  ScriptStart startOnSmallestScreen(const std::string& program, std::vector<std::string> arguments = {}) const {
    return startOnScreen(program, std::move(arguments), 1024, 768);
  }
};

// The account's stand-in host served by the staged hostfiles in `bin`:
// each member (name, type, file) put first, then the server started as
// DEVHOST for QUSER until stop() or the end of the object. problems() is
// "" once it serves, else what went wrong.
class ServedHost {
public:
  ServedHost(const FreshAccount& account, const std::filesystem::path& bin,
             const std::vector<std::vector<std::string>>& members) {
    const std::string hostfiles = (bin / "hostfiles").string();
    for (const std::vector<std::string>& m : members) {
      const ScriptRun put = runScript(account.start(hostfiles, {"put", m.at(0), m.at(1), m.at(2)}), "");
      if (put.status != 0) problems_ += "put " + m.at(0) + ": " + put.err;
    }
    if (!problems_.empty()) return;
    serve_ = std::make_unique<Background>(account.start(hostfiles, {"serve", "--server", "DEVHOST", "--user", "QUSER"}),
                                          "serve");
    if (!serve_->waitForOutput("as server DEVHOST", 30)) problems_ = "not served: " + serve_->output();
  }
  const std::string& problems() const { return problems_; }
  void stop() {
    if (serve_) serve_->stop();
  }

private:
  std::string problems_;
  std::unique_ptr<Background> serve_;
};

// An outside program the tool set starts by name (a help program), stood in
// for in a folder of the account that a start puts first on its path. Once
// installed it writes its arguments, one a line, to a file and stays until
// released (at most a minute).
class WaitingProgram {
public:
  WaitingProgram(const FreshAccount& account, const std::string& name)
      : bin_(account.path() / (name + "-bin")), program_(bin_ / name),
        asked_(account.work() / (name + "-args")), released_(account.work() / (name + "-done")) {
    std::filesystem::create_directories(bin_);
  }
  // The start finds the program's folder first, then the system's.
  void addTo(ScriptStart& start) const { start.environment.emplace_back("PATH", bin_.string() + ":/usr/bin:/bin"); }
  void install() const {
    std::ofstream(program_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << asked_.string() << "'\n"
                            << "i=0\nwhile [ ! -e '" << released_.string()
                            << "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n";
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }
  // The arguments it was started with (waited for up to 5 seconds).
  std::string arguments() const {
    for (int i = 0; i < 100 && !std::filesystem::exists(asked_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return readFile(asked_);
  }
  void release() const { std::ofstream(released_) << ""; }

private:
  std::filesystem::path bin_, program_, asked_, released_;
};

// The player's own lines on standard error (Qt's notes of the offscreen
// platform left out).
inline std::string playerErrors(const std::string& err) {
  std::string mine;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    if (line.rfind("ui-script: ", 0) == 0) mine += line + "\n";
    at = end + 1;
  }
  return mine;
}

// What went otherwise than a script run that ends with `status` and no
// line of the player failing: "" when nothing did.
inline std::string scriptProblems(const ScriptRun& run, int status) {
  std::string problems;
  if (run.timedOut) problems += "the program was killed after its time; ";
  else if (run.status != status)
    problems += "exit status " + std::to_string(run.status) + " for " + std::to_string(status) + "; ";
  problems += playerErrors(run.err);
  if (!problems.empty()) problems += "standard error:\n" + run.err;
  return problems;
}

// Keeps a picture a test made beside the test program, for a person to look at.
inline void keepPicture(const std::filesystem::path& picture, const std::filesystem::path& besideTests,
                        const std::string& name) {
  std::error_code ignored;
  if (std::filesystem::exists(picture))
    std::filesystem::copy_file(picture, besideTests / name, std::filesystem::copy_options::overwrite_existing, ignored);
}

}  // namespace testsupport
