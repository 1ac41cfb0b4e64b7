// The glasses watch their parts: a live window the part model builds anew
// (a style change in its settings notebook) stays under the glasses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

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

}  // namespace
