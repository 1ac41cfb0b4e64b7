// The dispatch from an opcode to its row.
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {

quad_row_fn find_quad_row(uint8_t opcode) {
  static const quad_row* const sets[] = {kMoveControlRows, kIntegerRows, kMoreRows, kCallRows, kObjectRows,
                                         kCatchRows,       kInlineGuardRows, kCopyRows,
                                         kMemoryRows};
  for (const quad_row* set : sets)
    for (const quad_row* r = set; r->generate; ++r)
      if (r->opcode == opcode) return r->generate;
  return nullptr;
}

}  // namespace torvane
