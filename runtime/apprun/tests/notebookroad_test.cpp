// The road of a generated application with a notebook: the staged stand-in
// program started under its component's name in a fresh account; a button's
// subroutine turns the notebook to its second page, whose PAGESELECT runs a
// subroutine of its own, and the entry field placed on that page shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

const char* const kBookDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 2 2 6\n"
    "MAIN MAIN 1 0 0 10 10 420 320 0 1 1 %&Customer&% 1 0\n"
    "KAPESNotebook x 2 1 2 3 4\n"
    "BOOK MAIN 2 0 393216 10 250 380 230 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0\n"
    "KAPESNotebookPage x 3 2 0\n"
    "NAMEPAGE MAIN 3 0 393216 0 0 380 200 %&Name&% %&&% 64 0\n"
    "KAPESNotebookPage x 4 2 1 5\n"
    "CITYPAGE MAIN 4 0 393216 0 0 380 200 %&City&% %&&% 64 1 PAGESELECT 2 TURNED -1\n"
    "KAPESEntryField x 5 4 0\n"
    "CITY MAIN 5 0 0 10 16 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESPushButton x 6 1 0\n"
    "TURN MAIN 6 0 0 10 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&City&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 TURNPAGE -1\n";

const char* const kBookActions =
    "     D Value           S            256A\n"
    "     C     TURNPAGE      BEGACT\n"
    "     C     'BOOK'        GETATR    'COUNT'       Value\n"
    "     C     'BOOK'        SETATR    'PAGENUMBER'  2\n"
    "     C     'BOOK'        GETATR    'PAGENUMBER'  Value\n"
    "     C     'BOOK'        SETATR    'PAGENUMBER'  3\n"
    "     C                   ENDACT\n"
    "     C     TURNED        BEGACT\n"
    "     C     'BOOK'        GETATR    'PAGENUMBER'  Value\n"
    "     C     'CITYPAGE'    GETATR    'TABLABEL'    Value\n"
    "     C     'CITY'        SETATR    'TEXT'        'Springfield'\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(NotebookRoad, AButtonTurnsTheNotebookAndThePageRunsItsSubroutine) {
  testsupport::FreshAccount account("bookroad");
  const fs::path program = account.work() / "BOOK";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libBOOK.so");
  std::ofstream(account.work() / "BOOK.DUV", std::ios::binary) << kBookDefinitions;
  std::ofstream(account.work() / "BOOK.act", std::ios::binary) << kBookActions;
  std::ofstream(account.work() / "events", std::ios::binary) << "click TURN\n";
  const fs::path shot = account.work() / "book.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  // The turn comes after the button's subroutine: the page is still 1 there.
  for (const char* line : {"VALUE BOOK COUNT '2'\nVALUE BOOK PAGENUMBER '1'\n'BOOK' SETATR 'PAGENUMBER' 3: 39\n",
                           "EVENT CITYPAGE PAGESELECT\nVALUE BOOK PAGENUMBER '2'\nVALUE CITYPAGE TABLABEL 'City'\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // Both tabs' texts; the City page turned to, its field's text selected,
  // nothing else on the page; the button's text.
  // The notebook is the frame's client, from its corner.
  testsupport::expectLooks(shot, {{12, 7, 34, 12, testsupport::Look::ink},
                                      {72, 6, 22, 12, testsupport::Look::ink},
                                      {6, 119, 60, 14, testsupport::Look::blue},
                                      {80, 119, 300, 14, testsupport::Look::noBlue},
                                      {8, 40, 400, 70, testsupport::Look::noInk},
                                      {8, 140, 400, 80, testsupport::Look::noInk},
                                      {36, 274, 30, 12, testsupport::Look::ink}},
                               420, 306);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-notebook.png");
}

// The user clicks the City tab: the Name page's SELPENDING subroutine runs
// while the Name page is still on top (the notebook's page number and the
// page's ONTOP say so), and as it handles the event the notebook stays
// there.
TEST(NotebookRoad, ThePageLeftIsOnTopWhileItsSelPendingRuns) {
  testsupport::FreshAccount account("bookpending");
  const fs::path program = account.work() / "BOOK";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libBOOK.so");
  std::string definitions = kBookDefinitions;
  const std::string from = "%&Name&% %&&% 64 0\n";
  ASSERT_NE(definitions.find(from), std::string::npos);
  definitions.replace(definitions.find(from), from.size(), "%&Name&% %&&% 64 1 SELPENDING 2 LEAVING -1\n");
  std::ofstream(account.work() / "BOOK.DUV", std::ios::binary) << definitions;
  std::ofstream(account.work() / "BOOK.act", std::ios::binary)
      << "     D Value           S            256A\n"
         "     C     TURNPAGE      BEGACT\n"
         "     C                   ENDACT\n"
         "     C     LEAVING       BEGACT\n"
         "     C     'BOOK'        GETATR    'PAGENUMBER'  Value\n"
         "     C     'NAMEPAGE'    GETATR    'ONTOP'       Value\n"
         "     C     'CITYPAGE'    GETATR    'ONTOP'       Value\n"
         "     C                   ENDACT\n"
         "     C     TURNED        BEGACT\n"
         "     C                   ENDACT\n";
  const fs::path shot = account.work() / "pending.png";
  auto start = account.start(program.string());
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "click City\nshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("EVENT NAMEPAGE SELPENDING\nVALUE BOOK PAGENUMBER '1'\nVALUE NAMEPAGE ONTOP '1'\n"
                       "VALUE CITYPAGE ONTOP '0'\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("PAGESELECT"), std::string::npos) << r.out;
  // The Name page on top: the City page's field is not shown.
  testsupport::expectLooks(shot, {{14, 140, 370, 14, testsupport::Look::noBlue},
                                  {14, 60, 370, 180, testsupport::Look::noInk}},
                           420, 306);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-notebook-pending.png");
}

// The tab settings a program sets reach the notebook and read back from
// it: the row of tabs in the middle, slanted tabs, the binding flag; a
// value out of range is refused and changes nothing.
TEST(NotebookRoad, TheTabSettingsReachTheNotebook) {
  testsupport::FreshAccount account("booktabs");
  const fs::path program = account.work() / "BOOK";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libBOOK.so");
  std::ofstream(account.work() / "BOOK.DUV", std::ios::binary) << kBookDefinitions;
  std::ofstream(account.work() / "BOOK.act", std::ios::binary)
      << "     D Value           S            256A\n"
         "     C     TURNPAGE      BEGACT\n"
         "     C     'BOOK'        GETATR    'ALIGNMENT'   Value\n"
         "     C     'BOOK'        GETATR    'TABSHAPE'    Value\n"
         "     C     'BOOK'        GETATR    'BINDING'     Value\n"
         "     C     'BOOK'        SETATR    'ALIGNMENT'   2\n"
         "     C     'BOOK'        SETATR    'TABSHAPE'    3\n"
         "     C     'BOOK'        SETATR    'BINDING'     2\n"
         "     C     'BOOK'        SETATR    'ALIGNMENT'   4\n"
         "     C     'BOOK'        GETATR    'ALIGNMENT'   Value\n"
         "     C     'BOOK'        GETATR    'TABSHAPE'    Value\n"
         "     C     'BOOK'        GETATR    'BINDING'     Value\n"
         "     C                   ENDACT\n"
         "     C     TURNED        BEGACT\n"
         "     C                   ENDACT\n";
  std::ofstream(account.work() / "events", std::ios::binary) << "click TURN\n";
  const fs::path shot = account.work() / "tabs.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  const char* const line = "VALUE BOOK ALIGNMENT '1'\nVALUE BOOK TABSHAPE '1'\nVALUE BOOK BINDING '1'\n"
                           "'BOOK' SETATR 'ALIGNMENT' 4: 39\n"
                           "VALUE BOOK ALIGNMENT '2'\nVALUE BOOK TABSHAPE '3'\nVALUE BOOK BINDING '2'\n";
  EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
  // The tabs' texts in the middle of the row, none at its left.
  testsupport::expectLooks(shot, {{5, 8, 140, 12, testsupport::Look::noInk},
                                  {167, 7, 30, 12, testsupport::Look::ink},
                                  {228, 7, 20, 12, testsupport::Look::ink}});
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-notebook-tabs.png");
}

// A notebook made on a frame window is the frame's client: whatever place
// and size its record gives, it fills the frame's client area from its
// corner, as the page turned to tells.
TEST(NotebookRoad, ANotebookOnAFrameFillsTheFramesClientArea) {
  apprun::testing::StagedApplication app(
      "BOOK",
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
      "KAPESFrameWindow x 1 0 1 2\n"
      "MAIN MAIN 1 0 0 10 10 420 320 0 1 1 %&Customer&% 1 0\n"
      "KAPESNotebook x 2 1 2 3 4\n"
      "BOOK MAIN 2 0 393216 10 250 200 150 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0\n"
      "KAPESNotebookPage x 3 2 0\n"
      "NAMEPAGE MAIN 3 0 393216 0 0 200 120 %&Name&% %&&% 64 0\n"
      "KAPESNotebookPage x 4 2 0\n"
      "CITYPAGE MAIN 4 0 393216 0 0 200 120 %&City&% %&&% 64 1 PAGESELECT 2 TURNED -1\n",
      "     D Value           S            256A\n"
      "     C     TURNED        BEGACT\n"
      "     C     'BOOK'        GETATR    'LEFT'        Value\n"
      "     C     'BOOK'        GETATR    'TOP'         Value\n"
      "     C     'BOOK'        GETATR    'WIDTH'       Value\n"
      "     C     'BOOK'        GETATR    'HEIGHT'      Value\n"
      "     C                   ENDACT\n");
  const auto r = app.run("click City\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  apprun::testing::expectInOutput(r, {"EVENT CITYPAGE PAGESELECT\nVALUE BOOK LEFT '0'\nVALUE BOOK TOP '0'\n"
                                      "VALUE BOOK WIDTH '420'\nVALUE BOOK HEIGHT '306'\n"});
}
