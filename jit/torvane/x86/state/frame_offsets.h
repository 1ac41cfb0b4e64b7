// Frame offsets of a method's arguments, locals and operand-stack slots,
// counted from the frame origin (the return address's slot): arguments
// above it, the fixed slots and one slot per kept local below it (then the
// inlined synchronized regions' two-word locals), the operand-stack slots
// below those. An instruction reaches offset f as
// [ESP + f - sp_offset].
#pragma once

#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

// Bytes of the fixed slots below the return address.
int32_t getFrameSizeWithoutLocals(const instgenattribute* st);
// `second` is 1 for the second word of a long or double.
int32_t vindex_to_c_ofst(instgenattribute* st, int vindex, int second);
int32_t stack_slot_c_ofst(instgenattribute* st, int slot, int second);
// The words of the local area below the fixed slots: the kept locals (all
// of them in the sizing pass), then one two-word local per inlined
// synchronized region.
int32_t frame_local_words(const instgenattribute* st);
// The held-monitor node {link, object} of inlined synchronized region id:
// its two-word local after the kept locals. The offset of the link word;
// the object word is 4 above.
int32_t sync_region_node_c_ofst(const instgenattribute* st, int id);
// In the sizing pass: counts a use of the local (256 inside a valid loop,
// 1 elsewhere) and answers its index; afterwards its compacted slot.
int map_local_spill_offset(instgenattribute* st, int vindex, int second);
// After the sizing pass: the arguments keep their slots, each other local
// that was used gets the next one, in index order; unused locals get none.
void assign_local_spill_offsets(instgenattribute* st);

constexpr uint32_t IATTR_FRAME_TWO_WORDS = 0x8000;  // two extra fixed words
constexpr uint32_t IATTR_FRAME_ONE_WORD = 0x4000;   // one extra fixed word

}  // namespace torvane
