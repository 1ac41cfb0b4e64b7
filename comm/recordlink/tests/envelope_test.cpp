/*
 * Builds request, object and continuation envelopes, alone or in a DdmChain, and compares their
 * composed bytes, format bytes and correlation ids with fixed values. The ids come from one
 * counter shared by the whole process, so most tests compare ids with each other or patch them
 * into the expected bytes instead of assuming a start value.
 */
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/tests/itemtest.h"

using namespace rltest;

namespace {

class Envelopes : public LogFixture {};

// A commit command: CP 0x105A with the one-byte parameter 0x11B5 = true.
DssRequestDsItem* commitRequest() {
  // The caller gets a bare pointer, which it hands to a chain or deletes itself.
  auto* command = new DdmCommandDsItem(0x105A);
  command->add(new ScalarDsItem(0x11B5, new DsBooleanItem(true)));
  auto* envelope = new DssRequestDsItem(false);
  envelope->add(command);
  return envelope;
}

TEST_F(Envelopes, RequestEnvelopeGoldenBytes) {
  DdmChain chain;
  chain.addRequest(commitRequest());
  const U2 id = chain.envelope(0)->correlationId();
  // Lengths count their own headers: the parameter takes 5 bytes, the command 4 + 5 = 9 and the
  // envelope 6 + 9 = 15 (0F). Bytes 4 and 5 hold the id, high byte first, and are filled in below.
  std::string expected = unhex("00 0F D0 01 00 00 00 09 10 5A 00 05 11 B5 F1");
  expected[4] = static_cast<char>(id >> 8);
  expected[5] = static_cast<char>(id);
  EXPECT_EQ(hex(composed(chain)), hex(expected));
}

TEST_F(Envelopes, ChainMarksEveryEnvelopeButTheLast) {
  DdmChain chain;
  for (int i = 0; i < 3; ++i) chain.addRequest(commitRequest());
  // 0x40 is added to the request format 0x01 while another envelope follows.
  EXPECT_EQ(chain.envelope(0)->format(), 0x41);
  EXPECT_EQ(chain.envelope(1)->format(), 0x41);
  EXPECT_EQ(chain.envelope(2)->format(), 0x01);
  EXPECT_EQ(chain.envelope(1)->correlationId(), chain.envelope(0)->correlationId() + 1);

  // A request followed by its object envelope shares the id.
  DdmChain withData;
  withData.addRequest(commitRequest());
  auto* object = new DssObjectDsItem(true);
  object->add(new ScalarDsItem(0xD405, new DsBytesItem(std::string("REC"))));
  withData.addRequest(object);
  // 0x51 is 0x41 plus 0x10, the bit set when the next envelope carries the same id.
  EXPECT_EQ(withData.envelope(0)->format(), 0x51);
  EXPECT_EQ(withData.envelope(1)->format(), 0x03);
  EXPECT_EQ(withData.envelope(1)->correlationId(), withData.envelope(0)->correlationId());
}

TEST_F(Envelopes, EmptyChainComposesToNothing) {
  DdmChain chain;
  EXPECT_EQ(chain.getLength(), 0u);
  EXPECT_EQ(composed(chain), "");
}

TEST_F(Envelopes, CorrelationIdsWrapAfter32766) {
  while (DssDsItem::currentCorrelation() != 0x7FFD) DssDsItem::nextCorrelation();
  // The loop stops at 0x7FFD, so the three constructors, in this order, take 0x7FFE, 0 and 1.
  DssRequestDsItem last(false);
  DssRequestDsItem wrapped(false);
  DssRequestDsItem after(false);
  EXPECT_EQ(last.correlationId(), 0x7FFE);
  EXPECT_EQ(wrapped.correlationId(), 0);
  EXPECT_EQ(after.correlationId(), 1);
}

TEST_F(Envelopes, DecomposingAChainIsRefused) {
  DdmChain chain;
  // A well-formed envelope, so the refusal is not caused by the input. It shows only in the log,
  // with offset and chain left as they were.
  const std::string wire = unhex("00 06 D0 02 00 01");
  U4 offset = 0;
  chain.decompose(DsInput(wire), offset);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(chain.count(), 0u);
  EXPECT_NE(logText().find("Cannot decompose a DdmChain object; they can only be sent."), std::string::npos);
}

TEST_F(Envelopes, TypeQueries) {
  struct Case {
    U1 format;
    bool reply, request, object;
  };
  // The low digit decides the type: 1 is a request, 2 a reply, 3 an object. The high digit has no
  // say, as 0x42 and 0x02 show.
  const Case cases[] = {{0x42, true, false, false}, {0x02, true, false, false},
                        {0x01, false, true, false}, {0x53, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string wire = unhex("00 06 D0 00 00 01");
    wire[3] = static_cast<char>(c.format);
    DssDsItem dss;
    U4 offset = 0;
    dss.decompose(DsInput(wire), offset);
    EXPECT_EQ(dss.isReply(), c.reply);
    EXPECT_EQ(dss.isRequest(), c.request);
    EXPECT_EQ(dss.isObject(), c.object);
    EXPECT_EQ(dss.count(), 0u);
  }
}

TEST_F(Envelopes, CloneIsAPlainEnvelopeAndTakesNoId) {
  DssRequestDsItem* request = commitRequest();
  // Read after commitRequest(), which takes an id itself; only the clone could move the counter
  // from here on.
  const int before = DssDsItem::currentCorrelation();
  std::unique_ptr<DsItem> copy(request->clone());
  EXPECT_EQ(DssDsItem::currentCorrelation(), before);
  EXPECT_EQ(composed(*copy), composed(*request));
  delete request;
}

TEST_F(Envelopes, ContinuationSegmentsGoldenBytes) {
  DssContinuationDsItem last(reinterpret_cast<const unsigned char*>("A"), 1);
  EXPECT_EQ(hex(composed(last)), "00 03 41");
  DssContinuationDsItem more(reinterpret_cast<const unsigned char*>("AB"), 2);
  more.setMoreFollows();
  // The length counts its own two bytes, 2 + 2 = 4, and its top bit says that more follows, hence
  // 80 04.
  EXPECT_EQ(hex(composed(more)), "80 04 41 42");
}

}  // namespace
