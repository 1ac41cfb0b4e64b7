/*
 * Shows a parameter as a set of buttons, each standing for a token, with one optional button that
 * opens a widget for a value. Showing sets the buttons and the widget from a record; value() reads
 * them back into the GUI's own valueRecord_. In the value-or-token GUIs the state of the value
 * button decides the kind, the enabling, the check and what is stored. The classes for numbers and
 * shelf names supply the widget and their own storeValue.
 */
#include "forms/sheetpages/paramguis/valuechoice.h"

#include <string>
#include <vector>

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

// ---- kwSelectionParameterGui ------------------------------------------------

kwSelectionParameterGui::kwSelectionParameterGui(pngComponent* owner, long defaultValue, kwValidation* validation,
                                                 kwValueConverter* converter)
    : kwTokenChoiceParameterGui(owner, static_cast<int32_t>(defaultValue), validation, converter) {}

// With no parameter the default token is written into valueRecord_ and shown from there, so the
// widgets take the same path as for a real value. Whatever the record held before is overwritten.
void kwSelectionParameterGui::showValue(ND_Parm* value) {
  if (value) {
    for (kwWidget* w : items_) w->showParameter(value, converter());
    return;
  }
  // No parameter: the default choice.
  kwStoreValueNumber(valueRecord_, defaultToken);
  for (kwWidget* w : items_) w->showParameter(valueRecord_, converter());
}

ND_Parm* kwSelectionParameterGui::value() {
  // The widgets say what is chosen; none selected: the default.
  chosenToken = 0;
  // chosenToken has to be settled before the base's sourceValue() below, and starts at 0 to stand
  // for no choice. Should several widgets be selected, the last one in items_ wins.
  for (kwWidget* w : items_)
    if (w->isA(kwSelectionWidget::kwSelectionWidgetkwSelectionWidget)) {
      auto* s = static_cast<kwSelectionWidget*>(w);
      if (s->isSelected()) chosenToken = static_cast<int32_t>(s->selectionValue());
    }
  kwTokenChoiceParameterGui::sourceValue();
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

// ---- kwValueOrTokenGui -----------------------------------------------------

kwValueOrTokenGui::kwValueOrTokenGui(pngComponent* owner, tokens defaultToken, par_type valueKind,
                                     kwValidation* validation, kwValueConverter* converter)
    : kwSelectionParameterGui(owner, defaultToken, validation, converter), valueKind(valueKind) {}

// Until this is called both pointers are null: valueChosen() is then false and the GUI offers
// tokens only.
void kwValueOrTokenGui::setValueChoice(kwRadioButton* button, kwWidget* widget) {
  button_ = button;
  widget_ = widget;
  add(button);
  add(widget);
}

bool kwValueOrTokenGui::valueChosen() const { return button_ && button_->isSelected(); }

// Worked out from the button on each call and not stored, so it cannot lag behind the choice.
int kwValueOrTokenGui::parameterKind() { return valueChosen() ? valueKind : static_cast<int>(PAR_SPECIAL_VALUE); }

void kwValueOrTokenGui::enableValueWidget() {
  if (widget_) widget_->refreshDisabledState(enabled && valueChosen() ? 1 : 0);
}

// The base goes first, then the value widget is settled by both conditions. Enabling the GUI while
// a token is chosen thus leaves the value widget disabled.
void kwValueOrTokenGui::setEnabled(int flag) {
  kwSelectionParameterGui::setEnabled(flag);
  enableValueWidget();
}

std::vector<kwSelectionWidget*> kwValueOrTokenGui::tokenButtons() const {
  std::vector<kwSelectionWidget*> buttons;
  for (kwWidget* w : items_)
    if (w != button_ && w != widget_ && w->isA(kwSelectionWidget::kwSelectionWidgetkwSelectionWidget))
      buttons.push_back(static_cast<kwSelectionWidget*>(w));
  return buttons;
}

void kwValueOrTokenGui::showValue(ND_Parm* value) {
  // A parameter of any other kind is treated as a token.
  const bool isValue = value && value->parmType == valueKind;
  long token = isValue || !value ? defaultValue() : static_cast<long>(value->parmValue.token);
  const std::vector<kwSelectionWidget*> buttons = tokenButtons();
  bool named = false;
  for (kwSelectionWidget* b : buttons) named = named || b->selectionValue() == token;
  // A token no button names shows the default token's button.
  if (!named) token = defaultValue();
  if (button_) button_->select(isValue ? 1 : 0, 0);
  for (kwSelectionWidget* b : buttons) b->select(!isValue && b->selectionValue() == token ? 1 : 0, 0);
  // The value shown stays for a return to its button.
  if (isValue && widget_) widget_->showParameter(value, converter());
  // Comes after the buttons are set, because it reads the value button to decide.
  enableValueWidget();
}

// A null w asks for the whole GUI, any other widget than the value's passes at once.
int kwValueOrTokenGui::validateWidget(kwWidget* w) {
  // A token needs no check; the value only while its button is chosen.
  if (!widget_ || !valueChosen() || (w && w != widget_)) {
    // setDisabled takes a validation code here, and 0 clears one left from an earlier check.
    // Otherwise a bad value would stay marked after a change to a token.
    if (widget_) widget_->setDisabled(0);
    return 0;
  }
  const int code = widget_->checkValue(validation());
  // The same code is kept on the widget and returned, 0 when the value passes.
  widget_->setDisabled(static_cast<unsigned long>(code));
  return code;
}

// Stores without checking; validateWidget() is a separate call.
ND_Parm* kwValueOrTokenGui::value() {
  if (valueChosen()) {
    storeValue();
    valueRecord_->parmType = valueKind;
    return valueRecord_;
  }
  kwSelectionParameterGui::value();
  // Set after the base call, which fills in the type from parameterKind_ and would otherwise have
  // the last word.
  valueRecord_->parmType = static_cast<par_type>(PAR_SPECIAL_VALUE);
  return valueRecord_;
}

// The value widget follows its button even during a refresh; only the report of a change is held
// back then. A token reports no widget.
void kwValueOrTokenGui::selected(long) {
  enableValueWidget();
  if (refreshing) return;
  changed(valueChosen() ? widget_ : nullptr, 0);
}

void kwValueOrTokenGui::showValidationError(unsigned long code) {
  // The limits stay empty unless the value widget is a spin control.
  IString low, high;
  if (widget_ && widget_->isA(kwSpinControl::kwSpinControlkwSpinControl)) {
    auto* spin = static_cast<kwSpinControl*>(widget_)->spin();
    low = IString(std::to_string(spin->lower()));
    high = IString(std::to_string(spin->upper()));
  }
  showValidationCode(static_cast<unsigned>(code), widget_ ? widget_->valueAsText() : IString(), low, high, "", 0);
}

// ---- numbers from a spin button ----------------------------------------------

kwNumberOrTokenGui::kwNumberOrTokenGui(pngComponent* owner, tokens defaultToken, par_type valueKind)
    : kwValueOrTokenGui(owner, defaultToken, valueKind, nullptr, nullptr) {}

// Taking a kwSpinControl is what makes the cast in validateWidget() valid. The spin button must
// not be null.
void kwNumberOrTokenGui::setValueChoice(kwRadioButton* button, kwSpinControl* spin) {
  kwValueOrTokenGui::setValueChoice(button, spin);
  spin->setHandler(new kwSpinCheckHandler(this));
}

int kwNumberOrTokenGui::validateWidget(kwWidget* w) {
  // Beyond the limits: named with the value and the limits.
  if (widget_ && valueChosen() && (!w || w == widget_) &&
      !static_cast<kwSpinControl*>(widget_)->spin()->isInRange()) {
    widget_->setDisabled(kwmsg::kNumberOutOfRange);
    return static_cast<int>(kwmsg::kNumberOutOfRange);
  }
  return kwValueOrTokenGui::validateWidget(w);
}

// Needs no null test: value() calls it only when the value button is chosen, and button and spin
// button are set together.
void kwNumberOrTokenGui::storeValue() { kwStoreValueNumber(valueRecord_, widget_->valueAsInteger()); }

// ---- a shelf name ------------------------------------------------------------------

kwHLPSHELF_ParameterGui::kwHLPSHELF_ParameterGui(pngComponent* owner, tokens listToken)
    : kwValueOrTokenGui(owner, listToken, kShelfKind, new kwGeneralNameValidation(kNameLimit, 0, nullptr),
                        new kwUpperCaseConverter) {}

void kwHLPSHELF_ParameterGui::setValueChoice(kwRadioButton* button, kwTextControl* entry) {
  // The same limit as in the name check given to the base, so the entry and the check agree on the
  // length.
  entry->setLength(kNameLimit, kNameLimit);
  kwValueOrTokenGui::setValueChoice(button, entry);
}

// " shelf1 " is stored as "SHELF1". Blanks are stripped before the test for an empty text, so an
// entry of blanks alone is stored as "?" too.
void kwHLPSHELF_ParameterGui::storeValue() {
  IString text = IString::strip(widget_->valueAsText());
  if (!text.length()) text = "?";
  if (converter()) converter()->toSource(text);
  setParameterValueText(valueRecord_, text);
}
