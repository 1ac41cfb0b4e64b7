/*
 * Ties selectors, key numbers and mouse events to the parameters of their keyword, and fills the
 * two lists the user picks events and keys from. The components work on parameters in the
 * keyword's own chain, so a result of 0 or null means nothing was written or found. The lists give
 * each entry a number along with its text, and that number does not always follow the order shown.
 */
#include "forms/sheetpages/paramguis/choicecomponents.h"

#include <string>
#include <vector>

#include "forms/sheetpages/kit/selectors.h"

namespace {
constexpr unsigned kMousebuttonKeyword = 145;
}  // namespace

// ---- alternatives -------------------------------------------------------------

void kwSelectorGroupComponent::load(pngGui* gui) {
  // The base load has to come first, since the selection tested below is what the selectors have
  // just read.
  kwParameterComponent::load(gui);
  std::vector<kwComponentSelector*> group;
  for (pngGui* g : guis_)
    if (g->isA(kwComponentSelector::kwComponentSelectorkwComponentSelector))
      group.push_back(static_cast<kwComponentSelector*>(g));
  kwComponentSelector* chosen = nullptr;
  // If several are selected, the last one wins. With none selected every box is enabled, so a
  // reload also frees boxes that an earlier choice had disabled.
  for (kwComponentSelector* s : group)
    if (s->control() && s->control()->isSelected()) chosen = s;
  for (kwComponentSelector* s : group) s->enableBox(!chosen || s == chosen ? 1 : 0);
}

// ---- mouse events --------------------------------------------------------------

int KeyNumberComponent::store(pngGui*) {
  ND_Parm *v = nullptr, *p = nullptr;
  if (!valueAndParameter(v, p)) return 0;
  // num16 already holds a token here, not the key number typed, hence the plain cast.
  return keyword->replaceParameterKeyToken(p, static_cast<tokens>(v->parmValue.num16), 0);
}

ND_Parm* KeyNumberComponent::createParameter() {
  if (!keyword || !gui) return nullptr;
  ND_Parm* v = gui->sourceValue();
  if (!v) return nullptr;
  // The key leads the keyword's parameters.
  ND_Parm* p = keyword->createParameter(static_cast<tokens>(v->parmValue.num16), 1, 1);
  return p;
}

ND_Parm* kwMOUBTN_EventComponent::findParameter(int) {
  if (!keyword) return nullptr;
  int seen = 0;
  // The walk follows every later parameter, so the kind is tested again on each. For position 2
  // the first event only raises seen to 1, and the next one is returned.
  for (ND_Parm* p = keyword->findParameterOfKind(static_cast<par_type>(PAR_MOUSE_EVENT)); p; p = p->next)
    if (p->parmType == PAR_MOUSE_EVENT && ++seen == position) return p;
  return nullptr;
}

// ---- lists -------------------------------------------------------------------

kwMouseEventList::kwMouseEventList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                                   uint32_t rowSpan)
    : kwComboBox(canvas, column, row, columnSpan, rowSpan) {
  static const char* const kEvents[] = {"*ULP", "*ULR", "*ULD", "*UMP", "*UMR", "*UMD", "*URP", "*URR", "*URD",
                                        "*SLP", "*SLR", "*SLD", "*SMP", "*SMR", "*SMD", "*SRP", "*SRR", "*SRD"};
  int value = 0;
  // Codes follow the table order from 1, so moving an entry changes its code: *SLP, the tenth, is
  // 10.
  for (const char* e : kEvents) addItem(IString(e), ++value);
}

kwEventKeyList::kwEventKeyList(unsigned keywordId, IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                               uint32_t columnSpan, uint32_t rowSpan)
    : kwComboBox(canvas, column, row, columnSpan, rowSpan) {
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int n = 1; n <= 24; ++n) addItem(IString("CA" + two(n)), n);
  // CF01 gets 24 + 1 = 25 and CF24 gets 48.
  for (int n = 1; n <= 24; ++n) addItem(IString("CF" + two(n)), 24 + n);
  addItem(IString("CLEAR"), 55);
  if (keywordId == kMousebuttonKeyword)
    for (int n = 0; n <= 15; ++n) addItem(IString("E" + two(n)), 56 + n);
  // Sorted by name for display, so each code is spelled out instead of counted.
  const std::pair<const char*, int> rest[] = {{"ENTER", 49}, {"HELP", 52},     {"HOME", 53},
                                              {"PRINT", 54}, {"ROLLDOWN", 51}, {"ROLLUP", 50}};
  for (const auto& [name, code] : rest) addItem(IString(name), code);
}
