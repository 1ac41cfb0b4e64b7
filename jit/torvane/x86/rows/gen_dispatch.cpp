// The dispatch from an opcode to its row.
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/rows/gen_rows.h"

namespace torvane {

quad_row_fn find_quad_row(uint8_t opcode) {
  static const quad_row* const sets[] = {kMoveControlRows, kIntegerRows, kMoreRows, kCallRows, kObjectRows,
                                         kCatchRows,       kInlineGuardRows, kCopyRows,
                                         kMemoryRows};
  // Indexed by opcode once, the first row of an opcode winning: every
  // quadruple of every compile asks.
  struct by_opcode {
    quad_row_fn rows[256] = {};
  };
  static const by_opcode table = [] {
    by_opcode t;
    for (const quad_row* set : sets)
      for (const quad_row* r = set; r->generate; ++r)
        if (!t.rows[r->opcode]) t.rows[r->opcode] = r->generate;
    return t;
  }();
  return table.rows[opcode];
}

}  // namespace torvane
