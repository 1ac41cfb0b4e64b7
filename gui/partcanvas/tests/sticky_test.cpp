// Sticky creation: a class kept loaded makes a part with every click where
// the drop rules let it go, shows whether it may over each glass, and with
// point-and-click and automatic off goes after one part.
#include <gtest/gtest.h>

#include <QCursor>
#include <QPixmap>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/tests/editorfixture.h"

namespace {

class Sticky : public ::testing::Test {
protected:
  ~Sticky() override { load(""); }
  static void load(const std::string& classes, bool once = false) {
    NylGlobal::str_StickyPartName = classes;
    NylGlobal::b_IsPaletteStickyOn = classes.empty() ? 0 : 1;
    NylGlobal::b_IsPointAndClickOn = NylGlobal::b_IsAutoOff = once ? 1 : 0;
  }
  void click(QPoint at) {
    f.editor().pointerPress(at, PointerButton::kFirst, 0);
    f.editor().pointerRelease(at, PointerButton::kFirst, 0);
  }
  std::size_t partsInClient() { return f.childCount("Client"); }

  canvastest::EditorFixture f{"ORDERS.ODF", "Orders"};
};

TEST_F(Sticky, EveryClickMakesThePartUntilItIsUnloaded) {
  IDesedit& editor = f.editor();
  EXPECT_EQ(editor.stickyReady(), 0);
  load("KAPESPushButton");
  ASSERT_EQ(editor.stickyReady(), 1);
  const std::size_t before = partsInClient();
  click({200, 150});
  click({200, 220});
  // Over a button, which holds nothing: its parent takes the part.
  click(f.centre("OKButton"));
  EXPECT_EQ(partsInClient(), before + 3);
  EXPECT_EQ(editor.undoList().countUndoable(), 3u);
  EXPECT_EQ(NylGlobal::str_StickyPartName, "KAPESPushButton");

  load("");
  click({200, 260});
  EXPECT_EQ(partsInClient(), before + 3);
}

TEST_F(Sticky, ThePointerTellsWhereThePartMayBeMade) {
  IDesedit& editor = f.editor();
  struct Case {
    const char* classes;
    QPoint at;
    int allowed;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {"KAPESPushButton", {200, 150}, 1, Qt::CrossCursor},
      {"KAPESPushButton", f.centre("OKButton"), 1, Qt::CrossCursor},
      // A menu item goes only into a menu.
      {"KAPESMenuItem", {200, 150}, 0, Qt::ForbiddenCursor},
      // No Java machine was found: no Java bean anywhere.
      {"KAPESJavaBean", {200, 150}, 0, Qt::ForbiddenCursor},
  };
  for (const Case& c : cases) {
    load(c.classes);
    editor.pointerMove(c.at, 0);
    EXPECT_EQ(editor.lastStickyDecision(), c.allowed) << c.classes;
    EXPECT_EQ(editor.creationUnderPointer().allowed, c.allowed) << c.classes;
    EXPECT_EQ(editor.pane()->cursor().shape(), c.shape) << c.classes;
    // The decision names the glass and the classes of the decision; a
    // Java bean without a machine is refused before any test.
    EXPECT_EQ(editor.creationUnderPointer().glass, editor.glassAt(c.at)) << c.classes;
    const bool tested = std::string(c.classes) != "KAPESJavaBean";
    EXPECT_EQ(editor.creationUnderPointer().className, tested ? c.classes : "") << c.classes;
  }
  // Glasses built anew leave no glass of the decision behind.
  editor.makeGlassForPWindow(nullptr);
  EXPECT_EQ(editor.creationUnderPointer().glass, nullptr);
  // With a Java machine the bean may go where any part may.
  NylGlobal::b_JVMInPath = 1;
  load("KAPESJavaBean");
  editor.pointerMove({200, 150}, 0);
  EXPECT_EQ(editor.lastStickyDecision(), 1);
  NylGlobal::b_JVMInPath = 0;
  // Where it may not go the click selects instead.
  const std::size_t before = partsInClient();
  load("KAPESMenuItem");
  click(f.centre("OKButton"));
  EXPECT_EQ(partsInClient(), before);
  EXPECT_TRUE(editor.selection().contains(f.glass("OKButton")));
  // A disabled frame makes nothing.
  load("KAPESPushButton");
  editor.disableFrame();
  EXPECT_EQ(editor.stickyReady(), 0);
  editor.enableFrame();
}

// Where the part may be made the pointer is the loaded part's own when it
// has one, else the cross; where it may not, the forbidden pointer.
TEST_F(Sticky, ThePointerIsTheLoadedPartsOwnWhereItMayBeMade) {
  IDesedit& editor = f.editor();
  load("KAPESPushButton");
  QPixmap picture(16, 16);
  picture.fill(Qt::red);
  const QCursor own(picture);
  NylGlobal::setstickyIcon(&own);
  editor.pointerMove({200, 150}, 0);
  EXPECT_EQ(editor.pane()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(editor.pane()->cursor().pixmap().size(), QSize(16, 16));
  NylGlobal::setstickyIcon(nullptr);
  editor.pointerMove({200, 160}, 0);
  EXPECT_EQ(editor.pane()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(Sticky, PointAndClickWithAutomaticOffMakesOnePart) {
  IDesedit& editor = f.editor();
  load("KAPESEntryField", true);
  const std::size_t before = partsInClient();
  click({200, 150});
  click({200, 220});
  EXPECT_EQ(partsInClient(), before + 1);
  EXPECT_EQ(NylGlobal::b_IsPaletteStickyOn, 0);
  ASSERT_FALSE(editor.sentToMainWindow().empty());
  EXPECT_EQ(editor.sentToMainWindow().back(), 15344u);
}

TEST_F(Sticky, ShiftAndCtrlHeldTakeWhatIsOnThePointerAsADatabaseReference) {
  IDesedit& editor = f.editor();
  const unsigned both = kModCtrl | kModShift;
  // Fields left on the pointer with nothing kept loaded.
  NylGlobal::str_StickyPartName = "E01 CUSTNO E01 CUSTNAME";
  editor.pointerMove({200, 150}, 0);
  EXPECT_EQ(editor.stickyReady(), 0);
  struct Case {
    unsigned modifiers;
    int ready;
    Qt::CursorShape shape;
  };
  const Case cases[] = {{both, 1, Qt::CrossCursor}, {kModCtrl, 0, Qt::ArrowCursor},
                        {kModShift, 0, Qt::ArrowCursor}, {both, 1, Qt::CrossCursor}, {0, 0, Qt::ArrowCursor}};
  for (const Case& c : cases) {
    editor.pointerMove({200, 150}, c.modifiers);
    EXPECT_EQ(editor.stickyReady(), c.ready) << c.modifiers;
    EXPECT_EQ(editor.lastStickyDecision(), c.ready) << c.modifiers;
    EXPECT_EQ(editor.pane()->cursor().shape(), c.shape) << c.modifiers;
  }
  // Over a button the fields go to its parent, as a database reference's do.
  editor.pointerMove(f.centre("OKButton"), both);
  EXPECT_EQ(editor.lastStickyDecision(), 1);
  EXPECT_EQ(editor.creationUnderPointer().translatedClassNames, "KAPESEntryField KAPESStaticText KAPESEntryField KAPESStaticText ");
  EXPECT_EQ(editor.creationUnderPointer().partList, "1 KAPESEntryField 1 KAPESStaticText 1 KAPESEntryField 1 KAPESStaticText ");
  // A palette part kept loaded stays a palette part with the keys held: a
  // menu item goes only into a menu.
  load("KAPESMenuItem");
  editor.pointerMove({200, 150}, both);
  EXPECT_EQ(editor.lastStickyDecision(), 0);
}

// With a part loaded, a click with Ctrl alone still toggles the selection
// and one with Shift alone still edits the text; any other click makes the
// part.
TEST_F(Sticky, CtrlOrShiftAloneKeepTheirMeaningsWithAPartLoaded) {
  IDesedit& editor = f.editor();
  load("KAPESPushButton");
  struct Case {
    unsigned modifiers;
    std::size_t made;
    bool selected;
  };
  const Case cases[] = {{kModCtrl, 0, true}, {kModCtrl, 0, false}, {kModShift, 0, true},
                        {kModCtrl | kModAlt, 1, false}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    const std::size_t before = partsInClient();
    editor.pointerPress(f.centre("OKButton"), PointerButton::kFirst, c.modifiers);
    editor.pointerRelease(f.centre("OKButton"), PointerButton::kFirst, c.modifiers);
    EXPECT_EQ(partsInClient(), before + c.made);
    EXPECT_EQ(f.glass("OKButton")->isSelected(), c.selected);
    editor.discardTextEditing();
  }
}

// The click is busy while it makes the part: a command asked for meanwhile
// (here by the main window, told that the pointer unloads) is not valid.
TEST_F(Sticky, TheEditorIsBusyWhileTheClickMakesThePart) {
  IDesedit& editor = f.editor();
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  ASSERT_EQ(editor.isCommandValid(editcmd::kCopy), 1);
  static int validMeanwhile;
  validMeanwhile = -1;
  setMainWindowCommandReceiver([](IDesedit& ed, unsigned long) { validMeanwhile = ed.isCommandValid(editcmd::kCopy); });
  load("KAPESPushButton", true);
  click({200, 150});
  setMainWindowCommandReceiver(nullptr);
  EXPECT_EQ(validMeanwhile, 0);
  EXPECT_EQ(editor.isCommandValid(editcmd::kCopy), 1);
}

// Fields on the pointer that the database reference library says not to
// make (it answers 0 without a reference): the click selects the part it
// was aimed at.
TEST_F(Sticky, AReferenceTheLibraryRefusesMakesNothingAndTheClickSelects) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  IDesedit& editor = f.editor();
  NylGlobal::str_StickyPartName = "E01 CUSTNO";
  NylGlobal::b_IsDBRefStickyOn = 1;
  NylGlobal::_pDBRef = nullptr;
  editor.deselectAll();
  const std::size_t before = partsInClient();
  editor.pointerMove({200, 150}, 0);
  click({200, 150});
  NylGlobal::b_IsDBRefStickyOn = 0;
  EXPECT_EQ(partsInClient(), before);
  EXPECT_TRUE(f.glass("Client")->isSelected());
  EXPECT_EQ(editor.selection().size(), 1u);
}

TEST_F(Sticky, NothingIsLoadedWhileAPopUpMenuShows) {
  IDesedit& editor = f.editor();
  load("KAPESPushButton");
  ASSERT_EQ(editor.stickyReady(), 1);
  const IDesedit::PopupHandler menus = IDesedit::setPopupHandler([](IDesedit& ed, IGlass*, QPoint) {
    EXPECT_EQ(ed.stickyReady(), 0);
    EXPECT_EQ(IDesedit::popupShowing, 1);
  });
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  editor.key("F10", kModShift);
  IDesedit::setPopupHandler(menus);
  EXPECT_EQ(IDesedit::popupShowing, 0);
  EXPECT_EQ(editor.stickyReady(), 1);
}

// While a part is loaded the second button shows no pop-up menu, and a
// character typed turns creation off: the designer is told (15344) and
// nothing stays loaded.
TEST_F(Sticky, TheSecondButtonDoesNothingAndACharacterUnloads) {
  IDesedit& editor = f.editor();
  load("KAPESPushButton");
  static int menus;
  menus = 0;
  const IDesedit::PopupHandler before = IDesedit::setPopupHandler([](IDesedit&, IGlass*, QPoint) { ++menus; });
  editor.pointerPress(f.centre("OKButton"), PointerButton::kSecond, 0);
  editor.pointerRelease(f.centre("OKButton"), PointerButton::kSecond, 0);
  EXPECT_EQ(menus, 0);
  editor.key("Left", 0);
  EXPECT_EQ(editor.stickyReady(), 1) << "a virtual key leaves the part loaded";
  editor.key("a", 0);
  EXPECT_EQ(editor.stickyReady(), 0);
  ASSERT_FALSE(editor.sentToMainWindow().empty());
  EXPECT_EQ(editor.sentToMainWindow().back(), 15344u);
  editor.pointerPress(f.centre("OKButton"), PointerButton::kSecond, 0);
  editor.pointerRelease(f.centre("OKButton"), PointerButton::kSecond, 0);
  EXPECT_EQ(menus, 1);
  IDesedit::setPopupHandler(before);
}

}  // namespace
