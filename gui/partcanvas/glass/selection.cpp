#include "gui/partcanvas/glass/selection.h"

#include <algorithm>

#include "gui/partcanvas/glass/glass.h"

namespace {
SelectionList::Receiver selectionReceiver = nullptr;
}

void SelectionList::setReceiver(Receiver receiver) { selectionReceiver = receiver; }

void SelectionList::select(IGlass* glass) {
  if (!glass || contains(glass)) return;
  // All under one parent, and several only under a canvas.
  if (!glasses_.empty() && (glasses_.front()->parent() != glass->parent() || !glass->parent() ||
                            !glass->parent()->isCanvas()))
    clear();
  glasses_.push_back(glass);
  glass->setSelected(true);
  if (selectionReceiver) selectionReceiver(glass, true, glasses_.size() == 1);
}

void SelectionList::selectExclusive(IGlass* glass) {
  clear();
  select(glass);
}

void SelectionList::deselect(IGlass* glass) {
  const auto it = std::find(glasses_.begin(), glasses_.end(), glass);
  if (it == glasses_.end()) return;
  glasses_.erase(it);
  glass->setSelected(false);
  // The anchor lasts until the selection is empty.
  if (glasses_.empty()) anchor_ = nullptr;
  if (selectionReceiver) selectionReceiver(glass, false, true);
}

void SelectionList::forget(IGlass* glass) {
  deselect(glass);
  if (anchor_ == glass) anchor_ = nullptr;
}

void SelectionList::clear() {
  // Each glass is told, as when it is deselected alone; the list is taken
  // first so that a receiver sees it empty.
  const std::vector<IGlass*> was = std::move(glasses_);
  glasses_.clear();
  anchor_ = nullptr;
  for (IGlass* glass : was) {
    glass->setSelected(false);
    if (selectionReceiver) selectionReceiver(glass, false, true);
  }
}

bool SelectionList::contains(const IGlass* glass) const {
  return std::find(glasses_.begin(), glasses_.end(), glass) != glasses_.end();
}

void SelectionList::setAnchor(IGlass* glass) {
  if (!glasses_.empty()) anchor_ = glass;
}

bool SelectionList::showsAsAnchor(const IGlass* glass) const {
  if (!glass || !contains(glass)) return false;
  return anchor_ == glass || (!contains(anchor_) && glasses_.front() == glass);
}

IGlass* SelectionList::parent() const { return glasses_.empty() ? nullptr : glasses_.front()->parent(); }
