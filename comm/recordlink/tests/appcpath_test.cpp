// Record access over APPC: the DDM conversation to the host's DDM program
// over the CPI-C stand-in, signed on with conversation security, driven
// through the exported record-level API; and the APPC conversation itself
// (turns, long replies, a partner that ends) against small partners.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/remote/remotecmdconnection.h"
#include "comm/recordlink/tests/standinhost.h"
#include "platform/codepage/codepage.h"

using namespace rltest;

namespace {

constexpr const char* kSnaServer = "HOSTLU";
constexpr std::uint16_t kRecordLength = 20;
constexpr U2 kOpen = 0xD011, kGet = 0xD00C, kClose = 0xD004;

std::string record(const std::string& text) {
  std::string r = codepage::toHost(text, 37);
  r.resize(kRecordLength, '\x40');
  return r;
}

std::string text(const unsigned char* bytes, std::size_t n) {
  return codepage::fromHost(std::string(reinterpret_cast<const char*>(bytes), n), 37);
}

struct ControlBlock {
  ControlBlock(const std::string& file, bool input, bool output, bool blocked) : bytes(120, 0) {
    const std::string name = codepage::toHost((file + "          ").substr(0, 10), 37);
    const std::string library = codepage::toHost("APPLIB    ", 37);
    std::memcpy(bytes.data() + 32, name.data(), 10);
    std::memcpy(bytes.data() + 42, library.data(), 10);
    bytes[ufcb::kDirection] = static_cast<unsigned char>((input ? 0x20 : 0) | (output ? 0x10 : 0));
    bytes[ufcb::kBlocking] = blocked ? 0x20 : 0;
  }
  unsigned char* data() { return bytes.data(); }
  U2 size() const { return static_cast<U2>(bytes.size()); }
  unsigned char* area(std::size_t field) { return static_cast<unsigned char*>(fieldPointer(loadField(data() + field))); }
  U2 processed() { return static_cast<U2>(area(ufcb::kIoFeedback)[126] << 8 | area(ufcb::kIoFeedback)[127]); }
  U2 inBlock() {
    U2 v;
    std::memcpy(&v, area(ufcb::kInputSide) + 4, 2);
    return v;
  }
  std::vector<unsigned char> bytes;
};

class AppcRecordAccess : public StandInHost {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dirs_.configDir());
    std::ofstream(dirs_.configDir() / "appctp.conf") << "KAPCDDMW " << APPC_DDM_TP << " DDMWMAIN\n"
                                                     << "KAPCROCW " << APPC_DDM_TP << " ROCWMAIN usera secret 273\n";
    startHost({{"usera", "secret"}}, {{"usera", "secret"}});
    HVNC_Set_Network_Type(kSnaServer, "*SNA");
    ddm_->addFile("CUSTOMER", kRecordLength,
                  {record("0001 Anders"), record("0002 Brandt"), record("0003 Carlsen"), record("0004 Dahl"),
                   record("0005 Eriksen")});
    ddm_->addFile("ORDERS", kRecordLength, {});
  }
  testsupport::ScopedEnv appcWait_{"OSTRIN_APPC_WAIT", "10"};
  std::filesystem::path rocLog_ = dirs_.path() / "commands.log";
  testsupport::ScopedEnv rocLogEnv_{"ROCW_LOG", rocLog_.string()};
  void logonSna(const char* user, const char* password) {
    HVNC_Set_UserID_and_Password(kSnaServer, user, password);
  }
  void TearDown() override {
    DdmGlobal::connMgr().deleteAllConnections();
    DdmGlobal::cmdConnMgr().deleteAll();
  }
};

TEST_F(AppcRecordAccess, SubmittedCommandsAndTheJobCcsidOfTheServerJob) {
  logonSna("usera", "secret");
  EXPECT_EQ(HVNR_Ddm_Submit_Remote_Cmd(kSnaServer, "CRTLIB LIB(NEWLIB)", 18), 0) << logText();
  EXPECT_EQ(HVNR_Ddm_Submit_Remote_Cmd(kSnaServer, "FAIL NOW", 8), 2);
  EXPECT_EQ(HVNR_Ddm_Submit_Remote_Cmd(kSnaServer, "FAIL AGAIN", 10), 2);
  EXPECT_EQ(ddm_->submitted(), (std::vector<std::string>{"CRTLIB LIB(NEWLIB)", "FAIL NOW", "FAIL AGAIN"}));
  // The server job's CCSID (in which host messages are read) is asked once
  // of the job information program over the remote-command conversation.
  DdmConnection& connection = DdmGlobal::connMgr().connection(kSnaServer);
  EXPECT_EQ(connection.jobCcsid(), 273);
  EXPECT_EQ(connection.jobCcsid(), 273);
  std::vector<std::string> calls;
  std::ifstream in(rocLog_);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  EXPECT_EQ(calls, (std::vector<std::string>{"CALL QSYS/QUSRJOBI", "JOB QRWTSRVR  QUSER     123456"}));
}

TEST_F(AppcRecordAccess, AServerJobNamedNumberUserNameIsAskedAboutInTheQualifiedForm) {
  ddm_->setExternalName("123456/QUSER/QRWTSRVR");
  logonSna("usera", "secret");
  DdmConnection& connection = DdmGlobal::connMgr().connection(kSnaServer);
  EXPECT_EQ(connection.jobCcsid(), 273) << logText();
  std::vector<std::string> calls;
  std::ifstream in(rocLog_);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  EXPECT_EQ(calls, (std::vector<std::string>{"CALL QSYS/QUSRJOBI", "JOB QRWTSRVR  QUSER     123456"}));
}

TEST_F(AppcRecordAccess, ReadWriteUpdateAndDeleteOverTheConversation) {
  logonSna("usera", "secret");
  ControlBlock cb("CUSTOMER", true, true, false);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kSnaServer), 0) << logText();
  // Signed on by the conversation: the remote-command server was never asked.
  EXPECT_EQ(commands_->signons(), 0);
  EXPECT_EQ(codepage::fromHost(ddm_->lastUserField(), 37), "USERA");
  std::vector<std::string> read;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
    if (cb.processed() == 0) break;
    read.push_back(text(cb.area(ufcb::kInputSide), 11));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"0001 Anders", "0002 Brandt", "0003 Carlse", "0004 Dahl  ",
                                            "0005 Erikse"}));
  std::string key = codepage::toHost("0002", 37);
  ASSERT_EQ(HVNR_Getk(cb.data(), nullptr, reinterpret_cast<unsigned char*>(key.data()), 4), 0);
  EXPECT_EQ(text(cb.area(ufcb::kInputSide), 11), "0002 Brandt");
  const std::string changed = record("0002 Berg");
  std::memcpy(cb.area(ufcb::kInputSide), changed.data(), kRecordLength);
  ASSERT_EQ(HVNR_Upd(cb.data(), nullptr), 0);
  const unsigned char fourth[4] = {0, 0, 0, 4};
  ASSERT_EQ(HVNR_Getd(cb.data(), nullptr, const_cast<unsigned char*>(fourth), 4), 0);
  ASSERT_EQ(HVNR_Del(cb.data()), 0);
  const std::string added = record("0006 Fiske");
  std::memcpy(cb.area(ufcb::kOutputSide), added.data(), kRecordLength);
  ASSERT_EQ(HVNR_Put(cb.data(), nullptr, 0), 0);
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  const std::vector<std::string> now = ddm_->records("CUSTOMER");
  ASSERT_GE(now.size(), 5u);
  EXPECT_EQ(now[1], changed);
  EXPECT_EQ(std::count(now.begin(), now.end(), added), 1);
  EXPECT_EQ(std::count(now.begin(), now.end(), record("0004 Dahl")), 0);
}

TEST_F(AppcRecordAccess, BlockedReadsBringChainedRepliesWithTheTurn) {
  logonSna("usera", "secret");
  // Blocks of 28,000 bytes: each reply nearly fills one piece, and the
  // record data and feedback come as chained envelopes.
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back(record("R" + std::to_string(i)));
  ddm_->addFile("BIG", kRecordLength, many);
  ddm_->setRecordsPerBlock(1400);
  ControlBlock cb("BIG", true, false, true);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kSnaServer), 0) << logText();
  std::size_t total = 0;
  std::vector<U2> counts;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0) << logText();
    counts.push_back(cb.inBlock());
    if (cb.inBlock() == 0) break;
    total += cb.inBlock();
  }
  EXPECT_EQ(counts, (std::vector<U2>{1400, 1400, 200, 0}));
  EXPECT_EQ(total, many.size());
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  // The same conversation serves a second open afterwards: the turn came back.
  ControlBlock again("CUSTOMER", true, false, false);
  ASSERT_EQ(HVNR_Open(again.data(), again.size(), kSnaServer), 0) << logText();
  ASSERT_EQ(HVNR_Get(again.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(text(again.area(ufcb::kInputSide), 11), "0001 Anders");
  ASSERT_EQ(HVNR_Close(again.data()), 0);
  const std::vector<U2> served = ddm_->commandsServed();
  EXPECT_EQ(std::count(served.begin(), served.end(), kOpen), 2);
  EXPECT_EQ(std::count(served.begin(), served.end(), kClose), 2);
  EXPECT_GE(std::count(served.begin(), served.end(), kGet), 5);
}

TEST_F(AppcRecordAccess, FailuresEndInACodeAndNothingHangs) {
  struct Case {
    const char* name;
    const char* password;
    bool registered;
  };
  const Case cases[] = {
      {"wrong password", "wrong", true},
      {"no such transaction program", "secret", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.registered) std::ofstream(dirs_.configDir() / "appctp.conf") << "OTHERTP " << APPC_DDM_TP << " DDMWMAIN\n";
    logonSna("usera", c.password);
    ControlBlock cb("CUSTOMER", true, false, false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(HVNR_Open(cb.data(), cb.size(), kSnaServer), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(loadField(cb.data() + ufcb::kInputSide), 0u);
    EXPECT_TRUE(ddm_->commandsServed().empty());
  }
  const std::string log = logText();
  EXPECT_NE(log.find("ended the APPC conversation abnormally"), std::string::npos) << log;
  EXPECT_NE(log.find("does not know the transaction program"), std::string::npos) << log;
  // The password never reaches the log.
  EXPECT_EQ(log.find("SECRET"), std::string::npos);
  EXPECT_EQ(log.find("WRONG"), std::string::npos);
}

TEST_F(AppcRecordAccess, AServerThatDropsMidReplyGivesTheCommunicationCode) {
  logonSna("usera", "secret");
  ddm_->dropMidReply(true);
  ControlBlock cb("CUSTOMER", true, false, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(HVNR_Open(cb.data(), cb.size(), kSnaServer), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_NE(logText().find("attributes could not be exchanged"), std::string::npos) << logText();
}

// The conversation itself: a reply longer than one read comes whole, the
// conversation takes turns again after it, and the side information of a
// program is defined once the APPC support is started.
TEST_F(AppcRecordAccess, LongRepliesComeWholeAndTheTurnComesBack) {
  std::ofstream(dirs_.configDir() / "appctp.conf", std::ios::app) << "KAPCLONG " << APPC_DDM_TP << " LONGMAIN\n";
  DdmGlobal::protocolMgr().setNetworkProtocol("LONGHOST", "*SNA");
  Conversation conversation("LONGHOST");
  EXPECT_EQ(conversation.setServiceSideInfo("KAPCLONG", std::string("\x07" "001", 4)), 0);
  ASSERT_EQ(conversation.startAppc("KAPCLONG", "LONGHOST", "", 2, 0, 3, "usera", "secret"), 0) << logText();
  for (const U4 size : {U4{70000}, U4{16}, U4{32767 + 5}}) {
    SCOPED_TRACE(size);
    const unsigned char request[5] = {static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                                      static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size), 'z'};
    ASSERT_EQ(conversation.sendBytesAppc(request, 5, 1), 0) << logText();
    std::string reply;
    ASSERT_EQ(conversation.receiveRecordAppc(reply, Conversation::kLength4), 0) << logText();
    ASSERT_EQ(reply.size(), size);
    EXPECT_EQ(reply.find_first_not_of('z', 4), std::string::npos);
  }
  EXPECT_EQ(conversation.endAppc(), 0);
  // Ended: a further send is refused with a code, not sent anywhere.
  const unsigned char again[5] = {0, 0, 0, 8, 'y'};
  EXPECT_NE(conversation.sendBytesAppc(again, 5, 1), 0);
}

// Host commands, program calls and the job CCSID of a server of the SNA
// type go over the remote-command conversation.
class AppcRemoteCommands : public LogFixture {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dirs_.configDir());
    writeTable("secret");
    HVNC_Set_Network_Type(kRocServer, "*SNA");
    HVNC_Set_UserID_and_Password(kRocServer, "usera", "secret");
  }
  void TearDown() override { DdmGlobal::cmdConnMgr().deleteAll(); }
  void writeTable(const char* password) {
    std::ofstream(dirs_.configDir() / "appctp.conf")
        << "KAPCROCW " << APPC_DDM_TP << " ROCWMAIN usera " << password << " 273\n";
  }
  std::vector<std::string> commandsRun() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static constexpr const char* kRocServer = "ROCHOST";
  std::filesystem::path log_ = dirs_.path() / "commands.log";
  testsupport::ScopedEnv logEnv_{"ROCW_LOG", log_.string()};
  testsupport::ScopedEnv appcWait_{"OSTRIN_APPC_WAIT", "10"};
};

TEST_F(AppcRemoteCommands, CommandsProgramsAndTheJobCcsid) {
  uint16_t ccsid = 0;
  ASSERT_EQ(HVNC_Get_Server_CCSID(kRocServer, &ccsid), 0) << logText();
  EXPECT_EQ(ccsid, 273);
  EXPECT_EQ(HVNC_Run_Host_Cmd(kRocServer, "CRTLIB LIB(NEWLIB)", nullptr), 0) << logText();
  // A command the host ends with a result: 0x30000000 + the result.
  EXPECT_EQ(HVNC_Run_Host_Cmd(kRocServer, "FAIL NOW", nullptr), 0x30000005);
  EXPECT_EQ(commandsRun(), (std::vector<std::string>{"CRTLIB LIB(NEWLIB)", "FAIL NOW"}));
  // A program call: its parameter data come back in the data buffer.
  U2 list[5] = {6, 1, 0, 6, 3};
  unsigned char data[8] = {'A', 'B', 'C', 'D', 'E', 'F', 0, 0};
  ASSERT_EQ(HVNC_Run_Server_Pgm("QSYS/QTEST", kRocServer, list, data, nullptr), 0) << logText();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 6), "FEDCBA");
  // Limits of the parameter list, refused before anything is sent.
  U2 tooMany[2] = {6, 26};
  EXPECT_EQ(HVNC_Run_Server_Pgm("QSYS/QTEST", kRocServer, tooMany, data, nullptr), 103);
  U2 tooLong[2] = {30001, 0};
  EXPECT_EQ(HVNC_Run_Server_Pgm("QSYS/QTEST", kRocServer, tooLong, data, nullptr), 104);
}

// A process that ends without ending its remote-command conversations has
// them ended on its way out: the host sees each one deallocated, not lost.
TEST_F(AppcRemoteCommands, AProcessThatEndsEndsItsConversationsFirst) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int rc = HVNC_Run_Host_Cmd(kRocServer, "CRTLIB LIB(EXITLIB)", nullptr);
    std::exit(rc == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << logText();
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) {
    lines = commandsRun();
    if (lines.size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"CRTLIB LIB(EXITLIB)", "(ended)"}));
}

TEST_F(AppcRemoteCommands, ARefusedSignonEndsInACodeAndNothingHangs) {
  writeTable("other");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(HVNC_Run_Host_Cmd(kRocServer, "CRTLIB LIB(NEWLIB)", nullptr), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(commandsRun().empty());
  const std::string log = logText();
  EXPECT_NE(log.find("remote-command program could not be set up"), std::string::npos) << log;
  EXPECT_EQ(log.find("SECRET"), std::string::npos);
}

}  // namespace
