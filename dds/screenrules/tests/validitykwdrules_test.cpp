// The validity-check keywords besides CHECK (CMP, COMP, RANGE, VALUES,
// CHKMSGID) and IGCALTTYP against the keywords and codes they refuse.
#include "dds/screenrules/tests/fieldrulerun.h"

namespace {

constexpr par_type kRelational = 13;
constexpr uint8_t kEQ = 0;
constexpr uint8_t kGT = 4;

// The tests put several keywords on one character field, CODE, and run a rule from one of them.
// Which keyword then carries the flag differs by rule: the one it was run from or the one it
// clashes with.
class ValidityRules : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "CODE", 3, 10, 5, 'B', 'A');
  }
  // CMP and COMP take the same parameters, first the relational operator and then the value, so
  // one builder serves both.
  ND_Keyword* comp(int id, uint8_t op) {
    return kwd(field, id, {tokenParm(kRelational, op), textParm(0, "'1'", CHAR_PAR)});
  }
  ND_Keyword* values() { return kwd(field, TK_VALUES, {textParm(0, "'1'", CHAR_PAR)}); }
  ND_Keyword* range() { return kwd(field, TK_RANGE, {textParm(0, "'1'", CHAR_PAR), textParm(0, "'9'", CHAR_PAR)}); }
  ND_Keyword* check(uint16_t code) { return kwd(field, TK_CHECK, {specialParm(code)}); }
};

TEST_F(ValidityRules, ComparisonOrRangeWithNameCheck) {
  struct Case {
    int id;
    bool checkInError;
    const char* insert;  // null: nothing reported
  };
  const Case cases[] = {
      {TK_CMP, false, "CMP"},
      {TK_COMP, false, "COMP"},
      {TK_RANGE, false, "RANGE"},
      {TK_RANGE, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetUp();
    ND_Keyword* vn = check(TK_VAL_VN);
    // A CHECK that is already in error no longer counts as a partner, so RANGE then passes.
    if (c.checkInError) vn->nodeFlags |= ND_IN_ERROR;
    ND_Keyword* k = c.id == TK_RANGE ? range() : comp(c.id, kGT);
    run(Rule217, k);
    if (!c.insert) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    const auto f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, 7574u);
    EXPECT_EQ(f[0].insert1, c.insert);
    EXPECT_EQ(f[0].line, lineOf(k));
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(ValidityRules, ComparisonRefusesRangeAndValuesBoth) {
  ND_Keyword* k = comp(TK_COMP, kEQ);
  ND_Keyword* r = range();
  ND_Keyword* v = values();
  // The rule starts at COMP but blames the others: RANGE and VALUES each get 7575 on their own
  // line, and COMP stays out of error. Finding the first does not end the search.
  run(Rule244, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7575u);
  EXPECT_EQ(f[0].insert1, "RANGE");
  EXPECT_EQ(f[0].line, lineOf(r));
  EXPECT_EQ(f[1].insert1, "VALUES");
  EXPECT_EQ(f[1].line, lineOf(v));
  EXPECT_TRUE(softFlagged(r));
  EXPECT_TRUE(softFlagged(v));
  EXPECT_FALSE(inError(k));
}

TEST_F(ValidityRules, LevelGuardStopsRule244AndRule247ButNotRule248) {
  setFullVerify(true);
  // Level 30 already silences these two rules in a full verify. Rule248 still runs and reports
  // 7599 on CMP's line with CMP as the insert, yet the soft flag goes to IGCALTTYP.
  file()->listLevel = 30;
  ND_Keyword* igc = kwd(field, TK_IGCALTTYP);
  ND_Keyword* k = comp(TK_CMP, kEQ);
  values();
  run(Rule244, k);
  run(Rule247, igc);
  EXPECT_TRUE(ids().empty());
  run(Rule248, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7599});
  EXPECT_EQ(findings()[0].insert1, "CMP");
  EXPECT_EQ(findings()[0].line, lineOf(k));
  EXPECT_TRUE(softFlagged(igc));
  EXPECT_FALSE(inError(k));
}

TEST_F(ValidityRules, ChkmsgidWithFillModulusCodesOrWithoutValidityCheck) {
  // Rows are the codes of a single CHECK. M10F with M11F gives one finding, 7654, and M11F alone
  // gives 7655. ME is no validity check, so it ends in 7619 just as a field without CHECK does;
  // M10 is one and passes.
  struct Case {
    std::vector<uint16_t> codes;
    std::vector<unsigned long> expected;
  };
  const Case cases[] = {
      {{TK_VAL_M10F, TK_VAL_M11F}, {7654}},
      {{TK_VAL_M11F}, {7655}},
      {{TK_VAL_M10}, {}},
      {{TK_VAL_ME}, {7619}},
      {{}, {7619}},
  };
  for (const Case& c : cases) {
    SetUp();
    if (!c.codes.empty()) {
      ND_Keyword* k = check(c.codes[0]);
      for (size_t i = 1; i < c.codes.size(); ++i) k->firstParm->next = specialParm(c.codes[i]);
    }
    ND_Keyword* msgid = kwd(field, TK_CHKMSGID, {textParm(0, "MSG0001", NAME_PAR)});
    run(Rule242, msgid);
    EXPECT_EQ(ids(), c.expected);
    for (const auto& f : findings()) EXPECT_EQ(f.insert1, "CHKMSGID");
    EXPECT_EQ(inError(msgid), !c.expected.empty());
  }
}

TEST_F(ValidityRules, IgcAltTypRefusesKeywordsAndCodesButNotAuto) {
  ND_Keyword* igc = kwd(field, TK_IGCALTTYP);
  ND_Keyword* dup = kwd(field, TK_DUP);
  ND_Keyword* autoKwd = kwd(field, TK_AUTO, {specialParm(231)});
  // ME passes and M10 is refused, so the finding must point at the second parameter and name the
  // code, not CHECK. The flag still falls on the whole keyword.
  ND_Keyword* chk = kwd(field, TK_CHECK, {specialParm(TK_VAL_ME), specialParm(TK_VAL_M10)});
  ND_Keyword* passing = check(TK_VAL_AB);
  run(Rule247, igc);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].insert1, "DUP");
  EXPECT_EQ(f[0].line, lineOf(dup));
  EXPECT_EQ(f[1].insert1, "M10");
  EXPECT_EQ(f[1].position, chk->firstParm->next->column);
  EXPECT_TRUE(softFlagged(dup));
  EXPECT_TRUE(softFlagged(chk));
  EXPECT_FALSE(inError(autoKwd));
  EXPECT_FALSE(inError(passing));
  EXPECT_FALSE(inError(igc));
}

TEST_F(ValidityRules, Rule248NeedsIgcAltTyp) {
  ND_Keyword* k = values();
  // The field has no IGCALTTYP, so VALUES has nothing to clash with and the rule stays silent.
  run(Rule248, k);
  EXPECT_TRUE(ids().empty());
}

}  // namespace
