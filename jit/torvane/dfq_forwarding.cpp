// Result forwarding (see dfq_forwarding.h).
#include "jit/torvane/dfq_forwarding.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/dfq_chains.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/opc_tables.h"
#include "jit/torvane/quad_slots.h"
#include "jit/torvane/quadruple_driver.h"

namespace torvane {
namespace {

// Walks each block for a quadruple whose single-chain result is read by the next live quadruple of
// the same block, and spares the temporary between the two. run() offers each live quadruple to
// pair(), which checks the chain and picks the treatment: forward() folds a plain copy into its
// producer, combine() joins a memory load with an operation that can take a memory operand.
// combine() either lets rename() give both one local or tags both ends with UNIT_PASS_IN_REGISTER.
// The work rests on current def-use chains, so forward() repairs the chains it disturbs before it
// removes the copy.
constexpr uint16_t kAnd = 4, kOr = 5, kXor = 6, kMax = 7, kMin = 8;

bool sameLocal(const unit& a, const unit& b) {
  return unitClass(a) == MC_LOCAL && unitClass(b) == MC_LOCAL && a.data == b.data;
}
// Subtraction is absent, so a - t is not turned into t - a.
bool commutes(uint16_t op) {
  return op == SUBOP_ADD || op == SUBOP_MUL || op == kAnd || op == kOr || op == kXor || op == kMax || op == kMin;
}
void passed(unit& u) { u.tag |= UNIT_PASS_IN_REGISTER; }
// A unit takes another's value: class, type, flags, colours and chain.
void take(unit& to, const unit& from) {
  to.tag = from.tag;
  to.data = from.data;
  to.byte1 = from.byte1;
  to.byte2 = from.byte2;
  to.chain = from.chain;
}

class Forwarding {
 public:
  explicit Forwarding(methodinformation* minfo) : minfo_(minfo) {}
  bool run();

 private:
  void pair(int b, int i);
  void forward(int b, int i, int j);
  void combine(codeattribute* c, codeattribute* n);
  void rename(codeattribute* c, codeattribute* n);

  methodinformation* minfo_;
  // Set also when only a pass-in-register tag was added, so a true answer does not mean that a
  // quadruple went.
  bool changed_ = false;
};

// The producer writes the copy's destination; the copy goes.
void Forwarding::forward(int b, int i, int j) {
  codeattribute* c = minfo_->bb_table[b]->code[i];
  codeattribute* n = minfo_->bb_table[b]->code[j];
  JIT_CHECK(sameLocal(n->q.first, c->q.destination));
  take(c->q.destination, n->q.destination);
  // The readers of the copy's destination still name (b, j) as their definition; they are pointed
  // at (b, i), which now writes that local.
  replace_ud_chain_ref(minfo_, &c->q.destination, b, j, b, i);
  // Its partners already name the producer.
  n->q.destination.chain.ref = 0;
  n->q.destination.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  n->q.first.chain.ref = 0;
  n->q.first.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
  // Last step, after both units of the copy are cut from their chains. For t = a + b; x = t the
  // producer is now x = a + b and the copy is empty.
  make_quadruple_nop(minfo_, b, j);
  changed_ = true;
}

// The operation n reads the producer's temporary as its first source: both
// take n's destination local, so that n reads and writes one local.
void Forwarding::rename(codeattribute* c, codeattribute* n) {
  // Example: t = load; x = t + y becomes x = load; x = x + y. Nothing is to be done when the
  // operation already reads and writes one local.
  if (n->q.first.data == n->q.destination.data) return;
  // With t = load; x = t - x, renaming would give x = load; x = x - x and lose the old x, so the
  // pair is only tagged.
  if (unitClass(n->q.second) == MC_LOCAL && n->q.second.data == n->q.destination.data) {
    // Renaming would overwrite the second operand before it is read.
    passed(n->q.first);
    passed(c->q.destination);
    changed_ = true;
    return;
  }
  n->q.first.data = n->q.destination.data;
  c->q.destination.data = n->q.destination.data;
  changed_ = true;
}

void Forwarding::combine(codeattribute* c, codeattribute* n) {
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
      // A read that other definitions may reach as well is left alone. Otherwise the value is
      // passed, unless source and destination are already one local; the two float/double
      // conversions are passed even then.
      if (is_single_chain_dunit(q.first) &&
          (opc == OPC_F2D || opc == OPC_D2F || unitClass(q.destination) != MC_LOCAL ||
           q.first.data != q.destination.data)) {
        passed(q.first);
        pairOnly = true;
      }
      break;
    case OPERANDS_TWO: {
      // Moves the value to the first source, where rename() can use it: x = y + t becomes x = t +
      // y. Only int and long operations are swapped; for float and double the operand order stays.
      if (sameLocal(q.second, c->q.destination) && !sameLocal(q.first, c->q.destination) &&
          (opc == OPC_IOP2 || opc == OPC_LOP2) && commutes(n->operand)) {
        const unit first = q.first;
        take(q.first, q.second);
        take(q.second, first);
      }
      if (sameLocal(q.first, c->q.destination)) {
        if (!is_single_chain_dunit(q.first)) break;
        const bool local = unitClass(q.destination) == MC_LOCAL;
        // Only these two-operand arithmetic groups with a local destination are renamed; any other
        // operation keeps its locals and has the value passed.
        if ((opc == OPC_IOP2 || opc == OPC_LOP2 || opc == OPC_FOP2 || opc == OPC_DOP2) && local) {
          rename(c, n);
        } else if (!local || q.first.data != q.destination.data) {
          passed(q.first);
          pairOnly = true;
        }
        break;
      }
      JIT_CHECK(sameLocal(q.second, c->q.destination));
      // The value stays the second operand, as in x = y - t, so it can only be passed, not
      // renamed. If x is t itself, the pair is left as it is.
      if (is_single_chain_dunit(q.second) &&
          (unitClass(q.destination) != MC_LOCAL || q.second.data != q.destination.data)) {
        passed(q.second);
        pairOnly = true;
      }
      break;
    }
    default: break;
  }
  // Both ends must carry the tag, the read and the producer's write. rename() tags its own pair,
  // so pairOnly stays false on that path.
  if (pairOnly) {
    passed(c->q.destination);
    changed_ = true;
  }
}

void Forwarding::pair(int b, int i) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute* c = bb->code[i];
  const unit& d = c->q.destination;
  // The result needs exactly one chain partner, in this block; with a second reader, dropping or
  // renaming the temporary would lose a value still wanted.
  if (unitClass(d) != MC_LOCAL || !is_single_chain_dunit(d) || d.chain.ref == 0 || REF_BBIDX(d.chain.ref) != b)
    return;
  codeattribute** next = first_unremoved_cattr(bb->code + i + 1, bb->code + bb->n_code - 1);
  if (i + 1 >= bb->n_code || !next) return;
  const int j = int(next - bb->code);
  codeattribute* n = *next;
  // The reader must be the very next live quadruple, so nothing in between can read or write the
  // locals that are changed.
  if (j != REF_CODEIDX(d.chain.ref) || unitType(n->q.first) != unitType(d)) return;
  // The value must reach the next quadruple through its source units.
  if ((n->q.flags & 3) == OPERANDS_NONE || (n->q.flags & 3) == OPERANDS_LIST) return;
  if (IS_QUADRUPLE_SIMPLE_COPY(n->op) && unitType(n->q.first) == unitType(n->q.destination) &&
      unitClass(n->q.destination) == MC_LOCAL && n->q.destination.data != d.data &&
      (n->q.flags & 3) == OPERANDS_ONE && !opcHas(n->op, QATTR_LOCALCOPY | QATTR_ARGCOPY)) {
    forward(b, i, j);
    return;
  }
  // A load that is itself a plain copy or constant counts only when its source is a literal or
  // constant operand.
  if (opcHas(c->op, QATTR_MEM_LOAD) && (!opcHas(c->op, QATTR_COPY_OR_CONST) || unitClass(c->q.first) == MC_IdxLITERAL ||
                                        unitClass(c->q.first) == MC_CONSTANT) &&
      opcHas(n->op, QATTR_MEM_OPERAND))
    combine(c, n);
}

bool Forwarding::run() {
  // With stale chains the partner of a result cannot be relied on, so the method is left
  // unchanged.
  if (minfo_->method_attrib & MATTR_STALE_UD_CHAINS) return false;
  for (int b = 1; b < minfo_->n_bb - 1; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    // The removed flag is read at each step because forward() may empty a quadruple ahead of i. A
    // producer is offered once per run, so it takes in at most one copy.
    for (int i = 0; i < bb->n_code; ++i)
      if (!(bb->code[i]->q.flags & QUAD_REMOVED)) pair(b, i);
  }
  return changed_;
}

}  // namespace

bool forward_results(methodinformation* minfo) { return Forwarding(minfo).run(); }

}  // namespace torvane
