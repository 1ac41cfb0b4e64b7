// Glass removal over a fixture window: the glasses of a part and of all its
// descendants go, the deepest first, one hierarchy notice each through the
// recursive form and none through the list form; Hide and Close of the
// designed window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <string>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/textedit.h"
#include "gui/partcanvas/tests/notices.h"
#include "gui/partmodel/odf/common/guido.h"

namespace {

class GlassRemoval : public ::testing::Test {
protected:
  GlassRemoval() : f("RULES.ODF", "Rules") {}
  // The notices of glasses that went (parts made tell of themselves too).
  std::vector<HierarchyChangeMessage> notices() const {
    std::vector<HierarchyChangeMessage> removals;
    for (const HierarchyChangeMessage& n : recorder.notices())
      if (n.kind == 1) removals.push_back(n);
    return removals;
  }

  unsigned long id(const std::string& name) { return f.glass(name)->part()->_get_ul_ID(f.ev()); }
  std::string nameOf(unsigned long partId) {
    for (const auto& g : f.editor().glasses())
      if (g->part()->_get_ul_ID(f.ev()) == partId) return g->part()->_get_s_Name(f.ev());
    return "";
  }
  // An entry field made in the subfile on the canvas: a grandchild of the
  // canvas. Answers its name.
  std::string nestAPart() {
    IDesedit& editor = f.editor();
    editor.setptargetGlass(f.glass("Orders"));
    EXPECT_EQ(editor.createPartsAt("KAPESEntryField", f.glass("Orders")->rectInDesign().topLeft() + QPoint(4, 4), 0),
              1);
    editor.setptargetGlass(nullptr);
    const std::string field = editor.cursoredGlass()->part()->_get_s_Name(f.ev());
    EXPECT_EQ(f.glass(field)->parent(), f.glass("Orders"));
    return field;
  }

  canvastest::EditorFixture f;
  canvastest::NoticeRecorder recorder;
};

TEST_F(GlassRemoval, TheCanvasGoesAfterItsChildrenAndGrandchildrenWithOneNoticeEach) {
  const std::string field = nestAPart();
  IDesedit& editor = f.editor();
  const std::vector<unsigned long> expected = {id("OKButton"), id(field), id("Orders"), id("Client")};
  const std::size_t before = editor.glasses().size();
  auto* client = dynamic_cast<PContainerWindow*>(f.glass("Client")->part());
  ASSERT_NE(client, nullptr);
  editor.selectGlass(f.glass("OKButton"), 1);
  editor.recursiveDeleteGlass(f.glass("Client"), 1);

  std::vector<unsigned long> removed;
  for (const auto& n : notices()) {
    EXPECT_EQ(n.windowId, editor.windowID());
    EXPECT_EQ(n.kind, 1);
    removed.push_back(n.partId);
  }
  EXPECT_EQ(removed, expected);
  EXPECT_EQ(editor.glasses().size(), before - expected.size());
  ASSERT_EQ(editor.pdesignGlassAsGlass()->children().size(), 1u);
  EXPECT_EQ(editor.pdesignGlassAsGlass()->children().front(), f.glass("Menus"));
  EXPECT_TRUE(editor.selection().empty());
  EXPECT_EQ(editor.pclientAreaGlass(), nullptr);
  // The parts stay; only their glasses went.
  EXPECT_EQ(client->children().size(), 2u);
  editor.recursiveDeleteGlass(nullptr, 1);
  EXPECT_EQ(notices().size(), expected.size());
}

TEST_F(GlassRemoval, DeletingPartsTellsOfEachGlassAndUndoBringsThemBack) {
  const std::string field = nestAPart();
  IDesedit& editor = f.editor();
  const std::vector<unsigned long> expected = {id(field), id("Orders")};
  editor.selectGlass(f.glass("Orders"), 1);
  editor.setcursoredGlass(f.glass("Orders"), 0);
  ASSERT_TRUE(editor.command(editcmd::kClear));
  std::vector<unsigned long> removed;
  for (const auto& n : notices()) removed.push_back(n.partId);
  EXPECT_EQ(removed, expected);
  EXPECT_EQ(f.glass("Orders"), nullptr);
  ASSERT_EQ(editor.undo(), 1);
  ASSERT_NE(f.glass("Orders"), nullptr);
  EXPECT_EQ(f.glass(field)->parent(), f.glass("Orders"));
}

// The event links of a deleted part and of the parts below it leave the
// document (a subroutine another part runs keeps that part's link); Undo
// brings them back with the parts.
TEST_F(GlassRemoval, DeletedPartsTakeTheirEventLinksAndUndoBringsThemBack) {
  const std::string field = nestAPart();
  IDesedit& editor = f.editor();
  GUIDOManager& parts = f.parts();
  parts.addLink_E(f.glass("Orders")->part(), "Select", "ORDERS+SELECT");
  parts.addLink_E(f.glass(field)->part(), "Change", "FIELD+CHANGE");
  parts.addLink_E(f.glass(field)->part(), "Enter", "SHARED");
  parts.addLink_E(f.glass("OKButton")->part(), "Press", "SHARED");
  const std::string window = f.glass("Rules") ? "Rules" : editor.getPWindow()->_get_s_Name(f.ev());
  const auto linked = [&](const char* subroutine) { return parts.getLinkedPartEvents_E(subroutine).str(); };
  const std::string fieldLink = linked("FIELD+CHANGE");
  ASSERT_NE(fieldLink, "");

  editor.selectGlass(f.glass("Orders"), 1);
  editor.setcursoredGlass(f.glass("Orders"), 0);
  ASSERT_TRUE(editor.command(editcmd::kClear));
  EXPECT_EQ(linked("ORDERS+SELECT"), "");
  EXPECT_EQ(linked("FIELD+CHANGE"), "");
  EXPECT_EQ(linked("SHARED"), window + "+OKButton+Press ");

  ASSERT_EQ(editor.undo(), 1);
  EXPECT_EQ(linked("ORDERS+SELECT"), window + "+Orders+Select ");
  EXPECT_EQ(linked("FIELD+CHANGE"), fieldLink);
  EXPECT_EQ(IString(linked("SHARED").c_str()).numWords(), 2u);
}

// A part deleted by the part model itself (a settings page's Delete, a
// clipboard command from outside the editor) takes its glass and those of
// its descendants with it, the deepest first, one notice each: no glass is
// left over a freed part.
TEST_F(GlassRemoval, APartDeletedByThePartModelTakesItsGlassesWithIt) {
  const std::string field = nestAPart();
  IDesedit& editor = f.editor();
  const std::vector<unsigned long> expected = {id(field), id("Orders")};
  const std::size_t before = editor.glasses().size();
  PWindow* orders = f.glass("Orders")->part();
  editor.selectGlass(f.glass("Orders"), 1);
  auto* client = dynamic_cast<PContainerWindow*>(f.glass("Client")->part());
  ASSERT_NE(client, nullptr);
  client->deleteChild(f.ev(), orders);
  ASSERT_EQ(f.ev()->_major, ormel::NO_EXCEPTION);

  std::vector<unsigned long> removed;
  for (const auto& n : notices()) {
    EXPECT_EQ(n.windowId, editor.windowID());
    removed.push_back(n.partId);
  }
  EXPECT_EQ(removed, expected);
  EXPECT_EQ(editor.glasses().size(), before - expected.size());
  for (const auto& g : editor.glasses()) EXPECT_NE(g->part(), orders);
  EXPECT_TRUE(editor.selection().empty());
  EXPECT_EQ(f.glass("Client")->children().size(), 1u);
  // The glasses are built again over what is left.
  editor.refreshGlasses();
  EXPECT_NE(f.glass("OKButton"), nullptr);
}

TEST_F(GlassRemoval, TheListFormWalksACopyAndSendsNoNotice) {
  nestAPart();
  IDesedit& editor = f.editor();
  const std::size_t before = editor.glasses().size();
  // The editor's own list, with a glass of another editor's kind that it
  // does not hold: skipped.
  std::vector<IGlass*> all;
  for (const auto& g : editor.glasses()) all.push_back(g.get());
  IGlass stranger(&editor, editor.getPWindow(), nullptr, IGlass::kPartGlass);
  all.push_back(&stranger);

  auto kept = editor.removeAllGlasses(all, 0);
  EXPECT_TRUE(editor.glasses().empty());
  EXPECT_TRUE(notices().empty());
  // With the delete flag 0 every glass comes back to the caller, once.
  EXPECT_EQ(kept.size(), before);
  EXPECT_EQ(editor.removeAllGlasses(all, 1).size(), 0u);
}

using Watcher = canvastest::IdleMonitor;

TEST_F(GlassRemoval, AMonitorRemovesTheGlassOfItsPartOnly) {
  IDesedit& editor = f.editor();
  const std::size_t before = editor.glasses().size();
  Watcher unused, canvas;
  editor.deleteMonitor(nullptr);
  editor.deleteMonitor(&unused);
  EXPECT_EQ(editor.glasses().size(), before);
  EXPECT_TRUE(notices().empty());

  PWindow* client = f.glass("Client")->part();
  client->set_pIWindowMonitor(f.ev(), &canvas);
  EXPECT_EQ(editor.glassOfMonitor(&canvas), f.glass("Client"));
  editor.deleteMonitor(&canvas);
  client->set_pIWindowMonitor(f.ev(), nullptr);
  EXPECT_EQ(editor.glasses().size(), before - 3);
  EXPECT_EQ(notices().size(), 3u);
}

TEST_F(GlassRemoval, TheSelectionGoesButTheGlassesStay) {
  IDesedit& editor = f.editor();
  editor.selectGlass(f.glass("OKButton"), 1);
  ASSERT_TRUE(editor.editText(f.glass("OKButton")));
  const std::size_t before = editor.glasses().size();
  editor.removeAllSelGlasses();
  EXPECT_TRUE(editor.selection().empty());
  EXPECT_EQ(editor.textEditor(), nullptr);
  EXPECT_EQ(editor.glasses().size(), before);
}

IDesedit* closedEditor = nullptr;
void keepClosed(IDesedit* editor) { closedEditor = editor; }

TEST_F(GlassRemoval, HideAndCloseOfTheDesignedWindow) {
  IDesedit& editor = f.editor();
  QWidget* window = editor.getDesWin();
  ASSERT_NE(window, nullptr);
  editor.hideRequested(1);
  EXPECT_TRUE(window->isHidden());
  EXPECT_FALSE(editor.glasses().empty());

  closedEditor = nullptr;
  IDesedit::setCloseReceiver(&keepClosed);
  editor.selectGlass(f.glass("OKButton"), 1);
  EXPECT_TRUE(editor.command(editcmd::kClose));
  // Emptied at once; the designer hears of it afterwards.
  EXPECT_TRUE(editor.glasses().empty());
  EXPECT_TRUE(editor.selection().empty());
  EXPECT_EQ(editor.getDesWin(), nullptr);
  EXPECT_EQ(closedEditor, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(closedEditor, &editor);
  // Commands on the emptied editor do nothing.
  EXPECT_TRUE(editor.command(editcmd::kSelectAll));
  EXPECT_EQ(editor.isCommandValid(editcmd::kClear), 0);
  // Paste and Duplicate say why nothing happens; Copy only beeps.
  const std::size_t said = editor.messages().size();
  for (unsigned long id : {editcmd::kPaste, editcmd::kDuplicate, editcmd::kCopy})
    EXPECT_TRUE(editor.command(id)) << id;
  ASSERT_EQ(editor.messages().size(), said + 2);
  EXPECT_EQ(editor.messages()[said], resourceText(resid::kPasteNotPossible));
  EXPECT_EQ(editor.messages()[said + 1], resourceText(resid::kDuplicateNotPossible));
  IDesedit::setCloseReceiver(nullptr);
}

// Alt with F4, F9 or F10 closes the designed window, after the key's own
// event; without Alt those keys close nothing.
TEST(GlassRemovalKeys, AltWithF4F9OrF10ClosesTheWindow) {
  const struct {
    const char* key;
    unsigned mods;
    bool closes;
  } cases[] = {{"F4", kModAlt, true}, {"F9", kModAlt, true}, {"F10", kModAlt, true}, {"F9", 0, false},
               {"F4", kModAlt | kModCtrl, false}};
  IDesedit::setCloseReceiver(&keepClosed);
  for (const auto& c : cases) {
    canvastest::EditorFixture fixture("ORDERS.ODF", "Orders");
    closedEditor = nullptr;
    fixture.editor().key(c.key, c.mods);
    EXPECT_NE(fixture.editor().getDesWin(), nullptr) << c.key;
    // The close runs once the key's event is done; the designer hears of it after that.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(closedEditor == &fixture.editor(), c.closes) << c.key << " " << c.mods;
  }
  IDesedit::setCloseReceiver(nullptr);
}

}  // namespace

// Typing a text over a part: refused with its message for a part whose
// class takes none; moving the cursor
// commits the text typed and records nothing of its own.
TEST_F(GlassRemoval, TextTypedOverAPartIsRefusedOrCommittedByACursorMove) {
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  std::size_t said = editor.messages().size();
  EXPECT_FALSE(editor.editText(f.glass("Client")));
  ASSERT_EQ(editor.messages().size(), said + 1);
  EXPECT_EQ(editor.messages().back(), resourceText(resid::kNoDirectEdit));
  said = editor.messages().size();
  ASSERT_TRUE(editor.editText(f.glass("OKButton")));
  editor.textEditor()->setText("Go");
  editor.setcursoredGlass(f.glass("Client"), 1);
  QApplication::processEvents();
  EXPECT_EQ(editor.textEditor(), nullptr);
  EXPECT_STREQ(f.glass("OKButton")->part()->queryWindowText(f.ev()), "Go");
  EXPECT_EQ(editor.cursoredGlass(), f.glass("Client"));
  EXPECT_EQ(editor.messages().size(), said);
}

// Closing the designed window while a text is typed over a part drops the
// text: the part keeps its own and the design is left unchanged.
TEST_F(GlassRemoval, ClosingTheWindowDuringTextEditingDropsTheText) {
  IDesedit& editor = f.editor();
  IDesedit::setCloseReceiver(&keepClosed);
  PWindow* button = f.glass("OKButton")->part();
  const std::string before = button->getExternalText(f.ev(), 0);
  GUIDO* document = button->documentOfTree(f.ev());
  ASSERT_NE(document, nullptr);
  document->_set_b_Dirty(f.ev(), false);
  ASSERT_TRUE(editor.editText(f.glass("OKButton")));
  editor.textEditor()->setText("Go");
  EXPECT_TRUE(editor.command(editcmd::kClose));
  EXPECT_EQ(editor.textEditor(), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(button->getExternalText(f.ev(), 0), before);
  EXPECT_NE(before, "Go");
  EXPECT_FALSE(document->_get_b_Dirty(f.ev()));
  IDesedit::setCloseReceiver(nullptr);
}

// The editor is a window of its own owned by the design window, so a part
// at the design's edge gets an editor that is not clipped; it lies over the
// part's text (a check box's text band, right of its box) in two fixed
// colours and the designer's font, whatever the part's own.
TEST_F(GlassRemoval, TheTextEditorIsAWindowOverThePartsTextInItsOwnColoursAndFont) {
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("KAPESCheckBox", f.glass("Client")->rectInDesign().topLeft() + QPoint(4, 4), 0), 1);
  editor.setptargetGlass(nullptr);
  IGlass* box = editor.cursoredGlass();
  QWidget* live = box->part()->get_pIWindow(f.ev());
  ASSERT_NE(live, nullptr);
  live->setFont(QFont("Serif", 20));
  QPalette red = live->palette();
  red.setColor(QPalette::Base, Qt::red);
  live->setPalette(red);
  long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  box->part()->queryTextRectangle(f.ev(), x1, y1, x2, y2);
  ASSERT_GT(x1, 0) << "the text band starts right of the box";
  ASSERT_TRUE(editor.editText(box));
  InPlaceTextEditor* text = editor.textEditor();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->isWindow());
  EXPECT_EQ(text->parentWidget(), editor.getDesWin());
  const QPoint corner = live->mapToGlobal(QPoint(static_cast<int>(x1), static_cast<int>(live->height() - y2)));
  EXPECT_EQ(text->geometry(), QRect(corner, QSize(static_cast<int>(x2 - x1), static_cast<int>(y2 - y1))));
  EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(text->palette().color(QPalette::Text), QColor(Qt::black));
  QWidget nice;
  NylGlobal::setNiceFont(&nice);
  EXPECT_EQ(text->font(), nice.font());
  editor.handleMessage(editcmd::kMsgCancelTextEditing);
  EXPECT_EQ(editor.textEditor(), nullptr);
}

// Deleting the last children of a menu bar deletes the menu bar with them,
// as one undo entry.
TEST_F(GlassRemoval, AMenuBarGoesWithItsLastChildren) {
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Menus"));
  ASSERT_EQ(editor.createPartsAt("KAPESMenuItem", QPoint(2, 2), 1), 1);
  editor.setptargetGlass(nullptr);
  IGlass* menus = f.glass("Menus");
  ASSERT_NE(menus, nullptr);
  ASSERT_FALSE(menus->children().empty());
  editor.deselectAll();
  for (IGlass* child : menus->children()) editor.selectGlass(child, 0);
  editor.setcursoredGlass(menus->children().front(), 1);
  const std::size_t before = editor.glasses().size();
  const std::size_t gone = 1 + menus->children().size();
  editor.deleteActedOnParts(true);
  EXPECT_EQ(f.glass("Menus"), nullptr);
  EXPECT_EQ(editor.glasses().size(), before - gone);
  editor.undo();
  ASSERT_NE(f.glass("Menus"), nullptr);
  EXPECT_EQ(editor.glasses().size(), before);
}
