// Backward copy propagation on quadruples: Ly = expr; ...; Lx = Ly becomes
// Lx = expr; ...; Ly = Lx when nothing between reads or writes Lx or reads
// Ly, and Ly is not read below the copy in the region walked. The walk goes
// backwards over regions of blocks, each block reached only from the one
// before it; the copy left behind is usually dead and goes with the next
// dead-store elimination.
#include "jit/torvane/dataflow/dfq_copypropa.h"

#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdlib>
#include <vector>

namespace torvane {
namespace {

constexpr uint32_t DFA_BIG_ROOM_USED = 0x8000;

// A copy Lx = Ly seen below, kept under its source Ly.
struct bwd_copy_entry {
  bool live = false;
  int dest = 0;
  int block = 0;
  int index = 0;
  uint16_t type = 0;
};

class BwdCopyPropa {
 public:
  BwdCopyPropa(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}
  int run();

 private:
  bool walk();
  void quadruple(int b, int k);
  void drop(int t);
  bool rewritable(const codeattribute* q) const;
  void killAll() {
    for (bwd_copy_entry& e : tbl_) e.live = false;
  }
  bool used(int t) const { return use_[size_t(t)]; }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int nlocal_ = 0;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  std::vector<bwd_copy_entry> tbl_;
  std::vector<std::vector<int>> byDest_;  // per local: the sources whose copy writes it
  std::vector<bool> use_;                 // the local is read further down the region
  bool recorded_ = false;
  bool changed_ = false;
};

void BwdCopyPropa::drop(int t) {
  JIT_CHECK(0 <= t && t < nlocal_);
  tbl_[size_t(t)].live = false;
  for (int u : byDest_[size_t(t)])
    if (tbl_[size_t(u)].live && tbl_[size_t(u)].dest == t) tbl_[size_t(u)].live = false;
  byDest_[size_t(t)].clear();
  if (t > 0)
    for (int u : byDest_[size_t(t - 1)]) {
      bwd_copy_entry& e = tbl_[size_t(u)];
      if (e.live && e.dest == t - 1 && IS_2WORD(e.type)) e.live = false;
    }
}

// Argument copies may take another destination only where the argument
// arrives in a register the destination can take over.
bool BwdCopyPropa::rewritable(const codeattribute* q) const {
  switch (Get_OPC(q->op)) {
    case OPC_ILOCALCOPY:
    case OPC_FLOCALCOPY:
    case OPC_LLOCALCOPY:
    case OPC_DLOCALCOPY:
    case OPC_ALOCALCOPY: {
      if (minfo_->method_attrib & MATTR_MMI_TRANSFER) return false;
      const int argument = q->q.first.data & 0xFF;
      switch (unitType(q->q.first)) {
        case TP_FLOAT:
        case TP_DOUBLE: return false;
        case TP_LONG: return argument < 2;
        default: return argument < 3;
      }
    }
    default: return true;
  }
}

void BwdCopyPropa::quadruple(int b, int k) {
  codeattribute* q = minfo_->bb_table[b]->code[k];
  unit& dst = q->q.destination;
  const bool localDest = unitClass(dst) == MC_LOCAL && dst.data < nlocal_;
  if (localDest && tbl_[dst.data].live && rewritable(q)) {
    const bwd_copy_entry& e = tbl_[dst.data];
    codeattribute* c = minfo_->bb_table[e.block]->code[e.index];
    const uint16_t t = unitType(dst);
    if (unitType(c->q.first) == t && unitType(c->q.destination) == t) {
      const int ly = dst.data, lx = e.dest;
      dst.tag = uint16_t((dst.tag & 0xFF00) | e.type << 4 | MC_LOCAL);
      dst.data = uint16_t(lx);
      c->q.first.data = uint16_t(lx);
      c->q.destination.data = uint16_t(ly);
      use_[size_t(lx)] = true;
      changed_ = true;
      if (copypropa_trace_on(minfo_)) {
        jit_fprintf(minfo_->channels[CH_DEBUG], "%s %3d %3d : %d -> %d from %d %d\n",
                    minfo_->mb_back_chain->fb.name, b, k, ly, lx, e.block, e.index);
        fflush(minfo_->channels[CH_DEBUG]);
      }
    }
  }
  const bbattribute* bb = minfo_->bb_table[b];
  if (Get_OPC(q->op) == OPC_JSR ||
      ((bb->attr & BBATTR_IN_TRY) && (q->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE)) {
    killAll();
    return;
  }
  bool wasUsed = true;
  if (localDest) {
    const int d = dst.data;
    const bool wide = IS_2WORD(unitType(dst));
    if (wide) JIT_CHECK(unitType(dst) == TP_LONG || unitType(dst) == TP_DOUBLE);
    drop(d);
    use_[size_t(d)] = false;
    if (wide && d + 1 < nlocal_) {
      drop(d + 1);
      use_[size_t(d + 1)] = false;
    }
  }
  auto read = [&](const unit& u, bool single) {
    if (unitClass(u) != MC_LOCAL || u.data >= nlocal_) return;
    const int s = u.data;
    const bool wide = IS_2WORD(unitType(u)) && s + 1 < nlocal_;
    const bool before = wide ? used(s + 1) : used(s);
    drop(s);
    use_[size_t(s)] = true;
    if (wide) {
      drop(s + 1);
      use_[size_t(s + 1)] = true;
    }
    if (single) wasUsed = before;
  };
  switch (q->q.flags & 3) {
    case OPERANDS_ONE: read(q->q.first, true); break;
    case OPERANDS_TWO:
      read(q->q.first, false);
      read(q->q.second, false);
      break;
    case OPERANDS_LIST:
      for (const unit* u = q->q.list; u; u = u->next) read(*u, false);
      break;
    default: break;
  }
  if (!wasUsed && localDest && IS_QUADRUPLE_SIMPLE_COPY(q->op) && (q->q.flags & 3) == OPERANDS_ONE &&
      unitClass(q->q.first) == MC_LOCAL && q->q.first.data < nlocal_ && q->q.first.data != dst.data) {
    const int s = q->q.first.data;
    tbl_[size_t(s)] = bwd_copy_entry{true, dst.data, b, k, unitType(dst)};
    byDest_[dst.data].push_back(s);
    recorded_ = true;
  }
}

bool BwdCopyPropa::walk() {
  // Predecessor counts of the graph as it stands (the entry block's
  // entries included).
  std::vector<int> preds(size_t(minfo_->n_bb), 0);
  const bbattribute* entry = minfo_->bb_table[0];
  for (int e = 0; e < entry->n_fwd_entry; ++e) {
    const int s = std::abs(entry->fwd_entry[e]);
    if (s > 0 && s < minfo_->n_bb) ++preds[size_t(s)];
  }
  for (int i = 0; i < ndfs_; ++i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1 || (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const bbattribute* bb = minfo_->bb_table[b];
    for (int e = 0; e < bb->n_fwd_entry; ++e)
      if (bb->fwd_entry[e] > 0 && bb->fwd_entry[e] < minfo_->n_bb) ++preds[size_t(bb->fwd_entry[e])];
  }
  int prev = 0;
  for (int i = ndfs_ - 1; i >= 0; --i) {
    const int b = dfs_[i];
    if (b <= 0 || b >= minfo_->n_bb - 1) continue;
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    const bbattribute* pb = minfo_->bb_table[prev];
    const bool continues = prev != 0 && minfo_->n_jsr_entry == 0 && bb->n_fwd_entry == 1 &&
                           bb->fwd_entry[0] == prev && pb->n_bwd_entry == 1 && preds[size_t(prev)] == 1;
    if (!continues) {
      if (recorded_) {
        recorded_ = false;
        for (bwd_copy_entry& e : tbl_) e = bwd_copy_entry{};
        for (std::vector<int>& l : byDest_) l.clear();
      }
      use_.assign(size_t(nlocal_), false);
    }
    prev = b;
    if (bb->attr2 & BBATTR2_TRANSFER_POINT) {
      const int start = (dfa_->flags & DFA_BEFORE_SHRINKING) ? 0 : int(minfo_->mb_back_chain->nlocals);
      for (int l = start; l < nlocal_; ++l) tbl_[size_t(l)].live = false;
    }
    for (int k = bb->n_code - 1; k >= 0; --k)
      if (!(bb->code[k]->q.flags & QUAD_REMOVED)) quadruple(b, k);
  }
  return changed_;
}

int BwdCopyPropa::run() {
  if ((compileOptWord(2) & OPT2_NQCOPYPROPA) || gOptions.skipLevel == SKIP_SELECT_BBCOPYPROPA ||
      (minfo_->method_attrib & 0xFF) == SKIP_SELECT_QCOPYPROPA || !Is_quadruple_minfo(minfo_))
    return 0;
  nlocal_ = minfo_->nlocals;
  if (nlocal_ <= 0) return 0;
  JIT_CHECK(!(dfa_->flags & DFA_BIG_ROOM_USED));
  dfa_->flags |= DFA_BIG_ROOM_USED;
  tbl_.assign(size_t(nlocal_), bwd_copy_entry{});
  byDest_.assign(size_t(nlocal_), {});
  use_.assign(size_t(nlocal_), false);
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_);
  if (walk()) {
    dfa_->flags |= DFA_DEADSTORE_AGAIN;
    // As in the forward pass: the thread filter holds back only the header
    // on the trace file, which still reaches an open debug file; the code
    // goes to the code listing whenever that is open.
    FILE* const trace = minfo_->channels[CH_DEBUG];
    const bool dumps = gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && trace;
    if (dumps && jit_thread_filter_passes()) {
      jit_fprintf(trace, "===== BWD COPY PROPAGATION =====\n");
      fflush(trace);
    } else if (trace) {
      jit_method_debug_printf(minfo_, "===== BWD COPY PROPAGATION =====\n");
    }
    if (dumps) dump_codeattr(minfo_, trace);
    dump_codeattr(minfo_, minfo_->channels[CH_GEN]);
  }
  dfa_->flags &= ~DFA_BIG_ROOM_USED;
  return 0;
}

}  // namespace

int BwdCopyPropa_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) { return BwdCopyPropa(minfo, dfa).run(); }

}  // namespace torvane
