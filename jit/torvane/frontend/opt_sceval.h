// Short-circuit evaluation on the bytecode form: a chain of tests of int
// locals that all branch to one then-block when their local is non-zero,
// ended by a test that branches to the else-block when its local is zero,
// becomes one block that ORs the locals and tests once.
#pragma once

namespace torvane {

struct methodinformation;

// 1 when the chain starting at block `top` was rewritten (top then falls
// through to the chain's last block), 0 when it has not that shape (nothing
// changed). The caller checks the NSCEVAL option.
int optimize_sceval(methodinformation* minfo, int top);

}  // namespace torvane
