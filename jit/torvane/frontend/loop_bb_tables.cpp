// The loops' block tables after blocks became unreachable: each loop one
// of whose blocks was dropped loses its dropped blocks, and a valid loop's
// levels get their top, bottom and exits again.
#include "jit/torvane/frontend/block_graph.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <vector>

namespace torvane {
namespace {

// Set once a block has left its loop's tables, so a later build_loop_bb_tables call does not clean
// the same loop again for it.
constexpr uint32_t BBATTR_DROPPED_FROM_LOOP = 0x80000000u;

void dropUnreachable(loopattribute* level) {
  // The last entry fills a hole and is tested in its turn, so k stays put: 3, 5, 7, 9 with 5 and 9
  // unreachable ends as 3, 7. Order in the table may change.
  for (int k = 0; k < level->n_bb;) {
    bbattribute* bb = level->bb[k];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) {
      bb->attr |= BBATTR_DROPPED_FROM_LOOP;
      level->bb[k] = level->bb[--level->n_bb];
    } else {
      ++k;
    }
  }
}

// Compares ids, since top..bot may span blocks that the level does not own.
bool member(const loopattribute* level, int32_t id) {
  for (int k = 0; k < level->n_bb; ++k)
    if (level->bb[k]->bb_id == id) return true;
  return false;
}

int cleanLevel(loopattribute* level, bool outer, methodinformation* minfo) {
  dropUnreachable(level);
  JIT_CHECK(level->n_bb > 0);  // a level keeps at least one block
  int32_t top = level->bb[0]->bb_id, bot = top;
  // The table may be out of order after the drop, so both bounds need a full scan.
  for (int k = 0; k < level->n_bb; ++k) {
    top = std::min(top, level->bb[k]->bb_id);
    bot = std::max(bot, level->bb[k]->bb_id);
  }
  level->top = top;
  level->bot = bot;
  std::vector<int32_t> exits;
  for (int32_t b = 0; b < minfo->n_bb; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (!member(level, b)) continue;
    for (int e = 0; e < bb->n_fwd_entry; ++e)
      if (!member(level, bb->fwd_entry[e])) {
        exits.push_back(b);
        break;
      }
  }
  level->n_loop_exit_bb = int32_t(exits.size());
  level->loop_exit_bb = nullptr;
  // Every level gets its exit count, but only the outer one gets the list; inner levels end with a
  // null pointer.
  if (outer && !exits.empty()) {
    level->loop_exit_bb = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(exits.size()) * 4));
    if (!level->loop_exit_bb) return 0;
    for (size_t k = 0; k < exits.size(); ++k) level->loop_exit_bb[k] = exits[k];
  }
  return 1;
}

}  // namespace

int build_loop_bb_tables(methodinformation* minfo) {
  JIT_CHECK(minfo->n_loops > 0);
  std::vector<bool> visited(size_t(minfo->n_loops), false);
  for (int32_t b = 0; b < minfo->n_bb; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    // Picks blocks that are in a loop and unreachable but not yet dropped; one such block has all
    // levels of its loop cleaned, hence the visited bits.
    if ((bb->attr & (BBATTR_WITHIN_LOOP | BBATTR_UNREACHABLE_CODE | BBATTR_DROPPED_FROM_LOOP)) !=
        (BBATTR_WITHIN_LOOP | BBATTR_UNREACHABLE_CODE))
      continue;
    JIT_CHECK(bb->loop_id >= 0 && bb->loop_id < minfo->n_loops);
    if (visited[size_t(bb->loop_id)]) continue;
    visited[size_t(bb->loop_id)] = true;
    loopinformation* loop = minfo->loop_table[bb->loop_id];
    JIT_CHECK(loop && loop->outer && loop->outer->bb);
    // An invalid loop only loses the blocks; its bounds and exits stay as they were.
    if (loop->attr & LOOPINFO_INVALID) {
      dropUnreachable(loop->outer);
      continue;
    }
    for (int l = 0; l < loop->nest_level; ++l) {
      loopattribute* level = loop_attribute_of_level(loop, l);
      if (level && !cleanLevel(level, level == loop->outer, minfo)) return 0;
    }
  }
  return 1;
}

}  // namespace torvane
