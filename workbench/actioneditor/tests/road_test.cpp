// The actions editor as a user walks it, from the staged program on a fresh
// account, driven by a UI script: a new action of the host members' level
// made in the edit dialog and saved into the user's actions file, and a
// team's set of actions files imported from a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

// The script lines that open the edit dialog of a new host member action.
const std::string kNewHostMemberAction =
    "expect Actions Editor\n"
    "click Host members\n"
    "click New...\n"
    "expect Create Host Member Action\n";

// A team's folder in the account's work folder holding a copy of the
// shipped set of actions files under the names a set is exported with.
fs::path teamCopyOfTheShippedSet(const testsupport::FreshAccount& account) {
  const fs::path team = account.work() / "team";
  fs::create_directories(team);
  for (const auto& entry : fs::directory_iterator(fs::path(STAGE_DIR) / "system")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".WAC") continue;
    fs::copy_file(entry.path(), team / (name == "ZOLACTFL.WAC" ? "actionfile.WAC" : name));
  }
  return team;
}

// The script lines that open the import window on the folder.
std::string importFrom(const fs::path& folder) {
  return "expect Actions Editor\n"
         "click Import...\n"
         "expect Import Actions From\n"
         "type <LOCAL>" + folder.string() + "/\n"
         "click OK\n"
         "expect Import Actions\n";
}

TEST(ActionsEditorRoad, ANewHostMemberActionIsCreatedAndSaved) {
  testsupport::FreshAccount account("actioneditor-road");
  const std::string shot = (account.work() / "action.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      kNewHostMemberAction +
      "type Compile road\n"
      "key Tab\n"
      "type Made on the road\n"
      "key Tab\n"
      "type CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F)\n"
      "shot " + shot + "\n"
      "click Create\n"
      "expect Compile road\n"
      "shot " + (account.work() / "actions.png").string() + "\n"
      "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-actioneditor-new.png");
  testsupport::keepPicture(account.work() / "actions.png", TEST_OUTPUT_DIR, "road-actioneditor-saved.png");
  // The host members' actions file of the account's configuration folder.
  const std::string saved = testsupport::readFile(account.home() / ".config" / "ostrin" / "ZOLACTFM.WAC");
  EXPECT_NE(saved.find("ACTION_NAME: Compile road\nACTION_CMD:  CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F)\n"
                       "ACTION_CMT:  Made on the road\n"),
            std::string::npos)
      << saved;
}


// A command with a prompter of its own, prompted from the edit dialog on a
// served host: the notebook shows the command's values (the text in its text
// area), pointing at a control shows the parameter's fly-over text, and its
// boxes are as wide as their characters.
TEST(ActionsEditorRoad, TheCommandsPrompterShowsItsValuesAndFlyOverTexts) {
  testsupport::FreshAccount account("actioneditor-prompt-road");
  testsupport::ServedHost host(account, fs::path(STAGE_DIR) / "bin", {});
  ASSERT_EQ(host.problems(), "");
  const std::string shot = (account.work() / "prompter.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      kNewHostMemberAction +
      "type Team library\n"
      "key Tab\n"
      "key Tab\n"
      "type CRTLIB LIB(TEAMLIB) TEXT('Team sources')\n"
      "click Prompt...\n"
      "expect Prompt on host\n"
      "expect Team sources\n"
      "hover Production library\n"
      "expect Production library (TYPE)\n"
      "hover Team sources\n"
      "expect Text 'description' (TEXT)\n"
      "dump\n"
      "shot " + shot + "\n"
      "click Cancel\n"
      "expect Create Host Member Action\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-actioneditor-prompter.png");
  host.stop();
  // The three ten-character boxes of authorities and auditing are no wider
  // than the ten-character name above them: the page's width does not
  // stretch them.
  std::smatch name;
  ASSERT_TRUE(std::regex_search(run.out, name, std::regex("QLineEdit \"\" \"TEAMLIB\" enabled \\d+,\\d+ (\\d+)x")))
      << run.out;
  const int nameWidth = std::stoi(name[1]);
  const std::regex box("QComboBox \"\" \"\\*CMDDFT\" enabled \\d+,\\d+ (\\d+)x");
  int boxes = 0;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), box); it != std::sregex_iterator(); ++it) {
    ++boxes;
    EXPECT_LE(std::stoi((*it)[1]), nameWidth) << it->str();
  }
  EXPECT_EQ(boxes, 3) << run.out;
}

// In the edit dialog the user puts a variable into the command where the
// cursor stands, then asks the dialog's help.
TEST(ActionsEditorRoad, AVariableGoesInAtTheCursorAndHelpNamesTheDialog) {
  testsupport::FreshAccount account("actions-variable-road");
  const fs::path dialog = account.work() / "dialog.png", help = account.work() / "help.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      kNewHostMemberAction +
      "type Show\n"
      "key Tab\n"
      "key Tab\n"
      "type DSPPFM FILE(/&F)\n"
      "key Left\nkey Left\nkey Left\nkey Left\n"
      "click Variables...\n"
      "expect Variables of host member actions:\n"
      "click &L Library of the item\n"
      "click OK\n"
      "expect DSPPFM FILE(&L/&F)\n"
      "shot " + dialog.string() + "\n"
      "click Help\n"
      "expect Creating or changing an action\n"
      "shot " + help.string() + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(dialog, TEST_OUTPUT_DIR, "road-actions-variable.png");
  // The help window is one of the windows beside the dialog.
  for (const char* other : {"help-2.png", "help-3.png"})
    if (fs::exists(account.work() / other))
      testsupport::keepPicture(account.work() / other, TEST_OUTPUT_DIR, std::string("road-actions-dialog-") + other);
}

// "/HELP" starts the help program (found along the path, as an installed one
// is) on the editor's topic and ends at once with 0, without waiting for it
// and without a window; without the help program it says so and still ends
// with 0.
TEST(ActionsEditorRoad, HelpOnTheCommandLineStartsTheHelpProgramAndEnds) {
  testsupport::FreshAccount account("actions-help-road");
  const testsupport::WaitingProgram help(account, "merrowhelp");
  testsupport::ScriptStart start = account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string(), {"/HELP"});
  help.addTo(start);
  start.timeoutSeconds = 20;

  const testsupport::ScriptRun missing = testsupport::runScript(start, "");
  EXPECT_FALSE(missing.timedOut);
  EXPECT_EQ(missing.status, 0);
  EXPECT_NE(missing.err.find("actioneditor: the help program merrowhelp could not be started"), std::string::npos)
      << missing.err;

  help.install();
  const testsupport::ScriptRun run = testsupport::runScript(start, "");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(help.arguments(), "MERROWACTS\nzolgs400.idm\n");
  // The help program is left running, the editor is not.
  int helpPrograms = 0;
  for (int pid : account.programs()) {
    const std::string args = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    EXPECT_EQ(args.find("actioneditor"), std::string::npos) << args;
    if (args.find("merrowhelp") != std::string::npos) ++helpPrograms;
  }
  EXPECT_EQ(helpPrograms, 1);
  help.release();
  for (int i = 0; i < 100 && !account.programs().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(account.programs(), std::vector<int>());
}

// The editor reads no file argument and no other option: what else is given
// is named on standard error and the editor opens as without it.
TEST(ActionsEditorRoad, OtherArgumentsAreIgnored) {
  testsupport::FreshAccount account("actions-arguments-road");
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string(), {"ZOLACTFM.WAC", "/NOSAVE"}),
      "expect Actions Editor\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.err.find("actioneditor: ignored: ZOLACTFM.WAC /NOSAVE\n"), std::string::npos) << run.err;
}

// A team's copy of the actions files in a folder: the shipped set with one
// action of the host members' level of its own and one the team changed.
// The user imports it, leaves the changed one and takes the new one.
TEST(ActionsEditorRoad, ATeamsSetIsImportedFromAFolderWithTheChosenItems) {
  testsupport::FreshAccount account("actions-import-road");
  const fs::path team = teamCopyOfTheShippedSet(account);
  std::string members = testsupport::readFile(team / "ZOLACTFM.WAC");
  const std::string shown = "ACTION_CMT:  Display the member's records";
  ASSERT_NE(members.find(shown), std::string::npos);
  members.replace(members.find(shown), shown.size(), "ACTION_CMT:  Show the records on the team's terminal");
  members +=
      "\nACTION_NAME: Team build\nACTION_CMD:  CALL TEAMLIB/BUILD PARM(&L &N)\n"
      "ACTION_CMT:  Build the member with the team's program\nACTION_PROMPT: N\nACTION_REMOTE: Y\n"
      "ACTION_REFRESH: N\nACTION_COLLECT: N\nACTION_TYPES: <RPG>\nACTION_VANTREL: N\nACTION_CHANGED: N\n";
  std::ofstream(team / "ZOLACTFM.WAC", std::ios::trunc) << members;

  const fs::path shot = account.work() / "import.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      importFrom(team) +
      "click Host members\n"
      "expect Team build\n"
      "expect <LOCAL>" + team.string() + "/ZOLACTFM.WAC\n"
      "click Display\n"
      "click Leave\n"
      "shot " + shot.string() + "\n"
      "click OK\n"
      "expect items were imported.\n"
      "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-actions-import.png");
  const std::string saved = testsupport::readFile(account.home() / ".config" / "ostrin" / "ZOLACTFM.WAC");
  EXPECT_NE(saved.find("ACTION_NAME: Team build\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("the team's terminal"), std::string::npos) << saved;
}

// A page that offers one item: clicking it gives the page's buttons their
// state (the item is taken already, so Take stays off), and its Rename
// button renames it in place; the renamed list is imported beside the
// user's own.
TEST(ActionsEditorRoad, APageOfOneItemIsWorkedWithItsButtons) {
  testsupport::FreshAccount account("actions-import-one-road");
  const fs::path team = teamCopyOfTheShippedSet(account);
  std::string types = testsupport::readFile(team / "ZOLTYPES.WAC");
  const std::string shipped = "LOCAL: <CL> *.CLP *.CLLE\n";
  ASSERT_NE(types.find(shipped), std::string::npos);
  types.replace(types.find(shipped), shipped.size(), "LOCAL: <CL> *.CLP\n");
  std::ofstream(team / "ZOLTYPES.WAC", std::ios::trunc) << types;

  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      importFrom(team) +
      "click Type lists\n"
      "expect <CL>\n"
      "click <CL>\n"
      "click Rename\n"
      "type mycl\n"
      "key Enter\n"
      "expect <MYCL>\n"
      "click OK\n"
      "expect items were imported.\n"
      "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string saved = testsupport::readFile(account.home() / ".config" / "ostrin" / "ZOLTYPES.WAC");
  EXPECT_NE(saved.find("LOCAL: <MYCL> *.CLP\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(shipped), std::string::npos) << saved;
}

// A transfer that fails logs what it missed; the next one of the same kind,
// cancelled at once, starts its log anew and leaves it empty.
TEST(ActionsEditorRoad, ACancelledTransferLeavesNoEarlierErrorsInItsLog) {
  struct Case {
    const char* button;
    const char* title;
    const char* target;   // in the work folder, where the program starts
    const char* failure;  // the status text, before the target's name
    const char* log;
    const char* logged;
  };
  const Case cases[] = {
      {"Import...", "Import Actions From", "empty", "The actions could not be imported from ", "WPJIMPORT.LOG",
       "Error. File actionfile.WAC from directory empty/not found\n"},
      {"Export...", "Export Actions To", "missing", "The folder ", "WPJEXPORT.LOG",
       "Directory missing does not exist. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    testsupport::FreshAccount account("actions-transfer-log-road");
    fs::create_directories(account.work() / "empty");
    const auto logText = [&] {
      std::vector<fs::path> logs;
      for (const auto& entry : fs::recursive_directory_iterator(account.path()))
        if (entry.path().filename() == c.log) logs.push_back(entry.path());
      return logs.size() == 1 ? testsupport::readFile(logs[0]) : std::to_string(logs.size()) + " logs";
    };
    const std::string failed = std::string("<LOCAL>") + c.target;
    const std::string program = (fs::path(STAGE_DIR) / "bin" / "actioneditor").string();
    const std::string open = std::string("expect Actions Editor\nclick ") + c.button + "\nexpect " + c.title + "\n";
    testsupport::ScriptRun run = testsupport::runScript(account.start(program),
        open +
        "type " + failed + "\n"
        "click OK\n"
        "expect " + c.failure + failed + "\n"
        "quit\n");
    ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_NE(logText().find(c.logged), std::string::npos) << logText();

    run = testsupport::runScript(account.start(program),
        open +
        "click Cancel\n"
        "expect The request was cancelled.\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(logText(), "");
  }
}

// On a fresh account the user exports the set to a folder before opening
// most pages: every file of the set goes out, the unread ones as shipped.
TEST(ActionsEditorRoad, AFreshAccountExportsTheWholeSetToAFolder) {
  testsupport::FreshAccount account("actions-export-road");
  const fs::path folder = account.work() / "exported";
  fs::create_directories(folder);
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      "expect Actions Editor\n"
      "click Export...\n"
      "expect Export Actions To\n"
      "type <LOCAL>" + folder.string() + "/\n"
      "click OK\n"
      "expect The actions were exported to\n"
      "click Cancel\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  for (const char* file : {"actionfile.WAC", "ZOLACTFM.WAC", "ZOLACTFO.WAC", "ZOLACTFJ.WAC", "ZOLACTFG.WAC",
                           "ZOLACTFP.WAC", "ZOLACTPR.WAC", "ZOLTYPES.WAC"}) {
    const fs::path shipped = fs::path(STAGE_DIR) / "system" / (std::string(file) == "actionfile.WAC" ? "ZOLACTFL.WAC" : file);
    EXPECT_EQ(testsupport::readFile(folder / file), testsupport::readFile(shipped)) << file;
  }
}


// A page whose file holds no action still gets the focus once it is loaded,
// on the window's first load and on a page's first selection: its list
// takes the keys, not the control the user was on before. The player's
// `select` tells whether a list has the focus: one has, and it is empty.
TEST(ActionsEditorRoad, AnEmptyPageGetsTheFocusWhenItIsLoaded) {
  struct Case {
    const char* what;
    std::string before;  // script lines after the window is there
  };
  const Case cases[] = {
      {"the first page, loaded as the window opens", ""},
      // Tab moves the focus out of the notebook, onto the window's buttons.
      {"a page selected from a button of the window", "key Tab\nkey Tab\nkey Tab\nclick CM parts\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("actions-empty-focus-road");
    const fs::path config = account.home() / ".config" / "ostrin";
    fs::create_directories(config);
    std::ofstream(config / "ZOLACTPR.WAC") << "TYPE: PROJECT_ACTIONS V5R1M0\n";
    std::ofstream(config / "ZOLACTFP.WAC") << "TYPE: FILE_ACTIONS_PLXPRT V5R1M0\n";
    const std::string script = "expect Actions Editor\n" + c.before + "select No such action\n";
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()), script);
    const std::string line = std::to_string(std::count(script.begin(), script.end(), '\n'));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("ui-script: line " + line + ": the focused list has no item 'No such action'"),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
