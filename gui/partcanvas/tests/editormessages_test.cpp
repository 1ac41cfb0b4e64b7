// The editor's deferred messages (1044, 1045) and its hierarchy notices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/resources.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "gui/partcanvas/tests/notices.h"
#include "gui/partmodel/guidomanager.h"

namespace {

TEST(EditorMessages, APostedMessageShowsAfterTheCurrentEventOwnedByItsWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const std::string text = resourceText(resid::kNothingToUndo);
  QWidget* owner = editor.sizingFrame();

  showEditorMessage(editor, resid::kNothingToUndo, nullptr, nullptr);
  showEditorMessage(editor, resid::kNothingToUndo, nullptr, &editor);
  QApplication::processEvents();
  EXPECT_TRUE(editor.messages().empty()) << "a message without an owner is not shown";

  showEditorMessage(editor, resid::kNothingToUndo, owner, nullptr);
  ASSERT_EQ(editor.messages().size(), 1u);
  showEditorMessage(editor, resid::kNothingToUndo, owner, &editor);
  showEditorNotice(editor, resid::kNothingToRedo, nullptr, &editor);
  EXPECT_EQ(editor.messages().size(), 1u) << "posted: not yet";
  QApplication::processEvents();
  ASSERT_EQ(editor.messages().size(), 3u);
  EXPECT_EQ(editor.messages()[1], text);
  EXPECT_EQ(editor.messages()[2], resourceText(resid::kNothingToRedo));

  // An owner that goes before the message arrives takes it along.
  auto gone = std::make_unique<QWidget>();
  showEditorMessage(editor, resid::kNothingToUndo, gone.get(), &editor);
  gone.reset();
  QApplication::processEvents();
  EXPECT_EQ(editor.messages().size(), 3u);

  // A failure's text follows the posted message (a creation check that failed).
  showEditorMessage(editor, resid::kCreationCheckFailed, owner, &editor, "17");
  QApplication::processEvents();
  ASSERT_EQ(editor.messages().size(), 4u);
  EXPECT_EQ(editor.messages()[3], resourceText(resid::kCreationCheckFailed) + " (17)");
}

TEST(EditorMessages, TheEditorTakesOnlyItsOwnMessages) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  EXPECT_FALSE(editor.handleMessage(1046, 0, nullptr));
  EXPECT_FALSE(editor.handleMessage(1050, 0, nullptr));
  EXPECT_TRUE(editor.handleMessage(editcmd::kMsgCancelTextEditing, 0, nullptr));
  EXPECT_TRUE(editor.handleMessage(editcmd::kMsgShowMessage, resid::kTooManyParts, nullptr));
  ASSERT_EQ(editor.messages().size(), 1u);
  EXPECT_EQ(editor.messages()[0], resourceText(resid::kTooManyParts));
}

// Messages (1045) and notices (1044) show as errors, with OK alone.
TEST(EditorMessages, MessagesAndNoticesShowAsErrors) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const bool wasQuiet = NylMessageBox::quiet();
  NylMessageBox::setQuiet(false);
  std::vector<QMessageBox::Icon> icons;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&icons] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      icons.push_back(box->icon());
      EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      box->accept();
    }
  });
  closer.start(10);
  for (unsigned long message : {editcmd::kMsgShowMessage, editcmd::kMsgShowMessage2})
    EXPECT_TRUE(editor.handleMessage(message, resid::kTooManyParts, editor.sizingFrame()));
  closer.stop();
  NylMessageBox::setQuiet(wasQuiet);
  EXPECT_EQ(icons, (std::vector<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
}

TEST(EditorMessages, HierarchyNoticesCarryTheirKindAndTheEditorsWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  PWindow* ok = f.glass("OKButton")->part();
  std::vector<HierarchyChangeMessage> notices;
  {
    const canvastest::NoticeRecorder recorder;
    notifyPartAdded(editor, ok);
    notifyPartChosen(editor, ok);
    notifyPartRemoved(editor, 0, 77);
    notifyPartRemoved(editor, 55, 78);
    notices = recorder.notices();
  }
  ASSERT_EQ(notices.size(), 4u);
  const unsigned long window = editor.windowID(), okId = ok->_get_ul_ID(f.ev());
  const unsigned long expected[4][3] = {{window, okId, 0}, {window, okId, 3}, {window, 77, 1}, {55, 78, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(notices[i].windowId, expected[i][0]) << i;
    EXPECT_EQ(notices[i].partId, expected[i][1]) << i;
    EXPECT_EQ(static_cast<unsigned long>(notices[i].kind), expected[i][2]) << i;
  }
}

// What the main window is told, recorded for one test.
struct MainWindowRecorder {
  MainWindowRecorder() {
    received().clear();
    setMainWindowReceiver([](IDesedit&, unsigned long message, PWindow* part) {
      received().emplace_back(message, part);
    });
  }
  ~MainWindowRecorder() { setMainWindowReceiver(nullptr); }
  static std::vector<std::pair<unsigned long, PWindow*>>& received() {
    static std::vector<std::pair<unsigned long, PWindow*>> messages;
    return messages;
  }
};

TEST(EditorMessages, TheMainWindowsCommandsAndMessagesReachIt) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const MainWindowRecorder recorder;
  // Design window, save as part file, help text and open design window go
  // to the main window unchanged.
  for (unsigned long id : {editcmd::kDesignWindow, editcmd::kSaveAsPartFile, editcmd::kHelpText,
                           editcmd::kTabOrder})
    EXPECT_TRUE(editor.command(id)) << id;
  EXPECT_EQ(editor.sentToMainWindow(), (std::vector<unsigned long>{16501, 16607, 16608, 16609}));
  EXPECT_TRUE(editor.command(editcmd::kTellMainWindow));
  ASSERT_EQ(MainWindowRecorder::received().size(), 1u);
  EXPECT_EQ(MainWindowRecorder::received()[0], std::make_pair(kMsgTellMainWindow, static_cast<PWindow*>(nullptr)));

  // A duplicate of the designed window, and another window of its class,
  // are new windows of the project, which the main window is asked to open;
  // their live windows are its business: none is shown here.
  GUIDOManager& project = editor.manager();
  ASSERT_EQ(project.getNumberOfMainWindows_E(), 1);
  editor.selectGlass(editor.pdesignGlassAsGlass(), 1);
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  int windows = 1;
  for (unsigned long id : {editcmd::kDuplicate, editcmd::kCreateAnother}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(editor.command(id));
    EXPECT_EQ(project.getNumberOfMainWindows_E(), ++windows);
    ASSERT_EQ(MainWindowRecorder::received().size(), static_cast<std::size_t>(windows));
    EXPECT_EQ(MainWindowRecorder::received().back().first, kMsgOpenDesignWindow);
    PWindow* made = MainWindowRecorder::received().back().second;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, editor.getPWindow());
    EXPECT_STREQ(made->get_s_ClassName(f.ev()), "KAPESFrameWindow");
    // A duplicate stands 15 pixels right of and above its original.
    if (id == editcmd::kDuplicate) {
      PWindow* original = editor.getPWindow();
      EXPECT_EQ(made->_get_l_Left(f.ev()), original->_get_l_Left(f.ev()) + 15);
      EXPECT_EQ(made->_get_l_Bottom(f.ev()), original->_get_l_Bottom(f.ev()) + 15);
    }
    QWidget* live = made->get_pIWindow(f.ev());
    EXPECT_TRUE(!live || !live->isVisible());
  }
}

// The part menu's entries of the project's main windows (commands 16720
// on): the n-th window's open design window is activated, a closed one is
// asked of the main window; the command-source flag ends cleared however
// the walk goes.
TEST(EditorMessages, AnEntryOfTheMainWindowListActivatesOrAsksForItsWindow) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  const MainWindowRecorder recorder;
  GUIDOManager& project = editor.manager();
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  ASSERT_TRUE(editor.command(editcmd::kCreateAnother));
  ASSERT_EQ(project.getNumberOfMainWindows_E(), 2);
  PWindow* second = project.getNextMainWindow_E(0);
  second = project.getNextMainWindow_E(1);
  ASSERT_NE(second, editor.getPWindow());

  const auto choose = [&](IDesedit& from, unsigned long id) {
    MainWindowRecorder::received().clear();
    IDesedit::SetActiveDesignEditor(nullptr, 1);
    setcommandWasFromBuilder(1);
    EXPECT_TRUE(from.command(id)) << id;
    EXPECT_EQ(commandWasFromBuilder(), 0) << id;
  };
  using Received = std::vector<std::pair<unsigned long, PWindow*>>;
  // The second window has no design window: the main window opens one.
  choose(editor, editcmd::kMainWindowListFirst + 1);
  EXPECT_EQ(MainWindowRecorder::received(), (Received{{kMsgOpenDesignWindow, second}}));
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), nullptr);
  // The first is the editor's own, open: it is activated, nothing is asked.
  choose(editor, editcmd::kMainWindowListFirst);
  EXPECT_TRUE(MainWindowRecorder::received().empty());
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), &editor);
  // With the second open too, its entry activates that editor, by its
  // window id, from the first editor's menu.
  const std::unique_ptr<SaveableWindow> other(
      SaveableWindow::RestoreDesignEditWindow(nullptr, project, second, f.grid()));
  ASSERT_TRUE(other && other->editor());
  choose(editor, editcmd::kMainWindowListFirst + 1);
  EXPECT_TRUE(MainWindowRecorder::received().empty());
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), other->editor());
  // An entry past the last window does nothing.
  choose(editor, editcmd::kMainWindowListLast);
  EXPECT_TRUE(MainWindowRecorder::received().empty());
  EXPECT_EQ(IDesedit::ActiveDesignEditor(), nullptr);
}

TEST(EditorMessages, AFailingWalkOfTheMainWindowListIsSwallowed) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setcursoredGlass(editor.pdesignGlassAsGlass(), 1);
  ASSERT_TRUE(editor.command(editcmd::kCreateAnother));
  // The main window fails while it opens the closed window.
  setMainWindowReceiver([](IDesedit&, unsigned long, PWindow*) { throw std::runtime_error("no window"); });
  setcommandWasFromBuilder(1);
  EXPECT_NO_THROW(EXPECT_TRUE(editor.command(editcmd::kMainWindowListFirst + 1)));
  EXPECT_EQ(commandWasFromBuilder(), 0);
  setMainWindowReceiver(nullptr);
}

}  // namespace
