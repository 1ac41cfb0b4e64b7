// Random statement text through ile_sc_check: every check ends with a result
// code of 0 to 2 and a consistent result record, whatever the text.
#include <random>

#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::LineCheck;

// Builds five blanks, a form letter in column 6, sometimes a directive or continuation mark in
// column 7, and up to 120 characters of text. Lines can therefore run well past column 80.
std::string random_line(std::mt19937& rng) {
  static const char kForms[] = "HHHDFCPIOX ";
  static const char kText[] =
      "ABCXYZaz09 *'()+-:,./<>=%&@$#\x0e\x0f_DTZUXG  *ISO *ALL'0' DATFMT( OPTION(*XREF: CCSID(*GRAPH X'AF' D'2000-";
  // The array sizes include the terminating null, so size minus 2 is the last usable index and no
  // null gets into a line.
  std::uniform_int_distribution<int> length(0, 120), form(0, sizeof kForms - 2), pick(0, sizeof kText - 2),
      kind(0, 9);
  std::string line(5, ' ');
  line.push_back(kForms[form(rng)]);
  const int k = kind(rng);
  if (k == 0) line += "/";
  if (k == 1) line += "+ ";
  const int n = length(rng);
  for (int i = 0; i < n; ++i) line.push_back(kText[pick(rng)]);
  return line;
}

TEST_F(LineCheck, RandomStatementsEndWithAConsistentRecord) {
  // The fixed seed repeats the same documents from run to run, so a failure can be reproduced.
  std::mt19937 rng(20261217);
  for (int document = 0; document < 150; ++document) {
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) lines.push_back(random_line(rng));
    open(lines);
    // Checking from each line in turn also starts in the middle of statements.
    for (long n = 1; n <= 12; ++n) {
      for (unsigned char single : {0, 1}) {
        const int code = check(n, single);
        ASSERT_GE(code, kCheckClean) << lines[n - 1];
        ASSERT_LE(code, kCheckOverflow) << lines[n - 1];
        ASSERT_EQ(code == kCheckClean, result.message_count == 0) << lines[n - 1];
        // The count goes on past the capacity while the stored messages do not, hence the double
        // bound on the loop below.
        ASSERT_EQ(code == kCheckOverflow, result.message_count > kCheckCapacity) << lines[n - 1];
        for (int i = 0; i < result.message_count && i < kCheckCapacity; ++i) {
          ASSERT_NE(number(result.messages[i].line), 0) << lines[n - 1];
          // The limit is an end offset, not a column.
          ASSERT_LE(result.messages[i].start + result.messages[i].length, 104)
              << lines[n - 1] << " " << ::testing::PrintToString(briefs());
        }
      }
    }
  }
}

}  // namespace
