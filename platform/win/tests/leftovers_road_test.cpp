// The staged programs on a fresh account leave nothing in the temporary
// folder, the run-time folder or the data home: ended as a user ends them,
// by SIGTERM, and by a script line that fails.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

struct Program {
  const char* name;
  // The program as started in the account's work folder.
  std::function<testsupport::ScriptStart(const testsupport::FreshAccount&)> start;
  // What a user does before ending it, played before the end.
  const char* steps;
};

// The program's name in a test's name and its messages.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

testsupport::ScriptStart staged(const testsupport::FreshAccount& account, const std::string& program,
                                std::vector<std::string> arguments = {}) {
  auto start = account.start((kStage / "bin" / program).string(), std::move(arguments));
  // The host daemon the workbench starts ends a second after its last use.
  start.environment.push_back({"OSTRIN_DAEMON_IDLE", "1"});
  start.timeoutSeconds = 60;
  return start;
}

// A generated application: the run time under the component's name, beside
// its part definitions and subroutines (made by the first start).
testsupport::ScriptStart application(const testsupport::FreshAccount& account) {
  const fs::path fixtures = fs::path(SOURCE_DIR) / "runtime/apprun/tests/fixtures";
  if (!fs::is_symlink(account.work() / "FORM")) {
    fs::create_symlink(kStage / "bin" / "apprunner", account.work() / "FORM");
    fs::create_symlink(kStage / "lib" / "libguilang.so", account.work() / "libFORM.so");
    for (const char* file : {"FORM.DUV", "FORM.act"}) fs::copy_file(fixtures / file, account.work() / file);
  }
  auto start = staged(account, "apprunner");
  start.program = (account.work() / "FORM").string();
  return start;
}

// What the account's folders hold, one line each: the temporary folder
// (the workbench's own temporary folder by what it holds), the run-time
// folder and the data home. The configuration (the account's settings)
// does not count, nor the projects folder of the data home (the user's
// projects live there).
std::vector<std::string> leftIn(const testsupport::FreshAccount& account) {
  // A program the tested one started (the host daemon) ends on its own.
  for (int i = 0; i < 200 && !account.programs().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const fs::path tmp = account.path() / "tmp", run = account.path() / "run";
  const fs::path own = tmp / ("ostrin-tmp-" + std::to_string(::geteuid()));
  const fs::path data = account.home() / ".local" / "share" / "ostrin";
  std::vector<std::string> found;
  for (const fs::path& dir : {tmp, own, run, run / "ostrin", data}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path() != own && entry.path() != run / "ostrin" && entry.path() != data / "PROJECTS")
        found.push_back(entry.path().string());
  }
  return found;
}

const Program kPrograms[] = {
    {"merrowedit", [](const auto& a) { return staged(a, "merrowedit"); }, "wait 500\n"},
    {"formlauncher",
     [](const auto& a) {
       fs::copy_file(kStage / "samples" / "CUSTLIST.dds", a.work() / "CUSTLIST.dds",
                     fs::copy_options::overwrite_existing);
       return staged(a, "formlauncher", {(a.work() / "CUSTLIST.dds").string()});
     },
     "expect CUSTLIST.dds - Display File Designer\nwait 1500\n"},
    {"kapedesign", [](const auto& a) { return staged(a, "kapedesign"); }, "wait 1500\n"},
    {"projectdesk", [](const auto& a) { return staged(a, "projectdesk"); }, "menu Project\nkey Escape\n"},
    {"pgmgenerator", [](const auto& a) { return staged(a, "pgmgenerator"); }, "wait 500\n"},
    {"actioneditor", [](const auto& a) { return staged(a, "actioneditor"); }, "wait 500\n"},
    {"supportinfo", [](const auto& a) { return staged(a, "supportinfo"); }, "wait 500\n"},
    {"apprunner", application, "wait 500\n"},
};

class Leftovers : public ::testing::TestWithParam<Program> {
protected:
  Leftovers() : account_(std::string("left-") + GetParam().name) {}

  // What the account's folders hold, one line each; the workbench's own
  // temporary folder counts by what it holds, the configuration (the
  // account's settings) not at all.
  std::vector<std::string> left() { return leftIn(account_); }

  // The program started to play its steps and then keep running, once its
  // window has been shown; its end (a SIGTERM) is the end of the object.
  std::unique_ptr<testsupport::Background> running(const std::string& label) {
    const Program& program = GetParam();
    auto start = program.start(account_);
    const fs::path script = account_.work() / (label + ".ui");
    std::ofstream(script) << program.steps << "dump\nwait 10000\nwait 10000\n";
    start.environment.push_back({"OSTRIN_UI_SCRIPT", script.string()});
    auto started = std::make_unique<testsupport::Background>(start, label);
    // The dump of the window's widgets quotes their texts.
    EXPECT_TRUE(started->waitForOutput("\"", 30)) << started->output();
    return started;
  }

  testsupport::FreshAccount account_;
};

TEST_P(Leftovers, EndedAsAUserEndsItNothingIsLeft) {
  const Program& program = GetParam();
  const auto run = testsupport::runScript(program.start(account_), std::string(program.steps) + "quit\n");
  EXPECT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(left(), std::vector<std::string>()) << run.err;
}

TEST_P(Leftovers, EndedBySigtermNothingIsLeft) {
  running("term").reset();
  EXPECT_EQ(left(), std::vector<std::string>());
}

TEST_P(Leftovers, EndedByAFailingScriptLineNothingIsLeft) {
  const Program& program = GetParam();
  const auto run = testsupport::runScript(program.start(account_),
                                          std::string(program.steps) + "click No such control anywhere\n");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(left(), std::vector<std::string>()) << run.err;
}

// A start clears what a killed run of the program left (objects and
// temporaries that no live process holds), and leaves nothing itself.
TEST_P(Leftovers, AStartClearsWhatAKilledRunLeft) {
  const Program& program = GetParam();
  {
    auto killed = running("kill");
    for (int pid : account_.programs()) ::kill(pid, SIGKILL);
  }
  const auto run = testsupport::runScript(program.start(account_), std::string(program.steps) + "quit\n");
  EXPECT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(left(), std::vector<std::string>()) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, Leftovers, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// Asking a staged program for its help or its version writes nothing: no
// settings, no run-time folder, no temporary file, in a fresh account.
TEST(LeftoversOfHelp, HelpAndVersionWriteNothing) {
  for (const auto& entry : fs::directory_iterator(kStage / "bin")) {
    for (const char* option : {"--help", "--version"}) {
      const std::string program = entry.path().filename().string();
      SCOPED_TRACE(program + " " + option);
      testsupport::FreshAccount account("left-help");
      const auto run = testsupport::runScript(staged(account, program, {option}), "");
      EXPECT_EQ(run.status, 0) << run.err;
      std::vector<std::string> written;
      for (const char* dir : {"home", "run", "tmp"})
        for (const auto& file : fs::recursive_directory_iterator(account.path() / dir))
          written.push_back(file.path().string());
      EXPECT_EQ(written, std::vector<std::string>());
    }
  }
}

// The stand-in host's server, stopped by SIGTERM as its user stops it,
// leaves its host's file system and nothing else.
TEST(LeftoversOfTheServedHost, StoppedItLeavesNothing) {
  testsupport::FreshAccount account("left-serve");
  {
    testsupport::Background serve(
        staged(account, "hostfiles", {"--root", (account.work() / "host").string(), "serve", "--server", "DEVHOST"}),
        "serve");
    ASSERT_TRUE(serve.waitForOutput("as server DEVHOST", 30)) << serve.output();
  }
  std::vector<std::string> found = leftIn(account);
  EXPECT_EQ(found, std::vector<std::string>());
}

}  // namespace
