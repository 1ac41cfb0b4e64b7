// Register search, allocation and spilling, integer side: a free register
// under the current quadruple's preference, or a victim whose value is
// written back (or escapes into another free register) before the
// register is handed over.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {
namespace {

constexpr uint32_t ALL_REG = 0xFFFF;
// RF_USED survives so that a register handed out once stays marked as used after its value is
// gone.
constexpr reg_flags kFreedFlags = RF_USED;  // what a freed register keeps


bool isIntType(char type) {
  return type == DATA_INT || type == DATA_OBJECT || type == DATA_LONG_LOW || type == DATA_LONG_HIGH;
}

// The register byte of the quadruple being generated; none in the entry
// and exit pseudo-blocks or past the block's last quadruple.
uint32_t quadRegisterByte(const instgenattribute* st) {
  // A zero byte has a different effect in each preference mode of _search_free_ireg: modes 1 and 3
  // then prefer all integer registers, mode 2 prefers none and takes the lowest free one, and mode
  // 4 finds nothing unless the loop match succeeds.
  const int b = st->curr_bbidx;
  if (b <= 0 || b >= st->minfo->n_bb - 1) return 0;
  const bbattribute* bb = st->BB_tbl[b];
  if (st->codeattr_idx < 0 || st->codeattr_idx >= bb->n_code || !bb->code) return 0;
  return bb->code[st->codeattr_idx]->q.constrained_regs;
}

// Quadruples to the local's next use.
int meantimeDistance(const instgenattribute* st, int local) {
  // The sum of base and meantime is an index in the block, from which the current quadruple's
  // index is taken: base 10, meantime 5 and index 8 give 7. Without the tables, or for a local out
  // of range, the result is 0, which reads as an immediate use and makes the local a poor victim.
  if (!st->meantime || !st->meantime_base || local < 0 || local >= st->minfo->nlocals) return 0;
  return st->meantime_base[local] + st->meantime[local] - st->codeattr_idx;
}

// A local without a table entry weighs 0, so scanVictim gives it up before locals with a positive
// weight.
int localCount(const instgenattribute* st, int local) {
  const int i = int_local_tbl_index(st, local, 0);
  return i < 0 ? 0 : st->int_local_tbl[i].cnt;
}

// Bookkeeping only: no code is emitted and nothing is stored. The value must already have been
// written back or moved, because the entry that says what the register holds is lost here.
void freeIreg(instgenattribute* st, int reg) {
  st->curr_int_reg[reg] = vacant_oprnd();
  set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) & kFreedFlags);
}

void opText(const oprnd* op, char (&text)[3]) {
  text[0] = op ? shown(op->op_otype) : '-';
  text[1] = op ? shown(op->op_dtype) : '-';
  text[2] = 0;
}

}  // namespace

// The result is null outside a valid loop and also when the loop table, the loop's record or its
// back-edge block is absent. Callers have to test both this pointer and its reg_info before they
// use the state.
const bbattribute* loop_bwd_entry_bbattr(instgenattribute* st, int bbidx) {
  const bbattribute* bb = st->BB_tbl[bbidx];
  if (!within_valid_loop(bb) || !st->loop_tbl) return nullptr;
  const loopinformation* loop = st->loop_tbl[bb->loop_id];
  if (!loop) return nullptr;
  const loopattribute* innermost = innermost_loop_level(loop);
  return innermost ? innermost->bwd : nullptr;
}

// inner[0] is used only with a nest level above 1 and a non-null inner table; otherwise the outer
// level stands in. The result can be null when that entry is null.
const loopattribute* innermost_loop_level(const loopinformation* loop) {
  return loop->inner && loop->nest_level > 1 ? loop->inner[0] : loop->outer;
}

// Does nothing. _alloc_free_freg calls it before the first push onto an empty x87 stack when x87
// locals are cached, and checks right afterwards that the operand-stack depth is 0.
void fp_stack_entry_hook(instgenattribute*) {}

// Finds a register but does not reserve it; the caller must set the in-use flag before searching
// again. Mode 0 has no preference, modes 1 and 3 prefer registers outside the quadruple's byte,
// modes 2 and 4 those inside it. Modes 3 and 4 are strict and return -1 rather than fall back.
int _search_free_ireg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int pref_mode) {
  JIT_CHECK_TEXT(reg_bit != 0, "reg_bit_ok(reg_bit)");
  JIT_CHECK(pref_mode >= 0 && pref_mode <= 4);
  uint32_t pref = 0xFFFFFFFFu;
  if (pref_mode != 0) {
    const uint32_t byte = quadRegisterByte(st);
    // With byte 0x03, modes 1 and 3 give pref 0xFC, so the scan prefers registers 2 and up. If
    // register 0 is the only free one, mode 1 returns it as the fallback while mode 3 returns -1.
    pref = (pref_mode == 1 || pref_mode == 3) ? (~byte & 0xFF) : byte;
  }
  const bool strict = pref_mode >= 3;
  if (reg_trace_on()) {
    char t[3];
    opText(op, t);
    jit_pass_code_printf(st, "REG: _search_free_ireg, reg_bit=0x%x, pref=%x, pref_mode=%d, preg_first=%d, op=[%c%c %2d]\n",
                         reg_bit, pref, pref_mode, 0, t[0], t[1], op ? int(op->op_offset) : -1);
  }
  // Inside a loop, the register that holds this operand at the back edge comes first, so that the
  // value already sits where the loop expects it. The match must be in reg_bit and free, but it is
  // taken without looking at pref, even in the strict modes.
  if (op && within_valid_loop(st->BB_tbl[st->curr_bbidx])) {
    const bbattribute* bwd = loop_bwd_entry_bbattr(st, st->curr_bbidx);
    if (bwd && bwd->reg_info && !is_op_fp_kind(*op)) {
      const int r = reg_info_search_int_reg_of_oprnd(bwd->reg_info, *op, 0);
      if (r >= 0 && is_ireg_in_reg_bit(reg_bit, r) && !is_ireg_in_use(st, r)) {
        if (reg_trace_on()) jit_pass_code_printf(st, "REG: _search_free_ireg, returns ireg[%2d] (1)\n", r);
        return r;
      }
    }
  }
  int fallback = -1;
  int found = -1;
  // The scan stops at the first preferred register. The lowest free register outside the
  // preference is remembered on the way and is used only if no preferred one turns up.
  for (int r = 0; r < NUMBER_OF_INT_REG && found < 0; ++r) {
    if (!is_ireg_in_reg_bit(reg_bit, r) || is_ireg_in_use(st, r)) continue;
    if (is_ireg_in_reg_bit(pref, r))
      found = r;
    else if (!strict && fallback < 0)
      fallback = r;
  }
  if (found < 0) found = fallback;
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _search_free_ireg, returns ireg[%2d]\n", found);
  return found;
}

namespace {
// Both helpers test the in-use bits of a status and return -1 when nothing fits. For reg_bit 0x0E
// with in-use bits 0x02, this one returns 2 and highestFree returns 3.
int lowestFree(const reg_status& status, uint32_t reg_bit, int n) {
  for (int r = 0; r < n; ++r)
    if (is_ireg_in_reg_bit(reg_bit, r) && !is_ireg_in_reg_bit(status.in_use, r)) return r;
  return -1;
}
int highestFree(const reg_status& status, uint32_t reg_bit, int n) {
  for (int r = n - 1; r >= 0; --r)
    if (is_ireg_in_reg_bit(reg_bit, r) && !is_ireg_in_reg_bit(status.in_use, r)) return r;
  return -1;
}
}  // namespace

// Searches the recorded state r, not the generator's current registers; st serves the trace alone.
// Nothing is marked in r, so repeating the call gives the same answer until the caller updates the
// record.
int _reg_info_search_free_ireg(instgenattribute* st, const register_info* r, const oprnd*, uint32_t reg_bit) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _reg_info_search_free_ireg, reg_bit=0x%x\n", reg_bit);
  return lowestFree(r->curr_int_reg_status, reg_bit, NUMBER_OF_INT_REG);
}
int _reg_info_search_free_freg(instgenattribute* st, const register_info* r, const oprnd*, uint32_t reg_bit) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _reg_info_search_free_freg, reg_bit=0x%x\n", reg_bit);
  return highestFree(r->curr_fp_reg_status, reg_bit, NUMBER_OF_FP_WORK_REG);
}
// Same search as _reg_info_search_free_ireg, but over the record's initial status instead of its
// current one. The two can differ as soon as the record's current status has changed.
int _reg_info_search_init_free_ireg(instgenattribute* st, const register_info* r, const oprnd*, uint32_t reg_bit) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _reg_info_search_init_free_ireg, reg_bit=0x%x\n", reg_bit);
  return lowestFree(r->init_int_reg_status, reg_bit, NUMBER_OF_INT_REG);
}
int _reg_info_search_init_free_freg(instgenattribute* st, const register_info* r, const oprnd*, uint32_t reg_bit) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _reg_info_search_init_free_freg, reg_bit=0x%x\n", reg_bit);
  return highestFree(r->init_fp_reg_status, reg_bit, NUMBER_OF_FP_WORK_REG);
}

namespace {

// A value may move to another register unless the block's loop keeps the
// operand in this very register at its back edge (then it is spilled), or
// the loop's back-edge state is unknown.
template <class KeptHere>
int escapable(instgenattribute* st, bool rightType, KeptHere keptHere) {
  if (!rightType) return 0;
  if (!within_valid_loop(st->BB_tbl[st->curr_bbidx])) return 1;
  const bbattribute* bwd = loop_bwd_entry_bbattr(st, st->curr_bbidx);
  if (!bwd || !bwd->reg_info) return 0;
  return keptHere(*bwd->reg_info) ? 0 : 1;
}

}  // namespace

// The operand blocks the move only if the back edge has it in this same register. If the back edge
// keeps it in another register, or not at all, the value may still move.
int is_int_reg_escapable(instgenattribute* st, int reg) {
  JIT_CHECK(reg_idx_ok(reg));
  return escapable(st, isIntType(st->curr_int_reg[reg].op_dtype), [&](const register_info& r) {
    return is_ireg_in_use(&r, reg) && same_oprnd(r.curr_int_reg[reg], st->curr_int_reg[reg]);
  });
}

// The index is a slot of curr_fp_reg, not an x87 stack position; callers holding a position must
// reduce it first.
int is_fp_reg_escapable(instgenattribute* st, int reg) {
  JIT_CHECK(freg_idx_ok(reg));
  const char type = st->curr_fp_reg[reg].op_dtype;
  return escapable(st, type == DATA_FLOAT || type == DATA_DOUBLE, [&](const register_info& r) {
    return is_freg_in_use(&r, reg) && same_oprnd(r.curr_fp_reg[reg], st->curr_fp_reg[reg]);
  });
}

namespace {

// The victim scan of one register file: `order` lists the indexes in scan
// order, `count` gives a local's weight in the file's local table.
struct victim_scan {
  // Entries and status point into the live state and are not copies, so a scan must finish before
  // anything changes the registers.
  const oprnd* entries;
  const reg_status* status;
  const int* order;
  int n;
  int (*count)(const instgenattribute*, int);  // null without a local table
};

int fpLocalCount(const instgenattribute* st, int local) {
  const int i = fp_local_tbl_index(st, local, 0);
  return i < 0 ? 0 : st->fp_local_tbl[i].cnt;
}

// The register whose content is the cheapest to give up: a local preferred
// by op's colour with the farthest next use; else the first immediate or
// empty register, else the local with the farthest next use (or the lowest
// weight) clean before dirty, else the deepest stack slot. Hot registers
// and registers outside reg_bit are passed over; -1 for none.
int scanVictim(const instgenattribute* st, const victim_scan& f, uint32_t reg_bit, const oprnd* op) {
  // Without an operand or its op_dunit the mask is 0, no register counts as preferred, and the
  // class ranking below decides alone.
  const uint32_t preferred = op && op->op_dunit ? op->op_dunit->byte1 : 0;
  const bool meantime = !Is_no_meantime_minfo(st->minfo);
  int candidate = -1, kept = 0, best = 0, stackOffset = 0;
  bool bestDirty = false, havePreferred = false;
  for (int k = 0; k < f.n; ++k) {
    const int r = f.order[k];
    // Hot registers are skipped even when they are the only ones left, so a scan can come back
    // with -1 although reg_bit is not empty.
    if (!is_ireg_in_reg_bit(reg_bit, r) || is_ireg_in_reg_bit(f.status->hot, r)) continue;
    const oprnd& e = f.entries[r];
    JIT_CHECK_TEXT(e.op_otype != OP_REGISTER, "!is_op_register(op)");
    const bool dirty = is_ireg_in_reg_bit(f.status->dirty, r);
    const bool local = e.op_otype == OP_LOCAL;
    if (is_ireg_in_reg_bit(preferred, r) && local && meantime) {
      const int d = meantimeDistance(st, e.op_offset);
      if (!havePreferred || d > best || (d == best && bestDirty && !dirty)) {
        candidate = r;
        best = d;
        bestDirty = dirty;
      }
      havePreferred = true;
      continue;
    }
    // A higher class replaces a lower one whatever its distance or weight. With a stack value in
    // register 0, a local in 1 and an immediate in 2, none of them preferred or hot, the candidate
    // goes from 0 to 1 to 2. Class 4 has no tie rule below, so its first register stays.
    const int cls = e.op_otype == OP_STACK ? 2 : local ? 3 : 4;
    if (cls > kept) {
      candidate = r;
      kept = cls;
      if (cls == 2) stackOffset = e.op_offset;
      if (cls == 3) {
        bestDirty = dirty;
        if (meantime)
          best = meantimeDistance(st, e.op_offset);
        else if (f.count)
          best = f.count(st, e.op_offset);
      }
    } else if (cls == kept && cls == 2) {
      // A smaller offset lies deeper in the operand stack: after offset 5, a register holding
      // offset 2 takes over.
      if (e.op_offset < stackOffset) {
        candidate = r;
        stackOffset = e.op_offset;
      }
    } else if (cls == kept && cls == 3) {
      if (meantime) {
        const int d = meantimeDistance(st, e.op_offset);
        // On equal distance a clean register beats a dirty one because giving it up needs no
        // store. For distances 3 dirty, 7 clean and 7 dirty, in that order, the second register is
        // chosen and the third does not displace it.
        if (d > best || (d == best && bestDirty && !dirty)) candidate = r, best = d, bestDirty = dirty;
      } else if (f.count) {
        const int c = f.count(st, e.op_offset);
        // Here the order is reversed: a low weight marks the cheaper local. Equal weights again
        // favour the clean register.
        if (c < best || (c == best && bestDirty && !dirty)) candidate = r, best = c, bestDirty = dirty;
      } else if (bestDirty && !dirty) {
        candidate = r;
        bestDirty = false;
      }
    }
  }
  return candidate;
}

}  // namespace

// Only chooses; no code is emitted and no state changes. A result of -1 passes the check only if
// allow_none is set, so callers passing 0 can use the result as an index.
int spillout_candidate_ireg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int allow_none) {
  JIT_CHECK_TEXT(reg_bit != 0, "reg_bit_ok(reg_bit)");
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_candidate_ireg, reg_bit=%04x\n", reg_bit);
  int only = -1;
  // A single permitted register leaves nothing to rank: it is returned whatever it holds, unless
  // it is hot.
  if (count_int_reg_bits(reg_bit, &only) == 1) {
    const int candidate = is_ireg_in_reg_bit(st->curr_int_reg_status.hot, only) ? -1 : only;
    JIT_CHECK_TEXT(reg_idx_ok(candidate) || allow_none, "reg_idx_ok(candidate_rdx) || allow_none");
    if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_candidate_ireg, returns ireg[%2d]\n", candidate);
    return candidate;
  }
  static constexpr int kUpwards[NUMBER_OF_INT_REG] = {0, 1, 2, 3, 4, 5, 6};
  const victim_scan file{st->curr_int_reg, &st->curr_int_reg_status, kUpwards, NUMBER_OF_INT_REG,
                         st->int_local_tbl ? localCount : nullptr};
  const int candidate = scanVictim(st, file, reg_bit, op);
  JIT_CHECK_TEXT(reg_idx_ok(candidate) || allow_none, "reg_idx_ok(candidate_rdx) || allow_none");
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_candidate_ireg, returns ireg[%2d]\n", candidate);
  return candidate;
}

// Scans slots but returns a stack position, through _freg_num. The caller must turn it back into a
// slot before indexing curr_fp_reg.
int spillout_candidate_freg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int allow_none) {
  JIT_CHECK_TEXT(reg_bit != 0, "reg_bit_ok(reg_bit)");
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_candidate_freg, reg_bit=%04x\n", reg_bit);
  // Only registers on the stack hold something to give up.
  reg_bit &= st->curr_fp_reg_status.in_use;
  // If no permitted slot is in use the mask is now 0; the scan then passes over every slot and
  // yields -1, which needs allow_none.
  int only = -1;
  if (reg_bit != 0 && count_int_reg_bits(reg_bit, &only) == 1) {
    const int candidate = is_ireg_in_reg_bit(st->curr_fp_reg_status.hot, only) ? -1 : _freg_num(st, only);
    JIT_CHECK_TEXT(candidate >= 0 || allow_none, "reg_idx_ok(candidate_rdx) || allow_none");
    if (reg_trace_on()) jit_pass_code_printf(st, "REG: spillout_candidate_freg, returns freg[%2d]\n", candidate);
    return candidate;
  }
  static constexpr int kDownwards[NUMBER_OF_FP_WORK_REG] = {7, 6, 5, 4, 3, 2, 1, 0};
  const victim_scan file{st->curr_fp_reg, &st->curr_fp_reg_status, kDownwards, NUMBER_OF_FP_WORK_REG,
                         st->fp_local_tbl ? fpLocalCount : nullptr};
  const int slot = scanVictim(st, file, reg_bit, op);
  JIT_CHECK_TEXT(slot >= 0 || allow_none, "reg_idx_ok(candidate_rdx) || allow_none");
  const int candidate = slot < 0 ? -1 : _freg_num(st, slot);
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: spillout_candidate_freg, returns freg[%2d], frdx[%2d]\n", candidate, slot);
  return candidate;
}

// Writes the value back and clears the dirty flag, but leaves the entry and the in-use flag in
// place. A caller that wants the register must still free it, as _spillout_and_alloc_ireg does.
void _spillout_ireg(instgenattribute* st, int reg, int force_spill) {
  JIT_CHECK(reg_idx_ok(reg));
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _spillout_ireg, ireg[%2d], force_spill=%d\n", reg, force_spill);
  const reg_flags f = get_curr_int_reg_flags(st, reg);
  JIT_CHECK_TEXT(!(f & RF_HOT), "!is_ireg_hot(reg)");
  if (!(f & RF_IN_USE)) return;
  const oprnd& e = st->curr_int_reg[reg];
  // An operand-stack value in a register has to be dirty. A clean one would take the early return
  // below and be given up without a store.
  JIT_CHECK_TEXT((e.op_otype == OP_STACK && (f & RF_DIRTY)) || e.op_otype != OP_STACK,
                 "(is_op_stack(&ireg_op(reg)) && is_ireg_dirty(reg)) || !is_op_stack(&ireg_op(reg))");
  // A clean value is skipped unless force_spill asks for the store, and even then a value flagged
  // RF_REMAT is left alone.
  if (!((f & RF_DIRTY) || (force_spill && !(f & RF_REMAT)))) return;
  // A half of a long is a 32-bit value in a slot of its own (the entry
  // names that slot), so it is stored as a plain word.
  switch (e.op_otype) {
    case OP_STACK:
      gen_move_stack_ireg(st, e.op_slot, reg, 0, 0);
      break;
    case OP_LOCAL:
      // A lazy local gets no store, yet its dirty flag is cleared below like that of a stored one.
      if (!(f & RF_LAZY)) gen_move_local_ireg(st, e.op_offset, reg, 0, 0);
      break;
    case OP_RAWIMMEDIATE:
    case OP_MEMIMMEDIATE_X:
    case OP_MEMIMMEDIATE_Y:
      break;
    default:
      JIT_CHECK(0);
  }
  set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) & ~RF_DIRTY);
}

// Returns the victim's register emptied but not yet marked in use; _alloc_free_ireg sets that
// flag.
int _spillout_and_alloc_ireg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "REG: _spillout_and_alloc_ireg, reg_bit=0x%x, non_escape_regs=0x%x\n", reg_bit,
                         non_escape_regs);
  const int victim = spillout_candidate_ireg(st, reg_bit, op, 0);
  int target = -1;
  if (is_int_reg_escapable(st, victim)) {
    const oprnd held = st->curr_int_reg[victim];
    // Victim 2 with non_escape_regs 0x03 leaves registers 3 to 6 as targets. Strict mode 3 avoids
    // displacing the value into a register the quadruple names; failing that, it returns -1 and
    // the value is spilled.
    target = _search_free_ireg(st, ~((1u << victim) | non_escape_regs), &held, 3);
  }
  if (target < 0) {
    _spillout_ireg(st, victim, 0);
  } else {
    // A move is emitted only if the register really holds the value, but the entry is copied in
    // both cases. This has to happen before freeIreg wipes the victim's entry.
    if (is_ireg_real(st, victim)) gen_move_ireg(st, target, victim);
    copy_ireg_entry(st, target, victim, 0);
  }
  freeIreg(st, victim);
  return victim;
}

// Tries a free register first and evicts only if none in reg_bit is free. The register comes back
// marked in use, but its operand entry is not filled in here; that is left to the caller.
int _alloc_free_ireg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op,
                     int prefer_initial_reg) {
  JIT_CHECK_TEXT(reg_bit != 0, "reg_bit_ok(reg_bit)");
  JIT_CHECK(op || !prefer_initial_reg);
  if (reg_trace_on()) {
    char t[3];
    opText(op, t);
    jit_pass_code_printf(st,
                         "REG: _alloc_free_ireg, reg_bit=0x%x, non_escape_regs=0x%x, op=[%c%c %2d], prefer_initial_reg=%d\n",
                         reg_bit, non_escape_regs, t[0], t[1], op ? int(op->op_offset) : -1, prefer_initial_reg);
  }
  // The null operand keeps the loop match out of this search. Mode 1 still falls back to registers
  // named by the quadruple, so -1 means that every register in reg_bit is taken.
  int r = _search_free_ireg(st, reg_bit, nullptr, 1);
  if (r < 0) {
    if (st->BB_tbl[st->curr_bbidx]->attr2 & BBATTR2_ENDS_WITH_ATHROW) {
      if (reg_trace_on())
        jit_pass_code_printf(st, "REG: _alloc_free_ireg, ends_with_athrow: set non_escape_regs=ALL_REG\n");
      // ALL_REG covers all seven registers, so the escape search finds no target and the victim is
      // spilled instead of moved. The mask passed on is still nonzero in its upper bits, which the
      // check in _search_free_ireg requires.
      non_escape_regs = ALL_REG;
    }
    r = _spillout_and_alloc_ireg(st, reg_bit, non_escape_regs, op);
  }
  JIT_CHECK_TEXT(reg_idx_ok(r), "reg_num_ok(reg)");
  set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) | RF_USED | RF_IN_USE);
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _alloc_free_ireg, returns ireg[%2d] (2)\n", r);
  return r;
}

// Picks the partner in reg_bit by the same rules as a spill victim, but exchanges the two instead
// of evicting one, so no free register is needed. The partner's number is returned.
int _swap_assoc_value_iregs(instgenattribute* st, int reg, uint32_t reg_bit, const oprnd* op) {
  JIT_CHECK(reg_idx_ok(reg));
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: _swap_assoc_value_iregs, ireg[%2d], reg_bit=%04x\n", reg, reg_bit);
  const int other = spillout_candidate_ireg(st, reg_bit, op, 0);
  exchange_ireg_values(st, reg, other);
  return other;
}

}  // namespace torvane
