// The Move and Size commands over a design editor: the tracking loop runs
// on the design window, driven here by posted keys, and what it tracked is
// one undo entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/partwindowadapter.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/playlater.h"
#include "gui/partmodel/ormel.h"

// The window system's entry for synthetic pointer input: the events take a
// real device's path, with the buttons held known to the application.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

void postKeysLater(QWidget* to, std::vector<int> keys, std::size_t next = 0) {
  if (next >= keys.size()) return;
  QTimer::singleShot(0, [to, keys, next] {
    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, keys[next], Qt::NoModifier));
    postKeysLater(to, keys, next + 1);
  });
}

struct MoveSize : ::testing::Test {
  MoveSize() : f("ORDERS.ODF", "Orders") {
    IGlass* ok = f.glass("OKButton");
    f.editor().selectGlass(ok, 1);
    f.editor().setcursoredGlass(ok, 1);
    // The pointer on the part, as when the command comes from its menu: a
    // pointer outside would choose the edges it lies beyond.
    QCursor::setPos(f.editor().getDesWin()->mapToGlobal(f.centre("OKButton")));
    QApplication::processEvents();
  }
  // A new message subfile, a line of the frame's extension area that sizes
  // only its height; null when none was made.
  IGlass* newSubfileLine() {
    IDesedit& editor = f.editor();
    editor.setptargetGlass(editor.pdesignGlassAsGlass());
    if (editor.createPartsAt("KAPESMessageSubfile", QPoint(10, 200), 1) != 1) return nullptr;
    IGlass* line = nullptr;
    for (IGlass* g : editor.pdesignGlassAsGlass()->children())
      if (g->part()->sizingDirections(f.ev()) == 4) line = g;
    return line;
  }
  PartRect stored(const char* name) {
    PWindow* p = f.glass(name)->part();
    return {p->_get_l_Left(f.ev()), p->_get_l_Bottom(f.ev()), p->_get_l_Width(f.ev()), p->_get_l_Height(f.ev())};
  }
  canvastest::EditorFixture f;
};

TEST_F(MoveSize, MoveTracksTheSelectionWithTheKeys) {
  postKeysLater(f.editor().getDesWin(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(f.editor().command(editcmd::kMove));
  EXPECT_EQ(stored("OKButton"), (PartRect{22, 239, 80, 30}));
  f.editor().undo();
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 240, 80, 30}));
}

// Moved with snapping by pointer paths from where the tracking put the
// pointer: each move goes by whole cells of 8, measured from where the part
// went, so a steady drag never makes it jump back.
TEST_F(MoveSize, ASnappedMoveFollowsThePointerByWholeCells) {
  IDesedit& editor = f.editor();
  f.grid().setGridSizing(0);
  f.grid().setGridSizeInPixels({8, 8});
  f.grid().setGridState(1);
  f.grid().setSnapControlsToGrid(1);
  IGlass* ok = f.glass("OKButton");
  const QPoint client = f.glass("Client")->rectInDesign().topLeft();
  const struct {
    const char* what;
    std::vector<QPoint> path;
    QPoint moved;
  } cases[] = {
      {"five then six pixels", {{5, 0}, {6, 0}}, {8, 0}},
      {"a steady drag down and to the right", {{1, 1}, {3, 3}, {5, 5}, {6, 6}, {7, 7}, {10, 10}}, {8, 8}},
      {"more than a cell and a half", {{13, 0}, {14, 0}}, {16, 0}},
      {"there and back beyond the start", {{5, 0}, {-4, 0}, {-5, 0}}, {-8, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The part on a grid point of its canvas, so that the start is where it is.
    editor.moveParts({{ok, QRect(client + QPoint(80, 40), ok->rectInDesign().size())}});
    const QRect before = ok->rectInDesign();
    editor.selectGlass(ok, 1);
    QWidget* window = editor.getDesWin();
    auto centre = std::make_shared<QPoint>();
    std::vector<std::function<void()>> steps{[window, centre] { *centre = window->mapFromGlobal(QCursor::pos()); }};
    for (QPoint to : c.path)
      steps.push_back([window, centre, to] { QCursor::setPos(window->mapToGlobal(*centre + to)); });
    steps.push_back([window] { QApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)); });
    canvastest::playLater(steps);
    EXPECT_TRUE(editor.command(editcmd::kMove));
    EXPECT_EQ(ok->rectInDesign(), before.translated(c.moved));
  }
}

TEST_F(MoveSize, SizeChoosesTheEdgeByTheFirstKey) {
  // Right chooses the right edge, the next Right widens by one; Down
  // chooses the bottom edge, the next Down makes the part one taller.
  postKeysLater(f.editor().getDesWin(),
                {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(f.editor().command(editcmd::kSize));
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 239, 82, 31}));
}

TEST_F(MoveSize, SizeTracksOnlyTheEdgesThePartLetsMove) {
  // A message subfile moves its top edge alone: Left and Right choose no
  // edge, and Down takes the top edge, which the next Downs move down.
  IDesedit& editor = f.editor();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  ASSERT_EQ(editor.createPartsAt("KAPESMessageSubfile", QPoint(10, 200), 1), 1);
  IGlass* line = editor.cursoredGlass();
  ASSERT_EQ(line->allowedEdges(), kTopEdge);
  const std::string name = line->part()->_get_s_Name(f.ev());
  editor.selectGlass(line, 1);
  const PartRect before = stored(name.c_str());
  postKeysLater(editor.getDesWin(),
                {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(editor.command(editcmd::kSize));
  EXPECT_EQ(stored(name.c_str()).width, before.width);
  EXPECT_EQ(stored(name.c_str()).height, before.height - 2);
}

TEST_F(MoveSize, EscapeMovesNothing) {
  postKeysLater(f.editor().getDesWin(), {Qt::Key_Right, Qt::Key_Escape});
  EXPECT_TRUE(f.editor().command(editcmd::kMove));
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 240, 80, 30}));
  EXPECT_EQ(f.editor().canUndo(), 0);
}

TEST_F(MoveSize, APartKeepsTheDimensionItDoesNotSizeItselfIn) {
  IDesedit& editor = f.editor();
  // A message subfile, a line of the frame's extension area, sizes only its height.
  IGlass* line = newSubfileLine();
  ASSERT_NE(line, nullptr);
  // The line's one edge is its top: Down takes it and moves it down.
  const struct {
    IGlass* glass;
    int width, height;
  } cases[] = {{f.glass("OKButton"), 1, 1}, {line, 0, -1}};
  for (const auto& c : cases) {
    PWindow* part = c.glass->part();
    const PartRect before{part->_get_l_Left(f.ev()), part->_get_l_Bottom(f.ev()), part->_get_l_Width(f.ev()),
                          part->_get_l_Height(f.ev())};
    // Sized with the keys: Right and Down choose the right and bottom
    // edges where the part lets them move, the next ones move them.
    editor.selectGlass(c.glass, 1);
    editor.setcursoredGlass(c.glass, 1);
    QCursor::setPos(editor.getDesWin()->mapToGlobal(c.glass->rectInDesign().center()));
    postKeysLater(editor.getDesWin(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(editor.command(editcmd::kSize));
    EXPECT_EQ(part->_get_l_Width(f.ev()), before.width + c.width) << part->_get_s_Name(f.ev());
    EXPECT_EQ(part->_get_l_Height(f.ev()), before.height + c.height) << part->_get_s_Name(f.ev());
    editor.undo();
    EXPECT_EQ(part->_get_l_Width(f.ev()), before.width);
    EXPECT_EQ(part->_get_l_Height(f.ev()), before.height);
  }
}

TEST_F(MoveSize, APartGrabbedByAHandleComesInFrontOfItsSiblings) {
  IDesedit& editor = f.editor();
  // Cancel, cursored, moved half over OK: OK lies under it.
  IGlass* ok = f.glass("OKButton");
  IGlass* cancel = f.glass("CancelButton");
  editor.setcursoredGlass(cancel, 1);
  editor.moveParts({{cancel, ok->rectInDesign().translated(40, 10)}});
  QWidget* client = f.glass("Client")->window();
  const QPoint overlap = client->mapFrom(editor.getDesWin(), ok->rectInDesign().center() + QPoint(25, 5));
  // The part window in front at a point of the client (childAt finds the
  // control inside a part's window).
  auto inFront = [client](QPoint at) {
    QWidget* w = client->childAt(at);
    while (w && w->parentWidget() != client) w = w->parentWidget();
    return w;
  };
  ASSERT_EQ(inFront(overlap), cancel->window());
  editor.selectGlass(ok, 1);
  const QPoint handle = ok->rectInDesign().topLeft();
  {
    // While parts are restored, nothing is reordered.
    const RestoringParts restoring;
    editor.pointerPress(handle, PointerButton::kFirst, 0);
    editor.pointerRelease(handle, PointerButton::kFirst, 0);
    EXPECT_EQ(inFront(overlap), cancel->window());
  }
  EXPECT_EQ(currentlyRestoring, 0);
  // Its top left handle pressed, OK stands in front; the pane still covers all.
  editor.pointerPress(handle, PointerButton::kFirst, 0);
  EXPECT_EQ(inFront(overlap), ok->window());
  EXPECT_EQ(editor.getDesWin()->childAt(ok->rectInDesign().center()), static_cast<QWidget*>(editor.pane()));
  editor.pointerRelease(handle, PointerButton::kFirst, 0);
  EXPECT_EQ(f.ev()->_major, ormel::NO_EXCEPTION);
}

}  // namespace

TEST_F(MoveSize, TheAdapterMovesOnlyPartsThatMoveAndSizesOnlyPartsThatSize) {
  IGlass* lineGlass = newSubfileLine();
  ASSERT_NE(lineGlass, nullptr);
  PWindow* line = lineGlass->part();
  PWindow* ok = f.glass("OKButton")->part();
  {
    PartWindowAdapter button(f.ev(), ok);
    button.moveTo(30, 200);
    button.setSize(90, 35);
    EXPECT_EQ(button.rectangle(), (PartRect{30, 200, 90, 35}));
    EXPECT_EQ(stored("OKButton"), (PartRect{30, 200, 90, 35}));
  }
  // The subfile line does not move: a move leaves it, a new rectangle only
  // sizes its height, and its width stays.
  PartWindowAdapter adapter(f.ev(), line);
  const PartRect before{line->_get_l_Left(f.ev()), line->_get_l_Bottom(f.ev()), line->_get_l_Width(f.ev()),
                        line->_get_l_Height(f.ev())};
  adapter.moveTo(before.left + 40, before.bottom + 40);
  EXPECT_EQ(line->_get_l_Left(f.ev()), before.left);
  EXPECT_EQ(line->_get_l_Bottom(f.ev()), before.bottom);
  // Nothing the part model refuses leaves an error behind.
  EXPECT_EQ(f.ev()->_major, ormel::NO_EXCEPTION);
  // No adapter without a part answers anything but zeros.
  PartWindowAdapter none(f.ev(), nullptr);
  none.moveTo(5, 5);
  EXPECT_EQ(none.rectangle(), PartRect{});
}

TEST_F(MoveSize, AMovesInverseLeadsFromWhereThePartIsToItsNewRectangle) {
  IDesedit& editor = f.editor();
  PWindow* ok = f.glass("OKButton")->part();
  const unsigned long id = ok->_get_ul_ID(f.ev());
  MoveOperation move(&editor, id, stored("OKButton"), PartRect{30, 200, 80, 30});
  ASSERT_EQ(move.redo(), 1);
  PartWindowAdapter(f.ev(), ok).moveTo(50, 150);
  const auto led = move.fromCurrentState();
  ASSERT_NE(led, nullptr);
  ASSERT_EQ(led->undo(), 1);
  EXPECT_EQ(stored("OKButton"), (PartRect{50, 150, 80, 30}));
  ASSERT_EQ(led->redo(), 1);
  EXPECT_EQ(stored("OKButton"), (PartRect{30, 200, 80, 30}));
  // A part that is gone gives none.
  EXPECT_EQ(MoveOperation(&editor, 999999, {}, {}).fromCurrentState(), nullptr);
}

TEST_F(MoveSize, AWindowTakesOneMessageSubfileOnly) {
  IDesedit& editor = f.editor();
  ASSERT_NE(newSubfileLine(), nullptr);
  const std::size_t glasses = editor.glasses().size();
  const std::size_t said = editor.messages().size();
  editor.setptargetGlass(editor.pdesignGlassAsGlass());
  EXPECT_EQ(editor.createPartsAt("KAPESMessageSubfile", QPoint(10, 100), 1), 0);
  EXPECT_EQ(editor.glasses().size(), glasses);
  ASSERT_EQ(editor.messages().size(), said + 1);
  EXPECT_EQ(editor.messages().back(), resourceText(resid::kOneMessageSubfile));
}

// Snap to grid from the part's own menu snaps the cursored part alone unless
// it is one of several selected; from the main window it snaps the selection.
TEST_F(MoveSize, SnapToGridTakesTheCursoredPartOrTheSelection) {
  IDesedit& editor = f.editor();
  const struct {
    std::vector<const char*> selected;
    bool fromEditor;
    bool okMoves;
    bool cancelMoves;
  } cases[] = {
      {{"OKButton", "CancelButton"}, true, true, true},
      {{"CancelButton"}, true, true, false},
      {{"CancelButton"}, false, false, true},
  };
  for (const auto& c : cases) {
    f.glass("OKButton")->part()->setPosition(f.ev(), 13, 97);
    f.glass("CancelButton")->part()->setPosition(f.ev(), 113, 97);
    editor.rebuildGlasses();
    editor.deselectAll();
    for (const char* name : c.selected) editor.selectGlass(f.glass(name), 0);
    editor.setcursoredGlass(f.glass("OKButton"), 1);
    const PartRect ok = stored("OKButton"), cancel = stored("CancelButton");
    EXPECT_TRUE(canvastest::commandFrom(editor, editcmd::kSnapToGrid, c.fromEditor));
    EXPECT_EQ(commandWasFromBuilder(), 0);  // the main window's mark lasts one command
    EXPECT_EQ(!(stored("OKButton") == ok), c.okMoves) << c.selected.size() << c.fromEditor;
    EXPECT_EQ(!(stored("CancelButton") == cancel), c.cancelMoves) << c.selected.size() << c.fromEditor;
  }
}

// Duplicating several parts gives the cursor to the copy of the cursored one.
TEST_F(MoveSize, DuplicateCursorsTheCopyOfTheCursoredPart) {
  IDesedit& editor = f.editor();
  editor.selectGlass(f.glass("CancelButton"), 0);
  editor.setcursoredGlass(f.glass("CancelButton"), 1);
  const long cancelLeft = stored("CancelButton").left;
  const long okLeft = stored("OKButton").left;
  EXPECT_TRUE(editor.command(editcmd::kDuplicate));
  ASSERT_EQ(editor.selection().size(), 2u);
  IGlass* cursored = editor.cursoredGlass();
  ASSERT_NE(cursored, nullptr);
  ASSERT_TRUE(editor.selection().contains(cursored));
  const long left = cursored->part()->_get_l_Left(f.ev());
  EXPECT_GT(left, cancelLeft);
  EXPECT_LT(left - cancelLeft, left - okLeft);
}

// Cut from the part's own menu on a part that is not selected cuts that part
// alone: the clipboard holds it, and the selected part stays.
TEST_F(MoveSize, CutFromThePartsMenuTakesTheCursoredPartAlone) {
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  const std::string cancelText = f.glass("CancelButton")->part()->queryWindowText(f.ev());
  editor.setcursoredGlass(f.glass("CancelButton"), 1);  // OK stays selected
  ASSERT_TRUE(f.glass("OKButton")->isSelected());
  EXPECT_TRUE(editor.command(editcmd::kCut));
  EXPECT_EQ(f.glass("CancelButton"), nullptr);
  ASSERT_NE(f.glass("OKButton"), nullptr);
  const std::size_t before = editor.glasses().size();
  editor.setcursoredGlass(f.glass("Client"), 1);
  EXPECT_TRUE(editor.command(editcmd::kPaste));
  ASSERT_EQ(editor.glasses().size(), before + 1);
  std::vector<std::string> texts;
  for (IGlass* g : f.glass("Client")->children()) texts.push_back(g->part()->queryWindowText(f.ev()));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), cancelText), 1);
}

TEST_F(MoveSize, SizeOfAPartNotSelectedGoesByTheRegionOfTheCursor) {
  // A line of the frame's extension sizes though it is not selected; a part
  // of the client area must be selected first.
  IDesedit& editor = f.editor();
  IGlass* line = newSubfileLine();
  ASSERT_NE(line, nullptr);
  const struct {
    IGlass* glass;
    bool sizes;
  } cases[] = {{line, true}, {f.glass("OKButton"), false}};
  for (const auto& c : cases) {
    editor.deselectAll();
    editor.setcursoredGlass(c.glass, 1);
    ASSERT_FALSE(c.glass->isSelected());
    PWindow* part = c.glass->part();
    const long height = part->_get_l_Height(f.ev());
    QCursor::setPos(editor.getDesWin()->mapToGlobal(c.glass->rectInDesign().center()));
    // A refused Size starts no tracking; Escape would end a wrong one.
    if (c.sizes)
      postKeysLater(editor.getDesWin(), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    else
      postKeysLater(editor.getDesWin(), {Qt::Key_Escape});
    EXPECT_TRUE(editor.command(editcmd::kSize));
    QApplication::processEvents();
    EXPECT_EQ(part->_get_l_Height(f.ev()) != height, c.sizes) << part->_get_s_Name(f.ev());
  }
}

// Mark inside on the window's client area, from the keys alone: the user
// first moves the area until its corner stands where the band starts
// (here above and left of one button), then grows the band from there; the
// buttons it encloses become the selection. Escape in the first step marks
// nothing.
TEST_F(MoveSize, MarkInsideStartsTheBandWhereTheKeysPlacedIt) {
  IDesedit& editor = f.editor();
  IGlass* client = f.glass("Client");
  ASSERT_EQ(client->clientRectInDesign(), QRect(0, 0, 400, 300));
  ASSERT_EQ(f.glass("OKButton")->rectInDesign(), QRect(20, 30, 80, 30));
  ASSERT_EQ(f.glass("CancelButton")->rectInDesign(), QRect(120, 30, 80, 30));
  const auto keys = [](int right, int down, int end) {
    std::vector<int> k(static_cast<std::size_t>(right), Qt::Key_Right);
    k.insert(k.end(), static_cast<std::size_t>(down), Qt::Key_Down);
    k.push_back(end);
    return k;
  };
  const struct {
    const char* name;
    std::vector<int> place;  // the first step, placing the band's start
    std::vector<int> band;   // the band grown from there (3 x 3 at first)
    const char* selected;
  } cases[] = {
      {"from 10,20 over the OK button", keys(10, 20, Qt::Key_Return), keys(100, 45, Qt::Key_Return), "OKButton"},
      {"from 110,20 over the Cancel button", keys(110, 20, Qt::Key_Return), keys(100, 45, Qt::Key_Return),
       "CancelButton"},
      {"cancelled while placing", keys(10, 20, Qt::Key_Escape), {}, "Client"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor.selectGlass(client, 1);
    editor.setcursoredGlass(client, 1);
    std::vector<int> all = c.place;
    all.insert(all.end(), c.band.begin(), c.band.end());
    postKeysLater(editor.getDesWin(), all);
    EXPECT_TRUE(editor.command(editcmd::kMarking));
    QApplication::processEvents();
    EXPECT_EQ(editor.selection().glasses(), (std::vector<IGlass*>{f.glass(c.selected)}));
  }
}

// A move with the pointer over the glass pane, as the window system gives
// it: the press on a selected part, a drag, keys while the button is held,
// the release. Escape cancels the move: the parts stay where they were,
// both stay selected and nothing is recorded; a cancelled move leaves no
// action behind, so the next drag moves.
TEST_F(MoveSize, EscapeDuringAPointerMoveLeavesPartsSelectionAndUndoAsTheyWere) {
  IDesedit& editor = f.editor();
  GlassPane* pane = editor.pane();
  ASSERT_NE(pane, nullptr);
  QWidget* top = pane->window();
  ASSERT_NE(top->windowHandle(), nullptr);
  int stamp = 1000;
  const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    qt_handleMouseEvent(top->windowHandle(), QPointF(pane->mapTo(top, at)), QPointF(pane->mapToGlobal(at)), held,
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier, stamp += 50);
    QApplication::processEvents();
  };
  const auto key = [&](int code) {
    QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(pane, &e);
  };
  const auto drag = [&](std::vector<int> keys) {
    const QPoint from = f.centre("OKButton"), to = from + QPoint(30, 20);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    for (int code : keys) key(code);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  };
  editor.selectGlass(f.glass("CancelButton"), 0);
  ASSERT_EQ(editor.selection().size(), 2u);
  const PartRect ok = stored("OKButton"), cancel = stored("CancelButton");

  drag({Qt::Key_Escape});
  EXPECT_EQ(stored("OKButton"), ok);
  EXPECT_EQ(stored("CancelButton"), cancel);
  EXPECT_EQ(editor.selection().size(), 2u);
  EXPECT_TRUE(f.glass("OKButton")->isSelected());
  EXPECT_TRUE(f.glass("CancelButton")->isSelected());
  EXPECT_EQ(editor.canUndo(), 0);
  EXPECT_TRUE(editor.trackedOutlines().empty());

  drag({});
  EXPECT_FALSE(stored("OKButton") == ok);
  EXPECT_FALSE(stored("CancelButton") == cancel);
  EXPECT_EQ(editor.canUndo(), 1);
  editor.undo();
  EXPECT_EQ(stored("OKButton"), ok);
  EXPECT_EQ(stored("CancelButton"), cancel);
}
