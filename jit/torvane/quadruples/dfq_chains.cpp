// Chain upkeep of the passes on quadruples (see dfq_chains.h).
#include "jit/torvane/quadruples/dfq_chains.h"

#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {
namespace {

// Keeps def-use and use-def chains in step when passes on quadruples delete, blank or move code. A
// reference packs a block number and a code index; a destination's chain names its uses and a
// source's chain names its definitions, so a change on one side must be mirrored on the other.
// Blanking a quadruple walks both of its sides through the delete functions, while the replace
// functions rename a moved quadruple in its partners' chains. Deleting and blanking leave the
// chains alone once the method is marked as having stale ones.
bool chainsStale(const methodinformation* minfo) { return (minfo->method_attrib & MATTR_STALE_UD_CHAINS) != 0; }

// The quadruple a reference names, or none when its block is unreachable
// (such code goes as a whole and its chains are not kept up).
codeattribute* partner(methodinformation* minfo, uint32_t ref) {
  const int b = REF_BBIDX(ref), j = REF_CODEIDX(ref);
  JIT_CHECK(b < minfo->n_bb);
  bbattribute* bb = minfo->bb_table[b];
  if (bb->attr & BBATTR_UNREACHABLE_CODE) return nullptr;
  JIT_CHECK(j < bb->n_code);
  return bb->code[j];
}

// Removes the first occurrence of ref from a unit's chain; a list left with
// one node goes back to the single form.
void removeRef(unit& u, uint32_t ref) {
  if (is_single_chain_dunit(u)) {
    if (u.chain.ref == ref) u.chain.ref = 0;
    return;
  }
  for (df_ref** p = &u.chain.list; *p; p = &(*p)->next)
    if ((*p)->value == ref) {
      *p = (*p)->next;
      break;
    }
  // Removal can shrink a list of two to one: with uses A and B, dropping A leaves B's node, whose
  // value is stored directly and the tag set. The head is read first because the store replaces
  // the list form.
  df_ref* head = u.chain.list;
  if (head && !head->next) {
    u.chain.ref = head->value;
    u.tag |= UNIT_SINGLE_CHAIN;
  }
}

// Renames every occurrence of from in a unit's chain.
void renameRef(unit& u, uint32_t from, uint32_t to) {
  if (is_single_chain_dunit(u)) {
    if (u.chain.ref == from) u.chain.ref = to;
    return;
  }
  for (df_ref* n = u.chain.list; n; n = n->next)
    if (n->value == from) n->value = to;
}

}  // namespace

void delete_ud_chain_entry(methodinformation* minfo, const uint32_t* target, const uint32_t* deleteEntry) {
  if (chainsStale(minfo) || REF_BBIDX(*target) == 0) return;
  codeattribute* use = partner(minfo, *target);
  if (!use) return;
  // The reference does not say which operand reads the definition, so each chained source is
  // searched. For x + x one call clears an occurrence from both operands, and a repeated call
  // finds nothing to remove.
  forEachChainedSource(use->q, [&](unit& u) {
    if (u.chain.ref != 0) removeRef(u, *deleteEntry);
  });
}

void delete_du_chain_entry(methodinformation* minfo, const uint32_t* target, const uint32_t* deleteEntry) {
  if (chainsStale(minfo) || REF_BBIDX(*target) == 0) return;
  codeattribute* def = partner(minfo, *target);
  if (!def || def->q.destination.chain.ref == 0) return;
  removeRef(def->q.destination, *deleteEntry);
}

void make_quadruple_nop(methodinformation* minfo, int block, int index) {
  JIT_CHECK(block > 0 && block < minfo->n_bb);
  bbattribute* bb = minfo->bb_table[block];
  if (index < 0 || index >= bb->n_code) return;
  codeattribute* c = bb->code[index];
  if (!chainsStale(minfo)) {
    const uint32_t self = makeRef(block, index);
    // If the quadruple reads its own result round a loop, this also edits its own source chains,
    // before they are walked below.
    forEachRef(c->q.destination, [&](uint32_t use) { delete_ud_chain_entry(minfo, &use, &self); });
    forEachChainedSource(c->q, [&](unit& u) {
      if (u.chain.ref != 0) forEachRef(u, [&](uint32_t def) { delete_du_chain_entry(minfo, &def, &self); });
    });
  }
  // Comes last because the walks above read the chains out of this quadruple.
  make_nop_cattr(c);
}

// Only the entry directly before is examined, and it must test the same operand in both class and
// data.
void keep_null_check_before(methodinformation* minfo, int block, int index) {
  const bbattribute* bb = minfo->bb_table[block];
  if (index <= 0 || index >= bb->n_code) return;
  const codeattribute* c = bb->code[index];
  if (!opcHas(c->op, QATTR_DEREF)) return;
  codeattribute* prev = bb->code[index - 1];
  if (!(prev->q.flags & QUAD_REMOVED) && Get_OPC(prev->op) == OPC_NULLCHECK &&
      unitClass(prev->q.first) == unitClass(c->q.first) && prev->q.first.data == c->q.first.data)
    prev->q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
}

void replace_du_chain_ref(methodinformation* minfo, const unit* chain, int fromBb, int fromIdx, int toBb, int toIdx) {
  JIT_CHECK(chain != nullptr && fromBb > 0);
  const uint32_t from = makeRef(fromBb, fromIdx), to = makeRef(toBb, toIdx);
  forEachRef(*chain, [&](uint32_t def) {
    if (REF_BBIDX(def) == 0) return;
    unit& d = minfo->bb_table[REF_BBIDX(def)]->code[REF_CODEIDX(def)]->q.destination;
    // A single chain holds one use, which must be the one being renamed; a list may also hold
    // others, which stay unchanged.
    if (is_single_chain_dunit(d)) JIT_CHECK(d.chain.ref == from);
    renameRef(d, from, to);
  });
}

void replace_ud_chain_ref(methodinformation* minfo, const unit* chain, int fromBb, int fromIdx, int toBb, int toIdx) {
  JIT_CHECK(chain != nullptr && fromBb > 0);
  const uint32_t from = makeRef(fromBb, fromIdx), to = makeRef(toBb, toIdx);
  forEachRef(*chain, [&](uint32_t use) {
    // Block 0 holds no quadruple to update.
    if (REF_BBIDX(use) == 0) return;
    quadruple& q = minfo->bb_table[REF_BBIDX(use)]->code[REF_CODEIDX(use)]->q;
    JIT_CHECK((q.flags & 3) != OPERANDS_NONE);
    forEachChainedSource(q, [&](unit& u) { renameRef(u, from, to); });
  });
}

}  // namespace torvane
