// Loop variables of the loop optimiser: the source level of every DAG node
// (the innermost interval its value varies in), and per interval its
// induction variables with their initial value, stride, bound and the
// iteration count (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {

// Finds the variables that step by a fixed amount per round of a loop and works out their start,
// stride, bound and the number of rounds. Source levels are computed first; then, interval by
// interval, each loop-carried merge in the header is followed back to its update, and the exit
// tests are matched to the variables found. The records hang on the interval's list, which the
// last pass reads to replace variables the loop itself does not need by one computation in the
// entry pad. Functions returning int give 0 on failure and 1 otherwise, also when nothing was
// found.
lvinfo* new_lvinfo(methodinformation* minfo) {
  auto* lv = static_cast<lvinfo*>(wmem_alloc(minfo->wsid_local, sizeof(lvinfo)));
  if (lv) memset(lv, 0, sizeof *lv);
  return lv;
}

// Appending keeps the order of discovery, which matters because both the exit test match and the
// iteration count take the first variable that fits.
void append_lvinfo(lvinfo** list, lvinfo* lv) {
  while (*list) list = &(*list)->next;
  *list = lv;
}

namespace {

// The first local source of the merge whose first link is loop-carried or
// not, as asked.
darg* mergeSource(const dagn* merge, bool carried) {
  for (int k = 0; k < merge->nsrc; ++k) {
    darg* a = &merge->src[k];
    // An operand is judged by its first link alone, so one without links belongs to neither the
    // entry nor the carried side.
    if (unitClass(a->u) != MC_LOCAL || !a->pred) continue;
    if (((a->pred->attr & DAGL_CARRIED) != 0) == carried) return a;
  }
  return nullptr;
}

}  // namespace

darg* merge_entry_darg(dagn* merge) { return mergeSource(merge, false); }

// Null when no local operand has a first link from outside the loop; make_loop_variable then
// leaves the initial value unset.
dagn* merge_entry_node(const dagn* merge) {
  const darg* a = mergeSource(merge, false);
  return a ? a->pred->node : nullptr;
}

dagn* merge_carried_node(const dagn* merge) {
  const darg* a = mergeSource(merge, true);
  return a ? a->pred->node : nullptr;
}

// ------------------------------------------------------------ levels

namespace {

constexpr uint32_t kOrderedNodes = 0x258c;  // the attributes that tie a node to its block

const itvl* itvlOf(const dagn* d) { return d->in_stmt && d->in_stmt->owner ? d->in_stmt->owner->itvl : nullptr; }

// Blocks go in reverse post-order and nodes in statement order. The level computation depends on
// this: apart from carried values, sources are met before their users.
template <class F>
void eachNodeInOrder(const vinfo* v, F&& fn) {
  for (int k = 0; k < v->n_cfgn; ++k)
    for (const stmt* s = v->cfgn_rpo[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) fn(s->dagns[m]);
}

}  // namespace

// One forward pass is enough because merges do not look at their sources. The table has one entry
// more than there are nodes, and ids outside it are passed over.
int compute_src_levels(vinfo* v, methodinformation* minfo) {
  // Smaller levels lie further in, so this must exceed the level given to nodes in no interval.
  // With depth 2 those get 2 and an invariant value gets 3.
  const int invariant = v->depth + 1;
  auto* level = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(v->n_dagn + 1) * 4));
  if (!level) return 0;
  for (int i = 0; i <= v->n_dagn; ++i) level[i] = invariant;
  eachNodeInOrder(v, [&](dagn* d) {
    int l;
    // Such a node varies where it stands, whatever it reads. For a merge this is also what breaks
    // the cycle: its carried source comes later in the walk and would still read as invariant.
    if (d->opc == OPC_MERGE || (d->attr & kOrderedNodes)) {
      const itvl* i = itvlOf(d);
      l = i ? i->level : v->depth;
    } else {
      l = invariant;
      for (int a = 0; a < d->nsrc; ++a)
        if (unitClass(d->src[a].u) == MC_LOCAL && d->src[a].pred) {
          const int id = d->src[a].pred->node->id;
          // The smallest level wins, as a value changes as often as its fastest changing source:
          // sources at levels 2 and 0 give 0. A node with no linked local source stays invariant.
          if (id >= 0 && id <= v->n_dagn && level[id] < l) l = level[id];
        }
    }
    if (d->id >= 0 && d->id <= v->n_dagn) level[d->id] = l;
    d->src_level = l;
  });
  // External nodes belong to no statement walk above, so they are set here.
  for (dagn* d = v->ext_dag_nodes; d; d = d->next_ext) d->src_level = invariant;
  FILE* trace = minfo->channels[CH_IL];
  eachNodeInOrder(v, [&](const dagn* d) {
    const itvl* i = itvlOf(d);
    // Traces the nodes that sit deeper than their value requires.
    if (i && i->level < d->src_level)
      jit_fprintf(trace, " dagn %d : level %d -> src_level %d\n", d->id, i->level, d->src_level);
  });
  return 1;
}

// Judged by where the definition stands and not by src_level, so a value computed inside the
// interval from invariant sources still counts as varying.
bool itvl_invariant_term(const term* t, const itvl* i) {
  switch (t->kind) {
    case TERM_CONST:
      return true;
    case TERM_DEF: {
      const itvl* at = t->def ? itvlOf(t->def) : nullptr;
      // A level at or below the interval's means the definition is in it or further in. A
      // definition without an interval lies outside the loops and is invariant.
      return !(at && at->level <= i->level);
    }
    case 3:
      return false;
    case TERM_OPR:
      // An operator term is as invariant as its operands; this recurses through
      // itvl_invariant_exp, which calls back here for each term.
      for (uint32_t k = 0; k < t->nexp; ++k)
        if (!itvl_invariant_exp(t->exps[k], i)) return false;
      return true;
    default:
      return true;
  }
}

bool itvl_invariant_exp(const exp* e, const itvl* i) {
  for (int k = 0; k < e->n_term; ++k)
    if (!itvl_invariant_term(e->terms[k], i)) return false;
  return true;
}

// ------------------------------------------------------------ loop variables

int negate_cond(int cond) {
  // Each pair is searched in both directions, so negating twice gives the first condition back: 4
  // becomes 7 and 7 becomes 4.
  static const int kPairs[][2] = {{2, 3}, {4, 7}, {5, 6}, {8, 11}, {9, 10}, {18, 21}, {19, 20}};
  for (const auto& p : kPairs) {
    if (cond == p[0]) return p[1];
    if (cond == p[1]) return p[0];
  }
  JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
  return 0;
}

namespace {

// The operand class matters because the same opcodes can also carry a literal, and then there is
// no earlier definition to follow.
bool isLocalCopy(const dagn* d) {
  return (d->opc == OPC_ILOAD || d->opc == OPC_ISTORE || d->opc == OPC_IMOVE) && d->nsrc > 0 &&
         unitClass(d->src[0].u) == MC_LOCAL;
}

dagn* firstDef(const darg& a) { return a.pred ? a.pred->node : nullptr; }

}  // namespace

// Stops at the first node that is not a copy, or at a copy whose source has no definition. Null is
// passed through, and the guard bounds a cycle of copies.
dagn* skip_moves(dagn* node) {
  for (int guard = 0; node && isLocalCopy(node) && firstDef(node->src[0]) && guard < 100000; ++guard)
    node = firstDef(node->src[0]);
  return node;
}

// LVIDX is the local the update reads, MERGE the value at the top of a round and UPD the value
// after the step. The record is not put on a list here; the caller does that.
int make_loop_variable(int lvidx, dagn* merge, dagn* upd, exp* strd_val, lvinfo** lv_out, itvl* i, vinfo* v,
                       methodinformation* minfo) {
  lvinfo* lv = new_lvinfo(minfo);
  if (!lv) return 0;
  // Every variable starts out as updated on every path; trace_update_chain withdraws that flag
  // when the update turns out to lie behind a merge.
  lv->lv_flags = LVINFO_CANDIDATE | LVINFO_EVERY_PATH;
  lv->lvidx = lvidx;
  lv->ini = merge_entry_node(merge);
  lv->upd = upd;
  lv->def = merge;
  lv->itv = i;
  lv->strd_val = strd_val;
  const dagn* ini = lv->ini;
  const darg* from = nullptr;
  if (ini) {
    if ((ini->opc == OPC_ILOAD || ini->opc == OPC_ICONST || ini->opc == OPC_ISTORE || ini->opc == OPC_IMOVE) &&
        ini->nsrc > 0) {
      from = &ini->src[0];
    } else if (ini->opc == OPC_IOP2 && (ini->tgt == SUBOP_ADD || ini->tgt == SUBOP_SUB)) {
      // The entry value is itself a sum or difference, so no single operand of it is the value.
      // The merge operand that reads it is used instead.
      for (int k = 0; k < merge->nsrc && !from; ++k)
        if (firstDef(merge->src[k]) == ini) from = &merge->src[k];
    } else if (ini->opc == OPC_EXTDEF) {
      from = merge_entry_darg(merge);
    }
  }
  // Operands of other classes have no expression here. The variable is kept without an initial
  // value, and later steps test for that.
  if (from && unitClass(from->u) != MC_LOCAL && unitClass(from->u) != MC_POS_LITERAL &&
      unitClass(from->u) != MC_NEG_LITERAL)
    from = nullptr;
  if (from && !(lv->ini_val = value_darg(from, v, minfo))) return 0;
  *lv_out = lv;
  return 1;
}

// Walks from the value carried round the loop back towards MERGE, looking for a single add or
// subtract of an invariant amount. LV_OUT must be null on entry; it stays null when the chain does
// not fit.
int trace_update_chain(dagn* node, dagn* merge, lvinfo** lv_out, itvl* i, vinfo* v, methodinformation* minfo) {
  for (int guard = 0; node && guard < 100000; ++guard) {
    // Only nodes whose innermost interval is this one are followed. An update in a nested loop
    // could run many times per round and has no fixed stride.
    if (node->opc == OPC_EXTDEF || itvlOf(node) != i) return 1;
    if (node->opc == OPC_ILOAD || node->opc == OPC_ISTORE || node->opc == OPC_IMOVE) {
      if (!isLocalCopy(node)) return 1;
      node = firstDef(node->src[0]);
      continue;
    }
    // The variable must be the first operand and the step the second, so a sum with its operands
    // swapped ends the walk.
    if (node->opc == OPC_IOP2 && (node->tgt == SUBOP_ADD || node->tgt == SUBOP_SUB) && node->nsrc == 2 &&
        unitClass(node->src[0].u) == MC_LOCAL && itvl_invariant_darg(&node->src[1], i)) {
      if (*lv_out) {
        *lv_out = nullptr;  // two updates on one path
        return 1;
      }
      exp* stride = value_darg(&node->src[1], v, minfo);
      if (!stride) return 0;
      // A subtraction is recorded as adding the negated amount: i - 3 gives stride -3, and later
      // code needs to know only one form.
      if (node->tgt == SUBOP_SUB && !(stride = neg_exp(v, minfo, stride))) return 0;
      // The operand was invariant, but its expansion into an expression can still reach a term
      // that varies here.
      if (!itvl_invariant_exp(stride, i)) return 1;
      if (!make_loop_variable(node->src[0].u.data, merge, node, stride, lv_out, i, v, minfo)) return 0;
      node = firstDef(node->src[0]);
      continue;
    }
    if (node->opc == OPC_MERGE && node != merge) {
      // An update was already found nearer the end of the round. The paths above this join could
      // hold another, so the variable is dropped.
      if (*lv_out) {
        *lv_out = nullptr;
        return 1;
      }
      lvinfo* found = nullptr;
      for (int k = 0; k < node->nsrc; ++k) {
        const darg& a = node->src[k];
        if (a.pred && (a.pred->attr & DAGL_CARRIED)) return 1;
        // Each incoming path is traced with a result of its own, so an update on one is not
        // mistaken for a second update on another.
        lvinfo* fresh = nullptr;
        if (!trace_update_chain(firstDef(a), merge, &fresh, i, v, minfo)) return 0;
        // Updates on two different paths would need two strides; one record holds only one, so
        // neither is reported.
        if (fresh && found) return 1;
        if (fresh) found = fresh;
      }
      if (found) {
        // At least one other path may skip the step, as in a conditional i += 1, so rounds can no
        // longer be counted from this variable.
        found->lv_flags &= ~LVINFO_EVERY_PATH;
        *lv_out = found;
      }
      return 1;
    }
    return 1;
  }
  return 1;
}

// The count is final minus initial value, taken from the first variable that qualifies. No such
// variable leaves the result null and still returns 1, so callers must test both.
int loop_iteration_count(itvl* i, exp** n_iter_out, vinfo* v, methodinformation* minfo) {
  *n_iter_out = nullptr;
  for (auto* lv = static_cast<lvinfo*>(i->lvinfos); lv; lv = lv->next) {
    const uint32_t need = LVINFO_EVERY_PATH | LVINFO_LIMITED;
    if ((lv->lv_flags & need) != need || !lv->ini_val || !lv->fin_val || lv->cond < 2 || lv->cond > 5) continue;
    // Only a variable the exit test itself compares counts the rounds: a
    // final value derived from the count carries the test's condition but
    // says nothing of it.
    if (!lv->cmp) continue;
    JIT_CHECK_TEXT(lv->strd_val && lv->strd_val->term_neg && lv->strd_val->n_term > 0,
                   "(((((lvinfo)->strd_val))->term_neg)) != NULL && (((((lvinfo)->strd_val))->n_term)) > (0)");
    int32_t stride = 0;
    // With a stride of exactly 1 no division is needed, and no question of a remainder arises.
    if (!single_constant_exp(lv->strd_val, &stride) || stride != 1) continue;
    exp* span = diff_exp(v, minfo, lv->fin_val, lv->ini_val);
    if (!span) return 0;
    // These two conditions give one round more. With initial value 0 and final value 10 the count
    // is 11 here, and 10 under conditions 3 and 4.
    if (lv->cond == 2 || lv->cond == 5) {
      exp* one = get_cnst_exp(v, minfo, 1);
      if (!one || !(span = add_exp(v, minfo, span, one))) return 0;
    }
    // The exit test runs at least once each time the loop is entered,
    // also when the bounds would give fewer rounds (a loop whose first
    // round is not tested).
    exp* one = get_cnst_exp(v, minfo, 1);
    auto** pair = static_cast<exp**>(wmem_alloc(minfo->wsid_local, 2 * sizeof(exp*)));
    if (!one || !pair) return 0;
    int32_t value = 0;
    // A constant of at least 1 needs no guard. Anything else, a symbolic span or a constant such
    // as -3, becomes the maximum of 1 and the span.
    if (!single_constant_exp(span, &value) || value < 1) {
      pair[0] = one;
      pair[1] = span;
      constexpr int kMaxOperator = 7;
      term* atLeastOne = get_opr_term(v, minfo, kMaxOperator, pair, 2);
      if (!atLeastOne || !(span = one_term_exp(v, minfo, atLeastOne, false))) return 0;
    }
    *n_iter_out = span;
    return 1;
  }
  return 1;
}

namespace {

// N times the stride as a one-term expression.
exp* scaledStride(exp* n, exp* stride, vinfo* v, methodinformation* minfo) {
  auto** exps = static_cast<exp**>(wmem_alloc(minfo->wsid_local, 2 * sizeof(exp*)));
  if (!exps) return nullptr;
  exps[0] = n;
  exps[1] = stride;
  return one_term_exp(v, minfo, get_opr_term(v, minfo, SUBOP_MUL, exps, 2), false);
}

// Gives the remaining variables a final value once one of them has fixed the number of rounds.
// With 10 rounds, initial value 5 and stride 3 the result is 5 + 10 * 3 = 35.
int deriveFinalValues(const lvinfo* matched, itvl* i, vinfo* v, methodinformation* minfo) {
  if (!(matched->lv_flags & LVINFO_EVERY_PATH)) return 1;
  exp* n = nullptr;
  if (!loop_iteration_count(i, &n, v, minfo)) return 0;
  if (!n) return 1;
  for (auto* lv = static_cast<lvinfo*>(i->lvinfos); lv; lv = lv->next) {
    // A final value already present came from a test or an earlier derivation and is left alone.
    if (lv == matched || !(lv->lv_flags & LVINFO_CANDIDATE) || !lv->ini_val || lv->fin_val) continue;
    exp* step = scaledStride(n, lv->strd_val, v, minfo);
    if (!step || !(lv->fin_val = add_exp(v, minfo, lv->ini_val, step))) return 0;
    lv->lv_flags |= LVINFO_LIMITED;
    lv->cond = matched->cond;
  }
  return 1;
}

}  // namespace

// Ties one comparison to the first variable whose merge or update it reads, and turns the bound
// into that variable's final value. A comparison of another shape is ignored with result 1.
int match_exit_test(dagn* cmp, int label, itvl* i, vinfo* v, methodinformation* minfo) {
  const bool zeroTest = cmp->opc == OPC_ICMP1;
  if (!zeroTest && cmp->opc != OPC_ICMP2) return 1;
  if (cmp->nsrc < (zeroTest ? 1 : 2) || unitClass(cmp->src[0].u) != MC_LOCAL) return 1;
  if (!zeroTest && !itvl_invariant_darg(&cmp->src[1], i)) return 1;
  // The condition is kept in the sense that holds while the loop goes on. When the edge that stays
  // has label 0, the comparison fails on it, so the opposite is stored.
  const int cond = label != 0 ? cmp->tgt : negate_cond(cmp->tgt);
  // Copies between the variable and the test are skipped, since the nodes are matched by identity
  // below.
  dagn* q = skip_moves(firstDef(cmp->src[0]));
  if (!q) return 1;
  exp* bound = nullptr;
  if (!zeroTest && !(bound = value_darg(&cmp->src[1], v, minfo))) return 0;
  for (auto* lv = static_cast<lvinfo*>(i->lvinfos); lv; lv = lv->next) {
    exp* fin = nullptr;
    if (q == lv->upd) {
      if (zeroTest) {
        if (!(fin = get_cnst_exp(v, minfo, 0))) return 0;
      } else {
        if (!itvl_invariant_exp(bound, i)) continue;
        fin = bound;
      }
    } else if (q == lv->def) {
      // The test reads the value from before the step, while final values are those after it, so
      // one stride is added. A bound of 10 with stride 1 gives 11, and a test against zero gives
      // the stride itself.
      fin = zeroTest ? lv->strd_val : add_exp(v, minfo, bound, lv->strd_val);
      if (!fin) return 0;
    } else {
      continue;
    }
    lv->lv_flags |= LVINFO_LIMITED;
    lv->cmp = cmp;
    lv->cond = cond;
    lv->fin_val = fin;
    return deriveFinalValues(lv, i, v, minfo);
  }
  return 1;
}

void dump_lvinfo(const lvinfo* lv, FILE* trace) {
  const uint32_t f = lv->lv_flags;
  jit_fprintf(trace, " [%3d] [(%3d) %c%c%c]", lv->itv ? lv->itv->id : -1, lv->lvidx, (f & LVINFO_CANDIDATE) ? 'M' : '-',
              (f & LVINFO_EVERY_PATH) ? 'I' : '-', (f & LVINFO_LIMITED) ? 'L' : '-');
  if (lv->def) jit_fprintf(trace, " def %d", lv->def->id);
  if (lv->ini) jit_fprintf(trace, " ini %d", lv->ini->id);
  if (lv->upd) jit_fprintf(trace, " upd %d", lv->upd->id);
  if (lv->cmp) jit_fprintf(trace, " cmp %d (%s)", lv->cmp->id, cond_string(uint32_t(lv->cond)));
  const std::pair<const char*, const exp*> values[] = {
      {" ini_v ", lv->ini_val}, {" fin_v ", lv->fin_val}, {" strd_v ", lv->strd_val}};
  for (const auto& [label, e] : values)
    if (e) {
      jit_fprintf(trace, "%s", label);
      print_exp(e, trace);
    }
  jit_fprintf(trace, "\n");
}

// Variables must be on the list before the exits are looked at, because match_exit_test searches
// that list.
int detect_itvl_loop_variables(itvl* i, vinfo* v, methodinformation* minfo) {
  for (const stmt* s = i->hdr->stmts; s; s = s->next)
    for (int m = 0; m < s->ndagn; ++m) {
      dagn* merge = s->dagns[m];
      if (merge->opc != OPC_MERGE) continue;
      dagn* carried = merge_carried_node(merge);
      // A merge without a carried operand only joins paths within a round and is no loop variable.
      if (!carried) continue;
      lvinfo* lv = nullptr;
      if (!trace_update_chain(carried, merge, &lv, i, v, minfo)) return 0;
      if (!lv) continue;
      term* t = get_def_term(v, minfo, merge, lv->lvidx);
      if (!t) return 0;
      // Lets an expression that mentions the merge find its record from the term.
      t->info = lv;
      // The interval holds the list under another pointer type, so it is appended to through a
      // local head and stored back, which matters when the list was empty.
      lvinfo* list = static_cast<lvinfo*>(i->lvinfos);
      append_lvinfo(&list, lv);
      i->lvinfos = list;
    }
  for (const node_cell* c = i->exits; c; c = c->next) {
    auto* x = static_cast<pdgn*>(c->node);
    const pdgl* stay = nullptr;
    // The edge to follow is one not marked as an exit whose target lies in this interval or
    // further in. Its label tells match_exit_test which outcome continues the loop.
    for (const pdgl* l = x->cf_succ; l && !stay; l = l->next)
      if (!(l->attr & PDGL_EXIT) && l->node->itvl && l->node->itvl->level <= i->level) stay = l;
    JIT_CHECK_TEXT(stay != nullptr, "succ");
    for (const stmt* s = x->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m)
        if ((s->dagns[m]->attr & DAGN_CONTROL) && !match_exit_test(s->dagns[m], stay->label, i, v, minfo)) return 0;
  }
  FILE* trace = minfo->channels[CH_IL];
  jit_fprintf(trace, "loop_variable:\n");
  for (const auto* lv = static_cast<const lvinfo*>(i->lvinfos); lv; lv = lv->next) dump_lvinfo(lv, trace);
  return 1;
}

int detect_loop_variables(vinfo* v, methodinformation* minfo, lopt*) {
  jit_fprintf(minfo->channels[CH_IL],
              "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Loop Variable Detection "
              "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  if (!compute_src_levels(v, minfo)) return 0;
  for (int k = v->depth - 1; k >= 0; --k)
    if (!detect_itvl_loop_variables(v->itvl_btm_up[k], v, minfo)) return 0;
  return 1;
}

}  // namespace torvane

// ------------------------------------------------------------ unused inductive code motion

namespace torvane {
namespace {

// Whether a flow use of the node's value, by a node other than `except`,
// lies in the interval or one inside it.
bool usedInLoop(const dagn* d, const dagn* except, const itvl* i) {
  // A node without a destination produces no value, so it has no flow use.
  if (!d->dst) return false;
  for (const dagl* l = d->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW || l->node == except) continue;
    const itvl* at = itvlOf(l->node);
    if (at && at->level <= i->level) return true;
  }
  return false;
}

// The flow uses of a value moved to F.
int moveUses(const dagn* from, const dagn* except, dagn* f, vinfo* v, methodinformation* minfo) {
  // FROM must have a destination. Argument number and carried mark are copied, so each user reads
  // F in the same operand position as before.
  for (const dagl* l = from->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW || l->node == except) continue;
    const dagl* made = l->node->opc == OPC_EXTUSE
                           ? link_ext_use(f, v, minfo)
                           : link_flow(f, l->node, l->argno, (l->attr & DAGL_CARRIED) != 0, v, minfo);
    if (!made) return 0;
  }
  return 1;
}

}  // namespace

// Works only on the first interval of the list, and only with an entry pad and a single exit, so
// that one test decides the number of rounds.
int unused_inductive_code_motion(vinfo* v, methodinformation* minfo, lopt* lo) {
  FILE* trace = minfo->channels[CH_IL];
  jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Unused Inductive Code Motion "
                     "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  if (v->depth == 0) return 1;
  itvl* i = v->itvl_btm_up[0];
  if (!i->entry_pad || !i->exits || i->exits->next) return 1;
  exp* n = nullptr;
  if (!loop_iteration_count(i, &n, v, minfo)) return 0;
  // The final values are computed in the entry pad, before the loop runs:
  // a count (or a stride) read from a value the loop computes itself, such
  // as an array length loaded in its header, is not there yet.
  if (!n || !itvl_invariant_exp(n, i)) return 1;
  const auto* x = static_cast<const pdgn*>(i->exits->node);
  jit_fprintf(trace, "n_iter : ");
  print_exp(n, trace);
  jit_fprintf(trace, "\n");
  for (auto* lv = static_cast<lvinfo*>(i->lvinfos); lv; lv = lv->next) {
    // The merge and the update may use each other, as that cycle is what disappears. Any other use
    // in the loop needs the running value and keeps the variable.
    if (!lv->def || !lv->upd || usedInLoop(lv->def, lv->upd, i) || usedInLoop(lv->upd, lv->def, i)) continue;
    if (!lv->ini_val || !itvl_invariant_exp(lv->ini_val, i) || !itvl_invariant_exp(lv->strd_val, i)) continue;
    dump_lvinfo(lv, trace);
    // F is the sum initial value + count * stride, written to the variable's own local. Its two
    // operands are filled in by gen_exp, which also returns the nodes they need as lists.
    dagn* f = new_dagn(v, minfo);
    darg* slots = f ? new_dargs(3, v, minfo) : nullptr;
    if (!slots) return 0;
    f->opc = OPC_IOP2;
    f->tgt = SUBOP_ADD;
    f->attr = DAGN_DEF_LOCAL_VAR | (uint32_t(LKIND_I) << 16);
    f->layout = OPERANDS_TWO;
    f->dst = &slots[0];
    f->dst->u.tag = uint16_t(MC_LOCAL | (TP_INT << 4));
    f->dst->u.data = uint16_t(lv->lvidx);
    f->src = &slots[1];
    f->nsrc = 2;
    f->src[0].argno = 0;
    f->src[1].argno = 1;
    dagn* listA = nullptr;
    dagn* listB = nullptr;
    if (!gen_exp(lv->ini_val, f, &f->src[0], &listA, v, minfo, lo)) return 0;
    const pdgn* updBlock = lv->upd->in_stmt ? lv->upd->in_stmt->owner : nullptr;
    JIT_CHECK_TEXT(v->dominance && updBlock && v->dominance[x->id] && v->n_pdgn > updBlock->id,
                   "(((vinfo)->dominance)[((pdgn_cmp)->id)]) != NULL && (((vinfo)->n_pdgn)) > (((pdgn_upd)->id))");
    exp* c = n;
    // The row of the exit block has one bit per block that dominates it: block 37 is bit 5 of word
    // 1. If the update does not dominate the test, the last round leaves before it, so the step is
    // taken once less: 9 times for 10 rounds.
    if (!((v->dominance[x->id][updBlock->id >> 5] >> (updBlock->id & 31)) & 1)) {
      exp* one = get_cnst_exp(v, minfo, 1);
      if (!one || !(c = diff_exp(v, minfo, n, one))) return 0;
    }
    exp* step = scaledStride(c, lv->strd_val, v, minfo);
    if (!step || !gen_exp(step, f, &f->src[1], &listB, v, minfo, lo)) return 0;
    // Users are relinked before the two nodes are removed; afterwards their use lists could no
    // longer be relied on.
    if (!moveUses(lv->upd, lv->def, f, v, minfo) || !moveUses(lv->def, lv->upd, f, v, minfo)) return 0;
    if (!remove_dagn(lv->def, v, minfo) || !remove_dagn(lv->upd, v, minfo)) return 0;
    // The lists go in before F, since F reads what they compute.
    if (!add_code_entry_pad(listA, 0, v, minfo)) return 0;
    // List B followed by F.
    dagn** tail = &listB;
    while (*tail) tail = &(*tail)->next_ext;
    *tail = f;
    f->next_ext = nullptr;
    if (!add_code_entry_pad(listB, 0, v, minfo)) return 0;
  }
  return 1;
}

}  // namespace torvane
