// Field rules for value and validity keywords that exclude each other.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

// Runs the rules for value and validity keywords against a single field built in memory, then
// compares the findings and error flags they leave behind. A test adds keywords to `field`, hands
// them to row() in the order under test, and reads ids(), findings() and the flag helpers. Tests
// with several cases call SetUp() again at the top of each pass, because the keywords and findings
// of one pass must not reach the next; keyword pointers taken before that call belong to the
// earlier pass.
class ValueKwdRules : public RuleRun {
protected:
  void SetUp() override {
    // The base set-up has to come first, since the record and the field are added to what it
    // prepares.
    RuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "FLD", 5, 10, 10, 'B', 'A');
  }
  // Runs `rule` as the driver runs a row: only for a keyword not in error.
  void row(ND_Keyword* k, void (*rule)(void)) {
    // When the first row of a test puts the second keyword in error, the second rule is not called
    // at all. Tests that swap two rows count on this skip as well as on the rules themselves.
    if (inError(k)) return;
    at(record, field, k);
    rule();
  }
  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
};

using Ids = std::vector<unsigned long>;

// DFT takes the finding in both orders and MSGID must stay out of error, so a rule that reported
// whichever keyword its row stands on would fail the pass with the MSGID row first.
TEST_F(ValueKwdRules, DftAndMsgidGiveOneFindingOnDftWhicheverRowRunsFirst) {
  for (bool dftFirst : {true, false}) {
    SCOPED_TRACE(dftFirst ? "DFT row first" : "MSGID row first");
    SetUp();
    ND_Keyword* dft = kwd(field, TK_DFT, {textParm(PAR_CHAR_LITERAL, "'X'", CHAR_PAR)});
    ND_Keyword* msgid = kwd(field, TK_MSGID, {textParm(20, "USR0001", NAME_PAR)});
    if (dftFirst) {
      row(dft, Rule210);
      row(msgid, Rule201);
    } else {
      row(msgid, Rule201);
      row(dft, Rule210);
    }
    // This must be an ASSERT: it leaves the test on a mismatch, so findings()[0] below is never
    // read from an empty list.
    ASSERT_EQ(ids(), Ids{7707});
    EXPECT_EQ(findings()[0].line, lineOf(dft));
    EXPECT_EQ(findings()[0].insert1, "DFT");
    EXPECT_TRUE(softFlagged(dft));
    EXPECT_FALSE(inError(msgid));
  }
}

TEST_F(ValueKwdRules, DftHardFlagsOwnEditCodeAndSoftFlagsAnInheritedOne) {
  for (bool inherited : {false, true}) {
    SCOPED_TRACE(inherited ? "EDTCDE from the referenced field" : "EDTCDE written");
    SetUp();
    ND_Keyword* dft = kwd(field, TK_DFT, {textParm(PAR_CHAR_LITERAL, "'X'", CHAR_PAR)});
    ND_Keyword* edtcde = kwd(field, TK_EDTCDE, {charParm(46, 'Z')});
    // The flag makes EDTCDE count as taken from the referenced field, so there is no keyword in
    // this field's own source to point at.
    if (inherited) edtcde->nodeFlags |= ND_CHAIN_END;
    row(dft, Rule210);
    ASSERT_EQ(ids(), Ids{7577});
    const RuleFinding f = findings()[0];
    EXPECT_EQ(f.insert1, "EDTCDE");
    if (inherited) {
      // The finding falls back to the field's line and marks a single column, 28. The number stays
      // 7577 in both passes; place and severity are what change, soft here and hard for a written
      // EDTCDE.
      EXPECT_EQ(f.line, lineOf(field));
      EXPECT_EQ(f.position, 28u);
      EXPECT_EQ(f.length, 1u);
      EXPECT_TRUE(softFlagged(edtcde));
    } else {
      EXPECT_EQ(f.line, lineOf(edtcde));
      EXPECT_TRUE(hardFlagged(edtcde));
    }
    EXPECT_FALSE(inError(dft));
  }
}

TEST_F(ValueKwdRules, MsgconAndDftGiveOneFindingOnMsgcon) {
  for (bool msgconFirst : {true, false}) {
    SCOPED_TRACE(msgconFirst ? "MSGCON row first" : "DFT row first");
    SetUp();
    // Set after SetUp() in each pass, so it holds whatever the base set-up does to scanRun.
    scanRun.InterSemChk = 1;
    ND_Keyword* msgcon = kwd(field, TK_MSGCON, {numberParm(PAR_NUMBER, 10)});
    ND_Keyword* dft = kwd(field, TK_DFT, {textParm(PAR_CHAR_LITERAL, "'X'", CHAR_PAR)});
    if (msgconFirst) {
      row(msgcon, Rule202);
      row(dft, Rule210);
    } else {
      row(dft, Rule210);
      row(msgcon, Rule202);
    }
    ASSERT_EQ(ids(), Ids{7577});
    EXPECT_EQ(findings()[0].insert1, "MSGCON");
    EXPECT_EQ(findings()[0].line, lineOf(msgcon));
    // The roles differ from the MSGID pair: here DFT is the keyword that survives, and MSGCON is
    // flagged hard instead of soft.
    EXPECT_TRUE(hardFlagged(msgcon));
    EXPECT_FALSE(inError(dft));
  }
}

TEST_F(ValueKwdRules, MsgconHardFlagsContentKeywords) {
  scanRun.InterSemChk = 1;
  ND_Keyword* msgcon = kwd(field, TK_MSGCON, {numberParm(PAR_NUMBER, 10)});
  ND_Keyword* date = kwd(field, TK_DATE);
  ND_Keyword* user = kwd(field, TK_USER);
  // One MSGCON row has to report both content keywords, in the order they were added to the field;
  // neither DATE nor USER gets a row of its own.
  row(msgcon, Rule202);
  // The outer parentheses keep the preprocessor from splitting the list at its comma into an extra
  // macro argument.
  ASSERT_EQ(ids(), (Ids{7628, 7628}));
  EXPECT_EQ(findings()[0].insert1, "DATE");
  EXPECT_EQ(findings()[1].insert1, "USER");
  EXPECT_TRUE(hardFlagged(date));
  EXPECT_TRUE(hardFlagged(user));
  EXPECT_FALSE(inError(msgcon));
}

TEST_F(ValueKwdRules, RepeatedMsgidMustBeConditionedExceptTheLast) {
  ND_Keyword* first = kwd(field, TK_MSGID, {textParm(20, "USR0001", NAME_PAR)});
  ND_Keyword* last = kwd(field, TK_MSGID, {textParm(20, "USR0002", NAME_PAR)});
  // Both keywords start out checkable so that the test can see which one loses the mark: the first
  // does, the last keeps it.
  first->kwdStatus |= KS_CHECKABLE;
  last->kwdStatus |= KS_CHECKABLE;
  // The condition sits on the wrong keyword on purpose. The first MSGID has none although another
  // follows, which gives 8155, and the last has one although nothing follows, which gives 8146.
  conditionByIndicators(last);
  row(first, Rule203);
  row(last, Rule203);
  ASSERT_EQ(ids(), (Ids{8155, 8146}));
  EXPECT_EQ(findings()[0].line, lineOf(first));
  EXPECT_TRUE(softFlagged(first));
  EXPECT_FALSE(checkable(first));
  const RuleFinding note = findings()[1];
  EXPECT_EQ(note.line, lineOf(last));
  // The note marks columns 6 to 15 of the last keyword's line (6 + 10 - 1 = 15), not the keyword
  // itself.
  EXPECT_EQ(note.position, 6u);
  EXPECT_EQ(note.length, 10u);
  EXPECT_TRUE(softFlagged(last));
  EXPECT_TRUE(checkable(last));
  EXPECT_TRUE(softFlagged(field));
}

TEST_F(ValueKwdRules, ValuesAgainstModulusAndNameChecks) {
  struct Case {
    const char* what;
    std::vector<uint16_t> checks;  // one CHECK keyword per value, in order
    unsigned long expected;
  };
  // CHECK(VN) alone gives 7574, but with CHECK(M11) after it the single finding is 7573, so the
  // checks on a field are weighed together and not reported one by one.
  const Case cases[] = {
      {"CHECK(M10)", {TK_VAL_M10}, 7572},
      {"CHECK(M11F)", {TK_VAL_M11F}, 7655},
      {"CHECK(VN)", {TK_VAL_VN}, 7574},
      {"CHECK(VN) then CHECK(M11)", {TK_VAL_VN, TK_VAL_M11}, 7573},
      {"CHECK(ME)", {TK_VAL_ME}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Keyword* values = kwd(field, TK_VALUES, {textParm(PAR_CHAR_LITERAL, "'A'", CHAR_PAR)});
    for (uint16_t v : c.checks) kwd(field, TK_CHECK, {specialParm(v)});
    row(values, Rule204);
    // Zero means that no finding is expected. It needs its own branch because Ids{0} would be a
    // list with one entry, not an empty one.
    if (c.expected == 0) {
      EXPECT_TRUE(ids().empty());
      EXPECT_FALSE(inError(values));
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.expected});
    EXPECT_EQ(findings()[0].insert1, "VALUES");
    EXPECT_EQ(findings()[0].line, lineOf(values));
    EXPECT_TRUE(softFlagged(values));
  }
}

TEST_F(ValueKwdRules, EqualityComparisonAgainstModulusCheckNamesCompEq) {
  ND_Keyword* comp = kwd(field, TK_COMP, {tokenParm(PAR_RELATIONAL, 0)});
  kwd(field, TK_CHECK, {specialParm(TK_VAL_M10F)});
  // ChkValuesCheckModulus() is called directly and takes no arguments, so at() has to name the
  // keyword first, as row() does for the numbered rules.
  at(record, field, comp);
  ChkValuesCheckModulus();
  ASSERT_EQ(ids(), Ids{7654});
  // The insert carries the operator as well as the keyword; the relational token 0 given above is
  // expected to come out as EQ.
  EXPECT_EQ(findings()[0].insert1, "COMP(EQ)");
  EXPECT_TRUE(softFlagged(comp));
}

// Both keywords go through Rule204, so the rule itself must work out which one it stands on and
// still leave RANGE out of error.
TEST_F(ValueKwdRules, ValuesAndRangeFlagValuesOnceWhicheverRowRunsFirst) {
  for (bool valuesFirst : {true, false}) {
    SCOPED_TRACE(valuesFirst ? "VALUES row first" : "RANGE row first");
    SetUp();
    ND_Keyword* values = kwd(field, TK_VALUES, {textParm(PAR_CHAR_LITERAL, "'A'", CHAR_PAR)});
    ND_Keyword* range = kwd(field, TK_RANGE, {textParm(PAR_CHAR_LITERAL, "'A'", CHAR_PAR),
                                              textParm(PAR_CHAR_LITERAL, "'Z'", CHAR_PAR)});
    if (valuesFirst) {
      row(values, Rule204);
      row(range, Rule204);
    } else {
      row(range, Rule204);
      row(values, Rule204);
    }
    ASSERT_EQ(ids(), Ids{7576});
    EXPECT_EQ(findings()[0].line, lineOf(values));
    EXPECT_TRUE(softFlagged(values));
    EXPECT_FALSE(inError(range));
  }
}

TEST_F(ValueKwdRules, MandatoryFillAgainstBlankOrZeroFill) {
  struct Case {
    const char* what;
    uint16_t value;
    bool reported;
  };
  const Case cases[] = {{"CHECK(RB)", TK_VAL_RB, true}, {"AUTO(RAB)", kRAB, true}, {"CHECK(RL)", kRL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Keyword* chg = kwd(field, TK_CHGINPDFT, {specialParm(TK_VAL_MF)});
    // All three values are placed on a CHECK keyword, the AUTO(RAB) one too; the label names the
    // value being tried.
    ND_Keyword* check = kwd(field, TK_CHECK, {specialParm(c.value)});
    row(chg, Rule208);
    if (!c.reported) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{7891});
    EXPECT_EQ(findings()[0].line, lineOf(check));
    EXPECT_TRUE(softFlagged(check));
    // The parameter is flagged along with its keyword, while CHGINPDFT, whose row found the
    // conflict, stays out of error.
    EXPECT_TRUE(softFlagged(check->firstParm));
    EXPECT_FALSE(inError(chg));
  }
}

TEST_F(ValueKwdRules, LevelGuardsStandBackForLargeFilesInFullVerify) {
  setFullVerify(true);
  // Level 25 lies where the guards part: Rule201, Rule205 and Rule208 must stand back, while
  // Rule210 still runs.
  file()->listLevel = 25;
  ND_Keyword* msgid = kwd(field, TK_MSGID, {textParm(20, "USR0001", NAME_PAR)});
  ND_Keyword* dftval = kwd(field, TK_DFTVAL, {textParm(PAR_CHAR_LITERAL, "'X'", CHAR_PAR)});
  ND_Keyword* chg = kwd(field, TK_CHGINPDFT, {specialParm(TK_VAL_MF)});
  kwd(field, TK_CHECK, {specialParm(TK_VAL_RZ)});
  // DFT is added before the first row runs. MSGID next to DFT is the pair that gives 7707
  // elsewhere, so the empty list after Rule201 comes from the guard and not from harmless input.
  ND_Keyword* dft = kwd(field, TK_DFT, {textParm(PAR_CHAR_LITERAL, "'X'", CHAR_PAR)});
  row(msgid, Rule201);
  row(dftval, Rule205);
  row(chg, Rule208);
  EXPECT_TRUE(ids().empty());
  row(dft, Rule210);  // guard 30: still runs
  EXPECT_EQ(ids(), Ids{7707});
}

TEST_F(ValueKwdRules, DupWithChridAndFloatKeywordsWithMsgid) {
  ND_Keyword* dup = kwd(field, TK_DUP);
  dup->kwdStatus |= KS_CHECKABLE;
  kwd(field, TK_CHRID);
  row(dup, Rule207);
  ASSERT_EQ(ids(), Ids{7691});
  EXPECT_EQ(findings()[0].insert1, "DUP");
  EXPECT_TRUE(softFlagged(dup));
  EXPECT_FALSE(checkable(dup));

  // A fresh record and field are needed here, otherwise the DUP finding and its keywords would
  // still count in the second half.
  SetUp();
  kwd(field, TK_MSGID, {textParm(20, "USR0001", NAME_PAR)});
  ND_Keyword* fltpcn = kwd(field, TK_FLTPCN, {specialParm(294)});
  ND_Keyword* inherited = kwd(field, TK_FLTFIXDEC);
  inherited->nodeFlags |= ND_CHAIN_END;
  row(fltpcn, Rule211);
  row(inherited, Rule211);
  // Two keywords end up soft flagged but one finding is expected: the inherited FLTFIXDEC is
  // flagged without a message of its own.
  ASSERT_EQ(ids(), Ids{7707});
  EXPECT_EQ(findings()[0].insert1, "FLTPCN");
  EXPECT_TRUE(softFlagged(fltpcn));
  EXPECT_TRUE(softFlagged(inherited));
}

}  // namespace
