// Parts dragged from the palette onto the project's parts list, as a user
// does it in the staged designer on a fresh account: a push button dropped
// on the window's item becomes a part of the window (in its client area,
// as the window holds no button itself) and an item below the window's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

// The palette's rows in their default order; the push button is the fourteenth.
std::string pickRow(int row) { return "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n"; }

TEST(KapedesignPartsDropRoad, APaletteButtonDroppedOnTheWindowsItemIsListedBelowIt) {
  testsupport::FreshAccount account("kapedesign-partsdrop-road");
  testsupport::ScriptStart start = account.start(KAPEDESIGN);
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop.png").string();
  const std::string shop = (account.work() / "shop.ivg").string();
  // The new project's window is the list's first item; the button goes on it.
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\nexpect-not PUSHBUTTON000000D\n" + pickRow(13) +
                 "drag palette to partslist AT 10 9\nwait 500\n"
                 // The window's item and its client area's, collapsed, open
                 // on their buttons.
                 "click AT 10 9 IN partslist\nwait 300\nclick AT 30 27 IN partslist\nwait 300\n"
                 "click PUSHBUTTON000000D PushButton\nwait 300\n"
                 "shot " + shot + "\ndump\n"
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The new item lies below the client area's, which lies below the window's.
  EXPECT_NE(run.out.find("- item \"PUSHBUTTON000000D PushButton\" row 0 column 0 level 2 selected"), std::string::npos)
      << run.out;
  // The saved design holds the button.
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_NE(dumped.out.find("KAPESPushButton\n"), std::string::npos) << dumped.out;
}

}  // namespace
