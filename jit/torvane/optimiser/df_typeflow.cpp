// Type flow on the bytecode form (see df_typeflow.h). Three stages: a walk
// with an abstract operand stack turns each block into a short stream of
// facts (how each int local's range changes in it); a worklist solver
// applies the facts to the blocks' entry ranges until nothing changes; a
// second walk with the solved ranges rewrites the code.
//
// Wrap-around: every rule keeps the values an int can take after it wraps.
// An increment inside a loop adds its amount (a bound that would pass the
// int limits makes the range whole) before one bound is opened to the limit,
// and a compare of a local plus a constant says nothing about the local.
#include "jit/torvane/optimiser/df_typeflow.h"

#include "jit/torvane/optimiser/df_abstract_stack.h"
#include "jit/torvane/optimiser/df_constfold.h"
#include "jit/torvane/optimiser/df_deadstore.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace torvane {
namespace {

int gDisabled = -1;

constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

// Fact kinds; 1 to 12 also serve as the pending codes of stack entries.
enum : uint8_t {
  // The layout carries meaning: codes 3 to 7 set a local to a narrow type, and codes 8 to 12 are
  // the same types in the same order for a converted copy of a local. Subtracting 5 turns the
  // second group into the first, so F_MB (10) gives F_SB (5). typeRange, detach and typeLetter
  // depend on this distance.
  F_SI = 1, F_MI, F_SC, F_SS, F_SB, F_SU, F_SZ, F_MC, F_MS, F_MB, F_MU, F_MZ,
  F_MKV, F_SETV, F_SMIN, F_SMAX, F_SV, F_AV, F_CL, F_CV, F_CT, F_CP
};
const char* const kFactLabels[] = {"??", "SI", "MI", "SC", "SS", "SB", "SU", "SZ", "MC", "MS", "MB", "MU",
                                   "MZ", "MKV", "SETV", "SMIN", "SMAX", "SV", "AV", "CL", "CV", "CT", "CP"};
// Bytes per fact, indexed by kind. Each fact starts with its kind byte; most follow with a 16-bit
// local number, which gives 3, and then 32-bit values, so F_SV takes 7 and F_SETV 11. Compares put
// the condition byte and a 16-bit target before the local. Both readers step through the stream
// with these sizes, so a new kind needs its entry here, in kFactLabels and in transfer.
constexpr uint8_t kFactSize[] = {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 11, 11, 7, 7, 7, 7, 8, 10, 7, 5};

// Condition codes as they appear in the low byte of a compare's operand. C_AB and C_BL compare as
// unsigned numbers; 9 is not used as a code here, and compare() skips it explicitly.
enum : int32_t { C_EQ = 2, C_NE = 3, C_LT = 4, C_LE = 5, C_GT = 6, C_GE = 7, C_AB = 8, C_BL = 10 };

// x + a cmp c read as x cmp (c - a) into *bound. The solver narrows x on
// both edges, so only what holds for every x, a sum that wraps included:
// an equality or its negation (adding a is one to one), or no addend. An
// order would drop the x whose sum wraps from the edge it takes.
bool shiftedBound(int32_t cmp, int32_t a, int32_t c, int32_t* bound) {
  // With an addend only equality survives: x + 1 == 5 gives x == 4, and x + 1 == INT_MIN gives x
  // == INT_MAX. The subtraction below is done unsigned so that it wraps the same way instead of
  // overflowing.
  if (a != 0 && cmp != C_EQ && cmp != C_NE) return false;
  *bound = int32_t(uint32_t(c) - uint32_t(a));
  return true;
}

const char* cmpName(int32_t cmp) {
  switch (cmp) {
    case C_EQ: return "EQ";
    case C_NE: return "NE";
    case C_LT: return "LT";
    case C_LE: return "LE";
    case C_GT: return "GT";
    case C_GE: return "GE";
    case C_AB: return "AB";
    case C_BL: return "BL";
    case 18: return "LLT";
    case 19: return "LLE";
    case 20: return "LGT";
    case 21: return "LGE";
    default: return "??";
  }
}

// Stack entry kinds.
enum : int32_t { K_VALUE = 1, K_LOCAL = 2, K_CONST = 3, K_LCONST = 4, K_STATIC = 6, K_FIELD = 7 };
// The low five bits hold the pending fact code, which has to stay below 32; the largest kind is
// 22.
constexpr uint32_t E_CODE = 0x1F;
// Set on entries touched by a dup or swap. The instruction that produced such a value may feed
// another user too, so the folds leave it alone.
constexpr uint32_t E_DUP = 0x20;
// Used on two-word entries: the long holds the value of an int, bounded by min and max. Without it
// the bounds of a long say nothing.
constexpr uint32_t E_RANGED = 0x40;

// An inclusive range of ints; it is empty when min > max, which stands for "no value has arrived
// yet". An empty range such as kNone also counts as within any other range, so callers that care
// test empty() first.
struct Range {
  int32_t min, max;
  bool empty() const { return min > max; }
  bool within(Range o) const { return min >= o.min && max <= o.max; }
};
constexpr Range kAll{kMin, kMax};
constexpr Range kNone{kMax, kMin};

// The value range of a type code (S or M code 3 to 12); any int otherwise.
Range typeRange(uint32_t code) {
  // Codes 8 to 12 are folded onto 3 to 7 first, so F_MC and F_SC both give [0, 65535]. F_SI, F_MI
  // and anything else fall to the whole int range.
  switch (code > 7 && code <= 12 ? code - 5 : code) {
    case F_SC: return {0, 65535};
    case F_SS: return {-32768, 32767};
    case F_SB: return {-128, 127};
    case F_SU: return {0, 255};
    case F_SZ: return {0, 1};
    default: return kAll;
  }
}

uint32_t sigCharKind(uint32_t ch) {
  switch (ch) {
    case 'B': return F_SB;
    case 'C': return F_SC;
    case 'S': return F_SS;
    case 'Z': return F_SZ;
    default: return F_SI;
  }
}

bool addOverflows(int32_t a, int32_t b, int32_t* sum) { return __builtin_add_overflow(a, b, sum); }

// Range plus a constant; the whole int range when a bound would wrap.
Range addRange(Range r, int32_t a) {
  // An empty range stays empty, so an increment alone does not make an unreached local look
  // reached. Otherwise both bounds move: [0, 10] plus 5 is [5, 15], while [0, INT_MAX] plus 1
  // becomes the whole range because its upper bound would wrap.
  if (r.empty()) return r;
  Range out{};
  if (addOverflows(r.min, a, &out.min) || addOverflows(r.max, a, &out.max)) return kAll;
  return out;
}

int32_t clampTo(int32_t v, int32_t a, int32_t b) { return std::min(std::max(v, a), b); }

// The solver's state for one local in one block. The in range is the join over incoming edges, out
// is the range at the block's end on the fall-through edge, and cond is the one on the taken edge
// to block cond_target (0 when no compare spoke of the local). The old fields keep the previous
// round's results for change detection. In the rewriting walk, in_min and in_max are reused as the
// running range.
struct tf_slot {
  int32_t in_min, in_max, out_min, out_max, cond_min, cond_max, old_out_min, old_out_max, old_cond_min, old_cond_max,
      cond_target;
};
static_assert(sizeof(tf_slot) == 44);

// The per-block record. slots is null for blocks the solver leaves out. facts is a packed byte
// stream in execution order. switch_values, when set, is indexed like the block's successor list
// and gives the value switch_local has on each edge from entry 1 on.
struct tf_block {
  tf_slot* slots;
  uint8_t* facts;
  uint16_t facts_len, facts_cap;
  int32_t switch_local;
  int32_t* switch_values;
};

// One word of the abstract operand stack. ref depends on kind: the local's number for K_LOCAL, the
// value for K_CONST, the instruction's constant word for K_LCONST, else -1. itype is 1 for both
// words of a long or double. bbidx and codeidx name the producing instruction, which the folds
// erase. In the fact walk min and max are operands of the pending code (F_AV keeps its addend in
// min); in the range walk they bound the value.
struct tf_entry {
  int32_t kind, itype, ref, bbidx, codeidx, min, max;
  uint32_t flags;
  uint32_t code() const { return flags & E_CODE; }
  Range range() const { return {min, max}; }
  bool copy() const { return kind == K_LOCAL; }
  // True when the entry equals the local itself, with no addend, clamp or conversion pending. Only
  // then may a compare or conversion of the entry be taken as one of the local.
  bool plainCopy() const { return kind == K_LOCAL && code() == 0; }
};

bool traceOn() { return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO); }
bool dumpOn() { return gDebug.level > 20 && (gDebug.status & DEBUG_STATUS_DFAO); }

// Facts are packed without padding, so their fields are written and read byte by byte rather than
// through wider pointers that could be misaligned.
void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
int32_t get32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
// Lookup switch tables are read in class file byte order, which is big-endian.
int32_t readBig32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

void clearIntoConstant(codeattribute* c, int32_t v) {
  clear_cattr(c, OPC_ICONST);
  c->q.imm = uint32_t(v);
  c->q.flags2 |= QUAD_CONSTANT;
}
void clearIntoNop(codeattribute* c) { clear_cattr(c, OPC_OTHERS | OTHERS_OP_NOP << 16); }
// Leaves the range on the instruction for later users; the flag marks word 1 and word 5 as holding
// its bounds.
void recordRange(codeattribute* c, Range r) {
  c->op |= CATTR_RANGE_KNOWN;
  c->word[1] = uint32_t(r.min);
  c->word[5] = uint32_t(r.max);
}

class TypeFlow {
 public:
  TypeFlow(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}

  // Gives 1 when one of the tables allocated here cannot be had. Each other early exit gives 0,
  // and they lie before the second walk, so the method's code is still as it was. A failure inside
  // the fact walk comes through failed_ and also ends with 0.
  int run() {
    const int32_t nbb = minfo_->n_bb;
    nlocals_ = minfo_->nlocals;
    // Work is capped at 1 MiB of slots, at 44 bytes per local and block, computed in 64 bits so
    // the product cannot wrap. With 101 blocks, 100 locals need 440,000 bytes and pass, while 300
    // locals need 1,320,000 and the method is skipped. The last block gets no slots, hence nbb -
    // 1.
    const uint64_t allSize = uint64_t(nlocals_) * 44 * uint64_t(nbb - 1);
    if (allSize > 0x100000) return 0;
    tosmax_ = minfo_->maxstack;
    tos_ = tosmax_ <= 64 ? small_ : alloc<tf_entry>(tosmax_);
    blocks_ = alloc<tf_block>(nbb);
    worklist_ = alloc<uint32_t>((nbb + 31) / 32);
    if (!tos_ || !blocks_ || !worklist_) return 1;
    for (int32_t b = 0; b < nbb; ++b) blocks_[b] = tf_block{nullptr, nullptr, 0, 0, -1, nullptr};
    noFacts_ = true;
    walk(true);
    if (failed_) return 0;
    if (noFacts_) return 0;
    if (traceOn()) {
      dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
      dumpFacts();
    }
    auto* room = alloc<tf_slot>(int32_t(allSize / sizeof(tf_slot)) + 1);
    if (!room) return 1;
    tf_slot* next = room;
    // Slots are cut from the single allocation, nlocals_ at a time. Unreachable blocks are passed
    // over and keep a null slots pointer, which solve and the second walk take as the sign to skip
    // them; block 0 always gets its slots.
    for (int32_t b = nbb - 2; b >= 0; --b) {
      const bbattribute* bb = minfo_->bb_table[b];
      if (b > 0 && (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
      blocks_[b].slots = next;
      worklist_[b / 32] |= 1u << (b % 32);
      for (int32_t l = 0; l < nlocals_; ++l) {
        tf_slot& s = next[l];
        memset(&s, 0, sizeof s);
        // Block 0 starts with whole ranges, since nothing is known on entry. The other blocks
        // start empty and take their first range from the first edge that reaches them; starting
        // them whole would leave nothing to find.
        s.in_min = b == 0 ? kMin : kMax;
        s.in_max = b == 0 ? kMax : kMin;
        s.out_min = kMin, s.out_max = kMax;
      }
      next += nlocals_;
    }
    // Parameter types tighten block 0 and so have to be in place before the solver hands its
    // ranges on.
    initParams();
    if (!solve()) return 0;
    // The dump has to come before the second walk, which overwrites the in ranges while it moves
    // through each block.
    if (dumpOn()) dumpRanges();
    walk(false);
    if (traceOn()) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    return 0;
  }

 private:
  template <typename T>
  T* alloc(int32_t n) {
    // Memory comes from the method's workspace and is not released by this class. A count below
    // one is raised to one.
    return static_cast<T*>(wmem_alloc(minfo_->wsid, uint32_t(std::max(n, 1)) * uint32_t(sizeof(T))));
  }

  // ---- the operand stack ----
  void reset() { ts_ = 0; }
  // Stamps the entry with the current instruction as its producer and starts it with the whole int
  // range, no pending code and no flags.
  tf_entry fresh(int32_t kind, int32_t ref) const {
    return tf_entry{kind, 0, ref, bbidx_, codeidx_, kMin, kMax, 0};
  }
  void push(const tf_entry& e) {
    // A push beyond maxstack means the model no longer matches the code. The whole stack is
    // forgotten rather than guessed at; later pops then fail and their callers treat the operand
    // as unknown.
    if (ts_ >= tosmax_) {
      reset();
      return;
    }
    tos_[ts_++] = e;
  }
  // A new value: in the fact walk with the pending code given, in the range
  // walk with the range given.
  void pushValue(uint32_t code, Range r) {
    // The two walks share the opcode table but need different things from a value, so only one of
    // the two arguments is stored: the code while facts are gathered, the range while code is
    // rewritten.
    tf_entry e = fresh(K_VALUE, -1);
    if (facts_) e.flags = code;
    else e.min = r.min, e.max = r.max;
    push(e);
  }
  void pushTyped(uint32_t code) { pushValue(code, typeRange(code)); }
  // False when the stack is empty or the top word belongs to a long or double. The second case
  // also drops the stack, because its words no longer line up with the code. A caller has to take
  // false as an operand about which nothing is known.
  bool pop(tf_entry* out) {
    if (ts_ <= 0) return false;
    if (tos_[ts_ - 1].itype != 0) {
      jit_method_debug_printf(minfo_, "PopSingle ??? idx:%d itype != tt_single\n", codeidx_);
      reset();
      return false;
    }
    *out = tos_[--ts_];
    return true;
  }
  // Hands out the deeper of the two words. pushDouble writes the same entry into both, so either
  // one describes the value.
  bool popDouble(tf_entry* out) {
    if (ts_ < 2) {
      reset();
      return false;
    }
    ts_ -= 2;
    *out = tos_[ts_];
    return true;
  }
  void popDouble() {
    tf_entry ignored{};
    popDouble(&ignored);
  }
  // Stops at the bottom: popping more words than are known leaves an empty stack, and a negative
  // count pops nothing.
  void popN(int32_t n) { ts_ = std::max(ts_ - std::max(n, 0), 0); }
  void pop1() {
    tf_entry ignored{};
    pop(&ignored);
  }
  void pushDouble(int32_t kind, int32_t ref, bool ranged, Range r = kAll) {
    if (ts_ + 2 > tosmax_) {
      reset();
      return;
    }
    tf_entry e = fresh(kind, ref);
    e.itype = 1;
    if (ranged) e.flags |= E_RANGED;
    e.min = r.min, e.max = r.max;
    tos_[ts_++] = e;
    tos_[ts_++] = e;
  }
  // Has to follow a write to local x, because copies already on the stack keep the old value. For
  // load 1, iinc 1 by 1, store 2, local 2 gets the value from before the increment; left as a
  // copy, the entry would give it the new range. In the fact walk the pending code goes too, as it
  // described the old x. In the range walk the entry's own bounds remain true and are kept.
  void killLocalCopies(int32_t x) {
    for (int32_t i = 0; i < ts_; ++i) {
      tf_entry& e = tos_[i];
      if (e.kind != K_LOCAL || e.ref != x) continue;
      e.kind = K_VALUE, e.ref = -1;
      if (facts_) e.flags &= ~E_CODE;
    }
  }
  // A copy of a local whose pending code relates it to the local becomes a
  // value of its own: a narrowed copy a value of the narrow type, a clamped
  // one a value within the clamp's bounds.
  static void detach(tf_entry* e) {
    // For example (byte)x goes from F_MB to F_SB, and max(x, 5) from a clamp of x to the fixed
    // range [5, INT_MAX]. An addend is worth nothing without its local, so F_AV becomes 0, an
    // unknown int.
    const uint32_t code = e->code();
    uint32_t now = code;
    if (code >= F_MC && code <= F_MZ) now = code - 5;
    else if (code == F_MI || code == F_AV) now = 0;
    else if (code == F_MKV) now = F_SETV;
    e->kind = K_VALUE, e->ref = -1;
    e->flags = (e->flags & ~E_CODE) | now;
  }

  // ---- facts ----
  uint8_t* room(uint32_t size) {
    // Reserves size bytes at the end of the current block's stream. The buffer starts at 32 bytes
    // and doubles, with the old contents copied over, so a pointer from an earlier call may refer
    // to the old buffer and should not be kept. Null means failed_ is set, and the callers then
    // write nothing.
    tf_block& b = blocks_[bbidx_];
    if (uint32_t(b.facts_len) + size > b.facts_cap) {
      uint32_t cap = b.facts_cap ? b.facts_cap : 32;
      while (cap < uint32_t(b.facts_len) + size) cap *= 2;
      // The lengths are 16-bit: a block with more facts ends the analysis.
      if (cap > 0x8000) {
        failed_ = true;
        return nullptr;
      }
      auto* grown = alloc<uint8_t>(int32_t(cap));
      if (!grown) {
        failed_ = true;
        return nullptr;
      }
      if (b.facts_len) memcpy(grown, b.facts, b.facts_len);
      b.facts = grown;
      b.facts_cap = uint16_t(cap);
    }
    uint8_t* p = b.facts + b.facts_len;
    b.facts_len = uint16_t(b.facts_len + size);
    return p;
  }
  bool isLocal(int32_t x) const { return x >= 0 && x < nlocals_; }
  void fact(uint8_t kind, int32_t x) {
    // Numbers outside the method's locals are dropped here, since the solver uses the stored
    // number as an index into slots without a further check.
    if (!isLocal(x)) return;
    if (uint8_t* p = room(3)) p[0] = kind, put16(p + 1, uint32_t(x));
  }
  void factValue(uint8_t kind, int32_t x, int32_t v) {
    if (!isLocal(x)) return;
    if (uint8_t* p = room(7)) p[0] = kind, put16(p + 1, uint32_t(x)), put32(p + 3, v);
  }
  void factBounds(uint8_t kind, int32_t x, int32_t lo, int32_t hi) {
    if (!isLocal(x)) return;
    if (uint8_t* p = room(11)) p[0] = kind, put16(p + 1, uint32_t(x)), put32(p + 3, lo), put32(p + 7, hi);
  }
  void factCopy(int32_t x, int32_t y) {
    // Both numbers index slots in the solver, so the fact is written only when both are valid.
    if (!isLocal(x) || !isLocal(y)) return;
    if (uint8_t* p = room(5)) p[0] = F_CP, put16(p + 1, uint32_t(x)), put16(p + 3, uint32_t(y));
  }
  void factCompare(uint8_t kind, int32_t cmp, int32_t target, int32_t x, int32_t other) {
    if (!isLocal(x) || (kind == F_CL && !isLocal(other))) return;
    // The taken edge must be the second successor entry, where the solver
    // hands the taken-edge ranges on.
    const bbattribute* bb = minfo_->bb_table[bbidx_];
    // Requires a two-way branch whose second successor is the target, because solve applies cond
    // ranges only to entry 1. With any other shape the locals simply stay unnarrowed.
    if (bb->n_fwd_entry != 2 || bb->fwd_entry[1] != target) return;
    uint8_t* p = room(kFactSize[kind]);
    if (!p) return;
    p[0] = kind, p[1] = uint8_t(cmp), put16(p + 2, uint32_t(target)), put16(p + 4, uint32_t(x));
    if (kind == F_CL) put16(p + 6, uint32_t(other));
    else if (kind == F_CV) put32(p + 6, other);
    else p[6] = uint8_t(other);
  }
  // The fact that gives x the value or range of a pending code.
  void codeFact(int32_t x, const tf_entry& t) {
    // F_AV is not handled here, because store() splits it into facts of its own. A code that names
    // no value or range falls back to "any int".
    const uint32_t code = t.code();
    if (code >= 1 && code <= 12) fact(uint8_t(code), x);
    else if (code == F_MKV || code == F_SETV) factBounds(uint8_t(code), x, t.min, t.max);
    else fact(F_SI, x);
  }

  // ---- the walks ----
  void walk(bool facts) {
    // Both walks go through the same step(), so their stack models agree; facts_ selects between
    // recording facts and changing code. A block without slots has no ranges to work from, so the
    // second walk passes over it and drops the stack.
    facts_ = facts;
    reset();
    df_walk_blocks(minfo_, [&](int32_t b) { return minfo_->bb_table[b]->n_bwd_entry; },
                   [&](int32_t b, bbattribute* bb, bool carried) {
                     if (!carried) reset();
                     bbidx_ = b;
                     if (!facts_ && !blocks_[b].slots) {
                       reset();
                       return true;
                     }
                     for (int32_t k = 0; k < bb->n_code && !failed_; ++k) {
                       // step() and what it calls read codeidx_ to stamp producers and to find the
                       // instruction to erase, so it has to be set before each call.
                       codeidx_ = k;
                       step(bb, bb->code[k]);
                     }
                     if (facts_ && blocks_[b].facts_len > 0) noFacts_ = false;
                     return !failed_;
                   });
  }

  // The running range of local x in the range walk (a range the solver
  // left empty counts as unknown).
  Range current(int32_t x) const {
    // An empty range must not be used as it stands: its reversed bounds would enter range
    // arithmetic and compares as if they were real. It is widened to the whole int range, so
    // nothing gets folded from it.
    if (!isLocal(x)) return kAll;
    const tf_slot& s = blocks_[bbidx_].slots[x];
    return s.in_min > s.in_max ? kAll : Range{s.in_min, s.in_max};
  }
  void setCurrent(int32_t x, Range r) {
    if (!isLocal(x)) return;
    tf_slot& s = blocks_[bbidx_].slots[x];
    s.in_min = r.min, s.in_max = r.max;
  }

  // Applies one instruction to the abstract stack. The words popped and pushed have to match the
  // instruction's real effect, or later facts would be tied to the wrong value. An opcode with no
  // case here drops the stack, so the values after it count as unknown.
  void step(bbattribute* bb, codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    switch (opc) {
      case OPC_ILOAD: load(c); return;
      case OPC_FLOAD: case OPC_ALOAD: push(fresh(K_LOCAL, c->local)); return;
      case OPC_ICONST: {
        tf_entry e = fresh(K_CONST, int32_t(c->q.imm));
        e.min = e.max = e.ref;
        push(e);
        return;
      }
      case OPC_ISTORE: store(c); return;
      case OPC_IINC: increment(c); return;
      case OPC_IOP2: iop2(c); return;
      case OPC_IOP1: iop1(c); return;
      case OPC_ICMP1: case OPC_ICMP2: compare(bb, c); return;
      case OPC_SWITCH: switchKey(bb, c); return;
      // The element type bounds the loaded value: a char load gives [0, 65535] and a byte load
      // [-128, 127]. The two words popped are the index and the array.
      case OPC_IALOAD: {
        popN(2);
        const uint32_t kind = opcodeKind(c->op);
        pushTyped(kind == IALOAD_OP_B ? F_SB : kind == IALOAD_OP_S ? F_SS : kind == IALOAD_OP_C ? F_SC : F_SI);
        return;
      }
      case OPC_FALOAD: case OPC_AALOAD: popN(2); pushValue(0, kAll); return;
      case OPC_LALOAD: case OPC_DALOAD: popN(2); pushDouble(K_VALUE, -1, false); return;
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: popN(3); return;
      case OPC_LASTORE: case OPC_DASTORE: popDouble(); popN(2); return;
      case OPC_ASTORE: case OPC_FSTORE:
        pop1();
        killLocalCopies(c->local);
        return;
      case OPC_MONITOR: case OPC_IPUTSTATIC: case OPC_FPUTSTATIC: case OPC_APUTSTATIC: case OPC_POP: case OPC_ESTORE:
      case OPC_EASTORE: case OPC_ACMP1:
        pop1();
        return;
      case OPC_ACMP2: case OPC_IPUTFIELD: case OPC_FPUTFIELD: case OPC_APUTFIELD: popN(2); return;
      case OPC_LPUTFIELD: case OPC_DPUTFIELD: popDouble(); pop1(); return;
      // A long or double fills two local slots, so copies of both have to be cut loose.
      case OPC_LSTORE: case OPC_DSTORE:
        popDouble();
        killLocalCopies(c->local);
        killLocalCopies(c->local + 1);
        return;
      case OPC_LPUTSTATIC: case OPC_DPUTSTATIC: case OPC_POP2: popDouble(); return;
      case OPC_STLD:
        // A store the walks do not follow: the local may hold anything.
        if (facts_) fact(F_SI, c->local);
        else setCurrent(c->local, kAll);
        killLocalCopies(c->local);
        reset();
        return;
      case OPC_FCONST: case OPC_FGETSTATIC: case OPC_NEW: case OPC_AGETSTATIC: case OPC_SCONST: case OPC_ELOAD:
      case OPC_EALOAD:
        pushValue(0, kAll);
        return;
      case OPC_FOP2: case OPC_FCMP2: case OPC_EADDR: popN(2); pushValue(0, kAll); return;
      case OPC_FOP1: case OPC_FGETFIELD: case OPC_I2F: case OPC_CHECKCAST: case OPC_AGETFIELD: case OPC_NEWARRAY:
      case OPC_ANEWARRAY:
        pop1();
        pushValue(0, kAll);
        return;
      case OPC_INSTANCEOF: pop1(); pushTyped(F_SZ); return;
      // A length cannot be negative. Only the range walk keeps that lower bound; in the fact walk
      // the entry is a plain int.
      case OPC_ARRAYLENGTH: pop1(); pushValue(F_SI, {0, kMax}); return;
      case OPC_F2I: case OPC_LDCTABLE: pop1(); pushTyped(F_SI); return;
      case OPC_IGETFIELD: pop1(); fieldValue(c, K_FIELD); return;
      case OPC_IGETSTATIC: fieldValue(c, K_STATIC); return;
      case OPC_MULTIANEWARRAY: popN(c->operand2); pushValue(0, kAll); return;
      case OPC_LLOAD: case OPC_LGETSTATIC: case OPC_DLOAD: case OPC_DCONST: case OPC_DGETSTATIC:
        pushDouble(K_VALUE, -1, false);
        return;
      case OPC_LCONST: longConstant(c); return;
      case OPC_LGETFIELD: case OPC_F2L: case OPC_DGETFIELD: case OPC_I2D: case OPC_F2D:
        pop1();
        pushDouble(K_VALUE, -1, false);
        return;
      // A widened int always fits an int, which is what E_RANGED states, but the operand's own
      // range is not carried over: the long gets the whole int range.
      case OPC_I2L: pop1(); pushDouble(K_VALUE, -1, true); return;
      case OPC_LOP2: case OPC_DOP2: longOp2(opc, c); return;
      case OPC_LOP15: {
        tf_entry count{};
        const bool have = pop(&count);
        // The shift count is popped first, as it lies above the long. When it is known to be
        // non-negative the instruction is marked with the same bit iop2 uses for its right
        // operand.
        if (!facts_ && have && count.min >= 0) c->op |= 0x400000;
        popDouble();
        pushDouble(K_VALUE, -1, false);
        return;
      }
      case OPC_LOP1: case OPC_DOP1: case OPC_L2D: case OPC_D2L: popDouble(); pushDouble(K_VALUE, -1, false); return;
      // A long compare yields -1, 0 or 1, so the fact walk calls it a byte value. The range walk
      // leaves the result unbounded.
      case OPC_LCMP2: popDouble(); popDouble(); pushValue(F_SB, kAll); return;
      case OPC_DCMP2: popDouble(); popDouble(); pushTyped(F_SI); return;
      case OPC_L2I: {
        tf_entry l{};
        const bool have = popDouble(&l);
        // The range survives only when the long was known to hold an int's value; otherwise the
        // low word kept by the conversion could be anything. So (int)(v & 255L) is pushed as [0,
        // 255] in the range walk.
        pushValue(F_SI, have && (l.flags & E_RANGED) ? l.range() : kAll);
        return;
      }
      case OPC_D2I: popDouble(); pushTyped(F_SI); return;
      case OPC_L2F: case OPC_D2F: popDouble(); pushValue(0, kAll); return;
      case OPC_DUP: case OPC_DUPX1: case OPC_DUPX2: case OPC_DUP2: case OPC_DUP2X1: case OPC_DUP2X2: case OPC_SWAP:
        // Entries from the reported position up to the top are marked as duplicated. Folding one
        // of them by erasing its producer would take the value away from its other use.
        df_stack_shuffle(tos_, &ts_, tosmax_, opc, [&](int32_t from) {
          for (int32_t i = from; i < ts_; ++i) tos_[i].flags |= E_DUP;
        });
        return;
      case OPC_POPN: popN(c->operand); return;
      case OPC_IINVOKE: popN(c->operand2 & 0xFF); callValue(c); return;
      case OPC_FINVOKE: case OPC_AINVOKE: popN(c->operand2 & 0xFF); pushValue(0, kAll); return;
      case OPC_LINVOKE: case OPC_DINVOKE: popN(c->operand2 & 0xFF); pushDouble(K_VALUE, -1, false); return;
      case OPC_VINVOKE: case OPC_ANYINVOKE: popN(c->operand2 & 0xFF); return;
      case OPC_OTHERS: {
        // A return or ret leaves nothing on the stack that could be carried further.
        const uint32_t sub = opcodeKind(c->op);
        if (sub == OTHERS_OP_RETURN || sub == OTHERS_OP_RET) reset();
        if (sub >= 1 && sub <= OTHERS_OP_NOP) return;
        jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(sub));
        failed_ = true;  // code the walks do not know: nothing is changed
        return;
      }
      default: reset(); return;
    }
  }

  void load(codeattribute* c) {
    const int32_t x = c->local;
    // While facts are gathered a load only records where the value came from. That tie to the
    // local is what lets a later store, compare or switch speak about the local.
    if (facts_) {
      push(fresh(K_LOCAL, x));
      return;
    }
    const Range r = current(x);
    // One possible value turns the load into a constant: a local known as [7, 7] becomes ICONST 7,
    // which may in turn let arithmetic or compares after it fold. ud_du_delete_load is called
    // first, while the instruction is still a load.
    if (r.min == r.max) {
      ud_du_delete_load(minfo_, bbidx_, codeidx_, 1);
      if (traceOn()) jit_method_debug_printf(minfo_, "%d:%d ILOAD %d -> ICONST %d\n", bbidx_, codeidx_, x, r.min);
      becomeConstant(c, r.min);
      return;
    }
    recordRange(c, r);
    tf_entry e = fresh(K_LOCAL, x);
    e.min = r.min, e.max = r.max;
    push(e);
  }

  // The instruction becomes the constant v, which it pushes.
  void becomeConstant(codeattribute* c, int32_t v) {
    clearIntoConstant(c, v);
    tf_entry e = fresh(K_CONST, v);
    e.min = e.max = v;
    push(e);
  }

  // In the fact walk the kind of the popped entry decides what is recorded. For y = x + 1 that is
  // a copy fact for y from x, followed by an add of 1 on y; for x = x + 3 the copy is left out and
  // only the add remains. The copy has to come first, because the solver applies facts in order
  // and the add works on the range y has by then.
  void store(codeattribute* c) {
    const int32_t x = c->local;
    tf_entry t{};
    const bool have = pop(&t);
    if (!facts_) {
      if (!have) {
        setCurrent(x, kAll);
      } else {
        recordRange(c, t.range());
        setCurrent(x, t.range());
      }
      // Comes after the pop, so only entries still on the stack are cut loose; they hold the value
      // x had before this store.
      killLocalCopies(x);
      return;
    }
    if (!have) {
      fact(F_SI, x);
    } else if (t.kind == K_CONST) {
      factValue(F_SV, x, t.ref);
    } else if (t.copy()) {
      if (t.ref != x) factCopy(x, t.ref);
      const uint32_t code = t.code();
      if (code == F_AV) {
        if (t.min != 0) addFacts(x, t.min);
      } else if (code != 0) {
        codeFact(x, t);
      }
    } else {
      // No tie to another local is left here, so the fact describes the value alone: a type, fixed
      // bounds, or any int.
      detach(&t);
      if (t.code() == 0) fact(F_SI, x);
      else codeFact(x, t);
    }
    killLocalCopies(x);
  }

  // x += a: in a loop the range opens toward the limit the increment goes
  // to, after the increment itself (which makes the range whole when a
  // bound would wrap).
  void addFacts(int32_t x, int32_t a) {
    // For i++ under i < n, the body sees at most INT_MAX - 1, so the add gives an upper bound of
    // INT_MAX without wrapping, and i stays at or above its start value. Without the opening step
    // a counter from 0 would grow by one each sweep, [1, 1], [1, 2] and so on, and the solver
    // would run into its sweep limit.
    factValue(F_AV, x, a);
    if (a != 0 && (minfo_->bb_table[bbidx_]->attr & BBATTR_WITHIN_LOOP))
      factValue(a < 0 ? F_SMIN : F_SMAX, x, a < 0 ? kMin : kMax);
  }

  void increment(codeattribute* c) {
    const int32_t x = c->local;
    // The amount is a signed 16-bit number, so a decrement arrives here as a negative value.
    const int32_t a = int32_t(int16_t(c->operand2));
    if (facts_) {
      addFacts(x, a);
    } else {
      // No opening toward a limit is needed in this walk, because the block's solved entry range
      // already covers the loop's other rounds.
      setCurrent(x, addRange(current(x), a));
    }
    killLocalCopies(x);
  }

  void fieldValue(codeattribute* c, int32_t kind) {
    const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
    // Without a usable field record the value is just an int. Otherwise the first letter of the
    // signature gives the range, so a boolean field is [0, 1] and a byte field [-128, 127].
    if ((c->op & 0xC0000000u) || !fb || !fb->signature) {
      pushTyped(F_SI);
      return;
    }
    tf_entry e = fresh(kind, -1);
    const uint32_t code = sigCharKind(uint8_t(fb->signature[0]));
    if (facts_) e.flags = code;
    else e.min = typeRange(code).min, e.max = typeRange(code).max;
    push(e);
  }

  void callValue(codeattribute* c) {
    const auto* mb = reinterpret_cast<const jvm::methodblock*>(uintptr_t(c->q.imm));
    if ((c->op & CATTR_UNRESOLVED) || !mb || !mb->fb.signature) {
      pushTyped(F_SI);
      return;
    }
    tf_entry e = fresh(K_FIELD, -1);
    // The declared return type bounds the result in the same way as a field's type: a method
    // returning char gives [0, 65535].
    const uint32_t code = sigCharKind(sig_return_type(mb->fb.signature));
    if (facts_) e.flags = code;
    else e.min = typeRange(code).min, e.max = typeRange(code).max;
    push(e);
  }

  // The two words of an lconst's 64-bit constant: lconst_0 and lconst_1
  // hold 0 and -1, the others point to their constant-pool words (high
  // word first).
  static void longWords(const codeattribute* c, int32_t* high, int32_t* low) {
    const uint32_t word = c->q.imm;
    if (word == 0 || word == uint32_t(-1)) {
      *low = word == 0 ? 0 : 1;
      *high = 0;
      return;
    }
    const auto* cp = reinterpret_cast<const jvm::cp_item_type*>(uintptr_t(word));
    *high = cp[0].i;
    *low = cp[1].i;
  }

  void longConstant(codeattribute* c) {
    // Only a constant marked as sign-extended fits an int, so that its low word alone tells its
    // value. Any other long is pushed without bounds.
    if (!(c->op & CATTR_LCONST_SIGN_EXTENDED)) {
      pushDouble(facts_ ? K_VALUE : K_LCONST, facts_ ? -1 : int32_t(c->q.imm), false);
      return;
    }
    int32_t high = 0, low = 0;
    longWords(c, &high, &low);
    if (c->q.imm == 0 || c->q.imm == uint32_t(-1)) {
      pushDouble(K_CONST, low, true, {low, low});
      return;
    }
    if (facts_) pushDouble(K_VALUE, -1, true);
    else pushDouble(K_LCONST, int32_t(c->q.imm), true, {low, low});
  }

  void longOp2(uint32_t opc, codeattribute* c) {
    tf_entry right{}, left{};
    const bool haveRight = popDouble(&right);
    const bool haveLeft = popDouble(&left);
    // Operand 4 is the and. A mask without sign or high bits caps the result whatever the other
    // side holds, so v & 255L is [0, 255]. The constant may stand on either side.
    if (!facts_ && opc == OPC_LOP2 && c->operand == 4) {
      // and with a non-negative 31-bit constant: [0, constant].
      for (const tf_entry* e : {haveLeft ? &left : nullptr, haveRight ? &right : nullptr}) {
        if (!e || !(e->flags & E_RANGED) || (e->kind != K_CONST && e->kind != K_LCONST)) continue;
        if (e->min != e->max || e->min < 0) continue;
        pushDouble(K_VALUE, -1, true, {0, e->min});
        return;
      }
    }
    pushDouble(K_VALUE, -1, false);
  }

  // ---- int operations ----
  void iop2(codeattribute* c) {
    tf_entry r{}, l{};
    // The right operand lies on top, so it is popped first; the order matters for subtraction,
    // remainder and shifts.
    const bool haveR = pop(&r);
    const bool haveL = pop(&l);
    const uint16_t op = c->operand;
    if (facts_) {
      iop2Facts(op, haveL ? &l : nullptr, haveR ? &r : nullptr);
      return;
    }
    // Constants of this block that nothing else uses fold.
    if (haveL && haveR && l.kind == K_CONST && r.kind == K_CONST && !((l.flags | r.flags) & E_DUP) &&
        l.bbidx == bbidx_ && r.bbidx == bbidx_) {
      int32_t v = 0;
      if (fold_iop2_const(minfo_, op, l.ref, r.ref, &v)) {
        clearIntoNop(minfo_->bb_table[bbidx_]->code[l.codeidx]);
        clearIntoNop(minfo_->bb_table[bbidx_]->code[r.codeidx]);
        becomeConstant(c, v);
        return;
      }
    }
    // These bits tell later users that the left (0x200000) or right (0x400000) operand cannot be
    // negative.
    if (haveL && l.min >= 0) c->op |= 0x200000;
    if (haveR && r.min >= 0) c->op |= 0x400000;
    Range out = kNone;
    bool computed = false;
    if (haveL && haveR) computed = iop2Range(op, l, r, &out);
    // Works from the right-hand constant alone, so it helps even when the left operand is unknown.
    // iop2Range has no case for operand 4, so an and reaches this step.
    if (!computed && haveR && r.kind == K_CONST && r.ref != 0) {
      const int32_t k = r.ref;
      if (op == 4) {
        // x & 15 lies in [0, 15]. A negative mask keeps the sign bit, so for x & -16 the lower
        // bound is INT_MIN and the upper one the mask without its sign bit, 0x7FFFFFF0.
        out = k < 0 ? Range{kMin, int32_t(uint32_t(k) & 0x7FFFFFFF)} : Range{0, k};
        computed = true;
      } else if (op == SUBOP_REM) {
        // A remainder is smaller in magnitude than its divisor: x % 10 lies in [-9, 9]. INT_MIN
        // has no positive counterpart, so it is handled before std::abs.
        const int32_t b = k == kMin ? kMax : std::abs(k) - 1;
        out = {-b, b};
        computed = true;
      }
    }
    if (computed) recordRange(c, out);
    else out = kAll;
    tf_entry e = fresh(K_VALUE, -1);
    e.min = out.min, e.max = out.max;
    push(e);
  }

  // Computes the result range from the operand ranges, or gives false when it has no rule for the
  // operation. Operations 7 and 8 are maximum and minimum, where the bounds combine pairwise.
  static bool iop2Range(uint16_t op, const tf_entry& l, const tf_entry& r, Range* out) {
    const Range a = l.range(), b = r.range();
    switch (op) {
      case SUBOP_SUB:
        // Subtraction is done as adding the negated range: [10, 20] minus [1, 3] is [10, 20] plus
        // [-3, -1], so [7, 19]. INT_MIN cannot be negated, hence the whole range in that case.
        if (b.min == kMin) {
          *out = kAll;
          return true;
        }
        return addRanges(a, Range{-b.max, -b.min}, out);
      case SUBOP_ADD: return addRanges(a, b, out);
      case 7: *out = {std::max(a.min, b.min), std::max(a.max, b.max)}; return true;
      case 8: *out = {std::min(a.min, b.min), std::min(a.max, b.max)}; return true;
      case SUBOP_REM: {
        if (b.min == kMin) {
          *out = {kMin + 1, kMax};
          return true;
        }
        // The largest divisor magnitude less one bounds the result: a divisor in [-3, 10] gives
        // [-9, 9]. The test for 0 keeps a divisor range of [0, 0] from producing a reversed range.
        int32_t m = std::max(std::abs(b.min), std::abs(b.max));
        if (m != 0) --m;
        *out = {-m, m};
        return true;
      }
      case SUBOP_SHR:
        // Needs a constant count, of which the low five bits are used. An arithmetic right shift
        // keeps the order of its inputs, so shifting the two ends is enough: [-8, 40] >> 2 is [-2,
        // 10].
        if (r.kind != K_CONST) return false;
        *out = {a.min >> (r.ref & 31), a.max >> (r.ref & 31)};
        return true;
      default: return false;
    }
  }
  static bool addRanges(Range a, Range b, Range* out) {
    // If either end would wrap, the result is the whole int range, because a wrapped range is no
    // longer one interval between the moved ends.
    if (addOverflows(a.min, b.min, &out->min) || addOverflows(a.max, b.max, &out->max)) *out = kAll;
    return true;
  }

  void iop2Facts(uint16_t op, tf_entry* l, tf_entry* r) {
    if (l && r) {
      // Finds the constant and the other operand; k == r then tells the rules on which side the
      // constant stood, since x - 3 can be followed but 3 - x cannot. Two constants skip these
      // rules, and the later walk may fold them. If no rule applies, the result is an unknown int.
      tf_entry* k = l->kind == K_CONST ? l : r->kind == K_CONST ? r : nullptr;
      tf_entry* o = k == l ? r : l;
      if (k && o->kind != K_CONST) {
        const int32_t cst = k->ref;
        if (o->copy() && copyRule(op, o, cst, k == r)) return;
        if (!o->copy() && valueRule(op, o, cst, k == r)) return;
      }
    }
    if (r && r->kind == K_CONST && r->ref != 0) {
      const int32_t cst = r->ref;
      if (op == 4) {
        // An and with a non-negative value cannot raise it, so a value in [5, 7] masked with 15
        // keeps its upper bound of 7, which is tighter than 15. The lower bound has to drop to 0,
        // because the mask may clear bits.
        if (cst >= 0 && l && !l->copy() && (l->code() == F_SETV) && l->min >= 0 && l->max <= cst) {
          l->min = 0;
          push(*l);
          return;
        }
        tf_entry e = fresh(K_VALUE, -1);
        e.flags = F_SETV;
        e.min = cst < 0 ? kMin : 0;
        e.max = cst < 0 ? int32_t(uint32_t(cst) & 0x7FFFFFFF) : cst;
        push(e);
        return;
      }
      if (op == SUBOP_REM) {
        const int32_t b = cst == kMin ? kMax : std::abs(cst) - 1;
        tf_entry e = fresh(K_VALUE, -1);
        e.flags = F_SETV, e.min = -b, e.max = b;
        push(e);
        return;
      }
    }
    pushTyped(F_SI);
  }

  // Local x with a constant: x + c and x - c stay copies of x with an
  // addend; max and min with a constant clamp the copy.
  bool copyRule(uint16_t op, tf_entry* o, int32_t cst, bool constantOnRight) {
    const uint32_t code = o->code();
    if (op == SUBOP_ADD || (op == SUBOP_SUB && constantOnRight)) {
      // Only a plain copy can take an addend. A second one, as in (x + 1) + 1, is not summed up,
      // and the result counts as any int.
      if (code != 0) return false;
      if (op == SUBOP_SUB && cst == kMin) return false;
      tf_entry e = fresh(K_LOCAL, o->ref);
      e.flags = F_AV;
      e.min = op == SUBOP_ADD ? cst : -cst;
      push(e);
      return true;
    }
    if (op != 7 && op != 8) return false;
    const bool isMax = op == 7;
    // max(x, 5) becomes a clamp of x to [5, INT_MAX] and min(x, 5) one to [INT_MIN, 5]. The entry
    // stays tied to x, so the solver can clamp whatever range x turns out to have.
    if (code == 0) {
      tf_entry e = fresh(K_LOCAL, o->ref);
      e.flags = F_MKV;
      e.min = isMax ? cst : kMin;
      e.max = isMax ? kMax : cst;
      push(e);
      return true;
    }
    // Clamps nest by passing both bounds through the next operation: min(max(x, 0), 255) goes from
    // [0, INT_MAX] to [0, 255].
    if (code == F_MKV) {
      o->min = isMax ? std::max(o->min, cst) : std::min(o->min, cst);
      o->max = isMax ? std::max(o->max, cst) : std::min(o->max, cst);
      o->bbidx = bbidx_, o->codeidx = codeidx_;
      push(*o);
      return true;
    }
    // Any other relation to the local: the copy is a value of its own.
    detach(o);
    return valueRule(op, o, cst, constantOnRight);
  }

  bool valueRule(uint16_t op, tf_entry* e, int32_t cst, bool constantOnRight) {
    const uint32_t code = e->code();
    // Fixed bounds move with the constant, so [0, 7] plus 3 is [3, 10]. If the result is the whole
    // range it is pushed as a plain int.
    if ((op == SUBOP_ADD || (op == SUBOP_SUB && constantOnRight)) && code == F_SETV) {
      if (op == SUBOP_SUB && cst == kMin) {
        pushTyped(F_SI);
        return true;
      }
      const Range moved = addRange(e->range(), op == SUBOP_ADD ? cst : -cst);
      if (moved.min == kMin && moved.max == kMax) {
        pushTyped(F_SI);
        return true;
      }
      e->min = moved.min, e->max = moved.max;
      e->bbidx = bbidx_, e->codeidx = codeidx_;
      push(*e);
      return true;
    }
    if (op == 7 || op == 8) {
      // A maximum raises values to at least cst, a minimum lowers them to at most cst; the open
      // side is passed as the int limit.
      narrowEntry(e, op == 7 ? cst : kMin, op == 7 ? kMax : cst);
      e->kind = K_VALUE, e->ref = -1;
      e->bbidx = bbidx_, e->codeidx = codeidx_;
      push(*e);
      return true;
    }
    return false;
  }

  // A value (no copy of a local) clamped to [a, b].
  static void narrowEntry(tf_entry* e, int32_t a, int32_t b) {
    const uint32_t code = e->code();
    auto setBounds = [&](int32_t lo, int32_t hi) {
      e->flags = (e->flags & ~E_CODE) | F_SETV;
      e->min = lo, e->max = hi;
    };
    // A type that already fits the clamp keeps its code. Otherwise both ends are clamped: a char
    // under min(c, 255) goes from [0, 65535] to the fixed range [0, 255]. A value with no known
    // bounds just takes those of the clamp.
    if (code >= F_SC && code <= F_SZ) {
      const Range t = typeRange(code);
      if (!t.within({a, b})) setBounds(clampTo(t.min, a, b), clampTo(t.max, a, b));
    } else if (code == F_SETV) {
      setBounds(clampTo(e->min, a, b), clampTo(e->max, a, b));
    } else {
      setBounds(a, b);
    }
  }

  void iop1(codeattribute* c) {
    tf_entry e{};
    const bool have = pop(&e);
    const uint16_t op = c->operand;
    if (facts_) {
      iop1Facts(op, have ? &e : nullptr);
      return;
    }
    // The same conditions as for two operands: the constant has to come from this block and have
    // no second user, because its instruction is erased.
    if (have && e.kind == K_CONST && !(e.flags & E_DUP) && e.bbidx == bbidx_) {
      int32_t v = 0;
      if (fold_iop1_const(minfo_, op, e.ref, &v)) {
        clearIntoNop(minfo_->bb_table[bbidx_]->code[e.codeidx]);
        becomeConstant(c, v);
        return;
      }
    }
    if (have && e.min >= 0) c->op |= 0x200000;
    Range out = kAll;
    switch (op) {
      case SUBOP_NEG:
        // Negation swaps the ends: [-3, 10] becomes [-10, 3]. A range that includes INT_MIN stays
        // whole, since that value has no negation.
        if (have && e.min != kMin) out = {-e.max, -e.min};
        break;
      case 20: case 21: case 22: case SUBOP_I2Z: {
        const uint32_t code = op == 20 ? F_SB : op == 21 ? F_SC : op == 22 ? F_SS : F_SZ;
        const Range target = typeRange(code);
        // A conversion that cannot change the value is removed: i2b on [0, 100] does nothing. The
        // operand's entry goes back as it was, so it still names its real producer and a later
        // fold can find it.
        if (have && e.range().within(target)) {
          static const char* const kNames[] = {"I2B", "I2C", "I2S"};
          if (traceOn())
            jit_method_debug_printf(minfo_, "%d:%d %s is deleted.(%d, %d)\n", bbidx_, codeidx_,
                                    op == SUBOP_I2Z ? "I2Z" : kNames[op - 20], e.min, e.max);
          clearIntoNop(c);
          dfa_->flags |= DFA_NOPS_TO_REMOVE;
          push(e);
          return;
        }
        out = target;
        break;
      }
      case SUBOP_ABS:
        // [-7, 3] becomes [0, 7]. INT_MIN is kept out, as its absolute value is not an int.
        if (have && e.min != kMin) out = {0, std::max(std::abs(e.min), std::abs(e.max))};
        break;
      case SUBOP_NOT: out = {0, 1}; break;
      default: break;
    }
    tf_entry v = fresh(K_VALUE, -1);
    v.min = out.min, v.max = out.max;
    push(v);
  }

  void iop1Facts(uint16_t op, tf_entry* e) {
    // sCode describes the result as a value of the narrow type; mCode describes it as a converted
    // copy that stays tied to the local. A conversion to boolean has only the first.
    uint32_t sCode = 0, mCode = 0;
    switch (op) {
      case 20: sCode = F_SB, mCode = F_MB; break;
      case 21: sCode = F_SC, mCode = F_MC; break;
      case 22: sCode = F_SS, mCode = F_MS; break;
      case SUBOP_I2Z: sCode = F_SZ; break;
      case SUBOP_NOT: pushTyped(F_SZ); return;
      default: pushTyped(F_SI); return;
    }
    if (!e) {
      pushTyped(sCode);
      return;
    }
    // A constant converts to the constant of the narrow type.
    if (e->kind == K_CONST) {
      int32_t v = 0;
      if (fold_iop1_const(minfo_, op, e->ref, &v)) {
        e->ref = v, e->min = e->max = v;
        push(*e);
        return;
      }
    }
    const Range target = typeRange(sCode);
    const uint32_t code = e->code();
    // A value whose type or bounds lie within the target passes through unchanged and keeps its
    // code, so converting a byte value to byte again loses nothing.
    if (code != 0 && code <= 12 && typeRange(code).within(target) && code != F_SI && code != F_MI) {
      push(*e);  // the value fits already
      return;
    }
    if ((code == F_MKV || code == F_SETV) && e->range().within(target)) {
      push(*e);
      return;
    }
    // Keeping the tie lets the solver use the local's real range: for (byte)x with x in [0, 10]
    // the result stays [0, 10], and only when x may leave the byte range does it become [-128,
    // 127].
    if (e->plainCopy() && mCode != 0) {
      e->flags = (e->flags & ~E_CODE) | mCode;
      push(*e);
      return;
    }
    // Everything else is a value of the narrow type of its own.
    e->kind = K_VALUE, e->ref = -1;
    e->flags = (e->flags & ~E_CODE) | sCode;
    push(*e);
  }

  // ---- compares and switches ----
  static int32_t mirror(int32_t cmp) {
    switch (cmp) {
      case C_LT: return C_GT;
      case C_GT: return C_LT;
      case C_LE: return C_GE;
      case C_GE: return C_LE;
      case C_AB: return C_BL;
      case C_BL: return C_AB;
      default: return cmp;
    }
  }

  void compare(bbattribute* bb, codeattribute* c) {
    const int32_t target = int32_t(c->word[1]);
    // The target block is in word 1. ICMP1 pops one operand and compares it with zero, ICMP2 pops
    // two.
    const int32_t cmp = c->operand & 0xFF;
    tf_entry r{}, l{};
    bool haveR = false, haveL = false;
    if (Get_OPC(c->op) == OPC_ICMP1) {
      haveL = pop(&l);
    } else {
      haveR = pop(&r);
      haveL = pop(&l);
    }
    if (facts_) {
      if (Get_OPC(c->op) == OPC_ICMP1) {
        if (haveL && l.plainCopy()) factCompare(F_CV, cmp, target, l.ref, 0);
        return;
      }
      if (!haveL || !haveR) return;
      // Two plain copies narrow each other, so this case comes before the one-sided ones.
      if (l.plainCopy() && r.plainCopy()) {
        factCompare(F_CL, cmp, target, l.ref, r.ref);
        return;
      }
      tf_entry x = l, o = r;
      int32_t code = cmp;
      // Puts the local on the left, because the solver narrows the left side; the condition has to
      // be mirrored along with the swap.
      if (!l.copy() && r.copy()) x = r, o = l, code = mirror(cmp);
      if (!x.copy()) return;
      if (o.kind == K_CONST) {
        int32_t bound = o.ref;
        if (x.code() == 0 || (x.code() == F_AV && shiftedBound(code, x.min, o.ref, &bound)))
          factCompare(F_CV, code, target, x.ref, bound);
        return;
      }
      // Against a value of a narrow type its type's range; against any other
      // int the whole range, which still bounds x on the strict edges
      // (x < o leaves x below INT_MAX).
      const uint32_t oc = o.code();
      // Equality is left out here. For x < c with c a char, the taken edge gets x <= 65534.
      if (x.code() == 0 && code >= C_LT && code <= C_BL && code != 9)
        factCompare(F_CT, code, target, x.ref, int32_t(oc >= F_SC && oc <= F_MZ ? oc : uint32_t(F_SI)));
      return;
    }
    // A duplicated operand has another use, so its producer cannot be erased along with the
    // compare.
    if (!haveL || (l.flags & E_DUP)) return;
    if (Get_OPC(c->op) == OPC_ICMP2 && (!haveR || (r.flags & E_DUP))) return;
    if (foldCompare(bb, c, l, Get_OPC(c->op) == OPC_ICMP2 ? &r : nullptr)) dfa_->flags |= DFA_CFG_CHANGED;
  }

  // Decides the branch from the operand ranges. Gives 1 after turning the compare into a goto or a
  // NOP, and 0 when nothing is decided or an operand's producer could not be removed.
  int foldCompare(bbattribute* bb, codeattribute* c, const tf_entry& l, const tf_entry* r) {
    // The producers have to be in this block, and compares in a loop that is marked invalid are
    // left as they stand.
    if (l.bbidx != bbidx_ || (r && r->bbidx != bbidx_)) return 0;
    if ((bb->attr & (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP)) ==
        (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP))
      return 0;
    // The one-operand form compares with zero, written here as the range [0, 0].
    const Range a = l.range(), b = r ? r->range() : Range{0, 0};
    if (a.empty() || b.empty()) return 0;
    const int32_t cmp = c->operand & 0xFF;
    int decided = -1;  // 1 always taken, 0 never
    const bool onePoint = a.min == a.max && b.min == b.max && a.min == b.min;
    const bool apart = a.min > b.max || b.min > a.max;
    switch (cmp) {
      case C_EQ: decided = onePoint ? 1 : apart ? 0 : -1; break;
      case C_NE: decided = apart ? 1 : onePoint ? 0 : -1; break;
      // An order is settled when the ranges do not cross: [0, 5] < [6, 9] is always taken because
      // 5 < 6, and [6, 9] < [0, 6] never is because 6 >= 6. Overlapping ranges such as [0, 5] and
      // [3, 9] leave it open.
      case C_LT: decided = a.max < b.min ? 1 : a.min >= b.max ? 0 : -1; break;
      case C_LE: decided = a.max <= b.min ? 1 : a.min > b.max ? 0 : -1; break;
      case C_GT: decided = a.min > b.max ? 1 : a.max <= b.min ? 0 : -1; break;
      case C_GE: decided = a.min >= b.max ? 1 : a.max < b.min ? 0 : -1; break;
      default: break;
    }
    if (decided < 0 || bb->n_fwd_entry != 2) return 0;
    const int32_t target = int32_t(c->word[1]);
    const int32_t other = bb->fwd_entry[0] == target ? bb->fwd_entry[1] : bb->fwd_entry[0];
    const int32_t kept = decided ? target : other;
    const int32_t dead = decided ? other : target;
    if (!r) {
      if (!deadstore_remove_producer(minfo_, l.bbidx, l.codeidx, 1)) return 0;
    } else {
      // The left producer is asked about with 0 first and taken out with 1 only after the right
      // one has gone. A refusal for either operand returns with the compare still in place.
      if (!deadstore_remove_producer(minfo_, l.bbidx, l.codeidx, 0)) return 0;
      if (!deadstore_remove_producer(minfo_, r->bbidx, r->codeidx, 1)) return 0;
      deadstore_remove_producer(minfo_, l.bbidx, l.codeidx, 1);
    }
    // A branch always taken becomes a goto; one never taken becomes a NOP, and control falls
    // through to the other successor.
    if (decided) {
      clear_cattr(c, OPC_GOTO);
      c->word[1] = uint32_t(target);
    } else {
      clearIntoNop(c);
    }
    if (traceOn()) {
      const char* to = decided ? "goto" : "NOP";
      if (!r)
        jit_method_debug_printf(minfo_, decided ? "bbidx:%2d codeidx:%2d (%d, %d), cmp1 %d -> %s %d\n"
                                                : "bbidx:%2d codeidx:%2d (%d, %d), cmp1 %d -> %s\n",
                                bbidx_, codeidx_, a.min, a.max, target, to, target);
      else
        jit_method_debug_printf(minfo_, decided ? "bbidx:%2d codeidx:%2d (%d, %d) (%d, %d), cmp2 %d -> %s %d\n"
                                                : "bbidx:%2d codeidx:%2d (%d, %d) (%d, %d), cmp2 %d -> %s\n",
                                bbidx_, codeidx_, a.min, a.max, b.min, b.max, target, to, target);
    }
    // The block is left with one successor, and the dropped block has to hear of the lost edge
    // through DecrementBackword.
    bb->fwd_entry[0] = kept;
    bb->n_fwd_entry = 1;
    if (!(bb->attr2 & BBATTR2_RARE)) clear_rare_path(minfo_, kept);
    DecrementBackword(minfo_, bbidx_, dead);
    if (gDebug.level > 21 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG])
      dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    // The stack below the compare is empty at the block's end.
    reset();
    return 1;
  }

  void switchKey(bbattribute* bb, codeattribute* c) {
    tf_entry e{};
    const bool have = pop(&e);
    // The key is popped in both walks to keep the stack right, but only a plain copy of a local
    // can be tied to the case values.
    if (!facts_ || !have || !e.plainCopy() || !isLocal(e.ref)) return;
    const int32_t n = bb->n_fwd_entry;
    if (n < 1) return;
    int32_t* values = alloc<int32_t>(n);
    if (!values) {
      failed_ = true;
      return;
    }
    if (opcodeKind(c->op) == SWITCH_OP_TABLE) {
      const int32_t low = int32_t(c->word[1]), high = int32_t(c->word[2]);
      // Entry 0 is the default, so cases 3 to 5 need four successors and values 1 to 3 hold 3, 4
      // and 5. The width is computed in 64 bits, as high - low may exceed an int. On a mismatch
      // the edges cannot be matched to cases and nothing is recorded.
      if (int64_t(high) - low + 2 != n) return;
      for (int32_t i = 1; i < n; ++i) values[i] = int32_t(int64_t(low) + i - 1);
    } else {
      const int32_t pairs = int32_t(c->word[1]);
      const auto* table = reinterpret_cast<const uint8_t*>(uintptr_t(c->word[2]));
      if (pairs + 1 != n || !table) return;
      // A lookup switch starts with two 32-bit words, the default and the pair count, so the pairs
      // begin at byte 8. Each pair takes 8 bytes with the match value first.
      for (int32_t i = 1; i < n; ++i) values[i] = readBig32(table + 8 + 8 * (i - 1));
    }
    values[0] = 0;
    blocks_[bbidx_].switch_local = e.ref;
    blocks_[bbidx_].switch_values = values;
  }

  // ---- solving ----
  void initParams() {
    const jvm::methodblock* mb = minfo_->mb_back_chain;
    const char* sig = mb->fb.signature;
    if (!sig || *sig != '(') return;
    tf_slot* slots = blocks_[0].slots;
    int32_t slot = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1;
    for (const char* p = sig + 1; *p && *p != ')' && slot < nlocals_; ++p) {
      Range r = kAll;
      bool set = true;
      switch (*p) {
        case 'B': r = typeRange(F_SB); break;
        case 'C': r = typeRange(F_SC); break;
        case 'S': r = typeRange(F_SS); break;
        case 'Z': r = typeRange(F_SZ); break;
        case 'I': break;
        case 'J': case 'D': set = false; ++slot; break;
        case 'L':
          set = false;
          while (p[1] && *p != ';') ++p;
          break;
        case '[':
          set = false;
          while (p[1] == '[') ++p;
          if (p[1] == 'L') {
            ++p;
            while (p[1] && *p != ';') ++p;
          } else if (p[1]) {
            ++p;
          }
          break;
        default: set = false; break;
      }
      if (set) slots[slot].in_min = r.min, slots[slot].in_max = r.max;
      ++slot;
    }
  }

  // Applies a comparison to the taken (cond) and fall-through (out) ranges
  // of x against the other side [l, h].
  static void narrow(tf_slot& s, int32_t cmp, Range o) {
    // The range before the compare is read once up front, because the cases write out and cond
    // separately and both have to start from the same values.
    const int32_t xl = s.out_min, xh = s.out_max;
    const int32_t l = o.min, h = o.max;
    // Guards h - 1 and l + 1 against wrapping at the int limits; in that case the bound is left as
    // it was.
    const bool hDown = h != kMin, lUp = l != kMax;
    switch (cmp) {
      case C_EQ:
        s.cond_min = std::max(xl, l), s.cond_max = std::min(xh, h);
        // Against a single value the unequal side can lose an end point, but not a value in the
        // middle: [0, 10] compared with 0 gives [1, 10], while compared with 5 it stays [0, 10].
        if (l == h) {
          if (xl == l && xl != kMax) s.out_min = xl + 1;
          if (xh == h && xh != kMin) s.out_max = xh - 1;
        }
        break;
      case C_NE:
        if (l == h) {
          if (xl == l && xl != kMax) s.cond_min = xl + 1;
          if (xh == h && xh != kMin) s.cond_max = xh - 1;
        }
        s.out_min = std::max(xl, l), s.out_max = std::min(xh, h);
        break;
      case C_LT:
        // With x in [0, INT_MAX] and the constant 10, the taken edge gets [0, 9] and the
        // fall-through [10, INT_MAX].
        if (hDown) s.cond_max = std::min(xh, h - 1);
        s.out_min = std::max(xl, l);
        break;
      case C_LE:
        s.cond_max = std::min(xh, h);
        if (lUp) s.out_min = std::max(xl, l + 1);
        break;
      case C_GT:
        if (lUp) s.cond_min = std::max(xl, l + 1);
        s.out_max = std::min(xh, h);
        break;
      case C_GE:
        s.cond_min = std::max(xl, l);
        if (hDown) s.out_max = std::min(xh, h - 1);
        break;
      case C_AB:
        // As an unsigned number a negative x is larger than any non-negative one. When the other
        // side cannot be negative, failing the "above" test therefore proves 0 <= x <= h, while
        // the taken edge proves nothing about the sign.
        if (l >= 0) {
          if (xl < 0) s.out_min = 0;
          s.out_max = std::min(xh, h);
        }
        break;
      case C_BL:
        // The taken edge of an unsigned "below", the usual shape of an index check, proves that x
        // lies from 0 to h - 1.
        if (l >= 0) {
          if (xl < 0) s.cond_min = 0;
          s.cond_max = std::min(xh, h - 1);
        }
        break;
      default: break;
    }
  }

  static int32_t down1(int32_t v) { return v == kMin ? kMin : v - 1; }
  static int32_t up1(int32_t v) { return v == kMax ? kMax : v + 1; }

  // x compared with y, both locals: each narrowed against the other's range
  // before the compare.
  static void narrowLocals(tf_slot& x, tf_slot& y, int32_t cmp) {
    // The four bounds are copied first, since each case writes both slots from the ranges as they
    // were. With x in [0, 100] and y in [0, 10], taking x < y leaves x in [0, 9] and y in [1, 10].
    // Equality between two locals narrows neither.
    const int32_t xl = x.out_min, xh = x.out_max, yl = y.out_min, yh = y.out_max;
    switch (cmp) {
      case C_LT:  // taken x < y; fall-through x >= y
        x.cond_max = std::min(xh, down1(yh)), y.cond_min = std::max(yl, up1(xl));
        x.out_min = std::max(xl, yl), y.out_max = std::min(yh, xh);
        break;
      case C_LE:  // taken x <= y; fall-through x > y
        x.cond_max = std::min(xh, yh), y.cond_min = std::max(yl, xl);
        x.out_min = std::max(xl, up1(yl)), y.out_max = std::min(yh, down1(xh));
        break;
      case C_GT:  // taken x > y; fall-through x <= y
        x.cond_min = std::max(xl, up1(yl)), y.cond_max = std::min(yh, down1(xh));
        x.out_max = std::min(xh, yh), y.out_min = std::max(yl, xl);
        break;
      case C_GE:  // taken x >= y; fall-through x < y
        x.cond_min = std::max(xl, yl), y.cond_max = std::min(yh, xh);
        x.out_max = std::min(xh, down1(yh)), y.out_min = std::max(yl, up1(xl));
        break;
      default: break;
    }
  }

  static void startCond(tf_slot& s, int32_t target) {
    // Has to run before a narrowing: a side the condition says nothing about keeps the value
    // copied here.
    s.cond_target = target;
    s.cond_min = s.out_min, s.cond_max = s.out_max;
  }

  // Runs the block's facts over its entry ranges and reports what differs from the previous run:
  // bit 1 for the fall-through ranges, bit 2 for those of the taken edge. The entry ranges
  // themselves are not changed, so it can run again whenever they grow.
  int transfer(tf_block& blk) {
    tf_slot* slots = blk.slots;
    for (int32_t l = 0; l < nlocals_; ++l) {
      tf_slot& s = slots[l];
      s.old_out_min = s.out_min, s.old_out_max = s.out_max;
      s.old_cond_min = s.cond_min, s.old_cond_max = s.cond_max;
      s.out_min = s.in_min, s.out_max = s.in_max;
    }
    // Facts apply in the order of the code, each to the result of those before it. Kind 0 has size
    // 0 and would never advance, so an unknown kind ends the loop.
    for (uint32_t at = 0; at < blk.facts_len;) {
      const uint8_t* p = blk.facts + at;
      const uint8_t kind = p[0];
      at += kFactSize[kind < sizeof kFactSize ? kind : 0];
      if (kind == 0 || kind > F_CP) break;
      if (kind >= F_CL && kind <= F_CT) {
        const int32_t cmp = p[1], target = int32_t(get16(p + 2));
        tf_slot& x = slots[get16(p + 4)];
        if (kind == F_CL) {
          tf_slot& y = slots[get16(p + 6)];
          startCond(x, target);
          startCond(y, target);
          narrowLocals(x, y, cmp);
        } else {
          startCond(x, target);
          const Range o = kind == F_CV ? Range{get32(p + 6), get32(p + 6)} : typeRange(p[6]);
          narrow(x, cmp, o);
        }
        continue;
      }
      tf_slot& s = slots[get16(p + 1)];
      const bool empty = s.out_min > s.out_max;
      auto set = [&](Range r) { s.out_min = r.min, s.out_max = r.max; };
      switch (kind) {
        case F_SI: set(kAll); break;
        case F_MI: break;
        case F_SC: case F_SS: case F_SB: case F_SU: case F_SZ: set(typeRange(kind)); break;
        case F_MC: case F_MS: case F_MB: case F_MU: case F_MZ:
          // The converted value is the local's while the local fits the
          // type, else some value of the type.
          if (!empty && !Range{s.out_min, s.out_max}.within(typeRange(kind))) set(typeRange(kind));
          break;
        case F_MKV:
          // Clamping an empty range would give real-looking bounds and make the local seem
          // reached, so it is left alone.
          if (!empty) {
            const int32_t lo = get32(p + 3), hi = get32(p + 7);
            set({clampTo(s.out_min, lo, hi), clampTo(s.out_max, lo, hi)});
          }
          break;
        case F_SETV: set({get32(p + 3), get32(p + 7)}); break;
        case F_SMIN: s.out_min = get32(p + 3); break;
        case F_SMAX: s.out_max = get32(p + 3); break;
        case F_SV: set({get32(p + 3), get32(p + 3)}); break;
        case F_AV: set(addRange({s.out_min, s.out_max}, get32(p + 3))); break;
        case F_CP: {
          // Takes the source's range at this point in the block, with earlier facts already
          // applied, not its range on entry.
          const tf_slot& src = slots[get16(p + 3)];
          set({src.out_min, src.out_max});
          break;
        }
        default: break;
      }
    }
    int flags = 0;
    for (int32_t l = 0; l < nlocals_ && flags != 3; ++l) {
      const tf_slot& s = slots[l];
      if (s.out_min != s.old_out_min || s.out_max != s.old_out_max) flags |= 1;
      if (s.cond_target > 0 && (s.cond_min != s.old_cond_min || s.cond_max != s.old_cond_max)) flags |= 2;
    }
    return flags;
  }

  // Joins [lo, hi] into the slot's entry range; true when it grew.
  static bool join(tf_slot& s, int32_t lo, int32_t hi) {
    // Ranges only grow here, which is what lets the solver settle. An empty source adds nothing,
    // an empty target takes the source as it is, and otherwise the result spans both: [0, 0]
    // joined with [5, 9] gives [0, 9].
    if (lo > hi) return false;
    if (s.in_min > s.in_max) {
      s.in_min = lo, s.in_max = hi;
      return true;
    }
    if (lo >= s.in_min && hi <= s.in_max) return false;
    s.in_min = std::min(s.in_min, lo), s.in_max = std::max(s.in_max, hi);
    return true;
  }

  // false when the ranges did not settle within the sweep bound (the pass
  // then changes nothing).
  bool solve() {
    const int32_t limit = 64 + 4 * minfo_->n_bb;
    for (int32_t sweep = 0;; ++sweep) {
      if (sweep >= limit) return false;
      bool changed = false;
      for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
        const int32_t b = minfo_->dfs_list[i];
        if (b < 0 || b >= minfo_->n_bb || !blocks_[b].slots) continue;
        if (!(worklist_[b / 32] & (1u << (b % 32)))) continue;
        // Cleared before the block runs, so that an edge from the block to itself can queue it
        // again.
        worklist_[b / 32] &= ~(1u << (b % 32));
        tf_block& blk = blocks_[b];
        if (transfer(blk)) changed = true;
        const bbattribute* bb = minfo_->bb_table[b];
        for (int32_t k = bb->n_fwd_entry - 1; k >= 0; --k) {
          const int32_t t = bb->fwd_entry[k];
          // Block 0 keeps its entry ranges, and successors without slots, such as the last block,
          // take no part.
          if (t <= 0 || t >= minfo_->n_bb || !blocks_[t].slots) continue;
          bool grew = false;
          for (int32_t l = 0; l < nlocals_; ++l) {
            const tf_slot& s = blk.slots[l];
            int32_t lo = s.out_min, hi = s.out_max;
            if (blk.switch_values) {
              // On a case edge the key can only have that case's value; the default edge, entry 0,
              // keeps the range from the block's end.
              if (l == blk.switch_local && k >= 1) lo = hi = blk.switch_values[k];
            } else if (k == 1 && s.cond_target == t) {
              lo = s.cond_min, hi = s.cond_max;
            }
            if (join(blocks_[t].slots[l], lo, hi)) grew = true;
          }
          if (changed || grew) worklist_[t / 32] |= 1u << (t % 32);
          if (grew) changed = true;
        }
      }
      if (!changed) return true;
    }
  }

  // ---- dumps ----
  void dumpFacts() {
    if (!dumpOn() || !minfo_->channels[CH_DEBUG]) return;
    jit_method_debug_printf(minfo_, "== %s ==\n", minfo_->mb_back_chain->fb.name);
    for (int32_t b = 1; b < minfo_->n_bb - 1; ++b) {
      const tf_block& blk = blocks_[b];
      if (!blk.facts_len) continue;
      jit_method_debug_printf(minfo_, "%3d: ", b);
      for (uint32_t at = 0; at < blk.facts_len;) {
        const uint8_t* p = blk.facts + at;
        const uint8_t kind = p[0];
        if (kind == 0 || kind > F_CP) break;
        at += kFactSize[kind];
        const char* label = kFactLabels[kind];
        if (kind <= F_MZ) {
          jit_method_debug_printf(minfo_, "(%s%d)", label, int(get16(p + 1)));
        } else if (kind == F_MKV || kind == F_SETV) {
          jit_method_debug_printf(minfo_, "(%s%d,%d,%d)", label, int(get16(p + 1)), get32(p + 3), get32(p + 7));
        } else if (kind >= F_SMIN && kind <= F_AV) {
          jit_method_debug_printf(minfo_, "(%s%d,%d)", label, int(get16(p + 1)), get32(p + 3));
        } else if (kind == F_CP) {
          jit_method_debug_printf(minfo_, "(%s%d,%d)", label, int(get16(p + 1)), int(get16(p + 3)));
        } else {
          jit_method_debug_printf(minfo_, "(%s_%s,%d,", label, cmpName(p[1]), int(get16(p + 4)));
          if (kind == F_CL) jit_method_debug_printf(minfo_, "%d", int(get16(p + 6)));
          else if (kind == F_CV) jit_method_debug_printf(minfo_, "%d", get32(p + 6));
          else jit_method_debug_printf(minfo_, "%c", typeLetter(p[6]));
          jit_method_debug_printf(minfo_, ",%d)", int(get16(p + 2)));
        }
      }
      jit_method_debug_printf(minfo_, "\n");
    }
  }
  // For the dump only: folds the converted-copy codes onto the type codes in the same way as
  // typeRange.
  static char typeLetter(uint32_t code) {
    switch (code > 7 ? code - 5 : code) {
      case F_SC: return 'C';
      case F_SS: return 'S';
      case F_SB: return 'B';
      case F_SU: return 'U';
      case F_SZ: return 'Z';
      default: return 'I';
    }
  }
  void dumpRanges() {
    if (!minfo_->channels[CH_DEBUG]) return;
    for (int32_t b = 0; b < minfo_->n_bb - 1; ++b) {
      const tf_block& blk = blocks_[b];
      if (!blk.slots) continue;
      jit_method_debug_printf(minfo_, "BB[%3d]:\n", b);
      for (int32_t l = 0; l < nlocals_; ++l) {
        const tf_slot& s = blk.slots[l];
        if (s.cond_target > 0)
          jit_method_debug_printf(minfo_, "\t%3d: in:(%08x,%08x) out:(%08x,%08x) out_cond:(%08x,%08x)%d\n", l,
                                  uint32_t(s.in_min), uint32_t(s.in_max), uint32_t(s.out_min), uint32_t(s.out_max),
                                  uint32_t(s.cond_min), uint32_t(s.cond_max), s.cond_target);
        else
          jit_method_debug_printf(minfo_, "\t%3d: in:(%08x,%08x) out:(%08x,%08x)\n", l, uint32_t(s.in_min),
                                  uint32_t(s.in_max), uint32_t(s.out_min), uint32_t(s.out_max));
      }
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int32_t nlocals_ = 0;
  tf_block* blocks_ = nullptr;
  // One bit per block, set while the block still has to be run by the solver.
  uint32_t* worklist_ = nullptr;
  bool noFacts_ = true;
  // Set when facts cannot be stored or an instruction is unknown. It stops the walk, and run()
  // then gives up before changing code.
  bool failed_ = false;
  // True in the fact walk, false in the rewriting walk.
  bool facts_ = true;
  // Serves as the stack for methods with maxstack up to 64; deeper ones get an allocated array.
  tf_entry small_[64];
  tf_entry* tos_ = nullptr;
  int32_t ts_ = 0, tosmax_ = 0, bbidx_ = 0, codeidx_ = 0;
};

}  // namespace

int typeflow_optimize(methodinformation* minfo, dfa_attr* dfa) {
  if (df_environment_switch("DISABLE_TYPEFLOW", &gDisabled) != 0) return 0;
  // The pass runs only for methods that have loops and no jsr entries, and only when the caller
  // has set DFA_TYPEFLOW.
  if (minfo->n_loops <= 0 || minfo->n_jsr_entry > 0 || !(dfa->flags & DFA_TYPEFLOW)) return 0;
  if (minfo->maxstack == 0) return 1;
  TypeFlow pass(minfo, dfa);
  return pass.run();
}

}  // namespace torvane
