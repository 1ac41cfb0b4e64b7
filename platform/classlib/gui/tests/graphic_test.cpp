// Retained graphics drawn into an image and a printed page: bounds, point
// tests, list order and bundles, and the PDF the print context leaves.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/gui/iprintdc.h"

namespace {

// Draws retained graphics into small images and a PDF, then reads back pixels, bounds and files.
// Shapes take their colours from a bundle, their own or that of the list holding them, and reach
// the target through an IGraphicContext. The mask drops the alpha byte, so a pixel compares as
// plain red, green and blue.
QRgb pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffff; }

TEST(RetainedGraphics, BoundsAndPointTestsFollowTheExclusiveCorner) {
  IGraphicContext gc;
  IGRectangle r(IRectangle(10, 10, 20, 30));
  EXPECT_TRUE(r.containsPoint(IPoint(10, 10), gc));
  // The corner (20, 30) is excluded, so 19 and 29 are the last coordinates inside.
  EXPECT_TRUE(r.containsPoint(IPoint(19, 29), gc));
  EXPECT_FALSE(r.containsPoint(IPoint(20, 15), gc));
  EXPECT_FALSE(r.containsPoint(IPoint(15, 30), gc));
  IGEllipse circle(IPoint(50, 50), 10);
  EXPECT_EQ(circle.boundingRect(gc), IRectangle(40, 40, 60, 60));
  EXPECT_TRUE(circle.containsPoint(IPoint(50, 50), gc));
  // Inside the bounding square but outside the circle: 9 across and 9 down is about 12.7 from the
  // centre, more than the radius of 10.
  EXPECT_FALSE(circle.containsPoint(IPoint(41, 41), gc));
  IGLine line(IPoint(30, 5), IPoint(10, 25));
  // The ends are sorted per axis, and the far side is one past the largest coordinate: 30 becomes
  // 31, 25 becomes 26.
  EXPECT_EQ(line.boundingRect(gc), IRectangle(10, 5, 31, 26));
  IGString text("Sales", IPoint(7, 8));
  const ISize s = text.textSize();
  EXPECT_GT(s.width(), 0);
  EXPECT_EQ(text.boundingRect(gc), IRectangle(IPoint(7, 8), s));
  text.setTurned(true);
  // Turned text keeps its origin and swaps width and height.
  EXPECT_EQ(text.boundingRect(gc), IRectangle(7, 8, 7 + s.height(), 8 + s.width()));
}

TEST(RetainedGraphics, ListsOwnOrderAndLendTheirBundle) {
  IGList list;
  IGraphicBundle red;
  red.setPenColor(IColor::red).setFillColor(IColor::red);
  list.setBundle(red);
  list.add(std::make_unique<IGRectangle>(IRectangle(0, 0, 10, 10)));
  IGraphicBundle blue;
  blue.setPenColor(IColor::blue).setFillColor(IColor::blue);
  list.add(std::make_unique<IGRectangle>(IRectangle(5, 5, 15, 15))).setBundle(blue).setId(7);
  // Goes in front of the others, shifting them up, and has no bundle, so it is drawn in the list's
  // red.
  list.insert(0, std::make_unique<IGRectangle>(IRectangle(20, 0, 25, 5)));
  IGraphicContext measure;
  EXPECT_EQ(list.boundingRect(measure), IRectangle(0, 0, 25, 15));
  EXPECT_EQ(list.as<IGRectangle>(0).enclosingRect(), IRectangle(20, 0, 25, 5));

  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The painter lives in its own block because it must finish before the pixels are read.
    QPainter p(&img);
    IGraphicContext gc(p);
    list.drawOn(gc);
  }
  EXPECT_EQ(pixel(img, 2, 2), 0xff0000u);    // the list's bundle
  EXPECT_EQ(pixel(img, 8, 8), 0x0000ffu);    // drawn later, own bundle
  EXPECT_EQ(pixel(img, 14, 14), 0x0000ffu);  // last pixel inside
  EXPECT_EQ(pixel(img, 15, 15), 0xffffffu);  // the corner is excluded
  EXPECT_EQ(pixel(img, 22, 2), 0xff0000u);

  // Ownership passes to the caller, so the second removal of the same id finds nothing.
  std::unique_ptr<IGraphic> taken = list.removeId(7);
  ASSERT_TRUE(taken);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.removeId(7));
}

// Angles start at the right and run counter-clockwise. About the centre (20, 20), the point (28,
// 12) lies in the slice, and the other two lie in neighbouring quarters.
TEST(RetainedGraphics, APieSliceFillsItsSweepOnly) {
  IGPie slice(IRectangle(0, 0, 40, 40), 0, 90);  // upper right quarter
  IGraphicBundle b;
  b.setPenColor(IColor::green).setFillColor(IColor::green);
  slice.setBundle(b);
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    IGraphicContext gc(p);
    slice.drawOn(gc);
  }
  EXPECT_EQ(pixel(img, 28, 12), 0x00ff00u);
  EXPECT_EQ(pixel(img, 12, 12), 0xffffffu);
  EXPECT_EQ(pixel(img, 28, 28), 0xffffffu);
}

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t countOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(PrintDeviceContext, PrintsPagesIntoAPdfAndLeavesNothingOnFailure) {
  // The process id keeps parallel runs out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("printdc_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path pdf = dir / "page.pdf";
  {
    IPrintDeviceContext dc;
    ASSERT_TRUE(dc.startDoc(pdf.string().c_str(), "test"));
    EXPECT_GT(dc.pageSize().width(), 600);
    EXPECT_GT(dc.pageSize().height(), dc.pageSize().width());
    IGRectangle(IRectangle(10, 10, 200, 100)).drawOn(dc.graphicContext());
    EXPECT_FALSE(std::filesystem::exists(pdf));  // not before the document ends
    ASSERT_TRUE(dc.endDoc());
  }
  const std::string doc = readAll(pdf);
  EXPECT_EQ(doc.rfind("%PDF", 0), 0u);
  // The character after the word keeps "/Type /Pages", the page tree, out of the count.
  EXPECT_EQ(countOf(doc, "/Type /Page\n") + countOf(doc, "/Type /Page\r") +
                countOf(doc, "/Type /Page "),
            1u);
  {
    IPrintDeviceContext dc;
    ASSERT_TRUE(dc.startDoc((dir / "dropped.pdf").string().c_str(), "test"));
    dc.abortDoc();
    EXPECT_FALSE(dc.endDoc());
  }
  {
    IPrintDeviceContext dc;
    EXPECT_FALSE(dc.startDoc((dir / "no" / "such" / "dir.pdf").string().c_str(), "test"));
  }
  // Only page.pdf may remain; neither the aborted document nor the failed start leaves a file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(dir);
}

}  // namespace
