// The compile options jvmrun and jvmbench give the JIT unless
// DARU_COMPILEOPT says otherwise: the passes the code generator cannot
// follow yet are off, so that compiles reach the emitter rather than failing
// on every method.
#pragma once

namespace jvmrun {

constexpr const char* kDefaultCompileOptions =
    "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN";

}  // namespace jvmrun
