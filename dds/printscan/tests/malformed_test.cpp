// Malformed printer sources end the scan at the end of the source without a
// crash or a hang: odd lengths, binary bytes, open literals and lists,
// continuations and conditioning that run into the end of the source.
#include <random>

#include "dds/printscan/tests/printscanfixture.h"

namespace {

TEST_F(PrinterScan, MalformedStatementsAreScannedToTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  static const char kBinary[] = "     A\x01\xff\x7f R REC1\x02\x03 \xfe\xfe";
  const std::string binary(kBinary, sizeof kBinary - 1);
  const Case cases[] = {
      {"lines shorter than the entries", {"     A          R", "     A", "     A            F"}},
      {"lines of 102 characters", {std::string(102, 'R'), std::string(102, '('), std::string(102, '\'')}},
      {"binary bytes", {binary, binary + std::string(60, '\x80')}},
      {"a literal left open at the end",
       {recordLine("REC1"), prt({{39, "  1"}, {42, "  1"}, {45, "'OPEN"}})}},
      {"a list left open at the end", {recordLine("REC1", "FONT(011 (*POINTSIZE")}},
      {"a continuation at the end of the source", {recordLine("REC1", "SKIPB(1) +")}},
      {"a continuation inside a keyword name", {recordLine("REC1", "SKI-"), keywordLine("PB(1)")}},
      {"conditioning only", {prt({{9, "01"}}), prt({{7, "A"}, {9, "02"}})}},
      {"nested lists", {recordLine("REC1", "BARCODE(((((((((((((((((((((((((")}},
      {"a record statement without a name", {prt({{17, "R"}})}},
      {"keywords without names", {recordLine("REC1", "() ( ) )( '' X'' G''")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    scan(c.lines);
    EXPECT_EQ(scanRun.SrcPtr, nullptr);
    EXPECT_LT(ddsDiags->getHighestSeverity(), 50);
  }
}

TEST_F(PrinterScan, RandomStatementsNeverStopTheScan) {
  // Fragments of printer statements put together at random places.
  const std::vector<std::string> fragments = {
      "R",       "A",      "O",     "N",      "01",      "+",        "-",        "(",           ")",
      "'",       "X'",     "*",     "SKIPB(", "DFNCHR(", "BARCODE(", "FONT(",    "(*POINTSIZE", "DFNLIN(",
      "CHRSIZ(", "COLOR(", "DATE(", "TEXT('", "'ABC'",   "REFFLD(",  "X'C1'",    "  3",         "+5",
      "-0",      "L",      "P",     "BOX(",   "FOO",     "INDARA",   "\x01\xff", "DATSEP('",    "CPI("};
  std::mt19937 random(20261216);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    restart();
    std::vector<std::string> lines;
    const int count = static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) {
      std::string line(random() % 3 == 0 ? random() % 100 : 80, ' ');
      if (line.size() > 6) line[5] = 'A';
      for (int k = static_cast<int>(random() % 8); k > 0; --k) {
        const std::string& fragment = fragments[random() % fragments.size()];
        const std::size_t at = random() % 100;
        if (at < line.size())
          line.replace(at, std::min(fragment.size(), line.size() - at), fragment.substr(0, line.size() - at));
      }
      lines.push_back(line);
    }
    scan(lines);
    EXPECT_EQ(scanRun.SrcPtr, nullptr);
  }
}

}  // namespace
