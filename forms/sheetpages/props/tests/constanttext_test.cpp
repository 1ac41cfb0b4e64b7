// A text constant's page in the file kinds the designer opens: the longest
// text a constant may hold (a printed page's, or the screen's of the primary
// display size) and the hexadecimal kind, which only printer files take.
#include <gtest/gtest.h>

#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

TEST(ConstantTextLength, APrintedPageOrTheWholeScreen) {
  EXPECT_EQ(TextConstantPage::maxTextLength(true, 0), 32752u);
  EXPECT_EQ(TextConstantPage::maxTextLength(true, 1), 32752u);
  EXPECT_EQ(TextConstantPage::maxTextLength(false, 1), 3564u);  // 27 by 132
  EXPECT_EQ(TextConstantPage::maxTextLength(false, 0), 1920u);  // 24 by 80
}

class ConstantTextTest : public DesignerWindowTest {
 protected:
  // The record's first text constant.
  TextConstantPage* openConstant(const char* recordName) {
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).fieldType() == 0) {
        showWindow(static_cast<anynode*>(f), 0);
        pump();
        return page<TextConstantPage>(pageid::textConstant);
      }
    return nullptr;
  }
};

TEST_F(ConstantTextTest, APrinterConstantTakesALongTextAndHexadecimal) {
  openText("     A          R PAGEHDR                   SKIPB(3)\n"
           "     A                                     2'Stock list'\n",
           kPrinter);
  TextConstantPage* page = openConstant("PAGEHDR");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->textEntry().limit(), 32752u);
  EXPECT_TRUE(page->literalButton(TextConstantPage::hexadecimal).isEnabled());
  page->literalButton(TextConstantPage::hexadecimal).click();
  page->textEntry().setText(IString("C1C2"));
  leave(page->textEntry());
  pump();
  const std::string written = source();
  EXPECT_NE(written.find("X'C1C2'"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kPrinter);  // verifies again
}

TEST_F(ConstantTextTest, AScreenConstantFitsTheScreenAndIsNeverHexadecimal) {
  open("dspf/ORDHDR.dds");
  TextConstantPage* page = openConstant("HEADER");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->textEntry().limit(), 1920u);
  EXPECT_FALSE(page->literalButton(TextConstantPage::hexadecimal).isEnabled());
  EXPECT_TRUE(page->literalButton(TextConstantPage::graphic).isEnabled());
}

}  // namespace
