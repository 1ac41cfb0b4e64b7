// The stack shuffles of the abstract operand stack the bytecode-level
// analyses simulate: slots are plain records; an analysis that tracks
// duplicated values is told which slots the shuffle copies (from the given
// slot to the top, before the copy) through mark.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstdint>
#include <utility>

namespace torvane {

// The invariant every stack operation starts from; a broken one is an
// internal error of the compiler.
inline void df_stack_check(int32_t tostop, int32_t tosmax) {
  JIT_CHECK_TEXT(tostop >= 0 && tostop <= tosmax, "(ccb)->tostop <= (ccb)->tosmax");
}

// The in-line push of the transfer code: a walk never holds more than
// verified bytecode's depth (the reset rule and empty pops only lower it),
// so a full stack is an internal error, not a reset.
template <typename Slot>
void df_stack_push(Slot* s, int32_t* tostop, int32_t tosmax, const Slot& slot) {
  df_stack_check(*tostop, tosmax);
  JIT_CHECK_TEXT(*tostop < tosmax, "ts < (ccb)->tosmax");
  s[(*tostop)++] = slot;
}

// One of OPC_DUP ... OPC_SWAP on slots s[0 .. *tostop - 1] with room for
// tosmax; too few slots or no room empty the stack (nothing known).
template <typename Slot, typename Mark>
void df_stack_shuffle(Slot* s, int32_t* tostop, int32_t tosmax, uint32_t opc, Mark mark) {
  const int32_t t = *tostop;
  df_stack_check(t, tosmax);
  auto need = [&](int32_t below, int32_t grow) {
    if (t < below || t + grow > tosmax) {
      *tostop = 0;
      return false;
    }
    mark(t - below);
    return true;
  };
  switch (opc) {
    case OPC_DUP:
      if (!need(1, 1)) return;
      s[t] = s[t - 1];
      *tostop = t + 1;
      return;
    case OPC_DUPX1:
      if (!need(2, 1)) return;
      s[t] = s[t - 1], s[t - 1] = s[t - 2], s[t - 2] = s[t];
      *tostop = t + 1;
      return;
    case OPC_DUPX2:
      if (!need(3, 1)) return;
      s[t] = s[t - 1], s[t - 1] = s[t - 2], s[t - 2] = s[t - 3], s[t - 3] = s[t];
      *tostop = t + 1;
      return;
    case OPC_DUP2:
      if (!need(2, 2)) return;
      s[t] = s[t - 2], s[t + 1] = s[t - 1];
      *tostop = t + 2;
      return;
    case OPC_DUP2X1:
      if (!need(3, 2)) return;
      s[t + 1] = s[t - 1], s[t] = s[t - 2], s[t - 1] = s[t - 3], s[t - 2] = s[t + 1], s[t - 3] = s[t];
      *tostop = t + 2;
      return;
    case OPC_DUP2X2:
      if (!need(4, 2)) return;
      s[t + 1] = s[t - 1], s[t] = s[t - 2], s[t - 1] = s[t - 3], s[t - 2] = s[t - 4], s[t - 3] = s[t + 1],
            s[t - 4] = s[t];
      *tostop = t + 2;
      return;
    default:  // OPC_SWAP needs no room
      if (!need(2, 0)) return;
      std::swap(s[t - 2], s[t - 1]);
      return;
  }
}

// Pops the n words an instruction takes (n > 0): too few empty the stack.
// Answers the deepest word, or null when there is none to answer or it is
// the lower half of a long or double (its itype not `single`): nothing is
// known of that one, and the words below it stay as they are.
template <typename Slot>
Slot* df_stack_pop_words(Slot* s, int32_t* tostop, int32_t tosmax, int32_t n, int32_t single) {
  df_stack_check(*tostop, tosmax);
  if (n <= 0) return nullptr;
  if (*tostop < n) {
    *tostop = 0;
    return nullptr;
  }
  *tostop -= n;
  Slot* deepest = &s[*tostop];
  return deepest->itype == single ? deepest : nullptr;
}

// The blocks a walk takes, in depth-first order, leaving out those without
// code or unreachable: visit(b, block, carried), carried when the operand
// stack of the block walked before goes on into it (that block is its only
// predecessor, predecessors(b) counting them, and names it as its first or
// second successor); otherwise the walk starts the block with an empty stack.
template <typename Count, typename Visit>
void df_walk_blocks(methodinformation* minfo, Count predecessors, Visit visit) {
  const bbattribute* prev = minfo->bb_table[0];
  for (int32_t i = 0; i < minfo->n_dfs_list; ++i) {
    const int32_t b = minfo->dfs_list[i];
    if (b <= 0 || b >= minfo->n_bb - 1) continue;
    bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const bool carried = predecessors(b) == 1 && names_as_successor(prev, b);
    if (!visit(b, bb, carried)) return;
    prev = bb;
  }
}

}  // namespace torvane
