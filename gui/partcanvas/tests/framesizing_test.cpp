// The designed window's own sizing: by the handle of its marks and with the
// Size command in the tracking loop over its frame; its smallest size, with
// and without the profile's restriction to its parts; never while maximized.
// The sizing frame follows the window both ways. A part that lets only some
// of its edges move is sized at those alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <vector>

#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

// Keys left over when no tracking takes them go nowhere once the window is gone.
void postFrameKeys(QPointer<QWidget> to, std::vector<int> keys, std::size_t next = 0) {
  if (next >= keys.size()) return;
  QTimer::singleShot(0, [to, keys, next] {
    if (!to) return;
    QApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, keys[next], Qt::NoModifier));
    postFrameKeys(to, keys, next + 1);
  });
}

struct FrameSizing : ::testing::Test {
  // The profile is written to a folder of the test's own.
  FrameSizing()
      : config("partcanvas-profile"), configHome("XDG_CONFIG_HOME", config.path().string()), f("ORDERS.ODF", "Orders") {
    restrict(false);
    IGlass* design = f.editor().pdesignGlassAsGlass();
    f.editor().selectGlass(design, 1);
    f.editor().setcursoredGlass(design, 1);
  }
  ~FrameSizing() override { restrict(false); }
  static void restrict(bool on) { getVProfileObject()->setLong("Restrict Design Window Size", on ? 1 : 0); }
  PartRect stored() {
    PWindow* p = f.editor().getPWindow();
    return {p->_get_l_Left(f.ev()), p->_get_l_Bottom(f.ev()), p->_get_l_Width(f.ev()), p->_get_l_Height(f.ev())};
  }
  // Drags the bottom right handle of the window's marks far up and left.
  void shrinkByHandle() {
    const QRect r = f.editor().pdesignGlassAsGlass()->rectInDesign();
    const QPoint corner = handleRect(r, Handle::kBottomRight).center();
    f.editor().pointerPress(corner, PointerButton::kFirst, 0);
    f.editor().pointerMove(QPoint(-300, -300), 0);
    f.editor().pointerRelease(QPoint(-300, -300), PointerButton::kFirst, 0);
  }
  testsupport::TempDir config;
  testsupport::ScopedEnv configHome;
  canvastest::EditorFixture f;
};

TEST_F(FrameSizing, AHandleShrinksTheWindowToTwoByTwoOrToItsPartsWhenRestricted) {
  shrinkByHandle();
  EXPECT_EQ(stored(), (PartRect{0, 0, 2, 2}));
  f.editor().undo();
  EXPECT_EQ(stored(), (PartRect{0, 0, 400, 300}));

  // The buttons' far edges: Cancel ends at x 200, both at y 300 - 240 = 60.
  restrict(true);
  EXPECT_EQ(designWindowMinimum(f.editor(), kDesignWindowLeastByHandle), QSize(200, 60));
  shrinkByHandle();
  EXPECT_EQ(stored(), (PartRect{0, 0, 200, 60}));
}

TEST_F(FrameSizing, TheSizeCommandTracksTheWindowInItsFrameWithTheKeys) {
  QCursor::setPos(f.editor().getDesWin()->mapToGlobal(QPoint(200, 150)));
  QApplication::processEvents();
  // Right chooses the right edge and Down the bottom edge; each further key
  // grows the window by one, past its present size.
  postFrameKeys(f.editor().sizingFrame(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                                           Qt::Key_Return});
  EXPECT_TRUE(f.editor().command(editcmd::kSize));
  EXPECT_EQ(stored(), (PartRect{0, 0, 402, 301}));
  // The frame holds the grown window.
  const QRect live = f.editor().getDesWin()->geometry();
  EXPECT_GE(f.editor().sizingFrame()->width(), live.right() + 1);
  EXPECT_GE(f.editor().sizingFrame()->height(), live.bottom() + 1);
}

TEST_F(FrameSizing, AKeyboardSizingStopsAtTheRestrictedSize) {
  restrict(true);
  QCursor::setPos(f.editor().getDesWin()->mapToGlobal(QPoint(200, 150)));
  QApplication::processEvents();
  // Right chooses the right edge; 250 steps to the left would narrow the
  // window to 150: its parts stop it at 200, and the loop one pixel before.
  std::vector<int> keys{Qt::Key_Right};
  keys.insert(keys.end(), 250, Qt::Key_Left);
  keys.push_back(Qt::Key_Return);
  postFrameKeys(f.editor().sizingFrame(), keys);
  EXPECT_TRUE(f.editor().command(editcmd::kSize));
  EXPECT_EQ(stored(), (PartRect{0, 0, 201, 300}));
}

TEST_F(FrameSizing, AMaximizedWindowIsNotSizedAndItsFrameShrinksAfterRestore) {
  const QSize frameBefore = f.editor().sizingFrame()->size();
  const QRect liveBefore = f.editor().getDesWin()->geometry();
  ASSERT_TRUE(f.editor().command(editcmd::kMaximize));
  ASSERT_EQ(f.editor().maximized(), 1);
  EXPECT_GT(f.editor().sizingFrame()->width(), frameBefore.width());
  const PartRect maximized = stored();
  shrinkByHandle();
  EXPECT_EQ(stored(), maximized);
  // Size on the window only beeps (an Escape ends a tracking that ran).
  f.editor().selectGlass(f.editor().pdesignGlassAsGlass(), 1);
  f.editor().setcursoredGlass(f.editor().pdesignGlassAsGlass(), 1);
  postFrameKeys(f.editor().sizingFrame(), {Qt::Key_Right, Qt::Key_Escape});
  EXPECT_TRUE(f.editor().command(editcmd::kSize));
  EXPECT_EQ(stored(), maximized);
  QApplication::processEvents();

  ASSERT_TRUE(f.editor().command(editcmd::kRestore));
  EXPECT_EQ(stored(), (PartRect{0, 0, 400, 300}));
  EXPECT_EQ(f.editor().sizingFrame()->size(), frameBefore);
  EXPECT_EQ(f.editor().getDesWin()->geometry(), liveBefore);
}

}  // namespace

namespace {

// A part that sizes only some of its edges: the message subfile moves its
// top edge alone, from any handle that has it.
TEST(PartSizing, AHandleMovesOnlyTheEdgesThePartLetsMove) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  ASSERT_TRUE(editor.drop(IDMItem("KAPESMessageSubfile", {rendering::kCreatePart}), {100, 280}).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  IGlass* line = editor.cursoredGlass();
  ASSERT_STREQ(line->part()->get_s_ClassName(f.ev()), "KAPESMessageSubfile");
  EXPECT_EQ(line->allowedEdges(), kTopEdge);
  const std::string name = line->part()->_get_s_Name(f.ev());
  struct Case {
    Handle handle;
    bool sizes;
  };
  const Case cases[] = {{Handle::kTopLeft, true},  {Handle::kTop, true},     {Handle::kTopRight, true},
                        {Handle::kRight, false},   {Handle::kBottom, false}, {Handle::kBottomLeft, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.handle));
    line = f.glass(name);
    editor.selectGlass(line, 1);
    const QRect before = line->rectInDesign();
    const QPoint at = handleRect(before, c.handle).center();
    editor.pointerPress(at, PointerButton::kFirst, 0);
    editor.pointerMove(at + QPoint(-20, -10), 0);
    editor.pointerRelease(at + QPoint(-20, -10), PointerButton::kFirst, 0);
    const QRect after = f.glass(name)->rectInDesign();
    if (c.sizes) {
      // Ten higher, the left and right edges where they were.
      EXPECT_EQ(after, before.adjusted(0, -10, 0, 0));
      editor.undo();
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

// A part's handles lie inside it: a drag leaves it room for a handle and
// the border (10 pixels) along the edges it moves, the other edges staying.
TEST(PartSizing, AHandleDragLeavesRoomForAHandleInside) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IGlass* ok = f.glass("OKButton");
  const QRect before = ok->rectInDesign();
  const struct {
    Handle handle;
    QPoint by;
    QRect expected;
  } cases[] = {
      {Handle::kBottomRight, {-200, -200}, QRect(before.topLeft(), QSize(10, 10))},
      {Handle::kTopLeft, {200, 200}, QRect(before.right() - 9, before.bottom() - 9, 10, 10)},
      // The right edge alone: the height stays what it was.
      {Handle::kRight, {-200, 0}, QRect(before.left(), before.top(), 10, before.height())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.handle));
    editor.selectGlass(f.glass("OKButton"), 1);
    const QPoint at = handleRect(before, c.handle).center();
    editor.pointerPress(at, PointerButton::kFirst, 0);
    editor.pointerMove(at + c.by, 0);
    editor.pointerRelease(at + c.by, PointerButton::kFirst, 0);
    EXPECT_EQ(f.glass("OKButton")->rectInDesign(), c.expected);
    ASSERT_EQ(editor.undo(), 1);
    EXPECT_EQ(f.glass("OKButton")->rectInDesign(), before);
  }
  // The function keeps the axis a handle does not move as it was.
  const QRect thin(0, 0, 40, 4);
  EXPECT_EQ(sizedByHandle(thin, Handle::kRight, {-35, 0}, QSize(10, 10)), QRect(0, 0, 10, 4));
}

TEST(PartSizing, FixedEdgesStayWhereTheyWere) {
  const QRect start(10, 20, 100, 50);
  const QRect sized(5, 15, 120, 70);  // every edge moved
  EXPECT_EQ(keepFixedEdges(sized, start, kAllEdges), sized);
  EXPECT_EQ(keepFixedEdges(sized, start, 0), start);
  EXPECT_EQ(keepFixedEdges(sized, start, kTopEdge), QRect(10, 15, 100, 55));
  EXPECT_EQ(keepFixedEdges(sized, start, kLeftEdge | kBottomEdge), QRect(5, 20, 105, 65));
  EXPECT_EQ(handleEdges(Handle::kTopRight), kTopEdge | kRightEdge);
  EXPECT_EQ(handleEdges(Handle::kNone), 0ul);
}

}  // namespace

// Move from the designed window's own menu moves the window itself, as one
// undo entry; so does Move on a selection that holds no moveable part.
TEST_F(FrameSizing, TheMoveCommandMovesTheWindowItself) {
  IDesedit& editor = f.editor();
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  editor.selectGlass(editor.pdesignGlassAsGlass(), 1);
  for (const bool fromEditor : {true, false}) {
    const PartRect before = stored();
    postFrameKeys(editor.sizingFrame(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return});
    EXPECT_TRUE(canvastest::commandFrom(editor, editcmd::kMove, fromEditor));
    EXPECT_EQ(stored().left, before.left + 2) << fromEditor;
    EXPECT_EQ(stored().width, before.width);
    editor.undo();
    EXPECT_EQ(stored(), before) << fromEditor;
  }
}
