/*
 * Checks how DDM reply envelopes are decomposed into items and what the envelope then answers
 * about them: errors by severity, lookup by code point, and handing over record data and feedback.
 * Envelopes are written as hex with a 6-byte header, and the objects inside have 4-byte headers
 * whose length counts the header itself. The second half covers host messages, which are logged
 * and may be put to a message handler while the envelope is being decomposed. That handler is set
 * in the global error log, so its fixture installs it and takes it out again.
 */
#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/items/replies.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/tests/itemtest.h"

#include <typeinfo>

using namespace rltest;

namespace {

class Replies : public LogFixture {
protected:
  // Decomposes one envelope from hex text.
  std::unique_ptr<DssDsItem> envelope(const std::string& text) {
    // Holds the bytes of the latest call only; a second envelope() in the same test replaces them.
    wire_ = unhex(text);
    auto dss = std::make_unique<DssDsItem>();
    U4 offset = 0;
    dss->decompose(DsInput(wire_), offset);
    EXPECT_EQ(offset, wire_.size());
    return dss;
  }
  std::string wire_;
};

// The table is a sample of the factory's code points, with 0x1234 standing for one it does not
// know: that gives an item of class DdmUnknownParm, not a null pointer.
TEST_F(Replies, FactoryCreatesTheClassOfEachCodePoint) {
  struct Case {
    U2 codePoint;
    const std::type_info& type;
    const char* text;  // for reply messages
  };
  const Case cases[] = {
      {0x1205, typeid(DdmCsrnsarm), "Cursor Not Selecting a Record Position"},
      {0x120B, typeid(DdmEndfilrm), "End of file detected"},
      {0x1254, typeid(DdmCmdchkrm), "Command Check"},
      {0x125C, typeid(DdmIntathrm), "Not Authorzed to Open Intent for Named"},
      {0x220C, typeid(DdmEnduowrm), "End of unit of work"},
      {0xD201, typeid(DdmK38msgrm), "Kolvar specific message"},
      {0x110B, typeid(DdmParm110B), nullptr},
      {0x1149, typeid(DdmSvrcod), nullptr},
      {0x114A, typeid(DdmParm114A), nullptr},
      {0x115D, typeid(DdmParm115D), nullptr},
      {0x11DC, typeid(DdmSectkn), nullptr},
      {0x1219, typeid(DdmSecchkrm), nullptr},
      {0x1404, typeid(DdmMgrlvlls), nullptr},
      {0x1443, typeid(DdmExcsatrd), nullptr},
      {0x14AC, typeid(DdmAccsecrd), nullptr},
      {0x2115, typeid(DdmUowdsp), nullptr},
      {0xD116, typeid(DdmParmD116), nullptr},
      {0xD402, typeid(DdmParmD402), nullptr},
      {0xD404, typeid(DdmParmD404), nullptr},
      {0xD405, typeid(DdmParmD405), nullptr},
      {0x1234, typeid(DdmUnknownParm), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePoint);
    // An object without content: length 4, which is the header alone, then the code point, high
    // byte first. The header is enough for the factory to choose the class.
    const unsigned char header[4] = {0, 4, static_cast<unsigned char>(c.codePoint >> 8),
                                     static_cast<unsigned char>(c.codePoint)};
    std::unique_ptr<DsItem> item(createDdmItem(DsInput(header, 4), 0));
    ASSERT_NE(item, nullptr);
    // typeid compares the exact class; a dynamic_cast would also accept a class derived from the
    // expected one.
    EXPECT_EQ(typeid(*item), c.type);
    if (c.text) { EXPECT_EQ(dynamic_cast<DdmReplyDsItem&>(*item).text(), c.text); }
  }
  // Pins the number of code points the factory reports, so a change to that number has to be made
  // here as well.
  EXPECT_EQ(ddmFactoryCodePointCount(), 89u);
}

TEST_F(Replies, UnknownCodePointIsSkippedAndReported) {
  // A reply message holding an unknown object of 10 bytes, then a severity.
  auto dss = envelope("00 1A D0 02 00 01 00 14 12 54 00 0A 12 34 01 02 03 04 05 06 00 06 11 49 00 08");
  auto* message = dynamic_cast<DdmReplyDsItem*>(dss->at(0));
  ASSERT_NE(message, nullptr);
  ASSERT_EQ(message->count(), 2u);
  auto* unknown = dynamic_cast<DdmUnknownParm*>(message->at(0));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->payloadBytes(), unhex("01 02 03 04 05 06"));
  // The item answers to the code point 0xFFFF, not to the one it arrived with. X'1234' is found
  // only in the log, and the 6 content bytes are kept in the item.
  EXPECT_EQ(dss->find(0x1234), nullptr);
  EXPECT_EQ(dss->find(0xFFFF), unknown);
  EXPECT_NE(dss->find(0x1149), nullptr);
  EXPECT_NE(logText().find("X'1234'"), std::string::npos);
}

// A severity of 8 or more in a reply message is an error, read unsigned, so 0x8000 counts as one.
// Each message is judged by its first severity, also when that lies one level down: 4 followed by
// 16 in one message is no error, while 4 and 16 in two messages is. An object envelope, D0 03, is
// not judged.
TEST_F(Replies, SeverityJudgement) {
  struct Case {
    const char* name;
    const char* wire;
    bool error;
  };
  const Case cases[] = {
      {"severity 8", "00 10 D0 02 00 01 00 0A 12 54 00 06 11 49 00 08", true},
      {"severity 7", "00 10 D0 02 00 01 00 0A 12 54 00 06 11 49 00 07", false},
      {"severity 0x8000", "00 10 D0 02 00 01 00 0A 12 54 00 06 11 49 80 00", true},
      {"second message 16", "00 1A D0 02 00 01 00 0A 12 4B 00 06 11 49 00 04 00 0A 12 0B 00 06 11 49 00 10", true},
      {"object envelope", "00 10 D0 03 00 01 00 0A 14 43 00 06 11 49 00 10", false},
      {"one level down", "00 14 D0 02 00 01 00 0E 12 54 00 0A 14 43 00 06 11 49 00 10", true},
      {"first of two", "00 16 D0 02 00 01 00 10 12 54 00 06 11 49 00 04 00 06 11 49 00 10", false},
      {"no objects", "00 06 D0 02 00 01", false},
      {"message without severity", "00 0A D0 02 00 01 00 04 12 54", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dss = envelope(c.wire);
    EXPECT_EQ(dss->hasError(), c.error);
  }
}

// The first envelope has severity 0 and the chaining bit 0x40 in its format byte, the second
// severity 8. The chain's answer is worked out from its envelopes at each call, so it changes once
// the failing one is added.
TEST_F(Replies, ChainHasErrorAtTheFirstFailingEnvelope) {
  DdmChain chain;
  // release() gives the envelope up to the chain; the test keeps no pointer to free.
  chain.addReply(envelope("00 10 D0 42 00 01 00 0A 12 4B 00 06 11 49 00 00").release());
  EXPECT_FALSE(chain.hasError());
  chain.addReply(envelope("00 10 D0 02 00 01 00 0A 12 54 00 06 11 49 00 08").release());
  EXPECT_TRUE(chain.hasError());
}

// The value is logged while the envelope is decomposed, without anyone asking for the item. This
// holds for two different code points, X'114A' and X'113F'.
TEST_F(Replies, OneByteParametersAreLoggedOnArrival) {
  auto dss = envelope("00 13 D0 02 00 01 00 0D 12 54 00 05 11 4A 0E 00 04 12 0B");
  EXPECT_NE(dss->find(0x114A), nullptr);
  EXPECT_NE(logText().find("114A with the value X'0E'"), std::string::npos);
  auto other = envelope("00 0F D0 02 00 01 00 09 12 54 00 05 11 3F 0E");
  EXPECT_NE(logText().find("113F with the value X'0E'"), std::string::npos);
}

// The copy of a DdmEndfilrm is a plain DdmReplyDsItem, so code that works on clones must tell
// messages apart by code point and not by class. Code point, text and parameters are carried over.
TEST_F(Replies, CloneIsAPlainReplyMessageWithEqualParameters) {
  auto dss = envelope("00 14 D0 02 00 01 00 0E 12 0B 00 06 11 49 00 04 00 04 11 5D");
  std::unique_ptr<DsItem> copy(dss->at(0)->clone());
  EXPECT_EQ(typeid(*copy), typeid(DdmReplyDsItem));
  EXPECT_EQ(copy->codePoint(), 0x120B);
  auto& message = dynamic_cast<DdmReplyDsItem&>(*copy);
  EXPECT_EQ(message.text(), "End of file detected");
  ASSERT_EQ(message.count(), 2u);
  EXPECT_EQ(dynamic_cast<DsU2Item*>(dynamic_cast<ScalarDsItem*>(message.at(0))->payload())->value(), 4);
}

// The same code point 11DC is taken once with 12 - 4 = 8 bytes and once with 6 - 4 = 2, so the
// content's size comes from the object's length field and not from its class.
TEST_F(Replies, TokenAndRecordDataTakeTheLengthTheyArriveWith) {
  auto dss = envelope("00 20 D0 02 00 01 00 0C 11 DC 01 02 03 04 05 06 07 08 00 06 11 DC AA BB 00 08 D4 05 52 45 43 44");
  auto* token = dynamic_cast<ScalarDsItem*>(dss->at(0));
  EXPECT_EQ(token->payloadBytes(), unhex("01 02 03 04 05 06 07 08"));
  EXPECT_EQ(dynamic_cast<ScalarDsItem*>(dss->at(1))->payloadBytes(), unhex("AA BB"));
  std::string record;
  ASSERT_NE(dss->findRecordData(), nullptr);
  // Taking the data also removes it from what the envelope finds, so a record can be taken once
  // only.
  dss->takeRecordData(record);
  EXPECT_EQ(record, "RECD");
  EXPECT_EQ(dss->findRecordData(), nullptr);
}

TEST_F(Replies, ExtractOfASeverityLeavesTheMessage) {
  auto dss = envelope("00 10 D0 02 00 01 00 0A 12 54 00 06 11 49 00 08");
  // The search goes down into the message. The severity found becomes the caller's to delete, and
  // the message stays in the envelope, now empty.
  std::unique_ptr<DsItem> severity(dss->extract(0x1149));
  ASSERT_NE(severity, nullptr);
  EXPECT_EQ(dss->count(), 1u);
  EXPECT_EQ(dynamic_cast<CompoundDsItem*>(dss->at(0))->count(), 0u);
}

TEST_F(Replies, FeedbackParametersAreTaken) {
  std::string io = "00 22 D0 02 00 01 00 1C D4 02";
  // Appends 24 bytes, 00 to 09 repeated, which with the object's header make the 28 (1C)
  // announced, and 28 + 6 = 34 (22) for the envelope.
  for (int i = 0; i < 24; ++i) io += " 0" + std::to_string(i % 10);
  auto dss = envelope(io);
  ASSERT_NE(dss->findIoFeedback(), nullptr);
  DsIoFeedbackItem feedback;
  dss->takeIoFeedback(feedback);
  EXPECT_EQ(feedback.getLength(), 24u);
  EXPECT_EQ(dss->findIoFeedback(), nullptr);
}

}  // namespace

namespace {

// Variables of the file, because the handler is a plain function pointer and cannot carry state of
// its own. An answer of 0 refuses the message, 1 lets the work go on.
int handlerAnswer = 1;
std::string handlerSaw;
int recordingHandler(const char* id) {
  handlerSaw = id;
  return handlerAnswer;
}

class HostMessages : public LogFixture {
protected:
  HostMessages() {
    handlerSaw.clear();
    handlerAnswer = 1;
    DdmGlobal::errorLog().setMessageHandler(recordingHandler);
  }
  // The error log outlives the fixture, so the handler has to be taken out again; otherwise later
  // tests would still reach it.
  ~HostMessages() override { DdmGlobal::errorLog().setMessageHandler(nullptr); }

  // A host message reply with the parameters given (EBCDIC texts, CCSID 37).
  static std::string message(const std::string& params) {
    // For identifier (11 bytes) and text (8) the body is 19 bytes, so the object's length is 23
    // and the envelope's 29.
    std::string body = params;
    std::string object = std::string(1, static_cast<char>((body.size() + 4) >> 8)) +
                         static_cast<char>(body.size() + 4) + unhex("D2 01") + body;
    std::string envelope = std::string(1, static_cast<char>((object.size() + 6) >> 8)) +
                           static_cast<char>(object.size() + 6) + unhex("D0 02 00 01") + object;
    return envelope;
  }
  static std::string scalar(U2 cp, const std::string& data) {
    return std::string(1, static_cast<char>((data.size() + 4) >> 8)) + static_cast<char>(data.size() + 4) +
           static_cast<char>(cp >> 8) + static_cast<char>(cp) + data;
  }
  // CPF1234 and its text "NO" in CCSID 37.
  const std::string id_ = scalar(0xD112, unhex("C3 D7 C6 F1 F2 F3 F4"));
  // Unlike the identifier, the text starts with a length of its own, 2, counting the characters
  // behind it.
  const std::string text_ = scalar(0xD116, unhex("00 02 D5 D6"));

  // Log line and handler call happen inside this call, and the exception of a refusal leaves
  // through it.
  void decompose(const std::string& wire) {
    DssDsItem dss;
    U4 offset = 0;
    dss.decompose(DsInput(wire), offset);
  }
};

TEST_F(HostMessages, TypesThatAskTheHandler) {
  struct Case {
    const char* name;
    std::string typeParameter;
    bool asks;
  };
  // Types are two EBCDIC characters: F0 F2 is "02", C6 F0 is "F0" and 86 F0 is "f0". The
  // comparison is case-sensitive, so the last one does not ask. A message without a type asks,
  // just as type 14 does.
  const Case cases[] = {
      {"type 02", scalar(0xD117, unhex("F0 F2")), false},
      {"no type counts as 15", "", true},
      {"type 14", scalar(0xD117, unhex("F1 F4")), true},
      {"type F0", scalar(0xD117, unhex("C6 F0")), true},
      {"type f0 in lower case", scalar(0xD117, unhex("86 F0")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handlerSaw.clear();
    decompose(message(id_ + text_ + c.typeParameter));
    EXPECT_EQ(handlerSaw, c.asks ? "CPF1234" : "");
  }
  EXPECT_NE(logText().find("CPF1234: NO"), std::string::npos);
}

TEST_F(HostMessages, RefusalLogsAndThrows) {
  handlerAnswer = 0;
  const std::string wire = message(id_ + text_ + scalar(0xD117, unhex("C6 F0")));
  EXPECT_NE(testsupport::errorOf<HvncTarsinHandlerException>([&] { decompose(wire); }), "(no error)");
  const std::string log = logText();
  const auto line = log.find("CPF1234: NO");
  const auto refusal = log.find("refused host message CPF1234");
  ASSERT_NE(line, std::string::npos);
  ASSERT_NE(refusal, std::string::npos);
  // The message's own line has to come first in the log, so that its text is there even though the
  // refusal ends the decomposition with an exception.
  EXPECT_LT(line, refusal);
}

TEST_F(HostMessages, SeverityWithoutIdentifierAndTextAlone) {
  decompose(message(scalar(0x1149, unhex("00 08"))));
  EXPECT_NE(logText().find("severity 8 and no message identifier"), std::string::npos);
  // Without an identifier the log line has nothing before the colon. The empty handlerSaw means
  // that no identifier reached the handler in either message.
  decompose(message(text_));
  EXPECT_NE(logText().find(": NO"), std::string::npos);
  EXPECT_EQ(handlerSaw, "");
}

}  // namespace
