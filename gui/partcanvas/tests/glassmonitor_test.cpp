// The glasses watch their parts: a live window the part model builds anew
// (a style change in its settings notebook) stays under the glasses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "gui/partcanvas/glass/glassmonitor.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

TEST(GlassMonitor, AWindowBuiltAnewStaysUnderTheGlasses) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  for (const char* name : {"Client", "OKButton"}) {
    PWindow* part = f.glass(name)->part();
    const QPointer<QWidget> before = part->get_pIWindow(f.ev());
    part->destroyThenRecreateIWindow(f.ev(), false);
    QApplication::processEvents();
    QWidget* after = part->get_pIWindow(f.ev());
    ASSERT_NE(after, nullptr) << name;
    EXPECT_TRUE(before.isNull()) << name;
    // The pane is still what the pointer meets over the part.
    const QPoint centre = f.centre(name);
    EXPECT_EQ(editor.getDesWin()->childAt(centre), editor.pane()) << name;
    EXPECT_EQ(editor.glassAt(centre), f.glass(name)) << name;
    // The part's monitor finds its glass.
    EXPECT_EQ(monitorObjectOfPWindow(part, f.ev()), f.glass(name)) << name;
  }
  // A part watched by someone else keeps that monitor across a rebuild.
  canvastest::IdleMonitor watch;
  PWindow* cancel = f.glass("CancelButton")->part();
  cancel->set_pIWindowMonitor(f.ev(), &watch);
  editor.rebuildGlasses();
  EXPECT_EQ(cancel->get_pIWindowMonitor(f.ev()), &watch);
  EXPECT_EQ(monitorObjectOfPWindow(cancel, f.ev()), nullptr);
  cancel->set_pIWindowMonitor(f.ev(), nullptr);
}

// A container built anew: its selected child's watcher hears the child's
// window go while that window still stands, and the glass lets go of it
// (no drop target left on it) before taking the new one.
TEST(GlassMonitor, AContainerBuiltAnewTellsTheGlassesOfItsChildren) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  ormel::Environment* ev = f.ev();
  IGlass* okGlass = f.glass("OKButton");
  PWindow* ok = okGlass->part();
  PWindow* client = f.glass("Client")->part();
  ASSERT_EQ(ok->get_pPWParentNoExceptions(ev), client);
  editor.selectGlass(okGlass, 1);
  QApplication::processEvents();

  // Hears what the part model tells the child and hands it on to the glass.
  struct Relay : canvastest::IdleMonitor {
    IWindowMonitor* glass = nullptr;
    ormel::Environment* ev = nullptr;
    std::vector<std::string> heard;
    QPointer<QWidget> going;
    bool stoodWhileGoing = false, droppableAfterGoing = true;
    void liveWindowGoing(PWindow* part) override {
      heard.push_back("going");
      going = part->get_pIWindow(ev);
      stoodWhileGoing = !going.isNull();
      glass->liveWindowGoing(part);
      droppableAfterGoing = going && going->acceptDrops();
    }
    void liveWindowBuilt(PWindow* part, QWidget* window) override {
      heard.push_back("built");
      glass->liveWindowBuilt(part, window);
    }
  } relay;
  relay.glass = ok->get_pIWindowMonitor(ev);
  relay.ev = ev;
  ASSERT_NE(relay.glass, nullptr);
  const QPointer<QWidget> before = ok->get_pIWindow(ev);
  ASSERT_TRUE(before && before->acceptDrops());
  ok->set_pIWindowMonitor(ev, &relay);
  client->destroyThenRecreateIWindow(ev, false);
  ok->set_pIWindowMonitor(ev, relay.glass);
  QApplication::processEvents();

  EXPECT_EQ(relay.heard, (std::vector<std::string>{"going", "built"}));
  EXPECT_TRUE(relay.stoodWhileGoing);
  EXPECT_FALSE(relay.droppableAfterGoing) << "the glass let go of the old window";
  EXPECT_TRUE(before.isNull());
  QWidget* after = ok->get_pIWindow(ev);
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->acceptDrops()) << "the new window takes the drops";
  EXPECT_EQ(f.glass("OKButton"), okGlass);
  EXPECT_TRUE(editor.selection().contains(okGlass));
  EXPECT_EQ(editor.glassAt(f.centre("OKButton")), okGlass);
}

// The part model sized a part's live window itself: reported with `record`
// 0 nothing changes; with 1 the part keeps the new rectangle and one undo
// entry takes it back.
TEST(GlassMonitor, AWindowSizedByThePartModelIsKeptAndUndoable) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* ok = f.glass("OKButton")->part();
  ormel::Environment* ev = f.ev();
  IWindowMonitor* monitor = ok->get_pIWindowMonitor(ev);
  ASSERT_NE(monitor, nullptr);
  const auto rect = [&] {
    return std::vector<long>{ok->_get_l_Left(ev), ok->_get_l_Bottom(ev), ok->_get_l_Width(ev), ok->_get_l_Height(ev)};
  };
  const std::vector<long> before = rect();
  const std::size_t entries = editor.undoList().countUndoable();
  EXPECT_TRUE(monitor->windowRectChanged(0, 20, 230, 90, 40, 0));
  EXPECT_EQ(rect(), before);
  EXPECT_EQ(editor.undoList().countUndoable(), entries);
  // The same rectangle again is no change.
  EXPECT_TRUE(monitor->windowRectChanged(0, before[0], before[1], before[2], before[3], 1));
  EXPECT_EQ(editor.undoList().countUndoable(), entries);

  EXPECT_TRUE(monitor->windowRectChanged(0, 20, 230, 90, 40, 1));
  EXPECT_EQ(rect(), (std::vector<long>{20, 230, 90, 40}));
  EXPECT_EQ(ok->get_pIWindow(ev)->size(), QSize(90, 40));
  EXPECT_EQ(editor.undoList().countUndoable(), entries + 1);
  ASSERT_NE(editor.undoList().undo(), 0);
  EXPECT_EQ(rect(), before);
}

}  // namespace
