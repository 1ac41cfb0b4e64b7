// The align, size-alike and space commands of the editor: the selected
// parts' stored rectangles go through the arrangement arithmetic, the
// selection takes the order it leaves, and the changed rectangles become
// one undo entry.
#include <QRect>

#include <map>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/arrange/arrange.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"

namespace {

IRectangle storedRectangle(ormel::Environment* ev, PWindow* part) {
  const long left = part->_get_l_Left(ev), bottom = part->_get_l_Bottom(ev);
  return {left, bottom, left + part->_get_l_Width(ev), bottom + part->_get_l_Height(ev)};
}

bool isBox(ormel::Environment* ev, PWindow* part) {
  const ClassEnum type = part->queryControlType(ev);
  return type == ClassEnum::GroupBox || type == ClassEnum::OutlineBox;
}

// The parent's size the parts are distributed across: a canvas's own parent
// stands in for the canvas.
ISize parentSize(ormel::Environment* ev, PWindow* part) {
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  if (parent && parent->queryControlType(ev) == ClassEnum::Canvas && parent->get_pPWParentNoExceptions(ev))
    parent = parent->get_pPWParentNoExceptions(ev);
  if (!parent) return {};
  return {parent->_get_l_Width(ev), parent->_get_l_Height(ev)};
}

bool arrangeCommand(IDesedit& editor, unsigned long id, bool) {
  if (minimumSelection(id) == 0) return false;
  const DWaitPointerManager wait;
  SelectionList& selection = editor.selection();
  ormel::Environment* ev = editor.environment();
  const std::vector<IGlass*> glasses = selection.glasses();
  if (glasses.size() < minimumSelection(id)) return true;
  if ((id == editcmd::kDistributeInParentH || id == editcmd::kDistributeInParentV) &&
      !glasses.front()->part()->get_pPWParentNoExceptions(ev))
    return true;

  ArrangeInput in;
  for (std::size_t i = 0; i < glasses.size(); ++i)
    in.items.push_back({static_cast<int>(i), storedRectangle(ev, glasses[i]->part()), isBox(ev, glasses[i]->part())});
  // The editor names its cursored glass the anchor, selected or not.
  selection.setAnchor(editor.cursoredGlass());
  if (IGlass* anchor = selection.anchor()) {
    for (std::size_t i = 0; i < glasses.size(); ++i)
      if (glasses[i] == anchor) in.anchorKey = static_cast<int>(i);
    if (!in.anchorKey && anchor->part()) in.anchorRect = storedRectangle(ev, anchor->part());
  }
  in.parentSize = parentSize(ev, glasses.front()->part());
  if (arrangeItems(id, in) == ArrangeResult::Refused) return true;

  // The selection in the order the command left; the anchor stays.
  IGlass* anchor = selection.anchor();
  selection.clear();
  for (const ArrangeItem& item : in.items) selection.select(glasses[static_cast<std::size_t>(item.key)]);
  selection.setAnchor(anchor);

  std::vector<std::pair<IGlass*, QRect>> moves;
  for (const ArrangeItem& item : in.items) {
    IGlass* glass = glasses[static_cast<std::size_t>(item.key)];
    const PartRect stored{item.rect.minX(), item.rect.minY(), item.rect.width(), item.rect.height()};
    moves.emplace_back(glass, editor.designRect(glass->parent(), stored));
  }
  editor.moveParts(moves);
  return true;
}

// The menu texts by which scripts and menus name the commands.
const std::map<std::string, unsigned long> kArrangeNames = {
    {"Align bottom", editcmd::kAlignBottom},
    {"Align middle", editcmd::kAlignMiddle},
    {"Align top", editcmd::kAlignTop},
    {"Align left", editcmd::kAlignLeft},
    {"Align center", editcmd::kAlignCenter},
    {"Align right", editcmd::kAlignRight},
    {"Distribute horizontally", editcmd::kDistributeH},
    {"Space horizontally like the cursor", editcmd::kSpaceLikeAnchorH},
    {"Abut horizontally", editcmd::kAbutH},
    {"Distribute vertically", editcmd::kDistributeV},
    {"Space vertically like the cursor", editcmd::kSpaceLikeAnchorV},
    {"Abut vertically", editcmd::kAbutV},
    {"Same width", editcmd::kSameWidth},
    {"Same height", editcmd::kSameHeight},
    {"Same size", editcmd::kSameSize},
    {"Distribute in parent horizontally", editcmd::kDistributeInParentH},
    {"Distribute in parent vertically", editcmd::kDistributeInParentV},
};

// Registered when the library is loaded.
[[maybe_unused]] const bool arrangeCommandsRegistered = [] {
  IDesedit::addCommandHandler(&arrangeCommand);
  for (const auto& [text, id] : kArrangeNames) IDesedit::addCommandName(text, id);
  return true;
}();

}  // namespace
