// Parts dragged from a design editor and dropped on one of the same
// process: the drag carries a transfer of the source's selection; the drop
// copies the parts (Ctrl) or moves them, inside the editor or out of
// another one, with the cursored part's corner where the drag let go.
#include <QApplication>

#include <algorithm>
#include <memory>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"

std::optional<IDMItem> IDesedit::transferItem() {
  // With the button held, the drag starts only once the pointer has taken
  // the moved parts out of the window; inside it they move as before.
  const bool held = QApplication::mouseButtons() != Qt::NoButton;
  QWidget* design = getDesWin();
  if (held && (action_ != Action::kMove || !design || design->rect().contains(lastPoint_))) return std::nullopt;
  IGlass* cursored = cursoredGlass_;
  if (!cursored || cursored == designGlass_ || !cursored->part()) return std::nullopt;
  std::string classes;
  if (cursored->isSelected()) {
    for (IGlass* g : selection_.glasses()) {
      if (g == designGlass_ || !g->isMoveable()) return std::nullopt;
      classes += std::string(classes.empty() ? "" : " ") + "1 " + g->part()->get_s_ClassName(ev_);
    }
  } else {
    if (!cursored->isMoveable()) return std::nullopt;
    classes = std::string("1 ") + cursored->part()->get_s_ClassName(ev_);
  }
  dragHotSpot_ = held ? pressPoint_ - cursored->rectInDesign().topLeft() : QPoint();
  // The editor's own move of the parts ends: the drag carries them now.
  action_ = Action::kNone;
  actionGlass_ = nullptr;
  setDEDragSource(this);
  const bool copy = (held ? heldModifiers_ : 0) & kModCtrl;
  return IDMItem(classes, {rendering::kTransferPart}, copy ? IDMItem::kOpCopy : IDMItem::kOpDefault);
}

void IDesedit::carryOutTransfer(IDesedit& source, IGlass* target, PWindow* before, QPoint point, bool copy) {
  IGlass* cursored = source.cursoredGlass();
  if (!cursored || !cursored->part() || !target || !target->part()) return;
  const DWaitPointerManager wait;
  // The cursored part alone when it is not selected.
  if (!cursored->isSelected()) source.selectGlass(cursored, 1);
  std::vector<IGlass*> glasses(source.selection().glasses().begin(), source.selection().glasses().end());
  std::erase(glasses, source.pdesignGlassAsGlass());
  if (glasses.empty()) return;
  // The cursored part's corner goes where the drag let go, snapped in the
  // target; the others keep their places to it.
  const QPoint corner = cursored->rectInDesign().topLeft();
  const QPoint delta = snapped(point - source.dragHotSpot_, target) - corner;
  long index = before ? target->part()->getIndexOfPWindow(ev_, before) : -1;
  if (copy) {
    copyParts(glasses, target, delta, index, cursored);
    return;
  }
  IGlass* from = glasses.front()->parent();
  // A canvas places its children itself: a moved part goes to its end.
  if (target->isCanvas() || !from || from->isCanvas()) index = -1;
  if (&source == this) {
    if (from != target) {
      moveIntoParent(glasses, target, delta, index);
      return;
    }
    if (delta == QPoint()) return;
    std::vector<std::pair<IGlass*, QRect>> moves;
    for (IGlass* g : glasses)
      if (g->isMoveable()) moves.emplace_back(g, g->rectInDesign().translated(delta));
    moveParts(moves);
    return;
  }
  // Out of another editor: the parts leave it and are made again here,
  // with their IDs and names, under the target.
  for (IGlass* g : glasses)
    if (g->parent() != from || !g->isMoveable()) return;
  if (!isMoveValid(target, &source, 0)) return;
  const unsigned long targetId = target->part()->_get_ul_ID(ev_);
  PWindow* oldParent = from->part();
  const unsigned long cursoredId = cursored->part()->_get_ul_ID(ev_);
  std::vector<PartLifeOperation::Saved> leaving, arriving;
  std::vector<std::pair<unsigned long, PartRect>> places;
  std::vector<PWindow*> parts;
  for (IGlass* g : glasses) {
    parts.push_back(g->part());
    places.emplace_back(g->part()->_get_ul_ID(ev_), storedRect(target, g->rectInDesign().translated(delta)));
  }
  PartLifeOperation::saveForMove(ev_, parts, targetId, index, leaving, arriving);
  source.deselectAll();
  PartLifeOperation(&source, false, std::move(leaving)).redo();
  // A parent that goes with its last child goes when the last one left.
  if (oldParent && oldParent != source.getPWindow() && oldParent->isDeleteWithLastChildType(ev_) &&
      !oldParent->getNextShallowPWindow(ev_, 0, 1))
    source.removeParts({oldParent});
  // The source's history names parts that are not its own any more.
  source.undoList().clear();
  PartLifeOperation(this, true, std::move(arriving)).redo();
  selection_.clear();
  for (const auto& [id, rect] : places) {
    PWindow* part = partWithId(id);
    if (!part) continue;
    // A name this window holds already is given anew.
    const std::string name = part->_get_s_Name(ev_) ? part->_get_s_Name(ev_) : "";
    for (const auto& g : glasses_)
      if (g->part() != part && g->part()->_get_s_Name(ev_) && name == g->part()->_get_s_Name(ev_)) {
        manager_.initializeUniqueAttributes_E(part, false, true);
        break;
      }
    MoveOperation(this, id, rect, rect).redo();
    if (IGlass* g = glassOf(part)) selection_.select(g);
  }
  if (IGlass* g = glassOf(partWithId(cursoredId))) {
    selection_.setAnchor(g);
    setcursoredGlass(g, 1);
  }
}
