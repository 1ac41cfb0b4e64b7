#include "forms/sheetpages/kit/component.h"

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(pngComponent)
KW_ISA_DEFINE(kwParameterComponent)

void kwMoveFirstParameterBehind(ND_Keyword* keyword, ND_Parm* after) {
  ND_Parm* moved = keyword ? keyword->firstParm : nullptr;
  if (!moved || !after || after == moved) return;
  keyword->firstParm = moved->next;
  if (moved->next) moved->next->prev = nullptr;
  moved->next = after->next;
  if (after->next) after->next->prev = moved;
  after->next = moved;
  moved->prev = after;
}

// ---- pngComponent ---------------------------------------------------------

pngComponent::~pngComponent() {
  for (pngGui* g : guis_) delete g;
  guis_.clear();
}

void pngComponent::add(pngGui* gui) {
  if (gui) guis_.push_back(gui);
}

void pngComponent::addWithOwner(pngGui* gui) {
  if (!gui) return;
  add(gui);
  gui->setOwner(this);
}

int pngComponent::handlesGui(pngGui* gui) {
  for (pngGui* g : guis_)
    if (g == gui) return 1;
  return 0;
}

void pngComponent::place() {
  for (pngGui* g : guis_) g->place();
}

int pngComponent::validate(pngGui* gui, int heavy) {
  auto one = [heavy](pngGui* g) {
    int code = g->validate(nullptr, 0);
    if (code == 0 && heavy) code = g->validateHeavy();
    return code;
  };
  if (gui) return one(gui);
  for (pngGui* g : guis_)
    if (const int code = one(g)) return code;
  return 0;
}

void pngComponent::commitGui(int reason, pngGui* gui) {
  if (guis_.empty() || !gui) return;
  // A change the component is announcing, or a GUI showing a stored value,
  // is never taken for the user's.
  // Nor is a change that comes while a check of this component waits for
  // the host (the guard's wait runs the event loop).
  if (notifying || loading || committing || gui->isRefreshing()) return;
  committing = 1;
  const int code = validate(gui, 1);
  if (code == 0 || gui->isWarning(static_cast<unsigned long>(code))) {
    if (store(gui)) {
      notifyChange(1);
      if (written) written();
    }
  } else if (reason != 0) {
    // Refused: nothing is written. The message quotes the text refused; on
    // focus loss the stored value then comes back and the message stays.
    committing = 0;
    gui->showValidationError(static_cast<unsigned long>(code));
    const pngGui::MessageHold keep;
    load(gui);
  }
  committing = 0;
}

void pngComponent::notifyChange(int toParent) {
  if (!keyword || notifying) return;
  const MNotifier::ChangeId id = changeId();
  if (id == kShowEveryValue) return;
  notifying = 1;
  if (toParent) keyword->notifyParent();
  keyword->notifyWithData(id, keyword->pnode(), 1);
  notifying = 0;
}

// ---- kwParameterComponent -------------------------------------------------

ND_Parm* kwParameterComponent::findParameter(int exact) { return keyword ? parameterOf(*keyword, exact) : nullptr; }

ND_Parm* kwParameterComponent::findParameterIn(int) {
  if (!keyword) return nullptr;
  // The keyword as its file, record or field holds it now (stripped ones
  // too), searched by the component's own rule.
  anynode* parent = keyword->parentNode();
  if (!parent || parent->nodeType > NT_FIELD) return nullptr;
  ND_Keyword* found = QryKwdForEdit(parent, keyword->keywordId(), 3, nullptr);
  if (!found) return nullptr;
  KeywordNode there(found);
  return parameterOf(there, 1);
}

ND_Parm* kwParameterComponent::parameterOf(KeywordNode& in, int exact) {
  KeywordNode* keyword = &in;
  const int k = parameterKind();
  if (position) {
    ND_Parm* p = keyword->findParameter(static_cast<unsigned short>(position));
    if (!p || !exact || !k) return p;
    if (p->parmType != k) return nullptr;
    if (subKind && k == PAR_SPECIAL_VALUE && p->parmValue.token != subKind) return nullptr;
    return p;
  }
  if (!k) return nullptr;
  ND_Parm* p = keyword->findParameterOfKind(static_cast<par_type>(k));
  if (!subKind) return p;
  for (; p; p = p->next)
    if (p->parmType == k && p->parmValue.token == subKind) return p;
  return nullptr;
}

ND_Parm* kwParameterComponent::findOrCreateParameter() {
  ND_Parm* p = findParameter(1);
  if (!p && createWhenMissing) p = createAndNotify(0);
  return p;
}

ND_Parm* kwParameterComponent::createAndNotify(int) {
  ND_Parm* p = createParameter();
  if (p) notifyChange(1);
  return p;
}

void kwParameterComponent::load(pngGui* gui) {
  // The component's own announcement reaches the page, which reloads its
  // components: the GUI that wrote the value keeps what it shows.
  if (notifying || loading) return;
  loading = 1;
  // A component switched off shows what the keyword holds and makes nothing.
  ND_Parm* p = active ? findOrCreateParameter() : findParameterIn(1);
  const int force = active ? 0 : 1;
  if (gui)
    gui->refresh(p, force);
  else
    for (pngGui* g : guis_) g->refresh(p, force);
  loading = 0;
}

void kwParameterComponent::setActive(int on, int keepParameter) {
  if (on == active) return;
  active = on;
  for (pngGui* g : guis_) g->setEnabled(on);
  if (!keepParameter && keyword) {
    ND_Parm* p = findParameter(1);
    if (on && !p) {
      createAndNotify(1);
    } else if (!on && p) {
      keyword->deleteParameter(p, 0);
      notifyChange(1);
    }
  }
  activeChanged(on, keepParameter);
}

int kwParameterComponent::replaceParameterText(ND_Parm* parameter, const char* text, int announce) {
  if (!keyword || !parameter || !keyword->replaceParameter(parameter, text, 0)) return 0;
  if (announce) notifyChange(1);
  return 1;
}

int kwParameterComponent::replaceParameterTextAt(unsigned short number, const char* text, int announce) {
  return replaceParameterText(keyword ? keyword->findParameter(number) : nullptr, text, announce);
}

int kwParameterComponent::replaceParameterTexts(ND_Parm* parameter, const char* first, const char* second,
                                                int announce) {
  if (!keyword || !parameter) return 0;
  int replaced = keyword->replaceParameter(parameter, first, 0) ? 1 : 0;
  if (parameter->next && keyword->replaceParameter(parameter->next, second, 0)) replaced = 1;
  if (replaced && announce) notifyChange(1);
  return replaced;
}

void kwParameterComponent::positionParameter(ND_Parm* created) {
  if (!keyword || position == 1 || !created) return;
  ND_Keyword* record = *keyword;
  if (record->firstParm != created || !created->next) return;
  record->firstParm = created->next;
  ND_Parm* after = record->firstParm;
  for (unsigned i = 1; position > 1 && i < static_cast<unsigned>(position) - 1 && after->next; ++i) after = after->next;
  if (position == 0)
    while (after->next) after = after->next;
  created->next = after->next;
  after->next = created;
}

// ---- value components -----------------------------------------------------

void kwValueComponent::setGui(kwParameterGui* g) {
  gui = g;
  add(g);
}

int kwValueComponent::parameterKind() {
  if (kind) return kind;
  return gui ? gui->parameterKind() : 0;
}

ND_Parm* kwValueComponent::createParameter() {
  const int k = parameterKind();
  if (!k || !keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  const char* text = v && v->parmValue.text ? v->parmValue.text : "?";
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(k), text, position != 0 ? 1 : 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

bool kwValueComponent::valueAndParameter(ND_Parm*& value, ND_Parm*& parameter) {
  if (!keyword || !gui) return false;
  value = gui->value();
  if (!value) return false;
  parameter = findParameter(1);
  return parameter != nullptr;
}

void kwPairComponent::addGuiAt(int slot, kwParameterGui* gui) {
  if (slot != 0 && slot != 1) return;
  guis[slot] = gui;
  add(gui);
}

ND_Parm* kwPairComponent::parameterOf(const pngGui* gui) {
  const int slot = gui == guis[0] ? 0 : gui == guis[1] ? 1 : -1;
  if (position) {
    // Bound by place: the parameter there and the one behind it, whatever
    // their kinds (values read from source carry none).
    ND_Parm* p = slot >= 0 && keyword ? keyword->findParameter(static_cast<unsigned short>(position)) : nullptr;
    return slot == 1 && p ? p->next : p;
  }
  ND_Parm* p = slot >= 0 ? findParameter(1) : nullptr;
  if (slot == 1)
    for (p = p ? p->next : nullptr; p && p->parmType != kind; p = p->next) {
    }
  return p;
}

void kwPairComponent::load(pngGui* gui) {
  if (notifying || loading) return;
  loading = 1;
  const int force = active ? 0 : 1;
  for (kwParameterGui* g : guis)
    if (g && (!gui || gui == g)) g->refresh(parameterOf(g), force);
  loading = 0;
}

int kwPairComponent::store(pngGui* gui) {
  ND_Parm* p = parameterOf(gui);
  ND_Parm* v = p && keyword ? static_cast<kwParameterGui*>(gui)->value() : nullptr;
  if (!v) return 0;
  if (QryParmIsText(p)) {
    const char* text = QryParmIsText(v) && v->parmValue.text ? v->parmValue.text : "";
    // Bound by place, the second GUI's parameter is the one behind.
    if (position)
      return replaceParameterTextAt(static_cast<unsigned short>(position + (gui == guis[1] ? 1 : 0)), text, 0);
    return replaceParameterText(p, text, 0);
  }
  return keyword->replaceParameter(p, static_cast<short>(v->parmValue.num16), 0);
}

int kwStringComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  return replaceParameterText(p, v->parmValue.text ? v->parmValue.text : "", 0);
}

int kwNumberComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  return keyword->replaceParameter(p, static_cast<short>(v->parmValue.num16), 0);
}

ND_Parm* kwNumberComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  const short number = v ? v->parmValue.num16 : 0;
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(parameterKind()), number, position != 0 ? 1 : 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

// ---- token components -----------------------------------------------------

ND_Parm* kwTokenListComponent::findParameter(int exact) {
  for (tokens t : tokenList) {
    subKind = t;
    if (ND_Parm* p = kwParameterComponent::findParameter(1)) return p;
  }
  return nullptr;
}

ND_Parm* kwTokenListComponent::findOrCreateParameter() {
  ND_Parm* p = kwParameterComponent::findOrCreateParameter();
  if (!p || !gui) return p;
  // The GUI shows the token that stands in the keyword.
  kwStoreValueNumber(gui->valueRecord(), p->parmValue.token);
  return gui->valueRecord();
}

int kwTokenListComponent::store(pngGui*) {
  if (!keyword || !gui) return 0;
  ND_Parm* v = gui->value();
  if (!v) return 0;
  return keyword->replaceParameter(findParameter(1), static_cast<tokens>(v->parmValue.token), 0);
}

ND_Parm* kwTokenListComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  if (!v) return nullptr;
  ND_Parm* p = keyword->createParameter(static_cast<tokens>(v->parmValue.token), position != 0 ? 1 : 0, 0);
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

kwKeywordTokenComponent::kwKeywordTokenComponent(KeywordNode* keyword, tokens token)
    : kwValueComponent(keyword, static_cast<par_type>(PAR_SPECIAL_VALUE)) {
  subKind = token;
  setGui(new kwTokenValueGui(this, static_cast<uint16_t>(token)));
}

ND_Parm* kwKeywordTokenComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  return v ? keyword->createParameter(static_cast<tokens>(v->parmValue.token), 0, 0) : nullptr;
}
