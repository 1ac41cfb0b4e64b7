// Statement ordering of an optimised loop version (see lopt2.h): the nodes
// each statement still needs, a list schedule per statement, and the
// statement-local values moved onto recycled local slots.
#include "jit/torvane/loops/lopt2.h"

#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {

// Drops the nodes a loop version no longer needs, reorders those that remain within their
// statements and gives short-lived values shared local slots. Nodes are collected backwards from
// side effects and external uses, then measured by distance to both ends of their statement, and a
// list schedule picks among the ready ones, preferring low register pressure. Tables indexed by
// node id carry the results from one step to the next, so the steps must run in that order. Slots
// are reassigned last, as their lifetimes follow the final order. In a try range only the removal
// takes place.
int dagl_in_stmt(const dagl* l, const stmt* s) { return l->node->in_stmt == s ? 1 : 0; }

namespace {

const itvl* innermostOf(const dagn* d) {
  return d->in_stmt && d->in_stmt->owner ? d->in_stmt->owner->itvl : nullptr;
}

// The uses of one definition all stay in its innermost interval.
bool usesStayInside(const dagn* d) {
  // Null when the definition is in no interval; its uses then have to be in none either.
  const itvl* own = innermostOf(d);
  for (const dagl* l = d->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW) continue;
    const dagn* u = l->node;
    // A carried, external or merge use reads the value beyond this round or through a fixed local,
    // so the value may not be renamed.
    if ((l->attr & DAGL_CARRIED) || u->opc == OPC_EXTUSE || u->opc == OPC_MERGE) return false;
    if (innermostOf(u) != own) return false;
  }
  return true;
}

}  // namespace

// An output link leads to a later write of the same local, so the definitions on the chain are
// judged together: one use outside makes the answer 0. A node without a destination or successors
// ends the chain as local.
int is_itvl_local_def(const dagn* d) {
  // The chain of output links is finite in a well-formed graph; the bound
  // keeps a malformed one from looping.
  for (int step = 0; d && step < 100000; ++step) {
    if (!d->dst || !d->dst->succ) return 1;
    if (!usesStayInside(d)) return 0;
    const dagn* next = nullptr;
    for (const dagl* l = d->dst->succ; l; l = l->next)
      if (get_dep_kind_dagl(l) == DAGL_OUT) {
        next = l->node;
        break;
      }
    d = next;
  }
  return 1;
}

namespace {

bool isFloating(const dagn* d) {
  const int k = value_kind_dagn(d);
  return k == LKIND_F || k == LKIND_D;
}

// One version's ordering.
class Reorder {
 public:
  Reorder(vinfo* v, methodinformation* minfo, lopt* lo)
      : v_(v), minfo_(minfo), lo_(lo), trace_(minfo->channels[CH_IL]), n_(size_t(v->n_dagn)) {}
  int run();

 private:
  // External ids can lie outside the tables, hence the range test before the lookup.
  bool collected(const dagn* d) const { return d->id >= 0 && size_t(d->id) < n_ && visited_[size_t(d->id)]; }
  void collect(dagn* d);
  void heights(stmt* s);
  void schedule(stmt* s);
  // Counted edges p -> s of the schedule: in one statement, collected, not
  // over a back edge.
  int edgesFrom(const dagn* p, const dagn* s) const;
  void liveChange(const dagn* d, int& fl, int& il) const;
  void releaseUses(const dagn* d);
  bool delayable(const dagn* d) const;
  int recycleSlots();

  vinfo* v_;
  methodinformation* minfo_;
  lopt* lo_;
  FILE* trace_;
  size_t n_;
  std::vector<bool> visited_;
  // Sources come before their users here, and heights relies on that order within each statement.
  std::vector<dagn*> order_;  // collected nodes, post-order
  std::vector<std::vector<dagn*>> members_;
  std::vector<int> top_, bot_, slk_, ireg_, freg_, npred_, nsucc_, uses_, unsched_;
  // These running totals are only printed in the trace; the choice of nodes uses the change per
  // node instead.
  int fliveTotal_ = 0, iliveTotal_ = 0;
  bool keepOrder_ = false;  // the loop lies in a try range: keep each statement's order
};

// Marks everything D depends on, then D itself. A node never reached from a root is left out of
// the statement's new list.
void Reorder::collect(dagn* d) {
  JIT_CHECK(d->id >= 0 && size_t(d->id) < n_);  // (visited) != NULL && (n_dagn) > (((dagn)->id))
  if (visited_[size_t(d->id)]) return;
  // Set before the recursion, because carried links make the graph cyclic and would otherwise lead
  // back here without end.
  visited_[size_t(d->id)] = true;
  if (d->opc == OPC_EXTDEF) return;
  for (int a = 0; a < d->nsrc; ++a)
    for (const dagl* l = d->src[a].pred; l; l = l->next) collect(l->node);
  // Earlier writes of the same local are kept only for values that must stay in that local. A
  // local definition gets a slot of its own later, so they mean nothing to it.
  if (d->dst && !is_itvl_local_def(d))
    for (const dagl* l = d->dst->pred; l; l = l->next)
      if (get_dep_kind_dagl(l) == DAGL_OUT) collect(l->node);
  for (const dagl* l = d->seff_pred; l; l = l->next) collect(l->node);
  // Pushed after its predecessors, which is what makes the order post-order. Nodes in no statement
  // are marked but not scheduled.
  if (d->in_stmt) order_.push_back(d);
}

// Links are counted singly: a node reading P in both operands gives 2. Setting up and counting
// down both use this function, so the numbers agree.
int Reorder::edgesFrom(const dagn* p, const dagn* s) const {
  if (p->in_stmt != s->in_stmt || !collected(p)) return 0;
  int n = 0;
  for (const dagl* l = s->seff_pred; l; l = l->next)
    if (l->node == p && !(l->attr & DAGL_CARRIED)) ++n;
  for (int a = 0; a < s->nsrc; ++a)
    for (const dagl* l = s->src[a].pred; l; l = l->next)
      if (l->node == p && get_dep_kind_dagl(l) == DAGL_FLOW && !(l->attr & DAGL_CARRIED)) ++n;
  // Output and anti links order writes to a shared local; a definition that is about to be renamed
  // is free of them.
  if (s->dst && !is_itvl_local_def(s))
    for (const dagl* l = s->dst->pred; l; l = l->next)
      if (l->node == p && !(l->attr & DAGL_CARRIED)) {
        JIT_CHECK(get_dep_kind_dagl(l) == DAGL_OUT || get_dep_kind_dagl(l) == DAGL_ANTI);
        ++n;
      }
  return n;
}

// Computes the longest chain below and above each node, counting flow and side effect links in
// this statement only, and the static register balance used as a tie-breaker.
void Reorder::heights(stmt* s) {
  std::vector<dagn*>& m = members_[size_t(s->id)];
  const int count = int(m.size());
  auto counted = [s](const dagl* l) { return !(l->attr & DAGL_CARRIED) && dagl_in_stmt(l, s); };
  int maxHeight = 0;
  // Backwards, so that the heights of a node's users are known before its own.
  for (int k = count - 1; k >= 0; --k) {
    dagn* d = m[size_t(k)];
    int h = 0;
    if (d->dst)
      for (const dagl* l = d->dst->succ; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_FLOW && counted(l) && collected(l->node))
          h = std::max(h, 1 + bot_[size_t(l->node->id)]);
    for (const dagl* l = d->seff_succ; l; l = l->next)
      if (counted(l) && collected(l->node)) h = std::max(h, 1 + bot_[size_t(l->node->id)]);
    bot_[size_t(d->id)] = h;
    maxHeight = std::max(maxHeight, h);
  }
  // Forwards for the same reason: the depth of each source must be ready first.
  for (int k = 0; k < count; ++k) {
    dagn* d = m[size_t(k)];
    int t = 0;
    for (int a = 0; a < d->nsrc; ++a)
      for (const dagl* l = d->src[a].pred; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_FLOW && counted(l) && collected(l->node))
          t = std::max(t, 1 + top_[size_t(l->node->id)]);
    for (const dagl* l = d->seff_pred; l; l = l->next)
      if (counted(l) && collected(l->node)) t = std::max(t, 1 + top_[size_t(l->node->id)]);
    top_[size_t(d->id)] = t;
  }
  for (dagn* d : m) {
    const size_t i = size_t(d->id);
    // Slack is 0 on the longest chain. With a -> b -> c and d -> c the longest is 2, so a has 2 -
    // 0 - 2 = 0 and d has 2 - 0 - 1 = 1 and can wait one step.
    slk_[i] = maxHeight - top_[i] - bot_[i];
    ireg_[i] = freg_[i] = npred_[i] = nsucc_[i] = 0;
    for (int a = 0; a < d->nsrc; ++a) {
      if (unitClass(d->src[a].u) != MC_LOCAL) continue;
      for (const dagl* l = d->src[a].pred; l; l = l->next) {
        if (l->attr & DAGL_CARRIED) continue;
        ++npred_[i];
        // Each value read counts as a register given up and the result as one taken. An integer
        // add of two values with a later use comes to -2 + 1 = -1.
        --(isFloating(l->node) ? freg_[i] : ireg_[i]);
      }
    }
    if (d->dst)
      for (const dagl* l = d->dst->succ; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_FLOW && !(l->attr & DAGL_CARRIED)) {
          ++nsucc_[i];
          ++(isFloating(d) ? freg_[i] : ireg_[i]);
          // One use is enough: however many readers there are, the result occupies one register.
          break;
        }
  }
}

// The change in live values if D were placed now, floating and integer apart. Unlike the static
// balance it depends on what has been placed already.
void Reorder::liveChange(const dagn* d, int& fl, int& il) const {
  fl = il = 0;
  if (d->opc != OPC_MERGE)
    for (int a = 0; a < d->nsrc; ++a) {
      if (unitClass(d->src[a].u) != MC_LOCAL) continue;
      // One use left means this is the last reader, so the register becomes free.
      for (const dagl* l = d->src[a].pred; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_FLOW && collected(l->node) && uses_[size_t(l->node->id)] == 1)
          --(isFloating(l->node) ? fl : il);
    }
  if (d->dst && unitClass(d->dst->u) == MC_LOCAL) ++(isFloating(d) ? fl : il);
}

// Takes off the uses D makes, so that liveChange can recognise the last one for the nodes still
// waiting.
void Reorder::releaseUses(const dagn* d) {
  for (int a = 0; a < d->nsrc; ++a) {
    if (unitClass(d->src[a].u) != MC_LOCAL) continue;
    for (const dagl* l = d->src[a].pred; l; l = l->next)
      if (get_dep_kind_dagl(l) == DAGL_FLOW && !(l->attr & DAGL_CARRIED) && collected(l->node))
        --uses_[size_t(l->node->id)];
  }
}

// An array length read by one user in its statement, with nothing else
// ordered after it there: it can wait for that user.
bool Reorder::delayable(const dagn* d) const {
  if (d->opc != OPC_ARRAYLENGTH || !d->dst) return false;
  const dagn* user = nullptr;
  int flows = 0;
  for (const dagl* l = d->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW) continue;
    if (l->attr & DAGL_CARRIED) return false;
    ++flows;
    user = l->node;
  }
  if (flows != 1 || !collected(user) || user->in_stmt != d->in_stmt) return false;
  // Another node ordered after the length would be released while the length itself is still
  // unplaced.
  for (const dagn* s : members_[size_t(d->in_stmt->id)])
    if (s != user && edgesFrom(d, s) > 0) return false;
  return true;
}

// Replaces the statement's member list by the chosen order. It expects the tables from heights,
// and members in post-order.
void Reorder::schedule(stmt* s) {
  std::vector<dagn*>& m = members_[size_t(s->id)];
  jit_fprintf(trace_, "------ stmt = %3d ------------------------------------\n", s->id);
  // The statement's own order, without the nodes no longer needed.
  auto ownOrder = [&]() {
    std::vector<dagn*> kept;
    for (int k = 0; k < s->ndagn; ++k)
      if (collected(s->dagns[k])) kept.push_back(s->dagns[k]);
    // Every member must also be in the statement's node array, or copying that order would lose a
    // node.
    JIT_CHECK(kept.size() == m.size());  // n_dagn_stmt[id_stmt (stmt)] == n_dagn_sched
    m = kept;
  };
  if (keepOrder_) {
    ownOrder();
    return;
  }
  for (dagn* d : m) {
    const size_t i = size_t(d->id);
    unsched_[i] = 0;
    // Number of links from other members that have to be satisfied before the node may be placed;
    // 0 makes it ready.
    for (dagn* p : m) unsched_[i] += edgesFrom(p, d);
    uses_[i] = 0;
    if (d->dst)
      for (const dagl* l = d->dst->succ; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_FLOW && collected(l->node)) ++uses_[i];
  }
  std::vector<dagn*> ready;
  for (dagn* d : m)
    if (unsched_[size_t(d->id)] == 0) ready.push_back(d);
  std::vector<int> flive(n_, 0), ilive(n_, 0);
  auto refresh = [&]() {
    // Placing a node changes the remaining uses, so the live changes of all ready nodes are
    // computed anew before each sort.
    for (dagn* d : ready) liveChange(d, flive[size_t(d->id)], ilive[size_t(d->id)]);
    // A stable sort leaves equal nodes in the order they became ready, so the same graph gives the
    // same schedule.
    std::stable_sort(ready.begin(), ready.end(), [&](const dagn* a, const dagn* b) {
      const bool ac = (a->attr & DAGN_CONTROL) != 0, bc = (b->attr & DAGN_CONTROL) != 0;
      // Control nodes go last among the ready ones, so that other work is placed ahead of the
      // branch.
      if (ac != bc) return bc;
      const bool aa = (a->attr & DAGN_DEF_ARGUMENT) != 0, ba = (b->attr & DAGN_DEF_ARGUMENT) != 0;
      // Argument definitions come after ordinary nodes and among themselves by falling local
      // number, such as 2, 1, 0.
      if (aa && ba) return a->dst->u.data > b->dst->u.data;
      if (aa != ba) return ba;
      const size_t x = size_t(a->id), y = size_t(b->id);
      // Floating pressure is compared before integer pressure, and the current change before the
      // static balance. Slack and depth decide only when all of these are equal.
      if (flive[x] != flive[y]) return flive[x] < flive[y];
      if (freg_[x] != freg_[y]) return freg_[x] < freg_[y];
      if (ilive[x] != ilive[y]) return ilive[x] < ilive[y];
      if (ireg_[x] != ireg_[y]) return ireg_[x] < ireg_[y];
      if (slk_[x] != slk_[y]) return slk_[x] < slk_[y];
      return top_[x] < top_[y];
    });
  };
  refresh();
  std::vector<dagn*> placed;
  std::vector<bool> done(n_, false);
  auto place = [&](dagn* d) {
    int fl = 0, il = 0;
    liveChange(d, fl, il);
    placed.push_back(d);
    done[size_t(d->id)] = true;
    releaseUses(d);
    fliveTotal_ += fl;
    iliveTotal_ += il;
  };
  while (!ready.empty()) {
    jit_fprintf(trace_, "(%2d/%2d) : < ", fliveTotal_, iliveTotal_);
    for (size_t k = 0; k < ready.size(); ++k) {
      const dagn* d = ready[k];
      const size_t i = size_t(d->id);
      jit_fprintf(trace_, "%s%d(%d/%d,%d/%d,%d,%d)", k ? ", " : "", d->id, flive[i], ilive[i], freg_[i], ireg_[i],
                  slk_[i], top_[i]);
    }
    jit_fprintf(trace_, " >\n");
    dagn* d = ready.front();
    // The node is only marked and leaves the ready list unplaced. Its user is released below as if
    // it had been placed.
    if (delayable(d)) {
      d->attr |= DAGN_DELAYED;
      jit_fprintf(trace_, "  --> delaying generation of dagn %d as a memory operand...\n", d->id);
    } else {
      // Delayed sources are placed directly before their user; the test of done keeps one from
      // being placed twice.
      for (int a = 0; a < d->nsrc; ++a)
        for (const dagl* l = d->src[a].pred; l; l = l->next)
          if (get_dep_kind_dagl(l) == DAGL_FLOW && !(l->attr & DAGL_CARRIED) && (l->node->attr & DAGN_DELAYED) &&
              l->node->in_stmt == s && !done[size_t(l->node->id)])
            place(l->node);
      place(d);
    }
    ready.erase(ready.begin());
    for (dagn* t : m) {
      if (done[size_t(t->id)] || (t->attr & DAGN_DELAYED) || t == d) continue;
      const int e = edgesFrom(d, t);
      if (e == 0) continue;
      // All links from D to this node are taken off at once, matching how they were counted, so
      // the number reaches exactly 0.
      unsched_[size_t(t->id)] -= e;
      if (unsched_[size_t(t->id)] == 0) ready.push_back(t);
    }
    refresh();
  }
  if (placed.size() != m.size()) {
    // A cycle among the statement's links: its own order stands.
    jit_fprintf(trace_, "  --> stmt %d keeps its order (%d of %d nodes placed)\n", s->id, int(placed.size()),
                int(m.size()));
    // The marks go too, since in the statement's own order a delayed node need not stand next to
    // its user.
    for (dagn* d : m) d->attr &= ~DAGN_DELAYED;
    ownOrder();
    return;
  }
  m = placed;
}

// A recycled local slot.
struct lvar {
  int32_t local;
  int32_t slots;
  int32_t kind;
  // Uses of the current value not yet passed; the slot may be handed on when it reaches 0.
  int32_t nref;
  lvar* next_free;
  // The hash chain holds every slot for good, whether or not it is also on the free list.
  lvar* next_hash;
};

// Walks the code in its final order, points each operand at its definition's current local, frees
// slots after their last use and gives each interval-local definition a free or new slot.
int Reorder::recycleSlots() {
  // At least one bucket, so that the modulo below never divides by zero.
  const uint32_t buckets = minfo_->nlocals > 0 ? minfo_->nlocals : 1;
  auto** table = static_cast<lvar**>(wmem_alloc(minfo_->wsid_local, buckets * sizeof(lvar*)));
  if (!table) return 0;
  memset(table, 0, buckets * sizeof(lvar*));
  lvar* head = nullptr;
  lvar* tail = nullptr;
  auto find = [&](int local) -> lvar* {
    for (lvar* r = table[uint32_t(local) % buckets]; r; r = r->next_hash)
      if (r->local == local) return r;
    return nullptr;
  };
  for (int k = 0; k < v_->n_cfgn; ++k) {
    pdgn* node = v_->cfgn_rpo[k];
    const bool innermost = node->itvl && node->itvl->level == 0;
    for (stmt* s = node->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        dagn* d = s->dagns[m];
        // Merges keep the locals they were given, as do the values that feed them, which
        // is_itvl_local_def rejects.
        if (d->opc == OPC_MERGE) continue;
        for (int a = 0; a < d->nsrc; ++a) {
          darg* operand = &d->src[a];
          if (unitClass(operand->u) != MC_LOCAL) continue;
          for (const dagl* l = operand->pred; l; l = l->next) {
            const dagn* def = l->node;
            if (get_dep_kind_dagl(l) != DAGL_FLOW || def->opc == OPC_MERGE || !def->dst) continue;
            // An integer operand reading a long definition means its second slot: with the long in
            // local 6 the operand becomes 7.
            const bool highWord = unitType(operand->u) == TP_INT && unitType(def->dst->u) == TP_LONG;
            operand->u.data = uint16_t(def->dst->u.data + (highWord ? 1 : 0));
            lvar* r = find(operand->u.data);
            // A slot whose last use lies in an innermost interval is not put back, so it is not
            // shared any further. Values that were never renamed have no entry at all.
            if (!r || --r->nref != 0 || innermost) continue;
            JIT_CHECK((head == nullptr) == (tail == nullptr));  // LOPT2_THIS_MUST_NOT_HAPPEN
            r->next_free = nullptr;
            if (tail)
              tail->next_free = r;
            else
              head = r;
            tail = r;
          }
        }
        // Operands were handled first, so the result may take over a slot that one of them has
        // just released.
        if (!d->dst || unitClass(d->dst->u) != MC_LOCAL || !is_itvl_local_def(d)) continue;
        const int kind = value_kind_dagn(d);
        const bool fp = kind == LKIND_F || kind == LKIND_D;
        const int slots = lvar_slots_of_kind(kind);
        lvar* prev = nullptr;
        lvar* r = head;
        for (; r; prev = r, r = r->next_free) {
          const bool rfp = r->kind == LKIND_F || r->kind == LKIND_D;
          // A floating slot is reused only by the same kind; other values need only agree in the
          // number of slots. The search starts with the slot free the longest.
          if (r->slots == slots && (fp ? r->kind == kind : !rfp)) break;
        }
        if (r) {
          JIT_CHECK(r->nref == 0);  // nref_lvar (lvar) == 0
          if (prev)
            prev->next_free = r->next_free;
          else
            head = r->next_free;
          // When the only free slot is taken, PREV is null and both ends become null together,
          // which the check above depends on.
          if (tail == r) tail = prev;
          r->next_free = nullptr;
        } else {
          r = static_cast<lvar*>(wmem_alloc(minfo_->wsid_local, sizeof(lvar)));
          if (!r) return 0;
          memset(r, 0, sizeof *r);
          r->local = lopt_new_local(kind, lo_);
          r->slots = slots;
          r->kind = kind;
          lvar** bucket = &table[uint32_t(r->local) % buckets];
          r->next_hash = *bucket;
          *bucket = r;
        }
        // Counted from the links for each new value, by the same kind of link the operand walk
        // takes off again.
        r->nref = 0;
        for (const dagl* l = d->dst->succ; l; l = l->next)
          if (get_dep_kind_dagl(l) == DAGL_FLOW && !(l->attr & DAGL_CARRIED) && l->node->opc != OPC_EXTUSE) ++r->nref;
        // Later operands pick the new local up from here, so definitions have to be visited before
        // their users.
        d->dst->u.data = uint16_t(r->local);
      }
  }
  return 1;
}

int Reorder::run() {
  jit_fprintf(trace_, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Reorder DAG nodes "
                      "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  if (v_->n_dagn == 0 || v_->n_stmt == 0 || v_->n_cfgn == 0) return 1;
  // One block in a try range is enough to keep the order of the whole version, and also its
  // locals, as recycling is skipped at the end.
  for (int k = 0; k < v_->n_cfgn; ++k)
    if (v_->cfgn_rpo[k]->bb && v_->cfgn_rpo[k]->bb->try_region_no >= 0) keepOrder_ = true;
  visited_.assign(n_, false);
  for (std::vector<int>* a : {&top_, &bot_, &slk_, &ireg_, &freg_, &npred_, &nsucc_, &uses_, &unsched_})
    a->assign(n_, 0);
  // The roots are each block's side effect node and, below, the external uses; whatever neither
  // reaches is dropped.
  for (int k = 0; k < v_->n_cfgn; ++k)
    if (dagn* seff = v_->cfgn_rpo[k]->seff_node) collect(seff);
  for (dagn* d = v_->ext_dag_nodes; d; d = d->next_ext)
    if (d->opc == OPC_EXTUSE) collect(d);
  members_.assign(size_t(v_->n_stmt), {});
  for (dagn* d : order_) {
    JIT_CHECK(d->in_stmt != nullptr);  // stmt_dagn (dagn_rpo[i])
    JIT_CHECK(d->in_stmt->id >= 0 && d->in_stmt->id < v_->n_stmt);
    // Appending in collection order keeps each statement's members in post-order.
    members_[size_t(d->in_stmt->id)].push_back(d);
  }
  jit_fprintf(trace_, " dagn :   top   bot   slk  pred  succ  ref\n");
  jit_fprintf(trace_, "------------------------------------------\n");
  for (int k = 0; k < v_->n_cfgn; ++k)
    for (stmt* s = v_->cfgn_rpo[k]->stmts; s; s = s->next) {
      heights(s);
      for (const dagn* d : members_[size_t(s->id)]) {
        const size_t i = size_t(d->id);
        jit_fprintf(trace_, " %4d : %4d, %4d, %4d, %4d, %4d, %4d\n", d->id, top_[i], bot_[i], slk_[i], npred_[i],
                    nsucc_[i], nsucc_[i] - npred_[i]);
      }
    }
  jit_fprintf(trace_, "------------------------------------------\n");
  for (int k = 0; k < v_->n_cfgn; ++k)
    for (stmt* s = v_->cfgn_rpo[k]->stmts; s; s = s->next) {
      std::vector<dagn*>& m = members_[size_t(s->id)];
      if (!m.empty()) schedule(s);
      // A statement left with no needed node stays in its block with an empty list.
      s->ndagn = int32_t(m.size());
      s->dagns = nullptr;
      if (m.empty()) continue;
      s->dagns = static_cast<dagn**>(wmem_alloc(minfo_->wsid_local, uint32_t(m.size()) * sizeof(dagn*)));
      if (!s->dagns) return 0;
      std::copy(m.begin(), m.end(), s->dagns);
    }
  // Must come after the new node arrays are stored, because the slot lifetimes are read from them.
  return keepOrder_ ? 1 : recycleSlots();
}

}  // namespace

int reorder_dag_nodes(vinfo* v, methodinformation* minfo, lopt* lo) { return Reorder(v, minfo, lo).run(); }

}  // namespace torvane
