// The program itself, started as the workbench starts it: a compile request
// with prompting off runs at once on the stand-in host and opens the editor
// on the events file; a second start hands its request to the running one
// and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/win/install.h"
#include "platform/win/process.h"
#include "workbench/pgmgenerator/tests/generatorhost.h"

namespace {

using namespace std::chrono_literals;
using pgtest::kServer;

class GeneratorProgram : public pgtest::GeneratorHostTest {
protected:
  plat::Process start(const std::vector<std::string>& args) {
    return plat::Process::start((plat::installDir(plat::InstallDir::Bin) / "pgmgenerator").string(), args);
  }
  // Waits for the process's end; kills it when it does not end in time.
  static std::optional<int> finish(plat::Process& p, std::chrono::seconds limit) {
    std::optional<int> code = p.wait(plat::Timeout(limit));
    if (!code) p.kill();
    return code;
  }
  // Waits until the condition holds; the limit only ends a run that hangs,
  // so a slow machine passes as a fast one does.
  static bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }
  testsupport::ScopedEnv defaults_{"MERROWPGDEFAULTS", "0"};  // no completion boxes to answer
};

TEST_F(GeneratorProgram, ARequestRunsOnTheHostAndASecondStartEndsTheFirst) {
  const std::string source = std::string("<") + kServer + ">MYLIB/QDDSSRC(BADSCR)";
  plat::Process first = start({"/prompt", "N", "/mode", "I", source});
  // Whatever the test's outcome, the program ends with it.
  struct Stop {
    plat::Process& p;
    ~Stop() {
      if (!p.wait(plat::Timeout(std::chrono::milliseconds(0)))) p.kill();
    }
  } stop{first};
  // The run is over when the editor is on the events file.
  ASSERT_TRUE(waitFor([&] { return !history().empty(); }));
  ASSERT_EQ(history(), std::vector<std::string>{
                           "CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(BADSCR) OPTION(*EVENTF)"});
  // The editor is the first instance's child until it ends (beside the
  // communication daemon it started).
  std::vector<std::string> editorArgs;
  ASSERT_TRUE(waitFor([&] {
    for (const auto& [child, command] : testsupport::childProcesses(first.pid())) {
      if (command != "merrowedit") continue;
      std::ifstream in("/proc/" + std::to_string(child) + "/cmdline", std::ios::binary);
      std::vector<std::string> args;
      for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
      // The events file's editor; the command windows of the run end with
      // the generator.
      if (args.size() < 2 || args[1] != "/NOLOGO") continue;
      editorArgs = args;
      ::kill(child, SIGKILL);
    }
    return !editorArgs.empty();
  }));
  ASSERT_EQ(editorArgs.size(), 4u);
  EXPECT_NE(editorArgs[0].find("merrowedit"), std::string::npos) << editorArgs[0];
  EXPECT_EQ(editorArgs[2], std::string("<") + kServer + ">MYLIB/EVFEVENT(BADSCR)");
  EXPECT_EQ(editorArgs[3], "/E");

  plat::Process second = start({"/EXIT"});
  EXPECT_EQ(finish(second, 120s), 0);
  EXPECT_EQ(finish(first, 120s), 0) << "the running instance closed on the forwarded request";
  EXPECT_EQ(history().size(), 1u);
}

}  // namespace
