// The staged designer's main window as a user drives it on a fresh
// account: the product information of the day's first start, the views
// chosen from the menus, speed-bar buttons pressed, the speed bar put
// together in its dialog (by its buttons and by dragging rows between its
// lists), and all of it kept for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

// The designer started in the account's work folder; the script and what
// it printed in a folder of the run's own.
testsupport::ScriptStart designerRun(const testsupport::FreshAccount& account, const std::string& run) {
  testsupport::ScriptStart s = account.startOnSmallestScreen(KAPEDESIGN);
  s.folder = account.path() / run;
  fs::create_directories(s.folder);
  s.workingDirectory = account.work();
  s.timeoutSeconds = 120;
  return s;
}

std::string mainPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignMainWindowRoad, ViewsAndTheSpeedBarChosenByTheUserComeBackAtTheNextStart) {
  testsupport::FreshAccount account("kapedesign-main-road");
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  const std::string parts = "click WIN000000B FrameWindowCanvas\n";

  // The day's first start shows the product information, which closes by
  // itself; then the user changes the views, presses speed-bar buttons and
  // adds the Exit command to the speed bar.
  const testsupport::ScriptRun first = testsupport::runScript(
      designerRun(account, "first"),
      "wait 800\nshot " + mainPicture("kapedesign-daily-info.png") + "\nwait 3500\nexpect Untitled\n" + parts +
          "menu View > Speed bar > Pictures and text in two rows\n"
          "menu View > Information area > At the top\n"
          "menu View > Parts list details\n"
          "click Grid\n"
          "menu Options > Resolution frame > 640 x 480\n" + parts +
          "menu Options\ndump\nkey Escape\n"
          "shot " + mainPicture("kapedesign-speedbar.png") + "\n"
          "click Speed bar\nexpect Available commands\n"
          "click Exit\ndrag available to used\n"
          "click --- Separator ---\nclick Grid\nclick Add >\n"
          "click Autosave\ndrag used to available\n"
          "shot " + mainPicture("kapedesign-speedbar-dialog.png") + "\n"
          "click OK\n" + parts +
          "expect Exit\n"
          "menu Help > Product information\nwait 300\n"
          "shot " + mainPicture("kapedesign-product-info.png") + "\nkey Escape\n"
          // Shown from the menu it also closes on Enter.
          + parts + "menu Help > Product information\nwait 300\nkey Enter\n" + parts +
          "expect Untitled\n"
          // The long text of a button in the information area; the help.
          "hover Speed bar\nexpect Customise the speed bar\n"
          "menu Help > Tutorial\nexpect The tutorial is not installed.\nclick OK\n" + parts +
          "menu Help > Keys help\nexpect Alt+letter\nshot " + mainPicture("kapedesign-keys-help.png") + "\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // The grid button checked the grid's menu item.
  EXPECT_NE(first.out.find("menu \"Grid\" checked"), std::string::npos) << first.out;
  std::string settings = testsupport::readFile(profile);
  EXPECT_NE(settings.find("Speed bar view=1\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Information bar view=2\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Main window view=2\n"), std::string::npos) << settings;
  // Exit dropped in the middle of the used list goes to the row there.
  EXPECT_NE(settings.find("Speed bar buttons=15101 15104 15106 7010 15323 7010 15131 7010 15603 15805 \n"),
            std::string::npos)
      << settings;
  EXPECT_NE(settings.find("Main window state=0\n"), std::string::npos) << settings;
  // The screen-size guide and the places of the catalog and the palette.
  EXPECT_NE(settings.find("Resolution grid=640 480\n"), std::string::npos) << settings;
  for (const char* key : {"Catalog position=", "Catalog size=", "Palette position=", "Palette size="})
    EXPECT_NE(settings.find(key), std::string::npos) << key << settings;

  // As if the frame had been maximized at the exit.
  settings.replace(settings.find("Main window state=0"), 19, "Main window state=2");
  std::ofstream(profile) << settings;

  // The same day: no product information; the views, the buttons and the
  // frame's state as they were left; the information area is empty once
  // the plug-ins have restored their state.
  const testsupport::ScriptRun second = testsupport::runScript(
      designerRun(account, "second"),
      "expect Untitled\nexpect-not Ready.\n" + parts + "dump\nmenu View > Speed bar\ndump\nkey Escape\nkey Escape\n" + parts +
      "menu Options > Resolution frame\ndump\nkey Escape\nkey Escape\n"
      "shot " + mainPicture("kapedesign-restored.png") + "\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("QToolButton \"\" \"Exit\""), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("menu \"Pictures and text in two rows\" checked"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("menu \"640 x 480\" checked"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("\"kapedesign\" \"Untitled\" enabled 0,0 640x420"), std::string::npos) << second.out;
  EXPECT_NE(testsupport::readFile(profile).find("Main window state=2\n"), std::string::npos);
}

// A used button dragged within the used list goes where it is dropped:
// onto the upper half of the first row, before it.
TEST(KapedesignMainWindowRoad, AUsedButtonDraggedWithinTheListMovesThere) {
  testsupport::FreshAccount account("kapedesign-speedbar-order");
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerRun(account, "order"),
      "wait 800\nwait 3500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n"
      "click Speed bar\nexpect Available commands\nclick Grid\ndrag used to used AT 10 3\nclick OK\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string settings = testsupport::readFile(profile);
  EXPECT_NE(settings.find("Speed bar buttons=15323 15101 15104 15106 7010 15332 7010 15603 15805 \n"),
            std::string::npos)
      << settings;
}

// The lists of the speed-bar dialog refuse, while the drag is over them,
// a drop that would do nothing: the drag line fails there, and the
// buttons stay as they were.
TEST(KapedesignMainWindowRoad, TheSpeedBarListsRefuseADropThatWouldDoNothing) {
  const struct {
    const char* name;
    const char* drag;
  } cases[] = {
      {"a separator before the first button", "click --- Separator ---\ndrag available to used AT 50 3"},
      // The used list's rows: the project's three buttons, a separator,
      // Grid, ...; 22 pixels each.
      {"a separator before a separator", "click --- Separator ---\ndrag available to used AT 50 75"},
      {"a button onto its own row", "click Grid\ndrag used to used AT 50 101"},
      {"a button just below its own row", "click Grid\ndrag used to used AT 50 118"},
  };
  for (const auto& c : cases) {
    testsupport::FreshAccount account("kapedesign-speedbar-refused");
    const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
    const testsupport::ScriptRun run = testsupport::runScript(
        designerRun(account, "refused"),
        std::string("wait 800\nwait 3500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n"
                    "click Speed bar\nexpect Available commands\n") +
            c.drag + "\nclick OK\nquit\n");
    EXPECT_NE(run.status, 0) << c.name;
    EXPECT_NE(run.err.find("'used' does not take the drop"), std::string::npos) << c.name << "\n" << run.err << run.out;
  }
}

// The designer closed while a pop-up menu of the parts list is open ends
// as it does with the menu closed: the menu's removed submenus (the part
// menu drops some for a window) leave nothing behind that the main
// window's disabling on the way out would touch.
TEST(KapedesignMainWindowRoad, ClosingWithAPartsListMenuOpenEndsCleanly) {
  const struct {
    const char* name;
    const char* lines;
  } cases[] = {
      {"open", "popup WIN000000B FrameWindowCanvas\nwait 300\n"},
      {"reopened", "popup WIN000000B FrameWindowCanvas\nkey Escape\npopup WIN000000B FrameWindowCanvas\nwait 300\n"},
      {"closed", "popup WIN000000B FrameWindowCanvas\nkey Escape\nwait 300\n"},
  };
  testsupport::FreshAccount account("kapedesign-close-menu");
  for (const auto& c : cases) {
    const testsupport::ScriptRun run =
        testsupport::runScript(designerRun(account, c.name), std::string("expect WIN000000B\nwait 500\n"
                                                                         "click WIN000000B FrameWindowCanvas\n") +
                                                                 c.lines + "quit\n");
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
  }
}

// The resolution frame's bars never keep the activation: shown by the
// menu choice, or clicked, they hand it back to the main window.
TEST(KapedesignMainWindowRoad, TheResolutionFramesBarsGiveTheActivationBackToTheMainWindow) {
  testsupport::FreshAccount account("kapedesign-resolution-focus");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerRun(account, "grid"),
      "wait 800\nwait 3500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n"
      "menu Options > Resolution frame > 640 x 480\nwait 1000\ndump\n"
      "click AT 300 2 IN resolutiongrid-horizontal\nwait 500\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // Each dump starts with the active window's line.
  std::size_t dumps = 0;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = std::min(run.out.find('\n', at), run.out.size());
    const std::string line = run.out.substr(at, end - at);
    if (!line.empty() && line[0] != ' ' && line[0] != '-') {
      ++dumps;
      EXPECT_EQ(line.rfind("QMainWindow \"kapedesign\"", 0), 0u) << line;
    }
    at = end + 1;
  }
  EXPECT_EQ(dumps, 2u) << run.out;
}

}  // namespace
