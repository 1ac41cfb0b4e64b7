// Reading the code-position map of a compiled method, which the emitter
// writes behind the stack-offset table of the method's frame description
// (gen_positions.h): the bytecode offset a frame's position came from.
#pragma once

#include <cstdint>

namespace torvane {

struct committed_code;

// Bit of the stack-offset table's third header byte: the code-position map
// follows the table's values.
constexpr uint8_t kFramePositionMapFollows = 0x01;

// The map starts at the next 4-byte boundary.
inline uint8_t* align_up4(uint8_t* p) { return reinterpret_cast<uint8_t*>((uintptr_t(p) + 3) & ~uintptr_t(3)); }

// The bytecode offset of a position in a compiled method's code, -1 when
// the method has no map or the position lies in code of no known offset.
// A return address belongs to the call before it (pass afterCall); a
// faulting instruction to itself.
int32_t compiled_bytecode_offset(const committed_code* cc, const void* position, bool afterCall);

}  // namespace torvane
