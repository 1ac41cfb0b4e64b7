// Null-check elimination on the bytecode form: a forward must-problem over
// the locals (local k holds a reference known not to be null) that marks
// dereferences of such references CATTR_NO_NULLCHECK, folds null tests whose
// outcome is known and drops null-checking pops of known values. The first
// walk also records which locals serve as array references and indexes.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;
struct bbattribute;
struct codeattribute;

// 0 when the pass ran or is switched off ("DISABLE_NULLCHECK", request bit
// clear); 1 when the sets could not be had (nothing changed then). Code the
// walk does not know stops the compilation as an internal error.
int NullCheck_Optimize(methodinformation* minfo, dfa_attr* dfa);

// 1 when the invocation performs the null check of a receiver.
int NullCheck_HasReceiver(codeattribute** invoke);

// Rewrites the null test *cmp of block bb whose outcome is known (taken: 1
// the branch is always taken, 0 never), removing its producer at producerIndex
// of block producerBlock where it can; 1 when rewritten. The edge that can no
// longer be taken goes, and a block it leaves without predecessors may go
// with it. In a block of an invalid loop, with a producer other than a load
// or store-and-load, or with a producer outside the block when the branch is
// always taken, nothing changes (0).
int NullCheck_FoldAcmp1(methodinformation* minfo, bbattribute* bb, codeattribute** cmp, int32_t producerBlock,
                        int32_t producerIndex, int taken);

}  // namespace torvane
