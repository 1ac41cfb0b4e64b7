// Records of the Java virtual machine that compiled code and the compiler read
// and write at fixed offsets. One header serves the virtual machine and the
// compiler; every offset that generated code bakes into its instructions is
// pinned by a static_assert below. The machine is 32-bit x86 code: pointers
// are 4 bytes and every record is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(__i386__)
#error "the virtual machine records are laid out for 32-bit x86"
#endif

namespace jvm {

struct ClassClass;
struct methodblock;
struct ExecEnv;

// ---------------------------------------------------------------- access flags
constexpr uint16_t ACC_PUBLIC = 0x0001;
constexpr uint16_t ACC_PRIVATE = 0x0002;
constexpr uint16_t ACC_PROTECTED = 0x0004;
constexpr uint16_t ACC_STATIC = 0x0008;
constexpr uint16_t ACC_FINAL = 0x0010;
constexpr uint16_t ACC_SYNCHRONIZED = 0x0020;
constexpr uint16_t ACC_SUPER = 0x0020;
constexpr uint16_t ACC_VOLATILE = 0x0040;
constexpr uint16_t ACC_TRANSIENT = 0x0080;
constexpr uint16_t ACC_NATIVE = 0x0100;
constexpr uint16_t ACC_INTERFACE = 0x0200;
constexpr uint16_t ACC_ABSTRACT = 0x0400;
constexpr uint16_t ACC_STRICT = 0x0800;
constexpr uint16_t ACC_MACHINE_COMPILED = 0x4000;  // CompiledCode holds the entry

// Class status flags (ClassClass::flags).
constexpr uint16_t CCF_Linked = 0x0002;
constexpr uint16_t CCF_Initialized = 0x0010;
constexpr uint16_t CCF_Loaded = 0x0020;
constexpr uint16_t CCF_NoCachedAlloc = 0x8000;

// ---------------------------------------------------------------- type codes
// Element type codes of arrays (the operand of newarray), also kept in bits
// 3-7 of an object's header word.
constexpr int T_CLASS = 2;
constexpr int T_BOOLEAN = 4;
constexpr int T_CHAR = 5;
constexpr int T_FLOAT = 6;
constexpr int T_DOUBLE = 7;
constexpr int T_BYTE = 8;
constexpr int T_SHORT = 9;
constexpr int T_INT = 10;
constexpr int T_LONG = 11;

// ---------------------------------------------------------------- constant pool
constexpr uint8_t CONSTANT_Utf8 = 1;
constexpr uint8_t CONSTANT_Integer = 3;
constexpr uint8_t CONSTANT_Float = 4;
constexpr uint8_t CONSTANT_Long = 5;
constexpr uint8_t CONSTANT_Double = 6;
constexpr uint8_t CONSTANT_Class = 7;
constexpr uint8_t CONSTANT_String = 8;
constexpr uint8_t CONSTANT_Fieldref = 9;
constexpr uint8_t CONSTANT_Methodref = 10;
constexpr uint8_t CONSTANT_InterfaceMethodref = 11;
constexpr uint8_t CONSTANT_NameAndType = 12;
constexpr uint8_t CONSTANT_MethodHandle = 15;
constexpr uint8_t CONSTANT_MethodType = 16;
constexpr uint8_t CONSTANT_InvokeDynamic = 18;
constexpr uint8_t CONSTANT_POOL_ENTRY_RESOLVED = 0x80;
constexpr uint8_t CONSTANT_POOL_ENTRY_TAGMASK = 0x7f;

// One 32-bit word per index. Entry 0 points to the type table (one byte per
// entry: tag in bits 0-6, bit 7 resolved). Unresolved entries hold:
//   Utf8             pointer to the NUL-terminated (modified UTF-8) text
//   Integer, Float   the value bits
//   Long, Double     the high word at i, the low word at i + 1
//   Class            name index (low 16 bits)
//   String           Utf8 index (low 16 bits)
//   Fieldref, Methodref, InterfaceMethodref
//                    class index (high 16 bits), NameAndType index (low 16)
//   NameAndType      name index (high 16 bits), descriptor index (low 16)
// Resolved entries hold the class block, field block, method block or the
// String object.
union cp_item_type {
  int32_t i;
  float f;
  void* p;
  char* cp;
  uint8_t* type;
  ClassClass* clazz;
  struct fieldblock* fb;
  methodblock* mb;
  uint32_t u;
};

inline uint8_t cp_tag(const cp_item_type* cp, int index) {
  return cp[0].type[index] & CONSTANT_POOL_ENTRY_TAGMASK;
}
// The resolved flag is published after the entry's value (see
// cp_mark_resolved), so a reader that sees it set reads the resolved value.
inline bool cp_resolved(const cp_item_type* cp, int index) {
  return (__atomic_load_n(&cp[0].type[index], __ATOMIC_ACQUIRE) & CONSTANT_POOL_ENTRY_RESOLVED) != 0;
}
inline void cp_mark_resolved(cp_item_type* cp, int index) {
  __atomic_fetch_or(&cp[0].type[index], CONSTANT_POOL_ENTRY_RESOLVED, __ATOMIC_RELEASE);
}

// ---------------------------------------------------------------- objects
// Object layout:
//   -4  allocation word: size in bytes (bits 0-29), bit 30 the contention flag
//       of the thin lock (bit 0x40 of the byte at object - 1)
//    0  method-table pointer; for an array its length
//    4  header word: bits 0-7 flags (bit 1 array, bits 3-7 the type code),
//       bits 8-15 the thin lock's recursion count, bits 16-31 the owner's
//       lock id (0 free, kInflatedLockId: an inflated monitor)
//    8  instance data / array elements; an array of references keeps its
//       element class in the word after the last element
struct HObject {
  void* methods;  // methodtable*, or the length of an array
  uint32_t locknflags;
};
static_assert(sizeof(HObject) == 8);

constexpr uint32_t kObjectHeaderSize = 8;
constexpr uint32_t kHeaderArrayBit = 0x2;
constexpr uint32_t kHeaderTypeMask = 0xF8;
constexpr uint32_t kLockCountUnit = 0x100;
constexpr uint32_t kLockCountMask = 0xFF00;
constexpr uint32_t kLockOwnerMask = 0xFFFF0000u;
constexpr uint32_t kInflatedLockId = 0xFFFF0000u;
constexpr uint32_t kAllocContentionBit = 0x40000000u;
constexpr uint32_t kAllocSizeMask = 0x3FFFFFFFu;

constexpr uint32_t array_type_word(int typeCode) { return (uint32_t(typeCode) << 3) | kHeaderArrayBit; }

inline uint32_t* obj_alloc_word(void* o) { return reinterpret_cast<uint32_t*>(o) - 1; }
inline bool obj_is_array(const void* o) {
  return (static_cast<const HObject*>(o)->locknflags & kHeaderArrayBit) != 0;
}
inline int obj_type_code(const void* o) {
  return int((static_cast<const HObject*>(o)->locknflags & kHeaderTypeMask) >> 3);
}
inline int32_t array_length(const void* a) {
  return int32_t(reinterpret_cast<uintptr_t>(static_cast<const HObject*>(a)->methods));
}
template <typename T>
inline T* array_body(void* a) {
  return reinterpret_cast<T*>(static_cast<char*>(a) + kObjectHeaderSize);
}
// Element class of an array of references: the word after the last element.
inline ClassClass*& array_elem_class(void* a) {
  return array_body<ClassClass*>(a)[array_length(a)];
}

// Method table: word 0 the class block, word 1 + i the method block of slot i.
struct MethodTable {
  ClassClass* classdescriptor;
  methodblock* methods[1];
};
static_assert(offsetof(MethodTable, methods) == 4);

// java/lang/String as compiled code and the machine see it.
struct HString {
  HObject header;
  void* value;  // char[]
  int32_t offset;
  int32_t count;
};
static_assert(offsetof(HString, value) == 8);
static_assert(offsetof(HString, offset) == 12);
static_assert(offsetof(HString, count) == 16);

// ---------------------------------------------------------------- fields
// A field block (20 bytes; also the first 20 bytes of a method block). u holds
// an instance field's offset in the object's data (the displacement from the
// object is offset + 8), a static of up to 4 bytes itself, or a pointer to the
// 8-byte storage of a long or double static.
struct fieldblock {
  ClassClass* clazz;
  char* signature;
  char* name;
  uint16_t access;
  uint16_t fb_flags;
  union {
    uint32_t offset;
    uint32_t static_value;
    void* static_address;
  } u;
};
static_assert(sizeof(fieldblock) == 20);
static_assert(offsetof(fieldblock, access) == 12);
static_assert(offsetof(fieldblock, u) == 16);

// ---------------------------------------------------------------- methods
// One entry of a method's exception table (16 bytes).
struct CatchFrame {
  uint16_t start_pc;
  uint16_t end_pc;
  uint16_t handler_pc;
  uint16_t reserved16;
  void* compiled_CatchFrame;  // the compiler's copy, kept in the first entry
  uint16_t catchType;         // constant-pool index, 0 catches everything
  uint16_t reserved16b;
};
static_assert(sizeof(CatchFrame) == 16);
static_assert(offsetof(CatchFrame, catchType) == 12);

struct LineNumber {
  uint16_t start_pc;
  uint16_t line_number;
};

// The invoker of a method: how a caller of compiled-code shape reaches a
// method that is not compiled. It is entered by a call with EAX = method block,
// EDX = the receiver (for a static method the class block), ECX = the number
// of argument words, EBX = 1 for a static method else 0, and the argument
// words on the stack below the return address: argument word 0 (the receiver
// of an instance method) at the highest address, the last word just above the
// return address. The caller removes the words. The result comes back as from
// compiled code (EAX; EAX low and EDX high for a long; the x87 stack top for
// float and double); EBX, ESI, EDI and EBP are preserved. A Java exception
// comes back pending in the execution environment.
using invoker_t = void (*)();

struct methodblock {
  fieldblock fb;                    //  0 (u.offset: method-table slot)
  CatchFrame* exception_table;      // 20
  uint8_t* code;                    // 24 bytecode (for a native method: its function)
  uint16_t code_length;             // 28
  uint16_t line_number_table_length;// 30
  LineNumber* line_number_table;    // 32
  uint16_t* exceptions;             // 36 checked exceptions (constant-pool indexes)
  uint16_t nexceptions;             // 40
  uint16_t exception_table_length;  // 42
  uint32_t compile_status;          // 44 the compiler's word, kept across compiles
  invoker_t invoker;                // 48
  uint16_t jit_invoke_count;        // 52
  uint16_t interp_only;             // 54 non-zero: the gates never compile the method
  uint16_t args_size;               // 56 argument words, receiver included
  uint16_t maxstack;                // 58
  uint16_t nlocals;                 // 60
  uint16_t return_kind;             // 62 first character after ')' of the signature
  uint32_t jit_word;                // 64 a word of the compiler
  void* CompiledCode;               // 68 entry of the compiled code
  void* CompiledCodeInfo;           // 72
  uint32_t CompiledCodeFlags;       // 76
  void* gate_area;                  // 80
  uint32_t jit_word2;               // 84 a second word of the compiler
  void* vm_private;                 // 88 the machine's own data
  uint32_t vm_counts;               // 92 the machine's counts for its compile policy
};
static_assert(offsetof(methodblock, fb.clazz) == 0);
static_assert(offsetof(methodblock, fb.signature) == 4);
static_assert(offsetof(methodblock, fb.name) == 8);
static_assert(offsetof(methodblock, fb.access) == 12);
static_assert(offsetof(methodblock, fb.u.offset) == 16);
static_assert(offsetof(methodblock, code) == 24);
static_assert(offsetof(methodblock, exception_table_length) == 42);
static_assert(offsetof(methodblock, interp_only) == 54);
static_assert(offsetof(methodblock, args_size) == 56);
static_assert(offsetof(methodblock, maxstack) == 58);
static_assert(offsetof(methodblock, nlocals) == 60);
static_assert(offsetof(methodblock, CompiledCode) == 68);
static_assert(offsetof(methodblock, CompiledCodeInfo) == 72);
static_assert(sizeof(methodblock) == 96);

// ---------------------------------------------------------------- classes
// Interface table: a count, then per interface its class block and the
// method-table slots (16 bits each) of its methods in the order of their
// fb.u.offset.
struct IMethodTableEntry {
  ClassClass* classdescriptor;
  uint16_t* offsets;
};
struct IMethodTable {
  int32_t icount;
  IMethodTableEntry itable[1];
};
static_assert(offsetof(IMethodTable, itable) == 4);
static_assert(sizeof(IMethodTableEntry) == 8);

// The class block is itself the class's java/lang/Class object: its first two
// words are an object header.
struct ClassClass {
  HObject header;                   //   0
  char* super_name;                 //   8
  char* name;                       //  12 cbName, internal form "java/lang/Object"
  char* source_name;                //  16
  void* loader;                     //  20 cbLoader, null for the boot class path
  ClassClass* superclass;           //  24
  fieldblock* fields;               //  28
  methodblock* methods;             //  32
  uint32_t finalizer;               //  36 non-zero keeps allocation out of the cached allocator
  cp_item_type* constantpool;       //  40 cbConstantPool
  uint16_t* implements;             //  44 constant-pool indexes of the direct interfaces
  ExecEnv* init_thread;             //  48 thread running <clinit>
  void* statics;                    //  52 storage of 8-byte statics
  MethodTable* methodtable;         //  56
  ClassClass* elem_class;           //  60 arrays: the class of the elements
  void* jitcha_cb;                  //  64 a word of the compiler (class-hierarchy record)
  void* name_string;                //  68 the name as a String object, or null
  ClassClass* array_class;          //  72 the class of arrays of this class, once made
  uint16_t type_code;               //  76 primitive classes and arrays: T_ code
  uint16_t dims;                    //  78 arrays: number of dimensions
  uint16_t methods_count;           //  80 cbMethodsCount
  uint16_t fields_count;            //  82 cbFieldsCount
  uint16_t constantpool_count;      //  84 cbConstantPoolCount
  uint16_t implements_count;        //  86 cbImplementsCount
  uint16_t methodtable_size;        //  88 cbMethodTableSize
  uint16_t instance_size;           //  90 bytes of instance data (header excluded)
  uint16_t access;                  //  92 cbAccess
  uint16_t flags;                   //  94 status: CCF_Linked, CCF_Initialized, CCF_Loaded
  uint16_t major_version;           //  96
  uint16_t minor_version;           //  98
  uint32_t init_state;              // 100 the machine's state of static initialisation
  IMethodTable* imethodtable;       // 104
  ClassClass* next;                 // 108 list of loaded classes
  void* vm_private;                 // 112
  uint32_t reserved[2];             // 116
  ClassClass* store_check_class;    // 124 the class itself: compared by the array-store check
};
static_assert(offsetof(ClassClass, name) == 12);
static_assert(offsetof(ClassClass, superclass) == 24);
static_assert(offsetof(ClassClass, finalizer) == 36);
static_assert(offsetof(ClassClass, constantpool) == 40);
static_assert(offsetof(ClassClass, methodtable) == 56);
static_assert(offsetof(ClassClass, name_string) == 68);
static_assert(offsetof(ClassClass, methodtable_size) == 88);
static_assert(offsetof(ClassClass, instance_size) == 90);
static_assert(offsetof(ClassClass, flags) == 94);
static_assert(offsetof(ClassClass, imethodtable) == 104);
static_assert(offsetof(ClassClass, store_check_class) == 124);
static_assert(sizeof(ClassClass) == 128);

inline bool cb_is_interface(const ClassClass* cb) { return (cb->access & ACC_INTERFACE) != 0; }

// ---------------------------------------------------------------- frames
// The interpreter's frame record (one per interpreted call).
struct JavaFrame {
  JavaFrame* prev;                  //  0
  methodblock* current_method;      //  4
  uint32_t* optop;                  //  8 next free operand-stack slot
  uint32_t* vars;                   // 12 local variables
  uint8_t* lastpc;                  // 16
  uint32_t* ostack;                 // 20 the Java stack pointer (operand-stack base)
  cp_item_type* constant_pool;      // 24
  void* monitor;                    // 28 the object a synchronized method holds
  uint32_t reserved[2];             // 32
  void* jni_refs;                   // 40 JNI reference free list
};
static_assert(offsetof(JavaFrame, optop) == 8);
static_assert(offsetof(JavaFrame, ostack) == 20);
static_assert(offsetof(JavaFrame, jni_refs) == 40);

// CompiledCodeFlags of a method block: bit 0 compiled; this bit: the
// compiled code has an entry for a transfer from a running interpreted
// invocation at a backward jump.
constexpr uint32_t kCompiledTransferPoint = 0x2000000;

// The interpreter's frame record of an invocation that may move into
// compiled code at a backward jump. The record lies 28 bytes below the frame
// pointer (EBP) of the machine frame the interpreter makes for the transfer:
// the caller's EBP (that of a glue block like the one around the
// interpreter's calls of compiled code, so that compiled code taking the
// invocation over returns to it and is walked past it) and return address
// follow it, the invocation's local variables lie above them (local 0
// highest, at EBP + 4 + 4 * nlocals). For
// a method with an exception table the 20 bytes below the record hold the
// environment word and the interpreter's registration record {next,
// handler, synchronized-frame chain}, and the try number is the record's
// first word.
struct mmi_interp_frame {
  int32_t try_id;              // 0x00 -2
  methodblock* method;         // 0x04
  uint8_t* position;           // 0x08 bytecode address of the backward jump
  JavaFrame* java_frame;       // 0x0C
  void* monitor_link;          // 0x10 monitor record of a synchronized method:
  void* monitor_object;        // 0x14   {link, the object held}
  ExecEnv* ee;                 // 0x18
  void* caller_ebp;            // 0x1C
  void* return_address;        // 0x20
};
static_assert(offsetof(mmi_interp_frame, monitor_link) == 16);
static_assert(offsetof(mmi_interp_frame, caller_ebp) == 0x1C);
static_assert(offsetof(mmi_interp_frame, return_address) == 0x20);
static_assert(sizeof(mmi_interp_frame) == 36);

// A thread's newest compiled frame that calls out of compiled code; the
// link in the environment points at the record's second word.
struct jit_last_frame {
  jit_last_frame* prev;
  void* ret_slot;  // address of the return-address slot, bit 0 set (clear in the marker of the
                   // gate through which a compiled frame called a method's invoker)
  uint32_t unused;
  void* ebp;
};

// ---------------------------------------------------------------- threads
constexpr uint32_t EXECMODE_BYTECODE = 0;
constexpr uint32_t EXECMODE_COMPILED = 1;
constexpr uint32_t EXECMODE_JITCOMPILE = 2;

struct jit_ee_t {
  uint32_t exec_mode;               // EXECMODE_*
  void* committed_code;             // the method being compiled
  uint32_t reserved[2];
};

struct SysThread;

// The execution environment of a thread. Compiled code finds it as the word
// just below the exception-registration record that fs:[0] points at.
struct ExecEnv {
  void* jni_env;                    //   0 the JNI environment
  void* reserved0;                  //   4
  JavaFrame* current_frame;         //   8
  void* thread;                     //  12 the java/lang/Thread object
  uint8_t exceptionKind;            //  16 non-zero: an exception is pending
  uint8_t pad[3];
  void* exc;                        //  20 the pending exception object
  uint8_t vm_area[0x80 - 24];       //  24 the machine's own words
  uint32_t lock_id;                 // 128 (0x80) the thread's lock id in bits 16-31
  uint8_t vm_area2[0xAC - 0x84];
  uint32_t compiled_code_word;      // 172 (0xAC)
  jit_last_frame* last_frame;       // 176 (0xB0) link to the newest jit_last_frame
  uint32_t reserved1[3];            // 180
  jit_ee_t jit_ee;                  // 192 (0xC0)
  SysThread* sys_thread;            // 208 (0xD0) system-thread handle
  uint32_t reserved2[11];           // 212
};
static_assert(offsetof(ExecEnv, current_frame) == 8);
static_assert(offsetof(ExecEnv, exceptionKind) == 0x10);
static_assert(offsetof(ExecEnv, exc) == 0x14);
static_assert(offsetof(ExecEnv, lock_id) == 0x80);
static_assert(offsetof(ExecEnv, compiled_code_word) == 0xAC);
static_assert(offsetof(ExecEnv, last_frame) == 0xB0);
static_assert(offsetof(ExecEnv, jit_ee) == 0xC0);
static_assert(offsetof(ExecEnv, sys_thread) == 208);
static_assert(sizeof(ExecEnv) == 256);

inline bool exceptionOccurred(const ExecEnv* ee) { return ee->exceptionKind != 0; }

// ---------------------------------------------------------------- structured exceptions
// Status codes of the faults and of the compiler's own exceptions.
constexpr uint32_t STATUS_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t STATUS_INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t STATUS_INTEGER_OVERFLOW = 0xC0000095;
constexpr uint32_t STATUS_STACK_OVERFLOW = 0xC00000FD;
constexpr uint32_t STATUS_ILLEGAL_INSTRUCTION = 0xC000001D;

constexpr int kMaxExceptionParameters = 15;

struct exception_record {
  uint32_t ExceptionCode;
  uint32_t ExceptionFlags;          // kExceptionUnwinding while the chain unwinds
  exception_record* ExceptionRecord;
  void* ExceptionAddress;
  uint32_t NumberParameters;
  uint32_t ExceptionInformation[kMaxExceptionParameters];  // access violations: 0 read / 1 write, address
};
constexpr uint32_t kExceptionNoncontinuable = 0x1;
constexpr uint32_t kExceptionUnwinding = 0x2;

// The integer and control registers of a thread as a handler reads and
// rewrites them; execution resumes with the rewritten values.
struct x86_context {
  uint32_t ContextFlags;
  uint32_t Edi, Esi, Ebx, Edx, Ecx, Eax;
  uint32_t Ebp, Eip, EFlags, Esp;
  uint32_t ControlWord;  // the x87 control word (low 16 bits)
};

enum exception_disposition : int {
  ExceptionContinueExecution = 0,
  ExceptionContinueSearch = 1,
};

// A handler of the registration chain (standard calling convention).
using exception_handler_t = int (*)(exception_record*, void* establisher, x86_context*, void* dispatcher);

// One record of a thread's exception-registration chain; fs:[0] points at the
// newest. The chain ends with kRegistrationEnd.
struct exception_registration {
  exception_registration* prev;
  exception_handler_t handler;
};
inline exception_registration* const kRegistrationEnd = reinterpret_cast<exception_registration*>(-1);

// The thread block that fs addresses.
struct thread_block {
  exception_registration* ExceptionList;  // fs:[0]
  void* StackBase;                        // fs:[4]
  void* StackLimit;                       // fs:[8]
  uint32_t reserved[3];
  thread_block* Self;                     // fs:[0x18]
  uint32_t reserved2[9];
};
static_assert(offsetof(thread_block, Self) == 0x18);
static_assert(sizeof(thread_block) == 64);

}  // namespace jvm
