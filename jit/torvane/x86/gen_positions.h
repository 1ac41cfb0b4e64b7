// The code-position map of a compiled method: for each stretch of its
// machine code the bytecode offset it came from, so that a frame of the
// method (a return address, a faulting instruction) names its source line
// in a stack trace.
#pragma once

#include <cstdint>

namespace torvane {

struct instgenattribute;
struct committed_code;
struct w_pool_ctrl;

// Bit of the stack-offset table's third header byte: the code-position map
// follows the table's values.
constexpr uint8_t kFramePositionMapFollows = 0x01;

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

// The bytes the map takes behind the stack-offset table, and writing it
// there (4-byte aligned): a count, then the pairs.
uint32_t position_map_bytes(const position_list* list);
void write_position_map(uint8_t* at, const position_list* list);

// The bytecode offset of a position in a compiled method's code, -1 when
// the method has no map or the position lies in code of no known offset.
// A return address belongs to the call before it (pass afterCall); a
// faulting instruction to itself.
int32_t compiled_bytecode_offset(const committed_code* cc, const void* position, bool afterCall);

}  // namespace torvane
