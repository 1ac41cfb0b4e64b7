// Move copy: argument copies (a local into an outgoing argument slot)
// hoisted towards the method's start. A copy executed redundantly on some
// path is inserted once at the earliest block ends from which every
// successor needs it, its redundant occurrences deleted; every argument
// copy left moves up in its block to just behind the nearest quadruple
// that conflicts with it.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Always 0; switched off by NQMOVECOPY.
int MoveCopy_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
