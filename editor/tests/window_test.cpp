// The window of "MERROWEDIT", offscreen: a document coloured by the test
// plug-in with a message, typing that reaches the plug-in, and a picture.
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "editor/iquillet.h"
#include "editor/merrowedit/editwindow.h"
#include "editor/merrowedit/startline.h"
#include "editor/tests/editorfixture.h"
#include "platform/testsupport/readme.h"

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "editorwindow_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

bool hasColour(const QImage& image, QRgb wanted, int tolerance = 40) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(wanted)) + std::abs(qGreen(p) - qGreen(wanted)) +
              std::abs(qBlue(p) - qBlue(wanted)) <
          tolerance)
        return true;
    }
  return false;
}

}  // namespace

class WindowTest : public EditorTest {
protected:
  void SetUp() override {
    app();
    EditorTest::SetUp();
  }
};

TEST_F(WindowTest, ShowsStylesAndMessagesAndSavesAPicture) {
  const auto file = dirs.path() / "PAYROLL.IRP";  // source type RPGLE by its pattern
  std::ofstream(file) << "* Payroll run\n"
                         "  EVAL total = hours * rate\n"
                         "  ERROR in this line\n"
                         "  DSPLY total\n";
  merrowedit::EditWindow window;
  ASSERT_EQ(window.runCommand(QString::fromStdString("LX " + file.string())), kEditLoaded);
  editor::View* v = ed().current();
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  window.refresh();
  window.show();
  QApplication::processEvents();

  EXPECT_EQ(window.windowTitle().toStdString(), "MERROWEDIT - " + file.string());
  EXPECT_EQ(window.area()->document()->blockCount(), 4);
  EXPECT_EQ(window.statusBar()->findChild<QLabel*>()->text(), "Opened as RPGLE400");
  // The plug-in's styles are the blocks' formats.
  const QTextBlock second = window.area()->document()->findBlockByNumber(1);
  ASSERT_FALSE(second.layout()->formats().isEmpty());
  EXPECT_EQ(second.layout()->formats()[0].start, 2);
  EXPECT_EQ(second.layout()->formats()[0].length, 4);
  EXPECT_TRUE(second.layout()->formats()[0].format.font().bold());

  const QImage image = window.grab().toImage();
  const auto png = std::filesystem::path(TEST_OUTPUT_DIR) / "merrowedit.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png.string())));
  EXPECT_TRUE(hasColour(image, qRgb(0xfd, 0xe2, 0xe2), 6));  // the message's box
  EXPECT_TRUE(hasColour(image, qRgb(0x1f, 0x4e, 0xb4)));     // a key word
}

TEST_F(WindowTest, TypingReachesTheModelAndThePlugin) {
  merrowedit::EditWindow window;
  ed().open((dirs.path() / "T.IRP").string(), {"  EVAL a = b", "  DSPLY a"}, "RPGLE");
  window.refresh();
  editor::View* v = ed().current();
  ASSERT_NE(v->doc->plugin, nullptr);

  // Type on the first line: a new line with an error, then move down.
  QTextCursor c(window.area()->document()->findBlockByNumber(0));
  c.movePosition(QTextCursor::EndOfBlock);
  c.insertText("\n  ERROR typed");
  EXPECT_EQ(texts(v), (std::vector<std::string>{"  EVAL a = b", "  ERROR typed", "  DSPLY a"}));
  EXPECT_EQ(v->doc->textLine(2)->pending, "INSERT");
  QTextCursor down(window.area()->document()->findBlockByNumber(2));
  window.area()->setTextCursor(down);
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 2);
  EXPECT_EQ(ed().query(v, nullptr, "DOCVAR.LASTLINE"), "3");  // the element-change exit ran

  // Removing the line takes its message.
  QTextCursor del(window.area()->document()->findBlockByNumber(1));
  del.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  del.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  del.removeSelectedText();
  EXPECT_EQ(texts(v), (std::vector<std::string>{"  EVAL a = b", "  DSPLY a"}));
  EXPECT_TRUE(ed().messages(v).empty());

  // A selection is the editor's; read-only stops typing.
  QTextCursor sel(window.area()->document()->findBlockByNumber(0));
  sel.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
  sel.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
  sel.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 3);
  window.area()->setTextCursor(sel);
  tele* first = nullptr;
  tele* last = nullptr;
  unsigned short firstColumn = 0, lastColumn = 0;
  ASSERT_EQ(EditQueryTextSelection(&v->ctx, &first, &firstColumn, &last, &lastColumn), 0);
  EXPECT_EQ(first, v->doc->textLine(1));
  EXPECT_EQ(last, v->doc->textLine(2));
  EXPECT_EQ(firstColumn, 3);
  EXPECT_EQ(lastColumn, 5);
  EXPECT_EQ(window.runCommand("READONLY ON"), kEditOk);
  EXPECT_TRUE(window.area()->isReadOnly());
  EXPECT_EQ(window.runCommand("READONLY OFF"), kEditOk);

  // A command from the command line.
  EXPECT_EQ(window.runCommand("FIND LINE 2"), kEditOk);
  EXPECT_EQ(window.area()->textCursor().blockNumber(), 1);
  EXPECT_EQ(window.runCommand("NOSUCH"), kEditUnknownCommand);
  EXPECT_EQ(window.statusBar()->findChild<QLabel*>()->text(), "EDT0001E Unknown command: NOSUCH");
}

TEST_F(WindowTest, MenusAndKeysThatExtensionsDefine) {
  merrowedit::EditWindow window;
  ed().open("/tmp/m.txt", {"one", "two"}, "");
  // As an extension defines them through the editor.
  const char* settings[] = {
      "ACTIONBAR.LP_FILE.Open_host_file 0", "MERROW O",
      "ACTIONBAR.LP_OPTIONS.Quiet_exit", "MSG toggled",
      "ACTIONBAR.LP_OPTIONS.Host_systems.", ";",
      "ACTIONBAR.LP_OPTIONS.Host_systems.LOCAL", "MERROW < LOCAL",
      "ACTION.F4", "MSG F4 pressed",
      "SYNONYM.BYE", "MSG bye",
      "ACTIONBAR.LP_OPTIONS.Debug.", ";",
      "ACTIONBAR.LP_OPTIONS.Debug.Start_debugger", "MSG debugging",
      "ACCELERATOR.", "C-S-D",  // the key of the entry defined last
      "TOOLBAR.Start debugger", " BITMAP _36 HELP \"Start the debugger\" 17 MSG debugging",
  };
  for (std::size_t i = 0; i < std::size(settings); i += 2)
    ASSERT_EQ(EditInvokeCommand(nullptr, nullptr, (std::string("SET ") + settings[i]).c_str(), settings[i + 1]),
              kEditOk);
  char buffer[kEditParameterBuffer];
  const std::string id = EditQueryParameter(nullptr, nullptr, "ACTIONBARID.LP_OPTIONS.Quiet_exit", buffer);
  ASSERT_FALSE(id.empty());
  ASSERT_EQ(EditInvokeCommand(nullptr, nullptr, ("SET MENUCHECK." + id).c_str(), "ON"), kEditOk);
  EXPECT_STREQ(EditQueryParameter(nullptr, nullptr, "action.f4", buffer), "MSG F4 pressed");
  EXPECT_STREQ(EditQueryParameter(nullptr, nullptr, "ACTIONBAR.LP_OPTIONS.Host_systems", buffer), "LOCAL");
  window.refresh();

  // File gains its entry first; Options is a new menu with a checked item and a cascade.
  QMenuBar* bar = window.menuBar();
  ASSERT_EQ(bar->actions().size(), 3);
  EXPECT_EQ(bar->actions()[2]->text(), "Options");
  EXPECT_EQ(bar->actions()[0]->menu()->actions()[0]->text(), "Open host file");
  QMenu* options = bar->actions()[2]->menu();
  ASSERT_EQ(options->actions().size(), 3);
  EXPECT_TRUE(options->actions()[0]->isChecked());
  ASSERT_NE(options->actions()[1]->menu(), nullptr);
  EXPECT_EQ(options->actions()[1]->menu()->actions()[0]->text(), "LOCAL");
  options->actions()[0]->trigger();
  EXPECT_EQ(ed().messageLine(), "toggled");
  EXPECT_STREQ(EditQueryParameter(nullptr, nullptr, "ACTION.C-S-D", buffer), "MSG debugging");
  QAction* button = window.toolBar()->actions().back();
  EXPECT_EQ(button->text(), "Start debugger");
  EXPECT_EQ(button->toolTip(), "Start the debugger");
  button->trigger();
  EXPECT_EQ(ed().messageLine(), "debugging");
  EXPECT_EQ(ed().command("BYE"), kEditOk);
  EXPECT_EQ(ed().messageLine(), "bye");

  // Taking the entries away takes them off the window.
  ed().command("SET ACTIONBAR.LP_OPTIONS.Quiet_exit");
  ed().command("SET ACTIONBAR.LP_OPTIONS.Host_systems.LOCAL");
  ed().command("SET ACTIONBAR.LP_OPTIONS.Host_systems");
  ed().command("SET ACTIONBAR.LP_OPTIONS.Debug.Start_debugger");
  ed().command("SET ACTIONBAR.LP_OPTIONS.Debug");
  ed().command("SET ACTION.C-S-D");
  const int buttons = window.toolBar()->actions().size();
  ed().command("SET TOOLBAR.Start debugger");
  window.refresh();
  EXPECT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(window.findChildren<QShortcut*>().size(), 1);
  EXPECT_EQ(window.toolBar()->actions().size(), buttons - 2);  // the button and its separator
}

// A cascade's hook runs as the cascade is about to show and may change its
// entries: the cascade and the menu that holds it stay the same objects
// (both are being shown), and the cascade shows what the hook left.
TEST_F(WindowTest, ACascadeShowsTheEntriesItsHookMakesAndStaysTheSameMenu) {
  merrowedit::EditWindow window;
  ed().open("/tmp/m.txt", {"one"}, "");
  ASSERT_EQ(EditInvokeCommand(nullptr, nullptr, "SET ACTIONBAR.LP_OPTIONS.Quiet_exit", "MSG toggled"), kEditOk);
  ASSERT_EQ(EditInvokeCommand(nullptr, nullptr, "SET ACTIONBAR.LP_OPTIONS.Host_systems.", ";"), kEditOk);
  ASSERT_EQ(EditInvokeCommand(nullptr, nullptr, "SET",
                              "SUBMENUINIT. SET ACTIONBAR.LP_OPTIONS.Host_systems.LOCAL MSG chose local"),
            kEditOk);
  window.refresh();
  window.show();
  QPointer<QMenu> options = window.menuBar()->actions().back()->menu();
  ASSERT_FALSE(options.isNull());
  ASSERT_EQ(options->actions().size(), 2);
  QPointer<QMenu> cascade = options->actions()[1]->menu();
  ASSERT_FALSE(cascade.isNull());
  EXPECT_TRUE(cascade->actions().isEmpty());
  options->popup(QPoint(10, 10));
  cascade->popup(QPoint(60, 30));
  QApplication::processEvents();
  ASSERT_FALSE(cascade.isNull());
  ASSERT_FALSE(options.isNull());
  EXPECT_TRUE(cascade->isVisible());
  ASSERT_EQ(cascade->actions().size(), 1);
  EXPECT_EQ(cascade->actions()[0]->text(), "LOCAL");
  EXPECT_EQ(options->actions()[1]->menu(), cascade.data());
  cascade->actions()[0]->trigger();
  EXPECT_EQ(ed().messageLine(), "chose local");
  cascade->hide();
  options->hide();
  // Shown again: the hook changes nothing, the entry is the same action.
  QAction* local = cascade->actions()[0];
  cascade->popup(QPoint(60, 30));
  QApplication::processEvents();
  EXPECT_EQ(cascade->actions(), QList<QAction*>{local});
  cascade->hide();
}

TEST_F(WindowTest, TheViewsWindowIsAClassLibraryWindowPlugInsFind) {
  merrowedit::EditWindow window;
  ed().open((dirs.path() / "W.IRP").string(), {"     A          R RECORD", "     A            FIELD1"}, "");
  window.refresh();
  editor::View* v = ed().current();

  // The handle EditQueryCurrentView answers names the program's IQuilletWindow,
  // the query WINDOWID gives it in decimal, and the view entries take it.
  void* handle = EditQueryCurrentView(nullptr);
  ASSERT_NE(handle, nullptr);
  IWindow* found = IWindow::windowWithHandle(IWindowHandle(static_cast<IWindowHandle::Value>(
      reinterpret_cast<std::uintptr_t>(handle))));
  EXPECT_EQ(found, window.quilletWindow());
  EXPECT_EQ(ed().query(v, nullptr, "WINDOWID"), std::to_string(reinterpret_cast<std::uintptr_t>(handle)));
  EXPECT_NE(lexinsert2("     A            FIELD2", handle, v->doc->textLine(2), 0, 0, 0), nullptr);
  EXPECT_EQ(lexscra(handle, v->doc->textLine(3)), 0);
  EXPECT_EQ(texts(v).size(), 2u);

  // A plug-in gives the focus back to the view's window.
  IQuilletView* view = IQuilletView::currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->quilletWindow(), window.quilletWindow());
  EXPECT_EQ(view->editorView(), v);
  IString value;
  EXPECT_EQ(std::string(view->query("LINES", value)), "2");
  EXPECT_EQ(view->doit("FIND LINE 2").lasterror(), kEditOk);

  // A block marked by commands is the area's selection; CLEAR takes it away.
  window.show();
  ASSERT_EQ(window.runCommand("SET CURSORPOS 13"), kEditOk);
  ASSERT_EQ(window.runCommand("BLOCK MARK STREAM"), kEditOk);
  ASSERT_EQ(window.runCommand("SET CURSORPOS 7"), kEditOk);
  ASSERT_EQ(window.runCommand("BLOCK MARK STREAM"), kEditOk);
  EXPECT_EQ(window.area()->textCursor().selectedText(), "      ");
  EXPECT_EQ(window.area()->textCursor().blockNumber(), 1);
  ASSERT_EQ(window.runCommand("BLOCK MARK ELEMENT"), kEditOk);
  EXPECT_EQ(window.area()->textCursor().selectedText(), "     A            FIELD1");
  QApplication::processEvents();
  const auto png = std::filesystem::path(TEST_OUTPUT_DIR) / "merrowedit-block.png";
  EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString(png.string())));
  ASSERT_EQ(window.runCommand("CLEAR"), kEditOk);
  EXPECT_FALSE(window.area()->textCursor().hasSelection());

  // Window settings the designer sends.
  ASSERT_EQ(window.runCommand("SET COMMANDLINE OFF"), kEditOk);
  EXPECT_TRUE(window.findChild<QLineEdit*>()->isHidden());
  ASSERT_EQ(window.runCommand("SET COMMANDLINE ON"), kEditOk);
  EXPECT_FALSE(window.findChild<QLineEdit*>()->isHidden());
  ASSERT_EQ(window.runCommand("SET WINDOW MIN"), kEditOk);
  EXPECT_TRUE(window.isMinimized());
  ASSERT_EQ(window.runCommand("SET WINDOW ACTIVATED"), kEditOk);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(v->windowRequest.empty());

  // A view no window shows has no window handle.
  ed().open("/tmp/hidden.txt", {"x"}, "");
  EditInvokeCommand(nullptr, nullptr, "GODOC NOACT FIND", "/tmp/hidden.txt");
  EXPECT_EQ(EditQueryCurrentView(&ed().current()->ctx), nullptr);
}

TEST_F(WindowTest, RulerPrefixAreaFiltersAndTheFindAndChangeDialog) {
  const auto file = dirs.path() / "ORDERS.DSPF";
  std::ofstream(file) << "000100250101     A          R ORDER\n"
                         "000200250102     A*  order entry\n"
                         "000300250103     A            ORDNBR         6  0\n"
                         "000400250104     A            CUSNBR         6  0\n";
  merrowedit::EditWindow window;
  ASSERT_EQ(window.runCommand(QString::fromStdString("LX " + file.string())), kEditLoaded);
  editor::View* v = ed().current();
  window.show();
  QApplication::processEvents();

  // The ruler a parser sets stands above the text while RULER is ON.
  ASSERT_EQ(window.runCommand("SET RULERTEXT .....AAN01N02N03T.Name++++++RLen++TDpBLinPosFunctions"), kEditOk);
  EXPECT_FALSE(window.ruler()->isVisible());
  ASSERT_EQ(window.runCommand("SET RULER ON"), kEditOk);
  EXPECT_TRUE(window.ruler()->isVisible());
  EXPECT_TRUE(window.ruler()->text().startsWith(".....AAN01"));
  // The prefix area: sequence numbers and dates beside the lines.
  EXPECT_EQ(window.area()->prefixAreaWidth(), 0);
  ASSERT_EQ(window.runCommand("QV_DATE"), kEditOk);
  EXPECT_GT(window.area()->prefixAreaWidth(), 0);

  // A class filter hides the blocks of the other lines.
  ASSERT_EQ(window.runCommand("SET CLASSES REC COMMENT FLD"), kEditOk);
  const char* classes[] = {"REC", "COMMENT", "FLD", "FLD"};
  for (int i = 0; i < 4; ++i) ed().execute(v, v->doc->textLine(i + 1), std::string("SET CLASS ") + classes[i]);
  ASSERT_EQ(window.runCommand("set include REC FLD"), kEditOk);
  EXPECT_FALSE(window.area()->document()->findBlockByNumber(1).isVisible());
  EXPECT_TRUE(window.area()->document()->findBlockByNumber(2).isVisible());
  QApplication::processEvents();
  const auto png = std::filesystem::path(TEST_OUTPUT_DIR) / "merrowedit-ruler.png";
  EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString(png.string())));
  ASSERT_EQ(window.runCommand("set include "), kEditOk);
  EXPECT_TRUE(window.area()->document()->findBlockByNumber(1).isVisible());

  // Find and change: the dialog the action asks for, "Change all" through it.
  ASSERT_EQ(window.runCommand("QV_FINDCHANGE"), kEditOk);
  QDialog* dialog = window.openDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>("find")->setText("NBR");
  dialog->findChild<QLineEdit*>("change")->setText("NO ");
  dialog->findChild<QPushButton*>("changeAllButton")->click();
  EXPECT_EQ(texts(v)[2], "     A            ORDNO          6  0");
  EXPECT_EQ(texts(v)[3], "     A            CUSNO          6  0");
  dialog->reject();
  QApplication::processEvents();
  EXPECT_EQ(window.openDialog(), nullptr);
  // The tool bar's undo takes the change back as one.
  QAction* undo = nullptr;
  for (QAction* a : window.toolBar()->actions())
    if (a->text() == "&Undo") undo = a;
  ASSERT_NE(undo, nullptr);
  undo->trigger();
  EXPECT_EQ(texts(v)[2], "     A            ORDNBR         6  0");
  EXPECT_EQ(window.area()->document()->findBlockByNumber(2).text().toStdString(), texts(v)[2]);
  // Go to line through its dialog.
  ASSERT_EQ(window.runCommand("QV_LINE"), kEditOk);
  auto* ask = qobject_cast<QInputDialog*>(window.openDialog());
  ASSERT_NE(ask, nullptr);
  ask->setTextValue("4");
  ask->accept();
  EXPECT_EQ(ed().query(v, nullptr, "LINENUMBER"), "4");
  ASSERT_EQ(window.runCommand("QQUIT"), kEditOk);
}

TEST_F(WindowTest, MiscExtensionResequencesAndAsksForItsOptions) {
  const auto profile = dirs.path() / "misc.profile";
  std::ofstream(profile) << "extension MISC " << MISCDIALOGS_DIR << "/miscdialogs LScompCall\n";
  ed().setProfileFile(profile);
  const auto file = dirs.path() / "MEMBER.RPG";
  std::ofstream(file) << "000100260101     H DEBUG\n"
                         "000150260102     C   SETON\n"
                         "000170260103     C   RETURN\n";
  merrowedit::EditWindow window;
  ASSERT_EQ(window.runCommand(QString::fromStdString("LX " + file.string())), kEditLoaded);
  editor::View* v = ed().current();
  window.show();

  // Options through the dialog: start 10, increment 5.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->windowTitle() != "Resequence options") continue;
      d->findChild<QSpinBox*>("start")->setValue(10);
      d->findChild<QSpinBox*>("increment")->setValue(5);
      d->accept();
    }
  });
  ASSERT_EQ(window.runCommand("MISC RESEQOPT 12345"), kEditOk);
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RESEQOPT_START"), "10");
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RESEQOPT_AUTO"), "0");
  ASSERT_EQ(window.runCommand("MISC RESEQNOW"), kEditOk);
  EXPECT_EQ(v->doc->textLine(1)->prefix, "001000260101");
  EXPECT_EQ(v->doc->textLine(3)->prefix, "002000260103");
  // What this editor does not offer says so.
  EXPECT_NE(window.runCommand("MISC ASAVDLG"), kEditOk);
  EXPECT_NE(window.runCommand("MISC NOSUCH"), kEditOk);
  ASSERT_EQ(window.runCommand("QQUIT"), kEditOk);
}

// The command lines the tool set starts the editor with.
TEST_F(WindowTest, StartLinesOpenFilesEventsAndACommand) {
  using merrowedit::parseStartLine;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;  // name and source type, joined by "|"
    std::string command;
    bool browse;
    bool events;
  };
  const Case cases[] = {
      {{"/ST", "DSPF", "a.dds", "b.dds"}, {"a.dds|DSPF", "b.dds|DSPF"}, "", false, false},
      {{"x.txt", "/st", "RPGLE", "y.rpgle"}, {"x.txt|", "y.rpgle|RPGLE"}, "", false, false},
      {{"/C", "MERROW", "D", "SYS1", "DSPLIB QGPL", " "}, {}, "MERROW D SYS1 \"DSPLIB QGPL\" \" \"", false, false},
      {{"/MERROW", "C:/logs/KAPCERRS.LOG", "/v"}, {"C:/logs/KAPCERRS.LOG|"}, "", true, false},
      {{"/NOLOGO", "<SYS1>QGPL/EVFEVENT(PAY)", "/E"}, {"<SYS1>QGPL/EVFEVENT(PAY)|"}, "", false, true},
      {{"/E"}, {}, "", false, true},
      {{"/c", "code", "e"}, {}, "code e", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const merrowedit::StartLine line = parseStartLine(c.args);
    std::vector<std::string> files;
    for (const auto& f : line.files) files.push_back(f.name + "|" + f.sourceType);
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(line.command, c.command);
    EXPECT_EQ(line.browse, c.browse);
    EXPECT_EQ(line.events, c.events);
  }

  // The error log opens read-only; events files go to the error list.
  const auto log = dirs.path() / "error log.LOG";
  std::ofstream(log) << "connection refused\n";
  merrowedit::runStartLine(ed(), parseStartLine({"/MERROW", log.string(), "/v", "/C", "FIND", "refused"}));
  ASSERT_NE(ed().current(), nullptr);
  EXPECT_EQ(ed().current()->doc->name, log.string());
  EXPECT_EQ(ed().query(ed().current(), nullptr, "BROWSE"), "ON");
  EXPECT_EQ(ed().current()->column, 12);  // the command ran on it
  ed().closeAll();
  merrowedit::runStartLine(ed(), parseStartLine({"/NOLOGO", "<sys1>QGPL/EVFEVENT(PAY)", "/E"}));
  merrowedit::runStartLine(ed(), parseStartLine({"/E", log.string()}));
  EXPECT_EQ(ed().views().size(), 0u);  // no document for an events file
  EXPECT_EQ(ed().commandLog, (std::vector<std::string>{"MSG LIST SHOWERR \"QGPL/EVFEVENT(PAY)\" SYS1 at ",
                                                       "MSG LIST SHOWERR \"" + log.string() + "\" LOCAL at "}));
}

// Rows count from the first line the window shows; a plug-in that sets the
// cursor's row scrolls the window.
TEST_F(WindowTest, CursorRowFollowsTheWindowAndScrollsIt) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 200; ++i) lines.push_back("line " + std::to_string(i));
  editor::View* v = ed().open("/tmp/rows.txt", lines, "");
  char buffer[kEditParameterBuffer];
  // Without a window: rows as if it showed the document from the top.
  ASSERT_EQ(ed().command("FIND LINE 50"), kEditOk);
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORROW", buffer), "50");
  ASSERT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET CURSORROW", "3"), kEditOk);
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORROW", buffer), "3");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, v->doc->textLine(48), "CURSORROW", buffer), "1");
  EXPECT_STREQ(EditQueryParameter(&v->ctx, v->doc->textLine(47), "CURSORROW", buffer), "0");  // above the window
  ASSERT_EQ(ed().command("FIND LINE 2"), kEditOk);
  ASSERT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET CURSORROW", "5"), kEditOk);  // as near as it goes
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORROW", buffer), "2");
  EXPECT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET CURSORROW", "0"), kEditBadOperand);

  merrowedit::EditWindow window;
  window.resize(600, 400);
  window.show();
  window.refresh();
  ASSERT_EQ(ed().command("FIND LINE 120"), kEditOk);
  ASSERT_EQ(EditInvokeCommand(&v->ctx, nullptr, "SET CURSORROW", "4"), kEditOk);
  window.refresh();
  app().processEvents();
  EXPECT_EQ(window.area()->cursorForPosition(QPoint(4, 4)).block().blockNumber(), 116);  // line 117 on top
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORROW", buffer), "4");
  // The user scrolls: the rows follow.
  window.area()->verticalScrollBar()->setValue(100);
  EXPECT_STREQ(EditQueryParameter(&v->ctx, nullptr, "CURSORROW", buffer), "20");
}

// Words the start line takes as asking for the usage, as files, or as an
// option the editor does not know.
TEST_F(WindowTest, StartLinesTellOptionsFromFiles) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    std::string error;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {{"-h"}, true, "", {}},
      {{"--help"}, true, "", {}},
      {{"-?"}, true, "", {}},
      {{"/?"}, true, "", {}},
      {{"-x", "a.dds"}, false, "unknown option -x", {}},
      {{"/NOSUCH"}, false, "unknown option /NOSUCH", {}},
      {{"/ST"}, false, "/ST needs a source type", {}},
      {{"--", "-h", "/V"}, false, "", {"-h", "/V"}},
      {{"/tmp/src/a.dds", "-"}, false, "", {"/tmp/src/a.dds", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const merrowedit::StartLine line = merrowedit::parseStartLine(c.args);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.error, c.error);
    std::vector<std::string> files;
    for (const auto& f : line.files) files.push_back(f.name);
    EXPECT_EQ(files, c.files);
  }
}

namespace {

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// A command line run by the shell in a folder, offscreen, stopped after the
// seconds given (status 124 then).
ProgramRun runCommand(const std::string& command, const std::filesystem::path& dir, int seconds) {
  const auto err = dir / "stderr.txt";
  const std::string line = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen timeout " +
                           std::to_string(seconds) + " " + command + " </dev/null 2>'" + err.string() + "'";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return {-1, "", "popen failed"};
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, testsupport::readFile(err)};
}

// The program with these arguments, stopped after 20 seconds.
ProgramRun runEditor(const std::string& args, const std::filesystem::path& dir) {
  return runCommand(std::string(MERROWEDIT) + " " + args, dir, 20);
}

// The merrowedit command lines of the editor's reference page that run as
// they stand (not the synopsis with its brackets), the staged program's and
// the short form's.
std::vector<std::string> readmeCommands() {
  const std::string page = testsupport::readFile(MERROWEDIT_DOC);
  std::vector<std::string> commands;
  for (const char* prefix : {"build/stage/bin/merrowedit ", "merrowedit "})
    for (const std::string& c : testsupport::documentedCommands(page, prefix))
      if (c.find('[') == std::string::npos) commands.push_back(c);
  return commands;
}

}  // namespace

TEST_F(WindowTest, TheProgramEndsOnQuitAndAnswersHelpAndWrongOptions) {
  std::ofstream(dirs.path() / "note.txt") << "text\n";
  // A word like an option with a name too long for the system to look up.
  const std::string tooLong = "/x " + std::string(260, 'x');
  struct Case {
    std::string args;
    int status;
    std::string out;  // what stdout starts with
    std::string err;  // what stderr starts with
  };
  const Case cases[] = {
      {"/C QUIT", 0, "", ""},
      {"note.txt /C QQUIT", 0, "", ""},
      {"note.txt /C QUIT", 0, "", ""},
      {"-h", 0, "usage: merrowedit", ""},
      {"--help", 0, "usage: merrowedit", ""},
      {"'-?'", 0, "usage: merrowedit", ""},
      {"-q note.txt", 2, "", "merrowedit: unknown option -q\nusage: merrowedit"},
      {"'" + tooLong + "'", 2, "", "merrowedit: " + tooLong + ": File name too long\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun r = runEditor(c.args, dirs.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
}

// Every command line the reference page gives for the editor runs as written from a
// folder laid out like the repository, the staged programs on the PATH: the
// editor opens its files and waits for the user (still up when stopped after
// 3 seconds), and with "/C QUIT" added it ends by itself.
TEST_F(WindowTest, ReadmeCommandLinesRunAsWritten) {
  namespace fs = std::filesystem;
  const fs::path repo = dirs.path() / "repo";
  fs::create_directories(repo / "build");
  fs::create_directories(repo / "rpg/rpgcheck/tests");
  fs::create_directory_symlink(STAGE_DIR, repo / "build/stage");
  fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "rpg/rpgcheck/tests/corpus", repo / "rpg/rpgcheck/tests/corpus");
  const std::string path = "env PATH='" + (repo / "build/stage/bin").string() + "':\"$PATH\" ";

  const std::vector<std::string> commands = readmeCommands();
  ASSERT_GE(commands.size(), 2u);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string file = command.substr(command.rfind(' ') + 1);
    ASSERT_TRUE(fs::is_regular_file(repo / file)) << file;
    const ProgramRun waiting = runCommand(path + command, repo, 3);
    EXPECT_EQ(waiting.status, 124) << waiting.err;
    EXPECT_EQ(waiting.out, "");
    EXPECT_EQ(waiting.err.find("merrowedit:"), std::string::npos) << waiting.err;
    const ProgramRun quit = runCommand(path + command + " /C QUIT", repo, 20);
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_EQ(quit.out, "");
    EXPECT_EQ(quit.err.find("merrowedit:"), std::string::npos) << quit.err;
  }
}
