// Bulk selection and the Mark inside command: a band tracked inside the
// cursored part selects the children it encloses.
#include "gui/partcanvas/arrange/bulkselect.h"

#include <QCursor>
#include <QWidget>

#include <string>

#include "gui/partcanvas/arrange/tracking.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resourceids.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

// Frames, their client areas and frame extensions are never selected in bulk.
bool selectableInBulk(IDesedit& editor, IGlass* glass) {
  PWindow* part = glass->part();
  // Any one of these marks is enough to exclude a glass. The test for a missing part comes first
  // because the later ones need the part.
  if (!part || glass->isDesignGlass() || glass->isClientArea() || glass == editor.pclientAreaGlass() ||
      part->get_b_IAmClientArea(editor.environment()))
    return false;
  GUIDOManager& project = editor.manager();
  return !project.isControlFrameWindowType_E(part, nullptr) && !project.isFrameExtensionType_E(part, nullptr);
}

// Must run after the last change to the selection, since it looks only at whether the selection is
// empty at that moment.
void keepDesignGlassSelected(IDesedit& editor) {
  if (editor.currentlyActive() && editor.selection().empty())
    editor.selectGlass(editor.pdesignGlassAsGlass(), 1);
}

// Turns a rectangle with y growing downwards into one with y growing upwards. In a window 200
// high, a top of 30 and a height of 40 become y from 130 to 170. The sum of top and height is used
// because QRect::bottom() is one less than that.
IRectangle applicationRect(const QRect& r, int height) {
  return {r.left(), height - (r.top() + r.height()), r.left() + r.width(), height - r.top()};
}

// The inverse of applicationRect, exact only with the same window height: y from 130 to 170 in a
// height of 200 gives back a top of 30 and a height of 40.
QRect designRectOf(const IRectangle& r, int height) {
  return QRect(static_cast<int>(r.minX()), static_cast<int>(height - r.maxY()), static_cast<int>(r.width()),
               static_cast<int>(r.height()));
}

void reportModelFailure(IDesedit& editor, const MgrException& failure) {
  editor.showMessage(resid::kPartModelFailedWhilePartsWere,
                     std::to_string(static_cast<unsigned long>(failure.errorNumber())) + " " +
                         static_cast<const char*>(failure.partName()));
}

}  // namespace

void selectGlassList(IDesedit& editor, const std::vector<IGlass*>& glasses) {
  // The selection is emptied before the list is read, so the list must not be the selection's own
  // storage.
  editor.selection().clear();
  for (IGlass* g : glasses) editor.selectGlass(g, 0);
  keepDesignGlassSelected(editor);
}

void selectGlassesInRectangle(IDesedit& editor, PWindow* parent, const IRectangle& marked) {
  ormel::Environment* ev = editor.environment();
  // Matches are gathered here first, so a model failure halfway through leaves the old selection
  // untouched.
  std::vector<IGlass*> inside;
  try {
    for (const auto& owned : editor.glasses()) {
      IGlass* g = owned.get();
      // selectableInBulk must be asked first: it rejects a glass without a part, and the parent
      // test dereferences the part. Only direct children pass, not parts nested deeper.
      if (!selectableInBulk(editor, g) || g->part()->get_pPWParentNoExceptions(ev) != parent) continue;
      PWindow* p = g->part();
      const long left = p->_get_l_Left(ev), bottom = p->_get_l_Bottom(ev);
      const long right = left + p->_get_l_Width(ev), top = bottom + p->_get_l_Height(ev);
      // With a mark from 0 to 50, a child at 10 with width 40 ends at 50 and is taken; with width
      // 41 it is not.
      if (marked.minX() <= left && marked.minY() <= bottom && right <= marked.maxX() && top <= marked.maxY())
        inside.push_back(g);
    }
  } catch (const MgrException& failure) {
    reportModelFailure(editor, failure);
    return;
  }
  if (inside.empty()) return;
  selectGlassList(editor, inside);
  // The selection is tested again because front() needs an element, and the fallback to the design
  // glass applies only while the editor is active.
  if (!editor.selection().empty()) editor.setcursoredGlass(editor.selection().glasses().front(), 1);
}

void selectGlassesInBand(IDesedit& editor, IGlass* within, const QRect& band) {
  if (!within || !within->part()) return;
  // The band in the stored coordinates of the glass's children.
  const PartRect stored = editor.storedRect(within, band);
  selectGlassesInRectangle(editor, within->part(),
                           IRectangle(stored.left, stored.bottom, stored.left + stored.width,
                                      stored.bottom + stored.height));
}

void selectAllGlasses(IDesedit& editor, PWindow* parent) {
  ormel::Environment* ev = editor.environment();
  std::vector<IGlass*> all;
  try {
    for (const auto& owned : editor.glasses()) {
      IGlass* g = owned.get();
      if (selectableInBulk(editor, g) && (!parent || g->part()->get_pPWParentNoExceptions(ev) == parent))
        all.push_back(g);
    }
  } catch (const MgrException& failure) {
    reportModelFailure(editor, failure);
    return;
  }
  // Unlike the selection by rectangle, finding nothing here still clears the old selection. The
  // cursor goes to the last glass found, not to the first.
  selectGlassList(editor, all);
  if (!all.empty()) editor.setcursoredGlass(all.back(), 0);
}

void toggleGlassSelection(IDesedit& editor, IGlass* glass) {
  if (!glass) return;
  if (editor.selection().contains(glass)) {
    editor.deselectGlass(glass);
    // Only removal can empty the selection, so only this branch needs the fallback. Toggling off a
    // design glass that is selected alone therefore selects it again while the editor is active.
    keepDesignGlassSelected(editor);
  } else {
    editor.selectGlass(glass, 0);
  }
}

QRect trackInDesignWindow(IDesedit& editor, const QRect& rect, const QRect& limit, std::uint16_t flags, QSize cell,
                          std::uint16_t choosable, bool* endedWithCtrl) {
  return trackInWindow(editor, editor.getDesWin(), rect, limit, flags, cell, QSize(1, 1), choosable, endedWithCtrl);
}

QRect trackInWindow(IDesedit& editor, QWidget* window, const QRect& rect, const QRect& limit, std::uint16_t flags,
                    QSize cell, QSize minimum, std::uint16_t choosable, bool* endedWithCtrl) {
  if (!window) return {};
  // One height serves the conversions in both directions; reading it again after the tracking
  // could shift the result if the window had changed.
  const int h = window->height();
  const ISize grid(cell.width(), cell.height());
  // The arrow keys step by whole cells only while the grid snaps, otherwise by one pixel. The cell
  // itself is handed to the tracking in either case.
  const ISize keyStep = editor.isSnapToGrid() ? grid : ISize(1, 1);
  TrackingInfo info(applicationRect(rect, h), applicationRect(limit, h), ISize(minimum.width(), minimum.height()),
                    ISize(IWindow::desktopRect().width(), IWindow::desktopRect().height()), ISize(1, 1), grid, keyStep,
                    flags, ISize(window->width(), h));
  info.choosableEdges = choosable;
  // The pointer stays in the window's own coordinates with y growing downwards, unlike the
  // rectangles in info.
  const QPoint at = window->mapFromGlobal(QCursor::pos());
  // A cancelled tracking returns before endedWithCtrl is written, so the caller has to initialise
  // its flag.
  if (!trackRectangle(window, info, nullptr, IPoint(at.x(), at.y()))) return {};
  if (endedWithCtrl) *endedWithCtrl = info.endedWithCtrl;
  return designRectOf(info.trackedRectangle(), h);
}

namespace {

// Mark inside, on the cursored canvas: the user first places where the
// band starts, moving the canvas's area (the pointer at its middle) by
// pointer or arrow keys a pixel at a time until its top left corner stands
// there; then a band grows from that corner inside the canvas, and the
// children it encloses become the selection. Cancelling either step ends
// the command. On any other part the command does nothing.
bool markInside(IDesedit& editor, unsigned long id, bool) {
  // False is returned only for another command's id. Every later exit returns true, even when
  // nothing was selected or the user cancelled.
  if (id != editcmd::kMarking) return false;
  IGlass* within = editor.cursoredGlass();
  if (!within || !within->isCanvas() || !within->window()) return true;
  // The limit below has the same top left corner and twice the size. For an area of 100 x 80 it is
  // 200 x 160, so the area can shift by 100 and 80 and still fit, which brings its corner to each
  // point of the area.
  const QRect area = within->clientRectInDesign();
  // The corner may go anywhere in the area.
  const QRect placed = trackInDesignWindow(editor, area, QRect(area.topLeft(), area.size() * 2),
                                           kTrackMove | kTrackPointerToCentre, QSize(1, 1));
  if (placed.isNull()) return true;
  // Only the corner of the placed rectangle is used; its size is dropped. With just the right and
  // bottom edges tracked, the corner stays where the user put it.
  const QRect band = trackInDesignWindow(editor, QRect(placed.topLeft(), QSize(kTrackLeastSize, kTrackLeastSize)),
                                         area, kTrackRight | kTrackBottom, editor.grid().cellSizeFor(area));
  if (band.isNull()) return true;
  selectGlassesInBand(editor, within, band);
  return true;
}

// The constant exists for its initialiser, which registers the handler and the name as a side
// effect.
[[maybe_unused]] const bool markInsideRegistered = [] {
  IDesedit::addCommandHandler(&markInside);
  IDesedit::addCommandName("Mark inside", editcmd::kMarking);
  return true;
}();

}  // namespace
