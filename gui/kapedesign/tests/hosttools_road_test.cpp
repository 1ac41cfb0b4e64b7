// The staged designer's host tools as a user walks them on a fresh account:
// a new project saved under a name, the default server chosen in the
// preferences (the project's server definitions follow it), then from the
// Host menu the host information notebook, the server logon tool (each a
// second time only comes forward) and the host import wizard; the Project
// menu opens the named project in the project organizer.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string hostToolsPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignHostToolsRoad, TheHostMenuStartsTheToolsOfTheProjectsServerDefinitions) {
  testsupport::FreshAccount account("kapedesign-hosttools-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "run";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 150;
  start.environment.emplace_back("OSTRIN_LIBRARY_PATH", std::string(HOSTINFO_DIR));
  // The main window takes the menus again through its parts list.
  const std::string back = "click WIN000000B FrameWindowCanvas\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start,
      "expect Untitled\nwait 3500\n" + back +
      "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\n" + back +
      "menu Options > User preferences...\nexpect User Preferences\n"
      "click AT 20 10 IN servername\ntype myhost\n"
      "click AT 20 10 IN serveralias\ntype qsys1\n"
      "click TCP/IP\nclick OK\nexpect-not User Preferences\n" + back +
      "menu Host > Host information...\nexpect Host Information\nexpect QSYS1\n"
      "shot " + hostToolsPicture("kapedesign-hostinformation.png") + "\n" + back +
      "menu Host > Host information...\nwait 300\ndump\n" + back +
      "menu Host > Server logon...\nexpect Server Logon\nexpect QSYS1 on myhost\n"
      "shot " + hostToolsPicture("kapedesign-serverlogon.png") + "\n" + back +
      "menu Host > Server list...\nexpect Host Servers\nclick Cancel\nexpect-not Host Servers\n" + back +
      "menu Host > Host import wizard...\nexpect Host Import Wizard\n"
      "shot " + hostToolsPicture("kapedesign-hostimportwizard.png") + "\n"
      "click Close\nexpect-not Host Import Wizard\n" + back + "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The second choice brought the open notebook forward.
  EXPECT_NE(run.out.find("\"hostinformation\" \"Host Information - "), std::string::npos) << run.out;
  // The notebook read the definitions the preferences wrote.
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.RST").find("SERVER_ALIAS_NAME( QSYS1 )"), std::string::npos);
}

// The Host menu's database references and connection console and the
// Help menu's online books: the dialog of the module code + "DBRF" for the
// project's server definitions, and
// each program of the tool set's bin, which this account has not, told so.
TEST(KapedesignHostToolsRoad, TheHostAndHelpMenusReachTheDatabaseReferencesTheConsoleAndTheBooks) {
  testsupport::FreshAccount account("kapedesign-hostbooks-road");
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "run";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 150;
  start.environment.emplace_back("OSTRIN_LIBRARY_PATH", std::string(DBREFERENCE_DIR));
  const std::string back = "click WIN000000B FrameWindowCanvas\n";
  std::string script = "expect Untitled\nwait 3500\n" + back +
                       "menu Host > Database references...\nexpect Database References\nexpect Server definitions:\n" +
                       back +
                       "menu Host > Connection console\nexpect The program hexlocons is not installed.\nclick OK\n";
  const char* books[] = {"User's guide",   "Programming guide", "Parts reference", "Building applications",
                         "Run-time guide", "Messages",          "Java guide",      "Host guide"};
  for (const char* book : books)
    script += back + "menu Help > " + book + "\nexpect The program merrowhelp is not installed.\nclick OK\n";
  const testsupport::ScriptRun run = testsupport::runScript(start, script + back + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

// A new project saved under the name of server definitions another
// application keeps in that folder: the designer asks before it replaces
// them; No keeps the file as it was (the project goes by it), Yes gives
// the new project's own.
TEST(KapedesignHostToolsRoad, ServerDefinitionsAlreadyUnderTheNewNameAreReplacedOnlyWhenTheUserSaysSo) {
  testsupport::FreshAccount account("kapedesign-theirdefinitions-road");
  const std::string theirs = "DEFINE_SERVER SERVER_ALIAS_NAME( PAYROLL )\n  REMOTE_LOCATION_NAME( payhost )\n";
  const struct {
    const char* answer;
    bool kept;
  } cases[] = {{"No", true}, {"Yes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const fs::path folder = account.work() / c.answer;
    fs::create_directories(folder);
    std::ofstream(folder / "SHOP.RST") << theirs;
    testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
    start.folder = account.path() / (std::string("run-") + c.answer);
    fs::create_directories(start.folder);
    start.workingDirectory = account.work();
    start.timeoutSeconds = 120;
    const std::string back = "click WIN000000B FrameWindowCanvas\n";
    const testsupport::ScriptRun run = testsupport::runScript(
        start, "expect Untitled\nwait 3500\n" + back + "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
                   (folder / "shop.ivg").string() + "\nkey Enter\nexpect The server definitions file " +
                   (folder / "SHOP.RST").string() + " is there already.\nshot " +
                   hostToolsPicture("kapedesign-replace-definitions.png") + "\nclick " + c.answer +
                   "\nexpect shop.ivg\n" + back + "quit\n");
    ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
    EXPECT_TRUE(fs::exists(folder / "SHOP.ODF"));
    const std::string now = testsupport::readFile(folder / "SHOP.RST");
    if (c.kept) {
      EXPECT_EQ(now, theirs);
    } else {
      EXPECT_NE(now.find("// DEFINE_SERVER"), std::string::npos) << now;
      EXPECT_EQ(now.find("PAYROLL"), std::string::npos) << now;
    }
  }
}

// A project whose server definitions are named in lower case (greet.rst):
// opening it makes no second file from the template, and the host
// information notebook reads the user's own.
TEST(KapedesignHostToolsRoad, DefinitionsNamedInLowerCaseAreTheProjectsOwn) {
  testsupport::FreshAccount account("kapedesign-lowercasedefinitions-road");
  for (const auto& e : fs::directory_iterator(SAMPLES_DIR))
    if (e.path().extension() != ".RST") fs::copy_file(e.path(), account.work() / e.path().filename());
  const std::string own =
      "DEFINE_SERVER  SERVER_ALIAS_NAME( PAYROLL )\n               REMOTE_LOCATION_NAME( payhost )\n"
      "               NETWORK_PROTOCOL(*TCP)\n";
  std::ofstream(account.work() / "greet.rst") << own;
  testsupport::ScriptStart start = designerStart(account, "run", {"greet.ivg"});
  start.environment.emplace_back("OSTRIN_LIBRARY_PATH", std::string(HOSTINFO_DIR));
  const std::string back = "click GREETWIN Greetings\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect greet.ivg\nwait 2000\n" + back + "menu Host > Host information...\nexpect Host Information\n"
                 "expect PAYROLL\nshot " + hostToolsPicture("kapedesign-hostinformation-own-definitions.png") +
                 "\n" + back + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_FALSE(fs::exists(account.work() / "GREET.RST")) << "no second file beside the user's";
  EXPECT_EQ(testsupport::readFile(account.work() / "greet.rst"), own);
}

// The dialog background of the preferences: the design window of a new
// project is white without it; ticked, the next start's new project shows
// its window with the dialog background.
TEST(KapedesignHostToolsRoad, TheDialogBackgroundPreferenceShowsInTheNextNewWindow) {
  testsupport::FreshAccount account("kapedesign-dialogbackground-road");
  const auto start = [&](const char* run) {
    testsupport::ScriptStart s = account.startOnSmallestScreen(KAPEDESIGN);
    s.folder = account.path() / run;
    fs::create_directories(s.folder);
    s.workingDirectory = account.work();
    s.timeoutSeconds = 120;
    return s;
  };
  const std::string white = hostToolsPicture("kapedesign-window-background.png");
  const std::string grey = hostToolsPicture("kapedesign-window-dialog-background.png");
  const testsupport::ScriptRun first = testsupport::runScript(
      start("first"), "expect Untitled\nwait 3500\nshot " + white +
                          "\nclick WIN000000B FrameWindowCanvas\n"
                          "menu Options > User preferences...\nexpect User Preferences\n"
                          "click Dialog background in design windows\nclick OK\nexpect-not User Preferences\n"
                          "click WIN000000B FrameWindowCanvas\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(testsupport::readFile(account.home() / ".config" / "ostrin" / "designer.ini").find("Dialog background=1\n"),
            std::string::npos);
  const testsupport::ScriptRun second = testsupport::runScript(
      start("second"), "expect Untitled\nwait 3500\nshot " + grey +
                           "\nclick WIN000000B FrameWindowCanvas\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err;
  // The middle of the window: the window colour, then the dialog's.
  const QImage before(QString::fromStdString(white)), after(QString::fromStdString(grey));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  const QColor was = before.pixelColor(before.width() / 2, before.height() / 2);
  const QColor is = after.pixelColor(after.width() / 2, after.height() / 2);
  EXPECT_EQ(was, QColor(Qt::white)) << was.name().toStdString();
  EXPECT_LT(is.lightness(), was.lightness()) << is.name().toStdString();
}

bool organizerRuns(const testsupport::FreshAccount& account) {
  for (int pid : account.programs()) {
    const std::string cmdline = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (fs::path(cmdline.substr(0, cmdline.find('\0'))).filename() == "kapeporg") return true;
  }
  return false;
}

// A named project opens in the project organizer from the Project menu: the
// organizer starts on the project file and lists the project's settings.
TEST(KapedesignHostToolsRoad, TheProjectMenuOpensTheNamedProjectInTheProjectOrganizer) {
  testsupport::FreshAccount account("kapedesign-organizer-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const fs::path organizerScript = account.path() / "organizer.ui";
  std::ofstream(organizerScript) << "expect Project Organizer - " << shop << "\nexpect stub=SHOP\nshot "
                                 << hostToolsPicture("kapedesign-project-organizer.png") << "\ndump\nquit\n";
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "run";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  start.environment.emplace_back("OSTRIN_UI_CHILD_SCRIPT", organizerScript.string());
  const std::string back = "click WIN000000B FrameWindowCanvas\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + back +
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\n" + back + "menu Project > Open in the project organizer\nwait 3000\n" +
                 back + "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int i = 0; i < 300 && organizerRuns(account); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(organizerRuns(account));
  EXPECT_TRUE(fs::exists(hostToolsPicture("kapedesign-project-organizer.png")));
  EXPECT_NE(run.out.find("\"projectorganizer\""), std::string::npos) << run.out;
}

}  // namespace
