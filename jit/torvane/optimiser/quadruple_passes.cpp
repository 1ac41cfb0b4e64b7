// The passes of the quadruple phase that are not built yet, in their least
// form: a pass whose result the phase ignores does nothing, any other pass
// fails, which ends the compile with the phase's failure code for it and
// leaves the method to the interpreter.
#include "jit/torvane/optimiser/quadruple_passes.h"

#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

namespace torvane {
namespace {

[[maybe_unused]] int notBuilt(methodinformation* minfo, const char* pass) {
  jit_method_gen_printf(minfo, "%s: not available\n", pass);
  return 1;
}

}  // namespace

int can_take_imm32(const codeattribute*, uint32_t, int) { return 1; }

void UD_DU_Q_Optimize(methodinformation*, dfa_attr*) {}

}  // namespace torvane
