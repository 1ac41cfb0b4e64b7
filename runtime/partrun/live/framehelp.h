// What a frame window part offers the parts on it: fly-over tips shown in a
// text window of the frame, help through the component's help, a status area
// and a progress bar along the edge of its client area.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/istatusbar.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/partlibrary.h"

class IFrameWindow;
class IProgressIndicator;
class QString;
class QWidget;

namespace partrun {

// The frame's child-frame handler: its help request (2056) shows the help.
class PLAT_TEST_EXPORT FrameServices : public controlkit::AChildFrameHandler {
public:
  // How a help request was answered: the panel, and 0 (the component's help
  // window), 8 (context help owned by the frame) or 12 (the focused control's help).
  struct HelpShown {
    std::uint32_t panel = 0;
    std::uint32_t command = 0;
    IWindowHandle owner;
  };
  // `sizable`: the frame part's style gives it a sizing border (the frame's
  // own status area then has the size grip).
  FrameServices(IFrameWindow& frame, ComponentObject* component, bool sizable);
  ~FrameServices() override;
  bool dispatchHandlerEvent(IEvent& event) override;

  // Tips: on from the start; off keeps the windows' texts for later.
  void showTips(bool on);
  bool tipsShown() const { return tipsOn_; }
  IString tipTextFor(IWindowHandle window) const;
  IWindow& tipTextWindow();

  // Help.
  void enableContextHelp() { contextHelp_ = true; }
  void attachHelpHandler() { helpHandler_ = true; }
  void setFocusHelp() { focusHelp_ = true; }
  bool contextHelp() const { return contextHelp_; }
  void help(std::uint32_t helpId);
  // A part's help request (event 2056 with the part's id): its help.
  bool childFrameEvent(unsigned long helpId) override;
  const HelpShown& lastHelp() const { return lastHelp_; }
  // With context help a panel shows in a pop-up beside the frame (8) or
  // the focused control (12); null before the first.
  QWidget* helpPopUp() const;
  // The text the pop-up shows; empty while none shows.
  QString helpPopUpText() const;

  // Status area: STATUSBAR, its text, SBSTYLE (1-3), SBPOSITION (1 above, 2 below).
  void setStatusBar(bool on);
  void setStatusText(const IString& text);
  void setStatusStyle(std::uint32_t value);
  void setStatusPosition(std::uint32_t value);
  std::uint32_t statusPosition() const { return statusAtBottom_ ? 2 : 1; }
  IStatusBar* statusWindow() const { return status_; }
  bool statusAtBottom() const { return statusAtBottom_; }
  // A status bar part lends its bar as the status area (the part keeps it);
  // the part shows and hides it through the frame.
  // `dropped` runs when the frame takes the bar out for good (STATUSBAR 0,
  // another status area).
  void useStatusWindow(IStatusBar* bar, bool atBottom, std::function<void()> dropped = {});
  bool isStatusExtension() const { return status_ && statusShown_; }
  void addStatusExtension();
  void removeStatusExtension();
  // The lent bar goes with its part.
  void forgetStatusWindow(const IStatusBar* bar);
  // The services of a frame window part's frame, or null.
  static FrameServices* of(const IWindow* frame);
  // Progress bar: PROGRESBAR, PBRANGE, the position, PBSTEPSIZE, PBSTEP.
  void setProgressBar(bool on);
  void setProgressRange(std::uint32_t value);
  void setProgressPosition(std::uint32_t value);
  void setProgressStep(std::uint32_t value);
  void stepProgress();
  IProgressIndicator* progressWindow() const { return progress_.get(); }

private:
  class TipWindow;
  class HelpPopUp;
  void createStatusArea();
  void dropStatusArea();
  void sendStatusText();
  void removeProgress();
  IFrameWindow& frame_;
  ComponentObject* component_;
  bool sizable_;
  std::unique_ptr<TipWindow> tipWindow_;
  std::unique_ptr<IFlyOverHelpHandler> tips_;
  std::map<IWindowHandle::Value, IString> tipTexts_;
  bool tipsOn_ = true;
  bool contextHelp_ = false;
  bool helpHandler_ = false;
  bool focusHelp_ = false;
  HelpShown lastHelp_;
  std::unique_ptr<HelpPopUp> popUp_;  // made at the first help pop-up
  IStatusBar* status_ = nullptr;  // the frame's own bar or a lent one
  std::unique_ptr<IStatusBar> ownStatus_;
  bool statusShown_ = false;  // status_ stands as an extension of the frame
  std::function<void()> lentDropped_;
  IString statusText_;
  IStatusBar::Border statusBorder_ = IStatusBar::sunken;
  bool statusAtBottom_ = true;
  std::unique_ptr<IProgressIndicator> progress_;
  std::uint32_t progressStep_ = 10;  // the bar's step while there is one
};

class DControlBase;

// Sets one of the frame attributes of these services (SHOWTIPS, STATUSBAR,
// PANETEXT, SBSTYLE, SBPOSITION, PROGRESBAR, PBRANGE, PBPOSITION,
// PBSTEPSIZE, PBSTEP) after the part's checks: true and the code when
// `name` is one of them.
PLAT_TEST_EXPORT bool setFrameServiceAttribute(DControlBase& part, FrameServices& services, const char* name,
                                               VUV_ATTR_TYPE* type, void* value, std::int32_t& code);

}  // namespace partrun
