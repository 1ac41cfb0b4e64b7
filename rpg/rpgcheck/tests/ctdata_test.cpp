// The sections after the last statement, run through the verifier's entry:
// compile-time data of arrays and tables (layout, entry checks, sequences),
// the alternate collating sequence and file translation sections, the order
// of unnamed sections, and the storage images of structures that hold
// compile-time arrays.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace ctdata_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// A stand-alone definition: name, length (right-aligned to column 39), data
// type, decimals (to column 42) and keywords.
std::string s(const std::string& name, const std::string& length, const std::string& type, const std::string& keywords,
              const std::string& decimals = "") {
  // Columns are counted from 1 here. A length is placed by its last digit: "5" goes to column 39,
  // "20" to columns 38 and 39. The data type then follows in column 40.
  std::string line = cols(
      {{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(length.size()), length}, {40, type}, {44, keywords}});
  // replace counts from 0, so a one-digit "2" lands at index 41, which is column 42. The line must
  // already reach that far; the keywords from column 44 on see to it, so decimals need a
  // definition that has keywords.
  if (!decimals.empty()) line.replace(42 - decimals.size(), decimals.size(), decimals);
  return line;
}

std::string h(const std::string& keywords) { return cols({{6, "H"}, {7, keywords}}); }

const std::string kEnd = rpgtest::kCalcLine;

// One program and the messages it has to give, written "ID@line:column". The list is compared in
// order, so messages out of their expected sequence fail as well.
struct section_case {
  const char* name;
  lines source;
  briefs expected;
};

// Takes a half-open range of pointers, so tables of different sizes can share it. A failing row is
// named in the trace and the rows after it still run.
void run_cases(const section_case* first, const section_case* last) {
  for (const section_case* c = first; c != last; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(verify_lines(c->source).brief(), c->expected);
  }
}

// Elements a section leaves without an entry take their default value: a
// note, and the run ends as one with warnings only.
TEST(CompileTimeData, TooFewEntriesAreANote) {
  const rpgtest::run_outcome run =
      verify_lines({s("Codes", "3", "A", "DIM(4) PERRCD(2) CTDATA"), kEnd, "**CTDATA Codes", "AAABBB"});
  // ASSERT, because the next line reads messages[0], which exists only if the list is as expected.
  ASSERT_EQ(run.brief(), (std::vector<std::string>{"RNF8042@4:1"}));
  // Severity 0 and a warnings result are checked together: even a note of the lowest severity
  // keeps the run from ending as a clean one.
  EXPECT_EQ(run.messages[0].severity, 0);
  EXPECT_EQ(run.result, rpgcheck::kRunWarnings);
}

TEST(CompileTimeData, SectionsFindTheirArraysAndCountTheirRecords) {
  const std::string codes = s("Codes", "3", "A", "DIM(4) PERRCD(2) CTDATA");
  // Three entries of five digits fill one record of 15 columns; the two decimals take no column
  // for a point, so "00100" stands for 1.00.
  const std::string rates = s("Rates", "5", "P", "DIM(3) PERRCD(3) CTDATA", "2");
  // Unused places count only in the record that completes the array. With three elements at two a
  // record, "CCCX" fills one place and leaves columns 4 to 6 unused, so the X is reported at
  // column 4; after "CCCDDD" no place is left and the text behind it is ignored. With the
  // alternating array a pair takes 3 + 5 = 8 columns, so a record covers 16: the x in column 16
  // still counts and is reported at column 9, where the unused pair begins.
  const section_case cases[] = {
      {"two full records", {codes, kEnd, "**CTDATA Codes", "AAABBB", "CCCDDD"}, {}},
      {"the name is compared in upper case", {codes, kEnd, "**ctdata codes", "AAABBB", "CCCDDD"}, {}},
      {"too few entries: at the last record read", {codes, kEnd, "**CTDATA Codes", "AAABBB"}, {"RNF8042@4:1"}},
      {"an empty section: at the array's definition",
       {codes, rates, kEnd, "**CTDATA Codes", "**CTDATA Rates", "001000020000300"},
       {"RNF8042@1:1"}},
      {"data in the unused entries of the completing record",
       {s("Three", "3", "A", "DIM(3) PERRCD(2) CTDATA"), kEnd, "**CTDATA Three", "AAABBB", "CCCX"},
       {"RNF8039@5:4"}},
      {"what follows the entries of a record is not data",
       {codes, kEnd, "**CTDATA Codes", "AAABBB", "CCCDDD  note"},
       {}},
      {"a record after the array was full: once, and its data is too much",
       {codes, kEnd, "**CTDATA Codes", "AAABBB", "CCCDDD", "EEEFFF", "GGGHHH"},
       {"RNF8041@6:1", "RNF8039@6:1", "RNF8039@7:1"}},
      {"10 elements, 3 a record, 4 records",
       {s("T", "1", "A", "DIM(10) PERRCD(3) CTDATA"), kEnd, "**CTDATA T", "ABC", "DEF", "GHI", "J"},
       {}},
      {"no such array", {codes, kEnd, "**CTDATA Other", "AAA", "**CTDATA Codes", "AAABBB", "CCCDDD"}, {"RNF8265@3:10"}},
      {"not a valid name",
       {codes, kEnd, "**CTDATA 1Codes", "AAA", "**CTDATA Codes", "AAABBB", "CCCDDD"},
       {"RNF8264@3:10"}},
      {"a second section for the same array",
       {codes, kEnd, "**CTDATA Codes", "AAABBB", "CCCDDD", "**CTDATA Codes", "XXXYYY"},
       {"RNF8263@6:1"}},
      {"an array without its section", {codes, kEnd}, {"RNF8043@1:1"}},
      {"a named header for data nobody asked for", {kEnd, "**CTDATA Codes", "AAA"}, {"RNF8257@2:1"}},
      {"an alternating array pairs with the array",
       {codes, s("Names", "5", "A", "DIM(4) ALT(Codes)"), kEnd, "**CTDATA Codes", "AAAaaaaaBBBbbbbb",
        "CCCcccccDDDddddd"},
       {}},
      {"both widths count in the trailing test",
       {s("Three", "3", "A", "DIM(3) PERRCD(2) CTDATA"), s("Names", "5", "A", "DIM(3) ALT(Three)"), kEnd,
        "**CTDATA Three", "AAAaaaaaBBBbbbbb", "CCCccccc       x"},
       {"RNF8039@6:9"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Sections headed by "** " alone carry no name, so their position decides what they belong to.
// These cases fix that order and what happens when the two kinds of header are mixed.
TEST(CompileTimeData, UnnamedSectionsComeInTheirFixedOrder) {
  // Two one-character entries fill one record, so each section here needs a single line of data.
  const std::string a = s("A", "1", "A", "DIM(2) PERRCD(2) CTDATA");
  const std::string b = s("B", "1", "A", "DIM(2) PERRCD(2) CTDATA");
  const section_case cases[] = {
      {"one section an array, in definition order", {a, b, kEnd, "** ", "XY", "** ", "ZW"}, {}},
      {"a third section and every further one has no array",
       {a, b, kEnd, "** ", "XY", "** ", "ZW", "** ", "QQ", "** ", "RR"},
       {"RNF8044@9:1", "RNF8044@11:1"}},
      {"named after unnamed", {a, b, kEnd, "** ", "XY", "**CTDATA B", "ZW"}, {"RNF8258@6:1", "RNF8043@2:1"}},
      {"unnamed after named", {a, b, kEnd, "**CTDATA A", "XY", "** ", "ZW"}, {"RNF8258@6:1", "RNF8043@2:1"}},
      {"file translation, then the alternate sequence, then data",
       {h("FTRANS(*SRC) ALTSEQ(*SRC)"), a, kEnd, "** ", "*FILES    C1D1", "** ", "ALTSEQ    C1C2", "** ", "XY"},
       {}},
      {"the sections asked for are missing", {h("FTRANS(*SRC) ALTSEQ(*SRC)"), kEnd}, {"RNF8052@2:1", "RNF8047@2:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Records of both sections have a name or keyword at the start and hexadecimal pairs from column
// 11 on, four digits a pair. Faults of a pair are therefore expected at column 11, those of the
// name at column 1.
TEST(CompileTimeData, AlternateSequenceAndTranslationRecords) {
  const std::string alt = h("ALTSEQ(*SRC)");
  // The two entries stand next to each other in one record, so a fault of their order is reported
  // at column 2, the second entry.
  const std::string ascending = s("Grades", "1", "A", "DIM(2) PERRCD(2) CTDATA ASCEND");
  // In the row with X'C1' moved to X'F9', A sorts behind B, whose code is X'C2', so "AB" is no
  // longer ascending. Without the section "A1" is ascending, because in EBCDIC digits follow
  // letters. In the equate list ABC takes columns 11 to 13, the empty name between the commas is
  // reported at column 15 and the name of eleven characters at column 16.
  const section_case cases[] = {
      {"a valid section", {alt, kEnd, "**ALTSEQ", "ALTSEQ    C1C2D1D2", "altseq    f0f9"}, {}},
      {"a blank first pair", {alt, kEnd, "**ALTSEQ", "ALTSEQ"}, {"RNF8051@4:11"}},
      {"a pair that is not hexadecimal ends its record",
       {alt, kEnd, "**ALTSEQ", "ALTSEQ    C1G1C2C3"},
       {"RNF8050@4:11"}},
      {"a record that is not an ALTSEQ record",
       {alt, kEnd, "**ALTSEQ", "XLTSEQ    C1C2"},
       {"RNF8048@4:1", "RNF8047@4:1"}},
      {"something in columns 7-10", {alt, kEnd, "**ALTSEQ", "ALTSEQ  x C1C2"}, {"RNF8049@4:7"}},
      {"a second ALTSEQ section",
       {alt, kEnd, "**ALTSEQ", "ALTSEQ    C1C2", "**ALTSEQ", "ALTSEQ    C1C3"},
       {"RNF8259@5:1"}},
      {"FTRANS that was not asked for", {kEnd, "**FTRANS", "*FILES    C1C2"}, {"RNF8257@2:1"}},
      {"the alternate sequence decides the order of character entries",
       {alt, ascending, kEnd, "**ALTSEQ", "ALTSEQ    C1F9", "**CTDATA Grades", "AB"},
       {"RNF8073@7:2"}},
      {"without one the host's order does", {ascending, kEnd, "**CTDATA Grades", "A1"}, {}},
      {"the sequence known only at run time",
       {h("ALTSEQ(*EXT) SRTSEQ(*JOBRUN)"), ascending, kEnd, "**CTDATA Grades", "BA"},
       {"RNF8071@4:1", "RNF8072@5:1"}},
      {"the file translation section names no such file",
       {h("FTRANS(*SRC)"), kEnd, "**FTRANS", "NOFILE    C1C2"},
       {"RNF8059@4:1"}},
      {"an equate list of no known files",
       {h("FTRANS(*SRC)"), kEnd, "**FTRANS", "*EQUATE   ABC,,ABCDEFGHIJK", "*EQUATE   C1C2"},
       {"RNF8059@4:11", "RNF8063@4:15", "RNF8066@4:16", "RNF8064@4:11", "RNF8058@5:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(CompileTimeData, FileTranslationGroupsNameTheProgramsFiles) {
  const lines files = {
      h("FTRANS(*SRC)"), cols({{6, "F"}, {7, "CUSTIN"}, {17, "I"}, {18, "F"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOF)"}}), kEnd, "**FTRANS"};
  // Appends the records to a copy, so the shared beginning is the same in each row.
  const auto with = [&files](std::initializer_list<std::string> records) {
    lines out = files;
    out.insert(out.end(), records);
    return out;
  };
  const section_case cases[] = {
      {"a group for each file", with({"CUSTIN    C1D1", "REPORT    C1D1C2D2"}), {}},
      {"all files at once", with({"*FILES    C1D1", "*FILES    C2D2"}), {}},
      {"files named in an equate list", with({"*EQUATE   CUSTIN,REPORT", "*EQUATE   C1D1"}), {}},
      {"a file in a second group", with({"CUSTIN    C1D1", "REPORT    C1D1", "CUSTIN    C1D1"}), {"RNF8053@8:1"}},
      {"*FILES after a file group", with({"CUSTIN    C1D1", "*FILES    C1D1"}), {"RNF8054@7:1"}},
      {"a file after *FILES", with({"*FILES    C1D1", "CUSTIN    C1D1"}), {"RNF8061@7:1", "RNF8053@7:1"}},
      {"a file group without pairs", with({"CUSTIN"}), {"RNF8060@6:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// One row or more for each data type, with values on both sides of a limit where there is one.
// These arrays have no sequence keyword, so a message can come only from the entry itself.
TEST(CompileTimeData, EntriesAreCheckedByTheirArraysType) {
  // The last character of a signed entry may carry the sign: L is a negative 3, Q a negative 8, R
  // a negative 9. So "12R12Q" is -129 and -128, of which one byte holds only the second; in
  // "256255" likewise only 255 fits. EXTFMT gives the sign a column of its own, making an entry of
  // three digits four columns wide. The shift-out is joined to "abc " as a separate string because
  // \x takes all hexadecimal digits that follow, here a, b and c.
  const section_case cases[] = {
      {"leading blanks of a numeric entry", {s("N", "4", "S", "DIM(1) CTDATA", "0"), kEnd, "**CTDATA N", "  12"}, {}},
      {"a blank between digits", {s("N", "4", "S", "DIM(1) CTDATA", "0"), kEnd, "**CTDATA N", "1 12"}, {"RNF8045@4:1"}},
      {"a negative letter in an unsigned array",
       {s("N", "3", "U", "DIM(1) CTDATA", "0"), kEnd, "**CTDATA N", "12L"},
       {"RNF8275@4:1"}},
      {"sign first with EXTFMT(L)",
       {s("N", "3", "S", "DIM(2) PERRCD(2) CTDATA EXTFMT(L)", "0"), kEnd, "**CTDATA N", "-123+045"},
       {}},
      {"sign last with EXTFMT(L)",
       {s("N", "3", "S", "DIM(1) CTDATA EXTFMT(L)", "0"), kEnd, "**CTDATA N", "123-"},
       {"RNF8045@4:1"}},
      {"sign last with EXTFMT(R)", {s("N", "2", "S", "DIM(1) CTDATA EXTFMT(R)", "0"), kEnd, "**CTDATA N", "12-"}, {}},
      {"integer limits of 3 digits",
       {s("U", "3", "U", "DIM(2) PERRCD(2) CTDATA", "0"), s("I", "3", "I", "DIM(2) PERRCD(2) CTDATA", "0"), kEnd,
        "**CTDATA U", "256255", "**CTDATA I", "12R12Q"},
       {"RNF8276@5:1", "RNF8276@7:1"}},
      {"a 20-digit integer",
       {s("I", "20", "I", "DIM(1) CTDATA", "0"), kEnd, "**CTDATA I", "10000000000000000000"},
       {"RNF8276@4:1"}},
      {"float entries",
       {s("F", "8", "F", "DIM(3) PERRCD(1) CTDATA"), kEnd, "**CTDATA F", "1.5E+400", "1.5", "1.5X"},
       {"RNF8277@4:1", "RNF8277@6:4"}},
      {"an indicator entry",
       {s("Ind", "", "N", "DIM(2) PERRCD(2) CTDATA"), kEnd, "**CTDATA Ind", "12"},
       {"RNF8278@4:2"}},
      {"a date entry",
       {s("Due", "", "D", "DIM(1) CTDATA DATFMT(*ISO)"), kEnd, "**CTDATA Due", "2024-02-30"},
       {"RNF8271@4:1"}},
      {"a timestamp entry",
       {s("Ts", "", "Z", "DIM(1) CTDATA"), kEnd, "**CTDATA Ts", "2024-13-01-00.00.00.000000"},
       {"RNF8273@4:1"}},
      {"double-byte text without its shift-in",
       {s("C", "5", "A", "DIM(1) CTDATA"), kEnd, "**CTDATA C", std::string("\x0e") + "abc "},
       {"RNF8267@4:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The entries are valid by themselves in nearly all rows; what is tested is the comparison with
// the entry before, by value for numbers, dates and floats and in the host's order for text.
TEST(CompileTimeData, SequencesCompareWithTheLastAcceptedEntry) {
  // In "3X2" the X is no number and is skipped, so 2 is compared with 3 and reported too. In "5J3"
  // the J is -1, and the 3 after it breaks the descending order. The floats 1.5E+02 and 2.0E+01
  // are 150 and 20, which descend by value although their texts ascend. The shift characters of
  // the graphic rows are separate literals, since \x0e would otherwise take the following A as a
  // further digit.
  const section_case cases[] = {
      {"N (-5) then P (-7)",
       {s("N", "1", "S", "DIM(2) PERRCD(2) CTDATA ASCEND", "0"), kEnd, "**CTDATA N", "NP"},
       {"RNF8040@4:2"}},
      {"P then N", {s("N", "1", "S", "DIM(2) PERRCD(2) CTDATA ASCEND", "0"), kEnd, "**CTDATA N", "PN"}, {}},
      {"5 then J (-1)",
       {s("N", "1", "S", "DIM(2) PERRCD(2) CTDATA ASCEND", "0"), kEnd, "**CTDATA N", "5J"},
       {"RNF8040@4:2"}},
      {"descending mirrors it",
       {s("N", "1", "S", "DIM(3) PERRCD(3) CTDATA DESCEND", "0"), kEnd, "**CTDATA N", "5J3"},
       {"RNF8040@4:3"}},
      {"a rejected entry is passed over",
       {s("N", "1", "S", "DIM(3) PERRCD(3) CTDATA ASCEND", "0"), kEnd, "**CTDATA N", "3X2"},
       {"RNF8045@4:2", "RNF8040@4:3"}},
      {"character entries in the host's order: digits after letters",
       {s("C", "2", "A", "DIM(3) PERRCD(3) CTDATA ASCEND"), kEnd, "**CTDATA C", "AAZZ10"},
       {}},
      {"character entries out of order",
       {s("C", "2", "A", "DIM(2) PERRCD(2) CTDATA ASCEND"), kEnd, "**CTDATA C", "10AA"},
       {"RNF8040@4:3"}},
      {"graphic entries in the host's order too: a digit byte after a letter byte",
       {s("G", "1", "G", "DIM(2) PERRCD(2) CTDATA ASCEND"), kEnd, "**CTDATA G", "\x0e" "AAA1" "\x0f"},
       {}},
      {"graphic entries out of the host's order",
       {s("G", "1", "G", "DIM(2) PERRCD(2) CTDATA ASCEND"), kEnd, "**CTDATA G", "\x0e" "A1AA" "\x0f"},
       {"RNF8040@4:3"}},
      {"dates",
       {s("D", "", "D", "DIM(2) PERRCD(2) CTDATA ASCEND"), kEnd, "**CTDATA D", "2024-05-012024-04-30"},
       {"RNF8040@4:11"}},
      {"floats by value",
       {s("F", "8", "F", "DIM(2) PERRCD(1) CTDATA DESCEND"), kEnd, "**CTDATA F", "1.5E+02", "2.0E+01"},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The storage image of a structure that holds a compile-time array: its
// subfields' initial values in their storage forms.
TEST(CompileTimeData, StructureImagesHoldTheInitialValues) {
  // Filled by the observer while the run is on and read after it, keyed by the structure's name in
  // upper case.
  std::map<std::string, std::vector<unsigned char>> images;
  // The observer stays set beyond the run and holds a reference to the local map. It has to be
  // removed before the map goes out of scope, or a later run would write through a dangling
  // reference.
  rpgcheck::set_ds_image_observer([&images](rpgcheck::dict_entry* ds, const std::vector<unsigned char>& image) {
    // The name is taken by pointer and length, so it needs no terminating zero.
    images[std::string(ds->name, ds->namelen)] = image;
  });
  const auto sub = [](const std::string& name, const std::string& from, const std::string& to, const std::string& type,
                      const std::string& decimals, const std::string& keywords) {
    // Both positions are right-aligned, from to column 32 and to to column 39. "7" and "11" thus
    // go to columns 32 and 38.
    std::string line = cols({{6, "D"},
                             {9, name},
                             {33 - static_cast<int>(from.size()), from},
                             {40 - static_cast<int>(to.size()), to},
                             {40, type},
                             {44, keywords}});
    // Pack and Flag have no keywords, so their lines may end before the decimals' place. Without
    // the padding, replace could be given a position behind the end, which throws.
    if (line.size() < 42) line.resize(42, ' ');
    if (!decimals.empty()) line.replace(42 - decimals.size(), decimals.size(), decimals);
    return line;
  };
  // The subfields lie one after the other without gaps over 62 bytes. Their positions count from
  // 1, the image's indexes from 0: Neg at 7 to 11 is read from index 6. Moving a subfield means
  // changing the indexes below.
  const lines source = {
      cols({{6, "D"}, {7, "Table"}, {24, "DS"}, {44, "INZ"}}),
      sub("Codes", "1", "6", "A", "", "DIM(2) CTDATA PERRCD(2)"),
      sub("Neg", "7", "11", "S", "2", "INZ(-12)"),
      sub("Neg3", "12", "16", "S", "2", "INZ(-12.3)"),
      sub("Cut", "17", "21", "S", "2", "INZ(1.2)"),
      sub("Pack", "22", "24", "P", "0", ""),
      sub("Text", "25", "29", "A", "", "INZ('AB')"),
      sub("Rep", "30", "34", "A", "", "INZ(*ALL'AB')"),
      sub("Vary", "35", "40", "A", "", "VARYING INZ('AB')"),
      sub("Uni", "41", "44", "C", "", "INZ(U'0041')"),
      sub("Small", "45", "45", "I", "0", "INZ(*ALL'9')"),
      sub("Wide", "46", "53", "U", "0", "INZ(*ALL'9')"),
      sub("Long", "54", "61", "I", "0", "INZ(*ALL'9')"),
      sub("Flag", "62", "62", "N", "", ""),
      kEnd,
      "**CTDATA Codes",
      "ABCDEF",
  };
  const auto outcome = verify_lines(source);
  // Done before the first assertion, because a failing ASSERT returns at once and would leave the
  // observer set.
  rpgcheck::set_ds_image_observer(nullptr);
  EXPECT_EQ(outcome.brief(), briefs{});
  // operator[] on the map would add an empty image for a missing name, so the presence is tested
  // first.
  ASSERT_EQ(images.count("TABLE"), 1u);
  const std::vector<unsigned char>& image = images["TABLE"];
  // Guards the fixed indexes that follow; a shorter image would be read out of bounds.
  ASSERT_EQ(image.size(), 62u);
  const std::string text(image.begin(), image.end());
  EXPECT_EQ(text.substr(0, 6), "      ");  // the array's data is not copied
  // -12 with two decimals is 1200, in five digits 01200. The sign is joined to the last digit, and
  // a negative 0 is written as }.
  EXPECT_EQ(text.substr(6, 5), "0120}");
  // -12.3 is brought to two decimals first, giving 01230, and then signed in the same way.
  EXPECT_EQ(text.substr(11, 5), "0123}");
  // 1.2 becomes 00120; a positive value keeps its last digit as it is.
  EXPECT_EQ(text.substr(16, 5), "00120");
  EXPECT_EQ(image[21], 0x00);
  EXPECT_EQ(image[22], 0x00);
  // Packed zero in three bytes: five zero digits, then the sign C in the last half byte. Pack has
  // no INZ of its own, so this is the default for its type.
  EXPECT_EQ(image[23], 0x0C);
  EXPECT_EQ(text.substr(24, 5), "AB   ");
  // The pattern AB is repeated and cut at the field's five characters.
  EXPECT_EQ(text.substr(29, 5), "ABABA");
  // A varying field starts with its current length in two bytes, low byte first, so 2 is stored as
  // 2, 0. The characters follow from index 36; subfield positions 35 to 40 leave room for four of
  // them.
  EXPECT_EQ(image[34], 2);
  EXPECT_EQ(image[35], 0);
  EXPECT_EQ(text.substr(36, 2), "AB");
  // One UCS-2 character, then the UCS-2 blank.
  EXPECT_EQ(std::vector<unsigned char>(image.begin() + 40, image.begin() + 44),
            (std::vector<unsigned char>{0x00, 0x41, 0x00, 0x20}));
  // *ALL digits fill an integer up to what its size holds: 99 in one byte
  // (999 would pass 127), 19 nines in an 8-byte unsigned, 18 in an
  // 8-byte integer (19 would pass its largest value).
  const auto value = [&image](std::size_t at, std::size_t size) {
    unsigned long long v = 0;
    // Puts the bytes together with the lowest one first, whatever the byte order of the machine
    // the test runs on.
    for (std::size_t b = 0; b < size; ++b) v |= static_cast<unsigned long long>(image[at + b]) << (8 * b);
    return v;
  };
  EXPECT_EQ(value(44, 1), 99u);
  EXPECT_EQ(value(45, 8), 9999999999999999999ull);
  EXPECT_EQ(value(53, 8), 999999999999999999ull);
  EXPECT_EQ(text[61], '0');  // an indicator starts off, outside an indicator structure too
}

// A subfield over an array is an array whose elements lie in the overlaid
// array's elements: its initial value goes into each of them, at the
// overlaid array's element steps.
TEST(CompileTimeData, StructureImagesPutAnArrayOverAnArrayIntoEachElement) {
  std::map<std::string, std::vector<unsigned char>> images;
  rpgcheck::set_ds_image_observer([&images](rpgcheck::dict_entry* ds, const std::vector<unsigned char>& image) {
    images[std::string(ds->name, ds->namelen)] = image;
  });
  // Arr has no positions, so it follows Codes: three elements of four bytes from byte 7 to byte
  // 18. Mark has no DIM, and gets its three elements from being laid over Arr.
  const lines source = {
      cols({{6, "D"}, {7, "Table"}, {24, "DS"}}),
      cols({{6, "D"}, {9, "Codes"}, {32, "1"}, {39, "6"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(2)"}}),
      cols({{6, "D"}, {9, "Arr"}, {39, "4"}, {40, "A"}, {44, "DIM(3) INZ('AB')"}}),
      cols({{6, "D"}, {9, "Mark"}, {39, "1"}, {40, "A"}, {44, "OVERLAY(Arr:3) INZ('Z')"}}),
      kEnd,
      "**CTDATA Codes",
      "ABCDEF",
  };
  const auto outcome = verify_lines(source);
  rpgcheck::set_ds_image_observer(nullptr);
  EXPECT_EQ(outcome.brief(), briefs{"RNF7226@1:7"});  // the two initial values share storage
  ASSERT_EQ(images.count("TABLE"), 1u);
  const std::vector<unsigned char>& image = images["TABLE"];
  // 6 bytes of Codes and 3 * 4 of Arr. Mark adds nothing, as it lies within Arr.
  ASSERT_EQ(image.size(), 18u);
  // Each element of Arr is first "AB" with two blanks; Mark then puts its Z on the third
  // character, at indexes 8, 12 and 16 of the image. Storing Z once would change the first element
  // only.
  EXPECT_EQ(std::string(image.begin() + 6, image.end()), "ABZ ABZ ABZ ");
}

// Date, time and timestamp literals are written in the compilation's default
// formats; the image holds the value in the subfield's own format. A value
// of the run (*SYS) is not stored: the subfield takes its default value. A
// literal that is no value is reported and the image holds the lowest one.
TEST(CompileTimeData, StructureImagesHoldDatesInTheSubfieldsFormat) {
  // Describes one subfield behind the compile-time array, the settings its format depends on, and
  // the text its storage has to hold.
  struct image_case {
    const char* name;
    std::string control;  // an H line, or empty
    const char* structure_keywords;
    const char* type;
    // The subfield's length in characters, which has to suit the format: 10 for *USA and *ISO
    // dates, 6 for *JUL, 26 for a timestamp.
    int length;
    std::string keywords;
    std::string expected;
    // Stands last and has a default, so rows that expect no message leave it out.
    briefs messages = {};
  };
  const image_case cases[] = {
      {"an *ISO literal into a *USA date", "", "", "D", 10, "DATFMT(*USA) INZ(D'2024-05-31')", "05/31/2024"},
      {"a literal of the *EUR default into an *ISO date", "DATFMT(*EUR)", "", "D", 10,
       "DATFMT(*ISO) INZ(D'31.05.2024')", "2024-05-31"},
      {"a date of the default format keeps the text", "DATFMT(*EUR)", "", "D", 10, "INZ(D'31.05.2024')",
       "31.05.2024"},
      {"a Julian date counts the days of a leap year", "", "", "D", 6, "DATFMT(*JUL) INZ(D'2024-03-01')", "24/061"},
      {"a *USA time takes the hour of a 12-hour clock", "", "", "T", 8, "TIMFMT(*USA) INZ(T'13.45.00')",
       "01:45 PM"},
      {"a literal of the *HMS default into an *ISO time", "TIMFMT(*HMS:)", "", "T", 8,
       "TIMFMT(*ISO) INZ(T'07:05:09')", "07.05.09"},
      {"a timestamp", "", "", "Z", 26, "INZ(Z'2024-05-31-13.45.00.000001')", "2024-05-31-13.45.00.000001"},
      {"*SYS: the default value", "", "", "D", 10, "INZ(*SYS)", "0001-01-01"},
      {"*SYS under the structure's INZ, in the subfield's format", "", "INZ", "D", 10, "DATFMT(*EUR) INZ(*SYS)",
       "01.01.0001"},
      {"a date that is none: the lowest date", "", "", "D", 10, "DATFMT(*USA) INZ(D'2001-02-31')", "01/01/0001",
       {"RNF0305@3:61"}},
      {"a time that is none: midnight on a 12-hour clock", "", "", "T", 8, "TIMFMT(*USA) INZ(T'24.00.01')",
       "12:00 AM", {"RNF0306@3:61"}},
      {"a *USA time of the *USA default keeps its text", "TIMFMT(*USA)", "", "T", 8, "INZ(T'01:45 PM')",
       "01:45 PM"},
  };
  for (const image_case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new map for each row, so an image left from the row before cannot stand in for a missing
    // one. The observer is set again because it has to refer to this map.
    std::map<std::string, std::vector<unsigned char>> images;
    rpgcheck::set_ds_image_observer([&images](rpgcheck::dict_entry* ds, const std::vector<unsigned char>& image) {
      images[std::string(ds->name, ds->namelen)] = image;
    });
    // The subfield starts at byte 7, so its last byte is 6 plus its length: 16 for a date of 10
    // characters.
    const std::string to = std::to_string(6 + k.length);
    lines source;
    // No line is added for an empty control, since a blank one would move the definitions down and
    // with them the lines of the expected messages.
    if (!k.control.empty()) source.push_back(cols({{6, "H"}, {7, k.control}}));
    source.insert(source.end(),
                  {cols({{6, "D"}, {7, "Table"}, {24, "DS"}, {44, k.structure_keywords}}),
                   cols({{6, "D"}, {9, "Codes"}, {32, "1"}, {39, "6"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(2)"}}),
                   cols({{6, "D"}, {9, "When"}, {32, "7"}, {40 - static_cast<int>(to.size()), to}, {40, k.type},
                         {44, k.keywords}}),
                   kEnd, "**CTDATA Codes", "ABCDEF"});
    const auto outcome = verify_lines(source);
    rpgcheck::set_ds_image_observer(nullptr);
    // Compared for valid rows too, where the list is empty. A reported literal does not stop the
    // run from building the image, so the checks below hold for those rows as well.
    EXPECT_EQ(outcome.brief(), k.messages);
    ASSERT_EQ(images.count("TABLE"), 1u);
    const std::vector<unsigned char>& image = images["TABLE"];
    // The first 6 bytes belong to Codes and the subfield runs to the end, so this compares its
    // whole content and also its length.
    EXPECT_EQ(std::string(image.begin() + 6, image.end()), k.expected);
  }
}

// Pointer subfields initialised with an address: the byte offset of the
// addressed element and the reference of the addressed item, 4 bytes each in
// the workstation's order; *NULL stores nothing.
TEST(CompileTimeData, StructureImagesHoldAddresses) {
  std::map<std::string, std::vector<unsigned char>> images;
  rpgcheck::set_ds_image_observer([&images](rpgcheck::dict_entry* ds, const std::vector<unsigned char>& image) {
    images[std::string(ds->name, ds->namelen)] = image;
  });
  // Builds a pointer subfield. The data type is the * in column 40, and the positions are
  // right-aligned as for other subfields.
  const auto sub = [](const std::string& name, int from, int to, const std::string& keywords) {
    const std::string f = std::to_string(from), t = std::to_string(to);
    return cols({{6, "D"}, {9, name}, {33 - static_cast<int>(f.size()), f}, {40 - static_cast<int>(t.size()), t},
                 {40, "*"}, {44, keywords}});
  };
  // Pointers take 16 bytes and start on a 16-byte boundary, so the first one lies at byte 17 and
  // bytes 7 to 16 stay unused. The five pointers then end at byte 96. Third is a named constant,
  // so that an index that is not a plain literal is resolved as well.
  const lines source = {
      cols({{6, "D"}, {7, "Target"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "DIM(3)"}}),
      cols({{6, "D"}, {7, "Third"}, {24, "C"}, {44, "3"}}),
      cols({{6, "D"}, {7, "Act"}, {24, "PR"}}),
      cols({{6, "D"}, {7, "Table"}, {24, "DS"}}),
      cols({{6, "D"}, {9, "Codes"}, {32, "1"}, {39, "6"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(2)"}}),
      sub("Second", 17, 32, "INZ(%ADDR(Target(2)))"),
      sub("Whole", 33, 48, "INZ(%ADDR(Target))"),
      sub("Last", 49, 64, "INZ(%ADDR(Target(Third)))"),
      sub("Proc", 65, 80, "PROCPTR INZ(%PADDR('ACT'))"),
      sub("Null", 81, 96, "INZ(*NULL)"),
      kEnd,
      "**CTDATA Codes",
      "ABCDEF",
  };
  const auto outcome = verify_lines(source);
  rpgcheck::set_ds_image_observer(nullptr);
  EXPECT_EQ(outcome.brief(), briefs{});
  ASSERT_EQ(images.count("TABLE"), 1u);
  const std::vector<unsigned char>& image = images["TABLE"];
  ASSERT_EQ(image.size(), 96u);
  // Reads four bytes with the lowest first. Each byte is widened before it is shifted, so the top
  // one does not run into the sign of an int.
  const auto word = [&image](std::size_t at) {
    return std::uint32_t(image[at]) | std::uint32_t(image[at + 1]) << 8 | std::uint32_t(image[at + 2]) << 16 |
           std::uint32_t(image[at + 3]) << 24;
  };
  // at is the index of the pointer's first byte in the image, offset the expected distance in
  // bytes from the start of the addressed item.
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t offset;
  };
  // Elements of Target are 10 bytes long, so the second one is at offset 10 and the third, reached
  // through the constant 3, at offset 20. The whole array and the procedure have offset 0.
  const Case cases[] = {{"the second element", 16, 10}, {"the whole array", 32, 0}, {"an index by a constant", 48, 20},
                        {"a procedure address", 64, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(word(c.at), c.offset);
    // The reference is in the second word. It is compared with 0 and not with a fixed number, as
    // its value is left to the verifier; without this check the equalities below would also hold
    // if no reference had been stored.
    EXPECT_NE(word(c.at + 4), 0u) << "the addressed item's reference";
  }
  // The three addresses of the array refer to the same item.
  EXPECT_EQ(word(20), word(36));
  EXPECT_EQ(word(20), word(52));
  // The procedure is another item than the array, so a reference that were the same for all
  // addresses would fail here.
  EXPECT_NE(word(20), word(68));
  // The last pointer keeps the blanks that a character image starts with, which shows that *NULL
  // wrote nothing over them.
  EXPECT_EQ(std::string(image.begin() + 80, image.end()), std::string(16, ' '));
}

// Which arrays start out with their compile-time data in storage: a
// compile-time array, and its alternating array with it; neither of a pair
// whose alternating array was refused. Read while the run is on (as each
// structure image is built).
TEST(CompileTimeData, AnAlternatingArraySharesTheInitialisedStorageOfItsArray) {
  // Each array's kind and mark of initialised storage, by name.
  using array_state = std::pair<int, bool>;
  // Assigned by name at each structure's image, so a later image replaces what an earlier one
  // recorded and the state at the last image is the one compared.
  std::map<std::string, array_state> arrays;
  rpgcheck::set_ds_image_observer([&arrays](rpgcheck::dict_entry*, const std::vector<unsigned char>&) {
    // The walk covers the whole dictionary and not just the structure being built, because Codes
    // and Wide stand alone and have no image of their own.
    for (rpgcheck::dict_entry* e = rpgcheck::sorted_dictionary(); e != nullptr; e = e->next) {
      // Cleared for each entry, so that nothing is carried over from the array looked at before.
      rpgcheck::array_facts facts{};
      if (e->type == rpgcheck::FIELD_NAME && rpgcheck::find_array_facts(e, facts))
        arrays[std::string(e->name, e->namelen)] = array_state{facts.kind, facts.initialised_storage};
    }
  });
  // Codes and Wide together need 60 + 50 = 110 columns for one pair. Names and Alts have elements
  // of 3 and 2 bytes, so the five characters of a record fill one pair. Alts lies in another
  // structure than its array, so the mark has to reach it across structures.
  const lines source = {
      // An element of both arrays passes a record: Codes keeps no
      // compile-time data.
      cols({{6, "D"}, {7, "Codes"}, {24, "S"}, {38, "60"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(1)"}}),
      cols({{6, "D"}, {7, "Wide"}, {24, "S"}, {38, "50"}, {40, "A"}, {44, "DIM(2) ALT(Codes)"}}),
      cols({{6, "D"}, {7, "Table"}, {24, "DS"}}),
      cols({{6, "D"}, {9, "Names"}, {32, "1"}, {39, "6"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(1)"}}),
      cols({{6, "D"}, {7, "Other"}, {24, "DS"}}),
      cols({{6, "D"}, {9, "Alts"}, {32, "1"}, {39, "4"}, {40, "A"}, {44, "DIM(2) ALT(Names)"}}),
      kEnd,
      "**CTDATA Names",
      "ABCDE",
      "FGHIJ",
  };
  const auto outcome = verify_lines(source);
  rpgcheck::set_ds_image_observer(nullptr);
  // The refused pair is reported once, at the definition of Codes. Its missing section gives no
  // second message, since it no longer counts as a compile-time array.
  EXPECT_EQ(outcome.brief(), briefs{"RNF7305@1:7"});
  // The map is compared as a whole, so an array recorded beyond these four would fail too. Names
  // and Alts differ in kind and still share the mark; Codes has lost it although CTDATA is written
  // on its definition.
  const std::map<std::string, array_state> expected = {
      {"CODES", {0, false}}, {"WIDE", {0, false}}, {"NAMES", {2, true}}, {"ALTS", {0, true}}};
  EXPECT_EQ(arrays, expected);
}

}  // namespace

}  // namespace ctdata_test
