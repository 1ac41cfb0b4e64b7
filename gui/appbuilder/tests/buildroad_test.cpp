// The build road: the staged builder started on a designer project in a
// fresh account, as the build flow starts it ("/B" from a shell), with the
// make launcher, the compiler stand-in and the events conversion it runs;
// the delivered application started under its name. Interactive starts are
// driven through the script player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QRect>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/lockfile.h"
#include "platform/win/sharedmemory.h"

namespace fs = std::filesystem;

namespace {

const char* kSource =
    "     D Value           S            256A\n"
    "      * Action subroutine\n"
    "     C     NAMECHG       BEGACT\n"
    "     C     'NAME'        GETATR    'TEXT'        Value\n"
    "     C                   ENDACT\n"
    "      * Action subroutine\n"
    "     C     OKPRESS       BEGACT\n"
    "     C     'CITY'        SETATR    'TEXT'        'Springfield'\n"
    "     C     'CITY'        GETATR    'TEXT'        Value\n"
    "     C     'pressed'     DSPLY     *EXT\n"
    "     C                   ENDACT\n";

class BuildRoad : public ::testing::Test {
protected:
  void SetUp() override {
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "ORDERS.DUV");
    definitions.replace(definitions.find("PartDefinitions"), 15, "ActionLinkParts 2 2 4\nPartDefinitions");
    write("ORDERS.DUV", definitions);
    write("ORDERS.ODF", "design");
    write("kapnctrl.tbl",
          "KAPESFrameWindow partrun CPP\nKAPESEntryField partrun CPP\nKAPESPushButton partrun CPP\n"
          "KAPESStaticText partrun CPP\n");
    write("ORDERS.WZN", kSource);
    write("ORDERS.WZF", ".panel 100 Orders\n<p>Entering an order.</p>\n.im MORE.WZF\n");
    write("MORE.WZF", ".panel 101 Customers\n<p>The customer's name.</p>\n");
    fs::create_directory(project() / "RT_WIN32");
  }
  fs::path project() const { return account_.work() / "Order entry"; }
  fs::path projectFile() const { return project() / "orders.ivg"; }
  void write(const std::string& name, const std::string& content) {
    fs::create_directories(project());
    std::ofstream(project() / name, std::ios::binary) << content;
  }
  void writeProjectFile(const std::string& options) {
    write("orders.ivg", "stub=ORDERS\ntitle=Orders\n" + (options.empty() ? "" : "buildoptions=" + options + "\n"));
  }
  testsupport::ScriptRun build(std::vector<std::string> options, const std::string& script = "",
                               const std::string& path = "") {
    std::vector<std::string> arguments = {projectFile().string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    auto start = account_.start(program_.string(), arguments);
    start.timeoutSeconds = 120;
    if (!path.empty()) start.environment.push_back({"PATH", path});
    start.environment.insert(start.environment.end(), environment_.begin(), environment_.end());
    if (!script.empty()) {
      std::ofstream(account_.path() / "build.ui") << script;
      start.environment.push_back({"OSTRIN_UI_SCRIPT", (account_.path() / "build.ui").string()});
    }
    return testsupport::runScript(start, "");
  }
  // The build's leftovers are gone, the designer's files stay.
  void expectTidy() {
    EXPECT_FALSE(fs::exists(project() / "_TMP_"));
    EXPECT_FALSE(fs::exists(project() / "MAKEFILE"));
    EXPECT_TRUE(fs::exists(project() / "ORDERS.DUV"));
    EXPECT_TRUE(fs::exists(project() / "ORDERS.WZN"));
  }
  fs::path picture(const std::string& name) const { return fs::path(PICTURES) / name; }
  // The running processes whose command line names the account's folder.
  std::vector<std::string> processesLeft() const {
    std::vector<std::string> left;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
      std::string line = testsupport::readFile(entry.path() / "cmdline");
      if (line.find(account_.path().string()) != std::string::npos) left.push_back(line);
    }
    return left;
  }

  testsupport::FreshAccount account_{"buildroad"};
  std::vector<std::pair<std::string, std::string>> environment_;  // set for every build
  fs::path program_ = fs::path(STAGE_DIR) / "bin" / "appbuilder";  // the builder a build starts
};

TEST_F(BuildRoad, ACompileErrorFailsTheBuildThenTheMendedProjectIsDeliveredAndRuns) {
  writeProjectFile("/GL 10");
  std::string wrong = kSource;
  wrong.insert(wrong.find("     C     'pressed'"), "     C     'NOSUCH'      SETATR    'TEXT'        'x'\n");
  write("ORDERS.WZN", wrong);
  const auto failed = build({"/B"});
  EXPECT_NE(failed.status, 0) << failed.out << failed.err;
  EXPECT_NE(testsupport::readFile(project() / "ORDERS.EVT").find("GUI0010 E 30"), std::string::npos);
  // A shell sees what failed and where its errors are.
  EXPECT_NE(failed.err.find("appbuilder: the build failed with "), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("its errors are in " + (project() / "ORDERS.EVT").string()), std::string::npos)
      << failed.err;
  EXPECT_FALSE(fs::exists(project() / "RT_WIN32" / "ORDERS.act"));
  EXPECT_TRUE(fs::exists(project() / "ORDERS.TRC"));  // a failed build keeps its trace
  expectTidy();
  EXPECT_EQ(build({"/B", "/CRIT"}).status, 100);

  // A help source with a panel twice fails the build, its error recorded.
  write("ORDERS.WZN", kSource);
  write("MORE.WZF", ".panel 100 Again\n");
  EXPECT_NE(build({"/B"}).status, 0);
  EXPECT_NE(testsupport::readFile(project() / "ORDERS.EVT").find("the panel 100 is there twice"), std::string::npos);
  write("MORE.WZF", ".panel 101 Customers\n<p>The customer's name.</p>\n");

  write("ORDERS.WZN", kSource);
  const auto built = build({"/B"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  const fs::path target = project() / "RT_WIN32";
  for (const char* name : {"ORDERS.DUV", "ORDERS.act", "libORDERS.so", "ORDERS.HLP"})
    EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
  EXPECT_EQ(testsupport::readFile(target / "ORDERS.HLP"),
            ".panel 100 Orders\n<p>Entering an order.</p>\n.panel 101 Customers\n<p>The customer's name.</p>\n");
  ASSERT_TRUE(fs::is_symlink(target / "ORDERS"));
  EXPECT_FALSE(fs::exists(project() / "ORDERS.TRC"));
  expectTidy();

  std::ofstream(account_.path() / "events") << "text NAME Al\nclick OK\n";
  auto start = account_.start((target / "ORDERS").string(),
                              {"--events", (account_.path() / "events").string(), "--shot", "MAIN",
                               picture("buildroad-application.png").string()});
  start.workingDirectory = target;
  const auto app = testsupport::runScript(start, "");
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("EVENT OK PRESS\nVALUE CITY TEXT 'Springfield'\npressed\n"), std::string::npos) << app.out;
}

TEST_F(BuildRoad, StopsBeforeTheBuild) {
  writeProjectFile("/GL 10");
  // A build of the project that runs holds its block.
  const fs::path runtime = account_.path() / "run" / "ostrin";
  fs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  {
    testsupport::ScopedEnv here{"OSTRIN_RUNTIME_DIR", runtime.string()};
    plat::SharedMemory running = plat::SharedMemory::create("TOLQABUILD_" + projectFile().string(), 8);
    const auto second = build({"/B"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("(8100-8240)"), std::string::npos) << second.err;
  }
  EXPECT_FALSE(fs::exists(project() / "MAKEFILE"));
  EXPECT_EQ(build({"/B"}).status, 0);  // the block went with its holder

  // A result that cannot be delivered (a folder in the way of the
  // definitions) fails the build and says why.
  fs::remove(project() / "RT_WIN32" / "ORDERS.DUV");
  fs::create_directories(project() / "RT_WIN32" / "ORDERS.DUV" / "inside");
  const auto blocked = build({"/B"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("appbuilder: A result of the build could not be delivered: "), std::string::npos)
      << blocked.err;
  EXPECT_NE(blocked.err.find("ORDERS.DUV"), std::string::npos) << blocked.err;
  fs::remove_all(project() / "RT_WIN32" / "ORDERS.DUV");

  fs::remove(project() / "RT_WIN32" / "ORDERS");
  fs::remove_all(project() / "RT_WIN32");
  const auto noTarget = build({"/B"});
  EXPECT_EQ(noTarget.status, 1);
  // Each stop names the folder or file it missed.
  EXPECT_NE(noTarget.err.find("The target directory " + (project() / "RT_WIN32").string() +
                              " does not exist. Make it and build again. (8100-8015)"),
            std::string::npos)
      << noTarget.err;
  EXPECT_FALSE(fs::exists(project() / "_TMP_"));
  fs::create_directory(project() / "RT_WIN32");
  fs::remove(project() / "ORDERS.WZN");
  const auto noSource = build({"/B"});
  EXPECT_EQ(noSource.status, 1);
  EXPECT_NE(noSource.err.find("The program source " + (project() / "ORDERS.WZN").string() +
                              " of the project does not exist. (8100-8009)"),
            std::string::npos)
      << noSource.err;
  write("orders.ivg", "not a project file\n");
  const auto unreadable = build({"/B"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("not a \"key=value\" line"), std::string::npos) << unreadable.err;
}

// A step beside the delivery that fails (a REXX interpreter that fails the
// events conversion, a user build command that cannot start) is told in the
// build's output; the build that delivered everything ends with 0 and its
// success notice.
TEST_F(BuildRoad, AFailingSideStepIsToldAndTheDeliveredBuildSucceeds) {
  const fs::path bin = account_.path() / "failing";
  fs::create_directories(bin);
  std::ofstream(bin / "rexx") << "#!/bin/sh\nexit 1\n";
  fs::permissions(bin / "rexx", fs::perms::owner_all);
  const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  write("orders.ivg", "stub=ORDERS\ntitle=Orders\nbuildoptions=/GL 10\nbuildcommand=" +
                          (account_.path() / "nosuchcommand").string() + "\n");
  const fs::path target = project() / "RT_WIN32";

  const auto batch = build({"/B"}, "", path);
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_NE(batch.err.find("appbuilder: A program of the build failed: rexx ended with 1"), std::string::npos)
      << batch.err;
  EXPECT_NE(batch.err.find("nosuchcommand"), std::string::npos) << batch.err;
  for (const char* name : {"ORDERS.DUV", "ORDERS.act", "libORDERS.so"})
    EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
  EXPECT_TRUE(fs::is_symlink(target / "ORDERS"));
  EXPECT_FALSE(fs::exists(project() / "ORDERS.TRC"));
  expectTidy();

  // Outside batch mode the status window shows the failure beside the notice.
  fs::remove(target / "ORDERS.act");
  const auto shown = build({}, "expect The build has completed successfully.\n"
                               "expect A program of the build failed: rexx ended with 1\nclick OK\n", path);
  EXPECT_EQ(shown.status, 0) << shown.out << shown.err;
  EXPECT_TRUE(fs::is_regular_file(target / "ORDERS.act"));
}

// The user stops a slow make with "Stop build": the make and its recipes
// end, the trace tells the stop, nothing is delivered and the leftovers go.
// Outside batch mode the builder ends with 0; in batch mode question 8132
// gives 99 for Yes and 98 for No.
TEST_F(BuildRoad, TheUserStopsTheBuildAndNothingIsDelivered) {
  writeProjectFile("/GL 10");
  const fs::path bin = account_.path() / "slow";
  fs::create_directories(bin);
  const std::string earlier = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  std::ofstream(bin / "make") << "#!/bin/sh\necho slow make\nsleep 30\nPATH='" + earlier + "' exec make \"$@\"\n";
  fs::permissions(bin / "make", fs::perms::owner_all);
  struct Case {
    std::vector<std::string> options;
    const char* answer;  // to question 8132
    int status;
  };
  const Case cases[] = {{{}, "", 0}, {{"/B"}, "click Yes\n", 99}, {{"/B"}, "click No\n", 98}};
  const fs::path target = project() / "RT_WIN32";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const auto stopped =
        build(c.options, std::string("expect slow make\nclick Stop build\n") + c.answer, bin.string() + ":" + earlier);
    EXPECT_EQ(stopped.status, c.status) << stopped.out << stopped.err;
    EXPECT_NE(testsupport::readFile(project() / "ORDERS.TRC").find("kapecspw: the build was stopped"),
              std::string::npos);
    for (const char* name : {"ORDERS.DUV", "ORDERS.act", "libORDERS.so", "ORDERS"})
      EXPECT_FALSE(fs::exists(fs::symlink_status(target / name))) << name;
    EXPECT_EQ(processesLeft(), std::vector<std::string>{});
    expectTidy();
  }
}

namespace {

// The rectangle of the first widget of a dump line that names `name`.
QRect dumpedPlace(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find("\"" + name + "\"");
  if (at == std::string::npos) return {};
  std::istringstream line(dump.substr(dump.find("enabled ", at) + 8));
  int x = 0, y = 0, width = 0, height = 0;
  char comma = 0, by = 0;
  line >> x >> comma >> y >> width >> by >> height;
  return QRect(x, y, width, height);
}

}  // namespace

// The output of a running build goes to the end of the area: the view
// follows it until the user scrolls away, then stays where the user put it
// while more comes; the area holds the whole output at the end.
TEST_F(BuildRoad, TheUsersViewOfTheOutputStaysWhileTheBuildGoesOn) {
  writeProjectFile("/GL 10");
  const fs::path bin = account_.path() / "slow";
  fs::create_directories(bin);
  const std::string earlier = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  std::ofstream(bin / "make") << "#!/bin/sh\ni=1\nwhile [ $i -le 120 ]; do echo \"line $i of the slow make\"; "
                                 "i=$((i+1)); sleep 0.05; done\nPATH='" + earlier + "' exec make \"$@\"\n";
  fs::permissions(bin / "make", fs::perms::owner_all);
  const std::string top = picture("buildroad-output-top.png").string();
  const std::string scrolled = picture("buildroad-scrolled.png").string();
  const std::string later = picture("buildroad-scrolled-later.png").string();
  // Home shows the first lines; a click low in the scroll bar's trough then
  // goes a page down.
  const auto built = build({},
                           "expect line 70 of the slow make\ndump\nclick AT 20 20 IN qt_scrollarea_viewport\n"
                           "key Home\nshot " + top + "\nclick AT 7 300 IN qt_scrollarea_vcontainer\n"
                           "shot " + scrolled + "\nwait 1000\nshot " + later +
                               "\nexpect The build has completed successfully.\nshot " +
                               picture("buildroad-output-end.png").string() +
                               "\nexpect line 1 of the slow make\nexpect line 120 of the slow make\nclick OK\n",
                           bin.string() + ":" + earlier);
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  const QRect view = dumpedPlace(built.out, "qt_scrollarea_viewport");
  ASSERT_FALSE(view.isEmpty()) << built.out;
  const QImage before(QString::fromStdString(scrolled));
  const QImage after(QString::fromStdString(later));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  EXPECT_FALSE(QImage(QString::fromStdString(top)).copy(view) == before.copy(view)) << "the user scrolled";
  EXPECT_TRUE(before.copy(view) == after.copy(view)) << "the view moved while the build went on";
}

// A project without windows is built into the run time's stub program under
// its name, which runs the program's initialization subroutine; an earlier
// executable of the project goes.
TEST_F(BuildRoad, AProjectWithoutWindowsGetsTheStubProgramAndRuns) {
  write("orders.ivg", "stub=ORDERS\ntitle=Orders\nnongui=1\nbuildoptions=/GL 10\n");
  write("ORDERS.DUV", "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n");
  write("ORDERS.WZN",
        "     D Total           S              5  0\n"
        "     C     *INZSR        BEGSR\n"
        "     C                   EVAL      Total = 2 + 3\n"
        "     C     Total         DSPLY     *EXT\n"
        "     C                   ENDSR\n");
  write("ORDERS.EXE", "an earlier program");
  const auto built = build({"/B"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  const fs::path target = project() / "RT_WIN32";
  ASSERT_TRUE(fs::is_symlink(target / "ORDERS"));
  EXPECT_EQ(fs::read_symlink(target / "ORDERS").filename(), "kapestb2");
  EXPECT_FALSE(fs::exists(project() / "ORDERS.EXE"));
  expectTidy();

  const auto run = [&] {
    auto start = account_.start((target / "ORDERS").string(), {});
    start.workingDirectory = target;
    return testsupport::runScript(start, "");
  };
  const auto ran = run();
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "5\n");

  // A program without the initialization subroutine has nothing to run.
  write("ORDERS.WZN", "     D Total           S              5  0\n");
  ASSERT_EQ(build({"/B"}).status, 0);
  const auto idle = run();
  EXPECT_EQ(idle.status, 1);
  EXPECT_NE(idle.err.find("kapestb2: the program of ORDERS has no initialization subroutine *INZSR to run"),
            std::string::npos)
      << idle.err;
}

// A project without build options asks for them first: Cancel ends the
// builder with 0 and nothing written; Build runs the build with them, and a
// successful build says so.
TEST_F(BuildRoad, TheOptionsPromptAndTheSuccessMessage) {
  writeProjectFile("");
  const auto cancelled = build({}, "expect Options of the application build of Orders:\nshot " +
                                       picture("buildroad-options.png").string() + "\nclick Cancel\n");
  EXPECT_EQ(cancelled.status, 0) << cancelled.err;
  EXPECT_FALSE(fs::exists(project() / "MAKEFILE"));
  EXPECT_FALSE(fs::exists(project() / "_TMP_"));

  const auto built = build({}, "expect Options of the application build of Orders:\nclick Build\n"
                               "expect The build has completed successfully.\nshot " +
                                   picture("buildroad-done.png").string() + "\nclick OK\n");
  EXPECT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_TRUE(fs::is_regular_file(project() / "RT_WIN32" / "ORDERS.act"));
}

// A build with the help cache asked for ("/HCU") says so in its status
// window, also when no cache folder is named.
TEST_F(BuildRoad, TheStatusWindowTellsTheHelpCache) {
  for (const char* options : {"/HCU", "/HCU /HCDIR \"\""}) {
    SCOPED_TRACE(options);
    writeProjectFile(options);
    const auto built = build({}, "expect The help is built from the cache directory.\nshot " +
                                     picture("buildroad-cache.png").string() +
                                     "\nexpect The build has completed successfully.\nclick OK\n");
    EXPECT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_TRUE(fs::is_regular_file(project() / "RT_WIN32" / "ORDERS.act"));
  }
}

// The project's trace held by another build, or a folder in its place:
// the build writes the builder's own trace beside it and ends, leaving what
// stood there and no process behind.
TEST_F(BuildRoad, ATraceThatCannotBeWrittenFallsBackToTheBuildersTrace) {
  writeProjectFile("/GL 10");
  std::string wrong = kSource;
  wrong.insert(wrong.find("     C     'pressed'"), "     C     'NOSUCH'      SETATR    'TEXT'        'x'\n");
  write("ORDERS.WZN", wrong);
  fs::create_directory(project() / "RT_WIN");
  const fs::path own = project() / "ORDERS.TRC";
  const fs::path fallback = project() / "TOLQABLD.TRC";
  const auto expectFallback = [&](const testsupport::ScriptRun& run, const std::string& why) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_LT(run.seconds, 30);
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("appbuilder: the build failed with "), std::string::npos) << run.err;
    const std::string trace = testsupport::readFile(fallback);
    EXPECT_EQ(trace.find(own.string() + why + ": the trace is " + fallback.string() + "\n"), 0u) << trace;
    EXPECT_NE(trace.find("ORDERS: compiling with options /GL 10"), std::string::npos) << trace;
    EXPECT_NE(testsupport::readFile(project() / "ORDERS.EVT").find("GUI0010 E 30"), std::string::npos);
    EXPECT_EQ(processesLeft(), std::vector<std::string>{});
    expectTidy();
  };

  fs::create_directories(own / "inside");
  expectFallback(build({"/WIN", "/B"}), " is not a file");
  EXPECT_TRUE(fs::is_directory(own / "inside"));
  fs::remove_all(own);
  fs::remove(fallback);

  write("ORDERS.TRC", "the other build's trace");
  {
    const auto other = plat::LockFile::takeExclusive(own.string() + ".lock");
    ASSERT_TRUE(other);
    expectFallback(build({"/WIN", "/B"}), " is held by another build");
  }
  EXPECT_EQ(testsupport::readFile(own), "the other build's trace");

  // Free again, the project's own trace is written and no hold is left.
  fs::remove(fallback);
  EXPECT_NE(build({"/WIN", "/B"}).status, 0);
  EXPECT_NE(testsupport::readFile(own).find("ORDERS: compiling"), std::string::npos);
  EXPECT_FALSE(fs::exists(fallback));
  EXPECT_FALSE(fs::exists(project() / "ORDERS.TRC.lock"));
}

// The events conversion reads only a file: a folder, a link to one or a
// missing trace ends it at once with 1 and nothing written.
TEST_F(BuildRoad, TheEventsConversionEndsOnATraceThatIsNoFile) {
  write("T.TRC", "make: *** [all] Error 2\n");
  fs::create_directories(project() / "FOLDER.TRC" / "inside");
  fs::create_directory_symlink(project() / "FOLDER.TRC", project() / "LINKED.TRC");
  fs::create_symlink(project() / "T.TRC", project() / "FILELINK.TRC");
  struct Case {
    const char* trace;
    int status;
  };
  for (const Case& c : {Case{"FOLDER.TRC", 1}, Case{"LINKED.TRC", 1}, Case{"NOSUCH.TRC", 1}, Case{"T.TRC", 0},
                        Case{"FILELINK.TRC", 0}}) {
    SCOPED_TRACE(c.trace);
    const fs::path events = project() / "ORDERS.EVT";
    fs::remove(events);
    auto start = account_.start((fs::path(STAGE_DIR) / "bin" / "kape2evt").string(),
                                {"\"" + (project() / c.trace).string() + "\"", "ORDERS", "0", events.string()});
    start.timeoutSeconds = 20;
    const auto run = testsupport::runScript(start, "");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status != 0) {
      EXPECT_NE(run.err.find("kape2evt: the trace cannot be read: " + (project() / c.trace).string()),
                std::string::npos)
          << run.err;
      EXPECT_FALSE(fs::exists(events));
    } else {
      EXPECT_NE(testsupport::readFile(events).find("BLD0001 E 30"), std::string::npos);
    }
  }
}

// A project whose file stub holds a blank builds with the installed
// template, and the delivered application runs under its name.
TEST_F(BuildRoad, AStubWithABlankBuildsAndRuns) {
  for (const char* ext : {".DUV", ".WZN", ".WZF", ".ODF"}) {
    fs::rename(project() / (std::string("ORDERS") + ext), project() / (std::string("MY APP") + ext));
  }
  write("my app.ivg", "stub=MY APP\ntitle=My app\nbuildoptions=/GL 10\n");
  auto start = account_.start((fs::path(STAGE_DIR) / "bin" / "appbuilder").string(),
                              {(project() / "my app.ivg").string(), "/B"});
  start.timeoutSeconds = 120;
  const auto built = testsupport::runScript(start, "");
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_EQ(built.err.find("A program of the build failed"), std::string::npos) << built.err;
  const fs::path target = project() / "RT_WIN32";
  for (const char* name : {"MY APP.DUV", "MY APP.act", "libMY APP.so", "MY APP.HLP"})
    EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
  EXPECT_FALSE(fs::exists(project() / "MY APP.TRC"));
  EXPECT_FALSE(fs::exists(project() / "MAKEFILE"));
  EXPECT_FALSE(fs::exists(project() / "_TMP_"));

  std::ofstream(account_.path() / "events") << "text NAME Al\nclick OK\n";
  auto run = account_.start((target / "MY APP").string(), {"--events", (account_.path() / "events").string()});
  run.workingDirectory = target;
  const auto app = testsupport::runScript(run, "");
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("pressed\n"), std::string::npos) << app.out;

  // A failed build of it gets its errors through the events conversion.
  std::string wrong = kSource;
  wrong.insert(wrong.find("     C     'pressed'"), "     C     'NOSUCH'      SETATR    'TEXT'        'x'\n");
  write("MY APP.WZN", wrong);
  const auto failed = testsupport::runScript(start, "");
  EXPECT_NE(failed.status, 0);
  EXPECT_EQ(failed.err.find("rexx ended"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("its errors are in " + (project() / "MY APP.EVT").string()), std::string::npos)
      << failed.err;
}

// A project whose files the designer (or the user) named with small-letter
// extensions builds from them as they are: the program source and the part
// definitions compiled, the help source in the designer's tagged form (the
// part help alone, then under a master help source imbedding it) compiled
// and delivered, and no file made beside the user's.
TEST_F(BuildRoad, TheProjectsFilesInSmallLettersAreBuiltAndTheirHelpDelivered) {
  writeProjectFile("/GL 10");
  fs::rename(project() / "ORDERS.WZN", project() / "orders.wzn");
  fs::rename(project() / "ORDERS.DUV", project() / "Orders.duv");
  fs::remove(project() / "ORDERS.WZF");
  fs::remove(project() / "MORE.WZF");
  const std::string partHelp =
      ":h1 res=100.Orders\n:p.\nEntering an order.\n.* the customers' panel\n:h1 res=101.Customers\n:p.\n"
      "&colon. the customer's name.\n";
  write("ORDERS.wzf", partHelp);
  const std::string compiled =
      ".panel 100 Orders\n\nEntering an order.\n.panel 101 Customers\n\n: the customer's name.\n";
  const fs::path target = project() / "RT_WIN32";
  for (const bool master : {false, true}) {
    SCOPED_TRACE(master ? "master help source" : "part help only");
    if (master) write("orders.ipf", ":userdoc.\n:h1. Orders\n:p. Orders.\n.im ORDERS.wzf\n:euserdoc.\n");
    fs::remove(target / "ORDERS.HLP");
    const auto built = build({"/B"});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    for (const char* name : {"ORDERS.DUV", "ORDERS.act", "libORDERS.so"})
      EXPECT_TRUE(fs::is_regular_file(target / name)) << name;
    EXPECT_EQ(testsupport::readFile(target / "ORDERS.HLP"), compiled);
    for (const char* made : {"ORDERS.WZN", "ORDERS.DUV", "ORDERS.WZF", "ORDERS.IPF", "_TMP_", "MAKEFILE"})
      EXPECT_FALSE(fs::exists(project() / made)) << made;
    EXPECT_EQ(testsupport::readFile(project() / "orders.wzn"), kSource);
    EXPECT_EQ(testsupport::readFile(project() / "ORDERS.wzf"), partHelp);
  }
}

// A project argument relative to the folder the builder starts in, as a
// shell gives it, builds: make, in the project directory, finds the project
// file by its absolute path.
TEST_F(BuildRoad, ARelativeProjectArgumentBuilds) {
  writeProjectFile("/GL 10");
  auto start = account_.start((fs::path(STAGE_DIR) / "bin" / "appbuilder").string(), {"Order entry/orders.ivg", "/B"});
  start.workingDirectory = account_.work();
  start.timeoutSeconds = 120;
  const auto built = testsupport::runScript(start, "");
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  for (const char* name : {"ORDERS.DUV", "ORDERS.act", "libORDERS.so", "ORDERS.HLP"})
    EXPECT_TRUE(fs::is_regular_file(project() / "RT_WIN32" / name)) << name;
  expectTidy();
}

// A run-time directory without the makefile template: the makefile is its
// first line only, and the make fails on it under the status window, which
// shows its output and offers its errors (declined here: OK would start the
// editor on them); from a shell the builder ends with the make's failure.
TEST_F(BuildRoad, AMissingTemplateFailsTheMakeInTheStatusWindow) {
  writeProjectFile("/GL 10");
  const fs::path runtime = account_.path() / "emptyrun";
  fs::create_directories(runtime / "system");
  environment_.push_back({"TOLQARUNDIR", runtime.string()});

  const auto batch = build({"/B"});
  EXPECT_EQ(batch.status, 2) << batch.out << batch.err;
  EXPECT_NE(batch.err.find("appbuilder: the build failed with 2"), std::string::npos) << batch.err;
  EXPECT_FALSE(fs::exists(project() / "RT_WIN32" / "ORDERS.act"));
  expectTidy();

  const auto shown = build({}, "expect No rule to make target\nshot " + picture("buildroad-notemplate.png").string() +
                                   "\nexpect The build has failed. Select OK to see the errors.\nclick Cancel\n");
  EXPECT_EQ(shown.status, 2) << shown.out << shown.err;
  expectTidy();
}

// A makefile that cannot be written (a folder in its place) stops the
// builder before the make, with a message box outside batch mode and the
// same text on standard error in it.
TEST_F(BuildRoad, AMakefileThatCannotBeWrittenStopsTheBuilder) {
  writeProjectFile("/GL 10");
  fs::create_directories(project() / "MAKEFILE" / "inside");
  const std::string text = "The build cannot start: cannot write " + (project() / "MAKEFILE").string();

  const auto batch = build({"/B"});
  EXPECT_EQ(batch.status, 1) << batch.out << batch.err;
  EXPECT_NE(batch.err.find("appbuilder: Application build of Orders " + text), std::string::npos) << batch.err;
  EXPECT_NE(batch.err.find("(8100-8246)"), std::string::npos) << batch.err;

  const auto shown = build({}, "expect " + text + "\nclick OK\n");
  EXPECT_EQ(shown.status, 1) << shown.out << shown.err;
  EXPECT_TRUE(fs::is_directory(project() / "MAKEFILE" / "inside"));
  EXPECT_FALSE(fs::exists(project() / "_TMP_"));
  EXPECT_FALSE(fs::exists(project() / "RT_WIN32" / "ORDERS.act"));
}

// "/ICONdefault" delivers the installed default icon as TOLQA$APP.ICO; an
// icon that cannot be copied leaves the build going and is told on
// standard error.
TEST_F(BuildRoad, TheApplicationIconIsDeliveredOrItsFailureTold) {
  const fs::path icon = project() / "RT_WIN32" / "TOLQA$APP.ICO";
  writeProjectFile("/NOIPF2RTF /ICONdefault");
  const auto built = build({"/B"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  const std::string delivered = testsupport::readFile(icon);
  ASSERT_GE(delivered.size(), 6u);
  EXPECT_EQ(delivered.substr(0, 4), std::string("\0\0\1\0", 4));  // an icon file
  EXPECT_EQ(delivered, testsupport::readFile(fs::path(STAGE_DIR) / "system" / "appexe.ico"));
  EXPECT_EQ(built.err.find("TOLQA$APP.ICO"), std::string::npos) << built.err;

  fs::remove(icon);
  const fs::path missing = account_.path() / "no such.ico";
  writeProjectFile("/NOIPF2RTF /ICON \"" + missing.string() + "\"");
  const auto told = build({"/B"});
  EXPECT_EQ(told.status, 0) << told.out << told.err;
  EXPECT_NE(told.err.find("appbuilder: " + icon.string() + ": the icon " + missing.string() + " cannot be copied"),
            std::string::npos)
      << told.err;
  EXPECT_FALSE(fs::exists(icon));
  EXPECT_TRUE(fs::is_regular_file(project() / "RT_WIN32" / "ORDERS.act"));
}

}  // namespace

// A Java build changes the user's existing applet page in place: each size
// value ends at a blank, a line end, a tag's "<" or ">" or the end of
// the page, and every byte outside the values and the markers stays.
TEST_F(BuildRoad, AJavaBuildKeepsTheExistingAppletPageAroundItsValues) {
  writeProjectFile("/GL 10");
  fs::create_directory(project() / "RT_JAVA");
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } pages[] = {
      {"a blank", "<P>mine</P> WIDTH = 640 HEIGHT = 77 >\nrest\n", "<P>mine</P> WIDTH = 300 HEIGHT = 300 >\nrest\n"},
      {"the tag's end", "<APPLET CODE = \"BrightloomRPG.class\" WIDTH = 640 HEIGHT = 77>\n<PARAM Embedded = \"Y\">\n",
       "<APPLET CODE = \"ORDERSApplet.class\" WIDTH = 300 HEIGHT = 300>\n<PARAM Embedded = \"N\">\n"},
      {"a line end", "WIDTH = 1\r\n<PARAM NAME = \"Embedded\" VALUE = \"Y\">\nHEIGHT = 2\nrest stays",
       "WIDTH = 300\r\n<PARAM NAME = \"Embedded\" VALUE = \"N\">\nHEIGHT = 300\nrest stays"},
      {"the page's end", "<P>WIDTH = 64</P>\nHEIGHT = 7", "<P>WIDTH = 300</P>\nHEIGHT = 300"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    write("ORDERS.htm", page.before);
    const auto built = build({"/JAVA", "/B"});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_EQ(testsupport::readFile(project() / "ORDERS.htm"), page.after);
  }
}

// The applet page templates come from the directory of the variable the
// builder's module code chooses: TOLQADIR for the installed builder (the
// KAPE variant), VARNODIR for a builder started under a name of another code.
TEST_F(BuildRoad, TheAppletTemplatesComeFromTheVariableOfTheModuleCode) {
  writeProjectFile("/GL 10");
  fs::create_directory(project() / "RT_JAVA");
  for (const char* variable : {"TOLQADIR", "VARNODIR"}) {
    const fs::path macros = account_.path() / variable / "MACROS";
    fs::create_directories(macros);
    std::ofstream(macros / "HTMTEM.HTM") << variable << " page of #FILESTUB#\n";
    std::ofstream(macros / "APPLET.HTM") << variable << " second page of #FILESTUB#\n";
    environment_.push_back({variable, (account_.path() / variable).string()});
  }
  // The product directory (TOLQADIR in either variant) holds the applet's run time.
  fs::create_directories(account_.path() / "TOLQADIR" / "java");
  fs::copy_file(fs::path(STAGE_DIR) / "java" / "vapplet.jar", account_.path() / "TOLQADIR" / "java" / "vapplet.jar");
  const fs::path otherCode = account_.path() / "bin" / "varnbuild";
  fs::create_directories(otherCode.parent_path());
  fs::create_symlink(program_, otherCode);
  const struct {
    fs::path program;
    const char* variable;
  } cases[] = {{program_, "TOLQADIR"}, {otherCode, "VARNODIR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.filename().string());
    fs::remove(project() / "ORDERS.htm");
    fs::remove(project() / "ORDERS_applet.htm");
    program_ = c.program;
    const auto built = build({"/JAVA", "/B"});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_EQ(testsupport::readFile(project() / "ORDERS.htm"), std::string(c.variable) + " page of ORDERS\n");
    EXPECT_EQ(testsupport::readFile(project() / "ORDERS_applet.htm"),
              std::string(c.variable) + " second page of ORDERS\n");
  }
}

namespace {

// The Java compiler of the machine, else the test is skipped (failed on CI,
// whose setup installs it).
bool javaCompilerFound() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"})
    if (fs::exists(fs::path(dir) / "javac")) return true;
  return false;
}

}  // namespace

// A Java build compiles the project's sources with the chosen compiler and
// the builder's class path: the application's class and the applet class
// are delivered and the published archive holds the class the page names;
// a source that does not compile fails the build.
TEST_F(BuildRoad, AJavaBuildCompilesTheClassesThePageNames) {
  if (!javaCompilerFound()) {
    if (testsupport::onCI()) FAIL() << "javac is not installed";
    GTEST_SKIP() << "javac is not installed";
  }
  const fs::path applet = account_.path() / "applet";
  fs::create_directories(applet);
  write("orders.ivg", "stub=ORDERS\ntitle=Orders\nbuildoptionsjava=/APPLETDIR " + applet.string() +
                          " /JC\"javac -g\"\n");
  fs::create_directory(project() / "RT_JAVA");
  write("ORDERS.java", "public class ORDERS {\n  public static void main(String[] a) {}\n}\n");

  const auto built = build({"/JAVA", "/B"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_TRUE(fs::is_regular_file(project() / "RT_JAVA" / "ORDERS.class"));
  EXPECT_TRUE(fs::is_regular_file(project() / "RT_JAVA" / "ORDERSApplet.class"));
  EXPECT_NE(testsupport::readFile(applet / "ORDERS.htm").find("ORDERSApplet.class"), std::string::npos);
  // The archive's directory names its entries as they are.
  const std::string archive = testsupport::readFile(applet / "ORDERS.jar");
  EXPECT_NE(archive.find("ORDERSApplet.class"), std::string::npos);
  EXPECT_NE(archive.find("ORDERS.class"), std::string::npos);

  write("ORDERS.java", "public class ORDERS {\n  int broken(\n}\n");
  const auto failed = build({"/JAVA", "/B"});
  EXPECT_NE(failed.status, 0) << failed.out << failed.err;
  EXPECT_NE(failed.err.find("appbuilder: the build failed with "), std::string::npos) << failed.err;
  const std::string trace = testsupport::readFile(project() / "ORDERS.TRC");
  EXPECT_NE(trace.find("byte code by javac -g"), std::string::npos) << trace;
  EXPECT_NE(trace.find("ORDERS.java:3: error"), std::string::npos) << trace;
  const auto shown = build({"/JAVA"}, "expect ORDERS.java:3: error\n"
                                      "expect The build has failed. Select OK to see the errors.\nclick Cancel\n");
  EXPECT_NE(shown.status, 0) << shown.out << shown.err;
}
