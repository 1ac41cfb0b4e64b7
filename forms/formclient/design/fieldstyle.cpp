#include "forms/formclient/design/fieldstyle.h"

#include <cstring>
#include <memory>
#include <vector>

#include "forms/formmodel/changeids.h"
#include "forms/formmodel/designermessages.h"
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

constexpr unsigned kMsgTooManyConditions = 24518;  // %1 the field
constexpr unsigned kMostGroups = 9;
enum EntryKind : char { kAnd = 1, kOr = 2, kAndNot = 3, kOrNot = 5 };

}  // namespace

int addIndicators(ND_Ind* list, const IndicatorGroup& group) {
  if (!list || group.empty()) return 0;
  ND_File* file = DDSModel::filePtr();
  const size_t old = list->indCount > 0 && list->indEntries ? static_cast<size_t>(list->indCount) : 0;
  const size_t bytes = 3 * (old + group.size());
  auto* entries = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(bytes)));
  if (!entries) return 1;
  if (old) std::memcpy(entries, list->indEntries, 3 * old);
  for (size_t i = 0; i < group.size(); ++i) {
    char* e = entries + 3 * (old + i);
    // The group's first entry opens an OR group behind those already there.
    const bool opens = i == 0 && old > 0;
    e[0] = group[i].negated ? (opens ? kOrNot : kAndNot) : (opens ? kOr : kAnd);
    e[1] = static_cast<char>('0' + group[i].number / 10);
    e[2] = static_cast<char>('0' + group[i].number % 10);
  }
  if (list->indEntries) ND_Dlt(file, list->indEntries);
  list->indEntries = entries;
  list->indCount = static_cast<int16_t>(old + group.size());
  return 0;
}

unsigned countIndicatorGroups(const ND_Ind* list) {
  unsigned groups = 1;
  for (int i = 0; list && list->indEntries && i < list->indCount; ++i) {
    const char kind = list->indEntries[3 * i];
    if (kind == kOr || kind == kOrNot) ++groups;
  }
  return groups;
}

IndicatorGroup readIndicatorGroup(const ND_Ind* list, int& entry) {
  IndicatorGroup group;
  while (list && list->indEntries && entry < list->indCount && group.size() < kMostGroups) {
    const char* e = list->indEntries + 3 * entry;
    if (!group.empty() && (e[0] == kOr || e[0] == kOrNot)) break;
    group.push_back({(e[1] - '0') * 10 + (e[2] - '0'), e[0] == kAndNot || e[0] == kOrNot});
    ++entry;
  }
  return group;
}

bool sameIndicatorGroup(const IndicatorGroup& a, const IndicatorGroup& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].negated != b[i].negated) return false;
  return true;
}

int mergeConditions(ND_Field* field, ND_Ind* target, const ND_Ind* source) {
  if (!target || !source) return 1;
  const int16_t count = target->indCount;
  // The groups the target holds before the merge.
  std::vector<IndicatorGroup> present;
  for (int at = 0; at < target->indCount && target->indEntries;) present.push_back(readIndicatorGroup(target, at));
  // An empty condition holds no group yet.
  unsigned groups = target->indCount > 0 && target->indEntries ? countIndicatorGroups(target) : 0;
  for (int at = 0; at < source->indCount && source->indEntries;) {
    const IndicatorGroup group = readIndicatorGroup(source, at);
    bool known = false;
    for (const IndicatorGroup& p : present) known = known || sameIndicatorGroup(p, group);
    if (known) continue;
    if (++groups > kMostGroups) {
      showDesignerMessage(kMsgTooManyConditions, {FieldNode(field).name().str().c_str()});
      target->indCount = count;
      return 0;
    }
    if (addIndicators(target, group)) {
      showDesignerMessage(msgid::kOutOfMemory);
      return 0;
    }
    present.push_back(group);
  }
  return 1;
}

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
  ND_Keyword* made = node.createKeyword(TK_COLOR, newToken, 1, nullptr);
  if (!made) return 0;
  conditionNew(made);
  if (!existingNew) return 1;
  int result = 1;
  if (conditioned(existingNew) && underIndicators) {
    // A COLOR of that colour under other indicators: the new keyword holds
    // under both conditions. Refused, it keeps the other's conditions.
    if (!mergeConditions(field, made->condition.ind, existingNew->condition.ind)) {
      std::swap(made->condition, existingNew->condition);
      result = 0;
    }
  } else if (!conditioned(existingNew) && underIndicators) {
    KeywordNode(made).removeIndicators();
  }
  KeywordNode(existingNew).logicallyDelete(field, 1);
  return result;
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
    if (several) {
      // The attribute goes to a keyword of its own, holding under the
      // current indicators and the ones it held under.
      ND_Keyword* made = node.createKeyword(TK_DSPATR, token, 0, nullptr);
      if (!made) return 0;
      conditionNew(made);
      // Refused: both keywords stay, the new one holding under the current
      // indicators and the old one under its own.
      if (underIndicators && conditioned(keyword) &&
          !mergeConditions(field, made->condition.ind, keyword->condition.ind))
        return 0;
      KeywordNode(keyword).deleteParameter(parm, 1);
      return 1;
    }
    if (conditioned(keyword) && underIndicators) {
      // It holds under the current indicators too.
      auto current = currentIndicators();
      const int merged = mergeConditions(field, keyword->condition.ind, reinterpret_cast<ND_Ind*>(current->pnode()));
      KeywordNode(keyword).notifyWithData(changeid::kConditionChanged, nullptr, 1);
      KeywordNode(keyword).notifyParent();
      return merged;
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
