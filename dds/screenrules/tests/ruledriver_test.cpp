// The rule driver: dispatch rows and their order, how a row ends, the entry
// flags of every check, and which keywords and records each action visits.
#include <vector>

#include "dds/ddsverify/dbrules.h"
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

// Copies a row up to its first empty slot or the row limit. A missing row and an empty one both
// come out as an empty list, so the table below does not tell them apart.
std::vector<RuleFn> rowOf(semchk_level level, unsigned id) {
  std::vector<RuleFn> rules;
  const RuleFn* row = DispatchRow(level, id);
  for (int i = 0; row && i < kMaxRowRules && row[i]; ++i) rules.push_back(row[i]);
  return rules;
}

TEST(DispatchRow, ListsTheRulesOfAKeywordInTheirOrder) {
  struct Case { const char* name; semchk_level level; unsigned id; std::vector<RuleFn> rules; };
  // The order is compared too, not just the set of rules, because a rule that flags the keyword
  // can keep the ones after it from running.
  const Case cases[] = {
      {"record ASSUME has five rules", SEMCHK_RECORD, TK_ASSUME, {Rule012, Rule123, Rule106, Rule148, Rule233}},
      {"file CA05", SEMCHK_FILE, TK_CA05, {Rule005, Rule032, Rule022}},
      {"file CF24", SEMCHK_FILE, TK_CF24, {Rule005, Rule032, Rule023}},
      {"record CA01 and CF24 share a row", SEMCHK_RECORD, TK_CF24, {Rule144, Rule005}},
      {"file PASSRCD runs only its own rule", SEMCHK_FILE, TK_PASSRCD, {Rule033}},
      {"field DATFMT runs the compiler's rule", SEMCHK_FIELD, TK_DATFMT, {DBRule305}},
      {"field TIMSEP", SEMCHK_FIELD, TK_TIMSEP, {DBRule306}},
      {"field CHECK", SEMCHK_FIELD, TK_CHECK, {Rule229, Rule220, Rule215, Rule249}},
      {"record CHECK", SEMCHK_RECORD, TK_CHECK, {Rule100, Rule153, Rule007}},
      {"help HLPRCD", SEMCHK_HELP, TK_HLPRCD, {Rule303, Rule309, Rule310, Rule307}},
      {"record SLNO", SEMCHK_RECORD, TK_SLNO, {Rule102, Rule131, Rule162}},
      {"field TEXT has none", SEMCHK_FIELD, TK_TEXT, {}},
      {"file DSPSIZ has none", SEMCHK_FILE, TK_DSPSIZ, {}},
      {"key level has no table", SEMCHK_KEY, TK_CHECK, {}},
      {"an id beyond the map", SEMCHK_FIELD, 400, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rowOf(c.level, c.id), c.rules);
  }
}

// Fake rules that record their calls and may flag the current keyword.
std::vector<int> calls;
// Rules take no arguments and return nothing, so the fakes log a number in the shared list and
// reach their keyword through the scanner's current pointer. The log then shows which rules ran
// and in what order.
void first() { calls.push_back(1); }
void softFlags() {
  calls.push_back(2);
  screenrules::softFlag(scanRun.Gsem_KwdPtr);
}
// Differs from softFlags in that the row must end even if the scanner left the keyword checkable.
void softFlagsAndStops() {
  calls.push_back(3);
  screenrules::softFlagAndStop(scanRun.Gsem_KwdPtr);
}
// Sets only the dropped bit, no error bit, to show that dropping alone ends a row.
void drops() {
  calls.push_back(4);
  scanRun.Gsem_KwdPtr->nodeFlags |= ND_DROPPED;
}
void later() { calls.push_back(9); }

// Makes an ALARM keyword the current one, since that is the node the fake rules flag, and empties
// the log, which outlives a single test.
class RuleRow : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    calls.clear();
    record_ = addRecord("REC");
    keyword_ = kwd(record_, TK_ALARM);
    at(record_, nullptr, keyword_);
  }
  ND_Record* record_ = nullptr;
  ND_Keyword* keyword_ = nullptr;
};

TEST_F(RuleRow, AFlagWithoutCheckableEndsTheRowUnlessTheScannerLeftItCheckable) {
  struct Case {
    const char* name;
    uint8_t status;
    RuleFn row[kMaxRowRules];
    std::vector<int> expected;
  };
  // After each rule, a flagged keyword goes on only if it is still checkable. softFlags on a clean
  // keyword gives 1, 2 and stops; with KS_CHECKABLE the row goes on to 9. Slots not listed are
  // null, and a null slot ends the row even if a rule follows it.
  const Case cases[] = {
      {"all run", 0, {first, later, later}, {1, 9, 9}},
      {"soft flag ends a clean keyword's row", 0, {first, softFlags, later}, {1, 2}},
      {"soft flag of a checkable keyword goes on", KS_CHECKABLE, {first, softFlags, later}, {1, 2, 9}},
      {"flag and stop ends a checkable keyword's row", KS_CHECKABLE, {softFlagsAndStops, later}, {3}},
      {"dropping ends the row", KS_CHECKABLE, {drops, later}, {4}},
      {"the first empty slot ends the row", 0, {first, nullptr, later}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop keeps one keyword for all cases, so the log, the flags and the status of the
    // previous case have to be reset by hand.
    calls.clear();
    keyword_->nodeFlags = 0;
    keyword_->kwdStatus = c.status;
    RunRuleRow(SEMCHK_RECORD, c.row);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(RuleRow, AKeywordAlreadyInErrorRunsItsRowOnlyWhenCheckable) {
  const RuleFn row[kMaxRowRules] = {first, later};
  // The error is there before the row starts, so not even the first rule may run. Once the keyword
  // is checkable, the whole row runs despite the error.
  keyword_->nodeFlags = ND_IN_ERROR;
  RunRuleRow(SEMCHK_FIELD, row);
  EXPECT_TRUE(calls.empty());
  keyword_->kwdStatus = KS_CHECKABLE;
  RunRuleRow(SEMCHK_FIELD, row);
  EXPECT_EQ(calls, (std::vector<int>{1, 9}));
}

TEST_F(RuleRow, OnlyRecordRowsHaveAFifthSlot) {
  // All five slots are filled. At field level the driver must stop after four, even though the
  // fifth is not empty.
  const RuleFn row[kMaxRowRules] = {first, later, later, later, later};
  RunRuleRow(SEMCHK_RECORD, row);
  EXPECT_EQ(calls.size(), 5u);
  calls.clear();
  RunRuleRow(SEMCHK_FIELD, row);
  EXPECT_EQ(calls.size(), 4u);
}

using RuleDriver = RuleRun;

TEST_F(RuleDriver, EveryEntrySetsThePartialCheckMarksAndAFullVerifyItsOwn) {
  struct Case { semchk_level level; semchk_action action; int interSemChk; bool fullVerify; };
  // Only a full verify leaves InterSemChk at 0 and the full-verify bit set. The marks are set
  // before the level or action is looked at: the key level has no rules and action 9 is none of
  // the named ones, yet both set them.
  const Case cases[] = {
      {SEMCHK_FILE, FullVerify, 0, true},
      {SEMCHK_FILE, WholeFileAgain, 1, false},
      {SEMCHK_KEY, OneKeyword, 1, false},
      {SEMCHK_KEY, KeywordChain, 1, false},
      {SEMCHK_RECORD, 9, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " action " << int(c.action));
    // All three marks start with values that a partial check must change, so a mark left untouched
    // shows up as a failure.
    setFullVerify(true);
    scanRun.InterSemChk = 7;
    InSflMsgRecheck = 1;
    SemChkDisplay(c.level, c.action);
    EXPECT_EQ(scanRun.InterSemChk, c.interSemChk);
    EXPECT_EQ(InSflMsgRecheck, 0);
    EXPECT_EQ((file()->fileKind[1] & FK1_FULL_VERIFY) != 0, c.fullVerify);
  }
}

TEST_F(RuleDriver, FileLevelCheckOfOneKeywordRunsItsRow) {
  ND_Keyword* check = kwd(file(), TK_CHECK, {specialParm(Schpmtab("RL", check_par)->token)});
  at(nullptr, nullptr, check);
  SemChkDisplay(SEMCHK_FILE, OneKeyword);
  // The bit in fileCheckFlags is the visible trace that the row of CHECK has run, as a good
  // CHECK(RL) gives no finding.
  EXPECT_TRUE(file()->fileCheckFlags & 0x80);

  // The trace is cleared first, so that it can only come back if the driver runs the row of a
  // dropped keyword.
  file()->fileCheckFlags = 0;
  check->nodeFlags |= ND_DROPPED;
  SemChkDisplay(SEMCHK_FILE, OneKeyword);
  EXPECT_EQ(file()->fileCheckFlags, 0);
  EXPECT_TRUE(ids().empty());
}

TEST_F(RuleDriver, PassrcdNamingNoRecordIsReportedAloneInItsChainAndInAFullVerify) {
  addRecord("REC");
  ND_Keyword* passrcd = kwd(file(), TK_PASSRCD, {nameParm("NOSUCHREC")});
  at(nullptr, nullptr, passrcd);
  SemChkDisplay(SEMCHK_FILE, OneKeyword);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{8007}));

  // The first check marked both the keyword and its parameter. Both are cleared so that the next
  // action meets the keyword as new; the findings are not cleared, so the list grows by one 8007
  // per action.
  passrcd->nodeFlags = 0;
  passrcd->firstParm->nodeFlags = 0;
  SemChkDisplay(SEMCHK_FILE, KeywordChain);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{8007, 8007}));

  passrcd->nodeFlags = 0;
  passrcd->firstParm->nodeFlags = 0;
  SemChkDisplay(SEMCHK_FILE, FullVerify);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{8007, 8007, 8007}));
}

TEST_F(RuleDriver, AKeywordChainIsWalkedFromTheCurrentKeywordOn) {
  ND_Keyword* first = kwd(file(), TK_REF, {nameParm("LIB/FILE", PAR_QUALIFIED_NAME)});
  ND_Keyword* second = kwd(file(), TK_REF, {nameParm("LIB/FILE", PAR_QUALIFIED_NAME)});
  // Alone, the first REF is fine.
  at(nullptr, nullptr, first);
  SemChkDisplay(SEMCHK_FILE, OneKeyword);
  EXPECT_TRUE(ids().empty());
  // Its chain reaches the second REF, which is once too often and put out
  // of every later check.
  at(nullptr, nullptr, first);
  // The chain starts at the current keyword, so first is made current again before the walk.
  SemChkDisplay(SEMCHK_FILE, KeywordChain);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7492}));
  EXPECT_EQ(findings()[0].line, lineOf(second));
  EXPECT_TRUE(hardFlagged(second));
  EXPECT_FALSE(inError(first));
}

TEST_F(RuleDriver, KeywordsInErrorWithoutRecoverableGetNoPlacementCheck) {
  // ALARM has no rules of its own and is not allowed in a user-defined record.
  ND_Record* r = addRecord("REC", REC_USRDFN);
  ND_Keyword* alarm = kwd(r, TK_ALARM);
  alarm->nodeFlags = ND_IN_ERROR;
  // Being checkable is not enough for the placement check. The status stays the same in both
  // halves, and only adding ND_KEPT brings the 7561.
  alarm->kwdStatus = KS_CHECKABLE;
  at(r, nullptr, alarm);
  SemChkDisplay(SEMCHK_RECORD, OneKeyword);
  EXPECT_TRUE(ids().empty());
  alarm->nodeFlags = ND_IN_ERROR | ND_KEPT;
  SemChkDisplay(SEMCHK_RECORD, OneKeyword);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7561}));
}

// Only A has changed, but B is measured as well, since the lines of records with ASSUME are
// compared with each other. C has no ASSUME and D is in error, so their figures stay 0.
TEST_F(RuleDriver, ChangedRecordWithAssumeRemeasuresEveryRecordWithAssume) {
  ND_Record* changed = addRecord("A");
  kwd(changed, TK_ASSUME);
  addField(changed, "F1", 3, 2, 10);
  ND_Record* other = addRecord("B");
  kwd(other, TK_ASSUME);
  addField(other, "F2", 5, 2, 10);
  ND_Record* plain = addRecord("C");
  addField(plain, "F3", 7, 2, 10);
  ND_Record* broken = addRecord("D");
  kwd(broken, TK_ASSUME);
  addField(broken, "F4", 9, 2, 10);
  broken->nodeFlags = ND_IN_ERROR;

  at(changed);
  SemChkDisplay(SEMCHK_RECORD, OneRecord);
  EXPECT_EQ(changed->layoutFigures[0].firstLine, 3);
  EXPECT_EQ(other->layoutFigures[0].firstLine, 5);
  EXPECT_EQ(plain->layoutFigures[0].firstLine, 0);
  EXPECT_EQ(broken->layoutFigures[0].firstLine, 0);
  // The driver visits other records on the way and must put the current record back at the end.
  EXPECT_EQ(scanRun.Gsem_RecdPtr, changed);
}

TEST_F(RuleDriver, RecordsFromCurrentLeaveEarlierRecordsAlone) {
  ND_Record* before = addRecord("A");
  // A repeats its MOUBTN just as B does, so a walk that also took in A would report a second 5324.
  kwd(before, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 1)});
  kwd(before, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 1)});
  ND_Record* start = addRecord("B");
  kwd(start, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 2)});
  ND_Keyword* twice = kwd(start, TK_MOUBTN, {tokenParm(PAR_SPECIAL_VALUE, 2)});
  at(start);
  SemChkDisplay(SEMCHK_RECORD, RecordsFromCurrent);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{5324}));
  EXPECT_EQ(findings()[0].line, lineOf(twice));
}

TEST_F(RuleDriver, ActionsWithoutTheirCurrentNodesDoNothing) {
  // No record, field or keyword is current, though the file still is. Each of these actions needs
  // a current node and must return without a finding or a crash at every level.
  at(nullptr);
  for (semchk_action action : {KeywordChain, OneKeyword, RecordsFromCurrent, OneRecord})
    for (semchk_level level : {SEMCHK_FILE, SEMCHK_RECORD, SEMCHK_FIELD, SEMCHK_HELP})
      SemChkDisplay(level, action);
  // A full verify starts from the file, so here the file itself has to be missing.
  scanRun.Gsem_FilePtr = nullptr;
  SemChkDisplay(SEMCHK_FILE, FullVerify);
  EXPECT_TRUE(ids().empty());
}

}  // namespace
