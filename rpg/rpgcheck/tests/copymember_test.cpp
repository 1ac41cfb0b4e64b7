// Copy members held as records: buffers sized for what is read, members too
// large refused whole, skipped host steps ending at once, the status table;
// and the local road of /COPY with long lines and large members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace copymember_test {
namespace {

using namespace rpgcheck;

// A record source over fixed records, ending with 260 (or with end_rc).
copy_record_source records_of(const std::vector<std::string>& records, int end_rc = kHostRcEndOfData) {
  // The position is held by a shared pointer so that copies of the returned function continue from
  // the same record. It also lets the lambda advance the position without being mutable. Once the
  // records are used up, each further call returns end_rc again.
  auto at = std::make_shared<std::size_t>(0);
  return [records, at, end_rc](std::string& out) {
    if (*at >= records.size()) return end_rc;
    out = records[(*at)++];
    return 0;
  };
}

// Reads until the end of data and gives one string per record. The default size exceeds the
// longest record used here, so only a test that passes a smaller size sees records cut.
std::vector<std::string> read_all(copy_member_stack& stack, std::uint32_t size = 200000) {
  std::vector<std::string> out;
  std::vector<char> buffer(size);
  for (int guard = 0; guard < 1000000; ++guard) {
    // length goes in as the room in the buffer and comes back as the length of the record, so it
    // must be set anew before each read.
    std::uint32_t length = size;
    const int status = stack.read(buffer.data(), length);
    if (status == kHostEndOfData) return out;
    EXPECT_EQ(status, kHostOk);
    // An ASSERT cannot be used in a function that returns a value, so the failure is noted first
    // and the loop then left by hand.
    if (status != kHostOk) return out;
    out.emplace_back(buffer.data(), length);
  }
  ADD_FAILURE() << "the member never ended";
  return out;
}

TEST(CopyMemberRecords, AreDeliveredWholeWhateverTheAnnouncedSize) {
  struct load_case {
    const char* name;
    std::vector<std::string> records;
    std::uint64_t announced;
    std::size_t buffers;
  };
  const std::string line90(90, 'x');
  // 1500 records of 99 characters, each counted with one terminator, make 1500 * 100 = 150,000
  // bytes.
  std::vector<std::string> many(150000 / 100, std::string(99, 'r'));  // 150,000 bytes with terminators
  // The announced size may affect how many buffers are used, but not what is read: the same
  // records take three buffers when announced correctly and four when announced as 100 bytes.
  const load_case cases[] = {
      {"records fill three buffers, none split", many, 150000, 3},
      {"announced far too small", many, 100, 4},
      {"records longer than a buffer", {line90, std::string(100000, 'L'), std::string(70000, 'M'), line90}, 360, 4},
      {"an empty member", {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    copy_member_stack stack;
    ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "PROTOS", false), kHostOk);
    ASSERT_EQ(stack.load(records_of(c.records), c.announced, false), kHostOk);
    EXPECT_EQ(stack.top()->buffers.size(), c.buffers);
    for (std::size_t i = 0; i < stack.top()->buffers.size(); ++i) {
      EXPECT_LE(stack.top()->buffer_fill[i], stack.top()->buffers[i].size());
    }
    EXPECT_EQ(read_all(stack), c.records);
    std::uint32_t length = 10;
    char buffer[10];
    EXPECT_EQ(stack.read(buffer, length), kHostEndOfData);  // stays at the end
  }
}

TEST(CopyMemberRecords, ARecordLongerThanTheCallersBufferIsCut) {
  copy_member_stack stack;
  ASSERT_EQ(stack.push("*LIBL", "QRPGLESRC", "LONG", false), kHostOk);
  ASSERT_EQ(stack.load(records_of({std::string(500, 'a'), "next"}), 0, false), kHostOk);
  // The remaining 400 characters are dropped, not handed out by the next read, which already gives
  // the following record.
  EXPECT_EQ(read_all(stack, 100), (std::vector<std::string>{std::string(100, 'a'), "next"}));
}

TEST(CopyMemberRecords, AMemberTooLargeIsRefusedWithAMessage) {
  copy_member_stack stack;
  ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "HUGE", false), kHostOk);
  // A source that never ends: the load stops at the limit instead of growing.
  const std::string record(1000, 'h');
  // The announced 100 bytes look harmless, so the refusal has to come from counting what the
  // source really delivers.
  const int status = stack.load(
      [&](std::string& out) {
        out = record;
        return 0;
      },
      100, false);
  EXPECT_EQ(status, kHostMemberTooLarge);
  // Nothing read before the limit is kept, so a reader gets the end of data at once and not the
  // first part of a member.
  EXPECT_TRUE(stack.top()->buffers.empty());
  EXPECT_NE(stack.top()->refusal.find("MYLIB/QRPGLESRC(HUGE)"), std::string::npos) << stack.top()->refusal;
  EXPECT_NE(stack.top()->refusal.find("is not read"), std::string::npos);
  EXPECT_TRUE(read_all(stack).empty());
}

TEST(CopyMemberRecords, StreamedMembersAndSkippedHostStepsEnd) {
  {
    copy_member_stack stack;
    ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "STREAM", false), kHostOk);
    ASSERT_EQ(stack.load(records_of({"one", "two"}), 0, true), kHostOk);
    EXPECT_EQ(read_all(stack), (std::vector<std::string>{"one", "two"}));
  }
  {
    copy_member_stack stack;
    ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "BROKEN", false), kHostOk);
    // For a streamed member the load succeeds although the source will fail. The code 32752
    // surfaces only at the second read, after the one good record.
    ASSERT_EQ(stack.load(records_of({"one"}, 32752), 0, true), kHostOk);
    char buffer[10];
    std::uint32_t length = 10;
    EXPECT_EQ(stack.read(buffer, length), kHostOk);
    length = 10;
    EXPECT_EQ(stack.read(buffer, length), kHostLinkMissing);
  }
  {
    copy_member_stack stack;
    ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "SKIPPED", true), kHostOk);
    EXPECT_EQ(stack.load(records_of({"never read"}), 10, false), kHostOk);
    EXPECT_TRUE(read_all(stack).empty());  // ends at once instead of giving empty records forever
    // The skipped member is marked as ended although its source, which had a record to give, was
    // never asked.
    EXPECT_EQ(stack.top()->state, 1);
  }
}

TEST(CopyMemberRecords, NestedMembersPopWhenTheUpperOneEnded) {
  copy_member_stack stack;
  ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "OUTER", false), kHostOk);
  ASSERT_EQ(stack.load(records_of({"outer 1", "outer 2"}), 0, false), kHostOk);
  std::vector<char> buffer(100);
  std::uint32_t length = 100;
  ASSERT_EQ(stack.read(buffer.data(), length), kHostOk);
  ASSERT_EQ(stack.push("MYLIB", "QRPGLESRC", "INNER", false), kHostOk);
  ASSERT_EQ(stack.load(records_of({"inner"}), 0, false), kHostOk);
  // OUTER has given one record by now. Its position must survive the push, as the later read
  // continues with "outer 2".
  EXPECT_EQ(read_all(stack), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(stack.depth(), 2u);  // popped lazily at the next read
  EXPECT_EQ(read_all(stack), (std::vector<std::string>{"outer 2"}));
  // The last member stays on the stack after its end; only an ended member with another one below
  // it is popped.
  EXPECT_EQ(stack.depth(), 1u);
}

TEST(CopyMemberRecords, NamesThatAreNotHostNamesAreNotPushed) {
  // The refused names have eleven characters, one more than a host name may have, a blank, and a
  // star inside. The accepted push shows that *LIBL is valid as a library and that $ and _ may
  // occur in a member name.
  copy_member_stack stack;
  EXPECT_EQ(stack.push("MYLIB", "QRPGLESRC", "ABCDEFGHIJK", false), kHostBadName);
  EXPECT_EQ(stack.push("MY LIB", "QRPGLESRC", "A", false), kHostBadName);
  EXPECT_EQ(stack.push("MYLIB", "QRPGLESRC", "A*B", false), kHostBadName);
  EXPECT_EQ(stack.push("*LIBL", "QRPGLESRC", "$MBR_1", false), kHostOk);
  EXPECT_EQ(stack.top()->qualified_name, "*LIBL/QRPGLESRC($MBR_1)");
}

TEST(HostServices, StatusCodesAndOptionsWords) {
  // Several codes share a status: both 32752 and 32753 give 1, and -1 gives 90 like the last codes
  // in the table.
  const std::pair<int, int> codes[] = {{0, 0},     {260, 13},  {287, 10}, {291, 8},  {295, 7},
                                       {498, 25},  {32752, 1}, {32753, 1}, {289, 90}, {293, 90},
                                       {296, 90},  {297, 90},  {-1, 90}};
  for (const auto& [code, status] : codes) EXPECT_EQ(host_status_code(code), status) << code;
  // Asking for the cache adds 0x10, so 0x100 becomes 0x110. Refresh adds 0x80, but only together
  // with the cache: both give 0x90, while refresh alone leaves the word unchanged.
  EXPECT_EQ(host_options_word(kCopyMemberOptions, false, true), kCopyMemberOptions);  // refresh needs the cache
  EXPECT_EQ(host_options_word(0x100, true, false), 0x110u);
  EXPECT_EQ(host_options_word(0, true, true), 0x90u);
  // Month, day and time parts are padded to two digits, which gives 14 digits in all.
  EXPECT_EQ(format_change_stamp(2026, 3, 7, 9, 5, 1), "20260307090501");
}

// The local road: members found as files beside the source.
TEST(LocalCopyMembers, LongLinesAndLargeMembersAreReadToTheEnd) {
  using rpgtest::cols;
  const std::string calc = rpgtest::kCalcLine;
  const std::string mark = rpgtest::kDefinitionLine;
  std::vector<std::string> large(20000, cols({{7, "*"}, {9, "a comment line of a large member"}}));
  large.push_back(mark);
  const std::vector<std::string> long_lines = {cols({{7, "*"}, {9, std::string(300000, 'c')}}), mark};
  struct local_case {
    const char* name;
    std::vector<std::string> member;
    std::string expected;
  };
  const local_case cases[] = {
      {"a line of 300,000 characters", long_lines, "RNF0257@2/2:6"},
      {"20,001 lines", large, "RNF0257@2/20001:6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = rpgtest::verify_lines({calc, cols({{7, "/COPY BIG"}}), mark}, {{"BIG.rpgle", c.member}});
    EXPECT_EQ(outcome.brief(), (rpgtest::briefs{c.expected, "RNF0257@3:6"}));
  }
}

}  // namespace

}  // namespace copymember_test
