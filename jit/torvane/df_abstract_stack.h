// The stack shuffles of the abstract operand stack the bytecode-level
// analyses simulate: slots are plain records; an analysis that tracks
// duplicated values is told which slots the shuffle copies (from the given
// slot to the top, before the copy) through mark.
#pragma once

#include "jit/torvane/bb_access.h"

#include <cstdint>
#include <utility>

namespace torvane {

// One of OPC_DUP ... OPC_SWAP on slots s[0 .. *tostop - 1] with room for
// tosmax; too few slots or no room empty the stack (nothing known).
template <typename Slot, typename Mark>
void df_stack_shuffle(Slot* s, int32_t* tostop, int32_t tosmax, uint32_t opc, Mark mark) {
  const int32_t t = *tostop;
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

}  // namespace torvane
