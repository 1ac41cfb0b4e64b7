// Help asked for in a design window, as a user does it in the staged
// designer on a fresh account: the pop-up menu of the window opened with
// Shift+F10, and F1 on an entry of its list of the project's main windows
// shows the designer's panel for design windows in its help window; F1
// during a drag that a design window refuses shows the reason's help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

// The staged designer on the fresh account, in its work folder.
testsupport::ScriptStart helpRoadStart(testsupport::FreshAccount& account) {
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  return start;
}

TEST(KapedesignDesignHelpRoad, F1OnAnEntryOfTheMainWindowsListShowsTheDesignWindowsHelp) {
  testsupport::FreshAccount account("kapedesign-designhelp-road");
  const testsupport::ScriptStart start = helpRoadStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-designhelp.png").string();
  // A click on the title of the new project's window gives it the cursor.
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "wait 3500\nexpect Untitled\nclick AT 250 5 IN glasspane\nkey Shift+F10\nwait 300\n"
             "hover Main windows\nwait 500\nhover WIN000000B - FrameWindowCanvas\nwait 300\n"
             "key F1\nexpect Designing a window\nwait 300\ndump\nshot " + shot + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("\"GUI Designer Help - Designing a window\""), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(shot));
}

// F1 in the design window shows the help of the cursored part's kind: the
// window's own, then a push button's dropped from the palette.
TEST(KapedesignDesignHelpRoad, F1ShowsTheHelpOfTheCursoredPartsKind) {
  testsupport::FreshAccount account("kapedesign-parthelp-road");
  const testsupport::ScriptStart start = helpRoadStart(account);
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "wait 3500\nexpect Untitled\nclick AT 250 5 IN glasspane\nkey F1\n"
             "expect GUI Designer Help - Frame window\nwait 300\n"
             "click AT 30 244 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
             "click AT 45 305 IN glasspane\nkey F1\nexpect GUI Designer Help - Push button\n"
             "expect is a button the user presses\nclick WIN000000B FrameWindowCanvas\n"
             "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

TEST(KapedesignDesignHelpRoad, HelpInTheMessageEditorShowsItsOwnPanel) {
  testsupport::FreshAccount account("kapedesign-messagehelp-road");
  const testsupport::ScriptStart start = helpRoadStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-messagehelp.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "wait 3500\nexpect Untitled\nclick AT 100 9 IN partslist\nmenu Project > Messages and help texts...\nexpect Sort by kind\n"
             "click Help\nexpect The project's messages\nwait 300\nshot " + shot + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_TRUE(fs::exists(shot));
}

// F1 on the referenced field list shows the dialog's own panel, as its
// Help button does.
TEST(KapedesignDesignHelpRoad, F1OnTheReferencedFieldListShowsItsPanel) {
  testsupport::FreshAccount account("kapedesign-reffieldhelp-road");
  const testsupport::ScriptRun run = testsupport::runScript(
      helpRoadStart(account),
      "wait 3500\nexpect Untitled\nclick AT 100 9 IN partslist\nmenu Project > Referenced fields...\n"
      "expect Referenced Fields\nclick AT 100 100 IN referencedfieldlist\nkey F1\n"
      "expect GUI Designer Help - Referenced fields\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

// Parts another run of the designer drags onto the design window are
// refused there: F1 during the drag shows why, and nothing is dropped (F1
// on that place afterwards tells of the window's canvas). A part it takes
// is dropped as before, F1 during that drag showing no help at all, and F1
// on the dropped part afterwards shows its kind's.
TEST(KapedesignDesignHelpRoad, F1DuringARefusedDragShowsTheHelpForTheRefusal) {
  testsupport::FreshAccount account("kapedesign-drophelp-road");
  const testsupport::ScriptStart start = helpRoadStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-drophelp.png").string();
  // What another designer's drag of a push button carries.
  const fs::path item = account.work() / "otherdesigner.item";
  std::ofstream(item) << "process=1\noperation=0\nrenderings=V4R2_TransferPart\nname=PushButton\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "wait 3500\nexpect Untitled\ndrop " + item.string() + " on glasspane AT 100 100 key F1\n"
             "expect GUI Designer Help - Dropping parts: another designer's parts\n"
             "expect move by dragging only between the design windows of one designer\nwait 300\nshot " + shot +
             "\nclick AT 105 105 IN glasspane\nkey F1\nexpect GUI Designer Help - Canvas\n"
             "click AT 30 244 IN palette\ndrag palette to glasspane AT 40 300 key F1\nwait 300\n"
             "expect-not Taken here\nexpect GUI Designer Help - Canvas\n"
             "click AT 45 305 IN glasspane\nkey F1\nexpect GUI Designer Help - Push button\n"
             "click WIN000000B FrameWindowCanvas\n"
             "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
