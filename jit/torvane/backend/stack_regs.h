// The mapping of a method's operand stack onto an integer stack and a
// floating-point stack: a simulation of every reachable block that gives
// each instruction its stack tops, each block its entry image, stack bounds,
// local-variable and constant tables, and each call and throw the map of
// the operand stack at that point. The bytecode transformation runs at its
// end (gencode_prequad.h).
#pragma once

#include "jit/torvane/quadruples/stack_records.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// 0 on success, 1 when the method cannot be mapped (then the compile
// attempt is abandoned): the mapping, then the bytecode transformation.
int stack_register_mapping(methodinformation* minfo);
// The mapping alone: the operand stacks simulated, the stack maps of calls
// made, the local-variable tables rebuilt.
int map_operand_stacks(methodinformation* minfo);
// A stack map of n entries for the instruction in a slot. A record the slot
// already has (a block simulated again) is reused: a smaller one grows with
// its entries kept at the top, a larger one keeps its top n entries. None
// without memory.
stackmap* alloc_stackmap(methodinformation* minfo, codeattribute** slot, int n);
// The whole operand stack, top first, as the stack map of the instruction in
// a slot (none for an empty stack); 0, or 1 without memory.
int Flush_Trace_Stack(methodinformation* minfo, const trace_entry* trace, int traceIndex, int intIndex, int fpIndex,
                      codeattribute** slot);
// Traces the operand stack from the top down.
void dump_trace_stack(methodinformation* minfo, const trace_entry* trace, int traceIndex);
// The first n entries of a trace stack that hold nothing but a reference
// forget the local they were loaded from.
void forget_ref_origins(methodinformation* minfo, trace_entry* trace, int n);
// Gives every local used both as float or double and as an integer-class
// value a second local (above the old ones, in local order) for its
// floating-point uses, rebuilds the method's and the blocks' tables with
// them and renumbers the floating-point loads and stores; 0, or 1 without
// memory.
int regenerate_locals_tbl(methodinformation* minfo);
void renumber_local_operands(methodinformation* minfo, const uint16_t* intIndexMap, const uint16_t* fpIndexMap);
// The layout word of a stack-shuffling instruction over the trace stack
// (top entry last): slot counts of both stacks and the kinds of the copied
// and the covered words.
uint32_t dup_layout_word(uint32_t opc, const trace_entry* top, int available);

}  // namespace torvane
