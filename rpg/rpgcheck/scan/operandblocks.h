// Operand blocks: the operands of each statement, in order, with their
// positions and usage, written while statements are parsed and read back
// (and patched in place) by the later analysis of the calculations.
// Internal to rpgcheck.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr std::size_t kOperandBlockData = 1000;
constexpr std::size_t kBlockPrologueSize = 28;
constexpr std::size_t kStatementHeaderSize = 28;
constexpr std::size_t kConditionRecordSize = 28;
constexpr std::size_t kOperandRefSize = 12;
constexpr std::size_t kShortItemSize = 3;
constexpr std::uint32_t kUsageShortItems = 0x00200000;

struct operand_block {
  operand_block* next;
  std::uint32_t place;        // where the next item goes, or is read
  std::uint32_t statement;
  std::uint32_t data_length;  // set when read back
  intermediate_handle handle; // set when read back
  std::uint8_t data[kOperandBlockData];
};

// Names one operand reference so that its entry can be replaced later.
struct operand_handle {
  operand_block* block;
  std::uint32_t offset;
};

// Writing.
PLAT_TEST_EXPORT void begin_operand_blocks(std::uint32_t statement);
// The new header; with no position, the operation field of a fixed-form
// calculation on the prologue's source statement.
PLAT_TEST_EXPORT std::uint8_t* begin_operand_statement(std::uint8_t kind, const source_position* position);
// The prologue of the first block of the statement being written, or none.
std::uint8_t* first_block_prologue();
PLAT_TEST_EXPORT void add_condition_record(std::uint8_t value, bool bit1, bool bit2);
PLAT_TEST_EXPORT int add_short_item(const std::uint8_t bytes[3]);
PLAT_TEST_EXPORT int append_operand_ref(std::uint32_t usage, dict_entry* entry, const source_position& position,
                                        operand_handle* handle);
// The form the expression builder uses: no handle asked.
PLAT_TEST_EXPORT void append_operand_ref(std::uint32_t usage, dict_entry* entry, const source_position& position);
PLAT_TEST_EXPORT void patch_operand_ref(dict_entry* entry, const operand_handle& handle);
// A 32-bit reference to an entry for records of the intermediate output
// (0 none), and the entry it stands for.
std::uint32_t entry_reference(dict_entry* entry);
PLAT_TEST_EXPORT dict_entry* referenced_entry(std::uint32_t reference);
// Writes the chain as intermediate records of kind 2; 0, or the failing result.
PLAT_TEST_EXPORT int flush_pending_records();
PLAT_TEST_EXPORT std::uint8_t* save_operand_state();
PLAT_TEST_EXPORT void restore_operand_state(std::uint8_t** first_block_data, std::uint8_t** header);

// Reading (after seek_intermediate_kind(kRecordOperandBlock)).
PLAT_TEST_EXPORT int read_operand_blocks(std::uint8_t** prologue, std::uint8_t** header);
PLAT_TEST_EXPORT dict_entry* next_operand_ref(source_position* position, operand_handle* handle);
PLAT_TEST_EXPORT const std::uint8_t* skip_short_item();
PLAT_TEST_EXPORT void rewind_operand_refs();
PLAT_TEST_EXPORT void write_back_operand_blocks();
PLAT_TEST_EXPORT void set_statement_kind(std::uint8_t* prologue, std::uint8_t kind);

// Free list.
void release_block(operand_block* block);
void release_block_chain(operand_block* first);
void forget_free_blocks();

// Forgets every block and the state of a run; called when a run is set up.
PLAT_TEST_EXPORT void reset_operand_blocks();
// Clears the writer and the reader before a calculation pass; the reference
// table stays, since the records written so far are analysed after the run's
// last pass.
PLAT_TEST_EXPORT void reset_operand_stream();

// Field readers of the items, for the analysis and for checks.
PLAT_TEST_EXPORT std::uint32_t item_u32(const std::uint8_t* item, std::size_t offset);
PLAT_TEST_EXPORT std::uint16_t item_u16(const std::uint8_t* item, std::size_t offset);

}  // namespace rpgcheck
