// One organizer per project, between real processes of the program.
#include "workbench/projectdesk/instanceguard.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "comm/hostquery/tests/daemonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

namespace {

pid_t startOrganizer(const std::string& project) {
  const std::string program = (plat::installDir(plat::InstallDir::Bin) / "projectdesk").string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execl(program.c_str(), program.c_str(), project.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// The exit code, or -1 when the process did not end in time (it is ended).
int waitFor(pid_t child, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

TEST(InstanceGuard, ProjectsOfOneBaseNameAreOneProjectWhateverTheirFolderOrCase) {
  EXPECT_EQ(InstanceGuard::blockName("/a/pay.wpj"), "/SHAREMEM/MERROWPROJ.V37/PAY.WPJ");
  EXPECT_EQ(InstanceGuard::blockName("PAY.WPJ"), "/SHAREMEM/MERROWPROJ.V37/PAY.WPJ");
  EXPECT_EQ(InstanceGuard::blockName("C:\\prj\\Pay.Wpj"), "/SHAREMEM/MERROWPROJ.V37/PAY.WPJ");

  InstanceGuard first, second, other;
  EXPECT_FALSE(first.claim("/tmp/guardtest/PAY.WPJ", 11));
  const auto holder = second.claim("/tmp/guardtest/PAY.WPJ", 22);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->window, 11u);
  EXPECT_EQ(holder->processId, uint32_t(::getpid()));
  const auto elsewhere = other.claim("/tmp/guardtest2/pay.wpj", 33);
  ASSERT_TRUE(elsewhere) << "the same name in another folder is the same project";
  EXPECT_EQ(elsewhere->window, 11u);
  first.release();
  EXPECT_FALSE(second.claim("/tmp/guardtest/PAY.WPJ", 22)) << "a released project can be claimed";
}

TEST(InstanceGuard, ASecondStartForAnOpenProjectHandsOverAndEnds) {
  testsupport::UserDirs dirs{"instance"};
  hosttest::DaemonStop stopDaemon;  // the organizer starts it as it lists its servers
  const std::filesystem::path projects = dirs.path() / "projects";
  std::filesystem::create_directories(projects);
  std::ofstream(projects / "ORDERS.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: LIB <HOST>ORDLIB\n";
  testsupport::ScopedEnv prjDir{"MERROWPRJDIR", projects.string()};

  const pid_t first = startOrganizer("ORDERS");
  const std::string block = InstanceGuard::blockName(IString((projects / "ORDERS.WPJ").string()));
  bool claimed = false;
  for (int i = 0; i < 200 && !claimed; ++i) {
    claimed = plat::SharedMemory::open(block).has_value();
    if (!claimed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(claimed) << "the first instance claims its project";

  // A path into the projects folder names the project there, whatever its
  // extension and case.
  const pid_t second = startOrganizer((projects / "orders.old").string());
  EXPECT_EQ(waitFor(second, std::chrono::seconds(20)), 0) << "the second start ends";
  EXPECT_TRUE(testsupport::processAlive(first)) << "the first instance keeps the project";

  ::kill(first, SIGTERM);
  waitFor(first, std::chrono::seconds(20));
  for (int i = 0; i < 100 && plat::SharedMemory::open(block); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(plat::SharedMemory::open(block)) << "the project is free once its instance has ended";
}

}  // namespace

#include "platform/classlib/gui/iapp.h"
#include "workbench/projectdesk/projectwindow.h"

namespace {

TEST(InstanceEvents, ToTheFrontShowsTheWindow) {
  testsupport::UserDirs dirs{"tofront"};
  hosttest::DaemonStop stopDaemon;  // the organizer starts it as it lists its servers
  const std::filesystem::path project = dirs.path() / "FRONT.WPJ";
  std::ofstream(project) << "TYPE: MERROW_PROJECT\n";
  ProjectWindow window;
  ASSERT_FALSE(window.claimProject(IString(project.string())));
  ASSERT_EQ(window.openProject(IString(project.string())), 0);
  window.hide();
  window.postEvent(kEventToFront);
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return window.isVisible(); }, 5000));
}

// An instance told to hand its project over ends at once with status 0: it
// writes neither its settings nor its project, and its claim is gone.
TEST(InstanceEvents, AHandOverEndsTheInstanceAtOnceWritingNothing) {
  testsupport::UserDirs dirs{"handover"};
  hosttest::DaemonStop stopDaemon;
  const std::filesystem::path projects = dirs.path() / "projects";
  std::filesystem::create_directories(projects);
  const std::string text = "TYPE: MERROW_PROJECT\nFILTER: LIB <HOST>ORDLIB\n";
  std::ofstream(projects / "HAND.WPJ") << text;
  testsupport::ScopedEnv prjDir{"MERROWPRJDIR", projects.string()};

  const pid_t first = startOrganizer("HAND");
  const IString file((projects / "HAND.WPJ").string());
  InstanceGuard::Holder holder{};
  for (int i = 0; i < 200 && !holder.window; ++i) {
    if (const auto block = plat::SharedMemory::open(InstanceGuard::blockName(file)))
      std::memcpy(&holder, block->data(), std::min(sizeof holder, block->size()));
    if (!holder.window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(holder.window, 0u) << "the first instance claims its project";
  // Its window is up and idle before it is told.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  IWindowHandle(holder.window).postEvent(kEventHandOver);
  EXPECT_EQ(waitFor(first, std::chrono::seconds(5)), 0) << "the instance ends at once";

  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dirs.configDir(), ec)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(testsupport::readFile(entry.path()).find("Merrow Project"), std::string::npos)
        << "settings written to " << entry.path();
  }
  EXPECT_EQ(testsupport::readFile(projects / "HAND.WPJ"), text);
  InstanceGuard after;
  EXPECT_FALSE(after.claim(file, 0)) << "the project is free";
}

// A project another instance does not give up is not taken, and the window
// keeps the claim of the project it shows.
TEST(InstanceEvents, ATakeOverThatFailsKeepsTheOpenProjectClaimed) {
  testsupport::UserDirs dirs{"takeover"};
  testsupport::ScopedEnv prj{"MERROWPRJDIR", dirs.path().string()};
  hosttest::DaemonStop stopDaemon;
  const std::filesystem::path project = dirs.path() / "MINE.WPJ";
  std::ofstream(project) << "TYPE: MERROW_PROJECT\n";
  ProjectWindow window;
  ASSERT_FALSE(window.claimProject(IString(project.string())));
  ASSERT_EQ(window.openProject(IString(project.string())), 0);
  InstanceGuard other;  // holds the target and answers no event
  ASSERT_FALSE(other.claim(IString((dirs.path() / "HELD.WPJ").string()), 0));
  EXPECT_FALSE(window.newProject("HELD"));
  InstanceGuard third;
  EXPECT_TRUE(third.claim(IString(project.string()), 0)) << "the shown project is still claimed";
}

// The usage goes to standard output for a help request and to standard error
// for a bad command line, before any window system starts (none is set here).
TEST(OrganizerProgram, UsageWithoutAWindowSystem) {
  const std::string program = (plat::installDir(plat::InstallDir::Bin) / "projectdesk").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    bool onOutput;
  };
  for (const Case& c : {Case{{"-h"}, 0, true}, Case{{"--help"}, 0, true}, Case{{"/?"}, 0, true},
                        Case{{"one", "two"}, 2, false}, Case{{"--frobnicate"}, 2, false}}) {
    testsupport::ScopedEnv noDisplay("QT_QPA_PLATFORM", "xcb");
    testsupport::ScopedEnv noServer("DISPLAY", "");
    plat::ProcessOptions options;
    options.redirectOutput = true;
    options.redirectError = true;
    plat::Process run = plat::Process::start(program, c.args, options);
    const std::string out = run.output().readAll();
    const std::string err = run.error().readAll();
    EXPECT_EQ(run.wait(plat::Timeout(10000)), std::optional<int>(c.status)) << c.args[0];
    EXPECT_NE((c.onOutput ? out : err).find("usage: projectdesk [PROJECT]"), std::string::npos) << c.args[0];
  }
}

// A project file of another folder is refused, not exchanged for the
// project of its name in the projects folder.
TEST(OrganizerProgram, AProjectFileOfAnotherFolderIsRefusedByName) {
  testsupport::UserDirs dirs{"otherfolder"};
  const std::filesystem::path projects = dirs.path() / "projects", elsewhere = dirs.path() / "x";
  std::filesystem::create_directories(projects);
  std::filesystem::create_directories(elsewhere);
  std::ofstream(projects / "OTHERX.WPJ") << "TYPE: MERROW_PROJECT\n";
  std::ofstream(elsewhere / "OTHERX.WPJ") << "TYPE: MERROW_PROJECT\n";
  testsupport::ScopedEnv prjDir{"MERROWPRJDIR", projects.string()};
  testsupport::ScopedEnv noDisplay("QT_QPA_PLATFORM", "xcb");
  testsupport::ScopedEnv noServer("DISPLAY", "");
  plat::ProcessOptions options;
  options.redirectError = true;
  const std::string file = (elsewhere / "OTHERX.WPJ").string();
  plat::Process run =
      plat::Process::start((plat::installDir(plat::InstallDir::Bin) / "projectdesk").string(), {file}, options);
  const std::string err = run.error().readAll();
  EXPECT_EQ(run.wait(plat::Timeout(10000)), std::optional<int>(2));
  EXPECT_NE(err.find("projectdesk: " + file + " is not in the projects folder " + projects.string()), std::string::npos)
      << err;
}

}  // namespace
