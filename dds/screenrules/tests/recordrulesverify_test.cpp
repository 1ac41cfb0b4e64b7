// The record-level rules end to end: small display files through the real
// verifier, with the scanner and the rule driver loaded by name, and the
// findings read back from the events file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/screenrules/tests/ddssource.h"

namespace {

using namespace ddssource;
using RecordRulesVerify = DdsVerifyRun;

// Each case must deliver its finding with the right place and severity. Lines count the statements
// of the case's source from 1, columns count from 1: 19 is the name, 39 the line number, 45 the
// start of the keywords.
TEST_F(RecordRulesVerify, FindingsOfTheRecordRulesReachTheEventsFile) {
  struct Case {
    const char* what;
    std::string source;
    int id;
    int line;
    int column;  // first column of the marked area
    char severity;
  };
  const Case cases[] = {
      {"subfile record followed by an ordinary record",
       rec("SFL1", "SFL") + fld("F1", "   10A", 'O', 5, 2) + rec("OTHER") + fld("F2", "   10A", 'O', 1, 2),
       7836, 3, 19, 'E'},
      {"PROTECT without OVERLAY", rec("R1", "PROTECT") + fld("F1", "   10A", 'O', 1, 2), 7567, 1, 45, 'E'},
      {"SLNO moves a field below the screen",
       rec("R1", "SLNO(5)") + fld("F1", "   10A", 'O', 21, 2), 7888, 2, 39, 'E'},
      {"ALTNAME of an earlier record's name",
       rec("CUSTREC") + fld("F1", "   10A", 'O', 1, 2) + rec("ORDERS", "ALTNAME('CUSTREC')") +
           fld("F2", "   10A", 'O', 2, 2),
       8021, 3, 45, 'E'},
      {"ERASE of a record that does not exist",
       rec("R1", "OVERLAY") + kw("ERASE(NOSUCH)") + fld("F1", "   10A", 'O', 1, 2), 8007, 2, 51, 'E'},
      {"GETRETAIN without UNLOCK", rec("R1", "GETRETAIN") + fld("F1", "   10A", 'I', 1, 2), 7568, 1, 45,
       'E'},
      {"INZINP without PUTOVR", rec("R1", "OVERLAY") + kw("INZINP") + fld("F1", "   10A", 'B', 1, 2), 7693,
       2, 45, 'E'},
      {"RETKEY and PRINT in one record", rec("R1", "RETKEY") + kw("PRINT") + fld("F1", "   10A", 'O', 1, 2),
       7702, 1, 45, 'E'},
      {"ASSUME records sharing a line",
       rec("A1", "ASSUME") + fld("F1", "   10A", 'O', 10, 2) + rec("A2", "ASSUME") +
           fld("F2", "   10A", 'O', 10, 20),
       7818, 1, 19, 'W'},
      {"CSRLOC naming one field twice",
       rec("R1", "CSRLOC(ROW ROW)") + stmt({{19, "ROW"}, {30, "    3S"}, {36, " 0"}, {38, "H"}}) +
           fld("F1", "   10A", 'O', 1, 2),
       7883, 1, 56, 'E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source);
    expectFindingAt(c.id, c.line, c.column, c.severity);
  }
}

// The counterpart of the failing cases: the subfile record is followed directly by its control
// record, and PROTECT comes with OVERLAY. Only the listed ids are ruled out, so a finding of
// another kind does not fail the test.
TEST_F(RecordRulesVerify, WellFormedSubfilePairGetsNoRecordFinding) {
  verify(rec("SFL1", "SFL") + fld("F1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") +
         kw("SFLSIZ(20)") + kw("SFLPAG(10)") + kw("SFLDSP") + kw("SFLDSPCTL") + kw("OVERLAY") +
         kw("PROTECT") + fld("T1", "   10A", 'O', 2, 2));
  for (int id : {7835, 7836, 7851, 7564, 7813, 7814, 7567})
    EXPECT_EQ(finding(id), nullptr) << "DDS" << id << "\n" << events();
}

}  // namespace
