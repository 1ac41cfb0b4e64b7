// The printer attributes page over a realistic printer file: HIGHLIGHT and
// UNDERLINE of a constant are shown, switched off and on in the source, and
// a refresh for another change leaves the page alone.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/printerattributes.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class PrinterAttributesTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("prtf/INVOICE.dds", kPrinter);
    for (auto* f = static_cast<ND_Field*>(QryFirst(record("INVHDR"), NT_FIELD)); f && !title;
         f = static_cast<ND_Field*>(QryNxt(f)))
      if (TextConstantNode(f).asText() == IString("INVOICE")) title = f;
    ASSERT_NE(title, nullptr);
    node = std::make_unique<FieldNode>(title);
    page = std::make_unique<PrinterAttributesPage>(&frame, node.get());
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  // The statement of the constant: its line and the keyword lines after it.
  std::string statement() {
    const std::string text = source();
    const size_t at = text.find("2'INVOICE'");
    return text.substr(at, text.find("60'Page'") - at);
  }
  ND_Field* title = nullptr;
  IFrameWindow frame{IString("Attributes"), 0x15e0};
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<PrinterAttributesPage> page;
};

TEST_F(PrinterAttributesTest, TheSwitchesShowAndWriteTheirKeywords) {
  using Row = PrinterAttributesPage::Row;
  EXPECT_TRUE(page->box(PrinterAttributesPage::highlight).isSelected());
  EXPECT_TRUE(page->indicatorButton(PrinterAttributesPage::highlight).isEnabled());
  EXPECT_FALSE(page->box(PrinterAttributesPage::underline).isSelected());
  EXPECT_FALSE(page->indicatorButton(PrinterAttributesPage::underline).isEnabled());
  EXPECT_STREQ(page->indicatorsEntry(PrinterAttributesPage::highlight).text().c_str(), "");  // none
  // The indicator buttons show the indicators bitmap, as the notebook's others do.
  for (Row r : {Row::highlight, Row::underline}) EXPECT_TRUE(page->indicatorButton(r).hasBitmap()) << r;

  page->box(PrinterAttributesPage::highlight).click();
  EXPECT_EQ(statement().find("HIGHLIGHT"), std::string::npos) << statement();
  EXPECT_FALSE(page->indicatorButton(PrinterAttributesPage::highlight).isEnabled());
  page->box(Row::underline).click();
  EXPECT_NE(statement().find("UNDERLINE"), std::string::npos) << statement();
  EXPECT_TRUE(page->indicatorButton(Row::underline).isEnabled());

  // The keyword goes elsewhere: another change id leaves the page as it is.
  node->deleteKeywords(TK_PRTF_UNDERLINE);
  page->refreshPage(1027, nullptr);
  EXPECT_TRUE(page->box(Row::underline).isSelected());
  page->refreshPage(1071, nullptr);
  EXPECT_FALSE(page->box(Row::underline).isSelected());
  EXPECT_EQ(statement().find("UNDERLINE"), std::string::npos) << statement();

  expectShownWhole(frame, page.get(), ISize(420, 120),
                   {&page->box(Row::highlight), &page->indicatorsEntry(Row::underline)}, "printerattributes.png");
}

}  // namespace
