// The fields that carry a subfile value: SFLRCDNBR, SFLROLVAL, SFLMSGKEY and
// SFLPGMQ.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

class SflFieldRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    addRecord("SFL", REC_SFL);
    control = addRecord("CTL", REC_SFLCTL);
    field = addField(control, "NBR", 1, 2, 4, 'H', ' ');
  }
  void run(void (*rule)(), ND_Keyword* k, ND_Record* record = nullptr) {
    at(record ? record : control, field, k);
    rule();
  }
  ND_Record* control = nullptr;
  ND_Field* field = nullptr;
};

TEST_F(SflFieldRules, RecordNumberFieldSizeOutsideAFullVerify) {
  struct Case {
    int32_t length;
    int16_t decimals;
    char decimalsState;
    bool fullVerify;
    bool reported;
  };
  const Case cases[] = {
      {4, 0, ' ', false, false}, {5, 0, ' ', false, true}, {4, 1, '=', false, true},
      {4, 1, 'I', false, false},  // already rejected by the scanner
      {5, 0, ' ', true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << "," << c.decimals << c.decimalsState);
    SetUp();
    field->length = c.length;
    field->decimals = c.decimals;
    field->decMark[0] = field->decMark[1] = c.decimalsState;
    setFullVerify(c.fullVerify);
    ND_Keyword* k = kwd(field, TK_SFLRCDNBR);
    k->kwdStatus |= KS_CHECKABLE;
    run(Rule250, k);
    EXPECT_EQ(ids().size(), c.reported ? 1u : 0u);
    EXPECT_EQ(hardFlagged(k), c.reported);
  }
}

TEST_F(SflFieldRules, RecordNumberAndRollValueOnOneField) {
  ND_Keyword* rcdnbr = kwd(field, TK_SFLRCDNBR);
  ND_Keyword* rolval = kwd(field, TK_SFLROLVAL);
  run(Rule216, rcdnbr);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7613});
  EXPECT_EQ(findings()[0].line, lineOf(rolval));
  EXPECT_TRUE(softFlagged(rolval));
  EXPECT_EQ(field->fieldShiftChar, 'S');

  // SFLROLVAL's own rule reports itself while the record number is usable.
  SetUp();
  kwd(field, TK_SFLRCDNBR);
  rolval = kwd(field, TK_SFLROLVAL);
  run(Rule223, rolval);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7613});
  EXPECT_EQ(findings()[0].line, lineOf(rolval));
  EXPECT_FALSE(checkable(rolval));
  EXPECT_EQ(field->fieldShiftChar, ' ');
}

TEST_F(SflFieldRules, OnlyInASubfileControlRecord) {
  ND_Record* plain = addRecord("PLAIN");
  ND_Field* nbr = addField(plain, "NBR", 1, 2, 4, 'H', ' ');
  ND_Field* rol = addField(plain, "ROL", 1, 20, 4, 'H', ' ');
  ND_Keyword* rcdnbr = kwd(nbr, TK_SFLRCDNBR);
  ND_Keyword* rolval = kwd(rol, TK_SFLROLVAL);
  field = nbr;
  run(Rule216, rcdnbr, plain);
  field = rol;
  run(Rule223, rolval, plain);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7571u);
  EXPECT_EQ(f[0].insert1, "SFLRCDNBR");
  EXPECT_EQ(f[1].insert1, "SFLROLVAL");
  EXPECT_TRUE(softFlagged(rcdnbr));
  EXPECT_FALSE(checkable(rolval));
  // A keyword in error leaves its field's data type alone; SFLROLVAL sets it
  // before it looks at the record.
  EXPECT_EQ(nbr->fieldShiftChar, ' ');
  EXPECT_EQ(rol->fieldShiftChar, 'S');
}

TEST_F(SflFieldRules, RollValueWhenPageEqualsSize) {
  struct Case {
    uint16_t page0, size0, page1, size1;
    bool sizeByField;  // SFLSIZ(&SIZE): the figures only stand in for it
    bool reported;
  };
  const Case cases[] = {
      {10, 10, 0, 0, false, true}, {10, 20, 0, 0, false, false}, {0, 0, 0, 0, false, false},
      {10, 20, 5, 5, false, true}, {10, 10, 10, 10, true, false},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.sizeByField) kwd(control, TK_SFLSIZ, {fieldNameParm("&SIZE")});
    control->dszInfo[0] = c.page0;
    control->dszInfo[2] = c.size0;
    control->dszInfo[1] = c.page1;
    control->dszInfo[3] = c.size1;
    ND_Keyword* k = kwd(field, TK_SFLROLVAL);
    run(Rule223, k);
    EXPECT_EQ(ids(), c.reported ? std::vector<unsigned long>{7885} : std::vector<unsigned long>{});
    EXPECT_EQ(field->fieldShiftChar, 'S');
  }
}

TEST_F(SflFieldRules, MessageKeyNeedsSflmsgrcd) {
  // A field shown at a location (only a hidden field has none).
  field->fieldUse = 'B';
  ND_Keyword* k = kwd(field, TK_SFLMSGKEY);
  run(Rule218, k);
  auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7840u);
  EXPECT_EQ(f[0].position, 38u);
  EXPECT_EQ(f[0].line, lineOf(field));
  EXPECT_EQ(f[1].id, 7837u);
  EXPECT_EQ(f[1].insert1, "SFLMSGKEY");
  EXPECT_TRUE(softFlagged(field));
  EXPECT_TRUE(softFlagged(control));
  EXPECT_FALSE(checkable(k));

  SetUp();
  field->fieldUse = 'B';
  field->row[0] = field->col[0] = -2;
  run(Rule218, kwd(field, TK_SFLMSGKEY));
  EXPECT_EQ(ids(), std::vector<unsigned long>{7837});

  // A hidden field, whose row and column the scanner leaves at 0, has no
  // location to refuse.
  SetUp();
  field->row[0] = field->col[0] = 0;
  run(Rule218, kwd(field, TK_SFLMSGKEY));
  EXPECT_EQ(ids(), std::vector<unsigned long>{7837});

  SetUp();
  kwd(control, TK_SFLMSGRCD, {numberParm(12, 3)});
  run(Rule218, kwd(field, TK_SFLMSGKEY));
  EXPECT_TRUE(ids().empty());
}

TEST_F(SflFieldRules, MessageKeyAndQueueRefuseOtherKeywordsAndEachOther) {
  field->fieldShiftChar = 'A';
  field->fieldUse = 'H';
  kwd(field, TK_DATE);
  ND_Keyword* key = kwd(field, TK_SFLMSGKEY);
  key->nodeFlags |= ND_IN_ERROR;
  ND_Keyword* text = kwd(field, TK_TEXT);
  ND_Keyword* bad = kwd(field, TK_DUP);
  bad->nodeFlags |= ND_IN_ERROR;
  ND_Keyword* queue = kwd(field, TK_SFLPGMQ);
  run(Rule227, queue);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].line, lineOf(key));  // the partner, even though in error
  EXPECT_EQ(f[0].insert1, "SFLMSGKEY");
  EXPECT_EQ(f[1].line, lineOf(text));
  EXPECT_TRUE(softFlagged(text));
  EXPECT_EQ(field->fieldShiftChar, ' ');
  EXPECT_EQ(field->fieldUse, ' ');
}

}  // namespace
