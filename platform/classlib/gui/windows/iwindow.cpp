#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QThread>
#include <QTimerEvent>
#include <QWhatsThis>

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <unordered_map>

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/windows/msgbus.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/win/trace.h"

const INotificationId IWindow::enableId = "IWindow::enableId";
const INotificationId IWindow::showId = "IWindow::showId";
const INotificationId IWindow::textId = "IWindow::textId";
const INotificationId IWindow::sizeId = "IWindow::sizeId";
const INotificationId IWindow::deleteId = INotifier::deleteId;

namespace {

// Handle table: handle -> window, and every window's posted queue. Threads
// other than the GUI thread only ever post, under this lock.
std::mutex tableMutex;
std::unordered_map<IWindowHandle::Value, IWindow::Impl*> handleTable;

IWindowHandle::Value nextHandle() {
  // Handles start at a random place per process so that the handles of
  // different processes on the message bus hardly ever meet; within the
  // process they only grow and are never reused.
  static IWindowHandle::Value next = [] {
    std::random_device rd;
    return static_cast<IWindowHandle::Value>(0x00100000u + (rd() % 0x7E000000u));
  }();
  IWindowHandle::Value h = next++;
  if (next == 0 || next >= 0xFFFFFF00u) next = 0x00100000u;
  return h;
}


bool postToTable(IWindowHandle::Value handle, unsigned long id, uintptr_t p1, uintptr_t p2) {
  std::lock_guard lock(tableMutex);
  auto it = handleTable.find(handle);
  // The event is queued before the GUI thread, which takes it under the
  // lock, can look for it.
  if (it == handleTable.end() || !wakeGuiThreadFor(handle)) return false;
  it->second->posted.push_back({id, p1, p2});
  return true;
}

// On the GUI thread, once woken for a window: its next posted event.
void deliverPosted(std::uint32_t handle) {
  PostedEvent pe{};
  {
    std::lock_guard lock(tableMutex);
    auto it = handleTable.find(handle);
    if (it == handleTable.end() || it->second->posted.empty()) return;
    pe = it->second->posted.front();
    it->second->posted.pop_front();
  }
  if (IWindow* w = IWindow::windowWithHandle(handle)) {
    IEvent ev(w, pe.id, IEventData(static_cast<unsigned long>(pe.p1)), IEventData(static_cast<unsigned long>(pe.p2)));
    guarded("a posted event", [&] { return w->dispatch(ev); });
  }
}
[[maybe_unused]] const bool postedEventsDelivered = (setPostedEventDelivery(&deliverPosted), true);

IEventResult sendLocal(IWindowHandle::Value handle, unsigned long id, const IEventData& p1,
                       const IEventData& p2, bool& found) {
  IEventResult result = 0;
  found = false;
  runOnGuiThread([&] {
    IWindow* w = IWindow::windowWithHandle(handle);
    if (!w) return;
    found = true;
    IEvent ev(w, id, p1, p2);
    w->dispatch(ev);
    result = ev.result();
  });
  return result;
}

uint16_t clamp16(int v) { return static_cast<uint16_t>(std::clamp(v, -32768, 65535)); }

}  // namespace

bool postToWindow(IWindowHandle::Value handle, unsigned long id, uintptr_t p1, uintptr_t p2) {
  return postToTable(handle, id, p1, p2);
}

IEventResult sendToWindow(IWindowHandle::Value handle, unsigned long id, const IEventData& p1,
                          const IEventData& p2, bool& found) {
  return sendLocal(handle, id, p1, p2, found);
}

// ---- IEvent, IWindowHandle ---------------------------------------------------

IEvent::IEvent(IWindow* window, unsigned long eventId, const IEventParameter1& p1,
               const IEventParameter2& p2)
    : window_(window), source_(window), id_(eventId), p1_(p1), p2_(p2), result_(0) {}

IWindowHandle IEvent::handle() const { return window_ ? window_->handle() : IWindowHandle(); }

IEventResult IWindowHandle::sendEvent(unsigned long eventId, const IEventParameter1& p1,
                                      const IEventParameter2& p2) const {
  bool found = false;
  IEventResult r = sendLocal(value_, eventId, p1, p2, found);
  if (found) return r;
  return messageBusSend(value_, eventId, p1, p2);
}

bool IWindowHandle::postEvent(unsigned long eventId, const IEventParameter1& p1,
                              const IEventParameter2& p2) const {
  if (postToTable(value_, eventId, p1.asUnsignedLong(), p2.asUnsignedLong())) return true;
  return messageBusPost(value_, eventId, p1, p2);
}

bool IWindowHandle::isWindow() const {
  {
    std::lock_guard lock(tableMutex);
    if (handleTable.count(value_)) return true;
  }
  return value_ != 0 && messageBusIsWindow(value_);
}

// ---- construction ----------------------------------------------------------

IWindow::IWindow(NoWidget) : impl_(std::make_unique<Impl>()) { impl_->self = this; }

IWindow::IWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : IWindow(NoWidget{}) {
  ensureApplication();
  WindowAccess::attach(*this, new QWidget(WindowAccess::containerFor(parent)),
                       WindowKind::plain, id, parent, owner, rect);
}

IWindow::IWindow(const std::function<QWidget*(QWidget* container)>& makeWidget, unsigned long id, IWindow* parent,
                 IWindow* owner, const IRectangle& rect)
    : IWindow(NoWidget{}) {
  QWidget* widget = makeWidget(WindowAccess::containerFor(parent));
  if (!widget) throw IInvalidParameter("IWindow: no widget to make a window of");
  WindowAccess::attach(*this, widget, WindowKind::plain, id, parent, owner, rect);
}

QWidget* IWindow::ownWidget() const { return impl_->widget.data(); }

namespace {

bool isToolWindow(const IWindow* window) {
  const QWidget* widget = window ? window->impl().widget.data() : nullptr;
  return widget && widget->isWindow() && widget->windowType() == Qt::Tool;
}

// A window of the desktop owned by a tool window is kept off the task list
// with it: the owner becomes its transient parent, as window managers list
// no transient window. Another owner takes that link away again.
void followOwner(IWindow& window, IWindow* before, IWindow* owner) {
  QWidget* widget = window.impl().widget.data();
  if (!widget || !widget->isWindow() || widget->windowType() == Qt::Tool) return;
  if (isToolWindow(owner)) {
    widget->winId();
    owner->impl().widget->winId();
    widget->windowHandle()->setTransientParent(owner->impl().widget->windowHandle());
  } else if (isToolWindow(before) && widget->windowHandle() &&
             widget->windowHandle()->transientParent() == before->impl().widget->windowHandle()) {
    widget->windowHandle()->setTransientParent(nullptr);
  }
}

}  // namespace

void WindowAccess::attach(IWindow& window, QWidget* widget, WindowKind kind, unsigned long id,
                          IWindow* parent, IWindow* owner, const IRectangle& rect) {
  IWindow::Impl& d = *window.impl_;
  d.widget = widget;
  if (!d.childContainer) d.childContainer = widget;
  d.kind = kind;
  d.id = id;
  d.parent = parent;
  d.owner = owner;
  if (parent) parent->impl_->children.push_back(&window);
  d.bridge = new WindowBridge(window);
  widget->installEventFilter(d.bridge);
  widget->setMouseTracking(true);
  if (rect.width() > 0 || rect.height() > 0)
    widget->setGeometry(int(rect.minX()), int(rect.minY()), int(rect.width()), int(rect.height()));
  followOwner(window, nullptr, owner);
  std::lock_guard lock(tableMutex);
  d.handle = nextHandle();
  while (handleTable.count(d.handle)) d.handle = nextHandle();
  handleTable[d.handle] = &d;
}

void WindowAccess::takePointerEventsOf(IWindow& window, QWidget* area) {
  IWindow::Impl& d = *window.impl_;
  if (!area || !d.bridge) return;
  d.pointerArea = area;
  area->installEventFilter(d.bridge);
  area->setMouseTracking(true);
}

QWidget* WindowAccess::containerFor(IWindow* parent) {
  ensureApplication();
  return parent ? parent->impl_->childContainer.data() : nullptr;
}

IWindow::~IWindow() {
  Impl& d = *impl_;
  {
    std::lock_guard lock(tableMutex);
    handleTable.erase(d.handle);
  }
  messageBusForget(d.handle);
  for (IHandler* h : std::vector<IHandler*>(d.handlers)) h->stopHandlingEventsFor(this);
  for (IWindow* c : d.children) c->impl_->parent = nullptr;
  if (d.parent) {
    auto& sib = d.parent->impl_->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  if (d.widget) {
    d.widget->removeEventFilter(d.bridge);
    if (!d.borrowedWidget) delete d.widget.data();
  }
  delete d.bridge;
}

// ---- identity and family -----------------------------------------------------

IWindowHandle IWindow::handle() const { return impl_->handle; }
unsigned long IWindow::id() const { return impl_->id; }
IWindow& IWindow::setId(unsigned long id) {
  impl_->id = id;
  return *this;
}
unsigned long IWindow::helpId() const { return impl_->helpId; }
IWindow& IWindow::setHelpId(unsigned long panel) {
  impl_->helpId = panel;
  return *this;
}
IWindow* IWindow::parent() const { return impl_->parent; }
IWindow* IWindow::owner() const { return impl_->owner; }
IWindow& IWindow::setOwner(IWindow* owner) {
  IWindow* before = impl_->owner;
  impl_->owner = owner;
  followOwner(*this, before, owner);
  return *this;
}
IWindow& IWindow::setParent(IWindow* parent) {
  Impl& d = *impl_;
  if (parent == d.parent || parent == this) return *this;
  for (IWindow* p = parent; p; p = p->impl_->parent)
    if (p == this) throw IInvalidParameter("IWindow::setParent: a window below this one");
  if (d.parent) {
    auto& sib = d.parent->impl_->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  d.parent = parent;
  if (parent) parent->impl_->children.push_back(this);
  if (d.widget) {
    const QRect place = d.widget->geometry();
    const bool shown = !d.widget->isHidden();
    d.widget->setParent(WindowAccess::containerFor(parent));
    d.widget->setGeometry(place);
    d.widget->setVisible(shown);
  }
  return *this;
}

std::vector<IWindow*> IWindow::children() const { return impl_->children; }

IWindow* IWindow::windowWithHandle(const IWindowHandle& handle) {
  std::lock_guard lock(tableMutex);
  auto it = handleTable.find(handle.asUnsigned());
  return it == handleTable.end() ? nullptr : it->second->self;
}

IWindow* IWindow::focusWindow() {
  const QWidget* focus = QApplication::focusWidget();
  std::lock_guard lock(tableMutex);
  for (const QWidget* q = focus; q; q = q->parentWidget())
    for (const auto& entry : handleTable)
      if (entry.second->widget == q) return entry.second->self;
  return nullptr;
}

IWindow* IWindow::windowWithId(unsigned long id) const {
  for (IWindow* c : impl_->children) {
    if (c->id() == id) return c;
    if (IWindow* found = c->windowWithId(id)) return found;
  }
  return nullptr;
}

// ---- appearance ----------------------------------------------------------------

IString IWindow::text() const { return impl_->widget ? fromQ(impl_->widget->windowTitle()) : IString(); }

IWindow& IWindow::setText(const IString& text) {
  if (impl_->widget) impl_->widget->setWindowTitle(toQ(text));
  notifyObservers(textId);
  return *this;
}

IWindow& IWindow::setObjectName(const IString& name) {
  if (impl_->widget) impl_->widget->setObjectName(toQ(name));
  return *this;
}
IString IWindow::objectName() const { return impl_->widget ? fromQ(impl_->widget->objectName()) : IString(); }

IWindow& IWindow::show(bool visible) {
  if (impl_->widget) impl_->widget->setVisible(visible);
  notifyObservers(showId);
  return *this;
}

IWindow& IWindow::bringToFront() {
  if (impl_->widget) impl_->widget->raise();
  return *this;
}

bool IWindow::isVisible() const { return impl_->widget && impl_->widget->isVisible(); }

IWindow& IWindow::enable(bool enabled) {
  if (impl_->widget) impl_->widget->setEnabled(enabled);
  notifyObservers(enableId);
  return *this;
}

bool IWindow::isEnabled() const { return impl_->widget && impl_->widget->isEnabled(); }

IWindow& IWindow::setFocus() {
  if (impl_->widget) impl_->widget->setFocus(Qt::OtherFocusReason);
  return *this;
}

bool IWindow::hasFocus() const { return impl_->widget && impl_->widget->hasFocus(); }

IWindow& IWindow::setWaitPointer(bool wait) {
  if (!impl_->widget) return *this;
  if (wait)
    impl_->widget->setCursor(Qt::WaitCursor);
  else
    impl_->widget->unsetCursor();
  return *this;
}

bool IWindow::hasWaitPointer() const {
  return impl_->widget && impl_->widget->testAttribute(Qt::WA_SetCursor) &&
         impl_->widget->cursor().shape() == Qt::WaitCursor;
}

IWindow& IWindow::refresh(RefreshType type) {
  if (!impl_->widget) return *this;
  if (type == immediate)
    impl_->widget->repaint();
  else
    impl_->widget->update();
  return *this;
}

IWindow& IWindow::refresh(const IRectangle& area, bool immediate) {
  if (!impl_->widget || area.width() <= 0 || area.height() <= 0) return *this;
  const QRect r(static_cast<int>(area.minX()), static_cast<int>(area.minY()), static_cast<int>(area.width()),
                static_cast<int>(area.height()));
  if (immediate)
    impl_->widget->repaint(r);
  else
    impl_->widget->update(r);
  return *this;
}

IRectangle IWindow::rect() const {
  if (impl_->kind == WindowKind::desktop) return desktopRect();
  if (!impl_->widget) return {};
  const QRect g = impl_->widget->geometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}
IPoint IWindow::position() const { return rect().position(); }
ISize IWindow::size() const { return rect().size(); }

IWindow& IWindow::moveTo(const IPoint& p) {
  QWidget* w = impl_->widget;
  if (!w) return *this;
  // A window's position is that of its area inside the decoration, as
  // rect() reads it and moveSizeTo() sets it; move() would place the frame.
  if (w->isWindow()) w->setGeometry(int(p.x()), int(p.y()), w->width(), w->height());
  else w->move(int(p.x()), int(p.y()));
  return *this;
}
IWindow& IWindow::sizeTo(const ISize& s) {
  if (impl_->widget) impl_->widget->resize(int(s.width()), int(s.height()));
  return *this;
}
IWindow& IWindow::moveSizeTo(const IRectangle& r) {
  if (impl_->widget)
    impl_->widget->setGeometry(int(r.minX()), int(r.minY()), int(r.width()), int(r.height()));
  return *this;
}

ISize IWindow::minimumSize() const {
  if (!impl_->widget) return {};
  QSize s = impl_->widget->minimumSize();
  const QSize hint = impl_->widget->minimumSizeHint();
  if (hint.isValid()) s = s.expandedTo(hint);
  return {s.width(), s.height()};
}

IWindow& IWindow::setMinimumSize(const ISize& s) {
  if (impl_->widget) impl_->widget->setMinimumSize(int(s.width()), int(s.height()));
  return *this;
}

IWindow* IWindow::desktopWindow() {
  static IWindow* desktop = [] {
    auto* w = new IWindow(NoWidget{});
    w->impl_->kind = WindowKind::desktop;
    std::lock_guard lock(tableMutex);
    w->impl_->handle = nextHandle();
    handleTable[w->impl_->handle] = w->impl_.get();
    return w;
  }();
  return desktop;
}

IRectangle IWindow::desktopRect() {
  ensureApplication();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

static IColor colorFromQ(const QColor& c) {
  return IColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}
static QColor colorToQ(const IColor& c) { return QColor(c.redMix(), c.greenMix(), c.blueMix()); }

IColor IWindow::foregroundColor() const {
  return impl_->widget ? colorFromQ(impl_->widget->palette().color(QPalette::WindowText))
                       : IColor(IColor::black);
}
IWindow& IWindow::setForegroundColor(const IColor& color) {
  if (!impl_->widget) return *this;
  QPalette p = impl_->widget->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, colorToQ(color));
  impl_->widget->setPalette(p);
  return *this;
}
IColor IWindow::backgroundColor() const {
  return impl_->widget ? colorFromQ(impl_->widget->palette().color(QPalette::Window))
                       : IColor(IColor::paleGray);
}
IWindow& IWindow::setBackgroundColor(const IColor& color) {
  setWidgetBackgroundColor(impl_->widget.data(), color);
  return *this;
}

void setWidgetBackgroundColor(QWidget* widget, const IColor& color) {
  if (!widget) return;
  QPalette p = widget->palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, colorToQ(color));
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

IWindow& IWindow::resetColors() {
  if (!impl_->widget) return *this;
  impl_->widget->setPalette(QPalette());
  impl_->widget->setAutoFillBackground(false);
  return *this;
}

IFont IWindow::font() const {
  IFont f;
  if (impl_->widget) fontDataOf(f) = impl_->widget->font();
  return f;
}
IWindow& IWindow::setFont(const IFont& font) {
  if (impl_->widget) impl_->widget->setFont(font.data().font);
  return *this;
}
IWindow& IWindow::keepDefaultFont() {
  if (!impl_->widget) return *this;
  QFont font = QApplication::font(impl_->widget);
  font.setResolveMask(QFont::AllPropertiesResolved);  // nothing taken from the parent
  impl_->widget->setFont(font);
  return *this;
}

// ---- events ------------------------------------------------------------------------

bool IWindow::dispatch(IEvent& event) {
  // A handler may detach handlers (itself included) while it runs; only
  // handlers still attached get the event.
  const std::vector<IHandler*> snapshot(impl_->handlers.rbegin(), impl_->handlers.rend());
  for (IHandler* h : snapshot) {
    const auto& now = impl_->handlers;
    if (std::find(now.begin(), now.end(), h) == now.end() || !h->isEnabled()) continue;
    if (h->dispatchHandlerEvent(event)) return true;
  }
  return defaultProcessing(event);
}

bool IWindow::defaultProcessing(IEvent& event) {
  if (event.eventId() == IMessageId::close) {
    closeWindow();
    return true;
  }
  return false;
}

void IWindow::closeWindow() {
  if (impl_->widget) impl_->widget->hide();
  if (impl_->autoDelete && !impl_->closing) {
    impl_->closing = true;
    IWindow* self = this;
    postToGuiThread([self] { delete self; });
  }
}

IEventResult IWindow::sendEvent(unsigned long eventId, const IEventParameter1& p1,
                                const IEventParameter2& p2) {
  return handle().sendEvent(eventId, p1, p2);
}

void IWindow::postEvent(unsigned long eventId, const IEventParameter1& p1,
                        const IEventParameter2& p2) {
  postToTable(impl_->handle, eventId, p1.asUnsignedLong(), p2.asUnsignedLong());
}

bool IWindow::isEventWaiting(unsigned long firstId, unsigned long lastId) const {
  std::lock_guard lock(tableMutex);
  return std::any_of(impl_->posted.begin(), impl_->posted.end(),
                     [&](const PostedEvent& e) { return e.id >= firstId && e.id <= lastId; });
}

unsigned long IWindow::removeEvents(unsigned long firstId, unsigned long lastId) {
  std::lock_guard lock(tableMutex);
  return std::erase_if(impl_->posted,
                       [&](const PostedEvent& e) { return e.id >= firstId && e.id <= lastId; });
}

unsigned long IWindow::removeEvents(unsigned long eventId, const IEventParameter1& p1) {
  std::lock_guard lock(tableMutex);
  return std::erase_if(impl_->posted, [&](const PostedEvent& e) {
    return e.id == eventId && e.p1 == p1.asUnsignedLong();
  });
}

bool IWindow::removeFirstEvent(unsigned long eventId, const IEventParameter1& p1) {
  std::lock_guard lock(tableMutex);
  auto it = std::find_if(impl_->posted.begin(), impl_->posted.end(),
                         [&](const PostedEvent& e) { return e.id == eventId; });
  if (it == impl_->posted.end() || it->p1 != p1.asUnsignedLong()) return false;
  impl_->posted.erase(it);
  return true;
}

bool IWindow::startTimer(unsigned long timerId, unsigned long milliseconds) {
  stopTimer(timerId);
  if (milliseconds > static_cast<unsigned long>(std::numeric_limits<int>::max())) return false;
  const int qtId = impl_->bridge->startTimer(static_cast<int>(milliseconds));
  if (!qtId) return false;
  impl_->timers[qtId] = timerId;
  return true;
}

IWindow& IWindow::stopTimer(unsigned long timerId) {
  for (auto it = impl_->timers.begin(); it != impl_->timers.end(); ++it) {
    if (it->second == timerId) {
      impl_->bridge->killTimer(it->first);
      impl_->timers.erase(it);
      break;
    }
  }
  return *this;
}

IWindow& IWindow::setAutoDeleteObject(bool autoDelete) {
  impl_->autoDelete = autoDelete;
  return *this;
}
bool IWindow::isAutoDeleteObject() const { return impl_->autoDelete; }

bool WindowAccess::notifyOwners(IWindow& control, unsigned short code) {
  return notifyOwners(control, IMessageId::command,
                      IEventData(static_cast<unsigned short>(control.id()), code),
                      IEventData(static_cast<unsigned long>(control.handle().asUnsigned())));
}

bool WindowAccess::notifyOwners(IWindow& control, unsigned long eventId, const IEventData& p1,
                                const IEventData& p2) {
  IEvent ev(&control, eventId, p1, p2);
  for (IWindow* w = &control; w;) {
    ev.setWindow(w);
    if (w->dispatch(ev)) return true;
    w = w->owner() ? w->owner() : w->parent();
  }
  return false;
}

// ---- the bridge from widget events ----------------------------------------------------

void WindowBridge::timerEvent(QTimerEvent* e) {
  auto it = window_.impl().timers.find(e->timerId());
  if (it == window_.impl().timers.end()) return;
  IEvent ev(&window_, IMessageId::timer, it->second, 0);
  guarded("a timer event", [&] { return window_.dispatch(ev); });
}

namespace {

unsigned long virtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Backspace: return IKeyboardEvent::backSpace;
    case Qt::Key_Tab: case Qt::Key_Backtab: return IKeyboardEvent::tab;
    case Qt::Key_Return: case Qt::Key_Enter: return IKeyboardEvent::newLine;
    case Qt::Key_Shift: return IKeyboardEvent::shift;
    case Qt::Key_Control: return IKeyboardEvent::ctrl;
    case Qt::Key_Alt: return IKeyboardEvent::alt;
    case Qt::Key_Pause: return IKeyboardEvent::pause;
    case Qt::Key_CapsLock: return IKeyboardEvent::capsLock;
    case Qt::Key_Escape: return IKeyboardEvent::esc;
    case Qt::Key_PageUp: return IKeyboardEvent::pageUp;
    case Qt::Key_PageDown: return IKeyboardEvent::pageDown;
    case Qt::Key_End: return IKeyboardEvent::end;
    case Qt::Key_Home: return IKeyboardEvent::home;
    case Qt::Key_Left: return IKeyboardEvent::left;
    case Qt::Key_Up: return IKeyboardEvent::up;
    case Qt::Key_Right: return IKeyboardEvent::right;
    case Qt::Key_Down: return IKeyboardEvent::down;
    case Qt::Key_Insert: return IKeyboardEvent::insert;
    case Qt::Key_Delete: return IKeyboardEvent::deleteKey;
    default:
      if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return IKeyboardEvent::F1 + (key - Qt::Key_F1);
      return 0;
  }
}

unsigned long modifierBits(Qt::KeyboardModifiers m, bool repeated) {
  unsigned long bits = repeated ? 2 : 1;  // repeat count: a key held down counts more than once
  if (m & Qt::ShiftModifier) bits |= IKeyboardEvent::shiftBit;
  if (m & Qt::ControlModifier) bits |= IKeyboardEvent::ctrlBit;
  if (m & Qt::AltModifier) bits |= IKeyboardEvent::altBit;
  return bits;
}

}  // namespace

unsigned long virtualKeyOfQtKey(int key) { return virtualKeyOf(key); }

namespace {
bool isMenuKey(const QKeyEvent& k) {
  return k.key() == Qt::Key_Menu || (k.key() == Qt::Key_F10 && k.modifiers() == Qt::ShiftModifier);
}
}  // namespace

namespace {
WindowHelpShower windowHelpShower = nullptr;
}  // namespace

void setWindowHelpShower(WindowHelpShower show) { windowHelpShower = show; }

bool WindowBridge::eventFilter(QObject* watched, QEvent* e) {
  return guarded("a window event", [&] { return translate(watched, e); });
}

bool WindowBridge::translate(QObject* watched, QEvent* e) {
  IWindow& w = window_;
  if (watched != w.impl().widget) {
    const bool pointer = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                         e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove ||
                         e->type() == QEvent::ContextMenu;
    if (!pointer || !w.impl().pointerArea || watched != w.impl().pointerArea) return false;
  }
  switch (e->type()) {
    case QEvent::WhatsThis:
      // Not shown here: the event goes on to the window's parent.
      if (!windowHelpShower || !windowHelpShower(w)) return false;
      e->accept();
      QWhatsThis::leaveWhatsThisMode();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (w.impl().handlers.empty()) return false;
      auto* k = static_cast<QKeyEvent*>(e);
      const bool press = e->type() == QEvent::KeyPress;
      const unsigned long flags = modifierBits(k->modifiers(), k->isAutoRepeat()) |
                                  (press ? 0 : IKeyboardEvent::upTransitionBit);
      bool handled = false;
      if (unsigned long vk = virtualKeyOf(k->key())) {
        IEvent ev(&w, press ? IMessageId::keyDown : IMessageId::keyUp, vk, flags);
        handled = w.dispatch(ev);
      }
      const QString text = k->text();
      if (press && !handled && !text.isEmpty() && text.at(0).isPrint()) {
        IEvent ev(&w, IMessageId::character, static_cast<unsigned long>(text.at(0).unicode()),
                  flags);
        handled = w.dispatch(ev);
      }
      if (press && !handled && isMenuKey(*k)) {
        // The menu key and Shift+F10 ask for the context menu, at the
        // window's middle, whether or not the window system makes them one.
        QWidget* widget = w.impl().widget;
        const QPoint middle = widget->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, widget->mapToGlobal(middle), k->modifiers());
        QCoreApplication::sendEvent(widget, &request);
        return true;
      }
      return handled;
    }
    case QEvent::ContextMenu: {
      if (w.impl().handlers.empty()) return false;
      auto* c = static_cast<QContextMenuEvent*>(e);
      const bool keyboard = c->reason() == QContextMenuEvent::Keyboard;
      // The window system's own request from the menu key would be a
      // second one: the key press made it already.
      if (keyboard && e->spontaneous()) {
        e->accept();
        return true;
      }
      const QPoint pos = watched == w.impl().widget ? c->pos()
                                                    : static_cast<QWidget*>(watched)->mapTo(w.impl().widget, c->pos());
      IEvent ev(&w, IMessageId::contextMenu, keyboard ? 1ul : 0ul, IEventData(clamp16(pos.x()), clamp16(pos.y())));
      if (!w.dispatch(ev)) return false;
      e->accept();
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (w.impl().handlers.empty()) return false;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint pos = m->position().toPoint();
      const IEventData where(clamp16(pos.x()), clamp16(pos.y()));
      unsigned long id = IMessageId::mouseMove;
      // The right button is the second, the middle one the third; any
      // other reaches the handlers as the first.
      const unsigned long offset = m->button() == Qt::RightButton    ? IMessageId::button2Down - IMessageId::button1Down
                                   : m->button() == Qt::MiddleButton ? IMessageId::button3Down - IMessageId::button1Down
                                                                     : 0;
      if (e->type() == QEvent::MouseButtonPress)
        id = IMessageId::button1Down + offset;
      else if (e->type() == QEvent::MouseButtonRelease)
        id = IMessageId::button1Up + offset;
      else if (e->type() == QEvent::MouseButtonDblClick)
        id = IMessageId::button1DoubleClick + offset;
      IEvent ev(&w, id, modifierBits(m->modifiers(), false), where);
      const bool handled = w.dispatch(ev);
      if (id == IMessageId::mouseMove) {
        // Then the pointer for the new position.
        IEvent pointer(&w, IMessageId::setCursor, 0, where);
        w.dispatch(pointer);
      }
      return handled;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      IEvent ev(&w, e->type() == QEvent::FocusIn ? IMessageId::setFocus : IMessageId::killFocus,
                IEventData(static_cast<unsigned short>(w.id()), 0), 0);
      w.dispatch(ev);
      return false;  // the widget still needs to know
    }
    case QEvent::Resize: {
      auto* r = static_cast<QResizeEvent*>(e);
      IEvent ev(&w, IMessageId::size,
                IEventData(clamp16(r->oldSize().width()), clamp16(r->oldSize().height())),
                IEventData(clamp16(r->size().width()), clamp16(r->size().height())));
      w.dispatch(ev);
      w.notifyObservers(IWindow::sizeId);
      return false;
    }
    case QEvent::Move: {
      const QPoint to = static_cast<QMoveEvent*>(e)->pos();
      IEvent ev(&w, IMessageId::move, 0, IEventData(clamp16(to.x()), clamp16(to.y())));
      w.dispatch(ev);
      return false;
    }
    case QEvent::Paint: {
      if (w.impl().handlers.empty()) return false;
      const QRect r = static_cast<QPaintEvent*>(e)->rect();
      IEvent ev(&w, IMessageId::paint, IEventData(clamp16(r.left()), clamp16(r.top())),
                IEventData(clamp16(r.right() + 1), clamp16(r.bottom() + 1)));
      return paintThroughHandlers(w, ev);
    }
    case QEvent::Close: {
      // The window's close processing (handlers, then the default) decides.
      e->ignore();
      IEvent ev(&w, IMessageId::close, 0, 0);
      w.dispatch(ev);
      return true;
    }
    default:
      return false;
  }
}
