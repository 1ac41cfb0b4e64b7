// The reference interpreter: every bytecode but invokedynamic, on the
// machine's object layout. Operand-stack and local slots are 32-bit words; a
// long or double takes two, the high word in the lower slot.
#include "standins/jvm/invokers.h"
#include "jit/vmapi/javanames.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/vm.h"

#include <alloca.h>
#include <pthread.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace jvm {
namespace {

// Interpreted frames a thread may nest before StackOverflowError: a frame
// takes about 330 bytes of an 8 MB stack plus its locals and operand stack,
// so 4000 leave room for large frames and for compiled ones in between.
constexpr int kMaxDepth = 4000;
// Invocations now nested inside interpretMethod on this thread, natives included. DepthGuard
// raises and lowers it; a direct transfer into compiled code leaves without running that guard's
// destructor and has to lower it by hand.
thread_local int tDepth = 0;

// Whatever the depth, a frame is refused when the thread's stack has less
// than this left below it (a frame's locals and operand stack, the natives
// and compiled code it calls, the fault handler).
constexpr uintptr_t kStackReserve = 256u << 10;

// The thread's stack, [low, high); both 0 when it is unknown.
struct StackRange {
  uintptr_t low = 0, high = 0;
};
// The range is looked up once per thread, on first use, and kept in a thread_local. If the lookup
// fails both bounds stay 0, and stackNearlyFull then answers false for any address, leaving
// kMaxDepth as the limit.
const StackRange& threadStack() {
  thread_local StackRange range = [] {
    StackRange r;
    pthread_attr_t attr;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return r;
    // A stack of 512 KB or less counts as unknown, since the 256 KB reserve would take half of it
    // or more.
    if (pthread_attr_getstack(&attr, &low, &size) == 0 && size > 2 * kStackReserve) {
      r.low = uintptr_t(low);
      r.high = uintptr_t(low) + size;
    }
    pthread_attr_destroy(&attr);
    return r;
  }();
  return range;
}
// Whether a frame of `bytes` more at `here` would leave the stack less than
// the reserve; code that runs on a stack of its own is not judged.
bool stackNearlyFull(uintptr_t here, uintptr_t bytes) {
  const StackRange& s = threadStack();
  if (here < s.low || here >= s.high) return false;
  // The stack grows down, so here - low is what remains. A frame that needs 4 KB is refused once
  // less than 260 KB is left.
  return here - s.low < kStackReserve + bytes;
}

// Bytecode operands are big-endian and may sit at any address, so they are put together byte by
// byte. FF FE read by s2 is -2, read by u2 it is 65534.
inline int16_t s2(const uint8_t* p) { return int16_t(p[0] << 8 | p[1]); }
inline uint16_t u2(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline int32_t s4(const uint8_t* p) { return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]); }

inline float asFloat(uint32_t bits) { return std::bit_cast<float>(bits); }
inline uint32_t floatBits(float f) { return std::bit_cast<uint32_t>(f); }
inline double asDouble(uint64_t bits) { return std::bit_cast<double>(bits); }
inline uint64_t doubleBits(double d) { return std::bit_cast<uint64_t>(d); }
// A reference is a 32-bit address kept in one slot; ref and word convert between the two forms and
// rely on pointers fitting in 32 bits.
inline void* ref(uint32_t word) { return reinterpret_cast<void*>(uintptr_t(word)); }
inline uint32_t word(const void* p) { return uint32_t(uintptr_t(p)); }

// Java's narrowing of floating values: NaN gives 0, out of range saturates.
template <typename Int, typename Real>
Int toIntegral(Real v) {
  if (v != v) return 0;
  // The limit itself must saturate: INT32_MAX as a float rounds up to 2147483648.0, which no
  // longer fits an int32_t, and converting it in the last line would be undefined.
  if (v >= Real(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= Real(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return Int(v);
}

// With a NaN on either side the three comparisons are false and nanResult is returned. The
// less-than and greater-than forms of the compare bytecodes differ in nothing but that value.
template <typename Real>
int32_t compareReal(Real a, Real b, int nanResult) {
  if (a > b) return 1;
  if (a < b) return -1;
  if (a == b) return 0;
  return nanResult;
}

// Loads and stores a field by the width its descriptor gives.
void loadField(uint32_t*& sp, const void* addr, char type) {
  switch (type) {
    // Bytes and shorts are sign-extended to a full slot and chars are zero-extended, so the byte
    // 0xFF is pushed as -1 and the char 0xFFFF as 65535.
    case 'Z':
    case 'B': *sp++ = uint32_t(int32_t(*static_cast<const int8_t*>(addr))); break;
    case 'C': *sp++ = *static_cast<const uint16_t*>(addr); break;
    case 'S': *sp++ = uint32_t(int32_t(*static_cast<const int16_t*>(addr))); break;
    case 'J':
    case 'D': {
      uint64_t v;
      memcpy(&v, addr, 8);
      u64ToSlots(sp, v);
      sp += 2;
      break;
    }
    default: *sp++ = *static_cast<const uint32_t*>(addr); break;
  }
}

// Pops the value, one slot or two, and writes it at the field's own width. The object reference of
// a putfield is still on the stack afterwards and is dropped by the caller.
void storeField(uint32_t*& sp, void* addr, char type) {
  switch (type) {
    // A boolean keeps its lowest bit, so storing 2 leaves 0.
    case 'Z': *static_cast<int8_t*>(addr) = int8_t(*--sp & 1); break;
    case 'B': *static_cast<int8_t*>(addr) = int8_t(*--sp); break;
    case 'C':
    case 'S': *static_cast<uint16_t*>(addr) = uint16_t(*--sp); break;
    case 'J':
    case 'D': {
      sp -= 2;
      uint64_t v = slotsToU64(sp);
      memcpy(addr, &v, 8);
      break;
    }
    default: *static_cast<uint32_t*>(addr) = *--sp; break;
  }
}

// False means an exception is pending and the bytecode must go to its exception path without
// touching the array. The null test comes first because reading the length needs an array.
bool checkArray(ExecEnv* ee, void* array, int32_t index) {
  if (!array) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return false;
  }
  if (index < 0 || index >= array_length(array)) {
    std::string message = "Index " + std::to_string(index) + " out of bounds for length " + std::to_string(array_length(array));
    raiseByName(ee, "java/lang/ArrayIndexOutOfBoundsException", message.c_str());
    return false;
  }
  return true;
}

// Evaluated again at each eligible backward jump, so a loop that is already running notices code
// that was compiled after it started. The last test also ensures that transferToCompiled has an
// entry point to call.
bool transferWanted(const methodblock* mb) {
  return (mb->fb.access & ACC_MACHINE_COMPILED) && (mb->CompiledCodeFlags & kCompiledTransferPoint) &&
         compilerHooks().written[XV_TRANSFER];
}

// The slot of the compiled caller's return address when the invocation was
// called straight from compiled code through a compiler's gate and nothing
// the gate's marker describes has changed since: the newest compiled-frame
// record is still the gate's (its slot word has bit 0 clear), and the slot
// holds a return address outside the machine's own code.
void** directCallerSlot(ExecEnv* ee, jit_last_frame* compiledCaller) {
  if (!compiledCaller || ee->last_frame != compiledCaller) return nullptr;
  // The marker begins one word before the frame record that the thread points to, so stepping back
  // a word gives access to its ret_slot.
  auto* marker = reinterpret_cast<jit_last_frame*>(reinterpret_cast<uint32_t*>(compiledCaller) - 1);
  if (uintptr_t(marker->ret_slot) & 1) return nullptr;
  auto** slot = static_cast<void**>(marker->ret_slot);
  return slot && !inMachineInvokers(*slot) ? slot : nullptr;
}

// Offers the invocation to the compiled code at a backward jump. The
// compiled code continues it in a frame of its own: the invocation's Java
// frame leaves the thread's chain while it runs. True when it finished the
// invocation, its result in *result or an exception pending. Called from a
// compiled caller directly, the compiled frame takes the place of the whole
// call: the interpreter's frames below the caller are left for good and the
// compiled code returns into the caller, so this does not return.
bool transferToCompiled(ExecEnv* ee, methodblock* mb, const uint8_t* pc, const uint32_t* locals, void* lockObject,
                        JavaFrame* frame, jit_last_frame* compiledCaller, uint64_t* result) {
  void* transfer = reinterpret_cast<void*>(uintptr_t(compilerHooks().written[XV_TRANSFER]));
  // The position is recorded at the branch itself, which has not been taken yet. If the compiled
  // code declines, the interpreter carries on from the same instruction with the same locals.
  frame->lastpc = const_cast<uint8_t*>(pc);
  JavaFrame* caller = frame->prev;
  TransferCall call{};
  // The glue describes the call as if the method had been entered from the interpreted caller: the
  // caller's method, its position and its frame, or nulls when no interpreted frame lies below.
  call.glue.ee = ee;
  call.glue.caller = caller ? caller->current_method : nullptr;
  call.glue.position = caller ? caller->lastpc : nullptr;
  call.glue.javaFrame = caller;
  call.glue.handler = reinterpret_cast<void*>(compilerHooks().compiledFrameHandler);
  call.monitorObject = lockObject;
  call.invocation = frame;
  // The mode and the current frame are switched before control leaves, so the thread looks as
  // though it runs compiled code called from the previous frame. Both return paths below have to
  // undo the two changes.
  const uint32_t mode = ee->jit_ee.exec_mode;
  ee->jit_ee.exec_mode = EXECMODE_COMPILED;
  ee->current_frame = caller;
  if (void** slot = directCallerSlot(ee, compiledCaller)) {
    // The frames left behind hold nothing to release but this depth.
    --tDepth;
    // This returns here just when the compiled code declines; otherwise the return address in the
    // slot is used and the C++ frames in between are abandoned without their destructors.
    jvm_interpreter_transfer_direct(transfer, mb, pc, locals, mb->nlocals, mb->exception_table_length != 0, &call,
                                    slot);
    // Declined.
    ++tDepth;
    ee->current_frame = frame;
    ee->jit_ee.exec_mode = mode;
    return false;
  }
  const int outcome = jvm_interpreter_transfer(transfer, mb, pc, locals, mb->nlocals, mb->exception_table_length != 0,
                                               &call, result, mb->return_kind);
  // Put back before the outcome is looked at, because an exception raised next belongs to the
  // interpreted invocation, and interpretMethod still has to unlink this frame itself.
  ee->current_frame = frame;
  ee->jit_ee.exec_mode = mode;  // back in the interpreter either way
  // An exception the compiled frame did not catch leaves the invocation.
  if (outcome == 1) throwObject(ee, call.glue.exception);
  // Outcome 0 means declined and the loop goes on interpreting. Outcome 1 is an uncaught exception
  // and other values a finished call; both make the caller end the invocation.
  return outcome != 0;
}

}  // namespace

// A method runs by its invoker when a compiler gave it one of its own (the
// interpreter entry of its compiled code, or the compile-triggering invoker);
// else by its compiled code; else in the interpreter.
uint64_t invokeMethod(ExecEnv* ee, methodblock* mb, uint32_t* args) {
  // Before the compiler attaches the calls are counted here; the one that
  // reaches the switch point attaches it and is then offered to it.
  if (const int start = gVm->compilerStart.load(std::memory_order_acquire);
      start != kCompilerAttachedOrNone && !(mb->fb.access & (ACC_NATIVE | ACC_ABSTRACT))) {
    // While the compiler is starting, calls are interpreted straight away without asking
    // interpretedCallLeft. Otherwise that function decides whether this call is still to be left
    // to the interpreter.
    if (start == kCompilerStarting || interpretedCallLeft(mb)) return interpretMethod(ee, mb, args);
    startPendingCompiler();
    // The state is read again after the start. If it is still in progress the call is interpreted;
    // if not, control falls through to the ordinary choice below, which reads the method's invoker
    // afresh.
    if (gVm->compilerStart.load(std::memory_order_acquire) == kCompilerStarting) return interpretMethod(ee, mb, args);
  }
  // A call mixed mode leaves to the interpreter runs here, not through the
  // compile-triggering invoker's machine-code round trip.
  // The word is read once: a compile on the compiler thread rewrites it
  // meanwhile.
  const invoker_t invoker = __atomic_load_n(&mb->invoker, __ATOMIC_ACQUIRE);
  if (invoker == &jvm_compile_invoker) {
    if (interpretedCallLeft(mb)) return interpretMethod(ee, mb, args);
    // Offered to the compiler thread: interpreted until it has compiled it.
    if (gVm->options.compileQueue) {
      // Queueing does not wait for the result: this call is interpreted at once, and a later call
      // sees the new invoker when the compile has replaced it.
      queueCompile(mb, nullptr);
      return interpretMethod(ee, mb, args);
    }
  }
  // A null invoker and the interpreter's own one fall through, so a method marked
  // ACC_MACHINE_COMPILED still reaches callCompiled with either of them.
  if (invoker && invoker != &jvm_interpreter_invoker) return callInvoker(ee, mb, invoker, args);
  if (mb->fb.access & ACC_MACHINE_COMPILED) return callCompiled(ee, mb, args);
  return interpretMethod(ee, mb, args);
}

// Runs one invocation to its end and returns the result as 64 bits, narrow results in the low
// word. args holds args_size words, the receiver first for an instance method. On an exception it
// returns 0 and leaves it pending, so callers must check for one before using the result.
// compiledCaller is used solely by transfers at backward jumps; null rules out the direct kind.
uint64_t interpretMethod(ExecEnv* ee, methodblock* mb, uint32_t* args, jit_last_frame* compiledCaller) {
  ClassClass* cb = mb->fb.clazz;
  if (mb->fb.access & ACC_ABSTRACT) {
    // The message names the receiver's class, or the declaring class when the receiver is null.
    raiseByName(ee, "java/lang/AbstractMethodError",
                javaAbstractMethodText(args[0] ? objectClass(ref(args[0]))->name : cb->name, cb->name, cb->access,
                                       mb->fb.name, mb->fb.signature)
                    .c_str());
    return 0;
  }
  // Refused before the depth is raised, the monitor taken or the frame linked, so this return has
  // nothing to undo. The size passed is that of the locals and operand stack: 10 locals and 6
  // stack words count as 64 bytes.
  if (tDepth >= kMaxDepth || stackNearlyFull(uintptr_t(__builtin_frame_address(0)), 4u * (mb->nlocals + mb->maxstack))) {
    throwObject(ee, newStackOverflow(ee));
    return 0;
  }
  // A destructor lowers the depth on whichever return is taken below, for natives as well as
  // bytecode.
  struct DepthGuard {
    DepthGuard() { ++tDepth; }
    ~DepthGuard() { --tDepth; }
  } depthGuard;

  void* lockObject = nullptr;
  if (mb->fb.access & ACC_SYNCHRONIZED) {
    // A static method locks its class block, an instance method its receiver. The choice is kept
    // in lockObject because the method may overwrite local 0 before the monitor is released.
    lockObject = (mb->fb.access & ACC_STATIC) ? static_cast<void*>(cb) : ref(args[0]);
    monitorEnter(ee, lockObject);
  }
  if (mb->fb.access & ACC_NATIVE) {
    // A function stored in vm_private is called directly with the argument words; without one the
    // call goes through the JNI path. Natives get no JavaFrame here.
    auto fn = reinterpret_cast<native_fn>(mb->vm_private);
    uint64_t r = fn ? fn(ee, args) : callJniNative(ee, mb, args);
    if (lockObject) {
      // The native may have left an exception. It is set aside so that monitorExit runs with none
      // pending, then thrown again; a nonzero kind is what says there was one.
      void* pending = ee->exc;
      uint8_t kind = ee->exceptionKind;
      clearPending(ee);
      monitorExit(ee, lockObject);
      if (kind) throwObject(ee, pending);
    }
    return r;
  }

  JavaFrame frame{};
  frame.prev = ee->current_frame;
  frame.current_method = mb;
  frame.constant_pool = cb->constantpool;
  frame.monitor = lockObject;
  // From here on the thread's frame chain includes this local variable, so each way out has to
  // pass the unlinking at done.
  ee->current_frame = &frame;
  // One block holds the locals and, directly above them, the operand stack, plus two spare words.
  // With 3 locals and a stack of 4 that is 9 words, 36 bytes. It is not cleared; the arguments
  // fill the first args_size words.
  auto* locals = static_cast<uint32_t*>(alloca(4u * (mb->nlocals + mb->maxstack + 2u)));
  if (mb->args_size != 0) memcpy(locals, args, 4u * mb->args_size);
  // The operand stack grows upward and sp points at the next free slot, so sp == stack means it is
  // empty. BRANCH relies on that test.
  uint32_t* stack = locals + mb->nlocals;
  frame.vars = locals;
  frame.ostack = stack;
  uint32_t* sp = stack;
  cp_item_type* cp = cb->constantpool;
  const uint8_t* code = mb->code;
  const uint8_t* pc = code;
  uint64_t result = 0;

// The value is computed into a temporary before sp moves, because v often contains a POP, as in
// the negations and conversions below. Writing *sp++ = v directly would use and change sp in one
// expression.
#define PUSH(v)               \
  do {                        \
    uint32_t pushed_ = uint32_t(v); \
    *sp++ = pushed_;          \
  } while (0)
#define POP() (*--sp)
// Takes two slots through u64ToSlots, for the same reason by way of a temporary. POPL is its
// inverse, and both leave the word order to the shared helpers.
#define PUSHL(v)              \
  do {                        \
    uint64_t pushed_ = uint64_t(v); \
    u64ToSlots(sp, pushed_);  \
    sp += 2;                  \
  } while (0)
#define POPL() (sp -= 2, slotsToU64(sp))
#define PUSHF(v) PUSH(floatBits(v))
#define POPF() asFloat(POP())
#define PUSHD(v) PUSHL(doubleBits(v))
#define POPD() asDouble(POPL())
// Usable while pc still points at the current instruction, since the exception path derives the
// handler range from pc. This is why the cases advance pc last.
#define THROW(cls, msg)              \
  do {                               \
    raiseByName(ee, cls, msg);       \
    goto exception;                  \
  } while (0)
#define CHECK_PENDING() \
  if (exceptionOccurred(ee)) goto exception
// The mask is a set of constant tags that the instruction accepts, one bit per tag. After success
// the pool entry holds the resolved class, field, method or object, which the cases read directly.
#define RESOLVE(index, mask) \
  if (!resolveConstant(ee, cb, index, mask)) goto exception
  // A taken branch; at a backward one with an empty operand stack the
  // invocation is offered to compiled code that asks for it. In mixed mode
  // a long-running invocation first asks the compiler, once, for such code.
  // With the counts kept together the method's count decides, once for
  // all its invocations.
  uint32_t backwardJumps = 0;
  const uint32_t loopJumps = gVm->options.loopJumps;
  const bool countTogether = gVm->options.countTogether;
// With a separate count and loopJumps 3, the third eligible jump asks and the counter then stays
// at 3, so no second request follows. The operand stack must be empty because a transfer hands
// over nothing but the locals. pc moves after the offer, so a declined transfer simply takes the
// branch.
#define BRANCH(offset)                                                                    \
  do {                                                                                  \
    int32_t offset_ = (offset);                                                         \
    if (offset_ < 0 && sp == stack) {                                                   \
      if (loopJumps && (countTogether ? loopJumpAsks(mb)                                \
                                      : backwardJumps < loopJumps && ++backwardJumps == loopJumps)) \
        requestTransferCompile(ee, mb, pc);                                             \
      if (transferWanted(mb) &&                                                         \
          transferToCompiled(ee, mb, pc, locals, lockObject, &frame, compiledCaller, &result)) { \
        lockObject = nullptr; /* the compiled code released it */                       \
        goto done;                                                                      \
      }                                                                                 \
    }                                                                                   \
    pc += offset_;                                                                      \
  } while (0)

  for (;;) {
    // Position and stack top are published before each instruction, so whatever the instruction
    // calls can find in the frame where this method stands.
    frame.lastpc = const_cast<uint8_t*>(pc);
    frame.optop = sp;
    uint8_t op = *pc;
    switch (op) {
      case 0x00: pc += 1; break;  // nop
      case 0x01: PUSH(0); pc += 1; break;  // aconst_null
      // The opcode encodes the value: 0x02 - 3 = -1 up to 0x08 - 3 = 5. The short load and store
      // forms below find their local in the same way, 0x1c - 0x1a = 2.
      case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08:  // iconst_m1..5
        PUSH(int32_t(op) - 3); pc += 1; break;
      case 0x09: case 0x0a: PUSHL(int64_t(op - 0x09)); pc += 1; break;  // lconst
      case 0x0b: case 0x0c: case 0x0d: PUSHF(float(op - 0x0b)); pc += 1; break;  // fconst
      case 0x0e: case 0x0f: PUSHD(double(op - 0x0e)); pc += 1; break;  // dconst
      case 0x10: PUSH(int32_t(int8_t(pc[1]))); pc += 2; break;  // bipush
      case 0x11: PUSH(int32_t(s2(pc + 1))); pc += 3; break;  // sipush
      case 0x12: case 0x13: {  // ldc, ldc_w
        int index = op == 0x12 ? pc[1] : u2(pc + 1);
        uint8_t tag = cp_tag(cp, index);
        if (tag == CONSTANT_Integer || tag == CONSTANT_Float) {
          PUSH(cp[index].u);
        } else {
          // Strings and classes are resolved on use, which may raise; integers and floats already
          // lie in the pool entry as raw bits.
          RESOLVE(index, 1u << CONSTANT_String | 1u << CONSTANT_Class);
          PUSH(cp[index].u);
        }
        pc += op == 0x12 ? 2 : 3;
        break;
      }
      case 0x14: {  // ldc2_w
        int index = u2(pc + 1);
        uint8_t tag = cp_tag(cp, index);
        if (tag != CONSTANT_Long && tag != CONSTANT_Double) THROW("java/lang/VerifyError", "ldc2_w of a narrow constant");
        // The two pool entries are in slot order already, high word first, so they are pushed as
        // they are, without being joined into a 64-bit value.
        PUSH(cp[index].u);
        PUSH(cp[index + 1].u);
        pc += 3;
        break;
      }
      case 0x15: case 0x17: case 0x19: PUSH(locals[pc[1]]); pc += 2; break;  // iload fload aload
      case 0x16: case 0x18: PUSH(locals[pc[1]]); PUSH(locals[pc[1] + 1]); pc += 2; break;  // lload dload
      case 0x1a: case 0x1b: case 0x1c: case 0x1d: PUSH(locals[op - 0x1a]); pc += 1; break;
      case 0x1e: case 0x1f: case 0x20: case 0x21: PUSH(locals[op - 0x1e]); PUSH(locals[op - 0x1e + 1]); pc += 1; break;
      case 0x22: case 0x23: case 0x24: case 0x25: PUSH(locals[op - 0x22]); pc += 1; break;
      case 0x26: case 0x27: case 0x28: case 0x29: PUSH(locals[op - 0x26]); PUSH(locals[op - 0x26 + 1]); pc += 1; break;
      case 0x2a: case 0x2b: case 0x2c: case 0x2d: PUSH(locals[op - 0x2a]); pc += 1; break;
      case 0x2e: case 0x2f: case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: {  // xaload
        // The index is on top of the array reference, so it is popped first.
        int32_t index = int32_t(POP());
        void* array = ref(POP());
        if (!checkArray(ee, array, index)) goto exception;
        switch (op) {
          // Ints, floats and references are copied as plain 32-bit words, so a float's bits pass
          // through unchanged.
          case 0x2e: case 0x30: case 0x32: PUSH(array_body<uint32_t>(array)[index]); break;
          case 0x2f: case 0x31: PUSHL(array_body<uint64_t>(array)[index]); break;
          case 0x33: PUSH(int32_t(array_body<int8_t>(array)[index])); break;
          case 0x34: PUSH(array_body<uint16_t>(array)[index]); break;
          case 0x35: PUSH(int32_t(array_body<int16_t>(array)[index])); break;
        }
        pc += 1;
        break;
      }
      case 0x36: case 0x38: case 0x3a: locals[pc[1]] = POP(); pc += 2; break;  // istore fstore astore
      // The word on top is the second one of the pair, so it goes to the higher local and the next
      // to the lower, keeping the order that the loads push.
      case 0x37: case 0x39: locals[pc[1] + 1] = POP(); locals[pc[1]] = POP(); pc += 2; break;
      case 0x3b: case 0x3c: case 0x3d: case 0x3e: locals[op - 0x3b] = POP(); pc += 1; break;
      case 0x3f: case 0x40: case 0x41: case 0x42: locals[op - 0x3f + 1] = POP(); locals[op - 0x3f] = POP(); pc += 1; break;
      case 0x43: case 0x44: case 0x45: case 0x46: locals[op - 0x43] = POP(); pc += 1; break;
      case 0x47: case 0x48: case 0x49: case 0x4a: locals[op - 0x47 + 1] = POP(); locals[op - 0x47] = POP(); pc += 1; break;
      case 0x4b: case 0x4c: case 0x4d: case 0x4e: locals[op - 0x4b] = POP(); pc += 1; break;
      case 0x4f: case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: {  // xastore
        bool wide = op == 0x50 || op == 0x52;
        uint64_t value = wide ? POPL() : POP();
        int32_t index = int32_t(POP());
        void* array = ref(POP());
        if (!checkArray(ee, array, index)) goto exception;
        switch (op) {
          case 0x4f: case 0x51: array_body<uint32_t>(array)[index] = uint32_t(value); break;
          case 0x50: case 0x52: array_body<uint64_t>(array)[index] = value; break;
          case 0x53: {
            void* v = ref(uint32_t(value));
            // The check comes before the write, so a refused element leaves the array unchanged.
            // Null may be stored in any reference array and skips the check.
            if (v && !isInstanceOf(v, array_elem_class(array)))
              THROW("java/lang/ArrayStoreException", externalName(objectClass(v)->name).c_str());
            array_body<uint32_t>(array)[index] = uint32_t(value);
            break;
          }
          case 0x54:
            // baload/bastore serve byte and boolean arrays; a boolean keeps its lowest bit.
            array_body<int8_t>(array)[index] = int8_t(obj_type_code(array) == T_BOOLEAN ? (value & 1) : value);
            break;
          case 0x55: case 0x56: array_body<uint16_t>(array)[index] = uint16_t(value); break;
        }
        pc += 1;
        break;
      }
      case 0x57: --sp; pc += 1; break;  // pop
      case 0x58: sp -= 2; pc += 1; break;  // pop2
      case 0x59: sp[0] = sp[-1]; ++sp; pc += 1; break;  // dup
      case 0x5a: {  // dup_x1
        uint32_t a = sp[-1], b = sp[-2];
        sp[-2] = a; sp[-1] = b; sp[0] = a; ++sp; pc += 1;
        break;
      }
      // The stack forms move words, not values. For c b a, with a on top, the result is a c b a,
      // whether c and b are two ints or the halves of one long.
      case 0x5b: {  // dup_x2
        uint32_t a = sp[-1], b = sp[-2], c = sp[-3];
        sp[-3] = a; sp[-2] = c; sp[-1] = b; sp[0] = a; ++sp; pc += 1;
        break;
      }
      case 0x5c: sp[0] = sp[-2]; sp[1] = sp[-1]; sp += 2; pc += 1; break;  // dup2
      case 0x5d: {  // dup2_x1
        uint32_t a = sp[-1], b = sp[-2], c = sp[-3];
        sp[-3] = b; sp[-2] = a; sp[-1] = c; sp[0] = b; sp[1] = a; sp += 2; pc += 1;
        break;
      }
      case 0x5e: {  // dup2_x2
        uint32_t a = sp[-1], b = sp[-2], c = sp[-3], d = sp[-4];
        sp[-4] = b; sp[-3] = a; sp[-2] = d; sp[-1] = c; sp[0] = b; sp[1] = a; sp += 2; pc += 1;
        break;
      }
      case 0x5f: std::swap(sp[-1], sp[-2]); pc += 1; break;  // swap
      // Added as unsigned so that overflow wraps as Java requires; signed overflow would be
      // undefined. The subtractions and multiplications below use unsigned words likewise.
      case 0x60: { int32_t b = int32_t(POP()), a = int32_t(POP()); PUSH(uint32_t(a) + uint32_t(b)); pc += 1; break; }
      case 0x61: { uint64_t b = POPL(), a = POPL(); PUSHL(a + b); pc += 1; break; }
      case 0x62: { float b = POPF(), a = POPF(); PUSHF(a + b); pc += 1; break; }
      case 0x63: { double b = POPD(), a = POPD(); PUSHD(a + b); pc += 1; break; }
      case 0x64: { uint32_t b = POP(), a = POP(); PUSH(a - b); pc += 1; break; }
      case 0x65: { uint64_t b = POPL(), a = POPL(); PUSHL(a - b); pc += 1; break; }
      case 0x66: { float b = POPF(), a = POPF(); PUSHF(a - b); pc += 1; break; }
      case 0x67: { double b = POPD(), a = POPD(); PUSHD(a - b); pc += 1; break; }
      case 0x68: { uint32_t b = POP(), a = POP(); PUSH(a * b); pc += 1; break; }
      case 0x69: { uint64_t b = POPL(), a = POPL(); PUSHL(a * b); pc += 1; break; }
      case 0x6a: { float b = POPF(), a = POPF(); PUSHF(a * b); pc += 1; break; }
      case 0x6b: { double b = POPD(), a = POPD(); PUSHD(a * b); pc += 1; break; }
      case 0x6c: case 0x70: {  // idiv irem
        int32_t b = int32_t(POP()), a = int32_t(POP());
        if (b == 0) THROW("java/lang/ArithmeticException", "/ by zero");
        // Dividing the smallest value by -1 would fault on x86, so -1 is handled apart: the
        // quotient is the wrapped negation and the remainder is 0.
        if (b == -1) PUSH(op == 0x6c ? uint32_t(0) - uint32_t(a) : 0u);  // MIN_VALUE / -1 wraps
        else PUSH(op == 0x6c ? a / b : a % b);
        pc += 1;
        break;
      }
      case 0x6d: case 0x71: {  // ldiv lrem
        int64_t b = int64_t(POPL()), a = int64_t(POPL());
        if (b == 0) THROW("java/lang/ArithmeticException", "/ by zero");
        if (b == -1) PUSHL(op == 0x6d ? uint64_t(0) - uint64_t(a) : 0u);
        else PUSHL(op == 0x6d ? a / b : a % b);
        pc += 1;
        break;
      }
      case 0x6e: { float b = POPF(), a = POPF(); PUSHF(a / b); pc += 1; break; }
      case 0x6f: { double b = POPD(), a = POPD(); PUSHD(a / b); pc += 1; break; }
      // The remainder takes the sign of the dividend, as fmod does: -7.0 and 3.0 give -1.0. IEEE
      // remainder, which rounds the quotient to nearest, would be the wrong operation.
      case 0x72: { float b = POPF(), a = POPF(); PUSHF(std::fmod(a, b)); pc += 1; break; }
      case 0x73: { double b = POPD(), a = POPD(); PUSHD(std::fmod(a, b)); pc += 1; break; }
      case 0x74: PUSH(uint32_t(0) - POP()); pc += 1; break;
      case 0x75: PUSHL(uint64_t(0) - POPL()); pc += 1; break;
      // Subtracting from zero would turn 0.0 into 0.0 instead of -0.0.
      case 0x76: PUSH(POP() ^ 0x80000000u); pc += 1; break;  // fneg flips the sign bit
      case 0x77: PUSHL(POPL() ^ 0x8000000000000000ull); pc += 1; break;
      // The count is masked because Java uses its low five bits: a shift by 33 is a shift by 1,
      // where C++ leaves counts of 32 and above undefined. Long shifts mask with 63, and their
      // count is still a single slot.
      case 0x78: { uint32_t s = POP() & 31; uint32_t a = POP(); PUSH(a << s); pc += 1; break; }
      case 0x79: { uint32_t s = POP() & 63; uint64_t a = POPL(); PUSHL(a << s); pc += 1; break; }
      // Signed operands copy the sign bit downward; the forms at 0x7c and 0x7d use unsigned ones
      // and shift in zeros. -8 shifted by 1 is -4 here and 0x7FFFFFFC there.
      case 0x7a: { uint32_t s = POP() & 31; int32_t a = int32_t(POP()); PUSH(a >> s); pc += 1; break; }
      case 0x7b: { uint32_t s = POP() & 63; int64_t a = int64_t(POPL()); PUSHL(a >> s); pc += 1; break; }
      case 0x7c: { uint32_t s = POP() & 31; uint32_t a = POP(); PUSH(a >> s); pc += 1; break; }
      case 0x7d: { uint32_t s = POP() & 63; uint64_t a = POPL(); PUSHL(a >> s); pc += 1; break; }
      case 0x7e: { uint32_t b = POP(), a = POP(); PUSH(a & b); pc += 1; break; }
      case 0x7f: { uint64_t b = POPL(), a = POPL(); PUSHL(a & b); pc += 1; break; }
      case 0x80: { uint32_t b = POP(), a = POP(); PUSH(a | b); pc += 1; break; }
      case 0x81: { uint64_t b = POPL(), a = POPL(); PUSHL(a | b); pc += 1; break; }
      case 0x82: { uint32_t b = POP(), a = POP(); PUSH(a ^ b); pc += 1; break; }
      case 0x83: { uint64_t b = POPL(), a = POPL(); PUSHL(a ^ b); pc += 1; break; }
      case 0x84: locals[pc[1]] += uint32_t(int32_t(int8_t(pc[2]))); pc += 3; break;  // iinc
      case 0x85: PUSHL(int64_t(int32_t(POP()))); pc += 1; break;  // i2l
      case 0x86: PUSHF(float(int32_t(POP()))); pc += 1; break;
      case 0x87: PUSHD(double(int32_t(POP()))); pc += 1; break;
      case 0x88: PUSH(uint32_t(POPL())); pc += 1; break;  // l2i
      case 0x89: PUSHF(float(int64_t(POPL()))); pc += 1; break;
      case 0x8a: PUSHD(double(int64_t(POPL()))); pc += 1; break;
      case 0x8b: PUSH(toIntegral<int32_t>(POPF())); pc += 1; break;  // f2i
      case 0x8c: PUSHL(toIntegral<int64_t>(POPF())); pc += 1; break;
      case 0x8d: PUSHD(double(POPF())); pc += 1; break;
      case 0x8e: PUSH(toIntegral<int32_t>(POPD())); pc += 1; break;  // d2i
      case 0x8f: PUSHL(toIntegral<int64_t>(POPD())); pc += 1; break;
      case 0x90: PUSHF(float(POPD())); pc += 1; break;
      case 0x91: PUSH(int32_t(int8_t(POP()))); pc += 1; break;  // i2b
      case 0x92: PUSH(uint16_t(POP())); pc += 1; break;  // i2c
      case 0x93: PUSH(int32_t(int16_t(POP()))); pc += 1; break;  // i2s
      case 0x94: { int64_t b = int64_t(POPL()), a = int64_t(POPL()); PUSH(a > b ? 1 : (a < b ? -1 : 0)); pc += 1; break; }
      // 0x95 gives -1 when an operand is NaN and 0x96 gives 1, which lets a compiler pick the form
      // whose following branch fails on NaN.
      case 0x95: case 0x96: { float b = POPF(), a = POPF(); PUSH(compareReal(a, b, op == 0x95 ? -1 : 1)); pc += 1; break; }
      case 0x97: case 0x98: { double b = POPD(), a = POPD(); PUSH(compareReal(a, b, op == 0x97 ? -1 : 1)); pc += 1; break; }
      case 0x99: case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e: {  // if<cond>
        int32_t v = int32_t(POP());
        bool take = op == 0x99 ? v == 0 : op == 0x9a ? v != 0 : op == 0x9b ? v < 0 : op == 0x9c ? v >= 0 : op == 0x9d ? v > 0 : v <= 0;
        // Offsets count from the branch opcode itself, not from the next instruction, so pc must
        // still be unchanged when BRANCH adds to it.
        if (take) BRANCH(s2(pc + 1));
        else pc += 3;
        break;
      }
      case 0x9f: case 0xa0: case 0xa1: case 0xa2: case 0xa3: case 0xa4: {  // if_icmp<cond>
        int32_t b = int32_t(POP()), a = int32_t(POP());
        bool take = op == 0x9f ? a == b : op == 0xa0 ? a != b : op == 0xa1 ? a < b : op == 0xa2 ? a >= b : op == 0xa3 ? a > b : a <= b;
        if (take) BRANCH(s2(pc + 1));
        else pc += 3;
        break;
      }
      case 0xa5: case 0xa6: {  // if_acmpeq if_acmpne
        uint32_t b = POP(), a = POP();
        // One comparison serves both opcodes: the branch is taken when equality matches what the
        // opcode asks for.
        if ((a == b) == (op == 0xa5)) BRANCH(s2(pc + 1));
        else pc += 3;
        break;
      }
      case 0xa7: BRANCH(s2(pc + 1)); break;  // goto
      // The return address is pushed as an offset from the start of the code, not as a pointer. A
      // jsr at offset 10 pushes 13, and ret adds it back to code.
      case 0xa8: PUSH(uint32_t(pc + 3 - code)); pc += s2(pc + 1); break;  // jsr
      case 0xa9: pc = code + locals[pc[1]]; break;  // ret
      case 0xaa: {  // tableswitch
        // The operands start at the next multiple of 4 after the opcode, counted from the method's
        // start: an opcode at offset 5 gives (5 + 4) & ~3 = 8. The bytes skipped are padding.
        const uint8_t* p = code + ((pc - code + 4) & ~3);
        int32_t def = s4(p), low = s4(p + 4), high = s4(p + 8);
        int32_t key = int32_t(POP());
        // The difference is taken in 64 bits because key - low can exceed an int. With low 1 and
        // key 3 the offset is read at p + 12 + 8. The jump does not go through BRANCH, so a switch
        // never offers a transfer.
        pc += (key < low || key > high) ? def : s4(p + 12 + 4 * (int64_t(key) - low));
        break;
      }
      case 0xab: {  // lookupswitch
        const uint8_t* p = code + ((pc - code + 4) & ~3);
        int32_t def = s4(p), n = s4(p + 4);
        int32_t key = int32_t(POP());
        int32_t target = def;
        for (int32_t i = 0; i < n; ++i) {
          // Pairs are 8 bytes, the key followed by its offset. The search is linear and does not
          // depend on the keys being sorted; without a match the default offset stays.
          if (s4(p + 8 + 8 * i) == key) {
            target = s4(p + 12 + 8 * i);
            break;
          }
        }
        pc += target;
        break;
      }
      case 0xac: case 0xae: case 0xb0: result = POP(); goto done;  // ireturn freturn areturn
      case 0xad: case 0xaf: result = POPL(); goto done;  // lreturn dreturn
      case 0xb1: goto done;  // return
      case 0xb2: case 0xb3: case 0xb4: case 0xb5: {  // getstatic putstatic getfield putfield
        int index = u2(pc + 1);
        RESOLVE(index, 1u << CONSTANT_Fieldref);
        fieldblock* fb = cp[index].fb;
        bool isStatic = op <= 0xb3;
        if (isStatic != ((fb->access & ACC_STATIC) != 0))
          THROW("java/lang/IncompatibleClassChangeError", (std::string(fb->name) + (isStatic ? " is not static" : " is static")).c_str());
        char type = fb->signature[0];
        void* addr;
        if (isStatic) {
          // Static access can run the class initializer, so it has to come before the address is
          // used. False means the initializer left an exception.
          if (!initClass(ee, fb->clazz)) goto exception;
          // Longs and doubles live in separate storage that the field block points to; narrower
          // statics are kept in the field block itself.
          addr = (type == 'J' || type == 'D') ? fb->u.static_address : static_cast<void*>(&fb->u.static_value);
        } else {
          // getfield has the object on top. For putfield it lies beneath the value, at sp - 2
          // under one word and at sp - 3 under a long or double. It is read in place so that null
          // is found before anything is popped.
          uint32_t* objSlot = sp - (op == 0xb4 ? 1 : (type == 'J' || type == 'D') ? 3 : 2);
          void* obj = ref(*objSlot);
          if (!obj) THROW("java/lang/NullPointerException", nullptr);
          addr = static_cast<char*>(obj) + kObjectHeaderSize + fb->u.offset;
        }
        if (op == 0xb2 || op == 0xb4) {
          // The reference is dropped before the load because the value is pushed into the slot it
          // occupied. A store needs the other order: the value comes off first, then the object.
          if (op == 0xb4) --sp;  // the object
          loadField(sp, addr, type);
        } else {
          storeField(sp, addr, type);
          if (op == 0xb5) --sp;
        }
        pc += 3;
        break;
      }
      case 0xb6: case 0xb7: case 0xb8: case 0xb9: {  // invokevirtual special static interface
        int index = u2(pc + 1);
        RESOLVE(index, 1u << CONSTANT_Methodref | 1u << CONSTANT_InterfaceMethodref);
        methodblock* m = cp[index].mb;
        bool isStatic = (m->fb.access & ACC_STATIC) != 0;
        if (isStatic != (op == 0xb8))
          THROW("java/lang/IncompatibleClassChangeError", (std::string(m->fb.name) + (isStatic ? " is static" : " is not static")).c_str());
        // The arguments are passed where they lie on the operand stack, the receiver at argp[0].
        // args_size counts words, so a long argument adds two.
        uint32_t* argp = sp - m->args_size;
        methodblock* target = m;
        if (isStatic) {
          if (!initClass(ee, m->fb.clazz)) goto exception;
        } else {
          void* receiver = ref(argp[0]);
          if (!receiver) THROW("java/lang/NullPointerException", nullptr);
          ClassClass* rc = objectClass(receiver);
          // invokevirtual can name a method that was found in an interface, which calls for the
          // interface search rather than virtualTarget.
          if (op == 0xb9 || (op == 0xb6 && cb_is_interface(m->fb.clazz))) {
            target = interfaceTarget(ee, rc, m);
            if (!target) goto exception;
          } else if (op == 0xb6) {
            target = virtualTarget(rc, m);
          } else if ((cb->access & ACC_SUPER) && m->fb.name[0] != '<' && !(m->fb.access & ACC_PRIVATE) &&
                     m->fb.clazz != cb && !cb_is_interface(m->fb.clazz) && cb->superclass &&
                     isSubclassOf(cb, m->fb.clazz)) {
            // A super call searches again from the direct superclass. If C extends B extends A and
            // the pool entry resolved to A's method, an override in B is found here, where the
            // resolved method would skip it. Constructors, private methods and interface methods
            // keep the resolved target.
            target = lookupMethod(cb->superclass, m->fb.name, m->fb.signature);
          }
        }
        // The arguments count as popped before the call, but the words stay intact, since nothing
        // is pushed here until the callee has returned.
        sp = argp;
        frame.optop = sp;
        uint64_t r = invokeMethod(ee, target, argp);
        // pc still points at the invoke instruction, so an exception from the callee is matched
        // against the handler ranges that cover the call.
        CHECK_PENDING();
        // The result width comes from the resolved method's return kind; a void call pushes
        // nothing, whatever r holds.
        switch (m->return_kind) {
          case 'V': break;
          case 'J': case 'D': PUSHL(r); break;
          default: PUSH(uint32_t(r)); break;
        }
        // invokeinterface carries two extra operand bytes after the pool index, which are skipped
        // unread.
        pc += op == 0xb9 ? 5 : 3;
        break;
      }
      case 0xba:
        THROW("java/lang/UnsupportedOperationException", "invokedynamic is not supported");
      case 0xbb: {  // new
        int index = u2(pc + 1);
        RESOLVE(index, 1u << CONSTANT_Class);
        ClassClass* c = cp[index].clazz;
        // Initialization comes before allocation, so a failing initializer leaves no new object
        // behind.
        if (!initClass(ee, c)) goto exception;
        void* obj = allocObject(ee, c);
        if (!obj) goto exception;
        PUSH(word(obj));
        pc += 3;
        break;
      }
      case 0xbc: {  // newarray
        int type = pc[1];
        if (type < T_BOOLEAN || type > T_LONG) THROW("java/lang/VerifyError", "bad newarray type");
        // A negative length is left to allocArray, which raises the exception and returns null.
        void* array = allocArray(ee, type, int32_t(POP()));
        if (!array) goto exception;
        PUSH(word(array));
        pc += 2;
        break;
      }
      case 0xbd: {  // anewarray
        int index = u2(pc + 1);
        RESOLVE(index, 1u << CONSTANT_Class);
        // The pool entry names the element class here, whereas multianewarray below names the
        // array class itself.
        void* array = allocObjectArray(ee, cp[index].clazz, int32_t(POP()));
        if (!array) goto exception;
        PUSH(word(array));
        pc += 3;
        break;
      }
      case 0xbe: {  // arraylength
        void* array = ref(POP());
        if (!array) THROW("java/lang/NullPointerException", nullptr);
        PUSH(array_length(array));
        pc += 1;
        break;
      }
      case 0xbf: {  // athrow
        void* exc = ref(POP());
        if (!exc) THROW("java/lang/NullPointerException", nullptr);
        throwObject(ee, exc);
        goto exception;
      }
      case 0xc0: case 0xc1: {  // checkcast instanceof
        int index = u2(pc + 1);
        RESOLVE(index, 1u << CONSTANT_Class);
        ClassClass* c = cp[index].clazz;
        // Read without popping: a successful checkcast leaves the reference as it is, null
        // included, and instanceof overwrites the slot with 0 or 1.
        void* obj = ref(sp[-1]);
        if (op == 0xc0) {
          if (obj && !isInstanceOf(obj, c)) {
            std::string message = externalName(objectClass(obj)->name) + " cannot be cast to " + externalName(c->name);
            THROW("java/lang/ClassCastException", message.c_str());
          }
        } else {
          sp[-1] = isInstanceOf(obj, c) ? 1 : 0;
        }
        pc += 3;
        break;
      }
      case 0xc2: case 0xc3: {  // monitorenter monitorexit
        void* obj = ref(POP());
        if (!obj) THROW("java/lang/NullPointerException", nullptr);
        if (op == 0xc2) monitorEnter(ee, obj);
        else if (!monitorExit(ee, obj)) goto exception;
        pc += 1;
        break;
      }
      case 0xc4: {  // wide
        uint8_t wop = pc[1];
        int index = u2(pc + 2);
        switch (wop) {
          case 0x15: case 0x17: case 0x19: PUSH(locals[index]); break;
          case 0x16: case 0x18: PUSH(locals[index]); PUSH(locals[index + 1]); break;
          case 0x36: case 0x38: case 0x3a: locals[index] = POP(); break;
          case 0x37: case 0x39: locals[index + 1] = POP(); locals[index] = POP(); break;
          // These two forms set pc themselves and use continue to skip the pc += 4 shared by the
          // others. A wide iinc is 6 bytes long because its constant also grows to 16 bits.
          case 0xa9: pc = code + locals[index]; continue;
          case 0x84: locals[index] += uint32_t(int32_t(s2(pc + 4))); pc += 6; continue;
          default: THROW("java/lang/VerifyError", "bad wide instruction");
        }
        pc += 4;
        break;
      }
      case 0xc5: {  // multianewarray
        int index = u2(pc + 1);
        int dims = pc[3];
        RESOLVE(index, 1u << CONSTANT_Class);
        ClassClass* c = cp[index].clazz;
        if (dims < 1 || dims > c->dims) THROW("java/lang/VerifyError", "bad multianewarray dimensions");
        // Moves sp to the first count, which belongs to the outermost dimension, so the words can
        // be copied in order.
        sp -= dims;
        auto* lengths = static_cast<int32_t*>(alloca(4u * dims));
        for (int i = 0; i < dims; ++i) lengths[i] = int32_t(sp[i]);
        void* array = allocMultiArray(ee, c, dims, lengths);
        if (!array) goto exception;
        PUSH(word(array));
        pc += 4;
        break;
      }
      case 0xc6: case 0xc7: {  // ifnull ifnonnull
        uint32_t v = POP();
        if ((v == 0) == (op == 0xc6)) BRANCH(s2(pc + 1));
        else pc += 3;
        break;
      }
      case 0xc8: BRANCH(s4(pc + 1)); break;  // goto_w
      case 0xc9: PUSH(uint32_t(pc + 5 - code)); pc += s4(pc + 1); break;  // jsr_w
      default:
        THROW("java/lang/VerifyError", ("unknown bytecode " + std::to_string(op)).c_str());
    }
    // Keeps a finished instruction from running into the exception block, which is entered by goto
    // alone.
    continue;

  exception: {
    // The instruction at pc raised the pending exception: find its handler.
    void* exc = ee->exc;
    // The instruction has not advanced pc, so this is the offset of the opcode that raised.
    int offset = int(pc - code);
    const CatchFrame* handler = nullptr;
    // Entries are tried in table order and the first match wins, so an inner handler has to come
    // before the outer one that encloses it.
    for (int i = 0; i < mb->exception_table_length && !handler; ++i) {
      const CatchFrame& cf = mb->exception_table[i];
      // The range includes start_pc and excludes end_pc: with 4 and 10, offsets 4 to 9 are
      // covered.
      if (offset < cf.start_pc || offset >= cf.end_pc) continue;
      // Catch type 0 takes any exception, as finally blocks need, and there is no class to
      // resolve.
      if (cf.catchType == 0) {
        handler = &cf;
        break;
      }
      // Resolving the catch class can load classes and raise on its own, so the exception is set
      // aside first. It is made pending again before the type test, ready for the next entry or
      // for leaving the method.
      clearPending(ee);
      bool resolved = resolveConstant(ee, cb, cf.catchType, 1u << CONSTANT_Class);
      if (!resolved) goto done;  // the resolution error replaces the exception
      throwObject(ee, exc);
      if (isInstanceOf(exc, cp[cf.catchType].clazz)) handler = &cf;
    }
    if (!handler) goto done;
    clearPending(ee);
    // The handler starts with an operand stack that holds just the exception. The locals keep the
    // values they had when the instruction raised.
    sp = stack;
    PUSH(word(exc));
    pc = code + handler->handler_pc;
    continue;
  }
  }

done:
  // Null when the method is not synchronized, or when compiled code finished the invocation and
  // already released the monitor.
  if (lockObject) {
    void* pending = ee->exc;
    uint8_t kind = ee->exceptionKind;
    clearPending(ee);
    // The earlier exception is put back just when the release succeeded; otherwise the one from
    // monitorExit takes its place.
    if (monitorExit(ee, lockObject) && kind) throwObject(ee, pending);
  }
  // Unlinked after the monitor is released, so monitorExit still runs with this frame on the
  // chain. A handed-over invocation also ends here, its frame having been linked again by
  // transferToCompiled.
  ee->current_frame = frame.prev;
  return exceptionOccurred(ee) ? 0 : result;
#undef PUSH
#undef POP
#undef PUSHL
#undef POPL
#undef PUSHF
#undef POPF
#undef PUSHD
#undef POPD
#undef THROW
#undef CHECK_PENDING
#undef RESOLVE
#undef BRANCH
}

}  // namespace jvm
