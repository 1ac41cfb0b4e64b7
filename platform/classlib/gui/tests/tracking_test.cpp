// The modal tracking loop: mouse and key events of the process go to the
// tracking handler while it runs, in the tracked window's coordinates, and
// the loop ends when the handler says so; the frame layer and pointers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

struct Framed {
  Framed() : frame(IString("tracking"), 1), canvas(1001, &frame) {
    frame.setClient(&canvas);
    frame.moveSizeTo(IRectangle(50, 40, 450, 340));
    frame.show();
  }
  QWidget* widget() const { return canvas.impl().widget; }
  IFrameWindow frame;
  IWindow canvas;
};

// Posts a mouse event at a point of the widget.
void postMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  QApplication::postEvent(w, new QMouseEvent(type, QPointF(at), global, button, buttons, Qt::NoModifier));
}

// Runs the steps one after the other, each from the event loop once the
// events of the one before are delivered (an input event made ahead of its
// turn would share the pointing device's state with the later ones).
void playLater(std::vector<std::function<void()>> steps, std::size_t next = 0) {
  if (next >= steps.size()) return;
  QTimer::singleShot(0, [steps, next] {
    steps[next]();
    playLater(steps, next + 1);
  });
}

TEST(Tracking, MouseAndKeysGoToTheHandlerUntilItEndsTheLoop) {
  Framed f;
  QWidget* w = f.widget();
  playLater({
      [w] { postMouse(w, QEvent::MouseMove, {30, 20}, Qt::NoButton, Qt::LeftButton); },
      [w] { QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier)); },
      [w] { postMouse(w, QEvent::MouseButtonPress, {31, 20}, Qt::RightButton, Qt::LeftButton | Qt::RightButton); },
      [w] { postMouse(w, QEvent::MouseButtonRelease, {35, 22}, Qt::LeftButton, Qt::NoButton); },
  });
  std::vector<ITrackingEvent> seen;
  bool inside = false;
  IMouseTracker::run(f.canvas, nullptr, [&](const ITrackingEvent& e) {
    inside = IMouseTracker::isTracking();
    seen.push_back(e);
    return e.kind != ITrackingEvent::buttonUp;
  });
  EXPECT_TRUE(inside);
  EXPECT_FALSE(IMouseTracker::isTracking());
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, ITrackingEvent::mouseMove);
  EXPECT_EQ(seen[0].point, IPoint(30, 20));
  EXPECT_EQ(seen[1].kind, ITrackingEvent::keyDown);
  EXPECT_EQ(seen[1].key, static_cast<unsigned long>(IKeyboardEvent::right));
  EXPECT_TRUE(seen[1].ctrl);
  EXPECT_EQ(seen[2].kind, ITrackingEvent::otherButton);
  EXPECT_EQ(seen[2].button, 2u);
  EXPECT_EQ(seen[3].kind, ITrackingEvent::buttonUp);
  EXPECT_EQ(seen[3].point, IPoint(35, 22));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  QApplication::processEvents();
}

TEST(Tracking, ASecondTrackingInsideTheFirstIsRefused) {
  Framed f;
  QWidget* w = f.widget();
  QTimer::singleShot(0, [w] { postMouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton); });
  bool nested = false;
  IMouseTracker::run(f.canvas, nullptr, [&](const ITrackingEvent&) {
    nested = IMouseTracker::run(f.canvas, nullptr, [](const ITrackingEvent&) { return false; });
    return false;
  });
  EXPECT_TRUE(nested);
}

TEST(Tracking, PointsMapBetweenTheWindowAndTheDesktop) {
  Framed f;
  const IPoint p = mapToDesktop(f.canvas, IPoint(10, 7));
  EXPECT_EQ(mapFromDesktop(f.canvas, p), IPoint(10, 7));
  EXPECT_NE(p, IPoint(10, 7));
}

TEST(Tracking, PointerShapesAndTheFrameLayer) {
  Framed f;
  for (IPointerShape s : {IPointerShape::move, IPointerShape::sizeHorizontal, IPointerShape::sizeRising,
                          IPointerShape::arrow}) {
    setPointerShape(f.canvas, s);
    EXPECT_EQ(pointerShape(f.canvas), s);
  }
  ITrackingFrame frame(f.canvas);
  EXPECT_EQ(frame.draw(IRectangle(10, 10, 60, 40)).rect(), IRectangle(10, 10, 60, 40));
  EXPECT_EQ(frame.hide().rect(), IRectangle());
  // The layer takes no input: a click there still reaches the window.
  QWidget* top = f.widget()->childAt(20, 20);
  EXPECT_TRUE(top == nullptr || top->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
