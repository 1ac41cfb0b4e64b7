// The switch of a node page for whole keywords: a check box or radio button
// whose components are keyword component groups; in force when the node
// carries the first group's keyword.
#pragma once

#include "forms/sheetpages/kit/selectors.h"

class kwKeywordSelector : public pngComponentSelector {
 public:
  explicit kwKeywordSelector(kwSelectionWidget* widget, kwSelectionWidget* opposite = nullptr)
      : pngComponentSelector(widget, opposite) {}
  int isInForce() override;
};

// A keyword switch whose change the page must follow as a whole: after the
// user switches, the properties window is asked to refresh the current page
// (a switch set by a refresh asks nothing).
class kwPageRefreshSelector : public kwKeywordSelector {
 public:
  using kwKeywordSelector::kwKeywordSelector;
  void selected(long value) override;
  void deselected(long value) override;

 private:
  void askForRefresh();
};
