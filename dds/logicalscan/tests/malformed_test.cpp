// Malformed sources never crash or hang the scanner.
#include <random>

#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(LogicalScan, MalformedSourcesEndCleanly) {
  // Holds the 255 byte values 1 to 255 on one source line. A newline would split it, so value 10
  // becomes a blank. Index 0 is value 1, hence substr(100) starts at value 101.
  std::string binary;
  for (int c = 1; c < 256; ++c) binary += static_cast<char>(c == '\n' ? ' ' : c);
  std::string withNul = lfLine('R', "R1", "PFILE(A)");
  // std::string keeps the NUL as an ordinary character, so the line has its full length with a
  // zero byte in column 51.
  withNul[50] = '\0';
  const Lines cases[] = {
      {binary, binary.substr(100), binary.substr(200)},
      {std::string(3000, 'R'), std::string(3000, '(')},
      {"R", "      R", lfLine('R', "R1")},
      {withNul, lfLine(' ', "F1", "CONCAT(A B")},
      {lfLine('R', "R1", "PFILE(A +"), lfKeywords("+"), lfKeywords("-")},
      {lfLine('R', "R1", "PFILE('unterminated"), lfLine(' ', "F1", "SST(")},
      {lfLine('R', "R1", "JFILE(A B)"), lfLine('J', "", "JOIN(1 2 3 4) JFLD(((("), lfLine(' ', "F1", ")))")},
      {lfLine('S', "F1", "ALL +"), lfLine('O', "", "COMP(EQ"), lfLine('K', "", "")},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(lines[0].substr(0, 40));
    freshRun();
    scan(lines);
    // Ordinary error messages are expected here; 50 is the severity that a scan ended by a full
    // node store reaches.
    EXPECT_LT(ddsDiags->getHighestSeverity(), 50);
  }
}

TEST_F(LogicalScan, RandomStatementsEndCleanly) {
  const char* fragments[] = {"R", "J", "K", "S", "O", " ", "X", "PFILE(", "JFILE(", "JOIN(", "JFLD(",
                          "CONCAT(", "SST(", "TEXT('", "')", ")", "(", "+", "-", "'", "A", "LIB/F",
                          "1", "*DESCEND", "CHECK(ME VN)", "ALL", "COMP(EQ 1)", "FORMAT(", "  "};
  // The seed is fixed and mt19937 is fully specified, so a failing round comes back in every run.
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    Lines lines;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      std::string line(80, ' ');
      // The first seven fragments are one character long, so % 7 puts a single letter or a blank
      // into column 17.
      line[16] = fragments[random() % 7][0];
      if (random() % 2) line.replace(18, 2, "F" + std::to_string(random() % 10));
      std::string area;
      while (area.size() < 36 && random() % 6) area += fragments[random() % (sizeof fragments / sizeof *fragments)];
      // The last fragment may overrun columns 45-80. Both lengths are cut alike, so the line stays
      // 80 long: an area of 40 replaces 36 characters, one of 5 replaces 5.
      line.replace(44, std::min<size_t>(area.size(), 36), area.substr(0, 36));
      lines.push_back(line);
    }
    SCOPED_TRACE(round);
    freshRun();
    scan(lines);
    EXPECT_LT(ddsDiags->getHighestSeverity(), 50);
  }
}

}  // namespace
