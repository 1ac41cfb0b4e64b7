// The wire form of requests and replies: the control block's layout, the
// request items, reply codes and the information-entry decoder.
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/linkpipe/ipcglobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes the length explicitly, so zero bytes inside a wire image are compared like the others
// instead of ending the text. The caller must pass at least n readable bytes.
std::string bytes(const unsigned char* p, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

// These offsets are plain byte positions with no room left for alignment: opcode is a single byte
// at 52 and serverName follows at 53, while localStream sits at 462, which is no multiple of four.
// Inserting, widening or reordering a member of QRECB moves what follows it and fails here by
// name.
TEST(RequestBlockTest, FieldsSitAtTheirFixedOffsets) {
  struct Field {
    std::size_t offset, expected;
    const char* name;
  };
  // editBuffer and blockNumber are both expected at 32, so the two overlap and a store through one
  // changes the bytes of the other.
  const Field fields[] = {
      {offsetof(QRECB, channel), 0, "channel"},         {offsetof(QRECB, flags), 4, "flags"},
      {offsetof(QRECB, ioBuffer), 20, "ioBuffer"},
      {offsetof(QRECB, editBuffer), 32, "editBuffer"},  {offsetof(QRECB, blockNumber), 32, "blockNumber"},      {offsetof(QRECB, carryLength), 36, "carryLength"},
      {offsetof(QRECB, requestLength), 38, "requestLength"}, {offsetof(QRECB, fieldData), 40, "fieldData"},
      {offsetof(QRECB, fillCache), 48, "fillCache"},    {offsetof(QRECB, opcode), 52, "opcode"},
      {offsetof(QRECB, serverName), 53, "serverName"},  {offsetof(QRECB, plxName), 62, "plxName"},
      {offsetof(QRECB, localFile), 194, "localFile"},   {offsetof(QRECB, localStream), 462, "localStream"},
      {offsetof(QRECB, cacheFile), 466, "cacheFile"},   {offsetof(QRECB, program), 470, "program"},
      {offsetof(QRECB, transferCount), 480, "transferCount"}, {offsetof(QRECB, transferSpace), 488, "transferSpace"},
      {offsetof(QRECB, requestCopy), 492, "requestCopy"}, {offsetof(QRECB, typeFilter), 500, "typeFilter"},
      {offsetof(QRECB, typeFilterActive), 504, "typeFilterActive"},
  };
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
  // The last member starts at 504 and takes one byte, which gives 505. Trailing padding would
  // leave the offsets above intact but show up here.
  EXPECT_EQ(sizeof(QRECB), 505u);
}

TEST(RequestItemsTest, HeaderNumbersAndTextsAreBigEndianAndEbcdic) {
  unsigned char out[64] = {};
  // The result is the number of bytes written, which lets a caller advance its output position:
  // 128 is 00 80 and 3 is 00 03, four bytes together.
  EXPECT_EQ(QrePutU2Pair(out, 128, 3), 4);
  EXPECT_EQ(bytes(out, 4), std::string("\x00\x80\x00\x03", 4));

  putU4BigEndian(0x12345678, out);
  EXPECT_EQ(bytes(out, 4), "\x12\x34\x56\x78");
  EXPECT_EQ(getU4BigEndian(out), 0x12345678u);

  struct Case {
    const char* text;
    // Zero takes the whole text; another value is the number of characters to send.
    uint16_t count;
    std::string wire;
  };
  // On the wire a text is a two-byte big-endian length and then its EBCDIC characters. "Ab1"
  // becomes 00 03 C1 82 F1, so the call returns 5, not 3. A null pointer and an empty text both
  // become a bare zero length.
  const Case cases[] = {
      {nullptr, 0, std::string("\0\0", 2)},
      {"", 0, std::string("\0\0", 2)},
      {"Ab1", 0, std::string("\0\3\xC1\x82\xF1", 5)},
      {"MYLIB/QDDSSRC", 5, std::string("\0\5\xD4\xE8\xD3\xC9\xC2", 7)},  // count cuts the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(QrePutHostText(c.text, out, c.count, nullptr), c.wire.size());
    EXPECT_EQ(bytes(out, c.wire.size()), c.wire);
  }

  char text[16];
  const unsigned char field[] = {0, 3, 0xC1, 0x82, 0xF1, 0xFF};
  // The result counts the field bytes consumed, 2 for the prefix and 3 for the text. The FF behind
  // the field must not reach the output, which ends with a zero after "Ab1".
  EXPECT_EQ(QreGetHostText(field, text, nullptr), 5);
  EXPECT_STREQ(text, "Ab1");
}

TEST(RequestItemsTest, HostTextsOfADoubleByteServerKeepTheirShiftMarkersBothWays) {
  // A server whose texts may hold double-byte runs: the workstation side
  // shows 1E before a shift-out and 1F after a shift-in, the host never.
  ServerXcb dbcs{};
  // The block is filled by hand, so no connection is needed for the translation: the two code
  // pages choose the tables and the kDbcs word turns the shift handling on.
  setXcbWord(dbcs, xcb::kHostCcsid, 37);
  setXcbWord(dbcs, xcb::kPcCodePage, 1252);
  setXcbWord(dbcs, xcb::kDbcs, 1);
  setXcbText(dbcs, xcb::kPartnerName, xcb::kPartnerNameSize, "hosta.example");
  // The literal is split before "B" because B is a hex digit and would otherwise be read as part
  // of the escape 1F.
  const std::string workstation("A\x1E\x0E\x0F\x1F" "B", 6);
  const unsigned char field[] = {0, 4, 0xC1, 0x0E, 0x0F, 0xC2};
  char text[16];
  EXPECT_EQ(QreGetHostText(field, text, &dbcs), 6);
  EXPECT_EQ(std::string(text), workstation);
  unsigned char out[32] = {};
  // The two workstation markers are dropped before the length is set: six characters go in, four
  // EBCDIC bytes come out, and the prefix says 4, which makes 6 bytes written.
  EXPECT_EQ(QrePutHostText(workstation.c_str(), out, 0, &dbcs), 6);
  EXPECT_EQ(bytes(out, 6), bytes(field, 6));
}

TEST(RequestItemsTest, AMemberRequestHeadIsHeaderOptionsByteAndMemberText) {
  unsigned char out[64] = {};
  // The head is 4 bytes of header, 4 of options, 1 option byte, a 2-byte length and the 10
  // characters of "MYLIB/F(M)", 21 in all. Because n sets how much is compared with the 21-byte
  // image, a wrong result fails even when the bytes are right.
  const uint16_t n = putMemberHead(out, 1, 0x00000400, 0x20, "MYLIB/F(M)", 0, nullptr);
  const std::string wire("\x00\x01\x00\x01"         // group 1, function 1
                         "\x00\x00\x04\x00"         // options word
                         "\x20"                      // option byte
                         "\x00\x0A\xD4\xE8\xD3\xC9\xC2\x61\xC6\x4D\xD4\x5D", 21);
  EXPECT_EQ(bytes(out, n), wire);
}

TEST(RequestItemsTest, PrefixedDataIsCopiedWithItsLength) {
  // The first two bytes start as EE, so the zero length of the null case must really be written
  // and cannot be left over from the initialisation.
  unsigned char out[300] = {0xEE, 0xEE};
  EXPECT_EQ(QrePutPrefixedData(nullptr, out, 0), 2);
  EXPECT_EQ(bytes(out, 2), std::string("\0\0", 2));
  EXPECT_EQ(QrePutPrefixedData("XYZ", out, 3), 5);
  EXPECT_EQ(bytes(out, 5), std::string("\0\3XYZ", 5));
  // A field of 256 bytes and more keeps its whole length.
  unsigned char field[260] = {1, 2};
  // The first two bytes of the field are 1 and 2, a length of 1 * 256 + 2 = 258. With a length
  // argument of 0 the copy takes the count from that prefix, so 2 + 258 = 260 bytes travel.
  // Reading the low byte alone would copy just 4.
  for (int i = 0; i < 258; ++i) field[2 + i] = static_cast<unsigned char>(i);
  unsigned char copy[300] = {};
  EXPECT_EQ(QrePutPrefixedData(field, copy, 0), 260);
  EXPECT_EQ(bytes(copy, 260), bytes(field, 260));
}

TEST(RequestItemsTest, ReplyCodesWhoseLowByteIsZeroReadAsSuccess) {
  struct Case {
    unsigned char status, high, low;
    int16_t code;
  };
  // The status is byte 4 of the reply and the code is the signed big-endian number in bytes 8 and
  // 9. FE D4 is 65236, or -300 as 16 bits; 01 01 is 257, but 01 00 gives 0. A status other than 0
  // decides before the code is looked at: {9, 0, 5} is a program error, not 5.
  const Case cases[] = {
      {0, 0x00, 0x00, 0},     {0, 0x01, 0x01, 257},    {0, 0x01, 0x00, 0},
      {0, 0x02, 0x00, 0},     {0, 0xFE, 0xD4, -300},   {3, 0, 0, QRERC_BUSY},
      {1, 0, 0, QRERC_PROG_ERR}, {9, 0, 5, QRERC_PROG_ERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.high) * 256 + c.low);
    const unsigned char reply[10] = {0, 0, 0, 0, c.status, 0, 0, 0, c.high, c.low};
    EXPECT_EQ(replyCode(reply, 10), c.code);
  }
  // The low byte of the code would be byte 9, just behind this reply. Its bytes are all zero, so
  // without the length check it would pass for success.
  const unsigned char shortReply[9] = {};
  EXPECT_EQ(replyCode(shortReply, 9), QRERC_PROG_ERR);
}

// One list entry with name, size, record length, record format, type and text.
std::string entry(uint32_t size) {
  std::string e("\0\0\4\xC1\xC2\xC3\xC4\0\0", 9);  // skipped byte, "ABCD", empty second name
  // The size is written high byte first by shifting, which gives the same wire image whatever the
  // byte order of the machine running the test.
  e += std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  e += std::string("\0\0\0\x5C", 4);  // record length 92
  e += '\1';                          // fixed
  e += std::string("\0\4\xC4\xE2\xD7\xC6", 6);  // "DSPF"
  e += std::string("\0\2\xC8\xC9", 4);          // "HI"
  return e;
}
// These bits choose the fields to unpack. The form is chosen apart from them: with 0x8 added the
// same fields come out binary.
constexpr uint32_t kFields = 0x00100000 | 0x40000000 | 0x20000000 | 0x10000000 | 0x08000000 | 0x02000000;

TEST(RequestItemsTest, InformationEntriesUnpackInTextAndBinaryForm) {
  struct Case {
    uint32_t size;
    std::string text;
  };
  // In text form a blank follows each field and numbers are right-aligned in six places: "ABCD ",
  // "  1234 ", "    92 ", "F ", "DSPF ", "HI ". The empty second name leaves no trace, not even a
  // blank. Of 1234567 the places hold 234567.
  const Case cases[] = {
      {1234, "ABCD   1234     92 F DSPF HI "},
      {0, "ABCD      0     92 F DSPF HI "},
      {1234567, "ABCD 234567     92 F DSPF HI "},  // a longer size keeps its last six digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string e = entry(c.size);
    char out[128];
    uint16_t length = 0;
    ASSERT_EQ(QreUnpackFileInfo(kFields, reinterpret_cast<const unsigned char*>(e.data()), out,
                                sizeof out, &length, nullptr, nullptr, 0),
              0);
    EXPECT_EQ(std::string(out, length), c.text);
    EXPECT_EQ(out[length], '\0');
  }

  const std::string e = entry(7);
  char out[128];
  uint16_t length = 0;
  ASSERT_EQ(QreUnpackFileInfo(kFields | 0x8, reinterpret_cast<const unsigned char*>(e.data()), out,
                              sizeof out, &length, nullptr, nullptr, 0),
            0);
  // In binary form numbers are four bytes in the machine's own order, texts end with a zero, and
  // the one-character format has no terminator. That makes 5 + 4 + 4 + 1 + 8 = 22 bytes.
  const uint32_t seven = 7, ninetyTwo = 92;
  const std::string binary = std::string("ABCD\0", 5) + std::string(reinterpret_cast<const char*>(&seven), 4) +
                             std::string(reinterpret_cast<const char*>(&ninetyTwo), 4) + "F" +
                             std::string("DSPF\0HI\0", 8);
  EXPECT_EQ(std::string(out, length), binary);
}

TEST(RequestItemsTest, AListEntryIsSplitIntoTheSlotsOfItsLevel) {
  // Zero-separated fields for the bits 0x80000000, 0x40000000, 0x08000000,
  // 0x00800000 and 0x2000, in that order.
  constexpr char kEntry[] = "PAYROLL\0DEV\0RPGLE\0ABCD\0QRPGSRC\0";
  const std::string entry(kEntry, sizeof kEntry);
  constexpr uint32_t kBits = 0x80000000 | 0x40000000 | 0x08000000 | 0x00800000 | 0x2000;
  const char* const none = "untouched";
  struct Case {
    uint32_t flags;
    std::vector<std::pair<int, std::string>> slots;  // slot and the field it points at
    std::string copied;  // slot 4's storage afterwards
  };
  // The level decides which slot a field lands in, so one field can move: "QRPGSRC" is in slot 6
  // for 0x408, slot 16 for 0x208 and slot 1 for 0x808, where it takes the place "DEV" has in the
  // other two.
  const Case cases[] = {
      // The level's value goes into slot 4's storage, three bytes of it; the
      // slot keeps pointing there.
      {0x408, {{0, "PAYROLL"}, {1, "DEV"}, {6, "QRPGSRC"}}, std::string("ABC\0\0\0", 6)},
      {0x208, {{0, "PAYROLL"}, {1, "DEV"}, {4, "RPGLE"}, {16, "QRPGSRC"}}, std::string(6, '\0')},
      {0x808, {{0, "PAYROLL"}, {1, "QRPGSRC"}}, std::string(6, '\0')},
      {0x8, {}, std::string(6, '\0')},  // no level: nothing is filled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    char storage[6] = {};
    const char* fields[18];
    // Every slot starts with the same known pointer, and later the pointers themselves are
    // compared. A slot that was written with an equal text would still be noticed.
    std::fill(std::begin(fields), std::end(fields), none);
    // Slot 4 is input as well as output: the caller puts the address of its own storage there
    // before the call.
    fields[4] = storage;
    ASSERT_EQ(QreLibGetPLXInfo(c.flags, kBits, entry.data(), fields), fields);
    for (int slot = 0; slot < 18; ++slot) {
      const auto it = std::find_if(c.slots.begin(), c.slots.end(), [&](const auto& s) { return s.first == slot; });
      if (it != c.slots.end()) EXPECT_STREQ(fields[slot], it->second.c_str()) << slot;
      else if (slot == 4) EXPECT_EQ(fields[slot], storage);
      else EXPECT_EQ(fields[slot], none) << slot;
    }
    EXPECT_EQ(std::string(storage, sizeof storage), c.copied);
  }
  // Without storage in slot 4 the value is not kept; a short value brings
  // its zero and no more.
  const char* fields[18] = {};
  EXPECT_EQ(QreLibGetPLXInfo(0x408, kBits, entry.data(), fields), fields);
  EXPECT_EQ(fields[4], nullptr);
  char storage[4] = {'x', 'x', 'x', 'x'};
  fields[4] = storage;
  // "A" is shorter than the three bytes kept, so the copy stops after its zero and the two x
  // behind it must survive.
  QreLibGetPLXInfo(0x408, 0x00800000, std::string("A\0\0", 3).data(), fields);
  EXPECT_EQ(std::string(storage, 4), std::string("A\0xx", 4));
  EXPECT_EQ(QreLibGetPLXInfo(0x408, kBits, nullptr, fields), nullptr);
}

TEST(RequestItemsTest, AnEntryThatDoesNotFitTheBufferOrWhoseTextCannotBeTranslatedIsRefused) {
  const std::string e = entry(1);
  char out[12];
  uint16_t length = 99;
  EXPECT_EQ(QreUnpackFileInfo(kFields, reinterpret_cast<const unsigned char*>(e.data()), out,
                              sizeof out, &length, nullptr, nullptr, 0),
            QRERC_BUFFER_SMALL);
  EXPECT_EQ(length, 99);  // not set on failure
  // The text has room for 50 bytes after translation: 50 pass, 51 fail.
  for (const auto& [size, rc] : {std::pair{50, 0}, std::pair{51, int(QRERC_SOFT_XLATE_ERR)}}) {
    SCOPED_TRACE(size);
    // Four bytes go: the two-byte length and the two characters of "HI". The new text gets its own
    // prefix, whose high byte can stay 0 because 50 and 51 fit in one byte.
    std::string text = e.substr(0, e.size() - 4);  // the entry without its text "HI"
    text += std::string{char(0), char(size)} + std::string(std::size_t(size), '\xC1');
    char wide[128];
    length = 99;
    EXPECT_EQ(QreUnpackFileInfo(kFields, reinterpret_cast<const unsigned char*>(text.data()), wide,
                                sizeof wide, &length, nullptr, nullptr, 0),
              rc);
    // The fixed fields take 26 characters and the text's trailing blank one more, so 50 characters
    // give 77. On failure the 99 set before the call must still be there.
    EXPECT_EQ(length, rc ? 99 : 27 + size);  // "ABCD      1     92 F DSPF " and the text
  }
  EXPECT_EQ(QreUnpackFileInfo(0x8, reinterpret_cast<const unsigned char*>(e.data()), out,
                              sizeof out, &length, nullptr, nullptr, 0),
            0);  // no field asked for: nothing written
}

TEST(RequestItemsTest, TypeFiltersMatchWordsWithWildcards) {
  struct Case {
    const char* type;
    const char* filter;
    bool match;
  };
  // The filter is a list of words separated by blanks, and one matching word is enough. Case is
  // ignored, and a word must cover the whole type: "RPG*" takes "RPGLE" but not "SQLRPGLE". A
  // blank filter holds no word and matches nothing, while "*" matches even an empty type.
  const Case cases[] = {
      {"DSPF", "PF DSPF", true}, {"dspf", "DSPF", true},  {"PRTF", "PF DSPF", false},
      {"RPGLE", "RPG*", true},   {"SQLRPGLE", "RPG*", false}, {"PF", "?F", true},
      {"LF", "  ", false},       {"", "*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " in '" + c.filter + "'");
    EXPECT_EQ(typeMatchesFilter(c.type, c.filter), c.match);
  }
}

TEST(ReturnCodeTextTest, CodesFindTheirTextsAndUnknownCodesTheGeneralOne) {
  char text[256];
  char expected[256];
  ASSERT_EQ(QreRcText(QRERC_EOF, text, sizeof text), 0);
  EXPECT_STREQ(text, "End of file.");
  // An unknown code is no error for the caller: the call returns 0 and gives the same text as
  // QRERC_SYNCHK_NA, which is fetched next for comparison.
  ASSERT_EQ(QreRcText(4, text, sizeof text), 0);  // not in the table
  ASSERT_EQ(QreRcText(QRERC_SYNCHK_NA, expected, sizeof expected), 0);
  EXPECT_STREQ(text, expected);
  ASSERT_EQ(QreRcText(QRERC_INVALID_SYM, text, sizeof text), 0);
  EXPECT_STREQ(text, "The edit word has an invalid symbol.");

  // A buffer of one byte holds the terminator only; a short one the text's start.
  text[0] = 'x';
  ASSERT_EQ(QreRcText(QRERC_EOF, text, 1), 0);
  EXPECT_STREQ(text, "");
  // Four bytes hold three characters and the terminator. Cutting the text is not reported; the
  // result stays 0.
  ASSERT_EQ(QreRcText(QRERC_EOF, text, 4), 0);
  EXPECT_STREQ(text, "End");
}

}  // namespace
