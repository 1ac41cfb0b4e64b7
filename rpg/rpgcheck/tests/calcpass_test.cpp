// Calculation statements through the entry: operation codes, structured
// operations and their ends, subroutines, in fixed and in free form.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace calcpass_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// Builds a fixed-form C specification by start column: factor 1 at 12, the operation at 26, factor
// 2 at 36. These columns reappear in the expected messages, so c("FROB") as the first source line
// is reported at 1:26. An extender is written as part of op, and the level and indicator columns
// stay blank. Cases that need those call cols directly or use leveled.
std::string c(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "") {
  return cols({{6, "C"}, {12, factor1}, {26, op}, {36, factor2}});
}
// A calculation with a result field (column 50).
std::string cr(const std::string& op, const std::string& factor1, const std::string& factor2,
               const std::string& result) {
  // Factor 2 starts at 36 and the result at 50, which leaves 14 characters for factor 2 here. With
  // c there is no result field, so an expression may run on past column 49.
  return cols({{6, "C"}, {12, factor1}, {26, op}, {36, factor2}, {50, result}});
}
// Free-form text starts at column 8, so a message column is 8 plus the offset in the text: in "if
// Count = 1 and" the name Count has offset 3 and is reported at column 11. An empty text gives a
// blank line.
std::string free_line(const std::string& text) { return cols({{8, text}}); }
const std::string kFree = cols({{7, "/FREE"}});
const std::string kEndFree = cols({{7, "/END-FREE"}});
// Takes up a source line like any other and so shifts the expected positions: in {kLr, c("ENDSR")}
// the message for ENDSR is at 2:26. Cases that set LR or *inlr themselves mostly leave it out.
const std::string& kLr = rpgtest::kCalcLine;

// One row of a test table. The rows are brace-initialized by position, so the order of the members
// must stay name, source, expected.
struct calc_case {
  const char* name;
  lines source;
  // Messages as id@line:column, with line and column counted from 1 and the line being the index
  // in source. An empty list means that the source must pass without a message.
  briefs expected;
};

// Runs a half-open range of cases, each through a verification of its own, so no state of one case
// is meant to be seen by the next. Inside the loop, c is the current case and hides the function c
// above.
void run_cases(const calc_case* first, const calc_case* last) {
  for (const calc_case* c = first; c != last; ++c) {
    // Lasts for one pass of the loop and adds the case name to a failure, which would otherwise
    // give just the line of the shared comparison below.
    SCOPED_TRACE(c->name);
    // Compares the complete message list, so an additional message fails the case as much as a
    // missing one. This is why rows also list messages that are not their subject, such as RNF7030
    // for an undeclared operand. EXPECT rather than ASSERT lets the remaining cases run after a
    // failure.
    EXPECT_EQ(verify_lines(c->source).brief(), c->expected);
  }
}

TEST(CalcStructures, FixedFormOperationsAndTheirEnds) {
  // Holds 101 DO lines but 100 ENDDO lines. The expected result is a single message at 101:26,
  // which pins two things: 100 levels are accepted, and the refused DO opens no group. If it did,
  // one group would remain open and RNF5177 would be reported as well.
  lines deep;
  for (int i = 0; i < 101; ++i) deep.push_back(c("DO"));
  for (int i = 0; i < 100; ++i) deep.push_back(c("ENDDO"));
  deep.push_back(kLr);
  // RNF7030 comes once per name, at its first use, while RNF7503 comes for each expression that
  // holds such a name. A wrong end word still closes the open group: ENDIF after DO gives RNF5248
  // and no RNF5177. For ENDDOX the column is 29, just behind the three letters of END that start
  // at 26. A structure left open is reported at column 1 of the line where the calculations end,
  // not at its opener.
  const calc_case cases[] = {
      {"every structure closed by its own end",
       {c("IF", "", "*IN01"), c("ELSE"), c("ENDIF"), c("DO", "", "5"), c("ENDDO"), c("SELECT"),
        c("WHEN", "", "*IN02"), c("OTHER"), c("ENDSL"), c("MONITOR"), c("ON-ERROR"), c("ENDMON"),
        c("IFEQ", "A", "B"), c("END"), c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF7030@13:12", "RNF7030@13:36", "RNF7030@1:36", "RNF7030@7:36"}},
      {"an unknown operation", {c("FROB"), kLr}, {"RNF5014@1:26"}},
      {"an unknown name beginning with END is taken as END",
       {c("IF", "", "*IN01"), c("ENDDOX"), kLr}, {"RNF5247@2:29", "RNF7030@1:36"}},
      {"ENDIF closing a DO group", {c("DO"), c("ENDIF"), kLr}, {"RNF5248@2:26"}},
      {"a MONITOR group without ON-ERROR", {c("MONITOR"), c("ENDMON"), kLr}, {"RNF5296@2:26"}},
      {"an end with nothing open", {c("ENDIF"), kLr}, {"RNF5141@1:26"}},
      {"ENDSR without BEGSR", {kLr, c("ENDSR")}, {"RNF5016@2:26"}},
      {"a structure left open", {c("IF", "", "*IN01"), kLr}, {"RNF5177@2:1", "RNF7030@1:36"}},
      {"a subroutine left open", {kLr, c("BEGSR", "SUB1"), c("EXSR", "", "SUB2")}, {"RNF5178@3:1", "RNF7018@3:36"}},
      {"a line without an operation", {c("", "A"), kLr}, {"RNF5272@1:1"}},
      {"an operation that is not left-adjusted", {cols({{6, "C"}, {28, "SETON"}, {71, "LR"}})}, {"RNF0262@1:26"}},
      {"a continued extended factor 2", {c("EVAL", "", "TOTAL = TOTAL +"), cols({{6, "C"}, {36, "1"}}), kLr}, {"RNF7503@1:36", "RNF7030@1:36"}},
      {"the 101st nested DO", deep, {"RNF5068@101:26"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The calculations of each procedure are checked on their own: a group
// open at the first procedure is reported there and does not reach into the
// procedure. Out-of-order definitions and blank lines among the calculations
// do not end them.
TEST(CalcStructures, EachProcedureHasCalculationsOfItsOwn) {
  const std::string begin = cols({{6, "P"}, {7, "Proc1"}, {24, "B"}});
  const std::string end = cols({{6, "P"}, {24, "E"}});
  const std::string prototype = cols({{6, "D"}, {7, "Proc1"}, {24, "PR"}});
  // A C in column 6 and nothing else counts as blank. A line with an entry but no operation, such
  // as c("", "A"), is reported with RNF5272 instead.
  const std::string blank_calc = cols({{6, "C"}});
  const calc_case cases[] = {
      {"a group open at the first procedure",
       {prototype, c("IF", "", "*IN01"), kLr, begin, c("ENDIF"), end},
       {"RNF5177@4:1", "RNF5141@5:26", "RNF7030@2:36"}},
      {"a definition out of order inside a group",
       {c("IF", "", "*IN01"), rpgtest::kDefinitionLine, c("ENDIF"), kLr}, {"RNF0257@2:6", "RNF7030@1:36"}},
      {"blank lines inside a group",
       {c("IF", "", "*IN01"), blank_calc, kFree, free_line(""), free_line("*inlr = *on;"),
        kEndFree, c("ENDIF")},
       {"RNF7030@1:36"}},
      {"a procedure's calculations after those of the main procedure",
       {prototype, c("IF", "", "*IN01"), c("ENDIF"), kLr, begin, c("IF", "", "*IN02"), c("ENDIF"), end},
       {"RNF7030@2:36", "RNF7030@6:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Takes the level first and the operation last, unlike c, which starts with the operation. All
// parameters are strings, so a swapped pair compiles and just puts the text in the wrong columns.
std::string leveled(const std::string& level, const std::string& factor1, const std::string& op) {
  return cols({{6, "C"}, {7, level}, {12, factor1}, {26, op}});
}

TEST(CalcSequence, ListsSelectGroupsAndControlLevels) {
  // The reported line depends on what follows. Conditions that are not continued give RNF5004 on
  // the next calculation, or on their own line when they are the last one; both cases expect 2:1
  // for these different reasons. An incomplete KLIST, PLIST or SELECT is reported at its own
  // operation, column 26. An undefined conditioning indicator is reported at column 1, although it
  // stands in column 10. After SELECT, the EVAL closes the group, so the later ENDSL has nothing
  // to end and adds RNF5141.
  const calc_case cases[] = {
      {"lists, a subroutine with SR and a total calculation",
       {c("KLIST", "KEY"), cr("KFLD", "", "", "A"), c("PLIST", "*ENTRY"), cr("PARM", "", "", "B"), c("EXSR", "", "SUB1"),
        cols({{6, "C"}, {7, "LR"}, {26, "SETON"}, {71, "LR"}}), leveled("SR", "SUB1", "BEGSR"),
        leveled("SR", "", "ENDSR")},
       {"RNF7030@2:50", "RNF7030@4:50"}},
      {"KLIST without KFLD", {c("KLIST", "KEY"), kLr}, {"RNF5165@1:26"}},
      {"KLIST as the last calculation", {kLr, c("KLIST", "KEY")}, {"RNF5165@2:26"}},
      {"PLIST without PARM", {c("PLIST", "*ENTRY"), kLr}, {"RNF5164@1:26"}},
      {"SELECT followed by another operation closes the group",
       {c("SELECT"), c("EVAL", "", "X = 1"), c("ENDSL"), kLr},
       {"RNF5251@1:26", "RNF5177@2:1", "RNF5141@3:26", "RNF7503@2:36", "RNF7030@2:36"}},
      {"an unknown control level", {cols({{6, "C"}, {7, "XX"}, {26, "SETON"}, {71, "LR"}})}, {"RNF5001@1:7"}},
      {"SR outside the subroutines", {cols({{6, "C"}, {7, "SR"}, {26, "SETON"}, {71, "LR"}})}, {"RNF5001@1:7"}},
      {"a total calculation without its level",
       {cols({{6, "C"}, {7, "L1"}, {26, "SETON"}, {71, "LR"}}), cols({{6, "C"}, {26, "SETON"}, {71, "LR"}})},
       {"RNF5002@2:7"}},
      {"a level break ends the detail structures",
       {c("IF", "", "*IN01"), cols({{6, "C"}, {7, "LR"}, {26, "SETON"}, {71, "LR"}})}, {"RNF5177@2:1", "RNF7030@1:36"}},
      {"conditions continued by AN and OR",
       {cols({{6, "C"}, {10, "01"}}), cols({{6, "C"}, {7, "AN"}, {10, "02"}}),
        cols({{6, "C"}, {7, "OR"}, {10, "03"}, {26, "SETON"}, {71, "LR"}})},
       {"RNF7030@1:1", "RNF7030@2:1", "RNF7030@3:1"}},
      {"ANDxx with the level of its IFxx",
       {cols({{6, "C"}, {7, "L1"}, {12, "A"}, {26, "IFEQ"}, {36, "B"}}), cols({{6, "C"}, {7, "L1"}, {12, "C"}, {26, "ANDEQ"}, {36, "D"}}), leveled("L1", "", "ENDIF")}, {"RNF7030@1:12", "RNF7030@1:36", "RNF7030@2:12", "RNF7030@2:36"}},
      {"ANDxx with another level",
       {cols({{6, "C"}, {7, "L1"}, {12, "A"}, {26, "IFEQ"}, {36, "B"}}), cols({{6, "C"}, {7, "L2"}, {12, "C"}, {26, "ANDEQ"}, {36, "D"}}), leveled("L1", "", "ENDIF")},
       {"RNF5208@2:7", "RNF7030@1:12", "RNF7030@1:36", "RNF7030@2:12", "RNF7030@2:36"}},
      {"conditioning indicators of every kind",
       {cols({{6, "C"}, {9, "N"}, {10, "01"}, {26, "SETON"}, {71, "50"}}),
        cols({{6, "C"}, {10, "KA"}, {26, "SETOFF"}, {71, "50"}}), kLr},
       {"RNF7030@1:1", "RNF7030@2:1"}},
      {"faulty conditioning entries",
       {cols({{6, "C"}, {9, "X"}, {10, "01"}, {26, "SETON"}, {71, "50"}}),
        cols({{6, "C"}, {10, "Q7"}, {26, "SETON"}, {71, "50"}}),
        cols({{6, "C"}, {9, "N"}, {26, "SETON"}, {71, "50"}}), kLr},
       {"RNF5006@1:9", "RNF5007@2:10", "RNF5257@3:9", "RNF7030@1:1"}},
      {"resulting indicators",
       {cols({{6, "C"}, {26, "SETOFF"}, {71, "KA"}, {73, "LR"}}), cols({{6, "C"}, {26, "SETON"}, {71, "KB"}}),
        cols({{6, "C"}, {26, "SETON"}, {71, "Z9"}}), c("SETON"),
        cols({{6, "C"}, {12, "X"}, {26, "LOOKUP"}, {36, "ARR"}, {71, "10"}, {73, "11"}}),
        cols({{6, "C"}, {12, "A"}, {26, "CABEQ"}, {36, "B"}}), kLr},
       {"RNF5047@2:71", "RNF5051@3:71", "RNF5053@4:71", "RNF5114@5:71", "RNF5075@6:71", "RNF7030@5:12", "RNF7030@5:36", "RNF7030@6:12", "RNF7030@6:36"}},
      {"an AN line without an indicator",
       {cols({{6, "C"}, {10, "01"}}), cols({{6, "C"}, {7, "AN"}, {26, "SETON"}, {71, "LR"}})},
       {"RNF5101@2:9", "RNF7030@1:1"}},
      {"conditions not continued", {cols({{6, "C"}, {10, "01"}}), kLr}, {"RNF5004@2:1", "RNF7030@1:1"}},
      {"conditions on the last line", {kLr, cols({{6, "C"}, {10, "01"}})}, {"RNF5004@2:1", "RNF7030@2:1"}},
      {"AN after an operation", {kLr, cols({{6, "C"}, {7, "AN"}, {10, "02"}, {26, "SETON"}, {71, "LR"}})},
       {"RNF5003@2:7", "RNF7030@2:1"}},
      {"AN after an operation in the total calculations and in a subroutine",
       {cols({{6, "C"}, {7, "L1"}, {26, "SETON"}, {71, "LR"}}), cols({{6, "C"}, {7, "AN"}, {10, "02"}, {26, "SETON"}, {71, "LR"}}),
        cols({{6, "C"}, {7, "L1"}, {26, "EXSR"}, {36, "SUB1"}}), c("BEGSR", "SUB1"),
        cols({{6, "C"}, {7, "AN"}, {10, "02"}, {26, "SETON"}, {71, "LR"}}), c("ENDSR")},
       {"RNF5003@2:7", "RNF5003@5:7", "RNF7030@2:1"}},
      {"a level on BEGSR", {kLr, leveled("L1", "SUB1", "BEGSR"), c("ENDSR")}, {"RNF5175@2:7"}},
      {"a level inside the subroutines",
       {kLr, c("BEGSR", "SUB1"), cols({{6, "C"}, {7, "L2"}, {26, "SETON"}, {71, "LR"}}), c("ENDSR")},
       {"RNF5175@3:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(CalcSequence, ExtendersAndCasGroups) {
  // The column tells which part of the extender is at fault. In CHAIN(H) the operation fills 26 to
  // 30 and the parenthesis is at 31, so the letter that is not allowed is reported at 32. EXCEPT
  // takes no extender at all, and there the parenthesis itself, at 32, is reported. For a clash or
  // a repeated letter, as in EVAL(MR) and EVAL(HH), it is the second letter, at 32. A faulty
  // extender does not stop the operand checks, hence the RNF7503 and RNF7030 entries beside it. In
  // the CAS case the EVAL ends the group, so ENDCS is reported too.
  const calc_case cases[] = {
      {"valid extenders in both forms",
       {c("EVAL(H)", "", "X = 1"), c("CHAIN(NE)", "KEY", "FILE"), kFree, free_line("eval(hm) x = 1;"),
        free_line("if(x = 1);"), free_line("endif;"), free_line("read(en) CustFile;"),
        free_line("sorta Names;"), free_line("callp(e) Total(x);"), free_line("*inlr = *on;"), kEndFree},
       {"RNF7503@1:36", "RNF7503@4:17", "RNF7503@5:11", "RNF7503@9:17", "RNF7030@1:36", "RNF7030@2:12", "RNF7030@2:36", "RNF7030@7:17", "RNF7030@8:14", "RNF7030@9:17"}},
      {"fixed-form extenders each operation allows",
       {cr("ADD(H)", "A", "B", "C"), cr("MOVEL(P)", "", "NAME", "OUT"), cr("TEST(DE)", "*ISO", "", "DUE"),
        cr("SUBST(P)", "3", "TEXT", "PART"), kLr},
       {"RNF7030@1:12", "RNF7030@1:36", "RNF7030@1:50", "RNF7030@2:36", "RNF7030@2:50", "RNF7030@3:50", "RNF7030@4:36", "RNF7030@4:50"}},
      {"an extender the operation does not allow", {c("CHAIN(H)", "KEY", "FILE"), kLr}, {"RNF5049@1:32", "RNF7030@1:12", "RNF7030@1:36"}},
      {"an operation that takes no extender", {c("EXCEPT(E)"), kLr}, {"RNF5376@1:32", "RNF7026@1:36"}},
      {"an extender without an operation", {c("(H)"), kLr}, {"RNF5370@1:26", "RNF5272@1:1"}},
      {"half adjust on a RETURN without a value", {kLr, c("RETURN(H)")}, {"RNF5380@2:33"}},
      {"free form: a letter the operation does not allow", {kFree, free_line("write(n) Rec;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5049@2:14", "RNF7030@2:17"}},
      {"M and R together", {c("EVAL(MR)", "", "X = 1"), kLr}, {"RNF5341@1:32", "RNF7503@1:36", "RNF7030@1:36"}},
      {"a letter given twice", {c("EVAL(HH)", "", "X = 1"), kLr}, {"RNF5372@1:32", "RNF7503@1:36", "RNF7030@1:36"}},
      {"empty parentheses", {c("EVAL()", "", "X = 1"), kLr}, {"RNF5371@1:30", "RNF7503@1:36", "RNF7030@1:36"}},
      {"no closing parenthesis", {c("EVAL(H", "", "X = 1"), kLr}, {"RNF5374@1:30", "RNF7503@1:36", "RNF7030@1:36"}},
      {"text after the extender", {c("EVAL(H) X", "", "X = 1"), kLr}, {"RNF5373@1:33", "RNF7503@1:36", "RNF7030@1:36"}},
      {"an unknown letter", {c("EVAL(Q)", "", "X = 1"), kLr}, {"RNF5048@1:31", "RNF7503@1:36", "RNF7030@1:36"}},
      {"M and R together in free form", {kFree, free_line("eval(mr) x = 1;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5341@2:14", "RNF7503@2:17", "RNF7030@2:17"}},
      {"a CAS group with another operation inside",
       {cr("CASEQ", "A", "B", "SUB1"), c("EVAL", "", "X = 1"), c("ENDCS"), kLr, c("BEGSR", "SUB1"), c("ENDSR")}, {"RNF5094@2:1", "RNF5141@3:26", "RNF7503@2:36", "RNF7030@1:12", "RNF7030@1:36", "RNF7030@2:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The extenders an operation allows come from its record in the operation
// table: FEOD takes only E, FOR only M and R, FREE and SORTA none.
TEST(CalcSequence, ExtendersFollowTheOperationTable) {
  // This and the next three definitions declare the operands used below. Without them RNF7030
  // would appear and the cases that expect no message would fail.
  const std::string file = rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(*INOF)");
  const std::string names = rpgtest::standalone("Names", "10", "A", "", "DIM(5)");
  const std::string i = rpgtest::standalone("I", "10", "I", "0");
  const std::string pgm = rpgtest::standalone("Pgm", "10", "A");
  const calc_case cases[] = {
      {"FEOD with E", {file, c("FEOD(E)", "", "QPRINT"), kLr}, {}},
      {"FEOD with N", {file, c("FEOD(N)", "", "QPRINT"), kLr}, {"RNF5049@2:31"}},
      {"FOR with M", {i, c("FOR(M)", "", "I = 1 TO 5"), c("ENDFOR"), kLr}, {}},
      {"FOR with E", {i, c("FOR(E)", "", "I = 1 TO 5"), c("ENDFOR"), kLr}, {"RNF5049@2:30"}},
      {"FREE with E", {pgm, c("FREE(E)", "", "Pgm"), kLr}, {"RNF5376@2:30"}},
      {"SORTA with A", {names, c("SORTA(A)", "", "Names"), kLr}, {"RNF5376@2:31"}},
      {"SORTA without an extender", {names, c("SORTA", "", "Names"), kLr}, {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// An unknown operation keeps the order of the lists and the level entry
// checked, a line with no operation counts for its section, and a
// structure BEGSR closes is reported with the subroutine left open.
TEST(CalcSequence, RefusedOperationsStillKeepTheOrder) {
  const calc_case cases[] = {
      {"BEGSR closing a DO and the subroutine before it",
       {c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB0"), c("DO", "", "5"), c("BEGSR", "SUB1"), c("ENDSR")},
       {"RNF5177@5:1", "RNF5178@5:1"}},
      {"an unknown operation after KLIST", {c("KLIST", "KEY"), c("XYZZY"), kLr}, {"RNF5165@1:26", "RNF5014@2:26"}},
      {"an unknown operation with an unknown level", {cols({{6, "C"}, {7, "XX"}, {26, "FROB"}}), kLr},
       {"RNF5001@1:7", "RNF5014@1:26"}},
      {"an unknown operation after SELECT", {c("SELECT"), c("FROB"), c("ENDSL"), kLr},
       {"RNF5251@1:26", "RNF5177@2:1", "RNF5014@2:26", "RNF5141@3:26"}},
      {"a line without an operation after the subroutines",
       {kLr, c("BEGSR", "SUB1"), c("ENDSR"), c("", "A")}, {"RNF5005@4:26", "RNF5272@4:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// KLIST, KFLD, PLIST and PARM are accepted where other operations are refused: after the last
// subroutine, where EXSR gives RNF5005, and in the main part of a NOMAIN module, where EVAL gives
// RNF5418.
TEST(CalcSequence, SectionsAllowOnlyDeclarations) {
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  const calc_case cases[] = {
      {"lists after the subroutines",
       {kLr, c("BEGSR", "SUB1"), c("ENDSR"), c("KLIST", "KEY"), cr("KFLD", "", "", "A")}, {"RNF7030@5:50"}},
      {"an operation after the subroutines", {kLr, c("BEGSR", "SUB1"), c("ENDSR"), c("EXSR", "", "SUB1")},
       {"RNF5005@4:26"}},
      {"free form after the subroutines",
       {kFree, free_line("begsr Sub1;"), free_line("endsr;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5005@4:8"}},
      {"a calculation in the main part of a NOMAIN module", {nomain, c("EVAL", "", "X = 1")}, {"RNF5418@2:26", "RNF7503@2:36", "RNF7030@2:36"}},
      {"a parameter list in the main part of a NOMAIN module", {nomain, c("PLIST", "PLIST1"), cr("PARM", "", "", "A")},
       {"RNF7030@3:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(CalcStructures, FreeFormStatements) {
  const calc_case cases[] = {
      {"structures, a subroutine and a statement over two lines",
       {kFree, free_line("if Count = 1 and"), free_line("   Total > 0;"), free_line("dow Count < 10;"),
        free_line("Count = Count + 1;"), free_line("enddo;"), free_line("else;"), free_line("select;"),
        free_line("when Count = 2;"), free_line("other;"), free_line("endsl;"), free_line("endif;"),
        free_line("monitor;"), free_line("on-error;"), free_line("endmon;"), free_line("*inlr = *on;"),
        free_line("begsr Sub1;"), free_line("endsr;"), kEndFree},
       {"RNF7503@2:11", "RNF7503@4:12", "RNF7503@5:8", "RNF7503@9:13", "RNF7030@2:11", "RNF7030@3:11"}},
      {"an end with nothing open", {kFree, free_line("endif;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5141@2:8"}},
      {"an unknown end word", {kFree, free_line("if *in01;"), free_line("endiff;"), kEndFree},
       {"RNF5247@3:11", "RNF7030@3:8", "RNF7030@2:11"}},
      // A name that begins with an operation code is a target, not the
      // operation followed by operands.
      {"targets named like operations with digits",
       {cols({{6, "D"}, {7, "IN08"}, {24, "S"}, {39, "1N"}}), cols({{6, "D"}, {7, "In1F"}, {24, "S"}, {39, "1N"}}),
        kFree, free_line("IN08 = *on;"), free_line("In1F =*off;"), free_line("*inlr = IN08 and In1F;"), kEndFree},
       {}},
      {"a target whose name begins with END",
       {cols({{6, "D"}, {7, "EndCmd"}, {24, "S"}, {38, "10A"}}), kFree, free_line("select;"), free_line("when EndCmd = *blanks;"),
        free_line("EndCmd = 'ENDJOB';"), free_line("endsl;"), free_line("*inlr = *on;"), kEndFree},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Several free-form statements on a line: each is still checked as if it
// stood alone, also after a statement that ran over lines; text after the
// semicolon of an operation with plain operands is reported.
TEST(CalcStructures, FreeFormStatementsSharingALine) {
  // Both fields are declared so that the cases below show type and structure messages without
  // RNF7030 among them. Txt is character and Count is packed, which makes a number assigned to
  // Txt, or a literal in quotes assigned to Count, an RNF7416.
  const std::string text = rpgtest::standalone("Txt", "10", "A");
  const std::string count = rpgtest::standalone("Count", "5", "P", "0");
  // Columns run on through the whole line. In "Txt = 5; Txt = 6;" the two values are at 14 and 23,
  // and each is reported. RNF5508 marks the text behind "select;" at 16 and behind "other;" at 50,
  // yet the statements there are still processed, since endsl finds its group. The semicolon
  // within 'a;b' does not split the statement, and the assignment behind // gives no message.
  const calc_case cases[] = {
      {"a structure opened and closed on one line",
       {text, count, kFree, free_line("if Count = 1; Txt = 'X'; endif;"),
        free_line("select; when Count = 2; Txt = 'Y'; other; Txt = 'Z'; endsl;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5508@5:16", "RNF5508@5:50"}},
      {"each assignment's types",
       {text, kFree, free_line("Txt = 5; Txt = 6;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF7416@3:14", "RNF7416@3:23"}},
      {"after a statement over two lines, a quoted ';' and before a comment",
       {text, count, kFree, free_line("Count = Count +"), free_line("   1; Txt = 7;"),
        free_line("Txt = 'a;b'; Count = 'c'; // Txt = 8;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF7416@5:20", "RNF7416@6:29"}},
      {"an end on the same line as its opener's second statement",
       {text, kFree, free_line("Txt = 'A'; endif;"), free_line("*inlr = *on;"), kEndFree},
       {"RNF5141@3:19"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The length and decimal positions of the result field (columns 64-70)
// belong to operations that define their result, and to a given result.
TEST(CalcOperands, ResultLengthAndDecimalPositions) {
  // The length field is five columns wide, 64 to 68, and the decimal positions two, 69 and 70.
  // Callers pad the values on the left to right-adjust them, as in "    7" and " 2". An empty
  // string leaves a field blank.
  const auto with_result = [](const std::string& op, const std::string& factor2, const std::string& result,
                              const std::string& length, const std::string& decimals) {
    return cols({{6, "C"}, {26, op}, {36, factor2}, {50, result}, {64, length}, {69, decimals}});
  };
  // Starts at column 36 and is long enough to cross the length and decimal columns: QUANTITY takes
  // 60 to 67, the last plus sign is at 69 and the number begins at 71. A check that read these
  // columns as a length would report RNF5038 or RNF5042 here.
  const std::string long_expression =
      cols({{6, "C"}, {26, "EVAL"}, {36, "TOTAL = TOTAL + PRICE * QUANTITY + 1000000"}});
  // A valid length defines the result, so TOTAL in the first case needs no other declaration. With
  // the faulty length "   7A" the definition fails, and RNF7030 at column 50 follows from that.
  const calc_case cases[] = {
      {"Z-ADD defines its result", {with_result("Z-ADD", "5", "TOTAL", "    7", " 2"), kLr}, {}},
      {"length right-adjusted with leading blanks", {with_result("ADD", "1", "COUNT", "    3", " 0"), kLr}, {}},
      {"no length for SETON", {cols({{6, "C"}, {26, "SETON"}, {64, "    5"}, {69, " 0"}, {71, "LR"}})},
       {"RNF5042@1:64", "RNF5043@1:69"}},
      {"length not a number", {with_result("Z-ADD", "5", "TOTAL", "   7A", " X"), kLr},
       {"RNF5038@1:64", "RNF5044@1:69", "RNF5046@1:69", "RNF7030@1:50"}},
      {"length without the optional result of DO", {with_result("DO", "10", "", "    3", ""), c("ENDDO"), kLr},
       {"RNF5042@1:64"}},
      {"an expression may run into columns 64-70", {long_expression, kLr}, {"RNF7503@1:36", "RNF7030@1:36", "RNF7030@1:52", "RNF7030@1:60"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(CalcStructures, EveryOperationNameFindsItsIndex) {
  // Checks the round trip from index to name and back for 2 up to and including kOpcLast. Two
  // indexes with the same name would fail, because the lookup can return just one of them.
  for (int index = 2; index <= rpgcheck::kOpcLast; ++index) {
    const std::string name = rpgcheck::opcode_name(index);
    SCOPED_TRACE(name);
    // Set to the opposite of the expected value, so the test fails if the lookup leaves the flag
    // untouched. For names such as ENDIF it also shows that an exact match wins over the END
    // prefix rule.
    bool end_prefix = true;
    EXPECT_EQ(rpgcheck::lookup_opcode(name.c_str(), static_cast<int>(name.size()), &end_prefix), index);
    EXPECT_FALSE(end_prefix);
  }
  // Starts as false this time, since the lookup of ENDX has to set it.
  bool end_prefix = false;
  EXPECT_EQ(rpgcheck::lookup_opcode("ENDX", 4, &end_prefix), rpgcheck::kOpcEnd);
  EXPECT_TRUE(end_prefix);
  // Beginning with END is not sufficient: this name of 12 characters is refused, while the four
  // characters of ENDX are taken as END.
  EXPECT_EQ(rpgcheck::lookup_opcode("ENDSELECT123", 12, &end_prefix), rpgcheck::kOpcBad);
  EXPECT_EQ(rpgcheck::lookup_opcode("FROB", 4, &end_prefix), rpgcheck::kOpcBad);
  // The loop above would still pass if names and lookup were shifted together against the
  // constants. These three comparisons tie constants to their names and would show such a shift.
  EXPECT_STREQ(rpgcheck::opcode_name(rpgcheck::kOpcEval), "EVAL");
  EXPECT_STREQ(rpgcheck::opcode_name(rpgcheck::kOpcSelect), "SELECT");
  EXPECT_STREQ(rpgcheck::opcode_name(rpgcheck::kOpcOnError), "ON-ERROR");
}

}  // namespace

}  // namespace calcpass_test
