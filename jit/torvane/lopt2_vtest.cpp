// Editing of a version's dependence links: links removed with their
// mirrors, nodes taken out of the side-effect order or out of the graph,
// and an array operand pointed at another local (see lopt2.h).
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/lopt2.h"

namespace torvane {

dagl* unlink_dagl(const dagn* node, uint16_t kind, uint16_t argno, dagl* list) {
  JIT_CHECK(list != nullptr);  // dagl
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
