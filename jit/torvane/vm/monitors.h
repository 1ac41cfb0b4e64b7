// The monitor helpers of synchronized compiled methods (helper slots 63 to
// 138) and the release of the synchronized-frame chain when an exception
// discards compiled frames.
//
// Enter helpers: EAX the object; EBP the compiled frame; the _int2 forms keep
// EDX, the _int3 forms EDX and ECX, the _fpN forms the top N x87 values.
// They answer EAX = the object with the lock held and the frame's node
// {link, object} pushed on the thread's synchronized-frame chain (the third
// word of the registration record: the first record for plain methods, the
// second for methods with exception handlers, whose own record is first).
// Exit helpers: no register input; they keep EAX (_int), EDX:EAX (_long) or
// the top x87 value (_fp), unlink the node and release the lock once.
// Node slots from EBP: object -4 and link -8 (plain), -24 and -28 (with_try).
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

constexpr int kSyncEnterFirstSlot = 63;
constexpr int kSyncExitFirstSlot = 123;
constexpr int kSyncHelperCount = 76;

// Lock-word layout shared with the machine's thin locks (second word of an
// object): flags in bits 0-7, recursion count 8-15, owner 16-31.
constexpr uint32_t kSyncCountUnit = 0x100;
constexpr uint32_t kSyncContentionBit = 0x40000000u;  // in the word before the object

extern "C" {
// Addresses of the 76 helpers in slot order (slot 63 first).
extern const uint32_t jit_sync_helper_addresses[kSyncHelperCount];

// Out-of-line cases of synchronized blocks, called from compiled code with
// stack arguments (the first pushed last); EBX, ESI, EDI and EBP are kept.
// Enter: (environment, object), may wait for the owner; flat exit after a
// release that found waiters: (environment, object); exit of a lock that
// is not a thin lock of this thread: (object, environment, frame value,
// address of the call's return-address slot), leaving
// IllegalMonitorStateException pending when the thread does not own it.
void jit_block_monitor_enter();
void jit_block_monitor_flat_exit();
void jit_block_monitor_exit_quicker();

// Leaves every monitor on the chain whose head cell is given, innermost
// first, and empties it; the environment's pending exception is kept. An
// exception raised by a leave is thrown on into compiled code.
void sync_chain_release(void** head, ExecEnv* ee);
}

}  // namespace torvane
