// Bulk selection over a design editor: the stored rectangles against a
// marked one (edges included), select all, toggling, and the design glass
// that stays selected while the editor is active.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/partcanvas/arrange/bulkselect.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

struct BulkSelection : ::testing::Test {
  BulkSelection() : f("ORDERS.ODF", "Orders") { IDesedit::SetActiveDesignEditor(&f.editor(), 1); }
  ~BulkSelection() override { IDesedit::SetActiveDesignEditor(nullptr, 1); }
  std::set<std::string> selected() {
    std::set<std::string> names;
    for (IGlass* g : f.editor().selection().glasses())
      names.insert(g->isDesignGlass() ? "<design>" : g->part()->_get_s_Name(f.ev()));
    return names;
  }
  PWindow* client() { return f.glass("Client")->part(); }
  canvastest::EditorFixture f;
};

TEST_F(BulkSelection, MarkedRectangleSelectsThePartsWhollyInside) {
  // OKButton is (20, 240) 80 x 30, CancelButton (120, 240) 80 x 30.
  const struct {
    IRectangle marked;
    std::set<std::string> expected;
  } cases[] = {
      {{20, 240, 100, 270}, {"OKButton"}},                    // its very edges
      {{0, 0, 400, 300}, {"OKButton", "CancelButton"}},
      {{21, 240, 200, 270}, {"CancelButton"}},                // one pixel short of OKButton
      {{20, 240, 199, 270}, {"OKButton"}},
  };
  for (const auto& c : cases) {
    f.editor().deselectAll();
    selectGlassesInRectangle(f.editor(), client(), c.marked);
    EXPECT_EQ(selected(), c.expected) << c.marked.minX() << "," << c.marked.maxX();
    EXPECT_TRUE(f.editor().cursoredGlass()->isSelected());
  }
  // None inside, or children of another parent: the selection stays.
  for (PWindow* parent : {client(), f.glass("Orders")->part()}) {
    selectGlassesInRectangle(f.editor(), parent, parent == client() ? IRectangle(300, 0, 400, 100)
                                                                     : IRectangle(0, 0, 400, 300));
    EXPECT_EQ(selected(), (std::set<std::string>{"OKButton"}));
  }
}

TEST_F(BulkSelection, SelectAllLeavesOutFramesAndClientAreas) {
  selectAllGlasses(f.editor(), nullptr);
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton", "CancelButton"}));
  EXPECT_EQ(f.editor().cursoredGlass(), f.glass("CancelButton"));
  // The frame's own children hold no selectable part: the design glass stays.
  selectAllGlasses(f.editor(), f.glass("Orders")->part());
  EXPECT_EQ(selected(), (std::set<std::string>{"<design>"}));
}

TEST_F(BulkSelection, TogglingTheLastSelectedPartSelectsTheDesignGlass) {
  selectGlassList(f.editor(), {f.glass("OKButton")});
  toggleGlassSelection(f.editor(), f.glass("CancelButton"));
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton", "CancelButton"}));
  toggleGlassSelection(f.editor(), f.glass("OKButton"));
  toggleGlassSelection(f.editor(), f.glass("CancelButton"));
  EXPECT_EQ(selected(), (std::set<std::string>{"<design>"}));

  // An inactive editor may be left with nothing selected.
  IDesedit::SetActiveDesignEditor(nullptr, 1);
  selectGlassList(f.editor(), {});
  EXPECT_TRUE(selected().empty());
}

// The editor's own entries keep the bulk rules: Select All (Ctrl+/), a
// click or Space with Ctrl, and the band drawn with the mouse.
TEST_F(BulkSelection, TheEditorsKeysClicksAndBandKeepTheBulkRules) {
  IDesedit& editor = f.editor();
  // Select All on the window takes its client area's parts, the last one
  // cursored; on a part without children it leaves the design glass.
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  editor.key("/", kModCtrl);
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton", "CancelButton"}));
  EXPECT_EQ(editor.cursoredGlass(), f.glass("CancelButton"));
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("/", kModCtrl);
  EXPECT_EQ(selected(), (std::set<std::string>{"<design>"}));

  // Taking the only selected part out, by click or by key, selects the window.
  const auto click = [&](QPoint at, unsigned mods) {
    editor.pointerPress(at, PointerButton::kFirst, mods);
    editor.pointerRelease(at, PointerButton::kFirst, mods);
  };
  click(f.centre("OKButton"), 0);
  click(f.centre("OKButton"), kModCtrl);
  EXPECT_EQ(selected(), (std::set<std::string>{"<design>"}));
  click(f.centre("OKButton"), 0);
  editor.key("Space", kModCtrl);
  EXPECT_EQ(selected(), (std::set<std::string>{"<design>"}));

  // The band replaces the selection (Shift keeps it while drawing) by the
  // parts wholly inside, the first one cursored; the frame's client area is
  // never taken; a band over nothing leaves the selection.
  const QRect ok = f.glass("OKButton")->rectInDesign(), cancel = f.glass("CancelButton")->rectInDesign();
  const auto band = [&](QPoint from, QPoint to, unsigned mods) {
    editor.pointerPress(from, PointerButton::kFirst, mods);
    editor.pointerMove(to, mods);
    editor.pointerRelease(to, PointerButton::kFirst, mods);
  };
  editor.selectGlass(f.glass("CancelButton"), 1);
  band(ok.topLeft() - QPoint(4, 4), ok.bottomRight() + QPoint(4, 4), kModShift);
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton"}));
  EXPECT_EQ(editor.cursoredGlass(), f.glass("OKButton"));
  band(ok.topLeft() - QPoint(4, 4), cancel.bottomRight() + QPoint(4, 4), 0);
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton", "CancelButton"}));
  EXPECT_EQ(editor.cursoredGlass(), f.glass("OKButton"));
  band(ok.bottomLeft() + QPoint(0, 8), ok.bottomLeft() + QPoint(40, 40), kModShift);
  EXPECT_EQ(selected(), (std::set<std::string>{"OKButton", "CancelButton"}));
}

}  // namespace
