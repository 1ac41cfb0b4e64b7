// Parts dragged onto the parts list: which drags it takes where, the entry
// a drag of this process is found by (and forgotten with), and the
// outline and scrolling zone of the feedback.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>

#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "platform/classlib/gui/guithread.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

using partsdrop::Candidate;
using partsdrop::DropFeedback;

// Each row goes through accepts() on its own, with no widget or real drag. Rows that give only
// five flags leave the two browser flags at their defaults, so just the first three rows exercise
// the browser's rule.
TEST(PartsListDrop, TheListTakesNewWindowsOnItsEmptyAreaAndPartsOnItemsThatHoldThem) {
  struct Case {
    const char* what;
    Candidate candidate;
    bool accepted;
  };
  // createsPart, topLevel, hasEntry, overItem, mayBeCreated, browserItem, browserAllowed
  const Case cases[] = {
      {"a project browser's item where its windows may go", {false, false, false, true, false, true, true}, true},
      {"a project browser's item where they may not", {false, false, false, false, false, true, false}, false},
      {"a browser item that also names a palette part", {true, false, true, true, true, true, false}, false},
      {"a part on an item that may hold it", {true, false, true, true, true}, true},
      {"a part on an item that may not hold it", {true, false, true, true, false}, false},
      {"a part on the empty area", {true, false, true, false, true}, false},
      {"a new window on the empty area", {true, true, true, false, false}, true},
      {"a new window on an item", {true, true, true, true, true}, false},
      {"an item of another process (no entry)", {true, false, false, true, true}, false},
      {"a new window without its entry", {true, true, false, false, false}, false},
      {"an item that creates nothing", {false, false, true, true, true}, false},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
  // names the one that failed.
  for (const Case& c : cases) EXPECT_EQ(partsdrop::accepts(c.candidate), c.accepted) << c.what;
}

TEST(PartsListDrop, OnlyTheItemOfThisProcessDragFindsItsEntryAndAGoneEntryIsForgotten) {
  auto entry = std::make_unique<PaletteEntry>("Parts", "Order", "<default>", "/tmp/ORDER.ODF",
                                              PaletteEntryBase::kUserDefined, 0, false);
  // The entry is noted by plain pointer under its file's path; ownership stays with the unique_ptr
  // here, so the test can delete it while the drag's item lives on.
  partsdrop::noteDraggedEntry(entry.get(), "/tmp/ORDER.ODF");
  const IDMItem mine("/tmp/ORDER.ODF", {rendering::kCreateUserPart});
  EXPECT_EQ(partsdrop::draggedEntryOf(mine), entry.get());
  IDMItem elsewhere = mine;
  // Only the process number differs from the item found above, so the null result comes from that
  // check and not from the name or the rendering.
  elsewhere.setSourceProcess(mine.sourceProcess() + 1);
  EXPECT_EQ(partsdrop::draggedEntryOf(elsewhere), nullptr);
  EXPECT_EQ(partsdrop::draggedEntryOf(IDMItem("/tmp/OTHER.ODF", {rendering::kCreateUserPart})), nullptr);
  // Right name and process, but a browser item's rendering: the name alone does not find the
  // entry.
  EXPECT_EQ(partsdrop::draggedEntryOf(IDMItem("/tmp/ORDER.ODF", {rendering::kBrowserItem})), nullptr);
  // The palette deleted the entry (a new list): the drag's item finds nothing.
  entry.reset();
  EXPECT_EQ(partsdrop::draggedEntryOf(mine), nullptr);
}

TEST(PartsListDrop, TheZoneIsElevenPixelsAtEitherEdgeOfTheArea) {
  const QRect area = DropFeedback::areaOf(QSize(200, 100));
  // One pixel is left out on each side, so the area spans x 1 to 198 and y 1 to 98.
  EXPECT_EQ(area, QRect(1, 1, 198, 98));
  struct Case {
    int y, zone;
  };
  // These rows pin the borders: 12 still gives 2 and 13 gives 0, 87 gives 0 and 88 gives 1, while
  // 0 and 99 lie outside the area.
  const Case cases[] = {{0, 0}, {1, 2}, {12, 2}, {13, 0}, {50, 0}, {87, 0}, {88, 1}, {98, 1}, {99, 0}};
  for (const Case& c : cases) EXPECT_EQ(DropFeedback::zoneOf(QPoint(100, c.y), area), c.zone) << c.y;
  // Height 5 would be in the upper zone, but x 0 is left of the area.
  EXPECT_EQ(DropFeedback::zoneOf(QPoint(0, 5), area), 0);
}

TEST(PartsListDrop, TheOutlineGrowsRoundTheItemOrFramesTheListAndEndsWithTheDrag) {
  // Qt needs its application object before the first widget is constructed.
  ensureApplication();
  QTreeWidget tree;
  tree.resize(200, 120);
  tree.show();
  DropFeedback feedback;
  feedback.setWindow(&tree);
  const QSize viewport = tree.viewport()->size();
  feedback.track(QPoint(50, 40), QRect(10, 30, 100, 18), true);
  // Two pixels are added on each side: 10 - 2 = 8, 30 - 2 = 28, 100 + 4 = 104, 18 + 4 = 22.
  EXPECT_EQ(feedback.emphasis(), QRect(8, 28, 104, 22));
  EXPECT_TRUE(feedback.accepted());
  EXPECT_EQ(feedback.zone(), 0);
  // The empty area near the top: the whole list, and scrolling starts.
  feedback.track(QPoint(50, 5), QRect(), false);
  EXPECT_EQ(feedback.emphasis(), DropFeedback::areaOf(viewport));
  EXPECT_FALSE(feedback.accepted());
  // The zone follows the pointer alone, so the list can scroll even where the drop is refused.
  EXPECT_EQ(feedback.zone(), 2);
  feedback.end();
  EXPECT_EQ(feedback.emphasis(), QRect());
  EXPECT_EQ(feedback.zone(), 0);
  feedback.setWindow(nullptr);
}

}  // namespace
