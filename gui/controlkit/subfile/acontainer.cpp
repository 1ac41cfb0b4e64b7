/*
 * Shows a subfile's records as an editable table: a heading band, a list of rows with scroll bars,
 * a toolbar and one cell editor. The subfile holds records, selection and edit state; the grid
 * holds the top row, caret, column order, sizes, colours and fonts. Handler classes turn mouse and
 * keys into calls on the grid or into grid events, which defaultProcessing carries out. An edit
 * starts at the subfile, which calls back for the editor, and its text returns there before the
 * editor goes. Painting and hit testing read cached sizes, so changes must end in a recalculation
 * or layout.
 */
#include "gui/controlkit/subfile/acontainer.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <qdrawutil.h>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "gui/controlkit/fields/editword.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/keyboardhandler.h"
#include "gui/controlkit/fields/regional.h"
#include "platform/classlib/gui/fontdata.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {

namespace {

// The most characters a cell editor holds.
constexpr unsigned long lineEditorLimit = 1024;

QColor toQColor(const IColor& c) { return QColor(c.redMix(), c.greenMix(), c.blueMix()); }
IColor toIColor(const QColor& c) {
  return IColor(static_cast<unsigned char>(c.red()), static_cast<unsigned char>(c.green()),
                static_cast<unsigned char>(c.blue()));
}
// A colour the subfile keeps: red, green and blue in the low three bytes.
QColor storedColor(long value) {
  // Red is the lowest byte: 0x02FF8040 gives red 0x40, green 0x80 and blue 0xFF. The fourth byte,
  // which getForeColor and getBackColor set to 2, is masked away.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

int scrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A value that is neither right nor centred aligns left.
Qt::Alignment horizontal(int alignment) {
  return alignment == AContainerColumn::right ? Qt::AlignRight
                                              : alignment == AContainerColumn::centred ? Qt::AlignHCenter : Qt::AlignLeft;
}

// A window of another kind of widget than the library's own.
class Pane : public IWindow {
public:
  Pane(const std::function<QWidget*(QWidget*)>& make, unsigned long id, IWindow* parent, IWindow* owner,
       const IRectangle& rect)
      : IWindow(make, id, parent, owner, rect) {}
};

// A null window gives a null widget, so callers with an optional owner test the result before they
// read its font.
QWidget* widgetOf(const IWindow* w) { return w ? w->impl().widget.data() : nullptr; }

// The grid's own face: lays its parts out whenever it changes size.
class GridWidget : public QWidget {
public:
  explicit GridWidget(QWidget* parent) : QWidget(parent) {}
  // Null until the grid's constructor has made its children, and null again from its destructor
  // on, so a resize outside that span lays out nothing.
  AContainerControl* grid = nullptr;
protected:
  void resizeEvent(QResizeEvent*) override {
    if (grid) grid->layoutChildren();
  }
};

class HeadingWidget : public QWidget {
public:
  // Mouse tracking delivers moves with no button pressed; without it the drag handler would not
  // learn that the pointer stands over a column boundary.
  HeadingWidget(QWidget* parent, AContainerControl* grid) : QWidget(parent), grid_(grid) { setMouseTracking(true); }
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    grid_->refreshHeading(&p);
  }
private:
  AContainerControl* grid_;
};

// The rows, with the scroll bars the rows need.
class ListWidget : public QWidget {
public:
  ListWidget(QWidget* parent, AContainerControl* grid)
      : QWidget(parent), grid_(grid), vertical(new QScrollBar(Qt::Vertical, this)),
        horizontal(new QScrollBar(Qt::Horizontal, this)) {
    // The list takes the keyboard focus by click and by Tab; its key handlers and the caret's
    // frame depend on that focus.
    setFocusPolicy(Qt::StrongFocus);
    // Both bars stay hidden until syncScrollBars has compared the rows with the room there is.
    vertical->hide();
    horizontal->hide();
  }
  AContainerControl* grid_;
  QScrollBar* vertical;
  QScrollBar* horizontal;
protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QRect r = e->rect();
    // QRect's right and bottom are the last pixels inside, while the library's rectangle ends one
    // past them: a width of 100 from 0 has right() 99 and becomes 0 to 100.
    grid_->paintList(p, IRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  }
  void wheelEvent(QWheelEvent* e) override {
    // One notch of a usual wheel is 120, so it gives 1 step and moves three rows; turning away
    // from the user is positive and lowers the top row. A delta under 120 divides to 0 and moves
    // nothing.
    const int steps = e->angleDelta().y() / 120;
    if (steps) grid_->setTop(static_cast<long>(grid_->top()) - 3 * steps);
  }
};

// The cast holds for the grid's list_ window alone, whose factory makes a ListWidget; no other
// window may be passed.
ListWidget* listWidgetOf(const IWindow* w) { return static_cast<ListWidget*>(widgetOf(w)); }

// The paste keys of a cell editor go through the grid's checked paste; its
// context menu and drops, which would paste past the check, are off.
class PasteGuard : public QObject {
public:
  explicit PasteGuard(std::function<void()> paste) : paste_(std::move(paste)) {}
  // Returning true keeps the event from the editor, so its built-in paste does not run in addition
  // to the callback.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->matches(QKeySequence::Paste) || (k->key() == Qt::Key_Insert && k->modifiers() == Qt::ShiftModifier)) {
        paste_();
        return true;
      }
    }
    // On X11 a middle click pastes the primary selection. Both its press and its release are
    // swallowed, which keeps that text from getting in past the check.
    if ((e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
      return true;
    return false;
  }
private:
  std::function<void()> paste_;
};

// A double click in the line editor selects its whole text; other mouse
// actions go on to the editor.
class SelectAllOnDoubleClick : public QObject {
public:
  explicit SelectAllOnDoubleClick(QPlainTextEdit* edit) : QObject(edit), edit_(edit) {}
  // Returning true matters here as well: the editor's own double-click handling would otherwise
  // cut the selection down to one word.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonDblClick || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
      return false;
    edit_->selectAll();
    return true;
  }
private:
  QPlainTextEdit* edit_;
};

}  // namespace

// --- view/data mapper ----------------------------------------------------------

SubfileViewDataMapper::SubfileViewDataMapper() : map_(40) {
  // Entry v holds the data column shown at view position v. The first count_ entries are a
  // permutation of 0 to count_ - 1, and the moves below swap or rotate entries so that this stays
  // true.
  for (std::size_t i = 0; i < map_.size(); ++i) map_[i] = static_cast<int>(i);
}

// The new column's data number is the old count, and it takes the last view position: an order of
// 2, 0, 1 becomes 2, 0, 1, 3 and the call returns 3.
int SubfileViewDataMapper::addColumn() {
  if (count_ + 1 > capacity()) expandArray();
  map_[static_cast<std::size_t>(count_)] = count_;
  return count_++;
}

// Grows the map by ten places. Those in use keep the order the user gave them; the new ones start
// with their own number.
void SubfileViewDataMapper::expandArray() {
  const std::size_t old = map_.size();
  map_.resize(old + 10);
  for (std::size_t i = old; i < map_.size(); ++i) map_[i] = static_cast<int>(i);
}

// A position outside the columns in use answers -1. Callers that cast it to unsigned long get a
// huge index, which columnAt answers with null.
int SubfileViewDataMapper::getDataColumn(int view) const {
  return view >= 0 && view < count_ ? map_[static_cast<std::size_t>(view)] : -1;
}

// The inverse of getDataColumn, found by a walk of the view positions; -1 when the data column is
// not in use.
int SubfileViewDataMapper::getViewColumn(int data) const {
  for (int v = 0; v < count_; ++v)
    if (map_[static_cast<std::size_t>(v)] == data) return v;
  return -1;
}

// Swaps a column with its right neighbour. The last column has none and stays, as do positions out
// of range.
void SubfileViewDataMapper::moveRight(int view) {
  if (view >= 0 && view < count_ - 1) std::swap(map_[std::size_t(view)], map_[std::size_t(view + 1)]);
}

void SubfileViewDataMapper::moveLeft(int view) {
  if (view > 0 && view < count_) std::swap(map_[std::size_t(view - 1)], map_[std::size_t(view)]);
}

// Moves one data column to a view position and shifts those in between by one, so the rest keep
// their order. With 0, 1, 2, 3, sending data column 0 to position 2 gives 1, 2, 0, 3; sending data
// column 3 to position 0 gives 3, 0, 1, 2. Numbers out of range change nothing.
void SubfileViewDataMapper::mapViewToData(int view, int data) {
  if (view < 0 || data < 0 || view >= count_ || data >= count_) return;
  const int from = getViewColumn(data);
  auto first = map_.begin();
  if (from < view)
    std::rotate(first + from, first + from + 1, first + view + 1);
  else if (from > view)
    std::rotate(first + view, first + from, first + from + 1);
}

// --- columns -------------------------------------------------------------------

void AContainerColumn::setHeadingText(const IString& text) {
  // Counts the lines and the longest of them: "Order\nNo" has 2 rows and a longest line of 5. An
  // empty heading still counts as one row.
  heading_ = text;
  rows_ = 1;
  longest_ = 0;
  int line = 0;
  for (char ch : text.str()) {
    if (ch == '\n') {
      ++rows_;
      line = 0;
    } else {
      longest_ = std::max(longest_, ++line);
    }
  }
  // The band is one height for all headings, so the grid must hear of each change in the number of
  // lines.
  if (owner_) owner_->headingRowChanged(static_cast<unsigned>(rows_));
}

// The width in pixels follows from the characters through sizeChanged, which leaves a hidden
// column at 0 pixels.
void AContainerColumn::setDisplayWidthInChar(unsigned long characters) {
  dataWidth_ = characters;
  sizeChanged();
  if (owner_) owner_->recalcRecordSize();
  refreshOwner();
}

// The pixels given are the text's own; overhang and column spacing are added on top. With 8 pixels
// a character, no overhang and a spacing of 12, 80 pixels make 10 characters and a column 92 wide.
// Without an owner a character counts as 8 pixels and nothing is added.
void AContainerColumn::setDisplayWidth(unsigned long pixels) {
  const unsigned long charWidth = owner_ ? owner_->charWidth() : 8;
  dataWidth_ = pixels / std::max(1ul, charWidth);
  const int overhang = owner_ ? owner_->heading()->overhang : 0;
  displayWidth_ = pixels + 2 * static_cast<unsigned long>(overhang) + (owner_ ? owner_->columnSpacing() : 0);
  if (owner_) owner_->recalcRecordSize();
  refreshOwner();
}

// Unlike setDisplayWidth, this takes the column's whole width, spacing included, and leaves its
// width in characters alone, so the cell's text is not cut shorter in characters.
void AContainerColumn::setDisplayWidthInPixel(unsigned long pixels) {
  displayWidth_ = pixels;
  // The subfile's column keeps the width, so that its definition applied
  // again (or stored) has it.
  if (owner_ && owner_->subfile()) owner_->subfile()->recordColumnWidth(number_ + 1, pixels);
  if (owner_) owner_->recalcRecordSize();
  refreshOwner();
}

// A hidden column must keep its width of 0, and without an owner there are no metrics to work
// from.
void AContainerColumn::sizeChanged() {
  if (hidden_ || !owner_) return;
  displayWidth_ = dataWidth_ * owner_->charWidth() + 2 * static_cast<unsigned long>(owner_->heading()->overhang) +
                  owner_->columnSpacing();
}

// 0 is left, 1 right and 2 centred; another number leaves the alignment as it was.
void AContainerColumn::justifyData(int h) {
  if (h == 0) dataAlign_ = left;
  if (h == 1) dataAlign_ = right;
  if (h == 2) dataAlign_ = centred;
  refreshOwner();
}

void AContainerColumn::justifyHeading(int h) {
  if (h == 0) headingAlign_ = left;
  if (h == 1) headingAlign_ = right;
  if (h == 2) headingAlign_ = centred;
  refreshOwner();
}

// The test for an already hidden column protects savedWidth_: a second call would save the 0 of
// the first, and show could no longer bring the width back.
void AContainerColumn::hide() {
  if (hidden_) return;
  savedWidth_ = displayWidth_;
  displayWidth_ = 0;
  hidden_ = 1;
  if (owner_) owner_->recalcRecordSize();
  refreshOwner();
}

// A column that is not hidden returns early, since savedWidth_ may be older than the width it has
// now.
void AContainerColumn::show(int visible) {
  if (!visible) return hide();
  if (!hidden_) return;
  hidden_ = 0;
  displayWidth_ = savedWidth_;
  if (owner_) owner_->recalcRecordSize();
  refreshOwner();
}

void AContainerColumn::refreshOwner() {
  if (owner_ && owner_->heading()) owner_->heading()->refresh();
}

// Subfile columns count from 1 and grid columns from 0, so column 1 becomes grid column 0.
// setColumnNumber keeps the two in step in the same way.
ASubfileColumn::ASubfileColumn(unsigned long n, const SubfileColumnSpec* definition)
    : AContainerColumn(static_cast<unsigned int>(n - 1)), columnNumber_(n) {
  setDefinition(definition);
}

ASubfileColumn::~ASubfileColumn() = default;

void ASubfileColumn::setColumnNumber(unsigned long n) {
  columnNumber_ = n;
  setNumber(static_cast<unsigned int>(n - 1));
}

// Just the pointer is kept, so the definition must outlive its use by the column. The helpers of
// the old definition go first; a column that is not numeric, or has no definition, ends with none
// of the three.
void ASubfileColumn::setDefinition(const SubfileColumnSpec* definition) {
  definition_ = definition;
  zoned_.reset();
  editWord_.reset();
  check_.reset();
  if (!definition || !definition->numeric) return;
  const SubfileColumnSpec& d = *definition;
  // A definition without a length is treated as one digit long, so the number helpers are not
  // built with length 0.
  const unsigned short length = d.length ? d.length : 1;
  zoned_ = std::make_unique<ZonedDecimal>(length, d.decimals);
  zoned_->setDecimalSymbol('.');
  // An edit code and an edit word are exclusive; with any other edit type editWord_ stays null.
  if (d.editType == FieldAttrs::EDITCODE)
    editWord_ = std::make_unique<EditWord>(length, d.decimals, d.editCode, d.currencySymbol, d.editModifier);
  else if (d.editType == FieldAttrs::EDITWORD)
    editWord_ = std::make_unique<EditWord>(d.editWord, d.currencyPlaceholder, d.decimalMark, d.thousandsMark,
                                           d.currencySymbol);
  // The check takes the range and the comparison value in their stored
  // form, which a reader of the column's numbers gives.
  const Validate reader(FieldAttrs::NUMERIC, length, d.decimals, FieldAttrs::NOCHECK, IString(), IString(), IString(),
                        FieldAttrs::EQ);
  // The reader fills these with the stored forms; they stay empty for a kind of check that does
  // not apply.
  IString low, high, compared;
  FieldAttrs::VALIDITYTYPES validity = FieldAttrs::NOCHECK;
  // The order ranks the checks: a value list wins over a comparison, and a comparison over a
  // range. A comparison value that does not read as valid, or a range with an end missing or
  // invalid, falls through, at last to no check.
  if (d.valueList)
    validity = FieldAttrs::VALUES;
  else if (d.comparison && reader.isCompValueValid(d.comparisonValue, compared))
    validity = FieldAttrs::COMP;
  else if (d.minimum.length() > 0 && d.maximum.length() > 0 && reader.isRangeValid(d.minimum, d.maximum, low, high) == 0)
    validity = FieldAttrs::RANGE;
  check_ = std::make_unique<Validate>(FieldAttrs::NUMERIC, length, d.decimals, validity, low, high, compared,
                                      static_cast<FieldAttrs::COMPARISONTYPES>(d.comparisonType));
}

AHeading::AHeading(unsigned long id, IWindow* parent, AContainerControl* grid, const IRectangle& rect)
    : IWindow([grid](QWidget* container) { return new HeadingWidget(container, grid); }, id, parent, grid, rect) {}

// --- handlers --------------------------------------------------------------------

// The list's mouse and keys.
class AContainerControl::ListHandlers : public IMouseHandler, public IKeyboardHandler {
public:
  explicit ListHandlers(AContainerControl& grid) : grid_(grid) {}
  // Both bases bring a dispatch of their own. This override picks one by the event's number, so a
  // single attachment to the list serves keys and mouse.
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id == IMessageId::keyDown || id == IMessageId::keyUp || id == IMessageId::character)
      return IKeyboardHandler::dispatchHandlerEvent(event);
    return IMouseHandler::dispatchHandlerEvent(event);
  }
protected:
  bool mouseClicked(IMouseClickEvent& event) override { return grid_.listClicked(event); }
  bool virtualKeyPress(IKeyboardEvent& event) override { return grid_.listKey(event); }
  bool characterKeyPress(IKeyboardEvent& event) override { return grid_.listCharacter(event); }
private:
  AContainerControl& grid_;
};

// Paging on the list: the scroll bar's page and end-of-scroll messages and
// the paging keys become the grid's page events, page top and page end at
// the list's first and last page. A page top or end is not sent once after
// the grid scrolled itself (its one-shot suppression). The keys go on to
// the list.
class AContainerControl::APageHandler : public IHandler {
public:
  explicit APageHandler(AContainerControl* grid) : grid_(grid) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::verticalScroll) {
      // Both answers are taken before an event is sent, because the page events move the top row
      // and would change them.
      const bool top = grid_->isPageTop(), end = grid_->isPageEnd();
      // The numbers are those that the scroll bar's connections and the grid's scroll() send: 3
      // for a page step down, 2 for a page step up and 8 for the end of a scroll.
      switch (event.parameter1().number1()) {
        case 3: send(end ? GridEvent::pageEnd : GridEvent::pageDown); break;
        case 2: send(top ? GridEvent::pageTop : GridEvent::pageUp); break;
        case 8:
          // A list that fits as a whole is at its top and its end together; it then reports the
          // page top alone.
          if (top) send(GridEvent::pageTop);
          else if (end) send(GridEvent::pageEnd);
          break;
        default: break;
      }
      return true;
    }
    if (event.eventId() != IMessageId::keyDown) return false;
    // For an empty list this is 0, as is the caret, so Down reports the page end there and Up the
    // page top.
    const unsigned long last = grid_->objectCount() ? grid_->objectCount() - 1 : 0;
    switch (IKeyboardEvent(event).virtualKey()) {
      case IKeyboardEvent::pageDown: send(grid_->isPageEnd() ? GridEvent::pageEnd : GridEvent::pageDown); break;
      case IKeyboardEvent::pageUp: send(grid_->isPageTop() ? GridEvent::pageTop : GridEvent::pageUp); break;
      // The arrow keys go by the caret and not by the top row: Up reports the page top on the
      // first record, wherever the list is scrolled.
      case IKeyboardEvent::up:
        if (grid_->caret_ == 0) send(GridEvent::pageTop);
        break;
      case IKeyboardEvent::down:
        if (grid_->caret_ >= last) send(GridEvent::pageEnd);
        break;
      default: break;
    }
    return false;
  }

private:
  void send(unsigned long id) {
    if ((id == GridEvent::pageTop || id == GridEvent::pageEnd) && grid_->suppressPageEvent_) {
      grid_->suppressPageEvent_ = 0;
      return;
    }
    IEvent e(grid_, id, 0, 0);
    grid_->dispatch(e);
  }
  AContainerControl* grid_;
};

// The list's paint: the grid's part under the rows. It leaves the rows to
// the list's own painting.
class AContainerControl::AListPaintHandler : public IPaintHandler {
public:
  // Attaches itself on construction and detaches on destruction, so it must be destroyed while the
  // list still exists; the grid's destructor resets it by hand for that reason.
  explicit AListPaintHandler(AContainerControl* grid) : grid_(grid) { handleEventsFor(grid_->list_.get()); }
  ~AListPaintHandler() override { stopHandlingEventsFor(grid_->list_.get()); }

protected:
  bool paintWindow(IPaintEvent& event) override {
    grid_->listPaintWindow(event);
    return false;
  }

private:
  AContainerControl* grid_;
};

// A refused paste is reported to the subfile and ends here with true. A paste that may go on
// answers false, which lets the caller put the text in. Without a subfile no paste is refused.
bool EFFocusHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == IMessageId::killFocus) {
    IControlEvent lost(event);
    return lostFocus(lost);
  }
  if (event.eventId() != IMessageId::paste || !subfile_ || !subfile_->refusesPaste()) return false;
  subfile_->pasteRefused();
  return true;
}

// The cell editor's keys, its loss of focus and its pastes: a paste the
// check lets pass goes into the editor.
class AContainerControl::EditorHandlers : public IKeyboardHandler, public EFFocusHandler {
public:
  explicit EditorHandlers(AContainerControl& grid) : EFFocusHandler(grid.subfile_), grid_(grid) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    // The order of the two calls is the check: pasteIntoEditor runs just when the first call
    // answered false, that is when the paste was not refused.
    if (id == IMessageId::paste) return EFFocusHandler::dispatchHandlerEvent(event) || grid_.pasteIntoEditor();
    if (id == IMessageId::killFocus) return EFFocusHandler::dispatchHandlerEvent(event);
    return IKeyboardHandler::dispatchHandlerEvent(event);
  }
  // One dispatch entry takes the keys and the focus: attached once.
  void attach(IWindow* w) { IKeyboardHandler::handleEventsFor(w); }
  void detach(IWindow* w) { IKeyboardHandler::stopHandlingEventsFor(w); }
protected:
  bool virtualKeyPress(IKeyboardEvent& event) override { return grid_.editorKey(event); }
  bool lostFocus(IControlEvent&) override { return grid_.editorLostFocus(); }
private:
  AContainerControl& grid_;
};

// The heading band: a press on a heading selects that column, a drag of a
// column's right boundary (2 pixels either side) sizes it.
class AContainerControl::AGridDragHandler : public IMouseHandler {
public:
  explicit AGridDragHandler(AContainerControl& grid)
      : grid_(grid), library_(std::make_unique<IResourceLibrary>("KAPNARES")) {}
  // dragging lasts from the press on a boundary to the release; moved tells a real drag from a
  // mere click, which must not size the column. zone says that the resize pointer is showing, and
  // boundary is the view position being sized, -1 before the first.
  int dragging = 0, moved = 0, zone = 0, boundary = -1;
  IPoint mouse;
  // Where the drag line stands, in the heading's coordinates: the last place that gave an allowed
  // width, which the release then uses.
  long lineX = 0;

  // The view position whose right boundary holds the point, or -1.
  int zoneAt(const IPoint& p) const {
    if (p.y() < 0 || p.y() >= static_cast<long>(grid_.headingHeight_)) return -1;
    for (int i = 0; i < static_cast<int>(grid_.columnCount()); ++i) {
      const AContainerColumn* c = grid_.columnAt(static_cast<unsigned long>(grid_.mapper_.getDataColumn(i)));
      if (!c || !c->isVisible()) continue;
      // The position after column i is that column's right edge; taking off the offset brings it
      // into what is shown.
      const long x = grid_.getGridPosAt(i + 1) - grid_.hOffset_;
      // The zone is half open: a boundary at 100 holds the points 98 to 101. Where two zones
      // overlap, the column further left wins.
      if (x - 2 <= p.x() && p.x() < x + 2) return i;
    }
    return -1;
  }
  // Reads boundary, so a zone must have been found before this is called.
  AContainerColumn* boundaryColumn() const {
    return grid_.columnAt(static_cast<unsigned long>(grid_.mapper_.getDataColumn(boundary)));
  }
  // The column-resize pointer of the picture library, its hot spot in the
  // middle; the system's split pointer when the library lacks it.
  const QCursor& resizePointer() {
    // Loaded at the first use and kept, the system's pointer included, so a library that lacks the
    // picture is not asked again at each move.
    if (!resizePointer_) {
      QPixmap picture;
      try {
        if (library_->hasResource(plat::ResourceType::Icon, resizePointerId)) {
          const std::string& bytes = library_->resource(plat::ResourceType::Icon, resizePointerId);
          picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
        }
      } catch (const IException&) {
        // No library: the system's pointer.
      }
      // The middle is counted from 0: a picture 32 pixels wide has its hot spot at 15.
      resizePointer_ = picture.isNull() ? QCursor(Qt::SplitHCursor)
                                        : QCursor(picture, (picture.width() - 1) / 2, (picture.height() - 1) / 2);
    }
    return *resizePointer_;
  }
protected:
  // The resize pointer while the pointer stands on a column boundary.
  bool mousePointerChange(IMousePointerEvent&) override {
    // During a drag the pointer may leave the two-pixel zone; it keeps its shape until the
    // release.
    if (dragging) return true;
    // This event's own position is not used; the place is the one mouseMoved stored last.
    const int at = zoneAt(mouse);
    QWidget* w = widgetOf(grid_.heading_.get());
    if (at >= 0) {
      // The pointer is set on entering a zone and reset on leaving it, not at each move in
      // between.
      if (!zone) {
        zone = 1, boundary = at;
        w->setCursor(resizePointer());
      }
      return true;
    }
    if (zone) {
      zone = 0;
      w->setCursor(Qt::ArrowCursor);
    }
    return false;
  }
  bool mouseMoved(IMouseEvent& event) override {
    const IPoint p = event.mousePosition();
    mouse = p;
    if (!dragging) return false;
    // The editor lies over a column that is about to change its place or width, so the edit ends
    // first.
    if (grid_.editing_) grid_.endOpenEdit(0);
    moved = 1;
    const AContainerColumn* c = boundaryColumn();
    const long edge = grid_.getGridPosAt(boundary + 1);
    // The width the column would get: its present width plus the pointer's distance from the old
    // edge. A column 80 wide with its edge at 200 and the pointer at 230 would be 230 - 200 + 80 =
    // 110, without a horizontal offset.
    const long width = p.x() + grid_.hOffset_ - edge + static_cast<long>(c->getDisplayWidthInPixel());
    // A place that would leave 10 pixels or less, or lies right of the list, does not move the
    // line; a release there sizes the column to the last allowed place.
    if (width > 10 && p.x() <= grid_.listRect_.maxX()) {
      lineX = p.x();
      grid_.repaint();
    }
    return false;
  }
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() != IMouseClickEvent::button1) return false;
    const IPoint p = event.mousePosition();
    const int zone = zoneAt(p);
    // The boundary is tested before the heading, so a press within its zone starts a drag and does
    // not select the column.
    if (event.mouseAction() == IMouseClickEvent::down && zone >= 0) {
      dragging = 1, moved = 0, boundary = zone;
      lineX = grid_.getGridPosAt(zone + 1) - grid_.hOffset_;
      return false;
    }
    if (event.mouseAction() == IMouseClickEvent::up && dragging) {
      dragging = 0;
      if (moved) {
        AContainerColumn* c = boundaryColumn();
        const long edge = grid_.getGridPosAt(boundary + 1);
        // The width comes from lineX and not from the release point, so the limits kept during the
        // drag hold here too.
        c->setDisplayWidthInPixel(
            static_cast<unsigned long>(static_cast<long>(c->getDisplayWidthInPixel()) + lineX + grid_.hOffset_ - edge));
        grid_.repaint();
      }
      moved = 0;
      return false;
    }
    if (event.mouseAction() == IMouseClickEvent::down) {
      const int n = grid_.columnNumberAt(p);
      if (n <= 0) return false;
      grid_.pressedColumn_ = n;
      grid_.heading_->refresh();
      // The edit ends before the event goes out, since selecting a column sorts the records and
      // the edited row would move away under the editor.
      if (grid_.editing_) grid_.endOpenEdit(0);
      // The event carries the heading's view position, counted from 1; defaultProcessing turns it
      // into the data column.
      IEvent selected(&grid_, GridEvent::columnSelect, n, 0);
      grid_.dispatch(selected);
      return true;
    }
    // -1 means that no heading is pressed; the repaint shows the heading raised again, also when
    // the release comes elsewhere on the band.
    if (event.mouseAction() == IMouseClickEvent::up && grid_.pressedColumn_ != -1) {
      grid_.pressedColumn_ = -1;
      grid_.heading_->refresh();
      return true;
    }
    return false;
  }
private:
  static constexpr unsigned long resizePointerId = 2010;
  AContainerControl& grid_;
  std::unique_ptr<IResourceLibrary> library_;
  std::optional<QCursor> resizePointer_;
};

// --- construction ----------------------------------------------------------------

AContainerControl::AContainerControl(unsigned long id, IWindow* parent, IWindow* owner, ASubfile* subfile,
                                     const IRectangle& rect, unsigned long style, unsigned long attribute,
                                     unsigned long buttons, int dragColumns)
    : IWindow([](QWidget* container) { return new GridWidget(container); }, id, parent, owner, rect),
      subfile_(subfile),
      owner_(owner),
      style_(style),
      attribute_(attribute),
      headingsShown_((attribute & detailsViewTitles) == detailsViewTitles ? 1 : 0),
      dragColumns_(dragColumns) {
  // The data font: the owner's, or the face of the user's language.
  QWidget* self = ownWidget();
  dataFont_ = widgetOf(owner) ? widgetOf(owner)->font() : self->font();
  const IString face = ASubfile::languageFontFace();
  // A face for the user's language replaces the owner's font whole, at 10 points; its size and
  // style are not carried over.
  if (face.length() > 0) dataFont_ = QFont(QString::fromUtf8(face.c_str()), 10);
  headingFont_ = dataFont_;

  const QPalette& palette = self->palette();
  background_ = headingBackground_ = palette.color(QPalette::Base);
  foreground_ = headingForeground_ = palette.color(QPalette::Text);
  selection_ = palette.color(QPalette::Highlight);
  selectionText_ = palette.color(QPalette::HighlightedText);

  // The heading must exist before updateTextMetrics runs, which stores the heading's text height
  // in it.
  heading_ = std::make_unique<AHeading>(headingId, this, this, IRectangle());
  list_ = std::make_unique<Pane>([this](QWidget* container) { return new ListWidget(container, this); }, id, this, this,
                                 IRectangle());
  toolbar_ = std::make_unique<SubfileToolbar>(toolbarId, this, this, IRectangle(0, 0, 10, rect.height()), buttons);
  updateTextMetrics();
  listHandlers_ = std::make_unique<ListHandlers>(*this);
  // One dispatch entry takes the list's mouse and keys: attached once.
  listHandlers_->IMouseHandler::handleEventsFor(list_.get());
  editorHandlers_ = std::make_unique<EditorHandlers>(*this);
  dragHandler_ = std::make_unique<AGridDragHandler>(*this);
  // Without column dragging the handler exists but hears nothing, which also turns off the
  // selection of a column by its heading. The destructor detaches under the same condition.
  if (dragColumns_) dragHandler_->handleEventsFor(heading_.get());
  // Attached after the list's keys, so that it sees them first.
  pageHandler_ = std::make_unique<APageHandler>(this);
  pageHandler_->handleEventsFor(list_.get());
  listPaintHandler_ = std::make_unique<AListPaintHandler>(this);

  ListWidget* listWidget = listWidgetOf(list_.get());
  listWidget->setFont(dataFont_);
  // setTop sets the bar's value in turn; its test for an unchanged row ends the circle.
  QObject::connect(listWidget->vertical, &QScrollBar::valueChanged, [this](int value) { setTop(value); });
  // The bar's page steps are the grid's page events, and its release the
  // end of the scroll; the bar does not page by itself.
  QScrollBar* vertical = listWidget->vertical;
  QObject::connect(vertical, &QScrollBar::actionTriggered, [this, vertical](int action) {
    if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub) return;
    // Qt sends this signal with the slider's new position set and its value still the old one.
    // Putting the position back cancels the bar's own step, so the page event alone moves the
    // rows.
    vertical->setSliderPosition(vertical->value());
    list_->sendEvent(IMessageId::verticalScroll,
                     IEventData(static_cast<unsigned short>(action == QAbstractSlider::SliderPageStepAdd ? 3 : 2),
                                static_cast<unsigned short>(vertical->value())));
  });
  QObject::connect(vertical, &QScrollBar::sliderReleased, [this, vertical] {
    list_->sendEvent(IMessageId::verticalScroll,
                     IEventData(static_cast<unsigned short>(8), static_cast<unsigned short>(vertical->value())));
  });
  QObject::connect(listWidget->horizontal, &QScrollBar::valueChanged, [this](int value) {
    // The bar's value is the source of hOffset_. Code that scrolls sideways sets the bar and
    // leaves the offset, the repaint and the editor's place to this connection.
    hOffset_ = value;
    repaint();
    if (editing_) placeEditor(top_);
  });
  // Set after the children are made, because a resize leads to layoutChildren, which uses the
  // heading, the list and the toolbar.
  static_cast<GridWidget*>(self)->grid = this;
  IDrawnElements::set(*list_, [this] { return shownCells(); });
  subfile_->setView(this);
  subfile_->ASubfileHandler::handleEventsFor(this);
  // Records that were in the subfile before the grid learn their owner here; without it their
  // refresh would find no grid to repaint.
  for (unsigned long i = 0; i < objectCount(); ++i) objectAt(i)->setOwnerCnr(this);
  syncColumns();
  layoutChildren();
  heading_->show();
  list_->show();
  toolbar_->show();
  // The list selects as the style it is built with says.
  if (style & multipleSelection) setMultipleSelection();
  if (style & extendedSelection) setExtendedSelection();
}

AContainerControl::~AContainerControl() {
  // Set first: while the parts are taken down, subfileChanged, editCell and endOpenEdit return at
  // once when the subfile calls back.
  destroying_ = 1;
  IDrawnElements::set(*list_, IDrawnElements::Lister());
  subfile_->ASubfileHandler::stopHandlingEventsFor(this);
  // The subfile may have been given another view since; this grid clears just its own entry. The
  // same test guards the rows and columns below.
  if (subfile_->view() == this) subfile_->setView(nullptr);
  for (unsigned long i = 0; i < objectCount(); ++i)
    if (objectAt(i)->ownerCnr() == this) objectAt(i)->setOwnerCnr(nullptr);
  for (AContainerColumn* c : columns_)
    if (c->ownerCnr() == this) c->setOwnerCnr(nullptr);
  if (QWidget* self = ownWidget()) static_cast<GridWidget*>(self)->grid = nullptr;
  // The handlers come off while the editor windows still exist; the editors are freed at the end,
  // before the list they lie in.
  if (current_) editorHandlers_->detach(current_);
  dropEditRules();
  listHandlers_->IMouseHandler::stopHandlingEventsFor(list_.get());
  pageHandler_->stopHandlingEventsFor(list_.get());
  listPaintHandler_.reset();
  if (dragColumns_) dragHandler_->stopHandlingEventsFor(heading_.get());
  comboEditor_.reset();
  lineEditor_.reset();
}

// --- metrics and layout ------------------------------------------------------------

void AContainerControl::updateTextMetrics() {
  const QFontMetrics data(dataFont_);
  // The percentage is applied in whole numbers: an average width of 7 at 120 percent gives 840 /
  // 100 = 8. The lower limit of 1 keeps setDisplayWidth and the cell sizes from a width of 0.
  charWidth_ = std::max(1ul, static_cast<unsigned long>(data.averageCharWidth()) * widthAdjustment_ / 100);
  dataFontHeight_ = static_cast<unsigned long>(data.height());
  // A font may report a negative leading, which would squeeze the rows; it counts as 0.
  rowHeight_ = dataFontHeight_ + 2 * static_cast<unsigned long>(std::max(0, data.leading()));
  const QFontMetrics head(headingFont_);
  heading_->textHeight = head.height();
  heading_->overhang = 0;
  const unsigned long a = static_cast<unsigned long>(head.averageCharWidth());
  if (leadingFlag_) {
    // With an average heading character of 8 pixels, leading space gives a spacing of 24, an inset
    // of 12 and a lead of 8; without it the values are 12, 2 and 0.
    columnSpacing_ = 3 * a, textInset_ = a * 3 / 2, leadingSpace_ = a;
  } else {
    columnSpacing_ = a * 3 / 2, textInset_ = 2, leadingSpace_ = 0;
  }
  // One line more than the headings have, shared as half a line above and half below the text: two
  // lines of 16 pixels make a band of 48. Without titles a strip of 3 pixels is left.
  headingHeight_ = headingsShown_ ? (headingRows_ + 1) * static_cast<unsigned long>(heading_->textHeight) : 3;
}

void AContainerControl::layoutChildren() {
  const ISize s = size();
  const long t = static_cast<long>(toolbar_->width());
  // Four pixels lie between list and toolbar. With a width of 400 and a toolbar of 30, the list
  // gets 366, the heading reaches to 370, and the toolbar's area runs from 366 to 400.
  const long listWidth = std::max(0L, s.width() - t - 4);
  headingRect_ = IRectangle(0, 0, std::max(0L, s.width() - t), static_cast<long>(headingHeight_));
  listRect_ = IRectangle(0, static_cast<long>(headingHeight_), listWidth, std::max(s.height(), long(headingHeight_)));
  toolbarRect_ = IRectangle(listWidth, 0, listWidth + t + 4, s.height());
  heading_->moveSizeTo(headingRect_);
  list_->moveSizeTo(listRect_);
  toolbar_->moveSizeTo(toolbarRect_);
  // The bars are worked out from listRect_, so this has to follow the new rectangles.
  syncScrollBars();
  if (editing_) placeEditor(top_);
  repaint();
}

void AContainerControl::syncScrollBars() {
  ListWidget* w = listWidgetOf(list_.get());
  const long sb = scrollBarExtent();
  const long rows = static_cast<long>(objectCount()) * static_cast<long>(rowHeight_);
  const long width = listRect_.width(), height = listRect_.height();
  // Each bar takes room from the other. The vertical bar may make the columns too wide, and the
  // horizontal bar may then hide the last row: rows of 190 pixels fit a height of 200, but not the
  // 184 left beside a bar of 16. One second look is enough, as the horizontal bar is settled by
  // then.
  bool vertical = rows > height;
  const bool horizontal = static_cast<long>(recordWidth_) > width - (vertical ? sb : 0);
  if (horizontal && !vertical) vertical = rows > height - sb;
  const long clientW = width - (vertical ? sb : 0), clientH = height - (horizontal ? sb : 0);
  w->vertical->setVisible(vertical);
  w->horizontal->setVisible(horizontal);
  w->vertical->setGeometry(int(clientW), 0, int(sb), int(clientH));
  w->horizontal->setGeometry(0, int(clientH), int(clientW), int(sb));
  const long visible = std::max(1L, clientH / static_cast<long>(rowHeight_));
  // The last row stands at the bottom when the top is here: 100 rows with 20 visible give 80.
  const long maxTop = std::max(0L, static_cast<long>(objectCount()) - visible);
  w->vertical->setRange(0, int(maxTop));
  w->vertical->setPageStep(int(visible));
  const long maxOffset = std::max(0L, static_cast<long>(recordWidth_) - clientW);
  w->horizontal->setRange(0, int(maxOffset));
  w->horizontal->setPageStep(int(std::max(1L, clientW)));
  // Rows may have been removed or the list made taller, so the top row is brought back into the
  // new range.
  if (static_cast<long>(top_) > maxTop) setTop(maxTop);
  if (hOffset_ > maxOffset) w->horizontal->setValue(int(maxOffset));
  // Without the bar nothing could scroll back, so the columns return to the left edge.
  if (!horizontal) hOffset_ = 0;
}

IRectangle AContainerControl::listClientRect() const {
  const ListWidget* w = listWidgetOf(list_.get());
  // isVisibleTo asks whether the bar would show once the list does, so the size is right even
  // before the grid is on the screen.
  const long width = listRect_.width() - (w->vertical->isVisibleTo(w) ? scrollBarExtent() : 0);
  const long height = listRect_.height() - (w->horizontal->isVisibleTo(w) ? scrollBarExtent() : 0);
  return IRectangle(0, 0, std::max(0L, width), std::max(0L, height));
}

// Adds up the shown columns. With no columns it returns before the sum, which is why callers whose
// columns may all have gone set recordWidth_ to 0 first.
void AContainerControl::recalcRecordSize() {
  if (columns_.empty()) return;
  unsigned long sum = 0;
  for (const auto& c : columns_)
    if (c->isVisible()) sum += c->getDisplayWidthInPixel();
  recordWidth_ = sum;
  syncScrollBars();
}

void AContainerControl::headingRowChanged(unsigned int rows) {
  // The tallest heading sets the band. More lines raise it at once; fewer lines lower it just when
  // no column's heading has more lines than the new number, which the loop looks for.
  if (rows >= headingRows_) headingRows_ = rows;
  for (const auto& c : columns_)
    if (static_cast<unsigned>(c->headingRows()) > rows) {
      updateTextMetrics();
      layoutChildren();
      return;
    }
  headingRows_ = rows;
  updateTextMetrics();
  layoutChildren();
}

void AContainerControl::showDetailsViewTitles(int show) {
  if ((show != 0) == (headingsShown_ != 0)) return;
  headingsShown_ = show ? 1 : 0;
  updateTextMetrics();
  layoutChildren();
}

void AContainerControl::enableLeadingColSpace(int on) {
  leadingFlag_ = on ? 1 : 0;
  updateTextMetrics();
  recalcRecordSize();
  repaint();
}

void AContainerControl::setCharWidthAdj(unsigned long percent) {
  widthAdjustment_ = percent;
  updateTextMetrics();
  // The character width is a factor of the column widths, so it must be renewed before the columns
  // are sized and the columns before the record width is summed.
  for (auto& c : columns_) c->sizeChanged();
  recalcRecordSize();
  repaint();
}

void AContainerControl::showItemHSeparator(int on) {
  rowSeparators_ = on ? 1 : 0;
  repaint();
}

void AContainerControl::showVerticalSeparator(int on) {
  columnSeparators_ = on ? 1 : 0;
  repaint();
}

// --- the subfile's columns and rows ---------------------------------------------------

void AContainerControl::subfileChanged() {
  if (destroying_) return;
  // The rows know their grid already: those there when it was made, and
  // each added since (the subfile tells a new record its view's grid).
  syncColumns();
  // After rows are removed the caret may point past the end; it moves to the last row, or to 0 in
  // an empty list.
  if (caret_ >= objectCount()) caret_ = objectCount() ? objectCount() - 1 : 0;
  syncScrollBars();
  repaint();
}

void AContainerControl::syncColumns() {
  const unsigned long count = subfile_->columnCount();
  std::vector<AContainerColumn*> now;
  for (unsigned long n = 1; n <= count; ++n) now.push_back(subfile_->gridColumn(n));
  // The pointers are compared, so an unchanged set of columns keeps its order, widths and
  // visibility when just the rows have changed.
  if (now != columns_) {
    // A column added keeps the order the user gave the columns shown, and
    // their widths; it takes the next place at the end. With fewer columns
    // every column starts again in data order.
    const std::vector<AContainerColumn*> before = count < columns_.size() ? std::vector<AContainerColumn*>() : columns_;
    if (count < columns_.size()) {
      mapper_ = SubfileViewDataMapper();
      headingRows_ = 1;
    }
    for (std::size_t n = before.size(); n < count; ++n) mapper_.addColumn();
    columns_ = now;
    for (unsigned long n = 0; n < count; ++n) {
      columns_[n]->setOwnerCnr(this);
      // The definition is applied to new columns alone; applying it to the others would undo the
      // widths the user dragged.
      if (std::find(before.begin(), before.end(), columns_[n]) == before.end()) applyColumnSpec(n);
    }
  }
  for (unsigned long n = 0; n < count; ++n) {
    const SubfileColumnSpec& spec = *subfile_->columnSpec(n + 1);
    AContainerColumn& c = *columns_[n];
    // Headings follow the definition for old columns too. The comparison avoids needless calls,
    // since a new heading text may lay out the whole grid again.
    if (c.getHeadingText().str() != spec.heading.str()) c.setHeadingText(spec.heading);
  }
  // recalcRecordSize leaves the width alone when there are no columns, so an old width would
  // otherwise survive the removal of the last one.
  recordWidth_ = 0;
  recalcRecordSize();
}

// A column's definition applied to its grid column: heading, alignments,
// visibility and width.
void AContainerControl::applyColumnSpec(unsigned long dataColumn) {
  const SubfileColumnSpec& spec = *subfile_->columnSpec(dataColumn + 1);
  AContainerColumn& c = *columns_[dataColumn];
  c.setHeadingText(spec.heading);
  // Alignment codes other than 0, 1 and 2 count as 0, left.
  const auto aligned = [](int a) { return a >= 0 && a <= 2 ? a : 0; };
  // With headings shown the column's separators follow the subfile's
  // heading-separators setting.
  if (headingsShown_) {
    if (subfile_->isHeadingSeparators())
      c.showSeparators();
    else
      c.hideSeparators();
  }
  c.justifyHeading(aligned(spec.headingAlign));
  // A data alignment of -1 goes by the type: numbers to the right, everything else to the left.
  c.justifyData(spec.dataAlign == -1 ? (spec.numeric ? 1 : 0) : aligned(spec.dataAlign));
  // The column is shown before it is sized and hidden last. Sized while hidden, its new width
  // would be overwritten by the saved one at the next show; hidden afterwards, it saves the new
  // width.
  c.show(1);
  if (spec.readOnly)
    c.disableDataUpdate();
  else
    c.enableDataUpdate();
  sizeColumn(dataColumn, spec.width);
  if (spec.hidden) c.hide();
}

// Gives the width in pixels that resulted, 0 for an unknown column. A hidden column is shown for
// the sizing and hidden again, so its new width is the one saved, and the answer is read in
// between, before it drops to 0.
unsigned long AContainerControl::setColumnWidth(unsigned long dataColumn, long width) {
  if (dataColumn >= columns_.size()) return 0;
  AContainerColumn& c = *columns_[dataColumn];
  const bool hidden = !c.isVisible();
  c.show(1);
  sizeColumn(dataColumn, width);
  const unsigned long pixels = c.getDisplayWidthInPixel();
  if (hidden) c.hide();
  recordWidth_ = 0;
  recalcRecordSize();
  repaint();
  return pixels;
}

// The width in characters is the field's display length whatever the width
// in pixels, so every cell shows its whole field. A negative width takes the
// pixels of the field's characters, its display's digits or its widest
// heading line in the fonts shown, whichever is widest; a width under 10
// pixels takes 10.
void AContainerControl::sizeColumn(unsigned long dataColumn, long width) {
  AContainerColumn& c = *columns_[dataColumn];
  if (width < 0)
    c.setDisplayWidth(naturalWidth(dataColumn));
  else
    c.setDisplayWidthInPixel(static_cast<unsigned long>(std::max(10L, width)));
  // This must come last: setDisplayWidth works out a number of characters from the pixels, which
  // the field's display length replaces.
  c.setDataWidth(subfile_->displayLength(dataColumn + 1));
}

unsigned long AContainerControl::naturalWidth(unsigned long dataColumn) const {
  const SubfileColumnSpec& spec = *subfile_->columnSpec(dataColumn + 1);
  const QFontMetrics data(dataFont_), head(headingFont_);
  // A field of 7 characters at 8 pixels needs 56. If its number shows 10 places of 7 pixels the
  // digits need 70, and with a widest heading line of 64 the result is 70.
  long pixels = static_cast<long>(spec.length * charWidth_);
  if (spec.numeric)
    pixels = std::max<long>(pixels, data.horizontalAdvance(QString(int(subfile_->displayLength(dataColumn + 1)), '0')));
  for (const QString& line : QString::fromStdString(spec.heading.str()).split('\n'))
    pixels = std::max<long>(pixels, head.horizontalAdvance(line));
  return static_cast<unsigned long>(pixels);
}

long AContainerControl::getIndexOfObject(const AContainerObject* row) const {
  // The subfile's current record first: the row a program colours is the
  // one it just added or addressed, found without a walk of the rows.
  const unsigned long current = subfile_->getIndex();
  if (current >= 1 && current <= objectCount() && objectAt(current - 1) == row) return static_cast<long>(current - 1);
  for (unsigned long i = 0; i < objectCount(); ++i)
    if (objectAt(i) == row) return static_cast<long>(i);
  return -1;
}

// An index out of range gives null, a -1 cast to unsigned included, so lookups through the mapper
// need no test of their own before the call.
AContainerColumn* AContainerControl::columnAt(unsigned long index) const {
  return index < columns_.size() ? columns_[index] : nullptr;
}

long AContainerControl::getIndexOfCol(const AContainerColumn* column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == column) return static_cast<long>(i);
  return -1;
}

IString AContainerControl::selectionList() const {
  std::string out;
  for (unsigned long n = 1; n <= objectCount(); ++n) {
    if (!subfile_->recordAt(n)->selected) continue;
    char number[16];
    // Six digits with leading zeros and no separator: rows 3 and 12 give "000003000012", which a
    // reader can cut into equal pieces up to row 999999.
    std::snprintf(number, sizeof number, "%06lu", n);
    out += number;
  }
  return IString(out);
}

int AContainerControl::setSelected(const AContainerObject* row, int select) {
  // A null row is passed on as record 0, the number that stands for all records when the grid
  // clears a selection. A row that is not in the list selects nothing and answers 0.
  if (!row) return subfile_->selectRecord(0, select);
  const long i = getIndexOfObject(row);
  return i < 0 ? 0 : subfile_->selectRecord(static_cast<unsigned long>(i + 1), select);
}

bool AContainerControl::isSelected(const AContainerObject* row) const {
  const long i = getIndexOfObject(row);
  return i >= 0 && subfile_->recordAt(static_cast<unsigned long>(i + 1))->selected;
}

unsigned long AContainerControl::numberOfSelections() const {
  unsigned long n = 0;
  for (unsigned long i = 1; i <= objectCount(); ++i) n += subfile_->recordAt(i)->selected ? 1 : 0;
  return n;
}

// Gives the first selected row counted from 0, while the subfile's records count from 1; -1 when
// none is selected.
long AContainerControl::selection() const {
  for (unsigned long i = 1; i <= objectCount(); ++i)
    if (subfile_->recordAt(i)->selected) return static_cast<long>(i - 1);
  return -1;
}

// While extendedSelection_ is set it overrides both this and setMultipleSelection; the subfile
// then stays in extended mode.
bool AContainerControl::setSingleSelection() {
  multipleSelection_ = 0;
  subfile_->setSelectionMode(extendedSelection_ ? ASubfile::extended : ASubfile::single);
  return true;
}

bool AContainerControl::setMultipleSelection() {
  multipleSelection_ = 1;
  subfile_->setSelectionMode(extendedSelection_ ? ASubfile::extended : ASubfile::multiple);
  return true;
}

bool AContainerControl::setExtendedSelection() {
  extendedSelection_ = 1;
  subfile_->setSelectionMode(ASubfile::extended);
  return true;
}

bool AContainerControl::scrollToObject(const AContainerObject* row) {
  const long i = getIndexOfObject(row);
  if (i < 0) return false;
  setTop(i);
  return true;
}

// Rows count from 0 here. A move outside the list makes the cursor invalid and does not leave it
// on its old row.
bool AContainerControl::ObjectCursor::moveTo(long index) {
  if (index < 0 || index >= static_cast<long>(grid_.objectCount())) {
    invalidate();
    return false;
  }
  index_ = index;
  return true;
}

void AContainerControl::ObjectCursor::setCurrent(const AContainerObject* row) {
  index_ = row ? grid_.getIndexOfObject(row) : -1;
}

// Unlike the row cursor, this one counts from 1, so position 0 is out of range.
bool AContainerControl::ColumnCursor::moveTo(long position) {
  if (position < 1 || position > static_cast<long>(grid_.columnCount())) {
    invalidate();
    return false;
  }
  position_ = position;
  return true;
}

void AContainerControl::ColumnCursor::setCurrent(const AContainerColumn* column) {
  position_ = -1;
  // The position is the column's place in data order, not in the order shown, so moving columns on
  // the screen does not change it.
  for (unsigned long i = 0; i < grid_.columnCount(); ++i)
    if (grid_.columnAt(i) == column) {
      position_ = static_cast<long>(i + 1);
      return;
    }
}

// --- geometry ------------------------------------------------------------------------

unsigned long AContainerControl::getNextDspWidth(int reset) {
  // Hands out one width per call: a reset starts at the first view position, each further call
  // goes on from displayCursor_, hidden columns are passed over, and 0 marks the end.
  if (reset) displayCursor_ = 0;
  while (displayCursor_ < static_cast<int>(columns_.size())) {
    const AContainerColumn* c = columnAt(static_cast<unsigned long>(mapper_.getDataColumn(displayCursor_++)));
    if (c && c->isVisible()) return c->getDisplayWidthInPixel();
  }
  return 0;
}

unsigned long AContainerControl::integralHeight() const {
  const unsigned long rows = numberOfVisibleRecords(), sb = static_cast<unsigned long>(scrollBarExtent());
  unsigned long height = rows * rowHeight_ + headingHeight_;
  // Room for the horizontal bar is added when the list has it below its whole rows. Ten rows of 20
  // and a heading of 32 make 232; with a list 220 high and a bar of 16, 220 reaches 216 and the
  // answer is 248.
  if (static_cast<unsigned long>(listRect_.height()) >= rows * rowHeight_ + sb) height += sb;
  return height;
}

IWindowHandle AContainerControl::navButtonHandle() const {
  const AGraphicPushButton* b = toolbar_->getNavButton(toolbar_->getButtonIndex());
  return b ? b->handle() : IWindowHandle();
}

// The left edge of a view position, which is the right edge of the one before it, without the
// scroll offset. With widths 80, hidden and 50 and a leading space of 8, position 3 gives -8 + 80
// + 50 = 122. Position 0 and positions out of range give the start of the first column.
long AContainerControl::getGridPosAt(int viewPosition) const {
  long x = -static_cast<long>(leadingSpace_);
  if (viewPosition <= 0 || viewPosition > static_cast<int>(columns_.size())) return x;
  for (int v = 0; v < viewPosition; ++v) {
    const AContainerColumn* c = columnAt(static_cast<unsigned long>(mapper_.getDataColumn(v)));
    if (c && c->isVisible()) x += static_cast<long>(c->getDisplayWidthInPixel());
  }
  return x;
}

unsigned long AContainerControl::columnWidthAt(int dataColumn) const {
  const AContainerColumn* c = dataColumn >= 0 ? columnAt(static_cast<unsigned long>(dataColumn)) : nullptr;
  return c ? c->getDisplayWidthInPixel() : 0;
}

// Gives the view position from 1, or 0 where no column lies. Hidden columns are passed over but
// keep their number in the count.
int AContainerControl::columnNumberAt(const IPoint& point) const {
  long edge = -hOffset_ - static_cast<long>(leadingSpace_);
  for (int v = 0; v < static_cast<int>(columns_.size()); ++v) {
    const AContainerColumn* c = columnAt(static_cast<unsigned long>(mapper_.getDataColumn(v)));
    if (!c || !c->isVisible()) continue;
    edge += static_cast<long>(c->getDisplayWidthInPixel());
    // The right edge still belongs to the column: with widths 80 and 50 and nothing scrolled, x =
    // 80 is column 1 and x = 81 is column 2.
    if (edge >= point.x()) return v + 1;
    if (edge > listRect_.width()) return 0;
  }
  return 0;
}

// Gives the row from 1, or 0 for none. With a top row of 5 and rows of 20 pixels, y = 20 is row 6
// and y = 21 is row 7. A point past the last record, or one above the list, gives 0.
int AContainerControl::objectIndexAt(const IPoint& point) const {
  if (objectCount() == 0 || point.y() < 0) return 0;
  const long rh = static_cast<long>(rowHeight_), height = listClientRect().height();
  long bottom = rh;
  for (unsigned long i = top_; i < objectCount(); ++i, bottom += rh) {
    if (bottom - rh >= height) return 0;
    if (bottom >= point.y()) return static_cast<int>(i + 1);
  }
  return 0;
}

// Takes a view position and a row from 0, and answers in the list's own coordinates. With top row
// 5 and a height of 20, row 7 runs from 40 to 60; a row above the top gets negative values, which
// callers use to see that it is out of sight.
IRectangle AContainerControl::getCellRect(unsigned long viewPosition, unsigned long row) const {
  const long left = getGridPosAt(static_cast<int>(viewPosition)) - hOffset_;
  const long width = static_cast<long>(columnWidthAt(mapper_.getDataColumn(static_cast<int>(viewPosition))));
  const long topEdge = (static_cast<long>(row) - static_cast<long>(top_)) * static_cast<long>(rowHeight_);
  return IRectangle(left, topEdge, left + width, topEdge + static_cast<long>(rowHeight_));
}

unsigned long AContainerControl::numberOfVisibleRecords() const {
  // Whole rows only, so a very low list gives 0; callers that step by this number raise it to 1
  // themselves.
  return static_cast<unsigned long>(listClientRect().height()) / rowHeight_;
}

bool AContainerControl::isPageEnd() const {
  // True when the rows from the top one down fit into the list, which also holds for an empty
  // list.
  return (static_cast<long>(objectCount()) - static_cast<long>(top_)) * static_cast<long>(rowHeight_) <=
         listClientRect().height();
}

void AContainerControl::setTop(long row) {
  const long visible = std::max(1L, static_cast<long>(numberOfVisibleRecords()));
  const long maxTop = std::max(0L, static_cast<long>(objectCount()) - visible);
  const auto clamped = static_cast<unsigned long>(std::clamp(row, 0L, maxTop));
  ListWidget* w = listWidgetOf(list_.get());
  // Setting the bar's value calls this method again through its signal. The second call finds row
  // and bar in agreement and ends here.
  if (clamped == top_ && w->vertical->value() == int(clamped)) return;
  top_ = clamped;
  // top_ has to be set before this line, because the bar's signal compares with it at once.
  w->vertical->setValue(int(clamped));
  repaint();
  if (editing_) placeEditor(top_);
}

void AContainerControl::scrollToColumn(unsigned long viewPosition) {
  scrolledColumn_ = long(viewPosition);
  // The first column's position can be negative by the leading space and then counts as 0; the bar
  // limits the other end.
  listWidgetOf(list_.get())->horizontal->setValue(int(std::max(0L, getGridPosAt(int(viewPosition)))));
}

void AContainerControl::scroll(long dy, long dx) {
  const long rh = static_cast<long>(rowHeight_);
  // Only rows taller than the list's client area scroll.
  const long overflow = static_cast<long>(objectCount()) * rh - static_cast<long>(listClientRect().height());
  // Downward a part of a row counts as a whole one: with rows of 20, 30 pixels down move (30 + 19)
  // / 20 = 2 rows, while 30 pixels up move 1.
  if (dy != 0 && overflow > 0) {
    suppressPageEvent_ = 1;
    // Rows up or down, a part of a row downward counting as a whole one.
    setTop(static_cast<long>(top_) + (dy > 0 ? (dy + rh - 1) / rh : dy / rh));
    // The end of the move, as the scroll bar's release tells it: the page
    // handler takes this move's page top or end, not the user's next one.
    list_->sendEvent(IMessageId::verticalScroll,
                     IEventData(static_cast<unsigned short>(8), static_cast<unsigned short>(top_)));
  }
  if (dx != 0) {
    QScrollBar* h = listWidgetOf(list_.get())->horizontal;
    // The bar's signal stores the new offset and repaints; the bar itself keeps the value at or
    // below its maximum.
    h->setValue(int(std::max(0L, hOffset_ + dx)));
  }
}

void AContainerControl::scrollIfOutOfBoundary(unsigned long row, unsigned long dataColumn) {
  const int view = mapper_.getViewColumn(static_cast<int>(dataColumn));
  if (view < 0 || row >= objectCount()) return;
  const IRectangle cell = getCellRect(static_cast<unsigned long>(view), row);
  const IRectangle client = listClientRect();
  QScrollBar* h = listWidgetOf(list_.get())->horizontal;
  // Shifts by just as much as is missing. A cell from 250 to 330 in a list 300 wide, scrolled by
  // 40, gives 40 + 330 - 300 = 70. The left edge is tested first, so a column wider than the list
  // is shown from its start when that start lies to the left.
  if (cell.minX() < 0)
    h->setValue(int(hOffset_ + cell.minX()));
  else if (cell.maxX() > client.width())
    h->setValue(int(hOffset_ + cell.maxX() - client.width()));
  showRow(row);
}

// Scrolls as little as it takes: with top row 5 and 20 rows visible, row 30 sets the top to 11 and
// becomes the last one shown. A row in sight moves nothing.
void AContainerControl::showRow(unsigned long row) {
  const long visible = std::max(1L, static_cast<long>(numberOfVisibleRecords()));
  if (row < top_)
    setTop(static_cast<long>(row));
  else if (static_cast<long>(row) >= static_cast<long>(top_) + visible)
    setTop(static_cast<long>(row) - visible + 1);
}

// --- rows ---------------------------------------------------------------------------

void AContainerObject::setCellForeColor(int column, long colour) {
  // Rows keep colours for kCells columns; a column beyond that is ignored, and rowColor gives it
  // the row's or the column's colour.
  if (column < 0 || column >= kCells) return;
  cellColor[0].set(column, colour);
  refresh(column);
}

void AContainerObject::setCellBackColor(int column, long colour) {
  if (column < 0 || column >= kCells) return;
  cellColor[1].set(column, colour);
  refresh(column);
}

void AContainerObject::setForeColor(long colour) {
  rowColor[0] = colour;
  // The row's colour also goes into each cell, so cell colours set earlier are lost; a cell that
  // is to differ must be coloured after its row.
  cellColor[0].fill(colour);
  refresh(-1);
}

void AContainerObject::setBackColor(long colour) {
  rowColor[1] = colour;
  cellColor[1].fill(colour);
  refresh(-1);
}

long AContainerObject::getForeColor() const {
  if (rowColor[0] != -1 || !owner_) return rowColor[0];
  const IColor c = owner_->foregroundColor();
  // A row without a colour of its own (-1) reports the grid's, packed with red lowest: red 255,
  // green 128 and blue 0 give 0x020080FF. With no grid the answer stays -1.
  return static_cast<long>(c.redMix() | (c.greenMix() << 8) | (c.blueMix() << 16) | 0x02000000);
}

long AContainerObject::getBackColor() const {
  if (rowColor[1] != -1 || !owner_) return rowColor[1];
  const IColor c = owner_->backgroundColor();
  return static_cast<long>(c.redMix() | (c.greenMix() << 8) | (c.blueMix() << 16) | 0x02000000);
}

void AContainerObject::setAllowEdit(int allow) {
  if (!owner_) return;
  for (int column = 0; column < static_cast<int>(owner_->columnCount()) && column < kCells; ++column)
    setAllowEdit(column, allow);
}

void AContainerObject::setAllowEdit(int column, int allow) {
  if (!owner_ || column < 0 || column >= kCells) return;
  const SubfileColumnSpec* spec = owner_->subfile()->columnSpec(static_cast<unsigned long>(column + 1));
  // A read-only column keeps its cells closed, whatever a program asks for a row.
  if (spec && spec->readOnly) return;
  allowEdit.set(column, allow);
}

bool AContainerObject::refresh(int column) const {
  if (!owner_) return true;
  const long row = owner_->getIndexOfObject(this);
  if (row < 0) return true;
  IRectangle r;
  // -1 stands for the whole row. The first cell supplies just the height, and the width is the
  // list's, so the area holds wherever the columns are scrolled.
  if (column == -1) {
    const IRectangle first = owner_->getCellRect(0, static_cast<unsigned long>(row));
    r = IRectangle(0, first.minY(), owner_->listClientRect().width(), first.maxY());
  } else {
    const int view = owner_->mapper().getViewColumn(column);
    if (view < 0) return true;
    r = owner_->getCellRect(static_cast<unsigned long>(view), static_cast<unsigned long>(row));
  }
  const IRectangle client = owner_->listClientRect();
  // An area wholly outside the list needs no repaint; a program that colours many rows out of
  // sight causes none.
  if (r.maxX() <= 0 || r.minX() >= client.width() || r.maxY() <= 0 || r.minY() >= client.height()) return true;
  owner_->listWindow()->refresh(r);
  return true;
}

// --- painting -------------------------------------------------------------------------

// A cell shows at most its column's width in characters of the record's
// text, without its surrounding blanks.
IString AContainerControl::cellText(const ASubfileRecord& r, std::size_t dataColumn) const {
  // The cut comes before the strip, so leading blanks use up width: "  12345" in a column of 5
  // characters is cut to "  123" and shown as "123".
  const std::string shown = r.display[dataColumn].str().substr(0, columns_[dataColumn]->getColumnDataWidth());
  return IString(shown).strip();
}

std::vector<IDrawnElement> AContainerControl::shownCells() const {
  std::vector<IDrawnElement> cells;
  const IRectangle client = listClientRect();
  for (unsigned long i = top_; i < objectCount(); ++i) {
    const ASubfileRecord& r = *subfile_->recordAt(i + 1);
    for (int v = 0; v < static_cast<int>(columns_.size()); ++v) {
      const int d = mapper_.getDataColumn(v);
      if (d < 0 || !columns_[static_cast<std::size_t>(d)]->isVisible()) continue;
      const IRectangle cell = getCellRect(static_cast<unsigned long>(v), i);
      // The rows run downward, so the first cell below the list ends the whole walk and not just
      // its row.
      if (cell.minY() >= client.height()) return cells;
      if (cell.maxX() <= 0 || cell.minX() >= client.width()) continue;
      const IString text = cellText(r, static_cast<std::size_t>(d));
      if (text.length() == 0) continue;
      // The row and column numbers reported count from 1, and the column is the data column, so
      // they stay the same when the user moves columns.
      cells.push_back({"cell", text, cell, static_cast<long>(i + 1), d + 1});
    }
  }
  return cells;
}

void AContainerControl::repaint() {
  if (heading_) heading_->refresh();
  if (list_) list_->refresh();
}

// The most particular colour wins: the cell's, then the row's, then the column's, then the grid's.
// -1 means that none is set at that level.
QColor AContainerControl::rowColor(const ASubfileRecord& r, unsigned long column, int fore) const {
  const int side = fore ? 0 : 1;
  const long own = column < static_cast<unsigned long>(AContainerObject::kCells)
                       ? r.cellColor[side].at(static_cast<int>(column))
                       : -1;
  if (own != -1) return storedColor(own);
  if (r.rowColor[side] != -1) return storedColor(r.rowColor[side]);
  if (column < columns_.size()) {
    const long shown = fore ? columns_[column]->getForeColor() : columns_[column]->getBackColor();
    if (shown != -1) return storedColor(shown);
  }
  return fore ? foreground_ : background_;
}

bool AContainerControl::setItemSize(IListBoxSizeItemEvent& event) {
  event.setItemSize(ISize(static_cast<long>(recordWidth_), static_cast<long>(rowHeight_)));
  return true;
}

bool AContainerControl::drawItem(IListBoxDrawItemEvent& event) { return drawRow(event, event.isSelected() ? 1 : 0); }
bool AContainerControl::selectItem(IListBoxDrawItemEvent& event) { return drawRow(event, 1); }
bool AContainerControl::deselectItem(IListBoxDrawItemEvent& event) { return drawRow(event, 0); }

bool AContainerControl::drawRow(IListBoxDrawItemEvent& event, int selected) {
  auto* row = static_cast<AContainerObject*>(event.itemHandle());
  if (!row) return true;
  IRectangle rect = event.itemRect();
  drawItem(event.itemPresSpaceHandle(), rect, static_cast<int>(event.itemIndex()), row, selected);
  return true;
}

int AContainerControl::drawItem(IPresSpaceHandle ps, IRectangle& rect, int index, AContainerObject* row,
                                int selected) {
  if (objectCount() == 0) return 0;
  // The row's cells begin where the leading column space ends.
  rect = IRectangle(rect.minX() - static_cast<long>(leadingSpace_), rect.minY(), rect.maxX(), rect.maxY());
  displayItemTextAt(ps, rect, row, index, selected);
  // The headings follow a horizontal scroll the top row shows first.
  if (headingsShown_ && index == static_cast<int>(top_) && headingOffset_ != hOffset_) refreshHeading();
  // The row's fill has just painted over the column separators at its height, so they are drawn
  // again after each row.
  drawVerticalGrid(ps);
  return 1;
}

// Calls f(column, data column, view position, left edge, width) for each
// visible column of some width in view order, from the left edge x on;
// a view position without its data column ends the walk.
template <class F> void AContainerControl::walkShownColumns(int x, F f) const {
  for (int v = 0; v < static_cast<int>(columns_.size()); ++v) {
    const int d = mapper_.getDataColumn(v);
    if (d < 0 || d >= static_cast<int>(columns_.size())) break;
    const AContainerColumn& c = *columns_[static_cast<std::size_t>(d)];
    const int w = static_cast<int>(c.getDisplayWidthInPixel());
    if (!c.isVisible() || w == 0) continue;
    f(c, d, v, x, w);
    x += w;
  }
}

void AContainerControl::displayItemTextAt(IPresSpaceHandle ps, IRectangle& rect, AContainerObject* row, int index,
                                          int selected) {
  QPainter& p = *ps;
  (void)index;
  const ASubfileRecord& r = *static_cast<const ASubfileRecord*>(row);
  const int rh = int(rect.height()), y = int(rect.minY());
  // The fill covers the record's whole width before the cells are drawn. For a selected row the
  // selection colours replace row and cell colours alike.
  p.fillRect(QRect(int(rect.minX()), y, int(recordWidth_), rh),
             selected ? selection_ : (r.rowColor[1] != -1 ? storedColor(r.rowColor[1]) : background_));
  walkShownColumns(int(rect.minX()), [&](const AContainerColumn& c, int d, int, int x, int w) {
    const QRect cell(x, y, w, rh);
    p.fillRect(cell, selected ? selection_ : rowColor(r, unsigned(d), 0));
    p.setPen(selected ? selectionText_ : rowColor(r, unsigned(d), 1));
    // The inset is kept free on the left, and the rest of the column spacing on the right: a cell
    // 100 wide with inset 2 and spacing 12 has its text from 2 to 90.
    const QRect text(x + int(textInset_), y, w - int(columnSpacing_), rh);
    p.drawText(text, horizontal(c.getCellTextAlignment()) | Qt::AlignVCenter | Qt::TextSingleLine,
               QString::fromStdString(cellText(r, std::size_t(d)).str()));
  });
  drawItemHSeparator(ps);
}

void AContainerControl::drawItemHSeparator(IPresSpaceHandle ps) {
  if (!rowSeparators_) return;
  const IRectangle client = listClientRect();
  const long rh = static_cast<long>(rowHeight_);
  ps->setPen(QApplication::palette().color(QPalette::Mid));
  // Draws the lines of every row place in the list, on the last pixel of each. The lines are drawn
  // again with each row, and cleanUpLastDraw then clears those below the last record. The test of
  // rh stops the loop from standing still at a height of 0.
  for (long y = rh - 1; rh > 0 && y < client.height(); y += rh) ps->drawLine(0, int(y), int(client.width()), int(y));
}

void AContainerControl::cleanUpLastDraw(IPresSpaceHandle ps) {
  const IRectangle client = listClientRect();
  // The height the rows from the top one down take up: three rows of 20 in a list 200 high leave
  // 60 to 199 to be filled. An empty list is filled whole.
  const long used = objectCount() ? (static_cast<long>(objectCount()) - static_cast<long>(top_)) * long(rowHeight_) : 0;
  if (client.height() - used > 0)
    ps->fillRect(QRect(0, int(used), int(client.width()), int(client.height() - used)), background_);
}

std::vector<int> AContainerControl::verticalGridLines() const {
  std::vector<int> xs;
  if (!columnSeparators_) return xs;
  const long width = listClientRect().width();
  for (int v = 1; v <= static_cast<int>(columns_.size()); ++v) {
    // The last pixel of the column. A hidden column ends where the one before it ends, which the
    // comparison with the last entry keeps from counting twice.
    const int x = int(getGridPosAt(v) - hOffset_) - 1;
    if (x >= width) break;
    if (x > 0 && (xs.empty() || xs.back() != x)) xs.push_back(x);
  }
  return xs;
}

// The lines run from 4 pixels above the list's bottom up into the lowest 5
// pixels of the heading band (refreshHeading draws that part).
void AContainerControl::drawVerticalGrid(IPresSpaceHandle ps) {
  cleanUpLastDraw(ps);
  const int bottom = int(listClientRect().height()) - 4;
  if (bottom < 0) return;
  ps->setPen(QApplication::palette().color(QPalette::Mid));
  for (int x : verticalGridLines()) ps->drawLine(x, 0, x, bottom);
}

void AContainerControl::listPaintWindow(IPaintEvent& event) {
  QPainter* p = event.painter();
  if (!p) return;
  const IRectangle client = listClientRect();
  // The clip keeps the lines off the scroll bars; save and restore keep it from staying on for the
  // list's own painting, which follows with this painter.
  p->save();
  p->setClipRect(QRect(0, 0, int(client.width()), int(client.height())));
  drawVerticalGrid(p);
  p->restore();
}

void AContainerControl::paintList(QPainter& p, const IRectangle&) {
  const IRectangle client = listClientRect();
  const QRect clientRect(0, 0, int(client.width()), int(client.height()));
  p.setClipRect(clientRect);
  // The rows are the list's owner-drawn items, from the top one down, on
  // the list's own background; the band below them is the paint
  // handler's (listPaintWindow).
  IListBoxSizeItemEvent size;
  setItemSize(size);
  const long rh = size.itemSize().height(), left = -hOffset_;
  const long rows = static_cast<long>(objectCount()) - static_cast<long>(top_);
  p.fillRect(QRect(0, 0, clientRect.width(), int(std::clamp(rows * rh, 0L, client.height()))), background_);
  p.setFont(dataFont_);
  for (unsigned long i = top_; i < objectCount(); ++i) {
    const long y = long(i - top_) * rh;
    if (y >= client.height()) break;
    ASubfileRecord* r = subfile_->recordAt(i + 1);
    IListBoxDrawItemEvent item(long(i), IRectangle(left, y, left + size.itemSize().width(), y + rh), &p, r,
                               r->selected != 0);
    drawItem(item);
    // The caret's dotted frame shows just while the list has the focus, and it is drawn after the
    // row, whose fill would cover it.
    if (i == caret_ && widgetOf(list_.get())->hasFocus()) {
      const int l = int(left - static_cast<long>(leadingSpace_));
      p.setPen(QPen(r->selected ? selectionText_ : foreground_, 1, Qt::DotLine));
      p.drawRect(QRect(l, int(y), int(recordWidth_) - 1, int(rh) - 1));
    }
  }
  drawDragLine(&p, clientRect.height());
}

// This form asks for a repaint; the one with a presentation space does the drawing when the
// heading widget paints itself.
int AContainerControl::refreshHeading() {
  if (heading_) heading_->refresh();
  return 0;
}

int AContainerControl::refreshHeading(IPresSpaceHandle ps) {
  const QWidget* w = widgetOf(heading_.get());
  // Remembers the offset these headings are drawn with. drawItem compares it with the current one
  // to see whether the headings lag behind a scroll.
  headingOffset_ = hOffset_;
  const IRectangle band(0, 0, std::max(long(recordWidth_), long(w->width())), w->height());
  ps->fillRect(QRect(0, 0, int(band.width()), int(band.height())), headingBackground_);
  if (!headingsShown_ || columns_.empty()) return 0;
  ps->setFont(headingFont_);
  // The headings start at the same shifted edge as the rows' cells, so both stay in line under any
  // offset.
  IRectangle shifted(-hOffset_ - static_cast<long>(leadingSpace_), 0, band.maxX(), band.maxY());
  displayHeadingColText(ps, shifted);
  const int height = int(band.height());
  ps->setPen(QApplication::palette().color(QPalette::Mid));
  for (int x : verticalGridLines()) ps->drawLine(x, std::max(0, height - 5), x, height - 1);
  drawDragLine(ps, band.height());
  return 1;
}

void AContainerControl::drawDragLine(IPresSpaceHandle ps, long height) {
  // Heading and list each draw their part of the line from the same lineX. A press without a move
  // draws nothing.
  if (!dragHandler_ || !dragHandler_->dragging || !dragHandler_->moved) return;
  ps->setPen(QPen(QColor(190, 190, 190), 3));
  ps->drawLine(int(dragHandler_->lineX), 0, int(dragHandler_->lineX), int(height));
}

void AContainerControl::displayHeadingColText(IPresSpaceHandle ps, IRectangle& rect) {
  QPainter& p = *ps;
  const QPalette& palette = widgetOf(heading_.get())->palette();
  const int height = int(rect.height());
  const int half = heading_->textHeight / 2;
  walkShownColumns(int(rect.minX()), [&](const AContainerColumn& c, int, int v, int x, int cw) {
    const QRect text(x + int(textInset_), half, cw - int(columnSpacing_), height - half);
    p.setPen(headingForeground_);
    p.drawText(text, horizontal(c.getHeadingTextAlignment()) | Qt::AlignTop,
               QString::fromStdString(c.getHeadingText().str()));
    if (c.hasSeparators()) drawColHSeparator(ps, x + int(textInset_), height - 5, static_cast<unsigned long>(cw) - columnSpacing_);
    // The panel is drawn sunken for the pressed heading. pressedColumn_ counts view positions from
    // 1 and v from 0, hence the + 1.
    qDrawShadePanel(&p, QRect(x, 4, cw, height - 4), palette, pressedColumn_ == v + 1, 1);
  });
}

void AContainerControl::drawColHSeparator(IPresSpaceHandle ps, int x, int y, unsigned long length) {
  if (headingsShown_) ps->drawLine(x, y, x + static_cast<int>(length), y);
}

// --- clicks, keys and navigation ---------------------------------------------------------

void AContainerControl::moveCaret(long row) {
  if (objectCount() == 0) return;
  // Rows beyond either end are brought to the nearest one, so callers may pass caret_ - 1 on the
  // first row or caret_ + 1 on the last.
  caret_ = static_cast<unsigned long>(std::clamp(row, 0L, static_cast<long>(objectCount()) - 1));
  showRow(caret_);
  // With single selection the selection follows the caret. The two other modes select by clicks
  // and the space bar, so moving the caret must not touch theirs.
  if (!subfile_->isMultSelect() && !subfile_->isExtSelect()) subfile_->selectRecord(caret_ + 1, 1);
  repaint();
}

bool AContainerControl::makePopUpMenu(IMouseClickEvent& event) {
  // The edit ends before the owner hears of the menu, so what the menu acts on already includes
  // the typed text.
  if (editing_) endOpenEdit(0);
  const IPoint at = event.mousePosition();
  if (owner_)
    owner_->sendEvent(popUpMenuEvent,
                      IEventData(static_cast<unsigned short>(at.x()), static_cast<unsigned short>(at.y())),
                      IEventData(static_cast<const void*>(list_.get())));
  return false;
}

bool AContainerControl::listClicked(IMouseClickEvent& event) {
  if (event.mouseButton() == IMouseClickEvent::button2 && event.mouseAction() == IMouseClickEvent::up)
    return makePopUpMenu(event);
  if (event.mouseButton() != IMouseClickEvent::button1) return false;
  // A press in the rows takes the focus from an open editor: its text is
  // handed over as a loss of focus hands it over.
  if (event.mouseAction() == IMouseClickEvent::down) {
    // The edit is ended by hand before the focus moves, and the focus loss that follows finds no
    // open edit to end a second time.
    if (editing_) endOpenEdit(0);
    list_->setFocus();
    return false;
  }
  // An edit click: a release with Ctrl held, or a double-click.
  const bool doubleClick = event.mouseAction() == IMouseClickEvent::doubleClick;
  if (event.mouseAction() != IMouseClickEvent::up && !doubleClick) return false;
  const IPoint at = event.mousePosition();
  // The modifier bits come in the event's first parameter. A double click needs no Ctrl; its first
  // click has already gone through the branch below and selected the row.
  const bool editClick = doubleClick || (event.parameter1().asUnsignedLong() & IKeyboardEvent::ctrlBit) != 0;
  if (!editClick) {
    clickedColumn_ = columnNumberAt(at);
    clickedRow_ = objectIndexAt(at);
    if (clickedRow_ > 0) {
      const auto n = static_cast<unsigned long>(clickedRow_);
      const bool shift = (event.parameter1().asUnsignedLong() & IKeyboardEvent::shiftBit) != 0;
      if (subfile_->isMultSelect()) {
        subfile_->selectRecord(n, subfile_->recordAt(n)->selected ? 0 : 1);
      } else if (subfile_->isExtSelect()) {
        subfile_->selectRecord(0, 0);
        // With Shift the range runs from the anchor to the clicked row, whichever is higher. An
        // anchor on row 2, counted from 0, and a click on the sixth record select records 3 to 6.
        // Without Shift the range is the clicked row alone.
        const unsigned long from = shift ? std::min(anchor_, n - 1) : n - 1, to = shift ? std::max(anchor_, n - 1) : n - 1;
        for (unsigned long i = from; i <= to; ++i) subfile_->selectRecord(i + 1, 1);
      }
      // A Shift click leaves the anchor, so the next one spans from the same row again.
      if (!shift) anchor_ = n - 1;
      moveCaret(clickedRow_ - 1);
      // Sent last, when selection, caret and clicked cell have their new values for a handler that
      // reads them.
      notifyList(IControlEvent::select);
    }
    return false;
  }
  const int row = objectIndexAt(at);
  if (row == 0) return false;
  const int view = columnNumberAt(at);
  if (view > 0) {
    // columnNumberAt counts from 1 and the mapper from 0; the subfile's own columns count from 1
    // again, hence the d + 1 in the next call.
    const int d = mapper_.getDataColumn(view - 1);
    if (!subfile_->isCellEditable(static_cast<unsigned long>(row), static_cast<unsigned long>(d + 1))) {
      IApplication::beep();
      return false;
    }
    editObject(static_cast<unsigned long>(row - 1), static_cast<unsigned long>(d));
  }
  return true;
}

// The caret's keys; the paging handler has sent their page events. With
// single selection the caret carries the selection, so a move selects.
// Enter is the list's enter action; the key goes on.
bool AContainerControl::listKey(IKeyboardEvent& event) {
  if (event.isUpTransition()) return false;
  const unsigned long before = caret_;
  switch (event.virtualKey()) {
    case IKeyboardEvent::pageDown:
    case IKeyboardEvent::pageUp: break;
    case IKeyboardEvent::up:
      if (caret_ > 0) moveCaret(static_cast<long>(caret_) - 1);
      break;
    case IKeyboardEvent::down:
      if (caret_ + 1 < objectCount()) moveCaret(static_cast<long>(caret_) + 1);
      break;
    case IKeyboardEvent::newLine:
      if (objectCount() > 0) notifyList(IControlEvent::enter);
      return false;
    default:
      return false;
  }
  // Up on the first row or Down on the last leaves the caret in place, and then no selection is
  // reported.
  if (caret_ != before && !subfile_->isMultSelect() && !subfile_->isExtSelect()) notifyList(IControlEvent::select);
  return true;
}

// Space selects the caret's row: it toggles with multiple selection and
// selects that row alone with extended selection. The key goes on.
bool AContainerControl::listCharacter(IKeyboardEvent& event) {
  if (event.character() != ' ' || objectCount() == 0) return false;
  const unsigned long n = caret_ + 1;
  if (subfile_->isMultSelect()) {
    subfile_->selectRecord(n, subfile_->recordAt(n)->selected ? 0 : 1);
  } else {
    // Extended selection clears the other rows first, and the row becomes the new anchor for a
    // later Shift click.
    if (subfile_->isExtSelect()) subfile_->selectRecord(0, 0);
    subfile_->selectRecord(n, 1);
    anchor_ = caret_;
  }
  repaint();
  notifyList(IControlEvent::select);
  return false;
}

void AContainerControl::notifyList(unsigned short code) {
  // The grid sends itself the command in its own name, with its id and the code in the first
  // parameter and the list's handle in the second, so handlers attached to the grid see a control
  // notification.
  sendEvent(IMessageId::command, IEventData(static_cast<unsigned short>(id()), code),
            IEventData(static_cast<unsigned long>(list_->handle().asUnsigned())));
}

bool AContainerControl::defaultProcessing(IEvent& event) {
  const long visible = std::max(1L, static_cast<long>(numberOfVisibleRecords()));
  switch (event.eventId()) {
    case GridEvent::pageUp:
      setTop(static_cast<long>(top_) - visible);
      // setTop has limited the page to the list's ends, so the caret follows the row that really
      // became the top one.
      moveCaret(static_cast<long>(top_));
      return true;
    case GridEvent::pageDown:
      setTop(static_cast<long>(top_) + visible);
      moveCaret(static_cast<long>(top_));
      return true;
    case GridEvent::pageTop:
    case GridEvent::pageEnd:
      return true;
    case GridEvent::firstRecord: moveCaret(0); return true;
    // In an empty list this passes -1, which moveCaret ignores because there are no rows.
    case GridEvent::lastRecord: moveCaret(static_cast<long>(objectCount()) - 1); return true;
    case GridEvent::previousRecord: moveCaret(static_cast<long>(caret_) - 1); return true;
    case GridEvent::nextRecord: moveCaret(static_cast<long>(caret_) + 1); return true;
    case GridEvent::columnSelect: {
      // The event gives the heading's view position from 1: the third heading asks the mapper for
      // position 2. A position without a column is left to others.
      const int d = mapper_.getDataColumn(static_cast<int>(event.parameter1().asLong()) - 1);
      if (d < 0) return false;
      // The same column chosen again turns the order round; another column starts ascending.
      sort(d + 1, sortColumn_ == d + 1 ? !sortAscending_ : 1);
      return true;
    }
    default:
      return IWindow::defaultProcessing(event);
  }
}

void AContainerControl::sort(int dataColumn, int ascending) {
  // The editor knows its record by number, and sorting gives the numbers to other records, so the
  // text must be handed over before.
  if (editing_) endOpenEdit(0);
  // If the subfile does not sort, the remembered column and direction stay as they were, and the
  // next choice still turns round the order that is shown.
  if (!subfile_->sort(static_cast<unsigned long>(dataColumn), ascending)) return;
  sortColumn_ = dataColumn;
  sortAscending_ = ascending ? 1 : 0;
  // The rows come back in their new order, none selected.
  subfile_->selectRecord(0, 0);
}

// --- editing ---------------------------------------------------------------------------

int AContainerControl::editObject(unsigned long row, unsigned long dataColumn) {
  // Rows and columns count from 0 here and from 1 in the subfile. The answer is 1 when the editor
  // stands open on this cell, else 0.
  if (row >= objectCount() || dataColumn >= columnCount()) return 0;
  // An editor already open stays as it is, with what was typed in it.
  if (subfile_->isEditing())
    return subfile_->editedRecord() == row + 1 && subfile_->editedColumn() == dataColumn + 1 ? 1 : 0;
  if (!subfile_->isCellEditable(row + 1, dataColumn + 1)) return 0;
  scrollIfOutOfBoundary(row, dataColumn);
  if (!subfile_->isEditing()) {
    // The subfile routes the opening and asks for the editor (editCell).
    subfile_->setIndex(row + 1);
    // The record and the field are set as the current ones before openEdit, which is given no cell
    // of its own.
    subfile_->setFieldNumber(dataColumn + 1);
    subfile_->openEdit();
    // The subfile may decline the opening; editing_ is set just by handleOpenEdit and so tells
    // what happened.
    return editing_ ? 1 : 0;
  }
  handleOpenEdit(static_cast<int>(dataColumn), static_cast<int>(row), static_cast<int>(top_));
  return 1;
}

void AContainerControl::focusGrid() { list_->setFocus(); }

void AContainerControl::columnChanged(unsigned long dataColumn) {
  if (dataColumn >= columns_.size()) return;
  // The whole definition is applied again, so the width and visibility come from it and not from
  // what was on the screen.
  applyColumnSpec(dataColumn);
  recordWidth_ = 0;
  recalcRecordSize();
  repaint();
}

void AContainerControl::showColumn(unsigned long dataColumn, int show) {
  if (dataColumn >= columns_.size()) return;
  columns_[dataColumn]->show(show);
  recordWidth_ = 0;
  recalcRecordSize();
  repaint();
}

void AContainerControl::scrollToRow(unsigned long row) {
  if (row < objectCount()) scrollToObject(objectAt(row));
}

bool AContainerControl::editCell(unsigned long row, unsigned long dataColumn) {
  if (destroying_ || row >= objectCount() || dataColumn >= columnCount()) return false;
  if (!subfile_->isCellEditable(row + 1, dataColumn + 1)) return false;
  // An editor open on another cell is not taken away from it; the caller has to end that edit
  // first. The same cell may be asked for again.
  if (editing_ && (editRow_ != static_cast<int>(row) || editColumn_ != static_cast<int>(dataColumn))) return false;
  scrollIfOutOfBoundary(row, dataColumn);
  ACnrEvent event{this, objectAt(row), columnAt(dataColumn)};
  subfile_->beginEdit(event);
  // beginEdit may refuse, or leave the subfile at another cell. The editor is placed just when the
  // subfile confirms this very cell, so the two cannot disagree about what is being edited.
  if (!subfile_->isEditing() || subfile_->editedRecord() != row + 1 || subfile_->editedColumn() != dataColumn + 1)
    return false;
  handleOpenEdit(static_cast<int>(dataColumn), static_cast<int>(row), static_cast<int>(top_));
  return true;
}

IString AContainerControl::editorText() const {
  return current_ ? current_->text() : IString();
}

void AContainerControl::loadCombxList(ASubfileColumn* column) {
  if (!comboEditor_ || !column) return;
  // The list is filled anew for each cell, as one combo box serves all columns. Values that are
  // blank after stripping are left out.
  comboEditor_->removeAll();
  for (IString v : subfile_->columnValues(column->columnNumber())) {
    const IString stripped = v.strip();
    if (stripped.length() > 0) comboEditor_->addAsLast(stripped);
  }
}

IString AContainerControl::getFieldTextAt(int column, int row) {
  // Besides giving the text this remembers the row. endOpenEdit hands the text back only while
  // fetchedRow_ is set, so a cell must have been read through here before its edit can be stored.
  fetchedRow_ = row >= 0 && static_cast<unsigned long>(row) < objectCount() ? objectAt(static_cast<unsigned long>(row))
                                                                             : nullptr;
  if (!fetchedRow_ || column < 0) return IString();
  const ASubfileRecord& r = *subfile_->recordAt(static_cast<unsigned long>(row) + 1);
  return static_cast<std::size_t>(column) < r.display.size() ? r.display[static_cast<std::size_t>(column)] : IString();
}

void AContainerControl::handleOpenEdit(int c, int r, int topIndex) {
  // The cell must exist and the subfile must already be editing it. This serves both the first
  // opening and a move to the next cell, when an editor is still on the screen.
  const SubfileColumnSpec& spec = *subfile_->columnSpec(static_cast<unsigned long>(c + 1));
  IControl* next = nullptr;
  // A cell starts from its own text; a value the subfile refused comes back
  // as it was typed.
  IString start = subfile_->isValueAccepted() ? getFieldTextAt(c, r) : subfile_->editorText();
  // A number chosen from a list starts as the list shows its values: the
  // record's digits through the column's plain edit word.
  if (spec.valueList && spec.numeric && r >= 0 && static_cast<unsigned long>(r) < objectCount()) {
    const IString& digits = subfile_->recordAt(static_cast<unsigned long>(r) + 1)->data[static_cast<std::size_t>(c)];
    start = EditWord(spec.length, spec.decimals)
                .formatDisplayValue(ZonedDecimal(spec.length, spec.decimals).zonedDecimalToNumeric(digits));
  }
  const QString text = QString::fromStdString(IString(start).strip().str());
  if (spec.valueList) {
    // Each editor is made at its first use and then kept; fontChanged therefore has to pass new
    // fonts on to those that exist.
    if (!comboEditor_) {
      comboEditor_ = std::make_unique<IComboBox>(comboBoxId, list_.get(), list_.get(), IRectangle(),
                                                 IComboBox::readOnlyDropDown);
      widgetOf(comboEditor_.get())->setFont(dataFont_);
    }
    // The values go in before the text, so that the cell's value can be found among them in a list
    // that takes no typing.
    loadCombxList(static_cast<ASubfileColumn*>(columnAt(static_cast<unsigned long>(c))));
    comboEditor_->setText(IString(text.toStdString()));
    next = comboEditor_.get();
    // 2 stands for the value list and 1 for the line editor. Up and Down, pastes and the editor's
    // least width depend on it.
    editKind_ = 2;
  } else {
    if (!lineEditor_) {
      lineEditor_ = std::make_unique<IMultiLineEdit>(multiLineEditId, list_.get(), list_.get(), IRectangle());
      lineEditor_->setLimit(lineEditorLimit);
      auto* edit = static_cast<QPlainTextEdit*>(widgetOf(lineEditor_.get()));
      edit->setFont(dataFont_);
      edit->setContextMenuPolicy(Qt::NoContextMenu);
      edit->setAcceptDrops(false);
      edit->viewport()->setAcceptDrops(false);
      // A multiple-line widget serves as a one-line field: without scroll bars, wrapping and a
      // wide margin its text fits into the editor's height of one and a half rows.
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->document()->setDocumentMargin(1);
      // The guard sends a paste event to the editor window and not the text itself, so the paste
      // takes the way through EditorHandlers, where the subfile can refuse it. The editor widget
      // owns the guard.
      auto* guard = new PasteGuard([this] { lineEditor_->sendEvent(IMessageId::paste); });
      guard->setParent(edit);
      // Keys arrive at the editor widget and mouse events at its viewport, so the guard watches
      // both.
      edit->installEventFilter(guard);
      edit->viewport()->installEventFilter(guard);
      edit->viewport()->installEventFilter(new SelectAllOnDoubleClick(edit));
    }
    lineEditor_->setText(IString(text.toStdString()));
    // The editor shows the colours of the cell it covers (the last cell).
    try {
      lineEditor_->setBackgroundColor(subfile_->getCellColorNew(0));
      lineEditor_->setForegroundColor(subfile_->getCellColorNew(1));
    } catch (const IException&) {
      lineEditor_->resetColors();
    }
    // The column's keyboard rules: refused keys, sign and decimal placement,
    // capitals, and an edited number giving way to the first key; a
    // re-opened refused value is edited from where it stands. Edit code "Z"
    // shows no sign, so none may be typed.
    dropEditRules();
    const int signs = !(spec.editType == FieldAttrs::EDITCODE && spec.editCode == 'Z');
    editRules_ = std::make_unique<TarsinKeyboardHandler>(
        lineEditor_.get(), TarsinKeyboardHandler::MULTILINEEDIT,
        spec.numeric ? FieldAttrs::NUMERIC : FieldAttrs::CHARACTER,
        static_cast<FieldAttrs::EDITTYPES>(spec.editType), spec.length, spec.decimals, signs,
        subfile_->isValueAccepted());
    editRules_->setConvertToUpperCase(spec.upperCase);
    // What the first key of a number restores: the plain value of its digits.
    IString restore = IString(text.toStdString());
    if (spec.numeric && r >= 0 && static_cast<unsigned long>(r) < objectCount())
      restore = ZonedDecimal(spec.length, spec.decimals)
                    .zonedDecimalToNumeric(subfile_->recordAt(static_cast<unsigned long>(r) + 1)->data[static_cast<std::size_t>(c)]);
    editRules_->setRestoreValue(restore);
    // With the column's automatic selection the whole text is selected.
    if (spec.autoSelect) static_cast<QPlainTextEdit*>(widgetOf(lineEditor_.get()))->selectAll();
    editRules_->handleEventsFor(lineEditor_.get());
    next = lineEditor_.get();
    editKind_ = 1;
  }
  if (next != lineEditor_.get()) dropEditRules();
  // Hiding one editor and focusing another makes the old one lose the focus. While ending_ is set,
  // editorLostFocus ignores that; otherwise the edit being opened would be ended here.
  ending_ = 1;
  if (current_ && current_ != next) {
    editorHandlers_->detach(current_);
    current_->hide();
  }
  // The same editor moves on to another cell. Its handler comes off so that it is not attached
  // twice below, and so that it is attached after the edit rules just made.
  if (current_ == next && editing_) editorHandlers_->detach(current_);
  current_ = next;
  editRow_ = r, editColumn_ = c;
  editObject_ = objectAt(static_cast<unsigned long>(r));
  editColumnObject_ = columnAt(static_cast<unsigned long>(c));
  editing_ = 1;
  placeEditor(topIndex);
  editorHandlers_->attach(current_);
  // The subfile's own handlers of the line editor come after the grid's,
  // so they see its keys and its focus first.
  if (current_ == lineEditor_.get()) subfile_->editorOpened(lineEditor_.get());
  current_->show();
  // The focus comes after show, because a hidden widget cannot hold it.
  current_->setFocus();
  ending_ = 0;
  repaint();
}

void AContainerControl::placeEditor(unsigned long topIndex) {
  if (!current_ || editRow_ < 0) return;
  const int view = mapper_.getViewColumn(editColumn_);
  const long h = static_cast<long>(rowHeight_);
  // The editor begins 5 pixels left of the cell's text, but not outside the list, and is 5 pixels
  // wider in return.
  const long leftEdge = std::max(0L, getGridPosAt(view) + static_cast<long>(textInset_) - hOffset_ - 5);
  const long width = static_cast<long>(columnWidthAt(editColumn_)) - static_cast<long>(textInset_) + 5;
  const long height = h * 3 / 2;
  const long rowTop = (editRow_ - static_cast<long>(topIndex)) * h;
  // The editor is taller than its row and stands out on both sides. With rows of 20, the row at 40
  // gives a bottom of 40 + 20 + 6 = 66 and a height of 30, so the editor runs from 36 to 66.
  const long bottom = rowTop + h + h * 3 / 10;
  // A combo box is at least as wide as it needs for its values and button.
  const long least = editKind_ == 2 ? widgetOf(current_)->sizeHint().width() : 10;
  editorRect_ = IRectangle(leftEdge, bottom - height, leftEdge + std::max(width, least), bottom);
  current_->moveSizeTo(editorRect_);
}

void AContainerControl::dropEditRules() {
  // The rules exist from the opening of the line editor until this call, so the subfile hears of
  // one closing for each opening, however often this is called.
  if (!editRules_) return;
  editRules_->stopHandlingEventsFor(lineEditor_.get());
  editRules_.reset();
  subfile_->editorClosed(lineEditor_.get());
}

void AContainerControl::hideEditor() {
  if (!current_) return;
  // Hiding takes the focus from the editor; the mark keeps that loss from ending the edit a second
  // time.
  ending_ = 1;
  editorHandlers_->detach(current_);
  dropEditRules();
  // Asked before the editor is hidden, since a hidden one no longer has the focus. The list gets
  // the focus just when the editor had it, and not when the user has gone to another window.
  const bool hadFocus = current_->hasFocus();
  current_->hide();
  editing_ = 0;
  editRow_ = editColumn_ = -1;
  if (hadFocus) list_->setFocus();
  ending_ = 0;
  repaint();
}

bool AContainerControl::editorKey(IKeyboardEvent& event) {
  if (event.isUpTransition() || !editing_) return false;
  SubfileKey key;
  switch (event.virtualKey()) {
    case IKeyboardEvent::esc:
      // Escape cancels: the typed text is not handed to the subfile.
      endOpenEdit(1);
      return true;
    case IKeyboardEvent::tab: key = event.isShiftDown() ? SubfileKey::BackTab : SubfileKey::Tab; break;
    // A value list keeps Up and Down for moving within its values.
    case IKeyboardEvent::up:
      if (editKind_ != 1) return false;
      key = SubfileKey::Up;
      break;
    case IKeyboardEvent::down:
      if (editKind_ != 1) return false;
      key = SubfileKey::Down;
      break;
    case IKeyboardEvent::enter: key = SubfileKey::Enter; break;
    default:
      return false;
  }
  // The subfile must have the text before it handles the key, because the key may check and store
  // the value. The second value tells whether the user changed anything.
  subfile_->setEditorText(editorText(), editRules_ && editRules_->hasChanged());
  ending_ = 1;
  subfile_->virtualKeyPress(key);
  ending_ = 0;
  // The subfile decides what the key led to. If it is still editing, at the next cell or at a
  // refused value, the editor goes to the cell it names, with its numbers from 1 turned into
  // numbers from 0; otherwise the editor goes.
  if (subfile_->isEditing()) {
    scrollIfOutOfBoundary(subfile_->editedRecord() - 1, subfile_->editedColumn() - 1);
    handleOpenEdit(static_cast<int>(subfile_->editedColumn()) - 1, static_cast<int>(subfile_->editedRecord()) - 1,
                   static_cast<int>(top_));
  } else {
    hideEditor();
  }
  return true;
}

bool AContainerControl::editorLostFocus() {
  // Focus changes that the grid causes itself carry ending_ and are passed over; just a loss from
  // outside ends the edit.
  if (ending_ || !editing_) return false;
  endOpenEdit(0);
  return true;
}

int AContainerControl::endOpenEdit(int cancel) {
  if (!editing_) return 1;
  if (destroying_) return 1;
  ending_ = 1;
  // The text goes to the subfile unless cancelled; the editor goes before
  // the subfile hears of the end, so that one it opens then stays open.
  ACnrEvent event{this, editObject_, editColumnObject_};
  // Text is handed over only for a row that getFieldTextAt has fetched; otherwise the edit ends
  // without a change.
  if (!cancel && fetchedRow_) {
    subfile_->setEditorText(editorText(), editRules_ && editRules_->hasChanged());
    subfile_->reallocateString(event);
  }
  hideEditor();
  ending_ = 0;
  subfile_->endEdit(event);
  // normalEnd_ works for one edit: when it is 0 this end is not reported as a normal one, and the
  // flag is set again at once for the next edit.
  if (normalEnd_) subfile_->editEndedNormally();
  normalEnd_ = 1;
  return 1;
}

bool AContainerControl::pasteIntoEditor() {
  if (!editing_ || editKind_ != 1) return false;
  IString pasted;
  // With nothing delivered for the paste the event still counts as handled, so the editor does not
  // paste by itself.
  if (!subfile_->paste(pasted)) return true;
  // The text goes in at the caret, over the selection, as far as the
  // editor's limit leaves room: what the user typed stays.
  auto* edit = static_cast<QPlainTextEdit*>(widgetOf(lineEditor_.get()));
  QTextCursor cursor = edit->textCursor();
  // The selected text will be replaced and does not count against the limit. With 1020 characters,
  // 10 of them selected, 1010 are kept and 14 fit, so a paste of 20 is cut to 14.
  const qsizetype kept = edit->toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart());
  const qsizetype room = std::max<qsizetype>(0, qsizetype(lineEditorLimit) - kept);
  cursor.insertText(QString::fromStdString(pasted.str()).left(room));
  edit->setTextCursor(cursor);
  subfile_->setEditorText(editorText());
  return true;
}

// --- colours and fonts -------------------------------------------------------------------

IColor AContainerControl::foregroundColor() const { return toIColor(foreground_); }
IColor AContainerControl::backgroundColor() const { return toIColor(background_); }

AContainerControl& AContainerControl::setForegroundColor(const IColor& color) {
  foreground_ = toQColor(color);
  repaint();
  return *this;
}

AContainerControl& AContainerControl::setBackgroundColor(const IColor& color) {
  background_ = toQColor(color);
  repaint();
  return *this;
}

AContainerControl& AContainerControl::resetForegroundColor() {
  return setForegroundColor(toIColor(QApplication::palette().color(QPalette::Text)));
}

// White, whatever the palette says; resetColorToDefault takes the palette's base colour for the
// same area.
AContainerControl& AContainerControl::resetBackgroundColor() { return setBackgroundColor(IColor(255, 255, 255)); }

IColor AContainerControl::getHeadingColor(int foreground) const {
  return toIColor(foreground ? headingForeground_ : headingBackground_);
}

void AContainerControl::setHeadingColor(int foreground, const IColor& color) {
  (foreground ? headingForeground_ : headingBackground_) = toQColor(color);
  heading_->refresh();
}

void AContainerControl::resetColorToDefault(int area) {
  const QPalette& palette = QApplication::palette();
  // 0 and 1 are the background and the text of the rows, 2 and 3 those of the heading; other
  // numbers change nothing.
  switch (area) {
    case 0: setBackgroundColor(toIColor(palette.color(QPalette::Base))); break;
    case 1: setForegroundColor(toIColor(palette.color(QPalette::Text))); break;
    case 2: setHeadingColor(0, toIColor(palette.color(QPalette::Base))); break;
    case 3: setHeadingColor(1, toIColor(palette.color(QPalette::Text))); break;
    default: break;
  }
}

void AContainerControl::fontChanged(int area) {
  // The metrics come first, because the columns are sized from the new character width.
  updateTextMetrics();
  if (area == 2) {
    // Area 2 is the font of the data. Its columns take new widths from their characters only in a
    // grid whose columns can be dragged; in others they keep their pixels.
    if (dragColumns_) {
      for (auto& c : columns_) c->sizeChanged();
      recalcRecordSize();
    }
    widgetOf(list_.get())->setFont(dataFont_);
    if (lineEditor_) widgetOf(lineEditor_.get())->setFont(dataFont_);
    if (comboEditor_) widgetOf(comboEditor_.get())->setFont(dataFont_);
  }
  // Needed for either font: the heading's changes the height of the band, and the data's the
  // height of the rows and with it the scroll bars.
  layoutChildren();
}

void AContainerControl::setBold(int on) {
  // currentFont() goes by the font area last chosen, and fontChanged has to be told the same one:
  // 1 for the heading, 2 for the data.
  currentFont().setBold(on != 0);
  fontChanged(fontArea_ == 1 ? 1 : 2);
}

void AContainerControl::setItalic(int on) {
  currentFont().setItalic(on != 0);
  fontChanged(fontArea_ == 1 ? 1 : 2);
}

void AContainerControl::setUnderscore(int on) {
  currentFont().setUnderline(on != 0);
  fontChanged(fontArea_ == 1 ? 1 : 2);
  (fontArea_ == 1 ? headingFontDefault_ : dataFontDefault_) = 0;
}

void AContainerControl::setPointSize(unsigned long points) {
  currentFont().setPointSize(static_cast<int>(points));
  fontChanged(fontArea_ == 1 ? 1 : 2);
  (fontArea_ == 1 ? headingFontDefault_ : dataFontDefault_) = 0;
}

void AContainerControl::setStrikeout(int on) {
  currentFont().setStrikeOut(on != 0);
  fontChanged(fontArea_ == 1 ? 1 : 2);
  (fontArea_ == 1 ? headingFontDefault_ : dataFontDefault_) = 0;
}

void AContainerControl::setName(const IString& face) {
  QFont font = dataFont_;
  font.setFamily(QString::fromStdString(face.str()));
  (fontArea_ == 1 ? headingFontDefault_ : dataFontDefault_) = 0;
  currentFont() = font;
  fontChanged(fontArea_ == 1 ? 1 : 2);
}

unsigned long AContainerControl::avgCharWidth() const {
  // The width of the letter a in the data font, without the percentage that setCharWidthAdj puts
  // into charWidth_.
  return static_cast<unsigned long>(QFontMetrics(dataFont_).horizontalAdvance(QLatin1Char('a')));
}

void AContainerControl::setFont(const IFont& font, int area) {
  // The cast is there because fontDataOf takes a font that may be changed; the font is just read
  // and copied here.
  const QFont& f = fontDataOf(const_cast<IFont&>(font));
  if (area == 1) {
    headingFont_ = f;
    fontChanged(1);
  } else {
    dataFont_ = f;
    fontChanged(2);
  }
}

IFont AContainerControl::getCurFont(int) const {
  IFont font;
  fontDataOf(font) = currentFont();
  return font;
}

void AContainerControl::resetFont(int area) {
  // Without an owner window the application's font steps in.
  const QFont owners = widgetOf(owner_) ? widgetOf(owner_)->font() : QApplication::font();
  if (area == 2) {
    dataFont_ = owners, dataFontDefault_ = 1;
    fontChanged(2);
  } else {
    headingFont_ = owners, headingFontDefault_ = 1;
    fontChanged(1);
  }
}

}  // namespace controlkit
