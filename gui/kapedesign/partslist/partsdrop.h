// Parts dragged from the palette or the catalog onto the parts list: which
// drags the list takes and where, the drop kept until the main window
// makes the part (message 1328, posted so that the drag ends first), and
// the list's feedback while the drag is over it: an inverted outline round
// the item under the pointer (round the whole list over its empty area)
// and automatic scrolling near its top and bottom edges.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>
#include <string>

class IDMItem;
class IWindow;
class PaletteEntryBase;
class ProjectPartsList;
class QTimer;
class QTreeView;
class QWidget;

namespace partsdrop {

// The main window's message that makes the part of the pending drop.
inline constexpr unsigned long kCreateDroppedPart = 1328;
// The main window's message that merges the windows of a dropped
// project-browser item.
inline constexpr unsigned long kMergeDroppedItem = 1327;

// The drop rule over the parts list: an item that creates parts and has
// its entry in this process; a new window only over the empty area, any
// other part only over an item whose part may hold it.
// A project browser's item (another program's) asks for a code merge of
// the windows its words name: taken where the list's browserItemsAllowed
// says so.
struct Candidate {
  bool createsPart = false;  // "V4R2_CreateOrmelPart" or "V4R2_CreateUserPart"
  bool topLevel = false;     // "V4R2_TopLevelPart"
  bool hasEntry = false;     // its palette or catalog entry is known here
  bool overItem = false;     // the pointer is over an item of the list
  bool mayBeCreated = false; // the entry's answer for the item's part
  bool browserItem = false;     // "V4R2_BrowserItem"
  bool browserAllowed = false;  // the list's answer for the item's words there
};
bool accepts(const Candidate& candidate);

// The entry a drag out of a palette or catalog container started from,
// with the name its item carries; the target side finds it again for an
// item of this process with that name. Forgotten when the entry goes.
void noteDraggedEntry(PaletteEntryBase* entry, const std::string& itemName);
PaletteEntryBase* draggedEntryOf(const IDMItem& item);
void forgetEntry(const PaletteEntryBase* entry);

// Makes the list (its tree widget) a drop target of part drags and the
// feedback's window; its drops are told to the main window.
void enableDrop(ProjectPartsList& list, IWindow* mainWindow, QWidget* widget);
// Message 1328: the pending entry creates its part under the drop's item
// (with no parent over the empty area); then nothing is pending. A drop
// whose item has gone meanwhile creates nothing.
void completePendingDrop(ProjectPartsList& list);
// Message 1329: nothing is pending.
void forgetPendingDrop();

// The feedback on the list during a drag.
class DropFeedback {
public:
  DropFeedback();
  ~DropFeedback();
  static DropFeedback& instance();

  void setWindow(QTreeView* window);
  // The pointer at a point of the window's viewport, over the rectangle
  // of an item (an empty rectangle: over the empty area).
  void track(QPoint position, QRect itemRect, bool accepted);
  void end();

  QRect emphasis() const { return emphasis_; }
  bool accepted() const { return accepted_; }
  int zone() const { return zone_; }

  // The area the pointer scrolls in: the viewport less one pixel each side.
  static QRect areaOf(QSize viewport);
  // 2 within 11 pixels of the area's top, 1 within 11 pixels of its
  // bottom, 0 elsewhere and outside it.
  static int zoneOf(QPoint position, QRect area);

private:
  class Outline;
  void draw(QRect rect);
  void scrollStep();

  QRect emphasis_;
  bool accepted_ = false;
  int zone_ = 0;
  std::unique_ptr<QTimer> delay_;
  std::unique_ptr<QTimer> repeat_;
  QPointer<QTreeView> window_;
  QPointer<QWidget> outline_;
};

}  // namespace partsdrop
