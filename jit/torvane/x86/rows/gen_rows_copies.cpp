// The dispatch rows of the moves that copy propagation and the passes after
// it leave behind: a long moved between locals, or a long constant moved,
// is generated as the long load is.
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {
namespace {

int rowLongCopy(quad_context& q) { return find_quad_row(OPC_LLOAD)(q); }

}  // namespace

const quad_row kCopyRows[] = {
    {OPC_LMOVE, rowLongCopy},
    {0, nullptr},
};

}  // namespace torvane
