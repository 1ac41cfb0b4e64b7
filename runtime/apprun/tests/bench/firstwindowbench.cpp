// firstwindowbench: how long the staged application runner takes to show the
// first window of the bundled sample application (samples/firstapp, its
// program compiled by guicompile) beside a Qt Widgets program that only
// shows one window, both offscreen in a fresh account. The moment a window is
// shown is the first paint of a window that takes the activation, as the
// hook firstshown (loaded into both with LD_PRELOAD) reports it; the hook
// ends the process there. The runs are interleaved, RUNS rounds, and the
// best and the median of each are taken.
//   firstwindowbench [RUNS]     (RUNS 1 to 100, default 10)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/tests/bench/benchsupport.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: firstwindowbench [RUNS 1 to 100]\n"
    "Times the staged apprunner on the bundled sample application until its first window\n"
    "is shown, beside a Qt Widgets program that shows one window, RUNS rounds (10);\n"
    "prints the best and the median milliseconds of each and their ratios.\n"
    "exit status: 0 measured, 1 a run failed, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"firstwindowbench", kUsage};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "firstwindowbench: %s\n", what.c_str());
  std::exit(1);
}

// Runs the program in `folder` with `env` and waits for it; its output to
// `out`. Status 0 or a failure.
void run(const std::vector<std::string>& command, const fs::path& folder, const std::vector<std::string>& env,
         const fs::path& out) {
  std::vector<char*> argv, envp;
  std::vector<std::string> args = command, vars = env;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : vars) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) fail("cannot start " + command[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream in(out);
    fail(command[0] + " failed:\n" + std::string(std::istreambuf_iterator<char>(in), {}));
  }
}

// Seconds from the start of the program in `folder` to its first window
// shown, in an account of its own under `work`.
double firstWindow(const std::string& program, const fs::path& folder, const fs::path& work) {
  const fs::path home = work / "home";
  fs::remove_all(home);
  fs::create_directories(home / "run");
  fs::create_directories(home / "tmp");
  fs::permissions(home / "run", fs::perms::owner_all);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name.rfind("OSTRIN_", 0) == 0 || name.rfind("XDG_", 0) == 0 || name.rfind("QT_", 0) == 0 ||
        name == "HOME" || name == "TMPDIR" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
        name == "LD_PRELOAD")
      continue;
    env.push_back(entry);
  }
  int shown[2];
  if (::pipe2(shown, O_CLOEXEC) != 0) fail("cannot make a pipe");
  // The hook writes to descriptor 3, the pipe's end left open for it.
  const int hookFd = ::fcntl(shown[1], F_DUPFD, 3);
  if (hookFd < 0) fail("cannot hand the pipe on");
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  env.push_back("TMPDIR=" + (home / "tmp").string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("LD_PRELOAD=" FIRSTSHOWN_HOOK);
  env.push_back("FIRSTSHOWN_FD=" + std::to_string(hookFd));
  const auto start = std::chrono::steady_clock::now();
  run({program}, folder, env, work / "output.txt");
  ::close(hookFd);
  ::close(shown[1]);
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = ::read(shown[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(shown[0]);
  if (text.empty()) fail(program + " ended without showing a window");
  const auto at = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(std::atoll(text.c_str())));
  fs::remove_all(home);
  return std::chrono::duration<double>(at - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return plat::unknownOption(kProgram, argv[i]);
  const long runs = argc > 1 ? benchsupport::wholeNumber(argv[1], 1, 100) : 10;
  if (argc > 2 || !runs) return plat::badCommandLine(kProgram, "RUNS is a number from 1 to 100");
  testsupport::TempDir dir("firstwindowbench");
  const fs::path work = dir.path();
  // The sample's project as it is bundled, its program compiled beside it.
  const fs::path app = work / "firstapp";
  fs::copy(fs::path(STAGE_DIR) / "samples" / "firstapp", app);
  run({(fs::path(STAGE_DIR) / "bin" / "guicompile").string(), "GREET.WZN"}, app, {"PATH=/usr/bin:/bin", "HOME=" + work.string(), "QT_QPA_PLATFORM=offscreen"},
      work / "compile.txt");
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", app / "GREET");
  const std::string programs[] = {"./GREET", FIRSTWINDOW_QT};
  const fs::path folders[] = {app, work};
  std::vector<double> seconds[2];
  const double loadBefore = benchsupport::load();
  // Round by round, both once, so that a change of load falls on both.
  for (long round = 0; round < runs; ++round)
    for (int p = 0; p < 2; ++p) seconds[p].push_back(firstWindow(programs[p], folders[p], work));
  const double best[] = {*std::min_element(seconds[0].begin(), seconds[0].end()),
                         *std::min_element(seconds[1].begin(), seconds[1].end())};
  const double middle[] = {median(seconds[0]), median(seconds[1])};
  std::printf("first window, %ld interleaved runs, load %.1f to %.1f; milliseconds\n", runs, loadBefore,
              benchsupport::load());
  std::printf("%-34s %8s %8s\n", "", "best", "median");
  std::printf("%-34s %8.1f %8.1f\n", "apprunner, the sample's GREET", best[0] * 1e3, middle[0] * 1e3);
  std::printf("%-34s %8.1f %8.1f\n", "Qt program showing one window", best[1] * 1e3, middle[1] * 1e3);
  std::printf("%-34s %8.2f %8.2f\n", "ratio", best[0] / best[1], middle[0] / middle[1]);
  return 0;
}
