// Move copy (see dfq_movecopy.h): the copy table with the per-block kill
// vectors, GEN and KILL; the anticipation, earliness, placement and
// availability problems; the deletions, the placement walk and the
// rebuilt blocks; the dumps.
#include "jit/torvane/dataflow/dfq_movecopy.h"

#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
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
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Moves copies out of locals upwards to just behind the last quadruple that touches their source
// or destination, across blocks where that removes repeated copies. scan collects the copies that
// can reach the top of their block, and dataflow decides where they are placed and which originals
// become redundant. The final step deletes those originals and then walks the blocks again to
// place copies. Both walks use quad and conflict on one table of pending copies, and placing_
// decides whether a conflict is noted as a kill or produces a placement.
constexpr int SKIP_SELECT_MOVECOPY = 15;
constexpr int SKIP_SELECT_INLINE_ARRAYCOPY = 6;
constexpr uint32_t MATTR_ARGUMENT_IN_MEMORY = 0x1000;
constexpr uint64_t ALL = ~uint64_t(0);
// One bit of a 64-bit set per copy; copyBit needs an index from 0 to 63.
constexpr int kMaxCopies = 64;
// Stands for a place before the block's first quadruple, so a real code index must not take this
// value.
constexpr int32_t AT_START = 0xFFFF;
// The tag of a pending entry; 0 means that the slot of the table is free, whatever its other
// fields say.
constexpr uint16_t TAG_LOCAL = 1;
// The copy has been found in one place, pos[0]. Cleared when a second place is merged in.
constexpr uint16_t SINGLE_POS = 0x2000;
// The pending copy comes from the block's placement set and not from a quadruple of the block, so
// it is built from a prototype and no original is deleted with it.
constexpr uint16_t EARLIEST_ARG = 0x4000;
constexpr uint16_t TO_ARGUMENT = 0x8000;

// Copy 0 is the top bit, copy 2 is bit 61.
uint64_t copyBit(int c) { return uint64_t(1) << (63 - c); }
// Entries keep the type shifted left by 4, so it is shifted back before the test.
bool twoWordType(uint16_t typeBits) { return IS_2WORD(uint16_t(typeBits >> 4)); }

// A copy from a local: an entry of the copy table or a pending one.
struct gcopy_entry {
  uint16_t tag = 0;
  // The index in gcopy_tbl, given when the copy enters that table. A pending entry recorded from a
  // quadruple has no meaningful number yet.
  uint16_t bitnum = 0;
  uint16_t dest = 0;
  uint16_t src = 0;
  uint16_t type = 0;  // the source's type bits, TP_* << 4
  uint16_t flags = 0;
  // Positions: the first found first, the others ascending.
  std::vector<uint32_t> pos;
};

// A block's copy sets.
struct movecopy_df {
  // dataflow uses in, in_earl and out_earl for more than one problem in turn, so what they hold
  // depends on how far it has got.
  uint64_t gen, kill, in, out, earliest, in_earl, out_earl;
};

// A placement behind index codeidx of the block's old code array. The entry is held by value
// because the pending one is freed right after the command is recorded.
struct move_cmd {
  gcopy_entry entry;
  int32_t codeidx;
};

// A block's predecessors (reachable ones, falling block order) and
// successors (as block numbers).
struct movecopy_bbinfo {
  std::vector<int32_t> bwd_entry;
  std::vector<int32_t> fwd_entry;
};

// A node of a source list: the destination bit of a pending copy.
struct list_node {
  int32_t value;
  list_node* next;
};

// What one run of the pass keeps.
struct movecopy_ginfo {
  struct dfa_attr* dfa_attr = nullptr;
  std::vector<movecopy_df> sets;  // per block
  int ndfs = 0;
  int32_t* dfs_list = nullptr;
  uint64_t moved = 0;  // the copies the placement rebuilds
  int nbit = 0;        // locals, then outgoing argument slots
  std::vector<gcopy_entry> gcopy_tbl;
  std::vector<gcopy_entry> copy_tbl;   // pending, by destination bit
  std::vector<list_node*> src_list;    // per variable bit
  list_node* free_list = nullptr;
  std::vector<codeattribute*> cattr_table;  // per copy: the quadruple an insertion copies
  std::vector<move_cmd> movecmd;
  std::vector<movecopy_bbinfo> bbinfo;
};

class MoveCopy {
 public:
  MoveCopy(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo) { ginfo_.dfa_attr = dfa; }
  int run();

 private:
  bool trace() const {
    return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  int unitBit(const unit& u) const;
  bool crossesLoop(const bbattribute* a, const bbattribute* b) const {
    // Loop numbers are compared just when both blocks lie in a loop.
    const bool la = (a->attr & BBATTR_WITHIN_LOOP) != 0, lb = (b->attr & BBATTR_WITHIN_LOOP) != 0;
    return la != lb || (la && a->loop_id != b->loop_id);
  }
  // The predecessor and successor arrays of every block.
  void MoveCopy_Q_Make_BBInfo();
  // The reachable blocks with code from the last of the depth-first list
  // to the first, the pending copies of the block before cleared.
  template <typename F>
  void walkBlocksBackward(F f) {
    for (int k = ginfo_.ndfs - 1; k >= 0; --k) {
      const int b = ginfo_.dfs_list[k];
      bbattribute* bb = minfo_->bb_table[b];
      if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
      // conflict and the placement commands read the current block from here, so it is set before
      // f runs.
      block_ = b;
      if (dirty_) {
        clearPending();
        dirty_ = false;
      }
      f(b, bb);
    }
  }
  // The copy table, the kill vectors, GEN and KILL: non-zero when a copy
  // was found.
  int MoveCopy_Q_Init_DataFlow();
  void scan();
  void clearPending();
  // A source-list node from the free list, which takes 32 new ones when
  // empty.
  list_node* MoveCopy_Q_Get_Node();
  // The source list of v gets the destination bit d at its end.
  void addSource(int v, int d);
  // The nodes of v's source list go back to the free list.
  void dropSources(int v);
  // A variable conflicts: its pending copies end (the analysis) or are
  // placed behind `at` (the placement walk).
  void conflict(int v, int at);
  void conflictRange(int from, int to, int at) {
    for (int v = from; v < to; ++v) conflict(v, at);
  }
  // The barrier, call and other rows of one quadruple, walking upwards;
  // answers the index to go on above (the arraycopy rule skips copies).
  int quad(int b, int i);
  bool isArraycopyCall(const codeattribute* c) const;
  void record(int b, int i);
  void updateTable(int b);
  void genKill();
  void dataflow();
  // Prototypes and deletions, then the placement walk; always 1.
  int MoveCopy_Q_Final_DataFlow();
  // Records placing e behind index at (-1: the block's start): 1, or 0
  // when the copy already stands directly behind it.
  int MoveCopy_Q_Add_MoveCmd(int at, gcopy_entry& e);
  // Rebuilds block b with the commands recorded for it; always 1.
  int MoveCopy_Q_Apply_MoveCmd(int b);
  void MoveCopy_Q_Dump_GenKill();
  void MoveCopy_Q_Dump_InOut();
  void MoveCopy_Q_Dump_Earliest();
  void MoveCopy_Q_Dump_Earl();
  void dumpSet(uint64_t set);
  void dumpSets(const char* header, uint64_t movecopy_df::*first, uint64_t movecopy_df::*second);
  const char* kindOf(const gcopy_entry& e) const { return (e.flags & TO_ARGUMENT) ? "AG" : "LV"; }
  int shownDest(const gcopy_entry& e) const { return (e.flags & TO_ARGUMENT) ? e.dest - nlocals_ : e.dest; }

  methodinformation* minfo_;
  movecopy_ginfo ginfo_;
  int nlocals_ = 0, argsSize_ = 0, nbb_ = 0;
  // Set by conflict during the analysis and turned into the kill sets by genKill.
  std::vector<std::vector<bool>> localKill_;  // per block, by variable bit
  // A copy was made pending since the last clearing. It may stay true after conflicts have ended
  // that copy.
  bool dirty_ = false;
  bool placing_ = false;  // the placement walk rather than the analysis
  int block_ = 0;
};

// A local is its own bit and an outgoing memory argument is nlocals plus its slot: with 6 locals,
// slot 2 is bit 8. An integer argument in one of the first three registers has no bit and answers
// -1, as does a number outside the range.
int MoveCopy::unitBit(const unit& u) const {
  int bit = -1;
  if (unitClass(u) == MC_LOCAL) {
    bit = u.data;
  } else if (unitClass(u) == MC_ARGUMENT) {
    const int type = unitType(u);
    if (type == TP_FLOAT || type == TP_DOUBLE || (u.data & 0xFF) >= 3) bit = nlocals_ + (u.data >> 8);
  }
  return bit >= 0 && bit < ginfo_.nbit ? bit : -1;
}

void MoveCopy::MoveCopy_Q_Make_BBInfo() {
  ginfo_.bbinfo.assign(size_t(nbb_), {});
  for (int b = nbb_ - 1; b >= 0; --b) {
    const bbattribute* bb = minfo_->bb_table[b];
    const int n = b == nbb_ - 1 ? 0 : bb->n_fwd_entry;
    for (int k = 0; k < n; ++k) ginfo_.bbinfo[size_t(b)].fwd_entry.push_back(bb_successor(bb, k));
  }
  for (int b = nbb_ - 1; b >= 0; --b) {
    // Unreachable blocks are not entered as predecessors, so they cannot weaken the forward
    // intersections.
    if (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
    const auto& s = ginfo_.bbinfo[size_t(b)].fwd_entry;
    for (size_t k = s.size(); k-- > 0;) {
      auto& p = ginfo_.bbinfo[size_t(s[k])].bwd_entry;
      // Entries from one block are added in a row, so comparing with the last one is enough to
      // drop a second edge from the same block.
      if (p.empty() || p.back() != b) p.push_back(b);
    }
  }
}

list_node* MoveCopy::MoveCopy_Q_Get_Node() {
  if (!ginfo_.free_list) {
    constexpr int kNodes = 32;
    auto* nodes = static_cast<list_node*>(wmem_alloc(minfo_->wsid, uint32_t(kNodes * sizeof(list_node))));
    for (int k = 0; k < kNodes; ++k) nodes[k].next = k + 1 < kNodes ? &nodes[k + 1] : nullptr;
    ginfo_.free_list = nodes;
  }
  list_node* node = ginfo_.free_list;
  ginfo_.free_list = node->next;
  node->next = nullptr;
  return node;
}

void MoveCopy::addSource(int v, int d) {
  list_node* node = MoveCopy_Q_Get_Node();
  node->value = d;
  list_node** end = &ginfo_.src_list[size_t(v)];
  while (*end) end = &(*end)->next;
  *end = node;
}

void MoveCopy::dropSources(int v) {
  list_node*& head = ginfo_.src_list[size_t(v)];
  while (head) {
    list_node* next = head->next;
    head->next = ginfo_.free_list;
    ginfo_.free_list = head;
    head = next;
  }
}

void MoveCopy::clearPending() {
  // The tag alone decides whether an entry is in use; the other fields may stay.
  for (gcopy_entry& e : ginfo_.copy_tbl) e.tag = 0;
  for (int v = 0; v < ginfo_.nbit; ++v) dropSources(v);
}

// Ends the pending copies that write v and those that read it. While placing, each of them first
// gets a command to go behind the quadruple at `at`; during the analysis `at` is ignored.
void MoveCopy::conflict(int v, int at) {
  if (v < 0 || v >= ginfo_.nbit) return;
  if (!placing_) localKill_[size_t(block_)][size_t(v)] = true;
  auto end = [&](gcopy_entry& e) {
    if (placing_) MoveCopy_Q_Add_MoveCmd(at, e);
    e.tag = 0;
  };
  if (ginfo_.copy_tbl[size_t(v)].tag == TAG_LOCAL) end(ginfo_.copy_tbl[size_t(v)]);
  for (const list_node* n = ginfo_.src_list[size_t(v)]; n; n = n->next) {
    gcopy_entry& e = ginfo_.copy_tbl[size_t(n->value)];
    // List nodes can be out of date: the destination may have been freed or taken by a copy from
    // another local since. Tag and source are therefore checked again.
    if (e.tag == TAG_LOCAL && e.src == v) end(e);
  }
  dropSources(v);
}

bool MoveCopy::isArraycopyCall(const codeattribute* c) const {
  // The tests on the quadruple itself come before the callee lookup. An unresolved call is never
  // treated as an arraycopy.
  if (Get_OPC(c->op) != OPC_VINVOKE || (c->small & 0xFF) != 5 || (c->op & CATTR_UNRESOLVED)) return false;
  if ((minfo_->method_attrib & 0xFF) == SKIP_SELECT_INLINE_ARRAYCOPY || (compileOptWord(2) & OPT2_NINLINE_ARRAYCOPY))
    return false;
  const methodblock* callee = invoked_method(minfo_, c);
  return callee && callee->fb.clazz && strcmp(callee->fb.name, "arraycopy") == 0 &&
         strcmp(callee->fb.signature, "(Ljava/lang/Object;ILjava/lang/Object;II)V") == 0 &&
         strcmp(callee->fb.clazz->name, "java/lang/System") == 0;
}

void MoveCopy::record(int b, int i) {
  const codeattribute* c = minfo_->bb_table[b]->code[i];
  if (!opcHas(c->op, QATTR_ARGCOPY) || unitClass(c->q.first) != MC_LOCAL) return;
  const int d = unitBit(c->q.destination);
  // A difference in type between source and destination rules the copy out.
  if (d < 0 || unitType(c->q.destination) != unitType(c->q.first)) return;
  gcopy_entry& e = ginfo_.copy_tbl[size_t(d)];
  e.tag = TAG_LOCAL;
  e.dest = uint16_t(d);
  e.src = c->q.first.data;
  e.type = uint16_t(c->q.first.tag & 0xF0);
  e.flags = uint16_t(SINGLE_POS | (unitClass(c->q.destination) == MC_ARGUMENT ? TO_ARGUMENT : 0));
  e.pos = {makeRef(b, i)};
  if (e.src < ginfo_.nbit) addSource(e.src, d);
  dirty_ = true;
}

// Takes one quadruple on the upward walk: first the barriers that stop every pending copy, then
// calls, then conflicts of single operands, and last the quadruple's own copy.
int MoveCopy::quad(int b, int i) {
  bbattribute* bb = minfo_->bb_table[b];
  const codeattribute* c = bb->code[i];
  const uint32_t opc = Get_OPC(c->op);
  const bool throwing = (c->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE;
  // No copy may be moved above these. In a try region a copy placed above a throwing quadruple
  // would change what a handler sees.
  if (opc == OPC_JSR || opcHas(c->op, QATTR_LOCALCOPY) || ((bb->attr & BBATTR_IN_TRY) && throwing)) {
    if (placing_) {
      for (int v = ginfo_.nbit - 1; v >= 0; --v)
        if (ginfo_.copy_tbl[size_t(v)].tag == TAG_LOCAL) MoveCopy_Q_Add_MoveCmd(i, ginfo_.copy_tbl[size_t(v)]);
      clearPending();
    } else {
      std::fill(localKill_[size_t(b)].begin(), localKill_[size_t(b)].end(), true);
      if (dirty_) clearPending();
    }
    return i - 1;
  }
  if (opcHas(c->op, QATTR_CALL) || opc == OPC_MULTIANEWARRAY) {
    // The outgoing argument slots belong to this call, so copies below it that concern those slots
    // may not rise above it.
    conflictRange(nlocals_, ginfo_.nbit, i);
    int k = i - 1;
    if (isArraycopyCall(c))
      while (k >= 0 && opcHas(bb->code[k]->op, QATTR_ARGCOPY)) --k;
    return k;
  }
  auto both = [&](const unit& u) {
    const int v = unitBit(u);
    if (v < 0) return;
    conflict(v, i);
    // The second slot of a long or double conflicts as well.
    if (IS_2WORD(unitType(u))) conflict(v + 1, i);
  };
  const uint16_t dc = unitClass(c->q.destination);
  if (dc == MC_LOCAL || dc == MC_ARGUMENT) both(c->q.destination);
  if (!opcHas(c->op, QATTR_BRANCH)) {
    // Reads conflict too: a copy raised above a quadruple that reads the copy's destination would
    // change the value read.
    if ((c->q.flags & 3) == OPERANDS_LIST) {
      for (const unit* u = c->q.list; u; u = u->next)
        if (unitClass(*u) == MC_LOCAL || unitClass(*u) == MC_ARGUMENT) both(*u);
    } else {
      if (unitClass(c->q.first) == MC_LOCAL) both(c->q.first);
      if (unitClass(c->q.second) == MC_LOCAL) both(c->q.second);
    }
  }
  // Must follow the conflicts, otherwise the quadruple's own operands would end its copy at once.
  record(b, i);
  return i - 1;
}

void MoveCopy::updateTable(int b) {
  (void)b;
  // What is still pending after the walk met no conflict above it and can rise to the block's
  // start.
  for (int v = ginfo_.nbit - 1; v >= 0; --v) {
    const gcopy_entry& p = ginfo_.copy_tbl[size_t(v)];
    if (p.tag == 0) continue;
    auto found = std::find_if(ginfo_.gcopy_tbl.begin(), ginfo_.gcopy_tbl.end(), [&](const gcopy_entry& t) {
      // Destination, source and type identify a copy; equal ones in different blocks share one
      // bit.
      return t.dest == p.dest && t.src == p.src && t.type == p.type;
    });
    if (found != ginfo_.gcopy_tbl.end()) {
      const uint32_t ref = p.pos[0];
      if (found->flags & SINGLE_POS) {
        found->flags &= uint16_t(~SINGLE_POS);
        // The first two places are stored in ascending order and later ones are sorted in behind
        // the first: {30, 50} with 10 becomes {30, 10, 50}. pos[0], from which the prototype is
        // taken, thus stays fixed from then on.
        found->pos = {std::min(found->pos[0], ref), std::max(found->pos[0], ref)};
      } else {
        found->pos.insert(std::upper_bound(found->pos.begin() + 1, found->pos.end(), ref), ref);
      }
      continue;
    }
    // With the table full the rest of this block's pending copies are not registered, and they
    // stay out of the global placement.
    if (int(ginfo_.gcopy_tbl.size()) == kMaxCopies) return;
    ginfo_.gcopy_tbl.push_back(p);
    ginfo_.gcopy_tbl.back().bitnum = uint16_t(ginfo_.gcopy_tbl.size() - 1);
  }
}

int MoveCopy::MoveCopy_Q_Init_DataFlow() {
  scan();
  // Nothing in the code has been changed yet, so the run can simply stop here.
  if (ginfo_.gcopy_tbl.empty()) return 0;
  genKill();
  return 1;
}

void MoveCopy::scan() {
  localKill_.assign(size_t(nbb_), std::vector<bool>(size_t(ginfo_.nbit), false));
  ginfo_.copy_tbl.assign(size_t(ginfo_.nbit), gcopy_entry{});
  ginfo_.src_list.assign(size_t(ginfo_.nbit), nullptr);
  dirty_ = false;
  walkBlocksBackward([&](int b, bbattribute* bb) {
    const auto& s = ginfo_.bbinfo[size_t(b)].fwd_entry;
    // An edge into another loop at the block's end conflicts before the walk, when nothing is
    // pending, so it just adds kills. The test on predecessors after the walk also ends what would
    // otherwise reach the top. The range starts at argsSize_, which leaves the method's own
    // argument locals out.
    for (size_t j = s.size(); j-- > 0;)
      if (crossesLoop(bb, minfo_->bb_table[s[j]])) {
        conflictRange(argsSize_, ginfo_.nbit, 0);
        break;
      }
    for (int i = bb->n_code - 1; i >= 0;)
      i = (bb->code[i]->q.flags & QUAD_REMOVED) ? i - 1 : quad(b, i);
    if (bb->attr2 & BBATTR2_TRANSFER_POINT) conflictRange(argsSize_, ginfo_.nbit, 0);
    const auto& p = ginfo_.bbinfo[size_t(b)].bwd_entry;
    for (size_t j = p.size(); j-- > 0;)
      if (crossesLoop(bb, minfo_->bb_table[p[j]])) {
        conflictRange(argsSize_, ginfo_.nbit, 0);
        break;
      }
    if (dirty_) updateTable(b);
  });
}

void MoveCopy::genKill() {
  ginfo_.sets.assign(size_t(nbb_), movecopy_df{});
  for (int c = int(ginfo_.gcopy_tbl.size()) - 1; c >= 0; --c) {
    const gcopy_entry& e = ginfo_.gcopy_tbl[size_t(c)];
    // A copy conflicts with its own destination before it is recorded, so its block has it in gen
    // and in kill. The formulas unite gen last, which lets it count as wanted at the block's
    // entry.
    for (uint32_t ref : e.pos) ginfo_.sets[size_t(REF_BBIDX(ref))].gen |= copyBit(c);
    for (int b = 0; b < nbb_; ++b) {
      const auto& kill = localKill_[size_t(b)];
      // For a two-word copy a conflict on the source's second slot kills it as well.
      if (kill[e.src] || kill[e.dest] || (twoWordType(e.type) && e.src + 1 < ginfo_.nbit && kill[size_t(e.src) + 1]))
        ginfo_.sets[size_t(b)].kill |= copyBit(c);
    }
  }
}

void MoveCopy::dataflow() {
  auto meet = [&](const std::vector<int32_t>& blocks, uint64_t keep, auto value) {
    // Without neighbours there is nothing to intersect, and the caller's value is returned.
    if (blocks.empty()) return keep;
    uint64_t set = ALL;
    for (int x : blocks) set &= value(x);
    return set;
  };
  auto backward = [&](auto f) {
    for (bool changed = true; changed;) {
      changed = false;
      // The |= evaluates f for every block of the sweep even after one has changed. The first
      // block of the list is left out going backward, but not going forward.
      for (int k = ginfo_.ndfs - 1; k >= 1; --k) changed |= f(ginfo_.dfs_list[k]);
    }
  };
  auto forward = [&](auto f) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int k = 0; k < ginfo_.ndfs; ++k) changed |= f(ginfo_.dfs_list[k]);
    }
  };
  for (int k = 1; k < ginfo_.ndfs; ++k) {
    const int b = ginfo_.dfs_list[k];
    const auto& s = ginfo_.bbinfo[size_t(b)].fwd_entry;
    // Intersection problems start from full sets. A block that is its own sole successor would
    // never lose them and would ask for copies it does not contain, so it starts from the zeroes
    // of genKill.
    if (s.size() == 1 && s[0] == b) continue;
    ginfo_.sets[size_t(b)].in = ginfo_.sets[size_t(b)].in_earl = ALL;
  }
  // Anticipation: out has the copies that every successor wants on entry, and in adds the block's
  // own and drops those it conflicts with.
  backward([&](int b) {
    movecopy_df& r = ginfo_.sets[size_t(b)];
    r.out = meet(ginfo_.bbinfo[size_t(b)].fwd_entry, r.out, [&](int s) { return ginfo_.sets[size_t(s)].in; });
    const uint64_t before = r.in;
    r.in = r.gen | (r.out & ~r.kill);
    return r.in != before;
  });
  // Earliness: a copy holds at a block's end if it is anticipated there, or held at the entry of a
  // block without a conflict.
  forward([&](int b) {
    movecopy_df& r = ginfo_.sets[size_t(b)];
    r.in_earl = meet(ginfo_.bbinfo[size_t(b)].bwd_entry, r.in_earl, [&](int p) { return ginfo_.sets[size_t(p)].out_earl; });
    const uint64_t before = r.out_earl;
    r.out_earl = r.out | (r.in_earl & ~r.kill);
    return r.out_earl != before;
  });
  uint64_t m = 0;
  // A copy stays a candidate if at least one block that contains it could have received it from
  // above. The debug mask can only remove candidates.
  for (int k = 0; k < ginfo_.ndfs; ++k) m |= ginfo_.sets[size_t(ginfo_.dfs_list[k])].in_earl & ginfo_.sets[size_t(ginfo_.dfs_list[k])].gen;
  m &= jit_debug_env_mask("MOVECOPY_MASK", ALL);
  backward([&](int b) {
    movecopy_df& r = ginfo_.sets[size_t(b)];
    // A copy is placed in a block when each successor can take it at its entry. From here on in
    // belongs to this placement problem, no longer to anticipation.
    const uint64_t x = meet(ginfo_.bbinfo[size_t(b)].fwd_entry, ALL, [&](int s) { return ginfo_.sets[size_t(s)].in_earl & ginfo_.sets[size_t(s)].in; });
    r.earliest = x & m;
    const uint64_t before = r.in;
    r.in = r.gen | (r.earliest & ~r.kill);
    return r.in != before;
  });
  // A block without successors gets all candidates from the meet; the last block of the list is
  // reset so that it places nothing.
  ginfo_.sets[size_t(ginfo_.dfs_list[ginfo_.ndfs - 1])].earliest = 0;
  for (int k = 0; k < ginfo_.ndfs; ++k) ginfo_.sets[size_t(ginfo_.dfs_list[k])].in_earl = ALL;
  // Availability begins here: no placed copy can have been executed before the method's first
  // block.
  ginfo_.sets[0].in_earl = 0;
  forward([&](int b) {
    movecopy_df& r = ginfo_.sets[size_t(b)];
    r.in_earl = meet(ginfo_.bbinfo[size_t(b)].bwd_entry, r.in_earl, [&](int p) { return ginfo_.sets[size_t(p)].out_earl; });
    const uint64_t before = r.out_earl;
    // A placement goes behind the block's last conflict, so it is available at the end even if the
    // block also kills the copy.
    r.out_earl = r.earliest | (r.in_earl & ~r.kill);
    return r.out_earl != before;
  });
  uint64_t m2 = 0;
  // A copy whose placements make none of its originals redundant gains nothing, and its placements
  // are dropped.
  for (int k = 0; k < ginfo_.ndfs; ++k) m2 |= ginfo_.sets[size_t(ginfo_.dfs_list[k])].in_earl & ginfo_.sets[size_t(ginfo_.dfs_list[k])].gen;
  ginfo_.moved = 0;
  for (int k = 0; k < ginfo_.ndfs; ++k) {
    movecopy_df& r = ginfo_.sets[size_t(ginfo_.dfs_list[k])];
    r.earliest &= m2;
    // Collected before the next loop thins out the placements.
    ginfo_.moved |= r.earliest;
  }
  for (int k = 0; k < ginfo_.ndfs; ++k) {
    movecopy_df& r = ginfo_.sets[size_t(ginfo_.dfs_list[k])];
    // A placement is superfluous where the copy is already available on entry and nothing in the
    // block disturbs it. If the block kills it, the placement stays.
    r.earliest &= ~r.in_earl | r.kill;
  }
}

int MoveCopy::MoveCopy_Q_Add_MoveCmd(int at, gcopy_entry& e) {
  const int32_t i = at < 0 ? AT_START : at;
  // A copy already standing directly behind the conflict stays.
  if ((e.flags & SINGLE_POS) && i != AT_START && e.pos[0] == makeRef(block_, i + 1)) return 0;
  if (trace()) {
    if (e.flags & SINGLE_POS)
      jit_method_debug_printf(minfo_, "Move (%s%-2d %d) %d:%d -> after %d:%d\n", kindOf(e), shownDest(e), int(e.src),
                              REF_BBIDX(e.pos[0]), REF_CODEIDX(e.pos[0]), block_, int(i));
    else
      jit_method_debug_printf(minfo_, "Insert (%s%-2d %d)  -> after %d:%d\n", kindOf(e), shownDest(e), int(e.src), block_,
                              int(i));
  }
  ginfo_.movecmd.push_back({e, i});
  return 1;
}

// Commands were recorded from the bottom up, so taking them from the last to the first gives
// rising positions, with those for the block's start in front. Raising the copy at 4 behind 1 in a
// block of five gives 0, 1, copy, 2, 3 and an emptied 4: six entries.
int MoveCopy::MoveCopy_Q_Apply_MoveCmd(int b) {
  if (ginfo_.movecmd.empty()) return 1;
  bbattribute* bb = minfo_->bb_table[b];
  const int n = bb->n_code;
  std::vector<codeattribute*> out;
  out.reserve(size_t(n) + ginfo_.movecmd.size());
  auto copyOf = [&](const codeattribute* from) {
    // A new record per insertion, since one prototype may be placed in several blocks.
    codeattribute* c = take_cattr(minfo_);
    *c = *from;
    return c;
  };
  int u = 0;
  for (size_t k = ginfo_.movecmd.size(); k-- > 0;) {
    const move_cmd& cmd = ginfo_.movecmd[k];
    if (cmd.codeidx == AT_START) {
      out.push_back(copyOf(ginfo_.cattr_table[cmd.entry.bitnum]));
      continue;
    }
    while (u <= cmd.codeidx && u < n) out.push_back(bb->code[u++]);
    if (cmd.entry.flags & EARLIEST_ARG) {
      out.push_back(copyOf(ginfo_.cattr_table[cmd.entry.bitnum]));
    } else {
      const uint32_t ref = cmd.entry.pos[0];
      // Duplicated before the original is emptied, or the duplicate would be a nop. The indices
      // refer to the old array, so bb->code is not exchanged until the loop is over.
      out.push_back(copyOf(bb->code[REF_CODEIDX(ref)]));
      make_quadruple_nop(minfo_, b, REF_CODEIDX(ref));
    }
  }
  while (u < n) out.push_back(bb->code[u++]);
  auto** code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(out.size()) * sizeof(codeattribute*)));
  std::copy(out.begin(), out.end(), code);
  bb->code = code;
  bb->n_code = int32_t(out.size());
  // Each command adds one entry, because the emptied originals stay in the array.
  minfo_->n_code += int32_t(ginfo_.movecmd.size());
  return 1;
}

int MoveCopy::MoveCopy_Q_Final_DataFlow() {
  clearPending();
  dirty_ = false;
  ginfo_.cattr_table.assign(ginfo_.gcopy_tbl.size(), nullptr);
  for (int c = int(ginfo_.gcopy_tbl.size()) - 1; c >= 0; --c) {
    if (!(ginfo_.moved & copyBit(c))) continue;
    const gcopy_entry& e = ginfo_.gcopy_tbl[size_t(c)];
    const uint32_t first = e.pos[0];
    // Prototypes are taken before their originals are emptied and before any block is rebuilt,
    // while the recorded positions are still valid.
    auto* proto = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
    *proto = *minfo_->bb_table[REF_BBIDX(first)]->code[REF_CODEIDX(first)];
    ginfo_.cattr_table[size_t(c)] = proto;
    // No availability test is needed: a moved copy has at least one redundant original, and here
    // there is just one.
    if (e.flags & SINGLE_POS) {
      make_quadruple_nop(minfo_, REF_BBIDX(first), REF_CODEIDX(first));
      continue;
    }
    for (uint32_t ref : e.pos) {
      // An original that some path reaches without a placed copy has to stay.
      if (!(ginfo_.sets[size_t(REF_BBIDX(ref))].in_earl & copyBit(c))) continue;
      if (trace()) jit_method_debug_printf(minfo_, "Change NOP %d:%d (from BIT%d)\n", REF_BBIDX(ref), REF_CODEIDX(ref), c);
      make_quadruple_nop(minfo_, REF_BBIDX(ref), REF_CODEIDX(ref));
    }
  }
  placing_ = true;
  walkBlocksBackward([&](int b, bbattribute* bb) {
    const uint64_t earliest = ginfo_.sets[size_t(b)].earliest;
    // The block's placements enter the walk as if they stood below its last quadruple and rise
    // from there. If the first conflict met is at index 3, the copy goes behind 3.
    for (int c = int(ginfo_.gcopy_tbl.size()) - 1; c >= 0; --c) {
      if (!(earliest & copyBit(c))) continue;
      gcopy_entry e = ginfo_.gcopy_tbl[size_t(c)];
      e.flags |= EARLIEST_ARG;
      ginfo_.copy_tbl[e.dest] = e;
      if (e.src < ginfo_.nbit) addSource(e.src, e.dest);
      dirty_ = true;
    }
    ginfo_.movecmd.clear();
    for (int i = bb->n_code - 1; i >= 0;)
      i = (bb->code[i]->q.flags & QUAD_REMOVED) ? i - 1 : quad(b, i);
    if (dirty_)
      for (int v = ginfo_.nbit - 1; v >= 0; --v)
        if (ginfo_.copy_tbl[size_t(v)].tag == TAG_LOCAL && (ginfo_.copy_tbl[size_t(v)].flags & EARLIEST_ARG)) {
          // A placement that met no conflict goes to the block's start. Pending copies of the
          // block itself stay where they are, as their fate was settled by the deletions above.
          MoveCopy_Q_Add_MoveCmd(-1, ginfo_.copy_tbl[size_t(v)]);
          ginfo_.copy_tbl[size_t(v)].tag = 0;
        }
    MoveCopy_Q_Apply_MoveCmd(b);
  });
  placing_ = false;
  return 1;
}

void MoveCopy::dumpSet(uint64_t set) {
  for (int c = 0; c < int(ginfo_.gcopy_tbl.size()); ++c) {
    jit_method_debug_printf(minfo_, "%c", (set & copyBit(c)) ? '1' : '0');
    if (c % 8 == 7) jit_method_debug_printf(minfo_, " ");
  }
}

void MoveCopy::dumpSets(const char* header, uint64_t movecopy_df::*first, uint64_t movecopy_df::*second) {
  if (!trace()) return;
  jit_method_debug_printf(minfo_, "%s", header);
  for (int b = 0; b < nbb_; ++b) {
    const movecopy_df& r = ginfo_.sets[size_t(b)];
    // Blocks with nothing in the chosen sets are left out of the listing.
    if (!(r.*first) && !(second && r.*second)) continue;
    jit_method_debug_printf(minfo_, "BB%-3d ", b);
    dumpSet(r.*first);
    if (second) {
      jit_method_debug_printf(minfo_, ", ");
      dumpSet(r.*second);
    }
    jit_method_debug_printf(minfo_, "\n");
  }
}

void MoveCopy::MoveCopy_Q_Dump_GenKill() {
  if (trace()) {
    for (size_t c = 0; c < ginfo_.gcopy_tbl.size(); ++c) {
      const gcopy_entry& e = ginfo_.gcopy_tbl[c];
      jit_method_debug_printf(minfo_, "%2d : %s%-2d %d", int(c), kindOf(e), shownDest(e), int(e.src));
      if (e.flags & SINGLE_POS) {
        jit_method_debug_printf(minfo_, " BB%-3d IDX%d\n", REF_BBIDX(e.pos[0]), REF_CODEIDX(e.pos[0]));
        continue;
      }
      for (uint32_t ref : e.pos) jit_method_debug_printf(minfo_, " (BB%-3d IDX%d)", REF_BBIDX(ref), REF_CODEIDX(ref));
      jit_method_debug_printf(minfo_, "\n");
    }
  }
  dumpSets("=== Dump MOVE COPY GEN and KILL ===\n", &movecopy_df::gen, &movecopy_df::kill);
}

void MoveCopy::MoveCopy_Q_Dump_InOut() {
  dumpSets("=== Dump MOVE COPY IN and OUT ===\n", &movecopy_df::in, &movecopy_df::out);
}

void MoveCopy::MoveCopy_Q_Dump_Earliest() {
  dumpSets("=== Dump MOVE COPY EARLIEST ===\n", &movecopy_df::earliest, nullptr);
}

void MoveCopy::MoveCopy_Q_Dump_Earl() {
  dumpSets("=== Dump MOVE COPY in_earl and out_earl ===\n", &movecopy_df::in_earl, &movecopy_df::out_earl);
}

int MoveCopy::run() {
  // The size test lets 0x40000 / 64 = 4096 blocks through and no more. Methods without the
  // argument-in-memory attribute are passed over.
  if (!Is_quadruple_minfo(minfo_) || minfo_->nlocals <= 0 || (minfo_->method_attrib & 0xFF) == SKIP_SELECT_MOVECOPY ||
      (compileOptWord(2) & OPT2_NQMOVECOPY) || uint32_t(minfo_->n_bb) * 64u > 0x40000u ||
      !(minfo_->method_attrib & MATTR_ARGUMENT_IN_MEMORY))
    return 0;
  nlocals_ = minfo_->nlocals;
  ginfo_.nbit = nlocals_ + minfo_->max_nargments;
  argsSize_ = minfo_->mb_back_chain->args_size;
  nbb_ = minfo_->n_bb;
  get_dfs_list_with_jsr(minfo_, ginfo_.dfa_attr, &ginfo_.ndfs, &ginfo_.dfs_list);
  // The block lists have to exist first, since both scan and dataflow read them.
  MoveCopy_Q_Make_BBInfo();
  if (MoveCopy_Q_Init_DataFlow() == 0) return 0;
  const bool traced = trace();
  if (traced) {
    dump_method_info(minfo_, minfo_->channels[CH_DEBUG]);
    dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
    jit_method_debug_printf(minfo_, "===== MOVE COPY =====\n");
  }
  MoveCopy_Q_Dump_GenKill();
  dataflow();
  // dataflow has finished by now, so the IN shown is that of the placement problem, while OUT is
  // still that of anticipation.
  MoveCopy_Q_Dump_InOut();
  MoveCopy_Q_Dump_Earliest();
  MoveCopy_Q_Dump_Earl();
  MoveCopy_Q_Final_DataFlow();
  if (traced) dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  return 0;
}

}  // namespace

int MoveCopy_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) { return MoveCopy(minfo, dfa).run(); }

}  // namespace torvane
