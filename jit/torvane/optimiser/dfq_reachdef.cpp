// Reaching definitions on quadruples (see dfq_reachdef.h), a forward
// problem of the dataflow framework's list form with union at joins: per
// block and element the sorted list of the definitions that reach. A
// block's out shares the list of its in for an element it does not
// define; a final walk through each block links every read to what
// reaches it.
#include "jit/torvane/optimiser/dfq_reachdef.h"

#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_resolver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

constexpr int kMaxRefPart = 65535;

// The element sets the liveness passes leave: element i at bit 63 - i % 64.
bool liveBit(const uint64_t* set, int i) { return (set[i / 64] >> (63 - i % 64)) & 1; }

bool usable(const bbattribute* bb) { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }

class ReachingDefinitions {
 public:
  ReachingDefinitions(methodinformation* minfo, dfa_attr* dfa)
      : minfo_(minfo), dfa_(dfa ? dfa : &own_), live_(dfa), nlocals_(minfo->nlocals),
        n_(minfo->nlocals + minfo->max_nargments) {}
  int run();

 private:
  static ReachingDefinitions& of(df_problem* p) { return *static_cast<ReachingDefinitions*>(const_cast<void*>(p->context)); }
  static int initOp(methodinformation*, dfa_attr*, df_flow* flow, int32_t, df_problem* p) {
    of(p).init(flow);
    return 0;
  }
  static int transferOp(methodinformation*, dfa_attr*, df_flow* flow, int32_t b, df_problem* p) {
    return of(p).transfer(flow, b);
  }
  static int finalOp(methodinformation*, dfa_attr*, df_flow* flow, int32_t, df_problem* p) {
    of(p).final(flow);
    return 0;
  }
  // Calls f(element, ref) for what quadruple j of block b defines.
  template <typename F>
  void definitions(int b, int j, const quadruple& q, F f) const;
  int elementOf(const unit& u, bool list) const;
  // Element e's list becomes the one reference.
  void only(df_ref** heads, int e, uint32_t ref) {
    heads[e] = nullptr;
    df_list_insert(minfo_, dfa_, heads, e, uint16_t(ref & 0xFFFF), uint16_t(ref >> 16));
  }
  void init(df_flow* flow);
  int transfer(df_flow* flow, int b);
  void final(df_flow* flow);
  void use(int b, int j, unit* operand, int element);
  void addUse(uint32_t def, uint32_t use);

  methodinformation* minfo_;
  dfa_attr own_{};  // the control of a run without the phase's
  dfa_attr* dfa_;
  dfa_attr* live_;  // the phase's control: its handler and subroutine live sets
  int nlocals_, n_;
  df_ref** defR_ = nullptr;  // the final walk: what reaches the current point
};

int ReachingDefinitions::elementOf(const unit& u, bool list) const {
  if (unitClass(u) == MC_LOCAL) return u.data;
  // Argument slots are linked only as elements of a source list and as
  // destinations.
  if (unitClass(u) == MC_ARGUMENT && list) return nlocals_ + (u.data >> 8);
  return -1;
}

template <typename F>
void ReachingDefinitions::definitions(int b, int j, const quadruple& q, F f) const {
  const unit& d = q.destination;
  if (unitClass(d) == MC_LOCAL) {
    const int e = d.data;
    JIT_CHECK_TEXT(e < n_, "(varidx) < N_LOCAL");
    f(e, makeRef(b, j));
    if (IS_2WORD(unitType(d))) {
      JIT_CHECK(unitType(d) == TP_LONG || unitType(d) == TP_DOUBLE);
      JIT_CHECK_TEXT(e + 1 < n_, "(varidx) + 1 < N_LOCAL");
      f(e + 1, makeRef(b, j));
    }
  } else if (unitClass(d) == MC_ARGUMENT) {
    const int e = nlocals_ + (d.data >> 8);
    JIT_CHECK_TEXT(e < n_, "(varidx) < N_LOCAL");
    f(e, makeRef(b, j));
  }
}

// Each block's last definition of an element is its gen, and its out until
// the solver runs; the parameters reach block 1 from the method's entry and
// every element a handler's entry from anywhere. Those blocks count as
// reached, so what their predecessors bring joins the markers.
void ReachingDefinitions::init(df_flow* flow) {
  jit_method_debug_printf(minfo_, "Entering ReachDef_Q_Init_DataFlow_R\n");
  const int nbb = minfo_->n_bb;
  for (int b = 1; b <= nbb - 2; ++b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    df_ref** in = df_heads(flow[b].in);
    df_ref** gen = df_heads(flow[b].gen);
    if (bb->attr & BBATTR_HANDLER_START) {
      for (int e = n_ - 1; e >= 0; --e) only(in, e, REF_HANDLER);
      flow[b].reached = 1;
    }
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      if (c->q.flags & QUAD_REMOVED) continue;
      if (Get_OPC(c->op) == OPC_JSR) {
        if (unitClass(c->q.destination) == MC_LOCAL)
          for (int e = 0; e < n_; ++e) only(gen, e, REF_AFTER_JSR);
        continue;
      }
      definitions(b, j, c->q, [&](int e, uint32_t ref) { only(gen, e, ref); });
    }
    df_ref** out = df_heads(flow[b].out);
    for (int e = 0; e < n_; ++e)
      if (gen[e]) out[e] = gen[e];
  }
  if (nbb > 2) {
    df_ref** in = df_heads(flow[1].in);
    for (int e = std::min(method_args_size(minfo_), n_) - 1; e >= 0; --e) only(in, e, REF_IS_PARM);
    flow[1].reached = 1;
  }
  jit_method_debug_printf(minfo_, "Leaving ReachDef_Q_Init_DataFlow_R\n");
}

// out takes in's lists where the block defines nothing; the successors'
// in gain out. The change reported is a reference a successor gained (or
// its first arrival), so the solver stops only when every in holds all
// that its predecessors pass on, also where lists grew in place.
int ReachingDefinitions::transfer(df_flow* flow, int b) {
  df_ref** in = df_heads(flow[b].in);
  df_ref** out = df_heads(flow[b].out);
  df_ref** gen = df_heads(flow[b].gen);
  for (int e = 0; e < n_; ++e)
    if (!gen[e]) out[e] = in[e];
  const bbattribute* bb = minfo_->bb_table[b];
  int changed = 0;
  for (int k = 0; k < bb->n_fwd_entry; ++k) {
    const int s = std::abs(bb->fwd_entry[k]);
    if (s <= 0 || s >= minfo_->n_bb - 1) continue;
    df_flow& to = flow[s];
    if (to.reached) {
      if (df_lists_merge(minfo_, dfa_, df_heads(to.in), out, n_)) changed = 1;
    } else {
      to.reached = 1;
      df_lists_copy(minfo_, dfa_, df_heads(to.in), out, n_);
      changed = 1;
    }
  }
  return changed;
}

void ReachingDefinitions::addUse(uint32_t def, uint32_t use) {
  unit& d = minfo_->bb_table[REF_BBIDX(def)]->code[REF_CODEIDX(def)]->q.destination;
  JIT_CHECK(unitClass(d) != MC_NOT_USE);
  auto node = [&](uint32_t ref, df_ref* next) {
    auto* n = static_cast<df_ref*>(wmem_alloc(minfo_->wsid, sizeof(df_ref)));
    n->value = ref;
    n->next = next;
    return n;
  };
  if (is_single_chain_dunit(d) && d.chain.ref != 0) {
    const uint32_t w = d.chain.ref;
    if (w == use) return;
    d.chain.list = w < use ? node(w, node(use, nullptr)) : node(use, node(w, nullptr));
    d.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
    return;
  }
  if (is_single_chain_dunit(d) || !d.chain.list) {
    d.chain.ref = use;
    d.tag |= UNIT_SINGLE_CHAIN;
    return;
  }
  df_ref** p = &d.chain.list;
  while (*p && (*p)->value < use) p = &(*p)->next;
  if (*p && (*p)->value == use) return;
  *p = node(use, *p);
}

void ReachingDefinitions::use(int b, int j, unit* operand, int element) {
  if (element < 0 || element >= n_) return;
  const df_ref* defs = defR_[element];
  if (!defs) return;
  const uint32_t self = makeRef(b, j);
  if (operand) {
    if (!defs->next) {
      operand->chain.ref = defs->value;
      operand->tag |= UNIT_SINGLE_CHAIN;
    } else {
      // A copy that outlives the analysis, in the same order.
      df_ref* head = nullptr;
      df_ref** tail = &head;
      for (const df_ref* r = defs; r; r = r->next) {
        auto* node = static_cast<df_ref*>(wmem_alloc(minfo_->wsid, sizeof(df_ref)));
        node->value = r->value;
        node->next = nullptr;
        *tail = node;
        tail = &node->next;
      }
      operand->chain.list = head;
    }
  }
  for (const df_ref* r = defs; r; r = r->next)
    if (REF_BBIDX(r->value) != 0) addUse(r->value, self);
}

// Walks each block from what reaches its entry: every read is linked to the
// definitions reaching it, and each definition replaces its element's list.
void ReachingDefinitions::final(df_flow* flow) {
  jit_method_debug_printf(minfo_, "Entering ReachDef_Q_Final_DataFlow_R\n");
  const int nbb = minfo_->n_bb;
  defR_ = static_cast<df_ref**>(df_room_alloc(minfo_, dfa_, uint32_t(n_) * sizeof(df_ref*)));
  // One node per element stands for a definition made in the block.
  auto* made = static_cast<df_ref*>(df_room_alloc(minfo_, dfa_, uint32_t(n_) * sizeof(df_ref)));
  auto define = [&](int e, uint32_t ref) {
    made[e] = df_ref{ref, nullptr};
    defR_[e] = &made[e];
  };
  const int liveBits = live_ ? std::min(live_->nbits_live, n_) : 0;
  auto useLive = [&](const uint64_t* live, int b, int j) {
    if (!live) return;
    for (int e = liveBits - 1; e >= 0; --e)
      if (liveBit(live, e)) use(b, j, nullptr, e);
  };
  for (int b = 1; b <= nbb - 2; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    memcpy(defR_, df_heads(flow[b].in), size_t(n_) * sizeof(df_ref*));
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int j = 0; j < bb->n_code; ++j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const bool jsr = Get_OPC(c->op) == OPC_JSR;
      if (jsr) {
        useLive(live_ ? live_->jsr_live : nullptr, b, j);
      } else {
        const bool list = (q.flags & 3) == OPERANDS_LIST;
        forEachChainedSource(q, [&](unit& u) { use(b, j, &u, elementOf(u, list)); });
      }
      if (inTry && (q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE)
        useLive(live_ ? live_->handler_live : nullptr, b, j);
      if (jsr) {
        if (unitClass(q.destination) == MC_LOCAL)
          for (int e = n_ - 1; e >= 0; --e) define(e, REF_AFTER_JSR);
        continue;
      }
      definitions(b, j, q, define);
    }
  }
  jit_method_debug_printf(minfo_, "Leaving ReachDef_Q_Final_DataFlow_R\n");
}

// Every quadruple's chains and marks cleared before they are built again.
void clearChains(methodinformation* minfo) {
  for (int b = 1; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!usable(bb)) continue;
    for (int j = 0; j < bb->n_code; ++j) {
      quadruple& q = bb->code[j]->q;
      if (q.flags & QUAD_REMOVED) continue;
      auto clear = [](unit& u) {
        u.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
        u.chain.list = nullptr;
      };
      if ((q.flags & 3) == OPERANDS_LIST) {
        for (unit* u = q.list; u; u = u->next) clear(*u);
      } else {
        clear(q.first);
        clear(q.second);
      }
      clear(q.destination);
    }
  }
}

int ReachingDefinitions::run() {
  clearChains(minfo_);
  const int32_t nbb = minfo_->n_bb;
  df_flow local[kDfLocalBlocks];
  df_flow* flow = df_flow_records(minfo_, nbb, local);
  df_problem problem{};
  problem.nbits = n_;
  problem.init = initOp;
  problem.iterate = df_solve_forward_R;
  problem.transfer = transferOp;
  problem.final = finalOp;
  problem.context = this;
  df_claim_big_room(dfa_);
  if (!df_alloc_flow_R(minfo_, dfa_, flow, nbb, &problem)) {
    jit_method_debug_printf(minfo_, "ReachDef_Q_DataFlow: %llu bytes of sets, too many\n",
                            static_cast<unsigned long long>(df_flow_bytes_R(nbb, n_)));
    df_release_big_room(dfa_);
    return 1;
  }
  df_init_R(minfo_, dfa_, flow, nbb, &problem);
  df_dump_R(minfo_, dfa_, flow, nbb, &problem);
  df_iterate_R(minfo_, dfa_, flow, nbb, &problem);
  df_dump_R(minfo_, dfa_, flow, nbb, &problem);
  df_final_R(minfo_, dfa_, flow, nbb, &problem);
  df_release_R(minfo_, dfa_, flow, nbb, &problem);
  df_release_big_room(dfa_);
  return 0;
}

}  // namespace

int method_args_size(methodinformation* minfo) {
  const methodblock* mb = minfo->mb_back_chain;
  if (mb->args_size != 0) return mb->args_size;
  return int(sig_args_size(minfo, mb->fb.signature)) + ((mb->fb.access & jvm::ACC_STATIC) ? 0 : 1);
}

int ReachDef_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa) {
  minfo->method_attrib |= MATTR_STALE_UD_CHAINS;
  if (minfo->maxstack == 0 || minfo->n_bb > kMaxRefPart) return 0;
  int quads = 0;
  for (int b = 1; b < minfo->n_bb - 1; ++b) quads += minfo->bb_table[b]->n_code;
  if (quads > kMaxRefPart) return 0;
  for (int b = 1; b < minfo->n_bb - 1; ++b)
    if (minfo->bb_table[b]->n_code > kMaxRefPart) return 0;
  if (ReachingDefinitions(minfo, dfa).run() != 0) return 1;
  minfo->method_attrib &= ~MATTR_STALE_UD_CHAINS;
  dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
  dump_codeattr_chains(minfo, minfo->channels[CH_DEBUG]);
  return 0;
}

}  // namespace torvane
