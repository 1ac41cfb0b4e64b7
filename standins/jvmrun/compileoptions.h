// The compile options jvmrun and jvmbench give the JIT unless
// DARU_COMPILEOPT says otherwise: the passes the code generator cannot
// follow yet are off, so that compiles reach the emitter rather than failing
// on every method.
#pragma once

#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/jvm.h"
#include "standins/jvmrun/runway.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace jvmrun {

constexpr const char* kDefaultCompileOptions =
    "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN";

// jvmrun's default policy: a method's interpreted calls and its
// invocations' backward jumps add up in one count; it is offered to the
// compiler at the call that finds `calls` there, and the invocation whose
// backward jump brings the count to `loopJumps` moves into compiled code at
// that jump. A compile costs some thirty times more under the emulator
// than natively (the emulator translates the compiler's code as it first
// runs) while interpreting costs about twice as much, so there the jumps
// are more: a short program runs wholly interpreted and a long one compiles
// the methods it spends its time in. The options are the default ones with
// the transfer compiles allowed; --mixed takes them too.
struct HotPolicy {
  uint32_t calls;
  uint32_t loopJumps;
};
constexpr HotPolicy kHotNative = {5000, 3000};
constexpr HotPolicy kHotEmulated = {5000, 10000};
constexpr const char* kHotCompileOptions = "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN";

inline HotPolicy hotPolicy() { return strcmp(runWay(), "natively") == 0 ? kHotNative : kHotEmulated; }

// Sets the default policy in a machine's options: its switch points, and
// the JIT attached when the first method reaches one (a program that never
// does runs as without the JIT).
inline void useHotPolicy(jvm::VmOptions& options) {
  const HotPolicy p = hotPolicy();
  options.interpretedCalls = p.calls;
  options.loopJumps = p.loopJumps;
  options.countTogether = true;
  // The compiles run on a compiler thread: the program goes on interpreted
  // meanwhile, so a compile that a short run never earns back costs it
  // nothing but a processor it does not use.
  options.compileQueue = true;
  options.startCompiler = [] {
    if (java_lang_Compiler_start(jvm::Vm::current()->linkVector()) == 0) return true;
    fputs("jvmrun: the JIT refused this machine\n", stderr);
    return false;
  };
}

}  // namespace jvmrun
