// Gate routines of methods that have no compiled code (yet).
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

constexpr int kGateAreaSize = 32;       // the method block's gate area
constexpr int kGateCodeSize = 22;       // the most the routine may take
constexpr int kGateBackpatchSize = 10;  // the pair in front of the entry

// Writes the gate routine into mb's gate area: at the area's start push mb,
// jmp to the rebinding gate helper; at the entry (area + 10) push mb, jmp
// to the gate helper; the word at area + 28 is 0. CompiledCode becomes the
// entry and ACC_MACHINE_COMPILED is cleared. Answers the routine's size
// (20), or 0 when the method has no gate area or the helpers are not set.
int gen_gate(methodblock* mb);

// Emits the small entry stub of a prepared method into its compiled-code
// information; the stub leads the first call into the compile entry.
void make_entry_stub(methodblock* mb);
// Gives mb's gate area back for a later gate (its class is freed); an area
// the compiler did not make is only forgotten.
void free_entry_stub(methodblock* mb);

}  // namespace torvane
