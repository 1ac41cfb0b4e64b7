/*
 * Computes new places, sizes and order for a set of rectangles, writing straight into the caller's
 * ArrangeInput. arrangeItems checks the item count against minimumSelection, then hands the input
 * to an Arranger and picks the method for the command. One set of methods serves both directions,
 * because the Axis helpers choose between x and y at run time. The anchor is found by key and not
 * by index, so sorting the items does not lose it. The count check must come first: distribute
 * reads the front item and divides by the count less one.
 */
#include "gui/partcanvas/arrange/arrange.h"

#include <algorithm>

namespace {

enum class Axis { X, Y };

long minOf(const IRectangle& r, Axis a) { return a == Axis::X ? r.minX() : r.minY(); }
long maxOf(const IRectangle& r, Axis a) { return a == Axis::X ? r.maxX() : r.maxY(); }
long extentOf(const IRectangle& r, Axis a) { return a == Axis::X ? r.width() : r.height(); }

// Moves the rectangle so that its minimum along the axis is value.
void placeAlong(IRectangle& r, Axis a, long value) {
  r.moveTo(a == Axis::X ? IPoint(value, r.minY()) : IPoint(r.minX(), value));
}

// The reference coordinate of an align command: centre halves truncate.
long reference(const IRectangle& r, unsigned long command) {
  switch (command) {
    case editcmd::kAlignBottom: return r.minY();
    case editcmd::kAlignMiddle: return (r.minY() + r.maxY()) / 2;
    case editcmd::kAlignTop: return r.maxY();
    case editcmd::kAlignLeft: return r.minX();
    case editcmd::kAlignCenter: return (r.minX() + r.maxX()) / 2;
    default: return r.maxX();
  }
}

// By x: position x ascending, ties by y; by y the other way round.
void sortAlong(std::vector<ArrangeItem>& items, Axis a) {
  const Axis other = a == Axis::X ? Axis::Y : Axis::X;
  // Items equal on both coordinates keep their selection order because the sort is stable, so
  // repeating a command does not shuffle parts that lie on the same corner.
  std::stable_sort(items.begin(), items.end(), [&](const ArrangeItem& l, const ArrangeItem& r) {
    if (minOf(l.rect, a) != minOf(r.rect, a)) return minOf(l.rect, a) < minOf(r.rect, a);
    return minOf(l.rect, other) < minOf(r.rect, other);
  });
}

// Holds the input by reference, so the input must outlive it and each method's changes are visible
// to the caller at once.
class Arranger {
public:
  explicit Arranger(ArrangeInput& in) : in_(in) {}

  // Returns a copy, so the target stays fixed while the items are being moved. A selected item
  // with the anchor key wins over anchorRect; with neither, the result is empty.
  std::optional<IRectangle> anchor() const {
    if (const ArrangeItem* item = anchorItem()) return item->rect;
    return in_.anchorRect;
  }

  // The pointer refers into in_.items and is good only until the vector is sorted or changed in
  // size.
  const ArrangeItem* anchorItem() const {
    if (!in_.anchorKey) return nullptr;
    for (const ArrangeItem& item : in_.items)
      if (item.key == *in_.anchorKey) return &item;
    return nullptr;
  }

  bool isAnchor(const ArrangeItem& item) const { return in_.anchorKey && item.key == *in_.anchorKey; }

  void alignOn(unsigned long command) {
    const std::optional<IRectangle> a = anchor();
    if (!a) return;
    // This relies on the numeric order of the ids: the bottom, middle and top commands must not
    // exceed kAlignTop, and the left, center and right commands must lie above it.
    const Axis axis = command <= editcmd::kAlignTop ? Axis::Y : Axis::X;
    const long target = reference(*a, command);
    for (ArrangeItem& item : in_.items) {
      if (isAnchor(item)) continue;
      // Shifts the item by the distance between the two reference coordinates. Centering an item
      // spanning 10 to 30 on a target of 50 gives 10 + 50 - 20 = 40, so it then spans 40 to 60.
      placeAlong(item.rect, axis, minOf(item.rect, axis) + target - reference(item.rect, command));
    }
  }

  void sizeLike(bool width, bool height) {
    const std::optional<IRectangle> a = anchor();
    if (!a) return;
    for (ArrangeItem& item : in_.items) {
      if (isAnchor(item)) continue;
      item.rect.sizeTo(ISize(width ? a->width() : item.rect.width(), height ? a->height() : item.rect.height()));
    }
  }

  // A row (x) or a column (y) with the gap between neighbours; with
  // keepAnchor the anchor keeps its place.
  void line(Axis axis, long gap, bool keepAnchor) {
    sortAlong(in_.items, axis);
    if (in_.items.empty()) return;
    long running = minOf(in_.items.front().rect, axis);
    const std::optional<IRectangle> a = anchor();
    if (keepAnchor && a) {
      running = minOf(*a, axis);
      // Steps back from the anchor over the items sorted before it. With an anchor minimum of 100,
      // a gap of 5 and one item of width 10 in front, the row starts at 85 and reaches the anchor
      // at exactly 100. An anchor outside the selection never ends the loop, so the whole row then
      // lies before it.
      for (const ArrangeItem& item : in_.items) {
        if (isAnchor(item)) break;
        running -= extentOf(item.rect, axis) + gap;
      }
    }
    for (ArrangeItem& item : in_.items) {
      placeAlong(item.rect, axis, running);
      running += extentOf(item.rect, axis) + gap;
    }
  }

  void layOut(Axis axis, long gap, long start) {
    long running = start + gap;
    for (ArrangeItem& item : in_.items) {
      placeAlong(item.rect, axis, running);
      running += extentOf(item.rect, axis) + gap;
    }
  }

  void spaceLikeAnchor(Axis axis) {
    sortAlong(in_.items, axis);
    // The gap is measured to the item after the anchor, or to the one before it when the anchor
    // sorts last. Without a selected anchor it stays 0 and the items abut; overlapping neighbours
    // give a negative gap, which is kept.
    long gap = 0;
    for (std::size_t i = 0; i < in_.items.size(); ++i) {
      if (!isAnchor(in_.items[i])) continue;
      if (i + 1 < in_.items.size())
        gap = minOf(in_.items[i + 1].rect, axis) - maxOf(in_.items[i].rect, axis);
      else if (i > 0)
        gap = minOf(in_.items[i].rect, axis) - maxOf(in_.items[i - 1].rect, axis);
      break;
    }
    line(axis, gap, true);
  }

  void distribute(Axis axis) {
    auto& items = in_.items;
    long low = minOf(items.front().rect, axis), high = maxOf(items.front().rect, axis), sum = 0;
    for (const ArrangeItem& item : items) {
      low = std::min(low, minOf(item.rect, axis));
      high = std::max(high, maxOf(item.rect, axis));
      sum += extentOf(item.rect, axis);
    }
    // Three parts of width 20 between 0 and 100 leave 40 for two gaps, so 20 each. The division
    // truncates, and taking the outermost part out of the row leaves any remainder in front of it
    // and not in a shifted edge.
    const long gap = (high - low - sum) / static_cast<long>(items.size() - 1);
    // The outermost part stays: the first with the largest maximum.
    std::size_t last = 0;
    for (std::size_t i = 1; i < items.size(); ++i)
      if (maxOf(items[i].rect, axis) > maxOf(items[last].rect, axis)) last = i;
    const ArrangeItem outer = items[last];
    items.erase(items.begin() + static_cast<long>(last));
    line(axis, gap, false);
    items.push_back(outer);
  }

  ArrangeResult distributeInParent(Axis axis) {
    auto& items = in_.items;
    std::optional<ArrangeItem> box;
    long sum = 0;
    // Only a box that comes last in the selection can serve as the container, and at least one
    // other item must remain to be laid out in it.
    if (items.size() > 1 && items.back().isBox) {
      box = items.back();
      items.pop_back();
      for (const ArrangeItem& item : items) {
        if (!box->rect.contains(item.rect)) {
          // One item outside the box turns the box back into an ordinary item. The loop must end
          // right here, since push_back may invalidate its iterators.
          items.push_back(*box);
          box.reset();
          break;
        }
      }
    }
    sum = 0;
    for (const ArrangeItem& item : items) sum += extentOf(item.rect, axis);
    const long count = static_cast<long>(items.size());
    long room = axis == Axis::X ? in_.parentSize.width() : in_.parentSize.height();
    long start = 0;
    if (box) {
      room = extentOf(box->rect, axis);
      start = minOf(box->rect, axis);
    }
    // There is one gap more than there are items, as both ends get one too. Two items of width 20
    // in a room of 100 give 60 / 3 = 20, placing them at 20 and 60.
    const long gap = (room - sum) / (count + 1);
    // Sorting comes before the test of the gap, so even an Unmoved result can carry a new order,
    // which arrangeCommand applies to the selection.
    sortAlong(items, axis);
    const bool moves = gap >= 0;
    if (moves) layOut(axis, gap, start);
    if (box) items.push_back(*box);
    return moves ? ArrangeResult::Arranged : ArrangeResult::Unmoved;
  }

private:
  ArrangeInput& in_;
};

}  // namespace

unsigned minimumSelection(unsigned long command) {
  switch (command) {
    case editcmd::kDistributeH: case editcmd::kSpaceLikeAnchorH: case editcmd::kDistributeV: case editcmd::kSpaceLikeAnchorV: return 3;
    case editcmd::kAbutH: return 2;
    case editcmd::kAlignBottom: case editcmd::kAlignMiddle: case editcmd::kAlignTop: case editcmd::kAlignLeft: case editcmd::kAlignCenter:
    case editcmd::kAlignRight: case editcmd::kAbutV: case editcmd::kSameWidth: case editcmd::kSameHeight: case editcmd::kSameSize:
    case editcmd::kDistributeInParentH: case editcmd::kDistributeInParentV: return 1;
    default: return 0;
  }
}

ArrangeResult arrangeItems(unsigned long command, ArrangeInput& input) {
  const unsigned least = minimumSelection(command);
  if (least == 0 || input.items.size() < least) return ArrangeResult::Refused;
  Arranger a(input);
  switch (command) {
    case editcmd::kAlignBottom: case editcmd::kAlignMiddle: case editcmd::kAlignTop: case editcmd::kAlignLeft: case editcmd::kAlignCenter: case editcmd::kAlignRight:
      a.alignOn(command);
      break;
    case editcmd::kSameWidth: a.sizeLike(true, false); break;
    case editcmd::kSameHeight: a.sizeLike(false, true); break;
    case editcmd::kSameSize: a.sizeLike(true, true); break;
    case editcmd::kAbutH: a.line(Axis::X, 0, true); break;
    case editcmd::kAbutV: a.line(Axis::Y, 0, true); break;
    case editcmd::kSpaceLikeAnchorH: a.spaceLikeAnchor(Axis::X); break;
    case editcmd::kSpaceLikeAnchorV: a.spaceLikeAnchor(Axis::Y); break;
    case editcmd::kDistributeH: a.distribute(Axis::X); break;
    case editcmd::kDistributeV: a.distribute(Axis::Y); break;
    case editcmd::kDistributeInParentH: return a.distributeInParent(Axis::X);
    // Only kDistributeInParentV gets here, because minimumSelection has already refused unknown
    // ids. An id added there needs its own case here as well, or it would run as this command.
    default: return a.distributeInParent(Axis::Y);
  }
  return ArrangeResult::Arranged;
}
