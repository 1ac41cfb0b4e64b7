// Malformed display-file sources never crash or hang the scanner: binary
// bytes, lines shorter or longer than 80 columns, parentheses and quotes
// left open, continuation characters at the end of the source.
#include <random>

#include "scanfixture.h"

namespace {

// Pieces that real statements are made of, so that random lines reach deep
// into the scanner rather than failing at the first column.
const char* const kPieces[] = {
    "R", "H", "*DS4", "*DS3", "N", " 01", "A", "O", "REC1", "FLD1", "   10", "A", "Y", "L", "B", "M", "H",
    "  3", " 10", "DSPSIZ(24 80 *DS3 27 132 *DS4)", "SFLCTL(SFL1)", "SFL", "CHOICE(1 'X')", "'ABC",
    "'ABC'", "G'A'", "TEXT('abc' -", "DSPATR(HI", "CHECK(ME FE)", "LOWER", "(", ")", "+", "-", "X'C1'",
    "HLPARA(1 1 24 80)", "WINDOW(5 5 10 40)", "COLOR(BLU)", "REFFLD(A)", "MSGCON(10 MSG0001 MSGF)",
    "ERRMSG('x' 01)", "CA03(03 'Exit')", "VALUES('A' 'B')", "SFLPAG(10)", "INDARA", "PRINT",
};

std::string randomLine(std::mt19937& random) {
  std::string line(static_cast<size_t>(random() % 110), ' ');
  const int pieces = static_cast<int>(random() % 6);
  for (int i = 0; i < pieces; ++i) {
    const std::string piece = kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    const size_t column = random() % 100;
    if (line.size() < column + piece.size()) line.resize(column + piece.size(), ' ');
    line.replace(column, piece.size(), piece);
  }
  const int bytes = random() % 4 == 0 ? static_cast<int>(random() % 5) : 0;
  for (int i = 0; i < bytes && !line.empty(); ++i) line[random() % line.size()] = static_cast<char>(random() % 256);
  // Line ends are the reader's business: keep a random line on one line.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

TEST_F(DisplayScan, RandomStatementsNeverCrashTheScanner) {
  std::mt19937 random(20261216);
  for (int run = 0; run < 40; ++run) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(random() % 25);
    for (int i = 0; i < count; ++i) lines.push_back(randomLine(random));
    if (run % 3 == 0) lines.insert(lines.begin(), rec("REC1"));
    scan(lines);
    closeRun();
    file_->firstRecord = nullptr;
    file_->fileKeywords = nullptr;
  }
  SUCCEED();
}

TEST_F(DisplayScan, ShortAndOverlongLinesAreRead) {
  scan({"     A          R REC1", std::string(200, 'X'), "     A            F", "     A"});
  EXPECT_STREQ(record(0)->recName, "REC1");
}

}  // namespace
