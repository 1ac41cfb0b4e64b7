/*
 * Lets one text entry hold either a plain name or a field's name, and keeps the keyword's
 * parameter and the name source in step with it. In the GUI the flag alternate selects the
 * validation, converter, list contents and remembered text, while active decides whether value()
 * gives any text. A component's store() writes that value to the parameter and, on a change,
 * passes the name without its ampersands to the name source before the GUI's list is refilled.
 * RecordNameComponent goes further and may rename the record that the old name stood for.
 */
#include "forms/sheetpages/paramguis/multiname.h"

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kwMultiNameParameterGui)

namespace {
IString strippedText(const ND_Parm* p) { return IString::strip(IString(parameterText(p))); }
}  // namespace

// setUp() leaves the GUI active and without a switch, so the switch list is taken from the label
// only afterwards. With one, the GUI starts inactive until a value is shown or the switch is
// turned on.
kwMultiNameParameterGui::kwMultiNameParameterGui(pngComponent* owner, const Parts& parts, bool withSwitchList)
    : kwTextParameterGui(owner, parts.edit, new kwWidgetEventHandler(nullptr, 1, 1, 1, 0), nullptr, nullptr) {
  setUp(parts);
  if (withSwitchList && parts.label && parts.label->isA(kwSelectionWidget::kwSelectionWidgetkwSelectionWidget)) {
    switchList = static_cast<kwSelectionWidget*>(parts.label);
    active = 0;
  }
}

// Takes ownership of the validations and converters in parts; the widgets are only pointed to.
void kwMultiNameParameterGui::setUp(const Parts& parts) {
  fieldList = parts.fieldList;
  alternate = 0;
  active = 1;
  switchList = nullptr;
  // The edit widget is the base's item; the others go in front of it.
  items_.clear();
  add(parts.label);
  normalButton_ = parts.normalButton;
  // The field button counts only beside a name button; alone it is ignored and the GUI stays in
  // field mode.
  alternateButton_ = parts.normalButton ? parts.alternateButton : nullptr;
  if (normalButton_) {
    add(normalButton_);
    add(alternateButton_);
    if (!buttonHandler) buttonHandler = new kwButtonCommandHandler(this, nullptr);
  }
  edit = parts.edit;
  widget_ = edit;
  add(edit);
  if (edit) edit->setMaxCharacters(parts.maxLength);
  // Each mode has its own remembered text. Name mode falls back to the field default when no text
  // of its own is given.
  initialText = alternateText = parts.initialText;
  normalText = parts.normalText.length() ? parts.normalText : parts.initialText;
  alternateValidation.reset(parts.alternateValidation);
  alternateConverter.reset(parts.alternateConverter);
  // The comparison keeps an object that is handed in again from being deleted just before it is
  // used.
  if (validation_ != parts.validation) delete validation_;
  validation_ = parts.validation;
  if (converter_ != parts.converter) delete converter_;
  converter_ = parts.converter;
  // Without mode buttons the GUI is in field mode from the start, as it is
  // once a value is shown: a name switched on before then reads as the
  // field default through the field mode's converters.
  if (!normalButton_) alternate = 1;
}

kwMultiNameParameterGui::~kwMultiNameParameterGui() = default;

// Asked for anew at each use, so a change of mode takes effect at once without anything being
// installed again.
kwValidation* kwMultiNameParameterGui::validation() {
  return alternate ? alternateValidation.get() : kwTextParameterGui::validation();
}

kwValueConverter* kwMultiNameParameterGui::converter() {
  return alternate ? alternateConverter.get() : kwTextParameterGui::converter();
}

// The text plays no part here: the field button's state decides, and without that button it is
// always field mode.
int kwMultiNameParameterGui::isFieldModeText(const IString&) {
  return alternateButton_ && !alternateButton_->isSelected() ? 0 : 1;
}

// With both buttons present the text decides: "&FLD" means field mode, while "MSG0001" or empty
// text means name mode.
int kwMultiFieldNameParameterGui::isFieldModeText(const IString& text) {
  if (!normalButton() || !alternateButton()) return 1;
  return text.length() && text.c_str()[0] == '&' ? 1 : 0;
}

// The switch list is left out on purpose of this loop, since a disabled switch could not turn the
// GUI on again.
void kwMultiNameParameterGui::applyActive() {
  for (kwWidget* w : {static_cast<kwWidget*>(edit), static_cast<kwWidget*>(normalButton_),
                      static_cast<kwWidget*>(alternateButton_)})
    if (w) w->refreshDisabledState(active);
}

// Files the entry's text under the mode in force, so it has to run before alternate changes.
void kwMultiNameParameterGui::rememberText() {
  if (!edit) return;
  (alternate ? alternateText : normalText) = edit->valueAsText();
}

// Name mode offers no list, so the entry is left with an empty one. Edit and fieldList are used
// without a test; the callers check both first.
void kwMultiNameParameterGui::fillList() {
  IComboBox& list = *edit->combo();
  list.removeAll();
  if (!alternate) return;
  for (const IString& name : fieldList->fillNames()) list.addAsLast(name);
  // The field default ("$NEW$") is offered too.
  if (initialText.length() && list.locateText(initialText) == IBaseListControl::notFound)
    list.addAsLast(initialText);
}

void kwMultiNameParameterGui::refreshList(int removeDefault) {
  if (!fieldList || !edit) return;
  // Back in name mode the field made for the field default goes.
  if (removeDefault && !alternate) fieldList->removeNode(initialText);
  // The typed text is read before the refill and put back after it, so that rebuilding the list
  // does not cost the user's input.
  const IString typed = edit->valueAsText();
  fillList();
  edit->combo()->setText(typed);
}

// A null value changes nothing. Empty text turns the GUI off only if it has a switch list;
// otherwise it stays active.
void kwMultiNameParameterGui::showValue(ND_Parm* value) {
  if (!value) return;
  const IString text = strippedText(value);
  active = !switchList || text.length() ? 1 : 0;
  applyActive();
  if (active) {
    // The mode has to be settled first: both the list and the converter used for showing the value
    // depend on it.
    alternate = isFieldModeText(text);
    refreshList();
    if (normalButton_) (alternate ? alternateButton_ : normalButton_)->select(1, 0);
    edit->showParameter(value, converter());
    if (alternate) spareText = edit->valueAsText();
    rememberText();
  }
  if (switchList) switchList->select(active, 0);
}

// An active GUI's value is the entry's text when it passes the mode's
// check, else (and when empty) the mode's default, in source form; an
// inactive one's is empty. A parameter is thus never rewritten as a bare
// "&" or a refused name.
ND_Parm* kwMultiNameParameterGui::value() { return kwMultiNameParameterGui::sourceValue(); }

ND_Parm* kwMultiNameParameterGui::sourceValue() {
  IString text;
  if (active) {
    // Text counts only when the check returns 0. In name mode a refused entry therefore gives
    // normalText, for example "MSG0001", and conversion to source form comes last so that it
    // covers the defaults too.
    if (validateWidget(edit) == 0) text = edit->valueAsText();
    if (!text.length()) text = alternate ? alternateText : normalText;
    if (kwValueConverter* c = converter()) c->toSource(text);
  }
  // The same record is filled and returned at each call, so a caller has to use or copy the text
  // before asking again.
  setParameterValueText(valueRecord_, text);
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

// The text is remembered before the mode changes, otherwise it would be filed under the wrong
// mode. Pressing the button of the current mode keeps the entry's text.
void kwMultiNameParameterGui::buttonPressed(kwWidget* button) {
  if (!button || (button != normalButton_ && button != alternateButton_)) return;
  rememberText();
  const int now = button == alternateButton_ ? 1 : 0;
  if (now != alternate) {
    alternate = now;
    // The argument matters only on the way back to name mode, where the field made for the default
    // is removed.
    refreshList(1);
    edit->combo()->setText(alternate ? alternateText : normalText);
  }
  auto* radio = static_cast<kwRadioButton*>(button);
  // A button that is not yet selected is only selected here; its event comes back through
  // selected() into this method. The mode already matches by then, so the second pass goes on to
  // the check.
  if (!radio->isSelected()) {
    radio->select(1, 1);  // its own selection event follows
    return;
  }
  // Only text that passes is reported as a change, while showValidationError() is called with a
  // code of 0 as well.
  const int code = edit->checkValue(validation());
  if (code == 0) changed(edit, 0);
  showValidationError(static_cast<unsigned long>(code));
  // The entry takes the focus from a mode button the user pressed; one the
  // page sets while showing a value (its switch just turned on) leaves the
  // focus where the user has it.
  if (button->control()->hasFocus()) edit->control()->setFocus();
}

// The mode buttons come first and return early, so the base does not hear of them here. The
// isSelected() test keeps a value that matches a button which is not on from changing the mode.
void kwMultiNameParameterGui::selected(long value) {
  // A mode button the user chose.
  for (kwRadioButton* b : {normalButton_, alternateButton_})
    if (b && b != static_cast<kwWidget*>(switchList) && value == b->selectionValue() && b->isSelected()) {
      buttonPressed(b);
      return;
    }
  // Turning the switch on fills an empty entry with the mode's remembered text; text already there
  // is kept.
  if (switchList && value == switchList->selectionValue()) {
    active = 1;
    applyActive();
    // Switched on with nothing typed: the mode's remembered text stands.
    if (edit && !edit->valueAsText().length()) edit->combo()->setText(alternate ? alternateText : normalText);
  } else if (edit) {
    // The defaults change only when a value is shown.
    spareText = edit->valueAsText();
  }
  kwTextParameterGui::selected(value);
}

void kwMultiNameParameterGui::deselected(long value) {
  // In field mode, switching off also removes the field named by alternateText; in name mode there
  // is no field to remove.
  if (alternate && switchList && fieldList && value == switchList->selectionValue())
    fieldList->removeNode(alternateText);
  active = 0;
  applyActive();
  kwTextParameterGui::selected(value);
}

// Adds or removes the field the entry names, in field mode only. Creating is skipped when the
// field exists and removing when it does not, and the list is refilled only after a real change.
void kwMultiNameParameterGui::applyField(int create) {
  if (!fieldList || !alternate || !edit) return;
  const IString name = IString::strip(edit->valueAsText());
  if (!name.length()) return;
  int changed = 0;
  if (create && !fieldList->findNode(name, 0)) {
    fieldList->createNamed(name);
    changed = 1;
  } else if (!create && fieldList->findNode(name, 1)) {
    fieldList->removeNode(name);
    changed = 1;
  }
  if (changed) fillList();
}

// Touches nothing but the flag and the widgets, so a component can call it before reading the
// value without any effect on the record's fields.
void kwMultiNameParameterGui::componentActiveChanged(int on) {
  active = on ? 1 : 0;
  applyActive();
}

// Without mode buttons setUp() chooses field mode for good, so the check and the converter go in
// the alternate places and the plain ones stay null.
MNUBARDSP_RecordNameGui::MNUBARDSP_RecordNameGui(pngComponent* owner, kwNameSource* names,
                                                             kwWidget* labelOrList, kwTextComboBox* edit,
                                                             bool switchList)
    : kwMultiNameParameterGui(owner,
                              Parts{names, labelOrList, nullptr, nullptr, edit, 10, IString(),
                                    new kwRecordNameValidation(nullptr), new kwUpperCaseConverter, IString(),
                                    nullptr, nullptr},
                              switchList) {}

// Works without mode buttons too. A nonzero newName makes "$NEW$" the default that is offered and
// used for an empty entry; otherwise there is no default.
kwMultiNewFieldNameParameterGui::kwMultiNewFieldNameParameterGui(pngComponent* owner, kwNameSource* names,
                                                                 kwWidget* labelOrList, kwTextComboBox* edit,
                                                                 int newName, bool switchList)
    : kwMultiNameParameterGui(owner,
                              Parts{names, labelOrList, nullptr, nullptr, edit, 10,
                                    IString(newName ? "$NEW$" : ""), new kwFieldNameValidation(0, nullptr),
                                    new kwUpperCaseConverter, IString(), nullptr, nullptr},
                              switchList) {}

// ---- multi-value components -------------------------------------------------

kwMultiValueComponent::~kwMultiValueComponent() { delete nameSource; }

// All leading ampersands go: "&&FLD" is followed as "FLD", and a text of ampersands alone as an
// empty name. The list is refilled after followName(), so it can show what that changed.
void kwMultiValueComponent::reportName(ND_Parm* stored, pngGui* g) {
  if (!nameSource || !stored) return;
  // The name followed is the parameter without any of its leading "&".
  const std::string text(parameterText(stored).c_str());
  const size_t start = text.find_first_not_of('&');
  followName(IString(start == std::string::npos ? std::string() : text.substr(start)), g);
  if (g && g->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui))
    static_cast<kwMultiNameParameterGui*>(g)->refreshList();
}

// An existing parameter is rewritten, by place when position is set. A missing one is created at
// the front, which is already right for position 1; any other position needs positionParameter().
// The name is reported only after a change, so storing the same text again leaves the name source
// alone.
int kwMultiValueComponent::store(pngGui* g) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const char* text = v->parmValue.text ? v->parmValue.text : "";
  int changed = 0;
  ND_Parm* p = findParameter(1);
  if (p) {
    // A name bound by place is rewritten at its place.
    changed = position ? replaceParameterTextAt(position, text, 0) : replaceParameterText(p, text, 0);
  } else if ((p = keyword->createParameter(static_cast<par_type>(parameterKind()), text, 1))) {
    if (position != 1) positionParameter(p);
    changed = 1;
  }
  if (changed) reportName(p, g);
  return changed;
}

// The GUI becomes active ahead of the base call, because value() of an inactive one gives empty
// text and a parameter made from it would be empty.
void kwMultiValueComponent::setActive(int on, int keepParameter) {
  if (on && !active && gui && gui->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui))
    static_cast<kwMultiNameParameterGui*>(gui)->componentActiveChanged(1);
  kwStringComponent::setActive(on, keepParameter);
}

void kwMultiValueComponent::activeChanged(int on, int keepParameter) {
  if (!gui || !gui->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui)) return;
  auto* names = static_cast<kwMultiNameParameterGui*>(gui);
  names->componentActiveChanged(on);
  // A quiet change leaves the record's fields alone, as it does the
  // parameter.
  if (!keepParameter) names->applyField(on);
}

// This path does not go through store(), so the name is reported here; reportName() ignores a null
// result.
ND_Parm* kwMultiNameComponent::createParameter() {
  ND_Parm* p = kwValueComponent::createParameter();
  reportName(p, gui);
  return p;
}

void kwMultiNameComponent::followName(const IString& name, pngGui* g) {
  if (!nameSource) return;
  // The placeholder is the field default the GUI offered.
  const IString placeholder =
      g && g->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui)
          ? static_cast<kwMultiNameParameterGui*>(g)->fieldDefault()
          : IString();
  nameSource->followName(placeholder, name, nameSource->defaultLength());
}

// The mode's check judges the key; without a check the answer is 0.
int FieldNameListGui::checkKey(char character, long position) {
  kwValidation* check = validation();
  return check ? check->validateKeyPress(character, position) : 0;
}

// ---- record names -------------------------------------------------------------

RecordNameComponent::RecordNameComponent(KeywordNode* keyword, par_type kind)
    : kwMultiValueComponent(keyword, kind, new kwRecordNameSource) {}

// Looks through the keywords of the file, of each record and of each field for a parameter of the
// same kind with exactly this name. The component's own keyword is skipped, since its reference is
// the one being changed. Without a file the answer is 0.
int RecordNameComponent::namedElsewhere(const std::string& record) const {
  ND_Keyword* own = keyword ? static_cast<ND_Keyword*>(*keyword) : nullptr;
  auto names = [&](void* owner) {
    for (void* k = QryFirst(owner, NT_KEYWORD); k; k = QryNxt(k)) {
      if (k == own) continue;
      for (ND_Parm* p = static_cast<ND_Keyword*>(k)->firstParm; p; p = p->next)
        if (p->parmType == kind && parameterText(p) == record) return true;
    }
    return false;
  };
  ND_File* file = DDSModel::filePtr();
  if (!file) return 0;
  if (names(file)) return 1;
  for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) {
    if (names(r)) return 1;
    for (void* f = QryFirst(r, NT_FIELD); f; f = QryNxt(f))
      if (names(f)) return 1;
  }
  return 0;
}

// The old name is copied before the base store, which overwrites it.
int RecordNameComponent::store(pngGui* g) {
  ND_Parm* before = findParameter(1);
  const std::string old = before ? parameterText(before) : std::string();
  const int changed = kwMultiValueComponent::store(g);
  ND_Parm* now = changed ? findParameter(1) : nullptr;
  const std::string name = now ? parameterText(now) : std::string();
  // A rename needs two different names, neither of them empty. Changing "REC1" to "REC2" renames
  // the record only if REC1 exists, no REC2 does and no other keyword still names REC1; otherwise
  // just the parameter changes.
  if (old.empty() || name.empty() || name == old || !nameSource) return changed;
  anynode* record = nameSource->findNode(IString(old), 0);
  if (!record || nameSource->findNode(IString(name), 0) || namedElsewhere(old)) return changed;
  // The AnyNode serves only to set the name and is deleted here. The list is refilled afterwards
  // so that it offers the new name.
  if (AnyNode* node = CreateNode(record)) {
    node->setName(IString(name), 1);
    delete node;
  }
  if (g && g->isA(kwMultiNameParameterGui::kwMultiNameParameterGuikwMultiNameParameterGui))
    static_cast<kwMultiNameParameterGui*>(g)->refreshList();
  return changed;
}
