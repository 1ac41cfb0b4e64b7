/*
 * Rebuilds the list box from scratch on each refresh; rows are plain text, so later changes to a
 * window show only after another refresh.
 */
#include "gui/kapedesign/partslist.h"

#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"

namespace {
constexpr unsigned long kPartsListId = 15002;
}

ProjectPartsList::ProjectPartsList(IWindow* parent) : list_(std::make_unique<IListBox>(kPartsListId, parent, parent)) {
  list_->setObjectName("partslist");
}

void ProjectPartsList::clear() { list_->removeAll(); }

void ProjectPartsList::refresh(GUIDOManager& parts) {
  clear();
  // Passing 0 starts the walk at the first main window, 1 continues it.
  for (int more = 0;; more = 1) {
    PWindow* window = parts.getNextMainWindow_E(more);
    if (!window) break;
    const char* name = window->_get_s_Name(parts.environment());
    const char* className = window->get_s_ClassName(parts.environment());
    // A null name or class counts as empty text, so the row stays: both null give "  ()".
    list_->addAsLast(IString(name ? name : "") + "  (" + IString(className ? className : "") + ")");
  }
}
