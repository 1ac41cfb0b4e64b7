#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace rltest;

namespace {

// A host server on 127.0.0.1 that accepts one connection and runs a script
// on its socket; the socket closes when the script ends.
class LoopbackHost {
public:
  explicit LoopbackHost(std::function<void(int)> script) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listen_, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, script] {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      script(fd);
      ::close(fd);
    });
  }
  ~LoopbackHost() {
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
  }
  U2 port() const { return port_; }

  // Reads exactly n bytes (fewer when the peer closes).
  static std::string readBytes(int fd, std::size_t n) {
    std::string out;
    char buffer[4096];
    while (out.size() < n) {
      const ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, n - out.size()), 0);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }
  static void writeBytes(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
  }

private:
  int listen_ = -1;
  U2 port_ = 0;
  std::thread thread_;
};

class Conversations : public LogFixture {
protected:
  testsupport::ScopedEnv wait_{"OSTRIN_TCP_WAIT", "5"};
};

// A commit request and the reply a host gives to it.
const std::string kCommitRequestBody = unhex("00 09 10 5A 00 05 11 B5 F1");
const std::string kCommitReply = unhex("00 10 D0 42 00 01 00 0A 12 4B 00 06 11 49 00 00") +
                                 unhex("00 0B D0 02 00 01 00 05 21 15 01");

TEST_F(Conversations, ExchangeOverLoopbackGathersTheChainedReply) {
  std::string request;
  LoopbackHost host([&](int fd) {
    request = LoopbackHost::readBytes(fd, 15);
    // The reply in three writes that cut across its envelopes.
    LoopbackHost::writeBytes(fd, kCommitReply.substr(0, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LoopbackHost::writeBytes(fd, kCommitReply.substr(3, 17));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    LoopbackHost::writeBytes(fd, kCommitReply.substr(20));
    LoopbackHost::readBytes(fd, 1);  // until the workstation closes
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  DdmChain requestChain(&connection), reply(&connection);
  requestChain.addCommit();
  ASSERT_EQ(connection.exchange(requestChain, reply), 0);
  EXPECT_EQ(request.substr(6), kCommitRequestBody);
  ASSERT_EQ(reply.count(), 2u);
  ASSERT_NE(reply.hasUowdsp(), nullptr);
  EXPECT_EQ(reply.getUowdsp(), 1);
  connection.endTcp();
}

TEST_F(Conversations, TwoRepliesInOneTransmissionAreReadOneByOne) {
  LoopbackHost host([&](int fd) {
    LoopbackHost::readBytes(fd, 15);
    LoopbackHost::writeBytes(fd, unhex("00 10 D0 02 00 01 00 0A 12 4B 00 06 11 49 00 00") +
                                     unhex("00 10 D0 02 00 02 00 0A 12 54 00 06 11 49 00 08"));
    LoopbackHost::readBytes(fd, 1);
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  DdmChain request(&connection), first(&connection), second(&connection);
  request.addCommit();
  ASSERT_EQ(connection.exchange(request, first), 0);
  EXPECT_FALSE(first.hasError());
  ASSERT_EQ(connection.receive(second), 0);
  EXPECT_TRUE(second.hasError());
}

// Records of up to the largest object, in writes that cut them anywhere: one
// record and the start of the next in one write, a record that ends in a
// later write than the one it began in. Each comes back with its own bytes
// and nothing of its neighbours, also when the bytes still held move to
// make room for a read.
TEST_F(Conversations, RecordsCutAcrossWritesComeBackWhole) {
  std::string stream;
  std::vector<std::string> records;
  for (const U4 length : {20000u, 30000u, 6u, 32767u, 2u, 25000u}) {
    std::string r{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    for (U4 i = 2; i < length; ++i) r += static_cast<char>((i * 13 + length) % 251);
    records.push_back(r);
    stream += r;
  }
  const std::size_t cuts[] = {30000, 51000, 52000, 84000, stream.size()};
  LoopbackHost host([&](int fd) {
    std::size_t at = 0;
    for (const std::size_t cut : cuts) {
      LoopbackHost::writeBytes(fd, stream.substr(at, cut - at));
      at = cut;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    LoopbackHost::readBytes(fd, 1);
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  for (const std::string& expected : records) {
    std::string record;
    ASSERT_EQ(connection.receiveRecordTcp(record, Conversation::kLength2), 0);
    EXPECT_EQ(record.size(), expected.size());
    EXPECT_TRUE(record == expected) << "a record of " << expected.size() << " bytes differs";
  }
  connection.endTcp();
}

TEST_F(Conversations, AServerThatDropsMidReplyGivesTheCommunicationCode) {
  LoopbackHost host([&](int fd) {
    LoopbackHost::readBytes(fd, 15);
    LoopbackHost::writeBytes(fd, kCommitReply.substr(0, 21));  // the second envelope is cut
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  DdmChain request(&connection), reply(&connection);
  request.addCommit();
  const auto start = std::chrono::steady_clock::now();
  const int rc = connection.exchange(request, reply);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(rc, kRcZeroLength);
  EXPECT_EQ(HvncRcMapper::mapSendRc(rc), 1);
  EXPECT_NE(logText().find("Zero buffer length received"), std::string::npos);
}

TEST_F(Conversations, MalformedReplyOverTheWireIsRefused) {
  LoopbackHost host([&](int fd) {
    LoopbackHost::readBytes(fd, 15);
    LoopbackHost::writeBytes(fd, unhex("00 10 D0 02 00 01 00 0C 12 54 00 06 11 49 00 08"));
    LoopbackHost::readBytes(fd, 1);
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  DdmChain request(&connection), reply(&connection);
  request.addCommit();
  EXPECT_EQ(connection.exchange(request, reply), kRcMalformedReply);
}

TEST_F(Conversations, AReplyItemThatDoesNotUseItsWholeRecordIsAFailure) {
  LoopbackHost host([&](int fd) {
    LoopbackHost::writeBytes(fd, unhex("00 06 D0 02 00 01"));
    LoopbackHost::readBytes(fd, 1);
  });
  DdmConnection connection(tcpServer());
  ASSERT_EQ(connection.openTcp("127.0.0.1", host.port()), 0);
  DsU2Item tooSmall;  // takes 2 of the 6 bytes received
  EXPECT_EQ(connection.receiveTcp(tooSmall, Conversation::kLength2), kRcMalformedReply);
  EXPECT_NE(logText().find("2 bytes used, 6 bytes received"), std::string::npos);
}

TEST_F(Conversations, RequestsLongerThanThePieceAreRefused) {
  DdmConnection connection(tcpServer());
  ScalarDsItem big(0xD405, new DsBytesItem(std::string(32764, 'x')));
  EXPECT_EQ(big.getLength(), 32772u);
  EXPECT_EQ(connection.sendTcp(big), 4);
}

TEST_F(Conversations, NobodyListeningGivesTheConnectCode) {
  int port;
  {
    LoopbackHost host([](int) {});
    port = host.port();
    // Connect once so the host's thread ends, then the port is closed.
    DdmConnection probe(tcpServer());
    probe.openTcp("127.0.0.1", host.port());
  }
  DdmConnection connection(tcpServer());
  EXPECT_EQ(connection.openTcp("127.0.0.1", static_cast<U2>(port)), 1051);
}

TEST_F(Conversations, SnaGoesThroughTheAppcLibrary) {
  // No DDM program is registered with the APPC support here: the allocation
  // fails and the connection reports it as message 171.
  DdmGlobal::protocolMgr().setNetworkProtocol("SNAHOST", "*SNA");
  HVNC_Set_UserID_and_Password("SNAHOST", "usera", "secret");
  // The attempt signs on to SNAHOST: later tests of this process expect
  // nobody signed on and no logon entries, whatever happens here.
  struct SignOff {
    ~SignOff() {
      DdmGlobal::securMgr().setCurrRmtLoc("");
      DdmGlobal::securMgr().resetSetofEntries({});
    }
  } signOff;
  unsigned long id = 0;
  try {
    DdmGlobal::connMgr().connection("SNAHOST");
  } catch (const HvncCommException& e) {
    id = e.errorId();
  }
  EXPECT_EQ(id, 171u);
  EXPECT_NE(logText().find("does not know the transaction program"), std::string::npos) << logText();
}

TEST_F(Conversations, ProtocolTable) {
  ServerProtocolManager table;
  EXPECT_EQ(table.lastNetworkType(), 1);
  EXPECT_EQ(table.getNetworkType("NEVER"), 0);
  table.setNetworkProtocol("A", "*tcp");
  EXPECT_EQ(table.getNetworkType("A"), 1);
  table.setNetworkProtocol("A", "*SNA");
  EXPECT_EQ(table.getNetworkType("A"), 0);
  EXPECT_EQ(table.lastNetworkType(), 0);
  table.setNetworkProtocol("B", " *TCP");
  table.setNetworkProtocol("C", "");
  EXPECT_EQ(table.getNetworkType("B"), 0);
  EXPECT_EQ(table.lastNetworkType(), 0);
  const std::string log = logText();
  EXPECT_NE(log.find("Invalid parameter \" *TCP\" for NETWORK_PROTOCOL keyword, *SNA is assumed."), std::string::npos);
  EXPECT_NE(log.find("Invalid parameter \"\" for NETWORK_PROTOCOL"), std::string::npos);
}

}  // namespace
