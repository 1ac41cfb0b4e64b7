// The pipeline's entries the driver calls (see pipeline.h).
#include "jit/torvane/driver/pipeline.h"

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

// The processor stays the same while the process runs, so its signature is
// read once: under a hypervisor each cpuid is a trap of some microseconds,
// paid again at every machine's start.
uint32_t get_cpu_signature() {
  static const uint32_t signature = [] {
    uint32_t eax = 1, ebx, ecx = 0, edx;
    __asm__ volatile("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
    return (eax & 0xFF0) | (edx & ((1u << 23) | (1u << 15)));
  }();
  return signature;
}



int first_path(methodinformation* minfo, ExecEnv* ee, int depth) { return bytecode_irgen_driver(minfo, ee, depth); }
int stack_regs_driver(methodinformation* minfo) { return stack_register_mapping(minfo); }

void free_stack_register_allocation(methodinformation* minfo, int n_bb) {
  jit_debug_printf("Entering free routine for stack register allocation : %s\n", minfo->mb_back_chain->fb.name);
  jit_debug_printf("    Number of Basic Block = %d\n", n_bb);
}

}  // namespace torvane
