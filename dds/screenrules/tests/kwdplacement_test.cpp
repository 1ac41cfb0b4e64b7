// The placement check of a keyword: record kinds, levels, once-only and
// conditioned keywords, pull-down records, field kinds and usages, selection
// fields, and the values of CHECK, CHGINPDFT and DSPATR.
#include <functional>

#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

// Builds small record trees in memory, runs the placement check on one keyword at a time, and
// compares the messages reported with the mark left on the node. Findings pile up across calls
// within a test, so tests with several checks compare counts taken before and after, or look at
// the last finding. The mark matters as much as the message: two misplaced keywords can draw the
// same message and still differ in being flagged soft or hard. Some tests also look at whether the
// keyword stays checkable, which decides if its row goes on to further checks.
enum class Flag { None, Soft, Hard };

class Placement : public RuleRun {
protected:
  // The order of the tests matters: a node in error that carries neither of the two specific flags
  // counts as Hard, so None means the node is not in error at all.
  Flag flagOf(const void* node) const {
    if (hardFlagged(node)) return Flag::Hard;
    if (softFlagged(node)) return Flag::Soft;
    return inError(node) ? Flag::Hard : Flag::None;
  }
  // Checks the keyword at its level with the current nodes set for it.
  void place(semchk_level level, ND_Record* r, ND_Field* f, ND_Keyword* k) {
    // ChkKwdPlacement receives only the level, so the nodes must be set first; otherwise it would
    // judge those of the previous call.
    at(r, f, k);
    ChkKwdPlacement(level);
  }
};

TEST_F(Placement, RecordKindsRefuseKeywordsTheirTableEntryLacks) {
  struct Case {
    const char* name;
    rec_type kind;
    semchk_level level;
    int token;
    unsigned long message;  // 0: none
    Flag flag;
  };
  // The last two rows are the counterparts of refused ones: ALARM and SFLPAG pass once the record
  // kind suits them. The DFT and COLOR rows share kind, level and message, and differ only in the
  // flag.
  const Case cases[] = {
      {"SFLPAG in an ordinary record", REC_RECORD, SEMCHK_RECORD, TK_SFLPAG, 7486, Flag::Hard},
      {"ALARM in a user-defined record", REC_USRDFN, SEMCHK_RECORD, TK_ALARM, 7561, Flag::Hard},
      {"COLOR on a user-defined record's field", REC_USRDFN, SEMCHK_FIELD, TK_COLOR, 7561, Flag::Hard},
      {"ALARM in a subfile record", REC_SFL, SEMCHK_RECORD, TK_ALARM, 7562, Flag::Soft},
      {"SFL in a control record", REC_SFLCTL, SEMCHK_RECORD, TK_SFL, 7563, Flag::Soft},
      {"ALARM in a message-subfile record", REC_SFLMSG, SEMCHK_RECORD, TK_ALARM, 7565, Flag::Soft},
      {"ALARM in a menu-bar record", REC_MNUBAR, SEMCHK_RECORD, TK_ALARM, 7665, Flag::Soft},
      {"misplaced DFT is put out of use", REC_MNUBAR, SEMCHK_FIELD, TK_DFT, 7666, Flag::Hard},
      {"misplaced COLOR stays in use", REC_MNUBAR, SEMCHK_FIELD, TK_COLOR, 7666, Flag::Soft},
      {"ALARM in an ordinary record", REC_RECORD, SEMCHK_RECORD, TK_ALARM, 0, Flag::None},
      {"SFLPAG in a control record", REC_SFLCTL, SEMCHK_RECORD, TK_SFLPAG, 0, Flag::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Record* r = addRecord("REC", c.kind);
    // Record-level cases pass no field, and the keyword then hangs on the record itself.
    ND_Field* f = c.level == SEMCHK_FIELD ? addField(r, "FLD", 2, 2) : nullptr;
    ND_Keyword* k = kwd(f ? static_cast<void*>(f) : r, c.token, {numberParm(PAR_NUMBER, 1)});
    // Earlier cases have already left findings, so each case is measured by its growth: none for
    // message 0, exactly one otherwise.
    const size_t before = findings().size();
    place(c.level, r, f, k);
    const auto all = findings();
    if (c.message == 0) {
      EXPECT_EQ(all.size(), before);
    } else {
      // Stops the test here, since without a new finding back() would read one of an earlier case,
      // or an empty list.
      ASSERT_EQ(all.size(), before + 1);
      EXPECT_EQ(all.back().id, c.message);
      EXPECT_EQ(all.back().position, k->column);
      EXPECT_EQ(all.back().line, lineOf(k));
    }
    EXPECT_EQ(flagOf(k), c.flag);
  }
}

TEST_F(Placement, TheKeywordNameIsTheInsertOfTheRecordKindMessages) {
  ND_Record* r = addRecord("SFLREC", REC_SFL);
  ND_Keyword* k = kwd(r, TK_ALARM);
  place(SEMCHK_RECORD, r, nullptr, k);
  ASSERT_EQ(findings().size(), 1u);
  EXPECT_EQ(findings()[0].insert1, "ALARM");
}

TEST_F(Placement, OnceOnlyKeywordsAndKeywordsThatMustBeConditioned) {
  ND_Record* r = addRecord("REC");
  ND_Keyword* slno1 = kwd(r, TK_SLNO, {numberParm(PAR_NUMBER, 3)});
  // The values 3 and 4 differ, so it is the repeated keyword that is refused, not a repeated
  // value. The first SLNO keeps its place.
  ND_Keyword* slno2 = kwd(r, TK_SLNO, {numberParm(PAR_NUMBER, 4)});
  place(SEMCHK_RECORD, r, nullptr, slno1);
  place(SEMCHK_RECORD, r, nullptr, slno2);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7492}));
  EXPECT_EQ(flagOf(slno1), Flag::None);
  EXPECT_EQ(flagOf(slno2), Flag::Hard);

  // Another once-only keyword only gets the soft flag, and its row ends.
  ND_Record* pulldown = addRecord("PD");
  // This first PULLDOWN is never checked itself; its presence in the record is enough to make the
  // second one a repeat.
  kwd(pulldown, TK_PULLDOWN);
  ND_Keyword* again = kwd(pulldown, TK_PULLDOWN);
  // Set by hand so that the later checkable() test shows a change made by the placement check.
  again->kwdStatus = KS_CHECKABLE;
  place(SEMCHK_RECORD, pulldown, nullptr, again);
  EXPECT_EQ(flagOf(again), Flag::Soft);
  EXPECT_FALSE(checkable(again));

  // SFLEND must be conditioned by option indicators.
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  ND_Keyword* sflend = kwd(ctl, TK_SFLEND);
  place(SEMCHK_RECORD, ctl, nullptr, sflend);
  EXPECT_EQ(ids().back(), 7490u);
  EXPECT_EQ(flagOf(sflend), Flag::Soft);
  // A second SFLEND in the same record: no new finding means that the condition satisfies the rule
  // and that the repeat is not reported either.
  ND_Keyword* conditioned = kwd(ctl, TK_SFLEND);
  conditionByIndicators(conditioned);
  const size_t before = ids().size();
  place(SEMCHK_RECORD, ctl, nullptr, conditioned);
  EXPECT_EQ(ids().size(), before);
}

TEST_F(Placement, ACommandKeyOfTheFileLevelIsRefusedAtRecordLevel) {
  kwd(file(), TK_CLEAR);
  ND_Record* r = addRecord("REC");
  ND_Keyword* k = kwd(r, TK_CLEAR);
  k->kwdStatus = KS_CHECKABLE;
  place(SEMCHK_RECORD, r, nullptr, k);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7597}));
  EXPECT_EQ(findings()[0].insert1, "CLEAR");
  EXPECT_EQ(flagOf(k), Flag::Soft);
  EXPECT_FALSE(checkable(k));
}

TEST_F(Placement, PulldownRecordsRefuseRecordKeywordsAndPutOutTheirWindow) {
  ND_Record* r = addRecord("PD");
  // The record has no PULLDOWN keyword; the flag alone makes the check treat it as a pull-down.
  r->recFlagsC |= RFC_PULLDOWN;
  ND_Keyword* alarm = kwd(r, TK_ALARM);
  ND_Keyword* window = kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT)});
  place(SEMCHK_RECORD, r, nullptr, alarm);
  place(SEMCHK_RECORD, r, nullptr, window);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7667, 7667}));
  EXPECT_EQ(flagOf(alarm), Flag::Soft);
  EXPECT_EQ(flagOf(window), Flag::Hard);
}

TEST_F(Placement, AKeywordTheScannerPutOutOfUseIsLeftAloneExceptWindow) {
  ND_Record* r = addRecord("PD");
  r->recFlagsC |= RFC_PULLDOWN;
  ND_Keyword* alarm = kwd(r, TK_ALARM);
  ND_Keyword* window = kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT)});
  // Both keywords would draw 7667, as the test above shows; with the error flag already set, only
  // WINDOW still does.
  alarm->nodeFlags = window->nodeFlags = ND_IN_ERROR;
  place(SEMCHK_RECORD, r, nullptr, alarm);
  EXPECT_TRUE(ids().empty());
  place(SEMCHK_RECORD, r, nullptr, window);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7667}));
}

TEST_F(Placement, FieldKeywordsAgainstUsageAndSelectionFields) {
  ND_Record* r = addRecord("REC");
  ND_Field* hidden = addField(r, "HIDDEN", 0, 0, 10, 'H');
  ND_Keyword* check = kwd(hidden, TK_CHECK, {specialParm(TK_VAL_AB)});
  check->kwdStatus = KS_CHECKABLE;
  place(SEMCHK_FIELD, r, hidden, check);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7552}));
  EXPECT_EQ(flagOf(check), Flag::Soft);
  EXPECT_FALSE(checkable(check));

  ND_Field* choices = addField(r, "CHOICES", 3, 2, 2, 'B', 'Y');
  // Not checked itself: standing beside DFTVAL, it makes the field a selection field, which is
  // what refuses DFTVAL.
  kwd(choices, TK_SNGCHCFLD);
  ND_Keyword* dftval = kwd(choices, TK_DFTVAL, {textParm(PAR_CHAR_LITERAL, "'1'", CHAR_PAR)});
  place(SEMCHK_FIELD, r, choices, dftval);
  EXPECT_EQ(ids().back(), 7668u);
  EXPECT_EQ(findings().back().insert1, "DFTVAL");
  EXPECT_EQ(flagOf(dftval), Flag::Soft);
}

TEST_F(Placement, DisplayAttributesAreCheckedValueByValue) {
  ND_Record* r = addRecord("REC");
  ND_Field* input = addField(r, "INPUT", 2, 2, 10, 'I');
  ND_Field* output = addField(r, "OUTPUT", 3, 2, 10, 'O');

  // HI suits an output field, PR does not: only PR is flagged.
  ND_Keyword* mixed = kwd(output, TK_DSPATR, {specialParm(TK_VAL_HI), specialParm(TK_VAL_PR)});
  place(SEMCHK_FIELD, r, output, mixed);
  // One finding for two values shows that HI passed; the position then ties the finding to PR, the
  // second parameter, rather than to the keyword.
  ASSERT_EQ(findings().size(), 1u);
  EXPECT_EQ(findings()[0].position, mixed->firstParm->next->column);
  EXPECT_FALSE(inError(mixed->firstParm));
  EXPECT_EQ(flagOf(mixed->firstParm->next), Flag::Soft);
  EXPECT_EQ(flagOf(mixed), Flag::None);

  // Every value refused: the keyword goes too.
  ND_Keyword* allBad = kwd(output, TK_DSPATR, {specialParm(TK_VAL_PR), specialParm(TK_VAL_MDT)});
  place(SEMCHK_FIELD, r, output, allBad);
  EXPECT_EQ(flagOf(allBad), Flag::Soft);

  // SP may not stand under option indicators.
  ND_Keyword* conditioned = kwd(input, TK_DSPATR, {specialParm(TK_VAL_SP), specialParm(TK_VAL_HI)});
  conditionByIndicators(conditioned);
  const size_t before = findings().size();
  place(SEMCHK_FIELD, r, input, conditioned);
  ASSERT_EQ(findings().size(), before + 1);
  EXPECT_EQ(findings().back().id, 7864u);
  EXPECT_EQ(findings().back().insert1, "DSPATR");
  EXPECT_EQ(flagOf(conditioned->firstParm), Flag::Soft);
  // HI is still valid beside the refused SP, so the keyword itself stays in use.
  EXPECT_EQ(flagOf(conditioned), Flag::None);
}

}  // namespace
