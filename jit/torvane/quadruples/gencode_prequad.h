// The bytecode transformation between stack mapping and quadruple
// generation: every reachable block is rebuilt with the copies of the
// register arguments at the method's entry, the thrown object's link at
// each handler, explicit run-time checks, lowered invocations, class
// initialisation and small zero-fills, single pops and the stack-shuffling
// instructions as moves between stack slots.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;

// 0 when every reachable block was transformed, 1 on failure (no memory
// for a code array, or a stack-shuffling form that is not accepted).
int bytecode_transformation(methodinformation* minfo);

// The moves that a stack-shuffling instruction becomes, by its opcode and
// layout word: up to six (opcode, source slot, destination slot), the
// integer-stack slots counted from t and the floating-point ones from f.
// Answers the number of moves, or -1 when the layout is not accepted.
struct stack_move {
  uint32_t opc;
  int32_t from, to;
};
int expand_stack_operation(uint32_t opc, uint32_t layout, int t, int f, int o, stack_move moves[6]);
// The Java stack words a stack-shuffling instruction copies (or exchanges)
// and those it puts the copy beneath; false for any other opcode.
bool stack_operation_words(uint32_t opc, int* copied, int* covered);

}  // namespace torvane
