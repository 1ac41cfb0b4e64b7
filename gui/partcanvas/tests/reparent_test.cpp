// Moving parts into another parent with the mouse: released over a part
// that holds them, the parts go into it with their IDs and names, as one
// undo entry; released over a part that does not, or over themselves, they
// only move.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>

#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/notices.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

class Reparent : public ::testing::Test {
protected:
  Reparent() : f("ORDERS.ODF", "Orders") {
    // A notebook with one page on the canvas, below the buttons.
    EXPECT_TRUE(f.editor().drop(IDMItem("KAPESNotebook", {rendering::kCreatePart}), {205, 35}).accepted());
    QApplication::processEvents();  // the drop is carried out by its posted message
    notebook = f.editor().cursoredGlass()->part()->_get_s_Name(f.ev());
    EXPECT_TRUE(f.editor().drop(IDMItem("KAPESNotebookPage", {rendering::kCreatePart}), {260, 150}).accepted());
    QApplication::processEvents();  // the drop is carried out by its posted message
    page = f.editor().cursoredGlass()->part()->_get_s_Name(f.ev());
    EXPECT_EQ(f.glass(page)->parent(), f.glass(notebook));
    f.editor().deselectAll();
  }
  // Drags from `from` to `to` with the first button.
  void drag(QPoint from, QPoint to) {
    IDesedit& editor = f.editor();
    editor.pointerPress(from, PointerButton::kFirst, 0);
    editor.pointerMove((from + to) / 2, 0);
    editor.pointerMove(to, 0);
    editor.pointerRelease(to, PointerButton::kFirst, 0);
  }
  PWindow* parentOf(const std::string& name) { return f.glass(name)->part()->get_pPWParentNoExceptions(f.ev()); }

  canvastest::EditorFixture f;
  std::string notebook, page;
};

TEST_F(Reparent, APartReleasedOverAPageGoesIntoItAndUndoTakesItBack) {
  IDesedit& editor = f.editor();
  IGlass* ok = f.glass("OKButton");
  const unsigned long id = ok->part()->_get_ul_ID(f.ev());
  const QRect was = ok->rectInDesign();
  const QPoint to = f.glass(page)->rectInDesign().center();
  const std::size_t entries = editor.undoList().countUndoable();
  canvastest::NoticeRecorder recorder;
  drag(was.center(), to);

  IGlass* moved = f.glass("OKButton");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->parent(), f.glass(page));
  EXPECT_EQ(parentOf("OKButton"), f.glass(page)->part());
  EXPECT_EQ(moved->part()->_get_ul_ID(f.ev()), id);
  // Exactly where it was dropped: the page's sheet stands a frame's width
  // inside the notebook, and the place counts from the sheet.
  EXPECT_EQ(moved->rectInDesign(), was.translated(to - was.center()));
  EXPECT_TRUE(editor.selection().contains(moved));
  EXPECT_EQ(editor.undoList().countUndoable(), entries + 1);
  // The part left the canvas: one notice of its removal.
  ASSERT_FALSE(recorder.notices().empty());
  EXPECT_EQ(recorder.notices().front().partId, id);
  EXPECT_EQ(recorder.notices().front().kind, 1);

  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(f.glass("OKButton")->parent(), f.glass("Client"));
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), was);
  ASSERT_EQ(editor.redo(), 1);
  EXPECT_EQ(f.glass("OKButton")->parent(), f.glass(page));
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), was.translated(to - was.center()));
}

// The document's link table follows a part into its new parent and back
// with the undo: the subroutine still names the button.
TEST_F(Reparent, APartMovedIntoAPageKeepsItsEventLinks) {
  GUIDOManager& parts = f.parts();
  parts.addLink_E(f.glass("OKButton")->part(), "Press", "OK+PRESS+ORDERS");
  const std::string linked = parts.getLinkedPartEvents_E("OK+PRESS+ORDERS").str();
  ASSERT_EQ(linked, "Orders+OKButton+Press ");
  drag(f.glass("OKButton")->rectInDesign().center(), f.glass(page)->rectInDesign().center());
  ASSERT_EQ(f.glass("OKButton")->parent(), f.glass(page));
  EXPECT_EQ(parts.getLinkedPartEvents_E("OK+PRESS+ORDERS").str(), linked);
  ASSERT_EQ(f.editor().undo(), 1);
  EXPECT_EQ(parts.getLinkedPartEvents_E("OK+PRESS+ORDERS").str(), linked);
  // Linked again, the part's link can be taken away again.
  parts.removeLink_E(f.glass("OKButton")->part(), "Press");
  EXPECT_EQ(parts.getLinkedPartEvents_E("OK+PRESS+ORDERS").str(), "");
}

TEST_F(Reparent, APartDroppedOnAPageStandsAtTheDropPoint) {
  const QPoint at = f.glass(page)->rectInDesign().center();
  ASSERT_TRUE(f.editor().drop(IDMItem("KAPESCheckBox", {rendering::kCreatePart}), at).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  IGlass* made = f.editor().cursoredGlass();
  ASSERT_EQ(made->parent(), f.glass(page));
  EXPECT_EQ(made->rectInDesign().topLeft(), at);
}

TEST_F(Reparent, APartReleasedWhereNoOtherParentTakesItOnlyMoves) {
  IDesedit& editor = f.editor();
  struct Case {
    const char* what;
    std::string part;
    QPoint from, to;
  };
  const QRect cancel = f.glass("CancelButton")->rectInDesign();
  // A notebook without a page takes no buttons.
  ASSERT_TRUE(editor.drop(IDMItem("KAPESNotebook", {rendering::kCreatePart}), {0, 70}).accepted());
  QApplication::processEvents();  // the drop is carried out by its posted message
  const std::string empty = editor.cursoredGlass()->part()->_get_s_Name(f.ev());
  editor.deselectAll();
  const Case cases[] = {
      {"over a notebook", "CancelButton", cancel.center(), f.glass(empty)->rectInDesign().topLeft() + QPoint(40, 80)},
      // The other button holds no parts.
      {"over a sibling", "OKButton", f.glass("OKButton")->rectInDesign().center(), cancel.center()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect was = f.glass(c.part)->rectInDesign();
    drag(c.from, c.to);
    ASSERT_NE(f.glass(c.part), nullptr);
    EXPECT_EQ(f.glass(c.part)->parent(), f.glass("Client"));
    EXPECT_EQ(f.glass(c.part)->rectInDesign(), was.translated(c.to - c.from));
    ASSERT_EQ(editor.undo(), 1);
    EXPECT_EQ(f.glass(c.part)->rectInDesign(), was);
  }
  // A page takes one part at a time: two selected buttons only move.
  IGlass* ok = f.glass("OKButton");
  const QRect okWas = ok->rectInDesign(), cancelWas = f.glass("CancelButton")->rectInDesign();
  editor.selectGlass(ok, 1);
  editor.selectGlass(f.glass("CancelButton"), 0);
  const QPoint to = f.glass(page)->rectInDesign().center();
  drag(okWas.center(), to);
  EXPECT_EQ(f.glass("OKButton")->parent(), f.glass("Client"));
  EXPECT_EQ(f.glass("CancelButton")->parent(), f.glass("Client"));
  // They move together down to the page, and no further right than the
  // canvas's edge, where Cancel would leave it.
  const QRect okNow = f.glass("OKButton")->rectInDesign(), cancelNow = f.glass("CancelButton")->rectInDesign();
  EXPECT_EQ(okNow.y(), okWas.translated(to - okWas.center()).y());
  EXPECT_EQ(cancelNow.topLeft() - okNow.topLeft(), cancelWas.topLeft() - okWas.topLeft());
  const QRect canvas = f.glass("Client")->clientRectInDesign();
  EXPECT_TRUE(canvas.contains(cancelNow)) << cancelNow.x() << "," << cancelNow.width();
  EXPECT_EQ(okNow.x(), okWas.x() + std::min((to - okWas.center()).x(), canvas.right() - cancelWas.right()));
  ASSERT_EQ(editor.undo(), 1);

  // Not into a part being moved, nor into its descendants: the notebook
  // released over its own page stays where it is.
  editor.selectGlass(f.glass(notebook), 1);
  EXPECT_EQ(editor.moveTargetAt(f.glass(page)->rectInDesign().center()), f.glass("Client"));
  editor.selectGlass(f.glass("OKButton"), 1);
  EXPECT_EQ(editor.moveTargetAt(f.glass(page)->rectInDesign().center()), f.glass(page));
}

// Parts dragged out of one design window and dropped on another of the
// same document: Ctrl copies them, else they move with their IDs, a name
// the other window holds already given anew; the source keeps no history
// of parts that left it.
TEST(Transfer, PartsDroppedOnAnotherEditorAreCopiedOrMovedThere) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& from = f.editor();
  ormel::Environment* ev = f.ev();
  ClipBoard clipboard(f.parts(), [](unsigned long, const std::string&) {});
  const std::vector<PWindow*> copies = clipboard.duplicate({from.getPWindow()});
  ASSERT_EQ(copies.size(), 1u);
  GridSettings grid{GridSettings::GRID_SCOPE_LOCAL, 0, QSize(10, 10), QSize(10, 10), 0, 0, 0};
  IDesedit to(nullptr, f.parts(), copies.front(), grid);
  to.sizingFrame()->show();
  QApplication::processEvents();
  const auto count = [&](IDesedit& editor, const std::string& name) {
    int n = 0;
    for (const auto& g : editor.glasses())
      if (const char* p = g->part()->_get_s_Name(ev); p && name == p) ++n;
    return n;
  };
  const std::size_t before = to.glasses().size();
  const auto dropOn = [&](const char* part, QPoint at, IDMItem::Operation operation) {
    IGlass* g = f.glass(part);
    from.selectGlass(g, 1);
    from.setcursoredGlass(g, 1);
    IDesedit::setDEDragSource(&from);
    const DropDecision d = to.drop(IDMItem("1 KAPESPushButton", {rendering::kTransferPart}, operation), at);
    QApplication::processEvents();  // carried out by the posted message
    return d.accepted();
  };

  ASSERT_TRUE(dropOn("OKButton", {200, 150}, IDMItem::kOpCopy));
  EXPECT_EQ(to.glasses().size(), before + 1);
  EXPECT_EQ(to.cursoredGlass()->rectInDesign().topLeft(), QPoint(200, 150));
  EXPECT_NE(f.glass("OKButton"), nullptr);
  EXPECT_EQ(IDesedit::DEDragSource(), nullptr);
  // Of two parts copied, the copy of the source's cursored one (not the
  // first selected) is cursored, its corner at the drop point.
  from.selectGlass(f.glass("OKButton"), 1);
  from.selectGlass(f.glass("CancelButton"), 0);
  from.setcursoredGlass(f.glass("CancelButton"), 1);
  IDesedit::setDEDragSource(&from);
  ASSERT_TRUE(to.drop(IDMItem("1 KAPESPushButton", {rendering::kTransferPart}, IDMItem::kOpCopy), {250, 150})
                  .accepted());
  QApplication::processEvents();
  ASSERT_EQ(to.glasses().size(), before + 3);
  EXPECT_EQ(to.selection().size(), 2u);
  EXPECT_EQ(to.cursoredGlass()->rectInDesign().topLeft(), QPoint(250, 150));
  EXPECT_STREQ(to.cursoredGlass()->part()->queryWindowText(ev), "Cancel");
  const std::size_t copied = to.glasses().size();

  // A step of the source's that names Cancel.
  from.moveParts({{f.glass("CancelButton"), f.glass("CancelButton")->rectInDesign().translated(1, 0)}});
  ASSERT_GT(from.undoList().size(), 0u);
  const unsigned long id = f.glass("CancelButton")->part()->_get_ul_ID(ev);
  canvastest::NoticeRecorder recorder;
  ASSERT_TRUE(dropOn("CancelButton", {250, 200}, IDMItem::kOpDefault));
  EXPECT_EQ(f.glass("CancelButton"), nullptr);
  EXPECT_EQ(from.undoList().size(), 0u);
  IGlass* moved = to.cursoredGlass();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->part()->_get_ul_ID(ev), id);
  EXPECT_EQ(moved->rectInDesign().topLeft(), QPoint(250, 200));
  EXPECT_TRUE(to.selection().contains(moved));
  // The other window's own Cancel keeps its name; the one that came is renamed.
  EXPECT_EQ(count(to, "CancelButton"), 1);
  EXPECT_EQ(to.glasses().size(), copied + 1);
  bool left = false;
  for (const HierarchyChangeMessage& n : recorder.notices())
    left = left || (n.kind == 1 && n.partId == id && n.windowId == from.windowID());
  EXPECT_TRUE(left);
}

}  // namespace
