// Class flow analysis (see df_classflow.h).
#include "jit/torvane/df_classflow.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/df_abstract_stack.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_dataflow.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/quadruple_driver.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>
#include <string>

namespace torvane {
namespace {

// Works out which classes the object in a local can have, and uses a one-class answer to drop
// casts and to turn instance tests into the constant 1. A first walk over an abstract operand
// stack numbers the stored locals and records per block how stores change their sets. The solver
// then spreads those changes along the forward edges until the entry sets settle. A second walk
// replays the stores on the entry sets and rewrites the instructions. Class table entry 0 stands
// for a class not known, so a set that contains it proves nothing.
int gDisabled = -1;

// One bit of a 64-bit set per table entry; entry 0 is taken, which leaves room for 63 classes.
constexpr int32_t kClasses = 64;
constexpr uint32_t kSetLimit = 0x40000;

// Slot kinds of the class-flow walk: a value of no interest, a local's
// value, an object this method made of a known class.
enum : int32_t { kOther = 0, kLocal = 1, kNew = 3 };
// The value was duplicated, moved by a shuffle or also stored by OPC_STLD, so the load that pushed
// it must not be deleted on behalf of a single consumer.
constexpr int32_t kCopied = 0x1;

// block and index give the instruction that pushed the value. value is the local's number for
// kLocal and -1 otherwise, cls is set for kNew, and itype 1 marks one half of a two-slot value.
struct Slot {
  int32_t itag, itype, value, block, index, flag;
  jvm::ClassClass* cls;
};

// One change of a tracked local's set at a store: the single class
// (source < 0) or a copy of another tracked local's set.
struct Transfer {
  // Both are tracked numbers, not local numbers; localOf translates back for the traces.
  int16_t target, source;
  int8_t cls;
};

// in and out hold one class set per tracked local. The transfers stand in code order, which
// matters because a copy reads its source's set as it is at that point.
struct BlockRecord {
  uint64_t* in;
  uint64_t* out;
  Transfer* transfers;
  int32_t count, capacity;
};

// Entry 0 is the top bit, so counting leading zeros turns a one-bit set back into its number:
// entry 3 is bit 60, which has three zeros above it.
uint64_t classBit(int32_t n) { return uint64_t(1) << (63 - n); }
bool fileTrace() { return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO); }

// C is T or extends it.
bool extends(const jvm::ClassClass* c, const jvm::ClassClass* t) {
  // A chain not settled within 256 steps counts as not extending, which leaves the instruction as
  // it was.
  for (int depth = 0; c && depth < 256; c = c->superclass, ++depth)
    if (c == t) return true;
  return false;
}

class ClassFlow {
 public:
  ClassFlow(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}

  // The order is fixed: the first walk must finish before solve can size the sets by ntracked_,
  // and dumpSets must come before the second walk, which overwrites the entry sets as it goes.
  int run() {
    const int32_t nlocals = minfo_->nlocals;
    tracked_ = alloc<int16_t>(nlocals);
    for (int32_t k = 0; k < nlocals; ++k) tracked_[k] = -1;
    blocks_ = alloc<BlockRecord>(minfo_->n_bb);
    memset(blocks_, 0, sizeof(BlockRecord) * size_t(minfo_->n_bb));
    tosmax_ = int32_t(minfo_->maxstack);
    tos_ = tosmax_ <= 64 ? small_ : alloc<Slot>(tosmax_);
    walk(false);
    // No reference store was seen, so no local can be shown to hold an object made here.
    if (ntracked_ == 0) return 0;
    logClasses();
    solve();
    dumpSets();
    walk(true);
    return 0;
  }

 private:
  template <typename T>
  T* alloc(int32_t n) {
    return static_cast<T*>(wmem_alloc(minfo_->wsid_local, uint32_t(n > 0 ? n : 1) * sizeof(T)));
  }
  // The tracked number of a local, given out by the first walk only.
  int32_t track(int32_t local) {
    // Numbers are given in order of first appearance, for the source of a copy as well as for the
    // target of a store. During the second walk the sets already have their size, so a local
    // without a number yields -1.
    if (local < 0 || local >= minfo_->nlocals) return -1;
    if (tracked_[local] < 0 && !apply_) tracked_[local] = int16_t(ntracked_++);
    return tracked_[local];
  }
  // The table number of a class made here (0 once the table is full).
  int32_t classNumber(jvm::ClassClass* c) {
    for (int32_t n = 1; n < nclasses_; ++n)
      if (table_[n] == c) return n;
    // With the table full a further class shares entry 0 and is treated as unknown, which loses an
    // optimisation but claims nothing false.
    if (nclasses_ >= kClasses) return 0;
    table_[nclasses_] = c;
    return nclasses_++;
  }
  void record(int32_t b, Transfer t) {
    BlockRecord& r = blocks_[b];
    // Capacity goes 4, 8, 16 and so on; the outgrown array is simply left to the pool.
    if (r.count == r.capacity) {
      const int32_t capacity = r.capacity ? 2 * r.capacity : 4;
      Transfer* grown = alloc<Transfer>(capacity);
      if (r.count) memcpy(grown, r.transfers, sizeof(Transfer) * size_t(r.count));
      r.transfers = grown;
      r.capacity = capacity;
    }
    r.transfers[r.count++] = t;
  }

  // The class table and, above level 20, the transfer lists.
  void logClasses() {
    if (!fileTrace()) return;
    const methodblock* mb = minfo_->mb_back_chain;
    jit_method_debug_printf(minfo_, "========== Classflow LOG %s ==========\n", mb->fb.name);
    for (int32_t n = 0; n < nclasses_; ++n)
      jit_method_debug_printf(minfo_, "%2d: %c (%08x)%-17s %.255s\n", n, ' ', unsigned(uintptr_t(table_[n])),
                              n > 0 ? " (From NEW)" : "", table_[n] ? table_[n]->name : "");
    if (gDebug.level < 21) return;
    jit_method_debug_printf(minfo_, "== %s ==\n", mb->fb.name);
    // The last block of the table is the exit block, which has no code to report.
    for (int32_t b = 0; b <= minfo_->n_bb - 2; ++b) {
      const BlockRecord& r = blocks_[b];
      if (r.count == 0) continue;
      jit_method_debug_printf(minfo_, "%3d: ", b);
      for (int32_t k = 0; k < r.count; ++k) {
        const Transfer& t = r.transfers[k];
        if (t.source < 0)
          jit_method_debug_printf(minfo_, "(SC%d,%d)", localOf(t.target), t.cls);
        else
          jit_method_debug_printf(minfo_, "(CP%d,%d)", localOf(t.target), localOf(t.source));
      }
      jit_method_debug_printf(minfo_, "\n");
    }
  }
  int32_t localOf(int32_t tracked) const {
    for (int32_t k = 0; k < minfo_->nlocals; ++k)
      if (tracked_[k] == tracked) return k;
    return -1;
  }
  // A set as one digit per class table entry, a blank before every eighth.
  std::string setText(uint64_t set) const {
    std::string text;
    for (int32_t n = 0; n < nclasses_; ++n) {
      if (n > 0 && n % 8 == 0) text += ' ';
      text += (set & classBit(n)) ? '1' : '0';
    }
    return text;
  }
  // Every block's solved entry and exit sets.
  void dumpSets() {
    if (!fileTrace()) return;
    jit_method_debug_printf(minfo_, "=== objrefnum = %d\n", ntracked_);
    for (int32_t b = 0; b <= minfo_->n_bb - 2; ++b) {
      const BlockRecord& r = blocks_[b];
      bool head = false;
      for (int32_t t = 0; t < ntracked_; ++t) {
        if (r.in[t] == 0 && r.out[t] == 0) continue;
        if (!head) jit_method_debug_printf(minfo_, "BB[%3d]:     in\tout\n", b);
        head = true;
        jit_method_debug_printf(minfo_, "\t%3d: %s\t", localOf(t), setText(r.in[t]).c_str());
        jit_method_debug_printf(minfo_, "%s\n", setText(r.out[t]).c_str());
      }
    }
  }

  // Solves forward: a block's exit sets are its entry sets after its transfers, and a successor's
  // entry sets are the union of what its predecessors send. An empty set means that no value has
  // reached the local yet.
  void solve() {
    const int32_t n = minfo_->n_bb;
    for (int32_t b = 0; b < n; ++b) {
      blocks_[b].in = alloc<uint64_t>(ntracked_);
      blocks_[b].out = alloc<uint64_t>(ntracked_);
      memset(blocks_[b].in, 0, sizeof(uint64_t) * size_t(ntracked_));
      memset(blocks_[b].out, 0, sizeof(uint64_t) * size_t(ntracked_));
    }
    // At the method entry a parameter holds an object of a class not known;
    // a handler entered from anywhere in its region knows nothing.
    const int32_t words = minfo_->mb_back_chain->args_size;
    // args_size counts words, so the parameters are the locals below it; the other tracked locals
    // start out empty.
    for (int32_t k = 0; k < minfo_->nlocals; ++k)
      if (tracked_[k] >= 0 && k < words) blocks_[0].out[tracked_[k]] = classBit(0);
    const bbattribute* entry = minfo_->bb_table[0];
    for (int32_t k = 0; k < entry->n_fwd_entry; ++k) {
      const int32_t s = entry->fwd_entry[k];
      if (s <= 0 || s >= n) continue;
      // Successors after the first are handler entries and get entry 0 in each tracked local. Even
      // if class 1 also arrives there, the set {0, 1} has two members and cannot pass as a single
      // class.
      for (int32_t t = 0; t < ntracked_; ++t) blocks_[s].in[t] |= blocks_[0].out[t] | (k > 0 ? classBit(0) : 0);
    }
    // Sets only grow: sweep until no block's entry set changes.
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
        const int32_t b = minfo_->dfs_list[i];
        if (b <= 0 || b >= n - 1 || (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) continue;
        BlockRecord& r = blocks_[b];
        // The exit sets are rebuilt from the entry sets on each visit, so a store replaces what an
        // earlier sweep left there.
        memcpy(r.out, r.in, sizeof(uint64_t) * size_t(ntracked_));
        for (int32_t k = 0; k < r.count; ++k) apply(r.out, r.transfers[k]);
        const bbattribute* bb = minfo_->bb_table[b];
        for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
          const int32_t s = bb->fwd_entry[k];
          if (s <= 0 || s >= n) continue;
          for (int32_t t = 0; t < ntracked_; ++t) {
            // Bits are added and never taken away, and there are finitely many of them, so the
            // sweeps end. Classes 1 and 2 arriving over two edges leave {1, 2}, which no longer
            // names one class.
            const uint64_t merged = blocks_[s].in[t] | r.out[t];
            if (merged != blocks_[s].in[t]) changed = true;
            blocks_[s].in[t] = merged;
          }
        }
      }
    }
  }
  static void apply(uint64_t* sets, const Transfer& t) {
    // A copy takes the set of this moment: with a = {1}, the transfers b = a and then a = class 2
    // leave b = {1} and a = {2}.
    sets[t.target] = t.source < 0 ? classBit(t.cls) : sets[t.source];
  }

  // The abstract stack.
  void reset() { tostop_ = 0; }
  // Running out of room empties the stack instead of failing. Later pops then find nothing, and a
  // store without a known value records entry 0.
  void push(int32_t tag, int32_t value = -1, jvm::ClassClass* cls = nullptr) {
    if (tostop_ >= tosmax_) {
      reset();
      return;
    }
    tos_[tostop_++] = Slot{tag, 0, value, bbidx_, index_, 0, cls};
  }
  void pushDouble() {
    // Both halves must fit: with tosmax_ 4, a depth of 2 is accepted and a depth of 3 empties the
    // stack.
    if (tostop_ + 1 >= tosmax_) {
      reset();
      return;
    }
    tos_[tostop_++] = Slot{kOther, 1, -1, bbidx_, index_, 0, nullptr};
    tos_[tostop_++] = Slot{kOther, 1, -1, bbidx_, index_, 0, nullptr};
  }
  bool pop(Slot* out) {
    if (tostop_ <= 0) return false;
    *out = tos_[--tostop_];
    // Callers expect a one-slot value. Meeting half of a two-slot value means the model no longer
    // matches the code, so everything on it is forgotten.
    if (out->itype != 0) {
      reset();
      return false;
    }
    return true;
  }
  void drop(int32_t n) { tostop_ = tostop_ > n ? tostop_ - (n > 0 ? n : 0) : 0; }

  // The instruction is blanked in place and not taken out of the list, so the positions kept in
  // the stack slots stay valid during the walk. Callers set DFA_NOPS_TO_REMOVE to have it removed
  // later.
  static void nop(codeattribute* c) {
    c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    memset(c->word, 0, sizeof c->word);
    c->operand = 0;
    c->operand2 = 0;
  }

  // The single class a tracked local can hold now, or none.
  jvm::ClassClass* singleClass(int32_t local) const {
    // Outside the second walk current_ does not describe the walked position, so there is no
    // answer.
    if (!apply_ || local < 0 || local >= minfo_->nlocals || tracked_[local] < 0) return nullptr;
    const uint64_t set = current_[tracked_[local]];
    // set & (set - 1) clears the lowest bit, so anything left means two or more classes. {0, 2} is
    // rejected here; {2} goes on to give table_[2], and {0} ends as none.
    if (set == 0 || (set & (set - 1)) != 0) return nullptr;
    const int32_t n = __builtin_clzll(set);
    return n > 0 ? table_[n] : nullptr;
  }
  // The class a resolved cast or instance test names, or none.
  jvm::ClassClass* target(const bbattribute* bb, const codeattribute* c) const {
    if (c->op & CATTR_UNRESOLVED) return nullptr;
    // The operand indexes the constant pool of the method in the block's own context, which can
    // differ from that of the method being compiled.
    const methodblock* mb = bb->mcontext ? bb->mcontext : minfo_->mb_back_chain;
    const jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
    const int index = c->operand;
    if (!cp || index <= 0 || jvm::cp_tag(cp, index) != jvm::CONSTANT_Class || !jvm::cp_resolved(cp, index)) return nullptr;
    auto* t = static_cast<jvm::ClassClass*>(cp[index].p);
    // An interface gives no answer because extends follows superclass links alone and could not
    // prove that a class implements it.
    return t && !(t->access & jvm::ACC_INTERFACE) ? t : nullptr;
  }

  // In the first walk this records a transfer, in the second it applies the same transfer to
  // current_. A value that is neither a local's nor a fresh object, such as a null constant, gives
  // entry 0, so a single-class set also means the reference is not null.
  void store(bbattribute* bb, codeattribute* c) {
    Slot a{};
    const bool have = pop(&a);
    const int32_t local = c->local;
    if (have && a.itag == kLocal && a.value == local) {
      // A load stored straight back: both go when nothing else uses it.
      if (!(a.flag & kCopied) && a.block == bbidx_ && a.index >= 0 && a.index < index_ &&
          Get_OPC(bb->code[a.index]->op) == OPC_ALOAD) {
        nop(bb->code[a.index]);
        nop(c);
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
      }
      return;
    }
    // Older loads of this local still on the stack hold its previous value and must not be taken
    // for the new one.
    for (int32_t i = 0; i < tostop_; ++i)
      if (tos_[i].itag == kLocal && tos_[i].value == local) tos_[i].itag = kOther;
    const int32_t t = track(local);
    if (t < 0) return;
    Transfer tr{int16_t(t), -1, 0};
    if (have && a.itag == kLocal && a.value >= 0 && a.value < minfo_->nlocals) {
      tr.source = int16_t(track(a.value));
      if (tr.source < 0) tr.source = -1, tr.cls = 0;
    } else if (have && a.itag == kNew && a.cls) {
      tr.cls = int8_t(classNumber(a.cls));
    }
    if (!apply_) record(bbidx_, tr);
    else apply(current_, tr);
  }

  // Looks at the top slot without popping it, as a cast leaves its object on the stack. If the
  // local holds a B and B extends A, a cast to A goes, while a cast to a subclass of B stays.
  void cast(bbattribute* bb, codeattribute* c) {
    if (tostop_ <= 0) return;
    Slot& a = tos_[tostop_ - 1];
    if (!apply_ || a.itag != kLocal) return;
    jvm::ClassClass* made = singleClass(a.value);
    jvm::ClassClass* t = target(bb, c);
    if (!made || !t || !extends(made, t)) return;
    if (fileTrace()) jit_method_debug_printf(minfo_, "bbidx:%d codeidx:%d CHECKCAST -> NOP\n", bbidx_, index_);
    nop(c);
    dfa_->flags |= DFA_NOPS_TO_REMOVE;
  }

  void instanceTest(bbattribute* bb, codeattribute* c) {
    Slot a{};
    const bool have = pop(&a);
    // The constant takes no operand, so the fold is made only if the load that supplies the
    // operand can go too; otherwise the loaded value would be left on the stack.
    if (apply_ && have && a.itag == kLocal && !(a.flag & kCopied) && a.block == bbidx_ && a.index >= 0 &&
        a.index < index_ && Get_OPC(bb->code[a.index]->op) == OPC_ALOAD) {
      jvm::ClassClass* made = singleClass(a.value);
      jvm::ClassClass* t = target(bb, c);
      // Only the answer 1 is folded; a failed proof leaves the test in place and does not count as
      // 0.
      if (made && t && extends(made, t)) {
        nop(bb->code[a.index]);
        nop(c);
        // These must follow nop, which would otherwise overwrite the new opcode.
        c->op = OPC_ICONST;
        c->q.imm = 1;
        c->q.flags2 |= QUAD_CONSTANT;
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
        if (fileTrace()) jit_method_debug_printf(minfo_, "bbidx:%d codeidx:%d INSTANCEOF -> ICONST 1\n", bbidx_, index_);
      }
    }
    push(kOther);
  }

  void walk(bool applying) {
    apply_ = applying;
    tostop_ = 0;
    df_walk_blocks(minfo_, [&](int32_t b) { return minfo_->bb_table[b]->n_bwd_entry; },
                   [&](int32_t b, bbattribute* bb, bool carried) {
                     // Without a stack carried over from the block walked before, its contents
                     // here are unknown.
                     if (!carried) tostop_ = 0;
                     bbidx_ = b;
                     // This is the block's entry set itself, not a copy. The stores of the second
                     // walk change it, so it tells the state at the current instruction and no
                     // longer that at block entry.
                     if (applying) current_ = blocks_[b].in;
                     for (int32_t k = 0; k < bb->n_code; ++k) {
                       index_ = k;
                       step(bb, bb->code[k]);
                     }
                     return true;
                   });
  }

  void step(bbattribute* bb, codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    switch (opc) {
      case OPC_ALOAD: push(kLocal, c->local); return;
      case OPC_ASTORE: store(bb, c); return;
      case OPC_NEW:
        // Only a resolved class with its pointer in word 5 is known; any other new object counts
        // as an ordinary value.
        if (!(c->op & CATTR_UNRESOLVED) && c->word[5]) push(kNew, -1, reinterpret_cast<jvm::ClassClass*>(uintptr_t(c->word[5])));
        else push(kOther);
        return;
      case OPC_CHECKCAST: cast(bb, c); return;
      case OPC_INSTANCEOF: instanceTest(bb, c); return;
      case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
        // The slots are flagged before the shuffle, so both the original and its copy carry the
        // flag. For OPC_DUPX1 at depth 3, from is 1 and slots 1 and 2 are marked.
        df_stack_shuffle(tos_, &tostop_, tosmax_, opc, [&](int32_t from) {
          for (int32_t i = from; i < tostop_; ++i) tos_[i].flag |= kCopied;
        });
        return;
      case OPC_STLD: {
        // The stored value stays on the stack; the local's classes are
        // not followed through it.
        if (tostop_ > 0) tos_[tostop_ - 1].flag |= kCopied;
        const int32_t t = track(c->local);
        // This can retag the stored value itself when it was loaded from the same local.
        for (int32_t i = 0; i < tostop_; ++i)
          if (tos_[i].itag == kLocal && tos_[i].value == c->local) tos_[i].itag = kOther;
        if (t < 0) return;
        const Transfer tr{int16_t(t), -1, 0};
        if (!apply_) record(bbidx_, tr);
        else apply(current_, tr);
        return;
      }
      default: effect(c, opc); return;
    }
  }

  // The stack effect of the instructions the walk does not look into.
  void effect(codeattribute* c, uint32_t opc) {
    switch (opc) {
      case OPC_OTHERS: {
        const uint32_t kind = opcodeKind(c->op);
        if (kind == OTHERS_OP_RETURN || kind == OTHERS_OP_RET) reset();
        return;
      }
      case OPC_ILOAD: case OPC_ICONST: case OPC_ACONST: case OPC_FLOAD: case OPC_FCONST: case OPC_IGETSTATIC:
      case OPC_FGETSTATIC: case OPC_AGETSTATIC: case OPC_SCONST: case OPC_ELOAD: case OPC_EALOAD:
        push(kOther);
        return;
      case OPC_LLOAD: case OPC_LCONST: case OPC_DLOAD: case OPC_DCONST: case OPC_LGETSTATIC: case OPC_DGETSTATIC:
        pushDouble();
        return;
      case OPC_ISTORE: case OPC_ICMP1: case OPC_FSTORE: case OPC_SWITCH: case OPC_MONITOR: case OPC_IPUTSTATIC:
      case OPC_FPUTSTATIC: case OPC_APUTSTATIC: case OPC_POP: case OPC_ESTORE: case OPC_EASTORE: case OPC_ACMP1:
      case OPC_ATHROW:
        drop(1);
        return;
      case OPC_LSTORE: case OPC_DSTORE: case OPC_LPUTSTATIC: case OPC_DPUTSTATIC: case OPC_POP2: drop(2); return;
      case OPC_IOP2: case OPC_FOP2: case OPC_FCMP2: case OPC_EADDR: case OPC_IALOAD: case OPC_FALOAD: case OPC_AALOAD:
        drop(2);
        push(kOther);
        return;
      // The drop comes first so that the two result slots find room even on a full stack.
      case OPC_LALOAD: case OPC_DALOAD: drop(2); pushDouble(); return;
      case OPC_IOP1: case OPC_FOP1: case OPC_IGETFIELD: case OPC_FGETFIELD: case OPC_AGETFIELD: case OPC_ARRAYLENGTH:
      case OPC_I2F: case OPC_F2I: case OPC_LDCTABLE: case OPC_NEWARRAY: case OPC_ANEWARRAY:
        drop(1);
        push(kOther);
        return;
      case OPC_LGETFIELD: case OPC_DGETFIELD: case OPC_I2L: case OPC_I2D: case OPC_F2L: case OPC_F2D:
        drop(1);
        pushDouble();
        return;
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: drop(3); return;
      // Array, index and the two halves of the value make four slots.
      case OPC_LASTORE: case OPC_DASTORE: drop(4); return;
      case OPC_ICMP2: case OPC_ACMP2: case OPC_IPUTFIELD: case OPC_FPUTFIELD: case OPC_APUTFIELD: drop(2); return;
      case OPC_LPUTFIELD: case OPC_DPUTFIELD: drop(3); return;
      case OPC_LOP2: case OPC_DOP2: drop(4); pushDouble(); return;
      case OPC_LOP15: drop(3); pushDouble(); return;
      case OPC_LOP1: case OPC_DOP1: case OPC_L2D: case OPC_D2L: drop(2); pushDouble(); return;
      case OPC_LCMP2: case OPC_DCMP2: drop(4); push(kOther); return;
      case OPC_L2I: case OPC_L2F: case OPC_D2I: case OPC_D2F: drop(2); push(kOther); return;
      case OPC_MULTIANEWARRAY: drop(c->operand2); push(kOther); return;
      case OPC_IINC: case OPC_GOTO: case OPC_SYNCENTER: case OPC_SYNCEXIT: case OPC_CHA_PATCH: return;
      case OPC_POPN: drop(c->operand); return;
      // The low byte of operand2 gives the number of slots the call consumes.
      case OPC_IINVOKE: case OPC_FINVOKE: case OPC_AINVOKE: drop(c->operand2 & 0xFF); push(kOther); return;
      case OPC_LINVOKE: case OPC_DINVOKE: drop(c->operand2 & 0xFF); pushDouble(); return;
      case OPC_VINVOKE: case OPC_ANYINVOKE: drop(c->operand2 & 0xFF); return;
      case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_FCMOVE_I: drop(4); push(kOther); return;
      case OPC_LCMOVE_I: case OPC_DCMOVE_I: drop(6); pushDouble(); return;
      // Emptying the stack on an opcode with no known effect gives up information instead of
      // keeping slots that may be wrong.
      default: reset(); return;  // returns, subroutine calls and anything else
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int16_t* tracked_ = nullptr;
  int32_t ntracked_ = 0;
  jvm::ClassClass* table_[kClasses] = {};
  // Starts at 1 because entry 0 is reserved for the unknown class; table_[0] stays null.
  int32_t nclasses_ = 1;
  BlockRecord* blocks_ = nullptr;
  uint64_t* current_ = nullptr;
  bool apply_ = false;
  Slot small_[64];
  Slot* tos_ = nullptr;
  int32_t tostop_ = 0, tosmax_ = 0, bbidx_ = 0, index_ = 0;
};

}  // namespace

int cf_main(methodinformation* minfo, dfa_attr* dfa) {
  if (df_environment_switch("DISABLE_CLASSFLOW", &gDisabled) != 0) return 0;
  // Return value 0 covers both a skipped and a completed pass.
  if (minfo->n_invoke <= 0 || minfo->nlocals == 0 || minfo->n_jsr_entry > 0 || minfo->maxstack == 0) return 0;
  // Two 8-byte sets per local and block: with 100 locals, 163 blocks need 260800 bytes and pass,
  // 164 need 262400 and do not. The limit also keeps blocks times locals at 16384 or below, so
  // tracked numbers fit int16_t.
  if (uint64_t(uint32_t(minfo->n_bb)) * uint32_t(minfo->nlocals) * 16 > kSetLimit) return 0;
  ClassFlow pass(minfo, dfa);
  return pass.run();
}

}  // namespace torvane
