// Frame offsets of locals and stack slots, the use counts that decide which
// locals keep a slot, and the integer register search, victim choice,
// spill and allocation, with the code they emit.
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

using namespace torvane;

namespace {

oprnd entry(char kind, char type, int32_t offset, uint16_t vindex = 0) {
  return oprnd{kind, type, vindex, offset, nullptr};
}
constexpr reg_flags kHeld = RF_USED | RF_IN_USE | RF_VALID;

// A method of two argument words and three more locals, one code block
// between the entry and exit pseudo-blocks, and an emission state in pass 2
// writing into a buffer whose listing the test reads.
class RegAllocTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    mb.args_size = 2;
    minfo.nlocals = 5;
    minfo.n_bb = 3;
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.method_attrib = MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
    for (bbattribute& b : block) blocks.push_back(&b);
    block[1].n_code = 1;
    block[1].code = codes;
    codes[0] = &code;
    st.minfo = &minfo;
    st.mb = &mb;
    st.md = &md;
    st.BB_tbl = blocks.data();
    st.lvar_spill_tbl = spill;
    st.curr_bbidx = 1;
    init_reg_manager(&st, minfo.wsid);
    st.pass = 2;
    st.cp = buffer;
    trace = open_memstream(&traceText, &traceSize);
    jit_debug_set_channel(CH_CODE, trace);
  }
  void TearDown() override {
    jit_debug_set_channel(CH_CODE, nullptr);
    fclose(trace);
    free(traceText);
    jit_wmem_destroy(minfo.wsid);
  }
  void holdInt(int r, const oprnd& op, reg_flags flags) {
    st.curr_int_reg[r] = op;
    set_curr_int_reg_flags(&st, r, flags);
  }
  // The instructions listed since the last call.
  std::vector<std::string> listed() {
    fflush(trace);
    std::string text(traceText + seen, traceSize - seen);
    seen = traceSize;
    return torvane_test::listedInstructions(text);
  }
  // Loads eight doubles onto the x87 stack, positions 0 to 7, each entry
  // an immediate numbered by its position and holding its value.
  void loadEight(const double* values) {
    for (int p = 0; p < 8; ++p) {
      _gen_fld_mm(&st, 0, 0, 0, int32_t(uintptr_t(&values[p])), 0);
      st.curr_fp_reg[p] = entry(OP_RAWIMMEDIATE, DATA_DOUBLE, p);
      set_curr_fp_reg_flags(&st, p, kHeld);
    }
    st.hw_fp_stack_top = 8;
  }
  // Pops the eight x87 values from the top, each into results[the number
  // of its entry], returns, and seals the block.
  bool storeByEntryAndReturn(uint8_t* block, double* results) {
    for (int p = 7; p >= 0; --p)
      _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&results[st.curr_fp_reg[p % 8].op_offset])), 1, 0);
    _gen_ret(&st);
    return jit_code_seal(block, size_t(st.cp - block));
  }
  jvm::methodblock mb{};
  methodinformation minfo{};
  bbattribute block[3] = {};
  std::vector<bbattribute*> blocks;
  codeattribute code{};
  codeattribute* codes[1] = {};
  instgenattribute::lvar_spill spill[5] = {};
  instgenattribute_md md;
  instgenattribute st;
  uint8_t buffer[1024] = {};
  FILE* trace = nullptr;
  char* traceText = nullptr;
  size_t traceSize = 0;
  size_t seen = 0;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(RegAllocTest, FrameOffsetsOfArgumentsLocalsAndStackSlots) {
  // Sizing pass: every local has its own slot; uses are counted.
  st.pass = 1;
  EXPECT_EQ(vindex_to_c_ofst(&st, 0, 0), 8);
  EXPECT_EQ(vindex_to_c_ofst(&st, 1, 0), 4);
  EXPECT_EQ(vindex_to_c_ofst(&st, 0, 1), 4);  // a long in arguments 0 and 1
  EXPECT_EQ(vindex_to_c_ofst(&st, 2, 0), -4 * 2 + 8 - 4);
  vindex_to_c_ofst(&st, 4, 0);
  EXPECT_EQ(stack_slot_c_ofst(&st, 0, 0), -(4 * 3) - 4);
  assign_local_spill_offsets(&st);
  EXPECT_EQ(st.n_spilled_locals, 4);
  st.pass = 2;
  // Locals 2 and 4 are kept, packed; the locals area is 8 bytes.
  EXPECT_EQ(spill[2].slot, 2);
  EXPECT_EQ(spill[4].slot, 3);
  EXPECT_EQ(vindex_to_c_ofst(&st, 4, 0), 8 - 12 - 4);
  EXPECT_EQ(stack_slot_c_ofst(&st, 1, 0), -8 - 4 - 4);
  // A synchronized method with a handler table has 28 bytes of fixed slots
  // below the return address, and callee-saved registers add theirs.
  mb.fb.access = jvm::ACC_SYNCHRONIZED;
  mb.exception_table_length = 1;
  md.n_callee_saved = 2;
  EXPECT_EQ(getFrameSizeWithoutLocals(&st), 36);
}

// An inlined synchronized region's held-monitor node is a two-word local
// after the kept locals, not a fixed slot: the fixed area stays the
// method's own, the nodes never overlap a kept local, and the operand stack
// starts below them, in both passes.
TEST_F(RegAllocTest, InlinedRegionsNodesAreTwoWordLocalsAfterTheKeptOnes) {
  minfo.n_syncpairs = 2;
  st.pass = 1;
  vindex_to_c_ofst(&st, 4, 0);
  EXPECT_EQ(getFrameSizeWithoutLocals(&st), 0);
  // Sizing pass: locals 0 to 4, then the regions' locals 5-6 and 7-8, each
  // addressed by its lower word.
  EXPECT_EQ(frame_local_words(&st), 9);
  EXPECT_EQ(sync_region_node_c_ofst(&st, 0), -20);
  EXPECT_EQ(sync_region_node_c_ofst(&st, 1), -28);
  EXPECT_EQ(stack_slot_c_ofst(&st, 0, 0), -32);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  // Only local 4 is kept (at -4): the nodes follow it.
  EXPECT_EQ(vindex_to_c_ofst(&st, 4, 0), -4);
  EXPECT_EQ(frame_local_words(&st), 7);
  EXPECT_EQ(sync_region_node_c_ofst(&st, 0), -12);
  EXPECT_EQ(sync_region_node_c_ofst(&st, 1), -20);
  EXPECT_EQ(stack_slot_c_ofst(&st, 0, 0), -24);
  // A handler table and saved registers widen the fixed area only.
  mb.exception_table_length = 1;
  md.n_callee_saved = 1;
  EXPECT_EQ(getFrameSizeWithoutLocals(&st), 24);
  EXPECT_EQ(sync_region_node_c_ofst(&st, 0), -36);
}

TEST_F(RegAllocTest, AUseCountNeverWrapsToUnused) {
  // 256 uses in a loop weigh 65536: a 16-bit count would read 0 and the
  // local would lose its slot.
  block[1].attr = BBATTR_WITHIN_LOOP;
  st.pass = 1;
  for (int i = 0; i < 256; ++i) map_local_spill_offset(&st, 3, 0);
  map_local_spill_offset(&st, 2, 1);  // a long in locals 2 and 3
  EXPECT_EQ(spill[3].count, 0xFFFF);
  EXPECT_EQ(spill[2].count, 256);
  assign_local_spill_offsets(&st);
  EXPECT_EQ(spill[3].slot, 3);
  EXPECT_EQ(spill[2].slot, 2);
  EXPECT_EQ(spill[4].slot, -1);
}

TEST_F(RegAllocTest, FreeRegisterSearchFollowsTheQuadruplesPreference) {
  code.q.constrained_regs = 0x06;  // the quadruple's byte: EDX and ECX
  for (int r : {IREG_EAX, IREG_EBX, IREG_EBP, IREG_ESI, IREG_EDI}) holdInt(r, entry(OP_RAWIMMEDIATE, DATA_INT, r), kHeld);
  struct Case {
    int mode;
    int block;
    int expected;
  };
  const Case cases[] = {
      {0, 1, IREG_EDX}, {1, 1, IREG_EDX},  // none free outside the byte: any free one
      {2, 1, IREG_EDX}, {3, 1, -1},        // strictly outside the byte: none
      {4, 1, IREG_EDX},
      {2, 0, IREG_EDX}, {4, 0, -1},  // the entry block has no byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.block);
    st.curr_bbidx = c.block;
    EXPECT_EQ(_search_free_ireg(&st, ALL_INT_REGS, nullptr, c.mode), c.expected);
  }
  st.curr_bbidx = 1;
  holdInt(IREG_EDX, entry(OP_RAWIMMEDIATE, DATA_INT, 1), kHeld);
  EXPECT_EQ(_search_free_ireg(&st, ALL_INT_REGS, nullptr, 3), -1);
  EXPECT_EQ(_search_free_ireg(&st, ALL_INT_REGS, nullptr, 1), IREG_ECX);
}

TEST_F(RegAllocTest, TheVictimIsTheCheapestRegisterToGiveUp) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, oprnd>> held;
    uint32_t dirty;
    int expected;
  };
  const Case cases[] = {
      {"an immediate beats locals and stack slots",
       {{0, entry(OP_LOCAL, DATA_INT, 2)}, {1, entry(OP_STACK, DATA_INT, 0)}, {2, entry(OP_RAWIMMEDIATE, DATA_INT, 5)},
        {3, entry(OP_RAWIMMEDIATE, DATA_INT, 6)}},
       0x1, 2},
      {"a local beats a stack slot; a clean local beats a dirty one",
       {{0, entry(OP_STACK, DATA_INT, 3)}, {1, entry(OP_LOCAL, DATA_INT, 2)}, {2, entry(OP_LOCAL, DATA_INT, 4)}},
       0x3, 2},
      {"of two stack slots the deeper one", {{0, entry(OP_STACK, DATA_INT, 3)}, {1, entry(OP_STACK, DATA_INT, 1)}},
       0x3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    uint32_t mask = 0;
    for (const auto& [r, op] : c.held) {
      holdInt(r, op, is_ireg_in_reg_bit(c.dirty, r) ? kHeld | RF_DIRTY : kHeld);
      mask |= 1u << r;
    }
    EXPECT_EQ(spillout_candidate_ireg(&st, mask, nullptr, 0), c.expected);
  }
  // A one-register set is its own candidate, unless it is hot.
  EXPECT_EQ(spillout_candidate_ireg(&st, 1u << IREG_EDX, nullptr, 1), IREG_EDX);
  set_curr_int_reg_flags(&st, IREG_EDX, kHeld | RF_HOT);
  EXPECT_EQ(spillout_candidate_ireg(&st, 1u << IREG_EDX, nullptr, 1), -1);
}

TEST_F(RegAllocTest, AVictimEscapesToAFreeRegisterUnlessTheBlockEndsInAThrow) {
  st.pass = 1;
  vindex_to_c_ofst(&st, 3, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  // EAX, EDX, ECX hold locals (ECX dirty local 3); only they may be taken.
  holdInt(IREG_EAX, entry(OP_STACK, DATA_INT, 0, 0), kHeld | RF_DIRTY);
  holdInt(IREG_EDX, entry(OP_STACK, DATA_INT, 1, 1), kHeld | RF_DIRTY);
  holdInt(IREG_ECX, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_DIRTY);
  listed();
  EXPECT_EQ(_alloc_free_ireg(&st, 0x7, 0, nullptr, 0), IREG_ECX);
  EXPECT_EQ(listed(), Lines{"mov ebx, ecx"});
  EXPECT_EQ(st.curr_int_reg[IREG_EBX].op_offset, 3);
  EXPECT_TRUE(get_curr_int_reg_flags(&st, IREG_EBX) & RF_DIRTY);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_ECX), RF_USED | RF_IN_USE);

  // In a block ending in a throw the value is written back instead.
  clear_current_register_info(&st);
  holdInt(IREG_EAX, entry(OP_STACK, DATA_INT, 0, 0), kHeld | RF_DIRTY);
  holdInt(IREG_EDX, entry(OP_STACK, DATA_INT, 1, 1), kHeld | RF_DIRTY);
  holdInt(IREG_ECX, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_DIRTY);
  block[1].attr2 = BBATTR2_ENDS_WITH_ATHROW;
  EXPECT_EQ(_alloc_free_ireg(&st, 0x7, 0, nullptr, 0), IREG_ECX);
  EXPECT_EQ(listed(), Lines{"mov [esp-04h], ecx"});
  EXPECT_EQ(count_free_int_regs(&st, ALL_INT_REGS), 4);
}

// A flush of the caller-saved registers: a value moves to a free register
// outside the flushed set and the forbidden ones instead of being stored
// (a register still waiting for its value moves no bytes), is stored when
// there is none, and is dropped when its register is named to be; the
// block-boundary arguments change nothing.
TEST_F(RegAllocTest, AFlushMovesValuesIntoFreeRegistersOrStoresThem) {
  st.pass = 1;
  vindex_to_c_ofst(&st, 3, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  minfo.method_attrib = MATTR_NO_MEANTIME;  // with liveness: local 3 dead out of block 1
  uint64_t exitLive[1] = {0};
  block[1].exit_live_locals = exitLive;
  const uint32_t callerSaved = (1u << IREG_EAX) | (1u << IREG_EDX) | (1u << IREG_ECX);
  const uint32_t preserved = ALL_INT_REGS & ~callerSaved;
  const struct {
    const char* name;
    reg_flags flags;
    uint32_t nonEscape;
    uint32_t dropped;
    int atBoundary;
    Lines code;
    int holder;  // the register holding local 3 afterwards, or -1
  } cases[] = {
      {"a free preserved register takes it", kHeld | RF_DIRTY, 0, 0, 0, {"mov ebx, ecx"}, IREG_EBX},
      {"the first free one outside the forbidden", kHeld | RF_DIRTY, 1u << IREG_EBX, 0, 0, {"mov ebp, ecx"}, IREG_EBP},
      {"a register without its value yet", kHeld | RF_LAZY, 0, 0, 0, {}, IREG_EBX},
      {"no refuge allowed: stored", kHeld | RF_DIRTY, ~0u, 0, 0, {"mov [esp-04h], ecx"}, -1},
      {"no free register outside: stored", kHeld | RF_DIRTY, preserved, 0, 0, {"mov [esp-04h], ecx"}, -1},
      {"dead at the block's end, still stored", kHeld | RF_DIRTY, ~0u, 0, 1, {"mov [esp-04h], ecx"}, -1},
      {"named to be dropped", kHeld | RF_DIRTY, 0, 1u << IREG_ECX, 0, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    holdInt(IREG_ECX, entry(OP_LOCAL, DATA_INT, 3), c.flags);
    listed();
    _flush_int_regs(&st, callerSaved, c.nonEscape, 0, c.dropped, c.atBoundary, 1);
    EXPECT_EQ(listed(), c.code);
    EXPECT_FALSE(is_ireg_in_use(&st, IREG_ECX));
    const oprnd local = entry(OP_LOCAL, DATA_INT, 3);
    EXPECT_EQ(search_int_reg_of_oprnd(&st, local, 0), c.holder);
    if (c.holder >= 0) {
      EXPECT_EQ(get_curr_int_reg_flags(&st, c.holder), c.flags);
    }
  }
  block[1].exit_live_locals = nullptr;
}

TEST_F(RegAllocTest, StackSlotStoresBringTheSlotOntoTheMachineStack) {
  st.pass = 1;
  assign_local_spill_offsets(&st);  // no local kept: slot 0 lies at -4
  st.pass = 2;
  gen_move_stack_ireg(&st, 0, IREG_EBX, 0, 0);
  gen_move_stack_ireg(&st, 0, IREG_ESI, 0, 0);
  gen_move_stack_ireg(&st, 3, IREG_EDI, 0, 0);
  EXPECT_EQ(listed(), (Lines{"push ebx", "mov [esp], esi", "sub esp, 0ch", "mov [esp], edi"}));
  EXPECT_EQ(md.current_sp_offset, -16);
}

TEST_F(RegAllocTest, WorkRegistersPreferACleanLocalThenADirtyOneThenAPush) {
  st.pass = 1;
  for (int local : {2, 3, 4}) vindex_to_c_ofst(&st, local, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  holdInt(IREG_EBX, entry(OP_LOCAL, DATA_INT, 2), kHeld | RF_DIRTY);
  holdInt(IREG_ESI, entry(OP_LOCAL, DATA_INT, 3), kHeld);
  holdInt(IREG_EDI, entry(OP_REGISTER, DATA_INT, 0), kHeld);
  listed();
  // EBP is free but not allowed.
  EXPECT_EQ(_get_work_ireg(&st, 0x68), IREG_ESI);
  EXPECT_TRUE(listed().empty());
  _release_work_ireg(&st, IREG_ESI);
  EXPECT_EQ(listed(), Lines{"mov esi, [esp-08h]"});
  EXPECT_EQ(_get_work_ireg(&st, 0x8 | 0x40), IREG_EBX);
  EXPECT_EQ(listed(), Lines{"mov [esp-04h], ebx"});
  _release_work_ireg(&st, IREG_EBX);
  EXPECT_EQ(listed(), Lines{"mov ebx, [esp-04h]"});
  EXPECT_FALSE(get_curr_int_reg_flags(&st, IREG_EBX) & RF_DIRTY);
  EXPECT_EQ(_get_work_ireg(&st, 0x40), IREG_EDI);
  _release_work_ireg(&st, IREG_EDI);
  EXPECT_EQ(listed(), (Lines{"push edi", "pop edi"}));
}

TEST_F(RegAllocTest, AnX87RegisterIsAPushThatStartsAtTheOperandStackDepth) {
  st.fp_stack_top = 2;
  EXPECT_EQ(_alloc_free_freg(&st, 0xFF, 0, nullptr, 0), 2);
  EXPECT_EQ(st.hw_fp_stack_bottom, 2);
  EXPECT_EQ(st.hw_fp_stack_top, 3);
  EXPECT_EQ(_alloc_free_freg(&st, 0xFF, 0, nullptr, 0), 3);
  EXPECT_EQ(count_free_fp_regs(&st, 0xFFFFFFFFu), 6);
}

TEST_F(RegAllocTest, SpillingTheX87TopStoresOnlyWhatItMust) {
  st.pass = 1;
  vindex_to_c_ofst(&st, 2, 1);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  struct Case {
    const char* name;
    reg_flags flags;
    int force;
    Lines code;
  };
  const Case cases[] = {
      {"a clean local is popped", kHeld, 0, {"fstp ST(0)"}},
      {"forced and not re-creatable, it is stored", kHeld, 1, {"fstp real8 ptr [esp-08h]"}},
      {"forced but re-creatable, it is popped", kHeld | RF_REMAT, 1, {"fstp ST(0)"}},
      {"a dirty local is stored", kHeld | RF_DIRTY, 0, {"fstp real8 ptr [esp-08h]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    st.hw_fp_stack_bottom = 0;
    st.hw_fp_stack_top = 1;
    st.curr_fp_reg[0] = entry(OP_LOCAL, DATA_DOUBLE, 2);
    set_curr_fp_reg_flags(&st, 0, c.flags);
    listed();
    _spillout_freg(&st, 0, c.force);
    EXPECT_EQ(listed(), c.code);
    EXPECT_EQ(st.hw_fp_stack_top, 0);
    EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), RF_USED);
  }
}

// A full x87 stack gives up its topmost register without a valid value;
// the code is run and every value read back from where the entries say it
// is.
TEST_F(RegAllocTest, AFullX87StackGivesUpARegisterAndKeepsTheOthersInPlace) {
  static double values[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  static double results[9];
  auto* block = static_cast<uint8_t*>(jit_code_alloc(512));
  ASSERT_NE(block, nullptr);
  {
    code_write_window window(block, 512);
    st.cp = block;
    loadEight(values);
    set_curr_fp_reg_flags(&st, 3, RF_USED | RF_IN_USE);  // no valid value
    listed();
    EXPECT_EQ(_alloc_free_freg(&st, 0xFF, 0, nullptr, 0), 7);
    EXPECT_EQ(listed(), (Lines{"fxch ST(4)", "fstp ST(0)", "fxch ST(3)"}));
    // The caller loads the new top.
    _gen_fld_const(&st, 1);
    st.curr_fp_reg[7] = entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 8);
    ASSERT_TRUE(storeByEntryAndReturn(block, results));
  }
  torvane_test_run_code(block);
  jit_code_free(block);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    if (i != 3) {
      EXPECT_EQ(results[i], values[i]);
    }
  }
  EXPECT_EQ(results[8], 1.0);
}

TEST_F(RegAllocTest, ABlocksRecordIsLoadedAndADeadX87LocalOnlyReservesItsPlace) {
  st.pass = 1;
  vindex_to_c_ofst(&st, 2, 1);
  vindex_to_c_ofst(&st, 4, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  minfo.method_attrib = MATTR_NO_MEANTIME;  // with liveness
  uint64_t live[1] = {0x8000000000000000ull >> 2};  // only local 2 lives at block 1's entry
  block[1].entry_live_locals = live;
  register_info* r = allocate_register_info(&st);
  r->hw_fp_stack_bottom = 0;
  r->hw_fp_stack_top = 2;
  r->curr_fp_reg[0] = entry(OP_LOCAL, DATA_DOUBLE, 2);
  r->curr_fp_reg[1] = entry(OP_LOCAL, DATA_FLOAT, 4);
  set_curr_fp_reg_flags(r, 0, kHeld);
  set_curr_fp_reg_flags(r, 1, kHeld);
  listed();
  _load_fp_regs(&st, r, 1, 1);
  EXPECT_EQ(listed(), (Lines{"fld real8 ptr [esp-08h]", "fdecstp"}));
  EXPECT_EQ(st.hw_fp_stack_top, 2);
  EXPECT_TRUE(same_oprnd(st.curr_fp_reg[1], entry(OP_LOCAL, DATA_FLOAT, 4)));
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 1), kHeld);
  // Without the boundary flag every local is loaded.
  clear_current_register_info(&st);
  _load_fp_regs(&st, r, 0, 1);
  EXPECT_EQ(listed(), (Lines{"fld real8 ptr [esp-08h]", "fld real4 ptr [esp-0ch]"}));

  // Deferred loads happen once; a register about to be overwritten is not
  // loaded at all.
  holdInt(IREG_EBX, entry(OP_LOCAL, DATA_INT, 2), kHeld | RF_LAZY);
  holdInt(IREG_ESI, entry(OP_LOCAL, DATA_INT, 4), kHeld | RF_LAZY);
  EXPECT_EQ(_find_int_oprnd_reg(&st, entry(OP_LOCAL, DATA_INT, 4), 1), IREG_ESI);
  // The operand routines load a deferred local once, in place.
  holdInt(IREG_EDI, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_LAZY);
  set_init_int_reg_flags(&st, IREG_EDI, RF_IN_USE | RF_LAZY);
  EXPECT_EQ(_get_rd_int_oprnd(&st, entry(OP_LOCAL, DATA_INT, 3), 0, -1), IREG_EDI);
  EXPECT_EQ(get_init_int_reg_flags(&st, IREG_EDI) & RF_LAZY, 0u);
  EXPECT_EQ(listed(), Lines{"mov edi, [esp-08h]"});
  EXPECT_EQ(_get_rd_int_oprnd(&st, entry(OP_LOCAL, DATA_INT, 3), 0, -1), IREG_EDI);
  EXPECT_TRUE(listed().empty());
  holdInt(IREG_EDI, vacant_oprnd(), 0);
  uint32_t ints = 0, fps = 1;
  load_lazy_registers(&st, &ints, &fps);
  EXPECT_EQ(ints, 1u << IREG_EBX);
  EXPECT_EQ(fps, 0u);
  EXPECT_EQ(listed(), Lines{"mov ebx, [esp-04h]"});
  load_lazy_registers(&st, &ints, nullptr);
  EXPECT_EQ(ints, 0u);
  EXPECT_TRUE(listed().empty());

  // Stale copies go, a hot one stays.
  holdInt(IREG_EDI, entry(OP_LOCAL, DATA_INT, 2), kHeld | RF_HOT);
  holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 2), kHeld);
  EXPECT_EQ(_invalidate_iregs(&st, IREG_EBX, entry(OP_LOCAL, DATA_INT, 2)), 1);
  EXPECT_EQ(st.curr_int_reg[IREG_EAX].op_otype, OP_VACANT);
  EXPECT_EQ(st.curr_int_reg[IREG_EDI].op_otype, OP_LOCAL);
}

// The bottom of a full x87 stack goes to its operand-stack slot; the code
// is run and every value read back where the entries say it is.
TEST_F(RegAllocTest, TheBottomOfAFullX87StackGoesToItsStackSlot) {
  st.pass = 1;
  assign_local_spill_offsets(&st);
  st.pass = 2;
  static double values[8] = {20, 21, 22, 23, 24, 25, 26, 27};
  static double results[8];
  auto* block = static_cast<uint8_t*>(jit_code_alloc(512));
  ASSERT_NE(block, nullptr);
  {
    code_write_window window(block, 512);
    st.cp = block;
    loadEight(values);
    st.curr_fp_reg[0] = entry(OP_STACK, DATA_DOUBLE, 0, 1);  // operand-stack slot 1
    set_curr_fp_reg_flags(&st, 0, kHeld | RF_DIRTY);
    listed();
    spillout_hw_fp_stack_bottom(&st, 1);
    const Lines code = listed();
    ASSERT_EQ(code.size(), 9u);
    EXPECT_EQ(code[0], "fxch ST(7)");
    EXPECT_EQ(code[1], "sub esp, 0ch");  // operand-stack slot 1, a double
    EXPECT_EQ(code[2], "fstp real8 ptr [esp]");
    for (size_t i = 3; i < code.size(); ++i) EXPECT_EQ(code[i], "fstp ST(7)");
    EXPECT_EQ(st.hw_fp_stack_bottom, 1);
    EXPECT_EQ(st.curr_fp_reg[0].op_otype, OP_VACANT);
    for (int p = 7; p >= 1; --p)
      _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&results[st.curr_fp_reg[p].op_offset])), 1, 0);
    _gen_fld_mm(&st, ESP, 0, 0, 0, 0);
    _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&results[0])), 1, 0);
    _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ESP, -md.current_sp_offset, SZ_DWORD);
    _gen_ret(&st);
    ASSERT_TRUE(jit_code_seal(block, size_t(st.cp - block)));
  }
  torvane_test_run_code(block);
  jit_code_free(block);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i], values[i]);
  }
}

// exp and log of the top of a full x87 stack: the helper's working
// register comes from the bottom, which goes to its operand-stack slot;
// the result replaces the operand on top and every other value is kept.
TEST_F(RegAllocTest, ExpAndLogOnAFullX87StackGiveUpTheBottomRegister) {
  st.pass = 1;
  assign_local_spill_offsets(&st);
  st.pass = 2;
  struct Case {
    int op;
    double operand, want;
  };
  const Case cases[] = {{OPB_EXP, 0.5, std::exp(0.5)}, {OPB_LOG, 8.0, std::log(8.0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    static double values[8];
    static double results[8];
    for (int i = 0; i < 7; ++i) values[i] = 30 + i;
    values[7] = c.operand;
    init_reg_manager(&st, minfo.wsid);
    md.current_sp_offset = 0;
    auto* block = static_cast<uint8_t*>(jit_code_alloc(512));
    ASSERT_NE(block, nullptr);
    {
      code_write_window window(block, 512);
      st.cp = block;
      loadEight(values);
      st.curr_fp_reg[0] = entry(OP_STACK, DATA_DOUBLE, 0, 1);  // operand-stack slot 1
      set_curr_fp_reg_flags(&st, 0, kHeld | RF_DIRTY);
      listed();
      gen_op_fr(&st, c.op, 7);
      const Lines code = listed();
      ASSERT_FALSE(code.empty());
      EXPECT_EQ(code[0], "fxch ST(7)");
      EXPECT_EQ(code[2], "fstp real8 ptr [esp]");
      EXPECT_EQ(code.back().rfind("call", 0), 0u) << code.back();
      EXPECT_EQ(st.hw_fp_stack_bottom, 1);
      EXPECT_EQ(st.hw_fp_stack_top, 8);
      for (int p = 7; p >= 1; --p)
        _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&results[st.curr_fp_reg[p].op_offset])), 1, 0);
      _gen_fld_mm(&st, ESP, 0, 0, 0, 0);
      _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&results[0])), 1, 0);
      _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ESP, -md.current_sp_offset, SZ_DWORD);
      _gen_ret(&st);
      ASSERT_TRUE(jit_code_seal(block, size_t(st.cp - block)));
    }
    torvane_test_run_code(block);
    jit_code_free(block);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(results[i], values[i]) << i;
    EXPECT_NEAR(results[7], c.want, 1e-15) << results[7];
  }
}

// The x87 stack reshaped for a successor's record (block 2): live entries
// and record entries are floats in locals, bottom first.
namespace {
oprnd fl(int local) { return entry(OP_LOCAL, DATA_FLOAT, local); }
void setFp(register_state* s, const std::vector<oprnd>& entries, const std::vector<reg_flags>& flags, int bottom = 0) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const int slot = (bottom + int(i)) % 8;
    s->curr_fp_reg[slot] = entries[i];
    set_reg_flags(s->curr_fp_reg_status, slot, flags.empty() ? kHeld : flags[i]);
  }
  s->hw_fp_stack_bottom = bottom;
  s->hw_fp_stack_top = bottom + int(entries.size());
}
}  // namespace

TEST_F(RegAllocTest, TheX87StackTakesTheShapeTheSuccessorExpects) {
  st.pass = 1;
  for (int v = 0; v < 5; ++v) vindex_to_c_ofst(&st, v, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  struct Case {
    const char* name;
    std::vector<oprnd> live, want;
    std::vector<reg_flags> liveFlags, wantFlags;
    Lines code;
  } cases[] = {
      {"equal stacks", {fl(2), fl(3)}, {fl(2), fl(3)}, {}, {}, {}},
      {"two exchanged", {fl(2), fl(3)}, {fl(3), fl(2)}, {}, {}, {"fxch ST(1)"}},
      {"an extra clean top is popped", {fl(2), fl(3)}, {fl(2)}, {}, {}, {"fstp ST(0)"}},
      {"an extra dirty top is stored",
       {fl(2), fl(3)},
       {fl(2)},
       {kHeld, kHeld | RF_DIRTY},
       {},
       {"fstp real4 ptr [esp-08h]"}},
      {"a missing entry is loaded", {fl(2)}, {fl(2), fl(4)}, {}, {}, {"fld real4 ptr [esp-0ch]"}},
      {"a wrong entry is replaced",
       {fl(2), fl(3)},
       {fl(4), fl(2)},
       {},
       {},
       {"fstp ST(0)", "fld real4 ptr [esp-0ch]", "fxch ST(1)"}},
      // The successor has several predecessors: the dirty value is stored
      // through a copy, and the stack is unchanged.
      {"a dirty local the record expects clean",
       {fl(2), fl(3)},
       {fl(2), fl(3)},
       {kHeld | RF_DIRTY, kHeld},
       {},
       {"fld ST(1)", "fstp real4 ptr [esp-04h]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    block[2].n_bwd_entry = 2;
    register_info* r = allocate_register_info(&st);
    block[2].reg_info = r;
    setFp(&st, c.live, c.liveFlags);
    setFp(r, c.want, c.wantFlags);
    listed();
    gen_change_fp_registers(&st, r, 1, 1, 2, 0);
    EXPECT_EQ(listed(), c.code);
    EXPECT_EQ(st.hw_fp_stack_top, r->hw_fp_stack_top);
    for (int p = 0; p < r->hw_fp_stack_top; ++p) {
      EXPECT_TRUE(same_oprnd(st.curr_fp_reg[p], r->curr_fp_reg[p])) << "level " << p;
      EXPECT_FALSE(get_curr_fp_reg_flags(&st, p) & RF_DIRTY) << "level " << p;
    }
  }
}

// The search above a level traces each level it looks at with that
// level's number and entry.
TEST_F(RegAllocTest, TheX87SearchTracesEachLevelWithItsNumberAndEntry) {
  st.pass = 1;
  for (int v = 0; v < 5; ++v) vindex_to_c_ofst(&st, v, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  block[2].n_bwd_entry = 2;
  register_info* r = allocate_register_info(&st);
  block[2].reg_info = r;
  setFp(&st, {fl(2), fl(3), fl(4)}, {});
  setFp(r, {fl(4), fl(3), fl(2)}, {});
  const auto debug = gDebug;
  gDebug.level = 40;
  gDebug.status |= DEBUG_STATUS_REGA;
  minfo.channels[CH_CODE] = trace;
  fflush(trace);
  const size_t from = traceSize;
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  gDebug = debug;
  minfo.channels[CH_CODE] = nullptr;
  fflush(trace);
  const std::string text(traceText + from, traceSize - from);
  EXPECT_NE(text.find("    obj_rdx=1, obj_op=[LF  3]\n    obj_rdx=2, obj_op=[LF  4]\n"), std::string::npos) << text;
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(same_oprnd(st.curr_fp_reg[p], r->curr_fp_reg[p])) << "level " << p;
}

TEST_F(RegAllocTest, X87ReshapingAtBoundariesKnowsDeadLocalsAndSingleEntrySuccessors) {
  st.pass = 1;
  for (int v = 0; v < 5; ++v) vindex_to_c_ofst(&st, v, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  minfo.method_attrib = MATTR_NO_MEANTIME;  // with liveness
  uint64_t exitLive[1] = {(1ull << 61) | (1ull << 60)};   // locals 2 and 3 live out of block 1
  uint64_t entryLive[1] = {(1ull << 61) | (1ull << 60)};  // and into block 2
  block[1].exit_live_locals = exitLive;
  block[2].entry_live_locals = entryLive;
  block[2].n_bwd_entry = 2;

  // A dirty dead local on top is popped without a store; the dirty live
  // local below it, which the record expects clean, is still stored.
  register_info* r = allocate_register_info(&st);
  block[2].reg_info = r;
  setFp(&st, {fl(3), fl(4)}, {kHeld | RF_DIRTY, kHeld | RF_DIRTY});
  setFp(r, {fl(3)}, {});
  listed();
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  EXPECT_EQ(listed(), (Lines{"fstp ST(0)", "fst real4 ptr [esp-08h]"}));
  EXPECT_FALSE(get_curr_fp_reg_flags(&st, 0) & RF_DIRTY);

  // A local dead at the successor's entry only reserves its place, with
  // the record's status.
  clear_current_register_info(&st);
  r = allocate_register_info(&st);
  setFp(&st, {fl(2)}, {});
  setFp(r, {fl(2), fl(4)}, {kHeld, kHeld | RF_LAZY});
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  EXPECT_EQ(listed(), Lines{"fdecstp"});
  EXPECT_EQ(st.hw_fp_stack_top, 2);
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 1), kHeld | RF_LAZY);

  // A successor only this block enters adopts the unsaved value.
  clear_current_register_info(&st);
  block[2].n_bwd_entry = 1;
  r = allocate_register_info(&st);
  block[2].reg_info = r;
  setFp(&st, {fl(2)}, {kHeld | RF_DIRTY});
  setFp(r, {fl(2)}, {});
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  EXPECT_EQ(listed(), Lines{});
  EXPECT_TRUE(get_curr_fp_reg_flags(r, 0) & RF_DIRTY);

  // Different bottoms: every register is flushed and the record loaded.
  clear_current_register_info(&st);
  r = allocate_register_info(&st);
  setFp(&st, {fl(2)}, {kHeld | RF_DIRTY});
  setFp(r, {fl(3)}, {}, 1);
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  EXPECT_EQ(listed(), (Lines{"fstp real4 ptr [esp-04h]", "fld real4 ptr [esp-08h]"}));
  EXPECT_EQ(st.hw_fp_stack_bottom, 1);
  EXPECT_EQ(st.hw_fp_stack_top, 2);
}

TEST_F(RegAllocTest, AFullX87StackGivesUpTheRememberedCandidateForAPush) {
  st.pass = 1;
  for (int v = 0; v < 5; ++v) vindex_to_c_ofst(&st, v, 0);
  assign_local_spill_offsets(&st);
  st.pass = 2;
  static double values[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  loadEight(values);  // immediates 0 .. 7 at levels 0 .. 7
  register_info* r = allocate_register_info(&st);
  std::vector<oprnd> want;
  for (int p = 0; p < 8; ++p) want.push_back(entry(OP_RAWIMMEDIATE, DATA_DOUBLE, p));
  want[3] = fl(2);  // level 3 wants a local that is not on the stack
  want[6] = entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 7);
  want[7] = entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 6);
  setFp(r, want, {});
  listed();
  gen_change_fp_registers(&st, r, 1, 1, 2, 0);
  const Lines code = listed();
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(st.hw_fp_stack_top, 8);
  for (int p = 0; p < 8; ++p) EXPECT_TRUE(same_oprnd(st.curr_fp_reg[p], want[size_t(p)])) << "level " << p;
  // One value leaves the stack (a pop: immediates need no store) and one
  // local is loaded.
  int pops = 0, loads = 0;
  for (const std::string& line : code) {
    pops += line == "fstp ST(0)";
    loads += line.rfind("fld real4", 0) == 0;
  }
  EXPECT_EQ(pops, 1);
  EXPECT_EQ(loads, 1);
}

// The invalid x87 register search: the register holding the operand asked
// for, else the highest register without a valid value; an associated
// value is passed over when asked.
TEST_F(RegAllocTest, TheInvalidX87SearchFindsTheOperandOrTheHighestInvalidRegister) {
  const oprnd a = entry(OP_LOCAL, DATA_DOUBLE, 2), b = entry(OP_LOCAL, DATA_DOUBLE, 4),
              c = entry(OP_LOCAL, DATA_FLOAT, 6), other = entry(OP_LOCAL, DATA_DOUBLE, 9);
  struct Case {
    const char* what;
    const oprnd* op;
    int skipAssoc;
    int expected;
  };
  // Positions 3..6: a (invalid), b (valid), c (invalid, associated: a
  // register held it at the block's entry), a copy of b (invalid).
  const Case cases[] = {{"no operand: the highest invalid", nullptr, 0, 6},
                        {"the operand's register", &a, 0, 3},
                        {"an associated operand is found unless passed over", &c, 0, 5},
                        {"passed over: the highest other invalid", &c, 1, 6},
                        {"an operand no register holds", &other, 0, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    st.hw_fp_stack_bottom = 3;
    st.hw_fp_stack_top = 7;
    st.curr_fp_reg[3] = a;
    set_curr_fp_reg_flags(&st, 3, RF_USED | RF_IN_USE);
    st.curr_fp_reg[4] = b;
    set_curr_fp_reg_flags(&st, 4, RF_USED | RF_IN_USE | RF_VALID);
    st.curr_fp_reg[5] = c;
    set_curr_fp_reg_flags(&st, 5, RF_USED | RF_IN_USE);
    st.init_fp_reg[1] = c;
    set_init_fp_reg_flags(&st, 1, RF_USED | RF_IN_USE);
    st.curr_fp_reg[6] = b;
    set_curr_fp_reg_flags(&st, 6, RF_USED | RF_IN_USE);
    EXPECT_EQ(_search_invalid_freg(&st, k.op, k.skipAssoc), k.expected);
  }
  // Every register valid: none.
  for (int p = 3; p < 7; ++p) set_curr_fp_reg_flags(&st, p, RF_USED | RF_IN_USE | RF_VALID);
  EXPECT_EQ(_search_invalid_freg(&st, &a, 0), -1);
}

// Around a run-time call the computed values of the caller-saved
// registers go onto the machine stack, EAX first, and come back in the
// reverse order; a reloadable local and a callee-saved register stay.
TEST_F(RegAllocTest, KilledRegistersArePushedAroundACallAndPoppedInReverse) {
  st.pass = 2;
  holdInt(IREG_EAX, entry(OP_REGISTER, DATA_INT, 0), kHeld);
  holdInt(IREG_EDX, entry(OP_LOCAL, DATA_INT, 1), kHeld);
  holdInt(IREG_ECX, entry(OP_REGISTER, DATA_OBJECT, 0), kHeld);
  holdInt(IREG_EBX, entry(OP_REGISTER, DATA_INT, 0), kHeld);
  uint32_t saved = 0;
  kill_register_info* k = save_kill_registers(&st, &saved);
  EXPECT_EQ(saved, (1u << IREG_EAX) | (1u << IREG_ECX));
  listed();
  push_kill_registers(&st, k);
  EXPECT_EQ(listed(), (Lines{"push eax", "push ecx"}));
  pop_kill_registers(&st, k);
  EXPECT_EQ(listed(), (Lines{"pop ecx", "pop eax"}));
}

// The x87 victim: the registers on the stack are scanned from index 7 down
// (an immediate first, then a local, clean before dirty, then the deepest
// stack slot), hot ones passed over; the answer is the victim's stack
// position, also for a one-register set.
TEST_F(RegAllocTest, TheX87VictimIsTheCheapestValueOnTheStack) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, oprnd>> held;  // by register index
    uint32_t dirty, hot, reg_bit;
    int expected;  // stack position
  };
  const oprnd dS1 = entry(OP_STACK, DATA_DOUBLE, 1), dS3 = entry(OP_STACK, DATA_DOUBLE, 3);
  const Case cases[] = {
      {"the highest immediate",
       {{7, fl(1)}, {6, entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 2)}, {0, entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 3)}},
       0, 0, 0xFF, 6},
      {"a clean local before a dirty one and before stack slots",
       {{7, dS3}, {6, dS1}, {5, fl(1)}, {2, fl(2)}, {1, fl(3)}}, 1u << 5, 0, 0xFF, 10},
      {"of two stack slots the deeper one", {{7, dS3}, {0, dS1}}, 0, 0, 0xFF, 8},
      {"hot registers are never victims", {{2, fl(1)}, {7, fl(2)}}, 0, 1u << 2, 0xFF, 7},
      {"a one-register set names its position", {{1, fl(1)}}, 0, 0, 1u << 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    // Positions 3 .. 10: index 7 is position 7, index 0 position 8.
    st.hw_fp_stack_bottom = 3;
    st.hw_fp_stack_top = 11;
    for (int r = 0; r < 8; ++r) {
      st.curr_fp_reg[r] = entry(OP_STACK, DATA_DOUBLE, 20 + r);
      set_curr_fp_reg_flags(&st, r, kHeld | RF_HOT);
    }
    for (const auto& [r, op] : c.held) {
      st.curr_fp_reg[r] = op;
      reg_flags f = kHeld;
      if (is_ireg_in_reg_bit(c.dirty, r)) f |= RF_DIRTY;
      if (is_ireg_in_reg_bit(c.hot, r)) f |= RF_HOT;
      set_curr_fp_reg_flags(&st, r, f);
    }
    EXPECT_EQ(spillout_candidate_freg(&st, c.reg_bit, nullptr, 0), c.expected);
  }
  // Nothing to give up: -1 when allowed.
  set_curr_fp_reg_flags(&st, 1, kHeld | RF_HOT);
  EXPECT_EQ(spillout_candidate_freg(&st, 1u << 1, nullptr, 1), -1);
  st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
}

// Exchanging the values of two x87 registers: entries and values travel
// together, through one fxch when one of them is the top, else three
// (the top keeps its value); two values not loaded change only entries.
// Only floats and doubles may move to another register.
TEST_F(RegAllocTest, TwoX87ValuesChangePlacesWithTheirEntries) {
  static double values[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  static double results[8];
  struct Case {
    int reg;
    uint32_t reg_bit;
    Lines code;
  };
  const Case cases[] = {
      {2, 1u << 5, {"fxch ST(5)", "fxch ST(2)", "fxch ST(5)"}},
      {7, 1u << 1, {"fxch ST(6)"}},
      {0, 1u << 7, {"fxch ST(7)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    clear_current_register_info(&st);
    auto* block = static_cast<uint8_t*>(jit_code_alloc(512));
    ASSERT_NE(block, nullptr);
    {
      code_write_window window(block, 512);
      st.cp = block;
      loadEight(values);
      listed();
      const int other = _swap_assoc_value_fregs(&st, c.reg, c.reg_bit, nullptr);
      EXPECT_EQ(listed(), c.code);
      EXPECT_EQ(st.curr_fp_reg[other % 8].op_offset, c.reg);
      ASSERT_TRUE(storeByEntryAndReturn(block, results));
    }
    torvane_test_run_code(block);
    jit_code_free(block);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i], values[i]) << i;
  }
  // Values not loaded yet: the entries change places, no code.
  clear_current_register_info(&st);
  st.hw_fp_stack_top = 8;
  for (int p = 0; p < 8; ++p) {
    st.curr_fp_reg[p] = fl(p % 5);
    set_curr_fp_reg_flags(&st, p, RF_USED | RF_IN_USE | RF_LAZY);
  }
  st.curr_fp_reg[3] = entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 3);
  listed();
  EXPECT_EQ(_swap_assoc_value_fregs(&st, 1, 1u << 3, nullptr), 3);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(st.curr_fp_reg[1].op_otype, OP_RAWIMMEDIATE);
  EXPECT_EQ(st.curr_fp_reg[3].op_offset, 1);

  EXPECT_EQ(is_fp_reg_escapable(&st, 3), 1);
  st.curr_fp_reg[3] = entry(OP_RAWIMMEDIATE, DATA_INT, 3);
  EXPECT_EQ(is_fp_reg_escapable(&st, 3), 0);
  st.hw_fp_stack_top = 0;
}

// The x87 type map of code the run time resolves later: doubles by ST(i)
// and in reverse order, each with the count.
TEST_F(RegAllocTest, TheX87TypeMapNamesTheDoublesOnTheStack) {
  struct Case {
    const char* name;
    int bottom, top;
    std::vector<char> types;  // ST(0) first
    uint32_t expected;
  };
  const Case cases[] = {
      {"empty", 0, 0, {}, 0},
      {"a double in ST(1) of three", 0, 3, {DATA_FLOAT, DATA_DOUBLE, DATA_FLOAT}, 0x03400302u},
      {"eight doubles", 0, 8, std::vector<char>(8, DATA_DOUBLE), 0x08FF08FFu},
      {"one float at a raised bottom", 5, 6, {DATA_FLOAT}, 0x01000100u},
      {"one double past position 8", 9, 10, {DATA_DOUBLE}, 0x01800101u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_current_register_info(&st);
    st.hw_fp_stack_bottom = c.bottom;
    st.hw_fp_stack_top = c.top;
    for (size_t i = 0; i < c.types.size(); ++i)
      st.curr_fp_reg[(c.top - 1 - int(i)) % 8] = entry(OP_STACK, c.types[i], int32_t(i));
    EXPECT_EQ(get_fp_stack_type_map(&st), c.expected);
  }
  st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
}

// Operand-stack pops: the register holding a popped entry is no longer in
// use and the tops fall (never below 0); a local changes nothing. The
// queries see in-use registers, valid or not, and hot ones.
TEST_F(RegAllocTest, PopsDropTheEntriesRegistersAndQueriesSeeWhatIsHeld) {
  clear_current_register_info(&st);
  const oprnd s0 = entry(OP_STACK, DATA_INT, 0), s1 = entry(OP_STACK, DATA_INT, 1);
  holdInt(1, s1, kHeld | RF_DIRTY);
  holdInt(2, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_HOT);
  holdInt(3, entry(OP_LOCAL, DATA_INT, 4), RF_USED | RF_IN_USE);
  st.int_stack_top = 2;
  EXPECT_EQ(is_int_oprnd_in_reg(&st, entry(OP_LOCAL, DATA_INT, 4)), 1);
  EXPECT_EQ(find_int_reg_of_oprnd(&st, entry(OP_LOCAL, DATA_INT, 4)), -1);
  EXPECT_EQ(find_int_reg_of_oprnd(&st, entry(OP_LOCAL, DATA_INT, 3)), 2);
  EXPECT_EQ(is_int_oprnd_in_hot_reg(&st, entry(OP_LOCAL, DATA_INT, 3), 2), 1);
  EXPECT_EQ(is_int_oprnd_in_hot_reg(&st, s1, 1), 0);
  EXPECT_EQ(is_int_oprnd_in_reg(&st, entry(OP_LOCAL, DATA_INT, 2)), 0);

  pop_int_oprnd(&st, entry(OP_LOCAL, DATA_INT, 3));
  EXPECT_EQ(st.int_stack_top, 2);
  EXPECT_TRUE(is_ireg_in_use(&st, 2));
  pop_int_oprnd(&st, s1);
  EXPECT_EQ(st.int_stack_top, 1);
  EXPECT_FALSE(is_ireg_in_use(&st, 1));
  EXPECT_EQ(is_int_oprnd_in_reg(&st, s1), 0);
  pop_int_oprnd(&st, s0);  // in no register
  pop_int_oprnd(&st, s0);
  EXPECT_EQ(st.int_stack_top, 0);

  // x87: three stack entries at positions 0 to 2, the top hot.
  setFp(&st, {entry(OP_STACK, DATA_DOUBLE, 0), entry(OP_STACK, DATA_DOUBLE, 1), entry(OP_STACK, DATA_FLOAT, 2)},
        {kHeld | RF_DIRTY, kHeld | RF_DIRTY, kHeld | RF_DIRTY | RF_HOT});
  st.fp_stack_top = 3;
  EXPECT_EQ(find_fp_reg_of_oprnd(&st, entry(OP_STACK, DATA_DOUBLE, 1)), 1);
  EXPECT_EQ(is_fp_oprnd_in_hot_reg(&st, entry(OP_STACK, DATA_FLOAT, 2), 2), 1);
  EXPECT_EQ(is_fp_oprnd_in_hot_reg(&st, entry(OP_STACK, DATA_DOUBLE, 1), 1), 0);
  pop_fp_oprnd(&st, entry(OP_STACK, DATA_FLOAT, 2));
  EXPECT_EQ(st.fp_stack_top, 2);
  EXPECT_EQ(st.hw_fp_stack_top, 2);
  EXPECT_EQ(is_fp_oprnd_in_reg(&st, entry(OP_STACK, DATA_FLOAT, 2)), 0);
  // An entry held only in memory lowers the count alone.
  st.fp_stack_top = 3;
  pop_fp_oprnd(&st, entry(OP_STACK, DATA_DOUBLE, 2));
  EXPECT_EQ(st.fp_stack_top, 2);
  EXPECT_EQ(st.hw_fp_stack_top, 2);

  pop_stack(&st, 0, 0);
  EXPECT_EQ(st.hw_fp_stack_top, 2);
  holdInt(4, s0, kHeld | RF_DIRTY);
  st.int_stack_top = 1;
  pop_stack(&st, 2, 3);
  EXPECT_EQ(st.int_stack_top, 0);
  EXPECT_FALSE(is_ireg_in_use(&st, 4));
  EXPECT_EQ(st.fp_stack_top, 0);
  EXPECT_EQ(st.hw_fp_stack_top, 0);
  EXPECT_EQ(st.curr_fp_reg_status.in_use, 0u);
  EXPECT_TRUE(listed().empty());  // pops emit nothing
}

// Around calls and returns the x87 stack takes its shape: a float return
// keeps the value alone in ST(0) (run: the value comes back), another
// return pops every cache register, the registers come back after a call
// that emptied the stack, and two stack entries change places.
TEST_F(RegAllocTest, TheX87StackIsEmptiedForReturnsAndReloadedAfterCalls) {
  static double values[3] = {1.5, 2.5, 42.25};
  static double result = 0;
  auto* block = static_cast<uint8_t*>(jit_code_alloc(256));
  ASSERT_NE(block, nullptr);
  {
    code_write_window window(block, 256);
    st.cp = block;
    clear_current_register_info(&st);
    for (int p = 0; p < 3; ++p) _gen_fld_mm(&st, 0, 0, 0, int32_t(uintptr_t(&values[p])), 0);
    setFp(&st, {entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 0), entry(OP_LOCAL, DATA_DOUBLE, 1),
                entry(OP_STACK, DATA_DOUBLE, 0)},
          {kHeld, kHeld, kHeld | RF_DIRTY});
    st.fp_stack_top = 1;
    listed();
    pop_fp_cache_regs(&st, 1);
    EXPECT_EQ(listed(), (Lines{"fxch ST(2)", "fstp ST(0)", "fstp ST(0)"}));
    EXPECT_EQ(st.hw_fp_stack_top - st.hw_fp_stack_bottom, 1);
    EXPECT_EQ(st.curr_fp_reg[0].op_otype, OP_STACK);
    _gen_fst_mm(&st, 0, 0, 0, int32_t(uintptr_t(&result)), 1, 0);
    _gen_ret(&st);
    ASSERT_TRUE(jit_code_seal(block, size_t(st.cp - block)));
  }
  torvane_test_run_code(block);
  jit_code_free(block);
  EXPECT_EQ(result, 42.25);

  st.cp = buffer;  // the rest is only listed
  spill[2].slot = 2;
  spill[3].slot = 3;
  clear_current_register_info(&st);
  setFp(&st, {entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 0), entry(OP_LOCAL, DATA_FLOAT, 1)}, {});
  listed();
  pop_fp_cache_regs(&st, 0);
  EXPECT_EQ(listed(), (Lines{"fstp ST(0)", "fstp ST(0)"}));
  EXPECT_EQ(st.hw_fp_stack_top, st.hw_fp_stack_bottom);
  EXPECT_EQ(st.curr_fp_reg_status.in_use, 0u);
  // Operand-stack entries spilled to their frame slots hold no register:
  // the one register left is popped once.
  setFp(&st, {entry(OP_LOCAL, DATA_FLOAT, 1)}, {});
  st.fp_stack_top = 2;
  pop_fp_cache_regs(&st, 0);
  EXPECT_EQ(listed(), (Lines{"fstp ST(0)"}));
  EXPECT_EQ(st.hw_fp_stack_top, st.hw_fp_stack_bottom);
  EXPECT_EQ(st.fp_stack_top, 0);

  // Reloads: none without cache registers; two with the returned value
  // kept on top.
  st.n_fp_cache_reg = 0;
  restore_spilled_fp_regs(&st, 0, 1);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(st.hw_fp_stack_top, 0);
  st.n_fp_cache_reg = 2;
  st.init_fp_reg[0] = entry(OP_LOCAL, DATA_DOUBLE, 2);
  st.init_fp_reg[1] = entry(OP_LOCAL, DATA_FLOAT, 3);
  set_init_fp_reg_flags(&st, 0, kHeld | RF_DIRTY);
  set_init_fp_reg_flags(&st, 1, kHeld);
  restore_spilled_fp_regs(&st, 0, 1);
  const Lines reloads = listed();
  ASSERT_EQ(reloads.size(), 4u);
  EXPECT_EQ(reloads[0].rfind("fld real8 ", 0), 0u) << reloads[0];
  EXPECT_EQ(reloads[1], "fxch ST(1)");
  EXPECT_EQ(reloads[2].rfind("fld real4 ", 0), 0u) << reloads[2];
  EXPECT_EQ(reloads[3], "fxch ST(1)");
  EXPECT_EQ(st.hw_fp_stack_top, 2);
  EXPECT_EQ(st.curr_fp_reg[1].op_offset, 3);
  EXPECT_FALSE(get_curr_fp_reg_flags(&st, 0) & RF_DIRTY);
  st.n_fp_cache_reg = 0;

  // Two stack entries in registers change places: one fxch with the top
  // (while a conversion is emitted, which may give stack entries registers).
  code.op = OPC_D2F;
  clear_current_register_info(&st);
  setFp(&st, {entry(OP_STACK, DATA_DOUBLE, 0, 2), entry(OP_STACK, DATA_FLOAT, 1, 3)}, {});
  st.fp_stack_top = 2;
  listed();
  reverse_fp_stack_oprnds(&st, entry(OP_STACK, DATA_DOUBLE, 0, 2), entry(OP_STACK, DATA_FLOAT, 1, 3));
  EXPECT_EQ(listed(), (Lines{"fxch ST(1)"}));
  EXPECT_EQ(st.curr_fp_reg[0].op_dtype, DATA_FLOAT);
  for (int s = 0; s < 2; ++s) {
    EXPECT_TRUE(get_curr_fp_reg_flags(&st, s) & RF_DIRTY);
    EXPECT_FALSE(get_curr_fp_reg_flags(&st, s) & RF_HOT);  // no longer reserved
  }
  st.hw_fp_stack_top = st.fp_stack_top = 0;

  // A float return with two surplus entries below the value: the value
  // changes places with the lowest entry (one fxch), the two registers
  // above are popped, and it stands for the lowest entry.
  clear_current_register_info(&st);
  setFp(&st, {entry(OP_STACK, DATA_DOUBLE, 0), entry(OP_STACK, DATA_DOUBLE, 1), entry(OP_STACK, DATA_FLOAT, 2)},
        {kHeld | RF_DIRTY, kHeld | RF_DIRTY, kHeld | RF_DIRTY});
  st.fp_stack_top = 3;
  listed();
  pop_fp_cache_regs(&st, 1);
  EXPECT_EQ(listed(), (Lines{"fxch ST(2)", "fstp ST(0)", "fstp ST(0)"}));
  EXPECT_EQ(st.hw_fp_stack_top, 1);
  EXPECT_EQ(st.fp_stack_top, 1);
  EXPECT_EQ(st.curr_fp_reg[0].op_dtype, DATA_FLOAT);
  EXPECT_EQ(st.curr_fp_reg[0].op_offset, 0);
  st.hw_fp_stack_top = st.fp_stack_top = 0;

  // A local stored from a register, the state untouched.
  holdInt(0, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_DIRTY);
  store_int_local_reg(&st, entry(OP_LOCAL, DATA_INT, 3), 0);
  const Lines stored = listed();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].rfind("mov [esp", 0), 0u) << stored[0];
  EXPECT_TRUE(get_curr_int_reg_flags(&st, 0) & RF_DIRTY);
}

// An operand-stack entry is given a register only while an argument copy
// or a conversion is emitted; anywhere else (outside the sizing pass, or in
// it with a debug pass setting of 1) the method, block and quadruple are
// named on the standard output and the compile stops.
TEST_F(RegAllocTest, AStackEntryGivenARegisterElsewhereIsAHiddenAssociation) {
  char name[] = "C", method[] = "m", signature[] = "(I)V";
  jvm::ClassClass cb{};
  cb.name = name;
  mb.fb.clazz = &cb;
  mb.fb.name = method;
  mb.fb.signature = signature;
  const auto saved = gDebug;
  struct Case {
    const char* what;
    uint32_t opc;
    int pass;
    int16_t passLimit;
    bool x87;
    bool allowed;
  };
  const Case cases[] = {
      {"an argument copy", OPC_IARGCOPY, 2, 32767, false, true},
      {"a long argument copy", OPC_LARGCOPY, 2, 32767, false, true},
      {"an int converted to a double", OPC_I2D, 2, 32767, false, true},
      {"an addition", OPC_IOP2, 2, 32767, false, false},
      {"an addition in the sizing pass", OPC_IOP2, 1, 32767, false, true},
      {"the sizing pass with pass setting 1", OPC_IOP2, 1, 1, false, false},
      {"x87: a double narrowed", OPC_D2F, 2, 32767, true, true},
      {"x87: a float truncated to an int", OPC_F2I, 2, 32767, true, true},
      {"x87: a double argument copy", OPC_DARGCOPY, 2, 32767, true, false},
      {"x87: an int converted (the integer side's)", OPC_I2D, 2, 32767, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    code.op = c.opc;
    st.pass = int16_t(c.pass);
    gDebug.passLimit = c.passLimit;
    clear_current_register_info(&st);
    st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
    st.fp_stack_top = st.int_stack_top = 0;
    auto associate = [&] {
      if (c.x87) {
        const int p = _alloc_fp_reg(&st, 0xFF, 0);
        _assoc_fp_oprnd(&st, entry(OP_STACK, DATA_DOUBLE, 0, 4), p, 0, 0);
      } else {
        const int r = _alloc_int_reg(&st, 1u << IREG_EAX, 0);
        _assoc_int_oprnd(&st, entry(OP_STACK, DATA_INT, 0, 4), r, 0, 0);
      }
    };
    if (c.allowed) {
      associate();
      EXPECT_EQ(c.x87 ? st.curr_fp_reg[0].op_otype : st.curr_int_reg[IREG_EAX].op_otype, OP_STACK);
    } else {
      EXPECT_DEATH(associate(), "Warning: hidden assoc to stack is found: C\\.m\\(I\\)V \\[1,0\\]");
    }
  }
  gDebug = saved;
  st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
  st.fp_stack_top = st.int_stack_top = 0;
}

// An fp stack entry given a new top, and a register holding an fp operand
// given up: stored when it must be, popped, its slot vacant; both answer
// the operand's frame slot.
TEST_F(RegAllocTest, AnFpStackEntryTakesANewTopAndASpilledOperandLeavesTheStack) {
  code.op = OPC_D2F;
  clear_current_register_info(&st);
  const oprnd s0 = entry(OP_STACK, DATA_DOUBLE, 0, 3);
  alloc_and_assoc_fp_stack_top_oprnd(&st, s0);
  EXPECT_EQ(st.hw_fp_stack_top, 1);
  EXPECT_TRUE(same_oprnd(st.curr_fp_reg[0], s0));
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), RF_USED | RF_IN_USE | RF_VALID | RF_DIRTY);
  EXPECT_EQ(st.fp_stack_top, 1);
  EXPECT_TRUE(listed().empty());

  // The stack entry goes onto the machine stack.
  EXPECT_EQ(_spillout_fp_oprnd(&st, s0, 0), 3);
  EXPECT_EQ(listed(), (Lines{"sub esp, 0ch", "fstp real8 ptr [esp]"}));
  EXPECT_EQ(st.hw_fp_stack_top, 0);
  EXPECT_EQ(st.curr_fp_reg[0].op_otype, OP_VACANT);
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), RF_USED);

  // A clean local on the top is popped without a store, also when it is
  // to stay cached; an operand no register holds changes nothing.
  setFp(&st, {entry(OP_LOCAL, DATA_FLOAT, 2)}, {kHeld});
  EXPECT_EQ(_spillout_fp_oprnd(&st, entry(OP_LOCAL, DATA_FLOAT, 2), 0), 2);
  EXPECT_EQ(listed(), (Lines{"fstp ST(0)"}));
  EXPECT_EQ(st.hw_fp_stack_top, 0);
  EXPECT_EQ(_spillout_fp_oprnd(&st, entry(OP_RAWIMMEDIATE, DATA_DOUBLE, 1), 1), -1);
  EXPECT_TRUE(listed().empty());
  st.fp_stack_top = 0;
}

// Associating an fp operand with an x87 register: a stack entry is held
// dirty; a local another register already holds is that register's now
// (this one, the top, leaves the model); a local new to the stack is held,
// and when the one stack entry left lies just below it the two change
// places (an fxch) so that the entry is on top again.
TEST_F(RegAllocTest, AnX87AssociationHoldsTheOperandAndKeepsTheLastStackEntryOnTop) {
  code.op = OPC_D2F;
  const oprnd s0 = entry(OP_STACK, DATA_DOUBLE, 0, 3), local = entry(OP_LOCAL, DATA_DOUBLE, 2);
  constexpr reg_flags kWork = kHeld | RF_HOT;

  // A stack entry.
  clear_current_register_info(&st);
  setFp(&st, {entry(OP_REGISTER, DATA_FLOAT, 0)}, {kWork});
  _assoc_fp_oprnd(&st, s0, 0, 0, 0);
  EXPECT_TRUE(same_oprnd(st.curr_fp_reg[0], s0));
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), kHeld | RF_DIRTY);
  EXPECT_EQ(st.fp_stack_top, 1);

  // The local is at position 0 already: position 1 (the top) leaves.
  clear_current_register_info(&st);
  setFp(&st, {local, entry(OP_REGISTER, DATA_DOUBLE, 1)}, {kHeld, kWork});
  st.fp_stack_top = 0;
  _assoc_fp_oprnd(&st, local, 1, 0, 0);
  EXPECT_EQ(st.hw_fp_stack_top, 1);
  EXPECT_TRUE(get_curr_fp_reg_flags(&st, 0) & RF_DIRTY);
  EXPECT_EQ(st.curr_fp_reg[1].op_otype, OP_VACANT);
  EXPECT_TRUE(listed().empty());

  // A new local on the top, the last stack entry below it: they change
  // places; written through, the local is clean.
  for (int writeThru = 0; writeThru < 2; ++writeThru) {
    SCOPED_TRACE(writeThru);
    clear_current_register_info(&st);
    setFp(&st, {s0, entry(OP_REGISTER, DATA_DOUBLE, 1)}, {kHeld | RF_DIRTY, kWork});
    st.fp_stack_top = 1;
    _assoc_fp_oprnd(&st, local, 1, writeThru, 0);
    EXPECT_EQ(listed(), (Lines{"fxch ST(1)"}));
    EXPECT_TRUE(same_oprnd(st.curr_fp_reg[1], s0));
    EXPECT_TRUE(same_oprnd(st.curr_fp_reg[0], local));
    EXPECT_EQ((get_curr_fp_reg_flags(&st, 0) & RF_DIRTY) != 0, !writeThru);
    EXPECT_EQ(st.fp_stack_top, 1);
  }
  // With the same value kept (with_self) only the reservation ends.
  clear_current_register_info(&st);
  setFp(&st, {local}, {kWork});
  _assoc_fp_oprnd(&st, local, 0, 0, 1);
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), kHeld);
  st.hw_fp_stack_top = st.fp_stack_top = 0;
}

// A broken register invariant stops the compiler with the check's own
// text, whatever the C++ expression behind it.
TEST_F(RegAllocTest, ABrokenRegisterInvariantNamesItsCheck) {
  struct Case {
    const char* text;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"reg_bit_ok(reg_bit)", [&] { _search_free_ireg(&st, 0, nullptr, 1); }},
      {"reg_bit_ok(reg_bit)", [&] { _alloc_free_ireg(&st, 0, 0, nullptr, 0); }},
      {"reg_idx_ok(candidate_rdx) || allow_none",
       [&] {
         set_curr_int_reg_flags(&st, IREG_EAX, kHeld | RF_HOT);
         spillout_candidate_ireg(&st, 1u << IREG_EAX, nullptr, 0);
       }},
      {"reg_idx_ok(candidate_rdx) || allow_none",
       [&] {
         for (int r = 0; r < NUMBER_OF_INT_REG; ++r) set_curr_int_reg_flags(&st, r, kHeld | RF_HOT);
         spillout_candidate_ireg(&st, ALL_INT_REGS, nullptr, 0);
       }},
      {"!is_op_register(op)",
       [&] {
         holdInt(IREG_EAX, entry(OP_REGISTER, DATA_INT, 0), kHeld);
         spillout_candidate_ireg(&st, ALL_INT_REGS, nullptr, 0);
       }},
      {"!is_ireg_hot(reg)",
       [&] {
         holdInt(IREG_EAX, entry(OP_LOCAL, DATA_INT, 3), kHeld | RF_HOT);
         _spillout_ireg(&st, IREG_EAX, 0);
       }},
      {"(is_op_stack(&ireg_op(reg)) && is_ireg_dirty(reg)) || !is_op_stack(&ireg_op(reg))",
       [&] {
         holdInt(IREG_EAX, entry(OP_STACK, DATA_INT, 0, 4), kHeld);
         _spillout_ireg(&st, IREG_EAX, 0);
       }},
      {"reg == ((inst_attr->hw_fp_stack_top - 1) % 8)",
       [&] {
         st.hw_fp_stack_top = 2;
         _spillout_freg(&st, 0, 0);
       }},
      {"!is_freg_hot(reg)",
       [&] {
         st.hw_fp_stack_top = 1;
         st.curr_fp_reg[0] = entry(OP_LOCAL, DATA_DOUBLE, 2);
         set_curr_fp_reg_flags(&st, 0, kHeld | RF_HOT);
         _spillout_freg(&st, 0, 0);
       }},
      {"op.op_otype == OP_LOCAL",
       [&] {
         holdInt(IREG_EAX, entry(OP_RAWIMMEDIATE, DATA_INT, 7), kHeld | RF_LAZY);
         _get_rd_int_oprnd(&st, entry(OP_RAWIMMEDIATE, DATA_INT, 7), 0, -1);
       }},
      {"!(get_curr_fp_reg_flags(st, r) & RF_LAZY)",
       [&] {
         st.hw_fp_stack_top = 1;
         st.curr_fp_reg[0] = entry(OP_LOCAL, DATA_DOUBLE, 2);
         set_curr_fp_reg_flags(&st, 0, kHeld | RF_LAZY);
         _get_rd_fp_oprnd(&st, entry(OP_LOCAL, DATA_DOUBLE, 2), 0, 0);
       }},
      {"IS_FULL_HW_FP_STACK",
       [&] {
         st.hw_fp_stack_top = 1;
         _spillout_and_alloc_freg(&st, 0xFF, 0);
       }},
      {"reg_num_ok(reg_topmost_nonhot)",
       [&] {
         st.hw_fp_stack_top = 8;
         for (int p = 0; p < 8; ++p) set_curr_fp_reg_flags(&st, p, kHeld | RF_HOT);
         _spillout_and_alloc_freg(&st, 0xFF, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string pattern = "assertion '";
    for (const char ch : std::string(c.text)) {
      if (std::strchr("()|*+?.[]{}^$\\", ch)) pattern += '\\';
      pattern += ch;
    }
    EXPECT_DEATH(c.run(), pattern + "' failed");
  }
}
