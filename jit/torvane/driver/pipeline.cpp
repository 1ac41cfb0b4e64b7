// The code generation pipeline's entries in their smallest form (see
// pipeline.h).
#include "jit/torvane/vm/pipeline.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_resolver.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// Inlining limits; only a value above 0 replaces the built-in one.
int gInlineLimits[4] = {4, 10, 10, 128};

}  // namespace

int has_cpuid() {
  uint32_t before, after;
  __asm__ volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl $0x200000, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl\n\t"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
  return ((before ^ after) & 0x200000) ? 1 : 0;
}

uint32_t cpu_signature() {
  uint32_t eax = 1, ebx, ecx = 0, edx;
  __asm__ volatile("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
  return (eax & 0xFF0) | (edx & ((1u << 23) | (1u << 15)));
}

int is_call_quadruple(const codeattribute* cattr) {
  const uint32_t opc = Get_OPC(cattr->op);
  const uint16_t subop = cattr->operand;
  switch (opc) {
    case OPC_NEW:
    case OPC_NEWARRAY:
    case OPC_ANEWARRAY:
    case OPC_MULTIANEWARRAY:
    case OPC_CLSINITIALIZE:
      return 1;
    case OPC_LOP2:
      // An int operand pair is multiplied and divided in line.
      if (unitType(cattr->q.first) == TP_INT && unitType(cattr->q.second) == TP_INT) return 0;
      return subop == SUBOP_MUL || subop == SUBOP_DIV || subop == SUBOP_REM;
    case OPC_FOP2:
    case OPC_DOP2:
      return subop == SUBOP_POW;
    case OPC_FOP1:
    case OPC_DOP1:
      return subop == SUBOP_EXP || subop == SUBOP_LOG;
    default:
      return opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE;
  }
}

void init_emitter_tables() {}

int inline_limit(InlineLimit which) { return gInlineLimits[which]; }

void read_inline_limits() {
  const char* names[4] = {"DARU_INLINEDEPTH", "DARU_EMPTYDEPTH", "DARU_SMCDEPTH", "DARU_SMCBCSIZE"};
  for (int i = 0; i < 4; ++i)
    if (const char* v = getenv(names[i]); v && atoi(v) > 0) gInlineLimits[i] = atoi(v);
}


void new_inline_analysis(methodinformation*, ExecEnv*) {}
int first_path(methodinformation* minfo, ExecEnv* ee, int depth) { return bytecode_irgen_driver(minfo, ee, depth); }
int stack_regs_driver(methodinformation* minfo) { return stack_register_mapping(minfo); }

void stack_regs_free(methodinformation* minfo, int n_bb, bbattribute**) {
  jit_debug_printf("Entering free routine for stack register allocation : %s\n", minfo->mb_back_chain->fb.name);
  jit_debug_printf("    Number of Basic Block = %d\n", n_bb);
}
void make_frame_descriptions(compile_context*, void*, void*, int) {}

namespace {

constexpr int kRegEsp = 4;
constexpr int kRegEbp = 5;

// A memory operand [base + disp] after an opcode byte: the shortest form,
// with the SIB byte ESP needs and the displacement EBP needs.
uint8_t* memoryOperand(uint8_t* p, int reg, int base, int32_t disp) {
  const bool byteDisp = disp >= -128 && disp <= 127;
  const int mod = disp == 0 && base != kRegEbp ? 0 : byteDisp ? 1 : 2;
  *p++ = uint8_t(mod << 6 | reg << 3 | base);
  if (base == kRegEsp) *p++ = 0x24;
  if (mod == 1) *p++ = uint8_t(int8_t(disp));
  if (mod == 2) {
    memcpy(p, &disp, 4);
    p += 4;
  }
  return p;
}

}  // namespace

int emit_virtual_dispatch(uint8_t* out, int receiver, int scratch, methodblock* mb, methodblock*) {
  JIT_CHECK(scratch != receiver && scratch != kRegEsp);
  uint8_t* p = out;
  *p++ = 0x8B;  // mov scratch, [receiver]
  p = memoryOperand(p, scratch, receiver, 0);
  if (mb->fb.clazz == gStart.classJavaLangObject) {
    *p++ = 0xF6;  // test byte ptr [receiver + 4], array bit
    p = memoryOperand(p, 0, receiver, 4);
    *p++ = uint8_t(jvm::kHeaderArrayBit);
    *p++ = 0x74;  // jz over the next instruction
    *p++ = 5;
    *p++ = uint8_t(0xB8 + scratch);  // mov scratch, Object's method table
    const uint32_t table = uint32_t(uintptr_t(gStart.classJavaLangObject->methodtable));
    memcpy(p, &table, 4);
    p += 4;
  }
  *p++ = 0x8B;  // mov scratch, [scratch + 4 + 4 * slot]
  p = memoryOperand(p, scratch, scratch, int32_t(offsetof(jvm::MethodTable, methods) + 4 * mb->fb.u.offset));
  *p++ = 0xFF;  // call [scratch + CompiledCode]
  p = memoryOperand(p, 2, scratch, int32_t(offsetof(methodblock, CompiledCode)));
  return int(p - out);
}

void restore_callee_saved_registers_to_context(const uint32_t* saveArea, const uint32_t* description,
                                               jvm::x86_context* context) {
  static const struct {
    uint32_t bit;
    uint32_t jvm::x86_context::*field;
    const char* name;
  } kSaved[] = {
      {0x10, &jvm::x86_context::Ebp, "ebp"},
      {0x08, &jvm::x86_context::Ebx, "ebx"},
      {0x20, &jvm::x86_context::Esi, "esi"},
      {0x40, &jvm::x86_context::Edi, "edi"},
  };
  const uint32_t mask = *description >> 24;
  for (const auto& r : kSaved) {
    if (!(mask & r.bit)) continue;
    context->*r.field = *saveArea++;
    jit_code_printf("restore callee-saved regs:\t%s=%x\n", r.name, context->*r.field);
  }
}

}  // namespace torvane
