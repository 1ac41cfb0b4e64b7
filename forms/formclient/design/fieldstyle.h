// A field's colour and display attributes as the design page changes them:
// the COLOR and DSPATR keywords of a display file, HIGHLIGHT and UNDERLINE
// of a printer file, made under the current named indicator set when it
// has indicators on. Where a keyword of the colour or attribute holds under
// other indicators, the one keyword holds under both conditions (their OR
// groups merged); past nine groups the change is refused (result 0).
#pragma once

#include <vector>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

namespace fieldstyle {
// One OR group of an indicator condition: up to nine indicators, each
// perhaps negated.
struct ConditionEntry {
  int number;
  bool negated;
};
using IndicatorGroup = std::vector<ConditionEntry>;
// Appends the group to the condition list, as a new OR group when the list
// holds entries; 1 when the list could not grow.
int addIndicators(ND_Ind* list, const IndicatorGroup& group);
// The number of OR groups of the list.
PLAT_TEST_EXPORT unsigned countIndicatorGroups(const ND_Ind* list);
// The group that starts at `entry`; `entry` moves past it.
PLAT_TEST_EXPORT IndicatorGroup readIndicatorGroup(const ND_Ind* list, int& entry);
PLAT_TEST_EXPORT bool sameIndicatorGroup(const IndicatorGroup& a, const IndicatorGroup& b);
// Adds to `target` each group of `source` it does not hold yet; refused
// (message 24518, `target` as it was, result 0) past nine groups.
PLAT_TEST_EXPORT int mergeConditions(ND_Field* field, ND_Ind* target, const ND_Ind* source);


// Gives the field the colour (the design colour codes; -3 the default):
// 1 when it has it now, 0 when refused.
PLAT_TEST_EXPORT int setColor(ND_Field* field, short shown, short color);
// Switches one display attribute bit on or off: 1 when done (or nothing to
// do), 0 when refused.
int setAttribute(ND_Field* field, unsigned short shown, unsigned short bit, int on);

}  // namespace fieldstyle
