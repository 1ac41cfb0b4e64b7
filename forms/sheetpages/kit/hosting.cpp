#include "forms/sheetpages/kit/hosting.h"

#include <algorithm>

#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/selectors.h"

// ---- kwComponentRegistry --------------------------------------------------

kwComponentRegistry::kwComponentRegistry() {
  components.reserve(100);
  selectors.reserve(100);
}

kwComponentRegistry::~kwComponentRegistry() {
  for (pngComponent* c : components) delete c;
  components.clear();
  for (pngGui* s : selectors) delete s;
  selectors.clear();
}

void kwComponentRegistry::take(pngComponent* component, int createWhenMissing) {
  if (component->isA(kwParameterComponent::kwParameterComponentkwParameterComponent))
    static_cast<kwParameterComponent*>(component)->createWhenMissing = createWhenMissing;
  bind(component);
}

void kwComponentRegistry::addSelector(pngGui* selector) {
  if (!selector || std::find(selectors.begin(), selectors.end(), selector) != selectors.end()) return;
  selectors.push_back(selector);
  if (selector->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector))
    bind(static_cast<kwComponentSelector*>(selector));
}

void kwComponentRegistry::addOnce(pngComponent* holder) {
  if (std::find(components.begin(), components.end(), holder) == components.end()) components.push_back(holder);
}

void kwComponentRegistry::addComponent(pngComponent* component) {
  if (!component) return;
  take(component, 1);
  components.push_back(component);
}

void kwComponentRegistry::addSelectorComponent(kwComponentSelector* selector, pngComponent* component) {
  if (!component) return;
  if (!selector) {
    take(component, 0);
    components.push_back(component);
    return;
  }
  addSelector(nest(selector, nullptr, component));
}

// The component goes into inner's list with inner under outer (once), or
// into outer's own list when inner is null; outer is returned.
kwComponentSelector* kwComponentRegistry::nest(kwComponentSelector* outer, kwComponentSelector* inner,
                                               pngComponent* component) {
  take(component, 0);
  if (inner) {
    inner->addComponent(component);
    const auto& subs = outer->subSelectors();
    if (std::find(subs.begin(), subs.end(), inner) == subs.end()) outer->addSubSelector(inner);
  } else {
    outer->addComponent(component);
  }
  return outer;
}

void kwComponentRegistry::hold(pngComponent* holder, kwComponentSelector* selector) {
  if (!holder->handlesGui(selector)) {
    holder->add(selector);
    selector->setOwnerComponent(holder);
  }
  bind(holder);
  addOnce(holder);
}

void kwComponentRegistry::addNestedSelector(kwComponentSelector* outer, kwComponentSelector* inner,
                                            pngComponent* component) {
  if (!outer || !inner || !component) return;
  addSelector(nest(outer, inner, component));
}

void kwComponentRegistry::addHeldComponent(pngComponent* holder, kwComponentSelector* selector,
                                           pngComponent* component) {
  if (!holder || !selector || !component) return;
  hold(holder, nest(selector, nullptr, component));
}

void kwComponentRegistry::addHeldComponent(pngComponent* holder, kwComponentSelector* outer,
                                           kwComponentSelector* inner, pngComponent* component) {
  if (!holder || !outer || !inner || !component) return;
  hold(holder, nest(outer, inner, component));
}

void kwComponentRegistry::placeAll() {
  for (pngComponent* c : components) c->place();
  for (pngGui* s : selectors) s->place();
}

void kwComponentRegistry::reloadAll() {
  for (pngComponent* c : components)
    if (!c->isNotifying()) c->load(nullptr);
  for (pngGui* s : selectors)
    if (!s->isRefreshing()) s->refresh(nullptr, 0);
}

// ---- KeywordPage ----------------------------------------------------------

KeywordPage::KeywordPage(IWindow* parent, KeywordNode* keyword)
    : PropertiesPage(keyword ? keyword->keywordId() + 22 : 22, parent, parent), keyword(keyword) {
  kwUseDesignerFont(this);
  if (keyword) name = keyword->name();
}

KeywordPage::KeywordPage(unsigned long pageId, IWindow* parent, KeywordNode* keyword)
    : PropertiesPage(pageId, parent, parent), keyword(keyword) {
  kwUseDesignerFont(this);
}

void KeywordPage::applyFlyOverSetting() { flyOver_.enable(Settings::tooltipOptions() != 0 ? 1 : 0); }

void KeywordPage::notifyKeywordChange() {
  if (!keyword) return;
  ownChange = 1;
  // The owner hears of every keyword the page changes; the ones with an
  // announcement of their own (ALIAS, DESCEND) send that one as well.
  keyword->AnyNode::notifyParent(changeid::kKeywordChanged);
  if (const changeid::Id own = keyword->ownerChange(); own && own != changeid::kKeywordChanged) keyword->notifyParent();
  keyword->notifyWithData(changeid::kKeywordChanged, keyword->pnode(), 1);
  ownChange = 0;
}

// ---- KeywordWidgetPage ----------------------------------------------------

int KeywordWidgetPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if ((id != changeid::kKeywordChanged && id != kShowEveryValue) || updating) return 1;
  updating = 1;
  reloadAll();
  updating = 0;
  return 1;
}

// ---- text writers -------------------------------------------------------------

IString KeywordPage::quotedText(const IString& text, int quote, int strip) {
  IString body(text);
  if (quote) {
    if (strip) body.strip();
    body = IString("'") + body + "'";
  }
  // Double-byte characters go back between the records' shift markers.
  return IString(doubleByteRunsForRecords(body.str()));
}

void KeywordPage::createTextParameterAt(IWindow* control, par_type kind, int quote, int strip, int notify) {
  if (!keyword || !control) return;
  keyword->createParameter(kind, quotedText(control->text(), quote, strip).c_str(), 1);
  if (notify) notifyKeywordChange();
}

void KeywordPage::createTextParameter(IWindow* control, par_type kind, int quote, int strip, int notify) {
  if (!keyword || !control) return;
  keyword->createParameter(kind, quotedText(control->text(), quote, strip).c_str(), 0);
  if (notify) notifyKeywordChange();
}

void KeywordPage::replaceTextParameter(IWindow* control, par_type kind, int quote, int deleteWhenEmpty, int strip,
                                       int notify) {
  if (!keyword || !control) return;
  if (!control->text().length() && deleteWhenEmpty)
    keyword->deleteParameterOfKind(kind, 0);
  else
    keyword->replaceParameter(quotedText(control->text(), quote, strip).c_str(), kind, 0);
  if (notify) notifyKeywordChange();
}

void KeywordPage::replaceTextParameterAt(IWindow* control, unsigned short position, int quote, int deleteWhenEmpty,
                                         int strip, int notify) {
  if (!keyword || !control) return;
  if (!control->text().length() && deleteWhenEmpty) {
    if (keyword->findParameter(position)) keyword->deleteParameter(position, 0);
  } else {
    keyword->replaceParameterAt(quotedText(control->text(), quote, strip).c_str(), position, 0);
  }
  if (notify) notifyKeywordChange();
}

void KeywordPage::writeTextAt(IWindow* control, unsigned short position, par_type kind, par_type& stored, int quote,
                              int required, int strip) {
  if (!control || !keyword) return;
  // A text typed into an emptied optional slot has no parameter to replace:
  // it is written anew like one of another kind.
  const bool missing = !keyword->findParameter(position) && control->text().length();
  if (kind == stored && !missing) {
    replaceTextParameterAt(control, position, quote, required ? 0 : 1, strip, 1);
    return;
  }
  if (!missing) keyword->deleteParameter(position, 0);
  stored = kind;
  if (position == 1)
    createTextParameterAt(control, kind, quote, strip, 1);
  else
    createTextParameter(control, kind, quote, strip, 1);
}

void KeywordPage::storeQualifiedNameParameter(IEntryField* library, IEntryField* object, par_type kind) {
  if (!keyword || !library || !object) return;
  const TarsinFileName name(object->text().c_str(), library->text().c_str());
  keyword->replaceParameter(name.c_str(), kind, 0);
  notifyKeywordChange();
}

void TextTextKeywordPage::textChanged(IWindow* control) {
  if (!control || !keyword) return;
  const int second = control == slots[0].control ? 0 : 1;
  TextSlot& slot = slots[second];
  const auto position = static_cast<unsigned short>(second + 1);
  writeTextAt(control, position, classify(control->text(), position), slot.kind, slot.quote, slot.required,
              slot.strip);
}
