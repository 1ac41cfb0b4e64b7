// A part renamed in the staged designer after its press was linked and its
// subroutine written: the rename is asked about first (No keeps the name and
// the notebook open), then the program source takes the new name in the
// BEGACT fields and in the subroutine's SETATR and %SETATR, the editor shows
// it, and the saved design links the press to the renamed subroutine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

// The palette's push button is its fourteenth row.
constexpr const char* kPushButtonRow = "click AT 30 244 IN palette\n";

std::string renamed(const char* from, const char* to) {
  return std::string("click ") + from + " PushButton\nmenu Selected > Settings\nexpect Push Button Settings\nclick " +
         from + "\nkey Ctrl+A\ntype " + to + "\nkey Alt+O\nexpect-not Push Button Settings\n";
}

TEST(KapedesignRenameRoad, ALinkedPartsNewNameReachesItsActionSubroutine) {
  testsupport::FreshAccount account("kapedesign-rename-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      std::string("expect Untitled\nwait 3000\n") + kPushButtonRow +
          "drag palette to glasspane AT 40 300\nwait 300\n"
          "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n" + renamed("PSB000000D", "OKBUTTON") +
          "click OKBUTTON PushButton\nmenu Selected > Events > PRESS\nexpect BEGACT\n"
          "key End\nkey Enter\ntype      C     'OKBUTTON'    SETATR    'LABEL'       'Saved'\n"
          "key Enter\ntype      C                   EVAL      %SETATR('WIN000000B':'OKBUTTON':'LABEL') = 'x'\n"
          "wait 300\nclick OKBUTTON PushButton\nmenu Project > Save\nexpect The project was saved\nwait 300\n" +
          "click OKBUTTON PushButton\nmenu Selected > Settings\nexpect Push Button Settings\nclick OKBUTTON\nkey Ctrl+A\n"
          "type SAVEBTN\nkey Alt+O\nexpect have events linked to action subroutines\nclick No\n"
          "expect Push Button Settings\nexpect OKBUTTON\nclick OKBUTTON\nkey Ctrl+A\ntype SAVEBTN\nkey Alt+O\n"
          "expect have events linked to action subroutines\nclick Yes\nexpect-not Push Button Settings\n"
          "expect SAVEBTN       BEGACT    PRESS\nclick SAVEBTN PushButton\nmenu Project > Save\n"
          "expect The project was saved\nwait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string source = testsupport::readFile(account.work() / "SHOP.WZN");
  EXPECT_NE(source.find("     C     SAVEBTN       BEGACT    PRESS         WIN000000B"), std::string::npos) << source;
  EXPECT_NE(source.find("     C     'SAVEBTN'     SETATR    'LABEL'       'Saved'\n"), std::string::npos) << source;
  EXPECT_NE(source.find("%SETATR('WIN000000B':'SAVEBTN' :'LABEL') = 'x'\n"), std::string::npos) << source;
  EXPECT_EQ(source.find("OKBUTTON"), std::string::npos) << source;
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  EXPECT_NE(dumped.out.find("ActionSubroutineNames=SAVEBTN+PRESS+WIN000000B"), std::string::npos) << dumped.out;
}

// A refused name: its box is the notebook's, so once it is closed the
// notebook is the active window again, its name field has the keyboard with
// its text selected, and what the user types next replaces the name.
TEST(KapedesignRenameRoad, ARefusedNameGivesTheNotebookBackAfterItsBox) {
  testsupport::FreshAccount account("kapedesign-refused-name-road");
  const auto picture = [](const char* name) { return (fs::path(PICTURES_DIR) / name).string(); };
  const std::string box = picture("road-kapedesign-refused-name.png");
  const std::string back = picture("road-kapedesign-refused-name-back.png");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      std::string("expect Untitled\nwait 3000\n") + kPushButtonRow +
          "drag palette to glasspane AT 40 300\nwait 300\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
          "click PSB000000D PushButton\nmenu Selected > Settings\nexpect Push Button Settings\n"
          "click PSB000000D\nkey Ctrl+A\ntype 9BAD\nkey Alt+O\n"
          "expect The name must be 1 to 10 characters A-Z, 0-9, $, #, @ or _, beginning with a letter, $, # or @.\n"
          "shot " + box + "\nkey Enter\nexpect-not The name must be 1 to 10 characters\n"
          "shot " + back + "\ndump\n"
          "type GOODNAME\nkey Alt+O\nexpect-not Push Button Settings\nexpect GOODNAME\n"
          "click GOODNAME PushButton\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The active window once the box is closed: the notebook, on its name.
  EXPECT_NE(run.out.find("\"Undo page\""), std::string::npos) << run.out;
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  EXPECT_NE(dumped.out.find("PartName=GOODNAME\n"), std::string::npos) << dumped.out;
  EXPECT_TRUE(fs::exists(box));
  EXPECT_TRUE(fs::exists(back));
}

}  // namespace
