// Editing of a version's dependence links (links removed with their
// mirrors, nodes taken out of the side-effect order or out of the graph,
// an array operand pointed at another local), and the versioning tests
// that choose between a loop's versions (see lopt2.h).
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/lopt2.h"

#include <cstring>

namespace torvane {

// Takes dependence links and whole nodes out of a version's graph, and builds the chain of tests
// that leads to a version. A link is recorded at both of its ends, so unlink_darg and unlink_seff
// walk a node's own lists and have unlink_dagl remove the matching record from the partner's list;
// a missing match is an internal error. remove_dagn clears the operands first and then reconnects
// the side-effect neighbours around the node. On the test side, make_root_vtest has to run before
// chain_new_vtest, which extends the test left in vtest_last.
dagl* unlink_dagl(const dagn* node, uint16_t kind, uint16_t argno, dagl* list) {
  JIT_CHECK(list != nullptr);  // dagl
  // The walk holds the address of the pointer, so removing the first record changes list itself;
  // the caller has to store the returned head.
  for (dagl** at = &list; *at; at = &(*at)->next) {
    dagl* l = *at;
    if (l->node == node && get_dep_kind_dagl(l) == kind && l->argno == argno) {
      *at = l->next;
      return list;
    }
  }
  JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
  return list;
}

namespace {

// The list that holds the mirror of a link of node's operand.
dagl** mirrorList(const dagl* l, bool isPred) {
  dagn* partner = l->node;
  const uint16_t kind = get_dep_kind_dagl(l);
  if (isPred) {
    if (kind == DAGL_ANTI) return &partner->src[l->argno].succ;
    return &partner->dst->succ;
  }
  if (kind == DAGL_ANTI || kind == DAGL_OUT) return &partner->dst->pred;
  return &partner->src[l->argno].pred;
}

}  // namespace

void unlink_darg(darg* a, dagn* node) {
  for (dagl* l = a->pred; l; l = l->next) {
    dagl** list = mirrorList(l, true);
    *list = unlink_dagl(node, get_dep_kind_dagl(l), l->argno, *list);
  }
  for (dagl* l = a->succ; l; l = l->next) {
    dagl** list = mirrorList(l, false);
    *list = unlink_dagl(node, get_dep_kind_dagl(l), l->argno, *list);
  }
  a->pred = a->succ = nullptr;
}

void unlink_seff(dagn* node) {
  // Side-effect links are looked up with kind 0 and argno 0; a link made with other values would
  // fail the check in unlink_dagl.
  for (dagl* l = node->seff_pred; l; l = l->next) l->node->seff_succ = unlink_dagl(node, 0, 0, l->node->seff_succ);
  for (dagl* l = node->seff_succ; l; l = l->next) l->node->seff_pred = unlink_dagl(node, 0, 0, l->node->seff_pred);
  node->seff_pred = node->seff_succ = nullptr;
}

// Keeps the order among the neighbours: 2 predecessors and 3 successors need 6 links, each carried
// when either link it replaces was. The heads are read before unlink_seff nulls them. On a 0 the
// node is already out and only the earlier pairs are linked.
int splice_out_seff(dagn* node, vinfo* v, methodinformation* minfo) {
  dagl* preds = node->seff_pred;
  dagl* succs = node->seff_succ;
  unlink_seff(node);
  for (dagl* p = preds; p; p = p->next)
    for (dagl* s = succs; s; s = s->next)
      if (!link_seff(p->node, s->node, ((p->attr | s->attr) & DAGL_CARRIED) != 0, v, minfo)) return 0;
  return 1;
}

int remove_dagn(dagn* node, vinfo* v, methodinformation* minfo) {
  if (node->dst) unlink_darg(node->dst, node);
  for (int k = 0; k < node->nsrc; ++k) unlink_darg(&node->src[k], node);
  return splice_out_seff(node, v, minfo);
}

// The old links belong to the old local, so they are dropped before operand 0 is linked again.
// local has to fit in 16 bits.
int redirect_array_operand(dagn* node, int local, vinfo* v, methodinformation* minfo) {
  darg* a = &node->src[0];
  if (a->u.data == local) return 1;
  unlink_darg(a, node);
  a->u.data = uint16_t(local);
  return link_ext_def(node, 0, v, minfo) ? 1 : 0;
}

}  // namespace torvane

// ------------------------------------------------------------ versioning tests

namespace torvane {
namespace {

template <class T>
T* zeroedRecord(methodinformation* minfo) {
  // The zero fill gives a null next, on which appendTail relies to end its walk.
  auto* p = static_cast<T*>(wmem_alloc(minfo->wsid_local, sizeof(T)));
  if (p) memset(p, 0, sizeof(T));
  return p;
}

template <class R>
void appendTail(R** list, R* r) {
  while (*list) list = &(*list)->next;
  *list = r;
}

}  // namespace

vtest* new_vtest(methodinformation* minfo) { return zeroedRecord<vtest>(minfo); }
itlist* new_itlist(methodinformation* minfo) { return zeroedRecord<itlist>(minfo); }
ic* new_ic(methodinformation* minfo) { return zeroedRecord<ic>(minfo); }
void append_vtest(vtest** list, vtest* t) { appendTail(list, t); }
void append_itlist(itlist** list, itlist* t) { appendTail(list, t); }
void append_ic(ic** list, ic* c) { appendTail(list, c); }

int make_root_vtest(vinfo* version, vinfo* original, lopt* lo) {
  vtest* t = new_vtest(lo->minfo);
  if (!t) return 0;
  t->id = lo->n_vtest++;
  t->t_vinfo = version;
  t->f_vinfo = original;
  version->vtest_last = t;
  append_vtest(&lo->vtests, t);
  lo->cur_vtest = t;
  return 1;
}

// Needs the vtest_last that make_root_vtest sets. With version vi2 and original vi1, vt0 changes
// from T vi2 F vi1 to T vt1 F vi1, and the new vt1 gets T vi2 F vi1, so a failure at either test
// leads to the original.
int chain_new_vtest(vinfo* v, methodinformation* minfo, lopt* lo) {
  vtest* last = v->vtest_last;
  vtest* t = new_vtest(minfo);
  if (!t) return 0;
  t->id = lo->n_vtest++;
  append_vtest(&lo->vtests, t);
  last->t_vtest = t;
  // Cleared because dump_vtest reads t_vtest only when t_vinfo is null.
  last->t_vinfo = nullptr;
  t->f_vinfo = last->f_vinfo;
  t->t_vinfo = v;
  t->prev = last;
  v->vtest_last = t;
  return 1;
}

void dump_itlist(const itlist* r, FILE* trace) {
  jit_fprintf(trace, "<");
  if (r->ini) print_exp(r->ini, trace);
  jit_fprintf(trace, ", ");
  if (r->len) print_exp(r->len, trace);
  jit_fprintf(trace, ">");
}

void dump_ic(const ic* c, FILE* trace) {
  const uint32_t kind = c->ic_kind & 7;
  JIT_CHECK(kind >= 1 && kind <= 3);
  if (kind == 3)
    jit_fprintf(trace, "f%d", c->key);
  else if (c->index)
    print_exp(c->index, trace);
  jit_fprintf(trace, "(v%d)", c->local);
}

void dump_alias_ent(const alias_ent* a, FILE* trace) { jit_fprintf(trace, "v%d", a->local); }

void dump_vtest(const vtest* t, FILE* trace) {
  jit_fprintf(trace, " [%3d]", t->id);
  if (t->t_vinfo)
    jit_fprintf(trace, " T vi%d", t->t_vinfo->id);
  else if (t->t_vtest)
    jit_fprintf(trace, " T vt%d", t->t_vtest->id);
  if (t->f_vinfo)
    jit_fprintf(trace, " F vi%d", t->f_vinfo->id);
  else if (t->f_vtest)
    jit_fprintf(trace, " F vt%d", t->f_vtest->id);
  switch (t->vt_kind & 7) {
    case VT_TRUE:
      jit_fprintf(trace, " *true*");
      break;
    case VT_IDX:
      jit_fprintf(trace, " *idx* base v%d test [", t->base);
      for (const itlist* r = t->ranges; r; r = r->next) {
        jit_fprintf(trace, " ");
        dump_itlist(r, trace);
      }
      jit_fprintf(trace, "]");
      break;
    case VT_VNULL:
      jit_fprintf(trace, " *vnull* base v%d", t->base);
      if (t->def) {
        jit_fprintf(trace, " def ");
        print_term(t->def, trace);
      }
      break;
    case VT_ANULL:
      jit_fprintf(trace, " *anull* base v%d", t->base);
      if (t->cache) {
        jit_fprintf(trace, " cache [");
        for (const ic* c = t->cache; c; c = c->next) {
          jit_fprintf(trace, " ");
          dump_ic(c, trace);
        }
        jit_fprintf(trace, "]");
      }
      break;
    case VT_ALIAS:
      jit_fprintf(trace, " *alias* base v%d", t->base);
      if (t->aliases) {
        jit_fprintf(trace, " test [");
        for (const alias_ent* a = t->aliases; a; a = a->next) {
          jit_fprintf(trace, " ");
          dump_alias_ent(a, trace);
        }
        jit_fprintf(trace, "]");
      }
      break;
    default:
      JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
  }
  jit_fprintf(trace, "\n");
}

}  // namespace torvane
