/*
 * Builds tool bars, their buttons and free-standing latching buttons on Qt widgets, and shows help
 * texts while the pointer is over a window. Changes to what a bar shows go through layOut, which
 * rebuilds the rows from shown_; the bar refers to its buttons but does not delete them. A click
 * travels from the Qt signal to the owner as a command. The help handler sets short texts as Qt
 * tool tips when apply runs, while long texts are looked up on pointer entry, written into a
 * window and taken back on leaving. Handlers share one list, so one can borrow another's long-text
 * window.
 */
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <map>

#include "platform/classlib/gui/ground/iapp.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/frames/itoolbar.h"
#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/classlib/iexception.h"
#include "platform/win/resourcefile.h"

namespace {

// The cast holds because the button's constructor attaches a QToolButton.
QToolButton* buttonWidget(const IToolBarButton* button) {
  return static_cast<QToolButton*>(button->impl().widget.data());
}

// A string of the application's resource library, empty when it has none.
IString applicationString(unsigned long id) {
  try {
    return IApplication::current().userResourceLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// A bar wider than its frame is cut at the frame's edge: its rows keep the
// width their buttons need rather than squeezing them.
class CutBar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    fit();
  }
  bool event(QEvent* event) override {
    const bool done = QWidget::event(event);
    // Buttons added or changed can ask for a new layout without resizing the bar, so resizeEvent
    // alone would miss them.
    if (event->type() == QEvent::LayoutRequest) fit();
    return done;
  }

 private:
  // The layout has just been given the bar's own width; it gets its
  // minimum when that is wider.
  void fit() {
    // With a bar 200 wide and buttons needing 260, the rows are laid out 260 wide and the last 60
    // pixels fall outside the widget.
    if (QLayout* rows = layout(); rows && rows->minimumSize().width() > width())
      rows->setGeometry(QRect(0, 0, rows->minimumSize().width(), height()));
  }
};

}  // namespace

// ---- tool bar ---------------------------------------------------------------------

IToolBar::IToolBar(unsigned long id, IFrameWindow* frame) : IControl() {
  if (!frame) ITHROW(IInvalidParameter("IToolBar: frame != 0"));
  auto* w = new CutBar(WindowAccess::containerFor(frame));
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  // A bar wider than its frame is cut at the frame's edge, never widens it.
  w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  w->setMinimumWidth(0);
  WindowAccess::attach(*this, w, WindowKind::canvas, id, frame, frame, IRectangle());
}

IToolBar::~IToolBar() = default;

// Reads shown_, rows_, view_ and groupStarts_, so callers change those first and call this last.
void IToolBar::layOut() {
  auto* column = static_cast<QVBoxLayout*>(impl().widget->layout());
  // The rows are made anew: every button leaves its row, the rows go.
  while (QLayoutItem* item = column->takeAt(0)) {
    // The items here are row layouts, emptied before they are deleted. Deleting a layout item
    // leaves the widget it held alive, so the buttons survive.
    if (QLayout* row = item->layout())
      while (QLayoutItem* inRow = row->takeAt(0)) delete inRow;
    delete item;
  }
  // A button that stays on the bar stays shown: hiding and showing it again
  // would lay the bar and its frame out once more for each button.
  for (IWindow* child : children())
    if (auto* button = dynamic_cast<IToolBarButton*>(child);
        button && std::find(shown_.begin(), shown_.end(), button) == shown_.end())
      buttonWidget(button)->hide();
  // The row count is held between 1 and the number of buttons, and the division rounds up: 5
  // buttons in 2 rows give (5 + 2 - 1) / 2 = 3, so rows of 3 and 2. Rounding up can use fewer rows
  // than asked: 4 buttons in 3 rows give 2 per row, so 2 rows. With no buttons perRow is 0 and the
  // loop does not run.
  const std::size_t rows = std::max<std::size_t>(1, std::min<std::size_t>(rows_, std::max<std::size_t>(1, shown_.size())));
  const std::size_t perRow = (shown_.size() + rows - 1) / rows;
  QHBoxLayout* row = nullptr;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (!row || (perRow && i % perRow == 0)) {
      if (row) row->addStretch(1);
      row = new QHBoxLayout;
      row->setSpacing(2);
      column->addLayout(row);
    } else if (groupStarts_.count(shown_[i])) {
      // The gap separates buttons within a row; a group that begins a row needs none.
      row->addSpacing(8);
    }
    shown_[i]->showAs(view_);
    row->addWidget(buttonWidget(shown_[i]));
    buttonWidget(shown_[i])->show();
  }
  if (row) row->addStretch(1);
  column->activate();
}

// Activates the layout first, so the figure counts buttons just placed instead of waiting for Qt's
// posted layout request. fitRows relies on this after each setRows.
unsigned long IToolBar::minimumWidth() const {
  QLayout* column = impl().widget->layout();
  column->activate();
  return static_cast<unsigned long>(column->minimumSize().width());
}

IToolBar& IToolBar::setButtonView(unsigned long view) {
  // An unknown view falls back to pictures: 3 becomes pictureOnly.
  view_ = view <= pictureAndText ? view : pictureOnly;
  layOut();
  return *this;
}

IToolBar& IToolBar::setRows(unsigned long rows) {
  // 0 becomes 1. A number above the button count stays in rows_ and is limited in layOut, so it
  // takes effect as buttons are added.
  rows_ = std::max(1ul, rows);
  layOut();
  return *this;
}

// Tries 1, 2, 3 rows in turn, laying out and measuring each time, and stops at the first that fits
// or at `most`. If that is still too wide, CutBar cuts the rows. Starting from 1 lets a widened
// window go back to fewer rows.
IToolBar& IToolBar::fitRows(long width, unsigned long most) {
  unsigned long rows = 1;
  setRows(rows);
  while (long(minimumWidth()) > width && rows < most) setRows(++rows);
  return *this;
}

IToolBar& IToolBar::addAsLast(IToolBarButton* button, bool startsGroup) {
  // The mark is set before the other overload runs, because its layOut reads groupStarts_ to place
  // the gap.
  if (startsGroup) groupStarts_.insert(button);
  else groupStarts_.erase(button);
  return addAsLast(button);
}

IToolBar& IToolBar::addAsFirst(IToolBarButton* button) {
  // Moves a button that is already shown instead of listing it twice; for one not shown, remove
  // does nothing.
  remove(button);
  shown_.insert(shown_.begin(), button);
  layOut();
  return *this;
}

IToolBar& IToolBar::addAsLast(IToolBarButton* button) {
  remove(button);
  shown_.push_back(button);
  layOut();
  return *this;
}

IToolBar& IToolBar::addAfter(IToolBarButton* button, IToolBarButton* after) {
  // Has to come before remove, which would take away the very button to insert behind.
  if (button == after) return *this;
  remove(button);
  auto at = std::find(shown_.begin(), shown_.end(), after);
  if (at == shown_.end()) ITHROW(IInvalidParameter("IToolBar::addAfter: the button is not on the bar"));
  shown_.insert(at + 1, button);
  layOut();
  return *this;
}

IToolBar& IToolBar::remove(IToolBarButton* button) {
  auto at = std::find(shown_.begin(), shown_.end(), button);
  if (at == shown_.end()) return *this;
  // Once the button is out of shown_, layOut finds it among the children but not in the list, and
  // hides it.
  shown_.erase(at);
  layOut();
  return *this;
}

std::vector<unsigned long> IToolBar::buttonIds() const {
  std::vector<unsigned long> ids;
  for (const IToolBarButton* button : shown_) ids.push_back(button->id());
  return ids;
}

IToolBar& IToolBar::setButtonStyle(unsigned long style) {
  // Kept for buttonStyle to return; the look of the buttons follows setButtonView.
  style_ = style;
  return *this;
}

// ---- tool-bar button ----------------------------------------------------------------

IToolBarButton::IToolBarButton(unsigned long id, IToolBar* toolBar, IWindow* owner, unsigned long bitmapId)
    : IControl() {
  if (!toolBar) ITHROW(IInvalidParameter("IToolBarButton: tool bar != 0"));
  auto* w = new QToolButton(WindowAccess::containerFor(toolBar));
  w->setAutoRaise(true);
  w->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A push-button kind: a click reaches the owner as a command.
  WindowAccess::attach(*this, w, WindowKind::pushButton, id, toolBar, owner ? owner : toolBar->owner(),
                       IRectangle());
  // Stays hidden until an add method puts the button into shown_ and layOut shows it.
  w->hide();
  QObject::connect(w, &QToolButton::clicked, [this] {
    guarded("a tool-bar button", [this] { return WindowAccess::notifyOwners(*this, IControlEvent::clicked); });
  });
  // Comes after attach, since setBitmap reaches the widget through impl(). Without a bitmap id,
  // the button's own id picks the picture.
  setBitmap(bitmapId ? bitmapId : id);
}

IToolBarButton& IToolBarButton::setBitmap(unsigned long bitmapId) { return setBitmap(IResourceId(bitmapId)); }

IToolBarButton& IToolBarButton::setBitmap(const IResourceId& bitmapId) {
  bitmap_ = bitmapId.id();
  QToolButton* w = buttonWidget(this);
  const QPixmap picture = bitmapPicture(bitmapId);
  hasPicture_ = !picture.isNull();
  w->setIcon(hasPicture_ ? QIcon(picture) : QIcon());
  // Gaining or losing a picture changes the style, so the remembered view is applied again: a null
  // picture switches the button to its text, a later good one switches it back.
  return showAs(view_);
}

IToolBarButton& IToolBarButton::showAs(unsigned long view) {
  // Stored even when there is no picture, so that setBitmap can apply the view once there is one.
  view_ = view;
  QToolButton* w = buttonWidget(this);
  if (!hasPicture_ || view == IToolBar::textOnly) w->setToolButtonStyle(Qt::ToolButtonTextOnly);
  else if (view == IToolBar::pictureAndText) w->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  else w->setToolButtonStyle(Qt::ToolButtonIconOnly);
  return *this;
}

IString IToolBarButton::text() const { return fromQ(buttonWidget(this)->text()); }

IToolBarButton& IToolBarButton::setText(const IString& text) {
  buttonWidget(this)->setText(toQ(text));
  return *this;
}

IToolBarButton& IToolBarButton::click() {
  // Goes through the widget so that the clicked signal, and with it the owner's command, fires as
  // for a mouse click.
  if (isEnabled()) buttonWidget(this)->click();
  return *this;
}

// ---- latching button -------------------------------------------------------------

namespace {
QToolButton* latchWidget(const ILatchButton* button) {
  return static_cast<QToolButton*>(button->impl().widget.data());
}
}  // namespace

ILatchButton::ILatchButton(unsigned long id, IWindow* parent, IWindow* owner, unsigned long bitmapId,
                           const IString& text)
    : IControl() {
  auto* w = new QToolButton(WindowAccess::containerFor(parent));
  w->setCheckable(true);
  w->setText(toQ(text));
  // A push-button kind: a click reaches the owner as a command.
  WindowAccess::attach(*this, w, WindowKind::pushButton, id, parent, owner, IRectangle());
  // Qt opens a visible widget without a parent as a window of its own, so a button without one is
  // left hidden.
  if (parent) w->show();
  // Qt turns the checked state before it emits clicked, so isLatched already gives the new state
  // when the owner gets the command.
  QObject::connect(w, &QToolButton::clicked, [this] {
    guarded("a latching button", [this] { return WindowAccess::notifyOwners(*this, IControlEvent::clicked); });
  });
  const QPixmap picture = bitmapPicture(IResourceId(bitmapId ? bitmapId : id));
  hasPicture_ = !picture.isNull();
  if (hasPicture_) w->setIcon(QIcon(picture));
  // The choice between picture and text is made once, here; setText later leaves it alone.
  w->setToolButtonStyle(hasPicture_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
}

IString ILatchButton::text() const { return fromQ(latchWidget(this)->text()); }

ILatchButton& ILatchButton::setText(const IString& text) {
  latchWidget(this)->setText(toQ(text));
  return *this;
}

bool ILatchButton::isLatched() const { return latchWidget(this)->isChecked(); }

ILatchButton& ILatchButton::setLatched(bool latched) {
  // setChecked emits toggled but not clicked, and the constructor connects clicked alone, so no
  // command goes out.
  latchWidget(this)->setChecked(latched);
  return *this;
}

ILatchButton& ILatchButton::click() {
  if (isEnabled()) latchWidget(this)->click();
  return *this;
}

// ---- fly-over help ----------------------------------------------------------------

// Watches the widgets that have texts for the pointer coming and going; a
// widget gone is forgotten with its last event.
class IFlyOverHelpHandler::Watch : public QObject {
public:
  explicit Watch(IFlyOverHelpHandler& owner) : owner_(owner) {}
  void watch(IWindow& window) {
    QWidget* w = window.impl().widget;
    if (!w) return;
    // apply calls this again for the same window after each setHelpText. The first call installs
    // the filter and the destroyed connection; later ones just refresh the handle, so the hooks
    // are not doubled.
    if (windows_.emplace(w, window.handle().asUnsigned()).second) {
      w->installEventFilter(this);
      // The address must be forgotten, because a later object could be created at the same one.
      QObject::connect(w, &QObject::destroyed, this, [this](QObject* gone) { windows_.erase(gone); });
    } else {
      windows_[w] = window.handle().asUnsigned();
    }
  }
  // Returns false in all cases, so the widget still handles the event itself. The window is looked
  // up by handle on entry, and nothing happens when none is found.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Enter && e->type() != QEvent::Leave) return false;
    auto it = windows_.find(watched);
    if (it == windows_.end()) return false;
    if (e->type() == QEvent::Leave) {
      owner_.pointerLeft();
    } else if (IWindow* window = IWindow::windowWithHandle(IWindowHandle(it->second))) {
      owner_.pointerEntered(*window);
    }
    return false;
  }

private:
  IFlyOverHelpHandler& owner_;
  std::map<QObject*, IWindowHandle::Value> windows_;
};

namespace {
// Every handler alive: a handler without a long-text window of its own shows
// its long texts in that of a handler over a window further up.
std::vector<IFlyOverHelpHandler*>& allHandlers() {
  static std::vector<IFlyOverHelpHandler*> handlers;
  return handlers;
}
}  // namespace

// The delays are taken for the callers' sake; the tool tips keep the
// platform's own timing, which is the same for every window of the program.
IFlyOverHelpHandler::IFlyOverHelpHandler(unsigned long /*initialDelay*/, unsigned long /*delay*/)
    : watch_(std::make_unique<Watch>(*this)) {
  allHandlers().push_back(this);
}

IFlyOverHelpHandler::~IFlyOverHelpHandler() {
  // Loops over a copy, because stopHandlingEventsFor erases from handled_.
  for (IWindow* window : std::vector<IWindow*>(handled_)) stopHandlingEventsFor(window);
  releaseLongTextControl();
  auto& all = allHandlers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void IFlyOverHelpHandler::releaseLongTextControl() {
  if (!longTextControl_) return;
  for (IFlyOverHelpHandler* other : allHandlers())
    if (other->shownIn_ == longTextControl_) other->pointerLeft();
}

IFlyOverHelpHandler& IFlyOverHelpHandler::setLongTextControl(IWindow* window) {
  // The old window gets its text back before the pointer is replaced, since the release compares
  // shownIn_ with it.
  releaseLongTextControl();
  longTextControl_ = window;
  return *this;
}

// The handler's own window wins. Otherwise the search climbs from the window's parent, so the
// nearest handled ancestor with a long-text window decides; on one level the handler created first
// is taken.
IWindow* IFlyOverHelpHandler::longTextControlFor(const IWindow& window) const {
  if (longTextControl_) return longTextControl_;
  for (IWindow* above = window.parent(); above; above = above->parent())
    for (IFlyOverHelpHandler* other : allHandlers())
      if (other != this && other->longTextControl_ && other->isHandling(above)) return other->longTextControl_;
  return nullptr;
}

void IFlyOverHelpHandler::pointerEntered(const IWindow& window) {
  // Widgets stay watched after stopHandlingEventsFor, so an entry can come from a window no longer
  // handled; it is turned away here.
  if (!isShownOver(window)) return;
  IWindow* area = longTextControlFor(window);
  if (!area) return;
  IString text = textOf(window, false);
  if (text.isEmpty()) text = textOf(window, true);
  if (text.isEmpty()) return;
  // A text in another window is taken back first, as textBefore_ has room for one. Within the same
  // window the saved text is kept: with "Ready" there, entering one button and then the next
  // without a leave between still brings back "Ready".
  if (showing_ && shownIn_ != area) pointerLeft();
  if (!showing_) textBefore_ = area->text();
  area->setText(text);
  shownIn_ = area;
  shownLongText_ = text;
  showing_ = true;
}

void IFlyOverHelpHandler::pointerLeft() {
  if (!showing_) return;
  showing_ = false;
  IWindow* area = shownIn_;
  shownIn_ = nullptr;
  // A text put there meanwhile by someone else stays.
  if (area && area->text() == shownLongText_) area->setText(textBefore_);
}

IFlyOverHelpHandler& IFlyOverHelpHandler::setFlyTextStringTableOffset(long offset) {
  // textOf reads the offset when asked; tips already on widgets keep their text until apply runs
  // again.
  flyOffset_ = offset;
  return *this;
}

IFlyOverHelpHandler& IFlyOverHelpHandler::setLongStringTableOffset(long offset) {
  longOffset_ = offset;
  return *this;
}

IFlyOverHelpHandler& IFlyOverHelpHandler::setHelpText(const IWindowHandle& window, const IString& flyText,
                                                      const IString& longText) {
  // Replaces the window's whole entry, ids included. Handled windows are then applied again, since
  // an entry can bring in a deeper window that was passed over before.
  texts_[window.asUnsigned()] = Texts{flyText, longText, 0, 0};
  for (IWindow* handled : handled_) apply(handled, true);
  return *this;
}

IFlyOverHelpHandler& IFlyOverHelpHandler::setHelpText(const IWindowHandle& window, unsigned long flyTextId,
                                                      unsigned long longTextId) {
  // The ids are stored as they are; textOf loads the strings when a text is needed.
  texts_[window.asUnsigned()] = Texts{IString(), IString(), flyTextId, longTextId};
  for (IWindow* handled : handled_) apply(handled, true);
  return *this;
}

IString IFlyOverHelpHandler::textOf(const IWindow& window, bool fly) const {
  auto it = texts_.find(window.handle().asUnsigned());
  // An entry settles the matter even when its text is empty; the offsets serve windows without an
  // entry.
  if (it != texts_.end()) {
    const Texts& t = it->second;
    if (fly) return t.flyId ? applicationString(t.flyId) : t.fly;
    return t.longId ? applicationString(t.longId) : t.longText;
  }
  const long offset = fly ? flyOffset_ : longOffset_;
  // An offset of 0 means no string. A negative one works through unsigned wrap-around: id 1100
  // with offset -100 gives 1000.
  return offset ? applicationString(window.id() + static_cast<unsigned long>(offset)) : IString();
}

void IFlyOverHelpHandler::apply(IWindow* window, bool on) const { applyBelow(window, on, true); }

// Direct children take the texts of their ids as well; windows further down
// only texts set for them.
void IFlyOverHelpHandler::applyBelow(IWindow* window, bool on, bool directChild) const {
  for (IWindow* child : window->children()) {
    // Goes down before the tests below can skip this child, so a deep window with texts is reached
    // through parents that have none.
    applyBelow(child, on, false);
    QWidget* w = child->impl().widget;
    if (!w) continue;
    if (!directChild && !texts_.count(child->handle().asUnsigned())) continue;
    w->setToolTip(on ? toQ(textOf(*child, true)) : QString());
    w->setStatusTip(on ? toQ(textOf(*child, false)) : QString());
    w->setToolTipDuration(on ? -1 : 0);
    if (on) watch_->watch(*child);
  }
}

IFlyOverHelpHandler& IFlyOverHelpHandler::handleEventsFor(IWindow* window) {
  if (!window || isHandling(window)) return *this;
  handled_.push_back(window);
  // Visits the children there are now. One created later gets its tip when setHelpText applies the
  // window again; a repeated call here returns early.
  apply(window, true);
  return *this;
}

IFlyOverHelpHandler& IFlyOverHelpHandler::stopHandlingEventsFor(IWindow* window) {
  auto at = std::find(handled_.begin(), handled_.end(), window);
  if (at == handled_.end()) return *this;
  handled_.erase(at);
  apply(window, false);
  // A long text on show would otherwise stay behind in its window after the handling ends.
  pointerLeft();
  return *this;
}

bool IFlyOverHelpHandler::isHandling(const IWindow* window) const {
  return std::find(handled_.begin(), handled_.end(), window) != handled_.end();
}

// Keeps to the same rule as applyBelow, so tool tips and long texts cover the same windows. The
// handled window itself does not count unless something above it is handled too.
bool IFlyOverHelpHandler::isShownOver(const IWindow& window) const {
  IWindow* parent = window.parent();
  if (!parent) return false;
  // A direct child, or a window further down with texts of its own.
  if (isHandling(parent)) return true;
  if (!texts_.count(window.handle().asUnsigned())) return false;
  for (IWindow* above = parent->parent(); above; above = above->parent())
    if (isHandling(above)) return true;
  return false;
}

IString IFlyOverHelpHandler::flyText(const IWindow& window) const {
  return isShownOver(window) ? textOf(window, true) : IString();
}

// Gives the long text as it is, without the fall-back to the short one that pointerEntered makes.
IString IFlyOverHelpHandler::longText(const IWindow& window) const {
  return isShownOver(window) ? textOf(window, false) : IString();
}
