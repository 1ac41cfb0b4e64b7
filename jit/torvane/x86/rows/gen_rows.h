// The dispatch from a quadruple to its generator: one row per opcode, in
// row sets that each generator family keeps in a file of its own
// (gen_rows_*.cpp). A family adds a row by adding a line to its set. An
// opcode without a row cannot be generated yet: the pass fails, the
// compile ends with its failure code and the method runs interpreted.
#pragma once

#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

// What the dispatch hands a row: the quadruple and where it stands.
struct quad_context {
  instgenattribute* st;
  codeattribute** quad;       // the quadruple's slot in its block
  codeattribute** following;  // the next quadruple of the block, or null
  int32_t bbidx;              // the block
  int32_t next_dfs;           // the block generated after it, 0 after the last
  int32_t index;              // the quadruple's index in the block
  // Set by a row that generated following quadruples with this one: how
  // many of them the block walk passes over.
  int32_t consumed = 0;
};

using quad_row_fn = int (*)(quad_context& q);

struct quad_row {
  uint8_t opcode;
  quad_row_fn generate;  // null ends a row set
};

// The row sets the dispatch reads, each ended by a row whose generate is
// null. The first row of an opcode found wins.
extern const quad_row kMoveControlRows[];  // moves, compares, branches, returns, switches, calls: gen_rows_int.cpp
extern const quad_row kIntegerRows[];      // integer arithmetic: gen_rows_int.cpp
extern const quad_row kMoreRows[];         // conversions, floating point, long, objects: gen_rows_more.cpp
extern const quad_row kCallRows[];         // argument copies, calls, method tables, null probes: gen_rows_call.cpp
extern const quad_row kCatchRows[];        // the catch entry of a handler block: gen_rows_catch.cpp
extern const quad_row kInlineGuardRows[];  // the method-block check of an inlining guard: gen_rows_guard.cpp
extern const quad_row kObjectRows[];       // fields, statics, string constants, class initialisation: gen_rows_objects.cpp
extern const quad_row kCopyRows[];         // moves left by copy propagation and the passes after it: gen_rows_copies.cpp
extern const quad_row kMemoryRows[];       // read-modify-write of memory and memory copies: gen_rows_memory.cpp

// The row of an opcode, or null.
quad_row_fn find_quad_row(uint8_t opcode);

}  // namespace torvane
