// The prompt controls: a label and combination boxes, check boxes with a
// third state, lists of such check items.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/iexception.h"
#include "standins/promptkit/kitwidgets.h"
#include "comm/hostquery/promptkit.h"

namespace {

// Every state other than selected and notSelected becomes the partly checked look, so
// commandDefault is what the third state of a box stands for. ourState is the exact reverse, and
// the two must change together.
Qt::CheckState qtState(MrwLabel3StateCheckBox::State s) {
  return s == MrwLabel3StateCheckBox::selected      ? Qt::Checked
         : s == MrwLabel3StateCheckBox::notSelected ? Qt::Unchecked
                                                    : Qt::PartiallyChecked;
}

MrwLabel3StateCheckBox::State ourState(Qt::CheckState s) {
  return s == Qt::Checked     ? MrwLabel3StateCheckBox::selected
         : s == Qt::Unchecked ? MrwLabel3StateCheckBox::notSelected
                              : MrwLabel3StateCheckBox::commandDefault;
}

}  // namespace

// The grid pointer is a plain static_cast, so the composite's layout has to be a QGridLayout. The
// derived constructors put their windows into this grid and call fitToContents() last, when all
// the contents are there.
UIparm::UIparm(const char* keyword, uint32_t helpId, MrwPageNotebook* page, MrwNotebook* notebook)
    : IWindow(makeComposite, 0, page, page),
      keyword_(keyword),
      helpId_(helpId),
      notebook_(notebook),
      w_(std::make_unique<Widgets>()) {
  w_->root = ownWidget();
  w_->grid = static_cast<QGridLayout*>(w_->root->layout());
  page->place(this);
}

// Defined here, where Widgets is a complete type, because the unique_ptr needs that to delete it.
UIparm::~UIparm() = default;

// A text that cannot be had is never an error for the caller: id 0, no notebook, no resource
// library and a failed load all give an empty string, and the control is built with a blank label.
IString UIparm::label(uint32_t id) const {
  if (!id || !notebook_ || !notebook_->mriDll()) return IString();
  try {
    return notebook_->mriDll()->loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// Has to run again after each change to the size of a window in the grid, since the control's own
// minimum is set by hand here. A grid hint of 200 x 24 with a grid minimum of 220 x 20 gives 220 x
// 24, and with the 4 added a minimum of 220 x 28.
void UIparm::fitToContents() {
  // Polishing applies the style and its fonts; size hints taken before that could be for other
  // fonts.
  w_->root->ensurePolished();
  for (QCheckBox* box : w_->checks) box->ensurePolished();
  w_->grid->activate();
  const QSize hint = w_->grid->sizeHint().expandedTo(w_->grid->minimumSize());
  setMinimumSize(ISize(hint.width(), hint.height() + 4));
}

namespace {

// The index counts the labels in the order the constructor created them, and takes in direct
// children only. In the two-box control 0 is the object label and 1 the library label. Check boxes
// carry their own text and do not count.
QWidget* labelAt(QWidget* root, int index) {
  const QList<QLabel*> labels = root->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  return index >= 0 && index < labels.size() ? labels[index] : nullptr;
}

void sizeWidget(QWidget* widget, const ISize& size) {
  if (!widget) return;
  widget->setMinimumSize(int(size.width()), int(size.height()));
  // A text area and a list box ask for far more room than their lines: they
  // take their size.
  if (qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QListWidget*>(widget))
    widget->setMaximumSize(int(size.width()), int(size.height()));
  // A combination box shows as many characters as the width holds (beside
  // its arrow), or its longest choice, not the kit's default count.
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    // At least 1, because the next line divides by it.
    const int average = std::max(1, box->fontMetrics().averageCharWidth());
    // Rounds up, so that the last partly covered character still counts: a width of 100 at 7 per
    // character gives (100 + 6) / 7 = 15 characters.
    box->setMinimumContentsLength((int(size.width()) + average - 1) / average);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box keeps the sizes it worked out before; a style change makes it
    // work them out again.
    QEvent restyled(QEvent::StyleChange);
    // sendEvent handles the event before it returns, so the event may live on the stack.
    QCoreApplication::sendEvent(box, &restyled);
  }
  // A lower maximum left from before would contradict the minimum just set, so it is raised to the
  // same height.
  if (widget->maximumHeight() < size.height()) widget->setMaximumHeight(int(size.height()));
}

}  // namespace

// A value window given a size stands at the left of its cell at that width
// or the width its text needs, however wide the control's line is: the room
// to spare goes behind the control's windows.
void promptkit::keepWidth(QGridLayout* grid, QWidget* widget) {
  // A widget that is not in this grid gives -1 and is left alone; the itemAt() call below relies
  // on that check.
  const int index = grid->indexOf(widget);
  if (index < 0) return;
  // Only the horizontal alignment changes; the vertical one given when the widget was added is
  // kept.
  grid->setAlignment(widget, Qt::AlignLeft | (grid->itemAt(index)->alignment() & Qt::AlignVertical_Mask));
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  // The widget's column gives up its stretch, so some other column has to take the spare room. If
  // none does, a new column is made behind the last one. With columns 0 and 1 and the widget in 1,
  // column 2 gets the stretch; a second call finds column 2 stretching and adds nothing.
  bool spare = false;
  for (int c = 0; c < grid->columnCount(); ++c)
    if (c != column && grid->columnStretch(c) > 0) spare = true;
  grid->setColumnStretch(column, 0);
  if (!spare) grid->setColumnStretch(grid->columnCount(), 1);
}

namespace {

// Without a widget the answer is a default ISize, so the callers can pass on the result of an
// index that fits nothing.
ISize minimumOf(const QWidget* widget) {
  return widget ? ISize(widget->minimumWidth(), widget->minimumHeight()) : ISize();
}

}  // namespace

// An index without a label changes no label, but the control is still fitted again.
void UIparm::sizeLabel(int label, const ISize& size) {
  sizeWidget(labelAt(w_->root, label), size);
  fitToContents();
}

// The field number follows the order in which the constructor filled fields: for two boxes 0 is
// the object and 1 the library, for the text control 0 is the chooser and 1 the text area. Numbers
// outside the range are passed over.
void UIparm::sizeField(int field, const ISize& size) {
  if (field >= 0 && field < int(w_->fields.size())) {
    sizeWidget(w_->fields[size_t(field)], size);
    promptkit::keepWidth(w_->grid, w_->fields[size_t(field)]);
  }
  fitToContents();
}

// Only a control that made a list box has something to size here; for the others this just fits
// the control again.
void UIparm::sizeList(const ISize& size) {
  if (w_->list) {
    sizeWidget(w_->list, size);
    promptkit::keepWidth(w_->grid, w_->list);
  }
  fitToContents();
}

ISize UIparm::labelMinimumSize(int label) const { return minimumOf(labelAt(w_->root, label)); }
ISize UIparm::fieldMinimumSize(int field) const {
  return minimumOf(field >= 0 && field < int(w_->fields.size()) ? w_->fields[size_t(field)] : nullptr);
}
ISize UIparm::listMinimumSize() const { return minimumOf(w_->list); }

// With the name "Library" and the keyword "LIB" this gives "Library (LIB)"; with a blank name the
// keyword stands alone. The derived constructors set name_, so the full text is there only after
// construction.
IString UIparm::flyText() const {
  const IString name = trimmed(name_);
  return name.empty() ? keyword_ : name + " (" + keyword_ + ")";
}

// Without a window, a notebook or its fly-over help nothing is registered. The same text serves as
// both help texts.
void UIparm::addFlyOverWindow(IWindow* window) {
  if (!window || !notebook_ || !notebook_->flyOverHelp()) return;
  const IString text = flyText();
  notebook_->flyOverHelp()->setHelpText(window->handle(), text, text);
}

void UIparm::disableUip() { w_->root->setEnabled(false); }
void UIparm::enableUip() { w_->root->setEnabled(true); }
// The focus stays where the control put it (on a field its check refused),
// else goes to its first value window or check box: a key typed next goes
// into the control, not into its frame.
void UIparm::setUipFocus() {
  // The window's focusWidget() also names the widget that will get the focus once an inactive
  // window is activated. The control's own frame is not its own ancestor, so a focus resting on
  // the frame still moves on to the first field.
  QWidget* focused = w_->root->window()->focusWidget();
  if (focused && w_->root->isAncestorOf(focused)) return;
  if (!w_->fields.empty())
    w_->fields.front()->setFocus();
  else if (!w_->checks.empty())
    w_->checks.front()->setFocus();
  else
    w_->root->setFocus();
}

// Only the pointer is kept, so the dependent has to live as long as this control can still change.
// The update right away puts it into the state that fits the present value.
void UIparm::addDepUIparm(UIparm* dependent) {
  dependents_.push_back(dependent);
  updateDependents();
}

// Enabling or disabling works on a dependent's frame as a whole. A window inside it that was
// disabled on its own stays disabled when the frame is enabled again.
void UIparm::updateDependents() {
  const bool off = dependentsDisabled() != 0;
  for (UIparm* d : dependents_) off ? d->disableUip() : d->enableUip();
}

// The common end of each change to a value. The dependents are set first, so the command is built
// when they are already enabled or disabled to suit the new value.
void UIparm::changed() {
  updateDependents();
  if (notebook_ && notebook_->hasCommandLine()) notebook_->setCommand();
}

// ---------------------------------------------------------------------------

MrwLabelComboBox::MrwLabelComboBox(const MRWLABELCOMBOBOX_DESC* d, MrwPageNotebook* page,
                                   MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  w_->grid->addWidget(new QLabel(promptkit::toQ(name_), w_->root), 0, 0);
  w_->combo1 = makeCombo(w_->root, d->values, d->maxLength);
  w_->fields.push_back(w_->combo1);
  w_->grid->addWidget(w_->combo1, 0, 1);
  w_->grid->setColumnStretch(1, 1);
  // With the root widget as context the connection ends when that widget goes, so the lambda
  // cannot run after it.
  QObject::connect(w_->combo1, &QComboBox::currentTextChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

void MrwLabelComboBox::setDefault() { selectDefault(w_->combo1); }
// An emptied box counts as default just like one that shows the default value.
int MrwLabelComboBox::isDefault() {
  const IString v = text();
  return v.empty() || v == kCommandDefault;
}
// A default is reported as one blank, not as an empty string; the other controls here keep to the
// same convention.
IString MrwLabelComboBox::parmValue() { return isDefault() ? IString(" ") : text(); }
void MrwLabelComboBox::setOptions(const IString& value) { setText(value); }
IString MrwLabelComboBox::text() const { return trimmed(promptkit::fromQ(w_->combo1->currentText())); }
IWindow& MrwLabelComboBox::setText(const IString& text) {
  w_->combo1->setEditText(promptkit::toQ(text));
  return *this;
}

// ---------------------------------------------------------------------------

MrwTwoLabelComboBox::MrwTwoLabelComboBox(const MRWTWOLABELCOMBOBOX_DESC* d, MrwPageNotebook* page,
                                         MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->objectLabelId);
  w_->grid->addWidget(new QLabel(promptkit::toQ(name_), w_->root), 0, 0);
  w_->combo1 = makeCombo(w_->root, d->objectValues, d->objectMaxLength);
  w_->grid->addWidget(w_->combo1, 0, 1);
  w_->label2 = new QLabel(promptkit::toQ(label(d->libraryLabelId)), w_->root);
  w_->grid->addWidget(w_->label2, 1, 0);
  w_->combo2 = makeCombo(w_->root, d->libraryValues, d->libraryMaxLength);
  // The order matters: the first field gets the focus in setUipFocus(), and sizeField() counts by
  // it.
  w_->fields = {w_->combo1, w_->combo2};
  w_->grid->addWidget(w_->combo2, 1, 1);
  w_->grid->setColumnStretch(1, 1);
  setDefault();
  fitToContents();
}

void MrwTwoLabelComboBox::setDefault() {
  selectDefault(w_->combo1);
  selectDefault(w_->combo2);
}
// The two boxes are treated differently: an empty library counts as default, an empty object name
// does not.
int MrwTwoLabelComboBox::isDefault() {
  const IString lib = libraryText();
  return objectText() == kCommandDefault && (lib.empty() || lib == kCommandDefault);
}
// "MYOBJ" with the library "MYLIB" gives "MYLIB/MYOBJ". With an empty or default library the
// object name stands without a slash.
IString MrwTwoLabelComboBox::parmValue() {
  if (isDefault()) return IString(" ");
  const IString lib = libraryText();
  return lib.empty() || lib == kCommandDefault ? objectText() : lib + "/" + objectText();
}
// Positions in an IString start at 1 and indexOf() gives 0 for no match. In "MYLIB/MYOBJ" the
// slash is at 6: characters 1 to 5 are the library, those from 7 on the object. A value without a
// slash empties the library box, so no earlier library remains.
void MrwTwoLabelComboBox::setOptions(const IString& value) {
  const unsigned slash = value.indexOf('/');
  setLibraryText(slash ? trimmed(value.subString(1, slash - 1)) : IString());
  setObjectText(trimmed(slash ? value.subString(slash + 1) : value));
}
IString MrwTwoLabelComboBox::objectText() const { return trimmed(promptkit::fromQ(w_->combo1->currentText())); }
IString MrwTwoLabelComboBox::libraryText() const { return trimmed(promptkit::fromQ(w_->combo2->currentText())); }
void MrwTwoLabelComboBox::setObjectText(const IString& t) { w_->combo1->setEditText(promptkit::toQ(t)); }
void MrwTwoLabelComboBox::setLibraryText(const IString& t) { w_->combo2->setEditText(promptkit::toQ(t)); }
void MrwTwoLabelComboBox::setValue(const IString& name, const IString& library) {
  setObjectText(name);
  setLibraryText(library);
}
// A box without entries keeps its text; in the others the first entry replaces whatever was typed.
void MrwTwoLabelComboBox::selectFirstEntries() {
  for (QComboBox* box : {w_->combo1, w_->combo2}) {
    if (!box->count()) continue;
    box->setCurrentIndex(0);
    box->setEditText(box->itemText(0));
  }
}

// ---------------------------------------------------------------------------

// A chooser of the special values and a text area below it that holds the
// user's own text while the chooser shows "*USRDEF".
MrwMultiLineEdit::MrwMultiLineEdit(const MRWMULTILINEEDIT_DESC* d, MrwPageNotebook* page,
                                   MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  w_->grid->addWidget(new QLabel(promptkit::toQ(name_), w_->root), 0, 0);
  w_->combo1 = makeCombo(w_->root, d->values, d->maxLength);
  // The chooser shows special values only; the text area takes the text.
  w_->combo1->setMinimumContentsLength(10);
  w_->grid->addWidget(w_->combo1, 0, 1, Qt::AlignLeft);
  w_->textArea = new QPlainTextEdit(w_->root);
  // Tab moves on to the next window instead of going into the text.
  w_->textArea->setTabChangesFocus(true);
  w_->fields = {w_->combo1, w_->textArea};
  w_->grid->addWidget(w_->textArea, 1, 1, Qt::AlignLeft);
  w_->grid->setColumnStretch(1, 1);
  // The text area is open for typing only while the chooser shows the user-defined value. It is
  // switched before changed(), so the command is built with the area already in its new state.
  QObject::connect(w_->combo1, &QComboBox::currentTextChanged, w_->root, [this] {
    w_->textArea->setEnabled(trimmed(promptkit::fromQ(w_->combo1->currentText())) == kUserDefined);
    changed();
  });
  QObject::connect(w_->textArea, &QPlainTextEdit::textChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

// The last line repeats what the chooser's handler does, because the signal comes only when the
// chooser's text really changes; a chooser already at its default would leave the text area's
// state as it was.
void MrwMultiLineEdit::setDefault() {
  w_->textArea->clear();
  selectDefault(w_->combo1);
  w_->textArea->setEnabled(trimmed(promptkit::fromQ(w_->combo1->currentText())) == kUserDefined);
}
// Goes by text(), so the user-defined choice with an empty text area counts as default too.
int MrwMultiLineEdit::isDefault() {
  const IString v = text();
  return v.empty() || v == kCommandDefault;
}
// One word that starts with an asterisk goes out as it is; everything else is quoted, with inner
// quotes doubled: it's new becomes 'it''s new'. A text such as *A B has two words and is quoted as
// well. Reading v[1] needs a text that is not empty, which the isDefault() test ensures.
IString MrwMultiLineEdit::parmValue() {
  if (isDefault()) return IString(" ");
  const IString v = text();
  if (v[1] == '*' && v.numWords() == 1) return v;
  IString quoted = v;
  quoted.change("'", "''");
  return "'" + quoted + "'";
}
// Undoes the quoting of parmValue(): 'it''s new' becomes it's new. The length test keeps a single
// quote character from being taken for both the opening and the closing one.
void MrwMultiLineEdit::setOptions(const IString& value) {
  IString v = trimmed(value);
  if (v.length() >= 2 && v[1] == '\'' && v[v.length()] == '\'') {
    v = v.subString(2, v.length() - 2);
    v.change("''", "'");
  }
  setText(v);
}
// The text counts only with the user-defined value, and may then be quoted, since it goes through
// setOptions(). With another special value it is ignored.
void MrwMultiLineEdit::setValue(const IString& special, const IString& text) {
  if (trimmed(special) == kUserDefined)
    setOptions(text);
  else
    setText(trimmed(special));
}
// The chooser's value, or with "*USRDEF" the text area's lines as one text.
IString MrwMultiLineEdit::text() const {
  const IString special = trimmed(promptkit::fromQ(w_->combo1->currentText()));
  if (special != kUserDefined) return special;
  // A command value is one line, so each line break becomes a blank: the lines "a" and "b" give "a
  // b".
  QString own = w_->textArea->toPlainText();
  own.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return trimmed(promptkit::fromQ(own));
}
// One of the chooser's values goes into the chooser; any other text into the
// text area, the chooser showing "*USRDEF" (or the text itself where the
// chooser does not offer "*USRDEF").
IWindow& MrwMultiLineEdit::setText(const IString& text) {
  const QString value = promptkit::toQ(text);
  // An asterisk alone is not enough: a value the chooser does not offer goes into the text area
  // like other text. An empty text also goes there, and leaves the control at its default.
  const bool special = text.length() && text[1] == '*' && w_->combo1->findText(value) >= 0;
  const int own = w_->combo1->findText(promptkit::toQ(kUserDefined));
  if (special || own < 0) {
    // The text area is emptied so that no earlier text comes back when the user-defined value is
    // chosen later.
    w_->textArea->clear();
    w_->combo1->setEditText(value);
  } else {
    // The chooser goes first: its handler enables the text area before the text is filled in.
    w_->combo1->setCurrentIndex(own);
    w_->combo1->setEditText(w_->combo1->itemText(own));
    w_->textArea->setPlainText(value);
  }
  return *this;
}

// ---------------------------------------------------------------------------

MrwLabel3StateCheckBox::MrwLabel3StateCheckBox(const MRWLABEL3STATECHECKBOX_DESC* d,
                                               MrwPageNotebook* page, MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook),
      selectedValue_(d->selectedValue),
      notSelectedValue_(d->notSelectedValue) {
  name_ = label(d->labelId);
  auto* box = new QCheckBox(promptkit::toQ(name_), w_->root);
  box->setTristate(true);
  w_->checks.push_back(box);
  w_->grid->addWidget(box, 0, 0);
  // Keeps valueText_ in step with a click by the user. The text is held apart from the box's state
  // because setValue() can put another text in place of the described one.
  QObject::connect(box, &QCheckBox::stateChanged, w_->root, [this](int s) {
    const State state = ourState(Qt::CheckState(s));
    valueText_ = state == selected ? selectedValue_ : state == notSelected ? notSelectedValue_
                                                                        : IString(kCommandDefault);
    changed();
  });
  setDefault();
  fitToContents();
}

void MrwLabel3StateCheckBox::setDefault() { setState(commandDefault); }
// Goes by the state of the box, not by valueText_.
int MrwLabel3StateCheckBox::isDefault() { return state() == commandDefault; }
IString MrwLabel3StateCheckBox::parmValue() { return isDefault() ? IString(" ") : trimmed(valueText_); }
// The selected value is compared first and so wins if both values are the same. A text that
// matches neither puts the box into its third state.
void MrwLabel3StateCheckBox::setOptions(const IString& value) {
  const IString v = trimmed(value);
  if (v == trimmed(selectedValue_))
    setState(selected);
  else if (v == trimmed(notSelectedValue_))
    setState(notSelected);
  else
    setState(commandDefault);
}
void MrwLabel3StateCheckBox::setValue(int state, const IString& text) {
  setState(state == 0 ? selected : state == 1 ? notSelected : commandDefault);
  // Has to come after setState(), which fills valueText_ from the description and would overwrite
  // this text. For the third state the text is ignored.
  if (state == 0 || state == 1) valueText_ = text;
}
MrwLabel3StateCheckBox::State MrwLabel3StateCheckBox::state() const {
  return ourState(w_->checks[0]->checkState());
}
void MrwLabel3StateCheckBox::setState(State s) {
  valueText_ = s == selected ? selectedValue_ : s == notSelected ? notSelectedValue_
                                                                 : IString(kCommandDefault);
  // Qt reports only a real change of state, and the handler then calls changed(). Where the box
  // already has the state no signal comes, so changed() is called directly.
  if (w_->checks[0]->checkState() != qtState(s))
    w_->checks[0]->setCheckState(qtState(s));
  else
    changed();
}

// ---------------------------------------------------------------------------

MrwNLabel3StateCheckBox::MrwNLabel3StateCheckBox(const MRWNLABEL3STATECHECKBOX_DESC* d,
                                                 MrwPageNotebook* page, MrwNotebook* notebook, int)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  // At most 30 items are shown; further ones in the description are ignored.
  const uint32_t n = std::min<uint32_t>(d->itemCount, 30);
  for (uint32_t i = 0; i < n; ++i) {
    const MRWCHECKITEM& item = d->items[i];
    const IString text = label(item.labelId);
    // The control has no label of its own, so the first item's text serves as its name.
    if (i == 0) name_ = text;
    auto* box = new QCheckBox(promptkit::toQ(text), w_->root);
    box->setTristate(true);
    w_->checks.push_back(box);
    // Two items to a row, from left to right: item 3 stands in row 1, column 1.
    w_->grid->addWidget(box, int(i / 2), int(i % 2));
    // items_ and checks run in parallel: one index names an item's texts and its box, so both must
    // grow together.
    items_.push_back({item.selectedValue, item.notSelectedValue, IString(kCommandDefault)});
    QObject::connect(box, &QCheckBox::stateChanged, w_->root, [this, i](int s) {
      // The item is looked up by index at each signal. A reference taken during the loop could
      // dangle, as items_ still grows.
      Item& it = items_[i];
      const auto state = ourState(Qt::CheckState(s));
      it.valueText = state == MrwLabel3StateCheckBox::selected      ? IString(it.selectedValue)
                     : state == MrwLabel3StateCheckBox::notSelected ? IString(it.notSelectedValue)
                                                                    : IString(kCommandDefault);
      changed();
    });
  }
  // The count is stored less one, so 0 means one box; the result is held to 3. Only noComboBox
  // gives none.
  const int boxes = d->noComboBox ? 0 : std::min(3, int(d->comboBoxesLessOne) + 1);
  // The boxes start below the last row of items, rounded up: 5 items fill rows 0 to 2 and the
  // first box stands in row 3. Without items it stands in row 0.
  const int firstRow = int((n + 1) / 2);
  for (int b = 0; b < boxes; ++b) {
    const auto& c = d->comboBoxes[b];
    const IString text = label(c.labelId);
    // Without check items the first box's label names the control.
    if (n == 0 && b == 0) name_ = text;
    w_->grid->addWidget(new QLabel(promptkit::toQ(text), w_->root), firstRow + b, 0);
    QComboBox* box = makeCombo(w_->root, c.values, c.maxLength);
    w_->combos.push_back(box);
    w_->grid->addWidget(box, firstRow + b, 1);
    QObject::connect(box, &QComboBox::currentTextChanged, w_->root, [this] { changed(); });
  }
  setDefault();
  fitToContents();
}

// A null value is simply not a match.
bool MrwNLabel3StateCheckBox::isEventf(const char* value) {
  return value && trimmed(IString(value)) == "*EVENTF";
}

void MrwNLabel3StateCheckBox::setDefault() {
  for (int i = 0; i < itemCount(); ++i) setItemState(i, MrwLabel3StateCheckBox::commandDefault);
  for (QComboBox* box : w_->combos) selectDefault(box);
}

// Goes by the items' texts, not by the states of their boxes, and treats empty boxes as default.
// Box numbers start at 1 here, item numbers at 0.
int MrwNLabel3StateCheckBox::isDefault() {
  for (const Item& item : items_)
    if (trimmed(item.valueText) != kCommandDefault) return 0;
  for (int b = 1; b <= comboCount(); ++b) {
    const IString v = trimmed(comboText(b));
    if (!v.empty() && v != kCommandDefault) return 0;
  }
  return 1;
}

// Joins what is not default with single blanks, items before boxes: an item text "*A", an item at
// its default and a box holding "X" give "*A X".
IString MrwNLabel3StateCheckBox::parmValue() {
  if (isDefault()) return IString(" ");
  IString value;
  for (const Item& item : items_) {
    const IString v = trimmed(item.valueText);
    if (v == kCommandDefault || v.empty()) continue;
    if (!value.empty()) value += " ";
    value += v;
  }
  for (int b = 1; b <= comboCount(); ++b) {
    const IString v = trimmed(comboText(b));
    if (v == kCommandDefault || v.empty()) continue;
    if (!value.empty()) value += " ";
    value += v;
  }
  return value;
}

void MrwNLabel3StateCheckBox::setOptions(const IString& value) {
  // Items and boxes the value does not mention must not keep an earlier setting.
  setDefault();
  int nextBox = 1;  // words no item claims fill the boxes in order
  for (unsigned w = 1; w <= value.numWords(); ++w) {
    const IString word = value.word(w);
    bool claimed = false;
    // The search does not stop at the first match, so a word that several items share sets all of
    // them.
    for (int i = 0; i < itemCount(); ++i) {
      if (word == trimmed(IString(items_[size_t(i)].selectedValue))) {
        setItemState(i, MrwLabel3StateCheckBox::selected);
        claimed = true;
      } else if (word == trimmed(IString(items_[size_t(i)].notSelectedValue))) {
        setItemState(i, MrwLabel3StateCheckBox::notSelected);
        claimed = true;
      }
    }
    // Once the boxes are used up, further unclaimed words are dropped. A quoted word loses its
    // outer quotes: 'abc' fills the box as abc.
    if (!claimed && nextBox <= comboCount()) {
      IString text = word;
      if (text.length() >= 2 && text[1] == '\'' && text[text.length()] == '\'')
        text = text.subString(2, text.length() - 2);
      setComboText(nextBox++, text);
    }
  }
}

int MrwNLabel3StateCheckBox::comboCount() const { return int(w_->combos.size()); }
// Box numbers run from 1 to comboCount() and are not checked, here or in the other box methods; 0
// would index outside the list.
IString MrwNLabel3StateCheckBox::comboText(int box) const {
  return promptkit::fromQ(w_->combos[size_t(box - 1)]->currentText());
}
void MrwNLabel3StateCheckBox::setComboText(int box, const IString& text) {
  w_->combos[size_t(box - 1)]->setEditText(promptkit::toQ(text));
}
void MrwNLabel3StateCheckBox::setComboLimit(int box, unsigned long limit) {
  limitTypedText(w_->combos[size_t(box - 1)], limit);
}
void MrwNLabel3StateCheckBox::enableCombo(int box, bool enabled) {
  w_->combos[size_t(box - 1)]->setEnabled(enabled);
}
bool MrwNLabel3StateCheckBox::isComboEnabled(int box) const {
  return w_->combos[size_t(box - 1)]->isEnabled();
}
// Unlike the boxes, items count from 0, and the index is not checked either.
void MrwNLabel3StateCheckBox::enableItem(int index, bool enabled) {
  w_->checks[size_t(index)]->setEnabled(enabled);
}
bool MrwNLabel3StateCheckBox::isItemEnabled(int index) const {
  return w_->checks[size_t(index)]->isEnabled();
}

MrwLabel3StateCheckBox::State MrwNLabel3StateCheckBox::itemState(int index) const {
  return ourState(w_->checks[size_t(index)]->checkState());
}

// The text is set here rather than by the box's handler, which stays silent because of the
// blocker. So changed() runs once per call, also when the box already had the state.
void MrwNLabel3StateCheckBox::setItemState(int index, MrwLabel3StateCheckBox::State state) {
  Item& it = items_[size_t(index)];
  it.valueText = state == MrwLabel3StateCheckBox::selected      ? IString(it.selectedValue)
                 : state == MrwLabel3StateCheckBox::notSelected ? IString(it.notSelectedValue)
                                                                : IString(kCommandDefault);
  QCheckBox* box = w_->checks[size_t(index)];
  const QSignalBlocker quiet(box);
  box->setCheckState(qtState(state));
  changed();
}

// ---------------------------------------------------------------------------

MrwCheckBox::MrwCheckBox(const MRWCHECKBOX_DESC* d, MrwPageNotebook* page, MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  auto* box = new QCheckBox(promptkit::toQ(name_), w_->root);
  w_->checks.push_back(box);
  w_->grid->addWidget(box, 0, 0, 1, 2);
  QObject::connect(box, &QCheckBox::stateChanged, w_->root, [this] { changed(); });
  setDefault();
  fitToContents();
}

void MrwCheckBox::setDefault() { select(false); }
// This box has two states only, so unchecked is the default and there is no way to ask for a "no".
int MrwCheckBox::isDefault() { return !isSelected(); }
IString MrwCheckBox::parmValue() { return isDefault() ? IString(" ") : IString("*YES"); }
// Only whether there is text counts, not which: the blank that parmValue() gives for the default
// unchecks the box, its *YES checks it.
void MrwCheckBox::setOptions(const IString& value) { select(!trimmed(value).empty()); }
bool MrwCheckBox::isSelected() const { return w_->checks[0]->isChecked(); }
void MrwCheckBox::select(bool selected) { w_->checks[0]->setChecked(selected); }

// ---------------------------------------------------------------------------

MrwComboListBox::MrwComboListBox(const MRWCOMBOLISTBOX_DESC* d, MrwPageNotebook* page,
                                 MrwNotebook* notebook)
    : UIparm(d->keyword, d->helpId, page, notebook) {
  name_ = label(d->labelId);
  w_->grid->addWidget(new QLabel(promptkit::toQ(name_), w_->root), 0, 0);
  w_->combo1 = makeCombo(w_->root, d->values, d->maxLength);
  w_->combo1->setMinimumContentsLength(24);
  w_->fields.push_back(w_->combo1);
  w_->grid->addWidget(w_->combo1, 0, 1);
  auto* addButton = new QPushButton(QStringLiteral("Add"), w_->root);
  auto* removeButton = new QPushButton(QStringLiteral("Remove"), w_->root);
  auto* upButton = new QPushButton(QStringLiteral("Move up"), w_->root);
  // These names are how enableButton(), isButtonEnabled() and pressAdd() find the buttons: 0 adds,
  // 1 removes, 2 moves up. A changed name breaks that search without a compile error.
  addButton->setObjectName(QStringLiteral("button0"));
  removeButton->setObjectName(QStringLiteral("button1"));
  upButton->setObjectName(QStringLiteral("button2"));
  w_->grid->addWidget(addButton, 0, 2);
  w_->list = new QListWidget(w_->root);
  w_->list->setMaximumHeight(60);
  // The list spans two rows, so that the two lower buttons stand one below the other at its side.
  w_->grid->addWidget(w_->list, 1, 1, 2, 1);
  w_->grid->addWidget(removeButton, 1, 2, Qt::AlignTop);
  w_->grid->addWidget(upButton, 2, 2, Qt::AlignTop);
  w_->grid->setColumnStretch(1, 1);
  QObject::connect(addButton, &QPushButton::clicked, w_->root, [this] { addValue(); });
  QObject::connect(removeButton, &QPushButton::clicked, w_->root, [this] {
    // takeItem() hands the item over to the caller, who has to delete it. Without a current row it
    // gives null, and deleting null does nothing.
    delete w_->list->takeItem(w_->list->currentRow());
    changed();
  });
  QObject::connect(upButton, &QPushButton::clicked, w_->root, [this] {
    const int row = w_->list->currentRow();
    // Covers both no current row (-1) and the first row, which cannot move up.
    if (row <= 0) return;
    // The item is taken out before insertItem() runs: row 3 goes back in at 2, and the one that
    // was there moves down to 3.
    w_->list->insertItem(row - 1, w_->list->takeItem(row));
    // The current row follows the moved item, so the next click moves the same one further.
    w_->list->setCurrentRow(row - 1);
    changed();
  });
  QObject::connect(w_->combo1, &QComboBox::currentTextChanged, w_->root,
                   [this] { processUIparm(); });
  setDefault();
  fitToContents();
}

void MrwComboListBox::setDefault() {
  selectDefault(w_->combo1);
  clearList();
}
int MrwComboListBox::isDefault() {
  const IString v = comboText();
  return listCount() == 0 && (v.empty() || v == kCommandDefault);
}
// A special value in the box counts only while the list is empty; otherwise the entries alone make
// up the value, each with a blank before it. The entries abc and it's give " 'abc' 'it''s'". Text
// typed into the box but not added is not part of the value.
IString MrwComboListBox::parmValue() {
  if (isDefault()) return IString(" ");
  const IString v = comboText();
  if (!v.empty() && v[1] == '*' && listCount() == 0) return v;
  // Entries go quoted; one written as a quoted text, and a special value,
  // stay as written.
  IString value;
  for (int i = 0; i < listCount(); ++i) {
    const IString entry = listEntry(i);
    // A special value stays unquoted only if safeCommandValue() leaves it unchanged.
    if (isQuotedText(entry) || (entry[1] == '*' && safeCommandValue(entry) == entry)) {
      value += " " + entry;
    } else {
      IString doubled = entry;
      doubled.change("'", "''");
      value += " '" + doubled + "'";
    }
  }
  return value.empty() ? IString(" ") : value;
}
void MrwComboListBox::setOptions(const IString& value) {
  setDefault();
  const IString v = trimmed(value);
  // A single special word belongs in the box, and the list stays empty; that is the form
  // parmValue() gives back unquoted.
  if (!v.empty() && v[1] == '*' && v.numWords() == 1) {
    setComboText(v);
    return;
  }
  for (unsigned w = 1; w <= v.numWords(); ++w) {
    IString entry = v.word(w);
    if (entry.length() >= 2 && entry[1] == '\'' && entry[entry.length()] == '\'')
      entry = entry.subString(2, entry.length() - 2);
    // An entry written as two quotes is empty once they are stripped, and is skipped.
    if (!entry.empty()) addListEntry(entry);
  }
  // setDefault() above left the box at its default choice; it is emptied now that the list holds
  // the value.
  setComboText(IString());
}
// Special values are not taken into the list from the box. The typed text stays in the box after
// it was added.
void MrwComboListBox::add() {
  const IString v = comboText();
  if (!v.empty() && v[1] != '*') addListEntry(v);
}
IString MrwComboListBox::comboText() const { return trimmed(promptkit::fromQ(w_->combo1->currentText())); }
void MrwComboListBox::setComboText(const IString& text) { w_->combo1->setEditText(promptkit::toQ(text)); }
int MrwComboListBox::comboEntryCount() const { return w_->combo1->count(); }
IString MrwComboListBox::comboEntry(int index) const { return promptkit::fromQ(w_->combo1->itemText(index)); }
int MrwComboListBox::listCount() const { return w_->list->count(); }
// The index must lie between 0 and listCount() - 1: outside it item() gives null, which is used
// here unchecked.
IString MrwComboListBox::listEntry(int index) const { return promptkit::fromQ(w_->list->item(index)->text()); }
void MrwComboListBox::addListEntry(const IString& text) {
  w_->list->addItem(promptkit::toQ(text));
  changed();
}
// Does not call changed(), unlike addListEntry(): dependents and command line are not brought up
// to date by this call alone.
void MrwComboListBox::clearList() { w_->list->clear(); }
void MrwComboListBox::addValue() { add(); }
// The list is filled before the text is set, so the handler of the box already finds the new
// entries.
void MrwComboListBox::setValue(const IString& text, const IString& list) {
  clearList();
  for (const IString& word : quotedWords(list)) addListEntry(word);
  setComboText(text);
}
// A number without a button does nothing, and isButtonEnabled() answers false for it.
void MrwComboListBox::enableButton(int button, bool enabled) {
  if (auto* b = w_->root->findChild<QPushButton*>(QStringLiteral("button%1").arg(button)))
    b->setEnabled(enabled);
}
bool MrwComboListBox::isButtonEnabled(int button) const {
  auto* b = w_->root->findChild<QPushButton*>(QStringLiteral("button%1").arg(button));
  // Also false while the whole control is disabled, since Qt counts a disabled parent.
  return b && b->isEnabled();
}
void MrwComboListBox::enableList(bool enabled) { w_->list->setEnabled(enabled); }
bool MrwComboListBox::isListEnabled() const { return w_->list->isEnabled(); }
void MrwComboListBox::clearListSelection() {
  w_->list->clearSelection();
  // clearSelection() alone keeps the current row, and that is what Remove and Move up work on.
  // With -1 both leave the list as it is.
  w_->list->setCurrentRow(-1);
}
// Gives the first match, counted from 0, or -1. Both texts are copied before they are put in upper
// case, so neither the entry nor the caller's text changes.
int MrwComboListBox::findListEntry(const IString& text, bool caseSensitive) const {
  for (int i = 0; i < listCount(); ++i)
    if (promptkit::fromQ(w_->list->item(i)->text()) == text ||
        (!caseSensitive && IString(listEntry(i)).upperCase() == IString(text).upperCase()))
      return i;
  return -1;
}
void MrwComboListBox::pressAdd() {
  // Goes through the button itself, so it does nothing while the button is disabled, just like a
  // click by the user.
  w_->root->findChild<QPushButton*>(QStringLiteral("button0"))->click();
}
