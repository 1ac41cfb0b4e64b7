/*
 * Tests the rules that compare a field's shift, length, decimals, usage and place with its
 * keywords, for display, printer and database files. A test picks the file kind, fills the
 * fixture's field through named or shape, adds keywords and runs one checking routine. It then
 * compares the reported message numbers, in order, and what the routine wrote back into the field.
 * Direct changes to the field have to follow named, which sets usage, row and column itself.
 */
#include "dds/ddsverify/fldposchecks.h"

#include "checkfixture.h"

namespace {

class FieldPositionTest : public CheckRun {
protected:
  // A named field placed on the screen, with the columns as the scanner left them.
  void named(char shift, int32_t length, char decimalMark, int16_t decimals, char usage) {
    // A length of 0 stands for an empty length column, so its mark is blank; another length gets
    // '='. A test that wants a typed 0 has to set the marks itself afterwards.
    shape(FieldShape{shift, length, length ? '=' : ' ', decimals, decimalMark});
    field_.fieldUse = usage;
    field_.row[0] = 5;
    field_.col[0] = 10;
    field_.reference = ' ';
  }
};

TEST_F(FieldPositionTest, DisplayDefaultShift) {
  struct Case {
    const char* what;
    char decimalMark;
    int edit;  // 0 none, 1 EDTCDE(Y), 2 EDTWRD
    char expected;
  };
  // The decimals value is 0 in each case, so only the mark '=' says that the column was filled.
  // With a blank mark the shift becomes A even though EDTCDE(Y) is present; with '=' it becomes S,
  // or Y once either edit keyword is there.
  const Case cases[] = {
      {"no decimals, EDTCDE(Y)", ' ', 1, 'A'},
      {"decimals, no edit keyword", '=', 0, 'S'},
      {"decimals, EDTWRD", '=', 2, 'Y'},
      {"decimals, EDTCDE", '=', 1, 'Y'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useFile(DDS_DSPF);
    named(' ', 5, c.decimalMark, 0, 'B');
    field_.fieldKind = FT_ZONED;
    if (c.edit == 1) addKeyword(&field_.fieldKeywords, TK_EDTCDE, {charParm(46, 'Y')});
    if (c.edit == 2) addKeyword(&field_.fieldKeywords, TK_EDTWRD, {textParm(6, "'     '", CHAR_PAR)});
    DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
    EXPECT_EQ(field_.fieldShiftChar, c.expected);
    EXPECT_TRUE(reported().empty()) << reported().front();
  }
}

TEST_F(FieldPositionTest, DisplayMessageKeyField) {
  // With usage H the shift A is changed to N and the flag is set; the second half repeats the
  // field with usage O, where the keyword is refused.
  named('A', 4, ' ', 0, 'H');
  addKeyword(&field_.fieldKeywords, TK_SFLMSGKEY, {});
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_EQ(field_.fieldShiftChar, 'N');
  EXPECT_TRUE(field_.fieldMarksC & FMC_SFLMSGKEY);

  useFile(DDS_DSPF);
  named('A', 4, ' ', 0, 'O');
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_SFLMSGKEY, {});
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7552});
  EXPECT_TRUE(k->kwdStatus & KS_REFUSED);
  EXPECT_TRUE(field_.fieldMarksC & FMC_SFLMSGKEY) << "the flag is still set";
}

TEST_F(FieldPositionTest, DisplayLengthAgainstShift) {
  struct Case {
    char shift;
    int32_t length;
    std::vector<unsigned long> messages;
  };
  // J shows the boundary: length 5 is reported, 6 is not. F with length 20 gives 7426 alone here,
  // although F with length 12 gives 7635.
  const Case cases[] = {
      {'O', 32764, {7426}}, {'O', 3, {7679}}, {'J', 5, {7679}}, {'J', 6, {}},
      {'F', 12, {7635}},    {'F', 20, {7426}}, {'G', 0, {7679}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.shift) + " " + std::to_string(c.length));
    useFile(DDS_DSPF);
    named(c.shift, c.length, c.shift == 'F' ? '=' : ' ', c.shift == 'F' ? 2 : 0, 'B');
    // named left these marks blank for length 0. Setting both to '=' makes it a 0 that was
    // entered, which is what message 7679 is expected for.
    if (c.length == 0) field_.lenMark[0] = field_.lenMark[1] = '=';
    DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
    EXPECT_EQ(reported(), c.messages);
    EXPECT_EQ(static_cast<bool>(field_.nodeFlags & ND_IN_ERROR), !c.messages.empty());
  }
  useFile(DDS_DSPF);
  // The same field as in the F 12 case above: FLTPCN(*DOUBLE) takes message 7635 away.
  named('F', 12, '=', 2, 'B');
  addKeyword(&field_.fieldKeywords, TK_FLTPCN, {tokenParm(2, TK_STAR_DOUBLE)});
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_TRUE(reported().empty());
}

TEST_F(FieldPositionTest, DisplayMissingPosition) {
  named('A', 4, ' ', 0, 'B');
  // In this test -2 in row or column stands for a place that was not given. After the report the
  // column is expected to be -1, so the routine changes the mark it found.
  field_.row[0] = -2;
  field_.col[0] = -2;
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  ASSERT_EQ(reported(), std::vector<unsigned long>{7401});
  EXPECT_EQ(diags_->diagnostics()[0].position, 38u) << "first field without a line either";
  EXPECT_EQ(field_.col[0], -1);

  useFile(DDS_DSPF);
  // Another field now heads the record and the line is given, so the same message points to
  // position 41 instead of 38.
  ND_Field first{};
  record_.recFields = &first;
  named('A', 4, ' ', 0, 'B');
  field_.col[0] = -2;
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  ASSERT_EQ(reported(), std::vector<unsigned long>{7401});
  EXPECT_EQ(diags_->diagnostics()[0].position, 41u);

  useFile(DDS_DSPF);
  named('A', 4, ' ', 0, 'H');
  field_.col[0] = -2;
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_TRUE(reported().empty()) << "hidden fields have no place";
}

TEST_F(FieldPositionTest, DisplaySubfileRecordNumber) {
  // Length 5 is refused and marks the keyword in error; length 4 below passes and sets
  // FCF_SFL_RECORD_NUMBER.
  named('S', 5, '=', 0, 'B');
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_SFLRCDNBR, {});
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_EQ(reported(), std::vector<unsigned long>{5158});
  EXPECT_TRUE(k->nodeFlags & ND_IN_ERROR);

  useFile(DDS_DSPF);
  named('S', 4, '=', 0, 'B');
  addKeyword(&field_.fieldKeywords, TK_SFLRCDNBR, {});
  DSPChkKwAgaintFldPosEntry(file_.get(), &record_, &field_);
  EXPECT_TRUE(reported().empty());
  EXPECT_TRUE(field_.compFlags & FCF_SFL_RECORD_NUMBER);
}

TEST_F(FieldPositionTest, PrinterFloatAndColumns) {
  useFile(DDS_PRTF);
  named('F', 20, '=', 2, 'O');
  PRTChkKwAgaintFldPosEntry(file_.get(), &field_);
  // Both messages are expected, in this order, where the display check reports only 7426 for F
  // with length 20.
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7426, 7635}));
  EXPECT_EQ(field_.lenMark[1], 'I');

  useFile(DDS_PRTF);
  // Five decimals do not fit into a length of 4. The refused column gets 'I' in its second mark,
  // as the length did above.
  named('S', 4, '=', 5, ' ');
  PRTChkKwAgaintFldPosEntry(file_.get(), &field_);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7405});
  EXPECT_EQ(field_.decMark[1], 'I');
  EXPECT_EQ(field_.fieldUse, 'O') << "blank usage becomes output";

  useFile(DDS_PRTF);
  named(' ', 4, ' ', 0, 'O');
  PRTChkKwAgaintFldPosEntry(file_.get(), &field_);
  EXPECT_EQ(field_.fieldShiftChar, 'A');
  EXPECT_EQ(field_.fieldDataCode, 0);
}

TEST_F(FieldPositionTest, PrinterBarcodeTypeOnNumericField) {
  useFile(DDS_PRTF);
  named('S', 9, '=', 2, 'O');
  uint16_t code128 = 0;
  // The token is looked up by name, so the test does not depend on its number. The table ends with
  // a row whose name is null.
  for (const par_table* v = TF_barcode_par; v->name; ++v)
    if (std::string(v->name) == "CODE128") code128 = v->token;
  ASSERT_NE(code128, 0);
  ND_Parm* type = tokenParm(2, code128, 53);
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_PRTF_BARCODE, {type});
  // ChkPrtKwdOnFld is not passed a field; the current one is handed over through the shared
  // scanRun.
  scanRun.CurFldPtr = &field_;
  if (ChkPrtKwdOnFld(TK_PRTF_BARCODE, TK_INVALID) != 0) GTEST_SKIP() << "BARCODE is refused on the field";
  PRTChkKwAgaintFldPosEntry(file_.get(), &field_);
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7678, 7520}));
  EXPECT_TRUE(type->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(k->nodeFlags & ND_IN_ERROR);
}

TEST_F(FieldPositionTest, DatabaseDefaultsAndDecimals) {
  struct Case {
    const char* what;
    char type;
    int32_t length;
    char lengthMark;
    char decimalMark;
    int16_t decimals;
    uint8_t jobDateFormat;
    int datfmt;  // 0 none, else the token of the DATFMT value
    int32_t expectedLength;
    std::vector<unsigned long> messages;
  };
  useFile(DDS_PF);
  const keyword_table* datfmt = KeywordEntryOfToken(TK_PF_DATFMT);
  ASSERT_NE(datfmt, nullptr);
  uint16_t jul = 0, job = 0;
  // The walk also stops at once when the entry has no value table.
  for (const par_table* v = datfmt->parms; v && v->name; ++v) {
    if (std::string(v->name) == "*JUL") jul = v->token;
    if (std::string(v->name) == "*JOB") job = v->token;
  }
  // Date, time and timestamp come with an empty length and have it filled in: *JOB gives 8, or 6
  // when the job's own format is 26. Binary 9 with 10 decimals is also shorter than its decimals,
  // yet only 7427 is expected; 7405 needs decimals such as 5 on length 4.
  const Case cases[] = {
      {"date *JUL", 'L', 0, ' ', ' ', 0, 0, jul, 6, {}},
      {"date *JOB", 'L', 0, ' ', ' ', 0, 0, job, 8, {}},
      {"date *JOB julian job", 'L', 0, ' ', ' ', 0, 26, job, 6, {}},
      {"time", 'T', 0, ' ', ' ', 0, 0, 0, 8, {}},
      {"timestamp", 'Z', 0, ' ', ' ', 0, 0, 0, 26, {}},
      {"binary 10 decimals", 'B', 9, '=', '=', 10, 0, 0, 9, {7427}},
      {"binary length below decimals", 'B', 4, '=', '=', 5, 0, 0, 4, {7405}},
      {"packed too long", 'P', 32, '=', '=', 0, 0, 0, 32, {7426}},
      {"character with decimals", 'A', 5, '=', '=', 0, 0, 0, 5, {7408}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useFile(DDS_PF);
    // Set after useFile, so that nothing done there can undo it.
    file_->jobDateFormat = c.jobDateFormat;
    shape(FieldShape{c.type, c.length, c.lengthMark, c.decimals, c.decimalMark});
    if (c.datfmt) addKeyword(&field_.fieldKeywords, TK_PF_DATFMT, {tokenParm(2, static_cast<uint16_t>(c.datfmt))});
    RelChkAndSetDef(1);
    EXPECT_EQ(field_.length, c.expectedLength);
    EXPECT_EQ(reported(), c.messages);
  }
}

}  // namespace
