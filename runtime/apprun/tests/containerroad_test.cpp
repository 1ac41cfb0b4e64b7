// The road of a generated application with a container control: the
// staged stand-in program started under its component's name in a fresh
// account and driven through the UI script player. A button's subroutine
// fills the container's details view with items and a child, sorts them
// and reads them back; the user's click on an item runs the SELECT
// subroutine, the Enter key and a double click the ENTER subroutine, and a
// heading chosen the COLSELECT subroutine.
#include <gtest/gtest.h>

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
          // A view the part does not know and any arrangement are taken and
          // change nothing; an item id of 0 to edit is refused.
          "EVENT TREE PRESS\n'BOX' SETATR 'EDITITEM' 0: 39\nVALUE BOX VIEW '2'\n"});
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
