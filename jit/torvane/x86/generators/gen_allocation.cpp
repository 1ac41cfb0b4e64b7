// Objects and arrays allocated by the run-time helpers, and instanceof and
// checkcast by the run time's instance test. Each helper is a C function
// called with its arguments pushed, the frame value (EBP) and the stack
// pointer at its entry last among them; EAX, EDX and ECX are written back
// first and hold nothing after the call. An allocation helper answers 0
// when it raised an exception (a negative size, no memory), and so does
// the checkcast helper: the code then calls the thrower of the pending
// exception.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"
#include "jit/vmapi/jvmrecords.h"
#include "jit/vmapi/linkvector.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace torvane {
namespace {

constexpr int kNewObjectHelper = 20;
constexpr int kNewArrayHelper = 21;
constexpr int kLateObjectArrayHelper = 22;
constexpr int kNewObjectArrayHelper = 23;
constexpr int kLateMultiArrayHelper = 24;
constexpr int kMultiArrayHelper = 25;
constexpr int kIsInstanceHelper = 18;
constexpr int kCheckcastHelper = 19;
constexpr int kThrowerThrownIndex = 18;

int enc(int reg) { return ireg_to_encoder(reg); }

// One pushed argument: an immediate, or a register (encoder number).
struct pushed {
  bool immediate;
  int32_t value;
};
pushed imm(int32_t v) { return {true, v}; }
pushed reg(int r) { return {false, r}; }

// The arguments pushed in reverse (the first one pushed last).
void pushArguments(instgenattribute* st, std::initializer_list<pushed> args) {
  const pushed* list = args.begin();
  for (int k = int(args.size()) - 1; k >= 0; --k) {
    if (list[k].immediate)
      _gen_push_i4(st, list[k].value);
    else
      _gen_push_gr(st, list[k].value);
  }
}

// After a call the caller-saved registers hold nothing; reg is reserved.
void forgetCallerSaved(instgenattribute* st, int reg) {
  forget_caller_saved_int_regs(st);
  set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) | RF_USED | RF_IN_USE);
}

// After a helper call EAX holds the answer, reserved for the caller.
int afterCall(instgenattribute* st) {
  open_cs_scope(st);
  forgetCallerSaved(st, IREG_EAX);
  return IREG_EAX;
}

// The call of a helper with the arguments in push order, then the frame
// value and the entry stack pointer; an answer of 0 calls the thrower of
// the pending exception. The same add removes the arguments and the
// `below` words pushed before them.
void emitHelperCall(instgenattribute* st, int slot, std::initializer_list<pushed> args, int below = 0) {
  const int n = int(args.size()) + 2;
  close_cs_scope(st);
  // Where ESP will be when the helper runs: below the arguments and the
  // return address.
  int scratch = ECX;
  for (const pushed& a : args)
    if (!a.immediate && a.value == ECX) scratch = EAX;
  _gen_lea_gr_mm(st, scratch, ESP, 0, 0, -4 * (n + 1));
  _gen_push_gr(st, scratch);
  _gen_push_gr(st, EBP);
  pushArguments(st, args);
  _gen_call_helper(st, slot);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 4 * (n + below));
  // No answer: the helper left its exception pending.
  gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, EAX, 0, 0, SZ_DWORD, EXCEPTION_THROWN, 0, 0);
}

int callHelper(instgenattribute* st, int slot, std::initializer_list<pushed> args) {
  emitHelperCall(st, slot, args);
  return afterCall(st);
}

void flushCallerSaved(instgenattribute* st) {
  _flush_int_regs(st, CALLER_SAVED_INT_REGS, 0, 0, 0, 0, st->curr_bbidx);
}

// Before an allocation's calls: the caller-saved registers and the x87
// stack (empty around a call) are written back and released.
void flushForAllocation(instgenattribute* st) {
  flushCallerSaved(st);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
}

// An operand as a pushed argument: a register it is read from outside the
// caller-saved ones (they are written back before the call).
pushed argumentOf(instgenattribute* st, const oprnd& op, int* held, codeattribute** quad = nullptr) {
  *held = -1;
  if (is_op_immediate(op)) return imm(op.op_offset);
  if (quad && is_op_local(op) && get_memoprnd_def(st, quad, op)) {
    // A folded load read straight into the register.
    memop_regs m;
    get_memop_regs(st, &m, op, quad);
    *held = load_memop_int_into(st, &m, ALL_INT_REGS & ~CALLER_SAVED_INT_REGS);
  } else {
    *held = _set_rd_int_oprnd(st, op, ALL_INT_REGS & ~CALLER_SAVED_INT_REGS, 0, 0);
  }
  // Taking a callee-saved register may have moved the value it held into
  // a caller-saved one: write that back too, or the call loses it.
  flushCallerSaved(st);
  return reg(enc(*held));
}

void releaseArgument(instgenattribute* st, int held, const oprnd& op) {
  if (held < 0) return;
  _free_int_reg(st, held, 0, 0, 1);
  invalidate_lastuse_reg(st, op);
}

void deliver(instgenattribute* st, const oprnd* t, int r) {
  if (t && !is_op_vacant(*t)) {
    _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    return;
  }
  // An answer nothing takes leaves its register free: a register in use
  // that holds nothing could be neither stored nor moved aside later.
  _free_int_reg(st, r, 1, 1u << r, 0);
}

uint8_t* jumpAhead(instgenattribute* st, int cond) { return gen_jump_ahead(st, cond); }
void land(instgenattribute* st, uint8_t* disp) { gen_land_jump(st, disp); }

// The object's class value into ECX: its method table, for an array of
// references its element class, for an array of primitives its type word.
// The type bits come first; a jump for bits other than 0 (answered).
uint8_t* loadTypeBits(instgenattribute* st, int object) {
  _gen_move_gr_mm(st, ECX, object, 0, 0, 4);
  _gen_ARITHMETIC_gr_i4(st, ARITH_AND, ECX, int32_t(jvm::kHeaderTypeMask), SZ_DWORD);
  uint8_t* typed = jumpAhead(st, JMP_NE);
  _gen_move_gr_mm(st, ECX, object, 0, 0, 0);
  return typed;
}

// ECX from the type bits to the class value of an array.
void typedClassValue(instgenattribute* st, int object) {
  _gen_cmp_gr_i4(st, ECX, int32_t(jvm::array_type_word(jvm::T_CLASS) & jvm::kHeaderTypeMask));
  uint8_t* primitive = jumpAhead(st, JMP_NE);
  _gen_move_gr_mm(st, ECX, object, 0, 0, 0);
  _gen_move_gr_mm(st, ECX, object, ECX, 4, int32_t(jvm::kObjectHeaderSize));
  land(st, primitive);
}

void loadClassValue(instgenattribute* st, int object) {
  uint8_t* typed = loadTypeBits(st, object);
  uint8_t* plain = jumpAhead(st, JMP_UNCOND);
  land(st, typed);
  typedClassValue(st, object);
  land(st, plain);
}

// The cache: the immediate of a compare of ECX, kept within one cache
// line so that one store replaces it. Answers the immediate's address.
constexpr int32_t kEmptyCache = int32_t(0xDEADBEEF);
uint8_t* probe(instgenattribute* st) {
  if (gStart.processors > 1) avoid_cache_line_cross(st, 2, 4);
  _gen_cmp_gr_i4(st, ECX, kEmptyCache);
  return st->cp - 4;
}

// After the run time's test: the object's class value written into the
// cache (EAX kept), so the last class that reached the update is the one
// the next run finds there.
void updateCache(instgenattribute* st, int object, const uint8_t* cache) {
  _gen_push_gr(st, EAX);
  loadClassValue(st, object);
  _gen_push_gr(st, ECX);
  _gen_push_i4(st, int32_t(uintptr_t(cache)));
  gen_call_addr(st, uint32_t(uintptr_t(&jit_code_store_word)));
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
  _gen_pop_gr(st, EAX);
}

// Allocation from the thread's cache of the machine: two stack words (the
// block's size, then the type word; the allocator removes them), the first
// header word in EDX, the environment in ECX; EAX answers the object or 0.
constexpr uint32_t kCacheLimit = 384;
constexpr uint32_t kLengthLimitMask = 0xF0000000u;
uint32_t blockSize(uint32_t bytes) { return (bytes + 19) & ~7u; }
int elementShift(int typeCode) { return typeCode == jvm::T_CLASS ? 2 : (typeCode & 3); }

jvm::CachedAllocator* cachedAllocator() {
  return reinterpret_cast<jvm::CachedAllocator*>(uintptr_t(gInterface.xv[jvm::XV_CACHED_ALLOCATOR]));
}

// The allocation's stores of its zeros follow it (set in the second flags
// of the allocating quadruple): the allocator's second entry serves it.
constexpr uint16_t SEPARATE_INITIALIZE = 0x100;
bool separateInitialize(const instgenattribute* st) {
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  return st->codeattr_idx < bb->n_code && (bb->code[st->codeattr_idx]->q.flags2 & SEPARATE_INITIALIZE);
}

void callCachedAllocator(instgenattribute* st, const pushed& size, uint32_t typeWord, const pushed& header) {
  jit_pass_code_printf(st, "gen_call_cacheAlloc: start ...\n");
  const bool separate = separateInitialize(st);
  if (separate) JIT_CHECK(size.immediate && header.immediate);
  if (size.immediate)
    _gen_push_i4(st, size.value);
  else
    _gen_push_gr(st, size.value);
  _gen_push_i4(st, int32_t(typeWord));
  if (header.immediate)
    _gen_move_gr_i4(st, EDX, header.value);
  else
    _gen_move_gr_gr(st, EDX, header.value);
  _gen_move_gr_fs(st, ECX, 0);
  _gen_move_gr_mm(st, ECX, ECX, 0, 0, -4);
  gen_call_mm(st, int(uintptr_t(separate ? &cachedAllocator()->allocateSeparate : &cachedAllocator()->allocate)), 0);
  track_sp(st, 8, false);
  JIT_CHECK(st->md->current_sp_offset <= 4);
  // The state the join restores is the one after the call.
  jit_pass_code_printf(st, "gen_call_cacheAlloc: save reg_info\n");
  jit_pass_code_printf(st, "gen_call_cacheAlloc: end\n");
}

// An array from the cache when its length allows: a constant length gives
// the size now, a length in a register is tested (negative and huge ones
// go to the helper) and sized in ECX. An array of references gets its
// element class after the last element. Answers the jumps to the helper
// path and to the end; none when the cache cannot serve.
struct fast_jumps {
  uint8_t* slow[3] = {};
  uint8_t* done = nullptr;
  bool emitted = false;
};

fast_jumps cachedArray(instgenattribute* st, int typeCode, const pushed& length, jvm::ClassClass* element) {
  fast_jumps j;
  jvm::CachedAllocator* alloc = cachedAllocator();
  if (!alloc || !alloc->allocate || (element && element->finalizer)) return j;
  const uint32_t typeWord = jvm::array_type_word(typeCode);
  const int extra = element ? 4 : 0;
  if (length.immediate) {
    if (length.value < 0 || uint32_t(length.value) > 0x0FFFFFFFu) return j;
    const uint32_t bytes =
        lvEntry<uint32_t(int, int)>(jvm::LV_ARRAY_BODY_SIZE)(typeCode, length.value) + uint32_t(extra);
    const uint32_t n = blockSize(bytes);
    if (n >= kCacheLimit) return j;
    jit_pass_code_printf(st, "gen_%snewarray: esz=%d, len=%d (%xh), n0=%d (%xh), n=%d (%xh)\n", element ? "a" : "",
                         1 << elementShift(typeCode), int(length.value), unsigned(length.value), int(bytes), bytes,
                         int(n), n);
    callCachedAllocator(st, imm(int32_t(n)), typeWord, length);
    _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
    if (element) {
      j.slow[0] = jumpAhead(st, JMP_EQ);
      _gen_move_mm_i4(st, EAX, 0, 0, 8 + 4 * length.value, int32_t(uintptr_t(element)), SZ_DWORD);
      j.done = jumpAhead(st, JMP_UNCOND);
    } else {
      j.done = jumpAhead(st, JMP_NE);
    }
    j.emitted = true;
    return j;
  }
  const int v = length.value;
  jit_pass_code_printf(st, "gen_%snewarray: esz=%d, n=ecx, len=%s\n", element ? "a" : "", 1 << elementShift(typeCode),
                       reg_name32(v));
  _gen_test_gr_i4(st, v, int32_t(kLengthLimitMask), SZ_DWORD);
  j.slow[0] = jumpAhead(st, JMP_NE);
  _gen_move_gr_gr(st, ECX, v);
  if (elementShift(typeCode)) _gen_SHIFT_gr_i4(st, SHIFT_SAL, ECX, elementShift(typeCode));
  _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ECX, 19 + extra, SZ_DWORD);
  _gen_ARITHMETIC_gr_i4(st, ARITH_AND, ECX, -8, SZ_DWORD);
  _gen_cmp_gr_i4(st, ECX, int32_t(kCacheLimit));
  j.slow[1] = jumpAhead(st, JMP_AE);
  callCachedAllocator(st, reg(ECX), typeWord, length);
  _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
  if (element) {
    j.slow[2] = jumpAhead(st, JMP_EQ);
    _gen_move_mm_i4(st, EAX, v, 4, 8, int32_t(uintptr_t(element)), SZ_DWORD);
    j.done = jumpAhead(st, JMP_UNCOND);
  } else {
    j.done = jumpAhead(st, JMP_NE);
  }
  j.emitted = true;
  return j;
}

}  // namespace

// The cache serves objects of small classes without a finalizer; what it
// cannot serve, and everything else, goes to the helper.
void gen_new(instgenattribute* st, jvm::ClassClass* cls, oprnd* t) {
  // An object nothing uses and whose class has no finalizer is not made.
  if ((!t || is_op_vacant(*t)) && !cls->finalizer) return;
  flushForAllocation(st);
  jvm::CachedAllocator* alloc = cachedAllocator();
  const uint32_t n = blockSize(cls->instance_size);
  uint8_t* done = nullptr;
  if (alloc && alloc->allocate && cls->methodtable && !(cls->flags & jvm::CCF_NoCachedAlloc) && !cls->finalizer &&
      n < kCacheLimit) {
    close_cs_scope(st);
    jit_pass_code_printf(st, "gen_new: n0=%d (%xh), n=%d (%xh)\n", int(cls->instance_size), unsigned(cls->instance_size),
                         int(n), n);
    callCachedAllocator(st, imm(int32_t(n)), 0, imm(int32_t(uintptr_t(cls->methodtable))));
    _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
    done = jumpAhead(st, JMP_NE);
  }
  const int r = callHelper(st, kNewObjectHelper, {imm(int32_t(uintptr_t(cls)))});
  if (done) {
    close_cs_scope(st);
    land(st, done);
    open_cs_scope(st);
  }
  deliver(st, t, r);
}

namespace {

// The length of an array nothing uses is only checked: a negative
// constant throws NegativeArraySizeException unconditionally, a local by
// its sign; the thrower gets the length for the message. Whether that is
// all: not for a constant length beyond what an array can have (the
// helper raises the error).
bool gen_negative_size_check(instgenattribute* st, const oprnd& count) {
  if (is_op_immediate(count)) {
    if (count.op_offset < 0) {
      gen_test_and_throw_exception(st, JMP_UNCOND, CMP_GR_I4, 0, 0, 0, SZ_DWORD, EXCEPTION_NEGATIVE_ARRAYSIZE,
                                   count.op_offset, 0);
      return true;
    }
    return count.op_offset < 0x0FFFFFFF;
  }
  const int r = _get_rd_int_oprnd(st, count, 0, -1);
  gen_test_and_throw_exception(st, JMP_SIGN, TEST_GR_GR, enc(r), 0, 0, SZ_DWORD, EXCEPTION_NEGATIVE_ARRAYSIZE, enc(r),
                               0);
  _free_int_reg(st, r, 0, 0, 1);
  invalidate_lastuse_reg(st, count);
  return true;
}

void newArrayThrough(instgenattribute* st, int typeCode, oprnd* t, oprnd* count, jvm::ClassClass* element,
                     int helper, std::initializer_list<pushed> before, std::initializer_list<pushed> after,
                     bool helperOnly = false) {
  // An unused array of a known element type is not made; the helper
  // resolves the element class of an unresolved one.
  if ((!t || is_op_vacant(*t)) && !(typeCode == jvm::T_CLASS && helperOnly)) {
    if (gen_negative_size_check(st, *count) || typeCode == jvm::T_CLASS) return;
  }
  // A negative constant length always throws: the jump to the thrower is
  // all there is (the helper still resolves an unresolved element class
  // first, and serves element classes the cache does not).
  if (!helperOnly && is_op_immediate(*count) && count->op_offset < 0 && !(element && element->finalizer)) {
    gen_negative_size_check(st, *count);
    return;
  }
  flushForAllocation(st);
  int held;
  const pushed length = argumentOf(st, *count, &held);
  releaseArgument(st, held, *count);
  close_cs_scope(st);
  const fast_jumps fast = helperOnly ? fast_jumps{} : cachedArray(st, typeCode, length, element);
  for (uint8_t* slow : fast.slow) land(st, slow);
  std::vector<pushed> args(before);
  args.push_back(length);
  args.insert(args.end(), after);
  int r;
  switch (args.size()) {
    case 2: r = callHelper(st, helper, {args[0], args[1]}); break;
    default: r = callHelper(st, helper, {args[0], args[1], args[2]}); break;
  }
  if (fast.emitted) {
    close_cs_scope(st);
    land(st, fast.done);
    open_cs_scope(st);
  }
  deliver(st, t, r);
}

}  // namespace

void gen_newarray(instgenattribute* st, int element_type, oprnd* t, oprnd* count) {
  newArrayThrough(st, element_type, t, count, nullptr, kNewArrayHelper, {imm(element_type)}, {});
}

// An element class the compile could not resolve is resolved by the
// helper, which the array then always comes from.
void gen_anewarray(instgenattribute* st, int index, oprnd* t, oprnd* count, jvm::cp_item_type*, int unresolved) {
  jvm::ClassClass* element = unresolved ? nullptr : st->mb->fb.clazz->constantpool[index].clazz;
  newArrayThrough(st, jvm::T_CLASS, t, count, element, unresolved ? kLateObjectArrayHelper : kNewObjectArrayHelper,
                  {imm(index)}, {imm(int32_t(uintptr_t(st->mb->fb.clazz)))}, unresolved != 0);
}

// The lengths pushed first to last, so that the helper finds the last one
// at the lowest address.
void gen_push_dimensions(instgenattribute* st, int dims, const oprnd* lengths) {
  flushCallerSaved(st);
  close_cs_scope(st);
  for (int k = 0; k < dims; ++k) {
    if (is_op_immediate(lengths[k])) {
      _gen_push_i4(st, lengths[k].op_offset);
      continue;
    }
    // A local no register holds: pushed from its frame word.
    if (is_op_local(lengths[k]) && search_int_reg_of_oprnd(st, lengths[k], 0) < 0) {
      _gen_push_mm(st, ESP, vindex_to_c_ofst(st, lengths[k].op_offset, 0) - st->md->current_sp_offset);
      continue;
    }
    const int r = _get_rd_int_oprnd(st, lengths[k], 0, -1);
    _gen_push_gr(st, enc(r));
    _free_int_reg(st, r, 0, 0, 1);
  }
  open_cs_scope(st);
  for (int k = 0; k < dims; ++k)
    if (!is_op_immediate(lengths[k])) invalidate_lastuse_reg(st, lengths[k]);
}

// The dimension list is the topmost dims stack words; the helper resolves
// the array class when the compile could not, the quick one reads the
// resolved entry. One add removes the arguments and the list.
void gen_multianewarray(instgenattribute* st, int index, int dims, oprnd* t, jvm::cp_item_type* pool, int unresolved) {
  flushCallerSaved(st);
  const fp_call_entries fp = flush_fp_regs_for_call(st, st->curr_bbidx);
  close_cs_scope(st);
  _gen_move_gr_gr(st, EDX, ESP);
  emitHelperCall(st, unresolved ? kLateMultiArrayHelper : kMultiArrayHelper,
                 {imm(index), imm(dims), imm(int32_t(uintptr_t(pool))), reg(EDX)}, dims);
  const int r = afterCall(st);
  reload_fp_entries_after_call(st, fp);
  deliver(st, t, r);
}

namespace {

// The instance test of the run time: 1 when the object is an instance of
// the class, 0 otherwise and for null.
void emitInstanceTest(instgenattribute* st, const pushed& object, const pushed& klass) {
  close_cs_scope(st);
  pushArguments(st, {object, klass});
  _gen_call_helper(st, kIsInstanceHelper);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
}

int isInstance(instgenattribute* st, const pushed& object, const pushed& klass) {
  emitInstanceTest(st, object, klass);
  return afterCall(st);
}

// The run time's test of a store of object into an array of klass: a
// refused object raises the exception with its class name, which the
// thrower of a pending exception then throws (the fpDrop x87 entries popped
// first). An accepted one jumps to `accepted`, or forward (answered) when
// that is 0.
uint8_t* storeTest(instgenattribute* st, const pushed& object, const pushed& klass, int fpDrop, uint32_t accepted) {
  pushArguments(st, {object, klass});
  _gen_call_helper(st, kIsInstanceHelper);
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 8);
  _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
  uint8_t* stored = nullptr;
  if (accepted)
    _gen_jmp(st, JMP_NE, accepted, JMP_NEAR);
  else
    stored = jumpAhead(st, JMP_NE);
  _gen_lea_gr_mm(st, ECX, ESP, 0, 0, -16);
  _gen_push_gr(st, ECX);
  _gen_push_gr(st, EBP);
  pushArguments(st, {object});
  gen_call_addr(st, uint32_t(uintptr_t(&jit_array_store_error)));
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, 12);
  for (int k = 0; k < fpDrop; ++k) _gen_fstp_st0(st);
  _gen_call_helper(st, kThrowerFirstSlot + kThrowerThrownIndex);
  return stored;
}

}  // namespace

// A resolved checkcast or instanceof whose miss path follows the method's
// body: the object's register (callee-saved, so that it outlives the run
// time's call), the caches, the jumps between the two and the registers as
// the inline test leaves them for the miss path to return to.
struct class_cache_site {
  class_cache_site* next;
  int opcode;
  jvm::ClassClass* cls;
  int16_t sp_offset;
  int32_t position;
  int object;
  uint8_t* admitted;      // the probe's immediate
  uint8_t* type_jump;     // the jne of an object whose type bits are not 0
  uint8_t* miss;          // the probe's jne
  uint8_t* null_jump;     // instanceof: the null object's je
  uint8_t* continuation;  // where the inline test goes on
  int klass;              // the store check: the register of the element class
  int16_t fp_drop;        // the store check: x87 entries live at the site
  register_info* regs;    // checkcast and instanceof: the registers after the probe
  int bbidx;              // the block of the test
};

namespace {

// A site of this pass, at the head of the list: newest first.
class_cache_site* newSite(instgenattribute* st, int opcode, jvm::ClassClass* cls, int object) {
  auto* site = static_cast<class_cache_site*>(wmem_alloc(st->minfo->wsid, sizeof(class_cache_site)));
  JIT_CHECK(site != nullptr);
  *site = {};
  site->opcode = opcode;
  site->cls = cls;
  site->sp_offset = st->md->current_sp_offset;
  site->position = quad_code_position(st);
  site->object = object;
  site->bbidx = st->curr_bbidx;
  site->next = st->md->class_cache_sites;
  st->md->class_cache_sites = site;
  return site;
}

}  // namespace

void gen_classcache_init(instgenattribute* st) { st->md->class_cache_sites = nullptr; }

// The class value of a non-null object is compared with the class last
// admitted at this site in line; a miss goes to the site's miss path after
// the body (instanceof first compares with the class last refused there),
// which asks the run time and refills the cache. instanceof answers 0 or
// 1; checkcast throws ClassCastException through the helper. The inline
// test writes nothing back: the object in a callee-saved register, the
// class value in ECX (instanceof's answer there too); the miss path saves
// what the run time's call would lose and puts the registers back as the
// inline test leaves them.
void gen_classcache_check(instgenattribute* st, int opcode, jvm::ClassClass* cls, oprnd* s1, oprnd* t) {
  const bool instance = opcode == OPC_INSTANCEOF;
  // An instanceof whose answer nothing reads tests nothing.
  if (instance && (!t || is_op_vacant(*t))) {
    if (!is_op_immediate(*s1)) invalidate_lastuse_reg(st, *s1);
    return;
  }
  // The null constant: instanceof answers 0, checkcast passes.
  if (is_op_immediate(*s1) && s1->op_offset == 0) {
    if (instance) {
      const int r = _get_rd_int_oprnd(st, *t, 1, -1);
      gen_set_gr_i4(st, enc(r), 0);
      deliver(st, t, r);
    }
    return;
  }
  const int32_t klass = int32_t(uintptr_t(cls));
  if (is_op_immediate(*s1)) {
    // Another constant object: the run time's test, called in line.
    flushCallerSaved(st);
    const fp_call_entries fp = flush_fp_regs_for_call(st, st->curr_bbidx);
    const pushed object = imm(s1->op_offset);
    const int r = instance ? isInstance(st, object, imm(klass)) : callHelper(st, kCheckcastHelper, {object, imm(klass)});
    reload_fp_entries_after_call(st, fp);
    deliver(st, instance ? t : nullptr, r);
    return;
  }
  close_cs_scope(st);
  const int held = _set_rd_int_oprnd(st, *s1, ALL_INT_REGS & ~CALLER_SAVED_INT_REGS, 0, 0);
  const int tmp = _alloc_int_reg(st, 1u << IREG_ECX, 1u << held);
  JIT_CHECK(tmp == IREG_ECX);
  class_cache_site* site = newSite(st, opcode, cls, enc(held));
  _gen_test_gr_gr(st, site->object, site->object, SZ_DWORD);
  uint8_t* passNull = nullptr;
  if (instance)
    site->null_jump = jumpAhead(st, JMP_EQ);
  else
    passNull = gen_short_jump_forward(st, JMP_EQ);
  // An array's class value is found after the body.
  site->type_jump = loadTypeBits(st, site->object);
  site->admitted = probe(st);
  site->miss = jumpAhead(st, JMP_NE);
  site->regs = save_register_info(st);
  if (instance) _gen_move_gr_i4(st, ECX, 1);
  land_short_jump(st, passNull);
  site->continuation = code_position(st);
  open_cs_scope(st);
  _free_int_reg(st, held, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  if (instance)
    deliver(st, t, tmp);
  else
    _free_int_reg(st, tmp, 0, 0, 1);
}

void class_cache_miss(instgenattribute* st) {
  if (!st->md->class_cache_sites) return;
  close_cs_scope(st);
  // The miss paths are no block's code: the count of the block they follow
  // stays its own.
  int32_t* blockCount = st->pass == 1 && st->curr_bbidx != 0 && st->est_code_size ? &st->est_code_size[st->curr_bbidx]
                                                                                   : nullptr;
  const int32_t blockBytes = blockCount ? *blockCount : 0;
  // Each miss path starts from its site's registers; what follows the
  // section finds the body's end as it was.
  register_info* bodyEnd = save_register_info(st);
  for (const class_cache_site* site = st->md->class_cache_sites; site; site = site->next) {
    const bool instance = site->opcode == OPC_INSTANCEOF;
    const bool store = site->opcode == OPC_CLASSTYPECHECK;
    jit_pass_debug_printf(st, "class_cache_miss: opcode=%s cb=%s\n",
                          store ? "aastore_instanceof" : instance ? "instanceof" : "checkcast",
                          store ? "" : site->cls->name);
    if (st->md->current_sp_offset != site->sp_offset) {
      st->md->current_sp_offset = site->sp_offset;
      if (st->pass == 2) update_sp(st, site->sp_offset);
    }
    JIT_CHECK(st->md->current_sp_offset <= 4);
    record_code_position(st, site->position);
    if (store) {
      land(st, site->type_jump);
      land(st, site->miss);
      storeTest(st, reg(site->object), reg(site->klass), site->fp_drop, uint32_t(uintptr_t(site->continuation)));
      continue;
    }
    // The probe's instruction starts 2 bytes before its immediate.
    const uint32_t probeAt = uint32_t(uintptr_t(site->admitted - 2));
    land(st, site->type_jump);
    typedClassValue(st, site->object);
    _gen_jmp(st, JMP_UNCOND, probeAt, JMP_NEAR);
    land(st, site->miss);
    const pushed object = reg(site->object);
    const pushed klass = imm(int32_t(uintptr_t(site->cls)));
    uint8_t* ask = nullptr;
    uint8_t* refused = nullptr;
    if (instance) {
      refused = probe(st);
      ask = gen_short_jump_forward(st, JMP_NE);
      // A null object or the class last refused: false, nothing called.
      land(st, site->null_jump);
      _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, ECX, ECX, SZ_DWORD);
      _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(site->continuation)), JMP_NEAR);
      land_short_jump(st, ask);
    }
    // The registers as at the probe; what the call would lose goes to
    // memory first, and comes back after it.
    restore_register_info(st, site->regs);
    _free_int_reg(st, IREG_ECX, 0, 0, 1);
    _flush_int_regs(st, CALLER_SAVED_INT_REGS, 0, 0, 0, 0, site->bbidx);
    const fp_call_entries fp = flush_fp_regs_for_call(st, site->bbidx);
    if (instance) {
      emitInstanceTest(st, object, klass);
      _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
      uint8_t* no = jumpAhead(st, JMP_EQ);
      updateCache(st, site->object, site->admitted);
      uint8_t* stored = jumpAhead(st, JMP_UNCOND);
      land(st, no);
      updateCache(st, site->object, refused);
      land(st, stored);
      _gen_move_gr_gr(st, ECX, EAX);
    } else {
      emitHelperCall(st, kCheckcastHelper, {object, klass});
      updateCache(st, site->object, site->admitted);
    }
    close_cs_scope(st);
    forgetCallerSaved(st, IREG_ECX);
    reload_fp_entries_after_call(st, fp);
    gen_change_registers(st, site->regs, 0, -1, -1, 0, 0);
    free_register_info(st, site->regs);
    close_cs_scope(st);
    _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(site->continuation)), JMP_NEAR);
  }
  restore_register_info(st, bodyEnd);
  free_register_info(st, bodyEnd);
  record_code_position(st, -1);
  if (blockCount) *blockCount = blockBytes;
}

// The element class of an array of references: the word after its last
// element.
int getregs_element_class(instgenattribute* st, memop_regs* m, codeattribute** def) {
  oprnd array, length;
  set_int_oprnds(st, def, nullptr, &array, &length);
  m->src1 = array;
  m->src2 = length;
  m->breg = enc(_get_rd_int_oprnd(st, array, 0, -1));
  m->ireg = enc(_get_rd_int_oprnd(st, length, 0, -1));
  m->scale = 4;
  m->offset = 8;
  m->size = SZ_DWORD;
  m->mem_class = 0x10;
  m->opm_type = OPM_MEMORY;
  return 1;
}

void gen_targettypeload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* length) {
  const int a = _get_rd_int_oprnd(st, *array, 0, -1);
  const int l = _get_rd_int_oprnd(st, *length, 0, -1);
  const uint32_t keep = (1u << a) | (1u << l);
  const int r = _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep);
  gen_move_gr_mm(st, enc(r), enc(a), enc(l), 4, 8, SZ_DWORD, 0x10);
  if (l != a) _free_int_reg(st, l, 0, 0, 1);
  _free_int_reg(st, a, 0, 0, 1);
  invalidate_lastuse_reg(st, *array);
  invalidate_lastuse_reg(st, *length);
  deliver(st, t, r);
}

// A reference stored into an array of references must be null or an
// instance of the array's element class, else ArrayStoreException. An
// object (not an array) of the element class itself, or of the class its
// store-check word names, passes in line; the others are tested by the
// run time in the miss section after the body.
void gen_classtypecheck(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (is_op_rawimmediate(*s2) && s2->op_offset == 0) {
    // Null goes into any array of references: nothing to test.
    if (is_op_local(*s1)) invalidate_lastuse_reg(st, *s1);
    return;
  }
  flushCallerSaved(st);
  int heldClass, heldObject;
  const pushed klass = argumentOf(st, *s1, &heldClass, quad);
  const pushed object = argumentOf(st, *s2, &heldObject, quad);
  close_cs_scope(st);
  const int fpDrop = st->hw_fp_stack_top - st->hw_fp_stack_bottom;
  if (!object.immediate && !klass.immediate) {
    class_cache_site* site = newSite(st, OPC_CLASSTYPECHECK, nullptr, object.value);
    site->klass = klass.value;
    site->fp_drop = int16_t(fpDrop);
    _gen_test_gr_gr(st, object.value, object.value, SZ_DWORD);
    uint8_t* isNull = gen_short_jump_forward(st, JMP_EQ);
    _gen_move_gr_mm(st, ECX, object.value, 0, 0, 4);
    _gen_ARITHMETIC_gr_i4(st, ARITH_AND, ECX, int32_t(jvm::kHeaderTypeMask), SZ_DWORD);
    site->type_jump = jumpAhead(st, JMP_NE);
    _gen_move_gr_mm(st, ECX, object.value, 0, 0, 0);
    _gen_move_gr_mm(st, ECX, ECX, 0, 0, 0);
    _gen_cmp_gr_gr(st, ECX, klass.value);
    uint8_t* same = gen_short_jump_forward(st, JMP_EQ);
    _gen_cmp_gr_mm(st, klass.value, ECX, int32_t(offsetof(jvm::ClassClass, store_check_class)));
    site->miss = jumpAhead(st, JMP_NE);
    land_short_jump(st, isNull);
    land_short_jump(st, same);
    site->continuation = code_position(st);
  } else {
    // A constant operand: the run time decides in line.
    uint8_t* isNull = nullptr;
    if (!object.immediate) {
      _gen_test_gr_gr(st, object.value, object.value, SZ_DWORD);
      isNull = jumpAhead(st, JMP_EQ);
    }
    jit_pass_debug_printf(st, "class_cache_miss: opcode=%s cb=%s\n", "aastore_instanceof", "");
    land(st, storeTest(st, object, klass, fpDrop, 0));
    land(st, isNull);
  }
  deliver(st, nullptr, afterCall(st));
  releaseArgument(st, heldClass, *s1);
  releaseArgument(st, heldObject, *s2);
}

namespace {

constexpr int kLateNewGate = 10;
constexpr int kLateCheckcastGate = 11;
constexpr int kLateInstanceofGate = 12;

// A call of a class gate that resolves the constant-pool entry on its first
// run and then points the call at its quick form: EAX the object (or the
// index for new), EDX the index, ECX the constant pool of the class of the
// quadruple's method (an inlined callee's own), EBX the compiled method's
// block (for new that class, whose access the gate checks). The call's displacement is 4-byte
// aligned, so that the gate rewrites it with one store. The gates keep
// every register but EAX, which answers the object, the instance test's
// 0 or 1, or the checked object; a failure is raised from the gate.
int lateClassGate(instgenattribute* st, int slot, const oprnd* object, int index, jvm::cp_item_type* pool,
                  int32_t ebxValue) {
  // EBX first: a value it held may be moved aside into a caller-saved
  // register, which the write-back then stores before the gate's moves.
  const int b = _alloc_int_reg(st, 1u << IREG_EBX, 0);
  flushCallerSaved(st);
  const fp_call_entries fp = flush_fp_regs_for_call(st, st->curr_bbidx);
  int held = -1;
  const pushed o = object ? argumentOf(st, *object, &held) : imm(index);
  close_cs_scope(st);
  if (o.immediate)
    _gen_move_gr_i4(st, EAX, o.value);
  else
    _gen_move_gr_gr(st, EAX, o.value);
  _gen_move_gr_i4(st, EDX, index);
  _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(pool)));
  _gen_move_gr_i4(st, EBX, ebxValue);
  align_code(st, 1, 4);
  _gen_call_helper(st, slot);
  _free_int_reg(st, b, 1, 1u << IREG_EBX, 0);
  if (object) releaseArgument(st, held, *object);
  const int r = afterCall(st);
  reload_fp_entries_after_call(st, fp);
  return r;
}

}  // namespace

void gen_new_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* t) {
  deliver(st, t,
          lateClassGate(st, kLateNewGate, nullptr, index, pool, int32_t(uintptr_t(quad_method_of(st)->fb.clazz))));
}

void gen_checkcast_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* s1) {
  deliver(st, nullptr, lateClassGate(st, kLateCheckcastGate, s1, index, pool, int32_t(uintptr_t(st->mb))));
}

void gen_instanceof_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* t, oprnd* s1) {
  deliver(st, t, lateClassGate(st, kLateInstanceofGate, s1, index, pool, int32_t(uintptr_t(st->mb))));
}

uint8_t* gen_jump_ahead(instgenattribute* st, int cond) {
  _gen_jmp(st, cond, TARGET_PLACEHOLDER, JMP_NEAR);
  return st->pass == 1 ? nullptr : st->cp - 4;
}

void gen_land_jump(instgenattribute* st, uint8_t* disp) {
  if (!disp) return;
  const int32_t d = int32_t(code_position(st) - (disp + 4));
  memcpy(disp, &d, 4);
}

}  // namespace torvane
