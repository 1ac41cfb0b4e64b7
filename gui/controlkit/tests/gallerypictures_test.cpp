// The gallery from the build tree with its real command line: the picture
// controls' shots (their lines and the PNGs' sizes) and --picture.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <sys/wait.h>

#include "gui/controlkit/tests/picturefixtures.h"
#include "platform/testsupport/testsupport.h"

namespace {

// Runs the gallery through the shell without a display and checks the image files it leaves
// behind. The helper builds the command, collects the printed text and turns the shell's result
// into an exit status, which the tests check before they open a picture. One test compares printed
// sizes with PNG sizes; the other has single JPEG files drawn with --picture, among them one that
// must be refused.
struct GalleryRun {
  int status = -1;
  std::string out;
};

// Arguments are test-made paths and fixed words; each is quoted.
GalleryRun gallery(const std::vector<std::string>& args) {
  std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(CONTROLGALLERY_PROGRAM) + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // Error output joins standard output, so failed checks can print it and the refusal message can
  // be searched for in the same string.
  command += " 2>&1";
  GalleryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // A run that did not exit normally counts as -1, the same value as when the pipe could not be
  // opened.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(GalleryPictures, ShotsAreWrittenWithTheSizesTheyTell) {
  testsupport::TempDir dir("gallery");
  const GalleryRun run = gallery({(dir.path() / "shots").string()});
  ASSERT_EQ(run.status, 0) << run.out;
  std::map<std::string, std::pair<int, int>> told;
  std::istringstream lines(run.out);
  for (std::string name; lines >> name;) {
    int w = 0, h = 0;
    // A line whose second and third words are not numbers puts the stream in a failed state. That
    // must be cleared first, because ignore skips nothing on a failed stream.
    if (lines >> w >> h) told[name] = {w, h};
    else lines.clear(), lines.ignore(1 << 20, '\n');  // Qt's own notes
  }
  for (const char* name : {"image-bitmap-fit", "image-jpeg-magnified", "canvas-tiled", "canvas-stretched",
                           "pushbuttons-graphic-colour", "mediapanel-all-playing", "mediapanel-stop-play", "ocx-gauge-lamp",
                           "ocx-property-page"}) {
    SCOPED_TRACE(name);
    // Stops before told[name] below could insert a 0 by 0 entry for a shot that was not printed.
    ASSERT_TRUE(told.count(name)) << run.out;
    const QImage png(QString::fromStdString((dir.path() / "shots" / (std::string(name) + ".png")).string()));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(std::make_pair(png.width(), png.height()), told[name]);
  }
}

TEST(GalleryPictures, PictureShowsAFileOrRefusesIt) {
  testsupport::TempDir dir("gallery");
  const std::string jpeg = (dir.path() / "Photo.JPG").string(), out = (dir.path() / "out.png").string();
  ASSERT_TRUE(picturetest::writeImage(picturetest::gradient(30, 20), jpeg, "JPG"));
  // Found without case, shown at its size inside a one-pixel border.
  GalleryRun run = gallery({"--picture", (dir.path() / "photo.jpg").string(), out});
  ASSERT_EQ(run.status, 0) << run.out;
  const QImage png(QString::fromStdString(out));
  // 30 by 20 plus one border pixel on each side gives 32 by 22.
  EXPECT_EQ(png.size(), QSize(32, 22));
  EXPECT_EQ(png.pixel(0, 0), qRgb(0, 0, 0));

  ASSERT_TRUE(picturetest::writeCmykJpeg((dir.path() / "print.jpg").string(), 9, 9));
  run = gallery({"--picture", (dir.path() / "print.jpg").string(), out});
  EXPECT_EQ(run.status, 0) << run.out;
  // The same output path is used again, so 11 by 11 (9 plus 2) also shows that this run replaced
  // the earlier 32 by 22 picture.
  EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(11, 11));

  std::FILE* bad = std::fopen((dir.path() / "bad.jpg").string().c_str(), "wb");
  ASSERT_NE(bad, nullptr);
  std::fputs("not a picture", bad);
  std::fclose(bad);
  run = gallery({"--picture", (dir.path() / "bad.jpg").string(), (dir.path() / "none.png").string()});
  // The name ends in .jpg but the content is plain text: the run must fail, name the file and
  // leave no output picture.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("bad.jpg"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.png"));
}

}  // namespace
