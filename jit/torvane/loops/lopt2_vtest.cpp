// Editing of a version's dependence links (links removed with their
// mirrors, nodes taken out of the side-effect order or out of the graph,
// an array operand pointed at another local), and the versioning tests
// that choose between a loop's versions (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {

dagl* unlink_dagl(const dagn* node, uint16_t kind, uint16_t argno, dagl* list) {
  // An empty list cannot hold the link; the failure names the list.
  if (!list) jit_internal_error("dagl", __FILE__, __LINE__);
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
  for (dagl* l = node->seff_pred; l; l = l->next) l->node->seff_succ = unlink_dagl(node, 0, 0, l->node->seff_succ);
  for (dagl* l = node->seff_succ; l; l = l->next) l->node->seff_pred = unlink_dagl(node, 0, 0, l->node->seff_pred);
  node->seff_pred = node->seff_succ = nullptr;
}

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
alias_ent* new_alias_ent(methodinformation* minfo) { return zeroedRecord<alias_ent>(minfo); }
void append_vtest(vtest** list, vtest* t) { appendTail(list, t); }
void append_itlist(itlist** list, itlist* t) { appendTail(list, t); }
void append_ic(ic** list, ic* c) { appendTail(list, c); }
void append_alias_ent(alias_ent** list, alias_ent* a) { appendTail(list, a); }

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

int chain_new_vtest(vinfo* v, methodinformation* minfo, lopt* lo) {
  vtest* last = v->vtest_last;
  vtest* t = new_vtest(minfo);
  if (!t) return 0;
  t->id = lo->n_vtest++;
  append_vtest(&lo->vtests, t);
  last->t_vtest = t;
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

// ------------------------------------------------------------ size-check elimination

namespace torvane {
namespace {

// The test that takes a new condition: the last one while it has none.
vtest* currentTest(vinfo* v, methodinformation* minfo, lopt* lo) {
  if ((v->vtest_last->vt_kind & 7) == VT_TRUE) return v->vtest_last;
  return chain_new_vtest(v, minfo, lo) ? v->vtest_last : nullptr;
}

const dagn* firstUseDef(const darg& a) { return a.pred ? a.pred->node : nullptr; }

}  // namespace

int remove_null_checks(dagn* node, vinfo* v, methodinformation* minfo) {
  JIT_CHECK(node->dst != nullptr);  // arg_dst_dagn (dagn)
  for (const dagl* l = node->dst->succ; l; l = l->next) {
    if (get_dep_kind_dagl(l) != DAGL_FLOW) continue;
    dagn* user = l->node;
    if (user->opc == OPC_NULLCHECK && !splice_out_seff(user, v, minfo)) return 0;
    // A copy of a reference entering the loop holds the tested value too.
    if (node->opc == OPC_EXTDEF && (user->opc == OPC_ALOAD || user->opc == OPC_AMOVE) && user->nsrc == 1 &&
        user->dst && !remove_null_checks(user, v, minfo))
      return 0;
  }
  return 1;
}

int make_itlist(exp* index, itlist** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  *out = nullptr;
  FILE* trace = minfo->channels[CH_IL];
  int32_t value = 0;
  itlist* r = new_itlist(minfo);
  if (!r) return 0;
  if (single_constant_exp(index, &value)) {
    r->value = value;
    r->len = r->ini = index;
    *out = r;
    return 1;
  }
  exp* len = nullptr;
  if (!invariant_bound_exp(index, true, &len, v, minfo, lo)) return 0;
  if (!len) return 1;
  jit_fprintf(trace, "len = ");
  print_exp(len, trace);
  jit_fprintf(trace, "\n");
  exp* ini = nullptr;
  if (!invariant_bound_exp(index, false, &ini, v, minfo, lo)) return 0;
  if (!ini) return 1;
  jit_fprintf(trace, "ini = ");
  print_exp(ini, trace);
  jit_fprintf(trace, "\n");
  r->len = len;
  r->ini = ini;
  *out = r;
  return 1;
}

int make_index_ic(exp* index, ic** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  *out = nullptr;
  const lopt2_hash_tbl& t = lo->write_tbl_lopt;
  for (uint32_t b = 0; t.buckets && b < t.size; ++b)
    for (const node_cell* c = t.buckets[b]; c; c = c->next)
      if (static_cast<const dagn*>(c->node)->opc == OPC_AASTORE) return 1;
  // Stores of reference elements are not in the field-store table; look
  // for them in the graph too.
  for (int k = 0; k < v->n_cfgn; ++k)
    for (const stmt* s = v->cfgn_rpo[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m)
        if (s->dagns[m]->opc == OPC_AASTORE) return 1;
  int32_t value = 0;
  ic* c = nullptr;
  if (single_constant_exp(index, &value)) {
    if (!(c = new_ic(minfo))) return 0;
    c->ic_kind = 1;
    c->key = value;
  } else if (is_invariant_exp(index, v, lo)) {
    if (!(c = new_ic(minfo))) return 0;
    c->ic_kind = 2;
    c->key = int32_t(index->terms[0]->cnst);
  } else {
    return 1;
  }
  c->index = index;
  *out = c;
  return 1;
}

int get_base_local(term* t, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo);

int add_cached_load_test(ic* c, int base, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo) {
  *local_out = -1;
  for (vtest* t = v->vtest_last; t; t = t->prev) {
    if ((t->vt_kind & 7) != VT_ANULL || t->base != base) continue;
    for (ic* e = t->cache; e; e = e->next)
      if (e->ic_kind == c->ic_kind && e->key == c->key && e->index == c->index && e->key2 == c->key2 &&
          e->key3 == c->key3) {
        *local_out = e->local;
        return 1;
      }
    c->local = lopt_new_local(LKIND_A, lo);
    append_ic(&t->cache, c);
    *local_out = c->local;
    return 1;
  }
  vtest* t = currentTest(v, minfo, lo);
  if (!t) return 0;
  t->vt_kind = VT_ANULL;
  t->base = base;
  t->cache = c;
  c->local = lopt_new_local(LKIND_A, lo);
  *local_out = c->local;
  return 1;
}

int get_base_local(term* t, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo) {
  *local_out = -1;
  dagn* n = t->def;
  if (n->opc == OPC_AGETFIELD) {
    auto* object = static_cast<term*>(t->info);
    if (!object) return 1;
    ic* c = new_ic(minfo);
    if (!c) return 0;
    c->ic_kind = 3;
    c->key = n->tgt;
    c->key2 = n->qword5;
    c->key3 = n->qlist;
    int o = -1;
    if (!get_base_local(object, &o, v, minfo, lo)) return 0;
    if (o < 0) return 1;
    if (object->def->dst && !remove_null_checks(object->def, v, minfo)) return 0;
    if (!add_cached_load_test(c, o, local_out, v, minfo, lo)) return 0;
    if (!remove_null_checks(n, v, minfo) || !splice_out_seff(n, v, minfo)) return 0;
    return 1;
  }
  if (n->opc == OPC_AGETSTATIC || n->opc == OPC_EXTDEF) {
    for (vtest* x = v->vtest_last; x; x = x->prev)
      if ((x->vt_kind & 7) == VT_VNULL && x->def == t) {
        *local_out = x->base;
        return 1;
      }
    vtest* x = currentTest(v, minfo, lo);
    if (!x) return 0;
    x->vt_kind = VT_VNULL;
    x->base = n->opc == OPC_AGETSTATIC ? lopt_new_local(LKIND_A, lo) : int(t->idx);
    x->def = t;
    *local_out = x->base;
    return 1;
  }
  return 1;  // no base local for any other reference
}

int add_alias_test(alias_ent* a, term* t, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo) {
  *local_out = -1;
  for (vtest* x = v->vtest_last; x; x = x->prev) {
    if ((x->vt_kind & 7) != VT_ALIAS) continue;
    for (const alias_ent* e = x->aliases; e; e = e->next) {
      if (x->def == t && e->base == a->base) {
        *local_out = x->base;
        return 1;
      }
      if (x->def == a->base && e->base == t) {
        *local_out = e->local;
        return 1;
      }
    }
  }
  vtest* x = currentTest(v, minfo, lo);
  if (!x) return 0;
  x->vt_kind = VT_ALIAS;
  x->def = t;
  a->next = nullptr;
  append_alias_ent(&x->aliases, a);
  if (!get_base_local(t, &x->base, v, minfo, lo) || !get_base_local(a->base, &a->local, v, minfo, lo)) return 0;
  *local_out = x->base;
  return 1;
}

int add_index_test(itlist* r, int base, vinfo* v, methodinformation* minfo, lopt* lo) {
  for (vtest* t = v->vtest_last; t; t = t->prev) {
    if ((t->vt_kind & 7) != VT_IDX || t->base != base) continue;
    for (itlist* q = t->ranges; q; q = q->next) {
      if (q->ini != r->ini) continue;
      if (q->len == r->len) return 1;
      int32_t a = 0, b = 0;
      if (single_constant_exp(q->len, &a) && single_constant_exp(r->len, &b)) {
        if (!(q->len = get_cnst_exp(v, minfo, a > b ? a : b))) return 0;
        return 1;
      }
    }
  }
  vtest* t = currentTest(v, minfo, lo);
  if (!t) return 0;
  t->vt_kind = VT_IDX;
  t->base = base;
  append_itlist(&t->ranges, r);
  return 1;
}

int size_check_elimination(vinfo* v, methodinformation* minfo, lopt* lo) {
  FILE* trace = minfo->channels[CH_IL];
  jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Size Check Elimination "
                     "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  int dims = 0;
  for (int g = 0; g < v->n_aagraph; ++g)
    for (const lainfo* la = v->aagraphs[g]->infos; la; la = la->next)
      if (la->ndim > dims) dims = la->ndim;
  if (dims == 0 || !v->vtest_last) return 1;
  auto** itWork = static_cast<itlist**>(wmem_alloc(minfo->wsid_local, uint32_t(dims) * sizeof(itlist*)));
  auto** icWork = static_cast<ic**>(wmem_alloc(minfo->wsid_local, uint32_t(dims) * sizeof(ic*)));
  if (!itWork || !icWork) return 0;
  for (int g = 0; g < v->n_aagraph; ++g)
    for (lainfo* la = v->aagraphs[g]->infos; la; la = la->next) {
      if (!is_invariant_term(la->base, v, lo)) continue;
      memset(itWork, 0, uint32_t(dims) * sizeof(itlist*));
      memset(icWork, 0, uint32_t(dims) * sizeof(ic*));
      for (int j = 0; j < la->ndim; ++j) {
        if (!make_itlist(la->idx[j], &itWork[j], v, minfo, lo)) return 0;
        if (!itWork[j]) break;
        if (dagn* sz = la->sz[j]) {
          int base = -1;
          if (!get_base_local(la->base, &base, v, minfo, lo)) return 0;
          if (base < 0) break;
          if (la->base->def->dst && !remove_null_checks(la->base->def, v, minfo)) return 0;
          for (int k = 0; k < j; ++k) {
            JIT_CHECK(icWork[k] && itWork[k]);  // ic_work[j] && it_work[j]
            if (!add_index_test(itWork[k], base, v, minfo, lo)) return 0;
            int row = -1;
            if (!add_cached_load_test(icWork[k], base, &row, v, minfo, lo)) return 0;
            base = row;
            dagn* acc = la->acc[k];
            if (!remove_null_checks(acc, v, minfo)) return 0;
            for (dagl* l = acc->dst->succ; l;) {
              dagl* next = l->next;
              dagn* user = l->node;
              if (get_dep_kind_dagl(l) == DAGL_FLOW && user->opc != OPC_EXTUSE && l->argno < user->nsrc &&
                  user->src[l->argno].u.data != base) {
                darg* a = &user->src[l->argno];
                unlink_darg(a, user);
                a->u.data = uint16_t(base);
                if (!link_ext_def(user, l->argno, v, minfo)) return 0;
              }
              l = next;
            }
          }
          if (!add_index_test(itWork[j], base, v, minfo, lo)) return 0;
          if (!splice_out_seff(sz, v, minfo)) return 0;
          if (!redirect_array_operand(la->acc[j], base, v, minfo)) return 0;
          dump_lainfo(la, trace);
        }
        if (!make_index_ic(la->idx[j], &icWork[j], v, minfo, lo)) return 0;
        if (!icWork[j]) break;
      }
    }
  return 1;
}

// ------------------------------------------------------------ strength reduction

namespace {

// Whether some node of the version other than `except` writes the local.
bool writtenInVersion(const vinfo* v, int local, const dagn* except) {
  for (int k = 0; k < v->n_cfgn; ++k)
    for (const stmt* s = v->cfgn_rpo[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        const dagn* d = s->dagns[m];
        if (d != except && (d->attr & DAGN_DEF_LOCAL_VAR) && d->dst && d->dst->u.data == local) return true;
      }
  return false;
}

// Whether the users of y's value can read x's input in its place: each
// reads it in the same round of the loop, none is a merge or a use after
// the loop (those go on reading y's own local, which would no longer be
// written), and the input's local holds that value wherever it is read
// (nothing else in the loop writes it).
bool usersCanReadInput(const dagn* x, const dagn* y, const vinfo* v) {
  const dagl* in = x->src[0].pred;
  const dagn* input = in->node;
  if (in->next || (in->attr & DAGL_CARRIED) || input->opc == OPC_MERGE || !input->dst ||
      unitClass(x->src[0].u) != MC_LOCAL || input->dst->u.data != x->src[0].u.data)
    return false;
  for (const dagl* u = y->dst->succ; u; u = u->next)
    if (get_dep_kind_dagl(u) == DAGL_FLOW &&
        ((u->attr & DAGL_CARRIED) || u->node->opc == OPC_EXTUSE || u->node->opc == OPC_MERGE ||
         u->argno >= u->node->nsrc))
      return false;
  return !writtenInVersion(v, x->src[0].u.data, input);
}

}  // namespace

int strength_reduction(vinfo* v, methodinformation* minfo, uint32_t* flags) {
  FILE* trace = minfo->channels[CH_IL];
  jit_fprintf(trace, "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Strength Reduction "
                     "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n");
  constexpr int kBoolNot = 42;
  for (int k = 0; k < v->n_cfgn; ++k)
    for (const stmt* s = v->cfgn_rpo[k]->stmts; s; s = s->next)
      for (int m = 0; m < s->ndagn; ++m) {
        dagn* y = s->dagns[m];
        if (y->opc != OPC_IOP1 || y->tgt != kBoolNot || y->nsrc < 1 || unitClass(y->src[0].u) != MC_LOCAL) continue;
        dagn* x = const_cast<dagn*>(firstUseDef(y->src[0]));
        if (!x || x->opc != OPC_IOP1 || x->tgt != kBoolNot || x->nsrc < 1 || !x->src[0].pred || !y->dst) continue;
        if (!usersCanReadInput(x, y, v)) continue;
        jit_fprintf(trace, "dagn %d -> dagn %d is meaningless\n", x->id, y->id);
        dagn* input = x->src[0].pred->node;
        const uint16_t local = x->src[0].u.data;
        dagl* uses = y->dst->succ;
        unlink_darg(&x->src[0], x);
        unlink_darg(y->dst, y);
        // Each user reads the input's local, linked to the input.
        for (const dagl* u = uses; u; u = u->next) {
          if (get_dep_kind_dagl(u) != DAGL_FLOW) continue;
          u->node->src[u->argno].u.data = local;
          const dagl* made = input->opc == OPC_EXTDEF ? link_ext_def(u->node, u->argno, v, minfo)
                                                      : link_flow(input, u->node, u->argno, 0, v, minfo);
          if (!made) return 0;
        }
        *flags |= 0x1000;
      }
  return 1;
}

}  // namespace torvane
