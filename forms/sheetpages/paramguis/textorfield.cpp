/*
 * Lets one combo box serve two kinds of parameter, a text of its own or the name of a program
 * field. parameterKind_ is the state the rest turns on: it selects the check, the converter, the
 * pick list and the remembered text. It changes through setKind, called when a value is shown or a
 * radio button is pressed. On a press the text must be remembered before the kind changes, since
 * rememberText files it under the current kind.
 */
#include "forms/sheetpages/paramguis/textorfield.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kwTextOrFieldNameParameterGui)

namespace {
// The field name that stands for a field still to be made.
constexpr const char* kNewField = "$NEW$";
}  // namespace

kwTextOrFieldNameParameterGui::kwTextOrFieldNameParameterGui(pngComponent* owner, const Parts& parts)
    : kwTextParameterGui(owner, parts.edit, new kwWidgetEventHandler(nullptr, 1, 1, 1, 0), parts.validation,
                         parts.converter),
      textButton(parts.textButton),
      fieldButton(parts.fieldButton),
      extra1(parts.extra1),
      extra2(parts.extra2),
      edit(parts.edit),
      textModeText(parts.textModeText),
      textKind(parts.textKind),
      nameSource(parts.nameSource),
      token_(parts.token) {
  // The list is emptied and built again so that the label comes before the edit widget, with the
  // buttons and the extra widgets after it.
  items_.clear();
  add(parts.label);
  add(edit);
  if (edit) edit->setMaxCharacters(parts.maxLength);
  add(textButton);
  add(fieldButton);
  fieldValidation = std::make_unique<kwFieldNameValidation>(0, nullptr);
  fieldConverter = std::make_unique<kwAmpersandConverter>();
  fieldConverter->append(new kwUpperCaseConverter);
  if (textButton && textButton->control()->parent()) buttonHandler = new kwButtonCommandHandler(this, nullptr);
  add(extra2);
  add(extra1);
  // Set directly and not through setKind, so the pick list is not refilled here.
  parameterKind_ = textKind;
}

kwTextOrFieldNameParameterGui::~kwTextOrFieldNameParameterGui() = default;

void kwTextOrFieldNameParameterGui::place() {
  kwParameterGui::place();
  for (kwWidget* w : {extra1, extra2})
    if (w) w->showControl(0);
}

// Like converter(), this follows parameterKind_ at the moment of the call, so a caller that
// changes the kind must do so before asking for either.
kwValidation* kwTextOrFieldNameParameterGui::validation() {
  return parameterKind_ == kFieldName ? fieldValidation.get() : kwTextParameterGui::validation();
}

kwValueConverter* kwTextOrFieldNameParameterGui::converter() {
  return parameterKind_ == kFieldName ? fieldConverter.get() : kwTextParameterGui::converter();
}

void kwTextOrFieldNameParameterGui::setKind(int kind) {
  // Staying in the same kind leaves the pick list alone, including a placeholder added to it by
  // showValue.
  if (kind == parameterKind_) return;
  parameterKind_ = kind;
  refillPickList(0);
}

void kwTextOrFieldNameParameterGui::rememberText() {
  if (edit) (parameterKind_ == kFieldName ? fieldModeText : textModeText) = edit->valueAsText();
}

void kwTextOrFieldNameParameterGui::refillPickList(int removeCreated) {
  if (!edit) return;
  if (removeCreated && nameSource && parameterKind_ != kFieldName) nameSource->removeNode(fieldModeText);
  // Saved before the list is emptied and put back at the end, so that a refill does not lose what
  // is in the entry.
  const IString typed = edit->valueAsText();
  edit->combo()->removeAll();
  if (nameSource && parameterKind_ == kFieldName)
    for (const IString& name : nameSource->fillNames()) edit->combo()->addAsLast(name);
  edit->combo()->setText(typed);
}

// A null value changes nothing, so the kind, buttons and text stay as they were.
void kwTextOrFieldNameParameterGui::showValue(ND_Parm* value) {
  if (!value || !edit) return;
  const IString text = IString::strip(IString(parameterText(value)));
  const int before = parameterKind_;
  // " &CUST" is stripped to "&CUST" and gives the field-name kind; "CUST" gives the text kind.
  setKind(text.length() && text.c_str()[0] == '&' ? kFieldName : textKind);
  // A field reference shown afresh also offers the placeholder of a new field.
  if (parameterKind_ != before && parameterKind_ == kFieldName && nameSource &&
      edit->combo()->locateText(kNewField) == IBaseListControl::notFound)
    edit->combo()->addAsLast(kNewField);
  // The kind is settled before the buttons, so if selecting one leads to selected(), button and
  // kind agree and no press is carried out.
  if (textButton) textButton->select(parameterKind_ != kFieldName, 0);
  if (fieldButton) fieldButton->select(parameterKind_ == kFieldName, 0);
  edit->showParameter(value, converter());
  if (parameterKind_ == kFieldName) lastText = edit->valueAsText();
  rememberText();
  // The widgets that describe a new field serve only the placeholder name.
  const bool newField = parameterKind_ == kFieldName && lastText == IString(kNewField);
  for (kwWidget* w : {extra1, extra2})
    if (w) w->refreshDisabledState(newField ? 1 : 0);
}

ND_Parm* kwTextOrFieldNameParameterGui::sourceValue() {
  IString text;
  if (validateWidget(edit) == 0) text = edit->valueAsText();
  // Reached with an empty entry or one that failed its check, so a bad text is not written. The
  // field kind falls back on the placeholder, which its converters then write with "&"; the text
  // kind falls back on its remembered text, "?" at first.
  if (!text.length()) text = parameterKind_ == kFieldName ? IString(kNewField) : textModeText;
  if (kwValueConverter* c = converter()) c->toSource(text);
  setParameterValueText(valueRecord_, text);
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

void kwTextOrFieldNameParameterGui::selected(long value) {
  // A button counts as pressed only if it disagrees with the kind. With the field button selected
  // and the kind still 6 the last test is true; once setKind has run it is false, so a repeated
  // event does not press it again.
  for (kwRadioButton* b : {textButton, fieldButton})
    if (b && value == b->selectionValue() && b->isSelected() &&
        (b == fieldButton) != (parameterKind_ == kFieldName)) {
      buttonPressed(b);
      return;
    }
  if (edit) lastText = edit->valueAsText();
  kwTextParameterGui::selected(value);
}

void kwTextOrFieldNameParameterGui::buttonPressed(kwWidget* button) {
  if (!button || (button != textButton && button != fieldButton) || !edit) return;
  // Has to come before setKind: afterwards the old text would be stored as that of the new kind.
  rememberText();
  const bool field = button == fieldButton;
  setKind(field ? kFieldName : textKind);
  edit->settingValue = 1;
  edit->combo()->setText(field ? fieldModeText : textModeText);
  edit->settingValue = 0;
  auto* radio = static_cast<kwRadioButton*>(button);
  // A button not yet selected is selected and the work ends here. The kind already matches it, so
  // a resulting selected() does not return to this method.
  if (!radio->isSelected()) {
    radio->select(1, 1);
    return;
  }
  const int code = edit->checkValue(validation());
  if (code == 0) changed(edit, 0);
  // Called for code 0 as well, not only for a failure.
  showValidationError(static_cast<unsigned long>(code));
  if (!edit->control()->hasFocus()) edit->control()->setFocus();
}
