// The creation checks over a real design: the answer codes for class lists
// under each kind of target, the move of the target to a parent that takes
// the classes, the rewritten list, and the paste check of the part
// clipboard's classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

using namespace creationcheck;

TEST(CreationChecks, TheCodesAndTheTargetForEachListAndPart) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  struct Case {
    const char* target;  // a part of the design, or "" for none
    const char* names;
    int code;
    const char* targetAfter;  // where the parts go; "" when unchanged
    const char* namesAfter;   // the list as rewritten; "" when unchanged
  };
  const Case cases[] = {
      {"Client", "KAPESPushButton", kMayBeCreated, "", "1 KAPESPushButton"},
      {"Client", "2 KAPESPushButton KAPESEntryField", kMayBeCreated, "",
       "1 KAPESPushButton 1 KAPESPushButton 1 KAPESEntryField"},
      // A button holds no parts: its canvas takes them.
      {"OKButton", "KAPESCheckBox", kMayBeCreated, "Client", "1 KAPESCheckBox"},
      {"OKButton", "", kMayBeCreated, "", ""},
      {"Client", "KAPESNotebookPage", kClassRefused, "", ""},
      // The frame window takes one part at a time, and no second canvas.
      {"Rules", "2 KAPESStatusBar", kOnePartOnly, "", ""},
      {"Rules", "KAPESCanvas", kClassRefused, "", ""},
      // An entry field goes into a subfile as its subfile entry field.
      {"Orders", "KAPESEntryField", kMayBeCreated, "", "1 KAPESEntryField"},
      {"", "KAPESPushButton", kNothingToCreate, "", ""},
      {"Client", "", kMayBeCreated, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + ": " + c.names);
    PWindow* target = *c.target ? f.glass(c.target)->part() : nullptr;
    PWindow* const before = target;
    IString names(c.names);
    EXPECT_EQ(MayClassesBeCreated(names, &target, f.ev(), 1), c.code);
    EXPECT_EQ(target, *c.targetAfter ? f.glass(c.targetAfter)->part() : before);
    EXPECT_STREQ(names.c_str(), *c.namesAfter ? c.namesAfter : c.names);
  }
  // Alone, the per-class check never moves the target.
  PWindow* button = f.glass("OKButton")->part();
  IString names("KAPESCheckBox");
  EXPECT_EQ(_MayClassesBeCreated(names, &button, f.ev(), 1), kClassRefused);
  EXPECT_EQ(button, f.glass("OKButton")->part());
  // Without translating, a subfile takes no entry field.
  PWindow* subfile = f.glass("Orders")->part();
  IString field("KAPESEntryField");
  EXPECT_EQ(_MayClassesBeCreated(field, &subfile, f.ev(), 0), kClassRefused);
  // While the frame is disabled nothing may be made.
  PWindow* client = f.glass("Client")->part();
  IString button2("KAPESPushButton");
  f.editor().disableFrame();
  EXPECT_EQ(f.editor().mayClassesBeCreated(button2, &client, 1), kNothingToCreate);
  // The frame takes no input meanwhile.
  EXPECT_FALSE(f.editor().sizingFrame()->isEnabled());
  f.editor().enableFrame();
  EXPECT_EQ(f.editor().mayClassesBeCreated(button2, &client, 1), kMayBeCreated);
  EXPECT_TRUE(f.editor().sizingFrame()->isEnabled());
}

TEST(CreationChecks, PasteAsksForTheClassesOnThePartClipboard) {
  testsupport::TempDir install("creationclip");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  f.editor().setActive(1);
  ClipBoard clipboard(f.editor().manager(), [](unsigned long, const std::string&) {});
  clipboard.emptyClipBoard();
  EXPECT_EQ(CanPasteBePerformed(f.glass("Client")->part(), f.ev(), 1), kNothingToCreate);

  clipboard.copy({f.glass("OKButton")->part()});
  EXPECT_EQ(CanPasteBePerformed(f.glass("Client")->part(), f.ev(), 1), kMayBeCreated);
  EXPECT_EQ(CanPasteBePerformed(f.glass("Menus")->part(), f.ev(), 1), kClassRefused);
  clipboard.copy({f.glass("OKButton")->part(), f.glass("Orders")->part()});
  EXPECT_EQ(CanPasteBePerformed(f.glass("Rules")->part(), f.ev(), 1), kOnePartOnly);
  clipboard.emptyClipBoard();
}

// A part file pasted into a part asks the editor first: a part that holds
// nothing hands the parts to its parent, at its own place; a part that
// refuses the file's classes, and a disabled frame, make nothing.
TEST(CreationChecks, APartFileIsPastedOnlyWhereTheEditorLetsItsClassesBeMade) {
  testsupport::TempDir install("creationpartfile");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  ClipBoard clipboard(editor.manager(), [](unsigned long, const std::string&) {});
  clipboard.copy({f.glass("OKButton")->part()});
  const std::string partFile = (install.path() / "BUTTON.ODF").string();
  std::filesystem::copy_file(clipboard.fileName(), partFile);
  clipboard.emptyClipBoard();
  struct Case {
    const char* target;
    bool disabled;
    int result;
    const char* madeIn;  // the glass the new part is a child of; "" when none is made
  };
  const Case cases[] = {
      {"Client", true, 0, ""},
      {"Client", false, 1, "Client"},
      {"OKButton", false, 1, "Client"},
      {"Menus", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.disabled ? " disabled" : ""));
    const std::size_t before = f.editor().glasses().size();
    PWindow* buttonPart = f.glass("OKButton")->part();
    const long buttonAt = f.glass("Client")->part()->getIndexOfPWindow(f.ev(), buttonPart);
    if (c.disabled) editor.disableFrame();
    editor.setptargetGlass(f.glass(c.target));
    EXPECT_EQ(editor.pastePartsAt(partFile, QPoint(5, 5), 0), c.result);
    editor.setptargetGlass(nullptr);
    if (c.disabled) editor.enableFrame();
    if (!*c.madeIn) {
      EXPECT_EQ(f.editor().glasses().size(), before);
      continue;
    }
    ASSERT_EQ(f.editor().glasses().size(), before + 1);
    IGlass* made = editor.cursoredGlass();
    ASSERT_NE(made->part(), buttonPart);
    EXPECT_EQ(made->parent(), f.glass(c.madeIn));
    // Handed to the parent, the part stands at the button's place.
    if (std::string(c.target) == "OKButton") {
      EXPECT_EQ(f.glass("Client")->part()->getIndexOfPWindow(f.ev(), made->part()), buttonAt);
    }
  }
}

// With snapping on, the parts of a part file move as one: they keep their
// distance to each other and the last of them, the cursored one, lands on
// the grid.
TEST(CreationChecks, APartFilesPartsSnapAsOneWithTheLastOnTheGrid) {
  testsupport::TempDir install("creationpartsnap");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const QPoint apart = f.glass("CancelButton")->rectInDesign().topLeft() - f.glass("OKButton")->rectInDesign().topLeft();
  ClipBoard clipboard(editor.manager(), [](unsigned long, const std::string&) {});
  clipboard.copy({f.glass("OKButton")->part(), f.glass("CancelButton")->part()});
  const std::string partFile = (install.path() / "BUTTONS.ODF").string();
  std::filesystem::copy_file(clipboard.fileName(), partFile);
  clipboard.emptyClipBoard();
  f.grid().setGridSizing(0);
  f.grid().setGridSizeInPixels({10, 10});
  f.grid().setGridState(1);
  f.grid().setSnapControlsToGrid(1);
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.pastePartsAt(partFile, QPoint(203, 104), 0), 1);
  editor.setptargetGlass(nullptr);
  const auto& children = f.glass("Client")->children();
  ASSERT_EQ(children.size(), 4u);
  const QPoint client = f.glass("Client")->rectInDesign().topLeft();
  const QPoint first = children[2]->rectInDesign().topLeft() - client;
  const QPoint last = children[3]->rectInDesign().topLeft() - client;
  EXPECT_EQ(editor.cursoredGlass(), children[3]);
  EXPECT_EQ(last - first, apart);
  EXPECT_EQ(last.x() % 10, 0) << last.x();
  EXPECT_EQ(last.y() % 10, 0) << last.y();
  // Near the point: the corner made of the smallest coordinates went to
  // (203, 104) before the snap.
  EXPECT_LE(std::abs(std::min(first.x(), last.x()) - 203), 5);
  EXPECT_LE(std::abs(std::min(first.y(), last.y()) - 104), 5);
}

}  // namespace

namespace {

// The editor's permission checks: a Java bean only with a Java machine on
// the path (directly; through the parent the machine is not asked for), no
// class asks whether the part holds children, and several parts never go
// where one only may, not even by the quick move check.
TEST(CreationChecks, TheEditorsPermissionsForBeansNoClassAndSeveralParts) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const int hadMachine = NylGlobal::b_JVMInPath;
  NylGlobal::b_JVMInPath = 1;
  const int withMachine = editor.mayBeCreatedAsDirectChild("KAPESJavaBean", f.glass("Client"));
  EXPECT_EQ(withMachine, 1);
  NylGlobal::b_JVMInPath = 0;
  EXPECT_EQ(editor.mayBeCreatedAsDirectChild("KAPESJavaBean", f.glass("Client")), 0);
  EXPECT_EQ(editor.mayBeCreatedAsChild("KAPESJavaBean", f.glass("OKButton")), withMachine);
  NylGlobal::b_JVMInPath = hadMachine;
  EXPECT_EQ(editor.mayBeCreatedAsDirectChild("", f.glass("Client")), 1);
  EXPECT_EQ(editor.mayBeCreatedAsDirectChild("", f.glass("OKButton")), 0);
  EXPECT_EQ(editor.mayBeCreatedAsChild("", f.glass("OKButton")), 0);

  editor.selectGlass(f.glass("OKButton"), 1);
  editor.selectGlass(f.glass("CancelButton"), 0);
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  EXPECT_EQ(editor.isMoveValid(f.glass("Client"), &editor, 1), 1);
  EXPECT_EQ(editor.isMoveValid(editor.pdesignGlassAsGlass(), &editor, 1), 0);
  EXPECT_EQ(editor.isMoveValid(editor.pdesignGlassAsGlass(), &editor, 0), 0);
}

// The designer's own check for parts it makes: the class as asked, an
// entry field in a subfile as a subfile entry field; a refused class keeps
// its name; no parent, nothing.
TEST(CreationChecks, MayBeCreatedAnswersWithTheClassThePartIsMadeAs) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  const struct {
    const char* className;
    const char* parent;  // null: none
    int answer;
    const char* created;
  } cases[] = {
      {"KAPESEntryField", "Orders", 1, "KAPESSubfileEntryField"},
      {"KAPESPushButton", "Client", 1, "KAPESPushButton"},
      {"KAPESMenuItem", "Client", 0, "KAPESMenuItem"},
      {"", "OKButton", 0, ""},
      {"", "Client", 1, ""},
      {"KAPESPushButton", nullptr, 0, "KAPESPushButton"},
  };
  for (const auto& c : cases) {
    std::string created = "?";
    PWindow* parent = c.parent ? f.glass(c.parent)->part() : nullptr;
    EXPECT_EQ(SaveableWindow::MayBeCreated(c.className, parent, &created), c.answer) << c.className << " " << c.parent;
    EXPECT_EQ(created, c.created) << c.className;
  }
}

// Two push buttons created at (200, 100) on the client area: the glasses
// that are neither of the window's own buttons (empty when the creation fails).
std::vector<IGlass*> addTwoButtons(canvastest::EditorFixture& f) {
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  const int created = editor.createPartsAt("2 KAPESPushButton", QPoint(200, 100), 1);
  editor.setptargetGlass(nullptr);
  std::vector<IGlass*> added;
  if (created != 1) return added;
  for (IGlass* g : f.glass("Client")->children())
    if (g != f.glass("OKButton") && g != f.glass("CancelButton")) added.push_back(g);
  return added;
}

// Parts added after the editor noted its parts become the selection and
// move as a group so that the anchor stands at the click point; the parts
// noted before stay; one undo entry takes the move back.
TEST(CreationChecks, AddedPartsMoveToTheClickPointAsOneEntry) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.keepPartsInPlace();
  const QRect ok = f.glass("OKButton")->rectInDesign();
  const std::vector<IGlass*> added = addTwoButtons(f);
  ASSERT_EQ(added.size(), 2u);
  const QPoint apart = added[1]->rectInDesign().topLeft() - added[0]->rectInDesign().topLeft();
  editor.setcursoredGlass(added[0], 1);
  const std::size_t entries = editor.undoList().countUndoable();
  editor.adjustSelectedPartsTo(QPoint(40, 150));
  EXPECT_EQ(editor.selection().size(), 2u);
  EXPECT_EQ(added[0]->rectInDesign().topLeft(), QPoint(40, 150));
  EXPECT_EQ(added[1]->rectInDesign().topLeft() - added[0]->rectInDesign().topLeft(), apart);
  EXPECT_EQ(f.glass("OKButton")->rectInDesign(), ok);
  EXPECT_EQ(editor.undoList().countUndoable(), entries + 1);
  editor.undo();
  EXPECT_EQ(added[0]->rectInDesign().topLeft(), QPoint(200, 100));
}

// Added parts snap to the grid at the click point only while the grid is
// shown and the snap option is set; the snap option alone leaves them at the
// click point.
TEST(CreationChecks, AddedPartsSnapOnlyWithTheGridOnAndSnapping) {
  const struct {
    int gridOn, snap;
    bool snaps;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    canvastest::EditorFixture f("ORDERS.ODF", "Orders");
    IDesedit& editor = f.editor();
    editor.keepPartsInPlace();
    const std::vector<IGlass*> added = addTwoButtons(f);
    ASSERT_EQ(added.size(), 2u);
    const QPoint apart = added[1]->rectInDesign().topLeft() - added[0]->rectInDesign().topLeft();
    f.grid().setGridSizing(0);
    f.grid().setGridSizeInPixels({10, 10});
    f.grid().setGridState(c.gridOn);
    f.grid().setSnapControlsToGrid(c.snap);
    editor.setcursoredGlass(added[0], 1);
    const QPoint client = f.glass("Client")->rectInDesign().topLeft();
    const QPoint click = client + QPoint(43, 57);
    editor.adjustSelectedPartsTo(click);
    const QPoint at = added[0]->rectInDesign().topLeft();
    if (c.snaps) {
      EXPECT_EQ(at - client, QPoint(40, 60)) << c.gridOn << c.snap;
    } else {
      EXPECT_EQ(at, click) << c.gridOn << c.snap;
    }
    EXPECT_EQ(added[1]->rectInDesign().topLeft() - at, apart) << c.gridOn << c.snap;
  }
}

// A pop-up menu pasted stands on the desktop where the pointer is (its
// stored place counts up from the desktop's bottom), not inside the window.
TEST(CreationChecks, APastedPopUpMenuStandsOnTheDesktopAtThePointer) {
  testsupport::TempDir install("creationpopup");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  ASSERT_TRUE(editor.drop(IDMItem("KAPESPopUpMenu", {rendering::kCreatePart}), {300, 200}).accepted());
  QApplication::processEvents();  // carried out by the posted message
  IGlass* menu = editor.cursoredGlass();
  ASSERT_TRUE(menu && menu->isPopUpMenuPart());
  // The glasses are made anew by the paste: the menu is known by its part.
  PWindow* menuPart = menu->part();
  const std::size_t before = editor.glasses().size();
  editor.command(editcmd::kCopy);
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  const QPoint pointer = editor.getDesWin()->mapToGlobal(QPoint(120, 90));
  QCursor::setPos(pointer);
  // Paste from the menu bar goes to the pointer.
  canvastest::commandFrom(editor, editcmd::kPaste, false);
  ASSERT_GT(editor.glasses().size(), before);
  IGlass* pasted = editor.cursoredGlass();
  ASSERT_TRUE(pasted && pasted->part() != menuPart && pasted->isPopUpMenuPart());
  PWindow* part = pasted->part();
  EXPECT_EQ(part->_get_l_Left(f.ev()), pointer.x());
  EXPECT_EQ(part->_get_l_Bottom(f.ev()),
            static_cast<long>(IWindow::desktopRect().height()) - pointer.y() - part->_get_l_Height(f.ev()));
}

// Parts made without a target glass go to the client area whatever part
// has the cursor; a message subfile goes to the designed window itself.
TEST(CreationChecks, WithoutATargetPartsGoToTheClientAreaAndExtensionsToTheWindow) {
  canvastest::EditorFixture f("RULES.ODF", "Rules");
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  const struct {
    const char* cursor;
    const char* classes;
    const char* parent;
    const char* madeAs;
  } cases[] = {
      {"Orders", "1 KAPESEntryField", "Client", "KAPESEntryField"},
      {"OKButton", "1 KAPESPushButton", "Client", "KAPESPushButton"},
      {"OKButton", "1 KAPESMessageSubfile", "Rules", "KAPESMessageSubfile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classes);
    editor.setptargetGlass(nullptr);
    editor.setcursoredGlass(f.glass(c.cursor), 1);
    const std::size_t before = f.childCount(c.parent);
    ASSERT_EQ(editor.createPartsAt(c.classes, QPoint(10, 10), 1), 1);
    ASSERT_EQ(f.childCount(c.parent), before + 1);
    EXPECT_STREQ(editor.cursoredGlass()->part()->get_s_ClassName(f.ev()), c.madeAs);
    EXPECT_EQ(editor.cursoredGlass()->parent(), f.glass(c.parent));
  }
}

void noMenu(IDesedit&, IGlass*, QPoint) {}

// A Paste from the part's menu puts the parts where the menu was opened,
// wherever the pointer went since; a key Paste before any menu puts them
// at the origin of the cursored part's window.
TEST(CreationChecks, PasteGoesWhereThePopUpMenuWasOpened) {
  testsupport::TempDir install("creationpastepoint");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  ClipBoard(editor.manager(), {}).copy({f.glass("OKButton")->part()});
  const QRect client = f.glass("Client")->clientRectInDesign();
  const QPoint away = editor.getDesWin()->mapToGlobal(client.center());
  QCursor::setPos(away);
  editor.setcursoredGlass(f.glass("Client"), 1);
  editor.command(editcmd::kPaste);
  ASSERT_NE(editor.cursoredGlass(), f.glass("Client"));
  EXPECT_EQ(editor.cursoredGlass()->rectInDesign().topLeft(), client.topLeft()) << "not at the pointer";

  // The menu opened on the pasted button: its parent takes the parts.
  IGlass* first = editor.cursoredGlass();
  const QPoint opened = first->rectInDesign().center();
  IDesedit::setPopupHandler(&noMenu);
  editor.pointerPress(opened, PointerButton::kSecond, 0);
  editor.pointerRelease(opened, PointerButton::kSecond, 0);
  IDesedit::setPopupHandler(nullptr);
  ASSERT_EQ(editor.cursoredGlass(), first);
  PWindow* firstPart = first->part();
  QCursor::setPos(away);
  editor.command(editcmd::kPaste);
  ASSERT_NE(editor.cursoredGlass()->part(), firstPart);
  EXPECT_EQ(editor.cursoredGlass()->parent(), f.glass("Client"));
  EXPECT_EQ(editor.cursoredGlass()->rectInDesign().topLeft(), opened);
}

// Copy with the cursor on the designed window itself puts the window on
// the clipboard, its parts with it.
TEST(CreationChecks, CopyOfTheDesignedWindowPutsTheWindowOnTheClipboard) {
  testsupport::TempDir install("creationcopywindow");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  for (const bool fromEditor : {true, false}) {
    SCOPED_TRACE(fromEditor);
    ClipBoard(editor.manager(), {}).copy({f.glass("OKButton")->part()});
    editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
    canvastest::commandFrom(editor, editcmd::kCopy, fromEditor);
    const ClipBoard board(editor.manager(), {});
    ASSERT_TRUE(board.containsNylParts());
    const std::string classes = board.classList();
    EXPECT_EQ(classes.rfind("1 ", 0), 0u) << classes;
    EXPECT_EQ(classes.find("PushButton"), std::string::npos) << "one window, not the button: " << classes;
  }
}

}  // namespace
