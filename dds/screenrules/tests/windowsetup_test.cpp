// The window set-up: pull-down marks, window entries from a record's own
// WINDOW keywords, from the record a WINDOW names, from the other display
// size, and a control record's windows handed to its subfile.
#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

// Runs the window set-up over records that carry real WINDOW and PULLDOWN keywords and checks the
// recWindow entries and record flags it fills in. A test adds its records in file order, sets any
// display sizes and conditions, and then calls build(); the entries mean nothing before that. Slot
// 0 belongs to the first display size and slot 1 to the second, and the flags tell whether a
// window came from the record's own keyword or was taken from elsewhere.
class WindowSetup : public RuleRun {
protected:
  ND_Parm* number(par_type kind, int16_t value) { return numberParm(kind, value); }
  // Makes both passes over the file, 1 before 0, and the tests look only at the outcome of the
  // pair. It may be called again to take in records added or changed since the last call.
  void build() {
    BuildWdwInfo(file(), 1);
    BuildWdwInfo(file(), 0);
  }
};

TEST_F(WindowSetup, DefaultPositionedWindowTakesItsSizeFromTheKeyword) {
  ND_Record* r = addRecord("WDW");
  kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 10), number(PAR_WINDOW_POSITIONS, 40)});
  build();
  const _wdw_info_& w = r->recWindow[0];
  EXPECT_TRUE(r->recFlagsC & RFC_WINDOW);
  // Compared for equality, so a stray bit fails too. The two start-given bits are absent: line and
  // position 1 below are filled in, not read from the keyword.
  EXPECT_EQ(w.wdwFlags, WDW_DEFINED | WDW_POSITIONED | WDW_FROM_OWN_KEYWORD | WDW_DEFAULT_POS);
  EXPECT_EQ(w.startLine, 1);
  EXPECT_EQ(w.startPos, 1);
  EXPECT_EQ(w.wdwLines, 10);
  EXPECT_EQ(w.wdwPositions, 40);
  EXPECT_TRUE(ids().empty());
}

TEST_F(WindowSetup, GivenStartValuesAndTheMessageLineMark) {
  ND_Record* r = addRecord("WDW");
  kwd(r, TK_WINDOW, {number(PAR_WINDOW_LINE, 3), number(PAR_WINDOW_POS, 5), number(PAR_WINDOW_LINES, 8),
                     number(PAR_WINDOW_POSITIONS, 30), specialParm(TK_STAR_NOMSGLIN)});
  build();
  const _wdw_info_& w = r->recWindow[0];
  // Numeric start values set both start-given bits and leave WDW_DEFAULT_POS off, the reverse of a
  // *DFT window.
  EXPECT_EQ(w.wdwFlags, WDW_DEFINED | WDW_POSITIONED | WDW_START_LINE_GIVEN | WDW_START_POS_GIVEN |
                            WDW_FROM_OWN_KEYWORD | WDW_NO_MSG_LINE);
  EXPECT_EQ(w.startLine, 3);
  EXPECT_EQ(w.startPos, 5);
  EXPECT_EQ(w.wdwLines, 8);
  EXPECT_EQ(w.wdwPositions, 30);
}

TEST_F(WindowSetup, ProgramFieldsForTheStartStandInAsLineAndPositionOne) {
  ND_Record* r = addRecord("WDW");
  // The record has no fields named LIN or POS, so the start of 1,1 cannot depend on looking them
  // up.
  kwd(r, TK_WINDOW, {fieldNameParm("&LIN"), fieldNameParm("&POS"), number(PAR_WINDOW_LINES, 8),
                     number(PAR_WINDOW_POSITIONS, 30)});
  build();
  EXPECT_EQ(r->recWindow[0].startLine, 1);
  EXPECT_EQ(r->recWindow[0].startPos, 1);
  EXPECT_EQ(r->recWindow[0].wdwLines, 8);
}

TEST_F(WindowSetup, AReferenceToARecordWithoutAWindowGetsTheDefaultWindow) {
  addRecord("OTHERREC");
  ND_Record* r = addRecord("REFREC");
  kwd(r, TK_WINDOW, {nameParm("OTHERREC", PAR_REF_RECORD_NAME)});
  build();
  const _wdw_info_& w = r->recWindow[0];
  EXPECT_STREQ(w.refName, "OTHERREC");
  EXPECT_EQ(w.startLine, 1);
  EXPECT_EQ(w.startPos, 1);
  // Neither record states a size, so 10 lines by 50 positions come from the set-up itself.
  EXPECT_EQ(w.wdwLines, 10);
  EXPECT_EQ(w.wdwPositions, 50);
  // The missing bit is what tells a referenced window from one of the record's own, even though
  // start and size are filled in.
  EXPECT_FALSE(w.wdwFlags & WDW_POSITIONED);
}

TEST_F(WindowSetup, AWindowForOneDisplaySizeStandsForTheOther) {
  useSizes(2);
  ND_Record* r = addRecord("WDW");
  // The keyword gets no display-size condition, so it counts for the primary size, and slot 1 can
  // only be filled from slot 0.
  kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 6), number(PAR_WINDOW_POSITIONS, 20)});
  build();
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(r->recWindow[d].startLine, 1);
    EXPECT_EQ(r->recWindow[d].wdwLines, 6);
    EXPECT_EQ(r->recWindow[d].wdwPositions, 20);
    EXPECT_TRUE(r->recWindow[d].wdwFlags & WDW_DEFAULT_POS);
  }
  // Only the primary entry came from the keyword.
  EXPECT_TRUE(r->recWindow[0].wdwFlags & WDW_FROM_OWN_KEYWORD);
  EXPECT_FALSE(r->recWindow[1].wdwFlags & WDW_FROM_OWN_KEYWORD);
}

TEST_F(WindowSetup, WindowsPerDisplaySizeFromTheFirstTwoKeywordsOnly) {
  useSizes(2);
  setFullVerify(true);
  ND_Record* r = addRecord("WDW");
  ND_Keyword* small = kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 6),
                                          number(PAR_WINDOW_POSITIONS, 20)});
  ND_Keyword* large = kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 9),
                                          number(PAR_WINDOW_POSITIONS, 60)});
  // The condition holds the slot number of the display size, which sends 6 lines to slot 0 and 9
  // to slot 1.
  small->condition.dsz = 0;
  large->condition.dsz = 1;
  build();
  EXPECT_EQ(r->recWindow[0].wdwLines, 6);
  EXPECT_EQ(r->recWindow[1].wdwLines, 9);
  EXPECT_EQ(r->recWindow[1].wdwPositions, 60);

  // Two keywords for the first size count; a third for the other size is
  // not looked at, so that size takes the first size's window.
  ND_Record* three = addRecord("THREE");
  ND_Keyword* a = kwd(three, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 6),
                                          number(PAR_WINDOW_POSITIONS, 20)});
  ND_Keyword* b = kwd(three, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 7),
                                          number(PAR_WINDOW_POSITIONS, 21)});
  ND_Keyword* c = kwd(three, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 2),
                                          number(PAR_WINDOW_POSITIONS, 2)});
  a->condition.dsz = 0;
  b->condition.dsz = 0;
  c->condition.dsz = 1;
  build();
  // The first keyword for a size wins: 6 comes from `a`, not 7 from `b`.
  EXPECT_EQ(three->recWindow[0].wdwLines, 6);
  // 6 and 20 are the values of `a` again. Had the third keyword been read, both would be 2.
  EXPECT_EQ(three->recWindow[1].wdwLines, 6);
  EXPECT_EQ(three->recWindow[1].wdwPositions, 20);
}

TEST_F(WindowSetup, PulldownControlRecordMarksItsSubfileAndGetsNoWindow) {
  // The subfile is added directly before its control record because the two are paired by that
  // order; Rule206 likewise takes the record before the control record as its subfile.
  ND_Record* sfl = addRecord("SFL", REC_SFL);
  kwd(sfl, TK_SFL);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  kwd(ctl, TK_PULLDOWN);
  // The WINDOW keyword is valid by itself, so flags of 0 at the end show that PULLDOWN overrides
  // it.
  kwd(ctl, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 6), number(PAR_WINDOW_POSITIONS, 20)});
  build();
  EXPECT_TRUE(ctl->recFlagsC & RFC_PULLDOWN);
  EXPECT_TRUE(sfl->recFlagsC & RFC_PULLDOWN);
  EXPECT_FALSE(ctl->recFlagsC & RFC_WINDOW);
  EXPECT_EQ(ctl->recWindow[0].wdwFlags, 0);
}

TEST_F(WindowSetup, ASubfileShowsInItsControlRecordsWindow) {
  ND_Record* sfl = addRecord("SFL", REC_SFL);
  kwd(sfl, TK_SFL);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  kwd(ctl, TK_WINDOW, {number(PAR_WINDOW_LINE, 4), number(PAR_WINDOW_POS, 10), number(PAR_WINDOW_LINES, 12),
                       number(PAR_WINDOW_POSITIONS, 40)});
  build();
  // Both slots are checked although the test does not call useSizes(): the subfile receives the
  // control record's window in each of them.
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(sfl->recWindow[d].startLine, 4);
    EXPECT_EQ(sfl->recWindow[d].wdwLines, 12);
    // The subfile borrows the values without WDW_DEFINED, so it does not pass for a record with a
    // window of its own.
    EXPECT_FALSE(sfl->recWindow[d].wdwFlags & WDW_DEFINED);
  }
  EXPECT_TRUE(ctl->recWindow[0].wdwFlags & WDW_DEFINED);
}

TEST_F(WindowSetup, RecordsPutOutOfUseAreSkipped) {
  ND_Record* r = addRecord("WDW");
  kwd(r, TK_WINDOW, {specialParm(TK_STAR_DFT), number(PAR_WINDOW_LINES, 6), number(PAR_WINDOW_POSITIONS, 20)});
  // ND_IN_ERROR alone takes the record out of use, and its entry stays at 0 lines. With ND_KEPT
  // added the same record is processed on the next build() and gets its 6 lines, so testing the
  // error bit alone would skip too much.
  r->nodeFlags = ND_IN_ERROR;
  build();
  EXPECT_EQ(r->recWindow[0].wdwLines, 0);
  r->nodeFlags = ND_IN_ERROR | ND_KEPT;
  build();
  EXPECT_EQ(r->recWindow[0].wdwLines, 6);
}

}  // namespace
