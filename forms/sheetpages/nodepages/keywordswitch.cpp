/*
 * Answers whether the switch is in force by asking its first component alone; without components
 * it is not.
 */
#include "forms/sheetpages/nodepages/keywordswitch.h"

#include "forms/sheetpages/kit/groups.h"

int KeywordSwitchSelector::isInForce() {
  if (components_.empty()) return 0;
  pngComponent* first = components_.front();
  if (auto* group = dynamic_cast<kwKeywordComponentGroup*>(first)) return group->findKeyword(0) ? 1 : 0;
  return first->isActive();
}
