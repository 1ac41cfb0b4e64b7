/*
 * Moves message identifiers and choice texts between a keyword's parameters and their GUI, each
 * either a literal or a field written "&NAME". MSGID_NameComponent stores prefix and identifier as
 * two parameters but hands its GUI one joined text such as "MSG+0001". MSGID_FieldNameGui takes
 * that text apart for its widgets in showValue() and joins it again in value() and sourceValue(),
 * after which write() splits it for the keyword. Both components tell their name source about a
 * field only once a write has reported a change.
 */
#include "forms/sheetpages/paramguis/messagekit.h"

#include <cstdlib>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/textorfield.h"

namespace {
constexpr int kFieldKind = kwTextOrFieldNameParameterGui::kFieldName;
// An identifier is prefix plus digits, 3 + 4 = 7, as in "MSG0001". prefixSwitched() moves text
// between the two entries by these lengths, so they have to keep adding up.
constexpr size_t kPrefixLength = 3, kDigits = 4, kIdentifierLength = 7, kFieldNameLength = 10;

// Text of blanks alone must return early: find_first_not_of() gives npos for it, and substr(npos)
// would throw.
std::string stripped(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// toupper() is undefined for negative values, hence the step through unsigned char for characters
// above 127.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Takes off one ampersand at most: "&FLD" gives "FLD", and "FLD" or empty text stays as it is.
std::string withoutAmpersand(const std::string& s) { return !s.empty() && s[0] == '&' ? s.substr(1) : s; }
}  // namespace

// ---- ChoiceTextFieldComponent ---------------------------------------------------

ChoiceTextFieldComponent::ChoiceTextFieldComponent(KeywordNode* keyword, kwPosition at, kwNameSource* fields)
    : ChoiceTextComponent(keyword, at), fieldList(fields) {}

ChoiceTextFieldComponent::~ChoiceTextFieldComponent() = default;

int ChoiceTextFieldComponent::store(pngGui* g) {
  if (!keyword || !gui) return 0;
  auto* choiceGui =
      gui->isA(kwTextOrFieldNameParameterGui::kwTextOrFieldNameParameterGuikwTextOrFieldNameParameterGui)
          ? static_cast<kwTextOrFieldNameParameterGui*>(gui)
          : nullptr;
  // Read ahead of the base store, so nothing that store does to the GUI can alter the old name
  // given to followName(). It is empty when the GUI is of another type.
  const IString placeholder = choiceGui ? withoutAmpersand(choiceGui->lastChosenText().c_str()).c_str() : "";
  const int written = ChoiceTextComponent::store(g);
  if (written && parameterKind() == kFieldKind && fieldList) {
    // The record gets the field named, as a name typed in a field list does.
    if (ND_Parm* p = findParameter(1))
      fieldList->followName(placeholder, IString(withoutAmpersand(stripped(parameterText(p))).c_str()),
                        fieldList->defaultLength());
  }
  // Refilled even when nothing was written.
  if (choiceGui) choiceGui->refillPickList(0);
  return written;
}

// ---- MSGID_NameComponent ----------------------------------------------------------

MSGID_NameComponent::MSGID_NameComponent(KeywordNode* keyword, kwNameSource* fields)
    : kwMultiNameComponent(keyword, static_cast<par_type>(kIdentifier), fields,
                           static_cast<unsigned short>(kIdentifierLength)),
      shown(static_cast<ND_Parm*>(std::calloc(1, sizeof(ND_Parm)))) {}

// The record came from calloc(), so its text is released first and the record then goes back
// through free(), not delete.
MSGID_NameComponent::~MSGID_NameComponent() {
  kwReleaseValue(shown);
  std::free(shown);
}

// The first plus divides the text: "MSG+0001" gives "MSG" and "0001", while "MSG0001" gives an
// empty prefix and the whole text. "+0001" also has an empty prefix, which write() treats as no
// prefix at all.
void MSGID_NameComponent::split(const IString& text, IString& prefix, IString& identifier) {
  const std::string s(text.c_str());
  const size_t plus = s.find('+');
  if (plus == std::string::npos) {
    prefix = IString();
    identifier = IString(stripped(s).c_str());
    return;
  }
  prefix = IString(stripped(s.substr(0, plus)).c_str());
  identifier = IString(stripped(s.substr(plus + 1)).c_str());
}

int MSGID_NameComponent::parameterKind() {
  if (ND_Parm* p = findParameter(1)) return p->parmType;
  return kIdentifier;
}

// The argument is ignored. The first parameter of one of the three identifier kinds counts; a
// prefix (20) in front of it is passed over, so callers never get the prefix by mistake.
ND_Parm* MSGID_NameComponent::findParameter(int) {
  if (!keyword) return nullptr;
  for (ND_Parm* p = static_cast<ND_Keyword*>(*keyword)->firstParm; p; p = p->next)
    if (p->parmType == kIdentifier || p->parmType == kPrefixedIdentifier || p->parmType == kField) return p;
  return nullptr;
}

// The two parameters are joined in the component's own record, so composing "MSG+0001" leaves the
// keyword's texts alone. The loading flag stops a second load started from within a refresh.
// Without an identifier the GUIs are refreshed with a null value.
void MSGID_NameComponent::load(pngGui* g) {
  if (notifying || loading) return;
  loading = 1;
  ND_Parm* value = nullptr;
  if (ND_Parm* identifier = findOrCreateParameter()) {
    std::string text = stripped(parameterText(identifier));
    if (ND_Parm* prefix = keyword->findParameterOfKind(static_cast<par_type>(kPrefix)))
      text = stripped(parameterText(prefix)) + "+" + text;
    setParameterValueText(shown, IString(text.c_str()));
    // The GUI sees the identifier's kind, for instance 21 behind a prefix, never the prefix's own
    // kind.
    shown->parmType = identifier->parmType;
    value = shown;
  }
  // An inactive component forces the refresh. With no GUI given, every attached one is refreshed.
  const int force = active ? 0 : 1;
  if (g)
    g->refresh(value, force);
  else
    for (pngGui* each : guis()) each->refresh(value, force);
  loading = 0;
}

int MSGID_NameComponent::write(const IString& text) {
  if (!keyword) return 0;
  IString prefix, identifier;
  split(text, prefix, identifier);
  const std::string id(identifier.c_str());
  // An ampersand decides before the prefix does: "MSG+&ID" is a field (68) that still has a
  // prefix, "MSG+0001" is kind 21 and "MSG0001" kind 19.
  const int k = id.find('&') != std::string::npos ? kField : prefix.length() ? kPrefixedIdentifier : kIdentifier;
  int changed = 0;
  // Only a parameter of the same kind can take the new text in place. Going from "MSG0001" to
  // "MSG+0001" changes 19 to 21, so the old identifier is deleted and another created.
  ND_Parm* p = findParameter(1);
  if (p && p->parmType == k) {
    changed = keyword->replaceParameter(p, id.c_str(), 0);
  } else {
    // A kind of its own: the identifier is made again, first in the list.
    if (p) keyword->deleteParameter(p, 0);
    changed = keyword->createParameter(static_cast<par_type>(k), id.c_str(), 1) ? 1 : 0;
  }
  ND_Parm* oldPrefix = keyword->findParameterOfKind(static_cast<par_type>(kPrefix));
  // A new prefix is created after the identifier and also at the head of the list, which puts it
  // in front. Text without a prefix removes the one left from before, and that alone counts as a
  // change.
  if (prefix.length()) {
    const std::string pfx = upper(std::string(prefix.c_str()));
    if (oldPrefix)
      changed |= keyword->replaceParameter(oldPrefix, pfx.c_str(), 0);
    else
      changed |= keyword->createParameter(static_cast<par_type>(kPrefix), pfx.c_str(), 1) ? 1 : 0;
  } else if (oldPrefix) {
    keyword->deleteParameter(oldPrefix, 0);
    changed = 1;
  }
  // The placeholder is the same text identifierParts() sets as the GUI's field default; the two
  // have to stay equal. The GUI's list is refilled afterwards so that it shows the names as they
  // now stand.
  if (changed && k == kField && nameSource) {
    // Behind a prefix the field holds the four digits only.
    nameSource->followName(IString("$NEW$FLD$"), IString(withoutAmpersand(id).c_str()),
                      static_cast<int>(prefix.length() ? kDigits : kIdentifierLength));
    if (gui && gui->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui))
      static_cast<kwMultiNameParameterGui*>(gui)->refreshList();
  }
  return changed;
}

int MSGID_NameComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  return v ? write(IString(parameterText(v))) : 0;
}

// The GUI must be active before sourceValue() is asked, because an inactive one gives empty text
// and write() would store that. The result is looked up again at the end, since write() may have
// deleted and remade the parameter.
ND_Parm* MSGID_NameComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  // Switched on, the GUI gives its text before it hears of the switch.
  if (active && gui->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui))
    static_cast<kwMultiNameParameterGui*>(gui)->componentActiveChanged(1);
  ND_Parm* v = gui->sourceValue();
  write(IString(v ? parameterText(v) : "MSG0001"));
  return findParameter(1);
}

// The prefix is a parameter of its own and has to go when the identifier is switched off. The old
// state is read before the base call, which may change it, and a quiet switch with keepParameter
// leaves the prefix standing.
void MSGID_NameComponent::setActive(int on, int keepParameter) {
  const int was = active;
  kwMultiNameComponent::setActive(on, keepParameter);
  if (was && !on && !keepParameter && keyword) keyword->deleteParameterOfKind(static_cast<par_type>(kPrefix), 0);
}

// ---- MSGID_FieldNameGui -------------------------------------------------------

namespace {
// setUp() takes over the validations and converters put in here and deletes them later, so each
// GUI needs fresh objects. The field mode's pair goes in the alternate members and the
// identifier's pair in the plain ones.
kwMultiNameParameterGui::Parts identifierParts(const MSGID_FieldNameGui::Widgets& w,
                                               kwMSGID_MessageIdValidation* check) {
  kwMultiNameParameterGui::Parts parts;
  parts.fieldList = w.fields;
  parts.label = w.label;
  parts.normalButton = w.nameButton;
  parts.alternateButton = w.fieldButton;
  parts.edit = w.edit;
  parts.maxLength = static_cast<int>(kFieldNameLength);
  parts.initialText = IString("$NEW$FLD$");
  parts.alternateValidation = new kwFieldNameValidation(0, nullptr);
  parts.alternateConverter = new kwAmpersandConverter;
  parts.alternateConverter->append(new kwUpperCaseConverter);
  parts.normalText = IString("MSG0001");
  parts.validation = check;
  parts.converter = new kwUpperCaseConverter;
  return parts;
}
}  // namespace

// The check is made here so that one object can go both to the base and into identifierCheck,
// through which validation() later adjusts it.
MSGID_FieldNameGui::MSGID_FieldNameGui(pngComponent* owner, const Widgets& w)
    : MSGID_FieldNameGui(owner, w, new kwMSGID_MessageIdValidation(0)) {}

MSGID_FieldNameGui::MSGID_FieldNameGui(pngComponent* owner, const Widgets& w, kwMSGID_MessageIdValidation* check)
    : kwMultiFieldNameParameterGui(owner, identifierParts(w, check)),
      prefixBox(w.prefixBox),
      prefixEntry(w.prefixEntry),
      identifierCheck(check),
      prefixKeys(std::make_unique<kwMSGID_MessageIdValidation>(1)),
      prefixCheck(std::make_unique<kwMessageIdPrefixValidation>()) {
  add(prefixBox);
  add(prefixEntry);
  if (prefixEntry) {
    prefixEntry->setLength(static_cast<int>(kPrefixLength), static_cast<int>(kPrefixLength));
    prefixEntry->entry()->setText(IString("MSG"));
  }
}

MSGID_FieldNameGui::~MSGID_FieldNameGui() = default;

int MSGID_FieldNameGui::prefixOn() const { return prefixBox && prefixBox->isSelected() ? 1 : 0; }

// Never empty: a blank or absent entry reads as "MSG", so withPrefix() cannot produce a text that
// starts with a plus.
IString MSGID_FieldNameGui::prefixText() const {
  const std::string text = prefixEntry ? upper(stripped(prefixEntry->entry()->text().c_str())) : std::string();
  return IString(text.empty() ? "MSG" : text.c_str());
}

// The prefix box can change at any time, so the check is told its state each time it is asked for.
// Field mode uses the other check and needs no such setting.
kwValidation* MSGID_FieldNameGui::validation() {
  if (!isAlternateMode()) identifierCheck->setPrefixed(prefixOn());
  return kwMultiFieldNameParameterGui::validation();
}

// A null widget means the whole GUI, prefix first. The prefix is checked only while its box is on.
// prefixFailed is reset on entry so that a later identifier error is not shown with the prefix's
// text.
int MSGID_FieldNameGui::validateWidget(kwWidget* widget) {
  prefixFailed = 0;
  if ((!widget || widget == prefixEntry) && prefixOn()) {
    if (const unsigned long code = prefixCheck->validate(prefixText())) {
      prefixFailed = 1;
      return static_cast<int>(code);
    }
  }
  if (widget == prefixEntry) return 0;
  return kwMultiFieldNameParameterGui::validateWidget(widget);
}

void MSGID_FieldNameGui::showValidationError(unsigned long code) {
  if (code && prefixFailed) {
    showValidationCode(static_cast<unsigned>(code), prefixText(), "", "", "", 0);
    return;
  }
  kwMultiFieldNameParameterGui::showValidationError(code);
}

// Changes the given record in place and returns it: with prefix "MSG" the text "0001" becomes
// "MSG+0001". Calling it twice on one record would add the prefix twice.
ND_Parm* MSGID_FieldNameGui::withPrefix(ND_Parm* identifier) {
  if (!identifier || !prefixOn()) return identifier;
  const std::string text = std::string(prefixText().c_str()) + "+" + stripped(parameterText(identifier));
  setParameterValueText(identifier, IString(text.c_str()));
  return identifier;
}

// kwMultiNameParameterGui::value() calls its own sourceValue() by qualified name, so the override
// below is not reached from there and the prefix goes in once.
ND_Parm* MSGID_FieldNameGui::value() { return withPrefix(kwMultiFieldNameParameterGui::value()); }

ND_Parm* MSGID_FieldNameGui::sourceValue() {
  ND_Parm* v = kwMultiFieldNameParameterGui::sourceValue();
  if (v && prefixOn() && !isAlternateMode()) {
    // Behind a prefix a default identifier keeps its four digits.
    const std::string id = stripped(parameterText(v));
    // "MSG0001" has seven characters, so substr(3) leaves "0001" and withPrefix() then makes
    // "MSG+0001". Uncut, the text would carry its prefix twice.
    if (id.size() > kDigits) setParameterValueText(v, IString(id.substr(id.size() - kDigits).c_str()));
  }
  return withPrefix(v);
}

// The plus is looked for at index 3: "MSG+0001" shows "MSG" in the prefix entry and "0001" in the
// identifier's. Without a prefix the box goes off and the prefix entry is disabled but keeps its
// text, ready for the box to be switched on again.
void MSGID_FieldNameGui::showValue(ND_Parm* value) {
  if (!value) return;
  const std::string text = stripped(parameterText(value));
  std::string prefix, identifier = text;
  if (text.size() > kPrefixLength && text[kPrefixLength] == '+') {
    prefix = stripped(text.substr(0, kPrefixLength));
    identifier = stripped(text.substr(kPrefixLength + 1));
  }
  if (prefixBox) prefixBox->select(prefix.empty() ? 0 : 1, 0);
  if (prefixEntry) {
    prefixEntry->refreshDisabledState(isEnabled() && !prefix.empty());
    if (!prefix.empty()) prefixEntry->entry()->setText(IString(prefix.c_str()));
  }
  // The base must see the identifier alone, so it gets a local record and the caller's value stays
  // unchanged. The record's text is released only after the base has shown it.
  ND_Parm identifierOnly{};
  setParameterValueText(&identifierOnly, IString(identifier.c_str()));
  identifierOnly.parmType = value->parmType;
  kwMultiFieldNameParameterGui::showValue(&identifierOnly);
  kwReleaseValue(&identifierOnly);
  applyLimit();
}

// Field mode comes first: a field name has room for ten characters even behind a prefix.
void MSGID_FieldNameGui::applyLimit() {
  if (editWidget())
    editWidget()->setMaxCharacters(static_cast<int>(isAlternateMode() ? kFieldNameLength
                                                    : prefixOn()       ? kDigits
                                                                       : kIdentifierLength));
}

void MSGID_FieldNameGui::buttonPressed(kwWidget* button) {
  // A field's name is longer than an identifier: the room first, then the
  // mode's text.
  if (button == alternateButton() && editWidget()) editWidget()->setMaxCharacters(static_cast<int>(kFieldNameLength));
  kwMultiFieldNameParameterGui::buttonPressed(button);
  // The limit depends on the mode, which the base has just set; going back to name mode narrows
  // the entry to four or seven again.
  applyLimit();
}

// Switched on, "MSG0001" is divided into "MSG" and "0001"; switched off, "0001" becomes "MSG0001"
// again. A field name is left alone both ways, and so is text that already has the length the new
// state expects.
void MSGID_FieldNameGui::prefixSwitched(int on) {
  if (prefixEntry) prefixEntry->refreshDisabledState(on);
  kwTextComboBox* edit = editWidget();
  if (!edit) return;
  std::string typed = stripped(edit->valueAsText().c_str());
  if (on && !isAlternateMode() && typed.size() > kDigits) {
    // A whole identifier typed: its first characters become the prefix.
    std::string prefix = typed.substr(0, typed.size() - kDigits);
    if (prefix.size() > kPrefixLength) prefix.resize(kPrefixLength);
    if (prefixEntry) prefixEntry->entry()->setText(IString(prefix.c_str()));
    typed = typed.substr(typed.size() - kDigits);
  } else if (!on && !isAlternateMode() && typed.size() <= kDigits) {
    // The prefix goes back in front of the digits.
    typed = std::string(prefixText().c_str()) + typed;
  }
  // The limit is set before the text, so that a rejoined seven-character identifier finds room.
  // settingValue is raised only around setText(), and the change is then reported once through
  // changed().
  edit->setMaxCharacters(static_cast<int>(isAlternateMode() ? kFieldNameLength : on ? kDigits : kIdentifierLength));
  edit->settingValue = 1;
  edit->combo()->setText(IString(typed.c_str()));
  edit->settingValue = 0;
  changed(edit, 0);
}

// During a refresh the box follows the value being shown, so the typed text must not be divided or
// joined then.
void MSGID_FieldNameGui::selected(long value) {
  if (value == kPrefixBoxValue) {
    if (!refreshing) prefixSwitched(1);
    return;
  }
  kwMultiFieldNameParameterGui::selected(value);
}

// The box's value has to stop here: kwMultiNameParameterGui::deselected() makes the GUI inactive
// whatever value it gets.
void MSGID_FieldNameGui::deselected(long value) {
  if (value == kPrefixBoxValue) {
    if (!refreshing) prefixSwitched(0);
    return;
  }
  kwMultiFieldNameParameterGui::deselected(value);
}
