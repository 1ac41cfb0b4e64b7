/*
 * Shows a bitmap, JPEG or icon in a scrolling view port, at a percentage or scaled to fit, with an
 * optional strip of check box, slider and percent text. Loading a picture rebuilds the view port,
 * puts a picture window in it and ends in setMagnification, which sizes that window. Resizing and
 * the strip's controls end there too. A magnification_ of 0 means scale to fit, while
 * lastMagnification_ keeps the percentage to return to. The adjusting_ flag stops the controls
 * from answering changes made by the code itself.
 */
#include "gui/controlkit/media/aimage.h"

#include <QLabel>
#include <QScrollArea>
#include <cstdlib>

#include "gui/controlkit/media/picturefile.h"
#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {

APictureWindow::APictureWindow(unsigned long id, IWindow* parent, const QImage& picture)
    : IWindow(
          [](QWidget* container) {
            auto* label = new QLabel(container);
            // Lets the label stretch its pixmap, so magnifying only has to resize the window.
            label->setScaledContents(true);
            return label;
          },
          id, parent, parent) {
  setPicture(picture);
  show();
}

APictureWindow& APictureWindow::setPicture(const QImage& picture) {
  picture_ = picture;
  static_cast<QLabel*>(ownWidget())->setPixmap(QPixmap::fromImage(picture));
  return *this;
}

int AIcon::setFileName(const IString& name, QImage& icon) {
  QImage loaded = loadIconFile(resolvePicturePath(std::string(name.c_str())));
  // On failure the caller's image, the stored icon and the stored name all stay unchanged.
  if (loaded.isNull()) return 0;
  icon_ = loaded;
  fileName_ = name;
  icon = loaded;
  return 1;
}

unsigned long AImage::tickOf(unsigned long percent) {
  // Also keeps the unsigned subtraction below from wrapping round.
  if (percent < 25) return 0;
  // Adding 174 before dividing by 175 rounds up. 25 percent gives tick 0 and 200 percent gives the
  // last tick, ticks - 1.
  return ((percent - 25) * (ticks - 1) + 174) / 175;
}

unsigned long AImage::percentOfTick(unsigned long tick) {
  // The inverse scale, rounded down: tick 0 is 25 percent and the last tick 200. A tick beyond the
  // last is held at 200.
  const unsigned long percent = tick * 175 / (ticks - 1) + 25;
  return percent > 200 ? 200 : percent;
}

ISize AImage::fitInto(const ISize& picture, const ISize& room) {
  const unsigned long pw = picture.width(), ph = picture.height(), w = room.width(), h = room.height();
  if (!pw || !ph || !w || !h) return room;
  // Compares the two proportions by cross multiplication, without fractions. A picture of 100 x
  // 200 in a room of 100 x 100 is limited by height and becomes 50 x 100; one of 200 x 100 is
  // limited by width and becomes 100 x 50.
  if (pw * h < w * ph) return ISize(long(h * pw / ph), long(h));
  return ISize(long(w), long(w * ph / pw));
}

AImage::AImage(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
               int magnificationExtension, int border, int scrollBars, int scaleToFit, ICanvas::Style style)
    : ICanvas(id, parent, owner, rect, style), extension_(magnificationExtension ? 1 : 0),
      scrollBars_(scrollBars ? 1 : 0) {
  handleEventsFor(this);
  doMagnificationExtension();
  createViewPort();
  enableBorder(border);
  // Only the mode is stored, as there is no picture to size yet.
  if (scaleToFit) magnification_ = 0;
}

AImage::~AImage() { stopHandlingEventsFor(this); }

IRectangle AImage::viewPortRect() const {
  const long w = size().width(), h = size().height();
  // With a height of 200 the view port ends at 159 above the strip, which starts at 160, or at 199
  // without it. The lower limit of 0 keeps a very low window from giving a negative height.
  const long v = extension_ ? std::max(h - 42, 0L) : h - 2;
  return IRectangle(1, 1, w - 1, v + 1);
}

void AImage::createViewPort() {
  // The picture windows are children of the view port, so they go before it. Callers have to
  // create a new picture window afterwards, or nothing is shown.
  bitmapControl_.reset();
  iconControl_.reset();
  viewPort_.reset();
  borderWindow_.reset();
  viewPort_ = std::make_unique<IViewPort>(viewPortId, this, this, viewPortRect());
  auto* area = static_cast<QScrollArea*>(viewPort_->impl().widget.data());
  const Qt::ScrollBarPolicy bars = scrollBars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  area->setHorizontalScrollBarPolicy(bars);
  area->setVerticalScrollBarPolicy(bars);
  area->setFrameShape(QFrame::NoFrame);
  // Behind the view port, so that only its one-pixel edge shows.
  borderWindow_ = std::make_unique<IWindow>(borderId, this, this, IRectangle(0, 0, size().width(), size().height()));
  borderWindow_->setBackgroundColor(IColor(0, 0, 0));
  borderWindow_->impl().widget->lower();
  borderWindow_->show(border_ != 0);
  viewPort_->show();
}

// Brings the strip in line with extension_: switched off, its windows are destroyed; already
// built, they are only moved; otherwise they are created from the current magnification.
void AImage::doMagnificationExtension() {
  const long w = size().width(), h = size().height();
  if (!extension_) {
    slider_.reset();
    checkBox_.reset();
    percentText_.reset();
    extensionFrame_.reset();
    return;
  }
  const IRectangle frameRect(0, h - 40, w, h), checkRect(10, h - 30, 30, h - 5),
      sliderRect(33, h - 35, w - 50, h - 5), textRect(w - 50, h - 30, w - 10, h - 5);
  if (extensionFrame_) {
    extensionFrame_->moveSizeTo(frameRect);
    checkBox_->moveSizeTo(checkRect);
    slider_->moveSizeTo(sliderRect);
    percentText_->moveSizeTo(textRect);
    return;
  }
  extensionFrame_ = std::make_unique<IWindow>(extensionFrameId, this, this, frameRect);
  extensionFrame_->setBackgroundColor(IColor(0xC0, 0xC0, 0xC0));
  extensionFrame_->impl().widget->lower();
  extensionFrame_->show(border_ != 0);
  checkBox_ = std::make_unique<ICheckBox>(checkBoxId, this, this, checkRect);
  slider_ = std::make_unique<ISlider>(sliderId, this, this, sliderRect, ticks);
  // Without this flag, setting the box and the slider could come back through selected and change
  // the magnification.
  adjusting_ = true;
  checkBox_->select(magnification_ != 0);
  const unsigned long tick = tickOf(lastMagnification_);
  if (tick != slider_->armTickOffset()) slider_->moveArmToTick(tick);
  adjusting_ = false;
  slider_->enable(magnification_ != 0);
  percentText_ = std::make_unique<IStaticText>(percentTextId, this, this, textRect);
  percentText_->enable(magnification_ != 0);
  for (IWindow* w2 : {static_cast<IWindow*>(checkBox_.get()), static_cast<IWindow*>(slider_.get()),
                      static_cast<IWindow*>(percentText_.get())})
    w2->show();
}

void AImage::sizeViewPort() {
  if (viewPort_) viewPort_->moveSizeTo(viewPortRect());
}

void AImage::forceRepaint() {
  // Shrinking to a single pixel first makes the next move a real change of size, even when the
  // final rectangle is the same as before.
  if (viewPort_) viewPort_->moveSizeTo(IRectangle(1, 1, 2, 2));
  sizeViewPort();
  setMagnification(magnification_, 0, ISize());
}

AImage& AImage::sizeTo(const ISize& newSize) { return moveSizeTo(IRectangle(position(), newSize)); }

AImage& AImage::moveSizeTo(const IRectangle& rect) {
  // The base class moves first, because the rectangles below are worked out from size().
  ICanvas::moveSizeTo(rect);
  if (borderWindow_) borderWindow_->sizeTo(rect.size());
  if (extension_) doMagnificationExtension();
  sizeViewPort();
  // In scale-to-fit mode this fits the picture to the view port's new size.
  setMagnification(magnification_, 0, ISize());
  return *this;
}

// Needs bitmapControl_ to exist already, since the decoded picture is put into it. The pixel rows
// are reordered and padded in plain buffers, which are freed here on success and failure alike.
int AImage::LoadJPG(const std::string& path) {
  RgbPixels pixels = JpegFileToRGB(path, &jpegMessage_);
  if (!pixels.data) return 0;
  BGRFromRGB(pixels.data, pixels.width, pixels.height);
  // Rows are still unpadded at this point, so each takes exactly three bytes per pixel.
  VertFlipBuf(pixels.data, pixels.width * 3, pixels.height);
  unsigned int stride = 0;
  unsigned char* aligned = MakeDwordAlignedBuf(pixels.data, pixels.width, pixels.height, &stride);
  std::free(pixels.data);
  if (!aligned) return 0;
  const QImage picture = imageFromBottomUpBgr(aligned, pixels.width, pixels.height, stride);
  std::free(aligned);
  if (picture.isNull()) return 0;
  // Cleared only on success, so after a failure the message left by the decoder remains.
  jpegMessage_.clear();
  bitmapControl_->setPicture(picture);
  pictureWidth_ = pixels.width;
  pictureHeight_ = pixels.height;
  return 1;
}

int AImage::setFileName(const IString& name) {
  // The name keeps its case; the file is found without regard to case.
  const IString work = IString::strip(name);
  const std::string text(work.c_str());
  // Stays -1 when a name that is not a JPEG's could not be loaded as a bitmap, which leads to the
  // icon attempt below.
  int result = -1;
  if (text.empty()) {
    createViewPort();
    pictureWidth_ = pictureHeight_ = 0;
    fileName_ = work;
    result = 1;
  } else if (!isJpegName(text)) {
    const QImage bitmap = loadBitmapFile(resolvePicturePath(text));
    if (!bitmap.isNull()) {
      createViewPort();
      bitmapControl_ = std::make_unique<APictureWindow>(0, viewPort_.get(), bitmap);
      pictureWidth_ = bitmap.width();
      pictureHeight_ = bitmap.height();
      fileName_ = work;
      result = 1;
    }
  } else {
    createViewPort();
    bitmapControl_ = std::make_unique<APictureWindow>(0, viewPort_.get());
    if (!LoadJPG(resolvePicturePath(text))) {
      bitmapControl_.reset();
      pictureWidth_ = pictureHeight_ = 0;
      // A JPEG that fails is not tried as an icon, and the former name stays stored.
      return 0;
    }
    fileName_ = work;
    result = 1;
  }
  if (result < 0) {
    QImage icon;
    result = icon_.setFileName(work, icon);
    createViewPort();
    pictureWidth_ = pictureHeight_ = 0;
    if (result == 1) {
      iconControl_ = std::make_unique<APictureWindow>(iconControlId, viewPort_.get(), icon);
      pictureWidth_ = icon.width();
      pictureHeight_ = icon.height();
    }
    // Stored even when no icon was found, unlike after a failed JPEG.
    fileName_ = work;
  }
  forceRepaint();
  return result;
}

int AImage::setFileName(unsigned long id, const IString& name) {
  const QImage bitmap = loadPictureResource(PictureResource::bitmap, id);
  const QImage icon = bitmap.isNull() ? loadPictureResource(PictureResource::icon, id) : QImage();
  if (bitmap.isNull() && icon.isNull()) return setFileName(name);
  createViewPort();
  if (!bitmap.isNull())
    bitmapControl_ = std::make_unique<APictureWindow>(0, viewPort_.get(), bitmap);
  else
    iconControl_ = std::make_unique<APictureWindow>(iconControlId, viewPort_.get(), icon);
  const QImage& shown = bitmap.isNull() ? icon : bitmap;
  pictureWidth_ = shown.width();
  pictureHeight_ = shown.height();
  forceRepaint();
  return 1;
}

// Does nothing without a picture, so the stored magnification changes only while one is shown. The
// room counts only for percent 0 and when sizeGiven is set; otherwise the view port's size is
// used.
void AImage::setMagnification(unsigned long percent, int sizeGiven, ISize room) {
  APictureWindow* shown = iconControl_ ? iconControl_.get() : bitmapControl_.get();
  if (!viewPort_ || !shown) return;
  ISize target;
  if (percent == 0) {
    if (checkBox_ && slider_ && percentText_) {
      adjusting_ = true;
      if (checkBox_->isSelected()) checkBox_->deselect();
      adjusting_ = false;
      slider_->disable();
      percentText_->disable();
    }
    if (!sizeGiven) room = viewPort_->size();
    target = fitInto(pictureSize(), room);
    // lastMagnification_ is left alone, so ticking the box again brings back the former
    // percentage.
    magnification_ = 0;
  } else {
    if (checkBox_ && slider_ && percentText_) {
      adjusting_ = true;
      if (!checkBox_->isSelected()) checkBox_->select();
      const unsigned long tick = tickOf(percent);
      if (tick != slider_->armTickOffset()) slider_->moveArmToTick(tick);
      adjusting_ = false;
      slider_->enable();
      percentText_->enable();
    }
    // Fractions are dropped: 333 pixels at 50 percent become 166.
    target = ISize(long(pictureWidth_ * percent / 100), long(pictureHeight_ * percent / 100));
    magnification_ = lastMagnification_ = percent;
  }
  shown->moveSizeTo(IRectangle(IPoint(), target));
  viewPort_->setViewWindowSize(target);
  viewPort_->refresh();
  if (percentText_)
    percentText_->setText(IString((lastMagnification_ < 100 ? " " : "") + std::to_string(lastMagnification_) + "%"));
}

void AImage::checkBoxChanged() {
  if (!checkBox_ || !slider_) return;
  const bool on = checkBox_->isSelected();
  slider_->enable(on);
  if (percentText_) percentText_->enable(on);
  setMagnification(on ? lastMagnification_ : 0, 0, ISize());
}

void AImage::sliderMoved() {
  const unsigned long percent = percentOfTick(slider_->armTickOffset());
  // Small moves that give the same percentage cause no new layout.
  if (percent != lastMagnification_) setMagnification(percent, 0, ISize());
}

bool AImage::selected(IControlEvent& event) {
  // Events caused by setMagnification or by building the strip are ignored here.
  if (adjusting_) return false;
  if (event.controlId() == checkBoxId) checkBoxChanged();
  else if (event.controlId() == sliderId && slider_) sliderMoved();
  return false;
}

void AImage::enableBorder(int flag) {
  border_ = flag ? 1 : 0;
  if (borderWindow_) borderWindow_->show(border_ != 0);
  if (extensionFrame_) extensionFrame_->show(border_ != 0);
}

void AImage::enableScaleToFit(int flag) {
  // Turning fitting off returns to 100 percent, not to the last percentage used.
  magnification_ = flag ? 0 : 100;
  // Reloading applies the new mode through forceRepaint. The temporary copy keeps the argument
  // separate from fileName_, which setFileName assigns.
  if (fileName_.length() != 0) setFileName(IString(fileName_));
}

int AImage::enableScrollBars(int flag) {
  if (viewPort_ && (flag ? 1 : 0) != scrollBars_) {
    scrollBars_ = flag ? 1 : 0;
    // The bars are set only when the view port is created, so the picture is loaded again under
    // its old name to have it rebuilt.
    const IString old = fileName_;
    fileName_ = IString();
    setFileName(old);
    setMagnification(magnification_, 0, ISize());
  }
  return 1;
}

int AImage::enableMagnificationExtension(int flag) {
  if ((flag ? 1 : 0) != extension_) {
    extension_ = flag ? 1 : 0;
    // The strip changes first, then the view port takes the remaining height, and last the picture
    // is sized, which also fills a new percent text.
    doMagnificationExtension();
    sizeViewPort();
    setMagnification(magnification_, 0, ISize());
  }
  return 1;
}

}  // namespace controlkit
