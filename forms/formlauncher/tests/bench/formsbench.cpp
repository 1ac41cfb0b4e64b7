// formsbench: how long the staged display-file designer takes to open a file
// and end, on a fresh account and on one whose settings hold the keys the
// design page reads at every paint, beside a Qt program that only shows one
// window. The small file is a real display file of 307 lines (the corpus's
// 115_frs001df.dspf beside the checkout, else the bundled CUSTLIST.dds); the
// big one repeats its records (renamed, each subfile control naming its own
// subfile) to 20,163 lines or more. Each figure is the shortest of RUNS runs
// by the clock, each run in an account of its own. The display file the
// DDS verifier's benchmark generates (20,000 lines) is timed as a row of its
// own, and so is every file named on the command line; each file's row
// gives its share of the Qt program's time.
//
//   formsbench [RUNS] [FILE...]     (RUNS default 5)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dds/ddsverify/tests/bench/benchsource.h"
#include "platform/win/programoptions.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBigLines = 20163;
constexpr int kGeneratedLines = 20000;
const char kUsage[] =
    "usage: formsbench [RUNS] [FILE...]\n"
    "       formsbench -h | --help | --version\n"
    "Times the staged display-file designer opening a real display file,\n"
    "a big one on a fresh account and on a keyed one, the DDS benchmark's\n"
    "generated display file and each FILE, beside a Qt program that shows\n"
    "one window (RUNS 1 to 100, default 5).\n"
    "exit status: 0 measured, 1 a run failed, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"formsbench", kUsage};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "formsbench: %s\n", what.c_str());
  std::exit(1);
}

std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot read " + file.string());
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool isRecordLine(const std::string& line) { return line.size() > 16 && line[5] == 'A' && line[16] == 'R'; }

// The records of the source repeated until the file has `wanted` lines:
// each copy of a record gets a name of its own, and a subfile control names
// the copy of its subfile.
std::string repeated(const std::vector<std::string>& source, std::size_t wanted) {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> records;
  for (const std::string& line : source) {
    if (isRecordLine(line)) records.emplace_back();
    (records.empty() ? head : records.back()).push_back(line);
  }
  if (records.empty()) fail("the source has no record");
  std::string out;
  std::size_t count = 0;
  for (const std::string& line : head) out += line + "\n", ++count;
  for (int copy = 1; count < wanted; ++copy) {
    std::map<std::string, std::string> names;
    for (std::size_t r = 0; r < records.size(); ++r) {
      std::string old = records[r][0].substr(18, 10);
      old.erase(old.find_last_not_of(' ') + 1);
      names[old] = ("R" + std::to_string(copy) + "X" + std::to_string(r)).substr(0, 10);
    }
    for (const std::vector<std::string>& record : records) {
      for (std::size_t i = 0; i < record.size(); ++i) {
        std::string line = record[i];
        if (i == 0) {
          std::string old = line.substr(18, 10);
          old.erase(old.find_last_not_of(' ') + 1);
          std::string name = names[old];
          name.resize(10, ' ');
          line.replace(18, 10, name);
        }
        for (const auto& [old, name] : names)
          if (const std::size_t at = line.find("SFLCTL(" + old + ")"); at != std::string::npos)
            line.replace(at + 7, old.size(), name);
        out += line + "\n";
        ++count;
      }
    }
  }
  return out;
}

// The seconds one run of the command takes in a fresh account (a home, a
// run-time and a temporary folder of its own), its registry holding
// `registry` when that is not empty.
double timedRun(const std::vector<std::string>& command, const fs::path& work, const std::string& registry,
                const fs::path& script) {
  const fs::path home = work / "home";
  fs::remove_all(home);
  fs::create_directories(home / "run");
  fs::create_directories(home / "tmp");
  fs::permissions(home / "run", fs::perms::owner_all);
  if (!registry.empty()) {
    fs::create_directories(home / ".config/ostrin/registry");
    std::ofstream(home / ".config/ostrin/registry/current-user.reg") << registry;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name.rfind("OSTRIN_", 0) == 0 || name.rfind("XDG_", 0) == 0 || name.rfind("MERROW", 0) == 0 ||
        name == "HOME" || name == "TMPDIR" || name == "DISPLAY" || name == "WAYLAND_DISPLAY")
      continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  env.push_back("TMPDIR=" + (home / "tmp").string());
  env.push_back("OSTRIN_UI_SCRIPT=" + script.string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = command;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) fail("cannot start " + command[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream err(work / "stderr.txt");
    std::stringstream text;
    text << err.rdbuf();
    fail(command[0] + " " + (command.size() > 1 ? command[1] : "") + " failed:\n" + text.str());
  }
  // A designer that could not open the file logs why and still ends well:
  // such a run measured a failure.
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (entry.path().filename() == "KAPCERRS.LOG") {
      std::ifstream log(entry.path());
      std::stringstream text;
      text << log.rdbuf();
      fail(command[0] + " logged an error:\n" + text.str());
    }
  fs::remove_all(home);
  return took;
}

double shortest(long runs, const std::vector<std::string>& command, const fs::path& work, const std::string& registry,
                const fs::path& script) {
  double best = 1e30;
  for (long run = 0; run < runs; ++run) best = std::min(best, timedRun(command, work, registry, script));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1 && argv[1][0] == '-') return plat::badCommandLine(kProgram, std::string("unknown option ") + argv[1]);
  // RUNS when the first argument is a number; the files after it.
  int firstFile = 1;
  long runs = 5;
  if (argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
    char* end = nullptr;
    runs = std::strtol(argv[1], &end, 10);
    if (*end || runs < 1 || runs > 100)
      return plat::badCommandLine(kProgram, std::string("RUNS is a number from 1 to 100, not ") + argv[1]);
    firstFile = 2;
  }
  std::vector<fs::path> given;
  for (int i = firstFile; i < argc; ++i) {
    if (!fs::is_regular_file(argv[i])) return plat::badCommandLine(kProgram, std::string("no file ") + argv[i]);
    given.push_back(fs::absolute(argv[i]));
  }

  const fs::path corpusFile = fs::path(REAL_CORPUS_DIR) / "dds/dspf/115_frs001df.dspf";
  const fs::path source = fs::exists(corpusFile) ? corpusFile : fs::path(STAGE_DIR) / "samples/CUSTLIST.dds";
  char folder[] = "/tmp/formsbenchXXXXXX";
  if (!::mkdtemp(folder)) fail("cannot make a working folder");
  const fs::path work = folder;
  const fs::path small = work / "SMALL.dspf", big = work / "BIG.dspf", script = work / "quit.ui";
  fs::copy_file(source, small);
  std::ofstream(big, std::ios::binary) << repeated(lines(source), kBigLines);
  std::ofstream(script) << "quit\n";
  const std::size_t smallLines = lines(small).size(), bigLines = lines(big).size();
  const fs::path generated = work / "GENERATED.dspf";
  std::ofstream(generated, std::ios::binary) << ddsbench::generate(kGeneratedLines);
  // Each file in a copy of its own the designer may write.
  std::vector<fs::path> others{generated};
  for (size_t i = 0; i < given.size(); ++i) {
    const fs::path copy = work / ("given" + std::to_string(i)) / given[i].filename();
    fs::create_directories(copy.parent_path());
    fs::copy_file(given[i], copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    others.push_back(copy);
  }

  // The two settings a design page asks for at every paint, as a user's
  // registry holds them once they were changed.
  const std::string keyed =
      "[Software\\Vantrel\\Ostrin Client Server for Tarsin\\Merrow Designer\\Settings]\n"
      "\"Halftone Inactive Records\" = number 1\n"
      "\"Emulate Monochrome Display\" = number 0\n";
  const std::string designer = (fs::path(STAGE_DIR) / "bin/formlauncher").string();
  const double bigFresh = shortest(runs, {designer, big.string()}, work, "", script);
  const double bigKeyed = shortest(runs, {designer, big.string()}, work, keyed, script);
  const double smallFresh = shortest(runs, {designer, small.string()}, work, "", script);
  const double minimal = shortest(runs, {QTMINIMAL}, work, "", script);
  std::vector<std::pair<std::string, double>> otherRows;
  for (const fs::path& file : others)
    otherRows.emplace_back((file == generated ? std::string("generated file") : file.filename().string()) + ", " +
                               std::to_string(lines(file).size()) + " lines, fresh account",
                           shortest(runs, {designer, file.string()}, work, "", script));
  fs::remove_all(work);

  std::printf("%-44s %10s %8s\n", "run", "seconds", "ratio");
  std::printf("%-44s %10.3f\n", ("big file, " + std::to_string(bigLines) + " lines, keyed account").c_str(), bigKeyed);
  std::printf("%-44s %10.3f %8.2f\n", "big file, fresh account", bigFresh, bigFresh / bigKeyed);
  std::printf("%-44s %10.3f\n", "Qt program showing one window", minimal);
  std::printf("%-44s %10.3f %8.2f\n", (source.filename().string() + ", " + std::to_string(smallLines) +
                                       " lines, fresh account").c_str(),
              smallFresh, smallFresh / minimal);
  for (const auto& [name, seconds] : otherRows)
    std::printf("%-44s %10.3f %8.2f\n", name.c_str(), seconds, seconds / minimal);
  return 0;
}
