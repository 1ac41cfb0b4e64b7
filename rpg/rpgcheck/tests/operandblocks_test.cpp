// Operand blocks: statements' operands written in order, kept as records of
// the intermediate output, walked, patched in place and written back.
#include <gtest/gtest.h>

#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/scan/operandblocks.h"

namespace operandblocks_test {
namespace {

using namespace rpgcheck;

class OperandBlocks : public ::testing::Test {
protected:
  void SetUp() override {
    reset_operand_blocks();
    reset_dictionary();
    release_run_memory();
    set_intermediate_procedure(nullptr);
    begin_intermediate_output();
    a = lookup_symbol("A", 1, FIELD_NAME);
    b = lookup_symbol("B", 1, FIELD_NAME);
    c = lookup_symbol("C", 1, FIELD_NAME);
  }
  void TearDown() override {
    reset_operand_blocks();
    free_buffer_chain();
    reset_dictionary();
    release_run_memory();
  }
  static int record_count() {
    seek_intermediate_kind(kRecordOperandBlock);
    int n = 0;
    while (next_intermediate_record(nullptr) != 0) ++n;
    return n;
  }
  dict_entry* a = nullptr;
  dict_entry* b = nullptr;
  dict_entry* c = nullptr;
};

// 28 bytes of prologue, 28 of header and 78 references of 12 make 992 bytes:
// the 79th reference of the statement goes into a continuation block.
TEST_F(OperandBlocks, AStatementLongerThanABlockIsReadBackAsOneAndPatchedInPlace) {
  begin_operand_blocks(7);
  const source_position at{7, 30, 10};
  begin_operand_statement(12, &at);
  for (int i = 0; i < 79; ++i) {
    append_operand_ref(i == 78 ? 0x40u : 0x01u, i % 2 ? b : a, source_position{7, static_cast<std::uint16_t>(i), 1},
                       nullptr);
  }
  ASSERT_EQ(flush_pending_records(), 0);
  EXPECT_EQ(record_count(), 2);

  seek_intermediate_kind(kRecordOperandBlock);
  std::uint8_t* prologue = nullptr;
  std::uint8_t* header = nullptr;
  ASSERT_EQ(read_operand_blocks(&prologue, &header), 1);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(item_u16(prologue, 18), 1);  // a further block follows
  EXPECT_EQ(header[4], 12);
  EXPECT_EQ(item_u32(header, 12), 0x41u);  // usage of every reference, the last one in the second block
  EXPECT_EQ(item_u32(header, 20), 7u);
  EXPECT_EQ(item_u16(header, 24), 30);

  operand_handle last{};
  for (int i = 0; i < 79; ++i) {
    source_position p{};
    operand_handle h{};
    ASSERT_EQ(next_operand_ref(&p, &h), i % 2 ? b : a) << i;
    EXPECT_EQ(p.column, i) << i;
    last = h;
  }
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), nullptr);
  EXPECT_EQ(item_u16(last.block->data, 20), 1);  // the second block continues the first

  patch_operand_ref(c, last);
  write_back_operand_blocks();
  rewind_operand_refs();
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), a);

  seek_intermediate_kind(kRecordOperandBlock);
  ASSERT_EQ(read_operand_blocks(nullptr, nullptr), 1);
  dict_entry* seen = nullptr;
  for (int i = 0; i < 79; ++i) seen = next_operand_ref(nullptr, nullptr);
  EXPECT_EQ(seen, c);
  EXPECT_EQ(read_operand_blocks(nullptr, nullptr), 0);  // no more records of the kind
}

TEST_F(OperandBlocks, StatementsConditionsShortItemsAndNesting) {
  begin_operand_blocks(3);
  add_condition_record(5, true, false);
  std::uint8_t* header = begin_operand_statement(9, nullptr);
  EXPECT_EQ(item_u16(header, 24), 25);  // the operation field of a fixed-form calculation
  EXPECT_EQ(item_u16(header, 26), 10);
  append_operand_ref(0x02, a, source_position{3, 40, 1}, nullptr);
  const std::uint8_t item[3] = {1, 2, 3};
  EXPECT_EQ(add_short_item(item), 1);
  EXPECT_EQ(item_u32(header, 12), 0x02u | kUsageShortItems);

  // A nested analysis writes its own chain; the outer one comes back intact.
  EXPECT_EQ(save_operand_state(), header);
  begin_operand_blocks(50);
  append_operand_ref(0x01, c, source_position{50, 1, 1}, nullptr);
  std::uint8_t* outer_prologue = nullptr;
  std::uint8_t* outer_header = nullptr;
  restore_operand_state(&outer_prologue, &outer_header);
  EXPECT_EQ(outer_header, header);
  set_statement_kind(outer_prologue, 33);
  EXPECT_EQ(header[4], 33);  // the header after the condition record

  // Another statement number opens another block; a working entry stays.
  append_operand_ref(0x01, b, source_position{4, 8, 1}, nullptr);
  dict_entry* working = lookup_symbol("*W1", 3, 28);
  append_operand_ref(0x01, working, source_position{6, 8, 1}, nullptr);
  ASSERT_EQ(flush_pending_records(), 0);
  EXPECT_EQ(record_count(), 2);

  seek_intermediate_kind(kRecordOperandBlock);
  std::uint8_t* prologue = nullptr;
  ASSERT_EQ(read_operand_blocks(&prologue, &header), 1);
  EXPECT_EQ(header[4], 33);
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), a);
  const std::uint8_t* short_item = skip_short_item();
  ASSERT_NE(short_item, nullptr);
  EXPECT_EQ(short_item[2], 3);
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), b);
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), working);
  EXPECT_EQ(next_operand_ref(nullptr, nullptr), nullptr);
}

// Before a calculation pass the stream starts over: what a writer held is
// gone, while the records written before and after still name their entries
// when they are read back after the run's last pass.
TEST_F(OperandBlocks, TheStreamResetDropsWhatIsHeldAndKeepsTheEntriesOfWrittenRecords) {
  begin_operand_blocks(2);
  begin_operand_statement(9, nullptr);
  append_operand_ref(0x01, a, source_position{2, 30, 1}, nullptr);
  ASSERT_EQ(flush_pending_records(), 0);
  // Left in the writer and in the saved writer, never written.
  begin_operand_blocks(5);
  append_operand_ref(0x01, c, source_position{5, 30, 1}, nullptr);
  save_operand_state();
  begin_operand_blocks(6);
  append_operand_ref(0x01, c, source_position{6, 30, 1}, nullptr);

  reset_operand_stream();
  std::uint8_t* prologue = nullptr;
  std::uint8_t* header = nullptr;
  restore_operand_state(&prologue, &header);
  EXPECT_EQ(prologue, nullptr);  // nothing saved survives
  ASSERT_EQ(flush_pending_records(), 0);
  // The next statement writes as before, in blocks the reset gave back.
  begin_operand_blocks(8);
  begin_operand_statement(9, nullptr);
  append_operand_ref(0x01, b, source_position{8, 30, 1}, nullptr);
  ASSERT_EQ(flush_pending_records(), 0);
  EXPECT_EQ(record_count(), 2);

  seek_intermediate_kind(kRecordOperandBlock);
  for (dict_entry* expected : {a, b}) {
    ASSERT_EQ(read_operand_blocks(&prologue, &header), 1);
    EXPECT_EQ(next_operand_ref(nullptr, nullptr), expected);
    EXPECT_EQ(next_operand_ref(nullptr, nullptr), nullptr);
  }
  EXPECT_EQ(read_operand_blocks(&prologue, &header), 0);
}

}  // namespace

}  // namespace operandblocks_test
