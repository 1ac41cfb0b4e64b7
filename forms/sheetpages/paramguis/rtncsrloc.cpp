/*
 * Lets a properties page edit one RTNCSRLOC keyword whose names mean different things depending on
 * its special value. The form is not cached: formInForce reads it from the keyword on each call,
 * and the name components and selectors ask it before they load, store or refresh. The form
 * component changes that special value and strips the old names when the keyword moves between
 * forms. Since *RECNAME may be absent, a name component works out its place anew before it
 * searches or creates.
 */
#include "forms/sheetpages/paramguis/rtncsrloc.h"

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kwRTNCSRLOC_NameParameterComponent)

namespace rtncsrloc {
// A null keyword counts as the record form. *WINDOW and *MOUSE are one form here, because both
// sides are reduced to "is it 328": a keyword holding 330, asked about 329, compares false with
// false and gives 1.
int formInForce(KeywordNode* keyword, int formToken) {
  ND_Parm* special = keyword ? keyword->findParameterOfKind(static_cast<par_type>(PAR_SPECIAL_VALUE)) : nullptr;
  const bool recordForm = !special || special->parmValue.token == kRecordForm;
  return (formToken == kRecordForm) == recordForm ? 1 : 0;
}
}  // namespace rtncsrloc

// ---- name components --------------------------------------------------------

kwRTNCSRLOC_NameParameterComponent::kwRTNCSRLOC_NameParameterComponent(KeywordNode* keyword, kwNameSource* names,
                                                                       unsigned char at, int formToken,
                                                                       unsigned short width)
    : kwMultiNameComponent(keyword, kwPosition{at}, names, width), formToken_(formToken), written_(at) {}

// Starts from the fixed written_ each time, so repeated calls do not drift. A record-form name
// with written_ 2 gets position 2 behind *RECNAME and position 1 when no special value is written.
void kwRTNCSRLOC_NameParameterComponent::placeName() {
  const bool formWritten =
      keyword && keyword->findParameterOfKind(static_cast<par_type>(PAR_SPECIAL_VALUE)) != nullptr;
  position = formWritten || formToken_ != rtncsrloc::kRecordForm ? written_ : static_cast<unsigned char>(written_ - 1);
}

ND_Parm* kwRTNCSRLOC_NameParameterComponent::findParameter(int exact) {
  placeName();
  return kwMultiNameComponent::findParameter(exact);
}

void kwRTNCSRLOC_NameParameterComponent::switchOff(int flag) {
  kwParameterComponent::setActive(0, flag || createWhenMissing ? 1 : 0);
}

void kwRTNCSRLOC_NameParameterComponent::load(pngGui* g) {
  placeName();
  if (rtncsrloc::formInForce(keyword, formToken_)) {
    // The second argument 1 keeps the keyword out of it: switching on for display must not write a
    // parameter.
    if (!active) kwParameterComponent::setActive(1, 1);
    kwParameterComponent::load(g);
  } else {
    switchOff(0);
  }
}

int kwRTNCSRLOC_NameParameterComponent::store(pngGui* g) {
  // Out of force the place belongs to the other form's names.
  if (!keyword || !gui || !active || !rtncsrloc::formInForce(keyword, formToken_)) return 0;
  placeName();
  if (findParameter(1)) return kwMultiNameComponent::store(g);
  // Nothing stands at this place yet, so the name is created, and a successful creation counts as
  // a change.
  return createParameter() ? 1 : 0;
}

ND_Parm* kwRTNCSRLOC_NameParameterComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  const char* text = v && v->parmValue.text ? v->parmValue.text : "";
  placeName();
  // Places below 5 are created with 1 and then moved, except place 1; place 5 is created with 0
  // and stays where it was made. placeName has to run first, because both tests read position.
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(68), text, position < 5 ? 1 : 0);
  if (p && position < 5 && position != 1) positionParameter(p);
  reportName(p, gui);
  return p;
}

// ---- selectors ----------------------------------------------------------------

kwRTNCSRLOC_ComponentSelector::kwRTNCSRLOC_ComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column, int row,
                                       int columnSpan, int rowSpan, KeywordNode* keyword, int formToken,
                                       int onlyWhenAvailable)
    : kwComponentSelector(canvas, textId, column, row, columnSpan, rowSpan, 0),
      formToken(formToken),
      keyword(keyword),
      onlyWhenAvailable(onlyWhenAvailable) {}

void kwRTNCSRLOC_ComponentSelector::refresh(ND_Parm* value, int forced) {
  if (onlyWhenAvailable && !enabled) return;
  if (rtncsrloc::formInForce(keyword, formToken)) {
    if (control_) control_->refreshDisabledState(1);
    kwComponentSelector::refresh(value, forced);
    return;
  }
  // Out of force the base refresh is skipped: the sub-selectors are refreshed without a value, and
  // the name components go off with flag 1, so the other form's parameters stay in the keyword.
  if (control_) control_->refreshDisabledState(0);
  for (kwComponentSelector* s : subSelectors_) s->refresh(nullptr, forced);
  for (pngComponent* c : components_)
    if (c->isA(kwRTNCSRLOC_NameParameterComponent::kwRTNCSRLOC_NameParameterComponentkwRTNCSRLOC_NameParameterComponent))
      static_cast<kwRTNCSRLOC_NameParameterComponent*>(c)->switchOff(1);
}

// ---- the form choice ------------------------------------------------------------

kwRTNCSRLOC_FormGui::kwRTNCSRLOC_FormGui(pngComponent* owner, IMultiCellCanvas* canvas)
    : kwSelectionParameterGui(owner, rtncsrloc::kRecordForm) {
  buttons[0] = new kwRadioButton("*RECNAME", rtncsrloc::kRecordForm, canvas, 4, 5);
  buttons[1] = new kwRadioButton("*WINDOW", rtncsrloc::kWindowForm, canvas, 11, 4);
  buttons[2] = new kwRadioButton("*MOUSE", rtncsrloc::kMouseForm, canvas, 11, 5);
  for (kwRadioButton* b : buttons) add(b);
  buttons[0]->select(1, 0);
  parameterKind_ = PAR_SPECIAL_VALUE;
  // The value record starts out matching the button selected above, so a store before any click
  // reads *RECNAME.
  kwStoreValueNumber(valueRecord_, rtncsrloc::kRecordForm);
}

kwRadioButton* kwRTNCSRLOC_FormGui::button(int formToken) const {
  for (kwRadioButton* b : buttons)
    if (b->selectionValue() == formToken) return b;
  return nullptr;
}

// A null value or a token without a button leaves the present selection standing.
void kwRTNCSRLOC_FormGui::showValue(ND_Parm* value) {
  if (!value) return;
  if (kwRadioButton* b = button(value->parmValue.token)) b->select(1, 0);
}

// Selections made while refreshing are not reported, so displaying a value does not write it back.
void kwRTNCSRLOC_FormGui::selected(long) {
  if (!refreshing) changed(nullptr, 0);
}

kwRTNCSRLOC_FormComponent::kwRTNCSRLOC_FormComponent(KeywordNode* keyword)
    : kwValueComponent(keyword, static_cast<par_type>(PAR_SPECIAL_VALUE)) {
  createWhenMissing = 1;
}

ND_Parm* kwRTNCSRLOC_FormComponent::findParameter(int) {
  return keyword ? keyword->findParameterOfKind(static_cast<par_type>(PAR_SPECIAL_VALUE)) : nullptr;
}

ND_Parm* kwRTNCSRLOC_FormComponent::findOrCreateParameter() {
  // Written with its names but without *RECNAME, the keyword is in the
  // record form, its default, and stays as it was written.
  if (gui && keyword && !findParameter(1) && keyword->findParameter(static_cast<unsigned short>(1))) {
    kwStoreValueNumber(gui->valueRecord(), rtncsrloc::kRecordForm);
    return gui->valueRecord();
  }
  ND_Parm* p = kwValueComponent::findOrCreateParameter();
  if (!p || !gui) return p;
  // The token is copied into the GUI's own record, which is returned in place of the keyword's
  // parameter.
  kwStoreValueNumber(gui->valueRecord(), p->parmValue.token);
  return gui->valueRecord();
}

ND_Parm* kwRTNCSRLOC_FormComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  return keyword->createParameter(static_cast<tokens>(gui->value()->parmValue.num16), 1, 0);
}

// Returns 0 when the choice is already in force. Otherwise 329 to 330 replaces only the token and
// keeps the names, while 328 to 329, or no special value to 329, empties the keyword first.
int kwRTNCSRLOC_FormComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  const int chosen = gui->value()->parmValue.num16;
  ND_Parm* special = findParameter(1);
  const int present = special ? special->parmValue.token : 0;
  if (special && chosen == present) return 0;
  // The record form without *RECNAME is in force already.
  if (!special && chosen == rtncsrloc::kRecordForm && keyword->findParameter(static_cast<unsigned short>(1))) return 0;
  if (!special || chosen == rtncsrloc::kRecordForm || present == rtncsrloc::kRecordForm) {
    // Between the record and the window form: the names of the old form go.
    keyword->stripParameters();
    // Created after the strip, which would otherwise remove it again; special must not be used
    // from here on.
    keyword->createParameter(static_cast<tokens>(chosen), 1, 0);
    return 1;
  }
  return keyword->replaceParameter(special, static_cast<tokens>(chosen), 1);
}
