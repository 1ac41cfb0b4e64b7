// The Image part's control: one picture (a bitmap file, a JPEG file or an
// icon) in a scrolling view port, with an optional border, scroll bars and a
// magnification strip (check box, slider, percentage) under the picture.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

namespace controlkit {

// A window showing a picture sized to the window (the bitmap and icon
// controls of the image control).
class PLAT_EXPORT APictureWindow : public IWindow {
public:
  APictureWindow(unsigned long id, IWindow* parent, const QImage& picture = QImage());
  APictureWindow& setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
private:
  QImage picture_;
};

// Loads the first icon of a file and remembers the name.
class PLAT_EXPORT AIcon {
public:
  const IString& filename() const { return fileName_; }
  // 1 and the icon when the file holds one; 0 and nothing changed otherwise.
  int setFileName(const IString& name, QImage& icon);
  const QImage& icon() const { return icon_; }
private:
  IString fileName_;
  QImage icon_;
};

class PLAT_EXPORT AImage : public ICanvas, public ISelectHandler {
public:
  static constexpr unsigned long sliderId = 10004, viewPortId = 10005, checkBoxId = 10006,
                                 percentTextId = 10007, borderId = 10008, extensionFrameId = 10010,
                                 iconControlId = 10011;
  static constexpr unsigned long ticks = 35;

  AImage(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
         int magnificationExtension, int border, int scrollBars, int scaleToFit,
         ICanvas::Style style = ICanvas::defaultStyle());
  ~AImage() override;

  // Loads and shows a picture; 1 when shown (or the name is empty), else 0.
  int setFileName(const IString& name);
  // Shows the bitmap resource `id` of the user resource library, else its
  // icon resource `id`, else the file `name`. The stored name stays.
  int setFileName(unsigned long id, const IString& name);

  void enableBorder(int flag);
  void enableScaleToFit(int flag);
  int enableScrollBars(int flag);
  int enableMagnificationExtension(int flag);
  // 0 fits the picture into `size` (sizeGiven) or the view port.
  void setMagnification(unsigned long percent, int sizeGiven = 0, ISize size = ISize());

  void createViewPort();
  void doMagnificationExtension();
  void sizeViewPort();
  void forceRepaint();
  AImage& sizeTo(const ISize& size);
  AImage& moveSizeTo(const IRectangle& rect);

  unsigned long magnification() const { return magnification_; }
  unsigned long lastMagnification() const { return lastMagnification_; }
  int magnificationExtension() const { return extension_; }
  int hasBorder() const { return border_; }
  IStaticText* percentText() const { return percentText_.get(); }
  ICheckBox* checkBox() const { return checkBox_.get(); }
  ISlider* slider() const { return slider_.get(); }
  IViewPort* viewPort() const { return viewPort_.get(); }
  APictureWindow* iconControl() const { return iconControl_.get(); }
  APictureWindow* bitmapControl() const { return bitmapControl_.get(); }
  const IString& filename() const { return fileName_; }
  ISize pictureSize() const { return ISize(long(pictureWidth_), long(pictureHeight_)); }
  // Why the last JPEG could not be shown; empty after one that was.
  const std::string& jpegMessage() const { return jpegMessage_; }

  // The slider's tick for a magnification, and the magnification of a tick.
  static unsigned long tickOf(unsigned long percent);
  static unsigned long percentOfTick(unsigned long tick);
  // The size a picture is shown at to fit into `room`, keeping its shape.
  static ISize fitInto(const ISize& picture, const ISize& room);

protected:
  bool selected(IControlEvent& event) override;
  bool enter(IControlEvent& event) override { return selected(event); }

private:
  void checkBoxChanged();
  void sliderMoved();
  int LoadJPG(const std::string& path);
  IRectangle viewPortRect() const;

  std::unique_ptr<ISlider> slider_;
  std::unique_ptr<ICheckBox> checkBox_;
  int extension_ = 0, scrollBars_ = 0, border_ = 0;
  unsigned long magnification_ = 100, lastMagnification_ = 100;
  unsigned long pictureWidth_ = 0, pictureHeight_ = 0;
  IString fileName_;
  AIcon icon_;
  std::unique_ptr<APictureWindow> bitmapControl_, iconControl_;
  std::unique_ptr<IViewPort> viewPort_;
  std::unique_ptr<IWindow> borderWindow_, extensionFrame_;
  std::unique_ptr<IStaticText> percentText_;
  std::string jpegMessage_;
  bool adjusting_ = false;  // the control moves its own slider
};

}  // namespace controlkit
