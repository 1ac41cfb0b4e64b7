// The selection-field pages opened in the properties window on the fields
// of realistic menus and dialogs, and the page of a subfile's selection
// list: each option's box cycles through its
// tokens and none, a token list writes its choice, the columns and rows
// exclude one another while the gutter stands alone; every change reaches
// the regenerated source, which verifies again.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/choicefieldpages.h"
#include "forms/sheetpages/kwpages/messagepages.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/paramguis/choicecomponents.h"
#include "forms/sheetpages/paramguis/threestate.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class ChoiceFieldPagesTest : public KeywordPagesTest {
 protected:
  // Clicks the option's box until it shows the choice (0 neither token,
  // 1 the first, 2 the other), as a user does.
  static void clickTo(kw3StatesGui* option, int choice) {
    for (int i = 0; i < 3 && option->choice() != choice; ++i) {
      option->box()->box()->click();
      pump();
    }
    ASSERT_EQ(option->choice(), choice);
  }
  static void check(kwComponentSelector* selector) {
    static_cast<kwCheckBox*>(selector->control())->box()->click();
    pump();
  }
  static bool checked(kwComponentSelector* selector) { return selector->control()->isSelected() != 0; }
  static void spinTo(kwSpinControl* spin, long value) {
    spin->spin()->spinTo(value);
    leave(*spin->spin());
    pump();
  }
  // The field's line with its continuation lines joined: a line that ends
  // in "-" goes on at the keyword column of the next.
  std::string fieldLine(const char* name) {
    const std::string text = source();
    std::string joined;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!joined.empty() && joined.back() == '-') {
        joined.pop_back();
        joined += line.size() > 44 ? line.substr(44) : "";
      } else {
        joined += (joined.empty() ? "" : "\n") + line;
      }
      start = end + 1;
    }
    return linesWith(joined, name);
  }
  // The page of the file's first keyword of the token, its picture kept.
  template <class Page>
  Page* openOn(const char* corpus, tokens token, const char* set, const char* png) {
    loadCorpus(corpus, kDisplay);
    auto* page = openPage<Page>(fieldKeyword(token), set);
    if (page) keep(png);
    return page;
  }
  // The keyword as the regenerated source writes it on the field's line.
  void expectWritten(const char* field, const std::string& text) {
    const std::string line = fieldLine(field);
    EXPECT_NE(line.find(text), std::string::npos) << line;
  }
};

TEST_F(ChoiceFieldPagesTest, ASingleChoiceMenuFieldsOptionsAndRows) {
  auto* page = openOn<SNGCHCFLD_KeywordPage>("dspf/MAINMNU.dds", TK_SNGCHCFLD, "SNGCHCFLD_KeywordPages", "kw-sngchcfld.png");
  ASSERT_NE(page, nullptr);
  // SNGCHCFLD(*RSTCSR (*NUMROW 6)): restore cursor checked, no indicator
  // option, six rows.
  EXPECT_EQ(page->optionGui(0)->choice(), 1);
  EXPECT_EQ(page->optionGui(1)->choice(), 0);
  EXPECT_FALSE(checked(page->numberSelector(0)));
  EXPECT_TRUE(checked(page->numberSelector(1)));
  EXPECT_EQ(page->numberSpin(1)->valueAsInteger(), 6);
  EXPECT_FALSE(checked(page->numberSelector(2)));

  struct Step {
    int option, choice;
    const char* written;  // the keyword's text afterwards
  } steps[] = {
      // Checked to clear passes the half-checked box, which takes the token
      // out: the other token comes back at the end.
      {0, 2, "SNGCHCFLD((*NUMROW 6) *NORSTCSR)"},
      {1, 1, "SNGCHCFLD((*NUMROW 6) *NORSTCSR *SLTIND)"},
      {0, 0, "SNGCHCFLD((*NUMROW 6) *SLTIND)"},
      {1, 2, "SNGCHCFLD((*NUMROW 6) *NOSLTIND)"},
  };
  for (const Step& s : steps) {
    clickTo(page->optionGui(s.option), s.choice);
    expectWritten("MNUSEL", s.written);
  }

  // Columns in place of rows: while rows are given the columns' box is out
  // of reach; rows off, columns on, and the rows' box goes out of reach.
  EXPECT_FALSE(page->numberSelector(0)->control()->control()->isEnabled());
  check(page->numberSelector(1));
  expectWritten("MNUSEL", "SNGCHCFLD(*NOSLTIND)");
  EXPECT_TRUE(page->numberSelector(0)->control()->control()->isEnabled());
  check(page->numberSelector(0));
  EXPECT_FALSE(page->numberSelector(1)->control()->control()->isEnabled());
  spinTo(page->numberSpin(0), 2);
  expectWritten("MNUSEL", "SNGCHCFLD(*NOSLTIND (*NUMCOL 2))");
  // A number beyond the limits is named and marked as it changes, and not
  // written.
  page->numberSpin(0)->spin()->spinTo(page->numberSpin(0)->spin()->upper() + 1);
  pump();
  EXPECT_EQ(page->numberSpin(0)->disabledMark(), 1);
  EXPECT_NE(window().infoText().str(), "");
  leave(*page->numberSpin(0)->spin());
  pump();
  expectWritten("MNUSEL", "SNGCHCFLD(*NOSLTIND (*NUMCOL 2))");
  // The gutter goes with either; it starts at 3.
  check(page->numberSelector(2));
  EXPECT_EQ(page->numberSpin(2)->valueAsInteger(), 3);
  EXPECT_TRUE(checked(page->numberSelector(0)));
  expectWritten("MNUSEL", "SNGCHCFLD(*NOSLTIND (*NUMCOL 2) (*GUTTER 3))");

  // Automatic select: the list writes the token chosen.
  check(page->listSelector(1));
  kwComboBox* list = page->tokenList(1);
  list->list()->select(list->list()->locateText(IString("Enhanced")));
  pump();
  expectWritten("MNUSEL", "*AUTOSLTENH");
  keep("kw-sngchcfld-changed.png");

  reverify();
  expectWritten("MNUSEL", "SNGCHCFLD(*NOSLTIND (*NUMCOL 2) (*GUTTER 3) *AUTOSLTENH)");
}

TEST_F(ChoiceFieldPagesTest, AMultipleChoiceFieldsColumnsAndIndicators) {
  auto* page = openOn<MLTCHCFLD_KeywordPage>("dspf/SAVEDLG.dds", TK_MLTCHCFLD, "MLTCHCFLD_KeywordPages", "kw-mltchcfld.png");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tokenList(0), nullptr);  // no automatic enter or select
  EXPECT_TRUE(checked(page->numberSelector(0)));
  EXPECT_EQ(page->numberSpin(0)->valueAsInteger(), 2);
  // Columns given: rows are out of reach until the columns go.
  EXPECT_FALSE(page->numberSelector(1)->control()->control()->isEnabled());
  EXPECT_TRUE(page->numberSelector(2)->control()->control()->isEnabled());
  spinTo(page->numberSpin(0), 3);
  clickTo(page->optionGui(1), 1);
  expectWritten("SVOPTS", "MLTCHCFLD((*NUMCOL 3) *SLTIND)");
  reverify();
  expectWritten("SVOPTS", "MLTCHCFLD((*NUMCOL 3) *SLTIND)");
}

TEST_F(ChoiceFieldPagesTest, APushButtonFieldsGutterAndRestoreCursor) {
  auto* page = openOn<PSHBTNFLD_KeywordPage>("dspf/SAVEDLG.dds", TK_PSHBTNFLD, "PSHBTNFLD_KeywordPages", "kw-pshbtnfld.png");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->optionGui(1), nullptr);  // no selection indicators
  EXPECT_TRUE(checked(page->numberSelector(2)));
  EXPECT_EQ(page->numberSpin(2)->valueAsInteger(), 3);
  clickTo(page->optionGui(0), 1);
  spinTo(page->numberSpin(2), 2);
  expectWritten("SVBTN", "PSHBTNFLD((*NUMCOL 3) (*GUTTER 2) *RSTCSR)");
  check(page->numberSelector(2));  // the gutter off again
  expectWritten("SVBTN", "PSHBTNFLD((*NUMCOL 3) *RSTCSR)");
  reverify();
  expectWritten("SVBTN", "PSHBTNFLD((*NUMCOL 3) *RSTCSR)");
}

TEST_F(ChoiceFieldPagesTest, ASubfileSelectionListsOptions) {
  loadCorpus("dspf/PRTSEL.dds", kDisplay);
  auto* page = openPage<SFLSNGCHC_KeywordPage>(recordKeyword(TK_SFLSNGCHC), "SFLSNGCHC_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-sflsngchc.png");
  // SFLSNGCHC(*AUTOSLT): neither option, automatic select chosen.
  EXPECT_EQ(page->optionGui(0)->choice(), 0);
  EXPECT_TRUE(checked(page->listSelector(0)));
  EXPECT_EQ(page->tokenList(0)->list()->itemText(page->tokenList(0)->list()->selection()).str(), "Yes");
  EXPECT_EQ(page->numberSelector(0), nullptr);

  clickTo(page->optionGui(0), 2);
  expectWritten("SFLSNGCHC", "SFLSNGCHC(*AUTOSLT *NORSTCSR)");
  kwComboBox* list = page->tokenList(0);
  list->list()->select(list->list()->locateText(IString("Enhanced")));
  pump();
  expectWritten("SFLSNGCHC", "SFLSNGCHC(*AUTOSLTENH *NORSTCSR)");
  check(page->listSelector(0));  // automatic select left out again
  expectWritten("SFLSNGCHC", "SFLSNGCHC(*NORSTCSR)");
  reverify();
  expectWritten("SFLSNGCHC", "SFLSNGCHC(*NORSTCSR)");
}

TEST_F(ChoiceFieldPagesTest, AMultipleChoiceSubfileListGetsItsCountField) {
  loadCorpus("dspf/RPTSEL.dds", kDisplay);
  auto* page = openPage<SFLMLTCHC_KeywordPage>(recordKeyword(TK_SFLMLTCHC), "SFLMLTCHC_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-sflmltchc.png");
  EXPECT_FALSE(checked(page->fieldSelector()));
  EXPECT_EQ(page->optionGui(0)->choice(), 0);

  clickTo(page->optionGui(1), 2);
  expectWritten("SFLMLTCHC", "SFLMLTCHC(*NOSLTIND)");
  // A count field the record lacks: typed in lower case, it is written as
  // a reference and made a hidden four-digit field of the control record.
  check(page->fieldSelector());
  page->fieldEntry()->combo()->setText(IString("rcount"));
  leave(*page->fieldEntry()->combo());
  pump();
  expectWritten("SFLMLTCHC", "&RCOUNT");
  expectWritten("SFLMLTCHC", "*NOSLTIND");
  ND_Field* count = field("RPTCTL", "RCOUNT");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(FieldNode(count).fieldUsage(), 'H');
  EXPECT_EQ(count->length, 4);
  keep("kw-sflmltchc-changed.png");
  reverify();
  expectWritten("SFLMLTCHC", "&RCOUNT");
  EXPECT_NE(field("RPTCTL", "RCOUNT"), nullptr);
}

TEST_F(ChoiceFieldPagesTest, WhereTheMenuBarIsShownAndItsFields) {
  loadCorpus("dspf/MENUBAR.dds", kDisplay);
  auto* page = openPage<MNUBARDSP_KeywordPage>(recordKeyword(TK_MNUBARDSP), "MNUBARDSP_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-mnubardsp.png");
  // MNUBARDSP(ACTBAR &MNUCHC &PULINP) on the main panel.
  ASSERT_NE(page->recordNameEntry(), nullptr);
  EXPECT_EQ(page->recordNameEntry()->valueAsText().str(), "ACTBAR");
  EXPECT_EQ(page->choiceFieldEntry()->valueAsText().str(), "MNUCHC");
  EXPECT_EQ(page->pulldownFieldEntry()->valueAsText().str(), "PULINP");
  EXPECT_TRUE(checked(page->pulldownFieldSelector()));

  // A name no record can have is refused: the keyword keeps its record and
  // the information line says why.
  page->recordNameEntry()->combo()->setText(IString("9bar"));
  leave(*page->recordNameEntry()->combo());
  pump();
  expectWritten("MNUBARDSP", "MNUBARDSP(ACTBAR &MNUCHC &PULINP)");
  EXPECT_NE(window().infoText().str(), "");
  page->recordNameEntry()->combo()->setText(IString("ACTBAR"));
  leave(*page->recordNameEntry()->combo());
  pump();

  // Another pull-down input field: the panel gets it as a hidden field.
  page->pulldownFieldEntry()->combo()->setText(IString("pulsel"));
  leave(*page->pulldownFieldEntry()->combo());
  pump();
  expectWritten("MNUBARDSP", "MNUBARDSP(ACTBAR &MNUCHC &PULSEL)");
  ND_Field* added = field("MAINPNL", "PULSEL");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(FieldNode(added).fieldUsage(), 'H');
  EXPECT_EQ(added->length, 2);
  // Without it the menu bar's choice alone is returned.
  check(page->pulldownFieldSelector());
  expectWritten("MNUBARDSP", "MNUBARDSP(ACTBAR &MNUCHC)");
  keep("kw-mnubardsp-changed.png");
  reverify();
  expectWritten("MNUBARDSP", "MNUBARDSP(ACTBAR &MNUCHC)");
}

// Each field name's list offers the new field the page names for it; a
// count field switched on while its entry is empty is written as that new
// field, which the record gets.
TEST_F(ChoiceFieldPagesTest, AFieldNameLeftEmptyTakesItsPagesNewField) {
  struct Case {
    const char* corpus;
    std::function<kwTextComboBox*()> entry;
    const char* offered;
  };
  const Case cases[] = {
      {"dspf/MENUBAR.dds",
       [this] {
         auto* p = openPage<MNUBARDSP_KeywordPage>(recordKeyword(TK_MNUBARDSP), "MNUBARDSP_KeywordPages");
         return p ? p->choiceFieldEntry() : nullptr;
       },
       "$NEW$CFLD$"},
      {"dspf/MENUBAR.dds",
       [this] {
         auto* p = openPage<MNUBARDSP_KeywordPage>(recordKeyword(TK_MNUBARDSP), "MNUBARDSP_KeywordPages");
         return p ? p->pulldownFieldEntry() : nullptr;
       },
       "$NEW$PFLD$"},
      {"dspf/MAINMNU.dds",
       [this] {
         auto* p = openPage<CHCCTL_KeywordPage>(fieldKeyword(TK_CHCCTL), "CHCCTL_KeywordPages");
         return p ? p->controlFieldEntry() : nullptr;
       },
       "$NEW$FLD$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    loadCorpus(c.corpus, kDisplay);
    kwTextComboBox* entry = c.entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->combo()->locateText(IString(c.offered)), IBaseListControl::notFound);
    closeWindow();
  }

  loadCorpus("dspf/RPTSEL.dds", kDisplay);
  auto* page = openPage<SFLMLTCHC_KeywordPage>(recordKeyword(TK_SFLMLTCHC), "SFLMLTCHC_KeywordPages");
  ASSERT_NE(page, nullptr);
  check(page->fieldSelector());
  EXPECT_EQ(page->fieldEntry()->valueAsText().str(), "$NEW$");
  expectWritten("SFLMLTCHC", "SFLMLTCHC(&$NEW$");
  EXPECT_NE(field("RPTCTL", "$NEW$"), nullptr);
}

// A new menu-bar name renames the record it named, unless a record of that
// name stands already or another record's keyword names the old one too.
TEST_F(ChoiceFieldPagesTest, ANewMenuBarNameTakesItsRecordAlong) {
  std::ifstream in(std::string(DDS_CORPUS) + "/dspf/MENUBAR.dds");
  const std::string menuBar((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(menuBar, "");
  const std::string secondPanel = menuBar +
                                  "     A          R SECPNL\n"
                                  "     A                                      MNUBARDSP(ACTBAR &SECCHC)\n"
                                  "     A            SECCHC         2Y 0H\n";
  struct Case {
    const char* what;
    const std::string* text;
    const char* typed;
    bool renamed;
  } cases[] = {{"a free name", &menuBar, "mainbar", true},
               {"an existing record", &menuBar, "PULFILE", false},
               {"named by another record", &secondPanel, "MAINBAR", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(*c.text, kDisplay);
    auto* page = openPage<MNUBARDSP_KeywordPage>(recordKeyword(TK_MNUBARDSP), "MNUBARDSP_KeywordPages");
    ASSERT_NE(page, nullptr);
    page->recordNameEntry()->combo()->setText(IString(c.typed));
    leave(*page->recordNameEntry()->combo());
    pump();
    const std::string name = IString(c.typed).upperCase().c_str();
    expectWritten("MNUBARDSP", "MNUBARDSP(" + name + " &MNUCHC &PULINP)");
    EXPECT_EQ(record("ACTBAR") == nullptr, c.renamed);
    EXPECT_EQ(record(name.c_str()) != nullptr, c.renamed || name == "PULFILE");
    if (c.renamed) {
      EXPECT_NE(linesWith(source(), "R MAINBAR"), "") << source();
      reverify();
    } else {
      closeWindow();
    }
  }
}

TEST_F(ChoiceFieldPagesTest, AMenuBarChoiceItsTextAndReturnField) {
  loadCorpus("dspf/SETUPMB.dds", kDisplay);
  auto* page = openPage<MNUBARCHC_KeywordPage>(fieldKeyword(TK_MNUBARCHC), "MNUBARCHC_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-mnubarchc.png");
  // MNUBARCHC(1 PULOPT '>Options'): no return field.
  EXPECT_EQ(page->choiceNumber()->valueAsInteger(), 1);
  EXPECT_EQ(page->recordNameEntry()->valueAsText().str(), "PULOPT");
  EXPECT_EQ(page->choiceTextEntry()->valueAsText().str(), ">Options");
  EXPECT_FALSE(checked(page->returnFieldSelector()));
  EXPECT_EQ(page->returnFieldSelector()->control()->control()->text().str(), "Field:");

  page->choiceTextEntry()->combo()->setText(IString(">Settings"));
  leave(*page->choiceTextEntry()->combo());
  pump();
  expectWritten("MNUBARCHC(1", "MNUBARCHC(1 PULOPT '>Settings')");
  // A return field the bar's record lacks is made a hidden field of it.
  check(page->returnFieldSelector());
  page->returnFieldEntry()->combo()->setText(IString("osel"));
  leave(*page->returnFieldEntry()->combo());
  pump();
  expectWritten("MNUBARCHC(1", "MNUBARCHC(1 PULOPT '>Settings' &OSEL)");
  ND_Field* added = field("SETBAR", "OSEL");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(FieldNode(added).fieldUsage(), 'H');
  keep("kw-mnubarchc-changed.png");
  reverify();
  expectWritten("MNUBARCHC(1", "MNUBARCHC(1 PULOPT '>Settings' &OSEL)");
  expectWritten("MNUBARCHC(2", "MNUBARCHC(2 PULVIEW '>View' &VSEL)");
}

// A list record whose mouse buttons stand for command keys and events.
constexpr const char* kMouseList =
    "     A* LISTMOU: a list the mouse works: a double click opens, the\n"
    "     A* right button's press and release asks for the menu\n"
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A          R LISTREC\n"
    "     A                                      MOUBTN(*ULD CF04)\n"
    "     A                                      MOUBTN(*URP *URR E03 *QUEUE)\n"
    "     A                                  1 30'List'\n"
    "     A            LNAME         10A  B  3  2\n";

TEST_F(ChoiceFieldPagesTest, AMouseButtonsEventsAndTheKeyTheyStandFor) {
  loadText(kMouseList, kDisplay);
  ND_Keyword* k = recordKeyword(TK_MOUBTN);
  auto* page = openPage<MOUBTN_KeywordPage>(k, "MOUBTN_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-moubtn.png");
  auto shown = [](kwComboBox* list) { return list->list()->itemText(list->list()->selection()).str(); };
  auto pick = [](kwComboBox* list, const char* text) {
    list->list()->select(list->list()->locateText(IString(text)));
    pump();
  };
  EXPECT_EQ(shown(page->eventList(0)), "*ULD");
  EXPECT_FALSE(checked(page->secondEventSelector()));
  EXPECT_EQ(shown(page->eventKeyList()), "CF04");
  EXPECT_EQ(page->eventKeyList()->itemCount(), 71);
  EXPECT_EQ(page->optionGui(0)->choice(), 0);

  pick(page->eventList(0), "*SLP");
  expectWritten("MOUBTN", "MOUBTN(*SLP CF04)");
  // The second event goes right behind the first.
  check(page->secondEventSelector());
  pick(page->eventList(1), "*SLR");
  expectWritten("MOUBTN", "MOUBTN(*SLP *SLR CF04)");
  pick(page->eventKeyList(), "E15");
  clickTo(page->optionGui(0), 2);
  expectWritten("MOUBTN", "MOUBTN(*SLP *SLR E15 *NOQUEUE)");
  keep("kw-moubtn-changed.png");
  reverify();
  expectWritten("MOUBTN", "MOUBTN(*SLP *SLR E15 *NOQUEUE)");
  expectWritten("MOUBTN", "MOUBTN(*URP *URR E03 *QUEUE)");
}

// Other keywords' key lists have no event ids.
TEST(EventKeyList, OffersTheEventIdsOnTheMouseButtonPageOnly) {
  IFrameWindow frame(IString("kit"), 0x15b0);
  IMultiCellCanvas canvas(0x15b1, &frame, &frame);
  const struct {
    unsigned keyword;
    int entries;
  } rows[] = {{145, 71}, {160, 55}};
  for (const auto& r : rows) {
    kwEventKeyList list(r.keyword, &canvas, 2, 2);
    EXPECT_EQ(list.itemCount(), r.entries) << r.keyword;
    for (const auto& [text, code] : {std::pair{"ROLLUP", 50}, std::pair{"CLEAR", 55}, std::pair{"CA01", 1}}) {
      list.list()->select(list.list()->locateText(IString(text)));
      EXPECT_EQ(list.selectionValue(), code) << text;
    }
  }
}

}  // namespace

namespace {

// A push button's choice: its text and the key it stands for; the text
// from a program field of the record.
TEST_F(ChoiceFieldPagesTest, APushButtonsChoiceTextKeyAndLine) {
  loadCorpus("dspf/PRINTOPT.dds", kDisplay);
  // The second button, PSHBTNCHC(2 'F3=Exit' CA03).
  ND_Keyword* k = fieldKeyword(TK_PSHBTNCHC);
  ASSERT_NE(k, nullptr);
  do k = k->next; while (k && k->token != TK_PSHBTNCHC);
  ASSERT_NE(k, nullptr);
  auto* page = openPage<PSHBTNCHC_KeywordPage>(k, "PSHBTNCHC_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-pshbtnchc.png");
  EXPECT_EQ(page->choiceNumber()->valueAsInteger(), 2);
  EXPECT_EQ(page->choiceTextEntry()->valueAsText().str(), "F3=Exit");
  EXPECT_TRUE(checked(page->commandKeySelector()));
  auto* list = page->commandKeyList();
  EXPECT_EQ(list->list()->itemText(list->list()->selection()).str(), "CA03");
  ASSERT_NE(page->spaceBeforeSelector(), nullptr);
  EXPECT_FALSE(checked(page->spaceBeforeSelector()));

  list->list()->select(list->list()->locateText(IString("CF05")));
  pump();
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 'F3=Exit' CF05)");
  page->choiceTextEntry()->combo()->setText(IString("F5=Refresh"));
  leave(*page->choiceTextEntry()->combo());
  pump();
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 'F5=Refresh' CF05)");
  // The text from a field: one the record lacks becomes a program field.
  page->fieldModeButton()->button()->click();
  pump();
  page->choiceTextEntry()->combo()->setText(IString("btntxt"));
  leave(*page->choiceTextEntry()->combo());
  pump();
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 &BTNTXT CF05)");
  // The button starts a new line: *SPACEB goes behind the key.
  check(page->spaceBeforeSelector());
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 &BTNTXT CF05 *SPACEB)");
  // Without its key the button keeps its line; a key given again goes
  // back in front of *SPACEB, the one the list shows.
  check(page->commandKeySelector());
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 &BTNTXT *SPACEB)");
  check(page->commandKeySelector());
  EXPECT_EQ(keywordText(k),
            "PSHBTNCHC(2 &BTNTXT " + list->list()->itemText(list->list()->selection()).str() + " *SPACEB)");
  list->list()->select(list->list()->locateText(IString("CF05")));
  pump();
  EXPECT_EQ(keywordText(k), "PSHBTNCHC(2 &BTNTXT CF05 *SPACEB)");
  keep("kw-pshbtnchc-changed.png");
  reverify();
  EXPECT_NE(source().find("PSHBTNCHC(2 &BTNTXT CF05 *SPACEB)"), std::string::npos) << source();
}

TEST_F(ChoiceFieldPagesTest, AMenuChoicesTextIsQuotedOrAField) {
  auto* page = openOn<CHOICE_KeywordPage>("dspf/MAINMNU.dds", TK_CHOICE, "CHOICE_KeywordPages", "kw-choice.png");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->choiceNumber()->valueAsInteger(), 1);
  EXPECT_EQ(page->choiceTextEntry()->valueAsText().str(), ">Orders");
  page->choiceTextEntry()->combo()->setText(IString(">Sales orders"));
  leave(*page->choiceTextEntry()->combo());
  pump();
  expectWritten("CHOICE(1", "CHOICE(1 '>Sales orders')");
  check(page->spaceBeforeSelector());
  expectWritten("CHOICE(1", "CHOICE(1 '>Sales orders' *SPACEB)");
  reverify();
  expectWritten("CHOICE(1", "CHOICE(1 '>Sales orders' *SPACEB)");
}

}  // namespace
