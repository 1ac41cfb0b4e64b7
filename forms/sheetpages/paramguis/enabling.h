// The enabling rules the field pages apply to a GUI of a keyword that not
// every field may carry, and the refresh of a holder's one or two
// components.
#pragma once

#include "forms/formmodel/anynode.h"

class pngComponent;
class pngGui;

// Enabled unless the node has VARLEN without an allocated length above 0;
// a float field never.
int varlenAllows(AnyNodeWithKeywords& node);
// Enabled unless the node is a date, time or timestamp field.
int dateTimeAllows(AnyNodeWithKeywords& node);

// Enables or disables the GUI by the rule, then shows its value again.
void enableUnlessVarlen(AnyNodeWithKeywords& node, pngGui& gui);
void enableUnlessDateTime(AnyNodeWithKeywords& node, pngGui& gui);

// Each component shows its keyword's value again; the second may be
// missing.
void refreshBoth(pngComponent* first, pngComponent* second = nullptr);
