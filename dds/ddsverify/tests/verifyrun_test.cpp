#include "verifyrun.h"

namespace {

using VerifyRunTest = DdsVerifyRun;

// Printer, physical and logical files run through the scanner and checker
// of their kind to the end: a valid source gets no error, a fault the
// checker knows gets its message on its line.
TEST_F(VerifyRunTest, EveryFileKindRunsItsScannerAndChecker) {
  const std::string record = ddsStatement({{17, "R"}, {19, "REC1"}});
  struct Case {
    const char* name;
    const char* kind;
    std::string source;
    std::vector<int> expected;  // message numbers, in order
    int line;                   // line of the last one
  };
  const Case cases[] = {
      {"valid physical file", "PF",
       record + "\n" + ddsStatement({{19, "AMOUNT"}, {34, "9P 2"}, {45, "EDTCDE(J)"}}) + "\n" +
           ddsStatement({{17, "K"}, {19, "AMOUNT"}, {45, "DESCEND"}}) + "\n",
       {}, 0},
      {"physical field with EDTCDE and EDTWRD", "PF",
       record + "\n" + ddsStatement({{19, "AMOUNT"}, {34, "9P 2"}, {45, "EDTCDE(J)"}}) + "\n" +
           ddsStatement({{45, "EDTWRD('       .  ')"}}) + "\n",
       {7580}, 2},
      {"printer date separator with a standard format", "PRTF",
       record + "\n" + ddsStatement({{19, "DUEDATE"}, {35, "L"}, {39, "  2  2"}, {45, "DATFMT(*ISO)"}}) + "\n" +
           ddsStatement({{45, "DATSEP('/')"}}) + "\n",
       {7549}, 3},
      // The based-on file needs the host, which is not reachable: a warning
      // that nothing checked it; the key-field rules run all the same.
      {"logical key field with ABSVAL and SIGNED", "LF",
       ddsStatement({{17, "R"}, {19, "REC1"}, {45, "PFILE(CUSTMAST)"}}) + "\n" +
           ddsStatement({{17, "K"}, {19, "CUSNO"}, {45, "ABSVAL SIGNED"}}) + "\n",
       {5160, 7586}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify(c.source, c.kind), 0);
    EXPECT_EQ(ids(), c.expected) << events();
    if (!c.expected.empty()) {
      EXPECT_EQ(findings().back().line, c.line) << events();
    }
    closeDDSVerifier();
  }
}

}  // namespace

namespace {

// A field that refers to another field of the same source takes what that
// field is known to be: a field whose own reference no host resolved lends
// no length, so nothing is said about where the copy ends; a field of its
// own length lends that length, and an overlap with it is found.
TEST_F(VerifyRunTest, AReferenceWithinTheSourceKnowsOnlyWhatItsFieldKnows) {
  const std::string head =
      ddsStatement({{45, "REF(CUSTMAST)"}}) + "\n" + ddsStatement({{17, "R"}, {19, "REC1"}}) + "\n";
  auto copyAndConstant = [](const std::string& original) {
    return original + "\n" +
           ddsStatement({{19, "COPY"}, {29, "R"}, {38, "O"}, {39, "  6  2"}, {45, "REFFLD(ORIG *SRC)"}}) + "\n" +
           ddsStatement({{39, "  6  4"}, {45, "'x'"}}) + "\n";
  };
  struct Case {
    const char* name;
    std::string source;
    bool overlap;
  };
  const Case cases[] = {
      {"a field referred to the host, no host at hand",
       head + copyAndConstant(ddsStatement({{19, "ORIG"}, {29, "R"}, {30, "   +3"}, {38, "O"}, {39, "  5  2"}})),
       false},
      {"a field of its own length",
       head + copyAndConstant(ddsStatement({{19, "ORIG"}, {30, "   10"}, {35, "A"}, {38, "O"}, {39, "  5  2"}})), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verify(c.source);
    EXPECT_EQ(finding(7866) != nullptr, c.overlap) << events();
    for (const DdsFinding& f : findings()) {
      if (f.id == 7866) continue;
      EXPECT_LT(f.severity, 20) << f;
    }
    closeDDSVerifier();
  }
}

}  // namespace

namespace {

// A reference field that no host resolved may take its edit code, its
// validity checks, its date format and its length from the referenced
// field: the rules that need one of them say nothing about it, while the
// same keywords on a field of its own are still checked.
TEST_F(VerifyRunTest, KeywordsOfAnUnresolvedReferenceFieldLeaveWhatTheReferenceGivesOpen) {
  const std::string head = ddsStatement({{45, "REF(FLDREF)"}}) + "\n" + ddsStatement({{17, "R"}, {19, "REC1"}}) + "\n";
  auto reference = [](const std::string& keyword) {
    return ddsStatement({{19, "FLD"}, {29, "R"}, {38, "B"}, {39, "  5  2"}, {45, keyword}}) + "\n";
  };
  auto own = [](const std::string& entries, const std::string& keyword) {
    return ddsStatement({{19, "FLD"}, {30, entries}, {38, "B"}, {39, "  5  2"}, {45, keyword}}) + "\n";
  };
  const std::string below = ddsStatement({{19, "NEXT"}, {30, "    5A"}, {38, "B"}, {39, "  6  2"}}) + "\n";
  struct Case {
    const char* name;
    std::string fieldLines;
    int message;  // expected, or 0 for none of 20 or more
  };
  const Case cases[] = {
      {"edit mask, edit code from the reference", reference("EDTMSK('  &  ')"), 0},
      {"edit mask without an edit code", own("    5Y 0", "EDTMSK('  &  ')"), 7670},
      {"CHECK(AB), validity check from the reference", reference("CHECK(AB)"), 0},
      {"CHECK(AB) without a validity check", own("    5A", "CHECK(AB)"), 7619},
      {"MAPVAL, date format from the reference", reference("MAPVAL(('01/01/40' *BLANK))"), 0},
      {"MAPVAL against an ISO date", own("     L", "MAPVAL(('01/01/40' *BLANK))"), 5117},
      {"continued-entry field of the reference's length", reference("CNTFLD(20)") + below, 0},
      {"continued-entry field over the next line", own("   40A", "CNTFLD(20)") + below, 7866},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verify(head + c.fieldLines);
    std::vector<int> errors;
    for (const DdsFinding& f : findings())
      if (f.severity >= 20) errors.push_back(f.id);
    EXPECT_EQ(errors, c.message ? std::vector<int>{c.message} : std::vector<int>{}) << events();
    closeDDSVerifier();
  }
}

}  // namespace

namespace {

// A line of the form type alone is a comment: conditioning goes on across
// it, and an OR line after it continues the condition before it. An OR
// line that starts a condition is still an error.
TEST_F(VerifyRunTest, ConditioningGoesOnAcrossALineOfTheFormTypeAlone) {
  const std::string head = ddsStatement({{17, "R"}, {19, "REC1"}}) + "\n" +
                           ddsStatement({{19, "FLD1"}, {30, "   10A"}, {38, "B"}, {39, "  6  2"}}) + "\n";
  const std::string orLine = ddsStatement({{7, "O"}, {9, "61"}, {45, "COLOR(RED)"}}) + "\n";
  struct Case {
    const char* name;
    std::string lines;
    std::vector<int> errors;
  };
  const Case cases[] = {
      {"an OR line after a blank one", ddsStatement({{9, "60"}}) + "\n" + ddsStatement({}) + "\n" + orLine, {}},
      {"an OR line after a sequence number alone",
       ddsStatement({{9, "60"}}) + "\n" + "00200A\n" + orLine, {}},
      {"an OR line that starts the condition", orLine, {7821}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verify(head + c.lines);
    std::vector<int> errors;
    for (const DdsFinding& f : findings())
      if (f.severity >= 20) errors.push_back(f.id);
    EXPECT_EQ(errors, c.errors) << events();
    closeDDSVerifier();
  }
}

}  // namespace

// Indicators alone on a line, with no keyword after them, belong to nothing
// when a new statement follows: they are reported and the new statement
// keeps its own keywords.
TEST_F(VerifyRunTest, IndicatorsAloneBeforeANewStatementLeaveItWhole) {
  const std::string record = ddsStatement({{17, "R"}, {19, "REC1"}}) + "\n";
  const std::string f1 = ddsStatement({{19, "F1"}, {30, "   10A"}, {38, "B"}, {39, "  2  2"}}) + "\n";
  const std::string orphan = ddsStatement({{9, "04"}}) + "\n";
  struct Case {
    const char* name;
    std::string source;
    int orphanLine;
  };
  const Case cases[] = {
      {"before a field", record + f1 + orphan +
                             ddsStatement({{19, "F2"}, {30, "    5Y 0"}, {38, "B"}, {39, "  3  2"}, {45, "EDTCDE(1)"}}) +
                             "\n",
       3},
      {"before a constant", record + f1 + orphan + ddsStatement({{39, "  4  2"}, {45, "'TEXT'"}}) + "\n", 3},
      {"before a record", ddsStatement({{17, "R"}, {19, "REC1"}, {45, "OVERLAY"}}) + "\n" + orphan +
                              ddsStatement({{17, "R"}, {19, "REC2"}, {45, "PUTOVR"}}) + "\n" +
                              ddsStatement({{19, "F1"}, {30, "   10A"}, {38, "B"}, {39, "  2  2"}, {45, "OVRDTA"}}) + "\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verifyWithProgram(c.source);
    EXPECT_EQ(ids(), std::vector<int>{7428}) << events();
    expectFindingAt(7428, c.orphanLine, 7, 'E');
  }
}
