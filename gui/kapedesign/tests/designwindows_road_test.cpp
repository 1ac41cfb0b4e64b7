// Two design windows in the staged designer on a fresh account: each names
// its window part in the information area as it opens; a second window
// made with Create another comes with its canvas; a part of the first
// window chosen in the parts list makes that window the active one, so
// that the menu bar's Edit menu is the one of the chosen part. A new
// window takes its share of the screen the designer runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

TEST(KapedesignDesignWindowsRoad, APartChosenInTheListActivatesItsWindow) {
  testsupport::FreshAccount account("kapedesign-designwindows-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, "windows", {}, 150),
      "wait 3500\nexpect Untitled\nexpect Part: WIN000000B\n"
      "click WIN000000B FrameWindowCanvas\nmenu Edit > Create another\nwait 1000\n"
      "expect Part: WIN000000E\n"
      // The second window's tree opened: its canvas under it.
      "click WIN000000E FrameWindowCanvas\nkey Right\nwait 300\ndump\n"
      // The first window's canvas chosen while the second window is active.
      "click WIN000000B FrameWindowCanvas\nkey Right\nwait 300\nclick CNV000000C\nwait 300\n"
      "expect Part: CNV000000C\nmenu Edit\ndump\nkey Escape\n"
      "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
          "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string& out = run.out;
  // The second window's first child in the list is its canvas.
  EXPECT_TRUE(std::regex_search(out, std::regex("- item \"WIN000000E FrameWindowCanvas\"[^\\n]*\\n[^\\n]*- item "
                                                "\"CNV[0-9A-F]+\"[^\\n]* level 1")))
      << out;
  // The Edit menu of a canvas: no second canvas, no copy of it.
  const std::size_t edit = out.rfind("- menu \"Undo\"");
  ASSERT_NE(edit, std::string::npos) << out;
  const std::string menu = out.substr(edit);
  EXPECT_NE(menu.find("- menu \"Create another\" disabled"), std::string::npos) << menu;
  EXPECT_NE(menu.find("- menu \"Duplicate\" disabled"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("Add Canvas"), std::string::npos) << menu;
}

// The new project's window is 500 x 400 on a 1024 x 768 screen and as
// large a share of any other, as the window shows it and the save keeps it.
TEST(KapedesignDesignWindowsRoad, ANewWindowTakesItsShareOfTheScreen) {
  struct Screen {
    long width, height;
    long frameWidth, frameHeight;
  } const screens[] = {{1024, 768, 500, 400}, {1280, 1024, 625, 533}, {1920, 1200, 937, 625}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.width);
    testsupport::FreshAccount account("kapedesign-newwindow-road");
    testsupport::ScriptStart start = designerStart(account, "window");
    start.environment = account.startOnScreen(KAPEDESIGN, {}, screen.width, screen.height).environment;
    const std::string shop = (account.work() / "shop.ivg").string();
    const std::string picture = (std::filesystem::path(PICTURES_DIR) /
                                 ("kapedesign-newwindow-" + std::to_string(screen.width) + ".png")).string();
    const testsupport::ScriptRun run = testsupport::runScript(
        start, "wait 3500\nexpect Untitled\nexpect Part: WIN000000B\ndump\nshot " + picture +
                   "\nclick WIN000000B FrameWindowCanvas\n"
                   "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                   "\nkey Enter\nexpect shop.ivg\nquit\n");
    ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
    const std::string size = std::to_string(screen.frameWidth) + "x" + std::to_string(screen.frameHeight);
    EXPECT_TRUE(std::regex_search(run.out, std::regex("QWidget \"designframe\".*\n  QFrame \"\" \"\" enabled [0-9]+,[0-9]+ " +
                                                      size + "\n")))
        << run.out;
    const testsupport::ScriptRun dumped = testsupport::runScript(
        account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("KAPESFrameWindowCanvas\n  MinorVersion=00060000\n  Width=" +
                              std::to_string(screen.frameWidth) + "\n  Height=" + std::to_string(screen.frameHeight) +
                              "\n"),
              std::string::npos)
        << dumped.out;
  }
}

}  // namespace
