// Register colour propagation: an operand that must be in particular
// registers (pre-coloured) hands its colour mask back along its use-def
// chains to the quadruples that define its value, and from each through a
// source that is the last use of its value further back, so that the
// register allocator can produce a value where it will be needed. Only
// colour masks change; a call stops the colours.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>

namespace torvane {
namespace {

bool precoloured(const unit& u) { return (u.tag & UNIT_REGISTER_REQUIRED) != 0; }

class ColourPropagation {
 public:
  explicit ColourPropagation(methodinformation* minfo) : minfo_(minfo) {}
  int run(dfa_attr* dfa);

 private:
  // Each definition on the use's UD chain gets the use's colour.
  void propagate_colour_chain(const unit& u);
  // The definition at bb/idx takes the colour and passes it on up the chain
  // of the source it copies.
  void propagate_colour_def(int bb, int idx, const unit& use);
  // Calls f(codeattribute*, bb, idx) for every quadruple, blocks from the
  // last of the depth-first list, each from its last quadruple.
  template <typename F>
  void backwards(F f) {
    for (int p = ndfs_ - 1; p >= 0; --p) {
      const int b = dfs_[p];
      if (b <= 0 || b >= minfo_->n_bb || !visited_[b]) continue;
      bbattribute* bb = minfo_->bb_table[b];
      for (int j = bb->n_code - 1; j >= 0; --j)
        if (!(bb->code[j]->q.flags & QUAD_REMOVED)) f(bb->code[j], b, j);
    }
  }

  methodinformation* minfo_;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  uint8_t** visited_ = nullptr;  // per block: a byte per quadruple, or none
};

void ColourPropagation::propagate_colour_chain(const unit& u) {
  forEachRef(u, [&](uint32_t ref) { propagate_colour_def(REF_BBIDX(ref), REF_CODEIDX(ref), u); });
}

void ColourPropagation::propagate_colour_def(int bb, int idx, const unit& use) {
  if (bb <= 0 || bb >= minfo_->n_bb || !visited_[bb] || idx >= minfo_->bb_table[bb]->n_code) return;
  if (visited_[bb][idx]) return;
  visited_[bb][idx] = 1;
  codeattribute* c = minfo_->bb_table[bb]->code[idx];
  quadruple& q = c->q;
  JIT_CHECK(unitClass(q.destination) == MC_LOCAL);
  if (precoloured(q.destination)) return;
  uint8_t low = 0, high = 0;
  if (unitClass(use) == MC_LOCAL) {
    low = use.byte1;
    high = unitType(use) == TP_LONG ? use.byte2 : 0;
  }
  q.destination.byte1 |= low;
  low = q.destination.byte1;
  if (unitType(q.destination) == TP_LONG) {
    q.destination.byte2 |= high;
    high = q.destination.byte2;
  }
  if (is_call_quadruple(c)) return;
  auto qualifies = [](const unit& u) {
    return unitClass(u) == MC_LOCAL && Get_lastuse_tag(u.tag) && !precoloured(u);
  };
  unit* source = nullptr;
  switch (q.flags & 3) {
    case OPERANDS_ONE: source = qualifies(q.first) ? &q.first : nullptr; break;
    case OPERANDS_TWO: source = qualifies(q.first) ? &q.first : qualifies(q.second) ? &q.second : nullptr; break;
    case OPERANDS_LIST:
      for (unit* u = q.list; u && !source; u = u->next)
        if (qualifies(*u)) source = u;
      break;
    default: break;
  }
  if (!source) return;
  const uint8_t before1 = source->byte1, before2 = source->byte2;
  source->byte1 |= low;
  if (unitType(*source) == TP_LONG) source->byte2 |= high;
  if (source->byte1 == before1 && source->byte2 == before2) return;
  propagate_colour_chain(*source);
}

int ColourPropagation::run(dfa_attr* dfa) {
  const int n = minfo_->n_bb;
  visited_ = static_cast<uint8_t**>(wmem_alloc(minfo_->wsid_local, uint32_t(n) * sizeof(uint8_t*)));
  if (!visited_) return 1;
  memset(visited_, 0, size_t(n) * sizeof(uint8_t*));
  int total = 0;
  for (int b = n - 1; b >= 0; --b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE)) total += bb->n_code;
  }
  auto* bytes = static_cast<uint8_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(total > 0 ? total : 1)));
  if (!bytes) return 1;
  for (int b = n - 1; b >= 0; --b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    visited_[b] = bytes;
    bytes += bb->n_code;
  }
  get_dfs_list_with_jsr(minfo_, dfa, &ndfs_, &dfs_);
  auto clearVisited = [&] {
    for (int b = 0; b < n; ++b)
      if (visited_[b]) memset(visited_[b], 0, size_t(minfo_->bb_table[b]->n_code));
  };
  backwards([&](codeattribute* c, int, int) {
    forEachChainedSource(c->q, [&](unit& u) {
      if (unitClass(u) != MC_LOCAL || !precoloured(u) || u.byte1 == 0) return;
      clearVisited();
      propagate_colour_chain(u);
    });
  });
  if (gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
      jit_thread_filter_passes()) {
    FILE* s = minfo_->channels[CH_DEBUG];
    jit_fprintf(s, "===== REGISTER COLOR PROPAGATION =====\n");
    fflush(s);
    dump_codeattr(minfo_, s);
    const methodblock* mb = minfo_->mb_back_chain;
    backwards([&](codeattribute* c, int b, int j) {
      const uint32_t word = uint32_t(c->q.destination.byte1) | uint32_t(c->q.destination.byte2) << 8;
      if (word == 0) return;
      jit_fprintf(s, "%s %s %3d %3d dst_color=%08x\n", mb->fb.clazz->name, mb->fb.name, b, j, word);
      fflush(s);
    });
  }
  return 0;
}

}  // namespace

int RegColor_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if ((compileOptWord(2) & OPT2_NQUD_DU) || (minfo->method_attrib & MATTR_STALE_UD_CHAINS))
    return 0;
  return ColourPropagation(minfo).run(dfa);
}

}  // namespace torvane
