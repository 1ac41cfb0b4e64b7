// The program generator as a new user walks it, from the staged program on
// a fresh account with the shipped option sets only, driven by a UI script
// against the stand-in host: the Run of a member's proposed option set asks
// the option library of its language for the options, and the host receives
// the whole create command. The pictures stay beside the test program.
#include <gtest/gtest.h>

#include "platform/testsupport/scriptrun.h"

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

// The commands the account's host was asked to run (its history file).
std::string hostHistory(const testsupport::FreshAccount& account) {
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(account.path(), ec))
    if (entry.path().filename() == "QHST.LOG") return testsupport::readFile(entry.path());
  return std::string();
}

// The account's editors that show a command window ("/C ...").
int commandWindows(const testsupport::FreshAccount& account) {
  int found = 0;
  for (int pid : account.programs()) {
    const std::string args = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (args.find("merrowedit") != std::string::npos && args.find(std::string("\0/C\0", 4)) != std::string::npos)
      ++found;
  }
  return found;
}

TEST(GeneratorRoad, ARunAsksTheOptionLibraryOfItsLanguageAndTheHostGetsTheWholeCreateCommand) {
  struct Case {
    const char* member;  // MYLIB/FILE(MEMBER)
    const char* type;
    const char* text;
    const char* notebook;  // the option notebook's title
    const char* verb;
    const char* command;  // as the host receives it
    const char* outcome;  // the box that tells it, and its button pressed
    const char* answer;
  };
  const Case cases[] = {
      {"MYLIB/QDDSSRC(ORDSCR)", "DSPF", "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n",
       "Display File Options (CRTDSPF)", "CRTDSPF",
       "CRTDSPF FILE(MYLIB/ORDSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(ORDSCR) OPTION(*EVENTF)",
       "The command CRTDSPF completed.", "OK"},
      // A failed compile offers the host command window, an editor of its own.
      {"MYLIB/QDDSSRC(BADSCR)", "DSPF",
       "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2BADKWD\n",
       "Display File Options (CRTDSPF)", "CRTDSPF",
       "CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(BADSCR) OPTION(*EVENTF)",
       "Open the host command window?", "Yes"},
      {"MYLIB/QRPGLESRC(PROG1)", "RPGLE", "     C                   EVAL      *INLR = *ON\n",
       "ILE RPG Module Options (CRTRPGMOD)", "CRTRPGMOD",
       "CRTRPGMOD MODULE(MYLIB/PROG1) SRCFILE(MYLIB/QRPGLESRC) SRCMBR(PROG1) OPTION(*EVENTF)",
       "The command CRTRPGMOD completed.", "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    testsupport::FreshAccount account("generator-road");
    const fs::path source = account.work() / "member.txt";
    std::ofstream(source) << c.text;
    testsupport::ServedHost host(account, kStage / "bin", {{c.member, c.type, source.string()}});
    ASSERT_EQ(host.problems(), "");
    const std::string shot = (account.work() / "notebook.png").string();
    // The programs of the tool set are found on the path, as installed.
    testsupport::ScriptStart start =
        account.start((kStage / "bin" / "pgmgenerator").string(), {"/mode", "I", std::string("<DEVHOST>") + c.member});
    start.environment.emplace_back("PATH", (kStage / "bin").string() + ":" + std::getenv("PATH"));
    const testsupport::ScriptRun run = testsupport::runScript(start,
        std::string("expect ") + c.verb + "\n"
        "click Run\n"
        "expect " + c.notebook + "\n"
        "shot " + shot + "\n"
        "click OK\n"
        "expect " + c.outcome + "\n"
        "click " + c.answer + "\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(run.err.find("could not be loaded"), std::string::npos) << run.err;
    // The run's command windows (its command, and the log of its host
    // messages) are windows of their own: they stay open after the
    // generator has ended (the account ends them with the test). The editor
    // removes the log it was handed once it has read it.
    EXPECT_EQ(commandWindows(account), 2);
    std::error_code ec;
    const auto logsLeft = [&] {
      std::vector<fs::path> left;
      for (const auto& entry : fs::recursive_directory_iterator(account.path() / "tmp", ec))
        if (entry.path().filename().string().rfind("cmdwin", 0) == 0) left.push_back(entry.path());
      return left;
    };
    for (int i = 0; i < 100 && !logsLeft().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const fs::path& left : logsLeft()) ADD_FAILURE() << "left behind: " << left;
    testsupport::keepPicture(shot, TEST_OUTPUT_DIR, std::string("road-generator-") + c.verb + ".png");
    testsupport::runScript(account.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
    host.stop();
    EXPECT_EQ(hostHistory(account), std::string(c.command) + "\n");
    // The notebook's options stay with the shipped option set.
    std::string settings;
    for (const auto& entry : fs::recursive_directory_iterator(account.home(), ec))
      if (entry.is_regular_file()) settings += testsupport::readFile(entry.path());
    EXPECT_NE(settings.find(std::string(c.verb) + " ") , std::string::npos);
  }
}

// The account's programs whose command line holds the text.
std::vector<std::string> running(const testsupport::FreshAccount& account, const std::string& name) {
  std::vector<std::string> found;
  for (int pid : account.programs()) {
    const std::string args = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (args.find(name) != std::string::npos) found.push_back(args);
  }
  return found;
}

// The host daemon a generator started (run with an idle time of 1 s) ends
// by itself within 15 s once the generator has ended: no client of it is left.
void expectNoDaemonLeft(const testsupport::FreshAccount& account) {
  std::vector<std::string> daemons = running(account, "hostdaemon");
  for (int i = 0; i < 150 && !daemons.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    daemons = running(account, "hostdaemon");
  }
  for (const std::string& args : daemons) ADD_FAILURE() << "left beside the generator: " << args;
  if (!daemons.empty()) testsupport::runScript(account.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
}

// A run without prompting whose option set has no options yet waits on the
// notebook of its language; "pgmgenerator /EXIT" from another start ends the
// generator well within the wait it gives its host runs: the notebook is
// cancelled with its window, nothing is run on the host or stored, no
// generator stays, and the host daemon it started ends by itself once its
// idle time has passed (no client of it is left).
TEST(GeneratorRoad, ExitEndsAGeneratorWhoseRunWaitsOnItsOptionNotebook) {
  testsupport::FreshAccount account("generator-exit");
  const fs::path source = account.work() / "member.txt";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG2)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");
  const std::string program = (kStage / "bin" / "pgmgenerator").string();
  const fs::path shot = account.work() / "waiting.png";
  testsupport::ScriptStart start = account.start(program, {"/prompt", "N", "/mode", "I", "<DEVHOST>MYLIB/QRPGLESRC(PROG2)"});
  start.environment.emplace_back("PATH", (kStage / "bin").string() + ":" + std::getenv("PATH"));
  start.environment.emplace_back("OSTRIN_DAEMON_IDLE", "1");
  auto first = std::async(std::launch::async, [&] {
    return testsupport::runScript(start, "expect ILE RPG Module Options (CRTRPGMOD)\nshot " + shot.string() + "\n");
  });
  for (int i = 0; i < 400 && !fs::exists(shot); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(shot)) << "the notebook did not show";
  const auto asked = std::chrono::steady_clock::now();
  const testsupport::ScriptRun exit = testsupport::runScript(account.start(program, {"/EXIT"}), "");
  EXPECT_EQ(exit.status, 0) << exit.err;
  ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the generator did not end";
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  const testsupport::ScriptRun run = first.get();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The generator waits up to 120 s for host runs under way; none is.
  EXPECT_LT(took, 10.0);
  std::printf("the generator ended %.2f s after /EXIT was given\n", took);
  for (const std::string& args : running(account, "pgmgenerator")) ADD_FAILURE() << "still running: " << args;
  expectNoDaemonLeft(account);
  host.stop();
  EXPECT_EQ(hostHistory(account), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-generator-waiting.png");
}

// The same start answered in its notebook: the interactive compile of the
// one-line member runs on the host, tells its outcome, and the generator
// ends at the user's close with no host daemon left.
TEST(GeneratorRoad, AnInteractiveCompileStartedFromTheCommandLineEnds) {
  testsupport::FreshAccount account("generator-compile");
  const fs::path source = account.work() / "member.txt";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG2)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");
  testsupport::ScriptStart start = account.start((kStage / "bin" / "pgmgenerator").string(),
                                                 {"/prompt", "N", "/mode", "I", "<DEVHOST>MYLIB/QRPGLESRC(PROG2)"});
  start.environment.emplace_back("PATH", (kStage / "bin").string() + ":" + std::getenv("PATH"));
  start.environment.emplace_back("OSTRIN_DAEMON_IDLE", "1");
  start.timeoutSeconds = 60;
  const testsupport::ScriptRun run = testsupport::runScript(start,
      "expect ILE RPG Module Options (CRTRPGMOD)\n"
      "click OK\n"
      "expect The command CRTRPGMOD completed.\n"
      "click OK\n"
      "quit\n");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  expectNoDaemonLeft(account);
  host.stop();
  EXPECT_EQ(hostHistory(account),
            "CRTRPGMOD MODULE(MYLIB/PROG2) SRCFILE(MYLIB/QRPGLESRC) SRCMBR(PROG2) OPTION(*EVENTF)\n");
}

// "/HELP" starts the help program (found along the path, as an installed
// one is) on the generator's topic and ends at once, without waiting for it
// and without a window of its own; without the help program it says so.
TEST(GeneratorRoad, HelpOnTheCommandLineStartsTheHelpProgramAndEnds) {
  testsupport::FreshAccount account("generator-help-road");
  const testsupport::WaitingProgram help(account, "MERROWHELP");
  testsupport::ScriptStart start = account.start((kStage / "bin" / "pgmgenerator").string(), {"/HELP"});
  help.addTo(start);
  start.timeoutSeconds = 20;

  const testsupport::ScriptRun missing = testsupport::runScript(start, "");
  EXPECT_FALSE(missing.timedOut);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("pgmgenerator: the help program MERROWHELP could not be started"), std::string::npos)
      << missing.err;

  help.install();
  const testsupport::ScriptRun run = testsupport::runScript(start, "");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(help.arguments(), "PGMGEN\nzolgs400.idm\n");
  EXPECT_EQ(running(account, "pgmgenerator"), std::vector<std::string>());
  EXPECT_EQ(running(account, "MERROWHELP").size(), 1u);
  help.release();
  for (int i = 0; i < 100 && !account.programs().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(account.programs(), std::vector<int>());
}

// Browse offers the file dialog unless the command binds or updates a
// program, which lists the host's programs; a file chosen in the first
// becomes the source on the workstation.
TEST(GeneratorRoad, BrowseOpensAFileUnlessTheCommandBindsOrUpdatesAProgram) {
  struct Case {
    const char* command;  // typed into the command field first ("" none)
    const char* label;    // the dialog's label of what it lists
    const char* answer;   // the lines that end the dialog, and what follows
  };
  const Case cases[] = {
      {"", "File to open:", "type prog1.rpgle\nclick OK\nexpect prog1.rpgle\nexpect LOCAL\n"},
      {"CRTRPGMOD", "File to open:", "click Cancel\n"},
      {"CRTPGM", "Objects of type *PGM:", "click Cancel\n"},
      {"UPDSRVPGM", "Objects of type *PGM:", "click Cancel\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testsupport::FreshAccount account("generator-browse");
    std::string script;
    // The command field is the fifth stop from the window's first focus.
    if (*c.command) script += "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\ntype " + std::string(c.command) + "\n";
    script += std::string("click Browse...\nexpect ") + c.label + "\nexpect-not Host names:\n" + c.answer + "quit\n";
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start((kStage / "bin" / "pgmgenerator").string(), {}), script);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  }
}

}  // namespace

namespace {

// The rectangle the account's settings keep for the generator's window
// ("LEFT BOTTOM RIGHT TOP"), empty when there is none.
std::string savedPlacement(const testsupport::FreshAccount& account) {
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(account.home(), ec)) {
    if (!entry.is_regular_file()) continue;
    std::istringstream in(testsupport::readFile(entry.path()));
    std::string line, found;
    bool inSection = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] == '[') {
        inSection = line.size() > 19 && line.compare(line.size() - 19, 19, "\\Program Generator]") == 0;
        continue;
      }
      if (!inSection) continue;
      for (const char* key : {"\"LEFT\"", "\"BOTTOM\"", "\"RIGHT\"", "\"TOP\""})
        if (line.rfind(key, 0) == 0) found += std::string(key) + line.substr(line.rfind(' ')) + " ";
    }
    if (!found.empty()) return found;
  }
  return std::string();
}

}  // namespace

// The window's place is kept when it closes: the first start writes it (so
// the next start is no first start), and the second start opens where the
// first was left, which its own close writes again unchanged.
TEST(GeneratorRoad, TheSecondStartOpensWhereTheFirstWasClosed) {
  testsupport::FreshAccount account("generator-place");
  const std::string program = (kStage / "bin" / "pgmgenerator").string();
  ASSERT_EQ(savedPlacement(account), "");
  const testsupport::ScriptRun first = testsupport::runScript(account.start(program, {}),
      "expect Program Generator\n"
      "move 120 140\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(first, 0), "");
  const std::string kept = savedPlacement(account);
  EXPECT_NE(kept.find("\"LEFT\" 12"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\"BOTTOM\" 14"), std::string::npos) << kept;
  const testsupport::ScriptRun second = testsupport::runScript(account.start(program, {}),
      "expect Program Generator\n"
      "wait 200\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(second, 0), "");
  EXPECT_EQ(savedPlacement(account), kept) << "the second start did not open at the kept place";
}


// The server menu stands beside the options menu, before Help.
TEST(GeneratorRoad, TheServerMenuFollowsTheOptionsMenu) {
  testsupport::FreshAccount account("generator-menu");
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((kStage / "bin" / "pgmgenerator").string(), {}), "expect Program Generator\ndump\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::istringstream in(run.out);
  std::string line, menus;
  while (std::getline(in, line))
    if (line.find("- menu \"") != std::string::npos) menus += line.substr(line.find('"')) + " ";
  EXPECT_EQ(menus, "\"Options\" \"Servers\" \"Help\" ");
}

// A workstation file opens as the same plain local source however many
// folders deep it lies: no change-management part's option set is proposed
// for it, so the start shows no missing set.
TEST(GeneratorRoad, ALocalFileDeepInItsFoldersOpensAsAPlainLocalSource) {
  testsupport::FreshAccount account("generator-deep");
  const fs::path deep = account.work() / "a" / "b" / "c";
  fs::create_directories(deep);
  for (const fs::path& file : {account.work() / "pay.rpgle", deep / "pay.rpgle"}) {
    SCOPED_TRACE(file.string());
    std::ofstream(file) << "     C                   SETON                                        LR\n";
    const testsupport::ScriptRun run =
        testsupport::runScript(account.start((kStage / "bin" / "pgmgenerator").string(), {"<LOCAL>" + file.string()}),
                               "expect Program Generator\nwait 300\ndump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(run.out.find("ZOL6021E"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("ZOL6021E"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("QMainWindow \"\" \"Program Generator\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("QLineEdit \"\" \"" + file.string() + "\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("QComboBox \"\" \"User defined\""), std::string::npos) << run.out;
  }
}
