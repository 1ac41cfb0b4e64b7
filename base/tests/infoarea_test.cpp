/*
 * Checks the text an information area shows while menu items are highlighted, and the
 * notifications it sends when its texts change. The area sits on a frame and takes item help from
 * the strings of TBTESTRC, using the item id as the string id. Its inactive, missing and disabled
 * texts step in where no item help applies.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/testdirs.h"
#include "platform/classlib/gui/imenu.h"

namespace {

// Counts the notifications a notifier sends, by id.
class Recorder : public IObserver {
public:
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override {
    const std::string id = event.notificationId();
    // Other notifications from the window are passed over, so the comparison sees the area's own
    // ids in the order they arrive.
    if (id.rfind("myInfoArea::", 0) == 0) ids.push_back(event.notificationId());
    return *this;
  }
  std::vector<INotificationId> ids;
};

class InfoAreaTest : public ToolbaseTest {
protected:
  InfoAreaTest() : frame("Workbench", 1) {}
  IFrameWindow frame;
};

TEST_F(InfoAreaTest, SameTextTwiceNotifiesOnce) {
  myInfoArea area(&frame, "TBTESTRC", 50);
  Recorder recorder;
  recorder.handleNotificationsFor(area);
  area.setInactiveText("Ready");
  // An unchanged text sends nothing, which is why the list below holds a single inactiveTextId.
  area.setInactiveText("Ready");
  area.setMissingText("No help for this item.");
  EXPECT_EQ(recorder.ids, (std::vector<INotificationId>{myInfoArea::inactiveTextId,
                                                         myInfoArea::missingTextId}));
  EXPECT_EQ(area.text().str(), "Ready");
  // The recorder is destroyed before the area, so it has to be detached first.
  recorder.stopHandlingNotificationsFor(area);
}

TEST_F(InfoAreaTest, MenuItemsShowTheirHelpTextOrTheMissingText) {
  myInfoArea area(&frame, "TBTESTRC", 50);
  area.setInactiveText("Ready");
  area.setMissingText("No help for this item.");
  area.setDisabledText("Not available now.");
  IMenuBar menu(&frame);
  menu.addSubmenu(100, "File");
  menu.addText(2, "Open", 100);   // string 2 of the library is its help
  menu.addText(77, "Close", 100); // no string 77
  menu.addText(4, "Print", 100);
  // String 4 exists in the library, yet a disabled item shows the disabled text instead.
  menu.disableItem(4);

  menu.highlightItem(2);
  // The string is shown as stored: the placeholders stay unfilled and no severity letter is cut
  // off.
  EXPECT_EQ(area.text().str(), "x %1 y %2 z");
  menu.highlightItem(77);
  EXPECT_EQ(area.text().str(), "No help for this item.");
  menu.highlightItem(4);
  EXPECT_EQ(area.text().str(), "Not available now.");
  menu.endMenu();
  EXPECT_EQ(area.text().str(), "Ready");
}

TEST_F(InfoAreaTest, RefusesBadArguments) {
  myInfoArea area(&frame, 50);
  EXPECT_THROW(area.setLineCount(0), IInvalidParameter);
  area.setLineCount(2);
  EXPECT_EQ(area.lineCount(), 2u);
  // The cast chooses the overload, as a bare nullptr would fit both pointer types.
  EXPECT_THROW(area.handleEventsFor(static_cast<IFrameWindow*>(nullptr)), IInvalidParameter);
  // The same frame is refused when it comes in as a plain IWindow pointer.
  EXPECT_THROW(area.handleEventsFor(static_cast<IWindow*>(&frame)), IInvalidRequest);
}

}  // namespace
