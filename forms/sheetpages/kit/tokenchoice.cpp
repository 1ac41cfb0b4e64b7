/*
 * Turns token choices into the number stored in a parameter record, either one token or several
 * OR-ed together. User presses on tool bar buttons go through buttonPressed() to selected() or
 * deselected(), which update the stored choice and then call changed() unless refreshing is set.
 * value() and sourceValue() rebuild the number on request in the shared valueRecord_, so a later
 * call overwrites what an earlier one returned.
 */
#include "forms/sheetpages/kit/tokenchoice.h"

#include <algorithm>

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"

// ---- kwTokenChoiceGui -----------------------------------------------------------

kwTokenChoiceGui::kwTokenChoiceGui(pngComponent* owner, int32_t defaultToken, kwValidation* validation,
                                   kwValueConverter* converter)
    : kwParameterGui(owner, new kwWidgetEventHandler(nullptr, 0, 1, 1), validation, converter),
      defaultToken(defaultToken) {
  attachHandler(static_cast<kwHandler*>(editHandler));
}

ND_Parm* kwTokenChoiceGui::sourceValue() {
  kwStoreValueNumber(valueRecord_, defaultToken);
  return valueRecord_;
}

// ---- kwTokenValueGui ------------------------------------------------------------

kwTokenValueGui::kwTokenValueGui(pngComponent* owner, uint16_t token) : kwTokenChoiceGui(owner, token) {
  parameterKind_ = PAR_SPECIAL_VALUE;
}

ND_Parm* kwTokenValueGui::value() {
  // The qualified call is needed: this class's own sourceValue() calls value(), so an unqualified
  // call would recurse without end.
  kwTokenChoiceGui::sourceValue();
  valueRecord_->parmType = static_cast<par_type>(PAR_SPECIAL_VALUE);
  return valueRecord_;
}

// ---- kwTokenChoiceParameterGui --------------------------------------------------

ND_Parm* kwTokenChoiceParameterGui::sourceValue() {
  // 0 doubles as "none chosen", so a chosen token of 0 also yields the default here, while value()
  // stores the 0.
  kwStoreValueNumber(valueRecord_, chosenToken ? chosenToken : defaultToken);
  return valueRecord_;
}

ND_Parm* kwTokenChoiceParameterGui::value() {
  kwStoreValueNumber(valueRecord_, chosenToken);
  return valueRecord_;
}

void kwTokenChoiceParameterGui::selected(long value) {
  // Stored before changed() runs, so value() already gives the new token to whatever reacts;
  // during a refresh the token is still kept, only the report is skipped.
  chosenToken = static_cast<int32_t>(value);
  if (!refreshing) changed(nullptr, 0);
}

// ---- kwTokenSetParameterGui -----------------------------------------------------

kwTokenSetParameterGui::kwTokenSetParameterGui(pngComponent* owner, int32_t defaultToken)
    : kwTokenChoiceGui(owner, defaultToken) {
  tokens_.reserve(100);
}

bool kwTokenSetParameterGui::holds(int32_t token) const {
  return std::find(tokens_.begin(), tokens_.end(), token) != tokens_.end();
}

void kwTokenSetParameterGui::remove(int32_t token) { std::erase(tokens_, token); }

// Tokens 1 and 4 give 5; an empty set gives 0, not the default token.
ND_Parm* kwTokenSetParameterGui::value() {
  int32_t bits = 0;
  for (int32_t t : tokens_) bits |= t;
  kwStoreValueNumber(valueRecord_, bits);
  return valueRecord_;
}

void kwTokenSetParameterGui::selected(long value) {
  const auto token = static_cast<int32_t>(value);
  // Keeps the tokens unique and reports no change for one already held.
  if (holds(token)) return;
  tokens_.push_back(token);
  if (!refreshing) changed(nullptr, 0);
}

void kwTokenSetParameterGui::deselected(long value) {
  const auto token = static_cast<int32_t>(value);
  if (!holds(token)) return;
  remove(token);
  if (!refreshing) changed(nullptr, 0);
}

// ---- tool bar buttons -----------------------------------------------------------

namespace {
// A latch the program set is shown, not chosen: only the user's presses
// count.
bool pressedByUser(kwWidget* button) {
  // The isA() test must pass before callers cast the widget to kwToolbarButton.
  return button && !button->settingValue && button->isA(kwToolbarButton::kwToolbarButtonkwToolbarButton);
}
}  // namespace

kwToolbarTokenGui::kwToolbarTokenGui(pngComponent* owner, int32_t defaultToken)
    : kwTokenChoiceParameterGui(owner, defaultToken) {
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
}

void kwToolbarTokenGui::buttonPressed(kwWidget* button) {
  if (pressedByUser(button)) selected(static_cast<kwToolbarButton*>(button)->value());
}

kwToolbarTokenSetGui::kwToolbarTokenSetGui(pngComponent* owner, int32_t defaultToken)
    : kwTokenSetParameterGui(owner, defaultToken) {
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
}

void kwToolbarTokenSetGui::buttonPressed(kwWidget* button) {
  if (!pressedByUser(button)) return;
  auto* b = static_cast<kwToolbarButton*>(button);
  if (b->isLatched()) selected(b->value());
  else deselected(b->value());
}

// Brings the set in line with the buttons without calling changed(). With buttons 1, 2 and 4 and
// the set {1, 2}, a value that leaves 2 and 4 latched gives {2, 4}. A null value leaves the set as
// it was, and held tokens that no button carries stay in it.
void kwToolbarTokenSetGui::showValue(ND_Parm* value) {
  if (!value || items_.empty()) return;
  for (kwWidget* w : items_) {
    if (!w->isA(kwToolbarButton::kwToolbarButtonkwToolbarButton)) continue;
    auto* b = static_cast<kwToolbarButton*>(w);
    // Must come before isLatched() is read, since the set follows the latches as they stand after
    // the value is shown.
    b->showParameter(value, converter());
    const int32_t token = b->value();
    if (b->isLatched() && !holds(token)) tokens_.push_back(token);
    else if (!b->isLatched() && holds(token)) remove(token);
  }
}
