// The option indicators page over a realistic display file: the condition
// of a keyword shows in the grid, an edited grid is applied to the keyword
// (an "n" negates) and reset to what was shown; the dialog has its five
// buttons.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/indicators.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


class IndicatorsPageTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ORDHDR.dds", kDisplay);
    record = keyword(field("HEADER", "CUSTNO"), TK_DSPATR);  // 41 DSPATR(RI PC)
    node = std::make_unique<KeywordNode>(record);
    page = std::make_unique<IndicatorsPage>(&frame, reinterpret_cast<anynode*>(record), node->indicators());
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  ND_Keyword* record = nullptr;
  IFrameWindow frame{IString("Indicators"), 0x15c0};
  std::unique_ptr<KeywordNode> node;
  std::unique_ptr<IndicatorsPage> page;
};

TEST_F(IndicatorsPageTest, TheConditionIsShownAppliedAndReset) {
  IndicatorsGrid& grid = page->grid();
  EXPECT_STREQ(grid.number(0, 0)->text().c_str(), "41");
  EXPECT_STREQ(grid.negation(0, 0)->text().c_str(), "");
  EXPECT_STREQ(grid.number(0, 1)->text().c_str(), "");
  EXPECT_NE(page->button(IndicatorsPage::applyId), nullptr);
  EXPECT_EQ(page->button(IndicatorsPage::okId), nullptr);  // the notebook's page has two buttons

  grid.negation(0, 0)->setText("n");
  grid.number(0, 1)->setText("42");
  grid.number(1, 0)->setText("43");
  page->button(IndicatorsPage::applyId)->click();
  // Two rows: N41 and 42, or 43.
  const std::string text = source();
  EXPECT_NE(text.find("     A N41 42\n     AO 43                                  DSPATR(RI PC)"), std::string::npos)
      << text;

  grid.number(0, 1)->setText("99");
  page->button(IndicatorsPage::resetId)->click();
  EXPECT_STREQ(grid.number(0, 1)->text().c_str(), "42");
}

TEST_F(IndicatorsPageTest, TheDialogHasItsFiveButtons) {
  IndicatorsDialog dialog(&frame, reinterpret_cast<anynode*>(record), node->indicators());
  for (unsigned long id : {IndicatorsPage::okId, IndicatorsPage::applyId, IndicatorsPage::resetId,
                           IndicatorsPage::cancelId, IndicatorsPage::helpButtonId})
    EXPECT_NE(dialog.page().button(id), nullptr) << id;
  EXPECT_TRUE(dialog.page().button(IndicatorsPage::helpButtonId)->isHelpButton());
  EXPECT_EQ(dialog.page().helpId(), IndicatorsPage::helpButtonId);
  dialog.show();
  EXPECT_TRUE(saveWindowAsPng(dialog, "indicators.png"));
}

}  // namespace
