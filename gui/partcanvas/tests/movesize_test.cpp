// The Move and Size commands over a design editor: the tracking loop runs
// on the design window, driven here by posted keys, and what it tracked is
// one undo entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/tests/editorfixture.h"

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
  }
  PartRect stored(const char* name) {
    PWindow* p = f.glass(name)->part();
    return {p->_get_l_Left(f.ev()), p->_get_l_Bottom(f.ev()), p->_get_l_Width(f.ev()), p->_get_l_Height(f.ev())};
  }
  canvastest::EditorFixture f;
};

TEST_F(MoveSize, MoveTracksTheSelectionWithTheKeys) {
  postKeysLater(f.editor().getDesWin(), {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(f.editor().command(editcmd::kMove, true));
  EXPECT_EQ(stored("OKButton"), (PartRect{22, 239, 80, 30}));
  f.editor().undo();
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 240, 80, 30}));
}

TEST_F(MoveSize, SizeChoosesTheEdgeByTheFirstKey) {
  // Right chooses the right edge, the next Right widens by one; Down
  // chooses the bottom edge, the next Down makes the part one taller.
  postKeysLater(f.editor().getDesWin(),
                {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(f.editor().command(editcmd::kSize, true));
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 239, 82, 31}));
}

TEST_F(MoveSize, EscapeMovesNothing) {
  postKeysLater(f.editor().getDesWin(), {Qt::Key_Right, Qt::Key_Escape});
  EXPECT_TRUE(f.editor().command(editcmd::kMove, true));
  EXPECT_EQ(stored("OKButton"), (PartRect{20, 240, 80, 30}));
  EXPECT_EQ(f.editor().canUndo(), 0);
}

}  // namespace
