// Reaching definitions on quadruples: which definitions of each local and
// each outgoing argument slot reach every quadruple, recorded as the
// use-def chains of the sources and the def-use chains of the destinations
// (dfq_chains.h).
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// 0, or 1 when the method's sets would take too much memory. Clears
// MATTR_STALE_UD_CHAINS when the chains are built, sets it when they are
// not (a method without stack, or with more than 65,535 blocks or
// quadruples, is not analysed).
int ReachDef_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa);
// The parameter words of the method, the receiver included.
int method_args_size(methodinformation* minfo);

}  // namespace torvane
