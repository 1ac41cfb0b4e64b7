// Events that come from the widgets themselves reach the handlers: keys,
// mouse, focus, size and paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <filesystem>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "recorders.h"

namespace {

TEST(WidgetEvents, KeysTypedIntoAControlGoThroughTheKeyboardHandler) {
  IFrameWindow frame(IString("keys"), 1);
  IEntryField field(8011, &frame);
  frame.setClient(&field);
  // Models a field that keeps its text hidden: characters go into typed, and the field is left
  // empty. The keys it does not want are noted in passed and let through.
  struct Password : IKeyboardHandler {
    std::string typed;
    std::vector<IKeyboardEvent::VirtualKey> passed;
    bool characterKeyPress(IKeyboardEvent& e) override {
      typed += char(e.character());
      return true;  // consumed: the field never sees it
    }
    bool virtualKeyPress(IKeyboardEvent& e) override {
      // Backspace is consumed only while there is something to delete. On an empty text it is
      // noted and passed on like any other key.
      if (e.virtualKey() == IKeyboardEvent::backSpace && !typed.empty()) {
        typed.pop_back();
        return true;
      }
      passed.push_back(e.virtualKey());
      return false;
    }
  } password;
  // password is declared after field and so destroyed before it. Its destructor detaches it from a
  // window that still exists.
  password.handleEventsFor(&field);
  QWidget* w = field.impl().widget;
  // The key number is 0 and only the text is set, so the press can be recognised only by its text
  // and has to arrive as a character event.
  for (QChar c : QString("pw1")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
  // Carries no text and so arrives as a virtual key. It takes the "1" off "pw1", which leaves
  // "pw".
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(w, &back);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(w, &left);
  // Shift does not change the key reported: the handler still gets plain F1.
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
  QApplication::sendEvent(w, &f1);
  EXPECT_EQ(password.typed, "pw");
  // The handler answered true for each character, so none of them may have reached the field
  // itself.
  EXPECT_EQ(std::string(field.text()), "");
  // Backspace is absent because it was consumed before the push_back.
  EXPECT_EQ(password.passed,
            (std::vector<IKeyboardEvent::VirtualKey>{IKeyboardEvent::left, IKeyboardEvent::F1}));
}

TEST(WidgetEvents, MouseClicksAndMovesReachTheMouseHandler) {
  IFrameWindow frame(IString("mouse"), 1);
  IWindow area(5, &frame);
  frame.setClient(&area);
  struct Mouse : IMouseHandler {
    std::vector<std::tuple<int, int, long, long>> clicks;
    int moves = 0;
    bool mouseClicked(IMouseClickEvent& e) override {
      // Button, action, x, y: the expected tuples below follow this order.
      clicks.emplace_back(e.mouseButton(), e.mouseAction(), e.mousePosition().x(), e.mousePosition().y());
      return true;
    }
    bool mouseMoved(IMouseEvent&) override {
      ++moves;
      return true;
    }
  } mouse;
  mouse.handleEventsFor(&area);
  QWidget* w = area.impl().widget;
  const QPointF at(12, 34);
  // Qt takes the button that caused the event first and then the buttons held after it. That is
  // why the releases below pass NoButton second. The left release has no press before it: each
  // event is translated by itself.
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The middle button is the third.
  QMouseEvent middleDown(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                         Qt::NoModifier);
  QMouseEvent middleTwice(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                          Qt::NoModifier);
  QMouseEvent middleUp(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::MiddleButton, Qt::NoButton,
                       Qt::NoModifier);
  // sendEvent delivers before it returns and does not take ownership, so events on the stack are
  // fine and no dispatching is needed before the checks.
  for (QMouseEvent* e : {&down, &up, &move, &middleDown, &middleTwice, &middleUp}) QApplication::sendEvent(w, e);
  // Six events, five entries: the move must arrive in mouseMoved and not among the clicks.
  const std::vector<std::tuple<int, int, long, long>> expected{
      {IMouseClickEvent::button2, IMouseClickEvent::down, 12, 34},
      {IMouseClickEvent::button1, IMouseClickEvent::up, 12, 34},
      {IMouseClickEvent::button3, IMouseClickEvent::down, 12, 34},
      {IMouseClickEvent::button3, IMouseClickEvent::doubleClick, 12, 34},
      {IMouseClickEvent::button3, IMouseClickEvent::up, 12, 34}};
  EXPECT_EQ(mouse.clicks, expected);
  EXPECT_EQ(mouse.moves, 1);
}

TEST(WidgetEvents, SizeFocusAndPaintHandlers) {
  IFrameWindow frame(IString("paint"), 1, IFrameWindow::dialogStyle);
  IWindow area(5, &frame);
  IEntryField field(6, &frame);
  frame.setClient(&area);
  frame.addExtension(&field, IFrameWindow::belowClient);
  struct Painter : IPaintHandler {
    int count = 0;
    IRectangle last;
    // Notes the area asked for and fills just that. Answering true keeps the window's own painting
    // from following and covering the red.
    bool paintWindow(IPaintEvent& e) override {
      ++count;
      last = e.rect();
      e.clearBackground(IColor(IColor::red));
      return true;
    }
  } painter;
  struct Sizes : IResizeHandler {
    ISize last;
    bool windowResize(IResizeEvent& e) override {
      last = e.newSize();
      // False lets the window's own handling of the new size go on. The handler only watches.
      return false;
    }
  } sizes;
  struct Focus : IFocusHandler {
    std::vector<std::string> seen;
    bool gotFocus(IControlEvent& e) override {
      seen.push_back("got " + std::to_string(e.controlId()));
      return false;
    }
    bool lostFocus(IControlEvent& e) override {
      seen.push_back("lost " + std::to_string(e.controlId()));
      return false;
    }
  } focus;
  painter.handleEventsFor(&area);
  sizes.handleEventsFor(&area);
  focus.handleEventsFor(&field);

  frame.sizeTo(ISize(200, 150));
  frame.show();
  // Gives the size and paint events that follow from showing the frame time to arrive before they
  // are checked.
  IApplication::current().dispatchEventsFor(30);
  EXPECT_EQ(sizes.last, area.size());
  // Without this the comparison above would also hold if both sizes were still zero.
  EXPECT_GT(sizes.last.width(), 0);

  // The process id keeps test processes that run at the same time from writing the same file.
  const auto file = std::filesystem::path(::testing::TempDir()) /
                    ("classgui_paint_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(saveWindowAsPng(area, IString(file.string())));
  EXPECT_GT(painter.count, 0);
  const QImage image(QString::fromStdString(file.string()));
  ASSERT_FALSE(image.isNull());
  // The middle pixel shows that the handler's drawing really reached the picture, not just that
  // the handler was called.
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
  std::filesystem::remove(file);

  // A rectangle's refresh paints that rectangle alone; an empty one paints nothing.
  area.refresh(IRectangle(10, 20, 50, 40), true);
  // No events are dispatched between the refresh and these checks, so with true as its second
  // argument refresh has to paint before it returns.
  EXPECT_EQ(painter.last.minX(), 10);
  EXPECT_EQ(painter.last.minY(), 20);
  EXPECT_EQ(painter.last.maxX(), 50);
  EXPECT_EQ(painter.last.maxY(), 40);
  const int painted = painter.count;
  // From x 30 to x 30 the rectangle has no width, though it is 30 high. The dispatch after it
  // gives a paint that was merely put off the chance to show up in the count.
  area.refresh(IRectangle(30, 30, 30, 60), true);
  IApplication::current().dispatchEventsFor(10);
  EXPECT_EQ(painter.count, painted);

  focus.seen.clear();  // showing the frame may have focused the field already
  // Sent by hand, so the result does not depend on whether the desktop really gives the test's
  // window the focus.
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason), out(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(field.impl().widget, &in);
  QApplication::sendEvent(field.impl().widget, &out);
  EXPECT_EQ(focus.seen, (std::vector<std::string>{"got 6", "lost 6"}));
}

}  // namespace

namespace {

TEST(WidgetEvents, EscapeInADialogGivesTheCancelCommand) {
  IFrameWindow dialog(8500, nullptr, nullptr, IRectangle(0, 0, 200, 100), IFrameWindow::dialogStyle);
  IEntryField field(8010, &dialog);
  dialog.setClient(&field);
  CommandRecorder commands;
  commands.handleEventsFor(&dialog);
  dialog.show();
  field.setFocus();
  IApplication::current().dispatchEventsFor(20);
  QWidget* w = field.impl().widget;
  // Qt asks with a ShortcutOverride before it delivers the key press, so the test sends both in
  // that order, as a real Escape would.
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &override);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &esc);
  // Exactly one entry: the override and the press together must give a single command, not one
  // each.
  EXPECT_EQ(commands.ids, std::vector<unsigned long>{2});
}

}  // namespace
