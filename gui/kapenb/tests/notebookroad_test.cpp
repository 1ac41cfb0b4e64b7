// The settings notebook as a user walks it: the staged designedit opened on
// a design in a fresh account, driven by the script player. Settings of a
// push button opens its notebook; a page's own Undo button takes back what
// was stored when the page was left, a page holding a bad value keeps the
// user on it, and the OK key closes the notebook; the design is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;


TEST(NotebookRoad, APagesUndoButtonARefusedPageAndTheOkKey) {
  FreshAccount account("notebook-road");
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string undone = (fs::path(PICTURES_DIR) / "road-notebook-page-undo.png").string();
  const std::string refused = (fs::path(PICTURES_DIR) / "road-notebook-refused.png").string();
  const ScriptRun run = testsupport::runScript(account.start(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               // The push button at (20, 30) chosen, its notebook opened.
                                               "click AT 60 45 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Push Button Settings\n"
                                               "expect Undo page\n"
                                               "expect Help\n"
                                               // A new name, stored when the page is left.
                                               "click OKButton\n"
                                               "key Ctrl+A\n"
                                               "type ACCEPT\n"
                                               "click Size\n"
                                               "click General\n"
                                               "expect ACCEPT\n"
                                               // The page's own Undo: the name it opened with.
                                               "click Undo page\n"
                                               "expect OKButton\n"
                                               "expect-not ACCEPT\n"
                                               "shot " + undone + "\n"
                                               // A width with trailing characters keeps the user on
                                               // the size page.
                                               "click Size\n"
                                               "click 80\n"
                                               "key Ctrl+A\n"
                                               "type 12ab\n"
                                               "click General\n"
                                               "expect Type a whole number in every size and position field.\n"
                                               "shot " + refused + "\n"
                                               "click OK\n"
                                               "expect Bottom:\n"
                                               "click 12ab\n"
                                               "key Ctrl+A\n"
                                               "type 120\n"
                                               // The OK key applies every page and closes.
                                               "key Alt+O\n"
                                               "expect-not Push Button Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The saved design: the button's opening name, its new width.
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out.find("PartName=ACCEPT\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PartName=OKButton\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Width=120\n"), std::string::npos) << dump.out;
  EXPECT_TRUE(fs::exists(undone));
  EXPECT_TRUE(fs::exists(refused));
}
