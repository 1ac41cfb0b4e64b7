// The actions editor program: one editor per workstation; a second start
// hands over to the running one and ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "workbench/actioneditor/actionswin.h"
#include "workbench/actioneditor/sharedblock.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ActionsEditorProgram : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/actioneditor-prog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const auto& entry : fs::directory_iterator(SHIPPED_DIR)) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    ini_.emplace("MERROWINIDIR", dir_.string());
    tmp_.emplace("MERROWTMPDIR", dir_.string());
    run_.emplace("OSTRIN_RUNTIME_DIR", (dir_ / "run").string());
    qpa_.emplace("QT_QPA_PLATFORM", "offscreen");
    config_.emplace("OSTRIN_CONFIG_DIR", (dir_ / "config").string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  plat::Process start(const std::vector<std::string>& args = {}) {
    return plat::Process::start((plat::installDir(plat::InstallDir::Bin) / "actioneditor").string(), args);
  }
  // True once a running editor holds the instance block.
  static bool editorRuns() {
    void* block = actioneditor::openSharedBlock(kActionsInstanceBlock);
    const bool found = block != nullptr && static_cast<uint32_t*>(block)[0] != 0;
    actioneditor::releaseSharedBlock(block);
    return found;
  }
  static bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  fs::path dir_;
  std::optional<testsupport::ScopedEnv> ini_, tmp_, run_, qpa_, config_;
};

// Stops a started program whatever the test's outcome.
struct Stop {
  plat::Process& p;
  ~Stop() {
    if (!p.wait(plat::Timeout(0ms))) p.kill();
  }
};

TEST_F(ActionsEditorProgram, SecondStartEndsAndLeavesTheFirstRunning) {
  EXPECT_FALSE(editorRuns());
  plat::Process first = start();
  Stop stopFirst{first};
  ASSERT_TRUE(waitFor(editorRuns));

  plat::Process second = start();
  Stop stopSecond{second};
  EXPECT_EQ(second.wait(plat::Timeout(10s)), std::optional<int>(0));
  EXPECT_TRUE(first.running());

  // Once the first has gone, the next start opens an editor of its own.
  first.kill();
  ASSERT_TRUE(waitFor([] { return !editorRuns(); }));
  plat::Process third = start();
  Stop stopThird{third};
  EXPECT_TRUE(waitFor(editorRuns));
  EXPECT_TRUE(third.running());
}

// "/HELP" hands over to the help program and ends at once: no editor, no
// instance block.
TEST_F(ActionsEditorProgram, HelpOpensNoEditor) {
  fs::create_directories(dir_ / "nohelp");
  testsupport::ScopedEnv path("PATH", (dir_ / "nohelp").string());
  plat::Process help = start({"/HELP"});
  Stop stop{help};
  EXPECT_EQ(help.wait(plat::Timeout(10s)), std::optional<int>(0));
  EXPECT_FALSE(editorRuns());
}

}  // namespace
