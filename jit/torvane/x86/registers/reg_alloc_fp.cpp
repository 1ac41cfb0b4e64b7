// Register allocation and spilling, x87 side: a new x87 register is always
// a push; a full stack first gives up its topmost register that holds no
// valid value (or its topmost one not reserved by the quadruple), brought
// to the top and popped.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/registers/gen_fp_room.h"

namespace torvane {
namespace {

// Positions count along the x87 stack and may pass 7, while slots index the eight entries and wrap
// around: position 9 uses slot 1. Mixing the two goes unnoticed until a position exceeds 7.
int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }
// The top is one past the highest occupied position, so top 10 and bottom 3 mean seven in use and
// one free.
int nFree(const instgenattribute* st) { return NUMBER_OF_FP_WORK_REG - (st->hw_fp_stack_top - st->hw_fp_stack_bottom); }

// A lazy or write-first entry, or one not flagged valid, is bookkeeping without a value to
// preserve, so exchanges of two such entries need no code.
bool isFregReal(const instgenattribute* st, int slot) {
  const reg_flags f = get_curr_fp_reg_flags(st, slot);
  return !(f & (RF_LAZY | RF_WRITE_FIRST)) && (f & RF_VALID);
}

// Claims the next slot in the bookkeeping without emitting code. RF_VALID is not set here, and the
// slot must be computed before the counter moves.
void pushSlot(instgenattribute* st) {
  const int slot = slotOf(st->hw_fp_stack_top);
  set_curr_fp_reg_flags(st, slot, get_curr_fp_reg_flags(st, slot) | RF_USED | RF_IN_USE);
  ++st->hw_fp_stack_top;
}

// The entries of the top and position p change places, and so do their
// values when either is real.
void exchangeWithTop(instgenattribute* st, int p) {
  const int top = st->hw_fp_stack_top - 1;
  if (p == top) return;
  swap_freg_entries(st, slotOf(top), slotOf(p), 0);
  if (isFregReal(st, slotOf(top)) || isFregReal(st, slotOf(p))) gen_fxch_regs(st, top, p);
}

}  // namespace

// The values at positions a and b change places; the top keeps its own
// when neither of them is the top.
void exchange_fp_positions(instgenattribute* st, int a, int b) {
  // Emits the exchanges only; swapping the entries is up to the caller. An x87 exchange works
  // through the top, hence the three steps. With values A, B and T at a, b and top, the top holds
  // A, then B, then T again, leaving B at a and A at b.
  const int top = st->hw_fp_stack_top - 1;
  if (a == top || b == top) {
    gen_fxch_regs(st, top, a == top ? b : a);
    return;
  }
  gen_fxch_regs(st, top, a);
  gen_fxch_regs(st, top, b);
  gen_fxch_regs(st, top, a);
}

// Takes a slot but returns a stack position. The partner may turn out to be the register itself,
// and then nothing is exchanged.
int _swap_assoc_value_fregs(instgenattribute* st, int reg, uint32_t reg_bit, const oprnd* op) {
  JIT_CHECK(freg_idx_ok(reg));
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _swap_assoc_value_fregs, frdx[%2d], reg_bit=%04x\n", reg, reg_bit);
  const int other = spillout_candidate_freg(st, reg_bit, op, 0);
  const int here = _freg_num(st, reg);
  if (other != here) {
    const bool real = isFregReal(st, reg) || isFregReal(st, slotOf(other));
    swap_freg_entries(st, reg, slotOf(other), 0);
    if (real) exchange_fp_positions(st, here, other);
  }
  return other;
}

// Bit k is set if the k-th register from the top is a double. The map is packed twice, aligned to
// the top in the low byte and to the bottom at bit 23, with the count beside each. Two registers
// with a double on top and a float below give 0x02400201; an empty stack gives 0.
uint32_t get_fp_stack_type_map(const instgenattribute* st) {
  const int n = st->hw_fp_stack_top - st->hw_fp_stack_bottom;
  if (n <= 0) return 0;
  uint32_t map = 0;
  for (int p = st->hw_fp_stack_top - 1, k = 0; p >= st->hw_fp_stack_bottom; --p, ++k)
    if (st->curr_fp_reg[slotOf(p)].op_dtype == DATA_DOUBLE) map |= 1u << k;
  const uint32_t count = uint32_t(n);
  return map | count << 8 | map << (24 - n) | count << 24;
}

// Only the distance between top and bottom is limited to eight; the positions themselves may grow
// past it.
void check_fp_stack(const instgenattribute* st) {
  JIT_CHECK_TEXT((0 <= nFree(st)) && (nFree(st) <= NUMBER_OF_FP_WORK_REG),
                 "(0 <= N_FREE_HW_FP_STACK) && (N_FREE_HW_FP_STACK <= NUMBER_OF_FP_WORK_REG)");
  JIT_CHECK_TEXT((0 <= st->hw_fp_stack_bottom) && (st->hw_fp_stack_bottom <= st->hw_fp_stack_top),
                 "(0 <= HW_FP_STACK_BOTTOM) && (HW_FP_STACK_BOTTOM <= HW_FP_STACK_TOP)");
}

// Returns a position, or -1 if none qualifies. The scan runs upwards and keeps overwriting its
// result, so the topmost invalid register wins, unless one that holds op itself is met, which ends
// the scan at once.
int _search_invalid_freg(instgenattribute* st, const oprnd* op, int skip_assoc) {
  if (reg_trace_on() && op)
    jit_pass_code_printf(st, "REG: _search_invalid_freg, op=[%c%c %d]\n", op->op_otype ? op->op_otype : '-',
                         op->op_dtype ? op->op_dtype : '-', int(op->op_offset));
  int found = -1;
  for (int p = st->hw_fp_stack_bottom; p < st->hw_fp_stack_top; ++p) {
    const int slot = slotOf(p);
    const reg_flags f = get_curr_fp_reg_flags(st, slot);
    JIT_CHECK(f & RF_IN_USE);
    if (f & RF_VALID) continue;
    const oprnd& held = st->curr_fp_reg[slot];
    if (op && skip_assoc && is_op_fp_kind(held) && has_fp_assoc_value(st, held)) continue;
    found = p;
    if (op && same_oprnd(held, *op)) break;
  }
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _search_invalid_freg, returns freg[%d]\n", found);
  return found;
}

// Returns a slot, not a position. On a full stack it returns -1 and changes nothing, which sends
// _alloc_free_freg to the spill path.
int _push_free_freg(instgenattribute* st, uint32_t) {
  if (nFree(st) == 0) return -1;
  const int slot = slotOf(st->hw_fp_stack_top);
  const reg_flags f = get_curr_fp_reg_flags(st, slot);
  JIT_CHECK(!((f & RF_IN_USE) && (f & RF_VALID)));
  pushSlot(st);
  return slot;
}

// Unlike _spillout_ireg, this also vacates the entry and lowers the stack top, so the caller has
// nothing left to free.
void _spillout_freg(instgenattribute* st, int reg, int force_spill) {
  JIT_CHECK_TEXT(reg == ((st->hw_fp_stack_top - 1) % 8), "reg == ((inst_attr->hw_fp_stack_top - 1) % 8)");
  const reg_flags f = get_curr_fp_reg_flags(st, reg);
  JIT_CHECK_TEXT(!(f & RF_HOT), "!is_freg_hot(reg)");
  if (!(f & RF_IN_USE)) return;
  const oprnd e = st->curr_fp_reg[reg];
  const int position = st->hw_fp_stack_top - 1;
  const int isDouble = e.op_dtype == DATA_DOUBLE;
  auto discard = [st, reg] {
    gen_fp_pop(st);
    // The common tail pops the counter once more.
    ++st->hw_fp_stack_top;
    set_curr_fp_reg_flags(st, reg, get_curr_fp_reg_flags(st, reg) | RF_IN_USE);
  };
  switch (e.op_otype) {
    case OP_STACK:
      JIT_CHECK(f & RF_DIRTY);
      gen_move_stack_freg(st, e.op_slot, position, isDouble, 1);
      break;
    case OP_LOCAL:
      // A clean local is dropped by a plain pop, because its home already has the value, unless
      // force_spill is set and the value is not flagged RF_REMAT. Otherwise it is stored and
      // popped, except that a lazy one gets no code here.
      if (!(f & RF_DIRTY) && (!force_spill || (f & RF_REMAT)))
        discard();
      else if (!(f & RF_LAZY))
        gen_store_freg_local_pop(st, e.op_offset, position, isDouble);
      break;
    case OP_RAWIMMEDIATE:
    case OP_MEMIMMEDIATE_X:
    case OP_MEMIMMEDIATE_Y:
      discard();
      break;
    default:
      JIT_CHECK(0);
  }
  st->curr_fp_reg[reg] = vacant_oprnd();
  set_curr_fp_reg_flags(st, reg, get_curr_fp_reg_flags(st, reg) & RF_USED);
  --st->hw_fp_stack_top;
  check_fp_stack(st);
}

int _spillout_and_alloc_freg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _spillout_and_alloc_freg, reg_bit=0x%x, non_escape_regs=0x%x\n", reg_bit,
                         non_escape_regs);
  JIT_CHECK_TEXT(nFree(st) == 0, "IS_FULL_HW_FP_STACK");
  // If position 7 is hot, 6 holds a valid value and 5 an invalid one, topmostNonHot becomes 6 and
  // the victim 5. If no invalid register is found, the victim is topmostNonHot itself.
  int topmostNonHot = -1, victim = -1;
  for (int p = st->hw_fp_stack_top - 1; p >= st->hw_fp_stack_bottom && victim < 0; --p) {
    const reg_flags f = get_curr_fp_reg_flags(st, slotOf(p));
    if (f & RF_HOT) continue;
    if (topmostNonHot < 0) topmostNonHot = p;
    if (!(f & RF_VALID)) victim = p;
  }
  JIT_CHECK_TEXT(topmostNonHot >= 0, "reg_num_ok(reg_topmost_nonhot)");
  if (victim < 0) victim = topmostNonHot;
  exchangeWithTop(st, victim);
  _spillout_freg(st, slotOf(st->hw_fp_stack_top - 1), 0);
  const int top = st->hw_fp_stack_top - 1;
  // Bringing the victim up put the old top in its place, so the order is repaired before the push.
  // With 5 to 7 hot and 4 the victim, 4 first holds the old 7; the exchanges with 5 and then 4
  // leave the old 5, 6 and 7 at 4, 5 and 6.
  if (victim < top) {
    for (int p = top - 1; p >= topmostNonHot + 1; --p) exchangeWithTop(st, p);
    exchangeWithTop(st, victim);
  }
  pushSlot(st);
  return st->hw_fp_stack_top - 1;
}

// Gives up the register at the bottom, where _spillout_freg handles the top. The checks accept a
// count of 1 and nothing else, matching the size of the arrays.
void spillout_hw_fp_stack_bottom(instgenattribute* st, int count) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_hw_fp_stack_bottom, count=%d\n", count);
  JIT_CHECK(0 <= count && count <= st->hw_fp_stack_top - st->hw_fp_stack_bottom);
  JIT_CHECK(count == 1);
  int vindexes[1], regs[1], isDouble[1];
  int slots[1];
  for (int i = 0; i < count; ++i) {
    const int p = st->hw_fp_stack_bottom + i;
    slots[i] = slotOf(p);
    const oprnd& e = st->curr_fp_reg[slots[i]];
    // Slots, homes and types are gathered before any code is emitted; the second loop then relies
    // on the saved slots and not on the stack bottom.
    vindexes[i] = e.op_slot;
    regs[i] = p;
    isDouble[i] = e.op_dtype == DATA_DOUBLE;
  }
  gen_spillout_fp_stack_bottom(st, count, vindexes, regs, isDouble);
  for (int i = 0; i < count; ++i) {
    st->curr_fp_reg[slots[i]] = vacant_oprnd();
    set_curr_fp_reg_flags(st, slots[i], get_curr_fp_reg_flags(st, slots[i]) & RF_USED);
  }
  check_fp_stack(st);
}

// Returns the position of the new top, not a slot. An empty stack is given its starting position,
// a partly filled one is pushed, and a full one first gives up a register.
int _alloc_free_freg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op,
                     int prefer_initial_reg) {
  JIT_CHECK(op || !prefer_initial_reg);
  if (reg_trace_on()) {
    jit_pass_code_printf(st, "REG: _alloc_free_freg, reg_bit=0x%x, non_escape_regs=0x%x, prefer_initial_reg=%d\n",
                         reg_bit, non_escape_regs, prefer_initial_reg);
    jit_pass_code_printf(st, "     HW_FP_STACK_TOP=%d, HW_FP_STACK_BOTTOM=%d, FP_STACK_TOP=%d\n", st->hw_fp_stack_top,
                         st->hw_fp_stack_bottom, st->fp_stack_top);
  }
  check_fp_stack(st);
  int reg;
  // With no cached locals and an operand-stack depth of 3, bottom and top both become 3, the push
  // takes slot 3, and position 3 is returned with the top now at 4.
  if (st->hw_fp_stack_top == st->hw_fp_stack_bottom) {
    if (st->n_fp_cache_reg < 1) {
      // Without cached x87 locals the stack starts at the operand-stack
      // depth.
      st->hw_fp_stack_bottom = st->hw_fp_stack_top = st->fp_stack_top;
    } else {
      JIT_CHECK(st->hw_fp_stack_top == 0 && st->hw_fp_stack_bottom == 0);
      fp_stack_entry_hook(st);
      JIT_CHECK(st->fp_stack_top == 0);
    }
    pushSlot(st);
    reg = st->hw_fp_stack_top - 1;
  } else {
    const int slot = _push_free_freg(st, reg_bit);
    if (slot < 0) {
      JIT_CHECK_TEXT(nFree(st) == 0, "IS_FULL_HW_FP_STACK");
      reg = _spillout_and_alloc_freg(st, reg_bit, non_escape_regs);
    } else {
      reg = _freg_num(st, slot);
    }
  }
  JIT_CHECK_TEXT(reg == (st->hw_fp_stack_top - 1), "reg == (HW_FP_STACK_TOP - 1)");
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _alloc_free_freg, returns freg[%2d]\n", reg);
  return reg;
}

}  // namespace torvane
