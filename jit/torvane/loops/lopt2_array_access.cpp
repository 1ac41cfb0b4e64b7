// Array accesses of a loop version's innermost interval: each access as a
// base array and one index expression per dimension with the size checks
// that guard it, grouped by base, and links between accesses of one shape
// whose blocks dominate one another, with the distances of their indexes
// and their cost figures; and the commoning of a repeated load of one
// element through a new local (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <climits>
#include <cstring>

namespace torvane {
namespace {

// Allocates zero-filled storage from the method's local working storage. A count of 0 is raised to
// 1, so a null result means the allocation failed; callers turn that into a 0 or null return of
// their own.
template <class T>
T* zeroed(methodinformation* minfo, uint32_t count = 1) {
  auto* p = static_cast<T*>(wmem_alloc(minfo->wsid_local, (count ? count : 1) * uint32_t(sizeof(T))));
  if (p) memset(p, 0, (count ? count : 1) * sizeof(T));
  return p;
}

// Low 32 bits of a pointer, used as hash input. Cutting off the upper bits can only crowd a
// bucket, because lookups compare the full pointers afterwards.
uint32_t address(const void* p) { return uint32_t(uintptr_t(p)); }

const dagn* firstDef(const darg& a) { return a.pred ? a.pred->node : nullptr; }
pdgn* blockOf(const dagn* d) { return d->in_stmt ? d->in_stmt->owner : nullptr; }

// The definition an array operand reads: through a copy of a reference
// that enters the loop (the quadruples copy an argument into a temporary
// before each use) to the value entering it, so that every access of that
// array has one base known before the loop.
const dagn* arrayDef(const darg& a, uint16_t* local) {
  // By default the caller gets the operand's own local and first definition. The pair changes
  // together, and only when the copy below is looked through, so the local matches the definition
  // returned.
  const dagn* def = firstDef(a);
  *local = a.u.data;
  if (!def || (def->opc != OPC_ALOAD && def->opc != OPC_AMOVE) || def->nsrc != 1) return def;
  const darg& from = def->src[0];
  // A copy is looked through only if its source is a local with exactly one reaching definition,
  // by a flow dependence, and that definition is the value entering from outside. With a second
  // definition the array could differ between iterations, so the copy itself stays the base.
  if (unitClass(from.u) != MC_LOCAL || !from.pred || from.pred->next || get_dep_kind_dagl(from.pred) != DAGL_FLOW ||
      from.pred->node->opc != OPC_EXTDEF)
    return def;
  *local = from.u.data;
  return from.pred->node;
}

// The definition term of the array an access's operand 0 reads.
term* arrayTerm(const dagn* access, vinfo* v, methodinformation* minfo) {
  uint16_t local = 0;
  const dagn* def = arrayDef(access->src[0], &local);
  if (!def) return nullptr;
  return get_def_term(v, minfo, const_cast<dagn*>(def), local);
}

// Sums the base and the non-constant index terms, so a[i] and a[i+1] hash alike while a[i] and
// a[j] normally do not. Being a sum, the result does not depend on the order of the terms.
uint32_t lainfoHash(const lainfo* la) {
  uint32_t h = address(la->base);
  for (int i = 0; i < la->ndim; ++i)
    for (int t = 0; t < la->idx[i]->n_term; ++t)
      if (la->idx[i]->terms[t]->kind != TERM_CONST) h += address(la->idx[i]->terms[t]);
  return h;
}

// Tells whether a reference load only leads to a further dimension, as the load of a[i] does
// within a[i][j]. Such a load gets no entry of its own, since build() reaches it from the outer
// access. The test against d itself ignores a load that feeds its own array operand.
bool isInnerStep(const dagn* d) {
  if (value_kind_dagn(d) != LKIND_A || !d->dst) return false;
  for (const dagl* l = d->dst->succ; l; l = l->next)
    if (get_dep_kind_dagl(l) == DAGL_FLOW && l->argno == 0 && (l->node->attr & DAGN_ARRAY) && l->node != d)
      return true;
  return false;
}

// Walks the innermost interval once, turning accesses into lainfo records and size checks into
// table entries, then links the accesses inside each graph. The results live in the vinfo, where
// the cost and commoning passes pick them up. The int methods return 1 on success, including when
// there was nothing to do, and 0 when a step failed.
class Detection {
 public:
  Detection(vinfo* v, methodinformation* minfo) : v_(v), minfo_(minfo) {}
  int run();

 private:
  lainfo* build(dagn* d);
  int registerSizeCheck(dagn* d);
  void findSizeChecks(lainfo* la);
  int place(lainfo* la);
  int links();
  // Accepts dominance in either direction, or a shared block. Which access becomes the earlier end
  // of a link is decided by list order in links(), not here. An access without a block dominates
  // nothing.
  bool dominatesEither(const dagn* a, const dagn* b) const {
    const pdgn* x = blockOf(a);
    const pdgn* y = blockOf(b);
    if (!x || !y) return false;
    return x == y || does_dominate_vinfo(x, y, v_) || does_dominate_vinfo(y, x, v_);
  }

  vinfo* v_;
  methodinformation* minfo_;
};

// Works backwards from the element access through operand 0. For a[i][j], d is the element access
// and its operand 0 comes from the load of a[i], so n becomes 2, acc[1] is d and acc[0] is the row
// load, whose own array gives the base.
lainfo* Detection::build(dagn* d) {
  int n = 1;
  for (const dagn* at = d; at->nsrc > 0;) {
    const dagn* def = firstDef(at->src[0]);
    // The walk ends at the first definition that is not an array access; a node that defines its
    // own array operand must also end it, or the loop would never finish.
    if (!def || !(def->attr & DAGN_ARRAY) || def == at) break;
    ++n;
    at = def;
  }
  lainfo* la = zeroed<lainfo>(minfo_);
  if (!la) return nullptr;
  la->ndim = n;
  la->idx = zeroed<exp*>(minfo_, uint32_t(n));
  la->acc = zeroed<dagn*>(minfo_, uint32_t(n));
  la->sz = zeroed<dagn*>(minfo_, uint32_t(n));
  if (!la->idx || !la->acc || !la->sz) return nullptr;
  dagn* at = d;
  for (int k = n - 1; k >= 0; --k) {
    la->acc[k] = at;
    JIT_CHECK(at->nsrc >= 2);
    if (!(la->idx[k] = value_darg(&at->src[1], v_, minfo_))) return nullptr;
    if (k > 0) at = const_cast<dagn*>(firstDef(at->src[0]));
  }
  if (!(la->base = arrayTerm(la->acc[0], v_, minfo_))) return nullptr;
  // The value kind sits from bit 8 upwards, under LAINFO_KIND; the commoning code compares it in
  // that shifted form.
  la->attr = ((d->attr & DAGN_WRITES) ? LAINFO_WRITE : 0) | (uint32_t(value_kind_dagn(d)) << 8);
  // Ids are handed out densely because links() uses them as indexes into an array of n_lainfo
  // counters.
  la->id = v_->n_lainfo++;
  return la;
}

// Files a size check under the array whose length it reads and the index it tests. Operand 0 is
// the index and operand 1 the length. A check whose length does not come straight from an
// array-length node with a known array is passed over with 1, which is not a failure.
int Detection::registerSizeCheck(dagn* d) {
  if (d->nsrc < 2) return 1;
  const dagn* len = firstDef(d->src[1]);
  if (!len || len->opc == OPC_MERGE || len->opc != OPC_ARRAYLENGTH || len->nsrc < 1) return 1;
  uint16_t local = 0;
  const dagn* array = arrayDef(len->src[0], &local);
  if (!array || array->opc == OPC_MERGE) return 1;
  auto* e = zeroed<size_check_entry>(minfo_);
  if (!e) return 0;
  e->base = get_def_term(v_, minfo_, const_cast<dagn*>(array), local);
  e->idx = value_darg(&d->src[0], v_, minfo_);
  if (!e->base || !e->idx) return 0;
  e->node = d;
  lopt2_hash_tbl& t = v_->sizecheck_tbl;
  if (!t.buckets || t.size == 0) return 1;
  // New entries go to the head of the chain, so a lookup finds the check met last when several
  // match.
  auto*& head = reinterpret_cast<size_check_entry*&>(t.buckets[(address(e->base) + address(e->idx)) % t.size]);
  e->next = head;
  head = e;
  return 1;
}

// Fills sz for the dimensions whose check is already in the table. Because run() calls this as
// soon as an access is built, a check met later in the walk is not found. A slot without a match
// stays null.
void Detection::findSizeChecks(lainfo* la) {
  const lopt2_hash_tbl& t = v_->sizecheck_tbl;
  if (!t.buckets || t.size == 0) return;
  for (int k = 0; k < la->ndim; ++k) {
    uint16_t local = 0;
    // Each dimension has its own array: for a[i][j], dimension 0 looks under a and dimension 1
    // under the row loaded from a[i].
    const dagn* def = arrayDef(la->acc[k]->src[0], &local);
    term* base = def ? find_def_term(v_, def) : nullptr;
    if (!base) continue;
    auto* e = reinterpret_cast<size_check_entry*>(t.buckets[(address(base) + address(la->idx[k])) % t.size]);
    // The index must be the very same exp object, not merely one of equal content.
    for (; e; e = e->next)
      if (e->idx == la->idx[k] && e->base == base) {
        la->sz[k] = e->node;
        break;
      }
  }
}

// Picks a bucket by base and variable terms, then a graph in it by base alone. Accesses to one
// array with different variables therefore usually end up in separate graphs, and links() never
// pairs across graphs. New records go to the head, so infos runs from the access met last to the
// one met first.
int Detection::place(lainfo* la) {
  lopt2_hash_tbl& t = v_->aagraph_tbl;
  auto*& head = reinterpret_cast<array_access_graph*&>(t.buckets[lainfoHash(la) % t.size]);
  for (array_access_graph* g = head; g; g = g->next)
    if (g->base == la->base) {
      la->next = g->infos;
      g->infos = la;
      return 1;
    }
  auto* g = zeroed<array_access_graph>(minfo_);
  if (!g) return 0;
  g->base = la->base;
  g->infos = la;
  g->next = head;
  head = g;
  // The array has room for n_dagn graphs, and an access opens at most one.
  v_->aagraphs[v_->n_aagraph++] = g;
  return 1;
}

// Pairs the accesses of each graph, then gives both ends an array of their links. This takes
// separate passes because the size of that array, nedges, is known only once the pairing is done.
int Detection::links() {
  int made = 0, infos = 0;
  for (int g = 0; g < v_->n_aagraph; ++g) {
    array_access_graph* graph = v_->aagraphs[g];
    for (lainfo* p = graph->infos; p; p = p->next, ++infos)
      for (lainfo* q = p->next; q; q = q->next) {
        // Only accesses of one value kind and the same number of dimensions can be compared index
        // by index; loads and stores may be paired here, and commoning filters out the stores
        // later.
        if ((p->attr & LAINFO_KIND) != (q->attr & LAINFO_KIND) || p->ndim != q->ndim || p->base != q->base) continue;
        // One-dimensional accesses with two different single-term indexes, such as a[3] and a[5],
        // get no link. Two accesses that share one index expression still do.
        if (p->ndim == 1 && p->idx[0]->n_term == 1 && q->idx[0]->n_term == 1 && p->idx[0] != q->idx[0]) continue;
        if (!dominatesEither(p->acc[p->ndim - 1], q->acc[q->ndim - 1])) continue;
        auto* l = zeroed<array_access_link>(minfo_);
        if (!l || !(l->dist = zeroed<exp*>(minfo_, uint32_t(p->ndim)))) return 0;
        // Since infos runs backwards, p was met after q in the walk: dec is the later access and
        // anc the earlier one.
        l->dec = p;
        l->anc = q;
        l->ndist = p->ndim;
        for (int i = 0; i < p->ndim; ++i)
          if (!(l->dist[i] = diff_exp(v_, minfo_, q->idx[i], p->idx[i]))) return 0;
        // INT_MAX and INT_MIN mean "not computed yet"; the dump leaves such figures out until
        // compute_array_access_costs() has set them.
        l->fwd = l->fwd_copy = INT_MAX;
        l->gain = INT_MIN;
        l->id = v_->n_aalink++;
        ++p->nedges;
        ++q->nedges;
        // At the head: the list runs by the later end in the order the walk
        // met it, then by the earlier end, so that an access that takes an
        // earlier value is never itself the source of a later one.
        l->next = graph->links;
        graph->links = l;
        ++made;
      }
  }
  if (made == 0 || infos == 0) return 1;
  for (int g = 0; g < v_->n_aagraph; ++g)
    for (lainfo* p = v_->aagraphs[g]->infos; p; p = p->next)
      if (p->nedges > 0 && !(p->link = zeroed<array_access_link*>(minfo_, uint32_t(p->nedges)))) return 0;
  // One cursor per access, indexed by id, counts the slots already filled in its link array; the
  // closing check compares it with nedges.
  auto* filled = zeroed<int32_t>(minfo_, uint32_t(v_->n_lainfo));
  if (!filled) return 0;
  for (int g = 0; g < v_->n_aagraph; ++g)
    for (array_access_link* l = v_->aagraphs[g]->links; l; l = l->next)
      for (lainfo* end : {l->dec, l->anc}) end->link[filled[end->id]++] = l;
  for (int g = 0; g < v_->n_aagraph; ++g)
    for (lainfo* p = v_->aagraphs[g]->infos; p; p = p->next)
      JIT_CHECK_TEXT(filled[p->id] == p->nedges, "n_edges[id_lainfo (lainfo)] == (unsigned long) nedges_lainfo (lainfo)");
  return 1;
}

int Detection::run() {
  // Leaving here also keeps the table size above zero, which place() needs for its modulo.
  if (v_->n_dagn == 0) return 1;
  FILE* trace = minfo_->channels[CH_IL];
  jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Array Access Detection "
                     "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  v_->aagraph_tbl.size = uint32_t(v_->n_dagn);
  v_->aagraph_tbl.buckets = zeroed<node_cell*>(minfo_, uint32_t(v_->n_dagn));
  v_->aagraphs = zeroed<array_access_graph*>(minfo_, uint32_t(v_->n_dagn));
  if (!v_->aagraph_tbl.buckets || !v_->aagraphs) return 0;
  v_->n_aagraph = 0;
  // Without loops there is no interval to look at. The empty graph list set up above still lets
  // the later passes run over nothing.
  if (v_->depth == 0) return 1;
  const itvl* inner = v_->itvl_btm_up[0];
  for (int k = 0; k < inner->n_cfgn_scc; ++k)
    for (const stmt* s = inner->cfgn_scc[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        dagn* d = s->dagns[m];
        if (d->attr & DAGN_ARRAY) {
          // Row loads are skipped because the access using them covers them.
          if (d->nsrc < 2 || isInnerStep(d)) continue;
          lainfo* la = build(d);
          if (!la || !place(la)) return 0;
          findSizeChecks(la);
        } else if (d->opc == OPC_SIZECHECK || d->opc == OPC_SIZECHECK_RANGE) {
          if (!registerSizeCheck(d)) return 0;
        }
      }
  // Linking has to wait for the full walk, since it relies on the finished order of the infos
  // lists.
  if (!links()) return 0;
  for (int g = 0; g < v_->n_aagraph; ++g) dump_array_access_graph(v_->aagraphs[g], trace);
  return 1;
}

// The cost of an index expression.
int expCost(const exp* e) {
  int variable = 0;
  for (int t = 0; t < e->n_term; ++t) variable += e->terms[t]->kind != TERM_CONST;
  return (e->n_term > 2 || variable > 1) ? variable : 1;
}

// Zero is represented as a single constant term of value 0; an expression with no terms does not
// count as zero.
bool isZero(const exp* e) {
  return e->n_term == 1 && e->terms[0]->kind == TERM_CONST && e->terms[0]->cnst == 0;
}

}  // namespace

int detect_array_accesses(vinfo* v, methodinformation* minfo, lopt*) { return Detection(v, minfo).run(); }

// Must run after detection. An access costs its index costs plus one for each dimension beyond the
// first, and bcst is one more: a[i][j] gets 1+1+1 = 3 and bcst 4, a[i+j] gets 2 and 3.
void compute_array_access_costs(vinfo* v, methodinformation*) {
  for (int g = 0; g < v->n_aagraph; ++g) {
    array_access_graph* graph = v->aagraphs[g];
    for (lainfo* la = graph->infos; la; la = la->next) {
      la->scst = la->ndim - 1;
      for (int i = 0; i < la->ndim; ++i) la->scst += expCost(la->idx[i]);
      la->bcst = la->scst + 1;
    }
    for (array_access_link* l = graph->links; l; l = l->next) {
      // Leading dimensions at distance zero are free, but the last one is always counted. For
      // a[i][j] and a[i][j+1] only the second dimension remains, so fwd is (1+1)-1 = 1, and with
      // both scst at 3 the gain is 2. If the first index differs instead, both dimensions count:
      // fwd is 3 and the gain 0.
      int i = 0;
      while (i < l->ndist - 1 && isZero(l->dist[i])) ++i;
      int fwd = 0;
      for (; i < l->ndist; ++i) fwd += expCost(l->dist[i]) + 1;
      l->fwd = l->fwd_copy = fwd - 1;
      const int a = l->anc->scst - l->fwd, b = l->dec->scst - l->fwd;
      l->gain = a > b ? a : b;
    }
  }
}

void dump_lainfo(const lainfo* la, FILE* trace) {
  const uint32_t a = la->attr;
  // The kind picks its letter from a nine-letter string; the modulo keeps the index inside it.
  jit_fprintf(trace, " [%3d(%2d) %c%c%c%c%c%c%c]", la->id, la->ndim, "IBSCUALFD"[((a & LAINFO_KIND) >> 8) % 9],
              (a & LAINFO_WRITE) ? 'W' : 'R', (a & 0x2) ? 'V' : '-', (a & 0x4) ? 'A' : '-',
              (a & LAINFO_SOURCE) ? 'r' : '-', (a & LAINFO_REPLACED) ? 'c' : '-', (a & 0x40) ? 'C' : '-');
  if (la->base) {
    jit_fprintf(trace, " base ");
    print_term(la->base, trace);
  }
  if (la->acc) {
    jit_fprintf(trace, " acc [");
    for (int i = 0; i < la->ndim; ++i) jit_fprintf(trace, " %d", la->acc[i]->id);
    jit_fprintf(trace, "]");
  }
  if (la->sz) {
    jit_fprintf(trace, " sz [");
    // A star marks a dimension for which no size check was found.
    for (int i = 0; i < la->ndim; ++i)
      if (la->sz[i])
        jit_fprintf(trace, " %d", la->sz[i]->id);
      else
        jit_fprintf(trace, " *");
    jit_fprintf(trace, "]");
  }
  if (la->idx) {
    jit_fprintf(trace, " idx [");
    for (int i = 0; i < la->ndim; ++i) {
      if (i) jit_fprintf(trace, ", ");
      print_exp(la->idx[i], trace);
    }
    jit_fprintf(trace, "]");
  }
  if (la->scst != INT_MAX) jit_fprintf(trace, " scst %d", la->scst);
  if (la->bcst != INT_MAX) jit_fprintf(trace, " bcst %d", la->bcst);
  if (la->gain != INT_MIN) jit_fprintf(trace, " gain %d", la->gain);
  if (la->nedges > 0 && la->link) {
    jit_fprintf(trace, " link [");
    for (int i = 0; i < la->nedges; ++i) jit_fprintf(trace, " %d", la->link[i]->id);
    jit_fprintf(trace, "]");
  }
  jit_fprintf(trace, "\n");
}

// Prints the link from the later access to the earlier one, by their ids.
void dump_aalink(const array_access_link* l, FILE* trace) {
  jit_fprintf(trace, " [%3d %c%c%c] (%3d) -> (%3d)", l->id, (l->attr & 0x1) ? 'A' : '-',
              (l->attr & AALINK_COMMONED) ? 'V' : '-', (l->attr & 0x4) ? 'C' : '-', l->dec->id, l->anc->id);
  jit_fprintf(trace, " dist [");
  for (int i = 0; i < l->ndist; ++i) {
    if (i) jit_fprintf(trace, ", ");
    print_exp(l->dist[i], trace);
  }
  jit_fprintf(trace, "]");
  if (l->fwd != INT_MAX) jit_fprintf(trace, " fwd %d", l->fwd);
  if (l->gain != INT_MIN) jit_fprintf(trace, " gain %d", l->gain);
  jit_fprintf(trace, "\n");
}

void dump_array_access_graph(const array_access_graph* g, FILE* trace) {
  jit_fprintf(trace, "aaaaaaaaaaaaaaaaaaa Array Access Graph (base = ");
  print_term(g->base, trace);
  jit_fprintf(trace, ") aaaaaaaaaaaaaaaaaaa\n");
  jit_fprintf(trace, "array_access_info:\n");
  for (const lainfo* la = g->infos; la; la = la->next) dump_lainfo(la, trace);
  jit_fprintf(trace, "array_access_link:\n");
  for (const array_access_link* l = g->links; l; l = l->next) dump_aalink(l, trace);
  jit_fprintf(trace, "virtual_node:\n");
  for (const lainfo* la = g->virtual_nodes; la; la = la->next) dump_lainfo(la, trace);
}

}  // namespace torvane

// ------------------------------------------------------------ value commoning

namespace torvane {

// Tells whether a value is used solely inside its own interval and iteration. A use carried around
// the loop, at a merge, by an external use or in another interval makes it 0; a value without uses
// gives 1. replaceCommonedLoads() depends on this before it renames the local a value is written
// to.
int is_itvl_local_value(const dagn* d) {
  if (!d->dst || !d->dst->succ) return 1;
  const itvl* own = d->in_stmt && d->in_stmt->owner ? d->in_stmt->owner->itvl : nullptr;
  for (const dagl* l = d->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW) continue;
    const dagn* u = l->node;
    if ((l->attr & DAGL_CARRIED) || u->opc == OPC_EXTUSE || u->opc == OPC_MERGE) return 0;
    const itvl* at = u->in_stmt && u->in_stmt->owner ? u->in_stmt->owner->itvl : nullptr;
    if (at != own) return 0;
  }
  return 1;
}

namespace {

// The last step of the chain touches the element; the steps before it load rows.
dagn* elementOf(const lainfo* la) { return la->acc[la->ndim - 1]; }

// True when both accesses name the same element, with distance zero in every dimension. A link
// without distances is refused rather than taken as equal.
bool allZero(const array_access_link* l) {
  if (l->ndist == 0) return false;
  for (int i = 0; i < l->ndist; ++i) {
    const exp* e = l->dist[i];
    if (e->n_term != 1 || e->terms[0]->kind != TERM_CONST || e->terms[0]->cnst != 0) return false;
  }
  return true;
}

// The node before `d` in the side-effect order: its predecessor, or the
// side-effect node that ends the block before it; none at the start.
dagn* earlierEffect(const dagn* d, const vinfo* v) {
  if (d->seff_pred) return d->seff_pred->node;
  const pdgn* block = d->in_stmt ? d->in_stmt->owner : nullptr;
  JIT_CHECK_TEXT(block && block->rpo > 0, "idx > 0");
  // Steps to the block numbered one lower in reverse postorder, whether or not it branches to this
  // one. That way the walk also sees stores on side paths between two accesses. A null result ends
  // the walk in findCommonablePairs(), and the pair is then not commoned.
  return v->cfgn_rpo[block->rpo - 1]->seff_node;
}

// Marks pairs of loads where the later one can reuse the earlier value. For each link it walks the
// side effects backwards from the later load and gives up at anything that might change the
// element. It changes no code, but leaves flags and alias entries for replaceCommonedLoads().
int findCommonablePairs(array_access_graph* g, vinfo* v, methodinformation* minfo, lopt* lo) {
  if (!is_invariant_term(g->base, v, lo) || v->n_cfgn == 0) return 1;
  FILE* trace = minfo->channels[CH_IL];
  for (array_access_link* l = g->links; l; l = l->next) {
    if ((l->dec->attr & LAINFO_WRITE) || (l->anc->attr & LAINFO_WRITE) || !allZero(l)) continue;
    const dagn* target = elementOf(l->anc);
    const uint32_t kind = l->dec->attr & LAINFO_KIND;
    alias_ent* aliases = nullptr;
    bool reached = false;
    const pdgn* from = blockOf(elementOf(l->dec));
    // A dominating block comes earlier in reverse postorder, so the backward walk gets to the
    // target's block before it runs out of blocks.
    JIT_CHECK(blockOf(target) == from || does_dominate_vinfo(blockOf(target), from, v));
    for (dagn* d = earlierEffect(elementOf(l->dec), v); d; d = earlierEffect(d, v)) {
      if (d == target) {
        reached = true;
        break;
      }
      // A call may store into the array, so no value is reused across it.
      if (d->attr & DAGN_INVOKE) break;
      // Only stores of the same value kind matter. One to the same base ends the walk; one to
      // another loop-invariant array is allowed for one-dimensional accesses, on condition that a
      // test proves the two arrays distinct, and its array is noted for that test.
      if ((d->attr & DAGN_ARRAY) && (d->attr & DAGN_WRITES) && (uint32_t(value_kind_dagn(d)) << 8) == kind) {
        if (l->ndist > 1 || d->nsrc == 0 || !d->src[0].pred) break;
        // The store's array seen by the rule that gave the graph its base,
        // so a store through a copy of the same array is that array.
        term* t = arrayTerm(d, v, minfo);
        if (!t) return 0;
        if (t == g->base || !is_invariant_term(t, v, lo)) break;
        alias_ent* a = new_alias_ent(minfo);
        if (!a) return 0;
        a->base = t;
        append_alias_ent(&aliases, a);
      }
    }
    // Take three loads x1, x2, x3 of one element. The list holds x2-x1, x3-x1, x3-x2 in that
    // order, so x2 and x3 both take their value from x1, and the last link is dropped here because
    // x2 is already replaced.
    if (!reached || (l->anc->attr & LAINFO_REPLACED)) continue;
    l->anc->attr |= LAINFO_SOURCE;
    l->dec->attr |= LAINFO_REPLACED;
    l->attr |= AALINK_COMMONED;
    l->aliases = aliases;
    dump_aalink(l, trace);
  }
  return 1;
}

uint32_t moveOfKind(int kind) {
  switch (kind) {
    case LKIND_I: case LKIND_B: case LKIND_S: case LKIND_C: case LKIND_U: return OPC_IMOVE;
    case LKIND_A: return OPC_AMOVE;
    case LKIND_L: return OPC_LMOVE;
    case LKIND_F: return OPC_FMOVE;
    case LKIND_D: return OPC_DMOVE;
    default: JIT_CHECK_TEXT(false, "LOPT2_THIS_MUST_NOT_HAPPEN"); return OPC_IMOVE;
  }
}

// Carries out the marked pairs. Each source load gets one new local, and the loads it replaces
// either disappear, with their users reading that local, or turn into a move from it.
int replaceCommonedLoads(array_access_graph* g, vinfo* v, methodinformation* minfo, lopt* lo) {
  for (lainfo* q = g->infos; q; q = q->next) {
    if (!(q->attr & LAINFO_SOURCE)) continue;
    dagn* source = elementOf(q);
    // The source's old local is no longer written after the renaming below, so a value needed
    // outside the interval rules it out; its pairs are then left as they are.
    if (!is_itvl_local_value(source) || !source->dst) continue;
    const int a = lopt_new_local(int((q->attr & LAINFO_KIND) >> 8), lo);
    source->dst->u.data = uint16_t(a);
    // Its own users read the new local too: the value no longer goes to
    // the old one.
    for (const dagl* u = source->dst->succ; u; u = u->next)
      if (get_dep_kind_dagl(u) == DAGL_FLOW && u->argno < u->node->nsrc) u->node->src[u->argno].u.data = uint16_t(a);
    for (int k = 0; k < q->nedges; ++k) {
      array_access_link* l = q->link[k];
      // A source's link array also holds uncommoned links and may hold links where it is the later
      // end; neither is handled here.
      if (!(l->attr & AALINK_COMMONED) || l->anc != q) continue;
      lainfo* r = l->dec;
      alias_ent* aliases = l->aliases;
      l->aliases = nullptr;
      // Each entry may move onto a test's own list (its next is cut there),
      // so the walk takes the next entry first: every store gets its test.
      for (alias_ent *e = aliases, *next = nullptr; e; e = next) {
        next = e->next;
        int local = -1;
        if (!add_alias_test(e, q->base, &local, v, minfo, lo)) return 0;
        // A local below zero means there is no new local to read the array from. Otherwise both
        // loads switch to it.
        if (local < 0) continue;
        if (!redirect_array_operand(elementOf(r), local, v, minfo) ||
            !redirect_array_operand(elementOf(l->anc), local, v, minfo))
          return 0;
      }
      // The replaced load no longer needs its checks, but one shared with the source is kept
      // because it still guards the source's load.
      for (int j = 0; j < r->ndim; ++j)
        if (r->sz[j] && r->sz[j] != q->sz[j] && !remove_dagn(r->sz[j], v, minfo)) return 0;
      dagn* e = elementOf(r);
      if (!e->dst) continue;
      if (is_itvl_local_value(e)) {
        for (const dagl* u = e->dst->succ; u; u = u->next) {
          if (get_dep_kind_dagl(u) != DAGL_FLOW || u->argno >= u->node->nsrc) continue;
          u->node->src[u->argno].u.data = uint16_t(a);
          if (!link_flow(source, u->node, u->argno, (u->attr & DAGL_CARRIED) != 0, v, minfo)) return 0;
        }
        // The old links are cut only after the loop, since it is walking that very list.
        unlink_darg(e->dst, e);
      } else {
        // The value is also needed elsewhere, so the node stays and keeps writing its old local,
        // now as a move. Its old operands are unlinked before src is overwritten; otherwise the
        // definitions of array and index would still list this node as a user.
        for (int s = 0; s < e->nsrc; ++s) unlink_darg(&e->src[s], e);
        e->opc = moveOfKind(value_kind_dagn(e));
        darg* slot = new_dargs(1, v, minfo);
        if (!slot) return 0;
        slot->u.tag = uint16_t(source->dst->u.tag & 0xFF);  // its memory class and type
        slot->u.data = uint16_t(a);
        e->src = slot;
        e->nsrc = 1;
        if (!link_flow(source, e, 0, 0, v, minfo)) return 0;
      }
      // In both cases the node no longer loads from memory, so it leaves the side-effect order.
      if (!splice_out_seff(e, v, minfo)) return 0;
    }
  }
  return 1;
}

}  // namespace

// Needs the graphs and links from detection. Each graph is marked and rewritten before the next
// one is looked at, and a failure in either step stops the pass with 0.
int value_commoning(vinfo* v, methodinformation* minfo, lopt* lo) {
  jit_fprintf(minfo->channels[CH_IL], "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Very Very Simple Value Commoning "
                                      "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  for (int g = 0; g < v->n_aagraph; ++g)
    if (!findCommonablePairs(v->aagraphs[g], v, minfo, lo) || !replaceCommonedLoads(v->aagraphs[g], v, minfo, lo))
      return 0;
  return 1;
}

}  // namespace torvane
