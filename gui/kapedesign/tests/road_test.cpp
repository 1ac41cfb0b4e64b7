// The staged designer as a user starts it, on a fresh account, its windows
// driven by the script player: a second start handing its command line to
// the running designer, two designers and the lock of one project, autosave
// on its timer and the recovery at the next start, a new project saved,
// closed and opened again, and parts dropped from the parts palette.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>

#include <QColor>
#include <QImage>
#include <QRect>

#include "gui/kapedesign/tests/rpglines.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;
using testsupport::ScriptStart;

namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One account with the designer's programs.
class DesignerAccount : public FreshAccount {
public:
  DesignerAccount() : FreshAccount("kapedesign-road") {}

  // The designer started in the work folder, with its own folder for the
  // script and the captured output; on the account's desktop, or on a
  // second one (a run-time folder of its own) where another designer of
  // the same name runs apart from the first.
  ScriptStart designer(const std::string& run, std::vector<std::string> arguments = {},
                       const std::string& desktop = "") const {
    ScriptStart s = startOnSmallestScreen(KAPEDESIGN, std::move(arguments));
    return onDesktop(s, run, desktop);
  }
  // One command to the running designer: "status\nreply\n", or "" when no
  // designer answered.
  std::string command(std::vector<std::string> arguments, const std::string& desktop = "") const {
    ScriptStart s = start(DESIGNCMD, std::move(arguments));
    const ScriptRun run = testsupport::runScript(onDesktop(s, "cmd", desktop), "");
    return run.status == 0 ? run.out : "";
  }
  // True once the desktop's designer answers commands.
  bool waitForDesigner(const std::string& desktop = "", int seconds = 30) const {
    for (int i = 0; i < seconds * 5; ++i) {
      if (!command({"project", "get", "projectfilename"}, desktop).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }
  // True once the standard output of the designer's script run `run` (on
  // the account's desktop) holds the text: a step of the test waits for a
  // line of the script that must come first.
  bool waitForScriptOutput(const std::string& run, const std::string& text, int seconds = 60) const {
    for (int i = 0; i < seconds * 20; ++i) {
      if (testsupport::readFile(path() / run / "ui.out").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ScriptStart onDesktop(ScriptStart s, const std::string& run, const std::string& desktop) const {
    s.folder = path() / (desktop.empty() ? run : desktop + "-" + run);
    fs::create_directories(s.folder);
    s.workingDirectory = work();
    s.timeoutSeconds = 150;
    if (!desktop.empty()) {
      const fs::path runtime = path() / desktop;
      fs::create_directories(runtime);
      fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
      for (auto& [name, value] : s.environment)
        if (name == "XDG_RUNTIME_DIR") value = runtime.string();
    }
    return s;
  }
  // Ends the account's program of that name at once, as a crash would (or
  // by another signal, as the desktop ends a session).
  void kill(const std::string& programName, int signal = SIGKILL) const {
    for (int pid : programs()) {
      const std::string cmdline = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
      const std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
      if (fs::path(argv0).filename() == programName) ::kill(pid, signal);
    }
  }
};

// Where the test's pictures go (each looked at once).
std::string picture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// A designer running its script on a thread of the test.
std::future<ScriptRun> runInBackground(const ScriptStart& start, const std::string& script) {
  return std::async(std::launch::async, [start, script] { return testsupport::runScript(start, script); });
}

// A designer with a one-minute autosave timer, its project saved as
// app.ivg with the program source APP.WZN (and the side files given) and
// one frame the project has not saved.
struct AutosavingDesigner {
  fs::path autosave, profile;
  std::string app;
  std::future<ScriptRun> run;
};
AutosavingDesigner startAutosavingDesigner(DesignerAccount& account,
                                           const std::map<std::string, std::string>& sideFiles = {}) {
  AutosavingDesigner d;
  // A fresh account sets no product directory: the copies go under the
  // designer's folder in the user's data folder.
  d.autosave = account.home() / ".local" / "share" / "ostrin" / "kapedesign" / "Autosave";
  d.profile = account.home() / ".config" / "ostrin" / "designer.ini";
  fs::create_directories(d.profile.parent_path());
  std::ofstream(d.profile) << "Autosave\\Time=1\n";
  d.run = runInBackground(account.designer("first"), "");
  EXPECT_TRUE(account.waitForDesigner());
  d.app = (account.work() / "app.ivg").string();
  EXPECT_EQ(account.command({"project", "saveas", d.app}), "0\n1\n");
  // The program source as the editor link names it.
  std::ofstream(account.work() / "APP.WZN") << "     C     PRESS1        BEGACT\n";
  for (const auto& [name, text] : sideFiles) std::ofstream(account.work() / name) << text;
  // A change the project has not saved.
  const std::string made = account.command({"part", "createframe"});
  EXPECT_EQ(made.substr(0, 2), "0\n") << made;
  return d;
}

// The autosave folder holding both files, once the timer's run (a minute
// on) has written them; empty after 100 s.
fs::path awaitAutosaveHolding(const fs::path& autosave, const char* file, const char* design = "APP.ODF") {
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(autosave, ec))
      if (fs::exists(entry.path() / file) && fs::exists(entry.path() / design)) return entry.path();
  }
  return {};
}

std::map<std::string, std::string> filesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = testsupport::readFile(entry.path());
  return files;
}

TEST(KapedesignRoad, SecondStartHandsItsCommandLineToTheRunningDesigner) {
  DesignerAccount account;
  const fs::path trace = account.path() / "trace.txt";
  auto withTrace = [&](ScriptStart s) {
    s.environment.emplace_back("TOLQATRACE", trace.string());
    return s;
  };
  // The running designer opens the project it is asked to open, once.
  auto first = runInBackground(withTrace(account.designer("first")),
                               "wait 3000\nexpect Open the project\nclick Yes\nexpect p1.ivg\nwait 300\nquit\n");
  ASSERT_TRUE(account.waitForDesigner()) << testsupport::readFile(trace);
  const std::string p1 = (account.work() / "p1.ivg").string(), p2 = (account.work() / "p2.ivg").string();
  EXPECT_EQ(account.command({"project", "saveas", p1}), "0\n1\n");
  EXPECT_EQ(account.command({"project", "saveas", p2}), "0\n1\n");

  std::string p2Upper = p2;
  std::transform(p2Upper.begin() + p2Upper.rfind('/'), p2Upper.end(), p2Upper.begin() + p2Upper.rfind('/'),
                 ::toupper);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {p2Upper}, {"/NONGUI"}, {"p1.ivg"}}) {
    const ScriptRun second = testsupport::runScript(withTrace(account.designer("second", arguments)), "");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_LT(second.seconds, 30);
  }
  const ScriptRun run = first.get();
  EXPECT_EQ(run.status, 0) << testsupport::readFile(trace);

  const std::string log = testsupport::readFile(trace);
  // The later starts appended: the running designer's first lines are there.
  EXPECT_EQ(count(log, "command project saveas <"), 2u) << log;
  EXPECT_EQ(count(log, "command mainwindow showsetfocus <>"), 4u) << log;
  EXPECT_EQ(count(log, "command project get <ProjectFileName>"), 3u) << log;
  // Only the other project, made whole where it was typed, is asked for.
  EXPECT_EQ(count(log, "command project queryopen"), 1u) << log;
  EXPECT_EQ(count(log, "command project queryopen <" + p1 + ">"), 1u) << log;
  EXPECT_EQ(count(log, "command project open <" + p1 + ">"), 1u) << log;
}

TEST(KapedesignRoad, FirstStartOpensTheProjectItselfAndLocksIt) {
  DesignerAccount account;
  {
    auto maker = runInBackground(account.designer("maker"), "");
    ASSERT_TRUE(account.waitForDesigner());
    EXPECT_EQ(account.command({"project", "saveas", (account.work() / "shop.ivg").string()}), "0\n1\n");
    EXPECT_TRUE(fs::exists(account.work() / "SHOP.$LK"));
    account.kill("kapedesign");
    maker.get();
  }
  // Nothing runs: the start opens the project, taking over the lock file
  // the killed designer left; it is gone once the designer ends.
  const ScriptRun run = testsupport::runScript(account.designer("open", {"shop.ivg"}),
                                               "expect shop.ivg\ndump\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"WIN0000"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));
}

TEST(KapedesignRoad, ALockedProjectIsRefusedAndAKilledDesignersLockIsTakenOver) {
  DesignerAccount account;
  auto holder = runInBackground(account.designer("holder"), "");
  ASSERT_TRUE(account.waitForDesigner());
  const std::string p1 = (account.work() / "p1.ivg").string();
  ASSERT_EQ(account.command({"project", "saveas", p1}), "0\n1\n");
  const std::map<std::string, std::string> before = filesOf(account.work());
  ASSERT_EQ(before.count("P1.$LK"), 1u);

  // A designer on another desktop: the open of the locked project is
  // refused (it starts on a new project then), and so is a save into it.
  auto other = runInBackground(account.designer("other", {p1}, "desktop2"),
                               "expect Project locked.\nshot " + picture("kapedesign-locked.png") +
                                   "\nclick OK\nexpect Open Project\nshot " + picture("kapedesign-open.png") +
                                   "\nclick Cancel\n"
                               "expect Untitled\nexpect Project locked.\nclick OK\nexpect Project locked.\n"
                               "click OK\nexpect p1.ivg\nwait 300\n"
                               "shot " + picture("kapedesign-taken-over.png") + "\nquit\n");
  ASSERT_TRUE(account.waitForDesigner("desktop2", 40));
  EXPECT_EQ(account.command({"project", "saveas", p1}, "desktop2"), "0\n0\n");
  EXPECT_EQ(filesOf(account.work()), before) << "the locked project changed";
  // An open refused for the lock leaves the open project as it was.
  EXPECT_EQ(account.command({"project", "open", p1}, "desktop2"), "0\n0\n");
  EXPECT_EQ(account.command({"project", "get", "projectfilename"}, "desktop2"), "0\nUNTITLED\n");
  EXPECT_EQ(account.command({"part", "children"}, "desktop2"), "0\n11\n");

  // The holder dies: its lock file stays, free, and the other takes it.
  account.kill("kapedesign");
  holder.get();
  EXPECT_TRUE(fs::exists(account.work() / "P1.$LK"));
  EXPECT_EQ(account.command({"project", "open", p1}, "desktop2"), "0\n1\n");
  const ScriptRun run = other.get();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(account.work() / "P1.$LK"));
}

TEST(KapedesignRoad, AutosaveWritesItsCopiesOnTheTimerAndTheNextStartRecovers) {
  DesignerAccount account;
  AutosavingDesigner designer = startAutosavingDesigner(account);
  ASSERT_FALSE(testing::Test::HasFailure());
  const fs::path& profile = designer.profile;
  const std::string& app = designer.app;
  auto& first = designer.run;

  // The timer's run, a minute on: the project file, the unsaved design.
  const fs::path folder = awaitAutosaveHolding(designer.autosave, "APP.ivg");
  ASSERT_FALSE(folder.empty()) << "no autosave within 100 s: " << testsupport::readFile(account.path() / "first" / "ui.err");
  EXPECT_EQ(testsupport::readFile(folder / "APP.ivg"), testsupport::readFile(app));
  EXPECT_EQ(testsupport::readFile(folder / "APP.WZN"), "     C     PRESS1        BEGACT\n");
  EXPECT_NE(testsupport::readFile(profile).find("Autosave\\Unexpected termination=1"), std::string::npos);
  account.kill("kapedesign");
  first.get();

  // The next start asks; the desktop ends the designer while the question
  // shows, and the start after that asks again.
  auto asked = runInBackground(account.designer("asked"), "expect Recover the project\nshot " +
                                                              picture("kapedesign-recover-asked.png") +
                                                              "\ndump\nwait 10000\nwait 10000\nquit\n");
  ASSERT_TRUE(account.waitForScriptOutput("asked", "Recover the project"));
  account.kill("kapedesign", SIGTERM);
  asked.get();
  EXPECT_NE(testsupport::readFile(profile).find("Autosave\\Unexpected termination=1"), std::string::npos);

  // It opens the project with the frame the crash would have lost.
  const ScriptRun run = testsupport::runScript(
      account.designer("second"), "expect Recover the project\nclick Yes\nexpect app.ivg\ndump\n"
                                  "shot " + picture("kapedesign-recovered.png") + "\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count(run.out, "\"WIN0000"), 2u) << run.out;
  EXPECT_NE(testsupport::readFile(profile).find("Autosave\\Unexpected termination=0"), std::string::npos);
}

// A side file deleted from the project between two runs of the timer is
// gone from the autosave too: the recovery does not bring it back.
TEST(KapedesignRoad, ASideFileDeletedBetweenTwoAutosavesIsNotRecovered) {
  DesignerAccount account;
  AutosavingDesigner designer = startAutosavingDesigner(account, {{"APP.wzf", ":help.\n"}});
  ASSERT_FALSE(testing::Test::HasFailure());
  auto& first = designer.run;

  const fs::path folder = awaitAutosaveHolding(designer.autosave, "APP.wzf");
  ASSERT_FALSE(folder.empty()) << "no autosave within 100 s: " << testsupport::readFile(account.path() / "first" / "ui.err");

  // The help source goes from the project; the next run drops its copy.
  fs::remove(account.work() / "APP.wzf");
  bool dropped = false;
  for (int i = 0; i < 100 && !dropped; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    dropped = !fs::exists(folder / "APP.wzf");
  }
  ASSERT_TRUE(dropped) << "the second autosave kept the deleted file: "
                       << testsupport::readFile(account.path() / "first" / "ui.err");
  // The rest of the project is there again after the second run.
  for (int i = 0; i < 20 && !fs::exists(folder / "APP.ODF"); ++i) std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(fs::exists(folder / "APP.WZN"));
  EXPECT_TRUE(fs::exists(folder / "APP.ivg"));
  account.kill("kapedesign");
  first.get();

  const ScriptRun run = testsupport::runScript(account.designer("recover"),
                                               "expect Recover the project\nclick Yes\nexpect app.ivg\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The open project may start a help source of its own; the deleted text
  // does not come back.
  EXPECT_EQ(testsupport::readFile(account.work() / "APP.wzf").find(":help."), std::string::npos);
  EXPECT_EQ(testsupport::readFile(account.work() / "APP.WZN"), "     C     PRESS1        BEGACT\n");
}

// Program source typed into the editor and never saved: the timer's run
// writes the editor's text, not the file's, and a recovery after a crash
// puts that text in the project's source.
TEST(KapedesignRoad, AutosaveKeepsTheUnsavedSourceOfTheEditorForTheRecovery) {
  DesignerAccount account;
  const fs::path autosave = account.home() / ".local" / "share" / "ostrin" / "kapedesign" / "Autosave";
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  fs::create_directories(profile.parent_path());
  std::ofstream(profile) << "Autosave\\Time=1\n";
  const std::string app = (account.work() / "app.ivg").string();
  const ScriptRun made = testsupport::runScript(account.designer("new"), "expect Untitled\n"
                                                                         "click WIN000000B FrameWindowCanvas\n"
                                                                         "menu Project > Save\nexpect Save Project As\n"
                                                                         "key Ctrl+A\ntype " + app + "\nkey Enter\n"
                                                                         "expect app.ivg\nquit\n");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string saved = "     C     PRESS1        BEGACT\n";
  std::ofstream(account.work() / "APP.WZN") << saved;

  auto editing = runInBackground(account.designer("edit", {app}),
                                 "expect app.ivg\nmenu Project > Open the program source\nexpect BEGACT\n"
                                 "click AT 5 5 IN editarea\ntype KEPTWORD\nexpect KEPTWORD\n");
  fs::path copy;
  for (int i = 0; i < 100 && copy.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(autosave, ec))
      if (testsupport::readFile(entry.path() / "APP.WZN").find("KEPTWORD") != std::string::npos)
        copy = entry.path() / "APP.WZN";
  }
  ASSERT_FALSE(copy.empty()) << "no autosave of the editor's text within 100 s: "
                             << testsupport::readFile(account.path() / "edit" / "ui.err");
  EXPECT_NE(testsupport::readFile(copy).find("BEGACT"), std::string::npos) << testsupport::readFile(copy);
  // The run saves nothing of the user's: the source file is as it was.
  EXPECT_EQ(testsupport::readFile(account.work() / "APP.WZN"), saved);
  account.kill("kapedesign");
  editing.get();

  const ScriptRun run = testsupport::runScript(account.designer("recover"),
                                               "expect Recover the project\nclick Yes\nexpect app.ivg\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testsupport::readFile(account.work() / "APP.WZN"), testsupport::readFile(copy));
}

TEST(KapedesignRoad, ANewProjectIsSavedClosedAndOpenedAgain) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  const ScriptRun made = testsupport::runScript(
      account.designer("new"), "expect Untitled\nshot " + picture("kapedesign-new.png") +
                                   "\n"
                               "click WIN000000B FrameWindowCanvas\n"
                               "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
                                   shop + "\nkey Enter\nexpect shop.ivg\n"
                                          "shot " + picture("kapedesign-saved.png") + "\nquit\n");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(account.work() / "SHOP.ODF"));
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));
  // The saved design's part definitions for the build, beside it.
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.DUV").find("KAPESFrameWindow"), std::string::npos);
  const std::string projectFile = testsupport::readFile(shop);
  EXPECT_NE(projectFile.find("stub=SHOP"), std::string::npos) << projectFile;
  // The frame's size at the exit comes back at the next start.
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  std::string settings = testsupport::readFile(profile);
  EXPECT_NE(settings.find("Main window size=640 420\n"), std::string::npos) << settings;
  settings.replace(settings.find("Main window size=640 420"), 24, "Main window size=700 380");
  std::ofstream(profile) << settings;

  // Its window opened again in the design editor, as a plug-in asks for it.
  auto reopened = runInBackground(account.designer("open", {shop}),
                                  "expect shop.ivg\ndump\nexpect FrameWindowCanvas\nwait 500\nshot " +
                                      picture("kapedesign-reopened.png") + "\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  // The main window is dumped before the design window opens over it.
  EXPECT_TRUE(account.waitForScriptOutput("open", "\"shop.ivg\""));
  EXPECT_EQ(account.command({"part", "opendesignwindow", "11"}), "0\n\n");
  const ScriptRun opened = reopened.get();
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(count(opened.out, "\"WIN0000"), 1u) << opened.out;
  EXPECT_NE(opened.out.find("\"shop.ivg\" enabled 0,0 700x380"), std::string::npos) << opened.out;
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));
  // The opened project got its server definitions from the template.
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.RST").find("// DEFINE_SERVER"), std::string::npos);

  // Once more from a new project, through the project menu's recent entries.
  const ScriptRun recent = testsupport::runScript(
      account.designer("recent"), "expect Untitled\nclick WIN000000B FrameWindowCanvas\n"
                                  "menu Project > 1 " + shop + "\nexpect shop.ivg\nmenu Project\ndump\nkey Escape\n"
                                  "shot " + picture("kapedesign-recent.png") + "\nquit\n");
  EXPECT_EQ(recent.status, 0) << recent.err;
  EXPECT_NE(recent.out.find("menu \"1 " + shop + "\""), std::string::npos) << recent.out;
}

// A new project saved from the menu under the name.
void saveANewProject(DesignerAccount& account, const std::string& name) {
  const ScriptRun made = testsupport::runScript(
      account.designer("new"), "expect Untitled\nclick WIN000000B FrameWindowCanvas\n"
                               "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
                                   name + "\nkey Enter\nexpect " + fs::path(name).filename().string() + "\nquit\n");
  ASSERT_EQ(made.status, 0) << made.err;
}

// The open project chosen again from the recent entries opens again under
// the lock this designer holds: no "locked" refusal, and the lock file
// stays while the project is open.
TEST(KapedesignRoad, TheOpenProjectOpensAgainFromTheRecentEntries) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  ASSERT_NO_FATAL_FAILURE(saveANewProject(account, shop));

  auto again = runInBackground(account.designer("again", {shop}),
                               "expect shop.ivg\nclick WIN000000B FrameWindowCanvas\nmenu Project > 1 " + shop +
                                   "\nwait 1500\nexpect-not Project locked.\nexpect shop.ivg\ndump\nwait 3000\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_TRUE(account.waitForScriptOutput("again", "\"shop.ivg\""));
  EXPECT_TRUE(fs::exists(account.work() / "SHOP.$LK"));
  EXPECT_EQ(account.command({"project", "get", "projectfilename"}), "0\n" + shop + "\n");
  const ScriptRun run = again.get();
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("\"WIN0000"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));
}

// The current directory of the account's running designer; empty when
// none runs.
fs::path designerDirectory(const DesignerAccount& account) {
  for (int pid : account.programs()) {
    const std::string cmdline = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (fs::path(cmdline.substr(0, cmdline.find('\0'))).filename() != "kapedesign") continue;
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
  }
  return {};
}

// A project opened or saved under a name makes its run-time folder the
// designer's current directory, where the open dialog then starts; a
// project whose run-time folder is gone leaves the directory as it was.
TEST(KapedesignRoad, ANamedProjectWorksInItsRunTimeFolder) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  ASSERT_NO_FATAL_FAILURE(saveANewProject(account, shop));
  const fs::path other = account.work() / "other";
  fs::create_directories(other);
  const std::string moved = (other / "moved.ivg").string();

  auto run = runInBackground(account.designer("rundir", {shop}),
                             "expect shop.ivg\nwait 3000\nexpect moved.ivg\nmenu Project > Open...\n"
                             "expect Open Project\nexpect " + (other / "RT_WIN32" / "*.ivg").string() +
                                 "\nshot " + picture("kapedesign-open-rundir.png") + "\nclick Cancel\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(designerDirectory(account), account.work() / "RT_WIN32");
  // Save As moves the designer into the new project's run-time folder.
  EXPECT_EQ(account.command({"project", "saveas", moved}), "0\n1\n");
  EXPECT_EQ(designerDirectory(account), other / "RT_WIN32");
  const ScriptRun opened = run.get();
  EXPECT_EQ(opened.status, 0) << opened.err;

  // Without its run-time folder the project opens where the designer started.
  fs::remove_all(other / "RT_WIN32");
  auto without = runInBackground(account.designer("nodir", {moved}), "expect moved.ivg\nwait 3000\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(designerDirectory(account), account.work());
  EXPECT_EQ(without.get().status, 0);
}

// A design's strings come back from the designer's open and save as they
// were: a backslash is itself in a file the designer writes now, and a file
// written when strings escaped their backslashes still reads them right.
TEST(KapedesignRoad, ADesignsStringsSurviveTheDesignersOpenAndSave) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  const fs::path odf = account.work() / "SHOP.ODF";
  const ScriptRun made = testsupport::runScript(
      account.designer("new"), "expect Untitled\nclick WIN000000B FrameWindowCanvas\n"
                               "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
                                   shop + "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(made.status, 0) << made.err;
  const fs::path text = account.work() / "text.odf";
  const ScriptRun converted =
      testsupport::runScript(account.start(DESIGNDOC, {"convert", odf.string(), text.string(), "--text"}), "");
  ASSERT_EQ(converted.status, 0) << converted.err;
  const std::string written = testsupport::readFile(text);
  const std::string mark = "[Strings]=plain\r\n";
  ASSERT_TRUE(written.ends_with(mark)) << written;
  const std::string icon = "[IconFilePath]=\r\n";
  ASSERT_NE(written.find(icon), std::string::npos) << written;

  struct Case {
    const char* name;
    std::string iconLine;  // the frame's icon path in the file opened
    bool marked;
    std::string saved;     // its line in the file the designer saves
  };
  const Case cases[] = {
      {"written now", "[IconFilePath]=C:\\new\\rates.ico\r\n", true, "[IconFilePath]=C:\\new\\rates.ico\r\n"},
      {"written with backslash escapes", "[IconFilePath]=C:\\\\ICONS\\\\A.ICO\r\n", false,
       "[IconFilePath]=C:\\ICONS\\A.ICO\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = written;
    file.replace(file.find(icon), icon.size(), c.iconLine);
    if (!c.marked) file.resize(file.size() - mark.size());
    std::ofstream(odf, std::ios::binary | std::ios::trunc) << file;
    const ScriptRun saved = testsupport::runScript(
        account.designer("open", {shop}),
        "expect shop.ivg\nclick WIN000000B FrameWindowCanvas\nmenu Project > Save\n"
        "expect The project was saved\nwait 300\nquit\n");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    const std::string after = testsupport::readFile(odf);
    EXPECT_NE(after, file);  // saved: the file's version went up
    EXPECT_NE(after.find(c.saved), std::string::npos) << after;
    EXPECT_TRUE(after.ends_with(mark)) << after;
  }
}

// A project whose design file an older release wrote is refused: the
// message box tells the failure, and the information line behind it why.
TEST(KapedesignRoad, ADesignOfAnOlderReleaseIsRefusedAndTheInformationLineSaysWhy) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  ASSERT_NO_FATAL_FAILURE(saveANewProject(account, shop));
  std::ofstream(account.work() / "SHOP.ODF", std::ios::binary)
      << "[MinorVersion]=00040000\r\n[FileVersion]=1\r\n  BEGIN_OBJECT=GUIDO\r\n"
         "    MinorVersion=00060000\r\n    [PWindowID]=9\r\n    [Count]=0\r\n"
         "      BEGIN_OBJECT=NULL\r\n      END_OBJECT=NULL\r\n      BEGIN_OBJECT=NULL\r\n"
         "      END_OBJECT=NULL\r\n  END_OBJECT=GUIDO\r\n";
  const std::string old = testsupport::readFile(account.work() / "SHOP.ODF");
  const ScriptRun opened = testsupport::runScript(
      account.designer("old"), "expect Untitled\nclick WIN000000B FrameWindowCanvas\n"
                               "menu Project > Open...\nexpect Open Project\nkey Ctrl+A\ntype " + shop +
                                   "\nkey Enter\nexpect failure 1109\nexpect The design was made by an older release\nshot " +
                                   picture("kapedesign-older-release.png") + "\nclick OK\nwait 300\nquit\n");
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.ODF"), old);
}

TEST(KapedesignRoad, APushButtonsPressEventIsLinkedToItsActionSubroutineAndKeptAcrossAReopen) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  // The designer makes the button on its own command; the user links the
  // event on the parts list's pop-up menu and saves. (Pictures leave out
  // pop-up menus: the parts list's menu is pictured by its own test.)
  auto designing = runInBackground(
      account.designer("design"),
      "wait 3000\nexpect shop.ivg\nexpect OKBUTTON PushButton\nclick OKBUTTON PushButton\n"
      "shot " + picture("kapedesign-partslist.png") + "\npopup OKBUTTON PushButton\nexpect Events\n"
      "menu Events > PRESS\n"
      "expect " + actionLine("OKBUTTON", "PRESS", "ORDERS") + "\nshot " + picture("kapedesign-subroutine.png") +
      "\nclick OKBUTTON PushButton\nmenu Project > Save\nexpect The project was saved\nwait 300\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  ASSERT_EQ(account.command({"project", "saveas", shop}), "0\n1\n");
  ASSERT_EQ(account.command({"part", "children", "11"}), "0\n11.12\n");
  ASSERT_EQ(account.command({"part", "createchild", "11.12 KAPESPushButton"}), "0\n11.12.13\n");
  // Names short enough for the subroutine's name, given on the parts list.
  EXPECT_EQ(account.command({"part", "setname", "11 orders"}), "0\n1\n");
  EXPECT_EQ(account.command({"part", "setname", "11.12.13 OkButton"}), "0\n1\n");
  EXPECT_EQ(account.command({"part", "zoom", "11.12.13"}), "0\n\n");
  const ScriptRun designed = designing.get();
  ASSERT_EQ(designed.status, 0) << designed.err << designed.out;
  const std::string source = testsupport::readFile(account.work() / "SHOP.WZN");
  EXPECT_EQ(count(source, actionLine("OKBUTTON", "PRESS", "ORDERS")), 1u) << source;

  // Opened again: the link is there, and the event's menu item finds the
  // subroutine in the editor instead of writing a second one.
  auto reopened = runInBackground(
      account.designer("reopen", {shop}),
      "wait 3000\nexpect OKBUTTON PushButton\npopup OKBUTTON PushButton\nmenu Events > PRESS\n"
      "expect " + actionLine("OKBUTTON", "PRESS", "ORDERS") + "\nwait 300\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.command({"part", "zoom", "11.12.13"}), "0\n\n");
  EXPECT_EQ(account.command({"part", "linkedevents", "11.12.13"}), "0\nPRESS \n");
  EXPECT_EQ(account.command({"part", "actionsubroutines", "11.12.13"}), "0\nOKBUTTON+PRESS+ORDERS \n");
  const ScriptRun again = reopened.get();
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(count(testsupport::readFile(account.work() / "SHOP.WZN"), "OKBUTTON      BEGACT    PRESS"), 1u);
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));
}

// The palette's rows, in its default order: the entry field first, the
// push button the fourteenth; a click in the middle of a row picks it.
std::string pickPaletteRow(int row) { return "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n"; }

TEST(KapedesignRoad, PartsDroppedFromThePaletteAreSavedAndComeBack) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  // The new project's window is open in the design editor; its designed
  // frame window lies at its lower left. Two parts are dropped, a third
  // made by opening its entry.
  const ScriptRun made = testsupport::runScript(
      account.designer("palette"),
      // The day's product picture goes first.
      "expect Untitled\nwait 3500\n" + pickPaletteRow(0) + "drag palette to glasspane AT 40 300\nwait 300\n" +
          pickPaletteRow(13) + "drag palette to glasspane AT 40 350\nwait 300\n" +
          // Opened, the static text goes into the window's client area.
          "double AT 30 " + std::to_string(10 + 18 * 2) + " IN palette\nwait 300\nshot " +
          picture("kapedesign-palette-drops.png") +
          "\nclick WIN000000B FrameWindowCanvas\ndump\nshot " +
          picture("kapedesign-palette.png") +
          "\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
          "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("QTreeWidget \"palette\" \"\" enabled 0,46 60x"), std::string::npos) << made.out;
  const ScriptRun dumped = testsupport::runScript(
      account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  const std::size_t field = dumped.out.find("    KAPESEntryField\n");
  const std::size_t button = dumped.out.find("    KAPESPushButton\n");
  ASSERT_NE(field, std::string::npos) << dumped.out;
  ASSERT_NE(button, std::string::npos) << dumped.out;
  EXPECT_NE(dumped.out.find("      PartName=ENT", field), std::string::npos) << dumped.out;
  EXPECT_NE(dumped.out.find("      PartName=PSB", button), std::string::npos) << dumped.out;
  EXPECT_NE(dumped.out.find("    KAPESStaticText\n"), std::string::npos) << dumped.out;
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  const std::string settings = testsupport::readFile(profile);
  EXPECT_NE(settings.find("Palette object list= S KAPESEntryField kapectrr "), std::string::npos) << settings;
  EXPECT_NE(settings.find("Palette view=2\n"), std::string::npos) << settings;

  // Opened again with the palette shown in the catalog (made wide enough
  // for every page's tab), the window opened in the design editor as a
  // plug-in asks for it: both parts are there. From the catalog a frame
  // window goes onto the palette and a new one into the project.
  std::string inCatalog = settings;
  inCatalog.replace(inCatalog.find("Palette view=2"), 14, "Palette view=6");
  std::ofstream(profile) << inCatalog << "Catalog position=0 50\nCatalog size=760 400\n";
  auto reopened = runInBackground(
      account.designer("reopen", {shop}),
      "expect shop.ivg\nexpect Parts catalog\nexpect PushButton\nexpect EntryField\nwait 300\nshot " +
          picture("kapedesign-palette-reopened.png") + "\nclick Windows\nshot " + picture("kapedesign-catalog.png") +
          "\npopup FrameWindow\nclick Add to palette\npopup FrameWindow\nclick Create\nwait 500\n"
          "click WIN000000B FrameWindowCanvas\ndump\nmenu Project > Save\nwait 300\nquit\n");
  ASSERT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.command({"part", "opendesignwindow", "11"}), "0\n\n");
  const ScriptRun opened = reopened.get();
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_NE(opened.out.find(" FrameWindow\" row 1"), std::string::npos) << opened.out;
  const std::string after = testsupport::readFile(profile);
  const std::size_t list = after.find("Palette object list=");
  ASSERT_NE(list, std::string::npos) << after;
  const std::string palette = after.substr(list, after.find('\n', list) - list);
  EXPECT_EQ(palette.substr(palette.rfind(" S ")), " S KAPESFrameWindow kapectrr FrameWindow 1007") << palette;
  const ScriptRun saved = testsupport::runScript(
      account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  EXPECT_NE(saved.out.find("\nKAPESFrameWindow\n"), std::string::npos) << saved.out;
}

TEST(KapedesignRoad, ThePalettesKeysOrderAndRemoveItsEntries) {
  DesignerAccount account;
  // The entry field two places later, then taken off the palette.
  const ScriptRun run = testsupport::runScript(account.designer("keys"),
                                               "expect Untitled\nwait 3500\n" + pickPaletteRow(0) +
                                                   "key Ctrl+Down\nkey Ctrl+Down\nkey Ctrl+Up\nkey Ctrl+Down\n" +
                                                   pickPaletteRow(2) + "key Delete\nwait 200\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string settings = testsupport::readFile(account.home() / ".config" / "ostrin" / "designer.ini");
  EXPECT_NE(settings.find("Palette object list= S KAPESMultiLineEdit kapectrr MultiLineEdit 1018"
                          " S KAPESStaticText kapectrr StaticText 1028 S KAPESContainerControl "),
            std::string::npos)
      << settings;
  const std::size_t list = settings.find("Palette object list=");
  ASSERT_NE(list, std::string::npos);
  const std::string palette = settings.substr(list, settings.find('\n', list) - list);
  EXPECT_EQ(palette.find("KAPESEntryField"), std::string::npos) << palette;
}

// The share of light pixels (each channel above 180) in a rectangle of a
// picture.
double lightShare(const QImage& image, const QRect& area) {
  int light = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x, ++all) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 180 && c.green() > 180 && c.blue() > 180) ++light;
    }
  return all ? double(light) / all : 0;
}

// A colour a plug-in gives the canvas of a saved project's window changes
// the project (Exit asks whether to save it) and stays the canvas's: a
// field made before and a button made after keep their default colours.
TEST(KapedesignRoad, ACanvasColourFromAPlugInChangesTheProject) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string shot = picture("kapedesign-black-canvas.png");
  auto designing = runInBackground(account.designer("colour"),
                                   "expect Untitled\nwait 4000\nexpect PushButton\nwait 500\nshot " + shot +
                                       "\nclick WIN000000B FrameWindowCanvas\n"
                                       "menu Project > Exit\nexpect has changed. Save the changes?\nexpect Help\nshot " +
                                       picture("kapedesign-save-changes.png") + "\nclick Do not save\n");
  ASSERT_TRUE(account.waitForDesigner());
  ASSERT_EQ(account.command({"project", "saveas", shop}), "0\n1\n");
  ASSERT_EQ(account.command({"part", "children", "11"}), "0\n11.12\n");
  ASSERT_EQ(account.command({"part", "createchild", "11.12 KAPESEntryField"}), "0\n11.12.13\n");
  ASSERT_EQ(account.command({"part", "setrect", "11.12.13 150 100 100 30"}), "0\n\n");
  EXPECT_EQ(account.command({"part", "setcolor", "11.12 0 0 0 0 0"}), "0\n\n");
  EXPECT_EQ(account.command({"part", "getcolor", "11.12 0"}), "0\n0 0 0 0\n");
  ASSERT_EQ(account.command({"part", "createchild", "11.12 KAPESPushButton"}), "0\n11.12.14\n");
  EXPECT_EQ(account.command({"part", "getcolor", "11.12.14 0"}).substr(0, 4), "0\n1 ");
  ASSERT_EQ(account.command({"part", "opendesignwindow", "11 1"}), "0\n\n");
  const ScriptRun designed = designing.get();
  EXPECT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;

  // The design window: the canvas black, the field (at 150, 100 from the
  // bottom left) and the button (at the bottom left) light.
  const QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  const int bottom = image.height() - 10;
  EXPECT_LT(lightShare(image, QRect(280, 80, 100, 100)), 0.01);
  EXPECT_GT(lightShare(image, QRect(170, bottom - 120, 30, 10)), 0.6);
  EXPECT_GT(lightShare(image, QRect(20, bottom - 24, 100, 8)), 0.6);
}

// Select All (Ctrl+/) in a window that holds no part leaves the window
// selected: its handles stay at its edges (the one in the middle of the top).
TEST(KapedesignRoad, SelectAllInAnEmptyWindowKeepsTheWindowSelected) {
  DesignerAccount account;
  const std::string shot = picture("kapedesign-select-all.png");
  const ScriptRun run = testsupport::runScript(account.designer("selectall"),
                                               "expect Untitled\nwait 3500\nclick AT 100 100 IN glasspane\nwait 300\n"
                                               "key Ctrl+/\nwait 300\nshot " + shot + "\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull());
  EXPECT_LT(lightShare(image, QRect(image.width() / 2 - 2, 28, 4, 4)), 0.2);
  EXPECT_GT(lightShare(image, QRect(image.width() / 2 - 2, 60, 4, 4)), 0.8) << "the window's inside";
}

}  // namespace

namespace {

// A button dropped near the window's left edge goes to the middle of the
// window with the part menu's "Distribute in parent horizontally".
TEST(KapedesignRoad, DistributeInParentFromThePartsMenuCentresAButton) {
  DesignerAccount account;
  const std::string before = picture("kapedesign-distribute-before.png");
  const std::string after = picture("kapedesign-distribute-after.png");
  const ScriptRun run = testsupport::runScript(
      account.designer("distribute"),
      "expect Untitled\nwait 3500\n" + pickPaletteRow(13) +
          "drag palette to glasspane AT 40 350\nwait 300\nclick AT 45 355 IN glasspane\nwait 300\nshot " + before +
          "\nkey Shift+F10\nexpect Distribute in parent vertically\nmenu Distribute in parent horizontally\n"
          "wait 300\nshot " + after +
          "\nclick WIN000000B FrameWindowCanvas\nmenu Project > Exit\n"
          "expect The new project has changed. Save it under a name?\n"
          "click Do not save\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const QImage left(QString::fromStdString(before)), centred(QString::fromStdString(after));
  ASSERT_FALSE(left.isNull());
  ASSERT_FALSE(centred.isNull());
  const int middle = centred.width() / 2;
  const QRect atLeft(48, 380, 120, 20), inMiddle(middle - 60, 380, 120, 20);
  EXPECT_LT(lightShare(left, atLeft), 0.97) << "the button at the left";
  EXPECT_GT(lightShare(left, inMiddle), 0.99);
  EXPECT_GT(lightShare(centred, atLeft), 0.99) << "the button left the edge";
  EXPECT_LT(lightShare(centred, inMiddle), 0.97) << "the button in the middle";
}

}  // namespace

namespace {

// The designer's run of `steps` on the tick texts page of a slider made
// on command in a new project's window; the notebook is cancelled and the
// designer ends without saving.
ScriptRun onTickTextsPage(const std::string& name, const std::string& steps) {
  DesignerAccount account;
  auto designing = runInBackground(
      account.designer(name),
      "expect Untitled\nwait 4000\nexpect Tick Texts\nclick Tick Texts\nwait 300\n" + steps +
          "click Cancel\nwait 500\nclick WIN000000B FrameWindowCanvas\n"
          "menu Project > Exit\nexpect has changed. Save the changes?\nclick Do not save\n");
  EXPECT_TRUE(account.waitForDesigner());
  EXPECT_EQ(account.command({"project", "saveas", (account.work() / "shop.ivg").string()}), "0\n1\n");
  EXPECT_EQ(account.command({"part", "children", "11"}), "0\n11.12\n");
  EXPECT_EQ(account.command({"part", "createchild", "11.12 KAPESSlider"}), "0\n11.12.13\n");
  EXPECT_EQ(account.command({"part", "opensettings", "11.12.13"}), "0\n\n");
  return designing.get();
}

// The steps adding a tick through the tick text dialog.
std::string addTick(const char* number, const char* text) {
  return std::string("click Add...\nexpect Add a Tick Text - Settings\ntype ") + text + "\nkey Shift+Tab\ntype " +
         number + "\nkey Enter\nexpect " + number + " - " + text + "\n";
}

// A slider's tick texts page: a tick added through its dialog, copied with
// Ctrl+Insert and pasted with Shift+Insert, which opens the dialog with the
// pasted text as the number.
TEST(KapedesignRoad, APastedTickTextOpensTheTickDialogWithItsNumber) {
  const std::string shot = picture("kapedesign-tick-pasted.png");
  const ScriptRun run = onTickTextsPage(
      "ticks", addTick("1", "High") + "click 1 - High\nkey Ctrl+Insert\nkey Shift+Insert\n"
               "expect Add a Tick Text - Settings\nwait 300\ndump\nshot " + shot + "\nkey Escape\nwait 300\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("\"1 - High\" enabled"), std::string::npos) << "the number field holds the pasted text\n"
                                                                      << run.out;
}

// The tick texts page after Delete and after an add cancelled: no item is
// selected, and Change and Delete stay disabled until the user picks one.
TEST(KapedesignRoad, DeletingATickTextLeavesNoneSelectedAndACancelledAddSelectsNone) {
  const ScriptRun run = onTickTextsPage(
      "tickdelete", addTick("10", "High") + addTick("1", "Low") + addTick("5", "Mid") +
                        "click 5 - Mid\nclick Delete\nexpect-not 5 - Mid\nwait 300\ndump\n"
                        "click Add...\nexpect Add a Tick Text - Settings\nkey Escape\n"
                        "expect-not Add a Tick Text - Settings\nclick Tick Texts\nwait 300\ndump\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_EQ(count(run.out, "selected"), 0u) << run.out;
  EXPECT_EQ(count(run.out, "\"Change...\" disabled"), 2u) << run.out;
  EXPECT_EQ(count(run.out, "\"Delete\" disabled"), 2u) << run.out;
}

}  // namespace

namespace {

// The part of a "part children" answer's only line: "" when it holds none
// or more than one.
std::string onlyChild(const std::string& answer) {
  if (answer.rfind("0\n", 0) != 0) return "";
  const std::string lines = answer.substr(2);
  const std::size_t end = lines.find('\n');
  return end == std::string::npos || end + 1 != lines.size() ? "" : lines.substr(0, end);
}

// A menu bar made on the designer's command comes with its first item, a
// notebook page with a canvas with its canvas, as made in a design window.
TEST(KapedesignRoad, APartMadeOnCommandComesWithItsImplicitChild) {
  DesignerAccount account;
  const std::string shot = picture("kapedesign-implicit-children.png");
  auto designing = runInBackground(account.designer("implicit"),
                                   "expect Untitled\nwait 4000\nexpect MenuItem\nexpect PushButton\n"
                                   "wait 300\nshot " + shot + "\nclick WIN000000B FrameWindowCanvas\n"
                                   "menu Project > Exit\nexpect has changed. Save the changes?\n"
                                   "click Do not save\n");
  ASSERT_TRUE(account.waitForDesigner());
  ASSERT_EQ(account.command({"project", "saveas", (account.work() / "shop.ivg").string()}), "0\n1\n");
  struct Made {
    const char* parentClass;  // "" for the window itself
    const char* className;
    const char* childClass;  // null: no child
  };
  const Made made[] = {
      {"", "KAPESMenuBar", "KAPESMenuItem"},
      {"KAPESCanvas", "KAPESNotebook", nullptr},
      {"KAPESNotebook", "KAPESNotebookPageCanvas", "KAPESCanvas"},
      {"KAPESCanvas", "KAPESPushButton", nullptr},
  };
  std::map<std::string, std::string> partOfClass{{"", "11"}, {"KAPESCanvas", "11.12"}};
  for (const Made& m : made) {
    SCOPED_TRACE(m.className);
    const std::string answer =
        account.command({"part", "createchild", partOfClass[m.parentClass] + " " + m.className});
    ASSERT_EQ(answer.rfind("0\n", 0), 0u) << answer;
    const std::string part = answer.substr(2, answer.size() - 3);
    ASSERT_FALSE(part.empty());
    partOfClass[m.className] = part;
    EXPECT_EQ(account.command({"part", "classname", part}), "0\n" + std::string(m.className) + "\n");
    const std::string children = account.command({"part", "children", part});
    if (!m.childClass) {
      EXPECT_EQ(children, "0\n\n");
      continue;
    }
    const std::string child = onlyChild(children);
    ASSERT_FALSE(child.empty()) << children;
    EXPECT_EQ(account.command({"part", "classname", child}), "0\n" + std::string(m.childClass) + "\n");
  }
  const ScriptRun run = designing.get();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

// A page deleted on its notebook's Pages page leaves the design window
// with its glasses: the window shows the notebook with the other page, and
// nothing is refused on the way.
TEST(KapedesignRoad, APageDeletedOnThePagesPageLeavesTheDesignWindow) {
  DesignerAccount account;
  const std::string listed = picture("kapedesign-pages-listed.png");
  const std::string deleted = picture("kapedesign-pages-deleted.png");
  const std::string window = picture("kapedesign-pages-window.png");
  auto designing = runInBackground(
      account.designer("pages"),
      "expect Untitled\nwait 5000\nexpect Pages\nclick Pages\nexpect NPC0000011\nshot " + listed +
          "\nclick NPC0000011\nclick Delete\nwait 500\ndump\nshot " + deleted +
          "\nclick OK\nexpect-not Page with canvas\nwait 1000\ndump\nshot " + window +
          "\nclick WIN000000B FrameWindowCanvas\nmenu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_TRUE(account.waitForDesigner());
  const std::string notebook = account.command({"part", "createchild", "11.12 KAPESNotebook"});
  ASSERT_EQ(notebook.rfind("0\n", 0), 0u) << notebook;
  const std::string book = notebook.substr(2, notebook.size() - 3);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(account.command({"part", "createchild", book + " KAPESNotebookPageCanvas"}).rfind("0\n", 0), 0u);
  const std::string pages = account.command({"part", "children", book});
  ASSERT_EQ(account.command({"part", "opendesignwindow", "11"}), "0\n\n");
  ASSERT_EQ(account.command({"part", "opensettings", book}), "0\n\n");
  EXPECT_TRUE(account.waitForScriptOutput("pages", "Page with canvas"));
  const ScriptRun run = designing.get();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The page's glass went with it: the window shows the notebook's other page.
  EXPECT_EQ(count(run.out, "- tab \"Page\""), 1u) << run.out;
  EXPECT_EQ(count(run.out, "- item \"NPC0000011\""), 0u) << "the list after the delete" << run.out;
  EXPECT_EQ(pages, "0\n" + book + ".15 " + book + ".17\n");
}

// A maximum size applied, the project saved, then the page's undo: the
// project has changed again (the design differs from the file), and Exit
// asks whether to save it.
TEST(KapedesignRoad, UndoOfAMultiLineEditsMaximumAfterASaveChangesTheProject) {
  DesignerAccount account;
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string shot = picture("kapedesign-mle-undone.png");
  auto designing = runInBackground(
      account.designer("maxbytes"),
      "expect Untitled\nwait 4000\nexpect Settings\nclick Options\nexpect Maximum size (bytes):\nclick 65535\n"
      "key Ctrl+A\ntype 200\nclick General\nexpect-not Maximum size (bytes):\n"
      "click WIN000000B FrameWindowCanvas\nmenu Project > Save\nexpect The project was saved\n"
      "dump\nwait 3000\n"
      "click General\nclick Options\nexpect 200\nclick Undo page\nexpect 65535\nshot " + shot + "\n"
      "dump\nwait 3000\nclick OK\n"
      "expect-not Maximum size (bytes):\nclick WIN000000B FrameWindowCanvas\n"
      "menu Project > Exit\nexpect has changed. Save the changes?\nclick Do not save\n");
  ASSERT_TRUE(account.waitForDesigner());
  ASSERT_EQ(account.command({"project", "saveas", shop}), "0\n1\n");
  ASSERT_EQ(account.command({"part", "createchild", "11.12 KAPESMultiLineEdit"}), "0\n11.12.13\n");
  ASSERT_EQ(account.command({"part", "opensettings", "11.12.13"}), "0\n\n");
  // Saved with the applied maximum, then changed again by the undo.
  EXPECT_TRUE(account.waitForScriptOutput("maxbytes", "The project was saved"));
  EXPECT_EQ(account.command({"project", "issaverequired"}), "0\n0\n");
  EXPECT_TRUE(account.waitForScriptOutput("maxbytes", "Undo page"));
  EXPECT_EQ(account.command({"project", "issaverequired"}), "0\n1\n");
  const ScriptRun run = designing.get();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

}  // namespace
