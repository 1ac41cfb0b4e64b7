// The subfile pair rules: SFL followed by its SFLCTL, the control record's
// name and keywords, and the control record's subfile keywords against the
// subfile record before it.
#include <gtest/gtest.h>

#include <cstring>

#include "dds/ddsverify/scancore.h"
#include "dds/screenrules/tests/rulefixture.h"
#include "forms/formworkspace/formworkspace.h"
#include "base/toolbase.h"

namespace {

using Ids = std::vector<unsigned long>;

using SubfileRecordRules = RuleRun;

// ---- the subfile record -----------------------------------------------------

TEST_F(SubfileRecordRules, SubfileFollowedByAnOrdinaryRecordFlagsBothForGood) {
  // NEXT is an ordinary record where the subfile's control record has to stand, so Rule113 reports
  // 7836 once, against NEXT's line and not S's. The visible field F keeps the field check (7851)
  // quiet, which leaves the pairing as the sole finding.
  ND_Record* s = addRecord("S", REC_SFL);
  addField(s, "F", 5, 2);
  ND_Record* next = addRecord("NEXT");
  at(s, nullptr, kwd(s, TK_SFL));
  Rule113();

  ASSERT_EQ(ids(), Ids{7836});
  const RuleFinding f = findings()[0];
  EXPECT_EQ(f.line, lineOf(next));
  // Positions count from zero: the record name begins at offset 18 of the source line and takes 10
  // columns, so offsets 18 to 27 are marked.
  EXPECT_EQ(f.position, 18u);
  EXPECT_EQ(f.length, 10u);
  EXPECT_TRUE(hardFlagged(s));
  EXPECT_TRUE(hardFlagged(next));
  EXPECT_TRUE(s->recCheckFlags & RCK_RULE_ERR_PENDING);
  EXPECT_TRUE(next->recCheckFlags & RCK_RULE_ERR_PENDING);
}

TEST_F(SubfileRecordRules, SubfileAlreadyInErrorIsOnlyMarkedPending) {
  ND_Record* s = addRecord("S", REC_SFL);
  addField(s, "F", 5, 2);
  // The error is put on S before the rule runs, as if found earlier. Rule113 then reports nothing
  // and leaves NEXT out of error, yet it still sets the pending bit on both records.
  s->nodeFlags |= ND_IN_ERROR | ND_KEPT;
  ND_Record* next = addRecord("NEXT");
  at(s, nullptr, kwd(s, TK_SFL));
  Rule113();

  EXPECT_TRUE(ids().empty());
  EXPECT_FALSE(inError(next));
  EXPECT_TRUE(s->recCheckFlags & RCK_RULE_ERR_PENDING);
  EXPECT_TRUE(next->recCheckFlags & RCK_RULE_ERR_PENDING);
}

// With no record after S, 7836 falls back to S's own line. The missing partner does not end the
// rule early: the record's sole field is hidden, so 7851 follows. S is soft flagged here, where
// the pair with a wrong partner is hard flagged.
TEST_F(SubfileRecordRules, LastSubfileRecordIsReportedOnItsOwnLineAndStillGetsTheFieldCheck) {
  ND_Record* s = addRecord("S", REC_SFL);
  addField(s, "HIDDEN", 5, 2, 10, 'H');
  at(s, nullptr, kwd(s, TK_SFL));
  Rule113();

  ASSERT_EQ(ids(), (Ids{7836, 7851}));
  EXPECT_EQ(findings()[0].line, lineOf(s));
  EXPECT_EQ(findings()[1].line, lineOf(s));
  EXPECT_TRUE(softFlagged(s));
  EXPECT_TRUE(s->recCheckFlags & RCK_RULE_ERR_PENDING);
}

TEST_F(SubfileRecordRules, SubfileNeedsAFieldShownOnTheScreen) {
  // One field decides each row. `reported` is true when that field does not count as shown, either
  // through its usage or because it is omitted or dropped; a constant or a field of blank usage is
  // enough to satisfy the rule.
  struct Case {
    const char* what;
    char usage;
    bool constant;
    bool omittedOnSecondary;
    bool dropped;
    bool reported;
  };
  const Case cases[] = {
      {"hidden field", 'H', false, false, false, true},
      {"program-to-system field", 'P', false, false, false, true},
      {"message field", 'M', false, false, false, true},
      {"field omitted on the secondary size", 'B', false, true, false, true},
      {"dropped field", 'B', false, false, true, true},
      {"output field", 'O', false, false, false, false},
      {"input field", 'I', false, false, false, false},
      {"field of blank usage", ' ', false, false, false, false},
      {"constant", ' ', true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest runs SetUp once per test, so the loop calls it again to keep records and findings of
    // one case out of the next. The other table tests rely on the same step.
    SetUp();
    ND_Record* s = addRecord("ONLY", REC_SFL);
    ND_Field* f = c.constant ? addConstant(s, 3, 2) : addField(s, "F", 3, 2, 10, c.usage);
    if (c.omittedOnSecondary) f->dataTypeFlags |= FDT_OMITTED_ON_SECONDARY;
    if (c.dropped) f->nodeFlags |= ND_DROPPED;
    // A proper control record follows the subfile, so 7836 cannot appear and the expected list
    // holds 7851 or nothing.
    addRecord("ONLYCTL", REC_SFLCTL);
    at(s, nullptr, kwd(s, TK_SFL));
    Rule113();
    EXPECT_EQ(ids(), c.reported ? Ids{7851} : Ids{});
    EXPECT_EQ(softFlagged(s), c.reported);
  }
}

// ---- the control record -----------------------------------------------------

TEST_F(SubfileRecordRules, ControlRecordAfterAnOrdinaryRecord) {
  // The missing SFLDSP adds 7564 and 7836 to the 7835 both rows expect. That also decides the fate
  // of the SFLCTL keyword: it is put in error and loses its checkable status, while 7835 alone
  // leaves both as they were.
  struct Case {
    const char* what;
    bool allThree;
    Ids expected;
  };
  const Case cases[] = {
      {"with SFLSIZ, SFLPAG and SFLDSP", true, {7835}},
      {"without SFLDSP", false, {7835, 7564, 7836}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addRecord("ORDINARY");
    ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
    // The parameter matches the name of the record before it, so 7835 here comes from that
    // record's kind and not from a name mismatch.
    ND_Keyword* k = kwd(ctl, TK_SFLCTL, {nameParm("ORDINARY")});
    // The bit is set by hand so that the later check can tell a rule that clears it from one that
    // leaves it alone.
    k->kwdStatus |= KS_CHECKABLE;
    kwd(ctl, TK_SFLSIZ, {numberParm(PAR_NUMBER, 20)});
    kwd(ctl, TK_SFLPAG, {numberParm(PAR_NUMBER, 10)});
    if (c.allThree) kwd(ctl, TK_SFLDSP);
    at(ctl, nullptr, k);
    Rule116();

    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(findings()[0].position, k->column);
    EXPECT_TRUE(hardFlagged(ctl));
    EXPECT_TRUE(ctl->recCheckFlags & RCK_RULE_ERR_PENDING);
    EXPECT_EQ(inError(k), !c.allThree);
    EXPECT_EQ(checkable(k), c.allThree);
    if (!c.allThree) {
      EXPECT_EQ(findings()[2].line, lineOf(ctl));
    }
  }
}

// The control record follows a real subfile but names ABC instead of ABD. Both modes report 7835
// and soft flag the record; a full verify also replaces the parameter text with the subfile's
// name. The two names have the same length, so 3 is expected either way.
TEST_F(SubfileRecordRules, ControlRecordNamingAnotherSubfileIsRepairedOnlyInAFullVerify) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full verify" : "partial check");
    SetUp();
    setFullVerify(full);
    ND_Record* s = addRecord("ABD", REC_SFL);
    kwd(s, TK_SFL);
    ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
    ND_Keyword* k = kwd(ctl, TK_SFLCTL, {nameParm("ABC")});
    // All three keywords are present so that 7564 stays out and SFLCTL itself is not put in error.
    for (int token : {TK_SFLSIZ, TK_SFLPAG, TK_SFLDSP}) kwd(ctl, token);
    at(ctl, nullptr, k);
    Rule116();

    EXPECT_EQ(ids(), Ids{7835});
    EXPECT_TRUE(softFlagged(ctl));
    EXPECT_FALSE(inError(k));
    ND_Parm* p = k->firstParm;
    EXPECT_STREQ(p->parmValue.text, full ? "ABD" : "ABC");
    EXPECT_EQ(p->parmTextLength, 3u);
    // The replaced text is released here, after the last look at it. In the partial check the
    // parameter still has the text it was built with, so nothing is released.
    if (full) nd_free(p->parmValue.text);
  }
}

TEST_F(SubfileRecordRules, FailedRepairKeepsTheOldName) {
  // A node space too small for one more block: the allocation fails with the
  // severe error, and the parameter must still hold a valid text.
  unsigned long rc = 0;
  char b1[64] = {};
  char b2[64] = {};
  // The space has room for the file node and 64 bytes more, so the loop below needs few
  // allocations to fill it.
  ND_File* space = SP_Crt(sizeof(ND_File) + 64, &rc, b1, b2, 0, 0, nullptr);
  ASSERT_NE(space, nullptr);
  // One-byte requests go on until one fails; a larger request made by the repair then cannot
  // succeed either.
  while (ND_Crt(space, 1)) {
  }
  scanRun.FilePtrDfsn = space;

  setFullVerify(true);
  ND_Record* s = addRecord("ABD", REC_SFL);
  kwd(s, TK_SFL);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  ND_Keyword* k = kwd(ctl, TK_SFLCTL, {nameParm("ABC")});
  for (int token : {TK_SFLSIZ, TK_SFLPAG, TK_SFLDSP}) kwd(ctl, token);
  at(ctl, nullptr, k);
  // Whether Rule116 throws or returns, the test goes on to the checks below. What counts is that
  // the old text and its length survive together, so the rule may not give up the old name before
  // it has the new one.
  try {
    Rule116();
  } catch (const ExcInfo&) {
    // The severe error ends the check; the driver's entry catches it.
  }
  EXPECT_STREQ(k->firstParm->parmValue.text, "ABC");
  EXPECT_EQ(k->firstParm->parmTextLength, 3u);
  // The run must point at the fixture's file again before the small space is freed, or it would be
  // left with a pointer into released storage.
  scanRun.FilePtrDfsn = file();
  SP_Fre(space);
}

TEST_F(SubfileRecordRules, SubfileKeywordOutsideASubfileRecord) {
  // Record type and SFL keyword change together. On a plain record SFLNXTCHG draws 7566 with its
  // own name as the insert; on a subfile record the same call reports nothing.
  for (const bool hasSfl : {false, true}) {
    SCOPED_TRACE(hasSfl ? "with SFL" : "without SFL");
    SetUp();
    ND_Record* r = addRecord("R", hasSfl ? REC_SFL : REC_RECORD);
    if (hasSfl) kwd(r, TK_SFL);
    ND_Keyword* k = kwd(r, TK_SFLNXTCHG);
    at(r, nullptr, k);
    Rule104();
    if (hasSfl) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{7566});
    EXPECT_EQ(findings()[0].insert1, "SFLNXTCHG");
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(SubfileRecordRules, SflinzOfAMessageSubfileNeedsAnSflpgmqField) {
  for (const bool withPgmq : {false, true}) {
    SCOPED_TRACE(withPgmq ? "with SFLPGMQ" : "without SFLPGMQ");
    SetUp();
    ND_Record* msg = addRecord("MSGSFL", REC_SFLMSG);
    kwd(msg, TK_SFL);
    ND_Record* ctl = addRecord("MSGCTL", REC_SFLCTL);
    // The queue field belongs to the control record, not to the message subfile. It exists in both
    // passes, so what decides between 7878 and no finding is the SFLPGMQ keyword on it.
    ND_Field* f = addField(ctl, "PGMQ", 0, 0, 10, 'P');
    if (withPgmq) kwd(f, TK_SFLPGMQ);
    ND_Keyword* k = kwd(ctl, TK_SFLINZ);
    k->kwdStatus |= KS_CHECKABLE;
    at(ctl, nullptr, k);
    Rule141();
    EXPECT_EQ(ids(), withPgmq ? Ids{} : Ids{7878});
    EXPECT_EQ(checkable(k), withPgmq);
  }
}

TEST_F(SubfileRecordRules, KeywordsRefusedWhenTheSubfileHasConditionedFields) {
  // 7863 needs three things at once: the record before is REC_SFL, it has conditioned fields, and
  // the keyword is not yet in error. Each of the last three rows takes one of them away.
  struct Case {
    const char* what;
    rec_type prevKind;
    bool conditioned;
    bool keywordInError;
    bool reported;
  };
  const Case cases[] = {
      {"subfile with conditioned fields", REC_SFL, true, false, true},
      {"subfile without conditioned fields", REC_SFL, false, false, false},
      {"message subfile with conditioned fields", REC_SFLMSG, true, false, false},
      {"keyword already in error", REC_SFL, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* s = addRecord("S", c.prevKind);
    s->hasCondFields = c.conditioned;
    ND_Record* ctl = addRecord("C", REC_SFLCTL);
    ND_Keyword* k = kwd(ctl, TK_SFLRNA);
    if (c.keywordInError) k->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    at(ctl, nullptr, k);
    Rule135();
    EXPECT_EQ(ids(), c.reported ? Ids{7863} : Ids{});
  }
}

// ---- SFLSIZ -------------------------------------------------------------------

TEST_F(SubfileRecordRules, SubfileSizeAgainstPage) {
  // Two separate checks. A nonzero size below the page gives 7813 and, in a full verify, is raised
  // to the page: 10 becomes 20. A size other than the page with conditioned fields gives 7814 and
  // stops the keyword. With page 20 and size 10 both are reported, although the raise has made the
  // two equal by the end.
  struct Case {
    const char* what;
    uint16_t page, size;
    bool conditionedSubfile;
    bool full;
    Ids expected;
    uint16_t sizeAfter;
    bool stopped;
  };
  const Case cases[] = {
      {"size below page", 20, 10, false, false, {7813}, 10, false},
      {"size below page, full verify", 20, 10, false, true, {7813}, 20, false},
      {"size 0 is never below the page", 20, 0, false, true, {}, 0, false},
      {"size above page", 10, 20, false, false, {}, 20, false},
      {"conditioned fields need size equal to page", 10, 20, true, false, {7814}, 20, true},
      {"both findings", 20, 10, true, true, {7813, 7814}, 20, true},
      {"conditioned fields with equal size", 10, 10, true, false, {}, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    setFullVerify(c.full);
    ND_Record* s = addRecord("S", REC_SFL);
    s->hasCondFields = c.conditionedSubfile;
    ND_Record* ctl = addRecord("C", REC_SFLCTL);
    ND_Keyword* k = kwd(ctl, TK_SFLSIZ, {numberParm(PAR_NUMBER, static_cast<int16_t>(c.size))});
    k->kwdStatus |= KS_CHECKABLE;
    // Slot 0 is the page and slot 2 the size for the first display size. The rule compares these
    // figures, so they are filled in by hand to agree with the keyword's parameter.
    ctl->dszInfo[0] = c.page;
    ctl->dszInfo[2] = c.size;
    at(ctl, nullptr, k);
    Rule120();
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(ctl->dszInfo[2], c.sizeAfter);
    // A raised size has to reach the parameter as well as the record's figures, or the two would
    // disagree. The cast undoes the signed one used to build the parameter.
    EXPECT_EQ(static_cast<uint16_t>(k->firstParm->parmValue.num16), c.sizeAfter);
    EXPECT_EQ(inError(k), !c.expected.empty());
    EXPECT_EQ(checkable(k), !c.stopped);
    EXPECT_EQ(softFlagged(ctl), c.stopped);
  }
}

TEST_F(SubfileRecordRules, SubfileSizeGivenByAFieldKeepsItsName) {
  // Raising the size in a full verify must not write a number over the text
  // of SFLSIZ(&name).
  setFullVerify(true);
  ND_Record* ctl = addRecord("C", REC_SFLCTL);
  ND_Keyword* k = kwd(ctl, TK_SFLSIZ, {fieldNameParm("&SIZE")});
  ctl->dszInfo[0] = 20;
  ctl->dszInfo[2] = 10;
  at(ctl, nullptr, k);
  Rule120();
  EXPECT_EQ(ids(), Ids{7813});
  EXPECT_STREQ(k->firstParm->parmValue.text, "&SIZE");
  EXPECT_EQ(ctl->dszInfo[2], 20u);
}

TEST_F(SubfileRecordRules, SubfileSizeKeptPerDisplaySize) {
  // SFLSIZ conditioned by the secondary size compares that size's values.
  useSizes(2);
  ND_Record* ctl = addRecord("C", REC_SFLCTL);
  ND_Keyword* k = kwd(ctl, TK_SFLSIZ, {numberParm(PAR_NUMBER, 5)});
  conditionBySize(k, 1);
  // The primary size alone would pass, page 5 against size 30. The finding comes from the
  // secondary pair, page 12 against size 5, which proves that the keyword's condition picks the
  // slots.
  ctl->dszInfo[0] = 5;   // page, 24 x 80
  ctl->dszInfo[1] = 12;  // page, 27 x 132
  ctl->dszInfo[2] = 30;  // size, 24 x 80
  ctl->dszInfo[3] = 5;   // size, 27 x 132
  at(ctl, nullptr, k);
  Rule120();
  EXPECT_EQ(ids(), Ids{7813});
}

// ---- SFLDROP, SFLFOLD -------------------------------------------------------

TEST_F(SubfileRecordRules, DropAndFoldMustNameTheSameKey) {
  // SFLDROP always names CA03 here. When the earlier SFLFOLD names CA04, 5107 marks the key
  // parameter and 7520 the keyword, in that order. SFLDROP is soft flagged but stays checkable.
  struct Case {
    const char* what;
    int earlierKey;
    Ids expected;
  };
  const Case cases[] = {
      {"same key", TK_CA03, {}},
      {"different key", TK_CA04, {5107, 7520}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* s = addRecord("S", REC_SFL);
    s->layoutFigures[0] = {0, 0, 5, 6, 2, 0, 0};
    ND_Record* ctl = addRecord("C", REC_SFLCTL);
    kwd(ctl, TK_SFLFOLD, {tokenParm(PAR_TOKEN, static_cast<uint16_t>(c.earlierKey))});
    ND_Keyword* drop = kwd(ctl, TK_SFLDROP, {tokenParm(PAR_TOKEN, TK_CA03)});
    drop->kwdStatus |= KS_CHECKABLE;
    at(ctl, nullptr, drop);
    Rule132();
    EXPECT_EQ(ids(), c.expected);
    if (c.expected.empty()) continue;
    EXPECT_EQ(findings()[0].position, drop->firstParm->column);
    EXPECT_EQ(findings()[1].position, drop->column);
    EXPECT_EQ(findings()[1].insert1, "SFLDROP");
    EXPECT_TRUE(softFlagged(drop));
    EXPECT_TRUE(checkable(drop));
  }
}

TEST_F(SubfileRecordRules, DropAndFoldAgainstThePageAndTheSubfileLines) {
  // `stopped` separates errors from notes: 7885 (page equals size) and 7854 (conditioned fields)
  // put the keyword in error and end its checking, while 7855 does neither. Page 10, size 10 and a
  // single line give 7885 and then 7855, so the first does not hide the second.
  struct Case {
    const char* what;
    rec_type subfileKind;
    bool conditioned;
    int16_t firstLine, lastLine;
    uint16_t page, size;
    Ids expected;
    bool stopped;
    bool sizeByField = false;  // SFLSIZ(&SIZE): the program sets the size
  };
  const Case cases[] = {
      {"folding subfile", REC_SFL, false, 5, 6, 10, 20, {}, false},
      {"page equals size", REC_SFL, false, 5, 6, 10, 10, {7885}, true},
      {"conditioned fields", REC_SFL, true, 5, 6, 10, 20, {7854}, true},
      {"one-line subfile is only noted", REC_SFL, false, 5, 5, 10, 20, {7855}, false},
      {"message subfile is only noted", REC_SFLMSG, false, 5, 6, 10, 20, {7855}, false},
      {"page equals size and one line", REC_SFL, false, 5, 5, 10, 10, {7885, 7855}, true},
      {"size set by the program", REC_SFL, false, 5, 6, 10, 10, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* s = addRecord("S", c.subfileKind);
    s->hasCondFields = c.conditioned;
    s->layoutFigures[0].firstLine = c.firstLine;
    s->layoutFigures[0].lastLine = c.lastLine;
    ND_Record* ctl = addRecord("C", REC_SFLCTL);
    // SFLSIZ is added for this row alone; the others work from the figures below. With the size
    // left to the program, the equal figures 10 and 10 must not give 7885.
    if (c.sizeByField) kwd(ctl, TK_SFLSIZ, {fieldNameParm("&SIZE")});
    ctl->dszInfo[0] = c.page;
    ctl->dszInfo[2] = c.size;
    ND_Keyword* k = kwd(ctl, TK_SFLDROP, {tokenParm(PAR_TOKEN, TK_CA03)});
    k->kwdStatus |= KS_CHECKABLE;
    at(ctl, nullptr, k);
    Rule132();
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(inError(k), c.stopped);
    EXPECT_EQ(checkable(k), !c.stopped);
  }
}

TEST_F(SubfileRecordRules, OneLineOnTheSecondarySizeIsNotedToo) {
  useSizes(2);
  ND_Record* s = addRecord("S", REC_SFL);
  s->layoutFigures[0].firstLine = 5;
  s->layoutFigures[0].lastLine = 6;
  s->layoutFigures[1].firstLine = 7;
  s->layoutFigures[1].lastLine = 7;
  ND_Record* ctl = addRecord("C", REC_SFLCTL);
  ND_Keyword* k = kwd(ctl, TK_SFLFOLD, {tokenParm(PAR_TOKEN, TK_CA03)});
  at(ctl, nullptr, k);
  Rule132();
  EXPECT_EQ(ids(), Ids{7855});
  EXPECT_FALSE(inError(k));
}

}  // namespace
