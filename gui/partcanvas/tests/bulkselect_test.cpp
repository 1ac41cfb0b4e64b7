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

}  // namespace
