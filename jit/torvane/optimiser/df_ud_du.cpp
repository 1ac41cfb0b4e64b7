// Edge removal on the bytecode form's block graph (see df_ud_du.h).
#include "jit/torvane/optimiser/df_ud_du.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// The method's IL trace file, where these traces go.
FILE* il(methodinformation* minfo) { return minfo->channels[CH_IL]; }
bool traced() { return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO); }
bool tracedMore() { return gDebug.level > 20 && traced(); }

// What a block keeps of its flags when it leaves its loop: unreachable and
// handler-entry marks and everything above the loop bits.
constexpr uint32_t kLoopBitsCleared = 0xBFFF7000u;
// The loop transformation's mark of a level's entry pad.
constexpr uint32_t kEntryPadMark = 0x4;

bool nestedLevels(const loopinformation* loop) { return !(loop->attr & LOOPINFO_INVALID) && loop->inner; }

// The levels of a loop, innermost first; the last one is the outer level.
int32_t levelCount(const loopinformation* loop) { return nestedLevels(loop) ? loop->nest_level : 1; }
loopattribute* levelAt(loopinformation* loop, int32_t k) { return nestedLevels(loop) ? loop->inner[k] : loop->outer; }

void dumpLoops(methodinformation* minfo) {
  if (tracedMore() && il(minfo))
    dump_loop_table(minfo->loop_table, minfo->n_loops, minfo, il(minfo));
}

// Takes bb out of a level's block table (the others keep their order); when
// it was the level's top or bottom, the nearest reachable member takes its
// place.
void dropFromLevel(loopattribute* level, const bbattribute* bb) {
  int32_t kept = 0;
  bool found = false;
  for (int32_t k = 0; k < level->n_bb; ++k) {
    if (!found && level->bb[k] == bb) {
      found = true;
      continue;
    }
    level->bb[kept++] = level->bb[k];
  }
  level->n_bb = kept;
  if (!found || (level->top != bb->bb_id && level->bot != bb->bb_id)) return;
  int32_t top = -1, bot = -1;
  for (int32_t k = 0; k < level->n_bb; ++k) {
    const bbattribute* member = level->bb[k];
    if (member->attr & BBATTR_UNREACHABLE_CODE) continue;
    if (top < 0 || member->bb_id < top) top = member->bb_id;
    if (member->bb_id > bot) bot = member->bb_id;
  }
  if (top < 0) return;
  if (level->top == bb->bb_id) level->top = top;
  if (level->bot == bb->bb_id) level->bot = bot;
}

// Takes bb out of every level of its loop and out of the loop's exits.
void dropFromLoop(methodinformation* minfo, const bbattribute* bb) {
  if (!(bb->attr & BBATTR_WITHIN_LOOP) || bb->loop_id < 0 || bb->loop_id >= minfo->n_loops) return;
  loopinformation* loop = minfo->loop_table[bb->loop_id];
  for (int32_t k = 0; k < levelCount(loop); ++k) dropFromLevel(levelAt(loop, k), bb);
  remove_loop_exit(loop, bb->bb_id);
}

// The blocks reached from the method's entry, its handlers and its
// subroutines over the current successor lists: reached[b] set.
uint8_t* reachedNow(methodinformation* minfo) {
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
      const int32_t s = abs(bb->fwd_entry[k]);
      if (s <= 0 || s >= n || reached[s] || (minfo->bb_table[s]->attr & BBATTR_UNREACHABLE_CODE)) continue;
      reached[s] = 1;
      work[top++] = s;
    }
  }
  return reached;
}

// Whether no block of the level can still be reached (a handler or a
// subroutine entry inside it keeps it alive).
bool levelUnreached(methodinformation* minfo, const loopattribute* level) {
  const uint8_t* reached = reachedNow(minfo);
  for (int32_t k = 0; k < level->n_bb; ++k)
    if (reached[level->bb[k]->bb_id] || (level->bb[k]->attr & BBATTR_HANDLER_START)) return false;
  return true;
}

int32_t dfsPosition(const methodinformation* minfo, int32_t b) {
  for (int32_t i = 0; i < minfo->n_dfs_list; ++i)
    if (minfo->dfs_list[i] == b) return i;
  return -1;
}

// A level that lost its last outside entry: its blocks go with the edges
// that leave them. They leave the levels that stay first, and lose their
// loop bits, so that the removal does not come back into this loop.
void removeLevelBlocks(methodinformation* minfo, loopinformation* loop, const loopattribute* dead, int32_t staying) {
  const int32_t n = dead->n_bb;
  if (n == 0) return;
  auto* blocks = static_cast<bbattribute**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(bbattribute*)));
  memcpy(blocks, dead->bb, size_t(n) * sizeof(bbattribute*));
  for (int32_t k = 0; k < n; ++k) {
    for (int32_t l = 0; l < staying; ++l) dropFromLevel(loop->inner[l], blocks[k]);
    if (staying > 0) remove_loop_exit(loop, blocks[k]->bb_id);
    blocks[k]->attr &= kLoopBitsCleared;
  }
  for (int32_t k = 0; k < n; ++k) {
    bbattribute* bb = blocks[k];
    // One the removal of an earlier one took along is gone already.
    if ((bb->attr & BBATTR_UNREACHABLE_CODE) && !bb->fwd_entry && bb->n_code == 0) continue;
    DecrementAllForward(minfo, bb);
    remove_bb(minfo, bb);
  }
}

// An inner level died: the levels outside it move down, and the new
// innermost level's blocks get their innermost-loop bits again.
void dropInnerLevels(methodinformation* minfo, loopinformation* loop, int32_t level, int32_t remain) {
  loopattribute* dead = loop->inner[level];
  // The loop transformation's marks: the entry it handled, and the pad in
  // front of each dying level's entry.
  if (dead->bwd && dead->bwd->n_bwd_entry <= 2) dead->bwd->attr &= ~BBATTR_FLAG_400000;
  for (int32_t l = 0; l <= level; ++l) {
    loopattribute* a = loop->inner[l];
    bbattribute* entry = a->ent > 0 && a->ent < minfo->n_bb ? minfo->bb_table[a->ent] : nullptr;
    if (entry && (entry->attr & kEntryPadMark))
      entry->attr &= ~kEntryPadMark;
    else if (a->pad)
      a->pad->attr &= ~kEntryPadMark;
  }
  for (int32_t k = 0; k < remain; ++k) {
    loop->inner[k] = loop->inner[level + 1 + k];
    loop->inner[k]->nest_level = int16_t(k);
  }
  loop->nest_level = remain;
  loop->outer = loop->inner[remain - 1];
  for (int32_t k = remain - 1; k >= 1; --k)
    for (int32_t m = 0; m < loop->inner[k]->n_bb; ++m) loop->inner[k]->bb[m]->nest_level = int16_t(k);
  loopattribute* first = loop->inner[0];
  constexpr uint32_t kInnermost =
      BBATTR_LOOP_INNERMOST_ENTRY_POINT | BBATTR_LOOP_INNERMOST_EXIT_POINT | BBATTR_WITHIN_INNERMOST_LOOP;
  for (int32_t m = 0; m < first->n_bb; ++m) {
    bbattribute* bb = first->bb[m];
    // An entry pad (bit 0x4) belongs to no innermost loop.
    bb->attr = (bb->attr & ~kInnermost) | ((bb->attr & kEntryPadMark) ? 0 : BBATTR_WITHIN_INNERMOST_LOOP);
    if (bb->bb_id == first->ent) bb->attr |= BBATTR_LOOP_INNERMOST_ENTRY_POINT;
    if (bb->attr & (BBATTR_LOOP_EXIT_POINT | BBATTR_LOOP_INNER_EXIT_POINT)) {
      for (int32_t e = bb->n_fwd_entry - 1; e >= 0; --e) {
        const int32_t s = bb->fwd_entry[e];
        if (s <= 0 || s >= minfo->n_bb) continue;
        const bbattribute* next = minfo->bb_table[s];
        if (!(next->attr & BBATTR_WITHIN_LOOP) || next->loop_id != bb->loop_id || next->nest_level != 0) {
          bb->attr |= BBATTR_LOOP_INNERMOST_EXIT_POINT;
          break;
        }
      }
    }
    bb->nest_level = 0;
  }
  // Only blocks of a level below the outer one lie in an inner loop.
  for (int32_t m = 0; m < loop->outer->n_bb; ++m) loop->outer->bb[m]->attr &= ~BBATTR_WITHIN_INNER_LOOP;
  for (int32_t k = 0; k + 1 < remain; ++k)
    for (int32_t m = 0; m < loop->inner[k]->n_bb; ++m) loop->inner[k]->bb[m]->attr |= BBATTR_WITHIN_INNER_LOOP;
}

// The outer level died while its blocks are still entered: they join the
// enclosing loop's region, or leave loops altogether.
void dissolveOuterLevel(methodinformation* minfo, loopinformation* loop) {
  loopattribute* level = loop->outer;
  loopinformation* enclosing = loop->outside;
  if (enclosing &&
      (enclosing->id < 0 || enclosing->id >= minfo->n_loops || minfo->loop_table[enclosing->id] != enclosing))
    enclosing = nullptr;
  for (int32_t k = level->n_bb - 1; k >= 0; --k) {
    bbattribute* bb = level->bb[k];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    bb->attr &= kLoopBitsCleared;
    if (!enclosing) {
      bb->weight = std::max(bb->weight, loop->max_weight);
      continue;
    }
    loopattribute* into = enclosing->outer;
    if (into->n_bb >= into->bb_table_size) {
      const int32_t size = into->bb_table_size + level->n_bb;
      auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(bbattribute*)));
      if (into->n_bb) memcpy(table, into->bb, size_t(into->n_bb) * sizeof(bbattribute*));
      into->bb = table;
      into->bb_table_size = size;
    }
    into->bb[into->n_bb++] = bb;
    into->top = std::min(into->top, bb->bb_id);
    into->bot = std::max(into->bot, bb->bb_id);
    bb->loop_id = int16_t(enclosing->id);
    bb->nest_level = 0;
    bb->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
  }
  if (enclosing) enclosing->max_weight = std::max(enclosing->max_weight, loop->max_weight);
}

// Takes a loop out of the loop table; the loops it enclosed are enclosed by
// its own enclosing loop now.
void dropLoop(methodinformation* minfo, loopinformation* loop) {
  for (int32_t k = 0; k < minfo->n_loops; ++k)
    if (minfo->loop_table[k]->outside == loop) minfo->loop_table[k]->outside = loop->outside;
  remove_loop_from_table(minfo, loop);
}

}  // namespace

void DecrementBackword(methodinformation* minfo, int32_t from, int32_t to) {
  if (to <= 0 || to >= minfo->n_bb) return;
  bbattribute* bb = minfo->bb_table[to];
  if (bb->n_bwd_entry <= 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) return;
  if (traced()) jit_method_fprintf(minfo, il(minfo), "DecrementBackword:%d %2d\n", from, to);
  --bb->n_bwd_entry;
  if (bb->attr & BBATTR_WITHIN_LOOP) check_loop(minfo, from, to);
  if (!(bb->attr & BBATTR_UNREACHABLE_CODE) && bb->n_bwd_entry == 0 && to != minfo->n_bb - 1) {
    DecrementAllForward(minfo, bb);
    remove_bb(minfo, bb);
  }
  if (tracedMore()) jit_method_fprintf(minfo, il(minfo), "return:%2d\n", to);
}

void check_loop(methodinformation* minfo, int32_t from, int32_t to) {
  bbattribute* b = minfo->bb_table[to];
  if (b->loop_id < 0 || b->loop_id >= minfo->n_loops) return;
  loopinformation* loop = minfo->loop_table[b->loop_id];
  const bool flat = (loop->attr & LOOPINFO_INVALID) != 0;
  for (int32_t i = b->nest_level;; ++i) {
    loopattribute* level = loop->outer;
    int32_t remain = 0;
    if (nestedLevels(loop) && i >= 0 && i < loop->nest_level) {
      level = loop->inner[i];
      remain = loop->nest_level - i - 1;
    }
    if (tracedMore()) {
      jit_method_fprintf(minfo, il(minfo), "check_loop: from_bb%d dec_bb%d loopid%d nestid%d\n", from, to, loop->id, i);
      dumpLoops(minfo);
    }
    int32_t outside = 0, back = 0, kept = 0;
    bool outsideRemoved = false, backRemoved = false, unlinked = false, stopped = false;
    for (int32_t p = 0; p < level->n_pre; ++p) {
      bbattribute* pre = level->pre[p];
      bool drop = false;
      if (!stopped) {
        if (tracedMore()) jit_method_fprintf(minfo, il(minfo), "list_bbid:%d\n", pre->bb_id);
        if (pre->bb_id < level->top || pre->bb_id > level->bot) {
          ++outside;
          if (!unlinked && pre->bb_id == from) drop = outsideRemoved = true;
        } else if (flat) {
          // A loop that is no clean nest is never dissolved by an inside edge.
          stopped = true;
          outsideRemoved = false;
        } else if (!unlinked && pre->bb_id == from) {
          const int32_t ps = dfsPosition(minfo, from), pb = dfsPosition(minfo, to);
          JIT_CHECK(ps >= 0 || pb >= 0);
          if (pb >= 0 && (ps < 0 || pb <= ps))
            drop = backRemoved = true;
          else
            ++back;
        } else {
          ++back;
        }
      }
      unlinked |= drop;
      if (!drop) level->pre[kept++] = pre;
    }
    level->n_pre = kept;
    const bool lostEntry = outsideRemoved && outside == 1;
    if (!lostEntry && !(backRemoved && back == 0)) {
      if (i + 1 < loop->nest_level && nestedLevels(loop)) continue;
      return;
    }
    if (traced()) jit_method_fprintf(minfo, il(minfo), "delete loop %d %d (%d)\n", loop->id, i, lostEntry ? 1 : 0);
    // A level whose entry went but whose blocks a handler or a subroutine
    // still reaches is dissolved like one that lost its back edges.
    const bool removeBlocks = lostEntry && levelUnreached(minfo, level);
    if (removeBlocks) b->attr |= BBATTR_UNREACHABLE_CODE;
    if (remain > 0) {
      dropInnerLevels(minfo, loop, i, remain);
      if (removeBlocks) removeLevelBlocks(minfo, loop, level, remain);
    } else {
      if (removeBlocks)
        removeLevelBlocks(minfo, loop, level, 0);
      else
        dissolveOuterLevel(minfo, loop);
      dropLoop(minfo, loop);
    }
    if (tracedMore() && il(minfo)) {
      dump_method_info(minfo, il(minfo));
      dumpLoops(minfo);
    }
    return;
  }
}

void DecrementAllForward(methodinformation* minfo, bbattribute* bb) {
  const int32_t exitBlock = minfo->n_bb - 1;
  for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
    const int32_t t = bb->fwd_entry[k];
    if (traced()) jit_method_fprintf(minfo, il(minfo), "DecrementAllForward:%d %d\n", bb->bb_id, t);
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
  if (traced()) jit_method_fprintf(minfo, il(minfo), "Remove bb:%2d\n", bb->bb_id);
  // A handler is reached from the entry block for as long as the method's
  // handler table names it, and that table is the virtual machine's own.
  JIT_CHECK(!(bb->attr & BBATTR_HANDLER_START));
  minfo->n_code -= bb->n_code;
  // Out of its loop's tables, the block keeps no loop bits either: a later
  // renumbering of the loops would not reach its loop number.
  dropFromLoop(minfo, bb);
  bb->attr = (bb->attr & kLoopBitsCleared) | BBATTR_UNREACHABLE_CODE;
  bb->n_bwd_entry = 0;
  bb->n_fwd_entry = 0;
  bb->fwd_entry = nullptr;
  bb->n_code = 0;
}

void clear_rare_path(methodinformation* minfo, int32_t b) {
  if (b <= 0 || b >= minfo->n_bb) return;
  bbattribute* bb = minfo->bb_table[b];
  if (!(bb->attr2 & BBATTR2_RARE)) return;
  if (traced()) jit_method_fprintf(minfo, il(minfo), "Clear RARE PATH %d\n", b);
  bb->attr2 &= ~BBATTR2_RARE;
  for (int32_t k = bb->n_fwd_entry - 1; k >= 0; --k) clear_rare_path(minfo, bb->fwd_entry[k]);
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
