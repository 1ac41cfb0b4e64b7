// The loop optimiser's liveness and data dependences: the blocks' live
// sets copied onto a version's nodes, then merge nodes where definitions
// meet, flow links from each use to its reaching definition (loop-carried
// over back edges), external definitions and uses at the region's edges,
// and per block the output, anti and side-effect links (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// Variables are numbered with the locals first and the argument words after them: with 5 locals
// and 3 argument words, 0 to 4 are locals and 5 to 7 are arguments. Every set and table of
// variables here uses this numbering.
int variableCount(const methodinformation* minfo) { return minfo->nlocals + minfo->max_nargments; }

uint32_t* newVariableSet(methodinformation* minfo) {
  // At least one word is allocated even with no variables, so a null result can only mean that
  // memory ran out.
  const uint32_t bytes = lopt2_bitvec_words(uint32_t(variableCount(minfo))) * 4;
  auto* v = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, bytes ? bytes : 4));
  if (v) memset(v, 0, bytes ? bytes : 4);
  return v;
}

// The locals of a block's live set (bit i at the top end of word i / 64).
void copyLocals(uint32_t* to, const uint64_t* from, int nlocals) {
  // With no source set the target stays as it was, which for a fresh set means nothing is live.
  // Only bits below nlocals are ever set here; the argument bits are left alone.
  if (!from) return;
  for (int l = 0; l < nlocals; ++l)
    if (from[l / 64] & (0x8000000000000000ull >> (l % 64))) bb_set_word_bit(to, l);
}

// A DAG link from the version's pool of links.
dagl* newDagl(vinfo* v, methodinformation* minfo, dagn* other, uint16_t attr, uint16_t argno) {
  auto* l = static_cast<dagl*>(lopt2_pool_take(v->dagl_pool, sizeof(dagl), 1, minfo));
  if (!l) return nullptr;
  l->node = other;
  l->attr = attr;
  l->argno = argno;
  return l;
}

// A link pair: `here` into the list at one end, its partner at the other.
dagl* linkPair(dagl** fromList, dagn* fromNode, dagl** toList, dagn* toNode, uint16_t attr, uint16_t argno,
               vinfo* v, methodinformation* minfo) {
  // Each link names the node at the far end, so the one put in the "from" list points at toNode.
  // Both are allocated before either is appended, so a failure cannot leave a dependence recorded
  // at one end only. The result is the link in the "to" list.
  dagl* there = newDagl(v, minfo, toNode, attr, argno);
  dagl* here = newDagl(v, minfo, fromNode, attr, argno);
  if (!there || !here) return nullptr;
  lopt2_append(fromList, there);
  lopt2_append(toList, here);
  return here;
}

// The kind sits above the two low bits, which are left for flags such as DAGL_CARRIED.
uint16_t depAttr(uint16_t kind, int carried) { return uint16_t((kind << 2) | (carried ? DAGL_CARRIED : 0)); }

// The variable an operand reads or writes: a local, or an argument slot
// after the locals; -1 for any other class.
int variableOf(const unit& u, int nlocals) {
  // With 5 locals, an argument word of 0x0203 is argument number 2 and so variable 7; the 3 in the
  // low byte plays no part.
  if (unitClass(u) == MC_LOCAL) return u.data;
  // An argument's number among all argument words is the high byte; the
  // low byte only numbers it within its register class.
  if (unitClass(u) == MC_ARGUMENT) return nlocals + (u.data >> 8);
  return -1;
}

// The first variable a DAG node defines, or -1.
int definedVariable(const dagn* d, int nlocals) {
  // Both a destination slot and one of the two definition flags are needed; a node whose result
  // goes elsewhere counts as defining no variable.
  if (!d->dst) return -1;
  if (!(d->attr & (DAGN_DEF_LOCAL_VAR | DAGN_DEF_ARGUMENT))) return -1;
  const int var = variableOf(d->dst->u, nlocals);
  // A long definition's second variable follows its first: it must be one.
  JIT_CHECK_TEXT(var >= 0 || unitType(d->dst->u) != TP_LONG, "FALSE");
  return var;
}
// A long fills two consecutive variables, so callers that record a definition must also mark
// variable + 1.
bool definesLong(const dagn* d) { return d->dst && unitType(d->dst->u) == TP_LONG; }

// A DAG node knows its block only through its statement. External nodes stand in no statement and
// give null, so callers must rule them out before using the result.
pdgn* nodeOf(const dagn* d) { return d->in_stmt ? d->in_stmt->owner : nullptr; }

}  // namespace

// ------------------------------------------------------------ links

dagl* link_flow(dagn* def, dagn* use, int argno, int carried, vinfo* v, methodinformation* minfo) {
  // The two lists hang on operand slots: the definition's result slot and the use's source slot
  // argno. The returned link is the one in the use's pred list, which link_flow_ext relies on.
  JIT_CHECK(argno >= 0 && argno < use->nsrc);
  return linkPair(&def->dst->succ, def, &use->src[argno].pred, use, depAttr(DAGL_FLOW, carried), uint16_t(argno), v,
                  minfo);
}

dagl* link_out(dagn* def1, dagn* def2, int carried, vinfo* v, methodinformation* minfo) {
  return linkPair(&def1->dst->succ, def1, &def2->dst->pred, def2, depAttr(DAGL_OUT, carried), 0, v, minfo);
}

// An anti link runs from a source slot to a result slot, so argno numbers an operand of the use at
// the "from" end, unlike in link_flow where the use is at the "to" end.
dagl* link_anti(dagn* use, dagn* def, int argno, int carried, vinfo* v, methodinformation* minfo) {
  JIT_CHECK(argno >= 0 && argno < use->nsrc);
  return linkPair(&use->src[argno].succ, use, &def->dst->pred, def, depAttr(DAGL_ANTI, carried), uint16_t(argno), v,
                  minfo);
}

// Side-effect links belong to whole nodes and not to operands, so they have lists of their own and
// carry no dependence kind, only the carried flag.
dagl* link_seff(dagn* from, dagn* to, int carried, vinfo* v, methodinformation* minfo) {
  return linkPair(&from->seff_succ, from, &to->seff_pred, to, carried ? DAGL_CARRIED : 0, 0, v, minfo);
}

namespace {

// External nodes are kept on the version's own list and are put in no statement, so a walk over
// the blocks does not meet them. Adding at the tail keeps them in order of creation.
dagn* newExternal(uint32_t opc, vinfo* v, methodinformation* minfo) {
  dagn* d = new_dagn(v, minfo);
  if (!d) return nullptr;
  d->opc = opc;
  dagn** at = &v->ext_dag_nodes;
  while (*at) at = &(*at)->next_ext;
  *at = d;
  return d;
}

}  // namespace

// Makes a definition for a local whose value comes from before the region. The caller may pass
// TP_NOTYPE when no use has been seen yet; link_ext_def then fills in the type from the first use
// it links.
dagn* new_extdef_dagn(int local, uint16_t type, vinfo* v, methodinformation* minfo) {
  dagn* d = newExternal(OPC_EXTDEF, v, minfo);
  if (!d || !(d->dst = new_dargs(1, v, minfo))) return nullptr;
  d->dst->u.tag = uint16_t(MC_LOCAL | (type << 4));
  d->dst->u.data = uint16_t(local);
  d->attr = DAGN_DEF_LOCAL_VAR;
  return d;
}

dagl* link_ext_def(dagn* use, int argno, vinfo* v, methodinformation* minfo) {
  const unit& u = use->src[argno].u;
  const uint16_t c = unitClass(u);
  dagn* ext = nullptr;
  // One external definition serves all uses of a variable. Arguments are compared by the high byte
  // alone, since the low byte is only a number within a register class.
  if (c == MC_LOCAL || c == MC_ARGUMENT)
    for (dagn* d = v->ext_dag_nodes; d && !ext; d = d->next_ext)
      if (d->opc == OPC_EXTDEF && d->dst && unitClass(d->dst->u) == c &&
          (c == MC_LOCAL ? d->dst->u.data == u.data : (d->dst->u.data >> 8) == (u.data >> 8)))
        ext = d;
  if (!ext) {
    ext = newExternal(OPC_EXTDEF, v, minfo);
    if (!ext || !(ext->dst = new_dargs(1, v, minfo))) return nullptr;
    init_darg(ext->dst, &u, nullptr);
    ext->attr = c == MC_ARGUMENT ? DAGN_DEF_ARGUMENT : DAGN_DEF_LOCAL_VAR;
  }
  // The type is held in bits 4 to 7 of the tag. Only a definition still without a type takes that
  // of the use; a type already set is kept.
  if (unitType(ext->dst->u) == TP_NOTYPE) ext->dst->u.tag = uint16_t((ext->dst->u.tag & ~0xF0) | (unitType(u) << 4));
  return linkPair(&ext->dst->succ, ext, &use->src[argno].pred, use, DAGL_EXTERNAL, uint16_t(argno), v, minfo);
}

// Records that a value is still wanted after the region. The external use is shared by all
// definitions of the same variable, so its single source can have several pred links, one from
// each linked definition.
dagl* link_ext_use(dagn* def, vinfo* v, methodinformation* minfo) {
  const unit& u = def->dst->u;
  const uint16_t c = unitClass(u);
  dagn* ext = nullptr;
  for (dagn* d = v->ext_dag_nodes; d && !ext; d = d->next_ext)
    if (d->opc == OPC_EXTUSE && d->nsrc == 1 && unitClass(d->src[0].u) == c && d->src[0].u.data == u.data) ext = d;
  if (!ext) {
    ext = newExternal(OPC_EXTUSE, v, minfo);
    // Result and source come from one allocation of two slots: slot 0 is the result and slot 1 the
    // only source.
    darg* slots = ext ? new_dargs(2, v, minfo) : nullptr;
    if (!slots) return nullptr;
    ext->dst = &slots[0];
    ext->src = &slots[1];
    ext->src[0].argno = 0;
    init_darg(ext->src, &u, nullptr);
    ext->nsrc = 1;
  }
  return linkPair(&def->dst->succ, def, &ext->src[0].pred, ext, DAGL_EXTERNAL, 0, v, minfo);
}

// ------------------------------------------------------------ liveness

int set_entry_live(vinfo* v, bbattribute** bb_of_node, loopinformation*, methodinformation* minfo) {
  if (minfo->nlocals == 0) return 1;
  // The region's first block is found through the entry node's first successor, so the
  // control-flow links must exist before this is called.
  JIT_CHECK_TEXT(v->entry->cf_succ != nullptr, "cf_succ_pdgn (entry_vinfo (vinfo))");
  const bbattribute* header = bb_of_node[v->entry->cf_succ->node->id];
  uint32_t* set = newVariableSet(minfo);
  if (!set) return 0;
  // A header node with no basic block gives an empty set and not a null one.
  if (header) copyLocals(set, header->entry_live_locals, minfo->nlocals);
  v->entry->entry_live = set;
  return 1;
}

// Each exit node gets the locals live at the end of its own block. These decide which definitions
// externalUses links to the outside.
int set_exit_live(vinfo* v, bbattribute** bb_of_node, methodinformation* minfo) {
  if (minfo->nlocals == 0) return 1;
  for (node_cell* c = v->exits; c; c = c->next) {
    auto* node = static_cast<pdgn*>(c->node);
    uint32_t* set = newVariableSet(minfo);
    if (!set) return 0;
    if (const bbattribute* bb = bb_of_node[node->id]) copyLocals(set, bb->exit_live_locals, minfo->nlocals);
    node->exit_live = set;
  }
  return 1;
}

int set_node_live(vinfo* v, bbattribute** bb_of_node, methodinformation* minfo) {
  if (minfo->nlocals == 0) return 1;
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    const bbattribute* bb = bb_of_node[node->id];
    // A node with no basic block keeps whatever live pointer it had. Where that is null, the merge
    // passes take it to mean that nothing is live and place no merge there.
    if (!bb) continue;
    uint32_t* set = newVariableSet(minfo);
    if (!set) return 0;
    copyLocals(set, bb->entry_live_locals, minfo->nlocals);
    node->live = set;
  }
  return 1;
}

// ------------------------------------------------------------ dependences

namespace {

// The passes share lastdef_, one table per node that maps a variable to its last definition.
// joinMerges fills the tables, flowLinks reads and completes them, externalUses reads the result,
// and blockOrder clears them for its own use. Work memory comes from the method's local workspace
// and is not released here.
class Dependences {
 public:
  Dependences(vinfo* v, methodinformation* minfo)
      : v_(v), minfo_(minfo), nlocals_(minfo->nlocals), nvars_(variableCount(minfo)) {}
  int run();

 private:
  template <class F>
  void eachDagn(pdgn* node, F&& fn) {
    // Nodes are visited in statement order, and by position within a statement. flowLinks depends
    // on this to know which definitions come before a use.
    for (stmt* s = node->stmts; s; s = s->next)
      for (int k = 0; k < s->ndagn; ++k) fn(s->dagns[k]);
  }
  // Sets v (and the second slot of a long) in a table of definitions.
  void define(dagn** table, int var, dagn* d) {
    JIT_CHECK(var >= 0 && var < nvars_);
    table[var] = d;
    // Both halves of a long lead to the same node. A reader can tell the second half because
    // definedVariable of the entry then differs from the index it looked up.
    if (definesLong(d) && var + 1 < nvars_) table[var + 1] = d;
  }
  dagn** newTable() {
    auto** t = static_cast<dagn**>(wmem_alloc(minfo_->wsid_local, uint32_t(nvars_ ? nvars_ : 1) * sizeof(dagn*)));
    if (t) memset(t, 0, uint32_t(nvars_ ? nvars_ : 1) * sizeof(dagn*));
    return t;
  }
  dagn* newMerge(int var, uint16_t cls, uint16_t type, uint16_t argData, int n);
  int prependStmt(pdgn* node, dagn** members, int n);
  int loopMerges();
  int joinMerges();
  int flowLinks();
  int externalUses();
  int blockOrder();
  static int predCount(const pdgn* n) {
    int c = 0;
    for (const pdgl* l = n->cf_pred; l; l = l->next) ++c;
    return c;
  }

  vinfo* v_;
  methodinformation* minfo_;
  int nlocals_;
  int nvars_;
  dagn*** lastdef_ = nullptr;  // per node id
  // Indexed by interval id: the variables defined in nodes whose own interval is this one.
  // Definitions in an inner loop are not repeated in the outer loop's set.
  uint32_t** modItvl_ = nullptr;
  // Indexed by interval id: the variables that already have a merge in this interval's header, so
  // that a second inner loop changing the same variable adds no other.
  uint32_t** mergeItvl_ = nullptr;
  // Indexed by interval id and variable: a definition from which loopMerges takes the type and
  // unit word of the merge. It does not say what the merge will be linked to.
  dagn*** lastdefItvl_ = nullptr;
};

// argData: the merged argument's unit word (its number and class number).
dagn* Dependences::newMerge(int var, uint16_t cls, uint16_t type, uint16_t argData, int n) {
  JIT_CHECK_TEXT(cls == MC_LOCAL || cls == MC_ARGUMENT, "LOPT2_THIS_MUST_NOT_HAPPEN");
  // A merge takes one source from each predecessor of its node.
  JIT_CHECK(n > 0);
  dagn* d = new_dagn(v_, minfo_);
  if (!d) return nullptr;
  // Slot 0 is the result and slots 1 to n the sources, numbered from 0. With two predecessors
  // there are three slots with argno 0, 0 and 1.
  darg* slots = new_dargs(1 + n, v_, minfo_);
  if (!slots) return nullptr;
  // A local's unit word is just its number. An argument's also holds its number within the
  // register class, which cannot be worked out from the variable, so the caller hands it in.
  const uint16_t data = cls == MC_LOCAL ? uint16_t(var) : argData;
  if (cls == MC_LOCAL) JIT_CHECK_TEXT(var < nlocals_, "lvidx < n_locals");
  if (cls == MC_ARGUMENT) JIT_CHECK_TEXT(var - nlocals_ < minfo_->max_nargments, "lvidx < max_nargs");
  for (int k = 0; k <= n; ++k) {
    slots[k].u.tag = uint16_t(cls | (type << 4));
    slots[k].u.data = data;
    slots[k].argno = uint16_t(k == 0 ? 0 : k - 1);
  }
  int kind = LKIND_I;
  switch (type) {
    case TP_OBJECT: kind = LKIND_A; break;
    case TP_LONG: kind = LKIND_L; break;
    case TP_DOUBLE: kind = LKIND_D; break;
    case TP_FLOAT: kind = LKIND_F; break;
    case TP_EADDRESS: kind = LKIND_9; break;
    default: break;
  }
  d->opc = OPC_MERGE;
  // The value kind goes in the upper half of the attributes, above the definition flags. A type
  // not listed in the switch counts as an integer.
  d->attr = (cls == MC_LOCAL ? DAGN_DEF_LOCAL_VAR : DAGN_DEF_ARGUMENT) | (uint32_t(kind) << 16);
  d->dst = &slots[0];
  d->src = n ? &slots[1] : nullptr;
  d->nsrc = n;
  return d;
}

// Merges must come before the block's other statements, so that later uses in the block find the
// merge as the current definition. With nothing to add, no empty statement is made.
int Dependences::prependStmt(pdgn* node, dagn** members, int n) {
  if (n == 0) return 1;
  stmt* s = new_stmt_for_run(members, 0, n, v_, minfo_);
  if (!s) return 0;
  s->owner = node;
  s->next = node->stmts;
  if (node->stmts) node->stmts->prev = s;
  node->stmts = s;
  return 1;
}

// Places header merges for variables changed inside loops. It runs before any table of last
// definitions exists, because a header's back-edge definitions come later in reverse post-order
// and could not be found by a single forward walk.
int Dependences::loopMerges() {
  const int depth = v_->depth;
  modItvl_ = static_cast<uint32_t**>(wmem_alloc(minfo_->wsid_local, uint32_t(v_->n_itvl) * sizeof(uint32_t*)));
  mergeItvl_ = static_cast<uint32_t**>(wmem_alloc(minfo_->wsid_local, uint32_t(v_->n_itvl) * sizeof(uint32_t*)));
  lastdefItvl_ = static_cast<dagn***>(wmem_alloc(minfo_->wsid_local, uint32_t(v_->n_itvl) * sizeof(dagn**)));
  if (!modItvl_ || !mergeItvl_ || !lastdefItvl_) return 0;
  for (int i = 0; i < v_->n_itvl; ++i)
    if (!(modItvl_[i] = newVariableSet(minfo_)) || !(mergeItvl_[i] = newVariableSet(minfo_)) ||
        !(lastdefItvl_[i] = newTable()))
      return 0;
  for (int k = 0; k < v_->n_cfgn; ++k) {
    pdgn* node = v_->cfgn_rpo[k];
    if (!node->itvl) continue;
    const int id = node->itvl->id;
    eachDagn(node, [&](dagn* d) {
      const int var = definedVariable(d, nlocals_);
      if (var < 0) return;
      bb_set_word_bit(modItvl_[id], var);
      define(lastdefItvl_[id], var, d);
      if (definesLong(d) && var + 1 < nvars_) bb_set_word_bit(modItvl_[id], var + 1);
    });
  }
  auto** members = static_cast<dagn**>(wmem_alloc(minfo_->wsid_local, uint32_t(nvars_) * sizeof(dagn*)));
  if (!members) return 0;
  for (int a = 0; a < depth; ++a) {
    itvl* I = v_->itvl_btm_up[a];
    // A variable changed in loop a also changes for each loop from a on in bottom-up order. With
    // depth 3, a definition in interval 0 can give a merge in the headers of 0, 1 and 2.
    for (int b = a; b < depth; ++b) {
      itvl* J = v_->itvl_btm_up[b];
      pdgn* hdr = J->hdr;
      const int n = predCount(hdr);
      int made = 0;
      for (int var = 0; var < nvars_; ++var) {
        // A merge is made only where the variable is live at the header; a header without a live
        // set gets none.
        if (!bb_word_bit(modItvl_[I->id], var) || !hdr->live || !bb_word_bit(hdr->live, var)) continue;
        if (bb_word_bit(mergeItvl_[J->id], var)) continue;
        dagn* d = lastdefItvl_[I->id][var];
        // The bit and the table entry were set together in the walk above, so a set bit must have
        // a definition.
        JIT_CHECK(d != nullptr);
        // The merge of a long's first variable covers both halves. For a long in 3 and 4, variable
        // 4 finds a node that defines 3 and is skipped.
        if (definesLong(d) && var != definedVariable(d, nlocals_)) continue;
        dagn* m = newMerge(var, var < nlocals_ ? MC_LOCAL : MC_ARGUMENT, unitType(d->dst->u), d->dst->u.data, n);
        if (!m) return 0;
        bb_set_word_bit(mergeItvl_[J->id], var);
        if (definesLong(d) && var + 1 < nvars_) bb_set_word_bit(mergeItvl_[J->id], var + 1);
        members[made++] = m;
      }
      if (!prependStmt(hdr, members, made)) return 0;
    }
  }
  return 1;
}

// Works in reverse post-order, so the tables of a node's forward predecessors are complete when
// the node is reached. At the end each table holds the definitions that leave the node.
int Dependences::joinMerges() {
  lastdef_ = static_cast<dagn***>(wmem_alloc(minfo_->wsid_local, uint32_t(v_->n_pdgn) * sizeof(dagn**)));
  if (!lastdef_) return 0;
  for (int i = 0; i < v_->n_pdgn; ++i)
    if (!(lastdef_[i] = newTable())) return 0;
  auto** members = static_cast<dagn**>(wmem_alloc(minfo_->wsid_local, uint32_t(nvars_) * sizeof(dagn*)));
  auto* merged = static_cast<uint8_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(nvars_)));
  if (!members || !merged) return 0;
  for (int k = 0; k < v_->n_cfgn; ++k) {
    pdgn* node = v_->cfgn_rpo[k];
    dagn** last = lastdef_[node->id];
    memset(last, 0, uint32_t(nvars_) * sizeof(dagn*));
    if (node == v_->entry && node->entry_live)
      for (int l = 0; l < nlocals_; ++l)
        if (bb_word_bit(node->entry_live, l)) {
          dagn* ext = new_extdef_dagn(l, TP_NOTYPE, v_, minfo_);
          if (!ext) return 0;
          last[l] = ext;
        }
    // All predecessors are counted, back edges included, because flowLinks requires one merge
    // source for each of them.
    const int n = predCount(node);
    memset(merged, 0, uint32_t(nvars_));
    int made = 0;
    for (int var = 0; var < nvars_; ++var)
      for (const pdgl* l = node->cf_pred; l; l = l->next) {
        // The source of a back edge has not been visited yet. loopMerges has already dealt with
        // the variables that change around the loop.
        if (l->attr & PDGL_BACK_EDGE) continue;
        dagn* r = lastdef_[l->node->id][var];
        if (!r || (definesLong(r) && var != definedVariable(r, nlocals_))) continue;
        // A long is live when either of its halves is.
        const bool live = node->live && (bb_word_bit(node->live, var) ||
                                         (definesLong(r) && var + 1 < nvars_ && bb_word_bit(node->live, var + 1)));
        // Suppose predecessors bring A, B and C for one live variable. A is noted, B differs and
        // causes a merge, and C adds no other because merged is set. The one merge still has a
        // source for every predecessor.
        if (last[var] && last[var] != r && live && !merged[var]) {
          dagn* m = newMerge(var, unitClass(r->dst->u), unitType(r->dst->u), r->dst->u.data, n);
          if (!m) return 0;
          merged[var] = 1;
          members[made++] = m;
        }
        define(last, var, r);
      }
    if (!prependStmt(node, members, made)) return 0;
    // The new merges now stand first in the block, so this walk puts them in the table over the
    // definition left by the last predecessor. Definitions further down then replace them in turn.
    eachDagn(node, [&](dagn* d) {
      const int var = definedVariable(d, nlocals_);
      if (var >= 0) define(last, var, d);
    });
  }
  return 1;
}

int Dependences::flowLinks() {
  uint32_t* work = newVariableSet(minfo_);
  dagn** cur = newTable();
  if (!work || !cur) return 0;
  const uint32_t workBytes = lopt2_bitvec_words(uint32_t(nvars_)) * 4;
  bool ok = true;
  for (int k = 0; k < v_->n_cfgn && ok; ++k) {
    pdgn* node = v_->cfgn_rpo[k];
    memset(cur, 0, uint32_t(nvars_) * sizeof(dagn*));
    // Back edges are included here, unlike in joinMerges. Where predecessors bring different
    // definitions of a live variable, a merge at the head of the block replaces the entry before
    // an ordinary use reads it.
    for (const pdgl* l = node->cf_pred; l; l = l->next)
      for (int var = 0; var < nvars_; ++var)
        if (dagn* d = lastdef_[l->node->id][var]) cur[var] = d;
    memset(work, 0, workBytes);
    auto linkUse = [&](dagn* s, int argno, int var, dagn* def) {
      if (def && def->opc != OPC_EXTDEF) {
        const pdgn* at = nodeOf(def);
        // A definition in another node is carried unless the forward-reachable set of this node
        // holds it; without such sets it counts as carried. In the same node it is carried when
        // the walk has not yet passed a definition of the variable. In a one-block loop, the
        // header merge's source is the increment further down, so that link is carried, while the
        // increment's own read of the merge is not.
        const bool carried = at != node ? !(v_->fwd_reachable && bb_word_bit(v_->fwd_reachable[node->id], at->id))
                                        : !bb_word_bit(work, var);
        ok = ok && link_flow(def, s, argno, carried, v_, minfo_);
      } else {
        // No definition, or an OPC_EXTDEF, means the value comes from before the region.
        ok = ok && link_ext_def(s, argno, v_, minfo_);
      }
    };
    const int n = predCount(node);
    eachDagn(node, [&](dagn* s) {
      if (!ok) return;
      if (s->opc == OPC_MERGE) {
        JIT_CHECK_TEXT(s->nsrc == n, "nsrc_dagn (dagn) == n_pred");
        int m = 0;
        for (const pdgl* l = node->cf_pred; l; l = l->next, ++m) {
          const int var = variableOf(s->src[m].u, nlocals_);
          // Source m takes its value from the m-th predecessor's table and not from cur, so all
          // merges of a block see the values on entry, whatever their order. The predecessor list
          // must keep its order for this pairing to hold.
          linkUse(s, m, var, lastdef_[l->node->id][var]);
        }
      } else {
        for (int a = 0; a < s->nsrc; ++a) {
          const int var = variableOf(s->src[a].u, nlocals_);
          if (var >= 0 && var < nvars_) linkUse(s, a, var, cur[var]);
        }
      }
      // The definition is noted after the sources are linked, so a node that reads and writes one
      // variable reads the older value.
      const int var = definedVariable(s, nlocals_);
      if (var >= 0) {
        define(cur, var, s);
        bb_set_word_bit(work, var);
        if (definesLong(s) && var + 1 < nvars_) bb_set_word_bit(work, var + 1);
      }
    });
    // The table written back also has definitions that came over back edges, which joinMerges left
    // out. It is written only after the walk, since a block that is its own predecessor still
    // reads the old table.
    memcpy(lastdef_[node->id], cur, uint32_t(nvars_) * sizeof(dagn*));
  }
  return ok ? 1 : 0;
}

int Dependences::externalUses() {
  for (node_cell* c = v_->exits; c; c = c->next) {
    auto* x = static_cast<pdgn*>(c->node);
    if (!x->exit_live) continue;
    for (int l = 0; l < nlocals_; ++l) {
      // Where the region leaves a local unchanged, this can be its OPC_EXTDEF, which then links
      // straight to the external use.
      dagn* def = lastdef_[x->id][l];
      if (!def || !bb_word_bit(x->exit_live, l)) continue;
      JIT_CHECK_TEXT(def->attr & DAGN_DEF_LOCAL_VAR, "attr_dagn (def) & DAGN_DEF_LOCAL_VAR");
      if (!link_ext_use(def, v_, minfo_)) return 0;
    }
  }
  return 1;
}

// Walks each block backwards, so last[var] is the nearest later definition. For x = 1, y = x, x =
// 2 it makes an anti link from the second to the third and an output link from the first to the
// third. It must run last, because it clears the tables that the other passes need.
int Dependences::blockOrder() {
  constexpr uint32_t kOrdered = 0x258c;  // writes, unexposed, arrays, control, fields, 0x2000
  for (int k = v_->n_cfgn - 1; k >= 0; --k) {
    pdgn* node = v_->cfgn_rpo[k];
    dagn** last = lastdef_[node->id];
    memset(last, 0, uint32_t(nvars_) * sizeof(dagn*));
    dagn* seff = new_dagn(v_, minfo_);
    if (!seff) return 0;
    // This closing node is the end of the side-effect chain: every ordered node in the block leads
    // to it, directly or through others.
    seff->opc = OPC_EXTSEFF;
    seff->attr = DAGN_CONTROL;
    stmt* s = new_stmt_for_run(&seff, 0, 1, v_, minfo_);
    if (!s || !append_stmt(node, s)) return 0;
    node->seff_node = seff;
    dagn* later = nullptr;
    for (stmt* t = s; t; t = t->prev)
      for (int m = t->ndagn - 1; m >= 0; --m) {
        dagn* d = t->dagns[m];
        const int var = definedVariable(d, nlocals_);
        if (var >= 0) {
          if (last[var] && !link_out(d, last[var], 0, v_, minfo_)) return 0;
          define(last, var, d);
        }
        for (int a = 0; a < d->nsrc; ++a) {
          const int use = variableOf(d->src[a].u, nlocals_);
          if (use < 0 || use >= nvars_) continue;
          // A node that also defines the variable has just put itself in the table. It needs no
          // anti link, as its output link already keeps it before the next definition.
          if (last[use] && last[use] != d && !link_anti(d, last[use], a, 0, v_, minfo_)) return 0;
        }
        if (d->attr & kOrdered) {
          // Only neighbours in the chain are linked; the order between nodes further apart follows
          // from the links between them.
          if (later && !link_seff(d, later, 0, v_, minfo_)) return 0;
          later = d;
        }
      }
  }
  return 1;
}

int Dependences::run() {
  // With no nodes, no locals or no loops, this succeeds without adding anything, not even the
  // closing side-effect nodes.
  if (v_->n_pdgn == 0 || v_->n_cfgn == 0 || nlocals_ == 0 || !v_->itvls) return 1;
  return loopMerges() && joinMerges() && flowLinks() && externalUses() && blockOrder();
}

}  // namespace

// The entry, exit and node live sets must be in place first: a missing one reads as nothing live
// and leaves out external links or merges. A result of 0 means memory ran out and the graph may be
// only partly linked.
int build_data_dependences(vinfo* v, methodinformation* minfo) { return Dependences(v, minfo).run(); }

}  // namespace torvane
