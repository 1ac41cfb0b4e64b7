/*
 * Builds the entries for keyword parameters that are typed as text: field, record, file and
 * library names, message identifiers and CCSIDs. Each constructor hands an entry, a handler, a
 * check and a converter to a shared text GUI base, then adjusts the label, default or limit in its
 * body, once the base exists. File and library names pick their check again on each call from what
 * the entry holds, so a leading "&" moves them from the name check to the field check.
 */
#include "forms/sheetpages/paramguis/textguis.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/icontrols.h"

// A call of updateParameterKind from the base constructor would not reach the override in this
// class, so the body sets the kind itself. Later calls restore it from fixedKind, so the two must
// start out equal.
kwKindFixedTextParameterGui::kwKindFixedTextParameterGui(int kind, pngComponent* owner, kwWidget* edit,
                                                         kwHandler* handler, kwValidation* validation,
                                                         kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, validation, converter), fixedKind(kind) {
  parameterKind_ = kind;
}

namespace {

// The entry a name GUI builds on its page: `length` characters, as wide.
kwTextControl* nameEntry(IMultiCellCanvas* page, uint32_t column, uint32_t row, uint32_t columnSpan,
                         uint32_t rowSpan, int length) {
  auto* entry = new kwTextControl(page, column, row, columnSpan, rowSpan);
  entry->setLength(length, length);
  return entry;
}

// Upper case, then the "&" of a field given by reference when asked.
kwValueConverter* upperCaseChain(bool ampersand) {
  // The caller gets only the head of the chain; the appended converter is reached through it.
  auto* chain = new kwUpperCaseConverter;
  if (ampersand) chain->append(new kwAmpersandConverter);
  return chain;
}

// The label comes first among the GUI's items, before its entry.
void labelFirst(std::vector<kwWidget*>& items, kwWidget* label) {
  // Inserted at the front and not appended, because the base constructor has already run when this
  // is called. A null label leaves the list as it is.
  if (label) items.insert(items.begin(), label);
}

}  // namespace

KW_ISA_DEFINE(kwFieldNameParameterGui)
KW_ISA_DEFINE(kwRecordNameParameterGui)
KW_ISA_DEFINE(kwMessageIdParameterGui)
KW_ISA_DEFINE(kwFileNameParameterGui)
KW_ISA_DEFINE(kwLibraryNameParameterGui)

kwFieldNameParameterGui::kwFieldNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page,
                                                 uint32_t column, uint32_t row, uint32_t columnSpan,
                                                 uint32_t rowSpan, bool ampersand)
    : kwKindFixedTextParameterGui(68, owner, nameEntry(page, column, row, columnSpan, rowSpan, 10),
                                  new kwWidgetEventHandler(nullptr), new kwFieldNameValidation(0, nullptr),
                                  upperCaseChain(ampersand)) {
  labelFirst(items_, label);
  setDefaultValue("@");
}

// Differs from the field name only in its kind and its check; the entry of 10, the converters and
// the default are the same.
kwRecordNameParameterGui::kwRecordNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page,
                                                   uint32_t column, uint32_t row, uint32_t columnSpan,
                                                   uint32_t rowSpan, bool ampersand)
    : kwKindFixedTextParameterGui(34, owner, nameEntry(page, column, row, columnSpan, rowSpan, 10),
                                  new kwWidgetEventHandler(nullptr), new kwRecordNameValidation(nullptr),
                                  upperCaseChain(ampersand)) {
  labelFirst(items_, label);
  setDefaultValue("@");
}

// Seven characters hold a full identifier such as CPF0001, a prefix of three and four digits. A
// message identifier is never written with "&", so the chain is upper case alone.
kwMessageIdParameterGui::kwMessageIdParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page,
                                                 uint32_t column, uint32_t row, uint32_t columnSpan,
                                                 uint32_t rowSpan)
    : kwKindFixedTextParameterGui(19, owner, nameEntry(page, column, row, columnSpan, rowSpan, 7),
                                  new kwWidgetEventHandler(nullptr), new kwMessageIdValidation(0, 0),
                                  upperCaseChain(false)) {
  labelFirst(items_, label);
  setDefaultValue("M");
}

// The name check goes to the base, which hands it back through its own validation(); the field
// check stays here in a unique_ptr.
kwObjectNameParameterGui::kwObjectNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                   kwValidation* nameCheck, kwValidation* fieldCheck,
                                                   kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, nameCheck, converter), fieldCheck(fieldCheck) {
  // An entry from nameEntry arrives with a length of 10. The limit is raised to 11 so that "&" and
  // a name of ten characters fit together, as in &CUSTNUMBER.
  if (edit) edit->setMaxCharacters(11);
}

// The typed text decides: a field reference is checked as one.
kwValidation* kwObjectNameParameterGui::checkFor(kwWidget* edit, kwValidation* nameCheck, kwValidation* fieldCheck) {
  // Stripped first, so that "  &FILE" still counts as a field reference. An empty entry or a null
  // widget gives an empty text and so the name check.
  const IString typed = edit ? IString::strip(edit->valueAsText()) : IString();
  if (fieldCheck && typed.length() && typed.c_str()[0] == '&') return fieldCheck;
  return nameCheck;
}

int kwObjectNameParameterGui::checkKeyWith(kwValidation* check, char character, long position) {
  // Zero accepts the key. While the entry is empty checkFor still yields the name check, so
  // without this line the first "&" would be put to that check. An "&" further on, at position 3
  // say, is left to the check in force.
  if (character == '&' && position == 0) return 0;
  return check ? check->validateKeyPress(character, position) : 0;
}

// The call names the base class because a plain validation() would come back here without end. It
// yields the name check, and checkFor decides between that and the field check.
kwValidation* kwObjectNameParameterGui::validation() {
  return checkFor(widget_, kwTextParameterGui::validation(), fieldCheck.get());
}

// The check is fetched for each key, so the rules change as soon as the text gains or loses its
// leading "&".
int kwObjectNameParameterGui::checkKey(char character, long position) {
  return checkKeyWith(validation(), character, position);
}

kwFileNameParameterGui::kwFileNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page,
                                               uint32_t column, uint32_t row, uint32_t columnSpan, uint32_t rowSpan)
    : kwObjectNameParameterGui(owner, nameEntry(page, column, row, columnSpan, rowSpan, 10),
                               new kwWidgetEventHandler(nullptr), new kwFileNameValidation(0),
                               new kwAmpersandFieldNameValidation, new kwNameConverter) {
  labelFirst(items_, label);
  setDefaultValue("F");
}

// Sets no default text, unlike the file name; libraryCheck is passed straight on to the name
// check.
kwLibraryNameParameterGui::kwLibraryNameParameterGui(pngComponent* owner, kwWidget* label, IMultiCellCanvas* page,
                                                     uint32_t column, uint32_t row, uint32_t columnSpan,
                                                     uint32_t rowSpan, int libraryCheck)
    : kwObjectNameParameterGui(owner, nameEntry(page, column, row, columnSpan, rowSpan, 10),
                               new kwWidgetEventHandler(nullptr), new kwLibraryNameValidation(libraryCheck),
                               new kwAmpersandFieldNameValidation, new kwNameConverter) {
  labelFirst(items_, label);
}

// The base gets neither check nor converter, since both depend on fieldName; each branch below
// must therefore set the two of them.
kwFileFieldNameParameterGui::kwFileFieldNameParameterGui(pngComponent* owner, kwWidget* edit, kwHandler* handler,
                                                         bool fieldName)
    : kwTextParameterGui(owner, edit, handler, nullptr, nullptr) {
  if (fieldName) {
    validation_ = new kwFieldNameValidation(0, nullptr);
    // Here the ampersand converter heads the chain and upper case follows, the other way round
    // from upperCaseChain. "&" has no case, so upper casing leaves it alone.
    converter_ = new kwAmpersandConverter;
    converter_->append(new kwUpperCaseConverter);
  } else {
    validation_ = new kwFileNameValidation(0);
    converter_ = new kwNameConverter;
    setDefaultValue("F");
  }
  // Ten is enough for a field name too, because its "&" is added by the converter and not typed.
  if (edit) edit->setMaxCharacters(10);
}

// The default is written after the base call, so it replaces any text the base took from the
// widget. The record returned is the GUI's own.
ND_Parm* kwFixedTextParameterGui::sourceValue() {
  kwTextParameterGui::sourceValue();
  setParameterValueText(valueRecord_, defaultValue());
  return valueRecord_;
}

kwCcsidTextGui::kwCcsidTextGui(pngComponent* owner, kwWidget* edit, kwHandler* handler, kwValueConverter* converter)
    : kwTextParameterGui(owner, edit, handler, nullptr, converter) {
  auto* check = new kwTextNumberValidation(5, 0);
  // Five characters still admit 70000, so the range is needed beside the length. The default,
  // 65535, is the upper end of the range and so passes it.
  check->setRange(1, 65535);
  // A number in range is then asked of the host (one check for all: it
  // keeps nothing of its own).
  static kwCCSIDHeavyValidation hostCheck;
  // The host check is a static shared by all these GUIs and lives until the program ends, so
  // nobody may delete it through this pointer.
  check->setHeavyValidation(&hostCheck);
  validation_ = check;
  setDefaultValue("65535");
  if (edit) edit->setMaxCharacters(5);
  // Must follow setDefaultValue, because showing no value puts the default text into the entry.
  showValue(nullptr);
}

// Only a missing value with a real entry field is handled here. If the widget is null or its
// control is of another class, the cast gives null and the base deals with the value, even a null
// one.
void kwCcsidTextGui::showValue(ND_Parm* value) {
  auto* entry = widget_ ? dynamic_cast<IEntryField*>(widget_->control()) : nullptr;
  if (!value && entry) entry->setText(defaultValue());
  else kwTextParameterGui::showValue(value);
}
