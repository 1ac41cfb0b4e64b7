// The designer's view of a container part: its columns and sample records.
#include "gui/controlkit/designcontainer.h"

#include <gtest/gtest.h>

#include "platform/classlib/gui/classlibgui.h"

namespace {

using controlkit::AContainer;

TEST(DesignContainer, SampleRecordsFollowTheColumns) {
  IFrameWindow frame(IString("container"), 1);
  AContainer view(4001, &frame, &frame, IRectangle(0, 0, 300, 120));
  view.showSampleData(1);
  EXPECT_FALSE(view.isSampleDataShown());  // no columns yet
  EXPECT_EQ(view.objectCount(), 0u);

  view.addCnrColumn(AContainer::kTextColumn, "Name", 80, AContainer::kTextHeading, 0);
  view.showSampleData(1);
  ASSERT_EQ(view.objectCount(), 3u);
  const std::vector<IContainerObject*> records = view.allObjects();
  EXPECT_EQ(records[0]->iconText(), "1");
  EXPECT_EQ(records[2]->iconText(), "3");
  EXPECT_EQ(records[1]->columnText(0), "20");

  view.addCnrColumn(AContainer::kIconColumn, "missing.ico", 30, 0, 0);
  view.addCnrColumn(AContainer::kTextColumn, "City", 80, AContainer::kTextHeading, 0);
  view.addCnrColumn(3, "Nothing", 80, AContainer::kTextHeading, 0);
  EXPECT_EQ(view.columnKinds(), "TIT");
  ASSERT_EQ(view.numberOfColumns(), 3u);
  EXPECT_EQ(view.columnAt(1)->headingText(), "");  // the icon could not be shown
  EXPECT_EQ(view.columnAt(2)->headingText(), "City");
  EXPECT_EQ(view.columnAt(2)->dataIndex(), 1u);
  ASSERT_EQ(view.objectCount(), 3u);  // rebuilt, not added to

  view.showSampleData(0);
  EXPECT_EQ(view.objectCount(), 0u);
}

}  // namespace
