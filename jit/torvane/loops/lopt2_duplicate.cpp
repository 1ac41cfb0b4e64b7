// Copies of a version's graph: operand slots, DAG nodes, statements and
// nodes, the control-flow links among copies, intervals and orders, the
// links of one copy of an interval, and cutting nodes loose again (see
// lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// Null comes back both for a null node and for one that has no copy.
pdgn* mapped(pdgn* const* map, const pdgn* node) { return node ? map[node->id] : nullptr; }

// The source must have been made for the same method, since its size is worked out from the
// method's variable count and not stored with it.
uint32_t* copyVector(const uint32_t* from, methodinformation* minfo) {
  const uint32_t bytes = lopt2_bitvec_words(uint32_t(minfo->nlocals + minfo->max_nargments)) * 4;
  auto* to = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, bytes ? bytes : 4));
  if (to && bytes) memcpy(to, from, bytes);
  return to;
}

int mapNodeList(node_cell** to, const node_cell* from, pdgn* const* map, methodinformation* minfo) {
  for (const node_cell* c = from; c; c = c->next)
    if (!append_node_cell(to, mapped(map, static_cast<pdgn*>(c->node)), minfo)) return 0;
  return 1;
}

}  // namespace

darg* dup_dargs(int n, const darg* slots, vinfo* v, methodinformation* minfo) {
  darg* copy = new_dargs(n, v, minfo);
  if (!copy) return nullptr;
  for (int k = 0; k < n; ++k) {
    copy[k] = slots[k];
    // The link lists belong to the original. If the copy kept the pointers, a link added to one
    // slot could show up in the other's list.
    copy[k].pred = copy[k].succ = nullptr;
  }
  return copy;
}

dagn* dup_dagn(const dagn* d, vinfo* v, methodinformation* minfo) {
  auto* copy = static_cast<dagn*>(lopt2_pool_take(v->dagn_pool, sizeof(dagn), 1, minfo));
  if (!copy) return nullptr;
  *copy = *d;
  // The copy has no place yet: the caller gives it an id and a statement or a position on the
  // external list. All dependence links start empty and must be made again.
  copy->id = 0;
  copy->dst = d->dst ? dup_dargs(1, d->dst, v, minfo) : nullptr;
  copy->src = d->nsrc ? dup_dargs(d->nsrc, d->src, v, minfo) : nullptr;
  if ((d->dst && !copy->dst) || (d->nsrc && !copy->src)) return nullptr;
  copy->seff_pred = copy->seff_succ = nullptr;
  copy->in_stmt = nullptr;
  copy->next_ext = nullptr;
  copy->src_level = 0;
  return copy;
}

// Copies the members too and notes each one in dagn_map under the original's id, so the map must
// have room for every id of the source version. The statement keeps its id until the caller
// renumbers it.
stmt* dup_stmt(const stmt* s, dagn** dagn_map, vinfo* v, methodinformation* minfo) {
  auto* copy = static_cast<stmt*>(lopt2_pool_take(v->stmt_pool, sizeof(stmt), 1, minfo));
  if (!copy) return nullptr;
  copy->id = s->id;
  copy->ndagn = s->ndagn;
  if (s->ndagn == 0) return copy;
  auto** members = static_cast<dagn**>(lopt2_pool_take(v->stmt_slot_pool, sizeof(dagn*), uint32_t(s->ndagn), minfo));
  if (!members) return nullptr;
  for (int k = 0; k < s->ndagn; ++k) {
    dagn* d = dup_dagn(s->dagns[k], v, minfo);
    if (!d) return nullptr;
    d->in_stmt = copy;
    members[k] = d;
    dagn_map[s->dagns[k]->id] = d;
  }
  copy->dagns = members;
  return copy;
}

// Copies the contents of a node but not its control-flow links or its interval. dup_cfg_links and
// dup_itvls add those once all nodes have copies.
pdgn* dup_pdgn(const pdgn* n, dagn** dagn_map, vinfo* v, methodinformation* minfo) {
  pdgn* copy = new_pdgn(v, minfo);
  if (!copy) return nullptr;
  copy->attr = n->attr;
  copy->mb = n->mb;
  copy->bb = n->bb;
  for (const stmt* s = n->stmts; s; s = s->next) {
    stmt* c = dup_stmt(s, dagn_map, v, minfo);
    if (!c || !append_stmt(copy, c)) return nullptr;
    // The side-effect node must be the copy's own. It is recognised by its opcode as the last
    // member of a statement.
    if (c->ndagn > 0 && c->dagns[c->ndagn - 1]->opc == OPC_EXTSEFF) copy->seff_node = c->dagns[c->ndagn - 1];
  }
  if (n->entry_live && !(copy->entry_live = copyVector(n->entry_live, minfo))) return nullptr;
  if (n->exit_live && !(copy->exit_live = copyVector(n->exit_live, minfo))) return nullptr;
  return copy;
}

// Marks both halves of the pair as external. link_flow returns only the half at the use; the other
// half was just added at the end of the definition's succ list, so it is found by walking to the
// tail.
dagl* link_flow_ext(dagn* def, dagn* use, int argno, int carried, vinfo* v, methodinformation* minfo) {
  dagl* l = link_flow(def, use, argno, carried, v, minfo);
  if (!l) return nullptr;
  l->attr |= DAGL_EXTERNAL;
  for (dagl* m = def->dst->succ; m; m = m->next)
    if (!m->next) m->attr |= DAGL_EXTERNAL;
  return l;
}

// Both arrays are indexed by the original node id. Going over predecessors only makes each edge
// once, and an edge is left out when its source has no copy.
int dup_cfg_links(pdgn* const* node_from, pdgn* const* node_map, int n, vinfo* v, methodinformation* minfo) {
  for (int i = 0; i < n; ++i) {
    pdgn* old = node_from[i];
    pdgn* copy = node_map[i];
    // A node that maps to itself is shared and already has its links, so making them again would
    // double them.
    if (!old || !copy || copy == old) continue;
    for (const pdgl* l = old->cf_pred; l; l = l->next) {
      pdgn* from = node_map[l->node->id];
      if (!from) continue;
      const int ok = (l->attr & PDGL_EXIT) ? link_exit(from, l->exit_bb, l->label, v, minfo)
                                            : link_cf(from, copy, l->label, (l->attr & PDGL_BACK_EDGE) != 0, v, minfo);
      if (!ok) return 0;
    }
  }
  return 1;
}

// Links one copy of a loop body to the copy before it. prev_node_map is null for the first copy,
// whose header then gets no edge from a latch. Edges from outside the interval are left to the
// caller.
int dup_itvl_cfg_links(const itvl* i, pdgn* const* node_map, pdgn* const* prev_node_map, vinfo* v,
                       methodinformation* minfo) {
  for (int k = 0; k < i->n_cfgn_scc; ++k) {
    const pdgn* p = i->cfgn_scc[k];
    pdgn* copy = node_map[p->id];
    JIT_CHECK(copy != nullptr);  // pdgn_new
    for (const pdgl* l = p->cf_pred; l; l = l->next) {
      pdgn* from = node_map[l->node->id];
      if (!from) continue;
      bool fromLatch = false;
      for (const node_cell* c = i->latches; c; c = c->next) fromLatch = fromLatch || c->node == l->node;
      // Only the interval's own header is treated this way; back edges of inner loops are copied
      // as back edges.
      if (p == i->hdr && fromLatch) {
        // Each copy's header is entered from the latches of the copy before.
        if (prev_node_map && !link_cf(prev_node_map[l->node->id], copy, 0, 0, v, minfo)) return 0;
        continue;
      }
      if (!link_cf(from, copy, l->label, (l->attr & PDGL_BACK_EDGE) != 0, v, minfo)) return 0;
    }
  }
  return 1;
}

// Gives one copy of an interval its dependences. The header merges are not copied: in a chain of
// copies each has just one incoming value, so uses of a merge are tied directly to that value.
int dup_itvl_dag_links(const itvl* i, dagn** dagn_map, dagn* const* prev_dagn_map, int has_next_copy, vinfo* v,
                       methodinformation* minfo) {
  auto isHeaderMerge = [i](const dagn* d) { return d->opc == OPC_MERGE && d->in_stmt && d->in_stmt->owner == i->hdr; };
  for (int k = 0; k < i->n_cfgn_scc; ++k)
    for (const stmt* s = i->cfgn_scc[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        dagn* q = s->dagns[m];
        if (isHeaderMerge(q)) continue;
        dagn* r = dagn_map[q->id];
        JIT_CHECK(r != nullptr);
        JIT_CHECK(r->nsrc == q->nsrc);
        for (int a = 0; a < q->nsrc; ++a) {
          const uint16_t c = unitClass(q->src[a].u);
          // Constants and other classes have no definition to follow, and neither has a variable
          // operand without a link.
          if ((c != MC_LOCAL && c != MC_ARGUMENT) || !q->src[a].pred) continue;
          const dagl* first = q->src[a].pred;
          JIT_CHECK(get_dep_kind_dagl(first) == DAGL_FLOW);
          dagn* d = first->node;
          dagn* def;
          // Take a loop with i = merge(i0, i1). In the first copy a use of the merge is tied to
          // i0, and in the second to the first copy's i1. A carried value with no copy was not
          // made in the body, so the original node is used.
          if (isHeaderMerge(d)) {
            if (prev_dagn_map) {
              dagn* carried = merge_carried_node(d);
              def = carried ? (prev_dagn_map[carried->id] ? prev_dagn_map[carried->id] : carried) : nullptr;
            } else {
              def = merge_entry_node(d);
            }
          } else {
            // A definition inside the interval is replaced by its copy; one outside is the same
            // for all copies.
            def = dagn_map[d->id] ? dagn_map[d->id] : d;
          }
          if (!def) continue;
          const dagl* made = def->opc == OPC_EXTDEF ? link_flow_ext(def, r, a, 0, v, minfo)
                                                    : link_flow(def, r, a, 0, v, minfo);
          if (!made) return 0;
        }
        // Only the last copy's values leave the chain, so it alone repeats the links to uses that
        // have no copy. A link that was carried stays carried.
        if (!has_next_copy && q->dst)
          for (const dagl* l = q->dst->succ; l; l = l->next) {
            if (get_dep_kind_dagl(l) != DAGL_FLOW || dagn_map[l->node->id]) continue;
            const dagl* made = l->node->opc == OPC_EXTUSE
                                   ? link_flow_ext(r, l->node, 0, 0, v, minfo)
                                   : link_flow(r, l->node, l->argno, (l->attr & DAGL_CARRIED) != 0, v, minfo);
            if (!made) return 0;
          }
        if (q->dst)
          for (const dagl* l = q->dst->pred; l; l = l->next) {
            const uint16_t kind = get_dep_kind_dagl(l);
            // Flow links were made from the use's side above. Order against a header merge has no
            // meaning here, since the merge has no copy.
            if (kind == DAGL_FLOW || isHeaderMerge(l->node)) continue;
            dagn* from = dagn_map[l->node->id];
            JIT_CHECK(from != nullptr);  // dagn_pred_new
            const dagl* made = kind == DAGL_ANTI ? link_anti(from, r, l->argno, 0, v, minfo)
                                                 : link_out(from, r, 0, v, minfo);
            if (!made) return 0;
          }
        for (const dagl* l = q->seff_pred; l; l = l->next) {
          // Up the chain to the first node whose copy has a statement.
          const dagn* p = l->node;
          while (p && !(dagn_map[p->id] && dagn_map[p->id]->in_stmt)) p = p->seff_pred ? p->seff_pred->node : nullptr;
          if (p && !link_seff(dagn_map[p->id], r, 0, v, minfo)) return 0;
        }
      }
  return 1;
}

// Node copies must exist already. Interval ids are handed out afresh from the target version's
// counter, while levels stay the same.
int dup_itvls(pdgn* const* node_map, const vinfo* from, vinfo* to, methodinformation* minfo) {
  if (!from->itvls) return 1;
  to->depth = from->depth;
  to->itvl_btm_up = static_cast<itvl**>(wmem_alloc(minfo->wsid_local, uint32_t(from->depth) * sizeof(itvl*)));
  if (!to->itvl_btm_up) return 0;
  int k = 0;
  for (const itvl* i = from->itvls; i; i = i->next, ++k) {
    itvl* c = new_itvl(minfo);
    if (!c) return 0;
    c->first = i->first;
    c->level = i->level;
    c->ent = mapped(node_map, i->ent);
    c->hdr = mapped(node_map, i->hdr);
    if (!mapNodeList(&c->latches, i->latches, node_map, minfo) || !mapNodeList(&c->exits, i->exits, node_map, minfo))
      return 0;
    c->entry_pad = mapped(node_map, i->entry_pad);
    c->n_cfgn_scc = i->n_cfgn_scc;
    c->cfgn_scc = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(i->n_cfgn_scc) * sizeof(pdgn*)));
    if (!c->cfgn_scc) return 0;
    for (int m = 0; m < i->n_cfgn_scc; ++m) {
      c->cfgn_scc[m] = mapped(node_map, i->cfgn_scc[m]);
      // An outer interval also lists the nodes of the loops inside it. Comparing with the
      // original's own interval sets each copy's itvl to the innermost one and not to an enclosing
      // one.
      if (c->cfgn_scc[m] && !c->cfgn_scc[m]->itvl && i->cfgn_scc[m]->itvl == i) c->cfgn_scc[m]->itvl = c;
    }
    c->id = to->n_itvl++;
    append_itvl(&to->itvls, c);
    // The bottom-up array is filled in list order, so the source's list must run from the inside
    // out and hold no more intervals than its depth.
    JIT_CHECK(k < from->depth);  // level < depth_vinfo
    to->itvl_btm_up[k] = c;
  }
  return 1;
}

// Copies take the same positions as their originals. A node without a copy leaves a null entry, so
// the numbering has no shift.
int dup_rpo(pdgn* const* node_map, const vinfo* from, vinfo* to, methodinformation* minfo) {
  if (from->n_cfgn == 0) return 1;
  to->cfgn_rpo = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(from->n_cfgn) * sizeof(pdgn*)));
  if (!to->cfgn_rpo) return 0;
  for (int k = 0; k < from->n_cfgn; ++k) {
    to->cfgn_rpo[k] = mapped(node_map, from->cfgn_rpo[k]);
    if (to->cfgn_rpo[k]) to->cfgn_rpo[k]->rpo = k;
  }
  to->n_cfgn = from->n_cfgn;
  return 1;
}

namespace {

pdgl* unlinkPdgl(pdgl* list, const pdgn* node, uint16_t label) {
  // The label is compared as well, because two nodes can be joined by several edges, such as two
  // branches with the same target. Only the first match is removed.
  for (pdgl** at = &list; *at; at = &(*at)->next)
    if ((*at)->node == node && (*at)->label == label) {
      *at = (*at)->next;
      return list;
    }
  JIT_CHECK(!"pdgl");
  return list;
}

}  // namespace

// The partner links go first, while the node's own list still says where they are. The link
// records themselves are not released.
void detach_cf_preds(pdgn* n) {
  for (const pdgl* l = n->cf_pred; l; l = l->next) l->node->cf_succ = unlinkPdgl(l->node->cf_succ, n, l->label);
  n->cf_pred = nullptr;
}

void detach_cf_succs(pdgn* n) {
  for (const pdgl* l = n->cf_succ; l; l = l->next) l->node->cf_pred = unlinkPdgl(l->node->cf_pred, n, l->label);
  n->cf_succ = nullptr;
}

// Clears the operand links at both results and sources, so that nothing outside the interval still
// depends on it. The side-effect lists are not touched here.
void unlink_itvl_dargs(const itvl* i) {
  for (int k = 0; k < i->n_cfgn_scc; ++k)
    for (const stmt* s = i->cfgn_scc[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        dagn* d = s->dagns[m];
        if (d->dst) unlink_darg(d->dst, d);
        for (int a = 0; a < d->nsrc; ++a) unlink_darg(&d->src[a], d);
      }
}

// ------------------------------------------------------------ versioning copy

int generate_new_version(vinfo* V, vinfo** version_out, methodinformation* minfo, lopt* lo) {
  *version_out = nullptr;
  // Copies V into a new version W, which becomes the kept original, and hands out the version that
  // held that role before. On the first call there is none, so the function can return 1 with a
  // null version_out. Dependence links are not copied, so the new version needs them built.
  FILE* trace = minfo->channels[CH_IL];
  auto* nodeMap = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(V->n_pdgn) * sizeof(pdgn*)));
  auto* nodeFrom = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(V->n_pdgn) * sizeof(pdgn*)));
  auto* dagnMap = static_cast<dagn**>(wmem_alloc(minfo->wsid_local, uint32_t(V->n_dagn + 1) * sizeof(dagn*)));
  if (!nodeMap || !nodeFrom || !dagnMap) return 0;
  memset(nodeMap, 0, uint32_t(V->n_pdgn) * sizeof(pdgn*));
  memset(nodeFrom, 0, uint32_t(V->n_pdgn) * sizeof(pdgn*));
  memset(dagnMap, 0, uint32_t(V->n_dagn + 1) * sizeof(dagn*));
  vinfo* W = new_vinfo(lo);
  if (!W) return 0;
  jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Generating New Version oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  jit_fprintf(trace, "\torig:%3d\n", V->id);
  jit_fprintf(trace, "\tnew: %3d\n", W->id);
  for (int k = 0; k < V->n_cfgn; ++k) nodeFrom[V->cfgn_rpo[k]->id] = V->cfgn_rpo[k];
  // The terminal node is added and copied separately from the reverse post-order walk. Node ids
  // with no entry here are passed over by dup_cfg_links.
  nodeFrom[V->term->id] = V->term;
  // The pool sizes are set before the first copy takes anything from them. For 10 nodes and 100
  // DAG nodes that gives 200 operand slots, 20 control-flow links and 30 statements.
  W->dagn_pool.size = W->stmt_slot_pool.size = uint32_t(V->n_dagn > 0 ? V->n_dagn : 1);
  W->darg_pool.size = 2 * W->dagn_pool.size;
  W->pdgn_pool.size = uint32_t(V->n_pdgn);
  W->pdgl_pool.size = uint32_t(2 * V->n_pdgn);
  W->stmt_pool.size = uint32_t(3 * V->n_pdgn);
  W->scratch.size = V->scratch.size;
  // Nodes, statements and DAG nodes numbered from 0 in reverse post-order.
  auto copyNode = [&](pdgn* old) -> bool {
    pdgn* c = dup_pdgn(old, dagnMap, W, minfo);
    if (!c) return false;
    nodeMap[old->id] = c;
    // The map was filled under the old ids, so renumbering the copies does not disturb it.
    for (stmt* s = c->stmts; s; s = s->next) {
      s->id = W->n_stmt++;
      for (int m = 0; m < s->ndagn; ++m) s->dagns[m]->id = W->n_dagn++;
    }
    return true;
  };
  for (int k = 0; k < V->n_cfgn; ++k)
    if (!copyNode(V->cfgn_rpo[k])) return 0;
  if (!copyNode(V->term)) return 0;
  // External nodes belong to no statement, so copyNode does not reach them. They are numbered
  // after all others, and the tail pointer keeps their order.
  dagn** extTail = &W->ext_dag_nodes;
  for (const dagn* d = V->ext_dag_nodes; d; d = d->next_ext) {
    dagn* c = dup_dagn(d, W, minfo);
    if (!c) return 0;
    c->id = W->n_dagn++;
    dagnMap[d->id] = c;
    *extTail = c;
    extTail = &c->next_ext;
  }
  W->entry = nodeMap[V->entry->id];
  W->term = nodeMap[V->term->id];
  if (!mapNodeList(&W->exits, V->exits, nodeMap, minfo)) return 0;
  if (!dup_cfg_links(nodeFrom, nodeMap, V->n_pdgn, W, minfo)) return 0;
  if (!dup_rpo(nodeMap, V, W, minfo) || !dup_itvls(nodeMap, V, W, minfo)) return 0;
  // This pool depends on the final count of DAG nodes and can be sized late, since no DAG link has
  // been made in W so far.
  W->dagl_pool.size = uint32_t(2 * (W->n_dagn > 0 ? W->n_dagn : 1));
  if (lo->orig_vinfo) {
    lo->orig_vinfo->attr &= ~VINFO_ORIGINAL;
    *version_out = lo->orig_vinfo;
  }
  // The roles change only after every copy has succeeded, so a failure above leaves the former
  // original in place.
  W->attr |= VINFO_ORIGINAL;
  lo->orig_vinfo = W;
  return 1;
}

}  // namespace torvane
