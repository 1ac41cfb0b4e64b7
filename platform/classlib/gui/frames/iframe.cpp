/*
 * Implements the class library's frame window on a QMainWindow, with dialogs built from resource
 * templates, modal display and a two-part title. The central widget holds four strips for
 * extensions around a slot for the client, and FrameData keeps the pointers to these layouts. Each
 * constructor ends up in the FrameTag one, which makes the widgets, attaches them and enters the
 * frame in liveFrames; the template constructor then adds a canvas with scaled controls as the
 * client. Modal display runs a nested event loop that dismiss() ends, and closeWindow() uses
 * liveFrames to cancel owned modal frames and to decide whether the application's loop ends.
 */
#include <algorithm>
#include <initializer_list>
#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "platform/classlib/gui/controls/icontainer.h"
#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/frames/modalanswer.h"
#include "platform/win/resourcetemplates.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {
// Shared by the whole process. A change reaches frames built later with this default; existing
// ones keep their own copy in FrameData::style.
IFrameWindow::Style currentDefaultStyle = IFrameWindow::titleBar | IFrameWindow::systemMenu |
                                          IFrameWindow::minimizeButton |
                                          IFrameWindow::maximizeButton |
                                          IFrameWindow::sizingBorder;
// Frames in order of creation, not owned here. The constructor appends, the destructor removes,
// and closeWindow() relies on the order when it walks the list backwards.
std::vector<IFrameWindow*> liveFrames;
// The command that Esc sends in a dialog, and the result of a modal frame that is closed instead
// of answered.
constexpr unsigned long cancelCommand = 2;

// Enter that no control of a dialog took presses the focused push button,
// else the dialog's default button, as the system's dialogs do (a frame is
// no Qt dialog, so Qt's own default buttons do not answer it).
class EnterPressesDefault : public QObject {
public:
  using QObject::QObject;
  // Installed on the frame's QMainWindow, so it sees the key presses that the focused control left
  // unaccepted and Qt passed up to the window.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // The keypad's Enter carries KeypadModifier and Shift is tolerated, so both are masked out.
    // Ctrl+Enter or Alt+Enter leaves a bit set and goes on unhandled.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
      return false;
    auto* window = static_cast<QWidget*>(watched);
    QPushButton* press = qobject_cast<QPushButton*>(window->focusWidget());
    // A visible focused button wins over the default one even when it is disabled, and Enter then
    // presses nothing. Otherwise the search covers nested children as well, and the last button
    // that fits is taken.
    if (!press || !press->isVisible())
      for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) press = b;
    if (!press || !press->isEnabled()) return false;
    // click() runs the button's handlers before it returns; the true after it keeps the key from
    // being handled a second time.
    press->click();
    return true;
  }
};

// A top-level frame that the window system activates or deactivates gets
// IMessageId::activate, parameter 1 being 1 when it became the active
// window and 0 when it stopped being it, parameter 2 being 1 (the window
// system's change); a frame being destroyed gets none.
class ActivationReport : public QObject {
public:
  // The Qt window is the parent, so the filter lives as long as that window and can still get
  // events after the frame has left liveFrames.
  ActivationReport(QWidget* window, IFrameWindow& frame) : QObject(window), frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ActivationChange || watched != parent()) return false;
    // Compares addresses only. frame_ must not be used before this test passes, because the Qt
    // window can change activation while the frame object is being torn down.
    if (std::find(liveFrames.begin(), liveFrames.end(), &frame_) == liveFrames.end()) return false;
    IEvent ev(&frame_, IMessageId::activate, static_cast<QWidget*>(watched)->isActiveWindow() ? 1ul : 0ul, 1ul);
    // The result of the dispatch is dropped and false returned, so Qt carries out its own
    // activation handling as well.
    guarded("an activation", [&] { return frame_.dispatch(ev); });
    return false;
  }

private:
  IFrameWindow& frame_;
};

// Runs inside every modal display of a frame, once it shows (headless runs).
std::function<void(IFrameWindow&)> modalAnswer;
}  // namespace

// An empty function switches the answering off, also for a frame whose answer is already
// scheduled, because the timer tests modalAnswer again.
void answerModalFramesWith(std::function<void(IFrameWindow&)> fn) { modalAnswer = std::move(fn); }

void scheduleModalAnswer(IFrameWindow& frame) {
  if (!modalAnswer) return;
  // The timer keeps the handle, not the frame: the frame may be gone when it fires, and the lookup
  // then finds no frame and nothing runs.
  const IWindowHandle handle = frame.handle();
  QTimer::singleShot(0, [handle] {
    if (auto* f = dynamic_cast<IFrameWindow*>(IWindow::windowWithHandle(handle)))
      guarded("the modal answerer", [&] {
        if (modalAnswer) modalAnswer(*f);
        return true;
      });
  });
}

// The Qt widgets and layouts here are raw pointers that belong to the Qt object tree under
// `window`. Only `owned` holds class-library windows that the frame itself deletes.
struct IFrameWindow::FrameData {
  Style style = 0;
  QMainWindow* window = nullptr;
  QWidget* area = nullptr;
  QVBoxLayout* above = nullptr;
  QVBoxLayout* below = nullptr;
  QHBoxLayout* left = nullptr;
  QHBoxLayout* right = nullptr;
  QVBoxLayout* clientSlot = nullptr;
  // The client area of a frame without a client window once an extension
  // stands above or left of it (when the frame asks for one): the frame's
  // windows move into it, so that the extension takes room from them.
  QWidget* clientArea = nullptr;
  // Set together with clientArea. Once it exists, setClient() places clients in it instead of in
  // clientSlot.
  QVBoxLayout* clientLayout = nullptr;
  bool windowsInClientArea = false;
  // Not owned through this pointer; a template dialog's canvas is also held in `owned`.
  IWindow* client = nullptr;

  // Tells extensions, their separator lines and the client from windows placed freely in the area.
  // indexOf() looks at a layout's direct items, so each of the five is asked.
  bool inLayouts(QWidget* w) const {
    for (QLayout* l : std::initializer_list<QLayout*>{above, below, left, right, clientSlot})
      if (l->indexOf(w) >= 0) return true;
    return false;
  }
  // Takes effect at most once, and not while the frame has a client, since the client already
  // gives way to extensions in its slot.
  void makeClientArea(IWindow::Impl& impl) {
    if (!windowsInClientArea || clientArea || client) return;
    clientArea = new QWidget(area);
    clientLayout = new QVBoxLayout(clientArea);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    const QObjectList children = area->children();  // a copy: the moves change the list
    for (QObject* o : children) {
      auto* w = qobject_cast<QWidget*>(o);
      // Extensions must stay in their strips, and child widgets that are windows of their own have
      // no place in the area.
      if (!w || w == clientArea || w->isWindow() || inLayouts(w)) continue;
      // setParent() hides a widget and moves it to the new parent's origin, so its place and shown
      // state are noted first. isHidden() asks about the widget itself, so a control in a frame
      // not yet on screen still counts as shown.
      const QRect at = w->geometry();
      const bool shown = !w->isHidden();
      w->setParent(clientArea);
      w->setGeometry(at);
      if (shown) w->show();
    }
    clientSlot->addWidget(clientArea);
    clientArea->show();
    // From here on the container for the frame's children is the same widget that the existing
    // ones were moved to.
    impl.childContainer = clientArea;
  }
  // The loop of the innermost showModally() running for this frame, a local of that call; null
  // while the frame is not modal.
  QEventLoop* modalLoop = nullptr;
  // The canvas stands first and the controls after it; the destructor empties the list from the
  // back.
  std::vector<std::unique_ptr<IWindow>> owned;  // client and controls of a dialog template
  unsigned long result = 0;
  // Set once an icon was decoded and given to the window; hasIcon() answers from it.
  bool iconSet = false;
  // The lines that part extensions from the client, by extension.
  std::vector<std::pair<QWidget*, QPointer<QFrame>>> separators;
};

IFrameWindow::Style IFrameWindow::defaultStyle() { return currentDefaultStyle; }
void IFrameWindow::setDefaultStyle(Style style) { currentDefaultStyle = style; }

IFrameWindow::IFrameWindow(unsigned long id, IWindow* parent, IWindow* owner,
                           const IRectangle& rect, Style style, const IString& title)
    : IFrameWindow(FrameTag{}, id, parent, owner, rect, style, title) {}

IFrameWindow::IFrameWindow(const IString& title, unsigned long id, Style style)
    : IFrameWindow(FrameTag{}, id, nullptr, nullptr, IRectangle(), style, title) {}

// The common constructor. Its order matters: widgets and layouts first, then attach(), then the
// entry in liveFrames and the event filters, and showing last.
IFrameWindow::IFrameWindow(FrameTag, unsigned long id, IWindow* parent, IWindow* owner,
                           const IRectangle& rect, Style style, const IString& title)
    : IWindow(NoWidget{}), frame_(std::make_unique<FrameData>()) {
  ensureApplication();
  FrameData& f = *frame_;
  f.style = style;
  QWidget* parentWidget = WindowAccess::containerFor(parent);
  f.window = new QMainWindow(parentWidget);
  // Window flags are for top-level frames. Setting them on a child would turn it into a window of
  // its own.
  if (!parentWidget) {
    Qt::WindowFlags flags = (style & dialogBorder) ? Qt::Dialog : Qt::Window;
    // Turns off Qt's default title bar and buttons, so that the window gets just the hints the
    // style bits below ask for.
    flags |= Qt::CustomizeWindowHint;
    if (style & titleBar) flags |= Qt::WindowTitleHint;
    if (style & systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (style & maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    if (style & contextHelpButton) flags |= Qt::WindowContextHelpButtonHint;
    // Swaps the window type alone and keeps the title and button hints collected so far.
    if (style & toolWindow) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    // Replaces all flags collected above, so with noSystemFrame the title bar, button and dialog
    // bits have no effect on the window flags.
    if (style & noSystemFrame) flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    f.window->setWindowFlags(flags);
  }
  f.area = new QWidget(f.window);
  auto* outer = new QVBoxLayout(f.area);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  f.above = new QVBoxLayout;
  f.below = new QVBoxLayout;
  auto* middle = new QHBoxLayout;
  f.left = new QHBoxLayout;
  f.right = new QHBoxLayout;
  f.clientSlot = new QVBoxLayout;
  // Without this the nested layouts could bring the widget style's margins and gaps, and
  // extensions would not touch the client.
  for (QBoxLayout* l : {static_cast<QBoxLayout*>(f.above), static_cast<QBoxLayout*>(f.below),
                        static_cast<QBoxLayout*>(middle), static_cast<QBoxLayout*>(f.left),
                        static_cast<QBoxLayout*>(f.right), static_cast<QBoxLayout*>(f.clientSlot)}) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
  }
  middle->addLayout(f.left);
  // The stretch of 1 here and on `middle` gives spare room to the client, while the strips stay at
  // the size their extensions ask for.
  middle->addLayout(f.clientSlot, 1);
  middle->addLayout(f.right);
  outer->addLayout(f.above);
  outer->addLayout(middle, 1);
  outer->addLayout(f.below);
  f.window->setCentralWidget(f.area);
  impl().childContainer = f.area;
  WindowAccess::attach(*this, f.window, WindowKind::frame, id, parent, owner, rect);
  if (!title.empty()) IWindow::setText(title);
  liveFrames.push_back(this);
  // A child frame gets no activation reports, since the window system activates top-level windows.
  if (!parentWidget) f.window->installEventFilter(new ActivationReport(f.window, *this));
  if (style & dialogBorder) {
    // Esc in a dialog gives the cancel command, as the system's dialogs do.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), f.window);
    QObject::connect(escape, &QShortcut::activated, [this] {
      // The command id travels in the low half of parameter 1, so Esc arrives as command 2.
      IEvent ev(this, IMessageId::command, IEventData(static_cast<unsigned short>(cancelCommand), 0), 0);
      guarded("the cancel key", [&] { return dispatch(ev); });
    });
    f.window->installEventFilter(new EnterPressesDefault(f.window));
  }
  // Comes last so that the filters already see the first activation. A template dialog with this
  // style is therefore shown before its controls are made.
  if (style & visible) show();
}

IFrameWindow::~IFrameWindow() {
  // Done first, so that activation changes during the teardown find the frame gone from the list
  // and are not dispatched to it.
  std::erase(liveFrames, this);
  if (frame_->modalLoop) frame_->modalLoop->exit(0);
  while (!frame_->owned.empty()) frame_->owned.pop_back();  // controls before their canvas
}

// ---- dialogs from templates ---------------------------------------------------------

plat::DialogTemplate IFrameWindow::loadDialog(const IResourceId& dialogId) {
  const IResourceLibrary& library = dialogId.resourceLibrary();
  const std::string& payload = library.resource(plat::ResourceType::Dialog, dialogId.id());
  try {
    return plat::decodeDialog(payload);
  } catch (const plat::Error& e) {
    ITHROW(IAccessError((std::string(e.what()) + " (dialog " + std::to_string(dialogId.id()) +
                         " of " + std::string(library.fileName()) + ")").c_str()));
  }
}

// The resource id doubles as the window id. The template is read before the frame is built, so a
// template that cannot be decoded throws before there is a window.
IFrameWindow::IFrameWindow(const IResourceId& dialogId, IWindow* owner, Style style)
    : IFrameWindow(loadDialog(dialogId), dialogId.id(), owner, style) {}

namespace {
// Template units: the numbers of a template are pixels of the font the
// templates are laid out for (an average character 6 pixels wide, a line 16
// high). On a machine whose dialog font is larger they grow by the real
// font's metrics, so every text still fits its control; they never shrink.
struct TemplateScale {
  double x = 1.0, y = 1.0;
  static constexpr double kTemplateCharWidth = 6.0;
  static constexpr double kTemplateLineHeight = 16.0;
  static TemplateScale fromDialogFont() {
    const IFont font;
    TemplateScale s;
    // The mean width of the letters, as dialog units are measured: the
    // font's own average often comes out narrower than running text.
    static const IString letters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double charWidth = double(font.textWidth(letters)) / letters.length();
    s.x = std::max(1.0, charWidth / kTemplateCharWidth);
    s.y = std::max(1.0, double(font.maxCharHeight()) / kTemplateLineHeight);
    return s;
  }
  // Adding 0.5 before the cut to long rounds to the nearest pixel for values from zero up: 17.5
  // becomes 18.
  long h(long v) const { return long(v * x + 0.5); }
  long v(long n) const { return long(n * y + 0.5); }
};

// Makes one control as a child of the canvas, with place and size scaled, and hands its ownership
// to the caller. The type name must match exactly.
std::unique_ptr<IWindow> makeTemplateControl(const plat::DialogControl& c, IWindow* canvas,
                                             const TemplateScale& scale) {
  const IRectangle r(IPoint(scale.h(c.x), scale.v(c.y)),
                     ISize(scale.h(c.width), scale.v(c.height)));
  const IString text(c.text);
  const std::string& t = c.type;
  if (t == "STATIC") return std::make_unique<IStaticText>(c.id, canvas, nullptr, r, text);
  // Both kinds give the same class; the template constructor marks the default one afterwards.
  if (t == "PUSHBUTTON" || t == "DEFPUSHBUTTON")
    return std::make_unique<IPushButton>(c.id, canvas, nullptr, r, text);
  if (t == "RADIOBUTTON") return std::make_unique<IRadioButton>(c.id, canvas, nullptr, r, text);
  if (t == "CHECKBOX") return std::make_unique<ICheckBox>(c.id, canvas, nullptr, r, text);
  if (t == "GROUPBOX") return std::make_unique<IGroupBox>(c.id, canvas, nullptr, r, text);
  // This control, like the multi-line edit and the combination box, takes its text after
  // construction. Kinds below that are made without setText(), such as the list box or the slider,
  // ignore the template's text.
  if (t == "ENTRYFIELD") {
    auto e = std::make_unique<IEntryField>(c.id, canvas, nullptr, r);
    e->setText(text);
    return e;
  }
  if (t == "MLE") {
    auto e = std::make_unique<IMultiLineEdit>(c.id, canvas, nullptr, r);
    e->setText(text);
    return e;
  }
  if (t == "LISTBOX") return std::make_unique<IListBox>(c.id, canvas, nullptr, r);
  if (t == "COMBOBOX") {
    auto e = std::make_unique<IComboBox>(c.id, canvas, nullptr, r);
    e->setText(text);
    return e;
  }
  if (t == "SPINBUTTON") return std::make_unique<ISpinButton>(c.id, canvas, nullptr, r);
  if (t == "UPDOWN") return std::make_unique<IUpDown>(c.id, canvas, nullptr, r);
  if (t == "SLIDER") return std::make_unique<ISlider>(c.id, canvas, nullptr, r);
  if (t == "PROGRESS") return std::make_unique<IProgressIndicator>(c.id, canvas, nullptr, r);
  if (t == "NOTEBOOK") return std::make_unique<INotebook>(c.id, canvas, nullptr, r);
  if (t == "CANVAS") return std::make_unique<ICanvas>(c.id, canvas, nullptr, r);
  if (t == "CONTAINER") return std::make_unique<IContainerControl>(c.id, canvas, nullptr, r);
  // An unknown type fails the whole dialog, so a new control type needs a branch here before a
  // template can use it.
  ITHROW(IAccessError(("unknown control type " + t + " in a dialog template").c_str()));
}
}  // namespace

// Delegates first, so a complete empty frame exists when the canvas and controls are added. The
// controls are made in the template's order.
IFrameWindow::IFrameWindow(const plat::DialogTemplate& dialog, unsigned long id, IWindow* owner,
                           Style style)
    : IFrameWindow(FrameTag{}, id, nullptr, owner, IRectangle(), style, IString(dialog.title)) {
  auto canvas = std::make_unique<ICanvas>(0, this);
  const TemplateScale scale = TemplateScale::fromDialogFont();
  const ISize clientSize(scale.h(dialog.width), scale.v(dialog.height));
  // Keeps the layout from shrinking the canvas below the size the scaled controls were laid out
  // for.
  canvas->setMinimumSize(clientSize);
  for (const plat::DialogControl& c : dialog.controls) {
    auto control = makeTemplateControl(c, canvas.get(), scale);
    if (c.type == "DEFPUSHBUTTON") setDefaultButton(control.get());
    frame_->owned.push_back(std::move(control));
  }
  setClient(canvas.get());
  // Placed in front although it was made first and is added last: the destructor pops from the
  // back and so deletes the controls before their canvas.
  frame_->owned.insert(frame_->owned.begin(), std::move(canvas));
  // The size is the scaled one, while the template's x and y are passed on as they stand.
  moveSizeToClient(IRectangle(IPoint(dialog.x, dialog.y), clientSize));
}

IFrameWindow::Style IFrameWindow::style() const { return frame_->style; }

// Returns the previous client, hidden and taken out of the layout but not deleted. A null client
// leaves the slot empty.
IWindow* IFrameWindow::setClient(IWindow* client) {
  IWindow* old = frame_->client;
  // Setting the same client again must not hide it and lay it out anew.
  if (old == client) return old;
  if (old && old->impl().widget) {
    (frame_->clientLayout ? frame_->clientLayout : frame_->clientSlot)->removeWidget(old->impl().widget);
    old->impl().widget->hide();
  }
  frame_->client = client;
  if (client && client->impl().widget) {
    (frame_->clientLayout ? frame_->clientLayout : frame_->clientSlot)->addWidget(client->impl().widget);
    client->impl().widget->show();
  }
  return old;
}

IWindow* IFrameWindow::client() const { return frame_->client; }

// Read when an extension is added above or left of the client, so it must be set before that.
// Switching it off later does not undo a client area already made.
IFrameWindow& IFrameWindow::setWindowsInClientArea(bool on) {
  frame_->windowsInClientArea = on;
  return *this;
}

// Fixes the height in the strips above and below and the width in those at the sides; a widget in
// none of them is left alone. Unlike in addExtension(), a size of 0 is applied as it is.
IFrameWindow& IFrameWindow::setExtensionSize(IWindow* extension, unsigned long size) {
  QWidget* w = extension ? extension->impl().widget.data() : nullptr;
  if (!w) return *this;
  if (frame_->above->indexOf(w) >= 0 || frame_->below->indexOf(w) >= 0) w->setFixedHeight(int(size));
  else if (frame_->left->indexOf(w) >= 0 || frame_->right->indexOf(w) >= 0) w->setFixedWidth(int(size));
  return *this;
}

// Each strip grows at its end: a later extension above or left stands nearer to the client, a
// later one below or right farther from it.
IFrameWindow& IFrameWindow::addExtension(IWindow* extension, Location location,
                                         unsigned long size) {
  if (!extension || !extension->impl().widget)
    ITHROW(IInvalidParameter("IFrameWindow::addExtension: extension != 0"));
  QWidget* w = extension->impl().widget;
  // A line of text above or below the client (an information area) stands
  // off the frame's edges as the client's controls do.
  if (auto* label = qobject_cast<QLabel*>(w); label && (location == aboveClient || location == belowClient))
    label->setContentsMargins(8, 2, 8, 2);
  switch (location) {
    case aboveClient: frame_->above->addWidget(w); break;
    case belowClient: frame_->below->addWidget(w); break;
    case leftOfClient: frame_->left->addWidget(w); break;
    case rightOfClient: frame_->right->addWidget(w); break;
  }
  // In its place first, so that the client area leaves it where it stands.
  if (location == aboveClient || location == leftOfClient) frame_->makeClientArea(impl());
  // With size 0 the layout goes by the widget's own size hint.
  if (size > 0) {
    if (location == aboveClient || location == belowClient)
      w->setFixedHeight(int(size));
    else
      w->setFixedWidth(int(size));
  }
  w->show();
  return *this;
}

// Handles extensions above and below; one at the side is in neither layout and gets no line. A
// second call for the same extension adds nothing while its line exists.
IFrameWindow& IFrameWindow::separateExtension(IWindow* extension) {
  if (!extension || !extension->impl().widget) return *this;
  QWidget* w = extension->impl().widget;
  for (const auto& [separated, line] : frame_->separators)
    if (separated == w && line) return *this;
  // Below the client the line stands above the extension, above the client
  // below it.
  for (QVBoxLayout* l : {frame_->below, frame_->above}) {
    const int at = l->indexOf(w);
    if (at < 0) continue;
    auto* line = new QFrame(frame_->area);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // An extension at index 1 below the client moves to 2 and the line takes 1; one at index 0
    // above keeps its place and the line takes 1.
    l->insertWidget(l == frame_->below ? at : at + 1, line);
    line->show();
    frame_->separators.emplace_back(w, line);
    break;
  }
  return *this;
}

// Takes the extension out and hides it without deleting it; a fixed size set earlier stays on the
// widget.
IFrameWindow& IFrameWindow::removeExtension(IWindow* extension) {
  if (!extension || !extension->impl().widget) return *this;
  auto& lines = frame_->separators;
  for (auto it = lines.begin(); it != lines.end();) {
    if (it->first != extension->impl().widget) {
      ++it;
      continue;
    }
    // The line may already be gone with its parent; the QPointer is then null and the delete does
    // nothing.
    delete it->second.data();
    it = lines.erase(it);
  }
  // The strip an extension stands in is not recorded, so all four are asked; removeWidget() does
  // nothing in a layout without it.
  for (QBoxLayout* l : {static_cast<QBoxLayout*>(frame_->above),
                        static_cast<QBoxLayout*>(frame_->below),
                        static_cast<QBoxLayout*>(frame_->left),
                        static_cast<QBoxLayout*>(frame_->right)})
    l->removeWidget(extension->impl().widget);
  // removeWidget() leaves the widget on screen at its last place, so it has to be hidden as well.
  extension->impl().widget->hide();
  return *this;
}

// Shows the frame and blocks in a nested event loop, which keeps events flowing, until dismiss()
// ends it.
unsigned long IFrameWindow::showModally() {
  QEventLoop loop;
  // Kept because the frame can be shown modally again from within its own loop; dismiss() then
  // ends the inner loop alone.
  QEventLoop* outer = frame_->modalLoop;
  frame_->modalLoop = &loop;
  // A value given with setResult() before this call is lost; one given while the loop runs is
  // returned.
  frame_->result = 0;
  QPointer<QWidget> widget = impl().widget;
  // Qt applies a change of modality when a window is shown, so this has to come before show().
  widget->setWindowModality(Qt::ApplicationModal);
  widget->show();
  widget->raise();
  notifyObservers(showId);
  // Must come before exec(), which blocks: the zero timer then fires inside the loop, with the
  // frame already shown.
  scheduleModalAnswer(*this);
  loop.exec(QEventLoop::DialogExec);
  if (widget) widget->setWindowModality(Qt::NonModal);
  frame_->modalLoop = outer;
  return frame_->result;
}

// Stores the result, hides the frame and asks the loop to end; showModally() returns once control
// is back in that loop. Without a modal loop it just stores and hides.
IFrameWindow& IFrameWindow::dismiss(unsigned long result) {
  frame_->result = result;
  if (impl().widget) impl().widget->hide();
  if (frame_->modalLoop) frame_->modalLoop->exit(0);
  return *this;
}

bool IFrameWindow::isModal() const { return frame_->modalLoop != nullptr; }
unsigned long IFrameWindow::result() const { return frame_->result; }
// Changes the result without hiding the frame or ending its loop.
IFrameWindow& IFrameWindow::setResult(unsigned long result) {
  frame_->result = result;
  return *this;
}

IFrameWindow& IFrameWindow::close() {
  // Posts the message instead of calling closeWindow() here, so the caller goes on before the
  // close is handled.
  postEvent(IMessageId::close);
  return *this;
}

// True when `owner` is the window's owner, or its owner's, and so on.
static bool ownedBy(const IWindow& window, const IWindow* owner) {
  // Starts at the window's owner, so a window does not count as owned by itself. The walk ends at
  // a window without an owner.
  for (const IWindow* w = window.owner(); w; w = w->owner())
    if (w == owner) return true;
  return false;
}

// A modal frame is dismissed with command 2 and goes no further. Another frame first cancels the
// modal frames it owns, then closes, and ends the run loop if it was the last visible top-level
// frame.
void IFrameWindow::closeWindow() {
  if (frame_->modalLoop) {
    dismiss(cancelCommand);
    return;
  }
  // Its owned windows go with it, as the system takes them with their owner:
  // a modal one it owns ends as cancelled (innermost first).
  for (auto f = liveFrames.rbegin(); f != liveFrames.rend(); ++f)
    if (*f != this && (*f)->isModal() && ownedBy(**f, this)) (*f)->dismiss(cancelCommand);
  // Read before the base class closes the window, as the widget's state afterwards is no longer
  // that of the open frame.
  const bool topLevel = impl().widget && impl().widget->isWindow();
  IWindow::closeWindow();
  if (!topLevel) return;
  // The loop of run() ends when the last visible frame window closes; with
  // no such loop running there is nothing to end (a later loop would end at
  // once).
  if (!isRunLoopActive()) return;
  // One other visible top-level frame is enough to keep the loop running; child frames do not
  // count.
  for (IFrameWindow* f : liveFrames)
    if (f != this && f->isVisible() && f->impl().widget->isWindow()) return;
  QCoreApplication::exit(0);
}

IFrameWindow& IFrameWindow::moveSizeToClient(const IRectangle& r) {
  FrameData& f = *frame_;
  // The frame's least size as its windows are now (pages just taken away or
  // added), not as they were last laid out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  int extraHeight = 0, extraWidth = 0;
  // isVisibleTo() also answers for a frame not shown yet, where isVisible() would be false and the
  // menu's height would be missed.
  if (f.window->menuWidget() && f.window->menuWidget()->isVisibleTo(f.window))
    extraHeight += f.window->menuWidget()->sizeHint().height();
  // Separator lines are widgets of these strips and are counted too. The larger of actual and
  // hinted height allows for an extension fixed higher than its hint.
  for (QBoxLayout* l : {static_cast<QBoxLayout*>(f.above), static_cast<QBoxLayout*>(f.below)})
    for (int i = 0; i < l->count(); ++i)
      if (QWidget* w = l->itemAt(i)->widget()) extraHeight += std::max(w->height(), w->sizeHint().height());
  for (QBoxLayout* l : {static_cast<QBoxLayout*>(f.left), static_cast<QBoxLayout*>(f.right)})
    for (int i = 0; i < l->count(); ++i)
      if (QWidget* w = l->itemAt(i)->widget()) extraWidth += std::max(w->width(), w->sizeHint().width());
  // setGeometry() leaves out the window system's title bar and border, so they need no allowance
  // here.
  f.window->setGeometry(int(r.minX()), int(r.minY()), int(r.width()) + extraWidth,
                        int(r.height()) + extraHeight);
  return *this;
}

// An estimate from the application font's line height, not the window system's real title bar.
// Font metrics need the application object, hence the call before it.
long IFrameWindow::titleBarHeight() {
  ensureApplication();
  return QFontMetrics(QApplication::font()).height();
}

// Takes the title bar off the top; borders are not considered. With a title height of 16, a frame
// at (10, 10) of 200 by 100 gives (10, 26) and 200 by 84.
IRectangle IFrameWindow::windowRectFor(const IRectangle& frameRect, Style style) {
  if (!(style & titleBar)) return frameRect;
  // Capped at the frame's height, so a frame 10 high gives height 0 instead of -6.
  const long title = std::min(titleBarHeight(), long(frameRect.height()));
  return IRectangle(IPoint(frameRect.minX(), frameRect.minY() + title),
                    ISize(frameRect.width(), frameRect.height() - title));
}

IRectangle IFrameWindow::clientRect() const {
  QWidget* clientArea = frame_->clientArea;
  // The client's rectangle is relative to its parent. With a client area at (0, 24), a client from
  // (0, 0) to (400, 300) is reported from (0, 24) to (400, 324).
  if (frame_->client) {
    const IRectangle r = frame_->client->rect();
    if (!clientArea) return r;
    // In the frame's area, as a client without a client area has it.
    const QPoint at = clientArea->pos();
    return {r.minX() + at.x(), r.minY() + at.y(), r.maxX() + at.x(), r.maxY() + at.y()};
  }
  // A frame not yet shown lays its area out first: the client area of its
  // size, not of the widget's first guess.
  if (!frame_->window->isVisible()) {
    // Outer layout first: it gives the area its size, which the area's own layout then shares out
    // to the client area.
    if (QLayout* layout = frame_->window->layout()) layout->activate();
    if (clientArea) frame_->area->layout()->activate();
  }
  // Both branches give coordinates in the frame's window: the area is its direct child, while the
  // client area lies one level deeper and has to be mapped.
  const QRect g = clientArea ? QRect(clientArea->mapTo(frame_->window, QPoint(0, 0)), clientArea->size())
                             : frame_->area->geometry();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

IFrameWindow& IFrameWindow::setDefaultButton(IWindow* button) {
  // A null pointer or a control that is no push button is ignored.
  if (auto* pushButton = dynamic_cast<IPushButton*>(button)) pushButton->setDefault();
  return *this;
}

IFrameWindow& IFrameWindow::setIcon(const IResourceId& iconId) {
  const IResourceLibrary& library = iconId.resourceLibrary();
  const std::string& bytes = library.resource(plat::ResourceType::Icon, iconId.id());
  QPixmap picture;
  // The image format is recognized from the bytes. On failure this throws before the window is
  // touched, so an earlier icon stays.
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size())))
    ITHROW(IAccessError(("icon " + std::to_string(iconId.id()) + " of " +
                         std::string(library.fileName()) + " is not an image").c_str()));
  frame_->window->setWindowIcon(QIcon(picture));
  frame_->iconSet = true;
  return *this;
}

bool IFrameWindow::hasIcon() const {
  return frame_->iconSet;
}

IFrameWindow& IFrameWindow::maximize() {
  // The minimized bit is cleared as well, since a window with both bits set would stay minimized.
  frame_->window->setWindowState((frame_->window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  return *this;
}

IFrameWindow& IFrameWindow::minimize() {
  // The maximized bit is kept, so the state still records that the frame was maximized before.
  frame_->window->setWindowState(frame_->window->windowState() | Qt::WindowMinimized);
  return *this;
}

IFrameWindow& IFrameWindow::restore() {
  // Clears both bits, so a frame minimized while maximized returns to its normal size.
  frame_->window->setWindowState(frame_->window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  return *this;
}

// A minimized frame is not maximized, whatever size it comes back to.
bool IFrameWindow::isMaximized() const {
  // Masks both bits and compares with one: a frame that has both set gives a different value and
  // answers false.
  return (frame_->window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) == Qt::WindowMaximized;
}
bool IFrameWindow::isMinimized() const { return frame_->window->windowState() & Qt::WindowMinimized; }
// The rectangle the frame has or would return to. While it is maximized or minimized this is Qt's
// normal geometry, or the current rectangle if Qt has no valid one.
IRectangle IFrameWindow::restoreRect() const {
  if (!(frame_->window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return rect();
  const QRect g = frame_->window->normalGeometry();
  if (!g.isValid()) return rect();
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

// ---- ITitle ------------------------------------------------------------------------

ITitle::ITitle(IWindow* frame, const IString& objectText, const IString& viewText)
    : frame_(frame), object_(objectText), view_(viewText) {
  // With both texts empty the title the frame already has is left alone; the setters below apply
  // even an empty one.
  if (!objectText.empty() || !viewText.empty()) apply();
}
ITitle& ITitle::setObjectText(const IString& text) {
  object_ = text;
  apply();
  return *this;
}
ITitle& ITitle::setViewText(const IString& text) {
  view_ = text;
  apply();
  return *this;
}
ITitle& ITitle::setTitleText(const IString& objectText, const IString& viewText) {
  object_ = objectText;
  view_ = viewText;
  apply();
  return *this;
}
// "Letter" and "Draft" give "Letter - Draft". The separator appears when both parts are there;
// otherwise the other part stands alone.
IString ITitle::text() const {
  if (view_.empty()) return object_;
  if (object_.empty()) return view_;
  return IString(std::string(object_) + " - " + std::string(view_));
}
void ITitle::apply() {
  // Without a frame the object just keeps the two texts, and text() still answers.
  if (frame_) frame_->setText(text());
}
