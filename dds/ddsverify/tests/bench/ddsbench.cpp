// ddsbench: how many source lines per second the verifier gets through.
// Generates a display file of 20,000 lines (records with fields, constants,
// keywords and conditioning), verifies it with the libraries of the build,
// and prints the time, the rate and the diagnostics written. The run goes
// through the designer's entry with a node space of the benchmark's own,
// since a file this large does not fit the command line's fixed node space.
//
//   ddsbench [LINES] [RUNS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// Room for every node of the generated file.
constexpr unsigned long kNodeSpace = 256ul << 20;

// One 80-column statement: text placed at 1-based columns.
class Statement {
public:
  Statement() : text_(80, ' ') { put(6, "A"); }
  Statement& put(int column, const std::string& value) {
    text_.replace(static_cast<size_t>(column - 1), value.size(), value);
    return *this;
  }
  Statement& right(int column, int width, int value) {
    std::string number = std::to_string(value);
    return put(column + width - static_cast<int>(number.size()), number);
  }
  std::string str() const {
    const size_t end = text_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
  }

private:
  std::string text_;
};

std::string generate(int lines) {
  std::vector<std::string> out;
  out.push_back(Statement().put(45, "DSPSIZ(24 80 *DS3 27 132 *DS4)").str());
  out.push_back(Statement().put(45, "CA03(03 'Exit')").str());
  int record = 0;
  while (static_cast<int>(out.size()) < lines) {
    ++record;
    char name[16];
    std::snprintf(name, sizeof name, "REC%05d", record);
    out.push_back(Statement().put(17, "R").put(19, name).put(45, "OVERLAY").str());
    out.push_back(Statement().put(45, "CF05(05 'Refresh')").str());
    for (int row = 1; row <= 20 && static_cast<int>(out.size()) < lines; ++row) {
      if (row % 2) {
        out.push_back(Statement().right(39, 3, row).right(42, 3, 2).put(45, "'Label of the field'").str());
        continue;
      }
      char field[16];
      std::snprintf(field, sizeof field, "F%03d%04d", row, record % 10000);
      Statement s;
      s.put(19, field).right(30, 5, 10 + row).put(35, row % 4 ? "A" : "S").put(38, "B");
      if (row % 4 == 0) s.right(36, 2, 2);
      s.right(39, 3, row).right(42, 3, 30);
      if (row % 6 == 0) s.put(8, " 40").put(45, "DSPATR(HI)");
      out.push_back(s.str());
    }
  }
  std::string text;
  for (const std::string& l : out) text += l + "\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  if (lines < 10 || runs < 1) {
    std::fprintf(stderr, "usage: ddsbench [LINES >= 10] [RUNS >= 1]\n");
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "ddsbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("ddsbench: temporary folder");
    return 1;
  }
  const std::filesystem::path dir = pattern;
  std::filesystem::current_path(dir);
  setenv("MERROWTMPDIR", dir.c_str(), 1);
  { std::ofstream("bench.dds") << generate(lines); }

  double best = 0;
  for (int run = 0; run < runs; ++run) {
    unsigned long spaceRc = 0;
    char b1[256], b2[256];
    ND_File* file = SP_Crt(kNodeSpace, &spaceRc, b1, b2, 0, 0, nullptr);
    if (!file) {
      std::fprintf(stderr, "ddsbench: no node space (%lu)\n", spaceRc);
      return 1;
    }
    SetFileType(file, SRC_DSPF);
    ddsFileInfo info;
    info.sourceName = (dir / "bench.dds").string();
    info.listingName = (dir / "bench.LST").string();
    info.eventsName = (dir / "bench.EVT").string();
    info.writeEvents = 1;
    info.linesPerPage = 60;
    const auto start = std::chrono::steady_clock::now();
    const int rc = lumoDDSVerifier(&info, file);
    closeDDSVerifier();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SP_Fre(file);
    const double rate = lines / seconds;
    if (rate > best) best = rate;
    std::ifstream events("bench.EVT");
    std::string line, first;
    int diagnostics = 0;
    while (std::getline(events, line)) {
      if (line.rfind("ERROR ", 0) != 0) continue;
      if (++diagnostics == 1) first = line.substr(line.find("DDS"));
    }
    std::printf("run %d: %d lines in %.3f s = %.0f lines/s (result %d, %d diagnostics)\n", run + 1, lines, seconds,
                rate, rc, diagnostics);
    if (!first.empty()) std::printf("  first: %s\n", first.c_str());
  }
  std::printf("best: %.0f lines/s\n", best);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
