// The compiler interface of the virtual machine: the link vector and the
// extended link vector handed to a compiler's start entry. Each vector is an
// array of 32-bit words; the constants below name the words the machine fills
// and the compiler reads, calls or writes through. Entries are functions of
// the standard (cdecl) calling convention unless a comment says otherwise.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <vector>

namespace jvm {

// Version words.
constexpr uint32_t kLinkVectorVersion = (6u << 24) | (45u << 16) | 3u;  // interface 6, Java 45.3
constexpr uint32_t kExtendedVersion = (2u << 24) | (1u << 12) | 1u;     // 2.1.1

constexpr int kLinkVectorWords = 112;
constexpr int kExtendedWords = 52;
constexpr int kFrameOperations = 18;  // filled by the compiler; slot 18 is the machine's, slot 19 the
                                      // compiler's bytecode position

// Words of the link vector.
enum LinkWord : int {
  LV_VERSION = 0,
  LV_FIRST_WRITTEN = 3,   // words 3..19 point at variables the compiler writes
  LV_COMPILE_ENTRY = 4,
  LV_CLASS_FREE = 6,
  LV_PC_IN_COMPILED_CODE = 16,
  LV_COMPILED_CODE_PC = 17,
  LV_USE_LOSSLESS_QUICK_OPCODES = 19,  // pointer to a word holding 1
  LV_ALLOC = 20,                       // void* (uint32_t size), null when exhausted
  LV_FREE = 24,                        // void (void*)
  LV_CLASS_TABLE_LOCK = 27,            // pointer to a system monitor
  LV_CLASS_CLASS = 29,                 // pointers to variables holding class blocks:
  LV_CLASS_OBJECT = 30,                //   java/lang/Class, Object, String,
  LV_CLASS_STRING = 31,                //   Throwable, Exception, RuntimeException
  LV_CLASS_THROWABLE = 32,
  LV_CLASS_EXCEPTION = 33,
  LV_CLASS_RUNTIME_EXCEPTION = 34,
  LV_CURRENT_EE = 36,           // ExecEnv* ()
  LV_RAISE_ERROR = 37,          // void (ExecEnv*, const char* class name, const char* message or null)
  LV_MAKE_EXCEPTION = 38,       // void* (ExecEnv*): an exception object (InternalError), nothing pending
  LV_CP_CLASS_NAME = 39,        // const char* (cp_item_type* cp, int index)
  LV_FIND_CLASS = 41,           // ClassClass* (ExecEnv*, const char* name, int, int); null + pending
  LV_INIT_CLASS = 42,           // int (ClassClass*): 1 done, 0 with an exception pending
  LV_RESOLVE_CONSTANT = 43,     // int (cp_item_type* cp, int index, ExecEnv*, uint32_t mask, int)
  LV_ACCESS_CHECK = 45,         // int (ClassClass* current, ClassClass* target, int): 0 refused
  LV_IS_SUBCLASS_OF = 47,       // int (ClassClass*, ClassClass* target, ExecEnv*)
  LV_IS_INSTANCE = 48,          // int (void* obj, ClassClass*, ExecEnv*)
  LV_EXTERNAL_NAME = 49,        // void (const char* name, char* buffer, int size)
  LV_ALLOC_OBJECT = 50,         // void* (ExecEnv*, ClassClass*); null + pending
  LV_ALLOC_ARRAY = 51,          // void* (ExecEnv*, int type code, int length)
  LV_ALLOC_MULTI_ARRAY = 52,    // void* (int dims, ClassClass* array class, int32_t* lengths), see below
  LV_ARRAY_BODY_SIZE = 53,      // uint32_t (int type code, int length)
  LV_LINK_NATIVE = 54,          // void* (methodblock*, uint32_t* isJni): the JNI function or 0 (jvmnative.h)
  LV_INVOKER = 57,              // invokers (register contract, invoker_t): 57 plain, 58 synchronized,
  LV_INVOKER_SYNC = 58,         //   60 lazy native, 64 native, 65 synchronized native
  LV_LAZY_NATIVE_INVOKER = 60,
  LV_NATIVE_INVOKER = 64,
  LV_NATIVE_INVOKER_SYNC = 65,
  LV_MONITOR_ENTER = 66,        // void (ExecEnv*, void* obj)
  LV_MONITOR_EXIT = 67,         // int (ExecEnv*, void* obj): 0 with IllegalMonitorStateException pending
  LV_SYSMON_SIZE = 69,          // uint32_t ()
  LV_SYSMON_ENTER = 70,         // void (SysThread*, void* monitor); re-entrant
  LV_SYSMON_EXIT = 71,
  LV_SNPRINTF = 81,             // int (char* buffer, int size, const char* format, uint32_t argument)
  LV_THREAD_NAME = 82,          // void (ExecEnv*, char* buffer, int size): the Java thread's name
  LV_PROFILING_FLAGS = 85,      // pointer to two words
  LV_FRONT_END_WORD = 88,       // pointer to a word (0)
  LV_REPORT_EXCEPTION = 89,     // void (ExecEnv*, methodblock*, void* exception): a frame's exception, to the profiler
  LV_REPORT_METHOD_EXIT = 90,   // void (ExecEnv*, methodblock*): a frame left by an exception, to the profiler
  LV_REPORT_COMPILED = 91,      // void (const uint32_t record[5])
  LV_REPORT_EVENT = 93,         // void (const uint32_t* record): record[0] the event code
  LV_WRITTEN_94 = 94,
  LV_CLASS_PREPARE = 101,       // written: pointer to the variable receiving the callback
  LV_WRITTEN_102 = 102,
  LV_WRITTEN_103 = 103,
  LV_EXTENDED = 108,            // pointer to the extended vector
};
// LV_ALLOC_MULTI_ARRAY: lengths[0] is the outermost dimension, the others
// follow at increasing addresses.

// Words of the extended link vector.
enum ExtendedWord : int {
  XV_VERSION = 0,
  XV_FRAME_OPERATIONS = 3,      // pointer to kFrameOperations + 2 code addresses
  XV_FREE_CODE = 4,             // void (void* code)
  XV_IS_SPECIAL_SUPER_CALL = 5, // int (ClassClass* current, methodblock*)
  XV_ALLOC_CODE = 6,            // void* (uint32_t size): executable memory, null when exhausted
  XV_STRING_TEXT = 7,           // const char* (void* String object): NUL-terminated copy
  XV_MONITOR_FLAT_EXIT_ALIAS = 14,  // the same service as XV_MONITOR_FLAT_EXIT (word 20)
  XV_IS_ASSIGNABLE = 15,        // int (void* ref, ClassClass* element class, ExecEnv*)
  XV_CACHED_ALLOCATOR = 16,     // pointer to the cached allocator record (below)
  XV_SYSMON_INIT = 17,          // void (void* monitor)
  XV_METHOD_ENTRY_HOOK = 18,    // void (ExecEnv*, void* receiver or class, methodblock*)
  XV_METHOD_EXIT_HOOK = 19,     // void (ExecEnv*, methodblock*)
  XV_MONITOR_FLAT_EXIT = 20,    // void (ExecEnv*, void* obj): wakes threads waiting for a thin lock
                                //   released while its contention flag was set
  XV_CODE_REWRITE_LOCK = 21,    // pointer to a system monitor
  XV_HOOK_FLAGS = 22,           // pointer to a word; bit 0 enables the hooks (0 here)
  XV_WALK_CLASSES = 23,         // void (ExecEnv*, int (*callback)(void* arg, ClassClass*), void* arg)
  XV_PROCESSORS = 25,           // int (): at least 1
  XV_INTERPRETER_RANGE = 27,    // void (ExecEnv*, void* range[2]): [start, end)
  XV_INVOKER_EXC = 28,          // 28, 29: interpreter invokers with exception table
  XV_INVOKER_EXC_SYNC = 29,
  XV_COMPILE_INVOKER = 30,      // 30..33: compile-triggering invokers
  XV_LAZY_NATIVE_REPLACEMENT = 34,
  XV_NATIVE_INVOKER = 35,
  XV_NATIVE_INVOKER_SYNC = 36,
  XV_NATIVE_INVOKER_LOOKUP = 37,  // invoker_t (ExecEnv*, methodblock*, int)
  XV_INTERPRETER_RESUME = 38,   // code address: jvm_interpreter_resume (invokers.h)
  XV_CATCH_LOOKUP = 39,         // void* (ExecEnv*, void* position, methodblock*, ClassClass*, int* mustMake), below
  XV_REGISTER_HANDLER = 42,     // void (ExecEnv*, exception_handler_t): a handler for faults in compiled code
  XV_COMPILE_ENTRY_A = 44,      // 44..48: pointers to variables the compiler writes: the compile
  XV_COMPILE_ENTRY_B = 45,      //   entry (twice), the interpreter-to-compiled transfer, and the
  XV_TRANSFER = 46,             //   enter and leave callbacks of the compile lock
  XV_COMPILE_LOCK_ENTER = 47,
  XV_COMPILE_LOCK_LEAVE = 48,
};

// The interpreter's machine frames: every call of compiled code from the
// interpreter runs inside a frame whose registration record carries the
// handler that the compiler registered (XV_REGISTER_HANDLER), the calling
// method and its position (the address of the call's bytecode). The catch
// lookup answers, for such a frame, the position at which the interpreter
// takes the exception: the interpreter takes every exception at its frame
// and raises it again at the call, where its own exception table decides.
// The answer is never 0 (not taken): the call's position, or 1 for a call
// made by the machine itself rather than by an interpreted method. *mustMake
// becomes 1 when the environment holds no exception object yet.
//
// Slot kFrameOperations of the frame operations table is the machine's:
// (traverser) -> the address of the traverser's current frame: the compiled
// or machine frame address, else the Java frame's own address.

// The cached allocator record: entries at byte offsets 12 and 16 take two
// stack arguments (the size in bytes of the whole block, allocation word and
// header included, pushed first; then the type word) with EDX =
// the first header word (method table or array length) and ECX = the
// environment; they remove their arguments and answer the zeroed object in
// EAX (header words set), or 0 when they cannot serve the request.
struct CachedAllocator {
  uint32_t reserved[3];
  void* allocate;           // 12
  void* allocateSeparate;   // 16
};
static_assert(offsetof(CachedAllocator, allocate) == 12);

// What the compiler wrote back and reported, as the machine keeps it.
struct CompilerHooks {
  uint32_t written[kLinkVectorWords];  // variables behind the written words of both vectors
  uint32_t compiledReports;            // calls of LV_REPORT_COMPILED
  uint32_t lastEvent;                  // code of the last LV_REPORT_EVENT
  exception_handler_t compiledFrameHandler;
  uint32_t exceptionReports;           // calls of LV_REPORT_EXCEPTION
  uint32_t methodExitReports;          // calls of LV_REPORT_METHOD_EXIT
  methodblock* lastMethodExit;
};

// A frame description of a traverser, and the traverser (the compiler's
// frame operations fill and read it).
struct FrameDescription {
  JavaFrame* javaFrame;
  void* frameAddress;    // compiled or machine frame, 0 for a Java frame
  void* committedCode;   // the compiler's record of a compiled frame, else 0
  void* framePointer;
};
struct FrameTraverser {
  FrameDescription current;
  FrameDescription previous;
};
static_assert(sizeof(FrameTraverser) == 32);

// Slots of the frame operations table that the machine calls.
enum FrameOperation : int {
  FO_INIT = 0,         // void (ExecEnv*, FrameTraverser*)
  FO_PREV = 2,         // void (FrameTraverser*)
  FO_MORE = 3,         // int (FrameTraverser*)
  FO_METHOD = 4,       // methodblock* (FrameTraverser*)
  FO_PC = 5,           // void* (FrameTraverser*)
  FO_POST_EXCEPTION = 14,  // void (ExecEnv*, SysThread*): the thread, suspended, throws its pending exception
  FO_FRAME_ADDRESS = 18,
  // void* (FrameTraverser*): the bytecode position of the current frame
  // (a compiled frame's through the compiler's map, null when unknown).
  FO_BYTECODE_POSITION = 19,
};

// The methods of a thread's frames, newest first: walked through the
// compiler's frame operations when a compiler filled the table, else
// through the interpreter's Java frames. At most `limit` entries.
std::vector<methodblock*> stackMethods(ExecEnv* ee, size_t limit = 1024);
// The same walk with each frame's position: the last bytecode position of
// an interpreted frame; of a compiled one the bytecode position the
// compiler maps it to (null when it knows none), or its return address
// when the compiler gives no map. A glue frame
// of the machine names the interpreted method that called compiled code,
// whose Java frame the walk meets next.
struct stack_frame {
  methodblock* mb;
  const void* pc;
  bool glue;
};
std::vector<stack_frame> stackFrames(ExecEnv* ee, size_t limit = 1024);
// Hands a suspended thread with a pending exception to the compiler's
// asynchronous throw; nothing when no compiler filled the slot.
void postExceptionToCompiler(ExecEnv* target);
CompilerHooks& compilerHooks();

}  // namespace jvm
