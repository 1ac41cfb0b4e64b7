/*
 * Wraps the window controls of a form page in widgets that lay themselves out, show and store
 * parameter records, and mark refused values. A widget owns its control and its handler, and a map
 * from control to widget lets a page find the widgets below it. A value goes from the record
 * through a converter's display form into the control, and comes back through the source form into
 * the record. While the program itself writes a value, settingValue is 1, so a handler can tell it
 * from a user's change. Sizes and limits are worked out in placeInCanvas, so texts, items and
 * lengths should be set before it.
 */
#include "forms/sheetpages/kit/widgets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/typedtext.h"
#include "platform/classlib/gui/itoolbar.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validation.h"

KW_ISA_DEFINE(kwWidget)
KW_ISA_DEFINE(kwStaticText)
KW_ISA_DEFINE(kwTextControl)
KW_ISA_DEFINE(kwSpinControl)
KW_ISA_DEFINE(kwDFNCHR_TextControl)
KW_ISA_DEFINE(kwSelectionWidget)
KW_ISA_DEFINE(kwCheckBox)
KW_ISA_DEFINE(kwComboBox)
KW_ISA_DEFINE(kwRadioButton)
KW_ISA_DEFINE(kw3StateCheckBox)
KW_ISA_DEFINE(kwColorList)
KW_ISA_DEFINE(kwRelationalOperatorList)
KW_ISA_DEFINE(kwListBox)
KW_ISA_DEFINE(kwTextComboBox)
KW_ISA_DEFINE(kwButton)
KW_ISA_DEFINE(kwPushButton)

namespace {

// The marking colours of a widget whose value was refused.
const IColor kMarkBackground(IColor::blue);
const IColor kMarkForeground(IColor::white);
// Read-only entry fields show the dialog background.
const IColor kReadOnlyBackground(236, 236, 236);

// The value text of a parameter record as the window shows it (the records
// hold the workstation's code page, a double-byte run by its characters), or
// the empty text. What the window gives back is held again as it was
// (setParameterValueText).
IString parameterValueText(const ND_Parm* value) {
  // A null record, a number record and a null text pointer all read as the empty text, so callers
  // need no test of their own.
  if (!value || !QryParmIsText(value) || !value->parmValue.text) return IString();
  // A length of 0 means the text ends at its null byte; any other length is taken as it stands,
  // without looking for a terminator.
  const std::string held(value->parmValue.text,
                         value->parmTextLength ? value->parmTextLength : std::strlen(value->parmValue.text));
  return IString(textForWindows(held));
}

}  // namespace

// Replaces the work record's value text with a fresh copy of text. Only a
// GUI's own work record is ever stored into; its text is the kit's.
// The work record's value is a union: the form byte tells whether it holds
// a text of the kit's own, which is freed before anything else goes in.
namespace {
// The form byte that says the union holds a buffer this code took from malloc.
constexpr uint8_t kKitText = 8;
// Leaves the record with a null text, form 0 and length 0, so a second call finds nothing to free.
void releaseValueText(ND_Parm* value) {
  // With any other form the union may hold a number or a text with another owner, and its bits
  // must not reach free.
  if (value->parmForm == kKitText) std::free(value->parmValue.text);
  value->parmValue.text = nullptr;
  value->parmForm = 0;
  value->parmTextLength = 0;
}
}  // namespace

// Frees the value text only; the record itself stays with its caller.
void kwReleaseValue(ND_Parm* value) {
  if (value) releaseValueText(value);
}

// Puts a number in place of whatever the record held. The form byte stays 0 after the release, so
// a later release does not take the number for a pointer.
void kwStoreValueNumber(ND_Parm* value, int number) {
  if (!value) return;
  // Has to come before the number is written: num16 shares its bytes with the text pointer, which
  // would be lost.
  releaseValueText(value);
  value->parmValue.num16 = static_cast<int16_t>(number);
}

// The record gets its own copy, so text may go away after the call. An empty text becomes a
// one-byte buffer with length 0, which parameterValueText reads back as empty through the null
// byte.
void setParameterValueText(ND_Parm* value, const IString& text) {
  if (!value) return;
  releaseValueText(value);
  value->parmForm = kKitText;
  // A window's double-byte characters go back between the records' shift
  // markers; any other text as the window gives it.
  const std::string held = doubleByteRunsForRecords(text.str());
  char* copy = static_cast<char*>(std::malloc(held.size() + 1));
  // The terminator is copied as well, although parmTextLength leaves it out: "ABC" takes four
  // bytes and has length 3.
  std::memcpy(copy, held.c_str(), held.size() + 1);
  value->parmValue.text = copy;
  value->parmTextLength = static_cast<uint16_t>(held.size());
}

namespace {

// Measures in the control's current font, so the font must be set before any size is worked out
// from this.
unsigned long charWidth(IWindow* w, const char* c) { return w->font().textWidth(IString(c)); }

// The text widgets' shared value road: the display form goes into the
// control with the widget's settingValue set, the source form comes out of
// it through the converter, and the check marks the widget.
IString writeShown(kwWidget& widget, IWindow* control, const IString& text, kwValueConverter* converter) {
  IString shown = text;
  if (converter) converter->toDisplay(shown);
  // The flag is up just for the setText call, during which the control may notify its handlers. It
  // goes back to 0, not to an earlier value, so a caller that needs it longer has to set it again.
  widget.settingValue = 1;
  control->setText(shown);
  widget.settingValue = 0;
  return shown;
}

// The converter works in place on the text read from the control; without one the shown text is
// the source form.
void readSource(IWindow* control, IString& out, kwValueConverter* converter) {
  out = control->text();
  if (converter) converter->toSource(out);
}

// The error shows on `marked` (the widget's control when null).
int checkText(kwWidget& widget, kwValidation* validation, IWindow* marked = nullptr) {
  // The check judges the text as displayed, not the converter's source form. Without a validation
  // object any text passes with 0.
  const int code = validation ? static_cast<int>(validation->validate(widget.valueAsText())) : 0;
  // A warning's code is still returned, so the caller can show its message, but the widget is not
  // marked. Since code can be non-zero only when validation exists, testing code first also keeps
  // a null validation from being called.
  widget.setDisabled(code != 0 && !validation->isWarning(static_cast<unsigned long>(code)), marked);
  return code;
}

// Reads as far as the text is a number: "12.5 pt" gives 12.5, and a text that starts with no
// number gives 0.
double leadingDouble(const IString& text) { return std::strtod(text.c_str(), nullptr); }
int leadingInteger(const IString& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

// A negative selection start stands for no selection; the cursor position is used then.
int selectionOrCursor(const IEntryField& field) {
  const long start = field.selectionStart();
  return static_cast<int>(start >= 0 ? start : static_cast<long>(field.cursorPosition()));
}

// Works out the text the field would hold after a key, without changing the field, so the result
// can be judged before the key is let in. With "23" selected in "1234", a typed 9 gives "194";
// with no selection and the cursor at the end it gives "12349".
IString textWithTyped(const IEntryField& field, char typed) {
  std::string text = field.text().str();
  // std::string::replace throws for a position beyond the end, so position and count are both held
  // within the text.
  const size_t at = std::min<size_t>(static_cast<size_t>(selectionOrCursor(field)), text.size());
  const size_t replaced = field.selectionStart() >= 0 ? field.selectedText().length() : 0;
  text.replace(at, std::min(replaced, text.size() - at), 1, typed);
  return IString(text);
}

// ---- kwWidget -------------------------------------------------------------

unsigned long kwWidget::nextWindowId() {
  static unsigned long counter = 0;
  // The counter steps before it is used, so the first id is 941. After windowIdModulus steps the
  // ids start to repeat.
  counter = (counter + 1) % windowIdModulus;
  return 940 + counter;
}

namespace {
// The widget of each control made by a widget, for the fly-over help of a
// page that knows only its windows.
std::unordered_map<const IWindow*, kwWidget*>& widgetsByControl() {
  // Made at the first call, so a widget built before this file's own globals still finds the map
  // ready.
  static std::unordered_map<const IWindow*, kwWidget*> widgets;
  return widgets;
}
}  // namespace

// Takes ownership of control and handler. A handler passed here is attached while only the base
// part of the widget exists, so its attachTo must not count on the derived class.
kwWidget::kwWidget(IWindow* control, uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan,
                   kwHandler* handler)
    : control_(control), column(column), row(row), columnSpan(columnSpan), rowSpan(rowSpan) {
  if (control_) widgetsByControl()[control_] = this;
  setHandler(handler);
}

kwWidget::~kwWidget() {
  // The handler is stopped while the control still exists; the control is deleted last.
  setHandler(nullptr);
  auto& widgets = widgetsByControl();
  // The entry goes only if it still names this widget, so one that was registered later for the
  // same control is kept.
  if (auto at = widgets.find(control_); at != widgets.end() && at->second == this) widgets.erase(at);
  delete control_;
}

// Gives null for a window that no widget was made for, such as a plain canvas.
kwWidget* kwWidget::ofControl(const IWindow* control) {
  auto& widgets = widgetsByControl();
  auto at = widgets.find(control);
  return at == widgets.end() ? nullptr : at->second;
}

// Walks the whole window tree, going below controls with a widget too, so widgets in nested
// canvases are reached.
void kwWidget::connectFlyOverHelpBelow(IWindow& window, IFlyOverHelpHandler& handler) {
  for (IWindow* child : window.children()) {
    if (kwWidget* widget = ofControl(child)) widget->setFlyOverHelpHandler(&handler);
    connectFlyOverHelpBelow(*child, handler);
  }
}

// Takes ownership of the new handler; null just removes the old one. Starting is not done here but
// in placeInCanvas.
void kwWidget::setHandler(kwHandler* handler) {
  if (handler_) {
    // The old handler must let go of the widget before it is deleted, or the control could still
    // call it.
    handler_->stop(this);
    delete handler_;
  }
  handler_ = handler;
  if (handler_) handler_->attachTo(this);
}

void kwWidget::placeInCanvas() {
  // Under any other kind of parent the control keeps its position, and the handler is started all
  // the same.
  if (auto* canvas = dynamic_cast<IMultiCellCanvas*>(control_->parent()))
    canvas->addToCell(control_, column, row, columnSpan, rowSpan);
  if (handler_) handler_->start(this);
}

// With nothing to check, any value is accepted and an earlier error mark is taken off.
int kwWidget::checkValue(kwValidation*) {
  setDisabled(0);
  return 0;
}

void kwWidget::setFlyOverHelpId(unsigned long id) { setFlyOverHelpIds(id, id); }

void kwWidget::setFlyOverHelpIds(unsigned long flyOverId, unsigned long longHelpId) {
  flyOverTextId = flyOverId;
  longHelpTextId = longHelpId;
  // Texts and ids exclude each other: setting one kind clears the other, so the last setter
  // decides what is shown.
  flyOverText_ = longHelpText_ = IString();
  registerFlyOverHelp();
}

void kwWidget::setFlyOverHelpTexts(const IString& flyOver, const IString& longHelp) {
  flyOverText_ = flyOver;
  longHelpText_ = longHelp;
  // The ids must go to 0, because registerFlyOverHelp prefers an id and would pass over the new
  // texts.
  flyOverTextId = longHelpTextId = 0;
  registerFlyOverHelp();
}

// Texts and handler may come in either order, since each setter registers again with what is known
// by then.
void kwWidget::setFlyOverHelpHandler(IFlyOverHelpHandler* handler) {
  flyOverHandler = handler;
  registerFlyOverHelp();
}

void kwWidget::registerFlyOverHelp() {
  // Does nothing until a handler is connected; the ids or texts wait in the widget until then.
  if (!flyOverHandler || !control_) return;
  if (flyOverTextId) flyOverHandler->setHelpText(control_->handle(), flyOverTextId, longHelpTextId);
  else flyOverHandler->setHelpText(control_->handle(), flyOverText_, longHelpText_);
}

kwPageFlyOverHelp::kwPageFlyOverHelp(IWindow& page)
    : page_(page), handler_(std::make_unique<IFlyOverHelpHandler>(100, 100)) {
  // A control without texts of its own shows those at its window id + 50000.
  handler_->setFlyTextStringTableOffset(kFlyTextOffset);
  handler_->setLongStringTableOffset(kFlyTextOffset);
}

// Event handling has to stop before handler_ is destroyed, as the page may outlive this object.
kwPageFlyOverHelp::~kwPageFlyOverHelp() { enable(0); }

// Reaches the controls that exist at the time of the call; those made later need another connect.
void kwPageFlyOverHelp::connect() { kwWidget::connectFlyOverHelpBelow(page_, *handler_); }

void kwPageFlyOverHelp::enable(int on) {
  // Acts only on a change of state, so enabling twice does not register the handler twice, and
  // disabling an idle one does nothing.
  if (on && !on_) handler_->handleEventsFor(&page_);
  if (!on && on_) handler_->stopHandlingEventsFor(&page_);
  on_ = on ? 1 : 0;
}

void kwPageFlyOverHelp::showLongTextIn(IWindow* area) { handler_->setLongTextControl(area); }

void kwWidget::showMarked(IWindow* window, int marked) { kwShowMarkColours(window, marked); }

void kwShowMarkColours(IWindow* window, int marked) {
  if (marked) {
    window->setBackgroundColor(kMarkBackground);
    window->setForegroundColor(kMarkForeground);
  } else {
    // Unmarked, the control has its own colours again.
    window->resetColors();
  }
}

// Here disabled means in error, which is separate from the window being enabled. Any non-zero id
// counts as 1, so going from message 17 to message 23 changes nothing and the colours are not set
// again. A null window marks the widget's own control.
void kwWidget::setDisabled(unsigned long id, IWindow* window) {
  if (vetoesErrorState(id)) return;
  const int normalised = id ? 1 : 0;
  if (normalised == disabled) return;
  disabled = normalised;
  IWindow* shown = window ? window : control_;
  // A disabled control shows its own colours, in error or not.
  showMarked(shown, disabled && shown->isEnabled());
}

// Redraws the mark to suit the new enabled state without touching the error state: a refused value
// loses its colours while the control is disabled and gets them back when it is enabled.
void kwWidget::refreshDisabledState(int enable) {
  control_->enable(enable != 0);
  if (!vetoesErrorState(disabled)) showMarked(control_, disabled && enable);
}

void kwWidget::showControl(int show) { control_->show(show != 0); }

// ---- kwStaticText ---------------------------------------------------------

kwStaticText::kwStaticText(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                           uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new IStaticText(nextWindowId(), canvas, canvas, IRectangle(), text), column, row, columnSpan, rowSpan) {}

// If the resources have no text for the id, the id itself is shown, for example "812", so the gap
// can be seen on the page.
kwStaticText::kwStaticText(unsigned long textId, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                           uint32_t columnSpan, uint32_t rowSpan)
    : kwStaticText(kwResourceText(textId, std::to_string(textId).c_str()), canvas, column, row, columnSpan,
                   rowSpan) {}

double kwStaticText::valueAsDouble() { return leadingDouble(control_->text()); }
int kwStaticText::valueAsInteger() { return leadingInteger(control_->text()); }
IString kwStaticText::valueAsText() { return control_->text(); }

// ---- kwTextControl --------------------------------------------------------

kwTextControl::kwTextControl(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                             uint32_t rowSpan, bool readOnly)
    : kwTextControl(readOnlyField(new IEntryField(nextWindowId(), canvas, canvas), readOnly), column, row,
                    columnSpan, rowSpan) {}

kwTextControl::kwTextControl(IEntryField* field, uint32_t column, uint32_t row, uint32_t columnSpan,
                             uint32_t rowSpan, kwHandler* handler)
    : kwWidget(field, column, row, columnSpan, rowSpan, handler) {
  kwUseDesignerFont(entry());
  // Relies on the field already being read-only when it arrives, which is why readOnlyField is
  // applied to it before this constructor runs.
  if (entry()->isReadOnly()) kwShowReadOnly(entry());
}

void kwShowReadOnly(IWindow* window) { window->setBackgroundColor(kReadOnlyBackground); }

void kwUseDesignerFont(IWindow* window) {
  // Read once: the designer's globals give one font for its whole run.
  static const IFont font = CommonView::defaultFont();
  if (window) window->setFont(font);
}

// Hands the same field back so that it can be used inside a constructor's initialiser list.
IEntryField* kwTextControl::readOnlyField(IEntryField* field, bool readOnly) {
  if (readOnly) field->setReadOnly(true);
  return field;
}

void kwTextControl::placeInCanvas() {
  kwWidget::placeInCanvas();
  if (maxLength > 0) entry()->setLimit(static_cast<unsigned long>(maxLength));
  // A negative displayWidth means none was set: the width then follows maxLength, but goes no
  // higher than 10.
  if (displayWidth < 0) displayWidth = maxLength > 0 ? std::min(maxLength, 10) : 10;
  const long wW = static_cast<long>(charWidth(control_, "W")), wI = static_cast<long>(charWidth(control_, "I")),
             wN = static_cast<long>(charWidth(control_, "N"));
  // Up to five characters: each as wide as W, with two I for the frame;
  // a wider field: five W and the characters beyond the sixth as N.
  long w = displayWidth <= 5 ? extraWidth + displayWidth * wW + 2 * wI : extraWidth + 5 * wW;
  // With W 12, N 9 and I 4 pixels wide and no extra width, four characters take 4 * 12 + 2 * 4 =
  // 56 pixels and ten take 5 * 12 + 4 * 9 = 96.
  if (displayWidth > 6) w += (displayWidth - 6) * wN;
  const ISize now = control_->minimumSize();
  // The size is only ever raised, so a larger minimum set beforehand is kept.
  control_->setMinimumSize(ISize(std::max(now.width(), w), std::max(now.height(), static_cast<long>(
                                                                                     control_->font().maxCharHeight() + 8))));
}

// Only notes the numbers; the field's limit and size change when placeInCanvas runs. The width is
// held to maxCharacters, so setLength(8, 20, 0) shows 8.
void kwTextControl::setLength(int maxCharacters, int width, int extraPixels) {
  maxLength = maxCharacters;
  displayWidth = std::min(width, maxCharacters);
  extraWidth = extraPixels;
}

void kwTextControl::setWidth(int width, int extraPixels) {
  displayWidth = width;
  extraWidth = extraPixels;
}

// Fills the text with zeros on the right up to the field's limit, before the converter sees it:
// with a limit of 8, "C1" becomes "C1000000". Without a limit the stripped text is taken as it is.
void kwDFNCHR_TextControl::sourceText(IString& out, kwValueConverter* converter) {
  std::string text = strippedCopy(entry()->text(), ' ').c_str();
  const size_t limit = entry()->limit();
  if (limit) {
    text.resize(std::min(text.size(), limit));
    text.append(limit - text.size(), '0');
  }
  out = IString(text);
  if (converter) converter->toSource(out);
}

// Unlike setLength this reaches the field at once. With 0 or less the limit the field already has
// stays.
void kwTextControl::setMaxCharacters(int n) {
  maxLength = n;
  if (n > 0) entry()->setLimit(static_cast<unsigned long>(n));
}

int kwTextControl::cursorPosition() {
  return selectionOrCursor(*entry());
}

int kwTextControl::checkValue(kwValidation* validation) { return checkText(*this, validation); }

void kwTextControl::setText(const IString& text, kwValueConverter* converter) {
  writeShown(*this, control_, text, converter);
}

void kwTextControl::sourceText(IString& out, kwValueConverter* converter) { readSource(control_, out, converter); }

void kwTextControl::showParameter(ND_Parm* value, kwValueConverter* converter) {
  setText(parameterValueText(value), converter);
}

void kwTextControl::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  IString text;
  sourceText(text, converter);
  setParameterValueText(value, text);
}

// Reads the text as displayed; a converter's source form is to be had from sourceText only.
double kwTextControl::valueAsDouble() { return leadingDouble(entry()->text()); }
int kwTextControl::valueAsInteger() { return leadingInteger(entry()->text()); }
IString kwTextControl::valueAsText() { return entry()->text(); }

// ---- kwSpinControl --------------------------------------------------------

kwSpinControl::kwSpinControl(IMultiCellCanvas* canvas, long lower, long upper, uint32_t column, uint32_t row,
                             uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new ISpinButton(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan) {
  kwUseDesignerFont(spin());
  spin()->setRange(lower, upper);
  // The longer of the two limits decides and a minus sign counts: the range -100 to 50 gives 4.
  digits = static_cast<int>(std::max(std::to_string(lower).size(), std::to_string(upper).size()));
}

kwSpinControl::kwSpinControl(IMultiCellCanvas* canvas, long lower, long upper, long initial, uint32_t column,
                             uint32_t row, uint32_t columnSpan, uint32_t rowSpan, kwHandler* handler)
    : kwSpinControl(canvas, lower, upper, column, row, columnSpan, rowSpan) {
  initial_ = initial;
  spin()->spinTo(initial);
  // The handler comes last, so it is not yet attached while the range and the initial value are
  // set.
  setHandler(handler);
}

void kwSpinControl::placeInCanvas() {
  kwWidget::placeInCanvas();
  sizeFor(digits, "8", 30);
}

void kwSpinControl::setMaxCharacters(int n) { sizeFor(n, "0", 28); }

// Keeps n in digits, so a later placeInCanvas sizes for the latest number asked for. Four digits
// of 7 pixels with an extra of 30 give a width of 58.
void kwSpinControl::sizeFor(int n, const char* digit, unsigned long extra) {
  digits = n;
  kwTypeBeyondRange(*spin(), n);
  control_->setMinimumSize(ISize(static_cast<unsigned long>(n) * charWidth(control_, digit) + extra,
                                 control_->font().maxCharHeight() + 8));
}

int kwSpinControl::checkValue(kwValidation* validation) {
  // The validation object is asked first and its code wins. The limits are tested whenever it
  // returned 0, so a value it accepts can still be refused as outside.
  int code = validation ? static_cast<int>(validation->validate(static_cast<long>(valueAsInteger()))) : 0;
  // Without a check of its own the spin's limits hold.
  if (!code && !spin()->isInRange()) code = static_cast<int>(kMsgValueOutside);
  setDisabled(code != 0);
  return code;
}

// Tests the limits alone, without a validation object, and sets or clears the mark to match.
int kwSpinControl::isValueValid() {
  const int valid = spin()->isInRange() ? 1 : 0;
  setDisabled(valid ? 0 : kMsgValueOutside);
  return valid;
}

void kwSpinControl::setValue(long value) {
  settingValue = 1;
  // With limits 1 and 100, a value of 250 widens the typed range to 1 to 250. That has to happen
  // before spinTo, which is to show 250 and not a limit.
  if (value < spin()->lower() || value > spin()->upper()) {
    // Shown as it is, never changed behind the user's back: the typed
    // range takes it in and the widget says it is outside the limits.
    spin()->setTypedRange(std::min(value, spin()->lower()), std::max(value, spin()->upper()));
    spin()->spinTo(value);
    settingValue = 0;
    setDisabled(kMsgValueOutside);
    return;
  }
  spin()->spinTo(value);
  settingValue = 0;
  setDisabled(0);
}

void kwSpinControl::setValue(int value, kwValueConverter* converter) {
  if (converter) converter->toDisplay(value);
  // A stored value outside the limits is shown as it is and marked.
  setValue(static_cast<long>(value));
}

// The way back from setValue: the shown number is turned into the one the record holds.
int kwSpinControl::sourceValue(kwValueConverter* converter) {
  int value = valueAsInteger();
  if (converter) converter->toSource(value);
  return value;
}

void kwSpinControl::showParameter(ND_Parm* value, kwValueConverter* converter) {
  // Without a record the spin button shows its current value again.
  if (!value) {
    // The number comes from the control and is already in display form, so it must not go through
    // the converter again. Setting it also refreshes the mark.
    setValue(static_cast<long>(valueAsInteger()));
    return;
  }
  // A record may hold the number as text: "012" gives 12, and a text that starts with no number
  // gives 0.
  const int number = QryParmIsText(value) ? std::atoi(parameterValueText(value).c_str()) : value->parmValue.num16;
  setValue(number, converter);
}

// Stores what is shown even when it lies outside the limits; refusing it is up to checkValue.
void kwSpinControl::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  kwStoreValueNumber(value, sourceValue(converter));
}

// ---- selection widgets ----------------------------------------------------

void kwSelectionWidget::storeParameter(ND_Parm* value, kwValueConverter*) {
  // Selected widgets add their bits to the same record: a box of value 2 turns a record of 1 into
  // 3. A deselected one leaves the record alone, so the record must be cleared first if it is to
  // hold just the current choice.
  if (value && isSelected()) kwStoreValueNumber(value, numberOf(value) | static_cast<int>(selectionValue()));
}

kwCheckBox::kwCheckBox(const IString& text, long value, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                       uint32_t columnSpan, uint32_t rowSpan)
    : kwCheckBox(new ICheckBox(nextWindowId(), canvas, canvas, IRectangle(), text), value, column, row, columnSpan,
                 rowSpan) {}

kwCheckBox::kwCheckBox(ICheckBox* box, long value, uint32_t column, uint32_t row, uint32_t columnSpan,
                       uint32_t rowSpan, kwHandler* handler)
    : kwSelectionWidget(box, value, column, row, columnSpan, rowSpan, handler) {}

void kwCheckBox::select(int on, int asClick) {
  // A click flips the box, so a box already in the wanted state must not be clicked.
  if (isSelected() == (on ? 1 : 0)) return;
  if (asClick) {
    box()->click();
  } else {
    box()->select(on != 0);
    // No click goes out on this road, so reportedState is brought up to date here.
    reportedState = on ? 1 : 0;
  }
}

void kwCheckBox::selectBits(int bits, int asClick) {
  // The program sets the box: its handler reports no user's change.
  const int was = settingValue;
  settingValue = 1;
  const int mine = static_cast<int>(selectionValue());
  // Every bit of the box's value has to be set: a box of value 6 is selected by 7 but not by 5.
  select((bits & mine) == mine ? 1 : 0, asClick);
  settingValue = was;
}

void kwCheckBox::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  settingValue = 1;
  selectBits(numberOf(value), 1);
  settingValue = 0;
}

kwRadioButton::kwRadioButton(const IString& text, long value, IMultiCellCanvas* canvas, uint32_t column,
                             uint32_t row, uint32_t columnSpan, uint32_t rowSpan)
    : kwRadioButton(new IRadioButton(nextWindowId(), canvas, canvas, IRectangle(), text), value, column, row,
                    columnSpan, rowSpan) {}

kwRadioButton::kwRadioButton(IRadioButton* button, long value, uint32_t column, uint32_t row, uint32_t columnSpan,
                             uint32_t rowSpan, kwHandler* handler)
    : kwSelectionWidget(button, value, column, row, columnSpan, rowSpan, handler) {}

void kwRadioButton::select(int on, int asClick) {
  if (isSelected() == (on ? 1 : 0)) return;
  // A click on a radio button can only select it, so deselecting takes the direct road even when a
  // click was asked for.
  if (asClick && on)
    button()->click();
  else
    button()->select(on != 0);
}

void kwRadioButton::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  settingValue = 1;
  // Compares the whole number, not bits: a record of 3 selects the button of value 3 and not those
  // of 1 or 2.
  select(numberOf(value) == selectionValue() ? 1 : 0, 1);
  settingValue = 0;
}

kw3StateCheckBox::kw3StateCheckBox(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                                   uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new I3StateCheckBox(nextWindowId(), canvas, canvas, IRectangle(), text), column, row, columnSpan,
               rowSpan) {}

// Gives 0 for halftone, 1 for selected and 2 for not selected. Halftone is asked first because it
// overrides the other two.
int kw3StateCheckBox::state() const {
  if (box()->isHalftone()) return 0;
  return box()->isSelected() ? 1 : 2;
}

// Takes the same numbers as state gives; any other number leaves the box as it is.
void kw3StateCheckBox::setState(int s) {
  if (s == 0) box()->setHalftone();
  else if (s == 1) box()->select(true);
  else if (s == 2) box()->select(false);
}

kwComboBox::kwComboBox(IWindow* control, uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan,
                       kwHandler* handler)
    : kwSelectionWidget(control, 0, column, row, columnSpan, rowSpan, handler) {
  kwUseDesignerFont(control);
  values.reserve(100);
}

kwComboBox::kwComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                       uint32_t rowSpan)
    : kwComboBox(new IComboBox(nextWindowId(), canvas, canvas, IRectangle(), IComboBox::readOnlyDropDown), column,
                 row, columnSpan, rowSpan) {}

void kwComboBox::addItem(const IString& text, int value) {
  // Item i of the list belongs to values[i], so items must be added at the end and only through
  // this method.
  list()->addAsLast(text);
  values.push_back(value);
  widestText = std::max(widestText, text.length());
}

IString kwResourceText(unsigned long textId, const char* fallback) {
  IString text;
  try {
    text = IString::strip(RString(static_cast<unsigned>(textId)));
  } catch (const IException&) {
    // a resource library without the text: the fallback is shown
  }
  // A resource text of nothing but blanks is empty after the strip and gives way to the fallback
  // too.
  return text.length() ? text : IString(fallback);
}

void kwComboBox::addItem(unsigned long textId, int value, const char* fallback) {
  addItem(kwResourceText(textId, fallback), value);
}

// List and values are emptied together to keep their indexes in step. widestText stays, so the
// width is still worked out from the widest text ever added.
void kwComboBox::removeAllItems() {
  list()->removeAll();
  values.clear();
}

void kwComboBox::placeInCanvas() {
  kwWidget::placeInCanvas();
  // The width is an estimate from the number of characters: with N 9 and I 4 pixels wide, a widest
  // text of ten gives 10 * 9 + 21 + 2 * 4 = 119. Items added after this do not widen the box.
  const unsigned long letter = charWidth(control_, widestText < 5 ? "W" : "N");
  control_->setMinimumSize(ISize(widestText * letter + 21 + 2 * charWidth(control_, "I"),
                                 control_->font().maxCharHeight() + 8));
}

long kwComboBox::selectionValue() {
  const unsigned long i = list()->selection();
  // An index without a value gives 0, which an item may have as well; isSelected tells the two
  // apart.
  return i < values.size() ? values[i] : 0;
}

void kwComboBox::selectValue(long v) {
  // If several items share a value, the first is selected.
  const auto at = std::find(values.begin(), values.end(), static_cast<int>(v));
  if (at == values.end()) {
    // An unknown value must not leave the former item selected, or it would look like the record's
    // own.
    list()->deselectAll();
    if (markMissing) setDisabled(1);
    return;
  }
  list()->select(static_cast<unsigned long>(at - values.begin()));
  if (markMissing) setDisabled(0);
}

void kwComboBox::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  settingValue = 1;
  selectValue(numberOf(value));
  settingValue = 0;
}

void kwComboBox::storeParameter(ND_Parm* value, kwValueConverter*) {
  // Replaces the record's number, where the base class adds bits to it. Without a selection the
  // record keeps what it had, so a value missing from the list is not overwritten.
  if (value && isSelected()) kwStoreValueNumber(value, static_cast<int>(selectionValue()));
}

IString kwComboBox::valueAsText() {
  const unsigned long i = list()->selection();
  // With no item selected the control's own text counts, which is what the user typed in a box
  // with an entry part.
  return i == IBaseListControl::notFound ? control_->text() : list()->itemText(i);
}

kwColorList::kwColorList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                         uint32_t rowSpan)
    : kwComboBox(canvas, column, row, columnSpan, rowSpan) {
  for (const kwColorItem& c : kwColors) addItem(c.textId, c.token, c.name);
}

kwRelationalOperatorList::kwRelationalOperatorList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                                                   uint32_t columnSpan, uint32_t rowSpan)
    : kwComboBox(canvas, column, row, columnSpan, rowSpan) {
  for (const kwRelationalOperator& o : kwRelationalOperators) addItem(o.textId, o.code, o.name);
}

kwListBox::kwListBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan)
    : kwComboBox(new IListBox(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan) {
  // A value that is not in the list just leaves nothing selected here, without an error mark.
  markMissing = 0;
}

void kwListBox::placeInCanvas() {
  kwWidget::placeInCanvas();
  const ISize least = control_->minimumSize();
  // Room for kRows lines: with characters 16 pixels high each row takes 18, and 4 are added once.
  const unsigned long height = kRows * (control_->font().maxCharHeight() + 2) + 4;
  // No width of its own until an item of some length was added.
  unsigned long width = least.width();
  // Both tests are needed, because widestText outlives removeAllItems while values does not.
  if (!values.empty() && widestText >= 1)
    width = widestText * charWidth(control_, widestText < 5 ? "W" : "N") + 21 + 2 * charWidth(control_, "I");
  control_->setMinimumSize(ISize(width, std::max<unsigned long>(least.height(), height)));
}

// ---- kwTextComboBox -------------------------------------------------------

kwTextComboBox::kwTextComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                               uint32_t rowSpan, bool dropDown)
    : kwWidget(new IComboBox(nextWindowId(), canvas, canvas, IRectangle(),
                             dropDown ? IComboBox::dropDown : IComboBox::simple),
               column, row, columnSpan, rowSpan),
      entry_(std::make_unique<IEntryField>(*combo())) {
  kwUseDesignerFont(combo());
}

void kwTextComboBox::addItem(const IString& text) {
  combo()->addAsLast(text);
  widestText = std::max(widestText, static_cast<unsigned>(text.length()));
  ++items;
}

// A text missing from the resources is added as an empty item, so the positions of the items after
// it stay the same.
void kwTextComboBox::addItem(unsigned long textId) { addItem(kwResourceText(textId, "")); }

// The entry part goes before the box it lies in.
kwTextComboBox::~kwTextComboBox() { entry_.reset(); }

int kwTextComboBox::cursorPosition() {
  return entry_ ? selectionOrCursor(*entry_) : 0;
}

void kwTextComboBox::placeInCanvas() {
  kwWidget::placeInCanvas();
  // Without a length the box keeps its own limit and size. A length of 20 counts as 10 for the
  // width, which gives room for 12 letters N.
  if (length > 0) {
    combo()->setLimit(static_cast<unsigned long>(length));
    control_->setMinimumSize(ISize(static_cast<unsigned long>(std::min(length, 10) + 2) * charWidth(control_, "N"),
                                   control_->font().maxCharHeight() + 8));
  }
}

void kwTextComboBox::setMaxCharacters(int n) {
  // length keeps the largest number asked for; placeInCanvas works from it.
  length = std::max(length, n);
  if (n > 0) combo()->setLimit(static_cast<unsigned long>(n));
}

int kwTextComboBox::checkValue(kwValidation* validation) {
  // The mark goes on the entry part, where the text is typed, and not on the whole box.
  return checkText(*this, validation, entry_.get());
}

void kwTextComboBox::setText(const IString& text, kwValueConverter* converter) {
  const IString shown = writeShown(*this, control_, text, converter);
  // The search uses the display form that writeShown returned, since the items are held as
  // displayed.
  const unsigned long at = combo()->locateText(shown);
  if (at != IBaseListControl::notFound) {
    // writeShown has already taken the flag down, and selecting the item is another change made by
    // the program.
    settingValue = 1;
    combo()->select(at);
    settingValue = 0;
  }
}

void kwTextComboBox::sourceText(IString& out, kwValueConverter* converter) { readSource(control_, out, converter); }

// Blanks around the typed text are dropped, and an empty text or one already in the list is not
// added again.
void kwTextComboBox::rememberEntry() {
  if (!combo()) return;
  const IString typed = IString::strip(combo()->text());
  // Added as a plain list item: the widest width and count stay those of
  // the items the GUI put there.
  if (typed.length() && combo()->locateText(typed) == IBaseListControl::notFound) combo()->addAsLast(typed);
}

void kwTextComboBox::showParameter(ND_Parm* value, kwValueConverter* converter) {
  setText(parameterValueText(value), converter);
}

// The counterpart of showParameter: the entry's text goes through the converter's source form into
// the record, also when it matches no item.
void kwTextComboBox::storeParameter(ND_Parm* value, kwValueConverter* converter) {
  IString text;
  sourceText(text, converter);
  setParameterValueText(value, text);
}

double kwTextComboBox::valueAsDouble() { return leadingDouble(combo()->text()); }
int kwTextComboBox::valueAsInteger() { return leadingInteger(combo()->text()); }

kwPushButton::kwPushButton(const IString& text, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                           uint32_t columnSpan, uint32_t rowSpan)
    : kwButton(new IPushButton(nextWindowId(), canvas, canvas, IRectangle(), text), column, row, columnSpan,
               rowSpan) {}

// The caller chooses the window id here, so its handler can recognise the button by it.
kwPushButton::kwPushButton(unsigned long id, IMultiCellCanvas* canvas, uint32_t column, uint32_t row)
    : kwButton(new IPushButton(id, canvas, canvas, IRectangle(), IString("...")), column, row, 1, 1) {}

// ---- kwTextValueComboBox --------------------------------------------------

kwTextValueComboBox::kwTextValueComboBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                                         uint32_t columnSpan, uint32_t rowSpan)
    : kwComboBox(new IComboBox(nextWindowId(), canvas, canvas, IRectangle(), IComboBox::dropDown), column, row,
                 columnSpan, rowSpan) {}

int kwTextValueComboBox::checkValue(kwValidation*) {
  // The text must match an item of the list; the validation object passed in is not asked. An
  // empty text is refused unless the list has an empty item.
  const int code = list()->locateText(valueAsText()) == IBaseListControl::notFound ? kNotAnItem : 0;
  setDisabled(code != 0);
  return code;
}

void kwTextValueComboBox::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  const IString text = parameterValueText(value);
  // A text found in the list is selected as an item; any other is put in the entry part, so the
  // record's text still shows.
  const unsigned long item = list()->locateText(text);
  if (item != IBaseListControl::notFound)
    list()->select(item);
  else
    combo()->setText(text);
}

void kwTextValueComboBox::storeParameter(ND_Parm* value, kwValueConverter*) {
  // Stores the text itself, where kwComboBox stores the item's number.
  if (value) setParameterValueText(value, valueAsText());
}
