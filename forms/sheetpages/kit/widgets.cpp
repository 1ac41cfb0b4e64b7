#include "forms/sheetpages/kit/widgets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "forms/formmodel/formmodel.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validation.h"

KW_ISA_DEFINE(kwWidget)
KW_ISA_DEFINE(kwStaticText)
KW_ISA_DEFINE(kwTextControl)
KW_ISA_DEFINE(kwSpinControl)
KW_ISA_DEFINE(kwSelectionWidget)
KW_ISA_DEFINE(kwCheckBox)
KW_ISA_DEFINE(kwComboBox)
KW_ISA_DEFINE(kwButton)
KW_ISA_DEFINE(kwPushButton)

namespace {

// The marking colours of a widget whose value was refused.
const IColor kMarkBackground(255, 255, 160);
const IColor kMarkForeground(160, 0, 0);
// Read-only entry fields show the dialog background.
const IColor kReadOnlyBackground(236, 236, 236);

// The value text of a parameter record, or the empty text.
IString parameterValueText(const ND_Parm* value) {
  if (!value || !QryParmIsText(value) || !value->parmValue.text) return IString();
  return IString(std::string(value->parmValue.text,
                             value->parmTextLength ? value->parmTextLength : std::strlen(value->parmValue.text)));
}

}  // namespace

// Replaces the work record's value text with a fresh copy of text. Only a
// GUI's own work record is ever stored into; its text is the kit's.
// The work record's value is a union: the form byte tells whether it holds
// a text of the kit's own, which is freed before anything else goes in.
namespace {
constexpr uint8_t kKitText = 8;
void releaseValueText(ND_Parm* value) {
  if (value->parmForm == kKitText) std::free(value->parmValue.text);
  value->parmValue.text = nullptr;
  value->parmForm = 0;
  value->parmTextLength = 0;
}
}  // namespace

void kwReleaseValue(ND_Parm* value) {
  if (value) releaseValueText(value);
}

void kwStoreValueNumber(ND_Parm* value, int number) {
  if (!value) return;
  releaseValueText(value);
  value->parmValue.num16 = static_cast<int16_t>(number);
}

void kwReplaceValueText(ND_Parm* value, const IString& text) {
  if (!value) return;
  releaseValueText(value);
  value->parmForm = kKitText;
  char* copy = static_cast<char*>(std::malloc(text.length() + 1));
  std::memcpy(copy, text.c_str(), text.length() + 1);
  value->parmValue.text = copy;
  value->parmTextLength = static_cast<uint16_t>(text.length());
}

namespace {

unsigned long charWidth(IWindow* w, const char* c) { return w->font().textWidth(IString(c)); }

}  // namespace

// ---- kwWidget -------------------------------------------------------------

unsigned long kwWidget::nextWindowId() {
  static unsigned long counter = 0;
  counter = (counter + 1) % windowIdModulus;
  return 940 + counter;
}

kwWidget::kwWidget(IWindow* control, uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan,
                   kwHandler* handler)
    : control_(control), column(column), row(row), columnSpan(columnSpan), rowSpan(rowSpan) {
  setHandler(handler);
}

kwWidget::~kwWidget() {
  setHandler(nullptr);
  delete control_;
}

void kwWidget::setHandler(kwHandler* handler) {
  if (handler_) {
    handler_->stop(this);
    delete handler_;
  }
  handler_ = handler;
  if (handler_) handler_->attachTo(this);
}

void kwWidget::placeInCanvas() {
  if (auto* canvas = dynamic_cast<IMultiCellCanvas*>(control_->parent()))
    canvas->addToCell(control_, column, row, columnSpan, rowSpan);
  if (handler_) handler_->start(this);
}

int kwWidget::checkValue(kwValidation*) {
  setDisabled(0);
  return 0;
}

void kwWidget::setFlyOverHelpId(unsigned long id) {
  flyOverTextId = longHelpTextId = id;
  flyOverText_ = longHelpText_ = IString();
}

void kwWidget::setFlyOverHelpTexts(const IString& flyOver, const IString& longHelp) {
  flyOverText_ = flyOver;
  longHelpText_ = longHelp;
  flyOverTextId = longHelpTextId = 0;
}

void kwWidget::showMarked(IWindow* window, int marked) {
  if (marked) {
    window->setBackgroundColor(kMarkBackground);
    window->setForegroundColor(kMarkForeground);
  } else {
    window->setBackgroundColor(IColor(IColor::white));
    window->setForegroundColor(IColor(IColor::black));
  }
}

void kwWidget::setDisabled(int flag, IWindow* window) {
  if (ignoresDisabledState()) return;
  const int normalised = flag ? 1 : 0;
  if (normalised == disabled) return;
  disabled = normalised;
  showMarked(window ? window : control_, disabled);
}

void kwWidget::refreshDisabledState(int enable) {
  control_->enable(enable != 0);
  if (!ignoresDisabledState()) showMarked(control_, disabled);
}

void kwWidget::showControl(int show) { control_->show(show != 0); }

// ---- kwStaticText ---------------------------------------------------------

kwStaticText::kwStaticText(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                           uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new IStaticText(nextWindowId(), canvas, canvas, IRectangle(), IString::strip(text)), column, row,
               columnSpan, rowSpan) {}

void kwStaticText::showParameter(ND_Parm* value, kwValueConverter* converter) {
  IString text = parameterValueText(value);
  if (converter) converter->toDisplay(text);
  control_->setText(text);
}

IString kwStaticText::valueAsText() { return control_->text(); }

// ---- kwTextControl --------------------------------------------------------

kwTextControl::kwTextControl(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                             uint32_t rowSpan, bool readOnly)
    : kwWidget(new IEntryField(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan) {
  if (readOnly) {
    entry()->setReadOnly(true);
    entry()->setBackgroundColor(kReadOnlyBackground);
  }
}

void kwTextControl::placeInCanvas() {
  kwWidget::placeInCanvas();
  if (maxLength > 0) entry()->setLimit(static_cast<unsigned long>(maxLength));
  const int shown = displayWidth > 0 ? displayWidth : (maxLength > 0 ? std::min(maxLength, 10) : 10);
  const unsigned long w = charWidth(control_, "N") * static_cast<unsigned long>(shown) + 2 * charWidth(control_, "I") + 8;
  control_->setMinimumSize(ISize(w, control_->font().maxCharHeight() + 8));
}

void kwTextControl::setMaxCharacters(int n) {
  maxLength = n;
  if (n > 0) entry()->setLimit(static_cast<unsigned long>(n));
}

int kwTextControl::cursorPosition() { return static_cast<int>(entry()->cursorPosition()); }

int kwTextControl::checkValue(kwValidation* validation) {
  const int code = validation ? static_cast<int>(validation->validate(valueAsText())) : 0;
  setDisabled(code != 0 && !(validation && validation->isWarning(static_cast<unsigned long>(code))));
  return code;
}

void kwTextControl::setText(const IString& text, kwValueConverter* converter) {
  IString shown = text;
  if (converter) converter->toDisplay(shown);
  settingValue = 1;
  entry()->setText(shown);
  settingValue = 0;
}

void kwTextControl::sourceText(IString& out, kwValueConverter* converter) {
  out = entry()->text();
  if (converter) converter->toSource(out);
}

void kwTextControl::showParameter(ND_Parm* value, kwValueConverter* converter) {
  setText(parameterValueText(value), converter);
}

void kwTextControl::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  IString text;
  sourceText(text, converter);
  kwReplaceValueText(value, text);
}

double kwTextControl::valueAsDouble() { return std::strtod(entry()->text().c_str(), nullptr); }
int kwTextControl::valueAsInteger() { return static_cast<int>(std::strtol(entry()->text().c_str(), nullptr, 10)); }
IString kwTextControl::valueAsText() { return entry()->text(); }

// ---- kwSpinControl --------------------------------------------------------

kwSpinControl::kwSpinControl(IMultiCellCanvas* canvas, long lower, long upper, uint32_t column, uint32_t row,
                             uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new ISpinButton(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan) {
  spin()->setRange(lower, upper);
  digits = static_cast<int>(std::max(std::to_string(lower).size(), std::to_string(upper).size()));
}

void kwSpinControl::placeInCanvas() {
  kwWidget::placeInCanvas();
  setMaxCharacters(digits);
}

void kwSpinControl::setMaxCharacters(int n) {
  digits = n;
  control_->setMinimumSize(ISize(static_cast<unsigned long>(n) * charWidth(control_, "0") + 30,
                                 control_->font().maxCharHeight() + 8));
}

int kwSpinControl::checkValue(kwValidation* validation) {
  const int code = validation ? static_cast<int>(validation->validate(static_cast<long>(valueAsInteger()))) : 0;
  setDisabled(code != 0);
  return code;
}

void kwSpinControl::setValue(int value, kwValueConverter* converter) {
  if (converter) converter->toDisplay(value);
  settingValue = 1;
  spin()->spinTo(value);
  settingValue = 0;
}

int kwSpinControl::sourceValue(kwValueConverter* converter) {
  int value = valueAsInteger();
  if (converter) converter->toSource(value);
  return value;
}

void kwSpinControl::showParameter(ND_Parm* value, kwValueConverter* converter) {
  int number = 0;
  if (value) number = QryParmIsText(value) ? std::atoi(parameterValueText(value).c_str()) : value->parmValue.num16;
  setValue(number, converter);
}

void kwSpinControl::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  kwStoreValueNumber(value, sourceValue(converter));
}

// ---- selection widgets ----------------------------------------------------

void kwSelectionWidget::showParameter(ND_Parm* value, kwValueConverter* converter) {
  int number = value && !QryParmIsText(value) ? value->parmValue.num16 : -1;
  if (converter && number >= 0) converter->toDisplay(number);
  settingValue = 1;
  select(number);
  settingValue = 0;
}

void kwSelectionWidget::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  if (!value) return;
  int number = static_cast<int>(isSelected() ? selectionValue() : -1);
  if (converter) converter->toSource(number);
  kwStoreValueNumber(value, number);
}

kwCheckBox::kwCheckBox(const IString& text, long value, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                       uint32_t columnSpan, uint32_t rowSpan)
    : kwSelectionWidget(new ICheckBox(nextWindowId(), canvas, canvas, IRectangle(), text), column, row, columnSpan,
                        rowSpan),
      value(value) {}

void kwCheckBox::select(long v) { box()->select(v == value); }

kwComboBox::kwComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                       uint32_t rowSpan)
    : kwSelectionWidget(new IComboBox(nextWindowId(), canvas, canvas, IRectangle(), IComboBox::readOnlyDropDown),
                        column, row, columnSpan, rowSpan) {
  values.reserve(100);
}

void kwComboBox::addItem(const IString& text, int value) {
  combo()->addAsLast(text);
  values.push_back(value);
  widestText = std::max(widestText, text.length());
}

void kwComboBox::placeInCanvas() {
  kwWidget::placeInCanvas();
  const unsigned long letter = charWidth(control_, widestText < 5 ? "W" : "N");
  control_->setMinimumSize(ISize(widestText * letter + 21 + 2 * charWidth(control_, "I"),
                                 control_->font().maxCharHeight() + 8));
}

long kwComboBox::selectionValue() {
  const unsigned long i = combo()->selection();
  return i < values.size() ? values[i] : -1;
}

void kwComboBox::select(long value) {
  const auto at = std::find(values.begin(), values.end(), static_cast<int>(value));
  if (at == values.end()) {
    combo()->deselectAll();
    combo()->setText(IString());
  } else {
    combo()->select(static_cast<unsigned long>(at - values.begin()));
  }
}

IString kwComboBox::valueAsText() {
  const unsigned long i = combo()->selection();
  return i == IBaseListControl::notFound ? IString() : combo()->itemText(i);
}

kwPushButton::kwPushButton(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                           uint32_t columnSpan, uint32_t rowSpan)
    : kwButton(new IPushButton(nextWindowId(), canvas, canvas, IRectangle(), text), column, row, columnSpan,
               rowSpan) {}
