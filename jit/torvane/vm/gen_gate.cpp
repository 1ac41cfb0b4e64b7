// The gate routine of a method without compiled code: its entry point
// pushes the method block and jumps to the gate helper, which compiles the
// method or runs it in the interpreter; the ten bytes before the entry do
// the same through the helper that also rebinds the caller's call.
#include "jit/torvane/vm/gen_gate.h"

#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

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
  JIT_CHECK_TEXT(padding >= 0, "NOP_SZ >= 0");
  jit_code_printf("padding %d bytes\n", padding);
  p += padding;
  p = putPushImm(p, block);
  p = putJmp(p, uint32_t(uintptr_t(gate + (p - code))), helpers[kSlotGateCode]);
  const int size = int(p - code);
  jit_code_printf("generated codesize = %d\n", size);
  JIT_CHECK_TEXT(size <= kGateCodeSize, "codesize <= Gate_Code_Size");
  jit_code_write(gate, code, sizeof code);
  mb->CompiledCode = gate + kGateBackpatchSize;
  mb->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
  return size;
}

namespace {

// Gate areas come from slabs of code memory, each allocated and sealed
// once for kSlabAreas gates: a method's area costs a lock, where a block of
// its own cost an allocation and two changes of page state, some 0.3
// microseconds for each of the hundreds of methods a machine prepares. An
// area given back waits in a list for the next gate.
constexpr uint32_t kSlabAreas = 128;

std::mutex gSlabLock;
uint8_t* gSlabNext = nullptr;
uint8_t* gSlabEnd = nullptr;
std::vector<void*>* gFreeAreas = new std::vector<void*>;
std::set<const void*>* gSlabs = new std::set<const void*>;

void* takeGateArea() {
  std::lock_guard<std::mutex> lock(gSlabLock);
  if (!gFreeAreas->empty()) {
    void* area = gFreeAreas->back();
    gFreeAreas->pop_back();
    return area;
  }
  if (gSlabNext == gSlabEnd) {
    const uint32_t bytes = kSlabAreas * kGateAreaSize;
    void* slab = jit_code_alloc(bytes);
    if (!slab) return nullptr;
    if (!jit_code_seal(slab, bytes)) {
      jit_code_free(slab);
      return nullptr;
    }
    gSlabs->insert(slab);
    gSlabNext = static_cast<uint8_t*>(slab);
    gSlabEnd = gSlabNext + bytes;
  }
  void* area = gSlabNext;
  gSlabNext += kGateAreaSize;
  return area;
}

// Whether `area` lies in one of the slabs.
bool inSlab(const void* area) {
  auto it = gSlabs->upper_bound(area);
  if (it == gSlabs->begin()) return false;
  const auto* start = static_cast<const uint8_t*>(*std::prev(it));
  return static_cast<const uint8_t*>(area) < start + kSlabAreas * kGateAreaSize;
}

}  // namespace

void make_entry_stub(methodblock* mb) {
  if (!mb->gate_area) {
    void* area = takeGateArea();
    if (!area) return;
    mb->gate_area = area;
  }
  gen_gate(mb);
}

void free_entry_stub(methodblock* mb) {
  void* area = mb->gate_area;
  mb->gate_area = nullptr;
  if (!area) return;
  std::lock_guard<std::mutex> lock(gSlabLock);
  if (inSlab(area)) gFreeAreas->push_back(area);
}

}  // namespace torvane
