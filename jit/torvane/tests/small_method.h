// A small method's compile state for the dumps and checks: the tables the
// front end builds, filled by hand.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"

namespace torvane_test {

using namespace torvane;

// An instruction record with the fields the dumps and checks read; the rest
// zero.
inline codeattribute instruction(uint32_t op, int32_t bcOffset, int32_t local = 0) {
  codeattribute c{};
  c.op = op;
  c.bc_offset = bcOffset;
  c.local = local;
  return c;
}

// Blocks 0 (entry) to 4 (exit): 1 -> 2 -> 3, 3 -> 2 (the loop of blocks 2
// and 3, entered from 1), 3 -> 4.
class SmallMethod {
 public:
  explicit SmallMethod(jvm::methodblock* mb) {
    code.op = OPC_ILOAD;
    for (int i = 0; i < 5; ++i) {
      blocks[i].bb_id = i;
      table[i] = &blocks[i];
    }
    blocks[0].n_fwd_entry = 1;
    blocks[0].fwd_entry = entryEdges;
    for (int i = 1; i <= 3; ++i) {
      blocks[i].n_code = 1;
      blocks[i].code = codes;
      blocks[i].mcontext = mb;
    }
    blocks[1].n_fwd_entry = 1, blocks[1].fwd_entry = edges1;
    blocks[2].n_fwd_entry = 1, blocks[2].fwd_entry = edges2;
    blocks[3].n_fwd_entry = 2, blocks[3].fwd_entry = edges3;
    blocks[4].n_bwd_entry = 1, blocks[4].fwd_entry = exitPreds;
    for (int i : {2, 3}) {
      blocks[i].attr = BBATTR_WITHIN_LOOP;
      blocks[i].loop_id = 0;
      blocks[i].nest_level = 0;
    }
    outer = {2, 2, &blocks[3], nullptr, 3, 1, pre, 2, 4, members, 1, exits, 1, 0};
    loop = {};
    loop.nest_level = 1;
    loop.outer = &outer;
    loops[0] = &loop;
    minfo.wsid = reinterpret_cast<w_pool_ctrl*>(&pool);
    minfo.mb_back_chain = mb;
    minfo.bb_table = table;
    minfo.n_bb = 5;
    minfo.dfs_list = dfs;
    minfo.n_dfs_list = 5;
    minfo.loop_table = loops;
    minfo.n_loops = 1;
    minfo.loop_table_size = 1;
    minfo.n_code = 3;
  }
  bbattribute blocks[5]{};
  bbattribute* table[5]{};
  codeattribute code{};
  codeattribute* codes[1] = {&code};
  int32_t entryEdges[1] = {1}, edges1[1] = {2}, edges2[1] = {3}, edges3[2] = {2, 4}, exitPreds[1] = {3};
  int32_t dfs[5] = {0, 1, 2, 3, 4};
  bbattribute* pre[1] = {&blocks[1]};
  bbattribute* members[2] = {&blocks[2], &blocks[3]};
  int32_t exits[1] = {4};
  loopattribute outer{};
  loopinformation loop{};
  loopinformation* loops[1]{};
  int pool = 0;
  methodinformation minfo{};
};

}  // namespace torvane_test
