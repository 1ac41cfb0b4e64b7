// The lock of a compiled synchronized method: the prologue locks the
// receiver (the class object of a static method) through an entry helper,
// every return releases it through an exit helper. EBP is set to the
// frame's origin, below which the helpers keep the frame's sync node.
// Synchronized blocks lock and release in line on the object's thin lock,
// with short jumps to the out-of-line cases; their catch-all handlers
// release the monitor on the exceptional path, so no node is linked.
#include "jit/torvane/gen_monitor.h"

#include "jit/torvane/frame_offsets.h"
#include "jit/torvane/gen_cs_forms.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/gen_exception_stubs.h"
#include "jit/torvane/gen_generators.h"
#include "jit/torvane/gencode_scheduling.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/monitors.h"
#include "jit/torvane/reg_manager.h"
#include "jit/torvane/throwers.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstddef>

namespace torvane {

namespace {

bool manyProcessors() { return gStart.processors > 1; }
bool withTry(const instgenattribute* st) { return st->mb->exception_table_length > 0; }

// The frame's origin into EBP.
void frameBaseToEbp(instgenattribute* st) { _gen_lea_gr_mm(st, EBP, ESP, 0, 0, -st->md->current_sp_offset); }

constexpr int32_t kLockWord = 4;          // the thin lock in the object
constexpr int32_t kLockCountByte = 5;     // its recursion count
constexpr int32_t kLockOwnerHalf = 6;     // its owner's lock id
constexpr int32_t kAllocWord = -4;        // holds the contention bit
constexpr int32_t kLockIdOffset = int32_t(offsetof(jvm::ExecEnv, lock_id));
constexpr int32_t kPendingOffset = int32_t(offsetof(jvm::ExecEnv, exceptionKind));

uint32_t addressOf(void (*fn)()) { return uint32_t(uintptr_t(fn)); }

// A thin lock this thread holds with a count in range: the count byte
// moves by delta. A word beyond the limit (cond) jumps away; answers that
// jump and the one past the count's change.
struct count_step {
  uint8_t* beyond;
  uint8_t* done;
};
count_step countUnlessBeyond(instgenattribute* st, int word, int32_t limit, int cond, int object, int delta) {
  _gen_cmp_gr_i4(st, word, limit);
  uint8_t* beyond = gen_short_jump_forward(st, cond);
  _gen_ARITHMETIC_xmm_i4(st, ARITH_ADD, object, 0, 0, kLockCountByte, delta, SZ_BYTE);
  return {beyond, gen_short_jump_forward(st, JMP_UNCOND)};
}

// A call of an out-of-line case with its stack arguments, first pushed
// last; the caller removes them.
void callOutOfLine(instgenattribute* st, void (*fn)(), int words) {
  _gen_call_abs(st, addressOf(fn));
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 4 * words);
}

}  // namespace

int sync_enter_arg_variant(const methodblock* mb) {
  int words = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1;
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    const bool array = *p == '[';
    while (*p == '[') ++p;
    if (*p == 'L') {
      while (*p && *p != ';') ++p;
      if (!*p) break;
    }
    if (array || *p == 'L' || *p == ';' || *p == 'B' || *p == 'C' || *p == 'I' || *p == 'S' || *p == 'Z')
      words += 1;
    else if (*p == 'J')
      words += 2;
  }
  if (words > 3) words = 3;
  return words <= 1 ? 0 : words - 1;
}

int sync_exit_kind_index(const methodblock* mb) {
  switch (mb->return_kind) {
    case 'V': return 0;
    case 'J': return 2;
    case 'F':
    case 'D': return 3;
    default: return 1;  // B, C, I, S, Z and references come back in EAX
  }
}

void gen_sync_method_enter(instgenattribute* st) {
  methodblock* mb = st->mb;
  jit_pass_code_printf(st, "Gen monitorEnter for SYNCHRONIZED method\n");
  const int variant = sync_enter_arg_variant(mb);
  jit_pass_code_printf(st, "int_argc=%d, fp_argc=%d\n", variant, 0);
  const bool isStatic = (mb->fb.access & jvm::ACC_STATIC) != 0;
  const bool keepFirst = isStatic && mb->args_size > 0;
  if (keepFirst) _gen_push_gr(st, EAX);
  // A static method locks its class, whose class block is its Class object.
  if (isStatic) _gen_move_gr_i4(st, EAX, int32_t(uintptr_t(mb->fb.clazz)));
  frameBaseToEbp(st);
  _gen_call_helper(st, kSyncEnterFirstSlot + 30 * manyProcessors() + 15 * withTry(st) + variant);
  if (keepFirst) _gen_pop_gr(st, EAX);
}

void gen_sync_method_exit(instgenattribute* st) {
  jit_pass_code_printf(st, "Gen monitorExit for SYNCHRONIZED method\n");
  frameBaseToEbp(st);
  _gen_call_helper(st, kSyncExitFirstSlot + 8 * manyProcessors() + 4 * withTry(st) + sync_exit_kind_index(st->mb));
}

void gen_monitorenter(instgenattribute* st, int reg) {
  JIT_CHECK(reg == EAX || reg == EDX || reg == ECX);
  jit_pass_code_printf(st, "Gen BBmonitorEnter for SYNCHRONIZED block\n");
  int object = reg;
  if (reg == EAX) {
    _gen_move_gr_gr(st, EDX, EAX);
    object = EDX;
  }
  const int work = object == EDX ? ECX : EDX;
  // The locked word: this thread's lock id over the flags, count 0.
  _gen_move_gr_below_fs0(st, work);
  _gen_movzx_gr_mm(st, EAX, object, 0, 0, kLockWord, SZ_BYTE);
  _gen_move_gr_mm(st, work, work, 0, 0, kLockIdOffset);
  _gen_ARITHMETIC_gr_gr(st, ARITH_OR, work, EAX, SZ_DWORD);
  if (manyProcessors()) _gen_lock(st);
  _gen_cmpxchg_mm_gr(st, object, 0, 0, kLockWord, work, SZ_DWORD);
  uint8_t* locked = gen_short_jump_forward(st, JMP_EQ);
  // Held by this thread with a count below 255 when only bits 8-15 differ.
  _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EAX, work, SZ_DWORD);
  const count_step counted = countUnlessBeyond(st, EAX, 0xFF00, JMP_AE, object, 1);
  land_short_jump(st, counted.beyond);
  _gen_push_gr(st, object);
  _gen_push_below_fs0(st, object);
  callOutOfLine(st, jit_block_monitor_enter, 2);
  land_short_jump(st, locked);
  land_short_jump(st, counted.done);
}

void gen_monitorexit(instgenattribute* st, int reg) {
  JIT_CHECK(reg == EAX || reg == EDX || reg == ECX);
  jit_pass_code_printf(st, "Gen BBmonitorExit for SYNCHRONIZED block\n");
  const int env = reg == EDX ? EAX : EDX;
  const int word = reg == ECX ? EAX : ECX;
  _gen_move_gr_below_fs0(st, env);
  _gen_move_gr_mm(st, word, reg, 0, 0, kLockWord);
  _gen_ARITHMETIC_gr_mm(st, ARITH_XOR, word, env, 0, 0, kLockIdOffset);
  _gen_cmp_gr_i4(st, word, 0xFF);
  uint8_t* more = gen_short_jump_forward(st, JMP_AB);
  // Held once: the owner bits cleared, the flags kept.
  if (manyProcessors()) {
    _gen_lock(st);
    _gen_ARITHMETIC_xmm_i4(st, ARITH_AND, reg, 0, 0, kLockWord, 0xFF, SZ_DWORD);
  } else {
    _gen_move_mm_i4(st, reg, 0, 0, kLockOwnerHalf, 0, SZ_WORD);
  }
  _gen_ARITHMETIC_xmm_i4(st, ARITH_TEST, reg, 0, 0, kAllocWord, int32_t(kSyncContentionBit), SZ_DWORD);
  uint8_t* flat = gen_short_jump_forward(st, JMP_NE);
  uint8_t* released = gen_short_jump_forward(st, JMP_UNCOND);
  land_short_jump(st, more);
  const count_step uncounted = countUnlessBeyond(st, word, 0xFFFF, JMP_AB, reg, -1);
  // Threads wait for the lock just released: wake them.
  land_short_jump(st, flat);
  _gen_push_gr(st, reg);
  _gen_push_gr(st, env);
  jit_pass_code_printf(st, "monitorFlatExitForJIT\n");
  callOutOfLine(st, jit_block_monitor_flat_exit, 2);
  uint8_t* woken = gen_short_jump_forward(st, JMP_UNCOND);
  // Not a thin lock of this thread: the machine leaves it or raises the
  // exception, with this frame marked by the call's return-address slot.
  land_short_jump(st, uncounted.beyond);
  _gen_push_gr(st, env);
  _gen_lea_gr_mm(st, word, ESP, 0, 0, -20);
  _gen_push_gr(st, word);
  _gen_push_gr(st, EBP);
  _gen_push_gr(st, env);
  _gen_push_gr(st, reg);
  jit_pass_code_printf(st, "monitorExitQuicker\n");
  callOutOfLine(st, jit_block_monitor_exit_quicker, 4);
  _gen_pop_gr(st, env);
  _gen_movzx_gr_mm(st, EAX, env, 0, 0, kPendingOffset, SZ_BYTE);
  _gen_test_and_throw_exception(st, JMP_NE, TEST_GR_GR, EAX, 0, 0, SZ_DWORD, EXCEPTION_THROWN, 0, 0);
  land_short_jump(st, released);
  land_short_jump(st, uncounted.done);
  land_short_jump(st, woken);
}

namespace {

// The monitor code leaves nothing in EAX, EDX and ECX.
void forgetCallerSaved(instgenattribute* st) {
  for (int k = 0; k < NUMBER_OF_INT_REG; ++k)
    if ((CALLER_SAVED_INT_REGS >> k) & 1) {
      st->curr_int_reg[k] = vacant_oprnd();
      set_curr_int_reg_flags(st, k, get_curr_int_reg_flags(st, k) & RF_USED);
    }
}

void flushForMonitor(instgenattribute* st) {
  _flush_int_regs(st, CALLER_SAVED_INT_REGS, 0, 0, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
  close_cs_scope(st);
}

// A word of region id's node as [ESP + disp].
int32_t nodeWord(const instgenattribute* st, int id, int word) {
  return sync_region_node_c_ofst(st, id) + 4 * word - st->md->current_sp_offset;
}

}  // namespace

void gen_sync_region_enter(instgenattribute* st, int id, const oprnd* object, const void* lockedClass) {
  jit_pass_code_printf(st, "Gen monitorEnter for inlined SYNCHRONIZED region %d\n", id);
  int reg = EDX;
  if (object) {
    oprnd tested = *object;
    gen_nulltest(st, &tested);
    const int r = _set_rd_int_oprnd(st, *object, CALLER_SAVED_INT_REGS, 0, 0);
    _free_int_reg(st, r, 0, 0, 0);
    flushForMonitor(st);
    reg = ireg_to_encoder(r);
  } else {
    flushForMonitor(st);
    _gen_move_gr_i4(st, EDX, int32_t(uintptr_t(lockedClass)));
  }
  // The node records the object before the lock is taken; it joins the
  // chain of the innermost registration record once the lock is held, so
  // that an exception leaving the frame releases it (and a normal exit
  // takes it off again).
  _gen_move_mm_gr(st, ESP, 0, 0, nodeWord(st, id, 1), reg, SZ_DWORD);
  gen_monitorenter(st, reg);
  _gen_move_gr_fs(st, ECX, 0);
  _gen_move_gr_mm(st, EDX, ECX, 0, 0, 8);
  _gen_move_mm_gr(st, ESP, 0, 0, nodeWord(st, id, 0), EDX, SZ_DWORD);
  _gen_lea_gr_mm(st, EDX, ESP, 0, 0, nodeWord(st, id, 0));
  _gen_move_mm_gr(st, ECX, 0, 0, 8, EDX, SZ_DWORD);
  forgetCallerSaved(st);
  open_cs_scope(st);
  if (object) invalidate_lastuse_reg(st, *object);
}

void gen_sync_region_exit(instgenattribute* st, int id) {
  jit_pass_code_printf(st, "Gen monitorExit for inlined SYNCHRONIZED region %d\n", id);
  flushForMonitor(st);
  _gen_move_gr_fs(st, ECX, 0);
  _gen_move_gr_mm(st, EDX, ESP, 0, 0, nodeWord(st, id, 0));
  _gen_move_mm_gr(st, ECX, 0, 0, 8, EDX, SZ_DWORD);
  _gen_move_gr_mm(st, ECX, ESP, 0, 0, nodeWord(st, id, 1));
  gen_monitorexit(st, ECX);
  forgetCallerSaved(st);
  open_cs_scope(st);
}

void gen_monitor_op(instgenattribute* st, uint32_t kind, const oprnd& object) {
  JIT_CHECK(is_op_local(object));
  oprnd tested = object;
  gen_nulltest(st, &tested);
  const int r = _set_rd_int_oprnd(st, object, CALLER_SAVED_INT_REGS, 0, 0);
  _free_int_reg(st, r, 0, 0, 0);
  _flush_int_regs(st, CALLER_SAVED_INT_REGS, 0, 0, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
  close_cs_scope(st);
  if (kind == 0)
    gen_monitorenter(st, ireg_to_encoder(r));
  else if (kind == 1)
    gen_monitorexit(st, ireg_to_encoder(r));
  forgetCallerSaved(st);
  open_cs_scope(st);
  invalidate_lastuse_reg(st, object);
}

}  // namespace torvane
