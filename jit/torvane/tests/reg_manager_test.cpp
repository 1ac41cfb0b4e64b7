// The register manager's records and services: snapshots of the register
// state, the caller-saved registers kept around a call, status words,
// comparisons and searches, and the parallel move of integer registers,
// whose code is run to see every value arrive where it was sent.
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/registers/gen_fp_room.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/patch_sites.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace torvane;

namespace {

oprnd entry(char kind, char type, int32_t offset) { return oprnd{kind, type, 0, offset, nullptr}; }

class RegManagerTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    savedType = gStart.processorType;
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.method_attrib = MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
    st.minfo = &minfo;
    st.md = &md;
    st.BB_tbl = blocks;
    init_reg_manager(&st, minfo.wsid);
  }
  void TearDown() override {
    jit_wmem_destroy(minfo.wsid);
    gStart.processorType = savedType;
  }
  // Gives integer register r the entry and the status bits.
  void holdInt(int r, const oprnd& op, reg_flags flags) {
    st.curr_int_reg[r] = op;
    set_curr_int_reg_flags(&st, r, flags);
  }
  int savedType = 0;
  methodinformation minfo{};
  instgenattribute_md md;
  instgenattribute st;
  bbattribute* blocks[1] = {};
};

constexpr reg_flags kHeld = RF_USED | RF_IN_USE | RF_VALID;

}  // namespace

TEST_F(RegManagerTest, SnapshotsDropStaleStackEntriesAndOwnTheirArrays) {
  holdInt(IREG_EAX, entry(OP_STACK, DATA_INT, 2), RF_USED | RF_VALID);  // no longer in use
  holdInt(IREG_EBX, entry(OP_LOCAL, DATA_INT, 1), kHeld | RF_DIRTY);
  st.int_stack_top = 3;
  st.fp_stack_top = 1;
  register_info* saved = save_register_info(&st);
  // The stale stack copy is gone from the record and from the live state;
  // only its used bit stays.
  EXPECT_EQ(saved->curr_int_reg[IREG_EAX].op_otype, OP_VACANT);
  EXPECT_EQ(st.curr_int_reg[IREG_EAX].op_otype, OP_VACANT);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EAX), RF_USED);
  EXPECT_TRUE(same_oprnd(saved->curr_int_reg[IREG_EBX], entry(OP_LOCAL, DATA_INT, 1)));
  EXPECT_EQ(get_curr_int_reg_flags(saved, IREG_EBX), kHeld | RF_DIRTY);
  EXPECT_EQ(saved->curr_int_reg, saved->storage);

  // A duplicate is a record of its own.
  register_info* copy = duplicate_register_info(&st, saved);
  copy->curr_int_reg[IREG_EBX] = entry(OP_LOCAL, DATA_INT, 9);
  EXPECT_EQ(saved->curr_int_reg[IREG_EBX].op_offset, 1);

  // Clearing the live state keeps the stack tops; restoring takes the
  // record's.
  clear_current_register_info(&st);
  EXPECT_EQ(st.int_stack_top, 3);
  EXPECT_EQ(st.n_int_local, -1);
  st.int_stack_top = 0;
  restore_register_info(&st, saved);
  EXPECT_EQ(st.int_stack_top, 3);
  EXPECT_EQ(st.fp_stack_top, 1);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EBX), kHeld | RF_DIRTY);
  EXPECT_NE(st.curr_int_reg, saved->curr_int_reg);
  EXPECT_TRUE(same_reg_state(&st, saved));

  // The comparison overlooks the used and write-first bits only.
  set_curr_int_reg_flags(&st, IREG_EBX, kHeld | RF_DIRTY | RF_WRITE_FIRST);
  set_curr_int_reg_flags(&st, IREG_EAX, 0);
  EXPECT_TRUE(same_int_reg_state(&st, saved));
  set_curr_int_reg_flags(&st, IREG_EBX, kHeld);
  EXPECT_FALSE(same_int_reg_state(&st, saved));

  clear_register_info(&st, saved);
  EXPECT_EQ(saved->int_stack_top, 3);
  EXPECT_EQ(get_curr_int_reg_flags(saved, IREG_EBX), 0u);
}

TEST_F(RegManagerTest, OnlyComputedValuesInCallerSavedRegistersAreKeptAroundACall) {
  holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 0), kHeld);      // reloadable
  holdInt(IREG_EDX, entry(OP_REGISTER, DATA_INT, 0), kHeld);   // computed
  holdInt(IREG_ECX, entry(OP_REGISTER, DATA_INT, 0), RF_IN_USE);  // not valid
  holdInt(IREG_EBX, entry(OP_REGISTER, DATA_INT, 0), kHeld);   // callee-saved
  uint32_t saved = 0;
  kill_register_info* k = save_kill_registers(&st, &saved);
  EXPECT_EQ(saved, 1u << IREG_EDX);
  EXPECT_EQ(k->init_int_reg, nullptr);
  holdInt(IREG_EDX, vacant_oprnd(), 0);
  restore_kill_registers(&st, k);
  EXPECT_EQ(st.curr_int_reg[IREG_EDX].op_otype, OP_REGISTER);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EDX), kHeld);
  EXPECT_EQ(count_free_int_regs(&st, ALL_INT_REGS), 3);
  EXPECT_EQ(count_free_int_regs(&st, CALLER_SAVED_INT_REGS), 0);
}

TEST_F(RegManagerTest, StackPositionsBitCountsAndSearches) {
  st.hw_fp_stack_bottom = 6;
  st.hw_fp_stack_top = 11;
  EXPECT_EQ(_freg_num(&st, 2), 10);
  EXPECT_EQ(_freg_num(&st, 7), 7);
  for (int slot : {6, 7, 0, 1, 2}) set_curr_fp_reg_flags(&st, slot, RF_IN_USE);
  EXPECT_EQ(count_free_fp_regs(&st, 0xFFFFFFFFu), 3);
  int lowest = -1;
  EXPECT_EQ(count_int_reg_bits(0x7Fu | 0x80u, &lowest), 7);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(count_fp_reg_bits(0xA0u, &lowest), 2);
  EXPECT_EQ(lowest, 5);

  holdInt(IREG_ESI, entry(OP_STACK, DATA_INT, 4), RF_IN_USE);
  holdInt(IREG_EDI, entry(OP_STACK, DATA_INT, 4), kHeld);
  EXPECT_EQ(search_int_reg_of_oprnd(&st, entry(OP_STACK, DATA_INT, 4), 0), IREG_ESI);
  EXPECT_EQ(search_int_reg_of_oprnd(&st, entry(OP_STACK, DATA_INT, 4), 1), IREG_EDI);
  EXPECT_EQ(search_int_reg_of_kind(&st, OP_STACK, 4, 1), IREG_EDI);
  EXPECT_FALSE(int_stack_slot_not_in_reg(&st, 4));
  EXPECT_TRUE(int_stack_slot_not_in_reg(&st, 5));
  EXPECT_EQ(search_int_reg_of_oprnd(&st, entry(OP_STACK, DATA_OBJECT, 4), 0), -1);
}

// The flag accessors take valid register indexes only, readers as well as
// writers: an index past the masks' width ends in the internal error.
TEST_F(RegManagerTest, FlagReadersCheckTheRegisterIndex) {
  struct Case {
    const char* what;
    reg_flags (*get)(const register_state*, int);
    int limit;
  };
  const Case cases[] = {
      {"current int", get_curr_int_reg_flags, NUMBER_OF_INT_REG},
      {"current fp", get_curr_fp_reg_flags, NUMBER_OF_FP_WORK_REG},
      {"initial int", get_init_int_reg_flags, NUMBER_OF_INT_REG},
      {"initial fp", get_init_fp_reg_flags, NUMBER_OF_FP_WORK_REG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.get(&st, c.limit - 1);  // the last valid index reads
    for (const int bad : {-1, c.limit, 32}) EXPECT_DEATH(c.get(&st, bad), "idx_ok") << bad;
  }
}

// The parallel move, run: every register starts with a value of its own,
// the moves run, and each value must have arrived at its destination.
TEST_F(RegManagerTest, ParallelMovesDeliverEveryValue) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // (from, to)
    uint32_t inUse;                           // registers holding a value
    uint32_t lazy;                            // moved registers whose value is not loaded
    int processor;
    int dags;
    std::vector<std::string> listing;  // the emitted instructions, in order
  };
  const Case cases[] = {
      {"chain EAX>EDX>ECX", {{IREG_EAX, IREG_EDX}, {IREG_EDX, IREG_ECX}}, 0x07, 0, PROCESSOR_PENTIUM, 1,
       {"mov ecx, edx", "mov edx, eax"}},
      {"a chain runs into an earlier one", {{IREG_EAX, IREG_ECX}, {IREG_EDX, IREG_EAX}}, 0x07, 0, PROCESSOR_PENTIUM,
       1, {"mov ecx, eax", "mov eax, edx"}},
      {"two-cycle through a free register", {{IREG_EAX, IREG_EBX}, {IREG_EBX, IREG_EAX}}, 0x09, 0, PROCESSOR_PENTIUM,
       1, {"mov edx, ebx", "mov ebx, eax", "mov eax, edx"}},
      {"two-cycle on the Pentium Pro", {{IREG_EAX, IREG_EBX}, {IREG_EBX, IREG_EAX}}, 0x09, 0,
       PROCESSOR_PENTIUM_PRO, 1, {"xchg ebx, eax"}},
      {"seven-cycle without a free register",
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}}, 0x7F, 0, PROCESSOR_PENTIUM, 1,
       {"xchg edi, esi", "xchg esi, ebp", "xchg ebp, ebx", "xchg ebx, ecx", "xchg ecx, edx", "xchg edx, eax"}},
      {"two-cycle with every other register busy", {{IREG_EAX, IREG_EBX}, {IREG_EBX, IREG_EAX}}, 0x7F, 0,
       PROCESSOR_PENTIUM, 1, {"xchg ebx, eax"}},
      {"three-cycle with every other register busy", {{IREG_EAX, IREG_EDX}, {IREG_EDX, IREG_ECX}, {IREG_ECX, IREG_EAX}},
       0x7F, 0, PROCESSOR_PENTIUM, 1, {"xchg ecx, edx", "xchg edx, eax"}},
      {"four-cycle with every other register busy",
       {{IREG_EBX, IREG_ESI}, {IREG_ESI, IREG_EDI}, {IREG_EDI, IREG_EAX}, {IREG_EAX, IREG_EBX}}, 0x7F, 0,
       PROCESSOR_PENTIUM, 1, {"xchg edi, esi", "xchg esi, ebx", "xchg ebx, eax"}},
      {"a cycle of lazy registers emits nothing", {{IREG_ESI, IREG_EDI}, {IREG_EDI, IREG_ESI}}, 0x60, 0x60,
       PROCESSOR_PENTIUM, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gStart.processorType = c.processor;
    clear_current_register_info(&st);
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
      if (is_ireg_in_reg_bit(c.inUse, r))
        holdInt(r, entry(OP_REGISTER, DATA_INT, 100 + r), is_ireg_in_reg_bit(c.lazy, r) ? kHeld | RF_LAZY : kHeld);
    int dest[NUMBER_OF_INT_REG] = {};
    uint32_t moved = 0;
    for (auto [from, to] : c.moves) {
      dest[from] = to;
      moved |= 1u << from;
    }
    register_dags dags;
    ASSERT_EQ(build_register_dags(moved, dest, &dags), c.dags);

    // mov reg, 0x1000 + index for every register; the moves; each
    // register stored to results[index]; ret.
    std::array<uint32_t, NUMBER_OF_INT_REG> results{};
    auto* block = static_cast<uint8_t*>(jit_code_alloc(512));
    ASSERT_NE(block, nullptr);
    {
      code_write_window window(block, 512);
      st.pass = 2;
      st.cp = block;
      for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _gen_move_gr_i4(&st, ireg_to_encoder(r), 0x1000 + r);
      char* traceText = nullptr;
      size_t traceSize = 0;
      FILE* trace = open_memstream(&traceText, &traceSize);
      jit_debug_set_channel(CH_CODE, trace);
      minfo.channels[CH_CODE] = trace;
      uint8_t* movesStart = st.cp;
      move_register_dags(&st, moved, &dags);
      const size_t movesLength = size_t(st.cp - movesStart);
      jit_debug_set_channel(CH_CODE, nullptr);
      minfo.channels[CH_CODE] = nullptr;
      fclose(trace);
      const std::vector<std::string> listing = torvane_test::listedInstructions(std::string(traceText, traceSize));
      free(traceText);
      EXPECT_EQ(listing, c.listing);
      if (c.listing.empty()) {
        EXPECT_EQ(movesLength, 0u);
      }
      for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
        _gen_move_mm_gr(&st, 0, 0, 0, int32_t(uintptr_t(&results[size_t(r)])), ireg_to_encoder(r), SZ_DWORD);
      _gen_ret(&st);
      ASSERT_TRUE(jit_code_seal(block, size_t(st.cp - block)));
    }
    torvane_test_run_code(block);
    jit_code_free(block);
    // A register outside the moves keeps its value and its entry.
    uint32_t written = 0;
    for (auto [from, to] : c.moves) written |= 1u << from | 1u << to;
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
      if (!is_ireg_in_reg_bit(c.inUse, r) || is_ireg_in_reg_bit(written, r)) continue;
      EXPECT_EQ(results[size_t(r)], 0x1000u + uint32_t(r)) << r;
      EXPECT_EQ(st.curr_int_reg[r].op_offset, 100 + r) << r;
    }
    for (auto [from, to] : c.moves) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
      // The entry travels with its value; a lazy register's value is not
      // there to move.
      EXPECT_EQ(st.curr_int_reg[to].op_offset, 100 + from);
      if (!is_ireg_in_reg_bit(c.lazy, from)) {
        EXPECT_EQ(results[size_t(to)], 0x1000u + uint32_t(from));
      }
    }
  }
}

// The dumps as the trace file shows them; nothing at debug level -1.
TEST_F(RegManagerTest, DumpsListUsedRegistersWithTheirStatusAndNextUse) {
  const auto saved = gDebug;
  gDebug.status |= DEBUG_STATUS_REGA;
  gDebug.level = 0;
  minfo.method_attrib = MATTR_NO_LIVEVAR;  // with meantimes
  minfo.nlocals = 3;
  int16_t meantime[3] = {5, 0x7fff, -1};
  int16_t base[3] = {2, 12, 0};
  st.meantime = meantime;
  st.meantime_base = base;
  st.codeattr_idx = 4;
  holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 0), kHeld | RF_DIRTY);
  holdInt(IREG_EDX, entry(OP_LOCAL, DATA_OBJECT, 1), kHeld);
  holdInt(IREG_ECX, entry(OP_STACK, DATA_INT, 2), kHeld | RF_DIRTY);
  st.curr_int_reg[IREG_ECX].op_slot = 6;
  holdInt(IREG_EBX, entry(OP_RAWIMMEDIATE, DATA_INT, 7), RF_IN_USE | RF_VALID);  // not used: not listed
  lvar_entry locals[1] = {{2, 0x1 | 0x10000000, 3, 0}};
  st.int_local_tbl = locals;
  st.n_int_local = 1;
  register_dags dags;
  int dest[NUMBER_OF_INT_REG] = {IREG_EDX, IREG_EAX, IREG_EBX};
  build_register_dags(0x7, dest, &dags);
  uint64_t live[2] = {0x8000000000000001ull, 0x2ull};

  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  dump_int_registers(&st, f);
  dump_int_locals(&st, f);
  dump_meantimes(&st, f);
  int16_t entryMeantimes[3] = {4, -1, 0x7fff};
  bbattribute block{};
  bbattribute* table[1] = {&block};
  bbattribute** blocksBefore = st.BB_tbl;
  st.BB_tbl = table;
  dump_bb_meantime(&st, f, 0);  // no table: nothing
  block.bb_meantime_tbl = entryMeantimes;
  dump_bb_meantime(&st, f, 0);
  st.BB_tbl = blocksBefore;
  dump_register_dags(&st, f, &dags);
  dump_bitset64(&st, f, live, 65);
  gDebug.level = -1;
  dump_int_registers(&st, f);
  fclose(f);
  gDebug = saved;
  EXPECT_EQ(std::string(text, size),
            "======== int register dump ========\n"
            "  ireg[ 0] Uu  v d    : [LI  0]    3\n"
            "  ireg[ 1] Uu  v      : [LO  1] ++++\n"
            "  ireg[ 2] Uu  v d    : [SI 2(6)]\n"
            "======== int local dump ===========\n"
            "N_INT_CACHE_REG=0, N_INT_LOCAL=1\n"
            "  ilocal[ 2] i           R   , count=0x3\n"
            "  MEANTIMES = [(5,2)(+,12)(-,0)]\n"
            "======= BB[ 0] meantime dump ======\n"
            "  local[ 0] : meantime=4\n"
            "  local[ 1] : meantime=-1\n"
            "  local[ 2] : meantime=32767\n"
            "======== register dags dump =======\n"
            "  CYC[ 0] : reg[ 0] => reg[ 1] => reg[ 0]\n"
            "  DAG[ 1] : reg[ 2] => reg[ 3]\n"
            "8000000000000001 0000000000000002 \n");
  free(text);
}

// The generators' operand access, measured in the sizing pass (no code is
// written): where an operand ends up and in which state.
class OperandAccessTest : public RegManagerTest {
 protected:
  void SetUp() override {
    RegManagerTest::SetUp();
    st.pass = 1;
    mb.args_size = 1;
    mb.nlocals = 4;
    st.mb = &mb;
    minfo.mb_back_chain = &mb;
    minfo.nlocals = 4;
    st.lvar_spill_tbl = spill;
    blocks[0] = &block;
    // The sizing pass encodes each instruction into a scratch area, without
    // the scheduler.
    st.cp = scratch;
    st.flags = IATTR_NO_SCHEDULING;
  }
  // The code trace of what `emit` writes in the code pass, into a block
  // of code of its own.
  template <typename F>
  std::string codePassTrace(F&& emit) {
    auto* code = static_cast<uint8_t*>(jit_code_alloc(256));
    EXPECT_NE(code, nullptr);
    if (!code) return std::string();
    char* traceText = nullptr;
    size_t traceSize = 0;
    FILE* trace = open_memstream(&traceText, &traceSize);
    {
      code_write_window window(code, 256);
      st.pass = 2;
      st.cp = code;
      jit_debug_set_channel(CH_CODE, trace);
      minfo.channels[CH_CODE] = trace;
      emit();
      jit_debug_set_channel(CH_CODE, nullptr);
      minfo.channels[CH_CODE] = nullptr;
    }
    fclose(trace);
    jit_code_free(code);
    std::string text(traceText, traceSize);
    free(traceText);
    return text;
  }
  // Block 2 (current) leading to block 1 (target), between block 0 and
  // the exit block; leaveEdge goes back to block 0 alone.
  void enterEdge(bbattribute* target, bbattribute* curr) {
    edge[0] = &block;
    edge[1] = target;
    edge[2] = curr;
    edge[3] = &block;
    st.BB_tbl = edge;
    minfo.n_bb = 4;
    st.curr_bbidx = 2;
  }
  void leaveEdge() {
    st.curr_bbidx = 0;
    st.BB_tbl = blocks;
  }
  // Block 1, the target, between block 0 and block 2, with `entries`
  // predecessors.
  void successorTable(bbattribute& succ, bbattribute* (&table)[3], int entries) {
    succ.n_bwd_entry = entries;
    table[0] = &block;
    table[1] = &succ;
    table[2] = &block;
    st.BB_tbl = table;
    minfo.n_bb = 3;
  }
  // The register manager's trace (level 40) of what `run` does in the
  // sizing pass, which writes its lines too.
  template <typename F>
  std::string sizingPassTrace(F&& run) {
    const auto saved = gDebug;
    gDebug.level = 40;
    gDebug.status |= DEBUG_STATUS_REGA;
    gDebug.passLimit = 1;
    char* traceText = nullptr;
    size_t traceSize = 0;
    FILE* trace = open_memstream(&traceText, &traceSize);
    minfo.channels[CH_CODE] = trace;
    run();
    minfo.channels[CH_CODE] = nullptr;
    fclose(trace);
    gDebug = saved;
    std::string text(traceText, traceSize);
    free(traceText);
    return text;
  }
  uint8_t scratch[64]{};
  jvm::methodblock mb{};
  bbattribute block{};
  bbattribute* edge[4] = {};
  instgenattribute::lvar_spill spill[4]{};
};

TEST_F(OperandAccessTest, IntegerOperandsFindTheirRegistersAndStates) {
  // A new stack entry as a destination: a dirty entry, the top raised.
  st.int_stack_top = 2;
  const oprnd top = entry(OP_STACK, DATA_INT, 2);
  const int r = _get_rd_int_oprnd(&st, top, 1, -1);
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[r], top));
  EXPECT_EQ(st.int_stack_top, 3);
  EXPECT_EQ(get_curr_int_reg_flags(&st, r) & (RF_DIRTY | RF_HOT | RF_VALID), RF_DIRTY | RF_HOT | RF_VALID);
  _free_int_reg(&st, r, 0, 0, 1);
  EXPECT_FALSE(get_curr_int_reg_flags(&st, r) & RF_HOT);
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[r], top)) << "freeing keeps the value";
  _free_int_reg(&st, r, 1, ALL_INT_REGS, 0);
  EXPECT_EQ(st.curr_int_reg[r].op_otype, OP_VACANT);

  // A constant held by a hot register outside the wanted set is copied and
  // stays where it was.
  const oprnd seven = entry(OP_RAWIMMEDIATE, DATA_INT, 7);
  holdInt(IREG_ESI, seven, kHeld | RF_HOT | RF_REMAT);
  const int eax = _set_rd_int_oprnd(&st, seven, 1u << IREG_EAX, 0, 0);
  EXPECT_EQ(eax, IREG_EAX);
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EAX], seven));
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_ESI], seven));

  // A cached constant asked for as a work register becomes one in place.
  _free_int_reg(&st, IREG_ESI, 0, 0, 1);
  const int w = get_wt_int_oprnd(&st, seven, 0, 1);
  EXPECT_EQ(st.curr_int_reg[w].op_otype, OP_REGISTER);
  _free_int_reg(&st, w, 0, 0, 1);
  EXPECT_EQ(st.curr_int_reg[w].op_otype, OP_VACANT) << "a freed work register holds nothing";

  // A value associated with a local is dirty until stored. A write-through
  // local (no liveness: every local) is stored at once only in a block of
  // a try range, or when the caller asks.
  const oprnd local = entry(OP_LOCAL, DATA_INT, 2);
  const int lr = _alloc_int_reg(&st, ALL_INT_REGS, 0);
  bbattribute body{};
  bbattribute* table[2] = {&block, &body};
  st.BB_tbl = table;
  st.curr_bbidx = 1;
  const struct {
    const char* name;
    uint32_t liveness;  // the method attribute bit
    uint32_t blockAttr;
    int writeThru;
    bool dirty;
  } cases[] = {
      {"with liveness, in a try range", 0, BBATTR_IN_TRY, 0, true},
      {"every local written through, outside a try range", MATTR_NO_LIVEVAR, 0, 0, true},
      {"every local written through, in a try range", MATTR_NO_LIVEVAR, BBATTR_IN_TRY, 0, false},
      {"asked by the caller", 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    minfo.method_attrib = (minfo.method_attrib & ~MATTR_NO_LIVEVAR) | c.liveness;
    body.attr = c.blockAttr;
    set_curr_int_reg_flags(&st, lr, get_curr_int_reg_flags(&st, lr) | RF_HOT);
    _assoc_int_oprnd(&st, local, lr, c.writeThru, 0);
    EXPECT_EQ((get_curr_int_reg_flags(&st, lr) & RF_DIRTY) != 0, c.dirty);
  }
  minfo.method_attrib |= MATTR_NO_LIVEVAR;
  st.BB_tbl = blocks;
  st.curr_bbidx = 0;
}

// The code trace names each access with its own values; a read of a local
// whose colour shares no register with the set asked for is noted.
TEST_F(OperandAccessTest, TheTraceShowsEachAccessAndAColourOutsideTheSetAskedFor) {
  char name[] = "C", method[] = "m", signature[] = "()V";
  jvm::ClassClass cb{};
  cb.name = name;
  mb.fb.clazz = &cb;
  mb.fb.name = method;
  mb.fb.signature = signature;
  st.curr_bbidx = 0;
  st.codeattr_idx = 5;
  unit coloured{};
  coloured.byte1 = 1u << IREG_ECX;
  oprnd local = entry(OP_LOCAL, DATA_INT, 2);
  local.op_dunit = &coloured;
  const std::string trace = sizingPassTrace([&] {
    const int r = _set_rd_int_oprnd(&st, local, 1u << IREG_EAX, 0x2, 0);
    _free_int_reg(&st, r, 0, 0, 1);
    const int w = set_wt_int_oprnd(&st, entry(OP_RAWIMMEDIATE, DATA_INT, 9), 1u << IREG_EDX, 0, 0, 1);
    _free_int_reg(&st, w, 0, 0, 1);
  });
  for (const char* line : {"REG: _set_rd_int_oprnd, op=[LI  2], reg_bit=0x1, non_escape_regs=0x2, is_dest=0\n",
                           "C.m()V (0,5) : WRONG COLOR! lvidx=2, color=4, request=1\n",
                           "REG: _set_rd_int_oprnd, returns ireg[ 0]\n",
                           "REG: _free_int_reg, ireg[ 0], invalidate=0, invalid_regs=0, spill=1\n",
                           "REG: set_wt_int_oprnd, op=[CI  9], reg_bit=0x2, non_escape_regs=0x0, is_dest=0, as_work=1\n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(trace.find(line), std::string::npos) << trace;
  }
}

// A work copy of a stack entry held outside the set asked for: the entry
// itself moves into the set even from a hot register; with no room the
// victim is exchanged with it unless the victim holds a local, which is
// written back instead.
TEST_F(OperandAccessTest, AWorkStackEntryOutsideTheSetMovesIntoIt) {
  const oprnd s0 = entry(OP_STACK, DATA_INT, 0), s1 = entry(OP_STACK, DATA_INT, 1),
               local = entry(OP_LOCAL, DATA_INT, 1);
  const struct {
    const char* name;
    oprnd inEax;  // vacant: EAX free
    bool othersFull;
    oprnd esiAfter;
  } cases[] = {
      {"a free register of the set", vacant_oprnd(), false, vacant_oprnd()},
      {"no refuge, a stack entry exchanged", s1, true, s1},
      {"no refuge, a local written back", local, true, vacant_oprnd()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    init_reg_manager(&st, minfo.wsid);
    st.int_stack_top = 2;
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
      if (c.othersFull && r != IREG_EAX && r != IREG_ESI) holdInt(r, entry(OP_LOCAL, DATA_INT, 2 + r), kHeld | RF_HOT);
    if (c.inEax.op_otype != OP_VACANT) holdInt(IREG_EAX, c.inEax, kHeld);
    holdInt(IREG_ESI, s0, kHeld | RF_HOT);
    std::string trace = sizingPassTrace([&] {
      EXPECT_EQ(set_wt_int_oprnd(&st, s0, 1u << IREG_EAX, 0, 0, 1), IREG_EAX);
    });
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EAX], s0));
    EXPECT_EQ(st.curr_int_reg[IREG_ESI].op_otype, c.esiAfter.op_otype);
    EXPECT_EQ(st.curr_int_reg[IREG_ESI].op_offset, c.esiAfter.op_offset);
    EXPECT_EQ(trace.find("REG: _set_rd_int_oprnd"), std::string::npos) << "no nested access lines\n" << trace;
  }
}

// A work copy of a local not in a register: with two registers free the
// local is loaded once, the register it was loaded into is handed out and
// a clean copy stays cached, so the next read loads nothing; with one free
// register the local stays only in memory.
TEST_F(OperandAccessTest, AWorkCopyKeepsTheLocalCachedWhenTwoRegistersAreFree) {
  const struct {
    int freeRegs;
    bool cached;
  } cases[] = {{1, false}, {2, true}, {NUMBER_OF_INT_REG, true}};
  const oprnd local = entry(OP_LOCAL, DATA_INT, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeRegs);
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
      if (r < NUMBER_OF_INT_REG - c.freeRegs)
        holdInt(r, entry(OP_LOCAL, DATA_INT, 10 + r), kHeld);
      else
        holdInt(r, vacant_oprnd(), 0);
    }
    int w = -1, copy = -1, r = -1;
    const std::string workTrace = sizingPassTrace([&] {
      w = get_wt_int_oprnd(&st, local, 0, 1);
      copy = search_int_reg_of_oprnd(&st, local, 0);
      _free_int_reg(&st, w, 0, 0, 1);
    });
    EXPECT_EQ(st.curr_int_reg[w].op_otype, OP_VACANT) << "the work register was handed out";
    const std::string trace = workTrace + sizingPassTrace([&] {
      r = _get_rd_int_oprnd(&st, local, 0, -1);
      _free_int_reg(&st, r, 0, 0, 1);
    });
    const std::string before = "REG: _load_int_oprnd";
    const size_t loads = torvane_test::occurrences(trace, before);
    EXPECT_NE(workTrace.find(before), std::string::npos) << trace;
    if (c.cached) {
      ASSERT_GE(copy, 0) << trace;
      EXPECT_NE(copy, w);
      EXPECT_EQ(get_curr_int_reg_flags(&st, copy) & (RF_VALID | RF_DIRTY), RF_VALID) << "a clean copy";
      EXPECT_EQ(r, copy) << "the read finds the copy";
      EXPECT_EQ(loads, 1u) << trace;
    } else {
      EXPECT_LT(copy, 0);
      EXPECT_EQ(loads, 2u) << trace;
    }
  }
}

// The integer work form and the x87 read begin with their register dumps,
// ahead of anything they look up or emit.
TEST_F(OperandAccessTest, TheWorkFormAndTheX87ReadBeginWithTheirDumps) {
  const std::string trace = sizingPassTrace([&] {
    const int w = get_wt_int_oprnd(&st, entry(OP_LOCAL, DATA_INT, 1), 0, 1);
    _free_int_reg(&st, w, 0, 0, 1);
    _get_rd_fp_oprnd(&st, entry(OP_LOCAL, DATA_DOUBLE, 2), 0, -1);
  });
  for (const char* begins : {"REG: get_wt_int_oprnd, op=[LI  1], is_dest=0, as_work=1\n"
                             "======== int register dump ========\n",
                             "REG: _get_rd_fp_oprnd, op=[LD  2], pref_regs=ffffffff, is_dest=0\n"
                             "======== fp register dump =========\n"}) {
    SCOPED_TRACE(begins);
    EXPECT_NE(trace.find(begins), std::string::npos) << trace;
  }
}

// What the operand accesses cannot serve stops with the stated text: a
// stack entry no register holds has no load, so the work forms stop on it
// as the read does instead of handing out a register without its value.
TEST_F(OperandAccessTest, AccessesThatCannotBeServedStopWithTheirTexts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const oprnd spilled = entry(OP_STACK, DATA_INT, 3);  // entries from 3 up live in memory
  const oprnd beyond = entry(OP_STACK, DATA_INT, 6);
  st.int_stack_top = 4;
  EXPECT_DEATH(get_wt_int_oprnd(&st, spilled, 0, 1), "assertion '0' failed");
  EXPECT_DEATH(set_wt_int_oprnd(&st, spilled, 1u << IREG_EAX, 0, 0, 1), "assertion '0' failed");
  EXPECT_DEATH(_get_rd_int_oprnd(&st, spilled, 0, -1), "assertion '0' failed");
  EXPECT_DEATH(get_wt_int_oprnd(&st, beyond, 1, 1), "assertion 'int_stack_is_live\\(op_offset\\(op\\)\\)' failed");
  EXPECT_DEATH(_set_rd_int_oprnd(&st, spilled, 0, 0, 1), "assertion 'reg_bit_ok\\(reg_bit\\)' failed");
  EXPECT_DEATH(set_wt_int_oprnd(&st, spilled, 0, 0, 1, 1), "assertion 'reg_bit_ok\\(reg_bit\\)' failed");
  st.int_stack_top = 0;

  // x87: the bounds, and a spilled entry that is not next to the stack.
  st.fp_stack_top = 6;
  const struct {
    int bottom, top;
    const char* text;
  } bounds[] = {
      {2, 1, "assertion '\\(0 <= N_FREE_HW_FP_STACK\\) && \\(N_FREE_HW_FP_STACK <= NUMBER_OF_FP_WORK_REG\\)' failed"},
      {-1, 0, "assertion '\\(0 <= HW_FP_STACK_BOTTOM\\) && \\(HW_FP_STACK_BOTTOM <= HW_FP_STACK_TOP\\)' failed"},
  };
  for (const auto& b : bounds) {
    st.hw_fp_stack_bottom = b.bottom;
    st.hw_fp_stack_top = b.top;
    EXPECT_DEATH(_get_rd_fp_oprnd(&st, entry(OP_LOCAL, DATA_DOUBLE, 1), 0, -1), b.text);
  }
  st.hw_fp_stack_bottom = 2;
  st.hw_fp_stack_top = 3;
  for (int p = 2; p < 3; ++p) {
    st.curr_fp_reg[p] = oprnd{OP_STACK, DATA_DOUBLE, 0, p, nullptr};
    set_curr_fp_reg_flags(&st, p, kHeld);
  }
  st.n_fp_cache_reg = 0;
  EXPECT_DEATH(_get_rd_fp_oprnd(&st, entry(OP_STACK, DATA_DOUBLE, 5), 0, -1),
               "assertion '\\(\\(op_offset\\(op\\) \\+ N_FP_CACHE_REG\\) == HW_FP_STACK_TOP\\) \\|\\| "
               "\\(\\(op_offset\\(op\\) \\+ N_FP_CACHE_REG\\) == \\(HW_FP_STACK_BOTTOM - 1\\)\\)' failed");
  st.n_fp_cache_reg = 1;
  EXPECT_DEATH(get_wt_fp_oprnd(&st, entry(OP_STACK, DATA_DOUBLE, 0), 0),
               "assertion '\\(op_offset\\(op\\) \\+ N_FP_CACHE_REG\\) == HW_FP_STACK_TOP' failed");
  st.n_fp_cache_reg = 0;
  st.fp_stack_top = st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
}

// A link never leaves more than one word pushed.
TEST_F(OperandAccessTest, AStackPointerOffsetAboveFourAtALinkStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  reset_sp_offset(&st, 4);
  EXPECT_EQ(md.current_sp_offset, 4);
  EXPECT_DEATH(reset_sp_offset(&st, 8), "assertion 'current_sp_offset_ia_md\\(\\(inst_attr\\)\\) <= 4' failed");
  reset_sp_offset(&st, 0);
}

TEST_F(OperandAccessTest, AnX87LocalBecomesANewStackEntryAndAnEmptyCacheEnds) {
  // With cache registers counted and an empty x87 stack the read ends (no
  // refill loop) with the local pushed as operand-stack entry 0.
  st.n_fp_cache_reg = 1;
  const oprnd local = entry(OP_LOCAL, DATA_DOUBLE, 1);
  const int p = _get_rd_fp_oprnd(&st, local, 0, -1);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(st.fp_stack_top, 1);
  EXPECT_EQ(st.hw_fp_stack_top, 1);
  EXPECT_EQ(st.curr_fp_reg[0].op_otype, OP_STACK);
  EXPECT_EQ(st.curr_fp_reg[0].op_offset, 0);
  // A copy of that entry on a new top is a second entry.
  const int q = get_wt_fp_oprnd(&st, entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 1), 0);
  EXPECT_EQ(q, 1);
  EXPECT_EQ(st.fp_stack_top, 2);
  // Only the top leaves: freeing the position below it is a fault of the
  // caller, not a silent vacancy under a live top.
  EXPECT_DEATH(_free_fp_reg(&st, p, 0, 0, 1), "position == st->hw_fp_stack_top - 1");
  _free_fp_reg(&st, q, 0, 0, 1);
  EXPECT_EQ(st.hw_fp_stack_top, 1);
}

// A spilled x87 stack entry comes back from the machine stack's top and
// leaves it: onto a new top when it belongs directly above the x87 stack,
// stored under the bottom when it belongs directly below it.
TEST_F(OperandAccessTest, ASpilledX87EntryComesBackFromTheMachineStacksTopAboveOrBelow) {
  st.pass = 2;  // the slots of the code pass
  int vindex = 0;
  while (stack_slot_c_ofst(&st, vindex, 1) + 8 > 0) ++vindex;
  const int32_t slot = stack_slot_c_ofst(&st, vindex, 1);
  struct Case {
    int offset;  // the entry's operand-stack depth; the x87 stack holds depths 1 and 2
    std::vector<std::string> want;
    int bottomAfter, topAfter;
  } cases[] = {
      {3, {"fld real8 ptr [esp]", "add esp, 08h"}, 1, 4},
      {0, {"fld real8 ptr [esp]", "add esp, 08h", "fstp ST(3)"}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    st.n_fp_cache_reg = 0;
    st.fp_stack_top = 4;
    st.hw_fp_stack_bottom = 1;
    st.hw_fp_stack_top = 3;
    for (int p = 1; p < 3; ++p) {
      st.curr_fp_reg[p] = oprnd{OP_STACK, DATA_DOUBLE, 0, p, nullptr};
      set_curr_fp_reg_flags(&st, p, kHeld);
    }
    md.current_sp_offset = int16_t(slot);
    const oprnd op{OP_STACK, DATA_DOUBLE, uint16_t(vindex), c.offset, nullptr};
    int p = -1;
    const std::string text = codePassTrace([&] { p = _get_rd_fp_oprnd(&st, op, 0, -1); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.want) << text;
    EXPECT_EQ(p, c.offset);
    EXPECT_EQ(st.hw_fp_stack_bottom, c.bottomAfter);
    EXPECT_EQ(st.hw_fp_stack_top, c.topAfter);
    EXPECT_EQ(md.current_sp_offset, slot + 8) << "the slot is released";
    EXPECT_TRUE(same_oprnd(st.curr_fp_reg[p % 8], op));
    for (int r = 0; r < 8; ++r) {
      st.curr_fp_reg[r] = oprnd{OP_VACANT, 0, 0, -1, nullptr};
      set_curr_fp_reg_flags(&st, r, 0);
    }
  }
  st.fp_stack_top = st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
  md.current_sp_offset = 0;
}

// A copy between x87 positions: onto the new top by fld ST(i), counted
// against the stack before the push, or from the top into a lower
// position by fst ST(i).
TEST_F(OperandAccessTest, AnX87CopyLoadsTheNewTopOrStoresTheTop) {
  st.hw_fp_stack_bottom = 0;
  st.hw_fp_stack_top = 3;
  // The sizing pass encodes each instruction at the start of the scratch
  // area.
  EXPECT_EQ(gen_fst_freg(&st, 2, 0), 2);
  EXPECT_EQ(scratch[0], 0xD9);  // fld ST(1)
  EXPECT_EQ(scratch[1], 0xC1);
  EXPECT_EQ(gen_fst_freg(&st, 0, 2), 2);
  EXPECT_EQ(scratch[0], 0xDD);  // fst ST(2)
  EXPECT_EQ(scratch[1], 0xD2);
}

// A literal loads its value: a raw immediate is the value, the others hold
// the address of theirs (a zero still becomes xor).
TEST_F(OperandAccessTest, ALiteralLoadsItsValueNotItsAddress) {
  static const int32_t words[2] = {0x12345678, 0};
  const oprnd cases[] = {{OP_RAWIMMEDIATE, DATA_INT, 0, 0x12345678, nullptr},
                         {OP_MEMIMMEDIATE_X, DATA_INT, 0, int32_t(uintptr_t(&words[0])), nullptr},
                         {OP_MEMIMMEDIATE_Y, DATA_INT, 0, int32_t(uintptr_t(&words[1])), nullptr}};
  for (const oprnd& op : cases) {
    SCOPED_TRACE(op.op_otype);
    std::fill(std::begin(scratch), std::end(scratch), 0);
    _load_int_oprnd(&st, 0, op);
    if (op.op_otype == OP_MEMIMMEDIATE_Y) {
      EXPECT_EQ(scratch[1], 0xC0);  // xor eax, eax
      continue;
    }
    int32_t imm;
    memcpy(&imm, scratch + 1, 4);
    EXPECT_EQ(scratch[0], 0xB8);  // mov eax, imm32
    EXPECT_EQ(imm, 0x12345678);
  }
}

// Room on a full x87 stack of eight cached locals (position p holds local
// p): which register would be given up, asked without changing anything.
class FpRoomTest : public OperandAccessTest {
 protected:
  void SetUp() override {
    OperandAccessTest::SetUp();
    minfo.nlocals = 8;
    mb.nlocals = 8;
    minfo.method_attrib &= ~MATTR_NO_MEANTIME;
    st.meantime = meantime;
    st.meantime_base = base;
    st.hw_fp_stack_bottom = 0;
    st.hw_fp_stack_top = 8;
    for (int p = 0; p < 8; ++p) {
      st.curr_fp_reg[p] = entry(OP_LOCAL, DATA_DOUBLE, p);
      set_curr_fp_reg_flags(&st, p, kHeld);
      meantime[p] = 2;
    }
  }
  int16_t meantime[8]{};
  int16_t base[8]{};
};

TEST_F(FpRoomTest, TheLocalUsedFarthestAheadOrOneWithoutAValueGivesWay) {
  // Farthest next use: local 3 (ties go to the position nearer the top).
  meantime[3] = 50;
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), 3);
  meantime[5] = 50;
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), 5);
  // A register without a valid value goes first.
  set_curr_fp_reg_flags(&st, 6, RF_USED | RF_IN_USE);
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), 6);
  // Asking changed nothing.
  EXPECT_EQ(st.hw_fp_stack_top, 8);
  EXPECT_TRUE(same_oprnd(st.curr_fp_reg[6], entry(OP_LOCAL, DATA_DOUBLE, 6)));
  // Nothing to do: an operand already cached, or a free register.
  const oprnd cached = entry(OP_LOCAL, DATA_DOUBLE, 4);
  EXPECT_EQ(make_fp_stack_room(&st, &cached, 1), -1);
  st.hw_fp_stack_bottom = 1;
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), -1);
  // Without next-use distances the deepest run of cached locals gives way.
  st.hw_fp_stack_bottom = 0;
  minfo.method_attrib |= MATTR_NO_MEANTIME;
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), 0);
  // Pops never go below the bottom.
  st.hw_fp_stack_bottom = 1;
  pop_fp_stack_entries(&st, 20);
  EXPECT_EQ(st.hw_fp_stack_top, st.hw_fp_stack_bottom);
}

// A register taken on a full stack: the local used farthest ahead gives
// its register up, every other stays cached, and the new register is the
// top.
TEST_F(FpRoomTest, ARegisterTakenOnAFullStackEvictsTheLocalUsedFarthestAhead) {
  meantime[3] = 50;
  const int p = alloc_fp_reg_room(&st, ~0u);
  EXPECT_EQ(p, st.hw_fp_stack_top - 1);
  EXPECT_EQ(st.hw_fp_stack_top - st.hw_fp_stack_bottom, 8);
  for (int local = 0; local < 8; ++local) {
    SCOPED_TRACE(local);
    EXPECT_EQ(fp_local_stack_pos(&st, entry(OP_LOCAL, DATA_DOUBLE, local)) >= 0, local != 3);
  }
}

// Without next-use distances and the top register holding an associated
// value, no local qualifies: asked, there is no victim; making room gives
// up the register the walk stopped at, the top.
TEST_F(FpRoomTest, WithoutDistancesAnAssociatedTopLeavesNoVictimButRoomIsMade) {
  minfo.method_attrib |= MATTR_NO_MEANTIME;
  set_curr_fp_reg_flags(&st, 7, reg_flags(kHeld | RF_SPARE_A));
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 1), -1);
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 2), -1);
  EXPECT_EQ(st.hw_fp_stack_top, 8);
  EXPECT_EQ(make_fp_stack_room(&st, nullptr, 0), 7);
  EXPECT_EQ(st.hw_fp_stack_top, 7);
}

// One value as both sources of a shift or a division (as copy propagation
// may leave it): the count or the dividend is a copy, and the result
// lands in the target.
TEST_F(OperandAccessTest, OneValueAsBothSourcesOfAShiftOrADivision) {
  codeattribute quad{};
  codeattribute* slot = &quad;
  struct Case {
    int op;
    int resultReg;  // -1: any
  } cases[] = {{14, -1}, {16, -1}, {12, IREG_EAX}, {13, IREG_EDX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    oprnd x = entry(OP_LOCAL, DATA_INT, 1), x2 = x, t = entry(OP_LOCAL, DATA_INT, 2);
    ASSERT_EQ(gen_iop2_checked(&st, c.op, &t, &x, &x2, &slot), QUAD_GENERATED);
    const int r = search_int_reg_of_oprnd(&st, t, 0);
    ASSERT_GE(r, 0);
    if (c.resultReg >= 0) {
      EXPECT_EQ(r, c.resultReg);
    }
    EXPECT_EQ(st.curr_int_reg_status.hot, 0u) << "every register released";
  }
}

// The change of the integer registers on an edge to a block whose record is
// fixed: a register loaded lazily just before the change (the caller's mask)
// whose value moves to another register still receives the operand the
// target wants in it, loaded after the move.
TEST_F(OperandAccessTest, AChangeLoadsWhatTheTargetWantsInARegisterWhoseLazyValueMoved) {
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1), two = entry(OP_LOCAL, DATA_INT, 2);
  struct Case {
    const char* name;
    uint32_t lazyLoaded;  // the caller's mask
    std::vector<std::string> listing;
  } cases[] = {
      // EBX's local 2 goes to EBP, then EBX takes local 1.
      {"moved away", 1u << IREG_EBX, {"mov ebp, ebx", "mov ebx, [esp-04h]"}},
      {"no lazy load", 0, {"mov ebp, ebx", "mov ebx, [esp-04h]"}},
  };
  // Locals past the argument take frame slots of their own.
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  // The successor, block 1, has two predecessors.
  bbattribute succ{};
  bbattribute* table[3];
  successorTable(succ, table, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    holdInt(IREG_EBX, two, kHeld);
    register_info* target = allocate_register_info(&st);
    target->curr_int_reg[IREG_EBP] = two;
    set_curr_int_reg_flags(target, IREG_EBP, kHeld);
    target->curr_int_reg[IREG_EBX] = one;
    set_curr_int_reg_flags(target, IREG_EBX, kHeld);

    // The code pass writes the listing.
    const std::string text = codePassTrace([&] { gen_change_int_registers(&st, target, 1, 1, 1, c.lazyLoaded); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.listing) << text;
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], one));
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBP], two));
    free_register_info(&st, target);
  }
  st.BB_tbl = blocks;
}

// At a block boundary where the target keeps every register busy, a cycle
// of two, three or four registers rotates by exchanges: the registers
// staying in place (a clean local, a dirty one, computed values) are
// neither stored, pushed nor reloaded, and keep their state.
TEST_F(OperandAccessTest, ACycleAmongBusyRegistersAtABoundaryRotatesByExchanges) {
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  struct Case {
    const char* name;
    std::vector<int> cycle;  // each register's value goes to the next one's
    std::vector<std::string> listing;
  } cases[] = {
      {"two", {IREG_EAX, IREG_EBX}, {"xchg ebx, eax"}},
      {"three", {IREG_EAX, IREG_EDX, IREG_ECX}, {"xchg ecx, edx", "xchg edx, eax"}},
      {"four", {IREG_EBX, IREG_ESI, IREG_EDI, IREG_EAX}, {"xchg edi, esi", "xchg esi, ebx", "xchg ebx, eax"}},
  };
  bbattribute succ{};
  bbattribute* table[3];
  successorTable(succ, table, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    register_info* target = allocate_register_info(&st);
    uint32_t inCycle = 0;
    for (int r : c.cycle) inCycle |= 1u << r;
    int placed = 0;
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
      if (is_ireg_in_reg_bit(inCycle, r)) continue;
      // The first two staying registers hold locals 1 (clean) and 2 (dirty).
      const oprnd e = placed < 2 ? entry(OP_LOCAL, DATA_INT, 1 + placed) : entry(OP_REGISTER, DATA_INT, 100 + r);
      const reg_flags f = placed == 1 ? kHeld | RF_DIRTY : kHeld;
      ++placed;
      holdInt(r, e, f);
      target->curr_int_reg[r] = e;
      set_curr_int_reg_flags(target, r, f);
    }
    for (size_t k = 0; k < c.cycle.size(); ++k) {
      const int from = c.cycle[k], to = c.cycle[(k + 1) % c.cycle.size()];
      holdInt(from, entry(OP_REGISTER, DATA_INT, 100 + from), kHeld);
      target->curr_int_reg[to] = entry(OP_REGISTER, DATA_INT, 100 + from);
      set_curr_int_reg_flags(target, to, kHeld);
    }
    oprnd before[NUMBER_OF_INT_REG];
    reg_flags flags[NUMBER_OF_INT_REG];
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
      before[r] = target->curr_int_reg[r];
      flags[r] = get_curr_int_reg_flags(target, r);
    }
    const std::string text = codePassTrace([&] { gen_change_int_registers(&st, target, 1, 1, 1, 0); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.listing) << text;
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
      EXPECT_TRUE(same_oprnd(st.curr_int_reg[r], before[r])) << r;
      EXPECT_EQ(get_curr_int_reg_flags(&st, r) & (RF_IN_USE | RF_DIRTY), flags[r] & (RF_IN_USE | RF_DIRTY)) << r;
    }
    free_register_info(&st, target);
  }
  st.BB_tbl = blocks;
}

// At a block boundary a dirty value the target wants clean is stored,
// unless the target is the not yet generated block it alone enters: then
// its record takes the value as dirty (and as loaded). A target expecting
// a lazy register whose value is here need not load it any more.
TEST_F(OperandAccessTest, AChangeHandsDirtinessToTheSingleEntryTargetItAloneEnters) {
  const oprnd two = entry(OP_LOCAL, DATA_INT, 2), three = entry(OP_LOCAL, DATA_INT, 3);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  struct Case {
    const char* name;
    int predecessors;
    uint32_t generated;
    int atBoundary;
    std::vector<std::string> listing;
    bool targetDirty;
  } cases[] = {
      {"a single entry not generated yet", 1, 0, 1, {}, true},
      {"two entries", 2, 0, 1, {"mov [esp-08h], ebx"}, false},
      {"already generated", 1, BBATTR_GENERATED, 1, {"mov [esp-08h], ebx"}, false},
      {"inside a block", 1, 0, 0, {"mov [esp-08h], ebx"}, false},
  };
  bbattribute succ{};
  bbattribute* table[3] = {&block, &succ, &block};
  st.BB_tbl = table;
  minfo.n_bb = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    succ.n_bwd_entry = c.predecessors;
    succ.attr = c.generated;
    clear_current_register_info(&st);
    holdInt(IREG_EBX, two, kHeld | RF_DIRTY);
    holdInt(IREG_ESI, three, kHeld);
    register_info* target = allocate_register_info(&st);
    target->curr_int_reg[IREG_EBX] = two;
    set_curr_int_reg_flags(target, IREG_EBX, kHeld);
    set_init_int_reg_flags(target, IREG_EBX, kHeld | RF_LAZY);
    // (A target of several entries never waits for a value its
    // predecessor holds: that is an internal error.)
    const reg_flags lazy = c.atBoundary && c.predecessors > 1 ? reg_flags(0) : reg_flags(RF_LAZY);
    target->curr_int_reg[IREG_ESI] = three;
    set_curr_int_reg_flags(target, IREG_ESI, kHeld | lazy);
    set_init_int_reg_flags(target, IREG_ESI, kHeld | lazy);

    st.codeattr_idx = 4;
    const std::string text =
        codePassTrace([&] { gen_change_int_registers(&st, target, c.atBoundary, 2, c.atBoundary ? 1 : -1, 0); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.listing) << text;
    EXPECT_EQ(st.codeattr_idx, 4);
    const reg_flags f = get_curr_int_reg_flags(target, IREG_EBX);
    const reg_flags fi = get_init_int_reg_flags(target, IREG_EBX);
    EXPECT_EQ((f & RF_DIRTY) != 0, c.targetDirty);
    EXPECT_EQ((fi & RF_DIRTY) != 0, c.targetDirty);
    EXPECT_EQ((fi & RF_LAZY) != 0, !c.targetDirty);
    EXPECT_EQ((get_curr_int_reg_flags(&st, IREG_EBX) & RF_DIRTY) != 0, c.targetDirty);
    // ESI's value is here: a single-entry target at a boundary stops
    // waiting for it.
    const bool cancelled = !lazy || (c.atBoundary && c.predecessors == 1);
    EXPECT_EQ((get_curr_int_reg_flags(target, IREG_ESI) & RF_LAZY) == 0, cancelled);
    EXPECT_EQ((get_init_int_reg_flags(target, IREG_ESI) & RF_LAZY) == 0, cancelled);
    free_register_info(&st, target);
  }
  st.BB_tbl = blocks;
}

// At a block boundary a local that no definition reaches at the current
// block's end is not loaded (the register still takes it with the
// target's bits); the method flag, or a change inside a block, keeps the
// load.
TEST_F(OperandAccessTest, AChangeLoadsNoLocalThatNoDefinitionReaches) {
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  uint64_t reachedOne = uint64_t(1) << (63 - 1), reachedNone = 0;
  struct Case {
    const char* name;
    const uint64_t* reached;
    uint32_t flag;
    int atBoundary;
    bool loads;
  } cases[] = {
      {"reached", &reachedOne, 0, 1, true},
      {"not reached", &reachedNone, 0, 1, false},
      {"not reached, the test switched off", &reachedNone, MATTR_NO_REACHED_TEST, 1, true},
      {"not reached, inside a block", &reachedNone, 0, 0, true},
      {"no reached sets", nullptr, 0, 1, true},
  };
  bbattribute curr{}, succ{};
  succ.n_bwd_entry = 2;
  bbattribute* table[4] = {&block, &succ, &curr, &block};
  st.BB_tbl = table;
  minfo.n_bb = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    curr.reached_locals = const_cast<uint64_t*>(c.reached);
    minfo.method_attrib = (minfo.method_attrib & ~MATTR_NO_REACHED_TEST) | c.flag;
    clear_current_register_info(&st);
    register_info* target = allocate_register_info(&st);
    target->curr_int_reg[IREG_EBX] = one;
    set_curr_int_reg_flags(target, IREG_EBX, kHeld);

    const auto saved = gDebug;
    gDebug.level = 40;
    gDebug.status |= DEBUG_STATUS_REGA;
    const std::string text =
        codePassTrace([&] { gen_change_int_registers(&st, target, c.atBoundary, 2, c.atBoundary ? 1 : -1, 0); });
    gDebug = saved;
    EXPECT_EQ(torvane_test::listedInstructions(text),
              c.loads ? std::vector<std::string>{"mov ebx, [esp-04h]"} : std::vector<std::string>{})
        << text;
    EXPECT_EQ(text.find("    loading non-reached local op=[LI  1] is supressed\n") != std::string::npos, !c.loads)
        << text;
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], one));
    EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EBX), kHeld);
    free_register_info(&st, target);
  }
  minfo.method_attrib &= ~MATTR_NO_REACHED_TEST;
  st.BB_tbl = blocks;
}

// The map of a change: each target register takes the lowest live
// register holding its operand, valid or not; when two target registers
// want the same operand the later one gets it.
TEST_F(OperandAccessTest, TheChangesMapGivesEachTargetRegisterTheLowestHolder) {
  const oprnd two = entry(OP_LOCAL, DATA_INT, 2), three = entry(OP_LOCAL, DATA_INT, 3);
  struct Hold {
    int reg;
    oprnd op;
    reg_flags flags;
  };
  struct Case {
    const char* name;
    std::vector<Hold> current, target;
    uint32_t moved;
    std::vector<std::pair<int, int>> map;  // c -> t for the moved c
  } cases[] = {
      {"two targets want one operand", {{IREG_EBX, two, kHeld}}, {{IREG_EBP, two, kHeld}, {IREG_ESI, two, kHeld}},
       1u << IREG_EBX, {{IREG_EBX, IREG_ESI}}},
      {"two registers hold it", {{IREG_EBX, two, kHeld}, {IREG_ESI, two, kHeld}}, {{IREG_EDI, two, kHeld}},
       1u << IREG_EBX, {{IREG_EBX, IREG_EDI}}},
      {"held but not valid", {{IREG_EBX, two, kHeld & ~RF_VALID}}, {{IREG_EBP, two, kHeld}}, 1u << IREG_EBX,
       {{IREG_EBX, IREG_EBP}}},
      {"in place, and one the target lacks", {{IREG_EBX, two, kHeld}, {IREG_ESI, three, kHeld}},
       {{IREG_EBX, two, kHeld}}, 1u << IREG_EBX, {{IREG_EBX, IREG_EBX}}},
      {"nothing held", {}, {{IREG_EBX, two, kHeld}}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    for (const Hold& h : c.current) holdInt(h.reg, h.op, h.flags);
    register_info* target = allocate_register_info(&st);
    for (const Hold& h : c.target) {
      target->curr_int_reg[h.reg] = h.op;
      set_curr_int_reg_flags(target, h.reg, h.flags);
    }
    int map[NUMBER_OF_INT_REG];
    EXPECT_EQ(map_target_int_regs(&st, target, map), c.moved);
    for (const auto& [from, to] : c.map) EXPECT_EQ(map[from], to) << from;
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) EXPECT_TRUE(((c.moved >> r) & 1) || map[r] == r) << r;
    free_register_info(&st, target);
  }
}

// A register the target names for an operand is loaded whether or not
// the target marks its value valid: the target's code reads the register
// as holding the operand.
TEST_F(OperandAccessTest, AChangeLoadsATargetOperandThatIsNotMarkedValid) {
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  for (const reg_flags flags : {kHeld, reg_flags(kHeld & ~RF_VALID)}) {
    SCOPED_TRACE(flags);
    clear_current_register_info(&st);
    register_info* target = allocate_register_info(&st);
    target->curr_int_reg[IREG_EBX] = one;
    set_curr_int_reg_flags(target, IREG_EBX, flags);
    const std::string text = codePassTrace([&] { gen_change_int_registers(&st, target, 0, 2, -1, 0); });
    EXPECT_EQ(torvane_test::listedInstructions(text), std::vector<std::string>{"mov ebx, [esp-04h]"}) << text;
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], one));
    EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EBX), flags);
    free_register_info(&st, target);
  }
}

// The load suppressions name locals only: a constant the target marks lazy
// or write-first is loaded all the same, while such a local is designated
// without a load, with its trace line (a stack entry, which has no home to
// load from, without one). Either way the register takes the operand and
// the target's bits.
TEST_F(OperandAccessTest, AChangeSuppressesLoadsOfLazyOrWriteFirstLocalsOnly) {
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  struct Case {
    const char* name;
    oprnd op;
    reg_flags bits;
    bool loads;
    const char* suppressed;  // the trace line, or none
  } cases[] = {
      {"lazy constant", entry(OP_RAWIMMEDIATE, DATA_INT, 7), RF_LAZY, true, nullptr},
      {"write-first constant", entry(OP_RAWIMMEDIATE, DATA_INT, 7), RF_WRITE_FIRST, true, nullptr},
      {"lazy local", entry(OP_LOCAL, DATA_INT, 1), RF_LAZY, false, "    loading lazy local op=[LI  1] is supressed\n"},
      {"write-first local", entry(OP_LOCAL, DATA_INT, 1), RF_WRITE_FIRST, false,
       "    loading write-first local op=[LI  1] is supressed\n"},
      {"lazy stack entry", entry(OP_STACK, DATA_INT, 0), RF_LAZY, false, nullptr},
      {"write-first stack entry", entry(OP_STACK, DATA_INT, 0), RF_WRITE_FIRST, false, nullptr},
  };
  const auto saved = gDebug;
  gDebug.level = 40;
  gDebug.status |= DEBUG_STATUS_REGA;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    st.int_stack_top = 1;
    register_info* target = allocate_register_info(&st);
    target->int_stack_top = 1;
    target->curr_int_reg[IREG_EBX] = c.op;
    set_curr_int_reg_flags(target, IREG_EBX, kHeld | c.bits);
    const std::string text = codePassTrace([&] { gen_change_int_registers(&st, target, 0, 2, -1, 0); });
    const std::vector<std::string> listing = torvane_test::listedInstructions(text);
    if (c.loads) {
      ASSERT_EQ(listing.size(), 1u) << text;
      EXPECT_EQ(listing[0].rfind("mov ebx, ", 0), 0u) << text;
    } else {
      EXPECT_TRUE(listing.empty()) << text;
    }
    if (c.suppressed)
      EXPECT_NE(text.find(c.suppressed), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("is supressed"), std::string::npos) << text;
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], c.op));
    EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EBX), reg_flags(kHeld | c.bits));
    free_register_info(&st, target);
  }
  gDebug = saved;
}

// A target of two entries that waits for a value its predecessor holds
// present is an internal error, reported by the check's own name.
TEST_F(OperandAccessTest, ALazyTargetOfSeveralEntriesIsAnInternalError) {
  const oprnd two = entry(OP_LOCAL, DATA_INT, 2);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  bbattribute succ{};
  succ.n_bwd_entry = 2;
  bbattribute* table[3] = {&block, &succ, &block};
  st.BB_tbl = table;
  minfo.n_bb = 3;
  holdInt(IREG_EBX, two, kHeld);
  register_info* target = allocate_register_info(&st);
  target->curr_int_reg[IREG_EBX] = two;
  set_curr_int_reg_flags(target, IREG_EBX, kHeld | RF_LAZY);
  succ.reg_info = target;
  EXPECT_DEATH(BB_change_int_registers(&st, 2, 1, 0), "assertion 'single_entry' failed");
  st.BB_tbl = blocks;
}

// Inside a block (no boundary, block indices -1, nothing dropped unstored)
// both register files return to a saved state: the integer value moves
// back, and the x87 half runs without reading any block.
TEST_F(OperandAccessTest, RegistersReturnToASavedStateInsideABlock) {
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1), two = entry(OP_LOCAL, DATA_INT, 2);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  clear_current_register_info(&st);
  holdInt(IREG_EBX, one, kHeld);
  register_info* saved = save_register_info(&st);
  // What happened since: local 1 moved to ESI, local 2 came into EBX.
  holdInt(IREG_ESI, one, kHeld);
  holdInt(IREG_EBX, two, kHeld);
  const auto debug = gDebug;
  gDebug.level = 40;
  gDebug.status |= DEBUG_STATUS_REGA;
  const std::string text = codePassTrace([&] { gen_change_registers(&st, saved, 0, -1, -1, 0, 0); });
  gDebug = debug;
  EXPECT_EQ(torvane_test::listedInstructions(text), std::vector<std::string>{"mov ebx, esi"}) << text;
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], one));
  EXPECT_FALSE(is_ireg_in_use(&st, IREG_ESI));
  for (const char* line : {"REG: gen_change_int_registers, single_entry=0, is_generated=0\n",
                           "REG: gen_change_fp_registers, single_entry=0, is_generated=0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  free_register_info(&st, saved);
}

// The return block a jump leads to, through blocks holding only a goto,
// and the registers to keep on the way there: those caching locals its
// local map uses (all without block maps, none for a block without one or
// a bare void return).
TEST_F(OperandAccessTest, JumpsTowardsAReturnKeepOnlyTheLocalsItUses) {
  auto code = [](uint32_t op) {
    codeattribute c{};
    c.op = op;
    return c;
  };
  codeattribute gotoCode = code(OPC_GOTO), ireturn = code(OPC_IRETURN), add = code(OPC_IOP2),
                voidReturn = code(OPC_OTHERS | uint32_t(OTHERS_OP_RETURN) << 16);
  codeattribute* gotoOnly[1] = {&gotoCode};
  codeattribute* returnOnly[1] = {&ireturn};
  codeattribute* addReturn[2] = {&add, &ireturn};
  codeattribute* voidOnly[1] = {&voidReturn};
  // 1 goto 2; 2 ireturn; 3 and 4 go to each other; 5 adds and returns
  // (not the return alone); 6 returns void; 7 returns inside a try region.
  bbattribute b[9]{};
  int32_t succ[9] = {0, 2, 0, 4, 3, 0, 0, 0, 0};
  auto give = [&](int i, codeattribute** codes, int n) {
    b[i].code = codes;
    b[i].n_code = n;
    if (succ[i]) {
      b[i].n_fwd_entry = 1;
      b[i].fwd_entry = &succ[i];
    }
  };
  give(1, gotoOnly, 1);
  give(2, returnOnly, 1);
  give(3, gotoOnly, 1);
  give(4, gotoOnly, 1);
  give(5, addReturn, 2);
  give(6, voidOnly, 1);
  give(7, returnOnly, 1);
  b[7].attr = BBATTR_IN_TRY;
  bbattribute* table[9];
  for (int i = 0; i < 9; ++i) table[i] = &b[i];
  st.BB_tbl = table;
  minfo.n_bb = 9;
  const std::pair<int, int> targets[] = {{1, 2}, {2, 2}, {3, -1}, {5, -1}, {6, 6}, {7, -1}};
  for (const auto& [from, to] : targets) EXPECT_EQ(find_return_target_bb(&st, from), to) << from;
  // Each block keeps its answer, the gotos on the way included (both
  // blocks of the cycle have none); a kept answer is not searched again.
  const int32_t kept[] = {UNKNOWN_TARGET_BB, 2, 2, -1, -1, -1, 6, -1, UNKNOWN_TARGET_BB};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(b[i].target_bb, kept[i]) << i;
  b[2].target_bb = 6;
  EXPECT_EQ(find_return_target_bb(&st, 1), 2) << "block 1 answers from its own record";
  b[1].target_bb = UNKNOWN_TARGET_BB;
  EXPECT_EQ(find_return_target_bb(&st, 1), 6) << "block 1 takes block 2's record";
  // The answers belong to one method: another method's blocks start unasked.
  auto forget = [&] {
    for (bbattribute& x : b) x.target_bb = UNKNOWN_TARGET_BB;
  };
  forget();
  mb.fb.access = jvm::ACC_SYNCHRONIZED;  // an instance method
  EXPECT_EQ(find_return_target_bb(&st, 1), -1);
  forget();
  mb.fb.access = jvm::ACC_SYNCHRONIZED | jvm::ACC_STATIC;
  EXPECT_EQ(find_return_target_bb(&st, 1), 2);
  mb.fb.access = 0;

  // EAX caches local 1 (an int of block 5's map), EDX local 3 (not in it);
  // x87 slot 0 local 2 (a float of the map).
  clear_current_register_info(&st);
  holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 1), kHeld | RF_DIRTY);
  holdInt(IREG_EDX, entry(OP_LOCAL, DATA_INT, 3), kHeld);
  st.curr_fp_reg[0] = entry(OP_LOCAL, DATA_FLOAT, 2);
  set_curr_fp_reg_flags(&st, 0, kHeld);
  int32_t map[5] = {2, 1, int32_t(LREG_INT_TYPE), 2, int32_t(LREG_FLOAT_TYPE)};
  int32_t none[1] = {0};
  b[5].compact_locals = map;
  b[6].compact_locals = map;
  EXPECT_EQ(get_int_regs_to_save_at_bb(&st, 5), 1u << IREG_EAX);
  EXPECT_EQ(get_fp_regs_to_save_at_bb(&st, 5), 1u);
  EXPECT_EQ(get_int_regs_to_save_at_bb(&st, 6), 0u);  // a bare void return
  EXPECT_EQ(get_fp_regs_to_save_at_bb(&st, 6), 0u);
  b[5].compact_locals = none;
  EXPECT_EQ(get_int_regs_to_save_at_bb(&st, 5), 0u);
  // A block without a map keeps nothing, unless the method has no block
  // maps at all.
  EXPECT_EQ(get_int_regs_to_save_at_bb(&st, 2), 0u);
  minfo.method_attrib |= MATTR_NO_BB_LOCAL_TBL;
  EXPECT_EQ(get_int_regs_to_save_at_bb(&st, 2), ~0u);
  EXPECT_EQ(get_fp_regs_to_save_at_bb(&st, 2), ~0u);
  minfo.method_attrib &= ~MATTR_NO_BB_LOCAL_TBL;
  st.BB_tbl = blocks;
}

// A jump into a tile keeps a local in its register when the tile pins it
// among its first eight entries, or when it is among the first unpinned
// locals in registers for the registers the pinned ones leave; the others
// are written back (when dirty) and forgotten.
TEST_F(OperandAccessTest, AJumpIntoATileKeepsThePinnedAndTheFirstOtherLocals) {
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  auto entryOf = [](int local, int32_t count) { return lvar_entry{local, LREG_INT_TYPE, count, 0}; };
  // Six pinned locals (10 to 15) leave one register: 1, 2, 3 follow.
  std::vector<lvar_entry> six;
  for (int l = 10; l < 16; ++l) six.push_back(entryOf(l, 0x9000));
  for (int l = 1; l <= 3; ++l) six.push_back(entryOf(l, 10 - l));
  // Nine pinned locals: the ninth (18) is past the first eight.
  std::vector<lvar_entry> nine;
  for (int l = 10; l < 19; ++l) nine.push_back(entryOf(l, 0x9000));
  tileinformation tiles[2] = {{0, 1, six.data(), nullptr, int16_t(six.size()), 0, 0, 0},
                              {0, 2, nine.data(), nullptr, int16_t(nine.size()), 0, 0, 0}};
  minfo.tile_table = tiles;
  bbattribute plain{}, tile1{}, tile2{};
  tile1.tile_id = 1;
  tile2.tile_id = 2;
  bbattribute* table[5] = {&block, &plain, &tile1, &tile2, &block};
  st.BB_tbl = table;
  minfo.n_bb = 5;
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1), two = entry(OP_LOCAL, DATA_INT, 2),
              three = entry(OP_LOCAL, DATA_INT, 3);
  clear_current_register_info(&st);
  holdInt(IREG_EAX, one, kHeld | RF_DIRTY);
  holdInt(IREG_EDX, two, kHeld | RF_DIRTY);
  holdInt(IREG_ECX, three, kHeld);
  struct Case {
    const char* what;
    oprnd op;
    int bbidx;
    int kept;
  } cases[] = {
      {"outside a tile: held", two, 1, 1},
      {"outside a tile: not held", entry(OP_LOCAL, DATA_INT, 0), 1, 0},
      {"the first unpinned local in a register", one, 2, 1},
      {"the one register left is taken", two, 2, 0},
      {"not in the tile's table", entry(OP_LOCAL, DATA_INT, 0), 2, 0},
      {"pinned among the first eight (not held)", entry(OP_LOCAL, DATA_INT, 10), 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(is_int_local_kept_at_bb(&st, c.op, c.bbidx), c.kept) << c.what;
  EXPECT_TRUE(is_pinned_int_local_at_bb(&st, 2, 15));
  EXPECT_FALSE(is_pinned_int_local_at_bb(&st, 2, 1));
  EXPECT_FALSE(is_pinned_int_local_at_bb(&st, 1, 15));
  EXPECT_FALSE(is_pinned_fp_local_at_bb(&st, 2, 15));
  // A pinned local held in a register: kept among the first eight, not
  // past them.
  holdInt(IREG_EBX, entry(OP_LOCAL, DATA_INT, 17), kHeld);
  EXPECT_EQ(is_int_local_kept_at_bb(&st, entry(OP_LOCAL, DATA_INT, 17), 3), 1);
  holdInt(IREG_EBX, entry(OP_LOCAL, DATA_INT, 18), kHeld);
  EXPECT_EQ(is_int_local_kept_at_bb(&st, entry(OP_LOCAL, DATA_INT, 18), 3), 0);
  st.curr_int_reg[IREG_EBX] = vacant_oprnd();
  set_curr_int_reg_flags(&st, IREG_EBX, 0);

  // The jump into tile 1: local 1 stays; 2 is stored and forgotten; 3,
  // clean, is forgotten.
  const std::string text = codePassTrace([&] { write_back_int_locals_at_jump(&st, 0, 2); });
  EXPECT_EQ(torvane_test::listedInstructions(text), std::vector<std::string>{"mov [esp-08h], edx"}) << text;
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EAX], one));
  EXPECT_TRUE(get_curr_int_reg_flags(&st, IREG_EAX) & RF_DIRTY);
  EXPECT_FALSE(is_ireg_in_use(&st, IREG_EDX));
  EXPECT_FALSE(is_ireg_in_use(&st, IREG_ECX));
  minfo.tile_table = nullptr;
  st.BB_tbl = blocks;
}

// The cache flush stores the dirty locals the registers cache (for a try
// region only those a handler reads); tentative_only does nothing, and
// with_invalidate forgets every cached local.
TEST_F(OperandAccessTest, TheCacheFlushStoresDirtyLocalsAndMayForgetThem) {
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  uint64_t handlerReads = uint64_t(1) << (63 - 1);  // local 1
  // A method with handlers saves every callee-saved register: its locals
  // lie 16 bytes lower.
  mb.exception_table_length = 1;
  minfo.handler_live_locals = &handlerReads;
  minfo.method_attrib &= ~MATTR_NO_LIVEVAR;
  struct Case {
    const char* what;
    int tentative, invalidate, tryRegion;
    std::vector<std::string> stores;
    bool stillCached;
  } cases[] = {
      {"every dirty local", 0, 0, 0, {"mov [esp-18h], eax", "mov [esp-1ch], edx"}, true},
      {"for a try region: what a handler reads", 0, 0, 1, {"mov [esp-18h], eax"}, true},
      {"tentative only", 1, 1, 0, {}, true},
      {"with invalidation", 0, 1, 1, {"mov [esp-18h], eax"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_current_register_info(&st);
    holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 1), kHeld | RF_DIRTY);
    holdInt(IREG_EDX, entry(OP_LOCAL, DATA_INT, 2), kHeld | RF_DIRTY);
    holdInt(IREG_ECX, entry(OP_LOCAL, DATA_INT, 3), kHeld);
    const std::string text = codePassTrace([&] { _flush_cache(&st, c.tentative, c.invalidate, c.tryRegion); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.stores) << text;
    for (int r : {IREG_EAX, IREG_EDX, IREG_ECX}) EXPECT_EQ(is_ireg_in_use(&st, r), c.stillCached) << r;
    if (c.stillCached && !c.tentative) {
      EXPECT_EQ((get_curr_int_reg_flags(&st, IREG_EDX) & RF_DIRTY) != 0, c.tryRegion != 0);
    }
  }
  minfo.method_attrib |= MATTR_NO_LIVEVAR;
  minfo.handler_live_locals = nullptr;
  mb.exception_table_length = 0;
}

// Before a conditional branch the target's record may be widened with the
// registers the path that falls through still needs; the widened copy is
// dropped after the moves. A dirty local the target reads but does not
// hold in a register is therefore stored before the branch (the target
// reads it from its frame slot), a dirty local dead at the target stays
// unstored, and dirtiness handed to a single-entry target reaches its own
// record, not only the dropped copy.
TEST_F(OperandAccessTest, ABranchStoresWhatItsTargetReadsFromTheFrameAndHandsOverTheRest) {
  const oprnd two = entry(OP_LOCAL, DATA_INT, 2), three = entry(OP_LOCAL, DATA_INT, 3);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  uint64_t liveTwo = uint64_t(1) << (63 - 2), liveNone = 0;
  minfo.method_attrib &= ~MATTR_NO_LIVEVAR;
  struct Case {
    const char* name;
    const uint64_t* targetLive;  // the locals live at the target's entry
    bool targetHoldsTwo;         // the target's record has local 2 in EBX, clean
    int predecessors;
    std::vector<std::string> listing;
    bool liveDirty;    // local 2 is still dirty in EBX after the moves
    bool targetDirty;  // the target's own record takes local 2 as dirty
  } cases[] = {
      {"read at the target, not held there", &liveTwo, false, 2, {"mov [esp-08h], ebx"}, false, false},
      {"no live sets, not held there", nullptr, false, 2, {"mov [esp-08h], ebx"}, false, false},
      {"dead at the target", &liveNone, false, 2, {}, true, false},
      {"held clean by a target of two entries", &liveTwo, true, 2, {"mov [esp-08h], ebx"}, false, false},
      {"held clean by a single-entry target", &liveTwo, true, 1, {}, true, true},
  };
  bbattribute target{}, curr{};
  enterEdge(&target, &curr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target.entry_live_locals = const_cast<uint64_t*>(c.targetLive);
    target.n_bwd_entry = c.predecessors;
    clear_current_register_info(&st);
    holdInt(IREG_EBX, two, kHeld | RF_DIRTY);
    // A clean local the target does not read makes the widened copy.
    holdInt(IREG_ESI, three, kHeld);
    register_info* own = allocate_register_info(&st);
    if (c.targetHoldsTwo) {
      own->curr_int_reg[IREG_EBX] = two;
      set_curr_int_reg_flags(own, IREG_EBX, kHeld);
      set_init_int_reg_flags(own, IREG_EBX, kHeld);
    }
    target.reg_info = own;

    const std::string text = codePassTrace([&] { BB_change_register_info_before_branch(&st, 2, 1, 3); });
    EXPECT_EQ(torvane_test::listedInstructions(text), c.listing) << text;
    EXPECT_EQ(target.reg_info, own);
    EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], two));
    EXPECT_EQ((get_curr_int_reg_flags(&st, IREG_EBX) & RF_DIRTY) != 0, c.liveDirty);
    const int held = search_int_reg_of_oprnd(own, two, 0);
    EXPECT_EQ(held >= 0, c.targetHoldsTwo);
    if (held >= 0) {
      EXPECT_EQ((get_curr_int_reg_flags(own, held) & RF_DIRTY) != 0, c.targetDirty);
      EXPECT_EQ((get_init_int_reg_flags(own, held) & RF_DIRTY) != 0, c.targetDirty);
    }
    target.reg_info = nullptr;
    free_register_info(&st, own);
  }
  minfo.method_attrib |= MATTR_NO_LIVEVAR;
  leaveEdge();
}

// A successor of several predecessors in the same region gets a copy of
// the live state in which each register holding a local that its local
// table marks written (0x20000000) is dirty: the integer registers unless
// the successor shares the region's registers (second attribute word
// 0x400), the x87 registers always. A single-entry successor and the live
// state keep what they had.
TEST_F(OperandAccessTest, ASharedSuccessorsRecordTakesWrittenLocalsAsDirty) {
  constexpr uint32_t kWritten = 0x20000000;
  const oprnd written = entry(OP_LOCAL, DATA_INT, 2), read = entry(OP_LOCAL, DATA_INT, 3);
  const oprnd fpWritten{OP_LOCAL, DATA_DOUBLE, 0, 1, nullptr};
  lvar_entry intLocals[] = {{2, kWritten, 1, 0}, {3, 0, 1, 0}};
  lvar_entry fpLocals[] = {{1, kWritten, 0, 1}};
  struct Case {
    const char* name;
    int predecessors;
    uint32_t attr2;
    bool intDirty, fpDirty;
  } cases[] = {
      {"two predecessors", 2, 0, true, true},
      {"two predecessors sharing the registers", 2, 0x400, false, true},
      {"one predecessor", 1, 0, false, false},
  };
  codeattribute body{};
  body.op = OPC_IMOVE;
  codeattribute* code[] = {&body};
  int32_t toSucc[] = {1};
  bbattribute succ{}, curr{};
  succ.n_code = 1;
  succ.code = code;
  curr.n_fwd_entry = 1;
  curr.fwd_entry = toSucc;
  enterEdge(&succ, &curr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    succ.n_bwd_entry = c.predecessors;
    succ.attr2 = c.attr2;
    succ.target_bb = UNKNOWN_TARGET_BB;
    clear_current_register_info(&st);
    st.int_local_tbl = intLocals;
    st.n_int_local = 2;
    st.fp_local_tbl = fpLocals;
    st.n_fp_local = 1;
    holdInt(IREG_EBX, written, kHeld);
    holdInt(IREG_ESI, read, kHeld);
    st.curr_fp_reg[0] = fpWritten;
    set_curr_fp_reg_flags(&st, 0, kHeld);
    st.hw_fp_stack_bottom = 0;
    st.hw_fp_stack_top = 1;

    BB_set_register_info(&st, 2, 1, 0);
    register_info* r = succ.reg_info;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(get_reg_info_int_reg_flags(r, IREG_EBX), kHeld | (c.intDirty ? reg_flags(RF_DIRTY) : 0u));
    EXPECT_EQ(get_reg_info_int_reg_flags(r, IREG_ESI), kHeld);
    EXPECT_EQ(get_reg_info_fp_reg_flags(r, 0), kHeld | (c.fpDirty ? reg_flags(RF_DIRTY) : 0u));
    EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EBX), kHeld);
    EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), kHeld);
    succ.reg_info = nullptr;
    free_register_info(&st, r);
  }
  st.hw_fp_stack_top = 0;
  clear_current_register_info(&st);
  leaveEdge();
}

// A double constant from either pool lies high word first: the load of a
// memory immediate, 'X' or 'Y', copies its words into the data table low
// word first (a direct load of the pair would swap them). A float is one
// word.
TEST_F(OperandAccessTest, AnX87ConstantLoadsThePoolPairLowWordFirst) {
  static const uint32_t pair[2] = {0x400A2000u, 0x12345678u};  // high, low
  struct Case {
    char kind, type;
    uint32_t low, high;
  } cases[] = {
      {OP_MEMIMMEDIATE_X, DATA_DOUBLE, 0x12345678u, 0x400A2000u},
      {OP_MEMIMMEDIATE_Y, DATA_DOUBLE, 0x12345678u, 0x400A2000u},
      {OP_MEMIMMEDIATE_X, DATA_FLOAT, 0x400A2000u, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + c.type);
    md.datatable_list = nullptr;
    const oprnd op{c.kind, c.type, 0, int32_t(uintptr_t(pair)), nullptr};
    int p = -1;
    const std::string text = codePassTrace([&] { p = _get_rd_fp_oprnd(&st, op, 0, -1); });
    const auto* constant = static_cast<const datatable_entry*>(md.datatable_list);
    ASSERT_NE(constant, nullptr) << text;
    EXPECT_EQ(constant->value, c.low);
    EXPECT_EQ(constant->value2, c.high);
    EXPECT_EQ(constant->next, nullptr);
    _free_fp_reg(&st, p, 0, 0, 1);
    EXPECT_EQ(st.hw_fp_stack_top, 0);
    st.fp_stack_top = 0;
  }
  md.datatable_list = nullptr;
}

// A local the target wants in a register arrives there before the branch,
// though a value the path that falls through needs sits in that register:
// that value moves to a register the target leaves free.
TEST_F(OperandAccessTest, ABranchLoadsWhatItsTargetWantsAndMovesTheFallThroughValueAside) {
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1), three = entry(OP_LOCAL, DATA_INT, 3);
  for (int v = 1; v < 4; ++v) spill[v].slot = v;
  uint64_t liveOne = uint64_t(1) << (63 - 1);
  minfo.method_attrib &= ~MATTR_NO_LIVEVAR;
  bbattribute target{}, curr{};
  target.entry_live_locals = &liveOne;
  target.n_bwd_entry = 2;
  enterEdge(&target, &curr);
  clear_current_register_info(&st);
  holdInt(IREG_EBX, three, kHeld);
  register_info* own = allocate_register_info(&st);
  own->curr_int_reg[IREG_EBX] = one;
  set_curr_int_reg_flags(own, IREG_EBX, kHeld);
  target.reg_info = own;

  const std::string text = codePassTrace([&] { BB_change_register_info_before_branch(&st, 2, 1, 3); });
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EBX], one)) << text;
  EXPECT_GE(search_int_reg_of_oprnd(&st, three, 0), 0) << text;
  target.reg_info = nullptr;
  free_register_info(&st, own);
  minfo.method_attrib |= MATTR_NO_LIVEVAR;
  leaveEdge();
}

// A block's record drops the locals dead at its entry, each with its trace
// line, while the live state keeps them: an integer register is emptied,
// an x87 slot keeps its local without a value.
TEST_F(OperandAccessTest, TheSavedRecordDropsTheLocalsDeadAtTheBlocksEntry) {
  const auto saved = gDebug;
  gDebug.level = 40;
  gDebug.status |= DEBUG_STATUS_REGA;
  char name[] = "C", method[] = "m", signature[] = "()V";
  jvm::ClassClass cb{};
  cb.name = name;
  mb.fb.clazz = &cb;
  mb.fb.name = method;
  mb.fb.signature = signature;
  const oprnd one = entry(OP_LOCAL, DATA_INT, 1), three = entry(OP_LOCAL, DATA_INT, 3),
              two = entry(OP_LOCAL, DATA_FLOAT, 2);
  uint64_t liveOne = uint64_t(1) << (63 - 1);
  minfo.method_attrib &= ~MATTR_NO_LIVEVAR;
  codeattribute add{};
  add.op = OPC_IOP2;
  codeattribute* code[1] = {&add};
  bbattribute target{}, curr{};
  target.entry_live_locals = &liveOne;
  target.code = code;
  target.n_code = 1;
  bbattribute* table[3] = {&block, &target, &curr};
  st.BB_tbl = table;
  minfo.n_bb = 3;
  st.curr_bbidx = 2;
  clear_current_register_info(&st);
  holdInt(IREG_EAX, one, kHeld | RF_DIRTY);
  holdInt(IREG_EDX, three, kHeld | RF_DIRTY);
  st.curr_fp_reg[0] = two;
  set_curr_fp_reg_flags(&st, 0, kHeld | RF_DIRTY);

  register_info* r = nullptr;
  const std::string text = codePassTrace([&] { r = BB_save_register_info(&st, 1); });
  ASSERT_NE(r, nullptr);
  char line[2][128];
  snprintf(line[0], sizeof line[0], "    C.m()V BB[2]=>BB[1]: invalidate dead local[ 3] on ireg[%2d]\n", int(IREG_EDX));
  snprintf(line[1], sizeof line[1], "    C.m()V BB[2]=>BB[1]: invalidate dead local[ 2] on freg[ 0]\n");
  for (const char* l : line) EXPECT_NE(text.find(l), std::string::npos) << l << text;
  EXPECT_EQ(text.find("local[ 1]"), std::string::npos) << text;
  // The record: local 1 kept, local 3 gone, local 2 in place without a value.
  EXPECT_TRUE(same_oprnd(r->curr_int_reg[IREG_EAX], one));
  EXPECT_EQ(r->curr_int_reg[IREG_EDX].op_otype, vacant_oprnd().op_otype);
  EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EDX), reg_flags(RF_USED));
  EXPECT_TRUE(same_oprnd(r->curr_fp_reg[0], two));
  EXPECT_EQ(get_curr_fp_reg_flags(r, 0), reg_flags(RF_USED | RF_IN_USE));
  // The live state is as before.
  EXPECT_TRUE(same_oprnd(st.curr_int_reg[IREG_EDX], three));
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EDX), reg_flags(kHeld | RF_DIRTY));
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), reg_flags(kHeld | RF_DIRTY));
  free_register_info(&st, r);
  gDebug = saved;
  minfo.method_attrib |= MATTR_NO_LIVEVAR;
  st.curr_bbidx = 0;
  st.BB_tbl = blocks;
}
