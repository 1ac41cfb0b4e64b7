// The operation-code table and the analysis of calculation operands after
// the whole source is read, through the entry: the table's extenders and
// resulting-indicator rules, operand kinds that only the finished
// dictionary can judge, and the file rules of file operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <iterator>
#include <sstream>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace calcanalysis_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::full_calc::c;
using rpgtest::full_calc::d;
// Most cases close their main calculations with this shared line. It counts as a source line, so
// where it stands before other statements it shifts the line numbers expected for them.
const std::string& kLr = rpgtest::kCalcLine;

// One source and the messages it must give, each written as id@line:column with both counted from
// 1. An empty list means that the source must be quiet, within the ids the test compares.
struct analysis_case {
  const char* name;
  lines source;
  briefs expected;
};

// Reads a member of the corpus's qddssrc directory into one string per line, without the line
// ends. RPG_CORPUS_DIR must be defined as a string literal by the build.
lines corpus_member(const std::string& name) {
  std::istringstream in(testsupport::readFile(std::filesystem::path(RPG_CORPUS_DIR) / "qddssrc" / name));
  lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Runs each case; with ids given, only messages of those ids are compared
// (the statement-time checks of the same statements are tested elsewhere).
void run_cases(const analysis_case* first, const analysis_case* last,
               const std::map<std::string, std::vector<std::string>>& members = {},
               const std::set<std::string>& ids = {}) {
  // Cases are walked as a pointer range, so arrays of any size can share this function. The check
  // is not fatal: a failing case is reported under its name and the rest still run.
  for (const analysis_case* k = first; k != last; ++k) {
    SCOPED_TRACE(k->name);
    briefs got = verify_lines(k->source, members).brief();
    // An empty set means no filter, not that nothing is wanted. Otherwise the first seven
    // characters are the id, "RNF5049" out of "RNF5049@3:31", and messages with other ids are
    // dropped. A new expected message therefore needs its id in the caller's set, or the case
    // fails although the message was issued.
    if (!ids.empty())
      got.erase(std::remove_if(got.begin(), got.end(), [&](const std::string& b) { return ids.count(b.substr(0, 7)) == 0; }),
                got.end());
    // The order counts too: expected messages must be listed in the order in which the run reports
    // them.
    EXPECT_EQ(got, k->expected);
  }
}

TEST(OperationTable, ExtendersAndResultingIndicators) {
  // A wrong extender is told at its own letter: TEST and DUMP start in column 26, so the letter
  // after the parenthesis is in 31, and after the longer Z-ADD in 32. For SHTDN the high indicator
  // belongs in 71; "  50" leaves that blank and fills the low position, so one line gives two
  // messages, at 71 and 73.
  const analysis_case cases[] = {
      {"each operation's own extenders pass",
       {d("Stamp", "10", "D"), d("Amt", "7", "", "2"), c("TEST(DE)", "", "", "STAMP"), c("DUMP(A)"),
        c("EVAL(H)", "", "Amt = Amt / 3"), c("ADD(H)", "", "1", "AMT"), kLr},
       {}},
      {"an extender the operation does not take",
       {d("Stamp", "10", "D"), d("Amt", "7", "", "2"), c("TEST(H)", "", "", "STAMP"), c("DUMP(E)"),
        c("Z-ADD(E)", "", "1", "AMT"), kLr},
       {"RNF5049@3:31", "RNF5049@4:31", "RNF5049@5:32"}},
      {"SHTDN needs the high indicator and takes no other",
       {c("SHTDN", "", "", "", "", "", "LR"), c("SHTDN"), c("SHTDN", "", "", "", "", "", "  50"), kLr},
       {"RNF5324@2:71", "RNF5324@3:71", "RNF5052@3:73"}},
  };
  // No case expects RNF5341, but listing it makes any such message fail the case it appears in.
  run_cases(std::begin(cases), std::end(cases), {}, {"RNF5049", "RNF5324", "RNF5052", "RNF5341"});
}

// Operand kinds are judged against the finished dictionary, so a use may come before the
// definition. Columns tell which operand is meant: 12 is factor 1, 36 factor 2 and 50 the result.
TEST(CalcOperandAnalysis, KindsOfNamesDefinedAnywhere) {
  const analysis_case cases[] = {
      {"valid operands of every kind",
       {d("Text", "20"), d("Pos", "5", "", "0"), c("SCAN", "'AB':2", "TEXT", "POS"), c("EXSR", "", "SUB1"),
        c("GOTO", "", "DONE"), c("TAG", "DONE"), kLr, c("BEGSR", "SUB1"), c("ENDSR")},
       {}},
      {"a field where a subroutine goes",
       {d("Sub1", "5"), c("EXSR", "", "SUB1"), kLr}, {"RNF7260@2:36"}},
      {"a label where a numeric result goes",
       {c("TAG", "HERE"), c("Z-ADD", "", "1", "HERE"), kLr}, {"RNF7261@2:50"}},
      {"a float length in factor 1's second part",
       {d("Text", "20"), d("Pos", "5", "", "0"), d("Len", "8", "F"), c("SCAN", "'AB':LEN", "TEXT", "POS"), kLr},
       {"RNF7550@4:12"}},
      {"a character field as factor 1's second part",
       {d("Text", "20"), d("Pos", "5", "", "0"), d("Len", "2"), c("SCAN", "'AB':LEN", "TEXT", "POS"), kLr},
       {"RNF7259@4:12"}},
      {"a name used before its definition is judged by the definition",
       {c("EXSR", "", "LATER"), c("Z-ADD", "", "1", "LATER", "5", "0"), kLr}, {"RNF7260@1:36"}},
      {"a global field in a subprocedure is judged as the global field",
       {d("Total", "7", "", "0"), cols({{6, "D"}, {7, "Look"}, {24, "PR"}}), kLr, cols({{6, "P"}, {7, "Look"}, {24, "B"}}),
        cols({{6, "D"}, {7, "Look"}, {24, "PI"}}), c("ADD", "", "1", "TOTAL"), c("EXSR", "", "TOTAL"),
        cols({{6, "P"}, {7, "Look"}, {24, "E"}})},
       {"RNF7260@7:36"}},
  };
  run_cases(std::begin(cases), std::end(cases), {}, {"RNF7259", "RNF7260", "RNF7261", "RNF7550"});
}

TEST(CalcOperandAnalysis, FileOperationsAgainstTheirFiles) {
  // The keys give each description's directory and name, under which the run finds the members for
  // the externally described files. Without them the record names used in the cases would have no
  // description to be judged by.
  const std::map<std::string, std::vector<std::string>> members = {{"qddssrc/custscr.dspf", corpus_member("custscr.dspf")},
                                                                   {"qddssrc/custmast.pf", corpus_member("custmast.pf")}};
  // Written out as a whole specification line, so the blanks are significant: the F must stay in
  // column 6. SFILE ties record CUSTSFL to SflRrn, which is why each case with this file also
  // includes the definition of that field.
  const std::string screen = "     FCUSTSCR   CF   E             WORKSTN SFILE(CUSTSFL:SflRrn)";
  const std::string master = "     FCUSTMAST  IF   E           K DISK";
  const std::string rrn = d("SflRrn", "4", "S", "0");
  const analysis_case cases[] = {
      {"operations the files allow",
       {screen, master, rrn, "      /FREE", "       write CUSTSFL;", "       exfmt CUSTCTL;", "       readc CUSTSFL;",
        "       chain 1 CUSTSFL;", "       chain 5 CUSTMAST;", "       read CUSTREC;", "       *inlr = *on;",
        "      /END-FREE"},
       {}},
      {"a subfile record cannot be read with READ",
       {screen, master, rrn, "      /FREE", "       read CUSTSFL;", "       *inlr = *on;", "      /END-FREE"},
       {"RNF5200@5:8"}},
      {"READC needs a subfile record",
       {screen, master, rrn, "      /FREE", "       readc CUSTCTL;", "       *inlr = *on;", "      /END-FREE"},
       {"RNF5190@5:8"}},
      {"CHAIN of a display file by name",
       {screen, master, rrn, "      /FREE", "       chain 1 CUSTSCR;", "       *inlr = *on;", "      /END-FREE"},
       {"RNF5189@5:8"}},
      {"a file with an error subroutine used in a subprocedure",
       {"     FCUSTMAST  IF   E           K DISK    INFSR(*PSSR)", cols({{6, "D"}, {7, "Look"}, {24, "PR"}}),
        c("READ", "", "CUSTMAST", "", "", "", "  99"), kLr, c("BEGSR", "*PSSR"), c("ENDSR"),
        cols({{6, "P"}, {7, "Look"}, {24, "B"}}), cols({{6, "D"}, {7, "Look"}, {24, "PI"}}),
        c("READ", "", "CUSTMAST", "", "", "", "  99"), cols({{6, "P"}, {7, "Look"}, {24, "E"}})},
       {"RNF5416@9:36"}},
      {"DELETE from an input-only file, free and fixed form",
       {screen, master, rrn, "      /FREE", "       delete 5 CUSTREC;", "      /END-FREE", c("DELETE", "5", "CUSTMAST"), kLr},
       {"RNF5198@5:8", "RNF5198@7:36"}},
  };
  // The list is wider than the messages expected above, so that a file check which wrongly fires
  // on a neighbouring statement also fails the case.
  run_cases(std::begin(cases), std::end(cases), members,
            {"RNF5200", "RNF5190", "RNF5189", "RNF5198", "RNF5197", "RNF5202", "RNF5201", "RNF5276", "RNF5199",
             "RNF5128", "RNF5154", "RNF7260", "RNF7259", "RNF7261", "RNF5416"});
}

}  // namespace

namespace {

// Shared by the tests of undelivered descriptions and of array moves. The other arithmetic tests
// name shorter lists of their own, so an id added here does not affect them.
const std::set<std::string> kArithmeticIds = {"RNF7552", "RNF7057", "RNF7548", "RNF7559", "RNF7549", "RNF5089",
                                              "RNF7538", "RNF5176", "RNF5107", "RNF7013", "RNF7050", "RNF7045", "RNF7044",
                                              "RNF7022", "RNF7550", "RNF7262", "RNF7109", "RNF7053", "RNF7017"};

// Half adjust is only accepted where digits are dropped. Two fields with 2 decimals added into 1
// decimal round; into 2 decimals there is nothing to round.
TEST(ArithmeticChecks, HalfAdjustAndFloats) {
  // For MULT the decimals of the factors add up: 2 and 1 give 3, so R3 with 3 decimals loses
  // nothing and (H) is in error, while 2 and 2 give 4 and R1 with 1 decimal is accepted. Faults of
  // the whole operation are placed in column 1, those of a single operand at that operand.
  const analysis_case cases[] = {
      {"half adjust that rounds", {d("A", "7", "", "2"), d("B", "7", "", "2"), d("R1", "7", "", "1"),
                                   c("ADD(H)", "A", "B", "R1"), c("MULT(H)", "A", "B", "R1"), kLr}, {}},
      {"ADD(H) into as many decimals as the factors",
       {d("A", "7", "", "2"), d("B", "7", "", "2"), d("R2", "7", "", "2"), c("ADD(H)", "A", "B", "R2"), kLr},
       {"RNF7057@4:1"}},
      {"MULT(H) into the decimals of the product",
       {d("A", "7", "", "2"), d("B", "7", "", "1"), d("R3", "9", "", "3"), c("MULT(H)", "A", "B", "R3"), kLr},
       {"RNF7057@4:1"}},
      {"half adjust into a float", {d("Flt", "8", "F"), c("Z-ADD(H)", "", "1.5", "FLT"), kLr}, {"RNF7548@2:1"}},
      {"a figurative constant beside a float", {d("Flt", "8", "F"), c("ADD", "*ZEROS", "1", "FLT"), kLr},
       {"RNF7559@2:12"}},
      {"Z-SUB between unsigned fields", {d("U1", "5", "U", "0"), d("U2", "5", "U", "0"), c("Z-SUB", "", "U1", "U2"), kLr},
       {"RNF7538@3:1"}},
      {"a character field added", {d("Name", "5"), d("N", "5", "", "0"), c("ADD", "", "NAME", "N"), kLr},
       {"RNF7044@3:36"}},
  };
  run_cases(std::begin(cases), std::end(cases), {}, {"RNF7057", "RNF7548", "RNF7559", "RNF7538", "RNF7044"});
}

// A field LIKE a name of a display file whose description is not beside the
// source has no attributes: its uses are not judged numeric or not.
TEST(ArithmeticChecks, FieldsLikeNamesOfAnUndeliveredDescription) {
  const std::string screen = cols({{6, "F"}, {7, "SCREEN"}, {17, "C"}, {18, "F"}, {22, "E"}, {36, "WORKSTN"}});
  // A continuation line: it has no file name, so its keyword belongs to the file specification
  // before it. Cases must keep the two lines together and in this order.
  const std::string subfile = cols({{6, "F"}, {44, "SFILE(MAINSFL:SFLRCDNBR)"}});
  // No members are passed, so SCREEN has no description and SFLRCDNBR no known type. That must
  // silence the numeric checks for fields defined LIKE it, both by keyword and by *LIKE DEFINE.
  // The last case guards the other side: COPY takes its type from NAME, a known character field,
  // and is still refused as a result and as a DO limit.
  const analysis_case cases[] = {
      {"Z-ADD into a field LIKE the subfile's record number",
       {screen, subfile, d("SavRcdNbr", "", "", "", "LIKE(SFLRCDNBR) INZ(1)"), c("Z-ADD", "", "SFLCSRRRN", "SAVRCDNBR"),
        c("Z-ADD", "", "SAVRCDNBR", "SFLRCDNBR"), kLr},
       {}},
      {"DO up to a field defined *LIKE a record number",
       {screen, subfile, c("DEFINE", "*LIKE", "SFLRCDNBR", "LAST"), c("DO", "", "LAST", "I", "4", "0"), c("ENDDO"), kLr},
       {}},
      {"a field LIKE a character field is still no number",
       {screen, d("Name", "5"), d("Copy", "", "", "", "LIKE(NAME)"), c("Z-ADD", "", "1", "COPY"),
        c("DO", "", "COPY", "J", "4", "0"), c("ENDDO"), kLr},
       {"RNF7044@4:50", "RNF7044@5:36"}},
  };
  run_cases(std::begin(cases), std::end(cases), {}, kArithmeticIds);
}

// MVR is judged together with the DIV just before it, so the order of the two lines is part of
// each case.
TEST(ArithmeticChecks, RemainderAfterDivide) {
  // After a DIV with a float factor or an array result, the fault is placed at the MVR operation,
  // column 26, and not at the DIV that caused it. In the last case no DIV comes first, and the
  // result field is still checked: C1 is refused as character, while R passes.
  const analysis_case cases[] = {
      {"MVR after a valid DIV",
       {d("A", "7", "", "0"), d("Q", "7", "", "0"), d("R", "7", "", "0"), c("DIV", "A", "3", "Q"), c("MVR", "", "", "R"),
        kLr},
       {}},
      {"MVR after a DIV by a float", {d("A", "7", "", "0"), d("Flt", "8", "F"), d("Q", "7", "", "0"),
                                      d("R", "7", "", "0"), c("DIV", "A", "FLT", "Q"), c("MVR", "", "", "R"), kLr},
       {"RNF7549@6:26"}},
      {"MVR after a DIV into a whole array",
       {d("A", "7", "", "0"), d("Arr", "7", "", "0", "DIM(3)"), d("R", "7", "", "0"), c("DIV", "A", "3", "ARR"),
        c("MVR", "", "", "R"), kLr},
       {"RNF5089@5:26"}},
      {"MVR with no DIV before it still wants a numeric result",
       {d("C1", "1"), d("R", "7", "", "0"), c("MVR", "", "", "C1"), c("MVR", "", "", "R"), kLr}, {"RNF7044@3:50"}},
  };
  // Only these three ids are compared, so the last case says nothing about other messages that an
  // MVR without a DIV may give.
  run_cases(std::begin(cases), std::end(cases), {}, {"RNF7549", "RNF5089", "RNF7044"});
}

TEST(ArithmeticChecks, ArrayMovesZonesBitsAndTests) {
  // Left covers positions 1 to 5 of the structure and Right 3 to 7, so they share 3 to 5: the
  // MOVEA gets both the error for two single fields and the overlap message. In the last case
  // LINES(1).CODES is refused as source and as target because it lies inside an array of
  // structures, whereas the plain array WHOLE, of the same element length and count, is accepted.
  const analysis_case cases[] = {
      {"valid moves, bits and tests",
       {d("Arr", "1", "", "", "DIM(10)"), d("Flag", "1"), d("Text", "10"), d("Num", "5", "", "0"),
        c("MOVEA", "", "'1010'", "ARR"), c("MOVEA", "", "ARR", "TEXT"), c("BITON", "", "'01'", "FLAG"),
        c("TESTB", "", "'7'", "FLAG", "", "", "505152"), c("MHHZO", "", "TEXT", "FLAG"), c("MLLZO", "", "NUM", "NUM"),
        c("TESTZ", "", "", "FLAG", "", "", "  51"), kLr},
       {}},
      {"MOVEA between two single fields", {d("Text", "10"), d("Name", "10"), c("MOVEA", "", "TEXT", "NAME"), kLr},
       {"RNF5176@3:1"}},
      {"MOVEA of an array onto itself", {d("Arr", "1", "", "", "DIM(10)"), c("MOVEA", "", "ARR", "ARR"), kLr},
       {"RNF5107@2:1"}},
      {"MOVEA between overlapping single fields: in error, and the overlap still told",
       {cols({{6, "D"}, {7, "Rec"}, {24, "DS"}}), cols({{6, "D"}, {8, "Left"}, {32, "1"}, {39, "5"}}),
        cols({{6, "D"}, {8, "Right"}, {32, "3"}, {39, "7"}}), c("MOVEA", "", "LEFT", "RIGHT"), kLr},
       {"RNF5176@4:1", "RNF7017@4:50"}},
      {"TESTN of one character with a low indicator", {d("Flag", "1"), c("TESTN", "", "", "FLAG", "", "", "  51"), kLr},
       {"RNF7013@2:1"}},
      {"BITON into two characters", {d("Two", "2"), c("BITON", "", "'01'", "TWO"), kLr}, {"RNF7050@2:50"}},
      {"MHHZO of a numeric field", {d("Num", "5", "", "0"), d("Flag", "1"), c("MHHZO", "", "NUM", "FLAG"), kLr},
       {"RNF7045@3:36"}},
      {"MLHZO of a float field", {d("Flt", "8", "F"), d("Flag", "1"), c("MLHZO", "", "FLT", "FLAG"), kLr},
       {"RNF7550@3:36"}},
      {"MOVEA of an array inside an array of data structures, and of a whole array",
       {cols({{6, "D"}, {7, "Lines"}, {24, "DS"}, {44, "QUALIFIED DIM(5)"}}),
        cols({{6, "D"}, {8, "Codes"}, {39, "3"}, {40, "A"}, {44, "DIM(4)"}}), d("Flat", "3", "A", "", "DIM(20)"),
        d("Whole", "3", "A", "", "DIM(4)"), c("MOVEA", "", "LINES(1).CODES", "FLAT"),
        c("MOVEA", "", "FLAT", "LINES(2).CODES"), c("MOVEA", "", "FLAT", "WHOLE"), kLr},
       {"RNF7552@5:1", "RNF7552@6:1"}},
  };
  run_cases(std::begin(cases), std::end(cases), {}, kArithmeticIds);
}

}  // namespace

namespace {

// Used by both date tests below. Several ids are expected by no case, and they catch a date check
// that fires where it should be quiet.
const std::set<std::string> kDateIds = {"RNF7259", "RNF7260", "RNF7261", "RNF7520", "RNF7521", "RNF7522", "RNF7529",
                                        "RNF7530", "RNF7523", "RNF7524", "RNF7525", "RNF7056", "RNF7512", "RNF7513",
                                        "RNF7518", "RNF5287", "RNF7570", "RNF7506", "RNF7515", "RNF7509", "RNF7510",
                                        "RNF7547", "RNF7533", "RNF7507", "RNF7508", "RNF7514", "RNF7505", "RNF7262", "RNF7527", "RNF5293",
                                        "RNF7540", "RNF7053", "RNF7560"};

TEST(DateTimeChecks, DurationsAndParts) {
  // The definitions leave the length blank for the date, time and timestamp fields, as their
  // format fixes it. Each string is one source line, so the number a case lists decides the line
  // of its calculations.
  const std::string due = d("Due", "", "D"), start = d("Start", "", "D"), at = d("At", "", "T"),
                    stamp = d("Stamp", "", "Z"), days = d("Days", "5", "", "0");
  // Which units are allowed depends on the operand: months do not fit a time, nor hours a date,
  // and a timestamp less a date can be counted in days but not in hours. In the case without a
  // duration code the result TEXT is a character field, which an earlier case refuses, yet nothing
  // is told here: the check stops at the bad duration before it reaches the result. *ZEROS passes
  // as a duration of nothing, *BLANKS does not.
  const analysis_case cases[] = {
      {"valid durations",
       {due, start, stamp, days, d("Year", "4", "", "0"), c("ADDDUR", "START", "30:*DAYS", "DUE"),
        c("SUBDUR", "DUE", "START", "DAYS:*DAYS"), c("SUBDUR", "STAMP", "DUE", "DAYS:*D"),
        c("SUBDUR", "", "1:*MONTHS", "DUE"), c("EXTRCT", "", "DUE:*YEARS", "YEAR"), kLr},
       {}},
      {"a duration added to a character field", {d("Text", "10"), c("ADDDUR", "", "5:*DAYS", "TEXT"), kLr},
       {"RNF7261@2:50"}},
      {"months added to a time field", {at, c("ADDDUR", "", "5:*MONTHS", "AT"), kLr}, {"RNF7520@2:36"}},
      {"a duration with decimals", {due, d("Part", "5", "", "1"), c("ADDDUR", "", "PART:*DAYS", "DUE"), kLr},
       {"RNF7529@3:36"}},
      {"hours added to a date", {due, c("ADDDUR", "", "5:*HOURS", "DUE"), kLr}, {"RNF7520@2:36"}},
      {"a time less a date", {due, at, days, c("SUBDUR", "AT", "DUE", "DAYS:*DAYS"), kLr}, {"RNF7259@4:12"}},
      {"a timestamp less a date counts in the date's units",
       {due, stamp, days, c("SUBDUR", "STAMP", "DUE", "DAYS:*HOURS"), kLr}, {"RNF7521@4:50"}},
      {"a duration without its code ends the check",
       {d("Text", "10"), c("ADDDUR", "", "5", "TEXT"), c("ADDDUR", "", "5:*BAD", "TEXT"), kLr}, {}},
      {"of the figurative constants only zeros is a duration",
       {due, c("ADDDUR", "", "*ZEROS:*DAYS", "DUE"), c("ADDDUR", "", "*BLANKS:*DAYS", "DUE"), kLr}, {"RNF7529@3:36"}},
      {"four-digit years into two digits", {due, d("Yy", "2", "", "0"), c("EXTRCT", "", "DUE:*YEARS", "YY"), kLr},
       {"RNF7522@3:50"}},
  };
  run_cases(std::begin(cases), std::end(cases), {}, kDateIds);
}

// The format word in factor 1, or the field's own format without one, decides how long the other
// operand must be, so lengths and formats are tested together.
TEST(DateTimeChecks, TestTimeAndMove) {
  const std::string due = d("Due", "", "D");
  const analysis_case cases[] = {
      {"valid tests, times and moves",
       {due, d("Text", "10"), d("Num", "8", "", "0"), d("Six", "6", "", "0"), d("Long", "20"),
        c("TEST(DE)", "*ISO", "", "TEXT"), c("TEST(D)", "", "", "TEXT"), c("TIME", "", "", "SIX"),
        c("MOVE", "*ISO", "DUE", "NUM"), c("MOVE", "*ISO", "DUE", "LONG"), c("MOVE", "*ISO", "TEXT", "DUE"),
        c("MOVEL", "", "NUM", "TEXT"), kLr},
       {}},
      {"TEST(D) of a date field", {due, c("TEST(D)", "", "", "DUE"), kLr}, {"RNF7523@2:1"}},
      {"TEST of a character field without D, T or Z", {d("Text", "10"), c("TEST", "", "", "TEXT"), kLr},
       {"RNF7524@2:1"}},
      {"TEST(D) of a field longer than the date", {d("Long", "12"), c("TEST(D)", "*ISO", "", "LONG"), kLr},
       {"RNF5287@2:50"}},
      {"TIME into eight digits", {d("Eight", "8", "", "0"), c("TIME", "", "", "EIGHT"), kLr}, {"RNF7056@2:50"}},
      {"an ISO date into six digits", {due, d("Six", "6", "", "0"), c("MOVE", "*ISO", "DUE", "SIX"), kLr},
       {"RNF7512@3:50"}},
      {"graphic into UCS-2 without a graphic CCSID",
       {d("Gr", "10", "G"), d("Uc", "10", "C"), c("MOVE", "", "GR", "UC"), kLr}, {"RNF7570@3:50"}},
      {"MOVE(P) into a date", {due, d("Text", "10"), c("MOVE(P)", "", "TEXT", "DUE"), kLr}, {"RNF7506@3:1"}},
      {"a pointer into a date", {due, d("Ptr", "", "*"), c("MOVE", "", "PTR", "DUE"), kLr}, {"RNF7515@3:50"}},
      {"character literals into a graphic field",
       {d("Gr", "10", "G"), c("MOVE", "", "X'0E414243440F'", "GR"), c("MOVEL", "", "'AB'", "GR"), kLr},
       {"RNF7527@3:36"}},
      {"the job's date in another format", {due, c("MOVE", "*MDY", "UDATE", "DUE"), c("MOVE", "*YMD", "UDATE", "DUE"), kLr},
       {"RNF5293@3:12"}},
      {"figurative constants into a date",
       {due, d("Text", "10"), c("MOVE", "", "*HIVAL", "DUE"), c("MOVE", "", "*LOVAL", "DUE"),
        c("MOVE", "", "*BLANKS", "DUE"), c("MOVE", "", "*ZEROS", "DUE"), c("MOVE(P)", "", "*LOVAL", "DUE"),
        c("MOVE", "", "*BLANKS", "TEXT", "", "", "01"), kLr},
       {"RNF7507@5:36", "RNF7507@6:36", "RNF7506@7:1", "RNF7053@8:1"}},
      {"the job's date keeps its own format without a format word",
       {due, c("MOVE", "", "UDATE", "DUE"), c("MOVE", "", "*DATE", "DUE"), kLr}, {}},
      {"character time values in the *USA0 format",
       {due, d("At", "", "T"), d("Text", "10"), c("MOVE", "*USA0", "TEXT", "AT"), c("MOVE", "*USA0", "AT", "TEXT"),
        c("MOVE", "*USA0", "TEXT", "DUE"), kLr},
       {"RNF7540@4:1", "RNF7540@5:1"}},
      {"zeros into a graphic field", {d("Gr", "10", "G"), c("MOVE", "", "*ZEROS", "GR"), c("MOVE", "", "*BLANKS", "GR"), kLr},
       {"RNF7262@2:50"}},      // A numeric result takes no separator, nor the no-separator variant;
      // a character result takes both.
      {"format words with a separator into a numeric result",
       {due, d("Num", "8", "", "0"), d("Text", "8"), c("MOVE", "*ISO0", "DUE", "NUM"), c("TEST(D)", "*ISO0", "", "NUM"),
        c("MOVE", "*ISO-", "DUE", "NUM"), c("TEST(D)", "*ISO-", "", "NUM"), c("MOVE", "*ISO0", "DUE", "TEXT"),
        c("TEST(D)", "*ISO0", "", "TEXT"), c("MOVE", "*ISO", "DUE", "NUM"), kLr},
       {"RNF7514@4:12", "RNF7514@5:12", "RNF7514@6:12", "RNF7514@7:12"}},
  };
  // Messages about anything but these ids are dropped, so a quiet case proves only that the date
  // and move checks listed above found nothing.
  run_cases(std::begin(cases), std::end(cases), {}, kDateIds);
}

}  // namespace

}  // namespace calcanalysis_test
