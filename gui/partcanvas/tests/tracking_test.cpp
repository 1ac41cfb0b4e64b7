// The modal rectangle tracking over a live window, driven by posted input:
// keys and the pointer move or size the rectangle, Enter and the button's
// release accept, Escape cancels; rectangles come and go in application
// coordinates (y up).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "gui/partcanvas/arrange/tracking.h"
#include "gui/partcanvas/tests/guiapplication.h"
#include "gui/partcanvas/tests/playlater.h"

namespace {

using canvastest::pendingSteps;
using canvastest::playLater;

struct Tracked : ::testing::Test {
  Tracked() : window((canvastest::guiApplication(), nullptr)) {
    window.resize(400, 300);
    window.show();
    // The pointer where the tracking grabs the part.
    QCursor::setPos(window.mapToGlobal(QPoint(30, 25)));
    QApplication::processEvents();
  }
  ~Tracked() override {
    for (int i = 0; i < 100 && pendingSteps() > 0; ++i) QApplication::processEvents();
  }
  std::function<void()> key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m] { QApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, k, m)); };
  }
  // The pointer put at a point of the window: the display reports the move.
  std::function<void()> pointer(QPoint at) {
    return [this, at] { QCursor::setPos(window.mapToGlobal(at)); };
  }
  std::function<void()> button(QEvent::Type type, Qt::MouseButton which) {
    return [this, type, which] {
      const QPoint at = window.mapFromGlobal(QCursor::pos());
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QApplication::postEvent(&window, new QMouseEvent(type, QPointF(at), window.mapToGlobal(QPointF(at)), which,
                                                       held, Qt::NoModifier));
    };
  }
  // A part at window (10, 10)-(50, 40): application (10, 260)-(50, 290).
  TrackingInfo info(std::uint16_t flags) {
    return TrackingInfo(IRectangle(10, 260, 50, 290), IRectangle(0, 0, 400, 300), ISize(3, 3), ISize(1024, 768),
                        ISize(1, 1), ISize(8, 8), ISize(2, 2), flags, ISize(400, 300));
  }
  QWidget window;
};

TEST_F(Tracked, KeysMoveTheRectangleUntilEnter) {
  TrackingInfo t = info(kTrackMove);
  int during = 0;
  playLater({key(Qt::Key_Right), key(Qt::Key_Right), key(Qt::Key_Down), key(Qt::Key_PageDown, Qt::ControlModifier),
             [&] { during = trackingInProgress(); }, key(Qt::Key_Return)});
  EXPECT_EQ(trackRectangle(&window, t, nullptr, IPoint(30, 25)), 1);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(trackingInProgress(), 0);
  // Right twice by the key step 2, Ctrl+Page Down 37 to the right, Down 2
  // (on the screen; 2 down in application coordinates).
  EXPECT_EQ(t.trackedRectangle(), IRectangle(51, 258, 91, 288));
}

// A pressed Escape cancels and leaves the record as it was; an Escape only
// released (held since before the tracking began) ends it accepted.
TEST_F(Tracked, EscapeDownCancelsEscapeUpAccepts) {
  struct Case {
    QEvent::Type type;
    int answer;
    IRectangle rectangle;
  } cases[] = {
      {QEvent::KeyPress, 0, IRectangle(10, 260, 50, 290)},
      {QEvent::KeyRelease, 1, IRectangle(8, 260, 48, 290)},
  };
  for (const Case& c : cases) {
    TrackingInfo t = info(kTrackMove);
    playLater({key(Qt::Key_Left), [this, &c] { QApplication::postEvent(&window, new QKeyEvent(c.type, Qt::Key_Escape, Qt::NoModifier)); }});
    EXPECT_EQ(trackRectangle(&window, t, nullptr, IPoint(30, 25)), c.answer) << c.type;
    EXPECT_EQ(t.trackedRectangle(), c.rectangle) << c.type;
  }
}

// Another window taking the focus during the tracking ends it cancelled.
TEST_F(Tracked, TheFocusLeavingTheWindowCancels) {
  window.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &window);
  QWidget other;
  other.resize(100, 100);
  TrackingInfo t = info(kTrackMove);
  bool ended = false;
  playLater({key(Qt::Key_Left),
             [&] {
               other.show();
               other.activateWindow();
             },
             [&] { ended = !trackingInProgress(); }, key(Qt::Key_Return)});
  EXPECT_EQ(trackRectangle(&window, t, nullptr, IPoint(30, 25)), 0);
  QApplication::processEvents();
  EXPECT_TRUE(ended);
  EXPECT_EQ(t.trackedRectangle(), IRectangle(10, 260, 50, 290));
}

TEST_F(Tracked, TheFirstPointerMoveChoosesTheEdgeThatSizes) {
  TrackingInfo t = info(0);
  playLater({pointer({55, 25}), pointer({70, 25}), button(QEvent::MouseButtonPress, Qt::RightButton),
             button(QEvent::MouseButtonRelease, Qt::LeftButton)});
  EXPECT_EQ(trackRectangle(&window, t, nullptr, IPoint(30, 25)), 1);
  EXPECT_EQ(t.flags, kTrackRight);
  EXPECT_EQ(t.trackedRectangle(), IRectangle(10, 260, 65, 290));
}

TEST_F(Tracked, ASnappedMoveStaysInTheLimitByWholeCells) {
  TrackingInfo t(IRectangle(10, 260, 50, 290), IRectangle(0, 250, 70, 300), ISize(3, 3), ISize(1024, 768),
                 ISize(1, 1), ISize(8, 8), ISize(8, 8), kTrackMove | kTrackSnap, ISize(400, 300));
  playLater({key(Qt::Key_Right), key(Qt::Key_Right), key(Qt::Key_Right), key(Qt::Key_Return)});
  EXPECT_EQ(trackRectangle(&window, t, nullptr, IPoint(30, 25)), 1);
  // Two cells fit (right edge 66 <= 70); the third is refused.
  EXPECT_EQ(t.trackedRectangle(), IRectangle(26, 260, 66, 290));
}

}  // namespace
