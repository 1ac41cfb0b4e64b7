// The Audio part's control: plays, pauses, stops, seeks and records one
// media file through a media device, and sets the output volume, bass and
// treble. Its player is a floating panel or sits in place in the parent at
// the control's rectangle.
#pragma once

#include <memory>
#include <string>

#include "gui/controlkit/media/mediadevice.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class QImage;
class QSlider;

namespace controlkit {

class AAudio;
class APictureWindow;

// The audio control's player: a play bar of Play, Pause and Stop, the
// player's menu button and a position slider, and below it a line with the
// file's name, the mode and the position (shown when the player is tall
// enough); both follow the device while the player lives. It floats as a
// window of its own, titled with the file's name, or sits in place in the
// control's parent.
class PLAT_EXPORT AAudioPlayer : public IWindow {
public:
  static constexpr unsigned long playId = 1, pauseId = 2, stopId = 3, statusId = 4, menuId = 5;
  // The menu's own items beside Play, Pause and Stop.
  static constexpr unsigned long rewindId = 6, toEndId = 7, louderId = 8, softerId = 9;
  // The picture window of a video.
  static constexpr unsigned long videoId = 10;
  // The volume step of Louder and Softer, in per cent.
  static constexpr unsigned long volumeStep = 10;
  AAudioPlayer(AAudio& audio, IWindow* parent, const IRectangle& rect);
  ~AAudioPlayer() override;
  IPushButton& button(unsigned long id) const;
  IStaticText& status() const { return *status_; }
  // The menu the menu button opens under itself; its items send the
  // player their commands.
  IPopUpMenu& menu() const { return *menu_; }
  // The slider's position in per cent of the length. Moving it, as the
  // user does, seeks the device there; a press on its groove moves it to
  // that point. Its widget is named "position".
  int sliderPosition() const;
  void slideTo(int percent);
  // Reads the device's mode and position into the status line and the
  // slider (left alone while the user holds it).
  void updateStatus();
  // "name - mode - m:ss / m:ss".
  static std::string statusText(const std::string& name, unsigned long mode, unsigned long position,
                                unsigned long length);
  // A video's picture, shown under the bars; a floating player takes the
  // picture's size. A null picture takes the picture window away.
  void showPicture(const QImage& picture);
  // Null until the first picture.
  const APictureWindow* video() const { return video_.get(); }

private:
  void layout();
  AAudio& audio_;
  std::unique_ptr<IPushButton> play_, pause_, stop_, menuButton_;
  std::unique_ptr<IStaticText> status_;
  std::unique_ptr<IPopUpMenu> menu_;
  QSlider* slider_ = nullptr;  // a child of the player's widget
  std::unique_ptr<APictureWindow> video_;
  bool updating_ = false;
  std::unique_ptr<IHandler> handler_;
};

class PLAT_EXPORT AAudio {
public:
  // The player is made with the first file; nothing is shown before.
  AAudio(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IRectangle& rect);
  virtual ~AAudio();

  // Opens a media file by extension (".WAV", ".MID", ".AVI", ".MPG", ".MOV",
  // ".DAT", in any case) that the path search finds; non-zero when opened.
  int setFilename(const IString& name);
  IString filename() const { return fileName_; }
  // -1 until a name with a known extension was given.
  int mediaType() const { return mediaType_; }

  virtual int play();
  virtual int pause();
  virtual int stop();
  virtual int record();
  unsigned long queryPosition() const;
  unsigned long length() const;
  // Past 100 per cent seeks to the end.
  int setPosition(unsigned long percent);

  // Past 100 per cent the device gets its full value; the value asked for
  // is kept, and answered while the device stays at its full value.
  unsigned long volume() const;
  int setVolume(unsigned long percent);
  unsigned int getBass() const;
  unsigned int getTreble() const;
  void setBass(unsigned int percent);
  void setTreble(unsigned int percent);

  void setInplace(int flag);
  int getInplace() const { return inPlace_; }
  void setPanelEnabled(int flag);
  int getPanelEnabled() const { return panel_; }
  IRectangle inplaceRect() const { return IRectangle(x_, y_, x_ + width_, y_ + height_); }

  MediaDevice* device() const { return device_.get(); }
  // The player, made with the first file; null before.
  AAudioPlayer* player() const { return player_.get(); }
  // The media type of a name: its index in the extension list, else -1.
  static int mediaTypeOf(const std::string& name);
  // Mixer values (0 to 65535) and per cent, rounded to the nearest.
  static unsigned long percentOfMixer(unsigned long value);
  static unsigned long mixerOfPercent(unsigned long percent);

private:
  void placePlayer();
  MediaType lineType() const;
  IWindow* parent_;
  std::unique_ptr<AAudioPlayer> player_;
  IRectangle floatingRect_;
  bool playerFloating_ = true;
  IString fileName_;
  int mediaType_ = -1;
  std::shared_ptr<QImage> lastPicture_;  // the video's latest picture, for a player made again
  std::unique_ptr<MediaDevice> device_;
  int inPlace_ = 0, panel_ = 1, savedPanel_ = 1;
  unsigned long askedVolume_ = 0, askedBass_ = 0, askedTreble_ = 0;  // the last per cent set
  long x_, y_, width_, height_;
};

}  // namespace controlkit
