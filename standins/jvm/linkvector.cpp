// The compiler interface vectors: the machine's services as a compiler sees
// them, and the variables into which a compiler writes its own entries.
#include "jit/vmapi/linkvector.h"

#include "standins/jvm/execmem.h"
#include "standins/jvm/invokers.h"
#include "standins/jvm/jvmnative.h"
#include "standins/jvm/vm.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jvm {

// Fills two tables of 32-bit words with the addresses of the machine's functions, locks, class
// slots and flags, through which a compiler calls the machine and hands back entries of its own.
// setupLinkVectors resets the shared static state, puts an aborting stub in each word of both
// vectors and then overwrites the words this machine serves, so it has to run after gVm has its
// core classes. What the compiler writes lands in gHooks.written and gFrameOperations, which
// stackFrames and postExceptionToCompiler then call through. The lv and xv functions are mostly
// thin adapters that fit the machine's own calls to the signatures the compiler expects.
extern "C" void* jvm_cached_alloc_c(uint32_t size, uint32_t typeWord, uint32_t header, ExecEnv* ee);
extern "C" void jvm_cached_alloc();
extern "C" char jvm_invokers_begin[];
extern "C" char jvm_invokers_end[];

namespace {

// A system monitor: a re-entrant lock of the machine. The class-table lock
// handed out is the machine's own class lock, the one it loads classes and
// resolves constant-pool entries under, so a compiler that reads unresolved
// entries under it never reads one half-way through its resolution.
using SysMonitor = std::recursive_mutex;

// The tables are static because the compiler is given their addresses, and addresses inside them,
// as plain words. They have to stay put for as long as compiled code may use them.
uint32_t gLink[kLinkVectorWords];
uint32_t gExtended[kExtendedWords];
uint32_t gFrameOperations[kFrameOperations + 2];
CompilerHooks gHooks;
// The vector publishes the address of each slot, not the class itself, so a reader goes through
// one more indirection. The slot order has to match the words that follow LV_CLASS_CLASS.
ClassClass* gWellKnown[6];
uint32_t gProfilingFlags[2];
uint32_t gFrontEndWord;
uint32_t gHookFlags;
SysMonitor gCodeRewriteLock;
CachedAllocator gCachedAllocator;

// Narrows a function address to one vector word. This loses nothing only where pointers are 32
// bits wide, which the assembly below also requires.
template <typename F>
uint32_t entry(F* fn) {
  return uint32_t(uintptr_t(reinterpret_cast<void*>(fn)));
}
uint32_t pointer(const void* p) { return uint32_t(uintptr_t(p)); }

// A constant pool carries its owning class just ahead of the address held in entry 0. This lets a
// service that receives only the pool find the class to resolve against.
ClassClass* cpOwner(cp_item_type* cp) { return *reinterpret_cast<ClassClass**>(cp[0].type - 4); }

// ---------------------------------------------------------------- services
void* lvAlloc(uint32_t size) { return malloc(size ? size : 1); }
// Takes blocks from lvAlloc, which is plain malloc. Code memory comes from execAlloc and has to go
// back through xvFreeCode instead.
void lvFree(void* p) { free(p); }
ExecEnv* lvCurrentEE() { return currentEE(); }
void lvRaiseError(ExecEnv* ee, const char* className, const char* message) { raiseByName(ee, className, message); }
// An exception object for when the class of a dispatched exception cannot be
// found: an InternalError, or the machine's OutOfMemoryError when even that
// cannot be made. Nothing is left pending.
void* lvMakeException(ExecEnv* ee) {
  // If the class is not found, the && skips both initialization and allocation, and exc stays
  // null.
  ClassClass* cb = findClass(ee, "java/lang/InternalError");
  void* exc = cb && initClass(ee, cb) ? allocObject(ee, cb) : nullptr;
  // Drops whatever the lookup, the initializer or the allocation raised, and also an exception
  // that was pending before the call.
  clearPending(ee);
  return exc ? exc : gVm->outOfMemory;
}
const char* lvCpClassName(cp_item_type* cp, int index) { return cpClassName(cp, index); }
ClassClass* lvFindClass(ExecEnv* ee, const char* name, int, int) { return findClass(ee, name); }
// No environment is passed in, so the class initializer runs on the calling thread's own.
int lvInitClass(ClassClass* cb) { return initClass(currentEE(), cb) ? 1 : 0; }
int lvResolveConstant(cp_item_type* cp, int index, ExecEnv* ee, uint32_t mask, int) {
  return resolveConstant(ee, cpOwner(cp), index, mask) ? 1 : 0;
}

// The part before the last slash: "java/lang/String" gives "java/lang". A name without a slash
// gives the empty string, so classes of the unnamed package compare as being in the same one.
std::string packageOf(const char* name) {
  const char* slash = strrchr(name, '/');
  return slash ? std::string(name, slash) : std::string();
}
int lvAccessCheck(ClassClass* current, ClassClass* target, int) {
  return ((target->access & ACC_PUBLIC) || packageOf(current->name) == packageOf(target->name)) ? 1 : 0;
}
int lvIsSubclassOf(ClassClass* cb, ClassClass* target, ExecEnv*) { return isSubclassOf(cb, target) ? 1 : 0; }
int lvIsInstance(void* obj, ClassClass* cb, ExecEnv*) { return isInstanceOf(obj, cb) ? 1 : 0; }
// size counts the terminating zero. With size 5, "a/bcd" becomes "a.bc" plus the zero; a size of 0
// or less leaves the buffer untouched.
void lvExternalName(const char* name, char* buffer, int size) {
  if (size <= 0) return;
  int i = 0;
  for (; name[i] && i < size - 1; ++i) buffer[i] = name[i] == '/' ? '.' : name[i];
  buffer[i] = 0;
}
void* lvAllocObject(ExecEnv* ee, ClassClass* cb) { return allocObject(ee, cb); }
void* lvAllocArray(ExecEnv* ee, int type, int length) { return allocArray(ee, type, length); }
void* lvAllocMultiArray(int dims, ClassClass* arrayClass, int32_t* lengths) {
  return allocMultiArray(currentEE(), arrayClass, dims, lengths);
}
uint32_t lvArrayBodySize(int type, int length) { return arrayBodySize(type, length); }
void* lvLinkNative(methodblock* mb, uint32_t* result) { return linkNativeMethod(mb, result); }
void lvMonitorEnter(ExecEnv* ee, void* obj) { monitorEnter(ee, obj); }
int lvMonitorExit(ExecEnv* ee, void* obj) { return monitorExit(ee, obj) ? 1 : 0; }
uint32_t lvSysmonSize() { return sizeof(SysMonitor); }
// Constructs the lock in storage the caller provides, which must have at least lvSysmonSize()
// bytes and suit the type's alignment. Enter and exit are valid only after this has run.
void lvSysmonInit(void* mon) { new (mon) SysMonitor; }
// Also works on the class-table lock and the code-rewrite lock, since both are of the same mutex
// type. Ownership goes by the calling thread, so the SysThread argument is not needed, and each
// enter needs its own exit on that thread.
void lvSysmonEnter(SysThread*, void* mon) { static_cast<SysMonitor*>(mon)->lock(); }
void lvSysmonExit(SysThread*, void* mon) { static_cast<SysMonitor*>(mon)->unlock(); }
// Passes on exactly one 32-bit argument, so the format may hold at most one conversion, and that
// one must take a value of this width.
int lvSnprintf(char* buffer, int size, const char* format, uint32_t argument) {
  return snprintf(buffer, size_t(size), format, argument);
}
void lvThreadName(ExecEnv* ee, char* buffer, int size) {
  std::string name;
  if (ee && ee->thread) {
    // The name comes from running the Java method getName in the interpreter, so this call can
    // execute Java code. Without an environment or a thread object the name stays empty.
    methodblock* getName = lookupMethod(gVm->classThread, "getName", "()Ljava/lang/String;");
    uint32_t args[1] = {uint32_t(uintptr_t(ee->thread))};
    // The interpreter answers 64 bits; a reference sits in the low 32, hence the narrowing before
    // the cast to a pointer.
    name = stringToUtf8(reinterpret_cast<void*>(uintptr_t(uint32_t(interpretMethod(ee, getName, args)))));
  }
  snprintf(buffer, size_t(size), "%s", name.c_str());
}
void lvReportCompiled(const uint32_t*) { ++gHooks.compiledReports; }
void lvReportException(ExecEnv*, methodblock*, void*) { ++gHooks.exceptionReports; }
void lvReportMethodExit(ExecEnv*, methodblock* mb) {
  ++gHooks.methodExitReports;
  gHooks.lastMethodExit = mb;
}
void lvReportEvent(const uint32_t* record) {
  // Remembered for every report, whether or not a compileEvents callback is set; a null record is
  // stored as 0.
  gHooks.lastEvent = record ? record[0] : 0;
  // Events 2013 and 2014 carry the method block in their third word.
  if (record && gVm->options.compileEvents && (record[0] == kCompileEventBefore || record[0] == kCompileEventAfter))
    gVm->options.compileEvents(record[0], reinterpret_cast<methodblock*>(uintptr_t(record[2])));
}

// An entry the compiler copies but whose service this machine does not give.
void lvNotProvided() {
  fprintf(stderr, "jvm: the compiler called a link-vector entry this machine does not provide\n");
  abort();
}

void xvFreeCode(void* code) { execFree(code); }
int xvIsSpecialSuperCall(ClassClass* current, methodblock* mb) {
  ClassClass* declaring = mb->fb.clazz;
  return (current->access & ACC_SUPER) && mb->fb.name[0] != '<' && !(mb->fb.access & ACC_PRIVATE) &&
         declaring != current && !cb_is_interface(declaring) && isSubclassOf(current, declaring);
}
void* xvAllocCode(uint32_t size) { return execAlloc(size); }
// The text has to be duplicated because the temporary std::string is destroyed when the statement
// ends.
const char* xvStringText(void* string) { return vmStrdup(stringToUtf8(string).c_str()); }
void xvMonitorFlatExit(ExecEnv* ee, void* obj) { monitorFlatExit(ee, obj); }
// A null reference fits any element class, as storing null in an object array is legal; only a
// real object is tested.
int xvIsAssignable(void* ref, ClassClass* elem, ExecEnv*) { return !ref || isInstanceOf(ref, elem); }
// The two empty hooks give the compiler something harmless to call; without them these words would
// keep the stub that aborts.
void xvEntryHook(ExecEnv*, void*, methodblock*) {}
void xvExitHook(ExecEnv*, methodblock*) {}
// The callback's int result is dropped, so a callback cannot end the walk early.
void xvWalkClasses(ExecEnv*, int (*callback)(void*, ClassClass*), void* arg) {
  forEachClass([&](ClassClass* cb) { callback(arg, cb); });
}
int xvProcessors() {
  // Read once a process: the count comes from a file of the system's.
  static const long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 when the count is not available; one processor is then reported.
  return n > 0 ? int(n) : 1;
}
void xvInterpreterRange(ExecEnv*, void** range) {
  range[0] = jvm_invokers_begin;
  range[1] = jvm_invokers_end;
}
invoker_t xvNativeInvokerLookup(ExecEnv*, methodblock*, int) { return &jvm_interpreter_invoker; }
void xvRegisterHandler(ExecEnv*, exception_handler_t handler) { gHooks.compiledFrameHandler = handler; }
// mustMake is set to 1 when the environment holds no exception object yet, and to 0 when it does.
// A null position is answered as 1, so the result is non-null in either case.
void* xvCatchLookup(ExecEnv* ee, void* position, methodblock*, ClassClass*, int* mustMake) {
  if (mustMake) *mustMake = ee->exc ? 0 : 1;
  return position ? position : reinterpret_cast<void*>(1);
}
void* foFrameAddress(const FrameTraverser* t) {
  return t->current.frameAddress ? t->current.frameAddress : static_cast<void*>(t->current.javaFrame);
}

// The thread's allocation cache, kept in its environment's machine words:
// a chunk of the heap handed out block by block (the first request takes
// the first chunk). A request the chunk cannot fit takes a fresh chunk for
// the requests after it and answers 0, so that the caller's slow path
// serves it.
constexpr uint32_t kAllocCacheChunk = 16 * 1024;
// Either both pointers are null (no chunk yet, or the last refill failed) or next <= end. next
// points at the allocation word of the next block, not at its object.
struct alloc_cache {
  char* next;
  char* end;
};
static_assert(sizeof(alloc_cache) <= sizeof(ExecEnv::vm_area));
// Returns a copy taken with memcpy, as the environment holds only raw words. Changes to the copy
// take effect only through writeAllocCache.
alloc_cache readAllocCache(const ExecEnv* ee) {
  alloc_cache c;
  memcpy(&c, ee->vm_area, sizeof c);
  return c;
}
void writeAllocCache(ExecEnv* ee, const alloc_cache& c) { memcpy(ee->vm_area, &c, sizeof c); }

bool takeChunk(alloc_cache* c) {
  // The heap's pointer lies 4 bytes past its allocation word. Asking for 16384 - 4 bytes and
  // stepping back 4 therefore gives a span of exactly 16384 bytes that includes that word.
  char* chunk = static_cast<char*>(heapAllocate(nullptr, kAllocCacheChunk - 4));
  *c = chunk ? alloc_cache{chunk - 4, chunk - 4 + kAllocCacheChunk} : alloc_cache{nullptr, nullptr};
  return chunk != nullptr;
}

}  // namespace

// size counts the whole block: the allocation word, the header and the data
// (blocks take a multiple of 8 bytes, as the heap's do).
extern "C" void* jvm_cached_alloc_c(uint32_t size, uint32_t typeWord, uint32_t header, ExecEnv* ee) {
  // The lower bound leaves room for the allocation word and the header written below. The upper
  // bound ensures that a request always fits a fresh chunk, which the first-chunk path relies on,
  // as it does not compare sizes again.
  if (size < 4 + kObjectHeaderSize || size > kAllocCacheChunk || !ee) return nullptr;
  // Rounds up to a multiple of 8: 20 becomes 24, and 24 stays 24. This keeps each following block
  // at the same alignment as the first.
  const uint32_t block8 = (size + 7) & ~7u;
  alloc_cache c = readAllocCache(ee);
  if (!c.next) {
    // Nothing is written back on failure; the stored cache is still null, so the next request
    // tries for a chunk again.
    if (!takeChunk(&c)) return nullptr;
  } else if (uint32_t(c.end - c.next) < block8) {
    // The rest of the old chunk is given up. With 96 bytes left and 104 wanted, this call answers
    // null and the next one is served from the new chunk. The result of takeChunk can be ignored
    // because a failure leaves null pointers, and storing those sends the next request down the
    // first-chunk path.
    takeChunk(&c);
    writeAllocCache(ee, c);
    return nullptr;
  }
  char* block = c.next;
  c.next += block8;
  writeAllocCache(ee, c);
  *reinterpret_cast<uint32_t*>(block) = (size - 4) & kAllocSizeMask;
  // The object starts after the allocation word. That word holds size - 4 from the unrounded size,
  // so a 20-byte request records 16. Only this word and the two header words are written here; the
  // data is left as the heap delivered it.
  auto* o = reinterpret_cast<HObject*>(block + 4);
  o->methods = reinterpret_cast<void*>(uintptr_t(header));
  o->locknflags = typeWord;
  return o;
}

// Turns the compiler's register and stack convention into a C call. Arguments are pushed last to
// first: ECX, EDX, then the type word and the size. After two pushes the type word has moved from
// esp+4 to esp+12, and after the third the size has moved from esp+8 to esp+20. "add esp, 16"
// drops the four C arguments and "ret 8" the caller's two, so the caller must not pop them. The
// result comes back in EAX, and the closing directive restores the syntax the rest of the unit is
// assembled in.
asm(R"(
    .text
    .intel_syntax noprefix
    .globl jvm_cached_alloc
    .type jvm_cached_alloc, @function
jvm_cached_alloc:
    # [esp+4] type word, [esp+8] size; EDX header word, ECX environment
    push ecx
    push edx
    push dword ptr [esp+12]
    push dword ptr [esp+20]
    call jvm_cached_alloc_c
    add esp, 16
    ret 8
    .size jvm_cached_alloc, .-jvm_cached_alloc
    .att_syntax prefix
)");

CompilerHooks& compilerHooks() { return gHooks; }

void postExceptionToCompiler(ExecEnv* target) {
  // The word is zero until a compiler stores its entry, in which case there is nobody to notify
  // and the call does nothing.
  if (uint32_t op = gFrameOperations[FO_POST_EXCEPTION])
    reinterpret_cast<void (*)(ExecEnv*, SysThread*)>(uintptr_t(op))(target, target->sys_thread);
}

std::vector<stack_frame> stackFrames(ExecEnv* ee, size_t limit) {
  std::vector<stack_frame> frames;
  // A nonzero FO_INIT is taken to mean that the compiler has installed its whole traversal.
  // FO_PREV, FO_MORE and FO_METHOD are then called without a check of their own, so they have to
  // be set along with it.
  if (gFrameOperations[FO_INIT]) {
    auto init = reinterpret_cast<void (*)(ExecEnv*, FrameTraverser*)>(uintptr_t(gFrameOperations[FO_INIT]));
    auto prev = reinterpret_cast<void (*)(FrameTraverser*)>(uintptr_t(gFrameOperations[FO_PREV]));
    auto more = reinterpret_cast<int (*)(FrameTraverser*)>(uintptr_t(gFrameOperations[FO_MORE]));
    auto method = reinterpret_cast<methodblock* (*)(FrameTraverser*)>(uintptr_t(gFrameOperations[FO_METHOD]));
    // The bytecode position where the compiler gives one, else the frame's
    // own position (a compiled frame's return address).
    const uint32_t position = gFrameOperations[FO_BYTECODE_POSITION] ? gFrameOperations[FO_BYTECODE_POSITION]
                                                                     : gFrameOperations[FO_PC];
    auto pc = reinterpret_cast<void* (*)(FrameTraverser*)>(uintptr_t(position));
    FrameTraverser t{};
    // Frames without a method are passed over and do not count towards the limit. The last field
    // is true for a frame that has a frame address but no committed code.
    for (init(ee, &t); more(&t) && frames.size() < limit; prev(&t))
      if (methodblock* mb = method(&t))
        frames.push_back({mb, pc ? pc(&t) : nullptr, t.current.frameAddress && !t.current.committedCode});
    return frames;
  }
  // With no compiler traversal, the interpreter's frames are followed through their prev links,
  // newest first.
  for (JavaFrame* f = ee->current_frame; f && frames.size() < limit; f = f->prev)
    if (f->current_method) frames.push_back({f->current_method, f->lastpc, false});
  return frames;
}

std::vector<methodblock*> stackMethods(ExecEnv* ee, size_t limit) {
  std::vector<methodblock*> methods;
  for (const stack_frame& f : stackFrames(ee, limit)) methods.push_back(f.mb);
  return methods;
}

void setupLinkVectors() {
  memset(gLink, 0, sizeof gLink);
  memset(gExtended, 0, sizeof gExtended);
  // Unlike the two vectors, this table stays zero instead of getting the aborting stub, because
  // zero is how the readers above recognize an operation that is absent.
  memset(gFrameOperations, 0, sizeof gFrameOperations);
  gHooks = CompilerHooks{};
  gHooks.written[LV_USE_LOSSLESS_QUICK_OPCODES] = 1;
  gWellKnown[0] = gVm->classClass;
  gWellKnown[1] = gVm->classObject;
  gWellKnown[2] = gVm->classString;
  gWellKnown[3] = gVm->classThrowable;
  gWellKnown[4] = gVm->classException;
  gWellKnown[5] = gVm->classRuntimeException;

  // The stub must go in before the assignments below, which replace it word by word. A call
  // through a word left over then stops with a message instead of jumping to address 0.
  uint32_t notProvided = entry(&lvNotProvided);
  for (uint32_t& w : gLink) w = notProvided;
  for (uint32_t& w : gExtended) w = notProvided;
  gLink[LV_VERSION] = kLinkVectorVersion;
  // These words hold the address of a gHooks.written slot with the same index. The compiler stores
  // its entry through that address, and the vector word itself stays unchanged.
  for (int w = LV_FIRST_WRITTEN; w <= LV_USE_LOSSLESS_QUICK_OPCODES; ++w) gLink[w] = pointer(&gHooks.written[w]);
  for (int w : {int(LV_WRITTEN_94), int(LV_CLASS_PREPARE), int(LV_WRITTEN_102), int(LV_WRITTEN_103)})
    gLink[w] = pointer(&gHooks.written[w]);
  gLink[LV_ALLOC] = entry(&lvAlloc);
  gLink[LV_FREE] = entry(&lvFree);
  gLink[LV_CLASS_TABLE_LOCK] = pointer(&gVm->classLock);
  for (int i = 0; i < 6; ++i) gLink[LV_CLASS_CLASS + i] = pointer(&gWellKnown[i]);
  gLink[LV_CURRENT_EE] = entry(&lvCurrentEE);
  gLink[LV_RAISE_ERROR] = entry(&lvRaiseError);
  gLink[LV_MAKE_EXCEPTION] = entry(&lvMakeException);
  gLink[LV_CP_CLASS_NAME] = entry(&lvCpClassName);
  gLink[LV_FIND_CLASS] = entry(&lvFindClass);
  gLink[LV_INIT_CLASS] = entry(&lvInitClass);
  gLink[LV_RESOLVE_CONSTANT] = entry(&lvResolveConstant);
  gLink[LV_ACCESS_CHECK] = entry(&lvAccessCheck);
  gLink[LV_IS_SUBCLASS_OF] = entry(&lvIsSubclassOf);
  gLink[LV_IS_INSTANCE] = entry(&lvIsInstance);
  gLink[LV_EXTERNAL_NAME] = entry(&lvExternalName);
  gLink[LV_ALLOC_OBJECT] = entry(&lvAllocObject);
  gLink[LV_ALLOC_ARRAY] = entry(&lvAllocArray);
  gLink[LV_ALLOC_MULTI_ARRAY] = entry(&lvAllocMultiArray);
  gLink[LV_ARRAY_BODY_SIZE] = entry(&lvArrayBodySize);
  gLink[LV_LINK_NATIVE] = entry(&lvLinkNative);
  for (int w : {int(LV_INVOKER), int(LV_INVOKER_SYNC), int(LV_LAZY_NATIVE_INVOKER), int(LV_NATIVE_INVOKER),
                int(LV_NATIVE_INVOKER_SYNC)})
    gLink[w] = entry(&jvm_interpreter_invoker);
  gLink[LV_MONITOR_ENTER] = entry(&lvMonitorEnter);
  gLink[LV_MONITOR_EXIT] = entry(&lvMonitorExit);
  gLink[LV_SYSMON_SIZE] = entry(&lvSysmonSize);
  gLink[LV_SYSMON_ENTER] = entry(&lvSysmonEnter);
  gLink[LV_SYSMON_EXIT] = entry(&lvSysmonExit);
  gLink[LV_SNPRINTF] = entry(&lvSnprintf);
  gLink[LV_THREAD_NAME] = entry(&lvThreadName);
  // The compiler reports compile events when the second word has bits
  // 0x2000 (before a compile) and 0x4000 (after it).
  gProfilingFlags[1] = gVm->options.compileEvents ? 0x6000u : 0u;
  // The flags are worked out once, here, so a compileEvents callback set after this point does not
  // switch the compiler's reporting on.
  gLink[LV_PROFILING_FLAGS] = pointer(gProfilingFlags);
  gLink[LV_FRONT_END_WORD] = pointer(&gFrontEndWord);
  gLink[LV_REPORT_EXCEPTION] = entry(&lvReportException);
  gLink[LV_REPORT_METHOD_EXIT] = entry(&lvReportMethodExit);
  gLink[LV_REPORT_COMPILED] = entry(&lvReportCompiled);
  gLink[LV_REPORT_EVENT] = entry(&lvReportEvent);
  gLink[LV_EXTENDED] = pointer(gExtended);

  gExtended[XV_VERSION] = kExtendedVersion;
  gExtended[XV_FRAME_OPERATIONS] = pointer(gFrameOperations);
  // The only frame operation the machine supplies itself; the others wait for the compiler to fill
  // them in.
  gFrameOperations[FO_FRAME_ADDRESS] = entry(&foFrameAddress);
  gExtended[XV_FREE_CODE] = entry(&xvFreeCode);
  gExtended[XV_IS_SPECIAL_SUPER_CALL] = entry(&xvIsSpecialSuperCall);
  gExtended[XV_ALLOC_CODE] = entry(&xvAllocCode);
  gExtended[XV_STRING_TEXT] = entry(&xvStringText);
  gExtended[XV_MONITOR_FLAT_EXIT] = entry(&xvMonitorFlatExit);
  gExtended[XV_MONITOR_FLAT_EXIT_ALIAS] = entry(&xvMonitorFlatExit);
  gExtended[XV_IS_ASSIGNABLE] = entry(&xvIsAssignable);
  // Both allocation entries lead to the same routine, so they share one cache per thread.
  gCachedAllocator.allocate = reinterpret_cast<void*>(&jvm_cached_alloc);
  gCachedAllocator.allocateSeparate = reinterpret_cast<void*>(&jvm_cached_alloc);
  gExtended[XV_CACHED_ALLOCATOR] = pointer(&gCachedAllocator);
  gExtended[XV_SYSMON_INIT] = entry(&lvSysmonInit);
  gExtended[XV_METHOD_ENTRY_HOOK] = entry(&xvEntryHook);
  gExtended[XV_METHOD_EXIT_HOOK] = entry(&xvExitHook);
  gExtended[XV_HOOK_FLAGS] = pointer(&gHookFlags);
  gExtended[XV_CODE_REWRITE_LOCK] = pointer(&gCodeRewriteLock);
  gExtended[XV_WALK_CLASSES] = entry(&xvWalkClasses);
  gExtended[XV_PROCESSORS] = entry(&xvProcessors);
  gExtended[XV_INTERPRETER_RANGE] = entry(&xvInterpreterRange);
  for (int w = XV_INVOKER_EXC; w <= XV_NATIVE_INVOKER_SYNC; ++w) gExtended[w] = entry(&jvm_interpreter_invoker);
  for (int w = XV_COMPILE_INVOKER; w < XV_COMPILE_INVOKER + 4; ++w) gExtended[w] = entry(&jvm_compile_invoker);
  gExtended[XV_NATIVE_INVOKER_LOOKUP] = entry(&xvNativeInvokerLookup);
  gExtended[XV_REGISTER_HANDLER] = entry(&xvRegisterHandler);
  gExtended[XV_INTERPRETER_RESUME] = entry(&jvm_interpreter_resume);
  gExtended[XV_CATCH_LOOKUP] = entry(&xvCatchLookup);
  // These slots lie in the same written array as those of the link vector, here indexed by the
  // extended word's number.
  for (int w = XV_COMPILE_ENTRY_A; w <= XV_COMPILE_LOCK_LEAVE; ++w) gExtended[w] = pointer(&gHooks.written[w]);
}

// Clears only the registered handler. The vectors, the written entries and the counters keep their
// values until the next setupLinkVectors.
void releaseLinkVectors() { gHooks.compiledFrameHandler = nullptr; }

// The tables belong to the process, not to a Vm object, so every Vm answers the same addresses.
uint32_t* Vm::linkVector() const { return gLink; }
uint32_t* Vm::extendedLinkVector() const { return gExtended; }

}  // namespace jvm
