// Upkeep of the block graph when an optimisation removes a control-flow
// edge of the bytecode form: the block that loses its last predecessor goes,
// and with it every block only it reached; a loop level that loses its only
// entry goes with its blocks, one that loses its last back edge is
// dissolved; rare-path marks follow a block that is now reached whenever its
// predecessor is.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;

// Removes one edge from block `from` into block `to`: `to` counts one
// predecessor fewer, its loop is repaired (check_loop), and a block left
// without predecessors is removed with the edges that leave it. Nothing
// when `to` has no predecessor left or is unreachable already.
void DecrementBackword(methodinformation* minfo, int32_t from, int32_t to);

// Removes every edge that leaves block bb (the exit block's predecessor list
// loses bb).
void DecrementAllForward(methodinformation* minfo, bbattribute* bb);

// Makes bb unreachable and empty: its code no longer counts in the method,
// and it leaves its loop (levels, exits, loop bits). A handler entry is never
// removed (the entry block reaches it through the method's handler table).
void remove_bb(methodinformation* minfo, bbattribute* bb);

// Repairs the loop of block `to` after the edge from `from` into it went:
// the edge leaves the pre-entry list of each level it entered or closed; a
// level left without an outside entry goes with its blocks (and the levels
// inside it), one left without a back edge is dissolved (an inner level by
// the levels outside it moving down, the outer level by its blocks joining
// the enclosing loop's region or leaving loops); a loop that is no clean
// nest is never dissolved because of an inside edge.
void check_loop(methodinformation* minfo, int32_t from, int32_t to);

// Clears the rare-path mark of block b and, recursively, of its successors
// that carry it.
void clear_rare_path(methodinformation* minfo, int32_t b);

// Rewrites an instruction in place as a bare `op`: operands, constant and
// link cleared.
void clear_cattr(codeattribute* c, uint32_t op);

}  // namespace torvane
