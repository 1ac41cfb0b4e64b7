// The help area page over realistic display files: each help
// specification's HLPARA is shown by its kind, a changed corner, kind,
// field or constant is written into the source at once (which verifies
// again), the name and number checks and the corner order hold.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/nodepages/helparea.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

class HelpAreaTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    help.reset();
    DesignTest::TearDown();
  }
  // Opens the page on help specification `index` (0 first) of a record.
  void open(const char* corpus, const char* recordName, int index) {
    loadCorpus(corpus, kDisplay);
    ND_Help* h = record(recordName)->recHelps;
    for (int i = 0; i < index && h; ++i) h = h->next;
    ASSERT_NE(h, nullptr);
    help = std::make_unique<HelpNode>(h, &log);
    page = std::make_unique<HelpAreaPage>(&frame, help.get());
    page->refreshPage(1025, nullptr);
  }
  std::string areaLines() { return linesWith(source(), "HLPARA"); }
  ChangeLog log;
  IFrameWindow frame{IString("Help area"), 0x15a0};
  std::unique_ptr<HelpNode> help;
  std::unique_ptr<HelpAreaPage> page;
};

TEST_F(HelpAreaTest, EachKindIsShownFromItsKeyword) {
  open("dspf/EMPINQ.dds", "EMPSCR", 0);  // HLPARA(*FLD EMPNO)
  EXPECT_TRUE(page->kindButton(HelpAreaPage::field).isSelected());
  EXPECT_STREQ(page->fieldList().text().c_str(), "EMPNO");
  EXPECT_EQ(items(page->fieldList()), (std::vector<std::string>{"EMPNO", "EMPNAM", "EMPDPT", "DPTNAM", "EMPHIR"}));
  EXPECT_TRUE(page->fieldList().isEnabled());
  EXPECT_FALSE(page->corner(HelpAreaPage::top).isEnabled());
  EXPECT_FALSE(page->bothSizesBox().isEnabled());  // one display size
  EXPECT_EQ(items(page->sizeList()), (std::vector<std::string>{"HLPARA(*FLD EMPNO)"})) << "one size: no size name";

  open("dspf/EMPINQ.dds", "EMPSCR", 2);  // HLPARA(23 1 23 80)
  EXPECT_TRUE(page->kindButton(HelpAreaPage::rectangle).isSelected());
  EXPECT_EQ(page->corner(HelpAreaPage::top).value(), 23);
  EXPECT_EQ(page->corner(HelpAreaPage::left).value(), 1);
  EXPECT_EQ(page->corner(HelpAreaPage::bottom).value(), 23);
  EXPECT_EQ(page->corner(HelpAreaPage::right).value(), 80);
  EXPECT_EQ(page->corner(HelpAreaPage::right).upper(), 80);
  EXPECT_FALSE(page->fieldList().isEnabled());
}

// The display-size list names each size by the help's area keyword for it:
// a keyword of its own shows with its size condition, one keyword for both
// sizes with the size's name in front, none as an unknown format.
TEST_F(HelpAreaTest, TheDisplaySizeListNamesEachSizeByItsAreaKeyword) {
  struct Case {
    const char* what;
    const char* areas;  // the help's area lines
    std::vector<std::string> listed;
    bool unlinked = false;  // the store has not linked the help's area keywords
  };
  const Case cases[] = {
      {"a keyword per size", "     A  *DS3                                HLPARA(1 1 22 80)\n"
                             "     A  *DS4                                HLPARA(1 1 25 132)\n",
       {"*DS3 HLPARA(1 1 22 80)", "*DS4 HLPARA(1 1 25 132)"}},
      {"one keyword for both", "     A                                      HLPARA(*RCD)\n", {"HLPARA(*RCD)"}},
      {"an unconditioned one beside a size's own", "     A                                      HLPARA(*RCD)\n"
                                                   "     A  *DS4                                HLPARA(1 1 25 132)\n",
       {"*DS3 HLPARA(*RCD)", "*DS4 HLPARA(1 1 25 132)"}},
      {"none linked", "     A                                      HLPARA(*RCD)\n", {"*DS3 Unknown DSP format"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(std::string("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
                         "     A                                      HELP\n"
                         "     A          R MAPSCR\n"
                         "     A          H                           HLPPNLGRP(MAP MAPHLP)\n") +
                 c.areas + "     A                                  1 30'Map'\n",
             kDisplay);
    ND_Help* h = record("MAPSCR")->recHelps;
    if (c.unlinked) h->helpAreaKwd[0] = h->helpAreaKwd[1] = nullptr;
    help = std::make_unique<HelpNode>(h, &log);
    page = std::make_unique<HelpAreaPage>(&frame, help.get());
    page->refreshPage(1025, nullptr);
    EXPECT_EQ(items(page->sizeList()), c.listed);
  }
}

TEST_F(HelpAreaTest, ACornerAKindAndAFieldAreWrittenAndTheSourceVerifies) {
  open("dspf/EMPINQ.dds", "EMPSCR", 2);
  page->corner(HelpAreaPage::top).spinTo(21);
  leave(page->corner(HelpAreaPage::top));
  EXPECT_NE(areaLines().find("HLPARA(21 1 23 80)"), std::string::npos) << areaLines();
  ASSERT_FALSE(log.changes.empty());

  page->kindButton(HelpAreaPage::wholeRecord).click();
  EXPECT_NE(areaLines().find("HLPARA(*RCD)"), std::string::npos) << areaLines();

  // A field kind with no field named takes the first field listed; a name
  // that is no valid name writes nothing; a valid one is written whether
  // the record lists it or not; choosing one writes it too.
  page->fieldList().setText(IString(""));
  page->kindButton(HelpAreaPage::field).click();
  EXPECT_NE(areaLines().find("HLPARA(*FLD EMPNO)"), std::string::npos) << areaLines();
  EXPECT_STREQ(page->fieldList().text().c_str(), "EMPNO");
  page->fieldList().setText(IString("1ABC"));
  leave(page->fieldList());
  EXPECT_NE(areaLines().find("HLPARA(*FLD EMPNO)"), std::string::npos) << areaLines();
  page->fieldList().setText(IString("nosuch"));
  leave(page->fieldList());
  EXPECT_NE(areaLines().find("HLPARA(*FLD NOSUCH)"), std::string::npos) << areaLines();
  page->fieldList().select(3);  // DPTNAM
  EXPECT_NE(areaLines().find("HLPARA(*FLD DPTNAM)"), std::string::npos) << areaLines();
  const std::string written = source();
  // A choice number (the verifier takes it for choice fields only).
  page->choiceBox().click();
  page->choiceNumber().spinTo(2);
  leave(page->choiceNumber());
  EXPECT_NE(areaLines().find("HLPARA(*FLD DPTNAM 2)"), std::string::npos) << areaLines();

  expectShownWhole(frame, page.get(), ISize(560, 380),
                   {&page->kindButton(HelpAreaPage::constant), &page->corner(HelpAreaPage::right),
                    &page->constantList(), &page->bothSizesBox(), &page->sizeList()},
                   "helparea.png");
  page.reset();
  help.reset();
  loadText(written, kDisplay);
  ND_Help* third = record("EMPSCR")->recHelps->next->next;
  HelpArea reread;
  QryHlpAraKwds(third, &reread);
  EXPECT_EQ(reread.areaKind[0], HLPARA_FLD);
  EXPECT_STREQ(reread.areaField[0], "DPTNAM");
  EXPECT_EQ(reread.areaHasNumber[0], 0);
}

TEST_F(HelpAreaTest, AConstantIsChosenByItsHelpNumber) {
  open("dspf/INVADJ.dds", "ADJSCR", 1);  // HLPARA(*CNST 1), one constant with HLPID(1)
  EXPECT_TRUE(page->kindButton(HelpAreaPage::constant).isSelected());
  ASSERT_EQ(page->constantList().count(), 1u);
  EXPECT_EQ(page->constantList().itemText(0).str().rfind("1 ", 0), 0u) << page->constantList().itemText(0).str();
  EXPECT_EQ(page->constantList().selection(), 0u);
  EXPECT_EQ(page->checkConstantNumber(1, false), 0ul);
}

// A record that lists no field: a field area takes the name "FIELD1"; a
// constant's number is taken within 1 to 999 whether listed or not.
TEST_F(HelpAreaTest, ARecordWithoutFieldsGetsAFieldNameOfItsOwn) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R REC1\n"
           "     A                                      HELP\n"
           "     A                                      HLPTITLE('Record')\n"
           "     A          H                           HLPPNLGRP(GRP MOD)\n"
           "     A                                      HLPARA(1 1 2 80)\n"
           "     A                                  1  2'Title'\n",
           kDisplay);
  help = std::make_unique<HelpNode>(record("REC1")->recHelps, &log);
  page = std::make_unique<HelpAreaPage>(&frame, help.get());
  page->refreshPage(1025, nullptr);
  ASSERT_EQ(page->fieldList().count(), 0u);
  page->kindButton(HelpAreaPage::field).click();
  EXPECT_NE(areaLines().find("HLPARA(*FLD FIELD1)"), std::string::npos) << areaLines();
  EXPECT_STREQ(page->fieldList().text().c_str(), "FIELD1");

  page->kindButton(HelpAreaPage::constant).click();
  const struct {
    const char* typed;
    const char* area;  // the area afterwards
  } numbers[] = {{"7", "HLPARA(*CNST 7)"}, {"0", "HLPARA(*CNST 7)"}, {"1000", "HLPARA(*CNST 7)"},
                 {"999", "HLPARA(*CNST 999)"}};
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.typed);
    page->constantList().setText(IString(c.typed));
    leave(page->constantList());
    EXPECT_NE(areaLines().find(c.area), std::string::npos) << areaLines();
  }
}

TEST_F(HelpAreaTest, NamesAndNumbersAreChecked) {
  open("dspf/EMPINQ.dds", "EMPSCR", 0);
  struct NameCase {
    const char* name;
    bool checkOnly;
    bool refused;
    unsigned long message;  // 0: any refusal
  } names[] = {{"EMPDPT", false, false, 0}, {"NOSUCH", false, true, 24403}, {"NOSUCH", true, false, 0},
               {"1ABC", true, true, 0},     {"TOOLONGNAME", false, true, 0}};
  for (const NameCase& c : names) {
    const unsigned long got = page->checkFieldName(IString(c.name), c.checkOnly);
    EXPECT_EQ(got != 0, c.refused) << c.name;
    if (c.message) {
      EXPECT_EQ(got, c.message) << c.name;
    }
  }
  struct NumberCase {
    long number;
    bool checkOnly;
    unsigned long message;
  } numbers[] = {{0, true, 24944}, {1000, true, 24944}, {999, true, 0}, {5, false, 24966}};
  for (const NumberCase& c : numbers) EXPECT_EQ(page->checkConstantNumber(c.number, c.checkOnly), c.message) << c.number;
}

// Keys typed into the lists: the field name's by the name check at the
// place it goes to, the constant's number digits only.
TEST_F(HelpAreaTest, TypedKeysAreCheckedAsTheyGoIn) {
  open("dspf/EMPINQ.dds", "EMPSCR", 0);
  struct Key {
    IComboBox& list;
    const char* before;
    char typed;
    bool refused;
  } keys[] = {{page->fieldList(), "", '1', true},   {page->fieldList(), "EMP", '-', true},
              {page->fieldList(), "EMP", '9', false}, {page->constantList(), "1", 'a', true},
              {page->constantList(), "1", '2', false}, {page->constantList(), "", '-', true}};
  for (const Key& k : keys) {
    SCOPED_TRACE(std::string(k.before) + k.typed);
    k.list.setText(IString(k.before));
    k.list.setCursorPosition(std::string(k.before).size());
    IEvent key(&k.list, IMessageId::character, static_cast<unsigned long>(static_cast<unsigned char>(k.typed)), 0);
    EXPECT_EQ(k.list.dispatch(key), k.refused);
  }
}

// The corners' spin buttons (within the display size shown, 24 x 80 here)
// and the choice number put a value beyond their range back to its highest.
TEST_F(HelpAreaTest, TheSpinButtonsKeepTheirValuesInTheirRange) {
  open("dspf/EMPINQ.dds", "EMPSCR", 3);
  struct Spin {
    ISpinButton& spin;
    long upper;
  } spins[] = {{page->corner(HelpAreaPage::top), 24}, {page->corner(HelpAreaPage::left), 80},
               {page->corner(HelpAreaPage::bottom), 24}, {page->corner(HelpAreaPage::right), 80},
               {page->choiceNumber(), 99}};
  for (const Spin& s : spins) {
    EXPECT_EQ(s.spin.lower(), 1);
    EXPECT_EQ(s.spin.upper(), s.upper);
    s.spin.spinTo(s.upper + 1);
    EXPECT_EQ(s.spin.value(), s.upper);
    s.spin.spinTo(0);
    EXPECT_EQ(s.spin.value(), 1) << s.upper;
  }
}

TEST_F(HelpAreaTest, TheCornersStayInOrder) {
  open("dspf/EMPINQ.dds", "EMPSCR", 3);  // HLPARA(1 1 22 80)
  ISpinButton& topRow = page->corner(HelpAreaPage::top);
  ISpinButton& bottomRow = page->corner(HelpAreaPage::bottom);
  struct Case {
    bool top;  // which spin changed
    long to;
    bool fromLow;
    long wantTop, wantBottom;
  } cases[] = {{true, 23, true, 1, 22}, {true, 23, false, 22, 22}, {false, 1, false, 2, 24}, {false, 1, true, 2, 2},
                {true, 5, true, 5, 22}};
  for (const Case& c : cases) {
    topRow.spinTo(1);
    bottomRow.spinTo(22);
    ISpinButton& moved = c.top ? topRow : bottomRow;
    if (c.top)
      moved.spinTo(c.to);
    else
      bottomRow.spinTo(1), topRow.spinTo(2);  // bottom below top
    page->keepCornersOrdered(&moved, c.fromLow);
    EXPECT_EQ(topRow.value(), c.wantTop) << c.to << " " << c.fromLow;
    EXPECT_EQ(bottomRow.value(), c.wantBottom) << c.to << " " << c.fromLow;
  }
  // Any other change id leaves the controls.
  topRow.spinTo(9);
  page->refreshPage(1057, nullptr);
  EXPECT_EQ(topRow.value(), 9);
}

}  // namespace
