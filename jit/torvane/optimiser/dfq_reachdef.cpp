// Reaching definitions on quadruples (see dfq_reachdef.h). Every definition
// of an element gets a bit: one per defining quadruple and element, and per
// element one each for the method entry, a handler's entry and the return
// from a subroutine. The sets are solved forward with union at joins; a
// final walk through each block then links every read to what reaches it.
#include "jit/torvane/optimiser/dfq_reachdef.h"

#include "jit/torvane/optimiser/df_ref_dump.h"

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

// A method is analysed when the four sets of list heads per block (one
// 4-byte head per element) would fit in 1 MB; the bit sets, which grow
// with the definitions, are bounded on their own as a memory guard.
constexpr uint64_t kMaxListBytes = 1024 * 1024;
constexpr uint32_t kMaxSetBytes = 16u * 1024 * 1024;
constexpr int kMaxRefPart = 65535;

template <typename T>
T* scratch(methodinformation* minfo, uint32_t count) {
  const uint32_t size = count * uint32_t(sizeof(T));
  auto* p = static_cast<T*>(wmem_alloc(minfo->wsid_local, size ? size : 4));
  memset(p, 0, size);
  return p;
}

bool testBit(const uint64_t* set, uint32_t i) { return (set[i / 64] >> (i % 64)) & 1; }
void setBit(uint64_t* set, uint32_t i) { set[i / 64] |= uint64_t(1) << (i % 64); }
// The element sets the liveness passes leave: element i at bit 63 - i % 64.
bool liveBit(const uint64_t* set, int i) { return (set[i / 64] >> (63 - i % 64)) & 1; }

bool usable(const bbattribute* bb) { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }

class ReachingDefinitions {
 public:
  ReachingDefinitions(methodinformation* minfo, dfa_attr* dfa)
      : minfo_(minfo), dfa_(dfa), nlocals_(minfo->nlocals), n_(minfo->nlocals + minfo->max_nargments) {}
  int run();

 private:
  // Calls f(element, ref) for what quadruple j of block b defines.
  template <typename F>
  void definitions(int b, int j, const quadruple& q, F f) const;
  int elementOf(const unit& u, bool list) const;
  void countDefinitions();
  void buildBlockSets();
  void solve();
  void link();
  void use(int b, int j, unit* operand, int element);
  void addUse(uint32_t def, uint32_t use);
  // The references of element e that reach the current point, ascending.
  int reaching(int e, uint32_t* out) const;
  // The references of element e in a block's set, ascending.
  int refsIn(const uint64_t* set, int e, uint32_t* out) const;
  // The sets of every block in the list form: after the initialisation
  // (out is what each block defines) or after solving.
  void dump(bool initial) const;

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int nlocals_, n_;
  uint32_t nDefs_ = 0, words_ = 0;
  uint32_t entryBase_ = 0, handlerBase_ = 0, jsrBase_ = 0;
  uint32_t* defRef_ = nullptr;      // per definition bit: its reference
  uint32_t* elementStart_ = nullptr;  // definitions of element e: elementDefs_[elementStart_[e] .. [e + 1])
  uint32_t* elementDefs_ = nullptr;
  uint32_t* quadFirstDef_ = nullptr;  // per quadruple (numbered in block order): its first definition bit
  uint32_t* blockFirstQuad_ = nullptr;
  uint64_t *gen_ = nullptr, *kill_ = nullptr, *in_ = nullptr, *out_ = nullptr;
  // The final walk: per element the reference a definition in this block
  // made (valid while stamp_ equals the block), else what reaches the block.
  uint32_t* current_ = nullptr;
  int* stamp_ = nullptr;
  int block_ = 0;
  uint32_t* gathered_ = nullptr;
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
    JIT_CHECK(e < n_);
    f(e, makeRef(b, j));
    if (IS_2WORD(unitType(d))) {
      JIT_CHECK(unitType(d) == TP_LONG || unitType(d) == TP_DOUBLE);
      JIT_CHECK(e + 1 < n_);
      f(e + 1, makeRef(b, j));
    }
  } else if (unitClass(d) == MC_ARGUMENT) {
    const int e = nlocals_ + (d.data >> 8);
    JIT_CHECK(e < n_);
    f(e, makeRef(b, j));
  }
}

void ReachingDefinitions::countDefinitions() {
  const int nbb = minfo_->n_bb;
  blockFirstQuad_ = scratch<uint32_t>(minfo_, uint32_t(nbb + 1));
  uint32_t quads = 0;
  for (int b = 0; b < nbb; ++b) {
    blockFirstQuad_[b] = quads;
    if (b > 0 && b < nbb - 1) quads += uint32_t(minfo_->bb_table[b]->n_code);
  }
  blockFirstQuad_[nbb] = quads;
  quadFirstDef_ = scratch<uint32_t>(minfo_, quads + 1);
  // Three marker bits per element come first, then the quadruples' bits.
  entryBase_ = 0;
  handlerBase_ = uint32_t(n_);
  jsrBase_ = 2u * uint32_t(n_);
  uint32_t bits = 3u * uint32_t(n_);
  uint32_t* perElement = scratch<uint32_t>(minfo_, uint32_t(n_) + 1);
  for (int e = 0; e < n_; ++e) perElement[e] = 3;
  for (int b = 1; b < nbb - 1; ++b) {
    const bbattribute* bb = minfo_->bb_table[b];
    for (int j = 0; j < bb->n_code; ++j) {
      quadFirstDef_[blockFirstQuad_[b] + j] = bits;
      const quadruple& q = bb->code[j]->q;
      if (!usable(bb) || (q.flags & QUAD_REMOVED) || Get_OPC(bb->code[j]->op) == OPC_JSR) continue;
      definitions(b, j, q, [&](int e, uint32_t) {
        ++bits;
        ++perElement[e];
      });
    }
  }
  quadFirstDef_[quads] = bits;
  nDefs_ = bits;
  words_ = (bits + 63) / 64;
  defRef_ = scratch<uint32_t>(minfo_, bits);
  elementStart_ = scratch<uint32_t>(minfo_, uint32_t(n_) + 1);
  for (int e = 0; e < n_; ++e) elementStart_[e + 1] = elementStart_[e] + perElement[e];
  elementDefs_ = scratch<uint32_t>(minfo_, bits);
  uint32_t* fill = scratch<uint32_t>(minfo_, uint32_t(n_));
  auto enter = [&](int e, uint32_t bit, uint32_t ref) {
    defRef_[bit] = ref;
    elementDefs_[elementStart_[e] + fill[e]++] = bit;
  };
  for (int e = 0; e < n_; ++e) {
    enter(e, entryBase_ + uint32_t(e), REF_IS_PARM);
    enter(e, handlerBase_ + uint32_t(e), REF_HANDLER);
    enter(e, jsrBase_ + uint32_t(e), REF_AFTER_JSR);
  }
  for (int b = 1; b < nbb - 1; ++b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    for (int j = 0; j < bb->n_code; ++j) {
      const quadruple& q = bb->code[j]->q;
      if ((q.flags & QUAD_REMOVED) || Get_OPC(bb->code[j]->op) == OPC_JSR) continue;
      uint32_t bit = quadFirstDef_[blockFirstQuad_[b] + j];
      definitions(b, j, q, [&](int e, uint32_t ref) { enter(e, bit++, ref); });
    }
  }
}

void ReachingDefinitions::buildBlockSets() {
  const int nbb = minfo_->n_bb;
  const uint32_t size = uint32_t(nbb) * words_;
  gen_ = scratch<uint64_t>(minfo_, size);
  kill_ = scratch<uint64_t>(minfo_, size);
  in_ = scratch<uint64_t>(minfo_, size);
  out_ = scratch<uint64_t>(minfo_, size);
  // The last definition of each element in the block, and every other
  // definition of the elements it defines killed.
  uint32_t* last = scratch<uint32_t>(minfo_, uint32_t(n_));
  int* lastStamp = scratch<int>(minfo_, uint32_t(n_));
  auto killElement = [&](uint64_t* kill, int e) {
    for (uint32_t k = elementStart_[e]; k < elementStart_[e + 1]; ++k) setBit(kill, elementDefs_[k]);
  };
  for (int b = 1; b < nbb - 1; ++b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    uint64_t* gen = gen_ + size_t(b) * words_;
    uint64_t* kill = kill_ + size_t(b) * words_;
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      if (c->q.flags & QUAD_REMOVED) continue;
      if (Get_OPC(c->op) == OPC_JSR && unitClass(c->q.destination) == MC_LOCAL) {
        for (int e = 0; e < n_; ++e) {
          last[e] = jsrBase_ + uint32_t(e);
          lastStamp[e] = b;
        }
        continue;
      }
      if (Get_OPC(c->op) == OPC_JSR) continue;
      uint32_t bit = quadFirstDef_[blockFirstQuad_[b] + j];
      definitions(b, j, c->q, [&](int e, uint32_t) {
        last[e] = bit++;
        lastStamp[e] = b;
      });
    }
    for (int e = 0; e < n_; ++e)
      if (lastStamp[e] == b) {
        killElement(kill, e);
        setBit(gen, last[e]);
      }
  }
  // What is defined before any code runs: the parameters at the method's
  // entry, everything at a handler's entry.
  const int params = std::min(method_args_size(minfo_), n_);
  for (int e = 0; e < params; ++e) setBit(in_ + words_, entryBase_ + uint32_t(e));
  for (int b = 1; b < nbb - 1; ++b)
    if (minfo_->bb_table[b]->attr & BBATTR_HANDLER_START)
      for (int e = 0; e < n_; ++e) setBit(in_ + size_t(b) * words_, handlerBase_ + uint32_t(e));
}

void ReachingDefinitions::solve() {
  const int nbb = minfo_->n_bb;
  uint64_t* next = scratch<uint64_t>(minfo_, words_);
  bool changed = true;
  while (changed) {
    changed = false;
    for (int b = 1; b < nbb - 1; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      if (!usable(bb)) continue;
      const size_t at = size_t(b) * words_;
      bool differs = false;
      for (uint32_t w = 0; w < words_; ++w) {
        next[w] = gen_[at + w] | (in_[at + w] & ~kill_[at + w]);
        differs |= next[w] != out_[at + w];
      }
      if (!differs) continue;
      changed = true;
      memcpy(out_ + at, next, words_ * sizeof(uint64_t));
      for (int s = 0; s < bb->n_fwd_entry; ++s) {
        const int succ = std::abs(bb->fwd_entry[s]);
        if (succ <= 0 || succ >= nbb - 1) continue;
        uint64_t* in = in_ + size_t(succ) * words_;
        for (uint32_t w = 0; w < words_; ++w) in[w] |= next[w];
      }
    }
  }
}

int ReachingDefinitions::reaching(int e, uint32_t* out) const {
  if (stamp_[e] == block_) {
    out[0] = current_[e];
    return 1;
  }
  return refsIn(in_ + size_t(block_) * words_, e, out);
}

int ReachingDefinitions::refsIn(const uint64_t* set, int e, uint32_t* out) const {
  int n = 0;
  for (uint32_t k = elementStart_[e]; k < elementStart_[e + 1]; ++k)
    if (testBit(set, elementDefs_[k])) out[n++] = defRef_[elementDefs_[k]];
  std::sort(out, out + n);
  return n;
}

void ReachingDefinitions::dump(bool initial) const {
  uint32_t* refs = scratch<uint32_t>(minfo_, nDefs_);
  df_dump_ref_sets(minfo_, minfo_->n_bb, n_,
                   [&](int32_t b, int32_t set, int32_t e, const std::function<void(uint32_t)>& emit) {
                     // Block 0 and the exit block hold no definitions; no
                     // set kills (a block's out keeps only what it defines
                     // where it defines an element).
                     if (b <= 0 || b >= minfo_->n_bb - 1 || set == 3) return;
                     const size_t at = size_t(b) * words_;
                     const uint64_t* from = set == 0 ? in_ + at : (set == 2 || initial) ? gen_ + at : out_ + at;
                     const int n = refsIn(from, e, refs);
                     for (int k = 0; k < n; ++k) emit(refs[k]);
                   });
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
  const int n = reaching(element, gathered_);
  if (n == 0) return;
  const uint32_t self = makeRef(b, j);
  if (operand) {
    if (n == 1) {
      operand->chain.ref = gathered_[0];
      operand->tag |= UNIT_SINGLE_CHAIN;
    } else {
      df_ref* head = nullptr;
      for (int k = n - 1; k >= 0; --k) {
        auto* node = static_cast<df_ref*>(wmem_alloc(minfo_->wsid, sizeof(df_ref)));
        node->value = gathered_[k];
        node->next = head;
        head = node;
      }
      operand->chain.list = head;
    }
  }
  for (int k = 0; k < n; ++k)
    if (REF_BBIDX(gathered_[k]) != 0) addUse(gathered_[k], self);
}

void ReachingDefinitions::link() {
  const int nbb = minfo_->n_bb;
  current_ = scratch<uint32_t>(minfo_, uint32_t(n_));
  stamp_ = scratch<int>(minfo_, uint32_t(n_));
  gathered_ = scratch<uint32_t>(minfo_, nDefs_);
  const int liveBits = dfa_ ? std::min(dfa_->nbits_live, n_) : 0;
  auto useLive = [&](const uint64_t* live, int b, int j) {
    if (!live) return;
    for (int e = liveBits - 1; e >= 0; --e)
      if (liveBit(live, e)) use(b, j, nullptr, e);
  };
  for (int b = 1; b < nbb - 1; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    block_ = b;
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int j = 0; j < bb->n_code; ++j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const bool jsr = Get_OPC(c->op) == OPC_JSR;
      if (jsr) {
        useLive(dfa_ ? dfa_->jsr_live : nullptr, b, j);
      } else {
        const bool list = (q.flags & 3) == OPERANDS_LIST;
        forEachChainedSource(q, [&](unit& u) { use(b, j, &u, elementOf(u, list)); });
      }
      if (inTry && (q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE)
        useLive(dfa_ ? dfa_->handler_live : nullptr, b, j);
      if (jsr) {
        if (unitClass(q.destination) == MC_LOCAL)
          for (int e = n_ - 1; e >= 0; --e) {
            current_[e] = REF_AFTER_JSR;
            stamp_[e] = b;
          }
        continue;
      }
      definitions(b, j, q, [&](int e, uint32_t ref) {
        current_[e] = ref;
        stamp_[e] = b;
      });
    }
  }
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
  jit_method_debug_printf(minfo_, "Entering ReachDef_Q_Init_DataFlow_R\n");
  clearChains(minfo_);
  countDefinitions();
  const uint64_t listBytes = uint64_t(minfo_->n_bb) * 4 * (4 * uint64_t(n_));
  const uint64_t setBytes = uint64_t(minfo_->n_bb) * words_ * 4 * sizeof(uint64_t);
  if (listBytes > kMaxListBytes || setBytes > kMaxSetBytes) {
    jit_method_debug_printf(minfo_, "ReachDef_Q_DataFlow: %llu bytes of sets, too many\n",
                            static_cast<unsigned long long>(listBytes > kMaxListBytes ? listBytes : setBytes));
    return 1;
  }
  buildBlockSets();
  jit_method_debug_printf(minfo_, "Leaving ReachDef_Q_Init_DataFlow_R\n");
  dump(true);
  solve();
  dump(false);
  jit_method_debug_printf(minfo_, "Entering ReachDef_Q_Final_DataFlow_R\n");
  link();
  jit_method_debug_printf(minfo_, "Leaving ReachDef_Q_Final_DataFlow_R\n");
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
