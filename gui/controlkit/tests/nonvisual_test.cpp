// Menu items as windows, the non-visual controls' picture and the timers.
#include "gui/controlkit/components/nonvisual.h"

#include <gtest/gtest.h>

#include "platform/classlib/gui/classlibgui.h"

namespace {

using namespace controlkit;

// Without a picture, show, move and resize requests all have no effect, so the control can be
// driven like a visible one without checking hasPicture() first.
TEST(NonVisualControls, WithoutAPictureTheyAreInvisibleAndStay) {
  IFrameWindow frame(IString("parts"), 1);
  // A picture library that is not there.
  ANonVisualControl timer(2001, &frame, &frame, 0, IString("NOPICTS"), 1002, IRectangle(10, 10, 42, 42));
  EXPECT_FALSE(timer.hasPicture());
  timer.show(1);
  timer.moveTo(IPoint(50, 60));
  timer.moveSizeTo(IRectangle(5, 5, 20, 20));
  EXPECT_FALSE(timer.isVisible());
  // The position is neither the 10,10 given to the constructor nor the 50,60 or 5,5 asked for
  // later.
  EXPECT_EQ(timer.position(), IPoint(0, 0));

  const AMenuItem lone(3001, nullptr, IMenuItem::text, IMenuItem::noAttribute);
  EXPECT_EQ(lone.parent(), nullptr);
  const AMenuItem item(3002, &frame, IMenuItem::text, IMenuItem::checked);
  EXPECT_EQ(item.parent(), &frame);
  EXPECT_EQ(item.IMenuItem::id(), 3002u);
  EXPECT_EQ(item.attribute(), IMenuItem::checked);
}

TEST(Timers, IdentifiersAreSharedAndWrap) {
  // The counter is static and shared by all timers, so a test that expects exact identifiers has
  // to set it first.
  APMTimer::ul_NextTimerId = 0;
  EXPECT_EQ(APMTimer::getNewTimerId(), 1u);
  EXPECT_EQ(APMTimer::getNewTimerId(), 2u);
  APMTimer::ul_NextTimerId = 32765;
  EXPECT_EQ(APMTimer::getNewTimerId(), 32766u);
  // After 32766 the count returns to 1, not 0, because 0 is what start() answers on failure.
  EXPECT_EQ(APMTimer::getNewTimerId(), 1u);
}

TEST(Timers, StartAndStop) {
  IFrameWindow frame(IString("timers"), 1);
  APMTimer::ul_NextTimerId = 0;
  APMTimer idle;
  EXPECT_EQ(idle.start(IWindowHandle()), 0u);  // no window
  idle.setInterval(0);
  EXPECT_EQ(idle.start(frame.handle()), 0u);  // no interval
  EXPECT_FALSE(idle.isRunning());
  EXPECT_TRUE(idle.stop());

  APMTimer t;
  t.setInterval(20);
  const unsigned long id = t.start(frame.handle());
  // The two failed starts of the idle timer used up no identifier, so this one still gets 1.
  EXPECT_EQ(id, 1u);
  EXPECT_TRUE(t.isRunning());
  EXPECT_EQ(t.start(frame.handle()), id);  // restarted with the same identifier
  EXPECT_TRUE(t.stop());
  EXPECT_FALSE(t.isRunning());
  EXPECT_TRUE(t.stop());
  // Stopping keeps the identifier; only a refused start clears it.
  EXPECT_EQ(t.queryTimerId(), id);

  // An interval the window system refuses: the start answers 0 and the
  // timer is left idle, without the identifier it had.
  t.setInterval(3000000000UL);
  EXPECT_EQ(t.start(frame.handle()), 0u);
  EXPECT_FALSE(t.isRunning());
  EXPECT_EQ(t.queryTimerId(), 0u);
  EXPECT_TRUE(t.stop());
  t.setInterval(20);
  // The refused start dropped 1 without drawing another, so the counter moves from 1 to 2 here.
  EXPECT_EQ(t.start(frame.handle()), 2u);  // a new identifier
  EXPECT_TRUE(t.isRunning());
}

TEST(Timers, EveryTimerOfAWindowTicksEveryHandler) {
  IFrameWindow frame(IString("ticks"), 1);
  struct Counter : ATimerHandler {
    int ticks = 0;
    bool tick(IEvent&) override {
      ++ticks;
      // Returning true does not keep the tick from the other handler, which the equal counts below
      // rely on.
      return true;  // still not consumed
    }
  } first, second;
  first.handleEventsFor(&frame);
  second.handleEventsFor(&frame);
  APMTimer a;
  APMTimer b;
  a.setInterval(10);
  b.setInterval(15);
  a.start(frame.handle());
  b.start(frame.handle());
  // Ticks of both timers add to the same count, so the four may come from either.
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return first.ticks >= 4; }, 5000));
  a.stop();
  b.stop();
  EXPECT_EQ(first.ticks, second.ticks);
  // Handlers are detached while they and the frame still exist; being declared later, they are
  // destroyed before it.
  first.stopHandlingEventsFor(&frame);
  second.stopHandlingEventsFor(&frame);
}

}  // namespace
