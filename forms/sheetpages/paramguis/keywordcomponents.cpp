/*
 * Carries values between a GUI's value record and the parameters of a single keyword. The store
 * methods read what the GUI shows and replace or create the parameter, returning nonzero when the
 * keyword changed, while the create methods start from the GUI's source value or from default
 * texts. Without a keyword nothing is written, and a missing GUI mostly ends a call early too.
 * Where a keyword can hold a token or a plain value, the kind is settled first, because a
 * parameter of the wrong kind has to go before the new one is written.
 */
#include "forms/sheetpages/paramguis/keywordcomponents.h"

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"

// The argument is ignored: the value stands in the first place or nowhere.
ND_Parm* kwTokenOrValueComponent::findParameter(int) {
  return keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr;
}

int kwTokenOrValueComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  const int k = parameterKind();
  int written = 0;
  ND_Parm* p = findParameter(1);
  const int wanted = k == PAR_SPECIAL_VALUE ? static_cast<int>(PAR_SPECIAL_VALUE) : static_cast<int>(valueKind);
  // A shelf name (kind 14) with a token now chosen is deleted here. The deletion alone counts as a
  // change, so written stays 1 even if the write below reports none.
  if (p && p->parmType != wanted) {
    keyword->deleteParameter(p, 0);
    p = nullptr;
    written = 1;
  }
  if (k == PAR_SPECIAL_VALUE) {
    const tokens token = static_cast<tokens>(v->parmValue.num16);
    if (p) return keyword->replaceParameter(p, token, 0) || written;
    // The token takes the first place.
    return keyword->createParameter(token, 1, 0) ? 1 : written;
  }
  // The value overloads take the kind instead of p, so they serve both a parameter that is there
  // and one just deleted.
  if (numeric) return keyword->replaceParameter(v->parmValue.num16, valueKind, 0) || written;
  return keyword->replaceParameter(v->parmValue.text ? v->parmValue.text : "", valueKind, 0) || written;
}

ND_Parm* kwTokenOrValueComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* s = gui->sourceValue();
  if (!s) return nullptr;
  if (parameterKind() == PAR_SPECIAL_VALUE) return keyword->createParameter(static_cast<tokens>(s->parmValue.num16), 0, 0);
  if (numeric) return keyword->createParameter(valueKind, s->parmValue.num16, 0);
  return keyword->createParameter(valueKind, s->parmValue.text ? s->parmValue.text : "", 0);
}

// Compares with the present state first, so a repeated call neither creates nor deletes twice.
// With keepParameter set only the GUIs follow the switch and the keyword is left as it is.
void kwOptionalValueComponent::setActive(int on, int keepParameter) {
  if (on == active) return;
  active = on;
  for (pngGui* g : guis_) g->setEnabled(on);
  if (keepParameter || !keyword) return;
  ND_Parm* p = findParameter(1);
  if (on && !p && createWhenMissing) {
    createAndNotify(1);
  } else if (!on && p) {
    keyword->deleteParameter(p, 0);
    notifyChange(1);
  }
}

// ---- 8-bit codes ------------------------------------------------------------------

kwCodeComponent::kwCodeComponent(KeywordNode* keyword, kwPosition at, Code code)
    : kwValueComponent(keyword, at), code(code) {
  // Both command key codes share one parameter kind; only the mouse event has its own.
  kind = code == Code::mouseEvent ? PAR_MOUSE_EVENT : PAR_COMMAND_KEY;
}

int kwCodeComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  // Only the low 8 bits count, so 0x131 is stored as 0x31. The enum casts below choose the
  // overload of replaceParameter.
  const auto value = static_cast<uint8_t>(v->parmValue.num16);
  if (code == Code::mouseEvent) return keyword->replaceParameter(p, static_cast<mouse_events>(value), 0);
  return keyword->replaceParameter(p, static_cast<command_keys>(value), 0);
}

ND_Parm* kwCodeComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* s = gui->sourceValue();
  const auto value = static_cast<uint8_t>(s ? s->parmValue.num16 : 0);
  ND_Parm* p = nullptr;
  if (code == Code::mouseEvent) {
    parminfo event{};
    event.value.code = value;
    p = keyword->createParameter(static_cast<par_type>(PAR_MOUSE_EVENT), event, 1);
  } else {
    p = keyword->createParameter(static_cast<command_keys>(value), code == Code::commandKey ? 0 : 1);
    // MOUBTN's command key returns here and is never repositioned; the other two codes move to
    // their place when it is neither 0 nor 1.
    if (code == Code::commandKey) return p;
  }
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

ND_Parm* kwCodeComponent::findOrCreateParameter() {
  if (!gui) return nullptr;
  ND_Parm* p = findParameter(1);
  // A missing command key is created at once, a mouse event only when createWhenMissing is set,
  // and the key of a choice not at all.
  if (!p && code != Code::choiceCommandKey && (createWhenMissing || code == Code::commandKey)) p = createParameter();
  if (!p) return nullptr;
  // The caller gets the GUI's work record holding the code as a number, not the keyword's own
  // parameter.
  kwStoreValueNumber(gui->valueRecord(), p->parmValue.code);
  return gui->valueRecord();
}

// ---- BARCODE and DFNCHR --------------------------------------------------------------

ND_Parm* kwBARCODE_Component::findParameter(int) {
  // A first parameter of another kind is treated as missing.
  ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr;
  return p && p->parmType == PAR_SPECIAL_VALUE ? p : nullptr;
}

void kwDFNCHR_Component::resetTexts() {
  codeText = kFirstCode;
  patternText = kEmptyPattern;
}

ND_Parm* kwDFNCHR_Component::createParameter() {
  if (!keyword) return nullptr;
  IString code(codeText), pattern(patternText);
  if (kwValueConverter* c = gui ? gui->converter() : nullptr) {
    c->toSource(code);
    c->toSource(pattern);
  }
  // Each new parameter goes to the head, so the pattern is created first and the code second: the
  // keyword then starts with code, pattern.
  keyword->createParameter(static_cast<par_type>(kind), pattern.c_str(), 1);
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(kind), code.c_str(), 1);
  resetTexts();
  return p;
}

ND_Parm* kwDFNCHR_Component::createDefinition(ND_Parm* after, const IString& code, const IString& pattern) {
  // createParameter takes its texts from these two fields and resets them, so they must be set
  // before the call.
  codeText = code;
  patternText = pattern;
  ND_Parm* p = createParameter();
  ND_Keyword* record = keyword ? static_cast<ND_Keyword*>(*keyword) : nullptr;
  // Testing p first also covers a missing keyword, where record is null. With A a B b in the
  // keyword and A as `after`, the new N n gives N n A a B b, then n A a N B b, then A a N n B b.
  if (p && after && after->next && record->firstParm == p && p->next) {
    // The new pair comes off the head and goes behind the pair of `after`:
    // the code first, then its pattern (now at the head) behind it.
    kwMoveFirstParameterBehind(record, after->next);
    kwMoveFirstParameterBehind(record, p);
  }
  notifyChange(1);
  return p;
}
