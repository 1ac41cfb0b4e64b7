// The sizing frame: the frame window that hosts the designed window in the
// editor. It paints its border in the colour of an active or inactive
// window, routes help requests to the designer's help or to the plug-ins,
// and tells where a window stands on the desktop.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

// The frame's id, and the panel its help shows.
inline constexpr unsigned long kSizingFrameId = 4010;
inline constexpr unsigned long kSizingFrameHelpPanel = 4010;
// The help ids the designer's own help answers at once.
inline constexpr unsigned long kDesignerHelpFirst = 16720;
inline constexpr unsigned long kDesignerHelpLast = 16799;

// How a help request went: the designer's panel at once, a plug-in's help,
// or the panel after no plug-in had help for it.
enum class FrameHelpRoute : int { kPanel = 0, kPlugin = 1, kPanelAfterPlugins = 2 };
// Shows the help for `helpId` asked for in `window`.
PLAT_EXPORT FrameHelpRoute routeFrameHelp(unsigned long helpId, QWidget* window);

// The class library's form: a help request (its first parameter the help
// id) is routed and counts as handled.
class PLAT_EXPORT FrameHelpHandler : public IHandler {
public:
  explicit FrameHelpHandler(QWidget* frame) : frame_(frame) {}
  bool dispatchHandlerEvent(IEvent& event) override;

private:
  QWidget* frame_;
};

// The origin of a window on the desktop; (-99, 99) for no window.
PLAT_EXPORT QPoint desktopPosition(const QWidget* window);

// The colour of the frame's border: blue while active, the inactive
// border's grey otherwise; its lines are in the window-frame colour.
PLAT_EXPORT QColor sizingFrameColour(bool active);
inline constexpr QColor kSizingFrameLines{0, 0, 0};

// The frame's deferred requests: its border painted again, and its client
// made active once the frame is the active window.
inline constexpr unsigned long kMsgFrameRepaint = 1001;
inline constexpr unsigned long kMsgFrameActivateClient = 1002;

class PLAT_EXPORT SizingFrameWindow : public QWidget {
public:
  // `margin` is the depth of the border around the client.
  SizingFrameWindow(QWidget* parent, int margin);
  bool isShownActive() const { return isActiveWindow(); }
  // The designed window's live window, shown inside the border.
  void setClientWindow(QWidget* client) { client_ = client; }
  QWidget* clientWindow() const { return client_; }
  // Asks for the border to be painted after the current event (1001).
  void requestRepaint();
  // A deferred request of the frame carried out.
  void handleRequest(unsigned long request);

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

private:
  int margin_;
  QPointer<QWidget> client_;
};
