/*
 * Reads a switch's state from its front component alone, and posts a page refresh once the base
 * class has handled a change.
 */
#include "forms/sheetpages/props/keywordswitch.h"

#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/props/sheet.h"

int kwKeywordSelector::isInForce() {
  if (components_.empty()) return 0;
  pngComponent* first = components_.front();
  // A front component that is not a keyword group answers for itself.
  if (auto* group = dynamic_cast<kwKeywordComponentGroup*>(first)) return group->findKeyword(0) ? 1 : 0;
  return first->isActive();
}

void kwPageRefreshSelector::selected(long value) {
  kwKeywordSelector::selected(value);
  askForRefresh();
}

void kwPageRefreshSelector::deselected(long value) {
  kwKeywordSelector::deselected(value);
  askForRefresh();
}

void kwPageRefreshSelector::askForRefresh() {
  constexpr unsigned long kRefreshCurrentPage = 1084;
  // Without this test, a refresh that sets the switch could post yet another refresh.
  if (isRefreshing()) return;
  if (PropertiesWindow* window = PropertiesWindow::propWindow()) window->postEvent(kRefreshCurrentPage);
}
