// Menu-bar and pull-down checks: the menu bar's field, the layout of its
// choices over the menu-bar rows, fields kept off those rows, and records
// that nothing refers to.
#include <fstream>
#include <iterator>

#include "dds/screenrules/ruledriver.h"
#include "dds/screenrules/tests/rulefixture.h"
#include "platform/testsupport/testsupport.h"

namespace {

// The fixture gives every test one REC_MNUBAR record that holds one field at row 1, column 2, with
// length 2. A test adds pull-downs and choices, calls check(), then compares ids() with the
// expected messages and reads the height of the bar from recWindow[0].wdwLines.
class MenuBar : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    bar_ = addRecord("MENUBAR1", REC_MNUBAR);
    field_ = addField(bar_, "MNUFLD", 1, 2, 2, 'B', 'Y');
  }
  // A pull-down record `lines` lines high.
  ND_Record* pulldown(const char* name, int16_t lines) {
    ND_Record* r = addRecord(name);
    r->recFlagsC |= RFC_PULLDOWN;
    // Both window entries get the same height, so a check sees the same value whichever entry it
    // reads.
    r->recWindow[0].wdwLines = r->recWindow[1].wdwLines = lines;
    return r;
  }
  // A choice of the menu bar naming `target`, `width` positions wide.
  ND_Keyword* choice(const char* target, uint16_t width) {
    // Choices are numbered from 1 in the order they are added. The parameter order is number,
    // name, text, and the test of the too high pull-down relies on the name being second.
    ND_Keyword* k = kwd(field_, TK_MNUBARCHC,
                        {numberParm(PAR_NUMBER, ++choices_), nameParm(target),
                         textParm(PAR_CHAR_LITERAL, "'x'", CHAR_PAR)});
    // The literal stays 'x' for every choice; the width under test is set here, so a test can pick
    // any width without building a text of that length.
    k->choiceTextLength = width;
    return k;
  }
  void check() {
    at(bar_);
    ChkMenuBarFlds(bar_);
  }
  ND_Record* bar_ = nullptr;
  ND_Field* field_ = nullptr;
  int16_t choices_ = 0;
};

// The height comes out as the rows of choices plus one: three choices of 10 share one row, which
// gives 2.
TEST_F(MenuBar, ChoicesThatFitStayOnOneRow) {
  pulldown("PD1", 5);
  for (int i = 0; i < 3; ++i) choice("PD1", 10);
  check();
  EXPECT_EQ(bar_->recWindow[0].wdwLines, 2);
  EXPECT_TRUE(ids().empty());
}

TEST_F(MenuBar, AChoiceBeyondTheLastColumnStartsANewRow) {
  pulldown("PD1", 5);
  // Columns 2, 27, 52; the fourth would start at 77 and end beyond 80.
  for (int i = 0; i < 4; ++i) choice("PD1", 22);
  check();
  EXPECT_EQ(bar_->recWindow[0].wdwLines, 3);
  EXPECT_TRUE(ids().empty());
}

// A choice of 70 starting at column 2 ends at 71, so no second one fits beside it and every choice
// takes a row. Fourteen choices would need 14 rows; the layout stops after 12, leaves the height
// at 12 + 1 = 13 and reports 5315 once, not once for each choice left over.
TEST_F(MenuBar, MoreThanTwelveRowsEndTheLayout) {
  pulldown("PD1", 1);
  for (int i = 0; i < 14; ++i) choice("PD1", 70);
  check();
  // ASSERT rather than EXPECT, because the lines below index findings() and must not run when the
  // list is empty.
  ASSERT_EQ(ids(), (std::vector<unsigned long>{5315}));
  EXPECT_EQ(findings()[0].line, lineOf(bar_));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_EQ(bar_->recWindow[0].wdwLines, 13);
  EXPECT_TRUE(softFlagged(bar_));
}

// Two choices differ only in the height of their pull-down, 5 against 25 lines. The finding points
// at the name parameter, and both that parameter and its keyword are flagged, while the
// neighbouring choice stays untouched.
TEST_F(MenuBar, APulldownTooHighForTheDisplayIsReportedOnItsChoiceOnly) {
  pulldown("SHORT", 5);
  pulldown("TALL", 25);
  ND_Keyword* fits = choice("SHORT", 10);
  ND_Keyword* tooHigh = choice("TALL", 10);
  check();
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7457}));
  const ND_Parm* name = tooHigh->firstParm->next;
  EXPECT_EQ(findings()[0].position, name->column);
  EXPECT_EQ(findings()[0].insert1, "TALL");
  EXPECT_TRUE(softFlagged(name));
  EXPECT_TRUE(softFlagged(tooHigh));
  EXPECT_FALSE(inError(fits));
}

// MNUFLD is the first displayable field. The field of usage H is passed over, so the constant is
// the second one and takes the message on its own line.
TEST_F(MenuBar, OnlyOneDisplayableFieldHiddenOnesDoNotCount) {
  pulldown("PD1", 5);
  choice("PD1", 10);
  addField(bar_, "HIDDEN", 0, 0, 1, 'H');
  ND_Field* second = addConstant(bar_, 2, 2);
  check();
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7458}));
  EXPECT_EQ(findings()[0].line, lineOf(second));
  EXPECT_TRUE(softFlagged(second));
}

// MbFldPosVfy is called directly, without the layout. One field is reused for all cases and SetUp
// is not repeated, so findings pile up: each case compares against the count taken before the call
// and looks at the last entry.
TEST_F(MenuBar, FieldFormAndPlace) {
  struct Case { const char* name; int length, row, column; unsigned long message; };
  const Case cases[] = {
      {"length 1", 1, 1, 2, 7466},
      {"not at row 1", 2, 2, 2, 7463},
      {"not at column 2", 2, 1, 3, 7463},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the flags left by the previous case; otherwise the softFlagged test at the end of the
    // loop would pass on an old mark.
    field_->nodeFlags = 0;
    field_->length = c.length;
    field_->row[0] = field_->row[1] = static_cast<int16_t>(c.row);
    field_->col[0] = field_->col[1] = static_cast<int16_t>(c.column);
    const size_t before = findings().size();
    EXPECT_EQ(MbFldPosVfy(field_), 0);
    ASSERT_EQ(findings().size(), before + 1);
    EXPECT_EQ(findings().back().id, c.message);
    EXPECT_EQ(findings().back().insert1, "MNUFLD");
    EXPECT_TRUE(softFlagged(field_));
  }
}

// The height stays 0 although a valid choice is present, which shows that the field check ends the
// work before any row is laid out.
TEST_F(MenuBar, AFieldOfTheWrongLengthGetsNoLayout) {
  pulldown("PD1", 5);
  choice("PD1", 10);
  field_->length = 1;
  check();
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7466}));
  EXPECT_EQ(bar_->recWindow[0].wdwLines, 0);
}

TEST_F(MenuBar, NoChoicesAtAll) {
  check();
  // The first field has no choices, and no field has any: the record only
  // gets a warning mark.
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7460, 7459}));
  EXPECT_TRUE(softFlagged(field_));
  EXPECT_TRUE(softFlagged(bar_));

  // A bar without any field gets 7459 but is only kept, not put in error. The two findings for
  // bar_ are still in the list, hence back().
  ND_Record* empty = addRecord("EMPTYBAR", REC_MNUBAR);
  at(empty);
  ChkMenuBarFlds(empty);
  EXPECT_EQ(ids().back(), 7459u);
  EXPECT_FALSE(inError(empty));
  EXPECT_TRUE(empty->nodeFlags & ND_KEPT);
}

TEST_F(MenuBar, AChoiceNamingNoRecordIsLoggedNotReported) {
  testsupport::UserDirs dirs("menubar");
  // The variable must be set before check() runs, since that is when the log is written; it sends
  // the log to the temporary directory, where the test reads it back.
  testsupport::ScopedEnv logDir("MERROWTMPDIR", dirs.path().string());
  choice("NOSUCHREC", 10);
  check();
  EXPECT_TRUE(ids().empty());
  std::ifstream log(dirs.path() / "ZOLERROR.LOG");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("pull-down record doesn't exist"), std::string::npos) << text;
}

TEST_F(MenuBar, FieldsOfARecordShowingTheMenuBarMustStayBelowItsRows) {
  pulldown("PD1", 5);
  choice("PD1", 10);
  // The layout has to run first: it gives the bar its height of 2, and the rest of the test
  // depends on that number.
  check();
  ASSERT_EQ(bar_->recWindow[0].wdwLines, 2);
  ND_Record* shows = addRecord("MAIN");
  ND_Keyword* dsp = kwd(shows, TK_MNUBARDSP, {nameParm("MENUBAR1")});
  addField(shows, "LOW", 5, 2);
  at(shows);
  CleanUpMenuBarDsp(shows);
  EXPECT_TRUE(ids().empty());

  // Rows 2 and 1 both lie within the bar's two rows, while row 5 above did not. Two offending
  // fields still give a single 7455, placed on the MNUBARDSP keyword and its parameter rather than
  // on the fields.
  addField(shows, "HIGH", 2, 2);
  addField(shows, "HIGHER", 1, 20);
  CleanUpMenuBarDsp(shows);
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7455}));
  EXPECT_EQ(findings()[0].insert1, "MENUBAR1");
  EXPECT_EQ(findings()[0].insert2, "MAIN");
  EXPECT_TRUE(softFlagged(dsp));
  EXPECT_TRUE(softFlagged(dsp->firstParm));
}

TEST_F(MenuBar, RecordsNothingRefersToGetWarnings) {
  ND_Record* used = pulldown("USED", 5);
  ND_Record* unused = pulldown("UNUSED", 5);
  ND_Record* gone = pulldown("GONE", 5);
  gone->nodeFlags |= ND_DROPPED;
  choice("USED", 10);
  at(nullptr);
  // The references must be marked before the two unused checks, which go by those marks.
  MarkReferencedRecs();
  // Both checks run on every record, so the test also shows that each reports only its own kind.
  // The order of the list fixes the order of the messages: 7474 for bar_, then 7473 for UNUSED.
  // USED is named by a choice and GONE is dropped, so neither is reported.
  for (ND_Record* r : {bar_, used, unused, gone}) {
    ChkUnusedPullDown(r);
    ChkUnusedMenuBar(r);
  }
  ASSERT_EQ(ids(), (std::vector<unsigned long>{7474, 7473}));
  EXPECT_EQ(findings()[0].insert1, "MENUBAR1");
  EXPECT_EQ(findings()[1].insert1, "UNUSED");
  EXPECT_FALSE(inError(unused));
  EXPECT_TRUE(unused->nodeFlags & ND_KEPT);

  // A record that shows the menu bar refers to it.
  ND_Record* shows = addRecord("MAIN");
  kwd(shows, TK_MNUBARDSP, {nameParm("MENUBAR1")});
  // Marking is repeated because MAIN was added after the first pass; only now does anything refer
  // to the bar.
  MarkReferencedRecs();
  EXPECT_TRUE(bar_->recCheckFlags & RCK_REFERENCED);
  EXPECT_TRUE(used->recCheckFlags & RCK_REFERENCED);
  EXPECT_FALSE(unused->recCheckFlags & RCK_REFERENCED);
}

TEST_F(MenuBar, AFullVerifyRunsTheChecksInTheirPlace) {
  pulldown("PD1", 5);
  pulldown("SPARE", 5);
  // pulldown() sets just the flag and the heights, so for a run over the whole file the records
  // are also given the keyword itself.
  for (ND_Record* r = file()->firstRecord; r; r = r->next)
    if (r != bar_) kwd(r, TK_PULLDOWN);
  choice("PD1", 10);
  SemChkDisplay(SEMCHK_FILE, FullVerify);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7474, 7473}));
  EXPECT_EQ(findings().back().insert1, "SPARE");
  // The height of 2 shows that the layout ran as part of the full verify, besides the two checks
  // for unused records.
  EXPECT_EQ(bar_->recWindow[0].wdwLines, 2);
}

}  // namespace
