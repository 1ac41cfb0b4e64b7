// The bytecode table, the boundary walk, the invoke classification and the
// prescan (see bytecode_traverse.h).
#include "jit/torvane/frontend/bytecode_traverse.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"

#include <sched.h>

#include <cstring>

namespace torvane {

// Decodes Java bytecode and gathers what a compile needs to know before code generation.
// prescan_method allocates the bit vectors, lets mark_bytecode_boundaries follow control flow from
// pc 0 and the exception handlers, then scans the reached code in pc order, checking operands,
// counting, and recording calls through classify_invoke. The scan relies on the vectors the walk
// filled, so the walk must come first. Results end up in the MIsinfoT, and lasting verdicts in the
// method's compile_status. In the table, indexed by opcode, length 0 means no fixed length; the 99
// of the two switches is not a length, as theirs is computed from the operands.
const bytecode_entry bytecode_table[256] = {
    {"nop", 1},
    {"aconst_null", 1},
    {"iconst_m1", 1},
    {"iconst_0", 1},
    {"iconst_1", 1},
    {"iconst_2", 1},
    {"iconst_3", 1},
    {"iconst_4", 1},
    {"iconst_5", 1},
    {"lconst_0", 1},
    {"lconst_1", 1},
    {"fconst_0", 1},
    {"fconst_1", 1},
    {"fconst_2", 1},
    {"dconst_0", 1},
    {"dconst_1", 1},
    {"bipush", 2},
    {"sipush", 3},
    {"ldc", 2},
    {"ldc_w", 3},
    {"ldc2_w", 3},
    {"iload", 2},
    {"lload", 2},
    {"fload", 2},
    {"dload", 2},
    {"aload", 2},
    {"iload_0", 1},
    {"iload_1", 1},
    {"iload_2", 1},
    {"iload_3", 1},
    {"lload_0", 1},
    {"lload_1", 1},
    {"lload_2", 1},
    {"lload_3", 1},
    {"fload_0", 1},
    {"fload_1", 1},
    {"fload_2", 1},
    {"fload_3", 1},
    {"dload_0", 1},
    {"dload_1", 1},
    {"dload_2", 1},
    {"dload_3", 1},
    {"aload_0", 1},
    {"aload_1", 1},
    {"aload_2", 1},
    {"aload_3", 1},
    {"iaload", 1},
    {"laload", 1},
    {"faload", 1},
    {"daload", 1},
    {"aaload", 1},
    {"baload", 1},
    {"caload", 1},
    {"saload", 1},
    {"istore", 2},
    {"lstore", 2},
    {"fstore", 2},
    {"dstore", 2},
    {"astore", 2},
    {"istore_0", 1},
    {"istore_1", 1},
    {"istore_2", 1},
    {"istore_3", 1},
    {"lstore_0", 1},
    {"lstore_1", 1},
    {"lstore_2", 1},
    {"lstore_3", 1},
    {"fstore_0", 1},
    {"fstore_1", 1},
    {"fstore_2", 1},
    {"fstore_3", 1},
    {"dstore_0", 1},
    {"dstore_1", 1},
    {"dstore_2", 1},
    {"dstore_3", 1},
    {"astore_0", 1},
    {"astore_1", 1},
    {"astore_2", 1},
    {"astore_3", 1},
    {"iastore", 1},
    {"lastore", 1},
    {"fastore", 1},
    {"dastore", 1},
    {"aastore", 1},
    {"bastore", 1},
    {"castore", 1},
    {"sastore", 1},
    {"pop", 1},
    {"pop2", 1},
    {"dup", 1},
    {"dup_x1", 1},
    {"dup_x2", 1},
    {"dup2", 1},
    {"dup2_x1", 1},
    {"dup2_x2", 1},
    {"swap", 1},
    {"iadd", 1},
    {"ladd", 1},
    {"fadd", 1},
    {"dadd", 1},
    {"isub", 1},
    {"lsub", 1},
    {"fsub", 1},
    {"dsub", 1},
    {"imul", 1},
    {"lmul", 1},
    {"fmul", 1},
    {"dmul", 1},
    {"idiv", 1},
    {"ldiv", 1},
    {"fdiv", 1},
    {"ddiv", 1},
    {"irem", 1},
    {"lrem", 1},
    {"frem", 1},
    {"drem", 1},
    {"ineg", 1},
    {"lneg", 1},
    {"fneg", 1},
    {"dneg", 1},
    {"ishl", 1},
    {"lshl", 1},
    {"ishr", 1},
    {"lshr", 1},
    {"iushr", 1},
    {"lushr", 1},
    {"iand", 1},
    {"land", 1},
    {"ior", 1},
    {"lor", 1},
    {"ixor", 1},
    {"lxor", 1},
    {"iinc", 3},
    {"i2l", 1},
    {"i2f", 1},
    {"i2d", 1},
    {"l2i", 1},
    {"l2f", 1},
    {"l2d", 1},
    {"f2i", 1},
    {"f2l", 1},
    {"f2d", 1},
    {"d2i", 1},
    {"d2l", 1},
    {"d2f", 1},
    {"i2b", 1},
    {"i2c", 1},
    {"i2s", 1},
    {"lcmp", 1},
    {"fcmpl", 1},
    {"fcmpg", 1},
    {"dcmpl", 1},
    {"dcmpg", 1},
    {"ifeq", 3},
    {"ifne", 3},
    {"iflt", 3},
    {"ifge", 3},
    {"ifgt", 3},
    {"ifle", 3},
    {"if_icmpeq", 3},
    {"if_icmpne", 3},
    {"if_icmplt", 3},
    {"if_icmpge", 3},
    {"if_icmpgt", 3},
    {"if_icmple", 3},
    {"if_acmpeq", 3},
    {"if_acmpne", 3},
    {"goto", 3},
    {"jsr", 3},
    {"ret", 2},
    {"tableswitch", 99},
    {"lookupswitch", 99},
    {"ireturn", 1},
    {"lreturn", 1},
    {"freturn", 1},
    {"dreturn", 1},
    {"areturn", 1},
    {"return", 1},
    {"getstatic", 3},
    {"putstatic", 3},
    {"getfield", 3},
    {"putfield", 3},
    {"invokevirtual", 3},
    {"invokespecial", 3},
    {"invokestatic", 3},
    {"invokeinterface", 5},
    {"xxxunusedxxx", 0},
    {"new", 3},
    {"newarray", 2},
    {"anewarray", 3},
    {"arraylength", 1},
    {"athrow", 1},
    {"checkcast", 3},
    {"instanceof", 3},
    {"monitorenter", 1},
    {"monitorexit", 1},
    {"wide", 0},
    {"multianewarray", 4},
    {"ifnull", 3},
    {"ifnonnull", 3},
    {"goto_w", 5},
    {"jsr_w", 5},
    {"breakpoint", 1},
    {"ldc_quick", 2},
    {"ldc_w_quick", 3},
    {"ldc2_w_quick", 3},
    {"getfield_quick", 3},
    {"putfield_quick", 3},
    {"getfield2_quick", 3},
    {"putfield2_quick", 3},
    {"getstatic_quick", 3},
    {"putstatic_quick", 3},
    {"getstatic2_quick", 3},
    {"putstatic2_quick", 3},
    {"invokevirtual_quick", 3},
    {"invokenonvirtual_quick", 3},
    {"invokesuper_quick", 3},
    {"invokestatic_quick", 3},
    {"invokeinterface_quick", 5},
    {"invokevirtualobject_quick", 3},
    {"invokeignored_quick", 3},
    {"new_quick", 3},
    {"anewarray_quick", 3},
    {"multianewarray_quick", 4},
    {"checkcast_quick", 3},
    {"instanceof_quick", 3},
    {"invokevirtual_quick_w", 3},
    {"getfield_quick_w", 3},
    {"putfield_quick_w", 3},
    {"nonnull_quick", 1},
    {"ifeq_quick_taken", 3},
    {"ifeq_quick_nottaken", 3},
    {"ifne_quick_taken", 3},
    {"ifne_quick_nottaken", 3},
    {"iflt_quick_taken", 3},
    {"iflt_quick_nottaken", 3},
    {"ifge_quick_taken", 3},
    {"ifge_quick_nottaken", 3},
    {"ifgt_quick_taken", 3},
    {"ifgt_quick_nottaken", 3},
    {"ifle_quick_taken", 3},
    {"ifle_quick_nottaken", 3},
    {"if_icmpeq_quick_taken", 3},
    {"if_icmpeq_quick_nottaken", 3},
    {"if_icmpne_quick_taken", 3},
    {"if_icmpne_quick_nottaken", 3},
    {"if_icmplt_quick_taken", 3},
    {"if_icmplt_quick_nottaken", 3},
    {"if_icmpge_quick_taken", 3},
    {"if_icmpge_quick_nottaken", 3},
    {"if_icmpgt_quick_taken", 3},
    {"if_icmpgt_quick_nottaken", 3},
    {"if_icmple_quick_taken", 3},
    {"if_icmple_quick_nottaken", 3},
    {"software", 1},
    {"hardware", 4},
};

namespace {


// Length of a tableswitch or lookupswitch at pc, 0 when its table does not
// fit the code.
int switchLength(const uint8_t* code, uint32_t pc, uint32_t length) {
  // Switch operands start at the next multiple of four counted from the start of the code, not
  // from the instruction: pc 5 gives base 8, pc 4 also gives 8, pc 3 gives 4.
  const uint32_t base = (pc + 4) & ~3u;
  if (base + 12 > length) return 0;
  int64_t tableBytes;
  if (code[pc] == bc::kTableswitch) {
    // high - low + 1, computed in 64 bits because the difference of two 32-bit values can overflow
    // an int. With low -1 and high 1 there are 3 entries, so 12 + 12 = 24 table bytes.
    const int64_t entries = int64_t(bc_read32(code + base + 8)) - bc_read32(code + base + 4) + 1;
    if (entries < 1) return 0;
    tableBytes = 12 + 4 * entries;
  } else {
    // A lookupswitch holds a default and a pair count (8 bytes), then 8 bytes for each match and
    // offset pair. A negative count would shrink the size and pass the fit test below, so it is
    // refused here.
    const int64_t pairs = bc_read32(code + base + 4);
    if (pairs < 0) return 0;
    tableBytes = 8 + 8 * pairs;
  }
  // Compared in 64 bits, since a huge entry count times four or eight would wrap in 32 bits and
  // seem to fit.
  if (int64_t(base) + tableBytes > int64_t(length)) return 0;
  // Padding counts as part of the instruction: pc 5, base 8 and 24 table bytes give 27, so the
  // next instruction is at 32.
  return int(base - pc + tableBytes);
}

// Tests the load and store opcodes that carry an explicit local index, which are the ones a wide
// prefix may widen; the _0 to _3 forms lie outside both ranges.
bool isLoadOrStore(uint8_t op) {
  return (op >= bc::kIload && op <= bc::kAload) || (op >= bc::kIstore && op <= bc::kAstore);
}

}  // namespace

// Returns 0 for an instruction that cannot be decoded: an unused opcode, a wide prefix with
// nothing valid after it, or a switch that does not fit. Callers must test for 0 before stepping,
// or they would stay on the same pc. The caller guarantees pc < codeLength, because code[pc] is
// read at once.
int bytecode_length(const uint8_t* code, uint32_t pc, uint32_t codeLength) {
  const uint8_t op = code[pc];
  if (op == bc::kTableswitch || op == bc::kLookupswitch) return switchLength(code, pc, codeLength);
  if (op == bc::kWide) {
    if (pc + 1 >= codeLength) return 0;
    const uint8_t modified = code[pc + 1];
    // A wide iinc has prefix, opcode, two index bytes and two increment bytes, hence 6; the other
    // widened forms have no increment, hence 4.
    if (modified == bc::kIinc) return 6;
    return isLoadOrStore(modified) || modified == bc::kRet ? 4 : 0;
  }
  // Overrides the table, which gives 4 for this opcode.
  if (op == bc::kHardware) return 1;
  return bytecode_table[op].length;
}

// Finds the first set bit at or after i, or returns n when there is none below n. The shift drops
// the bits before i, so the count of trailing zeros is relative to i: with i = 70 and bit 75 set,
// word 1 is shifted by 6, bit 5 is found and 70 + 5 = 75 is returned.
uint32_t bv_next(const uint64_t* v, uint32_t i, uint32_t n) {
  while (i < n) {
    const uint64_t word = v[i / 64] >> (i % 64);
    if (word) {
      const uint32_t at = i + uint32_t(__builtin_ctzll(word));
      // The last word may hold set bits at or beyond n, such as the boundary at the end of the
      // code; they are reported as n, that is, as not found.
      return at < n ? at : n;
    }
    // Moves to the first bit of the next word, so later rounds shift by 0.
    i = (i / 64 + 1) * 64;
  }
  return n;
}

uint32_t bv_count(const uint64_t* v, uint32_t n) {
  uint32_t count = 0;
  for (uint32_t w = 0; w < n / 64; ++w) count += uint32_t(__builtin_popcountll(v[w]));
  // Counts the low n % 64 bits of the last, partial word: n = 70 takes the whole of word 0 and 6
  // bits of word 1. When n is a multiple of 64 there is no partial word and v[n / 64] must not be
  // read, as it may lie past the vector.
  if (n % 64) count += uint32_t(__builtin_popcountll(v[n / 64] & ((uint64_t(1) << (n % 64)) - 1)));
  return count;
}

// Atomic so that threads changing different bits of the same word do not lose each other's
// updates. The relaxed order gives no more than that: seeing a bit says nothing about other memory
// written before it.
void mb_set_compile_status(methodblock* mb, uint32_t bits) {
  __atomic_fetch_or(&mb->compile_status, bits, __ATOMIC_RELAXED);
}

void mb_clear_compile_status(methodblock* mb, uint32_t bits) {
  __atomic_fetch_and(&mb->compile_status, ~bits, __ATOMIC_RELAXED);
}

// Returns 0 when the reached code decodes and 1 when it does not. It is a depth-first walk with
// pcStack as its work list: bbstart gets block starts, reachable the block starts actually walked,
// cattr the first byte of each decoded instruction, and working the pcs already pushed. The
// vectors must come in cleared, since a stale working bit would keep a target from being walked.
int mark_bytecode_boundaries(methodblock* mb, uint32_t n, uint64_t* bbstart, uint64_t* reachable, uint64_t* cattr,
                             uint64_t* working, int32_t* pcStack) {
  const uint32_t length = mb->code_length;
  const uint8_t* code = mb->code;
  if (length == 0) return 1;
  // One bit more than the code has bytes: the position just past the last instruction can itself
  // be marked as a boundary.
  JIT_CHECK(n >= length + 1);
  uint32_t sp = 0;
  // A pc is pushed at most once, because its working bit is set with the push and not cleared
  // again. That bounds the stack by the number of distinct pcs, so n entries are enough.
  auto push = [&](uint32_t p) {
    if (bv_test(working, p)) return;
    JIT_CHECK(sp < n);
    pcStack[sp++] = int32_t(p);
    bv_set(bbstart, p);
    bv_set(working, p);
  };
  auto markStart = [&](uint32_t p) {
    if (p < n) bv_set(bbstart, p);
  };
  // Handlers are entered by exceptions, not by a jump in the code, so they have to be seeded as
  // roots beside pc 0.
  for (int i = 0; i < mb->exception_table_length; ++i) {
    if (mb->exception_table[i].handler_pc >= length) return 1;
    push(mb->exception_table[i].handler_pc);
  }
  push(0);
  while (sp > 0) {
    uint32_t pc = uint32_t(pcStack[--sp]);
    if (bv_test(reachable, pc)) continue;
    for (bool ends = false; !ends;) {
      if (pc >= length) return 1;  // the code falls off its end
      // Running into a block that was already walked ends this path, which is what makes loops
      // finish. A jump back into the middle of a walked block turns its target into a new start
      // without a reachable bit; the target is popped later and walked again from there to gain
      // it.
      if (bv_test(bbstart, pc)) {
        if (bv_test(reachable, pc)) break;
        bv_set(reachable, pc);
      }
      bv_set(cattr, pc);
      const uint8_t op = code[pc];
      // While kSoftware stands in the code the instruction is taken as three bytes long, not the
      // one byte of the table; read_instruction later waits until that opcode has gone.
      int len = op == bc::kSoftware ? 3 : bytecode_length(code, pc, length);
      if (len <= 0 || pc + uint32_t(len) > length) return 1;
      const uint32_t next = pc + uint32_t(len);
      // A target is checked unsigned, so a negative one fails too.
      bool badTarget = false;
      const Transfer transfer = control_transfer(code, pc, [&](int32_t offset) {
        // The sum wraps: pc 10 with offset -20 becomes a value near 2^32, which the comparison
        // with length rejects.
        const uint32_t to = pc + uint32_t(offset);
        if (to < length)
          push(to);
        else
          badTarget = true;
      });
      if (badTarget) return 1;
      // Control may also go on to the next instruction, so that one becomes a block of its own and
      // must exist. The current path stops here and the work list picks the successor up.
      if (transfer == Transfer::alsoNext) {
        if (next >= length) return 1;
        push(next);
        ends = true;
      } else if (transfer == Transfer::only || transfer == Transfer::leaves) {
        // What follows an unconditional transfer is marked as a start but not as reachable.
        // Prescan::run recognises dead code by exactly this pair of bits, so without the mark it
        // would go on decoding bytes that were not checked here.
        markStart(next);
        ends = true;
      }
      pc = next;
    }
  }
  // Done after the walk because it needs the complete cattr. A range limit that falls in dead code
  // or inside an instruction moves forward to the next decoded one: start_pc 4 with instructions
  // decoded at 2 and 9 gives a boundary at 9. The reachable bit goes with it, or Prescan::run
  // would take the new boundary for dead code and skip it.
  for (int i = 0; i < mb->exception_table_length; ++i) {
    const jvm::CatchFrame& e = mb->exception_table[i];
    uint32_t start = bv_next(cattr, e.start_pc < length ? e.start_pc : length - 1, length);
    bv_set(bbstart, start);
    bv_set(reachable, start);
    uint32_t end = bv_next(cattr, e.end_pc < length ? e.end_pc : length, length);
    bv_set(bbstart, end);
    bv_set(reachable, end);
  }
  return 0;
}

namespace {

bool isStatic(const methodblock* m) { return (m->fb.access & jvm::ACC_STATIC) != 0; }
bool ofObject(const methodblock* m) { return strcmp(m->fb.clazz->name, "java/lang/Object") == 0; }

}  // namespace

// Picks the method an invokespecial really calls. If the machine supplies its test and that test
// reports a special super call, the target is taken from the same slot of the caller's superclass;
// otherwise, or when that slot is empty, it stays t. t must not be null when the test is supplied.
methodblock* special_invoke_target(methodblock* caller, methodblock* t) {
  ClassClass* current = caller->fb.clazz;
  auto isSpecialSuperCall = gInterface.xv[jvm::XV_IS_SPECIAL_SUPER_CALL]
                                ? xvEntry<int(ClassClass*, methodblock*)>(jvm::XV_IS_SPECIAL_SUPER_CALL)
                                : nullptr;
  if (!isSpecialSuperCall || !isSpecialSuperCall(current, t) || !current->superclass) return t;
  methodblock* super = current->superclass->methodtable->methods[t->fb.u.offset];
  return super ? super : t;
}

// Static and special calls accept both kinds of reference, since interfaces can have static,
// private and default methods; invokeinterface and the virtual forms each accept one.
bool invoke_ref_fits(int opcode, uint8_t tag) {
  if (opcode == bc::kInvokeinterface) return tag == jvm::CONSTANT_InterfaceMethodref;
  if (opcode == bc::kInvokestatic || opcode == bc::kInvokespecial)
    return tag == jvm::CONSTANT_Methodref || tag == jvm::CONSTANT_InterfaceMethodref;
  return tag == jvm::CONSTANT_Methodref;
}

// Maps an invoke opcode and its target to the kind number used in the call record. resolved and
// target are both input and output: a target whose static bit contradicts the opcode is dropped,
// which turns the call into an unresolved one. slot is written just when an invokespecial is
// redirected, so the caller must initialise it.
int classify_invoke(int opcode, int* resolved, methodblock* caller, methodblock** target, int* slot) {
  auto drop = [&] {
    *target = nullptr;
    *resolved = 0;
  };
  methodblock*& t = *target;
  int kind;
  switch (opcode) {
    case bc::kInvokevirtual:
      if (t && isStatic(t)) drop();
      kind = INVOKE_OP_VIRTUAL;
      break;
    case bc::kInvokespecial:
      if (!t) return 3;
      // The slot has to be taken from the original target before t is replaced. A target that is
      // not redirected gets kind 4, a redirected one kind 5.
      if (methodblock* redirected = special_invoke_target(caller, t); redirected == t) {
        kind = 4;
      } else {
        *slot = int(t->fb.u.offset);
        t = redirected;
        kind = 5;
      }
      if (isStatic(t)) {
        drop();
        kind = 3;
      }
      // Returns here instead of falling to the tests at the end, which would turn a special call
      // of an Object method, such as its constructor, from kind 4 into kind 9.
      return kind;
    case bc::kInvokestatic:
      if (t && !isStatic(t)) drop();
      return 1;
    case bc::kInvokeinterface:
      return *resolved ? 11 : 10;
    case bc::kInvokevirtualQuick:
    case bc::kInvokevirtualQuickW:
      // A quick opcode exists because the machine already resolved the call, so a missing or
      // static target is a broken internal assumption and not bad input.
      JIT_CHECK(t && !isStatic(t));
      kind = ofObject(t) ? 9 : 8;
      break;
    case bc::kInvokenonvirtualQuick:
      JIT_CHECK(t && !isStatic(t));
      return 4;
    case bc::kInvokesuperQuick:
      return 5;
    case bc::kInvokestaticQuick:
      JIT_CHECK(t && isStatic(t));
      return 2;
    case bc::kInvokeinterfaceQuick:
      return 11;
    case bc::kInvokevirtualobjectQuick:
      JIT_CHECK(t && !isStatic(t) && ofObject(t));
      return 9;
    default:
      JIT_CHECK(!"classify_invoke: not an invoke instruction");
      return 0;
  }
  // Reached by the virtual forms. Final is tested before Object because such a call needs no
  // dispatch: Object.getClass is final and gets kind 4, while Object.hashCode gets kind 9. A
  // dropped or unresolved target keeps the kind chosen above.
  if (t) {
    if ((t->fb.clazz->access & jvm::ACC_FINAL) || (t->fb.access & (jvm::ACC_FINAL | jvm::ACC_PRIVATE)))
      kind = 4;
    else if (ofObject(t))
      kind = 9;
  }
  return kind;
}

// Copies up to four bytes of an instruction that the interpreter may be rewriting to a quick form
// at the same moment. Opcode and operands must come from one read, or an old opcode could be
// paired with new operands; callers therefore work on snap and not on the code.
void read_instruction(const methodblock* mb, uint32_t pc, ExecEnv* ee, uint8_t snap[4]) {
  const uint32_t length = mb->code_length;
  const uint8_t* at = mb->code + pc;
  for (;;) {
    if (pc + 4 <= length) {
      // One 32-bit load fetches opcode and operands together, where four byte loads could straddle
      // a rewrite.
      uint32_t word = __atomic_load_n(reinterpret_cast<const uint32_t*>(at), __ATOMIC_RELAXED);
      memcpy(snap, &word, 4);
      // A word across a 32-byte line may be torn by a rewrite on another
      // processor: read it again under the machine's code-rewrite monitor.
      if (snap[0] >= bc::kGetfield && snap[0] <= bc::kInvokestatic && gStart.processors > 1 &&
          (uintptr_t(at) & 31) > 29 && gInterface.xv[jvm::XV_CODE_REWRITE_LOCK] && ee) {
        void* monitor = reinterpret_cast<void*>(uintptr_t(gInterface.xv[jvm::XV_CODE_REWRITE_LOCK]));
        lvEntry<void(jvm::SysThread*, void*)>(jvm::LV_SYSMON_ENTER)(ee->sys_thread, monitor);
        memcpy(snap, at, 4);
        lvEntry<void(jvm::SysThread*, void*)>(jvm::LV_SYSMON_EXIT)(ee->sys_thread, monitor);
      }
    } else {
      // Fewer than four bytes remain, so just those are copied and the rest is zero: with length
      // 10 and pc 8, two bytes are real. Reading a full word would run past the code.
      memset(snap, 0, 4);
      memcpy(snap, at, length - pc);
    }
    if (snap[0] != bc::kSoftware) return;
    // kSoftware is a passing state during a rewrite. The processor is given up so that the
    // rewriting thread can finish, and then the whole snapshot is taken again.
    sched_yield();
  }
}

// Takes the length from the snapshot, so it belongs to the opcode the caller is looking at even if
// the code has changed since. Switches and wide go back to the code, as their length depends on
// bytes after the opcode.
int snapshot_length(const methodblock* mb, uint32_t pc, const uint8_t snap[4]) {
  const uint8_t op = snap[0];
  if (op == bc::kTableswitch || op == bc::kLookupswitch || op == bc::kWide)
    return bytecode_length(mb->code, pc, mb->code_length);
  return op == bc::kHardware ? 1 : bytecode_table[op].length;
}

void alloc_boundary_vectors(methodinformation* minfo, MIsinfoT* misinfo) {
  // Room for code_length + 1 bits, as the walk may mark the end of the code: length 63 needs one
  // word, length 64 needs two.
  const uint32_t w = (uint32_t(misinfo->_mb->code_length) + 64) / 64;
  const uint32_t a = (uint32_t(misinfo->_mb->args_size) + 63) / 64;
  auto* piece = static_cast<uint64_t*>(wmem_alloc(minfo->wsid, (3 * w + a) * 8));
  JIT_CHECK((uintptr_t(piece) & 3) == 0);
  // The walk and the argument tracking both take a clear bit to mean not seen yet, so the vectors
  // must start at zero.
  memset(piece, 0, (3 * w + a) * 8);
  misinfo->_bb_boundaries = piece;
  misinfo->_reachable_bb_boundaries = piece + w;
  misinfo->_bc_boundaries = piece + 2 * w;
  // Has no words at all when args_size is 0; a bit may be set or tested here only for an index
  // below args_size.
  misinfo->_updated_args = piece + 3 * w;
}

namespace {

// Both failures make the prescan return 1. failMark also records MB_MALFORMED on the method, while
// failNoMark leaves its status as it was.
enum class Verdict { ok, failMark, failNoMark };

// One prescan: the method, its summary and the walk's state.
class Prescan {
 public:
  Prescan(methodinformation* minfo, MIsinfoT* mi, ExecEnv* ee)
      : minfo_(minfo), mi_(mi), ee_(ee), mb_(mi->_mb), cb_(mb_->fb.clazz), cp_(cb_->constantpool),
        length_(mb_->code_length) {
    // trace_ stays null unless the debug level, the channel and the thread filter all agree; the
    // trace code tests that pointer and nothing else.
    if (gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_BASE) && minfo->channels[CH_IL] &&
        jit_thread_filter_passes())
      trace_ = minfo->channels[CH_IL];
  }

  int run();

 private:
  // Entry 0 of a constant pool is not a usable constant, and the count is one more than the
  // highest index.
  bool validIndex(int index) const { return index >= 1 && index < cb_->constantpool_count; }
  uint8_t tag(int index) const { return jvm::cp_tag(cp_, index); }
  bool resolved(int index) const { return jvm::cp_resolved(cp_, index); }
  Verdict local(uint32_t index, bool pair, bool store);
  Verdict constant(int index, bool wide);
  Verdict field(uint8_t op, int index, bool isStatic, bool isPut, bool quick = false);
  Verdict invoke(uint8_t op, int index, uint32_t pc, uint32_t len);
  void callStep(uint8_t op, int r, methodblock* t);
  Verdict classRef(int index, bool isNew);
  Verdict handle(const uint8_t snap[4], uint32_t pc, uint32_t len);
  void traceInstruction(uint32_t pc, uint32_t count, uint32_t len, const uint8_t snap[4]) const;

  // Members are initialised in the order declared here, and mb_, cb_, cp_ and length_ each read an
  // earlier one or the constructor's argument. Reordering them would read a member before it is
  // set.
  methodinformation* minfo_;
  MIsinfoT* mi_;
  ExecEnv* ee_;
  methodblock* mb_;
  ClassClass* cb_;
  jvm::cp_item_type* cp_;
  uint32_t length_;
  FILE* trace_ = nullptr;
  // When false, calls are still counted but neither classified nor recorded.
  bool inlining_ = (compileOptWord(1) & OPT1_NINLINING) == 0;
  // The instruction at hand, and the signature text of its unresolved
  // method reference.
  uint32_t pc_ = 0, len_ = 0;
  // Null for a call that was already resolved; run clears it before each instruction so that one
  // call's text cannot reach the record of another.
  const char* signature_ = nullptr;
};

// A long or double also occupies index + 1, so that slot must exist too: with 4 locals, lload 2 is
// accepted and lload 3 is refused. Stores below args_size are noted as overwriting an argument.
Verdict Prescan::local(uint32_t index, bool pair, bool store) {
  if ((pair ? index + 1 : index) >= mb_->nlocals) return Verdict::failMark;
  if (store && index < mb_->args_size) bv_set(mi_->_updated_args, index);
  return Verdict::ok;
}

// wide stands for the ldc2_w forms, which take a long or double and nothing else. A string that is
// not resolved yet does not stop the compile but raises MISINFO_RUNTIME_CHECK.
Verdict Prescan::constant(int index, bool wide) {
  if (!validIndex(index)) return Verdict::failMark;
  const uint8_t t = tag(index);
  if (wide) return t == jvm::CONSTANT_Long || t == jvm::CONSTANT_Double ? Verdict::ok : Verdict::failMark;
  // A class constant compiles once the compile entry resolved it (its
  // class loaded); the code then holds the Class object itself.
  if (t == jvm::CONSTANT_Class) return resolved(index) ? Verdict::ok : Verdict::failMark;
  if (t != jvm::CONSTANT_Integer && t != jvm::CONSTANT_Float && t != jvm::CONSTANT_String) return Verdict::failMark;
  if (t == jvm::CONSTANT_String && !resolved(index)) mi_->attr |= MISINFO_RUNTIME_CHECK;
  return Verdict::ok;
}

// A quick form's index (byte 2) is the machine's own rewrite: its entry is
// not tested, only kept inside the pool.
Verdict Prescan::field(uint8_t, int index, bool isStaticForm, bool isPut, bool quick) {
  if (quick && !validIndex(index)) return Verdict::failNoMark;
  if (!quick && (!validIndex(index) || tag(index) != jvm::CONSTANT_Fieldref)) return Verdict::failMark;
  if (resolved(index)) {
    // A wrong static bit, or a put to a final field of another class, does not refuse the method:
    // it may sit on a path that is not executed, so it is just flagged.
    const jvm::fieldblock* fb = cp_[index].fb;
    if (!fb || (((fb->access & jvm::ACC_STATIC) != 0) != isStaticForm) ||
        (isPut && (fb->access & jvm::ACC_FINAL) && fb->clazz != cb_))
      mi_->attr |= MISINFO_RUNTIME_CHECK;
    return Verdict::ok;
  }
  // An unresolved field needs at least its signature; if that cannot be had, the method is turned
  // down without being marked malformed.
  if (!minfo_->prt || !resolver_get_field_signature(cb_, index, minfo_->prt, true)) return Verdict::failNoMark;
  mi_->attr |= MISINFO_RUNTIME_CHECK | MISINFO_UNRESOLVED;
  return Verdict::ok;
}

void Prescan::callStep(uint8_t op, int r, methodblock* t) {
  // Counted before the inlining test, because run uses the count to tell a method without calls
  // from one whose calls got no record.
  ++mi_->ninvoke_misinfo;
  if (!inlining_) return;
  if (!t) {
    r = 0;
    mi_->attr |= MISINFO_UNRESOLVED;
  }
  int slot = 0;
  // Must come before the tests of r and t below, as it may clear both when the target does not fit
  // the opcode.
  const int kind = classify_invoke(op, &r, mb_, &t, &slot);
  if (!r) mi_->attr |= MISINFO_RUNTIME_CHECK;
  // No record for a method selected to compile without inlining, nor for a
  // callee selected not to be inlined.
  if ((minfo_->method_attrib & 0xFF) == SKIP_NINLINING) return;
  if (gOptions.skipLevel == SKIP_NINLINED && r && t && skipFilterMatches(t->fb.clazz->name, t->fb.name)) return;
  const uint32_t next = pc_ + len_;
  // A tail call is one directly followed by a return opcode: a three-byte invoke at pc 7 followed
  // by areturn at pc 10 gives 1. A call that ends the code gives 0 without reading past it.
  const int tail = next < length_ && mb_->code[next] >= bc::kIreturn && mb_->code[next] <= bc::kReturn;
  create_milist(minfo_, mi_, r, t, signature_, kind, pc_, tail);
}

Verdict Prescan::invoke(uint8_t op, int index, uint32_t, uint32_t) {
  if (!validIndex(index) || !invoke_ref_fits(op, tag(index))) return Verdict::failMark;
  int r = resolved(index);
  if (!r) {
    const char *name, *signature, *className;
    if (!minfo_->prt || resolver_get_method_names(cb_, index, minfo_->prt, true, &name, &signature, &className) != 0)
      return Verdict::failNoMark;
    // The entry is tested again after this call, so a reference that is resolved by now is passed
    // on with its method block.
    cp_is_method_of(cb_, index, className, name, signature, ee_);
    r = resolved(index);
    signature_ = signature;
  }
  callStep(op, r, r ? cp_[index].mb : nullptr);
  return Verdict::ok;
}

// Does not refuse a class that is unresolved or not linked, but flags it. For new, a linked class
// is flagged as well if it is abstract, an interface, or not accessible from the method's own
// class.
Verdict Prescan::classRef(int index, bool isNew) {
  if (!validIndex(index) || tag(index) != jvm::CONSTANT_Class) return Verdict::failMark;
  ClassClass* k = resolved(index) ? cp_[index].clazz : nullptr;
  const bool isResolved = k && (k->flags & jvm::CCF_Linked);
  bool check = !isResolved;
  if (isNew && isResolved) {
    check = (k->access & (jvm::ACC_INTERFACE | jvm::ACC_ABSTRACT)) != 0 ||
            (gInterface.lv[jvm::LV_ACCESS_CHECK] &&
             !lvEntry<int(ClassClass*, ClassClass*, int)>(jvm::LV_ACCESS_CHECK)(cb_, k, 0));
  }
  if (check) mi_->attr |= MISINFO_RUNTIME_CHECK;
  return Verdict::ok;
}

Verdict Prescan::handle(const uint8_t s[4], uint32_t pc, uint32_t len) {
  const uint8_t op = s[0];
  // Operands are big-endian: bytes 1 and 4 give 260. It is computed for each opcode, which does no
  // harm since the snapshot has four bytes even at the end of the code.
  const int index2 = s[1] << 8 | s[2];
  switch (op) {
    case bc::kLdc:
    case bc::kLdcQuick:
      return constant(s[1], false);
    case bc::kLdcW:
    case bc::kLdcWQuick:
      return constant(index2, false);
    case bc::kLdc2W:
    case bc::kLdc2WQuick:
      return constant(index2, true);
    case bc::kIload:
    case bc::kFload:
    case bc::kAload:
      return local(s[1], false, false);
    case bc::kLload:
    case bc::kDload:
      return local(s[1], true, false);
    case bc::kIstore:
    case bc::kFstore:
    case bc::kAstore:
    // iinc writes its local, so it counts as a store for the argument tracking.
    case bc::kIinc:
      return local(s[1], false, true);
    case bc::kLstore:
    case bc::kDstore:
      return local(s[1], true, true);
    case bc::kWide: {
      const uint8_t modified = s[1];
      const uint32_t index = uint32_t(s[2] << 8 | s[3]);
      if (modified == bc::kRet) {
        ++mi_->n_exit;
        // A ret is accepted if a jsr was met earlier in pc order or the jsr-as-jumps flag is set.
        if (!(mi_->attr & MISINFO_JSR_AS_JUMPS) && mi_->n_jsr == 0) return Verdict::failMark;
        return local(index, false, false);
      }
      if (modified == bc::kIinc) return local(index, false, true);
      if (modified >= bc::kIload && modified <= bc::kAload)
        return local(index, modified == bc::kLload || modified == bc::kDload, false);
      if (modified >= bc::kIstore && modified <= bc::kAstore)
        return local(index, modified == bc::kLstore || modified == bc::kDstore, true);
      return Verdict::failMark;
    }
    case bc::kRet:
      ++mi_->n_exit;
      if (!(mi_->attr & MISINFO_JSR_AS_JUMPS) && mi_->n_jsr == 0) return Verdict::failMark;
      return local(s[1], false, false);
    case bc::kIreturn:
    case bc::kIreturn + 1:
    case bc::kIreturn + 2:
    case bc::kIreturn + 3:
    case bc::kIreturn + 4:
    case bc::kReturn:
    case bc::kAthrow:
      ++mi_->n_exit;
      return Verdict::ok;
    case bc::kJsr:
    case bc::kJsrW: {
      // The first jsr decides whether subroutines may be treated as plain jumps: its target has to
      // begin by storing the return address with an astore. At pc 20 with offset 30, the target is
      // 50 and the return pc 23. A jsr_w offset is read from the code because its five bytes do
      // not fit the snapshot.
      if (mi_->n_jsr == 0) {
        const int32_t offset = op == bc::kJsrW ? bc_read32(mb_->code + pc + 1) : int16_t(index2);
        const uint32_t target = pc + uint32_t(offset);
        const uint8_t first = target < length_ ? mb_->code[target] : 0;
        if (first == bc::kAstore || (first >= bc::kAstore0 && first <= bc::kAstore3)) {
          if (mi_->attr & MISINFO_JSR_AS_JUMPS_ALLOWED) mi_->attr |= MISINFO_JSR_AS_JUMPS;
          mi_->jsr_target_pc = int32_t(target);
          mi_->jsr_return_pc = int32_t(pc + len);
        } else {
          mi_->jsr_target_pc = 1;
          mi_->jsr_return_pc = -1;
        }
      } else {
        // A second jsr means more than one place to return to, so the jump treatment is withdrawn.
        // jsr_target_pc then stops being a pc and becomes a count: it is set to 1 and raised to 2
        // here, then to 3 by the next jsr.
        if (mi_->attr & MISINFO_JSR_AS_JUMPS) {
          mi_->attr &= ~MISINFO_JSR_AS_JUMPS;
          mi_->jsr_target_pc = 1;
        }
        ++mi_->jsr_target_pc;
      }
      ++mi_->n_jsr;
      return Verdict::ok;
    }
    case bc::kGetstatic:
    case bc::kGetstaticQuick:
    case bc::kGetstatic2Quick:
      return field(op, index2, true, false);
    case bc::kPutstatic:
    case bc::kPutstaticQuick:
    case bc::kPutstatic2Quick:
      return field(op, index2, true, true);
    case bc::kGetfield:
    case bc::kGetfieldQuickW:
      return field(op, index2, false, false);
    case bc::kPutfield:
    case bc::kPutfieldQuickW:
      return field(op, index2, false, true);
    case bc::kGetfieldQuick:
    case bc::kGetfield2Quick:
      return field(op, s[2], false, false, true);
    case bc::kPutfieldQuick:
    case bc::kPutfield2Quick:
      return field(op, s[2], false, true, true);
    case bc::kInvokevirtual:
    case bc::kInvokespecial:
    case bc::kInvokestatic:
    case bc::kInvokeinterface:
      return invoke(op, index2, pc, len);
    case bc::kInvokevirtualQuick:
    case bc::kInvokevirtualobjectQuick:
      // Quick calls take their method from the pool entry directly and go to callStep as resolved,
      // without the tag test and name lookup that invoke does.
      JIT_CHECK(resolved(s[2]));
      callStep(op, 1, cp_[s[2]].mb);
      return Verdict::ok;
    case bc::kInvokenonvirtualQuick:
    case bc::kInvokestaticQuick:
    case bc::kInvokeinterfaceQuick:
    case bc::kInvokevirtualQuickW:
      JIT_CHECK(resolved(index2));
      callStep(op, 1, cp_[index2].mb);
      return Verdict::ok;
    case bc::kInvokesuperQuick:
      JIT_CHECK(cb_->superclass);
      // Here the operand is a slot in the superclass's method table, not a constant pool index.
      callStep(op, 1, cb_->superclass->methodtable->methods[index2]);
      return Verdict::ok;
    case bc::kNew:
      ++mi_->n_new;
      return classRef(index2, true);
    case bc::kAnewarray:
    case bc::kMultianewarray:
      ++mi_->n_new;
      return classRef(index2, false);
    case bc::kCheckcast:
    case bc::kInstanceof:
      return classRef(index2, false);
    case bc::kNewarray:
    case bc::kNewQuick:
    case bc::kAnewarrayQuick:
    case bc::kMultianewarrayQuick:
      ++mi_->n_new;
      return Verdict::ok;
    default:
      break;
  }
  // The short forms run in groups of four per type, so the quotient gives the type and the
  // remainder the local. dload_2 is 14 past iload_0: family 3, local 2, and as a pair it also
  // needs local 3.
  if (op >= bc::kIload0 && op <= bc::kAload3) {
    const int family = (op - bc::kIload0) / 4;  // i, l, f, d, a
    return local(uint32_t((op - bc::kIload0) % 4), family == 1 || family == 3, false);
  }
  if (op >= bc::kIstore0 && op <= bc::kAstore3) {
    const int family = (op - bc::kIstore0) / 4;
    return local(uint32_t((op - bc::kIstore0) % 4), family == 1 || family == 3, true);
  }
  return Verdict::ok;
}

void Prescan::traceInstruction(uint32_t pc, uint32_t count, uint32_t len, const uint8_t s[4]) const {
  if (!trace_) return;
  jit_fprintf(trace_, "\t%c%4d(%4d): %-20s", bv_test(mi_->_bb_boundaries, pc) ? 'B' : ' ', int(count), int(pc),
              bytecode_table[s[0]].name);
  jit_fprintf(trace_, "[%2d]: %3d", int(len), s[0]);
  // The first four bytes come from the snapshot, so the trace shows what was examined even if the
  // code was rewritten meanwhile; longer instructions take the rest from the code.
  for (uint32_t k = 1; k < len; ++k) jit_fprintf(trace_, " %3d", k < 4 ? s[k] : mb_->code[pc + k]);
  jit_fprintf(trace_, "\n");
}

// Returns 0 with MISINFO_PRESCANNED set, or 1 with the summary partly filled. The second pass goes
// by pc and not along the flow, so counts and call records come in code order.
int Prescan::run() {
  alloc_boundary_vectors(minfo_, mi_);
  prescan_scratch& scratch = prescan_scratch_of(minfo_, length_ + 1);
  auto failMark = [&] {
    mb_set_compile_status(mb_, MB_MALFORMED);
    return 1;
  };
  if (mark_bytecode_boundaries(mb_, length_ + 1, mi_->_bb_boundaries, mi_->_reachable_bb_boundaries,
                               mi_->_bc_boundaries, scratch.working, scratch.pc_stack) != 0)
    return failMark();
  if (trace_)
    jit_fprintf(trace_, "PRESCAN_METHOD: %s %s %s\n", cb_->name, mb_->fb.name, mb_->fb.signature);
  uint32_t count = 0;
  for (uint32_t pc = 0; pc < length_;) {
    // A start that was not reached opens dead code. After a goto at 10, pc 13 may be such a start;
    // if the next reachable one is 20, the scan goes on there, and if there is none it ends.
    if (bv_test(mi_->_bb_boundaries, pc) && !bv_test(mi_->_reachable_bb_boundaries, pc)) {
      const uint32_t next = bv_next(mi_->_reachable_bb_boundaries, pc, length_);
      if (trace_) jit_fprintf(trace_, "\tU    (%4d->%4d)\n", int(pc), int(next) - 1);
      if (next >= length_) break;
      pc = next;
    }
    uint8_t snap[4];
    read_instruction(mb_, pc, ee_, snap);
    const int len = snapshot_length(mb_, pc, snap);
    // The boundary walk has already refused what has no length; a switch
    // takes its length from its operands, however many cases it has.
    const bool isSwitch = snap[0] == bc::kTableswitch || snap[0] == bc::kLookupswitch;
    JIT_CHECK(len >= 1 && (isSwitch || len <= 98));
    JIT_CHECK(pc + uint32_t(len) <= length_);
    // Set before handle, because callStep takes the call's position and length from these members.
    pc_ = pc;
    len_ = uint32_t(len);
    signature_ = nullptr;
    switch (handle(snap, pc, uint32_t(len))) {
      case Verdict::failMark:
        return failMark();
      case Verdict::failNoMark:
        return 1;
      case Verdict::ok:
        break;
    }
    traceInstruction(pc, count, uint32_t(len), snap);
    // Catches a jump into the middle of an instruction: with a sipush at 5 covering 5 to 7, a
    // decoded start at 6 means the same bytes are used in two ways. The method is refused without
    // being marked.
    for (uint32_t k = 1; k < uint32_t(len); ++k)
      if (bv_test(mi_->_bc_boundaries, pc + k)) return 1;  // overlapping instructions
    ++mi_->n_code;
    ++count;
    pc += uint32_t(len);
  }
  // Counting stops below length_, which leaves out a boundary marked at the very end of the code.
  mi_->n_bb = bv_count(mi_->_reachable_bb_boundaries, length_);
  // A method without calls is safe for stack-frame traversal; one whose
  // calls got no records (inlining off) is not known to be.
  if (!mi_->callees && mi_->ninvoke_misinfo == 0) mb_set_compile_status(mb_, MB_STACKFRAME_TRAVERSAL_SAFE);
  // Records were put at the head of the list: in pc order from here.
  MIilistT* ordered = nullptr;
  // Moves each record from the head of the old list to the head of the new one, which reverses it
  // in place without allocating.
  while (MIilistT* mp = mi_->callees) {
    mi_->callees = mp->next;
    mp->next = ordered;
    ordered = mp;
  }
  mi_->callees = ordered;
  mi_->attr |= MISINFO_PRESCANNED;
  // In an instance method local 0 holds the receiver on entry, so a store to it means later uses
  // of local 0 may see another object. The args_size test comes first since the vector can have no
  // words.
  if (mb_->args_size >= 1 && !isStatic(mb_) && bv_test(mi_->_updated_args, 0)) mi_->attr |= MISINFO_RECEIVER_STORED;
  return 0;
}

}  // namespace

// misinfo->_mb must be set beforehand. The walker object lives just for this call; what lasts is
// in minfo, misinfo and the method's compile status.
int prescan_method(methodinformation* minfo, MIsinfoT* misinfo, ExecEnv* ee) {
  return Prescan(minfo, misinfo, ee).run();
}

}  // namespace torvane
