// The dispatch rows of the conversion, floating-point, long, field, array,
// allocation, type-check, monitor and exception generators.
#include "jit/torvane/gen_generators.h"

namespace torvane {

const quad_row kMoreRows[] = {
    {0, nullptr},
};

}  // namespace torvane
