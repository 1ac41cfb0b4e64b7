// Cursor navigation over a design editor: the geometric order of siblings
// in both modes with ties and wrapping, levels, regions and tab stops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include <map>
#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editorservices.h"
#include "gui/partcanvas/navigation.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/notices.h"
#include "gui/partcanvas/textedit.h"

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

// The arrows move the cursor and leave the parts where they stand: Left and
// Right by x, Up and Down by the stored bottoms (y up), Ctrl+Up to the
// parent and Ctrl+Down back to the child cursored last. Third stands under
// OK (stored bottom 140 against 240).
TEST_F(Navigation, TheArrowKeysMoveTheCursorNotTheParts) {
  IDesedit& editor = f.editor();
  ASSERT_NE(third, nullptr);
  const QRect okAt = f.glass("OKButton")->rectInDesign();
  const struct {
    const char* key;
    unsigned mods;
    const char* expected;
  } cases[] = {
      {"Right", 0, "CancelButton"}, {"Left", 0, "Third"},         {"Left", kModShift, "Third"},
      {"Down", 0, "CancelButton"},  {"Up", 0, "Third"},           {"Up", kModCtrl, "Client"},
      {"Right", kModCtrl, "CancelButton"},
  };
  for (const auto& c : cases) {
    editor.setcursoredGlass(f.glass("OKButton"), 1);
    editor.selectGlass(f.glass("OKButton"), 1);
    editor.key(c.key, c.mods);
    EXPECT_EQ(cursor(), c.expected) << c.key << " " << c.mods;
  }
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Up", kModCtrl);
  editor.key("Down", kModCtrl);
  EXPECT_EQ(cursor(), "OKButton");
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), okAt);
}

// A click with Ctrl takes the part into the selection or out of it; with
// Shift it opens the part's text for editing; Alt+Z tells the parts list
// to show the cursored part.
TEST_F(Navigation, ClicksWithCtrlToggleWithShiftEditTheText) {
  IDesedit& editor = f.editor();
  const QPoint ok = f.centre("OKButton"), cancel = f.centre("CancelButton");
  const auto click = [&](QPoint at, unsigned mods) {
    editor.pointerPress(at, PointerButton::kFirst, mods);
    editor.pointerRelease(at, PointerButton::kFirst, mods);
  };
  click(ok, 0);
  click(cancel, kModCtrl);
  EXPECT_TRUE(f.glass("OKButton")->isSelected());
  EXPECT_TRUE(f.glass("CancelButton")->isSelected());
  click(ok, kModCtrl);
  EXPECT_FALSE(f.glass("OKButton")->isSelected());
  EXPECT_TRUE(f.glass("CancelButton")->isSelected());
  EXPECT_EQ(editor.textEditor(), nullptr);
  click(ok, kModShift);
  ASSERT_NE(editor.textEditor(), nullptr);
  EXPECT_EQ(editor.textEditor()->text().toStdString(), "OK");
  editor.handleMessage(editcmd::kMsgCancelTextEditing);
  // A Shift press that drags edits nothing.
  editor.pointerPress(cancel, PointerButton::kFirst, kModShift);
  editor.pointerRelease(cancel + QPoint(30, 0), PointerButton::kFirst, kModShift);
  EXPECT_EQ(editor.textEditor(), nullptr);

  const canvastest::NoticeRecorder recorder;
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Z", kModAlt);
  ASSERT_EQ(recorder.notices().size(), 1u);
  EXPECT_EQ(recorder.notices()[0].kind, 3);
  EXPECT_EQ(recorder.notices()[0].partId, f.glass("OKButton")->part()->_get_ul_ID(f.ev()));
}

// Ctrl with a character: "/" selects the cursored part's children,
// "\\" selects none, X cuts, Z undoes it.
TEST_F(Navigation, CtrlCharactersSelectCutAndUndo) {
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  editor.setcursoredGlass(f.glass("Client"), 1);
  editor.key("/", kModCtrl);
  EXPECT_TRUE(f.glass("OKButton")->isSelected());
  EXPECT_TRUE(f.glass("CancelButton")->isSelected());
  EXPECT_TRUE(third->isSelected());
  editor.key("\\", kModCtrl);
  EXPECT_FALSE(f.glass("CancelButton")->isSelected());
  EXPECT_FALSE(f.glass("OKButton")->isSelected());
  const std::size_t parts = editor.glasses().size();
  editor.selectGlass(f.glass("CancelButton"), 1);
  editor.setcursoredGlass(f.glass("CancelButton"), 1);
  editor.key("X", kModCtrl);
  EXPECT_EQ(editor.glasses().size(), parts - 1);
  editor.key("Z", kModCtrl);
  EXPECT_EQ(editor.glasses().size(), parts);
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

namespace {

// A plain click on a part of a larger selection leaves it selected alone;
// a drag from it moves the whole selection; Ctrl and Shift clicks keep it.
TEST_F(Navigation, APlainClickOnASelectedPartSelectsItAloneADragMovesThemAll) {
  IDesedit& editor = f.editor();
  const QPoint ok = f.centre("OKButton");
  const struct {
    const char* what;
    unsigned mods;
    QPoint by;
    bool cancelStays, moved;
  } cases[] = {
      {"a plain click", 0, {0, 0}, false, false},
      {"a drag", 0, {40, 0}, true, true},
      {"a click with Ctrl takes the part out", kModCtrl, {0, 0}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.selectGlass(f.glass("OKButton"), 1);
    editor.selectGlass(f.glass("CancelButton"), 0);
    const QRect cancelAt = f.glass("CancelButton")->rectInDesign();
    editor.pointerPress(ok, PointerButton::kFirst, c.mods);
    editor.pointerRelease(ok + c.by, PointerButton::kFirst, c.mods);
    EXPECT_EQ(f.glass("CancelButton")->isSelected(), c.cancelStays);
    EXPECT_EQ(f.glass("OKButton")->isSelected(), c.mods == 0);
    EXPECT_EQ(f.glass("CancelButton")->rectInDesign() != cancelAt, c.moved);
    if (c.moved) editor.key("Z", kModCtrl);
  }
}

// Delete clears only with no other key held; Alt+Insert (with Ctrl: the
// default child) says so when the editor cannot make another part now, and
// does nothing for a part selected with others.
TEST_F(Navigation, DeleteAloneClearsAndAltInsertSaysWhenItCannot) {
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  const std::size_t parts = editor.glasses().size();
  for (const unsigned mods : {kModCtrl, kModAlt, kModCtrl | kModShift}) {
    editor.selectGlass(f.glass("CancelButton"), 1);
    editor.setcursoredGlass(f.glass("CancelButton"), 1);
    editor.key("Del", mods);
    EXPECT_EQ(editor.glasses().size(), parts) << mods;
  }
  editor.selectGlass(f.glass("OKButton"), 1);
  editor.selectGlass(f.glass("CancelButton"), 0);
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Ins", kModAlt);
  EXPECT_EQ(editor.glasses().size(), parts) << "selected with another";
  // Not while a part is being dragged.
  editor.pointerPress(f.centre("OKButton"), PointerButton::kFirst, 0);
  const std::size_t said = editor.messages().size();
  editor.key("Ins", kModAlt);
  editor.key("Ins", kModCtrl | kModAlt);
  editor.pointerRelease(f.centre("OKButton"), PointerButton::kFirst, 0);
  ASSERT_EQ(editor.messages().size(), said + 2);
  EXPECT_EQ(editor.messages()[said], "Another part like it cannot be made now.");
  EXPECT_EQ(editor.messages()[said + 1], "The command is not available now.");
  EXPECT_EQ(editor.glasses().size(), parts);
  editor.selectGlass(f.glass("CancelButton"), 1);
  editor.setcursoredGlass(f.glass("CancelButton"), 1);
  editor.key("Del", 0);
  EXPECT_EQ(editor.glasses().size(), parts - 1);
}

}  // namespace

namespace {

// The menu key: Alt alone maximizes the window, Shift alone opens the
// cursored part's pop-up menu, Alt with Ctrl or Shift closes the window,
// and without those it does nothing.
TEST_F(Navigation, TheMenuKeyMaximizesOpensThePopUpOrCloses) {
  IDesedit& editor = f.editor();
  static int menus;
  menus = 0;
  const IDesedit::PopupHandler before = IDesedit::setPopupHandler([](IDesedit&, IGlass*, QPoint) { ++menus; });
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("Menu", 0);
  editor.key("Menu", kModCtrl);
  EXPECT_EQ(editor.maximized(), 0);
  EXPECT_EQ(menus, 0);
  editor.key("Menu", kModShift);
  EXPECT_EQ(menus, 1);
  editor.key("Menu", kModAlt);
  EXPECT_EQ(editor.maximized(), 1);
  IDesedit::setPopupHandler(before);
  editor.key("Menu", kModAlt | kModShift);
  QCoreApplication::processEvents();
  EXPECT_TRUE(editor.glasses().empty());
}

// The cursor moved onto a page of a notebook, from the editor or from the
// outside (unforced), turns the notebook to that page; a page moved to while
// parts are restored is left as it shows.
TEST_F(Navigation, TheCursorOnAHiddenPageTurnsTheNotebookToIt) {
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("KAPESNotebook", QPoint(10, 150), 1), 1);
  PWindow* notebookPart = editor.pcursoredPWindow();
  editor.setptargetGlass(nullptr);
  for (int page = 0; page < 2; ++page) {
    const QPoint on = editor.glassOf(notebookPart)->rectInDesign().center();
    ASSERT_TRUE(editor.drop(IDMItem("KAPESNotebookPage", {rendering::kCreatePart}), on).accepted());
    QApplication::processEvents();  // carried out by the posted message
  }
  IGlass* notebook = editor.glassOf(notebookPart);
  ASSERT_EQ(notebook->children().size(), 2u);
  IGlass* first = notebook->children()[0];
  IGlass* second = notebook->children()[1];
  auto* tabs = qobject_cast<QTabWidget*>(notebook->part()->get_pIWindow(f.ev()));
  ASSERT_NE(tabs, nullptr);
  for (const int force : {1, 0}) {
    SCOPED_TRACE(force);
    editor.setcursoredGlass(second, 1);
    ASSERT_EQ(tabs->currentIndex(), 1);
    editor.setcursoredGlass(first, force);
    EXPECT_EQ(tabs->currentIndex(), 0);
  }
  {
    const RestoringParts restoring;
    editor.setcursoredGlass(second, 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
  }
  EXPECT_EQ(f.ev()->_major, ormel::NO_EXCEPTION);
}

}  // namespace
