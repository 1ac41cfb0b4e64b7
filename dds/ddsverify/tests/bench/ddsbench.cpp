// ddsbench: how many source lines per second the verifier gets through, and
// how many diagnostics per second it writes. Generates a display file of
// 20,000 lines (records with fields, constants, keywords and conditioning)
// and a message-heavy one (every field with a faulty display attribute, as
// many as one run collects), verifies each with the libraries of the build,
// and prints the time, the rates and the diagnostics written. The runs go
// through the designer's entry with a node space of the benchmark's own.
// Each rate is given by the clock and by the processor time the run used:
// on a machine busy with other work the second stays near what an idle
// machine's clock shows. With --corpus it verifies instead every source of
// the real DDS files written by others (the folders dspf, prtf, pf and lf
// of FOLDER, by default ../shared/corpus/dds beside the checkout), each as
// its kind, and gives the lines per second over all of them, then the same
// with both outputs devices written in place (no file replaced), the time of
// each source's two outputs through the one writer of files beside the floor
// of two replacements (the same bytes to the same names by an exclusive
// open, a write, a close and a rename), and the generated file's rate in
// the same run and the share of it the real sources reach.
//
//   ddsbench [LINES] [RUNS]
//   ddsbench --corpus [FOLDER] [RUNS]
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/tests/bench/benchsource.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

// Room for every node of the generated file.
constexpr unsigned long kNodeSpace = 256ul << 20;
// Faulty fields of the message-heavy file: their diagnostics (three each
// today) stay within the 1,000 that one run collects.
constexpr int kFaultyFields = 300;

// The message-heavy file: one record after another, each field carrying an
// unknown display attribute.
std::string generateFaulty(int fields) {
  std::string text = ddsbench::Statement().put(45, "DSPSIZ(24 80 *DS3)").str() + "\n";
  for (int n = 0; n < fields; ++n) {
    const int row = n % 20 + 1;
    if (row == 1) {
      char name[16];
      std::snprintf(name, sizeof name, "BAD%05d", n / 20 + 1);
      text += ddsbench::Statement().put(17, "R").put(19, name).str() + "\n";
    }
    char field[16];
    std::snprintf(field, sizeof field, "E%07d", n);
    text += ddsbench::Statement().put(19, field).right(30, 5, 10).put(35, "A").put(38, "B")
                .right(39, 3, row).right(42, 3, 2).put(45, "DSPATR(ZZ)").str() + "\n";
  }
  return text;
}

struct Verified {
  double seconds = 0;
  double cpuSeconds = 0;  // processor time of the run
  int result = 0;
  int diagnostics = 0;  // ERROR records of the events file
  std::string first;    // the first of them
};

double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Verifies the source `source` of kind `type` once, its listing and events
// file `outputs`.LST and .EVT, timing the verifier's entry and its close;
// the diagnostics are counted unless `countDiagnostics` is false (outputs
// that are devices).
bool verifySource(const std::filesystem::path& source, src_typ type, const std::filesystem::path& outputs,
                  Verified& out, bool countDiagnostics = true) {
  unsigned long spaceRc = 0;
  char b1[256], b2[256];
  ND_File* file = SP_Crt(kNodeSpace, &spaceRc, b1, b2, 0, 0, nullptr);
  if (!file) {
    std::fprintf(stderr, "ddsbench: no node space (%lu)\n", spaceRc);
    return false;
  }
  SetFileType(file, type);
  ddsFileInfo info;
  info.sourceName = source.string();
  info.listingName = outputs.string() + ".LST";
  info.eventsName = outputs.string() + ".EVT";
  info.writeEvents = 1;
  info.linesPerPage = 60;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processorSeconds();
  out.result = lumoDDSVerifier(&info, file);
  closeDDSVerifier();
  out.cpuSeconds = processorSeconds() - cpuStart;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SP_Fre(file);
  out.diagnostics = 0;
  out.first.clear();
  if (!countDiagnostics) return true;
  std::ifstream events(outputs.string() + ".EVT");
  std::string line;
  while (std::getline(events, line)) {
    if (line.rfind("ERROR ", 0) != 0) continue;
    if (++out.diagnostics == 1) out.first = line.substr(line.find("DDS"));
  }
  return true;
}

// The generated display file `name`.dds in `dir`.
bool verify(const std::filesystem::path& dir, const std::string& name, Verified& out) {
  return verifySource(dir / (name + ".dds"), SRC_DSPF, dir / name, out);
}

std::size_t lineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of a replacement: `bytes` to `target` by a new file beside it
// opened exclusively, one write, its close and its rename, nothing else.
bool replaceAtFloor(const std::string& target, const std::string& bytes) {
  const std::string temp = target + ".floor";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool closed = ::close(fd) == 0;
  return written && closed && ::rename(temp.c_str(), target.c_str()) == 0;
}

// The two outputs through the one writer as the verifier writes them: both
// open at once, each written with one write, then committed in turn.
bool replaceBoth(const std::string& listing, const std::string& listingBytes, const std::string& events,
                 const std::string& eventsBytes) {
  plat::ReplacingFile first(listing);
  plat::ReplacingFile second(events);
  if (!first.isOpen() || !second.isOpen()) return false;
  std::setvbuf(first.stream(), nullptr, _IONBF, 0);
  std::fwrite(listingBytes.data(), 1, listingBytes.size(), first.stream());
  std::fwrite(eventsBytes.data(), 1, eventsBytes.size(), second.stream());
  return first.commit() && second.commit();
}

// Each source's listing and events file (as the verifier wrote them to
// `outputs`.LST and .EVT) written again to the same names, by the one writer
// and at the floor, the two side by side for each source (which goes first
// alternating), `runs` times: the best run's time a source of each and their
// ratio.
bool benchOutputs(const std::vector<std::pair<std::filesystem::path, src_typ>>& sources,
                  const std::filesystem::path& outputs, int runs) {
  const std::string listing = outputs.string() + ".LST", events = outputs.string() + ".EVT";
  std::vector<std::pair<std::string, std::string>> written;
  for (const auto& [source, type] : sources) {
    Verified one;
    if (!verifySource(source, type, outputs, one)) return false;
    written.emplace_back(plat::readFileBytes(listing), plat::readFileBytes(events));
  }
  double bestWriter = 0, bestFloor = 0;
  for (int run = 0; run < runs; ++run) {
    double writer = 0, floor = 0;
    for (std::size_t n = 0; n < written.size(); ++n) {
      const auto& [listingBytes, eventsBytes] = written[n];
      for (int step = 0; step < 2; ++step) {
        const auto start = std::chrono::steady_clock::now();
        if ((step == 0) == (n % 2 == 0)) {
          if (!replaceBoth(listing, listingBytes, events, eventsBytes)) {
            std::perror("ddsbench: the writer's replacement");
            return false;
          }
          writer += secondsSince(start);
        } else {
          if (!replaceAtFloor(listing, listingBytes) || !replaceAtFloor(events, eventsBytes)) {
            std::perror("ddsbench: the floor's replacement");
            return false;
          }
          floor += secondsSince(start);
        }
      }
    }
    const double count = static_cast<double>(written.size());
    std::printf("outputs run %d: %.1f us a source through the writer, %.1f at the floor of two replacements,"
                " ratio %.2f\n",
                run + 1, writer / count * 1e6, floor / count * 1e6, writer / floor);
    if (run == 0 || writer < bestWriter) bestWriter = writer;
    if (run == 0 || floor < bestFloor) bestFloor = floor;
  }
  const double count = static_cast<double>(written.size());
  std::printf("outputs best: %.1f us a source through the writer, %.1f at the floor, ratio %.2f\n",
              bestWriter / count * 1e6, bestFloor / count * 1e6, bestWriter / bestFloor);
  return true;
}

// The real sources: every file of the four kinds' folders, each verified as
// its kind in every run; the best run's rate over all of them.
int benchCorpus(const std::filesystem::path& corpus, int runs, const std::filesystem::path& dir) {
  struct Kind {
    const char* folder;
    src_typ type;
  };
  constexpr std::array<Kind, 4> kinds = {{{"dspf", SRC_DSPF}, {"prtf", SRC_PRTF}, {"pf", SRC_PF}, {"lf", SRC_LF}}};
  std::vector<std::pair<std::filesystem::path, src_typ>> sources;
  std::size_t lines = 0;
  for (const Kind& kind : kinds) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(corpus / kind.folder, ec)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      lines += lineCount(std::string(std::istreambuf_iterator<char>(in), {}));
      sources.emplace_back(e.path(), kind.type);
    }
  }
  if (sources.empty()) {
    std::fprintf(stderr, "ddsbench: no sources in %s/{dspf,prtf,pf,lf}\n", corpus.c_str());
    return 1;
  }
  std::sort(sources.begin(), sources.end());
  double bestLines = 0, bestCpuLines = 0;
  for (int run = 0; run < runs; ++run) {
    double seconds = 0, cpuSeconds = 0;
    int diagnostics = 0;
    for (const auto& [source, type] : sources) {
      Verified one;
      if (!verifySource(source, type, dir / "corpus", one)) return 1;
      seconds += one.seconds;
      cpuSeconds += one.cpuSeconds;
      diagnostics += one.diagnostics;
    }
    bestLines = std::max(bestLines, lines / seconds);
    bestCpuLines = std::max(bestCpuLines, lines / cpuSeconds);
    std::printf("run %d: %zu files, %zu lines in %.3f s = %.0f lines/s, %.3f s of processor time = %.0f lines/s"
                " (%d diagnostics)\n",
                run + 1, sources.size(), lines, seconds, lines / seconds, cpuSeconds, lines / cpuSeconds,
                diagnostics);
  }
  std::printf("best: %.0f lines/s, %.1f us a source; by processor time %.0f lines/s\n", bestLines,
              static_cast<double>(lines) / bestLines / static_cast<double>(sources.size()) * 1e6, bestCpuLines);
  // The same with both outputs devices, written in place by the writer: the
  // verifier's work without the replacement of a file.
  std::filesystem::create_symlink("/dev/null", dir / "inplace.LST");
  std::filesystem::create_symlink("/dev/zero", dir / "inplace.EVT");
  double bestInPlace = 0;
  for (int run = 0; run < runs; ++run) {
    double seconds = 0;
    for (const auto& [source, type] : sources) {
      Verified one;
      if (!verifySource(source, type, dir / "inplace", one, false)) return 1;
      seconds += one.seconds;
    }
    bestInPlace = std::max(bestInPlace, lines / seconds);
  }
  std::printf("outputs written in place: best %.0f lines/s, %.1f us a source\n", bestInPlace,
              static_cast<double>(lines) / bestInPlace / static_cast<double>(sources.size()) * 1e6);
  if (!benchOutputs(sources, dir / "corpus", runs)) return 1;
  // The generated file in the same run, for the share of its rate that the
  // real sources reach (what a source costs beside its lines).
  constexpr int kGeneratedLines = 20000;
  { std::ofstream(dir / "bench.dds") << ddsbench::generate(kGeneratedLines); }
  double bestGenerated = 0;
  for (int run = 0; run < runs; ++run) {
    Verified one;
    if (!verifySource(dir / "bench.dds", SRC_DSPF, dir / "bench", one)) return 1;
    bestGenerated = std::max(bestGenerated, kGeneratedLines / one.seconds);
  }
  std::printf("generated file of %d lines: best %.0f lines/s; the real sources reach %.2f of it\n",
              kGeneratedLines, bestGenerated, bestLines / bestGenerated);
  return 0;
}

}  // namespace

const char kUsage[] =
    "usage: ddsbench [LINES >= 10] [RUNS >= 1]\n"
    "       ddsbench --corpus [FOLDER] [RUNS >= 1]\n"
    "Verifies a generated display file of LINES lines (20000) and a message-heavy one RUNS times\n"
    "(3) and prints the lines and diagnostics per second, by the clock and by processor time;\n"
    "with --corpus the real DDS sources of FOLDER (the corpus beside the checkout) instead, also with\n"
    "the outputs written in place, and each source's two outputs through the file writer beside the\n"
    "floor of two replacements.\n"
    "exit status: 0 measured, 1 a run failed or the corpus is missing, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"ddsbench", kUsage};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && std::string(argv[i]) != "--corpus") return plat::unknownOption(kProgram, argv[i]);
  const bool corpus = argc > 1 && std::string(argv[1]) == "--corpus";
  std::filesystem::path corpusDir = DDS_REAL_CORPUS;
  int lines = 20000, runs = 3;
  if (corpus) {
    int next = 2;
    if (argc > next && !std::all_of(argv[next], argv[next] + std::strlen(argv[next]), ::isdigit))
      corpusDir = std::filesystem::absolute(argv[next++]);
    runs = argc > next ? std::atoi(argv[next]) : 3;
  } else {
    lines = argc > 1 ? std::atoi(argv[1]) : 20000;
    runs = argc > 2 ? std::atoi(argv[2]) : 3;
  }
  if (lines < 10 || runs < 1) return plat::badCommandLine(kProgram, "too few lines or runs");
  std::string pattern = (std::filesystem::temp_directory_path() / "ddsbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("ddsbench: temporary folder");
    return 1;
  }
  const std::filesystem::path dir = pattern;
  std::filesystem::current_path(dir);
  setenv("MERROWTMPDIR", dir.c_str(), 1);
  if (corpus) {
    const int rc = benchCorpus(corpusDir, runs, dir);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return rc;
  }
  { std::ofstream("bench.dds") << ddsbench::generate(lines); }
  const std::string faulty = generateFaulty(kFaultyFields);
  { std::ofstream("faulty.dds") << faulty; }
  const std::size_t faultyLines = lineCount(faulty);

  double bestLines = 0, bestMessages = 0, bestCpuLines = 0, bestCpuMessages = 0;
  for (int run = 0; run < runs; ++run) {
    Verified clean, heavy;
    if (!verify(dir, "bench", clean) || !verify(dir, "faulty", heavy)) return 1;
    const double rate = lines / clean.seconds;
    const double messageRate = heavy.diagnostics / heavy.seconds;
    bestLines = std::max(bestLines, rate);
    bestMessages = std::max(bestMessages, messageRate);
    bestCpuLines = std::max(bestCpuLines, lines / clean.cpuSeconds);
    bestCpuMessages = std::max(bestCpuMessages, heavy.diagnostics / heavy.cpuSeconds);
    std::printf("run %d: %d lines in %.3f s = %.0f lines/s, %.3f s of processor time = %.0f lines/s"
                " (result %d, %d diagnostics)\n",
                run + 1, lines, clean.seconds, rate, clean.cpuSeconds, lines / clean.cpuSeconds, clean.result,
                clean.diagnostics);
    if (!clean.first.empty()) std::printf("  first: %s\n", clean.first.c_str());
    std::printf("       %d messages from %zu lines in %.3f s = %.0f messages/s, %.0f lines/s (result %d)\n",
                heavy.diagnostics, faultyLines, heavy.seconds, messageRate, faultyLines / heavy.seconds,
                heavy.result);
  }
  std::printf("best: %.0f lines/s, %.0f messages/s; by processor time %.0f lines/s, %.0f messages/s\n",
              bestLines, bestMessages, bestCpuLines, bestCpuMessages);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
