// The loop optimiser's graph: record pools and link builders, the first
// version of a loop region built from its blocks and quadruples, and the
// version dump (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>
#include <string>
#include <utility>

namespace torvane {
namespace {

// n consecutive zeroed records of one pool; a new chunk when they do not fit
// behind the current one (the chunk size grows to n first when n is larger).
void* poolTake(lopt2_pool& pool, uint32_t recordSize, uint32_t n, methodinformation* minfo) {
  // Opening a new chunk leaves the old one where it is, so records already handed out never move,
  // and the old tail is wasted. With size 8, next 6 and n 3, 6 + 3 exceeds 8 and two slots stay
  // unused. Growing size here is harmless to a live chunk: next is then at least 1, so next + n
  // exceeds the new size and the old chunk is not used again. A caller that raises size itself
  // must do it before the pool's first take.
  JIT_CHECK(n > 0);
  if (pool.size < n) pool.size = n;
  if (!pool.base || pool.next + n > pool.size) {
    pool.base = static_cast<uint8_t*>(wmem_alloc(minfo->wsid_local, pool.size * recordSize));
    if (!pool.base) return nullptr;
    pool.next = 0;
  }
  void* record = pool.base + pool.next * recordSize;
  pool.next += n;
  memset(record, 0, n * recordSize);
  return record;
}

// No constructor runs: T has to be a plain record for which all-zero bytes are a valid empty
// state.
template <class T>
T* take(lopt2_pool& pool, methodinformation* minfo, uint32_t n = 1) {
  return static_cast<T*>(poolTake(pool, sizeof(T), n, minfo));
}

}  // namespace

// ------------------------------------------------------------ records

void* lopt2_pool_take(lopt2_pool& pool, uint32_t recordSize, uint32_t n, methodinformation* minfo) {
  return poolTake(pool, recordSize, n, minfo);
}

// The zeroed version starts with empty pools of size 0, so a pool whose size is not set afterwards
// grows only to the largest request made of it.
vinfo* new_vinfo(lopt* lo) {
  auto* v = static_cast<vinfo*>(wmem_alloc(lo->minfo->wsid_local, sizeof(vinfo)));
  if (!v) return nullptr;
  memset(v, 0, sizeof *v);
  v->id = lo->n_vinfo++;
  lopt2_append(&lo->versions_lopt, v);
  return v;
}

// Ids run densely from 0 and serve as indexes into the bit vectors and the per-node arrays below.
// Those are sized from n_pdgn when they are computed, so a node made later has no place in them
// until they are computed again.
pdgn* new_pdgn(vinfo* v, methodinformation* minfo) {
  pdgn* n = take<pdgn>(v->pdgn_pool, minfo);
  if (n) n->id = v->n_pdgn++;
  return n;
}

// The node keeps its own bit positions for these flags, and their order differs from the block's:
// attr2 0x280 becomes 0x2 | 0x10 = 0x12, while attr2 0x40 becomes 0x20.
pdgn* new_pdgn_for_bb(bbattribute* bb, vinfo* v, methodinformation* minfo) {
  pdgn* n = new_pdgn(v, minfo);
  if (!n) return nullptr;
  if (bb->attr & BBATTR_FLAG_8000000) n->attr |= 0x1;
  if (bb->attr2 & 0x80) n->attr |= 0x2;
  if (bb->attr2 & 0x100) n->attr |= 0x8;
  if (bb->attr2 & 0x200) n->attr |= 0x10;
  if (bb->attr2 & 0x40) n->attr |= 0x20;
  n->mb = bb->mcontext;
  n->bb = bb;
  return n;
}

stmt* new_stmt(vinfo* v, methodinformation* minfo) {
  stmt* s = take<stmt>(v->stmt_pool, minfo);
  if (s) s->id = v->n_stmt++;
  return s;
}

dagn* new_dagn(vinfo* v, methodinformation* minfo) {
  dagn* d = take<dagn>(v->dagn_pool, minfo);
  if (d) d->id = v->n_dagn++;
  return d;
}

// The slots are adjacent in memory, so callers may index from the first one. argno is preset to
// the index; new_dagn_for_quad renumbers the source slots afterwards.
darg* new_dargs(int n, vinfo* v, methodinformation* minfo) {
  JIT_CHECK(n > 0);
  darg* a = take<darg>(v->darg_pool, minfo, uint32_t(n));
  if (!a) return nullptr;
  for (int k = 0; k < n; ++k) a[k].argno = uint16_t(k);
  return a;
}

// The copied unit may come from an operand list, so its next pointer is cut; slots are reached by
// index and not through that chain. Every literal operand of one quadruple gets the same
// immediate, and without a quadruple the value is 0.
void init_darg(darg* a, const unit* u, const codeattribute* quad) {
  a->u = *u;
  a->u.next = nullptr;
  const uint16_t c = unitClass(*u);
  a->lit = (quad && (c == MC_IdxLITERAL || c == MC_GENCONST)) ? quad->q.imm : 0;
}

// Duplicates are kept. gen_pdg calls this once for each exit link, so a block with two ways out of
// the region stands twice in the version's exits.
int append_node_cell(node_cell** list, void* node, methodinformation* minfo) {
  auto* cell = static_cast<node_cell*>(wmem_alloc(minfo->wsid_local, sizeof(node_cell)));
  if (!cell) return 0;
  cell->next = nullptr;
  cell->node = node;
  lopt2_append(list, cell);
  return 1;
}

namespace {

// A paired link: to's entry appended to from's successor list, from's to
// to's predecessor list, both with the label and attributes.
int linkPair(pdgn* from, pdgl** succs, pdgn* to, pdgl** preds, int label, uint16_t attr, vinfo* v,
             methodinformation* minfo) {
  pdgl* succ = take<pdgl>(v->pdgl_pool, minfo);
  pdgl* pred = take<pdgl>(v->pdgl_pool, minfo);
  // Both records are taken before either list is touched, so a failure leaves no link with only
  // one half.
  if (!succ || !pred) return 0;
  succ->node = to;
  pred->node = from;
  succ->label = pred->label = uint16_t(label);
  succ->attr = pred->attr = attr;
  lopt2_append(succs, succ);
  lopt2_append(preds, pred);
  return 1;
}

}  // namespace

// gen_pdg passes the successor's index in the block as the label and 0 for back_edge; the back
// edges of the region are found later by the walk in compute_rpo.
int link_cf(pdgn* from, pdgn* to, int label, int back_edge, vinfo* v, methodinformation* minfo) {
  return linkPair(from, &from->cf_succ, to, &to->cf_pred, label, back_edge ? PDGL_BACK_EDGE : 0, v, minfo);
}

// All exits lead to the single term node, which must therefore exist already, and the real target
// block is kept only in exit_bb.
int link_exit(pdgn* from, bbattribute* outside, int label, vinfo* v, methodinformation* minfo) {
  if (!link_cf(from, v->term, label, 0, v, minfo)) return 0;
  // link_cf has just appended the pair, so the new entry is the last one of each list. Earlier
  // links from the same node to term must keep their own exit_bb.
  for (pdgl* l = from->cf_succ; l; l = l->next)
    if (!l->next) {
      l->attr |= PDGL_EXIT;
      l->exit_bb = outside;
    }
  for (pdgl* l = v->term->cf_pred; l; l = l->next)
    if (!l->next) {
      l->attr |= PDGL_EXIT;
      l->exit_bb = outside;
    }
  return 1;
}

// ------------------------------------------------------------ orders

namespace {

uint32_t* newBitvec(int n, methodinformation* minfo) {
  // An empty vector still gets one word, so a null result means only that memory ran out.
  const uint32_t bytes = lopt2_bitvec_words(uint32_t(n)) * 4;
  auto* v = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, bytes ? bytes : 4));
  if (v) memset(v, 0, bytes ? bytes : 4);
  return v;
}

// Marks the partner of the back edge from -> to in to's predecessors.
void markBackEdgePartner(pdgn* from, pdgn* to, uint16_t label) {
  // The label is compared too, because one block can reach the same target through several links,
  // and each of them has its own partner.
  pdgl* mirror = nullptr;
  for (pdgl* l = to->cf_pred; l && !mirror; l = l->next)
    if (l->node == from && l->label == label) mirror = l;
  JIT_CHECK(mirror != nullptr);  // LOPT2_THIS_MUST_NOT_HAPPEN
  mirror->attr |= PDGL_BACK_EDGE;
}

// Successor order of the walk: exit links first, then targets outside every
// interval, then targets of outer intervals before inner ones... reversed
// by the post-order, so that inner intervals come first in the result.
int successorRank(const pdgl* l) {
  // Level 0 is the innermost interval. Ranks are visited in ascending order, so a target at level
  // 2 (999998) is finished before one at level 0 (1000000) and ends up behind it once the
  // post-order is reversed. Before find_intervals has run no node has an interval, and the links
  // other than exits keep their list order.
  if (l->attr & PDGL_EXIT) return -2;
  if (!l->node->itvl) return -1;
  return 1000000 - l->node->itvl->level;
}

struct RpoWalk {
  // A depth-first walk over the successor links. visited holds every node ever entered, visiting
  // only those on the current path, and post receives each node once all its successors are done.
  vinfo* v;
  uint32_t* visited;
  uint32_t* visiting;
  pdgn** post;
  int count;
  methodinformation* minfo;

  bool visit(pdgn* node) {
    if (bb_word_bit(visited, node->id)) return true;
    bb_set_word_bit(visited, node->id);
    bb_set_word_bit(visiting, node->id);
    int n = 0;
    for (pdgl* l = node->cf_succ; l; l = l->next) ++n;
    // The recursion below may make scratch_alloc open a new area, but the old one is not freed, so
    // links stays valid until compute_rpo resets the scratch memory.
    pdgl** links = n ? static_cast<pdgl**>(scratch_alloc(v, uint32_t(n) * sizeof(pdgl*), minfo)) : nullptr;
    if (n && !links) return false;
    int k = 0;
    for (pdgl* l = node->cf_succ; l; l = l->next) links[k++] = l;
    // A stable insertion sort: the lists are a few links long.
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && successorRank(links[j - 1]) > successorRank(links[j]); --j) std::swap(links[j - 1], links[j]);
    for (int i = 0; i < n; ++i) {
      pdgl* l = links[i];
      if (l->attr & PDGL_EXIT) continue;  // term is never part of the orders
      // The target is still on the current path, so this link closes a cycle. For a path 1, 2, 3
      // with a link from 3 to 1, that link and its partner among the predecessors of 1 are both
      // marked, since later passes read the mark from either side.
      if (bb_word_bit(visiting, l->node->id)) {
        l->attr |= PDGL_BACK_EDGE;
        markBackEdgePartner(node, l->node, l->label);
      } else if (!visit(l->node)) {
        return false;
      }
    }
    post[count++] = node;
    // Taking the node off the path keeps a later link to it, from another branch that joins here,
    // from being mistaken for a back edge.
    bb_clear_word_bit(visiting, node->id);
    return true;
  }
};

// Path records of the dominator trees.
struct TreePath {
  // Records are indexed by node id and start zeroed. A root has depth 0 and no parent; a null node
  // marks term or a block the walk from entry did not reach.
  pdgn* node;
  uint32_t depth;
  TreePath* parent;
};

// The common ancestor of two path records, or none when one of them runs
// out of parents first.
TreePath* commonAncestor(TreePath* s, TreePath* d) {
  // The deeper record is lifted first, then both climb in step. With depths 3 and 1, s climbs two
  // steps before the two are compared. Two different roots at depth 0 have no parents left and
  // give the null result.
  while (s->depth > d->depth) {
    s = s->parent;
    JIT_CHECK(s != nullptr);  // stack_idom
  }
  while (d->depth > s->depth) {
    d = d->parent;
    JIT_CHECK(d != nullptr);  // stack_pred
  }
  JIT_CHECK(s->depth == d->depth);  // depth_stack (stack_idom) == depth_stack (stack_pred)
  while (s != d) {
    if (!s->parent || !d->parent) return nullptr;
    s = s->parent;
    d = d->parent;
  }
  return s;
}

// The tree lists use one record per child, unlike the paired control flow links; label and
// attributes stay 0 from the pool.
pdgl* newTreeLink(pdgn* child, vinfo* v, methodinformation* minfo) {
  pdgl* l = take<pdgl>(v->pdgl_pool, minfo);
  if (l) l->node = child;
  return l;
}

}  // namespace

// Sizes are rounded up to a multiple of 4, so 5 bytes take 8. The memory is not cleared, and
// callers that need zeroes must write them.
void* scratch_alloc(vinfo* v, uint32_t bytes, methodinformation* minfo) {
  bytes = (bytes + 3) & ~3u;
  lopt2_scratch& area = v->scratch;
  if (area.size == 0) area.size = kLopt2ScratchSize;
  // room is the real length of the current area, size the usual length of a new one. They differ
  // after an oversized request, which is why the test uses room.
  if (!area.base || area.next + bytes > area.room) {
    // A new area replaces the current one, which is abandoned; a request
    // larger than the usual size gets an area of its own size.
    area.room = bytes > area.size ? bytes : area.size;
    area.base = static_cast<uint8_t*>(wmem_alloc(minfo->wsid_local, area.room));
    if (!area.base) return nullptr;
    area.next = 0;
  }
  void* p = area.base + area.next;
  area.next += bytes;
  return p;
}

// The area is kept and the same bytes are handed out again, so no scratch pointer may be used
// after this. compute_rpo resets on entry and again at its end, so nothing in scratch memory
// survives a call to it.
void scratch_reset(vinfo* v) { v->scratch.next = 0; }

// The child is put at the front, so the children stand in the reverse of the order in which they
// were linked. A child already linked elsewhere is not taken out of its former parent's list.
int link_dom_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo) {
  pdgl* l = newTreeLink(child, v, minfo);
  if (!l) return 0;
  child->idom = parent;
  l->next = parent->dom_children;
  parent->dom_children = l;
  return 1;
}

// The children are in reverse order of linking, as in link_dom_child.
int link_pdom_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo) {
  pdgl* l = newTreeLink(child, v, minfo);
  if (!l) return 0;
  child->ipdom = parent;
  l->next = parent->pdom_children;
  parent->pdom_children = l;
  return 1;
}

// Unlike the two dominator trees, this list keeps the order in which children are linked.
int link_dfs_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo) {
  pdgl* l = newTreeLink(child, v, minfo);
  if (!l) return 0;
  child->dfs_parent = parent;
  lopt2_append(&parent->dfs_children, l);
  return 1;
}

// Control dependence uses the same paired records as control flow, in separate lists and without
// the back edge or exit attributes.
int link_cd(pdgn* from, pdgn* to, int label, vinfo* v, methodinformation* minfo) {
  return linkPair(from, &from->cd_succ, to, &to->cd_pred, label, 0, v, minfo);
}

// Only nodes reachable from entry get a place in cfgn_rpo. Term is left out because exit links are
// not followed. The back edge marks set on the way are needed by the dominator, reachability and
// interval passes, so this must run before them.
int compute_rpo(vinfo* v, methodinformation* minfo) {
  const int n = v->n_pdgn;
  if (n == 0) return 1;
  scratch_reset(v);
  RpoWalk walk{v, nullptr, nullptr, nullptr, 0, minfo};
  const uint32_t vecBytes = lopt2_bitvec_words(uint32_t(n)) * 4;
  walk.visited = static_cast<uint32_t*>(scratch_alloc(v, vecBytes, minfo));
  walk.visiting = static_cast<uint32_t*>(scratch_alloc(v, vecBytes, minfo));
  walk.post = static_cast<pdgn**>(scratch_alloc(v, uint32_t(n) * sizeof(pdgn*), minfo));
  if (!walk.visited || !walk.visiting || !walk.post) return 0;
  memset(walk.visited, 0, vecBytes);
  memset(walk.visiting, 0, vecBytes);
  if (!walk.visit(v->entry)) return 0;
  // n_cfgn can be smaller than n_pdgn. Passes that loop over cfgn_rpo use it, while arrays indexed
  // by node id need n_pdgn entries.
  v->n_cfgn = walk.count;
  v->cfgn_rpo = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(walk.count) * sizeof(pdgn*)));
  if (!v->cfgn_rpo) return 0;
  // A post-order of c, b, a becomes a, b, c with rpo 0, 1, 2. The entry finishes last and so
  // always comes first.
  for (int k = 0; k < walk.count; ++k) {
    v->cfgn_rpo[k] = walk.post[walk.count - 1 - k];
    v->cfgn_rpo[k]->rpo = k;
  }
  scratch_reset(v);
  return 1;
}

namespace {

// Dominators (forward) or post-dominators: the sets by one pass in the
// order given, the immediate (post-)dominator by the path records.
struct DominanceRun {
  vinfo* v;
  methodinformation* minfo;
  bool forward;
  // Indexed by node id and handed to the version at the end of a successful run, whereas paths
  // serves only the run itself.
  uint32_t** sets;
  TreePath* paths;

  // Empties the tree links of every ordered node, so the analysis can be repeated, and gives the
  // sets their starting values. Nodes outside cfgn_rpo keep an empty set and a path record without
  // a node.
  bool prepare() {
    const int n = v->n_pdgn;
    const uint32_t words = lopt2_bitvec_words(uint32_t(n));
    sets = static_cast<uint32_t**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(uint32_t*)));
    paths = static_cast<TreePath*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(TreePath)));
    if (!sets || !paths) return false;
    memset(paths, 0, uint32_t(n) * sizeof(TreePath));
    for (int i = 0; i < n; ++i)
      if (!(sets[i] = newBitvec(n, minfo))) return false;
    for (int k = 0; k < v->n_cfgn; ++k) {
      pdgn* node = v->cfgn_rpo[k];
      uint32_t* set = sets[node->id];
      if (forward) {
        node->idom = nullptr;
        node->dom_children = nullptr;
      } else {
        node->ipdom = nullptr;
        node->pdom_children = nullptr;
      }
      // Entry has no dominator but itself, and compute_dominators skips it, so this is already its
      // final set.
      if (forward && node == v->entry) {
        bb_set_word_bit(set, node->id);
      } else {
        // Starting full lets one pass do: a neighbour across a back edge is handled later in the
        // order, so its set is still full and the intersection with it changes nothing.
        for (uint32_t w = 0; w < words; ++w) set[w] = ~0u;
        // Bits past the last node id stay clear. With 35 nodes, 35 & 31 is 3, so the last word
        // becomes 7 and covers ids 32 to 34; with 32 nodes the last word is left full.
        if (n & 31) set[words - 1] = (1u << (n & 31)) - 1;
      }
      paths[node->id].node = node;
    }
    // Term is not in cfgn_rpo, so the loop above has not reset it.
    if (!forward) {
      v->term->ipdom = nullptr;
      v->term->pdom_children = nullptr;
    }
    return true;
  }

  // The set of node: the intersection over its neighbours, plus itself.
  void intersect(pdgn* node) {
    const uint32_t words = lopt2_bitvec_words(uint32_t(v->n_pdgn));
    uint32_t* set = sets[node->id];
    // In the post-dominator run the set of term is empty, so a block with an exit link ends up
    // with only itself in its set.
    for (const pdgl* l = forward ? node->cf_pred : node->cf_succ; l; l = l->next) {
      const uint32_t* other = sets[l->node->id];
      for (uint32_t w = 0; w < words; ++w) set[w] &= other[w];
    }
    bb_set_word_bit(set, node->id);
  }
};

}  // namespace

// Needs cfgn_rpo and the back edge marks. It returns 0 only when memory runs out; a graph it can't
// handle returns 1 with VINFO_NOT_HANDLED set, so callers must test both.
int compute_dominators(vinfo* v, methodinformation* minfo) {
  if (v->n_pdgn == 0) return 1;
  DominanceRun run{v, minfo, true, nullptr, nullptr};
  if (!run.prepare()) return 0;
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    if (node == v->entry) continue;
    run.intersect(node);
    TreePath* s = nullptr;
    for (const pdgl* l = node->cf_pred; l; l = l->next) {
      // The source of a back edge comes later in the order and has no depth or parent yet, so its
      // record can't take part.
      if (l->attr & PDGL_BACK_EDGE) continue;
      TreePath* d = &run.paths[l->node->id];
      if (!s) {
        s = d;
        continue;
      }
      // The immediate dominator is where the paths of all forward predecessors meet. If 1 branches
      // to 2 and 3 and both lead to 4, the records of 2 and 3 have depth 2 and meet in 1 at depth
      // 1, so 4 becomes a child of 1 at depth 2.
      s = commonAncestor(s, d);
      // An unreached predecessor has a root record of its own at depth 0, so it shares no ancestor
      // with a reached one. When it is the only forward predecessor, the test on s->node below
      // catches it instead.
      if (!s) {
        jit_fprintf(minfo->channels[CH_IL],
                    "I can not detect a immediate dominator. Perhaps this may not be genuine loop...\n");
        v->attr |= VINFO_NOT_HANDLED;
        return 1;
      }
    }
    if (!s) continue;
    if (!s->node) {
      // A predecessor that the walk from entry never reached.
      jit_fprintf(minfo->channels[CH_IL],
                  "I can not detect a immediate dominator. Perhaps this may not be genuine loop...\n");
      v->attr |= VINFO_NOT_HANDLED;
      return 1;
    }
    run.paths[node->id].parent = s;
    run.paths[node->id].depth = s->depth + 1;
    if (!link_dom_child(s->node, node, v, minfo)) return 0;
  }
  // Stored only after a complete run; does_dominate_vinfo answers false as long as the pointer is
  // null.
  v->dominance = run.sets;
  return 1;
}

// The mirror image of compute_dominators: the order is walked from its end, so that every forward
// successor is finished before the node itself. Having no common point is normal here and does not
// give up the region.
int compute_post_dominators(vinfo* v, methodinformation* minfo) {
  if (v->n_pdgn == 0) return 1;
  DominanceRun run{v, minfo, false, nullptr, nullptr};
  if (!run.prepare()) return 0;
  TreePath* termPath = &run.paths[v->term->id];
  for (int k = v->n_cfgn - 1; k >= 0; --k) {
    pdgn* node = v->cfgn_rpo[k];
    run.intersect(node);
    TreePath* s = nullptr;
    bool none = false;
    // A header with one exit link and one link to a plain latch shows the case of no common point:
    // term and the latch are two different roots at depth 0, so the header becomes a child of
    // term.
    for (const pdgl* l = node->cf_succ; l && !none; l = l->next) {
      if (l->attr & PDGL_BACK_EDGE) continue;
      TreePath* d = &run.paths[l->node->id];
      if (!s) {
        s = d;
        continue;
      }
      s = commonAncestor(s, d);
      if (!s) none = true;
    }
    // s is null for a block whose successor links are all back edges, such as a latch that just
    // jumps to its header.
    if (!s || none) {
      // No common successor: a child of term, at depth 0.
      if (!link_pdom_child(v->term, node, v, minfo)) return 0;
      continue;
    }
    run.paths[node->id].parent = s;
    run.paths[node->id].depth = s->depth + 1;
    // The record of term has no node. A block whose paths meet in term therefore gets a path
    // record at depth 1 but no ipdom.
    if (s != termPath && s->node && !link_pdom_child(s->node, node, v, minfo)) return 0;
  }
  v->post_dominance = run.sets;
  return 1;
}

// Bit a in the set of b means that a reaches b without taking a back edge. For 0 to 1 to 2 the set
// of 2 is {0, 1, 2}. The sets are unions, so they start empty, and one pass suffices because
// forward predecessors come first in the order.
int compute_fwd_reachable(vinfo* v, methodinformation* minfo) {
  const int n = v->n_pdgn;
  if (n == 0) return 1;
  const uint32_t words = lopt2_bitvec_words(uint32_t(n));
  auto** sets = static_cast<uint32_t**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(uint32_t*)));
  if (!sets) return 0;
  for (int i = 0; i < n; ++i)
    if (!(sets[i] = newBitvec(n, minfo))) return 0;
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    uint32_t* set = sets[node->id];
    for (const pdgl* l = node->cf_pred; l; l = l->next) {
      if (l->attr & PDGL_BACK_EDGE) continue;
      for (uint32_t w = 0; w < words; ++w) set[w] |= sets[l->node->id][w];
    }
    bb_set_word_bit(set, node->id);
  }
  v->fwd_reachable = sets;
  return 1;
}

// The set belongs to the dominated node b, and the bit tested is that of a. Every ordered node
// dominates itself, so callers that want strict dominance must compare the two.
bool does_dominate_vinfo(const pdgn* a, const pdgn* b, const vinfo* v) {
  return v->dominance && bb_word_bit(v->dominance[b->id], a->id);
}

itvl* new_itvl(methodinformation* minfo) {
  auto* i = static_cast<itvl*>(wmem_alloc(minfo->wsid_local, sizeof(itvl)));
  if (i) memset(i, 0, sizeof *i);
  return i;
}

// The position in the list is meaningful: find_intervals appends from the innermost interval
// outwards and relies on that order afterwards.
void append_itvl(itvl** list, itvl* i) { lopt2_append(list, i); }

namespace {

// Whether hdr post-dominates p.
bool postDominates(const vinfo* v, const pdgn* hdr, const pdgn* p) {
  return v->post_dominance && bb_word_bit(v->post_dominance[p->id], hdr->id);
}

// The callers return 1 after this, since giving up is not a memory failure; gen_pdg sees the
// attribute and turns it into LOPT_GIVE_UP.
bool giveUpRegion(vinfo* v, methodinformation* minfo, const char* message) {
  jit_fprintf(minfo->channels[CH_IL], "%s", message);
  v->attr |= VINFO_NOT_HANDLED;
  return true;
}

}  // namespace

// Relies on cfgn_rpo, the back edge marks and both dominance results. It collects the body of each
// back edge target, then accepts the region only if the loops form one chain, each inside the
// next. Returns 0 when memory runs out and 1 otherwise, also when it gives up.
int find_intervals(vinfo* v, methodinformation* minfo, lopt*) {
  if (v->n_cfgn == 0) return 1;
  const int n = v->n_pdgn;
  v->itvl_btm_up = nullptr;
  v->depth = 0;
  auto* owner = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(pdgn*)));
  auto* members = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(pdgn*)));
  auto* work = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(pdgn*)));
  uint32_t* included = newBitvec(n, minfo);
  if (!owner || !members || !work || !included) return 0;
  int found = 0;
  // An inner header comes after the outer one in the order, so going backwards finds the inner
  // loop first and gives it the lower level.
  for (int k = v->n_cfgn - 1; k >= 0; --k) {
    pdgn* h = v->cfgn_rpo[k];
    h->itvl = nullptr;
    bool header = false;
    // Several back edges into one block make one interval with several latches, not several
    // intervals.
    for (const pdgl* l = h->cf_pred; l; l = l->next)
      if (l->attr & PDGL_BACK_EDGE) header = true;
    if (!header) continue;
    // The body: from h backwards over the predecessors h dominates, each
    // member after its predecessors.
    memset(owner, 0, uint32_t(n) * sizeof(pdgn*));
    // owner doubles as the visited mark of this walk. It is cleared for each header because a
    // block of an inner loop belongs to the outer loops as well.
    int count = 0;
    struct Frame {
      pdgn* node;
      pdgl* next;
    };
    auto* stack = static_cast<Frame*>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(Frame)));
    if (!stack) return 0;
    int depth = 0;
    owner[h->id] = h;
    stack[depth++] = {h, h->cf_pred};
    while (depth > 0) {
      Frame& f = stack[depth - 1];
      if (!f.next) {
        members[count++] = f.node;
        --depth;
        continue;
      }
      pdgn* p = f.next->node;
      f.next = f.next->next;
      // The dominance test stops the walk at the loop's edge: the blocks that lead into h are not
      // dominated by it. Marking a node when it is pushed means it is pushed once, so the stack
      // never needs more than n frames.
      if (owner[p->id] || p == v->term || !does_dominate_vinfo(h, p, v)) continue;
      owner[p->id] = h;
      stack[depth++] = {p, p->cf_pred};
    }
    JIT_CHECK(count > 0);  // n_cfgn_scc > 0
    itvl* i = new_itvl(minfo);
    if (!i) return 0;
    i->level = found++;
    i->id = v->n_itvl++;
    i->ent = i->hdr = h;
    i->n_cfgn_scc = count;
    i->cfgn_scc = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, uint32_t(count) * sizeof(pdgn*)));
    if (!i->cfgn_scc) return 0;
    int m = 0;
    // h sits at the bottom of the stack and is emitted last, but the interval lists it first. For
    // 1 to 2 to 3 and back to 1, members is 2, 3, 1 and cfgn_scc becomes 1, 2, 3.
    i->cfgn_scc[m++] = h;
    for (int c = 0; c < count; ++c)
      if (members[c] != h) i->cfgn_scc[m++] = members[c];
    append_itvl(&v->itvls, i);
    for (int c = 0; c < count; ++c) {
      pdgn* p = i->cfgn_scc[c];
      // A block can be both, as in a loop tested at its bottom. The flags gather over all links
      // first, so a block enters each list at most once per interval however many links qualify.
      bool latch = false, exit = false;
      for (const pdgl* l = p->cf_succ; l; l = l->next) {
        if ((l->attr & PDGL_BACK_EDGE) && l->node == h) latch = true;
        if ((l->attr & PDGL_EXIT) || owner[l->node->id] != h) exit = true;
      }
      if (latch && !append_node_cell(&i->latches, p, minfo)) return 0;
      if (exit && !append_node_cell(&i->exits, p, minfo)) return 0;
    }
  }
  if (found == 0) {
    giveUpRegion(v, minfo, "This region might not contain any loop. So I give up...\n");
    return 1;
  }
  const uint32_t words = lopt2_bitvec_words(uint32_t(n));
  // The intervals come innermost first, so each must cover everything seen before it. For separate
  // loops {2, 3} and {5, 6}, clearing 5 and 6 leaves the bits of 2 and 3 set and the region is
  // given up. Two loops side by side within an outer one fail in the same way.
  for (itvl* i = v->itvls; i; i = i->next) {
    for (int c = 0; c < i->n_cfgn_scc; ++c) bb_clear_word_bit(included, i->cfgn_scc[c]->id);
    for (uint32_t w = 0; w < words; ++w)
      if (included[w]) {
        giveUpRegion(v, minfo, "This region might include more than one independent loop. So I give up...\n");
        return 1;
      }
    for (int c = 0; c < i->n_cfgn_scc; ++c) {
      pdgn* p = i->cfgn_scc[c];
      // The first interval to claim a block is the innermost one that holds it; outer ones must
      // not replace it.
      if (!p->itvl) p->itvl = i;
      bb_set_word_bit(included, p->id);
    }
  }
  // The loops form a single chain at this point, so their number is also the nesting depth.
  v->depth = found;
  v->itvl_btm_up = static_cast<itvl**>(wmem_alloc(minfo->wsid_local, uint32_t(found) * sizeof(itvl*)));
  if (!v->itvl_btm_up) return 0;
  int k = 0;
  // The list order matches the levels, so itvl_btm_up[level] is the interval of that level.
  for (itvl* i = v->itvls; i; i = i->next) v->itvl_btm_up[k++] = i;
  // An entry pad is a predecessor that dominates the header and is post-dominated by it, so
  // control through it always goes on to the header. A latch can't qualify, since the header
  // dominates it. Without such a block other than entry, entry_pad stays null.
  for (itvl* i = v->itvls; i; i = i->next)
    for (const pdgl* l = i->hdr->cf_pred; l && !i->entry_pad; l = l->next) {
      pdgn* p = l->node;
      if (p != i->hdr && p != v->entry && does_dominate_vinfo(p, i->hdr, v) && postDominates(v, i->hdr, p))
        i->entry_pad = p;
    }
  return 1;
}

// A local is invariant when none of its recorded definitions lies in the interval. Levels grow
// outwards: for an interval of level 1, a definition at level 0 or 1 makes the answer false and
// one at level 2 does not. Other operand classes, MC_IdxLITERAL and MC_GENCONST among them, are
// answered with false.
bool itvl_invariant_darg(const darg* a, const itvl* i) {
  switch (unitClass(a->u)) {
    case MC_POS_LITERAL:
    case MC_NEG_LITERAL:
      return true;
    case MC_LOCAL:
      for (const dagl* l = a->pred; l; l = l->next)
        if (l->node->src_level <= i->level) return false;
      return true;
    default:
      return false;
  }
}

// ------------------------------------------------------------ construction

namespace {

// The first operand is the low half: 0x5678 and 0x1234 give 0x12345678.
uint32_t w3(const codeattribute* c) { return uint32_t(c->operand) | (uint32_t(c->operand2) << 16); }
// Byte 0 is the lowest one. In 0x0000FE03, byte 0 is 3 and byte 1 is -2.
int32_t signedByte(uint32_t word, int byte) { return int8_t((word >> (8 * byte)) & 0xFF); }

// Whatever is not listed counts as int. For array accesses decodeOperation may replace this kind
// with the one of the element.
int valueKindOfType(uint16_t type) {
  switch (type) {
    case TP_OBJECT: return LKIND_A;
    case TP_LONG: return LKIND_L;
    case TP_FLOAT: return LKIND_F;
    case TP_DOUBLE: return LKIND_D;
    default: return LKIND_I;
  }
}

void enterFieldStore(lopt* lo, dagn* d) {
  lopt2_hash_tbl& t = lo->write_tbl_lopt;
  // The table belongs to the optimiser, not to a version, and must be set up before the first
  // quadruple with a field store is turned into a node.
  JIT_CHECK(t.buckets != nullptr);
  auto* cell = static_cast<node_cell*>(wmem_alloc(lo->minfo->wsid_local, sizeof(node_cell)));
  if (!cell) return;
  // The cast keeps the bucket in range even for a negative tgt. With 16 buckets, tgt 35 lands in
  // bucket 3 together with 3 and 19, so a lookup must still compare tgt itself.
  const uint32_t bucket = uint32_t(d->tgt) % t.size;
  cell->node = d;
  cell->next = t.buckets[bucket];
  t.buckets[bucket] = cell;
}

// The operation's parameters from its quadruple words; sets the optimiser's
// flags of what the loop contains.
void decodeOperation(dagn* d, const codeattribute* c, lopt* lo, uint32_t& attr, int& kind, bool& fieldStore) {
  // What tgt, imm, opr1, opr2 and aux hold depends on the opcode, so a reader has to check opc
  // first. Fields that a case does not set stay 0 from the pool.
  const uint32_t op = c->op;
  const uint32_t opc = Get_OPC(op);
  const uint32_t sub = opcodeKind(op);
  const uint32_t w1 = c->word[1], w2 = c->word[2];
  switch (opc) {
    case OPC_IOP1:
      d->tgt = c->operand;
      // The attribute bits from 0x1000000 upwards are options private to each opcode; the same bit
      // stands for different conditions in different cases. They lie above the value kind, which
      // new_dagn_for_quad places from bit 16.
      if (op & 0x200000) attr |= 0x1000000;
      break;
    case OPC_IOP2:
      d->tgt = c->operand;
      if (op & 0x200000) attr |= 0x1000000;
      if (op & 0x400000) attr |= 0x2000000;
      break;
    case OPC_LOP2: case OPC_LOP15: case OPC_LOP1: case OPC_F2I: case OPC_D2L:
      d->tgt = c->operand;
      break;
    case OPC_FOP2: case OPC_FOP1: case OPC_DOP2: case OPC_DOP1:
      d->tgt = c->operand;
      if (w1 & 1) attr |= 0x1000000;
      break;
    case OPC_IALOAD: case OPC_IASTORE:
      d->tgt = int32_t(sub);
      attr |= DAGN_ARRAY;
      // Sub-operations 3 to 6 give kinds 1 to 4; any other keeps the kind taken from the
      // destination's type.
      if (sub >= 3 && sub <= 6) kind = int(sub) - 2;
      break;
    case OPC_LALOAD: case OPC_LASTORE: attr |= DAGN_ARRAY; kind = LKIND_L; break;
    case OPC_FALOAD: case OPC_FASTORE: attr |= DAGN_ARRAY; kind = LKIND_F; break;
    case OPC_DALOAD: case OPC_DASTORE: attr |= DAGN_ARRAY; kind = LKIND_D; break;
    case OPC_AALOAD: case OPC_AASTORE: attr |= DAGN_ARRAY; kind = LKIND_A; break;
    case OPC_ICMP1: case OPC_ICMP2: case OPC_LCMP2: case OPC_FCMP2: case OPC_DCMP2: case OPC_ACMP1: case OPC_ACMP2:
    case OPC_LCMP2_JMP:
      d->tgt = c->operand;
      break;
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP:
      d->tgt = c->operand;
      d->imm = c->operand2;
      break;
    case OPC_NEW: case OPC_CHECKCAST: case OPC_INSTANCEOF: case OPC_NEWARRAY: case OPC_ANEWARRAY:
      d->tgt = c->operand;
      attr |= DAGN_CALL_LIKE;
      break;
    case OPC_MULTIANEWARRAY:
      d->tgt = c->operand;
      d->imm = c->operand2;
      attr |= DAGN_CALL_LIKE;
      break;
    case OPC_MONITOR: case OPC_GOTO: d->tgt = int32_t(sub); break;
    case OPC_XOP2_FIELD: case OPC_XOP2_STATIC:
      d->tgt = c->operand;
      d->imm = int32_t(sub);
      break;
    case OPC_XOP2_ARRAY:
      d->tgt = c->operand;
      d->imm = int32_t(sub);
      attr |= DAGN_ARRAY;
      break;
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
      d->tgt = int32_t(w1);
      break;
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
      d->tgt = c->operand;
      break;
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD:
      // Instance stores take tgt from the same word as the loads above, and static stores from the
      // same operand as theirs, so a load and a store of one kind can be compared by tgt.
      d->tgt = int32_t(w1);
      fieldStore = true;
      break;
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC:
      d->tgt = c->operand;
      fieldStore = true;
      lo->attr |= LOPT_PUTSTATIC;
      break;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
    case OPC_ANYINVOKE:
      d->tgt = int32_t(sub);
      d->imm = c->operand;
      d->opr1 = int32_t(w1);
      d->opr2 = c->operand2 & 0xFF;
      d->aux = int32_t(c->word[4]);
      attr |= DAGN_CALL_LIKE;
      if (op & 0x8000000) attr |= 0x1000000;
      break;
    case OPC_NULLCHECK:
      if (c->q.flags2 & 1) attr |= 0x1000000;
      break;
    case OPC_SIZECHECK: d->tgt = c->q.destination.data; break;
    case OPC_SIZECHECK_RANGE:
      // One word packs two signed bytes: the second goes to tgt, the lowest to imm.
      d->tgt = signedByte(w1, 1);
      d->imm = signedByte(w1, 0);
      d->opr1 = c->q.destination.data;
      break;
    case OPC_SWITCH:
      JIT_CHECK(sub == SWITCH_OP_TABLE || sub == SWITCH_OP_LOOKUP);
      d->tgt = int32_t(sub);
      d->imm = int32_t(w3(c));
      // The table and the lookup form keep their two words in opposite order. Swapping them here
      // gives opr1 and opr2 a fixed role, whichever form tgt names.
      d->opr1 = int32_t(sub == SWITCH_OP_TABLE ? w2 : w1);
      d->opr2 = int32_t(sub == SWITCH_OP_TABLE ? w1 : w2);
      break;
    case OPC_LDCTABLE:
      d->tgt = int32_t(w1);
      d->imm = int32_t(w3(c));
      d->opr1 = int32_t(sub);
      break;
    case OPC_JSR: lo->attr |= LOPT_JSR; break;
    case OPC_ELOAD:
      d->tgt = c->operand2;
      // The same operand again, read as a signed 16-bit number: 0xFFFC gives -4.
      d->imm = int16_t(c->operand2);
      break;
    case OPC_ESTORE:
      d->tgt = c->operand2;
      if (op & 0x100000) attr |= 0x1000000;
      break;
    case OPC_EADDR:
      d->tgt = int32_t(sub);
      d->opr1 = signedByte(w1, 0);
      d->opr2 = signedByte(w1, 1);
      break;
    case OPC_EALOAD: case OPC_EASTORE:
      d->tgt = int32_t(sub);
      d->opr1 = c->operand2;
      d->opr2 = int16_t(c->operand2);
      break;
    case OPC_STLD:
      d->tgt = int32_t(sub);
      d->imm = c->operand;
      d->opr1 = c->operand2 & 1;
      break;
    case OPC_OTHERS:
      d->tgt = int32_t(sub);
      if (sub == 3) d->imm = int32_t(w3(c));
      if (sub == 6) {
        d->imm = c->operand2;
        d->opr1 = int16_t(c->operand);
      }
      break;
    case OPC_MEMSET:
      d->tgt = int32_t(w1);
      d->imm = int32_t(sub);
      attr |= DAGN_CALL_LIKE;
      lo->attr |= LOPT_MEMCOPY;
      break;
    case OPC_MEMCOPY:
      d->tgt = int32_t(sub);
      d->imm = int32_t(c->q.imm);
      d->opr1 = c->operand;
      attr |= DAGN_CALL_LIKE;
      if (op & 0x200000) attr |= 0x1000000;
      if (op & 0x400000) attr |= 0x2000000;
      if (op & 0x800000) attr |= 0x4000000;
      lo->attr |= LOPT_MEMCOPY;
      break;
    case OPC_CHA_PATCH:
      // Two 4-bit fields share the operand: 0x53 gives tgt 3 and imm 5.
      d->tgt = c->operand & 0xF;
      d->imm = (c->operand >> 4) & 0xF;
      d->opr1 = int32_t(w2);
      lo->attr |= LOPT_CHA_PATCH;
      break;
    case OPC_METHODBLOCKCHECK:
      d->tgt = c->operand;
      d->imm = int32_t(w2);
      break;
    case OPC_MTADDRESSCHECK: case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_LCMOVE_I: case OPC_FCMOVE_I:
    case OPC_DCMOVE_I:
      d->tgt = c->operand;
      break;
    case OPC_SYNCENTER: case OPC_SYNCEXIT:
      d->tgt = int32_t(sub);
      d->imm = c->operand2;
      d->opr1 = c->operand;
      d->opr2 = int32_t(w1);
      if (opc == OPC_SYNCENTER && (c->q.flags2 & 1)) attr |= 0x1000000;
      break;
    case OPC_CLSINITIALIZE:
      d->imm = int32_t(c->q.imm);
      attr |= DAGN_CALL_LIKE;
      if (c->q.flags2 & 0x10) attr |= 0x1000000;
      break;
    case OPC_CLSRESOLVE: d->tgt = int32_t(c->q.imm); break;
    default: break;
  }
}

}  // namespace

// Covers nodes[start] up to but not including nodes[end]. The pointers are copied, so the caller's
// array is not needed afterwards. An empty run gives a statement without operations, and null
// means that memory ran out.
stmt* new_stmt_for_run(dagn** nodes, int start, int end, vinfo* v, methodinformation* minfo) {
  JIT_CHECK(start <= end);
  stmt* s = new_stmt(v, minfo);
  if (!s || start == end) return s;
  auto** members = take<dagn*>(v->stmt_slot_pool, minfo, uint32_t(end - start));
  if (!members) return nullptr;
  for (int k = start; k < end; ++k) {
    members[k - start] = nodes[k];
    nodes[k]->in_stmt = s;
  }
  s->ndagn = end - start;
  s->dagns = members;
  return s;
}

int append_stmt(pdgn* node, stmt* s) {
  // Taking null as a failure lets cutStatements pass the result of new_stmt_for_run straight in.
  if (!s) return 0;
  stmt** at = &node->stmts;
  stmt* prev = nullptr;
  while (*at) {
    prev = *at;
    at = &(*at)->next;
  }
  *at = s;
  s->prev = prev;
  s->owner = node;
  return 1;
}

namespace {

// The block's quadruples cut into statements: a call-like operation or a
// control transfer stands alone, every run between them is one statement.
int cutStatements(pdgn* node, dagn** nodes, int count, vinfo* v, methodinformation* minfo) {
  // For a, b, call, c the result is three statements: {a, b}, {call}, {c}. When two such
  // operations follow each other the run between them is empty, and the test i > h keeps it from
  // becoming an empty statement.
  int h = 0;
  while (h < count) {
    int i = h;
    while (i < count && !(nodes[i]->attr & (DAGN_CALL_LIKE | DAGN_CONTROL))) ++i;
    if (i > h && !append_stmt(node, new_stmt_for_run(nodes, h, i, v, minfo))) return 0;
    if (i == count) break;
    if (!append_stmt(node, new_stmt_for_run(nodes, i, i + 1, v, minfo))) return 0;
    h = i + 1;
  }
  return 1;
}

}  // namespace

// Also records in the optimiser's attributes what the loop contains, and enters field stores in
// its write table, so each quadruple should be converted once per build. Null means that memory
// ran out.
dagn* new_dagn_for_quad(codeattribute* c, vinfo* v, methodinformation* minfo, lopt* lo) {
  dagn* d = new_dagn(v, minfo);
  if (!d) return nullptr;
  const uint32_t opc = Get_OPC(c->op);
  const quadruple& q = c->q;
  uint32_t attr = 0;
  int kind = valueKindOfType(unitType(q.destination));
  bool fieldStore = false;
  // This comes before the tests below, which add to the same attr; kind starts from the
  // destination's type and may be replaced in the call.
  decodeOperation(d, c, lo, attr, kind, fieldStore);
  if ((q.flags & 0xF000) != 0xF000) attr |= DAGN_NOT_EXPOSED;
  const uint32_t props = opc_attr_table[opc];
  if (props & QATTR_STORE) attr |= DAGN_WRITES;
  if (props & QATTR_BRANCH) attr |= DAGN_CONTROL;
  if (props & (QATTR_GETFIELD | QATTR_PUTFIELD | QATTR_GETSTATIC | QATTR_PUTSTATIC)) attr |= DAGN_FIELD;
  if (props & QATTR_CALL) attr |= DAGN_INVOKE;
  if (unitClass(q.destination) == MC_LOCAL) attr |= DAGN_DEF_LOCAL_VAR;
  if (unitClass(q.destination) == MC_ARGUMENT) attr |= DAGN_DEF_ARGUMENT;
  if (c->op & 0x80000000u) attr |= DAGN_TOP_BIT;
  // Operand slots: the destination always, then the sources by layout.
  int nsrc = 0;
  const uint16_t layout = q.flags & 3;
  if (layout == OPERANDS_ONE) nsrc = 1;
  if (layout == OPERANDS_TWO) nsrc = 2;
  if (layout == OPERANDS_LIST)
    for (const unit* u = q.list; u; u = u->next) ++nsrc;
  // The destination slot exists even when the operation has none, so the count is at least 1, as
  // new_dargs demands.
  darg* slots = new_dargs(1 + nsrc, v, minfo);
  if (!slots) return nullptr;
  init_darg(&slots[0], &q.destination, c);
  if (layout == OPERANDS_ONE || layout == OPERANDS_TWO) init_darg(&slots[1], &q.first, c);
  if (layout == OPERANDS_TWO) init_darg(&slots[2], &q.second, c);
  if (layout == OPERANDS_LIST) {
    int k = 1;
    for (const unit* u = q.list; u; u = u->next) init_darg(&slots[k++], u, c);
  }
  // Sources count from 0 again, so the destination and the first source both have argno 0; dst and
  // src tell them apart.
  for (int k = 1; k <= nsrc; ++k) slots[k].argno = uint16_t(k - 1);
  d->dst = &slots[0];
  d->src = nsrc ? &slots[1] : nullptr;
  d->nsrc = nsrc;
  // A no-op loses every attribute before they are looked at, so it neither flags the loop nor
  // stands alone in cutStatements.
  if (opc == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_NOP) attr = 0;
  if (attr & DAGN_ARRAY) lo->attr |= LOPT_ARRAY_ACCESS;
  if (attr & DAGN_INVOKE) lo->attr |= LOPT_INVOCATION;
  d->opc = opc;
  // The kind is added after the no-op case has cleared attr, so even a no-op carries one.
  d->attr = attr | (uint32_t(kind) << 16);
  d->qword5 = c->word[5];
  d->qlist = q.list;
  d->layout = q.flags;
  d->qflags = q.flags2;
  d->cattr = c;
  // Must follow decodeOperation, since the bucket is computed from tgt.
  if (fieldStore) enterFieldStore(lo, d);
  return d;
}

// Builds the original version in a fixed order: nodes, links, orders and dominance, liveness,
// intervals, then operations and their dependences. A return of 0 means that memory ran out. A
// region that can't be handled returns 1 with LOPT_GIVE_UP set, and its version is left partly
// built.
int gen_pdg(lopt* lo) {
  methodinformation* minfo = lo->minfo;
  loopattribute* region = lo->linfo->outer;
  FILE* trace = minfo->channels[CH_IL];
  if (!region || region->n_bb == 0) {
    lo->attr |= LOPT_GIVE_UP;
    jit_fprintf(trace, "Loop info %d contains no basic blocks. So I give up ...\n", lo->linfo->id);
    return 1;
  }
  vinfo* v = new_vinfo(lo);
  if (!v) return 0;
  v->attr = VINFO_ORIGINAL;
  lo->orig_vinfo = v;
  const uint32_t nbb = uint32_t(minfo->n_bb);
  auto* nodeOfBb = static_cast<pdgn**>(wmem_alloc(minfo->wsid_local, nbb * sizeof(pdgn*)));
  // Indexed by node id, with two entries more than there are blocks, for entry and term; those two
  // stay null because they have no block.
  auto* bbOfNode = static_cast<bbattribute**>(wmem_alloc(minfo->wsid_local, (nbb + 2) * sizeof(bbattribute*)));
  if (!nodeOfBb || !bbOfNode) return 0;
  memset(nodeOfBb, 0, nbb * sizeof(pdgn*));
  memset(bbOfNode, 0, (nbb + 2) * sizeof(bbattribute*));
  // Pool sizes are only estimates to save chunks, as a full pool opens another one. They are set
  // before the first record is taken from the pool concerned.
  v->pdgn_pool.size = uint32_t(2 * region->n_bb);
  // Made first, so entry has id 0, the blocks follow from 1 in region order and term comes last.
  // With three blocks, term has id 4.
  v->entry = new_pdgn(v, minfo);
  if (!v->entry) return 0;
  uint32_t quads = 0;
  for (int k = 0; k < region->n_bb; ++k) {
    bbattribute* bb = region->bb[k];
    pdgn* node = new_pdgn_for_bb(bb, v, minfo);
    if (!node) return 0;
    JIT_CHECK(bb->bb_id >= 0 && uint32_t(bb->bb_id) < nbb);
    nodeOfBb[bb->bb_id] = node;
    bbOfNode[node->id] = bb;
    quads += uint32_t(bb->n_code);
  }
  v->term = new_pdgn(v, minfo);
  if (!v->term) return 0;
  v->pdgl_pool.size = uint32_t(2 * v->n_pdgn);
  v->stmt_pool.size = uint32_t(3 * v->n_pdgn);
  JIT_CHECK(region->ent >= 0 && uint32_t(region->ent) < nbb && nodeOfBb[region->ent]);
  if (!link_cf(v->entry, nodeOfBb[region->ent], 0, 0, v, minfo)) return 0;
  for (int k = 0; k < region->n_bb; ++k) {
    bbattribute* bb = region->bb[k];
    pdgn* from = nodeOfBb[bb->bb_id];
    JIT_CHECK(from != nullptr);  // pdgn_from
    for (int l = 0; l < bb->n_fwd_entry; ++l) {
      const int32_t target = bb->fwd_entry[l];
      // A target without a node lies outside the region, so its link becomes an exit. An index
      // outside the block table counts as an exit too, with no block recorded.
      pdgn* to = (target >= 0 && uint32_t(target) < nbb) ? nodeOfBb[target] : nullptr;
      if (to) {
        if (!link_cf(from, to, l, 0, v, minfo)) return 0;
      } else {
        bbattribute* outside = (target >= 0 && uint32_t(target) < nbb) ? minfo->bb_table[target] : nullptr;
        if (!link_exit(from, outside, l, v, minfo)) return 0;
        if (!append_node_cell(&v->exits, from, minfo)) return 0;
      }
    }
  }
  // The dominator pass reads the order and the back edge marks, so compute_rpo has to come first.
  if (!compute_rpo(v, minfo) || !compute_dominators(v, minfo)) return 0;
  if (v->attr & VINFO_NOT_HANDLED) {
    lo->attr |= LOPT_GIVE_UP;
    return 1;
  }
  if (!compute_post_dominators(v, minfo) || !compute_fwd_reachable(v, minfo)) return 0;
  if (!set_entry_live(v, bbOfNode, lo->linfo, minfo) || !set_exit_live(v, bbOfNode, minfo) ||
      !set_node_live(v, bbOfNode, minfo))
    return 0;
  if (!find_intervals(v, minfo, lo)) return 0;
  if (v->attr & VINFO_NOT_HANDLED) {
    lo->attr |= LOPT_GIVE_UP;
    return 1;
  }
  // The blocks now know their intervals, so successorRank can put inner loops first. The sets
  // computed earlier remain valid, because they are indexed by node id and not by position in the
  // order.
  if (!compute_rpo(v, minfo)) return 0;
  // Without operations there is nothing to link, and the hash tables of the version stay null.
  if (quads == 0) return 1;
  v->dagn_pool.size = v->stmt_slot_pool.size = quads;
  v->darg_pool.size = v->dagl_pool.size = 2 * quads;
  for (int k = 0; k < region->n_bb; ++k) {
    bbattribute* bb = region->bb[k];
    if (bb->n_code == 0) continue;
    auto** nodes = static_cast<dagn**>(wmem_alloc(minfo->wsid_local, uint32_t(bb->n_code) * sizeof(dagn*)));
    if (!nodes) return 0;
    // The array keeps the block's code order, which cutStatements needs to form its runs.
    for (int c = 0; c < bb->n_code; ++c)
      if (!(nodes[c] = new_dagn_for_quad(bb->code[c], v, minfo, lo))) return 0;
    if (!cutStatements(nodeOfBb[bb->bb_id], nodes, bb->n_code, v, minfo)) return 0;
  }
  return build_data_dependences(v, minfo) && new_vinfo_tables(v, minfo);
}

int new_vinfo_tables(vinfo* v, methodinformation* minfo) {
  if (v->n_dagn == 0) return 1;
  // The early return above keeps size from being 0, which would be fatal to a bucket taken by
  // remainder as in enterFieldStore. Size follows the number of nodes at this moment and does not
  // grow with later ones.
  for (lopt2_hash_tbl* t : {&v->term_tbl, &v->exp_tbl, &v->sizecheck_tbl, &v->diff_memo}) {
    t->size = uint32_t(v->n_dagn);
    t->buckets = static_cast<node_cell**>(wmem_alloc(minfo->wsid_local, t->size * sizeof(node_cell*)));
    if (!t->buckets) return 0;
    memset(t->buckets, 0, t->size * sizeof(node_cell*));
  }
  return 1;
}

// ------------------------------------------------------------ dump

namespace {

const char* operationName(uint32_t opc) {
  // Indexed by the distance from OPC_EXTDEF, so the names must stand in the order of the opcode
  // values.
  static const char* const own[] = {"OPC_EXTDEF", "OPC_EXTUSE", "OPC_EXTPARM", "OPC_EXTSEFF", "OPC_EXTUNKNOWN",
                                    "OPC_MERGE"};
  if (opc < uint32_t(kOpcodeCount)) return jit_opcode_names[opc];
  if (opc <= OPC_MERGE) return own[opc - OPC_EXTDEF];
  return "???";
}

// These are opcodes for which decodeOperation leaves the arithmetic sub-operation in tgt; the dump
// must not read tgt that way for others.
bool isArithmetic(uint32_t opc) {
  switch (opc) {
    case OPC_IOP2: case OPC_IOP1: case OPC_LOP2: case OPC_LOP15: case OPC_LOP1: case OPC_FOP2: case OPC_FOP1:
    case OPC_DOP2: case OPC_DOP1: case OPC_F2I: case OPC_D2L:
      return true;
    default:
      return false;
  }
}

// For these, tgt holds the condition, which operationText prints in parentheses.
bool isCompare(uint32_t opc) {
  switch (opc) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_LCMP2: case OPC_FCMP2: case OPC_DCMP2: case OPC_ACMP1: case OPC_ACMP2:
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP: case OPC_LCMP2_JMP: case OPC_MTADDRESSCHECK:
      return true;
    default:
      return false;
  }
}

std::string operationText(const dagn* d) {
  char text[96];
  const char* name = operationName(d->opc);
  // The buffer bounds the text, so a long name is cut rather than overrun. For int arrays a letter
  // shows the element kind, and the remainder by 9 keeps the index within the nine letters.
  if (isArithmetic(d->opc))
    snprintf(text, sizeof text, "%s (%s)", name, arith_subop_string(uint32_t(d->tgt)));
  else if (isCompare(d->opc))
    snprintf(text, sizeof text, "%s (%s)", name, cond_string(uint32_t(d->tgt)));
  else if (d->opc == OPC_IALOAD || d->opc == OPC_IASTORE)
    snprintf(text, sizeof text, "%s-%c", name, "IBSCUALFD"[value_kind_dagn(d) % 9]);
  else
    snprintf(text, sizeof text, "%s", name);
  return text;
}

std::string operandText(const darg* a) {
  const unit& u = a->u;
  const uint16_t c = unitClass(u);
  std::string text;
  text += (u.tag & 0x2000) ? 'm' : ' ';
  text += unit_class_letter(u);
  text += (u.tag & 0x80) ? '?' : unit_type_letter(u);
  // The value of an indexed literal or constant comes from lit, which init_darg filled. A negative
  // literal is stored without its sign, so data 5 prints as -5, and an argument prints data >> 8,
  // so 0x200 prints as 2.
  char value[64];
  const uint16_t type = unitType(u);
  if (c == MC_NOT_USE)
    snprintf(value, sizeof value, "   ");
  else if ((c == MC_IdxLITERAL || c == MC_GENCONST) && (type == TP_FLOAT || type == TP_DOUBLE))
    snprintf(value, sizeof value, "%s", unit_float_value(a->lit, type == TP_DOUBLE).c_str());
  else if (c == MC_IdxLITERAL || c == MC_GENCONST)
    snprintf(value, sizeof value, "%8x", a->lit);
  else if (c == MC_NEG_LITERAL)
    snprintf(value, sizeof value, "%-3d", -int(u.data));
  else if (c == MC_ARGUMENT)
    snprintf(value, sizeof value, "%-3d", int(u.data >> 8));
  else
    snprintf(value, sizeof value, "%-3d", int(u.data));
  return text + value;
}

}  // namespace

void dump_dunit(FILE* trace, const darg* a) { jit_fprintf(trace, "%s", operandText(a).c_str()); }

void dump_dagl_list(FILE* trace, const dagl* list) {
  for (const dagl* l = list; l; l = l->next) {
    const uint16_t kind = get_dep_kind_dagl(l);
    // A prefix a stands for an anti and o for an output dependence, none for the rest, and a star
    // for one marked DAGL_CARRIED. So a12(1)* is a carried anti dependence on node 12 with
    // argument number 1.
    jit_fprintf(trace, " %s%d", kind == DAGL_ANTI ? "a" : kind == DAGL_OUT ? "o" : "", l->node->id);
    if (kind != DAGL_OUT) jit_fprintf(trace, "(%d)", l->argno);
    if (l->attr & DAGL_CARRIED) jit_fprintf(trace, "*");
  }
}

// first is passed only for the first operation of a statement, whose id is then printed; the
// others get blanks of the same purpose.
void dump_dagn(FILE* trace, const dagn* d, const stmt* first) {
  if (first)
    jit_fprintf(trace, "        %3d", first->id);
  else
    jit_fprintf(trace, "           ");
  const uint32_t a = d->attr;
  jit_fprintf(trace, "(%4d) %c%c%c%c%c [%-20s", d->id, (a & DAGN_NOT_EXPOSED) ? 'E' : '-',
              (a & DAGN_CONTROL) ? 'C' : '-', (a & DAGN_ARRAY) ? 'A' : '-', (a & DAGN_FIELD) ? 'F' : '-',
              (a & DAGN_WRITES) ? 'W' : '-', operationText(d).c_str());
  std::string operands;
  if (d->dst && unitClass(d->dst->u) != MC_NOT_USE) operands += "," + operandText(d->dst);
  // Only the operand text is cut short, once it is longer than 48 characters. The dependences of
  // all sources are still listed below.
  for (int k = 0; k < d->nsrc && operands.size() <= 48; ++k) operands += "," + operandText(&d->src[k]);
  jit_fprintf(trace, "%-24s]", operands.c_str());
  if (d->dst) dump_dagl_list(trace, d->dst->pred);
  for (int k = 0; k < d->nsrc; ++k) dump_dagl_list(trace, d->src[k].pred);
  if (d->seff_pred) {
    jit_fprintf(trace, " seff");
    for (const dagl* l = d->seff_pred; l; l = l->next)
      jit_fprintf(trace, " %d%s", l->node->id, (l->attr & DAGL_CARRIED) ? "*" : "");
  }
  jit_fprintf(trace, "\n");
}

void dump_pdgn(FILE* trace, const pdgn* n) {
  if (n->itvl)
    jit_fprintf(trace, " [%3d]", n->itvl->id);
  else
    jit_fprintf(trace, "      ");
  jit_fprintf(trace, " [%3d]", n->id);
  if (n->cf_succ) {
    jit_fprintf(trace, " cf");
    for (const pdgl* l = n->cf_succ; l; l = l->next) {
      // Exits show the block outside the region, or -1 when none was recorded, instead of term.
      // The label follows as a letter, so 5b* is a back edge to node 5 with label 1.
      if (l->attr & PDGL_EXIT)
        jit_fprintf(trace, " BB(%d)", l->exit_bb ? l->exit_bb->bb_id : -1);
      else
        jit_fprintf(trace, " %d", l->node->id);
      jit_fprintf(trace, "%c%s", 'a' + l->label, (l->attr & PDGL_BACK_EDGE) ? "*" : "");
    }
  }
  if (n->dfs_parent) jit_fprintf(trace, " dfs %d", n->dfs_parent->id);
  if (n->idom) jit_fprintf(trace, " dom %d", n->idom->id);
  if (n->ipdom) jit_fprintf(trace, " pdom %d", n->ipdom->id);
  if (n->cd_pred) {
    jit_fprintf(trace, " cd");
    for (const pdgl* l = n->cd_pred; l; l = l->next)
      jit_fprintf(trace, " %d%c%s", l->node->id, 'a' + l->label, (l->attr & PDGL_BACK_EDGE) ? "*" : "");
  }
  if (n->df) {
    jit_fprintf(trace, " df");
    for (const node_cell* c = n->df; c; c = c->next) jit_fprintf(trace, " %d", static_cast<pdgn*>(c->node)->id);
  }
  jit_fprintf(trace, "\n");
  for (const stmt* s = n->stmts; s; s = s->next)
    for (int k = 0; k < s->ndagn; ++k) dump_dagn(trace, s->dagns[k], k == 0 ? s : nullptr);
}

void dump_itvl(FILE* trace, const itvl* i) {
  jit_fprintf(trace, " [%3d(%2d)]", i->id, i->level);
  if (i->ent) jit_fprintf(trace, " ent %d", i->ent->id);
  if (i->hdr) jit_fprintf(trace, " hdr %d", i->hdr->id);
  jit_fprintf(trace, " lat");
  for (const node_cell* c = i->latches; c; c = c->next) jit_fprintf(trace, " %d", static_cast<pdgn*>(c->node)->id);
  jit_fprintf(trace, " exit");
  for (const node_cell* c = i->exits; c; c = c->next) jit_fprintf(trace, " %d", static_cast<pdgn*>(c->node)->id);
  if (i->entry_pad) jit_fprintf(trace, " entry_pad %d", i->entry_pad->id);
  jit_fprintf(trace, " scc [");
  for (int k = 0; k < i->n_cfgn_scc; ++k) jit_fprintf(trace, " %d", i->cfgn_scc[k]->id);
  jit_fprintf(trace, "]\n");
}

namespace {

void dumpOrder(FILE* trace, const char* name, pdgn* const* order, int n) {
  // An order that has not been computed is null and leaves no line in the dump.
  if (!order) return;
  jit_fprintf(trace, "%s:", name);
  for (int k = 0; k < n; ++k) jit_fprintf(trace, " %d", order[k]->id);
  jit_fprintf(trace, "\n");
}

}  // namespace

void dump_vinfo(vinfo* v, methodinformation* minfo, loopinformation* linfo, FILE* trace) {
  // With tracing off this costs nothing. Otherwise entry and term must exist, so a version can't
  // be dumped before gen_pdg has made both.
  if (!trace || !v) return;
  const std::string m38(38, 'm'), m46(46, 'm');
  jit_fprintf(trace, "%s Lopt2 Version Info %d (Linfo = %d) %s\n", m38.c_str(), v->id, linfo->id, m46.c_str());
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(trace, "method:\t%s.%s%s\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  jit_fprintf(trace, "entry:\t%d\n", v->entry->id);
  jit_fprintf(trace, "exits:\t[");
  for (const node_cell* c = v->exits; c; c = c->next) jit_fprintf(trace, " %d", static_cast<pdgn*>(c->node)->id);
  jit_fprintf(trace, "]\n");
  jit_fprintf(trace, "term:\t%d\n", v->term->id);
  jit_fprintf(trace, "pdg_nodes:\n");
  // Only nodes in the order are listed. Blocks that entry does not reach are missing, and term
  // appears just by its id above.
  for (int k = 0; k < v->n_cfgn; ++k) dump_pdgn(trace, v->cfgn_rpo[k]);
  jit_fprintf(trace, "ext_dag_nodes:\n");
  for (const dagn* d = v->ext_dag_nodes; d; d = d->next_ext) dump_dagn(trace, d, nullptr);
  jit_fprintf(trace, "intervals:\n");
  for (const itvl* i = v->itvls; i; i = i->next) dump_itvl(trace, i);
  dumpOrder(trace, "cfgn_dfs", v->cfgn_dfs, v->n_cfgn);
  dumpOrder(trace, "cfgn_rpo", v->cfgn_rpo, v->n_cfgn);
  jit_fprintf(trace, "%s\n", std::string(117, 'm').c_str());
}

}  // namespace torvane
