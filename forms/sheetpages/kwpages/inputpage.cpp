#include "forms/sheetpages/kwpages/inputpage.h"

#include <algorithm>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/paramguis/pagespin.h"

namespace {

constexpr unsigned long kParametersBoxText = 11045;
// The kind a parameter that must exist is created with when the page tells
// its two texts apart by position.
constexpr par_type kPlainText = static_cast<par_type>(6);

void sizeSpin(ISpinButton& spin, int digits) {
  spin.setMinimumSize(ISize(static_cast<unsigned long>(digits) * 10 + 40, spin.font().maxCharHeight() + 10));
}

void markControl(IWindow* control, bool marked) {
  if (!control) return;
  marked = marked && control->isEnabled();
  control->setBackgroundColor(marked ? IColor(IColor::red) : IColor(IColor::white));
  control->setForegroundColor(marked ? IColor(IColor::white) : IColor(IColor::black));
}

bool isEnter(Leave why) { return why == Leave::enterKey; }

}  // namespace

// ---- QuotableText ---------------------------------------------------------------

QuotableText::QuotableText(const char* given, int stripBlanks) : text(given ? given : "") {
  if (stripBlanks) text.strip();
}

// The model keeps a literal as the text between apostrophes, an apostrophe
// inside it single; the source writer doubles it.
IString QuotableText::quoted() const { return IString("'") + text + "'"; }

IString QuotableText::unquoted() const {
  std::string s(text.c_str(), text.length());
  if (!s.empty() && s.front() == '\'') s.erase(0, 1);
  if (!s.empty() && s.back() == '\'') s.pop_back();
  return IString(s);
}

// ---- KeywordInputPage -------------------------------------------------------------

KeywordInputPage::KeywordInputPage(IWindow* parent, KeywordNode* keyword) : KeywordPage(parent, keyword) {
  connect();
}

KeywordInputPage::KeywordInputPage(unsigned long pageId, IWindow* parent, KeywordNode* keyword)
    : KeywordPage(pageId, parent, keyword) {
  connect();
}

KeywordInputPage::~KeywordInputPage() = default;

void KeywordInputPage::connect() {
  relay.serveOwner(this);
  relay.onLeave = [this](IWindow* control, Leave why) {
    if (!refreshing) controlLeft(control, why);
  };
  relay.onEdit = [this](IWindow* control) {
    if (!refreshing) controlEdited(control);
    return 0;
  };
  relay.onSelect = [this](IWindow* control) {
    if (!refreshing) controlSelected(control);
    return 0;
  };
  relay.onCommand = [this](unsigned long command) {
    if (!refreshing) controlCommand(command);
    return 1;
  };
}

IString KeywordInputPage::textOf(IWindow* control) { return control ? control->text() : IString(); }

void KeywordInputPage::setTextOf(IWindow* control, const IString& text) {
  if (control) control->setText(text);
}

IStaticText* KeywordInputPage::addLabel(unsigned long textId, unsigned long column, unsigned long row) {
  auto* text = own(new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), kwResourceText(textId)));
  addToCell(text, column, row);
  return text;
}

void KeywordInputPage::raiseToUpperCase(IWindow* control) {
  const IString typed = textOf(control);
  const IString upper = IString::upperCase(typed);
  if (upper == typed) return;
  refreshing = 1;
  control->setText(upper);
  refreshing = 0;
}

void KeywordInputPage::setSizes(Sizes columnWidths, Sizes rowHeights) {
  for (const auto& [column, width] : columnWidths) setColumnWidth(column, width);
  for (const auto& [row, height] : rowHeights) setRowHeight(row, height);
}

std::unique_ptr<ISpinButton> KeywordInputPage::createSpinControl(int digits, int lowest, int highest, int initial) {
  // A value typed beyond the range is named in the information area.
  std::unique_ptr<ISpinButton> spin =
      std::make_unique<KeywordSpinButton>(kwWidget::nextWindowId(), this, digits, lowest, highest, initial);
  sizeSpin(*spin, digits);
  watch(spin.get());
  return spin;
}

void KeywordInputPage::spinLeft(ISpinButton* spin, par_type kind, Leave why, int valid, int createIfMissing) {
  if (valid) {
    storeNumberParameter(spin, kind, 1);
    markControl(spin, false);
    return;
  }
  // A value out of range: marked while the user stays, the stored one
  // comes back when the focus goes.
  if (why != Leave::focusLoss) {
    markControl(spin, true);
    return;
  }
  refreshing = 1;
  loadNumberParameter(spin, kind, createIfMissing, 1);
  refreshing = 0;
  markControl(spin, false);
}

namespace {
constexpr par_type kResponseIndicator = parameterKind(23);
}

void KeywordInputPage::createIndicator(OptionalIndicator& indicator, unsigned long textId, unsigned long column,
                                       unsigned long row) {
  indicator.box = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              kwResourceText(textId, "Response indicator"));
  indicator.spin = createSpinControl(2, 1, 99, 1);
  addToCell(indicator.box.get(), column, row);
  addToCell(indicator.spin.get(), column + 3, row);
}

void KeywordInputPage::showIndicator(OptionalIndicator& indicator) {
  if (!indicator.box || !keyword) return;
  const int before = refreshing;
  refreshing = 1;
  ND_Parm* p = keyword->findParameterOfKind(kResponseIndicator);
  indicator.box->select(p != nullptr);
  indicator.spin->enable(p != nullptr);
  if (p) indicator.spin->spinTo(p->parmValue.num16);
  refreshing = before;
}

int KeywordInputPage::indicatorLeft(OptionalIndicator& indicator, IWindow* control, Leave why) {
  if (!indicator.spin || control != indicator.spin.get()) return 0;
  // Written only while the box says the keyword has an indicator.
  ISpinButton* spin = indicator.spin.get();
  if (indicator.box->isSelected())
    spinLeft(spin, kResponseIndicator, why, spin->value() >= 1 && spin->value() <= 99, 0);
  return 1;
}

int KeywordInputPage::indicatorSelected(OptionalIndicator& indicator, IWindow* control) {
  if (!indicator.box || control != indicator.box.get() || !keyword) return 0;
  const bool on = indicator.box->isSelected();
  indicator.spin->enable(on);
  if (on) {
    storeNumberParameter(indicator.spin.get(), kResponseIndicator, 1);
  } else if (keyword->findParameterOfKind(kResponseIndicator)) {
    keyword->deleteParameterOfKind(kResponseIndicator, 0);
    notifyKeywordChange();
  }
  return 1;
}

void KeywordInputPage::showPending(IWindow* control, const IString& text) {
  if (PropertiesWindow* window = PropertiesWindow::propWindow()) {
    if (pendingMessageId)
      window->showMessage(pendingMessageId, text, IString(pendingMessageIsWarning ? "0" : "1"));
    else
      window->clearMessage();
  }
  markControl(control, pendingMessageId != 0);
}

void KeywordInputPage::storeNumberParameter(ISpinButton* spin, par_type kind, int notify) {
  if (!keyword || !spin) return;
  keyword->replaceParameter(static_cast<short>(spin->value()), kind, 0);
  linkSpacingKeyword();
  if (notify) notifyKeywordChange();
}

void KeywordInputPage::createNumberParameter(ISpinButton* spin, par_type kind, int notify) {
  if (!keyword || !spin) return;
  keyword->createParameter(kind, static_cast<short>(spin->value()), 0);
  linkSpacingKeyword();
  if (notify) notifyKeywordChange();
}

void KeywordInputPage::loadNumberParameter(ISpinButton* spin, par_type kind, int createIfMissing,
                                           long defaultValue) {
  if (!keyword || !spin) return;
  if (ND_Parm* p = keyword->findParameterOfKind(kind)) {
    spin->spinTo(static_cast<int16_t>(p->parmValue.num16));
    return;
  }
  if (!createIfMissing) return;
  spin->spinTo(defaultValue);
  createNumberParameter(spin, kind, 1);
}

void KeywordInputPage::linkSpacingKeyword() {
  if (!keyword) return;
  const tokens id = keyword->keywordId();
  if (id != TK_PRTF_SKIPA && id != TK_PRTF_SKIPB && id != TK_PRTF_SPACEA && id != TK_PRTF_SPACEB) return;
  anynode* parent = keyword->parentNode();
  if (!parent) return;
  AnyNode owner(parent);
  // A file keeps no spacing links, only skipping ones.
  if (owner.nodeType() == NT_FILE && (id == TK_PRTF_SPACEA || id == TK_PRTF_SPACEB)) return;
  if (owner.nodeType() > NT_FIELD) return;
  owner.updateSKIPSPACEFastpath(*keyword, id);
}

IString KeywordInputPage::shownText(ND_Parm* parameter, int quotedText, int strip) {
  // The records' code page as its characters, a double-byte run too.
  const std::string value = textForWindows(parameterText(parameter));
  return quotedText ? QuotableText(value.c_str(), strip).unquoted() : IString(value);
}

void KeywordInputPage::loadTextParameter(IWindow* control, par_type kind, int quotedText, int createIfMissing,
                                         int strip, unsigned long defaultTextId) {
  if (!keyword || !control) return;
  if (ND_Parm* p = keyword->findParameterOfKind(kind)) {
    setTextOf(control, shownText(p, quotedText, strip));
    return;
  }
  if (!createIfMissing) return;
  setTextOf(control, defaultTextId ? kwResourceText(defaultTextId, "?") : IString("?"));
  createTextParameter(control, kind, quotedText, strip, 1);
}

void KeywordInputPage::loadTextParameterAt(IWindow* control, unsigned short position, int quotedText,
                                           int createIfMissing, int strip, par_type kind,
                                           unsigned long defaultTextId) {
  if (!keyword || !control) return;
  if (ND_Parm* p = keyword->findParameter(position)) {
    setTextOf(control, shownText(p, quotedText, strip));
    return;
  }
  if (!createIfMissing) return;
  setTextOf(control, defaultTextId ? kwResourceText(defaultTextId, "?") : IString("?"));
  if (position == 1)
    createTextParameterAt(control, kind, quotedText, strip, 1);
  else
    createTextParameter(control, kind, quotedText, strip, 1);
}

// ---- TextKeywordPage -----------------------------------------------------------------

TextKeywordPage::TextKeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordInputPage(parent, keyword) {
  label = own(new IStaticText(kwWidget::nextWindowId(), this, this));
}

IWindow* TextKeywordPage::createTextControl() {
  // A character-filtered entry that refuses no character of its own: the
  // page's check looks at the whole text as it is typed.
  auto* field = own(new CharFilterEntryField(kwWidget::nextWindowId(), this, this, textLimit));
  field->setLimit(textLimit);
  field->setMinimumSize(ISize(std::min<unsigned long>(textLimit, 40) * 8 + 16, field->font().maxCharHeight() + 10));
  return field;
}

void TextKeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  text = createTextControl();
  watch(text);
  setSizes({{1, 14}, {3, 7}, {5, 14}}, {{1, 21}, {3, 21}});
  addToCell(label, 2, 2);
  addToCell(text, 4, 2);
  fillBeyond(5, 3);
  refreshPage(kShowEveryValue, nullptr);
}

void TextKeywordPage::loadText() {
  loadTextParameter(text, parameterType(), quoted, parmRequired, stripBlanks, 0);
}

int TextKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !text) return 1;
  refreshing = 1;
  loadText();
  refreshing = 0;
  return 1;
}

void TextKeywordPage::storeText() {
  replaceTextParameter(text, parmType, quoted, parmRequired ? 0 : 1, stripBlanks, 1);
}

void TextKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control != text) return;
  if (!hasValidationError()) {
    storeText();
    return;
  }
  // An error: Enter stores nothing; leaving brings the stored text back.
  if (isEnter(why)) return;
  refreshing = 1;
  loadText();
  refreshing = 0;
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  showPending(text, IString());
}

void TextKeywordPage::checkText(IWindow* control, int required, unsigned long emptyId, unsigned long limit,
                                int second) {
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  IString typed = textOf(control);
  if (!typed.length())
    pendingMessageId = required ? emptyId : 0;
  else if (limit && typed.length() > limit)
    pendingMessageId = kwpagemsg::kTooLong;
  else
    validatePart(typed, second);
  showPending(control, typed);
}

void TextKeywordPage::controlEdited(IWindow* control) {
  if (control == text) checkText(text, parmRequired, emptyMessageId, textLimit, 0);
}

// ---- DefaultValueKeywordPage ---------------------------------------------------------

IWindow* DefaultValueKeywordPage::createTextControl() {
  auto* field = own(new IMultiLineEdit(kwWidget::nextWindowId(), this, this));
  field->setWordWrap(true);
  field->setMinimumSize(ISize(245, 119));
  return field;
}

void DefaultValueKeywordPage::preparePage() {
  TextKeywordPage::preparePage();
  // Enter stores the default value; it never breaks its line.
  consumeEnter(text);
  setSizes({{1, 7}, {3, 7}, {5, 7}, {4, 245}}, {{1, 7}, {3, 7}, {2, 119}});
}

// ---- TwoTextKeywordPage -----------------------------------------------------------------

TwoTextKeywordPage::TwoTextKeywordPage(IWindow* parent, KeywordNode* keyword) : TextKeywordPage(parent, keyword) {
  secondLabel = own(new IStaticText(kwWidget::nextWindowId(), this, this));
}

std::unique_ptr<IEntryField> TwoTextKeywordPage::createSecondTextControl() {
  auto field = std::make_unique<CharFilterEntryField>(kwWidget::nextWindowId(), this, this, secondTextLimit);
  field->setLimit(secondTextLimit);
  field->setMinimumSize(
      ISize(std::min<unsigned long>(secondTextLimit, 40) * 8 + 16, field->font().maxCharHeight() + 10));
  return field;
}

void TwoTextKeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  if (secondLabelId) secondLabel->setText(kwResourceText(secondLabelId));
  text = createTextControl();
  second = createSecondTextControl();
  watch(text);
  watch(second.get());
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {4, 7}});
  addToCell(label, 2, 2);
  addToCell(text, 4, 2);
  addToCell(secondLabel, 2, 3);
  addToCell(second.get(), 4, 3);
  fillBeyond(5, 4);
  refreshPage(kShowEveryValue, nullptr);
}

int TwoTextKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !text || !second) return 1;
  refreshing = 1;
  if (parameterType(1) == parameterType(2)) {
    loadTextParameterAt(text, 1, quoted, parmRequired, stripBlanks, kPlainText, 0);
    loadTextParameterAt(second.get(), 2, secondQuoted, secondParmRequired, secondStripBlanks, kPlainText, 0);
  } else {
    loadTextParameter(text, parameterType(1), quoted, parmRequired, stripBlanks, 0);
    loadTextParameter(second.get(), parameterType(2), secondQuoted, secondParmRequired, secondStripBlanks, 0);
  }
  refreshing = 0;
  return 1;
}

void TwoTextKeywordPage::storeText(IWindow* control) {
  if (!keyword || !control) return;
  const int index = control == second.get() ? 2 : 1;
  writeTextAt(control, static_cast<unsigned short>(index), parameterTypeFor(control->text(), index),
              index == 1 ? parmType : secondParmType, index == 1 ? quoted : secondQuoted,
              index == 1 ? parmRequired : secondParmRequired, index == 1 ? stripBlanks : secondStripBlanks);
}

void TwoTextKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control != text && control != second.get()) return;
  if (!hasValidationError()) {
    storeText(control);
    return;
  }
  if (isEnter(why)) return;
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  showPending(control, IString());
  refreshPage(kShowEveryValue, nullptr);
}

void TwoTextKeywordPage::controlEdited(IWindow* control) {
  if (control == text)
    checkText(text, parmRequired, emptyMessageId, textLimit, 0);
  else if (control == second.get())
    checkText(second.get(), secondParmRequired, secondEmptyMessageId, 0, 1);
}

// ---- SpinKeywordPage ----------------------------------------------------------------------

SpinKeywordPage::SpinKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit, int upperLimit,
                                 int initialValue)
    : KeywordInputPage(parent, keyword),
      digits(digits),
      lowerLimit(lowerLimit),
      upperLimit(upperLimit),
      initialValue(initialValue) {
  label = own(new IStaticText(kwWidget::nextWindowId(), this, this));
}

void SpinKeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  spin = createSpinControl(digits, lowerLimit, upperLimit, initialValue);
  setSizes({{1, 14}, {3, 7}, {5, 14}}, {{1, 21}, {3, 21}});
  addToCell(label, 2, 2);
  addToCell(spin.get(), 4, 2);
  fillBeyond(5, 3);
  refreshPage(kShowEveryValue, nullptr);
}

int SpinKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !spin) return 1;
  refreshing = 1;
  loadNumberParameter(spin.get(), parmType, parmRequired, 1);
  refreshing = 0;
  return 1;
}

int SpinKeywordPage::hasValidationError() {
  if (spin && (spin->value() < spin->lower() || spin->value() > spin->upper())) return 1;
  return KeywordInputPage::hasValidationError();
}

void SpinKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control == spin.get()) spinLeft(spin.get(), parmType, why, !hasValidationError(), parmRequired);
}

// ---- SpinTextKeywordPage -------------------------------------------------------------------

SpinTextKeywordPage::SpinTextKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit,
                                         int upperLimit, int initialValue)
    : TextKeywordPage(parent, keyword),
      digits(digits),
      lowerLimit(lowerLimit),
      upperLimit(upperLimit),
      initialValue(initialValue) {
  groupBox = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this);
  box = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this);
  spinLabel = own(new IStaticText(kwWidget::nextWindowId(), this, this));
}

int SpinTextKeywordPage::spinValid() const {
  return spin && spin->value() >= spin->lower() && spin->value() <= spin->upper();
}

void SpinTextKeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  if (spinLabelId) spinLabel->setText(kwResourceText(spinLabelId));
  spin = createSpinControl(digits, lowerLimit, upperLimit, initialValue);
  text = createTextControl();
  watch(text);
  setColumnWidth(1, 7);
  setRowHeight(1, 7);
  unsigned long c = 0, r = 0;
  if (parametersRequired) {
    box->disable();
    box->hide();
    groupBox->disable();
    groupBox->hide();
    setColumnWidth(3, 7);
    setColumnWidth(6, 7);
    setRowHeight(4, 7);
  } else {
    box->setText(kwResourceText(kParametersBoxText, "Parameters"));
    for (unsigned long column : {2ul, 4ul, 7ul, 8ul}) setColumnWidth(column, 7);
    setRowHeight(3, 7);
    setRowHeight(7, 7);
    addToCell(groupBox.get(), 2, 2, 6, 5);
    addToCell(box.get(), 3, 2);
    c = 1;
    r = 2;
  }
  if (numberRequired) {
    addToCell(spinLabel, c + 2, r + 2);
    addToCell(spin.get(), c + 5, r + 2);
    addToCell(label, c + 2, r + 3);
    addToCell(text, c + 4, r + 3, 2, 1);
  } else {
    addToCell(label, c + 2, r + 2);
    addToCell(text, c + 4, r + 2, 2, 1);
    addToCell(spinLabel, c + 2, r + 3);
    addToCell(spin.get(), c + 5, r + 3);
  }
  fillBeyond(parametersRequired ? 6 : 8, parametersRequired ? 4 : 7);
  refreshPage(kShowEveryValue, nullptr);
}

void SpinTextKeywordPage::loadNumber() {
  loadNumberParameter(spin.get(), spinParmType, numberRequired && parametersRequired, 1);
}

void SpinTextKeywordPage::enableParameters(bool on) {
  for (IWindow* w : {text, static_cast<IWindow*>(spin.get()), static_cast<IWindow*>(spinLabel),
                     static_cast<IWindow*>(label)})
    if (w) w->enable(on);
}

int SpinTextKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !spin) return 1;
  refreshing = 1;
  loadNumber();
  loadTextParameter(text, parmType, quoted, parmRequired && parametersRequired, stripBlanks, 0);
  if (!parametersRequired) {
    const bool present = keyword && keyword->findParameter(static_cast<unsigned short>(1));
    box->select(present);
    enableParameters(present);
  }
  refreshing = 0;
  return 1;
}

void SpinTextKeywordPage::controlSelected(IWindow* control) {
  if (control != box.get() || !keyword) return;
  if (box->isSelected()) {
    enableParameters(true);
    storeNumberParameter(spin.get(), spinParmType, 0);
    replaceTextParameter(text, parmType, quoted, parmRequired && parametersRequired ? 0 : 1, stripBlanks, 0);
  } else {
    enableParameters(false);
    keyword->stripParameters();
  }
  notifyKeywordChange();
}

void SpinTextKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control != spin.get()) {
    TextKeywordPage::controlLeft(control, why);
    return;
  }
  spinLeft(spin.get(), spinParmType, why, spinValid() && !hasValidationError(), numberRequired && parametersRequired);
}

// ---- TextNumberKeywordPage -------------------------------------------------------------------

TextNumberKeywordPage::TextNumberKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit,
                                             int upperLimit, int initialValue)
    : SpinTextKeywordPage(parent, keyword, digits, lowerLimit, upperLimit, initialValue) {
  numberRequired = 0;
}

void TextNumberKeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  if (spinLabelId) spinLabel->setText(kwResourceText(spinLabelId));
  spin = createSpinControl(digits, lowerLimit, upperLimit, initialValue);
  text = createTextControl();
  watch(text);
  firstFocus_ = text;
  groupBox->disable();
  groupBox->hide();
  addToCell(label, 2, 2);
  addToCell(text, 4, 2, 2, 1);
  addToCell(spin.get(), 5, 3);
  if (numberRequired) {
    box->disable();
    box->hide();
    addToCell(spinLabel, 2, 3);
  } else {
    spinLabel->hide();
    box->setText(spinLabel->text());
    addToCell(box.get(), 2, 3);
  }
  setSizes({{1, 7}, {3, 7}, {6, 7}}, {{1, 7}, {4, 7}});
  fillBeyond(6, 4);
  refreshPage(kShowEveryValue, nullptr);
}

int TextNumberKeywordPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (refreshing || isOwnChange() || !spin) return 1;
  SpinTextKeywordPage::refreshPage(id, data);
  if (!numberRequired) {
    refreshing = 1;
    const bool present = keyword && keyword->findParameterOfKind(spinParmType);
    box->select(present);
    spin->enable(present);
    spinLabel->enable(present);
    refreshing = 0;
  }
  return 1;
}

void TextNumberKeywordPage::controlSelected(IWindow* control) {
  if (control != box.get() || !keyword) return;
  const bool on = box->isSelected();
  spin->enable(on);
  spinLabel->enable(on);
  if (on) {
    storeNumberParameter(spin.get(), spinParmType, 1);
    return;
  }
  keyword->deleteParameterOfKind(spinParmType, 0);
  notifyKeywordChange();
}

// ---- CheckBoxKeywordPage ------------------------------------------------------------------------

void CheckBoxKeywordPage::preparePage() {
  if (boxCount <= 0) return;
  const int perColumn = (boxCount + columns - 1) / std::max(columns, 1);
  setColumnWidth(1, 7);
  setColumnWidth(static_cast<unsigned long>(columns + 2), 7);
  setRowHeight(1, 7);
  setRowHeight(static_cast<unsigned long>(perColumn + 2), 7);
  for (int i = 0; i < boxCount; ++i) {
    auto b = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this);
    if (static_cast<size_t>(i) < boxTextIds.size()) b->setText(kwResourceText(boxTextIds[static_cast<size_t>(i)]));
    addToCell(b.get(), static_cast<unsigned long>(2 + i / perColumn), static_cast<unsigned long>(2 + i % perColumn));
    boxes.push_back(std::move(b));
  }
  fillBeyond(static_cast<unsigned long>(columns + 2), static_cast<unsigned long>(perColumn + 2));
  refreshPage(kShowEveryValue, nullptr);
}
