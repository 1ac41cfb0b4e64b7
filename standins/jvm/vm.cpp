// Start and end of a machine, and its entry points for callers in C++.
#include "standins/jvm/vm.h"

#include "standins/jvm/seh.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

namespace jvm {

// Builds the single machine of the process in the Vm constructor, tears it down in the destructor,
// and wraps the internal services for C++ callers. Nearly everything here works through gVm, which
// is valid only between those two points. Booting installs the options and the heap first, then
// attaches the calling thread, then loads classes and runs Java constructors, since each stage
// uses the one before. A failed boot step ends the process, whereas later failures stay pending as
// Java exceptions until takePendingException fetches them.
VmState* gVm = nullptr;

void setupLinkVectors();
void releaseLinkVectors();

namespace {

Vm* gCurrent = nullptr;

// Aborts instead of returning null, so boot code can use the result unchecked. The message reads
// gVm->options, which must be filled in before the first call.
ClassClass* mustFind(ExecEnv* ee, const char* name) {
  ClassClass* cb = findClass(ee, name);
  if (!cb) {
    fprintf(stderr, "jvm: cannot load boot class %s (is %s the boot library folder?)\n", name,
            gVm->options.classPath.empty() ? "?" : gVm->options.classPath[0].c_str());
    abort();
  }
  return cb;
}

void* makeBootError(ExecEnv* ee, const char* name) {
  ClassClass* cb = mustFind(ee, name);
  jvm::initClass(ee, cb);
  void* error = allocObject(ee, cb);
  methodblock* ctor = findDeclaredMethod(cb, "<init>", "()V");
  if (!error || !ctor) {
    fprintf(stderr, "jvm: cannot make %s\n", name);
    abort();
  }
  // Local 0 of a constructor is the receiver; references travel as 32-bit words.
  uint32_t args[1] = {uint32_t(uintptr_t(error))};
  invokeMethod(ee, ctor, args);
  return error;
}

}  // namespace

std::string bootClassFolder() { return JVM_BOOT_CLASSES; }

Vm::Vm(const VmOptions& options) {
  if (gCurrent) {
    fprintf(stderr, "jvm: only one machine at a time\n");
    abort();
  }
  gCurrent = this;
  gVm = new VmState;
  // A new machine starts without a compiler: the link vectors (and with them
  // any compiler attached to an earlier machine, and its well-known classes)
  // are reset before the first class loads, and set again once booted.
  setupLinkVectors();
  gVm->options = options;
  if (gVm->options.classPath.empty()) gVm->options.classPath.push_back(bootClassFolder());
  gVm->heapSize = options.heapSize;
  // Pages arrive zeroed and take memory only when touched. The destructor must unmap the same
  // length, heapSize + 8.
  void* heap = mmap(nullptr, gVm->heapSize + 8u, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    perror("jvm: heap");
    abort();
  }
  gVm->heapBase = static_cast<char*>(heap);
  registerNatives();
  installFaultHandlers();
  ExecEnv* ee = attachThread();

  gVm->classObject = mustFind(ee, "java/lang/Object");
  gVm->classClass = mustFind(ee, "java/lang/Class");
  // A class block is also its Class object, so its header needs Class's method table. Blocks made
  // before Class was loaded, Object's among them, get it here.
  for (ClassClass* cb = gVm->classList; cb; cb = cb->next) cb->header.methods = gVm->classClass->methodtable;
  mustFind(ee, "java/lang/Cloneable");
  mustFind(ee, "java/io/Serializable");
  gVm->classString = mustFind(ee, "java/lang/String");
  gVm->classThrowable = mustFind(ee, "java/lang/Throwable");
  gVm->classException = mustFind(ee, "java/lang/Exception");
  gVm->classRuntimeException = mustFind(ee, "java/lang/RuntimeException");
  gVm->classThread = mustFind(ee, "java/lang/Thread");

  // The errors for a full heap and a full stack are made while there is room.
  gVm->outOfMemory = makeBootError(ee, "java/lang/OutOfMemoryError");
  gVm->stackOverflow = makeBootError(ee, "java/lang/StackOverflowError");
  jvm::initClass(ee, gVm->classThread);
  void* mainThread = allocObject(ee, gVm->classThread);
  methodblock* threadCtor = findDeclaredMethod(gVm->classThread, "<init>", "(Ljava/lang/String;)V");
  uint32_t args[2] = {uint32_t(uintptr_t(mainThread)), uint32_t(uintptr_t(newStringUtf8(ee, "main")))};
  invokeMethod(ee, threadCtor, args);
  ee->thread = mainThread;
  // Catches what the constructors and initialisers above left pending.
  if (exceptionOccurred(ee)) {
    fprintf(stderr, "jvm: boot failed: %s\n", takePendingException().c_str());
    abort();
  }
  setupLinkVectors();
  // Set last, so a startPendingCompiler call during boot finds nothing pending and returns.
  if (gVm->options.startCompiler) gVm->compilerStart = kCompilerPending;
}

void startPendingCompiler() {
  int pending = kCompilerPending;
  // Only one caller wins the step from pending to starting. Others, including calls made by the
  // starting thread itself, return at once without waiting.
  if (!gVm->compilerStart.compare_exchange_strong(pending, kCompilerStarting, std::memory_order_acquire)) return;
  gVm->options.startCompiler();
  gVm->compilerStart.store(kCompilerAttachedOrNone, std::memory_order_release);
}

// Threads and the compile queue stop first because they may still use the heap and the arena's
// method blocks; gVm goes last because the steps before it read it.
Vm::~Vm() {
  joinAllThreads();
  stopCompileQueue();
  releaseLinkVectors();
  detachThread(currentEE());
  resetMonitors();
  munmap(gVm->heapBase, gVm->heapSize + 8u);
  for (void* block : gVm->arenaBlocks) free(block);
  delete gVm;
  gVm = nullptr;
  gCurrent = nullptr;
}

Vm* Vm::current() { return gCurrent; }

void leaveFirstCallsToInterpreter(methodblock* mb) {
  const bool interpretedFirst = gVm->options.interpretedCalls != 0 &&
                                !(mb->fb.access & (ACC_NATIVE | ACC_ABSTRACT | ACC_MACHINE_COMPILED));
  // With interpretedCalls 1 an ordinary bytecode method gets 1, while a native, abstract or
  // already compiled one gets 0.
  mb->interp_only = interpretedFirst ? 1 : 0;
}

void Vm::setMixedMode(uint32_t interpretedCalls, uint32_t loopJumps) {
  // Stored before the walk, which reads it for each method; passing 0 clears the mark on all
  // loaded methods.
  gVm->options.interpretedCalls = interpretedCalls;
  gVm->options.loopJumps = loopJumps;
  forEachClass([](ClassClass* cb) {
    for (int i = 0; i < cb->methods_count; ++i) leaveFirstCallsToInterpreter(&cb->methods[i]);
  });
}

ExecEnv* Vm::env() const { return currentEE(); }

bool Vm::stopThread(ExecEnv* target, void* throwable) { return postException(target, throwable); }

ClassClass* Vm::findClass(const char* name) { return jvm::findClass(env(), name); }

bool Vm::initClass(ClassClass* cb) { return jvm::initClass(env(), cb); }

methodblock* Vm::findMethod(ClassClass* cb, const char* name, const char* signature) {
  return findDeclaredMethod(cb, name, signature);
}

uint64_t Vm::invoke(methodblock* mb, const std::vector<uint32_t>& args) {
  std::vector<uint32_t> words(args);
  // Missing arguments become zero and surplus ones are dropped: with args_size 1, {10} becomes
  // {10, 0}. The extra word keeps data() usable for a method without arguments.
  words.resize(mb->args_size + 1u);
  return invokeMethod(env(), mb, words.data());
}

std::string Vm::takePendingException() {
  ExecEnv* ee = env();
  if (!exceptionOccurred(ee)) return {};
  void* exc = ee->exc;
  clearPending(ee);
  std::string text = describeThrowable(ee, exc);
  // Drops any exception raised while describing the first one.
  clearPending(ee);
  return text;
}

int Vm::runMain(const char* className, std::string* uncaught) {
  ExecEnv* ee = env();
  int status = 0;
  invokeMain(ee, className, {});
  if (exceptionOccurred(ee)) {
    std::string text = takePendingException();
    if (uncaught) *uncaught = text;
    std::string line = "Exception in thread \"main\" " + text + "\n";
    if (gVm->options.output) gVm->options.output(2, line);
    else fputs(line.c_str(), stderr);
    status = 1;
  }
  // Other Java threads may outlive main; their outcome doesn't change the status.
  joinAllThreads();
  return status;
}

}  // namespace jvm
