// Host commands, program calls and the job CCSID through the exported
// functions, against the stand-in host's remote-command server.
#include "comm/recordlink/link/hostcommands.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/standinhost.h"

#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using namespace rltest;

namespace {

// The caller's message buffer and what came back in it.
struct Messages {
  explicit Messages(U2 capacity = 1024) : bytes(capacity, 0) { std::memcpy(bytes.data(), &capacity, 2); }
  U2 word(std::size_t at) const {
    U2 value;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
  }
  U2 count() const { return word(4); }
  // Entry k: "ID severity text".
  std::string entry(int k) const {
    std::size_t at = 6;
    for (int i = 0; i < k; ++i) at += word(at);
    const U2 length = word(at);
    return std::string(reinterpret_cast<const char*>(bytes.data()) + at + 6, 7) + " " +
           std::to_string(word(at + 2)) + " " +
           std::string(reinterpret_cast<const char*>(bytes.data()) + at + 13, length - 13);
  }
  std::vector<unsigned char> bytes;
};

// True once the condition holds, within 5 s.
bool waitFor(const std::function<bool()>& condition) {
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       std::chrono::steady_clock::now() < deadline;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class HostCalls : public StandInHost {
protected:
  HostCalls() {
    startHost({{"usera", "secret"}}, {{"usera", "secret"}});
    logon("usera", "secret");
  }
};

TEST_F(HostCalls, CommandsRunAndBringBackTheirMessages) {
  Messages created;
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "CRTLIB LIB(ORDERS)", created.bytes.data()), 0);
  ASSERT_EQ(created.count(), 1);
  EXPECT_EQ(created.entry(0), "CPC2102 0 Library ORDERS created.");
  EXPECT_EQ(commands_->libraries(), std::vector<std::string>{"ORDERS"});

  Messages again;
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "CRTLIB LIB(ORDERS)", again.bytes.data()), static_cast<int>(kHostMessageStatus));
  EXPECT_EQ(again.entry(0), "CPF2111 40 Library ORDERS already exists.");

  Messages unknown;
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "NOSUCHCMD", unknown.bytes.data()), static_cast<int>(kHostMessageStatus));
  EXPECT_EQ(unknown.count(), 2);
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "DLTLIB LIB(ORDERS)", nullptr), 0);
  EXPECT_TRUE(commands_->libraries().empty());
  // One sign-on served every call.
  EXPECT_EQ(commands_->signons(), 1);
}

TEST_F(HostCalls, ACommandTextIsSentButNeverLogged) {
  const char* command = "SNDMSG MSG('pw is Hidden1') TOUSR(QSYSOPR)";
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, command, nullptr), 0);
  EXPECT_EQ(commands_->lastCommand(), command);
  EXPECT_EQ(logText().find("Hidden1"), std::string::npos);
}

TEST_F(HostCalls, TheRedirectorsHostProgramGetsQuotedValuesThatAreNeverLogged) {
  struct Case {
    const char* user;
    const char* password;
    const char* command;
  };
  const Case cases[] = {
      {"USERA", "Secret1", "CALL PGM(QSYS/QCNSKSVR) PARM('USERA' 'Secret1')"},
      {"O'BRIEN", "it's') X(", "CALL PGM(QSYS/QCNSKSVR) PARM('O''BRIEN' 'it''s'') X(')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DdmGlobal::systemMgr().hostSystem(kServer).runRedirectorProgram(c.user, c.password), 0);
    EXPECT_EQ(commands_->lastCommand(), c.command);
    EXPECT_EQ(logText().find(c.password), std::string::npos);
  }
  EXPECT_EQ(quotedForCommand(""), "''");
}

TEST_F(HostCalls, ProgramCallsAndTheJobCcsid) {
  U2 ccsid = 0;
  EXPECT_EQ(HVNC_Get_Server_CCSID(kServer, &ccsid), 0);
  EXPECT_EQ(ccsid, 273);

  // One input parameter of 4 bytes that the stand-in echoes back.
  unsigned char data[16] = {1, 2, 3, 4};
  U2 list[5] = {sizeof data, 1, 0, 4, 3};
  EXPECT_EQ(HVNC_Run_Server_Pgm("QGPL/ECHO", kServer, list, data, nullptr), 0);
  EXPECT_EQ(list[1], 1);
  EXPECT_EQ(list[3], 4);
  EXPECT_EQ(std::vector<unsigned char>(data, data + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(HostCalls, AJobWithoutACcsidOfItsOwnWorksInTheHostCcsid) {
  commands_->reportJobCcsid(65535);
  U2 ccsid = 0;
  EXPECT_EQ(HVNC_Get_Server_CCSID(kServer, &ccsid), 0);
  EXPECT_EQ(ccsid, 273);
  // Commands are converted to that CCSID, not refused as an unknown one.
  Messages messages;
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "CRTLIB LIB(NEWLIB)", messages.bytes.data()), 0);
  EXPECT_EQ(commands_->lastCommand(), "CRTLIB LIB(NEWLIB)");
}

TEST_F(HostCalls, ParameterListsBeyondTheLimitsAreRefusedBeforeAnyConnection) {
  struct Case {
    U2 dataLength, count;
    int rc;
  };
  const Case cases[] = {{60001, 1, 104}, {100, 26, 103}};
  for (const Case& c : cases) {
    U2 list[2] = {c.dataLength, c.count};
    EXPECT_EQ(HVNC_Run_Server_Pgm("PGM", kServer, list, nullptr, nullptr), c.rc);
  }
  EXPECT_EQ(commands_->signons(), 0);
}

TEST_F(HostCalls, AWrongPasswordOrALostHostGivesTheCommunicationCode) {
  logon("usera", "wrong");
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "SNDMSG MSG(X) TOUSR(QSYSOPR)", nullptr), 10);
  EXPECT_EQ(logText().find("wrong"), std::string::npos);
  logon("usera", "secret");
  commands_.reset();
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "SNDMSG MSG(X) TOUSR(QSYSOPR)", nullptr), 1051);
  // The failure has its text for the application, naming the server.
  char text[512] = {};
  int size = sizeof text, length = 0;
  EXPECT_EQ(HVNC_Get_Last_Error_Text(text, &size, &length), 0);
  EXPECT_GT(length, 0);
  EXPECT_NE(std::string(text).find(kServer), std::string::npos) << text;
  EXPECT_NE(logText().find(text), std::string::npos);
}

// A remote-command server that reads the seed exchange and hangs up.
class HangsUpAfterTheSeeds : public hostsim::LoopbackServer {
public:
  HangsUpAfterTheSeeds() : LoopbackServer({}) { start(0, "hang-up server"); }
  ~HangsUpAfterTheSeeds() override { stop(); }

private:
  void converse(int fd) override {
    char request[28];  // the seed exchange
    for (std::size_t got = 0; got < sizeof request;) {
      const ssize_t n = ::recv(fd, request + got, sizeof request - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
};

TEST_F(HostCalls, AConnectionLostDuringTheSignOnEndsWithTheSignOnStatusFailure) {
  HangsUpAfterTheSeeds host;
  testsupport::ScopedEnv port("OSTRIN_REMOTE_COMMAND_PORT", std::to_string(host.port()));
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "SNDMSG MSG(X) TOUSR(QSYSOPR)", nullptr), 205);
  // The transport's own text stays the application's last error text.
  char text[512] = {};
  int size = sizeof text, length = 0;
  HVNC_Get_Last_Error_Text(text, &size, &length);
  EXPECT_NE(std::string(text, static_cast<std::size_t>(length)).find(kServer), std::string::npos);
  EXPECT_EQ(commands_->signons(), 0);
}

TEST_F(HostCalls, TheSignonBlockOfTheServerIsUsedBeforeTheLogonEntries) {
  logon("usera", "wrong");
  // The block the DDM connection leaves for the redirector: 10 + 10 characters.
  plat::SharedMemory block = plat::SharedMemory::create(kServer, 21);
  std::memcpy(block.data(), "USERA     SECRET    ", 21);
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "CRTLIB LIB(BLOCKLIB)", nullptr), 0);
}

}  // namespace

namespace {

class ServerTable : public LogFixture {};

TEST_F(ServerTable, ListsTheFirstWordOfEachLineAndRecordsThemAsTcp) {
  std::ofstream(sharedFilePath(kServerTableName))
      << "SYSA\n\n# a comment\nSYSB   # the second\nSYSC#x\nSYSD more words\n";
  EXPECT_EQ(HVNC_Get_Network_Type("SYSB"), 0);
  EXPECT_EQ(HVNC_Get_TCP_Server_List(), "SYSA SYSB SYSC SYSD");
  for (const char* server : {"SYSA", "SYSB", "SYSC", "SYSD"}) EXPECT_EQ(HVNC_Get_Network_Type(server), 1) << server;
  EXPECT_EQ(HVNC_Set_Server_Protocol("SYSA", "*sna"), 0);
  EXPECT_EQ(HVNC_Get_Network_Type("SYSA"), 0);
  std::filesystem::remove(sharedFilePath(kServerTableName));
  EXPECT_EQ(HVNC_Get_TCP_Server_List(), "");
}

TEST_F(HostCalls, ShutdownEndsTheSignOnAndTheNextCallSignsOnAgain) {
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "SNDMSG MSG(X) TOUSR(QSYSOPR)", nullptr), 0);
  EXPECT_EQ(HVNC_Shutdown_Server_TCP(kServer), 0);
  EXPECT_EQ(HVNC_Shutdown_Server_TCP("NEVERSEEN"), 0);
  EXPECT_TRUE(waitFor([&] { return commands_->endRequests() == 1; })) << "the shutdown said goodbye";
  EXPECT_EQ(HVNC_Run_Host_Cmd(kServer, "SNDMSG MSG(X) TOUSR(QSYSOPR)", nullptr), 0);
  EXPECT_EQ(commands_->signons(), 2);
}

// A program that ends with the host still signed on says goodbye to the
// remote-command server on its way out, once, also after a shutdown of
// its own; one whose sign-on was refused has nothing to end.
TEST_F(HostCalls, AProgramThatEndsSendsTheEndRequestOnce) {
  const struct {
    const char* what;
    const char* password;
    const char* shutdown;
    int code;
    int ends;
  } cases[] = {
      {"signed on at the end", "secret", "", 0, 1},
      {"shut down before the end", "secret", "shutdown", 0, 1},
      {"sign-on refused", "wrong", "", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = commands_->endRequests(), signonsBefore = commands_->signons();
    plat::Process child = plat::Process::start(SIGNONEXIT_PROGRAM, {kServer, "usera", c.password, c.shutdown});
    const std::optional<int> code = child.wait(plat::Timeout(30000));
    if (!code) child.kill();
    EXPECT_EQ(code, std::optional<int>(c.code));
    EXPECT_GT(commands_->signons(), signonsBefore) << "the child signed on";
    EXPECT_TRUE(waitFor([&] { return commands_->endRequests() - before == c.ends; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(commands_->endRequests() - before, c.ends);
  }
}

}  // namespace
