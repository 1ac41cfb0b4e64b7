// Parts that are no ordinary windows: a menu item that is also a window
// object, the base of the controls without a window at run time (which show
// a picture in the designer instead), and the timer part.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// The pictures of the non-visual controls, in the library "KAPNARES".
inline constexpr char kNonVisualPictures[] = "KAPNARES";
inline constexpr unsigned long kAudioPicture = 1003;
inline constexpr unsigned long kTimerPicture = 1002;
inline constexpr unsigned long kJavaBeanPicture = 1007;

// A menu item with a window face (a hidden window), remembering the window
// that owns the menu.
class PLAT_EXPORT AMenuItem : public IMenuItem, public IWindow {
public:
  AMenuItem(unsigned long id, IWindow* parent, IMenuItem::Style style, IMenuItem::Attribute attribute);
  ~AMenuItem() override;
  IWindow* parent() const { return parent_; }

private:
  IWindow* parent_ = nullptr;
};

// A control with no window of its own at run time: its window object is
// hidden, and a picture stands in its place for the designer to select,
// move and size. Showing, moving, the position and the size are the picture's; a
// control whose picture could not be made is invisible at (0, 0).
class PLAT_EXPORT ANonVisualControl : public IWindow {
public:
  ANonVisualControl(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IString& library,
                    unsigned long pictureId, const IRectangle& rect);
  ~ANonVisualControl() override;
  bool isVisible() const;
  ANonVisualControl& show(int visible = 1);
  ANonVisualControl& moveTo(const IPoint& position);
  ANonVisualControl& moveSizeTo(const IRectangle& rect);
  IPoint position() const;
  // The picture's size; nothing without a picture.
  ISize size() const;
  bool hasPicture() const { return picture_ != nullptr; }

private:
  std::unique_ptr<IBitmapControl> picture_;
};

// One window timer of the platform: identifiers 1 to 32766, handed out in
// turn to all timers of the process.
class PLAT_EXPORT APMTimer {
public:
  static constexpr unsigned long kIdWrap = 32767;
  static unsigned long ul_NextTimerId;  // the last identifier handed out

  APMTimer() = default;
  ~APMTimer();
  APMTimer(const APMTimer&) = delete;
  APMTimer& operator=(const APMTimer&) = delete;

  static unsigned long getNewTimerId();
  unsigned long queryTimerId() const { return timerId_; }
  unsigned long interval() const { return interval_; }
  int isRunning() const { return running_; }
  // Takes effect at the next start.
  void setInterval(unsigned long milliseconds) { interval_ = milliseconds; }
  // Starts the timer on a window (stopping it first); the identifier, 0
  // when nothing could start.
  unsigned long start(const IWindowHandle& window);
  bool stop();

private:
  IWindowHandle window_;
  unsigned long interval_ = 1000;
  unsigned long timerId_ = 0;
  int running_ = 0;
};

// Calls tick for every timer message of the windows it handles, whichever
// timer sent it, and never consumes the message.
class PLAT_EXPORT ATimerHandler : public IHandler {
public:
  static constexpr unsigned long kTimerMessage = 275;
  virtual bool tick(IEvent&) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

// The timer part in the designer: the timer's picture and its timer.
class PLAT_EXPORT ATimer : public ANonVisualControl {
public:
  ATimer(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IRectangle& rect);
  ~ATimer() override;
  APMTimer& timer() { return timer_; }

private:
  APMTimer timer_;
};

}  // namespace controlkit
