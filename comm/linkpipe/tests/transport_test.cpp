// End to end: the stand-in host allocates a conversation to "LINKPIPEALT";
// the APPC support starts the transport server in a process of its own; tool
// processes talk to the host through the server's channel, and a third
// process sees the server in the active-server table.
#include "comm/linkpipe/linkpipe.h"
#include "comm/linkpipe/tests/commtest.h"
#include "platform/cpic/standin.h"
#include "standins/host/hostsim.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

class TransportServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(dirs_.root() / "config" / "appctp.conf")
        << "LINKPIPEALT linkpipealt CCL62MAIN /d /b-\n";
    ::setenv("MERROWTMPDIR", (dirs_.root() / "tmp").c_str(), 1);
    // The server starts the connection console; a stand-in that ends at once.
    const auto bin = dirs_.root() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "serverconsole") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(bin / "serverconsole", std::filesystem::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    cpic::setLocalLuName("NETA.HOSTLU");
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    // A server left waiting by a failed test would hold the test's output open.
    for (int pid : programs_)
      if (pid > 0 && !cpic::waitPartnerProcess(pid, 0ms)) ::kill(pid, SIGKILL);
  }
  void allocate(hostsim::HostConversation& host) {
    host.allocate("LINKPIPEALT");
    programs_.push_back(host.programPid());
  }

  std::string run(const std::vector<std::string>& args) {
    commtest::Child child(LINKPIPE_CLIENT, args);
    return child.line().value_or("(no answer)");
  }
  // The third process's view of the table, once the server is in it.
  std::string waitForRecord(const std::string& name, bool present) {
    std::string seen;
    for (int i = 0; i < 100; ++i) {
      seen = run({"probe", name});
      if ((seen != "none") == present) break;
      std::this_thread::sleep_for(100ms);
    }
    return seen;
  }
  std::string log(const std::string& name) {
    std::ifstream in(dirs_.root() / "tmp" / (name + ".LOG"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  commtest::TempDirs dirs_;
  std::vector<int> programs_;
  std::string oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(TransportServerTest, ToolRequestsReachTheHostAndTheServerIsRegisteredUntilTheHostEnds) {
  hostsim::HostConversation host;
  allocate(host);
  hostsim::Handshake hs;
  hs.server = "devsrv";
  hs.type = "400";
  hs.version = 510;
  hs.ccsid = 5035;
  hs.user = "QUSER";
  hs.serial = "10ABCDE";
  hs.job = "123456/QUSER/QZDASOINIT";
  host.send(hostsim::encodeHandshake(hs), true);

  EXPECT_EQ(waitForRecord("DEVSRV", true),
            "active DEVSRV type=400 ccsid=5035 pc=1252 dbcs=1 kind=1 level=12 user=QUSER "
            "serial=10ABCDE partner=NETA.HOSTLU");

  // A Request goes to the host with the turn; the host's record comes back.
  commtest::Child tool(LINKPIPE_CLIENT, {"request", "DEVSRV", "HELLO"});
  auto in = host.receive(10s);
  ASSERT_EQ(in.kind, hostsim::HostConversation::Incoming::Record);
  EXPECT_EQ(in.data, "HELLO");
  EXPECT_TRUE(in.turn);
  host.send("WORLD", true);
  EXPECT_EQ(tool.line(), "reply 256 0 WORLD");

  // A request of a whole dump line: its dump ends with a line of filler.
  commtest::Child fullLine(LINKPIPE_CLIENT, {"request", "DEVSRV", "0123456789ABCDEF"});
  in = host.receive(10s);
  ASSERT_EQ(in.kind, hostsim::HostConversation::Incoming::Record);
  host.send("OK", true);
  EXPECT_EQ(fullLine.line(), "reply 256 0 OK");

  // A frame goes out as a Write-Done; the host's record is read as a frame.
  commtest::Child framer(LINKPIPE_CLIENT, {"frame", "DEVSRV", "ABC"});
  in = host.receive(10s);
  ASSERT_EQ(in.kind, hostsim::HostConversation::Incoming::Record);
  EXPECT_EQ(in.data, std::string("\0\3ABC", 5));
  EXPECT_TRUE(in.turn);
  host.send(std::string("\0\2OK", 4), true);
  EXPECT_EQ(framer.line(), "frame 0 OK");

  // A host frame that comes as two records is read whole.
  commtest::Child splitFramer(LINKPIPE_CLIENT, {"frame", "DEVSRV", "XY"});
  in = host.receive(10s);
  ASSERT_EQ(in.kind, hostsim::HostConversation::Incoming::Record);
  host.send(std::string("\0\x08HEL", 5), false);
  host.send("LO, W", true);
  EXPECT_EQ(splitFramer.line(), "frame 0 HELLO, W");

  // The host ends the session: the next request gets Shutdown, and the
  // server deregisters and ends.
  host.deallocate(true);
  EXPECT_EQ(run({"request", "DEVSRV", "AGAIN"}), "reply 259 0 ");
  EXPECT_EQ(host.waitProgram(10s), 0);
  EXPECT_EQ(waitForRecord("DEVSRV", false), "none");
  std::int32_t busy = 0;
  EXPECT_EQ(IpcServerBusy("DEVSRV", &busy), IpcRcNoSuchChannel);

  const std::string text = log("DEVSRV");
  EXPECT_EQ(text.rfind("<<< LINKPIPEALT DEBUG LOG >>>\n", 0), 0u);
  for (const char* line : {"Host Server Version is: V5R1M0.\n", "Registration Rc is 0\n",
                           "Qualified Job Name is 123456/QUSER/QZDASOINIT   .\n",
                           "Server Request (None, 5 bytes).\n", "  Reply (None, 5 bytes).\n",
                           "Server Request (Write-Done, 5 bytes).\n", "Deregister Rc is 0\n",
                           "Request Buffer - Ebcdic\n"
                           "  0 | 48 45 4C 4C  4F __ __ __- __ __ __ __  __ __ __ __ | HELLO___________\n",
                           "Request Buffer - Ebcdic\n"
                           "  0 | 30 31 32 33  34 35 36 37- 38 39 41 42  43 44 45 46 | 0123456789ABCDEF\n"
                           " 10 | __ __ __ __  __ __ __ __- __ __ __ __  __ __ __ __ | ________________\n"
                           "Request Buffer - Ascii\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(TransportServerTest, ASecondServerOfAnActiveNameTellsTheUserAndEndsWithoutAChannel) {
  const auto trace = dirs_.root() / "trace.txt";
  ::setenv("OSTRIN_TRACE", trace.c_str(), 1);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
  hostsim::Handshake hs;
  hs.server = "TWICE";
  hostsim::HostConversation first, second;
  allocate(first);
  first.send(hostsim::encodeHandshake(hs), true);
  ASSERT_NE(waitForRecord("TWICE", true), "none");

  allocate(second);
  second.send(hostsim::encodeHandshake(hs), true);
  EXPECT_EQ(second.waitProgram(10s), 0);
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("ZOL2121 "), std::string::npos) << text.str();
  std::int32_t busy = 0;
  EXPECT_EQ(IpcServerBusy("TWICE", &busy), 0);  // the first server's channel
  EXPECT_NE(waitForRecord("TWICE", true), "none");

  first.deallocate(true);
  EXPECT_EQ(run({"request", "TWICE", "END"}), "reply 259 0 ");
  EXPECT_EQ(first.waitProgram(10s), 0);
  ::unsetenv("OSTRIN_TRACE");
}

TEST_F(TransportServerTest, AHostOfTheOldestVersionIsRefusedBeforeAnyChannelExists) {
  // Options are logged before the handshake names the server: the log is
  // the default server's.
  std::ofstream(dirs_.root() / "config" / "appctp.conf")
      << "LINKPIPEALT linkpipealt CCL62MAIN /D+ /b- /bx /x xyz\n";
  hostsim::HostConversation host;
  allocate(host);
  hostsim::Handshake hs;
  hs.server = "OLDSRV";
  hs.version = 1;
  host.send(hostsim::encodeHandshake(hs), true);
  const auto in = host.receive(10s);
  EXPECT_NE(in.kind, hostsim::HostConversation::Incoming::Record);
  EXPECT_EQ(host.waitProgram(10s), 0);
  const std::string text = log("CENDRIX");
  EXPECT_NE(text.find("<<< LINKPIPEALT DEBUG LOG >>>\n"
                      "Incorrect command line option '/bx' ignored.\n"
                      "Unrecognized command line option '/x' ignored.\n"
                      "Incorrect command line option 'xyz' ignored.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Host Server Version is: V2R1M1.\nPTF Time Stamp 1 is: 00/00/00 - 00:00:00\n"),
            std::string::npos);
  EXPECT_NE(text.find("Unsupported Host Server Version.\nHandshake Failed.\n"), std::string::npos);
  std::int32_t busy = 0;
  EXPECT_EQ(IpcServerBusy("OLDSRV", &busy), IpcRcNoSuchChannel);
  EXPECT_EQ(run({"probe", "OLDSRV"}), "none");
}

}  // namespace
