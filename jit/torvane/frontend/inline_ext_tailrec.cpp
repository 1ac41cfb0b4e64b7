// A self call whose result is added to or subtracted from other values
// before it is returned becomes an accumulator loop (see inline_driver.h).
//
// One level of the method returns (x p f(...)) s v, x and v optional, p and
// s addition or subtraction. Written as f_k = a_k + b_k * f_k+1 with
// a_k = x + (s v) and b_k = -1 when p subtracts, else 1, the value of the
// whole recursion is A + B * base, where A starts at 0 and B at 1 and each
// level adds B * a_k to A and then multiplies B by b_k. A is kept in two
// accumulators (one for x, one for v), B in the sign local, which exists
// only when p subtracts. The base case's value is combined right before its
// return, so a base value computed across blocks is combined whole.
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

bool isValueReturn(uint32_t op) {
  const uint32_t opc = Get_OPC(op);
  return opc >= OPC_IRETURN && opc <= OPC_ARETURN;
}

bool isReturn(uint32_t op) {
  return isValueReturn(op) || (Get_OPC(op) == OPC_OTHERS && opcodeKind(op) == OTHERS_OP_RETURN);
}

bool addOrSub(const codeattribute* c, uint32_t opc) {
  return Get_OPC(c->op) == opc && (c->operand == OPB_ADD || c->operand == OPB_SUB);
}

// The opcodes of the method's type: int or long.
struct TypeOps {
  uint32_t load, store, cnst, op1, op2, ret;
  int32_t words;
};
constexpr TypeOps kIntOps{OPC_ILOAD, OPC_ISTORE, OPC_ICONST, OPC_IOP1, OPC_IOP2, OPC_IRETURN, 1};
constexpr TypeOps kLongOps{OPC_LLOAD, OPC_LSTORE, OPC_LCONST, OPC_LOP1, OPC_LOP2, OPC_LRETURN, 2};

// The shape of a return block, read by the shape test.
struct Shape {
  const TypeOps* ops = nullptr;
  int pattern = 0;  // code attributes before the return: 1, 2 or 3
  int predOp = -1;  // p, when x is pushed before the call
  int succOp = -1;  // s, when v is loaded after it
  int32_t v = -1;   // the local loaded
};

bool readShape(const bbattribute* bb, Shape* out) {
  const int n = bb->n_code;
  if (n < 2 || n > 4) return false;
  const codeattribute* last = bb->code[n - 1];
  const codeattribute* op = bb->code[n - 2];
  const TypeOps* ops = nullptr;
  if (Get_OPC(last->op) == OPC_IRETURN && addOrSub(op, OPC_IOP2))
    ops = &kIntOps;
  else if (Get_OPC(last->op) == OPC_LRETURN && addOrSub(op, OPC_LOP2))
    ops = &kLongOps;
  else
    return false;
  Shape s;
  s.ops = ops;
  s.pattern = n - 1;
  if (n == 2) {
    s.predOp = op->operand;
  } else if (n == 3) {
    if (Get_OPC(bb->code[0]->op) != ops->load) return false;
    s.v = bb->code[0]->local;
    s.succOp = op->operand;
  } else {
    if (!addOrSub(bb->code[0], ops->op2) || Get_OPC(bb->code[1]->op) != ops->load) return false;
    s.predOp = bb->code[0]->operand;
    s.v = bb->code[1]->local;
    s.succOp = op->operand;
  }
  *out = s;
  return true;
}

// The locals and blocks of one transformation.
struct Etr {
  Shape shape;
  bbattribute* invokeBb = nullptr;
  bbattribute* returnBb = nullptr;
  bbattribute* baseBb = nullptr;  // the other return
  int32_t predAcc = -1, succAcc = -1, sign = -1, savedV = -1;
  int32_t nextLvar = 0;
};

// Small code-attribute writers over one table.
class Code {
 public:
  Code(methodinformation* minfo, const TypeOps& ops, int32_t room)
      : minfo_(minfo), ops_(ops), room_(room),
        table_(static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(room) * sizeof(codeattribute*)))) {}
  codeattribute* add(uint32_t op) {
    JIT_CHECK(n_ < room_);
    codeattribute* c = new_cattr(minfo_);
    c->op = op;
    table_[n_++] = c;
    return c;
  }
  void keep(codeattribute* c) {
    JIT_CHECK(n_ < room_);
    table_[n_++] = c;
  }
  void load(int32_t local) { add(ops_.load)->local = local; }
  void store(int32_t local) { add(ops_.store)->local = local; }
  void op2(int code) { add(ops_.op2)->operand = uint16_t(code); }
  void neg() { add(ops_.op1)->operand = OPB_NEG; }
  // 0 or 1 of the method's type, coded as the translation codes them.
  void constant(int value) {
    codeattribute* c = add(ops_.cnst);
    if (ops_.cnst == OPC_LCONST) {
      c->op |= CATTR_LCONST_SIGN_EXTENDED;
      c->q.imm = value == 0 ? 0 : uint32_t(-1);
    } else {
      c->q.imm = uint32_t(value);
    }
    c->q.flags2 |= QUAD_CONSTANT;
  }
  void jump(int32_t target) { add(OPC_GOTO)->word[1] = uint32_t(target); }
  void install(methodinformation* minfo, bbattribute* bb) {
    minfo->n_code += n_ - bb->n_code;
    bb->code = table_;
    bb->n_code = n_;
  }

 private:
  methodinformation* minfo_;
  const TypeOps& ops_;
  int32_t room_;
  codeattribute** table_;
  int32_t n_ = 0;
};

int32_t newLocal(Etr* e) {
  const int32_t at = e->nextLvar;
  e->nextLvar += e->shape.ops->words;
  return at;
}

// The call block: the call's arguments go into the parameters, then the
// level's share joins the accumulators and the sign turns.
void rewriteInvokeBlock(methodinformation* minfo, MIilistT* mp, Etr* e) {
  bbattribute* bb = e->invokeBb;
  const int32_t at = mp->bc_index_pos_milist;
  JIT_CHECK(at == bb->n_code - 1);
  const int32_t nparam = int32_t(mp->param_info_milist->nparam_milist);
  Code code(minfo, *e->shape.ops, at + 2 + nparam + 3 + 5 + 6 + 4);
  for (int32_t k = 0; k < at; ++k) code.keep(bb->code[k]);
  int32_t v = e->shape.v;
  if (e->savedV >= 0) {
    // v is a parameter, which the argument stores overwrite.
    code.load(v);
    code.store(e->savedV);
    v = e->savedV;
  }
  auto** stores = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(nparam + 3) * sizeof(codeattribute*)));
  const int32_t n = generate_argument_stores(minfo, mp, 0, stores);
  for (int32_t k = 0; k < n; ++k) code.keep(stores[k]);
  if (e->predAcc >= 0) {
    // x is on the operand stack now.
    if (e->sign >= 0) {
      code.load(e->sign);
      code.op2(OPB_MUL);
    }
    code.load(e->predAcc);
    code.op2(OPB_ADD);
    code.store(e->predAcc);
  }
  if (e->succAcc >= 0) {
    code.load(e->succAcc);
    code.load(v);
    if (e->sign >= 0) {
      code.load(e->sign);
      code.op2(OPB_MUL);
    }
    code.op2(e->shape.succOp);
    code.store(e->succAcc);
  }
  if (e->sign >= 0) {
    code.load(e->sign);
    code.neg();
    code.store(e->sign);
  }
  code.install(minfo, bb);
}

// The base case: its value, complete on the operand stack before its
// return, is multiplied by the sign and the accumulators are added.
void rewriteBaseReturn(methodinformation* minfo, Etr* e) {
  bbattribute* bb = e->baseBb;
  const int32_t n = bb->n_code;
  JIT_CHECK(n >= 1 && isValueReturn(bb->code[n - 1]->op));
  Code code(minfo, *e->shape.ops, n + 6);
  for (int32_t k = 0; k < n - 1; ++k) code.keep(bb->code[k]);
  if (e->sign >= 0) {
    code.load(e->sign);
    code.op2(OPB_MUL);
  }
  for (const int32_t acc : {e->predAcc, e->succAcc}) {
    if (acc < 0) continue;
    code.load(acc);
    code.op2(OPB_ADD);
  }
  code.keep(bb->code[n - 1]);
  code.install(minfo, bb);
}

}  // namespace

int is_ext_tail_recursion_shape(const bbattribute* bb) {
  Shape s;
  return readShape(bb, &s) ? 1 : 0;
}

MIilistT* find_ext_tail_recursion_call(methodinformation* minfo, const bbattribute* exitBb) {
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  MIilistT* found = nullptr;
  for (MIilistT* mp = root->callees; mp; mp = mp->next) {
    if (milist_class(mp) == INLINE_CLASS_TAIL && (mp->attr & MILIST_CANDIDATE)) return nullptr;
    if (milist_class(mp) != INLINE_CLASS_RECURSIVE || (mp->attr & MILIST_INLINED)) continue;
    if (!(mp->attr & MILIST_CANDIDATE) || !(mp->attr & MILIST_ENABLE_INLINING)) continue;
    if (found) return nullptr;
    found = mp;
  }
  if (!found || exitBb->n_bwd_entry != 2) return nullptr;
  // An instance method's self call only on its own unchanged receiver and
  // bound to the method itself: a dispatched one that an override may take
  // is left to the other two steps, which specialise the method by its
  // receiver's class.
  if (!(root->_mb->fb.access & jvm::ACC_STATIC) &&
      (!self_call_on_receiver(root, found) ||
       ((found->attr & MILIST_SPECIALIZED) && !(found->attr & MILIST_FINAL_TARGET))))
    return nullptr;
  for (int32_t k = 0; k < 2; ++k) {
    const bbattribute* leave = minfo->bb_table[exitBb->fwd_entry[k]];
    if (leave->n_code < 1 || !isReturn(leave->code[leave->n_code - 1]->op)) return nullptr;
  }
  const bbattribute* invokeBb = expanded_call_block(minfo, found);
  if (!invokeBb || invokeBb->n_fwd_entry != 1 || (invokeBb->attr & BBATTR_WITHIN_LOOP) ||
      found->bc_index_pos_milist != invokeBb->n_code - 1)
    return nullptr;
  const bbattribute* returnBb = minfo->bb_table[invokeBb->fwd_entry[0]];
  // A return block that another block joins (a conditional whose other arm
  // does not call) returns values that are no level's recursion.
  if (returnBb->n_bwd_entry != 1 || (exitBb->fwd_entry[0] != returnBb->bb_id && exitBb->fwd_entry[1] != returnBb->bb_id))
    return nullptr;
  Shape s;
  if (!readShape(returnBb, &s)) return nullptr;
  return found;
}

void eliminate_ext_tail_recursion(methodinformation* minfo, MIilistT* mp, bbattribute* exitBb) {
  Etr e;
  e.invokeBb = expanded_call_block(minfo, mp);
  e.returnBb = minfo->bb_table[e.invokeBb->fwd_entry[0]];
  JIT_CHECK(readShape(e.returnBb, &e.shape));
  JIT_CHECK(exitBb->n_bwd_entry == 2);
  e.baseBb = minfo->bb_table[exitBb->fwd_entry[exitBb->fwd_entry[0] == e.returnBb->bb_id ? 1 : 0]];
  const methodblock* self = minfo->mb_back_chain;
  const int32_t argsSize = self->args_size;

  // The new locals lie above every local the method and its inlined
  // callees use; a long takes two slots.
  e.nextLvar = minfo->nlocals;
  for (int32_t b = 1; b < minfo->n_bb; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    e.nextLvar = std::max<int32_t>(e.nextLvar, bb->block_nlocals + bb->n_inline_lvars);
  }
  if (e.shape.predOp >= 0) e.predAcc = newLocal(&e);
  if (e.shape.predOp == OPB_SUB) e.sign = newLocal(&e);
  if (e.shape.succOp >= 0) {
    e.succAcc = newLocal(&e);
    if (e.shape.v < argsSize) e.savedV = newLocal(&e);
  }

  // The initialisation block in front of the first block.
  const int32_t firstId = minfo->bb_table[0]->fwd_entry[0];
  bbattribute* first = minfo->bb_table[firstId];
  const int32_t iniId = minfo->n_bb;
  JIT_CHECK(iniId + 1 < minfo->bb_table_size);
  bbattribute* ini = create_inlined_bbattr(minfo, iniId, first->mcontext, 0, 1, 0);
  ini->block_nlocals = e.nextLvar;
  ini->fwd_entry[0] = firstId;
  Code init(minfo, *e.shape.ops, 7);
  for (const auto& [local, value] : {std::pair{e.predAcc, 0}, std::pair{e.succAcc, 0}, std::pair{e.sign, 1}}) {
    if (local < 0) continue;
    init.constant(value);
    init.store(local);
  }
  init.jump(firstId);
  init.install(minfo, ini);
  minfo->bb_table[iniId] = ini;
  minfo->n_bb = iniId + 1;
  minfo->bb_table[0]->fwd_entry[0] = iniId;

  rewriteInvokeBlock(minfo, mp, &e);
  rewriteBaseReturn(minfo, &e);

  // The return block, whose only predecessor is the call block, becomes
  // the jump back to the first block.
  Code back(minfo, *e.shape.ops, 1);
  back.jump(firstId);
  back.install(minfo, e.returnBb);
  e.returnBb->fwd_entry[0] = firstId;
  e.returnBb->n_fwd_entry = 1;
  ++first->n_bwd_entry;
  exitBb->fwd_entry[0] = e.baseBb->bb_id;
  exitBb->n_bwd_entry = 1;

  minfo->nlocals = std::max(minfo->nlocals, e.nextLvar);
  // Room for the sign product and both accumulators of a long.
  minfo->maxstack += 3 * e.shape.ops->words;
  jit_method_gen_printf(minfo, "extended tail call at bb %d: accumulators from local %d\n",
                        int(mp->bb_index_pos_milist), int(e.predAcc >= 0 ? e.predAcc : e.succAcc));
}

}  // namespace torvane
