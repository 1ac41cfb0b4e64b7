// The picture controls in the gallery: the image control with a bitmap and
// with a magnified JPEG, the canvas tiled and stretched, the graphic push
// button, the colour push button, the media panel and OCX parts; and --picture, which shows any
// picture file in the image control.
#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "gui/controlkit/media/acanvas.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/controlkit/tests/gallery/gallery.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"

using namespace controlkit;

namespace gallery {

namespace {

// The grab is a copy of the pixels, so callers can return it while the window and frame they built
// on the stack are destroyed. Polishing first applies the style to a widget that was never shown.
QImage drawn(const IWindow& window) {
  QWidget* w = window.impl().widget;
  w->ensurePolished();
  return w->grab().toImage();
}

// A small landscape: sky, sun and hills, so that scaling and tiling show.
QImage landscape(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(120, 180, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 210, 60));
  // Both radii come from the width, so the sun stays round whatever the proportions: at 160 by 100
  // it sits at (120, 30) with a radius of 19.2.
  p.drawEllipse(QPointF(width * 0.75, height * 0.3), width * 0.12, width * 0.12);
  p.setBrush(QColor(60, 150, 70));
  // The hills are ellipses centred below the bottom edge, so only their tops show. At a height of
  // 100 this one is centred at 110 and rises 50, to y = 60; the next reaches 70.
  p.drawEllipse(QPointF(width * 0.3, height * 1.1), width * 0.6, height * 0.5);
  p.setBrush(QColor(40, 120, 50));
  p.drawEllipse(QPointF(width * 0.9, height * 1.15), width * 0.5, height * 0.45);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // One less each way keeps the right and bottom sides of the outline inside the image, which
  // makes the edges of each tile visible.
  p.drawRect(0, 0, width - 1, height - 1);
  return image;
}

// Runs `draw` with a folder holding the shots' picture files.
QImage withPictures(const std::function<QImage(const QString&)>& draw) {
  // The folder and its files go when this function returns, so `draw` has to finish reading them
  // and return a finished image. Without a folder the shot is a null image.
  QTemporaryDir dir;
  if (!dir.isValid()) return QImage();
  // The shots ask for these files in another letter case, such as TILE.BMP for Tile.bmp. On a file
  // system that tells case apart, the picture shows only if the control finds the name regardless
  // of case.
  landscape(40, 30).save(dir.filePath("Tile.bmp"), "BMP");
  landscape(160, 100).save(dir.filePath("View.jpg"), "JPG", 90);
  landscape(32, 24).save(dir.filePath("Face.bmp"), "BMP");
  // The slash is added here because `in` joins folder and name without a separator.
  return draw(dir.path() + "/");
}

IString in(const QString& dir, const char* name) { return IString((dir + name).toStdString()); }

QImage imageShot(const char* file, bool extension, unsigned long percent) {
  return withPictures([&](const QString& dir) {
    IFrameWindow frame(IString("image"), 1);
    // A percent of 0 turns on the last argument and leaves the magnification unset; any other
    // value turns it off and is set once the file is loaded.
    AImage image(5, &frame, &frame, IRectangle(0, 0, 182, extension ? 162 : 122), extension, 1, 1, percent == 0);
    image.setFileName(in(dir, file));
    if (percent) image.setMagnification(percent);
    return drawn(image);
  });
}

QImage canvasShot(bool tiling) {
  return withPictures([&](const QString& dir) {
    IFrameWindow frame(IString("canvas"), 1);
    // The 40 by 30 tile does not divide 150 by 100 evenly, so tiling has to cut tiles off, while
    // stretching shows one distorted landscape.
    ACanvas canvas(6, &frame, &frame, IRectangle(0, 0, 150, 100), in(dir, "TILE.BMP"));
    canvas.enableTiling(tiling);
    IPushButton child(7, &canvas, &canvas, IRectangle(45, 35, 105, 65), IString("Child"));
    child.show();
    return drawn(canvas);
  });
}

QImage buttonsShot() {
  return withPictures([&](const QString& dir) {
    IFrameWindow frame(IString("buttons"), 1);
    ICanvas canvas(2, &frame, &frame, IRectangle(0, 0, 250, 50));
    AGraphicPushButton graphic(3, &canvas, &canvas, IRectangle(5, 5, 55, 45));
    graphic.setFileName(in(dir, "face.BMP"));
    graphic.show();
    ColourPushButton plain(4, &canvas, &canvas, IRectangle(60, 10, 140, 40), IString("Plain"));
    plain.show();
    ColourPushButton coloured(5, &canvas, &canvas, IRectangle(150, 10, 240, 40), IString("Coloured"));
    coloured.setBackgroundColor(IColor(0, 0, 128));
    coloured.setForegroundColor(IColor(255, 255, 0));
    coloured.show();
    // No event loop runs for this shot, so events queued while the buttons were set up are
    // delivered here, before the grab.
    QCoreApplication::sendPostedEvents();
    return drawn(canvas);
  });
}

QImage mediaPanelShot(bool playing) {
  IFrameWindow frame(IString("media"), 1);
  AMediaPanel panel(3, &frame, &frame, playing ? 0xFF : 0x0C, 1, 1, IRectangle(0, 0, 290, 120));
  if (playing) {
    panel.setModePlay();
    panel.setPosition(40);
  } else {
    panel.setModeStop();
  }
  return drawn(panel);
}

// What `draw` draws in a new OCX project of its own, in a temporary folder
// that goes with the project.
QImage inOwnProject(const std::function<QImage()>& draw) {
  // Declared first, the folder outlives the project: `draw` destroys its parts on return, then the
  // project is closed, and only then is the folder removed.
  QTemporaryDir dir;
  if (!dir.isValid()) return QImage();
  OCXCenter& center = *OCXCenter::getOCXCenter();
  center.setProjectInfo(IString(dir.path().toStdString()), IString("gallery"), 1);
  const QImage picture = draw();
  center.closeProject();
  return picture;
}

// Two controls of the stand-in registry.
QImage ocxShot() {
  return inOwnProject([] {
    IFrameWindow frame(IString("ocx"), 1);
    ICanvas canvas(2, &frame, &frame, IRectangle(0, 0, 200, 80));
    AOCXPart gauge(1005, &canvas, &canvas, "Plenvo.Gauge", IRectangle(5, 5, 195, 35));
    gauge.setProperty("Caption", "Fuel");
    gauge.invokeMethod("Step", {"65"});
    gauge.show();
    AOCXPart lamp(1006, &canvas, &canvas, "Plenvo.Lamp", IRectangle(5, 42, 195, 75));
    lamp.setProperty("Label", "Door open");
    lamp.invokeMethod("Toggle", {});
    lamp.show();
    return drawn(canvas);
  });
}

// The gauge's property page as its dialog shows it, a refused value named in
// the message line after Apply.
QImage ocxPropertyPageShot() {
  return inOwnProject([] {
    QImage picture;
    IFrameWindow frame(IString("ocx"), 1);
    AOCXPart gauge(1005, &frame, &frame, "Plenvo.Gauge", IRectangle(5, 5, 195, 35));
    gauge.setProperty("Caption", "Fuel");
    gauge.setProperty("Value", "65");
    // showPropertyPages returns only when its dialog is dismissed, so the work on the dialog is
    // queued beforehand and runs from the dialog's own event loop. If no dialog is showing, the
    // picture stays null.
    QTimer::singleShot(0, [&picture] {
      IFrameWindow* dialog = OCXPropertyFrame::showing();
      if (!dialog) return;
      IWindow* client = dialog->client();
      dynamic_cast<IEntryField&>(*client->windowWithId(OCXPropertyFrame::firstFieldId + 2)).setText("blue");
      // Apply is clicked before the grab so that the message about the refused text is already in
      // the picture; dismissing the dialog afterwards lets showPropertyPages return.
      dynamic_cast<IPushButton&>(*client->windowWithId(OCXPropertyFrame::applyId)).click();
      picture = drawn(*dialog);
      dialog->dismiss(2);
    });
    gauge.showPropertyPages();
    return picture;
  });
}

}  // namespace

std::vector<Shot> pictureShots() {
  return {
      {"image-bitmap-fit", [] { return imageShot("tile.bmp", false, 0); }},
      {"image-jpeg-magnified", [] { return imageShot("VIEW.JPG", true, 150); }},
      {"canvas-tiled", [] { return canvasShot(true); }},
      {"canvas-stretched", [] { return canvasShot(false); }},
      {"pushbuttons-graphic-colour", buttonsShot},
      {"mediapanel-all-playing", [] { return mediaPanelShot(true); }},
      {"mediapanel-stop-play", [] { return mediaPanelShot(false); }},
      {"ocx-gauge-lamp", ocxShot},
      {"ocx-property-page", ocxPropertyPageShot},
  };
}

int showPicture(const std::string& file, const std::string& out) {
  IFrameWindow frame(IString("picture"), 1);
  AImage image(5, &frame, &frame, IRectangle(0, 0, 2, 2), 0, 1, 0, 0);
  // A load that reports success but leaves an empty size also counts as a failure. The JPEG
  // reader's own message is preferred to the general one when there is one.
  if (image.setFileName(IString(file)) != 1 || image.pictureSize() == ISize()) {
    const std::string why = image.jpegMessage().empty() ? "no picture in " + file : image.jpegMessage();
    std::fprintf(stderr, "controlgallery: %s\n", why.c_str());
    return 1;
  }
  // The control is two pixels larger than the picture each way, so a 160 by 100 picture gives a
  // 162 by 102 control, and the size printed below is that of the grab, not of the file's picture.
  image.sizeTo(image.pictureSize() + ISize(2, 2));
  const QImage picture = drawn(image);
  if (!writePng(picture, out)) return 1;
  std::printf("%s %d %d\n", file.c_str(), picture.width(), picture.height());
  // Flushing here turns a failed write of the printed line into exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace gallery
