// Attachment to the virtual machine: version checks, the copy of the link
// vector, the options, the processor and the preparation of loaded classes.
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/driver/pipeline.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/driver/torvane.h"
#include "jit/torvane/x86/generators/gen_memop.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {

namespace {

using namespace jvm;

// Words of either vector that the library copies into its interface table.
constexpr int kCopiedLinkWords[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                                    39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                                    58, 59, 60, 62, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,
                                    79, 80, 81, 82, 83, 84, 85, 87, 88, 89, 90, 91, 93, 95, 96, 97, 98, 99, 100,
                                    104, 105, 106, 107};
constexpr uint32_t kRequiredExtendedMajor = 2, kRequiredExtendedMinor = 1, kRequiredExtendedJoker = 1;

template <typename F>
uint32_t entry(F* fn) {
  return uint32_t(uintptr_t(reinterpret_cast<void*>(fn)));
}

uint32_t* variableOf(uint32_t* vector, int word) { return reinterpret_cast<uint32_t*>(uintptr_t(vector[word])); }

const char* envOption(const char* name) { return getenv(name); }

void readOptions() {
  jit_debug_set_pass(envOption("DARU_DEBUGPASS"));
  jit_debug_open_debugfile(envOption("DARU_DEBUGFILE"));
  jit_debug_open_genfile(envOption("DARU_XGENFILE"));
  jit_debug_open_ilfile(envOption("DARU_ILFILE"));
  jit_debug_open_codefile(envOption("DARU_CODEFILE"));
  jit_debug_open_rtfile(envOption("DARU_RTFILE"));
  jit_debug_open_mapfile(envOption("DARU_MAPFILE"));
  jit_debug_set_filters(envOption("DARU_FILECBNAME"), envOption("DARU_FILEMBNAME"), envOption("DARU_FILETHNAME"));
  jit_debug_open_mtrace_files(envOption("DARU_MTRACEFILE"), envOption("DARU_MTRACEBFILE"));
  setSkipFilters(envOption("DARU_SKIPCBNAME"), envOption("DARU_SKIPMBNAME"), envOption("DARU_STOPCBNAME"),
                 envOption("DARU_STOPMBNAME"));
  setSkipLevel(envOption("DARU_SKIPSUBOPT"));
  openCompileHistory(envOption("DARU_COMPILING"));
  parseCompileOpt(envOption("DARU_COMPILEOPT"));
  echoCompileOpt();
  parseDevOpt(envOption("DARU_DEVOPT"));
}

// Copies the link vector's words and checks and copies the extended
// vector; nothing is written into the machine's vectors yet.
bool copyLinkVector(uint32_t* lv) {
  jit_debug_printf("start to get SUN's LINKVECTOR\n");
  gStart.linkVector = lv;
  for (int w : kCopiedLinkWords) gInterface.lv[w] = lv[w];
  jit_debug_printf("start to get Vantrel's LINKVECTOR\n");
  auto* xv = reinterpret_cast<uint32_t*>(uintptr_t(lv[LV_EXTENDED]));
  if (!xv) return false;
  uint32_t version = xv[XV_VERSION];
  uint32_t major = version >> 24, minor = (version >> 12) & 0xFFF, joker = version & 0xFFF;
  jit_debug_printf("Vantrel JITINTERFACE VERSION: major=%d, minor=%d, joker=%d\n", int(major), int(minor), int(joker));
  if (major != kRequiredExtendedMajor || minor != kRequiredExtendedMinor || joker != kRequiredExtendedJoker)
    return false;
  for (int w = 4; w <= 7; ++w) gInterface.xv[w] = xv[w];
  for (int w = 14; w <= 23; ++w) gInterface.xv[w] = xv[w];
  gStart.xvProcessorsAnswer = reinterpret_cast<int (*)()>(uintptr_t(xv[XV_PROCESSORS]))();
  if (gStart.xvProcessorsAnswer < 1) return false;
  gInterface.xv[26] = xv[26];
  gInterface.xv[27] = xv[27];
  ExecEnv* ee = jvmCurrentEnv();
  xvEntry<void(ExecEnv*, void**)>(XV_INTERPRETER_RANGE)(ee, gStart.extraCodeRange);
  for (int w = 28; w <= 43; ++w) gInterface.xv[w] = xv[w];
  uint32_t* profiling = profilingFlags();
  gStart.profilingMask = 0;
  if (profiling[1] & 1) {
    if (profiling[1] & 2) gStart.profilingMask |= 1;
    if (profiling[1] & 4) gStart.profilingMask |= 4;
    if (profiling[1] & 8) gStart.profilingMask |= 8;
  } else if (profiling[0] && (profiling[0] & 0x80000000u)) {
    gStart.profilingMask = 0xd;
  }
  return true;
}

// Writes the library's entries into the extended vector: the frame
// operations, the handler of compiled frames and the variables of words 44
// to 48. Done only once the machine is accepted, so that a refused machine
// keeps its vectors as they were.
void writeExtendedVector(uint32_t* lv) {
  auto* xv = reinterpret_cast<uint32_t*>(uintptr_t(lv[LV_EXTENDED]));
  fill_frame_operations(reinterpret_cast<uint32_t*>(uintptr_t(xv[XV_FRAME_OPERATIONS])));
  xvEntry<void(ExecEnv*, exception_handler_t)>(XV_REGISTER_HANDLER)(jvmCurrentEnv(), &compiled_frame_handler);
  *variableOf(xv, XV_COMPILE_ENTRY_A) = entry(&compile_entry);
  *variableOf(xv, XV_COMPILE_ENTRY_B) = entry(&compile_entry);
  *variableOf(xv, XV_TRANSFER) = entry(&interpreter_to_compiled_transfer);
  *variableOf(xv, XV_COMPILE_LOCK_ENTER) = entry(&compile_lock_enter);
  *variableOf(xv, XV_COMPILE_LOCK_LEAVE) = entry(&compile_lock_leave);
}

void learnProcessor() {
  gStart.hasMmx = gStart.hasCmov = false;
  if (!has_cpuid()) {
    gStart.processorType = PROCESSOR_X86;
    return;
  }
  uint32_t signature = get_cpu_signature();
  gStart.cpuSignature = signature;
  gStart.hasMmx = (signature >> 23) & 1;
  gStart.hasCmov = (signature >> 15) & 1;
  auto byFamily = [](int family) {
    switch (family) {
      case 4: return int(PROCESSOR_I486);
      case 5: return int(PROCESSOR_PENTIUM);
      case 6: return int(PROCESSOR_PENTIUM_PRO);
      default: return int(PROCESSOR_UNKNOWN);
    }
  };
  if (const char* forced = getenv("DARU_PROCESSOR_TYPE")) {
    int n = jit_decimal_option("DARU_PROCESSOR_TYPE", forced, 0);
    gStart.processorType = byFamily(n);
    if (n == 4) gStart.hasMmx = gStart.hasCmov = false;
    if (n == 5) gStart.hasCmov = false;
  } else {
    gStart.processorType = byFamily(int((signature >> 8) & 0xF));
  }
}

void learnSystem() {
  // Read once a process: the count comes from a file of the system's.
  static const long n = sysconf(_SC_NPROCESSORS_ONLN);
  gStart.processors = n > 0 ? int(n) : 1;
  long page = sysconf(_SC_PAGESIZE);
  gStart.pageSize = page > 0 ? int(page) : 4096;
  // The system's platform identifier is that of the NT family (2).
  gStart.osType = 3;
}

struct class_walk {
  ClassClass** classes;
  int count;
  int capacity;
};

int countClass(void* arg, ClassClass*) {
  ++static_cast<class_walk*>(arg)->count;
  return 0;
}
int storeClass(void* arg, ClassClass* cb) {
  auto* walk = static_cast<class_walk*>(arg);
  if (walk->count < walk->capacity) walk->classes[walk->count++] = cb;
  return 0;
}

int indexOf(const class_walk& walk, ClassClass* cb) {
  for (int i = 0; i < walk.count; ++i)
    if (walk.classes[i] == cb) return i;
  return -1;
}

void visitClass(class_walk& walk, uint8_t* state, uint8_t* matrix, int r) {
  state[r] = 1;
  int n = walk.count;
  for (int i = 0; i < n; ++i)
    if (matrix[i * n + r] && state[i] == 0) visitClass(walk, state, matrix, i);
  state[r] = 2;
  prepare_class(walk.classes[r], 1);
}

// Prepares every loaded class, superclasses and interfaces first. The
// classes' stubs and gates are one batch of code writes: a page changes
// access once for the start, not once for each class on it.
void prepareLoadedClasses() {
  ExecEnv* ee = jvmCurrentEnv();
  void* classTableLock = jvmClassTableLock();
  jvmSysmonEnter(ee, classTableLock);
  code_write_batch batch;
  auto walkClasses = xvEntry<void(ExecEnv*, int (*)(void*, ClassClass*), void*)>(XV_WALK_CLASSES);
  class_walk walk{nullptr, 0, 0};
  walkClasses(ee, &countClass, &walk);
  int n = walk.count;
  walk.classes = static_cast<ClassClass**>(jvmAlloc(uint32_t(n > 0 ? n : 1) * sizeof(ClassClass*)));
  walk.capacity = walk.classes ? n : 0;
  walk.count = 0;
  walkClasses(ee, &storeClass, &walk);
  n = walk.count;
  auto* state = static_cast<uint8_t*>(jvmAlloc(uint32_t(n > 0 ? n : 1)));
  auto* matrix = static_cast<uint8_t*>(jvmAlloc(uint32_t(n > 0 ? n * n : 1)));
  if (!walk.classes || !state || !matrix) {
    // Without memory for the ordering the classes are prepared as the walk
    // found them (none when not even the list could be had).
    for (int r = 0; r < n; ++r) prepare_class(walk.classes[r], 1);
    for (void* p : {static_cast<void*>(matrix), static_cast<void*>(state), static_cast<void*>(walk.classes)})
      if (p) jvmFree(p);
    jvmSysmonExit(ee, classTableLock);
    return;
  }
  const size_t count = n > 0 ? size_t(n) : 0;
  memset(state, 0, count);
  memset(matrix, 0, count * count);
  for (int r = 0; r < n; ++r) {
    ClassClass* cb = walk.classes[r];
    if (cb->superclass) {
      int s = indexOf(walk, cb->superclass);
      JIT_CHECK(s >= 0);
      matrix[s * n + r] = 1;
    } else {
      JIT_CHECK(cb == gStart.classJavaLangObject || cb_is_interface(cb) || cb->type_code != 0 ||
                cb->name[0] == '[');
    }
    IMethodTable* itable = cb->imethodtable;
    for (int k = 0; itable && k < itable->icount; ++k) {
      ClassClass* intf = itable->itable[k].classdescriptor;
      JIT_CHECK(cb_is_interface(intf));
      int i = indexOf(walk, intf);
      if (i >= 0 && i != r) matrix[i * n + r] = 1;
    }
  }
  for (int r = 0; r < n; ++r)
    if (state[r] == 0) visitClass(walk, state, matrix, r);
  jvmFree(matrix);
  jvmFree(state);
  jvmFree(walk.classes);
  jvmSysmonExit(ee, classTableLock);
}

void writeBack(uint32_t* lv) {
  *variableOf(lv, 3) = 0;
  *variableOf(lv, LV_COMPILE_ENTRY) = entry(&compile_entry);
  *variableOf(lv, 5) = 0;
  *variableOf(lv, LV_CLASS_FREE) = entry(&class_free_callback);
  *variableOf(lv, 9) = entry(&callback_answer_zero);
  *variableOf(lv, 10) = entry(&callback_answer_zero);
  *variableOf(lv, 11) = entry(&callback_nothing);
  *variableOf(lv, 12) = entry(&callback_nothing);
  *variableOf(lv, 15) = 0;
  *variableOf(lv, LV_PC_IN_COMPILED_CODE) = entry(&PCinCompiledCode);
  *variableOf(lv, LV_COMPILED_CODE_PC) = entry(&CompiledCodePC);
  *variableOf(lv, 18) = 0;
  *variableOf(lv, LV_USE_LOSSLESS_QUICK_OPCODES) = 1;
  *variableOf(lv, LV_WRITTEN_94) = entry(&callback_answer_zero);
  *variableOf(lv, LV_CLASS_PREPARE) = entry(&class_prepared_callback);
  *variableOf(lv, LV_WRITTEN_102) = entry(&callback_nothing);
  *variableOf(lv, LV_WRITTEN_103) = entry(&callback_answer_minus_one);
}

bool isReload(uint32_t* lv) {
  uint32_t callback = entry(&class_prepared_callback);
  // The class-preparation callback stands behind word 101 once attached.
  return *variableOf(lv, 3) == callback || *variableOf(lv, LV_CLASS_PREPARE) == callback;
}

int start(uint32_t* lv) {
  if (isReload(lv)) {
    if (jit_channel(CH_DEBUG) && jit_thread_filter_passes())
      jit_debug_printf("***** Re-loading Compiler class. (0x%08x <-> 0x%08x) *****\n", *variableOf(lv, 3),
                       entry(&class_prepared_callback));
    return 0;
  }
  // A fresh machine: everything a previous attachment set starts over.
  jit_debug_reset();
  resetOptions();
  gInterface = jit_interface_table{};
  gStart = jit_start_state{};
  gInterface.lv[LV_CURRENT_EE] = lv[LV_CURRENT_EE];
  gInterface.lv[LV_THREAD_NAME] = lv[LV_THREAD_NAME];
  readOptions();

  uint32_t version = lv[LV_VERSION];
  gStart.compilerVersion = int(version >> 24);
  gStart.javaVersion = int((version >> 16) & 0xFF);
  gStart.javaMinorVersion = int(version & 0xFFFF);
  jit_debug_printf("\n@@@@@@@@@@@@@@@@ InitializeJITCompiler @@@@@@@@@@@@@@@@\n");
  jit_debug_printf("    JAVA VERSION           : %d\n", gStart.javaVersion);
  jit_debug_printf("    JAVA MINOR VERSION     : %d\n", gStart.javaMinorVersion);
  jit_debug_printf("    COMPILER VERSION       : %d\n", gStart.compilerVersion);
  jit_debug_printf("    JIT VERSION            : %s\n", kJitVersionText);

  char reason[128] = "";
  bool lossless = false;
  uint32_t flag = 0;
  if (gStart.javaVersion != 45) {
    snprintf(reason, sizeof reason, "daru_java_version=%d must be 45", gStart.javaVersion);
  } else if (gStart.javaMinorVersion != 3) {
    snprintf(reason, sizeof reason, "daru_java_minor_version=%d must be 3", gStart.javaMinorVersion);
  } else if (gStart.compilerVersion != 6) {
    snprintf(reason, sizeof reason, "daru_compiler_version=%d is wrong", gStart.compilerVersion);
  } else if (!copyLinkVector(lv)) {
    snprintf(reason, sizeof reason, "get link vector failed");
  } else if ((flag = *variableOf(lv, LV_USE_LOSSLESS_QUICK_OPCODES)) != 1) {
    snprintf(reason, sizeof reason, "GET_UseLossLess=%d must be %d", int(flag), 1);
    lossless = true;
  }
  if (reason[0]) {
    if (lossless)
      fprintf(stderr,
              "\"Just-in-Time Compiler version %s\" cannot adapt to this Java Virtual Machine version %d-%d-%d "
              "(UseLosslessQuickOpcodes is %s). The reason is %s.\n",
              kJitVersionText, gStart.javaVersion, gStart.javaMinorVersion, gStart.compilerVersion,
              flag ? "TRUE" : "FALSE", reason);
    else
      fprintf(stderr,
              "\"Just-in-Time Compiler version %s\" cannot adapt to this Java Virtual Machine version %d-%d-%d. "
              "The reason is %s.\n",
              kJitVersionText, gStart.javaVersion, gStart.javaMinorVersion, gStart.compilerVersion, reason);
    fflush(stderr);
    gInterface = jit_interface_table{};
    return 1;
  }

  gStart.classJavaLangObject = *reinterpret_cast<ClassClass**>(uintptr_t(gInterface.lv[LV_CLASS_OBJECT]));
  jit_debug_init();
  debug_control_start_log(nullptr);
  read_inlining_options();
  learnProcessor();
  learnSystem();
  jit_debug_printf("    PROCESSOR TYPE         : %s\n", processorTypeName(gStart.processorType));
  jit_debug_printf("    OS TYPE                : %s\n", osTypeName(gStart.osType));
  jit_debug_printf("    PAGE SIZE              : %d byte\n", gStart.pageSize);
  jit_debug_printf("@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n\n");

  init_opc_tables();
  registry_init();
  jit_mem_init();
  if (!compile_lock_init()) {
    fprintf(stderr, "\"Just-in-Time Compiler version %s\" cannot allocate its compile lock.\n", kJitVersionText);
    gInterface = jit_interface_table{};
    return 1;
  }
  // Accepted: only now do the machine's vectors lead into the compiler, so
  // that a machine refused for want of memory walks its frames as before.
  writeExtendedVector(lv);
  // The emitter's tables.
  gen_util_init();
  cha_init();
  prepareLoadedClasses();
  gStart.unwindStack = (compileOptWord(2) & OPT2_UNWIND_STACK) != 0;
  writeBack(lv);
  gStart.attached = true;
  return 0;
}

}  // namespace

}  // namespace torvane

extern "C" int java_lang_Compiler_start(uint32_t* vector) { return torvane::start(vector); }

extern "C" char* jit_CompilerVersion(char* buffer, int length) {
  if (length > 0) strncpy(buffer, torvane::kJitVersionText, size_t(length));
  return buffer;
}
