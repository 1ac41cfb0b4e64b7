// The rectangles of selection and continued-entry fields and the window
// size of a pull-down record.
#include <string>
#include <vector>

#include "dds/screenrules/tests/rulefixture.h"

namespace {

class SelectionGeometry : public RuleRun {
protected:
  // A selection field (length 2, no decimals) of the record.
  ND_Field* selectionField(ND_Record* r, int selectionToken, std::initializer_list<ND_Parm*> groups = {}) {
    ND_Field* f = addField(r, "SEL", 5, 10, 2, 'B', 'Y');
    f->decimals = 0;
    kwd(f, selectionToken, groups);
    return f;
  }
  // CHOICE(number 'text' [*SPACEB]) or PSHBTNCHC.
  void choice(ND_Field* f, int number, const std::string& quoted, bool spaceBefore = false, int token = TK_CHOICE) {
    std::initializer_list<ND_Parm*> withSpace = {numberParm(PAR_NUMBER, static_cast<int16_t>(number)),
                                                 textParm(PAR_CHAR_LITERAL, quoted, CHAR_PAR),
                                                 specialParm(TK_STAR_SPACEB)};
    std::initializer_list<ND_Parm*> plain = {numberParm(PAR_NUMBER, static_cast<int16_t>(number)),
                                             textParm(PAR_CHAR_LITERAL, quoted, CHAR_PAR)};
    kwd(f, token, spaceBefore ? withSpace : plain);
  }
  // A (*NUMCOL n) style group of keyword `owner`'s table.
  ND_Parm* group(int selectionToken, const char* name, int16_t value) {
    const par_table* entry = Schpmtab(name, ParListAfter(KeywordEntryOfToken(selectionToken)->parms, 1));
    EXPECT_NE(entry, nullptr) << name;
    ND_Parm* g = specialParm(entry ? entry->token : 0);
    g->subParms = numberParm(18, value);
    return g;
  }
  std::pair<int, int> rectangle(ND_Record* r, ND_Field* f) {
    uint16_t rows = 0, width = 0;
    CalcSelFldRect(r, f->fieldKeywords, 1, &rows, &width);
    return {rows, width};
  }
};

TEST_F(SelectionGeometry, ChoiceTextsCountWithoutQuotesAndMnemonicMarks) {
  struct Case {
    const char* text;
    int length;
  };
  const Case cases[] = {{"'Open'", 4}, {"'>Open >>x'", 7}, {"'>File >>'", 6}, {"''", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CalcChcTextLen(c.text), c.length);
  }
}

TEST_F(SelectionGeometry, SingleChoiceRectangleFollowsItsChoices) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = selectionField(r, TK_SNGCHCFLD);
  for (int n = 1; n <= 5; ++n) choice(f, n, n == 3 ? "'Delete'" : "'Add'");
  // Five lines; the widest text 6 + one digit + 4.
  EXPECT_EQ(rectangle(r, f), std::make_pair(5, 11));
}

TEST_F(SelectionGeometry, GapsSpacingAndTrailingBlanksShapeTheRectangle) {
  ND_Record* r = addRecord("REC");
  ND_Field* gaps = selectionField(r, TK_SNGCHCFLD);
  choice(gaps, 1, "'One'", true);  // space before the first choice adds nothing
  choice(gaps, 2, "'Two'");
  choice(gaps, 5, "'Five  '");     // a gap adds a blank line; trailing blanks do not count
  // The widest text is "Five" without its blanks.
  EXPECT_EQ(rectangle(r, gaps), std::make_pair(4, 4 + 1 + 4));

  ND_Record* r2 = addRecord("REC2");
  ND_Field* columns = selectionField(r2, TK_MLTCHCFLD, {group(TK_MLTCHCFLD, "*NUMCOL", 2)});
  for (int n = 1; n <= 5; ++n) choice(columns, n, "'Item'");
  // Three rows of two columns: items 4 + 2 wide, the default gutter 3 between.
  EXPECT_EQ(rectangle(r2, columns), std::make_pair(3, 2 * 6 + 3));
}

TEST_F(SelectionGeometry, PushButtonsStandInOneRow) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = selectionField(r, TK_PSHBTNFLD);
  for (int n = 1; n <= 3; ++n) choice(f, n, "'Enter'", false, TK_PSHBTNCHC);
  EXPECT_EQ(rectangle(r, f), std::make_pair(1, 3 * 7 + 2 * 3));
}

TEST_F(SelectionGeometry, CleanUpMeasuresFieldsAndRefusesWrongSelectionFields) {
  ND_Record* r = addRecord("REC");
  ND_Field* good = selectionField(r, TK_SNGCHCFLD);
  choice(good, 1, "'Yes'");
  choice(good, 2, "'No'");
  ND_Field* cnt = addField(r, "TEXT", 10, 2, 50);
  kwd(cnt, TK_CNTFLD, {numberParm(PAR_NUMBER, 20)});
  ND_Field* tooLong = selectionField(r, TK_SNGCHCFLD);
  tooLong->length = 3;
  ND_Field* decimals = selectionField(r, TK_MLTCHCFLD);
  decimals->decimals = 1;
  at(r);
  CleanUpRectFlds(r);
  EXPECT_EQ(good->lineCount, 2);
  EXPECT_EQ(good->cntfldWidth, 3 + 1 + 4);
  EXPECT_EQ(cnt->lineCount, 3);
  EXPECT_EQ(cnt->cntfldWidth, 20);
  const std::vector<RuleFinding> found = findings();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].id, 7466u);
  EXPECT_EQ(found[0].position, 29u);
  EXPECT_EQ(found[0].insert1, "SEL");
  EXPECT_EQ(found[0].line, lineOf(tooLong));
  EXPECT_EQ(found[1].id, 7408u);
  EXPECT_EQ(found[1].position, 35u);
  EXPECT_TRUE(softFlagged(tooLong));
  EXPECT_TRUE(softFlagged(decimals));
}

TEST_F(SelectionGeometry, PulldownWindowIsClampedToTheDisplay) {
  ND_Record* pd = addRecord("PD");
  pd->recFlagsC |= RFC_PULLDOWN;
  addField(pd, "CHOICE", 4, 21, 10);
  at(pd);
  CalcPulldownDim(pd, 1);
  EXPECT_EQ(pd->recWindow[0].wdwLines, 7);
  EXPECT_EQ(pd->recWindow[0].wdwPositions, 36);
  addField(pd, "WIDE", 2, 69, 10);
  CalcPulldownDim(pd, 1);
  EXPECT_EQ(pd->recWindow[0].wdwPositions, 80);
}

}  // namespace
