// The constant basics page over realistic display files: the position
// group shows the constant's place within the display sizes the file
// defines and moves it, and the page as a picture.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/constantbasics.h"
#include "forms/sheetpages/nodepages/descriptiongroup.h"
#include "forms/sheetpages/nodepages/fieldposition.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class ConstantPageTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* corpus, const char* recordName, const char* text) {
    page.reset();
    node.reset();
    loadCorpus(corpus, kDisplay);
    ND_Field* found = nullptr;
    for (auto* f = static_cast<ND_Field*>(QryFirst(record(recordName), NT_FIELD)); f && !found;
         f = static_cast<ND_Field*>(QryNxt(f)))
      if (TextConstantNode(f).asText() == IString(text)) found = f;
    ASSERT_NE(found, nullptr) << text;
    node = std::make_unique<TextConstantNode>(found, &log);
    page = std::make_unique<BasicsConstantPage>(&frame, node.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  ChangeLog log;
  IFrameWindow frame{IString("Constant"), 0x15b0};
  std::unique_ptr<TextConstantNode> node;
  std::unique_ptr<BasicsConstantPage> page;
};

TEST_F(ConstantPageTest, ThePositionGroupShowsAndMovesTheConstant) {
  open("dspf/ORDHDR.dds", "HEADER", "Order Entry - Header");
  FieldPositionGroup* group = page->positionGroup();
  EXPECT_EQ(group->rowSpin(0)->spin()->value(), 1);
  EXPECT_EQ(group->columnSpin(0)->spin()->value(), 30);
  EXPECT_EQ(group->rowSpin(0)->spin()->upper(), 24);
  EXPECT_EQ(group->columnSpin(0)->spin()->upper(), 80);
  EXPECT_EQ(group->rowSpin(1)->spin()->upper(), 27);  // the second size, which this file does not define
  EXPECT_FALSE(group->rowSpin(1)->control()->isEnabled());

  group->rowSpin(0)->spin()->spinTo(3);
  EXPECT_NE(linesWith(source(), " 3 30'Order Entry - Header'"), "") << source();
  group->columnSpin(0)->spin()->spinTo(81);  // beyond the size: named, not written
  EXPECT_EQ(group->columnSpin(0)->spin()->value(), 81);
  EXPECT_NE(linesWith(source(), " 3 30'Order Entry - Header'"), "") << source();
  group->columnSpin(0)->spin()->spinTo(80);
  EXPECT_NE(linesWith(source(), " 3 80'Order Entry - Header'"), "") << source();
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1057u);
  // A change elsewhere leaves the spins; 1057 shows the field's place again.
  group->rowSpin(0)->spin()->spinTo(5);
  node->setRow(7, 0, 0);
  page->refreshPage(1027, nullptr);
  EXPECT_EQ(group->rowSpin(0)->spin()->value(), 5);
  page->refreshPage(1057, nullptr);
  EXPECT_EQ(group->rowSpin(0)->spin()->value(), 7);
}

TEST_F(ConstantPageTest, AWideFileListsItsPrimarySizeFirst) {
  const std::string text =
      "     A                                      DSPSIZ(27 132 *DS4 24 80 *DS3)\n"
      "     A          R WIDE\n"
      "     A                                  2 90'Wide screen'\n";
  loadText(text, kDisplay);
  ND_Field* f = static_cast<ND_Field*>(QryFirst(record("WIDE"), NT_FIELD));
  node = std::make_unique<TextConstantNode>(f, &log);
  page = std::make_unique<BasicsConstantPage>(&frame, node.get());
  page->refreshPage(1025, nullptr);
  FieldPositionGroup* group = page->positionGroup();
  EXPECT_TRUE(group->isWide());
  EXPECT_EQ(group->rowSpin(0)->spin()->upper(), 27);
  EXPECT_EQ(group->columnSpin(0)->spin()->upper(), 132);
  EXPECT_EQ(group->rowSpin(1)->spin()->upper(), 24);
  EXPECT_EQ(group->columnSpin(1)->spin()->upper(), 80);
  EXPECT_EQ(group->columnSpin(0)->spin()->value(), 90);
  EXPECT_TRUE(group->rowSpin(1)->control()->isEnabled());
}

TEST_F(ConstantPageTest, ThePageShowsWholeInItsCanvas) {
  open("dspf/ORDHDR.dds", "HEADER", "Order Entry - Header");
  expectShownWhole(frame, page.get(), ISize(520, 260), {page->positionGroup(), page->descriptionGroup()},
                   "constantbasics.png");
}

}  // namespace
