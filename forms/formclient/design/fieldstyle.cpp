#include "forms/formclient/design/fieldstyle.h"

#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"

namespace fieldstyle {

namespace {

bool conditioned(const ND_Keyword* keyword) {
  return keyword && keyword->condKind == COND_INDICATORS && keyword->condition.ind;
}

// The first indicator of the current set, when the set has any on.
std::unique_ptr<ConditionIndicatorNode> currentIndicators() {
  ND_IndSet* set = IndicatorSetNode::current();
  if (!set) return nullptr;
  std::unique_ptr<ConditionIndicatorNode> first(IndicatorSetNode(set).getFirstIndicator());
  if (first && first->pnode() && reinterpret_cast<ND_Ind*>(first->pnode())->indCount > 0) return first;
  return nullptr;
}

// A keyword made now holds under the current set's indicators.
void conditionNew(ND_Keyword* keyword) {
  if (auto first = currentIndicators()) first->setIndicatorsToKeyword(keyword);
}

}  // namespace

int setColor(ND_Field* field, short shown, short color) {
  if (color == shown) return 1;
  FieldNode node(field);
  const tokens newToken = KeywordNode::mapColorToToken(color);
  ND_Keyword* existingNew = newToken ? node.findCompositeKeyword(TK_COLOR, newToken, nullptr) : nullptr;
  const tokens oldToken = KeywordNode::mapColorToToken(shown);
  ND_Keyword* existingOld = oldToken ? node.findCompositeKeyword(TK_COLOR, oldToken, nullptr) : nullptr;
  // The default colour is no COLOR keyword: the one that gives the colour
  // now goes (rewritten, it would hold no colour).
  if (existingOld && !newToken) {
    KeywordNode(existingOld).logicallyDelete(field, 1);
    return 1;
  }
  // The keyword that gives the colour now changes its colour.
  if (existingOld && !existingNew) {
    KeywordNode(existingOld).setColorParm(color);
    return 1;
  }
  if (!newToken) return 1;
  const bool underIndicators = currentIndicators() != nullptr;
  // A COLOR of that colour under other indicators would need the two
  // conditions merged into one keyword.
  if (existingNew && conditioned(existingNew) && underIndicators) return 0;
  ND_Keyword* made = node.createKeyword(TK_COLOR, newToken, 1, nullptr);
  if (!made) return 0;
  conditionNew(made);
  if (existingNew) {
    if (!conditioned(existingNew) && underIndicators) KeywordNode(made).removeIndicators();
    KeywordNode(existingNew).logicallyDelete(field, 1);
  }
  return 1;
}

int setAttribute(ND_Field* field, unsigned short shown, unsigned short bit, int on) {
  FieldNode node(field);
  const bool printer = DDSModel::isPRTF() != 0;
  tokens token = KeywordNode::mapDspAtrToToken(bit);
  tokens keywordToken = TK_DSPATR;
  if (printer) {
    if (bit != 0x0004 && bit != 0x0001) return 0;
    keywordToken = bit == 0x0004 ? TK_PRTF_HIGHLIGHT : TK_PRTF_UNDERLINE;
  }
  // Protecting is for fields the user types into.
  if (bit == 0x0080 && node.fieldUsage() != 'B' && node.fieldUsage() != 'I') return 1;
  if (!printer && !token) return 0;
  ND_Parm* parm = nullptr;
  ND_Keyword* keyword = printer ? node.findKeyword(keywordToken) : node.findCompositeKeyword(TK_DSPATR, token, &parm);
  const bool several = !printer && keyword && parm && (parm->next || parm != keyword->firstParm);
  const bool isShown = (shown & bit) != 0;
  if (on && !isShown) {
    const bool underIndicators = currentIndicators() != nullptr;
    if (!keyword) {
      ND_Keyword* made = printer ? node.createKeyword(keywordToken, 0, nullptr, 1)
                                 : node.createKeyword(TK_DSPATR, token, 0, nullptr);
      if (!made) return 0;
      conditionNew(made);
      return 1;
    }
    // The attribute is there under other indicators: their conditions
    // would have to be merged.
    if (conditioned(keyword) && underIndicators) return 0;
    if (several) {
      ND_Keyword* made = node.createKeyword(TK_DSPATR, token, 0, nullptr);
      if (!made) return 0;
      conditionNew(made);
      KeywordNode(keyword).deleteParameter(parm, 1);
      return 1;
    }
    // Conditioned under indicators the current set does not have on: it
    // applies always from now on.
    if (conditioned(keyword)) KeywordNode(keyword).removeIndicators();
    return 1;
  }
  if (!on && isShown && keyword) {
    if (several) KeywordNode(keyword).deleteParameter(parm, 1);
    else KeywordNode(keyword).logicallyDelete(field, 1);
  }
  return 1;
}

}  // namespace fieldstyle
