/*
 * Implements window controls (canvases, view port, static text, entry fields, buttons, lists, spin
 * buttons, slider, scroll bar, progress bar, notebook) as thin shells over Qt widgets. A
 * constructor creates its widget through makeControl, which registers it with the window before
 * any signal is connected; later methods fetch the widget again with widgetOf, listOf or comboOf
 * and keep much of the state in the widget itself. Control returns through Qt signals and small
 * widget subclasses to notify, which hands an event code to WindowAccess::notifyOwners. Several
 * methods block signals around their own changes so that the owner is not told of them. List box
 * and combination box share the IBaseListControl methods, which branch on the widget found.
 */
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <memory>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QChildEvent>
#include <QSplitter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/controls/icombolimit.h"
#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/controls/inotebooktabs.h"
#include "platform/classlib/gui/exchange/room.h"
#include "platform/classlib/gui/ground/mnemonics.h"
#include "platform/classlib/gui/idrawnelements.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/win/resourcefile.h"

namespace {

// Set by the help windows once the library is loaded.
ActiveHelpShower activeHelpShower = nullptr;

// A help button's or help-enabled check box's click: the help for the
// active window.
void showActiveHelp(IWindow& from) {
  guarded("help button", [&from] {
    // Until setActiveHelpShower has stored a function, a help click shows nothing.
    if (activeHelpShower) activeHelpShower(from);
    return true;
  });
}

// The cast is unchecked, so the caller must name the class the constructor created or one of its
// bases: QLabel for a StaticLabel works, TextSpinBox for a RangeSpinBox does not. A null widget
// pointer stays null.
template <class W>
W* widgetOf(const IWindow* w) {
  return static_cast<W*>(w->impl().widget.data());
}

// Creates the widget of a control and registers the window.
template <class W, class... Args>
W* makeControl(IWindow& self, WindowKind kind, unsigned long id, IWindow* parent, IWindow* owner,
               const IRectangle& rect, Args&&... args) {
  // The extra arguments come before the parent widget, so a widget class used here needs a
  // constructor that takes its parent last.
  auto* w = new W(std::forward<Args>(args)..., WindowAccess::containerFor(parent));
  // Registration comes before show(), and before the calling constructor connects signals, so the
  // first event already finds a registered window.
  WindowAccess::attach(self, w, kind, id, parent, owner, rect);
  // Qt does not show a child added to a parent that is already visible, so this is done here. A
  // window without a parent stays hidden until someone shows it.
  if (parent) w->show();
  return w;
}

// Called from the widgets' signals.
void notify(IWindow& self, unsigned short code) {
  guarded("a control notification", [&] { return WindowAccess::notifyOwners(self, code); });
}

// A spin box that tells of each step of its arrows (steps above 0: up) and,
// with 0, of the end of the spinning: at once for a step the program takes
// or a turn of the wheel, and for the steps taken while the user holds an
// arrow or a stepping key, once when the user lets go of it.
class SteppedSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // May be empty; the callers below test it first. Positive arguments mean steps up, negative ones
  // steps down, and 0 the end of the spinning.
  std::function<void(int)> stepped;
  QLineEdit* field() const { return lineEdit(); }

 protected:
  // Subclasses call this before they change the value and stepDone after it, so an owner hears of
  // the step first and of its end last.
  void stepTold(int steps) {
    if (stepped) stepped(steps);
  }
  // While something is held the end is only noted. Holding the Up key through five repeats gives
  // stepped(1) five times and a single stepped(0) when letGo runs.
  void stepDone() {
    if (holding_) pending_ = true;
    else if (stepped) stepped(0);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Set before the base class handles the press, because that handler already takes the first
    // step and stepDone must then find the hold in force.
    holding_ = true;
    QSpinBox::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The base class finishes with the release first; the end of the spinning is told after it.
    QSpinBox::mouseReleaseEvent(event);
    letGo();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Also set ahead of the base class, which steps while it handles the key.
    if (isStepKey(event->key())) holding_ = true;
    QSpinBox::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    QSpinBox::keyReleaseEvent(event);
    // A held key can produce release events marked as auto-repeat between its presses. Skipping
    // them keeps the hold open until the real release, so the end is told once.
    if (isStepKey(event->key()) && !event->isAutoRepeat()) letGo();
  }
  // A release may go elsewhere once the focus is lost. Ending the hold here keeps holding_ from
  // staying true, which would hold back the end of each later step.
  void focusOutEvent(QFocusEvent* event) override {
    QSpinBox::focusOutEvent(event);
    letGo();
  }

 private:
  // These are the keys with which a Qt spin box steps; the page keys step by ten.
  static bool isStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  }
  // Does nothing beyond ending the hold when no step was taken, for example after a click into the
  // text. The pending mark is cleared before the callback, so a handler that steps again starts
  // from a settled state.
  void letGo() {
    holding_ = false;
    if (!pending_) return;
    pending_ = false;
    if (stepped) stepped(0);
  }
  // holding_ is true between a press and its release or the loss of focus; pending_ records that
  // at least one step was finished in that time.
  bool holding_ = false, pending_ = false;
};

// A spin box whose arrows stop at the range while typing may go beyond it.
class RangeSpinBox : public SteppedSpinBox {
 public:
  using SteppedSpinBox::SteppedSpinBox;
  // The range in which the arrows move. The spin box's own minimum and maximum may be wider, so
  // code that asks whether a value is in range must use these two.
  long lower = 0, upper = 99;
  // typedBeyond says that the widget's own range was set by setTypedRange and must survive
  // setRange; pastLimits keeps both arrows working at the ends.
  bool typedBeyond = false, pastLimits = false;
  // How many characters the user may type; 0 for no limit. A value set by
  // the program is shown whole.
  int limit = 0;
  QValidator::State validate(QString& input, int& pos) const override {
    // An Invalid answer makes the field refuse the keystroke. All characters count, the sign too:
    // with a limit of 3, "-12" can be typed and "-123" cannot.
    if (limit > 0 && input.size() > limit) return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
  }
  // With a range of 0 to 99, ten steps up from 95 end at 99. From a typed 150 one step up also
  // ends at 99, since 151 is clamped to the range.
  void stepBy(int steps) override {
    const long next = std::clamp<long>(long(value()) + steps, lower, upper);
    // Told even when the value cannot move, so with pastLimits an owner still hears of a press at
    // the end of the range. The step notification therefore precedes the one for the changed
    // value.
    stepTold(steps);
    if (next != value()) setValue(int(next));
    stepDone();
  }
  // The spin box asks this before it lets an arrow or key step. At 99 of 0 to 99 only the down
  // arrow works, and for a typed 150 as well, so the arrows lead back into the range.
  StepEnabled stepEnabled() const override {
    if (pastLimits) return StepUpEnabled | StepDownEnabled;
    StepEnabled on = StepNone;
    if (value() > lower) on |= StepDownEnabled;
    if (value() < upper) on |= StepUpEnabled;
    return on;
  }
};

// A spin box over a list of texts: its value is the position of the text
// shown; a text typed or set that is not in the list stays as it is.
class TextSpinBox : public SteppedSpinBox {
 public:
  using SteppedSpinBox::SteppedSpinBox;
  // The position in this list is the spin box's value, so each change of the list must be followed
  // by keepRange.
  QStringList texts;
  void stepBy(int steps) override {
    stepTold(steps);
    // The base class clamps the new position to the range set by keepRange, so stepping stops at
    // the first and last text.
    QSpinBox::stepBy(steps);
    stepDone();
  }
  // Three texts give the range 0 to 2. An empty list gives 0 to 0, the same as a single text, so
  // the range alone does not tell whether there is a text.
  void keepRange() {
    // Shrinking the range can move the value down to the new last position; the blocker keeps that
    // from reaching the owner as an edit.
    const QSignalBlocker quiet(this);
    setRange(0, std::max(0, int(texts.size()) - 1));
  }

 protected:
  // QStringList::value returns an empty string for a position that does not exist, which covers
  // the empty list at value 0.
  QString textFromValue(int value) const override { return texts.value(value); }
  // Equal texts resolve to the first of them. A text outside the list yields the present value, so
  // typing it leaves the position where it was.
  int valueFromText(const QString& text) const override {
    const int at = int(texts.indexOf(text));
    return at >= 0 ? at : value();
  }
  // Accepting everything is what lets a text outside the list be typed; the base class would allow
  // only what it can read as a value.
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

// Holds typed text to a number of characters; an entry of the box's list
// passes whole. A text set by the program is not checked at all.
class TypedTextLimit : public QValidator {
 public:
  // Being a child of the box has two uses: the validator goes when the box does, and
  // limitTypedText recognises by the parent which validators it may delete.
  TypedTextLimit(QComboBox* box, int limit) : QValidator(box), box_(box), limit_(limit) {}
  State validate(QString& input, int&) const override {
    // With a limit of 5, "abcdefgh" is refused unless the list holds exactly that text, in the
    // same case. Without this exception a chosen entry longer than the limit could not stand in
    // the field.
    if (input.size() <= limit_ || box_->findText(input, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
      return Acceptable;
    return Invalid;
  }

 private:
  QComboBox* box_;
  int limit_;
};

// Null for a combination box. The shared list methods rely on this to tell the two kinds of
// control apart, so each of them tries listOf first.
QListWidget* listOf(const IBaseListControl* c) {
  QWidget* w = c->impl().widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) return list;
  return nullptr;
}

}  // namespace

// ---- canvases ---------------------------------------------------------------------

ICanvas::ICanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, Style style) {
  makeControl<QWidget>(*this, WindowKind::canvas, id, parent, owner, rect);
  // makeControl has already shown a canvas that has a parent, so leaving out the visible style
  // needs an explicit hide.
  if (!(style & visible)) hide();
}

IMultiCellCanvas::IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner,
                                   const IRectangle& rect) {
  auto* w = makeControl<QWidget>(*this, WindowKind::multiCellCanvas, id, parent, owner, rect);
  auto* grid = new QGridLayout(w);
  // Without margins and spacing the position of a cell follows from the sizes of the rows and
  // columns before it alone.
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
}

namespace {
// Holds for a multi-cell canvas only, whose constructor installs a QGridLayout. On another window
// the cast would be wrong.
QGridLayout* gridOf(const IWindow* w) { return static_cast<QGridLayout*>(w->impl().widget->layout()); }

// The canvas's empty-cell size, kept on its widget.
constexpr const char* kDefaultCellProperty = "defaultCell";

// The property is absent until setDefaultCell is called; until then the constants of the class
// apply.
QSize defaultCellOf(const QWidget* w) {
  const QVariant size = w->property(kDefaultCellProperty);
  return size.isValid() ? size.toSize() : QSize(IMultiCellCanvas::defaultCellWidth, IMultiCellCanvas::defaultCellHeight);
}

// Every row and column up to the last one used is at least one default cell.
void fillDefaultCells(QGridLayout* grid) {
  // The grid's parent widget is the canvas itself, where the default size is stored.
  const QSize cell = defaultCellOf(grid->parentWidget());
  // Cells are numbered from 1, so column 0 of the Qt grid stays empty and takes no width. With a
  // window in column 3 the grid counts 4 columns, and 1 to 3 are filled here.
  for (int c = 1; c < grid->columnCount(); ++c)
    if (grid->columnMinimumWidth(c) == 0) grid->setColumnMinimumWidth(c, cell.width());
  // Only a minimum of 0 is replaced. A height set by setRowHeight therefore stays, and so does a
  // default filled in earlier.
  for (int r = 1; r < grid->rowCount(); ++r)
    if (grid->rowMinimumHeight(r) == 0) grid->setRowMinimumHeight(r, cell.height());
}
}  // namespace

ISize IMultiCellCanvas::defaultCell() const {
  const QSize cell = defaultCellOf(impl().widget);
  return {cell.width(), cell.height()};
}

IMultiCellCanvas& IMultiCellCanvas::setDefaultCell(const ISize& size) {
  // This only stores the size. It takes effect at the next addToCell, setColumnWidth or
  // setRowHeight, for rows and columns that have no least size yet.
  impl().widget->setProperty(kDefaultCellProperty, QSize(int(size.width()), int(size.height())));
  return *this;
}

// Columns and rows count from 1, and a span covers at least one cell; a 0 in any of the four
// numbers raises an exception before the grid is touched.
IMultiCellCanvas& IMultiCellCanvas::addToCell(IWindow* window, unsigned long column,
                                              unsigned long row, unsigned long columnCount,
                                              unsigned long rowCount) {
  if (!window || !window->impl().widget || column == 0 || row == 0 || columnCount == 0 ||
      rowCount == 0)
    ITHROW(IInvalidParameter("IMultiCellCanvas::addToCell: window and cell must be given"));
  QGridLayout* grid = gridOf(this);
  // Qt takes the row before the column, the reverse of this method's order, for the cell and for
  // its span alike. The window's widget becomes a child of the canvas's widget.
  grid->addWidget(window->impl().widget, int(row), int(column), int(rowCount), int(columnCount));
  // Taking a widget into another parent hides it, so it is shown again.
  window->impl().widget->show();
  fillDefaultCells(grid);
  return *this;
}

// The window leaves the layout but is neither hidden nor deleted, and it keeps its last place. A
// null window is ignored, and so is one that is not in the grid.
IMultiCellCanvas& IMultiCellCanvas::removeFromCell(IWindow* window) {
  if (window && window->impl().widget) gridOf(this)->removeWidget(window->impl().widget);
  return *this;
}

// Expandable columns all get stretch 1 and thus share spare room equally; the others keep stretch
// 0. A width of 0 ends up as the default cell's width through fillDefaultCells.
IMultiCellCanvas& IMultiCellCanvas::setColumnWidth(unsigned long column, unsigned long width,
                                                   bool expandable) {
  QGridLayout* grid = gridOf(this);
  grid->setColumnMinimumWidth(int(column), int(width));
  grid->setColumnStretch(int(column), expandable ? 1 : 0);
  // Naming a column beyond the last one enlarges the grid: setting column 4 first also brings
  // columns 1 to 3 into being, and they get the default width here.
  fillDefaultCells(grid);
  return *this;
}

// The same as setColumnWidth for the other direction, including the default height for a height of
// 0.
IMultiCellCanvas& IMultiCellCanvas::setRowHeight(unsigned long row, unsigned long height,
                                                 bool expandable) {
  QGridLayout* grid = gridOf(this);
  grid->setRowMinimumHeight(int(row), int(height));
  grid->setRowStretch(int(row), expandable ? 1 : 0);
  fillDefaultCells(grid);
  return *this;
}

namespace {
// A splitter that keeps each window's share in percent: set by the program,
// taken anew when the user moves a bar, applied on every resize.
class PercentSplitter : public QSplitter {
 public:
  PercentSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
    // Qt sends splitterMoved when a bar is moved, not for setSizes, so applyShares does not lead
    // back into takeShares.
    QObject::connect(this, &QSplitter::splitterMoved, [this](int, int) { takeShares(); });
  }
  // The share is kept under the widget's pointer and applied at once; if the splitter has no size
  // yet, the next resize applies it.
  void setShare(QWidget* w, unsigned long percentage) {
    shares_[w] = percentage;
    applyShares();
  }
  // A window outside the splitter has share 0. One without a share of its own reports its part of
  // what is left: with three windows and none set, 33.33 is rounded to 33.
  unsigned long share(QWidget* w) const {
    if (indexOf(w) < 0) return 0;
    const auto it = shares_.find(w);
    return it != shares_.end() ? it->second : static_cast<unsigned long>(openShare() + 0.5);
  }

 protected:
  // The base class distributes the new length by its own rules; the percentages are laid over that
  // result afterwards.
  void resizeEvent(QResizeEvent* event) override {
    QSplitter::resizeEvent(event);
    applyShares();
  }
  // The split puts each new window first among its children; put back in
  // the order they were made, they are found in the order they are shown.
  void childEvent(QChildEvent* event) override {
    QSplitter::childEvent(event);
    // raise() moves the child to the end of its parent's list of children, behind those that were
    // made before it.
    if (event->added() && event->child()->isWidgetType() && !qobject_cast<QSplitterHandle*>(event->child()))
      static_cast<QWidget*>(event->child())->raise();
  }

 private:
  // The length the windows can share, without the bars between them. Three windows in 310 pixels
  // with bars of 5 leave 300.
  int total() const {
    const int length = orientation() == Qt::Horizontal ? width() : height();
    return length - handleWidth() * std::max(0, count() - 1);
  }
  // What each window without a share of its own gets.
  double openShare() const {
    // Splits what is left of 100 evenly among the windows without an entry: one window at 60 and
    // two open ones give 20 each. Shares that add up to more than 100 leave 0, not a negative
    // number.
    unsigned long given = 0;
    int open = 0;
    for (int i = 0; i < count(); ++i) {
      const auto it = shares_.find(widget(i));
      if (it == shares_.end()) ++open;
      else given += it->second;
    }
    return open ? std::max(0.0, 100.0 - double(given)) / open : 0.0;
  }
  void applyShares() {
    const int whole = total();
    // Before the first layout there may be no length to divide; the resize that brings one calls
    // this again.
    if (count() == 0 || whole <= 0) return;
    QList<int> lengths;
    // Of 200 pixels, shares of 25 and 75 become 50 and 150. Fractions are cut off, and QSplitter
    // spreads any missing pixels over the windows in setSizes.
    for (int i = 0; i < count(); ++i) lengths.push_back(int(whole * double(share(widget(i))) / 100.0));
    setSizes(lengths);
  }
  // After a bar has been moved every window gets an entry of its own, so none is open any longer.
  // A window of 150 out of 200 pixels gets 75.
  void takeShares() {
    const int whole = total();
    if (whole <= 0) return;
    const QList<int> lengths = sizes();
    for (int i = 0; i < count(); ++i)
      shares_[widget(i)] = static_cast<unsigned long>(lengths[i] * 100.0 / whole + 0.5);
  }
  // A window without an entry here is an open one, whose share openShare computes anew each time
  // it is asked for.
  std::map<QWidget*, unsigned long> shares_;
};
}  // namespace

ISplitCanvas::ISplitCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                           Orientation orientation) {
  // A vertical split has a vertical bar, so its windows lie side by side, which Qt calls
  // horizontal. orientation() turns this back the same way.
  auto* w = makeControl<PercentSplitter>(*this, WindowKind::splitCanvas, id, parent, owner, rect,
                                         orientation == verticalSplit ? Qt::Horizontal : Qt::Vertical);
  // Without this the user could drag a bar until a window has no size left.
  w->setChildrenCollapsible(false);
}

// Only direct children of this canvas are accepted. Each share is checked by itself, not the sum:
// 70 and 50 are both taken, and the windows without a share then get nothing.
ISplitCanvas& ISplitCanvas::setSplitWindowPercentage(IWindow* window, unsigned long percentage) {
  if (!window || !window->impl().widget || window->parent() != this)
    ITHROW(IInvalidParameter("ISplitCanvas::setSplitWindowPercentage: a window of the canvas must be given"));
  if (percentage > 100)
    ITHROW(IInvalidParameter("ISplitCanvas::setSplitWindowPercentage: a share is at most 100 percent"));
  widgetOf<PercentSplitter>(this)->setShare(window->impl().widget, percentage);
  return *this;
}

unsigned long ISplitCanvas::splitWindowPercentage(IWindow* window) const {
  if (!window || !window->impl().widget) return 0;
  return widgetOf<PercentSplitter>(this)->share(window->impl().widget);
}

ISplitCanvas::Orientation ISplitCanvas::orientation() const {
  return widgetOf<PercentSplitter>(this)->orientation() == Qt::Horizontal ? verticalSplit : horizontalSplit;
}

// ---- view port ---------------------------------------------------------------------

IViewPort::IViewPort(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<QScrollArea>(*this, WindowKind::canvas, id, parent, owner, rect);
  auto* view = new QWidget;
  // The view window keeps the size that setViewWindowSize gives it, and the scroll bars cover
  // whatever does not fit into the port.
  w->setWidgetResizable(false);
  w->setWidget(view);
  // The port takes the room it is given, whatever the view window's size.
  w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Names the view, not the scroll area itself, as the container for this window's children, so
  // that they scroll with it.
  impl().childContainer = view;
  // Serves both bars and reports the position as it stands after the change. The callback is
  // looked up at each scroll, so onScroll can set or replace it at any time; an empty one turns
  // the reports off.
  auto moved = [this] {
    if (scrolled_) guarded("a view port's scroll", [&] { scrolled_(viewRectangle().topLeft()); return true; });
  };
  QObject::connect(w->horizontalScrollBar(), &QScrollBar::valueChanged, moved);
  QObject::connect(w->verticalScrollBar(), &QScrollBar::valueChanged, moved);
}

IViewPort& IViewPort::onScroll(std::function<void(const IPoint&)> scrolled) {
  scrolled_ = std::move(scrolled);
  return *this;
}

// A step below 1 is raised to 1, since with a step of 0 the arrows of the bar would not move
// anything.
IViewPort& IViewPort::setScrollIncrements(const ISize& step) {
  auto* w = widgetOf<QScrollArea>(this);
  w->horizontalScrollBar()->setSingleStep(std::max(1, int(step.width())));
  w->verticalScrollBar()->setSingleStep(std::max(1, int(step.height())));
  return *this;
}

ISize IViewPort::scrollIncrements() const {
  auto* w = widgetOf<QScrollArea>(this);
  return ISize(w->horizontalScrollBar()->singleStep(), w->verticalScrollBar()->singleStep());
}

// Taken from the size hints, so the result holds while the bars are hidden too: the width of the
// vertical bar and the height of the horizontal one.
ISize IViewPort::scrollBarExtents() const {
  auto* w = widgetOf<QScrollArea>(this);
  return ISize(w->verticalScrollBar()->sizeHint().width(), w->horizontalScrollBar()->sizeHint().height());
}

IViewPort& IViewPort::setBorder(bool shown) {
  auto* w = widgetOf<QScrollArea>(this);
  w->setFrameShape(shown ? QFrame::StyledPanel : QFrame::NoFrame);
  // Without its border the port shows its parent's background, as the
  // controls it holds would without the port.
  w->viewport()->setAutoFillBackground(shown);
  // The view lies over the viewport and would cover the parent's background, so it follows the
  // same setting.
  if (QWidget* view = w->widget()) view->setAutoFillBackground(shown);
  return *this;
}

IViewPort& IViewPort::setViewWindowSize(const ISize& size) {
  // The scroll area notices the new size of its widget and adjusts the ranges of its bars.
  if (QWidget* view = widgetOf<QScrollArea>(this)->widget()) view->resize(int(size.width()), int(size.height()));
  return *this;
}

ISize IViewPort::viewWindowSize() const {
  QWidget* view = widgetOf<QScrollArea>(this)->widget();
  return view ? ISize(view->width(), view->height()) : ISize();
}

// The part of the view window now in sight, in the view's own coordinates. With the bars at 40 and
// 100 and a viewport of 300 by 200 it is the 300 by 200 rectangle at (40, 100).
IRectangle IViewPort::viewRectangle() const {
  auto* w = widgetOf<QScrollArea>(this);
  const QSize sight = w->viewport()->size();
  return IRectangle(IPoint(w->horizontalScrollBar()->value(), w->verticalScrollBar()->value()),
                    ISize(sight.width(), sight.height()));
}

// Each bar holds the value to its own range, so a point past the end scrolls as far as possible. A
// move in both directions reaches the onScroll callback once per bar.
IViewPort& IViewPort::scrollViewTo(const IPoint& topLeft) {
  auto* w = widgetOf<QScrollArea>(this);
  w->horizontalScrollBar()->setValue(int(topLeft.x()));
  w->verticalScrollBar()->setValue(int(topLeft.y()));
  return *this;
}

// ---- static text -------------------------------------------------------------------

void setActiveHelpShower(ActiveHelpShower show) { activeHelpShower = show; }

// Gives a null pixmap when the library lacks the bitmap, when its bytes cannot be decoded and when
// getting at them throws an IException. Callers test isNull() and need no exception handling for
// those cases.
QPixmap bitmapPicture(const IResourceId& bitmapId) {
  QPixmap picture;
  try {
    const IResourceLibrary& library = bitmapId.resourceLibrary();
    if (library.hasResource(plat::ResourceType::Bitmap, bitmapId.id())) {
      const std::string& bytes = library.resource(plat::ResourceType::Bitmap, bitmapId.id());
      // No format is passed, so Qt recognises it from the bytes themselves.
      picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    }
  } catch (const IException&) {
    // No library: no picture.
  }
  return picture;
}

namespace {
// A label that can end a text too long for its one line in an ellipsis.
class StaticLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Read at each paint, so whoever changes it has to ask for a repaint, as enableEllipsis does.
  bool ellipsis = false;

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect area = contentsRect();
    // Text that fits, text that wraps and labels without the setting are left to QLabel. What
    // remains is a single line wider than the area.
    if (!ellipsis || wordWrap() || fontMetrics().horizontalAdvance(text()) <= area.width()) {
      QLabel::paintEvent(event);
      return;
    }
    // Calls the grandparent's paint on purpose: it draws the frame alone, where QLabel's would
    // also draw the full text under the shortened one.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // The mnemonic mark depends on the buddy that enableMnemonic sets, so the shortened text is
    // marked under the same condition as the full one.
    const int flags = int(alignment()) | (buddy() ? int(Qt::TextShowMnemonic) : 0);
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), shown, foregroundRole());
  }
};
}  // namespace

IStaticText::IStaticText(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         const IString& text) {
  makeControl<StaticLabel>(*this, WindowKind::staticText, id, parent, owner, rect, toQ(text));
}
IBitmapControl::IBitmapControl(unsigned long id, IWindow* parent, IWindow* owner, const IResourceId& bitmapId,
                               const IRectangle& rect) {
  makeControl<QLabel>(*this, WindowKind::staticText, id, parent, owner, rect, QString());
  const QPixmap picture = bitmapPicture(bitmapId);
  hasPicture_ = !picture.isNull();
  // Without a picture the control remains an empty label with the rectangle it was given.
  if (!hasPicture_) return;
  size_ = ISize(picture.width(), picture.height());
  auto* label = widgetOf<QLabel>(this);
  label->setPixmap(picture);
  // The picture decides the size from here on: a bitmap of 48 by 24 makes a control of that size,
  // whatever rectangle was passed.
  label->setFixedSize(picture.size());
}

IIconControl::IIconControl(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* label = makeControl<QLabel>(*this, WindowKind::staticText, id, parent, owner, rect, QString());
  label->setFixedSize(32, 32);
  label->setAlignment(Qt::AlignCenter);
}

IIconControl& IIconControl::setIcon(unsigned long iconId) {
  iconId_ = iconId;
  // Id 0 stands for no icon and clears the label.
  widgetOf<QLabel>(this)->setPixmap(iconId ? resourceIconFor(iconId).pixmap(32, 32) : QPixmap());
  return *this;
}

// If the file cannot be read as an image, false is returned and the icon shown before stays, along
// with its id. On success the id becomes 0, since the picture no longer comes from a resource.
bool IIconControl::setIconFromFile(const IString& fileName) {
  const QImage image(toQ(fileName));
  if (image.isNull()) return false;
  iconId_ = 0;
  // The proportions are kept within the 32 by 32 square: an image of 64 by 32 becomes 32 by 16 and
  // is centred by the label.
  widgetOf<QLabel>(this)->setPixmap(QPixmap::fromImage(image.scaled(32, 32, Qt::KeepAspectRatio)));
  return true;
}

IControl& IControl::enableTabStop(bool on) {
  QWidget* w = impl().widget.data();
  // A control that takes no focus at all is left alone. For the others, switching the tab stop off
  // leaves focus by click, and switching it on gives both.
  if (w && w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
  return *this;
}
// Switching off turns a tab stop into one reached by the Tab key alone. A control whose tab stop
// was switched off by enableTabStop stays unchanged by either value.
IControl& IControl::enableClickFocus(bool on) {
  QWidget* w = impl().widget.data();
  // Only a tab stop changes: a control without one keeps its click focus.
  if (w && (w->focusPolicy() & Qt::TabFocus)) w->setFocusPolicy(on ? Qt::StrongFocus : Qt::TabFocus);
  return *this;
}
bool IControl::isTabStop() const {
  const QWidget* w = impl().widget.data();
  // Tests the Tab bit, which StrongFocus contains as well, so both policies count as a tab stop
  // and ClickFocus does not.
  return w && (w->focusPolicy() & Qt::TabFocus) != 0;
}

IString IStaticText::text() const { return fromQ(widgetOf<QLabel>(this)->text()); }
IStaticText& IStaticText::setText(const IString& text) {
  QString t = toQ(text);
  // A limit of 5 turns "Hello world" into "Hello". The limit acts on texts set from now on;
  // setLimit does not shorten the one already shown.
  if (limit_ > 0 && t.size() > qsizetype(limit_)) t.truncate(qsizetype(limit_));
  widgetOf<QLabel>(this)->setText(t);
  // Observers hear of each call, also when the new text equals the old one.
  notifyObservers(textId);
  return *this;
}
IStaticText& IStaticText::setAlignment(Alignment a) {
  const Qt::Alignment h = a == left ? Qt::AlignLeft : a == center ? Qt::AlignHCenter : Qt::AlignRight;
  auto* label = widgetOf<QLabel>(this);
  // The vertical part is taken over from the label, so this overload changes the horizontal part
  // alone.
  label->setAlignment(h | (label->alignment() & Qt::AlignVertical_Mask));
  return *this;
}
IStaticText& IStaticText::setAlignment(Alignment a, VerticalAlignment v) {
  const Qt::Alignment h = a == left ? Qt::AlignLeft : a == center ? Qt::AlignHCenter : Qt::AlignRight;
  const Qt::Alignment up = v == top ? Qt::AlignTop : v == middle ? Qt::AlignVCenter : Qt::AlignBottom;
  widgetOf<QLabel>(this)->setAlignment(h | up);
  return *this;
}
IStaticText::Alignment IStaticText::alignment() const {
  const Qt::Alignment a = widgetOf<QLabel>(this)->alignment();
  // Whatever is neither right nor centred counts as left, so an alignment without a horizontal
  // flag has an answer too.
  return (a & Qt::AlignRight) ? right : (a & Qt::AlignHCenter) ? center : left;
}
IStaticText::VerticalAlignment IStaticText::verticalAlignment() const {
  const Qt::Alignment a = widgetOf<QLabel>(this)->alignment();
  // Anything without the top or bottom flag reads as middle.
  return (a & Qt::AlignTop) ? top : (a & Qt::AlignBottom) ? bottom : middle;
}
IStaticText& IStaticText::enableFrame(bool on) {
  auto* label = widgetOf<QLabel>(this);
  label->setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  label->setLineWidth(1);
  return *this;
}
IStaticText& IStaticText::enableFillBackground(bool on) {
  widgetOf<QLabel>(this)->setAutoFillBackground(on);
  return *this;
}
// Draws the text in the standard palette's disabled colour while the control stays enabled.
// Switching it off puts back the standard active colour, not a colour set before.
IStaticText& IStaticText::enableHalftone(bool on) {
  auto* label = widgetOf<QLabel>(this);
  QPalette palette = label->palette();
  const QPalette standard = label->style()->standardPalette();
  palette.setColor(QPalette::Active, QPalette::WindowText,
                   on ? standard.color(QPalette::Disabled, QPalette::WindowText)
                      : standard.color(QPalette::Active, QPalette::WindowText));
  // The inactive group gets the same colour, so the text does not change its look when its window
  // loses the activation.
  palette.setColor(QPalette::Inactive, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
  label->setPalette(palette);
  return *this;
}
IStaticText& IStaticText::enableMnemonic(bool on) {
  // The label as its own buddy: the mark is drawn; the key has no other
  // window to give the focus to.
  auto* label = widgetOf<QLabel>(this);
  // The buddy doubles as the record of the setting: hasMnemonic tests it, and StaticLabel looks at
  // it when it draws a shortened text.
  label->setBuddy(on ? label : nullptr);
  return *this;
}
bool IStaticText::hasMnemonic() const { return widgetOf<QLabel>(this)->buddy() != nullptr; }
IStaticText& IStaticText::enableEllipsis(bool on) {
  auto* label = dynamic_cast<StaticLabel*>(widgetOf<QLabel>(this));
  if (label) {
    label->ellipsis = on;
    // The flag is no Qt property, so nothing else would trigger the repaint.
    label->update();
  }
  return *this;
}
bool IStaticText::hasEllipsis() const {
  const auto* label = dynamic_cast<const StaticLabel*>(widgetOf<QLabel>(this));
  return label && label->ellipsis;
}
IStaticText& IStaticText::setLimit(unsigned long limit) {
  limit_ = limit;
  return *this;
}
unsigned long IStaticText::limit() const { return limit_; }
IStaticText& IStaticText::setMultiLine(bool multiLine) {
  widgetOf<QLabel>(this)->setWordWrap(multiLine);
  return *this;
}
bool IStaticText::isMultiLine() const { return widgetOf<QLabel>(this)->wordWrap(); }

// ---- entry field, multi-line edit ------------------------------------------------------

namespace {
// A line edit that can keep its selection when the focus leaves it.
class EntryLine : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  bool keepsSelection = false;

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    // Read before the base class runs, because QLineEdit may drop the selection while it handles
    // the loss of focus. Without a selection the start is -1.
    const int start = selectionStart(), length = selectionLength();
    QLineEdit::focusOutEvent(event);
    // Restores only a selection that was really lost; one that the base class kept is not set a
    // second time.
    if (keepsSelection && start >= 0 && length > 0 && !hasSelectedText()) setSelection(start, length);
  }
};
}  // namespace

IEntryField::IEntryField(unsigned long id, IWindow* parent, IWindow* owner,
                         const IRectangle& rect) {
  auto* w = makeControl<EntryLine>(*this, WindowKind::entryField, id, parent, owner, rect);
  // textChanged is sent for typed text and for setText alike, so the owner hears of both as an
  // edit.
  QObject::connect(w, &QLineEdit::textChanged, [this] { notify(*this, IControlEvent::edit); });
  leaveDragDropToTextDrag(w, false);
}
// Wraps the line edit that already exists inside a combination box, so no widget is created. Both
// window objects then work on the same text.
IEntryField::IEntryField(IComboBox& box) {
  QLineEdit* field = qobject_cast<QComboBox*>(box.impl().widget.data())->lineEdit();
  // A read-only drop-down box has no line edit and is refused here.
  if (!field) ITHROW(IInvalidRequest("IEntryField: a combination box without an entry field"));
  WindowAccess::attach(*this, field, WindowKind::entryField, comboEntryId, &box, nullptr, IRectangle());
  // Marks the line edit as the box's property. The connection below uses the bridge as its
  // context, so it ends when the bridge is destroyed even though the line edit lives on in the
  // box.
  impl().borrowedWidget = true;
  // The box tells its owners of the typing; the field tells its own handlers.
  QObject::connect(field, &QLineEdit::textChanged, impl().bridge, [this] { notify(*this, IControlEvent::edit); });
}
IString IEntryField::text() const { return fromQ(widgetOf<QLineEdit>(this)->text()); }
IEntryField& IEntryField::setText(const IString& text) {
  widgetOf<QLineEdit>(this)->setText(toQ(text));
  return *this;
}
IEntryField& IEntryField::setLimit(unsigned long limit) {
  // 0 lifts the limit by setting 32767, which is also the line edit's default. A text longer than
  // a new limit is cut by Qt.
  widgetOf<QLineEdit>(this)->setMaxLength(limit ? int(limit) : 32767);
  return *this;
}
// For a field without a limit this gives 32767, not the 0 that was passed to setLimit.
unsigned long IEntryField::limit() const { return widgetOf<QLineEdit>(this)->maxLength(); }
IEntryField& IEntryField::setReadOnly(bool readOnly) {
  widgetOf<QLineEdit>(this)->setReadOnly(readOnly);
  return *this;
}
IEntryField& IEntryField::enableSelectionKept(bool on) {
  // The field of a combination box keeps the box's own behaviour.
  if (auto* line = dynamic_cast<EntryLine*>(widgetOf<QLineEdit>(this))) line->keepsSelection = on;
  return *this;
}
// False for the entry field of a combination box, whose line edit is not an EntryLine.
bool IEntryField::isSelectionKept() const {
  auto* line = dynamic_cast<EntryLine*>(widgetOf<QLineEdit>(this));
  return line && line->keepsSelection;
}
bool IEntryField::isReadOnly() const { return widgetOf<QLineEdit>(this)->isReadOnly(); }
IEntryField& IEntryField::setUnreadable(bool unreadable) {
  widgetOf<QLineEdit>(this)->setEchoMode(unreadable ? QLineEdit::Password : QLineEdit::Normal);
  return *this;
}
bool IEntryField::isUnreadable() const {
  return widgetOf<QLineEdit>(this)->echoMode() != QLineEdit::Normal;
}
namespace {
// What the user types into an entry field: upper-cased, and refused when
// wider than what the field shows of it.
class EntryTyping : public QValidator {
 public:
  // As a child of the field the validator is deleted with it, unless setTyping removes it earlier.
  explicit EntryTyping(QLineEdit* field) : QValidator(field), field_(field) {}
  // The two rules are independent of each other; the validator exists as long as at least one of
  // them is on.
  bool fitsWidth = false, upperCase = false;
  State validate(QString& input, int&) const override {
    // Changes the text in place, and before the measurement below, because capitals are usually
    // wider than small letters.
    if (upperCase) input = input.toUpper();
    if (!fitsWidth) return Acceptable;
    const QMargins margins = field_->textMargins();
    // The field keeps a small margin of its own on either side of the text.
    const int shown = field_->contentsRect().width() - margins.left() - margins.right() - 4;
    // With a contents width of 104 and no text margins, 100 pixels remain: a text 100 wide is
    // taken, one of 101 is refused and the field stays as it was.
    return field_->fontMetrics().horizontalAdvance(input) <= shown ? Acceptable : Invalid;
  }

 private:
  QLineEdit* field_;
};
// Null when the field has no validator or one of another class, which the callers read as both
// rules being off.
const EntryTyping* typingOf(const IEntryField* field) {
  return dynamic_cast<const EntryTyping*>(widgetOf<QLineEdit>(field)->validator());
}
// The field's typing rules, made when first asked for and dropped when no
// rule is left.
void setTyping(IEntryField* field, bool EntryTyping::*rule, bool on) {
  auto* w = widgetOf<QLineEdit>(field);
  auto* typing = const_cast<EntryTyping*>(typingOf(field));
  // Switching off a rule that was never on must not create a validator.
  if (!typing && !on) return;
  if (!typing) w->setValidator(typing = new EntryTyping(w));
  // The rule is passed as a pointer to one of the two flags, so both setters share this code.
  typing->*rule = on;
  if (typing->fitsWidth || typing->upperCase) return;
  // Detached from the field before it is deleted, so the field does not go on using a validator
  // that is gone.
  w->setValidator(nullptr);
  delete typing;
}
}  // namespace
IEntryField& IEntryField::enableAutoScroll(bool on) {
  // The sense is reversed: a field that does not scroll is one whose text has to fit its width.
  setTyping(this, &EntryTyping::fitsWidth, !on);
  return *this;
}
bool IEntryField::isAutoScroll() const { return !(typingOf(this) && typingOf(this)->fitsWidth); }
IEntryField& IEntryField::setUpperCase(bool on) {
  setTyping(this, &EntryTyping::upperCase, on);
  return *this;
}
bool IEntryField::isUpperCase() const { return typingOf(this) && typingOf(this)->upperCase; }
IEntryField& IEntryField::enableBorder(bool on) {
  widgetOf<QLineEdit>(this)->setFrame(on);
  return *this;
}
bool IEntryField::hasBorder() const { return widgetOf<QLineEdit>(this)->hasFrame(); }
unsigned long IEntryField::cursorPosition() const {
  return widgetOf<QLineEdit>(this)->cursorPosition();
}
IEntryField& IEntryField::setCursorPosition(unsigned long position) {
  widgetOf<QLineEdit>(this)->setCursorPosition(int(position));
  return *this;
}
// Takes a start and a length, unlike IMultiLineEdit::selectRange, which takes a start and an end.
IEntryField& IEntryField::selectRange(unsigned long start, unsigned long length) {
  widgetOf<QLineEdit>(this)->setSelection(int(start), int(length));
  return *this;
}
// -1 when nothing is selected.
long IEntryField::selectionStart() const { return widgetOf<QLineEdit>(this)->selectionStart(); }
IString IEntryField::selectedText() const { return fromQ(widgetOf<QLineEdit>(this)->selectedText()); }
IEntryField& IEntryField::cut() {
  QLineEdit* w = widgetOf<QLineEdit>(this);
  // A read-only field still fills the clipboard, but its text stays.
  if (w->isReadOnly()) w->copy();
  else w->cut();
  return *this;
}
IEntryField& IEntryField::copy() {
  widgetOf<QLineEdit>(this)->copy();
  return *this;
}
IEntryField& IEntryField::paste() {
  QLineEdit* w = widgetOf<QLineEdit>(this);
  if (!w->isReadOnly()) w->paste();
  return *this;
}
IEntryField& IEntryField::clear() {
  QLineEdit* w = widgetOf<QLineEdit>(this);
  // Removes the selected text alone, without the clipboard. With no selection, or in a read-only
  // field, nothing happens.
  if (!w->isReadOnly() && w->hasSelectedText()) w->del();
  return *this;
}
IEntryField& IEntryField::setAlignment(Alignment alignment) {
  const Qt::Alignment across = alignment == right ? Qt::AlignRight : alignment == center ? Qt::AlignHCenter : Qt::AlignLeft;
  // Qt's setAlignment replaces both directions at once, so the vertical centring has to be given
  // again each time.
  widgetOf<QLineEdit>(this)->setAlignment(across | Qt::AlignVCenter);
  return *this;
}
IEntryField::Alignment IEntryField::alignment() const {
  const Qt::Alignment across = widgetOf<QLineEdit>(this)->alignment();
  return (across & Qt::AlignRight) ? right : (across & Qt::AlignHCenter) ? center : left;
}

IMultiLineEdit::IMultiLineEdit(unsigned long id, IWindow* parent, IWindow* owner,
                               const IRectangle& rect) {
  auto* w = makeControl<QPlainTextEdit>(*this, WindowKind::multiLineEdit, id, parent, owner, rect);
  // In a scrolling text widget the mouse events arrive at the viewport, so that is the widget
  // handed over here.
  WindowAccess::takePointerEventsOf(*this, w->viewport());
  leaveDragDropToTextDrag(w, true);
  // The text is cut before the owner is told, so a handler that reads it sees what will stay.
  QObject::connect(w, &QPlainTextEdit::textChanged, [this] {
    keepLimit();
    notify(*this, IControlEvent::edit);
  });
}
IMultiLineEdit& IMultiLineEdit::setLimit(unsigned long limit) {
  limit_ = limit;
  // A text already longer than the new limit is cut at once, without an edit notification.
  keepLimit();
  return *this;
}
// With a limit of 10 and 14 characters after a paste, the first 10 remain; a line break counts as
// one character. A limit of 0 means none.
void IMultiLineEdit::keepLimit() {
  if (!limit_) return;
  auto* w = widgetOf<QPlainTextEdit>(this);
  const QString text = w->toPlainText();
  if (static_cast<unsigned long>(text.size()) <= limit_) return;
  // The cut is part of the change being handled: no second notification.
  QSignalBlocker quiet(w);
  w->setPlainText(text.left(static_cast<int>(limit_)));
  // setPlainText leaves the cursor at the start of the text, so it is moved to the end, where the
  // user can go on typing.
  w->moveCursor(QTextCursor::End);
}
IString IMultiLineEdit::text() const { return fromQ(widgetOf<QPlainTextEdit>(this)->toPlainText()); }
IMultiLineEdit& IMultiLineEdit::setText(const IString& text) {
  widgetOf<QPlainTextEdit>(this)->setPlainText(toQ(text));
  return *this;
}
IMultiLineEdit& IMultiLineEdit::addLineAsLast(const IString& line) {
  // Qt starts a new paragraph for the text, except in an empty document, where it becomes the
  // first line.
  widgetOf<QPlainTextEdit>(this)->appendPlainText(toQ(line));
  return *this;
}
unsigned long IMultiLineEdit::numberOfLines() const {
  // Counts paragraphs, not the lines a word wrap produces. An empty text has one.
  return widgetOf<QPlainTextEdit>(this)->document()->blockCount();
}
IMultiLineEdit& IMultiLineEdit::setReadOnly(bool readOnly) {
  widgetOf<QPlainTextEdit>(this)->setReadOnly(readOnly);
  return *this;
}
bool IMultiLineEdit::isReadOnly() const { return widgetOf<QPlainTextEdit>(this)->isReadOnly(); }
IMultiLineEdit& IMultiLineEdit::setWordWrap(bool wrap) {
  widgetOf<QPlainTextEdit>(this)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                       : QPlainTextEdit::NoWrap);
  return *this;
}
IMultiLineEdit& IMultiLineEdit::enableBorder(bool on) {
  widgetOf<QPlainTextEdit>(this)->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
  return *this;
}
IMultiLineEdit& IMultiLineEdit::setTabsIgnored(bool ignored) {
  // When on, the Tab key moves the focus to the next control; otherwise it puts a tab into the
  // text.
  widgetOf<QPlainTextEdit>(this)->setTabChangesFocus(ignored);
  return *this;
}
IMultiLineEdit& IMultiLineEdit::setVerticalScrollBar(ScrollBarShown shown) {
  widgetOf<QPlainTextEdit>(this)->setVerticalScrollBarPolicy(
      shown == never ? Qt::ScrollBarAlwaysOff : shown == always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  return *this;
}

// Both numbers are positions, clamped to the text: in "abc", a range from 1 to 10 selects "bc". A
// start behind the end selects the same characters with the cursor at their front.
IMultiLineEdit& IMultiLineEdit::selectRange(unsigned long start, unsigned long end) {
  auto* w = widgetOf<QPlainTextEdit>(this);
  QTextCursor cursor = w->textCursor();
  // characterCount includes the closing paragraph mark, so it is 4 for "abc" and the last usable
  // position is 3.
  const auto last = static_cast<unsigned long>(std::max(0, w->document()->characterCount() - 1));
  cursor.setPosition(static_cast<int>(std::min(start, last)));
  cursor.setPosition(static_cast<int>(std::min(end, last)), QTextCursor::KeepAnchor);
  w->setTextCursor(cursor);
  return *this;
}
IString IMultiLineEdit::selectedText() const {
  // QTextCursor separates the lines of this text with the Unicode paragraph separator U+2029, not
  // with a newline.
  return fromQ(widgetOf<QPlainTextEdit>(this)->textCursor().selectedText());
}
long IMultiLineEdit::selectionStart() const {
  const QTextCursor cursor = widgetOf<QPlainTextEdit>(this)->textCursor();
  // Uses -1 for no selection, as the entry field does, where the cursor itself would give its
  // position.
  return cursor.hasSelection() ? cursor.selectionStart() : -1;
}

// ---- buttons -------------------------------------------------------------------------

namespace {
// The text a push button was given, beside the form it shows.
constexpr const char* kGivenText = "givenText";
}  // namespace

IPushButton::IPushButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                         const IString& text) {
  // "~" marks the mnemonic, as in menus.
  auto* w = makeControl<QPushButton>(*this, WindowKind::pushButton, id, parent, owner, rect,
                                     toQ(menuItemShownText(text, false)));
  // text() returns this property, so the caller gets back its own text with the "~", not the
  // converted form on the button.
  w->setProperty(kGivenText, toQ(text));
  // In a dialog Qt makes push buttons auto-default, so the one with the focus would answer Enter.
  // It is switched off until setDefault asks for it.
  w->setAutoDefault(false);
  // The owner is told first and the help shown afterwards. Whether this is a help button is read
  // at the click, so setHelpButton may be called later.
  QObject::connect(w, &QPushButton::clicked, [this] {
    notify(*this, IControlEvent::clicked);
    if (helpButton_) showActiveHelp(*this);
  });
}
IString IPushButton::text() const { return fromQ(widgetOf<QPushButton>(this)->property(kGivenText).toString()); }
IPushButton& IPushButton::setText(const IString& text) {
  auto* button = widgetOf<QPushButton>(this);
  button->setProperty(kGivenText, toQ(text));
  const QString shown = toQ(menuItemShownText(text, false));
  // A button that shows a picture carries no text. The new text goes to the accessible name
  // instead, so the picture stays alone and a screen reader still has a name to read.
  if (button->icon().isNull()) button->setText(shown);
  else button->setAccessibleName(shown);
  return *this;
}
IPushButton& IPushButton::click() {
  // Runs the same path as the user's click, including the notification; Qt ignores it on a
  // disabled button.
  widgetOf<QPushButton>(this)->click();
  return *this;
}
IPushButton& IPushButton::enableBorder(bool border) {
  widgetOf<QPushButton>(this)->setFlat(!border);
  return *this;
}
bool IPushButton::hasBorder() const { return !widgetOf<QPushButton>(this)->isFlat(); }
IPushButton& IPushButton::setDefault(bool isDefault) {
  auto* button = widgetOf<QPushButton>(this);
  button->setDefault(isDefault);
  // Set together with the default state, so a button that is no longer the default also stops
  // answering Enter through the auto-default.
  button->setAutoDefault(isDefault);
  return *this;
}
bool IPushButton::isDefault() const { return widgetOf<QPushButton>(this)->isDefault(); }
IPushButton& IPushButton::setBitmap(const IResourceId& bitmapId) {
  auto* button = widgetOf<QPushButton>(this);
  const QPixmap picture = bitmapPicture(bitmapId);
  // A bitmap that cannot be found leaves the button as it is, with its text.
  if (picture.isNull()) return *this;
  button->setIcon(QIcon(picture));
  // Without this the style's usual icon size would apply and scale a larger picture down.
  button->setIconSize(picture.size());
  button->setAccessibleName(button->text());
  button->setText(QString());
  return *this;
}
bool IPushButton::hasBitmap() const { return !widgetOf<QPushButton>(this)->icon().isNull(); }
IPushButton& IPushButton::setHelpButton(bool help) {
  helpButton_ = help;
  // A help button takes no focus, so a click on it leaves the focus on the control the user was
  // working with.
  widgetOf<QPushButton>(this)->setFocusPolicy(help ? Qt::NoFocus : Qt::StrongFocus);
  return *this;
}

namespace {
// A click never unchecks a radio button, also one alone among its parent's
// buttons (which Qt would uncheck): only another button of its group or the
// program does. A numbered group unchecks the button it leaves through here.
class RadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

  // Told of a double click on the button, after it took it as a press.
  std::function<void()> doubleClicked;

 protected:
  void nextCheckState() override {
    // A button inside a QButtonGroup goes on to Qt, where the exclusive group itself refuses to
    // clear its checked button by a click.
    if (isChecked() && !group()) return;
    QRadioButton::nextCheckState();
  }
  // The whole window takes the click, not only the mark and the text.
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QRadioButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint()) && doubleClicked)
      doubleClicked();
  }
};

// A check box takes a click anywhere in its window, as a radio button does.
class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

// A three-state box cycles as the system's automatic one does: a click
// checks a clear box, half-checks a checked one and clears a half-checked one.
class ThreeStateBox : public CheckBox {
 public:
  using CheckBox::CheckBox;

 protected:
  void nextCheckState() override {
    const Qt::CheckState now = checkState();
    // Qt's own three-state cycle goes from clear to half-checked and then to checked, which is why
    // it is replaced here.
    setCheckState(now == Qt::Unchecked ? Qt::Checked : now == Qt::Checked ? Qt::PartiallyChecked : Qt::Unchecked);
  }
};
}  // namespace

IRadioButton::IRadioButton(unsigned long id, IWindow* parent, IWindow* owner,
                           const IRectangle& rect, const IString& text) {
  auto* w = makeControl<RadioButton>(*this, WindowKind::radioButton, id, parent, owner, rect, toQ(text));
  // Only the button that becomes selected tells its owner of the
  // selection; a click that leaves it selected (no toggle since the
  // press) tells it as a click again.
  auto toggledNow = std::make_shared<bool>(false);
  // Qt sends pressed, then toggled if the state changes, then clicked. On a clear button the
  // toggle sets the flag and notifies "clicked", and the click handler stays quiet. On a selected
  // one no toggle comes, the flag stays false and "clickedAgain" is sent. The flag is shared by
  // the handlers and lives as long as they do.
  QObject::connect(w, &QRadioButton::toggled, [this, toggledNow](bool on) {
    *toggledNow = true;
    if (on) notify(*this, IControlEvent::clicked);
  });
  QObject::connect(w, &QAbstractButton::pressed, [toggledNow] { *toggledNow = false; });
  QObject::connect(w, &QAbstractButton::clicked, [this, w, toggledNow] {
    if (!*toggledNow && w->isChecked()) notify(*this, IControlEvent::clickedAgain);
  });
  // A double click is the button's Enter.
  w->doubleClicked = [this] { notify(*this, IControlEvent::enter); };
}
IString IRadioButton::text() const { return fromQ(widgetOf<QRadioButton>(this)->text()); }
IRadioButton& IRadioButton::setText(const IString& text) {
  widgetOf<QRadioButton>(this)->setText(toQ(text));
  return *this;
}
namespace {
// The exclusive group of a parent's radio buttons of one group number
// other than 0 (those keep Qt's one group per parent).
QButtonGroup* radioGroupOf(QWidget* button, unsigned long group) {
  // A button without a parent carries the group itself.
  QObject* parent = button->parent() ? button->parent() : button;
  const QString name = QStringLiteral("radio-group-%1").arg(group);
  // The name is the key, for example "radio-group-2" for group 2. Only direct children are
  // searched, so a group of the same number inside a nested container is not mixed with this one.
  auto* found = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
  if (found) return found;
  // Owned by the parent, so the group outlasts a single button and goes with the container.
  auto* made = new QButtonGroup(parent);
  made->setObjectName(name);
  made->setExclusive(true);
  return made;
}
}  // namespace

IRadioButton& IRadioButton::select(bool selected) {
  auto* w = widgetOf<QRadioButton>(this);
  if (!selected && w->isChecked()) {
    // An exclusive group keeps one button selected: it lets go for the
    // moment this one is cleared.
    QButtonGroup* buttons = w->group();
    // Qt refuses to clear the selected button while its group, or the automatic group of its
    // parent, is exclusive. Both are switched off for the change.
    if (buttons) buttons->setExclusive(false);
    w->setAutoExclusive(false);
    w->setChecked(false);
    // Automatic exclusivity comes back only for a button outside a numbered group, the same rule
    // that setGroup follows. Otherwise buttons of different numbers under one parent would shut
    // each other out.
    w->setAutoExclusive(!buttons);
    if (buttons) buttons->setExclusive(true);
  } else {
    // Selecting needs no such detour: Qt clears the other button of the group by itself.
    // Deselecting a button that is not selected changes nothing.
    w->setChecked(selected);
  }
  return *this;
}
// The button changes groups while it is unselected and is selected again afterwards, so the new
// group sees an ordinary selection and clears the one it had. The selection thus moves along with
// the button.
IRadioButton& IRadioButton::setGroup(unsigned long group) {
  if (group == group_) return *this;
  auto* w = widgetOf<QRadioButton>(this);
  const bool on = w->isChecked();
  {
    // Regrouping is no click of the user's.
    const QSignalBlocker quiet(w);
    if (on) select(false);
    if (QButtonGroup* old = w->group()) old->removeButton(w);
    group_ = group;
    // Group 0 is Qt's automatic group per parent; a numbered one replaces it, so the two are never
    // in force together.
    w->setAutoExclusive(group == 0);
    if (group != 0) radioGroupOf(w, group)->addButton(w);
  }
  if (on) {
    const QSignalBlocker quiet(w);
    // This button's signals are blocked, but the one it displaces still sends its own. That is a
    // toggle to off, of which the constructor's handler tells the owner nothing.
    select(true);
  }
  return *this;
}
bool IRadioButton::isSelected() const { return widgetOf<QRadioButton>(this)->isChecked(); }
IRadioButton& IRadioButton::click() {
  widgetOf<QRadioButton>(this)->click();
  return *this;
}

ICheckBox::ICheckBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     const IString& text) {
  auto* w = makeControl<CheckBox>(*this, WindowKind::checkBox, id, parent, owner, rect, toQ(text));
  QObject::connect(w, &QCheckBox::toggled, [this] { notify(*this, IControlEvent::clicked); });
  // Only the user's click, not a state the program gives.
  QObject::connect(w, &QCheckBox::clicked, [this] {
    if (help_) showActiveHelp(*this);
  });
}
IString ICheckBox::text() const { return fromQ(widgetOf<QCheckBox>(this)->text()); }
ICheckBox& ICheckBox::setText(const IString& text) {
  widgetOf<QCheckBox>(this)->setText(toQ(text));
  return *this;
}
ICheckBox& ICheckBox::select(bool selected) {
  widgetOf<QCheckBox>(this)->setChecked(selected);
  return *this;
}
// A half-checked box is not selected. Qt's isChecked() would count it as checked, hence the test
// of the full state.
bool ICheckBox::isSelected() const { return widgetOf<QCheckBox>(this)->checkState() == Qt::Checked; }
ICheckBox& ICheckBox::enableThreeStates(bool on) {
  widgetOf<QCheckBox>(this)->setTristate(on);
  return *this;
}
bool ICheckBox::hasThreeStates() const { return widgetOf<QCheckBox>(this)->isTristate(); }
ICheckBox& ICheckBox::enableHelp(bool on) {
  help_ = on;
  return *this;
}
ICheckBox& ICheckBox::click() {
  // Qt's click() sends the same signals as the mouse does, so the state changes, the owner is
  // told, and the help appears if it is enabled.
  widgetOf<QCheckBox>(this)->click();
  return *this;
}

I3StateCheckBox::I3StateCheckBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                                 const IString& text) {
  auto* w = makeControl<ThreeStateBox>(*this, WindowKind::checkBox, id, parent, owner, rect, toQ(text));
  w->setTristate(true);
  // Uses stateChanged, not toggled: a step from checked to half-checked leaves isChecked() true,
  // so toggled would miss it.
  QObject::connect(w, &QCheckBox::stateChanged, [this] { notify(*this, IControlEvent::clicked); });
}
IString I3StateCheckBox::text() const { return fromQ(widgetOf<QCheckBox>(this)->text()); }
I3StateCheckBox& I3StateCheckBox::setText(const IString& text) {
  widgetOf<QCheckBox>(this)->setText(toQ(text));
  return *this;
}
I3StateCheckBox& I3StateCheckBox::select(bool selected) {
  widgetOf<QCheckBox>(this)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
  return *this;
}
I3StateCheckBox& I3StateCheckBox::setHalftone() {
  // Unlike a click this jumps straight to the half-checked state. The owner is told if the state
  // changes, as with select().
  widgetOf<QCheckBox>(this)->setCheckState(Qt::PartiallyChecked);
  return *this;
}
bool I3StateCheckBox::isSelected() const { return widgetOf<QCheckBox>(this)->checkState() == Qt::Checked; }
bool I3StateCheckBox::isHalftone() const {
  return widgetOf<QCheckBox>(this)->checkState() == Qt::PartiallyChecked;
}
I3StateCheckBox& I3StateCheckBox::click() {
  widgetOf<QCheckBox>(this)->click();
  return *this;
}

IGroupBox::IGroupBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     const IString& text) {
  makeControl<QGroupBox>(*this, WindowKind::groupBox, id, parent, owner, rect, toQ(text));
  // A group box only frames its siblings: it stands beneath them all, so a
  // click on a control it covers reaches the control, whichever came first.
  widgetOf<QGroupBox>(this)->lower();
}
IString IGroupBox::text() const { return fromQ(widgetOf<QGroupBox>(this)->title()); }
IGroupBox& IGroupBox::setText(const IString& text) {
  widgetOf<QGroupBox>(this)->setTitle(toQ(text));
  return *this;
}

namespace {
// Draws an outline, with an optional shadow and inner line, entirely from the style bits; it holds
// no state besides them.
class OutlineWidget : public QWidget {
public:
  OutlineWidget(IOutlineBox::Style style, QWidget* parent) : QWidget(parent), style_(style) {
    // Mouse events pass through to what lies behind, so the box can surround other controls
    // without taking their clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }
  IOutlineBox::Style outlineStyle() const { return style_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int width = (style_ & IOutlineBox::kThick) ? 2 : 1;
    const int shadow = (style_ & IOutlineBox::kShadow) ? 2 : 0;
    const qreal radius = (style_ & IOutlineBox::kRounded) ? 6 : 0;
    const QColor ink = palette().color(QPalette::WindowText);
    // The pen's width lies inside the rectangle it outlines.
    auto outline = [&](QRect r, const QColor& colour) {
      painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter.setRenderHint(QPainter::Antialiasing, radius > 0);
      const qreal half = width / 2.0;
      // A pen draws half its width on either side of the path. For a width of 2 the path moves in
      // by 1, so the stroke covers the outermost two pixels and none of it is cut off.
      const QRectF f = QRectF(r).adjusted(half, half, -half, -half);
      if (radius > 0) painter.drawRoundedRect(f, radius, radius);
      else painter.drawRect(f);
    };
    // Leaves room for the shadow at the right and the bottom: in a window of 100 by 50 the box is
    // 98 by 48, and its copy moved by 2 ends exactly at the edge.
    const QRect box = rect().adjusted(0, 0, -shadow, -shadow);
    // Drawn first, so that the box's own lines cover it where the two cross.
    if (shadow) outline(box.translated(shadow, shadow), palette().color(QPalette::Dark));
    outline(box, ink);
    // The inner line keeps a gap of 2 pixels to the outer one, so it starts 3 pixels in for a thin
    // outline and 4 for a thick one.
    if (style_ & IOutlineBox::kInner) outline(box.adjusted(width + 2, width + 2, -width - 2, -width - 2), ink);
  }

private:
  IOutlineBox::Style style_;
};
}  // namespace

IOutlineBox::IOutlineBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, Style style) {
  makeControl<OutlineWidget>(*this, WindowKind::groupBox, id, parent, owner, rect, style);
}
IOutlineBox::Style IOutlineBox::outlineStyle() const { return widgetOf<OutlineWidget>(this)->outlineStyle(); }

// ---- list box and combination box ----------------------------------------------------------
// Both keep their items in a QListWidget (the combination box as its model's view).

namespace {
// Null for a list box. The shared methods call it after listOf has failed and use the result
// without a test.
QComboBox* comboOf(const IBaseListControl* c) { return qobject_cast<QComboBox*>(c->impl().widget.data()); }

// A combination box that tells its owner before it opens its list, and
// keeps its kind and its integral-height setting as properties.
class ListShowingComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Left empty for a box of the simple kind, which then does not report the opening.
  std::function<void()> listShown;
  void showPopup() override {
    // The owner's handler may delete the box: nothing more then.
    QPointer<QComboBox> alive(this);
    if (listShown) listShown();
    if (alive) QComboBox::showPopup();
  }
  // A box without an entry line takes Enter itself (an entry line reports
  // it on its own); the key goes on to the dialog as before.
  std::function<void()> entered;
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Guarded as in showPopup, since the handler of Enter may delete the box too.
    QPointer<QComboBox> alive(this);
    if (enter && !lineEdit() && entered) entered();
    if (alive) QComboBox::keyPressEvent(event);
  }
};
// A list box that lays out its rows in batches, the rows a paint needs
// first: adding an item to a shown list then costs the same however many it
// holds. A row the batches have not reached yet is laid out with the rest
// before the list scrolls to it.
class BatchedListWidget : public QListWidget {
 public:
  explicit BatchedListWidget(QWidget* parent) : QListWidget(parent) {
    // Every item is one line of the list's font: the view measures one.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
  }
  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
    // An empty rectangle means the row has not been laid out yet, and scrolling to it would lead
    // nowhere. One pass over all rows gives it a place; then the batches are switched on again for
    // later additions.
    if (index.isValid() && visualRect(index).isEmpty()) {
      setLayoutMode(QListView::SinglePass);
      doItemsLayout();
      setLayoutMode(QListView::Batched);
    }
    QListWidget::scrollTo(index, hint);
  }
};
// The entry field of a combination box (null for a list box or a read-only one).
QObject* editorOf(const IBaseListControl* c) {
  // The null for a list box is fine for its users here: a QSignalBlocker on a null object does
  // nothing.
  QComboBox* combo = comboOf(c);
  return combo ? combo->lineEdit() : nullptr;
}
}  // namespace

unsigned long IBaseListControl::count() const {
  if (auto* l = listOf(this)) return l->count();
  return comboOf(this)->count();
}

// Adding and removing items changes no selection on its own and tells the
// owner nothing; only select() and the user do.
unsigned long IBaseListControl::add(unsigned long index, const IString& text) {
  // An index past the end appends, and the position really used is returned.
  const int at = int(std::min(index, count()));
  const QSignalBlocker quiet(impl().widget);
  // The entry field sends signals of its own, which blocking the box does not stop.
  const QSignalBlocker quietEntry(editorOf(this));
  if (auto* l = listOf(this)) {
    l->insertItem(at, toQ(text));
  } else {
    QComboBox* c = comboOf(this);
    const int before = c->currentIndex();
    const QString editText = c->currentText();
    c->insertItem(at, toQ(text));
    // Qt makes the first item put into an empty box current. If nothing was current before, this
    // is undone; since index -1 empties the entry field, the text saved above is put back
    // afterwards.
    if (before < 0) {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(editText);
    }
  }
  return at;
}
unsigned long IBaseListControl::addAsLast(const IString& text) { return add(count(), text); }
unsigned long IBaseListControl::addAsFirst(const IString& text) { return add(0, text); }
// Expects a list already in ascending order, because it stops at the first larger text. Equal
// texts keep the order of their arrival: adding "c" to a, c, c, e puts it at position 3.
unsigned long IBaseListControl::addAscending(const IString& text) {
  unsigned long at = 0;
  while (at < count() && itemText(at).str() <= text.str()) ++at;
  return add(at, text);
}
// The mirror image for a list in descending order: adding "c" to e, c, c, a also gives position 3,
// behind its equals.
unsigned long IBaseListControl::addDescending(const IString& text) {
  unsigned long at = 0;
  while (at < count() && itemText(at).str() >= text.str()) ++at;
  return add(at, text);
}

// Valid positions are 0 to count() - 1, so an empty list refuses each one. The methods below call
// this before they convert the index to int or use the item it names.
static void checkIndex(const IBaseListControl* c, unsigned long index) {
  if (index >= c->count())
    ITHROW(IInvalidParameter(std::string("list item " + std::to_string(index) + " does not exist").c_str()));
}

IBaseListControl& IBaseListControl::remove(unsigned long index) {
  checkIndex(this, index);
  const QSignalBlocker quiet(impl().widget);
  const QSignalBlocker quietEntry(editorOf(this));
  if (auto* l = listOf(this)) {
    // A list box keeps no current row in place of the one removed: the
    // view would select the next row instead, so nothing stays selected.
    if (l->currentRow() == int(index))
      l->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(int(index));
  } else {
    // Nor does a combination box: the entry field keeps its text, where the
    // box would make the next line current and show it there.
    QComboBox* c = comboOf(this);
    // Read before the removal, since afterwards the current index may already name another line.
    const bool current = c->currentIndex() == int(index);
    const QString editText = c->currentText();
    c->removeItem(int(index));
    if (current) {
      // Index -1 empties the entry field, so the saved text is restored after it and not before.
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(editText);
    }
  }
  return *this;
}

IBaseListControl& IBaseListControl::removeAll() {
  const QSignalBlocker quiet(impl().widget);
  const QSignalBlocker quietEntry(editorOf(this));
  if (auto* l = listOf(this)) {
    l->clear();
  } else {
    // Keep the entry field's text: only the list goes.
    QComboBox* c = comboOf(this);
    const QString text = c->currentText();
    c->clear();
    if (c->isEditable()) c->setEditText(text);
  }
  return *this;
}

IString IBaseListControl::itemText(unsigned long index) const {
  checkIndex(this, index);
  if (auto* l = listOf(this)) return fromQ(l->item(int(index))->text());
  return fromQ(comboOf(this)->itemText(int(index)));
}

IBaseListControl& IBaseListControl::setItemText(unsigned long index, const IString& text) {
  checkIndex(this, index);
  // No signals are blocked here, unlike in add and remove. A new text for the current line of an
  // editable box also replaces the text in its entry field, which the owner hears of as an edit.
  if (auto* l = listOf(this))
    l->item(int(index))->setText(toQ(text));
  else
    comboOf(this)->setItemText(int(index), toQ(text));
  return *this;
}

IBaseListControl& IBaseListControl::setItemBitmap(unsigned long index, unsigned long bitmapId) {
  checkIndex(this, index);
  // Id 0 and a bitmap that cannot be found both give an empty icon, which removes the one the item
  // had.
  const QPixmap picture = bitmapId ? bitmapPicture(IResourceId(bitmapId)) : QPixmap();
  const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
  if (auto* l = listOf(this))
    l->item(int(index))->setIcon(icon);
  else
    comboOf(this)->setItemIcon(int(index), icon);
  return *this;
}

IBaseListControl& IBaseListControl::select(unsigned long index, bool selected) {
  checkIndex(this, index);
  if (auto* l = listOf(this)) {
    // With several selections allowed, the current row is moved without touching the selection and
    // the item is then added to it. In single selection setCurrentRow does both and drops the
    // former choice.
    if (selected && l->selectionMode() != QAbstractItemView::SingleSelection) {
      l->setCurrentRow(int(index), QItemSelectionModel::NoUpdate);
      l->item(int(index))->setSelected(true);
    } else if (selected)
      l->setCurrentRow(int(index));
    else
      l->item(int(index))->setSelected(false);
  } else if (selected) {
    // A combination box has one selection at most, its current index. Deselecting a line that is
    // not the current one changes nothing.
    comboOf(this)->setCurrentIndex(int(index));
  } else if (comboOf(this)->currentIndex() == int(index)) {
    comboOf(this)->setCurrentIndex(-1);
  }
  return *this;
}

IBaseListControl& IBaseListControl::deselectAll() {
  if (auto* l = listOf(this)) {
    l->clearSelection();
    // Clearing the selection alone would leave the current row in place, and choosing that same
    // row again would then raise no currentRowChanged.
    l->setCurrentRow(-1);
  } else {
    comboOf(this)->setCurrentIndex(-1);
  }
  return *this;
}

bool IBaseListControl::isSelected(unsigned long index) const {
  checkIndex(this, index);
  if (auto* l = listOf(this)) return l->item(int(index))->isSelected();
  return comboOf(this)->currentIndex() == int(index);
}

// With several items selected this is the one Qt lists first, so it suits single selection best.
// Without any selection it is notFound.
unsigned long IBaseListControl::selection() const {
  int row = -1;
  if (auto* l = listOf(this)) {
    const auto items = l->selectedItems();
    if (!items.isEmpty()) row = l->row(items.first());
  } else {
    row = comboOf(this)->currentIndex();
  }
  return row < 0 ? notFound : static_cast<unsigned long>(row);
}

// Compares whole texts, beginning with startIndex itself. To go on after a hit, pass the hit plus
// one; a start at or past the end gives notFound.
unsigned long IBaseListControl::locateText(const IString& text, bool caseSensitive,
                                           unsigned long startIndex) const {
  const QString wanted = toQ(text);
  const auto cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (unsigned long i = startIndex; i < count(); ++i)
    if (toQ(itemText(i)).compare(wanted, cs) == 0) return i;
  return notFound;
}

IListBox& IListBox::setMultipleSelection(bool on) {
  if (auto* l = listOf(this))
    l->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  return *this;
}
IListBox& IListBox::setExtendedSelection(bool on) {
  if (auto* l = listOf(this))
    l->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  return *this;
}
IListBox& IListBox::enableHorizontalScroll(bool on) {
  if (auto* l = listOf(this)) l->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  return *this;
}

IListBox::IListBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<BatchedListWidget>(*this, WindowKind::listBox, id, parent, owner, rect);
  WindowAccess::takePointerEventsOf(*this, w->viewport());
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click moves the current row before the selection: the owner is told
  // once the item it reads as the selection is selected.
  auto waiting = std::make_shared<bool>(false);
  // When a click in a single-selection list makes row 3 current, its item is not selected yet: the
  // flag is set and the notification left to itemSelectionChanged. If the item is already
  // selected, or the list allows several, the owner is told at once. A row of -1, when nothing is
  // current, is not told.
  QObject::connect(w, &QListWidget::currentRowChanged, [this, w, waiting](int row) {
    if (row < 0) return;
    *waiting = w->selectionMode() == QAbstractItemView::SingleSelection && !w->item(row)->isSelected();
    if (!*waiting) notify(*this, IControlEvent::select);
  });
  QObject::connect(w, &QListWidget::itemSelectionChanged, [this, waiting] {
    // A change of the selection without a waiting row tells nothing, which avoids a second
    // notification for one click.
    if (!*waiting) return;
    *waiting = false;
    notify(*this, IControlEvent::select);
  });
  QObject::connect(w, &QListWidget::itemActivated, [this] { notify(*this, IControlEvent::enter); });
}

IListBox& IListBox::enterItem(unsigned long index) {
  // Selects first, so that a handler of Enter reads this item as the selection. A position that
  // does not exist raises an exception before anything is told.
  select(index);
  notify(*this, IControlEvent::enter);
  return *this;
}

IComboBox::IComboBox(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                     Kind kind) {
  auto* w = makeControl<ListShowingComboBox>(*this, WindowKind::comboBox, id, parent, owner, rect);
  w->setProperty("ostrinKind", int(kind));
  if (kind != simple) w->listShown = [this] { notify(*this, IControlEvent::listShown); };
  // Making the box editable creates its line edit, so this has to precede the tests of lineEdit()
  // below.
  w->setEditable(kind != readOnlyDropDown);
  // What the user types stays as typed: no line's text is completed into
  // the entry field (nor made current) behind the owner's edit handling.
  if (w->lineEdit()) w->setCompleter(nullptr);
  // Without this, Enter would add the typed text to the list.
  w->setInsertPolicy(QComboBox::NoInsert);
  leaveDragDropToTextDrag(w, false);
  w->setCurrentIndex(-1);
  // Losing the selection, index -1, is not told. In an editable box a chosen line also changes the
  // entry field, so its owner gets an edit besides the select.
  QObject::connect(w, &QComboBox::currentIndexChanged, [this](int index) {
    if (index >= 0) notify(*this, IControlEvent::select);
  });
  // keyPressEvent uses this only when there is no line edit, while returnPressed covers the
  // editable kinds, so Enter is told once in either case.
  w->entered = [this] { notify(*this, IControlEvent::enter); };
  if (w->lineEdit()) {
    QObject::connect(w->lineEdit(), &QLineEdit::textChanged,
                     [this] { notify(*this, IControlEvent::edit); });
    QObject::connect(w->lineEdit(), &QLineEdit::returnPressed,
                     [this] { notify(*this, IControlEvent::enter); });
  }
}
IString IComboBox::text() const { return fromQ(comboOf(this)->currentText()); }
IComboBox& IComboBox::setText(const IString& text) {
  QComboBox* c = comboOf(this);
  // An editable box takes any text. A read-only one can show its own lines alone, so a text that
  // is not in the list leaves nothing selected.
  if (c->isEditable())
    c->setEditText(toQ(text));
  else
    c->setCurrentIndex(c->findText(toQ(text)));
  return *this;
}
IComboBox& IComboBox::setLimit(unsigned long limit) {
  limitTypedText(comboOf(this), limit);
  return *this;
}

// Replaces the validator of the box's entry field; a box without one, or a null box, is left
// alone. A limit of 0 removes the validator and stores 0 as the property.
void limitTypedText(QComboBox* box, unsigned long limit) {
  QLineEdit* e = box ? box->lineEdit() : nullptr;
  if (!e) return;
  const QValidator* old = e->validator();
  const int held = int(std::min<unsigned long>(limit, 32767));
  e->setValidator(limit ? new TypedTextLimit(box, held) : nullptr);
  box->setProperty(kTypedTextLimit, held);
  // Deleted only after the field has its new validator, and only if it belongs to the box, as
  // those made here do. One with another parent is not this function's to delete.
  if (old && old->parent() == box) delete old;
}
unsigned long IComboBox::cursorPosition() const {
  QLineEdit* e = comboOf(this)->lineEdit();
  return e ? e->cursorPosition() : 0;
}
IComboBox& IComboBox::setCursorPosition(unsigned long position) {
  if (QLineEdit* e = comboOf(this)->lineEdit()) e->setCursorPosition(int(position));
  return *this;
}
IComboBox& IComboBox::selectRange(unsigned long start, unsigned long length) {
  if (QLineEdit* e = comboOf(this)->lineEdit()) e->setSelection(int(start), int(length));
  return *this;
}
IString IComboBox::selectedText() const {
  QLineEdit* e = comboOf(this)->lineEdit();
  return e ? fromQ(e->selectedText()) : IString();
}
IComboBox& IComboBox::enter() {
  // Tells the owner directly, without a key event, so no dialog reacts to it.
  notify(*this, IControlEvent::enter);
  return *this;
}
IComboBox& IComboBox::setEntryReadOnly(bool on) {
  if (QLineEdit* e = comboOf(this)->lineEdit()) e->setReadOnly(on);
  return *this;
}
bool IComboBox::isEntryReadOnly() const {
  QLineEdit* e = comboOf(this)->lineEdit();
  // A box without an entry field counts as read-only.
  return !e || e->isReadOnly();
}

// ---- spin button, up-down, slider, progress indicator ------------------------------------

IUpDown::IUpDown(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<QWidget>(*this, WindowKind::upDown, id, parent, owner, rect);
  auto* arrows = new QVBoxLayout(w);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  for (Arrow arrow : {upArrow, downArrow}) {
    auto* button = new QToolButton(w);
    button->setArrowType(arrow == upArrow ? Qt::UpArrow : Qt::DownArrow);
    button->setObjectName(arrow == upArrow ? QStringLiteral("up") : QStringLiteral("down"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The arrows take no focus, so it stays with the control the user was in while they are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // While an arrow is held Qt repeats clicked, and each repetition reaches press() as a step of
    // its own.
    button->setAutoRepeat(true);
    arrows->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, [this, arrow] { press(arrow); });
  }
}
// Used by the arrows and by the program alike. The control holds no value; what a step means is
// left to the owner.
IUpDown& IUpDown::press(Arrow arrow) {
  notify(*this, arrow == upArrow ? IControlEvent::spinUp : IControlEvent::spinDown);
  return *this;
}


ISpinButton::ISpinButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<RangeSpinBox>(*this, WindowKind::spinButton, id, parent, owner, rect);
  // The field fills the window: the pointer over it is over the spin button.
  WindowAccess::takePointerEventsOf(*this, w->field());
  // Gives the widget the range the arrows start with, so that typing is held to the same limits
  // until setTypedRange widens them.
  w->setRange(int(w->lower), int(w->upper));
  QObject::connect(w, &QSpinBox::valueChanged, [this] { notify(*this, IControlEvent::edit); });
  // Translates the steps into events; the 0 that SteppedSpinBox sends at the end of the spinning
  // becomes spinEnd.
  w->stepped = [this](int steps) {
    notify(*this, steps > 0 ? IControlEvent::spinUp : steps < 0 ? IControlEvent::spinDown : IControlEvent::spinEnd);
  };
}
ISpinButton& ISpinButton::setRange(long lower, long upper) {
  auto* w = widgetOf<RangeSpinBox>(this);
  w->lower = lower;
  // An upper end below the lower one is raised to it: 10 and 5 give the range 10 to 10, which
  // keeps the clamp in stepBy valid.
  w->upper = std::max(lower, upper);
  // With a typed range in force the widget's own limits stay, and only the arrows' range changes.
  if (!w->typedBeyond) w->setRange(int(w->lower), int(w->upper));
  return *this;
}
ISpinButton& ISpinButton::setTypedRange(long lowest, long highest) {
  auto* w = widgetOf<RangeSpinBox>(this);
  // Two zeros switch the typed range off and bring back the arrows' range for typing.
  w->typedBeyond = lowest != 0 || highest != 0;
  if (w->typedBeyond)
    w->setRange(int(std::min(lowest, w->lower)), int(std::max(highest, w->upper)));
  else
    w->setRange(int(w->lower), int(w->upper));
  return *this;
}
ISpinButton& ISpinButton::setArrowsPastLimits(bool on) {
  widgetOf<RangeSpinBox>(this)->pastLimits = on;
  return *this;
}
ISpinButton& ISpinButton::setLimit(unsigned long limit) {
  // 0 means no limit. Values above 32767 are held to it before the conversion to int.
  widgetOf<RangeSpinBox>(this)->limit = static_cast<int>(std::min<unsigned long>(limit, 32767));
  return *this;
}
unsigned long ISpinButton::limit() const { return static_cast<unsigned long>(widgetOf<RangeSpinBox>(this)->limit); }
bool ISpinButton::isInRange() const {
  const auto* w = widgetOf<RangeSpinBox>(this);
  // Tested against the arrows' range, so a typed 150 with arrows from 0 to 99 is out of range
  // although the widget accepts it.
  return w->value() >= w->lower && w->value() <= w->upper;
}
long ISpinButton::lower() const { return widgetOf<RangeSpinBox>(this)->lower; }
long ISpinButton::upper() const { return widgetOf<RangeSpinBox>(this)->upper; }
long ISpinButton::value() const { return widgetOf<QSpinBox>(this)->value(); }
ISpinButton& ISpinButton::spinTo(long value) {
  // Qt holds the value to the widget's range, which may be wider than the arrows' one.
  widgetOf<QSpinBox>(this)->setValue(int(value));
  return *this;
}
// Widens the widget's range just enough to hold the value: 250 turns 0 to 99 into 0 to 250. The
// arrows still stop at 99, isInRange() gives false, and the wider range stays until setRange or
// setTypedRange sets it anew.
ISpinButton& ISpinButton::spinToUnchecked(long value) {
  auto* w = widgetOf<RangeSpinBox>(this);
  w->setRange(std::min(w->minimum(), int(value)), std::max(w->maximum(), int(value)));
  w->setValue(int(value));
  return *this;
}

ITextSpinButton::ITextSpinButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<TextSpinBox>(*this, WindowKind::spinButton, id, parent, owner, rect);
  WindowAccess::takePointerEventsOf(*this, w->field());
  w->keepRange();
  // Listens to the text, not the value, because a text outside the list leaves the value
  // unchanged.
  QObject::connect(w, &QSpinBox::textChanged, [this] { notify(*this, IControlEvent::edit); });
  w->stepped = [this](int steps) {
    notify(*this, steps > 0 ? IControlEvent::spinUp : steps < 0 ? IControlEvent::spinDown : IControlEvent::spinEnd);
  };
}
// Read from the field itself, so a text that is not in the list is returned as it stands.
IString ITextSpinButton::text() const { return fromQ(widgetOf<TextSpinBox>(this)->field()->text()); }
ITextSpinButton& ITextSpinButton::setText(const IString& text) {
  // Written to the field and not through setValue, which could show texts of the list alone.
  widgetOf<TextSpinBox>(this)->field()->setText(toQ(text));
  return *this;
}
ITextSpinButton& ITextSpinButton::addText(const IString& text) {
  auto* w = widgetOf<TextSpinBox>(this);
  w->texts.append(toQ(text));
  // With the first text the range stays 0 to 0 and the value 0. The spin box thus has no change
  // that would bring the text into the field, which is why it is written there directly.
  w->keepRange();
  // The first text shows as soon as there is one.
  if (w->texts.size() == 1) w->field()->setText(w->texts.front());
  return *this;
}
unsigned long ITextSpinButton::count() const {
  return static_cast<unsigned long>(widgetOf<TextSpinBox>(this)->texts.size());
}
IString ITextSpinButton::textAt(unsigned long position) const {
  // A position past the end gives an empty text, with no exception.
  return fromQ(widgetOf<TextSpinBox>(this)->texts.value(static_cast<qsizetype>(position)));
}
bool ITextSpinButton::removeTextAt(unsigned long position) {
  auto* w = widgetOf<TextSpinBox>(this);
  if (position >= static_cast<unsigned long>(w->texts.size())) return false;
  w->texts.removeAt(static_cast<qsizetype>(position));
  // If the last of three texts is removed while position 2 is current, the range shrinks to 0 to 1
  // and the position moves to 1, without a notification.
  w->keepRange();
  return true;
}
ITextSpinButton& ITextSpinButton::removeAll() {
  auto* w = widgetOf<TextSpinBox>(this);
  w->texts.clear();
  w->keepRange();
  // With the list empty the value is 0, as it may have been before, so the field has to be emptied
  // separately.
  w->field()->clear();
  return *this;
}
ITextSpinButton& ITextSpinButton::spinToPosition(unsigned long position) {
  auto* w = widgetOf<TextSpinBox>(this);
  if (w->texts.isEmpty()) return *this;
  // A position past the end goes to the last text: 7 in a list of three becomes 2.
  const int at = int(std::min<unsigned long>(position, static_cast<unsigned long>(w->texts.size() - 1)));
  w->setValue(at);
  // Writing the text as well makes the field show the list's text even if something else was typed
  // at this position.
  w->field()->setText(w->texts.value(at));
  return *this;
}
unsigned long ITextSpinButton::currentPosition() const {
  // While the field shows a text outside the list, this is still the position last reached within
  // it.
  return static_cast<unsigned long>(widgetOf<TextSpinBox>(this)->value());
}
ITextSpinButton& ITextSpinButton::setReadOnly(bool readOnly) {
  widgetOf<TextSpinBox>(this)->setReadOnly(readOnly);
  return *this;
}
bool ITextSpinButton::isReadOnly() const { return widgetOf<TextSpinBox>(this)->isReadOnly(); }
ITextSpinButton& ITextSpinButton::setAlignment(Alignment alignment) {
  widgetOf<TextSpinBox>(this)->setAlignment(alignment == left ? Qt::AlignLeft : alignment == centered ? Qt::AlignHCenter
                                                                                                      : Qt::AlignRight);
  return *this;
}
ITextSpinButton::Alignment ITextSpinButton::alignment() const {
  const Qt::Alignment a = widgetOf<TextSpinBox>(this)->alignment();
  return (a & Qt::AlignHCenter) ? centered : (a & Qt::AlignRight) ? right : left;
}

namespace {
// A slider that writes a text under some of its ticks, centred on the tick.
class TickTextSlider : public QSlider {
 public:
  using QSlider::QSlider;
  // Keyed by the tick's value, from 0; ticks without an entry have no text. Changes need an
  // update() to be seen.
  std::map<int, QString> texts;
  static constexpr int kTickMarkLength = 5;
  int incrementSpacing = 0;

  // Asks the style for the size of the handle, as it differs from one style to another.
  int armWidth() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).width();
  }

  // The tick must have a text, since at() throws for a missing key. paintEvent and the element
  // list in ISlider both use this rectangle, so what is drawn and what is reported agree.
  QRect textRect(int tick) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = width() - handle.width();
    // The handle's centre travels over the width less the handle. With a width of 210, a handle of
    // 10 and ticks 0 to 10, tick 5 lies at 100 + 5 = 105.
    const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), tick, span) + handle.width() / 2;
    const QFontMetrics metrics(font());
    const QString& text = texts.at(tick);
    // Held to the width of the slider, so the upper bound of the clamp below cannot become
    // negative.
    const int textWidth = std::min(metrics.horizontalAdvance(text) + 2, width());
    // Below the arm, clear of it where the window leaves room, and within
    // the window at its ends.
    const int y = std::min(handle.bottom() + 1 + kTickMarkLength, height() - metrics.height());
    // In a slider 210 wide with a text of 30, tick 5 at 105 gives a left edge of 90. Tick 0 at 5
    // would give -10 and is moved to 0; tick 10 at 205 would give 190 and is moved back to 180.
    const int left = std::clamp(x - textWidth / 2, 0, width() - textWidth);
    return QRect(left, std::max(0, y), textWidth, metrics.height());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The slider paints itself first, and the texts go on top.
    QSlider::paintEvent(event);
    if (texts.empty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const auto& [tick, text] : texts) painter.drawText(textRect(tick), Qt::AlignCenter, text);
  }
};
}  // namespace

ISlider::ISlider(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                 unsigned long numberOfTicks) {
  auto* w = makeControl<TickTextSlider>(*this, WindowKind::slider, id, parent, owner, rect, Qt::Horizontal);
  // Describes the texts under the ticks as drawn elements, built from the current map each time
  // the function is called. The last number is the tick plus one, so tick 0 is reported as 1.
  IDrawnElements::set(w, [w] {
    std::vector<IDrawnElement> shown;
    for (const auto& [tick, text] : w->texts) {
      const QRect r = w->textRect(tick);
      shown.push_back({IString("tick"), fromQ(text), IRectangle(IPoint(r.x(), r.y()), ISize(r.width(), r.height())),
                       0, static_cast<long>(tick) + 1});
    }
    return shown;
  });
  // Ten ticks give the values 0 to 9. No ticks give the same range as one, and numberOfTicks()
  // then returns 1.
  w->setRange(0, int(numberOfTicks ? numberOfTicks - 1 : 0));
  w->setTickPosition(QSlider::TicksBelow);
  QObject::connect(w, &QSlider::valueChanged, [this] { notify(*this, IControlEvent::select); });
}
unsigned long ISlider::numberOfTicks() const { return widgetOf<QSlider>(this)->maximum() + 1; }
unsigned long ISlider::armTickOffset() const { return widgetOf<QSlider>(this)->value(); }
ISlider& ISlider::moveArmToTick(unsigned long tick) {
  widgetOf<QSlider>(this)->setValue(int(tick));
  return *this;
}
ISlider& ISlider::setTickText(unsigned long tick, const IString& text) {
  auto* w = widgetOf<TickTextSlider>(this);
  // An empty text removes the entry, so tickText returns an empty text for it and nothing is
  // drawn.
  if (text.empty()) w->texts.erase(int(tick));
  else w->texts[int(tick)] = toQ(text);
  w->update();
  return *this;
}
IString ISlider::tickText(unsigned long tick) const {
  const auto* w = widgetOf<TickTextSlider>(this);
  const auto it = w->texts.find(int(tick));
  return it == w->texts.end() ? IString() : fromQ(it->second);
}
ISlider& ISlider::setIncrementSpacing(unsigned long pixels) {
  auto* w = widgetOf<TickTextSlider>(this);
  // Capped at 1000 pixels before the multiplication below.
  w->incrementSpacing = int(std::min(pixels, 1000ul));
  // The arm's positions lie over the width less the arm's own.
  const long needed = w->incrementSpacing ? long(w->maximum() - w->minimum()) * w->incrementSpacing + w->armWidth() : 0;
  // With 11 ticks, a spacing of 20 and an arm of 10, the least width is 10 * 20 + 10 = 210. A
  // spacing of 0 gives a least width of 0, and Qt's largest widget size bounds the result.
  w->setMinimumWidth(int(std::min(needed, long(QWIDGETSIZE_MAX))));
  return *this;
}
unsigned long ISlider::incrementSpacing() const {
  return static_cast<unsigned long>(widgetOf<TickTextSlider>(this)->incrementSpacing);
}

IScrollBar::IScrollBar(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, bool vertical,
                       unsigned long rangeEnd, unsigned long visibleCount, unsigned long position) {
  auto* w = makeControl<QScrollBar>(*this, WindowKind::scrollBar, id, parent, owner, rect,
                                    vertical ? Qt::Vertical : Qt::Horizontal);
  // The positions start at 1, and a range end of 0 is raised to 1. Each number is held to the
  // largest int first, as a larger one would not survive the conversion.
  w->setRange(1, int(std::max(1ul, std::min(rangeEnd, 0x7fffffful))));
  w->setPageStep(int(std::min(visibleCount, 0x7fffffful)));
  w->setSingleStep(1);
  w->setValue(int(std::min(position, 0x7fffffful)));
  // The user's moves only (the program's set no action); told once the
  // bar took the new position.
  QObject::connect(w, &QAbstractSlider::actionTriggered, w, [this] { notify(*this, IControlEvent::scrolled); },
                   Qt::QueuedConnection);
}
IScrollBar& IScrollBar::enableTabStop(bool on) {
  // Sets the policy outright. IControl's version skips controls that take no focus, which is how a
  // Qt scroll bar starts out.
  widgetOf<QScrollBar>(this)->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  return *this;
}
bool IScrollBar::isTabStop() const { return (widgetOf<QScrollBar>(this)->focusPolicy() & Qt::TabFocus) != 0; }
bool IScrollBar::isVertical() const { return widgetOf<QScrollBar>(this)->orientation() == Qt::Vertical; }
IScrollBar& IScrollBar::setScrollableRange(unsigned long first, unsigned long last) {
  // If the last position lies before the first, Qt keeps the first as the only one.
  widgetOf<QScrollBar>(this)->setRange(int(std::min(first, 0x7fffffful)), int(std::min(last, 0x7fffffful)));
  return *this;
}
unsigned long IScrollBar::rangeFirst() const { return static_cast<unsigned long>(widgetOf<QScrollBar>(this)->minimum()); }
unsigned long IScrollBar::rangeLast() const { return static_cast<unsigned long>(widgetOf<QScrollBar>(this)->maximum()); }
IScrollBar& IScrollBar::setVisibleCount(unsigned long count) {
  // The page step does double duty: it sets the length of the scroll box and how far a page scroll
  // moves.
  widgetOf<QScrollBar>(this)->setPageStep(int(std::min(count, 0x7fffffful)));
  return *this;
}
unsigned long IScrollBar::visibleCount() const { return static_cast<unsigned long>(widgetOf<QScrollBar>(this)->pageStep()); }
IScrollBar& IScrollBar::moveScrollBoxTo(unsigned long position) {
  widgetOf<QScrollBar>(this)->setValue(int(std::min(position, 0x7fffffful)));
  return *this;
}
unsigned long IScrollBar::scrollBoxPosition() const {
  return static_cast<unsigned long>(widgetOf<QScrollBar>(this)->value());
}

IProgressIndicator::IProgressIndicator(unsigned long id, IWindow* parent, IWindow* owner,
                                       const IRectangle& rect, unsigned long maximum) {
  auto* w = makeControl<QProgressBar>(*this, WindowKind::progressBar, id, parent, owner, rect);
  // The bar only, without the widget's percentage text.
  w->setTextVisible(false);
  // The maximum comes first, because a value is accepted only within the range.
  setMaximum(maximum);
  w->setValue(0);
}
namespace {
// A range 0 to 0 is an empty bar; the widget would show it busy, so it holds
// 0 to 1 at 0 and remembers the empty range.
constexpr const char* kEmptyRange = "ostrinEmptyRange";
}  // namespace

IProgressIndicator& IProgressIndicator::setMaximum(unsigned long maximum) {
  // The bar's value stays within the new range (the widget would forget it).
  auto* w = widgetOf<QProgressBar>(this);
  // A fresh progress bar holds a value below its minimum, which counts as 0 here. Lowering the
  // maximum from 100 to 50 at value 80 keeps 50.
  const int kept = std::min(std::max(w->value(), 0), int(maximum));
  w->setProperty(kEmptyRange, maximum == 0);
  w->setMaximum(maximum == 0 ? 1 : int(maximum));
  // Set again after the range, since Qt resets the bar when its value falls outside the new one.
  w->setValue(kept);
  return *this;
}
unsigned long IProgressIndicator::maximum() const {
  const auto* w = widgetOf<QProgressBar>(this);
  // The property tells an empty range from a real one of 0 to 1; the widget's maximum is 1 in both
  // cases.
  return w->property(kEmptyRange).toBool() ? 0 : static_cast<unsigned long>(w->maximum());
}
IProgressIndicator& IProgressIndicator::setValue(unsigned long value) {
  // Qt ignores a value above the maximum, so it is capped to leave the bar full. With an empty
  // range the cap is 0.
  widgetOf<QProgressBar>(this)->setValue(int(std::min(value, maximum())));
  return *this;
}
unsigned long IProgressIndicator::value() const {
  // Before any value is set Qt reports one below the minimum, which is returned as 0.
  return static_cast<unsigned long>(std::max(widgetOf<QProgressBar>(this)->value(), 0));
}

// ---- notebook --------------------------------------------------------------------------

namespace {
// The notebook's own style: the application's, with the row of tabs placed
// at the left, in the middle or at the right.
class TabRowStyle : public QProxyStyle {
public:
  explicit TabRowStyle(Qt::Alignment alignment) : alignment_(alignment) {}
  // Answers a single question, where the tabs stand, and passes all others to the base style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_TabBar_Alignment) return int(alignment_);
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

private:
  Qt::Alignment alignment_;
};
}  // namespace

INotebook& INotebook::setTabAlignment(unsigned setting) {
  // Unknown settings and the one in force are ignored, so the style is not rebuilt without need.
  if (setting > kSettingThird || setting == tabAlignment_) return *this;
  tabAlignment_ = setting;
  auto* tabs = widgetOf<QTabWidget>(this);
  const Qt::Alignment row = setting == kSettingFirst    ? Qt::AlignLeft
                            : setting == kSettingSecond ? Qt::AlignHCenter
                                                        : Qt::AlignRight;
  QStyle* old = tabs->style();
  auto* style = new TabRowStyle(row);
  // setStyle does not take ownership; as a child of the notebook's widget the style is deleted
  // with it.
  style->setParent(tabs);
  tabs->setStyle(style);
  // The previous style goes only after the new one is in use, and only if an earlier call made it.
  // A style with another parent, such as the application's, is left alone.
  if (old && old->parent() == tabs) delete old;
  return *this;
}

INotebook& INotebook::setTabShape(unsigned setting) {
  if (setting > kSettingThird) return *this;
  tabShape_ = setting;
  // Only the third setting looks different; the first two both give rounded tabs, though tabShape_
  // keeps which one was asked for.
  widgetOf<QTabWidget>(this)->setTabShape(setting == kSettingThird ? QTabWidget::Triangular : QTabWidget::Rounded);
  return *this;
}

namespace {
// The status text over the tab, and the tab itself only for a page with a
// kind of tab.
void showPageSettings(QTabWidget* tabs, int index, const INotebook::PageSettings& settings) {
  // An empty status text leaves the tool tip as it is.
  if (!toQ(settings.statusText).isEmpty()) tabs->setTabToolTip(index, toQ(settings.statusText));
  // A page with neither the major nor the minor attribute is part of the notebook but has no tab
  // to click; turnToPage can still name it.
  tabs->setTabVisible(index, (settings.attributes & (INotebook::kPageMajorTab | INotebook::kPageMinorTab)) != 0);
}
}  // namespace

INotebook& INotebook::showAllTabs(bool on) {
  auto* tabs = widgetOf<QTabWidget>(this);
  // Without scroll buttons the tabs have to fit the row, so long texts are shortened at the right.
  // With the buttons the texts stay whole.
  tabs->setUsesScrollButtons(!on);
  tabs->setElideMode(on ? Qt::ElideRight : Qt::ElideNone);
  return *this;
}
bool INotebook::areAllTabsShown() const { return !widgetOf<QTabWidget>(this)->usesScrollButtons(); }

INotebook::INotebook(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect) {
  auto* w = makeControl<QTabWidget>(*this, WindowKind::notebook, id, parent, owner, rect);
  // The sizes are adjusted before the owner is told, so a handler finds them settled. When the
  // last page goes the index is -1, and nothing is told.
  QObject::connect(w, &QTabWidget::currentChanged, [this](int index) {
    applyTopPageSizing();
    if (index >= 0) notify(*this, IControlEvent::select);
  });
}

INotebook& INotebook::sizeByTopPage(bool on) {
  const bool was = topPageSizing_;
  topPageSizing_ = on;
  // Switching off runs a last pass that gives the pages their own policies back; if the sizing was
  // not on, there is nothing to restore.
  if (on || was) applyTopPageSizing(!on);
  return *this;
}

// Gives every page but the top one a vertical policy that ignores its height, so the notebook's
// least height follows the page in front. With three pages and page 1 on top, pages 0 and 2 are
// set to Ignored. With restore, each page gets its own policy back.
void INotebook::applyTopPageSizing(bool restore) {
  if (!topPageSizing_ && !restore) return;
  auto* tabs = widgetOf<QTabWidget>(this);
  const int top = tabs->currentIndex();
  // A page's own vertical policy is kept beside it while it lies under
  // another; the stack of pages asks every page for its least size.
  static const char* const kOwnPolicy = "ostrinOwnVerticalPolicy";
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i);
    // Saved once per page. A second pass must not overwrite it, because by then the page may carry
    // the Ignored set below.
    if (!page->property(kOwnPolicy).isValid()) page->setProperty(kOwnPolicy, int(page->sizePolicy().verticalPolicy()));
    QSizePolicy policy = page->sizePolicy();
    const auto own = QSizePolicy::Policy(page->property(kOwnPolicy).toInt());
    policy.setVerticalPolicy(i == top || restore ? own : QSizePolicy::Ignored);
    page->setSizePolicy(policy);
  }
  tabs->updateGeometry();
  // The windows round the notebook take its new least size now, from the
  // inside out (a layout request posted by another waits for the next
  // round of events), so that a frame sized to it next may be lower.
  for (QWidget* w = tabs->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (QLayout* l = w->layout()) l->activate();
}

unsigned long INotebook::addLastPage(const PageSettings& settings, IWindow* page) {
  auto* tabs = widgetOf<QTabWidget>(this);
  QWidget* content = page && page->impl().widget ? page->impl().widget.data() : new QWidget;
  const int index = tabs->addTab(content, toQ(settings.tabText));
  showPageSettings(tabs, index, settings);
  // pages_ and data_ run parallel to the tabs, so each insertion or removal has to be made in all
  // three.
  pages_.push_back(page);
  data_.push_back(nullptr);
  tabs->updateGeometry();  // the least size follows the pages
  applyTopPageSizing();
  return static_cast<unsigned long>(index);
}

unsigned long INotebook::insertPage(unsigned long index, const PageSettings& settings, IWindow* page) {
  // A position at or past the end appends, which covers the empty notebook too.
  if (index >= pages_.size()) return addLastPage(settings, page);
  auto* tabs = widgetOf<QTabWidget>(this);
  QWidget* content = page && page->impl().widget ? page->impl().widget.data() : new QWidget;
  const int at = tabs->insertTab(int(index), content, toQ(settings.tabText));
  showPageSettings(tabs, at, settings);
  pages_.insert(pages_.begin() + long(index), page);
  data_.insert(data_.begin() + long(index), nullptr);
  tabs->updateGeometry();
  applyTopPageSizing();
  return static_cast<unsigned long>(at);
}

INotebook& INotebook::setPageWindow(unsigned long index, IWindow* page) {
  if (index >= pages_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  auto* tabs = widgetOf<QTabWidget>(this);
  // Qt cannot exchange the widget of a tab, so the tab is removed and inserted again; the settings
  // read here are put back on the new one.
  const QString text = tabs->tabText(int(index));
  QWidget* old = tabs->widget(int(index));
  const bool enabled = tabs->isTabEnabled(int(index));
  const bool shown = tabs->isTabVisible(int(index));
  const bool onTop = tabs->currentIndex() == int(index);
  tabs->removeTab(int(index));
  // Tested while pages_ still describes the old page: null means a placeholder, which nobody else
  // owns. A caller's window is left alive.
  if (!pages_[index]) delete old;
  QWidget* content = page && page->impl().widget ? page->impl().widget.data() : new QWidget;
  tabs->insertTab(int(index), content, text);
  tabs->setTabEnabled(int(index), enabled);
  tabs->setTabVisible(int(index), shown);
  // Removing the tab brought another page to the top, so the new window is put in front if the old
  // one was.
  if (onTop) tabs->setCurrentIndex(int(index));
  pages_[index] = page;
  applyTopPageSizing();
  return *this;
}

IWindow* INotebook::pageWindow(unsigned long index) const {
  // Null for a page that does not exist and also for one added without a window.
  return index < pages_.size() ? pages_[index] : nullptr;
}

INotebook& INotebook::removePage(unsigned long index) {
  if (index >= pages_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  auto* tabs = widgetOf<QTabWidget>(this);
  QWidget* old = tabs->widget(int(index));
  tabs->removeTab(int(index));
  // removeTab does not delete the page's widget. A caller's window is hidden and remains with its
  // owner; a placeholder is deleted.
  if (pages_[index]) {
    old->hide();
  } else {
    delete old;
  }
  pages_.erase(pages_.begin() + long(index));
  data_.erase(data_.begin() + long(index));
  tabs->updateGeometry();
  return *this;
}

unsigned long INotebook::totalPages() const { return pages_.size(); }

INotebook& INotebook::turnToPage(unsigned long index) {
  if (index >= pages_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  widgetOf<QTabWidget>(this)->setCurrentIndex(int(index));
  return *this;
}

unsigned long INotebook::topPage() const {
  const int i = widgetOf<QTabWidget>(this)->currentIndex();
  // 0 also stands for an empty notebook; totalPages() tells the two apart.
  return i < 0 ? 0 : static_cast<unsigned long>(i);
}

IString INotebook::tabText(unsigned long index) const {
  return fromQ(widgetOf<QTabWidget>(this)->tabText(int(index)));
}
IString INotebook::statusText(unsigned long index) const {
  return fromQ(widgetOf<QTabWidget>(this)->tabToolTip(int(index)));
}
bool INotebook::hasTab(unsigned long index) const { return widgetOf<QTabWidget>(this)->isTabVisible(int(index)); }
INotebook& INotebook::setTabText(unsigned long index, const IString& text) {
  widgetOf<QTabWidget>(this)->setTabText(int(index), toQ(text));
  return *this;
}
bool INotebook::setTabImage(unsigned long index, const IString& fileName) {
  auto* tabs = widgetOf<QTabWidget>(this);
  if (index >= pages_.size()) return false;
  // An empty file name removes the picture and counts as success.
  if (toQ(fileName).isEmpty()) {
    tabs->setTabIcon(int(index), QIcon());
    return true;
  }
  const QPixmap picture(toQ(fileName));
  if (picture.isNull()) return false;
  // The picture is made a square as high as the tab's font, without regard to its proportions, so
  // it does not make the row of tabs higher.
  const int side = tabs->fontMetrics().height();
  // The icon size belongs to the notebook as a whole, not to a single tab.
  tabs->setIconSize(QSize(side, side));
  tabs->setTabIcon(int(index), QIcon(picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  return true;
}
bool INotebook::hasTabImage(unsigned long index) const {
  const auto* tabs = widgetOf<QTabWidget>(this);
  return index < pages_.size() && !tabs->tabIcon(int(index)).isNull();
}
INotebook& INotebook::setPageData(unsigned long index, void* data) {
  if (index >= data_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  // Only the pointer is stored. removePage drops it without touching what it points to.
  data_[index] = data;
  return *this;
}
void* INotebook::pageData(unsigned long index) const { return index < data_.size() ? data_[index] : nullptr; }
INotebook& INotebook::enablePage(unsigned long index, bool enabled) {
  if (index >= pages_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  widgetOf<QTabWidget>(this)->setTabEnabled(int(index), enabled);
  return *this;
}
bool INotebook::isPageEnabled(unsigned long index) const {
  return index < pages_.size() && widgetOf<QTabWidget>(this)->isTabEnabled(int(index));
}

// Works on the tab bar directly and, unlike showAllTabs, keeps the texts whole. Switching it off
// brings the scroll buttons back and leaves the elide mode alone.
void setAllTabsVisible(INotebook& notebook, bool on) {
  QTabBar* bar = widgetOf<QTabWidget>(&notebook)->tabBar();
  bar->setUsesScrollButtons(!on);
  if (on) bar->setElideMode(Qt::ElideNone);
}

bool areAllTabsVisible(const INotebook& notebook) {
  return !widgetOf<QTabWidget>(&notebook)->tabBar()->usesScrollButtons();
}

// The row of tabs sets a least width. For a page of 150 by 100, a row of 200 by 24 and a frame of
// 2, the result is 200 + 4 = 204 by 100 + 24 + 4 = 128.
ISize INotebook::notebookSizeFor(const ISize& pageSize) const {
  auto* tabs = widgetOf<QTabWidget>(this);
  const QSize bar = tabs->tabBar()->sizeHint();
  const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  return {std::max(long(bar.width()), pageSize.width()) + 2 * frame, pageSize.height() + bar.height() + 2 * frame};
}
ISize INotebook::pageSize() const {
  // The rectangle the style gives the pages, as the notebook lays them out
  // once shown.
  auto* tabs = widgetOf<QTabWidget>(this);
  QStyleOptionTabWidgetFrame option;
  option.initFrom(tabs);
  option.rect = tabs->rect();
  option.shape = tabs->tabBar()->shape();
  // The size hint serves before the notebook is shown, when the bar has not been laid out yet.
  option.tabBarSize = tabs->tabBar()->sizeHint();
  option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  const QRect page = tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs);
  // A notebook smaller than its own tabs and frame would give negative numbers; they become 0.
  return {std::max(page.width(), 0), std::max(page.height(), 0)};
}
// A height of 0 or less lifts the limit, because Qt's largest widget size means no limit at all.
INotebook& INotebook::limitPageHeight(unsigned long index, long height) {
  if (index >= pages_.size()) ITHROW(IInvalidParameter("notebook page does not exist"));
  if (QWidget* page = widgetOf<QTabWidget>(this)->widget(int(index)))
    page->setMaximumHeight(height > 0 ? int(std::min<long>(height, QWIDGETSIZE_MAX)) : QWIDGETSIZE_MAX);
  return *this;
}
