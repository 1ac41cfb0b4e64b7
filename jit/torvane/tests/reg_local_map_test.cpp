// The local map of a block's default register record: which locals of the
// block's loop or tile are held in registers at entry, in which registers,
// with which status, and the x87 order of the floating-point locals and a
// loop's constants.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "frontend_run.h"
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace torvane;

namespace {

constexpr reg_flags kHeld = RF_USED | RF_IN_USE | RF_VALID;
constexpr uint32_t kIntRead = LREG_INT_TYPE | LREG_READ;
constexpr uint32_t kIntReadWritten = LREG_INT_TYPE | LREG_READ | LREG_WRITTEN;
constexpr uint32_t kFloat = LREG_FLOAT_TYPE | LREG_READ | LREG_WRITTEN;
constexpr uint32_t kDouble1 = LREG_DOUBLE1_TYPE | LREG_READ | LREG_WRITTEN;
constexpr uint32_t kDouble2 = LREG_DOUBLE2_TYPE | LREG_READ | LREG_WRITTEN;

// Block 1 is the method's first code block; block 2 lies in loop 0 or in
// tile 1 as a test sets it up. The record starts as the default record
// does: its register budgets and the region's tables attached.
class LocalMapTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.method_attrib = MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
    minfo.nlocals = 12;
    minfo.n_bb = 4;
    minfo.tile_table = &tile;
    for (int i = 0; i < 4; ++i) blocks[i] = &block[i];
    loops[0] = &loop;
    st.minfo = &minfo;
    st.md = &md;
    st.BB_tbl = blocks;
    st.loop_tbl = loops;
    init_reg_manager(&st, minfo.wsid);
    minfo.mb_back_chain = &mb;
    st.mb = &mb;
    fresh();
  }
  // A new record with every register allowed.
  void fresh() {
    r = allocate_register_info(&st);
    r->n_int_cache_reg = NUMBER_OF_INT_REG;
    r->n_fp_cache_reg = NUMBER_OF_FP_WORK_REG;
  }
  void TearDown() override { jit_wmem_destroy(minfo.wsid); }
  // The register manager's trace and dumps at a debug level, into a text
  // that finishTrace hands back.
  FILE* startTrace(int level) {
    savedDebug = gDebug;
    gDebug.status |= DEBUG_STATUS_REGA;
    gDebug.level = level;
    traceFile = open_memstream(&traceText, &traceSize);
    jit_debug_set_channel(CH_CODE, traceFile);
    minfo.channels[CH_CODE] = traceFile;
    return traceFile;
  }
  std::string finishTrace() {
    jit_debug_set_channel(CH_CODE, nullptr);
    minfo.channels[CH_CODE] = nullptr;
    fclose(traceFile);
    gDebug = savedDebug;
    std::string text(traceText, traceSize);
    free(traceText);
    traceText = nullptr;
    return text;
  }
  void inLoop(int predecessors = 2) {
    block[2].attr = BBATTR_WITHIN_LOOP;
    block[2].loop_id = 0;
    block[2].n_bwd_entry = predecessors;
  }
  void inTile(int predecessors = 2) {
    block[2].tile_id = 1;
    block[2].n_bwd_entry = predecessors;
  }
  void ints(std::vector<lvar_entry> table) {
    intTable = std::move(table);
    r->int_local_tbl = intTable.data();
    r->n_int_local = int32_t(intTable.size());
  }
  void fps(std::vector<lvar_entry> table) {
    fpTable = std::move(table);
    r->fp_local_tbl = fpTable.data();
    r->n_fp_local = int32_t(fpTable.size());
  }
  // The locals the integer registers hold, by register index (-1 empty).
  std::vector<int> intLocals() const {
    std::vector<int> out;
    for (int i = 0; i < NUMBER_OF_INT_REG; ++i)
      out.push_back(r->curr_int_reg[i].op_otype == OP_LOCAL ? r->curr_int_reg[i].op_offset : -1);
    return out;
  }
  // The x87 slots 0 .. hw_fp_stack_top - 1 as kind, type and offset.
  std::vector<std::string> fpSlots() const {
    std::vector<std::string> out;
    for (int i = 0; i < r->hw_fp_stack_top; ++i) {
      const oprnd& e = r->curr_fp_reg[i];
      out.push_back(std::string{e.op_otype, e.op_dtype} + std::to_string(e.op_offset));
    }
    return out;
  }
  jvm::methodblock mb{};
  methodinformation minfo{};
  instgenattribute_md md;
  instgenattribute st;
  bbattribute block[4] = {};
  bbattribute* blocks[4] = {};
  loopinformation loop{};
  loopinformation* loops[1] = {};
  tileinformation tile{};
  register_info* r = nullptr;
  std::vector<lvar_entry> intTable, fpTable;
  decltype(gDebug) savedDebug{};
  FILE* traceFile = nullptr;
  char* traceText = nullptr;
  size_t traceSize = 0;
};

}  // namespace

TEST_F(LocalMapTest, IntegerLocalsGoToEdiDownwardsWithCallsAndEaxUpwardsWithout) {
  struct Case {
    int n_invoke;
    int budget;
    std::vector<int> locals;  // EAX, EDX, ECX, EBX, EBP, ESI, EDI
    int assigned;
  } cases[] = {
      {1, 4, {-1, -1, -1, 7, 6, 5, 4}, 4},
      {0, 4, {4, 5, 6, 7, -1, -1, -1}, 4},
      {0, 2, {4, 5, -1, -1, -1, -1, -1}, 2},
      // A budget above the register file is held to it.
      {1, 9, {10, 9, 8, 7, 6, 5, 4}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n_invoke " << c.n_invoke << ", budget " << c.budget);
    fresh();
    minfo.n_invoke = c.n_invoke;
    inLoop();
    r->n_int_cache_reg = c.budget;
    r->n_fp_cache_reg = 0;
    // Local 3 is set aside and a float in the table takes no register.
    ints({{3, kIntRead | LREG_NOT_CACHED, 20, 0},
          {4, kIntRead, 12, 0},
          {11, kFloat, 11, 0},
          {5, kIntReadWritten, 10, 0},
          {6, LREG_REF_TYPE | LREG_READ, 9, 0},
          {7, LREG_LONG1_TYPE | LREG_READ, 8, 0},
          {8, LREG_LONG2_TYPE | LREG_READ, 7, 0},
          {9, kIntRead, 6, 0},
          {10, kIntRead, 5, 0}});
    setup_local_map(&st, 2, r);
    const std::vector<int>& want = c.locals;
    EXPECT_EQ(intLocals(), want);
    EXPECT_EQ(r->n_int_cache_reg, c.assigned);
    for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
      if (want[i] < 0) continue;
      EXPECT_EQ(r->curr_int_reg[i].op_dtype, DATA_INT);
      EXPECT_TRUE(same_oprnd(r->init_int_reg[i], r->curr_int_reg[i]));
      EXPECT_EQ(get_init_int_reg_flags(r, i), get_curr_int_reg_flags(r, i));
    }
  }
}

TEST_F(LocalMapTest, RegionWeightsDecideWhatIsCached) {
  struct Case {
    const char* name;
    int region;  // 0 none, 1 valid loop, 2 tile, 3 invalid loop
    uint32_t tileAttr;
    int intCount, fpCount;
    int wantInt, wantFp;
  } cases[] = {
      {"outside any region", 0, 0, 100, 100, 0, 0},
      {"valid loop, count 1", 1, 0, 1, 1, 1, 1},
      {"invalid loop: integers only", 3, 0, 1, 1, 1, 0},
      {"tile, count 2", 2, 0, 2, 2, 1, 0},
      {"tile, count 3", 2, 0, 3, 3, 1, 1},
      {"tile, count 1", 2, 0, 1, 5, 0, 1},
      {"tile without fp locals", 2, MARK_FROM_ATTR2_20, 5, 50, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    block[2] = bbattribute{};
    block[2].n_bwd_entry = 2;
    if (c.region == 1) inLoop();
    if (c.region == 2) inTile();
    if (c.region == 3) block[2].attr = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
    tile.attr = c.tileAttr;
    ints({{1, kIntRead, c.intCount, 0}});
    fps({{2, kFloat, c.fpCount, 0}});
    setup_local_map(&st, 2, r);
    EXPECT_EQ(r->n_int_cache_reg, c.wantInt);
    EXPECT_EQ(r->n_fp_cache_reg, c.wantFp);
    EXPECT_EQ(r->hw_fp_stack_top, c.wantFp);
    EXPECT_EQ(r->hw_fp_stack_bottom, 0);
  }
}

TEST_F(LocalMapTest, EntryStatusFollowsPredecessorsReadsAndTryRegions) {
  struct Case {
    const char* name;
    int predecessors;
    uint32_t attrib, attr, attr2;
    reg_flags intFlags, fpFlags;
  } cases[] = {
      {"one predecessor", 1, LREG_READ | LREG_WRITTEN, 0, 0, kHeld | RF_LAZY, kHeld},
      {"two predecessors", 2, LREG_READ | LREG_WRITTEN, 0, 0, kHeld | RF_DIRTY, kHeld | RF_DIRTY},
      {"no predecessor", 0, LREG_READ | LREG_WRITTEN, 0, 0, kHeld | RF_DIRTY, kHeld | RF_DIRTY},
      {"only read", 2, LREG_READ, 0, 0, kHeld | RF_REMAT, kHeld | RF_REMAT | RF_DIRTY},
      {"in a try region", 2, LREG_READ | LREG_WRITTEN, 0x20000, 0, kHeld, kHeld},
      {"second flag word 0x400", 2, LREG_READ | LREG_WRITTEN, 0, 0x400, kHeld, kHeld | RF_DIRTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    inLoop(c.predecessors);
    block[2].attr |= c.attr;
    block[2].attr2 = c.attr2;
    ints({{1, LREG_INT_TYPE | c.attrib, 4, 0}});
    fps({{2, LREG_FLOAT_TYPE | c.attrib, 4, 0}});
    setup_local_map(&st, 2, r);
    EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EAX), c.intFlags);
    EXPECT_EQ(get_init_int_reg_flags(r, IREG_EAX), c.intFlags);
    EXPECT_EQ(get_curr_fp_reg_flags(r, 0), c.fpFlags);
    EXPECT_EQ(get_init_fp_reg_flags(r, 0), c.fpFlags);
  }
}

TEST_F(LocalMapTest, FirstChosenFloatingLocalIsTheTopOfTheStack) {
  inLoop();
  // A (local 1) is chosen first, then the double in locals 4 and 5, then C.
  fps({{1, kFloat, 9, 0}, {4, kDouble1, 8, 0}, {5, kDouble2, 8, 0}, {3, kFloat, 7, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), (std::vector<std::string>{"LF3", "LD4", "LF1"}));
  EXPECT_EQ(r->hw_fp_stack_top, 3);
  EXPECT_EQ(r->hw_fp_stack_bottom, 0);
  EXPECT_EQ(r->n_fp_cache_reg, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(same_oprnd(r->init_fp_reg[i], r->curr_fp_reg[i]));
    EXPECT_EQ(get_init_fp_reg_flags(r, i), kHeld | RF_DIRTY);
  }
  // The budget stops the walk.
  fresh();
  r->n_fp_cache_reg = 1;
  fps({{1, kFloat, 9, 0}, {3, kFloat, 7, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), std::vector<std::string>{"LF1"});
}

TEST_F(LocalMapTest, MixedOrHalfDoublesAreMarkedAndNeverCached) {
  inLoop();
  fps({{1, kFloat | LREG_DOUBLE1_TYPE, 9, 0},  // float and double
       {2, kDouble1 | LREG_DOUBLE2_TYPE, 9, 0},  // both halves in one entry
       {4, kDouble1, 8, 0},                       // second half missing
       {6, kDouble1, 7, 0},                       // second half is also a first half
       {7, kDouble1 | kDouble2, 7, 0},
       {9, kFloat, 6, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), std::vector<std::string>{"LF9"});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(fpTable[size_t(i)].attrib & LREG_NOT_CACHED) << "entry " << i;
  EXPECT_FALSE(fpTable[5].attrib & LREG_NOT_CACHED);
  // The marks stay in the region's table: a later block skips the entries
  // at once.
  fresh();
  r->fp_local_tbl = fpTable.data();
  r->n_fp_local = int32_t(fpTable.size());
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), std::vector<std::string>{"LF9"});
}

TEST_F(LocalMapTest, LoopConstantsFollowTheLocalsOnTheStack) {
  inLoop();
  const_entry consts[] = {
      {uint32_t(MC_POS_LITERAL) << 16 | LREG_FLOAT_TYPE, 9, 0, 2},    // 0.0: loaded by fldz
      {uint32_t(MC_POS_LITERAL) << 16 | LREG_DOUBLE1_TYPE, 9, 1, 2},  // 1.0: fld1
      {uint32_t(MC_POS_LITERAL) << 16 | LREG_FLOAT_TYPE, 8, 2, 2},
      {uint32_t(MC_NEG_LITERAL) << 16 | LREG_DOUBLE1_TYPE, 7, 0, 2},  // -0.0: no raw immediate keeps its sign
      {uint32_t(MC_NEG_LITERAL) << 16 | LREG_DOUBLE1_TYPE, 7, 3, 2},  // -3.0: no x87 constant load takes it
      {uint32_t(MC_IdxLITERAL) << 16 | LREG_FLOAT_TYPE, 6, 0x1000, 2},
      {uint32_t(MC_GENCONST) << 16 | LREG_DOUBLE1_TYPE, 5, 0x2000, 2},
      {uint32_t(MC_POS_LITERAL) << 16 | LREG_INT_TYPE, 5, 7, 2},  // not floating point
      {uint32_t(MC_GENCONST) << 16 | LREG_DOUBLE1_TYPE, 0, 0x3000, 2},  // unused: the walk ends
  };
  loop.const_tbl = consts;
  loop.n_const = 9;
  fps({{1, kFloat, 9, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), (std::vector<std::string>{"YD8192", "XF4096", "CF2", "LF1"}));
  EXPECT_EQ(get_curr_fp_reg_flags(r, 0), kHeld | RF_REMAT);
  EXPECT_EQ(r->n_fp_cache_reg, 4);

  // A tile block has no loop constants.
  fresh();
  block[2] = bbattribute{};
  inTile();
  fps({{1, kFloat, 9, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), std::vector<std::string>{"LF1"});
}

TEST_F(LocalMapTest, LiveSetsAndWriteThroughRegionsLeaveLocalsInTheirHomes) {
  // With liveness: the loop's innermost live set holds locals 1 and 3.
  minfo.method_attrib = MATTR_NO_MEANTIME;
  inLoop();
  loop.live_locals = (uint64_t(1) << 62) | (uint64_t(1) << 60);
  fps({{1, kFloat, 9, 0}, {2, kFloat, 9, 0}, {3, kFloat, 9, 0}, {70, kFloat, 9, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), (std::vector<std::string>{"LF3", "LF1"}));

  // A tile block reads its own entry set, of any size.
  fresh();
  block[2] = bbattribute{};
  inTile();
  minfo.nlocals = 80;
  uint64_t entryLive[2] = {uint64_t(1) << 61, uint64_t(1) << (63 - 6)};
  block[2].entry_live_locals = entryLive;
  fps({{1, kFloat, 9, 0}, {2, kFloat, 9, 0}, {70, kFloat, 9, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), (std::vector<std::string>{"LF70", "LF2"}));

  // Without liveness every local is written through: a written local of a
  // write-through tile stays home, a local only read is cached.
  fresh();
  minfo.method_attrib = MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
  tile.attr = MARK_FROM_FLAG_20000;
  fps({{1, kFloat, 9, 0}, {2, LREG_FLOAT_TYPE | LREG_READ, 9, 0}});
  setup_local_map(&st, 2, r);
  EXPECT_EQ(fpSlots(), std::vector<std::string>{"LF2"});
}

TEST_F(LocalMapTest, StackMapHoldsNoOperandStackSlotAndTracesItsSteps) {
  startTrace(40);
  inLoop();
  const_entry consts[] = {{uint32_t(MC_POS_LITERAL) << 16 | LREG_FLOAT_TYPE, 3, 2, 2}};
  loop.const_tbl = consts;
  loop.n_const = 1;
  ints({{1, kIntRead, 4, 0}});
  r->int_stack_top = 3;
  r->fp_stack_top = 2;
  setup_local_map(&st, 2, r);
  setup_stack_map(&st, 2, r);
  const std::string trace = finishTrace();
  EXPECT_EQ(r->int_stack_top, 0);
  EXPECT_EQ(r->fp_stack_top, 0);
  for (const char* line : {"REG: setup_local_map, bbidx=2\n",
                           "    trying ireg[ 0] : i=0, attrib=10000001, BBattrib=00000000, index=1, count=0x4\n",
                           "    reg_info_N_FP_CACHE_REG=8, frdx=0, N_LOOP_CONST=1\n",
                           "======= loop const tbl dump =======\n",
                           "  const[ 0]         f       , count=0x3, value=2\n",
                           "    trying freg[ 0] : i=0, attrib=00030400, value=2, count=0x3\n",
                           "REG: setup_stack_map, bbidx=2\nREG: create_stack_map, bbidx=2\n"
                           "REG: create_stack_map end\nREG: setup_stack_map end\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "in\n" << trace;
}

TEST_F(LocalMapTest, DefaultRecordsTakeTheRegionsBudgetsAndTables) {
  // Eight floats in loop 0; the fp span and the loop's flags decide how
  // many x87 slots the default record of block 2 caches.
  std::vector<lvar_entry> fpLocals;
  for (int v = 0; v < 8; ++v) fpLocals.push_back({v, kFloat, 9 - v, 0});
  std::vector<lvar_entry> intLocals = {{9, kIntRead, 5, 0}};
  loop.fp_var_tbl = fpLocals.data();
  loop.n_fp_var = 8;
  loop.int_var_tbl = intLocals.data();
  loop.n_int_var = 1;
  inLoop();
  struct Case {
    const char* name;
    int maxstack;
    int16_t fpMin, fpMax;
    uint32_t loopAttr;
    int wantFp;
  } cases[] = {
      {"an empty fp span", 4, 2, 2, 0, 8},
      {"a span of one", 4, 1, 2, 0, 7},
      {"a span of two", 4, 1, 3, 0, 7},
      {"a span of two, floor six", 4, 1, 3, MARK_FROM_FLAG_1000, 6},
      {"no operand stack", 0, 1, 3, 0, 8},
      {"no fp locals in the loop", 4, 2, 2, MARK_FROM_ATTR2_20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb.maxstack = uint16_t(c.maxstack);
    loop.loop_min_fp_stack = c.fpMin;
    loop.loop_max_fp_stack = c.fpMax;
    loop.attr = c.loopAttr;
    register_info* d = create_default_register_info(&st, 2);
    EXPECT_EQ(d->n_fp_cache_reg, c.wantFp);
    EXPECT_EQ(d->hw_fp_stack_top, c.wantFp);
    EXPECT_EQ(d->n_int_cache_reg, 1);
    EXPECT_EQ(d->fp_local_tbl, fpLocals.data());
  }
  // Block 1 caches nothing, even in a loop, and keeps the tables.
  block[1].attr = BBATTR_WITHIN_LOOP;
  block[1].n_bwd_entry = 1;
  register_info* first = create_default_register_info(&st, 1);
  EXPECT_EQ(first->n_int_cache_reg, 0);
  EXPECT_EQ(first->n_fp_cache_reg, 0);
  EXPECT_EQ(first->int_local_tbl, intLocals.data());
  EXPECT_EQ(first->curr_int_reg[IREG_EAX].op_otype, OP_VACANT);
}

TEST_F(LocalMapTest, ASingleEntryBlockFollowsTheLiveRegisters) {
  std::vector<lvar_entry> intLocals = {{2, kIntReadWritten, 5, 0}, {3, kIntReadWritten, 4, 0}};
  loop.int_var_tbl = intLocals.data();
  loop.n_int_var = 2;
  inLoop(1);
  // The live state caches local 2 dirty in ESI; local 3 is not held.
  st.curr_int_reg[IREG_ESI] = oprnd{OP_LOCAL, DATA_INT, 0, 2, nullptr};
  set_curr_int_reg_flags(&st, IREG_ESI, kHeld | RF_DIRTY);
  // The record's local 2 moves to ESI, where the live state has it.
  register_info* d = create_default_register_info(&st, 2);
  EXPECT_EQ(d->curr_int_reg[IREG_ESI].op_offset, 2);
  EXPECT_EQ(get_curr_int_reg_flags(d, IREG_ESI), kHeld | RF_DIRTY);
  EXPECT_EQ(get_curr_int_reg_flags(d, IREG_EDX), kHeld | RF_LAZY);
  // Inside a try region the record does not take the dirty bit over.
  block[2].attr |= 0x20000;
  d = create_default_register_info(&st, 2);
  EXPECT_EQ(get_curr_int_reg_flags(d, IREG_ESI), kHeld);
  // A block already generated keeps its registers as the local map chose.
  block[2].attr |= BBATTR_GENERATED;
  d = create_default_register_info(&st, 2);
  EXPECT_EQ(d->curr_int_reg[IREG_EAX].op_offset, 2);
}

TEST_F(LocalMapTest, DeadLocalsLeaveARecordAndDeadX87TopsArePopped) {
  minfo.method_attrib = MATTR_NO_MEANTIME;  // with liveness
  static uint64_t live[1] = {uint64_t(1) << 62};  // only local 1 lives at block 2's entry
  block[2].entry_live_locals = live;
  auto fresh4 = [this] {
    fresh();
    r->curr_int_reg[IREG_EAX] = oprnd{OP_LOCAL, DATA_INT, 0, 1, nullptr};
    r->curr_int_reg[IREG_EDX] = oprnd{OP_LOCAL, DATA_INT, 0, 2, nullptr};
    set_curr_int_reg_flags(r, IREG_EAX, kHeld | RF_DIRTY);
    set_curr_int_reg_flags(r, IREG_EDX, kHeld | RF_DIRTY);
    // x87 bottom first: local 3 (dead), local 1 (live), locals 4 and 5 (dead).
    const int locals[4] = {3, 1, 4, 5};
    for (int p = 0; p < 4; ++p) {
      r->curr_fp_reg[p] = oprnd{OP_LOCAL, DATA_FLOAT, 0, locals[p], nullptr};
      set_curr_fp_reg_flags(r, p, kHeld | RF_DIRTY);
    }
    r->hw_fp_stack_top = 4;
  };
  struct Case {
    int current;
    int allowPop;
    int top;
  } cases[] = {{1, 1, 2}, {1, 0, 4}, {2, 1, 4}};  // the current block never pops
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << ", allow_pop " << c.allowPop);
    fresh4();
    st.curr_bbidx = c.current;
    reg_info_entry_invalidate_dead_cache_regs(&st, r, 2, c.allowPop);
    EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EAX), kHeld | RF_DIRTY);
    EXPECT_EQ(r->curr_int_reg[IREG_EDX].op_otype, OP_VACANT);
    EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EDX), RF_USED);
    EXPECT_EQ(r->hw_fp_stack_top, c.top);
    EXPECT_EQ(get_curr_fp_reg_flags(r, 1), kHeld | RF_DIRTY);
    EXPECT_EQ(get_curr_fp_reg_flags(r, 0), RF_USED | RF_IN_USE);  // below a live entry: kept, no value
    for (int p = 2; p < 4; ++p)
      EXPECT_EQ(get_curr_fp_reg_flags(r, p), p < c.top ? RF_USED | RF_IN_USE : RF_USED) << "level " << p;
  }
}

TEST_F(LocalMapTest, SortedRegisterKeysCarryTheirRegisters) {
  int keys[7] = {3, 100, 1, 3, 2, 100, 1};
  int regs[7] = {0, 1, 2, 3, 4, 5, 6};
  sort_reg_keys(keys, regs, 0, 6);
  EXPECT_EQ(std::vector<int>(keys, keys + 7), (std::vector<int>{1, 1, 2, 3, 3, 100, 100}));
  std::vector<int> order(regs, regs + 7);
  EXPECT_EQ(std::vector<int>(order.begin() + 2, order.begin() + 3), std::vector<int>{4});
  EXPECT_TRUE((order[0] == 2 && order[1] == 6) || (order[0] == 6 && order[1] == 2));
}

TEST_F(LocalMapTest, ARecordIsLinedUpWithTheLiveRegistersAndTheEntryColours) {
  auto local = [](int v) { return oprnd{OP_LOCAL, DATA_INT, 0, v, nullptr}; };
  // Live: local 1 in EBX, local 2 in ESI, local 3 in EDI. Record: local 1
  // in EAX, local 4 in ECX.
  st.curr_int_reg[IREG_EBX] = local(1);
  st.curr_int_reg[IREG_ESI] = local(2);
  st.curr_int_reg[IREG_EDI] = local(3);
  for (int g : {IREG_EBX, IREG_ESI, IREG_EDI}) set_curr_int_reg_flags(&st, g, kHeld);
  r->curr_int_reg[IREG_EAX] = r->init_int_reg[IREG_EAX] = local(1);
  r->curr_int_reg[IREG_ECX] = r->init_int_reg[IREG_ECX] = local(4);
  set_curr_int_reg_flags(r, IREG_EAX, kHeld | RF_LAZY);
  set_curr_int_reg_flags(r, IREG_ECX, kHeld);
  adjust_register_info(&st, r, 2, 0, 0);
  EXPECT_EQ(r->curr_int_reg[IREG_EBX].op_offset, 1);
  EXPECT_EQ(r->init_int_reg[IREG_EBX].op_offset, 1);
  EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EBX), kHeld | RF_LAZY);
  EXPECT_EQ(r->curr_int_reg[IREG_ESI].op_otype, OP_VACANT);  // not added without add_current
  // With add_current the live locals the record lacks are added.
  adjust_register_info(&st, r, 2, 1, 0);
  EXPECT_EQ(r->curr_int_reg[IREG_ESI].op_offset, 2);
  EXPECT_EQ(r->curr_int_reg[IREG_EDI].op_offset, 3);

  // Entry colours: local 4 may only be in EDX; the registers that agree
  // with the live state stay.
  static uint8_t colours[12] = {};
  for (uint8_t& c : colours) c = 0x7F;
  colours[4] = 1u << IREG_EDX;
  block[2].entry_color_locals = colours;
  adjust_register_info(&st, r, 2, 0, 0);
  EXPECT_EQ(r->curr_int_reg[IREG_EDX].op_offset, 4);
  EXPECT_EQ(r->curr_int_reg[IREG_ECX].op_otype, OP_VACANT);
  EXPECT_EQ(r->curr_int_reg[IREG_EBX].op_offset, 1);
  EXPECT_EQ(r->curr_int_reg[IREG_ESI].op_offset, 2);
  EXPECT_EQ(r->curr_int_reg[IREG_EDI].op_offset, 3);
}

TEST_F(LocalMapTest, ArgumentsTheMethodUsesEnterDirtyAndUnusedOnesAreDropped) {
  std::vector<lvar_entry> methodTable(12, lvar_entry{0, 0, 0, 0});
  methodTable[0].attrib = LREG_INT_TYPE | LREG_READ;
  minfo.local_var_tbl = methodTable.data();
  st.curr_int_reg[IREG_EAX] = oprnd{OP_LOCAL, DATA_INT, 0, 0, nullptr};
  st.curr_int_reg[IREG_EDX] = oprnd{OP_LOCAL, DATA_INT, 0, 1, nullptr};
  set_curr_int_reg_flags(&st, IREG_EAX, kHeld | RF_LAZY);
  set_curr_int_reg_flags(&st, IREG_EDX, kHeld);
  adjust_register_info(&st, r, 1, 1, 1);
  EXPECT_EQ(r->curr_int_reg[IREG_EAX].op_offset, 0);
  EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EAX), kHeld | RF_DIRTY);
  EXPECT_EQ(get_init_int_reg_flags(r, IREG_EAX), kHeld | RF_DIRTY);
  EXPECT_EQ(r->curr_int_reg[IREG_EDX].op_otype, OP_VACANT);
  EXPECT_EQ(st.curr_int_reg[IREG_EDX].op_otype, OP_VACANT);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EDX), RF_USED);
}

// The default records of every block of real fixture methods in quadruple
// form: what they cache comes from the block's region, within the budgets,
// each local once, in registers of its kind.
using DefaultRecordOnFixtures = torvane_test::FrontEndFixtureTest;

TEST_F(DefaultRecordOnFixtures, EveryBlockCachesOnlyItsRegionsLocalsWithinTheBudgets) {
  for (const char* name : {"sum", "reuseSlots", "countDown", "tableSwitch", "floatArith"}) {
    SCOPED_TRACE(name);
    jvm::methodblock* mb = method(name);
    ASSERT_NE(mb, nullptr);
    torvane_test::FrontEndRun run(mb);
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
    methodinformation& m = run.minfo;
    instgenattribute_md md;
    instgenattribute st;
    st.minfo = &m;
    st.mb = mb;
    st.md = &md;
    st.BB_tbl = m.bb_table;
    st.loop_tbl = m.loop_table;
    init_reg_manager(&st, m.wsid);
    int cachedBlocks = 0;
    for (int b = 1; b <= m.n_bb - 2; ++b) {
      SCOPED_TRACE(testing::Message() << "block " << b);
      const bbattribute* bb = m.bb_table[b];
      register_info* r = create_default_register_info(&st, b);
      EXPECT_LE(r->n_int_cache_reg, NUMBER_OF_INT_REG);
      EXPECT_EQ(r->hw_fp_stack_top, r->n_fp_cache_reg);
      EXPECT_LE(r->n_fp_cache_reg, NUMBER_OF_FP_WORK_REG);
      EXPECT_EQ(r->int_stack_top, 0);
      EXPECT_EQ(r->fp_stack_top, 0);
      if (b == 1 || (bb->tile_id == 0 && !(bb->attr & BBATTR_WITHIN_LOOP))) {
        EXPECT_EQ(r->n_int_cache_reg, 0);
        EXPECT_EQ(r->n_fp_cache_reg, 0);
        continue;
      }
      std::set<int> seen;
      int held = 0;
      for (int g = 0; g < NUMBER_OF_INT_REG; ++g) {
        const oprnd& e = r->curr_int_reg[g];
        if (e.op_otype != OP_LOCAL) continue;
        ++held;
        EXPECT_TRUE(seen.insert(e.op_offset).second) << "local " << e.op_offset;
        const int i = int_local_tbl_index(r, e.op_offset, 0);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(r->int_local_tbl[i].attrib & (LREG_INT_TYPE | LREG_REF_TYPE | LREG_LONG1_TYPE | LREG_LONG2_TYPE));
        EXPECT_GE(r->int_local_tbl[i].cnt, 1);
      }
      EXPECT_EQ(held, r->n_int_cache_reg);
      for (int p = 0; p < r->hw_fp_stack_top; ++p) {
        const oprnd& e = r->curr_fp_reg[p];
        if (e.op_otype != OP_LOCAL) continue;
        const int i = fp_local_tbl_index(r, e.op_offset, 0);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(r->fp_local_tbl[i].attrib & (e.op_dtype == DATA_DOUBLE ? LREG_DOUBLE1_TYPE : LREG_FLOAT_TYPE));
        EXPECT_FALSE(r->fp_local_tbl[i].attrib & LREG_NOT_CACHED);
      }
      cachedBlocks += held + r->n_fp_cache_reg > 0;
    }
    // The loop of sum lies in its single tile: its blocks cache locals.
    if (std::string(name) == "sum") {
      EXPECT_EQ(m.n_tiles, 1);
      EXPECT_GT(cachedBlocks, 0);
    }
  }
}

TEST_F(LocalMapTest, DeadLocalsLeaveTheLiveStateAtABlocksEntryOrExit) {
  minfo.method_attrib = MATTR_NO_MEANTIME;  // with liveness
  static uint64_t entryLive[1] = {uint64_t(1) << 62};  // local 1 lives into block 2
  static uint64_t exitLive[1] = {uint64_t(1) << 61};   // local 2 lives out of block 1
  block[2].entry_live_locals = entryLive;
  block[2].n_code = 1;
  block[1].exit_live_locals = exitLive;
  st.curr_bbidx = 1;
  for (int toEntry = 1; toEntry >= 0; --toEntry) {
    SCOPED_TRACE(toEntry ? "entry of block 2" : "exit of block 1");
    st.curr_int_reg[IREG_EAX] = oprnd{OP_LOCAL, DATA_INT, 0, 1, nullptr};
    st.curr_int_reg[IREG_EDX] = oprnd{OP_LOCAL, DATA_INT, 0, 2, nullptr};
    set_curr_int_reg_flags(&st, IREG_EAX, kHeld | RF_DIRTY);
    set_curr_int_reg_flags(&st, IREG_EDX, kHeld | RF_DIRTY);
    st.curr_fp_reg[0] = oprnd{OP_LOCAL, DATA_FLOAT, 0, 3, nullptr};
    set_curr_fp_reg_flags(&st, 0, kHeld | RF_DIRTY);
    st.hw_fp_stack_top = 1;
    if (toEntry)
      entry_invalidate_dead_cache_regs(&st, 2);
    else
      _exit_invalidate_dead_cache_regs(&st, 0);
    const int kept = toEntry ? IREG_EAX : IREG_EDX;
    const int dropped = toEntry ? IREG_EDX : IREG_EAX;
    EXPECT_EQ(get_curr_int_reg_flags(&st, kept), kHeld | RF_DIRTY);
    EXPECT_EQ(st.curr_int_reg[dropped].op_otype, OP_VACANT);
    EXPECT_EQ(get_curr_int_reg_flags(&st, dropped), RF_USED);
    // The dead x87 local keeps its place on the stack, without a value.
    EXPECT_EQ(st.hw_fp_stack_top, 1);
    EXPECT_EQ(st.curr_fp_reg[0].op_offset, 3);
    EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), RF_USED | RF_IN_USE);
  }
}

TEST_F(LocalMapTest, MethodLocalsAndEntryColoursAreDumped) {
  FILE* f = startTrace(0);
  minfo.nlocals = 2;
  dump_method_locals(&st, f);
  std::vector<lvar_entry> table = {{0, LREG_INT_TYPE | LREG_READ, 12, 0}, {1, kDouble1, 3, 0}};
  minfo.local_var_tbl = table.data();
  dump_method_locals(&st, f);
  static uint8_t colours[2] = {0x7F, 0x41};
  block[2].entry_color_locals = colours;
  dump_entry_color_locals(&st, f, 2);
  dump_entry_color_locals(&st, f, 1);  // no colour table: nothing
  EXPECT_EQ(finishTrace(),
            "METHOD_LOCAL_TBL is empty\n"
            "======== method local dump ========\n"
            "  local[ 0] i           R   , count=12\n"
            "  local[ 1]          d  RW  , count=3\n"
            "===== entry color locals dump =====\n"
            "  local[ 0]: 7f\n"
            "  local[ 1]: 41\n");
}

TEST_F(LocalMapTest, TryRegionsSeeWrittenBackLocalsAsClean) {
  auto hold = [](register_state* s) {
    s->curr_int_reg[IREG_EAX] = oprnd{OP_LOCAL, DATA_INT, 0, 1, nullptr};
    s->curr_int_reg[IREG_EDX] = oprnd{OP_STACK, DATA_INT, 0, 0, nullptr};
    set_curr_int_reg_flags(s, IREG_EAX, kHeld | RF_DIRTY);
    set_curr_int_reg_flags(s, IREG_EDX, kHeld | RF_DIRTY);
    s->curr_fp_reg[0] = oprnd{OP_LOCAL, DATA_FLOAT, 0, 3, nullptr};
    set_curr_fp_reg_flags(s, 0, kHeld | RF_DIRTY);
    s->hw_fp_stack_top = 1;
  };
  // Without liveness every local is written through.
  hold(&st);
  clear_dirty_cache_for_try_region(&st);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EAX), kHeld);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EDX), kHeld | RF_DIRTY);  // a stack slot stays dirty
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), kHeld);
  // With liveness and no handlers no local needs writing through: only
  // the x87 locals are clean.
  minfo.method_attrib = MATTR_NO_MEANTIME;
  hold(&st);
  clear_dirty_cache_for_try_region(&st);
  EXPECT_EQ(get_curr_int_reg_flags(&st, IREG_EAX), kHeld | RF_DIRTY);
  EXPECT_EQ(get_curr_fp_reg_flags(&st, 0), kHeld);
  // A record's locals are all clean.
  hold(r);
  clear_dirty_saved_cache_for_try_region(&st, r);
  EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EAX), kHeld);
  EXPECT_EQ(get_curr_int_reg_flags(r, IREG_EDX), kHeld | RF_DIRTY);
  EXPECT_EQ(get_curr_fp_reg_flags(r, 0), kHeld);
}
