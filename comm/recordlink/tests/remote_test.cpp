/*
 * Checks the remote command items against literal bytes: requests are composed and compared as
 * hex, replies are decomposed from hand-built wire text. A reply nests an envelope with a 4-byte
 * header around an outer and an inner message with 6-byte headers, whose last two bytes are a
 * correlation number, and the inner one holds the parameter. The later tests pass such replies to
 * processRemoteCmdReply and look at its result and at the entries left in the caller's message
 * buffer. Correlation numbers come from one shared counter, so a test must not assume where it
 * starts.
 */
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/remote/rocitems.h"
#include "comm/recordlink/tests/itemtest.h"

#include <cstring>

using namespace rltest;

namespace {

class RemoteItems : public LogFixture {
protected:
  // Expects the envelope to consume the whole text, so a case whose lengths do not add up fails
  // here before the test looks at an item.
  std::unique_ptr<RocEnvelopeDsItem> reply(const std::string& text) {
    wire_ = unhex(text);
    auto envelope = std::make_unique<RocEnvelopeDsItem>();
    U4 offset = 0;
    envelope->decompose(DsInput(wire_), offset);
    EXPECT_EQ(offset, wire_.size());
    return envelope;
  }
  // Kept in the fixture so that the bytes outlive reply(), which returns an envelope decomposed
  // from them; the next call replaces them.
  std::string wire_;
};

TEST_F(RemoteItems, RequestEnvelopeGoldenBytesAndCorrelation) {
  RocEnvelopeDsItem envelope;
  // The false draws a new correlation number and the true on the inner request takes the current
  // one again, so the outer request has to be created first for the two to match.
  auto* outer = new RocOuterRequestDsItem(false);
  auto* inner = new RocInnerRequestDsItem(true);
  outer->add(inner);
  envelope.add(outer);
  const U2 id = outer->correlationId();
  EXPECT_EQ(inner->correlationId(), id);
  // The lengths are nested: 6 for the inner request, 6 + 6 = 12 for the outer, 12 + 4 = 16 for the
  // envelope. The two correlation fields, at 8 and 14, are filled in afterwards because their
  // value depends on the requests created earlier in the run.
  std::string expected = unhex("00 10 00 01 00 0C 00 02 00 00 00 06 00 04 00 00");
  expected[8] = expected[14] = static_cast<char>(id >> 8);
  expected[9] = expected[15] = static_cast<char>(id);
  EXPECT_EQ(hex(composed(envelope)), hex(expected));
  RocOuterRequestDsItem next(false);
  EXPECT_EQ(next.correlationId(), static_cast<U2>(id + 1));
}

// Steps the shared counter forward to 0xFFFE from wherever earlier tests left it; the next two
// requests then take 0xFFFF and 0. Zero is thus an ordinary correlation number, not a mark for a
// missing one.
TEST_F(RemoteItems, CorrelationWrapsAfter0xFFFF) {
  while (currentRequestCorrelationId() != 0xFFFE) nextRequestCorrelationId();
  RocOuterRequestDsItem last(false);
  RocOuterRequestDsItem wrapped(false);
  EXPECT_EQ(last.correlationId(), 0xFFFF);
  EXPECT_EQ(wrapped.correlationId(), 0);
}

// A text parameter is a code point, a 2-byte length that counts only the text, and the text: 4 + 3
// = 7 bytes for ABC. A null pointer with length 0 gives the bare 4-byte header.
TEST_F(RemoteItems, TextParameters) {
  RocTextParameterDsItem text(kRocText4002, "ABC", 3);
  EXPECT_EQ(text.getLength(), 7u);
  EXPECT_EQ(hex(composed(text)), "40 02 00 03 41 42 43");
  RocTextParameterDsItem empty(kRocText4002, nullptr, 0);
  EXPECT_EQ(hex(composed(empty)), "40 02 00 00");

  std::unique_ptr<DsItem> item(createRocItem(kRocText4008));
  const std::string wire = unhex("40 08 00 05 01 02 03 04 05");
  U4 offset = 0;
  item->decompose(DsInput(wire), offset);
  EXPECT_EQ(offset, 9u);
  EXPECT_EQ(dynamic_cast<RocTextParameterDsItem&>(*item).payload()->text(), unhex("01 02 03 04 05"));
}

// Integers carry a length and may be 1, 2 or 4 bytes wide; they are read unsigned, so FF is 255
// and not -1. The U2 and U2U4 parameters have no length field, their values follow the code point
// directly.
TEST_F(RemoteItems, ReplyParametersByCodePoint) {
  struct Case {
    const char* name;
    const char* parameter;
    U2 codePoint;
    U4 value;
  };
  const Case cases[] = {
      {"integer of 2 bytes", "40 03 00 02 12 34", kRocInteger, 0x1234},
      {"integer of 4 bytes", "40 03 00 04 00 00 01 00", kRocInteger, 256},
      {"integer of 1 byte", "40 03 00 01 FF", kRocInteger, 255},
      {"result without parameters", "40 01 00 00 00 05 00 00", kRocResult, 5},
      {"u2 parameter", "40 00 00 25", kRocU2Parameter, 0x25},
      {"u2 and u4", "40 0B 00 01 00 00 01 B5", kRocU2U4, 437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string parameter = unhex(c.parameter);
    // envelope [outer reply [inner reply [parameter]]]
    const U4 inner = 6 + parameter.size(), outer = inner + 6, total = outer + 4;
    // For the 2-byte integer the parameter takes 6 bytes, so inner is 12, outer 18 and total 22,
    // and the text starts 00 16 00 01 00 12.
    std::string text = hex(std::string{static_cast<char>(total >> 8), static_cast<char>(total)}) + " 00 01 " +
                       hex(std::string{static_cast<char>(outer >> 8), static_cast<char>(outer)}) + " 00 03 00 07 " +
                       hex(std::string{static_cast<char>(inner >> 8), static_cast<char>(inner)}) + " 00 05 00 07 " +
                       c.parameter;
    auto envelope = reply(text);
    DsItem* found = envelope->find(c.codePoint);
    ASSERT_NE(found, nullptr);
    // No case expects 0, so an item of a class that none of the casts below recognizes fails the
    // comparison.
    U4 value = 0;
    if (auto* i = dynamic_cast<RocIntegerDsItem*>(found)) value = i->value();
    if (auto* r = dynamic_cast<RocResultDsItem*>(found)) value = r->result();
    if (auto* u = dynamic_cast<RocU2ParameterDsItem*>(found)) value = u->value();
    if (auto* u = dynamic_cast<RocU2U4DsItem*>(found)) value = u->u4();
    EXPECT_EQ(value, c.value);
  }
}

// A record has 35 fixed bytes on the wire: identifier 7, type 2, severity 2, a blank field of 20
// and two 2-byte lengths, for data and text. The list's own count, 2 here, tells how many records
// to read, as they carry no total length.
TEST_F(RemoteItems, MessageListRecords) {
  // Two records: CPF0001 type 01 severity 30 with a 2-byte text, then one without data or text.
  const std::string record1 = "C3 D7 C6 F0 F0 F0 F1 F0 F1 00 1E " + hex(std::string(20, '\x40')) + " 00 00 00 02 C8 C9";
  const std::string record2 = "C3 D7 C6 F0 F0 F0 F2 F0 F2 00 00 " + hex(std::string(20, '\x40')) + " 00 00 00 00";
  const std::string list = "40 0A 00 02 " + record1 + " " + record2;
  std::unique_ptr<DsItem> item(createRocItem(kRocMessageList));
  const std::string wire = unhex(list);
  U4 offset = 0;
  item->decompose(DsInput(wire), offset);
  EXPECT_EQ(offset, wire.size());
  auto& messages = dynamic_cast<RocMessageListDsItem&>(*item);
  ASSERT_EQ(messages.count(), 2u);
  auto* first = dynamic_cast<RocMessageDsItem*>(messages.at(0));
  EXPECT_EQ(first->severity(), 30);
  EXPECT_EQ(first->text(), unhex("C8 C9"));
  // getLength() is not the size on the wire: it gives 43 plus the text, 45 here, while this record
  // took 35 + 2 = 37 bytes of the list.
  EXPECT_EQ(first->getLength(), 45u);
  EXPECT_EQ(messages.at(1)->getLength(), 43u);
}

TEST_F(RemoteItems, EmptyEnvelopesAndReplies) {
  EXPECT_EQ(reply("00 04 00 01")->count(), 0u);
  // One byte behind the envelope header is too short for a message header; it is consumed without
  // an error and adds no item.
  EXPECT_EQ(reply("00 05 00 01 00")->count(), 0u);
  auto envelope = reply("00 0A 00 01 00 06 00 03 00 01");
  ASSERT_EQ(envelope->count(), 1u);
  EXPECT_EQ(envelope->find(kRocInteger), nullptr);
}

// The lengths are right here, so only the code point 0x4004 can stop the decomposition. The log
// gives it in decimal, 16388.
TEST_F(RemoteItems, UnknownCodePointThrows) {
  const std::string wire = unhex("00 14 00 01 00 10 00 03 00 01 00 0A 00 05 00 01 40 04 00 00");
  RocEnvelopeDsItem envelope;
  U4 offset = 0;
  EXPECT_NE(testsupport::errorOf<RocUnKnownCP>([&] { envelope.decompose(DsInput(wire), offset); }), "(no error)");
  EXPECT_NE(logText().find("Unknown code point 16388"), std::string::npos);
}

TEST_F(RemoteItems, MalformedRepliesAreRefused) {
  struct Case {
    const char* name;
    const char* wire;
  };
  // The first three cases have consistent lengths and fail on the kind of item found at that
  // level. Others fail on sizes: an integer that is not 1, 2 or 4 bytes wide, a 32-byte message in
  // a 16-byte envelope, or a count of 65535 with nothing behind it.
  const Case cases[] = {
      {"request message in a reply", "00 0A 00 01 00 06 00 02 00 01"},
      {"request inside an outer reply", "00 10 00 01 00 0C 00 03 00 01 00 06 00 04 00 01"},
      {"request as the inner reply's parameter", "00 14 00 01 00 10 00 03 00 01 00 0A 00 05 00 01 00 02 00 00"},
      {"integer of 3 bytes", "00 17 00 01 00 13 00 03 00 01 00 0D 00 05 00 01 40 03 00 03 01 02 03"},
      {"message past the envelope", "00 10 00 01 00 20 00 03 00 01 00 06 00 05 00 01"},
      {"text longer than the reply", "00 12 00 01 00 0E 00 03 00 01 00 08 00 05 00 01 40 02 00 09"},
      {"result count past the data", "00 18 00 01 00 14 00 03 00 01 00 0E 00 05 00 01 40 01 00 00 00 00 FF FF"},
      {"envelope below its header", "00 02 00 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wire = unhex(c.wire);
    RocEnvelopeDsItem envelope;
    U4 offset = 0;
    const std::string error = testsupport::errorOf<HvncCommException>([&] { envelope.decompose(DsInput(wire), offset); });
    EXPECT_NE(error, "(no error)");
  }
}

}  // namespace

namespace {

// A message record: identifier CPF000n, type 01 and a text of `length`
// letters A (EBCDIC), no data.
std::string record(int n, std::size_t length) {
  // The digit is formed as 0xF0 + n, so n must stay within 0 to 9. The severity is 0x0014, 20, and
  // the zero pair before the text length is the empty data.
  std::string r = unhex("C3 D7 C6 F0 F0 F0") + static_cast<char>(0xF0 + n) + unhex("F0 F1 00 14") +
                  std::string(20, '\x40') + unhex("00 00");
  r += static_cast<char>(length >> 8);
  r += static_cast<char>(length);
  r += std::string(length, '\xC1');
  return r;
}

std::string be2(std::size_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; }

// envelope [outer reply [inner reply [parameter]]]
std::string replyWith(const std::string& parameter) {
  const std::size_t inner = 6 + parameter.size(), outer = inner + 6, total = outer + 4;
  return be2(total) + unhex("00 01") + be2(outer) + unhex("00 03 00 09") + be2(inner) + unhex("00 05 00 09") + parameter;
}

// The result is four bytes, high byte first, then the number of parameters nested in it. Without
// records that number is 0 and no message list is sent at all, rather than a list with a count of
// 0.
std::string resultWithMessages(U4 result, const std::vector<std::string>& records) {
  std::string list = unhex("40 0A") + be2(records.size());
  for (const std::string& r : records) list += r;
  std::string parameter = unhex("40 01") + std::string{static_cast<char>(result >> 24), static_cast<char>(result >> 16),
                                                        static_cast<char>(result >> 8), static_cast<char>(result)};
  parameter += records.empty() ? unhex("00 00") : unhex("00 01") + list;
  return replyWith(parameter);
}

class CommandReplies : public LogFixture {
protected:
  U4 process(const std::string& wire, void* buffer) {
    wire_ = wire;
    RocEnvelopeDsItem envelope;
    U4 offset = 0;
    envelope.decompose(DsInput(wire_), offset);
    EXPECT_EQ(offset, wire_.size());
    return processRemoteCmdReply(envelope, buffer, 37);
  }
  // Copies the two bytes instead of casting the pointer, since entries may start at odd offsets
  // such as 39. The buffer holds its numbers in the machine's byte order, unlike the wire.
  static U2 at(const unsigned char* buffer, std::size_t offset) {
    U2 v;
    std::memcpy(&v, buffer + offset, 2);
    return v;
  }
  // Buffer must really have 256 bytes, whatever size is announced in its first field. The 0xEE
  // filling shows writes past the announced size, and the zeroed fields at 2 and 4 mean no bytes
  // used and no entries.
  static void prepare(unsigned char* buffer, U2 size) {
    std::memset(buffer, 0xEE, 256);
    std::memcpy(buffer, &size, 2);
    std::memset(buffer + 2, 0, 4);
  }
  std::string wire_;
};

// A reply without an inner message gives 1, one whose inner message has no result gives 0, and a
// result is returned with 0x30000000 added. A null buffer is accepted in these cases.
TEST_F(CommandReplies, Results) {
  EXPECT_EQ(process(unhex("00 04 00 01"), nullptr), 1u);
  EXPECT_EQ(process(unhex("00 0A 00 01 00 06 00 03 00 01"), nullptr), 1u);
  EXPECT_EQ(process(replyWith(unhex("40 08 00 02 C1 C2")), nullptr), 0u);
  EXPECT_EQ(process(resultWithMessages(5, {}), nullptr), 0x30000005u);
}

// An entry is length 2, severity 2, type 2, identifier 7 and the text converted from EBCDIC. The
// first takes 13 + 20 = 33 bytes from offset 6, the second 13 + 30 = 43 from 39, which ends at 82.
TEST_F(CommandReplies, MessagesFillTheBuffer) {
  unsigned char buffer[256];
  prepare(buffer, 200);
  EXPECT_EQ(process(resultWithMessages(1, {record(1, 20), record(2, 30)}), buffer), 0x30000001u);
  EXPECT_EQ(at(buffer, 2), 82);  // used
  EXPECT_EQ(at(buffer, 4), 2);   // count
  EXPECT_EQ(at(buffer, 6), 33);  // first entry
  EXPECT_EQ(at(buffer, 8), 20);  // its severity
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 10), 9), "01CPF0001");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 19), 20), std::string(20, 'A'));
  EXPECT_EQ(at(buffer, 39), 43);  // second entry
  EXPECT_EQ(buffer[82], 0xEE);    // nothing written after the entries
  EXPECT_NE(logText().find("CPF0002  " + std::string(30, 'A')), std::string::npos);
}

TEST_F(CommandReplies, ACutEntryStaysInsideTheBuffer) {
  unsigned char buffer[256];
  prepare(buffer, 30);
  process(resultWithMessages(1, {record(1, 20), record(2, 5)}), buffer);
  EXPECT_EQ(at(buffer, 4), 1);
  // The used field counts the entry uncut, 6 + 33 = 39, and so exceeds the size of 30, while the
  // entry's own length says what was stored: 30 - 6 = 24, of which 24 - 13 = 11 are text.
  EXPECT_EQ(at(buffer, 2), 39);
  EXPECT_EQ(at(buffer, 6), 24);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 10), 20), "01CPF0001" + std::string(11, 'A'));
  EXPECT_EQ(buffer[30], 0xEE);
  EXPECT_NE(logText().find("could not be stored"), std::string::npos);
}

TEST_F(CommandReplies, TooSmallOrUsedBuffersAreLeftAlone) {
  unsigned char buffer[256];
  // Behind the 6-byte head 14 bytes remain, and the entry needs 13 + 3 = 16. Here nothing is
  // stored, not even a cut entry, and the count stays 0.
  prepare(buffer, 20);
  process(resultWithMessages(1, {record(1, 3)}), buffer);
  EXPECT_EQ(at(buffer, 4), 0);
  EXPECT_EQ(buffer[6], 0xEE);

  prepare(buffer, 200);
  const U2 count = 3;
  std::memcpy(buffer + 4, &count, 2);  // entries already there, no position to go on from
  process(resultWithMessages(1, {record(1, 3)}), buffer);
  EXPECT_EQ(at(buffer, 0), 200);
  EXPECT_EQ(at(buffer, 4), 3);
}

}  // namespace
