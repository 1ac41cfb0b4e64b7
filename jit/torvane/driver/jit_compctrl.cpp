// Compile control.
#include "jit/torvane/driver/jit_compctrl.h"

#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/frontend/resolve_methods.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/triv_invoke.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gen_gate.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/revoke.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_generators.h"

#include <cstring>

namespace torvane {
namespace {

using jvm::jit_last_frame;

ExecEnv* volatile ee_daru = nullptr;
volatile int count_daru = 0;


const char* nameOfClass(methodblock* mb) { return mb->fb.clazz->name; }

bool isNative(methodblock* mb) { return (mb->fb.access & jvm::ACC_NATIVE) != 0; }
bool isAbstract(methodblock* mb) { return (mb->fb.access & jvm::ACC_ABSTRACT) != 0; }

// A compile may start inside another one on the same thread (Java code
// that pre-resolution runs, such as an exception's constructor, is
// compiled too): the pools older than its start are the outer compile's.
w_pool_ctrl* poolMark(const compile_context* ctx) { return reinterpret_cast<w_pool_ctrl*>(uintptr_t(ctx->reserved[0])); }

void setJumpTarget(compile_context* ctx, jmp_buf* target) {
  ctx->jumpBuffer = target;
  threadMemory().longJumpTarget = target;
}

int answerForCompiled(methodblock* mb, uint32_t transfer) {
  if (!transfer) return JIT_SUCCESS_RETURN;
  return transfer_point_matches(mb, transfer) ? JIT_SUCCESS_RETURN : JIT_FAIL_RETURN;
}

bool exceptionIsThreadDeath(ExecEnv* ee) {
  if (!ee->exc) return false;
  auto* mt = static_cast<jvm::MethodTable*>(static_cast<jvm::HObject*>(ee->exc)->methods);
  return mt && strcmp(mt->classdescriptor->name, "java/lang/ThreadDeath") == 0;
}

void prepareMethod(methodblock* mb) {
  mb->CompiledCodeFlags = 0;
  if (strcmp(mb->fb.name, "<clinit>") != 0) mb->invoker = prepared_invoker(mb);
  make_entry_stub(mb);
}

void writeHistoryAfter(methodblock* mb, void* code, uint32_t size) {
  if (compileOptWord(1) & OPT1_COMPILING) {
    printf("%08X  [%s][%s]\n", unsigned(uintptr_t(code)), nameOfClass(mb), mb->fb.name);
    if (gOptions.history) {
      fprintf(gOptions.history, "%08X  %8.8x [%s][%s] %s\n", unsigned(uintptr_t(code)), size, nameOfClass(mb),
              mb->fb.name, mb->fb.signature);
      fflush(gOptions.history);
    }
  }
}

// The level loop: levels 2, 1 and 0 until an attempt succeeds.
int levelLoop(methodblock* mb, prt_table* prt, ExecEnv* ee, uint32_t transfer) {
  methodinformation minfo;
  memset(&minfo, 0, sizeof minfo);
  minfo.mb_back_chain = mb;
  minfo.prt = prt;
  jit_debug_select_method(&minfo, nameOfClass(mb), mb->fb.name);
  jit_gen_printf("\n################ method: %s.%s%s ################\n", nameOfClass(mb), mb->fb.name,
                 mb->fb.signature);
  minfo.method_attrib = 0;
  minfo.committedCodeChain = nullptr;
  minfo.want_call_site_table = 0;
  if (compileOptWord(1) & OPT1_COMPILING) {
    printf("Compiling [%s][%s]\n", nameOfClass(mb), mb->fb.name);
    if (gOptions.history) {
      fprintf(gOptions.history, "Compiling %08X [%s][%s] %s\n", unsigned(uintptr_t(mb)), nameOfClass(mb),
              mb->fb.name, mb->fb.signature);
      fflush(gOptions.history);
    }
  }
  if (profilingFlags()[1] & 0x2000) jvmReportEvent(2013, mb);
  minfo.transferRequest = transfer;
  if (transfer) minfo.method_attrib |= MATTR_MMI_TRANSFER;

  committed_code* cc = nullptr;
  cc_block_alloc(reinterpret_cast<void**>(&cc), &minfo, sizeof_struct_committed_code());
  if (!cc) return JIT_FAIL_RETURN;
  compile_context* ctx = current_compile_context();
  jmp_buf* outer = ctx->jumpBuffer;
  jmp_buf guard;
  setJumpTarget(ctx, &guard);

  volatile int answer = JIT_FAIL_RETURN;
  volatile int level = 2;
  const int floor = 0;
  const uint32_t batches = jit_code_batch_depth();
  const size_t windows = jit_code_window_depth();
  while (answer == JIT_FAIL_RETURN && level >= floor) {
    minfo.attempt = nullptr;
    if (setjmp(guard) != 0) {
      jit_rt_printf("Failed longjmp by Thread EE=%x [%s/%s]\n", unsigned(uintptr_t(ee)), nameOfClass(mb),
                    mb->fb.name);
      jit_code_close_windows_above(windows);
      jit_code_end_batches_above(batches);
      // The pre-resolution table serves the next level too (and is freed
      // once, when the compile ends).
      jit_compile_cleanup(ee, static_cast<w_pool_ctrl*>(prt->pool));
      minfo.wsid = minfo.wsid_local = minfo.wsid_method = minfo.bb_locals_pool = nullptr;
      minfo.rejit_info = nullptr;
      level = level - 1;
      continue;
    }
    methodinformation* pminfo = &minfo;
    cha_hand_over_sites(nullptr);
    int result = (isNative(mb) || isAbstract(mb)) ? JITGenNativeCode_glue(mb, &pminfo)
                                                   : JITGenNativeCode(mb, &pminfo, level);
    if (result == 0) {
      register_committed_code0(cc, mb, ctx->codeStart, ctx->codeEnd, &minfo);
      cha_confirm_sites(cha_take_sites(), mb, ctx->codeStart);
      if (minfo.method_attrib & MATTR_MMI_TRANSFER) mb->CompiledCodeFlags |= jvm::kCompiledTransferPoint;
      uint32_t* profiling = profilingFlags();
      if (profiling[0] && (profiling[0] & 0x80)) {
        uint32_t record[5] = {uint32_t(uintptr_t(ee)), uint32_t(uintptr_t(ctx->codeStart)),
                              uint32_t(uintptr_t(ctx->codeEnd) - uintptr_t(ctx->codeStart)), 0, 0};
        lvEntry<void(const uint32_t*)>(jvm::LV_REPORT_COMPILED)(record);
      }
      mb->CompiledCodeFlags |= CCF_COMPILED;
      mb->CompiledCode = ctx->compiledEntry;
      // Another thread may have taken the method's invoker word for a call
      // just before this compile ends (a compiled caller in the interpreter
      // gate, an interpreted one about to call the compile-triggering
      // invoker) and call it after: the word always stays a callable
      // invoker. Code without an invoker of its own keeps the machine's
      // interpreter invoker, which the machine takes for "run the compiled
      // code" once the method is marked compiled.
      mb->invoker = ctx->invoker ? ctx->invoker : failed_invoker(mb);
      mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
      answer = JIT_SUCCESS_RETURN;
      break;
    }
    JIT_CHECK(result == JIT_FAIL_RETURN);
    level = (minfo.method_attrib & MATTR_NO_RETRY) ? floor - 1 : level - 1;
  }
  // This frame's guard ends here.
  setJumpTarget(ctx, outer);
  if (answer == JIT_FAIL_RETURN) {
    // Nothing of the failed attempts stays: the method's chain of code
    // blocks (its committed-code record first) goes back to the allocator.
    for (void* block = static_cast<char*>(static_cast<void*>(cc)) - 4; block;) {
      void* next = *static_cast<void**>(block);
      jit_mem_free(block);
      block = next;
    }
    // The exception table's copy in block numbers lived in that chain.
    if (mb->exception_table_length > 0) mb->exception_table[0].compiled_CatchFrame = nullptr;
  }
  if (answer == JIT_SUCCESS_RETURN) {
    writeHistoryAfter(mb, mb->CompiledCode, uint32_t(uintptr_t(ctx->codeEnd) - uintptr_t(ctx->codeStart)));
    if (!isNative(mb) && !isAbstract(mb) && minfo.wsid) release_method_information(&minfo);
  }
  if (profilingFlags()[1] & 0x4000) jvmReportEvent(2014, mb);
  return answer;
}

}  // namespace

bool transfer_point_matches(methodblock* mb, uint32_t position) {
  if (!(mb->fb.access & jvm::ACC_MACHINE_COMPILED) || !(mb->CompiledCodeFlags & jvm::kCompiledTransferPoint))
    return false;
  const mmi2jit_info* info = mmi2jit_info_of(mb);
  return info && info->bwdj_addr_tpentry == position;
}

bool compile_lock_init() {
  uint32_t size = lvEntry<uint32_t()>(jvm::LV_SYSMON_SIZE)();
  gStart.compileLock = jit_mem_alloc(size, MEM_ATTACH);
  if (!gStart.compileLock) return false;
  xvEntry<void(void*)>(jvm::XV_SYSMON_INIT)(gStart.compileLock);
  ee_daru = nullptr;
  count_daru = 0;
  return true;
}

void compile_lock_enter(ExecEnv* ee) { jvmSysmonEnter(ee, gStart.compileLock); }
void compile_lock_leave(ExecEnv* ee) { jvmSysmonExit(ee, gStart.compileLock); }

void release_method_information(methodinformation* minfo) {
  JIT_CHECK(minfo->n_reference >= 1);
  if (minfo->n_reference > 1) {
    --minfo->n_reference;
    return;
  }
  if (gDebug.level > 9 && (gDebug.status & 0x80000000u) && minfo->channels[CH_DEBUG])
    jit_method_debug_printf(minfo, "IIIII D  : %s %s {%s}\n", minfo->mb_back_chain->fb.name,
                            minfo->mb_back_chain->fb.signature, minfo->mb_back_chain->fb.clazz->name);
  if (minfo->wsid_method) jit_wmem_destroy(minfo->wsid_method);
  minfo->wsid_method = nullptr;
  if (minfo->bb_locals_pool) jit_wmem_destroy(minfo->bb_locals_pool);
  minfo->bb_locals_pool = nullptr;
  JIT_CHECK(minfo->wsid != nullptr);
  w_pool_ctrl* pool = minfo->wsid;
  minfo->wsid = nullptr;
  // The record itself may live in the pool it frees.
  jit_wmem_destroy(pool);
}

void jit_compile_cleanup(ExecEnv* ee, w_pool_ctrl* keep) {
  compile_context* ctx = current_compile_context();
  jit_last_frame* marker = ctx ? ctx->frameMarker : nullptr;
  // Frames of compiled code that the abandoned compile left on the list.
  while (ee->last_frame && ee->last_frame != marker && ctx) {
    jit_last_frame* record = jlf_of_link(ee->last_frame);
    void* slot = reinterpret_cast<void*>(uintptr_t(record->ret_slot) & ~uintptr_t(3));
    if (committed_code* cc = slot ? find_committed_code(*static_cast<void**>(slot)) : nullptr)
      deregister_committed_code(cc);
    ee->last_frame = reinterpret_cast<jit_last_frame*>(uintptr_t(record->prev) & ~uintptr_t(3));
  }
  if (ctx && ee->last_frame != marker)
    jit_internal_error("GET_JLF_JF((struct jit_last_frame*)ee->jit_ee.last_frame) == dummy_root", __FILE__, __LINE__);
  if (ctx)
    jit_wmem_free_newer(poolMark(ctx), keep);
  else
    jit_wmem_free_all();
}

namespace {

// The compile from compiled code is compile control's: its helper slot is
// filled when the library loads, as the run time's own slots are.
struct fast_compile_slot {
  fast_compile_slot() {
    jit_helper_table[kHelperFastCompile] = uint32_t(uintptr_t(reinterpret_cast<void*>(&ofs_jit_fast_compile)));
  }
} gFastCompileSlot;

}  // namespace

extern "C" int ofs_jit_fast_compile(methodblock* mb, ExecEnv* ee, uint32_t transfer) {
  committed_code reserved;
  memset(&reserved, 0, sizeof reserved);
  debug_control_check_point(mb, CP_JIT_FAST_COMPILE);
  if (jvm::exceptionOccurred(ee) || ((compileOptWord(2) & OPT2_NMMI2JIT) && transfer)) {
    mb->invoker = prepared_invoker(mb);
    return JIT_FAIL_RETURN;
  }
  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) return answerForCompiled(mb, transfer);

  jit_rt_printf("Lock semaphore by Thread EE=%x [%s/%s]\n", unsigned(uintptr_t(ee)), nameOfClass(mb), mb->fb.name);
  compile_context ctx;
  push_compile_context(&ctx);
  ctx.mb = mb;
  ctx.frameMarker = ee->last_frame;
  register_committed_code0(&reserved, mb, mb, mb, nullptr);

  // The record the compile entry pushed comes from compiled code; this one
  // copies its saved frame word.
  jit_last_frame* entryRecord = jlf_of_link(ee->last_frame);
  JIT_CHECK(!entryRecord || (uintptr_t(entryRecord->ret_slot) & 1));
  jit_last_frame record;
  jlf_push(ee, &record, entryRecord ? reinterpret_cast<void*>(uintptr_t(entryRecord->ret_slot) & ~3u) : nullptr,
           nullptr);
  ctx.frameMarker = ee->last_frame;
  uint32_t oldMode = fi_set_mode(ee, jvm::EXECMODE_JITCOMPILE);

  prt_table prt;
  jmp_buf guard;
  setJumpTarget(&ctx, &guard);
  // The compile's code writes (the blocks placed, written and sealed, the
  // stubs of classes its resolution prepares) are one batch: a page changes
  // access once for the compile.
  const uint32_t batches = jit_code_batch_depth();
  const size_t windows = jit_code_window_depth();
  jit_code_begin_batch();
  volatile int answer = JIT_FAIL_RETURN;
  volatile bool lockHeld = false;
  // Compiled by another thread while this one waited for the lock: a
  // transfer request it cannot serve is declined, the method stays compiled.
  volatile bool compiledMeanwhile = false;
  int jumped = setjmp(guard);
  if (jumped == 0) {
    preresolve_table_clear(&prt);
    debug_control_check_point(mb, CP_PRE_RESOLVE);
    resolve_methods(mb, &prt, ee);
    compile_lock_enter(ee);
    lockHeld = true;
    JIT_CHECK(ee_daru == nullptr || ee_daru == ee);
    if (ee_daru == nullptr) JIT_CHECK(count_daru == 0);
    count_daru = count_daru + 1;
    ee_daru = ee;
    if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) {
      compiledMeanwhile = true;
      answer = answerForCompiled(mb, transfer);
    } else {
      jit_rt_printf("Execute fast compile by Thread EE=%x\n", unsigned(uintptr_t(ee)));
      if (gOptions.skipLevel == SKIP_OFF && skipFilterMatches(nameOfClass(mb), mb->fb.name)) {
        printf("Skipped Compiling [%s][%s]\n", nameOfClass(mb), mb->fb.name);
        fflush(stdout);
        answer = JIT_FAIL_RETURN;
      } else {
        answer = levelLoop(mb, &prt, ee, transfer);
      }
    }
  } else {
    jit_rt_printf("Failed preresolve longjmp=%d, by Thread EE=%x [%s/%s]\n", jumped, unsigned(uintptr_t(ee)),
                  nameOfClass(mb), mb->fb.name);
    jit_code_close_windows_above(windows);
    jit_code_end_batches_above(batches + 1);
    mb->invoker = prepared_invoker(mb);
    answer = JIT_FAIL_RETURN;
  }
  setJumpTarget(&ctx, nullptr);
  if (lockHeld) {
    if (answer == JIT_FAIL_RETURN || jvm::exceptionOccurred(ee))
      jit_rt_printf("ret=%s, exception=%s by Thread EE=%x [%s/%s]\n", answer == JIT_FAIL_RETURN ? "FAIL" : "SUCC",
                    jvm::exceptionOccurred(ee) ? "ExcOcc" : "NoExc", unsigned(uintptr_t(ee)), nameOfClass(mb),
                    mb->fb.name);
    if (answer == JIT_SUCCESS_RETURN && jvm::exceptionOccurred(ee)) JIT_CHECK(exceptionIsThreadDeath(ee));
    if (answer == JIT_FAIL_RETURN && !compiledMeanwhile) {
      JIT_CHECK(!(mb->fb.access & jvm::ACC_MACHINE_COMPILED));
      mb->invoker = failed_invoker(mb);
      install_interpreter_gate(mb);
    }
    count_daru = count_daru - 1;
    if (count_daru == 0) ee_daru = nullptr;
    compile_lock_leave(ee);
  }
  // The compiled code runs from sealed pages only.
  jit_code_end_batches_above(batches);
  // After a long jump every pool of the thread is freed below, this one too.
  if (jumped == 0) preresolve_table_free(&prt);
  jit_compile_cleanup(ee);
  bool keepMode = answer == JIT_FAIL_RETURN || isNative(mb);
  fi_set_mode(ee, keepMode ? oldMode : jvm::EXECMODE_COMPILED);
  pop_compile_context(&ctx);
  jlf_pop(ee, &record);
  deregister_committed_code(&reserved);
  jit_rt_printf("Unlock semaphore by Thread EE=%x [%s/%s]\n", unsigned(uintptr_t(ee)), nameOfClass(mb), mb->fb.name);
  return answer;
}

// Called by the compile entry and the gate codes with the environment's
// compiled-frame record pushed around the compile (the slot of the return
// address into the caller and the caller's frame pointer).
extern "C" int jit_compile_entry_c(methodblock* mb, uint32_t transfer, void* retSlot, void* frameValue) {
  ExecEnv* ee = jvmCurrentEnv();
  jit_last_frame record;
  jlf_push(ee, &record, retSlot, frameValue);
  int answer = ofs_jit_fast_compile(mb, ee, transfer);
  jlf_pop(ee, &record);
  return answer;
}

asm(R"(
    .text
    .intel_syntax noprefix
    .globl compile_entry
    .type compile_entry, @function
compile_entry:
    # EAX = method block, ESI = transfer request; every register comes
    # back as it was, the zero flag set when the method compiled.
    push ebp
    mov ebp, esp
    push eax
    push ebx
    push ecx
    push edx
    push esi
    push edi
    # Commit the guard pages before the compile needs them.
    mov ecx, [esp-0x1000]
    mov ecx, [esp-0x2000]
    mov ecx, [esp-0x3000]
    mov ecx, [esp-0x4000]
    and esp, -16
    lea ecx, [ebp+4]
    push dword ptr [ebp]
    push ecx
    push esi
    push eax
    call jit_compile_entry_c
    lea esp, [ebp-24]
    test eax, eax
    pop edi
    pop esi
    pop edx
    pop ecx
    pop ebx
    pop eax
    pop ebp
    ret
    .size compile_entry, .-compile_entry
    .att_syntax prefix
)");

void prepare_class(ClassClass* cb, int atStart) {
  jit_debug_printf("/* ============================================================================ */\n");
  jit_debug_printf("    CLASS: %s is entering into InitializeForCompiler\n", cb->name);
  jit_debug_printf("/* ============================================================================ */\n");
  jit_debug_printf("Loaded class: %s, n_methods=%d\n", cb->name, cb->methods_count);
  ExecEnv* ee = jvmCurrentEnv();
  jvmMonitorEnter(ee, cb);
  if (alloc_method_records(cb)) {
    int row = (compileOptWord(3) & OPT3_NBUILTIN) ? -1 : replacement_row(cb);
    // The entry stubs and gates of the methods share pages: each page
    // changes access once for the class.
    code_write_batch batch;
    for (int i = 0; i < cb->methods_count; ++i) {
      methodblock* mb = &cb->methods[i];
      debug_control_check_point(mb, CP_COMPCTRL_1);
      int entry = replacement_entry(row, mb);
      if (entry < 0 || (gOptions.skipLevel == SKIP_NBUILTIN && skipFilterMatches(cb->name, mb->fb.name)))
        prepareMethod(mb);
      else
        replacement_apply(mb, row, entry);
    }
  } else {
    // Without work memory the class's methods keep the machine's invokers.
    fprintf(stderr, "JIT MEMORY: no method records for class %s; its methods run interpreted\n", cb->name);
    fflush(stderr);
  }
  jvmMonitorExit(ee, cb);
  triv_classify_class(cb);
  fflush(stdout);
  cha_add_class(cb, atStart);
}

void class_prepared_callback(ClassClass* cb) { prepare_class(cb, 0); }

void class_free_callback(ClassClass* cb) {
  jit_debug_printf("GCGCGCGCGC FREECLASS: %s GCGCGCGCGCGCGCGCGCCGCGCGGCGC\n", cb->name);
  if (!(cb->flags & jvm::CCF_Linked)) return;
  jit_debug_printf("           cbJitMemoryBlock=%x, cbMethodsCount=%d\n", 0u, cb->methods_count);
  jit_debug_printf("DEREGISTER CB: %s\n", cb->name);
  revoke_committed_codes(cb);
  cha_remove_class(cb);
  for (int i = 0; i < cb->methods_count; ++i) {
    cb->methods[i].CompiledCode = nullptr;
    cb->methods[i].CompiledCodeInfo = nullptr;
    // A gate area the compiler made goes back with its class.
    free_entry_stub(&cb->methods[i]);
  }
}

}  // namespace torvane
