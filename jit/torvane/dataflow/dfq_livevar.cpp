// Live variables on quadruples (see dfq_livevar.h): a backward union
// problem over the blocks. A quadruple that may throw inside a try region
// keeps alive what some handler reads; a jsr keeps alive what some
// subroutine reads; a ret keeps everything alive. The two sets come from a
// first run with no exception edges and every jsr keeping everything.
#include "jit/torvane/dataflow/dfq_livevar.h"

#include "jit/torvane/dataflow/flow_sets.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

namespace torvane {
namespace {

// Computes liveness backward over one bit set per block and then writes the result into the blocks
// and operands. run first solves the problem once just to learn what handlers and subroutines
// read, if the method has any, and then solves it again with those two sets in force. init
// condenses a block into gen and kill, iterate hands them to the solver, and final walks the
// quadruples again to place the last-use marks. The sets are shared storage: reached refills them
// for a forward problem of its own, so it has to run after final has copied the liveness results
// out.
class Liveness : FlowSets {
 public:
  Liveness(methodinformation* minfo, dfa_attr* dfa)
      : FlowSets(minfo, livevar_bits(minfo)), minfo_(minfo), dfa_(dfa), only_(dfa && (dfa->flags & DFA_LIVEVAR_ONLY)) {}
  int run();

 private:
  // Slot 0 is the top bit of word 0. Slot 66 lies in word 66 / 64 = 1 at shift 66 % 64 = 2, which
  // gives 0x2000000000000000.
  static uint64_t mask(int i) { return uint64_t(0x8000000000000000ull) >> (i % 64); }
  bool has(const uint64_t* s, int i) const { return s[i / 64] & mask(i); }
  void add(uint64_t* s, int i) const { s[i / 64] |= mask(i); }
  void drop(uint64_t* s, int i) const { s[i / 64] &= ~mask(i); }
  void unite(uint64_t* to, const uint64_t* from) const {
    for (int w = 0; w < words_; ++w) to[w] |= from[w];
  }
  // Counts slots, not values: a live long or double local adds two.
  int count(const uint64_t* s) const {
    int n = 0;
    for (int w = 0; w < words_; ++w) n += __builtin_popcountll(s[w]);
    return n;
  }
  // The bits a unit stands for: none, one, or two.
  int bitsOf(const unit& u, int out[2]) const;
  // init, final and reached skip the same blocks, so a block that fails this test gets no entry or
  // exit sets and no marks.
  bool usable(const bbattribute* bb) const { return bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE); }
  void init();
  void dump() { df_dump_block_sets(minfo_, bits_, sets_); }
  void iterate();
  void final();
  void reached();
  void handlerAndSubroutineSets();

  methodinformation* minfo_;
  dfa_attr* dfa_;
  // With this set, init leaves the statistics and block attributes alone and final stops after
  // copying a block's entry and exit sets.
  bool only_;
  // One union over the method's handlers, so a throwing quadruple in a try region keeps alive what
  // any of them reads, not just the handler that covers it.
  uint64_t* handlerLive_ = nullptr;
  // Full during the preliminary solve, afterwards the union of the subroutines' entry sets.
  uint64_t* jsrLive_ = nullptr;
};

// A local stands for its own number, and a long or double for the next number too. An
// integer-class argument in a register stands for nlocals + register. With 5 locals, a long in
// register 1 gives bits 6 and 7. The result is how many entries of out count; out[1] may be filled
// even when the answer is 1.
int Liveness::bitsOf(const unit& u, int out[2]) const {
  const int nlocals = minfo_->nlocals;
  const uint16_t type = unitType(u);
  if (unitClass(u) == MC_LOCAL) {
    out[0] = u.data;
    out[1] = u.data + 1;
    JIT_CHECK(u.data < bits_);
    if (type == TP_LONG || type == TP_DOUBLE) {
      JIT_CHECK(u.data + 1 < bits_);
      return 2;
    }
    return 1;
  }
  if (unitClass(u) != MC_ARGUMENT) return 0;
  // The low byte is the register number; numbers from 3 up are not tracked and have no bit.
  const int reg = u.data & 0xFF;
  if (reg >= N_PASSED_INT_REG) return 0;
  if (type != TP_INT && type != TP_OBJECT && type != TP_LONG && type != TP_EADDRESS && type != TP_SADDRESS) return 0;
  out[0] = nlocals + reg;
  out[1] = nlocals + reg + 1;
  // A long in register 2 gets one bit, because the bits end at nlocals + 2 and there is no
  // register bit above it.
  return type == TP_LONG && reg <= 1 ? 2 : 1;
}

// Walks a block from its last quadruple to its first, so what is found higher up overrides what
// was found below. A slot is in gen or in kill but not in both: whoever adds it to one removes it
// from the other.
void Liveness::init() {
  jit_method_debug_printf(minfo_, "Entering LiveVar_Q_Init_DataFlow_%c\n", formLetter());
  bool mayThrow = false;
  // These counters are local and are assigned to the method at the end, not added, because init
  // runs twice for a method with handlers or subroutines.
  int invokes = 0, interfaceInvokes = 0;
  for (int b = 1; b <= minfo_->n_bb - 2; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    uint64_t* gen = set(b, kGen);
    uint64_t* kill = set(b, kKill);
    memset(set(b, kIn), 0, size_t(words_) * sizeof(uint64_t));
    memset(gen, 0, size_t(words_) * sizeof(uint64_t));
    memset(kill, 0, size_t(words_) * sizeof(uint64_t));
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const uint32_t opc = Get_OPC(c->op);
      // The whole mask has to be set; a quadruple with just some of the exception-free bits still
      // counts as throwing.
      const bool exceptionFree = (q.flags & QUAD_ALL_EXCEPTION_FREE) == QUAD_ALL_EXCEPTION_FREE;
      if (!only_) {
        if (!exceptionFree) mayThrow = true;
        if (opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE) {
          ++invokes;
          const uint32_t kind = opcodeKind(c->op);
          if (kind == INVOKE_OP_INTERFACE || kind == INVOKE_OP_INTERFACE_QUICK) ++interfaceInvokes;
        }
        if (is_call_quadruple(c)) {
          bb->attr2 |= BBATTR2_HAS_CALL;
          if (opc == OPC_DOP1 && (c->operand == SUBOP_EXP || c->operand == SUBOP_LOG)) bb->attr |= BBATTR_FLAG_1000;
        }
      }
      if (opc == OPC_JSR) {
        for (int w = 0; w < words_; ++w) {
          gen[w] |= jsrLive_[w];
          kill[w] &= ~jsrLive_[w];
        }
      } else if (opc == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_RET) {
        // Slots killed further down count as needed again, so kill is emptied along with filling
        // gen to keep the two disjoint.
        fill(gen);
        memset(kill, 0, size_t(words_) * sizeof(uint64_t));
      }
      int bit[2];
      // The destination goes before the sources, since the walk runs upwards and a quadruple reads
      // before it writes. For local 3 = local 3 + 1, slot 3 first enters kill and is then moved to
      // gen by the source, so it is live on entry.
      for (int k = 0, n = bitsOf(q.destination, bit); k < n; ++k) {
        add(kill, bit[k]);
        drop(gen, bit[k]);
      }
      auto use = [&](const unit& u) {
        for (int k = 0, n = bitsOf(u, bit); k < n; ++k) {
          add(gen, bit[k]);
          drop(kill, bit[k]);
        }
      };
      forEachChainedSource(q, use, true);
      // This comes after the destination was killed: if the quadruple throws, the destination may
      // not have been written, and a handler that reads the slot needs its old value.
      if (inTry && !exceptionFree)
        for (int w = 0; w < words_; ++w) {
          gen[w] |= handlerLive_[w];
          kill[w] &= ~handlerLive_[w];
        }
    }
  }
  if (!only_) {
    if (mayThrow) mb_set_compile_status(minfo_->mb_back_chain, COMPILE_STATUS_MAY_THROW);
    minfo_->n_invoke = invokes;
    minfo_->n_interface_invoke = interfaceInvokes;
  }
  jit_method_debug_printf(minfo_, "Leaving LiveVar_Q_Init_DataFlow_%c\n", formLetter());
}

// The framework's backward union; a block ending in a jsr takes what the
// subroutines need.
void Liveness::iterate() {
  // A private copy of the control block carries this run's jsr set and bit count into the solver,
  // so the caller's structure stays as it was. During the preliminary solve the set passed here is
  // still full.
  dfa_attr live = dfa_ ? *dfa_ : dfa_attr{};
  live.jsr_live = jsrLive_;
  live.nbits_live = bits_;
  df_solve_block_sets_backward(minfo_, &live, bits_, sets_, true);
}

// Replays init's order within a block (jsr or ret, destination, sources, handlers), starting from
// the exit set, so that the live set is exact at each operand. A change to the order in one of the
// two has to be made in the other.
void Liveness::final() {
  jit_method_debug_printf(minfo_, "Entering LiveVar_Q_Final_DataFlow_%c\n", formLetter());
  uint64_t* live = static_cast<uint64_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(words_) * sizeof(uint64_t)));
  for (int b = 1; b <= minfo_->n_bb - 2; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    // The blocks get vectors of their own because the working sets are overwritten by reached.
    bb->entry_live_locals = fresh();
    bb->exit_live_locals = fresh();
    memcpy(bb->entry_live_locals, set(b, kIn), size_t(words_) * sizeof(uint64_t));
    memcpy(bb->exit_live_locals, set(b, kOut), size_t(words_) * sizeof(uint64_t));
    if (only_) continue;
    memcpy(live, set(b, kOut), size_t(words_) * sizeof(uint64_t));
    // The exit set counts as well as the set above each quadruple. With {1} live at the exit, 1 =
    // 2 + 3 drops slot 1 and adds 2 and 3, which makes the greatest number 2.
    int most = count(live);
    const bool inTry = (bb->attr & BBATTR_IN_TRY) != 0;
    for (int j = bb->n_code - 1; j >= 0; --j) {
      codeattribute* c = bb->code[j];
      quadruple& q = c->q;
      if (q.flags & QUAD_REMOVED) continue;
      const uint32_t opc = Get_OPC(c->op);
      if (opc == OPC_JSR) unite(live, jsrLive_);
      else if (opc == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_RET) fill(live);
      int bit[2];
      // Indexed like the bits from bitsOf, so the two halves of a long or double are marked
      // independently.
      const uint16_t marks[2] = {UNIT_LAST_USE, UNIT_LAST_USE_HIGH};
      for (int k = 0, n = bitsOf(q.destination, bit); k < n; ++k) {
        if (has(live, bit[k])) {
          drop(live, bit[k]);
          // Marks are cleared as well as set, because the tag may still carry one from an earlier
          // run.
          q.destination.tag &= uint16_t(~marks[k]);
        } else {
          q.destination.tag |= marks[k];
        }
      }
      auto use = [&](unit& u) {
        for (int k = 0, n = bitsOf(u, bit); k < n; ++k) {
          // Going upwards, the first read met is the last one executed. If a quadruple reads the
          // same slot twice, the source visited first gets the mark and adds the slot to the live
          // set, so the other one does not.
          if (has(live, bit[k])) {
            u.tag &= uint16_t(~marks[k]);
          } else {
            u.tag |= marks[k];
            add(live, bit[k]);
          }
        }
      };
      forEachChainedSource(q, use, true);
      if (inTry && (q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) unite(live, handlerLive_);
      const int now = count(live);
      if (now > most) most = now;
    }
    bb->max_live_locals = int16_t(most);
  }
  jit_method_debug_printf(minfo_, "Leaving LiveVar_Q_Final_DataFlow_%c\n", formLetter());
}

// A forward union problem: a slot is reached at a block's end when a
// definition of it, or the method's entry for an argument, lies on some
// path there. Handler and subroutine entries, blocks after a ret and
// blocks without known predecessors take every slot.
void Liveness::reached() {
  const int n = minfo_->n_bb;
  const bbattribute* entry = minfo_->bb_table[0];
  for (int b = 1; b <= n - 2; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    // Cleared before the usable test, so a skipped block holds null and no vector from an earlier
    // run.
    bb->reached_locals = nullptr;
    if (!usable(bb)) continue;
    // The liveness gen sets are reused for the slots a block defines. There is no kill here: a
    // definition can only add to what has been reached.
    uint64_t* defs = set(b, kGen);
    clear(defs);
    clear(set(b, kIn));
    if (bb->n_bwd_entry == 0) fill(set(b, kIn));
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      if (c->q.flags & QUAD_REMOVED) continue;
      if (Get_OPC(c->op) == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_RET) fill(defs);
      int bit[2];
      for (int k = 0, m = bitsOf(c->q.destination, bit); k < m; ++k) add(defs, bit[k]);
    }
  }
  for (int k = 0; k < entry->n_fwd_entry; ++k) {
    const int b = std::abs(entry->fwd_entry[k]);
    if (b <= 0 || b >= n - 1 || !usable(minfo_->bb_table[b])) continue;
    uint64_t* in = set(b, kIn);
    // The entry block's edge 0 is the method's normal start; the later edges lead to handlers and
    // subroutines.
    if (k > 0) {
      fill(in);
      continue;
    }
    // The arguments are defined at entry (all slots when their count is
    // not known yet).
    const int args = minfo_->mb_back_chain->args_size;
    if (args == 0) fill(in);
    for (int i = 0; i < args && i < minfo_->nlocals; ++i) add(in, i);
  }
  bool changed = true;
  while (changed) {
    changed = false;
    for (int b = 1; b <= n - 2; ++b) {
      bbattribute* bb = minfo_->bb_table[b];
      if (!usable(bb)) continue;
      uint64_t* out = set(b, kOut);
      const uint64_t* in = set(b, kIn);
      const uint64_t* defs = set(b, kGen);
      for (int w = 0; w < words_; ++w) out[w] = in[w] | defs[w];
      for (int k = 0; k < bb->n_fwd_entry; ++k) {
        const int s = std::abs(bb->fwd_entry[k]);
        if (s <= 0 || s >= n - 1 || !usable(minfo_->bb_table[s])) continue;
        uint64_t* next = set(s, kIn);
        for (int w = 0; w < words_; ++w) {
          // Comparing first keeps changed false when a word brings nothing new. Bits are only ever
          // added, so the loop ends.
          if ((next[w] | out[w]) == next[w]) continue;
          next[w] |= out[w];
          changed = true;
        }
      }
    }
  }
  for (int b = 1; b <= n - 2; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!usable(bb)) continue;
    bb->reached_locals = fresh();
    memcpy(bb->reached_locals, set(b, kOut), size_t(words_) * sizeof(uint64_t));
  }
}

// Solves the problem with an empty handler set and a full jsr set, then collects the entry sets of
// the handler and subroutine blocks. The jsr set may not be emptied before iterate has returned,
// because the solver still reads it.
void Liveness::handlerAndSubroutineSets() {
  memset(handlerLive_, 0, size_t(words_) * sizeof(uint64_t));
  fill(jsrLive_);
  init();
  iterate();
  memset(jsrLive_, 0, size_t(words_) * sizeof(uint64_t));
  const bbattribute* entry = minfo_->bb_table[0];
  const char* name = minfo_->mb_back_chain->fb.name;
  for (int k = entry->n_fwd_entry - 1; k >= 1; --k) {
    // A negative entry is a subroutine, a positive one an exception handler; the absolute value is
    // the block number.
    const int e = entry->fwd_entry[k];
    const int h = std::abs(e);
    JIT_CHECK(0 < h && h < minfo_->n_bb);
    if (h >= minfo_->n_bb - 1 || !usable(minfo_->bb_table[h])) continue;
    uint64_t* target = e < 0 ? jsrLive_ : handlerLive_;
    unite(target, set(h, kIn));
    if (words_ == 1) {
      jit_method_debug_printf(minfo_, "%s %s BB:%2d %016llx, %016llx\n", name, e < 0 ? "JSR_B" : "ExceptionHandler_B", h,
                              static_cast<unsigned long long>(target[0]),
                              static_cast<unsigned long long>(set(h, kIn)[0]));
    } else {
      // Vector form: every word of the new set, a comma, every word of IN.
      std::string line = std::string(name) + (e < 0 ? " JSR_V" : " ExceptionHandler_V");
      // The longest piece is a space, sixteen digits and the closing zero, 18 bytes.
      char word[24];
      snprintf(word, sizeof word, " BB:%2d", h);
      line += word;
      auto words = [&](const uint64_t* s) {
        for (int w = 0; w < words_; ++w) {
          snprintf(word, sizeof word, " %016llx", static_cast<unsigned long long>(s[w]));
          line += word;
        }
      };
      words(target);
      line += ",";
      words(set(h, kIn));
      jit_method_debug_printf(minfo_, "%s\n", line.c_str());
    }
  }
  // Wipes the preliminary solution, so the main solve does not start from sets computed with a
  // full jsr set.
  memset(sets_, 0, setBytes());
}

int Liveness::run() {
  JIT_CHECK(Is_quadruple_minfo(minfo_));
  if (setsRefused()) {
    // The attribute makes later calls of LiveVar_Q_DataFlow return at once without trying again.
    minfo_->method_attrib |= MATTR_NO_LIVEVAR;
    return 1;
  }
  allocateSets();
  handlerLive_ = fresh();
  jsrLive_ = fresh();
  if (minfo_->mb_back_chain->exception_table_length > 0 || minfo_->n_jsr_entry > 0) {
    handlerAndSubroutineSets();
    minfo_->handler_live_locals = handlerLive_;
  }
  if (dfa_) {
    // Later users of the control block must read these sets with the bit count stored beside them.
    dfa_->handler_live = handlerLive_;
    dfa_->jsr_live = jsrLive_;
    dfa_->nbits_live = bits_;
  }
  init();
  dump();
  iterate();
  dump();
  final();
  reached();
  return 0;
}

}  // namespace

// With 5 locals the problem has 8 bits: 0 to 4 for the locals and 5 to 7 for the registers.
int livevar_bits(const methodinformation* minfo) { return minfo->nlocals + N_PASSED_INT_REG; }

int LiveVar_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa) {
  // A method given up earlier also answers 0, so a caller that needs the marks has to look at the
  // attribute, not at the result.
  if (minfo->method_attrib & MATTR_NO_LIVEVAR) return 0;
  return Liveness(minfo, dfa).run();
}

}  // namespace torvane
