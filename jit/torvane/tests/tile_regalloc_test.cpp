// The register allocator's regions over fixture methods in quadruple form:
// the single tile of a method without loops, the tiles between loops (their
// loop records made by hand over the method's real blocks, as the loop
// analysis would), the ranking of locals and the compact block lists.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

using TileRegallocTest = FrontEndFixtureTest;

std::vector<int> tileIds(const methodinformation& minfo) {
  std::vector<int> ids;
  for (int b = 1; b <= minfo.n_bb - 2; ++b) ids.push_back(minfo.bb_table[b]->tile_id);
  return ids;
}

TEST_F(TileRegallocTest, AMethodWithoutLoopsIsOneTileRankedByUse) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
  const methodinformation& m = run.minfo;
  ASSERT_EQ(m.n_tiles, 1);
  EXPECT_EQ(m.bb_table[0]->tile_id, 1);
  // Every reachable block but block 1, which the local-table generation
  // takes out again.
  for (int b = 2; b <= m.n_bb - 2; ++b) EXPECT_EQ(m.bb_table[b]->tile_id, 1) << b;
  EXPECT_EQ(m.bb_table[1]->tile_id, 0);
  const auto* tile = static_cast<const tileinformation*>(m.tile_table);
  EXPECT_EQ(tile->tile_no, 1);
  ASSERT_GT(tile->n_int_var, 1);
  EXPECT_EQ(tile->n_fp_var, 0);
  // The method-wide ranking: every used integer-class local, most used
  // first; the bounds entry holds the highest and lowest stack indices.
  const lvar_entry* method = m.bb_table[0]->BB_locals_tbl;
  int used = 0;
  for (int l = 0; l < m.nlocals; ++l)
    if (method[l].cnt > 0) ++used;
  EXPECT_EQ(tile->n_int_var, used);
  for (int i = 0; i < tile->n_int_var; ++i) {
    const lvar_entry& e = tile->int_var_tbl[i];
    EXPECT_EQ(e.cnt, method[e.idx].cnt) << i;
    if (i > 0) {
      EXPECT_GE(tile->int_var_tbl[i - 1].cnt, e.cnt) << i;
    }
  }
  EXPECT_GE(tile->int_var_tbl[m.nlocals].idx, int32_t(tile->int_var_tbl[m.nlocals].attrib));
}

TEST_F(TileRegallocTest, LocalsAreRankedByKindAndCountWithLongWordsKeptInOrder) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  const struct {
    const char* what;
    std::vector<lvar_entry> locals;  // idx is ignored: the position is the local
    std::vector<int> ints, fps;      // local indices, in rank order
  } cases[] = {
      {"an int-class bit wins over float bits; a set-aside local is left out",
       {{0, LREG_INT_TYPE | LREG_FLOAT_TYPE, 2, 0}, {0, LREG_FLOAT_TYPE, 5, 0}, {0, LREG_INT_TYPE | 0x8000000, 9, 0},
        {0, LREG_DOUBLE1_TYPE, 7, 0}, {0, LREG_INT_TYPE, 0, 0}},
       {0},
       {3, 1}},
      {"equal counts with a long: insertion keeps local order",
       {{0, LREG_INT_TYPE, 1, 0}, {0, LREG_LONG1_TYPE, 4, 0}, {0, LREG_LONG2_TYPE, 4, 0}, {0, LREG_REF_TYPE, 4, 0},
        {0, LREG_INT_TYPE, 6, 0}},
       {4, 1, 2, 3, 0},
       {}},
      {"without a long: selection takes the first maximum each time",
       {{0, LREG_INT_TYPE, 3, 0}, {0, LREG_REF_TYPE, 5, 0}, {0, LREG_INT_TYPE, 5, 0}, {0, LREG_INT_TYPE, 3, 0},
        {0, LREG_INT_TYPE, 1, 0}},
       {1, 2, 0, 3, 4},
       {}},
  };
  const int saved = m.nlocals;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<lvar_entry> table = c.locals;
    m.nlocals = int32_t(table.size());
    m.n_loops = 0;
    ASSERT_EQ(tile_reg_alloc(&m, table.data()), 0);
    const auto* tile = static_cast<const tileinformation*>(m.tile_table);
    std::vector<int> ints, fps;
    for (int i = 0; i < tile->n_int_var; ++i) ints.push_back(tile->int_var_tbl[i].idx);
    for (int i = 0; i < tile->n_fp_var; ++i) fps.push_back(tile->fp_var_tbl[i].idx);
    EXPECT_EQ(ints, c.ints);
    EXPECT_EQ(fps, c.fps);
  }
  m.nlocals = saved;
}

// tableSwitch: block 2 switches to the returns in blocks 3 to 6.
class TileLoopsTest : public FrontEndFixtureTest {
 protected:
  struct Loop {
    bool valid;
    std::vector<int> blocks;  // the first is the top, the last the bottom
  };
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    run = std::make_unique<FrontEndRun>(method("tableSwitch"));
    ASSERT_EQ(run->toQuadruples(), 0);
    ASSERT_EQ(generate_Q_lvar_tbl(&run->minfo), 0);
    ASSERT_EQ(run->minfo.n_bb, 8);
  }
  // Loop records over the method's blocks, then both allocators.
  void allocate(const std::vector<Loop>& loops) {
    methodinformation& m = run->minfo;
    for (int b = 0; b < m.n_bb; ++b) {
      m.bb_table[b]->tile_id = 0;
      m.bb_table[b]->attr &= ~BBATTR_VISITED;
    }
    attributes.assign(loops.size(), loopattribute{});
    infos.assign(loops.size(), loopinformation{});
    members.assign(loops.size(), {});
    table.clear();
    for (size_t l = 0; l < loops.size(); ++l) {
      for (int b : loops[l].blocks) members[l].push_back(m.bb_table[b]);
      attributes[l].top = loops[l].blocks.front();
      attributes[l].bot = loops[l].blocks.back();
      attributes[l].n_bb = int32_t(members[l].size());
      attributes[l].bb = members[l].data();
      infos[l].attr = loops[l].valid ? 0 : LOOPINFO_INVALID;
      infos[l].id = int32_t(l);
      infos[l].nest_level = 1;
      infos[l].outer = &attributes[l];
      table.push_back(&infos[l]);
    }
    m.loop_table = table.data();
    m.n_loops = int32_t(table.size());
    ASSERT_EQ(loop_localreg_alloc(&m), 0);
    ASSERT_EQ(tile_reg_alloc(&m, m.bb_table[0]->BB_locals_tbl), 0);
  }
  const tileinformation& tile(int number) const {
    return static_cast<const tileinformation*>(run->minfo.tile_table)[number - 1];
  }
  std::unique_ptr<FrontEndRun> run;
  std::vector<loopattribute> attributes;
  std::vector<loopinformation> infos;
  std::vector<std::vector<bbattribute*>> members;
  std::vector<loopinformation*> table;
};

TEST_F(TileLoopsTest, TilesCoverTheStretchesBetweenLoopsAndTheInvalidLoops) {
  const struct {
    const char* what;
    std::vector<Loop> loops;
    std::vector<int> tiles;  // of blocks 1 to 6
  } cases[] = {
      // The stretch between the loops splits: block 5 is not reached from 4.
      {"two valid loops", {{true, {3}}, {true, {6}}}, {1, 1, 0, 2, 3, 0}},
      // The invalid loop is numbered before the stretch in front of it.
      {"an invalid loop", {{true, {3}}, {false, {5}}}, {1, 1, 0, 3, 2, 4}},
      // The inner loop adds no stretch; the last stretch is never split.
      {"a loop inside one already covered", {{true, {3, 4}}, {true, {4}}}, {1, 1, 0, 0, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    allocate(c.loops);
    EXPECT_EQ(tileIds(run->minfo), c.tiles);
    int most = 0;
    for (int t : c.tiles) most = std::max(most, t);
    EXPECT_EQ(run->minfo.n_tiles, most);
    EXPECT_EQ(run->minfo.bb_table[0]->tile_id, most);
    for (int t = 1; t <= most; ++t) EXPECT_EQ(tile(t).tile_no, t);
  }
  // The invalid loop's tile has the loop's tables, its block the loop's
  // stack bounds.
  allocate({{true, {3}}, {false, {5}}});
  EXPECT_EQ(tile(2).int_var_tbl, infos[1].int_var_tbl);
  EXPECT_EQ(tile(2).n_int_var, infos[1].n_int_var);
  EXPECT_EQ(run->minfo.bb_table[5]->max_int, infos[1].loop_max_int_stack);
}

TEST_F(TileLoopsTest, ALoopSumsItsBlocksLocalsAndConstants) {
  allocate({{true, {3, 4, 5, 6}}});
  const loopinformation& loop = infos[0];
  // Four returns of four constants: 10, 20, 30 and -1, once each.
  ASSERT_EQ(loop.n_const, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(loop.const_tbl[k].use_count, 1) << k;
  int summed = 0;
  for (int b = 3; b <= 6; ++b)
    for (int l = 0; l < run->minfo.nlocals; ++l) summed += run->minfo.bb_table[b]->BB_locals_tbl[l].cnt;
  int ranked = 0;
  for (int i = 0; i < loop.n_int_var; ++i) ranked += loop.int_var_tbl[i].cnt;
  EXPECT_EQ(ranked, summed);
  for (int b = 3; b <= 6; ++b) EXPECT_TRUE(run->minfo.bb_table[b]->attr & BBATTR_VISITED) << b;
}

// The debug trace follows the tiling: a split stretch, a loop's summing of
// its blocks' locals and constants.
TEST_F(TileLoopsTest, TheDebugTraceShowsTheSplitStretchAndTheLoopsSums) {
  char* text = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&text, &size);
  run->minfo.channels[CH_DEBUG] = trace;
  allocate({{true, {3}}, {true, {6}}});
  run->minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  const std::string debug(text, size);
  free(text);
  for (const char* line :
       {" >>>    1   >>>> \n", " >>>    3   >>>> \n", " >>> tile member list =   4 \n", " 4 th attr = ",
        " >>>    5   >>>> \n    >>>> There is 2nd tile \n", "    int_tile_tbl == ", "Enter Add loop const info   n_const = 0\n",
        "=========== loop const table dump ======= Output ============== \nEntry(0) \tattrib=",
        "=========== loop local table dump ======= Output ============== \n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(debug.find(line), std::string::npos);
  }
}

TEST_F(TileRegallocTest, CompactListsNameTheUsedLocalsInOrder) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
  methodinformation& m = run.minfo;
  for (int b = 0; b <= m.n_bb - 2; ++b) {
    SCOPED_TRACE(b);
    bbattribute* bb = m.bb_table[b];
    std::vector<int32_t> expected;
    for (int l = 0; bb->BB_locals_tbl && l < m.nlocals; ++l)
      if (bb->BB_locals_tbl[l].cnt > 0) {
        expected.push_back(l);
        expected.push_back(int32_t(bb->BB_locals_tbl[l].attrib));
      }
    const lvar_entry* full = bb->BB_locals_tbl;
    ASSERT_EQ(compact_bb_locals(&m, bb), 0);
    if (expected.empty()) {
      EXPECT_EQ(bb->compact_locals, nullptr);
      continue;
    }
    ASSERT_NE(bb->compact_locals, nullptr);
    EXPECT_EQ(bb->compact_locals[0], int32_t(expected.size() / 2));
    EXPECT_EQ(std::vector<int32_t>(bb->compact_locals + 1, bb->compact_locals + 1 + expected.size()), expected);
    // Block 0 keeps the method-wide table.
    EXPECT_EQ(bb->BB_locals_tbl, b == 0 ? full : nullptr);
    EXPECT_EQ(bb->BB_const_tbl, nullptr);
  }
}

}  // namespace
