// The record window page over realistic display files: a window definition
// and a reference are shown, and changes of size, *DFT, options and the
// referenced record are written into the WINDOW keyword.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/recordwindow.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


// Checks how the page turns the parameters of a WINDOW keyword into widgets and back. Each test
// loads a file, builds the node and then the page on it, and refreshes; from there the spins,
// boxes and buttons change the keyword, and windowLine reads it from the source. A window is
// either defined by position and size or taken from another record, and the widgets of the form
// not in use are disabled.
class WindowPageTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* corpus, const char* name) {
    loadCorpus(corpus, kDisplay);
    node = std::make_unique<RecordNode>(record(name));
    page = std::make_unique<RecordWindowPage>(&frame, node.get());
    page->refreshPage(1025, nullptr);
  }
  std::string windowLine(const char* name) { return linesWith(source(), std::string("R ") + name); }
  IFrameWindow frame{IString("Window"), 0x1610};
  std::unique_ptr<RecordNode> node;
  std::unique_ptr<RecordWindowPage> page;
};

TEST_F(WindowPageTest, ADefinitionIsShownAndRewritten) {
  open("dspf/CONFIRM.dds", "CNFEXIT");  // WINDOW(10 20 5 40 *NOMSGLIN)
  EXPECT_TRUE(page->definitionButton().isSelected());
  // The line spin holds where the window starts and the lines spin how high it is: in 10 20 5 40
  // they are the 10 and the 5.
  EXPECT_EQ(page->lineSpin().value(), 10);
  EXPECT_EQ(page->columnSpin().value(), 20);
  EXPECT_EQ(page->linesSpin().value(), 5);
  EXPECT_EQ(page->columnsSpin().value(), 40);
  EXPECT_TRUE(page->noMessageLineBox().isSelected());
  EXPECT_FALSE(page->referenceList().isEnabled());
  ASSERT_EQ(page->sizeList().count(), 1u);

  // The spin writes at once, with no loss of focus needed, and leaves the other parameters as they
  // were.
  page->linesSpin().spinTo(6);
  EXPECT_NE(windowLine("CNFEXIT").find("WINDOW(10 20 6 40 *NOMSGLIN)"), std::string::npos) << windowLine("CNFEXIT");
  EXPECT_STREQ(page->sizeList().itemText(0).c_str(), "WINDOW(10 20 6 40 *NOMSGLIN)");
  page->noMessageLineBox().click();
  // *DFT takes the place of both position numbers, so 10 20 6 40 becomes *DFT 6 40.
  page->defaultPositionBox().click();
  EXPECT_NE(windowLine("CNFEXIT").find("WINDOW(*DFT 6 40)"), std::string::npos) << windowLine("CNFEXIT");
  EXPECT_FALSE(page->lineSpin().isEnabled());

  // The referenced record's name replaces all parameters. The test picks no record, so CNFDLT is
  // the page's own first choice.
  page->referenceButton().click();  // the window of another record
  EXPECT_NE(windowLine("CNFEXIT").find("WINDOW(CNFDLT)"), std::string::npos) << windowLine("CNFEXIT");
  EXPECT_FALSE(page->linesSpin().isEnabled());
}

TEST_F(WindowPageTest, APositionFromProgramFieldsStaysSoWhenTheSizeChanges) {
  // DDS goes by column, so the blanks matter: the names start in column 19 and the keywords in 45.
  // LIN and POS have usage P, values the program supplies at run time.
  const std::string text =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R POPUP                     WINDOW(&LIN &POS 5 40)\n"
      "     A            LIN            3S 0P\n"
      "     A            POS            3S 0P\n"
      "     A                                  1  2'Choose'\n";
  loadText(text, kDisplay);
  node = std::make_unique<RecordNode>(record("POPUP"));
  page = std::make_unique<RecordWindowPage>(&frame, node.get());
  page->refreshPage(1025, nullptr);
  // The spins hold numbers, but changing the width from 40 to 44 must not put numbers in place of
  // &LIN and &POS.
  page->columnsSpin().spinTo(44);
  EXPECT_NE(windowLine("POPUP").find("WINDOW(&LIN &POS 5 44)"), std::string::npos) << windowLine("POPUP");
  // The two position parameters are replaced separately: the line becomes 3 while &POS stays.
  page->lineSpin().spinTo(3);  // a line typed as a number replaces its field
  EXPECT_NE(windowLine("POPUP").find("WINDOW(3 &POS 5 44)"), std::string::npos) << windowLine("POPUP");
}

TEST_F(WindowPageTest, AReferenceShowsItsRecord) {
  open("dspf/ADJWIN.dds", "ADJMCT");  // WINDOW(ADJW)
  EXPECT_TRUE(page->referenceButton().isSelected());
  // Asserted first, since the selection is used as an index next and notFound is not one.
  ASSERT_NE(page->referenceList().selection(), IBaseListControl::notFound);
  EXPECT_STREQ(page->referenceList().itemText(page->referenceList().selection()).c_str(), "ADJW");
  EXPECT_FALSE(page->defaultPositionBox().isEnabled());

  expectShownWhole(frame, page.get(), ISize(460, 330),
                   {&page->referenceList(), &page->sizeList(), &page->columnsSpin()}, "recordwindow.png");
}

}  // namespace
