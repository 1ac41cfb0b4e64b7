// What a window's picture shows at known places (for the tests of windows,
// which link Qt): some ink (a dark pixel),
// no ink, some blue (the selection's, a gauge's) or none; a printed
// document by its text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

namespace testsupport {

struct Look {
  int x, y, width, height;
  enum What { ink, noInk, blue, noBlue } what;
};

// The picture is `width` by `height` (0: any) and shows each look.
inline void expectLooks(const std::filesystem::path& shot, const std::vector<Look>& looks, int width = 0,
                        int height = 0) {
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull()) << shot << " is no picture";
  if (width) {
    EXPECT_EQ(picture.width(), width) << shot;
  }
  if (height) {
    EXPECT_EQ(picture.height(), height) << shot;
  }
  for (const Look& look : looks) {
    int inked = 0, blued = 0;
    for (int y = look.y; y < look.y + look.height && y < picture.height(); ++y)
      for (int x = look.x; x < look.x + look.width && x < picture.width(); ++x) {
        const QColor pixel = picture.pixelColor(x, y);
        if (qGray(pixel.rgb()) < 110) ++inked;
        if (pixel.blue() > pixel.red() + 80) ++blued;
      }
    const bool holds = look.what == Look::ink     ? inked > 0
                       : look.what == Look::noInk ? inked == 0
                       : look.what == Look::blue  ? blued > 0
                                                  : blued == 0;
    EXPECT_TRUE(holds) << shot.filename() << " at " << look.x << "," << look.y << " " << look.width << "x"
                       << look.height << ": " << inked << " dark, " << blued << " blue";
  }
}

// A window's picture as the helpers of many tests save it: a picture of
// the window's size that shows its texts (some ink), where the test's own
// looks are not known.
inline void expectWindowPicture(const std::filesystem::path& shot, int width, int height) {
  const QImage picture(QString::fromStdString(shot.string()));
  ASSERT_FALSE(picture.isNull()) << shot << " is no picture";
  EXPECT_EQ(picture.width(), width) << shot;
  EXPECT_EQ(picture.height(), height) << shot;
  int inked = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) inked += qGray(picture.pixel(x, y)) < 110 ? 1 : 0;
  EXPECT_GT(inked, 20) << shot << " shows no text";
}

// What a shell command writes on its standard output.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The text of a PDF file (pdftotext of the setup's printing packages), laid
// out as on the page.
inline std::string pdfText(const std::filesystem::path& pdf) {
  return commandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

// The first page of a PDF file as a PNG (`png` without its ".png", 48 dots
// an inch) by pdftoppm of the setup's printing packages; false when it
// cannot be rendered.
inline bool renderFirstPage(const std::filesystem::path& pdf, const std::filesystem::path& png) {
  const std::string command =
      "pdftoppm -png -r 48 -singlefile '" + pdf.string() + "' '" + png.string() + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace testsupport
