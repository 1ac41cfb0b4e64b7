// The Move and Size commands of the editor: the selected parts (Move) or
// the cursored part (Size) are tracked with the keyboard and the mouse in
// the modal tracking loop over the design window (the designed window itself
// over its sizing frame); the tracked rectangle becomes one undo entry.
#include <QApplication>
#include <QRect>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/arrange/trackstep.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/navigation.h"

namespace {

bool moveSelection(IDesedit& editor, bool fromEditor) {
  IGlass* cursored = editor.cursoredGlass();
  // The designed window itself: from its own menu with the cursor on it, or
  // with nothing selected.
  if ((fromEditor && cursored && cursored->isDesignGlass()) || (!fromEditor && editor.selection().empty())) {
    moveDesignedWindow(editor);
    return true;
  }
  // A selection that cannot move: the cursored part or its nearest
  // moveable parent moves instead; the window when there is none.
  const std::vector<IGlass*>& selected = editor.selection().glasses();
  if (!selected.empty() && !selected.front()->isMoveable()) {
    IGlass* instead = cursored;
    while (instead && !instead->isMoveable()) instead = instead->parent();
    if (!instead || instead->isDesignGlass()) {
      moveDesignedWindow(editor);
      return true;
    }
    editor.selectGlass(instead, 1);
  }
  std::vector<IGlass*> moving;
  for (IGlass* g : editor.selection().glasses())
    if (g->isMoveable() && !g->isDesignGlass()) moving.push_back(g);
  if (moving.empty()) {
    QApplication::beep();
    return true;
  }
  IDesedit::SelectionMove move = editor.selectionMoveStart(moving);
  if (move.limit.isNull()) move.limit = editor.getDesWin()->rect();
  // The pointer goes to the group's centre; snapping marks the tracking,
  // and in a canvas the moves go by cells from the snapped start, inside
  // the parent.
  std::uint16_t flags = kTrackMove | kTrackPointerToCentre;
  if (editor.isSnapToGrid()) flags |= kTrackSnapMarked;
  if (move.snaps) flags |= kTrackSnap;
  bool ctrl = false;
  const QRect moved = trackInDesignWindow(editor, move.start, move.limit, flags, move.cell, kTrackMove, &ctrl);
  if (moved.isNull()) return true;
  const QPoint offset = moved.topLeft() - move.from.topLeft();
  // Ctrl held as the tracking ended: the parts are copied there and the
  // originals stay.
  if (ctrl) {
    editor.copyParts(moving, moving.front()->parent(), offset);
    return true;
  }
  if (moved.topLeft() == move.start.topLeft()) return true;
  std::vector<std::pair<IGlass*, QRect>> moves;
  for (IGlass* g : moving) moves.emplace_back(g, g->rectInDesign().translated(offset));
  editor.moveParts(moves);
  return true;
}

bool sizeCursored(IDesedit& editor) {
  IGlass* g = editor.cursoredGlass();
  const Region region = currentRegion(editor);
  if (region == Region::kFrame || (g && g->isDesignGlass())) {
    // The designed window sizes in its frame, never while maximized.
    if (mayDesignWindowBeSized(editor))
      sizeDesignedWindow(editor);
    else
      playWarningBeep();
    return true;
  }
  // A part of the frame's extension sizes when it can, selected or not,
  // and quietly stays as it is when it cannot; a menu never sizes.
  if (region == Region::kFrameExtension) {
    if (!g || g->sizingDirections() == 0) return true;
  } else if (region == Region::kMenu || !g || !g->isSelected() || g->sizingDirections() == 0) {
    playWarningBeep();
    return true;
  }
  IGlass* parent = g->parent();
  const QRect limit = parent ? parent->clientRectInDesign() : editor.getDesWin()->rect();
  // No edge yet: the first key or pointer move chooses the one to size,
  // among those the part lets move (a part that sizes only up and down
  // keeps its width while tracked).
  const unsigned long allowed = g->allowedEdges();
  const std::uint16_t choosable = (allowed & kLeftEdge ? kTrackLeft : 0) | (allowed & kRightEdge ? kTrackRight : 0) |
                                  (allowed & kTopEdge ? kTrackTop : 0) | (allowed & kBottomEdge ? kTrackBottom : 0);
  const QRect start = g->rectInDesign();
  const QRect tracked = trackInDesignWindow(editor, start, limit, 0, editor.grid().cellSizeFor(limit), choosable);
  if (tracked.isNull()) return true;
  // Only the edges the part lets move change.
  const QRect sized = keepFixedEdges(tracked, start, g->allowedEdges());
  if (sized != start) editor.moveParts({{g, sized}});
  return true;
}

bool moveSizeCommand(IDesedit& editor, unsigned long id, bool fromEditor) {
  if (id != editcmd::kMove && id != editcmd::kSize) return false;
  // From the editor's own keys and menus, not while another action runs.
  if (fromEditor && !editor.isCommandValid(id)) {
    playWarningBeep();
    return true;
  }
  if (id == editcmd::kMove) return moveSelection(editor, fromEditor);
  if (id == editcmd::kSize) return sizeCursored(editor);
  return false;
}

[[maybe_unused]] const bool moveSizeCommandsRegistered = [] {
  IDesedit::addCommandHandler(&moveSizeCommand);
  IDesedit::addCommandName("Move", editcmd::kMove);
  IDesedit::addCommandName("Size", editcmd::kSize);
  return true;
}();

}  // namespace
