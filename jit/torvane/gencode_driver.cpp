// The per-method code generation driver.
#include "jit/torvane/gencode_driver.h"

#include "jit/torvane/jit_compctrl.h"
#include "jit/torvane/jit_debug_control.h"
#include "jit/torvane/jit_options.h"
#include "jit/torvane/pipeline.h"
#include "jit/torvane/register_committed_code.h"

#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kMethodInformationSize = 920;

const char* className(methodblock* mb) { return mb->fb.clazz->name; }

// The method's channels: the current ones when the control file's log
// decision traces the method, else none.
void copyChannelsIfLogged(methodinformation* minfo, methodblock* mb) {
  bool logged = debug_control_start_log(mb);
  for (int c = 0; c < kTraceChannels; ++c) minfo->channels[c] = logged ? jit_channel(c) : nullptr;
}

}  // namespace

void cc_block_alloc(void** out, methodinformation* owner, uint32_t size) {
  auto* block = static_cast<void**>(jit_mem_alloc(size + 4, MEM_COMPILED_METHOD));
  *out = nullptr;
  if (!block) return;
  auto** head = reinterpret_cast<void***>(&owner->committedCodeChain);
  if (!*head) {
    JIT_CHECK(size == sizeof_struct_committed_code());
    block[0] = nullptr;
    *head = block;
  } else {
    block[0] = (*head)[0];
    (*head)[0] = block;
  }
  *out = block + 1;
}

void bb_fill_words(void* area, uint32_t value, uint32_t size) {
  JIT_CHECK(size % 4 == 0);
  auto* words = static_cast<uint32_t*>(area);
  for (uint32_t i = 0; i < size / 4; ++i) words[i] = value;
}

void bb_zero_words(void* area, uint32_t size) { bb_fill_words(area, 0, size); }

void bb_zero_bytes(void* area, int32_t size) {
  JIT_CHECK(size >= 0);
  auto* p = static_cast<uint8_t*>(area);
  uint8_t* end = p + size;
  while (p < end && (uintptr_t(p) & 3)) *p++ = 0;
  for (; end - p >= 4; p += 4) *reinterpret_cast<uint32_t*>(p) = 0;
  while (p < end) *p++ = 0;
}

void cc_block_shrink(void* pointer, void* end) { jit_mem_shrink(static_cast<char*>(pointer) - 4, end); }

int gencode_driver_setup(methodinformation** pminfo, methodblock* mb, ExecEnv* ee) {
  int code = 0;
  methodinformation* minfo = *pminfo;
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  if (!pool) {
    fprintf(stderr, "JIT ERROR:");
    fprintf(stderr, "gencode_driver_setup,1,out of memory\n");
    fflush(stderr);
    code = 1;
  } else {
    if (!minfo) {
      minfo = static_cast<methodinformation*>(wmem_alloc(pool, kMethodInformationSize));
      minfo->method_attrib = 0;
    }
    minfo->owner = minfo;
    minfo->wsid = pool;
    minfo->wsid_method = nullptr;
    minfo->wsid_local = jit_wmem_create(0, 0);
    if (!minfo->wsid_local) {
      fprintf(stderr, "JIT ERROR:");
      fprintf(stderr, "gencode_driver_setup,3,out of memory\n");
      fflush(stderr);
      jit_wmem_destroy(pool);
      code = 3;
    }
  }
  if (code == 0) {
    minfo->n_reference = 0;
    minfo->mb_back_chain = mb;
    minfo->maxstack = mb->maxstack;
    minfo->nlocals = mb->nlocals;
    minfo->method_attrib |= MATTR_SETUP;
    new_inline_analysis(minfo, ee);
    minfo->wsid_method = jit_wmem_create(0, 0);
    if (!minfo->wsid_method) {
      fprintf(stderr, "JIT ERROR:");
      fprintf(stderr, "gencode_driver_setup,4,out of memory\n");
      fflush(stderr);
      jit_wmem_destroy(minfo->wsid_local);
      jit_wmem_destroy(minfo->wsid);
      code = 4;
    }
  }
  if (code != 0) {
    jit_gen_printf("Exitting(%d) from gencode_driver_setup\n", code);
    *pminfo = nullptr;
    return 1;
  }
  copyChannelsIfLogged(minfo, mb);
  JIT_CHECK(minfo->mb_back_chain == mb);
  *pminfo = minfo;
  return 0;
}

int JITGenNativeCode(methodblock* mb, methodinformation** pminfo, int level) {
  int pass = 0;
  int failure = -1;
  ExecEnv* ee = jvmCurrentEnv();
  jit_code_printf("Entering JITGenNativeCode: %s/%s%s (ee=%x)\n", className(mb), mb->fb.name, mb->fb.signature,
                  unsigned(uintptr_t(ee)));
  if (jit_channel(CH_MAP))
    jit_code_printf("$FILE\t%s\tCLASS\t%s\tMETHOD\t%s\tSIGNATURE\t%s\n",
                    mb->fb.clazz->source_name ? mb->fb.clazz->source_name : "", className(mb), mb->fb.name,
                    mb->fb.signature);
  jit_code_printf("ClassName=%s Method=0x%x MethodName=%s Signature=%s, Codeptr=0x%x, ", className(mb),
                  unsigned(uintptr_t(mb)), mb->fb.name, mb->fb.signature, unsigned(uintptr_t(mb->code)));
  jit_code_printf("CodeLength=%d, Offset=%d, Args=%d, Nlocals=%d, MaxStack=%d, Access=0x%x (%s)\n",
                  mb->code_length, int(mb->fb.u.offset), mb->args_size, mb->nlocals, mb->maxstack,
                  mb->fb.access, (mb->fb.access & jvm::ACC_STATIC) ? "static" : "virtual");
  jit_debug_printf("COMPILE : %s %s {%s}\n", mb->fb.name, mb->fb.signature, className(mb));
  if (gDebug.level > 9 && (gDebug.status & ~0x200u) != 0)
    jit_debug_printf("IIIII A  : %s %s {%s}\n", mb->fb.name, mb->fb.signature, className(mb));

  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) {
    jit_debug_printf("Exitting from JITGenNativeCode\n");
    return 0;
  }
  if (level < 2) {
    jit_code_printf("Start compilation %s/%s with opt=%d\n", className(mb), mb->fb.name, level);
    fprintf(stderr, "Start compilation %s/%s with opt=%d\n", className(mb), mb->fb.name, level);
    fflush(stderr);
    jit_gen_printf("Start compilation with opt=%d\n", level);
  }
  methodinformation* caller = *pminfo;
  if (gencode_driver_setup(pminfo, mb, ee) != 0) {
    jit_gen_printf("Exitting PASS %d", pass);
    jit_gen_printf(" of JITGenNativeCode (opt=%d)\n", level);
    return 1;
  }
  methodinformation* minfo = *pminfo;
  JIT_CHECK(minfo == caller || !caller);
  ++minfo->n_reference;
  if (!(mb->fb.access & jvm::ACC_NATIVE)) {
    JIT_CHECK(minfo->owner->rejit_info == nullptr);
    minfo->owner->rejit_info = static_cast<void**>(wmem_alloc(minfo->wsid, sizeof(void*)));
    *minfo->owner->rejit_info = nullptr;
    minfo->owner->ownsRejit = true;
  }
  if ((compileOptWord(1) & OPT1_NBCOPT) || level < 2)
    minfo->method_attrib |= MATTR_NBCOPT;
  else
    minfo->method_attrib &= ~MATTR_NBCOPT;
  if (level == 0)
    minfo->method_attrib |= MATTR_LEVEL0;
  else
    minfo->method_attrib &= ~MATTR_LEVEL0;
  if (gOptions.skipLevel > 3 && skipFilterMatches(className(mb), mb->fb.name)) {
    minfo->method_attrib |= uint32_t(gOptions.skipLevel) & 0xFF;
    if (gOptions.skipLevel == SKIP_NBCOPT) {
      printf("Stopped Optimizing [%s][%s]\n", className(mb), mb->fb.name);
      minfo->method_attrib |= MATTR_NBCOPT;
    }
  }
  minfo->method_attrib &= ~MATTR_QUADRUPLE;
  minfo->method_attrib |= 0x00200000 | 0x00040000;
  copyChannelsIfLogged(minfo, mb);

  pass = 1;
  // Only the front end stands in the pipeline yet: whatever it answers, the
  // attempt ends after it, as a failure of the phase that is missing.
  if (first_path(minfo, ee, 0) == 0) failure = 0;

  jit_wmem_destroy(minfo->wsid_local);
  minfo->wsid_local = nullptr;
  minfo->rejit_info = nullptr;
  release_method_information(minfo);
  jit_debug_hook();
  jit_gen_printf("Exitting PASS %d", pass);
  if (failure != -1) jit_gen_printf("-%d", failure);
  jit_gen_printf(" of JITGenNativeCode (opt=%d)\n", level);
  return 1;
}

}  // namespace torvane
