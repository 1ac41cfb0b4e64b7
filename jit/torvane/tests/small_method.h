// A small method's compile state for the dumps and checks: the tables the
// front end builds, filled by hand.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdint>
#include <utility>
#include <vector>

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

// One hand-made instance method: block 1 holds the code under test and
// ends in a null test of a value (branch to block 3 when not null) or
// returns; blocks 2 and 3 return. The receiver (local 0) is known at entry,
// local 1 is not.
struct HandMethod {
  HandMethod(jvm::methodblock* mb, std::vector<codeattribute> body, bool test) : code(std::move(body)) {
    for (auto& c : code) pointers.push_back(&c);
    for (int b = 0; b < 5; ++b) {
      blocks[b].bb_id = b;
      table[b] = &blocks[b];
    }
    blocks[0].n_fwd_entry = 1, blocks[0].fwd_entry = e0;
    blocks[1].n_code = int32_t(code.size()), blocks[1].code = pointers.data();
    blocks[1].n_fwd_entry = test ? 2 : 1, blocks[1].fwd_entry = test ? e1 : e4;
    blocks[1].n_bwd_entry = 1;
    for (int b : {2, 3}) {
      blocks[b].n_code = 1, blocks[b].code = &returns[b - 2];
      blocks[b].n_fwd_entry = 1, blocks[b].fwd_entry = e4;
      blocks[b].n_bwd_entry = 1;
    }
    returns[0] = returns[1] = &ret;
    ret.op = OPC_OTHERS | OTHERS_OP_RETURN << 16;
    m.mb_back_chain = mb;
    m.wsid = jit_wmem_create(0, 0);
    m.wsid_local = jit_wmem_create(0, 0);
    m.n_bb = 5;
    m.bb_table = table;
    m.dfs_list = dfs;
    m.n_dfs_list = 5;
    m.maxstack = 4;
    m.nlocals = 2;
    m.n_code = int32_t(code.size()) + 2;
  }
  ~HandMethod() {
    jit_wmem_destroy(m.wsid_local);
    jit_wmem_destroy(m.wsid);
  }
  std::vector<codeattribute> code;
  std::vector<codeattribute*> pointers;
  bbattribute blocks[5]{};
  bbattribute* table[5]{};
  codeattribute ret{};
  codeattribute* returns[2]{};
  int32_t e0[1] = {1}, e1[2] = {2, 3}, e4[1] = {4};
  int32_t dfs[5] = {0, 1, 2, 3, 4};
  methodinformation m{};
};

// An instruction of a hand-made method; a null test branches to block 3.
inline codeattribute op(uint32_t opc, int32_t local = 0, uint16_t operand = 0) {
  codeattribute c = instruction(opc, 0, local);
  c.operand = operand;
  if (opc == OPC_ACMP1) c.word[1] = 3;
  return c;
}

}  // namespace torvane_test
