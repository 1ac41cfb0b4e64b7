// The bar codes of a shipping label on the BARCODE page: the types a field
// offers follow its data type and length; the asterisks go with Code 3 of
// 9 only; type, height, human-readable line and bar width are written into
// the keyword and the regenerated source, which verifies again.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/barcodepage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"

namespace {

class BarcodePageTest : public KeywordPagesTest {
 protected:
  void SetUp() override {
    KeywordPagesTest::SetUp();
    kind = kPrinter;
    loadCorpus("prtf/SHIPLBL.dds", kPrinter);
  }
  BARCODE_KeywordPage* openBarcode(const char* fieldName) {
    barcode = firstKeyword(field("SHIPTO", fieldName), static_cast<tokens>(TK_PRTF_BARCODE));
    return openPage<BARCODE_KeywordPage>(barcode, "BARCODE_KeywordPages");
  }
  static std::string items(kwComboBox* list) {
    std::string out;
    for (unsigned long i = 0; i < list->list()->count(); ++i)
      out += (out.empty() ? "" : ", ") + list->list()->itemText(i).str();
    return out;
  }
  template <class Widget>
  Widget* controlNamed(BARCODE_KeywordPage* page, const char* text) {
    for (kwWidget* w : page->controls())
      if (auto* found = dynamic_cast<Widget*>(w); found && w->control()->text().str() == text) return found;
    return nullptr;
  }
  kwComponentSelector* selectorNamed(const char* text) {
    auto* page = dynamic_cast<KeywordWidgetPage*>(window().notebook().topPageWindow());
    for (pngGui* g : page->registeredSelectors())
      if (auto* s = dynamic_cast<kwComponentSelector*>(g); s && s->control() && s->control()->control()->text().str() == text)
        return s;
    return nullptr;
  }
  ND_Keyword* barcode = nullptr;
};

TEST_F(BarcodePageTest, TheTypesOfferedFollowTheFieldsDataAndLength) {
  struct Case {
    const char* fieldName;
    const char* offered;
  };
  const Case cases[] = {
      {"TRACK", "CODEABAR, CODE128, Code 3 of 9"},  // 12 characters
      {"STZIP", "Industrial 2 of 5, Interleaved 2 of 5, MSI, Matrix 2 of 5, POSTNET"},  // 9 digits
      {"SKU", "EAN-13, Industrial 2 of 5, Interleaved 2 of 5, MSI, Matrix 2 of 5, POSTNET"},  // 12 digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fieldName);
    auto* page = openBarcode(c.fieldName);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->helpId(), BARCODE_KeywordPage::helpPanel);
    ASSERT_NE(page->typeList(), nullptr);
    EXPECT_EQ(items(page->typeList()), c.offered);
    closeWindow();
  }
  // A packed or binary number has no bar code: the page stays empty.
  for (uint8_t code : {uint8_t{3}, uint8_t{4}}) {
    field("SHIPTO", "SKU")->fieldDataCode = code;
    auto* page = openBarcode("SKU");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->typeList(), nullptr) << int{code};
    closeWindow();
  }
}

TEST_F(BarcodePageTest, TypeHeightReadableLineAndBarWidthAreWritten) {
  auto* page = openBarcode("ORDREF");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->typeList()->list()->itemText(page->typeList()->list()->selection()).str(), "Code 3 of 9");
  EXPECT_TRUE(page->asteriskGui()->items().front()->control()->isEnabled());
  EXPECT_EQ(keywordText(barcode), "BARCODE(CODE3OF9 2)");  // showing writes nothing
  keep("kw-barcode.png");

  // Another type: the asterisks are not for it.
  page->typeList()->list()->select(page->typeList()->list()->locateText(IString("CODE128")));
  pump();
  EXPECT_EQ(keywordText(barcode), "BARCODE(CODE128 2)");
  EXPECT_FALSE(page->asteriskGui()->items().front()->control()->isEnabled());

  // The human-readable line above the bars, and a bar width of its own.
  auto* top = controlNamed<kwRadioButton>(page, kwResourceText(10504).str().c_str());
  ASSERT_NE(top, nullptr);
  top->button()->click();
  pump();
  EXPECT_EQ(keywordText(barcode), "BARCODE(CODE128 2 *HRITOP)");
  kwComponentSelector* width = selectorNamed(kwResourceText(10507).str().c_str());
  ASSERT_NE(width, nullptr);
  static_cast<kwCheckBox*>(width->control())->box()->click();
  pump();
  EXPECT_EQ(keywordText(barcode), "BARCODE(CODE128 2 *HRITOP (*WIDTH 0.007))");

  const std::string written = source();
  // The line goes on at column 45 of the next one.
  EXPECT_NE(linesWith(written, "ORDREF").find("BARCODE(CODE128 2 *HRITOP (*WIDTH 0"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(field("SHIPTO", "ORDREF"), static_cast<tokens>(TK_PRTF_BARCODE))),
            "BARCODE(CODE128 2 *HRITOP (*WIDTH 0.007))");
}

}  // namespace
