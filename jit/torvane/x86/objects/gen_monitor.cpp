// The lock of a compiled synchronized method: the prologue locks the
// receiver (the class object of a static method) through an entry helper,
// every return releases it through an exit helper. EBP is set to the
// frame's origin, below which the helpers keep the frame's sync node.
// Synchronized blocks lock and release in line on the object's thin lock,
// with short jumps to the out-of-line cases; their catch-all handlers
// release the monitor on the exceptional path, so no node is linked.
#include "jit/torvane/x86/objects/gen_monitor.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"
#include "jit/vmapi/jvmrecords.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace torvane {

namespace {

bool manyProcessors() { return gStart.processors > 1; }
bool withTry(const instgenattribute* st) { return st->mb->exception_table_length > 0; }

// The frame's origin into EBP.
void frameBaseToEbp(instgenattribute* st) { _gen_lea_gr_mm(st, EBP, ESP, 0, 0, -st->md->current_sp_offset); }

constexpr int32_t kLockWord = 4;          // the thin lock in the object
constexpr int32_t kLockCountByte = 5;     // its recursion count
constexpr int32_t kLockOwnerHalf = 6;     // its owner's lock id
constexpr int32_t kContentionByte = -1;   // the byte of the word before the object with the contention bit
constexpr int32_t kContentionFlag = int32_t(kSyncContentionBit >> 24);
static_assert((kSyncContentionBit & 0x00FFFFFFu) == 0, "the contention bit lies in the top byte");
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
  gen_call_addr(st, addressOf(fn));
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 4 * words);
}

// The thin-lock attempt on the object: the locked word (this thread's lock
// id over the flags, count 0) into work, compared and exchanged with EAX.
// Answers the short jump taken when the lock was free; on the way on,
// work holds the current word xor the locked one (held by this thread with
// a count below 255 when only bits 8-15 differ).
uint8_t* tryThinLock(instgenattribute* st, int object, int work) {
  _gen_move_gr_below_fs0(st, work);
  _gen_movzx_gr_mm(st, EAX, object, 0, 0, kLockWord, SZ_BYTE);
  _gen_move_gr_mm(st, work, work, 0, 0, kLockIdOffset);
  _gen_ARITHMETIC_gr_gr(st, ARITH_OR, work, EAX, SZ_DWORD);
  if (manyProcessors()) _gen_lock(st);
  _gen_cmpxchg_mm_gr(st, object, 0, 0, kLockWord, work, SZ_DWORD);
  uint8_t* locked = gen_short_jump_forward(st, JMP_EQ);
  _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, work, EAX, SZ_DWORD);
  return locked;
}

// The release of a thin lock this thread holds once: the lock word xor the
// lock id into word; a single hold clears the owner bits (the flags kept)
// and tests the contention bit, whose jump (form) answers in flat; answers
// the short jump taken when the lock is held more than once or not thinly.
uint8_t* releaseSingleHold(instgenattribute* st, int object, int word, int env, int form, uint8_t** flat) {
  _gen_move_gr_mm(st, word, object, 0, 0, kLockWord);
  _gen_move_gr_below_fs0(st, env);
  _gen_ARITHMETIC_gr_mm(st, ARITH_XOR, word, env, 0, 0, kLockIdOffset);
  _gen_cmp_gr_i4(st, word, 0xFF);
  uint8_t* more = gen_short_jump_forward(st, JMP_AB);
  if (manyProcessors()) {
    _gen_lock(st);
    _gen_ARITHMETIC_mm_i4(st, ARITH_AND, object, 0, 0, kLockWord, 0xFF);
  } else {
    _gen_move_mm_i4(st, object, 0, 0, kLockOwnerHalf, 0, SZ_WORD);
  }
  _gen_ARITHMETIC_xmm_i4(st, ARITH_TEST, object, 0, 0, kContentionByte, kContentionFlag, SZ_BYTE);
  *flat = form == JMP_SHORT ? gen_short_jump_forward(st, JMP_NE) : gen_jump_ahead(st, JMP_NE);
  return more;
}

}  // namespace

int sync_int_arg_words(const methodblock* mb) {
  int words = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1;
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    const bool array = *p == '[';
    while (*p == '[') ++p;
    if (*p == 'L') {
      while (*p && *p != ';') ++p;
      if (!*p) break;
    }
    if (array || *p == ';' || *p == 'B' || *p == 'C' || *p == 'I' || *p == 'S' || *p == 'Z')
      words += 1;
    else if (*p == 'J')
      words += 2;
    else if (*p != 'F' && *p != 'D')
      JIT_CHECK(!"an unknown signature character");
  }
  return words > 3 ? 3 : words;
}

int sync_enter_arg_variant(const methodblock* mb) {
  const int words = sync_int_arg_words(mb);
  return words <= 1 ? 0 : words - 1;
}

char sync_exit_return_kind(char type) {
  switch (type) {
    case 'B': case 'C': case 'L': case 'S': case 'Z': case '[': return 'I';
    case 'F': return 'D';
    default: return type;
  }
}

int sync_exit_kind_index(char kind) {
  switch (kind) {
    case 'V': return 0;
    case 'I': return 1;
    case 'J': return 2;
    case 'D': return 3;
    default: JIT_CHECK(!"an unknown return kind"); return 1;
  }
}

void gen_sync_method_enter(instgenattribute* st) {
  methodblock* mb = st->mb;
  jit_pass_code_printf(st, "Gen monitorEnter for SYNCHRONIZED method\n");
  const int variant = sync_enter_arg_variant(mb);
  jit_pass_code_printf(st, "int_argc=%d, fp_argc=%d\n", sync_int_arg_words(mb), 0);
  const bool isStatic = (mb->fb.access & jvm::ACC_STATIC) != 0;
  const bool keepFirst = isStatic && mb->args_size > 0;
  if (keepFirst) _gen_push_gr(st, EAX);
  // A static method locks its class, whose class block is its Class object.
  if (isStatic) _gen_move_gr_i4(st, EAX, int32_t(uintptr_t(mb->fb.clazz)));
  frameBaseToEbp(st);
  gen_call_helper_fpsave(st, kSyncEnterFirstSlot + 30 * manyProcessors() + 15 * withTry(st) + variant, 0);
  if (keepFirst) _gen_pop_gr(st, EAX);
}

void gen_sync_method_exit(instgenattribute* st, char kind) {
  jit_pass_code_printf(st, "Gen monitorExit for SYNCHRONIZED method\n");
  frameBaseToEbp(st);
  _gen_call_helper(st, kSyncExitFirstSlot + 8 * manyProcessors() + 4 * withTry(st) + sync_exit_kind_index(kind));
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
  uint8_t* locked = tryThinLock(st, object, work);
  const count_step counted = countUnlessBeyond(st, work, 0xFF00, JMP_AE, object, 1);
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
  uint8_t* flat;
  uint8_t* more = releaseSingleHold(st, reg, word, env, JMP_SHORT, &flat);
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

// The monitor code leaves nothing in EAX, EDX and ECX: they are written
// back and released before it, and so is the x87 stack.
void flushForMonitor(instgenattribute* st) {
  _flush_int_regs(st, CALLER_SAVED_INT_REGS, 0, 0, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
  close_cs_scope(st);
}

// A word of region id's node as [ESP + disp].
int32_t nodeWord(const instgenattribute* st, int id, int word) {
  return sync_region_node_c_ofst(st, id) + 4 * word - st->md->current_sp_offset;
}


// One in-line lock or release of an inlined synchronized region whose
// contended or recursive case is emitted after the method body; the out-of-
// line code jumps back to resume. Made in both passes, so that the section
// is sized like the body.
struct slow_sync {
  slow_sync* next;
  int32_t obj_reg;     // encoder number of the object's register
  int32_t locknflags;  // enter: the comparand register (EAX); exit: -1
  uint8_t* fast_site;  // exit: end of the jump taken when threads wait
  int32_t is_exit;
  uint8_t* slow_site;  // end of the jump into the general case
  uint8_t* resume;
  uint32_t live_regs;  // manager bits of the sequence's work registers
  int16_t sp_offset;
};

uint32_t encoderBit(int reg) {
  for (int k = 0; k < NUMBER_OF_INT_REG; ++k)
    if (ireg_to_encoder(k) == reg) return 1u << k;
  return 0;
}

void add_slow_sync(instgenattribute* st, int object, int32_t locknflags, uint8_t* fastSite, uint8_t* slowSite,
                   uint32_t liveRegs, int isExit) {
  const int32_t sp = st->md->current_sp_offset;
  JIT_CHECK(SHRT_MIN <= sp && sp <= SHRT_MAX);
  auto* r = static_cast<slow_sync*>(wmem_alloc(st->minfo->wsid, sizeof(slow_sync)));
  r->obj_reg = object;
  r->locknflags = locknflags;
  r->fast_site = fastSite;
  r->is_exit = isExit;
  r->slow_site = slowSite;
  r->resume = st->pass == 1 ? nullptr : code_position(st);
  r->live_regs = liveRegs;
  r->sp_offset = int16_t(sp);
  r->next = static_cast<slow_sync*>(st->md->sync_list);
  st->md->sync_list = r;
}

// A near jump back into the body (always the 32-bit form, as the sizing
// pass counts it).
void jumpBack(instgenattribute* st, uint8_t* target) {
  uint8_t* disp = gen_jump_ahead(st, JMP_UNCOND);
  if (!disp || !target) return;
  const int32_t d = int32_t(target - (disp + 4));
  memcpy(disp, &d, 4);
}

// The thin lock of the object in EDX or ECX: taken at once when free, the
// count raised when this thread holds it below 255; anything else goes to
// the slow path.
void inlineLock(instgenattribute* st, int object) {
  const int work = object == EDX ? ECX : EDX;
  uint8_t* locked = tryThinLock(st, object, work);
  _gen_cmp_gr_i4(st, work, 0xFF00);
  uint8_t* slow = gen_jump_ahead(st, JMP_AE);
  _gen_ARITHMETIC_xmm_i4(st, ARITH_ADD, object, 0, 0, kLockCountByte, 1, SZ_BYTE);
  land_short_jump(st, locked);
  add_slow_sync(st, object, EAX, nullptr, slow ? slow + 4 : nullptr,
                encoderBit(object) | encoderBit(work) | encoderBit(EAX), 0);
}

// The release of the thin lock of the object in ECX: a single hold is
// cleared in line (waiters go out of line to be woken), a count lowered;
// a lock that is not a thin lock of this thread goes to the slow path.
void inlineUnlock(instgenattribute* st) {
  const int object = ECX;
  const int word = EAX;
  const int env = EDX;
  uint8_t* flat;
  uint8_t* more = releaseSingleHold(st, object, word, env, JMP_NEAR, &flat);
  uint8_t* done = gen_short_jump_forward(st, JMP_UNCOND);
  land_short_jump(st, more);
  _gen_cmp_gr_i4(st, word, 0xFFFF);
  uint8_t* slow = gen_jump_ahead(st, JMP_AB);
  _gen_ARITHMETIC_xmm_i4(st, ARITH_ADD, object, 0, 0, kLockCountByte, -1, SZ_BYTE);
  land_short_jump(st, done);
  add_slow_sync(st, object, -1, flat ? flat + 4 : nullptr, slow ? slow + 4 : nullptr,
                encoderBit(object) | encoderBit(word) | encoderBit(env), 1);
}

// Lands the near jump whose displacement ends at site here.
void landAt(instgenattribute* st, uint8_t* site) {
  if (site) gen_land_jump(st, site - 4);
}

}  // namespace

void gen_slow_sync_init(instgenattribute* st) { st->md->sync_list = nullptr; }

void gen_slow_sync(instgenattribute* st) {
  if (!st->md->sync_list) return;
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  for (slow_sync* p = static_cast<slow_sync*>(st->md->sync_list); p; p = p->next) {
    if (st->md->current_sp_offset != p->sp_offset) {
      st->md->current_sp_offset = p->sp_offset;
      if (st->pass == 2) update_sp(st, p->sp_offset);
    }
    JIT_CHECK(st->md->current_sp_offset <= 4);
    jit_pass_code_printf(st, "gen_slow_sync: %s\n", p->is_exit ? "syncexit" : "syncenter");
    const int object = p->obj_reg;
    uint8_t* woken = nullptr;
    if (p->is_exit) {
      // Threads wait for the lock just released: wake them.
      landAt(st, p->fast_site);
      _gen_push_gr(st, object);
      _gen_move_gr_below_fs0(st, EAX);
      _gen_push_gr(st, EAX);
      jit_pass_code_printf(st, "gen_slow_sync: monitorFlatExitForJIT\n");
      callOutOfLine(st, jit_block_monitor_flat_exit, 2);
      woken = gen_short_jump_forward(st, JMP_UNCOND);
    }
    landAt(st, p->slow_site);
    if (p->is_exit) {
      JIT_CHECK(p->locknflags == -1);
      // Not a thin lock of this thread: the machine leaves it, with this
      // frame marked by the call's return-address slot.
      gen_addsub_gr_i4(st, ARITH_SUB, ESP, 16);
      _gen_move_mm_gr(st, ESP, 0, 0, 0, object, SZ_DWORD);
      _gen_move_gr_below_fs0(st, EAX);
      _gen_lea_gr_mm(st, EDX, ESP, 0, 0, -4);
      _gen_move_mm_gr(st, ESP, 0, 0, 8, EBP, SZ_DWORD);
      _gen_move_mm_gr(st, ESP, 0, 0, 12, EDX, SZ_DWORD);
      _gen_move_mm_gr(st, ESP, 0, 0, 4, EAX, SZ_DWORD);
      jit_pass_code_printf(st, "gen_slow_sync: %s\n", "monitorExitQuicker");
      callOutOfLine(st, jit_block_monitor_exit_quicker, 4);
    } else {
      // Contended, inflated or at the count's limit: the machine waits for
      // the lock; the object's register is kept across the call.
      if (object != EAX) _gen_push_gr(st, object);
      _gen_push_gr(st, object);
      _gen_move_gr_below_fs0(st, EAX);
      _gen_push_gr(st, EAX);
      jit_pass_code_printf(st, "gen_slow_sync: %s\n", "monitorEnter2");
      callOutOfLine(st, jit_block_monitor_enter, 2);
      if (object != EAX) _gen_pop_gr(st, object);
    }
    land_short_jump(st, woken);
    jumpBack(st, p->resume);
  }
  enter_cs_scope_after_barrier(st, reopen);
}

void gen_inline_sync_enter(instgenattribute* st, int id, const oprnd* object, const void* lockedClass) {
  jit_pass_code_printf(st, "Gen syncEnter for inlined SYNCHRONIZED method\n");
  int reg = EDX;
  if (object) {
    oprnd tested = *object;
    gen_nulltest(st, &tested);
    const int r = _set_rd_int_oprnd(st, *object, CALLER_SAVED_INT_REGS, 0, 0);
    _free_int_reg(st, r, 0, 0, 0);
    flushForMonitor(st);
    reg = ireg_to_encoder(r);
    if (reg == EAX) {
      _gen_move_gr_gr(st, EDX, EAX);
      reg = EDX;
    }
  } else {
    flushForMonitor(st);
    jit_pass_code_printf(st, "lock cb=%s\n", static_cast<const jvm::ClassClass*>(lockedClass)->name);
    _gen_move_gr_i4(st, EDX, int32_t(uintptr_t(lockedClass)));
  }
  // The node records the object before the lock is taken; it joins the
  // chain of the innermost registration record once the lock is held, so
  // that an exception leaving the frame releases it (and a normal exit
  // takes it off again).
  _gen_move_mm_gr(st, ESP, 0, 0, nodeWord(st, id, 1), reg, SZ_DWORD);
  inlineLock(st, reg);
  _gen_move_gr_fs(st, ECX, 0);
  _gen_move_gr_mm(st, EDX, ECX, 0, 0, 8);
  _gen_move_mm_gr(st, ESP, 0, 0, nodeWord(st, id, 0), EDX, SZ_DWORD);
  _gen_lea_gr_mm(st, EDX, ESP, 0, 0, nodeWord(st, id, 0));
  _gen_move_mm_gr(st, ECX, 0, 0, 8, EDX, SZ_DWORD);
  forget_caller_saved_int_regs(st);
  open_cs_scope(st);
  if (object) invalidate_lastuse_reg(st, *object);
}

void gen_inline_sync_exit(instgenattribute* st, int id) {
  jit_pass_code_printf(st, "Gen syncExit for inlined SYNCHRONIZED method\n");
  flushForMonitor(st);
  _gen_move_gr_fs(st, ECX, 0);
  _gen_move_gr_mm(st, EDX, ESP, 0, 0, nodeWord(st, id, 0));
  _gen_move_mm_gr(st, ECX, 0, 0, 8, EDX, SZ_DWORD);
  _gen_move_gr_mm(st, ECX, ESP, 0, 0, nodeWord(st, id, 1));
  inlineUnlock(st);
  forget_caller_saved_int_regs(st);
  open_cs_scope(st);
}

void gen_monitor_op(instgenattribute* st, uint32_t kind, const oprnd& object) {
  JIT_CHECK(is_op_local(object));
  // The x87 stack is empty at the null test's fault and at the calls;
  // operand-stack values on it come back after them.
  const fp_call_entries fp = flush_fp_regs_for_call(st, st->curr_bbidx);
  oprnd tested = object;
  gen_nulltest(st, &tested);
  const int r = _set_rd_int_oprnd(st, object, CALLER_SAVED_INT_REGS, 0, 0);
  _free_int_reg(st, r, 0, 0, 0);
  flushForMonitor(st);
  if (kind == 0)
    gen_monitorenter(st, ireg_to_encoder(r));
  else if (kind == 1)
    gen_monitorexit(st, ireg_to_encoder(r));
  forget_caller_saved_int_regs(st);
  open_cs_scope(st);
  reload_fp_entries_after_call(st, fp);
  invalidate_lastuse_reg(st, object);
}

}  // namespace torvane
