// The list of the project's main windows in a design window's pop-up
// menu, as a user walks it in the staged designer on a fresh account: a
// button on the new project's window, a second window made with Create
// another and its design window closed; the closed window's entry in the
// first window's list opens its design window again, and the first
// window's entry in the second's list brings the first forward.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string listPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignMainWindowListRoad, AnEntryOpensAClosedWindowAndActivatesAnOpenOne) {
  testsupport::FreshAccount account("kapedesign-mainwindowlist-road");
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 150;
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string opened = listPicture("kapedesign-mainwindowlist-opened.png");
  const std::string activated = listPicture("kapedesign-mainwindowlist-activated.png");
  // A click on the title of a design window gives its window the cursor;
  // Shift+F10 opens the window's pop-up menu.
  const std::string popup = "click AT 250 5 IN glasspane\nkey Shift+F10\nwait 300\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "wait 3500\nexpect Untitled\nclick AT 30 244 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n" +
                 popup + "menu Edit > Create another\nwait 1000\n" + popup + "menu Close\nwait 1000\n" + popup +
                 "hover Main windows\nwait 500\ndump\nmenu WIN000000F - FrameWindowCanvas\n"
                 "wait 1000\ndump\nshot " + opened + "\n" + popup +
                 "hover Main windows\nwait 500\ndump\nmenu WIN000000B - FrameWindowCanvas\n"
                 "wait 1000\ndump\nshot " + activated + "\n"
                 "click WIN000000B FrameWindowCanvas\nwait 300\ndump\nmenu Project > Save\nexpect Save Project As\n"
                 "key Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string& out = run.out;
  // The closed window's entry is unchecked; chosen, its design window
  // opens and is the active one (the empty window, no button in it) ...
  const std::size_t closed = out.find("- menu \"WIN000000F - FrameWindowCanvas\"\n");
  const std::size_t reopened = out.find("- menu \"WIN000000F - FrameWindowCanvas\" checked");
  ASSERT_NE(closed, std::string::npos) << out;
  ASSERT_NE(reopened, std::string::npos) << out;
  EXPECT_LT(closed, reopened);
  EXPECT_NE(out.find("QWidget \"designframe\"", closed), std::string::npos) << out;
  // ... and the first window's entry makes the window with the button the
  // active one again.
  const std::size_t button = out.find("QPushButton \"\" \"PushButton\"", closed);
  ASSERT_NE(button, std::string::npos) << out;
  EXPECT_GT(button, reopened) << out;
  // The window made by Create another is in the parts list beside the first.
  EXPECT_NE(out.find("- item \"WIN000000F FrameWindowCanvas\"", button), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(opened));
  EXPECT_TRUE(fs::exists(activated));
}

}  // namespace
