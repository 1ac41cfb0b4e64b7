// The checks single calculation statements get as soon as they are read,
// through the entry: durations and formats, parameter and key lists,
// subroutines and group ends, literal values of string, bit and arithmetic
// operations, data areas and the special words each operation takes.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace opchecks_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::full_calc::c;
using rpgtest::full_calc::d;
// Closes the main calculations of the cases. Where a case has subroutines, this line goes before
// the first BEGSR, and it takes a source line like any other, so the positions expected after it
// count it too.
const std::string& kLr = rpgtest::kCalcLine;
// The helper's arguments are name, length, type and decimal positions. A type D field is written
// without a length. Each definition takes one source line, so adding one to a case moves the line
// numbers of the messages expected below it.
const std::string kDue = d("Due", "", "D");
const std::string kDays = d("Days", "5", "", "0");
const std::string kText = d("Text", "20");
const std::string kNum = d("Num", "7", "", "2");
// A data structure of ten occurrences and a plain field.
const std::string kOccDs = cols({{6, "D"}, {7, "Tbl"}, {24, "DS"}, {44, "OCCURS(10)"}});
const std::string kOccSub = cols({{6, "D"}, {8, "TblCode"}, {39, "3"}});

struct statement_case {
  const char* name;
  lines source;
  // Columns follow the fixed calculation layout: factor 1 at 12, operation at 26, factor 2 at 36,
  // result at 50, resulting indicators at 71, 73 and 75. A part inside an operand has its own
  // column: in "30:*LOCK" the code starts at 36 + 3 = 39. An empty list demands a run without
  // messages.
  briefs expected;
};

// Takes a half-open range, so tables of different sizes share one loop. A failed case does not
// stop those after it, because the comparison is an EXPECT.
void run_cases(const statement_case* first, const statement_case* last) {
  for (const statement_case* k = first; k != last; ++k) {
    // The trace lasts for one pass of the loop, so a failure is labelled with the name of its own
    // case.
    SCOPED_TRACE(k->name);
    // Compares the whole list: an extra message, a missing one or another order fails the case.
    EXPECT_EQ(verify_lines(k->source).brief(), k->expected);
  }
}

TEST(StatementChecks, DurationsAndFormats) {
  // The two TEST cases without E differ just in the last argument. It starts at column 71, so the
  // two blanks before 50 put that indicator in 73, the low position, which is also where the
  // message points when it is empty.
  const statement_case cases[] = {
      {"valid durations, extraction and tests",
       {kDue, kDays, d("Text10", "10"), c("ADDDUR", "", "30:*D", "Due"), c("SUBDUR", "Due", "Due", "Days:*D"),
        c("EXTRCT", "", "Due:*M", "Days"), c("TEST(DE)", "*ISO", "", "Text10"), kLr},
       {}},
      {"a duration with decimals", {kDue, c("ADDDUR", "", "1.5:*D", "Due"), kLr}, {"RNF5281@2:36"}},
      {"a duration without its code", {kDue, c("ADDDUR", "", "30", "Due"), kLr}, {"RNF5282@2:36"}},
      {"a code that is no duration", {kDue, c("ADDDUR", "", "30:*LOCK", "Due"), kLr}, {"RNF5282@2:39"}},
      {"EXTRCT without the part to extract", {kDue, kDays, c("EXTRCT", "", "Due", "Days"), kLr},
       {"RNF5288@3:36"}},
      {"SUBDUR of a difference without the value to subtract from",
       {kDue, kDays, c("SUBDUR", "", "Due", "Days:*D"), kLr}, {"RNF5009@3:12"}},
      {"TEST without E and without a low indicator", {kDue, c("TEST", "", "", "Due"), kLr}, {"RNF5056@2:73"}},
      {"TEST without E but with a low indicator", {kDue, c("TEST", "", "", "Due", "", "", "  50"), kLr}, {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A format of another kind than the extender names is reported at the
// format (the result's own checks may add theirs).
TEST(StatementChecks, TestFormatOfAnotherKind) {
  const briefs got = verify_lines({d("Text8", "8"), c("TEST(DE)", "*HMS", "", "Text8"), kLr}).brief();
  // Must stop the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "RNF5279@2:12");
}

TEST(StatementChecks, ParameterAndKeyLists) {
  const std::string kX = d("X", "10");
  const std::string kY = d("Y", "10");
  lines many = {kX, c("CALL", "", "'PGM1'")};
  for (int i = 0; i < 256; ++i) many.push_back(c("PARM", "", "", "X"));
  many.push_back(kLr);
  // The table copies the long program, so that has to be complete, closing line included, before
  // this point.
  const statement_case cases[] = {
      {"valid lists",
       {kX, kY, c("PLIST", "*ENTRY"), c("PARM", "", "", "X"), c("PARM", "", "", "Y"),
        c("CALL", "", "'PGM1'"), c("PARM", "", "X", "Y"), c("KLIST", "KEYS"),
        c("KFLD", "", "", "X"), kLr},
       {}},
      {"a key field with its null indicator, a program call with the indicator of its end",
       {cols({{6, "H"}, {7, "ALWNULL(*USRCTL)"}}), kX, d("XNull", "", "N"), c("KLIST", "KEYS"),
        c("KFLD", "", "XNULL", "X"), c("CALL", "", "'PGM1'", "", "", "", "    LR"), kLr},
       {}},
      {"PARM after an operation that starts no list", {kX, c("Z-ADD", "", "1", "N", "5", "0"), c("PARM", "", "", "X"), kLr},
       {"RNF5121@3:26"}},
      {"KFLD outside a key list", {kX, c("Z-ADD", "", "1", "N", "5", "0"), c("KFLD", "", "", "X"), kLr},
       {"RNF5137@3:26"}},
      {"PARM after a CALL that names its list",
       {kX, c("PLIST", "PL1"), c("PARM", "", "", "X"), c("CALL", "", "'PGM1'", "PL1"), c("PARM", "", "", "X"), kLr},
       {"RNF5275@5:26"}},
      {"an entry parameter named twice",
       {kX, c("PLIST", "*ENTRY"), c("PARM", "", "", "X"), c("PARM", "", "", "X"), kLr}, {"RNF5061@4:50"}},
      {"a second entry parameter list",
       {kX, kY, c("PLIST", "*ENTRY"), c("PARM", "", "", "X"), c("PLIST", "*ENTRY"), c("PARM", "", "", "Y"), kLr},
       {"RNF5401@5:12"}},
      {"an omitted parameter with a value to pass",
       {kX, c("CALLB", "", "'PROC1'"), c("PARM", "X", "", "*OMIT"), kLr}, {"RNF5383@3:12"}},
      {"the 256th parameter of a program call", many, {"RNF0650@258:26"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A program or procedure named by a named constant is checked as one named
// by its literal.
TEST(StatementChecks, CallsThroughNamedConstants) {
  const std::string kPgm = cols({{6, "D"}, {7, "PGMC"}, {24, "C"}, {44, "'ABCDEFGHIJK'"}});
  const std::string kProc = cols({{6, "D"}, {7, "PROCC"}, {24, "C"}, {44, "' '"}});
  const statement_case cases[] = {
      {"a program name too long in a literal", {c("CALL", "", "'ABCDEFGHIJK'"), kLr}, {"RNF0646@1:36"}},
      {"a program name too long in a constant", {kPgm, c("CALL", "", "PGMC"), kLr}, {"RNF0646@2:36"}},
      {"a blank procedure name in a literal", {c("CALLB", "", "' '"), kLr}, {"RNF0649@1:36"}},
      {"a blank procedure name in a constant", {kProc, c("CALLB", "", "PROCC"), kLr}, {"RNF0649@2:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A message whose file has no text with values keeps its own text when its
// check passes it the name (it took the next message's text).
TEST(StatementChecks, AMessageWithoutAValueTextKeepsItsOwn) {
  const rpgtest::run_outcome run = verify_lines({d("X", "10"), c("PLIST", "PL1"), c("PARM", "", "", "X"),
                                                 c("PLIST", "PL1"), c("PARM", "", "", "X"), c("CALL", "", "'PGM1'", "PL1"),
                                                 kLr});
  // An ASSERT, since the next check reads the first message and needs it to exist.
  ASSERT_EQ(run.brief(), briefs{"RNF5119@4:12"});
  EXPECT_EQ(run.messages[0].text, "The parameter list is already defined.");
}

TEST(StatementChecks, SubroutinesAndGroupEnds) {
  const std::string kX = d("X", "5", "", "0");
  const statement_case cases[] = {
      {"return points of an error subroutine",
       {kLr, c("BEGSR", "*PSSR"), c("ENDSR", "", "'*CANCL '")}, {}},
      {"an unknown return point", {kLr, c("BEGSR", "*PSSR"), c("ENDSR", "", "'*XYZ'")}, {"RNF5116@3:36"}},
      {"a return point on a plain subroutine",
       {c("EXSR", "", "SUB1"), kLr, c("BEGSR", "SUB1"), c("ENDSR", "", "'*CANCL'")}, {"RNF5060@4:36"}},
      {"LEAVESR outside a subroutine", {c("LEAVESR"), kLr}, {"RNF5428@1:26"}},
      {"RESET in the initialization subroutine",
       {kX, kLr, c("BEGSR", "*INZSR"), c("RESET", "", "", "X"), c("ENDSR")}, {"RNF5077@4:26"}},
      {"an increment on the end of an IF group",
       {kX, c("IFEQ", "X", "1"), c("END", "", "1"), kLr}, {"RNF5174@3:36"}},
      {"a zero increment and one with decimals on a DO group",
       {kX, c("DO", "", "5", "X"), c("ENDDO", "", "0"), c("DO", "", "5", "X"), c("ENDDO", "", "0.5"), kLr},
       {"RNF5274@3:36", "RNF5139@5:36"}},
      {"a DO whose index is its limit", {kX, c("DO", "", "X", "X"), c("ENDDO"), kLr}, {"RNF5067@2:50"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(StatementChecks, LiteralValuesOfOperations) {
  // SUBST of 3 from 'ABCDE':2 fits the four characters left, while 5 from 'ABC':2 has just two.
  // The start of zero is reported at its own column: 36, plus five for the quoted literal, plus
  // one for the colon, gives 42. TESTB's low indicator means mixed bits, which X'03' with two bits
  // can give and '3' with one cannot. MVR needs a DIV without half-adjust directly before it.
  const statement_case cases[] = {
      {"valid string, bit and arithmetic literals",
       {kText, kNum, d("Bits", "1"), d("Pos", "3", "", "0"), c("SUBST", "3", "'ABCDE':2", "Text"),
        c("SCAN", "'BC'", "'ABCD'", "Pos"), c("CAT", "'A'", "'B':1", "Text"), c("XLATE", "'ab':'AB'", "Text", "Text"),
        c("BITON", "", "'0123'", "Bits"), c("TESTB", "", "X'03'", "Bits", "", "", "  1011"),
        c("DIV", "Num", "2", "Num"), c("MVR", "", "", "Num"), kLr},
       {}},
      {"SUBST longer than the rest of a literal", {kText, c("SUBST", "5", "'ABC':2", "Text"), kLr}, {"RNF5215@2:12"}},
      {"SUBST from a start of zero", {kText, c("SUBST", "1", "'ABC':0", "Text"), kLr}, {"RNF5216@2:42"}},
      // A float is no position, whatever its digits read as.
      {"float literals as start positions",
       {kText, c("SUBST", "1", "'ABC':1E0", "Text"), c("CHECK", "'A'", "'ABC':2E0"), kLr},
       {"RNF7550@2:36", "RNF7550@3:36"}},
      {"SCAN for a longer string", {d("Pos", "3", "", "0"), c("SCAN", "'ABCD'", "'ABC'", "Pos"), kLr},
       {"RNF5220@2:12"}},
      {"CAT without factor 1 and without a blank count", {kText, c("CAT", "", "'X'", "Text"), kLr},
       {"RNF5269@2:38"}},
      {"XLATE without its to string", {kText, c("XLATE", "'abc'", "Text", "Text"), kLr}, {"RNF5332@2:12"}},
      {"a bit number that is no bit", {d("Bits", "1"), c("BITON", "", "'012345678'", "Bits"), kLr},
       {"RNF5022@2:36"}},
      {"TESTB of one bit with a low indicator",
       {d("Bits", "1"), c("TESTB", "", "'3'", "Bits", "", "", "  10"), kLr}, {"RNF5117@2:73"}},
      {"division by a zero literal", {kNum, c("DIV", "Num", "0", "Num"), kLr}, {"RNF5039@2:36"}},
      {"MVR after a half-adjusted DIV",
       {kNum, c("DIV(H)", "Num", "2", "Num"), c("MVR", "", "", "Num"), kLr}, {"RNF5019@3:26"}},
      {"MVR after another operation", {kNum, c("ADD", "Num", "2", "Num"), c("MVR", "", "", "Num"), kLr},
       {"RNF5019@3:26"}},
      {"the square root of a negative literal", {kNum, c("SQRT", "", "-4", "Num"), kLr}, {"RNF5308@2:36"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(StatementChecks, SpecialWordsStructuresAndDataAreas) {
  // Written out by column, so its spacing matters: the key length 6 must stay in column 33 and the
  // keyword must start at 44. The key field defined next has the same six characters.
  const std::string kFile = "     FHIST      IF   F  100     6AIDISK    KEYLOC(1)";
  const std::string kKey = d("Key", "6");
  // With ten occurrences, 3 is in range, while 0 and 11 fall just outside either end and get
  // different messages.
  const statement_case cases[] = {
      {"valid occurrences, data areas and positioning",
       {kFile, kKey, kOccDs, kOccSub, d("Lda", "100"), c("OCCUR", "3", "Tbl"), c("DEFINE", "*DTAARA", "*LDA", "Lda"),
        c("SETLL", "*START", "HIST"), c("SETLL", "Key", "HIST", "", "", "", "    30"), kLr},
       {}},
      {"an occurrence of zero and one above the count",
       {kOccDs, kOccSub, c("OCCUR", "0", "Tbl"), c("OCCUR", "11", "Tbl"), kLr}, {"RNF5162@3:12", "RNF5185@4:12"}},
      {"OCCUR of a plain field", {d("Scalar", "5"), c("OCCUR", "1", "Scalar"), kLr}, {"RNF5163@2:36"}},
      {"the local data area defined twice",
       {d("Lda", "100"), d("Lda2", "100"), c("DEFINE", "*DTAARA", "*LDA", "Lda"), c("DEFINE", "*DTAARA", "*LDA", "Lda2"),
        kLr},
       {"RNF5210@4:50"}},
      {"SETLL with a special word other than *START or *END",
       {kFile, c("SETLL", "*LOCK", "HIST"), kLr}, {"RNF7055@2:12"}},
      {"SETLL *START with a high indicator",
       {kFile, c("SETLL", "*START", "HIST", "", "", "", "50"), kLr}, {"RNF5052@2:71"}},
      {"SORTA of the indicator array", {c("SORTA", "", "*IN"), kLr}, {"RNF5187@1:36"}},
      {"CLOSE *ALL without files", {c("CLOSE", "", "*ALL"), kLr}, {"RNF5317@1:36"}},
      {"DSPLY with nothing to show", {c("DSPLY"), kLr}, {"RNF5136@1:12"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A display record written by WRITE or EXFMT in the main procedure has its
// output record described, which makes its output-only fields program fields
// of the record's types.
TEST(StatementChecks, RecordsWrittenDefineTheirOutputFields) {
  const lines& screen = rpgtest::kAskScreen;
  // LNUM is a five-digit number with usage O, so the program gets its type through the record
  // LINESFL being written.
  const lines subfile_screen = {
      "     A                                      DSPSIZ(24 80 *DS3)",
      "     A          R LINESFL                   SFL",
      "     A            LNUM           5S 0O  6  2",
      "     A          R LINECTL                   SFLCTL(LINESFL)",
      "     A                                      SFLSIZ(0020) SFLPAG(0010)",
      "     A                                      SFLDSP",
  };
  const std::string file = cols({{6, "F"}, {7, "ASKSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}});
  const std::string subfile =
      cols({{6, "F"}, {7, "LINESCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "SFILE(LINESFL:RRN)"}});
  const std::string rrn = d("Rrn", "4", "S", "0");
  const std::string eval_text = c("EVAL", "", "MSGTXT = 'Ready'");
  // The expression starts at column 36, so in MSGTXT = 5 the value is at 45; in LNUM = 'X' the
  // shorter name puts it at 43. In each case the EVAL comes before the WRITE or EXFMT, so the
  // field's type must be known ahead of the statement that writes the record.
  const std::string eval_number = c("EVAL", "", "MSGTXT = 5");
  const statement_case cases[] = {
      {"an output field of a written record given text", {file, eval_text, c("EXFMT", "", "SHOWREC"), kLr}, {}},
      {"a number into the output field of a record EXFMT shows",
       {file, eval_number, c("EXFMT", "", "SHOWREC"), kLr}, {"RNF7416@2:45"}},
      {"a number into the output field of a record WRITE writes",
       {file, eval_number, c("WRITE", "", "SHOWREC"), c("READ", "", "ASKSCR"), kLr}, {"RNF7416@2:45"}},
      {"text into the numeric field of a subfile record",
       {subfile, rrn, c("EVAL", "", "LNUM = 'X'"), c("WRITE", "", "LINESFL"), c("EXFMT", "", "LINECTL"), kLr},
       {"RNF7416@3:43"}},
      {"a number into the numeric field of a subfile record",
       {subfile, rrn, c("EVAL", "", "LNUM = 5"), c("WRITE", "", "LINESFL"), c("EXFMT", "", "LINECTL"), kLr}, {}},
  };
  // Has its own loop because run_cases passes no members, and these programs need their screen
  // descriptions. Both screens go to each case, though a case declares just one of the files.
  for (const statement_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source, {{"ASKSCR.dspf", screen}, {"LINESCR.dspf", subfile_screen}}).brief(), k.expected);
  }
}

}  // namespace

}  // namespace opchecks_test
