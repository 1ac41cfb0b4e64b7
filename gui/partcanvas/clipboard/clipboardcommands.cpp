// The clipboard commands of the editor: Copy, Cut, Paste and Duplicate on
// the selected parts through the part clipboard. The parts that Paste and
// Duplicate make get their live windows and glasses, become the selection,
// and are one undo entry.
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/partcanvas/arrange/placement.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/persistent.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

ClipBoard clipboardOf(IDesedit& editor) {
  return ClipBoard(editor.manager(),
                   [&editor](unsigned long id, const std::string& detail) { editor.showMessage(id, detail); });
}

// The point in the target's window where pasted parts go: the screen
// point when it lies on the window, else the window's origin.
QPoint pastePoint(IGlass* target, QPoint screen) {
  QWidget* window = target->window();
  if (!window) return {};
  const IPoint p = positionINWindow(IRectangle(0, 0, window->width(), window->height()), window,
                                    IPoint(screen.x(), screen.y()), IPoint());
  return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// Moves pasted parts so that the top left corner of the rectangle around
// them lies at the point of the target's area; they keep their places to
// each other. A part the frame places (a menu bar) keeps its place; a
// pop-up menu stands on the desktop at the point. From the clipboard, while
// parts snap to the grid, each goes to the grid point of the client area
// nearest to its place; from a part file they move as one, the last part
// on the grid.
void placeAt(IDesedit& editor, IGlass* target, const std::vector<PWindow*>& made, QPoint point,
             bool fromClipboard = false) {
  if (made.empty()) return;
  ormel::Environment* ev = editor.environment();
  auto designOf = [&](PWindow* part) {
    return editor.designRect(target, PartRect{part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev),
                                              part->_get_l_Height(ev)});
  };
  QPoint origin = designOf(made.front()).topLeft();
  for (PWindow* part : made) {
    const QPoint corner = designOf(part).topLeft();
    origin = QPoint(std::min(origin.x(), corner.x()), std::min(origin.y(), corner.y()));
  }
  const QPoint shift = target->clientRectInDesign().topLeft() + point - origin;
  IGlass* client = fromClipboard && editor.isSnapToGridOn() ? editor.pclientAreaGlass() : nullptr;
  std::vector<std::pair<PWindow*, QRect>> moves;
  for (PWindow* part : made) {
    if (fromClipboard ? !part->isMoveable(ev) : editor.keepsItsPlace(part)) continue;
    if (std::string(part->get_s_ClassName(ev)) == "KAPESPopUpMenu") {
      editor.placeOnDesktop(part, target->window(), point);
      continue;
    }
    QRect at = designOf(part).translated(shift);
    if (client) at.moveTopLeft(editor.snapped(at.topLeft(), client));
    moves.emplace_back(part, at);
  }
  const QPoint snap =
      fromClipboard || moves.empty() ? QPoint() : editor.anchorSnapOffset(moves.back().second.topLeft(), target);
  for (const auto& [part, at] : moves) {
    const PartRect r = editor.storedRect(target, at.translated(snap));
    part->setPosition(ev, r.left, r.bottom);
  }
}

// Parts just made in the project go again (they could not be shown).
void dropMadeParts(IDesedit& editor, const std::vector<PWindow*>& made) {
  ormel::Environment* ev = editor.environment();
  for (PWindow* part : made) {
    PWindow* parent = part->get_pPWParentNoExceptions(ev);
    try {
      editor.manager().deletePWindow_E(part, parent == unattached<PWindow>() ? nullptr : parent);
    } catch (const MgrException&) {
      // Already gone with its parent.
    }
  }
  ormel::ormelExceptionFree(ev);
}

// Live windows of parts that were just made in the project. Where each
// goes is settled first: when the part model cannot tell, the parts are
// taken out again and nothing is shown (false).
bool showLive(IDesedit& editor, const std::vector<PWindow*>& made) {
  ormel::Environment* ev = editor.environment();
  std::vector<QWidget*> parents;
  try {
    for (PWindow* part : made) {
      IGlass* parentGlass = editor.glassOf(part->get_pPWParentNoExceptions(ev));
      parents.push_back(editor.liveParentFor(part, parentGlass ? parentGlass->window() : nullptr));
    }
  } catch (const MgrException& e) {
    editor.showMessage(resid::kPartsPartFileCannotPlaced, std::to_string(e.errorNumber()));
    dropMadeParts(editor, made);
    return false;
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    PWindow* part = made[i];
    if (!part->get_pIWindow(ev)) {
      const RestoringParts restoring;
      part->restorePWindow(ev, parents[i], -1);
    }
    if (QWidget* live = part->get_pIWindow(ev); live && !live->isWindow()) live->show();  // not a menu's own window
  }
  return true;
}

// The made parts become the selection, the one at `cursorAt` (the first
// when past the end) the cursored part, and one undo entry.
void takeMadeParts(IDesedit& editor, const std::vector<PWindow*>& made, std::size_t cursorAt = 0) {
  if (made.empty()) return;
  ormel::Environment* ev = editor.environment();
  std::vector<PartLifeOperation::Saved> saved;
  if (!showLive(editor, made)) return;
  for (PWindow* part : made) saved.push_back(PartLifeOperation::save(ev, part));
  editor.rebuildGlasses();
  editor.deselectAll();
  for (PWindow* part : made)
    if (IGlass* g = editor.glassOf(part)) editor.selectGlass(g, 0);
  // The cursor moves without bringing the editor forward.
  if (IGlass* g = editor.glassOf(made[cursorAt < made.size() ? cursorAt : 0])) editor.setcursoredGlass(g, 0);
  editor.addDoableOperation(std::make_unique<PartLifeOperation>(&editor, true, std::move(saved)));
}

// The paste of a part file at a point of the target's area: the clipboard
// file through the clipboard (its marker checked under its lock), any other
// design file as it is. The editor first asks whether the file's classes
// may be made there; a target that refuses them hands them to its parent,
// where they go to the target's own place.
std::vector<PWindow*> pastePartFile(IDesedit& editor, const std::string& file, IGlass* target, QPoint point,
                                    int flag) {
  ClipBoard clipboard = clipboardOf(editor);
  const bool own = file == clipboard.fileName();
  PWindow* into = target->part();
  long index = -1;
  // An unreadable file is left to the paste, which tells why.
  if (const std::optional<std::string> list = own ? clipboard.classList() : clipboard.classListOf(file)) {
    IString classes(list->c_str());
    if (editor.mayClassesBeCreated(classes, &into, 0) != creationcheck::kMayBeCreated) {
      if (flag) editor.showMessage(own ? resid::kClipboardNotHere : resid::kPasteFileNotHere, "");
      return {};
    }
    if (into != target->part()) {
      index = into->getIndexOfPWindow(editor.environment(), target->part());
      target = editor.glassOf(into);
      if (!target) return {};
    }
  }
  const std::vector<PWindow*> made =
      own ? clipboard.paste(into, index) : clipboard.pasteFromFile(file, into, index, flag);
  if (made.empty() || !showLive(editor, made)) return {};
  placeAt(editor, target, made, point);
  return made;
}

// Another part of the glass part's class right behind it, shown and made
// one undo entry; a designed window holds one message subfile only.
void createAnotherPart(IDesedit& editor, IGlass* glass) {
  if (!glass || !glass->part()) return;
  PWindow* part = glass->part();
  try {
    if (editor.messageSubfileDropped() && editor.manager().isFrameExtensionType_E(part, nullptr)) {
      editor.showMessage(resid::kOneMessageSubfile, "");
      return;
    }
    PWindow* made = clipboardOf(editor).createAnother(part);
    if (!made) return;
    if (editor.manager().isControlFrameWindowType_E(made, nullptr)) {
      notifyMainWindow1325(editor, made);
      return;
    }
    takeMadeParts(editor, {made});
    made->refreshParentFontAfterDuplicateOrCreateAnother(editor.environment());
  } catch (const MgrException& e) {
    editor.showMessage(resid::kPartsPartFileCannotPlaced, std::to_string(e.errorNumber()));
  }
}

bool clipboardCommand(IDesedit& editor, unsigned long id, bool fromEditor) {
  if (id != editcmd::kCopy && id != editcmd::kCut && id != editcmd::kPaste && id != editcmd::kDuplicate &&
      id != editcmd::kCreateAnother)
    return false;
  const DWaitPointerManager wait;
  if (id == editcmd::kCreateAnother) {
    // The design glass's own is the editor's (a new window of the project).
    const SelectionList& selection = editor.selection();
    IGlass* glass = fromEditor ? editor.cursoredGlass() : selection.empty() ? nullptr : selection.glasses().front();
    if (!glass) return true;
    createAnotherPart(editor, glass);
    editor.focusParentWindow();
    return true;
  }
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
  if (id == editcmd::kCut && !selected.empty() && selected.front() == editor.getPWindow()) {
    // Cutting the designed window closes its editor.
    editor.removeDesignPart(true);
    return true;
  }
  if (id == editcmd::kCopy && !selected.empty() && selected.front() == editor.getPWindow()) {
    // A copy of the designed window goes to the clipboard whole; the main
    // window's Paste makes a new window of it.
    clipboard.copy({editor.getPWindow()});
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
      editor.deleteActedOnParts(fromEditor);
      break;
    case editcmd::kPaste: {
      ormel::Environment* ev = editor.environment();
      IGlass* target = editor.cursoredGlass();
      if (!target) break;
      if (!fromEditor) {
        const IPoint pointer = pointerPosition();
        editor.setPastePoint(QPoint(static_cast<int>(pointer.x()), static_cast<int>(pointer.y())));
      }
      // The window's parts stand in its client area.
      if (target && target->isDesignGlass() && editor.pclientAreaGlass()) target = editor.pclientAreaGlass();
      if (!target || !target->part()) break;
      if (!clipboard.containsNylParts()) {
        editor.showMessage(resid::kClipboardEmpty, "");
        break;
      }
      // A target that refuses the classes hands them to its parent, where
      // they go to the target's own place; refused there too, nothing goes.
      IString classes(clipboard.classList().c_str());
      PWindow* into = target->part();
      if (editor.mayClassesBeCreated(classes, &into, 0) != creationcheck::kMayBeCreated) {
        editor.showMessage(resid::kClipboardNotHere, "");
        break;
      }
      long index = -1;
      if (into != target->part()) {
        index = into->getIndexOfPWindow(ev, target->part());
        target = editor.glassOf(into);
        if (!target) break;
      }
      const QPoint point = pastePoint(target, editor.pastePoint());
      const std::vector<PWindow*> made = clipboard.paste(into, index);
      if (made.empty() || !showLive(editor, made)) break;
      placeAt(editor, target, made, point, true);
      takeMadeParts(editor, made);
      break;
    }
    default: {
      // The copies stand beside the originals: moved by twice the size of
      // the cursored part's handles, right and up.
      // Without a cursored part (no selection frame), by 12 and 12.
      IGlass* cursored = editor.cursoredGlass();
      const QSize handle = cursored && !drawnFrameAllowed(*cursored) ? kStripHandleSize : kDirectHandleSize;
      const QPoint shift = cursored ? QPoint(2 * handle.height(), 2 * handle.width()) : QPoint(12, 12);
      const std::vector<PWindow*> made = clipboard.duplicate(selected);
      ormel::Environment* ev = editor.environment();
      for (PWindow* part : made)
        part->setPosition(ev, part->_get_l_Left(ev) + shift.x(), part->_get_l_Bottom(ev) + shift.y());
      // The copy of the cursored part takes the cursor and refreshes its
      // parent's font.
      const auto at = std::find(selected.begin(), selected.end(), cursored ? cursored->part() : nullptr);
      const std::size_t cursorAt = static_cast<std::size_t>(at - selected.begin());
      takeMadeParts(editor, made, cursorAt);
      if (!made.empty()) made[cursorAt < made.size() ? cursorAt : 0]->refreshParentFontAfterDuplicateOrCreateAnother(ev);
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
