// Keyword combinations that a field or file refuses: right-to-left and word
// wrap, edit masks, continued-entry fields, ENTFLDATR(*NOCURSOR) and
// SFLCSRPRG.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

class ComboRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "AMT", 3, 10, 7, 'B', 'Y');
    field->fieldDataCode = 1;
  }
  void run(void (*rule)(), ND_Keyword* k, ND_Field* f) {
    at(record, f, k);
    rule();
  }
  ND_Record* record = nullptr;
  ND_Field* field = nullptr;
};

TEST_F(ComboRules, WordWrapRefusesRightToLeftAndFillOptionsAtEveryLevel) {
  ND_Keyword* fileChg = kwd(file(), TK_CHGINPDFT, {specialParm(TK_VAL_MF)});
  ND_Keyword* fileCheck = kwd(file(), TK_CHECK, {specialParm(kRLTB)});
  ND_Keyword* wrdwrap = kwd(record, TK_WRDWRAP);
  ND_Keyword* recCheck = kwd(record, TK_CHECK, {specialParm(kRL)});
  ND_Keyword* fldAuto = kwd(field, TK_AUTO, {specialParm(kRAB)});
  ND_Keyword* fldDspatr = kwd(field, TK_DSPATR, {specialParm(TK_VAL_HI)});
  ND_Keyword* fldOid = kwd(field, TK_DSPATR, {specialParm(TK_VAL_OID)});
  ND_Keyword* fldDup = kwd(field, TK_DUP);
  ND_Field* other = addField(record, "OTHER", 4, 10, 5, 'B', 'A');
  ND_Keyword* otherIgc = kwd(other, TK_IGCALTTYP);

  run(Rule271, wrdwrap, nullptr);  // record level: every field of the record
  std::vector<unsigned long> lines;
  for (const auto& f : findings()) {
    EXPECT_EQ(f.id, 7739u);
    lines.push_back(f.line);
  }
  EXPECT_EQ(lines, (std::vector<unsigned long>{lineOf(fileChg), lineOf(fileCheck), lineOf(recCheck),
                                                lineOf(fldAuto), lineOf(fldOid), lineOf(fldDup),
                                                lineOf(otherIgc)}));
  EXPECT_FALSE(inError(wrdwrap));
  EXPECT_FALSE(inError(fldDspatr));
  EXPECT_TRUE(softFlagged(recCheck));
  EXPECT_EQ(findings()[0].insert1, "CHGINPDFT");
}

TEST_F(ComboRules, WordWrapOnAFieldLooksAtThatFieldOnlyAndKeepsTheLevelGuard) {
  ND_Keyword* wrdwrap = kwd(field, TK_WRDWRAP);
  ND_Field* other = addField(record, "OTHER", 4, 10, 5, 'B', 'A');
  kwd(other, TK_DUP);
  ND_Keyword* dup = kwd(field, TK_DUP);
  run(Rule271, wrdwrap, field);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7739});
  EXPECT_EQ(findings()[0].line, lineOf(dup));

  SetUp();
  setFullVerify(true);
  file()->listLevel = 21;
  kwd(field, TK_DUP);
  run(Rule271, kwd(field, TK_WRDWRAP), field);
  EXPECT_TRUE(ids().empty());
}

TEST_F(ComboRules, NoCursorNeedsDataTypeI) {
  ND_Keyword* k = kwd(field, TK_ENTFLDATR, {specialParm(kNOCURSOR)});
  field->fieldShiftChar = 'A';
  run(Rule265, k, field);
  const auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7432u);
  EXPECT_EQ(f[0].position, 34u);
  EXPECT_EQ(f[0].line, lineOf(field));
  EXPECT_EQ(f[0].insert1, "A");
  EXPECT_EQ(f[0].insert2, "AMT");
  EXPECT_TRUE(softFlagged(k));

  SetUp();
  field->fieldShiftChar = 'I';
  run(Rule265, kwd(field, TK_ENTFLDATR, {specialParm(kNOCURSOR)}), field);
  EXPECT_TRUE(ids().empty());
}

TEST_F(ComboRules, EditMaskMustMatchTheDisplayLength) {
  struct Case {
    const char* mask;
    bool passes;
  };
  // Field of 7 digits shown in 9 positions: 9 mask characters, 2 of them "&".
  const Case cases[] = {
      {"'   &   & '", true},
      {"'   &   &  '", false},  // 10 positions
      {"'   &   x '", false},   // one "&" short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    SetUp();
    setFullVerify(true);
    field->dspLength = 9;
    kwd(field, TK_EDTCDE, {charParm(46, 'J')});
    ND_Keyword* k = kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, c.mask, CHAR_PAR)});
    run(Rule264, k, field);
    if (c.passes) {
      EXPECT_TRUE(ids().empty());
    } else {
      ASSERT_EQ(ids(), std::vector<unsigned long>{7468});
      EXPECT_EQ(findings()[0].position, k->firstParm->column);
      EXPECT_TRUE(softFlagged(k));
    }
  }
}

TEST_F(ComboRules, EditMaskNeedsAnEditKeywordAndNoColumnOne) {
  ND_Keyword* k = kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'&'", CHAR_PAR)});
  run(Rule264, k, field);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7670});

  SetUp();
  field->col[0] = field->col[1] = 1;
  kwd(field, TK_EDTWRD, {textParm(PAR_CHAR_LITERAL, "'  '", CHAR_PAR)});
  k = kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'&'", CHAR_PAR)});
  run(Rule264, k, field);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7461});
  EXPECT_EQ(findings()[0].position, 38u);
  EXPECT_EQ(findings()[0].length, 6u);

  // In a window record column 1 is allowed (the mask length is then checked).
  SetUp();
  record->recFlagsC |= RFC_WINDOW;
  setFullVerify(true);
  field->col[0] = field->col[1] = 1;
  field->dspLength = 7;
  kwd(field, TK_EDTWRD, {textParm(PAR_CHAR_LITERAL, "'  '", CHAR_PAR)});
  run(Rule264, kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'       '", CHAR_PAR)}), field);
  EXPECT_TRUE(ids().empty());
}

TEST_F(ComboRules, EditMaskInColumnOneOfTheSecondaryDisplaySize) {
  useSizes(2);
  setFullVerify(true);
  field->col[1] = 1;
  ND_DspSiz alt{};
  alt.nodeType = NT_POSITION;
  std::strcpy(alt.linenum, "77");
  field->altLocation = &alt;
  kwd(field, TK_EDTCDE, {charParm(46, 'J')});
  run(Rule264, kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'&'", CHAR_PAR)}), field);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7461});
  EXPECT_EQ(findings()[0].line, 77u);
}

TEST_F(ComboRules, EditMaskAndContinuedEntryRefuseOtherKeywords) {
  ND_Keyword* autoKwd = kwd(field, TK_AUTO, {specialParm(kRAB)});
  ND_Keyword* chk = kwd(field, TK_CHECK, {specialParm(TK_VAL_AB)});
  ND_Keyword* me = kwd(field, TK_CHECK, {specialParm(TK_VAL_ME)});
  ND_Keyword* choice = kwd(field, TK_CHOICE, {numberParm(87, 1)});
  kwd(field, TK_EDTCDE, {charParm(46, 'J')});
  ND_Keyword* mask = kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'&'", CHAR_PAR)});
  setFullVerify(true);
  field->dspLength = 0;
  field->length = -1;  // the mask is not what this test is about
  run(Rule264, mask, field);
  auto f = findings();
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[0].id, 7669u);
  EXPECT_EQ(f[0].position, autoKwd->firstParm->column);
  EXPECT_EQ(f[1].position, chk->firstParm->column);
  EXPECT_EQ(f[2].position, choice->column);
  EXPECT_EQ(f[2].insert1, "CHOICE");
  EXPECT_FALSE(inError(me));
  EXPECT_TRUE(softFlagged(autoKwd));
  EXPECT_TRUE(softFlagged(choice));

  SetUp();
  field->length = 30;
  ND_Keyword* edtmsk = kwd(field, TK_EDTMSK, {textParm(PAR_CHAR_LITERAL, "'&'", CHAR_PAR)});
  ND_Keyword* cntfld = kwd(field, TK_CNTFLD, {numberParm(12, 40)});
  run(Rule259, cntfld, field);
  f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7467u);
  EXPECT_EQ(f[0].position, cntfld->firstParm->column);
  EXPECT_EQ(f[1].id, 7669u);
  EXPECT_EQ(f[1].line, lineOf(edtmsk));
  EXPECT_TRUE(softFlagged(cntfld));
  EXPECT_TRUE(softFlagged(edtmsk));
}

TEST_F(ComboRules, CursorProgressionInASubfileWithConditionedFields) {
  ND_Record* sfl = addRecord("SFL", REC_SFL);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  ND_Field* f = addField(ctl, "F", 2, 2);
  ND_Keyword* k = kwd(f, TK_SFLCSRPRG);
  at(ctl, f, k);
  Rule256();
  EXPECT_TRUE(ids().empty());

  sfl->hasCondFields = 1;
  Rule256();
  ASSERT_EQ(ids(), std::vector<unsigned long>{5320});
  EXPECT_EQ(findings()[0].insert1, "SFLCSRPRG");
  EXPECT_TRUE(softFlagged(k));
  EXPECT_FALSE(checkable(k));
}

}  // namespace
