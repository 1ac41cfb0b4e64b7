// Dataflow field privatisation on the bytecode form: the value of an
// instance or static field is kept in a cache local where lazy code motion
// over the blocks (each followed by the part after its last kill) finds it
// worth loading; reads of the field become loads of the cache, stores that
// a later store makes pointless go into the cache only, and the cache is
// written back before the method returns.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Always 0. Runs when the null-check elimination found field loads often
// enough (flag DFA_FIELD_LOADS), DISABLE_PRIVATIZE is 0 and the method has
// no subroutines; sets DFA_NOPS_TO_REMOVE when it left no-operations.
int privatize_fields(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
