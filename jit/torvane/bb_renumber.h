// Blocks appended at the end of a method's block table are laid out where
// they belong: the insertions are recorded, then applied in one
// renumbering of every block number the method holds.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;

// The new block order: count pointers copied into the method's block table
// (never more than it holds), n_bb set to count.
void install_bb_table(methodinformation* minfo, bbattribute* const* table, int32_t count);

// Records that the blocks first..last (appended where the terminal block
// stood) go before (before = 1) or after (0) the block at position. Non-zero
// on success.
int push_cins(methodinformation* minfo, int32_t position, int32_t first, int32_t last, int32_t before);

// Applies the recorded insertions: blocks move to their places (unreachable
// ones are dropped, the terminal block goes last) and every block number in
// successor lists, jump targets, the exception table, the loop and jsr
// records and, with renumberDfs, the depth-first list is rewritten. Non-zero
// on success; the insertion list is empty afterwards.
int renumber_basic_blocks(methodinformation* minfo, int a, int b, int renumberDfs);

}  // namespace torvane
