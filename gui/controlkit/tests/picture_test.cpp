// The picture controls: decoding JPEG pictures as Qt's own decoder does,
// the bitmap helpers, the image control's loading and magnification, the
// canvas's tiles, the graphic push button and the colour push button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <fstream>

#include "gui/controlkit/media/acanvas.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/picturefile.h"
#include "gui/controlkit/tests/picturefixtures.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"

using namespace controlkit;
using picturetest::gradient;
using testsupport::TempDir;

namespace {

std::string at(const TempDir& dir, const char* name) { return (dir.path() / name).string(); }

// The pixel buffer belongs to the caller and is released with free after its rows are copied. They
// go one by one because a QImage pads scan lines to four bytes: at width 7 the packed row has 21
// bytes and the image's row 24. When decoding fails, data is null and the result is a null image.
QImage decodedByUs(const std::string& path, std::string* message = nullptr) {
  RgbPixels px = JpegFileToRGB(path, message);
  if (!px.data) return QImage();
  QImage image(int(px.width), int(px.height), QImage::Format_RGB888);
  for (unsigned y = 0; y < px.height; ++y)
    std::copy_n(px.data + std::size_t(y) * px.width * 3, px.width * 3, image.scanLine(int(y)));
  std::free(px.data);
  return image;
}

QImage decodedByQt(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

// Grabbing renders the widget, so a call also runs its paint code; the canvas tests use it for
// that effect even where they drop the image.
QImage shown(const IWindow& w) { return w.impl().widget->grab().toImage().convertToFormat(QImage::Format_RGB888); }

TEST(Jpeg, EveryComponentCountDecodesToQtsPixels) {
  TempDir dir("jpeg");
  // An odd width makes the padded rows of the bitmap differ from the packed ones.
  ASSERT_TRUE(picturetest::writeImage(gradient(7, 5), at(dir, "rgb.jpg"), "JPG"));
  ASSERT_TRUE(picturetest::writeImage(gradient(7, 5).convertToFormat(QImage::Format_Grayscale8), at(dir, "grey.jpg"), "JPG"));
  ASSERT_TRUE(picturetest::writeCmykJpeg(at(dir, "cmyk.jpg"), 7, 5));
  for (const char* name : {"rgb.jpg", "grey.jpg", "cmyk.jpg"}) {
    SCOPED_TRACE(name);
    const QImage ours = decodedByUs(at(dir, name)), qts = decodedByQt(at(dir, name));
    // Two null images would compare equal, so the reference has to be a real picture first.
    ASSERT_FALSE(qts.isNull());
    EXPECT_EQ(ours, qts);
    // Through the image control: channel swap, flip and padded rows undone.
    IFrameWindow frame(IString("jpeg"), 1);
    AImage image(5, &frame, &frame, IRectangle(0, 0, 60, 40), 0, 0, 0, 0);
    ASSERT_EQ(image.setFileName(IString(at(dir, name))), 1);
    ASSERT_NE(image.bitmapControl(), nullptr);
    EXPECT_EQ(image.bitmapControl()->picture().convertToFormat(QImage::Format_RGB888), qts);
    EXPECT_EQ(image.pictureSize(), ISize(7, 5));
  }
  // Grey comes out as three equal bytes.
  const QImage grey = decodedByUs(at(dir, "grey.jpg"));
  const QRgb p = grey.pixel(3, 2);
  EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
}

TEST(Jpeg, BrokenOrMissingFilesAreRefusedWithAMessage) {
  TempDir dir("jpeg");
  ASSERT_TRUE(picturetest::writeImage(gradient(16, 16), at(dir, "whole.jpg"), "JPG"));
  std::string bytes;
  {
    std::ifstream in(at(dir, "whole.jpg"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(at(dir, "cut.jpg"), std::ios::binary) << bytes.substr(0, 20);
  std::ofstream(at(dir, "text.jpg")) << "no picture here";
  for (const char* name : {"cut.jpg", "text.jpg", "missing.jpg"}) {
    SCOPED_TRACE(name);
    std::string message;
    EXPECT_TRUE(decodedByUs(at(dir, name), &message).isNull());
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  // The image control keeps its previous name and shows nothing new.
  IFrameWindow frame(IString("jpeg"), 1);
  AImage image(5, &frame, &frame, IRectangle(0, 0, 60, 40), 0, 0, 0, 0);
  ASSERT_EQ(image.setFileName(IString(at(dir, "whole.jpg"))), 1);
  EXPECT_EQ(image.setFileName(IString(at(dir, "cut.jpg"))), 0);
  EXPECT_EQ(std::string(image.filename().c_str()), at(dir, "whole.jpg"));
  // The picture shown before is taken down although its name stays, so after a refused JPEG
  // filename() does not tell what is on display.
  EXPECT_EQ(image.bitmapControl(), nullptr);
  EXPECT_FALSE(image.jpegMessage().empty());
}

TEST(Bitmap, HelpersPadFlipAndSwap) {
  // A row takes three bytes a pixel, rounded up to a multiple of four: width 1 gives 3 and so 4,
  // width 5 gives 15 and so 16, while width 4 gives 12 and needs no padding.
  struct Case { unsigned width, stride; } cases[] = {{1, 4}, {4, 12}, {5, 16}, {3, 12}};
  for (const Case& c : cases) {
    std::vector<unsigned char> rows(c.width * 3 * 2, 7);
    unsigned stride = 0;
    unsigned char* aligned = MakeDwordAlignedBuf(rows.data(), c.width, 2, &stride);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(stride, c.stride) << c.width;
    EXPECT_EQ(aligned[stride], 7);  // the second row starts at the stride
    std::free(aligned);
  }
  unsigned char three[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // one pixel a row
  ASSERT_TRUE(VertFlipBuf(three, 3, 3));
  EXPECT_EQ(std::vector<unsigned char>(three, three + 9), (std::vector<unsigned char>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
  // The swap works in place on the flipped bytes, so the first pixel is now 7, 8, 9 and becomes 9,
  // 8, 7. It counts pixels a row, 1 here, where the flip took bytes a row, 3.
  ASSERT_TRUE(BGRFromRGB(three, 1, 3));
  EXPECT_EQ(std::vector<unsigned char>(three, three + 3), (std::vector<unsigned char>{9, 8, 7}));
  EXPECT_FALSE(VertFlipBuf(nullptr, 3, 3));
  EXPECT_FALSE(BGRFromRGB(nullptr, 1, 1));
  EXPECT_EQ(MakeDwordAlignedBuf(nullptr, 1, 1, nullptr), nullptr);
}

TEST(PictureNames, KeepTheirCaseAndAreFoundWithoutCase) {
  TempDir dir("names");
  ASSERT_TRUE(picturetest::writeImage(gradient(8, 6), at(dir, "Logo.bmp"), "BMP"));
  // The result carries the spelling found on disk. With no match the given path comes back
  // unchanged, so a result is no proof that the file exists.
  EXPECT_EQ(resolvePicturePath(at(dir, "LOGO.BMP")), at(dir, "Logo.bmp"));
  EXPECT_EQ(resolvePicturePath(at(dir, "none.bmp")), at(dir, "none.bmp"));
  // Blanks around the name and the case of its letters do not matter. The extension may run on
  // after jpg, as in d.jpgx, but the dot is required: plain jpg is not a JPEG name.
  struct Case { const char* name; bool jpeg; } cases[] = {
      {"a.jpg", true}, {"  B.JPG  ", true}, {"c.JPEG", true}, {"d.jpgx", true}, {"e.bmp", false}, {"jpg", false}};
  for (const Case& c : cases) EXPECT_EQ(isJpegName(c.name), c.jpeg) << c.name;

  IFrameWindow frame(IString("names"), 1);
  AImage image(5, &frame, &frame, IRectangle(0, 0, 60, 40), 0, 0, 0, 0);
  const std::string given = "  " + at(dir, "LOGO.bmp") + " ";
  ASSERT_EQ(image.setFileName(IString(given)), 1);
  EXPECT_EQ(std::string(image.filename().c_str()), at(dir, "LOGO.bmp"));
  EXPECT_EQ(image.pictureSize(), ISize(8, 6));
}

TEST(Image, IconsAndFailuresAndEmptyNames) {
  TempDir dir("image");
  ASSERT_TRUE(picturetest::writeImage(gradient(16, 16), at(dir, "sign.ico"), "ICO"));
  IFrameWindow frame(IString("image"), 1);
  AImage image(5, &frame, &frame, IRectangle(0, 0, 60, 40), 0, 0, 0, 0);
  ASSERT_EQ(image.setFileName(IString(at(dir, "sign.ico"))), 1);
  ASSERT_NE(image.iconControl(), nullptr);
  EXPECT_EQ(image.iconControl()->id(), AImage::iconControlId);
  EXPECT_EQ(image.bitmapControl(), nullptr);
  // Neither bitmap nor icon: 0, nothing shown, the name kept all the same.
  EXPECT_EQ(image.setFileName(IString(at(dir, "nothing.bmp"))), 0);
  EXPECT_EQ(image.iconControl(), nullptr);
  // The stored name is the new one that failed. A JPEG that cannot be decoded leaves the previous
  // name in place instead.
  EXPECT_EQ(std::string(image.filename().c_str()), at(dir, "nothing.bmp"));
  // A name of blanks counts as success and clears the stored name, whereas the graphic push button
  // returns 0 for an empty one.
  EXPECT_EQ(image.setFileName(IString("   ")), 1);
  EXPECT_EQ(image.filename().length(), 0u);
}

TEST(Image, MagnificationFitsScalesAndFollowsTheStrip) {
  // The smaller of the two ratios decides, which keeps the proportions: the width gives 100 / 200
  // = 0.5 and the height 1, so the result is 100 by 50.
  EXPECT_EQ(AImage::fitInto(ISize(200, 100), ISize(100, 100)), ISize(100, 50));
  EXPECT_EQ(AImage::fitInto(ISize(100, 200), ISize(100, 100)), ISize(50, 100));
  // The numbers fit 34 equal steps from 25 to 200 percent, about 5.15 each, rounded to the
  // nearest. For 100 percent that is 75 / 5.15 = 14.6, so tick 15; going back, tick 15 is 25 +
  // 77.2, so 102. A percentage therefore need not survive the trip through the slider.
  struct Tick { unsigned long percent, tick; } ticks[] = {{100, 15}, {25, 0}, {200, 34}};
  for (const Tick& t : ticks) EXPECT_EQ(AImage::tickOf(t.percent), t.tick) << t.percent;
  struct Back { unsigned long tick, percent; } backs[] = {{0, 25}, {34, 200}, {15, 102}};
  for (const Back& b : backs) EXPECT_EQ(AImage::percentOfTick(b.tick), b.percent) << b.tick;

  TempDir dir("magnify");
  ASSERT_TRUE(picturetest::writeImage(gradient(200, 100), at(dir, "wide.bmp"), "BMP"));
  IFrameWindow frame(IString("magnify"), 1);
  // 102 by 142: a view port of 100 by 100 above the 40-pixel strip.
  AImage image(5, &frame, &frame, IRectangle(0, 0, 102, 142), 1, 1, 0, 1);
  ASSERT_EQ(image.setFileName(IString(at(dir, "wide.bmp"))), 1);
  EXPECT_EQ(image.viewPort()->size(), ISize(100, 100));
  // No magnification has been set yet, so the picture is fitted into the view port, and the strip
  // shows this by a cleared check box and a disabled percent text.
  EXPECT_EQ(image.bitmapControl()->size(), ISize(100, 50));
  EXPECT_FALSE(image.checkBox()->isSelected());
  EXPECT_FALSE(image.percentText()->isEnabled());
  EXPECT_EQ(std::string(image.percentText()->text().c_str()), "100%");

  image.setMagnification(150);
  EXPECT_EQ(image.bitmapControl()->size(), ISize(300, 150));
  EXPECT_TRUE(image.checkBox()->isSelected());
  EXPECT_EQ(image.slider()->armTickOffset(), AImage::tickOf(150));

  // A move of the arm feeds back into the magnification: tick 10 is 25 + 51.5, so 76 percent. The
  // text pads the number to three places, hence the leading blank.
  image.slider()->moveArmToTick(10);  // the user drags the arm
  EXPECT_EQ(image.magnification(), AImage::percentOfTick(10));
  EXPECT_EQ(std::string(image.percentText()->text().c_str()), " 76%");
  image.checkBox()->click();  // off: back to fitting, the last magnification kept
  // Zero stands for fitting. The 76 survives in lastMagnification(), and the next click puts it
  // back: 200 by 100 at 76 percent is 152 by 76.
  EXPECT_EQ(image.magnification(), 0u);
  EXPECT_EQ(image.lastMagnification(), 76u);
  EXPECT_FALSE(image.slider()->isEnabled());
  image.checkBox()->click();
  EXPECT_EQ(image.magnification(), 76u);
  EXPECT_EQ(image.bitmapControl()->size(), ISize(152, 76));

  // Turning the extension off removes the slider, so a pointer taken from slider() earlier must
  // not be used afterwards. The view port gains the strip's 40 pixels.
  image.enableMagnificationExtension(0);
  EXPECT_EQ(image.slider(), nullptr);
  EXPECT_EQ(image.viewPort()->size(), ISize(100, 140));
}

TEST(Canvas, TilesAndStretches) {
  // Tiling lays canvas width / picture width + 1 columns, in whole numbers, and rows by the same
  // rule: 100 / 30 + 1 = 4 by 60 / 30 + 1 = 3 makes 12. An exact fit thus gets an extra row and
  // column outside the canvas, as 90 by 90 with its 16 tiles shows. Without tiling a single
  // rectangle covers the canvas.
  struct Case { ISize canvas, picture; bool tiling; std::size_t count; IRectangle last; } cases[] = {
      {{100, 60}, {30, 30}, true, 12, IRectangle(90, 60, 120, 90)},
      {{90, 90}, {30, 30}, true, 16, IRectangle(90, 90, 120, 120)},
      {{20, 20}, {30, 30}, true, 1, IRectangle(0, 0, 30, 30)},
      {{200, 200}, {50, 20}, false, 1, IRectangle(0, 0, 200, 200)},
  };
  for (const Case& c : cases) {
    const auto tiles = canvasTiles(c.canvas, c.picture, c.tiling);
    ASSERT_EQ(tiles.size(), c.count);
    EXPECT_EQ(tiles.back(), c.last);
    EXPECT_EQ(tiles.front().topLeft(), IPoint(0, 0));
  }
  EXPECT_EQ(canvasTiles(ISize(100, 60), ISize(30, 30), true)[4], IRectangle(0, 30, 30, 60));  // row by row
}

TEST(Canvas, PaintsThePictureAgainAtEveryPaint) {
  TempDir dir("canvas");
  QImage two(10, 10, QImage::Format_RGB32);
  two.fill(qRgb(255, 0, 0));
  for (int y = 0; y < 10; ++y) two.setPixel(0, y, qRgb(0, 0, 255));  // a blue left edge
  ASSERT_TRUE(picturetest::writeImage(two, at(dir, "Tile.bmp"), "BMP"));
  IFrameWindow frame(IString("canvas"), 1);
  ACanvas canvas(7, &frame, &frame, IRectangle(0, 0, 25, 20), IString(at(dir, "TILE.BMP")));
  canvas.enableTiling(1);
  // The grab comes before tiles() is read, so that a paint has run with the current file and mode.
  // Here 25 / 10 + 1 = 3 columns and 20 / 10 + 1 = 3 rows make 9 tiles.
  QImage tiled = shown(canvas);
  EXPECT_EQ(canvas.tiles().size(), 9u);
  EXPECT_EQ(tiled.pixel(10, 5), qRgb(0, 0, 255));  // the second column's edge
  EXPECT_EQ(tiled.pixel(15, 15), qRgb(255, 0, 0));
  canvas.enableTiling(0);
  QImage stretched = shown(canvas);
  EXPECT_EQ(canvas.tiles().size(), 1u);
  EXPECT_EQ(stretched.pixel(12, 5), qRgb(255, 0, 0));

  // A new file under the same name is read at the next paint.
  two.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(picturetest::writeImage(two, at(dir, "Tile.bmp"), "BMP"));
  EXPECT_EQ(shown(canvas).pixel(12, 5), qRgb(0, 255, 0));
  // An icon file is drawn the same way; no picture paints the plain canvas.
  ASSERT_TRUE(picturetest::writeImage(gradient(16, 16), at(dir, "sign.ico"), "ICO"));
  canvas.setFileName(IString(at(dir, "sign.ico")));
  shown(canvas);
  EXPECT_EQ(canvas.tiles().size(), 1u);
  for (const char* name : {"", "nothing.bmp"}) {
    canvas.setFileName(IString(name));
    shown(canvas);
    EXPECT_TRUE(canvas.tiles().empty()) << name;
  }
}

TEST(GraphicPushButton, LoadsBitmapsOrIconsAndCentresThem) {
  TempDir dir("button");
  ASSERT_TRUE(picturetest::writeImage(gradient(20, 10), at(dir, "Face.bmp"), "BMP"));
  ASSERT_TRUE(picturetest::writeImage(gradient(16, 16), at(dir, "sign.ico"), "ICO"));
  IFrameWindow frame(IString("button"), 1);
  AGraphicPushButton button(3, &frame, &frame, IRectangle(0, 0, 40, 30));
  const std::string given = at(dir, "FACE.bmp");
  ASSERT_EQ(button.setFileName(IString("  " + given + "  ")), 1);
  EXPECT_EQ(std::string(button.filename().c_str()), given);
  EXPECT_EQ(button.graphic().size(), QSize(20, 10));
  EXPECT_EQ(button.graphicPosition(), IPoint(10, 10));
  ASSERT_EQ(button.setFileName(IString(at(dir, "sign.ico"))), 1);
  EXPECT_EQ(button.graphic().size(), QSize(16, 16));
  // Not a picture: no graphic, the name kept; empty: no graphic, no name.
  EXPECT_EQ(button.setFileName(IString(at(dir, "none.bmp"))), 0);
  EXPECT_TRUE(button.graphic().isNull());
  // The name kept is the last one that loaded, not none.bmp. The image control differs: for a
  // missing bitmap it stores the failed name.
  EXPECT_EQ(std::string(button.filename().c_str()), at(dir, "sign.ico"));
  EXPECT_EQ(button.setFileName(IString("")), 0);
  EXPECT_EQ(button.filename().length(), 0u);
  // The picture is larger than the face here, and the half differences, -10 and -1, are held at
  // zero.
  EXPECT_EQ(AGraphicPushButton::centred(ISize(10, 10), ISize(30, 12)), IPoint(0, 0));
}

// A picture larger than the button stands at its corner: the face shows
// the picture's top left part, as large as the button; a smaller one shows
// whole.
TEST(GraphicPushButton, APictureLargerThanTheButtonStandsAtItsCorner) {
  TempDir dir("bigbutton");
  const QImage big = gradient(60, 50);
  ASSERT_TRUE(picturetest::writeImage(big, at(dir, "big.bmp"), "BMP"));
  ASSERT_TRUE(picturetest::writeImage(gradient(20, 10), at(dir, "small.bmp"), "BMP"));
  IFrameWindow frame(IString("button"), 1);
  AGraphicPushButton button(3, &frame, &frame, IRectangle(0, 0, 40, 30));
  auto* face = qobject_cast<QPushButton*>(button.impl().widget.data());
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(button.setFileName(IString(at(dir, "big.bmp"))), 1);
  EXPECT_EQ(button.graphicPosition(), IPoint(0, 0));
  // The icon size is the smaller of picture and button on each axis, so 60 by 50 becomes 40 by 30.
  // The picture is cropped and not scaled: the pixels must equal the graphic's top left part.
  EXPECT_EQ(face->iconSize(), QSize(40, 30));
  const QImage shown = face->icon().pixmap(face->iconSize()).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, button.graphic().copy(0, 0, 40, 30).convertToFormat(QImage::Format_RGB32));
  ASSERT_EQ(button.setFileName(IString(at(dir, "small.bmp"))), 1);
  EXPECT_EQ(face->iconSize(), QSize(20, 10));
}

TEST(ColourPushButton, OverlayComesWithTheFirstColourAndGoesWithTheLast) {
  IFrameWindow frame(IString("colours"), 1);
  ColourPushButton button(4, &frame, &frame, IRectangle(0, 0, 80, 30), IString("Press"));
  frame.show();
  EXPECT_EQ(button.overlayText(), nullptr);
  button.setForegroundColor(IColor(255, 255, 0));
  IStaticText* first = button.overlayText();
  ASSERT_NE(first, nullptr);
  button.setForegroundColor(IColor(0, 255, 255));
  EXPECT_EQ(button.overlayText(), first);  // built once
  EXPECT_EQ(button.overlayText()->foregroundColor(), IColor(0, 255, 255));
  EXPECT_EQ(std::string(first->text().c_str()), "Press");
  EXPECT_EQ(first->rect(), IRectangle(3, 3, 77, 27));

  button.setBackgroundColor(IColor(0, 0, 128));
  button.resetBackgroundColor();
  EXPECT_EQ(button.overlayText(), first);  // the foreground is still custom

  // Clicks on the face reach the button, not the overlay, and the overlay
  // follows the pressed look one pixel down and right.
  QWidget* face = button.impl().widget;
  // Qt's childAt passes over widgets that are transparent for mouse events, so null here means a
  // click lands on the button itself.
  EXPECT_EQ(face->childAt(40, 15), nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 15), face->mapToGlobal(QPointF(40, 15)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(face, &press);
  EXPECT_EQ(first->rect(), IRectangle(4, 4, 78, 28));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(40, 15), face->mapToGlobal(QPointF(40, 15)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(face, &release);
  EXPECT_EQ(first->rect(), IRectangle(3, 3, 77, 27));

  // Several font changes post one update until it has been handled.
  button.setFont(IFont(IString("Sans"), 14));
  button.setFont(IFont(IString("Sans"), 16));
  EXPECT_TRUE(button.isFontUpdatePending());
  // Both font changes share one queued event, so removing that event type, given as first and last
  // of a range, yields 1. Taking it out also keeps the update from arriving after the overlay is
  // gone.
  EXPECT_EQ(button.removeEvents(ColourPushButton::fontUpdateEvent, ColourPushButton::fontUpdateEvent), 1u);

  // The background was reset earlier, so this is the last custom colour, and the text and its
  // canvas go together. The pointer in first must not be used after this.
  button.resetForegroundColor();
  EXPECT_EQ(button.overlayText(), nullptr);
  EXPECT_EQ(button.overlayCanvas(), nullptr);
  button.setText(IString("Again"));
  EXPECT_EQ(std::string(button.text().c_str()), "Again");

  // The three pixels kept free on each side use up the whole width of 6, so the result is empty
  // and not negative. For 20 by 10 the rectangle 3, 3, 17, 7 moves by one when pressed and gives
  // 4, 4, 18, 8.
  EXPECT_EQ(ColourPushButton::textRect(ISize(6, 40), false), IRectangle());
  EXPECT_EQ(ColourPushButton::textRect(ISize(20, 10), true), IRectangle(4, 4, 18, 8));
}

TEST(ColourPushButton, TheOverlayDrawsTheFocusRectangleWhileTheButtonHasTheFocus) {
  IFrameWindow frame(IString("focus"), 1);
  ColourPushButton button(4, &frame, &frame, IRectangle(0, 0, 80, 30), IString("Press"));
  ICheckBox other(5, &frame, &frame, IRectangle(0, 40, 80, 60));
  frame.show();
  button.setBackgroundColor(IColor(255, 255, 255));
  ASSERT_NE(button.overlayCanvas(), nullptr);
  QWidget* canvas = button.overlayCanvas()->impl().widget;
  // Dark pixels on the rectangle's top edge, the overlay text white below.
  const auto darkOnTopEdge = [&] {
    // Pending paint and focus events are handled first, so the grab shows the current state. Row 1
    // is the rectangle's top edge, since focusRect() insets by one pixel; the first and last
    // columns are left out.
    QApplication::processEvents();
    const QImage shot = canvas->grab().toImage();
    int dark = 0;
    for (int x = 1; x < shot.width() - 1; ++x) dark += qGray(shot.pixel(x, 1)) < 100;
    return dark;
  };
  // Qt gives keyboard focus only within the active window, and activation may arrive later, hence
  // the wait with a limit before the pixels are counted.
  frame.impl().widget->activateWindow();
  button.setFocus();
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return button.hasFocus(); }, 2000));
  EXPECT_GT(darkOnTopEdge(), 10);
  other.setFocus();
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return other.hasFocus(); }, 2000));
  EXPECT_EQ(darkOnTopEdge(), 0);

  // The overlay of an 80 by 30 button is 74 by 24. When pressed, the overlay has itself moved one
  // pixel down and right, so the rectangle shifts one pixel up and left inside it and stays in
  // place on the button. A width of 2 leaves nothing between the insets.
  const struct {
    ISize overlay;
    bool pushed;
    IRectangle rect;
  } cases[] = {{ISize(74, 24), false, IRectangle(1, 1, 73, 23)},
               {ISize(74, 24), true, IRectangle(0, 0, 72, 22)},
               {ISize(2, 24), false, IRectangle()}};
  for (const auto& c : cases) EXPECT_EQ(ColourPushButton::focusRect(c.overlay, c.pushed), c.rect);
}

// Bytes of a picture in a format Qt writes.
std::string pictureBytes(int width, int height, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  picture.save(&buffer, format);
  return bytes.toStdString();
}

TEST(PictureResources, ResourceNumbersComeBeforeTheFileName) {
  TempDir dir("pictureres");
  ASSERT_TRUE(picturetest::writeImage(gradient(5, 5), at(dir, "file.bmp"), "BMP"));
  const std::string library = at(dir, "PICTURES.res");
  // The sizes tell the sources apart: 5 by 5 can only be the file. Number 302 exists both as a
  // bitmap of 10 by 10 and as an icon of 20 by 20, which brings out the order each control
  // searches in.
  plat::writeResourceFile(library, {{{plat::ResourceType::Bitmap, 300}, pictureBytes(8, 6, "BMP")},
                                    {{plat::ResourceType::Icon, 301}, pictureBytes(16, 16, "ICO")},
                                    {{plat::ResourceType::Bitmap, 302}, pictureBytes(10, 10, "BMP")},
                                    {{plat::ResourceType::Icon, 302}, pictureBytes(20, 20, "ICO")},
                                    {{plat::ResourceType::Bitmap, 303}, "not a picture"}});
  IApplication::current().setUserResourceLibrary(library.c_str());
  IFrameWindow frame(IString("resources"), 1);
  AImage image(3, &frame, &frame, IRectangle(0, 0, 120, 90), 0, 0, 0, 0);
  AGraphicPushButton button(4, &frame, &frame, IRectangle(0, 0, 60, 40));
  ACanvas canvas(5, &frame, &frame, IRectangle(0, 0, 40, 30), IString());
  // With tiling on, the first tile has the picture's own size; stretched, it would be 40 by 30
  // whatever was loaded.
  canvas.enableTiling(1);
  const auto canvasTile = [&] {
    QImage target(40, 30, QImage::Format_RGB32);
    // The painter is declared after its image and so ends before the image is destroyed, as Qt
    // requires. tiles() is read only when paintPicture() reports success, since front() on an
    // empty list is undefined.
    QPainter painter(&target);
    return canvas.paintPicture(&painter) ? canvas.tiles().front().size() : ISize();
  };
  const IString file(at(dir, "file.bmp").c_str());
  // The image and the canvas try the bitmap first, the button the icon.
  const struct {
    unsigned long id;
    ISize image;
    bool imageIcon;
    ISize button;
  } cases[] = {{300, {8, 6}, false, {8, 6}},
               {301, {16, 16}, true, {16, 16}},
               {302, {10, 10}, false, {20, 20}},
               {303, {5, 5}, false, {5, 5}},  // bytes that are no picture: the file
               {999, {5, 5}, false, {5, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(image.setFileName(c.id, file), 1);
    EXPECT_EQ(image.pictureSize(), c.image);
    EXPECT_EQ(image.iconControl() != nullptr, c.imageIcon);
    EXPECT_EQ(button.setFileName(c.id, file), 1);
    EXPECT_EQ(ISize(button.graphic().width(), button.graphic().height()), c.button);
    canvas.setFileName(c.id, file);
    EXPECT_EQ(canvasTile(), c.image);
  }
  // Without a user resource library only the file counts.
  IApplication::current().setUserResourceLibrary(nullptr);
  EXPECT_EQ(button.setFileName(300, IString(at(dir, "missing.bmp").c_str())), 0);
  canvas.setFileName(300, file);
  EXPECT_EQ(canvasTile(), ISize(5, 5));
}

}  // namespace
