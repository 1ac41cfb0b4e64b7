// PartWindowAdapter: how the editor gives a part a new stored rectangle.
// The part's parent is offered the change first, so that a frame places its
// extension itself; the part's stored geometry follows in either case, and
// a dimension the part does not size itself in is kept. Errors of the part
// model stay here.
#pragma once

#include "gui/partcanvas/doableoperation.h"
#include "platform/win/exports.h"

class PWindow;

class PLAT_EXPORT PartWindowAdapter {
public:
  PartWindowAdapter(ormel::Environment* ev, PWindow* part) : ev_(ev), part_(part) {}

  // Gives the part `rect` (left and bottom in its parent, y up).
  void setRectangle(const PartRect& rect);

private:
  ormel::Environment* ev_;
  PWindow* part_;
};
