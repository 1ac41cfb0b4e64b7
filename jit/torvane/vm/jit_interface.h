// The compiler's copy of the machine's interface (the words of the link
// vector and the extended link vector it copies at attachment) and the state
// that attachment sets once for every other part of the compiler.
#pragma once

#include "jit/vmapi/linkvector.h"

#include <cstdint>

namespace torvane {

using jvm::ClassClass;
using jvm::ExecEnv;
using jvm::methodblock;

constexpr const char* kJitVersionText = "3.5+-JDK1.2";

constexpr int JIT_SUCCESS_RETURN = 0;
constexpr int JIT_FAIL_RETURN = 1;

// Processor and operating-system type codes.
enum ProcessorType : int {
  PROCESSOR_UNKNOWN = 0,
  PROCESSOR_X86 = 1,
  PROCESSOR_I386 = 2,
  PROCESSOR_I486 = 3,
  PROCESSOR_PENTIUM = 4,
  PROCESSOR_PENTIUM_PRO = 5,
  PROCESSOR_POWERPC = 6,
};
const char* processorTypeName(int type);
const char* osTypeName(int type);

// The interface table: one slot per copied word of either vector.
struct jit_interface_table {
  uint32_t lv[jvm::kLinkVectorWords];
  uint32_t xv[jvm::kExtendedWords];
};

struct jit_start_state {
  uint32_t* linkVector = nullptr;  // the machine's vector, as handed to the start
  int javaVersion = 0;
  int javaMinorVersion = 0;
  int compilerVersion = 0;
  ClassClass* classJavaLangObject = nullptr;  // daru_classJavaLangObject
  int processorType = PROCESSOR_UNKNOWN;
  uint32_t cpuSignature = 0;
  bool hasMmx = false;   // multimedia extension
  bool hasCmov = false;  // conditional move
  int processors = 1;
  int pageSize = 4096;
  int osType = 0;
  int xvProcessorsAnswer = 0;    // extended word 25's answer
  void* extraCodeRange[2] = {};  // addresses counted as compiled code besides the registry
  uint32_t profilingMask = 0;    // read by the emitter
  void* compileLock = nullptr;   // a system monitor of the machine in work memory
  bool unwindStack = false;      // option word 2 UNWIND_STACK, read by the hand-written helpers
  bool attached = false;
};

extern jit_interface_table gInterface;
extern jit_start_state gStart;

// The processor has conditional moves: the generators test this before
// emitting one.
inline bool IS_CMOV_SUPPORTED() { return gStart.hasCmov; }

// ---------------------------------------------------------------- calls through the table
template <typename F>
inline F* lvEntry(int word) {
  return reinterpret_cast<F*>(uintptr_t(gInterface.lv[word]));
}
template <typename F>
inline F* xvEntry(int word) {
  return reinterpret_cast<F*>(uintptr_t(gInterface.xv[word]));
}

inline ExecEnv* jvmCurrentEnv() {
  return gInterface.lv[jvm::LV_CURRENT_EE] ? lvEntry<ExecEnv*()>(jvm::LV_CURRENT_EE)() : nullptr;
}
// The machine's subclass test: C is T, extends it, implements it (an
// interface T) or is an array assignable to it; 0 without the entry.
inline int jvmIsSubclassOf(ClassClass* c, ClassClass* t) {
  return gInterface.lv[jvm::LV_IS_SUBCLASS_OF]
             ? lvEntry<int(ClassClass*, ClassClass*, ExecEnv*)>(jvm::LV_IS_SUBCLASS_OF)(c, t, jvmCurrentEnv())
             : 0;
}
inline void* jvmAlloc(uint32_t size) { return lvEntry<void*(uint32_t)>(jvm::LV_ALLOC)(size); }
inline void jvmFree(void* p) { lvEntry<void(void*)>(jvm::LV_FREE)(p); }
inline void jvmSysmonEnter(ExecEnv* ee, void* monitor) {
  lvEntry<void(jvm::SysThread*, void*)>(jvm::LV_SYSMON_ENTER)(ee ? ee->sys_thread : nullptr, monitor);
}
inline void jvmSysmonExit(ExecEnv* ee, void* monitor) {
  lvEntry<void(jvm::SysThread*, void*)>(jvm::LV_SYSMON_EXIT)(ee ? ee->sys_thread : nullptr, monitor);
}
// The machine's class-table lock, a system monitor: the machine loads classes
// and resolves constant-pool entries under it.
inline void* jvmClassTableLock() { return reinterpret_cast<void*>(uintptr_t(gInterface.lv[jvm::LV_CLASS_TABLE_LOCK])); }
inline void jvmMonitorEnter(ExecEnv* ee, void* obj) {
  lvEntry<void(ExecEnv*, void*)>(jvm::LV_MONITOR_ENTER)(ee, obj);
}
inline void jvmMonitorExit(ExecEnv* ee, void* obj) { lvEntry<int(ExecEnv*, void*)>(jvm::LV_MONITOR_EXIT)(ee, obj); }
inline const char* jvmStringText(void* string) {
  return gInterface.xv[jvm::XV_STRING_TEXT] ? xvEntry<const char*(void*)>(jvm::XV_STRING_TEXT)(string) : nullptr;
}
inline jvm::invoker_t lvInvoker(int word) { return reinterpret_cast<jvm::invoker_t>(uintptr_t(gInterface.lv[word])); }
inline jvm::invoker_t xvInvoker(int word) { return reinterpret_cast<jvm::invoker_t>(uintptr_t(gInterface.xv[word])); }
inline uint32_t* profilingFlags() { return reinterpret_cast<uint32_t*>(uintptr_t(gInterface.lv[jvm::LV_PROFILING_FLAGS])); }
void jvmReportEvent(int code, methodblock* mb);

}  // namespace torvane
