// Copies of basic blocks and code attributes for the front end's method
// specialisation and unfolding and for the optimisers that copy code: a
// block copied into another place of the block table, with block, local,
// subroutine and lock numbers shifted and the body's returns turned into
// jumps to a continuation block; code attributes copied, or turned into
// no-operations. Every record comes from the method's work pool.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// Block flags a copy takes from the caller's reference flag word.
constexpr uint32_t DUP_INHERITED_BB_FLAGS = 0x3a203;
// The stack base of a value-carrying goto.
constexpr uint32_t BBATTR_GOTO_STACK_BASE = 0x200000;

// The value kind a goto carries in place of a return (1 void, 2 int, 3
// long, 4 float, 5 double, 6 reference); its `operand` names the block
// whose entry depth the operand stack returns to.
uint32_t goto_kind_of_return(uint32_t op);

// The shifts of one copy of a body.
struct dup_shifts {
  int32_t bb_offset;    // added to the block numbers inside the body
  int32_t lvar_offset;  // added to every local number (not negative)
  int32_t jsr_offset;   // added to the subroutine index of a jsr
  int32_t sync_offset;  // added to the lock number of a monitor enter or exit
  int32_t src_term_bb_index;  // the body's terminal block: edges to it are redirected
};

// A copy of `source` with the id given. Edges to the body's terminal block
// go to `cont` (returns) or to `term` (throws, subroutine returns, or every
// one without a continuation). An unreachable source gives a block with
// flags, nesting and id only. The caller sets the copy's try region.
bbattribute* duplicate_bbattr(int32_t newId, const bbattribute* source, const dup_shifts& shifts, uint32_t refFlags,
                              bbattribute* cont, bbattribute* term, methodinformation* minfo);
// The code attributes of one block copied into `to` and adjusted.
void duplicate_cattrs(codeattribute** to, bbattribute* toBlock, codeattribute* const* from, int32_t n,
                      const dup_shifts& shifts, const bbattribute* source, bbattribute* cont, methodinformation* minfo);
// The block's code attributes first..last (inclusive) become no-operations.
void nop_cattrs(bbattribute* bb, int32_t first, int32_t last);
// n whole records copied into the records `to` names.
void copy_cattrs_to(codeattribute* const* to, codeattribute* const* from, int32_t n);
// n pointers copied.
void copy_cattr_ptrs(codeattribute** to, codeattribute* const* from, int32_t n);
// n fresh records, one contiguous array, each a copy of its source.
void dup_cattrs(codeattribute** to, codeattribute* const* from, int32_t n, methodinformation* minfo);

}  // namespace torvane
