// Loop structure generation (see loop_structure.h).
#include "jit/torvane/frontend/loop_structure.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// The flags a nest split clears: every loop flag.
constexpr uint32_t kKeptByNestSplit = 0xbfff7000;
// Marks a block as the entry of some level; record_loop_edge uses it to tell a jump back to an
// entry from an ordinary edge inside the loop.
constexpr uint32_t kEntryFlags = BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_INNER_ENTRY_POINT | BBATTR_LOOP_INNERMOST_ENTRY_POINT;

// The stack the scan builds, kept for the rest of the pass (the compile
// lock serialises passes).
loop_stack* gLoopStack = nullptr;

// The zero fill is relied on: ent 0 means no entry found yet, and a null inner or outside means
// there is none. A count of zero or less still gets one element.
template <class T>
T* poolArray(w_pool_ctrl* pool, int64_t count) {
  const uint32_t bytes = uint32_t(std::max<int64_t>(count, 1) * int64_t(sizeof(T)));
  auto* p = static_cast<T*>(wmem_alloc(pool, bytes));
  memset(p, 0, bytes);
  return p;
}

bbattribute* block(methodinformation* minfo, int32_t b) { return minfo->bb_table[b]; }
bool inRange(int32_t b, const loopattribute* level) { return b >= level->top && b <= level->bot; }
bool isValid(const loopinformation* loop) { return !(loop->attr & LOOPINFO_INVALID); }

void clearRecord(loop_stack* r) {
  memset(r, 0, sizeof *r);
}


// Blocks later passes may add inside the range (one per call inlining may
// expand).
int32_t growthOf(methodinformation* minfo, int32_t top, int32_t bot) {
  int32_t m = 0;
  for (int32_t w = top; w <= bot; ++w) m += block(minfo, w)->n_inline_sites;
  return m;
}

// Room is one slot per block of the range plus the growth: 5..7 with growth 2 gives 5 slots. The
// table starts empty and is filled through append_loop_block, which checks against this size.
loopattribute* newLevel(methodinformation* minfo, int32_t top, int32_t bot, int16_t nest, int32_t growth) {
  auto* level = poolArray<loopattribute>(minfo->wsid, 1);
  level->top = top;
  level->bot = bot;
  level->n_bb = 0;
  level->nest_level = nest;
  level->bb_table_size = (bot >= top ? bot - top + 1 : 0) + growth;
  level->bb = poolArray<bbattribute*>(minfo->wsid, level->bb_table_size);
  return level;
}

// Enters the loop in the table but leaves n_loops alone; a caller that adds a loop beyond the
// scan's records must raise the count itself.
loopinformation* newLoop(methodinformation* minfo, int32_t id, uint32_t attr) {
  JIT_CHECK(id < minfo->loop_table_size);
  auto* loop = poolArray<loopinformation>(minfo->wsid, 1);
  loop->id = id;
  loop->attr = LOOPINFO_GENERATED | attr;
  loop->nest_level = 1;
  minfo->loop_table[id] = loop;
  return loop;
}

bool holdsTransferPoint(methodinformation* minfo, int32_t top, int32_t bot) {
  if (!(minfo->method_attrib & MATTR_MMI_TRANSFER) || !minfo->transfer_point_info ||
      !minfo->transfer_point_info->bb2)
    return false;
  const int32_t t = minfo->transfer_point_info->bb2->bb_id;
  return t >= top && t <= bot;
}

// Marks only blocks already in the outer table, so a half-filled table needs the rest marked by
// the caller. The inner levels are gone afterwards: code walking loop->inner must test isValid
// first.
void makeInvalid(loopinformation* loop) {
  loop->attr |= LOOPINFO_INVALID;
  loop->attr &= ~LOOPINFO_ONE_ENTRY_EDGE;
  loop->nest_level = 1;
  loop->inner = nullptr;
  for (int32_t k = 0; k < loop->outer->n_bb; ++k) loop->outer->bb[k]->attr |= BBATTR_WITHIN_INVALID_LOOP;
}

// Every level of a valid loop, innermost first (the last is the outer).
template <class Visit>
void eachLevel(loopinformation* loop, Visit visit) {
  if (!isValid(loop) || !loop->inner) {
    visit(loop->outer);
    return;
  }
  for (int l = 0; l < loop->nest_level; ++l) visit(loop->inner[l]);
}

// Gives the blocks of the scan's record to a regular loop: flags, nest
// levels, block tables and exits. The records' in-try blocks cut the nest
// (or make the loop invalid).
void fillRegularLoop(methodinformation* minfo, loopinformation* loop, int32_t* exitBuffer) {
  // Each round starts from the loop's present levels; a successful split_loop_nest has changed
  // outer and nest_level, so everything is counted afresh.
  for (;;) {
    const int N = loop->nest_level;
    loopattribute* outer = loop->outer;
    for (int l = 0; l < N; ++l) {
      loop->inner[l]->n_bb = 0;
      loop->inner[l]->n_loop_exit_bb = 0;
    }
    int32_t exits = 0;
    block(minfo, outer->top)->attr |= BBATTR_LOOP_REGION_TOP;
    block(minfo, outer->bot)->attr |= BBATTR_LOOP_REGION_BOTTOM;
    bool restarted = false;
    for (int32_t w = outer->top; w <= outer->bot; ++w) {
      bbattribute* bb = block(minfo, w);
      bb->loop_id = int16_t(loop->id);
      bb->attr |= BBATTR_WITHIN_LOOP;
      append_loop_block(outer, bb);
      int level = -1;  // the innermost inner level holding w
      // Levels nest, so the largest inner one, N - 2, decides whether any inner level holds w.
      // With levels 4..5, 3..6 and 2..8, block 6 gets nest level 1 and joins levels 1 and 2, while
      // block 8 gets nest level 2 and joins the outer one only.
      if (N >= 2 && inRange(w, loop->inner[N - 2])) {
        bb->attr |= BBATTR_WITHIN_INNER_LOOP;
        level = 0;
        while (!inRange(w, loop->inner[level])) ++level;
        bb->nest_level = int16_t(level);
        if (level == 0) bb->attr |= BBATTR_WITHIN_INNERMOST_LOOP;
        for (int l = level; l <= N - 2; ++l) append_loop_block(loop->inner[l], bb);
      } else {
        bb->nest_level = int16_t(N - 1);
        if (N == 1) bb->attr |= BBATTR_WITHIN_INNERMOST_LOOP;
      }
      // Levels from the block's own nest level outward all hold it, so only those below can stay.
      // At nest level 2 the split keeps levels 0 and 1; at nest level 0 nothing can be kept, the
      // split returns 0 and the loop becomes invalid.
      if (bb->attr & BBATTR_IN_TRY) {
        // No valid level may hold a block of a try range.
        if (split_loop_nest(minfo, loop, bb->nest_level - 1, w)) {
          restarted = true;
          break;
        }
        makeInvalid(loop);
        // The table holds only the blocks up to w so far; it is emptied and refilled over the
        // whole range so that no block is entered twice or left out.
        outer->n_bb = 0;
        for (int32_t v = outer->top; v <= outer->bot; ++v) {
          bbattribute* member = block(minfo, v);
          member->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
          member->loop_id = int16_t(loop->id);
          append_loop_block(outer, member);
        }
        return;
      }
      for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
        const int32_t s = abs(bb->fwd_entry[k]);
        if (!inRange(s, outer)) {
          bb->attr |= BBATTR_LOOP_EXIT_POINT;
          // One entry per leaving edge, so a block with two edges out is listed twice; this is why
          // the buffer has room for every forward edge.
          exitBuffer[exits++] = w;
        }
        if (level < 0 || inRange(s, loop->inner[level])) continue;
        bb->attr |= level > 0 ? BBATTR_LOOP_INNER_EXIT_POINT : BBATTR_LOOP_INNERMOST_EXIT_POINT;
        // Inner levels keep a count without a list. The edge counts for each inner level it
        // leaves: from level 0 to a block held by level 1 it adds to level 0 alone. The outer
        // level is counted through exits.
        ++loop->inner[level]->n_loop_exit_bb;
        for (int l = level + 1; l <= N - 2; ++l)
          if (!inRange(s, loop->inner[l])) ++loop->inner[l]->n_loop_exit_bb;
      }
    }
    if (restarted) continue;
    outer->n_loop_exit_bb = exits;
    outer->loop_exit_bb = nullptr;
    if (exits) {
      outer->loop_exit_bb = poolArray<int32_t>(minfo->wsid, exits);
      memcpy(outer->loop_exit_bb, exitBuffer, size_t(exits) * sizeof(int32_t));
    }
    return;
  }
}

}  // namespace

void append_loop_block(loopattribute* level, bbattribute* bb) {
  JIT_CHECK(level->n_bb < level->bb_table_size);
  level->bb[level->n_bb++] = bb;
}

// The list is newest first and is not checked for duplicates: two edges from one block give two
// entries, and validate_loop_entries compares the length with a count of incoming edges.
void push_loop_pre_entry(methodinformation* minfo, loopattribute* level, bbattribute* bb) {
  if (level->n_pre >= level->pre_size) {
    // Sizes run 4, 12, 28. Copying to grown + 1 leaves the front slot free for the new block, as
    // the memmove does when there is room.
    const int32_t size = std::max(level->n_pre, level->pre_size) * 2 + 4;
    auto* grown = poolArray<bbattribute*>(minfo->wsid, size);
    if (level->n_pre) memcpy(grown + 1, level->pre, size_t(level->n_pre) * sizeof(bbattribute*));
    level->pre = grown;
    level->pre_size = size;
  } else {
    memmove(level->pre + 1, level->pre, size_t(level->n_pre) * sizeof(bbattribute*));
  }
  level->pre[0] = bb;
  ++level->n_pre;
}

// Takes out every occurrence of the block and keeps the order of the others.
void remove_loop_pre_entry(loopattribute* level, const bbattribute* bb) {
  int32_t kept = 0;
  for (int32_t k = 0; k < level->n_pre; ++k)
    if (level->pre[k] != bb) level->pre[kept++] = level->pre[k];
  level->n_pre = kept;
}

// An upper bound for the scan: duplicate edges and edges that is_rejected_back_edge refuses are
// counted too, and so is a block that jumps to itself.
int count_back_edges(methodinformation* minfo) {
  const int32_t terminal = minfo->n_bb - 1;
  auto edgesBack = [&](int32_t b) {
    if (b == terminal) return 0;
    const bbattribute* bb = block(minfo, b);
    int n = 0;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) n += bb->fwd_entry[k] <= b;
    return n;
  };
  int n = 0;
  for (int32_t k = 0; k < minfo->n_dfs_list; ++k) n += edgesBack(minfo->dfs_list[k]);
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j)
    for (int32_t k = 0; k < minfo->jsr_entry[j].n_dfs_list; ++k) n += edgesBack(minfo->jsr_entry[j].dfs_list[k]);
  return n;
}

int count_forward_edges(methodinformation* minfo) {
  int n = 0;
  for (int32_t b = 0; b < minfo->n_bb; ++b) n += block(minfo, b)->n_fwd_entry;
  return n;
}

int is_rejected_back_edge(int32_t k, int32_t t, int32_t first, methodinformation* minfo) {
  // A first of 0 means the method has no subroutines. Otherwise both ends must lie on the same
  // side of the first subroutine block; an edge from a later block to that block itself is
  // refused.
  if (first != 0) {
    if ((k > first) != (t > first)) return 1;
    if (k >= first && t >= first) {
      if (minfo->n_jsr_entry <= 1) return 0;
      // The first subroutine that lists either end decides: the edge is accepted if it lists both
      // and refused if it lists one. Edges accepted here skip the handler and try tests below.
      for (int32_t j = 0; j < minfo->n_jsr_entry; ++j) {
        const jsrinformation& sub = minfo->jsr_entry[j];
        bool holdsK = false, holdsT = false;
        for (int32_t p = 0; p < sub.n_dfs_list; ++p) {
          holdsK |= sub.dfs_list[p] == k;
          holdsT |= sub.dfs_list[p] == t;
        }
        if (holdsK && holdsT) return 0;
        if (holdsK || holdsT) return 1;
      }
      JIT_CHECK(!"a back edge in no subroutine's list");
    }
  }
  const bbattribute* a = block(minfo, k);
  const bbattribute* b = block(minfo, t);
  // The exclusive or leaves a bit set where just one end is in handler code or in a try range.
  const uint32_t differs = a->attr ^ b->attr;
  if (differs & (BBATTR_WITHIN_EXCEPTION_HANDLE_CODE | BBATTR_IN_TRY)) return 1;
  return a->try_region_no != b->try_region_no;
}

// Scans blocks upward and merges accepted backward edges into records. d is the record being
// filled, b and c the bottom and top of the last edge, f the bottom of the region before the open
// record, and e the levels in the open record. A value of e above kMaxLoopNest means no record is
// open.
loop_stack* build_loop_stack(methodinformation* minfo, int* n) {
  const int capacity = *n;
  // The spare record keeps records[d] addressable when all the capacity is used.
  auto* records = poolArray<loop_stack>(minfo->wsid_local, capacity + 1);
  int d = 0;
  int32_t b = -1, c = -1, f = -1;
  int e = -1;
  auto close = [&] {
    ++d;
    JIT_CHECK(d <= capacity);
    if (d < capacity) clearRecord(&records[d]);
  };
  // Overwrites the record being filled with a single range and closes it, so a nest that must
  // survive has to be closed first.
  auto irregular = [&](int32_t top, int32_t bot) {
    loop_stack& r = records[d];
    r.attr |= LOOP_STACK_IRREGULAR;
    r.nest_level = 1;
    r.top_index[0] = top;
    r.bot_index[0] = bot;
    e = kMaxLoopNest + 1;
    close();
  };
  int32_t firstSub = 0;
  if (minfo->n_jsr_entry > 0) {
    for (int32_t k = 1; k <= minfo->n_bb - 2 && !firstSub; ++k)
      if (block(minfo, k)->attr & BBATTR_JSR_ENTRY) firstSub = k;
    JIT_CHECK(firstSub != 0);
  }
  auto* sorted = poolArray<int32_t>(minfo->wsid_local, minfo->n_bb + 1);
  for (int32_t k = 1; k <= minfo->n_bb - 2; ++k) {
    const bbattribute* bb = block(minfo, k);
    int32_t count = bb->n_fwd_entry;
    // Repeated successors can make the list longer than the number of blocks.
    if (count > minfo->n_bb) sorted = poolArray<int32_t>(minfo->wsid_local, count);
    for (int32_t j = 0; j < count; ++j) sorted[j] = bb->fwd_entry[j];
    // Larger targets come first, so of two loops with the same bottom the inner one is seen first:
    // edges from 9 to 5 and to 3 give level 0 as 5..9 and level 1 as 3..9. Sorting also puts
    // duplicates side by side, and skipping them avoids a second, identical level.
    std::sort(sorted, sorted + count, [](int32_t x, int32_t y) { return x > y; });
    for (int32_t j = 0; j < count; ++j) {
      const int32_t t = sorted[j];
      if (j > 0 && sorted[j - 1] == t) continue;
      if (t > k || is_rejected_back_edge(k, t, firstSub, minfo)) continue;
      loop_stack& r = records[d];
      int32_t usedTop = t;
      // The target lies beyond the last bottom, so a separate region begins and a record still
      // open is complete.
      if (b < t) {
        if (b > 0 && e <= kMaxLoopNest) close();
        f = b;
        loop_stack& fresh = records[d];
        fresh.top_index[0] = t;
        fresh.bot_index[0] = k;
        fresh.nest_level = 1;
        if (fresh.attr & LOOP_STACK_IRREGULAR) {
          close();
          e = kMaxLoopNest + 1;
        } else {
          e = 1;
        }
      } else if (e >= kMaxLoopNest) {
        // The last record is closed and the edge reaches back into it; it can no longer be
        // extended, so the range gets a record of its own.
        irregular(t, k);
      } else if (t <= f) {
        // The edge reaches past the open nest into an earlier region. The open nest is kept as a
        // regular record, and t..k follows as an irregular one.
        if (b > 0) {
          f = b;
          close();
        }
        irregular(t, k);
      } else {
        bool stopped = false;
        for (int l = 0; l < r.nest_level && !stopped; ++l) {
          // The target is inside level l but below its top, so the edge becomes a new level at l
          // and the outer ones move up by one. With 3..7 open, an edge from 9 to 5 gives level 0
          // as 5..9, and the old range is widened to 3..9 to keep the levels nested.
          if (r.top_index[l] < t && t <= r.bot_index[l]) {
            for (int m = r.nest_level; m > l; --m) {
              r.top_index[m] = r.top_index[m - 1];
              r.bot_index[m] = r.bot_index[m - 1];
            }
            r.top_index[l] = t;
            r.bot_index[l] = k;
            ++r.nest_level;
            for (int m = l + 1; m < r.nest_level; ++m)
              if (r.bot_index[m] < k) r.bot_index[m] = k;
            ++e;
            stopped = true;
          } else if (r.top_index[l] < t && r.bot_index[l] < t) {
            // A sibling of level l: the whole region is irregular.
            int32_t m = minfo->n_bb;
            // The smallest top makes the irregular region cover the whole nest: with 4..5 and 2..8
            // open, an edge from 10 to 7 gives 2..10.
            for (int q = 0; q < r.nest_level; ++q) m = std::min(m, r.top_index[q]);
            irregular(m, k);
            usedTop = m;
            stopped = true;
          }
        }
        // No level starts before the target, so the edge closes a new outermost level: after 4..5,
        // an edge from 8 to 2 adds 2..8.
        if (!stopped) {
          const int l = r.nest_level;
          usedTop = std::min(t, c);
          r.top_index[l] = usedTop;
          r.bot_index[l] = k;
          ++r.nest_level;
          ++e;
        }
        // A nest holds at most eight levels (an irregular region closed above).
        if (e == kMaxLoopNest) {
          f = k;
          close();
          e = kMaxLoopNest + 1;
        }
      }
      b = k;
      c = usedTop;
    }
  }
  *n = (b > 0 && e <= kMaxLoopNest) ? d + 1 : d;
  // d counts closed records only, so a record still open at the end is added to the count.
  return records;
}

// Keeps levels 0 to v in the loop and hands the old outer level record to a new invalid loop. A
// negative v changes nothing.
int split_loop_nest(methodinformation* minfo, loopinformation* loop, int v, int32_t hint) {
  if (v < 0) return 0;
  JIT_CHECK(v < loop->nest_level - 1);
  loopattribute* outer = loop->outer;
  loopattribute* kept = loop->inner[v];
  JIT_CHECK(inRange(hint, outer));
  // Takes the number after the scan's records, so n_loops must already count those when
  // build_loop_records runs.
  loopinformation* cut = newLoop(minfo, minfo->n_loops++, LOOPINFO_INVALID | (loop->attr & LOOPINFO_WITH_MMI_TRANSFER_POINT));
  loop->attr &= ~LOOPINFO_WITH_MMI_TRANSFER_POINT;
  cut->outer = outer;
  outer->nest_level = 0;
  // The cut loop goes between the kept loop and whatever enclosed it before.
  cut->outside = loop->outside;
  loop->outside = cut;
  if (hint > kept->bot)
    for (int32_t w = kept->top; w <= kept->bot; ++w) block(minfo, w)->attr &= kKeptByNestSplit;
  const int32_t top = outer->top, bot = outer->bot;
  outer->n_bb = 0;
  for (int32_t w = top; w <= bot; ++w) {
    // Blocks of the levels between kept and outer go to the cut loop as well. With 2..9 outside
    // and 4..6 kept, it owns 2, 3, 7, 8 and 9.
    if (inRange(w, kept)) continue;
    bbattribute* bb = block(minfo, w);
    bb->loop_id = int16_t(cut->id);
    bb->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
    append_loop_block(outer, bb);
  }
  // If the kept level covers the whole range, the cut loop owns nothing; top and bot of 0 mark it
  // for remove_empty_loops.
  outer->top = outer->n_bb ? outer->bb[0]->bb_id : 0;
  outer->bot = outer->n_bb ? outer->bb[outer->n_bb - 1]->bb_id : 0;
  block(minfo, kept->top)->attr |= BBATTR_LOOP_REGION_TOP;
  if (kept->ent) block(minfo, kept->ent)->attr |= BBATTR_LOOP_ENTRY_POINT;
  block(minfo, kept->bot)->attr |= BBATTR_LOOP_REGION_BOTTOM;
  loop->outer = kept;
  loop->nest_level = v + 1;
  return 1;
}

// Regular records go first so that they own their blocks; an irregular region then takes only what
// is left. Ids 0 to n - 1 belong to the records, and loops cut off on the way are numbered from n.
void build_loop_records(methodinformation* minfo, loop_stack* stack, int n, int32_t* exitBuffer) {
  int32_t id = 0;
  for (int i = 0; i < n; ++i) {
    const loop_stack& r = stack[i];
    if (r.attr & LOOP_STACK_IRREGULAR) continue;
    const int N = r.nest_level;
    JIT_CHECK(N >= 1 && N <= kMaxLoopNest);
    loopinformation* loop = newLoop(minfo, id++, r.attr);
    loop->nest_level = N;
    const int32_t growth = growthOf(minfo, r.top_index[N - 1], r.bot_index[N - 1]);
    if (holdsTransferPoint(minfo, r.top_index[N - 1], r.bot_index[N - 1]))
      loop->attr |= LOOPINFO_WITH_MMI_TRANSFER_POINT;
    loop->inner = poolArray<loopattribute*>(minfo->wsid, N);
    // Each level gets the growth of the whole nest, so blocks added anywhere in it fit every
    // table.
    for (int l = 0; l < N; ++l) loop->inner[l] = newLevel(minfo, r.top_index[l], r.bot_index[l], int16_t(l), growth);
    loop->outer = loop->inner[N - 1];
    fillRegularLoop(minfo, loop, exitBuffer);
  }
  for (int i = 0; i < n; ++i) {
    const loop_stack& r = stack[i];
    if (!(r.attr & LOOP_STACK_IRREGULAR)) continue;
    loopinformation* loop = newLoop(minfo, id++, r.attr);
    loop->outer = newLevel(minfo, r.top_index[0], r.bot_index[0], 0,
                           growthOf(minfo, r.top_index[0], r.bot_index[0]));
    loopattribute* level = loop->outer;
    for (int32_t w = r.top_index[0]; w <= r.bot_index[0]; ++w) {
      bbattribute* bb = block(minfo, w);
      if (bb->attr & BBATTR_WITHIN_LOOP) {
        loopinformation* owner = minfo->loop_table[bb->loop_id];
        // Only the first region found around a loop is linked; a link set by an earlier region or
        // by a split stays.
        if (!owner->outside) owner->outside = loop;
        continue;
      }
      bb->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
      bb->loop_id = int16_t(loop->id);
      append_loop_block(level, bb);
    }
    // The bounds shrink to the blocks the region really owns, or to 0 and 0 when others own them
    // all.
    level->top = level->n_bb ? level->bb[0]->bb_id : 0;
    level->bot = level->n_bb ? level->bb[level->n_bb - 1]->bb_id : 0;
  }
  JIT_CHECK(id == n);
}

void clear_outside_links(methodinformation* minfo, loopinformation* removed) {
  for (int32_t i = 0; i < minfo->n_loops; ++i)
    if (minfo->loop_table[i]->outside == removed) minfo->loop_table[i]->outside = nullptr;
}

void remove_empty_loops(methodinformation* minfo) {
  for (int32_t i = 0; i < minfo->n_loops;) {
    loopinformation* loop = minfo->loop_table[i];
    if (loop->outer->top != 0 || loop->outer->bot != 0) {
      ++i;
      continue;
    }
    // The index stays put after a removal, so the walk relies on remove_loop_from_table closing
    // the gap.
    remove_loop_from_table(minfo, loop);
    clear_outside_links(minfo, loop);
  }
}

// The edge kinds are 1 for entering the loop from outside, 2 for going from the outer level's own
// blocks into an inner level, 3 for going from one inner level to a deeper one, and 4 for other
// edges inside the loop that reach a known entry. The target must be in a loop, which the callers
// check.
void record_loop_edge(methodinformation* minfo, bbattribute* src, bbattribute* dst) {
  loopinformation* loop = minfo->loop_table[dst->loop_id];
  loopattribute* outer = loop->outer;
  const bool dstInner = (dst->attr & BBATTR_WITHIN_INNER_LOOP) != 0;
  int kind;
  if (!(src->attr & BBATTR_WITHIN_LOOP) || src->loop_id != dst->loop_id) {
    kind = 1;
  } else {
    const bool srcInner = (src->attr & BBATTR_WITHIN_INNER_LOOP) != 0;
    if ((src->attr & BBATTR_WITHIN_INVALID_LOOP) || !dstInner)
      kind = 0;
    else if (src->nest_level == loop->nest_level - 1)
      kind = 2;
    else if (srcInner && dst->nest_level < src->nest_level)
      kind = 3;
    else
      kind = 0;
    if (kind == 0) {
      if (!(dst->attr & kEntryFlags)) return;
      kind = 4;
    }
  }
  if (kind == 1) {
    // The first edge from outside fixes the entry block. A second edge to the same block only
    // clears the one-edge mark, while an edge to another block makes the loop invalid.
    if (outer->ent == dst->bb_id) {
      loop->attr &= ~LOOPINFO_ONE_ENTRY_EDGE;
    } else if (outer->ent == 0) {
      outer->ent = dst->bb_id;
      outer->bwd = dst;
      dst->attr |= BBATTR_LOOP_ENTRY_POINT;
      loop->attr |= LOOPINFO_ONE_ENTRY_EDGE;
    } else {
      makeInvalid(loop);  // entered at two blocks
    }
    if (!dstInner || !isValid(loop) || loop->nest_level == 1) {
      push_loop_pre_entry(minfo, outer, src);
      return;
    }
    // The edge also enters inner levels. Its source reaches the outer list in the last step,
    // because the outer entry is this same block.
    kind = 2;
  }
  if (kind == 2 || kind == 3) {
    dst->attr |= BBATTR_LOOP_INNER_ENTRY_POINT;
    if (dst->nest_level == 0) dst->attr |= BBATTR_LOOP_INNERMOST_ENTRY_POINT;
    // Kind 3 enters only levels below the source's own: from nest level 2 to 0 it enters levels 0
    // and 1. Kind 2 enters every inner level that holds the target.
    const int last = kind == 3 ? src->nest_level - 1 : loop->nest_level - 2;
    // Validity is tested before each step because makeInvalid clears loop->inner.
    for (int l = dst->nest_level; l <= last && isValid(loop); ++l) {
      loopattribute* level = loop->inner[l];
      if (level->ent == dst->bb_id) continue;
      if (level->ent == 0) {
        level->ent = dst->bb_id;
        level->bwd = dst;
      } else {
        makeInvalid(loop);
      }
    }
  }
  if (!isValid(loop)) return;
  // The source is listed at each level this block is the entry of, for jumps back as well as
  // entries; validate_loop_entries looks for the jumps back.
  eachLevel(loop, [&](loopattribute* level) {
    if (level->ent == dst->bb_id) push_loop_pre_entry(minfo, level, src);
  });
}

// Clears the unreachable mark of each block the search enters and records its edges into loops.
// Blocks already visited are skipped, so their edges are not recorded twice.
void search_loop_entries(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* searchStack) {
  const int32_t terminal = minfo->n_bb - 1;
  if (bv_test(visited, uint32_t(start))) return;
  auto enter = [&](int32_t b) {
    bbattribute* bb = block(minfo, b);
    bb->attr &= ~BBATTR_UNREACHABLE_CODE;
    if (b == terminal) return;
    for (int32_t k = bb->n_fwd_entry - 1; k >= 0; --k) {
      const int32_t s = bb->fwd_entry[k];
      JIT_CHECK(s > 0 && s < minfo->n_bb);
      bbattribute* to = block(minfo, s);
      if (to->attr & BBATTR_WITHIN_LOOP) record_loop_edge(minfo, bb, to);
    }
  };
  search_dfs(minfo, start, visited, searchStack, enter, nullptr);
}

// A loop stays valid if at least one entered level shows signs of a jump back: several edges into
// its entry, fewer recorded than the entry has, or a recorded source inside that level. An entry
// with one incoming edge, recorded from outside the loop, does not qualify.
void validate_loop_entries(methodinformation* minfo) {
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    if (!isValid(loop)) continue;
    bool stays = false;
    for (int l = 0; l < loop->nest_level && !stays; ++l) {
      const loopattribute* level = loop->inner ? loop->inner[l] : loop->outer;
      if (level->ent == 0) continue;
      const bbattribute* entry = block(minfo, level->ent);
      if (entry->n_bwd_entry > 1 || level->n_pre < entry->n_bwd_entry) stays = true;
      for (int32_t p = 0; p < level->n_pre && !stays; ++p) {
        const bbattribute* from = level->pre[p];
        stays = (from->attr & BBATTR_WITHIN_LOOP) && from->loop_id == loop->id && from->nest_level <= l;
      }
    }
    if (!stays) invalidate_loop(loop);
  }
}

// Needs final unreachable marks, so it must run after the searches. Unlike makeInvalid it also
// drops unreachable blocks, testing the swapped-in entry before k moves on.
void invalidate_loop(loopinformation* loop) {
  loop->attr |= LOOPINFO_INVALID;
  loop->nest_level = 1;
  loop->inner = nullptr;
  loopattribute* outer = loop->outer;
  for (int32_t k = 0; k < outer->n_bb;) {
    bbattribute* bb = outer->bb[k];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) {
      outer->bb[k] = outer->bb[--outer->n_bb];
      continue;
    }
    bb->attr |= BBATTR_WITHIN_INVALID_LOOP;
    ++k;
  }
}

void generate_loop_structure(methodinformation* minfo) {
  int n = count_back_edges(minfo);
  if (n == 0) return;
  const int32_t nbb = minfo->n_bb;
  auto* exits = poolArray<int32_t>(minfo->wsid_local, count_forward_edges(minfo));
  const uint32_t words = bv_words(uint32_t(nbb));
  auto* visited = poolArray<uint64_t>(minfo->wsid_local, words);
  auto* searchStack = poolArray<int32_t>(minfo->wsid_local, int64_t(nbb) * 3);
  // The search never enters the first or the terminal block; edges out of the first block are
  // therefore recorded separately below.
  bv_set(visited, 0);
  bv_set(visited, uint32_t(nbb - 1));
  // Each level of a nest takes one backward edge and each split uses up at least one level, so
  // this bound also leaves room for the loops that splits add.
  minfo->loop_table_size = count_back_edges(minfo);
  minfo->loop_table = poolArray<loopinformation*>(minfo->wsid, minfo->loop_table_size);
  gLoopStack = build_loop_stack(minfo, &n);
  // Must come before build_loop_records, since split_loop_nest numbers its new loops from n_loops.
  minfo->n_loops = n;
  build_loop_records(minfo, gLoopStack, n, exits);
  remove_empty_loops(minfo);
  bbattribute* entry = block(minfo, 0);
  for (int32_t k = 0; k < entry->n_fwd_entry; ++k) {
    const int32_t s = abs(entry->fwd_entry[k]);
    search_loop_entries(minfo, s, visited, searchStack);
    bbattribute* to = block(minfo, s);
    if (to->attr & BBATTR_WITHIN_LOOP) record_loop_edge(minfo, entry, to);
  }
  if ((minfo->method_attrib & MATTR_MMI_TRANSFER) && minfo->transfer_point_info &&
      minfo->transfer_point_info->bb1 && minfo->transfer_point_info->bb2) {
    const bbattribute* target = minfo->transfer_point_info->bb2;
    const bbattribute* jump = minfo->transfer_point_info->bb1;
    const uint32_t both = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
    // The jump must be in an invalid loop and its target in a different loop; the mark goes on the
    // target's loop.
    if ((jump->attr & both) == both && (target->attr & BBATTR_WITHIN_LOOP) && target->loop_id != jump->loop_id)
      minfo->loop_table[target->loop_id]->attr |= LOOPINFO_MMI_TP_FROM_OUTER;
  }
  // Comes after every successor of the first block has been searched; before that, the entry lists
  // and unreachable marks are incomplete.
  validate_loop_entries(minfo);
  gLoopStack = nullptr;
}

}  // namespace torvane
