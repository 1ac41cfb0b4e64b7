// The "stand-in host of your own" of hostfiles' reference page
// (docs/hostfiles.md) run as a new user would run it:
// its commands as written, in a fresh home folder, against the staged
// programs; then the serve command stopped by Ctrl+C and by SIGTERM, and a
// second serve of the same server refused with a message. Then the served
// host under several hundred verifiers at once, stopped under them, and
// killed and served again at once.
#include "platform/testsupport/processes.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ScopedEnv;

// The lines of the page's sh blocks under the heading, up to the one marked
// "serve" (the server's own block, "```sh serve"), that one included.
std::vector<std::string> readmeBlock(const std::string& heading) {
  const std::string text = testsupport::readFile(HOSTFILES_DOC);
  const auto at = text.find(heading);
  if (at == std::string::npos) return {};
  std::vector<std::string> lines;
  for (auto open = text.find("\n```sh", at); open != std::string::npos; open = text.find("\n```sh", open + 1)) {
    const auto body = text.find('\n', open + 1);
    const auto close = text.find("\n```", body);
    if (body == std::string::npos || close == std::string::npos) break;
    std::istringstream in(text.substr(body + 1, close - body));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (text.compare(open + 1, body - open - 1, "```sh serve") == 0) break;
    open = close + 1;
  }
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

// The first line of the page that holds `what`.
std::string docLine(const std::string& what) {
  std::istringstream in(testsupport::readFile(HOSTFILES_DOC));
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) return line;
  return {};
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
    // The communication daemon that a verifier run starts outlives the run:
    // orphans come to this process, which stops them with the test.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }

  // Every daemon the runs started ends before the folders it uses go;
  // anything else still running was left by the test, and fails it.
  void TearDown() override {
    for (const auto& [pid, command] : testsupport::childProcesses(::getpid()))
      if (command == "hostdaemon") ::kill(pid, SIGTERM);
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         !testsupport::childProcesses(::getpid()).empty() && std::chrono::steady_clock::now() < deadline;)
      std::this_thread::sleep_for(20ms);
    for (const auto& [pid, command] : testsupport::childProcesses(::getpid())) {
      ADD_FAILURE() << "process " << pid << " (" << command << ") was left running";
      ::kill(pid, SIGKILL);
    }
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // Runs the lines in sh in the user's folder; the exit status.
  int run(const std::vector<std::string>& lines, std::chrono::milliseconds limit = 30s) {
    std::string script = "set -e\n";
    for (const std::string& l : lines) script += l + "\n";
    plat::ProcessOptions options;
    options.workingDirectory = home_.path();
    options.redirectOutput = true;
    options.errorToOutput = true;
    plat::Process sh = plat::Process::start("/bin/sh", {"-c", script}, options);
    output_ = sh.output().readAll();
    const std::optional<int> code = sh.wait(limit);
    if (!code) sh.kill();
    return code.value_or(-1);
  }

  // The page's setup lines (all but serve) run; false when they failed.
  bool setUp(const std::vector<std::string>& lines) {
    std::vector<std::string> setup;
    for (const std::string& l : lines)
      if (l.find(" serve ") == std::string::npos) setup.push_back(l);
    return run(setup) == 0;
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

  // The block's serve started and served: the process and its transport
  // server's process id (0 when it did not say it serves; it is ended then).
  struct Served {
    plat::Process serve;
    int transport = 0;
    std::string said;
  };
  Served serveNow(const std::vector<std::string>& lines) {
    Served s{startServe(lines), 0, {}};
    s.said = readUntil(s.serve, "transport server process", 30s);
    std::smatch m;
    if (std::regex_search(s.said, m, std::regex("serving .* as server DEVHOST \\(transport server process ([0-9]+)\\)")))
      s.transport = std::stoi(m[1]);
    else
      s.serve.kill();
    return s;
  }

  // Stops a serve as Ctrl+C would; its exit code, and whether its transport
  // server ended with it (both are ended when they stay).
  std::optional<int> stop(Served& s, int signal = SIGINT) {
    ::kill(s.serve.pid(), signal);
    const std::optional<int> code = s.serve.wait(plat::Timeout(15000));
    if (!code) s.serve.kill();
    transportEnded_ = gone(s.transport, 5s);
    if (!transportEnded_) ::kill(s.transport, SIGKILL);
    return code;
  }

  // A sh script that starts `count` runs of the page's ddsverify line at
  // once, each in its own folder c/N, and waits for them: each leaves its
  // output in c/N/out and its exit status in c/N/rc.
  std::string clients(int count) {
    const std::string verify = docLine("ddsverify \"<DEVHOST>");
    const std::string command = verify.substr(0, verify.find("   #"));
    return "B=$PWD/build/stage/bin S=$PWD/build/stage/samples\n"
           "for i in $(seq " + std::to_string(count) + "); do mkdir -p c/$i; done\n"
           "for i in $(seq " + std::to_string(count) + "); do\n"
           "  (cd c/$i && " + command + "; echo $? > rc) > c/$i/out 2>&1 &\n"
           "done\n"
           "wait\n";
  }

  // What the run in c/N said and its listing; its exit status, -1 without one.
  struct Answer {
    int status = -1;
    std::string said, listing;
  };
  Answer answer(int n) const {
    const fs::path dir = home_.path() / "c" / std::to_string(n);
    Answer a;
    if (fs::exists(dir / "rc")) a.status = std::stoi("0" + testsupport::readFile(dir / "rc"));
    if (fs::exists(dir / "out")) a.said = testsupport::readFile(dir / "out");
    if (fs::exists(dir / "custscr.LST")) a.listing = testsupport::readFile(dir / "custscr.LST");
    return a;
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
  bool transportEnded_ = false;
};

TEST_F(Readme, AStandInHostOfYourOwnRunsAsWrittenAndStopsWhatItStarted) {
  const std::vector<std::string> lines = readmeBlock("## A stand-in host of your own");
  ASSERT_GE(lines.size(), 3u);
  ASSERT_EQ(lines.front().rfind("B=", 0), 0u);
  ASSERT_TRUE(setUp(lines)) << output_;
  EXPECT_NE(output_.find("COPYME"), std::string::npos) << output_;
  EXPECT_TRUE(fs::exists(home_.path() / "home/.config/ostrin/appctp.conf"));
  EXPECT_TRUE(fs::exists(home_.path() / "data/hostfs/MYLIB/QDDSSRC/REFS.MBR"));

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Served served = serveNow(lines);
    ASSERT_NE(served.transport, 0) << served.said;
    EXPECT_TRUE(alive(served.transport));

    if (signal == SIGINT) {
      // A second serve of the same server cannot register it, and says so.
      ASSERT_NE(run({lines.front(), "$B/hostfiles serve --server DEVHOST --user QUSER"}), 0);
      EXPECT_NE(output_.find("hostfiles: the server DEVHOST is already being served"), std::string::npos) << output_;
    }

    EXPECT_EQ(stop(served, signal), std::optional<int>(0));
    EXPECT_TRUE(transportEnded_) << "the transport server outlived serve";
  }

  // A transport server that cannot start is reported, not waited for.
  std::ofstream(home_.path() / "home/.config/ostrin/appctp.conf") << "LINKPIPEALT nosuchlibrary CCL62MAIN\n";
  EXPECT_EQ(run({lines.front(), "$B/hostfiles serve --server DEVHOST --user QUSER"}), 1);
  EXPECT_NE(output_.find("hostfiles: "), std::string::npos) << output_;
}

TEST_F(Readme, SeveralHundredVerifiersAtOnceAllTakeTheirFieldsFromTheServedHost) {
  const std::vector<std::string> lines = readmeBlock("## A stand-in host of your own");
  ASSERT_TRUE(setUp(lines)) << output_;
  ASSERT_NE(docLine("ddsverify \"<DEVHOST>"), "");
  Served served = serveNow(lines);
  ASSERT_NE(served.transport, 0) << served.said;

  // The clients take turns on the server: each waits for it, none is told
  // that a field the host has cannot be resolved.
  constexpr int kClients = 400;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(run({clients(kClients)}, 120s), 0) << output_;
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, 60s) << "the clients were not served in a bounded time";
  int right = 0;
  for (int n = 1; n <= kClients; ++n) {
    const Answer a = answer(n);
    if (a.status == 0 && a.said.find(": 0 messages") != std::string::npos) ++right;
    else ADD_FAILURE() << "client " << n << " (status " << a.status << "): " << a.said << a.listing;
    if (right + 5 < n) break;  // a handful of failures tell it all
  }
  EXPECT_EQ(right, kClients);
  EXPECT_EQ(stop(served), std::optional<int>(0));
  EXPECT_TRUE(transportEnded_);
}

TEST_F(Readme, AServerStoppedUnderItsClientsGivesTheHostErrorNeverAFieldNotFound) {
  const std::vector<std::string> lines = readmeBlock("## A stand-in host of your own");
  ASSERT_TRUE(setUp(lines)) << output_;
  Served served = serveNow(lines);
  ASSERT_NE(served.transport, 0) << served.said;

  constexpr int kClients = 300;
  plat::ProcessOptions options;
  options.workingDirectory = home_.path();
  plat::Process sh = plat::Process::start("/bin/sh", {"-c", clients(kClients)}, options);
  // The server stops once the first client has its answer, the others
  // waiting for their turn or in the middle of their requests.
  const auto anyAnswered = [&] {
    for (int n = 1; n <= kClients; ++n)
      if (fs::exists(home_.path() / "c" / std::to_string(n) / "rc")) return true;
    return false;
  };
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !anyAnswered() && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(stop(served), std::optional<int>(0));
  EXPECT_TRUE(transportEnded_);
  const std::optional<int> ended = sh.wait(plat::Timeout(120000));
  if (!ended) sh.kill();
  ASSERT_TRUE(ended) << "the clients of a stopped server did not end in time";

  int answered = 0, hostErrors = 0;
  const std::regex message("\\*(DDS[0-9]{4}):");
  for (int n = 1; n <= kClients; ++n) {
    SCOPED_TRACE(n);
    const Answer a = answer(n);
    ASSERT_GE(a.status, 0) << a.said;
    if (a.status == 0 && a.said.find(": 0 messages") != std::string::npos) ++answered;
    // What a client may be told: its answer, no host (the server had gone
    // before it asked), or the host error with the host's own words.
    for (std::sregex_iterator it(a.listing.begin(), a.listing.end(), message), end; it != end; ++it)
      EXPECT_TRUE((*it)[1] == "DDS0095" || (*it)[1] == "DDS0097") << a.listing;
    if (a.listing.find("*DDS0097: a 20 The host could not be asked about this entry: The ") != std::string::npos) {
      ++hostErrors;
      EXPECT_EQ(a.status, 1) << a.said;
    }
  }
  EXPECT_GE(answered, 1);
  EXPECT_GE(hostErrors, 1) << "no client was told of the host error";
}

TEST_F(Readme, AKilledServeLeavesNothingThatKeepsANewServeOfItsNameWaiting) {
  const std::vector<std::string> lines = readmeBlock("## A stand-in host of your own");
  ASSERT_TRUE(setUp(lines)) << output_;
  // serve killed alone, and killed with its transport server.
  for (const bool withTransport : {false, true}) {
    SCOPED_TRACE(withTransport ? "serve and its transport server killed" : "serve killed");
    Served killed = serveNow(lines);
    ASSERT_NE(killed.transport, 0) << killed.said;
    ::kill(killed.serve.pid(), SIGKILL);
    if (withTransport) ::kill(killed.transport, SIGKILL);
    killed.serve.wait(plat::Timeout(5000));

    const auto started = std::chrono::steady_clock::now();
    Served again = serveNow(lines);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(gone(killed.transport, 5s)) << "the transport server outlived its serve";
    if (alive(killed.transport)) ::kill(killed.transport, SIGKILL);
    ASSERT_NE(again.transport, 0) << again.said;
    // The new server answers.
    EXPECT_EQ(run({clients(1)}), 0) << output_;
    const Answer a = answer(1);
    EXPECT_NE(a.said.find(": 0 messages"), std::string::npos) << a.said << a.listing;
    EXPECT_EQ(stop(again), std::optional<int>(0));
    EXPECT_TRUE(transportEnded_);
  }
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
