// The field rules end to end: small display files through the real verifier
// (scanner and rule driver loaded by name), findings read back from the
// events file with their line, column and severity.
#include <gtest/gtest.h>

#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/screenrules/tests/ddssource.h"

namespace {

using namespace ddssource;
using FieldRulesVerify = DdsVerifyRun;

TEST_F(FieldRulesVerify, FindingsOfTheFieldRulesReachTheEventsFile) {
  struct Case {
    const char* what;
    std::string source;
    int id;
    int line;
    int column;
  };
  const Case cases[] = {
      {"blank and zero fill in one CHECK", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "CHECK(RB RZ)"), 7623, 2,
       54},
      {"edit mask without an edit keyword", rec("R1") + fld("F1", "    7Y 2", 'B', 2, 2, "EDTMSK('  &  &  ')"), 7670,
       2, 45},
      {"COMP(EQ) with RANGE", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "COMP(EQ 1)") + kw("RANGE(1 9)"), 7575, 3,
       45},
      {"BLKFOLD on a field that fits", rec("R1") + fld("F1", "   10A", 'B', 2, 2, "BLKFOLD"), 7828, 2, 45},
      {"ERRMSG twice unconditioned",
       rec("R1") + fld("F1", "   10A", 'B', 2, 2, "ERRMSG('One')") + kw("ERRMSG('Two')"), 5231, 3, 45},
      {"DATE and TIME on one constant", rec("R1") + stmt({{39, "  2  2"}, {45, "DATE"}}) + kw("TIME"), 7579, 3, 45},
      {"CHECK(VN) with VALUES", rec("R1") + fld("F1", "   10A", 'B', 2, 2, "CHECK(VN)") + kw("VALUES('A' 'B')"),
       7574, 3, 45},
      {"CHKMSGID without a validity check", rec("R1") + fld("F1", "   10A", 'B', 2, 2, "CHKMSGID(MSG0001 MSGF)"),
       7619, 2, 45},
      {"cursor moved to an output field",
       rec("R1") + fld("F1", "   10A", 'B', 2, 2, "FLDCSRPRG(F2)") + fld("F2", "   10A", 'O', 3, 2), 5319, 2, 55},
      {"DFT on an output field", rec("R1") + fld("F1", "   10A", 'O', 2, 2, "DFT('x')"), 7620, 2, 45},
      {"CHECK(VNE) on a 256-position field", rec("R1") + fld("F1", "  256A", 'B', 2, 2, "CHECK(VNE)"), 7725, 2, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source);
    ASSERT_EQ(ids(), std::vector<int>{c.id}) << events();
    const DdsFinding& f = findings()[0];
    EXPECT_EQ(f.line, c.line);
    EXPECT_EQ(f.startColumn, c.column);
    EXPECT_EQ(f.severityLetter, 'E');
  }
}

TEST_F(FieldRulesVerify, RepeatedColourGetsTheConditioningNote) {
  verify(rec("R1") + fld("F1", "   10A", 'B', 2, 2) + stmt({{9, "03"}, {45, "COLOR(RED)"}}) +
         stmt({{9, "04"}, {45, "COLOR(RED)"}}));
  ASSERT_EQ(ids(), (std::vector<int>{7428, 7882})) << events();
  EXPECT_EQ(findings()[0].line, 4);
  EXPECT_EQ(findings()[0].startColumn, 7);
  EXPECT_EQ(findings()[0].endColumn, 16);
  EXPECT_EQ(findings()[1].startColumn, 51);
}

TEST_F(FieldRulesVerify, SelectionFieldWithoutChoiceMarksTheNameAndTheKeyword) {
  verify(rec("R1") + fld("F1", "    2Y 0", 'B', 2, 2, "SNGCHCFLD"));
  ASSERT_EQ(ids(), (std::vector<int>{5312, 7729})) << events();
  EXPECT_EQ(findings()[0].startColumn, 19);
  EXPECT_EQ(findings()[0].endColumn, 28);
  EXPECT_EQ(findings()[1].startColumn, 45);
}

// An AUTO keyword carries the id of CHECK; its RAB and RAZ values still meet
// the fill checks: the zero-fill side is reported, the first of the chain.
TEST_F(FieldRulesVerify, AutoFillValuesMeetTheFillChecks) {
  struct Finding {
    int id, line, column;
  };
  struct Case {
    const char* what;
    std::string source;
    std::vector<Finding> expected;
  };
  const std::string field = rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAZ)");
  const Case cases[] = {
      {"AUTO(RAZ) with CHECK(RB)", field + kw("CHECK(RB)"), {{7623, 2, 50}}},
      {"AUTO(RAB) with CHECK(RZ)", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAB)") + kw("CHECK(RZ)"),
       {{7623, 3, 51}}},
      {"AUTO(RAB) with CHECK(MF)", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAB)") + kw("CHECK(MF)"),
       {{7621, 2, 50}}},
      // RB's check takes the first zero fill of the chain, AUTO(RAZ), before
      // the later CHECK(RZ), which its own check then reports.
      {"AUTO(RAZ) before CHECK(RZ)", field + kw("CHECK(RB)") + kw("CHECK(RZ)"), {{7623, 2, 50}, {7623, 4, 51}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source);
    std::vector<int> expectedIds;
    for (const Finding& f : c.expected) expectedIds.push_back(f.id);
    ASSERT_EQ(ids(), expectedIds) << events();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(findings()[i].line, c.expected[i].line) << i;
      EXPECT_EQ(findings()[i].startColumn, c.expected[i].column) << i;
    }
  }
}

}  // namespace
