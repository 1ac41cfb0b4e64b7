// The loop optimiser's graph of real loops in quadruple form: every
// dependence link has its mirror, and keeps having one while nodes are
// removed; the versioning copy is dense in reverse post-order, has the
// original's control flow, statements and intervals and no dependence
// links.
#include "frontend_run.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_options.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>
#include <string>

using namespace torvane_test;

namespace {

void eachDagnOf(const vinfo* v, const std::function<void(dagn*)>& fn);

class LoopGraphTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    // The loop structure is built (no straightening option), as at level 2.
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NPRIVATIZE;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
    useFixtureClass("LoopVersions");
  }
  // The first version of the method's deepest valid loop (the first of
  // those).
  lopt* firstVersion(FrontEndRun& run) {
    EXPECT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    EXPECT_GT(m.n_loops, 0);
    if (m.n_loops == 0) return nullptr;
    dfa_attr dfa{};
    dfa.flags = DFA_LIVEVAR_ONLY;
    m.method_attrib &= ~MATTR_NO_LIVEVAR;
    LiveVar_Q_DataFlow(&m, &dfa);
    loopinformation* loop = nullptr;
    for (int i = 0; i < m.n_loops; ++i)
      if (!(m.loop_table[i]->attr & (LOOPINFO_INVALID | LOOPINFO_NOT_OPTIMIZABLE)) &&
          (!loop || m.loop_table[i]->nest_level > loop->nest_level))
        loop = m.loop_table[i];
    EXPECT_NE(loop, nullptr);
    if (!loop) return nullptr;
    lopt* lo = lopt_new(loop, &m);
    lo->result = lopt2_result_new(&m);
    lo->write_tbl_lopt.size = 1;
    lo->write_tbl_lopt.buckets = static_cast<node_cell**>(wmem_alloc(m.wsid_local, sizeof(node_cell*)));
    lo->write_tbl_lopt.buckets[0] = nullptr;
    EXPECT_EQ(gen_pdg(lo), 1);
    EXPECT_FALSE(lo->attr & LOPT_GIVE_UP);
    return lo;
  }
  // The same with its loop variables found.
  lopt* withLoopVariables(FrontEndRun& run) {
    lopt* lo = firstVersion(run);
    if (lo) {
      EXPECT_EQ(detect_loop_variables(lo->orig_vinfo, &run.minfo, lo), 1);
    }
    return lo;
  }
  // The same with its n element reads found as accesses of one array:
  // each read takes the array from the local its copy reads.
  lopt* withReadsOfOneArray(FrontEndRun& run, size_t n) {
    lopt* lo = withLoopVariables(run);
    if (!lo) return nullptr;
    vinfo* v = lo->orig_vinfo;
    std::vector<dagn*> reads;
    eachDagnOf(v, [&reads](dagn* d) {
      if ((d->attr & DAGN_ARRAY) && !(d->attr & DAGN_WRITES)) reads.push_back(d);
    });
    EXPECT_EQ(reads.size(), n);
    if (reads.size() != n || reads[0]->src[0].pred->node->nsrc == 0) return nullptr;
    const int arrayLocal = reads[0]->src[0].pred->node->src[0].u.data;
    for (dagn* d : reads) EXPECT_EQ(redirect_array_operand(d, arrayLocal, v, &run.minfo), 1);
    EXPECT_EQ(detect_array_accesses(v, &run.minfo, lo), 1);
    EXPECT_EQ(v->n_aagraph, 1);
    return v->n_aagraph == 1 ? lo : nullptr;
  }
};

void eachDagnOf(const vinfo* v, const std::function<void(dagn*)>& fn) {
  for (int k = 0; k < v->n_cfgn; ++k)
    for (const stmt* s = v->cfgn_rpo[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) fn(s->dagns[m]);
  for (dagn* d = v->ext_dag_nodes; d; d = d->next_ext) fn(d);
}

bool holds(const dagl* list, const dagn* node, uint16_t kind, uint16_t argno) {
  for (const dagl* l = list; l; l = l->next)
    if (l->node == node && get_dep_kind_dagl(l) == kind && l->argno == argno) return true;
  return false;
}

// The number of links whose mirror is missing.
int unmirrored(const vinfo* v) {
  int missing = 0;
  eachDagnOf(v, [&missing](dagn* d) {
    auto check = [&](const dagl* list, bool isPred) {
      for (const dagl* l = list; l; l = l->next) {
        const dagn* p = l->node;
        const uint16_t kind = get_dep_kind_dagl(l);
        const dagl* mirror;
        if (isPred)
          mirror = kind == DAGL_ANTI ? p->src[l->argno].succ : p->dst->succ;
        else
          mirror = (kind == DAGL_ANTI || kind == DAGL_OUT) ? p->dst->pred : p->src[l->argno].pred;
        missing += !holds(mirror, d, kind, l->argno);
      }
    };
    if (d->dst) {
      check(d->dst->pred, true);
      check(d->dst->succ, false);
    }
    for (int a = 0; a < d->nsrc; ++a) {
      check(d->src[a].pred, true);
      check(d->src[a].succ, false);
    }
    for (const dagl* l = d->seff_pred; l; l = l->next) missing += !holds(l->node->seff_succ, d, 0, 0);
    for (const dagl* l = d->seff_succ; l; l = l->next) missing += !holds(l->node->seff_pred, d, 0, 0);
  });
  return missing;
}

int countLinks(const dagn* d) {
  int n = 0;
  auto count = [&n](const dagl* l) {
    for (; l; l = l->next) ++n;
  };
  if (d->dst) {
    count(d->dst->pred);
    count(d->dst->succ);
  }
  for (int a = 0; a < d->nsrc; ++a) {
    count(d->src[a].pred);
    count(d->src[a].succ);
  }
  count(d->seff_pred);
  count(d->seff_succ);
  return n;
}

int listLength(const dagl* l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

// What a trace printer writes.
template <class F>
std::string printed(F print) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  print(f);
  fclose(f);
  std::string s(buffer, size);
  free(buffer);
  return s;
}
std::string text(const exp* e) {
  return printed([e](FILE* f) { print_exp(e, f); });
}
std::string termText(const term* t) {
  return printed([t](FILE* f) { print_term(t, f); });
}

}  // namespace

// Loops over int, byte and long arrays, an inner loop over rows, and one
// whose element depends on the one before: each link of the graph has its mirror; removing the array
// accesses one by one takes all of their links and mirrors away, and their
// side-effect neighbours are linked around them (|preds| x |succs| links).
TEST_F(LoopGraphTest, EveryLinkHasItsMirrorWhileNodesAreRemoved) {
  for (const char* name : {"sum", "matrix", "prefix", "copyBytes", "dot"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    lopt* lo = firstVersion(run);
    ASSERT_NE(lo, nullptr);
    vinfo* v = lo->orig_vinfo;
    EXPECT_EQ(unmirrored(v), 0);
    int links = 0, removed = 0;
    eachDagnOf(v, [&links](dagn* d) { links += countLinks(d); });
    EXPECT_GT(links, 0);
    // The links come from the version's pool of links.
    EXPECT_NE(v->dagl_pool.base, nullptr);
    EXPECT_GT(v->dagl_pool.next, 0u);
    std::vector<dagn*> accesses;
    eachDagnOf(v, [&accesses](dagn* d) {
      if (d->attr & DAGN_ARRAY) accesses.push_back(d);
    });
    ASSERT_FALSE(accesses.empty());
    for (dagn* d : accesses) {
      std::vector<dagn*> before, after;
      for (const dagl* l = d->seff_pred; l; l = l->next) before.push_back(l->node);
      for (const dagl* l = d->seff_succ; l; l = l->next) after.push_back(l->node);
      ASSERT_EQ(remove_dagn(d, v, &run.minfo), 1);
      ++removed;
      EXPECT_EQ(countLinks(d), 0);
      EXPECT_EQ(unmirrored(v), 0);
      for (dagn* p : before)
        for (dagn* s : after) EXPECT_TRUE(holds(p->seff_succ, s, 0, 0));
    }
    EXPECT_EQ(removed, int(accesses.size()));
  }
}

// The spanning-tree and control-dependence builders: tree children in call
// order under their parent, control dependence paired on both nodes with
// its label; the node dump names the tree parent and the dependences.
TEST_F(LoopGraphTest, TreeAndControlDependenceLinksAreListedAndDumped) {
  FrontEndRun run(method("sum"));
  methodinformation* m = &run.minfo;
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  pdgn* parent = new_pdgn(v, m);
  pdgn* first = new_pdgn(v, m);
  pdgn* second = new_pdgn(v, m);
  ASSERT_TRUE(parent && first && second);
  ASSERT_EQ(link_dfs_child(parent, first, v, m), 1);
  ASSERT_EQ(link_dfs_child(parent, second, v, m), 1);
  ASSERT_EQ(link_cd(parent, second, 1, v, m), 1);
  ASSERT_EQ(link_cd(first, second, 0, v, m), 1);
  EXPECT_EQ(first->dfs_parent, parent);
  EXPECT_EQ(second->dfs_parent, parent);
  ASSERT_NE(parent->dfs_children, nullptr);
  EXPECT_EQ(parent->dfs_children->node, first);
  ASSERT_NE(parent->dfs_children->next, nullptr);
  EXPECT_EQ(parent->dfs_children->next->node, second);
  ASSERT_NE(parent->cd_succ, nullptr);
  EXPECT_EQ(parent->cd_succ->node, second);
  EXPECT_EQ(parent->cd_succ->label, 1);
  EXPECT_EQ(second->cd_succ, nullptr);

  char* text = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&text, &size);
  dump_pdgn(trace, second);
  fclose(trace);
  const std::string line(text, size);
  free(text);
  const std::string p = std::to_string(parent->id), f = std::to_string(first->id);
  EXPECT_NE(line.find(" dfs " + p + " cd " + p + "b " + f + "a\n"), std::string::npos) << line;
}

// An operand redirected to another local reads it from outside the loop;
// one that already reads that local keeps its links.
TEST_F(LoopGraphTest, ARedirectedArrayOperandReadsItsNewLocalFromOutside) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  dagn* access = nullptr;
  eachDagnOf(v, [&access](dagn* d) {
    if ((d->attr & DAGN_ARRAY) && !access) access = d;
  });
  ASSERT_NE(access, nullptr);
  const dagl* first = access->src[0].pred;
  ASSERT_EQ(redirect_array_operand(access, access->src[0].u.data, v, &run.minfo), 1);
  EXPECT_EQ(access->src[0].pred, first);
  const int local = run.minfo.nlocals + 1;
  ASSERT_EQ(redirect_array_operand(access, local, v, &run.minfo), 1);
  ASSERT_NE(access->src[0].pred, nullptr);
  EXPECT_EQ(listLength(access->src[0].pred), 1);
  EXPECT_EQ(access->src[0].pred->node->opc, OPC_EXTDEF);
  EXPECT_EQ(access->src[0].pred->node->dst->u.data, local);
  EXPECT_EQ(unmirrored(v), 0);
}

// The copy that becomes the original (of one loop, of an inner loop over
// rows, of the inner loop of a triangle): nodes numbered in the original's
// reverse post-order with term last, the same statements and operations,
// the same control flow, exits and intervals, and no dependence links; the
// analysed version comes back for the optimising stages.
TEST_F(LoopGraphTest, TheVersioningCopyIsDenseAndHasNoDependences) {
  const std::pair<const char*, const char*> loops[] = {{"LoopVersions", "sum"}, {"LoopVersions", "matrix"},
                                                       {"Loops", "triangle"}};
  for (const auto& [cls, name] : loops) {
    SCOPED_TRACE(name);
    useFixtureClass(cls);
    FrontEndRun run(method(name));
    lopt* lo = firstVersion(run);
    ASSERT_NE(lo, nullptr);
    vinfo* V = lo->orig_vinfo;
    vinfo* out = nullptr;
    ASSERT_EQ(generate_new_version(V, &out, &run.minfo, lo), 1);
    vinfo* W = lo->orig_vinfo;
    EXPECT_EQ(out, V);
    ASSERT_NE(W, V);
    EXPECT_EQ(V->next, W);
    EXPECT_TRUE(W->attr & VINFO_ORIGINAL);
    EXPECT_FALSE(V->attr & VINFO_ORIGINAL);
    ASSERT_EQ(W->n_cfgn, V->n_cfgn);
    EXPECT_EQ(W->term->id, W->n_pdgn - 1);
    EXPECT_EQ(W->entry->id, 0);
    for (int k = 0; k < V->n_cfgn; ++k) {
      const pdgn* a = V->cfgn_rpo[k];
      const pdgn* b = W->cfgn_rpo[k];
      EXPECT_EQ(b->id, k);
      // The same successors by label (the copy links them target by target).
      int na = 0, nb = 0;
      for (const pdgl* lb = b->cf_succ; lb; lb = lb->next) ++nb;
      for (const pdgl* la = a->cf_succ; la; la = la->next, ++na) {
        const pdgl* lb = b->cf_succ;
        while (lb && lb->label != la->label) lb = lb->next;
        ASSERT_NE(lb, nullptr);
        EXPECT_EQ(lb->attr, la->attr);
        EXPECT_EQ(lb->node->id, (la->attr & PDGL_EXIT) ? W->term->id : la->node->rpo);
      }
      EXPECT_EQ(nb, na);
      const stmt* sa = a->stmts;
      const stmt* sb = b->stmts;
      for (; sa && sb; sa = sa->next, sb = sb->next) {
        ASSERT_EQ(sb->ndagn, sa->ndagn);
        for (int m = 0; m < sa->ndagn; ++m) {
          EXPECT_EQ(sb->dagns[m]->opc, sa->dagns[m]->opc);
          EXPECT_EQ(sb->dagns[m]->in_stmt, sb);
          EXPECT_EQ(countLinks(sb->dagns[m]), 0);
        }
      }
      EXPECT_EQ(sa, nullptr);
      EXPECT_EQ(sb, nullptr);
      EXPECT_EQ(b->seff_node != nullptr, a->seff_node != nullptr);
    }
    const node_cell* ea = V->exits;
    const node_cell* eb = W->exits;
    for (; ea && eb; ea = ea->next, eb = eb->next)
      EXPECT_EQ(static_cast<pdgn*>(eb->node)->id, static_cast<pdgn*>(ea->node)->rpo);
    EXPECT_EQ(ea, nullptr);
    EXPECT_EQ(eb, nullptr);
    ASSERT_EQ(W->depth, V->depth);
    for (int k = 0; k < V->depth; ++k) {
      EXPECT_EQ(W->itvl_btm_up[k]->hdr->id, V->itvl_btm_up[k]->hdr->rpo);
      EXPECT_EQ(W->itvl_btm_up[k]->n_cfgn_scc, V->itvl_btm_up[k]->n_cfgn_scc);
    }
    EXPECT_EQ(unmirrored(V), 0);
    // The root test leads to the analysed version, or else to the copy; a
    // test chained after it takes over the true edge to the version.
    ASSERT_EQ(make_root_vtest(V, W, lo), 1);
    EXPECT_EQ(lo->cur_vtest, V->vtest_last);
    ASSERT_EQ(chain_new_vtest(V, &run.minfo, lo), 1);
    const std::string root = printed([lo](FILE* f) { dump_vtest(lo->cur_vtest, f); });
    const std::string second = printed([V](FILE* f) { dump_vtest(V->vtest_last, f); });
    EXPECT_EQ(root, " [  0] T vt1 F vi" + std::to_string(W->id) + " *true*\n");
    EXPECT_EQ(second, " [  1] T vi" + std::to_string(V->id) + " F vi" + std::to_string(W->id) + " *true*\n");
    EXPECT_EQ(lo->vtests->next, V->vtest_last);
  }
}

namespace {

constexpr int kMaxOperator = 7;  // the arithmetic sub-operation max


}  // namespace

// Expressions over the values of two DAG nodes of a real version: x and
// -x cancel, constants fold (wrapping at 32 bits), equal sums are one
// record whatever the order they were built in, a difference is memoised,
// operator terms never cancel, and a sum whose terms all cancel is the
// constant 0.
TEST_F(LoopGraphTest, ExpressionsAreInternedInTheirNormalForm) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  dagn* nodes[2] = {};
  int found = 0;
  eachDagnOf(v, [&](dagn* d) {
    if (found < 2 && d->opc == OPC_ILOAD) nodes[found++] = d;
  });
  ASSERT_EQ(found, 2);
  auto single = [&](term* t, bool negative) { return one_term_exp(v, m, t, negative); };
  term* tx = get_def_term(v, m, nodes[0], 3);
  term* ty = get_def_term(v, m, nodes[1], 5);
  EXPECT_EQ(get_def_term(v, m, nodes[0], 9), tx);
  EXPECT_EQ(tx->idx, 3u);
  exp* x = single(tx, false);
  exp* y = single(ty, false);
  exp* three = get_cnst_exp(v, m, 3);
  exp* five = get_cnst_exp(v, m, 5);
  const std::string xs = "v3(" + std::to_string(nodes[0]->id) + ")";
  const std::string ys = "v5(" + std::to_string(nodes[1]->id) + ")";

  exp* zero = get_cnst_exp(v, m, 0);
  EXPECT_EQ(diff_exp(v, m, x, x), zero);
  EXPECT_EQ(diff_exp(v, m, x, x), zero);
  exp* d = diff_exp(v, m, add_exp(v, m, x, three), add_exp(v, m, x, five));
  EXPECT_EQ(d, get_cnst_exp(v, m, -2));
  EXPECT_EQ(text(d), "- 2");
  EXPECT_EQ(add_exp(v, m, x, y), add_exp(v, m, y, x));
  exp* xx = add_exp(v, m, x, x);
  EXPECT_EQ(xx->n_term, 2);
  EXPECT_EQ(text(xx), xs + " + " + xs);
  exp* yy = add_exp(v, m, add_exp(v, m, x, y), diff_exp(v, m, y, x));
  EXPECT_EQ(yy->n_term, 2);
  EXPECT_EQ(text(yy), ys + " + " + ys);
  EXPECT_EQ(add_exp(v, m, diff_exp(v, m, x, y), diff_exp(v, m, y, x)), zero);
  exp* wrapped = add_exp(v, m, get_cnst_exp(v, m, 0x7FFFFFFF), get_cnst_exp(v, m, 1));
  EXPECT_EQ(wrapped, get_cnst_exp(v, m, int32_t(0x80000000u)));
  EXPECT_EQ(wrapped->terms[0]->cnst, 0x80000000u);
  EXPECT_EQ(wrapped->term_neg[0], 1u);
  exp* pair[2] = {x, y};
  exp* swapped[2] = {y, x};
  term* mx = get_opr_term(v, m, kMaxOperator, pair, 2);
  EXPECT_EQ(get_opr_term(v, m, kMaxOperator, swapped, 2), mx);
  exp* both = diff_exp(v, m, single(mx, false), single(mx, false));
  EXPECT_EQ(both, zero);  // the same record: x - x
  exp* kept = add_exp(v, m, single(mx, false), single(mx, true));
  ASSERT_EQ(kept->n_term, 2);
  EXPECT_EQ(kept->term_neg[0], 1u);  // the subtracted entry first
  EXPECT_EQ(neg_exp(v, m, three)->term_neg[0], 1u);
  // 33 terms: two sign words, the spare bits clear.
  auto** many = static_cast<term**>(wmem_alloc(m->wsid_local, 33 * sizeof(term*)));
  auto* manyNeg = static_cast<uint32_t*>(wmem_alloc(m->wsid_local, 8));
  for (int i = 0; i < 33; ++i) many[i] = mx;
  manyNeg[0] = 0;
  manyNeg[1] = 1;
  exp* wide = get_exp(v, m, many, manyNeg, 33);
  EXPECT_EQ(wide->n_term, 33);
  EXPECT_EQ(wide->term_neg[0], 1u);
  EXPECT_EQ(wide->term_neg[1], 0u);
}


// copyBytes counts i from its entry value by 1 while below n, which enters
// the loop: i is at most max(entry, n - 1) and at least its entry value;
// i - n is at most that maximum minus the lower bound of n (n itself); the
// entry value and n are invariant, i is not.
TEST_F(LoopGraphTest, ALimitedLoopVariableHasItsBounds) {
  FrontEndRun run(method("copyBytes"));
  lopt* lo = withLoopVariables(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  ASSERT_GT(v->depth, 0);
  auto* lv = static_cast<lvinfo*>(v->itvl_btm_up[0]->lvinfos);
  ASSERT_NE(lv, nullptr);
  ASSERT_TRUE(lv->lv_flags & LVINFO_LIMITED);
  term* i = find_def_term(v, lv->def);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->info, lv);
  EXPECT_FALSE(is_invariant_term(i, v, lo));
  EXPECT_TRUE(is_invariant_exp(lv->ini_val, v, lo));
  EXPECT_TRUE(is_invariant_exp(lv->fin_val, v, lo));
  term* upper = nullptr;
  term* lower = nullptr;
  ASSERT_EQ(upper_bound_term(i, &upper, v, m, lo), 1);
  ASSERT_EQ(lower_bound_term(i, &lower, v, m, lo), 1);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  const std::string entry = text(lv->ini_val), limit = text(lv->fin_val);
  const std::string a = ".max. (" + entry + ", " + limit + " - 1)", b = ".max. (" + limit + " - 1, " + entry + ")";
  EXPECT_TRUE(termText(upper) == a || termText(upper) == b) << termText(upper);
  EXPECT_EQ(lower, lv->ini_val->terms[0]);
  exp* iv = one_term_exp(v, m, i, false);
  exp* span = diff_exp(v, m, iv, lv->fin_val);
  exp* bound = nullptr;
  ASSERT_EQ(upper_bound_exp(span, &bound, v, m, lo), 1);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->n_term, 2);
  EXPECT_EQ(bound->terms[0] == upper ? bound->terms[1] : bound->terms[0], lv->fin_val->terms[0]);
  // Counting by 1 while below n: n minus the entry value iterations, and
  // at least one, since the exit test runs whenever the loop is entered.
  exp* count = nullptr;
  ASSERT_EQ(loop_iteration_count(v->itvl_btm_up[0], &count, v, m), 1);
  ASSERT_NE(count, nullptr);
  const std::string rounds = text(diff_exp(v, m, lv->fin_val, lv->ini_val));
  EXPECT_TRUE(text(count) == ".max. (1, " + rounds + ")" || text(count) == ".max. (" + rounds + ", 1)")
      << text(count);
}

// New locals number on from the method's locals, the slots earlier loops
// took and this loop's own; long and double take two slots.
TEST_F(LoopGraphTest, NewLocalsNumberOnFromTheMethodsAndTheEarlierLoops) {
  FrontEndRun run(method("sum"));
  methodinformation& m = run.minfo;
  m.nlocals = 10;
  lopt2_result* result = lopt2_result_new(&m);
  lopt* first = lopt_new(nullptr, &m);
  first->result = result;
  const struct {
    int kind;
    int local;
  } steps[] = {{LKIND_I, 10}, {LKIND_L, 11}, {LKIND_D, 13}, {LKIND_A, 15}, {LKIND_B, 16}};
  for (const auto& s : steps) EXPECT_EQ(lopt_new_local(s.kind, first), s.local) << s.kind;
  EXPECT_EQ(first->n_new_slots, 7);
  EXPECT_EQ(lvar_slots_of_kind(LKIND_F), 1);
  // The first loop versioned: the second numbers on after its slots.
  result->n_new_slots += first->n_new_slots;
  lopt* second = lopt_new(nullptr, &m);
  second->result = result;
  EXPECT_EQ(lopt_new_local(LKIND_I, second), 17);
  // A loop given up adds nothing: the next one starts where it started.
  lopt* third = lopt_new(nullptr, &m);
  third->result = result;
  EXPECT_EQ(lopt_new_local(LKIND_I, third), 17);
}

// Expressions turned back into nodes: small constants become literals of
// the consumer, a large one a move of a 32-bit literal into the level's
// temporary, -x a negation reading x's local, and x + 1 a move and an
// addition chained through the temporary that the consumer reads.
TEST_F(LoopGraphTest, ExpressionsBecomeNodesFeedingTheirConsumer) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  dagn* x = nullptr;
  eachDagnOf(v, [&x](dagn* d) {
    if (!x && d->opc == OPC_ILOAD) x = d;
  });
  ASSERT_NE(x, nullptr);
  auto consumer = [&]() {
    dagn* c = new_dagn(v, m);
    darg* slots = new_dargs(2, v, m);
    c->dst = &slots[0];
    c->src = &slots[1];
    c->src[0].argno = 0;
    c->nsrc = 1;
    return c;
  };
  auto single = [&](term* t, bool negative) { return one_term_exp(v, m, t, negative); };
  for (const int32_t value : {7, -7}) {
    dagn* c = consumer();
    dagn* list = nullptr;
    ASSERT_EQ(gen_exp(get_cnst_exp(v, m, value), c, &c->src[0], &list, v, m, lo), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(unitClass(c->src[0].u), value < 0 ? MC_NEG_LITERAL : MC_POS_LITERAL);
    EXPECT_EQ(c->src[0].u.data, 7);
  }
  {
    dagn* c = consumer();
    dagn* list = nullptr;
    ASSERT_EQ(gen_exp(get_cnst_exp(v, m, -100000), c, &c->src[0], &list, v, m, lo), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next_ext, nullptr);
    EXPECT_EQ(list->opc, OPC_IMOVE);
    EXPECT_EQ(unitClass(list->src[0].u), MC_IdxLITERAL);
    EXPECT_EQ(int32_t(list->src[0].lit), -100000);
    EXPECT_EQ(c->src[0].u.data, list->dst->u.data);
    EXPECT_EQ(c->src[0].pred->node, list);
  }
  term* tx = get_def_term(v, m, x, x->dst->u.data);
  {
    dagn* c = consumer();
    dagn* list = nullptr;
    ASSERT_EQ(gen_exp(single(tx, true), c, &c->src[0], &list, v, m, lo), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->opc, OPC_IOP1);
    EXPECT_EQ(list->tgt, 19);
    EXPECT_EQ(list->src[0].u.data, x->dst->u.data);
    EXPECT_EQ(list->src[0].pred->node, x);
  }
  {
    dagn* c = consumer();
    dagn* list = nullptr;
    ASSERT_EQ(gen_exp(add_exp(v, m, single(tx, false), get_cnst_exp(v, m, 1)), c, &c->src[0], &list, v, m, lo), 1);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->next_ext, nullptr);
    const dagn* add = list;
    const dagn* move = list->next_ext;
    EXPECT_EQ(move->opc, OPC_IMOVE);
    EXPECT_EQ(add->opc, OPC_IOP2);
    EXPECT_EQ(add->tgt, SUBOP_ADD);
    EXPECT_EQ(unitClass(add->src[1].u), MC_POS_LITERAL);
    EXPECT_EQ(add->src[0].pred->node, move);
    EXPECT_EQ(c->src[0].pred->node, add);
    EXPECT_EQ(c->src[0].u.data, add->dst->u.data);
    EXPECT_EQ(move->dst->u.data, add->dst->u.data);
  }
  EXPECT_EQ(unmirrored(v), 0);
}

// Argument words read in a loop share an external definition only when they
// are the same word: an int and a float argument with the same number within
// their register classes are two words.
TEST_F(LoopGraphTest, ArgumentWordsReadFromOutsideShareTheirExternalDefinitionByNumber) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  auto reader = [&](uint16_t type, uint16_t data) {
    dagn* c = new_dagn(v, m);
    darg* slots = new_dargs(2, v, m);
    c->dst = &slots[0];
    c->src = &slots[1];
    c->nsrc = 1;
    c->src[0].u.tag = uint16_t(MC_ARGUMENT | (type << 4));
    c->src[0].u.data = data;
    return c;
  };
  const struct {
    const char* name;
    uint16_t firstType, firstData, secondType, secondData;
    bool shared;
  } cases[] = {
      {"int #0 and float #1, both first of their class", TP_INT, 0x0000, TP_FLOAT, 0x0100, false},
      {"double #1 and object #2, both second of their class", TP_DOUBLE, 0x0101, TP_OBJECT, 0x0201, false},
      {"the same int word twice", TP_INT, 0x0201, TP_INT, 0x0201, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    v->ext_dag_nodes = nullptr;
    dagn* a = reader(k.firstType, k.firstData);
    dagn* b = reader(k.secondType, k.secondData);
    ASSERT_NE(link_ext_def(a, 0, v, m), nullptr);
    ASSERT_NE(link_ext_def(b, 0, v, m), nullptr);
    ASSERT_NE(a->src[0].pred, nullptr);
    ASSERT_NE(b->src[0].pred, nullptr);
    const dagn* ea = a->src[0].pred->node;
    const dagn* eb = b->src[0].pred->node;
    EXPECT_EQ(ea == eb, k.shared);
    EXPECT_EQ(ea->attr, DAGN_DEF_ARGUMENT);
    EXPECT_EQ(unitType(ea->dst->u), k.firstType);
    EXPECT_EQ(unitType(eb->dst->u), k.shared ? k.firstType : k.secondType);
  }
}

// An argument operand shows its argument number (the word's high byte);
// the low byte, its number within its register class, only picks the
// letter's case.
TEST(LoopGraphDump, AnArgumentOperandShowsItsArgumentNumber) {
  const struct {
    uint16_t type, data;
    const char* text;
  } cases[] = {
      {TP_INT, 0x0201, " aI2  "},
      {TP_OBJECT, 0x0500, " aO5  "},
      {TP_INT, 0x0103, " AI1  "},
      {TP_DOUBLE, 0x0300, " AD3  "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    darg a{};
    a.u.tag = uint16_t(MC_ARGUMENT | k.type << 4);
    a.u.data = k.data;
    EXPECT_EQ(printed([&a](FILE* f) { dump_dunit(f, &a); }), k.text);
  }
}

// copyBytes with its read of `from` (and the length its check compares
// with) made to read the array's local from outside the loop: size-check elimination puts a null test of that local
// and a range test of i (from its entry value up to the larger of it and
// n - 1) into the chain, drops the read's size check from the side-effect
// order and keeps the read on the tested local; the write's array enters
// the loop too (through the copy the loop makes of it), so its null and
// range tests follow, the last one leading to the version, and neither
// check stays.
TEST_F(LoopGraphTest, SizeChecksOfAnInvariantArrayBecomeTestsBeforeTheLoop) {
  FrontEndRun run(method("copyBytes"));
  lopt* lo = withLoopVariables(run);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  dagn* read = nullptr;
  eachDagnOf(v, [&read](dagn* d) {
    if (!read && (d->attr & DAGN_ARRAY) && !(d->attr & DAGN_WRITES)) read = d;
  });
  ASSERT_NE(read, nullptr);
  const dagn* copy = read->src[0].pred->node;
  ASSERT_GT(copy->nsrc, 0);
  const int arrayLocal = copy->src[0].u.data;
  // The length its size check compares with reads the same array.
  std::vector<dagn*> lengths;
  eachDagnOf(v, [&](dagn* d) {
    if (d->opc == OPC_ARRAYLENGTH && d->src[0].pred && d->src[0].pred->node == copy) lengths.push_back(d);
  });
  ASSERT_FALSE(lengths.empty());
  for (dagn* d : lengths) ASSERT_EQ(redirect_array_operand(d, arrayLocal, v, m), 1);
  ASSERT_EQ(redirect_array_operand(read, arrayLocal, v, m), 1);
  ASSERT_EQ(detect_array_accesses(v, m, lo), 1);
  ASSERT_EQ(make_root_vtest(v, v, lo), 1);
  ASSERT_EQ(size_check_elimination(v, m, lo), 1);
  const vtest* root = lo->cur_vtest;
  ASSERT_NE(root->t_vtest, nullptr);
  EXPECT_EQ(root->vt_kind, VT_VNULL);
  EXPECT_EQ(root->base, arrayLocal);
  const vtest* range = root->t_vtest;
  EXPECT_EQ(range->vt_kind, VT_IDX);
  EXPECT_EQ(range->base, arrayLocal);
  ASSERT_NE(range->ranges, nullptr);
  const auto* lv = static_cast<const lvinfo*>(v->itvl_btm_up[0]->lvinfos);
  EXPECT_EQ(range->ranges->ini, lv->ini_val);
  const std::string len = text(range->ranges->len), entry = text(lv->ini_val), limit = text(lv->fin_val);
  EXPECT_TRUE(len == ".max. (" + entry + ", " + limit + " - 1)" || len == ".max. (" + limit + " - 1, " + entry + ")")
      << len;
  const vtest* last = range;
  while (last->t_vtest) last = last->t_vtest;
  EXPECT_NE(last, range);
  EXPECT_EQ(last->vt_kind, VT_IDX);
  EXPECT_EQ(last->t_vinfo, v);
  EXPECT_EQ(read->src[0].u.data, arrayLocal);
  int checks = 0, kept = 0;
  eachDagnOf(v, [&](dagn* d) {
    if (d->opc != OPC_SIZECHECK) return;
    ++checks;
    kept += d->seff_pred != nullptr || d->seff_succ != nullptr;
  });
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(unmirrored(v), 0);
}

// squares reads a[i] twice: with both reads made to read the array's
// local from outside the loop, they are one access linked at distance 0;
// value commoning makes the first read write a new local and the second's
// users read it, and takes the second read out of the side-effect order.
TEST_F(LoopGraphTest, ASecondReadOfTheSameElementTakesTheFirstOnesValue) {
  FrontEndRun run(method("squares"));
  lopt* lo = withReadsOfOneArray(run, 2);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  ASSERT_NE(v->aagraphs[0]->links, nullptr);
  const int before = m->nlocals + lo->n_new_slots;
  ASSERT_EQ(value_commoning(v, m, lo), 1);
  const array_access_link* l = v->aagraphs[0]->links;
  EXPECT_TRUE(l->attr & AALINK_COMMONED);
  EXPECT_TRUE(l->anc->attr & LAINFO_SOURCE);
  EXPECT_TRUE(l->dec->attr & LAINFO_REPLACED);
  const dagn* first = l->anc->acc[0];
  const dagn* second = l->dec->acc[0];
  EXPECT_EQ(first->dst->u.data, before);
  EXPECT_EQ(second->seff_pred, nullptr);
  EXPECT_EQ(second->seff_succ, nullptr);
  EXPECT_EQ(second->dst->succ, nullptr);
  int readers = 0;
  for (const dagl* u = first->dst->succ; u; u = u->next)
    if (get_dep_kind_dagl(u) == DAGL_FLOW) {
      ++readers;
      EXPECT_EQ(u->node->src[u->argno].u.data, before);
    }
  EXPECT_EQ(readers, 2);
  EXPECT_EQ(unmirrored(v), 0);
}

// Three reads of one element: the first is the value source of the other
// two, and no read both takes an earlier value and gives its own.
TEST_F(LoopGraphTest, AThirdReadOfTheSameElementAlsoTakesTheFirstOnesValue) {
  FrontEndRun run(method("cubes"));
  lopt* lo = withReadsOfOneArray(run, 3);
  ASSERT_NE(lo, nullptr);
  vinfo* v = lo->orig_vinfo;
  methodinformation* m = &run.minfo;
  const int before = m->nlocals + lo->n_new_slots;
  ASSERT_EQ(value_commoning(v, m, lo), 1);
  int sources = 0, replaced = 0, commoned = 0;
  for (const lainfo* la = v->aagraphs[0]->infos; la; la = la->next) {
    EXPECT_FALSE((la->attr & LAINFO_SOURCE) && (la->attr & LAINFO_REPLACED)) << la->id;
    sources += (la->attr & LAINFO_SOURCE) != 0;
    replaced += (la->attr & LAINFO_REPLACED) != 0;
  }
  for (const array_access_link* l = v->aagraphs[0]->links; l; l = l->next)
    if (l->attr & AALINK_COMMONED) {
      ++commoned;
      EXPECT_TRUE(l->anc->attr & LAINFO_SOURCE);
    }
  EXPECT_EQ(sources, 1);
  EXPECT_EQ(replaced, 2);
  EXPECT_EQ(commoned, 2);
  // The first read writes the new local and every product reads it.
  const dagn* first = nullptr;
  for (const lainfo* la = v->aagraphs[0]->infos; la; la = la->next)
    if (la->attr & LAINFO_SOURCE) first = la->acc[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->dst->u.data, before);
  int readers = 0;
  for (const dagl* u = first->dst->succ; u; u = u->next)
    if (get_dep_kind_dagl(u) == DAGL_FLOW) {
      ++readers;
      EXPECT_EQ(u->node->src[u->argno].u.data, before);
    }
  EXPECT_EQ(readers, 3);
  EXPECT_EQ(unmirrored(v), 0);
}

// Every node made from a quadruple gives that quadruple back: operation and
// sub-operation, the data words, the operand units and their form (the
// nodes of loops over one and two arrays, longs, a nest and a char loop).
TEST_F(LoopGraphTest, EachNodeGivesBackTheQuadrupleItWasMadeFrom) {
  for (const char* name : {"sum", "dot", "matrix", "copyBytes", "countDown", "stepped"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    lopt* lo = firstVersion(run);
    ASSERT_NE(lo, nullptr);
    int compared = 0;
    eachDagnOf(lo->orig_vinfo, [&](dagn* d) {
      const codeattribute* from = d->cattr;
      if (!from) return;
      codeattribute back{};
      ASSERT_EQ(gen_quadruple_of_dagn(&back, d, &run.minfo), 1);
      SCOPED_TRACE(d->id);
      EXPECT_EQ(back.op, from->op);
      for (int w = 1; w <= 5; ++w) EXPECT_EQ(back.word[w], from->word[w]) << w;
      EXPECT_EQ(back.operand, from->operand);
      EXPECT_EQ(back.operand2, from->operand2);
      EXPECT_EQ(back.q.flags & 3, from->q.flags & 3);
      if ((from->q.flags & 0xF000) == 0xF000 || (from->q.flags & 0xF000) == 0) {
        EXPECT_EQ(back.q.flags, from->q.flags);
      }
      const unit* units[][2] = {{&back.q.destination, &from->q.destination},
                                {&back.q.first, &from->q.first},
                                {&back.q.second, &from->q.second}};
      const int used = (from->q.flags & 3) == OPERANDS_TWO ? 3 : (from->q.flags & 3) == OPERANDS_ONE ? 2 : 1;
      for (int u = 0; u < used; ++u) {
        EXPECT_EQ(units[u][0]->tag, units[u][1]->tag) << u;
        EXPECT_EQ(units[u][0]->data, units[u][1]->data) << u;
      }
      if ((from->q.flags & 3) == OPERANDS_LIST) {
        const unit* a = back.q.list;
        const unit* b = from->q.list;
        for (; a && b; a = a->next, b = b->next) EXPECT_EQ(a->tag, b->tag);
        EXPECT_TRUE(!a && !b);
      }
      ++compared;
    });
    EXPECT_GT(compared, 5);
  }
}

// A loop whose blocks the exception table names (here a handler starting
// in it), or one with a test the code generation has no code for, is left
// with its reason; a plain counted loop has none.
TEST_F(LoopGraphTest, LoopsTheCodeGenerationCannotReplaceSayWhy) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  methodinformation& m = run.minfo;
  vinfo* analysed = nullptr;
  ASSERT_EQ(generate_new_version(lo->orig_vinfo, &analysed, &m, lo), 1);
  ASSERT_EQ(make_root_vtest(analysed, lo->orig_vinfo, lo), 1);
  EXPECT_EQ(loop_code_obstacle(lo), nullptr);
  jvm::CatchFrame handler{};
  handler.handler_pc = uint16_t(lo->linfo->outer->bb[0]->bb_id);
  m.eh_table_minfo = &handler;
  m.eh_table_length = 1;
  EXPECT_STREQ(loop_code_obstacle(lo), "a try range begins, ends or is handled in it");
  m.eh_table_minfo = nullptr;
  m.eh_table_length = 0;
  lo->vtests->vt_kind = 4;
  EXPECT_STREQ(loop_code_obstacle(lo), "a test of another kind");
  lo->vtests->vt_kind = VT_IDX;
  EXPECT_STREQ(loop_code_obstacle(lo), "an index test without ranges");
  lo->vtests->vt_kind = VT_TRUE;
  EXPECT_EQ(loop_code_obstacle(lo), nullptr);
}

namespace {

// The int value of a quadruple operand over the locals given.
int32_t operandValue(const unit& u, const codeattribute& c, const std::map<int, int32_t>& locals) {
  switch (unitClass(u)) {
    case MC_LOCAL: return locals.count(u.data) ? locals.at(u.data) : 0x5EED;
    case MC_POS_LITERAL: return int32_t(u.data);
    case MC_NEG_LITERAL: return -int32_t(u.data);
    case MC_IdxLITERAL: return int32_t(c.q.imm);
    default: ADD_FAILURE() << "operand class " << unitClass(u); return 0;
  }
}

// Runs the moves and int operations the test code is made of.
void runIntCode(codeattribute* const* code, int n, std::map<int, int32_t>& locals) {
  for (int k = 0; k < n; ++k) {
    const codeattribute& c = *code[k];
    const int32_t a = operandValue(c.q.first, c, locals);
    int32_t r = 0;
    switch (Get_OPC(c.op)) {
      case OPC_IMOVE: r = a; break;
      case OPC_IOP1: ASSERT_EQ(c.operand, SUBOP_NEG); r = -a; break;
      case OPC_IOP2: {
        const int32_t b = operandValue(c.q.second, c, locals);
        switch (c.operand) {
          case SUBOP_ADD: r = a + b; break;
          case SUBOP_SUB: r = a - b; break;
          case 7: r = std::max(a, b); break;
          case 8: r = std::min(a, b); break;
          default: FAIL() << "sub-operation " << c.operand;
        }
        break;
      }
      default: FAIL() << "operation " << Get_OPC(c.op);
    }
    ASSERT_EQ(unitClass(c.q.destination), MC_LOCAL);
    locals[c.q.destination.data] = r;
  }
}

}  // namespace

// The code of an expression computes its value into the operand of the
// quadruple after it, in as many quadruples as counted: sums with either
// sign first, operator terms (max, min) negated or not, constants that fit
// an operand and one that does not.
TEST_F(LoopGraphTest, ExpressionCodeComputesItsValueIntoTheNextQuadruple) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  methodinformation* m = &run.minfo;
  vinfo* v = lo->orig_vinfo;
  std::vector<dagn*> defs;
  for (dagn* d = v->ext_dag_nodes; d; d = d->next_ext)
    if (d->opc == OPC_EXTDEF && unitType(d->dst->u) == TP_INT) defs.push_back(d);
  ASSERT_GE(defs.size(), 2u);
  term* x = get_def_term(v, m, defs[0], defs[0]->dst->u.data);
  term* y = get_def_term(v, m, defs[1], defs[1]->dst->u.data);
  const int32_t X = 11, Y = 4;
  auto sum = [&](std::vector<std::pair<term*, bool>> parts) {
    auto** terms = static_cast<term**>(wmem_alloc(m->wsid_local, uint32_t(parts.size()) * sizeof(term*)));
    auto* neg = static_cast<uint32_t*>(wmem_alloc(m->wsid_local, 4));
    *neg = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
      terms[k] = parts[k].first;
      if (parts[k].second) *neg |= 1u << k;
    }
    return get_exp(v, m, terms, neg, int(parts.size()));
  };
  auto c = [&](int32_t value) { return get_cnst_term(v, m, value); };
  auto opr = [&](int op, exp* a, exp* b) {
    auto** exps = static_cast<exp**>(wmem_alloc(m->wsid_local, 2 * sizeof(exp*)));
    exps[0] = a;
    exps[1] = b;
    return get_opr_term(v, m, op, exps, 2);
  };
  struct Case {
    const char* what;
    exp* e;
    int32_t value;
  };
  const Case cases[] = {
      {"x - y + 3", sum({{x, false}, {y, true}, {c(3), false}}), X - Y + 3},
      {"-x + y", sum({{x, true}, {y, false}}), -X + Y},
      {"max(x - 1, y)", sum({{opr(7, sum({{x, false}, {c(1), true}}), sum({{y, false}})), false}}), X - 1},
      {"-max(x, y) + 70000", sum({{opr(7, sum({{x, false}}), sum({{y, false}})), true}, {c(70000), false}}), 70000 - X},
      {"min(x, 2) - y", sum({{opr(8, sum({{x, false}}), sum({{c(2), false}})), false}, {y, true}}), 2 - Y},
      {"5", sum({{c(5), false}}), 5},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    ASSERT_NE(t.e, nullptr);
    const int n = exp_code_count(t.e);
    std::vector<codeattribute*> code(size_t(n + 1));
    ASSERT_NE(new_lopt2_cattrs(n + 1, code.data(), m), nullptr);
    codeattribute** cursor = code.data();
    ASSERT_EQ(gen_exp_code(t.e, &cursor, 0, &code[size_t(n)]->q.first, lo), 1);
    EXPECT_EQ(cursor, code.data() + n);
    std::map<int, int32_t> locals = {{defs[0]->dst->u.data, X}, {defs[1]->dst->u.data, Y}};
    runIntCode(code.data(), n, locals);
    EXPECT_EQ(operandValue(code[size_t(n)]->q.first, *code[size_t(n)], locals), t.value);
  }
}

// A block made back from its statements marks itself (0x1000) and its loop
// (0x20000) when it holds exp or log, and, where the processor has
// conditional moves, a float compare or another one-operand double
// operation; integer work never marks them. A block of only merge and
// side-effect nodes gets one no-operation.
TEST_F(LoopGraphTest, FloatingPointBlocksMarkThemselvesAndTheirLoop) {
  FrontEndRun run(method("sum"));
  lopt* lo = firstVersion(run);
  ASSERT_NE(lo, nullptr);
  methodinformation* m = &run.minfo;
  const bool savedCmov = gStart.hasCmov;
  // One statement of a merge node and `opc`; the block and the loop made.
  struct Made {
    bbattribute bb{};
    loopinformation loop{};
  };
  auto make = [m](Made& out, uint32_t opc, int32_t tgt) {
    dagn merge{}, node{};
    merge.opc = OPC_MERGE;
    node.opc = opc;
    node.tgt = tgt;
    dagn* nodes[] = {&merge, &node};
    stmt s{};
    s.ndagn = 2;
    s.dagns = nodes;
    pdgn p{};
    p.stmts = &s;
    vinfo v{};
    v.linfo_v = &out.loop;
    return gen_block_code(&out.bb, &p, &v, m);
  };
  // Conditions: 2 ==, 3 !=, 4 <, 7 >=.
  struct Case {
    uint32_t opc;
    int32_t tgt;
    bool marksWithCmov, marksWithout;
  };
  const Case cases[] = {
      {OPC_DOP1, SUBOP_EXP, true, true},       {OPC_DOP1, SUBOP_LOG, true, true},
      {OPC_DOP1, SUBOP_NEG, true, false},      {OPC_DCMP2, 4, true, false},
      {OPC_FCMP2, 7, true, false},             {OPC_DCMP2_JMP, 2, true, false},
      {OPC_FCMP2_JMP, 3, true, false},         {OPC_IOP2, SUBOP_ADD, false, false},
      {OPC_ICMP2, 4, false, false},            {OPC_DOP2, SUBOP_ADD, false, false},
  };
  for (const Case& t : cases)
    for (bool cmov : {true, false}) {
      SCOPED_TRACE(std::to_string(t.opc) + "/" + std::to_string(t.tgt) + (cmov ? " cmov" : " no cmov"));
      gStart.hasCmov = cmov;
      Made made;
      ASSERT_EQ(make(made, t.opc, t.tgt), 1);
      ASSERT_EQ(made.bb.n_code, 1);
      EXPECT_EQ(Get_OPC(made.bb.code[0]->op), t.opc);
      const bool marks = cmov ? t.marksWithCmov : t.marksWithout;
      EXPECT_EQ((made.bb.attr & 0x1000) != 0, marks);
      EXPECT_EQ((made.loop.attr & 0x20000) != 0, marks);
    }
  gStart.hasCmov = savedCmov;
  Made made;
  ASSERT_EQ(make(made, OPC_EXTSEFF, 0), 1);
  ASSERT_EQ(made.bb.n_code, 1);
  EXPECT_EQ(made.bb.code[0]->op, OPC_OTHERS | (OTHERS_OP_NOP << 16));
  EXPECT_EQ(made.bb.attr & 0x1000, 0u);
}

// Unlinking takes the first link that matches node, kind and argument out
// of the list; a link the list does not hold ends the process, an empty
// list with the list's name.
TEST(LoopGraphLinks, UnlinkingALinkTheListDoesNotHoldEndsTheProcess) {
  dagn a{}, b{};
  dagl second{nullptr, &b, uint16_t(DAGL_ANTI << 2), 1};
  dagl first{&second, &a, uint16_t(DAGL_FLOW << 2), 0};
  EXPECT_EQ(unlink_dagl(&b, DAGL_ANTI, 1, &first), &first);
  EXPECT_EQ(first.next, nullptr);
  EXPECT_EQ(unlink_dagl(&a, DAGL_FLOW, 0, &first), nullptr);
  struct Case {
    const dagn* node;
    uint16_t kind, argno;
    dagl* list;
    const char* message;
  };
  const Case cases[] = {
      {&a, DAGL_FLOW, 0, nullptr, "assertion 'dagl' failed"},
      {&a, DAGL_ANTI, 0, &first, "LOPT2_THIS_MUST_NOT_HAPPEN"},
      {&a, DAGL_FLOW, 1, &first, "LOPT2_THIS_MUST_NOT_HAPPEN"},
      {&b, DAGL_FLOW, 0, &first, "LOPT2_THIS_MUST_NOT_HAPPEN"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    EXPECT_DEATH(unlink_dagl(k.node, k.kind, k.argno, k.list), k.message);
  }
}

// Linking one copy of an interval needs every member node's copy, with as
// many source operands as the node: a missing copy or a copy of another
// shape ends the process before any link is made.
TEST(LoopGraphLinks, AnIntervalCopyOfAnotherShapeEndsTheProcess) {
  darg twoSources[2]{}, oneSource[1]{};
  dagn q{};
  q.opc = OPC_IOP2;
  q.src = twoSources;
  q.nsrc = 2;
  dagn* members[] = {&q};
  stmt s{};
  s.ndagn = 1;
  s.dagns = members;
  pdgn node{};
  node.stmts = &s;
  s.owner = &node;
  pdgn* scc[] = {&node};
  itvl interval{};
  interval.hdr = &node;
  interval.n_cfgn_scc = 1;
  interval.cfgn_scc = scc;
  vinfo v{};
  struct Case {
    darg* src;
    int nsrc;
    bool copied;
    const char* message;
  };
  const Case cases[] = {
      {oneSource, 1, true, "assertion 'r->nsrc == q->nsrc' failed"},
      {nullptr, 0, true, "assertion 'r->nsrc == q->nsrc' failed"},
      {twoSources, 2, false, "assertion 'r != nullptr' failed"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    dagn r = q;
    r.src = k.src;
    r.nsrc = k.nsrc;
    dagn* map[] = {k.copied ? &r : nullptr};
    EXPECT_DEATH(dup_itvl_dag_links(&interval, map, nullptr, 0, &v, nullptr), k.message);
  }
}
