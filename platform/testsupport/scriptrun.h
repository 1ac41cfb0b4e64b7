// A program of the tool set started as a user starts it, driven by a UI
// script (OSTRIN_UI_SCRIPT): its standard output and error, its exit status
// and how long it ran. Offscreen unless the caller's QT_QPA_PLATFORM says
// otherwise; a program that outlives the time given is killed with its
// process group.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

struct ScriptRun {
  int status = -1;        // the exit status; -1 when killed or killed by a signal
  bool timedOut = false;
  std::string out, err;
  double seconds = 0;
};

struct ScriptStart {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path folder;  // where the script and the captured output go
  std::filesystem::path workingDirectory;  // empty: the folder
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of the caller's
  int timeoutSeconds = 90;
};

inline ScriptRun runScript(const ScriptStart& start, const std::string& script) {
  namespace fs = std::filesystem;
  const fs::path scriptFile = start.folder / "ui.script";
  const fs::path outFile = start.folder / "ui.out", errFile = start.folder / "ui.err";
  std::ofstream(scriptFile) << script;
  std::vector<std::string> env;
  std::vector<std::string> names = {"OSTRIN_UI_SCRIPT"};
  for (const auto& [name, value] : start.environment) names.push_back(name);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& n : names) replaced = replaced || n == name;
    if (!replaced) env.push_back(entry);
  }
  env.push_back("OSTRIN_UI_SCRIPT=" + scriptFile.string());
  for (const auto& [name, value] : start.environment) env.push_back(name + "=" + value);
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

  ScriptRun run;
  const auto began = std::chrono::steady_clock::now();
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
  if (pid < 0) return run;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - began > std::chrono::seconds(start.timeoutSeconds)) {
      run.timedOut = true;
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!run.timedOut && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.out = slurp(outFile);
  run.err = slurp(errFile);
  std::error_code ignored;
  for (const fs::path& p : {scriptFile, outFile, errFile}) fs::remove(p, ignored);
  return run;
}

}  // namespace testsupport
