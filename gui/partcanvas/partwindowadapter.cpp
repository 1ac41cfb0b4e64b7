/*
 * Turns geometry, stacking, focus and visibility requests into calls on the part model. A geometry
 * change first reads what the part has now, then offers the full rectangle to the parent, and
 * reaches the part's own setters only when the parent declines. Changes and geometry reads run
 * inside guarded, so a failing one ends there, while windowRequest and activate call the window
 * directly. Without a part or an environment the requests do nothing and the reads give zeros.
 */
#include "gui/partcanvas/partwindowadapter.h"

#include <QApplication>
#include <QWidget>

#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"

namespace {

// The part's auto-resize answer read as two groups: 0x02, 0x08 and 0x10
// size its width, 0x01, 0x04 and 0x10 its height.
constexpr unsigned long kWidthGroup = 0x02 | 0x08 | 0x10;
constexpr unsigned long kHeightGroup = 0x01 | 0x04 | 0x10;

}  // namespace

int currentlyRestoring = 0;

PartWindowAdapter::~PartWindowAdapter() = default;

// Only the members in this source file use the template, so its definition can stay out of the
// header.
template <typename Call>
bool PartWindowAdapter::guarded(Call call) {
  // An error already pending before the call belongs to someone else and is left in the
  // environment.
  const bool hadError = ev_->_major != ormel::NO_EXCEPTION;
  bool done = true;
  try {
    call();
  } catch (const IException&) {
    done = false;
  }
  // A refusal of the part model (a parent that serves no such child) is
  // no error of the editor's.
  if (!hadError && ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
  return done;
}

// An answer of 0x02 gives width only, 0x01 height only, and 0x10 sets both flags.
void PartWindowAdapter::groups(bool& width, bool& height) {
  const unsigned long answer = part_->isAutoResizable(ev_);
  width = (answer & kWidthGroup) != 0;
  height = (answer & kHeightGroup) != 0;
}

// For a 200 by 50 part with only w set, a request for 300 by 80 becomes 300 by 50. Equal flags
// leave both values as passed.
void PartWindowAdapter::keepUnsized(bool w, bool h, long& width, long& height) {
  if (w == h) return;
  long nowWidth = 0, nowHeight = 0;
  part_->getSize(ev_, nowWidth, nowHeight);
  if (!h) height = nowHeight;
  if (!w) width = nowWidth;
}

// Callers run this inside guarded; if the parent throws, their own fallback on the part is skipped
// too.
bool PartWindowAdapter::offeredToParent(long x, long y, long width, long height) {
  PWindow* parent = part_->get_pPWParentNoExceptions(ev_);
  if (!parent || parent == unattached<PWindow>()) return false;
  // A notebook page keeps its children in place itself: it serves every
  // change by placing the child where it is asked to.
  if (const M_PWindow* meta = parent->metaclassObject(); meta && meta->isNotebookPageType(ev_)) {
    part_->setSizeAndPosition(ev_, width, height, x, y);
    return true;
  }
  // Width and height first: the values a frame reads as its extension's size.
  return parent->setChildSizeAndPosition(ev_, part_, width, height, x, y);
}

void PartWindowAdapter::size(long& width, long& height) {
  width = height = 0;
  if (!part_ || !ev_) return;
  // Cleared again because getSize may have written one value before it threw.
  if (!guarded([&] { part_->getSize(ev_, width, height); })) width = height = 0;
}

void PartWindowAdapter::position(long& x, long& y) {
  x = y = 0;
  if (!part_ || !ev_) return;
  if (!guarded([&] { part_->getPosition(ev_, x, y); })) x = y = 0;
}

// Two separate guarded reads: one pair can be zero after a failure while the other holds real
// values.
PartRect PartWindowAdapter::rectangle() {
  PartRect r;
  position(r.left, r.bottom);
  size(r.width, r.height);
  return r;
}

void PartWindowAdapter::setSize(long width, long height) {
  if (!part_ || !ev_) return;
  long x = 0, y = 0;
  position(x, y);
  guarded([&] {
    if (part_->isAutoResizable(ev_) == 0) return;
    bool w = false, h = false;
    groups(w, h);
    // Must come before the offer, so that the parent too sees the kept dimension.
    keepUnsized(w, h, width, height);
    if (offeredToParent(x, y, width, height)) return;
    part_->setSize(ev_, width, height);
  });
}

void PartWindowAdapter::moveTo(long x, long y) {
  if (!part_ || !ev_) return;
  long width = 0, height = 0;
  size(width, height);
  guarded([&] {
    // A part that may not move stops here, before its parent is asked; setRectangle asks the
    // parent first.
    if (!part_->isMoveable(ev_)) return;
    if (offeredToParent(x, y, width, height)) return;
    part_->setPosition(ev_, x, y);
  });
}

void PartWindowAdapter::setRectangle(const PartRect& rect) {
  if (!part_ || !ev_) return;
  guarded([&] {
    long width = rect.width;
    long height = rect.height;
    bool w = false, h = false;
    groups(w, h);
    keepUnsized(w, h, width, height);
    if (offeredToParent(rect.left, rect.bottom, width, height)) return;
    // The parent declined, so the part applies what it allows: place and size, place alone, size
    // alone, or nothing.
    if (part_->isMoveable(ev_)) {
      if (w || h)
        part_->setSizeAndPosition(ev_, width, height, rect.left, rect.bottom);
      else
        part_->setPosition(ev_, rect.left, rect.bottom);
    } else if (w || h) {
      part_->setSize(ev_, width, height);
    }
  });
}

void PartWindowAdapter::keepWindowGeometry() {
  if (!part_ || !ev_) return;
  guarded([&] {
    if (!part_->get_pIWindow(ev_)) return;
    bool w = false, h = false;
    groups(w, h);
    long width = 0, height = 0;
    part_->getSize(ev_, width, height);
    // Stored through the attribute setters, so the parent is not offered the change again.
    if (w) part_->_set_l_Width(ev_, width);
    if (h) part_->_set_l_Height(ev_, height);
    if (!part_->isMoveable(ev_)) return;
    long x = 0, y = 0;
    part_->getPosition(ev_, x, y);
    part_->_set_l_Left(ev_, x);
    part_->_set_l_Bottom(ev_, y);
  });
}

void PartWindowAdapter::restack() {
  if (!part_ || !ev_ || currentlyRestoring || (editor_ && editor_->holdsSiblingOrder())) return;
  guarded([&] { part_->positionWRTSiblings(ev_, 0); });
}

void PartWindowAdapter::windowRequest() {
  if (!part_ || !ev_) return;
  // Qt's update() only schedules a repaint, so repeated requests may merge into one.
  if (QWidget* window = part_->get_pIWindow(ev_)) window->update();
}

void PartWindowAdapter::activate() {
  if (!part_ || !ev_) return;
  QWidget* window = part_->get_pIWindow(ev_);
  if (!window) return;
  if (NylGlobal::_currentlyInitializing && !QApplication::activeWindow()) return;
  window->setFocus();
}

void PartWindowAdapter::show() {
  if (!part_ || !ev_) return;
  guarded([&] { part_->show(ev_, true); });
}

void PartWindowAdapter::hide() {
  if (!part_ || !ev_) return;
  guarded([&] { part_->hide(ev_); });
}
