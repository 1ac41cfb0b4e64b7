// The node pages in the properties window: a help specification of a
// realistic display file opens its help text and help area pages, and a
// group its basics page; a value changed on each is in the regenerated
// source, which verifies again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/groupbasics.h"
#include "forms/sheetpages/nodepages/helparea.h"
#include "forms/sheetpages/nodepages/helptext.h"
#include "forms/sheetpages/nodepages/datetimebasics.h"
#include "forms/sheetpages/nodepages/editing.h"
#include "forms/sheetpages/nodepages/keyfield.h"
#include "forms/sheetpages/nodepages/pfkeywords.h"
#include "forms/sheetpages/nodepages/styles.h"
#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

class NodePagesWindowTest : public DesignerWindowTest {};

TEST_F(NodePagesWindowTest, AHelpSpecificationOpensItsTextAndAreaPages) {
  open("dspf/EMPINQ.dds");
  ND_Help* fkeys = record("EMPSCR")->recHelps->next->next;  // HLPARA(23 1 23 80)
  showWindow(reinterpret_cast<anynode*>(fkeys), 0);
  pump();
  ASSERT_EQ(tabs(), (Ids{pageid::helpText, pageid::helpArea, pageid::styles}));
  auto* text = page<HelpTextPage>(pageid::helpText);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->nameEntry().text().c_str(), "FKEYS");
  auto* area = page<HelpAreaPage>(pageid::helpArea);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->kindButton(HelpAreaPage::rectangle).isSelected());
  EXPECT_EQ(area->corner(HelpAreaPage::top).value(), 23);
  // Both are windows of the help specification's page id.
  for (const PropertyPage* shown : std::initializer_list<const PropertyPage*>{text, area})
    EXPECT_EQ(shown->id(), HelpSpecPropertiesPage::windowId);
  picture(window(), "props-helparea.png");

  area->kindButton(HelpAreaPage::wholeRecord).click();
  pump();
  const std::string written = source();
  EXPECT_NE(linesWith(written, "HLPARA(*RCD)"), "") << written;
  // The page follows the model's notice without losing the choice.
  EXPECT_TRUE(area->kindButton(HelpAreaPage::wholeRecord).isSelected());
  closeWindow();
  client.reset();
  loadText(written, kDisplay);
}

TEST_F(NodePagesWindowTest, ANumericFieldOpensItsEditingAndStylesPages) {
  open("dspf/ACCTBAL.dds");
  ND_Field* limit = field("ACCTDTL", "CRDLIM");  // 9Y 0B EDTCDE(1)
  showWindow(reinterpret_cast<anynode*>(limit), 0);
  pump();
  auto* editing = page<FieldEditPage>(pageid::editing);
  ASSERT_NE(editing, nullptr);
  EXPECT_TRUE(editing->choice(FieldEditPage::editCodeId).isSelected());
  EXPECT_EQ(editing->table().currentCode(), '1');
  picture(window(), "props-editing.png");
  auto* styles = page<StylesPage>(pageid::styles);
  ASSERT_NE(styles, nullptr);
  EXPECT_EQ(styles->kind(), StylesPage::displayField);
  ASSERT_NE(styles->styleList(), nullptr);
  EXPECT_GE(styles->styleList()->count(), 2u);
  picture(window(), "props-styles.png");
  closeWindow();
}

TEST_F(NodePagesWindowTest, APhysicalFileOpensItsKeywordsAndAKeyFieldItsKeyPage) {
  open("pf/ORDHDR.dds", kPhysical);  // UNIQUE; keys OHCUS, OHORD DESCEND
  showWindow(reinterpret_cast<anynode*>(file), 0);
  pump();
  auto* keywords = page<PfKeywordsPage>(pageid::databaseFile);
  ASSERT_NE(keywords, nullptr);
  // The ALTSEQ entries are labelled by what they hold: the table, then its library.
  std::vector<std::string> labels;
  for (IWindow* child : keywords->tableField()->entry()->parent()->children())
    if (auto* text = dynamic_cast<IStaticText*>(child)) labels.push_back(text->text().str());
  EXPECT_EQ(labels, (std::vector<std::string>{"Table:", "Library:"}));
  picture(window(), "props-pfkeywords.png");
  ND_Field* order = field("ORDHREC", "OHORD");
  showWindow(reinterpret_cast<anynode*>(order), 0);
  pump();
  auto* key = page<KeyFieldPage>(pageid::keyField);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(key->keyNode(), nullptr);
  picture(window(), "props-keyfield.png");
  closeWindow();
}

// A key field's key taken away and brought back elsewhere (by the record,
// the outline or an undo): the field's notebook loses and gets back its
// key-field page, whichever page is on top; another field's key does not
// touch it.
TEST_F(NodePagesWindowTest, TheKeyFieldPageFollowsTheKeyMadeOrTakenAwayElsewhere) {
  open("pf/ORDHDR.dds", kPhysical);  // keys OHCUS, OHORD
  ND_Record* header = record("ORDHREC");
  ND_Field* order = field("ORDHREC", "OHORD");
  auto keyOf = [header](const char* name) {
    for (ND_Key* k = header->recKeyFields; k; k = k->next)
      if (std::string(k->keyName) == name) return k;
    return static_cast<ND_Key*>(nullptr);
  };
  auto hasKeyPage = [this] {
    const Ids shown = tabs();
    return std::find(shown.begin(), shown.end(), pageid::keyField) != shown.end();
  };
  for (const unsigned long top : {pageid::namedField, pageid::databaseField}) {
    SCOPED_TRACE(top);
    showWindow(reinterpret_cast<anynode*>(order), 0);
    pump();
    ASSERT_TRUE(hasKeyPage());
    window().notebook().turnToPage(top);
    pump();
    ND_Key* key = keyOf("OHORD");
    ASSERT_NE(key, nullptr);
    AnyNode(reinterpret_cast<anynode*>(key), nullptr, &CommonView::undoStack).logicallyDelete(reinterpret_cast<anynode*>(header), 1);
    pump();
    EXPECT_FALSE(hasKeyPage());
    CommonView::undoStack.undo();
    pump();
    EXPECT_TRUE(hasKeyPage());
    // The other key field's key: this notebook keeps its page.
    ND_Key* customer = keyOf("OHCUS");
    ASSERT_NE(customer, nullptr);
    AnyNode(reinterpret_cast<anynode*>(customer), nullptr, &CommonView::undoStack).logicallyDelete(reinterpret_cast<anynode*>(header), 1);
    pump();
    EXPECT_TRUE(hasKeyPage());
    CommonView::undoStack.undo();
    pump();
  }
  closeWindow();
}

TEST_F(NodePagesWindowTest, ADateFieldShowsItsFormatAndSwitchesItsMappedValues) {
  open("dspf/HOLIDAY.dds");  // HDATE L B DATFMT(*JOB) MAPVAL(('1940-01-01' *BLANK))
  ND_Field* date = field("HOLREC", "HDATE");
  ASSERT_NE(date, nullptr);
  showWindow(reinterpret_cast<anynode*>(date), 0);
  pump();
  auto* basics = page<DateTimeBasicsPage>(pageid::dateField);
  ASSERT_NE(basics, nullptr);
  EXPECT_EQ(basics->formatKeyword(), TK_DATFMT);
  ASSERT_NE(basics->formatCanvas(), nullptr);
  FormatCanvas& formats = *basics->formatCanvas();
  EXPECT_EQ(formats.formatList().itemText(formats.formatList().selection()).str(), "*JOB");
  ASSERT_NE(basics->mapValuesBox(), nullptr);
  EXPECT_TRUE(basics->mapValuesBox()->isSelected());
  EXPECT_EQ(basics->nullValuesBox(), nullptr);  // physical files only
  picture(window(), "props-datebasics.png");

  basics->mapValuesBox()->click();
  pump();
  EXPECT_EQ(linesWith(source(), "MAPVAL"), "") << source();
  basics->mapValuesBox()->click();  // a new MAPVAL maps the current date to itself
  pump();
  const std::string written = source();
  EXPECT_NE(linesWith(written, "MAPVAL((*CUR *CUR))"), "") << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);

  struct Sample {
    const char* text;
    const char* shown;
  } samples[] = {{"10.30 am", "10.30 AM"}, {"2026-12-19", "2026-12-19"}, {"am am", "AM am"}};
  for (const Sample& c : samples) EXPECT_EQ(DateTimeBasicsPage::shownSample(IString(c.text)).str(), c.shown);
}

}  // namespace
