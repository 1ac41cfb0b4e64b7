// The editor's align, space, size-alike and clipboard commands and the
// keyboard moves, driven through designedit scripts on the staged program:
// each script's saved document is compared part by part with the expected
// rectangles, undo goes back to the opening document, and parts copied in
// one designedit are pasted in another.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

// A part pasted or duplicated into a window that holds its name is given a
// free one, seven hex digits picked at random after the name's letters;
// such a name is shown as "PSB*". A name made from the part's own
// ID (a part dropped new) is kept.
std::string renamed(const std::string& name, const std::string& id) {
  const std::string stem = "PSB";
  if (name.size() != stem.size() + 7 || name.compare(0, stem.size(), stem) != 0) return name;
  char own[16];
  std::snprintf(own, sizeof own, "%07lX", std::stoul(id));
  return name.substr(stem.size()) == own ? name : stem + "*";
}

// Every push button's stored rectangle: "NAME ID LEFT BOTTOM WIDTH HEIGHT".
std::vector<std::string> partRects(const testsupport::FreshAccount& account, const fs::path& design) {
  testsupport::ScriptStart s = account.start(testsupport::buildPath("tests/designdoc"), {"rects", design.string()});
  const testsupport::ScriptRun run = testsupport::runScript(s, "");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> out;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.size() == 7 && w[0] == "KAPESPushButton")
      out.push_back(renamed(w[1], w[2]) + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6]);
  }
  return out;
}

class EditCommands : public ::testing::Test {
protected:
  // Runs designedit on a fresh copy of the design with the script; the
  // parts' rectangles of the saved document.
  std::vector<std::string> edit(const std::string& script, const char* design = "ORDERS.ODF") {
    const fs::path file = account.work() / design;
    fs::copy_file(testsupport::buildPath("../gui/partcanvas/tests/fixtures/ORDERS.ODF"), file,
                  fs::copy_options::overwrite_existing);
    std::ofstream(account.work() / "edit.txt") << script;
    testsupport::ScriptStart s = account.start(testsupport::buildPath("stage/bin/designedit"),
                                               {design, "Orders", "--script", "edit.txt", "--save"});
    const testsupport::ScriptRun run = testsupport::runScript(s, "");
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove(account.work() / "edit.txt");
    return partRects(account, file);
  }
  testsupport::FreshAccount account{"editcommands"};
};

// The fixture's window: OK at (20, 240) and Cancel at (120, 240), 80 x 30,
// bottom-left corners with y up; on the screen both tops are at y 30.
const std::vector<std::string> kOpening = {"OKButton 12 20 240 80 30", "CancelButton 13 120 240 80 30"};

// Selects OK, then Cancel with Ctrl (the cursor ends on Cancel).
const char* const kSelectBoth = "press 60 45\nrelease 60 45\npress 160 45 ctrl\nrelease 160 45 ctrl\n";

TEST_F(EditCommands, ScriptedCommandsLeaveTheExpectedRectangles) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"align on the top edge of the cursored part",
       "press 160 45\nmove 160 65\nrelease 160 65\npress 60 45\nrelease 60 45\npress 160 65 ctrl\n"
       "release 160 65 ctrl\ncommand Align top\n",
       {"OKButton 12 20 220 80 30", "CancelButton 13 120 220 80 30"}},
      {"align on the left edge", std::string(kSelectBoth) + "command Align left\n",
       {"OKButton 12 120 240 80 30", "CancelButton 13 120 240 80 30"}},
      {"abut in a row keeps the cursored part", std::string(kSelectBoth) + "command Abut horizontally\n",
       {"OKButton 12 40 240 80 30", "CancelButton 13 120 240 80 30"}},
      {"distribute vertically: the outer parts stay, the gap is whole pixels",
       "drop KAPESPushButton 300 100\n" + std::string(kSelectBoth) +
           "press 340 110 ctrl\nrelease 340 110 ctrl\ncommand Distribute vertically\n",
       {"OKButton 12 20 240 80 30", "CancelButton 13 120 205 80 30", "PSB000000E 14 300 170 130 30"}},
      {"same size as the cursored part after sizing it with the keys",
       "press 60 45\nrelease 60 45\ncommand Size\nkey Right\nkey Right\nkey Right\nkey Return\n"
       "press 160 45\nrelease 160 45\n"
       "press 60 45 ctrl\nrelease 60 45 ctrl\ncommand Same size\n",
       {"OKButton 12 20 240 82 30", "CancelButton 13 120 240 82 30"}},
      {"a keyboard move", "press 60 45\nrelease 60 45\ncommand Move\nkey Down\nkey Down\nkey Left\nkey Return\n",
       {"OKButton 12 19 238 80 30", "CancelButton 13 120 240 80 30"}},
      {"cut and paste: the part comes back at the target's origin with a new id",
       "press 60 45\nrelease 60 45\ncommand Cut\ncommand Paste\n",
       {"CancelButton 13 120 240 80 30", "OKButton 14 0 270 80 30"}},
      {"copy and paste keeps the parts' places to each other, before the cursored part", std::string(kSelectBoth) + "command Copy\ncommand Paste\n",
       {"OKButton 12 20 240 80 30", "PSB* 14 0 270 80 30", "PSB* 15 100 270 80 30",
        "CancelButton 13 120 240 80 30"}},
      {"paste with the cursor on a part that takes no children: into its parent, at its place",
       "press 160 45\nrelease 160 45\ncommand Copy\npress 60 45\nrelease 60 45\ncommand Paste\n",
       {"PSB* 14 0 270 80 30", "OKButton 12 20 240 80 30", "CancelButton 13 120 240 80 30"}},
      {"paste with snapping: the parts keep their places to each other, each on the grid",
       "drop KAPESPushButton 203 147\n" + std::string(kSelectBoth) + "press 210 150 ctrl\nrelease 210 150 ctrl\n"
       "command Copy\ngrid 10\nsnap on\npress 300 250\nrelease 300 250\ncommand Paste\n",
       {"OKButton 12 20 240 80 30", "CancelButton 13 120 240 80 30", "PSB000000E 14 203 123 130 30",
        "PSB* 15 0 270 80 30", "PSB* 16 100 270 80 30", "PSB* 17 180 150 130 30"}},
      {"duplicate: the copy beside the original, twice the handles right and up",
       "press 60 45\nrelease 60 45\ncommand Duplicate\n",
       {"OKButton 12 20 240 80 30", "PSB* 14 34 254 80 30", "CancelButton 13 120 240 80 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(edit(c.script), c.expected);
  }
}

TEST_F(EditCommands, UndoingEveryStepGivesTheOpeningDocument) {
  const std::string script = std::string(kSelectBoth) +
                             "command Align top\ncommand Distribute in parent horizontally\ncommand Same width\n"
                             "command Copy\ncommand Paste\ncommand Cut\ncommand Move\nkey Right\nkey Return\n" +
                             "undo\nundo\nundo\nundo\nundo\nundo\n";
  EXPECT_EQ(edit(script), kOpening);
}

TEST_F(EditCommands, PartsCopiedInOneDesignerArePastedInAnother) {
  // Both run on the same account: the clipboard file and its marker are the
  // user's, in the configuration folder.
  edit(std::string(kSelectBoth) + "command Copy\n", "FIRST.ODF");
  EXPECT_EQ(edit("press 200 200\nrelease 200 200\ncommand Paste\n", "SECOND.ODF"),
            (std::vector<std::string>{"OKButton 12 20 240 80 30", "CancelButton 13 120 240 80 30",
                                      "PSB* 14 0 270 80 30", "PSB* 15 100 270 80 30"}));
  EXPECT_TRUE(fs::exists(account.home() / ".config/ostrin/CTRL/KAPEGUIB.CLP"));
  // Cut in the second leaves the first's parts on the clipboard no more.
  edit("press 60 45\nrelease 60 45\ncommand Cut\n", "SECOND.ODF");
  EXPECT_EQ(edit("press 200 200\nrelease 200 200\ncommand Paste\n", "FIRST.ODF"),
            (std::vector<std::string>{"OKButton 12 20 240 80 30", "CancelButton 13 120 240 80 30",
                                      "PSB* 14 0 270 80 30"}));
}

}  // namespace
