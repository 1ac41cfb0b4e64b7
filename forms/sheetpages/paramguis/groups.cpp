/*
 * Ties one keyword of a node to the components and selectors that edit it, so that it can be
 * switched on and off as a whole. They work through a shared wrapper, bound, which
 * setKeywordRecord replaces and hands out. Switching on binds the keyword before the children are
 * activated; switching off deactivates them before it is unbound. place sets the starting state,
 * and load shows the values again, even those of a switched-off keyword. The CHECK variants find
 * their keyword by its value as well as its token.
 */
#include "forms/sheetpages/paramguis/groups.h"

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/selectors.h"

namespace {
constexpr unsigned short kPresent = 1, kStored = 2, kAlsoDeleted = 5;
}

kwKeywordComponentGroup::kwKeywordComponentGroup(AnyNodeWithKeywords* node, tokens keywordToken)
    : pngComponent(nullptr), owner(node), keywordToken(keywordToken) {}

kwKeywordComponentGroup::~kwKeywordComponentGroup() {
  // The registry deletes its components and selectors first; they must not
  // outlive the wrapper they point at.
  for (pngComponent* c : components) delete c;
  components.clear();
  for (pngGui* s : selectors) delete s;
  selectors.clear();
  delete bound;
}

ND_Keyword* kwKeywordComponentGroup::findKeyword(int includeDeleted) {
  return owner ? owner->findKeyword(keywordToken, nullptr, includeDeleted ? kAlsoDeleted : kPresent) : nullptr;
}

ND_Keyword* kwKeywordComponentGroup::findStoredKeyword() {
  return owner ? owner->findKeyword(keywordToken, nullptr, kStored) : nullptr;
}

void kwKeywordComponentGroup::bind(pngComponent* component) {
  if (component->isA(kwParameterComponent::kwParameterComponentkwParameterComponent)) component->setKeyword(bound);
}

void kwKeywordComponentGroup::bind(kwComponentSelector* selector) { selector->bindKeyword(bound); }

// The same record keeps its wrapper, so repeated calls are cheap. Otherwise the old wrapper is
// deleted before the children get the new one, or null; nothing may use their keyword until both
// loops are done.
void kwKeywordComponentGroup::setKeywordRecord(ND_Keyword* record) {
  if (!record && !bound) return;
  if (bound && record && static_cast<ND_Keyword*>(*bound) == record) return;
  delete bound;
  bound = record ? new KeywordNode(record) : nullptr;
  for (pngComponent* c : components) bind(c);
  for (pngGui* s : selectors)
    if (s->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector)) bind(static_cast<kwComponentSelector*>(s));
}

// Each component is switched before it is loaded. The plain GUIs are refreshed last, when
// components and selectors already have their new state.
void kwKeywordComponentGroup::switchAll(int on, int keep) {
  for (pngComponent* c : components) {
    c->setActive(on, keep);
    c->load(nullptr);
  }
  for (pngGui* s : selectors) {
    if (s->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector))
      static_cast<kwComponentSelector*>(s)->setAvailable(on, keep);
    else
      s->setEnabled(on);
  }
  for (pngGui* g : guis_) g->refresh(nullptr, 0);
}

// The wrapper comes first because the parameter is created through it, and the announcement comes
// last so that listeners find the keyword complete. A token of 0 means no parameter; if creation
// fails, nothing is bound or announced.
void kwKeywordComponentGroup::createAndBind(tokens parameterToken) {
  if (!owner) return;
  ND_Keyword* created = owner->createKeyword(keywordToken, 0, 0, nullptr);
  if (!created) return;
  setKeywordRecord(created);
  if (parameterToken) bound->createParameter(parameterToken, 0, 0);
  notifying = 1;
  owner->notifyWithData(changeid::kKeywordBack, created, 1);
  notifying = 0;
}

void kwKeywordComponentGroup::switchOn() {
  if (ND_Keyword* deleted = findKeyword(1)) {
    // The keyword the user switched off comes back with its values.
    setKeywordRecord(deleted);
    notifying = 1;
    owner->undeleteKeywords(keywordToken);
    notifying = 0;
    return;
  }
  createAndBind(static_cast<tokens>(0));
}

void kwKeywordComponentGroup::removeBound() {
  notifying = 1;
  owner->deleteKeywords(keywordToken);
  notifying = 0;
  setKeywordRecord(nullptr);
}

// Setting active before the work makes a nested call with the same value return at once. The keep
// argument is not read: the children get 0 when switching on and 1 when switching off.
void kwKeywordComponentGroup::setActive(int on, int keep) {
  if (on == active) return;
  active = on;
  if (on) {
    if (ND_Keyword* present = findKeyword(0))
      setKeywordRecord(present);
    else
      switchOn();
    switchAll(1, 0);
  } else {
    switchAll(0, 1);
    // A keyword dropped elsewhere is left as it was dropped: deleting it
    // again would free the record that can bring it back.
    if (bound && owner) {
      if (findKeyword(0))
        removeBound();
      else
        setKeywordRecord(nullptr);
    }
  }
  if (switchGui) switchGui->setEnabled(on);
}

// With no keyword present, active drops to 0; otherwise a later setActive(1) could be taken for a
// repeat and create nothing. Children are placed first and then switched off, keeping their
// parameters.
void kwKeywordComponentGroup::place() {
  pngComponent::place();
  if (ND_Keyword* present = findKeyword(0))
    setKeywordRecord(present);
  else
    active = 0;
  for (pngComponent* c : components) {
    c->place();
    if (!bound) c->setActive(0, 1);
  }
  for (pngGui* s : selectors) {
    s->place();
    if (bound) continue;
    if (s->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector))
      static_cast<kwComponentSelector*>(s)->setAvailable(0, 1);
    else
      s->setEnabled(0);
  }
  if (switchGui) switchGui->setEnabled(active);
}

// Writes nothing itself: it answers 1 if some child handles the switch control, and 0 for any
// other GUI.
int kwKeywordComponentGroup::store(pngGui* gui) {
  if (!gui || gui != switchGui) return 0;
  int took = 0;
  for (pngComponent* c : components)
    if (c->isA(kwParameterComponent::kwParameterComponentkwParameterComponent) && c->handlesGui(gui)) took = 1;
  for (pngGui* s : selectors)
    if (s->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector) &&
        static_cast<kwComponentSelector*>(s)->handlesGui(gui))
      took = 1;
  return took;
}

void kwKeywordComponentGroup::load(pngGui*) {
  KeywordNode* temporary = nullptr;
  // A present keyword is shown through bound, and nothing is loaded if it is not bound yet.
  // Without a present one, a stored record is wrapped just for this call.
  if (!findKeyword(0)) {
    ND_Keyword* stored = findStoredKeyword();
    if (!stored) return;
    // Switched off: the values of the stored keyword stay shown.
    temporary = new KeywordNode(stored);
  } else if (!bound) {
    return;
  }
  // The temporary wrapper is lent to each child and taken back right after its load, since it is
  // deleted at the end. A component that is itself notifying is not reloaded.
  for (pngComponent* c : components) {
    if (!c->isA(kwParameterComponent::kwParameterComponentkwParameterComponent)) continue;
    if (temporary) c->setKeyword(temporary);
    if (!c->isNotifying()) c->load(nullptr);
    if (temporary) c->setKeyword(nullptr);
  }
  for (pngGui* s : selectors) {
    if (!s->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector)) continue;
    auto* selector = static_cast<kwComponentSelector*>(s);
    if (temporary) selector->bindKeyword(temporary);
    if (!selector->isRefreshing()) selector->refresh(nullptr, temporary ? 1 : 0);
    if (temporary) selector->bindKeyword(nullptr);
  }
  delete temporary;
}

// ---- CHECK groups ---------------------------------------------------------

kwCHECK_ComponentGroup::kwCHECK_ComponentGroup(AnyNodeWithKeywords* node, std::vector<tokens> values,
                                               tokens createToken)
    : kwKeywordComponentGroup(node, TK_CHECK), values(std::move(values)), createToken(createToken) {}

// Ignores its argument and returns the keyword of the first value that matches, in list order. For
// the modulus group, a node with only M11 is found on the third try.
ND_Keyword* kwCHECK_ComponentGroup::findKeyword(int) {
  if (!owner) return nullptr;
  for (tokens v : values)
    if (ND_Keyword* k = owner->findCompositeKeyword(TK_CHECK, v, nullptr)) return k;
  return nullptr;
}

// Deletes just the bound record, because other groups on the same node use the CHECK token too.
// bound must not be null; setActive tests that before calling.
void kwCHECK_ComponentGroup::removeBound() {
  ND_Keyword* record = *bound;
  notifying = 1;
  owner->deleteKeyword(record, nullptr);
  notifying = 0;
  setKeywordRecord(nullptr);
}

kwCHECK_ComponentGroup* kwCHECK_NameGroup(AnyNodeWithKeywords* node) {
  return new kwCHECK_ComponentGroup(node, {TK_VAL_VN, TK_VAL_VNE}, static_cast<tokens>(0));
}

kwCHECK_ComponentGroup* kwCHECK_ModulusGroup(AnyNodeWithKeywords* node) {
  return new kwCHECK_ComponentGroup(node, {TK_VAL_M10, TK_VAL_M10F, TK_VAL_M11, TK_VAL_M11F}, static_cast<tokens>(0));
}

// The one value serves both to find the keyword and as the creation token, where the name and
// modulus groups pass 0.
kwCHECK_ComponentGroup* kwCHECK_SingleValueGroup(AnyNodeWithKeywords* node, tokens value) {
  return new kwCHECK_ComponentGroup(node, {value}, value);
}
