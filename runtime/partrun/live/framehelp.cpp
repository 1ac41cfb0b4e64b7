/*
 * Gives a frame window its tips, help, status area and progress bar. Window events enter through
 * dispatchHandlerEvent, which keeps tip texts by window handle and passes help requests to help;
 * attribute changes enter through setFrameServiceAttribute, which checks access and calls the
 * matching setter. The status settings are kept apart from the bar, so a bar made later or made
 * again takes them on, while the progress settings end with their bar. The frame is held by
 * reference and must outlive its services.
 */
#include "runtime/partrun/live/framehelp.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <map>
#include <iterator>
#include <string>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

namespace {

constexpr unsigned long kWidestPane = 32767;   // the one pane runs to the bar's right edge
constexpr std::uint32_t kProgressStep = 10;      // a new bar's step



// The services of each live frame window part, by its frame.
std::map<const IWindow*, FrameServices*>& servicesByFrame() {
  // The map does not own the services: the constructor enters them and the destructor takes them
  // out.
  static std::map<const IWindow*, FrameServices*> services;
  return services;
}

QWidget* focusWidgetOf(IWindow* window) { return window ? window->impl().widget.data() : nullptr; }

// A window counts as inside itself, so callers that mean only the windows below the frame must
// rule out the frame separately. Null is inside nothing.
bool isInside(const IWindow* window, const IWindow& ancestor) {
  for (const IWindow* w = window; w; w = w->parent())
    if (w == &ancestor) return true;
  return false;
}

}  // namespace

// The text window in which tips appear: shown below the window the pointer
// rests on while it has a text, hidden when the text goes.
class FrameServices::TipWindow : public IStaticText {
public:
  TipWindow(IFrameWindow& frame, const FrameServices& services)
      : IStaticText(0, &frame, &frame), frame_(frame), services_(services) {
    setBackgroundColor(IColor(255, 255, 225));
    setForegroundColor(IColor(0, 0, 0));
    hide();
  }
  // The tip handler has this window as its long text control, so a new text is also the signal to
  // show, move or hide it. Only the text arrives here, and the window it belongs to has to be
  // found from it.
  TipWindow& setText(const IString& text) override {
    IStaticText::setText(text);
    if (text.empty()) {
      hide();
      return *this;
    }
    const IFont font;
    const long width = static_cast<long>(font.textWidth(text)) + 8;
    const long height = static_cast<long>(font.maxCharHeight()) + 4;
    // The place used when no window with this text is found.
    IPoint at(4, 4);
    if (IWindow* over = windowWithTip(text)) {
      // From the window's place in the frame's client area, just below it.
      long x = 0, y = 0;
      // Each rectangle is relative to the parent, so the offsets are added up to the frame, whose
      // own place is left out.
      for (IWindow* w = over; w && w != &frame_; w = w->parent()) {
        x += w->rect().minX();
        y += w->rect().minY();
      }
      const long below = y + over->rect().height() + 2;
      const ISize area = frame_.clientRect().size();
      // Keeps the tip within the right edge, and puts it above the window when there is no room
      // below. In a client area of 350 by 130, a tip of 80 by 20 for a window at (300, 100), 20
      // high, gets x = min(300, 270) = 270; below is 122 and 122 + 20 exceeds 130, so y = 100 - 20
      // - 2 = 78.
      at = IPoint(std::max(0L, std::min(x, static_cast<long>(area.width()) - width)),
                  below + height <= static_cast<long>(area.height()) ? below : std::max(0L, y - height - 2));
    }
    moveSizeTo(IRectangle(at, ISize(width, height)));
    show();
    bringToFront();
    return *this;
  }

private:
  // Gives a window whose kept text equals this one. Handles stay in the list after their windows
  // are gone, so each must still lead to a window inside this frame.
  IWindow* windowWithTip(const IString& text) const {
    for (const auto& [handle, tip] : services_.tipTexts_)
      if (tip == text)
        if (IWindow* w = IWindow::windowWithHandle(IWindowHandle(handle)); w && isInside(w, frame_)) return w;
    return nullptr;
  }
  IFrameWindow& frame_;
  const FrameServices& services_;
};

// A help pop-up: a panel's text in a small window of its own beside the
// window it is for; the next click or key anywhere takes it away.
class FrameServices::HelpPopUp : public QFrame {
public:
  HelpPopUp() : QFrame(nullptr, Qt::Popup), text_(new QLabel(this)) {
    setObjectName("helppopup");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setMaximumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(text_);
  }
  ~HelpPopUp() override { qApp->removeEventFilter(this); }
  QString text() const { return text_->text(); }
  // Shows the text with its top left at `at` (screen), or centred on `at`.
  void showText(const QString& html, QPoint at, bool centred) {
    text_->setText(html);
    // The size must follow the new text before the next line uses it: a pop-up of 200 by 100
    // centred on (500, 400) starts at (400, 350).
    adjustSize();
    if (centred) at -= QPoint(width() / 2, height() / 2);
    move(at);
    show();
    raise();
    // Watching the whole application lets a click or key in another window close the pop-up too.
    // Qt keeps one entry per filter object, so showing it again does not add a second.
    qApp->installEventFilter(this);
  }

protected:
  void keyPressEvent(QKeyEvent*) override { hide(); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
      qApp->removeEventFilter(this);
      hide();
    }
    // The event is not consumed, so the click or key that closes the pop-up still reaches its own
    // target.
    return false;
  }

private:
  QLabel* text_;
};

// The tip window receives a reference to these services while they are still being built, so its
// constructor may only store it. The component may be null; help then does nothing and a status
// text is shown as given.
FrameServices::FrameServices(IFrameWindow& frame, ComponentObject* component, bool sizable)
    : frame_(frame), component_(component), sizable_(sizable), tipWindow_(std::make_unique<TipWindow>(frame, *this)),
      tips_(std::make_unique<IFlyOverHelpHandler>(100, 100)) {
  tips_->setLongTextControl(tipWindow_.get());
  tips_->handleEventsFor(&frame_);
  handleEventsFor(&frame_);
  servicesByFrame()[&frame_] = this;
}

FrameServices::~FrameServices() {
  popUp_.reset();
  // Out of the map first, so that FrameServices::of no longer finds services that are being taken
  // down. The handlers and the bars are then detached while the frame is still there.
  servicesByFrame().erase(&frame_);
  stopHandlingEventsFor(&frame_);
  tips_->stopHandlingEventsFor(&frame_);
  tips_->setLongTextControl(nullptr);
  dropStatusArea();
  removeProgress();
}

QWidget* FrameServices::helpPopUp() const { return popUp_.get(); }

QString FrameServices::helpPopUpText() const { return popUp_ && popUp_->isVisible() ? popUp_->text() : QString(); }

IWindow& FrameServices::tipTextWindow() { return *tipWindow_; }

IString FrameServices::tipTextFor(IWindowHandle window) const {
  auto it = tipTexts_.find(window.asUnsigned());
  return it == tipTexts_.end() ? IString() : it->second;
}

// Stops and starts the tip handler without losing the kept texts. On switching off, the empty text
// at the end hides a tip that is still on screen.
void FrameServices::showTips(bool on) {
  if (on == tipsOn_) return;
  tipsOn_ = on;
  if (on) {
    tips_->setLongTextControl(tipWindow_.get());
    tips_->handleEventsFor(&frame_);
  } else {
    tips_->stopHandlingEventsFor(&frame_);
    tips_->setLongTextControl(nullptr);
    tipWindow_->setText(IString());
  }
}

// Handles the tip events, a part's help request, a menu item's help and the frame's own help key,
// in that order. True means the event goes no further.
bool FrameServices::dispatchHandlerEvent(IEvent& event) {
  const unsigned long id = event.eventId();
  if (id == kTipTextEvent || id == kTipRegisterEvent) {
    const IWindowHandle handle(static_cast<IWindowHandle::Value>(event.parameter1().asUnsignedLong()));
    // An event for a handle without a window changes nothing, but is still answered and consumed
    // below.
    if (handle.isValid() && IWindow::windowWithHandle(handle)) {
      if (id == kTipTextEvent) {
        const auto* text = static_cast<const IString*>(event.parameter2().asPointer());
        tipTexts_[handle.asUnsigned()] = text ? *text : IString();
        tips_->setHelpText(handle, tipTexts_[handle.asUnsigned()], IString());
      } else if (event.parameter2().asUnsignedLong() == 0) {
        // Stop: the window keeps its text for a later start.
        tips_->setHelpText(handle, IString(), IString());
      } else if (auto it = tipTexts_.find(handle.asUnsigned()); it != tipTexts_.end()) {
        tips_->setHelpText(handle, it->second, IString());
      }
    }
    event.setResult(1);
    return true;
  }
  if (id == kHelpRequestEvent) {
    event.setResult(1);
    return AChildFrameHandler::dispatchHandlerEvent(event);
  }
  // Must come before the general help test, which would take a menu item's request for the frame's
  // own when helpHandler_ is on. This branch works with helpHandler_ off as well.
  if (id == IMessageId::help && event.parameter2().asUnsignedLong() == 1) {
    help(static_cast<std::uint32_t>(event.parameter1().asUnsignedLong()));  // a menu item's help
    event.setResult(1);
    return true;
  }
  if (helpHandler_ && (isHelpKey(event) || id == IMessageId::help)) {
    // The frame's own request: the focused window's help when asked for, else the frame's.
    IWindow* focus = focusHelp_ ? IWindow::focusWindow() : nullptr;
    // The focused window counts only when it lies below the frame; with the focus on the frame
    // itself or in another window, the frame's own id is used.
    const bool inFrame = focus && focus != &frame_ && isInside(focus, frame_);
    help(static_cast<std::uint32_t>(inFrame ? focus->id() : frame_.id()));
    event.setResult(1);
    return true;
  }
  return false;
}

bool FrameServices::childFrameEvent(unsigned long helpId) {
  help(static_cast<std::uint32_t>(helpId));
  return true;
}

// Shows the panel of a listed number, either as a pop-up or through the component's showHelp. A
// number not listed falls back to the frame's own, and when that is not listed either, nothing
// happens.
void FrameServices::help(std::uint32_t helpId) {
  if (!component_) return;
  if (component_->isListedNumber(helpId)) {
    HelpShown shown{helpId, 0, frame_.handle()};
    if (contextHelp_) {
      IWindow* focus = IWindow::focusWindow();
      // A focus outside this frame is treated as no focus at all.
      if (focus && !isInside(focus, frame_)) focus = nullptr;
      IWindow* withId = frame_.windowWithId(helpId);
      const bool other = focus && withId && withId != focus;
      // Command 12 needs the focused window to carry the number asked for, and no other window to
      // be found under it. With number 120 asked for, focus on 120 gives 12, while focus on 130 or
      // none gives 8. With contextHelp_ off the command stays 0.
      if (!focus || other || focus->id() != helpId) shown.command = 8;
      else shown = HelpShown{helpId, 12, focus->handle()};
    }
    // Kept before the text is looked up, so the record also holds the command when the panel has
    // no text and showHelp takes over.
    lastHelp_ = shown;
    const IString text = shown.command != 0 ? component_->helpPanelText(helpId) : IString();
    if (text.empty()) {
      component_->showHelp(helpId);
      return;
    }
    // The context pop-up in the middle of the frame, a control's below it.
    QWidget* owner = shown.command == 12 ? focusWidgetOf(IWindow::windowWithHandle(shown.owner)) : nullptr;
    QWidget* frameWidget = frame_.impl().widget.data();
    // Made on first use and then kept, since closing the pop-up only hides it.
    if (!popUp_) popUp_ = std::make_unique<HelpPopUp>();
    if (owner)
      popUp_->showText(QString::fromStdString(text.str()), owner->mapToGlobal(QPoint(0, owner->height() + 2)), false);
    else if (frameWidget)
      popUp_->showText(QString::fromStdString(text.str()), frameWidget->mapToGlobal(frameWidget->rect().center()), true);
  } else if (component_->isListedNumber(static_cast<std::uint32_t>(frame_.id()))) {
    lastHelp_ = HelpShown{static_cast<std::uint32_t>(frame_.id()), 0, frame_.handle()};
    component_->showHelp(lastHelp_.panel);
  }
}

// ---- status area -----------------------------------------------------------------------

FrameServices* FrameServices::of(const IWindow* frame) {
  // A window without services, or null, gives null.
  auto it = servicesByFrame().find(frame);
  return it == servicesByFrame().end() ? nullptr : it->second;
}

// Takes the status area out of the frame; the frame's own bar is destroyed,
// a lent one stays with its part.
void FrameServices::dropStatusArea() {
  removeStatusExtension();
  // Worked out before the reset, because an empty ownStatus_ is what marks a lent bar.
  const bool lent = status_ && !ownStatus_;
  ownStatus_.reset();
  status_ = nullptr;
  // The callback is moved out and the members are cleared before it runs, so a callback that comes
  // back into these services finds no status area left.
  std::function<void()> dropped = std::move(lentDropped_);
  lentDropped_ = nullptr;
  if (lent && dropped) dropped();
}

void FrameServices::createStatusArea() {
  // Any bar in use goes first, so this also serves to build the area anew after a change of place
  // or style.
  dropStatusArea();
  ownStatus_ = std::make_unique<IStatusBar>(0, &frame_);
  status_ = ownStatus_.get();
  // The grip sizes the frame from its bottom corner: not above the client
  // area, nor beside a progress bar.
  status_->showSizeGrip(sizable_ && statusAtBottom_ && !progress_);
  status_->setPanes({kWidestPane});
  addStatusExtension();
  status_->show();
  // The text and border were kept while there was no bar, and a new bar has neither until they are
  // sent.
  sendStatusText();
}

void FrameServices::addStatusExtension() {
  // The flag keeps the bar from being added to the frame twice, and tells removeStatusExtension
  // whether there is anything to take out.
  if (!status_ || statusShown_) return;
  frame_.addExtension(status_, statusAtBottom_ ? IFrameWindow::belowClient : IFrameWindow::aboveClient,
                      status_->preferredHeight());
  statusShown_ = true;
}

void FrameServices::removeStatusExtension() {
  if (!status_ || !statusShown_) return;
  frame_.removeExtension(status_);
  statusShown_ = false;
}

// Borrows a part's bar without owning it or adding it to the frame; adding it is left to
// addStatusExtension. The callback runs when the bar is later dropped in favour of another or
// switched off.
void FrameServices::useStatusWindow(IStatusBar* bar, bool atBottom, std::function<void()> dropped) {
  dropStatusArea();
  status_ = bar;
  statusAtBottom_ = atBottom;
  lentDropped_ = std::move(dropped);
}

void FrameServices::forgetStatusWindow(const IStatusBar* bar) {
  // Acts only for the lent bar now in use; another part's bar or the frame's own stays.
  if (!bar || status_ != bar || ownStatus_) return;
  lentDropped_ = nullptr;  // the part is going
  dropStatusArea();
}

void FrameServices::sendStatusText() {
  if (status_) status_->setPaneText(0, statusText_, statusBorder_);
}

void FrameServices::setStatusBar(bool on) {
  // A bar already in use, own or lent, is left as it is.
  if (on && !status_) createStatusArea();
  if (!on) dropStatusArea();
}

void FrameServices::setStatusText(const IString& text) {
  std::string s = text.str();
  const auto first = s.find_first_not_of(" \t\n\r\f\v");
  // A text whose first character after blanks is '*' is resolved by the component: "  *ABC" is,
  // "A*BC" is not. The result is kept even without a bar.
  statusText_ = component_ && first != std::string::npos && s[first] == '*' ? component_->resolveText(text) : text;
  sendStatusText();
}

void FrameServices::setStatusStyle(std::uint32_t value) {
  // 2 is raised, 3 has no border, and any other value is sunken.
  const IStatusBar::Border border = value == 2 ? IStatusBar::raised : value == 3 ? IStatusBar::noBorder
                                                                                : IStatusBar::sunken;
  if (border == statusBorder_) return;
  statusBorder_ = border;
  if (status_ && border == IStatusBar::noBorder) createStatusArea();
  else sendStatusText();
}

void FrameServices::setStatusPosition(std::uint32_t value) {
  // 2 puts the area at the bottom and any other value at the top. The place is given when the bar
  // is added to the frame, so an existing bar is built anew.
  const bool atBottom = value == 2;
  if (atBottom == statusAtBottom_) return;
  statusAtBottom_ = atBottom;
  if (status_) createStatusArea();
}

// ---- progress bar ----------------------------------------------------------------------

void FrameServices::removeProgress() {
  if (!progress_) return;
  // The frame must let go of the bar before the next line destroys it.
  frame_.removeExtension(progress_.get());
  progress_.reset();
}

void FrameServices::setProgressBar(bool on) {
  if (!on) {
    removeProgress();
    return;
  }
  // Switching on twice keeps the present bar with its range, position and step.
  if (progress_) return;
  progressStep_ = kProgressStep;
  const IRectangle client = frame_.clientRect();
  // As high as a vertical scroll bar's arrow: the style's scroll bar extent.
  const std::int32_t height = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The bar starts as a strip along the bottom of the client area, with 100 as its maximum: for a
  // client of 400 by 300 and a height of 16 it begins at y = 284.
  progress_ = std::make_unique<IProgressIndicator>(
      0, &frame_, &frame_, IRectangle(IPoint(0, client.height() - height), ISize(client.width(), height)), 100);
  // Below the client area, or above it when the status area stands below.
  frame_.addExtension(progress_.get(), status_ && statusAtBottom_ ? IFrameWindow::aboveClient
                                                                  : IFrameWindow::belowClient,
                      static_cast<unsigned long>(height));
  progress_->show();
}

void FrameServices::setProgressRange(std::uint32_t value) {
  // Only the low 16 bits count, so 65636 gives a maximum of 100.
  if (progress_) progress_->setMaximum(value & 0xFFFFu);
}

void FrameServices::setProgressPosition(std::uint32_t value) {
  // A position past the end stops at the maximum: 150 of 100 becomes 100.
  if (progress_) progress_->setValue(std::min<unsigned long>(value, progress_->maximum()));
}

// The step, as the range and the position, belongs to the bar: without
// one it is not kept, and a new bar starts with the platform's step.
void FrameServices::setProgressStep(std::uint32_t value) {
  if (progress_) progressStep_ = value;
}

void FrameServices::stepProgress() {
  if (!progress_) return;
  // Past the end the bar starts again from 0, as the platform's bar does.
  unsigned long next = progress_->value() + progressStep_;
  // Reaching the maximum exactly does not wrap: with a maximum of 100 and a step of 10, 90 goes to
  // 100, while 95 would give 105 and goes to 0.
  if (next > progress_->maximum()) next = 0;
  progress_->setValue(next);
}

// Returns whether the name belongs to these services, not whether the change succeeded: a refused
// change also gives true, with the reason in code. For another name, code is left alone so that
// the caller can try elsewhere.
bool setFrameServiceAttribute(DControlBase& part, FrameServices& services, const char* name, VUV_ATTR_TYPE* type,
                              void* value, std::int32_t& code) {
  static const char* const kNames[] = {"SHOWTIPS",   "STATUSBAR", "PANETEXT",   "SBSTYLE",    "SBPOSITION",
                                       "PROGRESBAR", "PBRANGE",   "PBPOSITION", "PBSTEPSIZE", "PBSTEP"};
  const std::string n = name ? name : "";
  if (std::find(std::begin(kNames), std::end(kNames), n) == std::end(kNames)) return false;
  code = part.checkSetAccess(name, type, value);
  if (code != 0) return true;
  // The one attribute whose value is a text; it must be dealt with before the value is read as a
  // number below.
  if (n == "PANETEXT") {
    services.setStatusText(*static_cast<IString*>(value));
    return true;
  }
  // A negative number becomes a very large one: a position of -1 ends up at the bar's maximum.
  const auto number = static_cast<std::uint32_t>(*static_cast<std::int32_t*>(value));
  if (n == "SHOWTIPS") services.showTips(number != 0);
  else if (n == "STATUSBAR") services.setStatusBar(number != 0);
  else if (n == "SBSTYLE") services.setStatusStyle(number);
  else if (n == "SBPOSITION") services.setStatusPosition(number);
  else if (n == "PROGRESBAR") services.setProgressBar(number != 0);
  else if (n == "PBRANGE") services.setProgressRange(number);
  else if (n == "PBPOSITION") services.setProgressPosition(number);
  else if (n == "PBSTEPSIZE") services.setProgressStep(number);
  else services.stepProgress();
  return true;
}

}  // namespace partrun
