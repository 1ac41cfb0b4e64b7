// Room on the x87 stack before a push: when all eight registers are taken,
// one cached local gives its register up (the one used farthest ahead, or
// one without a valid value); the allocation wrappers that make room first,
// and small queries on floating operands.
#include "jit/torvane/x86/registers/gen_fp_room.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/registers/reg_manager.h"

#include <algorithm>

namespace torvane {

namespace {

// Lies below the distances nextUse is expected to give, so topMetric > 0 fails until a real
// distance has been stored.
constexpr int kNone = -0xFFFF;

// Positions keep growing as the stack window slides, while the entry table is circular: position 9
// uses slot 1. _freg_num is the inverse.
int slotOf(int position) { return position % NUMBER_OF_FP_WORK_REG; }
bool fullStack(const instgenattribute* st) { return st->hw_fp_stack_top - st->hw_fp_stack_bottom == NUMBER_OF_FP_WORK_REG; }
const oprnd& entryAt(const instgenattribute* st, int position) { return st->curr_fp_reg[slotOf(position)]; }
reg_flags flagsAt(const instgenattribute* st, int position) { return get_curr_fp_reg_flags(st, slotOf(position)); }

// Distance from the current instruction to the local's next use: base 40, meantime 12 and
// codeattr_idx 45 give 7. Without the tables, or for an index out of range, the answer is 0, which
// callers treat as unknown.
int nextUse(const instgenattribute* st, int local) {
  if (!st->meantime || !st->meantime_base || local < 0 || local >= st->minfo->nlocals) return 0;
  return st->meantime_base[local] + st->meantime[local] - st->codeattr_idx;
}

bool plainLocal(const oprnd& e) { return e.op_otype != OP_REGISTER && e.op_otype != OP_STACK; }

// fxch reaches other registers only through ST(0), so one of a and b must be the top. The table
// entries are swapped along with the values; the block-entry entries stay as they are.
void exchange(instgenattribute* st, int a, int b) {
  if (a == b) return;
  const int top = st->hw_fp_stack_top - 1;
  gen_fxch_regs(st, top, a == top ? b : a);
  swap_freg_entries(st, slotOf(a), slotOf(b), 0);
}

// Gives up the top register: an operand-stack value or a dirty local is
// stored, anything else popped.
void spilloutTop(instgenattribute* st) { _spillout_freg(st, slotOf(st->hw_fp_stack_top - 1), 0); }

// The register holds its local as an associated value.
bool associated(const instgenattribute* st, int position) { return (flagsAt(st, position) & RF_SPARE_A) != 0; }

}  // namespace

// Searches the block-entry entries, not the current ones, so the answer stays the same when the
// register has since been given to something else.
int has_fp_assoc_value(instgenattribute* st, const oprnd& op) { return find_init_fp_reg_of_oprnd(st, op) >= 0; }

int make_fp_stack_room(instgenattribute* st, const oprnd* op, int mode) {
  if ((op && is_fp_oprnd_in_reg(st, *op)) || !fullStack(st)) return -1;
  const int top = st->hw_fp_stack_top - 1;
  JIT_CHECK(top >= 0);
  const int n = st->fp_stack_top;
  JIT_CHECK(n <= 2);
  // At most one register may be hot (reserved by the generator at work); it must not be the one
  // evicted.
  int hot = -1;
  for (int p = top; p >= st->hw_fp_stack_bottom; --p)
    if (flagsAt(st, p) & RF_HOT) {
      JIT_CHECK(hot < 0);
      hot = p;
    }
  // Highest position below the n operand-stack values: with top 7 and n 1 the search for a victim
  // starts at 6.
  const int c0 = top - n;
  int victim = -1;
  // Where the walk over the plain cached locals stopped.
  int j = c0;
  // Here the entry at top - 2 is taken without comparing distances: it is the first one below both
  // the operand-stack values and a hot register next to them.
  if ((n == 1 && hot == top - 1) || (n == 2 && hot != top - 2)) {
    victim = top - 2;
  } else if (Is_no_meantime_minfo(st->minfo)) {
    // Without next-use distances: the deepest run of plain cached locals.
    for (; j >= st->hw_fp_stack_bottom; --j) {
      JIT_CHECK(plainLocal(entryAt(st, j)));
      if (associated(st, j)) break;
      victim = j;
    }
    if (mode == 0 && victim == hot && victim >= 0) victim = j == c0 ? victim - 1 : victim + 1;
  } else {
    int best = kNone, topMetric = kNone, metric = kNone;
    for (; j >= st->hw_fp_stack_bottom; --j) {
      const oprnd& e = entryAt(st, j);
      if (!plainLocal(e)) continue;
      if (associated(st, j)) break;
      if (mode != 0 || j != hot) {
        // A register without a valid value costs nothing to lose, so the walk ends here with a
        // distance that beats real ones.
        if (!(flagsAt(st, j) & RF_VALID)) {
          victim = j;
          best = 0xFFFF;
          break;
        }
        JIT_CHECK(is_op_local(e));
        metric = nextUse(st, e.op_offset);
        if (j == c0) topMetric = metric;
        // The strict comparison keeps the entry nearer the top when two distances are equal.
        if (victim < 0 || metric > best) {
          victim = j;
          best = metric;
        }
      }
    }
    // Tolerance for the comparisons below, larger the deeper the walk got: 7 when it passed the
    // bottom, 4 when it stopped at bottom + 2, 0 from bottom + 6 upwards.
    const int room = std::max(0, (st->hw_fp_stack_bottom - j) + 6);
    // With no operand-stack values c0 is the top itself, which can be given up without an
    // exchange. An invalid top gets 0x10000, which outranks even the 0xFFFF of an invalid register
    // further down.
    if (mode == 0 && n == 0) {
      int m = metric;
      if (!(flagsAt(st, top) & RF_VALID))
        m = 0x10000;
      else if (is_op_local(entryAt(st, top)) && entryAt(st, top).op_dunit)
        m = entryAt(st, top).op_dunit->meantime;
      if (m > 0) topMetric = m;
    }
    if (mode != 0) {
      if (op && op->op_dunit && op->op_dunit->meantime > 0) topMetric = op->op_dunit->meantime;
      // Keeps the cached locals unless one is needed clearly later than the incoming operand: with
      // topMetric 10 and room 7, a best of 17 answers -1 and 18 goes on.
      if (topMetric > 0 && best <= topMetric + room) return -1;
    } else if (topMetric > 0 && victim != c0 && room > 0 && best <= topMetric + room && c0 != hot) {
      victim = c0;
    }
  }
  // No victim in either order: none in modes 1 and 2, else the entry the
  // walk stopped at (the one below it when that is hot).
  if (victim < 0) {
    if (mode != 0) return -1;
    victim = j == hot ? j - 1 : j;
  }
  if (mode == 1) return victim == hot ? -1 : victim;
  JIT_CHECK(victim != hot);
  // Only the top can be stored or popped, so the victim changes places with it first. The former
  // top then waits at the victim's position.
  if (victim != top) exchange(st, top, victim);
  spilloutTop(st);
  if (mode == 0) {
    const int topNow = st->hw_fp_stack_top - 1;
    if (hot < 0 || hot < topNow) {
      // Brings the operand-stack value back up. With top 7 and victim 3 it went to 3; once 7 is
      // gone, exchanging 6 with 3 puts it on top again.
      if (n == 1 && topNow != victim) exchange(st, topNow, victim);
    } else {
      JIT_CHECK(hot > victim);
      if (hot == topNow) {
        exchange(st, topNow, topNow - 1);
        if (n == 1 && topNow - 1 != victim) exchange(st, topNow, victim);
      } else {
        JIT_CHECK(hot == topNow + 1);
        if (topNow != victim) exchange(st, topNow, victim);
      }
      // Renumbers without emitting code: the entries move up one position, the freed one goes to
      // the bottom slot, and both counters rise by one, so ST numbers are unchanged. This gives
      // the hot register its old position back: from 7 it was exchanged down to 6, and here it
      // becomes 7 again.
      for (int i = st->hw_fp_stack_bottom + 7; i >= st->hw_fp_stack_bottom + 1; --i)
        swap_freg_entries(st, slotOf(i), slotOf(i - 1), 0);
      ++st->hw_fp_stack_bottom;
      ++st->hw_fp_stack_top;
    }
    if (reg_dump_on()) dump_fp_registers(st, st->minfo->channels[CH_CODE]);
  }
  // The position as numbered before the eviction; after mode 0 another value may live there.
  return victim;
}

int alloc_fp_reg_room(instgenattribute* st, uint32_t reg_bit) {
  make_fp_stack_room(st, nullptr, 0);
  return _alloc_fp_reg(st, reg_bit, 0);
}

// Passing op lets an operand that is already in a register skip the eviction.
int get_rd_fp_oprnd_room(instgenattribute* st, const oprnd& op) {
  make_fp_stack_room(st, &op, 0);
  return _get_rd_fp_oprnd(st, op, 0, -1);
}

int get_wt_fp_oprnd_room(instgenattribute* st, const oprnd& op) {
  // For a local, null is passed, so a full stack loses an entry even when that local is already
  // cached.
  make_fp_stack_room(st, is_op_stack(op) ? &op : nullptr, 0);
  return get_wt_fp_oprnd(st, op, 0);
}

int check_fp_lastuse_oprnd(instgenattribute* st, const oprnd& op, int any) {
  if (!is_op_fp_kind(op) || has_fp_assoc_value(st, op) || !op.op_dunit) return 0;
  // The result is a truth value: with any set, its own value comes back, whatever the use tag
  // says.
  return any || Get_lastuse_tag(op.op_dunit->tag);
}

int is_fp_lastuse_oprnd(instgenattribute* st, const oprnd& op) { return check_fp_lastuse_oprnd(st, op, 0); }

int fp_local_stack_pos(instgenattribute* st, const oprnd& op) {
  // Validity is not asked for, so a register assigned to the operand counts even before it holds
  // the value.
  const int s = search_fp_reg_of_oprnd(st, op, 0);
  return s < 0 ? -1 : _freg_num(st, s);
}

int is_fp_oprnd_on_top(instgenattribute* st, const oprnd& op) {
  // Operand-stack operands answer 0 even when their value is in ST(0).
  if (is_op_stack(op)) return 0;
  const int p = fp_local_stack_pos(st, op);
  return p >= 0 && p == st->hw_fp_stack_top - 1;
}

void set_freg_temporary(instgenattribute* st, int position) {
  const int slot = slotOf(position);
  // Keeps the data type but drops the unit, and records the position rather than the slot. The
  // flags are left alone.
  st->curr_fp_reg[slot] = oprnd{OP_REGISTER, st->curr_fp_reg[slot].op_dtype, 0, position, nullptr};
}

void pop_fp_stack_entries(instgenattribute* st, int n) {
  // gen_fp_pop lowers hw_fp_stack_top itself and asserts on an empty stack, so the bound is tested
  // before each pop: n 3 with two entries pops two.
  for (int k = 0; k < n && st->hw_fp_stack_top > st->hw_fp_stack_bottom; ++k) gen_fp_pop(st);
}

}  // namespace torvane
