// The media parts of a generated application: the audio part, which plays
// and records a sound file through the part control library's audio
// control, the media panel, whose buttons and sliders tell the program and
// linked parts what the user asks for, and the animation control, which
// opens and plays a clip. The audio part and the media panel follow each
// other through links: the panel's commands drive the player, the player's
// position moves the panel's slider.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controlkit/media/aaudio.h"
#include "gui/controlkit/media/aimage.h"
#include "gui/controlkit/media/amediapanel.h"
#include "gui/controlkit/media/mediadevice.h"
#include "gui/controlkit/components/nonvisual.h"
#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT AudioDControl : public DControlBase {
public:
  // How often linked parts hear the playing position, in milliseconds.
  static constexpr unsigned long kTickInterval = 100;

  AudioDControl(const PartSetting& setting, const IRectangle& rect);
  ~AudioDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;

  controlkit::AAudio& audio();
  // The command word linked parts read as "COMMAND".
  const IString& command() const { return command_; }
  void show(bool visible) { window_->show(visible ? 1 : 0); }
  // The part's place: its icon's, kept by the part, since an icon that
  // could not be made has none.
  void moveTo(const IPoint& at);
  // The player's commands; each answers 1 when the device carried it out.
  int play();
  int pause();
  int stop();
  int record();
  // One timer message of the part's window: while playing, linked parts
  // hear the position; a device that has stopped by itself ends the play.
  bool tick(IEvent& event);
  bool isTimerRunning() const { return timer_.isRunning() != 0; }

private:
  class Control;
  class Ticks;
  class Notices;
  void setCommand(const char* word);
  // The end of a play or recording: normal (1) or aborted (0).
  void ended(std::int32_t normally);
  void routeWithComplete(const char* name, std::int32_t complete);

  std::unique_ptr<controlkit::ANonVisualControl> window_;
  std::unique_ptr<Control> audio_;
  std::unique_ptr<Ticks> ticks_;
  // The device's end notices (the media window's completion message).
  std::unique_ptr<Notices> notices_;
  controlkit::APMTimer timer_;
  IPoint at_;
  IString command_;
  bool running_ = false;
};

class PLAT_TEST_EXPORT MediaPanelDControl : public DControlBase {
public:
  // The button commands, from previous track to next track.
  static constexpr unsigned long kFirstCommand = 1020, kLastCommand = 1027;

  // `style`: the panel window's style word (without the visibility bit
  // the panel starts hidden).
  MediaPanelDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t buttons,
                     std::uint32_t volumeControl, std::uint32_t positionControl,
                     std::uint32_t style = ICanvas::defaultStyle());
  ~MediaPanelDControl() override;
  IWindow* window() override { return panel_.get(); }
  controlkit::AMediaPanel& panel() { return *panel_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void linkReceived(controlkit::DEvent* event) override;

  // A panel button's command as the user gives it: PRESS, then the links.
  bool buttonCommand(unsigned long commandId);
  // A slider the user moved: CHANGE, then the links.
  void sliderMoved(unsigned long controlId);
  // What was used last, as the last-action attribute numbers it.
  std::int32_t lastAction() const;
  const IString& commandName() const { return commandName_; }
  const IString& subItemName() const { return subItemName_; }
  // The panel action of the program (1 pause, 2 play, 3 record, 4 stop):
  // no PRESS event.
  void panelAction(std::int32_t action);
  // The help key on one of the panel's controls: the help event (2056, the
  // panel's id) to the frame window that holds the panel.
  void helpRequested();

private:
  class PanelCommandHandler;
  class HelpKey;
  std::vector<IWindow*> helpControls() const;
  void useSubItem(const char* name, std::int32_t subItem);
  void useButton(const char* word, std::int32_t code);
  void moveSlider(bool volume, long percent);

  std::unique_ptr<controlkit::AMediaPanel> panel_;
  std::unique_ptr<PanelCommandHandler> handler_;
  std::unique_ptr<HelpKey> helpKey_;
  std::int32_t lastCommand_ = -1;
  std::int32_t lastSubItem_ = -1;
  IString commandName_ = "NONE";
  IString subItemName_ = "NONE";
  bool movingSlider_ = false;
};

class PLAT_TEST_EXPORT AnimationControlDControl : public DControlBase {
public:
  // The clip's frame before a size is known from the clip.
  static constexpr long kClipWidth = 80, kClipHeight = 60;

  AnimationControlDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t style);
  ~AnimationControlDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;

  // Opens a clip, closing the one before, and shows its first picture; a
  // failed open leaves no clip and no picture, and the name of the clip
  // before. A bare name is looked for in the folder of the component's help
  // library. True when opened.
  bool openAnimation(const IString& name);
  const IString& clipFileName() const { return clipFileName_; }
  std::uint32_t style() const { return style_; }
  controlkit::MediaDevice* device() const { return device_.get(); }
  // The style word of a record's style bits: 4 centres (0x800000), 1
  // transparent (1), 2 plays on open (4), 8 runs on a timer (2).
  static std::uint32_t styleWordOf(std::uint32_t recordStyles);

private:
  // Shows a picture of the clip, the part's window taking its size.
  void showPicture(int width, int height, const std::uint32_t* pixels);
  void closeClip();

  std::unique_ptr<ICanvas> window_;
  std::unique_ptr<controlkit::APictureWindow> picture_;
  std::unique_ptr<controlkit::MediaDevice> device_;
  IString clipFileName_;
  bool clipOpen_ = false;
  std::uint32_t style_;
};

TControl* audioDescriptor();
TControl* mediaPanelDescriptor();
TControl* animationControlDescriptor();

}  // namespace partrun
