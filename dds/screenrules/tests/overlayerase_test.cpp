// Overlay, erase and retain record rules.
#include <gtest/gtest.h>

#include <cstring>

#include "dds/ddsverify/kwdhandlers.h"
#include "dds/screenrules/tests/recordrulerun.h"

namespace {

using Ids = std::vector<unsigned long>;

using OverlayRules = RecordRuleRun;

// One keyword that needs, or must not have, another keyword in the record.
TEST_F(OverlayRules, KeywordsThatDependOnAnotherKeyword) {
  // State of the other keyword in the record: absent, present, or present but already in error.
  enum Other { kNone, kPresent, kInError };
  // One row per combination. An expected message also means that the keyword under test is flagged
  // and loses KS_CHECKABLE; withName tells whether the message carries the keyword's name as its
  // insert.
  struct Case {
    const char* what;
    void (*rule)(void);
    int keyword;
    int other;
    Other state;
    unsigned long expected;  // 0: none
    bool withName;
  };
  // The rows run in both directions. PROTECT, ERASE, OVRATR, OVRDTA and GETRETAIN need the other
  // keyword; PUTRETAIN and UNLOCK must not have it. The row with OVERLAY in error expects the same
  // 7567 as the row without OVERLAY, so a keyword in error does not satisfy the need.
  const Case cases[] = {
      {"PROTECT without OVERLAY", Rule111, TK_PROTECT, TK_OVERLAY, kNone, 7567, true},
      {"PROTECT with OVERLAY in error", Rule111, TK_PROTECT, TK_OVERLAY, kInError, 7567, true},
      {"PROTECT with OVERLAY", Rule111, TK_PROTECT, TK_OVERLAY, kPresent, 0, false},
      {"ERASE without OVERLAY", Rule111, TK_ERASE, TK_OVERLAY, kNone, 7567, true},
      {"OVRATR without PUTOVR", Rule119, TK_OVRATR, TK_PUTOVR, kNone, 7615, true},
      {"OVRDTA with PUTOVR", Rule119, TK_OVRDTA, TK_PUTOVR, kPresent, 0, false},
      {"PUTRETAIN with PUTOVR", Rule130, TK_PUTRETAIN, TK_PUTOVR, kPresent, 7585, false},
      {"PUTRETAIN without PUTOVR", Rule130, TK_PUTRETAIN, TK_PUTOVR, kNone, 0, false},
      {"UNLOCK with RTNDTA", Rule138, TK_UNLOCK, TK_RTNDTA, kPresent, 7624, false},
      {"GETRETAIN without UNLOCK", Rule126, TK_GETRETAIN, TK_UNLOCK, kNone, 7568, false},
      {"GETRETAIN with UNLOCK", Rule126, TK_GETRETAIN, TK_UNLOCK, kPresent, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case afresh, so keywords and findings of the previous row cannot count towards
    // this one.
    SetUp();
    if (c.state != kNone) {
      ND_Keyword* other = kwd(record(), c.other);
      if (c.state == kInError) other->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    }
    ND_Keyword* k = kwd(record(), c.keyword);
    // Set by hand so that the rule has something to clear; without it the checkable() test below
    // could not tell a rule that clears the flag from one that leaves it alone.
    k->kwdStatus |= KS_CHECKABLE;
    run(c.rule, k);
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    EXPECT_EQ(checkable(k), c.expected == 0);
    if (!c.expected) continue;
    EXPECT_TRUE(softFlagged(k));
    EXPECT_EQ(findings()[0].position, k->column);
    // The keyword table is indexed by token minus one.
    EXPECT_EQ(findings()[0].insert1, c.withName ? std::string(keyword[c.keyword - 1].name) : "");
  }
}

// Rule139 gets no current keyword and goes through the record's keywords itself. Of the two
// PUTRETAINs only the one without indicators is reported, and the messages follow the order of the
// keywords.
TEST_F(OverlayRules, EveryUnconditionedPutovrAndPutretainIsReported) {
  ND_Keyword* putovr = kwd(record(), TK_PUTOVR);
  ND_Keyword* conditioned = kwd(record(), TK_PUTRETAIN);
  conditionByIndicators(conditioned);
  ND_Keyword* putretain = kwd(record(), TK_PUTRETAIN);
  kwd(record(), TK_OVERLAY);
  run(Rule139, nullptr);
  ASSERT_EQ(ids(), (Ids{5132, 5132}));
  EXPECT_EQ(findings()[0].line, lineOf(putovr));
  EXPECT_EQ(findings()[0].insert1, "PUTOVR");
  EXPECT_EQ(findings()[1].line, lineOf(putretain));
  EXPECT_EQ(findings()[1].insert1, "PUTRETAIN");
  EXPECT_TRUE(softFlagged(putovr));
  EXPECT_TRUE(softFlagged(putretain));
  EXPECT_FALSE(inError(conditioned));
}

TEST_F(OverlayRules, InitialiseInputNeedsPutovrOverlayAndEraseAll) {
  // The tokens are taken from the ERASEINP value table, so the test follows the table's coding.
  // The result is used at once, so both names must exist there.
  const uint16_t all = Schpmtab("*ALL", eraseinp_par)->token;
  const uint16_t mdton = Schpmtab("*MDTON", eraseinp_par)->token;
  struct Case {
    const char* what;
    bool putovr, overlay;
    uint16_t eraseValue;  // 0: no ERASEINP
    bool reported;
  };
  // Only PUTOVR, OVERLAY and ERASEINP(*ALL) together are accepted. The *MDTON row shows that the
  // mere presence of ERASEINP is not enough; its value counts too.
  const Case cases[] = {
      {"all three", true, true, all, false},
      {"ERASEINP(*MDTON)", true, true, mdton, true},
      {"no PUTOVR", false, true, all, true},
      {"no OVERLAY", true, false, all, true},
      {"no ERASEINP", true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.putovr) kwd(record(), TK_PUTOVR);
    if (c.overlay) kwd(record(), TK_OVERLAY);
    if (c.eraseValue) kwd(record(), TK_ERASEINP, {specialParm(c.eraseValue)});
    ND_Keyword* k = kwd(record(), TK_INZINP);
    run(Rule127, k);
    ASSERT_EQ(ids(), c.reported ? Ids{7693} : Ids{});
    if (c.reported) {
      EXPECT_EQ(findings()[0].insert1, "INZINP");
    }
  }
}

// Rule128 runs on the second of two equal keywords. The repeat is accepted only when both have
// indicators; one without them, in either position, is enough for 5231.
TEST_F(OverlayRules, KeywordAllowedOnceWithoutIndicators) {
  struct Case {
    const char* what;
    int keyword;
    bool firstConditioned, secondConditioned;
    bool reported;
  };
  const Case cases[] = {
      {"conditioned, then unconditioned", TK_ERASEINP, true, false, true},
      {"both conditioned", TK_ERASEINP, true, true, false},
      {"unconditioned, then conditioned", TK_SFLMSG, false, true, true},
      {"both unconditioned", TK_MDTOFF, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Keyword* first = kwd(record(), c.keyword);
    if (c.firstConditioned) conditionByIndicators(first);
    ND_Keyword* k = kwd(record(), c.keyword);
    if (c.secondConditioned) conditionByIndicators(k);
    k->kwdStatus |= KS_CHECKABLE;
    run(Rule128, k);
    Ids expected;
    if (c.reported) expected.push_back(5231);
    // The extra note belongs to the reported keyword's own indicators. For "unconditioned, then
    // conditioned" the result is 5231 and 7428; for "conditioned, then unconditioned" it is 5231
    // alone, as the second keyword has no indicators.
    if (c.reported && c.secondConditioned) expected.push_back(7428);
    ASSERT_EQ(ids(), expected);
    EXPECT_EQ(softFlagged(k), c.reported);
    // Unlike the rules in the first table, this one flags the keyword but leaves it checkable.
    EXPECT_TRUE(checkable(k));
    if (c.reported) {
      EXPECT_EQ(findings()[0].insert1, std::string(keyword[c.keyword - 1].name));
    }
  }
}

TEST_F(OverlayRules, OwnStatementIndicatorsNoteNamesIndara) {
  // With this file flag the note that follows 5231 is 5208 instead of 7428.
  file()->fileFlagsA |= FFA_INDARA;
  kwd(record(), TK_SFLMSG);
  ND_Keyword* k = kwd(record(), TK_SFLMSG);
  conditionByIndicators(k);
  run(Rule128, k);
  EXPECT_EQ(ids(), (Ids{5231, 5208}));

  // Indicators on a statement of their own get no note.
  SetUp();
  kwd(record(), TK_SFLMSG);
  k = kwd(record(), TK_SFLMSG);
  ND_Ind* ind = conditionByIndicators(k);
  // Gives the indicators a line number different from the keyword's, which is what makes the note
  // disappear.
  std::strcpy(ind->linenum, "999");
  run(Rule128, k);
  EXPECT_EQ(ids(), Ids{5231});
}

// The value on UNLOCK matters: in the first table GETRETAIN with a plain UNLOCK passes Rule126.
// Whichever rule comes first, the message lands on GETRETAIN and UNLOCK stays unmarked, so the
// second rule must not report the pair again.
TEST_F(OverlayRules, RetainAndUnlockWithValuesConflictOnce) {
  // GETRETAIN with UNLOCK(*ERASE): one 7886 from whichever rule runs first.
  for (const bool getretainFirst : {true, false}) {
    SCOPED_TRACE(getretainFirst ? "GETRETAIN visited first" : "UNLOCK visited first");
    SetUp();
    ND_Keyword* getretain = kwd(record(), TK_GETRETAIN);
    ND_Keyword* unlock = kwd(record(), TK_UNLOCK, {specialParm(400)});
    if (getretainFirst) {
      runRow(Rule126, getretain);
      runRow(Rule138, unlock);
    } else {
      runRow(Rule138, unlock);
      runRow(Rule126, getretain);
    }
    ASSERT_EQ(ids(), Ids{7886});
    EXPECT_EQ(findings()[0].line, lineOf(getretain));
    EXPECT_TRUE(softFlagged(getretain));
    EXPECT_FALSE(inError(unlock));
  }
}

// The names are judged one by one. REC1 exists and stays clean, while NOSUCH is reported at its
// own column and flagged together with the keyword, which remains checkable.
TEST_F(OverlayRules, ErasedAndPassedRecordsMustExist) {
  ND_Record* rec1 = addRecord("REC1");
  ND_Keyword* erase = kwd(rec1, TK_ERASE, {nameParm("REC1", 34), nameParm("NOSUCH", 34)});
  erase->kwdStatus |= KS_CHECKABLE;
  run(Rule124, erase);
  ASSERT_EQ(ids(), Ids{8007});
  ND_Parm* missing = erase->firstParm->next;
  EXPECT_EQ(findings()[0].position, missing->column);
  EXPECT_EQ(findings()[0].insert1, "NOSUCH");
  EXPECT_TRUE(softFlagged(missing));
  EXPECT_FALSE(inError(erase->firstParm));
  EXPECT_TRUE(softFlagged(erase));
  EXPECT_TRUE(checkable(erase));

  // The file-level PASSRCD is checked the same way, without a current record.
  SetUp();
  addRecord("REC1");
  ND_Keyword* passrcd = kwd(file(), TK_PASSRCD, {nameParm("NOSUCH", 34)});
  // The context is set by hand here, because the keyword belongs to the file and the rule has to
  // work with neither a current record nor a field.
  at(nullptr, nullptr, passrcd);
  Rule124();
  EXPECT_EQ(ids(), Ids{8007});
}

// The same missing name gives 8007 in the test above. With full verify on and the list level at
// 21, Rule124 says nothing about it.
TEST_F(OverlayRules, RecordNamesAreNotCheckedForALargeFile) {
  setFullVerify(true);
  file()->listLevel = 21;
  ND_Keyword* erase = kwd(record(), TK_ERASE, {nameParm("NOSUCH", 34)});
  run(Rule124, erase);
  EXPECT_TRUE(ids().empty());
}

}  // namespace
