// Block renumbering over a small hand-built method: an inserted block laid
// out behind its position, an unreachable block dropped from the table, a
// loop level and a subroutine list, and the renumbering table in the trace.
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace torvane;

// Blocks 0 (entry) 1 2 3 4, 5 inserted after 1, 6 the exit; 3 is
// unreachable. The loop holds 2, 3, 4 and 5 with top 2 and bottom 4; the
// subroutine lists 3 and 4.
struct SmallMethod {
  SmallMethod() {
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.wsid_local = jit_wmem_create(0, 0);
    const std::vector<std::vector<int32_t>> successors = {{1}, {5}, {4}, {4}, {6}, {2}, {4}};
    for (int b = 0; b < 7; ++b) {
      blocks[b].bb_id = b;
      succ[b] = successors[size_t(b)];
      blocks[b].fwd_entry = succ[b].data();
      blocks[b].n_fwd_entry = b == 6 ? 0 : int32_t(succ[b].size());
      table[b] = &blocks[b];
    }
    blocks[6].n_bwd_entry = 1;  // the exit's list names block 4
    blocks[3].attr |= BBATTR_UNREACHABLE_CODE;
    minfo.bb_table = table;
    minfo.n_bb = 7;
    minfo.bb_table_size = 7;
    members[0] = &blocks[2], members[1] = &blocks[3], members[2] = &blocks[4], members[3] = &blocks[5];
    level.top = 2, level.ent = 2, level.bot = 4;
    level.bb = members;
    level.n_bb = 4;
    loop.outer = &level;
    loop.nest_level = 1;
    loops[0] = &loop;
    minfo.loop_table = loops;
    minfo.n_loops = 1;
    jsrBlocks[0] = 3, jsrBlocks[1] = 4;
    sub.dfs_list = jsrBlocks;
    sub.n_dfs_list = 2;
    minfo.jsr_entry = &sub;
    minfo.n_jsr_entry = 1;
  }
  ~SmallMethod() {
    jit_wmem_destroy(minfo.wsid_local);
    jit_wmem_destroy(minfo.wsid);
  }
  methodinformation minfo{};
  bbattribute blocks[7] = {};
  bbattribute* table[7] = {};
  std::vector<int32_t> succ[7];
  bbattribute* members[4] = {};
  loopattribute level{};
  loopinformation loop{};
  loopinformation* loops[1] = {};
  int32_t jsrBlocks[2] = {};
  jsrinformation sub{};
};

using BlockRenumbering = torvane_test::AttachedMachineTest;

TEST_F(BlockRenumbering, InsertedBlocksTakeTheirPlaceAndUnreachableOnesLeave) {
  SmallMethod s;
  char* text = nullptr;
  size_t size = 0;
  FILE* il = open_memstream(&text, &size);
  s.minfo.channels[CH_IL] = il;
  const auto saved = gDebug;
  gDebug.level = 10;
  gDebug.status = 0x1000;
  ASSERT_EQ(push_cins(&s.minfo, 1, 5, 5, 0), 1);
  ASSERT_EQ(renumber_basic_blocks(&s.minfo, 0, 0, 0), 1);
  gDebug = saved;
  fclose(il);
  const std::string trace(text, size);
  free(text);
  // Old order 0 1 [5] 2 (3) 4 6: new ids 0 1 2 3 - 4 5.
  ASSERT_EQ(s.minfo.n_bb, 6);
  const bbattribute* order[] = {&s.blocks[0], &s.blocks[1], &s.blocks[5], &s.blocks[2], &s.blocks[4], &s.blocks[6]};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.minfo.bb_table[k], order[k]);
    EXPECT_EQ(s.minfo.bb_table[k]->bb_id, k);
  }
  EXPECT_EQ(s.blocks[1].fwd_entry[0], 2);
  EXPECT_EQ(s.blocks[5].fwd_entry[0], 3);
  EXPECT_EQ(s.blocks[4].fwd_entry[0], 5);
  EXPECT_EQ(s.blocks[6].fwd_entry[0], 4);
  EXPECT_EQ(s.minfo.cins_list, nullptr);
  // The loop loses block 3; the inserted member now lies above the top.
  EXPECT_EQ(s.level.n_bb, 3);
  for (int k = 0; k < s.level.n_bb; ++k) EXPECT_NE(s.level.bb[k], &s.blocks[3]);
  EXPECT_EQ(s.level.top, 2);
  EXPECT_EQ(s.level.ent, 3);
  EXPECT_EQ(s.level.bot, 4);
  // The subroutine keeps block 4, renumbered.
  ASSERT_EQ(s.sub.n_dfs_list, 1);
  EXPECT_EQ(s.sub.dfs_list[0], 4);
  EXPECT_EQ(trace,
            "rrrrr BB renumbering table rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr\n"
            "         0 <-      0\n"
            "         1 <-      1\n"
            "         2 <-      5\n"
            "         3 <-      2\n"
            "         4 <-      4\n"
            "         5 <-      6\n" +
                std::string(80, 'r') + "\n");
}

// Catch frames whose range begins or ends at the unreachable block 3: the
// block takes the id of the block placed before it (block 2's), and the
// frames name that id instead of ending the compile.
TEST_F(BlockRenumbering, ARangeAtAnUnreachableBlockTakesTheIdPlacedBeforeIt) {
  struct Case {
    int start, end, handler;           // old block numbers
    int newStart, newEnd, newHandler;  // after: 0 1 [5] 2 (3) 4 6 -> 0 1 2 3 - 4 5
  };
  const Case cases[] = {
      {3, 4, 4, 3, 4, 4},  // begins at the unreachable block
      {1, 3, 4, 1, 3, 4},  // ends there
      {2, 6, 1, 3, 5, 1},  // reachable ends, the exit block as its end
      {5, 3, 3, 2, 3, 3},  // an inserted start, the unreachable block as handler
  };
  SmallMethod s;
  std::vector<jvm::CatchFrame> frames(std::size(cases));
  for (size_t k = 0; k < frames.size(); ++k) {
    frames[k].start_pc = uint16_t(cases[k].start);
    frames[k].end_pc = uint16_t(cases[k].end);
    frames[k].handler_pc = uint16_t(cases[k].handler);
  }
  s.minfo.eh_table_minfo = frames.data();
  s.minfo.eh_table_length = int32_t(frames.size());
  ASSERT_EQ(push_cins(&s.minfo, 1, 5, 5, 0), 1);
  ASSERT_EQ(renumber_basic_blocks(&s.minfo, 0, 0, 0), 1);
  ASSERT_EQ(s.minfo.n_bb, 6);
  EXPECT_EQ(s.blocks[3].bb_id, 3);
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(frames[k].start_pc, cases[k].newStart);
    EXPECT_EQ(frames[k].end_pc, cases[k].newEnd);
    EXPECT_EQ(frames[k].handler_pc, cases[k].newHandler);
  }
}

// An invalid loop (not a clean nest) may name the unreachable block 3 as
// its entry and an exit: they take the id placed before it, and the
// members are pruned as in a valid loop. Its inner level, whose top is
// block 3, is left as it was; a valid loop's inner level is renumbered.
TEST_F(BlockRenumbering, AnInvalidLoopMayNameADroppedBlock) {
  for (const bool valid : {false, true}) {
    SCOPED_TRACE(valid ? "valid" : "invalid");
    SmallMethod s;
    int32_t exits[] = {3, 6};
    bbattribute* innerMembers[] = {&s.blocks[valid ? 2 : 3]};
    loopattribute inner{};
    inner.top = inner.bot = valid ? 2 : 3;
    inner.bb = innerMembers;
    inner.n_bb = 1;
    loopattribute* levels[] = {&inner, &s.level};
    s.loop.inner = levels;
    s.loop.nest_level = 2;
    if (!valid) {
      s.loop.attr |= LOOPINFO_INVALID;
      s.level.ent = 3;
      s.level.loop_exit_bb = exits;
      s.level.n_loop_exit_bb = 2;
    }
    ASSERT_EQ(push_cins(&s.minfo, 1, 5, 5, 0), 1);
    ASSERT_EQ(renumber_basic_blocks(&s.minfo, 0, 0, 0), 1);
    EXPECT_EQ(s.level.n_bb, 3);
    if (valid) {
      // Block 2 is now 3 (5 went behind 1).
      EXPECT_EQ(inner.top, 3);
      EXPECT_EQ(inner.bot, 3);
      continue;
    }
    EXPECT_EQ(s.level.ent, 3);
    EXPECT_EQ(exits[0], 3);
    EXPECT_EQ(exits[1], 5);
    EXPECT_EQ(inner.top, 3);
    EXPECT_EQ(inner.n_bb, 1);
  }
}

// A valid nest's levels: the last is the outer one, and only the outer one
// lists exits; a table that breaks either stops the compile.
void renumberNest(bool lastIsOuter, bool innerExits) {
  SmallMethod s;
  bbattribute* innerMembers[] = {&s.blocks[2]};
  int32_t exits[] = {4};
  loopattribute inner{};
  inner.top = inner.bot = 2;
  inner.bb = innerMembers;
  inner.n_bb = 1;
  if (innerExits) {
    inner.loop_exit_bb = exits;
    inner.n_loop_exit_bb = 1;
  }
  loopattribute other = s.level;
  loopattribute* levels[] = {&inner, lastIsOuter ? &s.level : &other};
  s.loop.inner = levels;
  s.loop.nest_level = 2;
  if (push_cins(&s.minfo, 1, 5, 5, 0) == 1) renumber_basic_blocks(&s.minfo, 0, 0, 0);
}

TEST_F(BlockRenumbering, AValidNestEndsAtItsOuterLevelWhichAloneHasExits) {
  EXPECT_DEATH(renumberNest(false, false), "outer_linfo");
  EXPECT_DEATH(renumberNest(true, true), "exits_lattr");
}

// Two ranges after one block, pushed with the larger first block first,
// and a range before the same block: the before range, the block, then the
// after ranges by their first block.
TEST_F(BlockRenumbering, RangesAtOnePlaceGoBeforeThenAfterByTheirFirstBlock) {
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  methodinformation minfo{};
  minfo.wsid = pool;
  // 0 1 2 existing, 3 4 5 inserted, 6 the exit.
  const std::vector<std::vector<int32_t>> successors = {{1}, {3}, {6}, {4}, {2}, {1}, {2}};
  std::vector<bbattribute> blocks(7);
  std::vector<std::vector<int32_t>> succ(successors);
  std::vector<bbattribute*> table;
  for (int b = 0; b < 7; ++b) {
    blocks[size_t(b)].bb_id = b;
    blocks[size_t(b)].fwd_entry = succ[size_t(b)].data();
    blocks[size_t(b)].n_fwd_entry = b == 6 ? 0 : 1;
    table.push_back(&blocks[size_t(b)]);
  }
  blocks[6].n_bwd_entry = 1;
  minfo.bb_table = table.data();
  minfo.n_bb = 7;
  minfo.bb_table_size = 7;
  ASSERT_EQ(push_cins(&minfo, 1, 4, 4, 0), 1);
  ASSERT_EQ(push_cins(&minfo, 1, 3, 3, 0), 1);
  ASSERT_EQ(push_cins(&minfo, 1, 5, 5, 1), 1);
  ASSERT_EQ(renumber_basic_blocks(&minfo, 0, 0, 0), 1);
  std::vector<int> order;
  for (int k = 0; k < minfo.n_bb; ++k) order.push_back(int(minfo.bb_table[k] - blocks.data()));
  EXPECT_EQ(order, (std::vector<int>{0, 5, 1, 3, 4, 2, 6}));
  EXPECT_EQ(blocks[5].fwd_entry[0], 2);  // block 1, now third
  EXPECT_EQ(blocks[4].fwd_entry[0], 5);  // block 2
  jit_wmem_destroy(pool);
}

}  // namespace
