// The controls of the prompter pages: the kit's controls with a memory of
// the value the command string gave them (which a later reset keeps), the
// defaults and required values of particular parameters, and the two
// parameter kinds built here, a list of options and a size.
#include <algorithm>
#include <initializer_list>

#include "comm/hostquery/prompter/prompter.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {

bool oneOf(uint32_t id, std::initializer_list<uint32_t> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

IString trimmedText(IString s) { return s.strip(); }

bool isCmdDft(const IString& s) { return trimmedText(s) == kCommandDefault; }

constexpr unsigned long kRequiredValueMessage = 1153;

}  // namespace

int showPromptError(IWindow* owner, UIparm* control, int field) {
  if (!control->fieldHasFocus(field)) control->focusField(field);
  IString text;
  try {
    text = IResourceLibrary("ZOLUTLRC").loadString(kRequiredValueMessage);
  } catch (const IException&) {
  }
  // The message's first word is its severity letter.
  const unsigned first = text.indexOfWord(2);
  IMessageBox(owner).show(first ? text.subString(first) : text, IMessageBox::enterButton);
  return 1;
}

// On every change of one field's text: a leading blank goes; an empty field
// is painted in the error colour (and, the first time, reported).
class PromptTextHandler {
public:
  PromptTextHandler(UIparm& control, int field) : control_(control), field_(field) {
    control.onFieldTextChange(field, [this] { changed(); });
  }
  void changed() {
    const IString text = control_.fieldText(field_);
    if (!text.empty() && text[1] == ' ') {
      control_.setFieldText(field_, IString(text).stripLeading());
      return;  // the change runs this again
    }
    if (text.empty()) {
      if (control_.isShowing() && !control_.isFieldMarked(field_))
        showPromptError(control_.parent(), &control_, field_);
      control_.markField(field_, true);
    } else {
      control_.markField(field_, false);
    }
  }

private:
  UIparm& control_;
  int field_;
};

// Sizes in the dialog font's cells: widths in average character widths,
// heights in character heights, rounded to whole pixels.
struct Cells {
  explicit Cells(const IFont& font) : w(long(font.avgCharWidth())), h(long(font.maxCharHeight())) {}
  long chars(long n) const { return n * w; }
  long line() const { return (3 * h + 1) / 2; }  // 1.5 h
  long first() const { return line() + 2; }     // the first window of a label/value pair
  long area() const { return 3 * h; }           // a text area of three lines
  long w, h;
};

// A required field: painted first in the normal colour, then in the error
// colour (and reported while shown) when empty.
static int requireField(UIparm& control, int field) {
  control.markField(field, false);
  if (!trimmedText(control.fieldText(field)).empty()) return 1;
  control.markField(field, true);
  if (control.parent() && control.parent()->isVisible())
    showPromptError(control.parent(), &control, field);
  return 0;
}

// ---------------------------------------------------------------------------

PromptEntryField::PromptEntryField(const MRWENTRYFIELD_DESC* d, MrwPageNotebook* page,
                                   MrwNotebook* notebook, const IFont& font)
    : MrwEntryField(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  sizeLabel(0, ISize(c.chars(d->width), c.first()));
  sizeField(0, ISize(c.chars(d->width), c.line()));
  text_ = std::make_unique<PromptTextHandler>(*this, 0);
}
PromptEntryField::~PromptEntryField() = default;

void PromptEntryField::setValue(const IString& value) {
  MrwEntryField::setValue(value);
  valueGiven = 1;
}
void PromptEntryField::setDefault() {
  if (!valueGiven) MrwEntryField::setDefault();
}
int PromptEntryField::verifyValue() {
  using namespace promptid;
  if (!oneOf(helpId(), {kCrtLibLib, kCrtDupObjFromLib, kCpyLibFromLib, kCpyLibToLib, kAddPfmMbr}))
    return 1;
  return requireField(*this, 0);
}

// ---------------------------------------------------------------------------

PromptLabel3StateCheckBox::PromptLabel3StateCheckBox(const MRWLABEL3STATECHECKBOX_DESC* d,
                                                     MrwPageNotebook* page, MrwNotebook* notebook,
                                                     const IFont& font)
    : MrwLabel3StateCheckBox(d, page, notebook) {
  setFont(font);
}
void PromptLabel3StateCheckBox::setValue(int state, const IString& text) {
  MrwLabel3StateCheckBox::setValue(state, text);
  valueGiven = 1;
}
void PromptLabel3StateCheckBox::setDefault() {
  if (!valueGiven) MrwLabel3StateCheckBox::setDefault();
}

PromptMultiLineEdit::PromptMultiLineEdit(const MRWMULTILINEEDIT_DESC* d, MrwPageNotebook* page,
                                         MrwNotebook* notebook, const IFont& font)
    : MrwMultiLineEdit(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  sizeLabel(0, ISize(0, c.first()));
  sizeField(0, ISize(c.chars(10), c.line()));
  sizeField(1, ISize(c.chars(25), c.area()));
}
void PromptMultiLineEdit::setValue(const IString& special, const IString& text) {
  MrwMultiLineEdit::setValue(special, text);
  valueGiven = 1;
}
void PromptMultiLineEdit::setDefault() {
  if (!valueGiven) MrwMultiLineEdit::setDefault();
}

// ---------------------------------------------------------------------------

namespace {
// Parameters whose combination box starts empty; all but the two of
// DEBUGRUNJAVA count as default while empty.
bool startsEmpty(uint32_t id) {
  using namespace promptid;
  return oneOf(id, {kCpySrcfFromMbr, kCrtDupObjObj, kCrtDupObjFromLib, kCpyLibFromLib,
                    kCpyLibToLib, kAddPfmMbr, kDebugClass, kDebugParm});
}
bool emptyIsDefault(uint32_t id) {
  return startsEmpty(id) && id != promptid::kDebugClass && id != promptid::kDebugParm;
}
}  // namespace

PromptLabelComboBox::PromptLabelComboBox(const MRWLABELCOMBOBOX_DESC* d, MrwPageNotebook* page,
                                         MrwNotebook* notebook, const IFont& font)
    : MrwLabelComboBox(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  const long width = c.chars(std::min<long>(d->maxLength, 28));
  sizeLabel(0, ISize(width, c.first()));
  sizeField(0, ISize(width, c.line()));
  text_ = std::make_unique<PromptTextHandler>(*this, 0);
}
PromptLabelComboBox::~PromptLabelComboBox() = default;

void PromptLabelComboBox::setValue(const IString& value) {
  MrwLabelComboBox::setValue(value);
  valueGiven = 1;
}
void PromptLabelComboBox::setDefault() {
  if (valueGiven) return;
  setText(startsEmpty(helpId()) ? IString() : IString(kCommandDefault));
}
int PromptLabelComboBox::isDefault() {
  const IString t = text();
  if (t == kCommandDefault) return 1;
  return t.empty() && emptyIsDefault(helpId()) ? 1 : 0;
}
int PromptLabelComboBox::verifyValue() { return requireField(*this, 0); }

PromptChoiceComboBox::PromptChoiceComboBox(const MRWLABELCOMBOBOX_DESC* d, MrwPageNotebook* page,
                                           MrwNotebook* notebook, const IFont& font)
    : PromptLabelComboBox(d, page, notebook, font) {
  choiceGiven = 0;
  setFieldChoicesOnly(0);
  setDefault();
}
void PromptChoiceComboBox::setValue(const IString& value) {
  const int i = findFieldEntry(0, value, true);
  if (i < 0) return;
  selectFieldEntry(0, i);
  choiceGiven = 1;
}
void PromptChoiceComboBox::setDefault() {
  if (choiceGiven) return;
  const int i = findFieldEntry(0, kCommandDefault, true);
  if (i >= 0) selectFieldEntry(0, i);
}
int PromptChoiceComboBox::isDefault() { return text() == kCommandDefault ? 1 : 0; }
int PromptChoiceComboBox::verifyValue() {
  markField(0, false);
  if (findFieldEntry(0, text(), true) >= 0) return 1;
  markField(0, true);
  if (parent() && parent()->isVisible()) showPromptError(parent(), this, 0);
  return 0;
}

// ---------------------------------------------------------------------------

PromptComboListBox::PromptComboListBox(const MRWCOMBOLISTBOX_DESC* d, MrwPageNotebook* page,
                                       MrwNotebook* notebook, const IFont& font)
    : MrwComboListBox(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  const long entry = std::min<long>(d->maxLength, 14);
  sizeLabel(0, ISize(c.chars(10), c.first()));
  sizeField(0, ISize(c.chars(entry), c.line()));
  sizeList(ISize(c.chars(entry + 2), (9 * c.h + 1) / 2));  // 4.5 h
  processUIparm();
}
void PromptComboListBox::setValue(const IString& text, const IString& list) {
  MrwComboListBox::setValue(text, list);
  valueGiven = 1;
}
void PromptComboListBox::setDefault() {
  if (!valueGiven) MrwComboListBox::setDefault();
}

// A CALL parameter with a blank in it goes into the list as one quoted text;
// the box then shows "*LIST". Its apostrophes are doubled: quoted as they
// stand, an apostrophe in the text would end the quoted text early and the
// rest would reach the command as words of its own.
void PromptComboListBox::addValue() {
  if (helpId() == promptid::kCallParm) {
    const IString t = comboText();
    const bool enclosed = t.length() >= 2 && t[1] == '\'' && t[t.length()] == '\'';
    if (t.includes(' ') && !enclosed) {
      IString doubled = t;
      doubled.change("'", "''");
      setComboText("'" + doubled + "'");
    }
  }
  add();
  setComboText("*LIST");
}

void PromptComboListBox::processUIparm() {
  const IString t = comboText();
  enableButton(1, false);
  enableButton(2, false);
  clearListSelection();
  bool special = false;
  for (int i = 0; i < comboEntryCount(); ++i)
    if (comboEntry(i) == t) special = true;
  const bool addable = !special && !t.empty() && t != kCommandDefault && findListEntry(t, false) < 0;
  enableButton(0, addable);
  enableList(listCount() > 0 && !special);
  if (notebook()) notebook()->setCommand();
}

// ---------------------------------------------------------------------------

namespace {
bool nameStartsEmpty(uint32_t id) {
  using namespace promptid;
  return oneOf(id, {kAddPfmFile, kCpySrcfFromFile, kCpySrcfToFile, kCallPgm});
}
}  // namespace

PromptTwoLabelComboBox::PromptTwoLabelComboBox(const MRWTWOLABELCOMBOBOX_DESC* d,
                                               MrwPageNotebook* page, MrwNotebook* notebook,
                                               const IFont& font)
    : MrwTwoLabelComboBox(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  sizeLabel(0, ISize(c.chars(10), c.first()));
  sizeLabel(1, ISize(c.chars(10), c.line()));
  sizeField(0, ISize(c.chars(d->objectMaxLength), c.line()));
  sizeField(1, ISize(c.chars(d->libraryMaxLength), c.line()));
  text_[0] = std::make_unique<PromptTextHandler>(*this, 0);
  text_[1] = std::make_unique<PromptTextHandler>(*this, 1);
  if (helpId() == promptid::kAddLiblePosition) {
    setFieldChoicesOnly(0);
    // Column 1, row 3 counted from 1: below both boxes, two cells wide.
    moveSecondLabel(2, 0, 2);
  }
}
PromptTwoLabelComboBox::~PromptTwoLabelComboBox() = default;

void PromptTwoLabelComboBox::setValue(const IString& name, const IString& library) {
  if (helpId() != promptid::kAddLiblePosition || findFieldEntry(0, name, false) >= 0)
    setFieldText(0, name);
  setFieldText(1, library);
  valueGiven = 1;
}
void PromptTwoLabelComboBox::setDefault() {
  if (valueGiven) return;
  setFieldText(0, nameStartsEmpty(helpId()) ? IString() : IString(kCommandDefault));
  setFieldText(1, kCommandDefault);
}
int PromptTwoLabelComboBox::isDefault() {
  const IString name = objectText(), library = libraryText();
  if (name == kCommandDefault && library == kCommandDefault) return 1;
  using namespace promptid;
  return name.empty() && library == kCommandDefault && oneOf(helpId(), {kAddPfmFile, kCallPgm}) ? 1
                                                                                                : 0;
}
int PromptTwoLabelComboBox::verifyValue() {
  using namespace promptid;
  if (!oneOf(helpId(), {kAddPfmFile, kCallPgm, kCpySrcfFromFile, kCpySrcfToFile})) return 1;
  const int name = requireField(*this, 0);
  const int library = requireField(*this, 1);
  return name && library;
}
IString PromptTwoLabelComboBox::parmValue() {
  if (helpId() != promptid::kAddLiblePosition) return MrwTwoLabelComboBox::parmValue();
  if (isDefault()) return IString(" ");
  const IString library = libraryText();
  if (library == kCommandDefault || IString(library).strip().empty()) return objectText();
  return objectText() + " " + library;
}

// ---------------------------------------------------------------------------

PromptTwoEntryField::PromptTwoEntryField(const MRWTWOENTRYFIELD_DESC* d, MrwPageNotebook* page,
                                         MrwNotebook* notebook, const IFont& font)
    : MrwTwoEntryField(d, page, notebook) {
  setFont(font);
  const Cells c(font);
  const long width = c.chars(d->firstWidth);
  sizeLabel(0, ISize(width, c.first()));
  sizeLabel(1, ISize(width, c.line()));
  sizeField(0, ISize(width, c.line()));
  sizeField(1, ISize(width, c.line()));
}
void PromptTwoEntryField::setValue(const IString& first, const IString& second) {
  MrwTwoEntryField::setValue(first, second);
  valueGiven = 1;
}
void PromptTwoEntryField::setDefault() {
  if (!valueGiven) MrwTwoEntryField::setDefault();
}
IString PromptTwoEntryField::parmValue() {
  if (isDefault()) return IString(" ");
  const IString second = trimmedText(fieldText(1));
  const IString first = trimmedText(fieldText(0));
  return second == kCommandDefault ? first : first + " " + second;
}

PromptNumSpinCheckBox::PromptNumSpinCheckBox(const MRWNUMSPINCHECKBOX_DESC* d,
                                             MrwPageNotebook* page, MrwNotebook* notebook,
                                             const IFont& font)
    : MrwNumSpinCheckBox(d, page, notebook) {
  setFont(font);
}
void PromptNumSpinCheckBox::setValue(int useDefault, int number) {
  MrwNumSpinCheckBox::setValue(useDefault, number);
  valueGiven = 1;
}
void PromptNumSpinCheckBox::setDefault() {
  if (!valueGiven) MrwNumSpinCheckBox::setDefault();
}

PromptNumTextSpinButtons::PromptNumTextSpinButtons(const MRWNUMTEXTSPINBUTTONS_DESC* d,
                                                   MrwPageNotebook* page, MrwNotebook* notebook,
                                                   const IFont& font)
    : MrwNumTextSpinButtons(d, page, notebook) {
  setFont(font);
}
void PromptNumTextSpinButtons::setValue(const IString& special, int number, int useSpecial,
                                        int useNumber) {
  MrwNumTextSpinButtons::setValue(special, number, useSpecial, useNumber);
  valueGiven = 1;
}
void PromptNumTextSpinButtons::setDefault() {
  if (!valueGiven) MrwNumTextSpinButtons::setDefault();
}

// ---------------------------------------------------------------------------

class OptionValueHandler : public ISelectHandler {
public:
  OptionValueHandler(PromptOptionsParm& parm, ICheckBox& box, const char* value)
      : parm_(parm), box_(box), value_(value ? value : "") {
    handleEventsFor(&box);
  }
  ~OptionValueHandler() override { stopHandlingEventsFor(&box_); }
  bool selected(IControlEvent&) override {
    box_.setText(value_);
    parm_.processDepUIparm();
    if (parm_.notebook()) parm_.notebook()->setCommand();
    return true;
  }

private:
  PromptOptionsParm& parm_;
  ICheckBox& box_;
  IString value_;
};

PromptOptionsParm::PromptOptionsParm(const OptionsParmDesc* d, MrwPageNotebook* page,
                                     MrwNotebook* notebook, const IFont& font)
    : UIparm(d->id, page, d->keyword, notebook), desc_(d) {
  name_ = label(d->labelTextId);
  label_ = new IStaticText(d->id - 1, this, this, IRectangle(), name_);
  defaultBox_ = new Mrw3StateBox(d->id + 1, this, kCommandDefault);
  addToGrid(label_, 0, 0);
  addToGrid(defaultBox_, 0, 1);
  const uint32_t n = std::min<uint32_t>(d->optionCount, 6);
  for (uint32_t i = 0; i < n; ++i) {
    auto* box = new ICheckBox(d->id + 2 + 2 * i, this, this, IRectangle(), d->optionValues[i]);
    options_.push_back(box);
    addToGrid(box, int(i) + 1, 1);
    handlers_.push_back(std::make_unique<OptionValueHandler>(*this, *box, d->optionValues[i]));
  }
  defaultBox_->onClick([this] { defaultClicked(); });
  setFont(font);
  const Cells c(font);
  defaultBox_->setMinimumSize(ISize(c.chars(10), c.first()));
  for (ICheckBox* box : options_) box->setMinimumSize(ISize(c.chars(10), c.line()));
  setDefault();
}

PromptOptionsParm::~PromptOptionsParm() {
  handlers_.clear();
  for (ICheckBox* box : options_) delete box;
  delete defaultBox_;
  delete label_;
}

// The default box decides: checked or indeterminate, the options do not
// count; unchecked, they give the value.
void PromptOptionsParm::defaultClicked() {
  const Mrw3StateBox::State state = defaultBox_->state();
  if (state == Mrw3StateBox::unchecked) {
    defaultBox_->setText(desc_->clearedValue);
    for (ICheckBox* box : options_) box->enable();
  } else {
    for (ICheckBox* box : options_) box->disable();
    defaultBox_->setText(state == Mrw3StateBox::indeterminate ? IString(kCommandDefault)
                                                             : IString(desc_->checkedValue));
  }
  processDepUIparm();
  if (notebook()) notebook()->setCommand();
}

void PromptOptionsParm::setValue(int state, const IString& text, const int* optionFlags) {
  defaultBox_->setState(Mrw3StateBox::unchecked);
  if (state == 2) defaultBox_->setState(Mrw3StateBox::indeterminate);
  if (state == 0) defaultBox_->setState(Mrw3StateBox::checked);
  defaultBox_->setText(text);
  if (defaultBox_->state() == Mrw3StateBox::unchecked)
    for (size_t i = 0; i < options_.size(); ++i) {
      options_[i]->enable();
      options_[i]->select(optionFlags && optionFlags[i] != 0);
    }
  valueGiven = 1;
}

void PromptOptionsParm::setDefault() {
  if (valueGiven) return;
  defaultBox_->setText(kCommandDefault);
  defaultBox_->setState(Mrw3StateBox::indeterminate);
  for (ICheckBox* box : options_) {
    box->deselect();
    box->disable();
  }
}

int PromptOptionsParm::isDefault() {
  if (!isEnabled()) return 1;
  return defaultBox_->state() == Mrw3StateBox::indeterminate ? 1 : 0;
}

IString PromptOptionsParm::parmValue() {
  if (isDefault()) return IString(" ");
  if (defaultBox_->state() == Mrw3StateBox::checked) return defaultBox_->text();
  IString value;
  for (ICheckBox* box : options_)
    if (box->isSelected()) value += box->text() + " ";
  return value.stripTrailing();
}

// An option text as the command writes it: the checked value, or options.
void PromptOptionsParm::setOptions(const IString& value) {
  const IString first = IString(value.word(1)).upperCase();
  if (first == desc_->checkedValue) {
    setValue(0, desc_->checkedValue, nullptr);
    return;
  }
  int flags[6] = {};
  for (unsigned w = 1; w <= value.numWords(); ++w)
    for (size_t i = 0; i < options_.size(); ++i)
      if (IString(value.word(w)).upperCase() == desc_->optionValues[i]) flags[i] = 1;
  setValue(1, desc_->clearedValue, flags);
}

IString PromptOptionsParm::saveOptions() {
  if (isDefault()) {
    saved_ = IString();
    return saved_;
  }
  saved_ = "@" + IString(std::to_string(desc_->id)) + "%" + i3stat(*defaultBox_);
  for (ICheckBox* box : options_) saved_ += "%" + checkB(*box);
  return saved_;
}

void PromptOptionsParm::setOptions() {
  // "@id%default%option..." as saveOptions wrote it.
  IString rest = saved_;
  rest.change("%", " ");
  if (rest.numWords() < 2) return;
  i3set(*defaultBox_, rest.word(2));
  if (defaultBox_->state() == Mrw3StateBox::checked) return;
  for (size_t i = 0; i < options_.size() && i + 3 <= rest.numWords(); ++i)
    checkBset(*options_[i], rest.word(unsigned(i + 3)));
}

void PromptOptionsParm::disableUip() {
  disable();
  label_->disable();
  defaultBox_->disable();
  for (ICheckBox* box : options_) box->disable();
}

void PromptOptionsParm::enableUip() {
  enable();
  label_->enable();
  defaultBox_->enable();
  for (ICheckBox* box : options_) box->enable();
}

// ---------------------------------------------------------------------------

class SizeParmHandler : public ISelectHandler {
public:
  explicit SizeParmHandler(PromptSizeParm& parm) : parm_(parm) {
    for (IWindow* w : std::initializer_list<IWindow*>{parm.specialButton, parm.numberButton,
                                                      parm.incrementBox, parm.countBox})
      handleEventsFor(w);
    edits_.parm = &parm;
    for (IWindow* w :
         std::initializer_list<IWindow*>{parm.incrementSpin, parm.countSpin, parm.records})
      edits_.handleEventsFor(w);
  }
  ~SizeParmHandler() override {
    for (IWindow* w : std::initializer_list<IWindow*>{parm_.specialButton, parm_.numberButton,
                                                      parm_.incrementBox, parm_.countBox})
      stopHandlingEventsFor(w);
    for (IWindow* w :
         std::initializer_list<IWindow*>{parm_.incrementSpin, parm_.countSpin, parm_.records})
      edits_.stopHandlingEventsFor(w);
  }
  bool selected(IControlEvent&) override {
    PromptSizeParm& p = parm_;
    if (p.specialButton->isSelected()) {
      p.specialBox->enable();
      p.records->disable();
      for (ICheckBox* box : {p.incrementBox, p.countBox}) {
        box->deselect();
        box->disable();
      }
      p.incrementSpin->disable();
      p.countSpin->disable();
    } else if (p.numberButton->isSelected()) {
      p.records->enable();
      p.records->setReadOnly(false);
      p.specialBox->disable();
      p.incrementBox->enable();
      if (p.incrementBox->isSelected()) {
        p.incrementSpin->enable();
        p.countBox->enable();
        p.countSpin->enable(p.countBox->isSelected());
      } else {
        p.incrementSpin->disable();
        p.countBox->deselect();
        p.countBox->disable();
      }
    }
    if (p.notebook()) p.notebook()->setCommand();
    return false;
  }

private:
  struct Edits : IEditHandler {
    bool edit(IControlEvent&) override {
      if (parm && parm->notebook()) parm->notebook()->setCommand();
      return false;
    }
    PromptSizeParm* parm = nullptr;
  };
  PromptSizeParm& parm_;
  Edits edits_;
};

PromptSizeParm::PromptSizeParm(const SizeParmDesc* d, MrwPageNotebook* page, MrwNotebook* notebook,
                               const IFont& font)
    : UIparm(d->id, page, d->keyword, notebook) {
  name_ = label(d->labelTextId);
  auto* heading = new IStaticText(d->id - 1, this, this, IRectangle(), name_);
  specialButton = new IRadioButton(0, this, this);
  specialBox = new IComboBox(0, this, this, IRectangle(), IComboBox::readOnlyDropDown);
  for (MrwValueList v = d->specialValues; v && *v; ++v) specialBox->addAsLast(*v);
  numberButton = new IRadioButton(0, this, this);
  records = new IEntryField(0, this, this);
  records->setLimit(d->recordsWidth);
  records->setText(IString(std::to_string(d->recordsFirst)));
  auto* hint = new IStaticText(0, this, this, IRectangle(),
                               "   " + IString(std::to_string(d->recordsFirst)) + " - " +
                                   IString(std::to_string(d->recordsMax)));
  incrementBox = new ICheckBox(0, this, this, IRectangle(), label(d->incrementTextId));
  incrementSpin = new ISpinButton(0, this, this);
  incrementSpin->setRange(d->incrementMin, long(d->incrementMax + 0.5L));
  countBox = new ICheckBox(0, this, this, IRectangle(), label(d->countTextId));
  countSpin = new ISpinButton(0, this, this);
  countSpin->setRange(d->countMin, long(d->countMax + 0.5L));
  addToGrid(heading, 0, 0);
  addToGrid(specialButton, 0, 1);
  addToGrid(specialBox, 0, 2);
  addToGrid(numberButton, 1, 1);
  addToGrid(records, 1, 2);
  addToGrid(hint, 1, 3);
  addToGrid(incrementBox, 2, 2);
  addToGrid(incrementSpin, 2, 3);
  addToGrid(countBox, 3, 2);
  addToGrid(countSpin, 3, 3);
  const Cells c(font);
  sizeWindow(specialBox, ISize(c.chars(8), c.line()));
  sizeWindow(records, ISize(c.chars(d->recordsWidth), c.line()));
  // A spin button: its digits and 10 pixels for the arrows.
  sizeWindow(incrementSpin, ISize(c.chars(d->incrementWidth) + 10, c.line()));
  sizeWindow(countSpin, ISize(c.chars(d->countWidth) + 10, c.line()));
  for (IWindow* w : std::initializer_list<IWindow*>{heading, specialButton, specialBox, numberButton,
                                                    records, hint, incrementBox, incrementSpin,
                                                    countBox, countSpin})
    owned_.emplace_back(w);
  handler_ = std::make_unique<SizeParmHandler>(*this);
  setFont(font);
  setDefault();
  // Pointing at any value window shows the parameter's help.
  for (IWindow* w : std::initializer_list<IWindow*>{specialButton, numberButton, incrementBox, countBox,
                                                    specialBox, records, incrementSpin, countSpin})
    addFlyOverWindow(w);
}

PromptSizeParm::~PromptSizeParm() {
  handler_.reset();
  owned_.clear();
}

void PromptSizeParm::setDefault() {
  if (valueGiven) return;
  const unsigned long i = specialBox->locateText(kCommandDefault);
  if (i != IBaseListControl::notFound) specialBox->select(i);
  specialButton->select();
  numberButton->deselect();
  incrementBox->deselect();
  countBox->deselect();
  records->setReadOnly(true);
  incrementSpin->disable();
  countSpin->disable();
  incrementBox->disable();
  countBox->disable();
}

int PromptSizeParm::isDefault() {
  return specialButton->isSelected() && isCmdDft(specialBox->text()) ? 1 : 0;
}

IString PromptSizeParm::parmValue() {
  if (isDefault()) return IString(" ");
  if (!numberButton->isSelected()) return trimmedText(specialBox->text());
  IString value = trimmedText(records->text());
  if (incrementBox->isSelected()) {
    value += " " + IString(std::to_string(incrementSpin->value()));
    if (countBox->isSelected()) value += " " + IString(std::to_string(countSpin->value()));
  }
  return value;
}

void PromptSizeParm::setOptions(const IString& value) {
  const IString first = IString(value.word(1)).upperCase();
  if (first.empty() || first[1] == '*') {
    setValue(1, first.empty() ? IString(kCommandDefault) : first, 0, 0, 0, 0, 0, 0);
    return;
  }
  const unsigned n = value.numWords();
  setValue(0, kCommandDefault, 1, leadingNumber(value.word(1)), n > 1,
           n > 1 ? leadingNumber(value.word(2)) : 0, n > 2, n > 2 ? leadingNumber(value.word(3)) : 0);
}

void PromptSizeParm::setValue(int useSpecial, const IString& special, int useRecords, int records_,
                              int useIncrement, int increment, int useCount, int count) {
  if (useSpecial) {
    specialButton->select();
    numberButton->deselect();
    const unsigned long i = specialBox->locateText(special);
    if (i != IBaseListControl::notFound) specialBox->select(i);
  } else if (useRecords) {
    numberButton->select();
    specialButton->deselect();
    records->setText(IString(std::to_string(records_)));
    records->setReadOnly(false);
    records->enable();
    incrementBox->enable();
    specialBox->disable();
    if (useIncrement) {
      incrementBox->select();
      incrementSpin->spinTo(increment);
      incrementSpin->enable();
      countBox->enable();
      if (useCount) {
        countBox->select();
        countSpin->spinTo(count);
        countSpin->enable();
      } else {
        countSpin->disable();
      }
    } else {
      incrementSpin->disable();
      countBox->disable();
    }
  }
  valueGiven = 1;
}

void PromptSizeParm::enableUip() {
  enable();
  specialButton->enable();
  numberButton->enable();
  specialBox->enable();
  records->setReadOnly(true);
}

void PromptSizeParm::disableUip() {
  specialButton->disable();
  numberButton->disable();
  incrementBox->disable();
  countBox->disable();
  specialBox->disable();
  incrementSpin->disable();
  countSpin->disable();
  records->setReadOnly(true);
}
