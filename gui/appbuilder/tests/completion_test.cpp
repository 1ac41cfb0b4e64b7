/*
 * Runs completeBuild, the work done once a build's make has ended, on a throwaway project
 * directory and checks the result code, the delivered files, the test copies and what the user was
 * asked or told. CompletionProject lays out the directories, the built files and small shell
 * scripts that play the outside programs; ScriptedUi answers questions from a map and records the
 * calls. A test arranges settings and files first, calls complete, then reads settings.resultCode,
 * the disk and the ui. The scripts write their arguments or a marker beside themselves, which
 * shows how they were called. Output of the editor and of the user's command is polled for, as it
 * may appear after complete has returned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/completion.h"
#include "gui/appbuilder/tests/testhelpers.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "platform/win/process.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;
using appbuilder::CompletionUi;
using appbuilder::TargetKind;
using Answer = CompletionUi::Answer;

namespace {

// A question with no scripted answer gets Cancel, so an unexpected one cannot block a test; it
// still shows up in asked.
class ScriptedUi : public CompletionUi {
public:
  Answer ask(int number, const std::string& text) override {
    asked.push_back(number);
    // The hook runs before the answer is given, so a test can change the disk while the question
    // is open. The retry case frees the held file this way.
    if (onAsk) onAsk(number);
    return answers.count(number) ? answers[number] : Answer::Cancel;
  }
  void tell(int number, const std::string&) override { told.push_back(number); }
  // Reports are joined into one string: tests search it for a fragment, and an empty string means
  // that nothing was reported.
  void report(const std::string& text) override { reports += text + "\n"; }
  bool showErrorsInDesigner() override { return designerHasProject; }
  bool successNotificationOn() override { return true; }

  std::map<int, Answer> answers;
  std::function<void(int)> onAsk;
  bool designerHasProject = false;
  // Message numbers in the order of the calls. Tests compare whole vectors, so a repeated or
  // additional message fails them too.
  std::vector<int> asked, told;
  std::string reports;
};

// Members are initialised in the order of their declaration and proj is built from dir, so dir has
// to stay above it.
struct CompletionProject {
  testsupport::TempDir dir{"appbuilder-done"};
  BuildSettings settings;
  appbuilder::CompletionTools tools;
  fs::path proj = dir.path() / "proj";

  CompletionProject() {
    settings.projectDir = proj;
    settings.fileStub = "orders";
    settings.projectArgument = (proj / "orders.prj").string();
    settings.projectTitle = "Orders";
    settings.productDir = dir.path() / "product";
    settings.runtimeDir = dir.path() / "runtime";
    settings.targetDir = proj / "RT_WIN32";
    settings.application = true;
    fs::create_directories(settings.targetDir);
    fs::create_directories(settings.tempDir());
    fs::create_directories(settings.runtimeDir / "system");
    // Each built file holds its own name as its text, so a delivered copy shows where it came
    // from: an ORDERS.EXE reading "orders.EXE" was taken from the temporary directory.
    for (const char* name : {"orders.DLL", "orders.EXE", "orders.DUV", "orders.TXM", "orders.BND"})
      write(settings.tempDir() / name, name);
    // Same name as a built file but other text, so delivering this one in place of the built one
    // would be noticed.
    write(proj / "orders.DUV", "definitions");
    write(proj / "MAKEFILE", "all:\n");
    write(proj / "orders.RST", "servers");
    write(proj / "orders.TRC", "trace");
    // Lies in the target directory before the delivery, to show that the test copies do not simply
    // take over the whole directory.
    write(settings.targetDir / "MACRO.LOG", "log");
    write(settings.runtimeDir / "system" / "kapestb2", "stub program");
    // Marker files beside the script steer it and must exist before complete is called: events.src
    // is copied to the fifth argument, the events file, and rexx.fail makes it exit with 4. The
    // arguments go to rexx.args, one per line.
    tools.rexx = script("rexx",
                        "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/rexx.args\"\n"
                        "[ -f \"$(dirname \"$0\")/events.src\" ] && cp \"$(dirname \"$0\")/events.src\" \"$5\"\n"
                        "[ -f \"$(dirname \"$0\")/rexx.fail\" ] && exit 4\nexit 0\n");
    tools.eventsScript = dir.path() / "kape2evt";
    tools.sourceEditor = script("editor", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/editor.args\"\n");
  }
  static void write(const fs::path& file, const std::string& text) { plat::replaceFile(file, text); }
  // The scripts lie directly in the temporary directory, so their dirname "$0" is the place where
  // tests put markers and look for output.
  fs::path script(const std::string& name, const std::string& body) {
    return appbuildertest::writeScript(dir.path() / name, body);
  }
  // The outcome is left in settings.resultCode. A second call on the same project would start
  // without the temporary files and the makefile, so table tests build a new project for each row.
  void complete(ScriptedUi& ui, int result, bool stopped = false) {
    appbuilder::completeBuild(settings, ui, tools, result, stopped, proj / "orders.TRC");
  }
  std::string read(const fs::path& file) { return plat::readFileBytes(file); }
};

}  // namespace

TEST(CompleteBuild, ExitCodeTable) {
  struct Case {
    const char* name;
    int result;
    bool stopped, batch, critical, conversionFails;
    // Matters only when a stop meets batch mode; in the other rows the question is not asked.
    Answer stopAnswer;
    int expected;
    std::vector<int> told;
  };
  // A plain failure keeps make's code, here 2, while a critical one in batch becomes 100. A stop
  // in batch gives 99 for Yes and 98 for No, although make itself ended with 0.
  const std::vector<Case> cases = {
      {"delivered", 0, false, false, false, false, Answer::No, 0, {appbuilder::kMsgBuildSucceeded}},
      {"delivered in batch", 0, false, true, false, false, Answer::No, 0, {}},
      {"failed", 2, false, false, false, false, Answer::No, 2, {appbuilder::kMsgBuildFailed}},
      {"failed critical", 2, false, true, true, false, Answer::No, 100, {}},
      // The user's stop (its make ended with 1) keeps the code as it was
      // and delivers nothing.
      {"stopped", 1, true, false, false, false, Answer::No, 0, {}},
      {"stopped in batch, yes", 0, true, true, false, false, Answer::Yes, 99, {}},
      {"stopped in batch, no", 0, true, true, false, false, Answer::No, 98, {}},
      // A conversion that fails is told; the build delivered stays a success.
      {"conversion fails", 0, false, false, false, true, Answer::No, 0, {appbuilder::kMsgBuildSucceeded}},
      {"conversion fails, build failed", 2, false, false, false, true, Answer::No, 2, {appbuilder::kMsgBuildFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionProject project;
    project.settings.batch = c.batch;
    project.settings.critical = c.critical;
    if (c.conversionFails) CompletionProject::write(project.dir.path() / "rexx.fail", "");
    ScriptedUi ui;
    ui.answers[appbuilder::kMsgStopQuestion] = c.stopAnswer;
    project.complete(ui, c.result, c.stopped);
    EXPECT_EQ(project.settings.resultCode, c.expected) << ui.reports;
    EXPECT_EQ(ui.told, c.told);
    // Only a stop in batch mode leads to the question; a stop outside batch ends without one.
    EXPECT_EQ(ui.asked, c.stopped && c.batch ? std::vector<int>{appbuilder::kMsgStopQuestion} : std::vector<int>{});
    // The 4 is the exit code the script gives when rexx.fail exists. Rows without the marker must
    // not report it.
    EXPECT_EQ(c.conversionFails, ui.reports.find("ended with 4") != std::string::npos) << ui.reports;
    // Whatever the end, the temporary files go; a failure keeps its trace.
    EXPECT_FALSE(fs::exists(project.settings.tempDir()));
    EXPECT_FALSE(fs::exists(project.proj / "MAKEFILE"));
    EXPECT_TRUE(fs::exists(project.proj / "orders.DUV"));  // the designer's, read again next time
    // A failed conversion alone does not keep the trace: with result 0 and no stop it is deleted
    // as after any delivered build.
    EXPECT_EQ(fs::exists(project.proj / "orders.TRC"), c.result != 0 || c.stopped);
    // The code alone does not tell whether files were delivered: the "stopped" row ends with 0 as
    // well, hence the second condition.
    EXPECT_EQ(fs::exists(project.settings.targetDir / "ORDERS.DLL"), c.expected == 0 && !c.stopped);
  }
}

// The steps beside the delivery (the user's command, the deletes of the
// leftovers) tell of a failure in the build's output; the delivered build is
// still a success, with its notice.
TEST(CompleteBuild, SideStepFailuresAreToldAndLeaveTheSuccess) {
  struct Case {
    const char* name;
    std::function<void(CompletionProject&)> arrange;
    const char* told;
  };
  // A directory with something in it cannot be deleted by a plain remove. Unlike taking away
  // permissions, this also holds when the tests run as root.
  const auto inTheWay = [](const fs::path& file) {
    fs::remove(file);
    fs::create_directories(file / "inside");
  };
  const Case cases[] = {
      {"user command that cannot start",
       [](CompletionProject& p) { p.settings.userBuildCommand = (p.dir.path() / "nosuchcommand").string(); },
       "nosuchcommand"},
      {"trace that cannot be deleted", [&](CompletionProject& p) { inTheWay(p.proj / "orders.TRC"); }, "orders.TRC"},
      {"makefile that cannot be deleted", [&](CompletionProject& p) { inTheWay(p.proj / "MAKEFILE"); }, "MAKEFILE"},
  };
  for (const bool batch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (batch ? " in batch" : ""));
      CompletionProject project;
      project.settings.batch = batch;
      // Has to come after the project's constructor, which writes the files that are replaced
      // here, and before complete.
      c.arrange(project);
      ScriptedUi ui;
      project.complete(ui, 0);
      EXPECT_EQ(project.settings.resultCode, 0) << ui.reports;
      EXPECT_NE(ui.reports.find(c.told), std::string::npos) << ui.reports;
      // Batch mode drops only the notice; the report of the side step is expected in both modes.
      EXPECT_EQ(ui.told, batch ? std::vector<int>{} : std::vector<int>{appbuilder::kMsgBuildSucceeded});
      EXPECT_EQ(project.read(project.settings.targetDir / "ORDERS.DLL"), "orders.DLL");
      EXPECT_FALSE(fs::exists(project.settings.tempDir()));
    }
  }
}

TEST(CompleteBuild, EventsConversionGetsTheTraceAndEarlierErrorFlag) {
  CompletionProject project;
  // The record from an earlier run starts its line with ERROR, and the conversion is told of it by
  // the 1 in its fourth argument.
  CompletionProject::write(project.proj / "orders.EVT", "ERROR earlier\n");
  ScriptedUi ui;
  project.complete(ui, 0);
  // Five arguments, one per line: the conversion script, the trace, the stub, the flag and the
  // events file. The double quotes round the trace path are part of the argument itself.
  EXPECT_EQ(project.read(project.dir.path() / "rexx.args"),
            (project.dir.path() / "kape2evt").string() + "\n\"" + (project.proj / "orders.TRC").string() +
                "\"\norders\n1\n" + (project.proj / "orders.EVT").string() + "\n");
}

// A conversion that never ends is ended after the wait limit and told; the
// build goes on to its delivery, and no process is left.
TEST(CompleteBuild, AConversionThatNeverEndsIsEndedAfterTheLimit) {
  CompletionProject project;
  // With exec the sleep takes over the shell's process, so the recorded id is that of the program
  // that hangs. Without it the id would tell only of the shell, and a sleep left running would go
  // unnoticed.
  project.tools.rexx = project.script("rexx", "echo $$ > \"$(dirname \"$0\")/rexx.pid\"\nexec sleep 60\n");
  project.tools.waitLimit = std::chrono::seconds(1);
  ScriptedUi ui;
  const auto started = std::chrono::steady_clock::now();
  project.complete(ui, 0);
  // 20 seconds lies well above the limit of 1, for slow machines, and well below the 60 of the
  // sleep, so waiting for its natural end fails here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_NE(ui.reports.find("rexx was ended after 1 s"), std::string::npos) << ui.reports;
  EXPECT_EQ(project.settings.resultCode, 0) << ui.reports;
  EXPECT_EQ(project.read(project.settings.targetDir / "ORDERS.DLL"), "orders.DLL");
  const std::string pid = project.read(project.dir.path() / "rexx.pid");
  // It is not enough that complete stopped waiting; the process itself must be gone. stoul stops
  // at the line end that echo wrote.
  EXPECT_TRUE(plat::processEnded(static_cast<std::uint32_t>(std::stoul(pid))));
}

// The two settings work independently: the target kind decides whether test copies are made, and
// nonGui whether the program is the built EXE or a link to the stub program.
TEST(CompleteBuild, DeliveryByTargetKind) {
  struct Case {
    const char* name;
    TargetKind target;
    bool nonGui;
    const char* exe;  // nullptr: none
    bool testCopies;
  };
  const Case cases[] = {
      {"default target", TargetKind::Win32, false, "orders.EXE", true},
      {"/WIN target", TargetKind::Win, false, "orders.EXE", false},
      {"non-gui gets the stub program", TargetKind::Win32, true, nullptr, true},
      {"non-gui on the /WIN target", TargetKind::Win, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionProject project;
    project.settings.target = c.target;
    project.settings.nonGui = c.nonGui;
    // Its text differs from that of the built EXE, so the check of the target shows which of the
    // two was delivered. A project without windows has this one deleted.
    CompletionProject::write(project.proj / "orders.EXE", "built beside the source");
    ScriptedUi ui;
    project.complete(ui, 0);
    EXPECT_EQ(project.settings.resultCode, 0) << ui.reports;
    const fs::path t = project.settings.targetDir;
    EXPECT_EQ(project.read(t / "ORDERS.DLL"), "orders.DLL");
    if (c.exe) {
      EXPECT_EQ(project.read(t / "ORDERS.EXE"), c.exe);
    } else {
      EXPECT_FALSE(fs::exists(t / "ORDERS.EXE"));
    }
    // The program of one without windows is the run time's stub program.
    EXPECT_EQ(fs::is_symlink(t / "ORDERS"), c.nonGui);
    if (c.nonGui) {
      EXPECT_EQ(fs::read_symlink(t / "ORDERS"), project.settings.runtimeDir / "system" / "kapestb2");
    }
    EXPECT_EQ(project.read(t / "ORDERS.DUV"), "orders.DUV");
    EXPECT_EQ(project.read(t / "ORDERS.TXM"), "orders.TXM");
    // The server definitions come from the project directory, not from the temporary one, and are
    // delivered under the upper-case stub like the built files. The bind file below keeps its name
    // as it is.
    EXPECT_EQ(project.read(t / "ORDERS.RST"), "servers");
    EXPECT_EQ(project.read(t / "orders.BND"), "orders.BND");
    // The project has no help file; that neither produces one nor spoils the result code.
    EXPECT_FALSE(fs::exists(t / "ORDERS.HLP"));
    EXPECT_EQ(fs::exists(project.proj / "orders.EXE"), !c.nonGui);
    const fs::path test = project.settings.productDir / "TEST";
    EXPECT_EQ(fs::exists(test / "ORDERS.DLL"), c.testCopies);
    // exists follows a link, so this holds for a link that leads to the stub program as well as
    // for a copy of it.
    EXPECT_EQ(fs::exists(test / "ORDERS"), c.testCopies && c.nonGui);
    EXPECT_EQ(fs::exists(test / "orders.BND"), false);  // bind files come after the test copies
    EXPECT_FALSE(fs::exists(test / "MACRO.LOG"));
  }
}

// The project's own files are found whatever the letter case of their
// names: the server definitions go out under the stub's name and stay, an
// earlier program of a project without windows goes.
TEST(CompleteBuild, TheProjectsFilesInAnotherLetterCaseAreItsOwn) {
  CompletionProject project;
  project.settings.nonGui = true;
  // Only the letter case changes, so on a case-sensitive file system a lookup of the exact name
  // orders.RST would miss the file.
  fs::rename(project.proj / "orders.RST", project.proj / "Orders.rst");
  CompletionProject::write(project.proj / "ORDERS.exe", "built beside the source");
  ScriptedUi ui;
  project.complete(ui, 0);
  EXPECT_EQ(project.settings.resultCode, 0) << ui.reports;
  EXPECT_EQ(project.read(project.settings.targetDir / "ORDERS.RST"), "servers");
  EXPECT_EQ(project.read(project.proj / "Orders.rst"), "servers");
  EXPECT_FALSE(fs::exists(project.proj / "ORDERS.exe"));
  EXPECT_TRUE(fs::is_symlink(project.settings.targetDir / "ORDERS"));
}

TEST(CompleteBuild, UserAndSharedTestDirectories) {
  CompletionProject project;
  // This directory is left for completeBuild to create, while the shared one is made by the test.
  // Naming a user directory replaces TEST under the product directory, which must then not appear.
  project.settings.userTestDir = project.dir.path() / "mytest";
  project.settings.sharedTestDir = project.dir.path() / "shared";
  fs::create_directories(project.settings.sharedTestDir);
  ScriptedUi ui;
  project.complete(ui, 0);
  EXPECT_EQ(project.read(project.dir.path() / "mytest" / "ORDERS.EXE"), "orders.EXE");
  EXPECT_EQ(project.read(project.dir.path() / "shared" / "ORDERS.EXE"), "orders.EXE");
  EXPECT_FALSE(fs::exists(project.settings.productDir / "TEST"));
}

// A shared test directory the user cannot write to is passed over: no
// question per file and the delivered build keeps its success.
TEST(CompleteBuild, SharedTestDirectoryThatCannotBeWrittenIsPassedOver) {
  CompletionProject project;
  const fs::path shared = project.dir.path() / "shared";
  fs::create_directories(shared);
  // The directory can still be listed and entered, but no file can be created in it.
  fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write whatever the permission bits say, so the case cannot be set up for that user.
  // GTEST_SKIP leaves the test at once, so the permissions are restored before it.
  if (::access(shared.c_str(), W_OK) == 0) {
    fs::permissions(shared, fs::perms::owner_all);
    GTEST_SKIP() << shared << " stays writable for this user (root)";
  }
  project.settings.sharedTestDir = shared;
  ScriptedUi ui;
  project.complete(ui, 0);
  fs::permissions(shared, fs::perms::owner_all);
  EXPECT_EQ(ui.asked, std::vector<int>{});
  EXPECT_EQ(project.settings.resultCode, 0);
  EXPECT_TRUE(fs::is_empty(shared));
  EXPECT_EQ(project.read(project.settings.targetDir / "ORDERS.EXE"), "orders.EXE");
}

// A result that cannot be replaced: batch mode stops the delivery with 1;
// otherwise the user may retry once the file is free, or cancel (1).
TEST(CompleteBuild, ResultThatCannotBeReplaced) {
  struct Case {
    const char* name;
    bool batch;
    Answer answer;
    int expected;
    // Whether the steps after the program's copy happen, seen by the ORDERS.DUV file and by the
    // user's command having run.
    bool laterFiles;
  };
  const Case cases[] = {
      {"batch", true, Answer::Retry, 1, false},
      {"retry", false, Answer::Retry, 0, true},
      {"cancel", false, Answer::Cancel, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionProject project;
    project.settings.batch = c.batch;
    project.settings.userBuildCommand = project.script("usercmd", "touch \"$(dirname \"$0\")/ran\"\n").string();
    const fs::path held = project.settings.targetDir / "ORDERS.EXE";
    // A directory with content under the program's name cannot be overwritten by a file, which
    // makes the copy fail for any user.
    fs::create_directories(held);
    CompletionProject::write(held / "inside", "a directory in the way");
    ScriptedUi ui;
    ui.answers[appbuilder::kMsgHeldFile] = c.answer;
    // The directory goes away while the question is open, so the copy made after Retry succeeds
    // and the question is asked once. After Cancel it stays in the way.
    ui.onAsk = [&](int number) {
      if (number == appbuilder::kMsgHeldFile && c.answer == Answer::Retry) fs::remove_all(held);
    };
    project.complete(ui, 0);
    EXPECT_EQ(project.settings.resultCode, c.expected) << ui.reports;
    EXPECT_EQ(ui.asked, c.batch ? std::vector<int>{} : std::vector<int>{appbuilder::kMsgHeldFile});
    EXPECT_EQ(fs::exists(project.settings.targetDir / "ORDERS.DUV"), c.laterFiles);
    // A copy that succeeds on the retry leaves no report; the first attempt is known only from the
    // question.
    EXPECT_EQ(ui.reports.empty(), c.expected == 0) << ui.reports;
    // The failed copy is reported under the builder's text for a failed file operation.
    if (c.expected != 0) {
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // that the reports begin with this text.
      EXPECT_EQ(ui.reports.rfind(appbuilder::builderText(appbuilder::kMsgFileOperationFailed) + " ", 0), 0u)
          << ui.reports;
    }
    EXPECT_EQ(ui.told.empty(), c.expected != 0);  // no success notice after a failure
    // Waits up to 2 seconds (100 times 20 ms) for the command's marker, and only where it is
    // expected. The other rows check at once that it is absent.
    for (int i = 0; i < 100 && c.laterFiles && !fs::exists(project.dir.path() / "ran"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fs::exists(project.dir.path() / "ran"), c.laterFiles);
  }
}

// The question takes the place of the failure notice: a row has either kMsgShowErrors asked or
// kMsgBuildFailed told, not both.
TEST(CompleteBuild, FailedBuildOffersItsErrors) {
  struct Case {
    const char* name;
    const char* events;
    Answer answer;
    bool designerHasProject;
    bool editorStarted;
    std::vector<int> asked, told;
  };
  const int show = appbuilder::kMsgShowErrors;
  const std::vector<Case> cases = {
      {"errors, OK", "WARN x\nERROR 10 line 3\n", Answer::Ok, false, true, {show}, {}},
      {"errors, OK, designer shows them", "ERROR 10 line 3\n", Answer::Ok, true, false, {show}, {}},
      {"errors, Cancel", "ERROR 10 line 3\n", Answer::Cancel, false, false, {show}, {}},
      {"no error record", " ERROR indented\nWARN x\n", Answer::Ok, false, false, {}, {appbuilder::kMsgBuildFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionProject project;
    // The rexx script copies this to the project's events file during complete, so the errors are
    // found only if the events are read after the conversion.
    CompletionProject::write(project.dir.path() / "events.src", c.events);
    ScriptedUi ui;
    ui.answers[show] = c.answer;
    ui.designerHasProject = c.designerHasProject;
    project.complete(ui, 3);
    EXPECT_EQ(project.settings.resultCode, 3);
    EXPECT_EQ(ui.asked, c.asked);
    EXPECT_EQ(ui.told, c.told);
    const fs::path args = project.dir.path() / "editor.args";
    for (int i = 0; i < 100 && c.editorStarted && !fs::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The editor starts only when the answer is OK and the designer does not show the errors
    // itself.
    ASSERT_EQ(fs::exists(args), c.editorStarted);
    if (c.editorStarted) {
      EXPECT_EQ(project.read(args), "/MERROW\n/E\n" + (project.proj / "orders.EVT").string() + "\n");
    }
    EXPECT_FALSE(fs::exists(project.settings.targetDir / "ORDERS.DLL"));
  }
}

// The user's command gets the project's values as separate arguments, so
// quotes and blanks in them cannot split or join arguments.
TEST(CompleteBuild, UserBuildCommandGetsArgumentsAsTheyAre) {
  CompletionProject project;
  // The blank in the file name is deliberate: the command setting has to be split by its quotes,
  // not at each blank.
  const fs::path command = project.script("user cmd", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/user.args\"\n");
  project.settings.userBuildCommand = "\"" + command.string() + "\" --first";
  // A shell given this title as plain text would drop the quotes and take the part after the
  // semicolon as a second command. Here it must arrive as one argument.
  project.settings.projectTitle = "My \"quoted\" app; rm -rf x";
  ScriptedUi ui;
  project.complete(ui, 0);
  const fs::path args = project.dir.path() / "user.args";
  for (int i = 0; i < 100 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(args));
  // The shell creates the file for the redirection before printf writes to it, so a file that
  // exists may still be empty; this allows up to another second for the text.
  for (int i = 0; i < 50 && project.read(args).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The command's own argument comes first, then the title, the project directory, the stub, the
  // project directory again, the target directory and the test directory, which is the product's
  // TEST as no user directory is set.
  EXPECT_EQ(project.read(args), "--first\nMy \"quoted\" app; rm -rf x\n" + project.proj.string() + "\norders\n" +
                                    project.proj.string() + "\n" + project.settings.targetDir.string() + "\n" +
                                    (project.settings.productDir / "TEST").string() + "\n");
}
