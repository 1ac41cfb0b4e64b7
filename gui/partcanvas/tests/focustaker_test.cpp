// The deferred focus request of the designer's utilities: it reaches the
// taker once the events queued before it are processed, with its two
// parameters, and a window destroyed meanwhile hands on nothing.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/tests/guiapplication.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

namespace {

// Posted directly by the test, to put an ordinary event in the window's queue ahead of the focus
// requests.
constexpr unsigned long kEarlierEvent = 1500;

// Both handlers write to one list, so it shows the order between them. They hold it by reference,
// so it is declared before them and outlives them.
struct Log {
  std::vector<std::string> lines;
};

struct Taker : DFocusTaker {
  explicit Taker(Log& log) : log(log) {}
  // Writes both parameters into the line: 17058 and 7 give "take 17058 7".
  bool passOnFocus(IEvent& event) override {
    log.lines.push_back("take " + std::to_string(event.parameter1().asUnsignedLong()) + " " +
                        std::to_string(event.parameter2().asUnsignedLong()));
    return true;
  }
  Log& log;
};

struct Earlier : IHandler {
  explicit Earlier(Log& log) : log(log) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Any other id is left unhandled and writes no line.
    if (event.eventId() != kEarlierEvent) return false;
    log.lines.push_back("earlier");
    return true;
  }
  Log& log;
};

TEST(FocusTaker, TheRequestComesAfterTheQueuedEventsWithItsParameters) {
  canvastest::guiApplication();
  Log log;
  IFrameWindow frame(1);
  Earlier earlier(log);
  earlier.handleEventsFor(&frame);
  Taker taker(log);
  frame.postEvent(kEarlierEvent);
  taker.giveTakeFocusEventTo(&frame, 1, 17058, 7);
  taker.giveTakeFocusEventTo(&frame, 1, 17059, 0);
  EXPECT_TRUE(log.lines.empty()) << "nothing before the window's events run";
  QApplication::processEvents();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"earlier", "take 17058 7", "take 17059 0"}));
  // Locals are destroyed in reverse order, so the handler goes before the frame and must be
  // detached first.
  earlier.stopHandlingEventsFor(&frame);
}

TEST(FocusTaker, AWindowDestroyedBeforeItsTurnHandsOnNothing) {
  canvastest::guiApplication();
  Log log;
  Taker taker(log);
  // Held by pointer so that the window can be destroyed while its request is still pending.
  auto frame = std::make_unique<IFrameWindow>(2);
  taker.giveTakeFocusEventTo(frame.get(), 1, 17060, 0);
  frame.reset();
  QApplication::processEvents();
  EXPECT_TRUE(log.lines.empty());
  // A null window is accepted too, and no request reaches the taker.
  taker.giveTakeFocusEventTo(nullptr, 1, 17060, 0);
  QApplication::processEvents();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
