/*
 * Checks the message table, the filling in and wrapping of message texts, and what happens to a
 * message once it is issued. The tests of the table and the texts need no set-up. The tests of
 * issue_message put ListingProbe in the listing's place through the hooks, so they can tell when
 * the pending table is listed and when a message is listed at once. Pending messages, summary
 * buckets, the phase and the listing switch are shared by the whole program, so the tests that use
 * them reset them before and after.
 */
#include "rpg/rpgcheck/message/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/message/eventsfile.h"
#include "rpg/rpgcheck/message/msgtexts.h"

namespace rpgcheck {
namespace {

TEST(MessageTable, TellingRowsCarryTheirIds) {
  struct Case {
    std::uint32_t number;
    const char* id;
  };
  // A message's number is its row in the table. The rows go by the four digits of the id, and an
  // RNF row comes directly before the RNS row with the same digits, as 1973 and 1974 show.
  const Case cases[] = {
      {0, "RNF0000"},    {1, "RNT0001"},    {67, "RNT0080"},   {75, "RNF0099"},   {76, "RNS0099"},
      {81, "RNF0201"},   {86, "RNS0203"},   {116, "RNF0284"},  {434, "RNF0607"},  {912, "RNT2701"},
      {922, "RNT2714"},  {1973, "RNF7030"}, {1974, "RNS7030"}, {1975, "RNF7031"}, {1976, "RNS7031"},
      {2492, "RNT9126"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(message_id(c.number), c.id);
    EXPECT_EQ(find_message_number(c.id), static_cast<long>(c.number));
  }
  // The first number past the end gives an empty id and an unknown id gives -1, so callers can
  // tell both from a real row.
  EXPECT_EQ(message_id(kMessageTableSize), "");
  EXPECT_EQ(find_message_number("RNF9999"), -1);
}

TEST(MessageTable, IdsAscendAndEveryRnsFollowsItsRnfWithValues) {
  int rnf = 0, rns = 0, rnt = 0;
  std::string previous_digits;
  for (std::uint32_t n = 0; n < kMessageTableSize; ++n) {
    const msg_descriptor& d = message_descriptor(n);
    // The id is taken as exactly seven characters and does not have to end in a null.
    const std::string id(d.id, 7);
    ASSERT_EQ(id.substr(0, 2), "RN") << n;
    const std::string digits = id.substr(3);
    // The digits have a fixed width, so comparing them as text gives their numeric order. Equal
    // digits are allowed, because an RNF and its RNS share them.
    ASSERT_GE(digits, previous_digits) << id;
    previous_digits = digits;
    switch (id[2]) {
      case 'F':
        ++rnf;
        EXPECT_EQ(d.value_count, 0) << id;
        break;
      case 'S': {
        ++rns;
        // Row 0 is an RNF, so n - 1 cannot wrap around here.
        const std::string before = message_id(n - 1);
        EXPECT_EQ(before, "RNF" + digits) << id;
        EXPECT_GE(d.value_count, 1) << id;
        EXPECT_LE(d.value_count, 5) << id;
        break;
      }
      case 'T':
        ++rnt;
        EXPECT_LE(d.value_count, 4) << id;
        break;
      default:
        ADD_FAILURE() << id;
    }
  }
  // The three totals add up to 2493 rows, numbered 0 to 2492. Adding or removing a message changes
  // one of them, and the row numbers used throughout these tests may move with it.
  EXPECT_EQ(rnf, 1730);
  EXPECT_EQ(rns, 498);
  EXPECT_EQ(rnt, 265);
  const msg_descriptor& first = message_descriptor(1);
  EXPECT_EQ(first.value_count, 3);
  EXPECT_EQ(first.max_length[0], 10);
  EXPECT_EQ(first.max_length[1], 16);
  EXPECT_EQ(first.max_length[2], 6);
}

// A message issued with values takes the text of the next record only when
// that record is its RNS form (same four digits; an RNT one is another message).
TEST(MessageTable, ValuesTakeTheLongerFormOnlyWhereItExists) {
  const struct {
    const char* issued;
    const char* text;
  } cases[] = {{"RNF0004", "RNS0004"}, {"RNF2005", "RNF2005"}, {"RNF0006", "RNF0006"},
               {"RNF3481", "RNF3481"}, {"RNF3458", "RNF3458"}, {"RNS0004", "RNS0004"}};
  for (const auto& c : cases) {
    const long n = find_message_number(c.issued);
    ASSERT_GE(n, 0) << c.issued;
    EXPECT_EQ(message_id(values_text_number(static_cast<std::uint32_t>(n))), c.text) << c.issued;
  }
  // The last row has no next record to look at, so the function must return the number itself and
  // not read past the table.
  EXPECT_EQ(values_text_number(kMessageTableSize - 1), kMessageTableSize - 1);
}

// Gives the text of a message without passing any values, using the number alone.
std::string plain_message(std::uint32_t number) {
  char buffer[512] = {};
  text_request request{};
  request.message = number;
  request.buffer = buffer;
  request.buffer_size = sizeof buffer;
  message_text_with_values(kMessageFileName, request);
  return buffer;
}

// The message summary gives the plain text of a message issued with values:
// both forms say the same. The one text that many messages share stands in
// their values form only where it stands in their plain form too.
TEST(MessageTable, EachValuesFormSaysWhatItsPlainFormSays) {
  const std::string shared = "The entry &1 is not valid for this statement.";
  for (std::uint32_t n = 1; n < kMessageTableSize; ++n) {
    // The search expects &1 to be still in the text, as no value was passed. The loop starts at 1
    // because the plain form is read from the row before.
    if (message_id(n).rfind("RNS", 0) != 0 || plain_message(n).find(shared) == std::string::npos) continue;
    EXPECT_EQ(plain_message(n - 1), "The entry is not valid for this statement. ") << message_id(n);
  }
  EXPECT_EQ(plain_message(1973), "The name or indicator is not defined. ");
}

std::vector<std::string> values_of(const message_values& block) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < block.count; ++i) out.emplace_back(value_at(block, i));
  return out;
}

// A character of several bytes (a value with a national character) is never
// split between two lines of a wrapped message.
TEST(MessageWrap, NationalCharacterStaysWholeAtTheLineEnd) {
  struct wrap_case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const wrap_case cases[] = {
      // "£" (two bytes) would take columns 10 and 11 of a 10-column line.
      {"Member AB1\xC2\xA3PDS is missing.", 10, {"Member AB1", "\xC2\xA3PDS is", "missing."}},
      // It fits exactly at the end.
      {"Member A\xC2\xA3 is missing.", 10, {"Member A\xC2\xA3", "is", "missing."}},
  };
  for (const wrap_case& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[100];
    int count = 0;
    ASSERT_EQ(wrap_message_text(c.text, static_cast<int>(std::strlen(c.text)), c.width, sizeof buffer, buffer, &count), 1);
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) {
      // The wrapped lines lie one after another in the buffer, each exactly width bytes and filled
      // with blanks, with no line ends between them. The width counts bytes: Member A and the
      // two-byte sign make 10.
      std::string line(buffer + i * c.width, static_cast<std::size_t>(c.width));
      // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
      got.push_back(line);
    }
    EXPECT_EQ(got, c.lines);
  }
}

TEST(MessageTextWithValues, SummaryTextTakesItsValueAndEndsWithABlank) {
  struct Case {
    std::size_t buffer_size;
    const char* expected;
  };
  const Case cases[] = {
      {200, "  Information  (00) . . . . . . . :      12 "},
      {12, "  Informati"},  // cut, still terminated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffer_size);
    // The buffer is filled with x so that a missing terminator shows up in the comparison and is
    // not hidden by zeros.
    std::vector<char> buffer(c.buffer_size, 'x');
    text_request request{};
    request.marker = 1;
    std::memcpy(request.id, "RNT2701", 7);
    request.values[0] = "    12";
    request.value_count = 1;
    request.message = 912;
    request.buffer = buffer.data();
    request.buffer_size = buffer.size();
    message_text_with_values(kMessageFileName, request);
    // The marker and the id are overwritten by the call, so a request must be filled in again
    // before it is used a second time.
    EXPECT_EQ(request.marker, 255);
    EXPECT_EQ(std::string(request.id, 7), "       ");
    EXPECT_STREQ(buffer.data(), c.expected);
    // The length is that of the text after cutting: a buffer of 12 holds 11 characters and the
    // null.
    EXPECT_EQ(request.text_length, static_cast<int>(std::strlen(c.expected)));
  }
}

TEST(MessageValues, EachValueIsCutToItsMaximumAndTheNextIsReadInFull) {
  message_values block;
  const char* one[] = {"ABCDEFGHIJKL"};  // RNS0099 takes one value of 10
  build_message_values(block, 76, 1, one);
  EXPECT_EQ(values_of(block), std::vector<std::string>{"ABCDEFGHIJ"});

  // All three values are too long. If reading went on from where the first was cut, the second
  // would begin with R_THAN_TEN.
  const char* three[] = {"NAME_LONGER_THAN_TEN", "SIXTEEN_CHARS_OK_AND_MORE", "1234567"};
  build_message_values(block, 1, 3, three);  // RNT0001: 10, 16, 6
  EXPECT_EQ(values_of(block), (std::vector<std::string>{"NAME_LONGE", "SIXTEEN_CHARS_OK", "123456"}));
  EXPECT_EQ(block.count, 3u);
}

TEST(MessageValues, BlockNeverHoldsMoreThanItsTextArea) {
  const std::string longest(300, 'X');
  const char* values[] = {longest.c_str(), longest.c_str(), longest.c_str()};
  message_values block;
  // The block starts with a non-zero pattern, so the check of byte 263 proves that building the
  // values clears it.
  std::memset(&block, 0x55, sizeof block);
  build_message_values(block, 82, 3, values);  // RNS0201: one value of 132
  EXPECT_EQ(value_at(block, 0).size(), 132u);
  EXPECT_EQ(value_at(block, 1), "");  // the record takes no second value
  EXPECT_EQ(block.text[263], 0);      // cleared with the block
}

TEST(MessageValues, CutInsideDoubleByteSectionIsMended) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // 0x1E opens a double-byte section and 0x1F closes it. In A 1E x y z the last byte z is half a
  // pair and gives way to the 1F. In A 1E x y z w there is no room for a second pair and the 1F,
  // so z and w become 1F and a blank. A 1F found where the second byte of a pair belongs is data,
  // not the end of the section.
  const Case cases[] = {
      {"no section", "ABCDEF", "ABCDEF"},
      {"whole section", "A\x1E" "xy\x1F" "B", "A\x1E" "xy\x1F" "B"},
      {"cut at odd distance to end", "A\x1E" "xyz", "A\x1E" "xy\x1F"},
      {"cut at even distance to end", "A\x1E" "xyzw", "A\x1E" "xy\x1F "},
      {"shift-out near the end is blanked", "ABCD\x1E" "x", "ABCD  "},
      {"even shift-in is a data byte", "\x1E" "x\x1F" "yzw", "\x1E" "x\x1F" "yz\x1F"},
      {"second section cut", "\x1E" "ab\x1F" "\x1E" "cdef", "\x1E" "ab\x1F" "\x1E" "cd\x1F "},
      {"SO/SI of the other pair", "A\x0E" "xyz", "A\x0E" "xy\x1F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.in;
    // The text is mended in place and keeps its length, so a closing byte can be placed only by
    // giving up data bytes.
    mend_double_byte_cut(text.data(), text.size());
    EXPECT_EQ(text, c.out);
  }
}

TEST(BuiltinMessages, ExpandIntoTheirCarrierWithValuesCut) {
  char out[133];
  const char* names[] = {"CUSTREC", "A_VERY_LONG_FIELD_NAME"};
  // The return value is the number of the table message that carries the text. The field name is
  // cut to its first 14 characters, while CUSTREC fits as it is.
  EXPECT_EQ(expand_builtin_message(3, 2, names, out, sizeof out), rpgmsg::kCarrier0201);
  EXPECT_STREQ(out,
               "CLEAR OR RESET IS APPLIED TO RECORD FORMAT CUSTREC BUT FIELD A_VERY_LONG_FI CANNOT BE "
               "MODIFIED. THE FIELD WILL NOT BE CHANGED.");
  // Fewer values than the text names: the rest of the placeholders stay.
  EXPECT_EQ(expand_builtin_message(0, 1, names, out, sizeof out), rpgmsg::kCarrier0203);
  EXPECT_NE(std::strstr(out, "REPLACEMENT CUSTREC IF NECESSARY &2."), nullptr);
  // A small buffer is never overrun.
  char small[8];
  // With a count of 0 the value list may be null. The text is cut to 7 characters and the
  // terminator takes the eighth byte.
  expand_builtin_message(1, 0, nullptr, small, sizeof small);
  EXPECT_STREQ(small, "/FREE I");
}

// Captures what the listing hooks receive.
struct ListingProbe {
  // The hooks are plain functions without an object to work on, so the counters are static and
  // install has to clear them for each test.
  static inline int marker_lists = 0;
  static inline int relists = 0;
  static inline std::vector<std::uint32_t> listed;
  static void markers() {
    ++marker_lists;
    // Listing the messages also has to empty the table; the test with 27 messages depends on this
    // to have room for the last one.
    clear_pending_messages();
  }
  static void relist() {
    ++relists;
    // A relist counts as a marker list too, so one overflow raises both counters by 1.
    markers();
  }
  static void message(std::uint32_t m, const message_values*, std::uint32_t) { listed.push_back(m); }
  static void install() {
    marker_lists = relists = 0;
    listed.clear();
    set_listing_hooks({&markers, &message, &relist});
  }
};

class IssueMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    reset_message_state();
    set_listing_wanted(true);
    verifier_phase() = 1;
    worst_message_level() = 0;
    events_message_count() = 0;
    // Messages for statement 7 belong to the line just listed and can get a marker; those for
    // another statement cannot.
    set_listed_line(7);
    ListingProbe::install();
  }
  void TearDown() override {
    set_listing_hooks({});
    set_listing_wanted(false);
    reset_message_state();
    verifier_phase() = 0;
  }
};

TEST_F(IssueMessageTest, QueuesUnderTheListedLineWithMarkersAndPhaseOffset) {
  const char* name[] = {"CUSTNO"};
  issue_message(1973, 10, 6, 7, 1, name);
  issue_message(4, 20, 0, 7, 0, nullptr);   // no length: no marker
  issue_message(4, 30, 2, 5, 0, nullptr);   // another statement: no marker
  issue_message(4, 40, 3, 7, 0, nullptr);
  const pending_table& p = pending_messages();
  ASSERT_EQ(p.count, 4u);
  EXPECT_EQ(p.entries[0].column, 5);  // phase 1 counts columns from position 5
  EXPECT_EQ(p.entries[0].marker, '1');
  ASSERT_NE(p.entries[0].values, nullptr);
  EXPECT_EQ(value_at(*p.entries[0].values, 0), "CUSTNO");
  EXPECT_EQ(p.entries[1].marker, ' ');
  EXPECT_EQ(p.entries[2].marker, ' ');
  // Markers number the messages that have one, not the entries: the fourth entry is the second
  // with a marker.
  EXPECT_EQ(p.entries[3].marker, '2');
  // Bit i stands for entry i, so entries 0 and 3 give 1001 in binary.
  EXPECT_EQ(p.marker_mask, 0b1001u);
  // Without an events file nothing is counted.
  EXPECT_EQ(events_message_count(), 0);
  EXPECT_EQ(worst_message_level(), 0);
}

TEST_F(IssueMessageTest, AdjacentSpansOfTheJoiningMessageBecomeOneEntry) {
  issue_message(rpgmsg::kJoinedSpan, 10, 2, 7, 0, nullptr);
  // The first span covers columns 10 and 11, so one that starts at 12 continues it and the lengths
  // add up to 2 + 3 = 5. The third starts at 20, past the end at 14, and is stored with column 20
  // - 5 = 15.
  issue_message(rpgmsg::kJoinedSpan, 12, 3, 7, 0, nullptr);
  issue_message(rpgmsg::kJoinedSpan, 20, 1, 7, 0, nullptr);  // a gap: a new entry
  const pending_table& p = pending_messages();
  ASSERT_EQ(p.count, 2u);
  EXPECT_EQ(p.entries[0].length, 5);
  EXPECT_EQ(p.entries[1].column, 15);
}

TEST_F(IssueMessageTest, TwentySeventhMessageListsTheFullTableFirst) {
  for (int i = 0; i < 26; ++i) issue_message(4, static_cast<std::uint16_t>(6 + i), 1, 7, 0, nullptr);
  EXPECT_EQ(ListingProbe::marker_lists, 0);
  // The table holds 26 entries. The next message has them listed first and then becomes entry 0 of
  // an empty table, with the markers starting from 1 again.
  issue_message(4, 40, 1, 7, 0, nullptr);
  EXPECT_EQ(ListingProbe::marker_lists, 1);
  EXPECT_EQ(ListingProbe::relists, 1);
  const pending_table& p = pending_messages();
  ASSERT_EQ(p.count, 1u);
  EXPECT_EQ(p.entries[0].column, 35);
  EXPECT_EQ(p.entries[0].marker, '1');
}

TEST_F(IssueMessageTest, EndOfSourceChecksListAtOnceAndBadPositionsGoToZero) {
  verifier_phase() = 2;
  // In phase 2 the message goes straight to the message hook and nothing is left pending.
  issue_message(1975, 79, 2, 3, 0, nullptr);
  EXPECT_EQ(ListingProbe::listed, std::vector<std::uint32_t>{1975});
  EXPECT_EQ(pending_messages().count, 0u);

  verifier_phase() = 1;
  // A span of two columns from 79 is not accepted. The message is kept, but its column and length
  // become 0 and it gets no marker, although its statement is the listed one.
  issue_message(4, 79, 2, 7, 0, nullptr);
  ASSERT_EQ(pending_messages().count, 1u);
  EXPECT_EQ(pending_messages().entries[0].column, 0);
  EXPECT_EQ(pending_messages().entries[0].length, 0);
  EXPECT_EQ(pending_messages().entries[0].marker, ' ');
}

TEST_F(IssueMessageTest, NothingHappensWithNeitherListingNorEventsFile) {
  set_listing_wanted(false);
  issue_message(116, 1, 1, 7, 0, nullptr);
  EXPECT_EQ(pending_messages().count, 0u);
  EXPECT_EQ(events_message_count(), 0);
  EXPECT_EQ(worst_message_level(), 0);
}

TEST(MessageSummary, CountsByBucketInAscendingMessageOrder) {
  reset_message_state();
  // The arguments are the message, its severity and the line. The first three go into bucket 0 as
  // two entries, since 1975 comes twice; its entry keeps the line of the first occurrence, 4. The
  // list is kept by message number, so 116 comes before 1975 although it was recorded later.
  record_summary_message(1975, 0, 4);
  record_summary_message(4, 30, 2);
  record_summary_message(1975, 0, 9);
  record_summary_message(116, 0, 5);
  // Severity 99 divided by 10 would be 9, but it is counted in bucket 5.
  record_summary_message(0, 99, 1);  // beyond the scale: the last bucket
  const summary_bucket& info = summary_bucket_at(0);
  EXPECT_EQ(info.count, 3u);
  ASSERT_NE(info.first, nullptr);
  EXPECT_EQ(info.first->message, 116u);
  ASSERT_NE(info.first->next, nullptr);
  EXPECT_EQ(info.first->next->message, 1975u);
  EXPECT_EQ(info.first->next->count, 2u);
  EXPECT_EQ(info.first->next->line, 4u);
  EXPECT_EQ(summary_bucket_at(3).count, 1u);
  EXPECT_EQ(summary_bucket_at(5).count, 1u);
  reset_message_state();
  EXPECT_EQ(summary_bucket_at(0).first, nullptr);
}

TEST(UnreferencedEntries, ConstantsAndLiteralsAreNotReported) {
  reset_message_state();
  set_listing_wanted(true);
  const entry_position where{3, 6, 5};
  EXPECT_FALSE(report_unreferenced_entry("PI", 10, where));
  EXPECT_FALSE(report_unreferenced_entry("'X'", 13, where));
  // An entry that is turned down must leave no trace in the summary either.
  EXPECT_EQ(summary_bucket_at(0).count, 0u);
  EXPECT_TRUE(report_unreferenced_entry("CUSTNO", 3, where));
  // The bucket is worked out from the message's own severity, so the test still holds if that
  // severity changes.
  EXPECT_EQ(summary_bucket_at(message_severity_of(rpgmsg::kNotReferenced) / 10).count, 1u);
  set_listing_wanted(false);
  reset_message_state();
}

}  // namespace
}  // namespace rpgcheck
