// The controls of command prompters: entry fields, pairs of entry fields,
// numbers with a default or special values, the three-state box, and the
// value-window operations every control offers.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "standins/promptkit/kitwidgets.h"

namespace {

// Gives the line edit that holds a field's typed text, or null when there is none: a combo box
// that is not editable has no line edit, and a multi-line text area is not handled here. The spin
// box does not offer its editor publicly, so it is looked up as a child.
QLineEdit* lineOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  if (auto* box = qobject_cast<QComboBox*>(field)) return box->lineEdit();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) return spin->findChild<QLineEdit*>();
  return nullptr;
}

QLabel* addLabel(QGridLayout* grid, QWidget* root, const IString& text, int row) {
  auto* l = new QLabel(promptkit::toQ(text), root);
  grid->addWidget(l, row, 0);
  return l;
}

// A width of 0 leaves the field without a limit or size of its own. A larger width limits the
// typing in full but the visible size only up to 30 characters: width 100 takes 100 characters in
// a field sized for 32 average ones and 8 pixels.
QLineEdit* makeEntry(QWidget* parent, uint32_t width) {
  auto* e = new QLineEdit(parent);
  if (width) {
    e->setMaxLength(int(width));
    const int chars = int(std::min<uint32_t>(width, 30));
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (chars + 2) + 8);
  }
  return e;
}

// The digits only set the visible size; the range alone decides which numbers are taken.
QSpinBox* makeSpin(QWidget* parent, int32_t lowest, int32_t highest, uint32_t digits) {
  auto* s = new QSpinBox(parent);
  s->setRange(lowest, highest);
  s->setMinimumWidth(s->fontMetrics().averageCharWidth() * int(digits + 2) + 30);
  return s;
}

// Spin buttons that step only from lowest to highest over a field that
// takes every number of its width: a number typed outside the range, or an
// unfinished text (an empty field), is kept as typed for the control's check
// to refuse. A plain spin box would put the last good number back when the
// field loses the focus, is hidden or takes Enter, and that number would be
// taken unseen.
class RangeSpin : public QSpinBox {
public:
  RangeSpin(QWidget* parent, int32_t lowest, int32_t highest, uint32_t digits)
      : QSpinBox(parent), lowest_(std::min(lowest, highest)), highest_(std::max(lowest, highest)) {
    // The largest number of that many digits, so 4 gives 9999. It stops at 9 digits because
    // 999999999 still fits the spin box's int and ten nines would not.
    long widest = 0;
    for (uint32_t i = 0; i < std::min<uint32_t>(digits, 9); ++i) widest = widest * 10 + 9;
    // Widens the range to what the field can hold, always including lowest to highest. With 1 to
    // 100 and 4 digits it becomes 0 to 9999; with -5 to 5 and 2 digits, -99 to 99.
    setRange(int(std::min<long>(lowest_, lowest_ < 0 ? -widest : 0)), int(std::max<long>(highest_, widest)));
    setMinimumWidth(fontMetrics().averageCharWidth() * int(digits + 2) + 30);
  }
  void stepBy(int steps) override {
    // Steps land inside lowest to highest even from a typed number outside it. With 1 to 100 and
    // 500 typed, one step down aims at 499, is held to 100, and the base class is told to move by
    // -400.
    const long target = std::clamp<long>(long(value()) + steps, lowest_, highest_);
    QSpinBox::stepBy(int(target - value()));
  }

protected:
  void focusOutEvent(QFocusEvent* event) override {
    if (finished()) return QSpinBox::focusOutEvent(event);
    // The editor still has to learn that the focus is gone. The call after it goes to QWidget
    // directly, past the QSpinBox handling that would replace the text.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    if (finished()) return QSpinBox::hideEvent(event);
    QWidget::hideEvent(event);
  }
  // Enter on an unfinished text goes to the dialog's default button as it is.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !finished()) return event->ignore();
    QSpinBox::keyPressEvent(event);
  }
  // The arrows follow lowest and highest, not the wider range given to setRange. With 1 to 100, a
  // typed 150 enables only the down arrow.
  StepEnabled stepEnabled() const override {
    if (isReadOnly()) return StepNone;
    StepEnabled enabled = StepNone;
    if (value() < highest_) enabled |= StepUpEnabled;
    if (value() > lowest_) enabled |= StepDownEnabled;
    return enabled;
  }

private:
  // Whether the field holds a whole number it takes.
  bool finished() const {
    // A copy, since validate may change the text it is given. The test is against the wide range,
    // so 150 in a three-digit field for 1 to 100 counts as finished here and is refused only by
    // MrwNumSpin::isValid.
    QString t = lineEdit()->displayText();
    int at = 0;
    return validate(t, at) == QValidator::Acceptable;
  }
  int32_t lowest_, highest_;
};

// The whole number a text is, or false.
bool wholeNumber(const IString& text, long& number) {
  // Surrounding blanks and one leading minus are allowed, a plus sign is not. At least one and at
  // most nine digits may follow, so std::stol cannot fail and the result fits an int. The number
  // is left untouched when the answer is false.
  const std::string t = trimmed(text).str();
  const size_t digitsAt = !t.empty() && t[0] == '-' ? 1 : 0;
  if (t.size() == digitsAt || t.size() > digitsAt + 9 ||
      t.find_first_not_of("0123456789", digitsAt) != std::string::npos)
    return false;
  number = std::stol(t);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

int UIparm::fieldCount() const { return int(w_->fields.size()); }

IString UIparm::fieldText(int field) const {
  // An index outside the fields throws std::out_of_range, here and in the other calls that use
  // at(). The combo box is asked before lineOf because one that is not editable has a current text
  // but no line edit.
  QWidget* f = w_->fields.at(size_t(field));
  if (auto* box = qobject_cast<QComboBox*>(f)) return promptkit::fromQ(box->currentText());
  if (QLineEdit* e = lineOf(f)) return promptkit::fromQ(e->text());
  if (auto* area = qobject_cast<QPlainTextEdit*>(f)) return promptkit::fromQ(area->toPlainText());
  return IString();
}

// A box that takes only entries of its list shows the entry of that text.
void UIparm::setFieldText(int field, const IString& text) {
  QWidget* f = w_->fields.at(size_t(field));
  if (auto* box = qobject_cast<QComboBox*>(f)) {
    if (box->isEditable()) {
      box->setEditText(promptkit::toQ(text));
    } else {
      const int i = box->findText(promptkit::toQ(text));
      // A text that is not in the list leaves the present selection as it is.
      if (i >= 0) box->setCurrentIndex(i);
    }
  } else if (QLineEdit* e = lineOf(f)) {
    // For a spin box this writes into its editor instead of calling setValue, so a text that is no
    // number can be shown too. MrwNumSpin relies on this.
    e->setText(promptkit::toQ(text));
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(f)) {
    area->setPlainText(promptkit::toQ(text));
  }
}

void UIparm::markField(int field, bool error) {
  // The marks are sized on first use, because the controls fill their fields only after the UIparm
  // constructor has run.
  if (w_->marked.size() < w_->fields.size()) w_->marked.resize(w_->fields.size(), false);
  w_->marked[size_t(field)] = error;
  QWidget* f = w_->fields.at(size_t(field));
  // An empty style sheet takes the colour away again and gives the field back its usual look.
  f->setStyleSheet(error ? QStringLiteral("background-color: #ffc0c0;") : QString());
}

bool UIparm::isFieldMarked(int field) const {
  // Until markField has run, the list of marks may be shorter than the list of fields; a field
  // without an entry counts as unmarked.
  return size_t(field) < w_->marked.size() && w_->marked[size_t(field)];
}

// The text is selected, to be typed over.
void UIparm::focusField(int field) {
  QWidget* f = w_->fields.at(size_t(field));
  f->setFocus();
  if (QLineEdit* e = lineOf(f)) e->selectAll();
}

bool UIparm::fieldHasFocus(int field) const {
  QWidget* f = w_->fields.at(size_t(field));
  // The focus may rest on the combo or spin box itself or on the line edit inside it, so both are
  // asked.
  return f->hasFocus() || (lineOf(f) && lineOf(f)->hasFocus());
}

void UIparm::enableField(int field, bool enabled) {
  w_->fields.at(size_t(field))->setEnabled(enabled);
}

// Works on combo boxes and plain entry fields; a spin box or a text area is left as it is.
void UIparm::setFieldLimit(int field, unsigned long limit) {
  QWidget* f = w_->fields.at(size_t(field));
  if (auto* box = qobject_cast<QComboBox*>(f))
    limitTypedText(box, limit);
  else if (auto* edit = qobject_cast<QLineEdit*>(f))
    edit->setMaxLength(int(limit));
}

// A field that is no combo box has 0 entries, so findFieldEntry runs through nothing and answers
// -1 for it.
int UIparm::fieldEntryCount(int field) const {
  auto* box = qobject_cast<QComboBox*>(w_->fields.at(size_t(field)));
  return box ? box->count() : 0;
}

IString UIparm::fieldEntry(int field, int index) const {
  auto* box = qobject_cast<QComboBox*>(w_->fields.at(size_t(field)));
  return box && index >= 0 && index < box->count() ? promptkit::fromQ(box->itemText(index)) : IString();
}

int UIparm::findFieldEntry(int field, const IString& text, bool caseSensitive) const {
  // upperCase changes the string it is called on, so it works on a copy and the caller's text
  // stays as it was. The first matching entry wins.
  const IString wanted = caseSensitive ? text : IString(text).upperCase();
  for (int i = 0; i < fieldEntryCount(field); ++i) {
    IString entry = fieldEntry(field, i);
    if (!caseSensitive) entry.upperCase();
    if (entry == wanted) return i;
  }
  return -1;
}

void UIparm::selectFieldEntry(int field, int index) {
  auto* box = qobject_cast<QComboBox*>(w_->fields.at(size_t(field)));
  if (!box || index < 0 || index >= box->count()) return;
  box->setCurrentIndex(index);
  // When the index is already the current one, setCurrentIndex changes nothing and a text typed
  // over the entry would stay; this puts the entry's text back. On a box that is not editable it
  // has no effect.
  box->setEditText(box->itemText(index));
}

void UIparm::setFieldChoicesOnly(int field) {
  // This removes the box's line edit. From then on lineOf gives null for the field, and
  // setFieldText can only choose among the entries.
  if (auto* box = qobject_cast<QComboBox*>(w_->fields.at(size_t(field)))) box->setEditable(false);
}

// The connections hang on the control's root widget and end when it is destroyed, so a callback
// should not rely on anything that dies sooner. A spin box field gets no connection here.
void UIparm::onFieldTextChange(int field, std::function<void()> fn) {
  QWidget* f = w_->fields.at(size_t(field));
  if (auto* box = qobject_cast<QComboBox*>(f))
    QObject::connect(box, &QComboBox::currentTextChanged, w_->root, [fn] { fn(); });
  else if (auto* e = qobject_cast<QLineEdit*>(f))
    QObject::connect(e, &QLineEdit::textChanged, w_->root, [fn] { fn(); });
  else if (auto* area = qobject_cast<QPlainTextEdit*>(f))
    QObject::connect(area, &QPlainTextEdit::textChanged, w_->root, [fn] { fn(); });
}

void UIparm::moveSecondLabel(int row, int column, int columnSpan) {
  // Only a control that set label2 in its constructor has a label to move.
  if (!w_->label2) return;
  w_->grid->removeWidget(w_->label2);
  w_->grid->addWidget(w_->label2, row, column, 1, columnSpan);
}


// Qt counts a widget as visible only when its parents are too, so this is also false while an
// enclosing page or window is hidden.
bool UIparm::isShowing() const { return w_->root->isVisible(); }

// ---------------------------------------------------------------------------

Mrw3StateBox::Mrw3StateBox(unsigned long id, IWindow* parent, const IString& text)
    : IWindow(
          [text](QWidget* container) {
            auto* box = new QCheckBox(promptkit::toQ(text), container);
            box->setTristate(true);
            return box;
          },
          id, parent) {
  // The clicked signal comes from the user or from click(), not from setState, so setting the
  // state by code does not call the handler. The handler is read at the moment of the click, so
  // one given later or replaced takes effect.
  QObject::connect(static_cast<QCheckBox*>(ownWidget()), &QCheckBox::clicked, ownWidget(),
                   [this] {
                     if (onClick_) onClick_();
                   });
}

Mrw3StateBox::State Mrw3StateBox::state() const {
  const Qt::CheckState s = static_cast<QCheckBox*>(ownWidget())->checkState();
  return s == Qt::Checked ? checked : s == Qt::Unchecked ? unchecked : indeterminate;
}

void Mrw3StateBox::setState(State state) {
  static_cast<QCheckBox*>(ownWidget())
      ->setCheckState(state == checked     ? Qt::Checked
                      : state == unchecked ? Qt::Unchecked
                                           : Qt::PartiallyChecked);
}

IString Mrw3StateBox::text() const { return promptkit::fromQ(static_cast<QCheckBox*>(ownWidget())->text()); }
IWindow& Mrw3StateBox::setText(const IString& text) {
  static_cast<QCheckBox*>(ownWidget())->setText(promptkit::toQ(text));
  return *this;
}
void Mrw3StateBox::click() { static_cast<QCheckBox*>(ownWidget())->click(); }
void Mrw3StateBox::onClick(std::function<void()> fn) { onClick_ = std::move(fn); }

IString checkB(const ICheckBox& box) { return box.isSelected() ? IString("1") : IString("0"); }
// Any text but "1" clears the box, the empty text included.
void checkBset(ICheckBox& box, const IString& option) { box.select(option == "1"); }
// Writes the number of the state. Reading it back through i3set works only while the enumeration
// keeps unchecked at 0 and checked at 1.
IString i3stat(const Mrw3StateBox& box) { return IString(std::to_string(int(box.state()))); }
// Any text other than "1" and "0", the empty one included, gives the third state.
void i3set(Mrw3StateBox& box, const IString& option) {
  box.setState(option == "1"   ? Mrw3StateBox::checked
               : option == "0" ? Mrw3StateBox::unchecked
                               : Mrw3StateBox::indeterminate);
}

// ---------------------------------------------------------------------------

MrwEntryField::MrwEntryField(const MRWENTRYFIELD_DESC* d, MrwPageNotebook* page,
                             MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  addLabel(w_->grid, w_->root, name_, 0);
  QLineEdit* entry = makeEntry(w_->root, d->width);
  w_->fields.push_back(entry);
  w_->grid->addWidget(entry, 0, 1, Qt::AlignLeft);
  w_->grid->setColumnStretch(2, 1);
  QObject::connect(entry, &QLineEdit::textChanged, w_->root, [this] { changed(); });
  fitToContents();
}

void MrwEntryField::setDefault() { setFieldText(0, IString()); }
int MrwEntryField::isDefault() { return trimmed(fieldText(0)).empty(); }
// The default is reported as a single blank, not as an empty text; the other controls here keep
// the same rule. Blanks alone count as the default.
IString MrwEntryField::parmValue() { return isDefault() ? IString(" ") : trimmed(fieldText(0)); }
void MrwEntryField::setOptions(const IString& value) { setValue(trimmed(value)); }
void MrwEntryField::setValue(const IString& value) { setFieldText(0, value); }

// ---------------------------------------------------------------------------

MrwTwoEntryField::MrwTwoEntryField(const MRWTWOENTRYFIELD_DESC* d, MrwPageNotebook* page,
                                   MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->firstLabelId);
  addLabel(w_->grid, w_->root, name_, 0);
  QLineEdit* first = makeEntry(w_->root, d->firstWidth);
  w_->grid->addWidget(first, 0, 1, Qt::AlignLeft);
  w_->label2 = addLabel(w_->grid, w_->root, label(d->secondLabelId), 1);
  QLineEdit* second = makeEntry(w_->root, d->firstWidth);
  w_->grid->addWidget(second, 1, 1, Qt::AlignLeft);
  w_->grid->setColumnStretch(2, 1);
  // The order fixes the field numbers used below, 0 for the first entry and 1 for the second, and
  // has to be set before setDefault writes through them.
  w_->fields = {first, second};
  for (QLineEdit* e : {first, second})
    QObject::connect(e, &QLineEdit::textChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

void MrwTwoEntryField::setDefault() { setValue(kCommandDefault, kCommandDefault); }
// Both entries must hold the default word. If only one does, parmValue writes out both, the
// default word among them.
int MrwTwoEntryField::isDefault() {
  return trimmed(fieldText(0)) == kCommandDefault && trimmed(fieldText(1)) == kCommandDefault;
}
IString MrwTwoEntryField::parmValue() {
  if (isDefault()) return IString(" ");
  // The two values are joined by one blank, so 10 and 20 give "10 20", which setOptions splits
  // into words again.
  return trimmed(fieldText(0) + " " + fieldText(1));
}
void MrwTwoEntryField::setOptions(const IString& value) {
  // Words count from 1. A value of one word leaves the second entry at the default, and words
  // after the second are dropped.
  setValue(value.word(1), value.numWords() > 1 ? value.word(2) : IString(kCommandDefault));
}
void MrwTwoEntryField::setValue(const IString& first, const IString& second) {
  setFieldText(0, first);
  setFieldText(1, second);
}

// ---------------------------------------------------------------------------


MrwNumSpinCheckBox::MrwNumSpinCheckBox(const MRWNUMSPINCHECKBOX_DESC* d, MrwPageNotebook* page,
                                       MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  addLabel(w_->grid, w_->root, name_, 0);
  auto* check = new QCheckBox(promptkit::toQ(kCommandDefault), w_->root);
  w_->checks.push_back(check);
  w_->grid->addWidget(check, 0, 1);
  QSpinBox* spin = makeSpin(w_->root, d->lowest, d->highest, d->digits);
  w_->fields.push_back(spin);
  w_->grid->addWidget(spin, 0, 2, Qt::AlignLeft);
  w_->grid->setColumnStretch(3, 1);
  QObject::connect(check, &QCheckBox::clicked, w_->root, [this](bool on) {
    showUse(on);
    changed();
  });
  QObject::connect(spin, &QSpinBox::valueChanged, w_->root, [this] { changed(); });
  // Comes after the check box and the spin box are stored, because it reaches them through
  // checks[0] and fields[0].
  setDefault();
  fitToContents();
}

// Keeps three things in step: the tick, the text beside it and whether the number can be edited.
// Changes of the choice should go through here, or the spin box could stay enabled beside a ticked
// default.
void MrwNumSpinCheckBox::showUse(bool useDefault) {
  QCheckBox* check = w_->checks[0];
  // Silences the check box while code changes it, so nothing connected to its signals takes this
  // for a user's action.
  const QSignalBlocker quiet(check);
  check->setChecked(useDefault);
  check->setText(promptkit::toQ(useDefault ? IString(kCommandDefault) : IString(kUserDefined)));
  w_->fields[0]->setEnabled(!useDefault);
}

void MrwNumSpinCheckBox::setDefault() {
  auto* spin = static_cast<QSpinBox*>(w_->fields[0]);
  // The number is reset even though it is disabled, so clearing the tick afterwards starts from
  // the lowest value.
  spin->setValue(spin->minimum());
  showUse(true);
}
int MrwNumSpinCheckBox::isDefault() { return usesDefault(); }
IString MrwNumSpinCheckBox::parmValue() {
  return isDefault() ? IString(" ") : IString(std::to_string(number()));
}
// An empty value or the default word ticks the box, and other texts are read as a number. The spin
// box holds that to its range: with 1 to 100, "500" shows as 100.
void MrwNumSpinCheckBox::setOptions(const IString& value) {
  const IString v = trimmed(value);
  if (v.empty() || v == kCommandDefault)
    setValue(1, 0);
  else
    setValue(0, v.asInt());
}
void MrwNumSpinCheckBox::setValue(int useDefault, int number) {
  // With the default in use the number argument is ignored and the spin box keeps what it had.
  if (!useDefault) static_cast<QSpinBox*>(w_->fields[0])->setValue(number);
  showUse(useDefault != 0);
}
bool MrwNumSpinCheckBox::usesDefault() const { return w_->checks[0]->isChecked(); }
long MrwNumSpinCheckBox::number() const { return static_cast<QSpinBox*>(w_->fields[0])->value(); }
bool MrwNumSpinCheckBox::isSpinEnabled() const { return w_->fields[0]->isEnabled(); }
IString MrwNumSpinCheckBox::checkText() const { return promptkit::fromQ(w_->checks[0]->text()); }

// ---------------------------------------------------------------------------

MrwNumSpin::MrwNumSpin(const MRWNUMSPIN_DESC* d, MrwPageNotebook* page, MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook),
      lowest_(std::min(d->lowest, d->highest)),
      highest_(std::max(d->lowest, d->highest)) {
  name_ = label(d->labelId);
  addLabel(w_->grid, w_->root, name_, 0);
  auto* spin = new RangeSpin(w_->root, d->lowest, d->highest, d->digits);
  w_->fields.push_back(spin);
  w_->grid->addWidget(spin, 0, 1, Qt::AlignLeft);
  w_->grid->setColumnStretch(2, 1);
  // Listens to the text, not the value, because emptying the field or leaving it unfinished
  // changes no number but still has to be reported.
  QObject::connect(spin, &QSpinBox::textChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

void MrwNumSpin::setDefault() { setValue(lowest_); }
// The lowest number stands for the default, so parmValue gives a blank for it and the number for a
// higher one.
int MrwNumSpin::isDefault() { return number() == lowest_; }
int MrwNumSpin::isValid() {
  long n = 0;
  // Judges the text as typed and not number(), which can still hold an earlier value while the
  // text is empty or unfinished. With 1 to 100, "100" passes, while "150" and an empty field are
  // refused.
  return wholeNumber(fieldText(0), n) && n >= lowest_ && n <= highest_ ? 1 : 0;
}
IString MrwNumSpin::parmValue() { return isDefault() ? IString(" ") : IString(std::to_string(number())); }
// A value that is no number shows as it is, for the check to refuse.
void MrwNumSpin::setOptions(const IString& value) {
  long n = 0;
  if (wholeNumber(value, n))
    setValue(int(n));
  else
    setFieldText(0, trimmed(value));
}
void MrwNumSpin::setValue(int number) {
  auto* spin = static_cast<QSpinBox*>(w_->fields[0]);
  spin->setValue(number);
  // A number wider than the field shows whole all the same.
  if (spin->value() != number) setFieldText(0, IString(std::to_string(number)));
}
long MrwNumSpin::number() const { return static_cast<QSpinBox*>(w_->fields[0])->value(); }

// ---------------------------------------------------------------------------

MrwNumTextSpinButtons::MrwNumTextSpinButtons(const MRWNUMTEXTSPINBUTTONS_DESC* d,
                                             MrwPageNotebook* page, MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  addLabel(w_->grid, w_->root, name_, 0);
  auto* special = new QRadioButton(w_->root);
  auto* numeric = new QRadioButton(w_->root);
  QComboBox* box = makeCombo(w_->root, d->values, 10);
  box->setEditable(false);
  QSpinBox* spin = makeSpin(w_->root, d->lowest, d->highest, d->digits);
  // Field 0 is the list of special values and field 1 the number; the methods below cast by these
  // positions.
  w_->fields = {box, spin};
  w_->grid->addWidget(special, 0, 1);
  w_->grid->addWidget(box, 0, 2, Qt::AlignLeft);
  w_->grid->addWidget(numeric, 1, 1);
  w_->grid->addWidget(spin, 1, 2, Qt::AlignLeft);
  w_->grid->setColumnStretch(3, 1);
  // use(), usesSpecial() and usesNumber() find the two buttons by these names and use the result
  // unchecked, so the names must stay the same in all of them.
  special->setObjectName(QStringLiteral("special"));
  numeric->setObjectName(QStringLiteral("number"));
  QObject::connect(special, &QRadioButton::clicked, w_->root, [this] {
    use(true);
    changed();
  });
  QObject::connect(numeric, &QRadioButton::clicked, w_->root, [this] {
    use(false);
    changed();
  });
  QObject::connect(box, &QComboBox::currentTextChanged, w_->root, [this] { changed(); });
  QObject::connect(spin, &QSpinBox::valueChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

void MrwNumTextSpinButtons::use(bool special) {
  auto* s = w_->root->findChild<QRadioButton*>(QStringLiteral("special"));
  auto* n = w_->root->findChild<QRadioButton*>(QStringLiteral("number"));
  // Both buttons share one parent, so Qt keeps one of them on: switching off the one that is on is
  // ignored, and switching on the other clears it. Hence the pair of calls works in both
  // directions.
  s->setChecked(special);
  n->setChecked(!special);
  // The side not chosen is only disabled and keeps its entry or number for when the user switches
  // back.
  w_->fields[0]->setEnabled(special);
  w_->fields[1]->setEnabled(!special);
}

void MrwNumTextSpinButtons::setDefault() {
  selectDefault(static_cast<QComboBox*>(w_->fields[0]));
  auto* spin = static_cast<QSpinBox*>(w_->fields[1]);
  spin->setValue(spin->minimum());
  use(true);
}
int MrwNumTextSpinButtons::isDefault() {
  // A number never counts as the default, not even the lowest one, so parmValue writes it out;
  // MrwNumSpin differs in this.
  return usesSpecial() && trimmed(specialText()) == kCommandDefault;
}
IString MrwNumTextSpinButtons::parmValue() {
  if (isDefault()) return IString(" ");
  return usesSpecial() ? trimmed(specialText()) : IString(std::to_string(number()));
}
void MrwNumTextSpinButtons::setOptions(const IString& value) {
  const IString v = trimmed(value);
  // IString counts from 1, so this looks at the first character, and the test for an empty text
  // comes first because there is none to look at then. A leading star means a special value; "25"
  // goes to the spin box.
  if (!v.empty() && v[1] == '*')
    setValue(v, 0, 1, 0);
  else
    setValue(kCommandDefault, v.asInt(), 0, 1);
}
// The special value wins when both switches are set, and nothing changes when neither is. A number
// is held to the spin box's range.
void MrwNumTextSpinButtons::setValue(const IString& special, int number, int useSpecial,
                                     int useNumber) {
  if (useSpecial) {
    auto* box = static_cast<QComboBox*>(w_->fields[0]);
    const int i = box->findText(promptkit::toQ(special));
    // A special value missing from the list leaves the selected entry alone, but the control still
    // switches to the special side.
    if (i >= 0) box->setCurrentIndex(i);
    use(true);
  } else if (useNumber) {
    static_cast<QSpinBox*>(w_->fields[1])->setValue(number);
    use(false);
  }
}
bool MrwNumTextSpinButtons::usesSpecial() const {
  return w_->root->findChild<QRadioButton*>(QStringLiteral("special"))->isChecked();
}
bool MrwNumTextSpinButtons::usesNumber() const {
  return w_->root->findChild<QRadioButton*>(QStringLiteral("number"))->isChecked();
}
IString MrwNumTextSpinButtons::specialText() const {
  return promptkit::fromQ(static_cast<QComboBox*>(w_->fields[0])->currentText());
}
long MrwNumTextSpinButtons::number() const {
  return static_cast<QSpinBox*>(w_->fields[1])->value();
}
