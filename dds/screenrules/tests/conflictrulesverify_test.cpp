// Window, subfile-control, hidden-field and record keyword rules through the
// real verifier: small display-file sources, each written for one finding,
// with the events file's records checked.
#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/screenscan/tests/scanfixture.h"

namespace {

using ConflictRulesVerify = DdsVerifyRun;

// Where one finding must stand in the events file. Lines count from 1 within the case's source,
// and columns are 1-based source columns.
struct Expected {
  int id;
  int line;
  int startColumn;
  char severity;
};

TEST_F(ConflictRulesVerify, FindingsOfTheRulesReachTheEventsFile) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Expected expected;
  };
  const Case cases[] = {
      {"attribute field of length 2",
       {rec("R1"), fld("F1", "5", "A", "B", "2", "2", "DSPATR(&ATR)"), fld("ATR", "2", "A", "P", "", "")},
       {5109, 2, 52, 'E'}},
      {"VALUES with RANGE",
       {rec("R1"), fld("F1", "5", "A", "B", "2", "2", "VALUES('A' 'B')"), kwd("RANGE('A' 'Z')")},
       {7576, 2, 45, 'E'}},
      {"RMVWDW without WINDOW", {rec("R1", "RMVWDW"), fld("F1", "5", "A", "B", "2", "2")}, {7657, 1, 45, 'E'}},
      {"window of 23 lines", {rec("R1", "WINDOW(1 2 23 75)"), fld("F1", "5", "A", "B", "2", "2")}, {8169, 1, 56, 'E'}},
      {"WINDOW twice for *DS4",
       {kwd("DSPSIZ(24 80 *DS3 27 132 *DS4)"), rec("R1"), dds({{9, "*DS4"}, {45, "WINDOW(2 2 10 30)"}}),
        dds({{9, "*DS4"}, {45, "WINDOW(2 2 12 40)"}}), fld("F1", "5", "A", "B", "2", "2")},
       {7550, 4, 45, 'E'}},
      {"title wider than the window",
       {rec("R1", "WINDOW(2 2 10 10)"), kwd("WDWTITLE((*TEXT 'Too long title'))"), fld("F1", "5", "A", "B", "2", "2")},
       {7477, 2, 61, 'E'}},
      {"SFLRNA without SFLINZ",
       {rec("S1", "SFL"), fld("F1", "5", "A", "O", "5", "2"), rec("C1", "SFLCTL(S1)"), kwd("SFLSIZ(10)"),
        kwd("SFLPAG(10)"), kwd("SFLDSP"), kwd("SFLDSPCTL"), kwd("SFLRNA"), fld("F2", "5", "A", "O", "2", "2")},
       {7578, 8, 45, 'E'}},
      {"subfile mode field of usage P",
       {rec("S1", "SFL"), fld("F1", "5", "A", "O", "5", "2"), rec("C1", "SFLCTL(S1)"), kwd("SFLSIZ(10)"),
        kwd("SFLPAG(10)"), kwd("SFLDSP"), kwd("SFLDSPCTL"), kwd("SFLMODE(&MODE)"), fld("F2", "5", "A", "O", "2", "2"),
        fld("MODE", "1", "A", "P", "", "")},
       {5103, 8, 53, 'E'}},
      {"LOCK without FRCDTA", {rec("R1", "LOCK"), fld("F1", "5", "A", "B", "2", "2")}, {8111, 1, 19, 'W'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(ddsSourceText(c.lines), "DSPF");
    // A file whose every record is in error also gets the file-level 5238.
    std::vector<DdsFinding> found;
    // Only 5238 is filtered out; any other extra finding makes the count below fail.
    for (const DdsFinding& f : findings())
      if (f.id != 5238) found.push_back(f);
    // This must be an ASSERT, since the checks after it read found[0]. On failure it prints the
    // events file.
    ASSERT_EQ(found.size(), 1u) << events();
    EXPECT_EQ(found[0].id, c.expected.id);
    EXPECT_EQ(found[0].line, c.expected.line);
    EXPECT_EQ(found[0].startColumn, c.expected.startColumn);
    EXPECT_EQ(found[0].severityLetter, c.expected.severity);
  }
}

}  // namespace
