// The intermediate output: records by kind in a chain of buffers, and keyed
// pair lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/intermediate.h"

namespace intermediate_test {
namespace {

using namespace rpgcheck;

class Intermediate : public ::testing::Test {
protected:
  void SetUp() override {
    release_run_memory();
    set_intermediate_procedure(nullptr);
    begin_intermediate_output();
  }
  void TearDown() override {
    free_buffer_chain();
    release_run_memory();
  }
  static void emit(const std::string& text, int kind) {
    emit_intermediate_record(text.data(), static_cast<std::uint32_t>(text.size()), kind);
  }
  static std::vector<std::string> read_kind(int kind) {
    seek_intermediate_kind(kind);
    std::vector<std::string> out;
    const std::uint8_t* data = nullptr;
    while (std::uint16_t n = next_intermediate_record(&data)) out.emplace_back(reinterpret_cast<const char*>(data), n);
    return out;
  }
};

TEST_F(Intermediate, ReadsTheLastRunOfAKindAndStopsAtAnotherKind) {
  emit("a1", kRecordInputSummary);
  emit("p1", kRecordPositions);
  emit("a2", kRecordInputSummary);
  emit("a3", kRecordInputSummary);
  emit("p2", kRecordPositions);
  EXPECT_EQ(read_kind(kRecordInputSummary), (std::vector<std::string>{"a2", "a3"}));
  EXPECT_EQ(read_kind(kRecordPositions), (std::vector<std::string>{"p2"}));
}

TEST_F(Intermediate, ARecordNeverSpansTwoBuffers) {
  const std::string full(kIntermediateMaxData, 'x');
  emit("head", kRecordOperandBlock);
  emit(full, kRecordOperandBlock);  // does not fit behind the first: a new buffer, filled exactly
  emit("tail", kRecordOperandBlock);
  const auto records = read_kind(kRecordOperandBlock);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1], full);
  EXPECT_EQ(records[2], "tail");
}

TEST_F(Intermediate, RewritesTheLastRecordReadInPlace) {
  EXPECT_EQ(rewrite_intermediate_record("zz"), 1) << "no record read yet";
  emit("ab", kRecordOperandBlock);
  emit("cd", kRecordOperandBlock);
  seek_intermediate_kind(kRecordOperandBlock);
  next_intermediate_record(nullptr);
  intermediate_handle first{};
  tell_intermediate_record(&first);
  next_intermediate_record(nullptr);
  EXPECT_EQ(rewrite_intermediate_record("CD"), 0);
  rewrite_record_at("AB", first);
  EXPECT_EQ(read_kind(kRecordOperandBlock), (std::vector<std::string>{"AB", "CD"}));
  next_intermediate_record(nullptr);
  EXPECT_EQ(rewrite_intermediate_record("xx"), 1) << "after the end no record is the last read";
}

TEST_F(Intermediate, PairsAreKeyedByKeyAndKind) {
  pair_node* head = nullptr;
  EXPECT_EQ(add_unique_pair(&head, 7, 70, 1), 1);
  EXPECT_EQ(add_unique_pair(&head, 7, 71, 2), 1);
  EXPECT_EQ(add_unique_pair(&head, 7, 72, 1), 0);
  std::uint32_t value = 0;
  EXPECT_EQ(find_pair(head, 7, &value, 2), 2);
  EXPECT_EQ(value, 71u);
  EXPECT_EQ(find_pair(head, 7, &value, 3), 3);
}

}  // namespace

}  // namespace intermediate_test
