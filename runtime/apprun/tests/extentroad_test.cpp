// Parts whose records give places and sizes past any screen: the staged
// program clamps each position and size it reads to the bound of a part's
// extent, 3,000 pixels as in the design editor, so it shows the window and
// runs its subroutines instead of failing in a paint.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

std::string extentDefinitions(const std::string& frame, const std::string& field) {
  return "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
         "KAPESFrameWindow x 1 0 1 2\n"
         "MAIN MAIN 1 0 0 10 10 " + frame + " 0 1 1 %&Extents&% 1 1 CREATE 2 SIZES -1\n"
         "KAPESEntryField x 2 1 0\n"
         "NAME MAIN 2 0 0 " + field + " 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% "
         "%&&% %&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n";
}

const char* const kExtentSizes =
    "     D Value           S            256A\n"
    "     C     SIZES         BEGACT\n"
    "     C     'MAIN'        GETATR    'WIDTH'       Value\n"
    "     C     'MAIN'        GETATR    'HEIGHT'      Value\n"
    "     C     'NAME'        GETATR    'LEFT'        Value\n"
    "     C     'NAME'        GETATR    'WIDTH'       Value\n"
    "     C     'NAME'        GETATR    'HEIGHT'      Value\n"
    "     C                   ENDACT\n";

TEST(ExtentRoad, PlacesAndSizesPastTheBoundAreClampedToIt) {
  struct Case {
    const char* name;
    const char* frame;  // width and height
    const char* field;  // left, bottom, width and height
    const char* answers[5];
  };
  const Case cases[] = {
      {"wide frame", "10000000 200", "100 120 200 24",
       {"MAIN WIDTH '3000'", "MAIN HEIGHT '200'", "NAME LEFT '100'", "NAME WIDTH '200'", "NAME HEIGHT '24'"}},
      {"high frame", "300 16777215", "20 120 200 24",
       {"MAIN WIDTH '300'", "MAIN HEIGHT '3000'", "NAME LEFT '20'", "NAME WIDTH '200'", "NAME HEIGHT '24'"}},
      {"wide field far out", "400 200", "-2147483648 120 10000000 16777215",
       {"MAIN WIDTH '400'", "MAIN HEIGHT '200'", "NAME LEFT '-3000'", "NAME WIDTH '3000'", "NAME HEIGHT '3000'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apprun::testing::StagedApplication app("EXTENTS", extentDefinitions(c.frame, c.field), kExtentSizes);
    const fs::path shot = app.work() / "extents.png";
    const auto run = app.run("expect Extents\ntype typed\nshot " + shot.string() + "\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* answer : c.answers)
      apprun::testing::expectInOutput(run, {("VALUE " + std::string(answer) + "\n").c_str()});
    // The window as the clamped record gives it (the title bar's height
    // below the frame's), with the field's white box where it shows.
    const QImage picture(QString::fromStdString(shot.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 3000);
    EXPECT_LE(picture.height(), 3000);
    int longestWhite = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0, white = 0; x < picture.width(); ++x) {
        white = picture.pixelColor(x, y) == QColor(Qt::white) ? white + 1 : 0;
        longestWhite = std::max(longestWhite, white);
      }
    if (std::string(c.answers[2]) != "NAME LEFT '-3000'") {
      EXPECT_GE(longestWhite, 180);
    }
    testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(),
                             "apprun-extent-" + std::to_string(&c - cases) + ".png");
  }
}

}  // namespace
