#include "cpictestutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using cpictest::Conversation;
using cpictest::Received;
using std::chrono::milliseconds;

std::string table(const char* library) {
  const std::string lib = library;
  return "# test programs\n"
         "ECHOTP   " + lib + " ECHOMAIN\n"
         "INFOTP   " + lib + " INFOMAIN one two\n"
         "WATCHTP  " + lib + " WATCHMAIN\n"
         "NOACCEPT " + lib + " NOACCEPTMAIN\n"
         "NOLIB    /nonexistent/libnothing.so ECHOMAIN\n";
}

// Waits a bounded time for a file another process writes: as long as a
// started program has to take its conversation, for a machine under load.
std::string waitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 1500; ++i) {
    // The partner makes the file before it writes its result: an empty
    // file is not yet the answer.
    std::ifstream in(file);
    if (in) {
      std::stringstream s;
      s << in.rdbuf();
      if (!s.str().empty()) return s.str();
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return "(no file)";
}

class CpicConversation : public ::testing::TestWithParam<const char*> {
protected:
  cpictest::TempEnvironment env{table(GetParam())};
};

TEST_P(CpicConversation, RecordsGoBothWaysWithTheTurnAndEndNormally) {
  Conversation c;
  ASSERT_EQ(c.allocate("ECHOTP"), CM_OK);
  EXPECT_EQ(c.state(), CM_SEND_STATE);
  const int pid = cpic::partnerProcessId(c.id);
  EXPECT_GT(pid, 0);
  EXPECT_NE(pid, ::getpid());

  const std::string big(CM_MAX_DATA_LENGTH, 'x');
  ASSERT_EQ(c.send("ABC"), CM_OK);
  ASSERT_EQ(c.send(""), CM_OK);
  ASSERT_EQ(c.send(big, CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
  EXPECT_EQ(c.state(), CM_RECEIVE_STATE);

  Received r = c.receive();
  EXPECT_EQ(r.rc, CM_OK);
  EXPECT_EQ(r.dataReceived, CM_COMPLETE_DATA_RECEIVED);
  EXPECT_EQ(r.status, CM_NO_STATUS_RECEIVED);
  EXPECT_EQ(r.data, "ABC");
  r = c.receive();
  EXPECT_EQ(r.dataReceived, CM_COMPLETE_DATA_RECEIVED);
  EXPECT_EQ(r.data, "");
  // A record longer than the buffer arrives in pieces; the turn comes with the last.
  std::string joined;
  for (int i = 0; i < 100; ++i) {
    r = c.receive(10000);
    ASSERT_EQ(r.rc, CM_OK);
    joined += r.data;
    if (r.dataReceived == CM_COMPLETE_DATA_RECEIVED) break;
    EXPECT_EQ(r.dataReceived, CM_INCOMPLETE_DATA_RECEIVED);
    EXPECT_EQ(r.status, CM_NO_STATUS_RECEIVED);
  }
  EXPECT_EQ(joined.size(), big.size());
  EXPECT_TRUE(joined == big);
  EXPECT_EQ(r.status, CM_SEND_RECEIVED);
  EXPECT_EQ(c.state(), CM_SEND_STATE);

  // Receiving in Send state hands the partner the turn.
  ASSERT_EQ(c.send("again"), CM_OK);
  r = c.receive();
  EXPECT_EQ(r.data, "again");
  EXPECT_EQ(r.status, CM_SEND_RECEIVED);

  // The partner's send-and-deallocate: the record, then the normal end.
  ASSERT_EQ(c.send("END", CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
  r = c.receive();
  EXPECT_EQ(r.rc, CM_OK);
  EXPECT_EQ(r.data, "END");
  EXPECT_EQ(r.status, CM_NO_STATUS_RECEIVED);
  r = c.receive();
  EXPECT_EQ(r.rc, CM_DEALLOCATED_NORMAL);
  EXPECT_EQ(c.state(), -CM_PROGRAM_PARAMETER_CHECK);  // the identifier is gone
  EXPECT_EQ(cpic::waitPartnerProcess(pid, milliseconds(10000)), 0);
}

TEST_P(CpicConversation, RecordLongerThanOneSendArrivesWhole) {
  Conversation c;
  ASSERT_EQ(c.allocate("ECHOTP"), CM_OK);
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  const CM_SEND_TYPE turn = CM_SEND_AND_PREP_TO_RECEIVE;
  CM_RETURN_CODE rc;
  CMSST(c.id, &turn, &rc);
  ASSERT_EQ(cpic::sendRecord(c.id, big), CM_OK);
  std::string joined;
  int calls = 0;
  Received r;
  do {
    r = c.receive();
    ASSERT_EQ(r.rc, CM_OK);
    joined += r.data;
    ++calls;
  } while (r.dataReceived == CM_INCOMPLETE_DATA_RECEIVED && calls < 10);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(joined.size(), big.size());
  EXPECT_TRUE(joined == big);
  EXPECT_EQ(r.status, CM_SEND_RECEIVED);
  EXPECT_EQ(c.deallocate(), CM_OK);
}

TEST_P(CpicConversation, StartedProgramGetsItsNamesArgumentsAndPartnerLu) {
  cpic::setLocalLuName("HOSTNET.HOSTLU");
  Conversation c;
  ASSERT_EQ(c.allocate("INFOTP"), CM_OK);
  const int pid = cpic::partnerProcessId(c.id);
  Received r = c.receive();
  ASSERT_EQ(r.rc, CM_OK);
  EXPECT_EQ(r.data, "tp=INFOTP args=one,two lu=HOSTNET.HOSTLU state=4 second-accept=25 pid=" +
                        std::to_string(pid));
  EXPECT_EQ(c.receive().rc, CM_DEALLOCATED_NORMAL);
  EXPECT_EQ(cpic::waitPartnerProcess(pid, milliseconds(10000)), 7);
  cpic::setLocalLuName("OSTRIN.LOCAL");
}

TEST_P(CpicConversation, PartnerThatEndsAbnormallyOrDiesGivesDeallocatedAbend) {
  for (const char* how : {"ABEND", "DIE"}) {
    SCOPED_TRACE(how);
    Conversation c;
    ASSERT_EQ(c.allocate("ECHOTP"), CM_OK);
    const int pid = cpic::partnerProcessId(c.id);
    ASSERT_EQ(c.send(how, CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
    EXPECT_EQ(c.receive().rc, CM_DEALLOCATED_ABEND);
    EXPECT_EQ(c.state(), -CM_PROGRAM_PARAMETER_CHECK);
    EXPECT_EQ(cpic::waitPartnerProcess(pid, milliseconds(10000)), std::string(how) == "DIE" ? 9 : 3);
  }
  // Sending to a partner that has gone is refused the same way.
  Conversation d;
  ASSERT_EQ(d.allocate("ECHOTP"), CM_OK);
  const int pid = cpic::partnerProcessId(d.id);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(cpic::waitPartnerProcess(pid, milliseconds(10000)).has_value());
  EXPECT_EQ(d.send("lost", CM_SEND_AND_FLUSH), CM_DEALLOCATED_ABEND);
  EXPECT_EQ(d.state(), -CM_PROGRAM_PARAMETER_CHECK);
}

TEST_P(CpicConversation, AcceptingProgramSeesTheAllocatorEndAbnormallyOrDie) {
  // Ended abnormally by the allocator.
  {
    std::ofstream(env.path() / "config" / "appctp.conf", std::ios::app)
        << "WATCH1 " << GetParam() << " WATCHMAIN " << (env.path() / "abend.txt").string() << "\n"
        << "WATCH2 " << GetParam() << " WATCHMAIN " << (env.path() / "died.txt").string() << "\n";
    Conversation c;
    ASSERT_EQ(c.allocate("WATCH1"), CM_OK);
    EXPECT_EQ(c.deallocate(CM_DEALLOCATE_ABEND), CM_OK);
    EXPECT_EQ(waitForFile(env.path() / "abend.txt"), std::to_string(CM_DEALLOCATED_ABEND));
  }
  // The allocating process dies without ending the conversation.
  const pid_t child = ::fork();
  if (child == 0) {
    Conversation c;
    CM_RETURN_CODE rc = c.allocate("WATCH2");
    ::_exit(rc == CM_OK ? 0 : 100 + rc);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(waitForFile(env.path() / "died.txt"), std::to_string(CM_DEALLOCATED_ABEND));
}

TEST_P(CpicConversation, ReceiveWaitsNoLongerThanItsLimit) {
  Conversation c;
  ASSERT_EQ(c.allocate("ECHOTP"), CM_OK);
  ASSERT_EQ(cpic::setWaitLimit(c.id, milliseconds(100)), CM_OK);
  ASSERT_EQ(c.send("SLOW", CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.receive().rc, CM_OPERATION_INCOMPLETE);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(900));
  EXPECT_EQ(c.state(), CM_RECEIVE_STATE);
  ASSERT_EQ(cpic::setWaitLimit(c.id, milliseconds(10000)), CM_OK);
  const Received r = c.receive();
  EXPECT_EQ(r.rc, CM_OK);
  EXPECT_EQ(r.data, "SLOW");
  EXPECT_EQ(c.deallocate(), CM_OK);
}

INSTANTIATE_TEST_SUITE_P(Providers, CpicConversation,
                         ::testing::Values(CPICPROV_TESTTP, CPICPROVALT_TESTTP));

class CpicErrors : public ::testing::Test {
protected:
  cpictest::TempEnvironment env{table(CPICPROV_TESTTP)};
};

TEST_F(CpicErrors, UnknownConversationIdentifierIsAParameterCheck) {
  const unsigned char bad[CM_CID_SIZE] = {'n', 'o', 's', 'u', 'c', 'h', 0, 0};
  CM_RETURN_CODE rc = -1;
  CM_INT32 n = 1, dr, len, st, rts;
  unsigned char buf[8];
  const CM_INT32 type = 0;
  struct Case {
    const char* call;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"CMSEND", [&] { CMSEND(bad, buf, &n, &rts, &rc); }},
      {"CMRCV", [&] { CMRCV(bad, buf, &n, &dr, &len, &st, &rts, &rc); }},
      {"CMSST", [&] { CMSST(bad, &type, &rc); }},
      {"CMSDT", [&] { CMSDT(bad, &type, &rc); }},
      {"CMDEAL", [&] { CMDEAL(bad, &rc); }},
      {"CMEPLN", [&] { CMEPLN(bad, buf, &n, &rc); }},
      {"CMALLC", [&] { CMALLC(bad, &rc); }},
      {"CMECS", [&] { CMECS(bad, &n, &rc); }},
      {"CMDEAL null", [&] { CMDEAL(nullptr, &rc); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    rc = -1;
    c.run();
    EXPECT_EQ(rc, CM_PROGRAM_PARAMETER_CHECK);
  }
}

TEST_F(CpicErrors, CallsOutOfStateOrRangeAreRefusedAndLeaveTheConversationUsable) {
  Conversation c;
  CM_RETURN_CODE rc;
  CMINIT(c.id, reinterpret_cast<const unsigned char*>("ECHOTP  "), &rc);
  ASSERT_EQ(rc, CM_OK);
  EXPECT_EQ(c.state(), CM_INITIALIZE_STATE);
  EXPECT_EQ(c.receive().rc, CM_PROGRAM_STATE_CHECK);
  EXPECT_EQ(c.send("x"), CM_PROGRAM_STATE_CHECK);
  CMALLC(c.id, &rc);  // the symbolic destination names the program
  ASSERT_EQ(rc, CM_OK);
  const CM_INT32 tooLong = CM_MAX_DATA_LENGTH + 1;
  std::string big(tooLong, 'x');
  CM_REQUEST_TO_SEND_RECEIVED rts;
  CMSEND(c.id, reinterpret_cast<const unsigned char*>(big.data()), &tooLong, &rts, &rc);
  EXPECT_EQ(rc, CM_PROGRAM_PARAMETER_CHECK);
  EXPECT_EQ(c.send("x", CM_SEND_AND_CONFIRM), CM_PROGRAM_PARAMETER_CHECK);
  EXPECT_EQ(c.receive(CM_MAX_DATA_LENGTH + 1).rc, CM_PROGRAM_PARAMETER_CHECK);
  const CM_INT32 tp = 1;
  CMSTPN(c.id, reinterpret_cast<const unsigned char*>("X"), &tp, &rc);
  EXPECT_EQ(rc, CM_PROGRAM_STATE_CHECK);
  ASSERT_EQ(c.send("one", CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
  // In Receive state: no sending and no normal end.
  EXPECT_EQ(c.send("two"), CM_PROGRAM_STATE_CHECK);
  EXPECT_EQ(c.deallocate(CM_DEALLOCATE_FLUSH), CM_PROGRAM_STATE_CHECK);
  const Received r = c.receive();
  EXPECT_EQ(r.data, "one");
  EXPECT_EQ(r.status, CM_SEND_RECEIVED);
  EXPECT_EQ(c.deallocate(CM_DEALLOCATE_SYNC_LEVEL), CM_OK);
}

TEST_F(CpicErrors, AllocationFailuresNameWhatWentWrong) {
  struct Case {
    const char* tp;
    CM_RETURN_CODE rc;
  };
  const Case cases[] = {
      {"NOSUCHTP", CM_TPN_NOT_RECOGNIZED},
      {"NOACCEPT", CM_TP_NOT_AVAILABLE_NO_RETRY},  // ended without accepting
      {"NOLIB", CM_TP_NOT_AVAILABLE_NO_RETRY},     // its library cannot be loaded
      {"BROKEN", CM_PRODUCT_SPECIFIC_ERROR},       // the table has a bad line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tp);
    if (std::string(c.tp) == "BROKEN")
      std::ofstream(env.path() / "config" / "appctp.conf", std::ios::app) << "BROKEN\n";
    Conversation conv;
    EXPECT_EQ(conv.allocate(c.tp), c.rc);
    EXPECT_EQ(conv.state(), CM_INITIALIZE_STATE);  // may be tried again or ended
    EXPECT_EQ(conv.deallocate(), CM_OK);
  }
}

TEST_F(CpicErrors, AcceptWithoutAnIncomingConversationIsAStateCheck) {
  unsigned char id[CM_CID_SIZE];
  CM_RETURN_CODE rc = -1;
  CMACCP(id, &rc);
  EXPECT_EQ(rc, CM_PROGRAM_STATE_CHECK);
}

}  // namespace

namespace {

TEST(CpicRuntimeDirectory, LongerPathThanASocketAddressHoldsStillWorks) {
  cpictest::TempEnvironment env(std::string("ECHOTP ") + CPICPROV_TESTTP + " ECHOMAIN\n");
  const auto longDir = env.path() / std::string(60, 'r') / std::string(60, 's');
  std::filesystem::create_directories(longDir);
  testsupport::ScopedEnv runtime("OSTRIN_RUNTIME_DIR", longDir.string());
  Conversation c;
  ASSERT_EQ(c.allocate("ECHOTP"), CM_OK);
  ASSERT_EQ(c.send("END", CM_SEND_AND_PREP_TO_RECEIVE), CM_OK);
  EXPECT_EQ(c.receive().data, "END");
  EXPECT_EQ(c.receive().rc, CM_DEALLOCATED_NORMAL);
  // Nothing is left behind in the run-time directory.
  EXPECT_TRUE(std::filesystem::is_empty(longDir));
}

}  // namespace
