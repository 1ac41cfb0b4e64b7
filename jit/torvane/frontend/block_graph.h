// The block graph of a method: its depth-first order, regenerated after
// every change of the graph, with the subroutines' own lists and the removal
// of blocks that became unreachable; the growth and upkeep of the block and
// loop tables; and the loops' block tables.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>
#include <functional>

namespace torvane {

struct methodinformation;
struct loopinformation;
struct loopattribute;
struct bbattribute;

// 1 when the lists are current, 0 when they cannot be made (no memory, or
// the interpreter transfer point lies in a subroutine).
int generate_bb_cfg(methodinformation* minfo);
int rebuild_bb_cfg(methodinformation* minfo);
// The next successor of a block to search, below position: loop exits, the
// successor the search-order flag puts last and method-leaving successors
// first (mode 1), then any unvisited one (mode 2). 0 when none is left.
int next_dfs_successor(methodinformation* minfo, const uint64_t* visited, int32_t block, int32_t position,
                       int32_t mode, int32_t* next, int32_t* nextPosition, int32_t* nextMode);
// The depth-first search from start in that order, on an explicit stack of
// n_bb entries of three words (block, successor position, mode). A block
// reached gets its bit in visited, then enter(block), and only then are its
// successors asked for (enter may change them); leave(block) runs once they
// are all searched. The terminal block is searched no further. Either
// function may be empty.
void search_dfs(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* searchStack,
                const std::function<void(int32_t)>& enter, const std::function<void(int32_t)>& leave);

// Loop-table upkeep while blocks are removed.
void remove_bb_from_loop(loopinformation* loop, const bbattribute* bb);
void remove_bb_from_level(loopattribute* level, int32_t block);
void remove_loop_from_table(methodinformation* minfo, loopinformation* loop);
void remove_loop_exit(loopinformation* loop, int32_t block);

// Room for the blocks, entry successors, loops, terminal links and jsr
// entries a pass is about to add; *changed is set when the block table (and
// with it the depth-first list) was replaced.
void enlarge_method_tables(methodinformation* minfo, int32_t incBb, int32_t incJmptbl, int32_t incLoop,
                           int32_t incTerminal, int32_t incJsrtbl, int32_t incInLoop, int* changed);
// A loop whose first block is `first` was entered from `from`: the levels'
// pre-entry lists that name `from` name `to` instead (a block inserted
// between them).
void redirect_loop_pre_entry(methodinformation* minfo, const bbattribute* first, bbattribute* from, bbattribute* to);
// The pre-entry lists of the loop's levels, from the entry block's nest
// level outward, whose entry is that block: bb joins them (at least one such
// level), leaves them (it must be on each), or from is replaced by to on
// each (at least one).
void add_pre_entry(methodinformation* minfo, loopinformation* loop, const bbattribute* entry, bbattribute* bb);
void remove_pre_entry(loopinformation* loop, const bbattribute* entry, const bbattribute* bb);
void relink_pre_entry(loopinformation* loop, const bbattribute* entry, bbattribute* to, const bbattribute* from);
// The loop enclosing the loop that holds the block (which lies in a loop),
// or none.
loopinformation* get_outside_loop(methodinformation* minfo, int32_t block);
// Moves a block (the terminal block) to a new number; its link table's
// blocks follow it.
void renumber_bbattr(methodinformation* minfo, bbattribute* bb, int32_t number);
// The operand-stack size grows by inc; the local count covers what the
// blocks outside loops use.
void update_maxstack_nlocals(methodinformation* minfo, int32_t inc);
// Marks every loop whose entry block (an invalid loop's bottom block) lies on
// a rare path, so that the blocks loop transformation adds stay there too.
void mark_rare_path_loops(methodinformation* minfo);
// Drops the no-operation code attributes (a block keeps at least one).
void remove_nop_code_attributes(methodinformation* minfo);
// The loop table in ascending order of loop tops, ids equal to positions.
void sort_loop_table(methodinformation* minfo);


// Non-zero when the loops' block tables are current.
int build_loop_bb_tables(methodinformation* minfo);

}  // namespace torvane
