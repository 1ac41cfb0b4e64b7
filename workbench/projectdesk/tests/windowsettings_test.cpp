// The organizer window's settings from one run to the next (placement,
// split bars, tool bar options, view flags, fonts), its tool bar and the
// font, tool bar and help commands.
#include "workbench/projectdesk/projectwindow.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

// The tool bar's button ids from left to right. The first test compares the whole list, so adding,
// removing or moving a button has to be repeated here.
const std::vector<unsigned long> kButtons = {1082, 1083, 1084, 1085, 1086, 1087, 1088,
                                             1089, 1090, 1091, 1092, 1093, 1094};

// Gives a test its own settings and project directories. Windows made one after another share
// them, which is how settings pass from one "run" to the next.
class WindowSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(settings_);
    fs::create_directories(projects_);
  }
  // The answer function may hold references to a test's local variables, so it must not outlive
  // the test.
  void TearDown() override { setModalAnswer(nullptr); }
  // Creates a new window on the same two directories; a second call therefore starts from what an
  // earlier window wrote.
  std::unique_ptr<ProjectWindow> window() {
    return std::make_unique<ProjectWindow>(IString(projects_.string()), IString(settings_.string()));
  }
  static bool marked(ProjectWindow& w, unsigned long item) { return w.menu().isItemChecked(item); }
  // The id must belong to the tool bar, because the result is dereferenced at once. A window of
  // another type makes the cast throw and fails the test.
  static IToolBarButton& button(ProjectWindow& w, unsigned long id) {
    return dynamic_cast<IToolBarButton&>(*w.toolBar().windowWithId(id));
  }
  // Saves a picture of the window and, when WORKBENCH_PNG_DIR is set, keeps a copy there. That
  // directory must exist, since a failed copy throws. A failed ASSERT leaves this helper but not
  // the test that called it.
  void picture(ProjectWindow& window, const char* name) {
    const fs::path png = dirs_.path() / name;
    ASSERT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }

  // Must stay the first of these members: the paths and the environment values below are built
  // from it, and members are initialised in the order they are declared.
  testsupport::UserDirs dirs_{"desksettings"};
  hosttest::DaemonStop stopDaemon_;
  fs::path settings_ = dirs_.path() / "ini";
  fs::path projects_ = dirs_.path() / "projects";
  testsupport::ScopedEnv ini_{"MERROWINIDIR", settings_.string()};
  testsupport::ScopedEnv tmp_{"MERROWTMPDIR", dirs_.path().string()};
};

TEST_F(WindowSettingsTest, AFirstStartTakesTheDefaults) {
  auto w = window();
  // A default font serves as the yardstick, because the system font's name and size differ between
  // machines.
  const IFont system;
  for (unsigned long item : {deskcmd::kToolBarShown, deskcmd::kFlyOver, deskcmd::kViewPictureText})
    EXPECT_TRUE(marked(*w, item)) << item;
  for (unsigned long item : {deskcmd::kViewPicture, deskcmd::kViewText, deskcmd::kToggleWrap})
    EXPECT_FALSE(marked(*w, item)) << item;
  EXPECT_TRUE(w->confirmActions());
  EXPECT_TRUE(marked(*w, deskcmd::kToggleAutoOpen));
  EXPECT_TRUE(marked(*w, deskcmd::kToggleHelp2));
  EXPECT_EQ(w->splitShare(), 35);
  EXPECT_EQ(w->monitorShare(), 20);
  // Stops the test here if there is no dialog font, as the next line dereferences the pointer.
  ASSERT_NE(w->dialogFont(), nullptr);
  EXPECT_EQ(w->dialogFont()->name(), system.name());
  EXPECT_EQ(w->listFont().name(), system.name());
  EXPECT_EQ(w->listFont().pointSize(), system.pointSize());
  EXPECT_EQ(w->monitorFont().name(), system.name());  // the dialog font
  EXPECT_EQ(w->toolBar().buttonIds(), kButtons);
  EXPECT_EQ(w->toolBar().buttonView(), IToolBar::pictureAndText);
  EXPECT_EQ(std::string(w->flyOverHelp().flyText(button(*w, 1085))), "Find in the list");
  EXPECT_TRUE(button(*w, 1082).hasPicture());
  EXPECT_TRUE(button(*w, 1090).isEnabled());
}

// The first window changes settings away from the defaults and writes them; the second must start
// with those values.
TEST_F(WindowSettingsTest, WhatTheWindowWroteItReadsBack) {
  // Kept outside the block because the first window is already gone when they are compared.
  int split = 0, monitor = 0;
  {
    auto w = window();
    w->show();
    // The corners (40, 30) and (760, 530) make a window of 720 by 500, the size expected after the
    // restart.
    w->moveSizeTo(IRectangle(40, 30, 760, 530));
    // Stands in for the font dialog. Returning false means cancelled, so the dialog font must stay
    // as it was although the command still counts as handled.
    w->setFontChooser([](IFont& font, unsigned long command) {
      if (command == deskcmd::kDialogFont) return false;  // cancelled: no change
      font = IFont(command == deskcmd::kListFont ? "Serif" : "Monospace", command == deskcmd::kListFont ? 11 : 13);
      if (command == deskcmd::kMonitorFont) font.setBold();
      return true;
    });
    const IString dialogFace = w->dialogFont()->name();
    ASSERT_TRUE(w->command(deskcmd::kDialogFont));
    EXPECT_EQ(w->dialogFont()->name(), dialogFace);
    ASSERT_TRUE(w->command(deskcmd::kListFont));
    ASSERT_TRUE(w->command(deskcmd::kMonitorFont));
    // The three views exclude each other: choosing pictures clears the mark of pictures and texts.
    // The three toggles that follow start from the defaults, so fly-over help and auto open go off
    // and wrapping goes on.
    w->command(deskcmd::kViewPicture);
    w->command(deskcmd::kFlyOver);
    w->command(deskcmd::kToggleWrap);
    w->command(deskcmd::kToggleAutoOpen);
    EXPECT_EQ(w->toolBar().buttonView(), IToolBar::pictureOnly);
    EXPECT_FALSE(marked(*w, deskcmd::kViewPictureText));
    EXPECT_TRUE(w->flyOverHelp().flyText(button(*w, 1085)).isEmpty());
    // As the window's close writes them (closing the last window here
    // would end the tests' event loop).
    w->writeSettings();
    // The shares are read from the window instead of being fixed numbers, since they result from
    // its layout.
    split = w->splitShare();
    monitor = w->monitorShare();
  }
  auto w = window();
  const IRectangle rect = w->rect();
  EXPECT_EQ(rect.width(), 720);
  EXPECT_EQ(rect.height(), 500);
  EXPECT_EQ(std::string(w->listFont().name()), "Serif");
  EXPECT_EQ(w->listFont().pointSize(), 11u);
  EXPECT_EQ(std::string(w->monitorFont().name()), "Monospace");
  EXPECT_EQ(w->monitorFont().pointSize(), 13u);
  EXPECT_TRUE(w->monitorFont().isBold());
  EXPECT_TRUE(marked(*w, deskcmd::kViewPicture));
  EXPECT_FALSE(marked(*w, deskcmd::kViewPictureText));
  EXPECT_FALSE(marked(*w, deskcmd::kFlyOver));
  EXPECT_TRUE(marked(*w, deskcmd::kToolBarShown));
  EXPECT_TRUE(marked(*w, deskcmd::kToggleWrap));
  EXPECT_FALSE(marked(*w, deskcmd::kToggleAutoOpen));
  EXPECT_EQ(w->toolBar().buttonView(), IToolBar::pictureOnly);
  EXPECT_EQ(w->splitShare(), split);
  EXPECT_EQ(w->monitorShare(), monitor);
  // Two shares of zero would also be equal; these bounds make sure that real positions were
  // compared.
  EXPECT_GT(split, 5);
  EXPECT_GT(monitor, 5);
}

TEST_F(WindowSettingsTest, ToolBarOptionsOnlyAddMarksAndAMissingKeyBringsTheDefaults) {
  // Writes a complete set of keys first, so the edits below are the sole difference from a normal
  // start.
  window()->writeSettings();
  {
    // The block ends the profile's life before the next window reads the settings.
    MerrowProfile profile("Application settings");
    // Flags in a fixed order: the first, 0, leaves the tool bar unmarked, the second, 1, marks
    // fly-over help, and the last, 1, selects texts alone.
    profile.addOrReplaceElementWithKey("Toolbar Options", IString("0 1 0 0 1"), "Merrow Project");
  }
  {
    auto w = window();
    EXPECT_FALSE(marked(*w, deskcmd::kToolBarShown));  // as the menu was built
    EXPECT_TRUE(marked(*w, deskcmd::kFlyOver));
    EXPECT_TRUE(marked(*w, deskcmd::kViewText));
    EXPECT_EQ(w->toolBar().buttonView(), IToolBar::textOnly);
    EXPECT_FALSE(w->toolBar().isVisible());
    // The bar was hidden by the settings; the command must be able to bring it back and mark it
    // again.
    w->command(deskcmd::kToolBarShown);
    EXPECT_TRUE(marked(*w, deskcmd::kToolBarShown));
  }
  {
    MerrowProfile profile("Application settings");
    // A changed split and a switched-off confirmation are stored next to a missing "Auto Open".
    // That one missing key brings the defaults back for both, so 60 becomes 35 and confirmation is
    // on again. Marks already set from the tool bar options are not taken back.
    profile.addOrReplaceElementWithKey("SplitBar", 60LL, "Merrow Project");
    profile.addOrReplaceElementWithKey("Confirm Actions", 0LL, "Merrow Project");
    profile.deleteElementWithKey("Auto Open", "Merrow Project");
    profile.deleteElementWithKey("MonFontFace", "Merrow Project");
  }
  auto w = window();
  EXPECT_EQ(w->splitShare(), 35);     // read, then the defaults
  EXPECT_TRUE(w->confirmActions());   // read as off, then the defaults
  EXPECT_TRUE(marked(*w, deskcmd::kViewPictureText));
  EXPECT_TRUE(marked(*w, deskcmd::kViewText));  // read before the key that was missing
  // With its face name missing, the monitor font falls back to the dialog font.
  EXPECT_EQ(w->monitorFont().name(), w->dialogFont()->name());
}

// Goes through the three views at four widths, down to 30, where the buttons cannot be expected to
// fit and the limit of ten rows matters.
TEST_F(WindowSettingsTest, TheToolBarWrapsIntoAtMostTenRows) {
  auto w = window();
  w->show();
  EXPECT_EQ(w->toolBar().rows(), 1u);
  for (unsigned long item : {deskcmd::kViewPictureText, deskcmd::kViewPicture, deskcmd::kViewText}) {
    w->command(item);
    for (int width : {400, 250, 120, 30}) {
      w->sizeTo(ISize(width, 400));
      // Called directly because no events are dispatched in this loop; the layout must be finished
      // before the rows are counted.
      w->layOutToolBar();
      const unsigned long rows = w->toolBar().rows();
      EXPECT_GE(rows, 1u);
      EXPECT_LE(rows, 10u);
      // More rows only while the buttons do not fit.
      if (rows > 1 && rows < 10) {
        // Checked between the two limits alone: at ten rows the bar may still be wider than the
        // window, as no further row is allowed. The 10 is slack for borders.
        EXPECT_LE(long(w->toolBar().minimumWidth()), long(w->rect().width()) + 10) << width;
      }
    }
  }
  // Wide enough for one row of pictures and texts.
  w->command(deskcmd::kViewPictureText);
  // The minimum width depends on the number of rows, so the bar is put into one row before that
  // width is measured and used to size the window.
  w->toolBar().setRows(1);
  w->sizeTo(ISize(long(w->toolBar().minimumWidth()) + 20, 500));
  w->layOutToolBar();
  EXPECT_EQ(w->toolBar().rows(), 1u);
  // Every button shows its whole text.
  IApplication::current().dispatchEventsFor(50);
  // The sizes are read after the events have run, since the buttons get their final width from the
  // layout.
  for (unsigned long id : kButtons) {
    IToolBarButton& b = button(*w, id);
    const IFont font = b.font();
    EXPECT_GE(b.size().width(), font.textWidth(b.text())) << id;
  }
  picture(*w, "projectdesk-toolbar.png");
  // A narrower window lays its tool bar out again by itself.
  w->sizeTo(ISize(260, 400));
  IApplication::current().dispatchEventsFor(50);
  EXPECT_GT(w->toolBar().rows(), 1u);
  picture(*w, "projectdesk-toolbar-rows.png");
}

TEST_F(WindowSettingsTest, ToolBarButtonsAndHelpCommandsDoWhatTheirMenuItemsDo) {
  auto w = window();
  ASSERT_TRUE(w->newProject("HELPME"));
  std::vector<std::string> shown;
  // Notes the real type of a modal window and closes it at once; without an answer the test would
  // wait for a user.
  setModalAnswer([&](IFrameWindow& frame) {
    shown.push_back(typeid(frame).name());
    frame.dismiss(2);
  });
  // Find waits for a list to search; its button then does what 1020 does.
  EXPECT_FALSE(w->isCommandEnabled(1085));
  EXPECT_FALSE(w->isCommandEnabled(deskcmd::kStop));
  // The dialog is expected after the events have run, and exactly once. The size is asserted
  // before the first entry is read.
  w->command(1085);
  IApplication::current().dispatchEventsFor(50);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], typeid(FindDialog).name());
  button(*w, 1093).click();
  EXPECT_EQ(w->shownHelpPanel(), 19001u);
  w->command(deskcmd::kHelpKeys);
  EXPECT_EQ(w->shownHelpPanel(), 19706u);
  std::vector<std::string> started;
  // Replaces the start of outside programs by a note of the command line, so the help buttons can
  // be compared by program, panel and help file without launching anything.
  w->setProgramStarter([&](const std::string& program, const std::string& arguments) {
    started.push_back(program + " " + arguments);
  });
  button(*w, 1094).click();
  button(*w, 1092).click();
  EXPECT_EQ(started, (std::vector<std::string>{"merrowhelp help_top help.idm", "merrowhelp search_top help.idm"}));
  // The product information names the level; the host button and its menu
  // item open the one host command window.
  std::vector<std::string> boxes;
  // Collects title and text of message boxes and answers OK, so the product information does not
  // block the test.
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    boxes.push_back(r.title.str() + ": " + r.text.str());
    return IMessageBox::ok;
  });
  EXPECT_TRUE(w->menu().containsItem(deskcmd::kProductInformation));
  // The debugger guide and the part list filter are not in the menu bar.
  EXPECT_FALSE(w->menu().containsItem(deskcmd::kHelpBookDebugger));
  EXPECT_FALSE(w->menu().containsItem(deskcmd::kAddPartList));
  EXPECT_TRUE(w->command(deskcmd::kProductInformation));
  // Removed here because the function refers to the local boxes, and TearDown resets only the
  // modal answer.
  setMessageBoxAnswer(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Product information: "), std::string::npos);
  EXPECT_NE(boxes[0].find("V3R1M0"), std::string::npos);
  EXPECT_TRUE(w->menu().containsItem(deskcmd::kHostCommandWindow));
  button(*w, 1090).click();
  // Counts by object name among all of the application's widgets, hidden ones included. A second
  // window would be noticed even if it were not shown.
  auto commandWindows = [] {
    int n = 0;
    for (QWidget* widget : QApplication::allWidgets()) n += widget->objectName() == "hostCommandWindow";
    return n;
  };
  EXPECT_EQ(commandWindows(), 1);
  // The menu item comes after the button has opened the window; the count staying at 1 shows that
  // it is used again, not created anew.
  w->command(deskcmd::kHostCommandWindow);
  EXPECT_EQ(commandWindows(), 1);
}

}  // namespace
