// The per-method driver's own steps between the phases: end-reachability,
// loop and tile marking, rare-path ordering, the stack-index fill and the
// recompilation record. The pipeline's phases do not run yet, so these steps
// are driven on block tables built by hand.
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/driver/torvane.h"
#include "torvane_fixture.h"

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// A method of n blocks (0 the entry, n - 1 the terminal block), each block
// 1 to n - 2 holding one instruction.
class Blocks {
 public:
  explicit Blocks(int n) : blocks(size_t(n)), table(size_t(n)), codes(size_t(n)), code(size_t(n)), edges(size_t(n)) {
    for (int i = 0; i < n; ++i) {
      blocks[i].bb_id = i;
      table[i] = &blocks[i];
      codes[i] = &code[i];
      blocks[i].n_bwd_entry = 1;
      if (i > 0 && i < n - 1) {
        blocks[i].n_code = 1;
        blocks[i].code = &codes[i];
      }
    }
    minfo.bb_table = table.data();
    minfo.n_bb = n;
  }
  // Block b ends with op and goes on to the given blocks.
  void set(int b, uint32_t op, std::vector<int32_t> successors) {
    code[b].op = op;
    edges[b] = std::move(successors);
    blocks[b].n_fwd_entry = int32_t(edges[b].size());
    blocks[b].fwd_entry = edges[b].data();
  }
  std::vector<bbattribute> blocks;
  std::vector<bbattribute*> table;
  std::vector<codeattribute*> codes;
  std::vector<codeattribute> code;
  std::vector<std::vector<int32_t>> edges;
  methodinformation minfo{};
};

constexpr uint32_t kind(uint32_t k) { return k << 16; }

TEST(Driver, EndReachabilityFollowsTheLastInstructionOfEachPath) {
  struct Case {
    const char* what;
    uint32_t lastOp;
    std::vector<int32_t> successors;
    int predecessors;
    int firstCall;
    int expected;
  };
  // Block 1 is asked; blocks 2 and 3 end in a return, block 4 in athrow.
  const Case cases[] = {
      {"a return ends a path", OPC_IRETURN, {}, 1, 1, 1},
      {"a void return (others, kind 1)", OPC_OTHERS | kind(1), {}, 1, 1, 1},
      {"athrow never reaches an end, whatever follows", OPC_ATHROW, {2}, 1, 1, 0},
      {"nor does a jsr", OPC_JSR, {2}, 1, 1, 0},
      {"nor a subroutine return (others, kind 2)", OPC_OTHERS | kind(2), {2}, 1, 1, 0},
      {"every successor returns", OPC_ILOAD, {2, 3}, 1, 1, 1},
      {"one successor throws", OPC_ILOAD, {2, 4}, 1, 1, 0},
      {"a block of two predecessors asked by another block", OPC_ILOAD, {2}, 2, 0, 0},
      {"the same block asked first", OPC_ILOAD, {2}, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Blocks m(6);
    m.set(1, c.lastOp, c.successors);
    m.blocks[1].n_bwd_entry = c.predecessors;
    m.set(2, OPC_ARETURN, {});
    m.set(3, OPC_DRETURN, {});
    m.set(4, OPC_ATHROW, {});
    EXPECT_EQ(mark_end_reachable(&m.minfo, 1, c.firstCall), c.expected);
    EXPECT_TRUE(m.blocks[1].attr & BBATTR_VISITED);
    EXPECT_EQ((m.blocks[1].attr2 & BBATTR2_END_REACHABLE) != 0, c.expected == 1);
    // The answer is cached: asked again, the block does not look again.
    m.code[1].op = OPC_ATHROW;
    EXPECT_EQ(mark_end_reachable(&m.minfo, 1, c.firstCall), c.expected);
  }
}

TEST(Driver, AGotoTakesItsTargetsAnswerAndALoopEnds) {
  Blocks m(6);
  // 1 -> goto 3 (returns); 2 <-> 4 a loop without a way out.
  m.set(1, OPC_GOTO, {3});
  m.code[1].word[1] = 3;
  m.blocks[1].attr2 |= BBATTR2_ENDS_IN_GOTO;
  m.set(3, OPC_LRETURN, {});
  m.set(2, OPC_ILOAD, {4});
  m.set(4, OPC_ILOAD, {2});
  EXPECT_EQ(mark_end_reachable(&m.minfo, 1, 1), 1);
  EXPECT_EQ(mark_end_reachable(&m.minfo, 2, 1), 0);
}

TEST(Driver, MarkingCarriesBlockFlagsIntoLoopAndTileRecords) {
  Blocks m(6);
  for (int b = 1; b <= 4; ++b) m.set(b, OPC_IRETURN, {});
  loopinformation loop{};
  loopinformation* loops[1] = {&loop};
  m.minfo.loop_table = loops;
  m.minfo.n_loops = 1;
  tileinformation tiles[2]{};
  m.minfo.tile_table = tiles;
  m.minfo.n_tiles = 2;
  // Blocks 1 and 2 in the loop, block 3 in tile 2, block 4 in an invalid
  // loop with a tile: only its tile is marked.
  m.blocks[1].attr = BBATTR_WITHIN_LOOP | BBATTR_FLAG_20000;
  m.blocks[1].weight = 3;
  m.blocks[2].attr = BBATTR_WITHIN_LOOP;
  m.blocks[2].attr2 = BBATTR2_FLAG_20;
  m.blocks[2].weight = 7;
  m.blocks[3].tile_id = 2;
  m.blocks[3].attr = BBATTR_FLAG_1000;
  m.blocks[3].exec_count = 5;
  m.blocks[3].weight = 2;
  m.blocks[4].attr = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
  m.blocks[4].tile_id = 1;
  mark_loops_and_tiles(&m.minfo);
  EXPECT_EQ(loop.attr, MARK_FROM_FLAG_20000 | MARK_FROM_ATTR2_20);
  EXPECT_EQ(loop.max_weight, 7);
  EXPECT_EQ(tiles[1].attr, MARK_FROM_FLAG_1000 | MARK_TILE_COUNTED);
  EXPECT_EQ(tiles[1].max_weight, 2);
  EXPECT_EQ(tiles[0].attr, 0u);
  EXPECT_EQ(m.minfo.method_attrib, MATTR_MARKED_FROM_ATTR2_20);
  // Every block got its end-reachability answer; the visited bits are gone.
  for (int b = 1; b <= 4; ++b) {
    EXPECT_TRUE(m.blocks[b].attr2 & BBATTR2_END_REACHABLE) << b;
    EXPECT_FALSE(m.blocks[b].attr & BBATTR_VISITED) << b;
  }
}

TEST(Driver, AMethodWithoutOperandStackHasNoStackIndexes) {
  Blocks m(5);
  for (int b = 1; b <= 3; ++b) {
    m.set(b, OPC_IRETURN, {});
    m.code[b].int_in = m.code[b].int_out = m.code[b].fp_in = m.code[b].fp_out = 0;
  }
  m.blocks[2].attr = BBATTR_UNREACHABLE_CODE;
  m.blocks[1].entry_int_depth = 4;
  clear_stack_indexes(&m.minfo);
  for (int b : {1, 3}) {
    EXPECT_EQ(m.code[b].int_in, -1);
    EXPECT_EQ(m.code[b].fp_out, -1);
  }
  EXPECT_EQ(m.code[2].int_in, 0);  // unreachable blocks are left alone
  m.minfo.maxstack = 0;
  set_entry_stack_depths(&m.minfo);
  EXPECT_EQ(m.blocks[1].entry_int_depth, 4);
}

TEST(Driver, EntryDepthsAndStackMaximaOfTheReachableBlocks) {
  Blocks m(5);
  for (int b = 1; b <= 3; ++b) m.set(b, OPC_IRETURN, {});
  m.code[1].int_in = 2, m.code[1].fp_in = -1;
  m.blocks[1].max_int = 3, m.blocks[1].max_fp = 1;
  m.blocks[2].attr = BBATTR_UNREACHABLE_CODE;
  m.blocks[2].max_int = 9;
  m.blocks[3].max_fp = 4;
  m.minfo.maxstack = 5;
  set_entry_stack_depths(&m.minfo);
  EXPECT_EQ(m.blocks[1].entry_int_depth, 3);
  EXPECT_EQ(m.blocks[1].entry_fp_depth, 0);
  EXPECT_EQ(m.minfo.max_int_stack, 3);
  EXPECT_EQ(m.minfo.max_fp_stack, 4);
}

// The work pool of a compile, with a long-jump target as a compile has.
class DriverMemoryTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    threadMemory().longJumpTarget = &guard;
    pool = jit_wmem_create(0, 0);
    ASSERT_NE(pool, nullptr);
  }
  void TearDown() override {
    jit_wmem_destroy(pool);
    threadMemory().longJumpTarget = nullptr;
  }
  jmp_buf guard;
  w_pool_ctrl* pool = nullptr;
};

TEST_F(DriverMemoryTest, RareBlocksFollowTheOthersAndTheLastStaysLast) {
  Blocks m(8);
  m.minfo.wsid = pool;
  int32_t dfs[6] = {0, 3, 1, 5, 2, 7};
  m.minfo.dfs_list = dfs;
  m.minfo.n_dfs_list = 6;
  m.blocks[3].attr2 = m.blocks[5].attr2 = BBATTR2_RARE;
  separate_rare_path(&m.minfo);
  EXPECT_EQ(std::vector<int32_t>(m.minfo.dfs_list, m.minfo.dfs_list + 6), (std::vector<int32_t>{0, 1, 2, 3, 5, 7}));
  EXPECT_EQ(dfs[1], 3);  // the old list is left as it was
}

TEST_F(DriverMemoryTest, TheRecompilationRecordMovesIntoPermanentMemory) {
  ClassClass* cb = vm.findClass("IntArith");
  ASSERT_NE(cb, nullptr);
  methodblock* mb = &cb->methods[0];
  auto* info = static_cast<uint32_t*>(mb->CompiledCodeInfo);
  ASSERT_NE(info, nullptr);
  struct Case {
    const char* what;
    bool owns;
    uint32_t entries;  // ~0: no record
  };
  const Case cases[] = {{"two entries", true, 2}, {"none made", true, ~0u}, {"another compile's", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    methodinformation minfo{};
    minfo.owner = &minfo;
    minfo.ownsRejit = c.owns;
    minfo.mb_back_chain = mb;
    // Compile control's committed-code record heads the chain, as before
    // every attempt.
    void* committed = nullptr;
    cc_block_alloc(&committed, &minfo, sizeof_struct_committed_code());
    ASSERT_NE(committed, nullptr);
    uint32_t record[1 + 2 * 2 + 3] = {c.entries, 11, 12, 13, 14, 21, 22, 23};
    void* pointer = c.entries == ~0u ? nullptr : record;
    minfo.rejit_info = &pointer;
    info[kMethodRecordRejitWord] = 0xDEAD;
    finish_recompilation_record(&minfo);
    if (!c.owns) {
      EXPECT_EQ(info[kMethodRecordRejitWord], 0xDEADu);
      continue;
    }
    if (c.entries == ~0u) {
      EXPECT_EQ(info[kMethodRecordRejitWord], 0u);
      continue;
    }
    auto** block = reinterpret_cast<void**>(uintptr_t(info[kMethodRecordRejitWord]));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], block + 1);
    EXPECT_EQ(memcmp(block + 1, record, c.entries * 8 + 12), 0);
  }
  info[kMethodRecordRejitWord] = 0;
}

}  // namespace
