// Repeated ERRMSG, ERRMSGID and COLOR keywords, the override keywords, CHANGE
// under USRDSPMGT and the DSPMOD warning.
#include "dds/screenrules/tests/fieldrulerun.h"

namespace {

// Every SetUp() builds a new record and field. The loops rely on this: keywords of an earlier case
// would otherwise count as repeats in the next one.
class RepeatRules : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "FLD", 3, 10, 5, 'B', 'A');
  }
  // Each call adds one more ERRMSG to the same field, so the order of the calls is the order in
  // which the rule finds them.
  ND_Keyword* errmsg(bool conditioned) {
    ND_Keyword* k = kwd(field, TK_ERRMSG, {textParm(6, "'Bad'", CHAR_PAR)});
    if (conditioned) conditionByIndicators(k);
    return k;
  }
  ND_Keyword* color(uint16_t value, bool conditioned) {
    ND_Keyword* k = kwd(field, TK_COLOR, {specialParm(value)});
    if (conditioned) conditionByIndicators(k);
    return k;
  }
};

TEST_F(RepeatRules, ErrorMessagesRepeatOnlyWhenAllAreConditioned) {
  struct Case {
    bool firstConditioned;
    bool secondConditioned;
    std::vector<unsigned long> expected;
  };
  // 5231 appears as soon as one of the two lacks indicators, whichever it is. The rule is run on
  // the second keyword and flags that one.
  const Case cases[] = {
      {true, true, {}},
      {true, false, {5231}},
      {false, true, {5231, 7428}},  // with the note: the indicators stand on its own line
      {false, false, {5231}},
  };
  for (const Case& c : cases) {
    SetUp();
    errmsg(c.firstConditioned);
    ND_Keyword* second = errmsg(c.secondConditioned);
    run(Rule237, second);
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(softFlagged(second), !c.expected.empty());
  }
  SetUp();
  // With INDARA on the file, the same pair as in the third case gets 5208 in place of 7428.
  file()->fileFlagsA |= FFA_INDARA;
  errmsg(false);
  run(Rule237, errmsg(true));
  EXPECT_EQ(ids(), (std::vector<unsigned long>{5231, 5208}));
  // The first of them has nothing before it.
  SetUp();
  run(Rule237, errmsg(false));
  EXPECT_TRUE(ids().empty());
}

TEST_F(RepeatRules, RepeatedColors) {
  struct Case {
    uint16_t firstValue;
    bool firstConditioned;
    uint16_t secondValue;
    bool secondConditioned;
    std::vector<unsigned long> expected;
  };
  // The same color twice is an error even when both are conditioned, because the value itself is
  // repeated. Different colors pass only when both have indicators.
  const Case cases[] = {
      {TK_VAL_RED, true, TK_VAL_RED, true, {7882, 7428}},
      {TK_VAL_RED, true, TK_VAL_BLU, true, {}},
      {TK_VAL_RED, false, TK_VAL_BLU, true, {5231}},
      {TK_VAL_RED, true, TK_VAL_BLU, false, {5231}},
  };
  for (const Case& c : cases) {
    SetUp();
    color(c.firstValue, c.firstConditioned);
    ND_Keyword* second = color(c.secondValue, c.secondConditioned);
    // Set beforehand so that the last check can show 5231 taking the mark away.
    second->kwdStatus |= KS_CHECKABLE;
    run(Rule228, second);
    EXPECT_EQ(ids(), c.expected);
    if (!c.expected.empty() && c.expected[0] == 7882) {
      EXPECT_EQ(findings()[0].position, second->firstParm->column);
      EXPECT_EQ(findings()[0].insert1, "COLOR");
    }
    if (!c.expected.empty() && c.expected[0] == 5231) {
      EXPECT_FALSE(checkable(second));
    }
  }
}

TEST_F(RepeatRules, OverrideKeywordsNeedPutovrAndAConditionedAttribute) {
  // The record has no PUTOVR yet, which is an error and flags the keyword.
  ND_Keyword* ovrdta = kwd(field, TK_OVRDTA);
  run(Rule221, ovrdta);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7615});
  EXPECT_EQ(findings()[0].insert1, "OVRDTA");
  EXPECT_TRUE(softFlagged(ovrdta));

  struct Case {
    int id;
    uint16_t value;
    bool conditioned;
    bool warned;
  };
  // OVRATR needs an attribute that indicators can switch and that may be overridden. HI counts
  // only when conditioned; OID and CHECK(AB) do not count even then, while CHECK(ER) does.
  const Case cases[] = {
      {TK_DSPATR, TK_VAL_OID, true, true},  {TK_DSPATR, TK_VAL_HI, true, false},
      {TK_DSPATR, TK_VAL_HI, false, true},  {TK_COLOR, TK_VAL_RED, true, false},
      {TK_CHECK, TK_VAL_ER, true, false},   {TK_CHECK, TK_VAL_AB, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << " " << c.value);
    SetUp();
    // PUTOVR rules out 7615, so a case can only end with 7618 or nothing. 7618 is a warning and
    // leaves the keyword without an error mark.
    kwd(record, TK_PUTOVR);
    ND_Keyword* attr = kwd(field, c.id, {specialParm(c.value)});
    if (c.conditioned) conditionByIndicators(attr);
    ND_Keyword* k = kwd(field, TK_OVRATR);
    run(Rule221, k);
    EXPECT_EQ(ids(), c.warned ? std::vector<unsigned long>{7618} : std::vector<unsigned long>{});
    EXPECT_FALSE(inError(k));
  }
}

TEST_F(RepeatRules, ChangeWithoutResponseIndicatorUnderUsrDspMgt) {
  kwd(file(), TK_USRDSPMGT);
  ND_Keyword* plain = kwd(field, TK_CHANGE);
  run(Rule224, plain);
  ND_Keyword* withInd = kwd(field, TK_CHANGE, {numberParm(PAR_RESPONSE_IND, 25)});
  run(Rule224, withInd);
  // Two runs but one finding: the CHANGE with a response indicator adds none.
  ASSERT_EQ(ids(), std::vector<unsigned long>{7647});
  EXPECT_EQ(findings()[0].line, lineOf(plain));
  EXPECT_TRUE(softFlagged(plain));

  // A new file without USRDSPMGT: the same plain CHANGE is accepted.
  SetUp();
  run(Rule224, kwd(field, TK_CHANGE));
  EXPECT_TRUE(ids().empty());
}

TEST_F(RepeatRules, DisplayModeWarningIsIssuedOncePerKeyword) {
  kwd(record, TK_DSPMOD, {textParm(0, "*DS4", NAME_PAR)});
  ND_Keyword* protect = kwd(record, TK_PROTECT);
  // The current nodes are set once and the rule is called twice on them, so the second call has to
  // notice that this keyword was already warned about.
  at(record, nullptr, protect);
  Rule233();
  Rule233();
  ASSERT_EQ(ids(), std::vector<unsigned long>{8018});
  EXPECT_EQ(findings()[0].insert1, "PROTECT");
  EXPECT_FALSE(inError(protect));
}

}  // namespace
