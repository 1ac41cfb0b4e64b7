// growthbench: how two costs grow with the work, as ratios measured in one
// run: a generated application's subfile part given 100,000 records against
// 10,000 (its time and its peak memory), and the compiler's check of a
// program whose IF structures nest 100,000 deep against 10,000 deep. Each
// figure is the difference from a run over one record (one level), so that
// starting the programs counts for nothing; the best of RUNS runs is taken.
// A cost that stays the same per record (per level) gives ratios of about
// 10.
//   growthbench [RUNS]
#include <sys/resource.h>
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

#include "platform/testsupport/scriptrun.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/tests/bench/benchsupport.h"
#include "runtime/apprun/tests/rpgprogram.h"

namespace fs = std::filesystem;

namespace {

// A window whose creation runs FILLSR, and a subfile of two columns.
const char* const kDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 1 2\n"
    "MAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Rows&% 1 1 CREATE 2 FILLSR -1\n"
    "KAPESSubfile x 2 1 2 3 4\n"
    "ROWS MAIN 2 0 0 10 10 600 400 0 1 1 %&&% 0 0 1 0 0\n"
    "KAPESSubfileEntryField x 3 2 0\n"
    "NUM ROWS 3 0 65536 1 8 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NUM %&Number&% 0 0 0 0\n"
    "KAPESSubfileEntryField x 4 2 0\n"
    "NAME ROWS 4 0 65536 1 12 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NAME %&Name&% 0 0 0 0\n";

// The creation's subroutine: `rows` records added, the count and the last
// record read back, the application ended.
std::string fillActions(long rows) {
  using namespace apprun::testing::rpg;
  return kValue + counter("I") + calc("FILLSR", "BEGACT") +
         "     C                   DOW       I < " + std::to_string(rows) + "\n" +
         "     C                   EVAL      I = I + 1\n"
         "     C                   EVAL      %SETATR('MAIN':'ROWS':'ADDRCD')\n"
         "     C                               = %CHAR(I) + '       row ' + %CHAR(I)\n"
         "     C                   ENDDO\n" +
         get("ROWS", "COUNT") + calc("'ROWS'", "SETATR", "'INDEX'", "I") + get("ROWS", "READRCD") +
         kEndApplication + calc("", "ENDACT");
}

// A program whose one subroutine holds `depth` IF structures, each inside
// the one before.
std::string nestedSource(long depth) {
  std::string s = "     D I               S             10I 0 INZ(0)\n     C     GO            BEGACT\n";
  s.reserve(static_cast<std::size_t>(depth) * 100 + 200);
  for (long i = 0; i < depth; ++i) s += "     C                   IF        I = 0\n";
  s += "     C                   EVAL      I = I + 1\n";
  for (long i = 0; i < depth; ++i) s += "     C                   ENDIF\n";
  return s + "     C                   ENDACT\n";
}

struct Measure {
  double seconds = 0;
  double megabytes = 0;  // the peak resident memory
  int status = -1;
};

// Runs the program as the account starts it, with its standard output
// into `out`: the time by the clock and the peak memory of that one process.
Measure runOnce(const testsupport::ScriptStart& start, const fs::path& out) {
  std::vector<std::string> env, names = start.unset;
  for (const auto& [name, value] : start.environment) names.push_back(name);
  names.push_back("QT_QPA_PLATFORM");
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (std::find(names.begin(), names.end(), entry.substr(0, entry.find('='))) == names.end()) env.push_back(entry);
  }
  for (const auto& [name, value] : start.environment) env.push_back(name + "=" + value);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<std::string> args = {start.program};
  args.insert(args.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dir = start.workingDirectory.string(), outName = out.string();
  std::fflush(stdout);  // nothing buffered goes to the child
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0 || !std::freopen(outName.c_str(), "w", stdout) ||
        !std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "r", stdin))
      ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  Measure m;
  if (pid < 0) return m;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  m.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m;
}

// The best (shortest, and least memory) of `runs` runs of the program in
// `folder`; exits when one ends with another status or its output lacks
// one of the `expected` texts.
Measure best(long runs, const testsupport::FreshAccount& account, const fs::path& program,
             const std::vector<std::string>& arguments, const fs::path& folder, const std::vector<int>& statuses,
             const std::vector<std::string>& expected) {
  testsupport::ScriptStart start = account.start(program.string(), arguments);
  start.workingDirectory = folder;
  Measure b;
  b.seconds = b.megabytes = 1e18;
  for (long i = 0; i < runs; ++i) {
    const fs::path out = folder / "run.out";
    const Measure m = runOnce(start, out);
    const std::string text = testsupport::readFile(out);
    bool good = std::find(statuses.begin(), statuses.end(), m.status) != statuses.end();
    for (const std::string& e : expected) good = good && text.find(e) != std::string::npos;
    if (!good) {
      std::fprintf(stderr, "growthbench: %s in %s failed (status %d)\n%s", program.filename().c_str(),
                   folder.c_str(), m.status, text.c_str());
      std::exit(1);
    }
    b.seconds = std::min(b.seconds, m.seconds);
    b.megabytes = std::min(b.megabytes, m.megabytes);
  }
  return b;
}

// The growth from `small` to `large` over the run of one.
double ratio(double one, double small, double large) { return (large - one) / std::max(small - one, 1e-9); }

}  // namespace

const char kUsage[] =
    "usage: growthbench [RUNS 1 to 20]\n"
    "Runs a generated application that adds 1, 10,000 and 100,000 records to a subfile part, and the\n"
    "compiler on programs whose IF structures nest 1, 10,000 and 100,000 deep, RUNS times each (3),\n"
    "and prints the best times, the peak memory and how each grows from 10,000 to 100,000.\n"
    "exit status: 0 measured, 1 a run failed, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"growthbench", kUsage};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return plat::unknownOption(kProgram, argv[i]);
  const long runs = argc > 1 ? benchsupport::wholeNumber(argv[1], 1, 20) : 3;
  if (argc > 2 || !runs) return plat::badCommandLine(kProgram, "RUNS is a number from 1 to 20, alone");
  const fs::path stage(STAGE_DIR);
  const testsupport::FreshAccount account("growthbench");
  const long sizes[] = {1, 10000, 100000};

  std::printf("growthbench: best of %ld runs\n", runs);
  auto shown = [](long size, const Measure& m) {
    std::printf("  %7ld                      %8.2f   %8.1f MB\n", size, m.seconds, m.megabytes);
    std::fflush(stdout);
  };

  // The subfile part: one application folder a record count.
  std::printf("subfile part, records added    seconds   peak memory\n");
  Measure rows[3];
  for (int k = 0; k < 3; ++k) {
    const fs::path folder = account.work() / ("rows" + std::to_string(sizes[k]));
    fs::create_directory(folder);
    fs::create_symlink(stage / "bin" / "apprunner", folder / "ROWS");
    fs::create_symlink(stage / "lib" / "libguilang.so", folder / "libROWS.so");
    std::ofstream(folder / "ROWS.DUV", std::ios::binary) << kDefinitions;
    std::ofstream(folder / "ROWS.act", std::ios::binary) << fillActions(sizes[k]);
    const std::string n = std::to_string(sizes[k]);
    rows[k] = best(runs, account, folder / "ROWS", {}, folder, {0},
                   {"VALUE ROWS COUNT '" + n + "'", "VALUE ROWS READRCD '" + n});
    shown(sizes[k], rows[k]);
  }

  // The compiler: one source a depth, checked against a window's definitions.
  std::printf("compiler, IF structures nested seconds   peak memory\n");
  Measure nested[3];
  for (int k = 0; k < 3; ++k) {
    const fs::path folder = account.work() / ("depth" + std::to_string(sizes[k]));
    fs::create_directory(folder);
    std::ofstream(folder / "GROW.DUV", std::ios::binary)
        << "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 0\n"
           "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Grow&% 1 0\n";
    std::ofstream(folder / "kapnctrl.tbl", std::ios::binary) << "KAPESFrameWindow partrun CPP\n";
    std::ofstream(folder / "GROW.WZN", std::ios::binary) << nestedSource(sizes[k]);
    // One level compiles (the subroutine is linked to no event: a warning
    // only); deeper than the language runs is refused, every line read and
    // checked.
    const bool refused = sizes[k] > 100;
    nested[k] = best(runs, account, stage / "bin" / "guicompile", {"GROW.WZN"}, folder, {refused ? 1 : 9},
                     {refused ? "GUI0018" : "language library"});
    shown(sizes[k], nested[k]);
  }

  std::printf("growth from 10,000 to 100,000 (the run of one taken off; 10 is linear)\n");
  std::printf("  subfile time                 %8.1f\n", ratio(rows[0].seconds, rows[1].seconds, rows[2].seconds));
  std::printf("  subfile memory               %8.1f\n",
              ratio(rows[0].megabytes, rows[1].megabytes, rows[2].megabytes));
  std::printf("  compiler time                %8.1f\n",
              ratio(nested[0].seconds, nested[1].seconds, nested[2].seconds));
  return 0;
}
