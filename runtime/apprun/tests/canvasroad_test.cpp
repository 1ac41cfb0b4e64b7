// The road of a generated application whose frame window holds a canvas:
// the staged stand-in program started under its component's name in a
// fresh account and driven through the UI script player. The canvas shows
// a tiled picture over its colour and holds two entry fields and two
// buttons, one beyond its right edge, so it scrolls; a button's subroutine
// locks the entry fields' input, and what the user types afterwards is not
// taken, and prints the frame window.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;
using testsupport::expectLooks;
using testsupport::Look;

namespace {

std::string entryField(const char* name, int id, int bottom) {
  return std::string(name) + " MAIN " + std::to_string(id) + " 0 0 10 " + std::to_string(bottom) +
         " 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% "
         "%&&% 0 20 0 0\n";
}

std::string pushButton(const char* name, int id, int left, const char* label, const char* subroutine) {
  return std::string(name) + " MAIN " + std::to_string(id) + " 0 0 " + std::to_string(left) +
         " 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&" + label + "&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 " + subroutine + " -1\n";
}

std::string canvasDefinitions() {
  return std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                     "KAPESFrameWindow x 1 0 1 2\n"
                     "MAIN MAIN 1 0 0 10 10 420 240 0 1 1 %&Canvas&% 1 0\n"
                     "KAPESCanvas x 2 1 5 3 4 5 6 7\n"
                     // Version 5: a light colour, the tiled picture, scrolling on.
                     "CANVAS MAIN 2 0 327680 0 0 400 200 1 0 14741759 1 %&&% 0 0 9 0 0 0 0 0 %&tile.bmp&% 1 1 0\n"
                     "KAPESEntryField x 3 2 0\n") +
         entryField("NAME", 3, 180) + "KAPESEntryField x 4 2 0\n" + entryField("CITY", 4, 140) +
         "KAPESPushButton x 5 2 0\n" + pushButton("LOCK", 5, 10, "Lock", "LOCKIT") +
         "KAPESPushButton x 6 2 0\n" + pushButton("CHECK", 6, 100, "Check", "CHECKIT") +
         "KAPESPushButton x 7 2 0\n" + pushButton("FAR", 7, 560, "Far", "CHECKIT");
}

const char* const kCanvasActions =
    "     D Value           S            256A\n"
    "     C     LOCKIT        BEGACT\n"
    "     C     'CANVAS'      SETATR    'INPUTLOCK'   1\n"
    "     C     'CANVAS'      GETATR    'TILE'        Value\n"
    "     C     'CANVAS'      GETATR    'FILENAME'    Value\n"
    "     C     'CANVAS'      GETATR    'WIDTH'       Value\n"
    "     C     'FAR'         SETATR    'LEFT'        700\n"
    "     C     'CANVAS'      GETATR    'WIDTH'       Value\n"
    "     C     'CANVAS'      SETATR    'BOTTOM'      5\n"
    "     C                   EVAL      %SETATR('MAIN':'MAIN':'PRINTSCALE') =\n"
    "     C                             'Canvas window'\n"
    "     C                   ENDACT\n"
    "     C     CHECKIT       BEGACT\n"
    "     C     'NAME'        GETATR    'TEXT'        Value\n"
    "     C     'CITY'        GETATR    'READONLY'    Value\n"
    "     C                   SETON                                        LR\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(CanvasRoad, TheCanvasScrollsOverItsPartsAndLocksItsEntryFields) {
  apprun::testing::StagedApplication app("CANVAS", canvasDefinitions(), kCanvasActions);
  // A 24 by 24 tile: a dark square in a light one.
  QImage tile(24, 24, QImage::Format_RGB32);
  tile.fill(0xD8E8F8);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) tile.setPixel(x, y, 0x6080C0);
  ASSERT_TRUE(tile.save(QString::fromStdString((app.work() / "tile.bmp").string()), "BMP"));
  const fs::path shot = app.work() / "canvas.png";
  const auto r = app.run("click AT 5 5 IN NAME\n"
                         "type Ann\n"
                         "click Lock\n"
                         "expect Copies:\n"
                         "click Print\n"
                         "click AT 5 5 IN NAME\n"
                         "type Bob\n"
                         "shot " + shot.string() + "\n"
                         "click Check\n"
                         "wait 2000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(
      r, {"EVENT LOCK PRESS\nVALUE CANVAS TILE '1'\nVALUE CANVAS FILENAME 'tile.bmp'\n",
          // The canvas grew to hold the button beyond its edge: 560 + 80.
          "VALUE CANVAS WIDTH '640'\n",
          // Moved further out at run time, the button is still in the
          // scroll bars' reach: 700 + 80.
          "VALUE CANVAS WIDTH '780'\n",
          // The geometry is the frame's to give: read only.
          "'CANVAS' SETATR 'BOTTOM' 5: 38\n",
          // What was typed after the lock was not taken.
          "EVENT CHECK PRESS\nVALUE NAME TEXT 'Ann'\nVALUE CITY READONLY '1'\n"});
  // The tile's dark squares every 24 pixels over its light colour, the
  // text taken before the lock, the second field empty, the buttons.
  expectLooks(shot, {{221, 29, 6, 6, Look::blue}, {221, 101, 6, 6, Look::blue}, {213, 19, 6, 6, Look::noBlue},
                     {14, 28, 30, 12, Look::ink}, {14, 68, 190, 14, Look::noInk}, {36, 146, 30, 12, Look::ink},
                     {120, 146, 40, 12, Look::ink}});
  const fs::path tests = fs::read_symlink("/proc/self/exe").parent_path();
  testsupport::keepPicture(shot, tests, "apprun-road-canvas.png");
  // The frame printed its client area onto a page of its own document.
  const fs::path printed = app.work() / "Canvas_window.pdf";
  ASSERT_TRUE(fs::exists(printed));
  // Its page shows the window at the top left (rendered at 48 dots an
  // inch): the tiles, the text "Ann", the rest of the page empty.
  ASSERT_TRUE(testsupport::renderFirstPage(printed, app.work() / "printed"));
  expectLooks(app.work() / "printed.png", {{12, 12, 200, 100, Look::blue}, {16, 23, 14, 6, Look::ink},
                                           {10, 140, 380, 400, Look::noInk}, {10, 140, 380, 400, Look::noBlue}});
  testsupport::keepPicture(app.work() / "printed.png", tests, "apprun-road-canvas-printed.png");
}

// The frame printed through the print dialog, which shows over it: the
// first print cancelled writes nothing, the second asks for two copies and
// writes one document of two pages into the printer's folder.
TEST(CanvasRoad, AWindowPrintsThroughThePrintDialog) {
  const std::string definitions = "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                                  "KAPESFrameWindow x 1 0 1 2\n"
                                  "MAIN MAIN 1 0 0 10 10 300 160 0 1 1 %&Printed&% 1 0\n"
                                  "KAPESPushButton x 2 1 0\n" +
                                  pushButton("AGAIN", 2, 20, "Again", "PRINTIT");
  apprun::testing::StagedApplication app("PRINTED", definitions,
                                         "     C     PRINTIT       BEGACT\n"
                                         "     C     'MAIN'        SETATR    'PRINT'       'Two copies'\n"
                                         "     C                   ENDACT\n");
  const auto r = app.run("click Again\n"
                         "expect Copies:\n"
                         "click Cancel\n"
                         "click Again\n"
                         "expect Copies:\n"
                         "click AT 5 5 IN copies\n"
                         "key Up\n"
                         "click Print\n"
                         "wait 200\n"
                         "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(app.work()))
    if (entry.path().extension() == ".pdf") documents.push_back(entry.path().filename());
  ASSERT_EQ(documents, std::vector<fs::path>{"Two_copies.pdf"});
  EXPECT_NE(testsupport::readFile(app.work() / "Two_copies.pdf").find("/Count 2"), std::string::npos);
}

namespace {

// Runs a window of one canvas whose subroutine MOVED reads the POSITION of
// the event that runs it, with more subroutines after it; the lines of the
// output about scrolling and presses.
std::string scrollTranscript(const char* component, const std::string& definitions, const char* moreActions,
                             const std::string& script) {
  apprun::testing::StagedApplication app(component, definitions,
                                         std::string("     D Value           S            256A\n"
                                                     "     C     MOVED         BEGACT\n"
                                                     "     C     '*EVENT'      GETATR    'POSITION'    Value\n"
                                                     "     C                   ENDACT\n") +
                                             moreActions);
  const auto r = app.run(script);
  EXPECT_EQ(testsupport::scriptProblems(r, 0), "");
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("SCROLL") != std::string::npos || line.find("POSITION") != std::string::npos ||
        line.find("PRESS") != std::string::npos)
      transcript += line + "\n";
  return transcript;
}

// A frame window holding one canvas; `children` its part entry's count and
// ids of the parts on it.
std::string canvasWindow(const char* title, const char* children, const char* canvasRest, const std::string& parts) {
  return std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                     "KAPESFrameWindow x 1 0 1 2\n"
                     "MAIN MAIN 1 0 0 10 10 420 240 0 1 1 %&") +
         title + "&% 1 0\nKAPESCanvas x 2 1 " + children +
         "\nCANVAS MAIN 2 0 327680 0 0 400 200 1 0 14741759 1 %&&% 0 0 9 0 0 0 0 0 %&&% " + canvasRest + "\n" + parts;
}

}  // namespace

// A scroll bar on a canvas that the user moves fires its SCROLL once a
// move, with the new POSITION: a click on the down arrow steps a line, one
// in the trough below the box a page; the program's own move fires too.
TEST(CanvasRoad, AScrollBarMovedByTheUserFiresItsScroll) {
  const std::string definitions = canvasWindow(
      "Scroll", "2 3 4", "0 0 0",
      "KAPESVScrollBar x 3 2 0\n"
      "BAR MAIN 3 0 393216 30 90 20 100 1 1 0 0 100 10 1 1 SCROLL 2 MOVED -1\n"
      "KAPESPushButton x 4 2 0\n" +
          pushButton("TOP", 4, 100, "Top", "TOTOP"));
  EXPECT_EQ(scrollTranscript("SCROLL", definitions,
                             "     C     TOTOP         BEGACT\n"
                             "     C     'BAR'         SETATR    'POSITION'    1\n"
                             "     C                   ENDACT\n",
                             "click AT 10 95 IN BAR\nwait 100\nclick AT 10 80 IN BAR\nwait 100\nclick Top\nwait "
                             "100\nquit\n"),
            "EVENT BAR SCROLL\nVALUE EVENT POSITION '2'\n"
            "EVENT BAR SCROLL\nVALUE EVENT POSITION '12'\n"
            "EVENT TOP PRESS\nEVENT BAR SCROLL\nVALUE EVENT POSITION '1'\n");
}

// A canvas whose parts reach beyond it scrolls in a view of its own; the
// user's step of the view's scroll bar fires the canvas's SCROLL with the
// bar's new POSITION.
TEST(CanvasRoad, TheCanvasViewScrolledByTheUserFiresItsScroll) {
  const std::string definitions = canvasWindow(
      "Wide", "1 3", "0 1 1 SCROLL 2 MOVED -1", "KAPESPushButton x 3 2 0\n" + pushButton("FAR", 3, 560, "Far", "FARAWAY"));
  // The view fills the frame's client area (420 by 226); its horizontal bar
  // runs along its bottom, 14 high, with 404 of the canvas in sight. One
  // page across goes to the end: the canvas is 640 wide.
  EXPECT_EQ(scrollTranscript("WIDE", definitions,
                             "     C     FARAWAY       BEGACT\n"
                             "     C                   ENDACT\n",
                             "click AT 300 218 IN CANVAS.view\nwait 100\nquit\n"),
            "EVENT CANVAS SCROLL\nVALUE EVENT POSITION '236'\n");
}
