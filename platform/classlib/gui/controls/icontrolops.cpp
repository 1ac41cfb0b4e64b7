// The multi-line edit's lines, cursor and edit operations, the combination
// box's list, and the item heights of the lists.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/classlib/gui/controls/controlsupport.h"
#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

// The cast is unchecked: the control's widget must exist and be a QPlainTextEdit, since the
// callers use the pointer without a null test.
QPlainTextEdit* editOf(const IMultiLineEdit* e) { return static_cast<QPlainTextEdit*>(e->impl().widget.data()); }

// The last cursor position of the text (the position after its last character).
int endOf(const QPlainTextEdit* w) { return std::max(0, w->document()->characterCount() - 1); }

// In the text "abc", position 10 becomes 3, the place after the c. The smaller value is picked
// while both are unsigned long, so a huge position cannot turn negative in the cast to int.
int clampedPosition(const QPlainTextEdit* w, unsigned long position) {
  return static_cast<int>(std::min<unsigned long>(position, static_cast<unsigned long>(endOf(w))));
}

}  // namespace

// ---- multi-line edit --------------------------------------------------------------------

IMultiLineEdit& IMultiLineEdit::setLineText(unsigned long line, const IString& text) {
  QPlainTextEdit* w = editOf(this);
  QTextDocument* doc = w->document();
  QTextCursor cursor(doc);
  if (line >= static_cast<unsigned long>(doc->blockCount())) {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n") + toQ(text));
  } else {
    const QTextBlock block = doc->findBlockByNumber(static_cast<int>(line));
    cursor.setPosition(block.position());
    // A block's length counts its separator, so one less ends the selection before the line break
    // and the next line stays apart. A line "abc" at position 4 has length 4, and positions 4 to 7
    // are selected; insertText then replaces them.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(toQ(text));
  }
  keepLimit();
  return *this;
}

IMultiLineEdit& IMultiLineEdit::insertText(unsigned long position, const IString& text) {
  QPlainTextEdit* w = editOf(this);
  // A separate cursor on the document, so a selection the user has in the edit is not replaced by
  // the inserted text.
  QTextCursor cursor(w->document());
  cursor.setPosition(clampedPosition(w, position));
  cursor.insertText(toQ(text));
  keepLimit();
  return *this;
}

IMultiLineEdit& IMultiLineEdit::addAsLast(const IString& text) {
  QPlainTextEdit* w = editOf(this);
  QScrollBar* bar = w->verticalScrollBar();
  // Taken before the text goes in, because new lines raise the maximum and a view at the end would
  // no longer look so. A reader who has scrolled up keeps the place.
  const bool following = bar->value() >= bar->maximum();
  QTextCursor cursor(w->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(toQ(text));
  keepLimit();
  // The maximum is read afresh, since the insertion and keepLimit may both have moved it.
  if (following) bar->setValue(bar->maximum());
  return *this;
}

// Counted in characters from 0, each line break being one: in "ab\ncd" the second line starts at
// 3.
unsigned long IMultiLineEdit::cursorPosition() const {
  return static_cast<unsigned long>(editOf(this)->textCursor().position());
}

IMultiLineEdit& IMultiLineEdit::setCursorPosition(unsigned long position) {
  QPlainTextEdit* w = editOf(this);
  // textCursor() hands out a copy, so the move shows only once setTextCursor puts it back. Setting
  // the position without KeepAnchor also drops the selection.
  QTextCursor cursor = w->textCursor();
  cursor.setPosition(clampedPosition(w, position));
  w->setTextCursor(cursor);
  return *this;
}

unsigned long IMultiLineEdit::topLine() const {
  return static_cast<unsigned long>(std::max(0, editOf(this)->verticalScrollBar()->value()));
}

IMultiLineEdit& IMultiLineEdit::setTopLine(unsigned long line) {
  // The edit scrolls by lines: its scroll bar's value is the first line in sight.
  QScrollBar* bar = editOf(this)->verticalScrollBar();
  // A line beyond the scroll range goes to the furthest scroll position; the comparison comes
  // before the cast so that large values stay in range.
  bar->setValue(static_cast<int>(std::min<unsigned long>(line, static_cast<unsigned long>(bar->maximum()))));
  return *this;
}

// Counts blocks from 0, so a line wrapped over several rows counts once.
unsigned long IMultiLineEdit::cursorLine() const {
  return static_cast<unsigned long>(editOf(this)->textCursor().blockNumber());
}

IMultiLineEdit& IMultiLineEdit::setCursorLine(unsigned long line) {
  QPlainTextEdit* w = editOf(this);
  QTextDocument* doc = w->document();
  QTextCursor cursor = w->textCursor();
  // A line past the last puts the cursor at the end of the text, not at the start of the last
  // line: with three lines, 2 gives the start of the third and 3 its end.
  if (line >= static_cast<unsigned long>(doc->blockCount())) cursor.setPosition(endOf(w));
  else cursor.setPosition(doc->findBlockByNumber(static_cast<int>(line)).position());
  w->setTextCursor(cursor);
  return *this;
}

bool IMultiLineEdit::hasSelection() const { return editOf(this)->textCursor().hasSelection(); }

IMultiLineEdit& IMultiLineEdit::cut() {
  editOf(this)->cut();
  return *this;
}

IMultiLineEdit& IMultiLineEdit::copy() {
  editOf(this)->copy();
  return *this;
}

IMultiLineEdit& IMultiLineEdit::paste() {
  editOf(this)->paste();
  // Pasting can lengthen the text, so it is followed by keepLimit like the other insertions; cut
  // and clear only shorten it.
  keepLimit();
  return *this;
}

// Removes the selected text alone, not the whole contents, and unlike cut leaves the clipboard as
// it was. Without a selection nothing changes.
IMultiLineEdit& IMultiLineEdit::clear() {
  QPlainTextEdit* w = editOf(this);
  QTextCursor cursor = w->textCursor();
  cursor.removeSelectedText();
  w->setTextCursor(cursor);
  return *this;
}

IMultiLineEdit& IMultiLineEdit::undo() {
  editOf(this)->undo();
  return *this;
}

bool IMultiLineEdit::isUndoable() const { return editOf(this)->document()->isUndoAvailable(); }

// ---- combination box -------------------------------------------------------------------

namespace {
QComboBox* boxOf(const IComboBox* c) { return static_cast<QComboBox*>(c->impl().widget.data()); }
}  // namespace

IComboBox& IComboBox::showList() {
  if (kind() != simple) boxOf(this)->showPopup();
  return *this;
}

// The kind is kept as a property on the widget; one that was not set reads as 0.
IComboBox::Kind IComboBox::kind() const { return static_cast<Kind>(boxOf(this)->property("ostrinKind").toInt()); }

IComboBox& IComboBox::setIntegralHeight(bool on) {
  QComboBox* box = boxOf(this);
  box->setProperty("ostrinIntegralHeight", on);
  // Whole items in the place of the window, else the list's own number.
  const int itemHeight = std::max(1, box->view()->sizeHintForRow(0));
  // Worked out once, from the box's present height and its first row: a box 100 high with rows of
  // 16 shows 6 items. An empty list gives a row height of -1, which the lower bound of 1 above
  // keeps out of the division.
  box->setMaxVisibleItems(on ? std::max(1, box->height() / itemHeight) : 10);
  return *this;
}

bool IComboBox::isIntegralHeight() const { return boxOf(this)->property("ostrinIntegralHeight").toBool(); }

unsigned long IComboBox::limit() const {
  return static_cast<unsigned long>(boxOf(this)->property(kTypedTextLimit).toInt());
}

IComboBox& IComboBox::setTopItem(unsigned long index) {
  QComboBox* box = boxOf(this);
  // An index past the end is ignored. The list only scrolls; the chosen item stays the same.
  if (index < static_cast<unsigned long>(box->count()))
    box->view()->scrollTo(box->model()->index(static_cast<int>(index), 0), QAbstractItemView::PositionAtTop);
  return *this;
}

IComboBox& IComboBox::setFieldExit(bool on) {
  boxOf(this)->setProperty("ostrinFieldExit", on);
  return *this;
}

bool IComboBox::isFieldExit() const { return boxOf(this)->property("ostrinFieldExit").toBool(); }

// Follows the focus chain from this box until a field takes the focus, or until the chain comes
// round to the box again, which gives false and leaves the focus alone.
bool IComboBox::moveFocusToNextField() {
  QWidget* self = boxOf(this);
  for (QWidget* w = self->nextInFocusChain(); w && w != self; w = w->nextInFocusChain()) {
    if (!w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    auto* combo = qobject_cast<QComboBox*>(w);
    // The entry field inside an editable box is a widget of its own in the chain; looking at its
    // parent makes the two count as one field.
    if (!combo) combo = qobject_cast<QComboBox*>(w->parentWidget());
    const bool field = qobject_cast<QLineEdit*>(w) && !combo;
    // This box's own inner entry field is passed over too, else the focus would stay where it is.
    if (combo == self) continue;
    // A plain entry field always qualifies, another combination box only with field exit on;
    // buttons, lists and the like are skipped. For a box the focus goes to the box itself, not to
    // its inner field.
    if (field || (combo && combo->property("ostrinFieldExit").toBool())) {
      (combo ? static_cast<QWidget*>(combo) : w)->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

// ---- item heights ----------------------------------------------------------------------

unsigned long IBaseListControl::itemHeight() const {
  QWidget* w = impl().widget.data();
  QAbstractItemView* view = nullptr;
  if (auto* list = qobject_cast<QListWidget*>(w)) view = list;
  else if (auto* box = qobject_cast<QComboBox*>(w)) view = box->view();
  if (!view) return 1;
  // An empty list draws its items as high as the font's lines.
  const int row = view->model() && view->model()->rowCount() > 0 ? view->sizeHintForRow(0) : -1;
  // The result is at least 1, so a caller may divide by it.
  return static_cast<unsigned long>(std::max(1, row > 0 ? row : view->fontMetrics().height()));
}

unsigned long IListBox::itemAt(const IPoint& point) const {
  auto* list = qobject_cast<QListWidget*>(impl().widget.data());
  if (!list || point.x() < 0 || point.y() < 0) return notFound;
  QListWidgetItem* item = list->itemAt(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
  return item ? static_cast<unsigned long>(list->row(item)) : notFound;
}

unsigned long IListBox::topIndex() const {
  auto* list = qobject_cast<QListWidget*>(impl().widget.data());
  // Probes the item just inside the top left corner. An empty list gives 0, the same as a list
  // with its first item on top.
  QListWidgetItem* item = list ? list->itemAt(QPoint(1, 1)) : nullptr;
  return item ? static_cast<unsigned long>(list->row(item)) : 0;
}

IListBox& IListBox::setTopIndex(unsigned long index) {
  auto* list = qobject_cast<QListWidget*>(impl().widget.data());
  if (!list || index >= static_cast<unsigned long>(list->count())) return *this;
  // Every item laid out first, so that the scroll range reaches the last.
  list->doItemsLayout();
  list->scrollToItem(list->item(static_cast<int>(index)), QAbstractItemView::PositionAtTop);
  return *this;
}

unsigned long IBaseListControl::itemAreaHeight() const {
  QWidget* w = impl().widget.data();
  // The frame's inside, which follows a new size at once (the viewport only
  // once the size has been laid out).
  if (auto* list = qobject_cast<QListWidget*>(w))
    return static_cast<unsigned long>(std::max(0, list->contentsRect().height()));
  // For other widgets, such as a combination box, the full height counts, frame included.
  return static_cast<unsigned long>(std::max(0, w->height()));
}

// ---- list tab stops and extent ------------------------------------------------------

namespace {

// Draws a list's items with tabs stopping every `tab` pixels (0: the
// default stops) and makes each item at least `extent` pixels wide, so that
// the list scrolls across that width.
class TabbedItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Set from outside by setTabStops and setHorizontalExtent, which must call relayOut afterwards
  // because both values alter the item sizes.
  int tab = 0, extent = 0;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (tab <= 0) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The style draws background, selection and icon first; the text has to follow, or the
    // background would cover it.
    const CellText cell = drawCellWithoutText(painter, opt);
    const QRect& textRect = cell.rect;
    const int margin = cell.margin;
    QTextLayout layout(cell.text, opt.font);
    layOut(layout, tab);
    const QRectF line = layout.boundingRect();
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                      opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The text line is laid out far wider than any cell, so the clip is what cuts it off at the
    // cell's edge.
    painter->setClipRect(textRect);
    layout.draw(painter, QPointF(textRect.left() + margin, textRect.top() + (textRect.height() - line.height()) / 2));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (tab > 0) {
      // The text's width at these stops in place of its width at the default ones.
      QStyleOptionViewItem opt(option);
      initStyleOption(&opt, index);
      // Only the difference is added, so the style's margins and icon space stay counted: a hint
      // of 120 whose text grows from 100 to 130 becomes 150.
      const qreal change = textWidth(opt.text, opt.font, tab) - textWidth(opt.text, opt.font, 0);
      size.setWidth(size.width() + static_cast<int>(std::ceil(change)));
    }
    // The extent is a lower bound; an item that needs more keeps its own width.
    size.setWidth(std::max(size.width(), extent));
    return size;
  }

private:
  // Lays the text out on one line with stops every `tab` pixels.
  static void layOut(QTextLayout& layout, int tab) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // With 0 the option keeps its default stops, which sizeHint measures for comparison.
    if (tab > 0) option.setTabStopDistance(tab);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the whole text fits on the single line created; a line must be created
    // between beginLayout and endLayout.
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();
  }
  static qreal textWidth(const QString& text, const QFont& font, int tab) {
    QTextLayout layout(text, font);
    layOut(layout, tab);
    return layout.boundingRect().width();
  }
};

// Installs the delegate on first use and returns the same one later, so tab stops and extent do
// not undo each other. The list is its parent and deletes it, as setItemDelegate takes no
// ownership. Null when the widget is not a QListWidget.
TabbedItemDelegate* tabbedDelegateOf(const IListBox* box) {
  auto* list = qobject_cast<QListWidget*>(box->impl().widget.data());
  if (!list) return nullptr;
  auto* delegate = dynamic_cast<TabbedItemDelegate*>(list->itemDelegate());
  if (!delegate) {
    delegate = new TabbedItemDelegate(list);
    list->setItemDelegate(delegate);
  }
  return delegate;
}

// Item sizes changed: the view measures its (uniform) items again.
void relayOut(const IListBox* box) {
  // A reset drops the view's selection and scroll position along with its layout.
  if (auto* list = qobject_cast<QListWidget*>(box->impl().widget.data())) list->reset();
}

}  // namespace

IListBox& IListBox::setTabStops(unsigned long dialogUnits) {
  if (TabbedItemDelegate* delegate = tabbedDelegateOf(this)) {
    // A dialog unit across is a quarter of the font's mean letter width.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double letter = QFontMetricsF(impl().widget->font()).horizontalAdvance(letters) / letters.size();
    // Rounded to the nearest pixel: 10 units at a mean letter width of 7 make 17.5, so 18. 0 units
    // give 0, which brings the default stops back.
    delegate->tab = static_cast<int>(dialogUnits * letter / 4 + 0.5);
    relayOut(this);
  }
  return *this;
}

// Only looks for the delegate and does not install one, so asking leaves the list unchanged.
unsigned long IListBox::tabStopPixels() const {
  auto* list = qobject_cast<QListWidget*>(impl().widget.data());
  auto* delegate = list ? dynamic_cast<TabbedItemDelegate*>(list->itemDelegate()) : nullptr;
  return delegate ? static_cast<unsigned long>(delegate->tab) : 0;
}

IListBox& IListBox::setHorizontalExtent(unsigned long pixels) {
  if (TabbedItemDelegate* delegate = tabbedDelegateOf(this)) {
    // The cap of 1048576 pixels keeps the value well inside an int.
    delegate->extent = static_cast<int>(std::min<unsigned long>(pixels, 1ul << 20));
    relayOut(this);
  }
  return *this;
}

// ---- spin button ---------------------------------------------------------------------

namespace {
// Cast to the base class, which has all that is used here, so the kind of spin box does not
// matter.
QAbstractSpinBox* spinOf(const ISpinButton* b) { return static_cast<QAbstractSpinBox*>(b->impl().widget.data()); }
}  // namespace

ISpinButton& ISpinButton::setReadOnly(bool readOnly) {
  spinOf(this)->setReadOnly(readOnly);
  return *this;
}

bool ISpinButton::isReadOnly() const { return spinOf(this)->isReadOnly(); }

ISpinButton& ISpinButton::setAlignment(Alignment alignment) {
  const Qt::Alignment across = alignment == centered ? Qt::AlignHCenter : alignment == right ? Qt::AlignRight : Qt::AlignLeft;
  spinOf(this)->setAlignment(across | Qt::AlignVCenter);
  return *this;
}

ISpinButton::Alignment ISpinButton::alignment() const {
  const Qt::Alignment a = spinOf(this)->alignment();
  // Only the horizontal flags are looked at; whatever is neither centred nor right counts as left.
  return (a & Qt::AlignHCenter) ? centered : (a & Qt::AlignRight) ? right : left;
}

// Changes the caller's option: its text is emptied, so the caller must take the text from the
// returned cell.
CellText drawCellWithoutText(QPainter* painter, QStyleOptionViewItem& option) {
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  CellText cell;
  // Asked for before the text is cleared, because the style may work out the text's place from the
  // text itself.
  cell.rect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
  cell.text = option.text;
  option.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
  cell.margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  return cell;
}
