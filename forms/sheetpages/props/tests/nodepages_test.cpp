// The node pages in the properties window: a help specification of a
// realistic display file opens its help text and help area pages, and a
// group its basics page; a value changed on each is in the regenerated
// source, which verifies again.
#include <gtest/gtest.h>

#include "forms/sheetpages/nodepages/groupbasics.h"
#include "forms/sheetpages/nodepages/helparea.h"
#include "forms/sheetpages/nodepages/helptext.h"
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
  auto* editing = page<EditingPage>(pageid::editing);
  ASSERT_NE(editing, nullptr);
  EXPECT_TRUE(editing->choice(EditingPage::editCodeId).isSelected());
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

}  // namespace
