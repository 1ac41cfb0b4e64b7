// The compile options jvmrun and jvmbench give the JIT unless
// DARU_COMPILEOPT says otherwise: the passes the code generator cannot
// follow yet are off, so that compiles reach the emitter rather than failing
// on every method.
#pragma once

#include <cstdint>

namespace jvmrun {

constexpr const char* kDefaultCompileOptions =
    "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN";

// jvmrun's default policy: a method runs interpreted for its first
// kHotCalls calls and is offered to the compiler at the next one, and an
// interpreted invocation that has taken kHotLoopJumps backward jumps moves
// into compiled code at that jump. A compile costs more under the emulator
// than a short program spends interpreting, so only the methods that run
// long are compiled. The options are the default ones with the transfer
// compiles allowed.
constexpr uint32_t kHotCalls = 5000;
constexpr uint32_t kHotLoopJumps = 10000;
constexpr const char* kHotCompileOptions = "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN";

}  // namespace jvmrun
