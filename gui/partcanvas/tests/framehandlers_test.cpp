// The frame's activation and non-client paint handlers and the hit-test
// handler: each takes only its own message, and only when the derived
// operation says so.
#include <gtest/gtest.h>

#include "gui/partcanvas/framehandlers.h"

namespace {

// The comma operator counts the call and then returns the preset answer, so a test can tell an
// operation that declined from one that was not asked.
struct Activation : DActivationHandler {
  int answer = 0, calls = 0;
  int activated(IEvent&) override { return ++calls, answer; }
};
struct Paint : NCPaintHandler {
  int answer = 0, calls = 0;
  int paintNonClient(IEvent&) override { return ++calls, answer; }
};
struct HitTest : HitTestHandler {
  bool answer = false;
  int calls = 0;
  bool hitTest(IEvent&) override { return ++calls, answer; }
};
// Overrides nothing, so dispatch reaches the base class's own hitTest.
struct PlainHitTest : HitTestHandler {};

TEST(FrameHandlers, EachTakesItsMessageWhenTheDerivedOperationDoes) {
  struct Case {
    unsigned long message;
    int answer;
    bool handled[3];   // activation, paint, hit test
    long result[3];    // the event's result afterwards (it starts at 77)
    int calls[3];
  };
  // With 134 and answer 1 the activation handler returns true and the result becomes 1; with
  // answer 0 it is still called once, but the result stays 77. An accepted 133 leaves 0, not the
  // answer.
  const Case cases[] = {
      {134, 1, {true, false, false}, {1, 77, 77}, {1, 0, 0}},
      {134, 0, {false, false, false}, {77, 77, 77}, {1, 0, 0}},
      {133, 1, {false, true, false}, {77, 0, 77}, {0, 1, 0}},
      {133, 0, {false, false, false}, {77, 77, 77}, {0, 1, 0}},
      {0x84, 1, {false, false, true}, {77, 77, 77}, {0, 0, 1}},
      {0x84, 0, {false, false, false}, {77, 77, 77}, {0, 0, 1}},
      {0x20, 1, {false, false, false}, {77, 77, 77}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so the call counts start at zero.
    Activation a;
    Paint p;
    HitTest h;
    a.answer = p.answer = c.answer;
    h.answer = c.answer != 0;
    IHandler* handlers[3] = {&a, &p, &h};
    const int* calls[3] = {&a.calls, &p.calls, &h.calls};
    for (int i = 0; i < 3; ++i) {
      // Each handler gets its own event, so a result set by one cannot show up in the next one's
      // check.
      IEvent event(nullptr, c.message);
      event.setResult(77);
      EXPECT_EQ(handlers[i]->dispatchHandlerEvent(event), c.handled[i]) << c.message << " handler " << i;
      EXPECT_EQ(static_cast<long>(event.result().asUnsignedLong()), c.result[i]) << c.message << " handler " << i;
      EXPECT_EQ(*calls[i], c.calls[i]) << c.message << " handler " << i;
    }
  }
}

TEST(FrameHandlers, TheBaseHitTestNeverTakesTheMessage) {
  PlainHitTest plain;
  // The table above shows 0x84 reaching hitTest, so a false here is the base operation's answer,
  // not a message passed over.
  IEvent event(nullptr, 0x84);
  EXPECT_FALSE(plain.dispatchHandlerEvent(event));
}

}  // namespace
