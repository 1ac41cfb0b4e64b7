// Block insertion and renumbering (see bb_renumber.h).
#include "jit/torvane/quadruples/bb_renumber.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {

int push_cins(methodinformation* minfo, int32_t position, int32_t first, int32_t last, int32_t before) {
  auto* entry = static_cast<cins_entry*>(wmem_alloc(minfo->wsid, sizeof(cins_entry)));
  *entry = {minfo->cins_list, {position, first, last}, before};
  minfo->cins_list = entry;
  return 1;
}

void install_bb_table(methodinformation* minfo, bbattribute* const* table, int32_t count) {
  JIT_CHECK(count <= minfo->n_bb);
  memmove(minfo->bb_table, table, size_t(count) * sizeof(bbattribute*));
  minfo->n_bb = count;
}

int renumber_basic_blocks(methodinformation* minfo, int, int, int renumberDfs) {
  JIT_CHECK(minfo->cins_list != nullptr);
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  // The insertions by position, those before a block ahead of those after
  // it, and at one place and side by their first block; equal ones keep
  // the list's order (the latest first).
  std::vector<const cins_entry*> entries;
  for (const cins_entry* c = minfo->cins_list; c; c = c->next) entries.push_back(c);
  std::stable_sort(entries.begin(), entries.end(), [](const cins_entry* a, const cins_entry* b) {
    if (a->numbers[0] != b->numbers[0]) return a->numbers[0] < b->numbers[0];
    if (a->before != b->before) return a->before > b->before;
    return a->numbers[1] < b->numbers[1];
  });
  std::vector<bool> inserted(size_t(n), false);
  for (const cins_entry* c : entries)
    for (int32_t b = c->numbers[1]; b <= c->numbers[2]; ++b) {
      JIT_CHECK(b > 0 && b < terminal);
      inserted[size_t(b)] = true;
    }
  // Unreachable blocks, inserted ones too, leave the table; each takes the
  // id of the block placed before it.
  std::vector<int32_t> order;
  std::vector<int32_t> previous(size_t(n), -1);
  auto take = [&](int32_t b) {
    if (b == 0 || !(minfo->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE))
      order.push_back(b);
    else
      previous[size_t(b)] = int32_t(order.size()) - 1;
  };
  auto place = [&](int32_t at, int32_t before) {
    for (const cins_entry* c : entries)
      if (c->numbers[0] == at && c->before == before)
        for (int32_t b = c->numbers[1]; b <= c->numbers[2]; ++b) take(b);
  };
  for (int32_t b = 0; b < terminal; ++b) {
    if (inserted[size_t(b)]) continue;
    place(b, 1);
    take(b);
    place(b, 0);
  }
  order.push_back(terminal);
  std::vector<int32_t> number(size_t(n), -1);
  for (size_t k = 0; k < order.size(); ++k) number[size_t(order[k])] = int32_t(k);
  auto renumber = [&](int32_t b) {
    JIT_CHECK(b >= 0 && b < n && number[size_t(b)] >= 0);
    return number[size_t(b)];
  };
  // A block that may have left the table: its own id or the one it took.
  auto idOf = [&](int32_t b) {
    JIT_CHECK(b >= 0 && b < n);
    return number[size_t(b)] >= 0 ? number[size_t(b)] : previous[size_t(b)];
  };

  for (int32_t b : order) {
    bbattribute* bb = minfo->bb_table[b];
    const int32_t count = b == terminal ? bb->n_bwd_entry : bb->n_fwd_entry;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t s = bb->fwd_entry[k];
      bb->fwd_entry[k] = s < 0 ? -renumber(-s) : renumber(s);
    }
    if (b != 0 && b != terminal) {
      // A patch site's block goes on to its two targets.
      if (bb->n_code > 0 && Get_OPC(bb->code[bb->n_code - 1]->op) == OPC_CHA_PATCH) JIT_CHECK(bb->n_fwd_entry >= 2);
      renumber_code_block_refs(bb, renumber);
    }
  }
  if (auto* table = static_cast<jvm::CatchFrame*>(minfo->eh_table_minfo)) {
    for (int32_t i = 0; i < minfo->eh_table_length; ++i) {
      // The end block may be the number after the last code block: the
      // terminal block's. A range may begin or end at a block that left.
      table[i].start_pc = uint16_t(idOf(table[i].start_pc));
      table[i].end_pc = uint16_t(idOf(table[i].end_pc));
      table[i].handler_pc = uint16_t(idOf(table[i].handler_pc));
      jit_debug_printf("renumber cf_jit->handler=%x\n", unsigned(table[i].handler_pc));
    }
  }
  // A loop level loses its unreachable members; its top and bottom take in
  // the members' new numbers (a member may now lie beyond the old bottom).
  // An invalid loop's entry and exits may name a block that left: it takes
  // the id placed before it.
  auto renumberLevel = [&](loopattribute* level, bool valid) {
    level->top = renumber(level->top);
    if (level->ent > 0) level->ent = valid ? renumber(level->ent) : idOf(level->ent);
    level->bot = renumber(level->bot);
    for (int32_t k = 0; k < level->n_bb;) {
      const bbattribute* member = level->bb[k];
      const int32_t b = member->bb_id;
      if ((member->attr & BBATTR_UNREACHABLE_CODE) || b < 0 || b >= n || number[size_t(b)] < 0) {
        level->bb[k] = level->bb[--level->n_bb];
        continue;
      }
      level->top = std::min(level->top, number[size_t(b)]);
      level->bot = std::max(level->bot, number[size_t(b)]);
      ++k;
    }
  };
  for (int32_t i = 0; i < minfo->n_loops; ++i) {
    loopinformation* loop = minfo->loop_table[i];
    const bool valid = !(loop->attr & LOOPINFO_INVALID);
    renumberLevel(loop->outer, valid);
    for (int32_t k = 0; k < loop->outer->n_loop_exit_bb; ++k) {
      int32_t& exit = loop->outer->loop_exit_bb[k];
      exit = valid ? renumber(exit) : idOf(exit);
    }
    // An invalid loop's inner levels are no nest any later pass reads:
    // they may name blocks that left and keep their numbers.
    if (!valid || !loop->inner) continue;
    JIT_CHECK_TEXT(loop->nest_level >= 1 && loop->inner[loop->nest_level - 1] == loop->outer,
                   "outer_linfo(*linfop) == a_inner_linfo(*linfop,nest_linfo(*linfop)-1)");
    for (int32_t l = 0; l + 1 < loop->nest_level; ++l) {
      // Only the outer level lists exits.
      JIT_CHECK_TEXT(!loop->inner[l]->loop_exit_bb || loop->inner[l]->n_loop_exit_bb == 0,
                     "exits_lattr(*lattrp) == NULL || (*lattrp) == outer_linfo(*linfop)");
      renumberLevel(loop->inner[l], valid);
    }
  }
  // A subroutine's list keeps its reachable blocks, in their order.
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j) {
    jsrinformation& sub = minfo->jsr_entry[j];
    int32_t kept = 0;
    for (int32_t k = 0; k < sub.n_dfs_list; ++k) {
      const int32_t b = sub.dfs_list[k];
      JIT_CHECK(b > 0 && b < n);
      if (number[size_t(b)] >= 0) sub.dfs_list[kept++] = number[size_t(b)];
    }
    sub.n_dfs_list = kept;
  }
  if (renumberDfs)
    for (int32_t k = 0; k < minfo->n_dfs_list; ++k) minfo->dfs_list[k] = renumber(minfo->dfs_list[k]);

  std::vector<bbattribute*> blocks;
  for (int32_t b : order) blocks.push_back(minfo->bb_table[b]);
  // The table from old to new numbers, read off the blocks' new ids (the
  // dropped blocks name none while it is written).
  for (int32_t b = 0; b < n; ++b) minfo->bb_table[b]->bb_id = number[size_t(b)];
  if (gDebug.level >= 10 && (gDebug.status & ~0x200u) != 0)
    dump_bb_renumbering(minfo, int32_t(blocks.size()), minfo->channels[CH_IL]);
  for (int32_t b = 0; b < n; ++b)
    if (number[size_t(b)] < 0) minfo->bb_table[b]->bb_id = previous[size_t(b)];
  install_bb_table(minfo, blocks.data(), int32_t(blocks.size()));
  minfo->cins_list = nullptr;
  return 1;
}

}  // namespace torvane
