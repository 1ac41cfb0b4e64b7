// Loop simplification: the innermost loop of a version that is one
// straight path run one to three times with constant bounds becomes that
// many copies of its body, and the version's analyses are rebuilt (see
// lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

bool bitOf(uint32_t* const* sets, const pdgn* row, const pdgn* item) {
  return sets && sets[row->id] && ((sets[row->id][item->id >> 5] >> (item->id & 31)) & 1);
}

// The loop variable that fixes the trip count: from a constant by 1 while
// below a constant.
const lvinfo* countingVariable(const itvl* i, int32_t* a, int32_t* b) {
  for (auto* lv = static_cast<const lvinfo*>(i->lvinfos); lv; lv = lv->next) {
    const uint32_t need = LVINFO_EVERY_PATH | LVINFO_LIMITED;
    int32_t stride = 0;
    if ((lv->lv_flags & need) != need || lv->cond != 4) continue;
    if (single_constant_exp(lv->ini_val, a) && single_constant_exp(lv->fin_val, b) && single_constant_exp(lv->strd_val, &stride) &&
        stride == 1)
      return lv;
  }
  return nullptr;
}

bool inInterval(const itvl* i, const pdgn* n) {
  for (int k = 0; k < i->n_cfgn_scc; ++k)
    if (i->cfgn_scc[k] == n) return true;
  return false;
}

template <class T>
T* zeroed(methodinformation* minfo, uint32_t count) {
  auto* p = static_cast<T*>(wmem_alloc(minfo->wsid_local, (count ? count : 1) * uint32_t(sizeof(T))));
  if (p) memset(p, 0, (count ? count : 1) * sizeof(T));
  return p;
}

// One copy of the interval's members, numbered on; the header's merges
// and the exit node's jump left out.
int copyMembers(const itvl* i, const pdgn* x, pdgn** nodeMap, dagn** dagnMap, vinfo* v, methodinformation* minfo) {
  for (int k = 0; k < i->n_cfgn_scc; ++k) {
    const pdgn* p = i->cfgn_scc[k];
    pdgn* c = dup_pdgn(p, dagnMap, v, minfo);
    if (!c) return 0;
    nodeMap[p->id] = c;
    for (stmt* s = c->stmts; s; s = s->next) {
      s->id = v->n_stmt++;
      for (int m = 0; m < s->ndagn; ++m) s->dagns[m]->id = v->n_dagn++;
    }
    if (p == i->hdr && c->stmts) {
      stmt* merges = c->stmts;
      for (int m = 0; m < merges->ndagn; ++m) {
        JIT_CHECK(merges->dagns[m]->opc == OPC_MERGE);  // opc_dagn (a_dagn_rpo_stmt (stmt, j)) == OPC_MERGE
        merges->dagns[m]->in_stmt = nullptr;
      }
      c->stmts = merges->next;
      if (c->stmts) c->stmts->prev = nullptr;
      merges->owner = nullptr;
    }
    if (p == x)
      for (stmt* s = c->stmts; s; s = s->next)
        for (int m = 0; m < s->ndagn; ++m) {
          dagn* d = s->dagns[m];
          if (!(d->attr & DAGN_CONTROL) || d->opc == OPC_EXTSEFF) continue;
          JIT_CHECK(m == s->ndagn - 1);  // j == ndagn_stmt (stmt) - 1
          d->in_stmt = nullptr;
          --s->ndagn;
        }
  }
  return 1;
}

int rebuild(vinfo* v, methodinformation* minfo, lopt* lo) {
  jit_fprintf(minfo->channels[CH_IL], "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Re-generation of CFG information "
                                      "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  v->itvls = nullptr;
  if (!compute_rpo(v, minfo) || !compute_fwd_reachable(v, minfo) || !compute_dominators(v, minfo) ||
      !compute_post_dominators(v, minfo) || !find_intervals(v, minfo, lo))
    return 0;
  if (v->attr & VINFO_NOT_HANDLED) return 0;
  return new_vinfo_tables(v, minfo) && detect_loop_variables(v, minfo, lo) && detect_array_accesses(v, minfo, lo);
}

}  // namespace

int simplify_loop(vinfo* v, methodinformation* minfo, lopt* lo, uint32_t* result_flags) {
  if (v->n_pdgn == 0 || v->n_dagn == 0 || !v->itvls) return 1;
  FILE* trace = minfo->channels[CH_IL];
  for (int round = 0; round < 2; ++round) {
    if (v->depth <= 1) return 1;
    itvl* I = v->itvl_btm_up[0];
    if (!I->exits || I->exits->next) return 1;
    auto* x = static_cast<pdgn*>(I->exits->node);
    for (int k = 0; k < I->n_cfgn_scc; ++k) {
      const pdgn* p = I->cfgn_scc[k];
      if (!bitOf(v->post_dominance, p, x) || !bitOf(v->dominance, x, p)) return 1;
    }
    // The header's first statement holds its merges, which the copies
    // leave out.
    if (!I->hdr->stmts) return 1;
    for (int m = 0; m < I->hdr->stmts->ndagn; ++m)
      if (I->hdr->stmts->dagns[m]->opc != OPC_MERGE) return 1;
    int32_t a = 0, b = 0;
    if (!countingVariable(I, &a, &b)) return 1;
    const uint32_t count = uint32_t(b) - uint32_t(a);
    if (count < 1 || count > 3) return 1;
    jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox We WILL Simplify!! We WILL Simplify!! "
                       "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
    jit_fprintf(trace, "orig :");
    for (int k = 0; k < I->n_cfgn_scc; ++k) jit_fprintf(trace, " %d", I->cfgn_scc[k]->id);
    jit_fprintf(trace, " ->\n");
    const int nodes = v->n_pdgn, dagns = v->n_dagn + 1;
    pdgn** nodeMap[3] = {};
    dagn** dagnMap[3] = {};
    for (uint32_t m = 0; m < count; ++m)
      if (!(nodeMap[m] = zeroed<pdgn*>(minfo, uint32_t(nodes))) || !(dagnMap[m] = zeroed<dagn*>(minfo, uint32_t(dagns))))
        return 0;
    for (uint32_t m = 0; m < count; ++m) {
      if (!copyMembers(I, x, nodeMap[m], dagnMap[m], v, minfo)) return 0;
      if (!dup_itvl_cfg_links(I, nodeMap[m], m ? nodeMap[m - 1] : nullptr, v, minfo) ||
          !dup_itvl_dag_links(I, dagnMap[m], m ? dagnMap[m - 1] : nullptr, m + 1 < count, v, minfo))
        return 0;
      jit_fprintf(trace, "\t[iter %3d]", int(m));
      for (int k = 0; k < I->n_cfgn_scc; ++k) jit_fprintf(trace, " %d", nodeMap[m][I->cfgn_scc[k]->id]->id);
      jit_fprintf(trace, "\n");
    }
    pdgn* firstHdr = nodeMap[0][I->hdr->id];
    pdgn* lastX = nodeMap[count - 1][x->id];
    for (const pdgl* l = I->hdr->cf_pred; l; l = l->next)
      if (!inInterval(I, l->node) && !link_cf(l->node, firstHdr, l->label, (l->attr & PDGL_BACK_EDGE) != 0, v, minfo))
        return 0;
    for (const pdgl* l = x->cf_succ; l; l = l->next) {
      if (!(l->attr & PDGL_EXIT) && inInterval(I, l->node)) continue;
      const int ok = (l->attr & PDGL_EXIT) ? link_exit(lastX, l->exit_bb, l->label, v, minfo)
                                            : link_cf(lastX, l->node, l->label, (l->attr & PDGL_BACK_EDGE) != 0, v, minfo);
      if (!ok) return 0;
    }
    for (node_cell* c = v->exits; c; c = c->next)
      if (c->node == x) c->node = lastX;
    detach_cf_preds(I->hdr);
    for (const node_cell* c = I->exits; c; c = c->next) detach_cf_succs(static_cast<pdgn*>(c->node));
    unlink_itvl_dargs(I);
    if (!rebuild(v, minfo, lo)) return 0;
    *result_flags |= LOPT2_RESULT_SIMPLIFIED;
  }
  return 1;
}

}  // namespace torvane
