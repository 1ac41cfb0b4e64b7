// Removal of an unneeded value and its producers on the bytecode form (see
// df_deadstore.h). The producers of an instruction's operands are found by
// walking its block backwards over the operand stack: the instruction just
// below an operand's consumer pushed it, an operand's own operands lie below
// that. A tree is removed only when it was found whole inside the block and
// no member can raise an exception or has an effect.
#include "jit/torvane/optimiser/df_deadstore.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t NODE_RAISING = 0x1;
constexpr uint32_t NODE_TWO_WORDS = 0x2;

struct producer_node {
  int n_children;
  producer_node** children;  // child 0: the operand on top of the stack
  int block;
  int slot;
  uint32_t flags;
};

struct Outcome {
  bool raising = false;
  bool failed = false;
};

w_pool_ctrl* secondPool(methodinformation* minfo) { return minfo->wsid_local ? minfo->wsid_local : minfo->wsid; }

producer_node* deadstore_new_node(methodinformation* minfo) {
  auto* node = static_cast<producer_node*>(wmem_alloc(secondPool(minfo), sizeof(producer_node)));
  memset(node, 0, sizeof *node);
  return node;
}

producer_node** deadstore_new_children(methodinformation* minfo, int n) {
  if (n == 0) return nullptr;
  auto* children = static_cast<producer_node**>(wmem_alloc(secondPool(minfo), uint32_t(sizeof(producer_node*) * n)));
  memset(children, 0, sizeof(producer_node*) * size_t(n));
  return children;
}

codeattribute* at(methodinformation* minfo, int block, int slot) { return minfo->bb_table[block]->code[slot]; }

bool isNop(const codeattribute* c) {
  return Get_OPC(c->op) == OPC_OTHERS && ((c->op >> 16) & 0xF) == OTHERS_OP_NOP;
}

void clearToNop(codeattribute* c) {
  c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  memset(c->word, 0, sizeof c->word);
  c->operand = 0;
  c->operand2 = 0;
  c->q.imm = 0;
  c->q.flags2 &= uint16_t(~QUAD_CONSTANT);
  c->word[4] = uint32_t(-1);  // as a fresh record: no operand there
}

// The long constant 0 or 1 of lconst is held as 0 or -1, a loaded one by the
// address of its two constant-pool words.
bool longConstantIsZero(const codeattribute* c) {
  const uint32_t word = c->q.imm;
  if (word == 0) return true;
  if (word == uint32_t(-1)) return false;
  const auto* cp = reinterpret_cast<const jvm::cp_item_type*>(uintptr_t(word));
  return cp[0].u == 0 && cp[1].u == 0;
}

// A divisor that is a constant other than zero: the division cannot raise.
// Floating-point divisions never raise; their constants count all the same.
bool nonZeroConstant(const producer_node* node, methodinformation* minfo) {
  if (!node) return false;
  const codeattribute* c = at(minfo, node->block, node->slot);
  switch (Get_OPC(c->op)) {
    case OPC_ICONST: return c->q.imm != 0;
    case OPC_LCONST: return !longConstantIsZero(c);
    case OPC_FCONST:
    case OPC_DCONST: return c->q.imm != 0;
    default: return false;
  }
}

bool isThisLoad(methodinformation* minfo, const producer_node* node) {
  if (!node || (minfo->mb_back_chain->fb.access & jvm::ACC_STATIC)) return false;
  const codeattribute* c = at(minfo, node->block, node->slot);
  return Get_OPC(c->op) == OPC_ALOAD && c->local == 0;
}

jvm::ClassClass* newClass(methodinformation* minfo, int block, const codeattribute* c) {
  if (c->op & CATTR_UNRESOLVED) return nullptr;
  const bbattribute* bb = minfo->bb_table[block];
  const jvm::methodblock* mb = bb->mcontext ? bb->mcontext : minfo->mb_back_chain;
  const jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  return cp[c->operand].clazz;
}

bool newRaises(methodinformation* minfo, int block, const codeattribute* c) {
  const jvm::ClassClass* k = newClass(minfo, block, c);
  return !k || k->finalizer != 0;
}

enum Arity { kNone = -1, kLeaf = 0 };

// Operand count and two-word value of an instruction as a producer, or
// kNone for a kind the search fails on; *raising for the kinds that always
// raise or have an effect.
int producerShape(uint32_t opc, bool* twoWords, bool* raising) {
  *twoWords = false;
  *raising = false;
  switch (opc) {
    case OPC_LLOAD: case OPC_DLOAD: case OPC_LCONST: case OPC_DCONST: case OPC_LGETSTATIC: case OPC_DGETSTATIC:
      *twoWords = true;
      return kLeaf;
    case OPC_ILOAD: case OPC_FLOAD: case OPC_ALOAD: case OPC_ICONST: case OPC_FCONST: case OPC_SCONST:
    case OPC_IGETSTATIC: case OPC_FGETSTATIC: case OPC_AGETSTATIC: case OPC_DUP: case OPC_NEW:
      return kLeaf;
    case OPC_ACONST: *raising = true; return kLeaf;
    case OPC_LOP2: case OPC_DOP2: case OPC_LOP15: *twoWords = true; return 2;
    case OPC_IOP2: case OPC_FOP2: return 2;
    case OPC_LALOAD: case OPC_DALOAD: *twoWords = true; *raising = true; return 2;
    case OPC_IALOAD: case OPC_FALOAD: case OPC_AALOAD: *raising = true; return 2;
    case OPC_LOP1: case OPC_DOP1: case OPC_I2L: case OPC_I2D: case OPC_L2D: case OPC_F2L: case OPC_F2D: case OPC_D2L:
    case OPC_LGETFIELD: case OPC_DGETFIELD:
      *twoWords = true;
      return 1;
    case OPC_IOP1: case OPC_FOP1: case OPC_INSTANCEOF: case OPC_I2F: case OPC_L2I: case OPC_L2F: case OPC_F2I:
    case OPC_D2I: case OPC_D2F: case OPC_IGETFIELD: case OPC_FGETFIELD: case OPC_AGETFIELD: case OPC_NEWARRAY:
    case OPC_ANEWARRAY:
      return 1;
    case OPC_CHECKCAST: case OPC_ARRAYLENGTH: *raising = true; return 1;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE:
      *raising = true;
      return kLeaf;
    default: return kNone;
  }
}

class ProducerSearch {
 public:
  explicit ProducerSearch(methodinformation* minfo) : minfo_(minfo) {}
  Outcome outcome;

  // Finds the producer of operand i of node, searching from `slot` down;
  // answers the lowest slot its tree covers.
  int find(producer_node* parent, int i, int slot) {
    const int block = parent->block;
    while (slot >= 0) {
      const codeattribute* c = at(minfo_, block, slot);
      if (Get_OPC(c->op) != OPC_IINC && !isNop(c)) break;
      --slot;
    }
    if (slot < 0) {
      outcome.failed = true;
      return -1;
    }
    codeattribute* c = at(minfo_, block, slot);
    if (Get_OPC(c->op) == OPC_POPN) {
      if (slot < 2 || Get_OPC(at(minfo_, block, slot - 1)->op) != OPC_DUP ||
          Get_OPC(at(minfo_, block, slot - 2)->op) != OPC_NEW) {
        outcome.failed = true;
        return -1;
      }
      clearToNop(c);
      clearToNop(at(minfo_, block, slot - 1));
      slot -= 2;
      c = at(minfo_, block, slot);
    }
    producer_node* node = deadstore_new_node(minfo_);
    node->block = block;
    node->slot = slot;
    parent->children[i] = node;
    bool twoWords = false, raising = false;
    const uint32_t opc = Get_OPC(c->op);
    const int arity = producerShape(opc, &twoWords, &raising);
    if (arity == kNone) {
      outcome.failed = true;
      return -1;
    }
    if (twoWords) node->flags |= NODE_TWO_WORDS;
    node->n_children = arity;
    node->children = deadstore_new_children(minfo_, arity);
    const int low = findOperands(node, slot);
    if (low < 0) return -1;
    if (raising || judgeRaising(node, c)) {
      node->flags |= NODE_RAISING;
      outcome.raising = true;
    }
    return low;
  }

  // The producers of each operand of node, the first from below its slot;
  // answers the lowest slot covered, or -1 when the search failed.
  int findOperands(producer_node* node, int slot) {
    int low = slot;
    for (int i = 0; i < node->n_children; ++i) {
      low = find(node, i, low - 1);
      if (outcome.failed) return -1;
      if (i == 0 && node->n_children == 2 && Get_OPC(at(minfo_, node->block, node->slot)->op) == OPC_POP2 &&
          (node->children[0]->flags & NODE_TWO_WORDS))
        node->n_children = 1;
    }
    return low;
  }

  // The rules that depend on an instruction's own operands or its class.
  bool judgeRaising(const producer_node* node, const codeattribute* c) {
    const producer_node* operand0 = node->n_children > 0 ? node->children[0] : nullptr;
    switch (Get_OPC(c->op)) {
      case OPC_NEW: return newRaises(minfo_, node->block, c);
      case OPC_IOP2: case OPC_LOP2: case OPC_FOP2: case OPC_DOP2:
        return (c->operand == SUBOP_DIV || c->operand == SUBOP_REM) && !nonZeroConstant(operand0, minfo_);
      case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
        return !isThisLoad(minfo_, operand0);
      case OPC_NEWARRAY: case OPC_ANEWARRAY: {
        if (c->op & CATTR_UNRESOLVED) return true;
        if (!operand0) return true;
        const codeattribute* length = at(minfo_, operand0->block, operand0->slot);
        return Get_OPC(length->op) != OPC_ICONST || int32_t(length->q.imm) < 0;
      }
      default: return false;
    }
  }

  void deleteTree(const producer_node* node, int doIt) {
    codeattribute* c = at(minfo_, node->block, node->slot);
    switch (Get_OPC(c->op)) {
      case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD:
        if (doIt) ud_du_delete_load(minfo_, node->block, node->slot, doIt);
        break;
      case OPC_IINC:
        if (doIt) ud_du_delete_iinc(minfo_, node->block, node->slot, doIt);
        break;
      case OPC_NEW:
        if (doIt) {
          jvm::ClassClass* k = newClass(minfo_, node->block, c);
          clearToNop(c);
          if (k && !(k->flags & jvm::CCF_Initialized)) {
            // A class not yet initialised is initialised all the same.
            c->op = OPC_OTHERS | OTHERS_OP_CLASS_INIT_CHECK << 16;
            const auto word = uint32_t(uintptr_t(k));
            c->operand = uint16_t(word & 0xFFFF);
            c->operand2 = uint16_t(word >> 16);
          }
        }
        break;
      default:
        if (doIt) clearToNop(c);
        break;
    }
    for (int i = 0; i < node->n_children; ++i) deleteTree(node->children[i], doIt);
  }

 private:
  methodinformation* minfo_;
};

// The operand count of an instruction asked for directly, or kNone.
int rootArity(uint32_t opc) {
  switch (opc) {
    case OPC_ISTORE: case OPC_LSTORE: case OPC_FSTORE: case OPC_DSTORE: case OPC_ASTORE: case OPC_IOP1:
    case OPC_LOP1: case OPC_FOP1: case OPC_DOP1: case OPC_ICMP1: case OPC_CHECKCAST: case OPC_INSTANCEOF:
    case OPC_NEWARRAY: case OPC_ANEWARRAY: case OPC_ARRAYLENGTH: case OPC_POP: case OPC_IGETFIELD:
    case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
      return 1;
    case OPC_IOP2: case OPC_LOP2: case OPC_LOP15: case OPC_FOP2: case OPC_DOP2: case OPC_ICMP2: case OPC_IALOAD:
    case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD: case OPC_POP2:
      return 2;
    default:
      return opc >= OPC_I2L && opc <= OPC_D2F ? 1 : kNone;
  }
}

// Chains of the bytecode form: (block, index) pairs, one inline or an array.
int chainCount(const du_chain& chain) { return chain.count; }
void chainPair(const du_chain& chain, int k, int* block, int* index) {
  const uint16_t* pairs = (chain.flags & CHAIN_INLINE) ? chain.pair : chain.pairs;
  *block = pairs[2 * k];
  *index = pairs[2 * k + 1];
}

// The chain less (block, index), plus the pairs of `add` not in it yet.
void chainReplace(methodinformation* minfo, du_chain& chain, int block, int index, const du_chain* add) {
  const int extra = add ? chainCount(*add) : 0;
  auto* pairs = static_cast<uint16_t*>(wmem_alloc(minfo->wsid, uint32_t(4 * (chain.count + extra) + 4)));
  int n = 0;
  auto push = [&](int b, int i) {
    for (int k = 0; k < n; ++k)
      if (pairs[2 * k] == b && pairs[2 * k + 1] == i) return;
    pairs[2 * n] = uint16_t(b);
    pairs[2 * n + 1] = uint16_t(i);
    ++n;
  };
  for (int k = 0; k < chain.count; ++k) {
    int b = 0, i = 0;
    chainPair(chain, k, &b, &i);
    if (b != block || i != index) push(b, i);
  }
  for (int k = 0; k < extra; ++k) {
    int b = 0, i = 0;
    chainPair(*add, k, &b, &i);
    push(b, i);
  }
  chain.count = uint16_t(n);
  if (n == 1) {
    chain.flags |= CHAIN_INLINE;
    chain.pair[0] = pairs[0];
    chain.pair[1] = pairs[1];
    chain.pairs = nullptr;
  } else {
    chain.flags &= uint16_t(~CHAIN_INLINE);
    chain.pairs = n ? pairs : nullptr;
  }
}

// The instruction a chain pair names, or none for a marker or a pair
// outside the method's code.
codeattribute* chainTarget(methodinformation* minfo, int block, int index) {
  if (block <= 0 || block >= minfo->n_bb) return nullptr;
  const bbattribute* bb = minfo->bb_table[block];
  return index >= 0 && index < bb->n_code ? bb->code[index] : nullptr;
}

// Calls f(instruction) for each instruction a chain names.
template <typename F>
void forEachTarget(methodinformation* minfo, const du_chain& chain, F f) {
  for (int k = 0; k < chainCount(chain); ++k) {
    int b = 0, i = 0;
    chainPair(chain, k, &b, &i);
    if (codeattribute* c = chainTarget(minfo, b, i)) f(c);
  }
}

}  // namespace

// The chains drop the record whatever doIt says (with MATTR_NO_UD_CHAINS
// none are kept); doIt chooses the rewrite into a no-operation.
void ud_du_delete_load(methodinformation* minfo, int block, int index, int doIt) {
  codeattribute* load = at(minfo, block, index);
  const uint32_t opc = Get_OPC(load->op);
  JIT_CHECK(opc == OPC_ILOAD || opc == OPC_ALOAD || opc == OPC_FLOAD || opc == OPC_LLOAD || opc == OPC_DLOAD);
  if (!(minfo->method_attrib & MATTR_NO_UD_CHAINS)) {
    forEachTarget(minfo, load->ud[0], [&](codeattribute* def) { chainReplace(minfo, def->du, block, index, nullptr); });
    load->ud[0] = du_chain{};
  }
  if (doIt) clearToNop(load);
}

void ud_du_delete_iinc(methodinformation* minfo, int block, int index, int doIt) {
  codeattribute* iinc = at(minfo, block, index);
  JIT_CHECK(Get_OPC(iinc->op) == OPC_IINC);
  if (!(minfo->method_attrib & MATTR_NO_UD_CHAINS)) {
    // Its definitions now reach its uses, and its uses are theirs.
    forEachTarget(minfo, iinc->ud[0],
                  [&](codeattribute* def) { chainReplace(minfo, def->du, block, index, &iinc->du); });
    forEachTarget(minfo, iinc->du,
                  [&](codeattribute* use) { chainReplace(minfo, use->ud[0], block, index, &iinc->ud[0]); });
    iinc->ud[0] = du_chain{};
    iinc->du = du_chain{};
  }
  if (doIt) clearToNop(iinc);
}

int deadstore_remove_producer(methodinformation* minfo, int block, int index, int doIt) {
  const bbattribute* bb = minfo->bb_table[block];
  if ((bb->attr & BBATTR_UNREACHABLE_CODE) || index < 0 || index >= bb->n_code) return 0;
  codeattribute* c = bb->code[index];
  const uint32_t opc = Get_OPC(c->op);
  switch (opc) {
    // Only asked: the chains stay as they are.
    case OPC_IINC:
      if (doIt) ud_du_delete_iinc(minfo, block, index, doIt);
      return 1;
    case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD:
      if (doIt) ud_du_delete_load(minfo, block, index, doIt);
      return 1;
    case OPC_ICONST: case OPC_LCONST: case OPC_FCONST: case OPC_DCONST: case OPC_ACONST: case OPC_SCONST:
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
      if (doIt) clearToNop(c);
      return 1;
    default: break;
  }
  const int arity = rootArity(opc);
  if (arity == kNone) return 0;
  ProducerSearch search(minfo);
  producer_node* root = deadstore_new_node(minfo);
  root->block = block;
  root->slot = index;
  root->n_children = arity;
  root->children = deadstore_new_children(minfo, arity);
  search.findOperands(root, index);
  if (search.outcome.failed) return 0;
  if (search.judgeRaising(root, c)) search.outcome.raising = true;
  switch (opc) {
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD: case OPC_CHECKCAST:
    case OPC_ARRAYLENGTH:
      search.outcome.raising = true;
      break;
    default: break;
  }
  if (search.outcome.raising) return 0;
  search.deleteTree(root, doIt);
  return 1;
}

}  // namespace torvane
