// Test-and-throw checks and the stub sections that raise their exceptions
// (see gen_exception_stubs.h).
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/gen_positions.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <climits>
#include <cstring>

namespace torvane {
namespace {

// How a stub loads the helper's arguments from the record's parameters.
enum : uint8_t {
  PARAM_NONE = 0,
  PARAM_REG = 1,        // param1 a register, moved to the first register
  PARAM_IMM = 2,        // param1 an immediate
  PARAM_INDEX = 3,      // an immediate after a compare with a constant, else a register
  PARAM_TWO_REGS = 4,   // param1 and param2 registers
  PARAM_INCOMPATIBLE = 8,
};

struct target_type_table {
  uint32_t slot;  // in the run-time helper table
  uint8_t param_kind;
  uint8_t reg1;
  uint8_t reg2;
};

// One row per code, from EXCEPTION_ABSTRACTMETHOD on.
constexpr target_type_table _target_type_table[] = {
    {41, PARAM_IMM, ECX, 0},          {42, PARAM_INDEX, EDX, 0},    {43, PARAM_NONE, 0, 0},
    {44, PARAM_REG, ECX, 0},          {45, PARAM_REG, ECX, 0},      {46, PARAM_REG, ECX, 0},
    {51, PARAM_INCOMPATIBLE, 0, 0},   {52, PARAM_REG, ECX, 0},      {53, PARAM_TWO_REGS, ECX, EDX},
    {54, PARAM_REG, ECX, 0},          {55, PARAM_REG, ECX, 0},      {56, PARAM_IMM, ECX, 0},
    {57, PARAM_NONE, 0, 0},           {58, PARAM_NONE, 0, 0},       {59, PARAM_NONE, 0, 0},
    {60, PARAM_INDEX, EDX, 0},        {61, PARAM_NONE, 0, 0},       {62, PARAM_IMM, ECX, 0},
};
static_assert(sizeof(_target_type_table) / sizeof(_target_type_table[0]) == 18);

const target_type_table& rowOf(uint32_t code) {
  JIT_CHECK(code - EXCEPTION_ABSTRACTMETHOD < 18);
  return _target_type_table[code - EXCEPTION_ABSTRACTMETHOD];
}

void emitCompare(instgenattribute* st, int kind, int a, int b, int32_t disp, int size) {
  switch (kind) {
    case CMP_GR_MM: _gen_cmp_gr_mm(st, a, b, disp); break;
    case CMP_GR_GR: _gen_cmp_gr_gr(st, a, b); break;
    case CMP_GR_I4: _gen_cmp_gr_i4(st, a, disp); break;
    case TEST_GR_GR:
      JIT_CHECK(size == SZ_DWORD || size == SZ_BYTE);
      _gen_test_gr_gr(st, a, a, size);
      break;
    case TEST_MM_I4: _gen_test_mm_i4(st, b, disp, a); break;
    case CMP_MM_I4: _gen_cmp_mm_i4(st, b, disp, a); break;
    case OR_GR_GR: _gen_ARITHMETIC_gr_gr(st, ARITH_OR, a, b, SZ_DWORD); break;
    case XOR_GR_I4: _gen_ARITHMETIC_gr_i4(st, ARITH_XOR, a, disp, SZ_DWORD); break;
    case CMP_NONE: break;
    default: JIT_CHECK(kind != CMP_GR_FM && false);
  }
}

// The moves of an index error: EDX the index (a register or the constant
// compared with), ECX the array's length when the check names its register.
// The thrower does not return: the moves only must not overwrite each
// other's source.
void indexArguments(instgenattribute* st, const test_and_throw_record& r) {
  const bool immediate = r.kind == CMP_GR_I4 || r.kind == CMP_MM_I4;
  const int index = immediate ? 0 : r.param1;
  const int length = r.param2;
  if (!immediate) JIT_CHECK(index != 0);
  if (length & INDEX_LENGTH_IN_MEMORY) {
    // ECX from the array, before or after the index register moves to EDX,
    // so that neither move overwrites what the other reads.
    const int array = length & 0xFF;
    if (immediate) {
      _gen_move_gr_mm(st, ECX, array, 0, 0, r.disp);
      _gen_move_gr_i4(st, EDX, r.param1);
      return;
    }
    if (index == ECX) {
      if (array == EDX) {
        _gen_xchg_gr_gr(st, EDX, ECX);
        _gen_move_gr_mm(st, ECX, ECX, 0, 0, r.disp);
      } else {
        _gen_move_gr_gr(st, EDX, ECX);
        _gen_move_gr_mm(st, ECX, array, 0, 0, r.disp);
      }
      return;
    }
    _gen_move_gr_mm(st, ECX, array, 0, 0, r.disp);
    if (index != EDX) _gen_move_gr_gr(st, EDX, index);
    return;
  }
  if (length && index == ECX && length == EDX) {
    _gen_xchg_gr_gr(st, EDX, ECX);
    return;
  }
  if (length && index != ECX && length != ECX) _gen_move_gr_gr(st, ECX, length);
  if (immediate)
    _gen_move_gr_i4(st, EDX, r.param1);
  else if (index != EDX)
    _gen_move_gr_gr(st, EDX, index);
  if (length && index == ECX && length != ECX) _gen_move_gr_gr(st, ECX, length);
}

void stubArguments(instgenattribute* st, const test_and_throw_record& r, const target_type_table& row) {
  switch (row.param_kind) {
    case PARAM_NONE: break;
    case PARAM_REG:
      JIT_CHECK(r.param1 != 0);
      if (r.param1 != row.reg1) _gen_move_gr_gr(st, row.reg1, r.param1);
      break;
    case PARAM_IMM: gen_set_gr_i4(st, row.reg1, r.param1); break;
    case PARAM_INDEX: indexArguments(st, r); break;
    case PARAM_TWO_REGS:
      JIT_CHECK(r.param1 != 0 && r.param2 != 0);
      if (r.param1 == row.reg2 && r.param2 == row.reg1) {
        _gen_xchg_gr_gr(st, row.reg1, row.reg2);
      } else if (r.param1 == row.reg2) {
        _gen_move_gr_gr(st, row.reg2 == r.param2 ? row.reg2 : row.reg1, r.param1);
        if (r.param2 != row.reg2) _gen_move_gr_gr(st, row.reg2, r.param2);
      } else {
        if (r.param2 != row.reg2) _gen_move_gr_gr(st, row.reg2, r.param2);
        if (r.param1 != row.reg1) _gen_move_gr_gr(st, row.reg1, r.param1);
      }
      break;
    case PARAM_INCOMPATIBLE:
      JIT_CHECK(r.exception_code == EXCEPTION_INCOMPATIBLE_CLASS_CHANGE && r.param1 != 0 && r.param2 != 0);
      _gen_move_gr_mm(st, EDX, r.param2, 0, 0, 0);
      _gen_move_gr_i4(st, ECX, r.param1 | 2);
      _gen_ARITHMETIC_gr_i4(st, ARITH_OR, EDX, 1, SZ_DWORD);
      break;
    default: JIT_CHECK(false);
  }
}

// Codes whose checks go through the scheduling buffer, with the compares
// whose scheduled form has the plain form's bytes (the sizing pass measures
// the plain one): not cmp with 0 (the scheduled form tests) nor a frame
// slot's compare (it may take a register).
bool schedulable(uint32_t code, int kind, int b, int32_t disp) {
  switch (code) {
    case EXCEPTION_ARRAY_OUTOFBOUNDS:
    case EXCEPTION_ARRAYSTORE:
    case EXCEPTION_NULL_POINTER:
    case EXCEPTION_THROWN:
    case EXCEPTION_NEGATIVE_ARRAYSIZE: break;
    default: return false;
  }
  switch (kind) {
    case CMP_GR_I4: return disp != 0;
    case CMP_MM_I4: return b != ESP && b > 0 && b <= EDI;
    case CMP_GR_MM:
    case CMP_GR_GR:
    case TEST_GR_GR:
    case CMP_NONE: return true;
    default: return false;
  }
}

bool hasRoom(const instgenattribute* st) {
  const test_and_throw_records* records = st->md->tat_records;
  return records && records->append != records->limit;
}

// Bytes a scheduled jump may move ahead of the code emitted before it.
constexpr int kScheduledJumpSlack = 32;

// A check's compare reads an array's length or a class word that may lie
// behind a null reference: the access stays in order with other trapping
// accesses and is never divided.
constexpr uint32_t kCheckMemClass = 0x20 | Mem_Trap_OP | Mem_NoDivide;

void emitCompareCs(instgenattribute* st, int kind, int a, int b, int32_t disp, int size) {
  switch (kind) {
    case CMP_GR_MM: gen_cmp_gr_mm(st, a, b, 0, 0, disp, SZ_DWORD, kCheckMemClass); break;
    case CMP_GR_GR: gen_cmp_gr_gr(st, a, b); break;
    case CMP_GR_I4: gen_cmp_gr_i4(st, a, disp); break;
    case TEST_GR_GR:
      JIT_CHECK(size == SZ_DWORD || size == SZ_BYTE);
      gen_test_gr_gr(st, a, a, size);
      break;
    case CMP_MM_I4: gen_cmp_mm_i4(st, b, 0, 0, disp, a, SZ_DWORD, kCheckMemClass); break;
    case CMP_NONE: break;
    default: JIT_CHECK(false);
  }
}

// What the stub reads when the jump is taken: the registers it passes to
// the thrower (a register parameter, an index, an array whose length it
// loads).
uint32_t stubReads(uint32_t code, int kind, int32_t param1, int32_t param2) {
  const target_type_table& row = rowOf(code);
  auto reg = [](int32_t r) { return r > 0 && r <= EDI ? cs_reg_bit(r) : 0u; };
  switch (row.param_kind) {
    case PARAM_REG: return reg(param1);
    case PARAM_TWO_REGS: return reg(param1) | reg(param2);
    case PARAM_INDEX: {
      const bool immediate = kind == CMP_GR_I4 || kind == CMP_MM_I4;
      const uint32_t length = (param2 & INDEX_LENGTH_IN_MEMORY) ? reg(param2 & 0xFF) : reg(param2);
      return (immediate ? 0u : reg(param1)) | length;
    }
    case PARAM_INCOMPATIBLE: return reg(param2);
    default: return 0;
  }
}

// Everything of a record but the jump's patch site.
void fillRecord(instgenattribute* st, test_and_throw_record* r, int kind, int32_t disp, uint32_t code, int32_t param1,
                int32_t param2) {
  r->kind = int16_t(kind);
  r->disp = disp;
  r->exception_code = code;
  r->param1 = param1;
  r->param2 = param2;
  r->sp_offset = st->md->current_sp_offset;
  r->fp_drop = int16_t(st->hw_fp_stack_top - st->hw_fp_stack_bottom);
  r->position = quad_code_position(st);
}

// The preserved registers of mask (register-manager bits) loaded in save
// order from consecutive slots from frame offset `offset`.
void loadPreservedAt(instgenattribute* st, int32_t offset, uint32_t mask) {
  int count = 0;
  for (int r : PRESERVED_SAVE_ORDER)
    if (mask & (1u << r))
      _gen_move_gr_mm(st, ireg_to_encoder(r), ESP, 0, 0, offset + 4 * count++ - st->md->current_sp_offset);
}

// The x87 entries popped (the thrower's dispatch leaves the x87 stack as
// it is), the arguments loaded, the preserved registers of saved_regs
// reloaded from the frame, the thrower called; it does not return.
void emitStubBody(instgenattribute* st, const test_and_throw_record& r, uint32_t saved_regs = 0,
                  int32_t bp_spill_offset = 0) {
  const target_type_table& row = rowOf(r.exception_code);
  for (int k = 0; k < r.fp_drop; ++k) _gen_fstp_st0(st);
  stubArguments(st, r, row);
  jit_pass_gen_printf(st, "gen_test_and_throw_exception(2): EXCEPTION_%s\n", exception_code_name(r.exception_code));
  if (saved_regs) loadPreservedAt(st, bp_spill_offset, saved_regs);
  _gen_call_helper(st, int(row.slot));
}

}  // namespace

void reset_test_and_throw_records(test_and_throw_records* records) {
  records->append = records->stub = records->first;
}

void gen_test_and_throw_exception(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                  uint32_t code, int32_t param1, int32_t param2) {
  const bool candidate = cond != JMP_UNCOND && schedulable(code, kind, b, disp) && hasRoom(st);
  if (candidate && is_CS_scope(st)) {
    gen_test_and_throw_as_cs_scope(st, cond, kind, a, b, disp, size, code, param1, param2);
    return;
  }
  const bool scoped = is_CS_scope(st);
  if (scoped) close_cs_scope(st);
  _gen_test_and_throw_exception(st, cond, kind, a, b, disp, size, code, param1, param2);
  if (scoped) open_cs_scope(st);
  // The sizing pass runs unscheduled: a check the writing pass may put in
  // the buffer gets the scheduled jump's reach for its short form.
  if (candidate && st->pass == 1 && st->md->will_schedule) (st->md->tat_records->append - 1)->scheduled = 1;
}

void gen_test_and_throw_as_cs_scope(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                    uint32_t code, int32_t param1, int32_t param2) {
  jit_pass_gen_printf(st, "gen_test_and_throw_as_cs_scope\n");
  JIT_CHECK(schedulable(code, kind, b, disp) && hasRoom(st));
  rowOf(code);
  if (cond != JMP_UNCOND) emitCompareCs(st, kind, a, b, disp, size);
  test_and_throw_record* r = st->md->tat_records->append++;
  // A check on the flags of the instruction before keeps the near form.
  if (kind == CMP_NONE) r->is_short = 0;
  if (st->pass == 1) {
    const int length = _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
    r->cp_patch = st->code_size;
    r->is_short = 0;
    if (st->curr_bbidx != 0 && st->est_code_size) st->est_code_size[st->curr_bbidx] -= length - 2;
  } else {
    const int form = r->is_short ? JMP_SHORT : JMP_NEAR;
    jit_pass_gen_printf(st, r->is_short ? "  SHORT EXCEPTION JMP can be generated\n"
                                        : "  LONG EXCEPTION JMP has to be generated\n");
    cs_inst* const record = is_CS_scope(st) ? st->cs_ctrl->input_buf : nullptr;
    const int len = gen_jcc_check(st, cond, form, stubReads(code, kind, param1, param2));
    const int width = form == JMP_SHORT ? 1 : 4;
    // In the buffer the displacement moves with its instruction
    // (relocate_throw_patch); without the scope it is final.
    r->cp_patch = uint32_t(uintptr_t(record ? record->code + len - width : st->cp - width));
  }
  fillRecord(st, r, kind, disp, code, param1, param2);
  r->scheduled = 1;
}

void _gen_test_and_throw_exception(instgenattribute* st, int cond, int kind, int a, int b, int32_t disp, int size,
                                   uint32_t code, int32_t param1, int32_t param2) {
  jit_pass_gen_printf(st, "_gen_test_and_throw_exception\n");
  JIT_CHECK(kind != CMP_GR_FM);
  rowOf(code);
  test_and_throw_records* records = st->md->tat_records;
  if (cond != JMP_UNCOND) emitCompare(st, kind, a, b, disp, size);
  if (!records || records->append == records->limit) {
    // No room for another record: the stub goes in line, jumped over.
    test_and_throw_record inline_record{};
    fillRecord(st, &inline_record, kind, disp, code, param1, param2);
    uint8_t* over = nullptr;
    if (cond != JMP_UNCOND) over = gen_short_jump_forward(st, negate_jmp_cond(cond));
    emitStubBody(st, inline_record);
    if (over) land_short_jump(st, over);
    return;
  }
  test_and_throw_record* r = records->append++;
  r->scheduled = 0;
  if (st->pass == 1) {
    const int length = _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
    r->cp_patch = st->code_size;
    r->is_short = 0;
    // The block's own count stays a lower bound of its emitted size (a
    // patch point in front of it measures the room it overwrites by it):
    // the jump is counted at its short length there.
    if (st->curr_bbidx != 0 && st->est_code_size) st->est_code_size[st->curr_bbidx] -= length - 2;
  } else if (r->is_short) {
    jit_pass_gen_printf(st, "  SHORT EXCEPTION JMP can be generated\n");
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_SHORT);
    r->cp_patch = uint32_t(uintptr_t(st->cp - 1));
  } else {
    jit_pass_gen_printf(st, "  LONG EXCEPTION JMP has to be generated\n");
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
    r->cp_patch = uint32_t(uintptr_t(st->cp - 4));
  }
  fillRecord(st, r, kind, disp, code, param1, param2);
}

void gen_throw_from_entry(instgenattribute* st, uint32_t code, int32_t param1, int32_t param2) {
  const target_type_table& row = rowOf(code);
  JIT_CHECK(st->md->current_sp_offset == 0);
  test_and_throw_record r{};
  fillRecord(st, &r, CMP_NONE, 0, code, param1, param2);
  stubArguments(st, r, row);
  jit_pass_gen_printf(st, "gen_test_and_throw_exception(2): EXCEPTION_%s\n", exception_code_name(code));
  _gen_jmp(st, JMP_UNCOND, jit_helper_table[row.slot], JMP_NEAR);
}

void gen_exception_stubs(instgenattribute* st, uint32_t saved_regs, int32_t bp_spill_offset) {
  test_and_throw_records* records = st->md->tat_records;
  if (!records || records->stub == records->append) return;
  JIT_CHECK(saved_regs == 0 || bp_spill_offset != 0);
  const bool scoped = is_CS_scope(st);
  if (scoped) close_cs_scope(st);
  // The stubs are no block's code: the count of the block they follow
  // stays its own.
  int32_t* blockCount = st->pass == 1 && st->curr_bbidx != 0 && st->est_code_size ? &st->est_code_size[st->curr_bbidx]
                                                                                   : nullptr;
  const int32_t blockBytes = blockCount ? *blockCount : 0;
  for (test_and_throw_record* r = records->stub; r != records->append; ++r) {
    uint8_t* stub = st->cp;
    JIT_CHECK(SHRT_MIN <= r->sp_offset && r->sp_offset <= SHRT_MAX);
    if (st->md->current_sp_offset != r->sp_offset) {
      st->md->current_sp_offset = r->sp_offset;
      if (st->pass == 2) update_sp(st, r->sp_offset);
    }
    JIT_CHECK(st->md->current_sp_offset <= 4);
    record_code_position(st, r->position);
    emitStubBody(st, *r, saved_regs, bp_spill_offset);
    if (st->pass == 1) {
      const int64_t distance = int64_t(st->code_size) - int64_t(r->cp_patch);
      // A scheduled jump may leave the buffer ahead of instructions emitted
      // before it: its stub is that much farther away.
      const int64_t reach = r->scheduled && st->md->will_schedule ? 127 - kScheduledJumpSlack : 127;
      r->is_short = distance >= -128 && distance <= reach ? 1 : 0;
    } else if (r->is_short) {
      auto* patch = reinterpret_cast<uint8_t*>(uintptr_t(r->cp_patch));
      const intptr_t d = stub - (patch + 1);
      // Code laid out differently from the sizing pass (an alignment grew)
      // may leave the stub out of a short jump's reach: the compile fails.
      if (d < -128 || d > 127)
        st->md->stub_out_of_reach = 1;
      else
        *patch = uint8_t(int8_t(d));
    } else {
      auto* patch = reinterpret_cast<uint8_t*>(uintptr_t(r->cp_patch));
      const int32_t d = int32_t(stub - (patch + 4));
      memcpy(patch, &d, 4);
    }
  }
  records->stub = records->append;
  if (blockCount) *blockCount = blockBytes;
  // The code after the section belongs to no check.
  record_code_position(st, -1);
  if (scoped) open_cs_scope(st);
}

}  // namespace torvane
