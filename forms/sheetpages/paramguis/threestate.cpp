#include "forms/sheetpages/paramguis/threestate.h"

#include <algorithm>

#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kw3StatesGui)

// Choices 0 no parameter, 1 the first token, 2 the other token show as a
// half-checked (indeterminate), a checked and a clear box: the box numbers
// its looks the same way (0 half-checked, 1 checked, 2 clear), so a choice
// is the box's state.

kw3StatesGui::kw3StatesGui(pngComponent* owner, kw3StateCheckBox* box, kwStaticText* stateText,
                           unsigned long clearTextId, unsigned long firstTextId, unsigned long secondTextId)
    : kwSimpleParameterGui(owner, box, new kwWidgetEventHandler(nullptr), nullptr, nullptr), stateText(stateText) {
  add(stateText);
  const unsigned long ids[3] = {clearTextId, firstTextId, secondTextId};
  // Wide enough for the longest text in the text's own font, and a frame,
  // so that no choice is cut.
  IWindow* shown = stateText->control();
  unsigned long widest = 0;
  for (int i = 0; i < 3; ++i) {
    texts[i] = kwResourceText(ids[i], std::to_string(ids[i]).c_str());
    widest = std::max(widest, shown->font().textWidth(texts[i]));
  }
  shown->setMinimumSize(ISize(static_cast<long>(widest) + 8, shown->minimumSize().height()));
}

kw3StateCheckBox* kw3StatesGui::box() const { return static_cast<kw3StateCheckBox*>(widget_); }

int kw3StatesGui::choice() const { return box()->state(); }

void kw3StatesGui::showChoice(int c) {
  box()->setState(c);
  stateText->control()->setText(texts[c]);
}

void kw3StatesGui::showValue(ND_Parm* value) {
  auto* component = static_cast<kw3StatesComponent*>(owner_);
  if (!value)
    showChoice(0);
  else
    showChoice(component && value->parmValue.token == static_cast<uint16_t>(component->first()) ? 1 : 2);
}

ND_Parm* kw3StatesComponent::findParameter(int) {
  const int k = parameterKind();
  if (!k || !keyword) return nullptr;
  for (ND_Parm* p = keyword->findParameterOfKind(static_cast<par_type>(k)); p; p = p->next)
    if (p->parmType == k && (p->parmValue.token == static_cast<uint16_t>(firstToken) ||
                             p->parmValue.token == static_cast<uint16_t>(secondToken)))
      return p;
  return nullptr;
}

int kw3StatesComponent::store(pngGui* g) {
  if (!keyword || !g || g != gui) return 0;
  const int c = static_cast<kw3StatesGui*>(g)->choice();
  ND_Parm* existing = findParameter(1);
  if (c == 0) {
    if (!existing) return 0;
    keyword->deleteParameter(existing, 1);
    return 1;
  }
  const tokens token = c == 1 ? firstToken : secondToken;
  if (!existing) return keyword->createParameter(token, 0, 0) ? 1 : 0;
  return keyword->replaceParameter(existing, token, 0);
}
