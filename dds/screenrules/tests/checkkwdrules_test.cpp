// The CHECK row of a field: repeated values, the fill, mandatory-fill,
// allow-blank and right-to-left codes, the modulus and name codes and the
// codes that IGCALTTYP refuses.
#include "dds/screenrules/tests/fieldrulerun.h"

namespace {

class CheckRow : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "AMOUNT", 3, 10, 7, 'B', 'A');
  }

  // A CHECK keyword on the field with the codes given.
  ND_Keyword* check(std::initializer_list<uint16_t> codes) {
    std::vector<ND_Parm*> parms;
    for (uint16_t c : codes) parms.push_back(specialParm(c));
    ND_Keyword* k = kwd(field, TK_CHECK, {});
    ND_Parm** slot = &k->firstParm;
    uint16_t column = 51;
    for (ND_Parm* p : parms) {
      std::strcpy(p->linenum, k->linenum);
      p->column = column;
      column = static_cast<uint16_t>(column + 5);
      *slot = p;
      slot = &p->next;
    }
    return k;
  }

  ND_Parm* parm(ND_Keyword* k, int n) {
    ND_Parm* p = k->firstParm;
    while (p && --n > 0) p = p->next;
    return p;
  }


  // Expects exactly one finding, with that id and first insert; when
  // `id` is 0, none.
  RuleFinding expectOnly(unsigned long id, const std::string& insert = "") {
    const auto f = findings();
    if (!id) {
      EXPECT_TRUE(f.empty());
      return {};
    }
    EXPECT_EQ(f.size(), 1u);
    if (f.size() != 1) return {};
    EXPECT_EQ(f[0].id, id);
    EXPECT_EQ(f[0].insert1, insert);
    return f[0];
  }

};

// ---- Rule229: values repeated in two keywords of one id -------------------

TEST_F(CheckRow, RepeatedValueOfAnEarlierCheckIsReportedWithTheConditioningNote) {
  check({TK_VAL_AB, TK_VAL_ME});
  ND_Keyword* second = check({TK_VAL_FE, TK_VAL_ME});
  conditionByIndicators(second);
  run(Rule229, second);

  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7518u);
  EXPECT_EQ(f[0].position, parm(second, 2)->column);
  EXPECT_EQ(f[1].id, 7428u);
  EXPECT_EQ(f[1].position, 6u);
  EXPECT_EQ(f[1].length, 10u);
  EXPECT_TRUE(softFlagged(parm(second, 2)));
  EXPECT_TRUE(softFlagged(second));
}

TEST_F(CheckRow, RepeatedValueOfACheckableKeywordLeavesTheValueUnflagged) {
  file()->fileFlagsA |= FFA_INDARA;
  check({TK_VAL_ME});
  ND_Keyword* second = check({TK_VAL_ME});
  second->kwdStatus |= KS_CHECKABLE;
  conditionByIndicators(second);
  run(Rule229, second);

  EXPECT_EQ(ids(), (std::vector<unsigned long>{7518, 5208}));
  EXPECT_FALSE(inError(parm(second, 1)));
  EXPECT_TRUE(softFlagged(second));
}

TEST_F(CheckRow, DifferentValuesOrAnEarlierKeywordInErrorAreNoRepeat) {
  ND_Keyword* first = check({TK_VAL_ME});
  ND_Keyword* second = check({TK_VAL_FE});
  run(Rule229, second);
  first->nodeFlags |= ND_IN_ERROR;
  ND_Keyword* third = check({TK_VAL_ME});
  run(Rule229, third);
  EXPECT_TRUE(ids().empty());
}

// ---- Rule215: fill, mandatory-fill, allow-blank and right-to-left ---------

TEST_F(CheckRow, AllowBlankNeedsAValidityCheck) {
  ND_Keyword* k = check({TK_VAL_AB});
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7619u);
  EXPECT_EQ(f[0].insert1, "CHECK(AB)");
  EXPECT_TRUE(softFlagged(parm(k, 1)));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(CheckRow, AllowBlankWithValuesPassesAndOutOfChainIsFlaggedQuietly) {
  ND_Keyword* values = kwd(field, TK_VALUES, {textParm(0, "'A'", CHAR_PAR)});
  ND_Keyword* k = check({TK_VAL_AB});
  run(Rule215, k);
  EXPECT_TRUE(ids().empty());
  EXPECT_FALSE(inError(k));

  values->nodeFlags |= ND_DROPPED;
  k->nodeFlags |= ND_CHAIN_END;
  run(Rule215, k);
  EXPECT_TRUE(ids().empty());
  EXPECT_TRUE(softFlagged(parm(k, 1)));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(CheckRow, BlankAndZeroFillTogetherReportTheZeroFillSide) {
  ND_Keyword* k = check({TK_VAL_RB, TK_VAL_RZ});
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7623u);
  EXPECT_EQ(f[0].position, parm(k, 2)->column);
  EXPECT_EQ(f[0].insert1, "CHECK(RZ)");
  EXPECT_TRUE(softFlagged(parm(k, 2)));
  EXPECT_FALSE(inError(parm(k, 1)));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(CheckRow, FillAgainstAutoFillOfTheOtherKind) {
  struct Case {
    uint16_t checkCode;
    uint16_t autoCode;
    bool reported;
    bool onAuto;  // the AUTO value is the one reported
  };
  const Case cases[] = {
      {TK_VAL_RZ, kRAB, true, false},
      {TK_VAL_RB, kRAZ, true, true},
      {TK_VAL_RZ, kRAZ, false, false},
      {TK_VAL_RB, kRAB, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.checkCode << " with AUTO " << c.autoCode);
    SetUp();
    ND_Keyword* autoKwd = kwd(field, TK_AUTO, {specialParm(c.autoCode)});
    ND_Keyword* k = check({c.checkCode});
    run(Rule215, k);
    const auto f = findings();
    ASSERT_EQ(f.size(), c.reported ? 1u : 0u);
    if (!c.reported) continue;
    EXPECT_EQ(f[0].id, 7623u);
    EXPECT_EQ(f[0].line, lineOf(c.onAuto ? static_cast<void*>(autoKwd) : k));
    EXPECT_EQ(inError(autoKwd), c.onAuto);
  }
}

TEST_F(CheckRow, FillWithMandatoryFillIsReportedOnceFromWhicheverComesFirst) {
  ND_Keyword* k = check({TK_VAL_MF, TK_VAL_RB});
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7621u);
  EXPECT_EQ(f[0].insert1, "CHECK(RB)");
  EXPECT_EQ(f[0].position, parm(k, 2)->column);
  EXPECT_FALSE(inError(parm(k, 2)));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(CheckRow, FillCodeBeforeMandatoryFillInAnotherKeyword) {
  ND_Keyword* k = check({TK_VAL_RZ});
  ND_Keyword* mf = check({TK_VAL_MF});
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7621u);
  EXPECT_EQ(f[0].insert1, "CHECK(RZ)");
  EXPECT_TRUE(softFlagged(parm(k, 1)));
  EXPECT_TRUE(softFlagged(k));
  EXPECT_FALSE(inError(mf));
}

TEST_F(CheckRow, MandatoryFillReportsEveryFillOfTheField) {
  ND_Keyword* autoKwd = kwd(field, TK_AUTO, {specialParm(kRAZ)});
  ND_Keyword* other = check({TK_VAL_RB, TK_VAL_RZ});
  ND_Keyword* k = check({TK_VAL_MF});
  run(Rule215, k);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7621, 7621, 7621}));
  const auto f = findings();
  EXPECT_EQ(f[0].insert1, "");  // the AUTO value
  EXPECT_EQ(f[1].insert1, "CHECK(RB)");
  EXPECT_EQ(f[2].insert1, "CHECK(RZ)");
  EXPECT_TRUE(softFlagged(autoKwd));
  EXPECT_TRUE(softFlagged(other));
  EXPECT_FALSE(inError(k));
}

TEST_F(CheckRow, MandatoryFillIsCheckedOnlyForADisplayFile) {
  check({TK_VAL_RB});
  ND_Keyword* k = check({TK_VAL_MF});
  file()->fileKind[1] &= static_cast<uint8_t>(~FK1_DISPLAY);
  run(Rule215, k);
  EXPECT_TRUE(ids().empty());
}

TEST_F(CheckRow, NearestChgInpDftDecidesAboutMandatoryFill) {
  struct Case {
    bool fieldHasChgInpDft;
    bool fieldMF;
    bool recordMF;
    bool fileMF;
    bool reported;
  };
  const Case cases[] = {
      {false, false, false, true, true},
      {false, false, true, false, true},
      {true, false, false, true, false},  // the field's keyword without MF wins
      {true, true, false, false, true},
      {false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    auto chg = [&](void* owner, bool mf) {
      kwd(owner, TK_CHGINPDFT, {specialParm(mf ? TK_VAL_MF : TK_VAL_UL)});
    };
    if (c.fileMF) chg(file(), true);
    if (c.recordMF) chg(record, true);
    if (c.fieldHasChgInpDft) chg(field, c.fieldMF);
    ND_Keyword* k = check({TK_VAL_RB});
    k->kwdStatus |= KS_CHECKABLE;
    run(Rule215, k);
    SCOPED_TRACE(::testing::Message() << c.fieldHasChgInpDft << c.fieldMF << c.recordMF << c.fileMF);
    if (c.reported) {
      ASSERT_EQ(ids(), std::vector<unsigned long>{7891});
      EXPECT_EQ(findings()[0].position, k->column);
      EXPECT_TRUE(softFlagged(k));
      EXPECT_FALSE(checkable(k));
      EXPECT_TRUE(softFlagged(parm(k, 1)));
    } else {
      EXPECT_TRUE(ids().empty());
    }
  }
}

TEST_F(CheckRow, FillOnARightToLeftFieldIsWarnedWithoutFlags) {
  kwd(record, TK_CHECK, {specialParm(kRL)});
  ND_Keyword* k = check({TK_VAL_RZ});
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7612u);
  EXPECT_EQ(f[0].insert1, "CHECK(RZ)");
  EXPECT_EQ(f[0].insert2, "AMOUNT");
  EXPECT_FALSE(inError(k));

  SetUp();
  field->fieldShiftChar = 'S';
  field->fieldDataCode = 1;
  kwd(file(), TK_CHECK, {specialParm(kRL)});
  run(Rule215, check({TK_VAL_RZ}));
  EXPECT_TRUE(ids().empty());
}

TEST_F(CheckRow, RightToLeftWithOidIsWarnedOncePerDspatrOutsideAFullVerify) {
  ND_Keyword* dspatr = kwd(field, TK_DSPATR, {specialParm(TK_VAL_OID)});
  ND_Keyword* k = check({kRL});
  run(Rule215, k);
  run(Rule215, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7612u);
  EXPECT_EQ(f[0].insert1, "DSPATR");
  EXPECT_EQ(f[0].position, dspatr->firstParm->column);
  EXPECT_FALSE(inError(dspatr));

  SetUp();
  kwd(field, TK_DSPATR, {specialParm(TK_VAL_OID)});
  field->fieldShiftChar = 'O';
  run(Rule215, check({kRL}));
  setFullVerify(true);
  field->fieldShiftChar = 'A';
  run(Rule215, check({kRL}));
  EXPECT_TRUE(ids().empty());
}

// ---- Rule249: codes refused with IGCALTTYP -------------------------------

TEST_F(CheckRow, IgcAltTypRefusesTheListedCodesOnly) {
  kwd(field, TK_IGCALTTYP);
  ND_Keyword* passing = check({TK_VAL_AB, TK_VAL_RB, TK_VAL_MF});
  run(Rule249, passing);
  EXPECT_TRUE(ids().empty());
  EXPECT_FALSE(inError(passing));

  ND_Keyword* k = check({TK_VAL_RZ, TK_VAL_ME, kRL, TK_VAL_VNE});
  run(Rule249, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].insert1, "RZ");
  EXPECT_EQ(f[1].insert1, "RL");
  EXPECT_EQ(f[2].insert1, "VNE");
  EXPECT_TRUE(softFlagged(k));
}

// ---- Modulus and name codes ------------------------------------------------

TEST_F(CheckRow, TwoModulusCodesInOneKeyword) {
  ND_Keyword* k = check({TK_VAL_M10, TK_VAL_M11});
  run(Rule215, k);
  auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7572u);
  EXPECT_EQ(f[0].insert1, "CHECK(M11)");
  EXPECT_EQ(f[0].position, parm(k, 2)->column);
  EXPECT_TRUE(softFlagged(parm(k, 2)));
  EXPECT_TRUE(softFlagged(k));

  SetUp();
  k = check({TK_VAL_M11, TK_VAL_M10});
  run(Rule215, k);
  f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7572u);
  EXPECT_EQ(f[0].insert1, "CHECK(M11)");
  EXPECT_EQ(f[0].position, parm(k, 1)->column);
}

TEST_F(CheckRow, ModulusCodesAgainstComparisonsAndValueLists) {
  struct Case {
    uint16_t code;
    int other;        // keyword on the field
    uint8_t op;       // its operator code (CMP, COMP)
    unsigned long id; // 0: allowed
    const char* insert;
  };
  const Case cases[] = {
      {TK_VAL_M10, TK_COMP, 0, 7572, "COMP(EQ)"},
      {TK_VAL_M10, TK_CMP, 0, 7572, "COMP(EQ)"},
      {TK_VAL_M10, TK_COMP, 1, 0, ""},
      {TK_VAL_M10, TK_VALUES, 0, 7572, "VALUES"},
      {TK_VAL_M10, TK_RANGE, 0, 0, ""},
      {TK_VAL_M11, TK_PF_COMP, 0, 7573, "COMP(EQ)"},
      {TK_VAL_M11, TK_VALUES, 0, 7573, "VALUES"},
      {TK_VAL_M10F, TK_CMP, 0, 7654, "COMP(EQ)"},
      {TK_VAL_M10F, TK_PF_CMP, 0, 0, ""},  // only the display CMP counts here
      {TK_VAL_M10F, TK_CHKMSGID, 0, 7654, "CHKMSGID"},
      {TK_VAL_M11F, TK_VALUES, 0, 7655, "VALUES"},
      {TK_VAL_M10, TK_CHKMSGID, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " with " << c.other);
    SetUp();
    ND_Parm* first = c.other == TK_CMP || c.other == TK_COMP || c.other == TK_PF_COMP || c.other == TK_PF_CMP
                         ? tokenParm(13, c.op)
                         : textParm(0, "'1'", CHAR_PAR);
    ND_Keyword* other = kwd(field, c.other, {first});
    ND_Keyword* k = check({c.code});
    run(Rule215, k);
    const RuleFinding f = expectOnly(c.id, c.insert);
    if (!c.id) continue;
    EXPECT_EQ(f.line, lineOf(other));
    EXPECT_TRUE(softFlagged(other));
    EXPECT_FALSE(inError(k));
  }
}

TEST_F(CheckRow, FillModulusCodesAgainstTheOtherCodes) {
  struct Case {
    uint16_t code;     // in the keyword whose row runs
    uint16_t otherCode;// in a second CHECK of the field
    unsigned long id;
    const char* insert;
    bool onCode;       // reported on the code itself (else on the other one)
  };
  const Case cases[] = {
      {TK_VAL_M10F, TK_VAL_M10, 7572, "CHECK(M10F)", true},
      {TK_VAL_M10F, TK_VAL_M11, 7573, "CHECK(M10F)", true},
      {TK_VAL_M10F, TK_VAL_M11F, 7654, "CHECK(M11F), CHECK(VN)", false},
      {TK_VAL_M10F, TK_VAL_VN, 7654, "CHECK(M11F), CHECK(VN)", false},
      {TK_VAL_M11F, TK_VAL_M10, 7572, "CHECK(M11F)", true},
      {TK_VAL_M11F, TK_VAL_M11, 7573, "CHECK(M11F)", true},
      {TK_VAL_M11F, TK_VAL_M10F, 7654, "CHECK(M11F)", true},
      {TK_VAL_M11F, TK_VAL_VN, 7655, "CHECK(VN)", false},
      {TK_VAL_M11, TK_VAL_VN, 7573, "CHECK(VN)", false},
      {TK_VAL_M10, TK_VAL_VN, 7572, "CHECK(VN)", false},
      {TK_VAL_M10F, TK_VAL_AB, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " with " << c.otherCode);
    SetUp();
    kwd(field, TK_VALUES, {textParm(0, "'1'", CHAR_PAR)});
    ND_Keyword* other = check({c.otherCode});
    ND_Keyword* k = check({c.code});
    // Only the code pair: the value list is out of the way.
    field->fieldKeywords->nodeFlags |= ND_DROPPED;
    run(Rule215, k);
    const RuleFinding f = expectOnly(c.id, c.insert);
    if (!c.id) continue;
    ND_Keyword* flagged = c.onCode ? k : other;
    EXPECT_EQ(f.position, flagged->firstParm->column);
    EXPECT_TRUE(softFlagged(flagged->firstParm));
    EXPECT_TRUE(softFlagged(flagged));
  }
}

TEST_F(CheckRow, FillModulusCodesUnderUsrDspMgt) {
  kwd(file(), TK_USRDSPMGT);
  ND_Keyword* k = check({TK_VAL_M10F});
  k->nodeFlags |= ND_CHAIN_END;
  run(Rule215, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7713});
  EXPECT_EQ(findings()[0].insert1, "CHECK(M10F)");
  EXPECT_TRUE(softFlagged(k->firstParm));
  EXPECT_TRUE(softFlagged(k));

  // M11F is quiet on a keyword out of chain, but flags all the same.
  SetUp();
  kwd(file(), TK_USRDSPMGT);
  k = check({TK_VAL_M11F});
  k->nodeFlags |= ND_CHAIN_END;
  run(Rule215, k);
  EXPECT_TRUE(ids().empty());
  EXPECT_TRUE(softFlagged(k->firstParm));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(CheckRow, ModulusCodeOnARightToLeftFieldIsWarned) {
  kwd(file(), TK_CHECK, {specialParm(kRL)});
  ND_Keyword* k = check({TK_VAL_M11});
  run(Rule215, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7612});
  EXPECT_EQ(findings()[0].insert1, "CHECK(M11)");
  EXPECT_FALSE(inError(k));
}

TEST_F(CheckRow, NameCheckReportsTheFirstModulusCodeOnlyAndTheValueKeywords) {
  check({TK_VAL_M10, TK_VAL_M11});
  ND_Keyword* k = check({TK_VAL_VN});
  run(Rule215, k);
  auto f = findings();
  // The M10 handler is not run (that keyword's row is not the one running).
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7572u);
  EXPECT_EQ(f[0].insert1, "CHECK(VN)");
  EXPECT_TRUE(softFlagged(k));

  SetUp();
  ND_Keyword* cmp = kwd(field, TK_CMP, {tokenParm(13, 0)});
  ND_Keyword* range = kwd(field, TK_RANGE, {textParm(0, "1", NUM_PAR), textParm(0, "9", NUM_PAR)});
  k = check({TK_VAL_VN});
  run(Rule215, k);
  f = findings();
  ASSERT_EQ(f.size(), 1u);  // CMP does not count, RANGE does
  EXPECT_EQ(f[0].id, 7574u);
  EXPECT_EQ(f[0].insert1, "RANGE");
  EXPECT_FALSE(inError(cmp));
  EXPECT_TRUE(softFlagged(range));
  EXPECT_FALSE(inError(k));
}

TEST_F(CheckRow, ExtendedNameCheck) {
  struct Case {
    int32_t length;
    bool modulus;
    bool comp;
    std::vector<unsigned long> expected;
  };
  const Case cases[] = {
      {255, false, false, {}},
      {256, false, false, {7725}},
      {10, true, false, {7724}},
      {10, false, true, {7724}},
      {300, true, true, {7725, 7724, 7724}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SetUp();
    field->length = c.length;
    if (c.comp) kwd(field, TK_COMP, {tokenParm(13, 4)});
    if (c.modulus) check({TK_VAL_M11});
    ND_Keyword* k = check({TK_VAL_VNE});
    run(Rule215, k);
    EXPECT_EQ(ids(), c.expected);
    if (c.length > 255) {
      EXPECT_FALSE(inError(k->firstParm));
    }
  }
}

TEST_F(CheckRow, ExtendedNameCheckIsSkippedOnceTheKeywordIsInError) {
  check({TK_VAL_M10});
  ND_Keyword* k = check({TK_VAL_RB, TK_VAL_RZ, TK_VAL_VNE});
  run(Rule215, k);  // the fill conflict flags the keyword before VNE is reached
  EXPECT_EQ(ids(), std::vector<unsigned long>{7623});
}

}  // namespace
