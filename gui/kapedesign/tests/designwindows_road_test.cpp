// Two design windows in the staged designer on a fresh account: each names
// its window part in the information area as it opens; a second window
// made with Create another comes with its canvas; a part of the first
// window chosen in the parts list makes that window the active one, so
// that the menu bar's Edit menu is the one of the chosen part.
#include <gtest/gtest.h>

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

}  // namespace
