/*
 * Drives a BuildRunner with stub shell scripts and with the staged launcher, and checks the
 * result, the text, the files and the time of each run. RunnerProject supplies a project folder,
 * settings and the shared block; runWith starts a runner on them and waits until RecordingListener
 * has been told of the end. The listener is called on a thread other than the test's, so its text
 * and result are guarded by a mutex. The time limits lie well below the sleeps in the scripts, so
 * a run that merely waits for a script to finish fails its test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/buildrunner.h"
#include "gui/appbuilder/tests/testhelpers.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;

namespace {

// Callbacks and test run on different threads, so the text and the result are only touched under
// the mutex. The two flag getters take no lock; runWith reads them after the runner has been
// destroyed.
class RecordingListener : public appbuilder::BuildListener {
public:
  void buildOutput(const std::string& text) override {
    std::lock_guard lock(mutex_);
    output_ += text;
    if (std::this_thread::get_id() == testThread_) calledOnTestThread_ = true;
  }
  void buildEnded(int result) override {
    std::lock_guard lock(mutex_);
    // A value already in result_ means an earlier call, so this test has to come before the
    // assignment that overwrites it.
    if (result_) twice_ = true;
    result_ = result;
    if (std::this_thread::get_id() == testThread_) calledOnTestThread_ = true;
    ended_.notify_all();
  }
  // The result, or nothing when the run did not end within `limit`.
  std::optional<int> waitForEnd(std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    // The predicate makes this return at once when the run ended before the wait began, and
    // ignores spurious wakeups. After a timeout result_ is still empty, and that is what the
    // caller gets.
    ended_.wait_for(lock, limit, [this] { return result_.has_value(); });
    return result_;
  }
  // Hands out a copy made under the lock, so a test may poll it while the build is still writing.
  std::string output() {
    std::lock_guard lock(mutex_);
    return output_;
  }
  bool calledOnTestThread() const { return calledOnTestThread_; }
  bool endedTwice() const { return twice_; }

private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::string output_;
  std::optional<int> result_;
  bool calledOnTestThread_ = false;
  bool twice_ = false;
  // Taken when the listener is constructed, so the listener has to be created on the test's own
  // thread for the comparison to mean anything.
  const std::thread::id testThread_ = std::this_thread::get_id();
};

// Members are initialized in the order of declaration: dir has to stay above block, because the
// block's name is built from the folder's path.
struct RunnerProject {
  testsupport::ScopedEnv lib{"LIB"};
  testsupport::TempDir dir{"appbuilder-run"};
  BuildSettings settings;
  plat::SharedMemory block;

  RunnerProject()
      : block(plat::SharedMemory::create(appbuilder::buildBlockName((dir.path() / "orders.prj").string()),
                                         appbuilder::kBuildBlockSize)) {
    settings.projectDir = dir.path();
    settings.fileStub = "orders";
    // The same path text that named the block in the initializer; change the two together.
    settings.projectArgument = (dir.path() / "orders.prj").string();
    // Not created here: the tests only look for this path as text in the LIB and CLASSPATH the
    // launcher received.
    settings.runtimeDir = dir.path() / "rt";
  }
  fs::path script(const std::string& name, const std::string& body) {
    return appbuildertest::writeScript(dir.path() / name, body);
  }
};

struct RunOutcome {
  std::optional<int> result;
  std::string output;
};

RunOutcome runWith(RunnerProject& project, const fs::path& launcher) {
  RecordingListener listener;
  RunOutcome outcome;
  {
    // Declared after the listener and in a scope of its own, so the runner is gone before the
    // flags and the final text are read.
    appbuilder::BuildRunner runner(project.settings, project.block, listener, launcher);
    runner.start();
    outcome.result = listener.waitForEnd();
    // The end has been reported by now, so the runner must already count as done while it still
    // exists.
    EXPECT_TRUE(runner.done());
  }
  EXPECT_FALSE(listener.calledOnTestThread());
  EXPECT_FALSE(listener.endedTwice());
  outcome.output = listener.output();
  return outcome;
}

fs::path stagedLauncher() { return fs::path(STAGE_DIR) / "bin" / "kapecspw"; }

}  // namespace

// Stub launchers: the block's result word decides, and a launcher that ends
// with a failure without writing one, or that cannot be started, is a failed
// build, never result 0.
TEST(BuildRunner, ResultOfTheLauncher) {
  struct Case {
    const char* name;
    const char* body;  // nullptr: no such program
    int expected;
    const char* output;
  };
  const Case cases[] = {
      {"ends 0", "echo \"building $1\"\necho to-stderr >&2\nexit 0\n", 0, "building TOLQABUILD_"},
      {"ends 1 without a result", "echo broken\nexit 1\n", 1, "ended with 1"},
      {"ends 7", "exit 7\n", 7, "ended with 7"},
      {"cannot start", nullptr, appbuilder::kBuildToolFailed, "could not be run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunnerProject project;
    // A message file left from an earlier build; the run has to remove it even when the launcher
    // cannot be started.
    plat::replaceFile(project.settings.projectFile(".EVT"), "ERROR old\n");
    const fs::path launcher =
        c.body ? project.script("launcher", c.body) : project.dir.path() / "no-such-launcher";
    const RunOutcome outcome = runWith(project, launcher);
    // An empty optional equals no int, so a run that timed out fails here too.
    EXPECT_EQ(outcome.result, c.expected);
    EXPECT_NE(outcome.output.find(c.output), std::string::npos) << outcome.output;
    EXPECT_FALSE(fs::exists(project.settings.projectFile(".EVT")));
    // The trace file must hold byte for byte what the listener was given, including the runner's
    // own messages such as "ended with 7".
    EXPECT_EQ(plat::readFileBytes(project.settings.projectFile(".TRC")), outcome.output);
  }
}

// The real launcher runs make on MAKEFILE and writes make's result into the
// block; the output of make and of its recipes comes through the pipe.
TEST(BuildRunner, LauncherRunsMakeAndWritesItsResult) {
  struct Case {
    const char* recipe;
    int expected;
  };
  // The doubled dollar sign reaches the shell as one, so the recipe prints its environment's LIB.
  // The second recipe exits with 3, yet 2 is expected: make reports its own status for a failed
  // recipe, not the recipe's.
  const Case cases[] = {{"@echo compiled $$LIB", 0}, {"@echo failing; exit 3", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    RunnerProject project;
    // The launcher gets the build's LIB, the builder keeps its own.
    plat::setEnv("LIB", "/old/lib");
    // The tab is needed, as make takes a line below a target for a recipe only when it starts with
    // one.
    plat::replaceFile(project.dir.path() / "MAKEFILE", std::string("all:\n\t") + c.recipe + "\n");
    const RunOutcome outcome = runWith(project, stagedLauncher());
    EXPECT_EQ(outcome.result, c.expected) << outcome.output;
    EXPECT_EQ(appbuilder::buildResult(project.block).load(), static_cast<std::uint32_t>(c.expected));
    if (c.expected == 0) {
      EXPECT_NE(outcome.output.find("compiled " + (project.settings.runtimeDir / "system").string() + ";/old/lib"),
                std::string::npos)
          << outcome.output;
    }
    EXPECT_EQ(plat::getEnv("LIB"), "/old/lib");
  }
}

// A Java build's launcher gets the class path and the help cache folder as
// its own; the builder's environment stays as it was.
TEST(BuildRunner, JavaLauncherGetsTheClassPathAndTheCacheFolder) {
  RunnerProject project;
  testsupport::ScopedEnv classPath{"CLASSPATH", "/old/cp"};
  testsupport::ScopedEnv cache{"MERROWCACHEDIR"};
  project.settings.target = appbuilder::TargetKind::Java;
  project.settings.helpCacheDir = "/help cache";
  // The shell prints "unset" only when LIB is absent from the environment; an empty LIB would
  // print nothing. This shows that a Java build adds no LIB.
  plat::replaceFile(project.dir.path() / "MAKEFILE",
                    "all:\n\t@echo \"[$$CLASSPATH|$$MERROWCACHEDIR|$${LIB-unset}]\"\n");
  const RunOutcome outcome = runWith(project, stagedLauncher());
  EXPECT_EQ(outcome.result, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("[" + (project.settings.runtimeDir / "java" / "plenvo.jar").string() +
                                ":/old/cp:|/help cache|unset]"),
            std::string::npos)
      << outcome.output;
  EXPECT_EQ(plat::getEnv("CLASSPATH"), "/old/cp");
  EXPECT_EQ(plat::getEnv("MERROWCACHEDIR"), std::nullopt);
}

// Works without runWith, because the stop has to be requested in the middle of the run.
TEST(BuildRunner, StopRequestEndsTheMake) {
  RunnerProject project;
  plat::replaceFile(project.dir.path() / "MAKEFILE", "all:\n\t@echo started; sleep 30\n");
  RecordingListener listener;
  appbuilder::BuildRunner runner(project.settings, project.block, listener, stagedLauncher());
  const auto began = std::chrono::steady_clock::now();
  runner.start();
  // Waits up to 200 times 50 ms, about 10 s, for the recipe's first output, so that the stop meets
  // a make that is really running.
  for (int i = 0; i < 200 && listener.output().find("started") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  runner.requestStop();
  // A timeout gives an empty optional, which also differs from 0; the time check below is what
  // catches a run that did not end. The recipe sleeps 30 s, so it cannot pass by ending on its
  // own.
  EXPECT_NE(listener.waitForEnd(), std::optional<int>(0));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  EXPECT_NE(listener.output().find("stopped"), std::string::npos) << listener.output();
}

// A child of the launcher that keeps the pipe open does not hold the build.
TEST(BuildRunner, EndsSoonAfterTheLauncherWhenAChildHoldsThePipe) {
  RunnerProject project;
  const auto began = std::chrono::steady_clock::now();
  // The background sleep inherits the launcher's output and holds the pipe for 10 s, against a
  // limit of 3 s. The script writes child.pid relative to its working folder and the test reads it
  // from the project folder, so the launcher has to be started there.
  const RunOutcome outcome =
      runWith(project, project.script("launcher", "sleep 10 &\necho $! > child.pid\necho left\nexit 0\n"));
  EXPECT_EQ(outcome.result, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
  ::kill(std::stoi(plat::readFileBytes(project.dir.path() / "child.pid")), SIGKILL);
}

// A leftover child that keeps writing to the pipe does not hold the build
// either: reading stops shortly after the launcher ends.
TEST(BuildRunner, EndsSoonAfterTheLauncherWhenAChildKeepsWriting) {
  RunnerProject project;
  const auto began = std::chrono::steady_clock::now();
  // The child writes 250 ticks 0.02 s apart, at least 5 s in all, so the pipe is never quiet for
  // long; a reader that waited for silence or for the end of the pipe would miss the 1.5 s limit.
  const RunOutcome outcome = runWith(
      project, project.script("launcher",
                              "(i=0; while [ $i -lt 250 ]; do echo tick; sleep 0.02; i=$((i+1)); done) &\n"
                              "echo $! > child.pid\nexit 0\n"));
  // Measured before the child is killed, so that the cleanup does not count.
  const auto took = std::chrono::steady_clock::now() - began;
  ::kill(std::stoi(plat::readFileBytes(project.dir.path() / "child.pid")), SIGKILL);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_LT(took, std::chrono::milliseconds(1500));
}

// A launcher that closes its output and then neither ends nor heeds the stop
// request is ended: the run never waits for it for ever.
TEST(BuildRunner, ALauncherThatClosesItsOutputAndHangsIsEnded) {
  RunnerProject project;
  const auto began = std::chrono::steady_clock::now();
  // The second exec replaces the shell by sleep under the same process id, so launcher.pid names
  // the very process that hangs.
  const RunOutcome outcome =
      runWith(project,
              project.script("launcher", "echo $$ > launcher.pid\necho closing\nexec >&- 2>&-\nexec sleep 60\n"));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15));
  EXPECT_EQ(outcome.result, appbuilder::kBuildToolFailed);
  EXPECT_NE(outcome.output.find("closing\nlauncher closed its output and did not end: it was ended\n"),
            std::string::npos)
      << outcome.output;
  // The process itself must be gone; a runner that only gave up waiting would leave the sleep
  // alive. stoul stops at the newline that echo wrote.
  EXPECT_TRUE(plat::processEnded(static_cast<std::uint32_t>(
      std::stoul(plat::readFileBytes(project.dir.path() / "launcher.pid")))));
}
