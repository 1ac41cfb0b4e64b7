// The host keystroke rules over the class library's entry field and
// multi-line edit.
#include "gui/controlkit/fields/keyboardhandler.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/windowimpl.h"

namespace controlkit {
namespace {

// Decides for each key whether the control may have it, by the host's rules for the field's data
// type. virtualKeyPress takes the editing and movement keys, characterKeyPress the typed
// characters; both return true when the key is dealt with here and false to let the control act on
// it. The checks work on the text before the key takes effect, so they compute what the result
// would be. The first key in a numeric field is special: it may replace the text by the restore
// value or empty it, and the control's character limit is then set to match.
QLineEdit* lineEditOf(IControl* control) { return qobject_cast<QLineEdit*>(control->impl().widget); }
QPlainTextEdit* editorOf(IControl* control) { return qobject_cast<QPlainTextEdit*>(control->impl().widget); }

// The first character of a key as a code point.
char32_t firstChar(const IString& key) {
  const QString q = toQ(key);
  return q.isEmpty() ? 0 : q.toUcs4().value(0);
}

bool isDoubleByteKey(const IString& key) { return isDoubleByteChar(firstChar(key)); }

// A line edit's limit, keeping its cursor and selection (Qt puts the
// cursor at the end whenever the limit changes).
void setLineLimit(QLineEdit* e, int limit) {
  // Selection and cursor are read before the limit changes, because the change loses them.
  const bool selected = e->hasSelectedText();
  const int start = e->selectionStart();
  const int length = static_cast<int>(e->selectedText().size());
  const int cursor = e->cursorPosition();
  e->setMaxLength(limit);
  if (selected) {
    // The selection's anchor stays where the user started it.
    if (cursor == start)
      e->setSelection(start + length, -length);
    else
      e->setSelection(start, length);
  } else {
    e->setCursorPosition(cursor);
  }
}

bool hasDoubleByte(const IString& text) {
  for (char32_t c : toQ(text).toUcs4())
    if (isDoubleByteChar(c)) return true;
  return false;
}

// 1-based position of the first of the characters, 0 when none.
long positionOf(const QString& text, const QString& chars) {
  // Positions count UTF-16 units, as Qt's cursor does. Being 1-based, they need 1 taken off before
  // they are compared with a selection.
  for (qsizetype i = 0; i < text.size(); ++i)
    if (chars.contains(text[i])) return static_cast<long>(i + 1);
  return 0;
}

}  // namespace

// The decimal symbol is read once here and serves the later key checks; 0 means that no separator
// can be typed.
TarsinKeyboardHandler::TarsinKeyboardHandler(IControl* control, CONTROLTYPES controlType,
                                             FieldAttrs::DATATYPES dataType, FieldAttrs::EDITTYPES editType,
                                             unsigned short length, unsigned short decimals, int signsAllowed,
                                             int firstKey)
    : lengthCheck_(length, dataType), control_(control), controlType_(controlType), dataType_(dataType),
      editType_(editType), length_(length), decimals_(decimals), decimal_(userDecimalSymbol()),
      firstKey_(firstKey), signsAllowed_(signsAllowed) {}

TarsinKeyboardHandler::~TarsinKeyboardHandler() = default;

void TarsinKeyboardHandler::setRestoreValue(const IString& value) {
  restore_ = value;
  if (dataType_ == FieldAttrs::NUMERIC && restore_.str().ends_with('+'))
    restore_ = IString(restore_.str().substr(0, restore_.length() - 1));
}

IString TarsinKeyboardHandler::controlText() const { return control_->text(); }

void TarsinKeyboardHandler::setControlText(const IString& text) { control_->setText(text); }

long TarsinKeyboardHandler::selectedLength() const {
  if (QLineEdit* e = lineEditOf(control_)) return e->hasSelectedText() ? static_cast<long>(e->selectedText().size()) : 0;
  if (QPlainTextEdit* m = editorOf(control_)) {
    const QTextCursor c = m->textCursor();
    return c.selectionEnd() - c.selectionStart();
  }
  return 0;
}

// Both ends of the range are inclusive, and a negative upper end means the end of the text: {2, 4}
// selects three characters, {0, -1} the whole text.
void TarsinKeyboardHandler::setCursor(IRange range) {
  if (QLineEdit* e = lineEditOf(control_)) {
    const long end = range.upper < 0 ? static_cast<long>(e->text().size()) : range.upper + 1;
    e->setSelection(static_cast<int>(range.lower), static_cast<int>(end - range.lower));
  } else if (QPlainTextEdit* m = editorOf(control_)) {
    QTextCursor c = m->textCursor();
    const long size = static_cast<long>(m->toPlainText().size());
    c.setPosition(static_cast<int>(range.lower));
    c.setPosition(static_cast<int>(range.upper < 0 ? size : range.upper + 1), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  }
}

// The selection as an inclusive range. A bare cursor at 3 gives {3, 3}, just as one selected
// character there does, so callers must ask selectedLength() to tell the two apart.
IRange TarsinKeyboardHandler::findCursor() const {
  if (QLineEdit* e = lineEditOf(control_)) {
    if (e->hasSelectedText()) {
      const long start = e->selectionStart();
      return {start, start + static_cast<long>(e->selectedText().size()) - 1};
    }
    return {e->cursorPosition(), e->cursorPosition()};
  }
  if (QPlainTextEdit* m = editorOf(control_)) {
    const QTextCursor c = m->textCursor();
    if (c.hasSelection()) return {c.selectionStart(), c.selectionEnd() - 1};
    return {c.position(), c.position()};
  }
  return {0, 0};
}

int TarsinKeyboardHandler::isReadOnlyField() const {
  if (QLineEdit* e = lineEditOf(control_)) return e->isReadOnly();
  if (QPlainTextEdit* m = editorOf(control_)) return m->isReadOnly();
  return 0;
}

void TarsinKeyboardHandler::setFieldLimit() {
  if (dataType_ != FieldAttrs::NUMERIC || controlType_ != ENTRYFIELD) return;
  QLineEdit* e = lineEditOf(control_);
  if (!e) return;
  // The separator and a sign take places beyond the digits: length 5 with 2 decimals gives 6, and
  // 7 once the text holds a sign. The text must therefore be set before this is called.
  int limit = length_ + (decimals_ > 0 ? 1 : 0);
  if (e->text().contains('+') || e->text().contains('-')) ++limit;
  setLineLimit(e, limit);
}

void TarsinKeyboardHandler::raiseLimit() {
  if (QLineEdit* e = lineEditOf(control_))
    setLineLimit(e, e->maxLength() + 1);
  else if (auto* m = dynamic_cast<IMultiLineEdit*>(control_); m && m->limit() > 0)
    m->setLimit(m->limit() + 1);
}

// Returns true so that a caller can return the result directly and the refused key never reaches
// the control.
bool TarsinKeyboardHandler::refuse() {
  IApplication::beep(kBeepFrequency, kBeepDuration);
  return true;
}

// sendEvent delivers at once, so the replacement character has been handled when this returns. The
// caller must then swallow the original key, or both would be entered.
void TarsinKeyboardHandler::resend(char32_t character) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&character, 1));
  QApplication::sendEvent(control_->impl().widget, &press);
}

IString TarsinKeyboardHandler::changedText(int noSelection, IRange selection, const IString& key,
                                           const IString& text, long) {
  const QString t = toQ(text);
  // Without a selection the rest starts at the cursor, otherwise after the last selected
  // character: "abcd" with {1, 2} selected and the key X gives "aXd".
  const QString after = t.mid(noSelection ? selection.lower : selection.upper + 1);
  return fromQ(t.left(selection.lower) + toQ(key) + after);
}

// Without a separator the field's decimals count as digits already used, since they are still
// owed. With 2 decimals, "123" has 5 digits, while "-12.3" has 3, one of them a typed decimal. A
// sign behind the decimals is not counted among them.
TarsinKeyboardHandler::NumericShape TarsinKeyboardHandler::shapeOf(const IString& text, long length) const {
  const QString t = toQ(text);
  NumericShape s;
  s.signPos = positionOf(t, "+-");
  s.decPos = decimal_ ? positionOf(t, QString(QChar(decimal_))) : 0;
  s.digits = length - (s.signPos ? 1 : 0) - (s.decPos ? 1 : 0) + (s.decPos ? 0 : decimals_);
  s.typedDecimals = s.decPos ? length - s.decPos - (s.decPos < s.signPos ? 1 : 0) : 0;
  return s;
}

int TarsinKeyboardHandler::fitsLength(int noSelection, IRange selection, const IString& key, const IString& text,
                                      long length) const {
  // A selection inside the text is replaced: the text grows by no more than
  // the key, and the control's limit holds the rest.
  if (!noSelection && !text.isEmpty() && selection.lower != length) return 1;
  // The key is simply appended, since only the count matters here and not its place.
  return lengthCheck_.isLengthOfStringValid(text + key);
}

int TarsinKeyboardHandler::isValidKeyPress(int noSelection, IRange selection, const IString& key, const IString& text,
                                           long length) {
  switch (dataType_) {
    case FieldAttrs::NUMERIC: return isValidKeyForNumeric(noSelection, selection, key, text, length);
    case FieldAttrs::DBCSONLY:
      if (!isDoubleByteKey(key)) return 0;
      break;
    case FieldAttrs::DBCSEITHER:
      if (!text.isEmpty()) {
        // Text of this type is all double-byte or all single-byte, so a key must match what is
        // already there. The first key into an empty field makes the choice, and the limit below
        // follows it.
        if (isDoubleByteKey(key) != hasDoubleByte(text)) return 0;
      } else if (QLineEdit* e = lineEditOf(control_); e && controlType_ == ENTRYFIELD) {
        setLineLimit(e, isDoubleByteKey(key) ? length_ - 2 : length_);
      }
      break;
    case FieldAttrs::DBCSOPEN:
      // The place of the key matters for mixed text, as each double-byte run costs 2 more. Two
      // double-byte characters count 6; a single byte after them gives 7, but between them it
      // splits the run and gives 9.
      return lengthCheck_.isLengthOfStringValid(changedText(noSelection, selection, key, text, length));
    default: break;
  }
  return fitsLength(noSelection, selection, key, text, length);
}

int TarsinKeyboardHandler::isValidKeyForNumeric(int noSelection, IRange selection, const IString& key,
                                                const IString& text, long length) {
  if (isDoubleByteKey(key)) return 0;
  char32_t c = firstChar(key);
  if (c == '+' || c == '-') return isValidSign(noSelection, selection, text, length);
  if (c >= '0' && c <= '9') return isValidNumeric(noSelection, selection, text, length);
  // A period stands for the decimal comma here; characterKeyPress later sends the comma in its
  // place.
  if (decimal_ == ',' && c == '.') c = ',';
  // The cast keeps a symbol above 0x7F from turning negative where char is signed, which would
  // never match the code point.
  if (decimal_ == 0 || c != static_cast<unsigned char>(decimal_)) return 0;
  const NumericShape s = shapeOf(text, length);
  if (!s.decPos) return decimals_ == 0 ? 0 : isValidDecimal(noSelection, selection, text, length);
  // A second separator is accepted only when the selection it replaces holds the first one.
  return !noSelection && selection.includes(s.decPos - 1);
}

// A sign may stand only at either end of the text, and a second one only in place of the first.
// Accepting a new sign has a side effect: the limit grows by one so that the control has room for
// it.
int TarsinKeyboardHandler::isValidSign(int noSelection, IRange selection, const IString& text, long length) {
  if (!signsAllowed_) return 0;
  const NumericShape s = shapeOf(text, length);
  if (s.signPos) return !noSelection && selection.includes(s.signPos - 1);
  const bool allowed = noSelection ? selection.lower == 0 || selection.lower == length
                                   : selection.lower == 0 || selection.upper >= length - 1;
  if (allowed) raiseLimit();
  return allowed;
}

int TarsinKeyboardHandler::isValidNumeric(int noSelection, IRange selection, const IString& text, long length) {
  const NumericShape s = shapeOf(text, length);
  // No digit may follow a trailing sign: in "12-" the sign is at 3, so a cursor at 3 is refused.
  // The next line likewise refuses a digit before a leading sign.
  if (s.signPos > 1 && selection.lower == s.signPos) return 0;
  if (noSelection && length > s.signPos && selection.lower < s.signPos) return 0;
  if (!noSelection && s.decPos && selection.includes(s.decPos - 1)) {
    // Replacing the separator turns the remaining digits into integer digits, with all decimals
    // owed again. For length 5 and 2 decimals, "12.34" with "2.3" selected leaves r = 4 - 3 + 1 =
    // 2 digits; with the key and 2 decimals that is 5, which fits. A selected sign was counted as
    // a digit, so it is added back.
    long r = s.digits - (selection.upper - selection.lower + 1) + 1;
    if (s.signPos && selection.includes(s.signPos - 1)) ++r;
    return r + 1 + decimals_ <= length_;
  }
  const bool selectionIsSign = s.signPos && selection.lower == s.signPos - 1 && selection.upper == s.signPos - 1;
  // With all digits used, a key must replace a digit; replacing just the sign would add one.
  if (s.digits >= length_) return !noSelection && !selectionIsSign && selection.lower != length;
  if (s.typedDecimals >= decimals_) {
    if (decimals_ == 0) return 1;
    // With the decimals complete, a digit fits only left of the separator: in "1.25" a cursor at 1
    // is accepted, at 2 refused.
    if (noSelection) return !s.decPos || selection.lower < s.decPos;
    // Overwriting a trailing sign would add one decimal too many.
    return !(selectionIsSign && s.signPos == length) && selection.lower != length;
  }
  if (!noSelection || (s.decPos && selection.lower >= s.decPos)) return 1;
  // Left of the separator (or with none yet): one more integer digit must fit.
  const long integerDigits = s.digits - (s.decPos ? s.typedDecimals : decimals_);
  // For length 5 and 2 decimals, "12" has 2 integer digits and takes a third; "123.4" already has
  // 3 and refuses a fourth.
  return integerDigits + 1 <= length_ - decimals_;
}

// Called only while the text has no separator. The digits right of the new one become decimals, so
// there may be no more of them than the field has.
int TarsinKeyboardHandler::isValidDecimal(int noSelection, IRange selection, const IString& text, long length) {
  const NumericShape s = shapeOf(text, length);
  if (s.signPos && s.signPos != length && selection.upper < s.signPos) return 0;
  if (s.signPos > 1 && selection.lower == s.signPos) return 0;
  if (selection.lower == length) return 1;
  // With 2 decimals and "1234", a cursor at 2 gives 4 - 3 + 1 = 2 digits behind it, which is
  // accepted; at 1 it gives 3, which is refused.
  const long following =
      (s.digits - decimals_) - (selection.upper + 1 - (s.signPos == 1 ? 1 : 0)) + (noSelection ? 1 : 0);
  return following <= decimals_;
}

// Removing the separator joins both digit groups into integer digits. For length 5 and 2 decimals,
// "1.25" leaves 3 + 2 = 5 and may lose it; "123.45" leaves 5 + 2 = 7 and may not. A removal that
// spares the separator passes.
int TarsinKeyboardHandler::removesSeparatorFitting(IRange removed) const {
  const IString text = controlText();
  const long length = static_cast<long>(toQ(text).size());
  const NumericShape s = shapeOf(text, length);
  if (!s.decPos || !removed.includes(s.decPos - 1)) return 1;
  const long remaining = length - (s.signPos ? 1 : 0) - (removed.upper - removed.lower + 1);
  return remaining + decimals_ <= length_;
}

// A bare cursor's range names the character to its right, which is just what Delete removes.
int TarsinKeyboardHandler::isValidDeleteForDecimal() { return removesSeparatorFitting(findCursor()); }

int TarsinKeyboardHandler::isValidBackSpaceForDecimal() {
  IRange removed = findCursor();
  if (selectedLength() == 0) {
    // At the start of the text Backspace removes nothing, so there is nothing to refuse.
    if (removed.lower == 0) return 1;
    removed = {removed.lower - 1, removed.lower - 1};  // the character left of the cursor
  }
  return removesSeparatorFitting(removed);
}

bool TarsinKeyboardHandler::moveToNextField() {
  QWidget* self = control_->impl().widget;
  // The tab order's visible, enabled stops after this control, wrapping:
  // the next edit (an entry field or a multi-line edit) takes the focus.
  // Back at the control itself, it is the only one: the focus stays.
  for (QWidget* w = self->nextInFocusChain(); w; w = w->nextInFocusChain()) {
    if (w == self) return true;
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    auto* combo = qobject_cast<QComboBox*>(w);
    // The line edit inside a combination box is passed over, so that the box itself is judged as
    // the stop.
    const bool edit = (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
                      qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    // A combination box takes the field exit when it has an entry field.
    if (edit || (combo && combo->isEditable())) {
      w->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

bool TarsinKeyboardHandler::virtualKeyPress(IKeyboardEvent& event) {
  const IKeyboardEvent::VirtualKey key = event.virtualKey();
  // Comes before the read-only test, so Enter leaves a read-only field too.
  if (fieldExit_ && key == IKeyboardEvent::enter && moveToNextField()) return true;
  if (isReadOnlyField()) return false;
  const bool editKey = key == IKeyboardEvent::deleteKey || key == IKeyboardEvent::backSpace;
  if (dataType_ == FieldAttrs::NUMERIC && firstKey_) {
    // Other keys leave firstKey_ set, so the special treatment waits for the first key that
    // counts.
    if (!editKey && key != IKeyboardEvent::end && key != IKeyboardEvent::right) return false;
    firstKey_ = 0;
    const long textLength = static_cast<long>(toQ(controlText()).size());
    // Delete over the whole text goes to the control, which empties it; restoring the value first
    // would defeat that.
    if (key == IKeyboardEvent::deleteKey && textLength > 0 && selectedLength() == textLength) return false;
    setControlText(restore_);
    setFieldLimit();
    // End and Right still have to move the cursor in the restored text, while Delete and Backspace
    // are used up by the restore and leave it selected.
    if (!editKey) return false;
    setCursor({0, -1});
    return true;
  }
  if (editKey) {
    if (dataType_ == FieldAttrs::NUMERIC &&
        !(key == IKeyboardEvent::deleteKey ? isValidDeleteForDecimal() : isValidBackSpaceForDecimal()))
      return refuse();
    changed_ = 1;
    setFieldLimit();
  }
  return false;
}

bool TarsinKeyboardHandler::characterKeyPress(IKeyboardEvent& event) {
  if (event.isAltDown() || event.isCtrlDown()) return false;
  if (isReadOnlyField()) return false;
  if (!event.isCharacter()) {
    changed_ = 1;
    return false;
  }
  if (firstKey_) {
    firstKey_ = 0;
    // Text shown through an edit code or edit word cannot be edited in place. With nothing or
    // everything selected it is cleared and the key goes on to the checks as the first of a new
    // value; with a part selected the restore value comes back and the key is used up.
    if (dataType_ == FieldAttrs::NUMERIC && editType_ != FieldAttrs::NOEDIT) {
      const long selected = selectedLength();
      const long textLength = static_cast<long>(toQ(controlText()).size());
      if (selected == 0) {
        setControlText("");
        setFieldLimit();
        changed_ = 1;
      } else if (selected == textLength) {
        setControlText("");
        setFieldLimit();
      } else {
        setControlText(restore_);
        setFieldLimit();
        return true;
      }
    } else if (dataType_ == FieldAttrs::NUMERIC) {
      setFieldLimit();
    }
  }
  const char32_t typed = static_cast<char32_t>(event.character());
  // Only a to z are converted. The capital comes back as a key press of its own and, being outside
  // this range, is not sent again.
  if (upperCase_ && typed >= 'a' && typed <= 'z') {
    resend(typed - 'a' + 'A');
    return true;
  }
  const IString key = fromQ(QString::fromUcs4(&typed, 1));
  IString text = controlText();
  long length = static_cast<long>(toQ(text).size());
  const long selected = selectedLength();
  // A key typed over a full selection replaces everything, so it is checked as if the field were
  // empty.
  if (length > 0 && selected == length) {
    text = IString();
    length = 0;
  }
  IRange selection = findCursor();
  if (length == 0) selection = {0, 0};
  if (!isValidKeyPress(selected == 0 || length == 0, selection, key, text, length)) return refuse();
  // Swapped only after the check has accepted the period, so a misplaced one is refused with a
  // single beep.
  if (dataType_ == FieldAttrs::NUMERIC && decimal_ == ',' && typed == '.') {
    resend(',');
    return true;
  }
  // Reached only by an accepted key, which the control now inserts itself.
  changed_ = 1;
  return false;
}

}  // namespace controlkit
