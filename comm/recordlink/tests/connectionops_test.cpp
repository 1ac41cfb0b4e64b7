#include "comm/recordlink/items/connectionops.h"
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/tests/itemtest.h"

using namespace rltest;

namespace {

class QuietConnection : public DdmConnection {
public:
  QuietConnection() : DdmConnection(tcpServer()) {}
  void actAsSna() { networkType_ = 0; }

protected:
  int sendPiece(const unsigned char*, U4, bool) override { return 0; }
  int receiveRecord(const std::function<void(const DsInput&)>&) override { return 1054; }
};

class ConnectionOps : public LogFixture {
protected:
  // The composed command of the chain's only envelope (after its 6 bytes).
  static std::string command(DdmChain& chain) {
    EXPECT_EQ(chain.count(), 1u);
    return composed(chain).substr(6);
  }
  std::unique_ptr<DssDsItem> reply(const std::string& text) {
    wire_ = unhex(text);
    auto dss = std::make_unique<DssDsItem>();
    U4 offset = 0;
    dss->decompose(DsInput(wire_), offset);
    return dss;
  }
  QuietConnection connection_;
  std::string wire_;
};

TEST_F(ConnectionOps, AttributeExchangeCarriesTheLevelListOverTcpOnly) {
  DdmChain tcp(&connection_);
  tcp.addExchangeServerAttributes();
  const std::string name = unhex("E3 96 93 98 81 40 C3 93 89 85 95 A3");  // "Tolqa Client" in CCSID 500
  const std::string release = unhex("E5 85 99 A2 89 96 95 40 F2 4B F0 F0");  // "Version 2.00"
  EXPECT_EQ(hex(command(tcp)), hex(unhex("00 2C 10 41 00 10 11 5E") + name + unhex("00 10 11 5A") + release +
                                     unhex("00 08 14 04 14 40 00 05")));
  connection_.actAsSna();
  DdmChain sna(&connection_);
  sna.addExchangeServerAttributes();
  EXPECT_EQ(command(sna).size(), 0x24u);
}

TEST_F(ConnectionOps, AccessSecurityWithAndWithoutSubstitute) {
  DdmChain plain(&connection_);
  plain.addAccessSecurity("ABCDEFGH", 0);
  EXPECT_EQ(hex(command(plain)), "00 0A 10 6D 00 06 11 A2 00 03");
  DdmChain substitute(&connection_);
  substitute.addAccessSecurity("ABCDEFGH", 1);
  EXPECT_EQ(hex(command(substitute)), "00 16 10 6D 00 06 11 A2 00 06 00 0C 11 DC 41 42 43 44 45 46 47 48");
  DdmChain blank(&connection_);
  blank.addAccessSecurity(nullptr, 1);
  EXPECT_EQ(hex(command(blank).substr(10)), "00 0C 11 DC 20 20 20 20 20 20 20 20");
}

TEST_F(ConnectionOps, SecurityCheckSendsTheWholeSubstitute) {
  DdmChain chain(&connection_);
  chain.addSecurityCheck("\xE4\xE2", std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8), 1);
  EXPECT_EQ(hex(command(chain)), "00 1C 10 6E 00 06 11 A2 00 06 00 0C 11 A1 01 00 02 00 03 00 04 00 00 06 11 A0 E4 E2");
}

TEST_F(ConnectionOps, CommitRollbackAndStartCommitment) {
  DdmChain commit(&connection_), rollback(&connection_), start(&connection_), submit(&connection_);
  commit.addCommit();
  rollback.addRollback();
  start.addStartCommitmentControl(0x0102);
  submit.addSubmitRemoteCommand("\xC3\xD4\xC4");
  EXPECT_EQ(hex(command(commit)), "00 09 10 5A 00 05 11 B5 F1");
  EXPECT_EQ(hex(command(rollback)), "00 09 10 5B 00 05 11 B5 F1");
  EXPECT_EQ(hex(command(start)), "00 10 10 5C 00 06 11 BA 00 01 00 06 14 72 01 02");
  EXPECT_EQ(hex(command(submit)), "00 0B D0 06 00 07 D1 03 C3 D4 C4");
}

TEST_F(ConnectionOps, ReadersTakeItemsOneAfterTheOther) {
  DdmChain chain(&connection_);
  // Server attributes (name, release, levels), then two severity codes and a disposition.
  chain.addReply(reply("00 26 D0 42 00 01 00 20 14 43 00 08 11 5E C1 C2 C3 C4 00 08 11 5A F0 F1 F2 F3 "
                       "00 0C 14 04 14 40 00 05 24 07 00 07").release());
  chain.addReply(reply("00 1B D0 02 00 02 00 15 12 4B 00 06 11 49 00 04 00 06 11 49 00 08 00 05 21 15 01").release());
  ASSERT_NE(chain.hasSrvrlslv(), nullptr);
  EXPECT_EQ(chain.getSrvrlslv()->payloadBytes(), unhex("F0 F1 F2 F3"));
  ASSERT_NE(chain.hasMgrlvlls(), nullptr);
  const auto levels = chain.getMgrlvlls();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->values(), (std::vector<U2>{0x1440, 5, 0x2407, 7}));
  EXPECT_EQ(chain.hasExtnam(), nullptr);  // went with the attributes object
  EXPECT_EQ(chain.getSvrcod(), 4);
  EXPECT_EQ(chain.getSvrcod(), 8);
  EXPECT_EQ(chain.hasSvrcod(), nullptr);
  ASSERT_NE(chain.hasUowdsp(), nullptr);
  EXPECT_EQ(chain.getUowdsp(), 1);
}

}  // namespace
