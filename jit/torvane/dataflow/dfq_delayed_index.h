// Two marking passes at the end of the quadruple phase for x86 emission:
// the last call of every block, where the stack pointer goes back to the
// block's depth, and int additions of a literal whose only use is the
// index of an array access a little later in the same block, which the
// emitter folds into the access's address.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Marks of quadruple::flags2.
constexpr uint16_t QFLAG2_FIX_SP = 0x20;
constexpr uint16_t QFLAG2_DELAYED_INDEX = 0x200;

// Always 0.
int mark_fix_sp_calls(methodinformation* minfo);
// Needs valid def-use chains; nothing with the option NQDELAYEDINDEX.
void DelayedIndex_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
