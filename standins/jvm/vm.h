// Internal services of the stand-in virtual machine shared by its files.
#pragma once

#include "standins/jvm/jvm.h"
#include "jit/vmapi/jvmrecords.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace jvm {

// A native method of the boot library: arguments in local order.
using native_fn = uint64_t (*)(ExecEnv* ee, uint32_t* args);

// Everything one machine owns.
constexpr int kCompilerAttachedOrNone = 0;
constexpr int kCompilerPending = 1;
constexpr int kCompilerStarting = 2;

struct VmState {
  VmOptions options;
  // options.startCompiler's state: kCompilerPending once booted until a
  // thread calls it, kCompilerStarting while it runs.
  std::atomic<int> compilerStart{kCompilerAttachedOrNone};
  // The compiler thread of options.compileQueue (invokers.cpp), made at the
  // first offer; closed for good when the machine ends or the program exits.
  std::mutex compileQueueLock;
  void* compileQueue = nullptr;
  bool compileQueueClosed = false;
  // Metadata arena (class blocks, constant pools, method blocks): never freed
  // while the machine lives.
  std::mutex arenaLock;
  std::vector<void*> arenaBlocks;
  char* arenaCursor = nullptr;
  size_t arenaLeft = 0;
  // Object heap: a bump allocator.
  char* heapBase = nullptr;
  std::atomic<uint32_t> heapUsed{0};
  uint32_t heapSize = 0;
  void* outOfMemory = nullptr;    // made at start, thrown when the heap is full
  void* stackOverflow = nullptr;  // made at start: a full stack cannot run a constructor
  // Classes.
  std::recursive_mutex classLock;
  // Static initialisation: the state of every class (init_state,
  // init_thread) changes under initLock; initDone wakes the threads that wait
  // for another thread's initialiser.
  std::mutex initLock;
  std::condition_variable initDone;
  std::unordered_map<std::string, ClassClass*> classes;
  ClassClass* classList = nullptr;
  ClassClass* primitiveArrays[12] = {};
  // Well-known classes (their variables are handed out by the link vector).
  ClassClass* classObject = nullptr;
  ClassClass* classClass = nullptr;
  ClassClass* classString = nullptr;
  ClassClass* classThrowable = nullptr;
  ClassClass* classException = nullptr;
  ClassClass* classRuntimeException = nullptr;
  ClassClass* classThread = nullptr;
  // Interned strings.
  std::mutex internLock;
  std::unordered_map<std::u16string, void*> interned;
  std::unordered_map<std::string, native_fn> natives;
};

extern VmState* gVm;

// ---------------------------------------------------------------- arena, heap
void* vmAlloc(size_t size);  // zeroed, 8-byte aligned
char* vmStrdup(const char* text);
// A zeroed class block in the arena. A class block is also its Class
// object, so it has the allocation word of an object before it (the thin
// lock's contention flag lives there).
ClassClass* newClassBlock();
void* heapAllocate(ExecEnv* ee, uint64_t bytes);  // ee null: no exception on failure
void* allocObject(ExecEnv* ee, ClassClass* cb);
void* allocArray(ExecEnv* ee, int typeCode, int32_t length);
void* allocObjectArray(ExecEnv* ee, ClassClass* elem, int32_t length);
void* allocMultiArray(ExecEnv* ee, ClassClass* arrayClass, int dims, const int32_t* lengths);
uint32_t arrayBodySize(int typeCode, int32_t length);
int typeCodeElementSize(int typeCode);
uint32_t objectSize(void* obj);  // bytes after the allocation word
ClassClass* objectClass(void* obj);
void* newString(ExecEnv* ee, const char16_t* chars, int32_t length);
void* internString(ExecEnv* ee, void* string);  // null stays null
void* findInterned(const char16_t* chars, size_t length);
std::u16string decodeUtf8(const char* text);
std::u16string stringChars(void* string);
// A class name in the form Java code sees: "java.lang.String".
inline std::string externalName(const char* internalName) {
  std::string s(internalName);
  for (char& c : s)
    if (c == '/') c = '.';
  return s;
}

// ---------------------------------------------------------------- classes
ClassClass* parseClassFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error);
// Verifies the bytecode of every method of a class just read; false with the
// reason in *error.
bool verifyClass(ClassClass* cb, std::string* error);
ClassClass* findClass(ExecEnv* ee, const char* name);
ClassClass* arrayClassOf(ExecEnv* ee, ClassClass* elem);
ClassClass* classForDescriptor(ExecEnv* ee, const char* descriptor);
bool initClass(ExecEnv* ee, ClassClass* cb);
bool isSubclassOf(ClassClass* c, ClassClass* target);
bool isInstanceOf(void* obj, ClassClass* cb);
methodblock* findDeclaredMethod(ClassClass* cb, const char* name, const char* signature);
methodblock* lookupMethod(ClassClass* cb, const char* name, const char* signature);
fieldblock* lookupField(ClassClass* cb, const char* name, const char* signature);
// Resolves a constant-pool entry; mask holds 1 << tag of the accepted kinds.
bool resolveConstant(ExecEnv* ee, ClassClass* current, int index, uint32_t mask);
const char* cpClassName(cp_item_type* cp, int index);
methodblock* virtualTarget(ClassClass* receiverClass, methodblock* resolved);
methodblock* interfaceTarget(ExecEnv* ee, ClassClass* receiverClass, methodblock* resolved);
int argsSizeOf(const char* signature);  // words, without the receiver
void forEachClass(const std::function<void(ClassClass*)>& fn);

// ---------------------------------------------------------------- errors
void raiseByName(ExecEnv* ee, const char* className, const char* message);
void throwObject(ExecEnv* ee, void* exc);
void clearPending(ExecEnv* ee);
std::string describeThrowable(ExecEnv* ee, void* exc);
// The frames of the calling thread below an exception's construction,
// interpreted and compiled (walked by the compiler's frame operations when
// one is attached), as a String[] of "class\tmethod\tfile\tline" (file
// empty and line -1 when unknown, -2 for a native); null with an exception
// pending when the heap has no room.
void* captureBacktrace(ExecEnv* ee);
// A StackOverflowError with the thread's frames, made without running Java
// code (the stack is full): the error made at start-up when the heap has
// no room for it.
void* newStackOverflow(ExecEnv* ee);
// Prints an exception that ended a thread as the java launcher does:
// "Exception in thread "NAME" " and its printStackTrace(), or its one-line
// text when printStackTrace itself fails. Nothing is left pending.
void reportUncaught(ExecEnv* ee, void* exc, const std::string& threadName);

// ---------------------------------------------------------------- execution
// Runs a method (compiled or interpreted); args in local order.
uint64_t invokeMethod(ExecEnv* ee, methodblock* mb, uint32_t* args);
// Loads and initialises a class and runs its static main(String[]) with
// these arguments; an exception is left pending.
void invokeMain(ExecEnv* ee, const char* className, const std::vector<std::string>& args);
// Runs a method in the interpreter. `compiledCaller` is the thread's newest
// compiled-frame link when a compiled frame called the method's invoker
// straight through a compiler's gate: a transfer into compiled code then
// lays the compiled frame over that call and returns into the caller.
uint64_t interpretMethod(ExecEnv* ee, methodblock* mb, uint32_t* args, jit_last_frame* compiledCaller = nullptr);
// In mixed mode a method's first calls run interpreted whoever makes them:
// its gates-never-compile word is set until they are used up (natives,
// abstract and compiled methods excepted).
void leaveFirstCallsToInterpreter(methodblock* mb);
// Attaches the compiler options.startCompiler stands for, once, when it is
// still pending: at the first switch point or when the program starts its
// first thread, whichever comes first, so that the start runs while the
// machine has one thread. The starting thread's own calls meanwhile are
// interpreted.
void startPendingCompiler();
// Counts a call of a method that waits for the compiler: true while it is
// still one of the calls mixed mode leaves to the interpreter.
bool interpretedCallLeft(methodblock* mb);
// Counts a backward jump in the method's count kept across its invocations
// (VmOptions::countTogether): true for the one jump that is to ask for a
// transfer compile.
bool loopJumpAsks(methodblock* mb);
// Asks the attached compiler to compile a running interpreted method with a
// transfer point at the backward jump given; true when the method now has
// compiled code that a running invocation can continue in.
bool requestTransferCompile(ExecEnv* ee, methodblock* mb, const uint8_t* jump);
// With VmOptions::compileQueue: offers the method to the machine's compiler
// thread, once (started at the first offer), with the backward jump a running
// invocation is to continue at (nullptr: a compile for its calls). A jump
// given while the method still waits is added to its offer.
void queueCompile(methodblock* mb, const uint8_t* jump);
// Ends the compiler thread: a compile under way finishes, the offers that
// wait are dropped (their methods stay interpreted) and later offers are not
// taken. With `processEnds` (System.exit) it waits for the compile at most
// two seconds and leaves the thread to the process's end.
void stopCompileQueue(bool processEnds = false);
// Calls compiled code under the compiled-code convention.
uint64_t callCompiled(ExecEnv* ee, methodblock* mb, const uint32_t* args);
// Calls `invoker`, the method's invoker word as the caller read it, under
// the invoker contract.
uint64_t callInvoker(ExecEnv* ee, methodblock* mb, invoker_t invoker, const uint32_t* args);
native_fn lookupNative(ClassClass* cb, methodblock* mb);
// Runs a native method by its JNI function, binding it first; raises
// UnsatisfiedLinkError when no function can be found.
uint64_t callJniNative(ExecEnv* ee, methodblock* mb, uint32_t* args);
void registerNatives();
void registerLibraryNatives();  // the larger classes' natives, called by registerNatives

// ---------------------------------------------------------------- monitors
void monitorEnter(ExecEnv* ee, void* obj);
bool monitorExit(ExecEnv* ee, void* obj);  // false + IllegalMonitorStateException
bool monitorWait(ExecEnv* ee, void* obj, int64_t millis);
bool monitorNotify(ExecEnv* ee, void* obj, bool all);
bool monitorHeldBy(ExecEnv* ee, void* obj);  // whether ee holds obj's monitor
void monitorFlatExit(ExecEnv* ee, void* obj);
void resetMonitors();

// ---------------------------------------------------------------- threads
ExecEnv* currentEE();
ExecEnv* attachThread();  // the calling thread gets an environment and its thread block
int reserveThreadSlot();  // -1 when every thread block is taken
void releaseThreadSlot(int slot);  // a reserved block no thread attached to
ExecEnv* attachThread(int slot);
void detachThread(ExecEnv* ee);
bool startJavaThread(ExecEnv* ee, void* threadObject);
void joinAllThreads();
// Stops another thread with an exception: suspends it, makes the exception
// its pending one and lets the compiler turn it into a throw when it runs
// compiled code; false when the thread could not be suspended.
bool postException(ExecEnv* target, void* throwable);
void setupThreadBlocks();

// Long and double values in two slots, the high word in the lower slot.
inline uint64_t slotsToU64(const uint32_t* s) { return (uint64_t(s[0]) << 32) | s[1]; }
inline void u64ToSlots(uint32_t* s, uint64_t v) {
  s[0] = uint32_t(v >> 32);
  s[1] = uint32_t(v);
}

}  // namespace jvm
