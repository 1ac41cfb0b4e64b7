// Short-circuit evaluation (see opt_sceval.h).
#include "jit/torvane/frontend/opt_sceval.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>
#include <vector>

namespace torvane {
namespace {

// A run of blocks that each test one int local is folded into its last block, which then ORs all
// the locals and branches once. The chain is first walked without changing anything, so a refusal
// leaves the method as it was; then the top block loses its test, the middle blocks become
// unreachable and the edge counts are corrected. For tests of a, b and c the last block holds load
// a, load b, or, load c, or, test: six attributes, 2 * 1 + 4 with one middle block.
constexpr uint16_t SUBOP_OR = 5;

bool isTest(const codeattribute* c, uint16_t cond) { return Get_OPC(c->op) == OPC_ICMP1 && c->operand == cond; }
bool isLoad(const codeattribute* c) { return Get_OPC(c->op) == OPC_ILOAD; }

// Both in one loop, or both outside loops.
bool sameLoop(const bbattribute* a, const bbattribute* b) {
  const bool inA = (a->attr & BBATTR_WITHIN_LOOP) != 0, inB = (b->attr & BBATTR_WITHIN_LOOP) != 0;
  return inA == inB && (!inA || a->loop_id == b->loop_id);
}

codeattribute* newAttribute(methodinformation* minfo, uint32_t op) {
  auto* c = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, sizeof(codeattribute)));
  memset(c, 0, sizeof *c);
  c->bc_offset = -1;
  c->op = op;
  return c;
}

}  // namespace

int optimize_sceval(methodinformation* minfo, int top) {
  bbattribute* t = minfo->bb_table[top];
  if (t->n_code < 2 || t->n_fwd_entry != 2 || !isTest(t->code[t->n_code - 1], JMP_NE) || !isLoad(t->code[t->n_code - 2]))
    return 0;
  const int then = t->fwd_entry[1];
  std::vector<int> followers;  // C1 .. Ci, then E
  int f = t->fwd_entry[0];
  for (;;) {
    // A chain back to itself is no chain.
    if (f <= 0 || f >= minfo->n_bb - 1 || f == top || int(followers.size()) >= minfo->n_bb) return 0;
    const bbattribute* b = minfo->bb_table[f];
    // A second way into the block would now run the earlier tests as well, and code beyond load
    // and test would run even where an earlier local is non-zero. Loading a local has no side
    // effect, so the merged block may load them all.
    if (b->n_code != 2 || !isLoad(b->code[0]) || Get_OPC(b->code[1]->op) != OPC_ICMP1 || b->n_bwd_entry != 1 ||
        b->n_fwd_entry != 2 || !sameLoop(t, b))
      return 0;
    followers.push_back(f);
    if (b->code[1]->operand == JMP_EQ) {
      if (b->fwd_entry[0] != then) return 0;
      break;
    }
    if (b->code[1]->operand != JMP_NE || b->fwd_entry[1] != then) return 0;
    f = b->fwd_entry[0];
  }
  const int last = followers.back();
  bbattribute* e = minfo->bb_table[last];
  bbattribute* thenBlock = minfo->bb_table[then];
  const int middle = int(followers.size()) - 1;
  JIT_CHECK(e->n_fwd_entry == 2 && e->fwd_entry[0] == then);
  JIT_CHECK(thenBlock->n_bwd_entry >= 2);
  const int m = 2 * middle + 4;
  auto** code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(sizeof(codeattribute*) * m)));
  // Read before the top block's code is replaced or shortened, which drops this load.
  const int x0 = t->code[t->n_code - 2]->local;
  if (t->n_code == 2) {
    // The block keeps one no-operation.
    auto** nop = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
    nop[0] = newAttribute(minfo, OPC_OTHERS | OTHERS_OP_NOP << 16);
    t->code = nop;
    t->n_code = 1;
    // Apart from this no-operation the method's total stays level: the top gives up 2, each middle
    // block 2, and the last grows from 2 to 2 * middle + 4.
    minfo->n_code += 1;
  } else {
    t->n_code -= 2;
  }
  if (middle >= 1) {
    t->fwd_entry[0] = last;
    for (int i = 0; i < middle; ++i) {
      bbattribute* b = minfo->bb_table[followers[size_t(i)]];
      b->attr |= BBATTR_UNREACHABLE_CODE;
      b->n_fwd_entry = 0;
    }
  }
  t->n_fwd_entry = 1;
  // The top and each middle block branched here; the last block's fall-through edge remains.
  thenBlock->n_bwd_entry -= middle + 1;
  JIT_CHECK(thenBlock->n_bwd_entry >= 1);
  int k = 0;
  auto load = [&](int local) {
    code[k] = newAttribute(minfo, OPC_ILOAD);
    code[k++]->local = local;
  };
  load(x0);
  for (int b : followers) {
    load(minfo->bb_table[b]->code[0]->local);
    code[k] = newAttribute(minfo, OPC_IOP2);
    code[k++]->operand = SUBOP_OR;
  }
  code[k] = newAttribute(minfo, OPC_ICMP1);
  code[k]->operand = JMP_EQ;
  code[k++]->word[1] = e->code[1]->word[1];
  JIT_CHECK(k == m);
  e->code = code;
  e->n_code = m;
  for (int i = 0; i < middle; ++i) minfo->bb_table[followers[size_t(i)]]->n_code = 0;
  // The OR holds two ints where a test held one. Comparing with the original depth keeps a second
  // chain from raising it again.
  const int maxstackOrig = minfo->mb_back_chain->maxstack;
  JIT_CHECK(minfo->maxstack >= maxstackOrig);
  if (minfo->maxstack == maxstackOrig) minfo->maxstack += 1;
  return 1;
}

}  // namespace torvane
