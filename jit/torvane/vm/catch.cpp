// Exception dispatch in compiled code and the handler of compiled frames.
#include "jit/torvane/vm/catch.h"

#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/vm/vector_random.h"
#include "jit/vmapi/javanames.h"
#include "jit/vmapi/threadcontext.h"

#include <cstdio>
#include <cstring>

namespace torvane {
namespace {

using jvm::exception_record;
using jvm::x86_context;

constexpr uint32_t kAccessViolation = jvm::STATUS_ACCESS_VIOLATION;
constexpr uint32_t kDivideByZero = jvm::STATUS_INTEGER_DIVIDE_BY_ZERO;
constexpr uint32_t kIntegerOverflow = jvm::STATUS_INTEGER_OVERFLOW;
constexpr uint32_t kStackOverflow = jvm::STATUS_STACK_OVERFLOW;
constexpr uint32_t kExcAbstractMethod = 0xE0000001;
constexpr uint32_t kExcArrayIndex = 0xE0000002;
// The second value of an index error raised without the array's length.
constexpr uint32_t kNoArrayLength = 0xFFFFFFFF;
constexpr uint32_t kExcArrayStore = 0xE0000003;
constexpr uint32_t kExcCheckcast = 0xE0000004;
constexpr uint32_t kExcGetputfield = 0xE0000005;
constexpr uint32_t kExcGetputstatic = 0xE0000006;
constexpr uint32_t kExcIncompatibleClassChange = 0xE0000007;
constexpr uint32_t kExcInterfaceFound = 0xE0000008;
constexpr uint32_t kExcInvokeinterface = 0xE0000009;
constexpr uint32_t kExcInvokestatic = 0xE000000A;
constexpr uint32_t kExcInvokevirtual = 0xE000000B;
constexpr uint32_t kExcUnsatisfiedLink = 0xE000000C;
constexpr uint32_t kExcNullPointer = 0xE000000D;
constexpr uint32_t kExcThrown = 0xE000000E;
constexpr uint32_t kExcDivideByZero = 0xE000000F;
constexpr uint32_t kExcNegativeArraySize = 0xE0000010;
constexpr uint32_t kExcOutOfMemory = 0xE0000011;
constexpr uint32_t kExcIllegalAccess = 0xE0000012;
constexpr int32_t kHandlerTryIdentity = -2;
constexpr uint32_t kMessageBuffer = kExceptionMessageBytes;

struct exception_class_name {
  uint32_t code;
  const char* className;
};
constexpr exception_class_name kClassOfCode[] = {
    {kAccessViolation, "java/lang/NullPointerException"},
    {kDivideByZero, "java/lang/ArithmeticException"},
    {kStackOverflow, "java/lang/StackOverflowError"},
    {kExcAbstractMethod, "java/lang/AbstractMethodError"},
    {kExcArrayIndex, "java/lang/ArrayIndexOutOfBoundsException"},
    {kExcArrayStore, "java/lang/ArrayStoreException"},
    // The resolution sites' throwers: a failed type check, and a field,
    // static or method site whose binding went wrong.
    {kExcCheckcast, "java/lang/ClassCastException"},
    {kExcGetputfield, "java/lang/IncompatibleClassChangeError"},
    {kExcGetputstatic, "java/lang/IncompatibleClassChangeError"},
    {kExcIncompatibleClassChange, "java/lang/IncompatibleClassChangeError"},
    {kExcInterfaceFound, "java/lang/IncompatibleClassChangeError"},
    {kExcInvokeinterface, "java/lang/IncompatibleClassChangeError"},
    {kExcInvokestatic, "java/lang/IncompatibleClassChangeError"},
    {kExcInvokevirtual, "java/lang/IncompatibleClassChangeError"},
    {kExcUnsatisfiedLink, "java/lang/UnsatisfiedLinkError"},
    {kExcNullPointer, "java/lang/NullPointerException"},
    {kExcDivideByZero, "java/lang/ArithmeticException"},
    {kExcNegativeArraySize, "java/lang/NegativeArraySizeException"},
    {kExcOutOfMemory, "java/lang/OutOfMemoryError"},
    {kExcIllegalAccess, "java/lang/IllegalAccessError"},
};

const char* classNameOfCode(uint32_t code) {
  for (const exception_class_name& c : kClassOfCode)
    if (c.code == code) return c.className;
  return nullptr;
}

// A failed check, in its words, reported under the name of its part: the
// dispatch's checks as kCatchSource, the asynchronous throw's as kStopSource.
constexpr const char* kCatchSource = "rtx86catch";
constexpr const char* kStopSource = "rtx86stop";
#define CATCH_CHECK(expr, text, source) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, source, __LINE__))

uint32_t word(const void* base, int offset) {
  uint32_t w;
  memcpy(&w, static_cast<const char*>(base) + offset, 4);
  return w;
}
void* pointerAt(const void* base, int offset) { return reinterpret_cast<void*>(uintptr_t(word(base, offset))); }

bool inCompiledCode(const void* address) {
  return inGlueRange(address) || find_committed_code(address) != nullptr;
}

ExecEnv* envOfRecord(void* registration) { return static_cast<ExecEnv*>(pointerAt(registration, -4)); }

// The values the exception takes from the context, after a fault has been
// refined: the kind word (ECX) and the block or index (EDX).
struct fault_values {
  uint32_t code;
  uint32_t ecx, edx;
};

uint32_t contextRegister(const x86_context* c, int reg) {
  switch (reg) {
    case 0: return c->Eax;
    case 1: return c->Ecx;
    case 2: return c->Edx;
    case 3: return c->Ebx;
    case 4: return c->Esp;
    case 5: return c->Ebp;
    case 6: return c->Esi;
    default: return c->Edi;
  }
}

// A load through base and index registers with a byte displacement that
// faulted on a non-null base read past an array: an index error. (The
// interpreter of this machine keeps no position in ESI, so a fault in
// bytecode mode is left as it is.)
fault_values refine(ExecEnv* ee, const exception_record* r, const x86_context* c) {
  fault_values v{r->ExceptionCode, c->Ecx, c->Edx};
  const auto* insn = static_cast<const uint8_t*>(r->ExceptionAddress);
  if (ee->jit_ee.exec_mode != jvm::EXECMODE_BYTECODE && v.code == kAccessViolation && inCompiledCode(insn) &&
      insn[0] == 0x8B && (insn[1] & 0xC7) == 0x44) {
    const int base = insn[2] & 7;
    const int index = (insn[2] >> 3) & 7;
    CATCH_CHECK(base != 4 && index != 4, "base != 4 && index != 4", kCatchSource);
    if (contextRegister(c, base) != 0) {
      v.code = kExcArrayIndex;
      v.edx = contextRegister(c, index);
      v.ecx = kNoArrayLength;  // the load knows no length
    }
  }
  return v;
}

// The x86 division 0x80000000 / -1 overflows; Java answers 0x80000000 with
// remainder 0. The context is set up to run the division again so.
bool fixIntOverflow(const exception_record* r, x86_context* c) {
  const auto* insn = static_cast<const uint8_t*>(r->ExceptionAddress);
  bool repair = false;
  if (r->ExceptionCode == kIntegerOverflow && inCompiledCode(insn)) {
    repair = true;
  } else if (r->ExceptionCode == kDivideByZero && inCompiledCode(insn) && c->Eax == 0x80000000u &&
             c->Edx == 0xFFFFFFFFu && insn[0] == 0xF7) {
    static const struct {
      uint8_t modrm;
      int reg;
    } kDivisors[] = {{0xF9, 1}, {0xFB, 3}, {0xFD, 5}, {0xFE, 6}, {0xFF, 7}};
    for (const auto& d : kDivisors)
      if (insn[1] == d.modrm && contextRegister(c, d.reg) == 0xFFFFFFFFu) repair = true;
  }
  if (!repair) return false;
  jit_code_printf("+++ 0xffffffff:0x80000000/0xffffffff at %8x\n", unsigned(uintptr_t(insn)));
  c->Edx = 0;
  return true;
}

void externalName(const char* name, char* buffer) {
  lvEntry<void(const char*, char*, int)>(jvm::LV_EXTERNAL_NAME)(name, buffer, int(kMessageBuffer));
}

// Formats into a message buffer, cut to its size.
template <typename... A>
void boundedFormat(char* message, const char* format, A... args) {
  if (snprintf(message, kMessageBuffer, format, args...) < 0) message[0] = 0;
}

void incompatibleClassChangeMessage(uint32_t kind, uint32_t block, char* message) {
  char name[kMessageBuffer];
  const char* didNot = (kind & 1) ? "" : " did not";
  if (!(kind & 2)) {
    auto* fb = reinterpret_cast<jvm::fieldblock*>(uintptr_t(block));
    externalName(fb->clazz->name, name);
    boundedFormat(message, "%s: field %s%s used to be static", name, fb->name, didNot);
  } else if (block & 1) {
    jit_interface_message(reinterpret_cast<ClassClass*>(uintptr_t(block & ~3u)),
                          reinterpret_cast<ClassClass*>(uintptr_t(kind & ~3u)), message);
  } else {
    auto* mb = reinterpret_cast<methodblock*>(uintptr_t(block));
    externalName(mb->fb.clazz->name, name);
    boundedFormat(message, "%s: method %s%s%s used to be static", name, mb->fb.name, mb->fb.signature, didNot);
  }
}

// Raises the Java exception of a code through the machine.
void jit_make_exception(ExecEnv* ee, const fault_values& v) {
  if (v.code == kExcThrown) return;  // the pending object stays
  const char* className = classNameOfCode(v.code);
  CATCH_CHECK(className != nullptr, "className != nullptr", kCatchSource);
  char message[kMessageBuffer];
  const char* text = nullptr;
  auto* mb = reinterpret_cast<methodblock*>(uintptr_t(v.ecx));
  switch (v.code) {
    case kDivideByZero:
    case kExcDivideByZero: text = "/ by zero"; break;
    case kExcAbstractMethod: {
      // The receiver's class (its object in EDX, if any), the method and
      // its class, as the Java runtime names them.
      const auto* receiver = reinterpret_cast<const jvm::HObject*>(uintptr_t(v.edx));
      const ClassClass* rc = receiver ? static_cast<const jvm::MethodTable*>(receiver->methods)->classdescriptor
                                      : mb->fb.clazz;
      boundedFormat(message, "%s",
                    jvm::javaAbstractMethodText(rc->name, mb->fb.clazz->name, mb->fb.clazz->access, mb->fb.name,
                                                mb->fb.signature)
                        .c_str());
      text = message;
      break;
    }
    case kExcUnsatisfiedLink:
      // The method as the Java runtime names it, as the machine does.
      boundedFormat(message, "%s", jvm::javaMethodText(mb->fb.clazz->name, mb->fb.name, mb->fb.signature).c_str());
      text = message;
      break;
    case kExcArrayIndex:
      // The index check's thrower gets the length in ECX: the message is
      // the one the interpreter gives.
      if (v.ecx == kNoArrayLength)
        boundedFormat(message, "%d", int32_t(v.edx));
      else if (v.ecx == kIndexOutOfRange)
        boundedFormat(message, "Array index out of range: %d", int32_t(v.edx));
      else if (v.ecx & kElementCountFlag)
        boundedFormat(message, "%d >= %d", int32_t(v.edx), int32_t(v.ecx & ~kElementCountFlag));
      else
        boundedFormat(message, "Index %d out of bounds for length %d", int32_t(v.edx), int32_t(v.ecx));
      text = message;
      break;
    case kExcNegativeArraySize:
      // The size check's thrower gets the length in EDX.
      boundedFormat(message, "%d", int32_t(v.edx));
      text = message;
      break;
    case kExcIncompatibleClassChange:
      incompatibleClassChangeMessage(v.ecx, v.edx, message);
      text = message;
      break;
    case kExcIllegalAccess:
      boundedFormat(message, "access non-public method %s.%s through an interface", mb->fb.clazz->name,
                    mb->fb.name[0] ? mb->fb.name + 1 : mb->fb.name);
      text = message;
      break;
    default: break;
  }
  lvEntry<void(ExecEnv*, const char*, const char*)>(jvm::LV_RAISE_ERROR)(ee, className, text);
}

// The class of the exception: the pending object's, or the code's (the
// pending byte is then cleared; the object is made later when asked).
ClassClass* exceptionClass(ExecEnv* ee, const fault_values& v, catch_work_area* work, bool plainObjectsOnly) {
  if (work->exceptionClass) return work->exceptionClass;
  ClassClass* cb;
  if (v.code == kExcThrown) CATCH_CHECK(ee->exc != nullptr, "ee->exception.exc", kCatchSource);
  if (jvm::exceptionOccurred(ee) && ee->exc) {
    if (plainObjectsOnly) CATCH_CHECK(!jvm::obj_is_array(ee->exc), "is_normal_object(ee->exception.exc)", kCatchSource);
    cb = jvm::obj_is_array(ee->exc) ? gStart.classJavaLangObject
                                    : static_cast<jvm::MethodTable*>(pointerAt(ee->exc, 0))->classdescriptor;
  } else {
    cb = dispatched_exception_class(ee, classNameOfCode(v.code));
    ee->exceptionKind = 0;
  }
  work->exceptionClass = cb;
  return cb;
}

void releaseChain(void* chainCell, ExecEnv* ee) {
  if (*static_cast<void**>(chainCell)) sync_chain_release(static_cast<void**>(chainCell), ee);
}

// Reports to the profiler the methods of the frames an exception leaves,
// from the top of the stack up to the frame that ends at `frameEnd`.
void reportMethodExits(ExecEnv* ee, const void* frameEnd) {
  const uint32_t* profiling = profilingFlags();
  if (!((profiling[1] & 0x41) == 0x41 || (profiling[0] & 8))) return;
  auto* xv = reinterpret_cast<uint32_t*>(uintptr_t(gInterface.lv[jvm::LV_EXTENDED]));
  auto* ops = reinterpret_cast<uint32_t*>(uintptr_t(xv[jvm::XV_FRAME_OPERATIONS]));
  auto op = [&](int slot) { return reinterpret_cast<void*>(uintptr_t(ops[slot])); };
  auto init = reinterpret_cast<void (*)(ExecEnv*, jvm::FrameTraverser*)>(op(jvm::FO_INIT));
  auto prev = reinterpret_cast<void (*)(jvm::FrameTraverser*)>(op(jvm::FO_PREV));
  auto more = reinterpret_cast<int (*)(jvm::FrameTraverser*)>(op(jvm::FO_MORE));
  auto method = reinterpret_cast<methodblock* (*)(jvm::FrameTraverser*)>(op(jvm::FO_METHOD));
  auto frameAddress = reinterpret_cast<void* (*)(jvm::FrameTraverser*)>(op(jvm::kFrameOperations));
  jvm::FrameTraverser t{};
  init(ee, &t);
  if (more(&t) && method(&t) && (method(&t)->fb.access & jvm::ACC_NATIVE)) prev(&t);
  for (; more(&t) && frameAddress(&t) < frameEnd; prev(&t))
    if (methodblock* mb = method(&t)) lvEntry<void(ExecEnv*, methodblock*)>(jvm::LV_REPORT_METHOD_EXIT)(ee, mb);
}

// Common first steps: the overflow repair (answers 0 with the context set
// to divide again) and the classification (non-Java answers 1).
int commonStart(exception_record* r, x86_context* c, bool traceUnknown, int* answer) {
  if (fixIntOverflow(r, c)) {
    *answer = 0;
    return 1;
  }
  if (jit_exception_kind(r->ExceptionCode, r->ExceptionAddress) != EXC_JAVA) {
    if (traceUnknown)
      jit_code_printf("+++ EXCEPTION: Unknown (code=%x) at %8x (id=%x)\n", r->ExceptionCode,
                      unsigned(uintptr_t(r->ExceptionAddress)), unsigned(uintptr_t(jvmCurrentEnv())));
    *answer = 1;
    return 1;
  }
  return 0;
}

// The callee-saved registers of the frames an exception leaves, from the
// top of the stack down to the catching method's frame: each compiled
// frame's save area lies the low 24 bits of its description word below its
// caller's frame address; where the walk meets frames that are not compiled
// the registers come from the words the machine's frame keeps below the
// next compiled frame.
void jit_restore_callee_saved(jvm::FrameTraverser* t, ExecEnv* ee, committed_code* catching, x86_context* c) {
  auto compiled = [&] { return static_cast<committed_code*>(t->current.committedCode); };
  auto more = [&] { return t->current.javaFrame || t->current.frameAddress; };
  jit_code_printf("restore callee-saved regs: unwinding start..\n");
  while (more() && compiled() != catching) {
    if (!compiled()) {
      while (!compiled()) {
        fi_prev_in(t, ee);
        CATCH_CHECK(more(), "fi_more((FrameTraverser *)trav)", kCatchSource);
      }
      CATCH_CHECK(compiled() != nullptr, "GET_FT_CC(trav) != INVALID_CC", kCatchSource);
      const auto* frame = static_cast<const uint32_t*>(t->current.frameAddress);
      c->Ebp = frame[-1];
      c->Ebx = frame[-3];
      c->Esi = frame[-7];
      c->Edi = frame[-8];
      if (compiled() == catching) break;
    }
    committed_code* left = compiled();
    fi_prev_in(t, ee);
    if (left) {
      jit_code_printf("restore callee-saved regs: method=%s.%s%s\n", left->mb->fb.clazz->name, left->mb->fb.name,
                      left->mb->fb.signature);
      if (const uint32_t offset = left->glue & 0xFFFFFF) {
        const auto* base = reinterpret_cast<const uint32_t*>(static_cast<char*>(t->current.frameAddress) - offset);
        jit_code_printf("restore callee-saved regs:   base=%x\n", unsigned(uintptr_t(base)));
        restore_callee_saved_regs(base, &left->glue, c);
      } else {
        jit_code_printf("restore callee-saved regs:   no callee-saved regs\n");
      }
    } else {
      jit_code_printf("restore callee-saved regs: not JIT frame\n");
    }
    jit_code_printf("restore callee-saved regs: unwinding done.\n");
  }
}

}  // namespace

void jit_interface_message(ClassClass* receiver, ClassClass* intf, char* message) {
  char receiverName[kMessageBuffer], interfaceName[kMessageBuffer];
  externalName(receiver->name, receiverName);
  externalName(intf->name, interfaceName);
  boundedFormat(message, "class %s does not implement interface %s", receiverName, interfaceName);
}

int jit_exception_kind(uint32_t code, const void* address) {
  switch (code) {
    case kAccessViolation:
    case kDivideByZero: return inCompiledCode(address) ? EXC_JAVA : EXC_FOREIGN;
    case kStackOverflow: return EXC_JAVA;
    case 0x80000002: case 0x80000003: case 0x80000004: case 0xC0000006: case 0xC000001D: case 0xC0000025:
    case 0xC0000026: case kIntegerOverflow: case 0xC0000096:
      return EXC_FOREIGN;
    default: break;
  }
  if (code >= 0xC000008C && code <= 0xC0000093) return EXC_FOREIGN;
  // Every thrower's code names a Java exception.
  if (code >= kExcAbstractMethod && code <= kExcIllegalAccess) return EXC_JAVA;
  return EXC_UNKNOWN;
}

namespace {
// The catching code runs with compiled code's own control word, whatever
// precision or rounding the faulting stretch had switched to, and with the
// x87 stack empty: a fault leaves the values the faulting code had loaded
// there, which the interpreter would otherwise compute beneath.
void resumeWithCompiledControlWord(x86_context* c) {
  c->ControlWord = jit_fp_control_words()[0];
  c->ContextFlags |= jvm::CONTEXT_FLOATING_POINT | jvm::CONTEXT_EMPTY_X87;
}
}  // namespace

extern "C" int jit_catch_handler_record(exception_record* r, void* registration, x86_context* c,
                                        catch_work_area* work) {
  int answer;
  if (commonStart(r, c, false, &answer)) return answer;
  char* f = static_cast<char*>(registration) - 8;
  ExecEnv* ee = envOfRecord(registration);
  fault_values v = refine(ee, r, c);
  CATCH_CHECK(int32_t(word(f, 20)) == kHandlerTryIdentity, "try_id == -2", kCatchSource);
  auto* mb = static_cast<methodblock*>(pointerAt(f, 24));
  ClassClass* cb = exceptionClass(ee, v, work, false);
  int mustMake = 0;
  auto lookup = xvEntry<void*(ExecEnv*, void*, methodblock*, ClassClass*, int*)>(jvm::XV_CATCH_LOOKUP);
  void* position = lookup(ee, pointerAt(f, 28), mb, cb, &mustMake);
  releaseChain(f + 16, ee);
  if (!position) return 1;
  reportMethodExits(ee, f + 20);
  if (mustMake) jit_make_exception(ee, v);
  ee->exceptionKind = 0;
  ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
  resumeWithCompiledControlWord(c);
  c->Eip = gInterface.xv[jvm::XV_INTERPRETER_RESUME];
  c->Esi = uint32_t(uintptr_t(position));
  c->Ebp = uint32_t(uintptr_t(f + 48));
  c->Esp = word(f, 0);
  c->Eax = uint32_t(uintptr_t(ee->exc));
  return 0;
}

extern "C" int jit_catch_plain_record(exception_record* r, void* registration, x86_context* c, catch_work_area* work) {
  if (r->ExceptionFlags) return 1;
  int answer;
  if (commonStart(r, c, false, &answer)) return answer;
  char* f = static_cast<char*>(registration) - 8;
  ExecEnv* ee = envOfRecord(registration);
  reportMethodExits(ee, f + 20);
  fault_values v = refine(ee, r, c);
  exceptionClass(ee, v, work, false);
  releaseChain(f + 16, ee);
  jit_make_exception(ee, v);
  ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
  resumeWithCompiledControlWord(c);
  c->Eip = word(f, 0);
  c->Ebp = uint32_t(uintptr_t(f + 48));
  c->Esp = uint32_t(uintptr_t(f));
  return 0;
}

extern "C" int jit_catch_other_record(exception_record* r, void* registration, x86_context* c, catch_work_area* work) {
  int answer;
  if (commonStart(r, c, true, &answer)) return answer;
  char* f = static_cast<char*>(registration) - 4;
  ExecEnv* ee = envOfRecord(registration);
  committed_code* cc = find_committed_code(pointerAt(f, 8));
  if (!cc) return 1;
  methodblock* mb = cc->mb;
  jit_code_printf("%%%%%% %s at %08x (ee=%x)\n", exception_code_name(r->ExceptionCode),
                  unsigned(uintptr_t(r->ExceptionAddress)), unsigned(uintptr_t(ee)));
  jit_code_printf("%%%%%% Filter %s.%s%s (ee=%x)\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature,
                  unsigned(uintptr_t(ee)));
  fault_values v = refine(ee, r, c);
  ClassClass* cb = exceptionClass(ee, v, work, true);
  int useObject = 0;
  void* handler = testCatcher(int32_t(word(f, 16)), mb->exception_table, mb->exception_table_length, cb, &useObject);
  releaseChain(f + 12, ee);
  if (!handler) return 1;
  reportMethodExits(ee, f + 20);
  committed_code* target = find_committed_code(handler);
  jit_code_printf("%%%%%% caught by pc=%x %s.%s%s\n", unsigned(uintptr_t(handler)),
                  target ? target->mb->fb.clazz->name : "?", target ? target->mb->fb.name : "?",
                  target ? target->mb->fb.signature : "");
  if (!jvm::exceptionOccurred(ee) || !ee->exc) jit_make_exception(ee, v);
  ee->exceptionKind = 0;
  ee->jit_ee.exec_mode = jvm::EXECMODE_COMPILED;
  resumeWithCompiledControlWord(c);
  c->Eip = uint32_t(uintptr_t(handler));
  // The frame size counts from the caller's stack pointer, the word above
  // the return address at F+20.
  c->Esp = uint32_t(uintptr_t(f + 24)) - get_frame_size(target ? target : cc, handler);
  c->Eax = uint32_t(uintptr_t(ee->exc));
  if (gStart.unwindStack)
    jit_restore_callee_saved(reinterpret_cast<jvm::FrameTraverser*>(work->traverser), ee, target ? target : cc, c);
  return 0;
}

void ThreadPostException(ExecEnv* ee, jvm::SysThread* thread) {
  constexpr int kWindows95 = 2;
  if (ee->jit_ee.exec_mode == jvm::EXECMODE_BYTECODE || gStart.osType == kWindows95) return;
  auto* handle = *reinterpret_cast<jvm::thread_handle**>(thread);
  x86_context context{};
  context.ContextFlags = jvm::CONTEXT_CONTROL;
  CATCH_CHECK(jvm::GetThreadContext(handle, &context), "GetThreadContext(handle, &context)", kStopSource);
  if (find_committed_code(reinterpret_cast<void*>(uintptr_t(context.Eip)))) {
    jit_rt_printf("* JIT ThreadPostException * - JIT code -\n");
    context.Eip = uint32_t(uintptr_t(reinterpret_cast<void*>(&async_throw_target)));
    CATCH_CHECK(jvm::SetThreadContext(handle, &context), "SetThreadContext(handle, &context)", kStopSource);
  } else {
    jit_rt_printf("* JIT ThreadPostException * unknown entry\n");
  }
}

namespace {

// The handler's record on the thread's frame chain while it dispatches.
struct handler_record {
  uint32_t prev;  // the previous link, bit 1 set
  uint32_t frame; // address of `address`, bit 0 set
  int32_t espOffset;
  uint32_t ebp;
  uint32_t address;
};

bool isPlainRecord(void* g) {
  return pointerAt(g, 4) == reinterpret_cast<void*>(&compiled_frame_handler) && word(g, 16) == 0 &&
         int32_t(word(g, 12)) != kHandlerTryIdentity;
}
bool isHandlerRecord(void* g) {
  return pointerAt(g, 4) == reinterpret_cast<void*>(&compiled_frame_handler) && !isPlainRecord(g);
}

// Cuts the frame chain back to the records at or above the resumption
// stack pointer.
void cutFrameChain(ExecEnv* ee, uint32_t esp) {
  jvm::jit_last_frame* link = ee->last_frame;
  while (link && uintptr_t(link) - 4 < esp) {
    link = reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(jlf_of_link(link)->prev) & ~uintptr_t(3));
  }
  ee->last_frame = link;
}

}  // namespace

// Answers EDX:EAX: EAX 0 when a frame caught the exception (EDX the kind of
// record: 0 plain, 1 method handler, 2 other), else the last routine's
// answer.
extern "C" uint64_t jit_compiled_frame_handler_c(exception_record* r, void* g, x86_context* c, void* dispatcher,
                                                 void* chainHeadSlot) {
  ExecEnv* ee = envOfRecord(g);
  handler_record record{};
  jvm::jit_last_frame* savedLink = ee->last_frame;
  if (ee->jit_ee.exec_mode != jvm::EXECMODE_BYTECODE) {
    record.prev = uint32_t(uintptr_t(savedLink)) | 2;
    record.frame = uint32_t(uintptr_t(&record.address)) | 1;
    record.espOffset = int32_t(c->Esp - uint32_t(uintptr_t(&record.address)));
    record.ebp = c->Ebp;
    record.address = uint32_t(uintptr_t(r->ExceptionAddress));
    ee->last_frame = reinterpret_cast<jvm::jit_last_frame*>(&record.frame);
  }
  catch_work_area work{};
  if (gStart.unwindStack) ft_init(ee, reinterpret_cast<jvm::FrameTraverser*>(work.traverser));
  int answer = 1;
  uint32_t kind = 0;
  void* at = g;
  for (;;) {
    if (isPlainRecord(at)) {
      kind = 0;
      answer = jit_catch_plain_record(r, at, c, &work);
      if (answer != 0) {
        ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
        // The record lives on this call's stack: it leaves with it.
        ee->last_frame = savedLink;
        return uint32_t(answer);
      }
      break;
    }
    kind = isHandlerRecord(at) ? 1 : 2;
    answer = kind == 1 ? jit_catch_handler_record(r, at, c, &work) : jit_catch_other_record(r, at, c, &work);
    if (answer == 0) break;
    at = pointerAt(at, 0);
    if (!at || at == reinterpret_cast<void*>(jvm::kRegistrationEnd)) {
      ee->jit_ee.exec_mode = jvm::EXECMODE_BYTECODE;
      ee->last_frame = savedLink;
      return uint32_t(answer);
    }
  }
  // Caught by `at`: the registration chain restarts there, and frame
  // records below the resumption point are gone.
  auto* head = static_cast<jvm::exception_registration*>(at);
  if (dispatcher == c) *static_cast<void**>(chainHeadSlot) = head;
  __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
  ee->last_frame = savedLink;
  cutFrameChain(ee, c->Esp);
  return uint64_t(kind) << 32;
}

}  // namespace torvane

// The handler's entry: the word above its four arguments is where a thrower
// keeps the head of the registration chain to restore.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl compiled_frame_handler
    .type compiled_frame_handler, @function
compiled_frame_handler:
    push ebp
    mov ebp, esp
    and esp, -16
    sub esp, 12
    lea eax, [ebp+24]
    push eax
    push dword ptr [ebp+20]
    push dword ptr [ebp+16]
    push dword ptr [ebp+12]
    push dword ptr [ebp+8]
    call jit_compiled_frame_handler_c
    leave
    ret
    .size compiled_frame_handler, .-compiled_frame_handler
    .att_syntax prefix
)");
