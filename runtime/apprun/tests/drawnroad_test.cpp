// The road of a generated application with the drawn and picture parts:
// the staged stand-in program started under its component's name in a
// fresh account, a window with a calendar, a graph, a graphic push button
// and an image. Pressing the button runs a subroutine that sets the
// calendar's date and marks a day, builds the graph's bars, loads another
// picture and prints the image; turning the calendar's month runs another.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

const char* const kPicturesDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 560 320 0 1 1 %&Pictures&% 1 0\n"
    "KAPESCalendar x 2 1 0\n"
    "CAL MAIN 2 0 0 10 210 220 200 0 0 0 24592 %&MMONTH YYEAR&% 2 MTHCHANGE 2 CALMONTH -1 YEARCHANGE 2 CALYEAR -1\n"
    "KAPESGraph x 3 1 0\n"
    "GRAPH MAIN 3 0 0 240 260 300 250 1 0 65280 0 0 256 %&Sales&% %&Month&% %&Units&% 0\n"
    "KAPESGraphicPushButton x 4 1 0\n"
    "GPB MAIN 4 0 0 20 42 64 48 0 1 1 %&&% 0 0 0 %&first.bmp&% 0 1 PRESS 2 PICTURES -1\n"
    "KAPESImage x 5 1 0\n"
    "IMG MAIN 5 0 0 100 20 120 80 0 1 1 1 0 %&&% 0 %&first.bmp&% 0 0 0\n";

const char* const kPicturesActions =
    "     D Value           S            256A\n"
    "     C     PICTURES      BEGACT\n"
    "     C     'CAL'         SETATR    'CURDATE'     '20240229'\n"
    "     C     'CAL'         GETATR    'CURDATE'     Value\n"
    "     C     'CAL'         SETATR    'WORKDATE'    '20240214'\n"
    "     C     'CAL'         SETATR    'DATETEXT'    'Gift'\n"
    "     C     'CAL'         SETATR    'DATERECT'    1\n"
    "     C     'CAL'         SETATR    'CLEARDATE'   1\n"
    "     C     'CAL'         GETATR    'DATETEXT'    Value\n"
    "     C     'CAL'         SETATR    'SHOWRECTS'   1\n"
    "     C     'CAL'         SETATR    'SHOWTEXTS'   1\n"
    "     C     'CAL'         SETATR    'WORKMONTH'   13\n"
    "     C     'CAL'         GETATR    'WORKDATE'    Value\n"
    "     C     'CAL'         SETATR    'COLORMIX'    'red'\n"
    "     C     'CAL'         SETATR    'COLORAREA'   3\n"
    "     C     'CAL'         SETATR    'COLORMIX'    '255:236:170'\n"
    "     C     'CAL'         SETATR    'COLORAREA'   16\n"
    "     C     'CAL'         SETATR    'COLORMIX'    '0:0:200'\n"
    "     C     'GRAPH'       SETATR    'NEWGRAPH'    1\n"
    "     C     'GRAPH'       SETATR    'DATUMGROUP'  1\n"
    "     C     'GRAPH'       SETATR    'DATUMINDEX'  1\n"
    "     C     'GRAPH'       SETATR    'DATUMVALUE'  40\n"
    "     C     'GRAPH'       SETATR    'DATUMLABEL'  'Jan'\n"
    "     C     'GRAPH'       SETATR    'DATUMINDEX'  2\n"
    "     C     'GRAPH'       SETATR    'DATUMVALUE'  75\n"
    "     C     'GRAPH'       SETATR    'DATUMLABEL'  'Feb   '\n"
    "     C     'GRAPH'       SETATR    'DATUMINDEX'  3\n"
    "     C     'GRAPH'       SETATR    'DATUMVALUE'  55\n"
    "     C     'GRAPH'       SETATR    'DATUMLABEL'  'Mar'\n"
    "     C     'GRAPH'       SETATR    'FILLSTYLE'   4\n"
    "     C     'GRAPH'       SETATR    'GROUPLABEL'  'First  '\n"
    "     C     'GRAPH'       SETATR    'BUILDGRAPH'  1\n"
    "     C     'GRAPH'       GETATR    'DATUMLABEL'  Value\n"
    "     C     'GRAPH'       GETATR    'FILLSTYLE'   Value\n"
    "     C     'GRAPH'       GETATR    'GROUPLABEL'  Value\n"
    "     C     'GRAPH'       SETATR    'COLORINDEX'  16\n"
    "     C     'GRAPH'       GETATR    'COLORINDEX'  Value\n"
    "     C     'IMG'         SETATR    'FILENAME'    'second.bmp'\n"
    "     C     'IMG'         GETATR    'FILENAME'    Value\n"
    "     C     'IMG'         SETATR    'FILENAME'    'missing.bmp'\n"
    "     C     'IMG'         GETATR    'FILENAME'    Value\n"
    "     C     'IMG'         SETATR    'PRINTSCALE'  'Pictures'\n"
    "     C                   ENDACT\n"
    "     C     CALMONTH      BEGACT\n"
    "     C     'CAL'         GETATR    'CURDATE'     Value\n"
    "     C     'CAL'         SETATR    'WORKDATE'    '20240315'\n"
    "     C     'CAL'         SETATR    'DATETEXT'    'Due'\n"
    "     C     'CAL'         SETATR    'DATERECT'    1\n"
    "     C                   ENDACT\n"
    "     C     CALYEAR       BEGACT\n"
    "     C     'CAL'         GETATR    'CURYEAR'     Value\n"
    "     C                   ENDACT\n";

void writePicture(const fs::path& file, int width, int height, unsigned colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  for (int x = 0; x < width; ++x) picture.setPixel(x, x * height / width, 0xFFFFFF);
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "BMP"));
}

}  // namespace

TEST(PicturesRoad, SubroutinesDriveTheCalendarGraphAndPictures) {
  testsupport::FreshAccount account("drawnroad");
  const fs::path program = account.work() / "PICTURES";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libPICTURES.so");
  std::ofstream(account.work() / "PICTURES.DUV", std::ios::binary) << kPicturesDefinitions;
  std::ofstream(account.work() / "PICTURES.act", std::ios::binary) << kPicturesActions;
  writePicture(account.work() / "first.bmp", 40, 30, 0x2060C0);
  writePicture(account.work() / "second.bmp", 100, 70, 0xC04020);
  std::ofstream(account.work() / "events", std::ios::binary)
      << "click GPB\nwait 200\nkey CAL PAGEDOWN\nwait 200\n";
  const fs::path shot = account.work() / "pictures.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  // The image prints through the print dialog.
  const auto r = testsupport::runScript(start, "expect Copies:\nclick Print\n");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"EVENT GPB PRESS\n", "VALUE CAL CURDATE '20240229'\n",
                           // Marking the working date active keeps its text.
                           "VALUE CAL DATETEXT 'Gift'\n",
                           // Month 13 of February 2024 is January 2025.
                           "VALUE CAL WORKDATE '20250114'\n",
                           // The label's trailing blanks are not kept.
                           "VALUE GRAPH DATUMLABEL 'Mar'\n",
                           // The current datum's fill style and its group's label, the chart's.
                           "VALUE GRAPH FILLSTYLE '4'\nVALUE GRAPH GROUPLABEL 'First'\n",
                           // Any colour index is taken; the part answers the one it shows.
                           "VALUE GRAPH GROUPLABEL 'First'\nVALUE GRAPH COLORINDEX '0'\n",
                           "VALUE IMG FILENAME 'second.bmp'\n", "'IMG' SETATR 'FILENAME' 'missing.bmp': 39\n",
                           "VALUE IMG FILENAME 'second.bmp'\n",
                           // The page-down key turns the calendar to March: no year change.
                           "EVENT CAL MTHCHANGE\nVALUE CAL CURDATE '20240329'\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out << r.err;
  EXPECT_EQ(r.out.find("YEARCHANGE"), std::string::npos) << r.out;
  // The image part printed its picture (the second file, a dark red
  // square) at the top left of its page (rendered at 48 dots an inch),
  // nothing else on the page.
  ASSERT_TRUE(testsupport::renderFirstPage(account.work() / "Pictures.pdf", account.work() / "printed"));
  testsupport::expectLooks(account.work() / "printed.png",
                               {{20, 120, 60, 60, testsupport::Look::ink},
                                {200, 30, 80, 40, testsupport::Look::ink},
                                {10, 240, 380, 300, testsupport::Look::noInk},
                                {320, 10, 70, 200, testsupport::Look::noInk}});
  testsupport::keepPicture(account.work() / "printed.png", fs::read_symlink("/proc/self/exe").parent_path(),
                           "apprun-road-pictures-printed.png");
  // The calendar's grid background (colour area 3) and its day numbers
  // (area 16) in the colours the subroutine gave them.
  const QImage picture(QString::fromStdString(shot.string()));
  int grid = 0, numbers = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      grid += c == QColor(255, 236, 170) ? 1 : 0;
      numbers += c == QColor(0, 0, 200) ? 1 : 0;
    }
  EXPECT_GT(grid, 2000);
  EXPECT_GT(numbers, 20);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-pictures.png");
}

namespace {

// A container and a slider whose pointer events have subroutines, and a
// thick, rounded outline box that the pointer's coming colours red.
const char* const kPointerDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 3 2 3 4\n"
    "MAIN MAIN 1 0 0 10 10 460 340 0 1 1 %&Parts&% 1 0\n"
    "KAPESContainerControl x 2 1 0\n"
    "BOX MAIN 2 0 393216 10 320 200 150 0 0 0 0 0 1 1 0 0 %&Items&% 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 0 5 2 0 0 "
    "2 MOUSEENTER 0 ENTERED -1 MOUSEEXIT 0 LEFT -1\n"
    "KAPESSlider x 3 1 0\n"
    "LEVEL MAIN 3 0 65536 230 300 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 "
    "2 MOUSEENTER 0 ENTERED -1 MOUSEEXIT 0 LEFT -1\n"
    "KAPESOutlineBox x 4 1 0\n"
    "LOOK MAIN 4 0 196608 20 150 400 120 0 0 10 0 1 0\n";

const char* const kPointerActions =
    "     C     ENTERED       BEGACT\n"
    "     C     'LOOK'        SETATR    'FOREMIX'     '200:0:0'\n"
    "     C                   ENDACT\n"
    "     C     LEFT          BEGACT\n"
    "     C                   ENDACT\n";

}  // namespace

TEST(PicturesRoad, ThePointerGoesFromPartToPartAndTheOutlineShowsItsColour) {
  testsupport::FreshAccount account("pointerroad");
  const fs::path program = account.work() / "POINTER";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libPOINTER.so");
  std::ofstream(account.work() / "POINTER.DUV", std::ios::binary) << kPointerDefinitions;
  std::ofstream(account.work() / "POINTER.act", std::ios::binary) << kPointerActions;
  const fs::path shot = account.work() / "pointer.png";
  auto start = account.start(program.string(), {});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "hover AT 50 50 IN BOX\nwait 200\nhover AT 50 20 IN LEVEL\nwait 200\n"
                                               "hover AT 60 60 IN BOX\nwait 200\nshot " + shot.string() + "\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string seen;
  for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = r.out.substr(at, end - at);
    if (line.find("MOUSEENTER") != std::string::npos || line.find("MOUSEEXIT") != std::string::npos)
      seen += line + "\n";
  }
  EXPECT_EQ(seen, "EVENT BOX MOUSEENTER\nEVENT BOX MOUSEEXIT\nEVENT LEVEL MOUSEENTER\nEVENT LEVEL MOUSEEXIT\n"
                  "EVENT BOX MOUSEENTER\n")
      << r.out;
  // The outline (20, 30 to 420, 150 in the window) is red and two pixels
  // wide along its top; its rounded corner leaves the very corner alone.
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull());
  auto red = [&](int x, int y) {
    const QColor c = picture.pixelColor(x, y);
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
  };
  EXPECT_TRUE(red(200, 30) && red(200, 31)) << "the top line";
  EXPECT_FALSE(red(200, 33)) << "inside";
  EXPECT_FALSE(red(20, 30)) << "the corner";
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-pointer.png");
}

namespace {

// A graph of eight items of one group, coloured each its own by the press.
const char* const kEightBarsDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 2 2 3\n"
    "MAIN MAIN 1 0 0 10 10 460 340 0 1 1 %&Chart&% 1 0\n"
    "KAPESGraph x 2 1 0\n"
    "GRAPH MAIN 2 0 0 10 290 420 260 1 0 65280 0 0 256 %&Sales&% %&Month&% %&Units&% 0\n"
    "KAPESPushButton x 3 1 0\n"
    "GO MAIN 3 0 0 10 20 80 24 0 1 1 1 0 1 0 %&&% 0 %&Go&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 FILL -1\n";

std::string eightBarsActions() {
  std::string out = "     C     FILL          BEGACT\n"
                    "     C     'GRAPH'       SETATR    'NEWGRAPH'    1\n"
                    "     C     'GRAPH'       SETATR    'DATUMGROUP'  1\n";
  for (int i = 1; i <= 8; ++i)
    out += "     C     'GRAPH'       SETATR    'DATUMINDEX'  " + std::to_string(i) +
           "\n     C     'GRAPH'       SETATR    'DATUMVALUE'  50\n";
  return out + "     C     'GRAPH'       SETATR    'BUILDGRAPH'  1\n"
               "     C     'GRAPH'       SETATR    'EQPTCOLOR'   1\n"
               "     C                   ENDACT\n";
}

}  // namespace

// "EQPTCOLOR" gives each of eight bars a colour of its own, none the white
// of the plot: across the bars' middle eight colours stand side by side.
TEST(PicturesRoad, EachOfEightBarsGetsItsOwnColour) {
  testsupport::FreshAccount account("drawnroad-eightbars");
  const fs::path program = account.work() / "CHART";
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / "libCHART.so");
  std::ofstream(account.work() / "CHART.DUV", std::ios::binary) << kEightBarsDefinitions;
  std::ofstream(account.work() / "CHART.act", std::ios::binary) << eightBarsActions();
  std::ofstream(account.work() / "events", std::ios::binary) << "click GO\nwait 300\n";
  const fs::path shot = account.work() / "bars.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull());
  // The runs of one colour at least 10 pixels long along the middle row.
  std::vector<QRgb> runs;
  const int y = picture.height() / 2 - 20;
  for (int x = 0, length = 0; x < picture.width(); ++x) {
    const QRgb c = picture.pixel(x, y);
    length = x > 0 && picture.pixel(x - 1, y) == c ? length + 1 : 1;
    if (length == 10 && qGray(c) < 250 && c != qRgb(0, 0, 0)) runs.push_back(c);
  }
  ASSERT_EQ(runs.size(), 8u) << "bars across row " << y;
  for (std::size_t i = 0; i < runs.size(); ++i)
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(runs[i], runs[k]) << "bars " << k + 1 << " and " << i + 1;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-eightbars.png");
}

// "YDIVISOR" divides the chart's y axis: four intervals show five tick
// marks along the axis (0, 25, 50, 75 and 100 for bars up to 100), where
// the chart alone shows two.
TEST(PicturesRoad, TheYDivisorDividesTheChartsYAxis) {
  std::string actions = "     D Value           S            256A\n     C     FILL          BEGACT\n"
                        "     C     'GRAPH'       SETATR    'NEWGRAPH'    1\n"
                        "     C     'GRAPH'       SETATR    'DATUMGROUP'  1\n";
  for (int i = 1; i <= 4; ++i)
    actions += "     C     'GRAPH'       SETATR    'DATUMINDEX'  " + std::to_string(i) +
               "\n     C     'GRAPH'       SETATR    'DATUMVALUE'  " + std::to_string(25 * i) + "\n";
  actions += "     C     'GRAPH'       SETATR    'BUILDGRAPH'  1\n"
             "     C     'GRAPH'       SETATR    'YDIVISOR'    4\n"
             "     C     'GRAPH'       GETATR    'YDIVISOR'    Value\n     C                   ENDACT\n";
  apprun::testing::StagedApplication app("CHART", kEightBarsDefinitions, actions);
  const fs::path shot = app.work() / "ticks.png";
  const auto r = app.run("click Go\nwait 300\nshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("VALUE GRAPH YDIVISOR '4'"), std::string::npos) << r.out;
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull());
  const auto dark = [&picture](int x, int y) { return qGray(picture.pixel(x, y)) < 100; };
  // The y axis: the rightmost long dark line of the left half (the chart's
  // border stands left of it; the bars there are short).
  int axis = -1, top = 0, bottom = 0;
  for (int x = 0; x < picture.width() / 2; ++x)
    for (int y = 0, run = 0; y < picture.height(); ++y) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > 150) axis = x, top = y - run + 1, bottom = y;
    }
  ASSERT_GT(axis, 5) << "no y axis";
  // The tick marks end at the axis, along it: runs of rows with a dark
  // pixel just left of it.
  int marks = 0;
  for (int y = top - 3, inMark = 0; y <= bottom + 3; ++y) {
    bool any = false;
    for (int x = axis - 5; x < axis - 1; ++x) any = any || dark(x, y);
    if (any && !inMark) ++marks;
    inMark = any;
  }
  EXPECT_EQ(marks, 5);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-ydivisor.png");
}
