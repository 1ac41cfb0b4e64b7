// The constant basics page over realistic display files: the position
// group shows the constant's place within the display sizes the file
// defines and moves it, and the page as a picture.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/constantbasics.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "forms/sheetpages/props/pages.h"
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
    page = std::make_unique<ConstantFieldPage>(&frame, node.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  ChangeLog log;
  IFrameWindow frame{IString("Constant"), 0x15b0};
  std::unique_ptr<TextConstantNode> node;
  std::unique_ptr<ConstantFieldPage> page;
};

TEST_F(ConstantPageTest, ThePositionGroupShowsAndMovesTheConstant) {
  open("dspf/ORDHDR.dds", "HEADER", "Order Entry - Header");
  FieldPositionGroup* group = page->positionGroup();
  ISpinButton* row = group->rowOf(0);
  ISpinButton* column = group->columnOf(0);
  EXPECT_EQ(row->value(), 1);
  EXPECT_EQ(column->value(), 30);
  EXPECT_EQ(row->upper(), 24);
  EXPECT_EQ(column->upper(), 80);
  EXPECT_EQ(group->rowOf(1), nullptr);  // the second size, which this file does not define

  row->spinTo(3);
  leave(*row);
  EXPECT_NE(linesWith(source(), " 3 30'Order Entry - Header'"), "") << source();
  column->spinTo(81);  // the spin holds no value beyond the size
  EXPECT_EQ(column->value(), 80);
  leave(*column);
  EXPECT_NE(linesWith(source(), " 3 80'Order Entry - Header'"), "") << source();
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1057u);
  // A change of the place shows again.
  node->setRow(7, 0, 0);
  page->refreshPage(1057, nullptr);
  EXPECT_EQ(row->value(), 7);
}

// A row stored beyond the screen shows marked; typing a row that fits takes
// the mark away again.
TEST_F(ConstantPageTest, ATypedRowThatFitsLosesItsMark) {
  open("dspf/ORDHDR.dds", "HEADER", "Order Entry - Header");
  FieldPositionGroup* group = page->positionGroup();
  ISpinButton* row = group->rowOf(0);
  auto marked = [](IWindow* w) { return w->backgroundColor().asRGBLong() == IColor(IColor::blue).asRGBLong(); };
  node->setRow(30, 0, 0);
  page->refreshPage(1057, nullptr);
  EXPECT_TRUE(marked(row));
  row->spinTo(5);
  page->sendEvent(IMessageId::command,
                  IEventData(static_cast<unsigned short>(row->id()), IControlEvent::edit), IEventData(row));
  EXPECT_FALSE(marked(row));
  EXPECT_FALSE(marked(group->columnOf(0)));
}

TEST_F(ConstantPageTest, AWideFileListsItsPrimarySizeFirst) {
  const std::string text =
      "     A                                      DSPSIZ(27 132 *DS4 24 80 *DS3)\n"
      "     A          R WIDE\n"
      "     A                                  2 90'Wide screen'\n";
  loadText(text, kDisplay);
  ND_Field* f = static_cast<ND_Field*>(QryFirst(record("WIDE"), NT_FIELD));
  node = std::make_unique<TextConstantNode>(f, &log);
  page = std::make_unique<ConstantFieldPage>(&frame, node.get());
  page->refreshPage(1025, nullptr);
  FieldPositionGroup* group = page->positionGroup();
  EXPECT_TRUE(group->isWide());
  // By display size: 1 is 27 x 132, the file's first.
  ASSERT_NE(group->rowOf(0), nullptr);
  EXPECT_EQ(group->rowOf(1)->upper(), 27);
  EXPECT_EQ(group->columnOf(1)->upper(), 132);
  EXPECT_EQ(group->rowOf(0)->upper(), 24);
  EXPECT_EQ(group->columnOf(0)->upper(), 80);
  EXPECT_EQ(group->columnOf(1)->value(), 90);
  EXPECT_TRUE(group->rowOf(0)->isEnabled());
}

// The rows and columns a field's position group offers: the screen's, or
// inside its window (less the message line a window keeps unless
// *NOMSGLIN), less the lines before the record's start line, and so far to
// the left that the whole field fits in a window.
TEST_F(ConstantPageTest, TheLimitsKeepTheConstantOnTheScreenOrInItsWindow) {
  const struct {
    const char* recordLine;
    long rows, columns;
  } cases[] = {
      {"     A          R PLAIN\n", 24, 80},
      {"     A          R PLAIN                     SLNO(5)\n", 20, 80},
      {"     A          R WIN                       WINDOW(5 10 8 40)\n", 7, 36},
      {"     A          R WIN                       WINDOW(5 10 8 40 *NOMSGLIN)\n", 8, 36},
  };
  // A named field of five characters, in the position group alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordLine);
    page.reset();
    node.reset();
    loadText(std::string("     A                                      DSPSIZ(24 80 *DS3)\n") + c.recordLine +
                 "     A            NAME           5A  B  2  2\n",
             kDisplay);
    ND_Record* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
    ASSERT_NE(r, nullptr);
    FieldNode name(static_cast<ND_Field*>(QryFirst(r, NT_FIELD)));
    FieldPositionGroup group(&frame, name);
    group.refresh(1025);
    EXPECT_EQ(group.rowOf(0)->upper(), c.rows);
    EXPECT_EQ(group.columnOf(0)->upper(), c.columns);
  }
}

TEST_F(ConstantPageTest, ThePageShowsWholeInItsCanvas) {
  open("dspf/ORDHDR.dds", "HEADER", "Order Entry - Header");
  expectShownWhole(frame, page.get(), ISize(520, 260), {page->positionGroup(), page->descriptionGroup()},
                   "constantbasics.png");
}

}  // namespace
