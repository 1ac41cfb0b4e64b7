// The Media Panel part's control: up to eight picture buttons of a media
// player, a position slider and a volume slider. It plays nothing itself:
// its owner reacts to the buttons and sets its mode, volume and position.
#pragma once

#include <QImage>
#include <array>
#include <memory>

#include "gui/controlkit/media/agraphicbutton.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT AMediaPanel : public ICanvas {
public:
  // Button mask bits, in the order of the buttons.
  enum Button : unsigned long {
    previousTrack = 0x01, previousIndex = 0x02, stopButton = 0x04, playButton = 0x08,
    pauseButton = 0x10, recordButton = 0x20, nextIndex = 0x40, nextTrack = 0x80
  };
  static constexpr unsigned long backdropId = 1000, volumePictureId = 1010, volumeSliderId = 1011,
                                 positionPictureId = 1012, positionSliderId = 1013, firstButtonId = 1020;
  static constexpr unsigned long sliderTicks = 20;

  AMediaPanel(unsigned long id, IWindow* parent, IWindow* owner, unsigned long buttons, int volumeControl,
              int positionIndicator, const IRectangle& rect, ICanvas::Style style = ICanvas::defaultStyle());
  ~AMediaPanel() override;
  void redefineControls(unsigned long buttons, int volumeControl, int positionIndicator);
  static unsigned long numberOfButtons(unsigned long buttons);

  virtual void setModePause();
  virtual void setModePlay();
  virtual void setModeRecord();
  virtual void setModeStop();

  long volume() const;
  void setVolume(long percent);
  long position() const;
  void setPosition(long percent);
  ISize calcMinimumSize() const { return ISize(280, 50); }
  AMediaPanel& sizeTo(const ISize& size);
  AMediaPanel& moveSizeTo(const IRectangle& rect);

  // The button of a mask bit (index 0 previous track ... 7 next track).
  AGraphicPushButton* button(unsigned index) const { return buttons_[index].get(); }
  ISlider* volumeSlider() const { return volumeSlider_.get(); }
  ISlider* positionSlider() const { return positionSlider_.get(); }
  IWindow* backdrop() const { return backdrop_.get(); }
  // The picture library the buttons and the sliders' pictures come from.
  static constexpr char kPictureLibrary[] = "KAPNARES";
  // The picture of a number (2000-2007 the buttons, 2008 volume, 2009
  // position) while the library is open; a null image when the library or
  // the picture is not there.
  QImage picture(unsigned long number) const;
  // Each makes its button (shown, not yet placed) when its picture exists;
  // without the picture the button stays absent.
  void createPreviousTrack() { createButton(0); }
  void createPreviousIndex() { createButton(1); }
  void createStop() { createButton(2); }
  void createPlay() { createButton(3); }
  void createPause() { createButton(4); }
  void createRecord() { createButton(5); }
  void createNextIndex() { createButton(6); }
  void createNextTrack() { createButton(7); }

private:
  void createButton(unsigned index);
  // The library is open while the controls are built.
  void openLibrary();
  void closeLibrary();
  void initializeButtons(unsigned long buttons);
  void initializeControls(int volumeControl, int positionIndicator);
  void removeControls();
  std::array<std::unique_ptr<AGraphicPushButton>, 8> buttons_;
  std::unique_ptr<ISlider> positionSlider_, volumeSlider_;
  unsigned long count_ = 0;
  std::unique_ptr<IWindow> backdrop_;
  std::unique_ptr<IWindow> positionPicture_, volumePicture_;
  std::unique_ptr<IResourceLibrary> library_;
};

}  // namespace controlkit
