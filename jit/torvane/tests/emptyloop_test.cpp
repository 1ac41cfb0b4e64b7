// Empty counted loop deletion in dead-code elimination, over the
// CountedLoops fixture compiled at level 2 beside the interpreter and the
// Java runtime's output: the empty do-while loop (its step and test in one
// block) goes, two in a row go in one run, so do both levels of an empty
// loop inside an empty one, and the loops that do something (a counter
// read after the loop, a step of two, stores, calls) stay.
#include "jit/harness/compilerun.h"
#include "jit/torvane/dataflow/counted_loop.h"
#include "jit/torvane/dataflow/dfq_emptyloop.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane_test;

// What the Java runtime printed for the fixture.
constexpr const char* kCountedLoopsOutput =
    "13 16 19\n"
    "7 17\n"
    "8 1\n"
    "17 0\n"
    "7\n"
    "8\n"
    "6 6\n"
    "10\n"
    "22 -2\n"
    "2\n";

// The level-2 options of the passes not built yet.
std::string levelTwo() {
  return "NINLINING;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQARRAYCHECK;NLOOPVERSIONING";
}

// One setting per process: dead-code elimination on, and off (NQUD_DU).
class EmptyLoopRun : public ::testing::TestWithParam<int> {};

TEST_P(EmptyLoopRun, TheEmptyCountedLoopGoesAndTheResultsStay) {
  const bool on = GetParam() == 0;
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")},
                {"DARU_COMPILEOPT", on ? levelTwo() : levelTwo() + ";NQUD_DU"},
                {"DARU_DEBUGFILE", dir.file("debug.txt")},
                {"DARU_DEBUGLEVEL", "20"},
                {"DARU_DEBUGSTATUS", "DFAO"}};
  testing::internal::CaptureStderr();
  jit_harness::compare_result r = jit_harness::compile_run_compare(
      {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, "CountedLoops", &attachOnly, {});
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.matches()) << r.compiled;
  EXPECT_EQ(r.compiled, kCountedLoopsOutput);
  const std::string debug = readText(dir.file("debug.txt"));
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos);
  // The deletions of each method in the order they come. Two loops in a
  // row go in one run of the pass, the second first; of an empty loop
  // inside an empty loop the inner level goes, its blocks leave the graph
  // and the outer level, now the innermost of the same loop, goes next.
  struct Case {
    const char* method;
    std::vector<const char*> loops;
  };
  const Case cases[] = {{"emptyDoWhile", {"loopid 0, nestid 0"}},
                        {"twoDoWhiles", {"loopid 1, nestid 0", "loopid 0, nestid 0"}},
                        {"nestedDoWhiles", {"loopid 0, nestid 0", "loopid 0, nestid 0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string prefix = std::string("CountedLoops ") + c.method + " : ";
    std::vector<std::string> found;
    std::vector<size_t> at;
    for (size_t p = debug.find(prefix); p != std::string::npos; p = debug.find(prefix, p + 1)) {
      const size_t end = debug.find(" is deleted\n", p);
      ASSERT_NE(end, std::string::npos);
      found.push_back(debug.substr(p + prefix.size(), end - p - prefix.size()));
      at.push_back(p);
    }
    EXPECT_EQ(found, on ? std::vector<std::string>(c.loops.begin(), c.loops.end()) : std::vector<std::string>{});
    for (size_t k = 1; k < at.size(); ++k) {
      // Only the pass itself ran between two deletions, and the blocks of
      // the first were gone before the second.
      const std::string between = debug.substr(at[k - 1], at[k] - at[k - 1]);
      EXPECT_NE(between.find("UNREACHABLE BB"), std::string::npos) << between;
      for (size_t h = between.find("====="); h != std::string::npos; h = between.find("=====", h + 5)) {
        EXPECT_EQ(between.compare(h, 32, "===== DEADCODE ELIMINATION ====="), 0) << between.substr(h, 60);
        h = between.find('\n', h);
        if (h == std::string::npos) break;
      }
    }
  }
  for (const char* kept : {"counterAfter", "stepTwo", "stores", "callsOut"})
    EXPECT_EQ(debug.find(std::string("CountedLoops ") + kept + " : loopid"), std::string::npos) << kept;
}

INSTANTIATE_TEST_SUITE_P(Settings, EmptyLoopRun, ::testing::Range(0, 2));

class EmptyLoopShape : public FrontEndFixtureTest {};

// The shape test and the deletion agree on the way into the level: an edge
// to the entry stored negated (the form that names a subroutine's entry)
// passes neither, and nothing changes; the plain edge passes both, and the
// deletion takes the level's blocks out of the graph and the loop out of
// the loop table.
TEST_F(EmptyLoopShape, OnlyAPlainEdgeFromBeforeTheLevelLetsItGo) {
  useFixtureClass("CountedLoops");
  resetOptions();
  parseCompileOpt(levelTwo().c_str());
  FrontEndRun run(method("emptyDoWhile"));
  dfa_attr dfa{};
  ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
  methodinformation& m = run.minfo;
  m.method_attrib &= ~MATTR_STALE_UD_CHAINS;
  ASSERT_EQ(ReachDef_Q_DataFlow(&m, &dfa), 0);
  ASSERT_EQ(m.n_loops, 1);
  const loopattribute* level = loop_attribute_of_level(m.loop_table[0], 0);
  const int entry = level->ent;
  std::vector<int> blocks;
  for (int b = level->top; b <= level->bot; ++b) blocks.push_back(b);
  bbattribute* before = nullptr;
  for (int k = 0; k < level->n_pre; ++k)
    if (level->pre[k]->bb_id < level->top || level->pre[k]->bb_id > level->bot) before = level->pre[k];
  ASSERT_NE(before, nullptr);
  const int at = entry_edge_position(before, entry);
  ASSERT_GE(at, 0);
  ASSERT_EQ(is_counted_loop(&m, 0, 0), 1);

  before->fwd_entry[at] = -entry;
  EXPECT_EQ(is_counted_loop(&m, 0, 0), 0);
  EXPECT_EQ(delete_empty_counted_loop(&m, &dfa), 0);
  EXPECT_EQ(before->fwd_entry[at], -entry);
  EXPECT_EQ(m.n_loops, 1);

  before->fwd_entry[at] = entry;
  dfa.dfs_list = m.dfs_list;
  dfa.dfs_length = m.n_dfs_list;
  EXPECT_EQ(delete_empty_counted_loop(&m, &dfa), 1);
  EXPECT_TRUE(dfa.flags & DFA_CFG_CHANGED);
  EXPECT_EQ(dfa.dfs_list, nullptr);
  EXPECT_NE(before->fwd_entry[at], entry);
  EXPECT_EQ(m.n_loops, 0);
  for (int b : blocks) {
    SCOPED_TRACE(b);
    EXPECT_TRUE(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE);
    EXPECT_EQ(m.bb_table[b]->n_code, 0);
  }
}

}  // namespace
