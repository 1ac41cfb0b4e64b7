// The gate routine of a method without compiled code: its entry point
// pushes the method block and jumps to the gate helper, which compiles the
// method or runs it in the interpreter; the ten bytes before the entry do
// the same through the helper that also rebinds the caller's call.
#include "jit/torvane/vm/gen_gate.h"

#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstring>

namespace torvane {

namespace {

constexpr int kSlotGateCode = 147;
constexpr int kSlotBackpatchGateCode = 148;

uint8_t* putPushImm(uint8_t* p, uint32_t value) {
  *p++ = 0x68;
  memcpy(p, &value, 4);
  return p + 4;
}

// A jmp written at p that will run at address `at`.
uint8_t* putJmp(uint8_t* p, uint32_t at, uint32_t target) {
  *p++ = 0xE9;
  const uint32_t displacement = target - (at + 5);
  memcpy(p, &displacement, 4);
  return p + 4;
}

}  // namespace

int gen_gate(methodblock* mb) {
  auto* gate = static_cast<uint8_t*>(mb->gate_area);
  const uint32_t* helpers = get_ofs_table();
  if (!gate || !helpers[kSlotGateCode] || !helpers[kSlotBackpatchGateCode]) return 0;
  jit_code_printf("Generate Gate Routine for %s.%s%s\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))
    jit_code_printf("%s\n", (mb->fb.access & jvm::ACC_NATIVE) ? "ACC_NATIVE" : "ACC_ABSTRACT");
  uint8_t code[kGateAreaSize] = {};
  const uint32_t block = uint32_t(uintptr_t(mb));
  uint8_t* p = putPushImm(code, block);
  p = putJmp(p, uint32_t(uintptr_t(gate + (p - code))), helpers[kSlotBackpatchGateCode]);
  const int padding = kGateBackpatchSize - int(p - code);
  JIT_CHECK(padding >= 0);
  jit_code_printf("padding %d bytes\n", padding);
  p += padding;
  p = putPushImm(p, block);
  p = putJmp(p, uint32_t(uintptr_t(gate + (p - code))), helpers[kSlotGateCode]);
  const int size = int(p - code);
  jit_code_printf("generated codesize = %d\n", size);
  JIT_CHECK(size <= kGateCodeSize);
  jit_code_write(gate, code, sizeof code);
  mb->CompiledCode = gate + kGateBackpatchSize;
  mb->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
  return size;
}

void make_entry_stub(methodblock* mb) {
  if (!mb->gate_area) {
    void* area = jit_code_alloc(kGateAreaSize);
    if (!area) return;
    if (!jit_code_seal(area, kGateAreaSize)) {
      jit_code_free(area);
      return;
    }
    mb->gate_area = area;
  }
  gen_gate(mb);
}

}  // namespace torvane
