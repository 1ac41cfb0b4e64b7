// The passes of the rule driver: mouse-button events, window titles,
// conditioned fields, the record-layout pass, remeasuring a record and the
// end of the finishing checks.
#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using RulePasses = RuleRun;


TEST_F(RulePasses, AMouseEventAssignedTwiceInOneRecordOrAlsoAtFileLevel) {
  // Event 1 is taken for the whole file here, so a record that assigns it again clashes, whereas
  // event 2 is free for every record.
  kwd(file(), TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 1)});
  ND_Record* a = addRecord("A");
  ND_Keyword* clash = kwd(a, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 1)});
  kwd(a, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 2)});
  ND_Record* b = addRecord("B");
  ND_Keyword* ownEvent = kwd(b, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 2)});
  ND_Record* c = addRecord("C");
  ND_Keyword* later = kwd(c, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 1)});

  // Only the record given is looked at.
  ChkDupMouseBtn(a, 1);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{5324}));
  EXPECT_EQ(findings()[0].line, lineOf(clash));
  EXPECT_TRUE(softFlagged(clash));

  // Records do not clash with each other, only with the file level.
  ChkDupMouseBtn(b, 0);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{5324, 5324}));
  EXPECT_EQ(findings()[1].line, lineOf(later));
  EXPECT_FALSE(inError(ownEvent));
}

TEST_F(RulePasses, AWindowTitleNeedsTextOnOneOfItsKeywords) {
  struct Case { const char* name; std::vector<bool> withText; bool reported; };
  // One keyword with text is enough, wherever it stands among the titles. A record without a title
  // has nothing to report.
  const Case cases[] = {
      {"text on the second", {false, true}, false},
      {"no text at all", {false, false}, true},
      {"one with text", {true}, false},
      {"no title", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Record* r = addRecord("WDW");
    ND_Keyword* first = nullptr;
    for (bool text : c.withText) {
      ND_Keyword* k = text ? kwd(r, TK_WDWTITLE, {specialParm(TK_STAR_TEXT)})
                           : kwd(r, TK_WDWTITLE, {specialParm(TK_STAR_CENTER)});
      // The finding is expected on the first title keyword, even when several lack text. This
      // stays null for a record with no title, and is read below just for the reported case.
      if (!first) first = k;
    }
    const size_t before = findings().size();
    ChkWdwTitleText(r);
    ASSERT_EQ(findings().size(), before + (c.reported ? 1 : 0));
    if (c.reported) {
      EXPECT_EQ(findings().back().id, 7476u);
      EXPECT_EQ(findings().back().line, lineOf(first));
      EXPECT_TRUE(softFlagged(first));
    }
  }
}

TEST_F(RulePasses, ConditionedFieldsCountOnlyWhenUsable) {
  ND_Record* r = addRecord("REC");
  addField(r, "PLAIN", 2, 2);
  ND_Field* conditioned = addField(r, "COND", 3, 2);
  // The indicator node is left blank: having one attached is what makes the field conditioned.
  inds_.emplace_back();
  conditioned->fieldIndicators = &inds_.back();
  // A stale value, neither 0 nor 1, shows that the pass overwrites the field instead of leaving
  // it.
  r->hasCondFields = 7;
  SetHasCondFields(r);
  EXPECT_EQ(r->hasCondFields, 1);

  conditioned->nodeFlags = ND_IN_ERROR | ND_KEPT;
  SetHasCondFields(r);
  EXPECT_EQ(r->hasCondFields, 0);

  // A record in error is left as it is.
  conditioned->nodeFlags = 0;
  r->nodeFlags = ND_IN_ERROR;
  SetHasCondFields(r);
  EXPECT_EQ(r->hasCondFields, 0);
  // A null record is accepted and ignored.
  SetHasCondFields(nullptr);
}

TEST_F(RulePasses, LayoutFiguresAreKeptForSubfilesAndAssumedRecordsOnly) {
  struct Case { const char* name; rec_type kind; bool assume; uint8_t flags; int16_t firstLine; };
  const Case cases[] = {
      {"ordinary", REC_RECORD, false, 0, 0},
      {"ordinary with ASSUME", REC_RECORD, true, 0, 4},
      {"subfile", REC_SFL, false, 0, 4},
      {"subfile control", REC_SFLCTL, false, 0, 4},
      {"subfile in error", REC_SFL, false, ND_IN_ERROR | ND_KEPT, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Record* r = addRecord("REC", c.kind);
    if (c.assume) kwd(r, TK_ASSUME);
    // A control record without SFLPAG would be in error.
    if (c.kind == REC_SFLCTL) kwd(r, TK_SFLPAG, {numberParm(PAR_NUMBER, 5)});
    addField(r, "FLD", 4, 10, 20);
    r->nodeFlags = c.flags;
    ChkRecLayout(r);
    EXPECT_EQ(r->layoutFigures[0].firstLine, c.firstLine);
    // The pass makes the record current even when it stores no figures for it; nothing else in
    // this test sets the pointer.
    EXPECT_EQ(scanRun.Gsem_RecdPtr, r);
  }
}

TEST_F(RulePasses, RemeasuringAMessageSubfileTakesItsLineQuietly) {
  ND_Record* msg = addRecord("MSGSFL", REC_SFLMSG);
  kwd(msg, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, 30)});
  ND_Keyword* current = kwd(file(), TK_INDARA);
  ND_Record* other = addRecord("OTHER");
  // Another record and keyword are made current so that the checks at the end can tell whether
  // RemeasureRecord puts both pointers back.
  at(other, nullptr, current);
  RemeasureRecord(msg);
  EXPECT_EQ(msg->layoutFigures[0].firstLine, 30);
  EXPECT_TRUE(ids().empty());
  EXPECT_FALSE(inError(msg));
  EXPECT_EQ(InSflMsgRecheck, 0);
  EXPECT_EQ(scanRun.Gsem_RecdPtr, other);
  EXPECT_EQ(scanRun.Gsem_KwdPtr, current);
}

TEST_F(RulePasses, ARecordFlaggedForTheEndStaysInErrorAfterTheChecks) {
  ND_Record* pending = addRecord("PENDING");
  pending->nodeFlags = ND_IN_ERROR | ND_KEPT;
  // This flag sets the two records apart, as both start out in error but kept. The finishing step
  // turns it into a lasting error by taking ND_KEPT away, then clears the flag.
  pending->recCheckFlags = RCK_RULE_ERR_PENDING;
  ND_Record* soft = addRecord("SOFT");
  soft->nodeFlags = ND_IN_ERROR | ND_KEPT;
  // No record is current, so the finishing step has to find its records from the file.
  at(nullptr);
  FinishRecordChecks();
  EXPECT_TRUE(hardFlagged(pending));
  EXPECT_EQ(pending->recCheckFlags & RCK_RULE_ERR_PENDING, 0);
  EXPECT_TRUE(softFlagged(soft));
}

}  // namespace
