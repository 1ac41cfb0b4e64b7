// Output statements checked through ile_sc_check: record lines, AND and OR
// lines, field lines with edit codes, constants, formats and K-form names.
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::LineCheck;

// Each case is a document of one line, checked alone.
class OutputLines : public LineCheck {};

// An expected message reads number@line:start+length. The start counts from zero, so an entry in
// column 17 is reported at 16, and an empty list means the line is accepted. Several cases differ
// from an accepted one in a single entry: ADD with a name passes, but with a "1" in column 42 it
// gives 1864 over 39+41, which is columns 40 to 80. Likewise " 1P" passes on an H line and is
// reported on a T line, and the name DETAIL passes on an E line but not on a D line.
TEST_F(OutputLines, RecordLines) {
  run({
      {at({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {30, "DETAIL"}, {42, "1"}}), {}},
      {at({{6, "O"}, {7, "INVRPT"}, {17, "E"}, {30, "HEADING"}, {45, "2"}, {48, "3"}}), {}},
      {at({{6, "O"}, {17, "E"}, {21, "N50"}, {30, "TOTALS"}, {45, "2"}}), {}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "F"}, {21, " 1P"}, {42, "1"}}), {}},
      {at({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}, {30, "NEWCUST"}}), {}},
      {at({{6, "O"}, {17, "X"}}), {"1808@1:16+1"}},
      {at({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}, {42, "1"}}), {"1864@1:39+41"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {40, "300"}}), {"1818@1:39+3"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {49, "  0"}}), {"1819@1:48+3"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "D"}, {30, "DETAIL"}}), {"1878@1:29+10"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {30, "UDATE"}}), {"1886@1:29+5"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "T"}, {21, " 1P"}}), {"1807@1:21+2"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "F"}, {21, " OA"}}), {"1817@1:17+1"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "X"}}), {"1811@1:17+1"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, "N"}}), {"1821@1:20+1"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, "X01"}}), {"1822@1:20+1"}},
      {at({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, " ZZ"}}), {"1806@1:21+2"}},
      {at({{6, "O"}, {7, "'QPRINT'"}, {17, "H"}}), {"1804@1:6+8"}},
  });
}

// AND or OR in column 16 makes the line a further condition of a record line, so it needs an
// indicator of its own. Without one, the blank columns 21 to 29 are reported as 20+9. The two
// words are not interchangeable: a "1" in column 42 is accepted after OR but reported after AND
// over columns 40 to 51. A file name in front of OR is reported over columns 7 to 15.
TEST_F(OutputLines, AndOrLines) {
  run({
      {at({{6, "O"}, {16, "AND"}, {21, " 50"}}), {}},
      {at({{6, "O"}, {16, "OR"}, {21, " 51"}, {42, "1"}}), {}},
      {at({{6, "O"}, {16, "OR"}}), {"1820@1:20+9"}},
      {at({{6, "O"}, {16, "AND"}, {21, " OA"}}), {"1816@1:21+2"}},
      {at({{6, "O"}, {16, "OR"}, {18, "F"}, {21, " OA"}}), {"1817@1:17+1"}},
      {at({{6, "O"}, {16, "AND"}, {21, " 50"}, {42, "1"}}), {"1815@1:39+12"}},
      {at({{6, "O"}, {7, "QPRINT"}, {16, "OR"}, {21, " 50"}}), {"1805@1:6+9"}},
  });
}

// The entries of a field line are judged together, so many cases pair a good value with the wrong
// neighbour. Edit code Y passes on UDATE but not on UDAY, and *PLACE needs an absolute end
// position, so both "+5" and a blank one give 1885. In the K form the number must match the length
// of the quoted name: K5 fits 'FMT01' and is reported for 'FMT1'. Where two messages are expected,
// the one for the constant can stand before the one for the name, as with 1917 and 1857.
TEST_F(OutputLines, FieldLines) {
  run({
      {at({{6, "O"}, {30, "CBAL"}, {44, "J"}, {47, "   70"}}), {}},
      {at({{6, "O"}, {30, "UDATE"}, {44, "Y"}, {47, "   17"}}), {}},
      {at({{6, "O"}, {30, "Value"}, {47, "   80"}, {53, "'   ,   ,   .  0-'"}}), {}},
      {at({{6, "O"}, {47, "  120"}, {53, "'Page'"}}), {}},
      {at({{6, "O"}, {30, "ARR(3)"}, {47, "  +10"}}), {}},
      {at({{6, "O"}, {30, "ORDATE"}, {47, "   20"}, {52, "D"}, {53, "*ISO-"}}), {}},
      {at({{6, "O"}, {30, "NAME"}, {47, "   40"}, {52, "A"}, {53, "*VAR"}}), {}},
      {at({{6, "O"}, {30, "*PLACE"}, {47, "   80"}}), {}},
      {at({{6, "O"}, {47, "   K5"}, {53, "'FMT01'"}}), {}},
      {at({{6, "O"}, {47, "   10"}}), {"1857@1:29+14"}},
      {at({{6, "O"}, {30, "*PLACE"}, {44, "1"}, {47, "   80"}}), {"1840@1:43+1"}},
      {at({{6, "O"}, {30, "*PLACE"}, {47, "   +5"}}), {"1885@1:46+5"}},
      {at({{6, "O"}, {30, "*PLACE"}}), {"1885@1:46+5"}},
      // The format message clears the format, not the constant, so the
      // constant on *PLACE is still reported.
      {at({{6, "O"}, {30, "*PLACE"}, {47, "   50"}, {52, "S"}, {53, "'  0 '"}}), {"1830@1:51+1", "1840@1:52+28"}},
      {at({{6, "O"}, {30, "UDAY"}, {44, "Y"}, {47, "   10"}}), {"1888@1:29+14"}},
      {at({{6, "O"}, {47, "   K5"}, {53, "'FMT1'"}}), {"1860@1:46+5"}},
      {at({{6, "O"}, {47, " K0X5"}, {53, "'FMT01'"}}), {"1856@1:46+5"}},
      {at({{6, "O"}, {47, "  K11"}, {53, "'FORMATNAME1'"}}), {"1859@1:52+52"}},
      {at({{6, "O"}, {47, "   K5"}, {53, "' FMT1'"}}), {"95@1:52+7"}},
      {at({{6, "O"}, {30, "CBAL"}, {44, "W"}, {47, "   70"}}), {"1825@1:43+1"}},
      {at({{6, "O"}, {44, "1"}, {47, "   70"}, {53, "'X'"}}), {"1887@1:43+1"}},
      {at({{6, "O"}, {30, "CBAL"}, {45, "X"}, {47, "   70"}}), {"1827@1:44+1"}},
      {at({{6, "O"}, {30, "*ALL"}, {45, "B"}, {47, "   70"}}), {"1897@1:44+1"}},
      {at({{6, "O"}, {30, "CBAL"}, {47, "    0"}}), {"1909@1:46+5"}},
      {at({{6, "O"}, {30, "CBAL"}, {47, "   7X"}}), {"1829@1:46+5"}},
      {at({{6, "O"}, {30, "CBAL"}, {47, "   70"}, {52, "Q"}}), {"1831@1:51+1"}},
      {at({{6, "O"}, {30, "CBAL"}, {44, "1"}, {47, "   70"}, {52, "P"}}), {"1830@1:51+1"}},
      {at({{6, "O"}, {30, "NAME"}, {47, "   40"}, {52, "A"}, {53, "*ISO"}}), {"1923@1:52+4"}},
      {at({{6, "O"}, {30, "ORDATE"}, {47, "   20"}, {52, "D"}, {53, "*HMS"}}), {"1916@1:52+28"}},
      {at({{6, "O"}, {47, "   20"}, {52, "D"}, {53, "*ISO"}}), {"1917@1:52+28", "1857@1:29+14"}},
      {at({{6, "O"}, {47, "   20"}, {53, "*VAR"}}), {"1917@1:52+28", "1857@1:29+14"}},
      {at({{6, "O"}, {47, "   20"}, {52, "P"}, {53, "'AB'"}}), {"1895@1:51+1"}},
      {at({{6, "O"}, {30, "CBAL"}, {47, "   20"}, {53, "X'C1'"}}), {"1832@1:52+5"}},
      {at({{6, "O"}, {30, "'LIT'"}, {47, "   20"}}), {"1823@1:29+14"}},
      {at({{6, "O"}, {30, "ARR(0)"}, {47, "   20"}}), {"1853@1:33+1"}},
  });
}

}  // namespace

namespace {

// The parts of an edit word as the %EDITW check reads them, one after the
// other from the character after the opening apostrophe.
TEST(EditWordParts, BodyStatusAndExpansion) {
  struct Case {
    const char* text;
    // The value returned by the body function: 1 when a body was found, 0 when the text has none.
    int body_answer;
    // Lengths in characters. The closing apostrophe belongs to no part, so a word that ends right
    // after its status has an expansion of 0.
    int body, status, expansion;
  };
  // In the first text the body runs through the "0" at the fifteenth character and leaves "-" as a
  // status of 1. In the second, the two blanks after CR carry the body on to 11, so CR is
  // swallowed by it, the status is 0 and "Total" gives an expansion of 5. "XYZ" holds neither a
  // blank nor a "0", so there is no body and all three characters are expansion.
  const Case cases[] = {
      {"   ,   ,   .  0-'", 1, 15, 1, 0},
      // Every blank moves the end of the body, also after the first "0".
      {"0   .  CR  Total'", 1, 11, 0, 5},
      {"  *  . &'", 1, 7, 0, 1},
      {"  0CR'", 1, 3, 2, 0},
      // Only the upper-case CR is the status.
      {"  0cr'", 1, 3, 0, 2},
      {"XYZ'", 0, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The lengths start at 0, so for a text without a body the later offsets still point to its
    // first character.
    std::uint8_t body = 0, status = 0, expansion = 0;
    EXPECT_EQ(rlc::edit_word_body_length(c.text, body), c.body_answer);
    EXPECT_EQ(body, c.body);
    // Each call starts where the part before it ended, so the three must run in this order. For "
    // 0CR'" the status is read at offset 3 and the expansion at offset 5, where the apostrophe
    // gives 0.
    rlc::edit_word_status_length(c.text + body, status);
    EXPECT_EQ(status, c.status);
    rlc::edit_word_expansion_length(c.text + body + status, expansion);
    EXPECT_EQ(expansion, c.expansion);
  }
}

}  // namespace
