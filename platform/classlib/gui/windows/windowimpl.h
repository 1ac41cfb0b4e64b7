// Inside of a window object: its widget, handlers, posted-event queue and
// timers, and the process-wide table of window handles.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/classlib/gui/ground/qtstring.h"
#include "platform/classlib/gui/windows/guithread.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/windows/iwindow.h"

enum class WindowKind {
  plain, frame, canvas, multiCellCanvas, staticText, entryField, multiLineEdit, pushButton,
  radioButton, checkBox, groupBox, listBox, comboBox, spinButton, slider, progressBar,
  notebook, desktop, container, splitCanvas, scrollBar, upDown
};

struct PostedEvent {
  unsigned long id;
  uintptr_t p1, p2;
};

// Turns the widget's events into window events and carries the window timers.
class WindowBridge : public QObject {
public:
  explicit WindowBridge(IWindow& window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override;
protected:
  void timerEvent(QTimerEvent* event) override;
private:
  bool translate(QObject* watched, QEvent* event);
  IWindow& window_;
};

struct IWindow::Impl {
  IWindow* self = nullptr;
  QPointer<QWidget> widget;
  // Where the widgets of child windows go (a frame's client area container).
  QPointer<QWidget> childContainer;
  // The viewport of a scrolling control: its pointer events are the window's.
  QPointer<QWidget> pointerArea;
  WindowBridge* bridge = nullptr;
  WindowKind kind = WindowKind::plain;
  IWindowHandle::Value handle = 0;
  unsigned long id = 0;
  unsigned long helpId = 0;
  IWindow* parent = nullptr;
  IWindow* owner = nullptr;
  std::vector<IWindow*> children;
  std::vector<IHandler*> handlers;  // in the order attached
  std::deque<PostedEvent> posted;   // guarded by the handle table's mutex
  std::map<int, unsigned long> timers;  // Qt timer id -> window timer id
  bool autoDelete = false;
  bool closing = false;
  // The widget belongs to another window's widget (a combination box's
  // entry field): it is left to that one.
  bool borrowedWidget = false;
};

// Access for the library's own window kinds.
struct WindowAccess {
  // Gives a window made with IWindow(NoWidget) its widget and registers it.
  static void attach(IWindow& window, QWidget* widget, WindowKind kind, unsigned long id,
                     IWindow* parent, IWindow* owner, const IRectangle& rect);
  // The pointer events of `area` (a scrolling control's viewport) reach the
  // window's handlers as the window's own, in the area's coordinates.
  static void takePointerEventsOf(IWindow& window, QWidget* area);
  // The widget that child windows of this window get as their parent.
  static QWidget* containerFor(IWindow* parent);
  // A control notification: to the control's handlers, then to its owners.
  static bool notifyOwners(IWindow& control, unsigned short code);
  static bool notifyOwners(IWindow& control, unsigned long eventId, const IEventData& p1,
                           const IEventData& p2);
};

// A window clicked in the "what's this" mode of a frame's context-help
// button shows its help panel: the help windows, which stand above the
// windows, name the function that does it (true when a panel was shown).
using WindowHelpShower = bool (*)(IWindow& window);
void setWindowHelpShower(WindowHelpShower show);

// The platform's virtual-key number of a Qt key; 0 for a key it has none for.
unsigned long virtualKeyOfQtKey(int key);

// Runs the paint handlers of a window with a painter on its widget.
bool paintThroughHandlers(IWindow& window, IEvent& event);
