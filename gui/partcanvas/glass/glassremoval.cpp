// Glass removal: when the live windows of parts go, their glasses and those
// of all their descendants leave the editor's glass list, the deepest
// first, so that no glass outlives its window.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

constexpr int kPartRemoved = 1;

// The glasses of the direct children of the glass's part, in child order;
// children without a glass are skipped.
std::vector<IGlass*> childGlasses(const IDesedit& editor, IGlass* glass) {
  // The glasses are gathered before the callers take any of them, so a removal cannot disturb the
  // walk over the children.
  std::vector<IGlass*> found;
  PWindow* part = glass->part();
  ormel::Environment* ev = editor.environment();
  // Passing false starts the walk at the first child, and true goes on to the next one.
  for (PWindow* child = part->getNextShallowPWindow(ev, false, 1); child;
       child = part->getNextShallowPWindow(ev, true, 1))
    if (IGlass* g = editor.glassOf(child)) found.push_back(g);
  return found;
}

// Removes the glasses of the glass's descendant parts from its editor.
void recurseAndRemoveChildren(IGlass* glass, int deleteFlag,
                              std::vector<std::unique_ptr<IGlass>>& kept) {
  // A glass without an editor has no list to be removed from. The recursion runs through
  // removeAllGlasses, which calls this again for each child, so grandchildren reach `kept` before
  // their parents.
  if (!glass || !glass->editor()) return;
  std::vector<IGlass*> children = childGlasses(*glass->editor(), glass);
  if (children.empty()) return;
  for (auto& g : glass->editor()->removeAllGlasses(std::move(children), deleteFlag)) kept.push_back(std::move(g));
}

}  // namespace

IGlass* IDesedit::glassOfMonitor(const IWindowMonitor* monitor) const {
  if (!monitor) return nullptr;
  for (const auto& g : glasses_)
    if (g->part() && g->part()->get_pIWindowMonitor(ev_) == monitor) return g.get();
  return nullptr;
}

void IDesedit::deleteMonitor(IWindowMonitor* monitor) {
  if (IGlass* glass = glassOfMonitor(monitor)) recursiveDeleteGlass(glass, 1);
}

// Detaches the glass from everything here that points to it, and hands it to the caller still
// alive. Deselecting needs that, as it calls setSelected on the glass and tells the selection's
// receiver. A glass not in the list gives null and changes nothing.
std::unique_ptr<IGlass> IDesedit::takeGlass(IGlass* glass) {
  const auto at = std::find_if(glasses_.begin(), glasses_.end(), [glass](const auto& g) { return g.get() == glass; });
  if (at == glasses_.end()) return nullptr;
  std::unique_ptr<IGlass> taken = std::move(*at);
  glasses_.erase(at);
  glassOfPart_.erase(glass->part());
  if (IGlass* parent = glass->parent()) parent->removeChild(glass);
  selection_.forget(glass);
  if (cursoredGlass_ == glass) cursoredGlass_ = glass->parent();
  if (targetGlass_ == glass) targetGlass_ = nullptr;
  // An action under way ends with its glass, so that it does not go on with a dangling pointer.
  if (actionGlass_ == glass) {
    actionGlass_ = nullptr;
    action_ = Action::kNone;
  }
  if (clientAreaGlass_ == glass) clientAreaGlass_ = nullptr;
  if (designGlass_ == glass) designGlass_ = nullptr;
  if (creation_.glass == glass) creation_.glass = nullptr;
  if (pane_) {
    pane_->forgetGlass(glass);
    pane_->update();
  }
  return taken;
}

void IDesedit::recursiveDeleteGlass(IGlass* glass, int flag) {
  if (!glass) return;
  for (IGlass* child : childGlasses(*this, glass)) recursiveDeleteGlass(child, flag);
  // The notice is filled in first because the next line destroys the glass: takeGlass returns a
  // temporary that dies with the condition.
  const HierarchyChangeMessage notice{windowID(), glass->part()->_get_ul_ID(ev_), kPartRemoved};
  if (!takeGlass(glass)) return;
  HierarchyChangeMessage::sendHCMessage(parent_, kMsgHierarchyChanged, notice);
}

std::vector<std::unique_ptr<IGlass>> IDesedit::removeAllGlasses(std::vector<IGlass*> glasses, int deleteFlag) {
  std::vector<std::unique_ptr<IGlass>> kept;
  for (IGlass* glass : glasses) {
    // An earlier entry may have been an ancestor of this one and taken it along. Only addresses
    // are compared, because the glass may already be destroyed.
    const bool held = std::any_of(glasses_.begin(), glasses_.end(), [glass](const auto& g) { return g.get() == glass; });
    if (!held) continue;
    recurseAndRemoveChildren(glass, deleteFlag, kept);
    std::unique_ptr<IGlass> taken = takeGlass(glass);
    // With a delete flag the glass dies at the end of this round. With 0 it goes to the caller,
    // after its descendants.
    if (!deleteFlag && taken) kept.push_back(std::move(taken));
  }
  return kept;
}

// Takes no glass out of the list itself; it commits the edited text and then empties the
// selection.
void IDesedit::removeAllSelGlasses() {
  _commitEditedText();
  deselectAll();
}
