// Edge removal on the bytecode form's block graph (see df_ud_du.h).
#include "jit/torvane/df_ud_du.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

bool traced() { return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO); }

}  // namespace

void DecrementBackword(methodinformation* minfo, int32_t from, int32_t to) {
  if (to <= 0 || to >= minfo->n_bb) return;
  bbattribute* bb = minfo->bb_table[to];
  if (bb->n_bwd_entry <= 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) return;
  if (traced()) jit_method_debug_printf(minfo, "DecrementBackword:%d %2d\n", from, to);
  --bb->n_bwd_entry;
  // A loop block without predecessors is left to the regeneration of the
  // block lists, which also rebuilds the loop tables' view of it.
  if (bb->n_bwd_entry == 0 && !(bb->attr & BBATTR_WITHIN_LOOP) && to != minfo->n_bb - 1) {
    DecrementAllForward(minfo, bb);
    remove_bb(minfo, bb);
  }
  if (gDebug.level > 20 && traced()) jit_method_debug_printf(minfo, "return:%2d\n", to);
}

void DecrementAllForward(methodinformation* minfo, bbattribute* bb) {
  const int32_t exitBlock = minfo->n_bb - 1;
  for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
    const int32_t t = bb->fwd_entry[k];
    if (traced()) jit_method_debug_printf(minfo, "DecrementAllForward:%d %d\n", bb->bb_id, t);
    if (t != exitBlock) {
      DecrementBackword(minfo, bb->bb_id, t);
      continue;
    }
    bbattribute* exit = minfo->bb_table[exitBlock];
    for (int32_t i = 0; i < exit->n_bwd_entry; ++i) {
      if (exit->fwd_entry[i] != bb->bb_id) continue;
      memmove(exit->fwd_entry + i, exit->fwd_entry + i + 1, size_t(exit->n_bwd_entry - i - 1) * 4);
      --exit->n_bwd_entry;
      break;
    }
  }
}

void remove_bb(methodinformation* minfo, bbattribute* bb) {
  if (traced()) jit_method_debug_printf(minfo, "Remove bb:%2d\n", bb->bb_id);
  minfo->n_code -= bb->n_code;
  bb->attr |= BBATTR_UNREACHABLE_CODE;
  bb->n_bwd_entry = 0;
  bb->n_fwd_entry = 0;
  bb->fwd_entry = nullptr;
  bb->n_code = 0;
}

void clear_rare_path(methodinformation* minfo, int32_t b) {
  if (b <= 0 || b >= minfo->n_bb) return;
  bbattribute* bb = minfo->bb_table[b];
  if (!(bb->attr2 & BBATTR2_RARE)) return;
  if (traced()) jit_method_debug_printf(minfo, "Clear RARE PATH %d\n", b);
  bb->attr2 &= ~BBATTR2_RARE;
  for (int32_t k = bb->n_fwd_entry - 1; k >= 0; --k) clear_rare_path(minfo, bb->fwd_entry[k]);
}

namespace {

// The blocks still reached from the entry (and its handler entries) when the
// edge from -> to is gone: reached[b] set.
uint8_t* reachedWithout(methodinformation* minfo, int32_t from, int32_t to) {
  const int32_t n = minfo->n_bb;
  auto* reached = static_cast<uint8_t*>(wmem_alloc(minfo->wsid_local, uint32_t(n)));
  auto* work = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * 4));
  memset(reached, 0, size_t(n));
  int32_t top = 0;
  reached[0] = 1;
  work[top++] = 0;
  while (top > 0) {
    const int32_t b = work[--top];
    const bbattribute* bb = minfo->bb_table[b];
    if (b == n - 1) continue;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t s = bb->fwd_entry[k];
      if (s <= 0 || s >= n || reached[s] || (b == from && s == to)) continue;
      reached[s] = 1;
      work[top++] = s;
    }
  }
  return reached;
}

constexpr uint32_t kLoopEntries =
    BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_INNER_ENTRY_POINT | BBATTR_LOOP_INNERMOST_ENTRY_POINT;

bool sameLevel(const bbattribute* a, const bbattribute* b) {
  return (a->attr & b->attr & BBATTR_WITHIN_LOOP) && a->loop_id == b->loop_id && a->nest_level == b->nest_level;
}

}  // namespace

namespace {

// Whether ok(block) holds for every block the edge from -> to alone reaches.
template <typename Ok>
bool everyLostBlock(methodinformation* minfo, int32_t from, int32_t to, Ok ok) {
  const uint8_t* reached = reachedWithout(minfo, from, to);
  for (int32_t k = 1; k < minfo->n_bb - 1; ++k) {
    const bbattribute* lost = minfo->bb_table[k];
    if (reached[k] || (lost->attr & BBATTR_UNREACHABLE_CODE)) continue;
    if (!ok(lost, reached)) return false;
  }
  return true;
}

}  // namespace

bool only_loop_free_blocks_lost(methodinformation* minfo, int32_t from, int32_t to) {
  const int32_t n = minfo->n_bb;
  return everyLostBlock(minfo, from, to, [&](const bbattribute* bb, const uint8_t*) {
    if (bb->attr & (BBATTR_WITHIN_LOOP | BBATTR_HANDLER_START)) return false;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t s = bb->fwd_entry[k];
      if (s > 0 && s < n - 1 && (minfo->bb_table[s]->attr & BBATTR_WITHIN_LOOP)) return false;
    }
    return true;
  });
}

bool edge_keeps_loops(methodinformation* minfo, int32_t from, int32_t to) {
  const int32_t n = minfo->n_bb;
  if (from <= 0 || from >= n - 1 || to <= 0 || to >= n - 1) return false;
  const bbattribute* a = minfo->bb_table[from];
  const bbattribute* b = minfo->bb_table[to];
  // No loop entry or back edge goes, and no exit into another loop. An edge
  // that leaves every loop may go: the block keeps its exit marks, which
  // only make the loop look less simple than it is.
  if (b->attr & kLoopEntries) return false;
  if ((b->attr & BBATTR_WITHIN_LOOP) && !sameLevel(a, b)) return false;
  // The blocks that go with it: none is a loop entry or a handler, and none
  // leads into a loop entry or into a loop level of its own.
  return everyLostBlock(minfo, from, to, [&](const bbattribute* lost, const uint8_t* reached) {
    if (lost->attr & (kLoopEntries | BBATTR_HANDLER_START)) return false;
    for (int32_t e = 0; e < lost->n_fwd_entry; ++e) {
      const int32_t s = lost->fwd_entry[e];
      if (s <= 0 || s >= n - 1 || !reached[s]) continue;
      const bbattribute* next = minfo->bb_table[s];
      if (next->attr & kLoopEntries) return false;
      if ((next->attr & BBATTR_WITHIN_LOOP) && !sameLevel(lost, next)) return false;
    }
    return true;
  });
}

void clear_cattr(codeattribute* c, uint32_t op) {
  c->op = op;
  memset(c->word, 0, sizeof c->word);
  c->operand = 0;
  c->operand2 = 0;
  c->jsr_index = -1;
  c->q.imm = 0;
  c->q.flags2 &= uint16_t(~QUAD_CONSTANT);
}

}  // namespace torvane
