// Integer operands into registers for the generators: for reading, into a
// register of a prescribed set, as a scratch copy the instruction may
// overwrite; and what a generator tells the manager afterwards: which
// register now holds an operand, which it no longer needs, which cached
// values a call destroys.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace torvane {

namespace {

constexpr reg_flags kPatternMask = RF_IN_USE | RF_HOT | RF_VALID | RF_LAZY | RF_DIRTY | RF_REMAT | RF_WRITE_FIRST |
                                   RF_SPARE_A | RF_SPARE_S;
constexpr reg_flags kStackEntry = RF_USED | RF_IN_USE | RF_HOT | RF_VALID | RF_DIRTY;
constexpr reg_flags kCleanLocal = RF_USED | RF_IN_USE | RF_HOT | RF_VALID;
constexpr reg_flags kConstant = RF_USED | RF_IN_USE | RF_HOT | RF_VALID | RF_REMAT;
constexpr reg_flags kWork = RF_USED | RF_IN_USE | RF_HOT | RF_VALID;


void setPattern(instgenattribute* st, int r, reg_flags pattern) {
  set_curr_int_reg_flags(st, r, (get_curr_int_reg_flags(st, r) & ~kPatternMask) | pattern);
}

void associate(instgenattribute* st, int r, const oprnd& op, reg_flags pattern) {
  _invalidate_iregs(st, r, op);
  st->curr_int_reg[r] = op;
  setPattern(st, r, pattern);
}

void makeWork(instgenattribute* st, int r) {
  st->curr_int_reg[r] = oprnd{OP_REGISTER, DATA_INT, 0, r, nullptr};
  setPattern(st, r, kWork);
}

void makeVacant(instgenattribute* st, int r) {
  st->curr_int_reg[r] = vacant_oprnd();
  set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) & RF_USED);
}

void raiseStackTop(instgenattribute* st, const oprnd& op) {
  if (is_op_stack(op) && st->int_stack_top < op.op_offset + 1) st->int_stack_top = op.op_offset + 1;
}

// A new register's content by the operand's kind.
void take(instgenattribute* st, int r, const oprnd& op, int is_dest) {
  if (is_op_stack(op)) {
    if (op.op_offset < st->int_stack_top) {
      associate(st, r, op, kStackEntry);
    } else {
      JIT_CHECK(is_dest);
      oprnd entry = op;
      entry.op_dunit = nullptr;
      associate(st, r, entry, kStackEntry);
      raiseStackTop(st, op);
    }
  } else if (is_op_local(op)) {
    associate(st, r, op, kCleanLocal);
  } else {
    JIT_CHECK(is_op_immediate(op) || is_op_address(op));
    associate(st, r, op, kConstant);
  }
}

// A work form's stack entry: the instruction redefines a live entry in
// place.
void takeLive(instgenattribute* st, int r, const oprnd& op) {
  JIT_CHECK_TEXT(op.op_offset < st->int_stack_top, "int_stack_is_live(op_offset(op))");
  associate(st, r, op, kStackEntry);
}

// A stack entry no register holds has no load: it is only ever obtained
// as a destination.
void load(instgenattribute* st, int r, const oprnd& op, int is_dest) {
  if (is_dest) return;
  JIT_CHECK_TEXT(!is_op_stack(op), "0");
  if (is_op_address(op)) {
    gen_move_ireg_imm(st, r, op.op_offset);
    return;
  }
  _load_int_oprnd(st, r, op);
}

uint32_t colourOf(const oprnd& op) {
  return is_op_local(op) && op.op_dunit ? uint32_t(op.op_dunit->byte1) & ALL_INT_REGS : 0;
}

// The entry line of an operand access: the operand, then the operation's
// own values (format gives their names).
template <typename... A>
void traceIn(instgenattribute* st, const char* format, const oprnd& op, A... values) {
  if (reg_trace_on())
    jit_pass_code_printf(st, format, shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), values...);
}
int traceOut(instgenattribute* st, const char* name, int r) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: %s, returns ireg[%2d]\n", name, r);
  if (reg_dump_on()) dump_int_registers(st, st->minfo->channels[CH_CODE]);
  return r;
}

void lock(instgenattribute* st, int r) {
  set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) | RF_IN_USE | RF_HOT | RF_USED);
}

// The register that now holds a local for a read becomes the preference of
// the later definitions of that local in its web, as a destination's does.
void passOnRead(instgenattribute* st, const oprnd& op, int is_dest, int r) {
  if (!is_dest && is_op_local(op) && op.op_dunit && st->minfo && st->minfo->bb_to_dfs_map)
    propagate_reg_web(st, r, op.op_dunit, st->curr_bbidx);
}

// Moves r0's content to r (emitting the move when r0 holds a value).
void moveEntry(instgenattribute* st, int r, int r0, int is_dest) {
  if (!is_dest && is_ireg_real(st, r0)) gen_move_ireg(st, r, r0);
  copy_ireg_entry(st, r, r0, 0);
}

// Makes room in victim v for r0's content by moving v's own content to a
// free register outside r0 and the non-escape set, then r0 into v; false
// when no register can take v's content.
bool moveThroughRefuge(instgenattribute* st, int r0, int v, uint32_t non_escape_regs, int is_dest) {
  const int refuge = _search_free_ireg(st, ALL_INT_REGS & ~(1u << r0) & ~non_escape_regs, &st->curr_int_reg[v], 3);
  if (refuge < 0) return false;
  moveEntry(st, refuge, v, 0);
  moveEntry(st, v, r0, is_dest);
  makeVacant(st, r0);
  return true;
}

// Writes v's content back to memory and moves r0's content into v.
void writeBackAndMoveInto(instgenattribute* st, int v, int r0, int is_dest) {
  _spillout_ireg(st, v, 0);
  moveEntry(st, v, r0, is_dest);
}

}  // namespace

int _get_rd_int_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int pref_reg) {
  JIT_CHECK(is_op_int_kind(op));
  traceIn(st, "REG: _get_rd_int_oprnd, op=[%c%c %2d], pref_regs=%x, is_dest=%d\n", op, unsigned(pref_reg), is_dest);
  uint32_t pref = ALL_INT_REGS;
  if (const uint32_t c = colourOf(op)) pref = c;
  int r = _find_int_oprnd_reg(st, op, is_dest);
  if (r >= 0) {
    raiseStackTop(st, op);
  } else {
    r = -1;
    if (pref_reg >= 0 && ((pref >> pref_reg) & 1)) r = _search_free_ireg(st, 1u << pref_reg, &op, 0);
    if (r < 0) r = _search_free_ireg(st, pref, &op, 0);
    if (r < 0) r = _alloc_free_ireg(st, ALL_INT_REGS, 0, &op, 0);
    load(st, r, op, is_dest);
    take(st, r, op, is_dest);
  }
  lock(st, r);
  passOnRead(st, op, is_dest, r);
  return traceOut(st, "_get_rd_int_oprnd", r);
}

int _set_rd_int_oprnd(instgenattribute* st, const oprnd& op, uint32_t reg_bit, uint32_t non_escape_regs, int is_dest) {
  JIT_CHECK(is_op_int_kind(op));
  JIT_CHECK_TEXT((reg_bit & ALL_INT_REGS) != 0, "reg_bit_ok(reg_bit)");
  traceIn(st, "REG: _set_rd_int_oprnd, op=[%c%c %2d], reg_bit=0x%x, non_escape_regs=0x%x, is_dest=%d\n", op,
          unsigned(reg_bit), unsigned(non_escape_regs), is_dest);
  uint32_t preferable = reg_bit;
  if (const uint32_t c = colourOf(op)) {
    // A colour that shares no register with the set asked for is only noted.
    if (reg_dump_on() && st->minfo->channels[CH_CODE] && !is_dest && !(c & reg_bit & 0x7f)) {
      const methodblock* mb = st->minfo->mb_back_chain;
      jit_pass_code_printf(st, "%s.%s%s (%d,%d) : WRONG COLOR! lvidx=%d, color=%x, request=%x\n", mb->fb.clazz->name,
                           mb->fb.name, mb->fb.signature, int(st->curr_bbidx), int(st->codeattr_idx),
                           int(op.op_offset), unsigned(c), unsigned(reg_bit));
    }
    preferable = reg_bit & c;
  }
  int r = _find_int_oprnd_reg(st, op, is_dest);
  if (r < 0) {
    if (preferable && _search_free_ireg(st, preferable, &op, 0) >= 0)
      r = _alloc_free_ireg(st, preferable, non_escape_regs, &op, 0);
    else
      r = _alloc_free_ireg(st, reg_bit, non_escape_regs, &op, 0);
    load(st, r, op, is_dest);
    take(st, r, op, is_dest);
  } else if (!((reg_bit >> r) & 1)) {
    const int r0 = r;
    int f = preferable ? _search_free_ireg(st, preferable, &op, 0) : -1;
    if (f < 0 && (reg_bit & ~preferable)) f = _search_free_ireg(st, reg_bit & ~preferable, &op, 0);
    if (f >= 0) {
      moveEntry(st, f, r0, is_dest);
      if (!is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r0))
        makeVacant(st, r0);
      else
        JIT_CHECK(is_op_immediate(op));
      r = f;
    } else {
      int v = preferable ? spillout_candidate_ireg(st, preferable, &op, 1) : -1;
      if (v < 0) v = spillout_candidate_ireg(st, reg_bit, &op, 0);
      const bool r0Hot = is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r0);
      if (moveThroughRefuge(st, r0, v, non_escape_regs, is_dest)) {
        r = v;
      } else if (!r0Hot && !is_op_local(st->curr_int_reg[v]) && !((non_escape_regs >> r0) & 1)) {
        _swap_assoc_value_iregs(st, r0, 1u << v, &op);
        r = search_int_reg_of_oprnd(st, op, 0);
      } else {
        writeBackAndMoveInto(st, v, r0, is_dest);
        if (!is_op_immediate(op) || !r0Hot) makeVacant(st, r0);
        r = v;
      }
    }
    raiseStackTop(st, op);
  } else {
    raiseStackTop(st, op);
  }
  lock(st, r);
  passOnRead(st, op, is_dest, r);
  return traceOut(st, "_set_rd_int_oprnd", r);
}

int get_wt_int_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int as_work) {
  JIT_CHECK(is_op_int_kind(op));
  JIT_CHECK(as_work);
  traceIn(st, "REG: get_wt_int_oprnd, op=[%c%c %2d], is_dest=%d, as_work=%d\n", op, is_dest, as_work);
  if (reg_dump_on()) dump_int_registers(st, st->minfo->channels[CH_CODE]);
  int r = _find_int_oprnd_reg(st, op, is_dest);
  if (r < 0 && is_op_local(op) && !is_dest && count_free_int_regs(st, ALL_INT_REGS) >= 2) {
    // Room for two: the local is loaded once, a copy stays cached for its
    // later reads and the loaded register is handed out as the work one.
    const int r1 = _alloc_free_ireg(st, ALL_INT_REGS, 0, &op, 0);
    load(st, r1, op, 0);
    associate(st, r1, op, kCleanLocal);
    set_curr_int_reg_flags(st, r1, get_curr_int_reg_flags(st, r1) & ~RF_HOT);
    const int r2 = _alloc_free_ireg(st, ALL_INT_REGS & ~(1u << r1), 0, &op, 0);
    gen_move_ireg(st, r2, r1);
    makeWork(st, r2);
    swap_ireg_entries(st, r1, r2, 0);
    r = r1;
  } else if (r < 0) {
    r = _alloc_free_ireg(st, ALL_INT_REGS, 0, &op, 0);
    load(st, r, op, is_dest);
    if (is_op_stack(op))
      takeLive(st, r, op);
    else
      makeWork(st, r);
  } else if (is_op_stack(op)) {
    raiseStackTop(st, op);
  } else if (is_op_local(op)) {
    const int i = int_local_tbl_index(st, op.op_offset, 0);
    const bool fewUses = !st->int_local_tbl || i < 0 || st->int_local_tbl[i].cnt < 2;
    if (count_free_int_regs(st, ALL_INT_REGS & ~(1u << r)) == 0 || fewUses) {
      set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) & ~RF_HOT);
      _spillout_ireg(st, r, 0);
      makeWork(st, r);
    } else {
      const int r0 = r;
      r = _alloc_free_ireg(st, ALL_INT_REGS & ~(1u << r0), 0, nullptr, 0);
      if (!is_dest && is_ireg_real(st, r0)) gen_move_ireg(st, r, r0);
      makeWork(st, r);
    }
  } else {
    st->curr_int_reg[r] = oprnd{OP_REGISTER, DATA_INT, 0, r, nullptr};
  }
  lock(st, r);
  return traceOut(st, "get_wt_int_oprnd", r);
}

int set_wt_int_oprnd(instgenattribute* st, const oprnd& op, uint32_t reg_bit, uint32_t non_escape_regs, int is_dest,
                     int as_work) {
  JIT_CHECK(is_op_int_kind(op));
  JIT_CHECK_TEXT((reg_bit & ALL_INT_REGS) != 0, "reg_bit_ok(reg_bit)");
  JIT_CHECK(as_work);
  traceIn(st,
          "REG: set_wt_int_oprnd, op=[%c%c %2d], reg_bit=0x%x, non_escape_regs=0x%x, is_dest=%d, as_work=%d\n", op,
          unsigned(reg_bit), unsigned(non_escape_regs), is_dest, as_work);
  int r = _find_int_oprnd_reg(st, op, is_dest);
  if (r < 0) {
    r = _alloc_free_ireg(st, reg_bit, non_escape_regs, &op, 0);
    load(st, r, op, is_dest);
    if (is_op_stack(op))
      takeLive(st, r, op);
    else
      makeWork(st, r);
  } else if (!((reg_bit >> r) & 1)) {
    const int r0 = r;
    if (is_op_stack(op)) {
      // The entry itself moves into the set, whatever r0's hot bit: a free
      // register takes it, else a victim's register after the victim is
      // moved aside, written back or exchanged with r0.
      r = _search_free_ireg(st, reg_bit, &op, 0);
      if (r >= 0) {
        moveEntry(st, r, r0, is_dest);
        makeVacant(st, r0);
      } else {
        const int v = spillout_candidate_ireg(st, reg_bit, &op, 0);
        r = v;
        if (moveThroughRefuge(st, r0, v, non_escape_regs, is_dest)) {
          // v now holds the entry.
        } else if (is_op_local(st->curr_int_reg[v]) || ((non_escape_regs >> r0) & 1)) {
          writeBackAndMoveInto(st, v, r0, is_dest);
          makeVacant(st, r0);
        } else {
          _swap_assoc_value_iregs(st, r0, 1u << v, &op);
          r = search_int_reg_of_oprnd(st, op, 0);
        }
      }
      raiseStackTop(st, op);
    } else {
      r = _alloc_free_ireg(st, reg_bit & ~(1u << r0), non_escape_regs, &op, 0);
      if (!is_dest && is_ireg_real(st, r0)) gen_move_ireg(st, r, r0);
      makeWork(st, r);
    }
  } else if (is_op_stack(op)) {
    raiseStackTop(st, op);
  } else {
    const int i = is_op_local(op) ? int_local_tbl_index(st, op.op_offset, 0) : -1;
    const bool fewUses = !is_op_local(op) || !st->int_local_tbl || i < 0 || st->int_local_tbl[i].cnt < 2;
    if (count_free_int_regs(st, reg_bit & ~(1u << r)) == 0 || fewUses) {
      set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) & ~RF_HOT);
      _spillout_ireg(st, r, 0);
      makeWork(st, r);
    } else {
      const int r0 = r;
      r = _alloc_free_ireg(st, reg_bit & ~(1u << r0), non_escape_regs, &op, 0);
      if (!is_dest && is_ireg_real(st, r0)) gen_move_ireg(st, r, r0);
      makeWork(st, r);
    }
  }
  lock(st, r);
  return traceOut(st, "set_wt_int_oprnd", r);
}

int _alloc_int_reg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _alloc_int_reg, reg_bit=0x%x, non_escape_regs=0x%x\n", reg_bit, non_escape_regs);
  const int r = _alloc_free_ireg(st, reg_bit, non_escape_regs, nullptr, 0);
  makeWork(st, r);
  return r;
}

void _free_int_reg(instgenattribute* st, int reg, int invalidate, uint32_t invalid_regs, int spill) {
  JIT_CHECK(reg_idx_ok(reg));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _free_int_reg, ireg[%2d], invalidate=%d, invalid_regs=%x, spill=%d\n", reg, invalidate,
                         invalid_regs, spill);
  set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) & ~RF_HOT);
  const oprnd& e = st->curr_int_reg[reg];
  if (e.op_otype == OP_REGISTER) {
    makeVacant(st, reg);
    return;
  }
  if (invalidate && ((invalid_regs >> reg) & 1)) {
    if (spill) _spillout_ireg(st, reg, 0);
    makeVacant(st, reg);
  }
}

void check_hidden_stack_assoc(instgenattribute* st, bool x87) {
  // Outside the sizing pass (and in it too with a debug pass setting of 1
  // or less), only these quadruples give an operand-stack entry a register.
  if (st->pass == 1 && gDebug.passLimit > 1) return;
  const int bbidx = st->curr_bbidx;
  if (bbidx < 1 || bbidx >= st->minfo->n_bb - 1 || st->codeattr_idx < 0) return;
  const bbattribute* bb = st->BB_tbl[bbidx];
  if (!bb->code || st->codeattr_idx >= bb->n_code) return;
  const int opc = quad_opcode(bb->code[st->codeattr_idx]);
  static constexpr int kIntQuads[] = {OPC_IARGCOPY, OPC_LARGCOPY, OPC_AARGCOPY, OPC_L2F,
                                      OPC_I2F,      OPC_I2D,      OPC_L2D};
  static constexpr int kFpQuads[] = {OPC_F2D, OPC_D2F, OPC_F2I, OPC_F2L, OPC_D2I, OPC_D2L};
  const int* begin = x87 ? std::begin(kFpQuads) : std::begin(kIntQuads);
  const int* end = x87 ? std::end(kFpQuads) : std::end(kIntQuads);
  if (std::find(begin, end, opc) != end) return;
  const methodblock* mb = st->mb ? st->mb : st->minfo->mb_back_chain;
  // On the error stream: the standard output is the Java program's own.
  fprintf(stderr, "Warning: hidden assoc to stack is found: %s.%s%s [%d,%d]\n", mb->fb.clazz->name, mb->fb.name,
          mb->fb.signature, bbidx, int(st->codeattr_idx));
  fflush(stderr);
  jit_internal_error("hidden stack association", __FILE__, __LINE__);
}

bool writes_local_through(const instgenattribute* st, int local) {
  const bbattribute* bb = st->BB_tbl && st->curr_bbidx > 0 ? st->BB_tbl[st->curr_bbidx] : nullptr;
  return bb && (bb->attr & BBATTR_IN_TRY) && is_write_thru_local(st->minfo, local);
}

void _assoc_int_oprnd(instgenattribute* st, const oprnd& op, int reg, int write_thru, int with_self) {
  JIT_CHECK(reg_idx_ok(reg));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _assoc_int_oprnd, op=[%c%c %2d], ireg[%2d], write_thru=%d, with_self=%d\n",
                         shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), reg, write_thru, with_self);
  if (is_op_vacant(op)) return;
  JIT_CHECK(is_op_int_kind(op));
  if (is_op_stack(op)) {
    check_hidden_stack_assoc(st, false);
    JIT_CHECK(op.op_offset >= 0);
  }
  // A local taking the place of a stack entry ends that entry.
  if (is_op_local(op) && is_op_stack(st->curr_int_reg[reg]) && st->int_stack_top > 0) --st->int_stack_top;
  _invalidate_iregs(st, reg, op);
  raiseStackTop(st, op);
  const reg_flags old = get_curr_int_reg_flags(st, reg);
  st->curr_int_reg[reg] = held_entry(op);
  reg_flags f = (old & ~kPatternMask) | RF_USED | RF_IN_USE | RF_VALID;
  if (with_self) {
    // The value is the one the register held: its memory state stays.
    f |= old & (RF_DIRTY | RF_REMAT);
  } else if (!is_op_immediate(op)) {
    f |= RF_DIRTY;
  }
  if (!with_self && is_op_local(op) && (write_thru || ((f & RF_DIRTY) && writes_local_through(st, op.op_offset)))) {
    gen_move_local_ireg(st, op.op_offset, reg, 0, 0);
    f &= ~RF_DIRTY;
  }
  set_curr_int_reg_flags(st, reg, f);
  // Only the three lowest operand-stack entries stay in registers.
  if (is_op_stack(op) && op.op_offset >= 3) {
    _spillout_ireg(st, reg, 0);
    makeVacant(st, reg);
  }
}

void invalidate_lastuse_reg(instgenattribute* st, const oprnd& op) {
  if (!op.op_dunit || !Get_lastuse_tag(op.op_dunit->tag)) return;
  if (!is_op_local(op) && !is_op_stack(op)) return;
  const int r = search_int_reg_of_oprnd(st, op, 0);
  if (r < 0 || is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r)) return;
  makeVacant(st, r);
}

int _spillout_int_oprnd(instgenattribute* st, const oprnd& op, int invalidate, int long_opt) {
  JIT_CHECK(is_op_int_kind(op));
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _spillout_int_oprnd, op=[%c%c %2d], invalidate_local=%d, long_opt=%d\n",
                         shown(op.op_otype), shown(op.op_dtype), int(op.op_offset), invalidate, long_opt);
  const int slot = operand_frame_slot(op);
  const int r = search_int_reg_of_oprnd(st, op, 0);
  if (r < 0) return slot;
  JIT_CHECK(!is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r));
  _spillout_ireg(st, r, 0);
  // A local stays cached unless asked; any other operand leaves.
  if (invalidate || !is_op_local(op)) makeVacant(st, r);
  return slot;
}

namespace {
int orderWeight(const oprnd& op) {
  if (is_op_immediate(op)) return 0;
  if (is_op_stack(op)) return 2;
  if (is_op_local(op)) return 3;
  return 4;
}
}  // namespace

void reorder_commutative_int_oprnds(instgenattribute* st, oprnd** op_wt, oprnd** op_rd) {
  JIT_CHECK(is_op_int_kind(**op_wt) && is_op_int_kind(**op_rd));
  JIT_CHECK(!is_op_register(**op_wt) && !is_op_register(**op_rd));
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: reorder_commutative_int_oprnds\n");
  if (orderWeight(**op_wt) < orderWeight(**op_rd)) std::swap(*op_wt, *op_rd);
}

void reorder_commutative_fp_oprnds(instgenattribute*, oprnd**, oprnd**) {}

void reorder_commutative_oprnds(instgenattribute* st, oprnd** op_wt, oprnd** op_rd) {
  const bool ints = is_op_int_kind(**op_wt) && is_op_int_kind(**op_rd);
  JIT_CHECK(ints || (is_op_fp_kind(**op_wt) && is_op_fp_kind(**op_rd)));
  if (ints)
    reorder_commutative_int_oprnds(st, op_wt, op_rd);
  else
    reorder_commutative_fp_oprnds(st, op_wt, op_rd);
}

}  // namespace torvane
