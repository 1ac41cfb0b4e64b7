// Register web propagation (see reg_web_propa.h): one level of chains, from
// the uses of the value to the definitions reaching each of them.
#include "jit/torvane/x86/registers/reg_web_propa.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstdio>

namespace torvane {
namespace {

// Spreads a register choice from one operand to other definitions of the same local.
// propagate_reg_web walks the operand's refs, find_use_unit picks the matching source in each
// referenced quadruple, and set_reg_preference_on_defs marks definitions on that source's chain.
// The result is left in the destination units. The walk compares depth-first positions, so
// make_bb_to_dfs_map must have succeeded first.
bool sameLocal(const unit& a, const unit& b) {
  return unitClass(a) == unitClass(b) && unitType(a) == unitType(b) && a.data == b.data;
}

// The source of quadruple (b, j) that reads what u names, or none.
const unit* find_use_unit(methodinformation* minfo, uint32_t ref, const unit& u) {
  const quadruple& q = minfo->bb_table[REF_BBIDX(ref)]->code[REF_CODEIDX(ref)]->q;
  const unit* found = nullptr;
  // The first matching source is kept, so a quadruple that reads the local twice contributes one
  // chain.
  forEachChainedSource(q, [&](const unit& s) {
    if (!found && sameLocal(s, u)) found = &s;
  });
  return found;
}

void set_reg_preference_on_defs(methodinformation* minfo, const unit& use, int currentBlock, uint8_t mask) {
  if (is_single_chain_dunit(use)) return;
  for (const df_ref* n = use.chain.list; n; n = n->next) {
    const int d = REF_BBIDX(n->value);
    if (d == 0) continue;  // defined on entry: no quadruple
    unit& dest = minfo->bb_table[d]->code[REF_CODEIDX(n->value)]->q.destination;
    JIT_CHECK(unitClass(dest) == MC_LOCAL);
    // The comparison is strict: with the current block at position 3 and definitions at 2, 3 and
    // 5, just the one at 5 is marked. A long is skipped because the mask names a single register.
    if (minfo->bb_to_dfs_map[currentBlock] < minfo->bb_to_dfs_map[d] && unitType(dest) != TP_LONG) {
      // Assigned, not or-ed, so a later propagation replaces an earlier preference.
      dest.byte1 = mask;
      dest.tag |= UNIT_REGISTER_REQUIRED;
    }
  }
}

}  // namespace

int make_bb_to_dfs_map(methodinformation* minfo) {
  auto* map = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(minfo->n_bb) * sizeof(int32_t)));
  if (!map) {
    fprintf(stderr, "not enough memory for making bb_to_dfs_map\n");
    return 1;
  }
  // Inverts the list: dfs_list {0, 2, 1} gives map[0] = 0, map[2] = 1, map[1] = 2.
  for (int i = 0; i < minfo->n_dfs_list; ++i) {
    const int b = minfo->dfs_list[i];
    JIT_CHECK(b >= 0 && b < minfo->n_bb);
    map[b] = i;
  }
  minfo->bb_to_dfs_map = map;
  return 0;
}

int propagate_reg_web(instgenattribute* state, int r, const unit* operand, int currentBlock) {
  methodinformation* minfo = state->minfo;
  if (minfo->method_attrib & MATTR_STALE_UD_CHAINS) return r;
  // r has to be 0 to 7 for its bit to fit the byte; r = 3 gives 0x08.
  const uint8_t mask = uint8_t(1u << r);
  forEachRef(*operand, [&](uint32_t ref) {
    if (REF_BBIDX(ref) == 0) return;
    if (const unit* use = find_use_unit(minfo, ref, *operand)) set_reg_preference_on_defs(minfo, *use, currentBlock, mask);
  });
  return r;
}

}  // namespace torvane
