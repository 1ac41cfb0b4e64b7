// The record-layout checks the driver runs at fixed points: layout figures,
// subfile page and size values, fields not shown on the secondary display
// size, continued-entry rectangles, pull-down sizes and the file-level
// CHECK(RL) mark.
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using LayoutChecks = RuleRun;

TEST_F(LayoutChecks, FiguresSpanTheFirstAndLastPositionsOfTheFields) {
  ND_Record* r = addRecord("REC", REC_SFL);
  addField(r, "A", 5, 10, 5);
  addField(r, "B", 6, 70, 11);  // ends in column 80
  addField(r, "HIDDEN", 0, 0, 8, 'H');
  at(r);
  Rule402();
  const ND_LayoutFigures& f = r->layoutFigures[0];
  EXPECT_EQ(f.firstPos, 4 * 80 + 10);
  EXPECT_EQ(f.lastPos, 5 * 80 + 80);
  EXPECT_EQ(f.firstLine, 5);
  EXPECT_EQ(f.lastLine, 6);
  EXPECT_EQ(f.lineCount, 2);
  EXPECT_EQ(f.recordsPerLine, 0);
  EXPECT_EQ(f.endsAtLineEnd, 1);
  // The second display size is not defined: nothing there.
  EXPECT_EQ(r->layoutFigures[1].firstLine, 0);
}

TEST_F(LayoutChecks, AFieldRunningOverTheLineEndEndsOnTheNextLine) {
  ND_Record* r = addRecord("REC");
  addField(r, "LONG", 3, 75, 10);
  at(r);
  Rule402();
  EXPECT_EQ(r->layoutFigures[0].lastLine, 4);
  EXPECT_EQ(r->layoutFigures[0].endsAtLineEnd, 0);
}

TEST_F(LayoutChecks, WindowRecordsGetNoLineEndMarkAndUnlocatedRecordsNoFigures) {
  ND_Record* w = addRecord("WDW");
  w->recFlagsC |= RFC_WINDOW;
  w->recWindow[0].wdwLines = 10;
  w->recWindow[0].wdwPositions = 80;
  addField(w, "F", 2, 71, 10);
  at(w);
  Rule402();
  EXPECT_EQ(w->layoutFigures[0].firstLine, 2);
  EXPECT_EQ(w->layoutFigures[0].endsAtLineEnd, 0);

  ND_Record* hidden = addRecord("HID");
  addField(hidden, "H", 0, 0, 10, 'H');
  at(hidden);
  Rule402();
  EXPECT_EQ(hidden->layoutFigures[0].firstLine, 0);
}

TEST_F(LayoutChecks, OneLineSubfileRecordsStandSideBySideUnderSfllin) {
  struct Case { int column, length; int16_t spacing, perLine, endsAtLineEnd; };
  const Case cases[] = {
      {2, 19, 3, 3, 0},   // 79 columns hold three records of 19 and their gaps, not a fourth
      {2, 10, 5, 5, 0},
      {2, 38, 4, 1, 0},   // two would need 80 columns
      {41, 30, 2, 1, 0},
      {3, 18, 2, 4, 1},   // four records and three gaps fill the line exactly
      {2, 10, 0, 0, 0},   // without SFLLIN one record per line
      {1, 10, 5, 0, 0},   // a field in column 1 takes the line above as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "+" << c.length << " spacing " << c.spacing);
    ND_Record* sfl = addRecord("SFL", REC_SFL);
    addField(sfl, "F", 5, c.column, c.length);
    ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
    if (c.spacing) kwd(ctl, TK_SFLLIN, {numberParm(PAR_NUMBER, c.spacing)});
    at(sfl);
    Rule402();
    EXPECT_EQ(sfl->layoutFigures[0].recordsPerLine, c.perLine);
    EXPECT_EQ(sfl->layoutFigures[0].endsAtLineEnd, c.endsAtLineEnd);
  }
}

TEST_F(LayoutChecks, AFieldInColumnOneTakesTheLineAboveForItsAttribute) {
  ND_Record* r = addRecord("REC");
  addField(r, "F", 5, 1, 10);
  at(r);
  Rule402();
  const ND_LayoutFigures& f = r->layoutFigures[0];
  EXPECT_EQ(f.firstLine, 4);
  EXPECT_EQ(f.firstPos, 320);
  EXPECT_EQ(f.lineCount, 2);
  EXPECT_EQ(f.lastLine, 5);
}

TEST_F(LayoutChecks, SubfilePageAndSizeValuesPerDisplaySize) {
  useSizes(2);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  kwd(ctl, TK_SFLPAG, {numberParm(PAR_NUMBER, 10)});
  ND_Keyword* large = kwd(ctl, TK_SFLPAG, {numberParm(PAR_NUMBER, 12)});
  conditionBySize(large, 1);
  kwd(ctl, TK_SFLSIZ, {numberParm(PAR_NUMBER, 50)});
  at(ctl);
  Rule401();
  EXPECT_EQ(ctl->dszInfo[0], 10);
  EXPECT_EQ(ctl->dszInfo[1], 12);
  EXPECT_EQ(ctl->dszInfo[2], 50);
  EXPECT_EQ(ctl->dszInfo[3], 50);

  // A size given by a program field has no value here; an ordinary record
  // keeps none.
  ND_Record* ctl2 = addRecord("CTL2", REC_SFLCTL);
  kwd(ctl2, TK_SFLSIZ, {fieldNameParm("&SIZE")});
  ND_Record* plain = addRecord("PLAIN");
  kwd(plain, TK_SFLPAG, {numberParm(PAR_NUMBER, 10)});
  at(ctl2);
  Rule401();
  at(plain);
  Rule401();
  EXPECT_EQ(ctl2->dszInfo[2], 0);
  EXPECT_EQ(plain->dszInfo[0], 0);
  // The second control record lacks SFLPAG (its record name is marked).
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7811}));
  EXPECT_EQ(findings()[0].line, lineOf(ctl2));
  EXPECT_EQ(findings()[0].position, 18u);
}

TEST_F(LayoutChecks, SubfilePageAndSizeAreGivenOncePerDisplaySize) {
  useSizes(2);
  setFullVerify(true);
  ND_Record* ctl = addRecord("CTL", REC_SFLCTL);
  kwd(ctl, TK_SFLSIZ, {numberParm(PAR_NUMBER, 50)});
  ND_Keyword* first = kwd(ctl, TK_SFLPAG, {numberParm(PAR_NUMBER, 10)});
  conditionBySize(first, 1);
  ND_Keyword* again = kwd(ctl, TK_SFLPAG, {numberParm(PAR_NUMBER, 12)});
  conditionBySize(again, 1);
  at(ctl);
  Rule401();
  // The second SFLPAG for *DS4, and no SFLPAG at all for the primary *DS3.
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7550, 7811}));
  EXPECT_EQ(findings()[0].line, lineOf(again));
  EXPECT_EQ(findings()[0].insert1, "SFLPAG");
  EXPECT_TRUE(softFlagged(again));
  EXPECT_FALSE(inError(first));

  ND_Record* noSize = addRecord("CTL2", REC_SFLCTL);
  kwd(noSize, TK_SFLPAG, {numberParm(PAR_NUMBER, 10)});
  at(noSize);
  Rule401();
  EXPECT_EQ(ids().back(), 7809u) << "a full verify needs SFLSIZ";
  setFullVerify(false);
  const size_t before = ids().size();
  noSize->nodeFlags = 0;
  Rule401();
  EXPECT_EQ(ids().size(), before) << "an interactive check does not";
}

TEST_F(LayoutChecks, FieldsBeyondTheSecondaryDisplaySizeAreNotShownThere) {
  useSizes(2, 1);  // 27 x 132 primary, 24 x 80 secondary
  ND_Record* r = addRecord("REC");
  ND_Field* fits = addField(r, "FITS", 20, 60);
  ND_Field* wide = addField(r, "WIDE", 2, 100);
  ND_Field* low = addField(r, "LOW", 26, 2);
  Rule403(r);
  EXPECT_FALSE(screenrules::omittedOnSecondary(fits));
  EXPECT_TRUE(screenrules::omittedOnSecondary(wide));
  EXPECT_TRUE(screenrules::omittedOnSecondary(low));
  // The compiler's overlap test reads the same mark.
  EXPECT_TRUE(low->compFlags & FCF_NOT_ON_SECONDARY);

  // The layout of the secondary size leaves such fields out.
  at(r);
  Rule402();
  EXPECT_EQ(r->layoutFigures[0].lastLine, 20);
  EXPECT_EQ(r->layoutFigures[1].lastLine, 26);
}

TEST_F(LayoutChecks, ContinuedEntryFieldsGetTheirRectangle) {
  ND_Record* r = addRecord("REC");
  ND_Field* cnt = addField(r, "TEXTBOX", 5, 10, 100);
  kwd(cnt, TK_CNTFLD, {numberParm(PAR_NUMBER, 30)});
  ND_Field* plain = addField(r, "PLAIN", 12, 10, 100);
  CleanUpRectFlds(r);
  EXPECT_EQ(cnt->lineCount, 4);
  EXPECT_EQ(cnt->cntfldWidth, 30);
  EXPECT_EQ(plain->lineCount, 0) << "a field on one line keeps no rectangle";
  EXPECT_EQ(plain->cntfldWidth, 0);

  // Its figures cover the whole rectangle.
  at(r);
  Rule402();
  EXPECT_EQ(r->layoutFigures[0].firstLine, 5);
  EXPECT_EQ(r->layoutFigures[0].lastLine, 13);
}

TEST_F(LayoutChecks, APulldownIsAsLargeAsItsFields) {
  ND_Record* pd = addRecord("PD");
  pd->recFlagsC |= RFC_PULLDOWN;
  addField(pd, "CHOICES", 1, 1, 20);
  addConstant(pd, 6, 3, 9);
  at(pd);
  CalcPulldownDim(pd, 1);
  // Its border takes three lines and six columns more than the fields.
  EXPECT_EQ(pd->recWindow[0].wdwLines, 9);
  EXPECT_EQ(pd->recWindow[0].wdwPositions, 26);
}

TEST_F(LayoutChecks, OnlyAFileLevelCheckRlMarksTheFile) {
  const uint16_t rl = Schpmtab("RL", check_par)->token;
  ND_Record* r = addRecord("REC");
  ND_Keyword* recordLevel = kwd(r, TK_CHECK, {specialParm(rl)});
  ND_Keyword* other = kwd(file(), TK_CHECK, {specialParm(TK_VAL_AB)});
  ND_Keyword* fileLevel = kwd(file(), TK_CHECK, {specialParm(rl)});
  for (ND_Keyword* k : {recordLevel, other}) {
    at(r, nullptr, k);
    Rule007();
  }
  EXPECT_EQ(file()->fileCheckFlags, 0);
  at(nullptr, nullptr, fileLevel);
  Rule007();
  EXPECT_EQ(file()->fileCheckFlags, 0x80);
}

}  // namespace
