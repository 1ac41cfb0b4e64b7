// Bytecode patterns: small two-way branch idioms of a method folded back
// into straight-line code attributes before quadruples exist. A diamond
// that leaves the tested value's boolean negation, the larger or smaller of
// the two compared ints or longs, or the absolute value of an int or long
// becomes one block ending in that operation, one that picks one of two
// ints or references by an int compare a conditional move; chains of
// boolean tests go to short-circuit evaluation and switches that store a
// constant per case to the switch transformation on the same walk.
#pragma once

namespace torvane {

struct methodinformation;

// The whole pass over the method's block table (the caller rebuilds the
// depth-first list and the control flow afterwards).
void optimize_bytecode_pattern(methodinformation* minfo);

}  // namespace torvane
