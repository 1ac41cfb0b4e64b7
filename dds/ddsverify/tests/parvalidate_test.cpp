/*
 * Feeds single keyword parameters to ParValidate and checks the message number it returns, the
 * node it makes and the state it leaves behind. The parameter text is not an argument of
 * ParValidate, so setParameter has to run before the call, together with whatever file type, field
 * shape and scanRun values the case depends on. A return of 0 means the value was accepted, yet a
 * message may still have been added to reported(). A table covers plain acceptance and refusal;
 * the separate tests after it cover stored values, repairs, warnings and side effects. The last
 * two tests need no fixture and call the helpers that classify a text or compare two of them.
 */
#include "dds/ddsverify/parvalidate.h"

#include <algorithm>

#include "checkfixture.h"

namespace {

// One call of ParValidate and its expected return, where 0 stands for acceptance. The syntax is
// handed in, not worked out from the text, so a new row must keep the two in step: "1.5" goes with
// DEC_PAR and "+5" with POS_NUM_PAR.
struct Case {
  const char* what;
  DDS_TYPES file;
  par_type kind;
  int token;
  const char* text;
  ParmType syntax;
  FieldShape field;
  unsigned expected;
};

// Empty braces leave each member at its default from FieldShape. Used for rows whose outcome is
// not about the field.
const FieldShape kChar10{};
const FieldShape kChar5{'A', 5, '=', 0, ' '};
// X'ABCD' is four hexadecimal digits, hence two bytes. It is accepted on length 2 and refused with
// 5240 on length 3, so a hexadecimal default has to fill the field exactly, not merely fit into
// it.
const FieldShape kHex2{'A', 2, '=', 0, ' '};
const FieldShape kHex3{'A', 3, '=', 0, ' '};
// Five digits with two decimals leave 5 - 2 = 3 places before the point. "1234.5" has only five
// digits but needs four places there, so it is refused as too long.
const FieldShape kZoned5_2{'S', 5, '=', 2, '='};
// Holds the same values as kChar5. What makes the field a constant is constMarks, which the edit
// word test sets itself.
const FieldShape kConstant5{'A', 5, '=', 0, ' '};

const Case kCases[] = {
    // The frame: a number with two signs is refused before its kind is looked at.
    {"two signs", DDS_DSPF, 12, TK_SFLPAG, "+-5", BAD_NUM_PAR, kChar10, 7506},
    // Value literals.
    {"PF DFT empty literal", DDS_PF, 0, TK_PF_DFT, "''", CHAR_PAR, kChar10, 0},
    {"TEXT empty literal", DDS_DSPF, 6, TK_TEXT, "''", CHAR_PAR, kChar10, 7604},
    {"unclosed literal", DDS_DSPF, 0, TK_VALUES, "'AB", CHAR_PAR, kChar10, 7508},
    {"VALUES word", DDS_DSPF, 0, TK_VALUES, "ABC", NAME_PAR, kChar10, 7510},
    {"VALUES number", DDS_DSPF, 0, TK_VALUES, "1,5", DEC_PAR, kChar10, 0},
    {"LF select/omit two separators", DDS_LF, 0, TK_LF_COMP, "1.2,3", NAME_PAR, kChar10, 7602},
    // Keyword numbers.
    {"HLPSEQ 0", DDS_DSPF, 12, TK_HLPSEQ, "0", NUM_PAR, kChar10, 0},
    {"HLPSEQ 99", DDS_DSPF, 12, TK_HLPSEQ, "99", NUM_PAR, kChar10, 0},
    {"HLPSEQ 100", DDS_DSPF, 12, TK_HLPSEQ, "100", NUM_PAR, kChar10, 7556},
    {"SFLPGMQ 10", DDS_DSPF, 12, TK_SFLPGMQ, "10", NUM_PAR, kChar10, 0},
    {"SFLPGMQ 276", DDS_DSPF, 12, TK_SFLPGMQ, "276", NUM_PAR, kChar10, 0},
    {"SFLPGMQ 11", DDS_DSPF, 12, TK_SFLPGMQ, "11", NUM_PAR, kChar10, 7494},
    {"SST 32766", DDS_LF, 12, TK_LF_SST, "32766", NUM_PAR, kChar10, 0},
    {"SST 32767", DDS_LF, 12, TK_LF_SST, "32767", NUM_PAR, kChar10, 7494},
    {"SFLSIZ decimal", DDS_DSPF, 12, TK_SFLSIZ, "1.5", DEC_PAR, kChar10, 7510},
    {"CLRL minus", DDS_DSPF, 12, TK_CLRL, "-1", NEG_NUM_PAR, kChar10, 7494},
    {"SFLMSGRCD six digits", DDS_DSPF, 12, TK_SFLMSGRCD, "123456", NUM_PAR, kChar10, 7847},
    {"keyword number literal", DDS_DSPF, 12, TK_SFLPAG, "'5'", CHAR_PAR, kChar10, 7510},
    {"LPI 7", DDS_PRTF, 12, TK_PRTF_LPI, "7", NUM_PAR, kChar10, 7494},
    {"LPI 8", DDS_PRTF, 12, TK_PRTF_LPI, "8", NUM_PAR, kChar10, 0},
    // Response indicators.
    {"indicator one digit", DDS_DSPF, 23, 0, "1", NUM_PAR, kChar10, 7606},
    {"indicator three digits", DDS_DSPF, 23, 0, "123", NUM_PAR, kChar10, 7606},
    {"indicator 00", DDS_DSPF, 23, 0, "00", NUM_PAR, kChar10, 7606},
    {"indicator 01", DDS_DSPF, 23, 0, "01", NUM_PAR, kChar10, 0},
    {"indicator word", DDS_DSPF, 23, 0, "ABC", NAME_PAR, kChar10, 7510},
    {"indicator with a sign behind", DDS_DSPF, 23, 0, "1+", NUM_PAR, kChar10, 7606},
    // Display sizes.
    {"rows 25", DDS_DSPF, 48, TK_DSPSIZ, "25", NUM_PAR, kChar10, 7634},
    {"rows 27", DDS_DSPF, 48, TK_DSPSIZ, "27", NUM_PAR, kChar10, 0},
    {"rows decimal", DDS_DSPF, 48, TK_DSPSIZ, "24.0", DEC_PAR, kChar10, 7638},
    {"columns 100", DDS_DSPF, 49, TK_DSPSIZ, "100", NUM_PAR, kChar10, 7634},
    {"columns 132", DDS_DSPF, 49, TK_DSPSIZ, "132", NUM_PAR, kChar10, 0},
    // Decimal ranges.
    {"CHRSIZ 1.0", DDS_PRTF, 65, TK_PRTF_CHRSIZ, "1.0", DEC_PAR, kChar10, 0},
    {"CHRSIZ 20.0", DDS_PRTF, 65, TK_PRTF_CHRSIZ, "20.0", DEC_PAR, kChar10, 0},
    {"CHRSIZ 20.5", DDS_PRTF, 65, TK_PRTF_CHRSIZ, "20.5", DEC_PAR, kChar10, 7556},
    {"CHRSIZ 0.9", DDS_PRTF, 65, TK_PRTF_CHRSIZ, "0.9", DEC_PAR, kChar10, 7556},
    {"CHRSIZ 1.25", DDS_PRTF, 65, TK_PRTF_CHRSIZ, "1.25", DEC_PAR, kChar10, 7494},
    {"BARCODE width .007", DDS_PRTF, 63, TK_PRTF_BARCODE, "*WIDTH .007", NAME_PAR, kChar10, 0},
    {"BARCODE width .2085", DDS_PRTF, 63, TK_PRTF_BARCODE, "*WIDTH .2085", NAME_PAR, kChar10, 7534},
    {"BARCODE width 1.0", DDS_PRTF, 63, TK_PRTF_BARCODE, "*WIDTH 1.0", NAME_PAR, kChar10, 7556},
    {"BARCODE ratio 2.5", DDS_PRTF, 64, TK_PRTF_BARCODE, "*RATIO 2.5", NAME_PAR, kChar10, 0},
    {"BARCODE ratio 3.01", DDS_PRTF, 64, TK_PRTF_BARCODE, "*RATIO 3.01", NAME_PAR, kChar10, 7556},
    {"FONT point size letter", DDS_PRTF, 80, TK_PRTF_FONT, "*POINTSIZE 1A", NAME_PAR, kChar10, 8144},
    // Hexadecimal literals.
    {"hex three digits", DDS_PRTF, 24, 0, "X'ABC'", HEX_PAR, kChar10, 5202},
    {"hex lower case", DDS_PRTF, 24, 0, "X'ab'", HEX_PAR, kChar10, 5202},
    {"hex empty", DDS_PRTF, 24, 0, "X''", HEX_PAR, kChar10, 7604},
    {"hex good", DDS_PRTF, 24, 0, "X'AB'", HEX_PAR, kChar10, 0},
    {"BARCODE byte FF", DDS_PRTF, 62, TK_PRTF_BARCODE, "X'FF'", HEX_PAR, kChar10, 8113},
    {"BARCODE byte 1F", DDS_PRTF, 62, TK_PRTF_BARCODE, "X'1F'", HEX_PAR, kChar10, 0},
    {"PF DFT hex on length 2", DDS_PF, 0, TK_PF_DFT, "X'ABCD'", HEX_PAR, kHex2, 0},
    {"PF DFT hex on length 3", DDS_PF, 0, TK_PF_DFT, "X'ABCD'", HEX_PAR, kHex3, 5240},
    // Names.
    {"two slashes", DDS_DSPF, 31, TK_REF, "LIB//FILE", NAME_PAR, kChar10, 8122},
    {"qualified name", DDS_DSPF, 31, TK_REF, "LIB/FILE", NAME_PAR, kChar10, 0},
    {"REFFLD number", DDS_DSPF, 28, TK_REFFLD, "12", NUM_PAR, kChar10, 7510},
    {"program field alone", DDS_DSPF, 68, TK_WINDOW, "&", NAME_PAR, kChar10, 7494},
    {"short name digits then letter", DDS_DSPF, 41, 0, "1AB", NAME_PAR, kChar10, 7494},
    {"short name eleven", DDS_DSPF, 41, 0, "ABCDEFGHIJK", NAME_PAR, kChar10, 7534},
    // Edit codes and edit words.
    {"edit code +05", DDS_DSPF, 46, TK_EDTCDE, "+05", POS_NUM_PAR, kChar10, 0},
    {"edit code 0", DDS_DSPF, 46, TK_EDTCDE, "0", NUM_PAR, kChar10, 8163},
    {"edit code two letters", DDS_DSPF, 46, TK_EDTCDE, "AB", NAME_PAR, kChar10, 7534},
    {"edit code G", DDS_DSPF, 46, TK_EDTCDE, "G", NAME_PAR, kChar10, 8163},
    {"edit word four blanks on 5", DDS_DSPF, 47, TK_EDTWRD, "'    '", CHAR_PAR, kChar5, 7528},
    {"edit word five blanks on 5", DDS_DSPF, 47, TK_EDTWRD, "'     '", CHAR_PAR, kChar5, 0},
    {"single character", DDS_DSPF, 73, TK_EDTCDE, "**", NAME_PAR, kChar10, 7534},
    // Numbers against a numeric field.
    {"VALUES too long", DDS_DSPF, 15, TK_VALUES, "1234.5", DEC_PAR, kZoned5_2, 5240},
    {"VALUES word on number", DDS_DSPF, 15, TK_VALUES, "ABC", NAME_PAR, kZoned5_2, 7510},
    {"VALUES literal on number", DDS_DSPF, 15, TK_VALUES, "'1'", CHAR_PAR, kZoned5_2, 5244},
    {"COMP plus refused", DDS_DSPF, 17, TK_COMP, "+1", POS_NUM_PAR, kZoned5_2, 7410},
    {"PF DFT too many fraction digits", DDS_PF, 15, TK_PF_DFT, "1.234", DEC_PAR, kZoned5_2, 5261},
    // Literals against the field.
    {"VALUES literal longer than field", DDS_DSPF, 6, TK_VALUES, "'ABCDEF'", CHAR_PAR, kChar5, 5240},
    {"HLPTITLE 56", DDS_DSPF, 6, TK_HLPTITLE, nullptr /* 56 characters */, CHAR_PAR, kChar10, 7534},
    {"EDTWRD double-byte", DDS_DSPF, 6, TK_EDTWRD, "'\x1E\x41\x41\x1F'", DBCS_PAR, kChar10, 7510},
    {"message length 133", DDS_DSPF, 56, TK_MSGCON, "133", NUM_PAR, kChar10, 7494},
    {"line number minus", DDS_DSPF, 51, TK_WINDOW, "-3", NEG_NUM_PAR, kChar10, 8101},
    {"VARLEN 0", DDS_LF, 81, TK_LF_VARLEN, "0", NUM_PAR, kChar10, 7494},
    {"JOIN second 1", DDS_LF, 32, TK_LF_JOIN, "1", NUM_PAR, kChar10, 7556},
    {"JOIN of six digits", DDS_LF, 32, TK_LF_JOIN, "100002", NUM_PAR, kChar10, 7556},
};

// GoogleTest builds a new fixture object for each test, but the rows of a loop inside one test
// share it. That is why the loops set file type, field or flags again for each row.
class ParValidateTest : public CheckRun {};

TEST_F(ParValidateTest, RefusesAndAcceptsByKindAndKeyword) {
  // Stands in for the row whose text is null: 56 characters between the apostrophes, 58 in all. A
  // further row with a null text would get this title too.
  const std::string longTitle = "'" + std::string(56, 'X') + "'";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    useFile(c.file);
    shape(c.field);
    // The JOIN rows are about the second parameter, for which a value of 1 is refused.
    if (c.token == TK_LF_JOIN) scanRun.ParCnt = 2;
    // The row is recognised by its description, so rewording that text in the table would silently
    // drop the select/omit setting the row depends on.
    if (std::string(c.what) == "LF select/omit two separators") scanRun.SpecType = SPEC_SLTOMT;
    setParameter(c.text ? c.text : longTitle.c_str());
    // Starts as null for each row, so that a node found afterwards must come from this call and a
    // null after a refusal proves that none was made.
    ND_Parm* parm = nullptr;
    const unsigned rc = ParValidate(c.kind, &parm, 50, c.token, c.syntax);
    EXPECT_EQ(rc, c.expected);
    if (c.expected) {
      EXPECT_EQ(scanRun.ErrInKwParm, 1);
      EXPECT_EQ(parm, nullptr) << "a refused value makes no node";
    } else {
      // ASSERT leaves the whole test function, so a missing node here also stops the rows that
      // follow, whereas a failed EXPECT lets them run.
      ASSERT_NE(parm, nullptr);
      EXPECT_EQ(parm->parmType, c.kind);
      EXPECT_EQ(parm->parmForm, c.syntax);
      EXPECT_EQ(parm->column, 50);
    }
  }
}

// The kind decides which member of parmValue receives the result: ch for 46, num16 for 12, token
// for 2 and text for 6.
TEST_F(ParValidateTest, StoresValuesByKind) {
  ND_Parm* parm = nullptr;
  setParameter("+05");
  ASSERT_EQ(ParValidate(46, &parm, 50, TK_EDTCDE, POS_NUM_PAR), 0u);
  // The sign and the leading zero are dropped, and what remains is stored as the character '5',
  // not as the number 5.
  EXPECT_EQ(parm->parmValue.ch, '5');

  parm = nullptr;
  setParameter("12");
  ASSERT_EQ(ParValidate(12, &parm, 50, TK_SFLPAG, NUM_PAR), 0u);
  EXPECT_EQ(parm->parmValue.num16, 12);

  parm = nullptr;
  setParameter("*NULL");
  ASSERT_EQ(ParValidate(2, &parm, 50, TK_LF_STAR_NULL, NAME_PAR), 0u);
  EXPECT_EQ(parm->parmValue.token, TK_LF_STAR_NULL);

  parm = nullptr;
  setParameter("'Customer'");
  ASSERT_EQ(ParValidate(6, &parm, 50, TK_TEXT, CHAR_PAR), 0u);
  ASSERT_NE(parm->parmValue.text, nullptr);
  EXPECT_STREQ(parm->parmValue.text, "'Customer'");
  // The text is stored with its apostrophes: eight letters and two apostrophes make 10.
  EXPECT_EQ(parm->parmTextLength, 10);
  EXPECT_TRUE(parm->parmFlags2 & PF2_LITERAL) << "a TEXT literal is marked";
  EXPECT_TRUE(keyword_.kwdStatus & KS_QUOTED);
}

// With Pass1 at zero the caller brings the node. The pointer must come back unchanged, while the
// value is still written into that node.
TEST_F(ParValidateTest, LaterPassChecksWithoutMakingNodes) {
  ND_Parm existing{};
  existing.nodeType = NT_PARM;
  ND_Parm* parm = &existing;
  scanRun.Pass1 = 0;
  setParameter("7");
  ASSERT_EQ(ParValidate(12, &parm, 50, TK_SFLPAG, NUM_PAR), 0u);
  EXPECT_EQ(parm, &existing);
  EXPECT_EQ(existing.parmValue.num16, 7);
}

// The limit counts the characters between the apostrophes, so a literal of 52 characters in all
// passes silently. One more is still accepted with a node and a return of 0; the excess shows only
// in the reported message and in the error flag on the keyword.
TEST_F(ParValidateTest, TextOverFiftyIsReportedAndKept) {
  ND_Parm* parm = nullptr;
  setParameter("'" + std::string(50, 'T') + "'");
  EXPECT_EQ(ParValidate(6, &parm, 50, TK_TEXT, CHAR_PAR), 0u);
  EXPECT_TRUE(reported().empty());

  parm = nullptr;
  setParameter("'" + std::string(51, 'T') + "'");
  EXPECT_EQ(ParValidate(6, &parm, 50, TK_TEXT, CHAR_PAR), 0u);
  EXPECT_NE(parm, nullptr);
  EXPECT_EQ(reported(), std::vector<unsigned long>{5262});
  EXPECT_TRUE(keyword_.nodeFlags & ND_IN_ERROR);
}

// A value that is no number keeps its keyword counting for the queries
// that accept kept keywords, except in a select/omit specification.
TEST_F(ParValidateTest, AWrongValueKeepsItsKeywordOutsideSelectOmit) {
  struct KeptCase {
    DDS_TYPES file;
    SpecLevels spec;
    int token;
    bool kept;
  };
  // TK_LF_VALUES appears under both specification levels with opposite results, so it is the level
  // and not the keyword that decides. The trace prints only the token, which is the same for these
  // two rows.
  const KeptCase cases[] = {
      {DDS_DSPF, SPEC_FIELD, TK_VALUES, true},     {DDS_PF, SPEC_FIELD, TK_PF_RANGE, true},
      {DDS_LF, SPEC_FIELD, TK_LF_VALUES, true},    {DDS_LF, SPEC_SLTOMT, TK_LF_VALUES, false},
      {DDS_LF, SPEC_SLTOMT, TK_LF_RANGE, false},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.token);
    useFile(c.file);
    scanRun.SpecType = c.spec;
    // The keyword node is shared by the rows, and a kept flag left by an earlier one would hide a
    // missing flag or spoil a row that expects none.
    keyword_.nodeFlags = 0;
    setParameter("ABC");
    ND_Parm* parm = nullptr;
    EXPECT_EQ(ParValidate(0, &parm, 50, c.token, NAME_PAR), 7510u);
    EXPECT_EQ((keyword_.nodeFlags & ND_KEPT) != 0, c.kept);
  }
}

// Two decimals turn 1.234 into 1.23 with a message, and the value is accepted. The same text on
// the same field is refused with 5261 when the keyword is the PF default, so the cut depends on
// the keyword.
TEST_F(ParValidateTest, DecimalValueIsCutToFieldDecimals) {
  shape(kZoned5_2);
  ND_Parm* parm = nullptr;
  setParameter("1.234");
  ASSERT_EQ(ParValidate(15, &parm, 50, TK_VALUES, DEC_PAR), 0u);
  EXPECT_STREQ(parm->parmValue.text, "1.23");
  // Must be an ASSERT, because the next check reads the first diagnostic and needs it to exist.
  ASSERT_EQ(reported(), std::vector<unsigned long>{5253});
  EXPECT_EQ(diags_->diagnostics()[0].insert1, IString("VALUES"));
  EXPECT_TRUE(keyword_.nodeFlags & ND_REPORTED);
}

// A slash with no name before it is repaired, not refused: the return is 0 and the stored name has
// lost the slash. Two slashes in a row, as in the table, are refused with 8122.
TEST_F(ParValidateTest, StraySlashIsReportedAndRemoved) {
  ND_Parm* parm = nullptr;
  setParameter("/FILE");
  EXPECT_EQ(ParValidate(31, &parm, 50, TK_REF, NAME_PAR), 0u);
  EXPECT_EQ(reported(), std::vector<unsigned long>{8120});
  EXPECT_STREQ(parm->parmValue.text, "FILE");
}

TEST_F(ParValidateTest, QualifiedNameRecordsWhereTheObjectPartStands) {
  ND_Parm* parm = nullptr;
  setParameter("LIB/FILE");
  // The name starts in column 57 and "LIB/" takes four columns, so FILE begins at 57 + 4 = 61. The
  // position has to be in scanRun before the call.
  scanRun.FileNamePos = 61;
  ASSERT_EQ(ParValidate(31, &parm, 57, TK_REF, NAME_PAR), 0u);
  ASSERT_NE(parm->namePosition, nullptr);
  EXPECT_EQ(parm->namePosition->nodeType, NT_POSITION);
  EXPECT_EQ(parm->namePosition->column, 61);
}

// Here a nonzero return does not mean that the node is missing. The parameter itself is good, so
// 7524 comes back with the node kept, and the column and line number are moved to the stray
// character. Callers must not take a nonzero return as proof of a null node.
TEST_F(ParValidateTest, CharacterBehindClosingApostropheIsReported) {
  ND_Parm* parm = nullptr;
  setParameter("'ABC'");
  scanRun.ChrFolwAposPos = 60;
  std::strcpy(scanRun.LNumChrFolwAposPos, "4");
  EXPECT_EQ(ParValidate(6, &parm, 50, TK_TEXT, CHAR_PAR), 7524u);
  ASSERT_NE(parm, nullptr) << "the parameter stays";
  EXPECT_EQ(parm->column, 60);
  EXPECT_STREQ(scanRun.LineNum, "4");

  // On a refusal the character is reported at once and forgotten.
  useFile(DDS_DSPF);
  parm = nullptr;
  setParameter("'ABC");
  scanRun.ChrFolwAposPos = 61;
  std::strcpy(scanRun.LNumChrFolwAposPos, "5");
  // The return value is taken by the unclosed literal, so 7524 goes out through reported()
  // instead. The position is then zeroed, which keeps the same character from being reported
  // again.
  EXPECT_EQ(ParValidate(6, &parm, 50, TK_TEXT, CHAR_PAR), 7508u);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7524});
  EXPECT_EQ(scanRun.ChrFolwAposPos, 0);
}

TEST_F(ParValidateTest, EditWordCountIsStoredInTheField) {
  shape(kConstant5);
  // Without this mark, three blanks on a field of length 5 would be compared with that length, as
  // in the table, where four blanks on 5 give 7528. The count of 3 is stored in the field all the
  // same.
  field_.constMarks = FMK_CONSTANT;
  ND_Parm* parm = nullptr;
  setParameter("'   '");
  EXPECT_EQ(ParValidate(47, &parm, 50, TK_EDTWRD, CHAR_PAR), 0u) << "constants are not compared";
  EXPECT_EQ(field_.editDigits, 3);
}

TEST_F(ParValidateTest, DfnlinBeyondThePageIsReported) {
  useFile(DDS_PRTF);
  file_->prtfProps.pageLength = 20;
  ND_Parm* parm = nullptr;
  setParameter("30");
  EXPECT_EQ(ParValidate(25, &parm, 50, TK_PRTF_DFNLIN, NUM_PAR), 0u);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7868});
}

TEST_F(ParValidateTest, CcsidWithoutHostIsAcceptedWithWarning) {
  ND_Parm* parm = nullptr;
  setParameter("37");
  EXPECT_EQ(ParValidate(82, &parm, 50, TK_PF_CCSID, NUM_PAR), 0u);
  EXPECT_EQ(reported(), std::vector<unsigned long>{95});
  // The largest 16-bit value is 65535. Cut to 16 bits, 70000 would become 4464 and look like an
  // ordinary number, so the range has to be checked before the value is narrowed.
  setParameter("70000");
  parm = nullptr;
  EXPECT_EQ(ParValidate(82, &parm, 50, TK_PF_CCSID, NUM_PAR), 7494u) << "beyond 16 bits";
}

// SetActualParmType goes by the kind alone. ChkActualParmType also looks at the text and the file
// type.
TEST(ParmTypes, SetAndCheckActualParmType) {
  EXPECT_EQ(SetActualParmType(6), CHAR_PAR);
  EXPECT_EQ(SetActualParmType(7), DBCS_PAR);
  EXPECT_EQ(SetActualParmType(8), MIXED_PAR);
  EXPECT_EQ(SetActualParmType(9), GRAPHIC_PAR);
  EXPECT_EQ(SetActualParmType(24), HEX_PAR);
  EXPECT_EQ(SetActualParmType(30), HEX_PAR);
  EXPECT_EQ(SetActualParmType(12), NAME_PAR);

  ND_File printer{};
  SetFileType(&printer, SRC_PRTF);
  ND_File display{};
  SetFileType(&display, SRC_DSPF);
  struct TypeCase {
    const char* text;
    par_type kind;
    ND_File* file;
    ParmType expected;
  };
  // For a quoted text without a prefix the kind picks the syntax, so 'AB' gives three different
  // results for 6, 7 and 8. With kind 0 the text decides: a prefix X or G, a sign, or a separator.
  // A sign between digits makes a bad number, while a letter behind a digit makes a name. "AB~"
  // depends on the file type as well.
  const TypeCase cases[] = {
      {"'AB'", 6, &display, CHAR_PAR},   {"'AB'", 7, &display, DBCS_PAR},
      {"'AB'", 8, &display, MIXED_PAR},  {"X'AB'", 0, &display, HEX_PAR},
      {"G'AB'", 0, &display, GRAPHIC_PAR}, {"12", 0, &display, NUM_PAR},
      {"+12", 0, &display, POS_NUM_PAR}, {"-1.5", 0, &display, NEG_DEC_PAR},
      {"1+2", 0, &display, BAD_NUM_PAR}, {"AB~", 0, &printer, 13},
      {"AB~", 0, &display, NAME_PAR},    {"1AB", 0, &printer, NAME_PAR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The texts are string literals, so the cast is valid only while the function does not write
    // through the pointer. The length leaves out the terminator.
    EXPECT_EQ(ChkActualParmType(const_cast<char*>(c.text), static_cast<short>(std::strlen(c.text)),
                                c.kind, c.file),
              c.expected);
  }
}

// CompareStr goes by the lengths passed in, and a text that is the beginning of the other sorts
// before it: AB comes before ABC.
TEST(ParmTypes, CompareStrAndStrNumCmp) {
  char abc[] = "ABC", abd[] = "ABD", ab[] = "AB";
  EXPECT_EQ(CompareStr(abc, abd, 3, 3), -1);
  EXPECT_EQ(CompareStr(abc, ab, 3, 2), 1);
  EXPECT_EQ(CompareStr(ab, abc, 2, 3), -1);
  EXPECT_EQ(CompareStr(abc, abc, 3, 3), 0);

  struct NumCase {
    const char* a;
    const char* b;
    int expected;
  };
  // Values are compared as numbers, not as text: 10 is greater than 9, and 0.01 is less than 0.1.
  // Comma and point are the same separator, and closing zeros, outer blanks and a plus sign make
  // no difference. A null sorts below a number and equals another null.
  const NumCase cases[] = {
      {"1", "1.0", 0},   {"-1", "1", -1},     {"-2", "-1", -1}, {"10", "9", 1},
      {"1,5", "1.50", 0}, {nullptr, "1", -1}, {nullptr, nullptr, 0}, {" 5 ", "+5", 0},
      {"0.01", "0.1", -1},
  };
  for (const auto& c : cases) {
    // The nulls are replaced for the trace because a std::string must not be built from a null
    // pointer; StrNumCmp itself still receives them.
    SCOPED_TRACE(std::string(c.a ? c.a : "(none)") + " vs " + (c.b ? c.b : "(none)"));
    EXPECT_EQ(StrNumCmp(const_cast<char*>(c.a), const_cast<char*>(c.b)), c.expected);
  }
}

}  // namespace
