// Block merging on quadruples over the straightening fixture: golden
// listings of the merged blocks, the blocks that must stay apart, the
// option that keeps them all apart, and the programs run compiled beside the
// interpreter and the installed Java runtime.
#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/vm/jit_options.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class StraighteningTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("Straightening");
  }
};

// What a block was before straightening.
struct BlockBefore {
  int32_t n_code;
  int32_t n_bwd;
  int32_t try_region;
  int16_t loop_id;
  uint32_t attr;
  codeattribute* first;
  std::vector<int32_t> successors;
};

std::vector<BlockBefore> blocksOf(const methodinformation& m) {
  std::vector<BlockBefore> blocks;
  for (int b = 0; b < m.n_bb; ++b) {
    const bbattribute* bb = m.bb_table[b];
    blocks.push_back({bb->n_code, bb->n_bwd_entry, bb->try_region_no, bb->loop_id, bb->attr,
                      bb->n_code ? bb->code[0] : nullptr,
                      std::vector<int32_t>(bb->fwd_entry, bb->fwd_entry + bb->n_fwd_entry)});
  }
  return blocks;
}

bool reachable(const bbattribute* bb) { return !(bb->attr & BBATTR_UNREACHABLE_CODE); }

// Each merged-away block of m: the reachable block that now holds its first
// code (its chain's head).
std::map<int, int> mergedInto(const methodinformation& m, const std::vector<BlockBefore>& before) {
  std::map<int, int> heads;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    if (reachable(m.bb_table[b]) || (before[size_t(b)].attr & BBATTR_UNREACHABLE_CODE) || !before[size_t(b)].first)
      continue;
    for (int h = 1; h < m.n_bb - 1; ++h) {
      const bbattribute* head = m.bb_table[h];
      if (!reachable(head)) continue;
      for (int k = 0; k < head->n_code; ++k)
        if (head->code[k] == before[size_t(b)].first) heads[b] = h;
    }
  }
  return heads;
}

int straighten(methodinformation& m) {
  int changed = -1;
  EXPECT_EQ(straighten_basic_blocks(&m, 1, &changed), 0);
  if (changed) {
    EXPECT_NE(rebuild_bb_cfg(&m), 0);
  }
  return changed;
}

// Every method of the fixture: a merged-away block had one way in and
// lies in its head's try region and loop, is no handler's entry, and keeps
// no code of its own; the head ends as the chain's last block did.
TEST_F(StraighteningTest, MergedBlocksHadOneWayInAndTheirHeadsKinds) {
  int merged = 0;
  for (int i = 0; i < cb->methods_count; ++i) {
    jvm::methodblock* mb = &cb->methods[i];
    if (!mb->code || strcmp(mb->fb.name, "<init>") == 0) continue;
    SCOPED_TRACE(mb->fb.name);
    FrontEndRun run(mb);
    ASSERT_EQ(run.toQuadruples(), 0);
    const std::vector<BlockBefore> before = blocksOf(run.minfo);
    straighten(run.minfo);
    const std::map<int, int> heads = mergedInto(run.minfo, before);
    for (const auto& [b, h] : heads) {
      SCOPED_TRACE("BB" + std::to_string(b) + " into BB" + std::to_string(h));
      const BlockBefore& was = before[size_t(b)];
      EXPECT_EQ(was.n_bwd, 1);
      EXPECT_EQ(was.try_region, before[size_t(h)].try_region);
      EXPECT_EQ(was.loop_id, before[size_t(h)].loop_id);
      EXPECT_FALSE(was.attr & (BBATTR_HANDLER_START | BBATTR_SET_TRY_REGION_NO));
      EXPECT_EQ(run.minfo.bb_table[b]->n_code, 0);
      ++merged;
    }
    // A head ends as the last block of its chain did: the block it merged
    // last is the one whose successors it took.
    for (int h = 1; h < run.minfo.n_bb - 1; ++h) {
      const bbattribute* head = run.minfo.bb_table[h];
      if (!reachable(head)) continue;
      int last = h;
      for (const auto& [b, into] : heads)
        if (into == h && b > last) last = b;
      if (last == h) continue;
      EXPECT_EQ(std::vector<int32_t>(head->fwd_entry, head->fwd_entry + head->n_fwd_entry),
                before[size_t(last)].successors);
    }
  }
  EXPECT_GE(merged, 3);
}

// What a merge must leave behind: every reference the method holds names a
// reachable block (successor lists, the exit's list, handlers, loop levels
// and their members); over the loop, try, switch and branch fixtures with
// the loops built and transformed, and the patterns applied.
TEST_F(StraighteningTest, NoReferenceNamesAMergedAwayBlock) {
  resetOptions();
  parseCompileOpt("NINLINING;NDATAFLOW;NPRIVATIZE;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  int merged = 0, withLoops = 0;
  for (const char* cls : {"Straightening", "Loops", "CountedLoops", "TryCode", "Switches", "BranchCode", "Patterns"}) {
    useFixtureClass(cls);
    for (int i = 0; i < cb->methods_count; ++i) {
      jvm::methodblock* mb = &cb->methods[i];
      if (!mb->code) continue;
      SCOPED_TRACE(std::string(cls) + "." + mb->fb.name);
      FrontEndRun run(mb);
      if (run.toQuadruples() != 0) continue;
      methodinformation& m = run.minfo;
      const int before = m.n_bb;
      int reachableBefore = 0;
      for (int b = 1; b < before - 1; ++b) reachableBefore += reachable(m.bb_table[b]);
      if (straighten(m) && m.n_loops > 0) {
        EXPECT_NE(build_loop_bb_tables(&m), 0);
        ++withLoops;
      }
      auto live = [&](int32_t b) { return b >= 0 && b < m.n_bb && reachable(m.bb_table[b]); };
      int reachableAfter = 0;
      for (int b = 0; b < m.n_bb - 1; ++b) {
        const bbattribute* bb = m.bb_table[b];
        if (!reachable(bb)) continue;
        reachableAfter += b > 0;
        for (int k = 0; k < bb->n_fwd_entry; ++k) EXPECT_TRUE(live(std::abs(bb->fwd_entry[k]))) << b;
      }
      merged += reachableBefore - reachableAfter;
      const bbattribute* exit = m.bb_table[m.n_bb - 1];
      for (int k = 0; k < exit->n_bwd_entry; ++k) EXPECT_TRUE(live(exit->fwd_entry[k]));
      if (const auto* table = static_cast<const jvm::CatchFrame*>(m.eh_table_minfo)) {
        for (int k = 0; k < m.eh_table_length; ++k) EXPECT_TRUE(live(table[k].handler_pc));
      }
      for (int l = 0; l < m.n_loops; ++l) {
        const loopinformation* loop = m.loop_table[l];
        const loopattribute* level = loop->outer;
        EXPECT_TRUE(live(level->top) && live(level->bot)) << "loop " << l;
        if (!(loop->attr & LOOPINFO_INVALID)) {
          EXPECT_TRUE(live(level->ent)) << "loop " << l;
          EXPECT_TRUE(!level->bwd || reachable(level->bwd)) << "loop " << l;
          EXPECT_TRUE(!level->pad || reachable(level->pad)) << "loop " << l;
        }
        for (int k = 0; k < level->n_bb; ++k) EXPECT_TRUE(reachable(level->bb[k])) << "loop " << l;
        for (int k = 0; k < level->n_pre; ++k) EXPECT_TRUE(reachable(level->pre[k])) << "loop " << l;
      }
    }
  }
  EXPECT_GT(merged, 5);
  EXPECT_GT(withLoops, 3);
}

// The listings after straightening: the switch with its one successor and
// the loop's break block with the return it jumps to each become one block,
// the goto that joined them gone and a switch that led on a no-operation;
// the goto behind a try range takes the code it jumps to, but neither joins
// the range, and the two ranges javac makes of an outer try around an inner
// one's handler stay apart.
TEST_F(StraighteningTest, ChainsBecomeOneBlockInTheListing) {
  for (const char* name : {"onlyDefault", "firstMultiple", "guarded", "nested", "chained"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    const std::string before = run.listing(dir.file("before.txt"));
    const int nCode = run.minfo.n_code;
    straighten(run.minfo);
    const std::string after = run.listing(dir.file("after.txt"));
    compareGolden(std::string("straighten_") + name, after);
    EXPECT_NE(before, after);
    // No jump is left inside a block, and the method only loses codes.
    int gotos = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k + 1 < bb->n_code; ++k)
        if (Get_OPC(bb->code[k]->op) == OPC_GOTO || Get_OPC(bb->code[k]->op) == OPC_SWITCH) ++gotos;
    }
    EXPECT_EQ(gotos, 0) << "a jump left inside a merged block";
    EXPECT_LE(run.minfo.n_code, nCode);
  }
}

// The method's debug trace shows the walk, the merging map in two rows of
// four-character columns, and each chain.
TEST_F(StraighteningTest, TheTraceShowsTheMergingMapAndTheChains) {
  FrontEndRun run(method("onlyDefault"));
  ASSERT_EQ(run.toQuadruples(), 0);
  char* text = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&text, &size);
  run.minfo.channels[CH_DEBUG] = trace;
  straighten(run.minfo);
  run.minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  const std::string written(text, size);
  free(text);
  for (const char* line : {"Entering Basic Block Straightening\n", "#bb 4\n",
                           "\nShowing the BB-Merging MAP\n   0   1   2   3   4\n   0   1   2   2   4\n",
                           "merging (  BB[2] BB[3] )\n", "merging (  )\n", "Leaving Basic Block Straightening\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << "\n---\n" << written;
}

// With NBBMERGE every block stays as it was and nothing is reported.
TEST_F(StraighteningTest, TheOptionKeepsEveryBlockApart) {
  parseCompileOpt("NBBMERGE");
  for (const char* name : {"onlyDefault", "firstMultiple", "chained"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    const std::string before = run.listing(dir.file("before.txt"));
    int changed = -1;
    EXPECT_EQ(straighten_basic_blocks(&run.minfo, 1, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(run.listing(dir.file("after.txt")), before);
  }
}

std::string javaOutput() { return readText(std::string(FRONTEND_EXPECTED_DIR) + "/Straightening.txt"); }

// Level 0 on each processor model and level 2: the interpreter's output and
// Java's, every fixture method compiled.
TEST(StraighteningRun, TheProgramGivesJavasOutputAtLevelsZeroAndTwo) {
  expectRunsAtLevelsZeroAndTwo("Straightening", javaOutput(),
                               {"onlyDefault", "firstMultiple", "guarded", "nested", "parsed", "join", "dense",
                                "sparse", "chained"});
}

// The launcher's defaults (loop passes on), every pass on, and both with
// the blocks kept apart; one option set per test process.
class StraighteningOptionRun : public ::testing::TestWithParam<int> {};

TEST_P(StraighteningOptionRun, TheProgramGivesJavasOutput) {
  const std::string sets[] = {"NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN",
                              "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN;NBBMERGE", "", "NBBMERGE"};
  const std::string& options = sets[GetParam()];
  SCOPED_TRACE(options);
  const CompiledRun run = runCompiled("Straightening", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput());
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OptionSets, StraighteningOptionRun, ::testing::Range(0, 4));

}  // namespace
