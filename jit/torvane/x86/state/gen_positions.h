// The code-position map of a compiled method, with the records the emitted
// code leaves beside it (stack depths, placeholder sites): for each stretch of its
// machine code the bytecode offset it came from, so that a frame of the
// method (a return address, a faulting instruction) names its source line
// in a stack trace.
#pragma once

#include "jit/torvane/vm/code_positions.h"

#include <cstdint>

namespace torvane {

struct instgenattribute;
struct sp_map_record;
struct w_pool_ctrl;

// The map a compile builds in its emitting pass: pairs of (code offset
// from the buffer's start, bytecode offset), code offsets ascending; -1
// for code of no known position (inlined code, the method's entry).
struct position_list {
  uint32_t* pairs = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  w_pool_ctrl* pool = nullptr;
};

// Starts the list of the emitting pass over the compile's pool.
void position_list_init(position_list* list, w_pool_ctrl* pool);
// The code emitted from here on comes from bytecodeOffset (emitting pass
// only; nothing while the scheduling window holds instructions, whose place
// is not known yet).
void record_code_position(instgenattribute* st, int32_t bcOffset);
// The bytecode offset of the quadruple being generated; -1 outside one or
// in code inlined from another method.
int32_t quad_code_position(const instgenattribute* st);

// The bytes the map takes behind the stack-offset table, and writing it
// there (4-byte aligned): a count, then the pairs.
uint32_t position_map_bytes(const position_list* list);
void write_position_map(uint8_t* at, const position_list* list);

// Records the stack depth after an instruction that moved the stack
// pointer (code offset of cp, depth in words); answers the record.
sp_map_record* update_sp(instgenattribute* st, int16_t newOffset);
// Notes a placeholder pass 2 wrote into the code (checked before the code
// is installed).
void record_placeholder(instgenattribute* st, uint8_t* place, int width);
// A record in the method's patch list that writes the absolute address of
// target at place (a 32-bit jump-table entry; base is the code position
// after the switch's indirect jump or call).
void add_switch_patch(instgenattribute* st, uint8_t* place, uint8_t* base, int target);

}  // namespace torvane
