// The operands of a calculation statement: factor 1, factor 2 and the result
// field with its length and decimal positions, and the resulting indicators,
// each checked against the operation's rules; names defined by the statement
// are defined, and the operands go into the statement's operand block.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/fieldparse.h"

namespace rpgcheck {

// Internal operation indexes beyond the table's names.
constexpr int kOpcDefineLike = 164;

// Slots of a statement.
enum calc_slot_number : int { kSlotFactor1 = 0, kSlotFactor2 = 1, kSlotResult = 2 };

struct calc_slot {
  // Operand, its index, its second part (after ':'), the second part's index.
  indexed_operand items[4];
  colon_record colon;
  bool checked = false;
  bool error = false;
  bool second_error = false;
  bool index_error = false;
};

struct calc_operand_state {
  int operation = 0;
  std::uint32_t statement = 0;
  calc_slot slots[3];
  int resulting[3] = {};         // indicator numbers of HI, LO, EQ (0 none)
  bool resulting_error[3] = {};
  int conditioning = 0;
  int level_indicator = 0;       // 100-108 L1-L9, 109 LR, 0 none
  int section = 0;               // 0 detail, 1 total, 2 subroutines
  bool level_changed = false;
  unsigned extenders = 0;        // bits of "DHNPTZMREA"
  int extender_column = 0;       // where E was written
  bool in_error = false;
  bool from_free = false;
  bool message_expression = false;  // a free-form DSPLY shows an expression
  bool defines_result = false;
  bool result_index_error = false;
  dict_entry* counter = nullptr;  // the generated counter field of a DO
  int free_column = 0, free_length = 0;  // the operation of a free-form statement
};

// The fixed-form operand checks of an operation without an extended
// factor 2: factor 1, factor 2, the result field, the resulting indicators,
// the pairing of the factors and the use of the resulting indicators.
void check_calc_operands(calc_operand_state& s);
// The operands of a free-form statement whose operation takes no
// expression: read from offset (in columns 8-80) on, placed into the fixed
// slots and checked there. column and length locate the operation.
// message_read: a DSPLY whose message was read as an expression before
// offset; the operands from offset on are its queue and response.
// True when no semicolon ended the statement on its line.
bool check_free_operands(calc_operand_state& s, int offset, int column, int length, bool message_read = false);
// Factor 1 of an operation with an extended factor 2 (columns 36-80 hold
// its expression).
void check_extended_factor1(calc_operand_state& s);
// Cross-references of the indexes, the resulting indicators and the result.
void record_operand_xrefs(const calc_operand_state& s);
// The dictionary kind a name not yet known takes in a slot with this mask.
int kind_for_new_name(std::uint32_t mask);
// Whether an entry is the *IN array.
bool is_indicator_array(const dict_entry* entry);

}  // namespace rpgcheck
