// The grid paint requests: merged per window into one rectangle, run once
// after the current events, consumed without drawing when the grid is off
// or the window went.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "gui/partcanvas/grid/gridpainter.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

TEST(GridPainter, PaintsOfOneWindowMergeAndRunOnceAfterTheEvents) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.grid().setGridState(1);
  std::vector<std::pair<QWidget*, QRect>> drawn;
  GridPainter painter([&drawn](QWidget* w, const QRect& area) { drawn.emplace_back(w, area); });
  QWidget one, two;
  one.resize(300, 200);
  two.resize(100, 100);
  auto gone = std::make_unique<QWidget>();

  queueGridPaint(&painter, {10, 10, 20, 20}, &editor, &one);
  queueGridPaint(&painter, {50, 40, 10, 10}, &editor, &one);
  // Limited to the window's size.
  queueGridPaint(&painter, {-10, 90, 200, 50}, &editor, &two);
  queueGridPaint(&painter, {0, 0, 10, 10}, &editor, gone.get());
  queueGridPaint(&painter, {0, 0, 10, 10}, &editor, nullptr);
  queueGridPaint(nullptr, {0, 0, 10, 10}, &editor, &one);
  EXPECT_EQ(painter.pending(), 3u);
  EXPECT_TRUE(painter.runPosted());
  gone.reset();
  EXPECT_TRUE(drawn.empty());
  QApplication::processEvents();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], std::make_pair(&one, QRect(10, 10, 50, 40)));
  EXPECT_EQ(drawn[1], std::make_pair(&two, QRect(0, 90, 100, 10)));
  EXPECT_EQ(painter.pending(), 0u);
  EXPECT_FALSE(painter.runPosted());

  // With the grid off the requests go without drawing.
  drawn.clear();
  editor.grid().setGridState(0);
  queueGridPaint(&painter, {10, 10, 20, 20}, &editor, &one);
  QApplication::processEvents();
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(painter.pending(), 0u);
}

TEST(GridPainter, APainterThatGoesBeforeItsRunLeavesNothingBehind) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  f.editor().grid().setGridState(1);
  int runs = 0;
  QWidget window;
  window.resize(50, 50);
  {
    GridPainter painter([&runs](QWidget*, const QRect&) { ++runs; });
    queueGridPaint(&painter, {0, 0, 10, 10}, &f.editor(), &window);
  }
  QApplication::processEvents();
  EXPECT_EQ(runs, 0);
  // The editor's own painter takes its refreshes.
  f.editor().refreshGlasses();
  f.editor().refreshGlasses();
  EXPECT_EQ(f.editor().gridPainter().pending(), 1u);
  QApplication::processEvents();
  EXPECT_EQ(f.editor().gridPainter().pending(), 0u);
}

// The grid switched in the settings the design windows share shows as soon
// as the window is told: setGridOn draws the design window again with the
// next paint, whatever its argument.
TEST(GridPainter, SetGridOnDrawsTheDesignWindowAgain) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  QWidget* pane = f.editor().pane();
  ASSERT_NE(pane, nullptr);
  QApplication::processEvents();
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  pane->installEventFilter(&count);
  QApplication::processEvents();
  EXPECT_EQ(count.paints, 0);
  f.editor().grid().setGridState(1);
  f.editor().setGridOn(0);
  EXPECT_EQ(f.editor().grid().getGridState(), 1) << "the settings keep the state";
  QApplication::processEvents();
  EXPECT_GE(count.paints, 1);
  pane->removeEventFilter(&count);
}

}  // namespace
