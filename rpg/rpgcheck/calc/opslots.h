// Operand slots of a calculation statement and the checks of one slot: the
// per-statement error word that keeps every slot from being reported twice,
// the slot rules of the operation (arrays, indexes, varying-length fields,
// protected fields, objects), the index checks, position and length
// literals, bit values for indicators, whole arrays beside resulting
// indicators and single elements, and the storage overlap of two fields.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/calc/opclasses.h"

namespace rpgcheck {

// Slots of a fixed-form statement.
enum operand_slot_number : int {
  kOperandFactor1 = 0, kOperandFactor1Second = 1, kOperandFactor2 = 2, kOperandFactor2Second = 3,
  kOperandResult = 4, kOperandResultSecond = 5,
};

// The statement error word: four bits per slot from the slot's bit b (b the
// slot, b << 1 its first index, b << 2 and b << 3 an index given to a name
// that is no array), and one bit per resulting indicator.
constexpr std::uint32_t kErrFactor1 = 0x000001;
constexpr std::uint32_t kErrFactor1Second = 0x000010;
constexpr std::uint32_t kErrFactor2 = 0x000100;
constexpr std::uint32_t kErrFactor2Second = 0x001000;
constexpr std::uint32_t kErrResult = 0x010000;
constexpr std::uint32_t kErrResultSecond = 0x100000;
constexpr std::uint32_t kErrIndicatorHigh = 0x400000;
constexpr std::uint32_t kErrIndicatorLow = 0x800000;
constexpr std::uint32_t kErrIndicatorEqual = 0x1000000;
constexpr std::uint32_t kErrIndicators = kErrIndicatorHigh | kErrIndicatorLow | kErrIndicatorEqual;

// Operand rule flags of a slot (the operation's operand flag word).
constexpr std::uint16_t kRuleNoVarying = 0x0008;
constexpr std::uint16_t kRuleArrayOnly = 0x0010;
constexpr std::uint16_t kRuleWholeArray = 0x0020;
constexpr std::uint16_t kRuleNoProtected = 0x0080;
constexpr std::uint16_t kRuleVaryingAllowed = 0x1000;

// Extender flag of the statement: an operation extender that needs an
// update file was given.
constexpr std::uint32_t kExtenderNeedsUpdateFile = 0x4;

// The check state of one statement; the operand analysis resets it for
// every statement and hands it to every check.
struct operand_check_state {
  int operation = 0;              // operation index
  std::uint32_t error_bits = 0;   // the error word above
  std::uint32_t extender_flags = 0;
  operand_span extender_span{};
};

// Index operands of an operand, one per dimension; null: not given.
struct operand_indexes {
  dict_entry* index[3] = {};
};

// The error bit of a slot.
std::uint32_t slot_error_bit(int slot);

int check_operand_slot(operand_check_state& state, int operation, int slot, std::uint16_t rule_flags,
                       dict_entry* operand, const operand_span& span, const operand_indexes& indexes,
                       const operand_span& index_span);
int check_index_operand(dict_entry* index, const operand_span& index_span, dict_entry* array, int index_number);
int check_position_literal(operand_check_state& state, int slot, dict_entry* literal, const operand_span& span,
                           int other_slot, dict_entry* other, std::uint32_t message);
bool is_bit_value(dict_entry* operand, bool single);
int check_bit_value_operand(operand_check_state& state, int slot, dict_entry* source, const operand_span& span,
                            int other_slot, dict_entry* target);
// indicators: the three resulting-indicator bytes (non-zero when coded).
int check_whole_array_indicators(operand_check_state& state, dict_entry* result, const operand_indexes& indexes,
                                 const std::uint8_t indicators[3]);
int check_array_pairing(operand_check_state& state, int first_slot, dict_entry* first, const operand_span& first_span,
                        const operand_indexes& first_indexes, int second_slot, dict_entry* second,
                        const operand_indexes& second_indexes, std::uint32_t message);
int missing_index_count(dict_entry* operand, const operand_indexes& indexes);
std::uint32_t constant_index_value(dict_entry* operand, const operand_indexes& indexes);
// mode 2: constant indexes narrow arrays to their element, arrays over one
// base compare element by element.
bool operands_overlap(dict_entry* first, dict_entry* first_index, dict_entry* second, dict_entry* second_index,
                      int mode);
int check_operand_overlap(dict_entry* first, const operand_indexes& first_indexes, dict_entry* second,
                          const operand_span& span, const operand_indexes& second_indexes);

// Array facts the slot checks read: whether a field is an array (not a
// table) and its number of indexes.
bool is_array_field(dict_entry* entry);
int array_index_count(dict_entry* entry);

}  // namespace rpgcheck
