// The road of a generated application with a container control: the
// staged stand-in program started under its component's name in a fresh
// account and driven through the UI script player. A button's subroutine
// fills the container's details view with items and a child, sorts them
// and reads them back; the user's click on an item runs the SELECT
// subroutine, the Enter key and a double click the ENTER subroutine, and a
// heading chosen the COLSELECT subroutine. A pop-up request on a list box's
// or the container's item runs a subroutine that reads the request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testsupport/pictures.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;
using testsupport::expectLooks;
using testsupport::Look;

namespace {

const char* const kBoxDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 440 320 0 1 1 %&Customers&% 1 0\n"
    "KAPESContainerControl x 2 1 0\n"
    // The details view (kind 3 with its flag) with a text and two value columns.
    "BOX MAIN 2 0 393216 10 240 400 220 0 0 0 0 0 1 1 0 0 %&Customers&% 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0 5 3 1 "
    "3 %&1 Name 140 0 0&% %&3 City 140 0 0&% %&3 Since 80 0 0&% 3 SELECT 2 PICKED -1 ENTER 2 ENTERED -1 "
    "COLSELECT 2 COLPICKED -1\n"
    "KAPESPushButton x 3 1 0\n"
    "FILL MAIN 3 0 0 10 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Fill&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 FILLBOX -1\n"
    "KAPESPushButton x 4 1 0\n"
    "DONE MAIN 4 0 0 100 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Done&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 DONE -1\n"
    "KAPESPushButton x 5 1 0\n"
    "TREE MAIN 5 0 0 190 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Tree&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 TREEVIEW -1\n";

const char* const kBoxActions =
    "     D Value           S            256A\n"
    "     C     FILLBOX       BEGACT\n"
    "     C     'BOX'         GETATR    'NEWITEMID'   Value\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '1 Anna_Berg none 0 Springfield 1998'\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '2 Carl_Dunn none 0 Shelbyville 2003'\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '3 Bert_Cole none 0 Ogdenville 2011'\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '4 Branch_office none 2 Capital_City 2020'\n"
    "     C     'BOX'         SETATR    'ADDITEM'     '0 Nobody'\n"
    "     C     'BOX'         SETATR    'SORTUP'      1\n"
    "     C     'BOX'         GETATR    'COUNT'       Value\n"
    "     C     'BOX'         GETATR    'CHILDREN'    Value\n"
    "     C     'BOX'         SETATR    'ITEMID'      4\n"
    "     C     'BOX'         GETATR    'ANCESTORS'   Value\n"
    "     C     'BOX'         SETATR    'COLNUMBER'   2\n"
    "     C     'BOX'         GETATR    'CELL'        Value\n"
    "     C     'BOX'         SETATR    'ITEMID'      1\n"
    "     C     'BOX'         SETATR    'COLNUMBER'   3\n"
    "     C     'BOX'         SETATR    'SETCELL'     '1999'\n"
    "     C                   ENDACT\n"
    "     C     PICKED        BEGACT\n"
    "     C     'BOX'         GETATR    'FIRSTSEL'    Value\n"
    "     C                   ENDACT\n"
    "     C     ENTERED       BEGACT\n"
    "     C     'BOX'         GETATR    'FIRSTSEL'    Value\n"
    "     C                   ENDACT\n"
    "     C     COLPICKED     BEGACT\n"
    "     C     '*EVENT'      GETATR    'COLNUMBER'   Value\n"
    "     C                   ENDACT\n"
    "     C     TREEVIEW      BEGACT\n"
    "     C     'BOX'         SETATR    'VIEW'        2\n"
    "     C     'BOX'         SETATR    'VIEW'        5\n"
    "     C     'BOX'         SETATR    'ARRANGE'     2\n"
    "     C     'BOX'         SETATR    'EDITITEM'    0\n"
    "     C     'BOX'         GETATR    'VIEW'        Value\n"
    "     C                   ENDACT\n"
    "     C     DONE          BEGACT\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(ContainerRoad, ASubroutineFillsTheContainerAndTheUsersChoiceRunsOthers) {
  apprun::testing::StagedApplication app("BOXES", kBoxDefinitions, kBoxActions);
  const fs::path shot = app.work() / "container.png";
  const fs::path tree = app.work() / "tree.png";
  const auto r = app.run("click Fill\n"
                         "click Carl Dunn\n"
                         "key Enter\n"
                         "double Anna Berg\n"
                         "click City\n"
                         "shot " + shot.string() + "\n"
                         "click Tree\n"
                         "shot " + tree.string() + "\n"
                         "click Done\n"
                         "wait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(
      r, {"VALUE BOX NEWITEMID '1'\n", "'BOX' SETATR 'ADDITEM' '0 Nobody': 39\n",
          // Sorted by name; the branch office is Carl Dunn's.
          "VALUE BOX COUNT '4'\nVALUE BOX CHILDREN '1 3 2 '\n", "VALUE BOX ANCESTORS '2'\n",
          "VALUE BOX CELL 'Capital City'\n", "EVENT BOX SELECT\nVALUE BOX FIRSTSEL '2'\n",
          "EVENT BOX ENTER\nVALUE BOX FIRSTSEL '2'\n",
          // A double click's ENTER once the button is up; a heading chosen.
          "EVENT BOX ENTER\nVALUE BOX FIRSTSEL '1'\n", "EVENT BOX COLSELECT\nVALUE EVENT COLNUMBER '2'\n",
          // A view the part does not know is refused, any arrangement is
          // taken; an item id of 0 to edit is refused.
          "EVENT TREE PRESS\n'BOX' SETATR 'VIEW' 5: 39\n'BOX' SETATR 'EDITITEM' 0: 39\nVALUE BOX VIEW '2'\n"});
  // The details view: Anna Berg's row selected, the branch office
  // indented under Carl Dunn with its city, nothing below the four rows.
  expectLooks(shot, {{12, 40, 395, 10, Look::blue}, {34, 82, 80, 12, Look::ink}, {154, 82, 75, 12, Look::ink},
                     {14, 100, 390, 130, Look::noInk}},
              440, 306);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-container.png");
  // The tree view: the same selection, the branch office a level deeper,
  // no columns.
  expectLooks(tree, {{12, 22, 395, 10, Look::blue}, {54, 64, 80, 12, Look::ink}, {154, 40, 200, 50, Look::noInk},
                     {14, 84, 390, 140, Look::noInk}},
              440, 306);
  testsupport::keepPicture(tree, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-container-tree.png");
}

// The same window's button saved to show view 1: the items stand as icons,
// the top level alone, the branch office closed away under Carl Dunn.
TEST(ContainerRoad, ViewOneShowsTheItemsAsIcons) {
  std::string actions = kBoxActions;
  const std::string tree = "'VIEW'        2\n";
  ASSERT_NE(actions.find(tree), std::string::npos);
  actions.replace(actions.find(tree), tree.size(), "'VIEW'        1\n");
  apprun::testing::StagedApplication app("BOXES", kBoxDefinitions, actions);
  const fs::path icons = app.work() / "icons.png";
  const auto r = app.run("click Fill\nclick Tree\nshot " + icons.string() + "\nclick Done\nwait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Carl Dunn's branch, the one open, closes.
  apprun::testing::expectInOutput(
      r, {"EVENT TREE PRESS\nEVENT BOX COLLAPSED\n'BOX' SETATR 'VIEW' 5: 39\n'BOX' SETATR 'EDITITEM' 0: 39\n"
          "VALUE BOX VIEW '1'\n"});
  // Three names and nothing below them, no branch office and no columns.
  expectLooks(icons, {{14, 22, 60, 12, Look::ink}, {14, 50, 60, 12, Look::ink}, {154, 22, 200, 60, Look::noInk},
                      {14, 66, 390, 160, Look::noInk}},
              440, 306);
  testsupport::keepPicture(icons, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-container-icons.png");
}

namespace {

// A list box and a container whose pop-up requests run a subroutine that
// reads what the request carries.
const char* const kPopUpDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Pop-ups&% 1 0\n"
    "KAPESListBox x 2 1 0\n"
    "CITIES MAIN 2 0 131072 10 60 200 100 0 0 131072 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 2 "
    "POPUP 2 CITYMENU -1 SELECT 2 CITYSEL -1\n"
    "KAPESContainerControl x 3 1 0\n"
    "BOX MAIN 3 0 393216 230 240 400 220 0 0 0 0 0 1 1 0 0 %&Customers&% 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0 5 3 1 "
    "2 %&1 Name 140 0 0&% %&3 City 140 0 0&% 1 POPUP 2 BOXMENU -1\n"
    "KAPESPushButton x 4 1 0\n"
    "FILL MAIN 4 0 0 10 410 80 30 0 1 1 1 0 1 0 %&&% 0 %&Fill&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 FILLSR -1\n"
    "KAPESPushButton x 5 1 0\n"
    "DONE MAIN 5 0 0 100 410 80 30 0 1 1 1 0 1 0 %&&% 0 %&Done&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 DONE -1\n";

const char* const kPopUpActions =
    "     D Value           S            256A\n"
    "     C     FILLSR        BEGACT\n"
    "     C     'CITIES'      SETATR    'ADDITEMEND'  'Oslo'\n"
    "     C     'CITIES'      SETATR    'ADDITEMEND'  'Bergen'\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '7 Anna_Berg none 0 Springfield'\n"
    "     C                   EVAL      %SETATR('MAIN':'BOX':'ADDITEM') =\n"
    "     C                             '9 Carl_Dunn none 0 Shelbyville'\n"
    "     C                   ENDACT\n"
    "     C     CITYMENU      BEGACT\n"
    "     C     '*EVENT'      GETATR    'INDEX'       Value\n"
    "     C     '*EVENT'      GETATR    'COLNUMBER'   Value\n"
    "     C     '*EVENT'      GETATR    'MOUSEY'      Value\n"
    "     C                   ENDACT\n"
    "     C     CITYSEL       BEGACT\n"
    "     C     'CITIES'      GETATR    'FIRSTSEL'    Value\n"
    "     C                   ENDACT\n"
    "     C     BOXMENU       BEGACT\n"
    "     C     '*EVENT'      GETATR    'INDEX'       Value\n"
    "     C     '*EVENT'      GETATR    'COLNUMBER'   Value\n"
    "     C     '*EVENT'      GETATR    'MOUSEY'      Value\n"
    "     C                   ENDACT\n"
    "     C     DONE          BEGACT\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

// The number the output's line "VALUE EVENT MOUSEY 'N'" gives after `from`;
// -1 when there is none.
int mouseYAfter(const std::string& out, std::size_t from) {
  const std::string line = "VALUE EVENT MOUSEY '";
  const std::size_t at = out.find(line, from);
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + line.size());
}

}  // namespace

// The user's pop-up request on a list item or a container item tells the
// subroutine the item (the list's from 1, the container's by its id), no
// column, and the pointer within the part: the second of two items lies
// lower than the first. The list still takes a click after it.
TEST(ContainerRoad, APopUpRequestTellsTheItemNoColumnAndThePointer) {
  apprun::testing::StagedApplication app("POPUPS", kPopUpDefinitions, kPopUpActions);
  const fs::path shot = app.work() / "popups.png";
  const auto r = app.run("click Fill\n"
                         "popup Oslo\n"
                         "popup Bergen\n"
                         "popup Anna Berg\n"
                         "popup Carl Dunn\n"
                         "click Oslo\n"
                         "shot " + shot.string() + "\n"
                         "click Done\n"
                         "wait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string out = r.out;
  struct Case {
    const char* part;
    const char* index;
    bool second;  // the part's second item, below its first
  };
  std::size_t from = 0;
  int lastY = -1;
  for (const Case& c : {Case{"CITIES", "1", false}, Case{"CITIES", "2", true}, Case{"BOX", "7", false},
                       Case{"BOX", "9", true}}) {
    const std::string told = std::string("EVENT ") + c.part + " POPUP\nVALUE EVENT INDEX '" + c.index +
                             "'\nVALUE EVENT COLNUMBER '0'\nVALUE EVENT MOUSEY '";
    const std::size_t at = out.find(told, from);
    ASSERT_NE(at, std::string::npos) << told << "\n" << out << r.err;
    const int y = mouseYAfter(out, at);
    EXPECT_GT(y, 0) << told;
    EXPECT_LT(y, 220) << told;
    if (c.second) {
      EXPECT_GT(y, lastY) << told;
    }
    lastY = y;
    from = at + told.size();
  }
  EXPECT_NE(out.find("EVENT CITIES SELECT\nVALUE CITIES FIRSTSEL '1'\n", from), std::string::npos) << out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-popups.png");
}
