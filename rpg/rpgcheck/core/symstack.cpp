/*
 * Holds the operands of the expression being analysed on one static stack. reset_symbol_stack
 * empties it for an operation, push_stack_operand adds a cleared slot for an operand, and
 * copy_entry_attributes then fills the top slot from a field's definition. The slots are allocated
 * once and reused, so a slot pointer stays valid, but its contents change when a later push takes
 * the same place. The last two functions judge dictionary entries and do not touch the stack.
 */
#include "rpg/rpgcheck/core/symstack.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rpg/rpgcheck/core/reports.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr int kWorkingOmittedArgument = 31;

struct symbol_stack {
  std::vector<stack_operand> slots = std::vector<stack_operand>(kSymbolStackSlots);
  int depth = -1;
  int mode = 0;
  const void* operation = nullptr;
};

symbol_stack& stack() {
  static symbol_stack s;
  return s;
}

// The code is the low 16 bits of the first word: 0x0002001F gives 31.
int working_code(dict_entry* e) { return static_cast<int>(e->words[0] & 0xFFFF); }

}  // namespace

void reset_symbol_stack(int mode, const void* operation) {
  symbol_stack& s = stack();
  s.depth = -1;
  s.mode = mode;
  s.operation = operation;
}

int symbol_stack_mode() { return stack().mode; }
// After an overflow depth lies past the last slot; the count is then held at 2,800, while
// symbol_stack_top gives null.
int symbol_stack_count() { return std::min(stack().depth, kSymbolStackSlots - 1) + 1; }

stack_operand* symbol_stack_top() {
  symbol_stack& s = stack();
  if (s.depth < 0 || s.depth >= kSymbolStackSlots) return nullptr;
  return &s.slots[static_cast<std::size_t>(s.depth)];
}

stack_operand* symbol_stack_slot(int index) {
  symbol_stack& s = stack();
  if (index < 0 || index > s.depth || index >= kSymbolStackSlots) return nullptr;
  return &s.slots[static_cast<std::size_t>(index)];
}

void pop_symbol_stack(int count) {
  symbol_stack& s = stack();
  // Popping more than is there leaves the stack empty at -1.
  s.depth = std::max(-1, s.depth - count);
}

int push_stack_operand(const source_position& position, const operand_ref_handle& ref) {
  symbol_stack& s = stack();
  ++s.depth;
  if (s.depth >= kSymbolStackSlots) {
    const char* value = "STST_OFLOW";
    issue_message(rpgmsg::kInternalError, position.column, position.length, position.statement, 1, &value);
    return 3;
  }
  stack_operand& slot = s.slots[static_cast<std::size_t>(s.depth)];
  slot = stack_operand{};
  slot.ref = ref;
  slot.first_ref = ref;
  slot.position = position;
  return 0;
}

void copy_entry_attributes(dict_entry* field) {
  stack_operand* top = symbol_stack_top();
  if (!top || !field || field->type != FIELD_NAME) return;
  const field_member& f = field->field();
  top->format = f.intfmt;
  top->length = f.length;
  switch (f.data_class) {
    case 1:
      top->decimals = f.decimals;
      if ((f.intfmt == 6 || f.intfmt == 7) && f.length == 20) top->marks[1] |= kMarkEightByteInteger;
      break;
    case 2:
      // For a named indicator 53 replaces the format copied from the field above.
      if (f.item_flags & ITEM_NAMED_INDICATOR) top->format = 53;
      break;
    case 3:
    case 9:
      top->ccsid = f.ccsid;
      break;
    case 5:
    case 6:
    case 7:
      top->separator = f.separator;
      break;
    default:
      break;
  }
}

int operands_may_overlap(dict_entry* a, dict_entry* b) {
  if (!a || !b) return 0;
  if (a == b) return 1;
  if (a->type != FIELD_NAME || b->type != FIELD_NAME) return 0;
  const field_member& fa = a->field();
  const field_member& fb = b->field();
  if (fa.owner == b || fb.owner == a) return 1;
  // Two parts of one owner overlap when neither starts after the other ends: 1 to 10 and 10 to 12
  // share position 10, while 1 to 9 and 10 to 12 share none.
  if (fa.owner && fa.owner == fb.owner && fa.from <= fb.to && fb.from <= fa.to) return 1;
  return 0;
}

int operand_is_usable(dict_entry* entry) {
  if (!entry) return 1;
  if (entry->type == WORKING_ENTRY) {
    const int code = working_code(entry);
    return code == 21 || code == 25 || code == kWorkingOmittedArgument ? 1 : 0;
  }
  // Once ANALYSED is set, a built-in call passes whatever its number.
  if (entry->type == BUILTIN_CALL && !(entry->flags & ANALYSED)) {
    const int n = entry->builtin().number;
    return n == 9 || (n >= 28 && n <= 33) || n == 69 ? 1 : 0;
  }
  return 1;
}

}  // namespace rpgcheck
