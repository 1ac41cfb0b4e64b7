// Strip frames: the handles of a notebook lie in four strips around it,
// where the pointer grabs and sizes it; the strips follow the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/selection.h"
#include "gui/partcanvas/glass/selectionframe.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/guiapplication.h"

namespace {

TEST(StripFrame, TheBorderAnswersTheEdgesOfItsHandles) {
  // A part at (100, 50), 60 x 40; the border is 6 deep, the outer rectangle
  // runs from (94, 44) to (166, 96) exclusive.
  const QRect part(100, 50, 60, 40);
  const struct {
    QPoint at;
    unsigned long allowed;
    bool outline;
    unsigned long edges;
  } cases[] = {
      {{94, 44}, kAllEdges, false, kLeftEdge | kTopEdge},
      {{165, 44}, kAllEdges, false, kRightEdge | kTopEdge},
      {{94, 95}, kAllEdges, false, kLeftEdge | kBottomEdge},
      {{165, 95}, kAllEdges, false, kRightEdge | kBottomEdge},
      {{96, 70}, kAllEdges, false, kLeftEdge},
      {{163, 70}, kAllEdges, false, kRightEdge},
      {{130, 46}, kAllEdges, false, kTopEdge},
      {{130, 93}, kAllEdges, false, kBottomEdge},
      // Between the handles, inside the part and outside the border: none.
      {{110, 46}, kAllEdges, false, 0},
      {{96, 55}, kAllEdges, false, 0},
      {{130, 70}, kAllEdges, false, 0},
      {{93, 70}, kAllEdges, false, 0},
      {{166, 95}, kAllEdges, false, 0},
      // An edge that may not move answers nothing.
      {{96, 70}, kRightEdge | kTopEdge | kBottomEdge, false, 0},
      {{165, 95}, kRightEdge, false, kRightEdge},
      // Outlined, any point of the border grabs.
      {{110, 46}, kAllEdges, true, kTopEdge},
      {{96, 55}, kAllEdges, true, kLeftEdge},
      {{163, 93}, kAllEdges, true, kRightEdge | kBottomEdge},
      {{130, 70}, kAllEdges, true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stripFrameHitTest(part, c.at, kStripHandleSize, c.allowed, c.outline), c.edges)
        << c.at.x() << "," << c.at.y() << (c.outline ? " outlined" : "");
  // The four strips tile the border, each holding one corner.
  const std::array<QRect, 4> strips = stripRects(part, kStripHandleSize);
  EXPECT_EQ(strips[0], QRect(94, 44, 6, 46));
  EXPECT_EQ(strips[1], QRect(94, 90, 66, 6));
  EXPECT_EQ(strips[2], QRect(160, 50, 6, 46));
  EXPECT_EQ(strips[3], QRect(100, 44, 66, 6));
  QRegion tiled;
  for (const QRect& r : strips) {
    EXPECT_FALSE(tiled.intersects(r));
    tiled += r;
  }
  EXPECT_EQ(tiled, QRegion(part.adjusted(-6, -6, 6, 6)) - QRegion(part));
  // Every handle the strips draw lies where the pointer grabs it.
  for (int i = 0; i < 8; ++i) {
    const Handle h = static_cast<Handle>(i);
    const QRect square = stripHandleRect(part, h, kStripHandleSize);
    EXPECT_TRUE(tiled.contains(square)) << i;
    for (const QPoint corner : {square.topLeft(), square.bottomRight()})
      EXPECT_EQ(stripFrameHitTest(part, corner, kStripHandleSize, kAllEdges, false), handleEdges(h)) << i;
  }
}

TEST(DrawnFrame, TheHandlesInsideThePartAnswerTheirEdges) {
  // A part 60 x 40 with 7 x 7 handles; points from its top left corner.
  const QSize part(60, 40);
  const struct {
    QPoint at;
    unsigned long allowed;
    unsigned long edges;
  } cases[] = {
      {{0, 0}, kAllEdges, kLeftEdge | kTopEdge},
      {{6, 6}, kAllEdges, kLeftEdge | kTopEdge},
      {{59, 0}, kAllEdges, kRightEdge | kTopEdge},
      {{0, 39}, kAllEdges, kLeftEdge | kBottomEdge},
      {{0, 40}, kAllEdges, kLeftEdge | kBottomEdge},
      {{59, 39}, kAllEdges, kRightEdge | kBottomEdge},
      {{3, 20}, kAllEdges, kLeftEdge},
      {{56, 20}, kAllEdges, kRightEdge},
      {{30, 3}, kAllEdges, kTopEdge},
      {{30, 36}, kAllEdges, kBottomEdge},
      // Outside the handles, and beyond the part: nothing.
      {{7, 3}, kAllEdges, 0},
      {{53, 3}, kAllEdges, 0},
      {{3, 16}, kAllEdges, 0},
      {{30, 20}, kAllEdges, 0},
      {{60, 20}, kAllEdges, 0},
      {{-1, 0}, kAllEdges, 0},
      {{26, 3}, kAllEdges, 0},
      // A handle of an edge that may not move answers only its other edge.
      {{3, 20}, kRightEdge | kBottomEdge, 0},
      {{59, 39}, kRightEdge, kRightEdge},
  };
  for (const auto& c : cases)
    EXPECT_EQ(directFrameHitTest(part, c.at, kDirectHandleSize, c.allowed, false), c.edges)
        << c.at.x() << "," << c.at.y();
  // Outlined, no point grabs.
  for (const auto& c : cases) EXPECT_EQ(directFrameHitTest(part, c.at, kDirectHandleSize, kAllEdges, true), 0u);
  // Every handle drawn lies inside the part and grabs its own edges.
  const QRect placed(QPoint(100, 50), part);
  const std::array<QRect, 8> squares = directHandleRects(placed, kDirectHandleSize);
  for (int i = 0; i < 8; ++i) {
    const Handle h = static_cast<Handle>(i);
    EXPECT_EQ(squares[i].size(), kDirectHandleSize) << i;
    EXPECT_TRUE(placed.contains(squares[i])) << i;
    EXPECT_EQ(handleAt(placed, squares[i].center()), h) << i;
  }
  EXPECT_EQ(squares[static_cast<int>(Handle::kBottomRight)].bottomRight(), placed.bottomRight());
}

TEST(DrawnFrame, ANarrowPartGetsSmallerHandlesAndOutlinesRingsInside) {
  const struct {
    QSize part;
    QSize handle;
  } sizes[] = {{{60, 40}, {7, 7}}, {{15, 40}, {7, 7}}, {{14, 40}, {6, 7}}, {{9, 9}, {3, 3}}, {{2, 1}, {0, 0}}};
  for (const auto& c : sizes) EXPECT_EQ(directHandleSize(c.part, kDirectHandleSize), c.handle) << c.part.width();
  // The handles of a part 10 wide do not overlap.
  const std::array<QRect, 8> narrow = directHandleRects(QRect(0, 0, 10, 40), kDirectHandleSize);
  EXPECT_FALSE(narrow[static_cast<int>(Handle::kLeft)].intersects(narrow[static_cast<int>(Handle::kRight)]));

  // Rings of a 60 x 40 part: the outer one 3 deep along its edges, the
  // inner one from there to 7 deep; together they cover the band.
  const QRect part(10, 20, 60, 40);
  const OutlineRings rings = outlineRings(part, kDirectHandleSize);
  QRegion outer, inner;
  for (const QRect& r : rings.outer) outer += r;
  for (const QRect& r : rings.inner) inner += r;
  EXPECT_EQ(outer, QRegion(part) - QRegion(part.adjusted(3, 3, -3, -3)));
  EXPECT_EQ(inner, QRegion(part.adjusted(3, 3, -3, -3)) - QRegion(part.adjusted(7, 7, -7, -7)));
  // A small part's rings follow its smaller handles and stay inside it.
  const QRect small(0, 0, 10, 10);
  const OutlineRings rings10 = outlineRings(small, kDirectHandleSize);
  QRegion both;
  for (const auto* ring : {&rings10.outer, &rings10.inner})
    for (const QRect& r : *ring) both += r;
  EXPECT_EQ(both, QRegion(small) - QRegion(small.adjusted(4, 4, -4, -4)));
}

TEST(DrawnFrame, TheGreyContrastsWithTheBackground) {
  const struct {
    int own;
    std::optional<int> parent;
    int grey;
  } cases[] = {{200, std::nullopt, 0}, {128, std::nullopt, 0},  {127, std::nullopt, 255}, {0, std::nullopt, 255},
               {200, 20, 110},         {200, 31, 115},         {200, 32, 0},             {100, 240, 170},
               {100, 223, 255}};
  for (const auto& c : cases) EXPECT_EQ(frameGrey(c.own, c.parent), c.grey) << c.own;
}

// Counts the paints of a window.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* window) { window->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(DrawnFrame, RedrawsAskedForBeforeThePaneIsPaintedAreDrawnOnce) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PaintCounter counter(editor.pane());
  // Three selection changes, each asking for the frames to be drawn again,
  // before the events are processed: one paint draws them all.
  editor.selectGlass(f.glass("OKButton"), 1);
  editor.selectGlass(f.glass("CancelButton"), 0);
  editor.deselectGlass(f.glass("OKButton"));
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
}

// The frame's settings decide what the pane draws and what a drag does:
// its handle colour and size, no drawing at all, no sizing (the drag then
// moves the part), and the smallest size a drag leaves.
TEST(DrawnFrame, TheFramesSettingsDecideItsLookAndItsSizing) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IGlass* ok = f.glass("OKButton");
  editor.selectGlass(ok, 1);
  editor.setcursoredGlass(ok, 1);
  SelectionFrame& frame = editor.selectionFrameOf(ok);
  EXPECT_EQ(frame.handleSize(), kDirectHandleSize);
  const QRect r = ok->rectInDesign();
  const auto shot = [&] { return editor.pane()->grab().toImage(); };
  // The anchor's handles are filled: in the frame's colour when it has one.
  frame.setColours(Qt::red, SelectionFrame::kOutlineColourMask | SelectionFrame::kHandleColourMask);
  EXPECT_EQ(frame.colour(SelectionFrame::kOutlineColourMask), QColor(Qt::red));
  frame.setHandleWidth(12);
  frame.setHandleHeight(12);
  QImage picture = shot();
  EXPECT_EQ(picture.pixelColor(r.topLeft() + QPoint(10, 10)), QColor(Qt::red));
  EXPECT_EQ(frame.setDrawingEnabled(0), 1);
  picture = shot();
  EXPECT_NE(picture.pixelColor(r.topLeft() + QPoint(2, 2)), QColor(Qt::red));
  frame.setDrawingEnabled(1);

  // The larger handle is grabbed 10 pixels inside the corner; with sizing
  // off the same drag moves the part.
  const QPoint corner = r.bottomRight() - QPoint(9, 9);
  const auto drag = [&](QPoint from, QPoint by) {
    editor.pointerPress(from, PointerButton::kFirst, 0);
    editor.pointerMove(from + by, 0);
    editor.pointerRelease(from + by, PointerButton::kFirst, 0);
  };
  EXPECT_EQ(frame.setSizingEnabled(0), 1);
  drag(corner, {20, 10});
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), r.translated(20, 10));
  editor.undo();
  frame.setSizingEnabled(1);
  drag(corner, {20, 10});
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), QRect(r.topLeft(), r.size() + QSize(20, 10)));
  editor.undo();
  // Dragged far past the other corner, the part keeps handle plus border.
  EXPECT_EQ(frame.setBorderSize({8, 8}), kFrameBorderSize);
  drag(r.topLeft() + QPoint(2, 2), {300, 300});
  EXPECT_EQ(f.glass("OKButton")->rectInDesign().size(), QSize(20, 20));
}

class NotebookFrame : public ::testing::Test {
protected:
  NotebookFrame() {
    IDesedit& editor = f.editor();
    editor.setptargetGlass(f.glass("Client"));
    EXPECT_EQ(editor.createPartsAt("KAPESNotebook", QPoint(150, 120), 1), 1);
    for (IGlass* child : f.glass("Client")->children())
      if (!drawnFrameAllowed(*child)) notebook = child;
  }
  // The strips the pane shows after a paint.
  std::vector<QWidget*> strips() {
    f.editor().pane()->grab();
    std::vector<QWidget*> out;
    for (QWidget* w : f.editor().pane()->findChildren<QWidget*>("selectionstrip"))
      if (!w->isHidden()) out.push_back(w);
    return out;
  }
  canvastest::EditorFixture f{"ORDERS.ODF", "Orders"};
  IGlass* notebook = nullptr;
};

TEST_F(NotebookFrame, StripsSurroundTheSelectedNotebookAndSizeIt) {
  IDesedit& editor = f.editor();
  ASSERT_NE(notebook, nullptr);
  EXPECT_TRUE(drawnFrameAllowed(*f.glass("OKButton")));
  editor.selectGlass(notebook, 1);
  const QRect before = notebook->rectInDesign();
  std::vector<QWidget*> shown = strips();
  ASSERT_EQ(shown.size(), 4u);
  QRegion around;
  for (QWidget* w : shown) around += w->geometry();
  EXPECT_EQ(around, QRegion(before.adjusted(-6, -6, 6, 6)) - QRegion(before));

  // Once laid out, the strips leave the pane alone: no paint follows paint.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  editor.pane()->show();
  editor.pane()->installEventFilter(&counter);
  editor.pane()->update();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_LE(counter.paints, 3);
  editor.pane()->removeEventFilter(&counter);

  // The pointer over the outer bottom right handle is the diagonal one.
  const QPoint corner = before.bottomRight() + QPoint(4, 4);
  editor.pointerMove(corner, 0);
  EXPECT_EQ(editor.pane()->cursor().shape(), Qt::SizeFDiagCursor);
  editor.pointerMove(before.center(), 0);
  EXPECT_EQ(editor.pane()->cursor().shape(), Qt::ArrowCursor);

  // Dragged, it sizes the notebook; the strips follow.
  editor.pointerPress(corner, PointerButton::kFirst, 0);
  editor.pointerMove(corner + QPoint(20, 10), 0);
  editor.pointerRelease(corner + QPoint(20, 10), PointerButton::kFirst, 0);
  const QRect sized = notebook->rectInDesign();
  EXPECT_EQ(sized, before.adjusted(0, 0, 20, 10));
  around = QRegion();
  for (QWidget* w : strips()) around += w->geometry();
  EXPECT_EQ(around, QRegion(sized.adjusted(-6, -6, 6, 6)) - QRegion(sized));

  // A press on a strip between its handles changes nothing.
  const QPoint between(sized.left() + 8, sized.top() - 3);
  editor.pointerPress(between, PointerButton::kFirst, 0);
  editor.pointerMove(between + QPoint(30, 30), 0);
  editor.pointerRelease(between + QPoint(30, 30), PointerButton::kFirst, 0);
  EXPECT_EQ(notebook->rectInDesign(), sized);
  EXPECT_TRUE(editor.selection().contains(notebook));

  // Undone, the size goes back; deselected, the strips go.
  ASSERT_EQ(editor.undo(), 1);
  editor.selectGlass(f.glass("OKButton"), 1);
  EXPECT_TRUE(strips().empty());
}

// In outline mode (the notebook selected with another part) the strips
// draw two bands: the outer in the handle colour, the one next to the part
// in the outline colour, the frame's own colours where it has them.
// A part whose parent keeps its size (a part on a notebook page) shows no
// handles and keeps its size under a drag from its corner; a part on the
// client area is sized by the same drag.
TEST_F(NotebookFrame, APartOnANotebookPageHasNoHandlesToSizeIt) {
  IDesedit& editor = f.editor();
  ASSERT_NE(notebook, nullptr);
  editor.setptargetGlass(notebook);
  ASSERT_EQ(editor.createPartsAt("KAPESNotebookPage", notebook->rectInDesign().center(), 1), 1);
  // A creation makes the glasses again: each is found by its part.
  PWindow* page = editor.cursoredGlass()->part();
  editor.setptargetGlass(editor.glassOf(page));
  ASSERT_EQ(editor.createPartsAt("KAPESPushButton", editor.glassOf(page)->clientRectInDesign().topLeft() + QPoint(20, 20), 1),
            1);
  IGlass* onPage = editor.cursoredGlass();
  ASSERT_EQ(onPage->parent(), editor.glassOf(page));
  const struct {
    const char* what;
    IGlass* glass;
    bool handles;
  } cases[] = {{"on the client area", f.glass("OKButton"), true}, {"on a notebook page", onPage, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.selectGlass(c.glass, 1);
    EXPECT_EQ(c.glass->sizingDirections() != 0, c.handles);
    EXPECT_EQ(editor.showsHandles(c.glass), c.handles);
    editor.pane()->grab();
    const QRect before = c.glass->rectInDesign();
    const QPoint corner = before.bottomRight() - QPoint(1, 1);
    editor.pointerPress(corner, PointerButton::kFirst, 0);
    editor.pointerMove(corner + QPoint(20, 10), 0);
    editor.pointerRelease(corner + QPoint(20, 10), PointerButton::kFirst, 0);
    EXPECT_EQ(c.glass->rectInDesign().size(), c.handles ? before.size() + QSize(20, 10) : before.size());
  }
}

TEST_F(NotebookFrame, OutlineStripsDrawTwoBandsInTheFramesColours) {
  IDesedit& editor = f.editor();
  ASSERT_NE(notebook, nullptr);
  editor.selectGlass(f.glass("OKButton"), 1);
  editor.selectGlass(notebook, 0);
  ASSERT_FALSE(editor.showsHandles(notebook));
  SelectionFrame& frame = editor.selectionFrameOf(notebook);
  frame.setColours(QColor(Qt::red), SelectionFrame::kHandleColourMask);
  frame.setColours(QColor(Qt::blue), SelectionFrame::kOutlineColourMask);
  const QRect part = notebook->rectInDesign();
  QWidget* top = nullptr;
  for (QWidget* w : strips())
    if (w->geometry().bottom() < part.top()) top = w;
  ASSERT_NE(top, nullptr);
  const QImage shown = top->grab().toImage();
  const int middle = part.center().x() - top->x();
  EXPECT_EQ(QColor(shown.pixel(middle, 1)), QColor(Qt::red)) << "outer band";
  EXPECT_EQ(QColor(shown.pixel(middle, shown.height() - 2)), QColor(Qt::blue)) << "band next to the part";
}

// The frame's grey over a background: black or white by its brightness; in
// outline mode with default colours, halfway towards a differing
// background too close to it.
TEST(DrawnFrame, TheMarkColourTakesTheOtherBackgroundInOutlineMode) {
  canvastest::guiApplication();
  const auto window = [](QColor back) {
    auto w = std::make_unique<QWidget>();
    QPalette palette = w->palette();
    palette.setColor(w->backgroundRole(), back);
    w->setPalette(palette);
    return w;
  };
  const auto white = window(Qt::white), black = window(Qt::black);
  const struct {
    const char* what;
    QWidget* on;
    QWidget* other;
    bool outline;
    int grey;
  } cases[] = {
      {"white, handles", white.get(), black.get(), false, 0},
      {"black, handles", black.get(), white.get(), false, 255},
      {"white, outline, the other black", white.get(), black.get(), true, 255 / 2},
      {"black, outline, the other white", black.get(), white.get(), true, 255 / 2},
      {"white, outline, no other", white.get(), nullptr, true, 0},
      {"white, outline, the same background", white.get(), white.get(), true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(frameMarkColour(c.on, c.other, c.outline), QColor(c.grey, c.grey, c.grey)) << c.what;
}

// A menu bar, a menu item and a pop-up menu, selected and cursored, leave the
// design window as it is without marks: no dotted frame, no handles or
// rings; a push button gets its marks. The pop-up menu, which stands on the
// desktop in a window of its own, is surrounded there by strips of its
// frame; the menu bar and the menu item get none.
TEST(MenuMarks, MenusShowNoMarksInTheDesignAndAPopUpMenuGetsStripsOnTheDesktop) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  PWindow* menuBar = f.glass("Menus")->part();
  editor.setptargetGlass(f.glass("Menus"));
  ASSERT_EQ(editor.createPartsAt("KAPESMenuItem", f.centre("Menus"), 1), 1);
  PWindow* item = editor.cursoredGlass()->part();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  ASSERT_EQ(editor.createPartsAt("KAPESPopUpMenu", QPoint(200, 150), 1), 1);
  PWindow* popUp = editor.cursoredGlass()->part();
  // Nothing selected, the cursor on the window itself (which has no mark).
  const auto unmarked = [&] {
    editor.deselectAll();
    editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 0);
    return editor.pane()->grab().toImage();
  };
  const auto shownStrips = [] {
    std::vector<QWidget*> out;
    for (QWidget* strip : QApplication::allWidgets())
      if (strip->objectName() == "selectionstrip" && strip->isVisible()) out.push_back(strip);
    return out;
  };
  const struct {
    const char* what;
    PWindow* part;
    bool marked, strips;
  } cases[] = {{"menu bar", menuBar, false, false},
               {"menu item", item, false, false},
               {"pop-up menu", popUp, false, true},
               {"push button", f.glass("OKButton")->part(), true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage before = unmarked();
    EXPECT_TRUE(shownStrips().empty());
    IGlass* glass = editor.glassOf(c.part);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->isMenuType(), !c.marked);
    // The pop-up menu's window shown beside the design window.
    QWidget* framed = c.strips ? framedWindow(*glass) : nullptr;
    if (c.strips) {
      ASSERT_NE(framed, nullptr);
      EXPECT_TRUE(framed->isWindow());
      framed->show();
    }
    editor.selectGlass(glass, 1);
    editor.setcursoredGlass(glass, 0);
    const QImage after = editor.pane()->grab().toImage();
    EXPECT_EQ(after != before, c.marked);
    EXPECT_EQ(editor.pane()->frameOf(glass) != nullptr, c.strips);
    const std::vector<QWidget*> strips = shownStrips();
    if (!c.strips) {
      EXPECT_TRUE(strips.empty());
      continue;
    }
    // Four windows on the desktop tile the border around the menu's window.
    ASSERT_NE(framed, nullptr);
    const QRect menu(framed->mapToGlobal(QPoint(0, 0)), framed->size());
    ASSERT_EQ(strips.size(), 4u);
    QRegion around;
    for (QWidget* strip : strips) {
      EXPECT_TRUE(strip->isWindow());
      around += strip->geometry();
    }
    EXPECT_EQ(around, QRegion(menu.adjusted(-6, -6, 6, 6)) - QRegion(menu));
    // The desktop around the menu as it shows: the menu's window and the strips.
    const QRect area = menu.adjusted(-20, -20, 20, 20);
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 128));
    QPainter painter(&picture);
    painter.drawPixmap(menu.topLeft() - area.topLeft(), framed->grab());
    for (QWidget* strip : strips) painter.drawPixmap(strip->pos() - area.topLeft(), strip->grab());
    painter.end();
    picture.scaled(area.size() * 3).save(
        QString::fromStdString((std::filesystem::path(PICTURES_DIR) / "selected-popup-menu.png").string()));
    // Hidden with its window, and the selection of another part takes
    // them away.
    framed->hide();
    editor.pane()->update();
    editor.pane()->grab();
    EXPECT_TRUE(shownStrips().empty());
    framed->show();
    editor.pane()->grab();
    EXPECT_EQ(shownStrips().size(), 4u);
    editor.selectGlass(f.glass("OKButton"), 1);
    editor.pane()->grab();
    EXPECT_TRUE(shownStrips().empty());
  }
}

TEST_F(NotebookFrame, ACombinationBoxGetsStripsWhileItsListDropsDown) {
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("KAPESComboBox", QPoint(20, 250), 1), 1);
  IGlass* combo = f.glass("Client")->children().back();
  PWindow* part = combo->part();
  const unsigned long styles = part->_get_ul_Styles(f.ev());
  const struct {
    unsigned long style;
    bool drawn;
  } cases[] = {{partstyle::kComboSimple, true},
               {partstyle::kComboDropDown, false},
               {partstyle::kComboReadOnly, false},
               {0, true}};
  for (const auto& c : cases) {
    part->_set_ul_Styles(f.ev(), (styles & ~0x7ul) | c.style);
    EXPECT_EQ(drawnFrameAllowed(*combo), c.drawn) << c.style;
  }
  part->_set_ul_Styles(f.ev(), styles);
}

}  // namespace

TEST(SelectionBand, ItsGreyStandsOutFromTheBackground) {
  const struct {
    int brightness, grey;
  } cases[] = {{255, 170}, {192, 128}, {191, 95}, {128, 64}, {127, 0}, {64, 0}, {63, 191}, {0, 170}};
  for (const auto& c : cases) EXPECT_EQ(bandGrey(c.brightness), c.grey) << c.brightness;
}

TEST(SelectionBand, TheAnchorStaysOnItsEdgesAndItIsAtMostTheLargestSize) {
  const QPoint a(100, 100);
  EXPECT_EQ(bandRect(a, {130, 150}, kLargestBand), QRect(100, 100, 30, 50));
  // Back across the anchor: the band flips to the other side.
  EXPECT_EQ(bandRect(a, {70, 40}, kLargestBand), QRect(70, 40, 30, 60));
  EXPECT_EQ(bandRect(a, a, kLargestBand), QRect(100, 100, 0, 0));
  // Farther than the largest size: that long, measured from the anchor.
  EXPECT_EQ(bandRect(a, {100 + 40000, 90}, QSize(30000, 30000)), QRect(100, 90, 30000, 10));
  EXPECT_EQ(bandRect(a, {100 - 40000, 90}, QSize(30000, 30000)), QRect(100 - 30000, 90, 30000, 10));
}

TEST(SelectionBand, EscapeEndsItSelectingNothingAndEnterCompletesIt) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  // From the window's empty corner over both buttons.
  for (const char* key : {"Escape", "Return"}) {
    editor.deselectAll();
    editor.pointerPress({5, 5}, PointerButton::kFirst, 0);
    editor.pointerMove({390, 290}, 0);
    EXPECT_FALSE(editor.band().isEmpty());
    editor.key(key, 0);
    EXPECT_TRUE(editor.band().isEmpty()) << key;
    const bool completed = std::string(key) == "Return";
    EXPECT_EQ(f.glass("OKButton")->isSelected(), completed) << key;
    // The release that follows changes nothing more.
    editor.pointerRelease({390, 290}, PointerButton::kFirst, 0);
    EXPECT_EQ(f.glass("OKButton")->isSelected(), completed) << key;
  }
}

// The arrow keys move the pointer while the band is drawn, by 5 (with Ctrl
// by 23), and the band follows it.
TEST(SelectionBand, TheArrowKeysMoveThePointerAndTheBandFollows) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.deselectAll();
  editor.pointerPress({5, 5}, PointerButton::kFirst, 0);
  editor.pointerMove({100, 100}, 0);
  const struct {
    const char* key;
    unsigned mods;
    QSize band;
  } cases[] = {{"Right", 0, {100, 95}}, {"Down", kModCtrl, {100, 118}}, {"PgUp", kModShift, {95, 118}}};
  for (const auto& c : cases) {
    editor.key(c.key, c.mods);
    EXPECT_EQ(editor.band().size(), c.band) << c.key;
  }
  editor.key("Escape", 0);
  editor.pointerRelease({5, 5}, PointerButton::kFirst, 0);
}

// The window losing the activation before the release ends the band
// selecting nothing and the handle drag with the part where it was; the
// next press is taken.
TEST(SelectionBand, ALostActivationCancelsTheBandAndTheHandleDrag) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const auto deactivate = [&] {
    QEvent lost(QEvent::WindowDeactivate);
    QApplication::sendEvent(editor.pane(), &lost);
  };
  editor.deselectAll();
  editor.pointerPress({5, 5}, PointerButton::kFirst, 0);
  editor.pointerMove({390, 290}, 0);
  deactivate();
  EXPECT_TRUE(editor.band().isEmpty());
  editor.pointerRelease({390, 290}, PointerButton::kFirst, 0);
  EXPECT_FALSE(f.glass("OKButton")->isSelected());

  IGlass* ok = f.glass("OKButton");
  editor.selectGlass(ok, 1);
  const QRect before = ok->rectInDesign();
  const QPoint corner = before.bottomRight();
  editor.pointerPress(corner, PointerButton::kFirst, 0);
  editor.pointerMove(corner + QPoint(40, 30), 0);
  deactivate();
  editor.pointerRelease(corner + QPoint(40, 30), PointerButton::kFirst, 0);
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), before);
  editor.pointerPress(f.centre("CancelButton"), PointerButton::kFirst, 0);
  editor.pointerRelease(f.centre("CancelButton"), PointerButton::kFirst, 0);
  EXPECT_TRUE(f.glass("CancelButton")->isSelected());
}

// A band started on a canvas and dragged past its edge shows only over
// that canvas: the parts of it over the canvas's parent are not drawn; the
// band itself still reaches the pointer.
TEST(SelectionBand, ItShowsOnlyOverTheCanvasItStartedOn) {
  canvastest::EditorFixture f("PANELS.ODF", "Panels");
  IDesedit& editor = f.editor();
  editor.deselectAll();
  const QRect panel = f.glass("Panel")->rectInDesign();
  const auto shot = [&] { return editor.pane()->grab().toImage(); };
  const QImage before = shot();
  const QPoint from = panel.topLeft() + QPoint(100, 60), to = panel.bottomRight() + QPoint(30, 20);
  ASSERT_TRUE(f.glass("Client")->rectInDesign().contains(to));
  editor.pointerPress(from, PointerButton::kFirst, 0);
  editor.pointerMove(to, 0);
  EXPECT_EQ(editor.band(), QRect(from, to).adjusted(0, 0, -1, -1));
  const QImage during = shot();
  during.save(QString::fromStdString((std::filesystem::path(PICTURES_DIR) / "band-past-canvas.png").string()));
  const QPoint inside = panel.topLeft() + QPoint(130, 80), right(panel.right() + 15, panel.top() + 80),
               below(panel.left() + 130, panel.bottom() + 10);
  EXPECT_NE(during.pixelColor(inside), before.pixelColor(inside));
  EXPECT_EQ(during.pixelColor(right), before.pixelColor(right));
  EXPECT_EQ(during.pixelColor(below), before.pixelColor(below));
  editor.key("Escape", 0);
  editor.pointerRelease(to, PointerButton::kFirst, 0);
}

// Several glasses are selected together only under a canvas: under the
// frame a second one starts the selection afresh.
TEST(SelectionRules, SeveralGlassesOnlyUnderACanvas) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  editor.deselectAll();
  editor.selectGlass(f.glass("Menus"), 0);
  editor.selectGlass(f.glass("Client"), 0);
  EXPECT_EQ(editor.selection().glasses(), std::vector<IGlass*>{f.glass("Client")});
  EXPECT_FALSE(f.glass("Menus")->isSelected());
  // Nothing selected: the parts selected are the window's own.
  editor.deselectAll();
  std::vector<PWindow*> parts;
  editor.selectedControlPWindowList(parts);
  EXPECT_EQ(parts, std::vector<PWindow*>{editor.getPWindow()});
}

// The anchor is the glass the editor last named, selected or not, until the
// selection empties; selecting names none.
TEST(SelectionRules, TheAnchorIsTheNamedGlassUntilTheSelectionEmpties) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  SelectionList& selection = editor.selection();
  IGlass* ok = f.glass("OKButton");
  IGlass* cancel = f.glass("CancelButton");
  editor.deselectAll();
  selection.setAnchor(ok);
  EXPECT_EQ(selection.anchor(), nullptr) << "no anchor without a selection";
  selection.select(ok);
  EXPECT_EQ(selection.anchor(), nullptr) << "selecting names no anchor";
  selection.setAnchor(cancel);
  EXPECT_EQ(selection.anchor(), cancel) << "an unselected glass may be the anchor";
  selection.select(cancel);
  ASSERT_EQ(selection.size(), 2u);
  selection.setAnchor(ok);
  selection.deselect(ok);
  EXPECT_EQ(selection.anchor(), ok) << "the anchor lasts while the selection is not empty";
  selection.deselect(cancel);
  EXPECT_EQ(selection.anchor(), nullptr);
  selection.select(ok);
  selection.setAnchor(ok);
  selection.clear();
  EXPECT_EQ(selection.anchor(), nullptr);
}

namespace {
std::vector<std::tuple<IGlass*, bool, bool>> heardSelection;
void hearSelection(IGlass* glass, bool selected, bool exclusive) { heardSelection.emplace_back(glass, selected, exclusive); }
}  // namespace

// Every glass that joins the selection or leaves it is told, each glass
// of a selection emptied at once too, in selection order; one that leaves
// as deselected and alone.
TEST(SelectionRules, EachGlassThatJoinsOrLeavesIsTold) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IGlass* ok = f.glass("OKButton");
  IGlass* cancel = f.glass("CancelButton");
  editor.deselectAll();
  heardSelection.clear();
  SelectionList::setReceiver(hearSelection);
  editor.selectGlass(ok, 0);
  editor.selectGlass(cancel, 0);
  editor.deselectGlass(ok);
  editor.selectGlass(ok, 0);
  editor.deselectAll();
  SelectionList::setReceiver(nullptr);
  using Notice = std::tuple<IGlass*, bool, bool>;
  EXPECT_EQ(heardSelection, (std::vector<Notice>{{ok, true, true},
                                                 {cancel, true, false},
                                                 {ok, false, true},
                                                 {ok, true, false},
                                                 {cancel, false, true},
                                                 {ok, false, true}}));
}
