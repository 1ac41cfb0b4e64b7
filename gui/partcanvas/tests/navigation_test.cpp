// Cursor navigation over a design editor: the geometric order of siblings
// in both modes with ties and wrapping, levels, regions and tab stops.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/partcanvas/editorservices.h"
#include "gui/partcanvas/navigation.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

struct Navigation : ::testing::Test {
  Navigation() : f("ORDERS.ODF", "Orders") {
    // A third button beside the fixture's two.
    f.editor().copyParts({f.glass("OKButton")}, f.glass("Client"), QPoint(0, 100));
    for (IGlass* g : f.glass("Client")->children())
      if (g != f.glass("OKButton") && g != f.glass("CancelButton")) third = g;
  }
  std::string nameOf(IGlass* g) {
    if (g == third) return "Third";
    return g && g->part() ? g->part()->_get_s_Name(f.ev()) : "";
  }
  IGlass* named(const std::string& name) { return name == "Third" ? third : f.glass(name); }
  std::string cursor() { return nameOf(f.editor().cursoredGlass()); }

  canvastest::EditorFixture f;
  IGlass* third = nullptr;
};

TEST_F(Navigation, SiblingsInGeometricOrderWithTiesAndWrapping) {
  ASSERT_NE(third, nullptr);
  using Places = std::map<std::string, std::pair<long, long>>;
  const struct {
    Places places;  // stored left, bottom (y up)
    const char* from;
    int forward;
    int mode;
    const char* expected;
  } cases[] = {
      // Mode 0: y first. Child order is OK, Cancel, Third.
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "OKButton", 1, 0, "CancelButton"},
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "CancelButton", 1, 0, "Third"},
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "Third", 1, 0, "OKButton"},
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "OKButton", 0, 0, "Third"},
      // Mode 1: x first, y breaks the tie.
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "OKButton", 1, 1, "Third"},
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "Third", 1, 1, "CancelButton"},
      {{{"OKButton", {20, 100}}, {"CancelButton", {120, 100}}, {"Third", {20, 200}}}, "Third", 0, 1, "OKButton"},
      // Two parts on one spot: visited in child order forward, in reverse
      // child order backward, before any other sibling.
      {{{"OKButton", {50, 50}}, {"CancelButton", {50, 50}}, {"Third", {50, 50}}}, "OKButton", 1, 0, "CancelButton"},
      {{{"OKButton", {50, 50}}, {"CancelButton", {50, 50}}, {"Third", {50, 50}}}, "CancelButton", 1, 0, "Third"},
      {{{"OKButton", {50, 50}}, {"CancelButton", {50, 50}}, {"Third", {50, 50}}}, "Third", 0, 0, "CancelButton"},
      {{{"OKButton", {50, 50}}, {"CancelButton", {90, 50}}, {"Third", {50, 50}}}, "Third", 0, 0, "OKButton"},
      {{{"OKButton", {50, 50}}, {"CancelButton", {90, 50}}, {"Third", {50, 50}}}, "OKButton", 1, 0, "Third"},
  };
  for (const auto& c : cases) {
    for (const auto& [name, at] : c.places) named(name)->part()->setPosition(f.ev(), at.first, at.second);
    f.editor().setcursoredGlass(named(c.from), 1);
    setNextControl(f.editor(), c.forward, c.mode);
    EXPECT_EQ(cursor(), c.expected) << c.from << (c.forward ? " forward" : " backward") << " mode " << c.mode;
  }
}

TEST_F(Navigation, LevelsGoIntoChildrenAndOutToTheParent) {
  f.editor().setcursoredGlass(f.glass("Client"), 1);
  setNextLevel(f.editor(), 1);  // the copy made above was cursored last
  EXPECT_EQ(cursor(), "Third");
  setNextLevel(f.editor(), 1);  // a button has no children: it stays
  EXPECT_EQ(cursor(), "Third");
  setNextLevel(f.editor(), 0);
  EXPECT_EQ(cursor(), "Client");
  setNextLevel(f.editor(), 0);
  setNextLevel(f.editor(), 0);  // the top-level part has no parent
  EXPECT_EQ(f.editor().cursoredGlass(), f.editor().pdesignGlassAsGlass());
}

TEST_F(Navigation, LevelsAndRegionsComeBackToThePartCursoredLast) {
  f.editor().setcursoredGlass(f.glass("CancelButton"), 1);
  EXPECT_EQ(currentRegion(f.editor()), Region::kClientArea);
  setNextLevel(f.editor(), 0);
  EXPECT_EQ(cursor(), "Client");
  setNextLevel(f.editor(), 1);  // down: the child cursored last, not the first
  EXPECT_EQ(cursor(), "CancelButton");
  setNextRegion(f.editor(), 1);  // no extension, no menu: the frame
  EXPECT_EQ(f.editor().cursoredGlass(), f.editor().pdesignGlassAsGlass());
  EXPECT_EQ(currentRegion(f.editor()), Region::kFrame);
  setNextRegion(f.editor(), 0);  // the client region's part cursored last
  EXPECT_EQ(cursor(), "CancelButton");
  std::string info;
  NylGlobal::setInfoTextReceiver([&info](const std::string& text) { info = text; });
  f.editor().setcursoredGlass(nullptr, 1);  // null stands for the design glass
  NylGlobal::setInfoTextReceiver({});
  EXPECT_EQ(info, partNameInfoText(&f.editor()));
  EXPECT_NE(info.find("Orders"), std::string::npos) << info;
  EXPECT_EQ(f.editor().cursoredGlass(), f.editor().pdesignGlassAsGlass());
  EXPECT_EQ(currentRegion(f.editor()), Region::kFrame);
}

TEST_F(Navigation, TabStopsFollowChildOrderAndTheStyleBit) {
  f.editor().setcursoredGlass(f.glass("OKButton"), 1);
  setNextTabStop(f.editor(), 1);
  EXPECT_EQ(cursor(), "CancelButton");
  setNextTabStop(f.editor(), 0);
  EXPECT_EQ(cursor(), "OKButton");
  setNextTabStop(f.editor(), 0);  // before the first: the last
  EXPECT_EQ(cursor(), "Third");
  for (IGlass* g : f.glass("Client")->children()) g->part()->_set_ul_Styles(f.ev(), 0x80000000);
  setNextTabStop(f.editor(), 1);
  EXPECT_EQ(f.editor().cursoredGlass(), f.editor().pdesignGlassAsGlass());
}

TEST(NavigationRegions, RegionsSkipWhatTheWindowLacksAndEndOnTheFrame) {
  const struct {
    const char* document;
    const char* window;
    int forward;
    std::vector<std::string> visits;
  } cases[] = {
      {"ORDERS.ODF", "Orders", 1, {"Client", "Orders"}},
      {"RULES.ODF", "Rules", 1, {"Menus", "Client", "Rules"}},
      {"RULES.ODF", "Rules", 0, {"Client", "Menus", "Rules"}},
  };
  for (const auto& c : cases) {
    canvastest::EditorFixture f(c.document, c.window);
    std::vector<std::string> visits;
    for (std::size_t i = 0; i < c.visits.size(); ++i) {
      setNextRegion(f.editor(), c.forward);
      visits.push_back(f.editor().cursoredGlass()->part()->_get_s_Name(f.ev()));
    }
    EXPECT_EQ(visits, c.visits) << c.document << (c.forward ? " forward" : " backward");
    EXPECT_EQ(currentRegion(f.editor()), Region::kFrame);
  }
}

}  // namespace

TEST_F(Navigation, TheKeysOfTheGlassesMoveTheCursorAndSelect) {
  IDesedit& editor = f.editor();
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Tab", 0);
  EXPECT_EQ(cursor(), "CancelButton");
  editor.key("Backtab", 0);
  EXPECT_EQ(cursor(), "OKButton");
  // Space selects the cursored part alone; Ctrl+Space toggles it.
  editor.key("Space", 0);
  EXPECT_TRUE(f.glass("OKButton")->isSelected());
  editor.key("Space", kModCtrl);
  EXPECT_FALSE(f.glass("OKButton")->isSelected());
  editor.key("Space", kModCtrl);
  EXPECT_TRUE(f.glass("OKButton")->isSelected());
}

// Shift+Delete cuts the cursored part; Shift+Insert pastes it back; Alt+Insert
// makes another part like the cursored one.
TEST_F(Navigation, InsertAndDeleteKeysCutPasteAndMakeAnother) {
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  const std::size_t parts = editor.glasses().size();
  editor.selectGlass(f.glass("CancelButton"), 1);
  editor.setcursoredGlass(f.glass("CancelButton"), 1);
  editor.key("Del", kModShift);
  EXPECT_EQ(f.glass("CancelButton"), nullptr);
  EXPECT_EQ(editor.glasses().size(), parts - 1);
  editor.setcursoredGlass(f.glass("Client"), 1);
  editor.key("Ins", kModShift);
  EXPECT_EQ(editor.glasses().size(), parts);
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Ins", kModAlt);
  EXPECT_EQ(editor.glasses().size(), parts + 1);
}
