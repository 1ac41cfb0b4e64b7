// The positional entries of named printer fields: usage, length, line and
// position (absolute, relative to the previous field, missing or malformed),
// the states the scanner derives from them and the date and time types.
#include "dds/printscan/tests/printscanfixture.h"

namespace {

// The field under test follows `before` (other fields of the record).
struct PositionCase {
  const char* what;
  std::vector<std::string> before;
  std::string field;
  std::vector<Reported> expected;  // line 2 + before.size() is the field's line
  int16_t row, col;
  char rowMark, colMark;
  uint8_t flags;  // in error / recoverable
};

TEST_F(PrinterScan, PositionEntriesOfANamedField) {
  const std::string first = fieldLine("F0", "5", "1", "1");
  const std::string firstWithoutLine = fieldLine("F0", "5", "", "1");
  const PositionCase cases[] = {
      {"absolute line and position", {}, fieldLine("F1", "5", "3", "10"), {}, 3, 10, '=', '=', 0},
      {"relative position after a usable field",
       {first},
       fieldLine("F1", "5", "", "+3"),
       {},
       -3,
       3,
       ' ',
       '+',
       0},
      {"relative position on the first field",
       {},
       fieldLine("F1", "5", "", "+3"),
       {{7829, 38, 6, 2}},
       -2,
       -1,
       ' ',
       'I',
       ND_IN_ERROR},
      {"relative position after a field in error",
       {fieldLine("F0", "", "1", "1")},
       fieldLine("F1", "5", "", "+3"),
       {{7401, 29, 5, 2}, {7829, 38, 6, 3}},
       -3,
       3,
       ' ',
       '+',
       ND_IN_ERROR | ND_KEPT},
      {"relative position with a line",
       {first},
       fieldLine("F1", "5", "5", "+3"),
       {{7411, 38, 3, 3}},
       -1,
       0,
       'I',
       'I',
       ND_IN_ERROR},
      {"+0 is a relative distance of 0", {first}, fieldLine("F1", "5", "", "+0"), {}, -3, 0, ' ', '+', 0},
      {"-0 is a relative distance of 0", {first}, fieldLine("F1", "5", "", "-0"), {}, -3, 0, ' ', '+', 0},
      {"negative position",
       {first},
       fieldLine("F1", "5", "2", "-5"),
       {{7403, 41, 3, 3}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR | ND_KEPT},
      {"position 0",
       {first},
       fieldLine("F1", "5", "2", "0"),
       {{7402, 41, 3, 3}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
      {"position without a line after a first field with a line",
       {first},
       fieldLine("F1", "5", "", "10"),
       {{7406, 41, 3, 3}},
       -2,
       -1,
       ' ',
       'I',
       ND_IN_ERROR},
      {"position without a line when the first field has none",
       {firstWithoutLine},
       fieldLine("F1", "5", "", "10"),
       {},
       -2,
       10,
       ' ',
       '=',
       0},
      {"line without a position",
       {},
       fieldLine("F1", "5", "4", ""),
       {{7401, 41, 3, 2}},
       4,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
      {"neither line nor position",
       {},
       fieldLine("F1", "5", "", ""),
       {{7401, 41, 3, 2}},
       -2,
       -1,
       ' ',
       'I',
       ND_IN_ERROR},
      {"a sign without digits",
       {},
       prt({{19, "F1"}, {30, "    5"}, {39, "  2"}, {42, "+  "}}),
       {{7421, 41, 3, 2}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
      {"two signs",
       {},
       prt({{19, "F1"}, {30, "    5"}, {39, "  2"}, {42, "+-1"}}),
       {{7421, 41, 3, 2}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
      {"left-aligned number",
       {},
       prt({{19, "F1"}, {30, "    5"}, {39, "  2"}, {42, "5  "}}),
       {{7422, 41, 3, 2}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
      {"not a number",
       {},
       prt({{19, "F1"}, {30, "    5"}, {39, "  2"}, {42, "1A "}}),
       {{7410, 41, 3, 2}},
       2,
       -1,
       '=',
       'I',
       ND_IN_ERROR},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    std::vector<std::string> lines{recordLine("REC1")};
    lines.insert(lines.end(), c.before.begin(), c.before.end());
    lines.push_back(c.field);
    scan(lines);
    EXPECT_EQ(reported(), c.expected);
    const ND_Field* f = field(0, static_cast<int>(c.before.size()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->row[0], c.row);
    EXPECT_EQ(f->col[0], c.col);
    EXPECT_EQ(f->posMarks[0].rowMark, c.rowMark);
    EXPECT_EQ(f->posMarks[0].colMark, c.colMark);
    EXPECT_EQ(f->nodeFlags & (ND_IN_ERROR | ND_KEPT), c.flags);
  }
}

TEST_F(PrinterScan, RelativePositionOnTheFirstFieldHasNoPreviousField) {
  scan({recordLine("REC1"), fieldLine("F1", "5", "", "+3")});
  ASSERT_NE(field(0, 0), nullptr);
  EXPECT_TRUE(field(0, 0)->fldFlags2 & FF2_REL_NO_PREVIOUS);
}

TEST_F(PrinterScan, UsageLengthAndDataTypeEntries) {
  struct Case {
    const char* what;
    std::string field;
    std::vector<Reported> expected;
    char usage;  // blank usage is made "O" by the compiler's field check
    bool inError;
  };
  const Case cases[] = {
      {"program field without a position", prt({{19, "F1"}, {30, "    5"}, {38, "P"}}), {}, 'P', false},
      {"output field without a position",
       prt({{19, "F1"}, {30, "    5"}, {38, "O"}}),
       {{7401, 41, 3, 2}},
       'O',
       true},
      {"usage I is refused but does not put the field in error",
       prt({{19, "F1"}, {30, "    5"}, {38, "I"}, {39, "  1"}, {42, "  1"}}),
       {{7410, 37, 1, 2}},
       'O',
       false},
      {"character field without a length",
       prt({{19, "F1"}, {35, "A"}, {39, "  1"}, {42, "  1"}}),
       {{7401, 29, 5, 2}},
       'O',
       true},
      {"reference field without a length is left to the reference",
       prt({{19, "F1"}, {29, "R"}, {39, "  1"}, {42, "  1"}}),
       {{95, 28, 1, 2}},
       'O',
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    scan({recordLine("REC1"), c.field}, 3);
    EXPECT_EQ(reported(), c.expected);
    const ND_Field* f = field(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fieldUse, c.usage);
    EXPECT_EQ((f->nodeFlags & ND_IN_ERROR) != 0, c.inError);
  }
}

TEST_F(PrinterScan, DateAndTimeFieldsTakeTheirLengthFromTheType) {
  struct Case {
    char type;
    uint8_t dataCode;
    uint8_t kind;
  };
  const Case cases[] = {{'L', 7, FT_DATE}, {'T', 8, FT_TIME}, {'Z', 9, FT_TIMESTAMP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    restart();
    scan({recordLine("REC1"), prt({{19, "F1"}, {35, std::string(1, c.type)}, {39, "  1"}, {42, "  1"}})});
    EXPECT_EQ(reported(), std::vector<Reported>{});
    const ND_Field* f = field(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fieldDataCode, c.dataCode);
    EXPECT_EQ(f->fieldKind, c.kind);
    EXPECT_GT(f->length, 0);
    EXPECT_EQ(f->nodeFlags & ND_IN_ERROR, 0);
  }
}

}  // namespace
