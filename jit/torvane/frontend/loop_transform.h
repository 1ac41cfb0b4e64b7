// Loop transformation: every level of a valid, optimizable loop nest gets
// one shape for the loop optimiser: an entry pad that is the level's top
// and entry, the body closed at its bottom by a conditional backward branch
// to the body's first block, and an exit pad behind the bottom gathering
// the exits to its natural exit. A top-tested level (test, body, jump back
// to the test) is rotated by copying its gate behind the bottom, where a
// block of the method follows the bottom (else it stays as it is). Nests are
// first cut to the levels the transformation handles. New blocks are
// appended and recorded as insertions; the renumbering lays them out.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct loopinformation;
struct loopattribute;
struct codeattribute;

// 1 on success, 0 when a step fails (the loops may then be partly
// transformed).
int transform_loops(methodinformation* minfo);

void estimate_loop_growth(methodinformation* minfo, int32_t* total);
int cut_nest_at_transfer_point(methodinformation* minfo, loopinformation* loop);
// Cuts the nest so that level v is its outermost; the levels outside
// become an invalid loop. 1 when done or nothing to do, 0 for v < 0.
int cut_loop_nest(methodinformation* minfo, loopinformation* loop, int v);
int choose_transform_nest(methodinformation* minfo, loopinformation* loop);
int has_repeated_level(methodinformation* minfo, loopinformation* loop);
int transform_loop(methodinformation* minfo, loopinformation* loop);

int is_bottom_tested_level(methodinformation* minfo, loopattribute* level);
int is_top_tested_gate_level(methodinformation* minfo, loopattribute* level);
int rotate_loop_level(methodinformation* minfo, loopinformation* loop, loopattribute* level);
int pad_loop_level(methodinformation* minfo, loopinformation* loop, loopattribute* level);
int duplicate_loop_gate(methodinformation* minfo, loopinformation* loop, loopattribute* level);
int insert_entry_pad(methodinformation* minfo, loopinformation* loop, loopattribute* level);
int insert_exit_pad(methodinformation* minfo, loopinformation* loop, loopattribute* level, int32_t oldBottom);
// The run of gate blocks from the level's entry (empty: last < first).
void find_gate_range(methodinformation* minfo, loopattribute* level, int32_t* first, int32_t* last);

// Marks an unresolved call of java/lang/Integer's (I)V constructor.
void mark_integer_constructor_call(codeattribute* c, const char* className, const char* name, const char* signature);

// The interpreter-to-compiled-code transfer point moved onto a loop's entry
// pad, or to the successor of a removed loop's single exit.
struct transfer_point;
void move_transfer_point_to_entry_pad(methodinformation* minfo, loopattribute* outer, struct bbattribute* old,
                                      transfer_point* tp);
void move_mmi_transfer_point_to_exit(methodinformation* minfo, loopinformation* loop, transfer_point* tp);

}  // namespace torvane
