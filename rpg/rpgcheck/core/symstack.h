// The symbol stack of expression analysis: one slot per operand with its
// entry, source position, operand reference and data attributes.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr int kSymbolStackSlots = 2800;

// A handle of an operand reference in the statement's operand block.
struct operand_ref_handle {
  void* block;
  std::uint32_t place;
};

struct stack_operand {
  dict_entry* entry;
  dict_entry* written_entry;
  void* next_parameter;
  operand_ref_handle ref;
  operand_ref_handle first_ref;
  std::uint32_t entry_word;
  source_position position;
  std::uint16_t category;
  std::uint16_t format;
  std::uint32_t length;
  std::uint32_t intermediate_digits;
  std::uint16_t decimals;
  std::uint16_t intermediate_decimals;
  std::uint8_t separator;
  std::uint8_t duration_unit;
  std::int32_t ccsid;
  std::int32_t decimal_adjustment;
  std::uint32_t operand_count;
  std::uint32_t argument_count;
  std::uint16_t dimension_count;
  std::uint16_t described_dimension_count;
  std::uint32_t dimensions[3];
  std::uint8_t marks[4];
  std::uint32_t carried_value;
};
// First mark byte.
constexpr std::uint8_t kMarkNoResult = 0x01, kMarkOmitted = 0x02, kMarkNotConstant = 0x04,
                       kMarkFigurative = 0x08, kMarkLiteral = 0x10, kMarkNegativeLiteral = 0x20,
                       kMarkZeroLiteral = 0x40, kMarkLiteralOne = 0x80;
// Second mark byte.
constexpr std::uint8_t kMarkEightByteInteger = 0x01, kMarkNoAltSeq = 0x02, kMarkOverlap = 0x04;

// The analysis mode (0 messages and folding, 1 precision, 2) and the
// operation record of the statement.
PLAT_TEST_EXPORT void reset_symbol_stack(int mode, const void* operation);
int symbol_stack_mode();
PLAT_TEST_EXPORT int symbol_stack_count();
PLAT_TEST_EXPORT stack_operand* symbol_stack_top();
stack_operand* symbol_stack_slot(int index);
void pop_symbol_stack(int count);
// 0, or 3 when the stack is full (message RNF0099 "STST_OFLOW"; the depth
// stays counted and the caller abandons the expression).
PLAT_TEST_EXPORT int push_stack_operand(const source_position& position, const operand_ref_handle& ref);
void copy_entry_attributes(dict_entry* field);
PLAT_TEST_EXPORT int operands_may_overlap(dict_entry* a, dict_entry* b);
PLAT_TEST_EXPORT int operand_is_usable(dict_entry* entry);

}  // namespace rpgcheck
