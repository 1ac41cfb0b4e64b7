// The passes on quadruples of copy propagation, dead stores and dead code,
// check elimination, commoning, move copy, register colours and the
// architecture transform, as the quadruple phase and the loop optimiser call
// them. Each returns 0 on success and 1 on failure unless said otherwise; a
// pass with its own compile option returns 0 at once when the option is
// given.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

int CopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa, int firstRun);
int DeadStore_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int ExplicitNullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int NullCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int ArrayCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int Commoning_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int MoveCopy_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int BwdCopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// Register colour propagation: pre-coloured sources hand their colour masks
// back along the use-def chains (the phase does not schedule it); 0, or 1
// without memory.
int RegColor_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
int DeadCode_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// The quadruples in the forms x86 emission takes: two-address integer
// operations, small constant multipliers as shifts, floating-point
// operations on the stack top; 0, or 1 without memory.
int ArchTransform_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// A 32-bit multiplier as signed powers of two: shifts[i] with signs[i] (0
// add, 1 subtract), room for 32 each; answers the number of terms.
int decompose_multiplier(uint8_t* shifts, uint8_t* signs, uint32_t c);

}  // namespace torvane
