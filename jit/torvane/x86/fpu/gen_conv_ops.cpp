// Float-to-integer stores and the recovery of the values the x87 cannot
// store: the main path stores toward zero and tests the stored value for
// the integer indefinite; only then a jump leaves for out-of-line code that
// asks the run time for the Java result (0 for NaN, the saturated minimum
// or maximum otherwise) and comes back to reload it.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/registers/reg_manager.h"

#include <climits>
#include <cstring>

namespace torvane {
namespace {

constexpr int kIntResult = 90;   // OPC_F2I
constexpr int kLongResult = 91;  // OPC_F2L
constexpr int32_t kIndefinite = int32_t(0x80000000u);
constexpr int kCorrectF2iHelper = 38;

struct fop_recovery {
  fop_recovery* next;
  uint8_t* patch;  // the 32-bit displacement of the main path's je
  int32_t spill;
  int16_t kind;
  int16_t sp_offset;
};

fop_recovery*& recovery_list(methodinformation* m) {
  return reinterpret_cast<fop_recovery*&>(m->invalid_fop_anchor);
}

// The test of the stored word and the jump out when it is the indefinite.
void test_stored_value(instgenattribute* st, int32_t spill, int32_t wordOffset, int kind) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  _gen_cmp_xmm_i4(st, ESP, 0, 0, frame_disp(st, spill + wordOffset), kIndefinite, SZ_DWORD);
  _gen_jmp(st, JMP_EQ, TARGET_PLACEHOLDER, JMP_NEAR);
  record_fop_recovery(st, spill, kind);
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace

int fop_recovery_size(int kind) {
  // push, push, call, one or two stores (32-bit displacements), pop, pop,
  // jmp; a long result first tests its low word (cmp with a 32-bit
  // displacement and a short jne).
  return kind == kLongResult ? 1 + 1 + 5 + 7 + 7 + 1 + 1 + 5 + 8 + 2 : 1 + 1 + 5 + 7 + 1 + 1 + 5;
}

void reset_fop_recovery_list(methodinformation* minfo) {
  recovery_list(minfo) = nullptr;
  minfo->oolcode_size_estimate = 0;
}

void record_fop_recovery(instgenattribute* st, int32_t spill, int kind) {
  JIT_CHECK(kind == kIntResult || kind == kLongResult);
  if (st->pass == 1) {
    st->minfo->oolcode_size_estimate += fop_recovery_size(kind);
    return;
  }
  const int16_t sp = st->md ? st->md->current_sp_offset : 0;
  JIT_CHECK(SHRT_MIN <= sp && sp <= SHRT_MAX);
  auto* r = static_cast<fop_recovery*>(wmem_alloc(st->minfo->wsid, sizeof(fop_recovery)));
  r->patch = st->cp - 4;
  r->spill = spill;
  r->kind = int16_t(kind);
  r->sp_offset = sp;
  r->next = recovery_list(st->minfo);
  recovery_list(st->minfo) = r;
}

void gen_fop_recovery_section(instgenattribute* st) {
  JIT_CHECK(st->pass != 1);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  for (fop_recovery* r = recovery_list(st->minfo); r; r = r->next) {
    const int32_t disp = int32_t(code_position(st) - r->patch - 4);
    memcpy(r->patch, &disp, 4);
    if (st->md->current_sp_offset != r->sp_offset) {
      st->md->current_sp_offset = r->sp_offset;
      update_sp(st, r->sp_offset);
    }
    JIT_CHECK(st->md->current_sp_offset <= 4);
    uint8_t* const back = r->patch + 4;
    if (r->kind == kLongResult) {
      // The high word alone does not tell: values from -2^63 up to
      // -2^63 + 2^32 store 0x80000000 there too. A non-zero low word is an
      // exact result.
      _gen_cmp_xmm_i4(st, ESP, 0, 0, frame_disp(st, r->spill), 0, SZ_DWORD);
      _gen_jmp(st, JMP_NE, uint32_t(uintptr_t(back)), JMP_NEAR);
    }
    _gen_push_gr(st, EAX);
    _gen_push_gr(st, EDX);
    _gen_call_helper(st, kCorrectF2iHelper);
    if (r->kind == kLongResult) {
      _gen_move_mm_gr(st, ESP, 0, 0, frame_disp(st, r->spill), EDX, SZ_DWORD);
      _gen_move_mm_gr(st, ESP, 0, 0, frame_disp(st, r->spill + 4), EAX, SZ_DWORD);
    } else {
      _gen_move_mm_gr(st, ESP, 0, 0, frame_disp(st, r->spill), EAX, SZ_DWORD);
    }
    _gen_pop_gr(st, EDX);
    _gen_pop_gr(st, EAX);
    _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(back)), JMP_NEAR);
  }
  enter_cs_scope_after_barrier(st, reopen);
}

// The frame's spill area when the frame has one of the size, else 8 bytes
// the code takes below the stack pointer for the conversion (given back
// by release_store_slot).
int32_t take_store_slot(instgenattribute* st, int size, bool* pushed) {
  *pushed = !enough_fp_spill_area(st, size);
  if (!*pushed) return alloc_fp_spill_area(st, size);
  gen_addsub_gr_i4(st, ARITH_SUB, ESP, 8);
  return st->md->current_sp_offset;
}

void release_store_slot(instgenattribute* st, bool pushed) {
  if (pushed) gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
}

void emit_fop_recovery_section(instgenattribute* st) {
  if (st->pass == 1)
    st->code_size += uint32_t(st->minfo->oolcode_size_estimate);
  else
    gen_fop_recovery_section(st);
}

void gen_fr_to_int(instgenattribute* st, int src, int dst) {
  JIT_CHECK(st_f86(st, src) == FPR0);
  bool pushed;
  const int32_t spill = take_store_slot(st, SZ_DWORD, &pushed);
  set_fpu_chop(st);
  // No pop: the value stays on top for the recovery code.
  gen_fist_mm4_fr(st, ESP, frame_disp(st, spill), src, MEMCLASS_FRAME | Mem_Write_OP);
  restore_fpu_rounding(st);
  test_stored_value(st, spill, 0, kIntResult);
  _gen_move_gr_mm(st, ireg_to_encoder(dst), ESP, 0, 0, frame_disp(st, spill));
  release_store_slot(st, pushed);
}

void gen_fr_to_long(instgenattribute* st, int src, int lo, int hi) {
  JIT_CHECK(st_f86(st, src) == FPR0);
  bool pushed;
  const int32_t spill = take_store_slot(st, SZ_QWORD, &pushed);
  // fistp is the only 64-bit integer store and it pops: a copy of the
  // value is pushed for it, in a register the manager reserves (a full
  // stack gives up its bottom register first).
  const int copy = _alloc_fp_reg(st, ~0u, 0);
  gen_move_fr_fr(st, copy, src, NO_POP);
  set_fpu_chop(st);
  gen_fistp_mm8_fr(st, ESP, frame_disp(st, spill), copy, MEMCLASS_FRAME | Mem_Write_OP);
  restore_fpu_rounding(st);
  _free_fp_reg(st, copy, 0, 0, 1);
  test_stored_value(st, spill, 4, kLongResult);
  _gen_move_gr_mm(st, ireg_to_encoder(lo), ESP, 0, 0, frame_disp(st, spill));
  _gen_move_gr_mm(st, ireg_to_encoder(hi), ESP, 0, 0, frame_disp(st, spill + 4));
  release_store_slot(st, pushed);
}

}  // namespace torvane
