// Local actions through the command shell: one command per row, run in the
// project's local directory by the stand-in interpreter, output in the
// command monitor, a failing command ending the run.
#include "workbench/projectdesk/actionrun.h"

#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

namespace {

// Fixture whose rows stand for real files in a temporary directory that is also the directory the
// commands run in. A test can therefore judge a command by the monitor's text and by the files it
// left behind.
class LocalRun : public ::testing::Test {
protected:
  LocalRun() {
    resetProjectOptions(context_.options);
    runner_.localDirectory = IString(work_.path().string());
    // Bounds a hanging command, so a failure ends the test instead of blocking it.
    runner_.localCommandLimit = std::chrono::seconds(20);
    listing_ = std::make_unique<detailsListObject>(IString(work_.path().string() + "/*"), kFilterLoc, "LOCAL");
  }
  // Writes the file before making its row. The stream is a temporary that closes at the end of its
  // statement, so the content is on disk when a command reads it.
  projDetailsObject* fileRow(const std::string& name, const std::string& content) {
    std::ofstream(work_.path() / name) << content;
    rows_.push_back(std::make_unique<projDetailsObject>(listing_.get(), IString(work_.path().string()),
                                                        IString(name), "", "", "", ""));
    return rows_.back().get();
  }
  // Selection turns the action and its rows into the list that runActionList then works through.
  // The result is false as soon as a command fails or is stopped.
  bool run(const char* command, const std::vector<projDetailsObject*>& rows) {
    RunAction action;
    action.name = "Show";
    action.command = command;
    std::vector<RunListItem> list;
    IString busy;
    EXPECT_EQ(runner_.requestSelection(action, rows, context_, list, busy), ActionRunner::Request::queued);
    return runner_.runActionList(list, action);
  }

  // Declared first so that the directory exists for the constructor's body and is removed only
  // after the runner and the rows are gone.
  testsupport::TempDir work_{"localrun"};
  ActionContext context_;
  CommandMonitor monitor_;
  ActionRunner runner_{monitor_};
  std::unique_ptr<detailsListObject> listing_;
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
};

TEST_F(LocalRun, AnActionOnTwoRowsRunsOneCommandEachInTheLocalDirectory) {
  projDetailsObject* first = fileRow("one.c", "first file\n");
  projDetailsObject* second = fileRow("two words.c", "second\tfile  \n");
  ASSERT_TRUE(run("cat &F", {first, second}));
  // Each finished line of the interpreter opens a line holding one blank
  // that its next output continues.
  const std::string dir = work_.path().string();
  // The command is echoed after the directory and a >. Only the name with a blank is quoted. The
  // tab in the second file shows as one blank and its trailing blanks are dropped. The closing
  // exit is echoed as well.
  const std::vector<std::string> expected = {
      dir + ">cat " + dir + "/one.c",
      " first file",
      " " + dir + ">cat '" + dir + "/two words.c'",
      " second file",
      " " + dir + ">exit",
      " "};
  EXPECT_EQ(monitor_.lines(), expected);
}

TEST_F(LocalRun, HostileFileNamesStayOneArgument) {
  // The name holds a quote, semicolons, a command substitution and backticks, and the action puts
  // its own double quotes round &F. If any of it reached the shell as syntax, a PWNED file would
  // appear; the word safe in the output shows that cat opened the right file.
  projDetailsObject* row = fileRow("a b'; touch PWNED; echo '$(touch PWNED2)`x`.c", "safe\n");
  ASSERT_TRUE(run("cat \"&F\"", {row}));
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "PWNED"));
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "PWNED2"));
  EXPECT_NE(monitor_.text().find("\n safe\n"), std::string::npos) << monitor_.text();
}

TEST_F(LocalRun, AFailingCommandEndsTheRunAndSaysSo) {
  projDetailsObject* missing = fileRow("gone.c", "");
  projDetailsObject* after = fileRow("after.c", "never shown\n");
  // The row stays but its file is gone, so cat ends with status 1. Commands are echoed with their
  // file name, so the absence of after.c shows that the second one was never issued.
  std::filesystem::remove(work_.path() / "gone.c");
  EXPECT_FALSE(run("cat &F", {missing, after}));
  const std::string text = monitor_.text();
  EXPECT_NE(text.find("ended with status 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("after.c"), std::string::npos) << "the second row did not run";
}

TEST_F(LocalRun, OutputThatLooksLikeTheExitEchoDoesNotEndTheWait) {
  projDetailsObject* row = fileRow("x.c", "");
  // The first output ends in >exit, just like the echo of the closing exit, and the pause gives a
  // mistaken wait time to end. &FE becomes the extension c, so c-done appears only if the run
  // waited for the real end.
  ASSERT_TRUE(run("printf '>exit\\n'; sleep 0.3; echo &FE-done", {row}));
  const std::string text = monitor_.text();
  EXPECT_NE(text.find("\n c-done\n"), std::string::npos) << text;
}

TEST_F(LocalRun, AMissingLocalDirectoryIsAFailureNotACommand) {
  // The name carries a command of its own, which would create PWNED if the path were handed to the
  // shell unquoted.
  runner_.localDirectory = IString((work_.path() / "no such dir; touch PWNED").string());
  projDetailsObject* row = fileRow("x.c", "");
  EXPECT_FALSE(run("cat &F", {row}));
  EXPECT_NE(monitor_.text().find("does not exist"), std::string::npos) << monitor_.text();
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "PWNED"));
}

TEST_F(LocalRun, StopBreaksTheCommandInHandAndRunsNoFurtherRow) {
  projDetailsObject* first = fileRow("a.c", "");
  projDetailsObject* second = fileRow("b.c", "");
  std::vector<bool> stopStates;
  std::mutex statesLock;
  // The callback and the stopping thread both use stopStates, hence the lock.
  runner_.stopEnabled = [&](bool on) {
    std::lock_guard<std::mutex> hold(statesLock);
    stopStates.push_back(on);
  };
  std::vector<bool> atStop;
  std::thread stopper([&] {
    // Gives the first command time to be running when the stop comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    runner_.stopRun();
    std::lock_guard<std::mutex> hold(statesLock);
    // Copied right after stopRun returns, to show that the button was already disabled then and
    // not only at the end of the run.
    atStop = stopStates;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run("sleep 30; echo &F", {first, second}));
  stopper.join();
  // Below both the 20 second command limit and the 30 second sleep, so neither of them can pass
  // for a working stop.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(monitor_.text().find("b.c"), std::string::npos) << monitor_.text();
  EXPECT_EQ(atStop, (std::vector<bool>{true, false})) << "Stop is disabled as it is pressed";
}

TEST_F(LocalRun, TheCollectFlagRunsOnceAndListsEveryRow) {
  context_.collectFile = IString((work_.path() / "NAMES.LST").string());
  std::vector<projDetailsObject*> rows = {fileRow("a.c", ""), fileRow("b.c", ""), fileRow("c.c", "")};
  RunAction action;
  action.name = "Collect";
  action.command = "wc -l &CF";
  action.collect = true;
  std::vector<RunListItem> list;
  IString busy;
  ASSERT_EQ(runner_.requestSelection(action, rows, context_, list, busy), ActionRunner::Request::queued);
  // Three rows become one list item. The names file is already written by the selection, before
  // anything runs, with one line a row, so wc -l counts 3.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(testsupport::readFile(work_.path() / "NAMES.LST"),
            "<LOCAL>" + work_.path().string() + "/a.c\n<LOCAL>" + work_.path().string() + "/b.c\n<LOCAL>" +
                work_.path().string() + "/c.c\n");
  ASSERT_TRUE(runner_.runActionList(list, action));
  EXPECT_NE(monitor_.text().find("3 "), std::string::npos) << monitor_.text();
}

TEST_F(LocalRun, ALongRunKeepsEveryLineInTheMonitor) {
  projDetailsObject* row = fileRow("x.c", "");
  const size_t startLimit = monitor_.textLimit();
  // The # makes the row's file a shell comment, so the action still refers to its row while seq
  // prints only the numbers.
  ASSERT_TRUE(run("seq 1 25000 # &F", {row}));
  const std::string text = monitor_.text();
  EXPECT_NE(text.find("\n 1\n"), std::string::npos) << "the first line is kept";
  EXPECT_NE(text.find("\n 25000\n"), std::string::npos) << "the last line is kept";
  EXPECT_GT(monitor_.lines().size(), 25000u);
  EXPECT_GT(monitor_.textLimit(), startLimit);
  EXPECT_GE(monitor_.textLimit(), text.size());
}

}  // namespace

// An interpreter that cannot be run fails the shell's construction with a
// recoverable error; the run says so instead of waiting on a dead shell.
TEST_F(LocalRun, AnInterpreterThatCannotRunIsReportedAsAStartFailure) {
  // Exists but is no program, so both ways to fail are covered: a missing interpreter and one that
  // cannot be executed.
  const std::filesystem::path plain = work_.path() / "not-a-program";
  std::ofstream(plain) << "text\n";
  const std::filesystem::path interpreters[] = {work_.path() / "missing", plain};
  for (const std::filesystem::path& interpreter : interpreters) {
    SCOPED_TRACE(interpreter.string());
    testing::internal::CaptureStderr();
    try {
      CommandShell shell(monitor_, work_.path().string(), interpreter);
      // Reached only when the constructor does not throw.
      ADD_FAILURE() << "the shell started";
    } catch (const IOutOfSystemResource& error) {
      EXPECT_STREQ(error.text(), "StartCmd failed");
      EXPECT_EQ(error.errorId(), 3u);
      EXPECT_TRUE(error.isRecoverable());
      // Fatal because the next line reads the location at index 0.
      ASSERT_EQ(error.locationCount(), 1u);
      EXPECT_STREQ(error.locationAtIndex(0)->functionName(), "CommandShell::CommandShell(IMultiLineEdit*)");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "startCmd() failed\n");
  }
  // The same failure through the runner: the exception must not escape runActionList, which
  // returns false and writes the reason to the monitor.
  runner_.interpreter = work_.path() / "missing";
  projDetailsObject* row = fileRow("x.c", "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(run("cat &F", {row}));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(monitor_.text().find("The local command cannot run: StartCmd failed"), std::string::npos)
      << monitor_.text();
}
