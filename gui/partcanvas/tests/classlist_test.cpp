// Class lists: repeat counts, entries of other parts, malformed lists and
// the bound on how many parts one list may make; parts made from a list
// stand in a column. The editor's commands, its openings for its
// neighbours, and the database reference library's stand-in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/dbreference.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partmodel/parts/valueparts.h"
#include "platform/win/library.h"

using canvastest::EditorFixture;

TEST(ClassList, EntriesRepeatCountsAndTheBound) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::string> parts;
  };
  const std::vector<std::string> hundred(100, "KAPESPushButton");
  const Case cases[] = {
      {"KAPESPushButton", true, {"KAPESPushButton"}},
      {"  3 KAPESPushButton KAPESEntryField ", true,
       {"KAPESPushButton", "KAPESPushButton", "KAPESPushButton", "KAPESEntryField"}},
      {"KAPES MYLIB MYPART 2 2 KAPESStaticText", true, {"KAPES MYLIB MYPART 2", "KAPESStaticText", "KAPESStaticText"}},
      {"", true, {}},
      {"100 KAPESPushButton", true, hundred},
      // More than the bound, in one count or together, is refused whole.
      {"101 KAPESPushButton", false, {}},
      {"60 KAPESPushButton 50 KAPESEntryField", false, {}},
      {"99999999999999999999 KAPESPushButton", false, {}},
      // Malformed: a count with nothing behind it, a short "KAPES" entry.
      {"KAPESPushButton 3", false, {}},
      {"KAPES MYLIB", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> out{"before"};
    EXPECT_EQ(parseClassList(out, c.text), c.ok);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.parts.begin(), c.parts.end());
    EXPECT_EQ(out, expected);
  }
}

TEST(ClassList, PartsOfOneListStandInAColumnFivePixelsApart) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("3 KAPESPushButton", QPoint(200, 100), 1), 1);
  const auto& children = f.glass("Client")->children();
  ASSERT_EQ(children.size(), 5u);
  int y = 100;
  for (std::size_t i = 2; i < 5; ++i) {
    const QRect r = children[i]->rectInDesign();
    EXPECT_EQ(r.topLeft(), QPoint(200, y));
    EXPECT_TRUE(children[i]->isSelected());
    y += r.height() + 5;
  }
  // One undo entry takes all three away.
  EXPECT_EQ(editor.undo(), 1);
  EXPECT_EQ(f.glass("Client")->children().size(), 2u);
  EXPECT_EQ(editor.redo(), 1);
  EXPECT_EQ(f.glass("Client")->children().size(), 5u);
}

// With snapping on, the column moves as one: its first part goes onto the
// grid and the others keep their distance to it.
TEST(ClassList, ASnappedColumnMovesAsOneWithItsFirstPartOnTheGrid) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  f.grid().setGridSizing(0);
  f.grid().setGridSizeInPixels({10, 10});
  f.grid().setGridState(1);
  f.grid().setSnapControlsToGrid(1);
  editor.setptargetGlass(f.glass("Client"));
  const QPoint client = f.glass("Client")->rectInDesign().topLeft();
  ASSERT_EQ(editor.createPartsAt("3 KAPESStaticText", client + QPoint(203, 104), 1), 1);
  const auto& children = f.glass("Client")->children();
  ASSERT_EQ(children.size(), 5u);
  int y = 100;
  for (std::size_t i = 2; i < 5; ++i) {
    const QRect r = children[i]->rectInDesign().translated(-client);
    EXPECT_EQ(r.topLeft(), QPoint(200, y)) << i;
    y += r.height() + 5;
  }
  // The distance is off the grid: each part snapped on its own would lose it.
  EXPECT_NE((children[2]->rectInDesign().height() + 5) % 10, 0);
}

TEST(ClassList, AListAskingForTooManyPartsIsRefusedWithAMessage) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  EXPECT_EQ(editor.createPartsAt("2000000 KAPESPushButton", QPoint(10, 10), 1), 0);
  EXPECT_FALSE(editor.drop(IDMItem("101 KAPESPushButton", {rendering::kCreatePart}), QPoint(10, 10)).accepted());
  EXPECT_EQ(f.glass("Client")->children().size(), 2u);
  ASSERT_EQ(editor.messages().size(), 2u);
  for (const std::string& m : editor.messages())
    EXPECT_EQ(m.rfind("The list asks for more parts than can be made at once (at most 100); nothing was made.", 0),
              0u)
        << m;
  EXPECT_EQ(editor.undoList().size(), 0u);
}

TEST(EditorCommands, SettingsOpenTheCursoredPartsNotebookAndPluginCommandsGoToTheMainWindow) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IGlass* ok = f.glass("OKButton");
  IGlass* cancel = f.glass("CancelButton");
  // From the main window, two parts selected and the cursor on another: nothing.
  editor.selectGlass(ok, 1);
  editor.selectGlass(cancel, 0);
  editor.setcursoredGlass(f.glass("Client"), 0);
  EXPECT_TRUE(canvastest::commandFrom(editor, 15402, false));
  EXPECT_EQ(ok->part()->get_pSettings(f.ev()), nullptr);
  EXPECT_EQ(cancel->part()->get_pSettings(f.ev()), nullptr);
  // One part selected: its notebook.
  editor.deselectGlass(ok);
  EXPECT_TRUE(canvastest::commandFrom(editor, 15402, false));
  EXPECT_NE(cancel->part()->get_pSettings(f.ev()), nullptr);
  EXPECT_EQ(ok->part()->get_pSettings(f.ev()), nullptr);
  // From the editor: the cursored part's, selected or not.
  editor.setcursoredGlass(ok, 0);
  EXPECT_TRUE(editor.command(15402));
  EXPECT_NE(ok->part()->get_pSettings(f.ev()), nullptr);
  ok->part()->notifyCloseSettingsNotebook(f.ev(), false);
  cancel->part()->notifyCloseSettingsNotebook(f.ev(), false);

  // The plug-ins' ids and the main window's range are handed on; others are not taken.
  EXPECT_TRUE(editor.command(17050));
  EXPECT_TRUE(editor.command(14351));
  EXPECT_FALSE(editor.command(16999));
  EXPECT_EQ(editor.sentToMainWindow(), (std::vector<unsigned long>{17050, 14351}));
}

// The editor's keys ask whether a command may run now: what the cursored
// part's pop-up menu would offer; a paste where the clipboard's parts may go.
TEST(EditorCommands, ValidityFollowsThePartsPopUpMenuAndTheClipboard) {
  testsupport::TempDir install("validityclipboard");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IDesedit::SetActiveDesignEditor(&editor, 1);
  IGlass* ok = f.glass("OKButton");
  editor.selectGlass(ok, 1);
  editor.setcursoredGlass(ok, 1);
  struct Case {
    unsigned long id;
    int valid;
  };
  const Case beforeCopy[] = {
      {editcmd::kCopy, 1},        {editcmd::kSettings, 1},
      {editcmd::kPaste, 0},       // nothing on the clipboard
      {editcmd::kSelectAll, 0},   // greyed for a part without children
      {editcmd::kRestore, 0},     // a button's menu has no Restore
      {16999, 0},                 // on no menu at all
  };
  for (const Case& c : beforeCopy) EXPECT_EQ(editor.isCommandValid(c.id), c.valid) << c.id;
  editor.command(editcmd::kCopy);
  // A button takes no children: its parent takes the pasted button.
  EXPECT_EQ(editor.isCommandValid(editcmd::kPaste), 1);
  IDesedit::setQuietMessages(true);
  const std::size_t before = editor.glasses().size();
  editor.command(editcmd::kPaste);
  EXPECT_GT(editor.glasses().size(), before);
}

// When the design window's frame changes size, the window's message
// subfile lays its panes out again for the frame's new width.
TEST(EditorCommands, FrameResizedLaysTheMessageSubfileOutAgain) {
  testsupport::TempDir install("frameresized");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  EXPECT_TRUE(editor.command(editcmd::kFrameResized));  // no subfile yet: nothing to do
  ASSERT_TRUE(editor.drop(IDMItem("KAPESStatusBar", {rendering::kCreatePart}), {100, 100}).accepted());
  QApplication::processEvents();  // carried out by the posted message
  IGlass* glass = editor.messageSubfileGlass();
  ASSERT_NE(glass, nullptr);
  auto* bar = dynamic_cast<KAPESStatusBar*>(glass->part());
  ASSERT_NE(bar, nullptr);
  bar->setPane(0, 5000);
  bar->setPane(1, 2512);
  QWidget* frame = editor.getDesWin();
  QWidget* live = bar->get_pIWindow(f.ev());
  ASSERT_TRUE(frame && live);
  const auto firstEdge = [live] {
    const QList<QVariant> edges = live->property("paneEdges").toList();
    return edges.isEmpty() ? -1LL : edges.front().toLongLong();
  };
  frame->resize(400, frame->height());
  EXPECT_TRUE(editor.command(editcmd::kFrameResized));
  EXPECT_EQ(firstEdge(), 200);
  frame->resize(600, frame->height());
  EXPECT_EQ(firstEdge(), 200) << "laid out before the command";
  EXPECT_TRUE(editor.command(editcmd::kFrameResized));
  EXPECT_EQ(firstEdge(), 300);
}

// Create another and Add default child hand the focus to the designer's
// main window afterwards, as Show main window does.
TEST(EditorCommands, CreateAnotherAndAddDefaultChildFocusTheMainWindow) {
  testsupport::TempDir install("focusmain");
  testsupport::ScopedEnv variable("TOLQADIR", install.path().string());
  canvastest::ensureApplication();
  QWidget main;
  main.show();
  EditorFixture f("ORDERS.ODF", "Orders", &main);
  IDesedit& editor = f.editor();
  IDesedit::setQuietMessages(true);
  editor.setcursoredGlass(f.glass("OKButton"), 1);
  for (unsigned long id : {editcmd::kCreateAnother, editcmd::kAddDefaultChild, editcmd::kShowMainWindow}) {
    SCOPED_TRACE(id);
    editor.sizingFrame()->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), editor.sizingFrame());
    EXPECT_TRUE(editor.command(id));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
  }
}

// Mark inside tracks a band only inside a canvas: the window's client area
// here. On the window itself or on a button it does nothing.
TEST(EditorCommands, MarkInsideTracksOnlyInACanvas) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const struct {
    const char* glass;
    bool tracks;
  } cases[] = {{"Client", true}, {"Orders", false}, {"OKButton", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glass);
    IGlass* glass = f.glass(c.glass);
    ASSERT_NE(glass, nullptr);
    editor.setcursoredGlass(glass, 1);
    // Seen only when a tracking loop runs events inside the command; it
    // then ends the loop.
    bool tracked = false;
    QPointer<QWidget> frame = editor.sizingFrame();
    QTimer::singleShot(0, [&tracked, frame] {
      tracked = true;
      if (frame) QApplication::postEvent(frame, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    EXPECT_TRUE(editor.command(editcmd::kMarking));
    EXPECT_EQ(tracked, c.tracks);
    QApplication::processEvents();
  }
}

namespace {
IGlass* popupGlass = nullptr;
QPoint popupPoint;
void recordPopup(IDesedit&, IGlass* glass, QPoint point) {
  popupGlass = glass;
  popupPoint = point;
}
bool takeReferences(IGlass* target, const IDMItem& item, DropDecision& d) {
  if (item.name() != "CUSTOMER.NAME") return false;
  d.indicator = DropIndicator::kOk;
  d.reason = reason_directTargetAllowsIt;
  d.proposedParent = target->part();
  return true;
}
}  // namespace

TEST(EditorCommands, TheSecondButtonAsksForTheGlassesMenuAndReferencesGoToTheirRule) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  // Without a handler nothing opens; with one it gets the glass and the point.
  editor.pointerPress(f.centre("OKButton"), PointerButton::kSecond, 0);
  editor.pointerRelease(f.centre("OKButton"), PointerButton::kSecond, 0);
  EXPECT_EQ(popupGlass, nullptr);
  IDesedit::setPopupHandler(&recordPopup);
  editor.pointerPress(f.centre("CancelButton"), PointerButton::kSecond, 0);
  editor.pointerRelease(f.centre("CancelButton"), PointerButton::kSecond, 0);
  IDesedit::setPopupHandler(nullptr);
  EXPECT_EQ(popupGlass, f.glass("CancelButton"));
  EXPECT_EQ(popupPoint, f.centre("CancelButton"));
  EXPECT_EQ(editor.cursoredGlass(), f.glass("CancelButton"));
  EXPECT_EQ(editor.lastClickPosition(), f.centre("CancelButton"));

  const IDMItem field("CUSTOMER.NAME", {"DRT_DBREF"});
  GlassDropSupport& rules = *f.glass("Client")->dropSupport();
  EXPECT_EQ(rules.enterCheck(field, f.centre("Client"), false).reason, reason_notVeskoType);
  GlassDropSupport::setDatabaseReferenceRule(&takeReferences);
  const DropDecision taken = rules.enterCheck(field, f.centre("Client"), false);
  const DropDecision other = rules.enterCheck(IDMItem("X", {"DRT_DBREF"}), f.centre("Client"), false);
  GlassDropSupport::setDatabaseReferenceRule(nullptr);
  EXPECT_TRUE(taken.accepted());
  EXPECT_EQ(taken.reason, reason_directTargetAllowsIt);
  EXPECT_EQ(other.indicator, DropIndicator::kNotHere);
  EXPECT_EQ(other.reason, reason_notVeskoType);
  // Without a paster a part file makes nothing.
  EXPECT_EQ(editor.pastePartsAt("PARTS.CLP", QPoint(10, 10), 0), 0);
}

TEST(DatabaseReferences, TheStandInIsBoundByTheModuleCodesNameAndSetsTheFieldsTexts) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  EditorFixture f("ORDERS.ODF", "Orders");
  const std::string name = moduleLibraryName("DBRF");
  EXPECT_EQ(name, "KAPEDBRF");
  plat::Library library(name);
  auto info = library.proc<InfoForSelectedParts>(kInfoForSelectedParts);
  auto set = library.proc<SetControlAttributesC>(kSetControlAttributes);
  ASSERT_TRUE(info && set);
  int reference = 0;
  EXPECT_EQ(info(nullptr), 0);
  EXPECT_EQ(info(&reference), 1);
  // A (field, label) pair per (code, field) pair of the second text.
  std::vector<PWindow*> fields{f.glass("OKButton")->part(), f.glass("CancelButton")->part()};
  set(IString("CUSTOMER"), IString("E01 NAME E01 CITY"), fields, f.ev());
  EXPECT_STREQ(fields[0]->queryWindowText(f.ev()), "NAME");
  EXPECT_STREQ(fields[1]->queryWindowText(f.ev()), "NAME");
}

TEST(EditorRegistry, WindowsAreMadeRestoredListedAndDeleted) {
  EditorFixture f("ORDERS.ODF", "Orders");
  GUIDOManager& parts = f.editor().manager();
  GridSettings grid(GridSettings::GRID_SCOPE_LOCAL);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 1u);
  // The open window is not opened twice.
  EXPECT_EQ(SaveableWindow::RestoreDesignEditWindow(nullptr, parts, f.editor().getPWindow(), grid), nullptr);
  EXPECT_EQ(SaveableWindow::windowOf(f.editor().getPWindow()), &f.editor());
  // A new window comes with its client canvas, a glass over each.
  SaveableWindow* made = SaveableWindow::CreateDesignEditWindow(nullptr, parts, grid, "KAPESFrameWindow");
  ASSERT_NE(made, nullptr);
  IDesedit* editor = made->editor();
  EXPECT_EQ(SaveableWindow::allWindows().size(), 2u);
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), editor);
  ASSERT_EQ(editor->glasses().size(), 2u);
  EXPECT_STREQ(editor->glasses()[1]->part()->get_s_ClassName(f.ev()), "KAPESCanvas");
  EXPECT_EQ(editor->pclientAreaGlass(), editor->glasses()[1].get());
  EXPECT_EQ(parts.getNumberOfMainWindows_E(), 2);
  // A window that cannot be made says so (message 4217) and leaves nothing.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveableWindow::CreateDesignEditWindow(nullptr, parts, grid, "KAPESNoSuchPart"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(resourceText(resid::kMakePartFailed)), std::string::npos) << said;
  EXPECT_EQ(parts.getNumberOfMainWindows_E(), 2);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 2u);
  SaveableWindow::DeleteDesignEditWindow(made);
  EXPECT_EQ(SaveableWindow::allWindows().size(), 1u);
  // The active one went: the other, shown, is active now.
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), &f.editor());
  // The same pointer again, and null, touch nothing.
  SaveableWindow::DeleteDesignEditWindow(made);
  SaveableWindow::DeleteDesignEditWindow(nullptr);
  EXPECT_EQ(SaveableWindow::allWindows(), std::vector<SaveableWindow*>{&f.editor()});
  IDesedit::SetActiveDesignEditor(nullptr, 1);
}

// The editor list: null editors refused; the active editor's removal hands
// activity to the first other editor whose frame shows; an editor with a
// hidden frame becomes active only when forced.
TEST(EditorList, RemovingTheActiveEditorActivatesTheFirstShownOther) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  GUIDOManager& parts = f.editor().manager();
  EXPECT_EQ(IDesedit::AddDesignEditor(nullptr), 0);
  EXPECT_EQ(IDesedit::RemoveDesignEditor(nullptr), 0);
  EXPECT_EQ(IDesedit::NumDesignEditors(), 1u);
  // With no other editor shown, the going editor's window part is asked
  // through its monitor to activate its window.
  struct ActivationMonitor : canvastest::IdleMonitor {
    std::vector<std::pair<int, int>> asked;
    void activate(int frame, int window) override { asked.emplace_back(frame, window); }
  };
  for (const bool shown : {true, false}) {
    SaveableWindow* made = SaveableWindow::CreateDesignEditWindow(nullptr, parts, f.grid(), "KAPESFrameWindow");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(IDesedit::NumDesignEditors(), 2u);
    f.editor().sizingFrame()->setVisible(shown);
    made->editor()->sizingFrame()->show();
    EXPECT_EQ(IDesedit::ActiveDesignEditor(), made->editor());
    PWindow* part = made->editor()->getPWindow();
    ActivationMonitor monitor;
    part->set_pIWindowMonitor(f.ev(), &monitor);
    SaveableWindow::DeleteDesignEditWindow(made);
    part->set_pIWindowMonitor(f.ev(), nullptr);
    EXPECT_EQ(IDesedit::ActiveDesignEditor(), shown ? &f.editor() : nullptr) << shown;
    std::vector<std::pair<int, int>> asked;
    if (!shown) asked.emplace_back(1, 1);
    EXPECT_EQ(monitor.asked, asked) << shown;
  }
  // Hidden: unforced it leaves no editor active, forced it is the active one.
  f.editor().sizingFrame()->hide();
  IDesedit::SetActiveDesignEditor(&f.editor(), 0);
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), nullptr);
  IDesedit::SetActiveDesignEditor(&f.editor(), 1);
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), &f.editor());
  IDesedit::SetActiveDesignEditor(nullptr, 1);
}

// A window whose parts cannot be restored gives no editor: nothing is
// listed, and the part model's failure is cleared.
TEST(EditorList, AWindowThatCannotBeRestoredGivesNoEditor) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  GUIDOManager& parts = f.editor().manager();
  f.editor().setcursoredGlass(f.editor().pdesignGlassAsGlass(), 1);
  ASSERT_TRUE(f.editor().command(editcmd::kCreateAnother));
  ASSERT_EQ(parts.getNumberOfMainWindows_E(), 2);
  parts.getNextMainWindow_E(0);
  PWindow* second = parts.getNextMainWindow_E(1);
  ormel::ormelSetException(f.ev(), ormel::USER_EXCEPTION, "nylException", nullptr);
  EXPECT_EQ(SaveableWindow::RestoreDesignEditWindow(nullptr, parts, second, f.grid()), nullptr);
  EXPECT_EQ(f.ev()->_major, ormel::NO_EXCEPTION);
  EXPECT_EQ(IDesedit::NumDesignEditors(), 1u);
  EXPECT_EQ(second->get_pIWindow(f.ev()), nullptr);
  // Restored again, it opens.
  const std::unique_ptr<SaveableWindow> again(SaveableWindow::RestoreDesignEditWindow(nullptr, parts, second, f.grid()));
  ASSERT_TRUE(again);
  EXPECT_EQ(IDesedit::NumDesignEditors(), 2u);
  IDesedit::SetActiveDesignEditor(nullptr, 1);
}
