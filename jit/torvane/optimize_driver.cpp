// Depth-first list regeneration (see optimize_driver.h).
#include "jit/torvane/optimize_driver.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/bytecode_traverse.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// Orders a method's blocks depth first and takes the unreached ones out of the graph and the loop
// tables. dfs_walk keeps its own stack, asks next_dfs_successor for the next block, and stores
// each block when it is finished, from the end of the list downward, which gives reverse
// postorder. generate_bb_cfg walks from the normal start, then from the exception handlers, then
// from each jsr entry, and the visited bits decide which walk gets a block. The removal step runs
// last because it treats every block left unmarked by those walks as dead.
struct search_frame {
  int32_t block;
  int32_t position;
  int32_t mode;
};

// The next successor of a block to search: loop exits, the successor the
// search-order flag puts last and method-leaving successors first (mode 1),
// then any unvisited one (mode 2). 0 when none is left.
int next_dfs_successor(methodinformation* minfo, const uint64_t* visited, int32_t block, int32_t position,
                       int32_t mode, int32_t* next, int32_t* nextPosition, int32_t* nextMode) {
  // position is one above the next index to try: a fresh block starts at n_fwd_entry, and a
  // resumed one goes on below the successor it took last.
  const bbattribute* bb = minfo->bb_table[block];
  const int32_t terminal = minfo->n_bb - 1;
  auto valid = [&](int32_t s) {
    JIT_CHECK(s > 0 && s < minfo->n_bb);
    return !bv_test(visited, uint32_t(s));
  };
  // What is searched first finishes first and so lands later in the list. With a loop block whose
  // successors are 5 in the loop and 9 outside it, 9 is walked first and stored at, say, slot 8; 5
  // then gets a lower slot and precedes it, which keeps loop bodies ahead of their exits.
  if (mode == 1) {
    for (int32_t k = position - 1; k >= 0; --k) {
      const int32_t s = bb->fwd_entry[k];
      if (!valid(s)) continue;
      const bbattribute* to = minfo->bb_table[s];
      const bool loopExit = (bb->attr & BBATTR_WITHIN_LOOP) &&
                            (!(to->attr & BBATTR_WITHIN_LOOP) || to->loop_id != bb->loop_id);
      const bool searchOrder = (bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST) && k == 0;
      const bool leaves = !(bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST) && to->n_fwd_entry > 0 &&
                          to->fwd_entry[0] == terminal;
      if (loopExit || searchOrder || leaves) {
        *next = s;
        *nextPosition = k;
        *nextMode = 1;
        return 1;
      }
    }
    // Mode 2 scans all successors again, since mode 1 passed over the ones it did not prefer; the
    // visited bits keep out those already taken.
    position = bb->n_fwd_entry;
  }
  for (int32_t k = position - 1; k >= 0; --k) {
    const int32_t s = bb->fwd_entry[k];
    if (!valid(s)) continue;
    *next = s;
    *nextPosition = k;
    *nextMode = 2;
    return 1;
  }
  return 0;
}

// Walks from start, storing each finished block at the next lower position
// of the list.
void dfs_walk(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* fill, search_frame* stack,
              int32_t* list) {
  const int32_t terminal = minfo->n_bb - 1;
  int32_t sp = 0;
  auto enter = [&](int32_t b) {
    bv_set(visited, uint32_t(b));
    minfo->bb_table[b]->attr &= ~BBATTR_UNREACHABLE_CODE;
  };
  enter(start);
  search_frame current{start, minfo->bb_table[start]->n_fwd_entry, 1};
  for (;;) {
    int32_t next, position, mode;
    // The terminal block is never expanded, because its fwd_entry holds predecessors, not
    // successors.
    if (current.block != terminal &&
        next_dfs_successor(minfo, visited, current.block, current.position, current.mode, &next, &position, &mode)) {
      JIT_CHECK(sp < minfo->n_bb);
      // The index just taken is saved with its mode, so the search of this block resumes below it.
      // A block is marked on entry and thus pushed for one walk only, which bounds the depth by
      // n_bb.
      stack[sp++] = {current.block, position, mode};
      enter(next);
      current = {next, minfo->bb_table[next]->n_fwd_entry, 1};
      continue;
    }
    list[--*fill] = current.block;
    if (sp == 0) return;
    current = stack[--sp];
  }
}

// The terminal block's fwd_entry lists the blocks that leave the method and n_bwd_entry counts
// them. The last element fills the gap, so the order is not kept.
void removeFromLinkTable(bbattribute* terminal, int32_t block) {
  for (int32_t k = 0; k < terminal->n_bwd_entry; ++k) {
    if (terminal->fwd_entry[k] != block) continue;
    terminal->fwd_entry[k] = terminal->fwd_entry[--terminal->n_bwd_entry];
    return;
  }
  JIT_CHECK(!"a leaving block missing from the terminal link table");
}

}  // namespace

// The block must be in the level exactly where the loop records say so; a missing one fails the
// check. The last block takes its place, so level->bb has no stable order.
void remove_bb_from_level(loopattribute* level, int32_t block) {
  JIT_CHECK(level->n_bb > 0);
  for (int32_t k = 0; k < level->n_bb; ++k) {
    if (level->bb[k]->bb_id != block) continue;
    level->bb[k] = level->bb[--level->n_bb];
    return;
  }
  JIT_CHECK(!"a block missing from its loop level");
}

void remove_bb_from_loop(loopinformation* loop, int32_t block) {
  if (!(loop->attr & 0x1) || loop->nest_level <= 1) {
    remove_bb_from_level(loop->outer, block);
    return;
  }
  remove_bb_from_level(loop->outer, block);
  for (int32_t k = 0; k < loop->nest_level - 1; ++k) remove_bb_from_level(loop->inner[k], block);
}

void remove_loop_exit(loopinformation* loop, int32_t block) {
  loopattribute* outer = loop->outer;
  // k stays put after a removal so that the element moved in from the end is tested too;
  // duplicates of the block all go.
  for (int32_t k = 0; k < outer->n_loop_exit_bb;) {
    if (outer->loop_exit_bb[k] == block)
      outer->loop_exit_bb[k] = outer->loop_exit_bb[--outer->n_loop_exit_bb];
    else
      ++k;
  }
}

void remove_loop_from_table(methodinformation* minfo, loopinformation* loop) {
  const int32_t id = loop->id;
  const int32_t last = minfo->n_loops - 1;
  // A loop's id is its index in loop_table, so the last loop moves into the gap and its blocks are
  // renumbered. With 5 loops, removing id 1 turns loop 4 into loop 1 and leaves 4 loops.
  if (id != last) {
    loopinformation* moved = minfo->loop_table[last];
    minfo->loop_table[id] = moved;
    moved->id = id;
    for (int32_t k = 0; k < moved->outer->n_bb; ++k) moved->outer->bb[k]->loop_id = int16_t(id);
  }
  --minfo->n_loops;
}

int generate_bb_cfg(methodinformation* minfo) {
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  const uint32_t words = bv_words(uint32_t(n));
  auto* visited = static_cast<uint64_t*>(wmem_alloc(minfo->wsid_local, words * 8));
  memset(visited, 0, words * 8);
  auto* stack = static_cast<search_frame*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(search_frame)));
  int32_t* list = minfo->dfs_list;
  int32_t p = n - 1;
  list[p] = terminal;
  bv_set(visited, uint32_t(terminal));
  bbattribute* entry = minfo->bb_table[0];
  dfs_walk(minfo, entry->fwd_entry[0], visited, &p, stack, list);

  const int32_t handlers = minfo->mb_back_chain->exception_table_length;
  if (handlers > 0) {
    const int32_t m = n - p;  // walked entries, the terminal block included
    // The normal blocks are parked from slot 1 so that the handler walks can fill the slots just
    // below the terminal block. With n = 10 and four normal blocks, p is 5 and m is 5: the four go
    // to slots 1 to 4 and p returns to 9.
    if (p > 1) {
      memmove(list + 1, list + p, uint32_t(m - 1) * 4);
      p = n - 1;
    }
    for (int32_t h = 1; h <= handlers; ++h) {
      const int32_t start = entry->fwd_entry[h];
      if (bv_test(visited, uint32_t(start))) continue;
      const int32_t before = p;
      dfs_walk(minfo, start, visited, &p, stack, list);
      // Only blocks the normal walk did not reach get the flag; code shared with the normal path
      // stays unflagged.
      for (int32_t k = p; k < before; ++k) minfo->bb_table[list[k]]->attr |= BBATTR_WITHIN_EXCEPTION_HANDLE_CODE;
    }
    if (m < p) {
      memmove(list + p - (m - 1), list + 1, uint32_t(m - 1) * 4);
      p = p + 1 - m;
    }
  }
  // Block 0 is placed by hand, as next_dfs_successor rejects it as a successor. If p is 3 and n is
  // 10, it goes to slot 2, the list has 8 entries, and they are moved to the front.
  list[p - 1] = 0;
  bv_set(visited, 0);
  entry->n_bwd_entry = 0;
  minfo->n_dfs_list = n - (p - 1);
  if (p - 1 > 0) memmove(list, list + p - 1, uint32_t(minfo->n_dfs_list) * 4);
  minfo->bb_table[terminal]->n_fwd_entry = 0;

  if (minfo->n_jsr_entry > 0) {
    auto* beforeJsr = static_cast<uint64_t*>(wmem_alloc(minfo->wsid_local, words * 8));
    auto* pass2 = static_cast<uint64_t*>(wmem_alloc(minfo->wsid_local, words * 8));
    auto* scratch = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * 4));
    // Each subroutine's walk starts from this snapshot, not from the growing visited set, so a
    // block shared by two subroutines appears in both lists.
    memcpy(beforeJsr, visited, words * 8);
    const int32_t skip = handlers > 0 ? handlers : 0;
    for (int32_t i = 0; i < minfo->n_jsr_entry; ++i) {
      jsrinformation& j = minfo->jsr_entry[i];
      // Subroutine entries follow the handlers in the entry block's successors and are stored
      // negated.
      const int32_t e = -entry->fwd_entry[1 + skip + i];
      JIT_CHECK(e > 0 && e < n);
      memcpy(pass2, beforeJsr, words * 8);
      bv_set(pass2, uint32_t(terminal));
      int32_t q = n - 1;
      if (!bv_test(beforeJsr, uint32_t(e))) {
        dfs_walk(minfo, e, pass2, &q, stack, scratch);
      } else {
        // The entry was already reached by ordinary code, so there is no separate body to walk:
        // the list holds just the entry and its count is set to 0 below.
        j.attr |= JSR_WITH_ENTRY_BB;
        scratch[--q] = e;
      }
      const int32_t t = n - 1 - q;
      if (t > 0) {
        if (j.n_dfs_list < t && !j.dfs_list) j.dfs_list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(t) * 4));
        else if (j.n_dfs_list < t) j.dfs_list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(t) * 4));
        memcpy(j.dfs_list, scratch + q, uint32_t(t) * 4);
        j.n_dfs_list = t;
        if ((minfo->method_attrib & MATTR_MMI_TRANSFER) && minfo->transfer_point_info)
          for (int32_t k = 0; k < t; ++k)
            if (minfo->bb_table[j.dfs_list[k]] == minfo->transfer_point_info->bb2) return 0;
      }
      if (j.attr & JSR_WITH_ENTRY_BB) j.n_dfs_list = 0;
      // Subroutine blocks are not in dfs_list, so their marks must be merged here or the removal
      // below would take them for dead.
      for (uint32_t w = 0; w < words; ++w) visited[w] |= pass2[w];
    }
  }

  if (minfo->n_dfs_list < n || minfo->n_jsr_entry > 0) {
    bbattribute* term = minfo->bb_table[terminal];
    for (bool again = true; again;) {
      again = false;
      for (int32_t i = 1; i <= n - 2; ++i) {
        bbattribute* bb = minfo->bb_table[i];
        // Blocks flagged earlier are skipped, so their n_code is not subtracted twice and their
        // edges are not released again.
        if (bv_test(visited, uint32_t(i)) || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
        bb->attr |= BBATTR_UNREACHABLE_CODE;
        minfo->n_code -= bb->n_code;
        if ((bb->attr & BBATTR_WITHIN_LOOP) && bb->loop_id >= 0 && bb->loop_id < minfo->n_loops) {
          loopinformation* loop = minfo->loop_table[bb->loop_id];
          remove_bb_from_loop(loop, i);
          if (loop->outer->n_bb > 0 && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP) &&
              (bb->attr & (BBATTR_LOOP_EXIT_POINT | 0x100 | BBATTR_LOOP_INNERMOST_EXIT_POINT)))
            remove_loop_exit(loop, i);
          // An emptied loop leaves the table at once; another loop may take over its id, so
          // bb->loop_id of the removed block must not be used after this.
          if (loop->outer->n_bb == 0) remove_loop_from_table(minfo, loop);
        }
        for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
          const int32_t s = bb->fwd_entry[k];
          JIT_CHECK(s > 0 && s <= terminal);
          if (s == terminal) {
            if (bb->tile_id == 0) removeFromLinkTable(term, i);
            continue;
          }
          bbattribute* to = minfo->bb_table[s];
          JIT_CHECK(to->n_bwd_entry > 0);
          // Losing its last incoming edge makes the successor dead as well. If removing block 7
          // frees block 9, this sweep still gets to it; if it frees block 4, another sweep is
          // needed.
          if (--to->n_bwd_entry == 0) {
            // Left without an incoming edge: removed too, by a later sweep
            // when it comes before this block.
            visited[uint32_t(s) / 64] &= ~(uint64_t(1) << (uint32_t(s) % 64));
            if (s < i) again = true;
          }
        }
        // The edges have been released, so the count is cleared to keep later walks over the graph
        // from following them.
        bb->n_fwd_entry = 0;
      }
    }
  }
  return 1;
}

int rebuild_bb_cfg(methodinformation* minfo) { return generate_bb_cfg(minfo); }

}  // namespace torvane
