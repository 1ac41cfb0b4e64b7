// The rewrite of a method's quadruples into the forms x86 code emission
// takes: two-address integer operations, multiplications by small constants
// as shifts, floating-point operations on the stack top, abs on its own
// temporary, long arguments widened from int locals, and destinations kept
// intact inside try regions until the operation can no longer raise.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>

namespace torvane {
namespace {

// Walks the reachable blocks in depth-first order and, inside a block, the quadruples by index,
// handing each live one to a rule chosen by its destination class and opcode. A rule may open
// slots around its quadruple, so it answers the quadruple's new index and the walk goes on from
// there: what was placed after that index is visited in turn, what was placed before it is not. A
// failed insertion sets failed_, and the pass then ends with 1. The floating-point rules share
// tracked_ and holder_, a per-block record of the local whose value is still on the x87 stack top.
constexpr uint16_t kAllExceptionFree = QUAD_ALL_EXCEPTION_FREE;
constexpr uint16_t kPassInRegister = UNIT_PASS_IN_REGISTER;
constexpr uint16_t kReuseStackTop = QUAD_REUSE_STACKTOP;
constexpr uint16_t kImmediateOccupied = QUAD_CONSTANT;

// What the two-address rewrite needs to know about one operand type: the opcodes that copy a local
// and load a constant, the type tag, and how many local slots a value takes.
struct Row {
  uint32_t move, constant;
  uint16_t type;
  int slots;
};
constexpr Row kIntRow{OPC_IMOVE, OPC_ICONST, TP_INT, 1};
constexpr Row kLongRow{OPC_LMOVE, OPC_LCONST, TP_LONG, 2};
constexpr Row kFloatRow{OPC_FMOVE, OPC_FCONST, TP_FLOAT, 1};
constexpr Row kDoubleRow{OPC_DMOVE, OPC_DCONST, TP_DOUBLE, 2};

bool removed(const codeattribute* c) { return (c->q.flags & QUAD_REMOVED) != 0; }
bool isLocal(const unit& u) { return unitClass(u) == MC_LOCAL; }
bool sameLocal(const unit& a, const unit& b) { return isLocal(a) && isLocal(b) && a.data == b.data; }
bool twoSlots(uint16_t type) { return type == TP_LONG || type == TP_DOUBLE; }
bool immediateClass(const unit& u) { return unitClass(u) == MC_IdxLITERAL || unitClass(u) == MC_GENCONST; }
bool literal(const unit& u) { return unitClass(u) == MC_POS_LITERAL || unitClass(u) == MC_NEG_LITERAL; }
// A literal keeps its magnitude in data and its sign in the class, so data 5 under MC_NEG_LITERAL
// is -5.
int literalValue(const unit& u) { return unitClass(u) == MC_POS_LITERAL ? int(u.data) : -int(u.data); }
uint16_t form(const codeattribute* c) { return c->q.flags & 3; }

unit localUnit(uint16_t type, int local) {
  unit u{};
  // A unit's tag holds the operand class in its low four bits and the type from bit 4 up.
  u.tag = uint16_t(type << 4 | MC_LOCAL);
  u.data = uint16_t(local);
  return u;
}
unit noUnit() {
  unit u{};
  u.data = 0xFFFF;
  return u;
}
void toStackTop(unit& u, bool clearMark) {
  // Only the class bits are replaced; the type stays, and so does the pass-in-register mark unless
  // clearMark asks for its removal.
  u.tag = uint16_t((u.tag & ~0xFu) | MC_STACKTOP);
  if (clearMark) u.tag &= ~kPassInRegister;
  u.data = 0;
}
unit stackTop(uint16_t type) {
  unit u{};
  u.tag = uint16_t(type << 4 | MC_STACKTOP);
  u.data = 0;
  return u;
}
// Whether two local units share a slot, two-slot values counted whole.
bool overlaps(const unit& s, const unit& d) {
  // A long at local 4 fills 4 and 5, so it overlaps a long at 5 (a + 1 == b) and an int at 5,
  // though the local numbers differ. Comparing data alone would miss both.
  if (!isLocal(s) || !isLocal(d)) return false;
  const int a = s.data, b = d.data;
  const bool s2 = twoSlots(unitType(s)), d2 = twoSlots(unitType(d));
  if (s2 && d2) return a == b || a + 1 == b || a == b + 1;
  if (s2) return a == b || a + 1 == b;
  if (d2) return a == b || a == b + 1;
  return a == b;
}

// The two-address form of one operation, with the temporaries the pass
// shares.
class ArchTransform {
 public:
  explicit ArchTransform(methodinformation* minfo) : minfo_(minfo) {}
  int run(dfa_attr* dfa);

 private:
  codeattribute* at(int i) const { return bb_->code[i]; }
  int count() const { return bb_->n_code; }
  // The first request takes the next free local number and raises nlocals by the slots needed;
  // later requests for the same member get the same number. Each rewrite therefore has to be
  // finished with a temporary before the next one uses it.
  int temp(int* slot, int slots) {
    if (*slot < 0) {
      *slot = minfo_->nlocals;
      minfo_->nlocals = uint16_t(minfo_->nlocals + slots);
    }
    return *slot;
  }
  int temporaryOf(int slots) { return slots == 2 ? temp(&temp2_, 2) : temp(&temp1_, 1); }
  // Inserts slots around quadruple i; answers its new index.
  int insert(int i, int before, int after) {
    // offset tells how far quadruple i moved because of slots placed before it. On failure the old
    // index comes back with failed_ set, so callers test failed_ before they write to the slots
    // they asked for.
    int offset = 0;
    if (!insert_nop_slots(minfo_, b_, i, before, after, &offset)) {
      failed_ = true;
      return i;
    }
    return i + offset;
  }
  void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void writeCopy(codeattribute* c, const Row& row, uint16_t destType, int dest, const unit& src, uint32_t imm);
  void writeMove(codeattribute* c, uint32_t opc, const unit& dest, const unit& src);
  int argumentRule(int i);
  int absRule(int i);
  int multiplyRule(int i, bool* done);
  int twoAddress(int i, const Row& row, bool guardOnly);
  int destinationNotLocal(int i);
  void replaceTrackedSource(int i, bool excludeArgCopies);
  int floatLoad(int i);
  int floatUnary(int i);
  int floatBinary(int i);
  void updateTracking(int i);
  void resetTracking() { tracked_ = holder_ = -1; }
  bool holderValid() const { return holder_ >= 0; }
  int loadOntoStack(int slotIndex, int q, const unit& src, uint16_t type);
  void loadFromMemory(int slotIndex, int q, const unit& src, uint16_t type);
  int computeOnStackTop(int i, uint16_t type);

  methodinformation* minfo_;
  int b_ = 0;
  bbattribute* bb_ = nullptr;
  bool changed_ = false;
  bool failed_ = false;
  // The multiply rule has temporaries of its own because its output goes through twoAddress, which
  // may take temp1_. For x = x * 7 it makes m = x << 3; x = m - x, and the subtraction then
  // becomes N = x; x = m; x = x - N. With m and N in one local, saving x would destroy m.
  int temp1_ = -1, temp2_ = -1, mul1_ = -1, mul2_ = -1;
  // tracked_ is the local whose value is also on the stack top; holder_ is the index of the
  // quadruple that last stored or used that value, and so the one to be told to leave it there.
  // Both are -1 when nothing is tracked.
  int tracked_ = -1, holder_ = -1;
};

// Under the dataflow tracing switch and the thread filter only.
void ArchTransform::trace(const char* format, ...) {
  if (!copypropa_trace_on(minfo_)) return;
  FILE* stream = minfo_->channels[CH_DEBUG];
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer text is cut to the buffer, and the result is printed through "%s" so that a percent
  // sign in it is not read as a format.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  jit_fprintf(stream, "%s", text);
  fflush(stream);
}

void ArchTransform::writeMove(codeattribute* c, uint32_t opc, const unit& dest, const unit& src) {
  // Each field is set anew, because the target may be a reused slot or the very quadruple being
  // rewritten. Callers that rewrite in place pass copies of its units, since the destination is
  // overwritten before the source is read.
  c->op = opc;
  c->operand = 0;
  c->q.destination = dest;
  c->q.first = src;
  c->q.second = noUnit();
  c->q.work = noUnit();
  c->q.list = nullptr;
  c->q.flags = uint16_t(kAllExceptionFree | OPERANDS_ONE);
  c->q.flags2 = 0;
}

void ArchTransform::writeCopy(codeattribute* c, const Row& row, uint16_t destType, int dest, const unit& src,
                              uint32_t imm) {
  unit first = src;
  uint32_t opc = row.move;
  uint16_t flags2 = 0;
  if (isLocal(src)) {
  } else if (literal(src)) {
    // An int literal becomes a constant load with its signed value as the immediate, replacing the
    // imm passed in. Literals of the other types keep the plain move opcode and stay in the source
    // operand.
    if (row.type == TP_INT) {
      opc = OPC_ICONST;
      imm = uint32_t(literalValue(src));
      flags2 = kImmediateOccupied;
    }
  } else if (immediateClass(src)) {
    // The value of this class of constant travels in the imm field, not in the unit, so the caller
    // has to pass the immediate of the quadruple the operand came from.
    opc = row.constant;
    flags2 = kImmediateOccupied;
    first.data = 0xFFFF;
  } else {
    JIT_CHECK(0);
  }
  writeMove(c, opc, localUnit(destType, dest), first);
  c->q.flags2 = flags2;
  if (flags2) c->q.imm = imm;
}

int ArchTransform::argumentRule(int i) {
  codeattribute* q = at(i);
  // A long argument fed from an int local: arg = i becomes t = i2l(i); arg = t.
  if (unitClass(q->q.destination) != MC_ARGUMENT || unitType(q->q.destination) != TP_LONG) return i;
  if (!isLocal(q->q.first) || unitType(q->q.first) != TP_INT) return i;
  const unit source = q->q.first;
  i = insert(i, 1, 0);
  if (failed_) return i;
  const int t = temporaryOf(2);
  writeMove(at(i - 1), OPC_I2L, localUnit(TP_LONG, t), source);
  at(i)->q.first = localUnit(TP_LONG, t);
  changed_ = true;
  return i;
}

int ArchTransform::absRule(int i) {
  codeattribute* q = at(i);
  // Only x = abs(x) is changed, into t = x; x = abs(t), so that the source is still intact while
  // the destination is being written.
  if (q->operand != SUBOP_ABS || !sameLocal(q->q.destination, q->q.first)) return i;
  const int x = q->q.destination.data;
  const uint16_t type = unitType(q->q.destination);
  const int t = temporaryOf(1);
  i = insert(i, 1, 0);
  if (failed_) return i;
  writeMove(at(i - 1), OPC_IMOVE, localUnit(type, t), localUnit(type, x));
  at(i)->q.first = localUnit(type, t);
  trace("%s %3d %3d : %d = iop1-abs(%d) ==> %d = %d; %d = iop1-abs(%d)\n", minfo_->mb_back_chain->fb.name, b_, i, x, x,
        t, x, x, t);
  changed_ = true;
  return i;
}

}  // namespace

// The terms of a 32-bit multiplier as signed powers of two (see the
// multiply rule).
int decompose_multiplier(uint8_t* shifts, uint8_t* signs, uint32_t c) {
  // Scans from the low bit and splits c into runs of ones. A lone one gives +2^p, two in a row
  // give two positive terms, and three or more give -2^start + 2^end. So 10 is +2 +8, 6 is +2 +4,
  // and 7 is -1 +8. Zero gives no terms. Terms come out with rising shifts, except after the
  // exchange at the end.
  int n = 0, run = 0, runStart = -1;
  uint32_t previous = 0;
  int p = 0;
  for (uint32_t rest = c; rest != 0; rest >>= 1, ++p) {
    const uint32_t bit = rest & 1;
    if (bit && !previous) {
      // The run's first one is entered as a positive term at once; if the run proves long, its
      // sign is turned later through runStart. run counts only the ones after this first one.
      runStart = n;
      shifts[n] = uint8_t(p);
      signs[n++] = 0;
      run = 0;
    } else if (bit) {
      ++run;
    } else {
      if (run >= 2) {
        signs[runStart] = 1;
        shifts[n] = uint8_t(p);
        signs[n++] = 0;
      } else if (run == 1) {
        shifts[n] = uint8_t(p - 1);
        signs[n++] = 0;
      }
      run = 0;
    }
    previous = bit;
  }
  // The loop stops at the highest set bit, so a run that reaches it is closed here, by the same
  // cases as inside the loop.
  if (run >= 2) {
    signs[runStart] = 1;
    if (p < 32) {
      shifts[n] = uint8_t(p);
      signs[n++] = 0;
    } else {
      // 2^32 vanishes: a positive term before the last changes places with
      // it, so that the list ends positive.
      for (int k = n - 2; k >= 0; --k) {
        // For -3 (0xFFFFFFFD) the terms are +1 and -4, the closing 2^32 having dropped out. The
        // exchange makes them -4 and +1, which the multiply rule can emit as L - (L << 2). For -1
        // there is no positive term to exchange, and the single negative term stays.
        if (signs[k] != 0) continue;
        std::swap(shifts[k], shifts[n - 1]);
        signs[k] = 1;
        signs[n - 1] = 0;
        break;
      }
    }
  } else if (run == 1) {
    shifts[n] = uint8_t(p - 1);
    signs[n++] = 0;
  }
  return n;
}

namespace {

int ArchTransform::multiplyRule(int i, bool* done) {
  *done = false;
  codeattribute* q = at(i);
  // The multiplication is left as it is on a Pentium Pro.
  if (gStart.processorType == PROCESSOR_PENTIUM_PRO || q->operand != SUBOP_MUL || form(q) != OPERANDS_TWO) return i;
  const unit s1 = q->q.first, s2 = q->q.second;
  unit L;
  int c;
  if (isLocal(s1) && literal(s2)) {
    L = s1;
    c = literalValue(s2);
  } else if (isLocal(s2) && literal(s1)) {
    L = s2;
    c = literalValue(s1);
  } else {
    return i;
  }
  const unit D = q->q.destination;
  // Needs one local and one literal factor, in either order, and a local destination.
  if (!isLocal(D)) return i;
  uint8_t shifts[32], signs[32];
  const int n = decompose_multiplier(shifts, signs, uint32_t(c));
  // Overwrites x with dest = from << by. The second operand is built by hand because writeMove
  // leaves it empty and marks the quadruple as having one operand.
  auto shift = [&](codeattribute* x, int dest, const unit& from, int by) {
    writeMove(x, OPC_IOP2, localUnit(TP_INT, dest), from);
    x->operand = SUBOP_SHL;
    x->q.second = unit{};
    x->q.second.tag = uint16_t(TP_INT << 4 | MC_POS_LITERAL);
    x->q.second.data = uint16_t(by);
    x->q.flags = uint16_t(kAllExceptionFree | OPERANDS_TWO);
  };
  // Times 1 is a plain store and times -1 a negation. These are the cases that set done: the
  // quadruple is no longer an OPC_IOP2 and must not go on to twoAddress.
  if (n == 1 && shifts[0] == 0) {
    if (signs[0] == 0) {
      writeMove(q, OPC_ISTORE, D, L);
      q->operand = D.data;
    } else {
      writeMove(q, OPC_IOP1, D, L);
      q->operand = SUBOP_NEG;
    }
    changed_ = true;
    *done = true;
    return i;
  }
  if (n == 1) {
    // A single power of two: for 8, D = L << 3; for -8, the same shift followed by D = -D. The
    // shift still goes to twoAddress, and the walk reaches the negation afterwards.
    shift(q, D.data, L, shifts[0]);
    if (signs[0] == 1) {
      i = insert(i, 0, 1);
      if (failed_) return i;
      writeMove(at(i + 1), OPC_IOP1, localUnit(TP_INT, D.data), localUnit(TP_INT, D.data));
      at(i + 1)->operand = SUBOP_NEG;
    }
    changed_ = true;
    return i;
  }
  // Only two terms with a positive second one are expanded, as the combination starts from the
  // second term and adds or subtracts the first. Other multipliers, 0 among them, remain
  // multiplications.
  if (n != 2 || signs[1] != 0) return i;
  // When L is D, writing a partial result into D would destroy L while it is still needed, so
  // partial results go to temporaries.
  const bool lIsD = L.data == D.data || twoSlots(unitType(L));
  int k = 0;
  unit t1 = L;
  int t1Local = -1;
  bool firstTaken = false;
  // The second term is computed first, in the place of the multiplication. For D = L * 10 the
  // result is D = L << 3; m = L << 1; D = D + m. With a shift of 0 the term is L itself and needs
  // no quadruple.
  if (shifts[1] != 0) {
    t1Local = D.data;
    if (lIsD) {
      t1Local = temp(&mul1_, 1);
      firstTaken = true;
    }
    shift(q, t1Local, L, shifts[1]);
    t1 = localUnit(TP_INT, t1Local);
    k = 1;
  }
  i = insert(i, 0, k + 1);
  if (failed_) return i;
  unit t0 = L;
  if (shifts[0] != 0) {
    int t0Local = D.data;
    // D may hold the first partial result by now, and mul1_ may too, so this term takes whichever
    // temporary is still free.
    if (lIsD || t1Local == D.data) t0Local = firstTaken ? temp(&mul2_, 1) : temp(&mul1_, 1);
    shift(at(i + k), t0Local, L, shifts[0]);
    t0 = localUnit(TP_INT, t0Local);
    ++k;
  }
  codeattribute* combine = at(i + k);
  writeMove(combine, OPC_IOP2, localUnit(TP_INT, D.data), t1);
  // The first term's sign picks the operation: 7 gives (L << 3) - L, and 5 gives (L << 2) + L.
  combine->operand = signs[0] == 0 ? SUBOP_ADD : SUBOP_SUB;
  combine->q.second = t0;
  combine->q.flags = uint16_t(kAllExceptionFree | OPERANDS_TWO);
  JIT_CHECK_TEXT(Get_OPC(at(i)->op) == OPC_IOP2, "Get_OPC(cattr) == OPC_IOP2");
  changed_ = true;
  return i;
}

int ArchTransform::twoAddress(int i, const Row& row, bool guardOnly) {
  codeattribute* q = at(i);
  const uint16_t op = q->operand;
  // On a Pentium Pro, additions and a local minus a literal may keep three different operands.
  if (gStart.processorType == PROCESSOR_PENTIUM_PRO && Get_OPC(q->op) == OPC_IOP2 &&
      (op == SUBOP_ADD || (op == SUBOP_SUB && isLocal(q->q.first) && literal(q->q.second))))
    return i;
  const bool commutative = subopCommutative(op);
  // Inside a try region the destination keeps its value until the
  // operation can no longer raise.
  if (!sameLocal(q->q.first, q->q.destination) && (q->q.flags & kAllExceptionFree) != kAllExceptionFree &&
      (bb_->attr & BBATTR_IN_TRY)) {
    const unit real = q->q.destination;
    const int t = temporaryOf(row.slots);
    if (!(i + 1 < count() && removed(at(i + 1)))) {
      i = insert(i, 0, 1);
      if (failed_) return i;
    }
    q = at(i);
    q->q.destination = localUnit(unitType(real), t);
    writeMove(at(i + 1), row.move, real, localUnit(unitType(real), t));
    changed_ = true;
  }
  // Floating-point operations need only the step above; floatBinary gives them their stack form.
  if (guardOnly) return i;
  const unit D = q->q.destination;
  unit S1 = q->q.first, S2 = q->q.second;
  int mode;
  // Mode 0 is D = D op b, already in form. Mode 1 is D = a op D with a commutative op, where a
  // swap is enough. Mode 2 copies a into D first. Mode 3 is for a second source that this copy
  // would overwrite, as in D = a - D or a long S2 that shares one slot with D; it has to be saved
  // beforehand.
  if (sameLocal(S1, D))
    mode = 0;
  else if (sameLocal(S2, D))
    mode = commutative ? 1 : 3;
  else
    mode = overlaps(S2, D) ? 3 : 2;
  if (mode == 0) return i;
  const char* name = minfo_->mb_back_chain->fb.name;
  trace("%s %3d %3d : ", name, b_, i);
  changed_ = true;
  if (mode == 1) {
    trace("swap SRC1 and SRC2\n");
    JIT_CHECK(form(q) == OPERANDS_TWO);
    std::swap(q->q.first, q->q.second);
    return i;
  }
  if (mode == 2) {
    // Either source may go into the copy here. A constant first source is moved to second place,
    // so D = 5 + b becomes D = b; D = D + 5, and of two locals the higher-numbered one is copied.
    if (commutative && isLocal(S2) && !twoSlots(unitType(S1)) && (!isLocal(S1) || S1.data < S2.data)) {
      std::swap(q->q.first, q->q.second);
      S1 = q->q.first;
      S2 = q->q.second;
    }
    trace("%d = %d op %d  ==>  %d = %d; %d = %d op %d\n", D.data, S1.data, S2.data, D.data, S1.data, D.data, D.data,
          S2.data);
    int slot;
    // An empty slot before the operation takes the copy. Failing that, the operation moves into an
    // empty slot behind it and leaves its old place to the copy. Only if neither exists does the
    // block grow.
    if (i > 0 && removed(at(i - 1))) {
      slot = i - 1;
    } else if (i + 1 < count() && removed(at(i + 1))) {
      *at(i + 1) = *at(i);
      at(i)->q.second = noUnit();
      ++i;
      slot = i - 1;
    } else {
      i = insert(i, 1, 0);
      if (failed_) return i;
      slot = i - 1;
    }
    q = at(i);
    codeattribute* copy = at(slot);
    // P is the nearest live quadruple before the copy's slot. If its destination is marked to pass
    // in a register, the copy would come between P and the quadruple that takes the value, which
    // the three cases below deal with.
    codeattribute** p = slot > 0 ? last_unremoved_cattr(&bb_->code[slot - 1], &bb_->code[0]) : nullptr;
    if (p && ((*p)->q.destination.tag & kPassInRegister)) {
      codeattribute* P = *p;
      bool reads = false;
      auto readsD = [&](const unit& u) { return isLocal(u) && (u.data == D.data || overlaps(u, D)); };
      if (form(P) == OPERANDS_LIST) {
        for (const unit* u = P->q.list; u; u = u->next) reads |= readsD(*u);
      } else {
        reads = readsD(P->q.first) || readsD(P->q.second);
      }
      if (sameLocal(S1, P->q.destination)) {
        // The mark moves to the copy's source below.
      } else if (reads) {
        // P reads D, so the copy that overwrites D cannot go ahead of it. The copy stays in
        // between and the marks are dropped on both sides.
        P->q.destination.tag &= ~kPassInRegister;
        q->q.first.tag &= ~kPassInRegister;
        q->q.second.tag &= ~kPassInRegister;
      } else {
        // P stays next to q: its record moves into the slot, the copy takes
        // P's old place.
        *copy = *P;
        make_nop_cattr(P);
        copy = P;
      }
    }
    // P's value is S1, which the copy now reads in place of the operation, so the mark on the
    // reading side moves to the copy's source.
    const bool markToCopy = p && ((*p)->q.destination.tag & kPassInRegister) && sameLocal(S1, (*p)->q.destination);
    // If S1 is a constant, the copy also needs the operation's immediate.
    writeCopy(copy, row, unitType(D), D.data, S1, q->q.imm);
    if (markToCopy) {
      copy->q.first.tag |= kPassInRegister;
      q->q.first.tag &= ~kPassInRegister;
    }
    q->q.first = localUnit(unitType(D), D.data);
    // Copy forwarding: the value is computed into D directly.
    const int copyIndex = int(std::find(bb_->code, bb_->code + count(), copy) - bb_->code);
    // With S1 = f(); D = S1 just before the operation, the pair is turned into D = f(); S1 = D. S1
    // still gets its value for later readers. Binary operations are left out, since they have
    // their two-address form by now and a new destination would break it.
    if (copyIndex > 0 && isLocal(S1) && D.data < S1.data) {
      codeattribute* before = at(copyIndex - 1);
      const uint32_t bop = Get_OPC(before->op);
      if (!removed(before) && bop != OPC_IOP2 && bop != OPC_LOP2 && bop != OPC_FOP2 && bop != OPC_DOP2 &&
          !(bop >= OPC_ILOCALCOPY && bop <= OPC_ALOCALCOPY) && sameLocal(before->q.destination, S1) &&
          !(before->q.destination.tag & kPassInRegister) && unitType(before->q.destination) == unitType(S1) &&
          unitType(S1) == unitType(D)) {
        before->q.destination.data = D.data;
        copy->q.destination = localUnit(unitType(S1), S1.data);
        copy->q.first = localUnit(unitType(D), D.data);
      }
    }
    return i;
  }
  // Mode 3: a new variable for S2.
  trace("%d = %d op %d  ==>  NEW_VAR = %d; %d = %d; %d = %d op NEW_VAR\n", D.data, S1.data, S2.data, S2.data, D.data,
        S1.data, D.data, D.data);
  // Two copies are about to stand between the quadruple before and this one, so the value can no
  // longer pass directly and both marks go.
  if (i > 0 && (q->q.first.tag & kPassInRegister) && (at(i - 1)->q.destination.tag & kPassInRegister)) {
    q->q.first.tag &= ~kPassInRegister;
    at(i - 1)->q.destination.tag &= ~kPassInRegister;
  }
  const int N = temporaryOf(row.slots);
  // Looks for two empty slots: both before, one on each side, or both behind. In the last two
  // cases the operation moves to the rear one, so that its copies sit at i - 2 and i - 1 in each
  // case.
  if (i >= 2 && removed(at(i - 1)) && removed(at(i - 2))) {
  } else if (i + 1 < count() && removed(at(i + 1)) && i > 0 && removed(at(i - 1))) {
    *at(i + 1) = *at(i);
    ++i;
  } else if (i + 2 < count() && removed(at(i + 1)) && removed(at(i + 2))) {
    *at(i + 2) = *at(i);
    i += 2;
  } else {
    i = insert(i, 2, 0);
    if (failed_) return i;
  }
  q = at(i);
  // S2 has to be saved before D is written: D = a - D becomes N = D; D = a; D = D - N.
  writeCopy(at(i - 2), row, unitType(D), N, S2, q->q.imm);
  writeCopy(at(i - 1), row, unitType(D), D.data, S1, q->q.imm);
  q->q.first = localUnit(unitType(D), D.data);
  q->q.second = localUnit(unitType(D), N);
  return i;
}

void ArchTransform::replaceTrackedSource(int i, bool excludeArgCopies) {
  codeattribute* q = at(i);
  if (!holderValid()) return;
  // Tells the last holder to leave the value on the stack, reads it from there, and makes this
  // quadruple the new holder. A holder is thus marked only once a further use turns up; without
  // one, the value is not kept.
  auto take = [&](unit& u) {
    at(holder_)->q.flags2 |= kReuseStackTop;
    u.tag = uint16_t((u.tag & ~0xFu) | MC_STACKTOP);
    u.data = 0;
    holder_ = i;
  };
  if (form(q) == OPERANDS_LIST) {
    for (unit* u = q->q.list; u; u = u->next)
      if (isLocal(*u) && u->data == tracked_) {
        take(*u);
        return;
      }
    return;
  }
  const uint32_t opc = Get_OPC(q->op);
  if ((form(q) != OPERANDS_ONE && form(q) != OPERANDS_TWO) ||
      (excludeArgCopies && (opc == OPC_FARGCOPY || opc == OPC_DARGCOPY)))
    return;
  // At most one operand is replaced, the first by preference, even if both name the tracked local.
  if (isLocal(q->q.first) && q->q.first.data == tracked_)
    take(q->q.first);
  else if (form(q) == OPERANDS_TWO && isLocal(q->q.second) && q->q.second.data == tracked_)
    take(q->q.second);
}

// The stack-top value is not kept across these: calls, and the monitor
// operations and store checks, whose code calls out with the x87 stack empty.
bool endsTracking(const codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  return opc == OPC_FARGCOPY || opc == OPC_DARGCOPY || is_call_quadruple(c) || opc == OPC_CHECKCAST ||
         opc == OPC_INSTANCEOF || opc == OPC_SYNCENTER || opc == OPC_SYNCEXIT || opc == OPC_MONITOR ||
         opc == OPC_CLASSTYPECHECK;
}

int ArchTransform::destinationNotLocal(int i) {
  replaceTrackedSource(i, true);
  codeattribute* q = at(i);
  const uint32_t opc = Get_OPC(q->op);
  const bool fcmp = opc == OPC_FCMP2 || opc == OPC_FCMP2_JMP;
  const bool dcmp = opc == OPC_DCMP2 || opc == OPC_DCMP2_JMP;
  // A compare whose operand was produced by the quadruple just before: P: x = ...; cmp x, y
  // becomes P: top = ...; x = top (kept); cmp top, y. The store remains because x may be read
  // later. After the insertion P stands at i - 2.
  if (i > 0 && (fcmp || dcmp)) {
    codeattribute* P = at(i - 1);
    const uint16_t type = fcmp ? TP_FLOAT : TP_DOUBLE;
    if (isLocal(P->q.destination) && !(P->q.destination.tag & kPassInRegister) && unitType(P->q.destination) == type) {
      unit* hit = nullptr;
      if (sameLocal(q->q.first, P->q.destination) && unitType(q->q.first) == type)
        hit = &q->q.first;
      else if (sameLocal(q->q.second, P->q.destination) && unitType(q->q.second) == type)
        hit = &q->q.second;
      if (hit) {
        *hit = stackTop(type);
        const unit local = P->q.destination;
        i = insert(i, 1, 0);
        if (failed_) return i;
        writeMove(at(i - 1), fcmp ? OPC_FMOVE : OPC_DMOVE, local, stackTop(type));
        at(i - 1)->q.flags2 |= kReuseStackTop;
        toStackTop(at(i - 2)->q.destination, false);
        changed_ = true;
      }
    }
  }
  // Calls often have no local destination and so pass by the matching test in updateTracking; they
  // are caught here.
  if (endsTracking(at(i))) resetTracking();
  return i;
}

int ArchTransform::floatLoad(int i) {
  codeattribute* q = at(i);
  const uint32_t opc = Get_OPC(q->op);
  const bool isFloat = opc == OPC_FALOAD || opc == OPC_FGETFIELD || opc == OPC_FGETSTATIC || opc == OPC_FCONST;
  const uint16_t type = isFloat ? TP_FLOAT : TP_DOUBLE;
  // A value marked to pass in a register is left alone, as is a destination whose type differs
  // from the load's.
  if ((q->q.destination.tag & kPassInRegister) || unitType(q->q.destination) != type) return i;
  const unit dest = q->q.destination;
  i = insert(i, 0, 1);
  if (failed_) return i;
  // x = field becomes top = field; x = top. The new store is the next quadruple visited, and
  // updateTracking starts tracking x there, which is why tracking is only cleared here.
  writeMove(at(i + 1), isFloat ? OPC_FMOVE : OPC_DMOVE, dest, stackTop(type));
  toStackTop(at(i)->q.destination, false);
  resetTracking();
  changed_ = true;
  return i;
}

// Fills slot `slotIndex` with the load of src onto the stack top for the
// quadruple at q, or takes the value that the quadruple before left there.
int ArchTransform::loadOntoStack(int slotIndex, int q, const unit& src, uint16_t type) {
  codeattribute* slot = at(slotIndex);
  codeattribute* before = slotIndex > 0 ? at(slotIndex - 1) : nullptr;
  // The producer now leaves its result on the stack, and the slot, instead of loading, stores it
  // into src and keeps it there for the operation. src still gets its value in memory for later
  // readers.
  if (before && isLocal(src) && sameLocal(before->q.destination, src) && unitType(before->q.destination) == unitType(src)) {
    toStackTop(before->q.destination, true);
    writeMove(slot, type == TP_FLOAT ? OPC_FMOVE : OPC_DMOVE, src, stackTop(unitType(src)));
    slot->q.flags2 |= kReuseStackTop;
    return 0;
  }
  loadFromMemory(slotIndex, q, src, type);
  return 0;
}

// The load of src onto the stack top in slot `slotIndex`, with the
// immediate of the quadruple at q when src is a constant.
void ArchTransform::loadFromMemory(int slotIndex, int q, const unit& src, uint16_t type) {
  codeattribute* slot = at(slotIndex);
  writeMove(slot, type == TP_FLOAT ? OPC_FMOVE : OPC_DMOVE, stackTop(unitType(src)), src);
  if (immediateClass(src)) {
    codeattribute* op = at(q);
    // The immediate moves along with the constant operand: the load takes it over and the
    // operation gives up its claim to the field.
    JIT_CHECK(op->q.flags2 & kImmediateOccupied);
    slot->q.imm = op->q.imm;
    slot->q.flags2 |= kImmediateOccupied;
    op->q.flags2 &= ~kImmediateOccupied;
  }
}

// The operation at i reads its first operand from the stack top and leaves
// its result there; the slot after it stores the result.
int ArchTransform::computeOnStackTop(int i, uint16_t type) {
  codeattribute* q = at(i);
  // The store has to be written first, while q still names the real destination; after that the
  // destination becomes the stack top. The walk reaches this store next and begins tracking the
  // local.
  writeMove(at(i + 1), type == TP_FLOAT ? OPC_FMOVE : OPC_DMOVE, q->q.destination, stackTop(unitType(q->q.destination)));
  resetTracking();
  toStackTop(q->q.first, true);
  toStackTop(q->q.destination, true);
  changed_ = true;
  return i;
}

int ArchTransform::floatUnary(int i) {
  codeattribute* q = at(i);
  const uint16_t type = Get_OPC(q->op) == OPC_FOP1 ? TP_FLOAT : TP_DOUBLE;
  bool load = true;
  // The operand is on the stack top already, so the holder is told to keep it and no load slot is
  // opened.
  if (holderValid() && isLocal(q->q.first) && q->q.first.data == tracked_) {
    at(holder_)->q.flags2 |= kReuseStackTop;
    load = false;
  }
  i = insert(i, load ? 1 : 0, 1);
  if (failed_) return i;
  q = at(i);
  if (load) loadOntoStack(i - 1, i, q->q.first, type);
  return computeOnStackTop(i, type);
}

int ArchTransform::floatBinary(int i) {
  codeattribute* q = at(i);
  const uint16_t type = Get_OPC(q->op) == OPC_FOP2 ? TP_FLOAT : TP_DOUBLE;
  const uint16_t op = q->operand;
  const bool commutative = subopCommutative(op);
  // q is captured by reference, so after the insertion below the swap acts on the quadruple read
  // again from its new index.
  auto swapSources = [&]() {
    JIT_CHECK(form(q) == OPERANDS_TWO);
    std::swap(q->q.first, q->q.second);
  };
  bool load = true;
  if (holderValid()) {
    if (isLocal(q->q.first) && q->q.first.data == tracked_) {
      at(holder_)->q.flags2 |= kReuseStackTop;
      // Only the first operand is taken from the stack top, so a tracked second operand helps only
      // when the operation is commutative.
      load = false;
    } else if (commutative && isLocal(q->q.second) && q->q.second.data == tracked_) {
      swapSources();
      at(holder_)->q.flags2 |= kReuseStackTop;
      load = false;
    }
  }
  i = insert(i, load ? 1 : 0, 1);
  if (failed_) return i;
  q = at(i);
  if (load) {
    // With a load slot at i - 1, the quadruple that came before the operation is at i - 2. If it
    // produced either usable source, its result is taken straight from the stack.
    codeattribute* P = i >= 2 ? at(i - 2) : nullptr;
    bool done = false;
    if (P && isLocal(P->q.destination)) {
      const uint16_t ptype = unitType(P->q.destination);
      if (commutative && sameLocal(q->q.second, P->q.destination) && unitType(q->q.second) == ptype) swapSources();
      if (sameLocal(q->q.first, P->q.destination) && unitType(q->q.first) == ptype) {
        loadOntoStack(i - 1, i, q->q.first, type);
        done = true;
      }
    }
    if (!done) {
      if (commutative && (sameLocal(q->q.first, q->q.destination) ||
                          ((q->q.second.tag & kPassInRegister) && !sameLocal(q->q.second, q->q.destination))))
        swapSources();
      // The value comes from memory: no neighbour to take it from.
      loadFromMemory(i - 1, i, q->q.first, type);
    }
  }
  return computeOnStackTop(i, type);
}

void ArchTransform::updateTracking(int i) {
  const codeattribute* q = at(i);
  if (!isLocal(q->q.destination)) return;
  // A store from the stack top to a local of the same type starts tracking that local. Any other
  // write to the tracked local makes the stack copy stale, so tracking ends.
  if (IS_QUADRUPLE_SIMPLE_COPY(q->op) && unitClass(q->q.first) == MC_STACKTOP &&
      unitType(q->q.first) == unitType(q->q.destination)) {
    tracked_ = q->q.destination.data;
    holder_ = i;
  } else if (q->q.destination.data == tracked_ || endsTracking(q)) {
    resetTracking();
  }
}

int ArchTransform::run(dfa_attr* dfa) {
  if (copypropa_trace_on(minfo_)) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  trace("===== TRANSFORM FOR ARCHITECTURE =====\n");
  int length = 0;
  int32_t* list = nullptr;
  get_dfs_list_with_jsr(minfo_, dfa, &length, &list);
  for (int k = 0; k < length; ++k) {
    b_ = list[k];
    bb_ = minfo_->bb_table[b_];
    if (bb_->n_code == 0 || (bb_->attr & BBATTR_UNREACHABLE_CODE)) continue;
    // What is on the stack top is known only within a block.
    resetTracking();
    // count() is read again on each round because the rules lengthen the block as they go.
    for (int i = 0; i < count(); ++i) {
      if (removed(at(i))) continue;
      at(i)->q.work = noUnit();
      if (!isLocal(at(i)->q.destination)) {
        i = argumentRule(i);
        if (!failed_) i = destinationNotLocal(i);
      } else {
        switch (Get_OPC(at(i)->op)) {
          case OPC_IOP2: {
            bool done = false;
            i = multiplyRule(i, &done);
            if (!done && !failed_) i = twoAddress(i, kIntRow, false);
            break;
          }
          case OPC_IOP1: i = absRule(i); break;
          case OPC_LOP2: i = twoAddress(i, kLongRow, false); break;
          case OPC_FOP2: case OPC_DOP2:
            i = twoAddress(i, Get_OPC(at(i)->op) == OPC_FOP2 ? kFloatRow : kDoubleRow, true);
            if (!failed_) i = floatBinary(i);
            break;
          case OPC_FOP1: case OPC_DOP1: i = floatUnary(i); break;
          case OPC_FALOAD: case OPC_FGETFIELD: case OPC_FGETSTATIC:
          case OPC_DALOAD: case OPC_DGETFIELD: case OPC_DGETSTATIC:
            i = floatLoad(i);
            break;
          case OPC_FCONST: case OPC_DCONST:
            // While a local is being tracked, a constant is not brought onto the stack, which
            // leaves the tracked value on top.
            if (tracked_ == -1 && immediateClass(at(i)->q.first)) i = floatLoad(i);
            break;
          default: replaceTrackedSource(i, false); break;
        }
        if (!failed_) updateTracking(i);
      }
      if (failed_) return 1;
    }
  }
  if (changed_) {
    // Quadruples and locals were added, so use-definition chains built earlier no longer match the
    // code.
    minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
    if (copypropa_trace_on(minfo_)) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_GEN]);
  }
  return 0;
}

}  // namespace

int ArchTransform_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) { return ArchTransform(minfo).run(dfa); }

}  // namespace torvane
