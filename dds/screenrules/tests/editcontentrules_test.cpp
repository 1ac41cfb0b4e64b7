// Which keywords may together define what a field shows: system-value
// constants, MSGCON, DFT, editing keywords, BLKFOLD, MAPVAL and CHRID.
#include "dds/screenrules/tests/fieldrulerun.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

class ContentRules : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "FLD", 3, 10, 8, 'O', 'A');
  }
  ND_Keyword* add(int id, std::initializer_list<ND_Parm*> parms = {}) { return kwd(field, id, parms); }
  ND_Keyword* edtcde() { return add(TK_EDTCDE, {charParm(46, 'Y')}); }
};

// The second JOB repeats the group of the first. YY is refused as well, although it repeats
// nothing, because everything from the repeat onward is rejected. The first JOB stays valid.
TEST_F(ContentRules, DateParametersRepeatingAGroupAreRefusedFromThereOn) {
  ND_Keyword* k = add(TK_DATE, {specialParm(kJOB), specialParm(kJOB), specialParm(kYY)});
  run(Rule232, k);
  auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7494u);
  EXPECT_EQ(f[0].position, k->firstParm->next->column);
  EXPECT_EQ(f[1].position, k->firstParm->next->next->column);
  EXPECT_FALSE(inError(k->firstParm));
  EXPECT_TRUE(hardFlagged(k->firstParm->next));
  EXPECT_TRUE(hardFlagged(k->firstParm->next->next));

  SetUp();
  // One parameter from each group passes, whichever group comes first.
  run(Rule232, add(TK_DATE, {specialParm(kYY), specialParm(kSYS)}));
  EXPECT_TRUE(ids().empty());
}

TEST_F(ContentRules, SystemValueConstantsAgainstMsgconDftAndDate) {
  struct Case {
    int cur;
    int other;
    unsigned long id;
    const char* insert;
  };
  const Case cases[] = {
      {TK_DATE, TK_MSGCON, 7628, "DATE"}, {TK_DATE, TK_DFT, 7577, "DATE"},
      {TK_TIME, TK_MSGCON, 7628, "TIME"}, {TK_TIME, TK_DATE, 7579, "TIME"},
      {TK_USER, TK_DFT, 7577, "USER"},    {TK_USER, TK_DATE, 7579, "USER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cur << " with " << c.other);
    SetUp();
    add(c.other);
    ND_Keyword* k = add(c.cur);
    // Set by hand so that the test can see the rule clear it.
    k->kwdStatus |= KS_CHECKABLE;
    run(c.cur == TK_DATE ? Rule232 : c.cur == TK_TIME ? Rule243 : Rule241, k);
    const auto f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, c.id);
    EXPECT_EQ(f[0].insert1, c.insert);
    EXPECT_EQ(f[0].line, lineOf(k));
    EXPECT_TRUE(hardFlagged(k));
    EXPECT_FALSE(checkable(k));
  }
}

// DATE wins against TIME and USER whichever keyword is checked. Run for DATE, the rule flags the
// other two; run for TIME or USER, as in the table above, it flags the current keyword.
TEST_F(ContentRules, SystemValueConstantsRefuseEachOther) {
  ND_Keyword* time = add(TK_TIME);
  ND_Keyword* user = add(TK_USER);
  ND_Keyword* date = add(TK_DATE);
  run(Rule232, date);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7579, 7579}));
  EXPECT_TRUE(hardFlagged(time));
  EXPECT_TRUE(hardFlagged(user));
  EXPECT_FALSE(inError(date));

  SetUp();
  ND_Keyword* sysname = add(TK_SYSNAME);
  run(Rule243, add(TK_TIME));
  ASSERT_EQ(ids(), std::vector<unsigned long>{7581});
  EXPECT_EQ(findings()[0].insert1, "SYSNAME");
  EXPECT_TRUE(hardFlagged(sysname));
}

TEST_F(ContentRules, UserRefusesSysnameElseEdtcde) {
  ND_Keyword* sysname = add(TK_SYSNAME);
  ND_Keyword* edit = edtcde();
  // Both SYSNAME and EDTCDE are present, but only SYSNAME is reported. EDTCDE is looked at when
  // there is no SYSNAME, and it then gets the same 7651.
  run(Rule241, add(TK_USER));
  ASSERT_EQ(ids(), std::vector<unsigned long>{7651});
  EXPECT_EQ(findings()[0].line, lineOf(sysname));
  EXPECT_TRUE(hardFlagged(sysname));
  EXPECT_FALSE(inError(edit));

  SetUp();
  edit = edtcde();
  run(Rule241, add(TK_USER));
  ASSERT_EQ(ids(), std::vector<unsigned long>{7651});
  EXPECT_EQ(findings()[0].insert1, "EDTCDE");
}

TEST_F(ContentRules, SysnameWithMsgconAndEdtcdeGetsBothMessages) {
  add(TK_MSGCON, {textParm(0, "'x'", CHAR_PAR)});
  ND_Keyword* edit = edtcde();
  ND_Keyword* k = add(TK_SYSNAME);
  // The first clash does not end the rule: 7628 puts a hard flag on SYSNAME itself, and 7653 still
  // follows and leaves a soft flag on EDTCDE.
  run(Rule245, k);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7628, 7653}));
  EXPECT_EQ(findings()[0].insert1, "SYSNAME");
  EXPECT_TRUE(hardFlagged(k));
  EXPECT_TRUE(softFlagged(edit));
}

TEST_F(ContentRules, EditingKeywordsAgainstMsgconDftvalAndEachOther) {
  struct Case {
    std::vector<int> others;
    int cur;
    unsigned long id;
    bool onCur;
  };
  // MSGCON and DFTVAL put the editing keyword itself in error. Against USER it is the other way
  // round: USER is flagged, and the BLKFOLD added after it brings no second finding.
  const Case cases[] = {
      {{TK_MSGCON}, TK_EDTCDE, 7628, true},
      {{TK_DFTVAL}, TK_EDTCDE, 7709, true},
      {{TK_DFTVAL}, TK_EDTWRD, 7709, true},
      {{TK_MSGCON}, TK_EDTWRD, 7628, true},
      {{TK_USER, TK_BLKFOLD}, TK_EDTWRD, 7580, false},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<ND_Keyword*> others;
    for (int id : c.others) others.push_back(add(id));
    ND_Keyword* k = add(c.cur, {textParm(0, "'  '", CHAR_PAR)});
    run(c.cur == TK_EDTCDE ? Rule240 : Rule226, k);
    ASSERT_EQ(ids(), std::vector<unsigned long>{c.id});
    ND_Keyword* flagged = c.onCur ? k : others.front();
    EXPECT_EQ(findings()[0].line, lineOf(flagged));
    EXPECT_TRUE(softFlagged(flagged));
  }
  // Under the level guard nothing is checked.
  SetUp();
  setFullVerify(true);
  file()->listLevel = 30;
  // This is the pair from the first row of the table, so only the level can explain the silence.
  add(TK_MSGCON);
  run(Rule240, edtcde());
  EXPECT_TRUE(ids().empty());
}

TEST_F(ContentRules, EditCodeOnAConstantNeedsAValueKeyword) {
  ND_Field* constant = addConstant(record, 1, 1, 6);
  ND_Keyword* k = kwd(constant, TK_EDTCDE, {charParm(46, 'Y')});
  at(record, constant, k);
  // The constant holds nothing but the edit code, so there is no value to edit, and the finding
  // points at the code. With DATE on the constant, or on a named field, the same keyword passes.
  Rule234();
  ASSERT_EQ(ids(), std::vector<unsigned long>{7533});
  EXPECT_EQ(findings()[0].position, k->firstParm->column);

  SetUp();
  constant = addConstant(record, 1, 1, 6);
  kwd(constant, TK_DATE);
  k = kwd(constant, TK_EDTCDE, {charParm(46, 'Y')});
  at(record, constant, k);
  Rule234();
  run(Rule234, edtcde());  // a named field
  EXPECT_TRUE(ids().empty());
}

TEST_F(ContentRules, BlockFoldOnAFieldThatFitsItsLine) {
  struct Case {
    int column;
    bool window;
    int16_t windowWidth;
    bool reported;
  };
  // BLKFOLD is reported when the field ends within its line. With a window the window's width is
  // the limit: from column 60 the field ends at 79, beyond 70, but from column 40 it ends at 59
  // and fits.
  const Case cases[] = {
      {70, false, 0, false},  // 70 + 20 - 1 = 89 > 80
      {60, false, 0, true},   // 79 fits
      {60, true, 70, false},  // the window is narrower
      {40, true, 70, true},
      {-2, false, 0, true},   // no location fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    SetUp();
    // Both display sizes get the same column, so the result does not depend on which one is looked
    // at.
    field->col[0] = field->col[1] = static_cast<int16_t>(c.column);
    field->length = 20;
    if (c.window) {
      record->recFlagsC |= RFC_WINDOW;
      record->recWindow[0].wdwPositions = c.windowWidth;
    }
    ND_Keyword* k = add(TK_BLKFOLD);
    run(Rule235, k);
    if (c.reported) {
      ASSERT_EQ(ids(), std::vector<unsigned long>{7828});
      EXPECT_TRUE(softFlagged(k));
    } else {
      EXPECT_TRUE(ids().empty());
    }
  }
  SetUp();
  // The field fits its line here too, since 10 + 8 - 1 is 17, yet only the clash with EDTWRD is
  // reported and not 7828.
  add(TK_EDTWRD);
  ND_Keyword* k = add(TK_BLKFOLD);
  run(Rule235, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7580});
  EXPECT_EQ(findings()[0].insert1, "BLKFOLD");
}

TEST_F(ContentRules, DefaultValueOnAnOutputFieldNeedsOverrideData) {
  struct Case {
    char usage;
    bool fieldOvrdta;
    bool recordOvrdta;
    bool reported;
  };
  // Usages O, B and blank need OVRDTA, and either level supplies it. An input field needs none.
  const Case cases[] = {
      {'O', false, false, true}, {'B', false, false, true}, {' ', false, false, true},
      {'I', false, false, false}, {'O', true, false, false}, {'B', false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage);
    SetUp();
    field->fieldUse = c.usage;
    if (c.fieldOvrdta) add(TK_OVRDTA);
    if (c.recordOvrdta) kwd(record, TK_OVRDTA);
    ND_Keyword* k = add(TK_DFT, {textParm(6, "'x'", CHAR_PAR)});
    run(Rule222, k);
    EXPECT_EQ(ids().size(), c.reported ? 1u : 0u);
    EXPECT_EQ(inError(k), c.reported);
  }
}

TEST_F(ContentRules, MapvalBuildsAndFreesAFieldTextOnlyWhenNoneExists) {
  ND_Keyword* k = add(TK_MAPVAL, {textParm(6, "'x'", CHAR_PAR)});
  run(Rule238, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7494});
  EXPECT_TRUE(softFlagged(k->firstParm));
  // The rule makes a field text for its own use and must take it off the field again.
  EXPECT_EQ(field->fieldText, nullptr);

  SetUp();
  // This text lives on the stack and the rule did not make it, so the rule must neither free it
  // nor unhook it from the field.
  ND_Fldtext text{};
  text.nodeType = NT_FLDTEXT;
  field->fieldText = &text;
  run(Rule238, add(TK_MAPVAL, {textParm(6, "'x'", CHAR_PAR)}));
  EXPECT_EQ(field->fieldText, &text);
}

TEST_F(ContentRules, MapvalGoesOnWhenNoFieldTextCanBeMade) {
  unsigned long rc = 0;
  // A second file with a space of its own, so that filling it leaves the fixture's file able to
  // allocate.
  ND_File* full = SP_Crt(sizeof(ND_File), &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(full, nullptr);
  // Going from large blocks to small ones uses up the gaps the larger size could not fill. Each
  // inner loop ends at the first failed allocation, and the count only keeps it from running on
  // without end.
  for (unsigned short size : {4096, 256, 16})
    for (int i = 0; i < 100000 && ND_Crt(full, size); ++i) {
    }
  // Confirms that the space really is too full for a field text before the rule is put to the
  // test.
  ASSERT_EQ(CrtFldText(full, field), nullptr);
  ND_Keyword* k = add(TK_MAPVAL, {textParm(6, "'x'", CHAR_PAR)});
  at(record, field, k);
  // The rule takes its file from this global. It is pointed at the full file for one call and put
  // back before that space is freed, so that nothing is left pointing into it.
  scanRun.Gsem_FilePtr = full;
  Rule238();
  scanRun.Gsem_FilePtr = file();
  SP_Fre(full);
  // The result is the same 7494 as with a field text, so failing to make one neither adds a
  // finding nor stops the check.
  EXPECT_EQ(ids(), std::vector<unsigned long>{7494});
  EXPECT_EQ(field->fieldText, nullptr);
}

// For a character field of length 8 the display text is eight X characters. The caller has to
// delete the node, and without a field none is made.
TEST_F(ContentRules, FieldTextMadeOnRequestHoldsTheDisplayText) {
  ND_Fldtext* text = CrtFldText(file(), field);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nodeType, NT_FLDTEXT);
  EXPECT_EQ(text->owner, field);
  EXPECT_STREQ(text->text, "XXXXXXXX");
  EXPECT_EQ(text->length, 8);
  CH_Dlt(file(), text, nullptr, 1);
  EXPECT_EQ(CrtFldText(file(), nullptr), nullptr);
}

TEST_F(ContentRules, CharacterIdWithDup) {
  // The finding and the flag go to DUP, although the rule runs for CHRID, which stays out of
  // error.
  ND_Keyword* dup = add(TK_DUP);
  ND_Keyword* k = add(TK_CHRID);
  run(Rule239, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7691});
  EXPECT_EQ(findings()[0].line, lineOf(dup));
  EXPECT_TRUE(softFlagged(dup));
  EXPECT_FALSE(inError(k));
}

}  // namespace
