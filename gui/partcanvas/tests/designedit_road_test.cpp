// The road of the design editor as a user walks it: the staged designedit
// opened on a design in a fresh account, driven by the script player. A
// part class is picked from the palette and placed with a click, the
// creation undone and redone from the Edit menu, a part selected and
// deleted with the key, and the design saved from the File menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;

TEST(DesignEditRoad, PlaceAPartFromThePaletteUndoRedoDeleteAndSave) {
  FreshAccount account("designedit-road");
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit.png").string();
  const ScriptRun run = testsupport::runScript(account.start(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "expect KAPESPushButton\n"
                                               "click KAPESPushButton\n"
                                               "click AT 200 150 IN glasspane\n"
                                               "menu Edit > Undo\n"
                                               "menu Edit > Redo\n"
                                               "click AT 60 45 IN glasspane\n"
                                               "key Delete\n"
                                               "expect Delete the selected part?\n"
                                               "click Yes\n"
                                               "menu File > Save\n"
                                               "shot " + picture + "\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(picture));

  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // OK is gone; the new push button stands where it was placed (y up from
  // the canvas's bottom: 300 - 150 - 30).
  EXPECT_EQ(dump.out.find("PartName=OKButton"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PartName=CancelButton"), std::string::npos);
  const std::size_t made = dump.out.find("PartName=PushButton000000E");
  ASSERT_NE(made, std::string::npos) << dump.out;
  const std::size_t part = dump.out.rfind("KAPESPushButton", made);
  const std::string attributes = dump.out.substr(part, made - part);
  EXPECT_NE(attributes.find("Left=200\n"), std::string::npos) << attributes;
  EXPECT_NE(attributes.find("Bottom=120\n"), std::string::npos) << attributes;
}
