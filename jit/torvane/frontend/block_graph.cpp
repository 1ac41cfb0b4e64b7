// The block graph and its depth-first list, and the upkeep of the block and
// loop tables (see block_graph.h).
#include "jit/torvane/frontend/block_graph.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/loop_structure.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <cstring>

namespace torvane {
namespace {

// Walks from start, storing each finished block at the next lower position
// of the list.
void dfs_walk(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* fill, int32_t* stack,
              int32_t* list) {
  search_dfs(
      minfo, start, visited, stack, [&](int32_t b) { minfo->bb_table[b]->attr &= ~BBATTR_UNREACHABLE_CODE; },
      [&](int32_t b) { list[--*fill] = b; });
}

void removeFromLinkTable(bbattribute* terminal, int32_t block) {
  for (int32_t k = 0; k < terminal->n_bwd_entry; ++k) {
    if (terminal->fwd_entry[k] != block) continue;
    terminal->fwd_entry[k] = terminal->fwd_entry[--terminal->n_bwd_entry];
    return;
  }
  JIT_CHECK(!"a leaving block missing from the terminal link table");
}

}  // namespace

void search_dfs(methodinformation* minfo, int32_t start, uint64_t* visited, int32_t* searchStack,
                const std::function<void(int32_t)>& enter, const std::function<void(int32_t)>& leave) {
  const int32_t terminal = minfo->n_bb - 1;
  int32_t sp = 0;
  auto reach = [&](int32_t b) {
    bv_set(visited, uint32_t(b));
    if (enter) enter(b);
  };
  reach(start);
  // Successors are asked for only after the block was entered, which may
  // have changed them.
  int32_t current = start, position = minfo->bb_table[start]->n_fwd_entry, mode = 1;
  for (;;) {
    int32_t next, nextPosition, nextMode;
    if (current != terminal &&
        next_dfs_successor(minfo, visited, current, position, mode, &next, &nextPosition, &nextMode)) {
      JIT_CHECK(sp < minfo->n_bb);
      searchStack[3 * sp] = current;
      searchStack[3 * sp + 1] = nextPosition;
      searchStack[3 * sp + 2] = nextMode;
      ++sp;
      reach(next);
      current = next;
      position = minfo->bb_table[next]->n_fwd_entry;
      mode = 1;
      continue;
    }
    if (leave) leave(current);
    if (sp == 0) return;
    --sp;
    current = searchStack[3 * sp];
    position = searchStack[3 * sp + 1];
    mode = searchStack[3 * sp + 2];
  }
}

int next_dfs_successor(methodinformation* minfo, const uint64_t* visited, int32_t block, int32_t position,
                       int32_t mode, int32_t* next, int32_t* nextPosition, int32_t* nextMode) {
  const bbattribute* bb = minfo->bb_table[block];
  const int32_t terminal = minfo->n_bb - 1;
  auto valid = [&](int32_t s) {
    JIT_CHECK(s > 0 && s < minfo->n_bb);
    return !bv_test(visited, uint32_t(s));
  };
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

void remove_bb_from_level(loopattribute* level, int32_t block) {
  JIT_CHECK(level->n_bb > 0);
  for (int32_t k = 0; k < level->n_bb; ++k) {
    if (level->bb[k]->bb_id != block) continue;
    level->bb[k] = level->bb[--level->n_bb];
    return;
  }
  JIT_CHECK(!"a block missing from its loop level");
}

void remove_bb_from_loop(loopinformation* loop, const bbattribute* bb) {
  // An invalid loop keeps only its outer level; a valid one holds the block
  // on every level from the block's own outward.
  if (loop->attr & LOOPINFO_INVALID) {
    remove_bb_from_level(loop->outer, bb->bb_id);
    return;
  }
  for (int32_t l = bb->nest_level; l < loop->nest_level; ++l) {
    loopattribute* level = loop_attribute_of_level(loop, l);
    JIT_CHECK(level);
    remove_bb_from_level(level, bb->bb_id);
  }
}

void remove_loop_exit(loopinformation* loop, int32_t block) {
  loopattribute* outer = loop->outer;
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
  if (id != last) {
    loopinformation* moved = minfo->loop_table[last];
    minfo->loop_table[id] = moved;
    moved->id = id;
  }
  // Every block that names a loop by number, also one already taken out of
  // its loop's tables as unreachable: the removed loop's blocks leave loops
  // (keeping the unreachable, handler and higher bits), the moved loop's
  // follow it to its new number.
  for (int32_t b = 1; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!(bb->attr & BBATTR_WITHIN_LOOP)) continue;
    if (bb->loop_id == id)
      bb->attr &= 0xBFFF7000u;
    else if (bb->loop_id == last)
      bb->loop_id = int16_t(id);
  }
  --minfo->n_loops;
}

int generate_bb_cfg(methodinformation* minfo) {
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  const uint32_t words = bv_words(uint32_t(n));
  auto* visited = static_cast<uint64_t*>(wmem_alloc(minfo->wsid_local, words * 8));
  memset(visited, 0, words * 8);
  auto* stack = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * 3 * sizeof(int32_t)));
  int32_t* list = minfo->dfs_list;
  int32_t p = n - 1;
  list[p] = terminal;
  bv_set(visited, uint32_t(terminal));
  bbattribute* entry = minfo->bb_table[0];
  dfs_walk(minfo, entry->fwd_entry[0], visited, &p, stack, list);

  const int32_t handlers = minfo->mb_back_chain->exception_table_length;
  if (handlers > 0) {
    const int32_t m = n - p;  // walked entries, the terminal block included
    const bool moved = p > 1;
    if (moved) {
      memmove(list + 1, list + p, uint32_t(m - 1) * 4);
      p = n - 1;
    }
    for (int32_t h = 1; h <= handlers; ++h) {
      const int32_t start = entry->fwd_entry[h];
      if (bv_test(visited, uint32_t(start))) continue;
      const int32_t before = p;
      dfs_walk(minfo, start, visited, &p, stack, list);
      for (int32_t k = p; k < before; ++k) minfo->bb_table[list[k]]->attr |= BBATTR_WITHIN_EXCEPTION_HANDLE_CODE;
    }
    // The main flow goes back to just below the handlers' blocks.
    if (moved) {
      if (m < p) memmove(list + p - (m - 1), list + 1, uint32_t(m - 1) * 4);
      p = p + 1 - m;
    }
  }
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
    if (!scratch) {
      fprintf(stderr, "JIT ERROR:");
      fprintf(stderr, "generate_bb_cfg,11,out of memory\n");
      fflush(stderr);
      return 0;
    }
    memcpy(beforeJsr, visited, words * 8);
    const int32_t skip = handlers > 0 ? handlers : 0;
    for (int32_t i = 0; i < minfo->n_jsr_entry; ++i) {
      jsrinformation& j = minfo->jsr_entry[i];
      const int32_t e = -entry->fwd_entry[1 + skip + i];
      JIT_CHECK(e > 0 && e < n);
      memcpy(pass2, beforeJsr, words * 8);
      bv_set(pass2, uint32_t(terminal));
      int32_t q = n - 1;
      if (!bv_test(beforeJsr, uint32_t(e))) {
        dfs_walk(minfo, e, pass2, &q, stack, scratch);
      } else {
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
      for (uint32_t w = 0; w < words; ++w) visited[w] |= pass2[w];
    }
  }

  if (minfo->n_dfs_list < n || minfo->n_jsr_entry > 0) {
    bbattribute* term = minfo->bb_table[terminal];
    for (bool again = true; again;) {
      again = false;
      for (int32_t i = 1; i <= n - 2; ++i) {
        bbattribute* bb = minfo->bb_table[i];
        if (bv_test(visited, uint32_t(i)) || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
        bb->attr |= BBATTR_UNREACHABLE_CODE;
        minfo->n_code -= bb->n_code;
        if ((bb->attr & BBATTR_WITHIN_LOOP) && bb->loop_id >= 0 && bb->loop_id < minfo->n_loops) {
          loopinformation* loop = minfo->loop_table[bb->loop_id];
          remove_bb_from_loop(loop, bb);
          if (loop->outer->n_bb > 0 && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP) &&
              (bb->attr & (BBATTR_LOOP_EXIT_POINT | 0x100 | BBATTR_LOOP_INNERMOST_EXIT_POINT)))
            remove_loop_exit(loop, i);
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
          if (--to->n_bwd_entry == 0) {
            // Left without an incoming edge: removed too, by a later sweep
            // when it comes before this block.
            visited[uint32_t(s) / 64] &= ~(uint64_t(1) << (uint32_t(s) % 64));
            if (s < i) again = true;
          }
        }
        bb->n_fwd_entry = 0;
      }
    }
  }
  return 1;
}

int rebuild_bb_cfg(methodinformation* minfo) { return generate_bb_cfg(minfo); }

}  // namespace torvane

namespace torvane {

namespace {

// The stages of the table growth, on the method's trace above level 19.
void stageMark(methodinformation* minfo, const char* stage) {
  FILE* s = minfo->channels[CH_IL];
  if (gDebug.level <= 19 || !(gDebug.status & DEBUG_STATUS_BASE) || !s || !jit_thread_filter_passes()) return;
  jit_fprintf(s, ">>> %s <<<\n", stage);
  fflush(s);
}

}  // namespace

void enlarge_method_tables(methodinformation* minfo, int32_t incBb, int32_t incJmptbl, int32_t incLoop,
                           int32_t incTerminal, int32_t incJsrtbl, int32_t incInLoop, int* changed) {
  JIT_CHECK(incBb >= 0 && incJmptbl >= 0 && incLoop >= 0 && incTerminal >= 0 && incJsrtbl >= 0);
  stageMark(minfo, "1");
  stageMark(minfo, "2");
  if (minfo->bb_table_size < minfo->n_bb + incBb) {
    const int32_t size = minfo->n_bb + incBb;
    auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(bbattribute*)));
    memcpy(table, minfo->bb_table, uint32_t(minfo->n_bb) * sizeof(bbattribute*));
    minfo->bb_table = table;
    minfo->bb_table_size = size;
    minfo->dfs_list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(size) * 4));
    *changed = 1;
  }
  stageMark(minfo, "3");
  if (incTerminal > 0) {
    bbattribute* terminal = minfo->bb_table[minfo->n_bb - 1];
    auto* links = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(terminal->n_bwd_entry + incTerminal) * 4));
    if (terminal->n_bwd_entry > 0) memcpy(links, terminal->fwd_entry, uint32_t(terminal->n_bwd_entry) * 4);
    terminal->fwd_entry = links;
  }
  // Every loop level's block table gets room for its loop's growth count.
  stageMark(minfo, "4");
  if (incInLoop) {
    // A valid loop keeps its levels in its inner table, an invalid one has
    // its outer level only.
    for (int32_t i = 0; i < minfo->n_loops; ++i) {
      const loopinformation* loop = minfo->loop_table[i];
      JIT_CHECK((loop->attr & LOOPINFO_INVALID) ? loop->nest_level == 1 && !loop->inner : loop->inner != nullptr);
    }
    auto grow = [&](loopattribute* level, int32_t growth) {
      const int32_t size = level->n_bb + growth;
      if (level->bb_table_size >= size) return;
      auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(bbattribute*)));
      if (level->n_bb) memcpy(table, level->bb, uint32_t(level->n_bb) * sizeof(bbattribute*));
      level->bb = table;
      level->bb_table_size = size;
    };
    for (int32_t i = 0; i < minfo->n_loops; ++i) {
      loopinformation* loop = minfo->loop_table[i];
      grow(loop->outer, loop->bb_growth);
      if (!(loop->attr & LOOPINFO_INVALID) && loop->inner)
        for (int32_t l = 0; l + 1 < loop->nest_level; ++l) grow(loop->inner[l], loop->bb_growth);
    }
  }
  stageMark(minfo, "5");
  if (incLoop > 0) {
    if (minfo->loop_table_size < minfo->n_loops + incLoop) {
      const int32_t size = minfo->n_loops + incLoop;
      auto* table = static_cast<loopinformation**>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(loopinformation*)));
      if (minfo->n_loops > 0) memcpy(table, minfo->loop_table, uint32_t(minfo->n_loops) * sizeof(loopinformation*));
      minfo->loop_table = table;
      minfo->loop_table_size = size;
    }
    auto* spares = static_cast<loopinformation*>(wmem_alloc(minfo->wsid, uint32_t(incLoop) * sizeof(loopinformation)));
    memset(spares, 0, uint32_t(incLoop) * sizeof(loopinformation));
    for (int32_t k = 0; k < incLoop; ++k) {
      spares[k].id = minfo->n_loops + k;
      spares[k].attr = LOOPINFO_GENERATED;
      minfo->loop_table[minfo->n_loops + k] = &spares[k];
    }
  }
  stageMark(minfo, "6");
  if (minfo->jsr_entry_size < minfo->n_jsr_entry + incJsrtbl) {
    stageMark(minfo, "6.1");
    const int32_t size = minfo->n_jsr_entry + incJsrtbl;
    stageMark(minfo, "6.1.1");
    auto* table = static_cast<jsrinformation*>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(jsrinformation)));
    memset(table, 0, uint32_t(size) * sizeof(jsrinformation));
    stageMark(minfo, "6.1.2");
    for (int32_t k = 0; k < minfo->n_jsr_entry; ++k) {
      stageMark(minfo, "6.1.2.1");
      table[k].n_dfs_list = minfo->jsr_entry[k].n_dfs_list;
      table[k].dfs_list = minfo->jsr_entry[k].dfs_list;
    }
    stageMark(minfo, "6.1.3");
    minfo->jsr_entry = table;
    minfo->jsr_entry_size = size;
  }
  if (incJmptbl + incJsrtbl > 0) {
    bbattribute* entry = minfo->bb_table[0];
    auto* list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(entry->n_fwd_entry + incJmptbl + incJsrtbl) * 4));
    memcpy(list, entry->fwd_entry, uint32_t(entry->n_fwd_entry) * 4);
    entry->fwd_entry = list;
  }
  stageMark(minfo, "7");
}

void renumber_bbattr(methodinformation* minfo, bbattribute* bb, int32_t number) {
  for (int32_t k = 0; k < bb->n_bwd_entry; ++k) {
    bbattribute* from = minfo->bb_table[bb->fwd_entry[k]];
    JIT_CHECK(from->n_fwd_entry == 1 && from->fwd_entry[0] == bb->bb_id);
    from->fwd_entry[0] = number;
  }
  bb->bb_id = number;
  minfo->bb_table[number] = bb;
}

void update_maxstack_nlocals(methodinformation* minfo, int32_t inc) {
  JIT_CHECK(inc >= 0);
  minfo->maxstack += inc;
  int32_t nlocals = minfo->nlocals;
  for (int32_t b = 1; b <= minfo->n_bb - 2; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (bb->attr & BBATTR_WITHIN_LOOP) continue;
    if (bb->block_nlocals + bb->n_inline_lvars > nlocals) nlocals = bb->block_nlocals + bb->n_inline_lvars;
  }
  JIT_CHECK(nlocals >= minfo->nlocals);
  minfo->nlocals = nlocals;
}

void mark_rare_path_loops(methodinformation* minfo) {
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    const loopattribute* outer = loop->outer;
    if (!outer) continue;
    const int32_t b = (loop->attr & LOOPINFO_INVALID) ? outer->bot : outer->ent;
    if (b > 0 && b < minfo->n_bb && (minfo->bb_table[b]->attr2 & BBATTR2_RARE)) loop->attr |= LOOPINFO_IN_RARE_PATH;
  }
}

void remove_nop_code_attributes(methodinformation* minfo) {
  std::vector<codeattribute*> dropped;
  for (int32_t b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    // The kept attributes move to the front, the dropped ones behind them.
    int32_t kept = 0, nDropped = 0;
    dropped.resize(size_t(bb->n_code));
    for (int32_t k = 0; k < bb->n_code; ++k) {
      const uint32_t op = bb->code[k]->op;
      if (Get_OPC(op) == OPC_OTHERS && opcodeKind(op) == OTHERS_OP_NOP)
        dropped[size_t(nDropped++)] = bb->code[k];
      else
        bb->code[kept++] = bb->code[k];
    }
    if (kept == 0) {
      // A block of no-operations keeps its first.
      bb->code[kept++] = dropped[0];
      dropped.erase(dropped.begin());
    }
    if (kept == bb->n_code) continue;
    minfo->n_code -= bb->n_code - kept;
    for (int32_t k = kept; k < bb->n_code; ++k) {
      if (codeattribute* freed = dropped[k - kept]) {
        memcpy(freed, &minfo->free_cattrs, sizeof minfo->free_cattrs);
        minfo->free_cattrs = freed;
      }
      bb->code[k] = nullptr;
    }
    bb->n_code = kept;
  }
}

namespace {

// Calls f on each level of the loop, from the entry block's nest level
// outward, whose entry is that block; the number of such levels.
template <typename F>
int32_t forEntryLevels(loopinformation* loop, const bbattribute* entry, F f) {
  int32_t n = 0;
  for (int32_t l = (loop->attr & LOOPINFO_INVALID) ? 0 : entry->nest_level; l < loop->nest_level; ++l) {
    loopattribute* level = loop_attribute_of_level(loop, l);
    if (!level || level->ent != entry->bb_id) continue;
    f(level);
    ++n;
  }
  return n;
}

bool onPreEntries(const loopattribute* level, const bbattribute* bb) {
  for (int32_t k = 0; k < level->n_pre; ++k)
    if (level->pre[k] == bb) return true;
  return false;
}

}  // namespace

void add_pre_entry(methodinformation* minfo, loopinformation* loop, const bbattribute* entry, bbattribute* bb) {
  const int32_t levels = forEntryLevels(loop, entry, [&](loopattribute* level) { push_loop_pre_entry(minfo, level, bb); });
  JIT_CHECK(levels > 0);
}

void remove_pre_entry(loopinformation* loop, const bbattribute* entry, const bbattribute* bb) {
  forEntryLevels(loop, entry, [&](loopattribute* level) {
    JIT_CHECK(onPreEntries(level, bb));
    remove_loop_pre_entry(level, bb);
  });
}

void relink_pre_entry(loopinformation* loop, const bbattribute* entry, bbattribute* to, const bbattribute* from) {
  const int32_t levels = forEntryLevels(loop, entry, [&](loopattribute* level) {
    bool replaced = false;
    for (int32_t k = 0; k < level->n_pre && !replaced; ++k)
      if (level->pre[k] == from) {
        level->pre[k] = to;
        replaced = true;
      }
    JIT_CHECK(replaced);
  });
  JIT_CHECK(levels > 0);
}

void redirect_loop_pre_entry(methodinformation* minfo, const bbattribute* first, bbattribute* from, bbattribute* to) {
  if (!within_valid_loop(first)) return;
  relink_pre_entry(minfo->loop_table[first->loop_id], first, to, from);
}

loopinformation* get_outside_loop(methodinformation* minfo, int32_t block) {
  const bbattribute* bb = minfo->bb_table[block];
  JIT_CHECK(bb->attr & BBATTR_WITHIN_LOOP);
  JIT_CHECK(bb->loop_id >= 0 && bb->loop_id < minfo->n_loops && minfo->loop_table[bb->loop_id]);
  return minfo->loop_table[bb->loop_id]->outside;
}

void sort_loop_table(methodinformation* minfo) {
  loopinformation** table = minfo->loop_table;
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int32_t k = 0; k + 1 < minfo->n_loops; ++k) {
      if (table[k + 1]->outer->top < table[k]->outer->top) {
        std::swap(table[k], table[k + 1]);
        exchanged = true;
      }
    }
  }
  for (int32_t k = 0; k < minfo->n_loops; ++k) {
    loopinformation* loop = table[k];
    loop->id = k;
    loopattribute* outer = loop->outer;
    for (int32_t m = 0; m < outer->n_bb; ++m) {
      bbattribute* bb = outer->bb[m];
      bb->loop_id = int16_t(k);
      if (loop->attr & LOOPINFO_FLAT) bb->attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
      bb->tile_id = 0;
    }
  }
}

}  // namespace torvane
