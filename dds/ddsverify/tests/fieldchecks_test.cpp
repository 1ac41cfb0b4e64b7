/*
 * Feeds column-positioned statement lines to the field checks and compares the return value, the
 * stored field attributes and the reported message numbers. Further tests work out how many
 * positions a field takes on the display, from its type, edit code and keywords. Each useFile
 * starts a round with an empty message list, so expected messages cover that round alone. Return
 * conventions differ: the ChkLocation, ChkFieldLength and ChkDataTypeAndDecPos calls give 1 for
 * success, while VerField and ChkFldDataAndDec give 0.
 */
#include "dds/ddsverify/fieldchecks.h"

#include <map>

#include "checkfixture.h"

namespace {

// An 80-column statement line with texts placed at 1-based columns.
class StatementLine {
public:
  // Column 39 goes to index 38. The text pointer is taken after the replacements and points into
  // this object's own string, so a copy of a StatementLine would still refer to the original's
  // buffer. Keep the object alive for as long as a check uses the record.
  explicit StatementLine(std::map<int, std::string> columns) : text_(80, ' ') {
    for (const auto& [column, text] : columns) text_.replace(static_cast<size_t>(column - 1), text.size(), text);
    std::memset(&record_, 0, sizeof record_);
    std::strcpy(record_.lineNumber, "12");
    record_.text = text_.data();
  }
  src_rec_info* get() { return &record_; }

private:
  std::string text_;
  src_rec_info record_;
};

class FieldChecksTest : public CheckRun {};

TEST_F(FieldChecksTest, LocationLine) {
  struct Case {
    const char* columns;
    int result;
    short row;
    unsigned long message;  // 0: none
  };
  // The number must be right-aligned in its three columns: "  5" gives 5, but "5  " is refused
  // with 7422. A blank entry succeeds with row -2, while a refused one leaves -1.
  const Case cases[] = {
      {"  5", 1, 5, 0},     {"5  ", 0, -1, 7422}, {" +5", 0, -1, 7404}, {" -5", 0, -1, 7403},
      {"   ", 1, -2, 0},    {"  0", 0, -1, 7402}, {"+-5", 0, -1, 7421}, {" -0", 0, -1, 7423},
      {" A5", 0, -1, 7410}, {"  +", 0, -1, 7421},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    useFile(DDS_DSPF);
    StatementLine line({{39, c.columns}});
    // 99 is not an expected result, so a check that forgot to set the row would show up.
    short row = 99;
    EXPECT_EQ(ChkLocationLine(line.get(), &row), c.result);
    EXPECT_EQ(row, c.row);
    if (c.message) {
      ASSERT_EQ(reported(), std::vector<unsigned long>{c.message});
      // Positions are zero-based, so column 39 is reported as 38; the insert is the line number
      // set by StatementLine.
      EXPECT_EQ(diags_->diagnostics()[0].position, 38u);
      EXPECT_EQ(diags_->diagnostics()[0].length, 3u);
      EXPECT_EQ(diags_->diagnostics()[0].insert1, IString("12"));
    } else {
      EXPECT_TRUE(reported().empty());
    }
  }
}

TEST_F(FieldChecksTest, RelativePositionNeedsAUsablePreviousField) {
  ND_Field previous{};
  previous.nodeType = NT_FIELD;
  StatementLine line({{42, " +3"}});
  short column = 0;

  field_.prev = &previous;
  // The row argument -2 is what ChkLocationLine yields for a blank line entry. Only with it is "
  // +3" accepted, and the column then holds the bare distance 3.
  EXPECT_EQ(ChkLocationPos(1, line.get(), file_.get(), &column, -2, &field_, 0), 1);
  EXPECT_EQ(column, 3);
  EXPECT_TRUE(reported().empty());

  field_.prev = nullptr;
  EXPECT_EQ(ChkLocationPos(1, line.get(), file_.get(), &column, -2, &field_, 0), 0);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7829});

  useFile(DDS_DSPF);
  EXPECT_EQ(ChkLocationPos(1, line.get(), file_.get(), &column, 5, &field_, 0), 0);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7411}) << "a relative position after a line";
}

TEST_F(FieldChecksTest, PrinterPositionRules) {
  useFile(DDS_PRTF);
  short column = 0;
  StatementLine blank({{1, " "}});
  field_.row[0] = 5;
  EXPECT_EQ(ChkLocationPos(1, blank.get(), file_.get(), &column, 5, &field_, 0), 0);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7401}) << "a line without a position";

  useFile(DDS_PRTF);
  StatementLine plusZero({{42, " +0"}});
  field_.row[0] = -2;
  EXPECT_EQ(ChkLocationPos(1, plusZero.get(), file_.get(), &column, -2, &field_, 0), 1);
  // The row changes from -2 to -3, so code reading it can tell this field from one whose line
  // entry was merely blank.
  EXPECT_EQ(field_.row[0], -3) << "placed after the previous field";
}

TEST_F(FieldChecksTest, FieldLength) {
  struct Case {
    std::map<int, std::string> columns;
    char reference;
    int result;
    int32_t length;
    char mark;
    unsigned long message;
  };
  // Length -9998 with a blank mark means no entry, and -9999 with mark 'I' means a refused one.
  // "+2" is a change to a referenced length, so it passes with 'R' and mark '+', but gives 7404
  // without a reference. An otherwise good 10 is refused with 7408 when the type is 'L'.
  const Case cases[] = {
      {{{30, "   10"}}, ' ', 1, 10, '=', 0},
      {{{30, "     "}}, ' ', 1, -9998, ' ', 0},
      {{{30, "   +2"}}, 'R', 1, 2, '+', 0},
      {{{30, "   +2"}}, ' ', 0, -9999, 'I', 7404},
      {{{30, "    0"}}, ' ', 0, -9999, 'I', 7402},
      {{{30, "   10"}, {35, "L"}}, ' ', 0, -9999, 'I', 7408},
      {{{30, "10   "}}, ' ', 0, -9999, 'I', 7422},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.begin()->second);
    useFile(DDS_DSPF);
    field_.reference = c.reference;
    StatementLine line(c.columns);
    EXPECT_EQ(ChkFieldLength(&field_, line.get()), c.result);
    EXPECT_EQ(field_.length, c.length);
    EXPECT_EQ(field_.lenMark[0], c.mark);
    EXPECT_EQ(field_.lenMark[1], c.mark);
    EXPECT_EQ(reported(), c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
  }
}

// The allowed types are passed in by the caller, with a leading blank to admit an empty column.
// The last argument turns reporting on.
TEST_F(FieldChecksTest, DataTypeAndDecimalPositions) {
  StatementLine good({{35, "P"}, {36, " 2"}});
  EXPECT_EQ(ChkDataTypeAndDecPos(&field_, good.get(), " PSBFAHLTZJOEG", 1), 1);
  EXPECT_EQ(field_.fieldShiftChar, 'P');
  EXPECT_EQ(field_.decimals, 2);
  EXPECT_EQ(field_.decMark[1], '=');

  StatementLine badType({{35, "Q"}});
  EXPECT_EQ(ChkDataTypeAndDecPos(&field_, badType.get(), " PSBFAHLTZJOEG", 1), 0);
  // A refused type is stored as 0xFF; the cast keeps the comparison right where char is signed.
  EXPECT_EQ(field_.fieldShiftChar, static_cast<char>(0xFF));
  EXPECT_EQ(reported(), std::vector<unsigned long>{7419});

  useFile(DDS_DSPF);
  StatementLine blankType({{36, "-1"}});
  // The negative decimals still fail and leave mark 'I'; only the message is held back.
  EXPECT_EQ(ChkDataTypeAndDecPos(&field_, blankType.get(), " PSB", 0), 0);
  EXPECT_TRUE(field_.compFlags & FCF_DATA_TYPE_BLANK);
  EXPECT_EQ(field_.decMark[0], 'I');
  EXPECT_TRUE(reported().empty()) << "nothing reported without the report flag";
}

// A column's entry against a list of allowed values: the first value that
// matches gives the index; a line that ends before the column matches a
// terminator in the list.
TEST_F(FieldChecksTest, ColumnValueLists) {
  // Written as an array with a counted '\0', because the terminator is itself an allowed value
  // here: a count of 5 includes it, while " AO*" with 4 does not.
  static const char kAndOr[] = {' ', 'A', 'O', '*', '\0'};
  struct Case {
    const char* line;
    int position;
    int length;
    const char* values;
    int count;
    int result;
    int index;
  };
  // Position is a zero-based offset and index counts whole entries, not characters. For "     ABC"
  // at offset 5 with length 2 the text is "AB", the third pair in "XXBCAB", so the index is 2.
  const Case cases[] = {
      {"     AO", 6, 1, kAndOr, 5, 0, 2},     // the character itself
      {"      ", 6, 1, kAndOr, 5, 0, 4},      // the terminator at the column
      // The line ends before the column (a reused buffer keeps old bytes
      // behind the terminator): the terminator in the list matches.
      {"   \0XYZ", 6, 1, kAndOr, 5, 0, 4},
      {"   \0XYZ", 6, 1, " AO*", 4, 1, -1},
      {"     AX", 6, 1, kAndOr, 5, 1, -1},    // not in the list
      {"     AA", 6, 1, "AA ", 3, 0, 0},      // the first of equal values
      {"     ABC", 5, 2, "XXBCAB", 3, 0, 2},  // two columns
      {"     AB", 5, 2, "XXAB", 2, 0, 1},
      {"     ", 5, 2, "XX\0\0", 2, 0, 1},    // two columns past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + "|" + std::to_string(c.position));
    useFile(DDS_DSPF);
    int index = -1;
    EXPECT_EQ(VerField(c.line, c.position, c.length, c.values, c.count, 7556, &index), c.result);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(reported().size(), c.result ? 1u : 0u);
  }
}

TEST_F(FieldChecksTest, ConditioningIndicators) {
  struct Case {
    const char* what;
    std::map<int, std::string> columns;
    std::vector<unsigned long> messages;
    int count;
    const char* entries;
    int error;
  };
  // Each indicator takes three bytes: a flag byte, 1 when plain and 3 with N, then its two digits.
  // "N01 02N03" therefore gives nine bytes. The literals are split after each hex escape because
  // the digits that follow would otherwise be read as part of it.
  const Case cases[] = {
      {"and first", {{7, "A"}, {9, "01"}, {19, "FLD"}}, {7821}, 1, "\x01" "01", 0},
      {"three with not", {{8, "N01 02N03"}, {19, "FLD"}}, {}, 3, "\x03" "01\x01" "02\x03" "03", 0},
      {"N alone", {{8, "N"}, {19, "FLD"}}, {7413}, 0, "", 0},
      {"one digit", {{9, " 5"}, {19, "FLD"}}, {7606}, 0, "", 1},
      {"zero", {{9, "00"}, {19, "FLD"}}, {5137}, 0, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useFile(DDS_DSPF);
    StatementLine line(c.columns);
    src_rec_info* current = line.get();
    // Orphan starts at 1 so that the later check for 0 proves ScanInd sets it. Error is narrower
    // than the message list: a misplaced "A" and a lone "N" are reported but leave it 0.
    int error = 0, orphan = 1;
    ND_Ind* ind = ScanInd(&current, &error, &orphan);
    EXPECT_EQ(reported(), c.messages);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(orphan, 0);
    EXPECT_EQ(current, line.get());
    if (c.count == 0) {
      EXPECT_EQ(ind, nullptr);
      continue;
    }
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->indCount, c.count);
    // Compared by explicit length, since the entries are counted bytes with flag values among
    // them.
    EXPECT_EQ(std::string(ind->indEntries, static_cast<size_t>(3 * c.count)), std::string(c.entries, 3 * c.count));
    EXPECT_STREQ(ind->linenum, "12");
  }
}

TEST_F(FieldChecksTest, OrLineOpensNewGroup) {
  StatementLine line({{7, "O"}, {9, "01"}, {19, "FLD"}});
  src_rec_info* current = line.get();
  int error = 0, orphan = 0;
  // An "O" before any indicator is read as blank (7821).
  ND_Ind* ind = ScanInd(&current, &error, &orphan);
  ASSERT_NE(ind, nullptr);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7821});
  EXPECT_EQ(ind->indEntries[0], 1);
}

TEST_F(FieldChecksTest, DatabaseFieldWithoutLength) {
  useFile(DDS_PF);
  StatementLine line({{35, "P"}});
  EXPECT_EQ(ChkFldDataAndDec(*line.get()), 1);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7401});

  useFile(DDS_PF);
  StatementLine date({{30, "   10"}, {35, "L"}});
  EXPECT_EQ(ChkFldDataAndDec(*date.get()), 1);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7408});

  useFile(DDS_PF);
  // The same 'L' with no length passes here because column 29 marks a reference.
  StatementLine referenced({{29, "R"}, {35, "L"}});
  EXPECT_EQ(ChkFldDataAndDec(*referenced.get()), 0);
  EXPECT_TRUE(reported().empty());
}

TEST_F(FieldChecksTest, DatabaseColumnsAndUsage) {
  useFile(DDS_LF);
  StatementLine line({{29, "X"}, {30, "    5"}, {39, "  1"}});
  // These checks read the current line through the shared scanRun, so it must be set before the
  // call and cleared before the line goes out of scope.
  scanRun.SrcPtr = line.get();
  HandleDBCols29to44(7440);
  // The message number passed in is used for two of the three findings; 7410 is the check's own.
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7410, 7440, 7440}));
  scanRun.SrcPtr = nullptr;

  useFile(DDS_LF);
  StatementLine usage({{38, "N  1"}});
  scanRun.SrcPtr = usage.get();
  // Offset 37 is column 38. 'N' is in the allowed list and is stored, but the line entry "  1" is
  // not taken over: the row ends as -2, the value for blank.
  ChkUsageAndLoc(usage.get()->text + 37, " BIN");
  EXPECT_EQ(field_.fieldUse, 'N');
  EXPECT_EQ(reported(), std::vector<unsigned long>{7416});
  EXPECT_EQ(field_.row[0], -2);
  scanRun.SrcPtr = nullptr;
}

TEST(EditCodes, LengthWithPunctuation) {
  struct Case {
    short length, decimals;
    char code;
    short expected;
  };
  // For 7,2 code '1' adds a decimal point and one comma for the five integer digits, giving 9; 'J'
  // needs one position more and 'A' two. Code '3' has no commas, so 7,2 gives 8 and 7,0 stays 7.
  // 'Y' adds two separators to six digits and one to four, but none to nine.
  const Case cases[] = {
      {7, 2, '1', 9},  {7, 2, 'J', 10}, {7, 2, 'A', 11}, {7, 2, '3', 8},  {7, 0, '3', 7},
      {6, 0, 'Y', 8},  {4, 0, 'Y', 5},  {9, 0, 'Y', 9},  {8, 0, 'W', 10}, {6, 0, 'W', 7},
      {7, 2, 'Z', 7},  {7, 2, 'X', 7},  {7, 2, 'R', 7},  {10, 0, '1', 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " " + std::to_string(c.length) + "," + std::to_string(c.decimals));
    EXPECT_EQ(EditCodeLength(c.length, c.decimals, c.code), c.expected);
  }
}

class DisplayLengthTest : public CheckRun {
protected:
  void numeric(int32_t length, int16_t decimals, char shift, char usage) {
    shape(FieldShape{shift, length, '=', decimals, '='});
    field_.fieldKind = FT_ZONED;
    field_.fieldUse = usage;
  }
};

TEST_F(DisplayLengthTest, SignPositionAndEditCodes) {
  numeric(7, 2, ' ', 'B');
  // Without an edit code the seven digits get one extra position, and the decimal point takes
  // none.
  EXPECT_EQ(QryDispLen(&field_), 8);

  struct Case {
    char code;
    char option;  // 0: none
    unsigned short expected;
  };
  // An edit code replaces that extra position instead of adding to it: code '1' gives 9, not 10.
  // The '*' option costs nothing, while '$' takes one position.
  const Case cases[] = {{'1', 0, 9}, {'J', 0, 10}, {'1', '*', 9}, {'1', '$', 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + (c.option ? std::string(1, c.option) : std::string()));
    useFile(DDS_DSPF);
    numeric(7, 2, ' ', 'B');
    if (c.option)
      addKeyword(&field_.fieldKeywords, TK_EDTCDE, {charParm(46, c.code), charParm(73, c.option)});
    else
      addKeyword(&field_.fieldKeywords, TK_EDTCDE, {charParm(46, c.code)});
    EXPECT_EQ(QryDispLen(&field_), c.expected);
  }

  useFile(DDS_DSPF);
  numeric(6, 0, 'Y', 'B');
  addKeyword(&field_.fieldKeywords, TK_EDTCDE, {charParm(46, 'Y')});
  EXPECT_EQ(QryDispLen(&field_), 8);
}

TEST_F(DisplayLengthTest, DateTimeAndFloatTypes) {
  numeric(9, 2, 'F', 'B');
  // Float takes seven positions beyond its nine digits; with FLTFIXDEC only two remain, giving 11.
  EXPECT_EQ(QryDispLen(&field_), 16);
  addKeyword(&field_.fieldKeywords, TK_FLTFIXDEC, {});
  EXPECT_EQ(QryDispLen(&field_), 11);

  useFile(DDS_DSPF);
  // Length is 0 for these types, so the result comes from the type alone.
  shape(FieldShape{'L', 0, ' ', 0, ' '});
  EXPECT_EQ(QryDispLen(&field_), 10) << "no DATFMT";
  shape(FieldShape{'T', 0, ' ', 0, ' '});
  EXPECT_EQ(QryDispLen(&field_), 8);
  shape(FieldShape{'Z', 0, ' ', 0, ' '});
  EXPECT_EQ(QryDispLen(&field_), 26);
}

TEST_F(DisplayLengthTest, ConstantsAndTheMinimum) {
  field_.constMarks = FMK_CONSTANT;
  shape(FieldShape{'A', 0, ' ', 0, ' '});
  addKeyword(&field_.fieldKeywords, TK_DFT, {textParm(6, "'ABC'", CHAR_PAR)});
  EXPECT_EQ(QryDispLen(&field_), 3);
  // QryDispLen also writes to the field: the length was 0 and becomes 3, the text without its
  // quotes.
  EXPECT_EQ(field_.length, 3);

  useFile(DDS_DSPF);
  field_.constMarks = FMK_CONSTANT;
  shape(FieldShape{'A', 0, ' ', 0, ' '});
  addKeyword(&field_.fieldKeywords, TK_USER, {});
  EXPECT_EQ(QryDispLen(&field_), 10);

  useFile(DDS_DSPF);
  // Not marked as a constant this time, so the zero length is raised to 1.
  shape(FieldShape{'A', 0, ' ', 0, ' '});
  field_.fieldUse = 'O';
  EXPECT_EQ(QryDispLen(&field_), 1) << "a named field occupies at least one position";
}

}  // namespace
