/*
 * Calls the field and key rules for physical and logical files directly and compares the message
 * numbers they report and the marks they leave on the nodes. The rules take no arguments: they
 * find the current file, field, keyword and key through the global scanRun, so a test builds its
 * nodes, points scanRun at them and then calls the rule. Where a test goes on to a second
 * situation it calls useFile and point again, which starts it with no messages reported.
 */
#include "dds/ddsverify/dbrules.h"

#include "checkfixture.h"

namespace {

class DatabaseRulesTest : public CheckRun {
protected:
  // point() comes last because it takes the raw pointer out of file_; after any later useFile it
  // has to be called again.
  void SetUp() override {
    CheckRun::SetUp();
    useFile(DDS_PF);
    scanRun.Pass1 = 0;
    point();
  }
  // scanRun outlives the test, but the field is a member of the fixture and a key may stand on the
  // test's own stack, so the pointers are cleared before the base class takes its objects down.
  void TearDown() override {
    scanRun.Gsem_FilePtr = nullptr;
    scanRun.Gsem_FldPtr = nullptr;
    scanRun.Gsem_KwdPtr = nullptr;
    scanRun.Gsem_KeyPtr = nullptr;
    CheckRun::TearDown();
  }
  // Also clears the keyword and key pointers, so a test sets those two after this call, not before
  // it.
  void point() {
    scanRun.Gsem_FilePtr = file_.get();
    scanRun.Gsem_FldPtr = &field_;
    scanRun.Gsem_KwdPtr = nullptr;
    scanRun.Gsem_KeyPtr = nullptr;
  }
  // The token of a special value in a keyword's parameter table.
  uint16_t value(int keyword, const char* name) {
    const keyword_table* entry = KeywordEntryOfToken(static_cast<unsigned>(keyword));
    // A null entry skips the loop and ends in the failure below; the table itself ends at an entry
    // with a null name.
    for (const par_table* v = entry ? entry->parms : nullptr; v && v->name; ++v)
      if (std::string(v->name) == name) return v->token;
    // ADD_FAILURE does not leave the test: the rule still runs, with token 0, and the test counts
    // as failed.
    ADD_FAILURE() << "no value " << name;
    return 0;
  }
};

// ABSVAL, DIGIT and ZONE stand together on one key. PFRule403, started from DIGIT, stops at one
// message, while PFRule402, run without a current keyword, gives two and puts both DIGIT and ZONE
// in error.
TEST_F(DatabaseRulesTest, KeyFieldConflicts) {
  ND_Key key{};
  key.nodeType = NT_KEY;
  scanRun.Gsem_KeyPtr = &key;
  addKeyword(&key.keyKeywords, TK_PF_ABSVAL, {});
  ND_Keyword* digit = addKeyword(&key.keyKeywords, TK_PF_DIGIT, {});
  ND_Keyword* zone = addKeyword(&key.keyKeywords, TK_PF_ZONE, {});
  scanRun.Gsem_KwdPtr = digit;
  PFRule403();
  EXPECT_EQ(reported(), std::vector<unsigned long>{7586}) << "ABSVAL decides first";

  useFile(DDS_PF);
  point();
  scanRun.Gsem_KeyPtr = &key;
  // Takes away any mark left by PFRule403, so that the check of DIGIT below shows the work of
  // PFRule402 alone.
  digit->nodeFlags = 0;
  PFRule402();
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7586, 7586}));
  EXPECT_TRUE(digit->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(zone->nodeFlags & ND_IN_ERROR);
}

// The rows stand on both sides of each limit: ALWNULL accepts 32765 and refuses 32766, VARLEN
// accepts 32740 and refuses 32741. A field that is both variable in length and null-capable is
// refused at 32740 already, whichever of the two rules looks at it.
TEST_F(DatabaseRulesTest, AlwnullAndVarlenLengthLimits) {
  struct Case {
    void (*rule)();
    int token;
    int32_t length;
    bool varlen;
    bool nullCapable;
    bool refused;
  };
  const Case cases[] = {
      {PFRule310, TK_PF_ALWNULL, 32765, false, false, false},
      {PFRule310, TK_PF_ALWNULL, 32766, false, false, true},
      {PFRule310, TK_PF_ALWNULL, 32740, true, false, true},
      {DBRule308, TK_PF_VARLEN, 32740, false, false, false},
      {DBRule308, TK_PF_VARLEN, 32741, false, false, true},
      {DBRule308, TK_PF_VARLEN, 32740, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.token) + " " + std::to_string(c.length));
    useFile(DDS_PF);
    point();
    shape(FieldShape{'A', c.length, '=', 0, ' '});
    if (c.nullCapable) field_.compFlags |= FCF_NULL_CAPABLE;
    if (c.varlen) addKeyword(&field_.fieldKeywords, TK_PF_VARLEN, {});
    scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, c.token, {numberParm(81, 100)});
    c.rule();
    EXPECT_EQ(reported(), c.refused ? std::vector<unsigned long>{7426} : std::vector<unsigned long>{});
    // A refused length is marked 'I' on the field as well as reported.
    EXPECT_EQ(field_.lenMark[1], c.refused ? 'I' : '=');
  }
}

TEST_F(DatabaseRulesTest, EmptyDefaultNeedsVariableLength) {
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_DFT, {textParm(0, "''", CHAR_PAR)});
  PFRule309();
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7520, 7530}));
  EXPECT_TRUE(scanRun.Gsem_KwdPtr->nodeFlags & ND_IN_ERROR);

  useFile(DDS_PF);
  point();
  ND_Keyword* inheritedDft = addKeyword(&field_.fieldKeywords, TK_PF_DFT, {textParm(0, "''", CHAR_PAR)});
  // With ND_CHAIN_END on the keyword the same empty default is still put in error, but without a
  // message.
  inheritedDft->nodeFlags = ND_CHAIN_END;
  scanRun.Gsem_KwdPtr = inheritedDft;
  PFRule309();
  EXPECT_TRUE(reported().empty());
  EXPECT_TRUE(inheritedDft->nodeFlags & ND_IN_ERROR);
}

TEST_F(DatabaseRulesTest, NullDefaultWithoutAlwnullOnDate) {
  shape(FieldShape{'L', 0, ' ', 0, ' '});
  addKeyword(&field_.fieldKeywords, TK_PF_DATFMT, {tokenParm(2, value(TK_PF_DATFMT, "*DMY"))});
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_DFT, {textParm(0, "*NULL", NAME_PAR)});
  PFRule309();
  EXPECT_EQ(reported(), (std::vector<unsigned long>{7520, 7532, 7977}));
}

TEST_F(DatabaseRulesTest, SeparatorsNeedANonStandardFormat) {
  shape(FieldShape{'L', 0, ' ', 0, ' '});
  addKeyword(&field_.fieldKeywords, TK_PF_DATFMT, {tokenParm(2, value(TK_PF_DATFMT, "*ISO"))});
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_DATSEP, {textParm(6, "'-'", CHAR_PAR)});
  DBRule304();
  EXPECT_EQ(reported(), std::vector<unsigned long>{7549});

  useFile(DDS_PF);
  point();
  shape(FieldShape{'L', 0, ' ', 0, ' '});
  addKeyword(&field_.fieldKeywords, TK_PF_DATFMT, {tokenParm(2, value(TK_PF_DATFMT, "*DMY"))});
  ND_Parm* literal = textParm(6, "'--'", CHAR_PAR, 61);
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_DATSEP, {literal});
  DBRule304();
  // ASSERT stops the test here if the list differs, since the next lines read element 0.
  ASSERT_EQ(reported(), std::vector<unsigned long>{7494});
  EXPECT_EQ(diags_->diagnostics()[0].insert1, IString("DATSEP"));
  EXPECT_EQ(diags_->diagnostics()[0].position, 61u);

  useFile(DDS_PF);
  point();
  shape(FieldShape{'A', 5, '=', 0, ' '});
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_DATSEP, {textParm(6, "'-'", CHAR_PAR)});
  DBRule304();
  EXPECT_EQ(reported(), std::vector<unsigned long>{7554}) << "only the type is reported";

  useFile(DDS_PF);
  point();
  shape(FieldShape{'T', 0, ' ', 0, ' '});
  ND_Keyword* timsep = addKeyword(&field_.fieldKeywords, TK_PF_TIMSEP, {textParm(6, "':'", CHAR_PAR)});
  // This time the format is the current keyword and the separator is the one found beside it on
  // the field.
  scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_PF_TIMFMT, {tokenParm(2, value(TK_PF_TIMFMT, "*USA"))});
  DBRule307();
  EXPECT_EQ(reported(), std::vector<unsigned long>{7549});
  EXPECT_FALSE(timsep->nodeFlags & ND_IN_ERROR) << "the TIMSEP stays usable";
}

// Job format 26 makes the *JOB date 6 long without a message; format 0, with jobAttrs off, makes
// it 8 long and reports 95.
TEST_F(DatabaseRulesTest, LogicalJobDateFormatLength) {
  for (const uint8_t jobFormat : {uint8_t{26}, uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(jobFormat));
    useFile(DDS_LF);
    point();
    file_->jobDateFormat = jobFormat;
    file_->jobAttrs = jobFormat == 26;
    shape(FieldShape{'L', 0, ' ', 0, ' '});
    scanRun.Gsem_KwdPtr = addKeyword(&field_.fieldKeywords, TK_LF_DATFMT, {tokenParm(2, value(TK_LF_DATFMT, "*JOB"))});
    DBRule305();
    EXPECT_EQ(field_.length, jobFormat == 26 ? 6 : 8);
    EXPECT_EQ(reported(), jobFormat == 26 ? std::vector<unsigned long>{} : std::vector<unsigned long>{95});
  }
}

}  // namespace
