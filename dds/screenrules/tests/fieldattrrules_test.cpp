// Fields named by "&name" parameters and the field-level DSPATR rule.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

class FieldAttrRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "FLD", 5, 10, 10, 'B', 'A');
  }
  // Runs the DSPATR rule for keyword `k` of `field`.
  void runDspatr(ND_Keyword* k) {
    at(record, field, k);
    Rule214();
  }
  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
};

TEST_F(FieldAttrRules, AttributeFieldMustBeOneCharacterProgramToSystemField) {
  struct Case {
    const char* what;
    char usage;
    char type;
    int length;
    std::vector<unsigned long> expected;
  };
  const Case cases[] = {
      {"P A 1 passes", 'P', 'A', 1, {}},
      {"length 2", 'P', 'A', 2, {5109}},
      {"usage B", 'B', 'A', 1, {5109}},
      {"data type S", 'P', 'S', 1, {5109}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addField(record, "ATR", 0, 0, c.length, c.usage, c.type);
    ND_Keyword* k = kwd(field, TK_DSPATR, {fieldNameParm("&ATR")});
    runDspatr(k);
    EXPECT_EQ(ids(), c.expected);
    if (!c.expected.empty()) {
      const RuleFinding f = findings().front();
      EXPECT_EQ(f.insert1, "ATR");
      EXPECT_EQ(f.position, k->firstParm->column);
      EXPECT_TRUE(softFlagged(k));
      EXPECT_FALSE(inError(k->firstParm));
    } else {
      EXPECT_FALSE(inError(k));
    }
  }
}

TEST_F(FieldAttrRules, MissingAttributeFieldIsReportedOnceAndFlagsParameterAndKeyword) {
  ND_Keyword* k = kwd(field, TK_DSPATR, {fieldNameParm("&ATR")});
  runDspatr(k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{8002});
  const RuleFinding f = findings().front();
  EXPECT_EQ(f.insert1, "ATR");
  EXPECT_EQ(f.insert2, "DSPATR");
  EXPECT_EQ(f.line, lineOf(k));
  EXPECT_TRUE(softFlagged(k->firstParm));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(FieldAttrRules, DecimalsCountOnlyForNumericDemands) {
  ND_Field* zoned = addField(record, "NBR", 0, 0, 5, 'P', 'S');
  zoned->decimals = 1;
  ND_Field* text = addField(record, "TXT", 0, 0, 5, 'P', 'A');
  text->decimals = 2;
  ND_Parm* p = fieldNameParm("&X");
  at(record, field, kwd(field, TK_SFLSIZ, {p}));
  EXPECT_EQ(VfyFldAttrs("NBR", 'P', 'S', 5, 0, p), 0);
  EXPECT_EQ(VfyFldAttrs("NBR", 'P', 'S', 5, 1, p), 1);
  EXPECT_EQ(VfyFldAttrs("TXT", 'P', 'A', 5, 0, p), 1);
  EXPECT_TRUE(ids().empty());
}

TEST_F(FieldAttrRules, OidWarnsOnCharacterFieldWhereRightToLeftApplies) {
  struct Case {
    const char* what;
    int level;  // 0 file, 1 record, 2 field CHECK(RL)
    uint8_t internalType;
    char type;
    bool warned;
  };
  const Case cases[] = {
      {"record CHECK(RL), character", 1, 0, 'A', true},
      {"file CHECK(RL), character", 0, 0, 'A', true},
      {"field CHECK(RL), blank type", 2, 0, ' ', true},
      {"record CHECK(RL), zoned", 1, 1, 'S', false},
      {"record CHECK(RL), DBCS-open type", 1, 0, 'O', false},
      {"no CHECK(RL)", -1, 0, 'A', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    field->fieldDataCode = c.internalType;
    field->fieldShiftChar = c.type;
    void* owner = c.level == 0 ? static_cast<void*>(file()) : c.level == 1 ? static_cast<void*>(record) : field;
    if (c.level >= 0) kwd(owner, TK_CHECK, {specialParm(kRL)});
    ND_Keyword* k = kwd(field, TK_DSPATR, {specialParm(TK_VAL_OID)});
    setFullVerify(true);
    runDspatr(k);
    if (c.warned) {
      ASSERT_EQ(ids(), std::vector<unsigned long>{7612});
      EXPECT_EQ(findings()[0].insert1, "DSPATR");
      EXPECT_EQ(findings()[0].insert2, "FLD");
      EXPECT_EQ(findings()[0].position, k->firstParm->column);
    } else {
      EXPECT_TRUE(ids().empty());
    }
    EXPECT_FALSE(inError(k));
    EXPECT_FALSE(inError(k->firstParm));
  }
}

TEST_F(FieldAttrRules, OidWarningRepeatsOnlyInFullVerify) {
  kwd(record, TK_CHECK, {specialParm(kRL)});
  ND_Keyword* k = kwd(field, TK_DSPATR, {specialParm(TK_VAL_OID)});
  runDspatr(k);
  runDspatr(k);
  EXPECT_EQ(ids(), std::vector<unsigned long>{7612});
  setFullVerify(true);
  runDspatr(k);
  runDspatr(k);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7612, 7612, 7612}));
}

TEST_F(FieldAttrRules, SpAgainstOidIsReportedOnceOnTheSpValue) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint16_t>> keywords;  // values of each DSPATR, in order
  };
  const Case cases[] = {
      {"DSPATR(OID SP)", {{TK_VAL_OID, TK_VAL_SP}}},
      {"DSPATR(SP OID)", {{TK_VAL_SP, TK_VAL_OID}}},
      {"DSPATR(SP) then DSPATR(OID)", {{TK_VAL_SP}, {TK_VAL_OID}}},
      {"DSPATR(OID) then DSPATR(SP)", {{TK_VAL_OID}, {TK_VAL_SP}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::vector<ND_Keyword*> dspatrs;
    for (const auto& values : c.keywords) {
      ND_Keyword* k = kwd(field, TK_DSPATR);
      ND_Parm** slot = &k->firstParm;
      uint16_t column = 51;
      for (uint16_t v : values) {
        *slot = specialParm(v);
        std::strcpy((*slot)->linenum, k->linenum);
        (*slot)->column = column;
        column = static_cast<uint16_t>(column + 5);
        slot = &(*slot)->next;
      }
      dspatrs.push_back(k);
    }
    for (ND_Keyword* k : dspatrs) runDspatr(k);
    ASSERT_EQ(ids(), std::vector<unsigned long>{7614});
    const RuleFinding f = findings()[0];
    EXPECT_EQ(f.insert1, "DSPATR(SP)");
    ND_Parm* sp = nullptr;
    ND_Keyword* spKeyword = nullptr;
    for (ND_Keyword* k : dspatrs)
      for (ND_Parm* p = k->firstParm; p; p = p->next)
        if (p->parmValue.token == TK_VAL_SP) {
          sp = p;
          spKeyword = k;
        }
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(f.line, lineOf(sp));
    EXPECT_EQ(f.position, sp->column);
    EXPECT_TRUE(softFlagged(sp));
    EXPECT_TRUE(softFlagged(spKeyword));
  }
}

}  // namespace
