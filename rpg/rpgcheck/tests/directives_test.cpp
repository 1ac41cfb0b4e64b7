// Directives through the real entry: conditions and their nesting, the
// syntax of conditions and names, listing directives, free-form blocks and
// /COPY members.
#include <gtest/gtest.h>

#include <fstream>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace directives_test {
namespace {

using rpgtest::cols;
using rpgtest::verify_lines;
using rpgtest::briefs;
using rpgtest::lines;

// A calculation first; every later definition line then reports RNF0257,
// which shows whether the line was read.
const std::string& kCalc = rpgtest::kCalcLine;
// The number of RNF0257 messages in an expected list is the number of marks that were read, and
// their line numbers tell which ones. A mark reports only behind a calculation, so the programs
// here that hold marks start with kCalc.
const std::string& kMark = rpgtest::kDefinitionLine;

// The slash lands in column 7 and the directive word in column 8, which is where the expected
// columns come from: in "/IF X" the operand starts at 7 + 4 = 11, in "/COPY X" at 13 and in
// "/DEFINE X" at 15.
std::string dir(const std::string& text) { return cols({{7, text}}); }

// Lines of the source count from 1, and an expected entry reads message@line:column. An empty
// expected list demands a run without any message, so an unwanted extra message fails a case too.
struct directive_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(Directives, SelectLinesByConditionNames) {
  const directive_case cases[] = {
      {"*CRTRPGMOD is defined", {kCalc, dir("/IF DEFINED(*CRTRPGMOD)"), kMark, dir("/ENDIF")}, {"RNF0257@3:6"}},
      {"*ILERPG is defined", {kCalc, dir("/if defined(*ilerpg)"), kMark, dir("/endif")}, {"RNF0257@3:6"}},
      {"*CRTBNDRPG is not", {kCalc, dir("/IF DEFINED(*CRTBNDRPG)"), kMark, dir("/ENDIF")}, {}},
      {"NOT of an undefined name", {kCalc, dir("/IF NOT DEFINED(X)"), kMark, dir("/ENDIF")}, {"RNF0257@3:6"}},
      {"/DEFINE then /ELSE is skipped",
       {kCalc, dir("/DEFINE FLAG"), dir("/IF DEFINED(FLAG)"), kMark, dir("/ELSE"), kMark, dir("/ENDIF")},
       {"RNF0257@4:6"}},
      {"/UNDEFINE", {kCalc, dir("/DEFINE FLAG"), dir("/UNDEFINE FLAG"), dir("/IF DEFINED(FLAG)"), kMark, dir("/ENDIF")}, {}},
      {"the first true /ELSEIF wins",
       {kCalc, dir("/IF DEFINED(A)"), kMark, dir("/ELSEIF DEFINED(*ILERPG)"), kMark, dir("/ELSEIF NOT DEFINED(A)"),
        kMark, dir("/ELSE"), kMark, dir("/ENDIF")},
       {"RNF0257@5:6"}},
      {"an /IF inside an excluded part never activates",
       {kCalc, dir("/IF DEFINED(NOPE)"), dir("/IF NOT DEFINED(NOPE)"), kMark, dir("/ELSE"), kMark, dir("/ENDIF"),
        kMark, dir("/ENDIF"), kMark},
       {"RNF0257@10:6"}},
      {"nesting with both branches", {kCalc, dir("/IF DEFINED(*ILERPG)"), dir("/IF DEFINED(B)"), kMark, dir("/ELSE"),
                                      kMark, dir("/ENDIF"), dir("/ELSE"), kMark, dir("/ENDIF")},
       {"RNF0257@6:6"}},
      {"release names up to the target release",
       {kCalc, dir("/IF DEFINED(*V5R1M0)"), kMark, dir("/ENDIF"), dir("/IF DEFINED(*V9R9M9)"), kMark, dir("/ENDIF")},
       {"RNF0257@3:6"}},
      {"/EOF ends the source", {kCalc, dir("/EOF"), kMark}, {}},
      {"/EOF closes the open /IF without a report", {kCalc, dir("/IF DEFINED(*ILERPG)"), dir("/EOF"), kMark}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

// The option gives the name as FromOpt and the source asks for FROMOPT, so the match must ignore
// case. The empty second argument is the set of copy members.
TEST(Directives, ConditionNamesComeFromTheOptions) {
  EXPECT_EQ(verify_lines({kCalc, dir("/IF DEFINED(FROMOPT)"), kMark, dir("/ENDIF")}, {}, {"FromOpt"}).brief(),
            (briefs{"RNF0257@3:6"}));
}

TEST(Directives, ReportFaultsAtTheirColumns) {
  // An /IF with a faulty condition still opens a block, so those one-line sources also report
  // RNF0705 at column 1 of the /IF. The name of 51 characters starts in column 15 and is marked at
  // 15 + 50 = 65, its first character beyond 50. For /EJECT and /SPACE the column is the start of
  // the area that must be blank, not of the text: XX stands in column 16 but the report says 14.
  const directive_case cases[] = {
      {"/ELSE after /ELSE", {kCalc, dir("/IF DEFINED(X)"), dir("/ELSE"), dir("/ELSE"), dir("/ENDIF")}, {"RNF0706@4:8"}},
      {"/ENDIF without /IF", {dir("/ENDIF")}, {"RNF0706@1:8"}},
      {"/ELSEIF without /IF", {dir("/ELSEIF DEFINED(X)")}, {"RNF0706@1:8"}},
      {"/IF left open", {kCalc, dir("/IF DEFINED(X)"), kMark}, {"RNF0705@2:1"}},
      {"/IF without a condition", {dir("/IF")}, {"RNF0701@1:11", "RNF0705@1:1"}},
      {"a word other than DEFINED", {dir("/IF FOO(X)")}, {"RNF0701@1:11", "RNF0705@1:1"}},
      {"no left parenthesis", {dir("/IF DEFINED X")}, {"RNF0311@1:19", "RNF0705@1:1"}},
      {"no right parenthesis", {dir("/IF DEFINED(X")}, {"RNF0312@1:20", "RNF0705@1:1"}},
      {"no name", {dir("/IF DEFINED()")}, {"RNF0703@1:19", "RNF0705@1:1"}},
      {"NOT as the name", {dir("/IF DEFINED(NOT)")}, {"RNF0704@1:19", "RNF0705@1:1"}},
      {"/DEFINE without a name", {dir("/DEFINE")}, {"RNF0702@1:15"}},
      {"/DEFINE of a special name", {dir("/DEFINE *X")}, {"RNF0704@1:15"}},
      {"/DEFINE of a bad name", {dir("/DEFINE 1ABC")}, {"RNF0704@1:15"}},
      {"a name of 51 characters", {dir("/DEFINE " + std::string(51, 'A'))}, {"RNF0704@1:65"}},
      {"text after /ENDIF", {kCalc, dir("/IF DEFINED(X)"), dir("/ENDIF X")}, {"RNF0275@3:14"}},
      {"unknown directive", {dir("/FOO")}, {"RNF0274@1:7"}},
      {"/FREE inside a block and /END-FREE outside",
       {dir("/FREE"), dir("/FREE"), dir("/END-FREE"), dir("/END-FREE")},
       {"RNF0202@2:7", "RNF0202@4:7"}},
      {"/SPACE 0", {dir("/SPACE 0")}, {"RNF0280@1:14"}},
      {"/SPACE with a letter", {dir("/SPACE 1X")}, {"RNF0280@1:14"}},
      {"/SPACE 200 is taken as the maximum", {dir("/SPACE 200")}, {}},
      {"/EJECT with text: columns 14-49 are marked", {dir("/EJECT   XX")}, {"RNF0275@1:14"}},
      {"/SPACE with text after its number: columns 17-49", {dir("/SPACE 2     XX")}, {"RNF0275@1:17"}},
      {"/TITLE takes any text", {dir("/TITLE Order entry (nightly)")}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

TEST(CopyMembers, ReadTheMemberInPlaceAndNumberItsLines) {
  const std::map<std::string, std::vector<std::string>> members = {
      {"PROTOS.rpgle", {cols({{7, "*"}, {9, "prototypes"}}), kMark}},
      {"qrpglesrc/dates.rpgle", {kMark}},
      {"mylib/qcpysrc/mbr.rpgle", {kMark}},
  };
  const auto outcome = verify_lines(
      {kCalc, dir("/COPY PROTOS"), kMark, dir("/COPY QRPGLESRC,DATES"), dir("/INCLUDE mylib/qcpysrc,mbr")}, members);
  // Lines of a member are reported in their own file (2, 3, ...) by their own line.
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0257@2/2:6", "RNF0257@3:6", "RNF0257@3/1:6", "RNF0257@4/1:6"}));
  // Each member that was opened must also be closed in the events file, under its own source
  // number.
  EXPECT_NE(outcome.events.find("FILEEND 0 2 0"), std::string::npos) << outcome.events;
  EXPECT_NE(outcome.events.find("FILEEND 0 3 0"), std::string::npos);
  EXPECT_NE(outcome.events.find("FILEEND 0 4 0"), std::string::npos);
}

TEST(CopyMembers, OperandFormsAndMissingMembers) {
  // RNF0272 is for an operand that cannot be split into valid names, RNF0273 for a well-formed one
  // whose member is absent. Both stand at the operand, column 13.
  const directive_case cases[] = {
      {"library/member without file", {dir("/COPY LIB/MBR")}, {"RNF0272@1:13"}},
      {"name longer than 10", {dir("/COPY ABCDEFGHIJK")}, {"RNF0272@1:13"}},
      {"empty member after the comma", {dir("/COPY QRPGLESRC,")}, {"RNF0272@1:13"}},
      {"member not found", {dir("/COPY NOPE")}, {"RNF0273@1:13"}},
      {"quoted member not found", {dir("/COPY \"Nope\"")}, {"RNF0273@1:13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome is kept because the result matters as well: a missing local member is an error
    // in the source, and it does not end the run the way a missing host does.
    const auto outcome = verify_lines(c.source);
    EXPECT_EQ(outcome.brief(), c.expected);
    EXPECT_EQ(outcome.result, rpgcheck::kRunErrors);
  }
}

TEST(CopyMembers, SelfIncludingMemberStopsAtTheNestingLimit) {
  const auto outcome = verify_lines({dir("/COPY SELF"), kCalc}, {{"SELF.rpgle", {dir("/COPY SELF")}}});
  // The 32nd nested member cannot copy again: one message, in source 33.
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0276@33/1:6"}));
  EXPECT_EQ(outcome.result, rpgcheck::kRunErrors);
  // Sources 2 to 33 are 32 members, so the count shows that each nested member is closed again
  // once the limit stops the copying. Stepping one character past a hit keeps the search from
  // finding the same record again.
  std::size_t ends = 0;
  for (std::size_t at = 0; (at = outcome.events.find("FILEEND", at)) != std::string::npos; ++at) ++ends;
  EXPECT_EQ(ends, 32u);
}

TEST(CopyMembers, AnIfLeftOpenInAMemberIsReportedWhenItEnds) {
  const auto outcome = verify_lines({kCalc, dir("/COPY OPENIF"), dir("/ENDIF")},
                                    {{"OPENIF.rpgle", {dir("/IF DEFINED(*ILERPG)")}}});
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0705@2/1:1", "RNF0706@3:8"}));
}

TEST(CopyMembers, WithoutAHostLinkAHostMemberEndsTheRun) {
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {kCalc, dir("/COPY PROTOS")});
  const auto outcome = d.verify("main.rpgle", nullptr, "SYS1");
  // SYS1 is no server of this machine: the request layer answers "not
  // active" (RNF0400) when it has no daemon to ask, "unknown server" (a host
  // failure, RNF0401) when the daemon answers. Either ends the run.
  ASSERT_EQ(outcome.messages.size(), 1u) << outcome.events;
  // The size check above must stop the test when the list is empty, because front() on an empty
  // list is undefined.
  const std::string brief = outcome.brief().front();
  EXPECT_TRUE(brief == "RNF0400@2:13" || brief == "RNF0401@2:13") << brief;
  EXPECT_EQ(outcome.result, rpgcheck::kRunHostMissing);
}

}  // namespace

}  // namespace directives_test
