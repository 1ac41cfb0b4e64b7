/*
 * Switches groups of parameter components on and off as the user picks a check box or radio
 * button, and sets those controls from the keyword's parameters. A selector passes an event on to
 * its components and sub-selectors, and a top-level choice also reaches the other selectors of its
 * owner component. The refreshing flag is shared by these paths: while it is set, component
 * switches are quiet and sibling selectors are left alone. kwMSGID_ComponentSelector replaces this
 * with a strip-and-rewrite of the keyword, and pngComponentSelector lets two opposite widgets
 * steer one group of components.
 */
#include "forms/sheetpages/kit/selectors.h"

#include <algorithm>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kwComponentSelector)
KW_ISA_DEFINE(pngComponentSelector)

namespace {

// Components go on in list order and off in reverse, so parameters are
// deleted last-created first.
void switchInOrder(const std::vector<pngComponent*>& components, int on, int quiet) {
  if (on)
    for (pngComponent* c : components) c->setActive(1, quiet);
  else
    for (auto it = components.rbegin(); it != components.rend(); ++it) (*it)->setActive(0, quiet);
}

}  // namespace

// ---- kwComponentSelector --------------------------------------------------

kwComponentSelector::kwComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column, int row,
                                         int columnSpan, int rowSpan, char kind)
    : kwParameterGui(nullptr, new kwWidgetEventHandler(nullptr), nullptr, nullptr) {
  createSelectorControl(canvas, kwResourceText(textId), column, row, columnSpan, rowSpan, kind);
}

kwComponentSelector::kwComponentSelector(IMultiCellCanvas* canvas, const char* text, int column, int row,
                                         int columnSpan, int rowSpan, char kind)
    : kwParameterGui(nullptr, new kwWidgetEventHandler(nullptr), nullptr, nullptr) {
  createSelectorControl(canvas, IString(text ? text : ""), column, row, columnSpan, rowSpan, kind);
}

void kwComponentSelector::createSelectorControl(IMultiCellCanvas* canvas, const IString& text, int column, int row,
                                                int columnSpan, int rowSpan, char kind) {
  components_.reserve(100);
  subSelectors_.reserve(100);
  const auto c = static_cast<uint32_t>(column), r = static_cast<uint32_t>(row);
  const auto cs = static_cast<uint32_t>(columnSpan), rs = static_cast<uint32_t>(rowSpan);
  // Kinds other than 0, 1 and 2 create no control here, so code that uses control_ tests it first.
  if (kind == 0) {
    control_ = new kwCheckBox(text, 0, canvas, c, r, cs, rs);
  } else if (kind == 1 || kind == 2) {
    // A radio button joins the latest group of its canvas; kind 2 begins a
    // new one, which the buttons made after it join.
    unsigned long latest = 0;
    // Tells an empty canvas from one whose buttons are all in group 0. With buttons in groups 1
    // and 2, kind 1 joins 2 and kind 2 opens 3; the first button of a canvas gets 0 either way.
    bool anyButton = false;
    if (canvas)
      for (IWindow* child : canvas->children())
        if (auto* button = dynamic_cast<IRadioButton*>(child)) {
          latest = std::max(latest, button->group());
          anyButton = true;
        }
    // Created after the scan, so the new button's own group does not count towards the latest one.
    control_ = new kwRadioButton(text, 0, canvas, c, r, cs, rs);
    if (auto* button = dynamic_cast<IRadioButton*>(control_->control()))
      button->setGroup(kind == 2 && anyButton ? latest + 1 : latest);
  }
  if (control_) add(control_);
}

// Components and sub-selectors are owned from the moment they are added, so each must be allocated
// with new and added to one selector once.
kwComponentSelector::~kwComponentSelector() {
  for (pngComponent* c : components_) delete c;
  components_.clear();
  for (kwComponentSelector* s : subSelectors_) delete s;
  subSelectors_.clear();
}

void kwComponentSelector::addComponent(pngComponent* component) {
  if (component) components_.push_back(component);
}

void kwComponentSelector::addSubSelector(kwComponentSelector* selector) {
  if (selector) subSelectors_.push_back(selector);
}

void kwComponentSelector::switchComponents(int on, int quiet) { switchInOrder(components_, on, quiet); }

// Affects check boxes alone; radio buttons, and selectors with boxFollowsEnabled off, keep their
// state.
void kwComponentSelector::enableBox(int on) {
  if (control_ && boxFollowsEnabled && control_->isA(kwCheckBox::kwCheckBoxkwCheckBox))
    control_->refreshDisabledState(on);
}

// Being available is not enough to switch components on: the selector's own control must be
// selected too. A sub-selector whose box is unticked therefore gets its box enabled while its
// components stay off. A call with the current state does nothing.
void kwComponentSelector::setAvailable(int on, int quiet) {
  if (enabled == on) return;
  enableBox(on);
  switchComponents(on && control_ && control_->isSelected() ? 1 : 0, quiet);
  enabled = on;
}

void kwComponentSelector::bindKeyword(KeywordNode* keyword) {
  for (pngComponent* c : components_) c->setKeyword(keyword);
  for (kwComponentSelector* s : subSelectors_) s->bindKeyword(keyword);
}

int kwComponentSelector::handlesGui(pngGui* gui) {
  if (gui == this) return 1;
  for (pngComponent* c : components_)
    if (c->handlesGui(gui)) return 1;
  for (kwComponentSelector* s : subSelectors_)
    if (s->handlesGui(gui)) return 1;
  return 0;
}

// The widgets are handed to the handler before it is started, static texts excepted, as they are
// not watched. The cast requires editHandler to be a kwExternalHandler whenever there are items
// other than static texts.
void kwComponentSelector::place() {
  for (pngComponent* c : components_) c->place();
  for (kwWidget* w : items_) {
    w->placeInCanvas();
    if (editHandler && !w->isA(kwStaticText::kwStaticTextkwStaticText))
      static_cast<kwExternalHandler*>(editHandler)->addWidget(w, 1);
  }
  if (editHandler) editHandler->start(nullptr);
  for (kwComponentSelector* s : subSelectors_) s->place();
}

// The first component alone decides whether this alternative is in use, so the order of
// addComponent calls matters. A first component that is not a kwParameterComponent counts as
// absent.
int kwComponentSelector::firstParameterPresent() {
  if (components_.empty() || !components_.front()->isA(kwParameterComponent::kwParameterComponentkwParameterComponent))
    return 0;
  return static_cast<kwParameterComponent*>(components_.front())->findParameter(1) ? 1 : 0;
}

// Reloads sub-selectors and components, then sets the control from the parameters. A forced
// refresh also runs on a disabled selector but leaves the control's selection as it is.
void kwComponentSelector::refresh(ND_Parm*, int forced) {
  if (!forced && !enabled) return;
  // Raised before anything is loaded or clicked: selected and deselected pass it on as the quiet
  // argument and stop before touching the sibling selectors.
  refreshing = 1;
  for (kwComponentSelector* s : subSelectors_) s->refresh(nullptr, forced);
  for (pngComponent* c : components_) c->load(nullptr);
  if (!forced && control_) {
    const int present = firstParameterPresent();
    const int old = control_->isSelected();
    // A click, so that the handler reports it; an unchanged state gives no
    // event, and the components are switched here.
    control_->select(present, 1);
    // If the box was ticked and the parameter is there, old and present are both 1, the click
    // changes nothing and selected is called directly.
    if (present == old) present ? selected(0) : deselected(0);
  }
  refreshing = 0;
}

void kwComponentSelector::selected(long) {
  // Own components go on before the sub-selectors become available; deselected takes the opposite
  // order.
  switchComponents(1, refreshing);
  const int on = control_ && control_->isSelected() ? 1 : 0;
  for (kwComponentSelector* s : subSelectors_) s->setAvailable(on, refreshing);
  if (!ownerComponent || refreshing) return;
  // A user's choice of one alternative switches the others off, then
  // disables their boxes (switching one off enables every box again).
  std::vector<kwComponentSelector*> group;
  for (pngGui* g : ownerComponent->guis())
    if (g->isA(kwComponentSelectorkwComponentSelector)) group.push_back(static_cast<kwComponentSelector*>(g));
  for (kwComponentSelector* s : group)
    if (s != this) s->deselected(0);
  // Only the chosen selector's box stays enabled, so it can still be unticked; deselected then
  // enables the whole group again.
  for (kwComponentSelector* s : group) s->enableBox(s == this ? 1 : 0);
}

void kwComponentSelector::deselected(long) {
  for (kwComponentSelector* s : subSelectors_) s->setAvailable(0, refreshing);
  switchComponents(0, refreshing);
  if (!ownerComponent || refreshing) return;
  for (pngGui* g : ownerComponent->guis())
    if (g->isA(kwComponentSelectorkwComponentSelector)) static_cast<kwComponentSelector*>(g)->enableBox(1);
}

// ---- kwMSGID_ComponentSelector --------------------------------------------

kwMSGID_ComponentSelector::kwMSGID_ComponentSelector(IMultiCellCanvas* canvas, const char* text, int column,
                                                     int row, KeywordNode* keyword)
    : kwComponentSelector(canvas, text, column, row, 1, 1, 1), keyword(keyword) {}

kwMSGID_ComponentSelector::kwMSGID_ComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column,
                                                     int row, KeywordNode* keyword)
    : kwComponentSelector(canvas, textId, column, row, 1, 1, 1), keyword(keyword) {}

// Here forced makes no difference: a disabled selector is skipped in any case, and sub-selectors
// are not refreshed. Without the parameter the components go off quietly and the button is not
// touched.
void kwMSGID_ComponentSelector::refresh(ND_Parm*, int) {
  if (!enabled) return;
  // Makes selected return at once if the select call below is reported as an event; otherwise a
  // mere refresh would strip the keyword's parameters.
  refreshing = 1;
  if (firstParameterPresent()) {
    for (pngComponent* c : components_) {
      c->setActive(1, 1);
      c->load(nullptr);
    }
    if (control_) control_->select(1, 1);
  } else {
    for (pngComponent* c : components_) c->setActive(0, 1);
  }
  refreshing = 0;
}

void kwMSGID_ComponentSelector::selected(long) {
  if (refreshing || !keyword) return;
  // The other form's parameters go; this form writes its own.
  keyword->stripParameters();
  for (pngComponent* c : components_) {
    // Quietly off and then on with quiet 0, so that a component still active from before is
    // activated anew on the stripped keyword. Loading comes last, to show the result.
    c->setActive(0, 1);
    c->setActive(1, 0);
    c->load(nullptr);
  }
}

// ---- pngComponentSelector -------------------------------------------------

pngComponentSelector::pngComponentSelector(kwSelectionWidget* selectorWidget, kwSelectionWidget* oppositeWidget)
    : pngGui(nullptr, new kwWidgetEventHandler(nullptr), nullptr, nullptr),
      selector(selectorWidget),
      opposite(oppositeWidget) {
  components_.reserve(100);
  add(selectorWidget);
  add(oppositeWidget);
}

pngComponentSelector::~pngComponentSelector() {
  for (pngComponent* c : components_) delete c;
  components_.clear();
}

void pngComponentSelector::addComponent(pngComponent* component) {
  if (component) components_.push_back(component);
}

void pngComponentSelector::switchComponents(int on, int quiet) { switchInOrder(components_, on, quiet); }

// Components are placed first, then the two selecting widgets through the base class.
void pngComponentSelector::place() {
  for (pngComponent* c : components_) c->place();
  pngGui::place();
}

// The flag also guards against re-entry: a refresh that arrives while one is running returns at
// once. A component that is itself notifying is not reloaded. A forced refresh loads the
// components without changing the two widgets.
void pngComponentSelector::refresh(ND_Parm*, int forced) {
  if (refreshing || (!forced && !enabled)) return;
  refreshing = 1;
  for (pngComponent* c : components_)
    if (!c->isNotifying()) c->load(nullptr);
  if (!forced) showState();
  refreshing = 0;
}

// The two widgets are set to opposite states, then the components are switched by a direct call.
// When reached from refresh, refreshing is set and the switching is quiet.
void pngComponentSelector::showState() {
  const int v = isInForce() ? 1 : 0;
  if (selector) selector->select(v, 0);
  if (opposite) opposite->select(v ? 0 : 1, 0);
  v ? selected(0) : deselected(0);
}

// Serves both widgets, so it looks at which one is selected now: the selector turns the components
// on, the opposite one turns them off. If neither is selected, nothing is switched.
void pngComponentSelector::selected(long) {
  if (selector && selector->isSelected())
    switchComponents(1, refreshing);
  else if (opposite && opposite->isSelected())
    deselected(opposite->selectionValue());
}

void pngComponentSelector::deselected(long) { switchComponents(0, refreshing); }

void pngComponentSelector::setEnabled(int on) {
  if (enabled == on) return;
  // Components follow the enabled state only while the selector is the chosen widget; with the
  // opposite one chosen they stay as they are, so enabling does not bring them up.
  if (selector && selector->isSelected()) switchComponents(on, 0);
  pngGui::setEnabled(on);
}
