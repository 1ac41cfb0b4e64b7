// The dominator and post-dominator tables of the front end's fixture
// methods, checked against dominance worked out by removing blocks from the
// graph, with the rows of try ranges and the dump.
#include "jit/torvane/dataflow/create_dom.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstdlib>

namespace {

using namespace torvane;
using namespace torvane_test;

// Compares the tables with a slow but simple answer: a block dominates another if taking it out of
// the graph cuts the other off from the entry, and post-dominates it if that cuts it off from the
// exit. The helpers walk the forward edges for this. file() is public because dumpOfSum is not a
// member and needs a path in the fixture's directory.
class DominatorTest : public FrontEndFixtureTest {
 public:
  std::string file(const char* name) { return dir.file(name); }
};

// The successors of a block (none for the exit, whose entries name its
// predecessors).
std::vector<int> successors(const methodinformation& m, int b) {
  std::vector<int> next;
  if (b == m.n_bb - 1) return next;
  const bbattribute* bb = m.bb_table[b];
  // An entry can be negative; only its magnitude is the block's index.
  for (int e = 0; e < bb->n_fwd_entry; ++e) next.push_back(abs(bb->fwd_entry[e]));
  return next;
}

// Blocks reached from `from` without passing `removed` (-1: none).
std::vector<bool> reached(const methodinformation& m, int from, int removed) {
  std::vector<bool> seen(size_t(m.n_bb), false);
  std::vector<int> work;
  // If the start itself is removed, nothing is reached.
  if (from != removed) work.push_back(from);
  while (!work.empty()) {
    const int b = work.back();
    work.pop_back();
    // A block with two predecessors can be pushed twice before it is first taken off, so it is
    // tested again here.
    if (seen[size_t(b)]) continue;
    seen[size_t(b)] = true;
    for (int n : successors(m, b))
      if (n != removed && !seen[size_t(n)]) work.push_back(n);
  }
  return seen;
}

// Also false when the exit is the removed block, which makes the exit post-dominate every block
// that reaches it.
bool reachesExit(const methodinformation& m, int from, int removed) {
  return reached(m, from, removed)[size_t(m.n_bb - 1)];
}

bool hasTry(const methodinformation& m) {
  for (int b = 0; b < m.n_bb; ++b)
    if (m.bb_table[b]->attr & BBATTR_IN_TRY) return true;
  return false;
}

TEST_F(DominatorTest, RowsMatchDominanceByRemovingBlocks) {
  int compared = 0;
  for (int i = 0; i < cb->methods_count; ++i) {
    jvm::methodblock* mb = &cb->methods[i];
    SCOPED_TRACE(mb->fb.name);
    FrontEndRun run(mb);
    // Methods that do not convert are passed over; the count at the end keeps the test from
    // passing with hardly anything compared.
    if (run.toQuadruples() != 0) continue;
    const methodinformation& m = run.minfo;
    dfa_attr dfa{};
    uint32_t** dom = create_dominator_bv(&run.minfo, &dfa);
    uint32_t** pdom = create_post_dominator_bv(&run.minfo, &dfa);
    ASSERT_NE(dom, nullptr);
    ASSERT_NE(pdom, nullptr);
    const std::vector<bool> live = reached(m, 0, -1);
    // The entry block's row is empty, without even its own bit, so the comparisons below start at
    // block 1. The zero row is rounded up to whole words: 33 blocks take two.
    EXPECT_FALSE(bv_words_differ(dom[0], std::vector<uint32_t>(size_t((m.n_bb + 31) / 32), 0).data(), m.n_bb));
    // In a method with a try range, the reachable try blocks must have empty rows in both tables,
    // their own bit included. That is not plain dominance, so the comparison by removal is left
    // out for the whole method.
    if (hasTry(m)) {
      for (int b = 1; b < m.n_bb; ++b) {
        if (!(m.bb_table[b]->attr & BBATTR_IN_TRY) || !live[size_t(b)]) continue;
        for (int a = 0; a < m.n_bb; ++a) {
          EXPECT_FALSE(dom_row_has(dom[b], a)) << "try block " << b;
          EXPECT_FALSE(dom_row_has(pdom[b], a)) << "try block " << b;
        }
      }
      continue;
    }
    ++compared;
    for (int b = 1; b < m.n_bb; ++b) {
      if (!live[size_t(b)]) continue;
      for (int a = 1; a < m.n_bb; ++a) {
        // In a diamond 1 to 2 and 3, both to 4, block 4 is still reached without 2, so 2 does not
        // dominate it; without 1 it is not, so 1 does.
        const bool dominates = a == b || !reached(m, 0, a)[size_t(b)];
        EXPECT_EQ(dom_row_has(dom[b], a), dominates) << a << " dom " << b;
        // From a block that never reaches the exit, as in an endless loop, every removal would
        // seem to cut the exit off, so only its dominators are compared.
        if (!reachesExit(m, b, -1)) continue;
        const bool postDominates = a == b || !reachesExit(m, b, a);
        EXPECT_EQ(dom_row_has(pdom[b], a), postDominates) << a << " pdom " << b;
      }
    }
  }
  EXPECT_GT(compared, 10);
}

TEST_F(DominatorTest, CodeAfterATryRangeIsDominatedOnlyByItself) {
  FrontEndRun run(method("safeDivide"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const methodinformation& m = run.minfo;
  dfa_attr dfa{};
  uint32_t** dom = create_dominator_bv(&run.minfo, &dfa);
  ASSERT_NE(dom, nullptr);
  int checked = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    if (!(m.bb_table[b]->attr & BBATTR_IN_TRY)) continue;
    for (int next : successors(m, b)) {
      if (m.bb_table[next]->attr & BBATTR_IN_TRY || next == m.n_bb - 1) continue;
      // Every edge into next must come from a try block for {next} to hold.
      bool onlyFromTry = true;
      // Predecessors are found by scanning the forward edges of all blocks but the exit, whose
      // entries are not successors.
      for (int p = 0; p < m.n_bb - 1; ++p)
        for (int s : successors(m, p))
          if (s == next && !(m.bb_table[p]->attr & BBATTR_IN_TRY)) onlyFromTry = false;
      if (!onlyFromTry) continue;
      for (int a = 0; a < m.n_bb; ++a) EXPECT_EQ(dom_row_has(dom[next], a), a == next) << a << " dom " << next;
      ++checked;
    }
  }
  // Fails if the method offers no block of this kind, when the loop would have compared nothing.
  EXPECT_GT(checked, 0);
  // The positions inside one block: earlier dominates later, later
  // post-dominates earlier.
  uint32_t** pdom = create_post_dominator_bv(&run.minfo, &dfa);
  ASSERT_NE(pdom, nullptr);
  // With the same block on both sides the positions decide, and strictly: a position neither
  // dominates nor post-dominates itself.
  EXPECT_TRUE(IS_DOM(dom, m.n_bb - 1, 0, m.n_bb - 1, 1));
  EXPECT_FALSE(IS_DOM(dom, m.n_bb - 1, 1, m.n_bb - 1, 1));
  EXPECT_TRUE(IS_POST_DOM(pdom, m.n_bb - 1, 2, m.n_bb - 1, 1));
  EXPECT_FALSE(IS_POST_DOM(pdom, m.n_bb - 1, 1, m.n_bb - 1, 1));
}

// What both tables of `sum` write to the method's debug trace at a debug
// level, with or without the dataflow status bit.
std::string dumpOfSum(DominatorTest& test, FrontEndRun& run, int level, bool dataflowBit) {
  EXPECT_EQ(run.toQuadruples(), 0);
  const std::string path = test.file("dom.txt");
  // Opened after the conversion to quadruples, so the trace holds only what building the two
  // tables writes.
  run.minfo.channels[CH_DEBUG] = fopen(path.c_str(), "w");
  const jit_debug_settings saved = gDebug;
  gDebug.level = level;
  gDebug.status = dataflowBit ? gDebug.status | DEBUG_STATUS_DFAO : gDebug.status & ~DEBUG_STATUS_DFAO;
  dfa_attr dfa{};
  // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a string
  // cannot do, and it would skip restoring gDebug and closing the file.
  EXPECT_NE(create_dominator_bv(&run.minfo, &dfa), nullptr);
  EXPECT_NE(create_post_dominator_bv(&run.minfo, &dfa), nullptr);
  gDebug = saved;
  fclose(run.minfo.channels[CH_DEBUG]);
  // Cleared so that nothing later writes to the closed file through run.
  run.minfo.channels[CH_DEBUG] = nullptr;
  return readText(path);
}

TEST_F(DominatorTest, TheDumpListsTheReachableBlocksRows) {
  FrontEndRun run(method("sum"));
  // Level 0 is the lowest that dumps; the next test shows that -1 gives nothing.
  compareGolden("sum_dominators", dumpOfSum(*this, run, 0, true));
}

TEST_F(DominatorTest, NothingIsDumpedWithoutTheDataflowStatusBitOrBelowLevelZero) {
  // Each dump gets its own run, because dumpOfSum converts the method to quadruples itself.
  FrontEndRun quiet(method("sum"));
  EXPECT_EQ(dumpOfSum(*this, quiet, 30, false), "");
  FrontEndRun below(method("sum"));
  EXPECT_EQ(dumpOfSum(*this, below, -1, true), "");
}

}  // namespace
