/*
 * Connects a toolkit scroll bar to the attribute calls of a generated program. The bar's own names
 * are checked for access and handled here, while other names go to the shared window code.
 * Settings that move the scroll box end in fireScroll, which reads the position back from the bar
 * and routes SCROLL. The bar itself holds range, page and position, so there is no second copy to
 * keep in step.
 */
#include "runtime/partrun/controls/scrollbarpart.h"

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"
#include "runtime/partrun/live/partstyle.h"

namespace partrun {

namespace {


// RANGE, PAGESIZE, POSITION and TOP are the part library's names.
constexpr AttributeEntry kScrollBarAttributes[] = {
    {"PARENTNAME", kTextAttr, kQuery},   {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},      {"ENABLED", kULongAttr, kBoth}, {"VISIBLE", kULongAttr, kBoth},
    {"FOCUS", kULongAttr, kBoth},     {"TOP", kLongAttr, kBoth},       {"BOTTOM", kLongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},        {"WIDTH", kLongAttr, kBoth},     {"HEIGHT", kLongAttr, kBoth},
    {"HANDLE", kULongAttr, kQuery},   {"RANGE", kULongAttr, kBoth},   {"PAGESIZE", kULongAttr, kBoth},
    {"POSITION", kULongAttr, kBoth},  {"NEXTPAGE", kULongAttr, kSet}, {"PREVPAGE", kULongAttr, kSet},
    {"NEXTLINE", kULongAttr, kSet},   {"PREVLINE", kULongAttr, kSet},
};
constexpr auto kScrollBarCount = static_cast<std::uint32_t>(sizeof kScrollBarAttributes / sizeof kScrollBarAttributes[0]);

// Both descriptors point at one table, so a new row in it reaches the vertical and the horizontal
// bar alike.
TControlBase gVerticalBar{"KAPESVScrollBar", kScrollBarAttributes, kScrollBarCount};
TControlBase gHorizontalBar{"KAPESHScrollBar", kScrollBarAttributes, kScrollBarCount};

constexpr unsigned long kScrollMessage = 0x115;

}  // namespace

TControl* scrollBarDescriptor(bool vertical) { return vertical ? &gVerticalBar : &gHorizontalBar; }

ScrollBarDControl::ScrollBarDControl(const PartSetting& s, const IRectangle& rect, bool vertical, unsigned long range,
                                     unsigned long visibleCount, std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      bar_(std::make_unique<IScrollBar>(s.id, s.parentWindow, s.ownerWindow, rect, vertical, range, visibleCount)) {
  bar_->setObjectName(s.partName);
  bar_->enableTabStop((style & kControlTabStop) != 0);
  setOwnWindow(bar_.get());
  attachEventHandler(kMoveEvents);
  // The program's moves always fire SCROLL, whether it has actions or not.
  enableActions(1);
}

ScrollBarDControl::~ScrollBarDControl() {
}

// The position is read back from the bar, so after a move the event carries where the box came to
// rest and not what was asked for. It goes out twice, as the event's first parameter and as the
// POSITION value.
void ScrollBarDControl::fireScroll() {
  const unsigned long position = bar_->scrollBoxPosition();
  VValueEvent event("SCROLL", IEvent(bar_.get(), kScrollMessage, position, 0));
  event.setUnsigned("POSITION", static_cast<std::uint32_t>(position));
  routeEvent(event);
}

// A scroll bar takes any FOCUS (its focus request does not look at the
// value) and any WIDTH; the other values are checked as for every part.
bool ScrollBarDControl::takesAnyValue(const char* name) const {
  return isNamed(name, "FOCUS") || isNamed(name, "WIDTH");
}

std::int32_t ScrollBarDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (isNamed(name, "RANGE") || isNamed(name, "PAGESIZE") || isNamed(name, "POSITION") || isNamed(name, "TOP") ||
      isNamed(name, "HANDLE")) {
    const std::int32_t code = checkQueryAccess(name, type);
    // A null value makes the call a plain access check: the result is 0 when the attribute may be
    // read, and nothing is written.
    if (code != 0 || !value) return code;
    if (isNamed(name, "RANGE")) numberAt(value) = static_cast<std::int32_t>(bar_->rangeLast());
    else if (isNamed(name, "PAGESIZE")) numberAt(value) = static_cast<std::int32_t>(bar_->visibleCount());
    else if (isNamed(name, "POSITION")) numberAt(value) = static_cast<std::int32_t>(bar_->scrollBoxPosition());
    else queryTopAndHandle(*bar_, name, value);
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t ScrollBarDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "RANGE") || isNamed(name, "PAGESIZE") || isNamed(name, "POSITION") ||
                   isNamed(name, "TOP") || isNamed(name, "NEXTPAGE") || isNamed(name, "PREVPAGE") ||
                   isNamed(name, "NEXTLINE") || isNamed(name, "PREVLINE");
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    // A changed size or visibility is painted at once, but not when the shared code refused the
    // setting.
    if (code == 0 && (isNamed(name, "VISIBLE") || isNamed(name, "WIDTH") || isNamed(name, "HEIGHT")))
      bar_->refresh(IWindow::immediate);
    return code;
  }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // Going through 32 unsigned bits keeps a negative number from being sign-extended where unsigned
  // long has 64 bits: -1 becomes 4294967295.
  const auto v = static_cast<unsigned long>(static_cast<std::uint32_t>(numberAt(value)));
  const unsigned long p = bar_->scrollBoxPosition(), lo = bar_->rangeFirst(), hi = bar_->rangeLast(),
                      s = bar_->pageStep();
  if (isNamed(name, "RANGE")) {
    // The range starts at 1, so a RANGE of 50 gives 1 to 50. Like PAGESIZE and TOP, it returns
    // without firing SCROLL.
    bar_->setScrollableRange(1, v);
    return 0;
  }
  if (isNamed(name, "PAGESIZE")) {
    bar_->setVisibleCount(v);
    return 0;
  }
  if (isNamed(name, "TOP")) {
    // TOP takes the signed number and not v, so a negative coordinate stays negative.
    bar_->moveTo(IPoint(bar_->position().x(), numberAt(value)));
    bar_->refresh(IWindow::immediate);
    return 0;
  }
  // Steps stop at the ends of the range. With 1 to 100 and a page of 10, PREVPAGE goes from 25 to
  // 15 but from 8 to 1, and NEXTPAGE goes from 95 to 100. The test hi >= s stands before hi - s
  // because the numbers are unsigned and the difference would wrap for a page larger than hi.
  if (isNamed(name, "POSITION")) bar_->moveScrollBoxTo(v);
  else if (isNamed(name, "PREVLINE")) bar_->moveScrollBoxTo(lo < p ? p - 1 : p);
  else if (isNamed(name, "NEXTLINE")) bar_->moveScrollBoxTo(hi > p ? p + 1 : p);
  else if (isNamed(name, "PREVPAGE")) bar_->moveScrollBoxTo(lo + s < p ? p - s : lo);
  else bar_->moveScrollBoxTo(hi >= s && hi - s > p ? p + s : hi);
  // Every move fires, also one at the end of the range that did not move.
  fireScroll();
  return 0;
}

}  // namespace partrun
