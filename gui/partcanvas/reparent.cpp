// Moving parts into another parent with the mouse: the parts leave their
// parent and are made again, with their IDs and names, under the part they
// were released over, at the place they were dragged to. One undo entry
// takes them back.
#include <memory>

#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

// The steps of a move into another parent: the parts leave, arrive and are
// placed; each step needs the one before it, so they are taken back from the
// last to the first.
class ReparentOperation : public DoableOperation {
public:
  ReparentOperation() = default;
  ReparentOperation(const ReparentOperation& other) : DoableOperation() {
    for (const auto& step : other.steps_) add(step->clone());
  }
  void add(std::unique_ptr<DoableOperation> step) { steps_.push_back(std::move(step)); }
  int keepsHistory() const override { return 1; }
  int canRedo() const override { return every(&DoableOperation::canRedo); }
  int canUndo() const override { return every(&DoableOperation::canUndo); }
  int keepsRedoEntries() const override { return 1; }
  std::string description() const override { return "Move into"; }
  std::unique_ptr<DoableOperation> clone() const override { return std::make_unique<ReparentOperation>(*this); }
  std::unique_ptr<DoableOperation> fromCurrentState() const override {
    auto back = std::make_unique<ReparentOperation>();
    for (const auto& step : steps_)
      if (auto led = step->fromCurrentState()) back->add(std::move(led));
    return back;
  }
  int redo() override {
    for (auto& step : steps_)
      if (!step->redo()) return 0;
    return 1;
  }
  int undo() override {
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
      if (!(*it)->undo()) return 0;
    return 1;
  }

private:
  int every(int (DoableOperation::*question)() const) const {
    for (const auto& step : steps_)
      if (!(step.get()->*question)()) return 0;
    return 1;
  }
  std::vector<std::unique_ptr<DoableOperation>> steps_;
};

}  // namespace

IGlass* IDesedit::moveTargetAt(QPoint point) const {
  IGlass* target = glassAt(point);
  // Not into a moved part or one of its descendants.
  for (IGlass* g = target; g; g = g->parent())
    if (selection_.contains(g)) target = g->parent();
  while (target && !target->mayHaveChildren()) target = target->parent();
  return target;
}

bool IDesedit::moveIntoParent(const std::vector<IGlass*>& glasses, IGlass* target, QPoint delta, long index) {
  if (glasses.empty() || !target || !target->part()) return false;
  IGlass* from = glasses.front()->parent();
  for (IGlass* g : glasses)
    if (g->parent() != from || g == designGlass_ || !g->isMoveable()) return false;
  if (!isMoveValid(target, this, 0)) return false;

  const unsigned long targetId = target->part()->_get_ul_ID(ev_);
  std::vector<PartLifeOperation::Saved> leaving, arriving;
  std::vector<std::unique_ptr<MoveOperation>> placing;
  std::vector<PWindow*> parts;
  for (IGlass* g : glasses) {
    PWindow* part = g->part();
    parts.push_back(part);
    const PartRect before{part->_get_l_Left(ev_), part->_get_l_Bottom(ev_), part->_get_l_Width(ev_),
                          part->_get_l_Height(ev_)};
    const PartRect after = storedRect(target, g->rectInDesign().translated(delta));
    placing.push_back(std::make_unique<MoveOperation>(this, part->_get_ul_ID(ev_), before, after));
  }
  PartLifeOperation::saveForMove(ev_, parts, targetId, index, leaving, arriving);
  std::vector<unsigned long> ids;
  for (const auto& saved : leaving) ids.push_back(saved.partId);

  auto move = std::make_unique<ReparentOperation>();
  auto leave = std::make_unique<PartLifeOperation>(this, false, std::move(leaving));
  leave->redo();
  move->add(std::move(leave));
  auto arrive = std::make_unique<PartLifeOperation>(this, true, std::move(arriving));
  arrive->redo();
  move->add(std::move(arrive));
  for (auto& op : placing) {
    op->redo();
    move->add(std::move(op));
  }
  addDoableOperation(std::move(move));
  rebuildGlasses();
  selection_.clear();
  for (unsigned long id : ids)
    if (IGlass* g = glassOf(partWithId(id))) selection_.select(g);
  if (!selection_.empty()) setcursoredGlass(selection_.glasses().back(), 1);
  return true;
}
