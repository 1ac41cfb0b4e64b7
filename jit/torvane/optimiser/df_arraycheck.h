// Array-bounds-check elimination on the bytecode form: an access whose
// index lies between indexes of the same array already checked on every
// path to it (an index local plus a small offset, a constant below a
// proven bound, a constant index into a new array of known length) is
// marked CATTR_NO_BOUNDCHECK. It starts from the array and index locals
// null-check elimination collected.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// 0 when the pass did not apply ("DISABLE_ARRAYCHECK", no array accesses
// worth it, subroutines, no operand stack) or ran to its end; 1 when it
// stopped early (storage over its limit, nothing to prove from).
int ArrayCheck_Optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
