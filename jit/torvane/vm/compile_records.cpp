// Compile control's records that the other rooms use: how the thread's last
// compile ended and the time of each phase, the blocks chained to a
// method's committed code, the stack of compile contexts, the invokers of a
// prepared and of a failed method, and the installation of a hand-written
// code range as a method's compiled code.
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

std::atomic<uint64_t> gPhaseMicros[kCompilePhases];
thread_local gen_outcome tOutcome;
thread_local compile_context* tContexts = nullptr;

constexpr uint32_t kGlueMark = 0x10000000u;

void chainBlock(void** block, methodinformation* owner, uint32_t size) {
  auto** head = reinterpret_cast<void***>(&owner->committedCodeChain);
  if (!*head) {
    JIT_CHECK(size == sizeof_struct_committed_code());
    block[0] = nullptr;
    *head = block;
  } else {
    block[0] = (*head)[0];
    (*head)[0] = block;
  }
}

bool isNative(methodblock* mb) { return (mb->fb.access & jvm::ACC_NATIVE) != 0; }
bool isAbstract(methodblock* mb) { return (mb->fb.access & jvm::ACC_ABSTRACT) != 0; }
bool isSynchronized(methodblock* mb) { return (mb->fb.access & jvm::ACC_SYNCHRONIZED) != 0; }

// The machine's native-invoker lookup, or the fallback when it has none.
jvm::invoker_t nativeInvoker(methodblock* mb, int flag, jvm::invoker_t fallback) {
  auto lookup = xvEntry<jvm::invoker_t(ExecEnv*, methodblock*, int)>(jvm::XV_NATIVE_INVOKER_LOOKUP);
  jvm::invoker_t found = lookup(jvmCurrentEnv(), mb, flag);
  return found ? found : fallback;
}

}  // namespace

// ---------------------------------------------------------------- outcome and phases

gen_outcome last_gen_outcome() { return tOutcome; }
void set_gen_outcome(const gen_outcome& outcome) { tOutcome = outcome; }

const char* compile_phase_name(int phase) {
  static const char* const kNames[kCompilePhases] = {"setup", "front end", "bytecode optimiser", "quadruples",
                                                      "code generation"};
  return phase >= 0 && phase < kCompilePhases ? kNames[phase] : "?";
}

uint64_t compile_phase_micros(int phase) {
  return phase >= 0 && phase < kCompilePhases ? gPhaseMicros[phase].load() : 0;
}

void add_compile_phase_micros(int phase, uint64_t micros) {
  if (phase >= 0 && phase < kCompilePhases) gPhaseMicros[phase] += micros;
}

const char* gen_outcome_reason(const gen_outcome& outcome) {
  if (outcome.jumped) return "abandoned by a long jump";
  if (!outcome.failed) return nullptr;
  switch (outcome.pass) {
    case 0: return "compile setup";
    case 1: return "front end";
    case 2: return "bytecode optimiser";
    case 3: return outcome.failure == 0 ? "stack mapping" : outcome.failure == 100 ? "block order" : "quadruple phase";
    case 4: return "code generation";
    default: return "unknown step";
  }
}

// ---------------------------------------------------------------- blocks of committed code

void cc_block_alloc(void** out, methodinformation* owner, uint32_t size) {
  auto* block = static_cast<void**>(jit_mem_alloc(size + 4, MEM_COMPILED_METHOD));
  *out = nullptr;
  if (!block) return;
  chainBlock(block, owner, size);
  *out = block + 1;
}

void cc_code_block_alloc(void** out, methodinformation* owner, uint32_t size) {
  *out = nullptr;
  // The committed-code record heads the chain and is never code.
  JIT_CHECK(owner->committedCodeChain != nullptr);
  auto* block = static_cast<void**>(jit_code_alloc(size + 4));
  if (!block) return;
  jit_code_open_write(block, size + 4);
  chainBlock(block, owner, size);
  *out = block + 1;
}

void cc_code_block_close(void* pointer, uint32_t size) {
  jit_code_close_write(static_cast<char*>(pointer) - 4, size + 4);
}

void cc_block_shrink(void* pointer, void* end) { jit_mem_shrink(static_cast<char*>(pointer) - 4, end); }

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

// ---------------------------------------------------------------- compile contexts

compile_context* current_compile_context() { return tContexts; }

void push_compile_context(compile_context* ctx) {
  memset(ctx, 0, sizeof *ctx);
  ctx->prev = tContexts;
  tContexts = ctx;
  ctx->reserved[0] = uint32_t(uintptr_t(jit_wmem_newest()));
}

void pop_compile_context(compile_context* ctx) {
  tContexts = ctx->prev;
  threadMemory().longJumpTarget = tContexts ? tContexts->jumpBuffer : nullptr;
}

// ---------------------------------------------------------------- invokers and glue

jvm::invoker_t prepared_invoker(methodblock* mb) {
  if (isAbstract(mb)) return mb->invoker;
  if (isNative(mb)) {
    if (!mb->invoker) return mb->invoker;
    if (mb->invoker == lvInvoker(jvm::LV_LAZY_NATIVE_INVOKER)) return xvInvoker(jvm::XV_LAZY_NATIVE_REPLACEMENT);
    if (isSynchronized(mb)) return xvInvoker(jvm::XV_NATIVE_INVOKER_SYNC);
    return nativeInvoker(mb, 1, xvInvoker(jvm::XV_NATIVE_INVOKER));
  }
  int base = jvm::XV_COMPILE_INVOKER + (mb->exception_table_length ? 2 : 0);
  return xvInvoker(base + (isSynchronized(mb) ? 1 : 0));
}

jvm::invoker_t failed_invoker(methodblock* mb) {
  if (isNative(mb) || isAbstract(mb)) {
    if (!mb->invoker) return mb->invoker;
    if (mb->invoker == xvInvoker(jvm::XV_LAZY_NATIVE_REPLACEMENT)) return lvInvoker(jvm::LV_LAZY_NATIVE_INVOKER);
    if (isSynchronized(mb)) return lvInvoker(jvm::LV_NATIVE_INVOKER_SYNC);
    return nativeInvoker(mb, 0, lvInvoker(jvm::LV_NATIVE_INVOKER));
  }
  if (mb->exception_table_length)
    return xvInvoker(isSynchronized(mb) ? jvm::XV_INVOKER_EXC_SYNC : jvm::XV_INVOKER_EXC);
  return lvInvoker(isSynchronized(mb) ? jvm::LV_INVOKER_SYNC : jvm::LV_INVOKER);
}

namespace {

// The stack-offset table of a hand-written range: each frame's return
// address is a key with its words, the byte after it a key back to none
// (a lookup takes the greatest key not above the address).
void* glueFrameTable(methodinformation* owner, const void* codeStart, const glue_frame* frames, int count) {
  std::vector<glue_frame> sorted(frames, frames + count);
  std::sort(sorted.begin(), sorted.end(),
            [](const glue_frame& a, const glue_frame& b) { return a.returnAddress < b.returnAddress; });
  const uint32_t keys = uint32_t(count) * 2;
  void* block = nullptr;
  cc_block_alloc(&block, owner, 8 + keys * 2 + keys);
  if (!block) return nullptr;
  auto* table = static_cast<uint8_t*>(block);
  auto* keyAt = reinterpret_cast<uint16_t*>(table + 8);
  uint8_t* values = table + 8 + keys * 2;
  table[0] = 2;  // key width
  table[1] = 1;  // value width
  table[2] = table[3] = 0;
  const uint32_t valuesWord = uint32_t(uintptr_t(values));
  memcpy(table + 4, &valuesWord, 4);
  for (uint32_t i = 0; i < uint32_t(count); ++i) {
    const auto offset = uintptr_t(sorted[i].returnAddress) - uintptr_t(codeStart);
    JIT_CHECK(offset < 0xFFFF);
    keyAt[2 * i] = uint16_t(offset);
    keyAt[2 * i + 1] = uint16_t(offset + 1);
    values[2 * i] = sorted[i].words;
    values[2 * i + 1] = 0;
  }
  return table;
}

}  // namespace

bool install_glue(methodblock* mb, void* codeStart, void* codeEnd, void* compiledEntry, const glue_frame* frames,
                  int count, uint32_t glue, jvm::invoker_t invoker) {
  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) return false;
  compile_context ctx;
  push_compile_context(&ctx);
  ctx.mb = mb;
  methodinformation owner;
  memset(&owner, 0, sizeof owner);
  committed_code* cc = nullptr;
  cc_block_alloc(reinterpret_cast<void**>(&cc), &owner, sizeof_struct_committed_code());
  if (!cc) {
    pop_compile_context(&ctx);
    return false;
  }
  if (glue) ctx.glue = (glue & 0xFFFFFF) | kGlueMark;
  // Without room for the table the range is walked as having its return
  // address on top everywhere.
  if (count > 0) ctx.frameDescription = glueFrameTable(&owner, codeStart, frames, count);
  register_committed_code0(cc, mb, codeStart, codeEnd, nullptr);
  mb->CompiledCodeFlags = (mb->CompiledCodeFlags & ~CCF_GLUE_KIND_MASK) | (4u << 8) | CCF_COMPILED;
  mb->CompiledCode = compiledEntry;
  mb->invoker = invoker;
  mb->fb.access |= jvm::ACC_MACHINE_COMPILED | 0x1000;
  pop_compile_context(&ctx);
  return true;
}

}  // namespace torvane
