// The integer moves the register manager emits: between registers, between
// a register and a local's frame slot or an operand-stack slot, and the
// pushes that save a register across a use. Frame slots are addressed from
// ESP: the slot's frame offset less the current stack-pointer offset.
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"

#include <cstring>

namespace torvane {
namespace {

void checkLocal(instgenattribute* st, int vindex, int is_long, int is_low) {
  JIT_CHECK(is_long == 0 && is_low == 0);
  JIT_CHECK((0 <= vindex) && (vindex < st->minfo->nlocals));
}

int32_t spOffset(const instgenattribute* st) { return st->md->current_sp_offset; }

// The scheduler's memory classes of frame slots: a local's (0x42 read,
// 0x43 write), an operand-stack slot's (2 read, 3 write); a write in a
// block with attribute bit 0x20000 is marked as such.
constexpr uint32_t kLocalRead = MEMCLASS_LOCAL | MEMCLASS_FRAME;
constexpr uint32_t kSlotRead = MEMCLASS_FRAME;
constexpr uint32_t kBlockWriteMark = 0x1000000;
uint32_t writeClass(const instgenattribute* st, uint32_t read) { return frame_write_class(st, read); }

// The scheduler's tag of the next saved-register slot (the push count
// before the push or pop).
int32_t savedSlotTag(const instgenattribute* st) {
  return 4 * st->minfo->nlocals - getFrameSizeWithoutLocals(st) - 4 * st->md->push_count + 40;
}

}  // namespace

uint32_t frame_write_class(const instgenattribute* st, uint32_t read) {
  const bbattribute* bb = st->BB_tbl ? st->BB_tbl[st->curr_bbidx] : nullptr;
  return read | Mem_Write_OP | (bb && (bb->attr & 0x20000) ? kBlockWriteMark : 0);
}

int gen_move_ireg(instgenattribute* st, int dst, int src) {
  if (dst == src) return 0;
  return gen_move_gr_gr(st, ireg_to_encoder(dst), ireg_to_encoder(src));
}

// xchg on the Pentium Pro or when no register is free, else three moves
// through a free one.
int gen_exchange_iregs(instgenattribute* st, int a, int b) {
  int free = -1;
  if (gStart.processorType != PROCESSOR_PENTIUM_PRO)
    for (int r = 0; r < NUMBER_OF_INT_REG && free < 0; ++r)
      if (r != a && r != b && !is_ireg_in_use(st, r) && !is_ireg_in_reg_bit(st->curr_int_reg_status.hot, r)) free = r;
  if (free < 0) return _gen_xchg_gr_gr(st, ireg_to_encoder(a), ireg_to_encoder(b));
  return gen_move_ireg(st, free, a) + gen_move_ireg(st, a, b) + gen_move_ireg(st, b, free);
}

int gen_move_ireg_local(instgenattribute* st, int reg, int vindex, int is_long, int is_low) {
  checkLocal(st, vindex, is_long, is_low);
  const int32_t c = vindex_to_c_ofst(st, vindex, 0);
  jit_pass_gen_printf(st, "gen_move_ireg_local vindex=%d, c_ofst=%d, sp_offset=%d\n", vindex, c, spOffset(st));
  return gen_move_gr_mm(st, ireg_to_encoder(reg), ESP, 0, 0, c - spOffset(st), SZ_DWORD, kLocalRead);
}

int gen_move_local_ireg(instgenattribute* st, int vindex, int reg, int is_long, int is_low) {
  checkLocal(st, vindex, is_long, is_low);
  const int32_t c = vindex_to_c_ofst(st, vindex, 0);
  jit_pass_gen_printf(st, "gen_move_local_ireg vindex=%d, c_ofst=%d, sp_offset=%d\n", vindex, c, spOffset(st));
  return gen_move_mm_gr(st, ESP, 0, 0, c - spOffset(st), ireg_to_encoder(reg), SZ_DWORD, writeClass(st, kLocalRead));
}

// A slot below ESP is first brought onto the machine stack: the next word
// by the push itself, a deeper one by lowering ESP.
int gen_move_stack_ireg(instgenattribute* st, int vindex, int reg, int is_long, int) {
  JIT_CHECK(is_long == 0);
  const int32_t c = stack_slot_c_ofst(st, vindex, 0);
  jit_pass_gen_printf(st, "gen_move_stack_ireg vindex=%d, c_ofst=%d, max_c_ofst=%d\n", vindex, c, spOffset(st));
  const int32_t dist = c - spOffset(st);
  const uint32_t mc = writeClass(st, kSlotRead);
  if (dist >= 0) return gen_move_mm_gr(st, ESP, 0, 0, dist, ireg_to_encoder(reg), SZ_DWORD, mc);
  JIT_CHECK(dist <= -4);
  if (dist == -4) return gen_push_gr(st, ireg_to_encoder(reg), c, mc);
  int n = gen_addsub_gr_i4(st, ARITH_SUB, ESP, -dist);
  return n + gen_move_mm_gr(st, ESP, 0, 0, stack_slot_c_ofst(st, vindex, 0) - spOffset(st), ireg_to_encoder(reg),
                            SZ_DWORD, mc);
}

// An immediate into an operand-stack slot, allocated on the machine stack
// as gen_move_stack_ireg does (the next word by the push itself).
int gen_move_stack_ival(instgenattribute* st, int vindex, int32_t value) {
  const int32_t c = stack_slot_c_ofst(st, vindex, 0);
  jit_pass_gen_printf(st, "gen_move_stack_ival vindex=%d, c_ofst=%d, max_c_ofst=%d, sp_offset=%d\n", vindex, c,
                      spOffset(st), spOffset(st));
  const int32_t dist = c - spOffset(st);
  const uint32_t mc = writeClass(st, kSlotRead);
  if (dist >= 0) return gen_move_mm_i4(st, ESP, 0, 0, dist, value, SZ_DWORD, mc);
  JIT_CHECK(dist <= -4);
  if (dist == -4) return gen_push_i4(st, value, c, mc);
  const int n = gen_addsub_gr_i4(st, ARITH_SUB, ESP, -dist);
  return n + gen_move_mm_i4(st, ESP, 0, 0, c - spOffset(st), value, SZ_DWORD, mc);
}

// A local's word into an operand-stack slot: from the register caching
// it, by a push straight from the local's slot when the slot is the next
// word below ESP, or through a register outside the argument registers.
int gen_move_stack_local(instgenattribute* st, int vindex, const oprnd& local) {
  JIT_CHECK(is_op_local(local) && is_op_int_kind(local));
  const int32_t c = stack_slot_c_ofst(st, vindex, 0);
  jit_pass_gen_printf(st, "gen_move_stack_local vindex=%d, c_ofst=%d, max_c_ofst=%d, sp_offset=%d\n", vindex, c,
                      spOffset(st), spOffset(st));
  const int cached = search_int_reg_of_oprnd(st, local, 0);
  if (cached >= 0) {
    const int r = _get_rd_int_oprnd(st, local, 0, -1);
    _assoc_int_oprnd(st, local, r, 0, 1);
    const int n = gen_move_stack_ireg(st, vindex, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    return n;
  }
  if (spOffset(st) == c + 4) {
    // Written outside the scheduling window, which is flushed first.
    bool reopen = false;
    leave_cs_scope_for_barrier(st, &reopen);
    const int n = _gen_push_mm(st, ESP, vindex_to_c_ofst(st, local.op_offset, 0) - spOffset(st));
    enter_cs_scope_after_barrier(st, reopen);
    return n;
  }
  const int r = _alloc_int_reg(st, ALL_INT_REGS & ~regpass_reg_mask(), regpass_reg_mask());
  int n = gen_move_ireg_local(st, r, local.op_offset, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  return n + gen_move_stack_ireg(st, vindex, r, 0, 0);
}

// An immediate into a register: zero by xor, shorter than the move, unless
// the condition flags set before must survive (a compare before its jump).
int gen_move_ireg_ival(instgenattribute* st, int reg, int32_t value) {
  const int r = ireg_to_encoder(reg);
  if (value == 0 && !Is_keep_condition_flags_iattr(st)) return _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, r, r, SZ_DWORD);
  return _gen_move_gr_i4(st, r, value);
}

// A literal operand's 32-bit value: a raw immediate is the value itself,
// the immediates held in memory give the address of theirs.
int gen_move_ireg_literal(instgenattribute* st, int reg, const oprnd& literal) {
  JIT_CHECK(is_op_immediate(literal));
  int32_t value = literal.op_offset;
  if (is_op_memimmediate(literal)) memcpy(&value, reinterpret_cast<const void*>(uintptr_t(uint32_t(value))), 4);
  return gen_move_ireg_ival(st, reg, value);
}

int gen_push_ival(instgenattribute* st, int32_t value) {
  const int32_t tag = savedSlotTag(st);
  ++st->md->push_count;
  return gen_push_i4(st, value, tag, writeClass(st, kSlotRead));
}

int gen_push_ireg(instgenattribute* st, int reg) {
  const int32_t tag = savedSlotTag(st);
  ++st->md->push_count;
  return gen_push_gr(st, ireg_to_encoder(reg), tag, writeClass(st, kSlotRead));
}

int gen_pop_ireg(instgenattribute* st, int reg) {
  JIT_CHECK(st->md->push_count > 0);
  const int32_t tag = savedSlotTag(st);
  --st->md->push_count;
  return gen_pop_gr(st, ireg_to_encoder(reg), tag, kSlotRead);
}

// ---------------------------------------------------------------- divided forms

int gen_move_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                   uint32_t memClass) {
  if (!move_mm_i4_divides(st, base, index, scale, disp, size))
    return gen_move_mm_i4_undivided(st, base, index, scale, disp, imm, size, memClass);
  if (size == SZ_QWORD) size = SZ_DWORD;
  const int managed = _alloc_int_reg(st, ALL_INT_REGS, 0);
  const int reg = ireg_to_encoder(managed);
  JIT_CHECK((reg != base) && (reg != index));
  int n = gen_set_gr_i4(st, reg, imm);
  n += gen_move_mm_gr(st, base, index, scale, disp, reg, size, memClass);
  _free_int_reg(st, managed, 0, 0, 1);
  return n;
}

int gen_move_elem_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                     uint32_t memClass, char indexKind) {
  fold_element_index(indexKind, &index, &scale, &disp);
  return gen_move_mm_i4(st, base, index, scale, disp, imm, size, memClass);
}

int gen_cmp_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                  uint32_t memClass) {
  if (!cmp_mm_i4_divides(st, base, scale, disp, size))
    return gen_cmp_mm_i4_undivided(st, base, index, scale, disp, imm, size, memClass);
  const int managed = _alloc_int_reg(st, ALL_INT_REGS, 0);
  const int reg = ireg_to_encoder(managed);
  JIT_CHECK(reg != base);
  int n = gen_set_gr_i4(st, reg, imm);
  n += gen_cmp_xmm_gr(st, base, index, scale, disp, reg, size, memClass);
  _free_int_reg(st, managed, 0, 0, 1);
  return n;
}

}  // namespace torvane
