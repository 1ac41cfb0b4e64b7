// The "stand-in host of your own" of hostfiles' reference page
// (docs/hostfiles.md) run as a new user would run it:
// its commands as written, in a fresh home folder, against the staged
// programs; then the serve command stopped by Ctrl+C and by SIGTERM, and a
// second serve of the same server refused with a message.
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ScopedEnv;

// The lines of the page's sh block under the heading.
std::vector<std::string> readmeBlock(const std::string& heading) {
  const std::string text = testsupport::readFile(HOSTFILES_DOC);
  const auto at = text.find(heading);
  if (at == std::string::npos) return {};
  const auto open = text.find("```sh\n", at);
  const auto close = text.find("```", open + 6);
  std::vector<std::string> lines;
  std::istringstream in(text.substr(open + 6, close - open - 6));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool alive(int pid) { return testsupport::processAlive(pid); }

bool gone(int pid, std::chrono::milliseconds limit) {
  for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
    if (!alive(pid)) return true;
    std::this_thread::sleep_for(50ms);
  }
  return !alive(pid);
}

// Reads the process's output up to a line holding `what` (bounded).
std::string readUntil(plat::Process& p, const std::string& what, std::chrono::seconds limit) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[512];
  while (seen.find(what) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    const std::size_t n = p.output().read(buffer, sizeof buffer);
    if (n == 0) break;
    seen.append(buffer, n);
  }
  return seen;
}

class Readme : public ::testing::Test {
protected:
  Readme() {
    fs::create_directories(home_.path() / "home");
    fs::create_directories(home_.path() / "build");
    // The block's files are the staged samples, reached as from a checkout.
    fs::create_symlink(STAGE_DIR, home_.path() / "build" / "stage");
  }

  // Runs the lines in sh in the user's folder; the exit status.
  int run(const std::vector<std::string>& lines) {
    std::string script = "set -e\n";
    for (const std::string& l : lines) script += l + "\n";
    plat::ProcessOptions options;
    options.workingDirectory = home_.path();
    options.redirectOutput = true;
    options.errorToOutput = true;
    plat::Process sh = plat::Process::start("/bin/sh", {"-c", script}, options);
    output_ = sh.output().readAll();
    const std::optional<int> code = sh.wait(plat::Timeout(30000));
    if (!code) sh.kill();
    return code.value_or(-1);
  }

  // Starts the block's serve line (its B= line first), as the user would.
  plat::Process startServe(const std::vector<std::string>& lines) {
    std::string script = lines.front() + "\nexec ";
    for (const std::string& l : lines)
      if (l.find(" serve ") != std::string::npos) script += l + "\n";
    plat::ProcessOptions options;
    options.workingDirectory = home_.path();
    options.redirectOutput = true;
    options.errorToOutput = true;
    return plat::Process::start("/bin/sh", {"-c", script}, options);
  }

  testsupport::TempDir home_{"readme"};
  ScopedEnv homeEnv_{"HOME", (home_.path() / "home").string()};
  ScopedEnv config_{"OSTRIN_CONFIG_DIR"};
  ScopedEnv xdg_{"XDG_CONFIG_HOME"};
  ScopedEnv hostRoot_{"OSTRIN_HOST_ROOT"};
  ScopedEnv runtime_{"OSTRIN_RUNTIME_DIR", (home_.path() / "run").string()};
  ScopedEnv data_{"OSTRIN_DATA_DIR", (home_.path() / "data").string()};
  ScopedEnv temp_{"MERROWTMPDIR", home_.path().string()};
  std::string output_;
};

TEST_F(Readme, AStandInHostOfYourOwnRunsAsWrittenAndStopsWhatItStarted) {
  const std::vector<std::string> lines = readmeBlock("## A stand-in host of your own");
  ASSERT_GE(lines.size(), 3u);
  ASSERT_EQ(lines.front().rfind("B=", 0), 0u);
  std::vector<std::string> setup;
  for (const std::string& l : lines)
    if (l.find(" serve ") == std::string::npos) setup.push_back(l);
  ASSERT_EQ(run(setup), 0) << output_;
  EXPECT_NE(output_.find("COPYME"), std::string::npos) << output_;
  EXPECT_TRUE(fs::exists(home_.path() / "home/.config/ostrin/appctp.conf"));
  EXPECT_TRUE(fs::exists(home_.path() / "data/hostfs/MYLIB/QDDSSRC/REFS.MBR"));

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    plat::Process serve = startServe(lines);
    const std::string said = readUntil(serve, "transport server process", 30s);
    const std::smatch found = [&] {
      std::smatch m;
      std::regex_search(said, m, std::regex("serving .* as server DEVHOST \\(transport server process ([0-9]+)\\)"));
      return m;
    }();
    if (found.empty()) serve.kill();
    ASSERT_FALSE(found.empty()) << said;
    const int transport = std::stoi(found[1]);
    EXPECT_TRUE(alive(transport));

    if (signal == SIGINT) {
      // A second serve of the same server cannot register it, and says so.
      ASSERT_NE(run({lines.front(), "$B/hostfiles serve --server DEVHOST --user QUSER"}), 0);
      EXPECT_NE(output_.find("hostfiles: the server DEVHOST is already being served"), std::string::npos) << output_;
    }

    ::kill(serve.pid(), signal);
    const std::optional<int> code = serve.wait(plat::Timeout(15000));
    if (!code) serve.kill();
    EXPECT_EQ(code, std::optional<int>(0));
    EXPECT_TRUE(gone(transport, 5s)) << "the transport server outlived serve";
    if (alive(transport)) ::kill(transport, SIGKILL);
  }

  // A transport server that cannot start is reported, not waited for.
  std::ofstream(home_.path() / "home/.config/ostrin/appctp.conf") << "LINKPIPEALT nosuchlibrary CCL62MAIN\n";
  EXPECT_EQ(run({lines.front(), "$B/hostfiles serve --server DEVHOST --user QUSER"}), 1);
  EXPECT_NE(output_.find("hostfiles: "), std::string::npos) << output_;
}

TEST(HostfilesCommandLine, UsageErrorsAndBadNamesAreMessagesNamingTheProgram) {
  testsupport::TempDir root("hostfiles-names");
  std::ofstream(root.path() / "text.txt") << "line\n";
  const std::string text = (root.path() / "text.txt").string();
  const std::string r = (root.path() / "root").string();
  constexpr int kBadCommandLine = 2;
  // A run-time folder of its own: the communication area that the program
  // maps as it loads goes with it, and no lock file stays.
  const fs::path run = root.path() / "run";
  fs::create_directory(run);
  fs::permissions(run, fs::perms::owner_all);
  const testsupport::ScopedEnv runtime("OSTRIN_RUNTIME_DIR", run.string());
  // A data home of its own too: the default root is looked up there.
  const testsupport::ScopedEnv data("OSTRIN_DATA_DIR", (root.path() / "data").string());
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;  // on stderr (stdout for help)
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: hostfiles"},
      {{"-h"}, 0, "usage: hostfiles"},
      {{}, kBadCommandLine, "usage: hostfiles"},
      {{"frobnicate"}, kBadCommandLine, "hostfiles: unknown command 'frobnicate'"},
      {{"--root"}, kBadCommandLine, "hostfiles: '--root' needs a value"},
      {{"--root", r, "put", "MYLIB/QRPGLESRC(../../../esc)", "RPGLE", text}, kBadCommandLine, "is not a host name"},
      {{"--root", r, "put", "ABCDEFGHIJKLM/QRPGLESRC(X)", "RPGLE", text}, kBadCommandLine, "'ABCDEFGHIJKLM'"},
      {{"--root", r, "put", "../../QRPGLESRC(X)", "RPGLE", text}, kBadCommandLine, "is not a host name"},
      {{"--root", r, "put", "MYLIB/QRPGLESRC(X)", "../T", text}, kBadCommandLine, "is not a source type"},
      {{"--root", r, "put", "MYLIB/QRPGLESRC(X)", "RPGLE", text + ".none"}, 1, "hostfiles: cannot read"},
      {{"--root", r, "list", "MYLIB/../../etc"}, kBadCommandLine, "is not a host name"},
      {{"--root", r, "list", "NOLIB/QRPGLESRC"}, 1, "hostfiles: no source file NOLIB/QRPGLESRC"},
      {{"--root", r, "serve", "--ccsid", "x37"}, kBadCommandLine, "hostfiles: --ccsid needs a CCSID"},
      {{"--root", r, "serve", "--ccsid", "65535"}, kBadCommandLine, "hostfiles: --ccsid needs a CCSID"},
      {{"--root", r, "serve", "--ccsid"}, kBadCommandLine, "hostfiles: '--ccsid' needs a value"},
      {{"--root", r, "serve", "--server", "TOOLONGNAME"}, kBadCommandLine, "hostfiles: --server needs"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    plat::ProcessOptions options;
    options.redirectOutput = true;
    options.errorToOutput = true;
    plat::Process p = plat::Process::start(HOSTFILES_PROGRAM, c.args, options);
    const std::string said = p.output().readAll();
    EXPECT_EQ(p.wait(plat::Timeout(10000)), std::optional<int>(c.code)) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
  // Nothing was written outside the root, nor any member for a refused name.
  EXPECT_FALSE(fs::exists(root.path() / "esc.MBR"));
  EXPECT_FALSE(fs::exists(root.path().parent_path() / "esc.MBR"));
  EXPECT_FALSE(fs::exists(root.path() / "root"));
  EXPECT_FALSE(fs::exists(root.path() / "data" / "hostfs"));
  EXPECT_TRUE(fs::is_empty(run));
}

}  // namespace
