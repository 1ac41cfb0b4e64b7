// Block straightening along the depth-first list (see bb_straighten.h).
#include "jit/torvane/bb_straighten.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/bb_goto_elimination.h"
#include "jit/torvane/bb_renumber.h"
#include "jit/torvane/bytecode_irgen.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_dump.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/jit_listing.h"
#include "jit/torvane/optimize_driver.h"

#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

bool debugOpen() { return jit_channel(CH_DEBUG) != nullptr; }

bool isTwoWayBranch(uint32_t opc) {
  switch (opc) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2:
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP: case OPC_LCMP2_JMP: case OPC_CHA_PATCH:
      return true;
    default:
      return false;
  }
}

}  // namespace

int reverse_cond(methodinformation* minfo) {
  for (int32_t i = minfo->n_dfs_list - 2; i >= 1; --i) {
    bbattribute* bb = minfo->bb_table[minfo->dfs_list[i]];
    if ((bb->attr & BBATTR_UNREACHABLE_CODE) || bb->n_code == 0) continue;
    codeattribute* last = bb->code[bb->n_code - 1];
    if (!isTwoWayBranch(Get_OPC(last->op)) || bb->n_fwd_entry < 2) continue;
    if (abs(bb->fwd_entry[1]) != minfo->dfs_list[i + 1]) continue;
    swap_branch_successors(minfo, bb, last);
  }
  return 1;
}

void renumber_bb_references(bbattribute** old, int32_t newCount, methodinformation* minfo) {
  const int32_t n = minfo->n_bb;
  const int32_t terminal = n - 1;
  auto renumber = [&](int32_t b) {
    JIT_CHECK(b >= 0 && b < n && !(old[b]->attr & BBATTR_UNREACHABLE_CODE));
    return old[b]->bb_id;
  };
  for (int32_t b = 0; b < terminal; ++b) {
    bbattribute* bb = old[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t s = bb->fwd_entry[k];
      bb->fwd_entry[k] = s < 0 ? -renumber(-s) : renumber(s);
    }
    if (b == 0) continue;
    JIT_CHECK(bb->n_code > 0);
    renumber_code_block_refs(bb, renumber);
  }
  bbattribute* end = old[terminal];
  JIT_CHECK(end->bb_id == newCount - 1);
  for (int32_t k = 0; k < end->n_bwd_entry; ++k) {
    JIT_CHECK(end->fwd_entry[k] > 0);
    end->fwd_entry[k] = renumber(end->fwd_entry[k]);
  }
  if (auto* table = static_cast<jvm::CatchFrame*>(minfo->eh_table_minfo)) {
    for (int32_t i = 0; i < minfo->eh_table_length; ++i) {
      table[i].handler_pc = uint16_t(renumber(table[i].handler_pc));
      table[i].start_pc = uint16_t(renumber(table[i].start_pc));
      table[i].end_pc = uint16_t(renumber(table[i].end_pc));
      if (debugOpen())
        jit_method_debug_printf(minfo, "renumber cf_jit: handler=%x, start=%x, end=%x\n", table[i].handler_pc,
                                table[i].start_pc, table[i].end_pc);
    }
  }
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j) {
    jsrinformation& sub = minfo->jsr_entry[j];
    int32_t kept = 0;
    for (int32_t k = 0; k < sub.n_dfs_list; ++k) {
      const int32_t b = sub.dfs_list[k];
      JIT_CHECK(b >= 0 && b < n);
      if (old[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
      sub.dfs_list[kept++] = old[b]->bb_id;
    }
    sub.n_dfs_list = kept;
  }
}

int straighten_bb_along_dfs(methodinformation* minfo) {
  rebuild_bb_cfg(minfo);
  reverse_cond(minfo);
  rebuild_bb_cfg(minfo);
  if (debugOpen()) jit_method_debug_printf(minfo, "after reverse_cond\n");
  dump_codeattr(minfo, minfo->channels[CH_IL]);
  dump_method_info(minfo, minfo->channels[CH_IL]);

  const int32_t n = minfo->n_bb;
  auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(bbattribute*)));
  if (!table) return 1;
  int32_t count = 0;
  auto number = [&](int32_t b) {
    JIT_CHECK(count < n);
    bbattribute* bb = minfo->bb_table[b];
    bb->bb_id = count;
    table[count++] = bb;
  };
  for (int32_t k = 0; k < minfo->n_dfs_list - 1; ++k) number(minfo->dfs_list[k]);
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j)
    for (int32_t k = 0; k < minfo->jsr_entry[j].n_dfs_list; ++k) number(minfo->jsr_entry[j].dfs_list[k]);
  number(minfo->dfs_list[minfo->n_dfs_list - 1]);

  renumber_bb_references(minfo->bb_table, count, minfo);
  install_bb_table(minfo, table, count);
  jit_wmem_reset(minfo->wsid_local);
  return 0;
}

}  // namespace torvane
