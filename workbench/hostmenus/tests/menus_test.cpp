// The entry and the menus through the editor with the real extension: the
// editor settings carried from one run to the next, the small sub-commands,
// the entries installed after an open and the host-system entries, shown
// in the editor's window.
#include "workbench/hostmenus/tests/menusfixture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include "comm/hostquery/tests/daemonserver.h"
#include "editor/merrowedit/editwindow.h"

namespace {

class HostMenusEntry : public ::testing::Test, public menustest::EditorSide {
protected:
  hosttest::DaemonStop daemonStop_;  // no host is asked; should a daemon start, it goes
  void SetUp() override { start(); }
  void TearDown() override { stop(); }
  std::string global(const char* name) { return ed().query(nullptr, nullptr, name); }
  const editor::MenuEntry* entry(const std::string& path) {
    for (const editor::MenuEntry& m : ed().menus)
      if (m.path == path) return &m;
    return nullptr;
  }
};

TEST_F(HostMenusEntry, EditorSettingsAreStoredOnQuitAndBroughtBackByTheNextRun) {
  ed().command("SET GLOBAL.LOCKLOCALFILES ON");
  ed().command("SET GLOBAL.RESEQOPT_INCR 10");
  ASSERT_EQ(ed().command("MERROW T"), 0);
  // The editor ends (it sends Q to the loaded extension); the next run
  // loads the extension again.
  ed().closeAll();
  EXPECT_EQ(global("GLOBAL.LOCKLOCALFILES"), "");
  ASSERT_EQ(ed().command("MERROW T"), 0);
  EXPECT_EQ(global("GLOBAL.LOCKLOCALFILES"), "ON");
  EXPECT_EQ(global("GLOBAL.RESEQOPT_INCR"), "10");
  EXPECT_EQ(global("TIMEOUT"), "-1");
  // A setting cleared in the editor is gone after the next quit.
  ed().command("SET GLOBAL.LOCKLOCALFILES");
  ASSERT_EQ(ed().command("MERROW Q"), 0);
  ed().closeAll();
  ed().command("MERROW T");
  EXPECT_EQ(global("GLOBAL.LOCKLOCALFILES"), "");
  EXPECT_EQ(global("GLOBAL.RESEQOPT_INCR"), "10");
}

TEST_F(HostMenusEntry, SmallSubCommandsAreChosenByTheirUpperCasedLetterAndWord) {
  struct Case {
    const char* command;
    const char* setting;
    const char* value;
  };
  const Case cases[] = {
      {"MERROW fieldsmenu on", "GLOBAL.FIELDS", "ON"},
      {"MERROW FIELDSMENU MAYBE", "GLOBAL.FIELDS", "ON"},  // no such value: unchanged
      {"MERROW FIELDSMENU OFF", "GLOBAL.FIELDS", "OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ed().command(c.command), 0);
    EXPECT_EQ(global(c.setting), c.value);
  }
  ed().commandLog.clear();
  ASSERT_GE(ed().command("MERROW L \"\""), 0);  // an empty document: no checks, no lock
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(ed().command("MERROW trigger"), 0);
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWTRIGGERFULLPARSE"), "ON");
  EXPECT_EQ(ed().command("MERROW W"), 0);
  EXPECT_EQ(ed().command("MERROW %"), 0);  // no such sub-command
  ed().command("MERROW EPAY");
  const auto& log = ed().commandLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "LIST SHOWFIND PAY"), log.end());
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& c) { return c.rfind("SET RECENTFILECMD", 0) == 0; }), 0);
}

// The texts shown in visible text views (the help windows' panels).
std::vector<std::string> shownTexts() {
  std::vector<std::string> out;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* text = qobject_cast<QTextEdit*>(w); text && text->isVisible())
      out.push_back(text->toPlainText().toStdString());
  return out;
}

// The help command shows a panel (by number or topic name) of a library in
// the help window of its number, one window a number; other numbers show
// nothing. Any other F word shows the product information.
TEST_F(HostMenusEntry, TheHelpCommandShowsThePanelInItsNumberedWindowAndFShowsTheProduct) {
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  const auto showing = [](const std::string& part) {
    const std::vector<std::string> texts = shownTexts();
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
  };
  EXPECT_EQ(ed().command("MERROW { 8 ZOLRILSH.IDM 13001"), 0);
  EXPECT_EQ(ed().command("MERROW { X ZOLRILSH.IDM 13001"), 0);
  EXPECT_EQ(showing("Entry of the statement"), 0);
  const std::size_t before = shownTexts().size();
  EXPECT_EQ(ed().command("MERROW { 3 ZOLRILSH.IDM 13001"), 0);
  EXPECT_EQ(showing("Entry of the statement"), 1);
  EXPECT_EQ(ed().command("MERROW { 3 ZOLRILSH.IDM 12698"), 0);  // the same window, the next panel
  EXPECT_EQ(showing("Editing RPG source"), 1);
  EXPECT_EQ(shownTexts().size(), before + 1);
  EXPECT_EQ(ed().command("MERROW { 4 ZOLRNF40.IDM RNF0257"), 0);  // a topic name in a second window
  EXPECT_EQ(shownTexts().size(), before + 2);
  EXPECT_EQ(showing("RNF0257"), 1);

  // A library that is not on the help search path shows nothing and says
  // so on the message line, each time it is asked for.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ed().commandLog.clear();
    EXPECT_EQ(ed().command("MERROW { 1 NOSUCH40.IDM 25500"), 0);
    EXPECT_EQ(shownTexts().size(), before + 2);
    ASSERT_EQ(ed().commandLog.size(), 1u);
    EXPECT_EQ(ed().commandLog[0].rfind("MSG The help libraries NOSUCH40.IDM could not be added", 0), 0u)
        << ed().commandLog[0];
  }

  boxes.clear();
  EXPECT_EQ(ed().command("MERROW F"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("V3R1M0"), std::string::npos) << boxes[0];
}

// M with another word names each section of the file settings and, below
// it, each of its keys taken as a section; a key naming its own section
// ends the walk there. Nothing is removed.
TEST_F(HostMenusEntry, TheFileSettingsReportWalksSectionsAndTheirKeys) {
  {
    MerrowProfile settings("File settings");
    if (settings.containsApplication("/src/PAY.RPG")) settings.deleteElementWithApplication("/src/PAY.RPG");
    if (settings.containsApplication("LOOP")) settings.deleteElementWithApplication("LOOP");
    settings.addOrReplaceElementWithKey(".TYPE", IString("RPGLE"), "/src/PAY.RPG");
    settings.addOrReplaceElementWithKey("LOOP", IString("itself"), "LOOP");
  }
  ed().commandLog.clear();
  EXPECT_EQ(ed().command("MERROW MENUS"), 0);
  std::vector<std::string> lines;
  for (const std::string& c : ed().commandLog)
    if (c.rfind("MSG Cleaning up registry entries for ", 0) == 0) lines.push_back(c.substr(37));
  const auto at = [&](const std::string& name) { return std::find(lines.begin(), lines.end(), name) - lines.begin(); };
  ASSERT_LT(at("/src/PAY.RPG"), static_cast<long>(lines.size()));
  EXPECT_EQ(at(".TYPE"), at("/src/PAY.RPG") + 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LOOP"), 2);  // the section, and its key once
  MerrowProfile settings("File settings");
  EXPECT_TRUE(settings.containsKeyName(".TYPE", "/src/PAY.RPG"));
  settings.deleteElementWithApplication("/src/PAY.RPG");
  settings.deleteElementWithApplication("LOOP");
}

TEST_F(HostMenusEntry, TheShellExitToggleSwitchesTheQuitSynonymAndTheCheckMark) {
  ASSERT_EQ(ed().command("MERROW Z INIT"), 0);
  const editor::MenuEntry* quiet = entry("ACTIONBAR.LP_OPTIONS.Quiet_command_shell_exit");
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->checked);
  ASSERT_EQ(ed().command("MERROW -"), 0);
  EXPECT_EQ(global("GLOBAL.CMDSHELLEXIT"), "QUIET");
  EXPECT_EQ(global("SYNONYM.QUIT"), "QQUIT");
  EXPECT_TRUE(entry("ACTIONBAR.LP_OPTIONS.Quiet_command_shell_exit")->checked);
  ASSERT_EQ(ed().command("MERROW -"), 0);
  EXPECT_EQ(global("GLOBAL.CMDSHELLEXIT"), "");
  EXPECT_EQ(global("SYNONYM.QUIT"), "CMD Q");
  EXPECT_FALSE(entry("ACTIONBAR.LP_OPTIONS.Quiet_command_shell_exit")->checked);
  // Prompting a line does nothing outside the command shell.
  ed().commandLog.clear();
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  EXPECT_EQ(ed().command("MERROW 1"), 0);
  EXPECT_EQ(std::count_if(ed().commandLog.begin(), ed().commandLog.end(),
                          [](const std::string& c) { return c.rfind("CMD", 0) == 0; }), 0);
}

TEST_F(HostMenusEntry, TheDebugMenuTheMacroPathAndTheProductReport) {
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  ASSERT_EQ(ed().command("MERROW menu debug 5"), 0);
  struct Expected {
    const char* path;
    const char* command;
  };
  for (const Expected& e : {Expected{"ACTIONBAR.LP_ACTIONS.Debug.Debug_interactively", "MERROW 00"},
                            Expected{"ACTIONBAR.LP_ACTIONS.Debug.Debug_from_the_host", "MERROW 03"},
                            Expected{"ACTIONBAR.LP_ACTIONS.Debug.Debug_defaults.Batch", "MERROW 05"}}) {
    SCOPED_TRACE(e.path);
    const editor::MenuEntry* m = entry(e.path);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->command, e.command);
  }
  EXPECT_EQ(ed().keys["C-S-D"], "MERROW 00");
  ASSERT_EQ(ed().toolButtons.size(), 1u);
  EXPECT_EQ(ed().toolButtons[0].name, "Start debugger");
  EXPECT_EQ(ed().toolButtons[0].command, "MERROW 00");
  // MENU alone and MENU TRACE add nothing.
  const std::size_t entries = ed().menus.size();
  EXPECT_EQ(ed().command("MERROW MENU TRACE"), 0);
  EXPECT_EQ(ed().menus.size(), entries);

  // The macro path a * stored is what the report shows first.
  EXPECT_EQ(ed().command("MERROW *   "), 0);
  ASSERT_EQ(ed().command("MERROW * /opt/macros"), 0);
  ed().commandLog.clear();
  ASSERT_EQ(ed().command("MERROW ?"), 0);
  const auto& log = ed().commandLog;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "MSG LPATH = \"/opt/macros\"");
  EXPECT_FALSE(global("GLOBAL.MERROWVERSION").empty());
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& c) {
                           return c.find("libhostmenus.so = ") != std::string::npos;
                         }),
            log.end());
  // A settings folder set empty is none: the report ends after the macro path.
  MerrowProfile().addOrReplaceElementWithKey("MERROWINIDIR", "", "Environment");
  ed().commandLog.clear();
  ASSERT_EQ(ed().command("MERROW ?"), 0);
  EXPECT_EQ(ed().commandLog, std::vector<std::string>{"MSG LPATH = \"/opt/macros\""});
  MerrowProfile().deleteElementWithKey("MERROWINIDIR", "Environment");
}

// The Extras entry is there when the editor's macro path is the MACROS
// folder of the settings folder, written as this system writes paths.
TEST_F(HostMenusEntry, TheExtrasEntryFollowsAMacroPathOfTheSettingsFoldersMacros) {
  const std::filesystem::path settings = dirs.path() / "settings";
  testsupport::ScopedEnv iniDir("MERROWINIDIR", settings.string());
  const std::filesystem::path file = dirs.path() / "ORDERS.RPGLE";
  std::ofstream(file) << "     C                   RETURN\n";
  const struct {
    std::string lpath;
    bool extras;
  } cases[] = {
      {(settings / "MACROS").string(), true},
      {(settings / "macros").string() + "/", true},  // letter case and a last "/" do not count
      {settings.string() + "\\MACROS", true},
      {(settings / "OTHER").string(), false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpath);
    ed().command("SET ACTIONBAR.LP_ACTIONS.Extras");
    ed().command("SET LPATH " + c.lpath);
    ASSERT_GE(ed().command("MERROW L " + file.string()), 0) << ed().messageLine();
    const editor::MenuEntry* extras = entry("ACTIONBAR.LP_ACTIONS.Extras");
    ASSERT_EQ(extras != nullptr, c.extras);
    if (extras) {
      EXPECT_EQ(extras->command, "MACRO EXTRAS PROMPT");
      EXPECT_EQ(extras->position, 2);
    }
    ASSERT_EQ(ed().command("QUIT"), kEditOk);  // the next open sets the entries up again
  }
}

TEST_F(HostMenusEntry, AnOpenInstallsTheWorkbenchEntriesAndThePopUpListsTheWorkstation) {
  const std::filesystem::path file = dirs.path() / "ORDERS.RPGLE";
  std::ofstream(file) << "     C                   RETURN\n";
  merrowedit::EditWindow window;
  ASSERT_GE(window.runCommand(QString::fromStdString("MERROW L " + file.string())), 0) << ed().messageLine();
  struct Expected {
    const char* path;
    const char* command;
    int position;
  };
  const Expected entries[] = {
      {"ACTIONBAR.LP_FILE.Open_IFS_file", "MACRO RUNJAVA QuilletIFSFileCommand OPENPROMPT", 3},
      {"ACTIONBAR.LP_HELP.Tutorial", "MERROW _ MERROWTUTR", 4},
      {"ACTIONBAR.LP_HELP.SEPARATOR", ";", 5},
      {"ACTIONBAR.LP_HELP.Product_information", "MERROW >", 10},
      {"ACTIONBAR.LP_WINDOWS.Servers.Active_servers", "MERROW _ serverconsole", 2},
      {"ACTIONBAR.LP_WINDOWS.Servers.Manage_servers", "MERROW _ MERROWSRV SHUTDOWN", -1},
      {"POPUPMENU.Use_document_in_command_shell", "MACRO MTFSDOC USEDOC PROMPT", -1},
  };
  for (const Expected& e : entries) {
    SCOPED_TRACE(e.path);
    const editor::MenuEntry* m = entry(e.path);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->command, e.command);
    EXPECT_EQ(m->position, e.position);
  }
  // The editor's first call installed the quiet-exit entry and the hooks
  // of the host-system entries.
  EXPECT_NE(entry("ACTIONBAR.LP_OPTIONS.Quiet_command_shell_exit"), nullptr);
  EXPECT_EQ(ed().query(nullptr, nullptr, "POPUPINIT"), "MERROW Z POPUP");
  EXPECT_EQ(ed().query(nullptr, nullptr, "SUBMENUINIT."), "MERROW Z SUBMENU");
  EXPECT_EQ(ed().query(nullptr, nullptr, "ACTION.F4"), "MERROW 1");
  // The host-system entries: without host systems only the workstation, checked.
  ASSERT_EQ(window.runCommand("MERROW Z POPUP"), 0);
  const editor::MenuEntry* local = entry("POPUPMENU.LOCAL");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->command, "MERROW < LOCAL");
  EXPECT_TRUE(local->checked);
  EXPECT_EQ(ed().query(nullptr, nullptr, "POPUPINIT"), "MERROW Z POPUP");

  window.resize(760, 420);
  window.show();
  window.refresh();
  QApplication::processEvents();
  const auto dir = std::filesystem::path(TEST_OUTPUT_DIR);
  EXPECT_TRUE(window.grab().toImage().save(QString::fromStdString((dir / "hostmenus-window.png").string())));
  // The menus the extension filled, and the cascade of the Windows menu.
  std::vector<QMenu*> shown;
  for (QAction* top : window.menuBar()->actions())
    if (QMenu* menu = top->menu()) {
      shown.push_back(menu);
      for (QAction* item : menu->actions())
        if (item->menu()) shown.push_back(item->menu());
    }
  int saved = 0;
  for (QMenu* menu : shown) {
    QString name = menu->title().remove('&').toLower().replace(' ', '-');
    if (name != "help" && name != "windows" && name != "servers" && name != "options") continue;
    menu->adjustSize();
    saved += menu->grab().toImage().save(QString::fromStdString((dir / ("hostmenus-" + name.toStdString() + ".png")).string()));
  }
  EXPECT_EQ(saved, 4);
}

}  // namespace

namespace {

TEST_F(HostMenusEntry, TheCommandShellDocumentIsMadeOnceAndTakesTheOutputOfACommand) {
  ASSERT_EQ(ed().command("MERROW D"), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  editor::View* const shell = view();
  EXPECT_EQ(std::filesystem::path(shell->doc->name).filename(), "Command shell");
  EXPECT_EQ(ed().query(shell, nullptr, "PROFILE"), "SHL");
  EXPECT_EQ(global("GLOBAL.CMDSHELLDOCNUM"), std::to_string(shell->doc->rec.number));
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  ASSERT_EQ(ed().command("MERROW D"), 0);  // found again, not made twice
  EXPECT_EQ(view(), shell);
  EXPECT_EQ(ed().views().size(), 2u);

  // A command that ran on the host: its line gets the command, the log's
  // lines follow as output, and the log goes.
  ASSERT_EQ(ed().command("INSERT ===>"), kEditOk);
  const std::filesystem::path log = dirs.path() / "dsplib.log";
  std::ofstream(log, std::ios::binary) << "Library QGPL\n\nObject PAY\n";
  ASSERT_EQ(ed().command("MERROW D sys1 DSPLIB " + log.string()), 0) << ed().messageLine();
  EXPECT_EQ(lines(), (std::vector<std::string>{"===>DSPLIB", "Library QGPL", "", "Object PAY"}));
  EXPECT_EQ(ed().query(shell, nullptr, "DOCVAR.CMDSHELLHOST"), "SYS1");
  EXPECT_FALSE(std::filesystem::exists(log));
  const std::vector<editor::Line*> text = shell->doc->textLines();
  EXPECT_EQ(text[0]->classes, shell->doc->classBits({"DATA", "COMMAND"}));
  EXPECT_EQ(text[0]->styles, "LLLLCCCCCC");
  EXPECT_EQ(text[1]->classes, shell->doc->classBits({"DATA", "LOG"}));
  EXPECT_EQ(text[1]->styles, "LLLLLLLLLLLL");
  // With a host system and a command the shell switches to it and runs the
  // command (the workstation here), its output below.
  ASSERT_EQ(ed().command("INSERT >"), kEditOk);
  ASSERT_EQ(ed().command("MERROW D local \"echo 'x  y'\""), 0) << ed().messageLine();
  EXPECT_EQ(ed().query(shell, nullptr, "DOCVAR.CMDSHELLHOST"), "LOCAL");
  EXPECT_EQ(lines().back(), "x  y");
  EXPECT_EQ(lines()[lines().size() - 2], ">echo 'x  y'");
}

// Prompting the current shell line: a command part typed with "!" fonts
// after a prompt is cut back to the prompt before the command runs, so the
// line holds the prompt and the command once; a command part of "C" fonts
// is run as the line holds it.
TEST_F(HostMenusEntry, PromptingAShellLineCutsATypedCommandBackToItsPrompt) {
  struct Case {
    const char* fonts;
    const char* line;
  };
  const Case cases[] = {{"LLLLLLL!!!!!!!", "PROMPT>echo hi"}, {"LLLLLLLCCCCCCC", "PROMPT>echo hiecho hi"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fonts);
    ed().closeAll();
    ASSERT_EQ(ed().command("MERROW D LOCAL"), 0) << ed().messageLine();
    ASSERT_EQ(ed().command("INSERT PROMPT>echo hi"), kEditOk);
    ASSERT_EQ(ed().command(std::string("SET FONTS ") + c.fonts), kEditOk);
    ed().commandLog.clear();
    ASSERT_EQ(ed().command("MERROW 1"), 0) << ed().messageLine();
    const auto& log = ed().commandLog;
    EXPECT_NE(std::find(log.begin(), log.end(), "CMD E echo hi"), log.end());
    ASSERT_GE(lines().size(), 2u);
    EXPECT_EQ(lines()[0], c.line);
    EXPECT_EQ(lines()[1], "hi");
  }
}

}  // namespace
