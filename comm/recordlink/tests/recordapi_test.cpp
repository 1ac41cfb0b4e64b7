// The record-level file API against the stand-in host's DDM server: a file
// control block opened on a database file, records read and written through
// its buffers and block controls, and the return codes of what goes wrong.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/lowmemory.h"
#include "comm/recordlink/tests/standinhost.h"
#include "platform/codepage/codepage.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

using namespace rltest;

namespace {

constexpr std::uint16_t kRecordLength = 20;
constexpr U2 kClose = 0xD004, kFeod = 0xD00B;

std::string record(const std::string& text) {
  std::string r = codepage::toHost(text, 37);
  r.resize(kRecordLength, '\x40');
  return r;
}

// A file control block for the file: input and/or output, blocked or not.
struct ControlBlock {
  explicit ControlBlock(const std::string& file, bool input, bool output, bool blocked, std::size_t length = 120)
      : bytes(length, 0) {
    if (length < 93) return;  // too short for a host part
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
  unsigned char* ioFeedback() { return area(ufcb::kIoFeedback); }
  U4 counter(std::size_t offset) {
    U4 n;
    std::memcpy(&n, ioFeedback() + offset, 4);
    return n;
  }
  U2 processed() { return static_cast<U2>(ioFeedback()[126] << 8 | ioFeedback()[127]); }
  // Block control fields (workstation order).
  U2 control(std::size_t side, std::size_t offset) {
    U2 v;
    std::memcpy(&v, area(side) + offset, 2);
    return v;
  }
  unsigned char* current(std::size_t side) { return static_cast<unsigned char*>(fieldPointer(loadField(area(side)))); }
  std::vector<unsigned char> bytes;
};

class RecordApi : public StandInHost {
protected:
  void SetUp() override {
    startHost({{"usera", "secret"}}, {{"usera", "secret"}});
    logon("usera", "secret");
    ddm_->addFile("CUSTOMER", kRecordLength,
                  {record("0001 Anders"), record("0002 Brandt"), record("0003 Carlsen"), record("0004 Dahl"),
                   record("0005 Eriksen")});
    ddm_->addFile("ORDERS", kRecordLength, {});
  }
};

TEST_F(RecordApi, UnblockedReadThroughTheInputBufferUntilEndOfFile) {
  ControlBlock cb("CUSTOMER", true, false, false);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  ASSERT_NE(cb.area(ufcb::kInputSide), nullptr);
  EXPECT_EQ(cb.area(ufcb::kOutputSide), nullptr);
  EXPECT_EQ(cb.area(ufcb::kOpenFeedback)[0], 0x44);  // "DB"
  std::vector<std::string> read;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(cb.ioFeedback()[18], 1);  // the operation code of a get
    if (cb.processed() == 0) break;     // end of file: no record came
    read.push_back(codepage::fromHost(std::string(reinterpret_cast<char*>(cb.area(ufcb::kInputSide)), 11), 37));
  }
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0], "0001 Anders");
  EXPECT_EQ(read[4].substr(0, 9), "0005 Erik");
  EXPECT_EQ(cb.counter(6), 6u);  // every get counts, the one at the end too
  // Direct and by key.
  const unsigned char third[4] = {0, 0, 0, 3};
  ASSERT_EQ(HVNR_Getd(cb.data(), nullptr, const_cast<unsigned char*>(third), 4), 0);
  EXPECT_EQ(codepage::fromHost(std::string(reinterpret_cast<char*>(cb.area(ufcb::kInputSide)), 12), 37), "0003 Carlsen");
  std::string key = codepage::toHost("0002", 37);
  ASSERT_EQ(HVNR_Getk(cb.data(), nullptr, reinterpret_cast<unsigned char*>(key.data()), 4), 0);
  EXPECT_EQ(codepage::fromHost(std::string(reinterpret_cast<char*>(cb.area(ufcb::kInputSide)), 11), 37), "0002 Brandt");
  EXPECT_EQ(cb.ioFeedback()[18], 3);
  // A record number past the end is the host's refusal.
  const unsigned char tenth[4] = {0, 0, 0, 10};
  EXPECT_EQ(HVNR_Getd(cb.data(), nullptr, const_cast<unsigned char*>(tenth), 4), 2);
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  EXPECT_EQ(loadField(cb.data() + ufcb::kOpenFeedback), 0u);
  EXPECT_EQ(loadField(cb.data() + ufcb::kInputSide), 0u);
  // The block is closed now: a record call is refused, not run on freed memory.
  EXPECT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 3);
}

TEST_F(RecordApi, BlockedOutputRecordsGoWithTheCloseInOneExchange) {
  ControlBlock cb("ORDERS", false, true, true);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  EXPECT_EQ(cb.control(ufcb::kOutputSide, 6), 8);  // records per block
  EXPECT_EQ(cb.control(ufcb::kOutputSide, 8), kRecordLength);
  // The caller places three records at the current position, counting them.
  for (const char* text : {"A-1", "A-2", "A-3"}) {
    const std::string r = record(text);
    unsigned char* at = cb.current(ufcb::kOutputSide);
    std::memcpy(at, r.data(), kRecordLength);
    U2 count = cb.control(ufcb::kOutputSide, 4);
    ++count;
    std::memcpy(cb.area(ufcb::kOutputSide) + 4, &count, 2);
    storeField(cb.area(ufcb::kOutputSide), pointerField(at + kRecordLength));
  }
  const std::vector<U2> before = ddm_->commandsServed();
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  std::vector<U2> served = ddm_->commandsServed();
  served.erase(served.begin(), served.begin() + static_cast<long>(before.size()));
  EXPECT_EQ(served, (std::vector<U2>{kFeod, kClose}));
  EXPECT_EQ(ddm_->records("ORDERS"), (std::vector<std::string>{record("A-1"), record("A-2"), record("A-3")}));
  // Every area went with the close.
  for (std::size_t field : {ufcb::kFileFlags, ufcb::kOutputSide, ufcb::kOpenFeedback, ufcb::kIoFeedback})
    EXPECT_EQ(loadField(cb.data() + field), 0u) << field;
}

TEST_F(RecordApi, APutTheHostTookInPartKeepsTheRestInTheBlock) {
  ddm_->setPutLimit(2);
  ControlBlock cb("ORDERS", false, true, true);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  unsigned char* buffer = cb.current(ufcb::kOutputSide);
  for (int i = 0; i < 5; ++i) std::memcpy(buffer + i * kRecordLength, record("R" + std::to_string(i + 1)).data(), kRecordLength);
  const U2 five = 5;
  std::memcpy(cb.area(ufcb::kOutputSide) + 4, &five, 2);
  ASSERT_EQ(HVNR_Put(cb.data(), nullptr, 0), 0);
  EXPECT_EQ(cb.counter(2), 1u);
  // Two taken: R4 and R5 counted at the start, R3 uncounted at the current position.
  EXPECT_EQ(cb.control(ufcb::kOutputSide, 4), 2);
  auto at = [&](int i) { return std::string(reinterpret_cast<char*>(buffer) + i * kRecordLength, kRecordLength); };
  EXPECT_EQ(at(0), record("R4"));
  EXPECT_EQ(at(1), record("R5"));
  EXPECT_EQ(at(2), record("R3"));
  EXPECT_EQ(cb.current(ufcb::kOutputSide), buffer + 2 * kRecordLength);
  EXPECT_EQ(at(3), std::string(kRecordLength, '\x40'));
  EXPECT_EQ(ddm_->records("ORDERS"), (std::vector<std::string>{record("R1"), record("R2")}));
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
}

TEST_F(RecordApi, UpdateAndDeleteTheRecordLastRead) {
  ControlBlock cb("CUSTOMER", true, true, false);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  ASSERT_NE(cb.area(ufcb::kOutputSide), nullptr);  // both sides, each its own buffer
  ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
  const std::string changed = record("0001 Andersson");
  std::memcpy(cb.area(ufcb::kInputSide), changed.data(), kRecordLength);
  ASSERT_EQ(HVNR_Upd(cb.data(), nullptr), 0);
  ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
  ASSERT_EQ(HVNR_Del(cb.data()), 0);
  EXPECT_EQ(cb.counter(14), 2u);
  EXPECT_EQ(cb.ioFeedback()[18], 8);
  // An unblocked put writes the output buffer's one record.
  const std::string added = record("0006 Fabricius");
  std::memcpy(cb.area(ufcb::kOutputSide), added.data(), kRecordLength);
  ASSERT_EQ(HVNR_Put(cb.data(), nullptr, 0), 0);
  EXPECT_EQ(cb.area(ufcb::kOutputSide)[0], 0x40);  // blanked for the next one
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  const std::vector<std::string> now = ddm_->records("CUSTOMER");
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[0], changed);
  EXPECT_EQ(now[1], record("0003 Carlsen"));
  EXPECT_EQ(now[4], added);
}

TEST_F(RecordApi, BlockedReadsFillTheBlockControl) {
  ddm_->setRecordsPerBlock(3);
  ControlBlock cb("CUSTOMER", true, false, true);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  EXPECT_EQ(cb.control(ufcb::kInputSide, 10), kRecordLength);  // record distance
  const int counts[] = {3, 2, 0};
  for (int expected : counts) {
    ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(cb.control(ufcb::kInputSide, 4), expected);
  }
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
}

// Every record's bytes come back exactly, in order, through the block's
// current position: record lengths from one byte to a reply near the largest
// object, blocks of one record, blocks that divide the file and blocks that
// leave a last partial one, and blocks longer than one object, which travel
// as continued envelopes (the record data in the extended form, or in the
// short form with the envelope just past one object). A refused get in the
// middle leaves the block as it was, and the reads go on after it.
TEST_F(RecordApi, BlockedReadsGiveBackEveryRecordExactly) {
  struct Case {
    std::uint16_t length, perBlock;
    std::size_t records;
  };
  const Case cases[] = {{1, 1, 5},         {7, 3, 10},        {100, 300, 900}, {100, 300, 901},
                        {1000, 30, 95},     {32000, 1, 3},     {4000, 8, 17},   {100, 2400, 5001},
                        {1000, 33, 70},     {32740, 1, 2},     {1000, 240, 480}, {30000, 9, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes, " + std::to_string(c.perBlock) + " a block, " +
                 std::to_string(c.records) + " records");
    std::vector<std::string> records;
    std::string file;
    for (std::size_t i = 0; i < c.records; ++i) {
      std::string r(c.length, '\0');
      for (std::size_t b = 0; b < c.length; ++b) r[b] = static_cast<char>((i * 131 + b * 7) % 251);
      records.push_back(r);
      file += r;
    }
    const std::string name = "EXACT" + std::to_string(&c - cases);
    ddm_->addFile(name, c.length, records);
    ddm_->setRecordsPerBlock(c.perBlock);
    ControlBlock cb(name, true, false, true);
    ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
    std::string read;
    for (int gets = 0;; ++gets) {
      if (gets == 1) {
        // A get of a record the file does not have is refused in the middle.
        const std::string before(reinterpret_cast<const char*>(cb.current(ufcb::kInputSide)),
                                 cb.control(ufcb::kInputSide, 4) * std::size_t{c.length});
        const U2 count = cb.control(ufcb::kInputSide, 4);
        unsigned char beyond[4] = {0x7F, 0xFF, 0xFF, 0xFF};
        ASSERT_EQ(HVNR_Getd(cb.data(), nullptr, beyond, 4), 2);
        EXPECT_EQ(cb.control(ufcb::kInputSide, 4), count);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(cb.current(ufcb::kInputSide)), before.size()), before);
      }
      ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
      const std::size_t count = cb.control(ufcb::kInputSide, 4);
      if (count == 0) break;
      ASSERT_LE(count, c.perBlock);
      read.append(reinterpret_cast<const char*>(cb.current(ufcb::kInputSide)), count * c.length);
    }
    EXPECT_EQ(read.size(), file.size());
    EXPECT_TRUE(read == file) << "the records read differ from the file's";
    ASSERT_EQ(HVNR_Close(cb.data()), 0);
  }
}

TEST_F(RecordApi, FailuresGiveTheirReturnCodes) {
  ControlBlock missing("NOSUCH", true, false, false);
  EXPECT_EQ(HVNR_Open(missing.data(), missing.size(), kServer), 2);
  EXPECT_EQ(loadField(missing.data() + ufcb::kOpenFeedback), 0u);  // nothing left behind
  ControlBlock tooShort("CUSTOMER", true, false, false, 31);
  EXPECT_EQ(HVNR_Open(tooShort.data(), tooShort.size(), kServer), 3);
  // A block of exactly 32 bytes sends an empty control block: the host finds no file.
  ControlBlock bare("CUSTOMER", true, false, false, 32);
  EXPECT_EQ(HVNR_Open(bare.data(), bare.size(), kServer), 2);
  // A server nobody listens for: the connection's own code passes through.
  ControlBlock cb("CUSTOMER", true, false, false);
  DdmGlobal::connMgr().deleteAllConnections();  // first, so the server's reader ends at once
  ddm_.reset();
  testsupport::ScopedEnv shortWait("OSTRIN_TCP_WAIT", "1");
  EXPECT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 1051);
  EXPECT_EQ(HVNR_Close(cb.data()), 3);  // never opened
}

}  // namespace

namespace {

class Commitment : public RecordApi {
protected:
  void SetUp() override {
    RecordApi::SetUp();
    ddm_->addFile("LEDGER", kRecordLength, {record("opening")}, true);
    aliasFile_ = (dirs_.path() / "ledger.rst").string();
    std::ofstream(aliasFile_) << "DEFINE_SERVER SERVER_ALIAS_NAME(BOOKS) REMOTE_LOCATION_NAME(" << kServer << ") NETWORK_PROTOCOL(*TCP)\n"
                              << "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(BOOKS) LOCK_LEVEL(*chg)\n";
  }
  std::string aliasFile_;
};

TEST_F(Commitment, CommitSendsPendingRecordsFirstAndRollbackUndoes) {
  EXPECT_EQ(HVNR_Comit(), 13);  // not started
  ASSERT_EQ(HVNR_Start_Commitment_Control(aliasFile_.c_str()), 0);
  ASSERT_EQ(HVNR_Start_Commitment_Control(aliasFile_.c_str()), 0);  // again: nothing sent
  const std::vector<U2> starts = ddm_->commandsServed();
  EXPECT_EQ(std::count(starts.begin(), starts.end(), 0x105C), 1);

  ControlBlock cb("LEDGER", false, true, true);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  std::memcpy(cb.current(ufcb::kOutputSide), record("debit 100").data(), kRecordLength);
  const U2 one = 1;
  std::memcpy(cb.area(ufcb::kOutputSide) + 4, &one, 2);
  ASSERT_EQ(HVNR_Comit(), 0);
  EXPECT_EQ(ddm_->records("LEDGER"), (std::vector<std::string>{record("opening"), record("debit 100")}));
  EXPECT_EQ(cb.control(ufcb::kOutputSide, 4), 0);
  EXPECT_EQ(ddm_->commits(), 1);

  std::memcpy(cb.current(ufcb::kOutputSide), record("credit 5").data(), kRecordLength);
  std::memcpy(cb.area(ufcb::kOutputSide) + 4, &one, 2);
  ASSERT_EQ(HVNR_Feod(cb.data(), nullptr), 0);
  EXPECT_EQ(ddm_->records("LEDGER").size(), 3u);
  ASSERT_EQ(HVNR_Rollback(), 0);
  EXPECT_EQ(ddm_->records("LEDGER").size(), 2u);  // back to the last commit
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
}

TEST_F(Commitment, StartChecksTheAliasFileAndTheLockLevel) {
  EXPECT_EQ(HVNR_Start_Commitment_Control((dirs_.path() / "nosuch").c_str()), 16);
  const std::string noDefault = (dirs_.path() / "nodefault.rst").string();
  std::ofstream(noDefault) << "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(BOOKS) LOCK_LEVEL(*CHG)\n";
  EXPECT_EQ(HVNR_Start_Commitment_Control(noDefault.c_str()), 15);
  const std::string badLevel = (dirs_.path() / "badlevel.rst").string();
  std::ofstream(badLevel) << "DEFINE_SERVER SERVER_ALIAS_NAME(BOOKS) REMOTE_LOCATION_NAME(" << kServer << ") NETWORK_PROTOCOL(*TCP)\n"
                          << "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(BOOKS) LOCK_LEVEL(CHG)\n";
  EXPECT_EQ(HVNR_Start_Commitment_Control(badLevel.c_str()), 3);
  EXPECT_NE(logText().find("The lock level CHG"), std::string::npos);
  // A file without a commitment-control entry starts nothing.
  const std::string none = (dirs_.path() / "none.rst").string();
  std::ofstream(none) << "DEFINE_SERVER SERVER_ALIAS_NAME(BOOKS) REMOTE_LOCATION_NAME(" << kServer << ") NETWORK_PROTOCOL(*TCP)\n";
  EXPECT_EQ(HVNR_Start_Commitment_Control(none.c_str()), 0);
  EXPECT_EQ(HVNR_Rollback(), 13);
  // Started with one lock level, another is refused.
  ASSERT_EQ(HVNR_Start_Commitment_Control(aliasFile_.c_str()), 0);
  const std::string other = (dirs_.path() / "other.rst").string();
  std::ofstream(other) << "DEFINE_SERVER SERVER_ALIAS_NAME(BOOKS) REMOTE_LOCATION_NAME(" << kServer << ") NETWORK_PROTOCOL(*TCP)\n"
                       << "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(BOOKS) LOCK_LEVEL(*ALL)\n";
  EXPECT_EQ(HVNR_Start_Commitment_Control(other.c_str()), 13);
}

}  // namespace

namespace {

TEST_F(Commitment, CommandsThroughTheDdmConversationAndTheAliasForms) {
  EXPECT_EQ(HVNR_Ddm_Submit_Remote_Cmd(kServer, "CRTLIB LIB(NEWLIB)   ", 18), 0);
  EXPECT_EQ(HVNR_Ddm_Submit_Remote_Cmd(kServer, "FAIL NOW", 8), 2);
  EXPECT_EQ(ddm_->submitted(), (std::vector<std::string>{"CRTLIB LIB(NEWLIB)", "FAIL NOW"}));
  // The alias forms: a missing file, an alias without a default server.
  uint16_t ccsid = 0;
  EXPECT_EQ(HVNC_Get_Server_CCSID_Alias("BOOKS", (dirs_.path() / "nosuch").c_str(), &ccsid), 16);
  const std::string empty = (dirs_.path() / "empty.rst").string();
  std::ofstream(empty) << "// no servers\n";
  EXPECT_EQ(HVNC_Run_Host_Cmd_Alias("BOOKS", empty.c_str(), "DSPLIB", nullptr), 15);
  EXPECT_EQ(HVNC_Get_Server_CCSID_Alias("BOOKS", aliasFile_.c_str(), &ccsid), 0);
  EXPECT_EQ(ccsid, 273);
  uint32_t version = 0;
  ASSERT_EQ(HVNR_Get_Server_Version(kServer, &version), 0);
  EXPECT_EQ(version, 0x050400u);
}

// The CCSIDs of the connection a file alias leads to: the data stream's
// fixed one and the server job's, asked from the host; the alias file's
// failures give their codes and leave the answer alone.
TEST_F(Commitment, TheCcsidsOfTheConnectionOfAFileAlias) {
  const std::string file = (dirs_.path() / "files.rst").string();
  std::ofstream(file) << "DEFINE_SERVER SERVER_ALIAS_NAME(BOOKS) REMOTE_LOCATION_NAME(" << kServer << ") NETWORK_PROTOCOL(*TCP)\n"
                      << "DEFINE_FILE FILE_ALIAS_NAME(LEDGERS) REMOTE_FILE_NAME(LEDGER) SERVER_ALIAS_NAME(BOOKS)\n";
  const std::string noServer = (dirs_.path() / "noserver.rst").string();
  std::ofstream(noServer) << "DEFINE_FILE FILE_ALIAS_NAME(LEDGERS) REMOTE_FILE_NAME(LEDGER)\n";
  const std::string missing = (dirs_.path() / "nosuch.rst").string();
  using Query = int (*)(const char*, const char*, uint16_t*);
  const struct {
    Query query;
    const std::string& rstFile;
    int rc;
    uint16_t ccsid;  // 1: unchanged
  } cases[] = {
      {HVNR_Get_Ddm_Job_Ccsid, file, 0, 273},
      {HVNR_Get_Ddm_Datastream_Ccsid, file, 0, 500},
      {HVNR_Get_Ddm_Job_Ccsid, missing, 16, 1},
      {HVNR_Get_Ddm_Datastream_Ccsid, noServer, 15, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rstFile + " " + std::to_string(c.rc));
    uint16_t ccsid = 1;
    EXPECT_EQ(c.query("LEDGERS", c.rstFile.c_str(), &ccsid), c.rc) << logText();
    EXPECT_EQ(ccsid, c.ccsid);
  }
  // The connection stays for the records that follow: the open signs on no more.
  const int signOns = ddm_->securityChecks();
  ControlBlock cb("LEDGER", true, false, false);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0);
  EXPECT_EQ(ddm_->securityChecks(), signOns);
  EXPECT_EQ(HVNR_Close(cb.data()), 0);
}

}  // namespace

namespace {

class OlderHost : public StandInHost {};

TEST_F(OlderHost, RecordsTravelThroughTheRedirector) {
  // A V4R1 host has no DDM server of its own: the connection listens, the
  // redirector calls back and relays to the host.
  startHost({{"usera", "secret"}}, {{"usera", "secret"}}, 0x040100, "V04R01M00", 37);
  testsupport::ScopedEnv anyPort("OSTRIN_REDIRECTOR_PORT", "0");
  logon("usera", "secret");
  ddm_->addFile("CUSTOMER", kRecordLength, {record("0001 Anders")});
  ControlBlock cb("CUSTOMER", true, false, false);
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0) << logText();
  ASSERT_EQ(HVNR_Get(cb.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(cb.area(ufcb::kInputSide)), kRecordLength), record("0001 Anders"));
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  EXPECT_EQ(ddm_->securityChecks(), 0) << "the redirector's host side signed the user on";
  EXPECT_NE(commands_->lastCommand().find("QCNSKSVR"), std::string::npos);  // the host side was started
  EXPECT_EQ(commands_->lastCommand().find("SECRET"), std::string::npos);
  // The sign-on block is wiped with the connection.
  DdmGlobal::connMgr().deleteAllConnections();
  std::string user, password;
  EXPECT_TRUE(!HostSystem::readSignonBlock(kServer, user, password) || user == std::string(10, ' '));
}

// A connection that finds the sign-on block of another connection to the
// same server leaves it as that one wrote it, also when it ends.
TEST_F(OlderHost, ASecondConnectionLeavesTheFirstsSignOnBlock) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}}, 0x040100, "V04R01M00", 37);
  testsupport::ScopedEnv anyPort("OSTRIN_REDIRECTOR_PORT", "0");
  plat::SharedMemory first = plat::SharedMemory::create(kServer, 21);
  const std::string fields = "USERA     SECRET    ";
  std::memcpy(first.data(), fields.data(), 20);
  logon("usera", "secret");
  ControlBlock cb("CUSTOMER", true, false, false);
  ddm_->addFile("CUSTOMER", kRecordLength, {record("0001 Anders")});
  ASSERT_EQ(HVNR_Open(cb.data(), cb.size(), kServer), 0) << logText();
  ASSERT_EQ(HVNR_Close(cb.data()), 0);
  DdmGlobal::connMgr().deleteAllConnections();
  EXPECT_EQ(std::string(static_cast<const char*>(first.data()), 20), fields);
  std::string user, password;
  ASSERT_TRUE(HostSystem::readSignonBlock(kServer, user, password));
  EXPECT_EQ(user.substr(0, 5), "USERA");
  EXPECT_EQ(password.substr(0, 6), "SECRET");
}

// The areas of a file come from memory below 4 GB that earlier files gave
// back: whatever size, they come zeroed, never with an earlier file's records.
TEST(LowMemory, BlocksComeZeroedBelowFourGigabytesAlsoWhenGivenBackBefore) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{150}, std::size_t{30000}, std::size_t{200000}}) {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round) {
      unsigned char* block = lowAlloc(size);
      ASSERT_NE(block, nullptr);
      EXPECT_LE(reinterpret_cast<std::uintptr_t>(block) + size, std::uintptr_t{0xFFFFFFFFu});
      EXPECT_TRUE(std::all_of(block, block + size, [](unsigned char b) { return b == 0; }));
      std::memset(block, 0xF1, size);
      lowFree(block);
    }
  }
}

// A program that ends with a connection open ends it on its way out, and
// what that end logs (here: the last user cannot be recorded, the logon
// file being on a read-only file system) comes before the log's closing
// line, which is the program's last.
TEST_F(RecordApi, AProgramThatEndsWithAConnectionOpenLogsItsEndBeforeTheLogCloses) {
  const std::filesystem::path logonFile = sharedFilePath("KAPCSEC.TXT");
  std::filesystem::remove(logonFile);
  std::filesystem::create_symlink("/proc/version", logonFile);
  plat::Process child = plat::Process::start(RECORDEXIT_PROGRAM, {kServer, "*TCP", "usera", "secret", "CUSTOMER", "USERB"});
  const std::optional<int> code = child.wait(plat::Timeout(30000));
  if (!code) child.kill();
  EXPECT_EQ(code, std::optional<int>(0)) << logText();

  // The child's lines of the log (the file is shared by the processes).
  std::vector<std::string> lines;
  std::istringstream log(logText());
  for (std::string line; std::getline(log, line);)
    if (line.rfind("recordexit ", 0) == 0) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u) << logText();
  const auto has = [](const std::string& line, const char* text) { return line.find(text) != std::string::npos; };
  EXPECT_TRUE(has(lines.back(), "*** Error logging ends ***")) << logText();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return has(line, "ends ***"); }), 1);
  EXPECT_TRUE(has(lines[lines.size() - 2], "IAccessError")) << logText();
}

}  // namespace
