/*
 * Decides whether a dragged part may land on the parts list and turns an accepted drop into a
 * posted message. An event filter on the tree's viewport runs one acceptance test for enter, move
 * and drop events; moves feed the shared DropFeedback, while a drop stores its target and entry
 * before it posts. The main window later calls completePendingDrop, which checks that the target
 * is still listed and lets the entry create the part. The dragged entry and the pending drop are
 * process-wide raw pointers, so an entry that goes away has to be passed to forgetEntry.
 */
#include "gui/kapedesign/partslist/partsdrop.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <optional>

#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/partslist/merge.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "platform/classlib/gui/idragitem.h"

namespace partsdrop {

namespace {

constexpr int kEdgeBand = 11;
constexpr int kScrollDelayMs = 50;
constexpr int kScrollRepeatMs = 50;

// The name is kept beside the pointer because the drop side sees just the item's text; a match of
// names ties that text to this entry.
struct DraggedEntry {
  PaletteEntryBase* entry = nullptr;
  std::string name;
};
DraggedEntry& draggedEntry() {
  static DraggedEntry dragged;
  return dragged;
}

// The drop the main window completes: the part under the drop point (null:
// the empty area) and the entry that makes the new part.
struct PendingDrop {
  PWindow* target = nullptr;
  PaletteEntryBase* entry = nullptr;
};
PendingDrop& pendingDrop() {
  static PendingDrop pending;
  return pending;
}

// No value means that the drag carries no part item; the filter then leaves the event to the tree.
std::optional<IDMItem> partItemOf(const QMimeData* data) {
  if (!data || !data->hasFormat(IDMItem::kMimeType)) return std::nullopt;
  return IDMItem::fromText(data->data(IDMItem::kMimeType).toStdString());
}

// The parts list's drag events: each move decides and tracks, a leave ends
// the feedback, a drop keeps the pending drop and posts 1328.
class PartsListDropFilter : public QObject {
public:
  // The tree owns the filter as its QObject parent, so tree_ stays valid as long as the filter
  // lives; the list has to outlive the tree's events.
  PartsListDropFilter(ProjectPartsList& list, IWindow* mainWindow, QTreeView* tree)
      : QObject(tree), list_(list), mainWindow_(mainWindow), tree_(tree) {}

  // True keeps a handled event from the viewport; false passes on leaves, other event types and
  // drags without a part item.
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragLeave) {
      DropFeedback::instance().end();
      return false;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    // Enter and move events derive from QDropEvent in Qt, so one cast serves all three types; the
    // leave event does not and is handled above.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<IDMItem> item = partItemOf(drop->mimeData());
    if (!item) return false;
    const QPoint at = drop->position().toPoint();
    auto* target = static_cast<PartListItem*>(list_.objectAt(IPoint(at.x(), at.y())));
    PaletteEntryBase* entry = draggedEntryOf(*item);
    if (type == QEvent::Drop) {
      DropFeedback::instance().end();
      // The drop is judged afresh rather than by the last move's answer, since the item under the
      // pointer is looked up again here.
      if (!accepted(*item, entry, target)) {
        drop->ignore();
        return true;
      }
      if (item->hasRendering(rendering::kBrowserItem)) {
        // A code merge: the other project's design file and its windows.
        if (!kapedesign::holdMergeRequest(target ? target->part() : nullptr, item->sourceName(), item->name())) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        if (mainWindow_) mainWindow_->postEvent(kMergeDroppedItem, 0, 0);
        return true;
      }
      // Stored before the message is posted, because the handler reads it from here. A second drop
      // before then replaces the first.
      pendingDrop() = {target ? target->part() : nullptr, entry};
      drop->acceptProposedAction();
      if (mainWindow_) mainWindow_->postEvent(kCreateDroppedPart, 0, 0);
      return true;
    }
    const bool ok = accepted(*item, entry, target);
    QRect rect;
    if (target) {
      // Over the empty area the rectangle stays empty, which track() takes as the whole list.
      const QModelIndex index = tree_->indexAt(at);
      if (index.isValid()) rect = tree_->visualRect(index);
    }
    DropFeedback::instance().track(at, rect, ok);
    if (ok)
      drop->acceptProposedAction();
    else
      drop->ignore();
    return true;
  }

private:
  bool accepted(const IDMItem& item, PaletteEntryBase* entry, PartListItem* target) const {
    Candidate c;
    c.browserItem = item.hasRendering(rendering::kBrowserItem);
    c.browserAllowed = c.browserItem && list_.browserItemsAllowed(target, item.name());
    c.createsPart = item.hasRendering(rendering::kCreatePart) || item.hasRendering(rendering::kCreateUserPart);
    c.topLevel = item.hasRendering(rendering::kTopLevelPart);
    c.hasEntry = entry != nullptr;
    c.overItem = target != nullptr;
    // The entry is asked just when there is an item to hold the part and the part is no window;
    // otherwise accepts() does not need the answer.
    c.mayBeCreated = entry && target && !c.topLevel && entry->mayBeCreatedIn(target->part());
    return accepts(c);
  }

  ProjectPartsList& list_;
  IWindow* mainWindow_;
  QTreeView* tree_;
};

}  // namespace

// The browser flag decides first, so a browser item needs no entry. A top-level part over an item
// is refused even if mayBeCreated were set.
bool accepts(const Candidate& c) {
  if (c.browserItem) return c.browserAllowed;
  if (!c.createsPart || !c.hasEntry) return false;
  if (c.topLevel) return !c.overItem;
  return c.overItem && c.mayBeCreated;
}

void noteDraggedEntry(PaletteEntryBase* entry, const std::string& itemName) { draggedEntry() = {entry, itemName}; }

PaletteEntryBase* draggedEntryOf(const IDMItem& item) {
  const DraggedEntry& dragged = draggedEntry();
  if (!item.fromThisProcess() || !dragged.entry || dragged.name != item.name()) return nullptr;
  if (!item.hasRendering(rendering::kCreatePart) && !item.hasRendering(rendering::kCreateUserPart)) return nullptr;
  return dragged.entry;
}

// Compares pointers without using the entry, so it can be called while the entry is being
// destroyed. Both places must be cleared, or a waiting message would call createPart on a dead
// entry.
void forgetEntry(const PaletteEntryBase* entry) {
  if (draggedEntry().entry == entry) draggedEntry() = {};
  if (pendingDrop().entry == entry) pendingDrop() = {};
}

void enableDrop(ProjectPartsList& list, IWindow* mainWindow, QWidget* widget) {
  auto* tree = qobject_cast<QTreeView*>(widget);
  if (!tree) return;
  // Qt delivers the drag events of a scroll area to its viewport, so the filter sits there and
  // positions are in viewport coordinates.
  tree->viewport()->installEventFilter(new PartsListDropFilter(list, mainWindow, tree));
  tree->viewport()->setAcceptDrops(true);
  tree->setAcceptDrops(true);
  DropFeedback::instance().setWindow(tree);
}

void completePendingDrop(ProjectPartsList& list) {
  const PendingDrop pending = pendingDrop();
  // Cleared before the part is created, so a drop stored while createPart runs is not wiped
  // afterwards.
  pendingDrop() = {};
  if (!pending.entry) return;
  // The item's part may have gone while the message waited.
  if (pending.target && !list.itemOf(pending.target)) return;
  pending.entry->createPart(pending.target);
}

void forgetPendingDrop() { pendingDrop() = {}; }

// ---- feedback --------------------------------------------------------------------

// The outline: a one-pixel rectangle inverting what lies under it, on a
// layer over the list's viewport that lets every event through.
class DropFeedback::Outline : public QWidget {
public:
  explicit Outline(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
  }
  void show(QRect rect) {
    rect_ = rect;
    // The viewport may have been resized since the last drawing, so the layer takes its size
    // again.
    setGeometry(parentWidget()->rect());
    QWidget::show();
    raise();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (rect_.isEmpty()) return;
    QPainter painter(this);
    // White XORed with a pixel inverts it, which keeps the line visible on light and dark rows
    // alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: 10 by 10 would
    // cover 11 by 11 without the adjustment.
    painter.drawRect(rect_.adjusted(0, 0, -1, -1));
  }

private:
  QRect rect_;
};

DropFeedback::DropFeedback() : delay_(std::make_unique<QTimer>()), repeat_(std::make_unique<QTimer>()) {
  delay_->setSingleShot(true);
  delay_->setInterval(kScrollDelayMs);
  repeat_->setInterval(kScrollRepeatMs);
  // The repeat timer waits its own interval too, so the first scroll comes about 100 ms after the
  // pointer enters an edge zone.
  QObject::connect(delay_.get(), &QTimer::timeout, [this] { repeat_->start(); });
  QObject::connect(repeat_.get(), &QTimer::timeout, [this] { scrollStep(); });
}

// The outline is a child of the viewport and may have been deleted with it; the QPointer is then
// null and the delete does nothing.
DropFeedback::~DropFeedback() { delete outline_.data(); }

DropFeedback& DropFeedback::instance() {
  static DropFeedback feedback;
  return feedback;
}

void DropFeedback::setWindow(QTreeView* window) {
  // Ends the feedback while window_ still names the old tree, whose viewport needs the repaint.
  // The outline belongs to that viewport, so draw() makes a new one.
  end();
  delete outline_.data();
  window_ = window;
}

QRect DropFeedback::areaOf(QSize viewport) { return QRect(QPoint(0, 0), viewport).adjusted(1, 1, -1, -1); }

// For a viewport 100 pixels high the area runs from y 1 to 98: y 1 to 12 gives 2, y 88 to 98 gives
// 1. In an area too low for both bands the top wins.
int DropFeedback::zoneOf(QPoint position, QRect area) {
  if (!area.contains(position)) return 0;
  if (position.y() - area.top() <= kEdgeBand) return 2;
  if (position.y() - area.top() >= area.height() - kEdgeBand) return 1;
  return 0;
}

void DropFeedback::track(QPoint position, QRect itemRect, bool accepted) {
  if (!window_) return;
  const QSize viewport = window_->viewport()->size();
  // The outline stands two pixels outside the item: a row at y 40, 20 high, is framed from y 38
  // with height 24.
  QRect rect = itemRect.isEmpty() ? areaOf(viewport) : itemRect.adjusted(-2, -2, 2, 2);
  if (!rect.isValid()) rect = QRect();
  const bool changed = rect != emphasis_ || accepted != accepted_;
  const int zone = zoneOf(position, areaOf(viewport));
  // The timers restart on a change of zone alone; restarting on each move would put off the
  // scrolling while the pointer moves within the band.
  if (zone != zone_) {
    delay_->stop();
    repeat_->stop();
    zone_ = zone;
    if (zone_ != 0) delay_->start();
  }
  if (changed) {
    emphasis_ = rect;
    accepted_ = accepted;
    draw(emphasis_);
  }
}

void DropFeedback::draw(QRect rect) {
  if (!window_) return;
  if (!outline_) outline_ = new Outline(window_->viewport());
  static_cast<Outline*>(outline_.data())->show(rect);
}

void DropFeedback::scrollStep() {
  if (!window_) {
    end();
    return;
  }
  // The timer runs between drag events, so the pointer is read afresh instead of taken from the
  // last track().
  const QPoint pointer = window_->viewport()->mapFromGlobal(QCursor::pos());
  if (zoneOf(pointer, areaOf(window_->viewport()->size())) != zone_) {
    // With the zone back at 0, the next track() inside a band counts as a change and starts the
    // delay again.
    zone_ = 0;
    repeat_->stop();
    return;
  }
  // One row (and the outline's two pixels) towards the edge the pointer is near.
  const int row = window_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                      ? window_->sizeHintForRow(0) + 2
                      : 1;
  QScrollBar* bar = window_->verticalScrollBar();
  // A larger value scrolls down, so the bottom zone adds and the top zone subtracts; QScrollBar
  // clamps the value at either end.
  bar->setValue(bar->value() + (zone_ == 1 ? row : -row));
  draw(emphasis_);
}

// May be called with no drag under way: stopping idle timers and hiding a hidden outline change
// nothing.
void DropFeedback::end() {
  delay_->stop();
  repeat_->stop();
  if (outline_) outline_->hide();
  if (window_) window_->viewport()->update();
  emphasis_ = QRect();
  accepted_ = false;
  zone_ = 0;
}

}  // namespace partsdrop
