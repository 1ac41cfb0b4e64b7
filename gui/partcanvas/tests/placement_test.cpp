// Where new design windows go on a 1024 x 768 desktop.
#include <gtest/gtest.h>

#include <vector>

#include "gui/partcanvas/arrange/placement.h"
#include "gui/partcanvas/grid/gridsettings.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

// Checks where new design windows are put, first by arithmetic and then with live editors. The
// arithmetic tests use this fixed desktop and hand-made lists of open positions, so their expected
// points are plain numbers. The live tests read the real desktop size and compare with
// newWindowPosition, after moving the fixture's frame to 0, 0 so that the open positions are
// known.
const ISize kDesktop(1024, 768);

TEST(Placement, NewWindowsGoToTheFirstFreeCandidate) {
  // The number of editors and the open positions are separate inputs: with no open positions, 0
  // editors gives the centre but 2 give the corner.
  struct Case {
    const char* what;
    unsigned long editors;
    std::vector<IPoint> open;
    IPoint expected;
  };
  // Candidates A (2i*W/11, 2g*H/11) and B ((2i+1)*W/11, (2g+1)*H/11);
  // W / 12 = 85 is the distance a candidate keeps.
  const Case cases[] = {
      {"the first window is centred", 0, {}, {312, 234}},
      {"editors without design windows: the corner", 2, {}, {0, 0}},
      {"one window at the corner: the first B candidate", 1, {{0, 0}}, {93, 69}},
      {"a window between A and B takes neither: the next A", 1, {{50, 35}}, {186, 0}},
      {"just closer than the distance blocks a candidate", 1, {{0, 0}, {93 + 84, 69}}, {279, 69}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Centred means (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234. In the last case the window
    // at 177, 69 is 84 from B at 93, 69 and about 70 from A at 186, 0, so the next B at 279, 69
    // wins.
    EXPECT_EQ(newWindowPosition(ISize(400, 300), kDesktop, c.editors, c.open), c.expected);
  }
}

TEST(Placement, EveryCandidateTakenFallsBackToTheCorner) {
  std::vector<IPoint> open;
  // Even indexes give the A candidates and odd ones the B candidates. Multiplying before dividing
  // matters for an exact match: g = 3 gives 2304 / 11 = 209, while 3 * 69 would give 207.
  for (long g = 0; g < 10; ++g)
    for (long i = 0; i < 10; ++i) open.emplace_back(i * 1024 / 11, g * 768 / 11);
  EXPECT_EQ(newWindowPosition(ISize(10, 10), kDesktop, 3, open), IPoint(0, 0));
}

TEST(Placement, FarEnoughIsTheDistanceAtLeastAPartOfTheWidth) {
  EXPECT_EQ(farEnough(IPoint(0, 0), IPoint(85, 0), kDesktop), 1);
  EXPECT_EQ(farEnough(IPoint(0, 0), IPoint(84, 0), kDesktop), 0);
  // Neither axis reaches 85 alone, so this pins the straight-line distance.
  EXPECT_EQ(farEnough(IPoint(0, 0), IPoint(60, 61), kDesktop), 1);  // 85.6
  // With no open windows there is nothing to be too near to.
  EXPECT_EQ(farEnough(IPoint(3, 3), std::vector<IPoint>{}, kDesktop), 1);
}

TEST(Placement, APointOutsideTheWindowGivesTheFallback) {
  EXPECT_EQ(positionINWindow(IRectangle(0, 0, 10, 10), static_cast<IWindow*>(nullptr), IPoint(5, 5), IPoint(-1, -1)), IPoint(-1, -1));
}

}  // namespace

namespace {

TEST(Placement, ANewWindowKeepsAwayFromTheOpenDesignWindows) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  QWidget* frame = f.editor().sizingFrame();
  frame->move(0, 0);
  const ISize desktop = IWindow::desktopRect().size();
  const IPoint at = NewDEPosition(ISize(400, 300));
  EXPECT_EQ(farEnough(at, std::vector<IPoint>{IPoint(0, 0)}, desktop), 1);
  // The 1 counts the fixture's own editor, whose frame stands at 0, 0.
  EXPECT_EQ(at, newWindowPosition(ISize(400, 300), desktop, 1, {IPoint(0, 0)}));
}

// New design windows open away from the open ones, each at a place of its
// own; the designed windows keep their stored places.
TEST(Placement, NewDesignWindowsOpenApartAndKeepTheirPlaces) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  f.editor().sizingFrame()->move(0, 0);
  GridSettings grid(GridSettings::GRID_SCOPE_LOCAL);
  std::vector<SaveableWindow*> made;
  std::vector<IPoint> open{IPoint(0, 0)};
  const ISize desktop = IWindow::desktopRect().size();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SaveableWindow* window =
        SaveableWindow::CreateDesignEditWindow(nullptr, f.editor().manager(), grid, "KAPESFrameWindow");
    ASSERT_NE(window, nullptr);
    made.push_back(window);
    IDesedit* editor = window->editor();
    PWindow* part = editor->getPWindow();
    const ISize size(part->_get_l_Width(f.ev()), part->_get_l_Height(f.ev()));
    // The count and the list grow together: the fixture's editor plus the i windows already made,
    // each with its position in open.
    const IPoint wanted = newWindowPosition(size, desktop, 1 + i, open);
    const QPoint frame = editor->sizingFrame()->pos();
    EXPECT_EQ(IPoint(frame.x(), frame.y()), wanted);
    open.push_back(wanted);
    EXPECT_EQ(part->_get_l_Left(f.ev()), 0);
    EXPECT_EQ(part->_get_l_Bottom(f.ev()), 0);
  }
  EXPECT_NE(made[0]->editor()->sizingFrame()->pos(), made[1]->editor()->sizingFrame()->pos());
  // These windows were made with the fixture's manager, so they are deleted while the fixture
  // still lives.
  for (SaveableWindow* window : made) SaveableWindow::DeleteDesignEditWindow(window);
}

}  // namespace
