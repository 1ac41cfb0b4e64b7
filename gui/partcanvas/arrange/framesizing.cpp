/*
 * Moves and sizes the designed window by tracking its geometry in the coordinates of its sizing
 * frame and passing the outcome to the editor. The two tracked commands stop early when a window
 * or the design glass is missing or the window is maximized, and a cancelled or unchanged result
 * makes no edit. A tracked size goes on through sizeDesignedWindowTo, so direct callers of that
 * function meet the same bounds.
 */
#include "gui/partcanvas/arrange/framesizing.h"

#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"

QSize designWindowMinimum(const IDesedit& editor, QSize least) {
  IGlass* client = editor.pclientAreaGlass();
  if (!client || !client->isCanvas() || !getVProfileObject()->restrictDesignWindowSize()) return least;
  for (IGlass* part : client->children()) {
    const QRect r = part->rectInDesign();
    // Each part can only raise the minimum. A part at x 40 with width 60 asks for a width of 100,
    // while empty rectangles ask for nothing.
    if (!r.isEmpty()) least = least.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
  }
  return least;
}

bool mayDesignWindowBeSized(const IDesedit& editor) { return editor.maximized() == 0; }

void moveDesignedWindow(IDesedit& editor) {
  QWidget* frame = editor.sizingFrame();
  QWidget* live = editor.getDesWin();
  if (!frame || !live || !editor.pdesignGlassAsGlass() || !mayDesignWindowBeSized(editor)) return;
  const QRect start = live->geometry();
  // The reach runs from minus the largest extent to twice that extent on both axes, so the window
  // can also move left of and above the frame's origin.
  const QRect reach(-kDesignWindowLargest, -kDesignWindowLargest, 3 * kDesignWindowLargest, 3 * kDesignWindowLargest);
  // With the grid snapping the window's moves keep to the reach.
  const std::uint16_t flags = kTrackMove | kTrackPointerToCentre | (editor.isSnapToGrid() ? kTrackSnap : 0);
  const QRect moved = trackInWindow(editor, frame, start, reach, flags, QSize(1, 1), QSize(1, 1));
  if (moved.isNull() || moved.topLeft() == start.topLeft()) return;
  editor.moveDesignedWindowBy(moved.topLeft() - start.topLeft());
}

void sizeDesignedWindow(IDesedit& editor) {
  QWidget* frame = editor.sizingFrame();
  QWidget* live = editor.getDesWin();
  IGlass* design = editor.pdesignGlassAsGlass();
  if (!frame || !live || !design || !mayDesignWindowBeSized(editor)) return;
  // The window is tracked in its frame's coordinates, so that it may grow
  // beyond its present size.
  const QRect start = live->geometry();
  const QRect reach(0, 0, kDesignWindowLargest, kDesignWindowLargest);
  const QRect sized = trackInWindow(editor, frame, start, reach, 0, QSize(1, 1),
                                    designWindowMinimum(editor, kDesignWindowLeastByKeys));
  if (sized.isNull() || sized.size() == start.size()) return;
  sizeDesignedWindowTo(editor, sized.size());
}

void sizeDesignedWindowTo(IDesedit& editor, QSize size) {
  IGlass* design = editor.pdesignGlassAsGlass();
  if (!design || !mayDesignWindowBeSized(editor)) return;
  // The upper bound is applied last and wins when parts reach beyond it. A requested 2 x 900
  // becomes 5 x 900 when no part asks for more.
  const QSize bounded = size.expandedTo(designWindowMinimum(editor, kDesignWindowLeastByKeys))
                            .boundedTo(QSize(kDesignWindowLargest, kDesignWindowLargest));
  editor.moveParts({{design, QRect(QPoint(0, 0), bounded)}});
}
