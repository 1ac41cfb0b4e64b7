// The designer's view of a container part: its columns and sample records.
#include "gui/controlkit/media/designcontainer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "gui/controlkit/tests/picturefixtures.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"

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
  EXPECT_TRUE(view.columnAt(1)->headingIcon().isNull());
  EXPECT_EQ(view.columnAt(2)->headingText(), "City");
  EXPECT_EQ(view.columnAt(2)->dataIndex(), 1u);
  ASSERT_EQ(view.objectCount(), 3u);  // rebuilt, not added to

  view.showSampleData(0);
  EXPECT_EQ(view.objectCount(), 0u);
}

// Icon columns show pictures, not texts: the first the record's own icon,
// a later one the record's icon slot of its number; an icon file heads a
// column whose heading style asks for no text.
TEST(DesignContainer, IconColumnsAndIconHeadings) {
  testsupport::TempDir dir("designcontainer");
  const std::string iconFile = (dir.path() / "head.ico").string();
  ASSERT_TRUE(picturetest::writeImage(picturetest::gradient(16, 16), iconFile, "ICO"));
  IFrameWindow frame(IString("container"), 1);
  AContainer view(4001, &frame, &frame, IRectangle(0, 0, 300, 120));
  view.addCnrColumn(AContainer::kIconColumn, IString(iconFile), 30, 0, 0);
  view.addCnrColumn(AContainer::kTextColumn, "Name", 80, AContainer::kTextHeading, 0);
  view.addCnrColumn(AContainer::kIconColumn, "Second", 30, AContainer::kTextHeading, 0);
  EXPECT_EQ(view.columnAt(0)->dataSource(), IContainerColumn::icons);
  EXPECT_EQ(view.columnAt(0)->dataIndex(), IContainerColumn::iconTextData);
  EXPECT_EQ(view.columnAt(2)->dataIndex(), AContainer::kIconData + 1);
  EXPECT_EQ(view.columnAt(0)->headingIcon().size(), QSize(16, 16));
  EXPECT_EQ(view.columnAt(0)->headingText(), "");
  view.showSampleData(1);

  auto* tree = qobject_cast<QTreeWidget*>(view.impl().widget);
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->isHeaderHidden());
  EXPECT_FALSE(tree->headerItem()->icon(0).isNull());
  EXPECT_TRUE(tree->headerItem()->icon(1).isNull());
  EXPECT_EQ(tree->headerItem()->text(2), "Second");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* first = tree->topLevelItem(0);
  EXPECT_EQ(first->text(0), "");  // the own icon alone
  EXPECT_FALSE(first->icon(0).isNull());
  // The record's own icon is the system's information icon.
  const QImage information =
      QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16).toImage();
  ASSERT_FALSE(information.isNull());
  EXPECT_EQ(first->icon(0).pixmap(16, 16).toImage(), information);
  EXPECT_EQ(first->text(1), "10");
  EXPECT_EQ(first->text(2), "");
  EXPECT_TRUE(first->icon(2).isNull());  // the record's slot 1 is empty

  // A record's icon slot, once it holds an icon, is what the later column shows.
  auto* record = static_cast<AContainer::ContainerRecord*>(view.allObjects()[0]);
  EXPECT_FALSE(record->setIconFile(1, IString((dir.path() / "none.ico").string())));
  ASSERT_TRUE(record->setIconFile(1, IString(iconFile)));
  view.refresh(record);
  EXPECT_FALSE(first->icon(2).isNull());
}

// A column's cells stand across it as its data style says: the centred
// or the right bit, else on the left, whatever else the word holds.
TEST(DesignContainer, ColumnsTakeTheirDataAlignment) {
  IFrameWindow frame(IString("container"), 1);
  AContainer view(4001, &frame, &frame, IRectangle(0, 0, 300, 120));
  const struct {
    unsigned long dataStyle;
    IContainerColumn::Alignment shown;
  } cases[] = {{0x0312, IContainerColumn::left},
               {0x0322, IContainerColumn::centred},
               {0x0342, IContainerColumn::right},
               {0, IContainerColumn::left}};
  for (const auto& c : cases)
    view.addCnrColumn(AContainer::kTextColumn, "Name", 40, AContainer::kTextHeading, c.dataStyle);
  view.addCnrColumn(AContainer::kIconColumn, "missing.ico", 30, 0, 0x0340);
  ASSERT_EQ(view.numberOfColumns(), 5u);
  for (unsigned long i = 0; i < 4; ++i) EXPECT_EQ(view.columnAt(i)->dataAlignment(), cases[i].shown) << i;
  EXPECT_EQ(view.columnAt(4)->dataAlignment(), IContainerColumn::right);
}

}  // namespace
