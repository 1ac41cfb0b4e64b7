// The tool tip control: the tools it takes, the frame it belongs to, and the
// tip that follows the pointer moves relayed to it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/itooltip.h"

namespace {

IToolTipWindow::RelayedMessage moveTo(IWindow& w, int x, int y) {
  return {&w, IMessageId::mouseMove, 0, IEventData(static_cast<unsigned short>(x), static_cast<unsigned short>(y))};
}

TEST(ToolTipWindow, BelongsToTheFirstFrameAboveTheWindow) {
  IFrameWindow frame(IString("tips"), 1);
  IWindow canvas(2, &frame, &frame, IRectangle(0, 0, 100, 100));
  IWindow inner(3, &canvas, &canvas, IRectangle(0, 0, 50, 50));
  EXPECT_EQ(IToolTipWindow::frameOf(&inner), &frame);
  EXPECT_EQ(IToolTipWindow::frameOf(&frame), &frame);
  EXPECT_EQ(IToolTipWindow::frameOf(nullptr), nullptr);
  IWindow alone(4, nullptr, nullptr, IRectangle(0, 0, 10, 10));
  EXPECT_EQ(IToolTipWindow::frameOf(&alone), nullptr);
}

TEST(ToolTipWindow, TakesWellFormedToolsAndShowsTheOneUnderThePointer) {
  IFrameWindow frame(IString("tips"), 1);
  IWindow canvas(2, &frame, &frame, IRectangle(0, 0, 200, 100));
  IWindow other(3, &frame, &frame, IRectangle(0, 100, 200, 100));
  auto tips = std::make_unique<IToolTipWindow>(IToolTipWindow::frameOf(&canvas));
  EXPECT_EQ(tips->owner(), &frame);

  struct Add {
    unsigned long size;
    IWindow* window;
    unsigned long id;
    bool taken;
  } adds[] = {
      {40, &canvas, 0, true},
      {40, &canvas, 1, true},
      {44, &canvas, 2, false},      // a record of another size
      {40, nullptr, 2, false},      // no window
      {40, &canvas, 1, false},      // that id again
      {40, &other, 1, true},        // the same id of another window
  };
  const IRectangle rects[] = {IRectangle(10, 10, 50, 50), IRectangle(60, 10, 100, 50)};
  for (const Add& a : adds) {
    SCOPED_TRACE(a.id);
    const IToolTipWindow::ToolInfo tool{a.size, 0, a.window, a.id, rects[a.id % 2], a.id ? "second" : "first"};
    EXPECT_EQ(tips->addTool(tool), a.taken);
  }
  EXPECT_EQ(tips->tools().size(), 3u);

  // Moves over the tools, between them, and a message that is no move.
  struct Relay {
    IToolTipWindow::RelayedMessage message;
    const char* shown;
  } relays[] = {
      {moveTo(canvas, 20, 20), "first"},
      {moveTo(canvas, 55, 20), ""},
      {moveTo(canvas, 99, 49), "second"},
      {{&canvas, IMessageId::button1Down, 0, IEventData(static_cast<unsigned short>(20), static_cast<unsigned short>(20))},
       "second"},
      {moveTo(canvas, 100, 20), ""},
      {moveTo(other, 70, 20), "second"},
  };
  for (const Relay& r : relays) {
    SCOPED_TRACE(r.shown);
    tips->relayEvent(r.message);
    EXPECT_EQ(tips->shownText().str(), r.shown);
  }
  EXPECT_EQ(toolTipOf(other).str(), "second");
  EXPECT_EQ(tips->textAt(&canvas, IPoint(11, 11)).str(), "first");
  // The window it served loses its tip with the control.
  tips.reset();
  EXPECT_EQ(toolTipOf(other).str(), "");
}

TEST(ToolTipWindow, OutlivingTheWindowItServedIsHarmless) {
  auto canvas = std::make_unique<IWindow>(2, nullptr, nullptr, IRectangle(0, 0, 100, 100));
  IToolTipWindow tips(nullptr);
  ASSERT_TRUE(tips.addTool({40, 0, canvas.get(), 0, IRectangle(0, 0, 50, 50), "tip"}));
  tips.relayEvent(moveTo(*canvas, 5, 5));
  EXPECT_EQ(toolTipOf(*canvas).str(), "tip");
  canvas.reset();
}

}  // namespace
