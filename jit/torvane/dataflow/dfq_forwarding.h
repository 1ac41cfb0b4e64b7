// Result forwarding, a step of dead-code elimination on quadruples: a
// quadruple whose result goes to the very next quadruple of its block and
// nowhere else is shaped for the two-address x86 forms. A plain copy of
// the result elsewhere goes, the producer writing the copy's destination
// itself; an operation on the result is renamed so that it reads and
// writes its own destination local; where renaming is not possible both
// units are marked as a value passed straight on in a register.
#pragma once

namespace torvane {

struct methodinformation;

// Over the surviving quadruples of every reachable block, with current
// use-def and def-use chains (kept exact); true when something changed.
bool forward_results(methodinformation* minfo);

}  // namespace torvane
