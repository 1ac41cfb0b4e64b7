#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/rcmapper.h"
#include "comm/recordlink/tests/itemtest.h"

#include <deque>

using namespace rltest;

namespace {

// A connection whose transport records the pieces sent and hands out the
// records of a scripted byte stream, split by their 2-byte lengths.
class ScriptedConnection : public DdmConnection {
public:
  ScriptedConnection() : DdmConnection(tcpServer()) {}
  struct Piece {
    std::string bytes;
    bool last;
  };
  std::vector<Piece> sent;
  std::string incoming;
  int receives = 0;

protected:
  int sendPiece(const unsigned char* data, U4 length, bool last) override {
    if (length > kLargestPiece) return 4;
    sent.push_back({std::string(reinterpret_cast<const char*>(data), length), last});
    return 0;
  }
  int receiveRecord(const std::function<void(const DsInput&)>& read) override {
    ++receives;
    if (incoming.size() < 2) return 1054;
    const U4 length = getU2(reinterpret_cast<const unsigned char*>(incoming.data())) & 0x7FFF;
    if (length < 2 || length > incoming.size()) return 1054;
    const std::string record = incoming.substr(0, length);
    incoming.erase(0, length);
    read(DsInput(record));
    return 0;
  }
};

// A request chain of one envelope whose command carries `data` bytes of record
// data; the envelope is exactly `envelopeLength` bytes long.
DdmChain chainOfLength(U4 envelopeLength) {
  DdmChain chain;
  auto* command = new DdmCommandDsItem(0xD012);
  const U4 overhead = 6 + 4 + (envelopeLength - 10 - 4 <= 0x7FFF - 4 ? 4 : 8);
  command->add(new ScalarDsItem(0xD405, new DsBytesItem(std::string(envelopeLength - overhead, 'r'))));
  auto* envelope = new DssRequestDsItem(false);
  envelope->add(command);
  chain.addRequest(envelope);
  EXPECT_EQ(chain.getLength(), envelopeLength);
  return chain;
}

class Exchange : public LogFixture {};

TEST_F(Exchange, SegmentsAtTheTransportLimit) {
  struct Case {
    U4 length;
    std::vector<std::string> headers;  // the first two bytes of each piece sent
    std::vector<U4> sizes;
  };
  const Case cases[] = {
      {32767, {"7F FF"}, {32767}},
      {32768, {"FF FF", "00 03"}, {32767, 3}},
      {65532, {"FF FF", "7F FF"}, {32767, 32767}},
      {65533, {"FF FF", "FF FF", "00 03"}, {32767, 32767, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    DdmChain chain = chainOfLength(c.length);
    const std::string whole = composed(chain);
    ScriptedConnection connection;
    ASSERT_EQ(connection.send(chain), 0);
    ASSERT_EQ(connection.sent.size(), c.headers.size());
    std::string joined;
    for (std::size_t i = 0; i < c.headers.size(); ++i) {
      EXPECT_EQ(hex(connection.sent[i].bytes.substr(0, 2)), c.headers[i]);
      EXPECT_EQ(connection.sent[i].bytes.size(), c.sizes[i]);
      EXPECT_EQ(connection.sent[i].last, i + 1 == c.headers.size());
      joined += connection.sent[i].bytes.substr(c.headers.size() > 1 ? 2 : 0);
    }
    // The segments carry the envelope after its own LL, byte for byte.
    EXPECT_EQ(joined, c.headers.size() > 1 ? whole.substr(2) : whole);
    if (c.headers.size() > 1) { EXPECT_EQ(static_cast<unsigned char>(connection.sent[0].bytes[2]), kDssMagic); }
  }
}

TEST_F(Exchange, LargeChainGoesEnvelopeByEnvelope) {
  DdmChain chain = chainOfLength(32000);
  auto* small = new DssObjectDsItem(true);
  small->add(new ScalarDsItem(0xD405, new DsBytesItem(std::string(1000, 's'))));
  chain.addRequest(small);
  ScriptedConnection connection;
  ASSERT_EQ(connection.send(chain), 0);
  ASSERT_EQ(connection.sent.size(), 2u);
  EXPECT_EQ(connection.sent[0].bytes.size(), 32000u);
  EXPECT_FALSE(connection.sent[0].last);
  EXPECT_EQ(connection.sent[1].bytes.size(), 1010u);
  EXPECT_TRUE(connection.sent[1].last);
}

// Composes a reply envelope from raw objects (hex-free helper).
std::string envelopeBytes(const std::string& objects, U1 format, U2 id) {
  std::string out(6, '\0');
  const U4 length = 6 + objects.size();
  out[0] = static_cast<char>(length >> 8);
  out[1] = static_cast<char>(length);
  out[2] = static_cast<char>(kDssMagic);
  out[3] = static_cast<char>(format);
  out[4] = static_cast<char>(id >> 8);
  out[5] = static_cast<char>(id);
  return out + objects;
}

std::string severityMessage(U2 codePoint, U2 severity) {
  std::string out = unhex("00 0A 00 00 00 06 11 49 00 00");
  out[2] = static_cast<char>(codePoint >> 8);
  out[3] = static_cast<char>(codePoint);
  out[8] = static_cast<char>(severity >> 8);
  out[9] = static_cast<char>(severity);
  return out;
}

TEST_F(Exchange, ChainedRepliesEndAfterTheLastEnvelope) {
  ScriptedConnection connection;
  connection.incoming = envelopeBytes(severityMessage(0x124B, 0), 0x42, 1) +
                        envelopeBytes(severityMessage(0x124B, 0), 0x42, 2) +
                        envelopeBytes(severityMessage(0x120B, 4), 0x02, 3) +
                        envelopeBytes(severityMessage(0x1254, 8), 0x02, 4);  // the next reply
  DdmChain reply;
  ASSERT_EQ(connection.receive(reply), 0);
  EXPECT_EQ(reply.count(), 3u);
  EXPECT_FALSE(reply.hasError());
  EXPECT_EQ(connection.incoming.size(), 16u);
}

// The envelope of `objects` sent as the host would: whole when it fits the
// largest piece, else a first piece and continuation segments.
std::string continuedOnWire(const std::string& objects, U1 format, std::size_t firstPiece, std::size_t segment) {
  const std::string whole = envelopeBytes(objects, format, 9);
  std::string wire = whole.substr(0, firstPiece);
  wire[0] = static_cast<char>(0x80 | (firstPiece >> 8));
  wire[1] = static_cast<char>(firstPiece);
  for (std::size_t at = firstPiece; at < whole.size(); at += segment) {
    const std::string piece = whole.substr(at, segment);
    const bool more = at + segment < whole.size();
    const U4 length = piece.size() + 2;
    wire += static_cast<char>((more ? 0x80 : 0) | (length >> 8));
    wire += static_cast<char>(length);
    wire += piece;
  }
  return wire;
}

TEST_F(Exchange, ContinuedReplyEqualsTheSameReplyReceivedWhole) {
  const std::string objects = severityMessage(0x124B, 0) +
                              composed(*std::make_unique<ScalarDsItem>(0xD405, new DsBytesItem(std::string(70000, 'q'))));
  ScriptedConnection connection;
  // A first piece of 32,767 bytes, then segments of 32,765 data bytes and a
  // shorter last one; then a second, chained-to envelope received whole.
  connection.incoming = continuedOnWire(objects, 0x43, 32767, 32765) + envelopeBytes(severityMessage(0x120B, 0), 0x02, 10);
  DdmChain reply;
  ASSERT_EQ(connection.receive(reply), 0);
  ASSERT_EQ(reply.count(), 2u);
  EXPECT_TRUE(reply.envelope(0)->isContinued());
  std::string data;
  reply.takeRecordData(data);
  EXPECT_EQ(data, std::string(70000, 'q'));
  EXPECT_EQ(reply.envelope(1)->correlationId(), 10);
  EXPECT_EQ(connection.incoming, "");
}

TEST_F(Exchange, MalformedRepliesEndInTheCommunicationError) {
  struct Case {
    const char* name;
    std::string wire;
  };
  const Case cases[] = {
      {"envelope shorter than its header", unhex("00 04 D0 02")},
      {"object longer than its envelope", unhex("00 10 D0 02 00 01 00 0C 12 54 00 06 11 49 00 08")},
      {"scalar longer than its message", unhex("00 10 D0 02 00 01 00 0A 12 54 00 08 11 49 00 08")},
      {"object length below its header", unhex("00 0C D0 02 00 01 00 02 12 54 00 00")},
      {"severity of one byte", unhex("00 0F D0 02 00 01 00 09 12 54 00 05 11 49 08")},
      {"severity of three bytes", unhex("00 11 D0 02 00 01 00 0B 12 54 00 07 11 49 00 00 08")},
      {"extended length past the data", unhex("00 14 D0 02 00 01 00 0E 12 54 80 08 D4 05 7F FF FF FF 00 00")},
      {"prefixed text longer than its scalar", unhex("00 12 D0 02 00 01 00 0C D2 01 00 08 D1 16 00 09 41 42")},
      {"value list of odd length", unhex("00 0F D0 02 00 01 00 09 14 04 14 40 00 05 00")},
      {"three bytes left in a message", unhex("00 11 D0 02 00 01 00 0B 12 54 00 04 11 5D 00 01 02")},
      {"request envelope in a reply", unhex("00 0A D0 01 00 01 00 04 12 54")},
      {"continued envelope whose segment is short", unhex("80 0A D0 02 00 01 00 10 12 54 00 02")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConnection connection;
    connection.incoming = c.wire;
    DdmChain reply;
    const int rc = connection.receive(reply);
    EXPECT_EQ(rc, kRcMalformedReply);
    EXPECT_EQ(HvncRcMapper::mapSendRc(rc), 1);
    EXPECT_LE(connection.receives, 2);
  }
  EXPECT_NE(logText().find("not well formed"), std::string::npos);
}

TEST_F(Exchange, ExchangeStopsAtAFailedSend) {
  struct FailingSend : ScriptedConnection {
    int sendPiece(const unsigned char*, U4, bool) override { return 1052; }
  } connection;
  DdmChain request = chainOfLength(100);
  DdmChain reply;
  EXPECT_EQ(connection.exchange(request, reply), 1052);
  EXPECT_EQ(connection.receives, 0);
  EXPECT_EQ(HvncRcMapper::mapSendRc(1052), 1052);
}

TEST_F(Exchange, ReturnCodeMapping) {
  struct Case {
    int in, send, comm;
  };
  const Case cases[] = {{4, 1, 4}, {1050, 1050, 1050}, {1053, 1, 1053}, {1054, 1054, 1054},
                        {173, 1, 173}, {500, 1, 1}, {171, 1, 1}, {kRcMalformedReply, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(HvncRcMapper::mapSendRc(c.in), c.send);
    EXPECT_EQ(HvncRcMapper::mapCommError(static_cast<unsigned long>(c.in)), c.comm);
  }
}

}  // namespace
