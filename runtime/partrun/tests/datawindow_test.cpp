// The status bar on a frame, and a data-entry window with a part of every
// kind of menu, list, value and subfile part, written as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <memory>
#include <string>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/listbox.h"
#include "runtime/partrun/controls/menuparts.h"
#include "runtime/partrun/controls/messagesubfile.h"
#include "runtime/partrun/controls/statusbar.h"
#include "runtime/partrun/controls/subfilepart.h"
#include "runtime/partrun/controls/valueparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

using testing::number;
using testing::setNumber;
using testing::setText;

class DataWindow : public ::testing::Test {
protected:
  void SetUp() override {
    frame = std::make_unique<IFrameWindow>(IString("Order entry"), 1);
    frame->sizeTo(ISize(600, 420));
  }
  std::unique_ptr<VStatusBar> statusBar(std::array<std::uint32_t, 5> panes) {
    return std::make_unique<VStatusBar>(descriptorOf(controlkit::ClassEnum::StatusBar), &object, "Win1", "Status",
                                        40, frame.get(), panes, false, &component);
  }
  ComponentDouble component;
  PartDouble object;
  std::unique_ptr<IFrameWindow> frame;
};

TEST_F(DataWindow, TheStatusBarLaysItsPanesOutInPercentOfTheFrame) {
  {
    auto bar = statusBar({3000, 0, 4000, 0, 0});
    EXPECT_EQ(bar->bar().paneCount(), 1u);
    EXPECT_EQ(bar->bar().paneRightEdge(0), 180u);
    EXPECT_EQ(number(*bar, "PANECOUNT"), 1);
  }
  auto bar = statusBar({5012, 2521, 1000, 0, 0});
  ASSERT_EQ(bar->paneCount(), 3u);
  EXPECT_EQ(bar->bar().paneRightEdge(1), 450u);
  for (std::int32_t pane : {0, 4, 65537}) {
    ASSERT_EQ(setNumber(*bar, "PANE", pane), 0);
    EXPECT_EQ(number(*bar, "PANE"), 1) << pane;
  }
  ASSERT_EQ(setNumber(*bar, "PANE", 2), 0);
  // Every pane text is the component's to give (the double marks it).
  ASSERT_EQ(setText(*bar, "PANETEXT", "Ready"), 0);
  EXPECT_EQ(bar->bar().paneText(1).str(), "resolved Ready");
  ASSERT_EQ(setText(*bar, "PANETEXT", " *MSG0007"), 0);
  EXPECT_EQ(bar->bar().paneText(1).str(), "resolved  *MSG0007");
  // The panes follow the frame's width.
  frame->show();
  frame->sizeTo(ISize(800, 420));
  QApplication::processEvents();
  EXPECT_EQ(bar->bar().paneRightEdge(0), 400u);
  EXPECT_EQ(number(*bar, "VISIBLE"), 1);
  ASSERT_EQ(setNumber(*bar, "VISIBLE", 0), 0);
  EXPECT_EQ(number(*bar, "VISIBLE"), 0);
  EXPECT_EQ(setNumber(*bar, "VISIBLE", 2), 39);
  EXPECT_EQ(setText(*bar, "PANECOUNT", "x"), 38);

  auto empty = statusBar({50, 3000, 0, 0, 0});
  EXPECT_EQ(empty->paneCount(), 0u);
  EXPECT_EQ(setText(*empty, "PANETEXT", "dropped"), 0);
}

TEST_F(DataWindow, ShowsEveryKindOfPartOnOneWindow) {
  auto clientWindow = std::make_unique<IWindow>(2, frame.get());
  IWindow* client = clientWindow.get();
  frame->setClient(client);
  PartDouble objects[8];
  MenuBarDControl bar(descriptorOf(controlkit::ClassEnum::MenuBar), &objects[0], "Win1", "Bar", 50, frame.get(),
                      &component);
  MenuItemDControl file(descriptorOf(controlkit::ClassEnum::MenuItem), &objects[1], "Win1", "File", 101, frame.get(),
                        &bar, &component);
  file.setLabel(IString("~File"));
  MenuItemDControl help(descriptorOf(controlkit::ClassEnum::MenuItem), &objects[1], "Win1", "Help", 102, frame.get(),
                        &bar, &component);
  help.setLabel(IString("~Help"));
  VSubfile subfile(descriptorOf(controlkit::ClassEnum::Subfile), &objects[2], "Win1", "Orders", 9, client, client,
                   IRectangle(10, 10, 330, 220), "", "", &component, 0, controlkit::ASubfile::single,
                   VSubfile::kShowButtons, 1, VSubfile::kShowHeadings, 0, 6);
  subfile.addColumn({"NUM", "Number", 0, 1, 1, 5, 0, "", ""});
  subfile.addColumn({"NAME", "Name", 0, 0, 0, 10, 0, "", ""});
  subfile.addColumn({"QTY", "Qty", 0, 0, 1, 3, 0, "", ""});
  for (int i = 1; i <= 12; ++i) {
    char record[24];
    std::snprintf(record, sizeof record, "%05dITEM%-6d%03d", i, i, i * 3);
    setText(subfile, "ADDRCD", record);
  }
  ListBoxDControl list(descriptorOf(controlkit::ClassEnum::ListBox), &objects[3], "Win1", "Cities", 30, client,
                       client, IRectangle(360, 10, 580, 100), 0, &component, 0, ';', 1, '|');
  setText(list, "ADDITEMEND", "Oslo|Bergen|Tromso|Bodo");
  ASSERT_EQ(setNumber(list, "SELECTITEM", 2), 0);
  SliderDControl slider(descriptorOf(controlkit::ClassEnum::Slider), &objects[4], "Win1", "Priority", 20, client,
                        client, IRectangle(360, 110, 580, 150), 11, &component);
  ASSERT_EQ(setNumber(slider, "VALUE", 70, controlkit::VUV_LONG), 0);
  SpinButtonDControl spin(descriptorOf(controlkit::ClassEnum::SpinButton), &objects[5], "Win1", "Copies", 21, client,
                          client, IRectangle(360, 160, 450, 186), &component);
  ASSERT_EQ(setNumber(spin, "MAXIMUM", 99, controlkit::VUV_LONG), 0);
  ASSERT_EQ(setNumber(spin, "VALUE", 3, controlkit::VUV_LONG), 0);
  MessageSubfileDControl messages(descriptorOf(controlkit::ClassEnum::MessageSubfile), &objects[6], "Win1", "Msgs",
                                  12, client, &component);
  messages.window()->moveSizeTo(IRectangle(10, 240, 580, 310));
  setText(messages, "MSGSUBTEXT", "ORDERS 12");
  setText(messages, "ADDMSGTEXT", "%2 records read from %1");
  auto status = statusBar({6000, 4012, 0, 0, 0});
  setText(*status, "PANETEXT", "Ready");
  frame->show();
  QApplication::processEvents();
  QPixmap shot = frame->impl().widget->grab();
  EXPECT_GE(shot.width(), 600);
  const QString dir = QString::fromLocal8Bit(qgetenv("PARTRUN_SHOT_DIR"));
  if (!dir.isEmpty()) {
    EXPECT_TRUE(shot.save(QDir(dir).filePath("partrun-dataentry.png")));
  }
  status.reset();
  frame->setClient(nullptr);
}

}  // namespace
}  // namespace partrun
