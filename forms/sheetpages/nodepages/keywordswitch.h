// The switch of a node page for whole keywords: a check box or radio button
// whose components are keyword component groups; in force when the node
// carries the first group's keyword.
#pragma once

#include "forms/sheetpages/kit/selectors.h"

class KeywordSwitchSelector : public pngComponentSelector {
 public:
  explicit KeywordSwitchSelector(kwSelectionWidget* widget, kwSelectionWidget* opposite = nullptr)
      : pngComponentSelector(widget, opposite) {}
  int isInForce() override;
};
