// The sizing frame: the frame window that hosts the designed window in the
// editor. It paints its border in the colour of an active or inactive
// window, routes help requests to the designer's help or to the plug-ins,
// and tells where a window stands on the desktop.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/framehandlers.h"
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

// A help request for `helpId` asked of the designed window's frame: a
// sizing frame's handlers take it; any other window has it routed at once.
PLAT_EXPORT void requestFrameHelp(QWidget* frame, unsigned long helpId);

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

// The one the frame tells of each change of the designed window's
// geometry (the editor): the rectangle it is to have, and the notices of
// the frame's restack (4), window request (5), activation (6), show (7)
// and hide (8).
class PLAT_EXPORT FrameGeometryOwner {
public:
  virtual ~FrameGeometryOwner();
  // The designed window is to stand at `rect` (its desktop rectangle, y up).
  virtual void frameRectangleChanged(const PartRect& rect) = 0;
  // Its rectangle as it stands.
  virtual PartRect frameClientRectangle() const = 0;
  virtual void frameNotice(int operation) { (void)operation; }
  // The frame gives `client` back to the parent it had: it leaves the frame.
  virtual void frameClientReleased(QWidget* client) { (void)client; }
  // The window system sized the frame: asked first whether the designed
  // window may take another size, then told the size it is to have.
  virtual bool frameMaySize() const { return true; }
  virtual void frameSized(QSize clientSize) { (void)clientSize; }
};

class SizingFrameWindow;

// The frame's parts that take the non-client activation and paint: each
// asks for the border to be painted again and takes its message.
class FrameActivationPart : public DActivationHandler {
public:
  explicit FrameActivationPart(SizingFrameWindow& frame) : frame_(frame) {}

protected:
  int activated(IEvent& event) override;

private:
  SizingFrameWindow& frame_;
};

class FrameNCPaintPart : public NCPaintHandler {
public:
  explicit FrameNCPaintPart(SizingFrameWindow& frame) : frame_(frame) {}

protected:
  int paintNonClient(IEvent& event) override;

private:
  SizingFrameWindow& frame_;
};

// While the palette waits for point-and-click creation the whole frame is
// client area (result 1) and the hit test is taken; otherwise it goes on.
class FrameHitTestPart : public HitTestHandler {
protected:
  bool hitTest(IEvent& event) override;
};

class PLAT_EXPORT SizingFrameWindow : public QWidget {
public:
  // `margin` is the depth of the border around the client.
  SizingFrameWindow(QWidget* parent, int margin);
  ~SizingFrameWindow() override;
  bool isShownActive() const { return isActiveWindow(); }
  // The selection mark of the designed window: while non-zero the border
  // shows a further figure. A change asks for the border to be painted.
  void setSelected(int selected);
  int isSelected() const { return isSelected_; }
  // An event of the frame in the class library's form, to its handlers
  // (help, the non-client activation, paint and hit test), newest first;
  // whether one took it.
  bool dispatchFrameEvent(IEvent& event);
  // The designed window's live window, shown inside the border at `at`:
  // a client attached before goes back to the parent it had, and the frame
  // fits around the new one. Null: the client goes back, none comes.
  void attachClient(QWidget* client, QPoint at);
  QWidget* clientWindow() const { return client_; }
  void setGeometryOwner(FrameGeometryOwner* owner) { owner_ = owner; }
  // The frame around its client's present rectangle.
  void fitAroundClient();

  // The geometry of the designed window, through the owner; rectangles are
  // desktop rectangles, y up, as the window's part stores them. Without an
  // owner they are the client's own: setRectangle puts the client at the
  // rectangle and the frame around it.
  void setSize(long width, long height);
  void moveTo(long x, long y);
  void setRectangle(const PartRect& rect);
  void clientSize(long& width, long& height) const;
  void clientPosition(long& x, long& y) const;
  PartRect rectangle() const;
  void restack();
  void windowRequest();
  void activateFrame();
  // Shown without taking the activation.
  void showFrame();
  void hideFrame();
  // The desktop's rectangle for the window, the one before kept for the
  // restore; 0 when it has it already (a second maximize keeps the first
  // rectangle).
  int maximizeFrame();
  // The rectangle from before the maximize again; 0 when the window is not
  // maximized or was not maximized here.
  int restoreFrame();
  // Asks for the border to be painted after the current event (1001).
  void requestRepaint();
  // A deferred request of the frame carried out.
  void handleRequest(unsigned long request);

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  // A size the window system gives the frame (a user's sizing by its
  // border) sizes the designed window through the owner; the frame then
  // fits around its client again.
  void resizeEvent(QResizeEvent* event) override;

private:
  // The client goes back to the parent it had, its owner told first.
  void releaseClient();
  // The pointer over the frame as its hit test says: the creation pointer
  // where the hit test takes the frame as client area.
  void showPointer();

  int margin_;
  int isSelected_ = 0;
  FrameHelpHandler help_{this};
  FrameActivationPart activation_{*this};
  FrameNCPaintPart ncPaint_{*this};
  FrameHitTestPart hitTest_;
  QPointer<QWidget> client_;
  QPointer<QWidget> clientFormerParent_;
  FrameGeometryOwner* owner_ = nullptr;
  PartRect restoreRectangle_;
  bool hasRestoreRectangle_ = false;
};
