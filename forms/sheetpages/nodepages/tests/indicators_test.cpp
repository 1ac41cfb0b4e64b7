// The option indicators page over a realistic display file: the condition
// of a keyword shows in the grid, an edited grid is applied to the keyword
// (an "n" negates) and reset to what was shown; the dialog has its five
// buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pageshared.h"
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

// The page's two buttons are its children; the dialog's own are its client's.
IPushButton* pageButton(IWindow& page, unsigned long id) { return dynamic_cast<IPushButton*>(page.windowWithId(id)); }

// Rows after the first are labelled "or"; a cell's N field and number stand
// together, apart from the next cell's.
TEST_F(IndicatorsPageTest, TheGridLabelsItsOrRowsAndSpacesItsCells) {
  frame.setClient(page.get());
  frame.sizeTo(ISize(900, 600));
  frame.show();
  IApplication::current().dispatchEventsFromQueue();
  std::function<int(const IWindow&)> orLabels = [&](const IWindow& w) {
    int count = 0;
    for (IWindow* child : w.children()) {
      if (dynamic_cast<IStaticText*>(child) && child->text().str() == "or") ++count;
      count += orLabels(*child);
    }
    return count;
  };
  EXPECT_EQ(orLabels(*page), 8);
  const IRectangle negate0 = page->negation(0, 0).rect(), number0 = page->number(0, 0).rect();
  const IRectangle negate1 = page->negation(0, 1).rect(), row1 = page->negation(1, 0).rect();
  EXPECT_LE(number0.minX() - negate0.maxX(), 2);      // the pair stand together
  EXPECT_GE(negate1.minX() - number0.maxX(), 7);      // a gap to the next cell
  EXPECT_GE(row1.minY() - negate0.maxY(), 7);         // and to the next row
  EXPECT_GT(negate0.minX(), 0);                       // the labels' column before the first cell
}

// Every cell answers to its own window id: the N fields 511 + 9 x row +
// cell, the numbers 592 + 9 x row + cell.
TEST_F(IndicatorsPageTest, EveryCellHasTheWindowIdOfItsRowAndCell) {
  struct Case {
    unsigned line, cell;
    unsigned long negation, number;
  };
  for (const Case& c : {Case{0, 0, 511, 592}, Case{0, 8, 519, 600}, Case{1, 0, 520, 601}, Case{8, 8, 591, 672}}) {
    EXPECT_EQ(page->windowWithId(c.negation), &page->negation(c.line, c.cell)) << c.negation;
    EXPECT_EQ(page->windowWithId(c.number), &page->number(c.line, c.cell)) << c.number;
  }
}

// Any change of the model shows the condition again, not only a full
// refresh.
TEST_F(IndicatorsPageTest, EveryChangeShowsTheConditionAgain) {
  page->number(0, 0).setText("77");
  page->refreshPage(1072, nullptr);
  EXPECT_STREQ(page->number(0, 0).text().c_str(), "41");
}

TEST_F(IndicatorsPageTest, TheConditionIsShownAppliedAndReset) {
  EXPECT_STREQ(page->number(0, 0).text().c_str(), "41");
  EXPECT_STREQ(page->negation(0, 0).text().c_str(), "");
  EXPECT_STREQ(page->number(0, 1).text().c_str(), "");
  ASSERT_NE(pageButton(*page, IndicatorsPage::applyId), nullptr);
  EXPECT_EQ(pageButton(*page, IndicatorsDialog::okId), nullptr);  // the notebook's page has two buttons

  page->negation(0, 0).setText("n");
  page->number(0, 1).setText("42");
  page->number(1, 0).setText("43");
  pageButton(*page, IndicatorsPage::applyId)->click();
  // Two rows: N41 and 42, or 43.
  const std::string text = source();
  EXPECT_NE(text.find("     A N41 42\n     AO 43                                  DSPATR(RI PC)"), std::string::npos)
      << text;

  page->number(0, 1).setText("99");
  pageButton(*page, IndicatorsPage::resetId)->click();
  EXPECT_STREQ(page->number(0, 1).text().c_str(), "42");
}

// The cells check what is typed: digits only in a number (a letter is named
// at once), a single digit is written with two when the cell is left.
TEST_F(IndicatorsPageTest, TheCellsCheckWhatIsTyped) {
  page->number(0, 1).setText("4A");
  EXPECT_FALSE(dynamic_cast<CheckingEntryField&>(page->number(0, 1)).isValid());
  page->negation(0, 1).setText("X");
  EXPECT_FALSE(dynamic_cast<CheckingEntryField&>(page->negation(0, 1)).isValid());
  page->negation(0, 1).setText("");
  page->number(0, 1).setText("7");
  EXPECT_TRUE(dynamic_cast<CheckingEntryField&>(page->number(0, 1)).isValid());
  page->number(0, 1).sendEvent(IMessageId::killFocus, IEventData(0, 0), 0);
  EXPECT_STREQ(page->number(0, 1).text().c_str(), "07");
  // The page settles what it holds as the notebook asks it to.
  EXPECT_TRUE(static_cast<PropertyPage&>(*page).applyChanges());
  EXPECT_NE(source().find("     A  41 07"), std::string::npos) << source();
}

// The page's end is told in the developer's trace.
TEST_F(IndicatorsPageTest, ThePagesEndIsTraced) {
  const std::filesystem::path log = std::filesystem::temp_directory_path() / ("indicators-trace-" + std::to_string(::getpid()));
  std::filesystem::remove(log);
  ::setenv("OSTRIN_TRACE", log.c_str(), 1);
  page.reset();
  ::unsetenv("OSTRIN_TRACE");
  std::stringstream traced;
  traced << std::ifstream(log).rdbuf();
  std::filesystem::remove(log);
  EXPECT_NE(traced.str().find("IndicatorsPage::~IndicatorsPage()"), std::string::npos) << traced.str();
}

TEST_F(IndicatorsPageTest, TheDialogHasItsFiveButtons) {
  IndicatorsDialog dialog(&frame, reinterpret_cast<anynode*>(record), node->indicators());
  for (unsigned long id : {IndicatorsDialog::okId, IndicatorsDialog::cancelId, IndicatorsDialog::helpId})
    EXPECT_EQ(dialog.button(id).id(), id);
  for (unsigned long id : {IndicatorsPage::applyId, IndicatorsPage::resetId})
    EXPECT_NE(pageButton(dialog.page(), id), nullptr) << id;
  EXPECT_TRUE(dialog.button(IndicatorsDialog::helpId).isHelpButton());
  EXPECT_EQ(dialog.page().helpId(), IndicatorsDialog::helpId);
  dialog.show();
  IApplication::current().dispatchEventsFromQueue();
  // One row under the grid: OK, Apply, Reset, Cancel, Help.
  const unsigned long order[] = {IndicatorsDialog::okId, IndicatorsPage::applyId, IndicatorsPage::resetId,
                                 IndicatorsDialog::cancelId, IndicatorsDialog::helpId};
  for (size_t i = 1; i < std::size(order); ++i) {
    const IRectangle before = dialog.button(order[i - 1]).rect(), after = dialog.button(order[i]).rect();
    EXPECT_GT(after.minX(), before.maxX()) << order[i];
    EXPECT_EQ(after.minY(), before.minY()) << order[i];
  }
  EXPECT_EQ(dialog.button(IndicatorsDialog::okId).text().str(), "OK");
  // Cancel has the text the count-down dialog's button has too.
  EXPECT_EQ(dialog.button(IndicatorsDialog::cancelId).text().str(), pageText(10892).str());
  // The page's least size, centred on the desktop; the first number takes
  // the focus first, in the dialog as in the notebook.
  const IRectangle desktop = IWindow::desktopRect(), at = dialog.rect();
  EXPECT_EQ(dialog.page().size().height(), dialog.page().minimumSize().height());
  // (within the window system's own frame border)
  EXPECT_LE(std::abs((at.minX() + at.maxX()) - (desktop.minX() + desktop.maxX())), 6);
  EXPECT_LE(std::abs((at.minY() + at.maxY()) - (desktop.minY() + desktop.maxY())), 6);
  EXPECT_EQ(dialog.page().firstFocus(), &dialog.page().number(0, 0));
  EXPECT_EQ(page->firstFocus(), &page->number(0, 0));
  EXPECT_TRUE(saveWindowAsPng(dialog, "indicators.png"));
}

}  // namespace
