// Upkeep of the block graph when an optimisation removes a control-flow
// edge of the bytecode form: the block that loses its last predecessor goes,
// and with it every block only it reached; rare-path marks follow a block
// that is now reached whenever its predecessor is.
//
// The loop tables are not repaired here: a caller removes an edge only where
// no loop loses an entry or a back edge (edge_keeps_loops).
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;

// Removes one edge from block `from` into block `to`: `to` counts one
// predecessor fewer; outside loops, a block left without predecessors is
// removed with the edges that leave it. Nothing when `to` has no
// predecessor left or is unreachable already.
void DecrementBackword(methodinformation* minfo, int32_t from, int32_t to);

// Removes every edge that leaves block bb (the exit block's predecessor list
// loses bb).
void DecrementAllForward(methodinformation* minfo, bbattribute* bb);

// Makes bb unreachable and empty: its code no longer counts in the method.
void remove_bb(methodinformation* minfo, bbattribute* bb);

// Clears the rare-path mark of block b and, recursively, of its successors
// that carry it.
void clear_rare_path(methodinformation* minfo, int32_t b);

// Whether every block that only the edge from -> to reaches lies outside
// loops, is no handler entry and has no successor inside a loop.
bool only_loop_free_blocks_lost(methodinformation* minfo, int32_t from, int32_t to);

// Whether the edge from -> to can go without changing any loop's shape:
// it is no loop entry or back edge and leads into no other loop level (an
// edge that leaves every loop may go), and the blocks only it reaches hold
// no loop entry or handler entry and lead into no loop level of their own
// (the regeneration of the block lists takes them out of their loops).
bool edge_keeps_loops(methodinformation* minfo, int32_t from, int32_t to);

// Rewrites an instruction in place as a bare `op`: operands, constant and
// link cleared.
void clear_cattr(codeattribute* c, uint32_t op);

}  // namespace torvane
