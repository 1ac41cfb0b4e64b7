// Continuing a running interpreted invocation in compiled code: the
// transfer entry emitted after the method body, the descriptor that maps the
// interpreter's locals to the compiled frame, and the run-time routines that
// rewrite the interpreter's machine frame into the compiled frame.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// One per method compiled with a transfer point, among the blocks of its
// committed code; word 7 of the method's compiled-code record points at it.
struct mmi2jit_info {
  uint32_t entry;            //  0 code address of the transfer entry
  uint32_t bwdj_addr_tpentry;//  4 bytecode address of the backward jump
  uint8_t callee_saved;      //  8 preserved registers the method saves
  int8_t try_no;             //  9 try region of the transfer block
  uint16_t frame_size;       // 10 the stack pointer at the entry lies this far below the frame base
  uint32_t handler;          // 12 exception-handler trampoline (0 without an exception table)
  int16_t offsets[1];        // 16 per local word: its frame offset, or -1 without a frame slot
};
static_assert(offsetof(mmi2jit_info, callee_saved) == 8);
static_assert(offsetof(mmi2jit_info, frame_size) == 10);
static_assert(offsetof(mmi2jit_info, offsets) == 16);
constexpr int16_t kNoFrameSlot = -1;

// Prepares a compile asked for by the interpreter at a backward jump: the
// transfer-point record with the jump's bytecode address, and the transfer
// frame.
void mmi2jit_prepare(methodinformation* minfo);
// The interrupted interpreted frame (the environment's current Java frame),
// kept as the method's transfer frame; null for an inlining analysis.
void* mmi2jit_setup_transfer_frame(methodinformation* minfo);

// The block the transfer continues in (the loop's entry pad): true for
// `bbidx` when the method is compiled with a transfer point there.
bool is_transfer_block(const instgenattribute* st, int bbidx);

// mov esi, fs:[0]; mov esi, [esi-4]; mov dword ptr [esi+0xAC], value: the
// environment's compiled-code word. Scheduling must be off.
void gen_set_ee_word_172(instgenattribute* st, int32_t value);
// The transfer entry: the frame's stack pointer, the compiled-code word, the
// register state the transfer block expects loaded from the frame, and a
// jump to the block. Nothing for a method without a transfer point.
void gen_mmi_transfer_linkage(instgenattribute* st);
// After the emitting pass: the descriptor of the method's transfer point;
// false when no memory was left for it.
bool gen_mmi2jit_info(instgenattribute* st);
// The descriptor of a compiled method, or null.
const mmi2jit_info* mmi2jit_info_of(const methodblock* mb);

extern "C" {
// The stack area from which the run-time routine calls mmiGenerateJitFrame
// for a transfer at `position`, or 0 to decline (another backward jump, or
// words on the operand stack). `stackTop` is the address of local 0,
// `stackBottom` the lowest word of the interpreter's frame record (20
// bytes lower for a method with an exception table).
void* mmi_transfer_frame_base(methodblock* mb, jvm::mmi_interp_frame* record, void* stackTop,
                              const uint8_t* position, void* stackBottom);
// Rewrites the interpreter's machine frame into the compiled frame and
// answers the address of the six words the routine pops: EBX, ESI, EDI,
// the registration head, EBP and the transfer entry. `machineRegisters`
// holds the EDI, ESI and EBX the machine had at the transfer.
void* mmiGenerateJitFrame(methodblock* mb, void* registrationHead, jvm::mmi_interp_frame* record,
                          const uint32_t* locals, const uint8_t* position, const uint32_t* machineRegisters);
}

}  // namespace torvane
