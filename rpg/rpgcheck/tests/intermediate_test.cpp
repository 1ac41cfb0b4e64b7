// The intermediate output: records by kind in a chain of buffers, and keyed
// pair lists.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <cstring>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/scan/operandblocks.h"

namespace intermediate_test {
namespace {

using namespace rpgcheck;

// Writes short texts as intermediate records and reads them back through the same global output. A
// record goes to the table of the procedure set at that moment, or to the main table when none is
// set, and reads follow the same setting. Reading is always a seek to a kind followed by steps
// from record to record, so the seek has to come first. The pair list test stands apart and works
// on a list head of its own. Because the state is global, the fixture resets it before and after
// each test.
class Intermediate : public ::testing::Test {
protected:
  void SetUp() override {
    reset_operand_blocks();
    reset_calc_analysis();
    reset_dictionary();
    release_run_memory();
    set_intermediate_procedure(nullptr);
    begin_intermediate_output();
  }
  void TearDown() override {
    // A failed ASSERT can leave a test with its procedure still set, and that procedure is a local
    // of the test body; it is unset before the cleanup runs.
    set_intermediate_procedure(nullptr);
    free_buffer_chain();
    reset_operand_blocks();
    reset_calc_analysis();
    reset_dictionary();
    release_run_memory();
  }
  static void emit(const std::string& text, int kind) {
    emit_intermediate_record(text.data(), static_cast<std::uint32_t>(text.size()), kind);
  }
  static std::vector<std::string> read_kind(int kind) {
    // Each call seeks anew, so reading the same kind twice gives the same records. A returned
    // length of 0 ends the loop, and the bytes are copied by length, without relying on a
    // terminator.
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
  // "p1" splits the kind into two runs, a1 and a2-a3. The seek goes to the start of the later run,
  // and "p2" ends it.
  EXPECT_EQ(read_kind(kRecordInputSummary), (std::vector<std::string>{"a2", "a3"}));
  EXPECT_EQ(read_kind(kRecordPositions), (std::vector<std::string>{"p2"}));
}

TEST_F(Intermediate, ARecordNeverSpansTwoBuffers) {
  const std::string full(kIntermediateMaxData, 'x');
  emit("head", kRecordOperandBlock);
  emit(full, kRecordOperandBlock);  // does not fit behind the first: a new buffer, filled exactly
  // The second buffer has no room left, so this record needs a third, and the single read below
  // crosses both boundaries.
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
  // A null data pointer is accepted when only the position matters.
  next_intermediate_record(nullptr);
  intermediate_handle first{};
  // The handle is taken before the second read moves on, so "ab" can still be rewritten after "cd"
  // has become the last record read.
  tell_intermediate_record(&first);
  next_intermediate_record(nullptr);
  EXPECT_EQ(rewrite_intermediate_record("CD"), 0);
  rewrite_record_at("AB", first);
  EXPECT_EQ(read_kind(kRecordOperandBlock), (std::vector<std::string>{"AB", "CD"}));
  next_intermediate_record(nullptr);
  EXPECT_EQ(rewrite_intermediate_record("xx"), 1) << "after the end no record is the last read";
}

// What a procedure record holds at 16: kind, flag and the prototype.
struct procedure_fields {
  std::uint16_t kind, flag;
  dict_entry* prototype;
};
procedure_fields fields_of(const std::string& record) {
  procedure_fields f{};
  std::uint32_t reference = 0;
  std::memcpy(&f.kind, record.data() + kProcedureRecordKind, 2);
  std::memcpy(&f.flag, record.data() + kProcedureRecordFlag, 2);
  // The record holds a 4-byte reference instead of a pointer; referenced_entry turns it back into
  // the dictionary entry.
  std::memcpy(&reference, record.data() + kProcedureRecordPrototype, 4);
  f.prototype = referenced_entry(reference);
  return f;
}

TEST_F(Intermediate, ProcedureRecordsBoundTheRunsOfTheirProcedure) {
  dict_entry* prototype = lookup_symbol("PROC1", 5, PROTOTYPE_NAME);
  proc_info procedure{};
  set_intermediate_procedure(&procedure);
  emit_procedure_record(kRecordProcedureBegin, 1, prototype);
  emit("b1", kRecordOperandBlock);
  emit("b2", kRecordOperandBlock);
  // The end record is written while the procedure is still set, so it lands in the procedure's own
  // table behind b2.
  emit_procedure_record(kRecordProcedureEnd, 0, prototype);
  set_intermediate_procedure(nullptr);
  emit("m1", kRecordOperandBlock);

  set_intermediate_procedure(&procedure);
  const auto begins = read_kind(kRecordProcedureBegin);
  const auto ends = read_kind(kRecordProcedureEnd);
  ASSERT_EQ(begins.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  for (const auto& [record, kind, flag] : {std::tuple{begins[0], kRecordProcedureBegin, 1},
                                           std::tuple{ends[0], kRecordProcedureEnd, 0}}) {
    // The size is checked before fields_of copies from fixed offsets in the record.
    ASSERT_EQ(record.size(), kProcedureRecordSize);
    const procedure_fields f = fields_of(record);
    EXPECT_EQ(f.kind, kind);
    EXPECT_EQ(f.flag, flag);
    EXPECT_EQ(f.prototype, prototype);
  }
  EXPECT_EQ(read_kind(kRecordOperandBlock), (std::vector<std::string>{"b1", "b2"})) << "the end record stops the run";
  set_intermediate_procedure(nullptr);
  EXPECT_EQ(read_kind(kRecordOperandBlock), (std::vector<std::string>{"m1"}));
}

// The calculations of a procedure are a scope of their own: when it ends,
// operand blocks written for the main procedure start a run in its table.
TEST_F(Intermediate, TheEndOfACalculationScopeStartsFreshRunsInTheMainTable) {
  begin_calc_scope(true);
  emit("s1", kRecordOperandBlock);
  end_calc_scope();
  emit("m1", kRecordOperandBlock);
  EXPECT_EQ(read_kind(kRecordOperandBlock), (std::vector<std::string>{"m1"}));
  // Seeking a kind that the table does not hold reads as an empty run.
  EXPECT_TRUE(read_kind(kRecordProcedureEnd).empty()) << "the end record stays in the scope's table";
}

TEST_F(Intermediate, PairsAreKeyedByKeyAndKind) {
  pair_node* head = nullptr;
  EXPECT_EQ(add_unique_pair(&head, 7, 70, 1), 1);
  EXPECT_EQ(add_unique_pair(&head, 7, 71, 2), 1);
  // Key 7 with kind 1 is already there, so nothing is added; the differing value, 72 against 70,
  // plays no part in the match.
  EXPECT_EQ(add_unique_pair(&head, 7, 72, 1), 0);
  std::uint32_t value = 0;
  EXPECT_EQ(find_pair(head, 7, &value, 2), 2);
  EXPECT_EQ(value, 71u);
  // No pair of kind 3 was added, yet the result is nonzero, so a nonzero result alone does not
  // prove a hit.
  EXPECT_EQ(find_pair(head, 7, &value, 3), 3);
}

}  // namespace

}  // namespace intermediate_test
