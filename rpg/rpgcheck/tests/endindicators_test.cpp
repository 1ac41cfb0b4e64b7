// Indicators at the end of a run, through the entry: an indicator the
// program reads and nothing sets (RNF7030 *INxx at its first use), the
// statements, files and cycle features that set indicators, and an
// indicator set and never read (the RNF7031 note).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"
#include "platform/testsupport/testsupport.h"

namespace endindicators_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// A calculation conditioned by an indicator (columns 9-11, "N05" or " 05").
std::string when(const std::string& indicator, const std::string& op, const std::string& factor2 = "",
                 const std::string& result = "", const std::string& resulting = "") {
  // Columns count from 1. The indicator takes three places: N or a blank in column 9, then the
  // indicator itself in 10-11, so a caller must write " 05" with its leading blank. Resulting
  // indicators start at 71 in pairs: "05LR" puts 05 in 71-72 and LR in 73-74.
  return cols({{6, "C"}, {9, indicator}, {26, op}, {36, factor2}, {50, result}, {71, resulting}});
}
using rpgtest::short_calc::c;
// Free-form text starts in column 8, so expected columns are counted from there: in "if *in05;"
// the name begins three characters in, at 8 + 3 = 11.
std::string free_line(const std::string& text) { return cols({{8, text}}); }
std::string field(const std::string& name, const std::string& length, const std::string& type = "",
                  const std::string& decimals = "", const std::string& keywords = "") {
  return rpgtest::standalone(name, length, type, decimals, keywords);
}
// An input record line of a program-described file and a field line.
std::string record(const std::string& file, const std::string& indicator) {
  // The record-identifying indicator starts in column 21, which is the column a message about an
  // unread one points to.
  return cols({{6, "I"}, {7, file}, {17, "NS"}, {21, indicator}});
}
// Builds a field line that must follow its record line. The positions are given as text and
// right-aligned; the level, match, relation and indicators arguments are optional and leave their
// columns blank when empty.
std::string input(const std::string& from, const std::string& to, const std::string& name,
                  const std::string& level = "", const std::string& match = "", const std::string& relation = "",
                  const std::string& indicators = "") {
  // From ends in column 41 and To in column 46: "1" lands at 42 - 1 = 41, and "80" at 47 - 2 = 45.
  // The casts keep the subtraction signed. Column 69 starts three pairs for plus, minus and zero
  // or blank, so "    20" with its four blanks puts 20 in 73-74, the zero-or-blank pair.
  return cols({{6, "I"}, {42 - static_cast<int>(from.size()), from}, {47 - static_cast<int>(to.size()), to},
               {49, name}, {63, level}, {65, match}, {67, relation}, {69, indicators}});
}
// A directive has its slash in column 7, one column before the free-form statements it encloses.
const std::string kFree = cols({{7, "/FREE"}});
const std::string kEndFree = cols({{7, "/END-FREE"}});
const std::string& kLr = rpgtest::kCalcLine;
// OFLIND names *INOF, which lets a source condition output by OF without setting it in a
// calculation.
const std::string kPrinter = rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(*INOF)");
const std::string kScreen = rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN");
// SFILE names SflRrn, so a source with this line also needs kRrn. Keywords such as INDDS are added
// by a continuation F line placed directly after it.
const std::string kDescribedScreen =
    cols({{6, "F"}, {7, "CUSTSCR"}, {17, "CF"}, {22, "E"}, {36, "WORKSTN"}, {44, "SFILE(CUSTSFL:SflRrn)"}});
const std::string kRrn = field("SflRrn", "4", "S", "0");

// Reads a display file source from the corpus directory and splits it at newlines. A last line
// without a newline is kept, and an empty text gives an empty result.
lines corpus_member(const std::string& name) {
  std::istringstream in(testsupport::readFile(std::filesystem::path(RPG_CORPUS_DIR) / "qddssrc" / name));
  lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// One row of a table: a whole source program and the messages it must give. An expected entry is
// the message identifier, then line and column, both counted from 1 within the row's source, so
// adding a line at the top of a source shifts its expected positions.
struct indicator_case {
  const char* name;
  lines source;
  briefs expected;
};

// Supplies the external description that sources with kDescribedScreen need. The map is built on
// the first call and shared afterwards, so the corpus is read when a test first asks for it, not
// at program start.
const std::map<std::string, lines>& display_members() {
  static const std::map<std::string, lines> members = {{"qddssrc/custscr.dspf", corpus_member("custscr.dspf")}};
  return members;
}

// Each row reads an indicator that its source never sets, and the expected position shows where
// the use is reported. Most rows set LR themselves so that the program can end.
TEST(IndicatorChecks, IndicatorsReadAndNeverSet) {
  const indicator_case cases[] = {
      {"an indicator conditioning a calculation", {when(" 05", "SETON", "", "", "LR")}, {"RNF7030@1:1"}},
      {"an indicator read in a free-form condition",
       {kFree, free_line("if *in05;"), free_line("*inlr = *on;"), free_line("endif;"), kEndFree},
       {"RNF7030@2:11"}},
      {"an indicator read as factor 1",
       {c("IFEQ", "*IN05", "*ON"), c("ENDIF"), kLr}, {"RNF7030@1:12"}},
      {"an indicator conditioning an output record",
       {kPrinter, c("EXCEPT"), kLr, cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {21, "N50"}, {40, "     1"}}),
        cols({{6, "O"}, {51, "5"}, {53, "'Done'"}})},
       {"RNF7030@4:22"}},
      {"a field-record-relation indicator",
       {rpgtest::program_file("TRANS", "IP", "80", "DISK"), field("Code", "2"), record("TRANS", "01"),
        input("1", "2", "Code", "", "", "05"), c("MOVE", "", "Code", "Code"), kLr},
       {"RNF7030@4:1"}},
      {"an indicator reported once, at its first use",
       {when(" 05", "SETOFF", "", "", "50"), when("N50", "SETOFF", "", "", "50"), when("N05", "SETON", "", "", "LR")},
       {"RNF7030@1:1"}},
      {"named indicators that only a device, the cycle or a file keyword sets",
       {when(" KC", "SETON", "", "", "LR"), when(" L1", "SETON", "", "", "LR"), when(" MR", "SETON", "", "", "LR"),
        when(" OA", "SETON", "", "", "LR"), when(" H1", "SETON", "", "", "LR")},
       {"RNF7030@2:1", "RNF7030@5:1", "RNF7030@4:1", "RNF7030@3:1", "RNF7030@1:1"}},
      {"a display file with PASS(*NOIND) passes no numbered indicator",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "PASS(*NOIND)"), record("SCREEN", "01"),
        input("1", "10", "Name"), when(" 03", "SETON", "", "", "LR"), when(" KC", "SETON", "", "", "LR"), c("EXCEPT"),
        c("READ", "", "SCREEN"),
        cols({{6, "O"}, {7, "SCREEN"}, {17, "E"}}), cols({{6, "O"}, {51, "5"}, {53, "'Name'"}})},
       {"RNF7030@4:1"}},
  };
  for (const indicator_case& k : cases) {
    // The rows share one assertion, so the trace is what identifies the failing row; EXPECT_EQ
    // lets the remaining rows run.
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
  // The message names the indicator as its *IN field.
  const rpgtest::run_outcome run = verify_lines({when(" 05", "SETON", "", "", "LR")});
  // This must be an ASSERT: it leaves the test when the count differs, before messages[0] is read
  // from a possibly empty list.
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].text.find("*IN05"), std::string::npos) << run.messages[0].text;
}

// Exit overlays position 3 of Inds, the place of indicator 03 in the structure. With INDDS the
// file's indicators go there, so reading *in03 as well finds nothing that sets it. The same kind
// of program without INDDS, at the end of IndicatorsSetByStatementsFilesAndTheCycle, gives no
// message.
TEST(IndicatorChecks, DescribedDisplayFileWithAnIndicatorStructure) {
  // Its indicators are in the structure: *IN03 is not the display file's.
  const lines with_structure = {
      kDescribedScreen, cols({{6, "F"}, {44, "INDDS(Inds)"}}), kRrn, cols({{6, "D"}, {7, "Inds"}, {24, "DS"}, {38, "99"}}),
      cols({{6, "D"}, {8, "Exit"}, {40, "N"}, {44, "OVERLAY(Inds:3)"}}), kFree, free_line("SflRrn = 1;"),
      free_line("write CUSTSFL;"), free_line("dow not Exit and not *in03;"), free_line("exfmt CUSTCTL;"),
      free_line("enddo;"), free_line("*inlr = *on;"), kEndFree};
  EXPECT_EQ(verify_lines(with_structure, display_members()).brief(), briefs{"RNF7030@9:29"});
}

// The structure an INDDS names holds indicators: a character literal
// assigned to it, or to a character subfield of it, holds only '0' and '1'.
TEST(IndicatorChecks, AnIndicatorStructureTakesIndicatorValues) {
  const lines source = {
      kDescribedScreen, cols({{6, "F"}, {44, "INDDS(Inds)"}}), kRrn, cols({{6, "D"}, {7, "Inds"}, {24, "DS"}, {38, "99"}}),
      cols({{6, "D"}, {8, "Flags"}, {39, "3"}, {40, "A"}, {44, "OVERLAY(Inds:3)"}}), kFree, free_line("SflRrn = 1;"),
      free_line("Flags = '010';"), free_line("Flags = 'ABC';"), free_line("Inds = 'X';"), free_line("Inds = *ALL'0';"),
      free_line("write CUSTSFL;"), free_line("exfmt CUSTCTL;"), free_line("*inlr = *on;"), kEndFree};
  // The parentheses around briefs are needed because the preprocessor would otherwise split the
  // macro's arguments at the comma inside the braces.
  EXPECT_EQ(verify_lines(source, display_members()).brief(), (briefs{"RNF7531@9:8", "RNF7531@10:8"}));
}

TEST(IndicatorChecks, IndicatorsSetByStatementsFilesAndTheCycle) {
  const std::string flags = field("Flags", "4");
  // The MOVEA rows check how far the move reaches. '0101' has four characters, so from *IN(60) it
  // sets 60 to 63 and the read of 64 is reported. Arr(3) in an array of four one-character
  // elements leaves two, setting 60 and 61 but not 62. Flags gets its length of 4 from a later
  // calculation, and again 63 is set and 64 is not.
  const indicator_case cases[] = {
      {"a resulting indicator after the use", {when(" 05", "SETOFF", "", "", "50"), c("SETON", "", "", "", "05LR")}, {}},
      {"an indicator assigned in free form, by EVAL and by MOVE",
       {kFree, free_line("*in05 = *on;"), kEndFree, c("EVAL", "", "*IN06 = *IN05"), c("MOVE", "", "*ON", "*IN07"),
        when(" 06", "SETON", "", "", "LR"), when(" 07", "SETON", "", "", "LR")},
       {}},
      {"indicators moved into *IN by MOVEA",
       {c("MOVEA", "", "'0101'", "*IN(60)"), when(" 63", "SETON", "", "", "LR"), when(" 64", "SETON", "", "", "LR")},
       {"RNF7030@3:1"}},
      {"indicators moved from an array's element on",
       {field("Arr", "1", "", "", "DIM(4)"), c("MOVEA", "", "Arr(3)", "*IN(60)"), when(" 61", "SETON", "", "", "LR"),
        when(" 62", "SETON", "", "", "LR")},
       {"RNF7030@4:1"}},
      {"a MOVEA from a field the calculations define later",
       {c("MOVEA", "", "Flags", "*IN(60)"), rpgtest::calc("MOVE", "", "'1010'", "Flags", "4"),
        when(" 63", "SETON", "", "", "LR"), when(" 64", "SETON", "", "", "LR")},
       {"RNF7030@4:1"}},
      {"the whole array set and cleared",
       {kFree, free_line("*in = *off;"), free_line("clear *in;"), kEndFree, when(" 42", "SETON", "", "", "LR")}, {}},
      {"a pointer to the indicators, given as an initial value",
       {field("IndPtr", "", "*", "", "INZ(%ADDR(*IN))"), cols({{6, "D"}, {7, "Inds"}, {24, "DS"}, {38, "99"}, {44, "BASED(IndPtr)"}}),
        cols({{6, "D"}, {8, "Exit"}, {40, "N"}, {44, "OVERLAY(Inds:3)"}}), kFree, free_line("Exit = *on;"),
        free_line("*inlr = *in03;"), kEndFree},
       {}},
      {"a pointer to the indicators, taken in the calculations",
       {field("IndPtr", "", "*"), kFree, free_line("IndPtr = %addr(*in);"), free_line("*inlr = *in03;"), kEndFree}, {}},
      {"an indicator passed to a procedure, which may set it",
       {cols({{6, "H"}, {7, "DFTACTGRP(*NO)"}}), cols({{6, "D"}, {7, "GetFlag"}, {24, "PR"}}),
        cols({{6, "D"}, {8, "Flag"}, {40, "N"}}), c("CALLP", "", "GetFlag(*IN50)"), when(" 50", "SETON", "", "", "LR")},
       {}},
      {"an indicator passed as a parameter of a program call",
       {c("CALL", "", "'CHKPGM'"), c("PARM", "", "", "*IN50"), when(" 50", "SETON", "", "", "LR")}, {}},
      {"a program-described display file passes *IN01-*IN99 and the function keys",
       {kScreen, record("SCREEN", "01"), input("1", "10", "Name"), c("EXCEPT"), c("READ", "", "SCREEN"),
        when(" 03", "SETON", "", "", "LR"), when(" KC", "SETON", "", "", "LR"),
        cols({{6, "O"}, {7, "SCREEN"}, {17, "E"}}), cols({{6, "O"}, {51, "5"}, {53, "'Name'"}})},
       {}},
      {"input records, field indicators, control levels, matching fields and the cycle",
       {rpgtest::program_file("MASTER", "IP", "40", "DISK"), rpgtest::program_file("TRANS", "IS", "40", "DISK"),
        kPrinter, record("MASTER", "01"), input("1", "6", "MKey", "L2", "M1"), input("7", "13", "MAmt", "", "", "", "    20"),
        record("TRANS", "02"), input("1", "6", "TKey", "L2", "M1"),
        when(" 01", "SETON", "", "", "90"), when(" 20", "SETON", "", "", "90"), when(" MR", "SETON", "", "", "90"),
        when(" L1", "SETON", "", "", "90"), cols({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, " 1P"}, {40, "  1"}}),
        cols({{6, "O"}, {16, "OR"}, {21, " OF"}}), cols({{6, "O"}, {51, "5"}, {53, "'Head'"}}),
        cols({{6, "O"}, {7, "QPRINT"}, {17, "T"}, {21, " LR"}, {40, "  1"}}), cols({{6, "O"}, {51, "5"}, {53, "'End'"}})},
       {}},
      {"an external indicator is the caller's", {when(" U1", "SETON", "", "", "LR")}, {}},
      {"an indicator a subprocedure reads",
       {cols({{6, "H"}, {7, "DFTACTGRP(*NO)"}}), cols({{6, "D"}, {7, "Check"}, {24, "PR"}}), c("SETON", "", "", "", "40"),
        c("CALLP", "", "Check"), kLr, cols({{6, "P"}, {7, "Check"}, {24, "B"}}), c("IF", "", "*IN40"), c("ENDIF"),
        cols({{6, "P"}, {7, "Check"}, {24, "E"}})},
       {}},
  };
  for (const indicator_case& k : cases) {
    SCOPED_TRACE(k.name);
    // brief() leaves out notes: the first row sets 50 and never reads it, yet expects an empty
    // list. Unread indicators are tested in IndicatorsSetAndNeverRead.
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
  // A described display file read without an indicator structure returns
  // its response and field indicators in *IN.
  const lines described = {kDescribedScreen, kRrn, kFree, free_line("SflRrn = 1;"), free_line("write CUSTSFL;"),
                           free_line("*in31 = *on;"), free_line("dow not *in03;"), free_line("exfmt CUSTCTL;"),
                           free_line("enddo;"), free_line("*inlr = *on;"), kEndFree};
  // The source assigns *in31 but not *in03, so the empty result depends on EXFMT counting as a
  // setter of *IN03.
  EXPECT_EQ(verify_lines(described, display_members()).brief(), briefs{});
}

// Covers the note for an indicator that is set in columns and never read, and the uses that count
// as a read. An element of *IN, the whole array, a variable index and a level in columns 7-8 of a
// calculation all prevent the note.
TEST(IndicatorChecks, IndicatorsSetAndNeverRead) {
  // In "05LR" the note points to 05 in column 71, and LR gets none. A variable index such as
  // *in(I) could reach any indicator, so 51 counts as read. The MOVEA from *IN(41) fills the two
  // characters of Flags and so reads both 41 and 42. An assignment by name, *in05 = *on, gives no
  // note although nothing reads it.
  const indicator_case cases[] = {
      {"an indicator a column sets and nothing reads", {c("SETON", "", "", "", "05LR")}, {"RNF7031@1:71"}},
      {"a record-identifying indicator nothing reads",
       {rpgtest::program_file("TRANS", "IP", "80", "DISK", "BLOCK(*NO)"), field("Text", "80"), record("TRANS", "01"),
        input("1", "80", "Text"), c("MOVE", "", "Text", "Text")},
       {"RNF7031@3:21"}},
      {"indicators read as elements of *IN",
       {c("SETON", "", "", "", "5051"), c("IFEQ", "*IN(50)", "*ON"), c("ENDIF"), kFree, free_line("*inlr = *in(51);"),
        kEndFree},
       {}},
      {"indicators read with the whole array",
       {field("Save", "1", "", "", "DIM(99)"), c("SETON", "", "", "", "50LR"), kFree, free_line("Save = *in;"), kEndFree},
       {}},
      {"indicators read by a variable index",
       {field("I", "5", "", "0"), c("SETON", "", "", "", "51"), kFree, free_line("I = 51;"), free_line("*inlr = *in(I);"),
        kEndFree},
       {}},
      {"indicators read by a MOVEA out of *IN",
       {field("Flags", "2"), c("SETON", "", "", "", "4142"), c("MOVEA", "", "*IN(41)", "Flags"), c("MOVE", "", "Flags", "Flags"), kLr},
       {}},
      {"the ending indicators and an overflow indicator a file keyword names",
       {kPrinter, c("SETON", "", "", "", "H1RTLR"), c("EXCEPT"), cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {40, "  1"}}),
        cols({{6, "O"}, {51, "5"}, {53, "'End'"}})},
       {}},
      {"an indicator assigned by name", {kFree, free_line("*in05 = *on;"), free_line("*inlr = *on;"), kEndFree}, {}},
      {"a control level read only by the level columns",
       {rpgtest::program_file("TRANS", "IP", "80", "DISK", "BLOCK(*NO)"), field("Text", "80"), record("TRANS", "01"),
        input("1", "80", "Text", "L1"), when(" 01", "MOVE", "Text", "Text"), cols({{6, "C"}, {7, "L1"}, {26, "MOVE"}, {36, "Text"}, {50, "Text"}})},
       {}},
  };
  for (const indicator_case& k : cases) {
    SCOPED_TRACE(k.name);
    // The outcome is kept in a variable so that a failing comparison can also print its events.
    const rpgtest::run_outcome run = verify_lines(k.source);
    // brief_with_notes() is required here, because RNF7031 is a note and brief() would hide it.
    EXPECT_EQ(run.brief_with_notes(), k.expected) << run.events;
  }
}

}  // namespace

}  // namespace endindicators_test
