// Null-check elimination on the bytecode form (see df_nullcheck.h).
#include "jit/torvane/optimiser/df_nullcheck.h"

#include "jit/torvane/optimiser/df_abstract_stack.h"
#include "jit/torvane/optimiser/df_deadstore.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// The process-wide switch, read once.
int gDisabled = -1;

int disabledByEnvironment() { return df_environment_switch("DISABLE_NULLCHECK", &gDisabled); }

// Both markers are negative so that they cannot collide with a local number: isLocal rejects them
// without a range check, while known() accepts kNew as non-null by itself.
constexpr int32_t kNew = -100;   // a new object or array, or a string constant
constexpr int32_t kUnknown = -1;

// Only a kTagOrigin slot can name where its value came from; originOf turns a kTagPlain slot into
// kUnknown whatever its value field holds.
enum : int32_t { kTagPlain = 1, kTagOrigin = 2 };
enum : int32_t { kSingle = 0, kDouble = 1 };
constexpr int32_t kCopied = 0x1;
constexpr int32_t kPushed = 0x2;  // the flag word of the offset rule's push
// A slot a swap moved is no copy, but its producer cannot go either: the
// swap would lose an operand.
constexpr int32_t kSwapped = 0x4;

// One abstract operand-stack word: where the value came from, the block and
// position of the instruction that pushed it, and whether a stack shuffle
// gave it more than one consumer.
struct Slot {
  // A long or double takes two consecutive slots, both with itype kDouble, so that depths match
  // the word counts used by popN and pop2. The index field is a position in the code of block
  // `block` and means nothing in another block.
  int32_t itag, itype, value, index, flag, block;
};


// Incoming edges of every block, counted over the reachable blocks' lists.
int32_t* countPredecessors(methodinformation* minfo) {
  // Edges are counted, not distinct predecessors: a block that lists the same successor twice adds
  // two. The last block's own list is not read, edges to block 0 or outside the table are ignored,
  // and block 0 counts as a source even when flagged unreachable.
  auto* preds = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(minfo->n_bb) * 4));
  memset(preds, 0, size_t(minfo->n_bb) * 4);
  for (int32_t b = 0; b < minfo->n_bb - 1; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (b > 0 && (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k)
      if (bb->fwd_entry[k] > 0 && bb->fwd_entry[k] < minfo->n_bb) ++preds[bb->fwd_entry[k]];
  }
  return preds;
}

// Interprets the bytecode over an abstract stack, tracking which locals are proven non-null. The
// same code runs twice. The first walk (final_ false) fills each block's gen and kill sets for the
// solver. The second starts from the solved entry sets in s_, marks or removes checks already
// proven and folds null tests. A change to an opcode's stack effect therefore affects both the
// facts and the rewriting that relies on them.
class NullCheckWalk {
 public:
  // The 64-bit threshold decides whether a set is one word held in the flow record or a vector
  // reached through df_vec. initDataflow chooses its seeding routine with the same test, so the
  // two must change together.
  NullCheckWalk(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, df_ops* ops, bool final)
      : minfo_(minfo), dfa_(dfa), flow_(flow), vector_(ops->nbits > 64), final_(final), nlocals_(ops->nbits) {
    tosmax_ = int32_t(minfo->maxstack);
    tos_ = tosmax_ <= 64 ? small_ : static_cast<Slot*>(wmem_alloc(minfo->wsid_local, uint32_t(tosmax_) * sizeof(Slot)));
    preds_ = countPredecessors(minfo);
  }

  // Walks the blocks in depth-first order.
  void walk() {
    df_walk_blocks(minfo_, [&](int32_t b) { return preds_[b]; }, [&](int32_t b, bbattribute* bb, bool carried) {
      // A stack that df_walk_blocks does not carry over belongs to another path, so it is emptied.
      // Later pops from the empty stack give kUnknown, which loses facts but proves nothing false.
      if (!carried) tostop_ = 0;
      bbidx_ = b;
      bb_ = bb;
      beginBlock(b);
      for (int32_t k = 0; k < bb->n_code; ++k) {
        index_ = k;
        step(bb->code[k]);
      }
      return true;
    });
    // One access inside a loop weighs 10 and sets the flag alone; outside loops it takes two of
    // the same sort. One field load plus one static load outside loops leaves both weights at 1
    // and the flag clear.
    if (!final_ && (fieldWeight_ >= 2 || staticWeight_ >= 2)) dfa_->flags |= DFA_FIELD_LOADS;
  }

 private:
  uint64_t* setOf(uint64_t& field) { return vector_ ? df_vec(field) : &field; }

  // The first walk writes straight into the block's gen and kill sets. The final walk uses the
  // entry set itself as its running state, so after it f.in no longer holds the solver's answer
  // for the block entry.
  void beginBlock(int32_t b) {
    df_flow& f = flow_[b];
    if (!final_) {
      ++dfa_->n_walked_bb;
      gen_ = setOf(f.gen);
      kill_ = setOf(f.kill);
      return;
    }
    const int32_t nb = NBASES_NBITS(nlocals_);
    if (!vector_) {
      bb_->nonnull_out = f.out;
    } else {
      const uint32_t size = uint32_t(nb) * 8;
      // A vector's out set is copied into room from df_perm_room_alloc, because the block record
      // keeps the pointer after NullCheck_Optimize has released the flow data. A one-word set is
      // simply assigned.
      auto* copy = static_cast<uint64_t*>(df_perm_room_alloc(minfo_, dfa_, size));
      memcpy(copy, df_vec(f.out), size);
      df_set_vec(bb_->nonnull_out, copy);
    }
    s_ = setOf(f.in);
  }

  // A local number (the unknown and new values are negative); one beyond
  // the locals is an internal error. The initialisation walks first, so the
  // final walk never meets one.
  bool isLocal(int32_t r) const {
    if (r < 0) return false;
    JIT_CHECK_TEXT(r < nlocals_, "(ca_index) < N_LOCAL");
    return true;
  }

  // The abstract stack; an inconsistency makes every value unknown.
  void reset() { tostop_ = 0; }
  // The in-line pushes of the transfer table: the walk never holds more
  // than verified bytecode's depth, so a full stack is an internal error.
  void push(int32_t tag, int32_t value, int32_t flag = 0) {
    if (tostop_ >= tosmax_) {
      const uint32_t opc = Get_OPC(bb_->code[index_]->op);
      if (!final_ && (opc == OPC_ILOAD || opc == OPC_ALOAD))
        fprintf(stderr, "top=%d, max=%d, bbidx=%d, idx=%d\n", int(tostop_), int(tosmax_), int(bbidx_), int(index_));
    }
    df_stack_push(tos_, &tostop_, tosmax_, Slot{tag, kSingle, value, index_, flag, bbidx_});
  }
  // The stack operation PushSingle (the offset rule's push): a full stack
  // is reset instead.
  void pushSingle(int32_t value) {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ >= tosmax_) {
      reset();
      return;
    }
    push(kTagOrigin, value, kPushed);
  }
  void pushUnknown() { push(kTagPlain, kUnknown); }
  void pushOrigin(int32_t value) { push(kTagOrigin, value); }
  // Both words must fit. With only one slot left the whole stack is dropped rather than half a
  // value pushed, which would shift each later pop by a word.
  void pushDouble() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ + 1 >= tosmax_) {
      reset();
      return;
    }
    tos_[tostop_++] = Slot{kTagPlain, kDouble, kUnknown, index_, 0, bbidx_};
    tos_[tostop_++] = Slot{kTagPlain, kDouble, 0, index_, 0, bbidx_};
  }
  // The popped value's origin: a local, kNew or kUnknown; *producer the
  // position in this block of the instruction that pushed it when only
  // this consumer has it, else -1.
  int32_t pop(int32_t* producer = nullptr) {
    // The producer is preset to -1, so the early returns for an empty stack or a half of a
    // two-word value also report that no instruction may be deleted. In the second case one slot
    // has still been consumed.
    if (producer) *producer = -1;
    df_stack_check(tostop_, tosmax_);
    if (tostop_ <= 0) return kUnknown;
    const Slot& s = tos_[--tostop_];
    if (s.itype != kSingle) {
      jit_method_debug_printf(minfo_, "PopSingle ??? itype != tt_single\n");
      return kUnknown;
    }
    return originOf(s, producer);
  }
  int32_t originOf(const Slot& s, int32_t* producer = nullptr) const {
    if (s.itag != kTagOrigin || !(s.value >= 0 || s.value == kNew)) return kUnknown;
    // A producer may be removed only if this consumer is the sole user and the position refers to
    // the current block. The copied flag also covers checkcast. kPushed does not take part in this
    // test.
    if (producer && !(s.flag & (kCopied | kSwapped)) && s.block == bbidx_) *producer = s.index;
    return s.value;
  }
  void pop2() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ < 2) {
      reset();
      return;
    }
    if (tos_[tostop_ - 2].itype != kDouble) jit_method_debug_printf(minfo_, "PopDouble ??? itype != tt_double\n");
    tostop_ -= 2;
  }
  // Pops n words; the deepest one's origin.
  int32_t popN(int32_t n) {
    // For an invoke the deepest word is the receiver, which is why its origin is the one reported.
    const Slot* deepest = df_stack_pop_words(tos_, &tostop_, tosmax_, n, kSingle);
    return deepest ? originOf(*deepest) : kUnknown;
  }
  // The stack shuffles: the duplicates set the copied flag on the slots
  // they copy, a swap only marks its two slots as moved.
  void shuffle(uint32_t opc) {
    const int32_t bit = opc == OPC_SWAP ? kSwapped : kCopied;
    df_stack_shuffle(tos_, &tostop_, tosmax_, opc, [&](int32_t from) {
      for (int32_t i = from; i < tostop_; ++i) tos_[i].flag |= bit;
    });
  }

  void mark(codeattribute* c, const char* what, int32_t r) {
    c->op |= CATTR_NO_NULLCHECK;
    jit_method_debug_printf(minfo_, "BB=%d idx=%d %s %d was tested.\n", bbidx_, index_, what, r);
  }
  // The first walk sees only what the block itself has proven so far. Copying a local that is
  // non-null merely on entry thus counts as an unknown store there, although the final walk, which
  // has the entry facts, accepts it.
  bool known(int32_t r) const { return r == kNew || (isLocal(r) && df_vec_test(final_ ? s_ : gen_, r)); }

  // The value r is dereferenced by c: afterwards it is not null.
  void dereference(codeattribute* c, int32_t r, bool array) {
    // In the final walk the first dereference of an unproven local keeps its check and adds the
    // local to s_; the next one is marked. With local 1 unknown, two getfields through aload 1
    // give one checked and one marked access. In the first walk gen and kill stay disjoint for the
    // local: the latest event decides.
    if (!final_) {
      if (isLocal(r)) {
        df_vec_add(gen_, r);
        df_vec_remove(kill_, r);
      }
      return;
    }
    if (known(r)) {
      mark(c, array ? "Array" : "Object", r);
    } else if (isLocal(r)) {
      df_vec_add(s_, r);
    }
  }
  void arrayAccess(codeattribute* c, int32_t index, int32_t array) {
    dereference(c, array, true);
    if (final_) return;
    if (isLocal(array)) {
      JIT_CHECK_TEXT(dfa_->objref != nullptr && nlocals_ > array,
                     "(dfa_attr->arrayinfo.objref) != NULL && (nlocal) > (ca_index)");
      // One bit per local, 32 to a word: local 35 is bit 3 of word 1. The index local goes into
      // aindex the same way. The flag is raised at the second access through a local array,
      // counted over the whole walk.
      dfa_->objref[array / 32] |= 1u << (array % 32);
      if (++arrayAccesses_ == 2) dfa_->flags |= DFA_ARRAY_ACCESSES;
    }
    if (index >= 0) {
      JIT_CHECK_TEXT(dfa_->aindex != nullptr && nlocals_ > index,
                     "(dfa_attr->arrayinfo.aindex) != NULL && (nlocal) > (aindex)");
      dfa_->aindex[index / 32] |= 1u << (index % 32);
    }
  }
  // A store into local k: values on the stack loaded from k before it no
  // longer say anything about k.
  void forgetStackCopies(int32_t k) {
    // Take aload 1, then a store of an unknown value into local 1, then a getfield on the old
    // stack value. Without this loop the getfield would prove the new content of local 1 non-null,
    // though only the old one was dereferenced.
    for (int32_t i = 0; i < tostop_; ++i)
      if (tos_[i].itag == kTagOrigin && tos_[i].value == k) tos_[i].value = kUnknown;
  }
  // The caller evaluates known() before this runs, so storing a local back into itself keeps its
  // fact. A fresh value also records the local in objref and raises the array flag at once,
  // without waiting for a second access.
  void store(int32_t k, bool nonNull, bool fresh) {
    if (!isLocal(k)) return;
    forgetStackCopies(k);
    if (final_) {
      nonNull ? df_vec_add(s_, k) : df_vec_remove(s_, k);
      return;
    }
    if (nonNull) {
      df_vec_add(gen_, k);
      df_vec_remove(kill_, k);
      if (fresh) {
        JIT_CHECK_TEXT(dfa_->objref != nullptr && nlocals_ > k,
                       "(dfa_attr->arrayinfo.objref) != NULL && (nlocal) > (ca_index)");
        dfa_->objref[k / 32] |= 1u << (k % 32);
        dfa_->flags |= DFA_ARRAY_ACCESSES;
      }
    } else {
      df_vec_remove(gen_, k);
      df_vec_add(kill_, k);
    }
  }
  void killAll() {
    const int32_t nb = NBASES_NBITS(nlocals_);
    if (final_) {
      memset(s_, 0, size_t(nb) * 8);
      return;
    }
    // Filling whole words also sets kill bits beyond the last local; gen is emptied so that
    // nothing proven earlier in the block survives.
    memset(gen_, 0, size_t(nb) * 8);
    for (int32_t w = 0; w < nb; ++w) kill_[w] = ~uint64_t(0);
  }
  void weigh(int32_t* weight) {
    if (!final_) *weight += (bb_->attr & BBATTR_WITHIN_LOOP) ? 10 : 1;
  }

  // The operand is popped in both walks to keep the stack depth right, but only the final walk
  // acts. The tested value is known to be non-null, so a JMP_NE test is taken and a JMP_EQ test
  // falls through. Without a removable producer the compare is only marked and both successors
  // stay.
  void nullTest(codeattribute* c) {
    int32_t producer;
    const int32_t r = pop(&producer);
    if (!final_) return;
    const uint32_t kind = opcodeKind(c->op);
    if (kind == 1 || kind == 2 || !known(r)) return;
    jit_method_debug_printf(minfo_, "BB=%d idx=%d ACMP1 %d was tested.\n", bbidx_, index_, r);
    if (r == kNew || producer < 0) {
      c->op |= CATTR_NO_NULLCHECK;
      return;
    }
    if (c->operand != JMP_EQ && c->operand != JMP_NE) jit_internal_error("Get_XCMP_OP is JMP_EQ or JMP_NE", __FILE__, __LINE__);
    // A refused fold leaves the comparison as it was, unmarked.
    if (NullCheck_FoldAcmp1(minfo_, bb_, &bb_->code[index_], bbidx_, producer, c->operand == JMP_NE ? 1 : 0) == 1) {
      dfa_->flags |= DFA_CFG_CHANGED | DFA_NOPS_TO_REMOVE;
      tostop_ = 0;  // the block ends here
    }
  }

  // Pops the words, and for a non-zero sub-operation treats the deepest one as dereferenced.
  // Sub-operation 0 proves nothing about the value.
  void nullCheckingPop(codeattribute* c) {
    const int32_t n = int32_t(c->operand);
    const int32_t r = popN(n);
    if (opcodeKind(c->op) == 0 || !(isLocal(r) || r == kNew)) return;
    if (!final_) {
      dereference(c, r, false);
      return;
    }
    // Removing the pair is balanced only when one word is popped and the instruction directly
    // before pushed it: aload 1 followed by a one-word check of a known local 1 becomes two
    // no-operations. A no-operation in between prevents the match, and then the check is only
    // marked.
    if (index_ > 0 && n == 1 && known(r)) {
      codeattribute* before = bb_->code[index_ - 1];
      if (Get_OPC(before->op) == OPC_ALOAD) {
        clear_cattr(c, OPC_OTHERS | OTHERS_OP_NOP << 16);
        ud_du_delete_load(minfo_, bbidx_, index_ - 1, 1);
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
        return;
      }
      if (Get_OPC(before->op) == OPC_DUP) {
        clear_cattr(c, OPC_OTHERS | OTHERS_OP_NOP << 16);
        clear_cattr(before, OPC_OTHERS | OTHERS_OP_NOP << 16);
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
        return;
      }
      mark(c, "Object", r);
      return;
    }
    dereference(c, r, false);
  }

  // One instruction.
  void step(codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    switch (opc) {
      case OPC_OTHERS: {
        const uint32_t kind = opcodeKind(c->op);
        if (kind == OTHERS_OP_RETURN || kind == OTHERS_OP_RET) reset();
        else if (kind < 3 || kind > OTHERS_OP_NOP) {
          jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(kind));
          jit_internal_error("known OPC_OTHERS sub-operation", __FILE__, __LINE__);
        }
        return;
      }
      // An int local matters only in the first walk, where it may turn up as an array index; the
      // final walk ignores index origins.
      case OPC_ILOAD: final_ ? pushUnknown() : pushOrigin(c->local); return;
      case OPC_ALOAD: pushOrigin(c->local); return;
      case OPC_ICONST: case OPC_FLOAD: case OPC_FCONST: case OPC_ELOAD: case OPC_EALOAD: pushUnknown(); return;
      case OPC_IGETSTATIC: case OPC_FGETSTATIC: weigh(&staticWeight_); pushUnknown(); return;
      case OPC_AGETSTATIC: weigh(&staticWeight_); final_ ? pushOrigin(kUnknown) : pushUnknown(); return;
      case OPC_LGETSTATIC: case OPC_DGETSTATIC: weigh(&staticWeight_); pushDouble(); return;
      case OPC_LLOAD: case OPC_LCONST: case OPC_DLOAD: case OPC_DCONST: pushDouble(); return;
      case OPC_ACONST: pushOrigin(kUnknown); return;
      case OPC_NEW: case OPC_SCONST: pushOrigin(kNew); return;
      case OPC_NEWARRAY: case OPC_ANEWARRAY: pop(); pushOrigin(kNew); return;
      case OPC_MULTIANEWARRAY: popN(int32_t(c->operand2)); pushOrigin(kNew); return;
      case OPC_ISTORE: case OPC_FSTORE: case OPC_ESTORE: case OPC_EASTORE: case OPC_ICMP1: case OPC_SWITCH:
      case OPC_IPUTSTATIC: case OPC_FPUTSTATIC: case OPC_APUTSTATIC: case OPC_POP:
        pop();
        return;
      case OPC_LSTORE: case OPC_DSTORE: case OPC_LPUTSTATIC: case OPC_DPUTSTATIC: case OPC_POP2: pop2(); return;
      case OPC_ICMP2: case OPC_ACMP2: pop(); pop(); return;
      case OPC_IOP2: {
        const int32_t b = pop();
        const int32_t a = pop();
        const uint16_t op = c->operand;
        // A local plus or minus a non-local value keeps the local as its origin, so the index in
        // a[i + 1] is still recorded as i. Subtraction counts only with the local on the left: 1 -
        // i gives unknown, and so do two locals.
        if (!final_ && isLocal(a) && !isLocal(b) && (op == SUBOP_ADD || op == SUBOP_SUB)) {
          pushSingle(a);
        } else if (!final_ && isLocal(b) && !isLocal(a) && op == SUBOP_ADD) {
          pushSingle(b);
        } else {
          pushUnknown();
        }
        return;
      }
      case OPC_FOP2: case OPC_FCMP2: pop(); pop(); pushUnknown(); return;
      case OPC_IOP1: case OPC_FOP1: case OPC_I2F: case OPC_F2I: case OPC_LDCTABLE: case OPC_INSTANCEOF:
        pop();
        pushUnknown();
        return;
      case OPC_I2L: case OPC_I2D: case OPC_F2L: case OPC_F2D: pop(); pushDouble(); return;
      case OPC_L2I: case OPC_L2F: case OPC_D2I: case OPC_D2F: pop2(); pushUnknown(); return;
      case OPC_LOP1: case OPC_DOP1: case OPC_L2D: case OPC_D2L: pop2(); pushDouble(); return;
      case OPC_LOP2: case OPC_DOP2: pop2(); pop2(); pushDouble(); return;
      case OPC_LOP15: pop(); pop2(); pushDouble(); return;
      case OPC_LCMP2: case OPC_DCMP2: pop2(); pop2(); pushUnknown(); return;
      case OPC_IALOAD: case OPC_FALOAD: case OPC_AALOAD: case OPC_LALOAD: case OPC_DALOAD: {
        const int32_t x = pop();
        const int32_t r = pop();
        arrayAccess(c, x, r);
        (opc == OPC_LALOAD || opc == OPC_DALOAD) ? pushDouble() : pushUnknown();
        return;
      }
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: case OPC_LASTORE: case OPC_DASTORE: {
        (opc == OPC_LASTORE || opc == OPC_DASTORE) ? pop2() : (void)pop();
        const int32_t x = pop();
        const int32_t r = pop();
        arrayAccess(c, x, r);
        return;
      }
      case OPC_IGETFIELD: case OPC_FGETFIELD: case OPC_AGETFIELD: case OPC_LGETFIELD: case OPC_DGETFIELD:
        weigh(&fieldWeight_);
        // The reference is popped before the result is pushed; the other way round, the result
        // would be taken for the object being read.
        dereference(c, pop(), false);
        (opc == OPC_LGETFIELD || opc == OPC_DGETFIELD) ? pushDouble() : pushUnknown();
        return;
      case OPC_ARRAYLENGTH: dereference(c, pop(), false); pushUnknown(); return;
      case OPC_IPUTFIELD: case OPC_FPUTFIELD: case OPC_APUTFIELD: case OPC_LPUTFIELD: case OPC_DPUTFIELD:
        (opc == OPC_LPUTFIELD || opc == OPC_DPUTFIELD) ? pop2() : (void)pop();
        dereference(c, pop(), false);
        return;
      case OPC_EADDR: pop(); dereference(c, pop(), false); pushUnknown(); return;
      case OPC_MONITOR: dereference(c, pop(), false); return;
      case OPC_IINVOKE: case OPC_FINVOKE: case OPC_LINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
      case OPC_ANYINVOKE: {
        // The receiver test stops the compilation on a kind outside the table.
        codeattribute* self = c;
        const bool receiver = NullCheck_HasReceiver(&self) != 0;
        // The low byte of operand2 is the number of words to pop. A receiver with an int and a
        // long gives 4, and popN returns the fourth word down. Without a receiver that word is an
        // ordinary argument, which may be null, so it must not be treated as dereferenced.
        const int32_t r = popN(int32_t(c->operand2 & 0xFF));
        if (receiver) dereference(c, r, false);
        if (opc == OPC_IINVOKE || opc == OPC_FINVOKE) pushUnknown();
        else if (opc == OPC_LINVOKE || opc == OPC_DINVOKE) pushDouble();
        else if (opc == OPC_AINVOKE) pushOrigin(kUnknown);
        return;
      }
      case OPC_ASTORE: {
        const int32_t r = pop();
        // Both arguments are computed before store() changes the set, so the old knowledge about r
        // decides what local k becomes.
        store(c->local, known(r), r == kNew);
        return;
      }
      // Stores the top value but leaves it on the stack. The local becomes unknown even if the
      // value was proven non-null.
      case OPC_STLD: {
        const int32_t k = c->local;
        forgetStackCopies(k);
        if (!isLocal(k)) return;
        if (final_) {
          df_vec_remove(s_, k);
          // From here on this instruction counts as the value's producer, which lets a folded null
          // test turn it into a plain store. The slot's block is not changed, so a value carried
          // in from an earlier block still reports no producer.
          if (tostop_ > 0) tos_[tostop_ - 1].index = index_;
        } else {
          df_vec_remove(gen_, k);
          df_vec_add(kill_, k);
        }
        return;
      }
      case OPC_ACMP1: nullTest(c); return;
      case OPC_POPN: nullCheckingPop(c); return;
      case OPC_IRETURN: case OPC_FRETURN: case OPC_ARETURN: pop(); reset(); return;
      case OPC_LRETURN: case OPC_DRETURN: pop2(); reset(); return;
      case OPC_ATHROW:
        // Only the final walk looks at the thrown value, to mark its check. Either way the stack
        // is emptied, since nothing in the block can use it afterwards.
        if (final_) dereference(c, pop(), false);
        reset();
        return;
      // The subroutine may store into locals, so no fact from before the jump is kept after it.
      case OPC_JSR: pushUnknown(); killAll(); reset(); return;
      case OPC_GOTO:
        if (bb_->n_fwd_entry != 1) jit_internal_error("N_FWD(bbidx) == 1", __FILE__, __LINE__);
        return;
      case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
        shuffle(opc);
        return;
      case OPC_CHECKCAST:
        // The cast consumes the value too: its producer stays.
        if (tostop_ > 0) tos_[tostop_ - 1].flag |= kCopied;
        return;
      case OPC_IINC: case OPC_CHA_PATCH: case OPC_SYNCENTER: case OPC_SYNCEXIT: return;
      case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_FCMOVE_I: pop(); pop(); pop(); pop(); pushUnknown(); return;
      case OPC_LCMOVE_I: case OPC_DCMOVE_I: pop2(); pop2(); pop(); pop(); pushUnknown(); return;
      default:
        // Every bytecode-form operation has its case: this one only comes
        // from quadruple generation or later.
        jit_internal_error("bytecode-phase opcode", __FILE__, __LINE__);
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  df_flow* flow_;
  bool vector_, final_;
  int32_t nlocals_;
  Slot small_[64];
  Slot* tos_;
  int32_t tostop_ = 0, tosmax_ = 0;
  int32_t* preds_;
  int32_t bbidx_ = 0, index_ = 0;
  bbattribute* bb_ = nullptr;
  // gen_ and kill_ are set only in the first walk and s_ only in the final one; the others stay
  // null, so each use must be guarded by final_.
  uint64_t *gen_ = nullptr, *kill_ = nullptr, *s_ = nullptr;
  int32_t arrayAccesses_ = 0, fieldWeight_ = 0, staticWeight_ = 0;
};

int initDataflow(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  jit_method_debug_printf(minfo, "Entering NullCheck_Init_DataFlow\n");
  // Without an operand stack nothing is walked, and the array records, the
  // marks and the walked-block count of an earlier run stay.
  if (minfo->maxstack > 0) {
    // The bit sets are allocated and zeroed once, then kept: a later run adds its bits to those
    // already there. The two flags and the block count below start afresh each time the walk runs.
    if (!(dfa->flags & DFA_ARRAYINFO)) {
      dfa->flags |= DFA_ARRAYINFO;
      // Rounded up to whole 32-bit words: 32 locals need one word, 33 need two.
      const uint32_t words = (uint32_t(minfo->nlocals) + 31) / 32;
      dfa->aindex = minfo->nlocals > 0 ? static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, words * 4)) : nullptr;
      JIT_CHECK_TEXT(dfa->aindex != nullptr && minfo->nlocals > 0, "(dfa_attr->arrayinfo.aindex) != NULL && (nlocal) > 0");
      dfa->objref = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, words * 4));
      JIT_CHECK_TEXT(dfa->objref != nullptr && minfo->nlocals > 0, "(dfa_attr->arrayinfo.objref) != NULL && (nlocal) > 0");
      memset(dfa->aindex, 0, words * 4);
      memset(dfa->objref, 0, words * 4);
    }
    dfa->flags &= ~(DFA_ARRAY_ACCESSES | DFA_FIELD_LOADS);
    dfa->n_walked_bb = 0;
    NullCheckWalk(minfo, dfa, flow, ops, false).walk();
  }
  // Nothing is known at the entry of a block that the method entry leads to
  // (the first block, the handlers), whatever its other predecessors say.
  const bbattribute* entry = minfo->bb_table[0];
  for (int32_t k = 0; k < entry->n_fwd_entry; ++k)
    if (entry->fwd_entry[k] > 0 && entry->fwd_entry[k] < n_bb) flow[entry->fwd_entry[k]].reached = 1;
  // An instance method receives its object in local 0, which the JVM guarantees to be non-null on
  // entry; a static method has no such fact to seed.
  if (!(minfo->mb_back_chain->fb.access & jvm::ACC_STATIC))
    (ops->nbits > 64 ? df_seed_first_V : df_seed_first_B)(minfo, dfa, flow, n_bb, ops);
  jit_method_debug_printf(minfo, "Leaving NullCheck_Init_DataFlow\n");
  return 0;
}

int finalDataflow(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t, df_ops* ops) {
  jit_method_debug_printf(minfo, "Entering NullCheck_Final_DataFlow\n");
  if (minfo->maxstack > 0) NullCheckWalk(minfo, dfa, flow, ops, true).walk();
  jit_method_debug_printf(minfo, "Leaving NullCheck_Final_DataFlow\n");
  return 0;
}

}  // namespace

int NullCheck_HasReceiver(codeattribute** invoke) {
  const uint32_t opc = Get_OPC((*invoke)->op);
  JIT_CHECK(opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE);
  const uint32_t kind = opcodeKind((*invoke)->op);
  JIT_CHECK(kind >= uint32_t(INVOKE_OP_STATIC) && kind <= uint32_t(INVOKE_OP_PREPARED));
  // The answer relies on the numeric order of the INVOKE_OP constants: the kinds with a receiver
  // must stay contiguous between these two ends.
  return kind >= uint32_t(INVOKE_OP_NONVIRTUAL) && kind <= uint32_t(INVOKE_OP_INTERFACE_QUICK) ? 1 : 0;
}

// Replaces a decided null test by its outcome and drops the dead edge. It returns 1 when folded;
// the refusals all come before the first change, so 0 leaves the block as it was. `cmp` must point
// into bb->code, because its position is computed from it.
int NullCheck_FoldAcmp1(methodinformation* minfo, bbattribute* bb, codeattribute** cmp, int32_t producerBlock,
                        int32_t producerIndex, int taken) {
  constexpr uint32_t kInvalidLoop = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
  if ((bb->attr & kInvalidLoop) == kInvalidLoop) return 0;
  JIT_CHECK(bb->n_fwd_entry == 2);
  codeattribute* c = *cmp;
  const int32_t target = int32_t(c->word[1]);
  // With successors 4 and 9 and target 9, a taken test removes 4 and keeps 9; one not taken
  // removes 9 and keeps 4. Either order of the two entries works. Both values must be read before
  // fwd_entry[0] is overwritten below.
  const int32_t removed = taken ? (bb->fwd_entry[0] == target ? bb->fwd_entry[1] : bb->fwd_entry[0]) : target;
  const int32_t kept = taken ? target : (bb->fwd_entry[0] == target ? bb->fwd_entry[1] : bb->fwd_entry[0]);
  const bool here = producerBlock == bb->bb_id;
  // A value pushed in another block still has to be popped here. A test that is not taken can
  // become that pop, but a taken one needs its single instruction for the goto.
  if (!here && taken) return 0;
  if (here) {
    codeattribute* producer = bb->code[producerIndex];
    if (Get_OPC(producer->op) == OPC_ALOAD) {
      ud_du_delete_load(minfo, producerBlock, producerIndex, 1);
    } else if (Get_OPC(producer->op) == OPC_STLD) {
      const int32_t local = producer->local;
      // The local must still receive the value, but no copy may stay on the stack now that the
      // compare no longer pops it. The local number is saved first and written back after the
      // instruction is cleared.
      clear_cattr(producer, OPC_ASTORE);
      producer->local = local;
    } else {
      return 0;
    }
  }
  const int32_t codeIndex = int32_t(cmp - bb->code);
  if (taken) {
    clear_cattr(c, OPC_GOTO);
    c->word[1] = uint32_t(target);
    jit_method_debug_printf(minfo, "bbidx:%2d codeidx:%2d acmp1 %d -> goto %d\n", bb->bb_id, codeIndex, target, target);
  } else {
    clear_cattr(c, here ? (OPC_OTHERS | OTHERS_OP_NOP << 16) : OPC_POP);
    jit_method_debug_printf(minfo, "bbidx:%2d codeidx:%2d acmp1 %d -> NOP\n", bb->bb_id, codeIndex, target);
  }
  bb->fwd_entry[0] = kept;
  bb->n_fwd_entry = 1;
  // Control from this block now goes to the kept successor unconditionally, so if this block is
  // not rare, the successor should not count as rare either.
  if (!(bb->attr2 & BBATTR2_RARE)) clear_rare_path(minfo, kept);
  DecrementBackword(minfo, bb->bb_id, removed);
  return 1;
}

int NullCheck_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  JIT_CHECK_TEXT(!(minfo->method_attrib & MATTR_NO_NULLCHECKED), "!Is_no_nullchecked_minfo(minfo)");
  if (disabledByEnvironment() != 0 || !(dfa->flags & DFA_NULLCHECK)) {
    // The attribute is set both here and when allocation fails, and the check at the top rejects a
    // method carrying it, so a caller must test it before asking again.
    minfo->method_attrib |= MATTR_NO_NULLCHECKED;
    return 0;
  }
  const int32_t n_bb = minfo->n_bb;
  df_flow local[kDfLocalBlocks];
  df_flow* flow = df_flow_records(minfo, n_bb, local);
  df_ops ops{};
  ops.nbits = int32_t(minfo->nlocals);
  // One function serves both the one-word and the vector form, because the walker chooses its set
  // access from nbits itself. The solver and transfer routines come in separate versions.
  ops.init_B = ops.init_V = initDataflow;
  ops.iterate_B = df_solve_forward_B;
  ops.iterate_V = df_solve_forward_V;
  ops.transfer_B = df_transfer_fwd_and_B;
  ops.transfer_V = df_transfer_fwd_and_V;
  ops.final_B = ops.final_V = finalDataflow;
  df_claim_big_room(dfa);
  if (!df_alloc_flow(minfo, dfa, flow, n_bb, &ops)) {
    minfo->method_attrib |= MATTR_NO_NULLCHECKED;
    df_release_big_room(dfa);
    return 1;
  }
  df_init(minfo, dfa, flow, n_bb, &ops);
  // With three blocks or fewer the solver is skipped, and the final walk works from the sets as
  // df_init left them.
  if (n_bb > 3) {
    df_dump(minfo, dfa, flow, n_bb, &ops);
    df_iterate(minfo, dfa, flow, n_bb, &ops);
    df_dump(minfo, dfa, flow, n_bb, &ops);
  }
  // The final walk reads the in and out sets, so it has to run before the flow data is released.
  df_final(minfo, dfa, flow, n_bb, &ops);
  df_release(minfo, dfa, flow, n_bb, &ops);
  df_release_big_room(dfa);
  return 0;
}

}  // namespace torvane
