// Operand placement of the integer generators (see gen_memop.h): x86 takes
// one memory operand per instruction, so a generator first asks which of
// its operands to bring into registers. A local no register caches and
// that dies in its block may be read from its frame slot: always on the
// Pentium Pro, elsewhere only when no register is free.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"

namespace torvane {
namespace {

// The single-mask form of exit liveness covers up to this many locals.
constexpr int kSingleMaskLocals = 61;

bool pentiumPro() { return gStart.processorType == PROCESSOR_PENTIUM_PRO; }
bool cachedInIntReg(instgenattribute* st, const oprnd& op) { return is_int_oprnd_in_reg(st, op); }
bool held(instgenattribute* st, const oprnd& op) { return is_op_stack(op) || cachedInIntReg(st, op); }
bool isImm(const oprnd& op) { return is_op_immediate(op) || is_op_address(op); }

const uint64_t* exitLive(instgenattribute* st) {
  if (Is_no_livevar_minfo(st->minfo)) return nullptr;
  return st->BB_tbl[st->curr_bbidx]->exit_live_locals;
}

bool liveIn(const uint64_t* set, const oprnd& op) { return set && is_op_local(op) && is_local_in_live_set(set, op.op_offset); }

// Whether a local is live at the current block's exit (no liveness: dead).
bool liveAtExit(instgenattribute* st, const oprnd& op) {
  const uint64_t* set = exitLive(st);
  if (!set) return false;
  const bool live = liveIn(set, op);
  if (st->minfo->nlocals <= kSingleMaskLocals) {
    jit_pass_code_printf(st, "bbidx%d, exit_live_locals=%016llx\n", int(st->curr_bbidx),
                         static_cast<unsigned long long>(set[0]));
    jit_pass_code_printf(st, "no vec op_offset=%d, op=%d\n", int(op.op_offset), live ? 1 : 0);
  } else {
    jit_pass_code_printf(st, "vec op1=%d\n", live ? 1 : 0);
  }
  return live;
}

// A cached operand the current loop keeps in a register is worth one.
bool prefers_int_reg(instgenattribute* st, const oprnd& op) { return cachedInIntReg(st, op); }

bool inValidInnermostLoop(instgenattribute* st) {
  const uint32_t attr = st->BB_tbl[st->curr_bbidx]->attr;
  return (attr & BBATTR_WITHIN_LOOP) && !(attr & BBATTR_WITHIN_INVALID_LOOP) && (attr & BBATTR_WITHIN_INNERMOST_LOOP);
}

}  // namespace

// Once at compiler start.
void gen_util_init() { init_regpass_regs(); }

int int_oprnd_wants_reg(instgenattribute* st, const oprnd& op, codeattribute** quad) {
  if (get_memoprnd_def(st, quad, op)) return 0;
  if (is_op_stack(op) || isImm(op) || cachedInIntReg(st, op)) return 1;
  JIT_CHECK(is_op_local(op));
  if (liveAtExit(st, op)) return 1;
  return pentiumPro() || count_free_int_regs(st, ALL_INT_REGS) < 1 ? 0 : 1;
}

int int_oprnd_modes2(instgenattribute* st, const oprnd& op1, const oprnd& op2, codeattribute** quad) {
  const int imm = is_op_immediate(op2) ? MODE_OP2_IMM : 0;
  if (codeattribute** d1 = get_memoprnd_def(st, quad, op1)) {
    JIT_CHECK(!get_memoprnd_def(st, quad, op2) || get_memoprnd_def(st, quad, op2) == d1);
    return imm | MODE_OP2_REG;
  }
  if (get_memoprnd_def(st, quad, op2)) {
    JIT_CHECK(imm == 0);
    return MODE_OP1_REG;
  }
  int mode = imm;
  if (is_op_immediate(op1)) {
    if (is_op_immediate(op2) && op1.op_offset == op2.op_offset) return MODE_OP1_REG | MODE_OP2_REG;
    mode |= MODE_OP1_REG;
  }
  if (!pentiumPro()) return mode | MODE_OP1_REG | MODE_OP2_REG;
  if (op1.op_otype == op2.op_otype && op1.op_dtype == op2.op_dtype && op1.op_offset == op2.op_offset)
    return MODE_OP1_REG | MODE_OP2_REG;
  const bool h1 = held(st, op1), h2 = held(st, op2);
  if (h1 && h2) return mode | MODE_OP1_REG | MODE_OP2_REG;
  if (h1) return mode | MODE_OP1_REG;
  if (h2) return mode | MODE_OP2_REG;
  const uint64_t* set = exitLive(st);
  const bool l1 = liveIn(set, op1), l2 = liveIn(set, op2);
  if (set) {
    if (st->minfo->nlocals <= kSingleMaskLocals) {
      jit_pass_code_printf(st, "no vec op1_offset=%d, op1=%d\n", int(op1.op_offset), l1 ? 1 : 0);
      jit_pass_code_printf(st, "no vec op2_offset=%d, op2=%d\n", int(op2.op_offset), l2 ? 1 : 0);
    } else {
      jit_pass_code_printf(st, "vec op1=%d, op2=%d\n", l1 ? 1 : 0, l2 ? 1 : 0);
    }
  }
  if (l1 && l2) return mode | MODE_OP1_REG | MODE_OP2_REG;
  if (l1) return mode | MODE_OP1_REG;
  if (l2) return mode | MODE_OP2_REG;
  if (mode == 0) {
    if (prefers_int_reg(st, op1)) return MODE_OP1_REG;
    if (prefers_int_reg(st, op2)) return MODE_OP2_REG;
    return MODE_OP1_REG;
  }
  if ((inValidInnermostLoop(st) && count_free_int_regs(st, ALL_INT_REGS) > 0) || prefers_int_reg(st, op1))
    return mode | MODE_OP1_REG;
  return mode;
}

int int_oprnd_modes(instgenattribute* st, const oprnd& op1, const oprnd& op2, codeattribute** quad) {
  JIT_CHECK(!is_op_vacant(op1) || !is_op_vacant(op2));
  if (!is_op_vacant(op1) && !is_op_vacant(op2)) return int_oprnd_modes2(st, op1, op2, quad);
  if (!is_op_vacant(op1)) return int_oprnd_wants_reg(st, op1, quad) ? MODE_OP1_REG | MODE_OP2_REG : MODE_OP2_REG;
  if (is_op_immediate(op2)) return MODE_OP1_REG | MODE_OP2_IMM;
  return int_oprnd_wants_reg(st, op2, quad) ? MODE_OP1_REG | MODE_OP2_REG : MODE_OP1_REG;
}

void invalidate_lastuse_local(instgenattribute* st, const oprnd& op) {
  if (!op.op_dunit) return;
  JIT_CHECK(is_op_local(op));
  if (!Get_lastuse_tag(op.op_dunit->tag)) return;
  if (is_op_int_kind(op)) {
    const int r = search_int_reg_of_oprnd(st, op, 0);
    if (r < 0) return;
    jit_pass_code_printf(st, "INVALIDATE LASTUSE INT local idx=%d, lreg=%d\n", int(op.op_offset), r);
    _invalidate_int_cache_regs(st, ALL_INT_REGS & ~(1u << r));
    return;
  }
  JIT_CHECK(is_op_fp_kind(op));
  const int slot = search_fp_reg_of_oprnd(st, op, 0);
  if (slot < 0) return;
  const int position = _freg_num(st, slot);
  jit_pass_code_printf(st, "INVALIDATE LASTUSE FP local idx=%d, lreg=%d\n", int(op.op_offset), position);
  _invalidate_fp_cache_regs(st, 0xFFu & ~(1u << (position % NUMBER_OF_FP_WORK_REG)));
}

}  // namespace torvane
