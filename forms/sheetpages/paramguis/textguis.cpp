#include "forms/sheetpages/paramguis/textguis.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/icontrols.h"

kwKindFixedTextParameterGui::kwKindFixedTextParameterGui(int kind, pngComponent* owner, kwWidget* edit,
                                                         kwHandler* handler, kwValidation* validation,
                                                         kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, validation, converter), fixedKind(kind) {
  parameterKind_ = kind;
}

kwFieldNameParameterGui::kwFieldNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                 kwValidation* validation, kwValueConverter* converter)
    : kwKindFixedTextParameterGui(68, owner, edit, handler, validation, converter) {
  setDefaultValue("@");
  if (edit) edit->setTextLimit(10);
}

kwRecordNameParameterGui::kwRecordNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                   kwValidation* validation, kwValueConverter* converter)
    : kwKindFixedTextParameterGui(34, owner, edit, handler, validation, converter) {
  setDefaultValue("@");
  if (edit) edit->setTextLimit(10);
}

kwMessageIdParameterGui::kwMessageIdParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                 kwValidation* validation, kwValueConverter* converter)
    : kwKindFixedTextParameterGui(19, owner, edit, handler, validation, converter) {
  setDefaultValue("M");
  if (edit) edit->setTextLimit(7);
}

kwObjectNameParameterGui::kwObjectNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                   kwValidation* nameCheck, kwValidation* fieldCheck,
                                                   kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, nameCheck, converter), fieldCheck(fieldCheck) {
  if (edit) edit->setTextLimit(11);
}

// The typed text decides: a field reference is checked as one.
kwValidation* kwObjectNameParameterGui::checkFor(kwWidget* edit, kwValidation* nameCheck, kwValidation* fieldCheck) {
  const IString typed = edit ? IString::strip(edit->valueAsText()) : IString();
  if (fieldCheck && typed.length() && typed.c_str()[0] == '&') return fieldCheck;
  return nameCheck;
}

int kwObjectNameParameterGui::checkKeyWith(kwValidation* check, char character, long position) {
  if (character == '&' && position == 0) return 0;
  return check ? check->validateKeyPress(character, position) : 0;
}

kwValidation* kwObjectNameParameterGui::validation() {
  return checkFor(widget_, kwTextParameterGui::validation(), fieldCheck.get());
}

int kwObjectNameParameterGui::checkKey(char character, long position) {
  return checkKeyWith(validation(), character, position);
}

kwFileNameParameterGui::kwFileNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler)
    : kwObjectNameParameterGui(owner, edit, handler, new kwFileNameValidation(0), new kwAmpersandFieldNameValidation,
                               new kwUpperCaseConverter) {
  setDefaultValue("F");
}

kwLibraryNameParameterGui::kwLibraryNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                     int libraryCheck)
    : kwObjectNameParameterGui(owner, edit, handler, new kwLibraryNameValidation(libraryCheck),
                               new kwAmpersandFieldNameValidation, new kwUpperCaseConverter) {}

kwFileFieldNameParameterGui::kwFileFieldNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                         bool fieldName)
    : kwTextParameterGui(owner, edit, handler, nullptr, nullptr) {
  if (fieldName) {
    validation_ = new kwFieldNameValidation(0, nullptr);
    converter_ = new kwAmpersandConverter;
    converter_->append(new kwUpperCaseConverter);
  } else {
    validation_ = new kwFileNameValidation(0);
    converter_ = new kwNameConverter;
    setDefaultValue("F");
  }
  if (edit) edit->setTextLimit(10);
}

ND_Parm* kwFixedTextParameterGui::sourceValue() {
  kwTextParameterGui::sourceValue();
  setParameterValueText(valueRecord_, defaultValue());
  return valueRecord_;
}

kwCcsidTextGui::kwCcsidTextGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, nullptr, converter) {
  auto* check = new kwTextNumberValidation(5, 0);
  check->setRange(1, 65535);
  // A number in range is then asked of the host (one check for all: it
  // keeps nothing of its own).
  static kwCCSIDHeavyValidation hostCheck;
  check->setHeavyValidation(&hostCheck);
  validation_ = check;
  setDefaultValue("65535");
  if (edit) edit->setTextLimit(5);
  showValue(nullptr);
}

void kwCcsidTextGui::showValue(ND_Parm* value) {
  auto* entry = widget_ ? dynamic_cast<IEntryField*>(widget_->control()) : nullptr;
  if (!value && entry) entry->setText(defaultValue());
  else kwTextParameterGui::showValue(value);
}
