// The dispatch rows of the move, compare, branch, return, switch, call and
// integer generators.
#include "jit/torvane/gen_generators.h"

namespace torvane {

const quad_row kMoveControlRows[] = {
    {0, nullptr},
};

const quad_row kIntegerRows[] = {
    {0, nullptr},
};

}  // namespace torvane
