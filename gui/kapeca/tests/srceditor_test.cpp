// The source editor link over the editor and a design: subroutines made,
// found, listed and deleted in the program source through the designer's
// macros, the event links kept in step, help panels, and the user
// subroutine dialog.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "gui/kapeca/srceditor.h"
#include "gui/kapeca/subroutinedialogs.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/library.h"
#include "rpg/rpglinecheck/rpglinecheck.h"

namespace {

namespace fs = std::filesystem;

// A picture of a dialog's frame beside the test program (looked at).
template <class Dialog>
void frameShot(Dialog& dialog, const char* name = nullptr) {
  QApplication::processEvents();
  const std::string file = std::string(TEST_OUTPUT_DIR) + "/" + (name ? name : "kapeca-action-dialog.png");
  EXPECT_TRUE(saveWindowAsPng(dialog.frame(), IString(file.c_str())));
}

// The messages the GUI-application line checker (bound by ordinal, as the
// editor parser binds it) gives the lines of a source: "LINE:NUMBER ..."
// for each line with a message, empty when there is none.
std::string lineCheckFindings(const std::string& file) {
  using Open = void* (*)(void*);
  using Check = int (*)(check_result*, void*, QuilletCONTEXT*, tele*, unsigned char);
  using Close = void (*)(void*);
  plat::Library checker("guirpglinecheck");
  const auto open = checker.proc<Open>(std::uint32_t{1});
  const auto check = checker.proc<Check>(std::uint32_t{2});
  const auto close = checker.proc<Close>(std::uint32_t{3});
  if (!open || !check || !close) return "guirpglinecheck cannot be loaded";
  std::vector<std::string> lines;
  editor::readLines(file, lines);
  editor::Editor& e = editor::Editor::instance();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  editor::View* view = e.open(file + ".check", lines, "");
  if (!view) return "the source cannot be opened";
  void* handle = open(nullptr);
  std::string findings;
  for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
    check_result result{};
    check(&result, handle, &view->ctx, view->doc->textLine(n), 0);
    if (result.message_count == 0) continue;
    findings += std::to_string(n) + ":";
    for (int i = 0; i < result.message_count && i < kCheckCapacity; ++i)
      findings += " " + std::to_string(result.messages[i].number);
    findings += " (" + lines[static_cast<std::size_t>(n - 1)] + ")\n";
  }
  close(handle);
  e.close(view);
  return findings;
}

class SrcEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "kapeca_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    OmnuiControls::setModuleCode("KAPE");
    NylMessageBox::setQuiet(true);
    NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
    editor::Editor::instance().setProfileFile(plat::installDir(plat::InstallDir::System) / "merrowedit.profile");
    fs::copy_file(fs::path(DESIGN_FIXTURES) / "ORDERS.ODF", dir.path() / "ORDERS.ODF");
    manager = std::make_unique<ODFManager>((dir.path() / "ORDERS.ODF").string().c_str(), 0);
    base = (dir.path() / "ORDERS").string();
    link = std::make_unique<SrcEditor>(IString(base.c_str()));
  }
  void TearDown() override {
    SrcEditor::setTranscript(nullptr);
    link.reset();
    editor::Editor& e = editor::Editor::instance();
    {
      std::lock_guard<std::recursive_mutex> hold(e.lock());
      e.closeAll();
    }
    manager.reset();
    ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
  }
  GUIDOManager& parts() { return *manager->getGUIDOMgrObject(); }
  PWindow* part(const char* name) { return parts().getPWindowFromTopParentChildName_E("Orders", name); }
  std::string source() { return testsupport::readFile(base + ".WZN"); }

  testsupport::TempDir dir{"kapeca"};
  std::unique_ptr<ODFManager> manager;
  std::string base;
  std::unique_ptr<SrcEditor> link;
};

TEST(SrcEditorNames, FilesAndDefaultSubroutineNames) {
  SrcEditor link(IString("/prj/ORDERS"));
  EXPECT_EQ(std::string(link.sourceFileName()), "/prj/ORDERS.WZN");
  EXPECT_EQ(std::string(link.helpFileName()), "/prj/ORDERS.WZF");
  EXPECT_EQ(NylGlobal::p_SrcEditor, &link);
  EXPECT_EQ(std::string(SrcEditor::defaultSubroutineName("FRA0000", "PSB0001", "PRESS")), "PSB0001+PRESS+FRA0000");
  EXPECT_EQ(std::string(SrcEditor::defaultSubroutineName("", "PSB0001", "PRESS")), "PSB0001+PRESS");
  EXPECT_EQ(std::string(SrcEditor::defaultSubroutineName("FRA0000", "FRA0000", "CLOSE")), "FRA0000+CLOSE+FRA0000");
  // Operands of editor commands: a quote inside doubled, a line end refused.
  EXPECT_EQ(editorOperand("/a b/c\"d"), "\"/a b/c\"\"d\"");
  EXPECT_EQ(editorOperand("a\nb"), "");
}

TEST_F(SrcEditorTest, ActionSubroutinesAreMadeLinkedFoundAndDropped) {
  ASSERT_EQ(link->openSourceFile(), 1);  // a new program source gets the program template
  EXPECT_EQ(link->nylSave(0), 1);
  EXPECT_EQ(source().rfind("      * The program of the application", 0), 0u) << source();
  PWindow* ok = part("OKButton");
  PWindow* cancel = part("CancelButton");
  ASSERT_TRUE(ok && cancel);

  link->createOrLocateActionSubroutine(ok, "PRESS");
  link->createOrLocateActionSubroutine(IString("Orders"), IString("CancelButton"), IString("PRESS"));
  // The new subroutines are linked under their names in upper case.
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "PRESS")), "OKBUTTON+PRESS+ORDERS");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(cancel, "PRESS")), "CANCELBUTTON+PRESS+ORDERS");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "CLICK")), "");
  EXPECT_EQ(link->actionSubroutineExists(IString("OKBUTTON+PRESS+ORDERS")), 1);
  EXPECT_EQ(link->actionSubroutineExists(IString("Orders"), IString("OKButton"), IString("PRESS")), 1);
  EXPECT_EQ(link->actionSubroutineExists(IString("NOSUCH")), 0);

  // Asking again finds the subroutine: nothing is inserted twice.
  link->createOrLocateActionSubroutine(ok, "PRESS");
  EXPECT_EQ(std::string(link->listActionSubroutines()), "OKBUTTON+PRESS+ORDERS CANCELBUTTON+PRESS+ORDERS");

  ASSERT_EQ(link->nylSave(0), 1);
  const std::string saved = source();
  // The action subroutine's block: the part in factor 1, the event in
  // factor 2 and the window in the result field.
  EXPECT_NE(saved.find("      * Action subroutine\n"
                       "     C     OKBUTTON      BEGACT    PRESS         ORDERS\n"
                       "     C                   ENDACT\n"),
            std::string::npos)
      << saved;
  std::size_t begins = 0;
  for (std::size_t at = 0; (at = saved.find("  BEGACT  ", at)) != std::string::npos; ++at) ++begins;
  EXPECT_EQ(begins, 2u) << saved;
  EXPECT_EQ(lineCheckFindings(base + ".WZN"), "");

  // A subroutine deleted from the source loses its link at the next save.
  link->deleteActionSubroutine(IString("CANCELBUTTON+PRESS+ORDERS"));
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_EQ(source().find("CANCELBUTTON"), std::string::npos);
  EXPECT_EQ(std::string(link->getLinkedSubroutine(cancel, "PRESS")), "");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "PRESS")), "OKBUTTON+PRESS+ORDERS");

  // A source without action subroutines keeps no link.
  link->deleteActionSubroutine(IString("OKBUTTON+PRESS+ORDERS"));
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "PRESS")), "");

  // createLink replaces a link; deleteLink removes it.
  link->createLink("Orders", "OKButton", "PRESS", "other");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "PRESS")), "OTHER");
  link->deleteLink("Orders", "OKButton", "PRESS");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(ok, "PRESS")), "");
  EXPECT_EQ(link->nylQuit(), 1);
  EXPECT_EQ(link->isSourceFileOpen(), 0);
}

TEST_F(SrcEditorTest, LooksDoNotMoveTheEditorAndRunQuietly) {
  std::vector<std::string> lines;
  // Without the program source open nothing is sent.
  SrcEditor::setTranscript(&lines);
  EXPECT_EQ(std::string(link->listActionSubroutines()), "");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("KAPEMAC") != std::string::npos; }), 0);
  ASSERT_EQ(link->openSourceFile(), 1);
  lines.clear();
  EXPECT_EQ(link->userSubroutineExists(IString("A B")), 0);
  const std::vector<std::string> expected = {
      "query ALARM=OFF",   "query BEEP=OFF", "query MESSAGES=ON", "doit SET ALARM OFF", "doit SET BEEP OFF",
      "doit SET MESSAGES OFF"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6)[3], expected[3]);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "doit KAPEMAC FUR \"A B\""), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "doit top"), lines.end());
}

TEST_F(SrcEditorTest, UserSubroutinesAndHelpPanels) {
  ASSERT_EQ(link->openSourceFile(), 1);
  link->createOrLocateActionSubroutine(part("OKButton"), "PRESS");
  link->createOrLocateUserSubroutine(IString("TOTALS"));
  link->createOrLocateUserSubroutine(IString("TOTALS"));
  EXPECT_EQ(std::string(link->listUserSubroutines()), "TOTALS");
  EXPECT_EQ(std::string(link->listActionSubroutines()), "OKBUTTON+PRESS+ORDERS");
  EXPECT_EQ(link->userSubroutineExists(IString("totals")), 1);
  EXPECT_EQ(link->actionSubroutineExists(IString("TOTALS")), 0);

  link->createOrLocateHelpPanel("101", "OKButton");
  link->createOrLocateHelpPanel("101", "OKButton");
  ASSERT_EQ(link->nylSave(0), 1);
  const std::string help = testsupport::readFile(base + ".WZF");
  // In the tagged form of the part notebooks, which write the same file.
  EXPECT_EQ(help, ":h1 res=101.OKButton\n:p.\nHelp for OKButton.\n");
  EXPECT_NE(source().find("      * User subroutine\n     C     TOTALS        BEGSR\n     C                   ENDSR\n"),
            std::string::npos)
      << source();
  // The program template and both subroutine templates as inserted are
  // statements the GUI-application line checker takes without a message.
  EXPECT_EQ(lineCheckFindings(base + ".WZN"), "");
}

// A part's name longer than factor 1 (a design stored by an older
// designer, whose default names were longer, keeps such names) shifts the rest of the BEGACT line on, one blank after it; the macros
// still find, list and delete that subroutine by its name.
TEST_F(SrcEditorTest, APartNameLongerThanFactor1ShiftsTheLineAndIsStillFound) {
  ASSERT_EQ(link->openSourceFile(), 1);
  EXPECT_EQ(SrcEditor::macro("IART CALENDAR000000D+CLICK+CALWIN"), 0);
  EXPECT_EQ(SrcEditor::macro("IART OKPRESS"), 0);
  EXPECT_EQ(link->actionSubroutineExists(IString("CALENDAR000000D+CLICK+CALWIN")), 1);
  EXPECT_EQ(std::string(link->listActionSubroutines()), "CALENDAR000000D+CLICK+CALWIN OKPRESS");
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_NE(source().find("     C     CALENDAR000000D BEGACT    CLICK         CALWIN\n     C                   ENDACT\n"),
            std::string::npos)
      << source();
  // A name alone fills factor 1 and leaves the event and the window empty.
  EXPECT_NE(source().find("     C     OKPRESS       BEGACT\n"), std::string::npos) << source();
  // The line checker reads columns: it marks the shifted line, and only it.
  const std::string shifted = lineCheckFindings(base + ".WZN");
  EXPECT_EQ(shifted.rfind("6: ", 0), 0u) << shifted;
  EXPECT_EQ(shifted.find('\n'), shifted.size() - 1) << shifted;
  EXPECT_NE(shifted.find(" (     C     CALENDAR000000D BEGACT    CLICK         CALWIN)\n"), std::string::npos) << shifted;
  link->deleteActionSubroutine(IString("CALENDAR000000D+CLICK+CALWIN"));
  EXPECT_EQ(std::string(link->listActionSubroutines()), "OKPRESS");
  // The designer's default name of ten characters keeps the columns, and
  // the line checker finds nothing in the source.
  EXPECT_EQ(SrcEditor::macro("IART CAL000000D+CLICK+CALWIN"), 0);
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_NE(source().find("     C     CAL000000D    BEGACT    CLICK         CALWIN\n"), std::string::npos) << source();
  EXPECT_EQ(lineCheckFindings(base + ".WZN"), "");
}

// The designer's help window serves the user subroutine dialog.
TEST_F(SrcEditorTest, TheUserSubroutineDialogHasTheDesignersHelp) {
  const fs::path library = dir.path() / "designerhelp.hlp";
  std::ofstream(library) << ".panel 700 Subroutines\n<p>The user subroutines.</p>\n";
  IFrameWindow designer(IString("designer"), 5);
  IHTMLHelpWindow help(&designer);
  help.addLibraries(library.string().c_str());
  help.setSubitemNotFoundPanel(700);
  NylGlobal::pNylHelp = &help;
  link->createUserSubroutineDialog();
  UserSubroutineDialog* dialog = link->userDialog();
  ASSERT_NE(dialog, nullptr);
  IHTMLHelpWindow* served = IHTMLHelpWindow::helpWindow(&dialog->subroutines().list());
  ASSERT_NE(served, nullptr);
  served->showActiveHelp();
  EXPECT_EQ(help.shownPanel(), 700u);
  link->deleteUserSubroutineDialog();
  NylGlobal::pNylHelp = nullptr;
  help.hide();
}

TEST_F(SrcEditorTest, TheUserSubroutineDialogAddsOpensAndDeletes) {
  // The dialog opens the program source it works on.
  link->createUserSubroutineDialog();
  EXPECT_EQ(link->isSourceFileOpen(), 1);
  UserSubroutineDialog* dialog = link->userDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->subroutines().list().count(), 0u);
  EXPECT_FALSE(dialog->button(20142)->isEnabled());
  // Its information line says nothing yet and follows the dialog, the list
  // and every button; the dialog has the designer's font.
  EXPECT_EQ(dialog->infoArea().text(), " ");
  for (IWindow* w : {static_cast<IWindow*>(&dialog->frame()), static_cast<IWindow*>(&dialog->subroutines().list()),
                     static_cast<IWindow*>(dialog->button(20141)), static_cast<IWindow*>(dialog->button(20143))})
    EXPECT_TRUE(dialog->infoArea().showsMessagesFor(w->impl().widget)) << w->id();
  EXPECT_EQ(dialog->frame().impl().widget->font().pointSize(), 9);
  dialog->command(20141);
  EXPECT_EQ(std::string(link->listUserSubroutines()), "NEWUSRSUB");
  EXPECT_EQ(dialog->subroutines().list().count(), 1u);
  dialog->command(20141);  // a second NEWUSRSUB is refused
  EXPECT_EQ(dialog->subroutines().list().count(), 1u);
  dialog->subroutines().list().select(0);
  EXPECT_TRUE(dialog->button(20142)->isEnabled());
  frameShot(*dialog, "kapeca-user-dialog.png");
  dialog->command(20142);
  EXPECT_EQ(std::string(link->listUserSubroutines()), "");
  EXPECT_EQ(dialog->subroutines().list().count(), 0u);
  link->deleteUserSubroutineDialog();
  EXPECT_EQ(link->userDialog(), nullptr);
}

}  // namespace

namespace {

// A program source the editor cannot open makes no subroutine dialog.
TEST_F(SrcEditorTest, NoDialogWithoutItsProgramSource) {
  link = std::make_unique<SrcEditor>(IString((dir.path() / "BAD\nNAME").string().c_str()));
  link->createActionSubroutineDialog();
  link->createUserSubroutineDialog();
  EXPECT_EQ(link->actionDialog(), nullptr);
  EXPECT_EQ(link->userDialog(), nullptr);
}

TEST_F(SrcEditorTest, AProjectPathWithBlanksAndQuotesReachesTheEditorWhole) {
  const fs::path odd = dir.path() / "my \"new\" project";
  fs::create_directory(odd);
  link = std::make_unique<SrcEditor>(IString((odd / "ORDERS").string().c_str()));
  ASSERT_EQ(link->openSourceFile(), 1);
  EXPECT_EQ(link->isSourceFileOpen(), 1);
  link->createOrLocateUserSubroutine(IString("TOTALS"));
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_NE(testsupport::readFile(odd / "ORDERS.WZN").find("     C     TOTALS        BEGSR"), std::string::npos);
}

// A project whose program source is named in small letters and whose help
// source is the one the part notebooks write (".wzf", their tagged
// headings): the editor opens and saves those files, finds a panel the
// notebook wrote, adds a missing one to the same file, and makes no second
// file beside either; a save as keeps their extensions as spelled.
TEST_F(SrcEditorTest, TheProjectsFilesInAnotherLetterCaseAreTheOnesEdited) {
  const std::string program = "     C     TOTALS        BEGSR\n     C                   ENDSR\n";
  const std::string notebook = ":h1 res=101.OKButton\n:p.\nPress it to order.\n";
  std::ofstream(dir.path() / "ORDERS.wzn", std::ios::binary) << program;
  std::ofstream(dir.path() / "ORDERS.wzf", std::ios::binary) << notebook;
  EXPECT_EQ(std::string(link->sourceFileName()), base + ".wzn");
  EXPECT_EQ(std::string(link->helpFileName()), base + ".wzf");
  ASSERT_EQ(link->openSourceFile(), 2);  // loaded, not a new source with the template
  EXPECT_EQ(std::string(link->listUserSubroutines()), "TOTALS");
  link->createOrLocateHelpPanel("101", "OKButton");
  link->createOrLocateHelpPanel("102", "CancelButton");
  link->createOrLocateUserSubroutine(IString("CHECKS"));
  ASSERT_EQ(link->nylSave(0), 1);
  EXPECT_EQ(testsupport::readFile(dir.path() / "ORDERS.wzf"),
            notebook + ":h1 res=102.CancelButton\n:p.\nHelp for CancelButton.\n");
  EXPECT_NE(testsupport::readFile(dir.path() / "ORDERS.wzn").find("     C     CHECKS        BEGSR"), std::string::npos);
  for (const char* twin : {"ORDERS.WZN", "ORDERS.WZF"}) EXPECT_FALSE(fs::exists(dir.path() / twin)) << twin;

  ASSERT_EQ(link->nylSaveAs(IString((dir.path() / "COPY").string().c_str())), 1);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "COPY.wzn"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "COPY.wzf"));
  for (const char* twin : {"COPY.WZN", "COPY.WZF"}) EXPECT_FALSE(fs::exists(dir.path() / twin)) << twin;
}

}  // namespace

namespace {

// The index of the first item of a dialog list that holds the text.
unsigned long itemWith(NameListPane& pane, const char* text) { return pane.findItem(IString(text)); }

// The dialog's lists keep their items in the order of the names, the marks
// aside; an item goes before one of the same name, its trailing blanks cut.
TEST_F(SrcEditorTest, DialogListsSortByTheNamesAfterTheirMarks) {
  link->createActionSubroutineDialog();
  ActionSubroutineDialog* dialog = link->actionDialog();
  ASSERT_NE(dialog, nullptr);
  NameListPane& pane = dialog->pane(20019);
  pane.clear();
  EXPECT_EQ(pane.addName("  ORANGE"), 0u);
  EXPECT_EQ(pane.addName("* APPLE"), 0u);
  EXPECT_EQ(pane.addName("  BANANA   "), 1u);
  EXPECT_EQ(pane.addName("* BANANA"), 1u);
  EXPECT_EQ(pane.addName("  PEAR"), 4u);
  std::vector<std::string> items;
  for (unsigned long i = 0; i < pane.list().count(); ++i) items.push_back(std::string(pane.list().itemText(i)));
  EXPECT_EQ(items, (std::vector<std::string>{"* APPLE", "* BANANA", "  BANANA", "  ORANGE", "  PEAR"}));
}

TEST_F(SrcEditorTest, TheActionSubroutineDialogCreatesLinksAndDeletes) {
  testsupport::ScopedEnv lists("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);  // the event lists of the part classes
  ASSERT_EQ(link->openSourceFile(), 1);
  link->createActionSubroutineDialog();
  ActionSubroutineDialog* dialog = link->actionDialog();
  ASSERT_NE(dialog, nullptr);
  NameListPane& windows = dialog->pane(20015);
  NameListPane& parts = dialog->pane(20016);
  NameListPane& events = dialog->pane(20017);
  NameListPane& subroutines = dialog->pane(20019);
  ASSERT_EQ(windows.list().count(), 1u);
  EXPECT_FALSE(dialog->button(20022)->isEnabled());

  // Window, part, event: the create button comes on, and creates.
  windows.list().select(0);
  ASSERT_NE(itemWith(parts, "OKButton"), IBaseListControl::notFound);
  EXPECT_NE(itemWith(parts, "Orders"), IBaseListControl::notFound);  // the window itself is a candidate
  parts.list().select(itemWith(parts, "OKButton"));
  const unsigned long press = itemWith(events, "PRESS");
  ASSERT_NE(press, IBaseListControl::notFound);
  events.list().select(press);
  EXPECT_TRUE(dialog->button(20022)->isEnabled());
  frameShot(*dialog, "kapeca-action-dialog-events.png");
  dialog->command(20022);
  EXPECT_EQ(std::string(link->listActionSubroutines()), "OKBUTTON+PRESS+ORDERS");
  EXPECT_EQ(std::string(events.list().itemText(itemWith(events, "PRESS"))), "* PRESS");
  EXPECT_EQ(std::string(subroutines.selectedName()), "OKBUTTON+PRESS+ORDERS");
  EXPECT_FALSE(dialog->button(20022)->isEnabled());
  EXPECT_EQ(std::string(link->getLinkedSubroutine(part("OKButton"), "PRESS")), "OKBUTTON+PRESS+ORDERS");

  // Unlink, then link again.
  dialog->command(20028);
  EXPECT_EQ(std::string(link->getLinkedSubroutine(part("OKButton"), "PRESS")), "");
  EXPECT_EQ(std::string(events.list().itemText(itemWith(events, "PRESS"))), "  PRESS");
  dialog->command(20027);
  EXPECT_EQ(std::string(link->getLinkedSubroutine(part("OKButton"), "PRESS")), "OKBUTTON+PRESS+ORDERS");
  EXPECT_EQ(std::string(subroutines.list().itemText(0)), "* OKBUTTON+PRESS+ORDERS");
  // Another part chosen, its event list refilled: the subroutine's mark goes
  // with the part event it stood for, and so does the link button.
  parts.list().select(itemWith(parts, "Orders"));
  EXPECT_EQ(std::string(subroutines.list().itemText(0)), "  OKBUTTON+PRESS+ORDERS");
  EXPECT_FALSE(dialog->button(20027)->isEnabled());
  parts.list().select(itemWith(parts, "OKButton"));
  events.list().select(itemWith(events, "PRESS"));
  EXPECT_EQ(std::string(subroutines.list().itemText(0)), "* OKBUTTON+PRESS+ORDERS");

  // The subroutine view shows the linked part event.
  dialog->command(20029);
  EXPECT_FALSE(dialog->showsPartEvents());
  NameListPane& linked = dialog->pane(20020);
  subroutines.list().select(0);
  ASSERT_EQ(linked.list().count(), 1u);
  EXPECT_EQ(std::string(linked.list().itemText(0)), "* Orders OKButton PRESS");
  frameShot(*dialog);

  // Deleting a linked subroutine asks first: declined, nothing changes.
  NylMessageBox::setQuietAnswer(NylMessageBox::kNo);
  dialog->command(20023);
  EXPECT_EQ(std::string(link->listActionSubroutines()), "OKBUTTON+PRESS+ORDERS");
  NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
  dialog->command(20023);
  EXPECT_EQ(std::string(link->listActionSubroutines()), "");
  EXPECT_EQ(std::string(link->getLinkedSubroutine(part("OKButton"), "PRESS")), "");
  EXPECT_EQ(subroutines.list().count(), 0u);
  link->deleteActionSubroutineDialog();
}

// The dialog's messages are owned by its frame: a second create of the
// same part event tells that the subroutine exists, over the dialog.
TEST_F(SrcEditorTest, TheActionSubroutineDialogsMessagesAreOwnedByIt) {
  testsupport::ScopedEnv lists("OSTRIN_LIBRARY_PATH", DESIGNERLIBS);
  ASSERT_EQ(link->openSourceFile(), 1);
  link->createActionSubroutineDialog();
  ActionSubroutineDialog* dialog = link->actionDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->pane(20015).list().select(0);
  NameListPane& parts = dialog->pane(20016);
  parts.list().select(itemWith(parts, "OKButton"));
  NameListPane& events = dialog->pane(20017);
  events.list().select(itemWith(events, "PRESS"));
  dialog->command(20022);
  ASSERT_EQ(std::string(link->listActionSubroutines()), "OKBUTTON+PRESS+ORDERS");
  QWidget* owner = nullptr;
  std::string shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      owner = box->parentWidget();
      if (auto* message = qobject_cast<QMessageBox*>(box)) shown = message->text().toStdString();
      box->close();
    }
  });
  watch.start(20);
  NylMessageBox::setQuiet(false);
  dialog->command(20022);
  NylMessageBox::setQuiet(true);
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(owner, dialog->frame().impl().widget);
  link->deleteActionSubroutineDialog();
}

// The designer takes the input away from the editor and gives it back (an
// extract talking to the host): with the editor's Find and change dialog
// open, the dialog takes input again at once and the editor window once the
// dialog ends; disabled again in between, the window stays disabled.
TEST_F(SrcEditorTest, TheEditorTakesInputAgainOnceItsOpenDialogEnds) {
  const struct {
    const char* name;
    bool dialog;
    bool disabledAgain;
    bool dialogEnabled;
    bool windowEnabledWhileOpen;
    bool windowEnabledAfter;
  } cases[] = {
      {"no dialog", false, false, false, true, true},
      {"dialog open", true, false, true, false, true},
      {"disabled again", true, true, false, false, false},
  };
  ASSERT_EQ(link->openSourceFile(), 1);
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "sourceEditor") window = w;
  ASSERT_NE(window, nullptr);
  QAction* findChange = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->text() == "&Find and change...") findChange = a;
  ASSERT_NE(findChange, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->setEnabled(true);
    QDialog* dialog = nullptr;
    if (c.dialog) {
      findChange->trigger();
      QApplication::processEvents();
      for (QDialog* d : window->findChildren<QDialog*>())
        if (d->isVisible()) dialog = d;
      ASSERT_NE(dialog, nullptr);
    }
    link->nylDisable();
    EXPECT_FALSE(window->isEnabled());
    link->nylEnable();
    if (c.disabledAgain) link->nylDisable();
    if (dialog) {
      EXPECT_EQ(dialog->isEnabled(), c.dialogEnabled);
    }
    EXPECT_EQ(window->isEnabled(), c.windowEnabledWhileOpen);
    if (dialog) dialog->reject();
    QApplication::processEvents();
    EXPECT_EQ(window->isEnabled(), c.windowEnabledAfter);
  }
  window->setEnabled(true);
}

}  // namespace
