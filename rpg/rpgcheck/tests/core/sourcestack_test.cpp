#include "rpg/rpgcheck/core/sourcestack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {
namespace {

class SourceStack : public ::testing::Test {
protected:
  void SetUp() override {
    reset_message_state();
    set_listing_wanted(true);
    init_source_records(line_);
    open_member_source("MAIN", nullptr, 100, 0);
  }
  void TearDown() override {
    free_source_records();
    set_listing_wanted(false);
    reset_message_state();
  }

  source_record read(const char* text) {
    std::memset(line_, ' ', kSourceLineLength);
    std::memcpy(line_, text, std::strlen(text));
    source_record record;
    new_source_record(record);
    record.statement = ++statement_;
    map_source_record(record);
    return record;
  }
  std::string line() const { return std::string(line_, std::strlen("     C")); }

  char line_[kSourceLineBuffer] = {};
  std::uint32_t statement_ = 0;
};

TEST_F(SourceStack, PushBackHoldsTwoRecordsAndGivesThemBackInReverse) {
  source_record first = read("     H");
  source_record second = read("     F");
  EXPECT_EQ(source_records_counted(), 2u);
  EXPECT_EQ(push_back_record(second), 1);
  std::memcpy(line_, "     D", 6);
  source_record third = second;
  third.counted = 1;  // read again and already counted: stays counted
  EXPECT_EQ(push_back_record(third), 1);
  EXPECT_EQ(push_back_record(first), 0);  // both slots in use
  EXPECT_EQ(source_records_counted(), 1u);

  source_record back;
  EXPECT_EQ(pop_pushed_record(back), 1);
  EXPECT_EQ(line(), "     D");
  EXPECT_EQ(back.counted, 1);
  EXPECT_EQ(pop_pushed_record(back), 1);
  EXPECT_EQ(line(), "     F");
  EXPECT_EQ(source_records_counted(), 2u);  // the pushed-back record counts once
  EXPECT_EQ(top_source()->line_count, 2);
  EXPECT_THROW(pop_pushed_record(back), run_exit);
}

TEST_F(SourceStack, LineMapKnowsEveryStatementAcrossPages) {
  for (int i = 0; i < 16385; ++i) read("     C");
  const line_map_entry last = line_map_record(16384);  // first record of page 1
  EXPECT_EQ(last.line, 16384u);
  EXPECT_EQ(std::string(last.sequence, 6), "016384");
  EXPECT_EQ(std::string(line_map_record(7).sequence, 6), "000007");
  const line_map_entry zero = line_map_record(0);
  EXPECT_EQ(zero.line, 0u);
  EXPECT_EQ(std::string(zero.sequence, 6), "      ");
  // Beyond the map: record 0, never a read past the pages.
  EXPECT_EQ(line_map_record(kLineMapPages * kLineMapPageSize).line, 0u);
}

TEST_F(SourceStack, SequenceTextKeepsTheLastSixDigits) {
  source_record record = read("     C");
  top_source()->line_count = 1234567;
  map_source_record(record);
  EXPECT_EQ(std::string(line_map_record(record.statement).sequence, 6), "234567");
}

TEST_F(SourceStack, CopyMemberNestsAndItsCloseSetsTheNextLine) {
  for (int i = 0; i < 40; ++i) read("     C");
  source_entry* member = open_member_source("PROTOS", nullptr, 112, statement_, "LIB", "QRPGLESRC", "PROTOS");
  EXPECT_EQ(member->listing_mark, '+');
  EXPECT_EQ(member->record_length, 100);
  EXPECT_EQ(member->source_number, 1);
  EXPECT_EQ(nested_source_open(), 1);
  const source_record inner = read("     D");
  EXPECT_EQ(line_map_record(inner.statement).source_number, 1);
  EXPECT_EQ(line_map_record(inner.statement).line, 1u);
  EXPECT_EQ(close_generated_source(), 0);  // not the kind on top
  EXPECT_EQ(close_member_source(), 1);
  EXPECT_EQ(top_source()->next_line, 41);
  EXPECT_EQ(source_table_at(1)->final_line_count, 1u);
  EXPECT_EQ(source_table_at(1)->statement, 40u);
}

TEST_F(SourceStack, NestingLimitAndSecondGeneratedSourceAreRefused) {
  ASSERT_NE(open_generated_source(), nullptr);
  EXPECT_EQ(top_source()->listing_mark, '=');
  EXPECT_EQ(source_kind_full(kSourceGenerated), 1);
  EXPECT_THROW(open_generated_source(), run_exit);
  EXPECT_EQ(close_generated_source(), 1);

  resize_source_stack(1);  // COPYNEST(1): the main source and one member
  EXPECT_EQ(top_source()->source_number, 0);
  open_member_source("A", nullptr, 100, 1);
  EXPECT_EQ(source_kind_full(kSourceMember), 1);
}

TEST_F(SourceStack, OpeningMoreThan2048SourcesEndsTheRun) {
  resize_source_stack(4000);
  for (std::uint32_t i = 1; i <= kMaxSourcesOpened; ++i) {
    open_member_source("M", nullptr, 100, 1);
    close_member_source();
  }
  EXPECT_EQ(sources_opened(), kMaxSourcesOpened + 1);
  try {
    open_member_source("M", nullptr, 100, 1);
    FAIL() << "the 2,050th source opened";
  } catch (const run_exit& e) {
    EXPECT_EQ(e.code, kFatalExhausted);
  }
  ASSERT_EQ(pending_messages().count, 1u);
  EXPECT_EQ(pending_messages().entries[0].message, rpgmsg::kTooManySources);
}

// The messages the listing is given on the way out: the pending ones of
// the last statements, then the limit's own.
std::vector<std::uint32_t> g_listed;
void list_pending_into_probe() {
  const pending_table& p = pending_messages();
  for (unsigned i = 0; i < p.count; ++i) g_listed.push_back(p.entries[i].message);
  clear_pending_messages();
}

TEST_F(SourceStack, MoreThan999999RecordsEndTheRunAfterListingThePendingMessages) {
  g_listed.clear();
  set_listing_hooks({&list_pending_into_probe, nullptr, nullptr});
  source_record record;
  for (std::uint32_t i = 0; i < kMaxSourceRecords; ++i) new_source_record(record);
  issue_message(rpgmsg::kTooManySources, 0, 0, 5, 0, nullptr);  // pending on the last statement
  try {
    new_source_record(record);
    FAIL() << "the 1,000,000th record was read";
  } catch (const run_exit& e) {
    EXPECT_EQ(e.code, kFatalExhausted);
  }
  set_listing_hooks({});
  EXPECT_EQ(g_listed, (std::vector<std::uint32_t>{rpgmsg::kTooManySources, rpgmsg::kTooManyRecords}));
  EXPECT_EQ(pending_messages().count, 0u);
}

}  // namespace
}  // namespace rpgcheck
