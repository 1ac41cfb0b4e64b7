// Dataflow field privatisation on the bytecode form (see df_privatize.h).
#include "jit/torvane/optimiser/df_privatize.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/optimiser/df_abstract_stack.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Caches fields that a method reads repeatedly in extra local variables, so that later reads
// become local loads and some stores stay in the local until a later store reaches the field.
// ginfo works in rounds, and each round walks the blocks three times with one abstract stack: to
// build the field table, to derive per-block sets, and to rewrite the code. Between the second and
// third walk priv_solve runs dataflow problems over the blocks, with blocks that kill something
// split in two. Bit k of a Set means entry k of the current table, so sets lose their meaning when
// the next round collects again.
int gDisabled = -1;

using Set = uint64_t;
// Starting value of the must-problems, which intersect and shrink from here, and the kill set of
// an instruction after which no entry can be trusted.
constexpr Set kAll = ~Set(0);
// Entry 0 is the topmost bit, so a printed set reads left to right in table order: bitOf(3) is
// 0x1000000000000000. k has to lie in 0..63, because a wider shift is undefined; callers check
// local numbers before they ask.
inline Set bitOf(int32_t k) { return Set(0x8000000000000000ull) >> k; }
inline bool has(Set s, int32_t k) { return (s & bitOf(k)) != 0; }

// An objref of zero or more is the number of the local holding the object; the negative values
// mark accesses that have no such local.
constexpr int16_t STATIC_OBJREF = -1;
// Given to stores through a reference that is not a local. Such a store still gets a table entry,
// because it may change a field cached through some local.
constexpr int16_t UNKNOWN_OBJREF = -2;
constexpr int16_t NO_OBJREF = -3;  // a load through a reference that is not a local
// The low three bits of ftype are the type class that indexes kOpcTable and kThreshold; these high
// bits are flags beside it. 0x80000003, for example, is class 3 (long) taking two words.
constexpr uint32_t FTYPE_TWO_WORDS = 0x80000000u;
// The entry is read too seldom to deserve a local. It stays in the table for its stores, and
// decide and addCommand refuse to act on it.
constexpr uint32_t FTYPE_BELOW = 0x40000000u;
constexpr int32_t kMaxFields = 64;
constexpr int32_t kBuckets = 67;
// Chosen below and above real instruction indexes, so sorting commands by position puts
// block-start insertions first and block-end insertions last.
constexpr int32_t kStart = -1;           // a command at the block's start
constexpr int32_t kEnd = 0x7fffffff;     // a command at the block's end
constexpr int32_t kNone = -1;

// What is known of the value in a stack slot. TAG_LOCAL and TAG_CONST carry the local's number or
// the constant in value; TAG_FRESH is a newly made object or address and so never null.
enum : int32_t { TAG_OTHER = 1, TAG_LOCAL = 2, TAG_CONST = 3, TAG_FRESH = 4 };
// PRIV_CACHE fills the local from the field, PRIV_USECACHE turns a field load into a local load,
// PRIV_WRITETHRU keeps both field and local up to date, and PRIV_PUTCACHE stores into the local
// alone.
enum : int16_t { PRIV_CACHE = 0, PRIV_USECACHE = 1, PRIV_WRITETHRU = 2, PRIV_PUTCACHE = 3 };
enum Mode { COLLECT, LOCAL_SETS, TRANSFORM };

// Load, store, getfield, putfield, getstatic, putstatic per type class.
const uint16_t kOpcTable[5][6] = {
    {OPC_ILOAD, OPC_ISTORE, OPC_IGETFIELD, OPC_IPUTFIELD, OPC_IGETSTATIC, OPC_IPUTSTATIC},
    {OPC_FLOAD, OPC_FSTORE, OPC_FGETFIELD, OPC_FPUTFIELD, OPC_FGETSTATIC, OPC_FPUTSTATIC},
    {OPC_ALOAD, OPC_ASTORE, OPC_AGETFIELD, OPC_APUTFIELD, OPC_AGETSTATIC, OPC_APUTSTATIC},
    {OPC_LLOAD, OPC_LSTORE, OPC_LGETFIELD, OPC_LPUTFIELD, OPC_LGETSTATIC, OPC_LPUTSTATIC},
    {OPC_DLOAD, OPC_DSTORE, OPC_DGETFIELD, OPC_DPUTFIELD, OPC_DGETSTATIC, OPC_DPUTSTATIC},
};
// Minimum weighted reads by type class: floats and doubles are never cached.
const int32_t kThreshold[5] = {3, INT_MAX, 2, 4, INT_MAX};
// The type class of the field opcodes (I, L, F, D, A in opcode order).
const uint32_t kTypeWord[5] = {0, 0x80000003u, 1, 0x80000004u, 2};

// One word of the abstract stack. block and index name the instruction that produced it, which
// lets rewrite remove the load of an object reference once the field access it fed is gone. itype
// is 0 for a one-word value and 1 for each half of a two-word value.
struct Slot {
  int32_t itag, itype, value, block, index, flag;  // flag bit 0: copied by a stack shuffle
};

// One field reached through one reference: the same field through locals 0 and 3 gives two
// entries. nread is weighted by loop depth while nput is a plain count, and cachelocal stays -1
// until cacheLocal hands out a number.
struct priv_field {
  uint16_t cpindex;
  int16_t objref;
  uint32_t key;
  int32_t nread;
  int32_t nput;
  int32_t priority;
  jvm::ClassClass* clazz;
  jvm::fieldblock* fb;
  uint32_t ftype;
  int32_t cachelocal;
};

// Per-block sets of the dataflow problems. gen_ant holds reads before a kill, avail_loc accesses
// still valid at the block's end, gen_put stores before the first kill of stores and put_loc
// stores after the last. last_kill is the index of the last killing instruction, with which decide
// compares a store's position.
struct priv_df {
  Set gen_ant, kill_ant, in_ant, out_ant, in_early, out_early, earliest, avail_loc, in_later, out_later, latest;
  Set in_isolated, out_isolated, OPT, REDN, in_OPT, out_OPT, gen_put, kill_put, in_put, out_put, put_loc;
  Set or_in_put, or_out_put, put_OPT;
  int32_t last_kill;
};

// split_bb links a block with its split part in both directions, and 0 means there is none. The
// part before and at the last kill keeps the old number; the part after it gets a number from n_bb
// upwards and exists only in these tables, never in bb_table.
struct priv_bbinfo {
  std::vector<int32_t> bwd, fwd;
  int32_t split_bb;
};

// One edit of a block, recorded during the walk and applied by rewrite at the block's end.
// position is an index into the code as it was before the edits, and objref_bbidx is -1 when no
// object reference is involved.
struct priv_cmd {
  int16_t bitnum;
  int16_t command;
  int32_t position;
  int32_t objref_bbidx;
  int32_t objref_idx;
  int32_t local;
};

// These range tests rely on the five type variants of each access having consecutive opcodes, in
// the order I, L, F, D, A.
bool isGetField(uint32_t opc) { return opc >= OPC_IGETFIELD && opc <= OPC_AGETFIELD; }
bool isPutField(uint32_t opc) { return opc >= OPC_IPUTFIELD && opc <= OPC_APUTFIELD; }
bool isGetStatic(uint32_t opc) { return opc >= OPC_IGETSTATIC && opc <= OPC_AGETSTATIC; }
bool isPutStatic(uint32_t opc) { return opc >= OPC_IPUTSTATIC && opc <= OPC_APUTSTATIC; }
// I, L, F, D, A in the order of the field opcodes.
uint32_t fieldTypeIndex(uint32_t opc) {
  // The result is an offset in opcode order (0 int, 1 long, 2 float, 3 double, 4 reference), not
  // the type class; kTypeWord translates, for example offset 4 to class 2.
  if (isGetField(opc)) return opc - OPC_IGETFIELD;
  if (isPutField(opc)) return opc - OPC_IPUTFIELD;
  if (isGetStatic(opc)) return opc - OPC_IGETSTATIC;
  return opc - OPC_IPUTSTATIC;
}
// The last instruction of a block that code added at its end goes before.
bool endsBlock(const codeattribute* c, bool returnsToo) {
  switch (Get_OPC(c->op)) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2: case OPC_IRETURN: case OPC_LRETURN:
    case OPC_FRETURN: case OPC_DRETURN: case OPC_ARETURN: case OPC_SWITCH: case OPC_ATHROW: case OPC_GOTO:
    case OPC_CHA_PATCH:
      return true;
    case OPC_OTHERS: return returnsToo && opcodeKind(c->op) == OTHERS_OP_RETURN;
    default: return false;
  }
}

// Null when either of the two top bits of the opcode word is set. Callers must handle null as a
// field they cannot identify, which may run an initialiser when it is resolved.
jvm::fieldblock* fieldOf(const codeattribute* c) {
  if (c->op & 0xC0000000u) return nullptr;
  return reinterpret_cast<jvm::fieldblock*>(uintptr_t(c->word[5]));
}
bool classInitialised(const jvm::fieldblock* fb) { return (fb->clazz->flags & jvm::CCF_Initialized) != 0; }

class ginfo {
 public:
  // localsUsed can exceed minfo->nlocals, and the larger of the two is where cache locals begin,
  // so they overlap nothing the code already uses. weights_ starts at 0, which priv_block_weight
  // reads as not yet computed.
  ginfo(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {
    tosmax_ = minfo->maxstack;
    ensureRoom();
    nlocalsAtStart_ = std::max(minfo->nlocals, localsUsed());
    weights_.assign(size_t(minfo->n_bb), 0);
    const bool isStatic = (minfo->mb_back_chain->fb.access & jvm::ACC_STATIC) != 0;
    // Only when local 0 names the receiver throughout the method may a load through it be placed
    // where the code had none; a static method or a store into local 0 rules that out.
    receiverKept_ = !isStatic && !storesLocalZero();
  }

  ginfo(const ginfo&) = delete;
  ginfo& operator=(const ginfo&) = delete;

  void run() {
    // A further round runs only when transform reports a cached reference that another field load
    // dereferences at once. That reference now comes from a local, so the next collection can
    // enter the second field under that local instead of passing over it.
    for (int iteration = 0; iteration < 3; ++iteration) {
      nbb_ = minfo_->n_bb;
      if (priv_collect_fields() == 0) break;
      // Sized for the split blocks as well and zeroed afresh, since the previous round's sets
      // refer to a table that has just been rebuilt. priv_collect_fields must come first because
      // it sets max_nbb_.
      df_.assign(size_t(max_nbb_), priv_df{});
      bbinfo_.assign(size_t(max_nbb_), priv_bbinfo{});
      if (priv_local_sets() == 0) break;
      priv_solve();
      if (tracing()) {
        dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
        dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
        priv_dump_sets();
      }
      if (transform() == 0) break;
    }
    if (n_newlocals_ > 0) {
      dfa_->flags &= ~DFA_ARRAYINFO;
      // Has to run before dfa_->nlocals grows, because the renumbering takes its old value as the
      // boundary between the method's own locals and those the optimiser added.
      renumberLocals();
      dfa_->nlocals += n_newlocals_;
      minfo_->nlocals = nlocalsAtStart_ + n_newlocals_;
      if (tracing()) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    }
  }

 private:
  // ------------------------------------------------------------ tracing
  bool tracing() const {
    return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  template <typename... A>
  void trace(const char* format, A... args) {
    if (tracing()) jit_fprintf(minfo_->channels[CH_DEBUG], format, args...);
  }
  const char* priv_bits_string(Set s) {
    // The text lives in one static buffer that the next call overwrites, so two sets must not be
    // formatted in one trace call. 64 digits, 7 separators and the terminator take 72 of the 73
    // bytes.
    static char text[64 + 8 + 1];
    char* p = text;
    const int32_t n = std::min(n_fieldtable_, kMaxFields);
    for (int32_t k = 0; k < n; ++k) {
      if (k > 0 && k % 8 == 0) *p++ = ' ';
      *p++ = has(s, k) ? '1' : '0';
    }
    *p = 0;
    return text;
  }
  void priv_dump_field(const priv_field& f) {
    if (!tracing()) return;
    FILE* s = minfo_->channels[CH_DEBUG];
    jit_fprintf(s, "(%2d %3d %08x %08x) %4d,%2d (%5d)", f.objref, f.cpindex, f.key, f.ftype, f.nread, f.nput,
                f.priority);
    if (f.fb) {
      if (f.objref == STATIC_OBJREF)
        jit_fprintf(s, " [     %s(%s) (%s)]", f.fb->name, f.fb->signature, f.fb->clazz->name);
      else
        jit_fprintf(s, " [ %3d %s(%s) (%s)]", int(f.fb->u.offset), f.fb->name, f.fb->signature, f.fb->clazz->name);
    }
    jit_fprintf(s, "\n");
  }

  // ------------------------------------------------------------ the stack
  void reset() { tostop_ = 0; }
  // Up to 64 slots the stack is the walk's own array; a deeper one comes
  // from the method's local work pool (released with it), the slots in use
  // carried over when the transformation deepens the stack.
  void ensureRoom() {
    // Called again whenever tosmax_ grows. Only slots below tostop_ are carried over, because
    // those above hold nothing.
    if (tosmax_ <= capacity_) return;
    auto* slots = static_cast<Slot*>(wmem_alloc(minfo_->wsid_local, uint32_t(tosmax_) * sizeof(Slot)));
    std::copy(stack_, stack_ + tostop_, slots);
    stack_ = slots;
    capacity_ = tosmax_;
  }
  // Records the current block and instruction as the producer, so bbidx_ and index_ must be up to
  // date before an instruction is stepped.
  void push(int32_t tag, int32_t value = -1) {
    df_stack_push(stack_, &tostop_, tosmax_, Slot{tag, 0, value, bbidx_, index_, 0});
  }
  void pushDouble(int32_t tag = TAG_OTHER) {
    df_stack_check(tostop_, tosmax_);
    // Both words must fit: with tosmax_ 4 and tostop_ 3 the test 4 >= 4 holds and the stack is
    // forgotten, while tostop_ 2 leaves room. An empty stack only means that nothing is known, so
    // later pops answer null.
    if (tostop_ + 1 >= tosmax_) {
      reset();
      return;
    }
    stack_[size_t(tostop_++)] = Slot{tag, 1, -1, bbidx_, index_, 0};
    stack_[size_t(tostop_++)] = Slot{tag, 1, 0, bbidx_, index_, 0};
  }
  // The popped slot, valid until the next push; none when nothing is known.
  Slot* pop() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ < 1) return nullptr;
    Slot* s = &stack_[size_t(--tostop_)];
    // Half of a two-word value where a single word was expected means the model no longer matches
    // the code. The whole stack is dropped, as no other slot can be relied on either.
    if (s->itype != 0) {
      trace("PRIV: PopSingle ??? %s bbidx:%d idx:%d itype != tt_single\n", minfo_->mb_back_chain->fb.name, bbidx_,
            index_);
      reset();
      return nullptr;
    }
    return s;
  }
  void pop2() {
    df_stack_check(tostop_, tosmax_);
    // Takes two words without looking at their types, and leaves an empty stack when fewer are
    // known.
    tostop_ = tostop_ >= 2 ? tostop_ - 2 : 0;
  }
  Slot* popN(int32_t n) { return df_stack_pop_words(stack_, &tostop_, tosmax_, n, 0); }
  void drop(int32_t n) {
    df_stack_check(tostop_, tosmax_);
    tostop_ = std::max(0, tostop_ - n);
  }

  // ------------------------------------------------------------ the walks
  // The first local above every local the code uses: cache locals go
  // there, above locals that code inlined into loops may use beyond the
  // method's count.
  int32_t localsUsed() const {
    // Only blocks 1 to n_bb - 2 are scanned. A two-word load of local 5 also occupies local 6, so
    // it raises the result to 7.
    int32_t top = 0;
    for (int32_t b = 1; b < minfo_->n_bb - 1; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      for (int32_t k = 0; k < bb->n_code; ++k) {
        const codeattribute* c = bb->code[k];
        const uint32_t opc = Get_OPC(c->op);
        const uint32_t kind = opcodeKind(c->op);
        switch (opc) {
          case OPC_LLOAD: case OPC_DLOAD: case OPC_LSTORE: case OPC_DSTORE: top = std::max(top, c->local + 2); break;
          case OPC_STLD: top = std::max(top, c->local + ((kind == 7 || kind == 11) ? 2 : 1)); break;
          case OPC_ILOAD: case OPC_FLOAD: case OPC_ALOAD: case OPC_ISTORE: case OPC_FSTORE: case OPC_ASTORE:
          case OPC_IINC: case OPC_EALOAD: case OPC_EASTORE:
            top = std::max(top, c->local + 1);
            break;
          case OPC_ELOAD: case OPC_ESTORE: top = std::max(top, int32_t(c->operand2) + 1); break;
          case OPC_OTHERS:
            if (kind == OTHERS_OP_RET) top = std::max(top, c->local + 1);
            break;
          default: break;
        }
      }
    }
    return top;
  }

  // Stores into local 0 make it no longer name the receiver.
  bool storesLocalZero() const {
    for (int32_t b = 1; b < minfo_->n_bb - 1; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      for (int32_t k = 0; k < bb->n_code; ++k) {
        const codeattribute* c = bb->code[k];
        const uint32_t opc = Get_OPC(c->op);
        if ((opc == OPC_ASTORE || opc == OPC_ISTORE || opc == OPC_FSTORE || opc == OPC_LSTORE ||
             opc == OPC_DSTORE || opc == OPC_STLD) && c->local == 0)
          return true;
      }
    }
    return false;
  }

  // Walks the blocks in depth-first order with the abstract stack; an
  // instruction the walk does not know is an internal error.
  template <typename Begin, typename End>
  void walk(Mode mode, Begin begin, End end) {
    mode_ = mode;
    // mode_ selects what the helpers called by step do, so the model of the stack is written once
    // for the three walks. A change to an opcode's stack effect therefore affects all of them.
    reset();
    df_walk_blocks(minfo_, [&](int32_t b) { return minfo_->bb_table[b]->n_bwd_entry; },
                   [&](int32_t b, bbattribute* bb, bool carried) {
                     const bool transfer = (bb->attr2 & BBATTR2_TRANSFER_POINT) != 0;
                     // At a transfer point the stack is forgotten even if the state was carried
                     // over, but nonnull_ survives, since it speaks of locals and not of stack
                     // words.
                     if (!carried || transfer) reset();
                     // With nothing carried over, the one local known not to be null is the
                     // receiver's, and only when no store replaces it.
                     if (!carried) nonnull_ = receiverKept_ ? bitOf(0) : 0;
                     bbidx_ = b;
                     bb_ = bb;
                     begin(b, bb, transfer);
                     for (int32_t i = 0; i < bb->n_code; ++i) {
                       index_ = i;
                       step(bb, i);
                     }
                     end(b, bb);
                     return true;
                   });
  }

  void step(bbattribute* bb, int32_t i) {
    codeattribute* c = bb->code[i];
    const uint32_t opc = Get_OPC(c->op);
    switch (opc) {
      case OPC_OTHERS: {
        const uint32_t kind = opcodeKind(c->op);
        // The collection passes over a sub-operation it does not know; the
        // later walks stop there.
        if (kind == OTHERS_OP_RETURN || kind == OTHERS_OP_RET) reset();
        else if (kind == 3) exceptionPoint();
        else if (kind != OTHERS_OP_BREAKPOINT && kind != OTHERS_OP_NOP && mode_ != COLLECT) {
          trace("Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(kind));
          jit_internal_error("a known sub-operation of OPC_OTHERS", __FILE__, __LINE__);
        }
        return;
      }
      // The local's number travels with the value. This is how fieldAccess later learns through
      // which local an object was reached.
      case OPC_ILOAD: case OPC_ALOAD: push(TAG_LOCAL, c->local); return;
      case OPC_ICONST: case OPC_ACONST: push(TAG_CONST, int32_t(c->q.imm)); return;
      case OPC_FLOAD: case OPC_FCONST: case OPC_SCONST: case OPC_ELOAD: case OPC_EALOAD: push(TAG_OTHER); return;
      case OPC_LLOAD: case OPC_LCONST: case OPC_DLOAD: case OPC_DCONST: pushDouble(); return;
      case OPC_NEW: {
        // A class not initialised yet runs its initialiser here.
        const auto* k = reinterpret_cast<const jvm::ClassClass*>(uintptr_t(c->word[5]));
        // The kill stands before the push because an initialiser may store into fields, after
        // which neither cached values nor deferred stores may be carried on.
        if ((c->op & CATTR_UNRESOLVED) || !k || !(k->flags & jvm::CCF_Initialized)) killAll(c);
        push(TAG_FRESH);
        exceptionPoint();
        return;
      }
      case OPC_NEWARRAY: case OPC_ANEWARRAY: {
        const Slot* n = pop();
        // A length that is a known constant of zero or more cannot raise the negative-size
        // exception. The slot is examined before the push below overwrites it.
        const bool sized = n && n->itag == TAG_CONST && n->value >= 0;
        push(TAG_FRESH);
        if (!sized) exceptionPoint();
        return;
      }
      case OPC_MULTIANEWARRAY: drop(c->operand2); push(TAG_FRESH); exceptionPoint(); return;
      case OPC_EADDR: {
        drop(1);
        dereference(c, pop());
        push(TAG_FRESH);
        exceptionPoint();
        return;
      }
      case OPC_ISTORE: case OPC_FSTORE: pop(); localStore(c->local, 1, nullptr, false); return;
      case OPC_ESTORE: pop(); localStore(c->operand2, 1, nullptr, false); return;
      case OPC_EASTORE: pop(); localStore(c->local, 1, nullptr, false); return;
      case OPC_ASTORE: {
        Slot* v = pop();
        // The slot is copied because localStore needs its tag; when the stack knows nothing, an
        // untagged value stands in and the local loses its non-null mark.
        const Slot value = v ? *v : Slot{TAG_OTHER, 0, -1, -1, -1, 0};
        localStore(c->local, 1, &value, true);
        return;
      }
      case OPC_LSTORE: case OPC_DSTORE: pop2(); localStore(c->local, 2, nullptr, false); return;
      // No pop here: the instruction stores and leaves the value, so its slot keeps the earlier
      // producer.
      case OPC_STLD: localStore(c->local, 1, nullptr, false); return;  // the value stays on the stack
      case OPC_IOP2: {
        // The divisor is on top and so comes off first. Division by the constant 4 is no exception
        // point, while division by an unknown value or a known zero is.
        const Slot* d = pop();
        const bool divides = c->operand == SUBOP_DIV || c->operand == SUBOP_REM;
        const bool safe = d && d->itag == TAG_CONST && d->value != 0;
        drop(1);
        push(TAG_OTHER);
        if (divides && !safe) exceptionPoint();
        return;
      }
      case OPC_LOP2: {
        drop(4);
        pushDouble();
        // Long division counts as an exception point whatever its divisor, because two-word slots
        // carry no constant value.
        if (c->operand == SUBOP_DIV || c->operand == SUBOP_REM) exceptionPoint();
        return;
      }
      case OPC_FOP2: drop(2); push(TAG_OTHER); exceptionPoint(); return;
      case OPC_FCMP2: drop(2); push(TAG_OTHER); return;
      case OPC_DOP2: drop(4); pushDouble(); return;
      case OPC_LOP15: drop(3); pushDouble(); return;
      case OPC_LCMP2: case OPC_DCMP2: drop(4); push(TAG_OTHER); return;
      case OPC_IOP1: case OPC_FOP1: case OPC_I2F: case OPC_F2I: case OPC_LDCTABLE: case OPC_INSTANCEOF:
        drop(1);
        push(TAG_OTHER);
        return;
      case OPC_I2L: case OPC_I2D: case OPC_F2L: case OPC_F2D: drop(1); pushDouble(); return;
      case OPC_L2I: case OPC_L2F: case OPC_D2I: case OPC_D2F: drop(2); push(TAG_OTHER); return;
      case OPC_LOP1: case OPC_DOP1: case OPC_L2D: case OPC_D2L: drop(2); pushDouble(); return;
      case OPC_ICMP1: case OPC_ACMP1: case OPC_SWITCH: case OPC_POP: drop(1); return;
      case OPC_ICMP2: case OPC_ACMP2: case OPC_POP2: drop(2); return;
      case OPC_IALOAD: case OPC_FALOAD: case OPC_AALOAD: case OPC_LALOAD: case OPC_DALOAD: {
        drop(1);
        dereference(c, pop());
        (opc == OPC_LALOAD || opc == OPC_DALOAD) ? pushDouble() : push(TAG_OTHER);
        // Both attributes are needed to rule out an exception: one covers the null check, the
        // other the index check.
        if ((c->op & (CATTR_NO_NULLCHECK | CATTR_NO_BOUNDCHECK)) != (CATTR_NO_NULLCHECK | CATTR_NO_BOUNDCHECK))
          exceptionPoint();
        return;
      }
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: case OPC_LASTORE: case OPC_DASTORE: {
        // The words above the array reference are the value and the index: 2 + 1 for long and
        // double, 1 + 1 otherwise. What remains on top is the reference to dereference.
        drop((opc == OPC_LASTORE || opc == OPC_DASTORE) ? 3 : 2);
        dereference(c, pop());
        // A reference store also checks the element type at run time and can raise for that, so
        // the two attributes do not exempt it.
        if (opc == OPC_AASTORE ||
            (c->op & (CATTR_NO_NULLCHECK | CATTR_NO_BOUNDCHECK)) != (CATTR_NO_NULLCHECK | CATTR_NO_BOUNDCHECK))
          exceptionPoint();
        return;
      }
      case OPC_ARRAYLENGTH:
        dereference(c, pop());
        push(TAG_OTHER);
        if (!(c->op & CATTR_NO_NULLCHECK)) exceptionPoint();
        return;
      case OPC_CHECKCAST: {
        // The value stays on the stack: a cast proves nothing of a local.
        if (mode_ == COLLECT && tostop_ > 0) {
          const Slot& s = stack_[size_t(tostop_ - 1)];
          if (s.itag == TAG_FRESH || (s.itag == TAG_LOCAL && s.value >= 0 && s.value < 64 && has(nonnull_, s.value)))
            c->op |= CATTR_NO_NULLCHECK;
        }
        exceptionPoint();
        return;
      }
      // Other threads' writes become visible on entering a monitor, and this thread's must be
      // visible on leaving it, so no cached value or deferred store may cross it.
      case OPC_MONITOR: drop(1); killAll(c); return;
      case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
      case OPC_ANYINVOKE: {
        // popN returns the deepest word taken, which for a call with a receiver is the receiver;
        // it must be used before the result is pushed over it.
        Slot* r = popN(int32_t(c->operand2 & 0xFF));
        codeattribute* self = c;
        if (NullCheck_HasReceiver(&self)) dereference(c, r);
        // The callee may read or write any field, so the call ends the life of cached values and
        // of stores held back in a local.
        killAll(c);
        if (opc == OPC_LINVOKE || opc == OPC_DINVOKE) pushDouble();
        else if (opc != OPC_VINVOKE && opc != OPC_ANYINVOKE) push(TAG_OTHER);
        return;
      }
      case OPC_SYNCENTER: case OPC_SYNCEXIT: killAll(c); return;
      case OPC_POPN: {
        Slot* r = popN(int32_t(c->operand));
        if (opcodeKind(c->op) != 0) dereference(c, r);
        // A null check of a reference known not to be null goes, with the
        // load or duplicate that gave it the reference.
        if (mode_ == COLLECT && c->operand == 1 && opcodeKind(c->op) != 0 && (c->op & CATTR_NO_NULLCHECK) && i > 0) {
          const uint32_t before = Get_OPC(bb->code[i - 1]->op);
          if (before == OPC_ALOAD || before == OPC_DUP) {
            nop(bb->code[i - 1]);
            nop(c);
            return;
          }
        }
        exceptionPoint();
        return;
      }
      case OPC_IRETURN: case OPC_LRETURN: case OPC_FRETURN: case OPC_DRETURN: case OPC_ARETURN: case OPC_ATHROW:
        reset();
        return;
      case OPC_DUP:
        // Rewritten only in the first walk, so that the second and third see the same code. With
        // its own load, each consumer's reference has its own producer, which can later be removed
        // without harming the other.
        if (mode_ == COLLECT && i > 0) {
          const codeattribute* before = bb->code[i - 1];
          if (isSimpleLoad(before)) {
            // A second load serves the second consumer.
            *c = *before;
            // The instruction is now a load, so it is stepped again and pushes a slot with this
            // index as its producer.
            step(bb, i);
            return;
          }
        }
        [[fallthrough]];
      case OPC_DUPX1:
        // With a at index 5, b at 6 and the dup at 7, the code becomes b, a, b and the stack holds
        // b from 5, a from 6 and b from 7. The room check is needed because the third slot is
        // written directly, without push.
        if (opc == OPC_DUPX1 && mode_ == COLLECT && i > 1 && isSimpleLoad(bb->code[i - 2]) &&
            isSimpleLoad(bb->code[i - 1]) && tostop_ >= 2 && tostop_ < tosmax_) {
          // (a, b, dup_x1) becomes (b, a, b): three loads, each its slot's
          // producer.
          const codeattribute a = *bb->code[i - 2];
          const codeattribute b = *bb->code[i - 1];
          *bb->code[i - 2] = b;
          *bb->code[i - 1] = a;
          *c = b;
          Slot sa = stack_[size_t(tostop_ - 2)], sb = stack_[size_t(tostop_ - 1)];
          sb.index = i - 2;
          sa.index = i - 1;
          stack_[size_t(tostop_ - 2)] = sb;
          stack_[size_t(tostop_ - 1)] = sa;
          sb.index = i;
          stack_[size_t(tostop_++)] = sb;
          return;
        }
        [[fallthrough]];
      case OPC_DUP2: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
        // Marks the words the shuffle produced or moved as copies. The instruction that made a
        // copied reference feeds more than one consumer, so addCommand must not let it be removed.
        df_stack_shuffle(stack_, &tostop_, tosmax_, opc, [&](int32_t from) {
          for (int32_t k = from; k < tostop_; ++k) stack_[size_t(k)].flag |= 1;
        });
        return;
      case OPC_IINC: case OPC_GOTO: case OPC_CHA_PATCH: return;
      case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_FCMOVE_I: drop(4); push(TAG_OTHER); return;
      case OPC_LCMOVE_I: case OPC_DCMOVE_I: drop(6); pushDouble(); return;
      default:
        if (isGetField(opc) || isPutField(opc) || isGetStatic(opc) || isPutStatic(opc)) {
          fieldAccess(c, opc);
          return;
        }
        trace("%d\n", int(opc));
        jit_internal_error("an opcode known to the field walk", __FILE__, __LINE__);
    }
  }

  static bool isSimpleLoad(const codeattribute* c) {
    // These loads have no side effect, cannot raise and give one word, so executing one a second
    // time in place of a duplicate yields the same value.
    const uint32_t opc = Get_OPC(c->op);
    return opc == OPC_ILOAD || opc == OPC_ICONST || opc == OPC_FLOAD || opc == OPC_ALOAD;
  }

  // The object reference of an access is dereferenced: later accesses
  // through the same local know it is not null.
  void dereference(codeattribute* c, const Slot* s) {
    // Runs in the first walk only; the attribute stays on the instruction for the later ones. Of
    // two accesses through local 3 with no store into it between, the first keeps its null check
    // and puts 3 into nonnull_, and the second is marked as needing none.
    if (mode_ != COLLECT || !s) return;
    if (s->itag == TAG_FRESH) {
      c->op |= CATTR_NO_NULLCHECK;
    } else if (s->itag == TAG_LOCAL && s->value >= 0 && s->value < 64) {
      if (has(nonnull_, s->value)) c->op |= CATTR_NO_NULLCHECK;
      else nonnull_ |= bitOf(s->value);
    }
  }

  // A store into a local changes which object the entries keyed by that local mean. A two-word
  // store into local 4 affects entries of locals 4 and 5; entries of statics have a negative
  // objref and never match.
  void localStore(int32_t n, int32_t width, const Slot* value, bool reference) {
    switch (mode_) {
      case COLLECT:
        for (int32_t k = n; k < n + width; ++k) {
          if (k < 0 || k >= 64) continue;
          // Storing a fresh object, or a local already known not to be null, passes the knowledge
          // on to the target. Storing anything else withdraws it.
          const bool keeps = reference && k == n && value &&
                             (value->itag == TAG_FRESH ||
                              (value->itag == TAG_LOCAL && value->value >= 0 && value->value < 64 &&
                               has(nonnull_, value->value)));
          nonnull_ = keeps ? (nonnull_ | bitOf(k)) : (nonnull_ & ~bitOf(k));
        }
        return;
      case LOCAL_SETS:
        for (int32_t e = 0; e < n_fieldtable_; ++e)
          if (fields_[size_t(e)].objref >= n && fields_[size_t(e)].objref < n + width) killEntry(e);
        return;
      case TRANSFORM:
        for (int32_t e = 0; e < n_fieldtable_; ++e)
          if (fields_[size_t(e)].objref >= n && fields_[size_t(e)].objref < n + width) {
            // The pending position has to go too: it points at a load made through the old
            // reference, and caching from it would give the new object the old one's field.
            pending_[size_t(e)] = kNone;
            cache_ &= ~bitOf(e);
          }
        return;
    }
  }

  // The entry is dead for loads and for stores from this instruction on. The avail and put bits
  // are cleared so that only accesses after the last kill remain in them.
  void killEntry(int32_t k) {
    D_->kill_ant |= bitOf(k);
    D_->kill_put |= bitOf(k);
    D_->avail_loc &= ~bitOf(k);
    D_->put_loc &= ~bitOf(k);
    D_->last_kill = index_;
  }
  void exceptionPoint() {
    // Only the store sets are killed. An exception leaves cached values valid, but a handler or
    // caller could observe a field whose store had been held back, so stores may not be delayed
    // across this point.
    if (mode_ == LOCAL_SETS) {
      D_->kill_put = kAll;
      D_->put_loc = 0;
      D_->last_kill = index_;
    } else if (mode_ == TRANSFORM) {
      raised_ = true;
    }
  }
  void forgetAll() {
    std::fill(pending_.begin(), pending_.end(), kNone);
    cache_ = 0;
  }
  // Stronger than exceptionPoint: loads are killed as well, because the field itself may have been
  // changed.
  void killAll(const codeattribute* c) {
    if (mode_ == LOCAL_SETS) {
      D_->kill_ant = kAll;
      D_->avail_loc = 0;
      exceptionPoint();
    } else if (mode_ == TRANSFORM) {
      if (Get_OPC(c->op) == OPC_MONITOR && !(c->op & CATTR_NO_NULLCHECK)) raised_ = true;
      forgetAll();
    }
  }

  void fieldAccess(codeattribute* c, uint32_t opc) {
    const bool isStatic = isGetStatic(opc) || isPutStatic(opc);
    const bool store = isPutField(opc) || isPutStatic(opc);
    const uint32_t t = fieldTypeIndex(opc);
    const bool two = t == 1 || t == 3;
    jvm::fieldblock* fb = fieldOf(c);
    Slot ref{0, 0, -1, -1, -1, 0};
    bool haveRef = false;
    // The value lies above the object reference and must come off first.
    if (store) two ? pop2() : (void)pop();
    if (!isStatic) {
      Slot* r = pop();
      dereference(c, r);
      // Copied out of the stack because the pointer is good only until the next push.
      if (r) ref = *r, haveRef = true;
    }
    int16_t objref = STATIC_OBJREF;
    if (!isStatic) {
      // priv_field keeps the reference in 16 bits, so a local numbered 0x7fff or higher is treated
      // as unknown.
      if (haveRef && ref.itag == TAG_LOCAL && ref.value >= 0 && ref.value < 0x7fff) objref = int16_t(ref.value);
      else objref = store ? UNKNOWN_OBJREF : NO_OBJREF;
    }
    switch (mode_) {
      case COLLECT: collectAccess(c, fb, objref, store, isStatic, t); break;
      case LOCAL_SETS: localAccess(c, fb, objref, store, isStatic); break;
      case TRANSFORM: transformAccess(c, fb, objref, store, isStatic, haveRef ? &ref : nullptr); break;
    }
    // Pushed last, so that the result's slot names this access as its producer and the reference
    // has been dealt with before its slot is reused.
    if (!store) two ? pushDouble() : push(TAG_OTHER);
  }

  // ------------------------------------------------------------ the field table
  // Higher priority first; of equal priority, the lower objref.
  static bool priv_compare_fields(const priv_field& a, const priv_field& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.objref < b.objref;
  }
  static uint32_t priv_field_key(const jvm::fieldblock* fb, int16_t objref) {
    // Mixes the first two characters of name and signature with the offset, or for a static with
    // the field block's address. For instance fields the reference is left out on purpose: the
    // same field through two locals gets equal keys and so shares a bucket, on which the alias
    // table depends.
    const auto* n = reinterpret_cast<const uint8_t*>(fb->name);
    const auto* s = reinterpret_cast<const uint8_t*>(fb->signature);
    const uint32_t v = objref == STATIC_OBJREF ? uint32_t(uintptr_t(fb)) : fb->u.offset;
    return (uint32_t(uint8_t(n[0] - 'A')) << 26) ^ (uint32_t(uint8_t(n[1] - 'A')) << 20) ^
           (uint32_t(uint8_t(s[0] - 'A')) << 14) ^ (uint32_t(uint8_t(s[1] - 'A')) << 8) ^ (v >> 2);
  }
  static bool sameField(const priv_field& f, const jvm::fieldblock* fb, int16_t objref, uint32_t key) {
    // The key alone is only a hash, so the reference and the exact field are compared as well.
    if (f.key != key || f.objref != objref) return false;
    return objref == STATIC_OBJREF ? f.fb == fb : f.fb->u.offset == fb->u.offset;
  }

  int16_t priv_block_weight(int32_t b, const bbattribute* bb) {
    // Each block is weighed once, and the result serves the later rounds too.
    if (b < int32_t(weights_.size()) && weights_[size_t(b)] != 0) return weights_[size_t(b)];
    int32_t w = 1;
    if ((bb->attr & BBATTR_WITHIN_LOOP) && bb->loop_id >= 0 && bb->loop_id < minfo_->n_loops) {
      loopinformation* loop = minfo_->loop_table[bb->loop_id];
      if (loop->attr & LOOPINFO_INVALID) {
        w = 10;
      } else {
        // Ten per loop level. With a nest_level of 3 in the loop and 1 in the block, d is 2 and
        // the weight 100; the top block of that level counts one level less and gets 10. At d = 5
        // the product stops at 100000 and is capped to 32767.
        int32_t d = loop->nest_level - bb->nest_level;
        const loopattribute* level =
            bb->nest_level >= 0 && bb->nest_level < loop->nest_level ? loop_attribute_of_level(loop, bb->nest_level)
                                                                      : nullptr;
        if (level && level->top == b) --d;
        w = 1;
        for (int32_t k = 0; k < d && w < 32767; ++k) w *= 10;
        if (get_outside_loop(minfo_, b)) w *= 10;
      }
    }
    const int16_t weight = int16_t(std::min(w, 32767));
    if (b < int32_t(weights_.size())) weights_[size_t(b)] = weight;
    return weight;
  }

  void priv_enter_field(int16_t objref, jvm::fieldblock* fb, bool store, int32_t b, const bbattribute* bb, uint32_t type) {
    const uint32_t key = priv_field_key(fb, objref);
    // Stores are counted without regard to loops: what matters of them is that they exist, not how
    // often they run.
    const int32_t weight = store ? 0 : priv_block_weight(b, bb);
    for (priv_field& f : fields_)
      if (sameField(f, fb, objref, key)) {
        if (store) ++f.nput;
        else f.nread += weight;
        return;
      }
    priv_field f{};
    f.cpindex = 0;
    f.objref = objref;
    f.key = key;
    f.nread = store ? 0 : weight;
    f.nput = store ? 1 : 0;
    f.clazz = bb->mcontext ? bb->mcontext->fb.clazz : minfo_->mb_back_chain->fb.clazz;
    f.fb = fb;
    f.ftype = type;
    f.cachelocal = -1;
    fields_.push_back(f);
  }

  void collectAccess(codeattribute* c, jvm::fieldblock* fb, int16_t objref, bool store, bool isStatic, uint32_t t) {
    if (!fb || objref == NO_OBJREF) return;
    // A static of a class not yet initialised is read where the code reads
    // it: a load moved elsewhere would run the initialiser at another time.
    if (isStatic && !classInitialised(fb)) return;
    // A volatile field must be read and written exactly where the code does so, hence it never
    // gets an entry.
    if (fb->access & jvm::ACC_VOLATILE) return;
    priv_enter_field(objref, fb, store, bbidx_, bb_, kTypeWord[t]);
  }

  // The fields of this iteration: entries below their threshold are kept
  // only for their stores; at most 64, highest priority first.
  int32_t priv_collect_fields() {
    fields_.clear();
    n_fieldtable_ = 0;
    walk(COLLECT, [](int32_t, bbattribute*, bool) {}, [](int32_t, bbattribute*) {});
    if (fields_.empty()) return 0;
    bool qualifies = false;
    for (priv_field& f : fields_) {
      const uint32_t cls = f.ftype & 7;
      // Stores weigh 10000 each for instance fields, which puts stored entries ahead of most
      // read-only ones, so that they are not cut off at 64. A weighted read count of 10 with one
      // store gives 10010. A static cannot be reached through a second reference, so its stores
      // add nothing.
      f.priority = f.objref == STATIC_OBJREF ? f.nread : f.nread + 10000 * f.nput;
      if (f.nread < kThreshold[cls]) {
        f.ftype |= FTYPE_BELOW;
        // Neither read often enough nor stored, the entry serves no purpose; this priority sorts
        // it to the end, where the loop below drops it. An int with two reads outside loops
        // (threshold 3) ends up here.
        if (f.nput == 0) f.priority = INT_MIN;
      } else {
        qualifies = true;
      }
    }
    if (!qualifies) return 0;
    std::stable_sort(fields_.begin(), fields_.end(), priv_compare_fields);
    // Trims from the low end only, so it relies on the sort just done. Instance entries with a
    // store are never trimmed, since they may have to kill an alias.
    while (!fields_.empty() && fields_.back().priority < 2 &&
           (fields_.back().nput == 0 || fields_.back().objref == STATIC_OBJREF))
      fields_.pop_back();
    n_fieldtable_ = int32_t(fields_.size());
    if (tracing()) {
      const methodblock* mb = minfo_->mb_back_chain;
      trace("\n================== PRIVATIZE LOG %s(%s) ==============\n", mb->fb.name, mb->fb.clazz->name);
      for (int32_t e = 0; e < n_fieldtable_; ++e) {
        trace("%3d: ", e);
        priv_dump_field(fields_[size_t(e)]);
      }
    }
    // The hash table and the alias classes are built while n_fieldtable_ still counts the entries
    // beyond 64, because the alias check has to see stores among them. Only then is the count cut
    // to what a Set can hold.
    buildHashTable();
    if (!priv_build_alias_table()) return 0;
    n_fieldtable_ = std::min(n_fieldtable_, kMaxFields);
    max_nbb_ = 2 * minfo_->n_bb;  // every block split at most once
    return n_fieldtable_;
  }

  void buildHashTable() {
    for (auto& b : buckets_) b.clear();
    for (int32_t e = 0; e < n_fieldtable_; ++e) buckets_[fields_[size_t(e)].key % kBuckets].push_back(e);
    if (!tracing()) return;
    trace("== HASH TABLE ==\n");
    for (int32_t b = 0; b < kBuckets; ++b) {
      if (buckets_[b].empty()) continue;
      trace("=== %2d ===\n", b);
      for (int32_t e : buckets_[b]) {
        trace("%6d: ", e);
        priv_dump_field(fields_[size_t(e)]);
      }
    }
  }

  int32_t priv_lookup_field(int16_t objref, const jvm::fieldblock* fb) const {
    // An entry beyond the tracked 64 answers -1, the same as a field that is not in the table, so
    // callers may use the result directly as a bit number.
    const uint32_t key = priv_field_key(fb, objref);
    for (int32_t e : buckets_[key % kBuckets])
      if (sameField(fields_[size_t(e)], fb, objref, key)) return e < n_fieldtable_ && e < kMaxFields ? e : -1;
    return -1;
  }

  // Classes of entries of one field through different references, one of
  // them a store; false gives up the iteration (such an entry beyond the
  // 64 kept could not be killed).
  bool priv_build_alias_table() {
    // Say entry 2 is a field read through local 0 and entry 5 the same field stored through local
    // 3. Both locals may name one object, so they form a class and a store to 5 kills 2. Without a
    // store in the group no class is needed.
    alias_all_ = 0;
    alias_.clear();
    if (n_fieldtable_ <= 1) return true;
    for (const auto& bucket : buckets_) {
      if (bucket.size() < 2) continue;
      for (size_t i = 0; i + 1 < bucket.size(); ++i) {
        const int32_t e = bucket[i];
        // Already gathered into a class by an earlier member of the same bucket.
        if (e < kMaxFields && has(alias_all_, e)) continue;
        Set members = 0;
        bool stores = fields_[size_t(e)].nput > 0;
        for (size_t j = i + 1; j < bucket.size(); ++j) {
          const int32_t f = bucket[j];
          // Comparing keys only, not the full field, can at worst join unrelated entries, which
          // costs kills but never misses an alias.
          if (fields_[size_t(f)].key != fields_[size_t(e)].key) continue;
          for (int32_t x : {e, f}) {
            if (x >= kMaxFields && fields_[size_t(x)].nput > 0) return false;
            if (x < kMaxFields) members |= bitOf(x);
          }
          stores = stores || fields_[size_t(f)].nput > 0;
        }
        if (members && stores) {
          alias_.push_back(members);
          alias_all_ |= members;
        }
      }
    }
    if (tracing() && !alias_.empty()) {
      trace("=== alias table : (all %s) ===\n", priv_bits_string(alias_all_));
      for (size_t k = alias_.size(); k-- > 0;) trace("   %s\n", priv_bits_string(alias_[k]));
    }
    return true;
  }

  // ------------------------------------------------------------ local sets
  void localAccess(const codeattribute* c, jvm::fieldblock* fb, int16_t objref, bool store, bool isStatic) {
    bool exc;
    if (!isStatic) {
      // A load through a reference that is no local may read a field a
      // cached store has not reached yet: stores before it go through.
      exc = !fb || !(c->op & CATTR_NO_NULLCHECK) || objref == NO_OBJREF;
      if (objref == NO_OBJREF) {
        if (exc) exceptionPoint();
        return;
      }
    } else {
      exc = !fb;
      // Resolving the field or initialising its class runs the class's
      // initialiser, which may store into any field.
      if (!fb || !classInitialised(fb)) {
        killAll(c);
        if (!fb) return;
      }
    }
    if (!fb) {
      if (store) {
        D_->kill_ant = kAll;
        D_->avail_loc = 0;
      }
      exceptionPoint();
      return;
    }
    const int32_t k = (fb->access & jvm::ACC_VOLATILE) ? -1 : priv_lookup_field(objref, fb);
    if (k >= 0) {
      // An access that may itself raise kills its own entry first. Its read then never enters
      // gen_ant, so no load is moved above the null check, yet the value counts as available after
      // it.
      if (exc) killEntry(k);
      if (!store) {
        // For read, call, read of one field, the first read sets gen_ant, the call kills, and the
        // second is left in avail_loc alone, from which the split block's gen_ant is taken.
        if (!has(D_->kill_ant, k)) {
          D_->gen_ant |= bitOf(k);
          anyGen_ = true;
        }
        D_->avail_loc |= bitOf(k);
      } else {
        // gen_put needs the store to come before any kill of stores in the block, while put_loc
        // holds whatever store is still unkilled at the end.
        if (!has(D_->kill_put, k)) D_->gen_put |= bitOf(k);
        D_->put_loc |= bitOf(k);
        // The stored entry itself stays valid, since its new value is known; the other members may
        // name the same object and hold an outdated value.
        if (!isStatic && has(alias_all_, k))
          for (Set cls : alias_)
            if (has(cls, k))
              for (int32_t m = 0; m < n_fieldtable_; ++m)
                if (m != k && has(cls, m)) killEntry(m);
      }
    }
    // Comes last so that a store which may raise is also taken out of put_loc again and is not
    // regarded as pending.
    if (exc) exceptionPoint();
  }

  // Per block the fields read before a kill, killed, and stored; a block
  // that kills something gets a split block for its part after the last
  // kill. 0 when no block reads a tracked field before killing it.
  int32_t priv_local_sets() {
    anyGen_ = false;
    all_gen_put_ = 0;
    walk(
        LOCAL_SETS,
        [&](int32_t b, bbattribute*, bool transfer) {
          D_ = &df_[size_t(b)];
          if (transfer) {
            // Control may arrive here from elsewhere, so the block starts as though a kill stood
            // at its first instruction.
            D_->kill_ant = D_->kill_put = kAll;
            D_->avail_loc = D_->put_loc = 0;
            D_->last_kill = 0;
          }
        },
        [&](int32_t b, bbattribute*) {
          if (D_->kill_ant != 0) {
            const int32_t s = nbb_;
            JIT_CHECK_TEXT(nbb_ + 1 <= max_nbb_, "ginfo->nbb <= ginfo->max_nbb");
            bbinfo_[size_t(b)].split_bb = s;
            bbinfo_[size_t(s)].split_bb = b;
            // The split block starts right after the last kill, so its reads are the ones
            // available at the end whose entry was killed earlier. Entries the block never kills
            // stay with the first part.
            df_[size_t(s)].gen_ant = D_->avail_loc & D_->kill_ant;
            trace("Split BB %d -> %d %d\n", b, b, s);
            ++nbb_;
          }
          all_gen_put_ |= D_->gen_put;
        });
    return anyGen_ ? 1 : 0;
  }

  // ------------------------------------------------------------ the problems
  bool isSplit(int32_t b) const { return b >= minfo_->n_bb; }
  // Split blocks exist only for blocks that were walked, and the first and last block count as
  // reached whatever their attributes say.
  bool visited(int32_t b) const {
    if (isSplit(b)) return true;
    const bbattribute* bb = minfo_->bb_table[b];
    return b == 0 || b == minfo_->n_bb - 1 || !(bb->attr & BBATTR_UNREACHABLE_CODE);
  }

  void buildGraph() {
    const int32_t n_bb = minfo_->n_bb;
    const int32_t exit = n_bb - 1;
    // With n_bb 10 and block 4 split as 10, the edges become 4 to 10 and 10 to block 4's old
    // successors, while edges into 4 stay. The last block is given no successors.
    for (int32_t b = n_bb - 1; b >= 0; --b) {
      const bbattribute* bb = minfo_->bb_table[b];
      std::vector<int32_t> succ;
      if (b != exit)
        for (int32_t k = 0; k < bb->n_fwd_entry; ++k) succ.push_back(bb->fwd_entry[k]);
      const int32_t s = bbinfo_[size_t(b)].split_bb;
      if (s != 0 && !isSplit(b)) {
        bbinfo_[size_t(b)].fwd = {s};
        bbinfo_[size_t(s)].fwd = succ;
      } else {
        bbinfo_[size_t(b)].fwd = succ;
      }
    }
    for (auto& info : bbinfo_) info.bwd.clear();
    for (int32_t b = nbb_ - 1; b >= 0; --b) {
      if (!visited(b)) continue;
      const auto& f = bbinfo_[size_t(b)].fwd;
      for (size_t k = f.size(); k-- > 0;) bbinfo_[size_t(f[k])].bwd.push_back(b);
    }
    // With split blocks the visit order is a list of its own, and the
    // unreachable blocks leave the method's depth-first list for good.
    order_.clear();
    const bool split = nbb_ > n_bb;
    int32_t kept = 0;
    for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
      const int32_t b = minfo_->dfs_list[i];
      if (!visited(b)) continue;
      if (split) minfo_->dfs_list[kept++] = b;
      order_.push_back(b);
      // The split part follows its first half directly, so a forward sweep passes a new value
      // through both in one pass.
      if (bbinfo_[size_t(b)].split_bb != 0 && !isSplit(b)) order_.push_back(bbinfo_[size_t(b)].split_bb);
    }
    if (split) minfo_->n_dfs_list = kept;
    // Every edge into a block of the method was found from a block still
    // reached.
    for (int32_t b = 0; b < n_bb; ++b) {
      const size_t found = bbinfo_[size_t(b)].bwd.size();
      JIT_CHECK(found == 0 || int32_t(found) == minfo_->bb_table[b]->n_bwd_entry);
    }
    for (priv_field& f : fields_) f.cachelocal = -1;
  }

  // Worklist sweeps over the visit order until nothing changes.
  template <typename Update>
  void sweep(bool forward, Update update) {
    // Each block is visited at least once, and afterwards only when a neighbour it depends on has
    // changed. Updates must move their sets in one direction only, or the loop would not end.
    std::vector<char> work(size_t(nbb_), 1);
    for (bool changed = true; changed;) {
      changed = false;
      const size_t n = order_.size();
      for (size_t i = 0; i < n; ++i) {
        const int32_t b = order_[forward ? i : n - 1 - i];
        if (!work[size_t(b)]) continue;
        work[size_t(b)] = 0;
        if (update(b)) {
          changed = true;
          for (int32_t m : forward ? bbinfo_[size_t(b)].fwd : bbinfo_[size_t(b)].bwd) work[size_t(m)] = 1;
        }
      }
    }
  }
  // The meet over neighbours of one set; with no neighbour the value it had.
  template <typename Field>
  Set meet(const std::vector<int32_t>& from, Field field, bool intersect, Set old) {
    // This keeps the boundary values set before a sweep, such as out_ant of the last block, since
    // that block has no successors to take them from.
    if (from.empty()) return old;
    Set v = intersect ? kAll : 0;
    for (int32_t m : from) v = intersect ? (v & field(df_[size_t(m)])) : (v | field(df_[size_t(m)]));
    return v;
  }

  // 1 when some block loads a field into its cache.
  int32_t priv_solve() {
    buildGraph();
    const int32_t exit = minfo_->n_bb - 1;
    auto in = [&](int32_t b) -> const std::vector<int32_t>& { return bbinfo_[size_t(b)].bwd; };
    auto out = [&](int32_t b) -> const std::vector<int32_t>& { return bbinfo_[size_t(b)].fwd; };
    // A: anticipability.
    for (int32_t b : order_) df_[size_t(b)].in_ant = kAll;
    df_[size_t(exit)].out_ant = 0;
    sweep(false, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      d.out_ant = meet(out(b), [](const priv_df& x) { return x.in_ant; }, true, d.out_ant);
      // An entry is anticipated when it is read here before a kill, or read on all paths after the
      // block and not killed in it.
      const Set v = d.gen_ant | (d.out_ant & ~d.kill_ant);
      const bool changed = v != d.in_ant;
      d.in_ant = v;
      return changed;
    });
    // B: early.
    for (int32_t b : order_) df_[size_t(b)].out_early = 0;
    df_[0].in_early = kAll;
    sweep(true, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      d.in_early = meet(in(b), [](const priv_df& x) { return x.out_early; }, false, d.in_early);
      // A load could not have been placed before this point on some path, either because the entry
      // was just killed or because it was not yet anticipated there.
      const Set v = d.kill_ant | (d.in_early & ~d.in_ant);
      const bool changed = v != d.out_early;
      d.out_early = v;
      return changed;
    });
    for (int32_t b : order_) df_[size_t(b)].earliest = df_[size_t(b)].in_ant & df_[size_t(b)].in_early;
    // C: later, then latest.
    for (int32_t b : order_) df_[size_t(b)].out_later = kAll;
    df_[0].in_later = df_[0].earliest;
    sweep(true, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      if (b != 0)
        d.in_later = (in(b).empty() ? 0 : meet(in(b), [](const priv_df& x) { return x.out_later; }, true, 0)) | d.earliest;
      // Postponing a load ends at the block that reads the entry, because the value is needed
      // there.
      const Set v = d.in_later & ~d.gen_ant;
      const bool changed = v != d.out_later;
      d.out_later = v;
      return changed;
    });
    for (int32_t b : order_) {
      priv_df& d = df_[size_t(b)];
      // A block without successors meets to 0, so an entry still postponed into it becomes latest
      // there.
      const Set succIn = meet(out(b), [](const priv_df& x) { return x.in_later; }, true, 0);
      d.latest = d.in_later & (d.gen_ant | ~succIn);
    }
    // D: isolated; then the insertions.
    for (int32_t b : order_) df_[size_t(b)].in_isolated = kAll;
    df_[size_t(exit)].out_isolated = kAll;
    sweep(false, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      d.out_isolated = meet(out(b), [](const priv_df& x) { return x.in_isolated; }, true, d.out_isolated);
      // Isolated means that a load placed here would serve no read after the block. Such a load
      // would only be copied into a local for nothing.
      const Set v = d.latest | (d.out_isolated & ~d.gen_ant);
      const bool changed = v != d.in_isolated;
      d.in_isolated = v;
      return changed;
    });
    const Set allowed = cacheable() & envMask();
    for (int32_t b : order_) {
      priv_df& d = df_[size_t(b)];
      // A load is placed at its latest point when some later read profits from it and cacheable
      // permits it. Entries left out here can still be cached inside one block through pending_ in
      // decide.
      d.OPT = d.latest & ~d.out_isolated & allowed;
      d.REDN = d.gen_ant & ~(d.latest & d.out_isolated);
    }
    df_[0].OPT = 0;
    // E: where the cache holds the value.
    for (int32_t b : order_) df_[size_t(b)].out_OPT = kAll;
    df_[0].in_OPT = 0;
    sweep(true, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      if (b != 0) d.in_OPT = meet(in(b), [](const priv_df& x) { return x.out_OPT; }, true, d.in_OPT);
      // A load placed in a block that kills the field later in it does not
      // hold the field at the block's end: what follows the last kill is
      // the split block's.
      const Set v = (d.OPT | d.in_OPT) & ~d.kill_ant;
      const bool changed = v != d.out_OPT;
      d.out_OPT = v;
      return changed;
    });
    all_OPT_ = 0;
    for (int32_t b : order_) {
      priv_df& d = df_[size_t(b)];
      // Where the cache already holds the entry on arrival and the block does not kill it, loading
      // again would be wasted.
      d.OPT &= ~(d.in_OPT & ~d.kill_ant);
      all_OPT_ |= d.OPT;
      d.REDN &= ~d.OPT;
    }
    const int32_t result = all_OPT_ != 0 ? 1 : 0;
    // Without a cached entry or a store there is nothing to defer, and the store sets keep their
    // local values.
    if (all_OPT_ == 0 || all_gen_put_ == 0) return result;
    // A store counts only if the entry is cached on entry to the block, since otherwise there is
    // no local that could take it over.
    for (int32_t b : order_) df_[size_t(b)].gen_put &= df_[size_t(b)].in_OPT;
    // F: a store may be pending.
    df_[0].or_in_put = 0;
    sweep(true, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      d.or_in_put = meet(in(b), [](const priv_df& x) { return x.or_out_put; }, false, d.or_in_put);
      // A may-problem, hence the union: a store on any one path is enough to make a write-back
      // necessary.
      const Set v = d.put_loc | (d.or_in_put & ~d.kill_put);
      const bool changed = v != d.or_out_put;
      d.or_out_put = v;
      return changed;
    });
    const bbattribute* last = minfo_->bb_table[exit];
    for (int32_t k = last->n_bwd_entry; k-- > 0;) {
      if (!last->fwd_entry) break;
      // Here fwd_entry of the last block is read as the list of its n_bwd_entry predecessors,
      // which is where values still held in a local are written back.
      const int32_t p = last->fwd_entry[k];
      if (p <= 0 || p >= exit) continue;
      priv_df& d = df_[size_t(p)];
      d.put_OPT = d.out_OPT & d.or_in_put & ~d.gen_put;
      // The write-back is itself a store, so counting it in gen_put lets the next problem treat
      // earlier stores as overwritten and keep them in the local.
      d.gen_put |= d.put_OPT;
    }
    // G: the field is stored again before any kill of stores.
    for (int32_t b : order_) df_[size_t(b)].in_put = kAll;
    df_[size_t(exit)].out_put = 0;
    sweep(false, [&](int32_t b) {
      priv_df& d = df_[size_t(b)];
      d.out_put = meet(out(b), [](const priv_df& x) { return x.in_put; }, true, d.out_put);
      // Set when each path stores the field again before anything could observe it. decide reads
      // out_put to let a store skip the field.
      const Set v = d.gen_put | (d.out_put & ~d.kill_put);
      const bool changed = v != d.in_put;
      d.in_put = v;
      return changed;
    });
    return result;
  }

  // Entries whose load may be placed where the code had none: statics and
  // fields of the receiver. A field of another object is loaded earlier
  // only where its reference may be null, which would move the exception.
  Set cacheable() const {
    Set s = 0;
    for (int32_t e = 0; e < n_fieldtable_; ++e) {
      const priv_field& f = fields_[size_t(e)];
      if (f.ftype & FTYPE_BELOW) continue;
      if (f.objref == STATIC_OBJREF || (f.objref == 0 && receiverKept_)) s |= bitOf(e);
    }
    return s;
  }
  // The mask narrows only the loads that priv_solve places, its top bit being entry 0; caching
  // within one block is not affected.
  static Set envMask() { return jit_debug_env_mask("PRIVATIZE_MASK", kAll); }

  void priv_dump_sets() {
    if (n_fieldtable_ == 0) return;
    const char* name = minfo_->mb_back_chain->fb.name;
    struct Table {
      const char* title;
      Set priv_df::*first;
      Set priv_df::*second;
    };
    const Table tables[] = {{"gen_ant, kill_ant", &priv_df::gen_ant, &priv_df::kill_ant},
                            {"OPT, REDN", &priv_df::OPT, &priv_df::REDN},
                            {"in_OPT, out_OPT", &priv_df::in_OPT, &priv_df::out_OPT},
                            {"or_in_put, or_out_put", &priv_df::or_in_put, &priv_df::or_out_put},
                            {"put_OPT", &priv_df::put_OPT, nullptr},
                            {"gen_put, kill_put", &priv_df::gen_put, &priv_df::kill_put},
                            {"in_put, out_put", &priv_df::in_put, &priv_df::out_put}};
    // Blanks the bits past the table: for 3 entries kAll >> 3 clears the top three, and its
    // complement keeps just those. A shift by 64 would be undefined, hence the separate case.
    const Set used = n_fieldtable_ >= 64 ? kAll : ~(kAll >> n_fieldtable_);
    for (const Table& t : tables) {
      trace("=== Dataflow privatize {%s} %s === n_fieldtable=%d\n", name, t.title, n_fieldtable_);
      for (int32_t b = 0; b < nbb_; ++b) {
        const priv_df& d = df_[size_t(b)];
        const Set a = d.*t.first & used;
        const Set z = t.second ? (d.*t.second & used) : 0;
        if (!a && !z) continue;
        trace("[BB:%3d] %s", b, priv_bits_string(a));
        if (t.second) trace(", %s", priv_bits_string(z));
        if (isSplit(b)) trace(" (after BB%d)", bbinfo_[size_t(b)].split_bb);
        trace("\n");
      }
    }
  }

  // ------------------------------------------------------------ the transformation
  int32_t cacheLocal(int32_t k) {
    priv_field& f = fields_[size_t(k)];
    // Numbers are handed out on first use. With nlocalsAtStart_ 5, an int takes 5, a long after it
    // 6 and 7, and the next entry 8. They are provisional until renumberLocals runs.
    if (f.cachelocal < 0) {
      f.cachelocal = nlocalsAtStart_ + n_newlocals_;
      n_newlocals_ += (f.ftype & FTYPE_TWO_WORDS) ? 2 : 1;
    }
    return f.cachelocal;
  }

  bool addCommand(int16_t command, int32_t k, int32_t position, const Slot* ref) {
    const priv_field& f = fields_[size_t(k)];
    if (f.ftype & FTYPE_BELOW) return false;
    priv_cmd p{int16_t(k), command, position, -1, -1, cacheLocal(k)};
    if (ref) {
      // A copied reference is given block 0 as its producer, so it counts as foreign: its load is
      // kept for the other copy, and the reference is popped at the access instead.
      const bool copied = (ref->flag & 1) && (command == PRIV_USECACHE || command == PRIV_PUTCACHE);
      p.objref_bbidx = copied ? 0 : ref->block;
      p.objref_idx = copied ? 0 : ref->index;
    }
    const bool edge = position == kStart || position == kEnd;
    const bool foreign = p.objref_bbidx >= 0 && p.objref_bbidx != bbidx_;
    switch (command) {
      // unchanged_ survives only while the block's commands are cache loads whose reference was
      // produced in the block, and that is what allows rewrite to work in place. newNcode_ is an
      // estimate for reserving room.
      case PRIV_CACHE: case PRIV_WRITETHRU:
        unchanged_ = false;
        newNcode_ += edge ? 4 : 2;
        break;
      case PRIV_USECACHE:
        if (foreign) {
          JIT_CHECK(f.objref != STATIC_OBJREF);
          unchanged_ = false;
          newNcode_ += 1;
        }
        break;
      case PRIV_PUTCACHE:
        unchanged_ = false;
        if (foreign) newNcode_ += 1;
        break;
      default: JIT_CHECK(false);
    }
    commands_.push_back(p);
    return true;
  }

  // What to do at one access of entry k: 1 when it makes (or may later
  // make) the cache valid, 0 when not, -1 for an entry below threshold.
  int decide(int32_t k, bool store, int32_t b, int32_t i, const Slot* ref, const priv_df* S) {
    if (fields_[size_t(k)].ftype & FTYPE_BELOW) return -1;
    const priv_df& D = *D_;
    int32_t& p = pending_[size_t(k)];
    const int32_t local = cacheLocal(k);
    auto cacheAtPending = [&] {
      trace("PRIV: %3d %3d : cache %d from %d\n", b, p, local, k);
      addCommand(PRIV_CACHE, k, p, nullptr);
      p = kNone;
    };
    // The entry is killed somewhere in this block, so what is to be loaded after the last kill is
    // decided by the split block's sets S.
    if (has(D.kill_ant, k)) {
      if (!S) return 0;
      JIT_CHECK((D.OPT & S->OPT) == 0);
      if (store) {
        if (!has(cache_, k)) return 0;
        if (p == kNone) {
          trace("PRIV: %3d %3d : write thru %d\n", b, i, local);
          addCommand(PRIV_WRITETHRU, k, i, ref);
          return 1;
        }
        // No read after the block needs the value, so the pending read is given up rather than
        // cached for this store alone.
        if (!has(S->OPT, k)) {
          cache_ &= ~bitOf(k);
          p = kNone;
          return 0;
        }
        cacheAtPending();
        trace("PRIV: %3d %3d : write thru %d\n", b, i, local);
        addCommand(PRIV_WRITETHRU, k, i, ref);
        return 1;
      }
      if (!has(cache_, k)) {
        p = i;
        return 1;
      }
      if (p != kNone) cacheAtPending();
      trace("PRIV: %3d %3d : use  %d\n", b, i, local);
      addCommand(PRIV_USECACHE, k, i, ref);
      return 1;
    }
    if (store) {
      if (!has(cache_, k) && !has(D.OPT, k)) return 0;
      // The entry was read once but not cached yet. The store makes that value outdated, and no
      // load is wanted here, so both are forgotten and the store stays as it is.
      if (p != kNone) {
        JIT_CHECK(!has(D.OPT, k));
        cache_ &= ~bitOf(k);
        p = kNone;
        return 0;
      }
      // The field itself must be written when a kill still follows in the block, when not all
      // paths store it again, or when another reference may read the same field. Otherwise the
      // local alone suffices.
      if (i <= D.last_kill || !has(D.out_put, k) || has(alias_all_, k)) {
        trace("PRIV: %3d %3d : write cache %d from %d\n", b, i, local, k);
        addCommand(PRIV_WRITETHRU, k, i, ref);
      } else {
        trace("PRIV: %3d %3d : redundant putxxxxx %d from %d\n", b, i, local, k);
        addCommand(PRIV_PUTCACHE, k, i, ref);
      }
      return 1;
    }
    if (!has(cache_, k)) {
      if (!has(D.OPT, k)) {
        p = i;
        return 1;
      }
      trace("PRIV: %3d %3d : cache %d from %d\n", b, i, local, k);
      addCommand(PRIV_CACHE, k, i, nullptr);
      return 1;
    }
    // This second read makes the first one worth caching, at the position remembered for it.
    if (p != kNone) {
      JIT_CHECK(!has(D.OPT, k));
      cacheAtPending();
    }
    trace("PRIV: %3d %3d : use  %d\n", b, i, local);
    addCommand(PRIV_USECACHE, k, i, ref);
    return 1;
  }

  void transformAccess(const codeattribute* c, jvm::fieldblock* fb, int16_t objref, bool store, bool isStatic,
                       const Slot* ref) {
    if (!isStatic && (!fb || !(c->op & CATTR_NO_NULLCHECK))) raised_ = true;
    if (isStatic && !fb) raised_ = true;
    // Matches the kill in localAccess: the class's initialiser may run here and store into other
    // fields.
    if (isStatic && (!fb || !classInitialised(fb))) forgetAll();
    if (!fb) {
      if (store) forgetAll();
      return;
    }
    if (objref == NO_OBJREF) return;
    // A volatile field is never in the table.
    const int32_t k = (fb->access & jvm::ACC_VOLATILE) ? -1 : priv_lookup_field(objref, fb);
    if (k < 0) return;
    const int32_t s = bbinfo_[size_t(bbidx_)].split_bb;
    if (decide(k, store, bbidx_, index_, isStatic ? nullptr : ref, s ? &df_[size_t(s)] : nullptr) > 0)
      cache_ |= bitOf(k);
    // A store through this reference may have changed the same field of an aliased entry, so those
    // lose their cached value while the stored entry keeps it.
    if (store && !isStatic && has(alias_all_, k))
      for (Set cls : alias_)
        if (has(cls, k)) cache_ &= ~(cls & ~bitOf(k));
  }

  int transform() {
    int result = 0;
    pending_.assign(kMaxFields, kNone);
    walk(
        TRANSFORM,
        [&](int32_t b, bbattribute* bb, bool transfer) {
          D_ = &df_[size_t(b)];
          // Starts from what priv_solve found cached on all paths into the block; control entering
          // at a transfer point brings no cached values with it.
          cache_ = transfer ? 0 : D_->in_OPT;
          std::fill(pending_.begin(), pending_.end(), kNone);
          commands_.clear();
          newNcode_ = bb->n_code;
          unchanged_ = true;
          raised_ = false;
        },
        [&](int32_t b, bbattribute* bb) {
          const int32_t s = bbinfo_[size_t(b)].split_bb;
          const priv_df* S = s ? &df_[size_t(s)] : nullptr;
          for (int32_t k = 0; k < n_fieldtable_; ++k) {
            if (fields_[size_t(k)].ftype & FTYPE_BELOW) continue;
            // The block was chosen to load the entry, yet no access in it did so. The load goes to
            // the front, or to the end if something in the block may raise.
            if (!has(cache_, k) && has(D_->OPT, k)) {
              trace("PRIV: %3d %s : cache %d from %d\n", b, raised_ ? "end" : "1st", cacheLocal(k), k);
              addCommand(PRIV_CACHE, k, raised_ ? kEnd : kStart, nullptr);
            }
            // The split block has no code of its own, so a load meant for it is placed at the end
            // of this block or taken from a read still pending.
            if (S && has(S->OPT, k)) {
              if (pending_[size_t(k)] == kNone && !has(cache_, k)) {
                trace("PRIV: %3d end : cache %d from %d\n", b, cacheLocal(k), k);
                addCommand(PRIV_CACHE, k, kEnd, nullptr);
              } else if (pending_[size_t(k)] != kNone) {
                trace("PRIV: %3d %3d : cache %d from %d\n", b, pending_[size_t(k)], cacheLocal(k), k);
                addCommand(PRIV_CACHE, k, pending_[size_t(k)], nullptr);
              }
            }
            if (has(D_->put_OPT, k)) {
              // If the block has a point that kills stores, the write-back must precede it, which
              // only the start guarantees.
              const bool atStart = has(D_->kill_put, k);
              trace("PRIV: %3d %s : write %d from %d (put_OPT)\n", b, atStart ? "1st" : "end", k, cacheLocal(k));
              addCommand(PRIV_WRITETHRU, k, atStart ? kStart : kEnd, nullptr);
            }
          }
          if (commands_.empty()) return;
          // The sort has to be stable: several commands at one position must keep the order in
          // which they were issued.
          std::stable_sort(commands_.begin(), commands_.end(),
                           [](const priv_cmd& x, const priv_cmd& y) { return x.position < y.position; });
          if (rewrite(b, bb)) result = 1;
        });
    return result;
  }

  codeattribute* fresh(const bbattribute* bb, uint32_t op) {
    codeattribute* c = new_cattr(minfo_);
    c->op = op;
    // New instructions take the context of the block's first instruction, or none in an empty
    // block.
    c->mcontext = bb->n_code > 0 ? bb->code[0]->mcontext : nullptr;
    return c;
  }
  codeattribute* localOp(const bbattribute* bb, uint32_t op, int32_t local) {
    codeattribute* c = fresh(bb, op);
    c->local = local;
    return c;
  }
  codeattribute* fieldOp(const bbattribute* bb, uint32_t op, const priv_field& f) {
    codeattribute* c = fresh(bb, op);
    c->word[5] = uint32_t(uintptr_t(f.fb));
    if (f.objref != STATIC_OBJREF) c->op |= CATTR_NO_NULLCHECK;  // the receiver
    return c;
  }
  void nop(codeattribute* c) {
    // The instruction is blanked, not removed, so the indexes kept in commands and slots remain
    // correct; the flag asks for the removal later.
    clear_cattr(c, OPC_OTHERS | OTHERS_OP_NOP << 16);
    dfa_->flags |= DFA_NOPS_TO_REMOVE;
  }

  // The block's commands applied: in place when only field loads become
  // cache loads, else into a new code array. True when a cached reference
  // is dereferenced right away by another field load.
  bool rewrite(int32_t b, bbattribute* bb) {
    bool chained = false;
    auto followedByGetfield = [&](const priv_cmd& p) {
      const priv_field& f = fields_[size_t(p.bitnum)];
      // Type class 2 is a reference, so the field load behind it goes through the value just
      // cached. This is what makes run start another round.
      return (f.ftype & 7) == 2 && p.position + 1 < bb->n_code && isGetField(Get_OPC(bb->code[p.position + 1]->op));
    };
    auto row = [&](const priv_cmd& p) { return kOpcTable[fields_[size_t(p.bitnum)].ftype & 7]; };
    if (unchanged_) {
      for (const priv_cmd& p : commands_) {
        JIT_CHECK(p.command == PRIV_USECACHE);
        JIT_CHECK(p.objref_bbidx == -1 || b == p.objref_bbidx);
        // The reference's load has lost its only consumer, since the field load turns into a local
        // load that needs nothing on the stack.
        if (p.objref_bbidx >= 0) nop(bb->code[p.objref_idx]);
        if (followedByGetfield(p)) chained = true;
        codeattribute* c = bb->code[p.position];
        clear_cattr(c, row(p)[0]);
        c->local = p.local;
      }
      return chained;
    }
    std::vector<codeattribute*> out;
    out.reserve(size_t(newNcode_));
    for (const priv_cmd& p : commands_)
      if ((p.command == PRIV_USECACHE || p.command == PRIV_PUTCACHE) && p.objref_bbidx == b) nop(bb->code[p.objref_idx]);
    int32_t copied = 0, extra = 0;
    auto copyUpTo = [&](int32_t j) {
      // Takes instructions up to and including j and never one twice, so calling it for a position
      // already passed does nothing.
      for (; copied <= j && copied < bb->n_code; ++copied) out.push_back(bb->code[copied]);
    };
    auto copyToEnd = [&](bool returnsToo) {
      const bool keepLast = bb->n_code > 0 && endsBlock(bb->code[bb->n_code - 1], returnsToo);
      // With 6 instructions of which the last is a goto, 0 to 4 are copied, the insertion follows,
      // and the goto comes with the final copy at the end.
      copyUpTo(bb->n_code - (keepLast ? 2 : 1));
    };
    for (const priv_cmd& p : commands_) {
      const priv_field& f = fields_[size_t(p.bitnum)];
      const uint16_t* ops = row(p);
      const int32_t w = (f.ftype & FTYPE_TWO_WORDS) ? 2 : 1;
      const bool isStatic = f.objref == STATIC_OBJREF;
      switch (p.command) {
        case PRIV_CACHE:
          if (p.position == kStart || p.position == kEnd) {
            if (p.position == kEnd) copyToEnd(false);
            // An insertion at an edge may meet a full stack, so its own depth is added: the
            // value's words here, and one more for the object in a write-back.
            extra = std::max(extra, w);
            if (isStatic) {
              out.push_back(fieldOp(bb, ops[4], f));
            } else {
              JIT_CHECK(f.objref != UNKNOWN_OBJREF);
              out.push_back(localOp(bb, OPC_ALOAD, f.objref));
              out.push_back(fieldOp(bb, ops[2], f));
            }
            out.push_back(localOp(bb, ops[1], p.local));
          } else {
            // The field load stays and its value is stored into the local and loaded back, leaving
            // the stack as before for the consumer.
            copyUpTo(p.position);
            out.push_back(localOp(bb, ops[1], p.local));
            out.push_back(localOp(bb, ops[0], p.local));
          }
          break;
        case PRIV_USECACHE: {
          if (followedByGetfield(p)) chained = true;
          auto becomeLoad = [&](codeattribute* c) {
            clear_cattr(c, ops[0]);
            c->local = p.local;
          };
          if (p.objref_bbidx < 0) {
            copyUpTo(p.position);
            becomeLoad(out.back());
          } else if (p.objref_bbidx == b && p.objref_idx == p.position - 1) {
            copyUpTo(p.position - 1);
            // The blanked load is already in the output and becomes the cache load, so the field
            // access itself is skipped and the code shrinks by one.
            copied = p.position + 1;
            becomeLoad(out.back());
          } else if (p.objref_bbidx == b) {
            copyUpTo(p.position);
            becomeLoad(out.back());
          } else {
            copyUpTo(p.position);
            // The reference was produced elsewhere or copied and is still on the stack, so the
            // access turns into a pop before the local is loaded.
            clear_cattr(out.back(), OPC_POP);
            out.push_back(localOp(bb, ops[0], p.local));
          }
          break;
        }
        case PRIV_WRITETHRU:
          if (p.position == kStart || p.position == kEnd) {
            if (p.position == kEnd) copyToEnd(true);
            extra = std::max(extra, w + 1);
            if (isStatic) {
              out.push_back(localOp(bb, ops[0], p.local));
              out.push_back(fieldOp(bb, ops[5], f));
            } else {
              out.push_back(localOp(bb, OPC_ALOAD, f.objref));
              out.push_back(localOp(bb, ops[0], p.local));
              out.push_back(fieldOp(bb, ops[3], f));
            }
          } else {
            // Inserted in front of the field store: the value goes into the local and back onto
            // the stack, and the store that follows finds the stack it expects.
            copyUpTo(p.position - 1);
            out.push_back(localOp(bb, ops[1], p.local));
            out.push_back(localOp(bb, ops[0], p.local));
          }
          break;
        case PRIV_PUTCACHE: {
          copyUpTo(p.position);
          codeattribute* c = out.back();
          clear_cattr(c, ops[1]);
          c->local = p.local;
          // The local store has taken the value from the top, leaving the foreign reference there,
          // which nobody would consume otherwise.
          if (p.objref_bbidx >= 0 && p.objref_bbidx != b) out.push_back(fresh(bb, OPC_POP));
          break;
        }
        default: JIT_CHECK(false);
      }
    }
    copyUpTo(bb->n_code - 1);
    const int32_t count = int32_t(out.size());
    // The existing array is reused when the result fits. A longer one comes from the method's own
    // pool, not the local one, because the code outlives this pass.
    if (count > bb->n_code) {
      auto* code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(count) * sizeof(codeattribute*)));
      bb->code = code;
    }
    std::copy(out.begin(), out.end(), bb->code);
    minfo_->n_code += count - bb->n_code;
    bb->n_code = count;
    if (extra > 0) {
      tosmax_ = minfo_->maxstack + extra;
      minfo_->maxstack = tosmax_;
      // The walk goes on with the next blocks under the larger limit, so the slot array must grow
      // before they are stepped.
      ensureRoom();
    }
    return chained;
  }

  // The cache locals come right after the method's own locals; the locals
  // the optimiser added before move behind them.
  void renumberLocals() {
    const int32_t n = n_newlocals_, L = nlocalsAtStart_, F = dfa_->nlocals;
    if (F == L) return;
    // With F = 5, L = 8 and two cache locals, 0 to 4 stay, the optimiser's 5 to 7 become 7 to 9,
    // and the cache locals 8 and 9 become 5 and 6. When F equals L the cache locals already lie in
    // the right place.
    auto renumber = [&](int32_t v) { return v < F ? v : v < L ? v + n : v - L + F; };
    for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
      const int32_t b = minfo_->dfs_list[i];
      if (b <= 0 || b >= minfo_->n_bb - 1) continue;
      bbattribute* bb = minfo_->bb_table[b];
      for (int32_t k = 0; k < bb->n_code; ++k) {
        codeattribute* c = bb->code[k];
        const uint32_t opc = Get_OPC(c->op);
        switch (opc) {
          case OPC_ILOAD: case OPC_ISTORE: case OPC_LLOAD: case OPC_LSTORE: case OPC_FLOAD: case OPC_FSTORE:
          case OPC_DLOAD: case OPC_DSTORE: case OPC_ALOAD: case OPC_ASTORE: case OPC_IINC: case OPC_EALOAD:
          case OPC_EASTORE: case OPC_STLD:
            c->local = renumber(c->local);
            break;
          case OPC_OTHERS:
            if (opcodeKind(c->op) == OTHERS_OP_RET) c->local = renumber(c->local);
            break;
          case OPC_ELOAD: case OPC_ESTORE: c->operand2 = uint16_t(renumber(c->operand2)); break;
          case OPC_SYNCENTER: case OPC_SYNCEXIT:
            // An inlined callee's monitor: its save slot, and the local that
            // holds an object lock.
            c->operand2 = uint16_t(renumber(c->operand2));
            if (opcodeKind(c->op) == SYNCENTER_OP_OBJECT) {
              c->word[1] = uint32_t(renumber(int32_t(c->word[1])));
              c->local = renumber(c->local);
            }
            break;
          default: break;
        }
      }
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  Mode mode_ = COLLECT;
  bool receiverKept_ = false;
  Slot small_[64];
  Slot* stack_ = small_;
  int32_t capacity_ = 64;
  int32_t tostop_ = 0, tosmax_ = 0;
  int32_t bbidx_ = 0, index_ = 0;
  bbattribute* bb_ = nullptr;
  // Locals 0 to 63 known not to be null at the current point of the first walk; higher numbers are
  // not followed.
  Set nonnull_ = 0;
  std::vector<priv_field> fields_;
  // May be smaller than fields_.size(), because only the first 64 entries after sorting take part
  // in the sets.
  int32_t n_fieldtable_ = 0;
  std::vector<int32_t> buckets_[kBuckets];
  Set alias_all_ = 0;
  std::vector<Set> alias_;
  std::vector<priv_df> df_;
  std::vector<priv_bbinfo> bbinfo_;
  std::vector<int32_t> order_;
  int32_t nbb_ = 0, max_nbb_ = 0;
  // The sets of the block being walked. It is set by the begin hook of the second and third walk,
  // and the first walk must not use it.
  priv_df* D_ = nullptr;
  bool anyGen_ = false;
  Set all_gen_put_ = 0, all_OPT_ = 0;
  std::vector<int16_t> weights_;
  int32_t nlocalsAtStart_ = 0, n_newlocals_ = 0;
  // The transformation's walk of one block.
  Set cache_ = 0;
  // Per entry, the index of a read that could still be turned into a cache load, or kNone. For
  // such an entry the bit in cache_ is set although the local has not been filled yet.
  std::vector<int32_t> pending_;
  std::vector<priv_cmd> commands_;
  // raised_ tells whether the part of the block walked so far has a point that may raise; the end
  // hook uses it to choose between the block's start and end.
  bool unchanged_ = true, raised_ = false;
  int32_t newNcode_ = 0;
};

}  // namespace

int privatize_fields(methodinformation* minfo, dfa_attr* dfa) {
  if (df_environment_switch("DISABLE_PRIVATIZE", &gDisabled) != 0) return 0;
  // Nothing is done without field loads, with bytecode subroutines present, or with an operand
  // stack of depth 0. The result is 0 whether or not the code was changed.
  if (!(dfa->flags & DFA_FIELD_LOADS) || minfo->n_jsr_entry > 0 || minfo->maxstack == 0) return 0;
  ginfo(minfo, dfa).run();
  return 0;
}

}  // namespace torvane
