// The frame glass's caption over the designed window: its areas' hit
// codes, the minimize, maximize and close boxes, and moving the window by
// its title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/framecaption.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

FrameCaption* captionOf(IDesedit& editor) {
  return editor.sizingFrame()->findChild<FrameCaption*>("designcaption");
}

void press(QWidget* w, QPoint at, QEvent::Type type) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(FrameCaption, EachAreaAnswersItsHitCode) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  FrameCaption* caption = captionOf(f.editor());
  ASSERT_NE(caption, nullptr);
  // Above the 400 pixels wide window, as wide as it.
  EXPECT_EQ(caption->width(), f.editor().getDesWin()->width());
  EXPECT_EQ(caption->geometry().bottom() + 1, f.editor().getDesWin()->y());
  const int w = caption->width();
  const struct {
    QPoint at;
    int code;
  } cases[] = {{{5, 9}, kHitSystemMenu}, {{100, 9}, kHitCaption},  {{w - 40, 9}, kHitMinimize},
               {{w - 24, 9}, kHitMaximize}, {{w - 8, 9}, kHitClose}, {{w + 3, 9}, kHitNowhere},
               {{100, -1}, kHitNowhere}};
  for (const auto& c : cases) EXPECT_EQ(caption->hitCode(c.at), c.code) << c.at.x() << "," << c.at.y();
}

TEST(FrameCaption, TheBoxesMinimizeMaximizeAndCloseTheWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->click(kHitCaption));
  EXPECT_FALSE(caption->click(kHitSystemMenu));

  ASSERT_TRUE(caption->click(kHitMaximize));
  EXPECT_EQ(editor.maximized(), 1);
  EXPECT_EQ(caption->width(), editor.getDesWin()->width());
  ASSERT_TRUE(caption->click(kHitMaximize));
  EXPECT_EQ(editor.maximized(), 0);

  ASSERT_TRUE(caption->click(kHitMinimize));
  EXPECT_TRUE(editor.getDesWin()->isHidden());
  EXPECT_TRUE(caption->isHidden());
  ASSERT_TRUE(editor.command(editcmd::kRestore, true));
  EXPECT_FALSE(editor.getDesWin()->isHidden());

  // In sticky creation the boxes are the window's.
  NylGlobal::b_IsPaletteStickyOn = 1;
  EXPECT_FALSE(caption->click(kHitClose));
  NylGlobal::b_IsPaletteStickyOn = 0;
  ASSERT_TRUE(caption->click(kHitClose));
  EXPECT_TRUE(editor.glasses().empty());
}

TEST(FrameCaption, DraggingTheTitleMovesTheWindowUnlessItIsMaximized) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* window = editor.getPWindow();
  FrameCaption* caption = captionOf(editor);
  ASSERT_NE(caption, nullptr);
  const long left = window->_get_l_Left(f.ev()), bottom = window->_get_l_Bottom(f.ev());
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  EXPECT_EQ(window->_get_l_Left(f.ev()), left + 30);
  EXPECT_EQ(window->_get_l_Bottom(f.ev()), bottom - 20);
  EXPECT_TRUE(editor.selection().contains(editor.pdesignGlassAsGlass()));
  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(window->_get_l_Left(f.ev()), left);

  ASSERT_TRUE(editor.command(editcmd::kMaximize, true));
  const long maxLeft = window->_get_l_Left(f.ev());
  press(caption, {100, 9}, QEvent::MouseButtonPress);
  press(caption, {130, 29}, QEvent::MouseButtonRelease);
  EXPECT_EQ(window->_get_l_Left(f.ev()), maxLeft);
  // A box pressed and let go elsewhere does nothing.
  press(caption, {caption->width() - 8, 9}, QEvent::MouseButtonPress);
  press(caption, {100, 9}, QEvent::MouseButtonRelease);
  EXPECT_FALSE(editor.glasses().empty());
}

}  // namespace
