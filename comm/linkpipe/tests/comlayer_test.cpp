// The conversation layer in a program that the CPI-C stand-in starts, with
// the stand-in host at the other end; and the names of return codes.
#include "comm/linkpipe/comlayer.h"
#include "comm/linkpipe/tests/commtest.h"
#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"
#include "standins/host/hostsim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Incoming = hostsim::HostConversation::Incoming;

TEST(ComLayerNames, ReturnCodesHaveTheirStandardNamesAndGapsAreUnknown) {
  struct Case {
    int code;
    const char* name;
  };
  // Codes without a name yield a fixed text, not a null pointer or a neighbour's name.
  const Case cases[] = {{0, "CM_OK"},
                        {17, "CM_DEALLOCATED_ABEND"},
                        {37, "CM_OPERATION_NOT_ACCEPTED"},
                        {4, "UNKNOWN RC"},
                        {29, "UNKNOWN RC"},
                        {38, "UNKNOWN RC"}};
  for (const auto& c : cases) EXPECT_STREQ(ComReturnCodeName(c.code), c.name) << c.code;
}

class ComLayerTest : public ::testing::Test {
protected:
  // Each configuration line ties a name the host allocates to a program, its entry point and the
  // scenario it gets as argument. COMTEST_OUT must be set before the allocation starts the
  // program, which reads it from its environment.
  void SetUp() override {
    std::ofstream(dirs_.root() / "config" / "appctp.conf")
        << "COMPIECES " << COMTEST_TP << " COMTESTMAIN pieces\n"
        << "COMABEND " << COMTEST_TP << " COMTESTMAIN abend\n";
    ::setenv("COMTEST_OUT", (dirs_.root() / "out.txt").c_str(), 1);
    // The program sees this name as its partner, hence "partner NETA.HOST" in the notes.
    cpic::setLocalLuName("NETA.HOST");
  }
  // Call it after waitProgram: the program appends its lines while it runs. A missing file gives
  // an empty list.
  std::vector<std::string> notes() {
    std::vector<std::string> lines;
    std::ifstream in(dirs_.root() / "out.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  commtest::TempDirs dirs_;
};

TEST_F(ComLayerTest, SendsInPiecesOfOneBlockAndReceivesRecordsWholeOrSingly) {
  hostsim::HostConversation host;
  host.allocate("COMPIECES");
  host.send("G", false);
  host.send("O", true);  // received whole, up to the turn

  // The program sends 65,520 bytes in one call, which is 2 x 32,760, so two full records arrive
  // and only the last carries the turn.
  Incoming first = host.receive(10s), second = host.receive(10s);
  ASSERT_EQ(first.kind, Incoming::Record);
  EXPECT_EQ(first.data.size(), 32760u);
  EXPECT_FALSE(first.turn);
  ASSERT_EQ(second.kind, Incoming::Record);
  EXPECT_EQ(second.data.size(), 32760u);
  EXPECT_TRUE(second.turn);

  // The program ignores this text but needs the turn to make its send of 0 bytes, which still
  // arrives as a record.
  host.send("AGAIN", true);
  Incoming empty = host.receive(10s);
  ASSERT_EQ(empty.kind, Incoming::Record);
  EXPECT_EQ(empty.data, "");
  EXPECT_TRUE(empty.turn);

  // By now the program has switched to single receives: 40,000 bytes come as 32,767 and then
  // 7,233, and it sends back those lengths as text.
  host.send(std::string(40000, 'L'), true);  // longer than one receive
  Incoming lengths = host.receive(10s);
  ASSERT_EQ(lengths.kind, Incoming::Record);
  EXPECT_EQ(lengths.data, "32767,7233");
  // The program is waiting in one more receive, which ends with the normal deallocation noted last
  // below: 9 is the layer's own code, 18 the CPI-C one.
  host.deallocate();
  EXPECT_EQ(host.waitProgram(10s), 0);

  EXPECT_EQ(notes(), (std::vector<std::string>{
                         "partner NETA.HOST", "local LUNAME", "received 0 GO", "sent 0", "sent 0",
                         "receive 9 ComReceiveData-ReceiveData: CMRCV: CM_DEALLOCATED_NORMAL (18, 0x12)"}));
}

TEST_F(ComLayerTest, ASendAfterTheHostEndedAbnormallyFailsWithItsText) {
  hostsim::HostConversation host;
  host.allocate("COMABEND");
  host.send("GO", true);
  // The program sleeps 300 ms after receiving "GO", which gives this abnormal end time to arrive
  // before it sends "LATE".
  host.deallocate(true);
  EXPECT_EQ(host.waitProgram(10s), 0);
  const auto lines = notes();
  // Partner, local name, receive and send make four lines; the assertion also guards the index
  // below.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "send 8 ComSendData-SendData: CMSEND: CM_DEALLOCATED_ABEND (17, 0x11)");
}

}  // namespace
