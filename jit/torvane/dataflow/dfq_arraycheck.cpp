// Array bound-check elimination on quadruples. One walk over the method
// records every event that matters to the checks in a table (checks, local
// definitions and constant steps, facts proven by allocations and
// remainders, calls and side effects); walks over the table widen a check
// so that it covers later ones of its block and drop those it covers; an
// anticipation problem places checks at block ends where they are certain
// to run later; an availability problem then removes the checks covered on
// every path, or narrows them to the part that is not covered.
//
// Facts are about pairs (index local, array local): index + k is in bounds
// for every k of a signed-byte range; and about array locals alone: every
// literal index up to c is in bounds.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/optimiser/array_ranges.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Works from an event table that is built once, in depth-first block order, and steers the later
// steps. run drives the sequence: the table, the per-block sets, a backward and a forward walk,
// the solvers, insertion, removal, and last the new quadruples for inserted entries. The walks
// fill the block sets, the solvers carry them across edges, and the removal walk holds the solved
// sets against the table. Removed checks leave their slots in place, so the code indexes in the
// table stay valid until the new quadruples are made.
enum : uint16_t { GEN = 0, KILL = 1, KILLALL = 2, CHG = 3, SIDE_EFFECT = 4, AVERAGE = 5, NONE = 6, GEN_FWD = 7 };
// The kind sits in the low four bits and the flags in the top ones: 0x8007 is GEN_FWD with a
// literal index, which the mask turns back into 7.
constexpr uint16_t KIND_MASK = 0xF;
constexpr uint16_t ATTR_INSERTED = 0x2000;
constexpr uint16_t ATABLE_ATTR_SIZE_CONST = 0x4000;
constexpr uint16_t ATABLE_ATTR_IDX_CONST = 0x8000;
// Stored in a check's unused destination when the tested array isn't a known local; such a check
// makes no GEN entry.
constexpr uint16_t NO_ARRAY = 0xFFFF;
// The most quadruples the table is made for: 0x40000 bytes of 20-byte
// entries (the entry here carries more, which does not lower the limit).
constexpr int32_t kTableMaxEntries = 0x40000 / 20;
// The opcode word's mark of a remainder whose dividend is never negative.
constexpr uint32_t CATTR_NONNEGATIVE_FIRST = 0x200000;
constexpr uint16_t QUAD_CAN_RAISE = 0x1000;

// One event. The fields change meaning with the kind: a GEN keeps its offset range in minoff and
// maxoff, a CHG keeps the step in minoff, and an AVERAGE keeps its two source locals there. With
// ATABLE_ATTR_IDX_CONST, index is the literal itself. cattr points at the block's code slot, not
// at the quadruple, and is null for an inserted entry.
struct arrayinfo {
  uint16_t bbpos, bbidx, attr, index, arraysize;
  int8_t minoff, maxoff;
  // -1 in an inserted entry means the start of the block; otherwise the check goes right behind
  // this quadruple.
  int32_t codeidx;
  codeattribute** cattr;
  // The offsets the check had when the table was made, whether a walk
  // removed it, and the check an inserted entry became.
  int8_t origmin = 0, origmax = 0;
  bool gone = false;
  codeattribute* made = nullptr;
};

// The eight sets of one index bit in one block, and of one array bit.
enum : int { S_GEN_FWD, S_KILL_FWD, S_IN, S_OUT, S_GEN_BWD, S_KILL_BWD, S_IN_EARL, S_OPT };
// Each word has one bit per numbered array, which is why at most 64 arrays are numbered.
struct aindex_flow {
  uint64_t s[8];
};
// Literal facts, one number per array: -1 means that no literal is known, and INT32_MAX is the
// solvers' starting top. The two killed slots are flags, 0 or 1.
enum : int { C_GEN_FWD, C_GEN_BWD, C_IN, C_OUT, C_KILLED_FWD, C_KILLED_BWD, C_IN_EARL, C_OPT };
struct iconst_flow {
  int32_t v[8];
};
// The sets that carry ranges; the others have none.
int rangeOf(int set) {
  switch (set) {
    case S_GEN_FWD: return 0;
    case S_GEN_BWD: return 1;
    case S_IN: return 2;
    case S_OUT: return 3;
    case S_IN_EARL: return 4;
    case S_OPT: return 5;
    default: return -1;
  }
}
// The records of a block. lo and hi are matrices of index rows by array columns; chg is the net
// constant step the block adds to an index local. A null local marks a block without records,
// which the solvers read as knowing nothing.
struct arraycheck_flow {
  aindex_flow* local;
  int8_t* lo[6];
  int8_t* hi[6];
  int32_t* chg;
  iconst_flow* iconst;
};

// How a table walk reads the shared rules: the running set and its kill
// set, the literal fact and its killed mark, the direction of steps.
struct WalkSets {
  // A negative kill or litKilled means the walk records no kills, as in the removal walk, where
  // just the running facts matter.
  int gen, kill;
  int lit, litKilled;
  bool backward;
};

class ArrayCheckPass {
 public:
  ArrayCheckPass(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}
  int run();

 private:
  // Storage and tracing.
  template <typename T>
  T* alloc(size_t n) {
    return static_cast<T*>(wmem_alloc(minfo_->wsid, uint32_t(std::max<size_t>(n, 1) * sizeof(T))));
  }
  bool trace() const {
    return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  template <typename... A>
  void say(const char* format, A... args) {
    if (!trace()) return;
    jit_fprintf(minfo_->channels[CH_DEBUG], format, args...);
    fflush(minfo_->channels[CH_DEBUG]);
  }
  bool hasStorage(int b) const { return flow_[b].local != nullptr; }

  // The table.
  bool make_arrayinfo_table();
  void quadrupleRules(int b, int p, int c, bool intry);
  bool append(uint16_t b, uint16_t p, int32_t c, codeattribute** slot, uint16_t attr, uint16_t index,
              uint16_t size = 0, int8_t lo = 0, int8_t hi = 0);
  bool alloc_arrayinfo_maps();
  void numberAndCompact();
  void dump_arrayinfo_table();

  // Per-block records.
  bool alloc_arraycheck_flow();
  void make_arraycheck_bbinfo();
  uint64_t& set(int b, int i, int which) { return flow_[b].local[i].s[which]; }
  // Row i, column j: with 3 arrays, index number 2 and array number 1 meet at 2 * 3 + 1 = 7. The
  // range counts while the matching set bit is on.
  int8_t& lo(int b, int which, int i, int j) { return flow_[b].lo[rangeOf(which)][i * sizenum_ + j]; }
  int8_t& hi(int b, int which, int i, int j) { return flow_[b].hi[rangeOf(which)][i * sizenum_ + j]; }
  int32_t& lit(int b, int j, int which) { return flow_[b].iconst[j].v[which]; }
  // -1 means that the local has no number as an index, or lies outside the maps, which were sized
  // for the locals the method had when the pass began.
  int aidx(int local) const { return local >= 0 && local < nlocals_ ? lv_to_aindex_[local] : -1; }
  int oref(int local) const { return local >= 0 && local < nlocals_ ? lv_to_objref_[local] : -1; }
  // Tells whether ranges matter for this index; an unmarked one stands for offset 0 alone, and the
  // placement steps then use 0..0.
  bool withOffset(int i) const { return aindex_with_offset_ && ((aindex_with_offset_[i / 32] >> (i % 32)) & 1u); }
  void markOffset(int i) {
    if (aindex_with_offset_) aindex_with_offset_[i / 32] |= 1u << (i % 32);
  }
  // Array numbers fill the word from the top: 3 arrays give 0xE000000000000000. A shift by 64 is
  // undefined in C++, hence the separate case.
  uint64_t allArrays() const { return sizenum_ >= 64 ? ~uint64_t(0) : ~(~uint64_t(0) >> sizenum_); }

  // Set operations.
  void shift(int b, int which, int i, int32_t d);
  void setTop(int b, int which);
  void setEmpty(int b, int which, int litWhich);
  void copyRanges(int to, int toWhich, int from, int fromWhich, int i, int j) {
    lo(to, toWhich, i, j) = lo(from, fromWhich, i, j);
    hi(to, toWhich, i, j) = hi(from, fromWhich, i, j);
  }
  bool meetInto(int b, int which, const int32_t* blocks, int n, int fromWhich, int litWhich, int litFrom);
  bool transfer(int b, int from, int gen, int kill, int to, int32_t sign, int litFrom, int litGen, int litKilled,
                int litTo);

  // Walks and solvers.
  void sharedRule(const arrayinfo& e, const WalkSets& w, bool fillChg);
  void killLocal(int b, int local, const WalkSets& w);
  void killAll(int b, const WalkSets& w);
  int ArrayCheck_Q_Bwd_Init_B();
  int ArrayCheck_Q_Fwd_Init_B();
  bool coverWalk(const WalkSets& w, bool narrowing);
  void ArrayCheck_Q_Clear_Fwd_B();
  void ArrayCheck_Q_Iterate_Fwd_B();
  void ArrayCheck_Q_Iterate_Bwd_B();
  void iterateForward(bool local, bool literal, int gen);
  void initialiseForward(bool localWork, bool literalWork);
  int ArrayCheck_Q_Insert_Checks();
  int ArrayCheck_Q_Remove_Checks();
  int ArrayCheck_Q_Materialize_Checks();
  void orderWindows();
  // True when the entry was a check of the method's own (not an inserted
  // entry, not an allocation's fact).
  bool removeEntry(int k);
  void widen(arrayinfo& e, int32_t lo2, int32_t hi2);
  void raiseLiteral(arrayinfo& e, int32_t c);
  bool insertEntry(int at, const arrayinfo& e);
  int placeBlockChecks(int at, int b, int p, int32_t codeidx, bool localWork, bool literalWork);
  void dumpSets(const char* phase, const char* name, int which, int litWhich);

  methodinformation* minfo_;
  dfa_attr* dfa_;
  // The local count when the pass starts. The length local added for new checks raises the
  // method's own count, not this one, so the maps keep their size.
  int nlocals_ = 0, nbb_ = 0;
  arraycheck_flow* flow_ = nullptr;
  arrayinfo* ainfo_ = nullptr;
  int32_t ainfonum_ = 0, ainfomax_ = 0;
  // Two pairs of inverse maps between local numbers and the dense index and array numbers, with -1
  // where there is none.
  int16_t *lv_to_aindex_ = nullptr, *lv_to_objref_ = nullptr, *aindex_to_lv_ = nullptr, *objref_to_lv_ = nullptr;
  int16_t aindexnum_ = 0, sizenum_ = 0;
  int32_t nlocal_check_ = 0, niconst_check_ = 0;
  uint32_t* aindex_with_offset_ = nullptr;
  int32_t ndfs_ = 0;
  int32_t* dfs_list_ = nullptr;
  struct bbinfo {
    int32_t* bwd_entry;
    int32_t* fwd_entry;
    int16_t nbwd, nfwd;
  }* bbinfo_ = nullptr;
  // The no_ flags say that a backward step left nothing to place, so later steps skip that half.
  // first_func_ is true during the first walk, which alone adds up chg.
  bool no_local_gen_ = false, no_iconst_gen_ = false, first_func_ = true;
  int32_t length_lv_ = -1;
  uint32_t *arrayuse_index_ = nullptr, *arrayuse_size_ = nullptr;
  bool removed_ = false;
  // The last add or sub of the block whose relation to its sources holds.
  struct Tracked {
    // The relation stays usable until dst or one of the sources is redefined. It lets a check of t
    // in t = i + 1 also count as a check of i at offset 1.
    bool valid = false;
    int dst = -1;
    const codeattribute* q = nullptr;
  } tracked_;
};

bool isCheck(uint32_t opc) { return opc == OPC_SIZECHECK || opc == OPC_SIZECHECK_RANGE; }
bool isLocal(const unit& u) { return unitClass(u) == MC_LOCAL; }
bool isLiteral(const unit& u) { return unitClass(u) == MC_POS_LITERAL || unitClass(u) == MC_NEG_LITERAL; }
// The magnitude sits in 16 unsigned bits and the sign in the operand class, so the value runs from
// -65535 to 65535.
int32_t literalValue(const unit& u) { return unitClass(u) == MC_NEG_LITERAL ? -int32_t(u.data) : int32_t(u.data); }
bool sameUnit(const unit& a, const unit& b) { return unitClass(a) == unitClass(b) && a.data == b.data; }
void setUnit(unit& u, uint16_t mc, uint16_t type, uint16_t data) {
  u.tag = uint16_t((u.tag & 0xFF00) | mc | (type << 4));
  u.data = data;
}
int8_t rangeLo(const codeattribute* c) {
  return Get_OPC(c->op) == OPC_SIZECHECK_RANGE ? check_range_lo(c) : 0;
}
int8_t rangeHi(const codeattribute* c) {
  return Get_OPC(c->op) == OPC_SIZECHECK_RANGE ? check_range_hi(c) : 0;
}
// The low byte holds lo and the next byte hi, both as signed bytes: -1 and 2 become 0x02FF. The
// upper half of the word is kept.
void setRange(codeattribute* c, int32_t lo, int32_t hi) {
  c->word[1] = (c->word[1] & ~0xFFFFu) | uint32_t(uint8_t(int8_t(lo))) | uint32_t(uint8_t(int8_t(hi))) << 8;
}
void setOpcode(codeattribute* c, uint32_t opc) { c->op = (c->op & ~0xFFu) | opc; }
// The source local of a tracked add or sub, or -1.
bool isSourceOf(const codeattribute* q, int local) {
  return (isLocal(q->q.first) && q->q.first.data == local) || (isLocal(q->q.second) && q->q.second.data == local);
}

// ---- the table ----

bool ArrayCheckPass::append(uint16_t b, uint16_t p, int32_t c, codeattribute** slot, uint16_t attr, uint16_t index,
                            uint16_t size, int8_t lo, int8_t hi) {
  // A full table moves to one twice as large, so a pointer or reference to an entry may not
  // outlive an append.
  if (ainfonum_ >= ainfomax_) {
    arrayinfo* bigger = alloc<arrayinfo>(size_t(ainfomax_) * 2);
    if (!bigger) return false;
    memcpy(bigger, ainfo_, sizeof(arrayinfo) * size_t(ainfomax_));
    ainfo_ = bigger;
    ainfomax_ *= 2;
  }
  ainfo_[ainfonum_++] = arrayinfo{p, b, attr, index, size, lo, hi, c, slot, lo, hi};
  return true;
}

void mark(uint32_t* v, int local) { v[local / 32] |= 1u << (local % 32); }
bool marked(const uint32_t* v, int local) { return (v[local / 32] >> (local % 32)) & 1u; }

// Adds the events of quadruple c of block b, which is at position p of the depth-first list.
// Entries follow execution order, so a definition's KILL goes in before a fact about the new
// value; the other way round the walk would wipe the fact.
void ArrayCheckPass::quadrupleRules(int b, int p, int c, bool intry) {
  bbattribute* bb = minfo_->bb_table[b];
  codeattribute** slot = &bb->code[c];
  codeattribute* q = *slot;
  const uint32_t o = Get_OPC(q->op);
  auto add = [&](uint16_t attr, uint16_t index, uint16_t size = 0, int8_t lo = 0, int8_t hi = 0) {
    append(uint16_t(b), uint16_t(p), c, slot, attr, index, size, lo, hi);
  };
  // 1. Side effects, and the array a check tests.
  if (opcHas(q->op, QATTR_STORE) || (q->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) {
    if (!isCheck(o)) {
      // Neighbouring side effects share one entry that moves on to the latest of them: effects at
      // quadruples 3 and 4 with no event between give one entry at 4, and a check placed after it
      // lands behind both.
      arrayinfo* last = ainfonum_ > 0 ? &ainfo_[ainfonum_ - 1] : nullptr;
      if (last && last->attr == SIDE_EFFECT && last->bbidx == b) {
        last->codeidx = c;
        last->cattr = slot;
      } else {
        add(SIDE_EFFECT, 0);
      }
    } else {
      // The check itself doesn't name the tested array, so it is taken from the array length
      // before it, passing over removed quadruples, provided that length feeds this check.
      codeattribute** prev = c > 0 ? last_unremoved_cattr(&bb->code[c - 1], &bb->code[0]) : nullptr;
      uint16_t array = NO_ARRAY;
      if (prev && Get_OPC((*prev)->op) == OPC_ARRAYLENGTH && sameUnit((*prev)->q.destination, q->q.second) &&
          isLocal((*prev)->q.first))
        array = (*prev)->q.first.data;
      setUnit(q->q.destination, MC_NOT_USE, TP_OBJECT, array);
    }
  }
  // 2. A subroutine call.
  if (o == OPC_JSR) {
    // A subroutine shares the caller's locals and may redefine them, so nothing known before the
    // call is taken to hold after it.
    add(KILLALL, 0);
    tracked_.valid = false;
    return;
  }
  // 3. Definitions of locals.
  if (isLocal(q->q.destination)) {
    const int d = q->q.destination.data;
    const uint16_t type = unitType(q->q.destination);
    const bool twoWord = type == TP_LONG || type == TP_DOUBLE;
    // Writing the result or a source breaks the tracked relation; a long or double also overwrites
    // local d + 1.
    if (tracked_.valid &&
        (d == tracked_.dst || isSourceOf(tracked_.q, d) ||
         (twoWord && (d + 1 == tracked_.dst || isSourceOf(tracked_.q, d + 1)))))
      tracked_.valid = false;
    bool killed = false;
    const unit& s1 = q->q.first;
    const unit& s2 = q->q.second;
    if (twoWord) {
      add(KILL, uint16_t(d + 1));
    } else if (type == TP_INT && o == OPC_IOP2 && (q->operand == SUBOP_ADD || q->operand == SUBOP_SUB)) {
      const bool sub = q->operand == SUBOP_SUB;
      // A constant step keeps the facts about x at moved offsets: x = x - 3 is the step -3. Up to
      // 127 the step fits a signed byte; a larger one falls through to a KILL.
      if (isLocal(s1) && s1.data == d && isLiteral(s2) && s2.data <= 127) {
        const int32_t v = literalValue(s2);
        add(CHG, uint16_t(d), 0, int8_t(sub ? -v : v));
        killed = true;
      } else if ((!sub || isLocal(s1)) && !isSourceOf(q, d)) {
        // The sum must not overwrite one of its own sources, or the relation would no longer hold
        // after the quadruple. The new value still gets a KILL.
        tracked_ = Tracked{true, d, q};
      }
    } else if (type == TP_INT && o == OPC_IOP2 && q->operand == SUBOP_DIV && unitClass(s2) == MC_POS_LITERAL &&
               s2.data == 2 && isLocal(s1) && tracked_.valid && tracked_.q->operand == SUBOP_ADD &&
               tracked_.dst == s1.data && isLocal(tracked_.q->q.first) && isLocal(tracked_.q->q.second) &&
               tracked_.q->q.first.data <= 127 && tracked_.q->q.second.data <= 127) {
      add(AVERAGE, uint16_t(d), 0, int8_t(tracked_.q->q.first.data), int8_t(tracked_.q->q.second.data));
      killed = true;
    }
    if (!killed) {
      add(KILL, uint16_t(d));
      const bool newArray = o == OPC_NEWARRAY || o == OPC_ANEWARRAY ||
                            (o == OPC_MULTIANEWARRAY && (q->q.flags & 3) != OPERANDS_LIST);
      // An array of literal length n has valid indexes 0 to n - 1, so length 10 records the
      // literal 9. A length of 0 proves no index and is left out.
      if (newArray && unitClass(s1) == MC_POS_LITERAL && s1.data >= 1) {
        add(GEN_FWD | ATABLE_ATTR_IDX_CONST, uint16_t(s1.data - 1), uint16_t(d));
        mark(arrayuse_size_, d);
      }
    }
    // With a dividend that isn't negative, y % length lies in 0 to length - 1, and a zero length
    // raises an exception instead. The length has to come from the quadruple right before, which
    // ties it to this array.
    if (o == OPC_IOP2 && q->operand == SUBOP_REM && (q->op & CATTR_NONNEGATIVE_FIRST) && c > 0) {
      const codeattribute* len = bb->code[c - 1];
      if (Get_OPC(len->op) == OPC_ARRAYLENGTH && !(len->q.flags & QUAD_REMOVED) && isLocal(len->q.first) &&
          sameUnit(s2, len->q.destination))
        add(GEN_FWD, uint16_t(d), len->q.first.data);
    }
    return;
  }
  if (!isCheck(o)) return;
  // 4. A check.
  if (intry) add(SIDE_EFFECT, 0);
  unit& first = q->q.first;
  int32_t x = first.data;
  int32_t lo = rangeLo(q), hi = rangeHi(q);
  const bool idxConst = unitClass(first) == MC_POS_LITERAL;
  if (idxConst && o == OPC_SIZECHECK_RANGE) {
    // A literal index with a range is the check of its farthest element.
    if (x + lo < 0) {
      // Index 2 with offsets from -5 reaches -3. A negative literal is out of bounds for every
      // array, so the check is left to raise its exception and makes no GEN entry.
      setUnit(first, MC_NEG_LITERAL, unitType(first), uint16_t(-(x + lo)));
    } else {
      // A literal beyond the operand's field cannot be written: the check
      // stays as it is and proves nothing here.
      if (x + hi > 0xFFFF) return;
      // Index 2 with offsets 0..3 becomes the plain check of 5, which implies the smaller ones.
      first.data = uint16_t(x + hi);
    }
    setOpcode(q, OPC_SIZECHECK);
    setRange(q, 0, 0);
    x = first.data;
    lo = hi = 0;
  }
  if (isLocal(first)) {
    ++nlocal_check_;
  } else if (unitClass(first) == MC_POS_LITERAL) {
    ++niconst_check_;
  } else {
    return;
  }
  const uint16_t array = q->q.destination.data;
  const unit& length = q->q.second;
  bool entry = isLocal(length);
  if (unitClass(length) == MC_POS_LITERAL) {
    // With both numbers known, index 3 of length 5 can't fail and the check goes away at once;
    // index 5 of length 5 fails and stays.
    if (idxConst && x + lo >= 0 && x + hi < int32_t(length.data)) {
      make_quadruple_nop(minfo_, b, c);
    } else {
      entry = true;
    }
  }
  if (entry && array != NO_ARRAY) {
    add(uint16_t(GEN | (idxConst ? ATABLE_ATTR_IDX_CONST : 0)), uint16_t(x), array, int8_t(lo), int8_t(hi));
    if (!idxConst) mark(arrayuse_index_, x);
    mark(arrayuse_size_, array);
  }
  // The same check seen from the base of an add: t = base + k.
  if (!idxConst && isLocal(first) && tracked_.valid && x == tracked_.dst && array != NO_ARRAY) {
    const codeattribute* t = tracked_.q;
    int base = -1;
    int32_t k = 0;
    // For t = i - 2 and a check of t at 0..1, k is -2 and the second entry is i at -2..-1.
    if (isLocal(t->q.first) && isLiteral(t->q.second)) {
      base = t->q.first.data;
      k = t->operand == SUBOP_ADD ? literalValue(t->q.second) : -literalValue(t->q.second);
    } else if (t->operand == SUBOP_ADD && isLiteral(t->q.first) && isLocal(t->q.second)) {
      base = t->q.second.data;
      k = literalValue(t->q.first);
    }
    // Shifted offsets outside a signed byte make no entry (clamping them
    // would rewrite the check to test other elements).
    if (base >= 0 && rangeFits(lo + k) && rangeFits(hi + k)) {
      // This entry sits right behind the check's own and has the same code index, which is how
      // removeEntry finds that both stand for one quadruple.
      add(GEN, uint16_t(base), array, int8_t(lo + k), int8_t(hi + k));
      mark(arrayuse_index_, base);
      mark(arrayuse_size_, array);
    }
  }
  // Side effects on both sides keep backward facts from crossing a check inside a try range.
  // Forward facts pass, so it can still be removed.
  if (intry) add(SIDE_EFFECT, 0);
}

bool ArrayCheckPass::alloc_arrayinfo_maps() {
  // Four maps of 16-bit numbers, their sizes rounded in pairs: for 5 locals 2 * 5 + 3 = 13 is cut
  // to 12, so the maps take 48 bytes with 6 numbers each. The offset bits follow in the same
  // block.
  const uint32_t maps = 4u * ((2u * uint32_t(nlocals_) + 3u) & ~3u);
  const uint32_t offsets = 4u * ((uint32_t(aindexnum_) + 31u) / 32u);
  auto* block = static_cast<uint8_t*>(wmem_alloc(minfo_->wsid, maps + offsets));
  if (!block) return false;
  // 0xFF in every byte makes each 16-bit entry -1, the mark of a local without a number.
  memset(block, 0xFF, maps);
  const size_t one = ((size_t(nlocals_) * 2 + 3) & ~size_t(3)) / 2;
  lv_to_aindex_ = reinterpret_cast<int16_t*>(block);
  lv_to_objref_ = lv_to_aindex_ + one;
  aindex_to_lv_ = lv_to_objref_ + one;
  objref_to_lv_ = aindex_to_lv_ + one;
  aindex_with_offset_ = nullptr;
  if (aindexnum_ > 0) {
    aindex_with_offset_ = reinterpret_cast<uint32_t*>(block + maps);
    memset(aindex_with_offset_, 0, offsets);
  }
  return true;
}

int countBits(const uint32_t* v, int words) {
  int n = 0;
  for (int w = 0; w < words; ++w) n += __builtin_popcount(v[w]);
  return n;
}

void ArrayCheckPass::numberAndCompact() {
  // Numbers are handed out from the highest local down. Once 64 arrays have one, the remaining
  // arrays get none; their facts are dropped below and their checks stay in the code.
  int16_t ai = 0, si = 0;
  for (int l = nlocals_ - 1; l >= 0; --l) {
    if (marked(arrayuse_index_, l)) {
      lv_to_aindex_[l] = ai;
      aindex_to_lv_[ai++] = int16_t(l);
    }
    if (si < 64 && marked(arrayuse_size_, l)) {
      lv_to_objref_[l] = si;
      objref_to_lv_[si++] = int16_t(l);
    }
  }
  aindexnum_ = ai;
  sizenum_ = si;
  int32_t kept = 0;
  for (int32_t k = 0; k < ainfonum_; ++k) {
    const arrayinfo& e = ainfo_[k];
    const uint16_t kind = e.attr & KIND_MASK;
    bool keep = false;
    switch (kind) {
      case GEN: case GEN_FWD:
        // A fact needs a numbered array and, unless its index is a literal, a numbered index. A
        // remainder marks neither local as used, so its fact falls out here if no check numbered
        // both.
        keep = oref(e.arraysize) >= 0 && ((e.attr & ATABLE_ATTR_IDX_CONST) || aidx(e.index) >= 0);
        break;
      // A definition of a local that serves neither as index nor as array changes no fact.
      case KILL: case CHG: case AVERAGE: keep = aidx(e.index) >= 0 || oref(e.index) >= 0; break;
      case KILLALL: case SIDE_EFFECT: keep = true; break;
      default: keep = false;
    }
    if (keep) ainfo_[kept++] = e;
  }
  ainfonum_ = kept;
  for (int32_t k = 0; k < ainfonum_; ++k) {
    const arrayinfo& e = ainfo_[k];
    const uint16_t kind = e.attr & KIND_MASK;
    // An index gets the offset mark once a check of it has a range or a step moves it; the solvers
    // then start its ranges wide instead of at 0..0.
    if ((kind == GEN || kind == GEN_FWD) && !(e.attr & ATABLE_ATTR_IDX_CONST) && (e.minoff || e.maxoff))
      markOffset(aidx(e.index));
    if (kind == CHG && aidx(e.index) >= 0) markOffset(aidx(e.index));
  }
}

bool ArrayCheckPass::make_arrayinfo_table() {
  bool any = false;
  for (int32_t p = 0; p < ndfs_; ++p)
    if (minfo_->bb_table[dfs_list_[p]]->attr & BBATTR_HAS_ARRAY_ACCESS) any = true;
  if (!any) return false;
  const int words = (nlocals_ + 31) / 32;
  // The two bit vectors fit on the stack for up to 512 locals: 2 vectors of 16 words are 128
  // bytes.
  uint32_t small[32];
  uint32_t* use = 2 * words * 4 <= int(sizeof small) ? small : alloc<uint32_t>(size_t(2 * words));
  if (!use) return false;
  memset(use, 0, sizeof(uint32_t) * size_t(2 * words));
  arrayuse_index_ = use;
  arrayuse_size_ = use + words;
  ainfomax_ = std::max(minfo_->n_code, 1);
  // The limit comes to 13107 entries; a longer method is left as it is, since no quadruple has
  // been touched yet.
  if (ainfomax_ > kTableMaxEntries) return false;
  ainfo_ = alloc<arrayinfo>(size_t(ainfomax_));
  if (!ainfo_) return false;
  for (int32_t p = 0; p < ndfs_; ++p) {
    const int b = dfs_list_[p];
    bbattribute* bb = minfo_->bb_table[b];
    if (bb->n_code <= 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    // The tracked sum is good within one block, since another path may lead into the next.
    tracked_.valid = false;
    const bool intry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int c = 0; c < bb->n_code; ++c) {
      if (bb->code[c]->q.flags & QUAD_REMOVED) continue;
      quadrupleRules(b, p, c, intry);
    }
  }
  if (nlocal_check_ + niconst_check_ > 0) {
    aindexnum_ = int16_t(countBits(arrayuse_index_, words));
    sizenum_ = int16_t(countBits(arrayuse_size_, words));
    // Without the maps nothing can be numbered: the pass stops, and the
    // caller falls back rather than go on with maps missing.
    if (!alloc_arrayinfo_maps()) return false;
    numberAndCompact();
  }
  // They may point into the local array small, which ends with this function.
  arrayuse_index_ = arrayuse_size_ = nullptr;
  // Missing maps and an empty table both answer false; run tells them apart by lv_to_aindex_.
  return ainfonum_ > 0 && lv_to_aindex_ != nullptr;
}

void ArrayCheckPass::dump_arrayinfo_table() {
  if (!trace() || ainfonum_ == 0) return;
  say("=== ARRAYINFO_TABLE %s num=%d ===\n", minfo_->mb_back_chain->fb.name, ainfonum_);
  for (int32_t k = 0; k < ainfonum_; ++k) {
    const arrayinfo& e = ainfo_[k];
    say("%3d %3d %3d ", e.bbpos, e.bbidx, e.codeidx);
    switch (e.attr & KIND_MASK) {
      case GEN: case GEN_FWD:
        say("%s  : %c%d and %c%d", (e.attr & KIND_MASK) == GEN ? "GEN" : "GEN_FWD",
            (e.attr & ATABLE_ATTR_IDX_CONST) ? 'P' : 'L', e.index, (e.attr & ATABLE_ATTR_SIZE_CONST) ? 'P' : 'L',
            e.arraysize);
        if (e.minoff || e.maxoff) say(" off=%d,%d", e.minoff, e.maxoff);
        if (e.attr & ATTR_INSERTED) say(" (INSERTED)");
        say("\n");
        break;
      case KILL: say("KILL : L%d\n", e.index); break;
      case KILLALL: say("KILLALL\n"); break;
      case CHG: say("CHG  : L%d += %d\n", e.index, e.minoff); break;
      case SIDE_EFFECT: say("SIDE EFFECT\n"); break;
      case AVERAGE: say("AVERAGE : L%d = (L%d + L%d) / 2\n", e.index, e.minoff, e.maxoff); break;
      default: say("NONE :\n");
    }
  }
  say("==============================\n");
}

// ---- per-block records ----

bool ArrayCheckPass::alloc_arraycheck_flow() {
  flow_ = alloc<arraycheck_flow>(size_t(nbb_));
  bbinfo_ = alloc<bbinfo>(size_t(nbb_));
  if (!flow_ || !bbinfo_) return false;
  memset(flow_, 0, sizeof(arraycheck_flow) * size_t(nbb_));
  memset(bbinfo_, 0, sizeof(bbinfo) * size_t(nbb_));
  // One byte matrix has a rows and s columns, rounded up to 4 bytes: 3 by 3 takes 12. Six low and
  // six high matrices make 12 * m bytes per block.
  const size_t a = size_t(aindexnum_), s = size_t(sizenum_), m = std::max<size_t>((a * s + 3) & ~size_t(3), 4);
  for (int b = 0; b < nbb_; ++b) {
    // An unreachable block gets no records: its local stays null, which is what hasStorage tests.
    if (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
    arraycheck_flow& f = flow_[b];
    f.local = alloc<aindex_flow>(a);
    auto* bytes = alloc<int8_t>(12 * m);
    f.chg = alloc<int32_t>(a);
    f.iconst = alloc<iconst_flow>(s);
    if (!f.local || !bytes || !f.chg || !f.iconst) return false;
    memset(f.local, 0, sizeof(aindex_flow) * std::max<size_t>(a, 1));
    memset(bytes, 0, 12 * m);
    for (int r = 0; r < 6; ++r) {
      f.lo[r] = bytes + (2 * r) * m;
      f.hi[r] = bytes + (2 * r + 1) * m;
    }
    memset(f.chg, 0, sizeof(int32_t) * std::max<size_t>(a, 1));
    for (size_t j = 0; j < s; ++j) {
      int32_t* v = f.iconst[j].v;
      for (int k = 0; k < 8; ++k) v[k] = -1;
      v[C_KILLED_FWD] = v[C_KILLED_BWD] = 0;
    }
  }
  return true;
}

// Predecessor lists of reachable predecessors only, counted from the
// successor lists (the exit block's list names its predecessors).
void ArrayCheckPass::make_arraycheck_bbinfo() {
  for (int b = nbb_ - 1; b >= 0; --b) {
    const bbattribute* bb = minfo_->bb_table[b];
    bbinfo_[b].nbwd = 0;
    bbinfo_[b].nfwd = b == nbb_ - 1 ? 0 : int16_t(bb->n_fwd_entry);
    bbinfo_[b].fwd_entry = bb->fwd_entry;
    // With subroutines the entry block's list may hold negated block numbers. The copy makes them
    // positive, so the graph itself isn't changed.
    if (b == 0 && minfo_->n_jsr_entry > 0 && bb->n_fwd_entry > 0) {
      int32_t* copy = alloc<int32_t>(size_t(bb->n_fwd_entry));
      for (int k = 0; k < bb->n_fwd_entry; ++k) copy[k] = std::abs(bb->fwd_entry[k]);
      bbinfo_[b].fwd_entry = copy;
    }
  }
  std::vector<int16_t> count(size_t(nbb_), 0);
  auto edges = [&](auto&& visit) {
    for (int b = nbb_ - 1; b >= 0; --b) {
      if (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
      for (int k = bbinfo_[b].nfwd - 1; k >= 0; --k) {
        const int s = bbinfo_[b].fwd_entry[k];
        JIT_CHECK(s >= 0 && s < nbb_);
        visit(b, s);
      }
    }
  };
  edges([&](int, int s) { ++count[size_t(s)]; });
  for (int b = 0; b < nbb_; ++b)
    bbinfo_[b].bwd_entry = count[size_t(b)] > 0 ? alloc<int32_t>(size_t(count[size_t(b)])) : nullptr;
  edges([&](int b, int s) {
    bbinfo& t = bbinfo_[s];
    // A block that names one successor twice, as a switch may, is visited in one run, so its
    // repeats are adjacent and one comparison with the last entry drops them.
    if (t.nbwd > 0 && t.bwd_entry[t.nbwd - 1] == b) return;
    t.bwd_entry[t.nbwd++] = b;
  });
}

// Every member of set `which` of index bit i moves by d; a member whose range
// leaves the signed byte is dropped.
void ArrayCheckPass::shift(int b, int which, int i, int32_t d) {
  if (d == 0) return;
  // Moving by -1 turns 0..2 into -1..1. A dropped member loses a fact, which costs an optimisation
  // but claims nothing untrue.
  uint64_t& s = set(b, i, which);
  for (int j = 0; j < sizenum_; ++j) {
    if (!(s & arrayBit(j))) continue;
    const int32_t l = lo(b, which, i, j) + d, h = hi(b, which, i, j) + d;
    if (!rangeFits(l) || !rangeFits(h)) {
      s &= ~arrayBit(j);
      continue;
    }
    lo(b, which, i, j) = int8_t(l);
    hi(b, which, i, j) = int8_t(h);
  }
}

// Top assumes each array in bounds over the widest range, so that a meet can only take away.
void ArrayCheckPass::setTop(int b, int which) {
  for (int i = 0; i < aindexnum_; ++i) {
    set(b, i, which) = allArrays();
    for (int j = 0; j < sizenum_; ++j) {
      lo(b, which, i, j) = int8_t(kRangeLow);
      hi(b, which, i, j) = int8_t(kRangeHigh);
    }
  }
}

// Ranges are left as they are, since they count together with their bit. A negative litWhich skips
// the literal facts.
void ArrayCheckPass::setEmpty(int b, int which, int litWhich) {
  for (int i = 0; i < aindexnum_; ++i) set(b, i, which) = 0;
  if (litWhich >= 0)
    for (int j = 0; j < sizenum_; ++j) lit(b, j, litWhich) = -1;
}

// Set `which` of b (and literal litWhich) becomes the meet of set fromWhich
// of the blocks given; true when it changed.
bool ArrayCheckPass::meetInto(int b, int which, const int32_t* blocks, int n, int fromWhich, int litWhich,
                              int litFrom) {
  bool changed = false;
  // A block without records holds no fact.
  bool none = n == 0;
  for (int k = 0; k < n; ++k)
    if (!hasStorage(blocks[k])) none = true;
  if (none) {
    for (int i = 0; i < aindexnum_ && which >= 0; ++i) {
      changed = changed || set(b, i, which) != 0;
      set(b, i, which) = 0;
    }
    for (int j = 0; j < sizenum_ && litWhich >= 0; ++j) {
      changed = changed || lit(b, j, litWhich) != -1;
      lit(b, j, litWhich) = -1;
    }
    return changed;
  }
  const int first = 0;
  if (which >= 0) {
    for (int i = 0; i < aindexnum_; ++i) {
      uint64_t s = allArrays();
      for (int k = first; k < n; ++k)
        if (hasStorage(blocks[k])) s &= set(blocks[k], i, fromWhich);
      for (int j = 0; j < sizenum_; ++j) {
        if (!(s & arrayBit(j))) continue;
        // The result is the shared part of the ranges: -1..3 and 0..5 give 0..3, while 0..1 and
        // 2..3 share nothing and the member goes.
        int32_t l = kRangeLow, h = kRangeHigh;
        for (int k = first; k < n; ++k) {
          if (!hasStorage(blocks[k])) continue;
          l = std::max<int32_t>(l, lo(blocks[k], fromWhich, i, j));
          h = std::min<int32_t>(h, hi(blocks[k], fromWhich, i, j));
        }
        if (h < l) {
          s &= ~arrayBit(j);
          continue;
        }
        // A moved range counts as a change if the bit was on before; a newly set bit is caught by
        // the comparison of the whole word below.
        if (lo(b, which, i, j) != l || hi(b, which, i, j) != h) changed = changed || (set(b, i, which) & arrayBit(j));
        lo(b, which, i, j) = int8_t(l);
        hi(b, which, i, j) = int8_t(h);
      }
      if (s != set(b, i, which)) changed = true;
      set(b, i, which) = s;
    }
  }
  if (litWhich >= 0) {
    for (int j = 0; j < sizenum_; ++j) {
      // The smallest literal wins, since it is the one that holds in each of the blocks: 9 and 4
      // give 4.
      int32_t v = INT32_MAX;
      for (int k = first; k < n; ++k)
        if (hasStorage(blocks[k])) v = std::min(v, lit(blocks[k], j, litFrom));
      if (v != lit(b, j, litWhich)) changed = true;
      lit(b, j, litWhich) = v;
    }
  }
  return changed;
}

// to = (from without kill) with ranges moved by sign * chg, together with gen;
// literal litTo = max(litGen, -1 when killed, else litFrom). True when `to`
// changed.
bool ArrayCheckPass::transfer(int b, int from, int gen, int kill, int to, int32_t sign, int litFrom, int litGen,
                              int litKilled, int litTo) {
  bool changed = false;
  if (from >= 0) {
    for (int i = 0; i < aindexnum_; ++i) {
      // Forward the sign is -1: after i = i + 1 the element once at offset 0 is at -1. Backward it
      // is 1, for the reverse move.
      const int32_t d = sign * flow_[b].chg[i];
      const uint64_t carried = set(b, i, from) & ~set(b, i, kill);
      const uint64_t g = set(b, i, gen);
      uint64_t out = carried | g;
      for (int j = 0; j < sizenum_; ++j) {
        if (!(out & arrayBit(j))) continue;
        int32_t l, h;
        const bool inGen = g & arrayBit(j);
        const bool inCarried = carried & arrayBit(j);
        const int32_t cl = lo(b, from, i, j) + d, ch = hi(b, from, i, j) + d;
        const bool carriedFits = inCarried && rangeFits(cl) && rangeFits(ch);
        // Both ranges belong to one index and array, so the union may be closed over a gap: i + 0
        // and i + 2 in bounds put i + 1 in bounds too.
        if (inGen && carriedFits) {
          l = std::min<int32_t>(cl, lo(b, gen, i, j));
          h = std::max<int32_t>(ch, hi(b, gen, i, j));
        } else if (inGen) {
          l = lo(b, gen, i, j);
          h = hi(b, gen, i, j);
        } else if (carriedFits) {
          l = cl;
          h = ch;
        } else {
          out &= ~arrayBit(j);
          continue;
        }
        if ((set(b, i, to) & arrayBit(j)) && (lo(b, to, i, j) != l || hi(b, to, i, j) != h)) changed = true;
        lo(b, to, i, j) = int8_t(l);
        hi(b, to, i, j) = int8_t(h);
      }
      if (out != set(b, i, to)) changed = true;
      set(b, i, to) = out;
    }
  }
  if (litFrom >= 0) {
    for (int j = 0; j < sizenum_; ++j) {
      // With 9 coming in and 4 generated the result is 9, or 4 when the block killed the array.
      const int32_t v = std::max(lit(b, j, litGen), lit(b, j, litKilled) ? -1 : lit(b, j, litFrom));
      if (v != lit(b, j, litTo)) changed = true;
      lit(b, j, litTo) = v;
    }
  }
  return changed;
}

// ---- walks ----

void ArrayCheckPass::killLocal(int b, int local, const WalkSets& w) {
  // One local slot may serve as an index and as an array at different points, so both roles are
  // cleared.
  const int i = aidx(local);
  if (i >= 0) {
    set(b, i, w.gen) = 0;
    if (w.kill >= 0) set(b, i, w.kill) = ~uint64_t(0);
  }
  const int j = oref(local);
  if (j >= 0) {
    lit(b, j, w.lit) = -1;
    if (w.litKilled >= 0) lit(b, j, w.litKilled) = 1;
    for (int r = 0; r < aindexnum_; ++r) {
      set(b, r, w.gen) &= ~arrayBit(j);
      if (w.kill >= 0) set(b, r, w.kill) |= arrayBit(j);
    }
  }
}

// Wipes the running facts of the block and marks everything killed, so that nothing from beyond
// the block comes through the solver's transfer either.
void ArrayCheckPass::killAll(int b, const WalkSets& w) {
  for (int i = 0; i < aindexnum_; ++i) {
    set(b, i, w.gen) = 0;
    if (w.kill >= 0) set(b, i, w.kill) = ~uint64_t(0);
  }
  for (int j = 0; j < sizenum_; ++j) {
    lit(b, j, w.lit) = -1;
    if (w.litKilled >= 0) lit(b, j, w.litKilled) = 1;
  }
}

// Handles the events both directions treat alike, apart from a step's sign and side effects.
// GEN_FWD reaches this from the backward walk and does nothing, since a fact made by an allocation
// isn't a check that could move up.
void ArrayCheckPass::sharedRule(const arrayinfo& e, const WalkSets& w, bool fillChg) {
  const int b = e.bbidx;
  switch (e.attr & KIND_MASK) {
    case KILL: killLocal(b, e.index, w); break;
    // Two valid indexes of one array may sum beyond an int (arrays of over
    // 2^30 elements): an average proves nothing and only kills its local.
    case AVERAGE: killLocal(b, e.index, w); break;
    case KILLALL: killAll(b, w); break;
    case SIDE_EFFECT:
      // A check moved above a side effect would raise its exception before the effect happened.
      // Forward facts stay: a call can't change the caller's locals, and an array's length is
      // fixed.
      if (w.backward) killAll(b, w);
      break;
    case CHG: {
      const int i = aidx(e.index);
      if (i < 0) break;
      const int32_t d = e.minoff;
      // Behind i = i + 2 a known 0..1 is -2..-1 of the new i; seen backwards, a later check at
      // 0..1 was 2..3 of the old i.
      shift(b, w.gen, i, w.backward ? d : -d);
      // Added up in the first walk alone, as a repeated walk would count each step twice.
      if (fillChg) flow_[b].chg[i] += d;
      markOffset(i);
      break;
    }
    case NONE: case GEN_FWD: case GEN: break;
    default: JIT_CHECK(false);
  }
}

// Sets the entry's range and brings its quadruple in line. An inserted entry has no quadruple yet
// and a removed one must not come back, so both stop early.
void ArrayCheckPass::widen(arrayinfo& e, int32_t lo2, int32_t hi2) {
  if (lo2 != e.minoff || hi2 != e.maxoff)
    say("SIZECHECK_RANGE(local) %d:%d  %d %d -> %d %d\n", e.bbidx, e.codeidx, e.minoff, e.maxoff, lo2, hi2);
  e.minoff = int8_t(lo2);
  e.maxoff = int8_t(hi2);
  if (e.attr & ATTR_INSERTED) return;
  codeattribute* q = *e.cattr;
  if (q->q.flags & QUAD_REMOVED) return;
  JIT_CHECK(isCheck(Get_OPC(q->op)));
  // An entry made from a tracked sum names the base local, so the quadruple switches to that local
  // along with the offsets.
  if (q->q.first.data != e.index) q->q.first.data = e.index;
  if (lo2 == 0 && hi2 == 0) {
    setOpcode(q, OPC_SIZECHECK);
  } else {
    setOpcode(q, OPC_SIZECHECK_RANGE);
  }
  setRange(q, lo2, hi2);
}

// Callers pass a c above the present index. Testing the higher literal covers the lower one, as
// each index from 0 up to a valid one is valid.
void ArrayCheckPass::raiseLiteral(arrayinfo& e, int32_t c) {
  say("SIZECHECK(const) %d:%d  %d -> %d\n", e.bbidx, e.codeidx, e.index, c);
  const uint16_t was = e.index;
  e.index = uint16_t(c);
  if (e.attr & ATTR_INSERTED) return;
  codeattribute* q = *e.cattr;
  if (q->q.flags & QUAD_REMOVED) return;
  JIT_CHECK(Get_OPC(q->op) == OPC_SIZECHECK);
  // The check tests the literal the entry records.
  JIT_CHECK(q->q.first.data == was);
  q->q.first.data = uint16_t(c);
}

// A check of the method's own: an entry the insertion did not make, and
// not an allocation's fact (GEN_FWD).
bool isOwnCheck(const arrayinfo& e) { return (e.attr & KIND_MASK) == GEN && !(e.attr & ATTR_INSERTED); }

bool ArrayCheckPass::removeEntry(int k) {
  arrayinfo& e = ainfo_[k];
  say("REMOVE SIZECHECK %d:%d\n", e.bbidx, e.codeidx);
  const bool check = isOwnCheck(e);
  if (check) {
    JIT_CHECK(e.cattr != nullptr);
    if (!((*e.cattr)->q.flags & QUAD_REMOVED)) {
      JIT_CHECK(isCheck(Get_OPC((*e.cattr)->op)));
      // The nop keeps its slot, so the code indexes held by other entries stay right.
      make_quadruple_nop(minfo_, e.bbidx, e.codeidx);
    }
    // Remembered for the end of the walk, which then asks for another dead-store pass; the array
    // length that fed the check may have lost its use.
    removed_ = true;
    e.gone = true;
    // The entry before can be the other view of the same quadruple, t beside i + 1. With the
    // quadruple gone it must not act as a check any more.
    if (k > 0 && ainfo_[k - 1].bbidx == e.bbidx && ainfo_[k - 1].codeidx == e.codeidx) {
      ainfo_[k - 1].attr = NONE;
      ainfo_[k - 1].gone = true;
    }
  }
  e.attr = NONE;
  return check;
}

int ArrayCheckPass::ArrayCheck_Q_Bwd_Init_B() {
  const WalkSets w{S_GEN_BWD, S_KILL_BWD, C_GEN_BWD, C_KILLED_BWD, true};
  for (int32_t k = ainfonum_ - 1; k >= 0; --k) {
    arrayinfo& e = ainfo_[k];
    const int b = e.bbidx;
    if ((e.attr & KIND_MASK) != GEN) {
      sharedRule(e, w, first_func_);
      continue;
    }
    JIT_CHECK(!(e.attr & ATABLE_ATTR_SIZE_CONST));
    const int j = oref(e.arraysize);
    JIT_CHECK(j >= 0);
    if (!(e.attr & ATABLE_ATTR_IDX_CONST)) {
      const int i = aidx(e.index);
      JIT_CHECK(i >= 0);
      if (e.minoff || e.maxoff) markOffset(i);
      uint64_t& s = set(b, i, S_GEN_BWD);
      if (!(s & arrayBit(j))) {
        s |= arrayBit(j);
        lo(b, S_GEN_BWD, i, j) = e.minoff;
        hi(b, S_GEN_BWD, i, j) = e.maxoff;
      } else {
        const int32_t l = lo(b, S_GEN_BWD, i, j), h = hi(b, S_GEN_BWD, i, j);
        // A check that lies inside the running range stays as written; one that reaches outside
        // takes over the joined range.
        if (e.minoff < l || e.maxoff > h) {
          const int32_t l2 = std::min<int32_t>(e.minoff, l), h2 = std::max<int32_t>(e.maxoff, h);
          lo(b, S_GEN_BWD, i, j) = int8_t(l2);
          hi(b, S_GEN_BWD, i, j) = int8_t(h2);
          widen(e, l2, h2);
        }
      }
    } else {
      int32_t& g = lit(b, j, C_GEN_BWD);
      // For a[3] followed by a[7] the later literal 7 is met first, and the check of 3 is raised
      // to it.
      if (g < int32_t(e.index)) {
        g = e.index;
      } else if (int32_t(e.index) < g) {
        raiseLiteral(e, g);
      }
    }
  }
  first_func_ = false;
  no_local_gen_ = no_iconst_gen_ = true;
  for (int b = 1; b <= nbb_ - 2; ++b) {
    if (!hasStorage(b)) continue;
    for (int i = 0; i < aindexnum_; ++i)
      if (set(b, i, S_GEN_BWD)) no_local_gen_ = false;
    for (int j = 0; j < sizenum_; ++j)
      if (lit(b, j, C_GEN_BWD) >= 0) no_iconst_gen_ = false;
  }
  return 1;
}

// The forward walks: a check covered by the running facts is removed; with
// narrowing, a check covered on one side tests only the rest. True when a
// check was removed or narrowed.
bool ArrayCheckPass::coverWalk(const WalkSets& w, bool narrowing) {
  bool changed = false;
  removed_ = false;
  // In table order the running sets hold what earlier quadruples of the block have proven; in the
  // removal walk they start from the solved in set instead of empty.
  for (int32_t k = 0; k < ainfonum_; ++k) {
    arrayinfo& e = ainfo_[k];
    const int b = e.bbidx;
    const uint16_t kind = e.attr & KIND_MASK;
    if (kind != GEN && kind != GEN_FWD) {
      sharedRule(e, w, first_func_);
      continue;
    }
    const int j = oref(e.arraysize);
    JIT_CHECK(j >= 0);
    int32_t& literal = lit(b, j, w.lit);
    if (e.attr & ATABLE_ATTR_IDX_CONST) {
      // Literals compare by size: a known 9 covers a check of 4, while a check of 12 raises the
      // fact to 12.
      if (literal < int32_t(e.index)) {
        literal = e.index;
      } else if (removeEntry(k)) {
        changed = true;
      }
      continue;
    }
    const int i = aidx(e.index);
    JIT_CHECK(i >= 0);
    if (e.minoff || e.maxoff) markOffset(i);
    uint64_t& s = set(b, i, w.gen);
    if (!(s & arrayBit(j))) {
      s |= arrayBit(j);
      lo(b, w.gen, i, j) = e.minoff;
      hi(b, w.gen, i, j) = e.maxoff;
      // Offsets -1..2 in bounds mean at least four elements, so the literal index 2 - (-1) = 3 is
      // proven as well.
      literal = std::max<int32_t>(literal, e.maxoff - e.minoff);
      continue;
    }
    const int32_t l = lo(b, w.gen, i, j), h = hi(b, w.gen, i, j);
    if (e.minoff >= l && e.maxoff <= h) {
      if (removeEntry(k)) changed = true;
      continue;
    }
    int32_t nl = e.minoff, nh = e.maxoff;
    // With 0..2 known and a check of 1..4, the offsets 1 and 2 are proven, so 3..4 is left to
    // test.
    if (narrowing && e.minoff >= l && e.minoff <= h && e.maxoff > h) {
      say("modify minoff %d:%d %d -> %d\n", e.bbidx, e.codeidx, e.minoff, h + 1);
      nl = h + 1;
      JIT_CHECK_TEXT(nl > e.minoff, "minval > _min_offset_aindex");
    } else if (narrowing && e.maxoff >= l && e.maxoff <= h && e.minoff < l) {
      say("modify maxoff %d:%d %d -> %d\n", e.bbidx, e.codeidx, e.maxoff, l - 1);
      nh = l - 1;
      JIT_CHECK_TEXT(nh < e.maxoff, "maxval < _max_offset_aindex");
    } else {
      // Nothing is cut off here, so the check stays and the known range grows over both: 0..0 and
      // 3..3 give 0..3, since whatever lies between two valid indexes is valid.
      const int32_t l2 = std::min<int32_t>(l, e.minoff), h2 = std::max<int32_t>(h, e.maxoff);
      lo(b, w.gen, i, j) = int8_t(l2);
      hi(b, w.gen, i, j) = int8_t(h2);
      literal = std::max(literal, h2 - l2);
      continue;
    }
    // The running range stays: the narrowed check proves no more than before.
    e.minoff = int8_t(nl);
    e.maxoff = int8_t(nh);
    // An inserted entry or an allocation's fact has no check in the code to narrow, so it reports
    // no change.
    if (!isOwnCheck(e)) continue;
    changed = true;
    if (!((*e.cattr)->q.flags & QUAD_REMOVED)) {
      codeattribute* q = *e.cattr;
      JIT_CHECK(Get_OPC(q->op) == OPC_SIZECHECK_RANGE);
      q->q.first.data = e.index;
      setRange(q, nl, nh);
      if (nl == 0 && nh == 0) setOpcode(q, OPC_SIZECHECK);
    }
  }
  if (removed_) dfa_->flags |= DFA_DEADSTORE_AGAIN;
  return changed;
}

int ArrayCheckPass::ArrayCheck_Q_Fwd_Init_B() {
  // Kills are recorded here for the solver, and covered checks go at once; narrowing waits for the
  // facts from other blocks.
  const bool removed = coverWalk(WalkSets{S_GEN_FWD, S_KILL_FWD, C_GEN_FWD, C_KILLED_FWD, false}, false);
  first_func_ = false;
  return removed ? 1 : 0;
}

// Needed before the forward walk runs a second time, since it would otherwise find its own old
// facts and take the checks that made them as covered.
void ArrayCheckPass::ArrayCheck_Q_Clear_Fwd_B() {
  for (int b = 0; b < nbb_; ++b) {
    if (!hasStorage(b)) continue;
    for (int i = 0; i < aindexnum_; ++i) set(b, i, S_GEN_FWD) = set(b, i, S_KILL_FWD) = 0;
    for (int j = 0; j < sizenum_; ++j) {
      lit(b, j, C_GEN_FWD) = -1;
      lit(b, j, C_KILLED_FWD) = 0;
    }
  }
}

// ---- solvers ----

void ArrayCheckPass::initialiseForward(bool localWork, bool literalWork) {
  // The search starts from top where there is work, so a loop's back edge doesn't spoil a fact
  // before it has been examined; a half without work starts empty.
  for (int b = 1; b <= nbb_ - 2; ++b) {
    if (!hasStorage(b)) continue;
    if (localWork) {
      setTop(b, S_OUT);
    } else {
      setEmpty(b, S_IN, -1);
      setEmpty(b, S_OUT, -1);
    }
    for (int j = 0; j < sizenum_; ++j) {
      lit(b, j, C_OUT) = literalWork ? INT32_MAX : -1;
      if (!literalWork) lit(b, j, C_IN) = -1;
    }
  }
  setEmpty(0, S_IN, C_IN);
  setEmpty(0, S_OUT, C_OUT);
}

// Availability with gen the generated set: in = meet of the predecessors'
// out, out = transfer of in; repeated over the pending blocks until stable.
void ArrayCheckPass::iterateForward(bool local, bool literal, int gen) {
  auto* pending = alloc<uint8_t>(size_t(nbb_));
  // Every block starts out pending. A change marks the successors again, and the outer loop ends
  // when a pass marks none.
  memset(pending, 1, size_t(nbb_));
  for (bool again = true; again;) {
    again = false;
    for (int32_t p = 1; p < ndfs_ - 1; ++p) {
      const int b = dfs_list_[p];
      if (!hasStorage(b) || !pending[b] || b == 0 || b == nbb_ - 1) continue;
      pending[b] = 0;
      const bbinfo& info = bbinfo_[b];
      if (info.nbwd > 0)
        meetInto(b, local ? S_IN : -1, info.bwd_entry, info.nbwd, S_OUT, literal ? C_IN : -1, C_OUT);
      // The same transfer serves both solves: with S_OPT the generated facts are the checks that
      // would stand at block ends, otherwise those the forward walk found.
      const bool changed = transfer(b, local ? S_IN : -1, gen, S_KILL_FWD, S_OUT, -1, literal ? C_IN : -1,
                                    gen == S_OPT ? C_OPT : C_GEN_FWD, C_KILLED_FWD, C_OUT);
      if (!changed) continue;
      for (int k = 0; k < info.nfwd; ++k) {
        const int s = info.fwd_entry[k];
        if (s >= 0 && s < nbb_ && !pending[s]) {
          pending[s] = 1;
          again = true;
        }
      }
    }
  }
}

void ArrayCheckPass::ArrayCheck_Q_Iterate_Fwd_B() {
  const bool local = nlocal_check_ > 0, literal = niconst_check_ > 0;
  initialiseForward(!no_local_gen_, !no_iconst_gen_);
  iterateForward(local, literal, S_GEN_FWD);
}

void ArrayCheckPass::ArrayCheck_Q_Iterate_Bwd_B() {
  const bool localWork = !no_local_gen_, literalWork = !no_iconst_gen_;
  // 1. Start: top where a block has several successors and there is work.
  // in_earl starts at top as well, so that back edges read a defined value.
  for (int b = 1; b <= nbb_ - 2; ++b) {
    if (!hasStorage(b)) continue;
    const bool one = bbinfo_[b].nfwd == 1;
    for (int i = 0; i < aindexnum_; ++i) {
      if (one || !localWork) {
        set(b, i, S_IN_EARL) = set(b, i, S_OPT) = 0;
        for (int j = 0; j < sizenum_; ++j) lo(b, S_OPT, i, j) = hi(b, S_OPT, i, j) = 0;
      } else {
        // An index without the offset mark starts at 0..0, the one offset its checks have; the
        // wide range is for marked ones.
        for (int which : {S_OPT, S_IN_EARL}) {
          set(b, i, which) = allArrays();
          for (int j = 0; j < sizenum_; ++j) {
            lo(b, which, i, j) = int8_t(withOffset(i) ? kRangeLow : 0);
            hi(b, which, i, j) = int8_t(withOffset(i) ? kRangeHigh : 0);
          }
        }
      }
    }
    for (int j = 0; j < sizenum_; ++j) {
      const int32_t v = (one || !literalWork) ? -1 : INT32_MAX;
      lit(b, j, C_IN_EARL) = lit(b, j, C_OPT) = v;
    }
  }
  setEmpty(nbb_ - 1, S_IN_EARL, C_IN_EARL);
  setEmpty(nbb_ - 1, S_OPT, C_OPT);
  // 2. Anticipation, in reverse depth-first order. A block in a try region
  // gets nothing placed at its end: a check moved there would raise its
  // exception inside the handler's range.
  auto* pending = alloc<uint8_t>(size_t(nbb_));
  memset(pending, 1, size_t(nbb_));
  for (bool again = true; again;) {
    again = false;
    for (int32_t p = ndfs_ - 2; p >= 1; --p) {
      const int b = dfs_list_[p];
      if (!hasStorage(b) || !pending[b] || b == 0 || b == nbb_ - 1) continue;
      pending[b] = 0;
      const bbinfo& info = bbinfo_[b];
      if (minfo_->bb_table[b]->attr & BBATTR_IN_TRY) {
        setEmpty(b, S_OPT, C_OPT);
      } else if (info.nfwd > 0) {
        meetInto(b, localWork ? S_OPT : -1, info.fwd_entry, info.nfwd, S_IN_EARL, literalWork ? C_OPT : -1,
                 C_IN_EARL);
      }
      // Moving the set up over the block's code drops what the block kills, shifts by its steps
      // and adds its own checks.
      const bool changed = transfer(b, localWork ? S_OPT : -1, S_GEN_BWD, S_KILL_BWD, S_IN_EARL, 1,
                                    literalWork ? C_OPT : -1, C_GEN_BWD, C_KILLED_BWD, C_IN_EARL);
      if (!changed) continue;
      for (int k = 0; k < info.nbwd; ++k) {
        const int s = info.bwd_entry[k];
        if (!pending[s]) {
          pending[s] = 1;
          again = true;
        }
      }
    }
  }
  // 3. Availability of the anticipated checks.
  initialiseForward(localWork, literalWork);
  // From here on the in and out sets say what would be proven if all OPT checks were placed; the
  // later forward solve sets them up afresh.
  iterateForward(localWork, literalWork, S_OPT);
  // 4. Placement filter: keep at a block's end only what every successor
  // both anticipates and does not already have.
  bool localStays = false, literalStays = false;
  for (int32_t p = ndfs_ - 2; p >= 1; --p) {
    const int b = dfs_list_[p];
    if (!hasStorage(b) || b == 0 || b == nbb_ - 1) continue;
    const bbinfo& info = bbinfo_[b];
    if (localWork) {
      for (int i = 0; i < aindexnum_; ++i) {
        if (!set(b, i, S_OPT)) continue;
        // An array stays in the mask when each successor has it in in_earl and also in its in set:
        // the check is due there, and with the OPT checks counted it is proven on each path that
        // enters the successor. One successor without records clears the mask.
        uint64_t mask = allArrays();
        for (int k = 0; k < info.nfwd; ++k) {
          const int s = info.fwd_entry[k];
          if (hasStorage(s)) mask &= set(s, i, S_IN_EARL) & set(s, i, S_IN);
          else mask = 0;
        }
        if (mask && withOffset(i)) {
          for (int j = 0; j < sizenum_; ++j) {
            if (!(mask & arrayBit(j))) continue;
            int32_t l = kRangeLow, h = kRangeHigh;
            for (int k = 0; k < info.nfwd; ++k) {
              const int s = info.fwd_entry[k];
              l = std::max<int32_t>({l, lo(s, S_IN, i, j), lo(s, S_IN_EARL, i, j)});
              h = std::min<int32_t>({h, hi(s, S_IN, i, j), hi(s, S_IN_EARL, i, j)});
            }
            if (h < l) {
              mask &= ~arrayBit(j);
              continue;
            }
            // OPT at 0..3 against a shared 1..5 keeps 1..3.
            const int32_t ol = std::max<int32_t>(lo(b, S_OPT, i, j), l), oh = std::min<int32_t>(hi(b, S_OPT, i, j), h);
            if (oh < ol) {
              set(b, i, S_OPT) &= ~arrayBit(j);
              continue;
            }
            lo(b, S_OPT, i, j) = int8_t(ol);
            hi(b, S_OPT, i, j) = int8_t(oh);
            // A block that neither checks nor kills this index passes the new range straight up,
            // moved by its steps, for the predecessors that come later in this walk.
            if (!set(b, i, S_GEN_BWD) && !set(b, i, S_KILL_BWD)) {
              const int32_t d = flow_[b].chg[i];
              if (rangeFits(ol + d) && rangeFits(oh + d)) {
                set(b, i, S_IN_EARL) |= arrayBit(j);
                lo(b, S_IN_EARL, i, j) = int8_t(ol + d);
                hi(b, S_IN_EARL, i, j) = int8_t(oh + d);
              } else {
                set(b, i, S_IN_EARL) &= ~arrayBit(j);
              }
            }
          }
        }
        set(b, i, S_OPT) &= mask;
        set(b, i, S_IN_EARL) &= mask;
        if (set(b, i, S_OPT)) localStays = true;
      }
    }
    if (literalWork) {
      for (int j = 0; j < sizenum_; ++j) {
        int32_t& o = lit(b, j, C_OPT);
        if (o < 0) continue;
        for (int k = 0; k < info.nfwd; ++k) {
          const int s = info.fwd_entry[k];
          // The literal form of the same filter; a successor without records gives -1, and no
          // later minimum raises it.
          o = hasStorage(s) ? std::min({o, lit(s, j, C_IN_EARL), lit(s, j, C_IN)}) : -1;
        }
        lit(b, j, C_IN_EARL) = std::max(lit(b, j, C_GEN_BWD), lit(b, j, C_KILLED_BWD) ? -1 : o);
        if (o >= 0) literalStays = true;
      }
    }
  }
  // 5. Place a check only where no predecessor places it already.
  if (localStays || literalStays) {
    for (int32_t p = 1; p < ndfs_ - 1; ++p) {
      const int b = dfs_list_[p];
      if (!hasStorage(b) || b == 0 || b == nbb_ - 1) continue;
      const bbinfo& info = bbinfo_[b];
      if (info.nbwd == 0) continue;
      for (int i = 0; i < aindexnum_ && localWork; ++i) {
        // Left to indexes without offsets, because just bits are compared here and not ranges.
        if (!set(b, i, S_OPT) || withOffset(i)) continue;
        uint64_t everywhere = allArrays();
        // A bit goes when each predecessor has it in OPT as well. The entry block's OPT is empty,
        // so a block it leads to keeps its bits.
        for (int k = 0; k < info.nbwd; ++k) everywhere &= set(info.bwd_entry[k], i, S_OPT);
        set(b, i, S_OPT) &= ~everywhere;
        set(b, i, S_IN_EARL) &= ~everywhere;
      }
      for (int j = 0; j < sizenum_ && literalWork; ++j) {
        const int32_t o = lit(b, j, C_OPT);
        if (o < 0) continue;
        bool smaller = false;
        for (int k = 0; k < info.nbwd; ++k)
          if (lit(info.bwd_entry[k], j, C_OPT) < o) smaller = true;
        if (!smaller) lit(b, j, C_OPT) = -1;
      }
    }
  }
  no_local_gen_ = !localStays;
  no_iconst_gen_ = !literalStays;
}

// ---- insertion, removal and materialisation ----

bool ArrayCheckPass::insertEntry(int at, const arrayinfo& e) {
  if (ainfonum_ >= ainfomax_) {
    arrayinfo* bigger = alloc<arrayinfo>(size_t(ainfomax_) * 2);
    if (!bigger) return false;
    memcpy(bigger, ainfo_, sizeof(arrayinfo) * size_t(ainfonum_));
    ainfo_ = bigger;
    ainfomax_ *= 2;
  }
  // Entries from at onward move up by one, so references into the table are stale afterwards, and
  // the caller counts its own insertions.
  memmove(&ainfo_[at + 1], &ainfo_[at], sizeof(arrayinfo) * size_t(ainfonum_ - at));
  ainfo_[at] = e;
  ++ainfonum_;
  say(e.attr & ATABLE_ATTR_IDX_CONST ? "insert GEN CONST after %d:%d \n" : "insert GEN LVAR after %d:%d \n", e.bbidx,
      e.codeidx);
  return true;
}

// Inserts at table position `at` a GEN for every check still in b's OPT
// sets; answers how many.
int ArrayCheckPass::placeBlockChecks(int at, int b, int p, int32_t codeidx, bool localWork, bool literalWork) {
  // An empty block has no slot to hold a check: nothing is placed there.
  if (minfo_->bb_table[b]->n_code <= 0) {
    setEmpty(b, S_OPT, C_OPT);
    return 0;
  }
  int n = 0;
  if (localWork) {
    for (int i = 0; i < aindexnum_; ++i) {
      for (int j = 0; j < sizenum_; ++j) {
        if (!(set(b, i, S_OPT) & arrayBit(j))) continue;
        const bool off = withOffset(i);
        const arrayinfo e{uint16_t(p), uint16_t(b), uint16_t(GEN | ATTR_INSERTED), uint16_t(aindex_to_lv_[i]),
                          uint16_t(objref_to_lv_[j]), off ? lo(b, S_OPT, i, j) : int8_t(0),
                          off ? hi(b, S_OPT, i, j) : int8_t(0), codeidx, nullptr};
        if (insertEntry(at + n, e)) ++n;
      }
      set(b, i, S_OPT) = 0;
    }
  }
  if (literalWork) {
    for (int j = 0; j < sizenum_; ++j) {
      const int32_t o = lit(b, j, C_OPT);
      if (o < 0) continue;
      const arrayinfo e{uint16_t(p), uint16_t(b), uint16_t(GEN | ATTR_INSERTED | ATABLE_ATTR_IDX_CONST), uint16_t(o),
                        uint16_t(objref_to_lv_[j]), 0, 0, codeidx, nullptr};
      if (insertEntry(at + n, e)) ++n;
      lit(b, j, C_OPT) = -1;
    }
  }
  return n;
}

// Carries each block's OPT set from the block's end towards its start, as far as the events allow.
// A check of the same pair met on the way is widened instead of a new one being made; a definition
// or side effect stops the checks it concerns, which are then inserted right behind it.
int ArrayCheckPass::ArrayCheck_Q_Insert_Checks() {
  JIT_CHECK_TEXT(!first_func_, "ginfo->first_func == FALSE");
  const bool localWork = !no_local_gen_, literalWork = !no_iconst_gen_;
  int inserted = 0;
  // The cursor runs down the table once for all blocks, as both are in depth-first order.
  int32_t cursor = ainfonum_ - 1;
  for (int32_t p = ndfs_ - 2; p >= 1; --p) {
    const int b = dfs_list_[p];
    // Skip the entries of blocks later in the list.
    while (cursor >= 0 && ainfo_[cursor].bbpos > p) --cursor;
    if (!hasStorage(b)) continue;
    for (; cursor >= 0 && ainfo_[cursor].bbpos == p; --cursor) {
      arrayinfo& e = ainfo_[cursor];
      const uint16_t kind = e.attr & KIND_MASK;
      const int j = kind == GEN ? oref(e.arraysize) : -1;
      if (kind == GEN && !(e.attr & ATABLE_ATTR_IDX_CONST)) {
        const int i = aidx(e.index);
        // A pending 0..3 and this check's 1..1 become 0..3 in the existing check, and the pending
        // bit goes.
        if (set(b, i, S_OPT) & arrayBit(j)) {
          const int32_t l = std::min<int32_t>(e.minoff, lo(b, S_OPT, i, j));
          const int32_t h = std::max<int32_t>(e.maxoff, hi(b, S_OPT, i, j));
          JIT_CHECK_TEXT(l <= h, "minval <= maxval");
          if (l != 0 || h != 0 || e.minoff != 0 || e.maxoff != 0) widen(e, l, h);
          set(b, i, S_OPT) &= ~arrayBit(j);
        }
      } else if (kind == GEN) {
        int32_t& o = lit(b, j, C_OPT);
        if (int32_t(e.index) < o) raiseLiteral(e, o);
        // An index at or above o covers it already, so the pending literal is settled either way.
        o = -1;
      } else if (kind == KILL || kind == AVERAGE) {
        // Insertions may move the table: work from a copy of the entry.
        const arrayinfo e = ainfo_[cursor];
        const int i = aidx(e.index), a = oref(e.index);
        int n = 0;
        // The pending checks test the value written here, so they can't go above this definition
        // and are placed right behind it.
        if (localWork && i >= 0) {
          for (int jj = 0; jj < sizenum_; ++jj) {
            if (!(set(b, i, S_OPT) & arrayBit(jj))) continue;
            const bool off = withOffset(i);
            const arrayinfo g{uint16_t(p), uint16_t(b), uint16_t(GEN | ATTR_INSERTED), e.index,
                              uint16_t(objref_to_lv_[jj]), off ? lo(b, S_OPT, i, jj) : int8_t(0),
                              off ? hi(b, S_OPT, i, jj) : int8_t(0), e.codeidx, nullptr};
            if (insertEntry(cursor + 1 + n, g)) ++n;
          }
          set(b, i, S_OPT) = 0;
        }
        // The same holds for an array: its literal check and its column in each index row belong
        // behind the definition.
        if (a >= 0) {
          int32_t& o = lit(b, a, C_OPT);
          if (o >= 0 && literalWork) {
            const arrayinfo g{uint16_t(p), uint16_t(b), uint16_t(GEN | ATTR_INSERTED | ATABLE_ATTR_IDX_CONST),
                              uint16_t(o), e.index, 0, 0, e.codeidx, nullptr};
            if (insertEntry(cursor + 1 + n, g)) ++n;
          }
          o = -1;
          for (int r = 0; r < aindexnum_ && localWork; ++r) {
            if (!(set(b, r, S_OPT) & arrayBit(a))) continue;
            const bool off = withOffset(r);
            const arrayinfo g{uint16_t(p), uint16_t(b), uint16_t(GEN | ATTR_INSERTED), uint16_t(aindex_to_lv_[r]),
                              e.index, off ? lo(b, S_OPT, r, a) : int8_t(0), off ? hi(b, S_OPT, r, a) : int8_t(0),
                              e.codeidx, nullptr};
            if (insertEntry(cursor + 1 + n, g)) ++n;
            set(b, r, S_OPT) &= ~arrayBit(a);
          }
        }
        inserted += n;
      } else if (kind == KILLALL || kind == SIDE_EFFECT) {
        // Nothing goes after a quadruple that leaves the block (a subroutine
        // call, a branch): what was to be placed here is not placed.
        if (e.cattr && opcHas((*e.cattr)->op, QATTR_BRANCH | QATTR_EXIT))
          setEmpty(b, S_OPT, C_OPT);
        else
          inserted += placeBlockChecks(cursor + 1, b, p, e.codeidx, localWork, literalWork);
      } else if (kind == CHG) {
        const int i = aidx(e.index);
        if (i >= 0) {
          // Above i = i + 1 a pending 0..2 has to test 1..3 to reach the same elements.
          shift(b, S_OPT, i, e.minoff);
          markOffset(i);
        }
      }
    }
    // What reached the top of the block goes in before its first quadruple; -1 marks that place.
    inserted += placeBlockChecks(cursor + 1, b, p, -1, localWork, literalWork);
  }
  return inserted > 0 ? 1 : 0;
}

int ArrayCheckPass::ArrayCheck_Q_Remove_Checks() {
  JIT_CHECK_TEXT(!first_func_, "ginfo->first_func == FALSE");
  // Starts each block's walk from its solved in set and updates that set in place, so afterwards
  // it no longer describes the block's start.
  return coverWalk(WalkSets{S_IN, -1, C_IN, -1, false}, true) ? 1 : 0;
}

int ArrayCheckPass::ArrayCheck_Q_Materialize_Checks() {
  // Runs from the end backwards, so that slots added to a block leave the code indexes of the
  // entries still to come valid. Two checks for one place also end up in table order, as the
  // earlier one pushes the later one down.
  for (int32_t k = ainfonum_ - 1; k >= 0; --k) {
    arrayinfo& e = ainfo_[k];
    if ((e.attr & KIND_MASK) != GEN || !(e.attr & ATTR_INSERTED)) continue;
    const int b = e.bbidx;
    int offset = 0;
    const int at = e.codeidx < 0 ? 0 : e.codeidx;
    // Two slots, one for the length and one for the check, at the front of the block or right
    // behind quadruple codeidx. A failure here makes run answer 1.
    if (!insert_nop_slots(minfo_, b, at, e.codeidx < 0 ? 2 : 0, e.codeidx < 0 ? 0 : 2, &offset)) return 0;
    bbattribute* bb = minfo_->bb_table[b];
    const int first = e.codeidx < 0 ? 0 : e.codeidx + 1;
    codeattribute* length = bb->code[first];
    codeattribute* check = bb->code[first + 1];
    JIT_CHECK_TEXT(length->q.flags & QUAD_REMOVED, "Get_REMOVED(cattr)");
    JIT_CHECK_TEXT(check->q.flags & QUAD_REMOVED, "Get_REMOVED(cattr+1)");
    e.made = check;
    // The new quadruples stand for the code next to them.
    const codeattribute* near = bb->code[e.codeidx < 0 ? 2 : e.codeidx];
    // One new local serves all inserted pairs, as its value is used by the check right behind the
    // length.
    if (length_lv_ < 0) {
      length_lv_ = minfo_->nlocals;
      minfo_->nlocals = int16_t(minfo_->nlocals + 1);
    }
    for (codeattribute* c : {length, check}) {
      c->bc_offset = near->bc_offset;
      c->mcontext = near->mcontext;
    }
    length->op = OPC_ARRAYLENGTH;
    length->q.flags = uint16_t(QUAD_ALL_EXCEPTION_FREE | OPERANDS_ONE);
    setUnit(length->q.destination, MC_LOCAL, TP_INT, uint16_t(length_lv_));
    setUnit(length->q.first, MC_LOCAL, TP_OBJECT, e.arraysize);
    // Leaving out the QUAD_CAN_RAISE bit marks the check as a quadruple that may raise an
    // exception.
    check->q.flags = uint16_t((QUAD_ALL_EXCEPTION_FREE & ~QUAD_CAN_RAISE) | OPERANDS_TWO);
    setUnit(check->q.destination, MC_NOT_USE, TP_OBJECT, e.arraysize);
    setUnit(check->q.second, MC_LOCAL, TP_INT, uint16_t(length_lv_));
    if (e.minoff || e.maxoff) {
      JIT_CHECK(!(e.attr & ATABLE_ATTR_IDX_CONST));
      check->op = OPC_SIZECHECK_RANGE;
      setUnit(check->q.first, MC_LOCAL, TP_INT, e.index);
      setRange(check, e.minoff, e.maxoff);
    } else {
      check->op = OPC_SIZECHECK;
      setUnit(check->q.first, (e.attr & ATABLE_ATTR_IDX_CONST) ? MC_POS_LITERAL : MC_LOCAL, TP_INT, e.index);
    }
  }
  return 1;
}

// A window check is reached before the accesses whose checks it took over:
// when it fails, the exception names the first of them out of bounds, in
// the order they run. The table lists them in that order after the window
// (the depth-first order of the blocks), each with the offsets its check
// had; a window stands for the removed checks of its index and array until
// either local is redefined or a later window of the two takes over. A
// constant step of the index moves the later offsets by the step.
void ArrayCheckPass::orderWindows() {
  // An open range check and the offsets collected for it. step sums the constant steps since the
  // check, so that offsets are stored relative to the index value it tested.
  struct Window {
    codeattribute* q;
    uint16_t index, array;
    int32_t step;
    int n;
    int8_t offsets[CHECK_ORDER_MAX];
  };
  std::vector<Window> open;
  auto add = [](Window& w, int32_t o) {
    // After a step of 1 a removed check at offset 0 is element 1 of the window. Offsets past the
    // list's capacity or outside a signed byte are left out.
    o += w.step;
    if (w.n < CHECK_ORDER_MAX && o >= -128 && o <= 127) w.offsets[w.n++] = int8_t(o);
  };
  auto close = [&](auto&& ends) {
    for (size_t k = 0; k < open.size();) {
      if (ends(open[k])) {
        // The list is handed to the quadruple when its window ends; k stays put after the erase
        // because the next window moved into its place.
        set_check_order(open[k].q, open[k].offsets, open[k].n);
        open.erase(open.begin() + ptrdiff_t(k));
      } else {
        ++k;
      }
    }
  };
  for (int32_t k = 0; k < ainfonum_; ++k) {
    const arrayinfo& e = ainfo_[k];
    if (e.attr & ATABLE_ATTR_IDX_CONST) continue;
    const uint16_t kind = e.attr & KIND_MASK;
    if (kind == KILLALL) {
      close([](const Window&) { return true; });
    } else if (kind == CHG) {
      for (Window& w : open)
        if (w.index == e.index) w.step += e.minoff;
    } else if (kind == KILL || kind == AVERAGE) {
      close([&](const Window& w) { return w.index == e.index || w.array == e.index; });
    } else if (kind == GEN) {
      // made is null if the inserted checks were not turned into quadruples, and then no window
      // opens.
      codeattribute* q = (e.attr & ATTR_INSERTED) ? e.made : *e.cattr;
      if (!q || (q->q.flags & QUAD_REMOVED) || Get_OPC(q->op) != OPC_SIZECHECK_RANGE || q->q.first.data != e.index)
        continue;
      close([&](const Window& w) { return w.q == q || (w.index == e.index && w.array == e.arraysize); });
      Window w{q, e.index, e.arraysize, 0, 0, {}};
      // The check's own original offsets come first, as its access is the first that runs; an
      // inserted check has no access of its own.
      if (!(e.attr & ATTR_INSERTED)) {
        add(w, e.origmin);
        if (e.origmax != e.origmin) add(w, e.origmax);
      }
      open.push_back(w);
    } else if (e.gone) {
      for (Window& w : open) {
        if (w.index != e.index || w.array != e.arraysize) continue;
        add(w, e.origmin);
        if (e.origmax != e.origmin) add(w, e.origmax);
      }
    }
  }
  close([](const Window&) { return true; });
}

// One set of every block: "phase" is the walk that filled it ("Bwd_Init_B
// ", or empty for the solvers' sets).
void ArrayCheckPass::dumpSets(const char* phase, const char* name, int which, int litWhich) {
  if (!trace()) return;
  if (nlocal_check_ > 0) {
    say("=== Dataflow arraycheck %slocal %s === num_aindex=%d num_objref=%d\n", phase, name, aindexnum_, sizenum_);
    for (int b = 1; b <= nbb_ - 2; ++b) {
      if (!hasStorage(b)) continue;
      bool any = false;
      for (int i = 0; i < aindexnum_; ++i)
        for (int j = 0; j < sizenum_; ++j) {
          if (!(set(b, i, which) & arrayBit(j))) continue;
          if (!any) say("[BB:%3d]", b);
          any = true;
          if (withOffset(i))
            say("  (%d, %d, %d, %d)", aindex_to_lv_[i], objref_to_lv_[j], lo(b, which, i, j), hi(b, which, i, j));
          else
            say("  (%d, %d)", aindex_to_lv_[i], objref_to_lv_[j]);
        }
      if (any) say("\n");
    }
  }
  if (niconst_check_ > 0) {
    say("=== Dataflow arraycheck %siconst %s ===\n", phase, name);
    for (int b = 1; b <= nbb_ - 2; ++b) {
      if (!hasStorage(b)) continue;
      bool any = false;
      for (int j = 0; j < sizenum_; ++j) {
        if (lit(b, j, litWhich) < 0) continue;
        if (!any) say("[BB:%3d]", b);
        any = true;
        say("  (%d, %d)", lit(b, j, litWhich), objref_to_lv_[j]);
      }
      if (any) say("\n");
    }
  }
}

int ArrayCheckPass::run() {
  // The flag must be off on entry and is held until the end of the pass.
  JIT_CHECK(!(dfa_->flags & DFA_BIG_ROOM_USED));
  dfa_->flags |= DFA_BIG_ROOM_USED;
  nlocals_ = minfo_->nlocals;
  nbb_ = minfo_->n_bb;
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs_, &dfs_list_);
  int result = 0;
  // Building the table may already fold checks with literal operands, even when the pass then
  // stops.
  if (nlocals_ > 0 && make_arrayinfo_table()) {
    if (trace()) {
      dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
      dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    }
    JIT_CHECK(sizenum_ <= 64);
    // Without the per-block records the pass ends, changing nothing more.
    if (alloc_arraycheck_flow()) {
      make_arraycheck_bbinfo();
      dump_arrayinfo_table();
      bool ready = false, inserted = false;
      ArrayCheck_Q_Bwd_Init_B();
      // Without a check that can be anticipated there is nothing to place, and the forward part
      // runs directly.
      if (!no_local_gen_ || !no_iconst_gen_) {
        // Fills the forward kill sets that the backward solver needs for its availability step.
        // Checks removed here rest on checks or allocations already in the code, so the answer
        // isn't needed.
        ArrayCheck_Q_Fwd_Init_B();
        ready = true;
        dumpSets("Bwd_Init_B ", "gen_bwd", S_GEN_BWD, C_GEN_BWD);
        dumpSets("Fwd_Init_B ", "gen_fwd", S_GEN_FWD, C_GEN_FWD);
        ArrayCheck_Q_Iterate_Bwd_B();
        if (!no_local_gen_ || !no_iconst_gen_) {
          dumpSets("", "in_earl", S_IN_EARL, C_IN_EARL);
          dumpSets("", "OPT", S_OPT, C_OPT);
          dumpSets("", "in", S_IN, C_IN);
          dumpSets("", "out", S_OUT, C_OUT);
          if (ArrayCheck_Q_Insert_Checks()) {
            inserted = true;
            // The gen_fwd sets don't know the inserted entries yet, so they are cleared and walked
            // again.
            ready = false;
            dump_arrayinfo_table();
          }
        }
        if (!ready) ArrayCheck_Q_Clear_Fwd_B();
      }
      bool removedEarly = false;
      // This walk may remove a check because of an inserted one, so its answer takes part in the
      // decision to make the inserted checks.
      if (!ready) removedEarly = ArrayCheck_Q_Fwd_Init_B() != 0;
      dumpSets("Fwd_Init_B ", "gen_fwd", S_GEN_FWD, C_GEN_FWD);
      ArrayCheck_Q_Iterate_Fwd_B();
      dumpSets("", "in", S_IN, C_IN);
      dumpSets("", "out", S_OUT, C_OUT);
      // If no check was removed or narrowed, the inserted entries stay in the table and produce no
      // code.
      if (ArrayCheck_Q_Remove_Checks() || removedEarly) {
        dump_arrayinfo_table();
        // Removed and narrowed checks may rest on inserted ones, which must
        // then exist: without room for them the compile falls back.
        if (inserted && !ArrayCheck_Q_Materialize_Checks()) result = 1;
        if (trace()) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
      }
      // Comes last, since it writes to the quadruples of inserted checks as well.
      if (result == 0) orderWindows();
    }
  } else if (nlocals_ > 0 && nlocal_check_ + niconst_check_ > 0 && !lv_to_aindex_) {
    // The maps could not be had.
    result = 1;
  }
  dfa_->flags &= ~DFA_BIG_ROOM_USED;
  return result;
}

}  // namespace

int ArrayCheck_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  // With the option given, or with a method not in quadruple form, the code is left as it is and
  // the answer is success.
  if ((compileOptWord(2) & OPT2_NQARRAYCHECK) || !Is_quadruple_minfo(minfo)) return 0;
  return ArrayCheckPass(minfo, dfa).run();
}

}  // namespace torvane
