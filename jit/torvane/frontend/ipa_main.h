// Side-effect summaries of statically bound callees for the commoning: which
// fields (instance or static) and array elements, by value type, a method or
// anything it calls may store into, and whether it may throw. A summary is
// made from the method's bytecode and its callees' summaries once per
// compilation, and kept in coarse form in the method's compile_status for
// later compilations (IPA_PRECISE makes them analyse again).
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// Kill mask and summary: ten type bits (J I Z B S C F D L [) for instance
// fields, ten for static fields, ten for array elements, then these.
constexpr uint32_t IPA_MAY_THROW = 0x40000000;
constexpr uint32_t IPA_VALID = 0x80000000;
constexpr uint32_t IPA_ALL = 0xFFFFFFFF;
// The answer for System.arraycopy: every array element, may throw.
constexpr uint32_t IPA_ARRAYCOPY = 0xFFF00000;

// The coarse bits of compile_status a summary maps to, and back.
uint32_t pack_ipa_summary(uint32_t summary);
uint32_t unpack_ipa_summary(uint32_t compileStatus);

// The summary of mb in this compilation, always with IPA_VALID: its own
// analysis when it has none yet (or IPA_PRECISE is on), the coarse bits of
// an earlier compilation otherwise; IPA_ALL when nothing is known (a native
// or abstract method, one whose analysis is running or failed).
uint32_t ipa_get_summary(methodinformation* minfo, methodblock* mb, int depth);

// The memory a call of the callee may write, of the mask's bits.
uint32_t ipa_filter_by_side_effects(methodinformation* minfo, void* thread, const methodblock* callee, uint32_t mask,
                                    uint32_t flags);

}  // namespace torvane
