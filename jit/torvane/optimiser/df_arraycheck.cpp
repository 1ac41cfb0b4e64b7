// Array-bounds-check elimination (see df_arraycheck.h).
#include "jit/torvane/optimiser/df_arraycheck.h"

#include "jit/torvane/optimiser/array_ranges.h"
#include "jit/torvane/optimiser/df_abstract_stack.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// Proves array indexes in bounds and sets CATTR_NO_BOUNDCHECK on their accesses. ArrayCheck::run
// numbers the index and array locals, then calls gather twice, which simulates the operand stack
// block by block through step. The first walk, with marking_ false, collects what each block
// proves and destroys; solve carries this to the block entries; the second walk starts from the
// entry facts, updates them in place and marks accesses. Within a block, facts end with writes to
// locals and not with calls or heap stores, since the length of an array never changes.
int gDisabled = -1;

int disabledByEnvironment() { return df_environment_switch("DISABLE_ARRAYCHECK", &gDisabled); }

constexpr uint32_t kStorageLimit = 0x40000;
constexpr int32_t kLow = kRangeLow, kHigh = kRangeHigh;
bool fits(int32_t v) { return rangeFits(v); }

// The tag says how value and offset are read: kLocalOffset is the content of local number value
// plus offset, kConst is the constant value, and kNewArray is a fresh array of value elements.
enum : int32_t { kUnknown = 1, kLocalOffset = 2, kConst = 3, kNewArray = 4 };

// block and index name the instruction that pushed the slot, which rangeRule looks up later. itype
// is 0 for a one-word value and 1 for either half of a long or double.
struct Slot {
  int32_t itag, itype, value, block, index, offset;
};

// A bound n says that the array has more than n elements, so constant indexes 0 to n are in
// bounds; -1 says nothing. killed is set when the block writes the array local, and then in does
// not reach out.
struct ConstBound {
  int32_t gen, in, out, killed;
};

// One block's facts: per index number r a set over the array numbers (bit
// 63 - j) and per (r, j) the offset range; per array number the constant
// bound.
struct BlockFacts {
  // A set bit j in row r says that index local r has been checked against array j over the offsets
  // of the pair's range. lo and hi are separate facts: index + lo is not negative, and index + hi
  // is below the length. Checks of a[i] and a[i+2] therefore also cover a[i+1].
  uint64_t *gen, *kill, *in, *out;
  int16_t *genLo, *genHi, *inLo, *inHi, *outLo, *outHi;
  // The net amount the block adds to each index local; solve subtracts it from the ranges that
  // pass through the block.
  int32_t* incr;
  ConstBound* bound;
};

uint64_t bit(int32_t j) { return arrayBit(j); }

bool fileTrace() { return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO); }
bool traceAbove20() { return gDebug.level > 20 && (gDebug.status & DEBUG_STATUS_DFAO); }

class ArrayCheck {
 public:
  ArrayCheck(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}

  int run() {
    const int32_t nlocals = minfo_->nlocals;
    JIT_CHECK(dfa_->aindex != nullptr && dfa_->objref != nullptr && nlocals > 0);
    aindexOf_ = alloc<int16_t>(nlocals);
    objrefOf_ = alloc<int16_t>(nlocals);
    localOfObjref_ = alloc<int16_t>(nlocals);
    localOfAindex_ = alloc<int16_t>(nlocals);
    // Local k is bit k % 32 of word k / 32, so local 37 is bit 5 of word 1. Locals found in a set
    // get dense numbers in rising order, and -1 stands for a local that is not in it.
    for (int32_t k = 0; k < nlocals; ++k) {
      aindexOf_[k] = int16_t(-1);
      if ((dfa_->aindex[k / 32] >> (k % 32)) & 1) {
        localOfAindex_[naindex_] = int16_t(k);
        aindexOf_[k] = int16_t(naindex_++);
      }
      objrefOf_[k] = int16_t(-1);
      if ((dfa_->objref[k / 32] >> (k % 32)) & 1) {
        localOfObjref_[nobjref_] = int16_t(k);
        objrefOf_[k] = int16_t(nobjref_++);
      }
    }
    withOffset_ = alloc<uint8_t>(naindex_ > 0 ? naindex_ : 1);
    memset(withOffset_, 0, size_t(naindex_ > 0 ? naindex_ : 1));
    // A fact set is one 64-bit word, and arrayBit(64) would shift by a negative count, so the maps
    // must be set to -1 before gather can use such a number.
    vector_ = nobjref_ > 64;
    if (!allocate()) return 1;
    if (vector_) {
      // Over 64 array locals only the new-array rule applies.
      for (int32_t k = 0; k < nlocals; ++k) aindexOf_[k] = objrefOf_[k] = -1;
    }
    tosmax_ = int32_t(minfo_->maxstack);
    tos_ = tosmax_ <= 64 ? small_ : alloc<Slot>(tosmax_);
    gather();
    FILE* trace = fileTrace() ? minfo_->channels[CH_DEBUG] : nullptr;
    if (vector_) {
      // The new-array rule's marks are all this form gives.
      if (newArrayMarks_ == 0) return 1;
      if (trace) dump_codeattr(minfo_, trace);
      return 0;
    }
    // Without a counted access the solver has nothing to work on. New-array marks set by the first
    // walk stay in place although 1 is returned.
    if (indexGen_ == 0 && constGen_ == 0) return 1;
    if (trace) dump_codeattr(minfo_, trace);
    dumpFacts("Init_B", false);
    solve();
    dumpFacts("Final_B", true);
    // This has to come after solve: from here on set, lo, hi and bound refer to the entry facts.
    // The second walk must meet the same slots as the first, because withOffset_ and the counters
    // were settled there.
    marking_ = true;
    gather();
    if (trace) dump_codeattr(minfo_, trace);
    return 0;
  }

  // The generated facts (or, after the solver, the entry facts) of every
  // block, with tracing above level 20.
  void dumpFacts(const char* phase, bool entry) {
    if (!traceAbove20()) return;
    if (indexGen_ > 0) {
      jit_method_debug_printf(minfo_, "=== Dataflow arraycheck %s local %s === num_aindex=%d num_objref=%d\n", phase,
                              entry ? "in" : "gen", naindex_, nobjref_);
      for (int32_t b = 1; b <= minfo_->n_bb - 2; ++b) {
        if (!hasStorage(b)) continue;
        const BlockFacts& f = facts_[b];
        bool any = false;
        for (int32_t r = 0; r < naindex_; ++r) {
          for (int32_t j = 0; j < nobjref_; ++j) {
            if (!((entry ? f.in[r] : f.gen[r]) & bit(j))) continue;
            if (!any) jit_method_debug_printf(minfo_, "[BB:%3d]", b);
            any = true;
            const int32_t p = pair(r, j);
            if (withOffset_[r])
              jit_method_debug_printf(minfo_, "  (%d, %d, %d, %d)", localOfObjref_[j], localOfAindex_[r],
                                      entry ? f.inLo[p] : f.genLo[p], entry ? f.inHi[p] : f.genHi[p]);
            else
              jit_method_debug_printf(minfo_, "  (%d, %d)", localOfObjref_[j], localOfAindex_[r]);
          }
        }
        if (any) jit_method_debug_printf(minfo_, "\n");
      }
    }
    if (constGen_ > 0) {
      jit_method_debug_printf(minfo_, "=== Dataflow arraycheck %s iconst %s ===\n", phase, entry ? "in" : "gen");
      for (int32_t b = 1; b <= minfo_->n_bb - 2; ++b) {
        if (!hasStorage(b)) continue;
        const BlockFacts& f = facts_[b];
        bool any = false;
        for (int32_t j = 0; j < nobjref_; ++j) {
          const int32_t bound = entry ? f.bound[j].in : f.bound[j].gen;
          if (bound < 0) continue;
          if (!any) jit_method_debug_printf(minfo_, "[BB:%3d]", b);
          any = true;
          jit_method_debug_printf(minfo_, "  (%d, %d)", localOfObjref_[j], bound);
        }
        if (any) jit_method_debug_printf(minfo_, "\n");
      }
    }
  }

 private:
  template <typename T>
  T* alloc(int32_t n) {
    return static_cast<T*>(wmem_alloc(minfo_->wsid_local, uint32_t(n) * sizeof(T)));
  }
  // The first block, the last block and unreachable blocks get no fact arrays and their BlockFacts
  // pointers stay null, so a loop over blocks or successors has to ask here before it touches
  // facts_.
  bool hasStorage(int32_t b) const {
    return b > 0 && b < minfo_->n_bb - 1 && !(minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE);
  }

  bool allocate() {
    int32_t blocks = 0;
    for (int32_t b = 0; b < minfo_->n_bb; ++b)
      if (hasStorage(b)) ++blocks;
    const uint32_t m = (uint32_t(naindex_) * uint32_t(nobjref_) + 3) & ~3u;
    // This is a budget per block rather than the sum of the allocations below. With 4 index and 5
    // array locals, m is 20 and size is 128 + 140 + 80 = 348 bytes, so 753 blocks stay within the
    // limit of 262144 and 754 do not. The test comes before any fact array is allocated.
    uint64_t size = 32ull * uint32_t(naindex_) + 7ull * m + 16ull * uint32_t(nobjref_);
    if (vector_) size += 16ull * uint32_t(naindex_) * ((uint32_t(nobjref_) + 31) / 32);
    if (size * uint32_t(blocks) > kStorageLimit) return false;
    facts_ = alloc<BlockFacts>(minfo_->n_bb);
    memset(facts_, 0, sizeof(BlockFacts) * size_t(minfo_->n_bb));
    const int32_t pairs = naindex_ * nobjref_;
    for (int32_t b = 0; b < minfo_->n_bb; ++b) {
      if (!hasStorage(b)) continue;
      BlockFacts& f = facts_[b];
      for (uint64_t** set : {&f.gen, &f.kill, &f.in, &f.out}) {
        *set = alloc<uint64_t>(naindex_ > 0 ? naindex_ : 1);
        memset(*set, 0, sizeof(uint64_t) * size_t(naindex_ > 0 ? naindex_ : 1));
      }
      for (int16_t** range : {&f.genLo, &f.genHi, &f.inLo, &f.inHi, &f.outLo, &f.outHi}) {
        *range = alloc<int16_t>(pairs > 0 ? pairs : 1);
        for (int32_t p = 0; p < pairs; ++p) (*range)[p] = (range == &f.genHi || range == &f.inHi || range == &f.outHi) ? kHigh : kLow;
      }
      f.incr = alloc<int32_t>(naindex_ > 0 ? naindex_ : 1);
      memset(f.incr, 0, sizeof(int32_t) * size_t(naindex_ > 0 ? naindex_ : 1));
      f.bound = alloc<ConstBound>(nobjref_ > 0 ? nobjref_ : 1);
      for (int32_t j = 0; j < nobjref_; ++j) f.bound[j] = ConstBound{-1, -1, -1, 0};
    }
    return true;
  }
  int32_t pair(int32_t r, int32_t j) const { return r * nobjref_ + j; }
  // Three arrays give the top three bits, 0xE000000000000000. The full set of 64 is a case of its
  // own because shifting a 64-bit word by 64 is undefined.
  uint64_t allArrays() const { return nobjref_ >= 64 ? ~uint64_t(0) : ~(~uint64_t(0) >> nobjref_); }

  // The solver: must-facts at block entries, ranges narrowed at joins.
  void solve() {
    for (int32_t b = 0; b < minfo_->n_bb; ++b) {
      if (!hasStorage(b)) continue;
      BlockFacts& f = facts_[b];
      for (int32_t r = 0; r < naindex_; ++r) {
        // The solver starts with everything proven, because its joins can only take facts away:
        // sets lose bits, lo rises and hi falls, which also brings the iteration to an end.
        f.in[r] = allArrays();
        for (int32_t j = 0; j < nobjref_; ++j) f.inLo[pair(r, j)] = kLow, f.inHi[pair(r, j)] = kHigh;
      }
      // INT32_MAX is a placeholder that only the loop under constGen_ > 0 brings down to a proven
      // bound. That is why access asks constGen_ before it consults rangeRule.
      for (int32_t j = 0; j < nobjref_; ++j) f.bound[j].in = INT32_MAX;
    }
    const bbattribute* entry = minfo_->bb_table[0];
    for (int32_t k = 0; k < entry->n_fwd_entry; ++k) {
      const int32_t s = entry->fwd_entry[k];
      if (!hasStorage(s)) continue;
      // Nothing is proven when the method is entered, and the joins below cannot add a fact to
      // these blocks' entry sets again.
      for (int32_t r = 0; r < naindex_; ++r) facts_[s].in[r] = 0;
      for (int32_t j = 0; j < nobjref_; ++j) facts_[s].bound[j].in = -1;
    }
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
        const int32_t b = minfo_->dfs_list[i];
        if (!hasStorage(b)) continue;
        BlockFacts& f = facts_[b];
        const bbattribute* bb = minfo_->bb_table[b];
        if (indexGen_ > 0) {
          for (int32_t r = 0; r < naindex_; ++r) {
            const int32_t d = f.incr[r];
            uint64_t through = f.in[r] & ~f.kill[r];
            uint64_t out = f.gen[r] | through;
            if (withOffset_[r]) {
              for (int32_t j = 0; j < nobjref_; ++j) {
                const int32_t p = pair(r, j);
                // After the index grows by d, the element once reached with offset lo is reached
                // with lo - d. A range 0..2 that passes an increment of 1 becomes -1..1.
                const int32_t lo = f.inLo[p] - d, hi = f.inHi[p] - d;
                const bool passes = (through & bit(j)) && fits(lo) && fits(hi);
                int32_t newLo = f.outLo[p], newHi = f.outHi[p];
                if ((f.gen[r] & bit(j)) && passes) {
                  // The arriving and the generated range both hold at the end of the block, so
                  // they combine to the widest span: -1..1 and 2..3 give -1..3.
                  newLo = std::min<int32_t>(lo, f.genLo[p]);
                  newHi = std::max<int32_t>(hi, f.genHi[p]);
                } else if (f.gen[r] & bit(j)) {
                  newLo = f.genLo[p], newHi = f.genHi[p];
                } else if (passes) {
                  newLo = lo, newHi = hi;
                } else {
                  out &= ~bit(j);
                }
                // A range whose bit is not in out has no meaning, so a change of it alone must not
                // cause another round.
                if ((out & bit(j)) && (newLo != f.outLo[p] || newHi != f.outHi[p])) changed = true;
                f.outLo[p] = int16_t(newLo), f.outHi[p] = int16_t(newHi);
              }
            }
            if (out != f.out[r]) changed = true;
            f.out[r] = out;
            for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
              const int32_t s = bb->fwd_entry[k];
              if (!hasStorage(s)) continue;
              BlockFacts& t = facts_[s];
              t.in[r] &= out;
              if (!withOffset_[r]) continue;
              for (int32_t j = 0; j < nobjref_; ++j) {
                if (!(t.in[r] & bit(j))) continue;
                const int32_t p = pair(r, j);
                // A join keeps what holds on all paths: 0..2 and 1..3 leave 1..2. Ranges 0..0 and
                // 2..2 leave lo 2 and hi 0, which no offset satisfies, so the next access keeps
                // its check.
                t.inLo[p] = std::max(t.inLo[p], f.outLo[p]);
                t.inHi[p] = std::min(t.inHi[p], f.outHi[p]);
              }
            }
          }
        }
        if (constGen_ > 0) {
          for (int32_t j = 0; j < nobjref_; ++j) {
            ConstBound& c = f.bound[j];
            // A kill stops the incoming bound but not gen, which killArray reset at the write and
            // which holds what was proven since. Predecessors with bounds 5 and 2 leave 2 at the
            // join.
            const int32_t out = std::max(c.gen, c.killed ? -1 : c.in);
            if (out != c.out) changed = true;
            c.out = out;
            for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
              const int32_t s = bb->fwd_entry[k];
              if (hasStorage(s)) facts_[s].bound[j].in = std::min(facts_[s].bound[j].in, out);
            }
          }
        }
      }
    }
  }

  // The abstract stack.
  void reset() { tostop_ = 0; }
  void push(int32_t tag, int32_t value, int32_t offset = 0) {
    df_stack_push(tos_, &tostop_, tosmax_, Slot{tag, 0, value, bbidx_, index_, offset});
  }
  // The stack operation PushSingle (the offset rule's push): a full stack
  // is reset instead.
  void pushSingle(int32_t tag, int32_t value, int32_t offset) {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ >= tosmax_) {
      reset();
      return;
    }
    push(tag, value, offset);
  }
  void pushUnknown() { push(kUnknown, -1); }
  // Two free slots are needed, and the stack is emptied when they are missing, whereas push treats
  // a full stack as an internal error. Both halves carry itype 1, so a single pop that meets one
  // is noticed.
  void pushDouble() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ + 1 >= tosmax_) {
      reset();
      return;
    }
    tos_[tostop_++] = Slot{kUnknown, 1, -1, bbidx_, index_, 0};
    tos_[tostop_++] = Slot{kUnknown, 1, 0, bbidx_, index_, 0};
  }
  // The result points into the stack and the next push may overwrite it, so callers copy the slot
  // or read its value first. Null means an empty stack or half of a two-word value; the second
  // case also empties the stack, since the simulated depth no longer fits the code.
  const Slot* pop() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ <= 0) return nullptr;
    const Slot* s = &tos_[--tostop_];
    if (s->itype != 0) {
      if (fileTrace())
        jit_method_debug_printf(minfo_, "%s:PopSingle ??? idx:%d itype != tt_single\n", __FILE__, index_);
      reset();
      return nullptr;
    }
    return s;
  }
  void pop2() {
    df_stack_check(tostop_, tosmax_);
    tostop_ = tostop_ >= 2 ? tostop_ - 2 : 0;
  }
  void drop(int32_t n) {
    df_stack_check(tostop_, tosmax_);
    tostop_ = std::max(tostop_ - std::max(n, 0), 0);
  }
  // A slot loaded earlier still holds the local's old value after a write, so it must not be
  // matched with facts about the new value.
  void forget(int32_t local) {
    for (int32_t i = 0; i < tostop_; ++i)
      if (tos_[i].itag == kLocalOffset && tos_[i].value == local) tos_[i] = Slot{kUnknown, tos_[i].itype, -1, 0, 0, 0};
  }
  // Keeps slots loaded before an increment correct: after i grows by 1, an old copy of i equals
  // the new i - 1, so offset 0 becomes -1. An offset that leaves the range turns the slot into
  // kUnknown.
  void shiftLocal(int32_t local, int32_t delta) {
    for (int32_t i = 0; i < tostop_; ++i) {
      Slot& s = tos_[i];
      if (s.itag != kLocalOffset || s.value != local) continue;
      if (fits(s.offset + delta)) s.offset += delta;
      else s = Slot{kUnknown, s.itype, -1, 0, 0, 0};
    }
  }
  void shuffle(uint32_t opc) { df_stack_shuffle(tos_, &tostop_, tosmax_, opc, [](int32_t) {}); }

  // The facts of index number r and array number j in the walk's own sets:
  // generated ones while gathering, entry ones (updated in place) while
  // marking.
  uint64_t* set(int32_t r) { return marking_ ? &cur_->in[r] : &cur_->gen[r]; }
  int16_t* lo() { return marking_ ? cur_->inLo : cur_->genLo; }
  int16_t* hi() { return marking_ ? cur_->inHi : cur_->genHi; }
  int32_t& bound(int32_t a) { return marking_ ? cur_->bound[a].in : cur_->bound[a].gen; }

  // A new index value ends the facts of its whole row. While gathering, kill also has to be set so
  // that solve stops the facts arriving from predecessors; while marking, clearing the entry set
  // is enough.
  void storeIndex(int32_t local) {
    forget(local);
    const int32_t r = local >= 0 && local < minfo_->nlocals ? aindexOf_[local] : -1;
    if (r < 0) return;
    *set(r) = 0;
    if (!marking_) cur_->kill[r] = allArrays();
  }
  void killArray(int32_t a) {
    for (int32_t r = 0; r < naindex_; ++r) {
      *set(r) &= ~bit(a);
      if (!marking_) cur_->kill[r] |= bit(a);
    }
    bound(a) = -1;
    if (!marking_) cur_->bound[a].killed = 1;
  }
  // The array's facts are killed before the new bound is entered, as the kill sets the bound to
  // -1. Storing a new array of 10 elements gives bound 9, and a length of 0 gives no bound.
  void storeArray(int32_t local) {
    const int32_t a = local >= 0 && local < minfo_->nlocals ? objrefOf_[local] : -1;
    if (a >= 0) killArray(a);
    const Slot* v = pop();
    const Slot stored = v ? *v : Slot{kUnknown, 0, -1, 0, 0, 0};
    forget(local);
    if (a >= 0 && stored.itag == kNewArray) bound(a) = std::max(bound(a), stored.value - 1);
  }
  void increment(int32_t local, int32_t d) {
    const int32_t r = local >= 0 && local < minfo_->nlocals ? aindexOf_[local] : -1;
    if (r < 0) return;
    shiftLocal(local, -d);
    if (!marking_) {
      if (d != 0) markWithOffset(r);
      cur_->incr[r] += d;
      // Increments of 100 and 100 add up to 200, which no range can follow. Killing the row makes
      // it correct to count from 0 again.
      if (!fits(cur_->incr[r])) {
        // Facts arriving through the block cannot be shifted this far.
        cur_->kill[r] = allArrays();
        cur_->incr[r] = 0;
      }
    }
    // Facts already found in the block are shifted at once, as incr applies only to those that
    // arrive at its entry.
    for (int32_t j = 0; j < nobjref_; ++j) {
      const int32_t p = pair(r, j);
      const int32_t newLo = lo()[p] - d, newHi = hi()[p] - d;
      if (fits(newLo) && fits(newHi)) {
        lo()[p] = int16_t(newLo), hi()[p] = int16_t(newHi);
      } else {
        *set(r) &= ~bit(j);
      }
    }
  }
  // Index local r is used with an offset.
  void markWithOffset(int32_t r) {
    // solve computes ranges only for flagged rows, so the flag has to be set during the first
    // walk. An unflagged index is used with offset 0 alone, and its entry range stays at
    // -128..127, which admits that offset whenever the bit is set.
    JIT_CHECK_TEXT(withOffset_ != nullptr && naindex_ > r, "(gen_bv->aindex_with_offset) != NULL && (naindex) > (_aindex)");
    withOffset_[r] = 1;
  }
  static const char* checked(bool marked) { return marked ? "CHECKED" : ""; }
  // Expects the index on top of the stack and the array below it; for a store, step has already
  // popped the value. Both are popped even when one turns out to be unusable, so that the depth
  // stays right.
  void access(codeattribute* c) {
    const Slot* xs = pop();
    const Slot x = xs ? *xs : Slot{kUnknown, 0, -1, 0, 0, 0};
    const Slot* ys = pop();
    if (!ys || !xs) return;
    const Slot y = *ys;
    if (y.itag == kNewArray && x.itag == kConst) {
      // The first walk has already marked these accesses, since the rule needs no facts from other
      // blocks.
      if (marking_) return;
      // For a new array of 3 elements, index 2 is marked while 3 and -1 keep their checks.
      const bool marked = x.value >= 0 && x.value < y.value;
      if (marked) {
        c->op |= CATTR_NO_BOUNDCHECK;
        ++newArrayMarks_;
      }
      if (traceAbove20())
        jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d from NEWARRAY: %d %s\n", bbidx_, index_, x.value,
                                checked(marked));
      return;
    }
    // Facts belong to array locals, so a reference that was not loaded straight from a local has
    // no number to attach them to.
    if (y.itag != kLocalOffset || y.offset != 0) return;
    const int32_t a = objrefOf_[y.value];
    if (a < 0) return;
    const int32_t r = x.itag == kLocalOffset ? aindexOf_[x.value] : -1;
    if (r >= 0) {
      const int32_t o = x.offset, p = pair(r, a);
      if (!marking_) {
        if (o != 0) markWithOffset(r);
        // Counted in the first walk only; a count of zero lets run and solve leave out the index
        // facts.
        ++indexGen_;
      }
      bool marked = false;
      if (*set(r) & bit(a)) {
        if (marking_ && o >= lo()[p] && o <= hi()[p]) {
          c->op |= CATTR_NO_BOUNDCHECK;
          marked = true;
        } else {
          // The check stays, and once it has passed it widens the range: 0..0 followed by offset 2
          // becomes 0..2. Both ends then lie within the array, which gives it at least 3 elements
          // and a constant bound of 2.
          lo()[p] = int16_t(std::min<int32_t>(lo()[p], o));
          hi()[p] = int16_t(std::max<int32_t>(hi()[p], o));
          bound(a) = std::max(bound(a), int32_t(hi()[p]) - int32_t(lo()[p]));
        }
      } else {
        *set(r) |= bit(a);
        lo()[p] = hi()[p] = int16_t(o);
        bound(a) = std::max(bound(a), 0);
      }
      if (marking_ && !marked && constGen_ > 0) marked = rangeRule(c, x, a);
      if (marking_ && fileTrace()) {
        if (withOffset_[r])
          jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d ARRAY: (%d)%d (%d)%d %d %s\n", bbidx_, index_, y.index,
                                  y.value, x.index, x.value, o, checked(marked));
        else
          jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d ARRAY: (%d)%d (%d)%d %s\n", bbidx_, index_, y.index,
                                  y.value, x.index, x.value, checked(marked));
      }
      return;
    }
    if (x.itag == kConst) {
      if (!marking_) {
        bound(a) = std::max(bound(a), x.value);
        ++constGen_;
      } else {
        // After a passed check of a[3] the bound is 3, so a[1] is marked, while a[5] keeps its
        // check and raises the bound to 5. A negative index is not marked and leaves the bound
        // alone.
        const bool marked = bound(a) >= x.value && x.value >= 0;
        if (marked) c->op |= CATTR_NO_BOUNDCHECK;
        else if (bound(a) < x.value) bound(a) = x.value;
        if (fileTrace())
          jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d ARRAY: (%d)%d %d %s\n", bbidx_, index_, y.index, y.value,
                                  x.value, checked(marked));
      }
      return;
    }
    // Nothing is known of the index, but an access that has passed its check shows that the array
    // has at least one element.
    bound(a) = std::max(bound(a), 0);
  }
  // An index whose value range (from type flow) lies within the proven
  // constant bound.
  bool rangeRule(codeattribute* c, const Slot& x, int32_t a) {
    if (x.block <= 0 || x.block >= minfo_->n_bb) return false;
    const bbattribute* pb = minfo_->bb_table[x.block];
    if (x.index < 0 || x.index >= pb->n_code) return false;
    const codeattribute* producer = pb->code[x.index];
    const uint32_t opc = Get_OPC(producer->op);
    // The range belongs to the instruction that pushed the index, so it still describes the slot
    // when the local has been changed since. word[1] holds its low end and word[5] its high end.
    if ((opc != OPC_ILOAD && opc != OPC_IOP2) || !(producer->op & CATTR_RANGE_KNOWN)) return false;
    const int32_t low = int32_t(producer->word[1]), high = int32_t(producer->word[5]);
    if (low < 0 || high < 0) return false;
    // With a range of 2..5, bound 7 marks the access. Bound 1 keeps the check and becomes 2,
    // because an index that passes is at least 2 and proves that much.
    if (bound(a) < high) {
      bound(a) = std::max(bound(a), low);
      return false;
    }
    c->op |= CATTR_NO_BOUNDCHECK;
    if (fileTrace())
      jit_method_debug_printf(minfo_, "bbidx:%2d codeidx:%2d ILOAD %d range is (%d, %d) iconst[_objref].in=%d\n", x.block,
                              x.index, localOfObjref_[a], low, high, bound(a));
    return true;
  }

  // Follows local + constant, constant + local and local - constant, also in steps: i + 3 and then
  // - 1 gives offset 2. A constant minus a local has no such form and becomes unknown.
  void offsets(codeattribute* c) {
    const Slot* bs = pop();
    const Slot b = bs ? *bs : Slot{kUnknown, 0, -1, 0, 0, 0};
    const Slot* as = pop();
    if (!as || !bs) {
      pushUnknown();
      return;
    }
    const Slot a = *as;
    const uint16_t op = c->operand;
    // The sum is formed in 64 bits, because an offset plus a large int constant could overflow 32
    // bits before the range test below.
    int64_t offset = 0;
    int32_t local = -1;
    if (a.itag == kLocalOffset && b.itag == kConst && (op == SUBOP_ADD || op == SUBOP_SUB)) {
      local = a.value;
      offset = op == SUBOP_ADD ? int64_t(a.offset) + b.value : int64_t(a.offset) - b.value;
    } else if (a.itag == kConst && b.itag == kLocalOffset && op == SUBOP_ADD) {
      local = b.value;
      offset = int64_t(b.offset) + a.value;
    }
    if (local >= 0 && offset >= kLow && offset <= kHigh) pushSingle(kLocalOffset, local, int32_t(offset));
    else pushUnknown();
  }

  void gather() {
    tostop_ = 0;
    // When the stack is carried into a block, its slots keep the block and index of the
    // instruction that pushed them, so an access can use a producer from an earlier block.
    df_walk_blocks(minfo_, [&](int32_t b) { return minfo_->bb_table[b]->n_bwd_entry; },
                   [&](int32_t b, bbattribute* bb, bool carried) {
                     if (!hasStorage(b)) return true;
                     if (!carried) tostop_ = 0;
                     bbidx_ = b;
                     cur_ = &facts_[b];
                     for (int32_t k = 0; k < bb->n_code; ++k) {
                       index_ = k;
                       if (!step(bb->code[k])) tostop_ = 0;
                     }
                     return true;
                   });
  }

  // Each case has to match the instruction's true effect on the stack depth. One word too many or
  // too few would make a later access take the wrong slots as its array and index.
  bool step(codeattribute* c) {
    const uint32_t opc = Get_OPC(c->op);
    switch (opc) {
      // Both loads push the same tag; whether the local counts as an index or an array is decided
      // in access through aindexOf_ and objrefOf_.
      case OPC_ILOAD: case OPC_ALOAD: push(kLocalOffset, c->local); return true;
      case OPC_ICONST: case OPC_ACONST: push(kConst, int32_t(c->q.imm)); return true;
      case OPC_IOP2: offsets(c); return true;
      case OPC_NEWARRAY: case OPC_ANEWARRAY: {
        const Slot* n = pop();
        // Only a constant element count can be compared with an index later. The count is read
        // before push writes over the popped slot.
        if (n && n->itag == kConst) push(kNewArray, n->value);
        else pushUnknown();
        return true;
      }
      case OPC_MULTIANEWARRAY: drop(c->operand2); pushUnknown(); return true;
      case OPC_ISTORE: pop(); storeIndex(c->local); return true;
      // The value stays on the stack, so nothing is popped. The opcode does not tell here whether
      // the local is an index or an array, so the facts of both are dropped.
      case OPC_STLD: {
        const int32_t local = c->local;
        const int32_t a = local >= 0 && local < minfo_->nlocals ? objrefOf_[local] : -1;
        storeIndex(local);
        if (a >= 0) killArray(a);
        return true;
      }
      case OPC_ASTORE: storeArray(c->local); return true;
      // The cast restores the sign: 0xFFFF in operand2 is an increment of -1.
      case OPC_IINC: increment(c->local, int32_t(int16_t(c->operand2))); return true;
      case OPC_IALOAD: case OPC_FALOAD: case OPC_AALOAD: access(c); pushUnknown(); return true;
      case OPC_LALOAD: case OPC_DALOAD: access(c); pushDouble(); return true;
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: pop(); access(c); return true;
      case OPC_LASTORE: case OPC_DASTORE: pop2(); access(c); return true;
      case OPC_IRETURN: case OPC_LRETURN: case OPC_FRETURN: case OPC_DRETURN: case OPC_ARETURN: case OPC_ATHROW:
        reset();
        return true;
      case OPC_OTHERS: {
        const uint32_t kind = opcodeKind(c->op);
        if (kind == OTHERS_OP_RETURN || kind == OTHERS_OP_RET) reset();
        if (kind < OTHERS_OP_RETURN || kind > OTHERS_OP_NOP) {
          jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(kind));
          JIT_CHECK(!"a known sub-operation of OPC_OTHERS");
        }
        return true;
      }
      case OPC_FLOAD: case OPC_FCONST: case OPC_NEW: case OPC_IGETSTATIC: case OPC_FGETSTATIC: case OPC_AGETSTATIC:
      case OPC_SCONST: case OPC_ELOAD: case OPC_EALOAD:
        pushUnknown();
        return true;
      case OPC_FOP2: case OPC_FCMP2: case OPC_EADDR: drop(2); pushUnknown(); return true;
      case OPC_ICMP1: case OPC_FSTORE: case OPC_ACMP1: case OPC_SWITCH: case OPC_MONITOR: case OPC_IPUTSTATIC:
      case OPC_FPUTSTATIC: case OPC_APUTSTATIC: case OPC_POP: case OPC_ESTORE: case OPC_EASTORE:
        pop();
        return true;
      case OPC_IOP1: case OPC_FOP1: case OPC_CHECKCAST: case OPC_INSTANCEOF: case OPC_IGETFIELD: case OPC_FGETFIELD:
      case OPC_AGETFIELD: case OPC_ARRAYLENGTH: case OPC_I2F: case OPC_F2I: case OPC_LDCTABLE:
        pop();
        pushUnknown();
        return true;
      case OPC_ICMP2: case OPC_ACMP2: case OPC_IPUTFIELD: case OPC_FPUTFIELD: case OPC_APUTFIELD: drop(2); return true;
      case OPC_LGETFIELD: case OPC_DGETFIELD: case OPC_I2L: case OPC_I2D: case OPC_F2L: case OPC_F2D:
        pop();
        pushDouble();
        return true;
      case OPC_LPUTFIELD: case OPC_DPUTFIELD: pop2(); pop(); return true;
      case OPC_LLOAD: case OPC_LCONST: case OPC_DLOAD: case OPC_DCONST: case OPC_LGETSTATIC: case OPC_DGETSTATIC:
        pushDouble();
        return true;
      // For the two-operand operations one popped operand is enough: of the four words two remain,
      // and as unknown halves of a two-word value they already stand for the result.
      case OPC_LSTORE: case OPC_DSTORE: case OPC_LPUTSTATIC: case OPC_DPUTSTATIC: case OPC_POP2: case OPC_LOP2:
      case OPC_DOP2:
        pop2();
        return true;
      case OPC_LOP15: pop(); return true;
      case OPC_LOP1: case OPC_DOP1: case OPC_L2D: case OPC_D2L: case OPC_GOTO: case OPC_CHA_PATCH: case OPC_SYNCENTER:
      case OPC_SYNCEXIT:
        return true;
      case OPC_LCMP2: case OPC_DCMP2: pop2(); pop2(); pushUnknown(); return true;
      case OPC_L2I: case OPC_L2F: case OPC_D2I: case OPC_D2F: pop2(); pushUnknown(); return true;
      case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
        shuffle(opc);
        return true;
      case OPC_POPN: drop(c->operand); return true;
      // The low byte of operand2 is the number of argument words to remove. Facts about locals are
      // kept across the call.
      case OPC_VINVOKE: case OPC_ANYINVOKE: drop(c->operand2 & 0xFF); return true;
      case OPC_IINVOKE: case OPC_FINVOKE: case OPC_AINVOKE: drop(c->operand2 & 0xFF); pushUnknown(); return true;
      case OPC_LINVOKE: case OPC_DINVOKE: drop(c->operand2 & 0xFF); pushDouble(); return true;
      case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_FCMOVE_I: drop(4); pushUnknown(); return true;
      case OPC_LCMOVE_I: case OPC_DCMOVE_I: drop(6); pushDouble(); return true;
      default:
        // No stack effect is known for the instruction (a subroutine call,
        // an instruction of a later phase): the opcode goes to standard
        // output, the stack is emptied and the walk cannot go on.
        printf("%d\n", int(opc));
        fflush(stdout);
        reset();
        JIT_CHECK(!"an instruction with a known stack effect");
        return false;
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int16_t *aindexOf_ = nullptr, *objrefOf_ = nullptr, *localOfObjref_ = nullptr, *localOfAindex_ = nullptr;
  int32_t naindex_ = 0, nobjref_ = 0;
  uint8_t* withOffset_ = nullptr;
  bool vector_ = false, marking_ = false;
  BlockFacts* facts_ = nullptr;
  BlockFacts* cur_ = nullptr;
  int32_t indexGen_ = 0, constGen_ = 0, newArrayMarks_ = 0;
  Slot small_[64];
  Slot* tos_ = nullptr;
  int32_t tostop_ = 0, tosmax_ = 0, bbidx_ = 0, index_ = 0;
};

}  // namespace

// Runs only when earlier passes have set both flags, and run also needs the aindex and objref sets
// and at least one local. Methods with subroutines are left out because step has no stack effect
// for a subroutine call. A maxstack of 0 leaves no room for an array access.
int ArrayCheck_Optimize(methodinformation* minfo, dfa_attr* dfa) {
  if (disabledByEnvironment() != 0) return 0;
  if ((dfa->flags & (DFA_ARRAY_ACCESSES | DFA_ARRAYINFO)) != (DFA_ARRAY_ACCESSES | DFA_ARRAYINFO)) return 0;
  if (minfo->n_jsr_entry > 0 || minfo->maxstack == 0) return 0;
  ArrayCheck pass(minfo, dfa);
  return pass.run();
}

}  // namespace torvane
