// The arithmetic of the align, size-alike and space commands (the editor's
// command ids 16503-16537) over the rectangles of the selected parts, in
// selection order. The editor's
// selection hands its glasses' rectangles in, applies the rectangles and the
// order that come back, and records the moves as one undo step. All values
// are in the coordinates of the parts' parent window as the part model
// keeps them (y grows upwards: minimum y is the bottom edge); integer
// arithmetic throughout.
#pragma once

#include <optional>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"


// One selected part: the caller's key for it, its rectangle and whether it
// is a group or outline box (which distribute-in-parent may lay the others
// out in).
struct ArrangeItem {
  int key = 0;
  IRectangle rect;
  bool isBox = false;
};

struct ArrangeInput {
  std::vector<ArrangeItem> items;  // the selection, in its order
  // The anchor: the key of a selected item, or a rectangle of a glass that
  // is not selected (the cursored glass need not be selected).
  std::optional<int> anchorKey;
  std::optional<IRectangle> anchorRect;
  ISize parentSize;  // for distribute-in-parent
};

enum class ArrangeResult {
  Refused,  // fewer items than the command needs, or an unknown command
  Unmoved,  // the command ran but moves nothing (a negative gap)
  Arranged  // rectangles and order may have changed; record the moves
};

// The least number of selected parts each command needs; 0 for an id that
// is no arrange command.
PLAT_EXPORT unsigned minimumSelection(unsigned long command);

// Runs the command over input.items: the rectangles change in place and the
// items are reordered as the selection's order changes.
PLAT_EXPORT ArrangeResult arrangeItems(unsigned long command, ArrangeInput& input);
