// Null-exception propagation: a null check that emits nothing of its own
// (not explicit) is removed and its duty handed to the next quadruple that
// dereferences the same local on every path, which then may raise the
// exception. The duty passes to copies of the local and ends at a
// dereference or a redefinition. A check of the literal null becomes
// explicit and stays.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Always 0; does nothing with the option NQNULLCHECK or before the method
// is in quadruple form.
int NullExceptionPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
