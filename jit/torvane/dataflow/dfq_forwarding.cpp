// Result forwarding (see dfq_forwarding.h).
#include "jit/torvane/dataflow/dfq_forwarding.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/vmapi/jvmrecords.h"

namespace torvane {
namespace {

// Shortens the path of a value from the quadruple that produces it to its only reader, when that
// reader is the next surviving quadruple of the same block. The walk in run offers each live
// quadruple to pair, which proves this from the def-use chain and then picks forward for a plain
// copy or combine for a reader that can take a memory operand. The combine step renames the
// temporary, marks both ends as passed in a register, or has fold merge a load, an operation and a
// store into one quadruple. It all rests on the chains: they must be current on entry, and each
// rewrite that moves a definition or a use redirects the chain references to its new position.
constexpr uint16_t kAnd = 4, kOr = 5, kXor = 6, kMax = 7, kMin = 8;

// Compares local numbers only, not types, and two equal literals do not count as the same.
bool sameLocal(const unit& a, const unit& b) {
  return unitClass(a) == MC_LOCAL && unitClass(b) == MC_LOCAL && a.data == b.data;
}
// SUBOP_SUB is absent because swapping its operands would change the result. The answer holds for
// int and long operators, and combine asks only for those.
bool commutes(uint16_t op) {
  return op == SUBOP_ADD || op == SUBOP_MUL || op == kAnd || op == kOr || op == kXor || op == kMax || op == kMin;
}
// The mark has to be set on both ends, the producer's destination and the reader's source, so
// callers use it in pairs.
void passed(unit& u) { u.tag |= UNIT_PASS_IN_REGISTER; }
// A unit takes another's value: class, type, flags, colours and chain.
void take(unit& to, const unit& from) {
  // The next link is not copied, so a unit in an operand list can take a new value and keep its
  // place in the list.
  to.tag = from.tag;
  to.data = from.data;
  to.byte1 = from.byte1;
  to.byte2 = from.byte2;
  to.chain = from.chain;
}

// Works on one method for one run. In its methods b is a block, i the producer's code index, j the
// reader's and k that of the store after it, with i < j < k and only removed quadruples in
// between. This adjacency is what lets the rewrites skip any search for intervening writes.
class Forwarding {
 public:
  explicit Forwarding(methodinformation* minfo) : minfo_(minfo) {}
  bool run();

 private:
  void pair(int b, int i);
  void forward(int b, int i, int j);
  void combine(int b, int i, int j);
  void rename(codeattribute* c, codeattribute* n);
  bool fold(int b, int i, int j);
  bool foldArray(int b, int i, int j, int k, uint32_t type);
  bool foldField(int b, int i, int j, int k, uint32_t type, uint32_t record, bool isStatic);

  methodinformation* minfo_;
  // Set by a rewrite and also by a mere register mark; run returns it.
  bool changed_ = false;
};

// The producer writes the copy's destination; the copy goes.
void Forwarding::forward(int b, int i, int j) {
  codeattribute* c = minfo_->bb_table[b]->code[i];
  codeattribute* n = minfo_->bb_table[b]->code[j];
  // With t = load; x = t the producer becomes x = load and the copy is removed. Nothing else can
  // miss t, since pair has checked that the copy is its only use.
  JIT_CHECK(sameLocal(n->q.first, c->q.destination));
  take(c->q.destination, n->q.destination);
  // The uses of x still name the copy at j as their definition; they are redirected to i before
  // the copy is removed.
  replace_ud_chain_ref(minfo_, &c->q.destination, b, j, b, i);
  // Its partners already name the producer.
  n->q.destination.chain.ref = 0;
  n->q.destination.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  n->q.first.chain.ref = 0;
  n->q.first.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  make_quadruple_nop(minfo_, b, j);
  changed_ = true;
}

// The operation n reads the producer's temporary as its first source: both
// take n's destination local, so that n reads and writes one local.
void Forwarding::rename(codeattribute* c, codeattribute* n) {
  // The value is already updated in place, as in t = t + y, so there is nothing to rename.
  if (n->q.first.data == n->q.destination.data) return;
  if (unitClass(n->q.second) == MC_LOCAL && n->q.second.data == n->q.destination.data) {
    // Renaming would overwrite the second operand before it is read.
    passed(n->q.first);
    passed(c->q.destination);
    changed_ = true;
    return;
  }
  // For t = load; x = t + y this gives x = load; x = x + y. Only the local numbers change: chain
  // references name a block and a code index, so the link between the two quadruples stays valid.
  n->q.first.data = n->q.destination.data;
  c->q.destination.data = n->q.destination.data;
  changed_ = true;
}

// Expects what pair has established: n is the only reader of c's result and follows it directly.
// Leaves the code as it is when another definition also reaches the operand, because then n does
// not always read c's value.
void Forwarding::combine(int b, int i, int j) {
  codeattribute* c = minfo_->bb_table[b]->code[i];
  codeattribute* n = minfo_->bb_table[b]->code[j];
  quadruple& q = n->q;
  // An operation that reads the value twice (a[j] + a[j] once commoned)
  // keeps its temporary: renaming or passing it would serve one of the two
  // reads only.
  if ((q.flags & 3) == OPERANDS_TWO && sameLocal(q.first, c->q.destination) && sameLocal(q.second, c->q.destination))
    return;
  const uint32_t opc = Get_OPC(n->op);
  bool pairOnly = false;
  switch (q.flags & 3) {
    case OPERANDS_ONE:
      JIT_CHECK(sameLocal(q.first, c->q.destination));
      // A source and destination with the same local number normally need no mark. The float and
      // double conversions are marked even then, since the two sides differ in type.
      if (is_single_chain_dunit(q.first) &&
          (opc == OPC_F2D || opc == OPC_D2F || unitClass(q.destination) != MC_LOCAL ||
           q.first.data != q.destination.data)) {
        passed(q.first);
        pairOnly = true;
      }
      break;
    case OPERANDS_TWO: {
      // Turns x = y + t into x = t + y, so that the loaded value is the first operand, the only
      // position that fold and rename handle. With y - t the order stays, and the value can only
      // be marked as second operand below.
      if (sameLocal(q.second, c->q.destination) && !sameLocal(q.first, c->q.destination) &&
          (opc == OPC_IOP2 || opc == OPC_LOP2) && commutes(n->operand)) {
        const unit first = q.first;
        take(q.first, q.second);
        take(q.second, first);
      }
      if (sameLocal(q.first, c->q.destination)) {
        if (!is_single_chain_dunit(q.first)) break;
        const bool local = unitClass(q.destination) == MC_LOCAL;
        // The two do not compete: fold accepts only an operation whose first source is its
        // destination, and rename changes only one where they differ. After a successful fold c
        // and n may be gone, so no mark may follow.
        if ((opc == OPC_IOP2 || opc == OPC_LOP2) && local && fold(b, i, j)) break;
        if ((opc == OPC_IOP2 || opc == OPC_LOP2 || opc == OPC_FOP2 || opc == OPC_DOP2) && local) {
          rename(c, n);
        } else if (!local || q.first.data != q.destination.data) {
          passed(q.first);
          pairOnly = true;
        }
        break;
      }
      // The value is the second operand of an operation that was not swapped, so it can be passed
      // in a register but not renamed.
      JIT_CHECK(sameLocal(q.second, c->q.destination));
      if (is_single_chain_dunit(q.second) &&
          (unitClass(q.destination) != MC_LOCAL || q.second.data != q.destination.data)) {
        passed(q.second);
        pairOnly = true;
      }
      break;
    }
    default: break;
  }
  // The reader's source is marked already; this marks the other end.
  if (pairOnly) {
    passed(c->q.destination);
    changed_ = true;
  }
}

// ---------------------------------------------------------------- read-modify-write
// A load (c at i), an add, sub, and, or or xor of it in place (n at j) and
// the store of the result back to the same place (m at k) become one
// quadruple that changes the place in memory: the store's for an array
// element, the load's for a field or static. Only the Pentium Pro runs the
// memory-destination forms faster than the three instructions.

namespace {

// The type codes of the folded quadruples.
constexpr uint32_t TYPE_CHAR = 5, TYPE_FLOAT = 6, TYPE_DOUBLE = 7, TYPE_BYTE = 8, TYPE_SHORT = 9, TYPE_INT = 10,
                   TYPE_LONG = 11;
constexpr uint16_t IMM_IN_USE = QUAD_CONSTANT;

// The top two bits of op must be clear before word[5] is taken as a field record.
bool resolvedQuad(const codeattribute* c) { return (c->op & 0xC0000000u) == 0; }
bool literal(const unit& u) { return unitClass(u) == MC_IdxLITERAL || unitClass(u) == MC_GENCONST; }
bool foldableOperator(uint16_t op) {
  return op == SUBOP_ADD || op == SUBOP_SUB || op == kAnd || op == kOr || op == kXor;
}
// The field record of a resolved field or static access, or 0.
uint32_t fieldRecord(const codeattribute* c) { return resolvedQuad(c) ? c->word[5] : 0; }
// An int field's type code by its signature.
uint32_t intFieldType(uint32_t record) {
  const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(record));
  const char* sig = fb ? fb->signature : nullptr;
  // Only a one-character signature can name a narrow type: "S" gives TYPE_SHORT, while "[S", an
  // empty or a null signature gives TYPE_INT.
  if (!sig || !sig[0] || sig[1]) return TYPE_INT;
  switch (sig[0]) {
    case 'B': return TYPE_BYTE;
    case 'C': return TYPE_CHAR;
    case 'S': return TYPE_SHORT;
    default: return TYPE_INT;
  }
}
// Replaces bits 16 to 19 of op and leaves the opcode in the low byte alone: type 10 is stored as
// 0xA0000.
void setType(codeattribute* c, uint32_t type) {
  JIT_CHECK(type <= 0x0f);
  c->op = (c->op & ~0xF0000u) | type << 16;
}
void setOpcode(codeattribute* c, uint32_t opc) { c->op = (c->op & ~0xFFu) | opc; }
// A literal source's immediate goes with it.
void takeImmediate(codeattribute* to, const codeattribute* from, const unit& source) {
  // A local source has no immediate, and the target's own imm and flag must then stay untouched.
  if (!literal(source)) return;
  to->q.imm = from->q.imm;
  to->q.flags2 |= IMM_IN_USE;
}

}  // namespace

// Returns true only when the three quadruples have been merged; on false nothing has been changed
// and combine goes on with rename.
bool Forwarding::fold(int b, int i, int j) {
  if (gStart.processorType != PROCESSOR_PENTIUM_PRO) return false;
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[i];
  codeattribute* n = bb->code[j];
  const unit& d = n->q.destination;
  // The result must have exactly one use, in this block, because the merged quadruple leaves the
  // new value in memory and no longer in the local.
  if (n->q.first.data != d.data || unitClass(d) != MC_LOCAL || !is_single_chain_dunit(d) || d.chain.ref == 0 ||
      REF_BBIDX(d.chain.ref) != b || !foldableOperator(n->operand))
    return false;
  codeattribute** next = j + 1 < bb->n_code ? first_unremoved_cattr(bb->code + j + 1, bb->code + bb->n_code - 1) : nullptr;
  if (!next) return false;
  const int k = int(next - bb->code);
  // That one use must be the very next live quadruple, so nothing can touch the place or the
  // operands between the operation and the store.
  if (k != REF_CODEIDX(d.chain.ref)) return false;
  // A quadruple has a single imm field, so the merged one could not hold an immediate of the load
  // and one of the operation.
  if ((c->q.flags2 & IMM_IN_USE) && (n->q.flags2 & IMM_IN_USE)) return false;
  switch (Get_OPC(c->op)) {
    case OPC_IALOAD: {
      // Indexed by the kind in bits 16 to 19 of the load's op: kind 3 becomes TYPE_BYTE, while
      // kinds 0 and 2 and those from 6 up are refused.
      static const uint32_t byKind[] = {0, TYPE_INT, 0, TYPE_BYTE, TYPE_SHORT, TYPE_CHAR};
      const uint32_t kind = (c->op >> 16) & 0xF;
      if (kind >= 6 || byKind[kind] == 0) return false;
      return foldArray(b, i, j, k, byKind[kind]);
    }
    case OPC_LALOAD: return foldArray(b, i, j, k, TYPE_LONG);
    case OPC_FALOAD: return foldArray(b, i, j, k, TYPE_FLOAT);
    case OPC_DALOAD: return foldArray(b, i, j, k, TYPE_DOUBLE);
    case OPC_IGETFIELD: case OPC_IGETSTATIC: {
      const uint32_t record = fieldRecord(c);
      if (!record) return false;
      return foldField(b, i, j, k, intFieldType(record), record, Get_OPC(c->op) == OPC_IGETSTATIC);
    }
    case OPC_LGETFIELD: case OPC_LGETSTATIC:
    case OPC_FGETFIELD: case OPC_FGETSTATIC:
    case OPC_DGETFIELD: case OPC_DGETSTATIC: {
      const uint32_t opc = Get_OPC(c->op);
      const bool isStatic = opc == OPC_LGETSTATIC || opc == OPC_FGETSTATIC || opc == OPC_DGETSTATIC;
      const uint32_t type = opc == OPC_LGETFIELD || opc == OPC_LGETSTATIC   ? TYPE_LONG
                            : opc == OPC_FGETFIELD || opc == OPC_FGETSTATIC ? TYPE_FLOAT
                                                                            : TYPE_DOUBLE;
      return foldField(b, i, j, k, type, fieldRecord(c), isStatic);
    }
    default: return false;
  }
}

// For t = a[i]; t = t + 5; a[i] = t the store survives as an addition of 5 to a[i], and the other
// two are removed. All tests come before the first change, so a refusal leaves the code intact.
bool Forwarding::foldArray(int b, int i, int j, int k, uint32_t type) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[i];
  codeattribute* n = bb->code[j];
  codeattribute* m = bb->code[k];
  const uint32_t opc = Get_OPC(m->op);
  // For the int family the kind bits of load and store must agree too: a load of kind 3 pairs only
  // with a store of kind 3.
  const bool store = (opc == OPC_IASTORE && ((m->op ^ c->op) & 0xF0000u) == 0 && Get_OPC(c->op) == OPC_IALOAD) ||
                     (opc == OPC_LASTORE && type == TYPE_LONG) || (opc == OPC_FASTORE && type == TYPE_FLOAT) ||
                     (opc == OPC_DASTORE && type == TYPE_DOUBLE);
  if (!store || (m->q.flags & 3) != OPERANDS_LIST) return false;
  unit* array = m->q.list;
  unit* index = array ? array->next : nullptr;
  unit* value = index ? index->next : nullptr;
  JIT_CHECK(array && index && value);
  if (!array || !index || !value) return false;
  // The same array and index, and n's result the stored value; n must not
  // write the array or the index.
  const uint16_t t = n->q.destination.data;
  if (!sameLocal(c->q.first, *array) || !sameLocal(c->q.second, *index) || unitClass(*value) != MC_LOCAL ||
      value->data != t || array->data == t || index->data == t)
    return false;
  m->operand = n->operand;
  // The stored value t is replaced by the operation's second source, and the operator moved into
  // operand says how to apply it to the element.
  take(*value, n->q.second);
  takeImmediate(m, n, n->q.second);
  // The operand's chain now belongs to the store. It is cut from n first, so that removing n does
  // not act on it, and its definitions are then told that the use moved from j to k.
  n->q.second.chain.ref = 0;
  n->q.second.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  replace_du_chain_ref(minfo_, value, b, j, b, k);
  setType(m, type);
  make_quadruple_nop(minfo_, b, j);
  make_quadruple_nop(minfo_, b, i);
  setOpcode(m, OPC_XOP2_ARRAY);
  changed_ = true;
  return true;
}

// Here the load at i survives. A static takes the value as its first source, having no object; a
// field keeps the object first and takes the value second.
bool Forwarding::foldField(int b, int i, int j, int k, uint32_t type, uint32_t record, bool isStatic) {
  if (!record) return false;
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[i];
  codeattribute* n = bb->code[j];
  codeattribute* m = bb->code[k];
  const uint32_t opc = Get_OPC(m->op);
  const uint16_t t = n->q.destination.data;
  const bool wideOk = type == TYPE_LONG   ? opc == (isStatic ? OPC_LPUTSTATIC : OPC_LPUTFIELD)
                      : type == TYPE_FLOAT  ? opc == (isStatic ? OPC_FPUTSTATIC : OPC_FPUTFIELD)
                      : type == TYPE_DOUBLE ? opc == (isStatic ? OPC_DPUTSTATIC : OPC_DPUTFIELD)
                                            : opc == (isStatic ? OPC_IPUTSTATIC : OPC_IPUTFIELD);
  // Equal records prove that load and store name the same field; an unresolved store proves
  // nothing and is refused.
  if (!wideOk || !resolvedQuad(m) || fieldRecord(m) != record) return false;
  if (isStatic) {
    if ((m->q.flags & 3) != OPERANDS_ONE || unitClass(m->q.first) != MC_LOCAL || m->q.first.data != t) return false;
  } else {
    // The object must be the same local, and not t, which the load overwrites before the store
    // reads it.
    if ((m->q.flags & 3) != OPERANDS_TWO || !sameLocal(c->q.first, m->q.first) || c->q.first.data == t ||
        unitClass(m->q.second) != MC_LOCAL || m->q.second.data != t)
      return false;
  }
  c->operand = n->operand;
  unit& value = isStatic ? c->q.first : c->q.second;
  take(value, n->q.second);
  takeImmediate(c, n, n->q.second);
  n->q.second.chain.ref = 0;
  n->q.second.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  // The operand is now read at i, earlier than before. That is sound because only the load stood
  // between, and it wrote nothing but t.
  replace_du_chain_ref(minfo_, &value, b, j, b, i);
  setType(c, type);
  c->word[5] = record;
  make_quadruple_nop(minfo_, b, j);
  make_quadruple_nop(minfo_, b, k);
  setOpcode(c, isStatic ? OPC_XOP2_STATIC : OPC_XOP2_FIELD);
  // The merged quadruple defines no local, so the load's old destination and its chain are
  // cleared.
  c->q.destination.tag = 0;
  c->q.destination.data = 0xFFFF;
  c->q.destination.chain.ref = 0;
  c->q.flags = uint16_t((c->q.flags & ~3u) | (isStatic ? OPERANDS_ONE : OPERANDS_TWO));
  if (isStatic) {
    c->q.second.tag = 0;
    c->q.second.chain.ref = 0;
  }
  changed_ = true;
  return true;
}

void Forwarding::pair(int b, int i) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[i];
  const unit& d = c->q.destination;
  // A chain reference of 0 names no use, and a use in another block is out of reach.
  if (unitClass(d) != MC_LOCAL || !is_single_chain_dunit(d) || d.chain.ref == 0 || REF_BBIDX(d.chain.ref) != b)
    return;
  codeattribute** next = first_unremoved_cattr(bb->code + i + 1, bb->code + bb->n_code - 1);
  if (i + 1 >= bb->n_code || !next) return;
  const int j = int(next - bb->code);
  codeattribute* n = *next;
  // The type test looks at the first source even if the value is read as the second, so a reader
  // with a first source of another type is passed over.
  if (j != REF_CODEIDX(d.chain.ref) || unitType(n->q.first) != unitType(d)) return;
  // The value must reach the next quadruple through its source units.
  if ((n->q.flags & 3) == OPERANDS_NONE || (n->q.flags & 3) == OPERANDS_LIST) return;
  if (IS_QUADRUPLE_SIMPLE_COPY(n->op) && unitType(n->q.first) == unitType(n->q.destination) &&
      unitClass(n->q.destination) == MC_LOCAL && n->q.destination.data != d.data &&
      (n->q.flags & 3) == OPERANDS_ONE && !opcHas(n->op, QATTR_LOCALCOPY | QATTR_ARGCOPY)) {
    forward(b, i, j);
    return;
  }
  // A producer that is itself a copy or constant qualifies only with a literal source; a copy from
  // another local does not.
  if (opcHas(c->op, QATTR_MEM_LOAD) && (!opcHas(c->op, QATTR_COPY_OR_CONST) || unitClass(c->q.first) == MC_IdxLITERAL ||
                                        unitClass(c->q.first) == MC_GENCONST) &&
      opcHas(n->op, QATTR_MEM_OPERAND))
    combine(b, i, j);
}

bool Forwarding::run() {
  // With stale chains a value could seem to have one use when it has more, so nothing is
  // attempted.
  if (minfo_->method_attrib & MATTR_STALE_UD_CHAINS) return false;
  // The first and last blocks of the table are left out.
  for (int b = 1; b < minfo_->n_bb - 1; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    // One forward sweep: a producer that absorbed a copy is not tried again with the quadruple
    // after it. For t = load; x = t; y = x + 1 the copy goes, but the load is not combined with
    // the addition in this run.
    for (int i = 0; i < bb->n_code; ++i)
      if (!(bb->code[i]->q.flags & QUAD_REMOVED)) pair(b, i);
  }
  return changed_;
}

}  // namespace

bool forward_results(methodinformation* minfo) { return Forwarding(minfo).run(); }

}  // namespace torvane
