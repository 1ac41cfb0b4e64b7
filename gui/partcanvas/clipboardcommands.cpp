// The clipboard commands of the editor: Copy, Cut, Paste and Duplicate on
// the selected parts through the part clipboard. The parts that Paste and
// Duplicate make get their live windows and glasses, become the selection,
// and are one undo entry.
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gui/partcanvas/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/sizingframe.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/selectionframe.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/persistent.h"
#include "platform/classlib/gui/itracking.h"

namespace {

ClipBoard clipboardOf(IDesedit& editor) {
  return ClipBoard(editor.manager(),
                   [&editor](unsigned long id, const std::string& detail) { editor.showMessage(id, detail); });
}

// The glass pasted parts go into: the cursored glass when it holds parts,
// else its parent.
IGlass* pasteTarget(IDesedit& editor) {
  IGlass* g = editor.cursoredGlass();
  if (!g) g = editor.pdesignGlassAsGlass();
  while (g && !g->mayHaveChildren()) g = g->parent();
  return g;
}

// The point in the target's window where pasted parts go: the pointer when
// it lies on the window, else the window's origin.
QPoint pastePoint(IGlass* target) {
  QWidget* window = target->window();
  if (!window) return {};
  const IRectangle area(0, 0, window->width(), window->height());
  const QPoint global = desktopPosition(window);
  const IPoint origin(global.x(), global.y());
  const IPoint p = pointerPosition() - origin;
  return area.contains(p) ? QPoint(static_cast<int>(p.x()), static_cast<int>(p.y())) : QPoint();
}

// Moves pasted parts so that the first one's top left corner lies at the
// point of the target's area; the others keep their places to it.
void placeAt(IDesedit& editor, IGlass* target, const std::vector<PWindow*>& made, QPoint point) {
  ormel::Environment* ev = editor.environment();
  auto designOf = [&](PWindow* part) {
    return editor.designRect(target, PartRect{part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev),
                                              part->_get_l_Height(ev)});
  };
  const QPoint shift = target->clientRectInDesign().topLeft() + point - designOf(made.front()).topLeft();
  for (PWindow* part : made) {
    const PartRect r = editor.storedRect(target, designOf(part).translated(shift));
    part->setPosition(ev, r.left, r.bottom);
  }
}

// Live windows, glasses, the selection and the undo entry of parts that were
// just made in the project.
void showLive(IDesedit& editor, const std::vector<PWindow*>& made) {
  ormel::Environment* ev = editor.environment();
  for (PWindow* part : made) {
    IGlass* parentGlass = editor.glassOf(part->get_pPWParentNoExceptions(ev));
    if (!part->get_pIWindow(ev)) part->restorePWindow(ev, parentGlass ? parentGlass->window() : nullptr, -1);
    if (QWidget* live = part->get_pIWindow(ev); live && !live->isWindow()) live->show();  // not a menu's own window
  }
}

// The made parts become the selection, the one at `cursorAt` (the first
// when past the end) the cursored part, and one undo entry.
void takeMadeParts(IDesedit& editor, const std::vector<PWindow*>& made, std::size_t cursorAt = 0) {
  if (made.empty()) return;
  ormel::Environment* ev = editor.environment();
  std::vector<PartLifeOperation::Saved> saved;
  showLive(editor, made);
  for (PWindow* part : made) saved.push_back(PartLifeOperation::save(ev, part));
  editor.rebuildGlasses();
  editor.deselectAll();
  for (PWindow* part : made)
    if (IGlass* g = editor.glassOf(part)) editor.selectGlass(g, 0);
  if (IGlass* g = editor.glassOf(made[cursorAt < made.size() ? cursorAt : 0])) editor.setcursoredGlass(g, 1);
  editor.addDoableOperation(std::make_unique<PartLifeOperation>(&editor, true, std::move(saved)));
}

// The paste of a part file at a point of the target's area: the clipboard
// file through the clipboard (its marker checked under its lock), any other
// design file as it is.
std::vector<PWindow*> pastePartFile(IDesedit& editor, const std::string& file, IGlass* target, QPoint point,
                                    int flag) {
  ClipBoard clipboard = clipboardOf(editor);
  const std::vector<PWindow*> made = file == clipboard.fileName()
                                         ? clipboard.paste(target->part(), -1)
                                         : clipboard.pasteFromFile(file, target->part(), -1, flag);
  if (made.empty()) return made;
  showLive(editor, made);
  placeAt(editor, target, made, point);
  return made;
}

bool clipboardCommand(IDesedit& editor, unsigned long id, bool fromEditor) {
  if (id != editcmd::kCopy && id != editcmd::kCut && id != editcmd::kPaste && id != editcmd::kDuplicate) return false;
  if (fromEditor && !editor.isCommandValid(id)) {
    // Not now: Paste and Duplicate say so, Copy and Cut only beep.
    if (id == editcmd::kPaste || id == editcmd::kDuplicate)
      editor.showMessage(id == editcmd::kPaste ? resid::kPasteNotPossible : resid::kDuplicateNotPossible, "");
    else
      playWarningBeep();
    return true;
  }
  ClipBoard clipboard = clipboardOf(editor);
  // From the part's own menu or keys: the cursored part alone unless it is
  // selected; from the main window: the selection.
  std::vector<PWindow*> selected;
  if (fromEditor)
    editor.partsToActOn(selected);
  else
    editor.selectedParts(selected);
  if (id == editcmd::kDuplicate && !selected.empty() && selected.front() == editor.getPWindow()) {
    // A copy of the designed window is a new design window of the project:
    // the main window opens an editor for it.
    const std::vector<PWindow*> made = clipboard.duplicate({editor.getPWindow()});
    if (!made.empty()) {
      // The copy stands 15 pixels right of and above the original.
      ormel::Environment* ev = editor.environment();
      made.front()->setPosition(ev, made.front()->_get_l_Left(ev) + 15, made.front()->_get_l_Bottom(ev) + 15);
      notifyMainWindow1325(editor, made.front());
    }
    return true;
  }
  std::erase(selected, editor.getPWindow());
  switch (id) {
    case editcmd::kCopy:
      if (!selected.empty()) clipboard.copy(selected);
      break;
    case editcmd::kCut:
      if (selected.empty()) break;
      clipboard.copy(selected);
      // The removal is the editor's, so that it is one undo entry; a cut
      // asks nothing.
      editor.deleteActedOnParts();
      break;
    case editcmd::kPaste: {
      IGlass* target = pasteTarget(editor);
      if (!target) break;
      // The editor's part-file paste makes the glasses and the undo entry.
      editor.setptargetGlass(target);
      editor.pastePartsAt(clipboard.fileName(), pastePoint(target), 1);
      editor.setptargetGlass(nullptr);
      break;
    }
    default: {
      // The copies stand beside the originals: moved by twice the size of
      // the cursored part's handles, right and up.
      IGlass* cursored = editor.cursoredGlass();
      const QSize handle = cursored && !drawnFrameAllowed(*cursored) ? kStripHandleSize : kDirectHandleSize;
      const std::vector<PWindow*> made = clipboard.duplicate(selected);
      ormel::Environment* ev = editor.environment();
      for (PWindow* part : made)
        part->setPosition(ev, part->_get_l_Left(ev) + 2 * handle.height(), part->_get_l_Bottom(ev) + 2 * handle.width());
      // The copy of the cursored part takes the cursor.
      const auto at = std::find(selected.begin(), selected.end(), cursored ? cursored->part() : nullptr);
      takeMadeParts(editor, made, static_cast<std::size_t>(at - selected.begin()));
      break;
    }
  }
  return true;
}

[[maybe_unused]] const bool clipboardCommandsRegistered = [] {
  IDesedit::addCommandHandler(&clipboardCommand);
  IDesedit::setPartFilePaster(&pastePartFile);
  for (const auto& [text, id] : std::map<std::string, unsigned long>{{"Copy", editcmd::kCopy},
                                                                     {"Cut", editcmd::kCut},
                                                                     {"Paste", editcmd::kPaste},
                                                                     {"Duplicate", editcmd::kDuplicate}})
    IDesedit::addCommandName(text, id);
  return true;
}();

}  // namespace
