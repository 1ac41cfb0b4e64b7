// The field rules end to end: small display files through the real verifier
// (scanner and rule driver loaded by name), findings read back from the
// events file with their line, column and severity.
#include <gtest/gtest.h>

#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/screenrules/tests/ddssource.h"

namespace {

using namespace ddssource;
// A finding a case expects: number, line, column and a piece of its text.
struct Expected {
  int id, line, column;
  const char* text = "";
};
// A source and the findings it gives.
struct SourceCase {
  const char* what;
  std::string source;
  std::vector<Expected> expected;
};

class FieldRulesVerify : public DdsVerifyRun {
protected:
  // The last run's findings are exactly `expected`, in order.
  void expectFindings(const std::vector<Expected>& expected) const {
    std::vector<int> expectedIds;
    for (const Expected& f : expected) expectedIds.push_back(f.id);
    ASSERT_EQ(ids(), expectedIds) << events();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(findings()[i].line, expected[i].line) << i;
      EXPECT_EQ(findings()[i].startColumn, expected[i].column) << i;
      EXPECT_NE(findings()[i].text.find(expected[i].text), std::string::npos) << findings()[i];
    }
  }
};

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
  const std::string field = rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAZ)");
  const SourceCase cases[] = {
      {"AUTO(RAZ) with CHECK(RB)", field + kw("CHECK(RB)"), {{7623, 2, 50}}},
      {"AUTO(RAB) with CHECK(RZ)", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAB)") + kw("CHECK(RZ)"),
       {{7623, 3, 51}}},
      {"AUTO(RAB) with CHECK(MF)", rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "AUTO(RAB)") + kw("CHECK(MF)"),
       {{7621, 2, 50}}},
      // RB's check takes the first zero fill of the chain, AUTO(RAZ), before
      // the later CHECK(RZ), which its own check then reports.
      {"AUTO(RAZ) before CHECK(RZ)", field + kw("CHECK(RB)") + kw("CHECK(RZ)"), {{7623, 2, 50}, {7623, 4, 51}}},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source);
    expectFindings(c.expected);
  }
}

// A CMP keyword carries the id of COMP: every check that reads a comparison
// meets it as COMP, with the same messages and texts, through the staged
// program. "@" in a source stands for the keyword's name.
TEST_F(FieldRulesVerify, CmpIsCheckedAsComp) {
  const std::string charField = rec("R1") + fld("F1", "   10A", 'B', 2, 2, "CHECK(VN)");
  const std::string numField = rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, "@(EQ 5)");
  const auto numWith = [](const char* check) { return rec("R1") + fld("F1", "    5S 0", 'B', 2, 2, check); };
  const SourceCase cases[] = {
      {"CHECK(VN) then the comparison", charField + kw("@(EQ 'A')"),
       {{7574, 3, 45, "COMP is not allowed together with CHECK(VN)"}}},
      {"the comparison then CHECK(VN)", rec("R1") + fld("F1", "   10A", 'B', 2, 2, "@(EQ 'A')") + kw("CHECK(VN)"),
       {{7574, 2, 45, "COMP is not allowed together with CHECK(VN)"}}},
      {"CHECK(M10)", numWith("CHECK(M10)") + kw("@(EQ 5)"), {{7572, 3, 45, "COMP(EQ)"}}},
      {"the comparison then CHECK(M10)", numField + kw("CHECK(M10)"), {{7572, 2, 45, "COMP(EQ)"}}},
      {"CHECK(M11)", numWith("CHECK(M11)") + kw("@(EQ 5)"), {{7573, 3, 45, "COMP(EQ)"}}},
      {"CHECK(M10F)", numWith("CHECK(M10F)") + kw("@(EQ 5)"), {{7654, 3, 45, "COMP(EQ)"}}},
      {"CHECK(M11F)", numWith("CHECK(M11F)") + kw("@(EQ 5)"), {{7655, 3, 45, "COMP(EQ)"}}},
      {"CHECK(VNE)", rec("R1") + fld("F1", "   10A", 'B', 2, 2, "CHECK(VNE)") + kw("@(NE 'A')"),
       {{7724, 3, 45, ""}}},
      {"CHECK(M10) with another operator", numWith("CHECK(M10)") + kw("@(NE 5)"), {}},
      {"RANGE", numField + kw("RANGE(1 9)"), {{7575, 3, 45, "RANGE"}}},
      {"VALUES", numField + kw("VALUES(1 2)"), {{7575, 3, 45, "VALUES"}}},
      {"CHKMSGID", numField + kw("CHKMSGID(MSG0001 MSGF)"), {}},
      {"IGCALTTYP", rec("R1") + fld("F1", "   10O", 'B', 2, 2, "@(EQ 'A')") + kw("IGCALTTYP"),
       {{7599, 2, 45, "COMP is not allowed on a field with IGCALTTYP"}}},
      // One comparison per field, whichever way each is spelled.
      {"with COMP beside it", numField + kw("COMP(EQ 6)"), {{7492, 3, 45, ""}}},
  };
  const auto spelled = [](std::string source, const std::string& name) {
    for (std::size_t at = source.find('@'); at != std::string::npos; at = source.find('@', at + name.size()))
      source.replace(at, 1, name);
    return source;
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.what);
    verifyWithProgram(spelled(c.source, "CMP"));
    expectFindings(c.expected);
    const std::vector<DdsFinding> asCmp = findings();
    verifyWithProgram(spelled(c.source, "COMP"));
    ASSERT_EQ(findings().size(), asCmp.size()) << events();
    for (std::size_t i = 0; i < asCmp.size(); ++i) {
      EXPECT_EQ(findings()[i].id, asCmp[i].id) << i;
      EXPECT_EQ(findings()[i].line, asCmp[i].line) << i;
      EXPECT_EQ(findings()[i].startColumn, asCmp[i].startColumn) << i;
      EXPECT_EQ(findings()[i].text, asCmp[i].text) << i;
    }
  }
}

}  // namespace
