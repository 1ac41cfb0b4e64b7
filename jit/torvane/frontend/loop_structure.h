// Loop structure: the loops of a method read off its block table after
// straightening. A loop is a contiguous range of block indices closed by a
// backward jump; perfectly nested chains of up to eight such ranges become
// one loop with one level per range (valid loops), other regions (siblings,
// overlaps, deeper nests, several entries, try ranges inside a level)
// become invalid loops, which later passes leave alone but which still own
// their blocks.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct loopinformation;
struct bbattribute;

// One nest found by the scan: up to eight levels, 0 innermost. An irregular
// record (attr 0x20) uses level 0 only.
struct loop_stack {
  uint32_t attr;
  int16_t nest_level;
  int32_t top_index[8];
  int32_t bot_index[8];
};
constexpr uint32_t LOOP_STACK_IRREGULAR = 0x20;
constexpr int kMaxLoopNest = 8;

// Builds the loop table from the current depth-first list and successor
// lists. A method without backward jumps keeps its loop table as it was.
void generate_loop_structure(methodinformation* minfo);

// Edges to a block of the same or a smaller index, over the depth-first
// list and every subroutine's list: the room of the loop table.
int count_back_edges(methodinformation* minfo);
int count_forward_edges(methodinformation* minfo);
// The nests in block order; *n is the capacity on entry, the record count
// on return.
loop_stack* build_loop_stack(methodinformation* minfo, int* n);
// 1 when the edge k to t must not close a loop (it crosses a subroutine's
// bounds, a handler's or a try range's), else 0.
int is_rejected_back_edge(int32_t source, int32_t target, int32_t firstSubroutine, methodinformation* minfo);
void build_loop_records(methodinformation* minfo, loop_stack* stack, int n, int32_t* exitBuffer);
// Cuts the nest below validNestLevel + 1 levels: the levels outside become
// an invalid loop of their own. 1 when cut, 0 when validNestLevel < 0.
int split_loop_nest(methodinformation* minfo, loopinformation* loop, int validNestLevel, int32_t hintBlock);
void remove_empty_loops(methodinformation* minfo);
void clear_outside_links(methodinformation* minfo, loopinformation* removed);
void search_loop_entries(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* searchStack);
void record_loop_edge(methodinformation* minfo, bbattribute* source, bbattribute* target);
void validate_loop_entries(methodinformation* minfo);
// The loop keeps its outer level only, without its unreachable blocks, and
// its blocks are marked as in an invalid loop.
void invalidate_loop(loopinformation* loop);

// Level upkeep shared with the loop transformation: a block put at the
// front of a level's pre-entry list (newest first), taken out of it, and
// appended to its block table (within the room made for it).
struct loopattribute;
void push_loop_pre_entry(methodinformation* minfo, loopattribute* level, bbattribute* bb);
void remove_loop_pre_entry(loopattribute* level, const bbattribute* bb);
void append_loop_block(loopattribute* level, bbattribute* bb);

}  // namespace torvane
