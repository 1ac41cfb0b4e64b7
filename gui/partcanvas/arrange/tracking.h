// TrackingInfo and trackRectangle: the modal tracking of a move or a size
// of a rectangle over a window with the mouse and the arrow keys. The
// caller describes the operation in the record and reads the result back.
#pragma once

#include <cstdint>

#include "gui/partcanvas/arrange/trackstep.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

class QWidget;

class PLAT_EXPORT TrackingInfo {
public:
  // Rectangles in application coordinates (origin at the bottom left of a
  // window of size `area`); they are kept in window coordinates (origin at
  // the top left).
  TrackingInfo(const IRectangle& start, const IRectangle& limit, const ISize& minimumSize, const ISize& screenSize,
               const ISize& unitSize, const ISize& gridSize, const ISize& keyStep, std::uint16_t flags,
               const ISize& area);
  // The record's rectangle back in application coordinates.
  IRectangle trackedRectangle() const;

  ISize unitSize;
  ISize gridSize;
  ISize keyStep;
  TrackRect rectangle;
  TrackRect limit;
  ISize minimumSize;
  ISize screenSize;
  std::uint16_t flags;
  // The edges a sizing may choose (tracking flags); all unless narrowed.
  std::uint16_t choosableEdges = kTrackMove;
  // After an accepted tracking: Ctrl was held on the release or key that ended it.
  bool endedWithCtrl = false;

private:
  long areaHeight_;
};

// 1 while a tracking runs; the glasses read it.
PLAT_EXPORT int trackingInProgress();

// Tracks until the starting button is let go or Enter (accepted: 1, the
// record's rectangle the final one), Escape or a loss of focus (0, the
// record unchanged). `grabPoint` is the window point that corresponds to
// the pointer when flag 0x100 does not put the pointer on the centre.
PLAT_EXPORT int trackRectangle(QWidget* window, TrackingInfo& info, QWidget* captureWindow, const IPoint& grabPoint);
