// Bytecode patterns (see bytecode_pattern.h).
#include "jit/torvane/frontend/bytecode_pattern.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/frontend/opt_sceval.h"
#include "jit/torvane/frontend/opt_switch.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Rewrites two-way branches whose arms merely choose a value into straight-line code attributes. A
// depth-first walk from the entry block's successors hands each reached block to visit, which
// first offers a switch to its own transformation, then tries the diamond matchers repeatedly,
// then the short-circuit folding. A matcher that succeeds gives the top block a new attribute
// array, empties the arms and keeps the edge counts of the join block correct, and match then
// adjusts the method's attribute total. Blocks are not deleted: they keep their number and table
// entry and are marked unreachable, so block numbers held elsewhere still index the table.
constexpr uint32_t OPT1_NSCEVAL = 0x2000;
constexpr uint16_t SUBOP_MAX = 7;
constexpr uint16_t SUBOP_MIN = 8;
constexpr uint32_t BBATTR_BOOLNOT_JOINED = 0x4000000;

bool isOpc(const codeattribute* c, uint32_t opc) { return Get_OPC(c->op) == opc; }

// Loads and constants are the same when they read the same local or hold
// the same constant.
bool sameOperand(const codeattribute* a, const codeattribute* b) {
  // The opcode has to agree before the local or the immediate means the same thing. A long
  // constant from the constant pool carries the address of its entry as immediate, so two entries
  // with equal values compare as different; that loses a match but gives no wrong one.
  if (Get_OPC(a->op) != Get_OPC(b->op)) return false;
  switch (Get_OPC(a->op)) {
    case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD: return a->local == b->local;
    default: return a->q.imm == b->q.imm;
  }
}

// One pass over one method. In the matchers, next1 is top's successor 0, reached by falling
// through, and next2 is successor 1, reached when the branch is taken. A matcher returns 0 before
// it has changed anything, so the next one can be tried on the same blocks.
class Patterns {
 public:
  explicit Patterns(methodinformation* minfo) : minfo_(minfo) {}
  void run();

 private:
  void visit(int b);
  int match(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge);
  int booleanNot(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge);
  int maxMin(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge);
  int absolute(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge);
  int conditionalMove(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge);
  codeattribute* fresh(uint32_t op, uint16_t operand);
  codeattribute* copyOf(const codeattribute* c);
  // Top takes the new code (the kept attributes, the new ones, and merge's
  // code when merge is joined); the arms go.
  void finish(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge,
              std::vector<codeattribute*> code);
  void mergeInto(bbattribute* top, bbattribute* merge);
  static void removeBlock(bbattribute* bb);

  methodinformation* minfo_;
  uint64_t* visited_ = nullptr;
  int newLocals_ = 0;  // locals the switch transformation added
};

// The record comes from the compilation's wsid pool and is not freed here. Its bc_offset of -1
// says that no bytecode instruction corresponds to it.
codeattribute* Patterns::fresh(uint32_t op, uint16_t operand) {
  auto* c = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
  memset(c, 0, sizeof *c);
  c->bc_offset = -1;
  c->op = op;
  c->operand = operand;
  return c;
}

// The copy is shallow. It gives top a record of its own, so that changing it, as absolute does
// with a kept constant, leaves the source attribute as it was.
codeattribute* Patterns::copyOf(const codeattribute* from) {
  auto* c = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
  *c = *from;
  return c;
}

// Empties the block but leaves its neighbours' counts alone: the caller has to correct the
// n_bwd_entry of the blocks this one led to. With the attribute set, match leaves the block out of
// its recount.
void Patterns::removeBlock(bbattribute* bb) {
  bb->attr |= BBATTR_UNREACHABLE_CODE;
  bb->n_bwd_entry = 0;
  bb->n_fwd_entry = 0;
  bb->fwd_entry = nullptr;
  bb->n_code = 0;
  bb->code = nullptr;
}

void Patterns::mergeInto(bbattribute* top, bbattribute* merge) {
  // A join inside a clean loop stays within one level of it, and within the
  // code of one class (a block without a method holds the compiled method's).
  if (within_valid_loop(top)) JIT_CHECK(top->nest_level == merge->nest_level && top->loop_id == merge->loop_id);
  const methodblock* own = minfo_->mb_back_chain;
  JIT_CHECK((top->mcontext ? top->mcontext : own)->fb.clazz == (merge->mcontext ? merge->mcontext : own)->fb.clazz);
  // The union carries marks about merge's code, such as array accesses, to the block that now
  // holds it. Since finish cleared BBATTR_SEARCH_SUCCESSOR0_LAST from top beforehand, a bit found
  // here afterwards belongs to the branch that came with merge.
  top->attr |= merge->attr;
  top->attr &= ~BBATTR_UNREACHABLE_CODE;
  // The successor array itself changes owner. The successors' n_bwd_entry stays right without an
  // update, because top replaces merge as one predecessor for one.
  top->n_fwd_entry = merge->n_fwd_entry;
  top->fwd_entry = merge->fwd_entry;
  merge->fwd_entry = nullptr;
  const int terminal = minfo_->n_bb - 1;
  // In the terminal block, fwd_entry lists the predecessors and n_bwd_entry is its length. If
  // merge left the method, its number in that list has to become top's. One pass over the list is
  // enough, hence the break.
  for (int k = 0; k < top->n_fwd_entry; ++k) {
    if (std::abs(top->fwd_entry[k]) != terminal) continue;
    bbattribute* end = minfo_->bb_table[terminal];
    for (int j = 0; j < end->n_bwd_entry; ++j)
      if (end->fwd_entry[j] == merge->bb_id) end->fwd_entry[j] = top->bb_id;
    break;
  }
  if (!(merge->attr & BBATTR_WITHIN_LOOP) || merge->loop_id < 0 || merge->loop_id >= minfo_->n_loops) return;
  loopinformation* loop = minfo_->loop_table[merge->loop_id];
  auto rename = [&](int32_t& b) {
    if (b == merge->bb_id) b = top->bb_id;
  };
  // Of an invalid loop's records, just the bottom block of the enclosing loop is renamed; the
  // per-level records below are left untouched.
  if (loop->attr & LOOPINFO_INVALID) {
    if (loop->outer) rename(loop->outer->bot);
    return;
  }
  if (loop->outer)
    for (int k = 0; k < loop->outer->n_loop_exit_bb; ++k)
      if (loop->outer->loop_exit_bb[k] == merge->bb_id) {
        loop->outer->loop_exit_bb[k] = top->bb_id;
        break;
      }
  // Levels outside merge's nesting may have it among their pre blocks, which are pointers; levels
  // from its own on may have it as bottom block, which is a number. With merge at nest level 1 in
  // a loop of three levels, level 0 gets its pre list patched and levels 1 and 2 their bot.
  for (int level = 0; level < loop->nest_level; ++level) {
    loopattribute* a = loop_attribute_of_level(loop, level);
    if (!a) continue;
    if (level < merge->nest_level)
      for (int k = 0; k < a->n_pre; ++k)
        if (a->pre[k] == merge) a->pre[k] = top;
    if (level >= merge->nest_level) rename(a->bot);
  }
}

void Patterns::finish(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge,
                      std::vector<codeattribute*> code) {
  // Both marks describe the branch that ended top, and that branch is gone. They must be cleared
  // before mergeInto, which may bring in the same bit for another branch.
  top->attr &= ~BBATTR_SEARCH_SUCCESSOR0_LAST;
  top->attr2 &= ~BBATTR2_FORWARD_BRANCH;
  // Exactly two predecessors means that the two arms are the sole ways into merge, so its code can
  // move up into top. With a third predecessor the code has to stay where that one can reach it.
  const bool join = merge->n_bwd_entry == 2;
  if (join)
    for (int k = 0; k < merge->n_code; ++k) code.push_back(copyOf(merge->code[k]));
  auto** array = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(code.size()) * sizeof(codeattribute*)));
  for (size_t k = 0; k < code.size(); ++k) array[k] = code[k];
  top->code = array;
  top->n_code = int32_t(code.size());
  if (join) {
    mergeInto(top, merge);
    removeBlock(merge);
  } else {
    // Two edges from the arms are replaced by one from top, so the count falls by one: three
    // predecessors become two. The successor array of the old branch has room for the single
    // entry.
    top->n_fwd_entry = 1;
    top->fwd_entry[0] = merge->bb_id;
    --merge->n_bwd_entry;
  }
  removeBlock(next1);
  removeBlock(next2);
}

int Patterns::booleanNot(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge) {
  const int n = top->n_code;
  codeattribute* test = top->code[n - 1];
  // The branch is taken when the value is 0, and the taken arm pushes 1 while the other pushes 0.
  // A value of 0 thus yields 1 and a value of 5 yields 0, which is the logical negation.
  if (!isOpc(test, OPC_ICMP1) || test->operand != JMP_EQ) return 0;
  if (next1->n_code != 2 || !isOpc(next1->code[0], OPC_ICONST) || next1->code[0]->q.imm != 0 ||
      !isOpc(next1->code[1], OPC_GOTO))
    return 0;
  if (next2->n_code != 1 || !isOpc(next2->code[0], OPC_ICONST) || next2->code[0]->q.imm != 1) return 0;
  if (merge->n_bwd_entry != 2) {
    // In place: top falls through the emptied arms to merge.
    test->op = OPC_IOP1;
    test->operand = SUBOP_NOT;
    top->n_fwd_entry = 1;
    for (bbattribute* arm : {next1, next2}) {
      // The arms keep their attribute count and bytecode offsets but lose their effect. As no
      // attribute is added or dropped on this path, the recount in match comes out unchanged.
      for (int k = 0; k < arm->n_code; ++k) {
        codeattribute* c = arm->code[k];
        const int32_t pc = c->bc_offset;
        memset(c, 0, sizeof *c);
        c->bc_offset = pc;
      }
      nop_cattrs(arm, 0, arm->n_code - 1);
    }
    // The path is now top, next1, next2, merge. next2 exchanges top for next1 as predecessor, so
    // its count stays at 1, and merge loses the edge from next1.
    next1->fwd_entry[0] = next2->bb_id;
    --merge->n_bwd_entry;
    return 1;
  }
  std::vector<codeattribute*> code;
  for (int k = 0; k < n - 1; ++k) code.push_back(copyOf(top->code[k]));
  code.push_back(fresh(OPC_IOP1, SUBOP_NOT));
  finish(top, next1, next2, merge, code);
  top->attr |= BBATTR_BOOLNOT_JOINED;
  return 1;
}

int Patterns::maxMin(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge) {
  const int n = top->n_code;
  if (n <= 1) return 0;
  const bool stored = next1->n_code == 3 && next2->n_code == 2;
  if (!stored && !(next1->n_code == 2 && next2->n_code == 1)) return 0;
  if (!isOpc(next1->code[next1->n_code - 1], OPC_GOTO)) return 0;
  const codeattribute* last = top->code[n - 1];
  const uint16_t c = last->operand;
  if (c != JMP_LT && c != JMP_LE && c != JMP_GT && c != JMP_GE) return 0;
  int y = 0;
  uint32_t result = 0;
  uint32_t load = 0, constant = 0;
  // The operands are found by position. For ints they sit at n-3 and n-2 before the branch at n-1;
  // for longs a separate compare at n-2 pushes them back to n-4 and n-3. The bounds on n keep y-1
  // from going below 0.
  if (isOpc(last, OPC_ICMP2) && n > 2) {
    y = n - 2;
    result = OPC_IOP2;
    load = OPC_ILOAD;
    constant = OPC_ICONST;
  } else if (isOpc(last, OPC_ICMP1) && n > 3 && isOpc(top->code[n - 2], OPC_LCMP2)) {
    // Floating-point compares are left alone: with a NaN or a negative zero
    // the branch picks another value than a maximum or minimum would.
    if (stored) return 0;
    y = n - 3;
    result = OPC_LOP2;
    load = OPC_LLOAD;
    constant = OPC_LCONST;
  } else {
    return 0;
  }
  const codeattribute* x = top->code[y - 1];
  const codeattribute* yv = top->code[y];
  auto operand = [&](const codeattribute* v) { return isOpc(v, load) || isOpc(v, constant); };
  if (!operand(x) || !operand(yv)) return 0;
  const codeattribute* a = next1->code[0];
  const codeattribute* b = next2->code[0];
  // The taken arm holds b. For x < y with b equal to x, the values 3 and 7 take the branch and
  // give 3, the minimum; with b equal to y they give 7, the maximum. Strict and non-strict
  // conditions can share a case, since for equal values both arms give the same number.
  const bool lower = c == JMP_LT || c == JMP_LE;
  uint16_t op = 0;
  if (sameOperand(a, yv) && sameOperand(b, x))
    op = lower ? SUBOP_MIN : SUBOP_MAX;
  else if (sameOperand(a, x) && sameOperand(b, yv))
    op = lower ? SUBOP_MAX : SUBOP_MIN;
  else
    return 0;
  if (stored) {
    const codeattribute* s1 = next1->code[1];
    const codeattribute* s2 = next2->code[1];
    if (!isOpc(s1, OPC_ISTORE) || !isOpc(s2, OPC_ISTORE) || s1->local != s2->local) return 0;
  }
  std::vector<codeattribute*> code;
  // x and y stay as the operands of the new operation, and what follows them, the compare and the
  // branch, is dropped.
  for (int k = 0; k <= y; ++k) code.push_back(copyOf(top->code[k]));
  code.push_back(fresh(result, op));
  if (stored) {
    codeattribute* store = fresh(OPC_ISTORE, next1->code[1]->operand);
    store->local = next1->code[1]->local;
    code.push_back(store);
  }
  finish(top, next1, next2, merge, code);
  return 1;
}

int Patterns::absolute(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge) {
  const int n = top->n_code;
  if (n <= 1 || !isOpc(top->code[n - 1], OPC_ICMP1)) return 0;
  const uint16_t c = top->code[n - 1]->operand;
  // Tells which arm has to negate: 1 for the fall-through arm, 0 for the taken one. For x > 0 the
  // fall-through sees the non-positive values, so d is 1. Writing the long compare as 0 against x
  // turns it round, and so does a less-than condition; 0 < x flips twice and ends at 1 again.
  int d = 1;
  int kept = 0;  // index of the last attribute kept from top
  uint32_t load = OPC_ILOAD, result = OPC_IOP1;
  codeattribute* p = nullptr;
  codeattribute* q = nullptr;
  const codeattribute* x = nullptr;
  if (isOpc(top->code[n - 2], OPC_ILOAD)) {
    kept = n - 2;
    x = top->code[n - 2];
  } else if (isOpc(top->code[n - 2], OPC_LCMP2) && n >= 4) {
    // Floating-point values are left alone: the branch keeps a negative
    // zero that an absolute value would make positive.
    load = OPC_LLOAD;
    result = OPC_LOP1;
    p = top->code[n - 4];
    q = top->code[n - 3];
    // An immediate of 0 is the zero pushed by its own bytecode. A long from the constant pool has
    // an entry address here, so it does not pass for zero.
    if (isOpc(q, OPC_LCONST) && q->q.imm == 0 && isOpc(p, OPC_LLOAD)) {
      x = p;
      d = 1;
    } else if (isOpc(p, OPC_LCONST) && p->q.imm == 0 && isOpc(q, OPC_LLOAD)) {
      x = q;
      d = 0;
    } else {
      return 0;
    }
    kept = n - 4;
  } else {
    return 0;
  }
  if (c == JMP_LT || c == JMP_LE)
    d = 1 - d;
  else if (c != JMP_GT && c != JMP_GE)
    return 0;
  auto isLoadOfX = [&](const codeattribute* v) { return isOpc(v, load) && v->local == x->local; };
  auto isNeg = [&](const codeattribute* v) { return isOpc(v, result) && v->operand == SUBOP_NEG; };
  // The arm picked by d must be load and negate, the other a plain load of the same local. The
  // goto belongs to next1 in both cases, as next2 falls through into merge.
  if (d == 1) {
    if (next1->n_code != 3 || !isLoadOfX(next1->code[0]) || !isNeg(next1->code[1]) || !isOpc(next1->code[2], OPC_GOTO) ||
        next2->n_code != 1 || !isLoadOfX(next2->code[0]))
      return 0;
  } else {
    if (next1->n_code != 2 || !isLoadOfX(next1->code[0]) || !isOpc(next1->code[1], OPC_GOTO) || next2->n_code != 2 ||
        !isLoadOfX(next2->code[0]) || !isNeg(next2->code[1]))
      return 0;
  }
  std::vector<codeattribute*> code;
  for (int k = 0; k <= kept; ++k) code.push_back(copyOf(top->code[k]));
  if (p && x == q) {
    // The compare's constant operand becomes the load of x.
    codeattribute* copy = code.back();
    copy->op = q->op;
    copy->local = q->local;
    copy->operand = q->operand;
    copy->bc_offset = -1;
  }
  code.push_back(fresh(result, SUBOP_ABS));
  finish(top, next1, next2, merge, code);
  return 1;
}

int Patterns::conditionalMove(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge) {
  if ((next1->n_code != 2 && next1->n_code != 3) || (next2->n_code != 1 && next2->n_code != 2)) return 0;
  const codeattribute* v1 = next1->code[0];
  const codeattribute* v2 = next2->code[0];
  // Ints and references move. A constant not yet resolved is resolved in
  // the constant pool of its block's class, which top must share.
  const auto* own = top->mcontext ? top->mcontext->fb.clazz : nullptr;
  auto kind = [own](const codeattribute* v, const bbattribute* arm) {
    if ((v->op & CATTR_UNRESOLVED) && (!arm->mcontext || arm->mcontext->fb.clazz != own)) return 0;
    switch (Get_OPC(v->op)) {
      case OPC_ICONST: case OPC_ILOAD: return 1;
      case OPC_ACONST: case OPC_SCONST: case OPC_ALOAD: return 2;
      default: return 0;
    }
  };
  // Both arms must yield the same kind, since the move has one opcode for ints and another for
  // references; an int and a null cannot be mixed.
  const int k1 = kind(v1, next1);
  if (k1 == 0 || kind(v2, next2) != k1) return 0;
  const bool stored = next1->n_code == 3;
  if (!isOpc(next1->code[next1->n_code - 1], OPC_GOTO) || next2->n_code != (stored ? 2 : 1)) return 0;
  if (stored) {
    const codeattribute* s1 = next1->code[1];
    const codeattribute* s2 = next2->code[1];
    const uint32_t store = k1 == 1 ? OPC_ISTORE : OPC_ASTORE;
    if (!isOpc(s1, store) || !isOpc(s2, store) || s1->local != s2->local) return 0;
  }
  // Compares of two ints or two references, or of one with zero or null
  // (a long, float or double compare is an int compared with zero): the
  // move takes them as its first two operands. The checks of an inlining
  // guard (a reference compare with a sub-operation) keep their branch.
  const int n = top->n_code;
  codeattribute* compare = top->code[n - 1];
  const uint32_t opc = Get_OPC(compare->op);
  const uint16_t cond = compare->operand;
  const bool references = opc == OPC_ACMP1 || opc == OPC_ACMP2;
  if (references ? opcodeKind(compare->op) != 0 || (cond != JMP_EQ && cond != JMP_NE)
                 : (opc != OPC_ICMP1 && opc != OPC_ICMP2) || cond < JMP_EQ || cond > JMP_UNSIGNED_BE)
    return 0;
  // The attributes are taken over without copying, because top's old array and both arms are given
  // up below. The compare is left out: its condition goes into the move. Unlike finish, this path
  // leaves merge a block of its own even when the arms were its sole predecessors.
  std::vector<codeattribute*> code(top->code, top->code + n - 1);
  const bool withZero = opc == OPC_ICMP1 || opc == OPC_ACMP1;
  // Pushing the implied zero or null gives the move two compared operands in every case, so one
  // form serves both kinds of compare.
  if (withZero) {
    codeattribute* zero = fresh(references ? OPC_ACONST : OPC_ICONST, 0);
    zero->q.flags2 |= QUAD_CONSTANT;
    code.push_back(zero);
  }
  // The taken arm's value goes first and the fall-through arm's second. The condition is passed on
  // unchanged, so swapping these two lines would reverse the choice.
  code.push_back(next2->code[0]);
  code.push_back(next1->code[0]);
  code.push_back(fresh((k1 == 1 ? OPC_ICMOVE_I : OPC_ACMOVE_I) | (references ? CMOVE_OP_REFERENCES << 16 : 0), cond));
  if (stored) code.push_back(next1->code[1]);
  auto** array = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(code.size()) * sizeof(codeattribute*)));
  for (size_t k = 0; k < code.size(); ++k) array[k] = code[k];
  top->attr &= ~BBATTR_SEARCH_SUCCESSOR0_LAST;
  top->attr2 &= ~BBATTR2_FORWARD_BRANCH;
  top->code = array;
  top->n_code = int32_t(code.size());
  top->n_fwd_entry = 1;
  top->fwd_entry[0] = merge->bb_id;
  --merge->n_bwd_entry;
  removeBlock(next1);
  removeBlock(next2);
  // The compared operands now stay on the stack beneath the two values. Two operands plus two
  // values make four words where the compare had two, so the depth grows by 2; with one operand
  // and an added zero it grows from one to four, by 3.
  minfo_->maxstack += withZero ? 3 : 2;
  return 1;
}

int Patterns::match(bbattribute* top, bbattribute* next1, bbattribute* next2, bbattribute* merge) {
  // When next1 runs straight into next2, the join and the second arm are the same block. The
  // matchers empty the arms while keeping merge, so such a triangle must not reach them.
  if (next1->fwd_entry[0] == next2->bb_id) return 0;
  // Each arm has top as its one predecessor, so the walk has not reached it.
  JIT_CHECK(!bv_test(visited_, uint32_t(next1->bb_id)) && !bv_test(visited_, uint32_t(next2->bb_id)));
  const int old = top->n_code + next1->n_code + next2->n_code + merge->n_code;
  // The order matters: the conditional move would also accept the constants of a negation or the
  // loads of an int maximum. It comes last so that the more specific operation wins.
  const int done = booleanNot(top, next1, next2, merge) || maxMin(top, next1, next2, merge) ||
                   absolute(top, next1, next2, merge) || conditionalMove(top, next1, next2, merge);
  if (!done) return 0;
  JIT_CHECK(!(top->attr & BBATTR_UNREACHABLE_CODE));
  // A joined merge is counted through top, and an emptied arm not at all. With 3 attributes in
  // top, 2 and 1 in the arms and 4 in a joined merge, an int maximum leaves 3 + 4 = 7 of the 10,
  // so the method's total drops by 3.
  int now = top->n_code;
  for (const bbattribute* bb : {next1, next2, merge})
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) now += bb->n_code;
  minfo_->n_code += now - old;
  return 1;
}

void Patterns::visit(int b) {
  const int terminal = minfo_->n_bb - 1;
  JIT_CHECK(b > 0 && b < terminal);
  bbattribute* bb = minfo_->bb_table[b];
  // This goes first because it may change the block's successors, which the tests below read
  // afresh.
  if (bb->n_fwd_entry > 1 && bb->n_code > 0 && Get_OPC(bb->code[bb->n_code - 1]->op) == OPC_SWITCH) {
    int changed = 0;
    JIT_CHECK(optimize_switch(minfo_, b, &changed, &newLocals_) == 1);
  }
  // A fold that joins merge also gives top the branch merge ended with, so top may head another
  // diamond at once. The loop goes on until no pattern matches or the block no longer has two
  // successors.
  while (bb->n_fwd_entry == 2) {
    const int s1 = bb->fwd_entry[0], s2 = bb->fwd_entry[1];
    if (s1 <= 0 || s2 <= 0 || s1 >= terminal || s2 >= terminal) break;
    bbattribute* next1 = minfo_->bb_table[s1];
    bbattribute* next2 = minfo_->bb_table[s2];
    if (next1->n_fwd_entry != 1 || next1->n_code < 1 || next2->n_code < 1) break;
    const int m = next1->fwd_entry[0];
    // next1 needs top as its one predecessor, since a fold empties it and another way in would
    // then lead to an empty block. The next line asks the same of next2 in a diamond.
    if (m <= 0 || m >= terminal || next1->n_bwd_entry != 1) break;
    if (!(m == s2 || (next2->n_bwd_entry == 1 && next2->n_fwd_entry == 1 && next2->fwd_entry[0] == m))) break;
    if (!match(bb, next1, next2, minfo_->bb_table[m])) break;
  }
  if (!(compileOptWord(1) & OPT1_NSCEVAL) && bb->n_fwd_entry == 2) {
    const int f0 = bb->fwd_entry[0], f1 = bb->fwd_entry[1];
    if (f0 > 0 && f0 < terminal && f1 > 0 && f1 < terminal) {
      // The fall-through block tests again and shares one target with top, as in a condition like
      // a && b where either failing test goes to the same place.
      const bbattribute* fall = minfo_->bb_table[f0];
      if (fall->n_fwd_entry == 2 && (fall->fwd_entry[0] == f1 || fall->fwd_entry[1] == f1)) {
        // The chain folded into top, which falls through to its last block.
        if (optimize_sceval(minfo_, b) == 1) JIT_CHECK(bb->n_fwd_entry == 1);
      }
    }
  }
}

void Patterns::run() {
  const int n = minfo_->n_bb;
  JIT_CHECK(minfo_->bb_table[n - 1]->n_fwd_entry == 0);
  const uint32_t words = bv_words(uint32_t(n));
  visited_ = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, words * sizeof(uint64_t)));
  memset(visited_, 0, words * sizeof(uint64_t));
  auto* searchStack = static_cast<int32_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(n) * 3 * sizeof(int32_t)));
  // The entry and terminal blocks count as visited from the start, so the search does not hand
  // them to visit, which rejects both numbers.
  bv_set(visited_, 0);
  bv_set(visited_, uint32_t(n - 1));
  const bbattribute* entry = minfo_->bb_table[0];
  // The front end's search: each block is visited before the successors it
  // has after the visit.
  for (int e = 0; e < entry->n_fwd_entry; ++e) {
    const int start = std::abs(entry->fwd_entry[e]);
    if (!bv_test(visited_, uint32_t(start)))
      search_dfs(minfo_, start, visited_, searchStack, [this](int32_t b) { visit(b); }, nullptr);
  }
  minfo_->nlocals += newLocals_;
}

}  // namespace

void optimize_bytecode_pattern(methodinformation* minfo) { Patterns(minfo).run(); }

}  // namespace torvane
