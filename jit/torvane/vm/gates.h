// The class and initialisation gates of compiled code and the accessors of
// the helper table. Each gate keeps a frame whose EBP points at its own
// return-address slot (R1), so that the compiled caller's frame pointer is
// at EBP-4; ordinary functions get (caller frame pointer, R1 slot) to mark
// the caller. A gate whose work fails throws the pending exception at the
// compiled site.
//
// ofs_new (EAX index, ECX constant pool, EDX and EBX passed on) and
// ofs_checkcast / ofs_instanceof (EAX object, ECX constant pool, EDX index)
// retarget the call that reached them (the call ends at R1) to their quick
// form after the first success; the quick forms skip the resolution, the
// _quick_quick forms take the class block in EDX and the floating-point
// descriptor in ECX. ofs_execute_clinit (EAX class block, ECX the
// descriptor; called from the site's stub, whose call site is 3 words above
// R1) turns the six-byte site into a no-op once the class is initialised.
//
// Floating-point descriptor: bits 0-7 spill sizes from bit 0 up (1 double,
// 0 float), 8-15 the number of live x87 values, 16-23 reload sizes from
// bit 7 down, 24-31 the number to reload.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr int kFpConstantBytes = 28;  // 0.0f, 1.0f, 2.0f, then 0.0 and 1.0

extern "C" {
uint32_t* get_ofs_table();
void* get_fp_constants();

void ofs_new();
void ofs_new_quick();
void ofs_checkcast();
void ofs_checkcast_quick();
void ofs_checkcast_quick_quick();
void ofs_instanceof();
void ofs_instanceof_quick();
void ofs_instanceof_quick_quick();
void ofs_execute_clinit();

// The site patches, in the order that keeps each state of the bytes a
// complete instruction for a thread arriving there: a call's displacement
// (the call ends at callEnd) retargeted in one atomic store, and the six
// bytes of a class-initialisation site turned into a no-op behind a
// two-byte self-jump.
void jit_patch_call_target(uint8_t* callEnd, const void* target);
void jit_patch_clinit_site(uint8_t* site);
}

}  // namespace torvane
