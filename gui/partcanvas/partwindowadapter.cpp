#include "gui/partcanvas/partwindowadapter.h"

#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"

namespace {

// The part's sizing directions read as two groups: 0x02, 0x08 and 0x10 size
// its width, 0x01, 0x04 and 0x10 its height.
constexpr unsigned long kWidthGroup = 0x02 | 0x08 | 0x10;
constexpr unsigned long kHeightGroup = 0x01 | 0x04 | 0x10;

}  // namespace

void PartWindowAdapter::setRectangle(const PartRect& rect) {
  if (!part_ || !ev_) return;
  const bool hadError = ev_->_major != ormel::NO_EXCEPTION;
  try {
    const unsigned long directions = part_->sizingDirections(ev_);
    const long width = (directions & kWidthGroup) ? rect.width : part_->_get_l_Width(ev_);
    const long height = (directions & kHeightGroup) ? rect.height : part_->_get_l_Height(ev_);
    PWindow* parent = part_->get_pPWParentNoExceptions(ev_);
    if (parent && parent != unattached<PWindow>() &&
        parent->setChildSizeAndPosition(ev_, part_, width, height, rect.left, rect.bottom)) {
      // The parent placed the child's window; the stored geometry follows,
      // or the document would keep the old one.
      part_->_set_l_Width(ev_, width);
      part_->_set_l_Height(ev_, height);
      part_->_set_l_Left(ev_, rect.left);
      part_->_set_l_Bottom(ev_, rect.bottom);
    } else {
      part_->setSize(ev_, width, height);
      part_->setPosition(ev_, rect.left, rect.bottom);
    }
  } catch (const IException&) {
    // The part keeps what it took before the part model failed.
  }
  // A refusal of the part model (a parent that serves no such child) is
  // no error of the editor's.
  if (!hadError && ev_->_major != ormel::NO_EXCEPTION) ormel::ormelExceptionFree(ev_);
}
