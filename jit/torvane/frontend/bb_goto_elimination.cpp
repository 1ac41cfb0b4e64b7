// If-conversion and fall-through reversal (see bb_goto_elimination.h).
#include "jit/torvane/frontend/bb_goto_elimination.h"

#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdlib>

namespace torvane {
namespace {

constexpr uint16_t MC_LITERAL_WORD = 6;  // a literal kept in the quadruple's constant word

bool isConditionalBranch(uint32_t opc) {
  switch (opc) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2: case OPC_FCMP2:
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP: case OPC_LCMP2_JMP:
      return true;
    default:
      return false;
  }
}

bool reachable(const bbattribute* bb) { return !(bb->attr & BBATTR_UNREACHABLE_CODE); }
bool usesConstantWord(const unit& u) { return unitClass(u) == MC_IdxLITERAL || unitClass(u) == MC_LITERAL_WORD; }

// The block's last quadruple when it is a conditional branch, else none.
codeattribute* lastBranch(const bbattribute* bb) {
  if (!reachable(bb) || bb->n_code < 1) return nullptr;
  codeattribute* last = bb->code[bb->n_code - 1];
  return isConditionalBranch(Get_OPC(last->op)) ? last : nullptr;
}

bool debugOpen() { return jit_channel(CH_DEBUG) != nullptr; }

// A conversion would need the one constant word twice: for a literal of the
// compare and for the stored value. Such a branch is left alone.
bool constantWordClash(const codeattribute* branch, const codeattribute* store) {
  if (!usesConstantWord(store->q.first)) return false;
  if (usesConstantWord(branch->q.first)) return true;
  return (branch->q.flags & 3) == OPERANDS_TWO && usesConstantWord(branch->q.second);
}

bool convertible(methodinformation* minfo, const bbattribute* s, const codeattribute* branch) {
  const uint32_t opc = Get_OPC(branch->op);
  if (opc != OPC_ICMP1 && opc != OPC_ICMP2) return false;
  if (s->n_fwd_entry < 2) return false;
  const bbattribute* d0 = minfo->bb_table[abs(s->fwd_entry[0])];
  const bbattribute* d1 = minfo->bb_table[abs(s->fwd_entry[1])];
  if (!reachable(d0) || !reachable(d1)) return false;
  if (d0->n_bwd_entry != 1 || is_nop_only_block(d0)) return false;
  if (d0->n_code != 1 || Get_OPC(d0->code[0]->op) != OPC_ISTORE) return false;
  if (d0->n_fwd_entry < 1 || abs(d0->fwd_entry[0]) != d1->bb_id || d1->n_bwd_entry != 2) return false;
  const codeattribute* store = d0->code[0];
  if ((store->q.flags & 3) != OPERANDS_ONE) return false;
  return !constantWordClash(branch, store);
}

unit listUnit(const unit& from) {
  unit u{};
  u.tag = from.tag;
  u.data = from.data;
  return u;
}

}  // namespace

int is_nop_only_block(const bbattribute* bb) {
  return bb->n_code == 1 && Get_OPC(bb->code[0]->op) == OPC_OTHERS &&
         ((bb->code[0]->op >> 16) & 0xFF) == OTHERS_OP_NOP;
}

uint16_t negate_condition(uint16_t code) {
  static const uint16_t pairs[][2] = {{2, 3}, {4, 7}, {5, 6}, {8, 11}, {9, 10}, {18, 21}, {19, 20}};
  for (const auto& p : pairs) {
    if (code == p[0]) return p[1];
    if (code == p[1]) return p[0];
  }
  jit_internal_error("no such condition", __FILE__, __LINE__);
}

int convert_icmp_to_cmov(methodinformation* minfo, bbattribute* source, bbattribute* store, bbattribute* join,
                         codeattribute* branch) {
  source->fwd_entry[0] = join->bb_id;
  source->n_fwd_entry = 1;
  --join->n_bwd_entry;
  --store->n_bwd_entry;
  store->attr |= BBATTR_UNREACHABLE_CODE;
  --minfo->n_code;
  codeattribute* st = store->code[0];
  const uint32_t opc = Get_OPC(branch->op);
  branch->op = (branch->op & ~0xFFu) | OPC_ICMOVE_I;
  auto* nodes = static_cast<unit*>(wmem_alloc(minfo->wsid, 4 * sizeof(unit)));
  nodes[0] = listUnit(branch->q.first);
  if (opc == OPC_ICMP1) {
    nodes[1] = unit{};
    nodes[1].tag = uint16_t(MC_POS_LITERAL | TP_INT << 4);
    if (debugOpen())
      jit_method_debug_printf(minfo, "ICMP(#sopr 1) to CMOV: bb_id %d, unreach %d\n", source->bb_id, store->bb_id);
  } else {
    JIT_CHECK((branch->q.flags & 3) == OPERANDS_TWO);
    nodes[1] = listUnit(branch->q.second);
    if (debugOpen())
      jit_method_debug_printf(minfo, "ICMP(#sopr 2) to CMOV: bb_id %d, unreach %d\n", source->bb_id, store->bb_id);
  }
  nodes[2] = listUnit(st->q.destination);
  nodes[3] = listUnit(st->q.first);
  for (int k = 0; k < 3; ++k) nodes[k].next = &nodes[k + 1];
  nodes[3].next = nullptr;
  if (usesConstantWord(st->q.first)) {
    branch->q.imm = st->q.imm;
    branch->q.flags2 |= QUAD_CONSTANT;
  }
  branch->q.destination = listUnit(st->q.destination);
  branch->q.list = nodes;
  branch->q.flags = uint16_t((branch->q.flags & ~3u) | OPERANDS_LIST);
  return 0;
}

int goto_elimination(methodinformation* minfo) {
  if (debugOpen()) jit_method_debug_printf(minfo, "goto_elimination start!!!\n");
  dump_codeattr(minfo, minfo->channels[CH_IL]);
  dump_method_info(minfo, minfo->channels[CH_IL]);
  bool converted = false;
  for (int i = minfo->n_dfs_list - 2; i >= 1; --i) {
    bbattribute* s = minfo->bb_table[minfo->dfs_list[i]];
    codeattribute* branch = lastBranch(s);
    if (!branch || !convertible(minfo, s, branch)) continue;
    convert_icmp_to_cmov(minfo, s, minfo->bb_table[abs(s->fwd_entry[0])], minfo->bb_table[abs(s->fwd_entry[1])],
                         branch);
    converted = true;
  }
  if (converted) {
    rebuild_bb_cfg(minfo);
    if (minfo->n_loops > 0) build_loop_bb_tables(minfo);
    int changed = 0;
    if (straighten_basic_blocks(minfo, 1, &changed)) return 1;
    if (changed) {
      if (!rebuild_bb_cfg(minfo)) return 1;
      if (minfo->n_loops > 0 && !build_loop_bb_tables(minfo)) return 1;
    }
  }
  if (debugOpen()) jit_method_debug_printf(minfo, "goto_elimination end!!!\n");
  dump_codeattr(minfo, minfo->channels[CH_IL]);
  dump_method_info(minfo, minfo->channels[CH_IL]);
  return converted ? 1 : 0;
}

void swap_branch_successors(methodinformation* minfo, bbattribute* bb, codeattribute* branch) {
  if (debugOpen())
    jit_method_debug_printf(minfo, "To make fall through path along dfs, swap forward bb %d and %d.\n",
                            bb->fwd_entry[0], bb->fwd_entry[1]);
  const int32_t first = bb->fwd_entry[0];
  const int32_t second = bb->fwd_entry[1];
  if (Get_OPC(branch->op) == OPC_CHA_PATCH) {
    // The selector names the successor position of the patched path; the
    // block number beside it keeps naming the same block.
    const uint16_t selector = (branch->operand & 0xF) == 1 ? 2 : 1;
    branch->operand = uint16_t((branch->operand & ~0xFu) | selector);
    branch->operand2 = uint16_t(selector == 2 ? abs(second) : abs(first));
  } else {
    branch->operand = negate_condition(branch->operand);
  }
  bb->fwd_entry[0] = second;
  bb->fwd_entry[1] = first;
  branch->word[1] = uint32_t(abs(first));
  if (bb->attr & BBATTR_SEARCH_SUCCESSOR0_LAST) {
    bb->attr &= ~BBATTR_SEARCH_SUCCESSOR0_LAST;
  } else if (bb->attr2 & BBATTR2_FORWARD_BRANCH) {
    bb->attr2 &= ~BBATTR2_FORWARD_BRANCH;
    bb->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
  }
}

int make_fall_through_along_dfs(methodinformation* minfo) {
  for (int i = minfo->n_dfs_list - 2; i >= 1; --i) {
    bbattribute* bb = minfo->bb_table[minfo->dfs_list[i]];
    codeattribute* branch = lastBranch(bb);
    if (!branch || bb->n_fwd_entry < 2 || abs(bb->fwd_entry[1]) != minfo->dfs_list[i + 1]) continue;
    swap_branch_successors(minfo, bb, branch);
  }
  return 0;
}

int goto_elimination_driver(methodinformation* minfo) {
  const int changed = goto_elimination(minfo);
  make_fall_through_along_dfs(minfo);
  return changed;
}

}  // namespace torvane
