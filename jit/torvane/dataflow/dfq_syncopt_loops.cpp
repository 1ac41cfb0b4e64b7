// Hoisting of monitor pairs out of counted loops (see dfq_syncopt_pairs.h).
// A pair that brackets one whole iteration takes its monitor once in the
// level's entry pad and releases it in a new block on the loop's exit edge.
// A forward walk from the pair's exit to the end of the iteration and a
// backward walk from its enter to the loop entry find the ids nothing in
// between forbids (calls, field loads, volatile or unresolved stores,
// redefinitions of the object); rare-path blocks in between release and
// retake the monitor around their own code instead.
#include "jit/torvane/dataflow/counted_loop.h"
#include "jit/torvane/dataflow/dfq_commoning.h"
#include "jit/torvane/dataflow/dfq_syncopt_pairs.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <cstring>

namespace torvane {
namespace {

// Moves a monitor pair that spans a loop iteration out of the loop, level by level, so that the
// monitor is taken once before the loop and released once after it. Sets of sync ids are 64-bit
// words, one per block and walk: forward() narrows them from the exit to the end of the iteration,
// backward() from the enter up to the loop entry, and loop() picks an id that survives both.
// moveOut() then changes the code, and patchRarePath() brackets the rare blocks. Each insertion
// must also update the positions held in the shared SyncInfo, which later levels, later loops and
// the final renumbering read.
constexpr uint32_t LOOPINFO_NO_SYNC_HOIST = 0x8000;
constexpr uint32_t LOOPINFO_RARE_PATH = 0x100000;
constexpr uint32_t CATTR_CONSTRUCTOR_CALL = 0x4000000;
constexpr uint16_t CLSINIT_DONE_BY_CALLER = 0x4;  // flags2 of OPC_CLSINITIALIZE
constexpr uint16_t QUAD_NEED_NULLCHECK = 0x1;     // flags2
// Marks of a loop entry that the new exit block would otherwise inherit, as it starts as a copy of
// the entry pad.
constexpr uint32_t EXIT_BLOCK_CLEARED = BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_REGION_TOP |
                                        BBATTR_LOOP_INNERMOST_ENTRY_POINT | 0x4;

// Id 0 is the highest bit: id 5 gives bit 58. An id of 64 or more gives an empty set, so such a
// pair can never be chosen, and the shift count stays within 0 to 63.
uint64_t idBit(int id) { return id < 64 ? uint64_t(1) << (63 - id) : 0; }
// An entry may be stored negated; its magnitude is the block number.
int32_t successorOf(const bbattribute* bb, int k) {
  const int32_t s = bb->fwd_entry[k];
  return s < 0 ? -s : s;
}

class LoopHoist {
 public:
  explicit LoopHoist(SyncInfo& info) : info_(info), minfo_(info.minfo) {}
  int loop(int L);

 private:
  bool trace(int level = 20) const { return syncTrace(minfo_, level); }
  int tracked() const { return std::min<int>(int(info_.pairs.size()), 64); }
  codeattribute* at(uint32_t ref) const { return minfo_->bb_table[REF_BBIDX(ref)]->code[REF_CODEIDX(ref)]; }
  // The loop lists keep the entries of pairs that nest removal took out, so the pair has to be
  // asked.
  bool holds(int32_t block, const std::vector<SyncLoopRef>& list) const {
    for (const SyncLoopRef& r : list)
      if (r.block == block && !info_.pairs[size_t(r.id)].removed) return true;
    return false;
  }
  bool walked(const bbattribute* bb) const { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }
  bool inRange(int32_t b) const { return std::find(range_.begin(), range_.end(), b) != range_.end(); }
  // The ids whose object a definition of the quadruple overwrites.
  uint64_t overwritten(const quadruple& q) const;
  // A field store that may not run under a widened monitor.
  static bool riskyStore(const codeattribute* c);
  void forward(int L);
  void backward(int L);
  void dumpSet(uint64_t set);
  // Something that may not run under the widened monitor: the ids reaching
  // it are out, or on a rare path it will release and retake them.
  void forbid(const bbattribute* bb, uint64_t& cur) {
    // On a rare path cur is left as it is, so the id can still be chosen. Both walks add to the
    // same patch_ word.
    if (bb->attr2 & BBATTR2_RARE)
      patch_[size_t(bb->bb_id)] |= cur;
    else
      cur = 0;
  }
  // One block of a walk: its set before and after it.
  void traceStep(const char* walk, int32_t block, uint64_t before, uint64_t after) {
    if (!trace(21)) return;
    jit_method_debug_printf(minfo_, "%s : %2d ", walk, block);
    dumpSet(before);
    jit_method_debug_printf(minfo_, " -> ");
    dumpSet(after);
    jit_method_debug_printf(minfo_, "\n");
  }
  int moveOut(int L, loopattribute* lattr, bbattribute* backedge, int id);
  int insertExitBlock(loopattribute* lattr, bbattribute* backedge, const codeattribute* exitQuad);
  void patchRarePath(int32_t block, uint64_t chosen);
  codeattribute* copyOf(const codeattribute* c);
  // A block's code array grows: every recorded position in it at or after
  // `from` moves up by `by`.
  void shiftRefs(int32_t block, int32_t from, int32_t by);
  // Code added at the end of a block must go in front of these branches, or a taken branch would
  // skip it.
  int trailingBranches(const bbattribute* bb) const {
    int n = 0;
    while (n < bb->n_code && opcHas(bb->code[bb->n_code - 1 - n]->op, QATTR_BRANCH)) ++n;
    return n;
  }
  // New entries start with all bits set, which is neutral when sets are intersected, and with
  // nothing to patch.
  void setsFor(int32_t block) {
    if (size_t(block) >= fwd_.size()) {
      fwd_.resize(size_t(block) + 1, ~uint64_t(0));
      bwd_.resize(size_t(block) + 1, ~uint64_t(0));
      patch_.resize(size_t(block) + 1, 0);
    }
  }

  SyncInfo& info_;
  methodinformation* minfo_;
  // The blocks from the entry pad to the loop's bottom block, in depth-first order, for the level
  // being worked on.
  std::vector<int32_t> range_;
  // Indexed by block number and reset for each level. fwd_ holds the ids still movable after a
  // block once it is walked, bwd_ those movable before it, patch_ those a rare block must release
  // and retake.
  std::vector<uint64_t> fwd_, bwd_, patch_;
};

uint64_t LoopHoist::overwritten(const quadruple& q) const {
  if (unitClass(q.destination) != MC_LOCAL) return 0;
  const int32_t s = q.destination.data;
  const bool two = unitType(q.destination) == TP_LONG || unitType(q.destination) == TP_DOUBLE;
  uint64_t set = 0;
  for (int id = 0; id < tracked(); ++id) {
    const SyncPair& p = info_.pairs[size_t(id)];
    // A long or double also fills the next local: a long stored to local 4 rules out pairs on
    // locals 4 and 5. Literal pairs are passed over because their obj is a class word, not a local
    // number.
    if (!p.literal && (p.obj == s || (two && p.obj == s + 1))) set |= idBit(id);
  }
  return set;
}

bool LoopHoist::riskyStore(const codeattribute* c) {
  const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
  // With no field block the field may be volatile, so it is treated as if it were.
  return !fb || (fb->access & jvm::ACC_VOLATILE);
}

// Prints id 0 first, in groups of eight: ids 0 and 9 out of ten pairs give "10000000 01".
void LoopHoist::dumpSet(uint64_t set) {
  for (int id = 0; id < tracked(); ++id) {
    jit_method_debug_printf(minfo_, "%c", (set & idBit(id)) ? '1' : '0');
    if (id % 8 == 7) jit_method_debug_printf(minfo_, " ");
  }
}

// Makes a single pass over range_. Blocks ahead of the first one with an exit clear their
// successors' sets, so a path that has not yet released the monitor contributes no id. From there
// each set is carried through the block and intersected into the successors, which leaves an id
// only if it survives on the paths that meet.
void LoopHoist::forward(int L) {
  const std::vector<SyncLoopRef>& exits = info_.exitLists[size_t(L)];
  fwd_[size_t(range_[0])] = 0;
  size_t i = 0;
  for (; i < range_.size() && !holds(range_[i], exits); ++i) {
    const bbattribute* bb = minfo_->bb_table[range_[i]];
    for (int k = 0; k < bb->n_fwd_entry; ++k) {
      setsFor(successorOf(bb, k));
      fwd_[size_t(successorOf(bb, k))] = 0;
    }
  }
  for (; i < range_.size(); ++i) {
    const int32_t b = range_[i];
    bbattribute* bb = minfo_->bb_table[b];
    if (!walked(bb)) continue;
    uint64_t cur = fwd_[size_t(b)];
    const uint64_t entry = cur;
    for (int k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      const uint32_t opc = Get_OPC(c->op);
      if (opcHas(c->op, QATTR_CALL | QATTR_GETFIELD | QATTR_GETSTATIC)) {
        forbid(bb, cur);
      } else if (opcHas(c->op, QATTR_PUTFIELD | QATTR_PUTSTATIC)) {
        if (riskyStore(c)) forbid(bb, cur);
      } else if (opc == OPC_SYNCENTER) {
        cur = 0;
      } else if (opc == OPC_SYNCEXIT) {
        // The set becomes this id alone: another id released earlier would have to be held across
        // this exit.
        cur = idBit(c->operand);
      }
      // This applies on a rare path too: after a redefinition the pad's enter would lock a
      // different object, and releasing and retaking cannot mend that.
      cur &= ~overwritten(c->q);
    }
    // The entry held the set on arrival until now; loop() reads it as the set after the block's
    // last quadruple.
    fwd_[size_t(b)] = cur;
    for (int k = 0; k < bb->n_fwd_entry; ++k) {
      setsFor(successorOf(bb, k));
      fwd_[size_t(successorOf(bb, k))] &= cur;
    }
    traceStep("FWD", b, entry, cur);
  }
}

// The mirror of forward(): blocks from the bottom up to and including the last one with an enter
// start empty, and from that block back to the pad the sets of the successors are intersected.
// Successors outside range_ are ignored, since they are not part of the iteration.
void LoopHoist::backward(int L) {
  const std::vector<SyncLoopRef>& enters = info_.enterLists[size_t(L)];
  int j = int(range_.size()) - 1;
  for (; j >= 0; --j) {
    bwd_[size_t(range_[size_t(j)])] = 0;
    if (holds(range_[size_t(j)], enters)) break;
  }
  for (; j >= 0; --j) {
    const int32_t b = range_[size_t(j)];
    bbattribute* bb = minfo_->bb_table[b];
    if (!walked(bb)) continue;
    uint64_t cur = bwd_[size_t(b)];
    for (int k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t s = successorOf(bb, k);
      if (inRange(s)) cur &= bwd_[size_t(s)];
    }
    const uint64_t start = cur;
    for (int k = bb->n_code - 1; k >= 0; --k) {
      codeattribute* c = bb->code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      // Comes before the other tests because a quadruple writes its destination last, so walking
      // backwards meets that write first.
      cur &= ~overwritten(c->q);
      const uint32_t opc = Get_OPC(c->op);
      if (opcHas(c->op, QATTR_CALL)) {
        // These exceptions are made only in this walk, that is for code ahead of the enter;
        // forward() counts every call.
        const bool harmless = (opc == OPC_CLSINITIALIZE && (c->q.flags2 & CLSINIT_DONE_BY_CALLER)) ||
                              ((c->op & CATTR_CONSTRUCTOR_CALL) && is_fresh_receiver(minfo_, bb, k));
        if (!harmless) forbid(bb, cur);
      } else if (opcHas(c->op, QATTR_GETFIELD | QATTR_GETSTATIC)) {
        forbid(bb, cur);
      } else if (opcHas(c->op, QATTR_PUTFIELD | QATTR_PUTSTATIC)) {
        if (riskyStore(c)) forbid(bb, cur);
      } else if (opc == OPC_NULLCHECK && unitClass(c->q.first) == MC_LOCAL && unitType(c->q.first) != TP_LONG &&
                 unitType(c->q.first) != TP_DOUBLE) {
        for (int id = 0; id < tracked(); ++id) {
          SyncPair& p = info_.pairs[size_t(id)];
          if (p.literal || p.obj != c->q.first.data) continue;
          // The enter would move above this check and take over its exception. Inside a try block
          // that could raise it outside the try, so the id is dropped; elsewhere the check is
          // recorded, and moveOut() flags it and the moved enter.
          if (bb->attr & BBATTR_IN_TRY) {
            cur &= ~idBit(id);
          } else if (cur & idBit(id)) {
            addRef(p.nullcheck, makeRef(b, k));
            p.needNullcheck = true;
          }
        }
      } else if (opc == OPC_SYNCENTER) {
        // Reading upwards, this is where the monitor is taken, so from here up the question is
        // whether this one enter can move higher.
        cur = idBit(c->operand);
      } else if (opc == OPC_SYNCEXIT) {
        cur = 0;
      }
    }
    bwd_[size_t(b)] = cur;
    traceStep("BWD", b, start, cur);
  }
}

// A separate object is needed because the quadruple copied from may be turned into a no-op
// afterwards.
codeattribute* LoopHoist::copyOf(const codeattribute* c) {
  auto* copy = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
  *copy = *c;
  return copy;
}

// Must follow every insertion, for the pair table as well as the loop lists. Moving block 7 from
// index 3 by 1 leaves 7:2 alone and turns 7:3 into 7:4; the lists stay sorted because all later
// positions in the block move together.
void LoopHoist::shiftRefs(int32_t block, int32_t from, int32_t by) {
  auto shift = [&](uint32_t& ref) {
    if (REF_BBIDX(ref) == block && REF_CODEIDX(ref) >= from) ref = makeRef(block, REF_CODEIDX(ref) + by);
  };
  for (SyncPair& p : info_.pairs)
    for (auto* refs : {&p.enter, &p.exit, &p.nullcheck})
      for (uint32_t& ref : *refs) shift(ref);
  for (auto* lists : {&info_.enterLists, &info_.exitLists})
    for (auto& list : *lists)
      for (SyncLoopRef& r : list)
        if (r.block == block && r.index >= from) r.index += by;
}

int LoopHoist::insertExitBlock(loopattribute* lattr, bbattribute* backedge, const codeattribute* exitQuad) {
  if (minfo_->bb_table_size < minfo_->n_bb + 1) return 1;
  // The new block takes the number of the last block, which moves up by one. With 12 blocks, block
  // 11 becomes 12, the new one is 11 and the count 13.
  const int32_t number = minfo_->n_bb - 1;
  renumber_bbattr(minfo_, minfo_->bb_table[number], number + 1);
  ++minfo_->n_bb;
  const bbattribute* pad = minfo_->bb_table[lattr->ent];
  auto* block = static_cast<bbattribute*>(wmem_alloc(minfo_->wsid, sizeof(bbattribute)));
  *block = *pad;
  block->bb_id = number;
  block->attr &= ~EXIT_BLOCK_CLEARED;
  bbattribute* bottom = minfo_->bb_table[lattr->bot];
  if (bottom->attr & BBATTR_LOOP_REGION_BOTTOM) {
    bottom->attr &= ~BBATTR_LOOP_REGION_BOTTOM;
    block->attr |= BBATTR_LOOP_REGION_BOTTOM;
  }
  block->n_bwd_entry = 1;
  block->n_fwd_entry = 1;
  block->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, sizeof(int32_t)));
  block->n_code = 1;
  block->code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, sizeof(codeattribute*)));
  block->code[0] = copyOf(exitQuad);
  ++minfo_->n_code;
  minfo_->bb_table[number] = block;
  // Records the new block as following the old bottom, so it has to come before lattr->bot is
  // changed. run() lays out the blocks when this list is not empty.
  push_cins(minfo_, lattr->bot, number, number, 0);

  range_.insert(std::find(range_.begin(), range_.end(), lattr->bot) + 1, number);
  lattr->bot = number;
  if (lattr->n_bb == lattr->bb_table_size) {
    auto* grown = static_cast<bbattribute**>(wmem_alloc(minfo_->wsid, uint32_t(lattr->n_bb + 1) * sizeof(bbattribute*)));
    if (lattr->n_bb) memcpy(grown, lattr->bb, size_t(lattr->n_bb) * sizeof(bbattribute*));
    lattr->bb = grown;
    lattr->bb_table_size = lattr->n_bb + 1;
  }
  lattr->bb[lattr->n_bb++] = block;
  // The back-edge block's successor on the exit side (above its own number)
  // now goes through the new block; a branch that jumped there jumps to it.
  for (int k = 0; k < backedge->n_fwd_entry; ++k) {
    // For back-edge block 7 with successors 3 and 9 and new block 14, 3 is passed over as not
    // above 7, 14 gets 9 as its successor, and 7 now leads to 14.
    const int32_t s = successorOf(backedge, k);
    if (s <= backedge->bb_id || s == number) continue;
    block->fwd_entry[0] = s;
    backedge->fwd_entry[k] = number;
    // Only a branch that names the old exit is redirected. If the exit was reached by falling
    // through, the branch has another target and must keep it.
    codeattribute* last = backedge->code[backedge->n_code - 1];
    if (opcHas(last->op, QATTR_BRANCH) && Get_OPC(last->op) != OPC_OTHERS && int32_t(last->word[1]) == s)
      last->word[1] = uint32_t(number);
    break;
  }
  if (trace()) jit_method_debug_printf(minfo_, "== Insert BB%d \n", number);
  minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  setsFor(number);
  return 0;
}

// Puts a copy of the enter at the end of the pad and a copy of the exit in a new block behind the
// loop, wipes the originals and records the new positions. Needs a pair with one enter and one
// exit. Returns 1 when the block table is full.
int LoopHoist::moveOut(int L, loopattribute* lattr, bbattribute* backedge, int id) {
  SyncPair& p = info_.pairs[size_t(id)];
  // Tested before the pad is touched: if only insertExitBlock() found the table full, the enter
  // would already have moved without its exit.
  if (minfo_->bb_table_size < minfo_->n_bb + 1) return 1;
  const uint32_t oldEnter = p.enter[0], oldExit = p.exit[0];
  bbattribute* pad = minfo_->bb_table[lattr->ent];
  // A pad of four quadruples ending in one branch gives place 3: the enter goes to index 3 and the
  // branch to 4.
  const int32_t place = pad->n_code - trailingBranches(pad);
  auto* code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(pad->n_code + 1) * sizeof(codeattribute*)));
  copy_cattr_ptrs(code, pad->code, place);
  copy_cattr_ptrs(code + place + 1, pad->code + place, pad->n_code - place);
  codeattribute* enter = copyOf(at(oldEnter));
  if (p.needNullcheck) {
    enter->q.flags2 |= QUAD_NEED_NULLCHECK;
    for (uint32_t ref : p.nullcheck) at(ref)->q.flags2 |= QUAD_NEED_NULLCHECK;
  }
  code[place] = enter;
  shiftRefs(pad->bb_id, place, 1);
  pad->code = code;
  ++pad->n_code;
  ++minfo_->n_code;
  make_quadruple_nop(minfo_, REF_BBIDX(oldEnter), REF_CODEIDX(oldEnter));
  if (trace())
    jit_method_debug_printf(minfo_, "move SYNCENTER %d:%d -> %d:%d%s\n", REF_BBIDX(oldEnter), REF_CODEIDX(oldEnter),
                            pad->bb_id, place, p.needNullcheck ? " Need NULLCHECK" : "");
  p.enter = {makeRef(pad->bb_id, place)};
  // Lets the next outer level find the enter: its walk looks for blocks named in this loop's list.
  pushLoopRef(info_, true, L, {pad->bb_id, place, id});

  const codeattribute exitQuad = *at(oldExit);
  if (insertExitBlock(lattr, backedge, &exitQuad)) return 1;
  // The block just inserted: insertExitBlock() gave it the last number but one.
  const int32_t block = minfo_->n_bb - 2;
  make_quadruple_nop(minfo_, REF_BBIDX(oldExit), REF_CODEIDX(oldExit));
  if (trace())
    jit_method_debug_printf(minfo_, "move SYNCEXIT %d:%d -> %d:%d\n", REF_BBIDX(oldExit), REF_CODEIDX(oldExit), block, 0);
  p.exit = {makeRef(block, 0)};
  pushLoopRef(info_, false, L, {block, 0, id});
  minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  return 0;
}

// The whole block runs without the monitor: exit first, then its own code, then an enter ahead of
// the trailing branches. Five quadruples with one branch at the end give e = 4: the exit at 0, the
// old 0 to 3 at 1 to 4, the enter at 5, the branch at 6.
void LoopHoist::patchRarePath(int32_t r, uint64_t chosen) {
  const uint64_t d = chosen & patch_[size_t(r)];
  if (!d) return;
  int id = 0;
  while (!(d & idBit(id))) ++id;
  SyncPair& p = info_.pairs[size_t(id)];
  bbattribute* bb = minfo_->bb_table[r];
  const int32_t e = bb->n_code - trailingBranches(bb);
  auto* code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(bb->n_code + 2) * sizeof(codeattribute*)));
  code[0] = copyOf(at(p.exit[0]));
  for (int32_t k = 0; k < e; ++k) code[k + 1] = bb->code[k];
  code[e + 1] = copyOf(at(p.enter[0]));
  for (int32_t k = e; k < bb->n_code; ++k) code[k + 2] = bb->code[k];
  // The order matters. With e = 4, position 4 goes to 5 and then 6, and 3 goes to 4. Shifting the
  // whole block first would carry 3 to 4 and then on to 5.
  shiftRefs(r, e, 1);
  shiftRefs(r, 0, 1);
  bb->code = code;
  bb->n_code += 2;
  minfo_->n_code += 2;
  if (trace()) {
    jit_method_debug_printf(minfo_, "insert SYNCEXIT %d:%d\n", r, 0);
    jit_method_debug_printf(minfo_, "insert SYNCENTER %d:%d\n", r, e + 1);
  }
  addRef(p.exit, makeRef(r, 0));
  addRef(p.enter, makeRef(r, e + 1));
  // Asked of the block itself, as it may belong to another loop than the one being hoisted, or to
  // none that is listed.
  const int loop = syncLoopOf(minfo_, bb);
  if (loop >= 0) {
    pushLoopRef(info_, false, loop, {r, 0, id});
    pushLoopRef(info_, true, loop, {r, e + 1, id});
  }
  minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
}

// Takes the levels in turn from level 0 and stops at the first one that does not fit or moves
// nothing. A result of 0 therefore covers both finished and not possible; 1 means that there was
// no room for a block.
int LoopHoist::loop(int L) {
  loopinformation* linfo = minfo_->loop_table[L];
  if (info_.enterLists[size_t(L)].empty() || info_.exitLists[size_t(L)].empty() ||
      (linfo->attr & (LOOPINFO_INVALID | LOOPINFO_RARE_PATH | LOOPINFO_NO_SYNC_HOIST)))
    return 0;
  for (int level = 0; level < linfo->nest_level; ++level) {
    loopattribute* lattr = loop_attribute_of_level(linfo, level);
    // Only one exit block is built, so the loop must leave by a single exit.
    if (!lattr || lattr->n_loop_exit_bb != 1 || !lattr->pad || !lattr->bwd) return 0;
    const bbattribute* pad = minfo_->bb_table[lattr->ent];
    // The pad must lead nowhere but into the loop, or the monitor would be taken on a path that
    // never reaches its release.
    if (pad != lattr->pad || pad->n_fwd_entry != 1 || successorOf(pad, 0) != lattr->bwd->bb_id) return 0;
    bbattribute* backedge = nullptr;
    int inside = 0;
    for (int32_t k = 0; k < lattr->n_pre; ++k) {
      if (lattr->pre[k]->bb_id < lattr->top || lattr->pre[k]->bb_id > lattr->bot) continue;
      backedge = lattr->pre[k];
      ++inside;
    }
    // Exactly one predecessor between top and bottom is the back edge; the others enter from
    // outside.
    if (lattr->n_pre < 2 || inside != 1) return 0;
    if (!is_counted_loop(minfo_, L, level)) return 0;
    const int32_t* dfs = info_.dfs;
    const int32_t* first = std::find(dfs, dfs + info_.dfsLength, lattr->ent);
    // Searching from the pad onwards also covers a pad that is not in the list: both searches then
    // end at the list's end and the level is given up.
    const int32_t* last = std::find(first, dfs + info_.dfsLength, lattr->bot);
    if (last == dfs + info_.dfsLength) return 0;
    range_.assign(first, last + 1);
    if (trace()) jit_method_debug_printf(minfo_, "\n===== SYNCENTER and SYNCEXIT loop_id:%d nest_id:%d =====\n", L, level);
    // All bits set means no restriction yet; the walks only take ids away or replace the set.
    fwd_.assign(size_t(minfo_->n_bb), ~uint64_t(0));
    bwd_.assign(size_t(minfo_->n_bb), ~uint64_t(0));
    patch_.assign(size_t(minfo_->n_bb), 0);
    forward(L);
    backward(L);
    if (trace()) {
      for (int32_t b : range_) {
        jit_method_debug_printf(minfo_, "bbidx:%2d ", b);
        dumpSet(bwd_[size_t(b)]);
        jit_method_debug_printf(minfo_, ", ");
        dumpSet(fwd_[size_t(b)]);
        jit_method_debug_printf(minfo_, "\n");
      }
      jit_method_debug_printf(minfo_, "\npatch table: \n");
      for (int32_t b : range_) {
        if (b == lattr->ent || !patch_[size_t(b)]) continue;
        jit_method_debug_printf(minfo_, "bbidx:%2d ", b);
        dumpSet(patch_[size_t(b)]);
        jit_method_debug_printf(minfo_, "\n");
      }
    }
    // The enter must be able to rise to the top of the loop's entry block and the exit to sink to
    // the end of the back-edge block, so the id has to be in both sets.
    const uint64_t chosen = bwd_[size_t(lattr->bwd->bb_id)] & fwd_[size_t(backedge->bb_id)];
    if (!chosen) return 0;
    int id = 0;
    while (!(chosen & idBit(id))) ++id;
    // Rare-path brackets of an inner level leave a pair with several enters
    // or exits: it cannot move as one.
    const SyncPair& p = info_.pairs[size_t(id)];
    if (p.enter.size() != 1 || p.exit.size() != 1) return 0;
    // moveOut() adds the new exit block to range_; the copy keeps to the blocks that were walked.
    const std::vector<int32_t> walkedRange = range_;
    if (moveOut(L, lattr, backedge, id)) return 1;
    // The pad is passed over because its own code runs before the enter placed at its end.
    for (int32_t b : walkedRange)
      if (b != lattr->ent && patch_[size_t(b)]) patchRarePath(b, chosen);
  }
  return 0;
}

}  // namespace

// Loops are taken from the highest number down. Running out of room ends the pass, but pairs
// already moved stay moved.
int SyncOpt_Q_Loops(SyncInfo& info) {
  if (info.enterLists.empty() || info.exitLists.empty()) return 0;
  LoopHoist hoist(info);
  for (int L = info.minfo->n_loops - 1; L >= 0; --L)
    if (hoist.loop(L)) return 1;
  return 0;
}

}  // namespace torvane
