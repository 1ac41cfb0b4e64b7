// rpgbench: source lines verified per second on a generated ILE RPG program
// (20,000 lines unless given), through the verifier's call type 911, then on
// real programs of the corpus beside the checkout (../shared/corpus/rpg), each
// verified as often as makes about as many lines. Rates by the clock and by
// the processor time of the process. With --corpus it verifies instead every
// program of the corpus (of FOLDER, by default ../shared/corpus/rpg beside
// the checkout) with its /COPY members, in process, RUNS times, and the
// generated program beside them for the share of its rate they reach.
//
//   tests/rpgbench [LINES] [RUNS]
//   tests/rpgbench --corpus [FOLDER] [RUNS]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/programoptions.h"
#include "rpg/rpgcheck/rpgcheck.h"
#include "rpg/rpgcheck/tests/realcorpus.h"

namespace {

std::string at(std::string line, int column, const std::string& text) {
  const std::size_t pos = static_cast<std::size_t>(column - 1);
  if (line.size() < pos + text.size()) line.resize(pos + text.size(), ' ');
  line.replace(pos, text.size(), text);
  return line;
}

// A program of the usual shape: control statements, many definitions with
// keywords and literals, and calculations in fixed and free form with
// comments and conditional lines among them.
void write_program(const std::filesystem::path& file, int lines) {
  std::ofstream out(file);
  int written = 0;
  auto put = [&](const std::string& line) {
    out << line << '\n';
    ++written;
  };
  put(at(at("", 6, "H"), 7, "DFTACTGRP(*NO) ACTGRP('BENCH') DATFMT(*ISO)"));
  const int definitions = lines / 3;
  for (int i = 0; written < definitions; ++i) {
    if (i % 10 == 0) put(at("", 7, "* definitions of group " + std::to_string(i / 10)));
    std::string d = at(at(at("", 6, "D"), 7, "Field" + std::to_string(i)), 24, "S");
    switch (i % 4) {
      case 0: put(at(at(d, 33, "     10"), 40, "A") + "   INZ('Value " + std::to_string(i) + "')"); break;
      case 1: put(at(at(at(d, 33, "      9"), 40, "P"), 41, " 2") + " INZ(1234.56)"); break;
      case 2: put(at(d, 40, "D") + "   INZ(D'2024-02-29') DATFMT(*ISO)"); break;
      default: put(at(at(d, 33, "      5"), 40, "A") + "   DIM(10) INZ(*BLANKS)"); break;
    }
  }
  put(at("", 7, "/FREE"));
  bool open_if = false;
  for (int i = 0; written < lines - 2; ++i) {
    if (i % 50 == 0) {
      put(at("", 7, "/IF DEFINED(*CRTRPGMOD)"));
      open_if = true;
    } else if (i % 50 == 49) {
      put(at("", 7, "/ENDIF"));
      open_if = false;
    }
    else if (i % 7 == 0) put(std::string(9, ' ') + "// step " + std::to_string(i));
    // Each field takes the value of the next field of its own type.
    else put(std::string(9, ' ') + "Field" + std::to_string(i % 997) + " = Field" + std::to_string(i % 997 + 4) + ";");
  }
  put(at("", 7, open_if ? "/ENDIF" : "// end"));
  put(at("", 7, "/END-FREE"));
}

double processor_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Real programs without /COPY members, of the shapes users feed: free-form
// procedures with prototypes and data structures; a fixed-form subfile
// program with an externally described display file.
const char* const kRealPrograms[] = {"121_INDENTLE/INDENTLE.SQLRPGLE", "022_v_lodallpg/v_lodallpg.rpgle"};

int count_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

struct rate {
  double clock = 0, processor = 0;
};

// Verifies the source as often as given, RUNS times; the best rates.
rate measure(const char* label, const std::string& source, const std::string& events, int lines, int repeats,
             int runs) {
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  rpgcheck::verify_call_block block{"LOCAL", source.c_str(), events.c_str(), &options};
  rate best;
  for (int r = 0; r < runs; ++r) {
    int result = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = processor_seconds();
    for (int i = 0; i < repeats; ++i)
      result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr, reinterpret_cast<void**>(&block));
    const double cpu = processor_seconds() - cpu_start;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double total = static_cast<double>(lines) * repeats;
    best.clock = std::max(best.clock, total / seconds);
    best.processor = std::max(best.processor, total / cpu);
    std::printf("%s run %d: %.0f lines in %.3f s (processor %.3f s), %.0f lines/s, %.0f by processor time (result %d)\n",
                label, r + 1, total, seconds, cpu, total / seconds, total / cpu, result);
  }
  std::printf("%s best: %.0f source lines verified per second, %.0f by processor time\n", label, best.clock,
              best.processor);
  return best;
}

// The lines of the /COPY members a run read: each FILEID record of its
// events file past the first (the program) names one, as the run found it.
long member_lines(const std::string& events, const std::filesystem::path& folder) {
  std::ifstream in(events);
  long lines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("FILEID 0 ", 0) != 0) continue;
    std::istringstream fields(line.substr(9));
    int id = 0, at = 0;
    std::size_t length = 0;
    if (!(fields >> id >> at >> length) || id <= 1) continue;
    fields.get();
    std::string name(length, ' ');
    fields.read(name.data(), static_cast<std::streamsize>(length));
    std::filesystem::path member(name);
    lines += count_lines(member.is_absolute() ? member : folder / member);
  }
  return lines;
}

// Every program of the corpus once a run, with the lines of the members it
// includes: the best run's rate, then the generated program's in the same run.
int bench_corpus(const std::filesystem::path& corpus, int runs, const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> programs;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(corpus, ec))
    if (e.is_directory())
      if (auto program = realcorpus::program_of(e.path()); !program.empty()) programs.push_back(program);
  if (programs.empty()) {
    std::fprintf(stderr, "rpgbench: no programs in %s\n", corpus.c_str());
    return 1;
  }
  std::sort(programs.begin(), programs.end());
  long program_lines = 0, included_lines = 0;
  for (const auto& program : programs) program_lines += count_lines(program);
  const std::string events = (dir / "CORPUS.EVT").string();
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  double best = 0, best_processor = 0;
  for (int r = 0; r < runs; ++r) {
    double seconds = 0, cpu = 0;
    for (const auto& program : programs) {
      const std::string source = program.string();
      rpgcheck::verify_call_block block{"LOCAL", source.c_str(), events.c_str(), &options};
      const auto start = std::chrono::steady_clock::now();
      const double cpu_start = processor_seconds();
      LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr, reinterpret_cast<void**>(&block));
      cpu += processor_seconds() - cpu_start;
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (r == 0) included_lines += member_lines(events, program.parent_path());
    }
    const double lines = static_cast<double>(program_lines + included_lines);
    best = std::max(best, lines / seconds);
    best_processor = std::max(best_processor, lines / cpu);
    std::printf("run %d: %zu programs, %ld lines and %ld of their /COPY members in %.3f s (processor %.3f s), "
                "%.0f lines/s, %.0f by processor time\n",
                r + 1, programs.size(), program_lines, included_lines, seconds, cpu, lines / seconds, lines / cpu);
  }
  std::printf("best: %.0f source lines verified per second, %.0f by processor time\n", best, best_processor);
  constexpr int kGeneratedLines = 20000;
  const auto source = dir / "BENCH.rpgle";
  write_program(source, kGeneratedLines);
  const rate generated = measure("generated", source.string(), events, kGeneratedLines, 1, runs);
  std::printf("the corpus reaches %.2f of the generated program's rate (%.2f by processor time)\n",
              best / generated.clock, best_processor / generated.processor);
  return 0;
}

}  // namespace

const char kUsage[] =
    "usage: rpgbench [LINES] [RUNS]\n"
    "       rpgbench --corpus [FOLDER] [RUNS]\n"
    "Verifies a generated ILE RPG program of LINES lines (20000; at least 100) RUNS times (3),\n"
    "then real programs of the corpus beside the checkout, and prints the lines verified per\n"
    "second by the clock and by processor time; with --corpus every program of FOLDER (the\n"
    "corpus beside the checkout), each with its /COPY members, then the generated program.\n"
    "exit status: 0 measured, 1 the corpus is missing, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"rpgbench", kUsage};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && std::string(argv[i]) != "--corpus") return plat::unknownOption(kProgram, argv[i]);
  if (argc > 1 && std::string(argv[1]) == "--corpus") {
    int next = 2;
    std::filesystem::path folder = realcorpus::rpg_folder();
    if (next < argc && std::atoi(argv[next]) <= 0) folder = std::filesystem::absolute(argv[next++]);
    const int runs = next < argc ? std::atoi(argv[next++]) : 3;
    if (next < argc || runs < 1) return plat::badCommandLine(kProgram, "--corpus takes a folder and a number of runs");
    const auto dir = std::filesystem::temp_directory_path() / ("rpgbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const int rc = bench_corpus(folder, runs, dir);
    std::filesystem::remove_all(dir);
    return rc;
  }
  if (argc > 3) return plat::badCommandLine(kProgram, "at most a number of lines and a number of runs");
  const int lines = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const auto dir = std::filesystem::temp_directory_path() / ("rpgbench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto source = dir / "BENCH.rpgle";
  const auto events = (dir / "BENCH.EVT").string();
  write_program(source, lines);
  measure("generated", source.string(), events, lines, 1, runs);
  const std::filesystem::path corpus = std::filesystem::path(REAL_CORPUS_DIR) / "rpg";
  for (const char* name : kRealPrograms) {
    const auto program = corpus / name;
    if (!std::filesystem::is_regular_file(program)) {
      std::printf("%s: not found, the corpus of real programs is missing (../shared/corpus beside the checkout)\n",
                  program.string().c_str());
      continue;
    }
    const int program_lines = count_lines(program);
    const int repeats = std::max(1, lines / std::max(1, program_lines));
    measure(program.filename().string().c_str(), program.string(), events, program_lines, repeats, runs);
  }
  if (!std::getenv("RPGBENCH_KEEP")) std::filesystem::remove_all(dir);
  else std::printf("kept %s\n", dir.string().c_str());
  return 0;
}
