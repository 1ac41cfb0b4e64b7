/*
 * Runs the common keyword checks against hand-built fields and compares message numbers and error
 * flags with the expected ones. A test shapes field_, hangs keywords on its chain or the file's,
 * and then calls a check, either with the keyword itself or through the global scanRun. Because
 * scanRun, field_ and the diagnostics are shared state, the file type is chosen first, then the
 * shape, the keywords and last scanRun.CurKeywd. Some checks return a message number, while others
 * add to the list that reported() reads.
 */
#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/kwdhandlers.h"

#include "checkfixture.h"

namespace {

class CommonChecksTest : public CheckRun {
protected:
  // Pass1 is cleared after the base setup, and the tests that call useFile and then report through
  // diagnostics clear it again.
  void SetUp() override {
    CheckRun::SetUp();
    scanRun.Pass1 = 0;
  }
};

// Type, length and decimal positions, each number followed by its mark; a blank last mark means
// the shape gives no decimal positions itself.
const FieldShape kChar5{'A', 5, '=', 0, ' '};
const FieldShape kZoned5_2{'S', 5, '=', 2, '='};

TEST_F(CommonChecksTest, RepeatedCharacterValueIsReportedAndMarked) {
  shape(kChar5);
  // Kept in a variable because the error must land on the repeat at position 60, not on the first
  // 'A' at 52 or on the keyword.
  ND_Parm* third = textParm(0, "'A'", CHAR_PAR, 60);
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_VALUES,
                             {textParm(0, "'A'", CHAR_PAR, 52), textParm(0, "'B'", CHAR_PAR, 56), third});
  ChkCommonKwdParms(k);
  ASSERT_EQ(reported(), std::vector<unsigned long>{5241});
  EXPECT_EQ(diags_->diagnostics()[0].position, 60u);
  EXPECT_TRUE(third->nodeFlags & ND_IN_ERROR);
  EXPECT_FALSE(k->nodeFlags & ND_IN_ERROR);
}

TEST_F(CommonChecksTest, RepeatedNumericValueIsFoundByValue) {
  shape(kZoned5_2);
  // The two values differ in text and in parameter type, so only a numeric comparison can find
  // them equal.
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_VALUES,
                             {textParm(0, "1", NUM_PAR, 52), textParm(0, "1.0", DEC_PAR, 56)});
  ChkCommonKwdParms(k);
  EXPECT_EQ(reported(), std::vector<unsigned long>{5241});
}

TEST_F(CommonChecksTest, NumericRangeMustAscend) {
  struct Case {
    const char* low;
    const char* high;
    bool refused;
  };
  // Bounds must ascend strictly: 5..5 is refused just like 9..1. The last pair covers a sign and a
  // fraction.
  const Case cases[] = {{"5", "5", true}, {"9", "1", true}, {"1", "9", false}, {"-2", "1.5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.low) + ".." + c.high);
    // The whole setup is repeated in each round, since the expected list holds this round's
    // messages alone.
    useFile(DDS_DSPF);
    scanRun.Pass1 = 0;
    shape(kZoned5_2);
    ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_RANGE,
                               {textParm(0, c.low, NUM_PAR, 51), textParm(0, c.high, NUM_PAR, 54)});
    ChkCommonKwdParms(k);
    EXPECT_EQ(reported(), c.refused ? std::vector<unsigned long>{5239} : std::vector<unsigned long>{});
    // Empties the chain so that the next round's keyword is the only one on it.
    field_.fieldKeywords = nullptr;
  }
}

TEST_F(CommonChecksTest, EditCodeYAndWNeedTheirLengths) {
  struct Case {
    char code;
    int32_t length;
    bool refused;
  };
  // The cases sit on both sides of each limit: Y passes at 8 and fails at 9, W fails at 4 and
  // passes at 5.
  const Case cases[] = {{'Y', 9, true}, {'Y', 8, false}, {'Y', 3, false}, {'W', 4, true}, {'W', 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " on " + std::to_string(c.length));
    useFile(DDS_DSPF);
    scanRun.Pass1 = 0;
    shape(FieldShape{'Y', c.length, '=', 0, '='});
    ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_EDTCDE, {charParm(46, c.code)});
    ChkCommonKwdParms(k);
    EXPECT_EQ(reported(), c.refused ? std::vector<unsigned long>{7560} : std::vector<unsigned long>{});
    EXPECT_EQ(static_cast<bool>(k->nodeFlags & ND_IN_ERROR), c.refused);
    field_.fieldKeywords = nullptr;
  }
}

TEST_F(CommonChecksTest, DefaultLongerThanFieldMarksTheField) {
  shape(kChar5);
  // Six characters between the quotes against a field length of 5. Both the field and the keyword
  // get marked.
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_DFT, {textParm(6, "'ABCDEF'", CHAR_PAR)});
  ChkCommonKwdParms(k);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7548});
  EXPECT_TRUE(field_.nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(k->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(k->kwdStatus & KS_SOFT_ERROR);
}

TEST_F(CommonChecksTest, MissingParenthesisRefusesAnOtherwiseGoodKeyword) {
  shape(kChar5);
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_DFT, {textParm(6, "'AB'", CHAR_PAR)});
  // 'AB' fits the field, so this flag is the sole ground for refusal. The check then sets flags
  // but adds no message.
  k->kwdStatus |= KS_NO_CLOSE_PAREN;
  ChkCommonKwdParms(k);
  EXPECT_TRUE(reported().empty());
  EXPECT_TRUE(k->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(k->kwdStatus & KS_REFUSED);
}

// Adds no state of its own; its tests each switch to a physical or logical file before checking.
class DatabaseFieldTest : public CommonChecksTest {};

TEST_F(DatabaseFieldTest, EditCodeOnCharacterFieldIsRefusedByShift) {
  useFile(DDS_PF);
  scanRun.Pass1 = 0;
  shape(FieldShape{'A', 5, '=', 0, ' '});
  ND_Keyword* k = addKeyword(&field_.fieldKeywords, TK_PF_EDTCDE, {charParm(46, '1')});
  // The direct call hands back the number; the list checked below holds 5243 just once, from the
  // walk over the chain.
  EXPECT_EQ(ChkShift(TK_PF_EDTCDE, TK_INVALID, 1), 5243u);
  // Clears marks the direct call may have left, so the walk starts from an unmarked keyword.
  k->nodeFlags = 0;
  scanRun.CurKeywd = field_.fieldKeywords;
  ChkKwAllowWithPosEntries();
  EXPECT_EQ(reported(), std::vector<unsigned long>{5243});
  EXPECT_TRUE(k->kwdStatus & KS_PARM_ERROR);
  // The walk advances CurKeywd itself and leaves it null at the end, so it must be set again
  // before another walk.
  EXPECT_EQ(scanRun.CurKeywd, nullptr);
}

TEST_F(DatabaseFieldTest, FloatOfDoubleLengthNeedsDoublePrecision) {
  useFile(DDS_PF);
  scanRun.Pass1 = 0;
  shape(FieldShape{'F', 12, '=', 2, '='});
  // With no keyword to walk, the positional entries are still checked: length 12 without double
  // precision gives 7635 and marks the length.
  scanRun.CurKeywd = nullptr;
  ChkKwAllowWithPosEntries();
  EXPECT_EQ(reported(), std::vector<unsigned long>{7635});
  EXPECT_EQ(field_.lenMark[0], 'I');
  EXPECT_EQ(field_.lenMark[1], 'I');
  EXPECT_TRUE(field_.nodeFlags & ND_IN_ERROR);

  useFile(DDS_PF);
  scanRun.Pass1 = 0;
  shape(FieldShape{'F', 12, '=', 2, '='});
  // Same shape as before, but *DOUBLE on the chain makes length 12 acceptable. The token comes
  // from the parameter table, so the name must be found there.
  addKeyword(&field_.fieldKeywords, TK_PF_FLTPCN, {tokenParm(2, Schpmtab("*DOUBLE", PF_fltpcn_par)->token)});
  scanRun.CurKeywd = field_.fieldKeywords;
  ChkKwAllowWithPosEntries();
  EXPECT_TRUE(field_.fieldMarksA & FMA_DOUBLE_FLOAT);
  EXPECT_TRUE(reported().empty());
}

TEST_F(DatabaseFieldTest, LogicalDateFormatOnZonedFieldFollowsThePhysicalField) {
  for (const char physical : {'L', 'S'}) {
    SCOPED_TRACE(std::string("physical type ") + physical);
    useFile(DDS_LF);
    scanRun.Pass1 = 0;
    shape(FieldShape{'S', 8, '=', 0, ' '});  // decimal positions come from the reference
    ND_Ref ref{};
    ref.refType = static_cast<uint8_t>(physical);
    field_.fieldRef = &ref;
    addKeyword(&field_.fieldKeywords, TK_LF_DATFMT, {});
    scanRun.CurKeywd = field_.fieldKeywords;
    // The field stays zoned in both rounds; only the referenced type decides, 'L' being accepted
    // and 'S' giving 7554.
    EXPECT_EQ(ChkShift(TK_LF_DATFMT, TK_INVALID, 1), physical == 'L' ? 0u : 7554u);
    // ref lives for one round only, so the field must not keep pointing at it.
    field_.fieldRef = nullptr;
  }
}

TEST_F(DatabaseFieldTest, KeywordLevelAndRepetition) {
  useFile(DDS_LF);
  const keyword_table* unique = KeywordEntryOfToken(TK_LF_UNIQUE);
  ASSERT_NE(unique, nullptr);
  scanRun.SpecType = SPEC_FILE;
  addKeyword(&file_->fileKeywords, TK_LF_UNIQUE, {});
  ND_Keyword* second = addKeyword(&file_->fileKeywords, TK_LF_UNIQUE, {});
  // Repetition is judged from the current keyword: the second UNIQUE gives 7492, while the first,
  // with the same chain, gives 0.
  scanRun.CurKeywd = second;
  EXPECT_EQ(CheckDBKeywordAllow(const_cast<keyword_table*>(unique), KEYWORD_TABLE_ENTRY, nullptr), 7492u);
  scanRun.CurKeywd = file_->fileKeywords;
  EXPECT_EQ(CheckDBKeywordAllow(const_cast<keyword_table*>(unique), KEYWORD_TABLE_ENTRY, nullptr), 0u);
  // CurKeywd still points at the first UNIQUE, which just passed, so 7486 comes from the level
  // alone.
  scanRun.SpecType = SPEC_FIELD;
  EXPECT_EQ(CheckDBKeywordAllow(const_cast<keyword_table*>(unique), KEYWORD_TABLE_ENTRY, nullptr), 7486u);
  scanRun.SpecType = SPEC_HELP;  // levels without a bit pass
  EXPECT_EQ(CheckDBKeywordAllow(const_cast<keyword_table*>(unique), KEYWORD_TABLE_ENTRY, nullptr), 0u);
}

// Needs no fixture, as the result depends on the three arguments.
TEST(KeyDataTypes, DataTypeAgainstMask) {
  struct Case {
    short mask;
    char type;
    tokens keyword;
    unsigned expected;
  };
  // The keyword matters as well as the mask: under KT_P, type J gives 5243 for SIGNED but 7950 for
  // DESCEND, and adding KT_O lets it pass. Type L differs likewise between the logical and
  // physical ABSVAL tokens. Zoned S passes the last case although the mask holds only KT_P.
  const Case cases[] = {
      {KT_P | KT_S, 'P', TK_PF_SIGNED, 0},   {KT_P, 'A', TK_PF_SIGNED, 5243},
      {KT_P, 'B', TK_PF_SIGNED, 7950},       {KT_P, 'J', TK_PF_SIGNED, 5243},
      {KT_P, 'J', TK_PF_DESCEND, 7950},      {KT_P | KT_O, 'J', TK_PF_DESCEND, 0},
      {KT_P, 'L', TK_LF_ABSVAL, 5243},       {KT_P, 'L', TK_PF_ABSVAL, 7950},
      {KT_P, 'S', TK_PF_ABSVAL, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " token " + std::to_string(c.keyword));
    EXPECT_EQ(ChkKeyWthDataType(c.mask, c.type, c.keyword), c.expected);
  }
}

TEST_F(CommonChecksTest, UsageOfDatabaseKeyword) {
  useFile(DDS_LF);
  shape(FieldShape{'S', 5, '=', 0, '='});
  // The usage is read from field_, so no keyword has to be on the chain. The same field passes CMP
  // once its usage becomes B.
  field_.fieldUse = 'N';
  EXPECT_EQ(ChkUsage(TK_LF_CMP, TK_INVALID), 7552u) << "CMP allows usage B only";
  field_.fieldUse = 'B';
  EXPECT_EQ(ChkUsage(TK_LF_CMP, TK_INVALID), 0u);
  field_.fieldUse = 'I';
  EXPECT_EQ(ChkUsage(TK_LF_TEXT, TK_INVALID), 0u);
}

}  // namespace
