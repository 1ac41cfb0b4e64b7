// The requests end to end over the server path: a daemon-path server, the
// communication daemon started on demand, the stand-in host's sign-on server
// and host programs over a host file system in a temporary directory.
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestclasses.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"
#include "standins/host/userspaces.h"

#include "comm/hostquery/tests/changemgmtcheck.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/hostquery/tests/datescheck.h"
#include "comm/hostquery/tests/memberinfocheck.h"
#include "comm/hostquery/tests/memberstampcheck.h"
#include "comm/hostquery/tests/readbench.h"
#include "comm/hostquery/tests/transfercheck.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testsupport::ScopedEnv;
constexpr const char* kServer = "DMNSRV";
// Passed to NylLock these bits take the lock, while flags of 0 release it. The round-trip test
// tests for the same bits in a tool's get flags to decide whether a stamp goes with the put.
constexpr uint32_t kTakeLock = 0xC000;

// The members are order-dependent. They are built from top to bottom before SetUp runs: the users
// and directories first, then the library and servers that use them, and last the variables that
// carry the servers' ports. The environment is therefore complete before a request can start the
// daemon. Destruction runs the other way, so the variables go before the servers and the
// directories last.
class ServerPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registering makes the name known but does not connect it; the first request or NylConnectXCB
    // does that. A fatal failure here keeps the test body from running.
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    // Many tests rely on this member having exactly three records with an empty one in the middle.
    // The line count "     3" in the information texts and the sizes of 3 come from it.
    library_.putMemberText("MYLIB", "QDDSSRC", "CUST", "DSPF", "     A          R REC\n\n     A            F1            10A", "250101");
  }
  // One test calls this itself to take the daemon away and the framework then calls it again, so
  // each step has to work when there is nothing left to end.
  void TearDown() override {
    NylExitProc(kServer);
    // The host connection this process keeps goes with this test's servers,
    // so the next test of the same process signs on to its own.
    HVNC_Shutdown_Server_TCP("localhost");
    hosttest::stopTestDaemon();
  }
  // Reads in binary, so line ends are compared as they are on disk. A file that cannot be opened
  // gives an empty text, not an error.
  std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"hqserver-host"};
  testsupport::TempDir work_{"hqserver-work"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::HostLibrary library_{hostRoot_.path()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  // The port is asked from the running server object, so this member has to stay below
  // signonServer_; the same holds for the command server's port.
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  // Bounds the wait for a daemon reply. The test that runs without a daemon lowers it to 2 for its
  // own scope.
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
};

TEST_F(ServerPathTest, AMemberOpenedThroughTheDaemonIsReadToItsEnd) {
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "MYLIB/QDDSSRC(CUST)", &handle), 0);
  std::vector<std::string> lines;
  char buffer[256];
  int16_t rc = 0;
  // The limit keeps a read that would not report the end from hanging the test. The last code is
  // kept outside the loop because the end of the member and an error both leave it.
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    rc = NylRead(handle, buffer, sizeof buffer, &length);
    if (rc) break;
    lines.emplace_back(buffer, length);
  }
  EXPECT_EQ(rc, QRERC_EOF);
  // The empty second line arrives as a record of length 0 with a code of 0, so callers must take
  // the end from the return code and not from the length.
  EXPECT_EQ(lines, (std::vector<std::string>{"     A          R REC", "", "     A            F1            10A"}));
  EXPECT_EQ(NylClose(handle), 0);
  // The busy mark is what makes other requests to this server wait. A close that left it set would
  // block the next one, which is why many tests here end with this look.
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);

  // An open that fails is closed like any other, and that close returns 0.
  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, 0, "MYLIB/QDDSSRC(NONE)", &handle), QRERC_MBR_NF);
  EXPECT_EQ(NylClose(handle), 0);
}

TEST_F(ServerPathTest, ReleasingAListDeletesTheUserSpaceOfItsRepliesOnTheHostAndAMemberReadDeletesNone) {
  char text[] = "LIB(MYLIB) FILE(QDDSSRC) MBR(*ALL) MBRTYPE(DSPF)";
  void* handle = nullptr;
  ASSERT_EQ(NylOpenList(kServer, text, 0x08100000, &handle), 0);
  char buffer[256];
  uint16_t length = 0;
  // One read is needed before the check: it shows that replies have arrived, and the space holding
  // them exists until the close sends its delete command.
  ASSERT_EQ(NylRead(handle, buffer, sizeof buffer, &length), 0);
  ASSERT_TRUE(hostsim::readUserSpace("QUSER", "NYLOPNLST")) << "the list's replies wait in the host's space";
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(commandServer_.lastCommand(), "DLTUSRSPC *CURLIB/NYLOPNLST ");
  EXPECT_FALSE(hostsim::readUserSpace("QUSER", "NYLOPNLST"));
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);

  // A member's records come in transfer spaces: a space of the same user
  // on the host is none of the read's business.
  hostsim::writeUserSpace("QUSER", "NYLOPEN", "kept");
  // The space "NYLOPEN" was put there by the test under the same user. It must outlive the close,
  // or a member read would delete something it did not create.
  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "MYLIB/QDDSSRC(CUST)", &handle), 0);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(hostsim::readUserSpace("QUSER", "NYLOPEN"), "kept");
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, TheServerProgramsShutdownEndsTheConnectionOfEveryActiveServer) {
  for (const char* command : {"SHUTDOWN", "/s"}) {
    SCOPED_TRACE(command);
    // Each round connects again because the shutdown of the round before has cleared the
    // connection.
    ASSERT_EQ(NylConnectXCB(kServer), 0);
    ASSERT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 37u);
    plat::ProcessOptions options;
    options.redirectOutput = true;
    plat::Process program = plat::Process::start(MERROWSRV, {command}, options);
    // The output is read to its end before the wait. In the other order a program that fills the
    // pipe would stop and the wait would run out.
    const std::string said = program.output().readAll();
    EXPECT_EQ(program.wait(std::chrono::seconds(30)), 0) << said;
    EXPECT_EQ(said, std::string("merrowsrv: ") + kServer + " stopped\n");
    // The program that asked for the stop is another process, yet its effect is read in this
    // process's record: the code page word goes back from 37 to 0.
    EXPECT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u) << "the daemon dropped the server";
  }
}

TEST_F(ServerPathTest, AReadAfterTheDaemonDroppedTheServerGivesItsStatusAndNoRecord) {
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "MYLIB/QDDSSRC(CUST)", &handle), 0);
  char buffer[256];
  uint16_t length = 0;
  ASSERT_EQ(NylRead(handle, buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(std::string(buffer, length), "     A          R REC");
  // A buffer or length that is not there is refused and logged.
  EXPECT_EQ(NylRead(handle, nullptr, sizeof buffer, &length), QRERC_PROG_ERR);
  EXPECT_EQ(NylRead(handle, buffer, sizeof buffer, nullptr), QRERC_PROG_ERR);
  const std::string log = testsupport::readFile(DdmGlobal::errorLog().fileName());
  EXPECT_NE(log.find("NylRead: Invalid buffer passed"), std::string::npos) << log;
  // The server's connection ends (the daemon forgets its code pages and
  // leaves status 0): the open request reads no more records.
  ASSERT_EQ(NylShutdown(kServer, 0), 0);
  ASSERT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u);
  // A value that no record has, so the 0 expected below shows that the failing read sets the
  // length itself.
  length = 77;
  // The status word is still 0 here, which would look like success if handed on. A dropped
  // connection without a status is therefore reported as QRERC_CANCEL, while a status other than 0
  // is returned unchanged.
  EXPECT_EQ(NylRead(handle, buffer, sizeof buffer, &length), QRERC_CANCEL);
  EXPECT_EQ(length, 0);
  // A status the daemon reported is handed on as it is.
  setXcbWord(SMSDLGactive(kServer)->xcb, xcb::kStatus, QRERC_COMM_ERR);
  EXPECT_EQ(NylRead(handle, buffer, sizeof buffer, &length), QRERC_COMM_ERR);
  NylClose(handle);
}

TEST_F(ServerPathTest, ListsLocksAndInformationGoThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "PRT", "PRTF", "x");
  library_.putMemberText("MYLIB", "QDDSSRC", "PHY", "PF", "x");
  // The type filter names two types, so the member PHY of type PF is in the file but must be
  // missing from the entries.
  char text[] = "LIB(MYLIB) FILE(QDDSSRC) MBR(*ALL) MBRTYPE(DSPF PRTF)";
  void* handle = nullptr;
  ASSERT_EQ(NylOpenList(kServer, text, 0x08100000, &handle), 0);
  std::vector<std::string> entries;
  char buffer[256];
  for (int i = 0; i < 20; ++i) {
    uint16_t length = 0;
    if (NylRead(handle, buffer, sizeof buffer, &length) != 0) break;
    entries.emplace_back(buffer, length);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"CUST DSPF ", "PRT PRTF "}));
  EXPECT_EQ(NylClose(handle), 0);

  unsigned char stamp[16] = {};
  ASSERT_EQ(NylLock(kServer, "MYLIB/QDDSSRC(CUST)", kTakeLock, stamp), 0);
  EXPECT_EQ(library_.lockOwner("MYLIB/QDDSSRC(CUST)"), "QUSER");
  EXPECT_EQ(NylLock(kServer, "MYLIB/QDDSSRC(CUST)", 0, stamp), 0);
  EXPECT_EQ(library_.lockOwner("MYLIB/QDDSSRC(CUST)"), "");

  char info[64] = {};
  // The line count is right-aligned in six places and the type follows, each with a blank behind
  // it. No length is returned, so the text has to end with a zero.
  ASSERT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  EXPECT_STREQ(info, "     3 DSPF ");
}

TEST_F(ServerPathTest, TheInformationIsReadOnlyOnceNoTransferOfTheServerIsPending) {
  char info[64] = {};
  // This first request connects the server, so the one measured below meets nothing but the
  // pending transfer.
  ASSERT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  ActiveServerRecord* record = SMSDLGactive(kServer);
  ASSERT_TRUE(record);
  // The daemon link has a transfer under way and ends it a little later.
  record->xcb.bytes[xcb::kPending] = 1;
  std::atomic<bool> ended{false};
  std::thread link([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Set before the mark is cleared. The other way round, the waiting request could return
    // between the two stores and find the flag still false.
    ended = true;
    record->xcb.bytes[xcb::kPending] = 0;
  });
  // The earlier answer was the same text, so it is wiped; otherwise a request that wrote nothing
  // would pass.
  std::memset(info, 0, sizeof info);
  EXPECT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  EXPECT_TRUE(ended) << "the reply was read while the transfer was pending";
  EXPECT_STREQ(info, "     3 DSPF ");
  // The thread uses locals of this test by reference and must end before they go. The checks after
  // its start do not leave the test on failure, so the join is reached.
  link.join();
}

TEST_F(ServerPathTest, SetFileInformationGoesThroughTheDaemon) {
  // The values stand one after the other, separated by zeros, in the order type, text. The type is
  // stored in upper case and the text as given. The literal's own zero ends the second value.
  const char values[] = "prtf\0Order lines";
  ASSERT_EQ(NylSetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", values, 0x0A000000), 0);
  const auto d = library_.describe("MYLIB", "QDDSSRC", "CUST");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, "PRTF");
  EXPECT_EQ(d->text, "Order lines");
  EXPECT_EQ(library_.readMember("MYLIB", "QDDSSRC", "CUST")->size(), 3u);
  EXPECT_EQ(NylSetFileInfo(kServer, "MYLIB/QDDSSRC(NONE)", "x", 0x02000000), QRERC_MBR_NF);
}

TEST_F(ServerPathTest, HostBusyOfADaemonServerReadsItsBusyMark) {
  EXPECT_EQ(NylHostBusy(kServer), 0);
  ActiveServerRecord* record = SMSDLGactive(kServer);
  ASSERT_NE(record, nullptr);
  record->xcb.bytes[xcb::kBusy] = 1;
  EXPECT_EQ(NylHostBusy(kServer), QRERC_BUSY);
  record->xcb.bytes[xcb::kBusy] = 0;
  EXPECT_EQ(NylHostBusy(kServer), 0);
  // LOCAL has no host to be busy and answers 0.
  EXPECT_EQ(NylHostBusy("LOCAL"), 0);
}

TEST_F(ServerPathTest, ARequestWaitsForABusyDaemonServerUpToItsLastLookAndNoLonger) {
  ActiveServerRecord* record = SMSDLGactive(kServer);
  ASSERT_NE(record, nullptr);
  struct Case {
    int clearedAt;  // the pause during which the holder clears the mark; 0: never
    int16_t rc;
  };
  // A look follows each pause except the last. A mark cleared during pause kBusyLooks - 1 is still
  // seen in time; one cleared during pause kBusyLooks is not, and the request fails as if it had
  // stayed set.
  const Case cases[] = {{1, 0}, {hq::kBusyLooks - 1, 0}, {hq::kBusyLooks, QRERC_SYS_ERR}, {0, QRERC_SYS_ERR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clearedAt);
    record->xcb.bytes[xcb::kBusy] = 1;
    int pauses = 0;
    // The hook stands in for the real pause and clears the mark at the chosen one. It refers to
    // variables of this round, so the next round replaces it and the end of the test removes it.
    hq::setBusyPause([&](int look) {
      pauses = look;
      if (look == c.clearedAt) record->xcb.bytes[xcb::kBusy] = 0;
    });
    char info[64] = {};
    EXPECT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), c.rc);
    // The count proves both sides: a request goes on at the first look that finds the mark clear,
    // and one that gives up has used exactly kBusyLooks pauses.
    EXPECT_EQ(pauses, c.clearedAt ? c.clearedAt : hq::kBusyLooks);
    if (c.rc == 0) {
      EXPECT_STREQ(info, "     3 DSPF ");
    }
  }
  hq::setBusyPause(nullptr);
  record->xcb.bytes[xcb::kBusy] = 0;
}

TEST_F(ServerPathTest, APutRefusedBeforeItsTransferLeavesItsCodeAsTheServersStatus) {
  // The first two bytes of a stamp form a big-endian number, 8 in a stamp the host hands out. Here
  // it is 15 * 256 = 3840, and the put is refused with QRERC_LOCK_INFO before anything is sent.
  unsigned char stamp[16] = {15};
  char member[] = "MYLIB/QDDSSRC(CUST)";
  EXPECT_EQ(NylPutFile(kServer, "nofile.txt", member, 0, stamp), QRERC_LOCK_INFO);
  EXPECT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kStatus), uint32_t{QRERC_LOCK_INFO});
  setXcbWord(SMSDLGactive(kServer)->xcb, xcb::kStatus, 0);
  EXPECT_EQ(library_.readMember("MYLIB", "QDDSSRC", "CUST")->size(), 3u) << "nothing was sent";
}

TEST_F(ServerPathTest, TheHostTypeOfADaemonServerComesFromItsRecord) {
  char type[16] = {};
  ASSERT_EQ(NylHostType(kServer, type), 0);
  ActiveServerRecord* record = SMSDLGactive(kServer);
  ASSERT_NE(record, nullptr);
  // The type in the record may have more behind a blank; the answer is the part before the first
  // blank, or the whole if there is none.
  EXPECT_EQ(std::string(type), std::string(record->type).substr(0, std::string(record->type).find(' ')));
  EXPECT_FALSE(std::string(type).empty());
  ASSERT_EQ(NylHostType("local", type), 0);
  EXPECT_STREQ(type, "LOCAL");
}

TEST_F(ServerPathTest, DatesOfSeveralMembersComeThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "DATEA", "DSPF", "1");
  library_.putMemberText("MYLIB", "QDDSSRC", "DATEB", "PF", "1");
  // The checks are shared and take the request functions as arguments, so what is specific to this
  // path is the set of Nyl functions and the server name.
  datescheck::datesOfSeveralMembers(kServer, "MYLIB", NylGetDateTime, NylSetDateTime);
  datescheck::anOldYearInTheInformation(kServer, "MYLIB", NylSetDateTime, NylGetFileInfo, 2005);
  // The request after it is served as usual.
  char info[64] = {};
  EXPECT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(DATEA)", 0x48000000, info, sizeof info), 0);
}

TEST_F(ServerPathTest, WholeMembersTravelBothWaysThroughTheDaemon) {
  char local[512];
  std::snprintf(local, sizeof local, "%s", (work_.path() / "cust.txt").c_str());
  ASSERT_EQ(NylGetFile(kServer, "MYLIB/QDDSSRC(CUST)", local, 0, nullptr), 0);
  // With flags of 0 each local line starts with twelve characters, six of sequence number and six
  // of date: "000100" and "250101" before the first text. The empty record keeps its prefix, and
  // no line end follows the last record.
  EXPECT_EQ(slurp(local), "000100250101     A          R REC\n000200250101\n"
                          "000300250101     A            F1            10A");
  library_.putMemberText("MYLIB", "QDDSSRC", "BACK", "DSPF", "");
  char target[] = "MYLIB/QDDSSRC(BACK)";
  unsigned char stamp[16] = {};
  ASSERT_EQ(NylPutFile(kServer, local, target, 0, stamp), 0);
  // The stamp went in as zeros; a successful put fills it, and its first two bytes then read 8.
  EXPECT_EQ(stamp[1], 8);
  const auto back = library_.readMember("MYLIB", "QDDSSRC", "BACK");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  // The prefix is taken off again on the way back: the number lands in the sequence field and the
  // text starts at its own first column.
  EXPECT_EQ((*back)[1].sequence, "000200");
  EXPECT_EQ((*back)[2].text, "     A            F1            10A");
}

// Every mode pair the workbench's tools send (get, then put of the same text)
// leaves a member as it was: a text with sequence numbers and dates travels
// with them, a text without them gets the host's numbering back. A member
// numbered by the host today is the one a text without numbers round-trips
// to exactly; a member of its own numbers and dates keeps them only where
// the tool carries them.
TEST_F(ServerPathTest, AMemberGotAndPutBackByEachToolStaysByteEqual) {
  // Six digits and the terminator need seven bytes. The date is local time, the form in which the
  // records numbered by the host today are expected.
  char today[8];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
  // Uneven steps and old dates make renumbering visible: numbered afresh, these would become
  // 000100, 000200 and 000300 with today's date. The plain member already has exactly that
  // numbering.
  const std::vector<hostsim::MemberLine> numbered = {
      {"000150", "991231", "     H DATFMT(*ISO)"}, {"000175", "000101", ""}, {"000900", "260301", "     C   RETURN"}};
  const std::vector<hostsim::MemberLine> plain = {
      {"000100", today, "     A          R REC"}, {"000200", today, ""}, {"000300", today, "     A  1  2'Hi'"}};
  struct Case {
    const char* tool;
    uint32_t get, put;
    bool keepsOwnNumbers;  // the local text carries the sequence numbers and dates
  };
  // Get and put belong together as pairs. The two rows with 0xC000 in the get take the lock and
  // carry a stamp to the put. The rows with 0x400 move text without the prefix, so the member's
  // own numbers cannot come back with them.
  const Case cases[] = {
      {"editor, sequence-numbered document", 0xC001, 0x8001, true},
      {"editor, document without sequence numbers", 0xC401, 0x8401, false},
      {"project organizer and actions editor", 0x401, 0x401, false},
      {"screen designer", 0x400, 0x400, false},
  };
  const auto bytes = [&](const char* member) {
    return transfercheck::slurp(library_.memberPath("RTLIB", "QDDSSRC", member));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    for (const auto* lines : {&numbered, &plain}) {
      const char* name = lines == &numbered ? "NUMBERED" : "PLAIN";
      SCOPED_TRACE(name);
      // The member is written anew in each round, since the round before may have renumbered it.
      library_.putMember("RTLIB", "QDDSSRC", name, {"DSPF", "", 92}, *lines);
      const std::string before = bytes(name);
      char local[512];
      std::snprintf(local, sizeof local, "%s", (work_.path() / "roundtrip.txt").c_str());
      unsigned char stamp[16] = {};
      const std::string member = std::string("RTLIB/QDDSSRC(") + name + ")";
      ASSERT_EQ(NylGetFile(kServer, member.c_str(), local, c.get, stamp), 0);
      // The local text has the prefix exactly when the tool edits it.
      const std::string text = transfercheck::slurp(local);
      // Finding the prefix at position 0 means the local text starts with the first record's
      // number and date, such as "000150991231".
      EXPECT_EQ(text.rfind((*lines)[0].sequence + (*lines)[0].date, 0) == 0, c.keepsOwnNumbers) << text;
      char target[64];
      std::snprintf(target, sizeof target, "%s", member.c_str());
      // The stamp is passed when the get asked for the lock; the other tools give null and put
      // without that check.
      ASSERT_EQ(NylPutFile(kServer, local, target, c.put, (c.get & 0xC000) ? stamp : nullptr), 0);
      NylLock(kServer, member.c_str(), 0, stamp);
      const auto back = library_.readMember("RTLIB", "QDDSSRC", name);
      ASSERT_TRUE(back);
      ASSERT_EQ(back->size(), lines->size());
      for (std::size_t i = 0; i < lines->size(); ++i) EXPECT_EQ((*back)[i].text, (*lines)[i].text) << i;
      // Left out is the one pair that cannot match: the member with its own numbers sent without
      // them. Its texts are compared above, but its numbering is the host's afterwards.
      if (c.keepsOwnNumbers || lines == &plain) {
        EXPECT_EQ(bytes(name), before);
      }
    }
  }
}

TEST_F(ServerPathTest, PackedWholeMembersTravelBothWaysWithTheirRecordAttributes) {
  transfercheck::packedRecordsAndAttributesTravelBothWays({NylGetFile, NylPutFile}, kServer, library_, work_.path());
}

TEST_F(ServerPathTest, ACompileCommandOnTheRemoteCommandServerRunsTheDdsVerifier) {
  // The first request signs this process on to the host's servers.
  char info[64] = {};
  ASSERT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  // The caller's message buffer: its capacity, then the host's messages
  // ("ID" at +6, severity at +2 and the text from +13 of each entry).
  auto run = [](const char* command, std::vector<std::string>& ids) {
    std::vector<unsigned char> buffer(2048, 0);
    // The capacity goes into the first two bytes in the machine's order, because the call is given
    // a bare pointer and no size.
    const uint16_t capacity = uint16_t(buffer.size());
    std::memcpy(buffer.data(), &capacity, 2);
    const int rc = HVNC_Run_Host_Cmd("localhost", command, buffer.data());
    uint16_t count = 0;
    std::memcpy(&count, buffer.data() + 4, 2);
    // An entry's identifier takes bytes 6 to 12, so 13 bytes must be left before it is read. Each
    // entry starts with its own length, which gives the step to the next one.
    for (std::size_t k = 0, at = 6; k < count && at + 13 <= buffer.size(); ++k) {
      uint16_t length = 0;
      std::memcpy(&length, buffer.data() + at, 2);
      ids.emplace_back(reinterpret_cast<const char*>(buffer.data()) + at + 6, 7);
      at += length;
    }
    return rc;
  };
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDSCR", "DSPF",
                         "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n");
  std::vector<std::string> ids;
  EXPECT_EQ(run("CRTDSPF FILE(MYLIB/ORDSCR) SRCFILE(MYLIB/QDDSSRC)", ids), 0);
  EXPECT_EQ(ids, std::vector<std::string>{"CPC7301"});
  // The compile leaves its events in a member named after the object, not after the source file.
  const auto events = library_.readMember("MYLIB", "EVFEVENT", "ORDSCR");
  ASSERT_TRUE(events) << "the events file of the compile";
  EXPECT_FALSE(events->empty());

  EXPECT_FALSE(library_.isDataFile("MYLIB", "ORDSCR"));

  // A physical file made from its DDS is a data file with an empty member
  // of its name.
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC\n     A            ORDNO          7S 0\n");
  ids.clear();
  EXPECT_EQ(run("CRTPF FILE(MYLIB/ORDERS) SRCFILE(MYLIB/QDDSSRC)", ids), 0);
  EXPECT_EQ(ids, std::vector<std::string>{"CPC7301"});
  EXPECT_TRUE(library_.isDataFile("MYLIB", "ORDERS"));
  const auto records = library_.readMember("MYLIB", "ORDERS", "ORDERS");
  ASSERT_TRUE(records);
  EXPECT_TRUE(records->empty());

  // The helper appends to the list, so it is emptied before each further command.
  ids.clear();
  EXPECT_NE(run("CRTDSPF FILE(MYLIB/NOSRC) SRCFILE(MYLIB/QDDSSRC)", ids), 0);
  EXPECT_EQ(ids, std::vector<std::string>{"CPF9812"});
}

TEST_F(ServerPathTest, BenchmarkMembersReadPerSecondBesideAFileCopy) {
  readbench::membersReadPerSecondBesideAFileCopy(
      {[](const char* s, uint8_t kind, uint32_t flags, const void* argument, void** handle) {
         // The benchmark passes its argument as an untyped pointer, while NylOpen wants text. The
         // lambda captures nothing, which is what lets it convert to the plain function pointer
         // that Requests holds.
         return NylOpen(s, kind, flags, static_cast<const char*>(argument), handle);
       },
       NylRead, NylClose},
      kServer, "server path", library_, work_.path());
}

TEST_F(ServerPathTest, FieldQueriesMessageTextsAndCcsidChecksGoThroughTheDaemon) {
  library_.putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC\n"
                         "     A            ORDNO          7S 0       TEXT('Order number')\n");
  // A line of the message file is identifier, severity and text, separated by tabs. The stream is
  // a temporary and closes at the end of the statement, so the file is complete before the daemon
  // asks for it.
  std::ofstream(hostRoot_.path() / "ORDLIB" / "ORDMSG.MSGF") << "ORD0001\t10\tOrder number not valid.\n";
  char key[kFieldKeySize] = {};
  std::strcpy(key + kFieldKeyLibrary, "ORDLIB");
  std::strcpy(key + kFieldKeyFile, "ORDERS");
  std::strcpy(key + kFieldKeyField, "ORDNO");
  key[kFieldKeyOption] = ' ';
  unsigned char result[kFieldResultSize] = {};
  // The query carries the addresses of the key and of the result area. The answer is written
  // through it, so both arrays have to live until the request is done.
  QueryRequest query{key, result};
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreFieldQuery, 0, reinterpret_cast<const char*>(&query), &handle), 0);
  EXPECT_EQ(NylClose(handle), 0);
  uint16_t digits = 0;
  std::memcpy(&digits, result + fieldresult::kLength, 2);
  EXPECT_EQ(digits, 7);
  EXPECT_EQ(result[fieldresult::kDataType], 'S');
  EXPECT_STREQ(reinterpret_cast<char*>(result + fieldresult::kText), "Order number");

  char text[132];
  ASSERT_EQ(NylMsgText(kServer, "ORD0001 ORDLIB/ORDMSG", 0xC0000000, text, sizeof text), 0);
  // The answer puts the severity first, right-aligned in three places, then a line end and the
  // text.
  EXPECT_STREQ(text, " 10\nOrder number not valid.");
  EXPECT_EQ(NylCheckCCSID(kServer, 37, 0), 0);
  EXPECT_EQ(NylCheckCCSID(kServer, 4711, 0), QRERC_CCSID_NF);
  CHKIN check{1, 1, 3, 1};
  CHKOUT found{};
  // The library is given as *LIBL, and the answer names the one in which the member was found.
  EXPECT_EQ(NylCheckObject(kServer, "*LIBL/QDDSSRC(ORDERS)", &check, &found, 0), 0);
  EXPECT_STREQ(found.names[0], "ORDLIB");
  EXPECT_EQ(NylCheckObject(kServer, "ORDLIB/QDDSSRC(NOSUCH)", &check, &found, 0), QRERC_MBR_NF);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, AHostCommandAndItsMessagesComeBackThroughTheDaemon) {
  int logged = -1;
  // Both commands are writable arrays since the request writes the command back in its final form:
  // the first comes back in upper case.
  char command[] = "crtlib lib(dmnlib)", again[] = "CRTLIB DMNLIB";
  EXPECT_EQ(NylExecute(kServer, command, nullptr, 0x80, nullptr, nullptr, &logged), 0);
  EXPECT_EQ(logged, 1);
  EXPECT_STREQ(command, "CRTLIB LIB(DMNLIB)");
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DMNLIB"));
  // The library exists by now, so the host refuses the command, and the count falls from 1 to 0.
  EXPECT_EQ(NylExecute(kServer, again, nullptr, 0x2000, nullptr, nullptr, &logged), QRERC_CMD_ERR);
  EXPECT_EQ(logged, 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, AListTheCacheHoldsIsServedWhenTheDaemonIsGone) {
  const std::filesystem::path cache = work_.path() / "cache";
  std::filesystem::create_directories(cache);
  std::snprintf(szLSFDir, kLsfDirSize, "%s", cache.c_str());
  // Opens, reads and closes one list, and reports the open's code through rc. The read loop runs
  // when the open gave 0, but the close runs in both cases. The request text is a fresh copy for
  // each call.
  auto list = [&](uint32_t flags, int16_t* rc) {
    char text[] = "LIB(MYLIB) FILE(QDDSSRC) MBR(*ALL)";
    void* handle = nullptr;
    std::vector<std::string> entries;
    *rc = NylOpenList(kServer, text, flags, &handle);
    char buffer[256];
    for (int i = 0; *rc == 0 && i < 20; ++i) {
      uint16_t length = 0;
      if (NylRead(handle, buffer, sizeof buffer, &length) != 0) break;
      entries.emplace_back(buffer, length);
    }
    NylClose(handle);
    return entries;
  };
  int16_t rc = 0;
  ASSERT_EQ(list(0x08100010, &rc), std::vector<std::string>{"CUST DSPF "});
  ASSERT_EQ(rc, 0);
  // The connection and the daemon end; the cached list still answers, a
  // refresh cannot.
  TearDown();
  // Nothing is left to ask at this point, so the same entry can come from nowhere but the cache
  // directory filled by the first call.
  EXPECT_EQ(list(0x08100010, &rc), std::vector<std::string>{"CUST DSPF "});
  EXPECT_EQ(rc, 0);
  ScopedEnv shortWait{"OSTRIN_DAEMON_WAIT", "2"};
  // 0x90 is the earlier 0x10 with 0x80 added, the refresh. It must go to the host and so fails;
  // the shorter limit above keeps that failure quick.
  list(0x08100090, &rc);
  EXPECT_NE(rc, 0);
}

TEST_F(ServerPathTest, ConnectionBlocksAreFoundByNameAndTranslateOnceConnected) {
  ServerXcb* block = QreXCB(kServer);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(xcbWord(*block, xcb::kPathFlag), 1u);
  struct Case {
    const char* name;
    bool found;
  };
  // A name is compared without regard to case and up to its first blank, so "dmnSrv /PLX more" is
  // found. Neither a shortened nor a lengthened name matches, and LOCAL, an empty name and null
  // give no block.
  const Case cases[] = {
      {"dmnsrv", true}, {"dmnSrv /PLX more", true}, {"DMNSR", false}, {"DMNSRVX", false},
      {"LOCAL", false}, {"local", false},           {"", false},      {nullptr, false},
      {"dmnsrv/PLX", false},  // only the server list cuts at "/PLX"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(QreXCB(c.name), c.found ? block : nullptr);
  }
  NylFreeXCB(nullptr);

  // The server-path look-up starts the daemon; the translation of a daemon
  // server's text has the daemon connect it first.
  ASSERT_EQ(NYLXCB(kServer), block);
  NylFreeXCB(block);
  char text[8] = "\xC8\xC9";
  uint16_t n = sizeof text;
  // Source and target are the same buffer. The length goes in as the room available, 8, and comes
  // out as the 2 bytes of "HI".
  ASSERT_EQ(NylXlate(1, text, text, 2, &n, block), 0);
  EXPECT_NE(xcbWord(*block, xcb::kHostCcsid), 0u);
  EXPECT_EQ(std::string(text, n), "HI");
}

TEST_F(ServerPathTest, SortSequenceTablesComeThroughTheDaemon) {
  unsigned char receiver[400] = {};
  RSSTPARM record{};
  record.receiver = receiver;
  record.receiverLength = sizeof receiver;
  record.ccsid = 65535;
  // The names are fixed fields of ten characters filled with blanks and have no terminator, hence
  // the copies by count: "*JOB" carries six blanks.
  std::memcpy(record.table, "*LANGIDUNQ", 10);
  std::memcpy(record.library, "          ", 10);
  std::memcpy(record.language, "*JOB      ", 10);
  std::memcpy(record.format, "RSST0100", 8);
  ASSERT_EQ(NYLRSST(kServer, 0, &record), 0);
  // The 23 characters are the table name (10), its library filled up to 10, and the language (3).
  // The request asked for *JOB with a blank library, and the answer has both resolved.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(receiver + 38), 23), "*LANGIDUNQQSYS      ENU");
  std::memcpy(record.format, "RSST0200", 8);
  EXPECT_EQ(NYLRSST(kServer, 0, &record), QRERC_RSST_ERR);
  // When the request fails, the receiver holds the host's message as a text from its first byte
  // and not a table, so the return code must be looked at first.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(receiver)), "CPF3C21 Format name RSST0200 is not valid.");
}

TEST_F(ServerPathTest, DeviceFileInformationComesThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QDDSSRC", "PANEL", "DSPF",
                         "     A                                      CF05(05 'Refresh')\n"
                         "     A            F1            12A  B  3  2");
  DFIIN in{};
  std::snprintf(in.library, sizeof in.library, "%-10s", "MYLIB");
  std::snprintf(in.name, sizeof in.name, "%-10s", "PANEL");
  DFIOUT out{};
  ASSERT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), 0);
  // The answer follows from the source: CF05(05) gives response indicator 5, and the single field
  // of 12A gives a buffer of 12. CUST has a field of 10A and no such keyword, which gives 10 and
  // 0.
  EXPECT_EQ(out.lowestRespInd, 5);
  EXPECT_EQ(out.bufferSize, 12u);
  std::snprintf(in.name, sizeof in.name, "%-10s", "CUST");  // no response keywords
  EXPECT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), 0);
  EXPECT_EQ(out.lowestRespInd, 0);
  EXPECT_EQ(out.bufferSize, 10u);
  std::snprintf(in.name, sizeof in.name, "%-10s", "NOSUCH");
  EXPECT_EQ(NylDeviceFileInfo(kServer, &in, &out, 0), QRERC_OBJ_NF);
}

TEST_F(ServerPathTest, TheEmulatorSessionShowingTheServerIsFoundOnceAndBroughtToTheFront) {
  const std::filesystem::path log = work_.path() / "hllapi.log";
  ScopedEnv logEnv{"OSTRIN_HLLAPI_LOG", log.string()};
  // Two sessions show the server's name. The search goes in order and stops at the first hit, so B
  // is taken and C does not appear in the log at all.
  ScopedEnv sessions{"OSTRIN_HLLAPI_SESSIONS", "A=Sign on <OTHER>;B=Main menu <DMNSRV>;C=<DMNSRV> too"};
  char server[] = "DMNSRV";
  // Switching works on a session found earlier by setEmulation, so it returns 0 before that call.
  EXPECT_EQ(switchToEmulation(server), 0) << "nothing known yet";
  char unknown[] = "NOSRV";
  EXPECT_EQ(setEmulation(unknown), 0);
  ASSERT_EQ(setEmulation(server), 1);
  std::string calls = slurp(log);
  EXPECT_EQ(calls, "10 336 .\n9 22 CONLOG NORESET SRCHALL\n1 4 A\n6 8 <DMNSRV>\n2 4 A\n"
                   "1 4 B\n6 8 <DMNSRV>\n2 4 B\n23 16 B\n")
      << "the first session showing the server is taken";
  // Known now: only the notification starts again.
  std::filesystem::remove(log);
  ASSERT_EQ(setEmulation(server), 1);
  EXPECT_EQ(slurp(log), "23 16 B\n");

  struct Case {
    const char* update;
    int result;
    const char* calls;
  };
  const Case cases[] = {
      {"22", 1, "24 16 B\n101 4 B\n104 24 B\n102 4 B\n25 16 B\n"},
      {"0", 1, "24 16 B\n101 4 B\n104 24 B\n102 4 B\n25 16 B\n"},
      {"1", 0, "24 16 B\n"},  // the notification keeps running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update);
    ScopedEnv update{"OSTRIN_HLLAPI_UPDATE", c.update};
    // The log grows with each call; it is removed so that what is read next belongs to this case
    // alone.
    std::filesystem::remove(log);
    EXPECT_EQ(switchToEmulation(server), c.result);
    EXPECT_EQ(slurp(log), c.calls);
  }
}

// ---- server administration --------------------------------------------------------

TEST_F(ServerPathTest, TheServerListNamesLocalAndTheServersTheFlagsAskFor) {
  // Declared ahead of the answer object that counts into it, so it outlives the hook, whose
  // destructor removes it.
  int asked = 0;
  struct Answer {
    explicit Answer(int& n) { setModalAnswer([&n](IFrameWindow& frame) { ++n, frame.dismiss(0); }); }
    ~Answer() { setModalAnswer({}); }
  } answer(asked);
  struct Case {
    const char* name;
    uint32_t flags;
    int count;
    std::string list;
  };
  // An entry is the name filled with blanks to eight characters and a zero. The list ends with one
  // more zero, so an empty result is a single zero byte.
  const std::string local("LOCAL   \0", 9), dmn("DMNSRV  \0", 9);
  const std::string nul(1, '\0');
  // 0x200 lets servers that are not connected into the list, 0x100 leaves LOCAL out, and
  // 0x80000000 adds the host type as a second column, which makes an entry 8 + 1 + 8 + 1 = 18
  // bytes. A name is cut at a blank or at "/PLX", but not at both.
  const Case cases[] = {
      {nullptr, 0x10 | 0x200, 2, local + dmn + nul},
      {nullptr, 0x10, 1, local + nul},  // not connected yet: found, not listed
      {"dmnsrv more", 0x10 | 0x200, 1, dmn + nul},
      {"dmnsrv/PLX", 0x10 | 0x200, 1, dmn + nul},
      {"dmnsrv/PLX more", 0x10 | 0x200, 0, nul},  // cut at the blank only
      {"LOCAL", 0x10 | 0x200, 1, local + nul},
      {nullptr, 0x10 | 0x100 | 0x200 | 0x80000000, 1, std::string("DMNSRV   400     \0", 18) + nul},
      {nullptr, 0x80000000, 1, std::string("LOCAL    LOCAL   \0", 18) + nul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(none)");
    char list[400];
    // The buffer is filled with x, so every expected zero must have been written by the call.
    std::memset(list, 'x', sizeof list);
    ASSERT_EQ(QreAlias(c.name, c.flags, list), c.count);
    EXPECT_EQ(std::string(list, c.list.size()), c.list);
  }
  EXPECT_EQ(asked, 1) << "only a list without name and without any server offers the console";

  // The daemon connects the server on the first request: from then on it is listed.
  char first[9] = {};
  // The same call gives 2 while the server is merely registered and 0 with its name once it is
  // connected.
  EXPECT_EQ(QNYLFIRST(0, first), 2);
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  char list[400] = {};
  EXPECT_EQ(NylAlias(nullptr, 0, list), 2);
  EXPECT_EQ(std::string(list, 18), local + dmn);
  EXPECT_EQ(QNYLFIRST(0, first), 0);
  EXPECT_EQ(std::string(first, 8), "DMNSRV  ");
}

TEST_F(ServerPathTest, ServerInformationDescribesEachServerInFixedEntries) {
  // The entry has no padding: three numbers (12), the setting (1), the four texts (9 + 23 + 11 +
  // 256) and one reserved byte make 313. The packing matters, as the texts would otherwise push
  // later entries of an array out of place.
  struct Entry {
    uint32_t mainframe, one, zero;
    uint8_t setting;
    char name[9], hostType[23], userId[11], hostName[256];
    uint8_t reserved;
  } __attribute__((packed));
  static_assert(sizeof(Entry) == 313);
  uint32_t count = 0;
  EXPECT_EQ(QreServerInfo(nullptr, nullptr, 0), QRERC_PROG_ERR);
  ASSERT_EQ(NylServerInfo(nullptr, &count, 0), 0);
  EXPECT_EQ(count, 2u) << "LOCAL and the daemon server, nothing configured";

  Entry entries[4] = {};
  // The count goes in as the number of entries there is room for and comes out as the number
  // filled. Without an array it comes out as the number there would be.
  count = 4;
  ASSERT_EQ(QreServerInfo(entries, &count, 0), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(entries[0].name, "LOCAL");
  EXPECT_STREQ(entries[0].hostType, "LOCAL");
  // The plus makes a copy to compare. Members of a packed structure may be misaligned and cannot
  // be bound to the references the macro takes.
  EXPECT_EQ(+entries[0].setting, 1);
  EXPECT_STREQ(entries[1].name, kServer);
  EXPECT_STREQ(entries[1].hostType, "400");
  EXPECT_STREQ(entries[1].userId, "QUSER");
  EXPECT_STREQ(entries[1].hostName, "localhost");
  EXPECT_EQ(+entries[1].one, 1u);
  EXPECT_EQ(+entries[1].mainframe, 0u);

  count = 1;
  EXPECT_EQ(QreServerInfo(entries, &count, 0), QRERC_TRUNCATED);
  struct Case {
    const char* name;
    int16_t rc;
  };
  for (const Case& c : {Case{kServer, 0}, Case{"OTHER", QRERC_INACT}, Case{"", QRERC_PARM_INVALID}}) {
    SCOPED_TRACE(c.name);
    Entry one{};
    std::strcpy(one.name, c.name);
    count = 1;
    // With 0x80 the entry is input too: its name says which server to describe. An unknown name
    // gives QRERC_INACT, an empty one QRERC_PARM_INVALID.
    EXPECT_EQ(QreServerInfo(&one, &count, 0x80), c.rc);
    if (c.rc == 0) { EXPECT_STREQ(one.userId, "QUSER"); }
  }
  count = 4;
  ASSERT_EQ(QreServerInfo(entries, &count, 0x100), 0);
  EXPECT_EQ(count, 1u) << "only the host, no LOCAL";
}

// The daemon hears of a connect or a shutdown through the thread's
// notification block: one already there is not overwritten, and the request
// ends with 133 and its log line.
TEST_F(ServerPathTest, ANotificationBlockInUseStopsTheConnectAndTheShutdown) {
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  // The name contains the thread's number, so the test must hold the block from the same thread
  // that then makes the requests.
  const std::string blockName = "/SHAREMEM/" + std::to_string(plat::currentThreadId());
  void* held = NylAllocNamedSharedMem(blockName.c_str(), 9);
  ASSERT_NE(held, nullptr);
  std::memcpy(held, "OTHER\0", 6);
  EXPECT_EQ(NylShutdown(kServer, 0), QRERC_PROG_ERR);
  EXPECT_NE(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u) << "the daemon was not told";
  NylFreeNamedSharedMem(held);
  // Once the block is free the same shutdown succeeds, so the refusal before it came from the
  // block alone and left the server as it was.
  ASSERT_EQ(NylShutdown(kServer, 0), 0);
  held = NylAllocNamedSharedMem(blockName.c_str(), 9);
  ASSERT_NE(held, nullptr);
  std::memcpy(held, "OTHER\0", 6);
  EXPECT_EQ(NylConnectXCB(kServer), QRERC_PROG_ERR);
  EXPECT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u);
  // The name in the block belongs to someone else's notification and has to be unchanged after the
  // refused connect.
  EXPECT_STREQ(static_cast<const char*>(held), "OTHER");
  NylFreeNamedSharedMem(held);
  const std::string log = testsupport::readFile(DdmGlobal::errorLog().fileName());
  EXPECT_NE(log.find("NylShutdownXCB:Error allocating memory for alias " + std::string(kServer)), std::string::npos) << log;
  EXPECT_NE(log.find("NylConnectXCB:Error allocating memory for alias " + std::string(kServer)), std::string::npos) << log;
  EXPECT_EQ(NylConnectXCB(kServer), 0);
}

TEST_F(ServerPathTest, ShutdownRefusesReservedNamesAndTheDaemonEndsItsServersConnection) {
  struct Case {
    const char* name;
    int16_t rc;
  };
  // Reserved names are recognised in any case, as "remote" shows. Server names have at most eight
  // characters, so the nine of "NINECHARS" are refused for their length before a look-up could
  // call them inactive.
  const Case cases[] = {{"LOCAL", QRERC_RESERVED_SERVER}, {"remote", QRERC_RESERVED_SERVER},
                        {"NINECHARS", QRERC_BUFFER_SMALL}, {"NOSUCH", QRERC_INACT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QreShutdown(c.name, 0), c.rc);
    EXPECT_EQ(NylShutdown(c.name, 0), c.rc);
  }
  EXPECT_EQ(QreShutdown(kServer, 1), 0) << "a daemon server is the daemon's";
  // The direct call returned 0 without removing the server: its record must still be there for the
  // daemon path below.
  ASSERT_NE(SMSDLGactive(kServer), nullptr);

  ASSERT_EQ(NylConnectXCB(kServer), 0);
  ASSERT_NE(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u);
  EXPECT_EQ(NylShutdown(kServer, 0), 0);
  EXPECT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u) << "the daemon cleared the connection";
  // A request after it connects the server again.
  char info[64] = {};
  EXPECT_EQ(NylGetFileInfo(kServer, "MYLIB/QDDSSRC(CUST)", 0x48000000, info, sizeof info), 0);
  EXPECT_STREQ(info, "     3 DSPF ");
}

TEST_F(ServerPathTest, TheBatchStartRefusesNamesThatCannotGoIntoTheHostCommand) {
  struct Case {
    const char* server;
    const char* location;
    int16_t rc;
  };
  // Server and location are put into the text of a host command. A location such as "LOC)
  // CMD(DLTLIB" would close its own parameter and open another, so names with such characters are
  // refused, as are names that are too long.
  const Case cases[] = {
      {"BAD NAME", nullptr, QRERC_INACT},
      {"TOOLONGNAME", nullptr, QRERC_INACT},
      {"NEWSRV", "LOC) CMD(DLTLIB", QRERC_PARM_INVALID},
      {"NEWSRV", "TOOLONGLOC", QRERC_PARM_INVALID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    EXPECT_EQ(QreBatchSTRMERROW(c.server, c.location), c.rc);
  }
  EXPECT_EQ(commandServer_.lastCommand(), "") << "nothing was sent";
}

// The batch start asks whether the server is active, and again after each of
// its 20 waits of 3 seconds: one that comes up during the last wait counts.
// The server's name is its host's address ("0" reaches this machine).
TEST_F(ServerPathTest, TheBatchStartAsksOnceMoreAfterItsLastWait) {
  constexpr const char* kStarted = "0";
  ASSERT_EQ(HVNC_Set_Server_Protocol(kStarted, "*TCP"), 0);
  // The host is given its protocol and user beforehand, so that the start command can be sent; the
  // end of the test takes both the connection and the user away again.
  ASSERT_EQ(HVNC_Set_UserID_and_Password(kStarted, "QUSER", "SECRET"), 0);
  struct Case {
    int upAtWait;  // 0: never
    int16_t rc;
    int waits;
  };
  // A server registered during wait 20 still counts, since a look follows that wait. One that
  // never comes up uses the same 20 waits and ends with QRERC_SERVER_NOT_REGIS. One that comes up
  // during wait 3 ends the waiting there.
  for (const Case& c : {Case{20, 0, 20}, Case{0, QRERC_SERVER_NOT_REGIS, 20}, Case{3, 0, 3}}) {
    SCOPED_TRACE(c.upAtWait);
    int waits = 0;
    // The hook replaces the waits, so the 20 * 3 seconds are not really spent. At the chosen wait
    // it registers the server, as the started host program would.
    hq::setBatchStartPause([&](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause, std::chrono::milliseconds(3000));
      if (++waits == c.upAtWait) {
        ServerXcb block{};
        setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, kStarted);
        EXPECT_EQ(SMSDLGregister(kStarted, "400", block.bytes), 0);
      }
    });
    EXPECT_EQ(QreBatchSTRMERROW(kStarted, nullptr), c.rc);
    hq::setBatchStartPause({});
    EXPECT_EQ(waits, c.waits);
    // With no location given, the command carries *PRV in its place.
    EXPECT_EQ(commandServer_.lastCommand(),
              "SBMJOB CMD(STRMERROW SERVER(0) RMTLOCNAME(*PRV)) JOBQ(QGPL/QINTER) JOBD(*USRPRF) CURLIB(*USRPRF) "
              "INLLIBL(*JOBD) CCSID(*USRPRF)");
    // Removes the registration, so that the next round starts again with an inactive server.
    SMSDLGshutdown(kStarted, 1);
  }
  HVNC_Shutdown_Server_TCP(kStarted);
  HVNC_Set_UserID_and_Password(kStarted, "", "");
}

TEST_F(ServerPathTest, ADaemonServerShowsNoEmulatorSession) {
  EXPECT_EQ(NylShowEmulation(kServer, 1), 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0) << "its busy mark stays clear";
}

TEST_F(ServerPathTest, TheMemberDescriptionComesThroughTheDaemon) {
  library_.putMember("PAYLIB", "QRPGSRC", "PAYROLL", {"RPGLE", "Payroll run"},
                     {{"000100", "250101", "     H"}, {"000200", "250101", ""}, {"000300", "250101", "     C"}});
  memberinfocheck::describesTheMember(kServer, "PAYLIB", NylMbrInfo);
}

TEST_F(ServerPathTest, AServerNameMapsToItsHostNameAndBack) {
  char server[9] = "dmnsrv";
  char host[17];
  std::memset(host, 'x', sizeof host);
  // With 0xC0 the server name is the input and the host name the answer; with 0x40 alone it is the
  // other way round. The answer fills its 17 bytes, the 9 of "localhost" and 8 zeros.
  ASSERT_EQ(QreMapServerName(server, 0xC0, host), 0);
  EXPECT_EQ(std::string(host, 17), std::string("localhost\0\0\0\0\0\0\0\0", 17));
  char found[9] = "";
  ASSERT_EQ(QreMapServerName(found, 0x40, host), 0);
  EXPECT_STREQ(found, kServer);
  // The look-up compares the full 17 bytes, so a caller has to clear its buffer and cannot just
  // copy a terminated text into it.
  host[12] = 'y';  // behind the terminator: no longer the same 17 bytes
  EXPECT_EQ(QreMapServerName(found, 0x40, host), QRERC_INACT);
}

}  // namespace

// The functions are matched to the members of Requests by position, so their order here has to
// follow that structure.
const changemgmtcheck::Requests kServerPathTestChangeManagement{NylOpenList2, NylRead, NylClose, NylLibPartInfo, NylLibGetPart, NylLibChgPartInfo};

TEST_F(ServerPathTest, ChangeManagementListsAndPartInformationComeFromTheHost) {
  changemgmtcheck::listsAndPartInformation(kServerPathTestChangeManagement, kServer, library_);
}

TEST_F(ServerPathTest, APartIsCheckedOutBetweenTheExitProgramsAndItsInformationChanged) {
  changemgmtcheck::partsAreCheckedOutAndChanged(kServerPathTestChangeManagement, kServer, library_, "QUSER");
}

namespace {

// Reads every answer of a handle (at most 100) as NUL-terminated texts.
std::vector<std::string> readTexts(void* handle, uint16_t size, int16_t* last) {
  std::vector<std::string> entries;
  // The size has to leave room for a zero behind the longest answer, because the text is also
  // measured up to its first zero.
  std::vector<char> buffer(size);
  for (int i = 0; i < 100; ++i) {
    uint16_t length = 0;
    *last = NylRead(handle, buffer.data(), size, &length);
    if (*last != 0) break;
    // Some answers count their terminator in the length and others do not; taking the smaller of
    // the two lengths gives the same text for both.
    entries.emplace_back(buffer.data(), std::min<std::size_t>(length, std::strlen(buffer.data())));
  }
  return entries;
}

}  // namespace

TEST_F(ServerPathTest, AMemberReadHandsOutItsStampAndAPutWithTheStampRefusesAChangedMember) {
  const memberstampcheck::Requests requests{
      [](const char* s, uint8_t kind, uint32_t flags, const void* argument, void** handle) {
        return NylOpen(s, kind, flags, static_cast<const char*>(argument), handle);
      },
      NylRead, NylWrite, NylClose, NylLock};
  memberstampcheck::aReadHandsOutTheStampAndAPutWithItRefusesAChangedMember(requests, kServer, library_);
}

TEST_F(ServerPathTest, TheMemberKindsOfTheOpenGoThroughTheDaemon) {
  library_.putMemberText("MYLIB", "QRPGSRC", "FIVE", "RPGLE", "one\ntwo\nthree\nfour\nfive");
  // The read starts at record 4, so of five records "four" and "five" are left. The structure also
  // takes the answer: with 0x8000 in the flags the stamp is written into it.
  NumberedMemberRequest numbered{"MYLIB/QRPGSRC(FIVE)", 4, 0, {}, {}};
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenNumbered, 0x8000 | hostsim::kWithoutSequenceAndDate, reinterpret_cast<const char*>(&numbered), &handle), 0);
  int16_t last = 0;
  EXPECT_EQ(readTexts(handle, 100, &last), (std::vector<std::string>{"four", "five"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(numbered.answer[0] * 256 + numbered.answer[1], 8) << "the stamp field";

  AttributeRequest attributes{"MYLIB/QDDSSRC(*ALL)", 0, 0, {}};
  ASSERT_EQ(NylOpen(kServer, kQreOpenAttributes, 0x08100000, reinterpret_cast<const char*>(&attributes), &handle), 0);
  EXPECT_EQ(readTexts(handle, 256, &last), std::vector<std::string>{"CUST DSPF "});
  EXPECT_EQ(NylClose(handle), 0);

  library_.putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC\n"
                         "     A            ORDNO          7S 0\n"
                         "     A          K ORDNO\n");
  char key[kFileKeySize] = {};
  std::strcpy(key + kFileKeyLibrary, "ORDLIB");
  std::strcpy(key + kFileKeyFile, "ORDERS");
  unsigned char result[kFileResultSize] = {};
  QueryRequest query{key, result};
  ASSERT_EQ(NylOpen(kServer, kQreFileQuery, 0, reinterpret_cast<const char*>(&query), &handle), 0);
  EXPECT_EQ(NylClose(handle), 0);
  uint16_t fields = 0, keys = 0;
  std::memcpy(&fields, result + fileresult::kFields, 2);
  std::memcpy(&keys, result + fileresult::kKeyFields, 2);
  EXPECT_EQ(fields, 1);
  EXPECT_EQ(keys, 1);

  RecordRequest record{"MYLIB/QRPGSRC(FIVE)", 1, 0, 0, {}};
  // Exactly the ten bytes of the field are copied, without a terminator. They are the start of
  // record 1 as it stands now, filled with blanks.
  std::memcpy(record.blockText, "one       ", sizeof record.blockText);
  ASSERT_EQ(NylOpen(kServer, kQreOpenRecord, 0, reinterpret_cast<const char*>(&record), &handle), 0);
  uint16_t written = 0;
  // Data or a count that is not there is refused and logged; the request stays open.
  EXPECT_EQ(NylWrite(handle, nullptr, kRecordWriteSize, &written), QRERC_PROG_ERR);
  EXPECT_EQ(NylWrite(handle, "uno                   ", kRecordWriteSize, nullptr), QRERC_PROG_ERR);
  const std::string log = testsupport::readFile(DdmGlobal::errorLog().fileName());
  EXPECT_NE(log.find("NylWrite: Invalid buffer passed"), std::string::npos) << log;
  // The two refused writes before it did no harm to the open request. The record is stored at its
  // full width, trailing blanks included.
  EXPECT_EQ(NylWrite(handle, "uno                   ", kRecordWriteSize, &written), 0);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(library_.readMember("MYLIB", "QRPGSRC", "FIVE")->front().text, "uno                   ");
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, CommandModeCompileAndFieldListsGoThroughTheDaemon) {
  // The open writes the command back in its prepared form, so it gets a writable buffer of the
  // full command size and not a literal.
  std::vector<char> command(kCommandBufferSize);
  std::strcpy(command.data(), "crtlib dmncmd");
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenCommand, 0x2000, command.data(), &handle), 0);
  EXPECT_STREQ(command.data(), "CRTLIB DMNCMD");
  int16_t last = 0;
  EXPECT_EQ(readTexts(handle, 256, &last), std::vector<std::string>{"CPC2102 Library DMNCMD created."});
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DMNCMD"));

  // The daemon path refuses to change the current library this way.
  std::strcpy(command.data(), "CHGCURLIB DMNCMD");
  // The refusal comes from the open itself, and the handle is closed all the same before the next
  // command uses it.
  EXPECT_EQ(NylOpen(kServer, kQreOpenCommand, 0x2000, command.data(), &handle), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(NylClose(handle), 0);
  // A command that only the host can prompt, and no channel-path server to
  // prompt it: 133, and the server's status says so.
  std::strcpy(command.data(), "?DLTLIB DMNCMD");
  EXPECT_EQ(NylOpen(kServer, kQreOpenCommand, 0x2000, command.data(), &handle), QRERC_PROG_ERR);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DMNCMD")) << "nothing ran";

  library_.putMemberText("MYLIB", "QDDSSRC", "BADSCR", "DSPF",
                         "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2BADKWD\n");
  std::string compile = "CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC)";
  uint32_t value = 0, byte = 0;
  int logged = 0;
  char info[256] = {};
  EXPECT_EQ(NylBlockOpenCompile(kServer, compile.data(), "", 0x2000, &value, &byte, &logged, info, &handle),
            QRERC_CMD_ERR);
  // The failed compile still fills its outputs, so the caller can go from QRERC_CMD_ERR to the
  // events member named in info.
  EXPECT_EQ(byte, 1u);
  EXPECT_GT(value, 0u) << "the verifier's messages";
  EXPECT_EQ(std::string(info), "MYLIB/EVFEVENT(BADSCR)");  // the events file, qualified
  EXPECT_TRUE(library_.readMember("MYLIB", "EVFEVENT", "BADSCR"));

  library_.putMemberText("ORDLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC\n"
                         "     A            ORDNO          7S 0       TEXT('Order number')\n"
                         "     A            NOTE          40\n");
  char text[] = "LIB(ORDLIB) FILE(ORDERS) FLDNAME(N*)";
  ASSERT_EQ(NylOpenList(kServer, text, 0x400000, &handle), 0);
  uint16_t size = 0;
  // A read without a buffer tells the size of the next entry and does not consume it: the read
  // after it still gets NOTE, and the one after that finds the end.
  ASSERT_EQ(NylRead(handle, nullptr, 0, &size), 0);
  ASSERT_GE(size, fieldrecord::kBasicSize);
  std::vector<unsigned char> entry(size);
  uint16_t length = 0;
  ASSERT_EQ(NylRead(handle, entry.data(), size, &length), 0);
  // The name is filled with blanks to ten characters and one more blank follows it. ORDNO does not
  // match "N*", so NOTE is the first entry.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.data()), 11), "NOTE       ");
  uint16_t fieldLength = 0;
  std::memcpy(&fieldLength, entry.data() + fieldrecord::kNumbers, 2);
  EXPECT_EQ(fieldLength, 40);
  EXPECT_EQ(NylRead(handle, entry.data(), size, &length), QRERC_EOF);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, ACommandAfterTheDaemonDroppedTheServerIsNotSentAndGivesItsStatus) {
  std::vector<char> command(kCommandBufferSize);
  std::strcpy(command.data(), "crtlib dmnfirst");
  void* handle = nullptr;
  ASSERT_EQ(NylOpen(kServer, kQreOpenCommand, 0x2000, command.data(), &handle), 0);
  int16_t last = 0;
  // Takes the messages of the first command off the handle, so nothing of it is left when the next
  // one is tried.
  readTexts(handle, 256, &last);
  // The server's connection ends between the open and the next command.
  ASSERT_EQ(NylShutdown(kServer, 0), 0);
  ASSERT_EQ(xcbWord(SMSDLGactive(kServer)->xcb, xcb::kHostCcsid), 0u);
  const struct {
    uint32_t status;
    int16_t rc;
  } cases[] = {{0, QRERC_CANCEL}, {uint32_t(QRERC_COMM_ERR), QRERC_COMM_ERR}};
  for (const auto& c : cases) {
    setXcbWord(SMSDLGactive(kServer)->xcb, xcb::kStatus, c.status);
    std::strcpy(command.data(), "CRTLIB DROPPED");
    // Goes to the control block directly, since the handle of an open request is its QRECB. The
    // command is copied in again for each case.
    EXPECT_EQ(VSendExecRequest(static_cast<QRECB*>(handle), command.data()), c.rc) << c.status;
  }
  EXPECT_FALSE(std::filesystem::exists(hostRoot_.path() / "DROPPED")) << "nothing was sent";
  NylClose(handle);
}

TEST_F(ServerPathTest, OpenAndGetThroughTheDaemonGivesTheInformationAndTheRecords) {
  char info[64] = {};
  unsigned char lock[16] = {};
  void* handle = nullptr;
  // The flags join the two information bits 0x48000000 with 0x8000, which asks for the stamp. The
  // information is complete when the open returns, while the three records are still to be read
  // from the handle.
  ASSERT_EQ(NylOpenGet(kServer, "MYLIB/QDDSSRC(CUST)", nullptr, 0x48008000, info, sizeof info,
                       reinterpret_cast<char*>(lock), &handle),
            0);
  EXPECT_STREQ(info, "     3 DSPF ");
  EXPECT_EQ(lock[1], 8) << "the stamp field";
  int16_t last = 0;
  EXPECT_EQ(readTexts(handle, 256, &last).size(), 3u);
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(SMSDLGactive(kServer)->xcb.bytes[xcb::kBusy], 0);
}

TEST_F(ServerPathTest, TheDropDownOfServersOffersEmptyChoicesBeforeTheNames) {
  IFrameWindow frame(IString("servers"), 1, IFrameWindow::titleBar);
  IComboBox box(2, &frame);
  DIRUServers servers(1, 1, 1, 0);
  // The result counts the names and not the empty choices: the box has four items, two of which
  // are for LOCAL.
  EXPECT_EQ(servers.loadDropDown(&box), 2) << "daemon servers are not listed";
  std::vector<std::string> items;
  for (unsigned long i = 0; i < box.count(); ++i) items.emplace_back(box.itemText(i).c_str());
  EXPECT_EQ(items, (std::vector<std::string>{"<>", "</PLX>", "<LOCAL>", "<LOCAL/PLX>"}));
  DIRUServers plx(0, 1, 1, 1);
  IComboBox other(3, &frame);
  EXPECT_EQ(plx.loadDropDown(&other), 0);
  EXPECT_EQ(other.count(), 1u) << "only </PLX>";

  // The plain server list replaces what the box held.
  EXPECT_EQ(QreListServers(other.handle()), 0);
  ASSERT_EQ(other.count(), 1u);
  EXPECT_EQ(std::string(other.itemText(0).c_str()), "LOCAL");
  EXPECT_EQ(QreListServers(0), 0) << "no such window: nothing";
}

