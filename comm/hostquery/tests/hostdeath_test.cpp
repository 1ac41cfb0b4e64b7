// The served host as a user runs it (the hostfiles program) when it goes
// wrong: a client that sends a frame longer than any message, clients that
// leave or are killed in the middle of a request, and the host program killed
// or stopped under the transport server. Every request ends within a bound
// with a code, other clients go on, and nothing is left running.
#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "standins/host/hostprograms.h"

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

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kServerName = "HD" + std::to_string(::getpid() % 100000);
const char* const kServer = kServerName.c_str();

bool alive(int pid) { return testsupport::processAlive(pid); }

class ServedHost : public ::testing::Test {
protected:
  ServedHost() {
    hostsim::HostLibrary(work_.path() / "hostfs").putMemberText("DEVLIB", "QDDSSRC", "CUSTD", "PF",
                                                                "     A          R CUSTR\n");
  }
  ~ServedHost() override {
    if (serve_ && serve_->running()) {
      ::kill(serve_->pid(), SIGTERM);
      if (!serve_->wait(plat::Timeout(10000))) serve_->kill();
    }
    for (auto deadline = Clock::now() + 10s; transport_ > 0 && alive(transport_) && Clock::now() < deadline;)
      std::this_thread::sleep_for(50ms);
    if (transport_ > 0 && alive(transport_)) ::kill(transport_, SIGKILL);
  }

  // Starts "hostfiles serve" and waits (bounded) until the server is served.
  void serve() {
    plat::ProcessOptions options;
    options.redirectOutput = true;
    serve_ = plat::Process::start(HOSTFILES_PROGRAM, {"--root", (work_.path() / "hostfs").string(), "serve",
                                                      "--server", kServerName, "--user", "QUSER"}, options);
    std::string said;
    char buffer[256];
    std::smatch m;
    const std::regex pid("transport server process ([0-9]+)");
    for (auto deadline = Clock::now() + 30s; !std::regex_search(said, m, pid) && Clock::now() < deadline;) {
      const std::size_t n = serve_->output().read(buffer, sizeof buffer);
      if (n == 0) break;
      said.append(buffer, n);
    }
    ASSERT_FALSE(m.empty()) << said;
    transport_ = std::stoi(m[1]);
    // This process learns of the new server at its next look at the table.
    char type[16] = {};
    for (int i = 0; i < 100 && QreHostType(kServer, type) != 0; ++i) std::this_thread::sleep_for(100ms);
  }

  // Opens and reads the member; the first code that is not 0.
  static int16_t readMember() {
    void* handle = nullptr;
    int16_t rc = QreOpen(kServer, kQreOpenMember, 0, "DEVLIB/QDDSSRC(CUSTD)", &handle);
    char record[256];
    for (int i = 0; rc == 0 && i < 100; ++i) {
      uint16_t length = 0;
      rc = QreRead(handle, record, sizeof record, &length);
    }
    QreClose(handle);
    return rc == QRERC_EOF ? 0 : rc;
  }

  testsupport::TempDir work_{"hqdeath"};
  std::optional<plat::Process> serve_;
  int transport_ = 0;
};

TEST_F(ServedHost, AFrameLongerThanAnyMessageIsRefusedAndOtherClientsGoOn) {
  serve();
  ASSERT_EQ(readMember(), 0);
  // A raw client: one frame header that declares 2 GB, and the turn.
  int rc = 0;
  IpcChannel* raw = IpcOpen(kServer, IpcRoleClient, &rc);
  ASSERT_NE(raw, nullptr) << rc;
  unsigned char header[6] = {0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF};
  std::int32_t length = sizeof header, flag = 2;
  EXPECT_EQ(IpcWriteData(raw, header, &length, &flag), IpcRcOk);
  // The host answers the turn at once (with nothing), not after 2 GB.
  unsigned char reply[64];
  std::int32_t got = sizeof reply, status = 0;
  EXPECT_EQ(IpcReadData(raw, reply, &got, &status), IpcRcOk);
  EXPECT_EQ(got, 0);
  IpcClose(raw);
  EXPECT_EQ(readMember(), 0) << "the next client still reaches the host";
  EXPECT_EQ(readMember(), 0);
}

TEST_F(ServedHost, AClientThatLeavesBeforeTheAnswerEndsOnlyItsOwnRequest) {
  serve();
  ASSERT_EQ(readMember(), 0);
  // A raw client gives the host the turn and goes without reading its answer.
  int rc = 0;
  IpcChannel* raw = IpcOpen(kServer, IpcRoleClient, &rc);
  ASSERT_NE(raw, nullptr) << rc;
  std::int32_t length = 0, flag = 2;
  EXPECT_EQ(IpcWriteData(raw, "", &length, &flag), IpcRcOk);
  IpcClose(raw);
  EXPECT_EQ(readMember(), 0) << "the next client still reaches the host";
  EXPECT_TRUE(alive(transport_));
}

TEST_F(ServedHost, VerifierRunsKilledInTheMiddleOfARequestLeaveTheOthersServed) {
  // The killed runs copy a long member, read in many requests, so that most
  // kills come while a request's answer is on its way.
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "     D Fld" + std::to_string(10000 + i) + "        S             10A\n";
  hostsim::HostLibrary library(work_.path() / "hostfs");
  library.putMemberText("MYLIB", "QRPGLESRC", "LONG", "RPGLE", lines);
  library.putMemberText("MYLIB", "QRPGLESRC", "COPYME", "RPGLE", "     D Copied          S             10A\n");
  for (const char* member : {"LONG", "COPYME"})
    std::ofstream(work_.path() / (std::string(member) + ".rpgle"))
        << "      /COPY MYLIB/QRPGLESRC," << member << "\n"
        << "     C                   SETON                                        LR\n";
  serve();
  auto verify = [&](const char* member, int n) {
    return plat::Process::start(RPGVERIFY_PROGRAM,
                                {"-s", kServerName, "-e", (work_.path() / ("v" + std::to_string(n) + ".evt")).string(),
                                 (work_.path() / (std::string(member) + ".rpgle")).string()});
  };
  auto finish = [](plat::Process& p) {
    const std::optional<int> code = p.wait(plat::Timeout(30000));
    if (!code) p.kill();
    return code;
  };
  // An undisturbed run of each: its exit code, and how long the long one takes.
  plat::Process first = verify("COPYME", 0);
  const std::optional<int> expected = finish(first);
  ASSERT_TRUE(expected == 0 || expected == 9) << expected.value_or(-1);
  const auto started = Clock::now();
  plat::Process timed = verify("LONG", 1);
  ASSERT_NE(finish(timed).value_or(8), 8);
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

  // Each killed run ends at a point spread over that time, while a whole run
  // started beside it waits for the channel.
  constexpr int kRuns = 60;
  std::vector<plat::Process> whole;
  for (int i = 0; i < kRuns; ++i) {
    plat::Process killed = verify("LONG", 2 + i);
    if (i % 3 == 0) whole.push_back(verify("COPYME", 2 + kRuns + i));
    std::this_thread::sleep_for(runTime * i / kRuns);
    killed.kill();
    killed.wait(plat::Timeout(10000));
  }
  for (plat::Process& p : whole) {
    SCOPED_TRACE(p.pid());
    EXPECT_EQ(finish(p), expected);
  }
  EXPECT_TRUE(alive(transport_)) << "a vanished client ended the transport server";
  plat::Process after = verify("COPYME", 2 * kRuns + 2);
  EXPECT_EQ(finish(after), expected);
  EXPECT_EQ(readMember(), 0);
}

TEST_F(ServedHost, AVerifierRunWithTheCacheSavesTheLastDescribedDisplayFileFirst) {
  hostsim::HostLibrary library(work_.path() / "hostfs");
  for (const char* screen : {"SCREENA", "SCREENB"})
    library.putMemberText("MYLIB", "QDDSSRC", screen, "DSPF",
                          "     A          R PROMPT\n     A            PNUM           7S 0B  3 20\n");
  std::ofstream(work_.path() / "screens.rpgle") << "     FSCREENA   CF   E             WORKSTN\n"
                                                << "     FSCREENB   CF   E             WORKSTN\n"
                                                << "     C                   SETON                                        LR\n";
  const fs::path cache = work_.path() / "cache";
  fs::create_directories(cache);
  const testsupport::ScopedEnv cacheDir("MERROWCACHEDIR", cache.string());
  serve();
  plat::ProcessOptions options;
  options.redirectOutput = true;
  plat::Process run = plat::Process::start(
      RPGVERIFY_PROGRAM, {"-s", kServerName, "-o", "UCACHE(*YES)", "-e", (work_.path() / "screens.evt").string(),
                          (work_.path() / "screens.rpgle").string()},
      options);
  const std::string said = run.output().readAll();
  ASSERT_TRUE(run.wait(plat::Timeout(30000)).has_value()) << said;
  std::vector<std::string> described;
  std::ifstream in(cache / "ZOLCACHE.");
  for (std::string line; std::getline(in, line);)
    if (line.size() > 10 && line.compare(4, 2, "07") == 0) described.push_back(line.substr(10));
  ASSERT_EQ(described.size(), 2u) << said << testsupport::readFile(cache / "ZOLCACHE.") << testsupport::readFile(work_.path() / "screens.evt");
  EXPECT_NE(described[0].find("SCREENB"), std::string::npos) << described[0];
  EXPECT_NE(described[1].find("SCREENA"), std::string::npos) << described[1];
}

TEST_F(ServedHost, AHostThatDiesEndsTheNextRequestInTimeAndTheTransportServerWithIt) {
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    serve();
    ASSERT_EQ(readMember(), 0);
    ::kill(serve_->pid(), signal);
    serve_->wait(plat::Timeout(10000));
    const auto started = Clock::now();
    EXPECT_NE(readMember(), 0);
    EXPECT_LT(Clock::now() - started, 30s) << "a request to a dead host waits without a bound";
    for (auto deadline = Clock::now() + 15s; alive(transport_) && Clock::now() < deadline;)
      std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(alive(transport_)) << "the transport server outlived its host";
    std::int32_t busy = 0;
    EXPECT_NE(IpcServerBusy(kServer, &busy), IpcRcOk) << "the server is still registered";
  }
}

}  // namespace
