/*
 * Builds two pages from kit controls and carries values between those controls and the keyword's
 * parameters. A page constructor makes a component for each parameter, gives it a GUI and adds it
 * to the page; the component's store then takes the GUI's value record and replaces, creates or
 * deletes the parameter. On the FONT page one GUI serves three radio buttons and two text fields:
 * the chosen kind decides which field is read and whether the point size is active.
 */
#include "forms/sheetpages/paramguis/fontpages.h"

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
// A null record or null text becomes "", so callers can pass the result on untested. For *VECTOR
// the record is filled with a number, so the font code reads text only for the other kinds.
const char* textOfRecord(const ND_Parm* v) { return v && v->parmValue.text ? v->parmValue.text : ""; }
}  // namespace

// ---- FONT -------------------------------------------------------------------

int FONT_TextComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  rememberOther();
  ND_Parm* v = gui->value();
  const int k = parameterKind();
  int written = 0;
  // A parameter already at position 1 is replaced, otherwise one is created there. A kind other
  // than 41, 42 or *VECTOR writes nothing and leaves the result 0.
  if (ND_Parm* p = findParameter(1)) {
    if (k == PAR_SPECIAL_VALUE) written = keyword->replaceParameter(p, kVector, 0);
    else if (k == 41 || k == 42) written = keyword->replaceParameter(p, textOfRecord(v), 0);
  } else if (k == PAR_SPECIAL_VALUE) {
    written = keyword->createParameter(kVector, 1, 0) ? 1 : 0;
  } else if (k == 41 || k == 42) {
    written = keyword->createParameter(static_cast<par_type>(k), textOfRecord(v), 1) ? 1 : 0;
  }
  deleteOther();
  return written;
}

// Does not look for a parameter at position 1 first, as store does, and casts any kind other than
// *VECTOR to a text parameter, so the kind must already be a valid one.
ND_Parm* FONT_TextComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  const int k = parameterKind();
  if (k == PAR_SPECIAL_VALUE) return keyword->createParameter(kVector, 1, 0);
  return keyword->createParameter(static_cast<par_type>(k), textOfRecord(gui->value()), 1);
}

int FONT_StringComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const IString text(textOfRecord(v));
  ND_Parm* p = findParameter(1);
  // What was typed decides; the written text carries the word.
  auto* simple = gui->isA(kwSimpleParameterGui::kwSimpleParameterGuikwSimpleParameterGui)
                     ? static_cast<kwSimpleParameterGui*>(gui)
                     : nullptr;
  // Blanks alone count as empty. Without a simple GUI or its widget, the text of the value record
  // has to decide instead.
  const bool empty = simple && simple->widget() ? !IString::strip(simple->widget()->valueAsText()).length()
                                                : !text.length();
  // Emptying the field deletes an existing parameter and reports a change; if there was none,
  // nothing changes and the result is 0.
  if (empty) {
    if (!p) return 0;
    keyword->deleteParameter(p, 0);
    return 1;
  }
  if (p) return keyword->replaceParameter(p, text.c_str(), 0);
  return createParameter() ? 1 : 0;
}

FontTextGui::FontTextGui(pngComponent* owner, kwRadioButton* radio41, kwRadioButton* radio42,
                                           kwRadioButton* radioVector, kwTextControl* identifierControl,
                                           kwTextControl* nameControl)
    : kwTextParameterGui(owner, identifierControl, new kwWidgetEventHandler(nullptr), nullptr, nullptr),
      radios{radio41, radio42, radioVector},
      identifierControl(identifierControl),
      nameControl(nameControl) {
  // The list is started afresh so that it holds the buttons first and then both text fields, not
  // just the one field given to the base class.
  items_.clear();
  for (kwRadioButton* r : radios) add(r);
  add(identifierControl);
  add(nameControl);
  setDefaultValue("?");
  parameterKind_ = PAR_SPECIAL_VALUE;
}

// Must run after each change of parameterKind_: value() reads the text through widget_, which
// would otherwise still point at the other kind's field. The point size component is linked only
// after construction, hence the null test.
void FontTextGui::applyKind() {
  identifierControl->refreshDisabledState(parameterKind_ == 41);
  nameControl->refreshDisabledState(parameterKind_ == 42);
  widget_ = parameterKind_ == 42 ? nameControl : identifierControl;
  if (pointSize) pointSize->setActive(parameterKind_ == 41 ? 1 : 0, 0);
}

// Null leaves the kind and both fields as they were. Only the field of the shown kind is filled;
// the other keeps its text.
void FontTextGui::showValue(ND_Parm* value) {
  if (!value) return;
  parameterKind_ = value->parmType;
  for (kwRadioButton* r : radios) r->select(r->selectionValue() == parameterKind_, 0);
  if (parameterKind_ == 41) identifierControl->showParameter(value, nullptr);
  if (parameterKind_ == 42) nameControl->showParameter(value, nullptr);
  applyKind();
}

// Fills and returns the GUI's own record, which the next call overwrites. Blank text becomes the
// default: kind 42 with only spaces in the name field gives "?" with type 42. Stripping serves the
// test only; other text is passed on with its blanks.
ND_Parm* FontTextGui::value() {
  if (parameterKind_ == PAR_SPECIAL_VALUE) {
    kwStoreValueNumber(valueRecord_, FONT_TextComponent::kVector);
  } else {
    IString text = widget_->valueAsText();
    if (!IString::strip(text).length()) text = defaultValue();
    setParameterValueText(valueRecord_, text);
  }
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

// Selections arriving during a refresh, or with a value that is no known kind, are ignored. The
// kind and the active field are updated before changed is called, so whoever it reaches already
// sees the new choice.
void FontTextGui::selected(long value) {
  if (refreshing || (value != 41 && value != 42 && value != PAR_SPECIAL_VALUE)) return;
  parameterKind_ = static_cast<int>(value);
  applyKind();
  changed(nullptr, 0);
}

namespace {
// Also used for the font name, so it sets only a length and no check on the characters.
kwTextControl* numberField(IMultiCellCanvas* page, uint32_t column, uint32_t row, int length) {
  auto* field = new kwTextControl(page, column, row);
  field->setLength(length, length);
  return field;
}
kwTextNumberValidation* rangeCheck(double low, double high, int allowEmpty) {
  auto* check = new kwTextNumberValidation;
  check->setRange(low, high);
  check->allowEmpty(allowEmpty);
  return check;
}
}  // namespace

FONT_KeywordPage::FONT_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  auto* component = new FONT_TextComponent(keyword);
  auto* r41 = new kwRadioButton(kwResourceText(10551, "Identifier"), 41, this, 2, 2);
  auto* r42 = new kwRadioButton(kwResourceText(10553, "Name"), 42, this, 2, 4);
  auto* rVector = new kwRadioButton(kwResourceText(10554, "*VECTOR"), PAR_SPECIAL_VALUE, this, 2, 5);
  identifier = new FontTextGui(component, r41, r42, rVector, numberField(this, 4, 2, 10),
                                        numberField(this, 4, 4, 10));
  component->setGui(identifier);
  addWidget(component);

  auto* points = new FONT_StringComponent(keyword);
  auto* label = new kwStaticText(kwResourceText(10552, "Point size:"), this, 4, 3);
  pointSizeField = numberField(this, 5, 3, 5);
  // Empty input must pass the check here because it is how the user removes the point size. The
  // highest value, 999.9, just fills the field's five characters.
  auto* pointGui = new kwTextParameterGui(points, pointSizeField, new kwWidgetEventHandler(nullptr),
                                          rangeCheck(0.1, 999.9, 1), new kwTaggedValueConverter("*POINTSIZE"));
  pointGui->add(label);
  pointGui->setDefaultValue("0.1");
  points->setGui(pointGui);
  addWidget(points);
  // Needed for applyKind to reach the point size; until this call it skips that step.
  identifier->setPointSizeComponent(points);

  for (unsigned long column : {1ul, 3ul, 6ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 6ul}) setRowHeight(row, 7);
  setHelpId(kFontHelp);
}

CHRSIZ_KeywordPage::CHRSIZ_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  // One row for each factor: parameter kind, position in the keyword, label text with its
  // fallback, and grid row. The first pass of the loop thus edits kind 65 at position 1 and puts
  // its controls in row 2.
  const struct { par_type kind; unsigned char at; unsigned long text; const char* fallback; uint32_t row; } parts[] = {
      {static_cast<par_type>(65), 1, 10661, "Width:", 2}, {static_cast<par_type>(66), 2, 10662, "Height:", 3}};
  for (int i = 0; i < 2; ++i) {
    auto* component = new kwStringComponent(keyword, parts[i].kind, kwPosition{parts[i].at});
    auto* label = new kwStaticText(kwResourceText(parts[i].text, parts[i].fallback), this, 2, parts[i].row);
    factors[i] = numberField(this, 4, parts[i].row, 4);
    // Unlike the point size, a factor may not be empty. The upper limit typed as 20.0 fits the
    // field's four characters.
    auto* gui = new kwTextParameterGui(component, factors[i], new kwWidgetEventHandler(nullptr),
                                       rangeCheck(1.0, 20.0, 0), nullptr);
    gui->add(label);
    gui->setDefaultValue("1.0");
    component->setGui(gui);
    addWidget(component);
  }
  setColumnWidth(1, 14);
  setColumnWidth(5, 14);
  setColumnWidth(3, 7);
  setRowHeight(1, 14);
  setRowHeight(4, 14);
  setHelpId(kCharacterSizeHelp);
}
