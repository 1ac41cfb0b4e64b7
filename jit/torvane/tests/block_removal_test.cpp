// Edge removal on small block graphs: blocks left without predecessors go
// with the blocks only they reached, and the loop tables follow: a level
// that loses its only entry goes with its blocks, one that loses its last
// back edge is dissolved, handlers and loops that are no clean nest stay.
// Then the loop-folds fixture compiled with the dataflow analyses on and
// off and with every pass on gives the interpreter's and the installed
// runtime's output.
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "emit_run.h"
#include "torvane_fixture.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// A block graph of its own: successors per block (the exit block's list
// holds its predecessors), the predecessor counts taken from them.
struct Graph {
  explicit Graph(std::initializer_list<std::initializer_list<int32_t>> lists) {
    n = int32_t(lists.size());
    int b = 0;
    for (const auto& list : lists) {
      int k = 0;
      for (int32_t s : list) succ[b][k++] = s;
      blocks[b].bb_id = b;
      blocks[b].fwd_entry = succ[b];
      blocks[b].n_fwd_entry = b == n - 1 ? 0 : k;
      table[b] = &blocks[b];
      ++b;
    }
    for (b = 0; b < n - 1; ++b)
      for (int k = 0; k < blocks[b].n_fwd_entry; ++k) ++blocks[succ[b][k]].n_bwd_entry;
    minfo.n_bb = n;
    minfo.bb_table = table;
    // Every back edge of these graphs goes to a smaller block number.
    for (b = 0; b < n; ++b) dfs[b] = b;
    minfo.dfs_list = dfs;
    minfo.n_dfs_list = n;
    minfo.wsid_local = jit_wmem_create(0, 0);
  }
  ~Graph() { jit_wmem_destroy(minfo.wsid_local); }
  int32_t n = 0;
  int32_t succ[12][2] = {};
  bbattribute blocks[12] = {};
  bbattribute* table[12] = {};
  int32_t dfs[12] = {};
  methodinformation minfo{};
};

// Work pools come from the attached machine.
using EdgeRemoval = AttachedMachineTest;

// A block graph of its own: 1 -> 2, 3; 2 -> 4; 3 -> 4 and 5; 4 -> exit;
// 5 -> exit. Removing 1 -> 3 removes 3, then 5 (its only predecessor was 3),
// and takes 5 out of the exit block's predecessors; 4 keeps one edge.
TEST_F(EdgeRemoval, ABlockLeftWithoutPredecessorsGoesWithTheBlocksOnlyItReached) {
  // 1 -> 2, 3; 2 -> 4; 3 -> 4, 5; 4 -> exit; 5 -> exit.
  Graph g({{1}, {2, 3}, {4}, {4, 5}, {6}, {6}, {4, 5}});
  for (int b = 1; b < 6; ++b) g.blocks[b].n_code = 3;
  g.minfo.n_code = 15;
  g.blocks[2].attr2 = g.blocks[3].attr2 = g.blocks[4].attr2 = BBATTR2_RARE;

  DecrementBackword(&g.minfo, 1, 3);
  EXPECT_TRUE(g.blocks[3].attr & BBATTR_UNREACHABLE_CODE);
  EXPECT_TRUE(g.blocks[5].attr & BBATTR_UNREACHABLE_CODE);
  EXPECT_FALSE(g.blocks[4].attr & BBATTR_UNREACHABLE_CODE);
  EXPECT_EQ(g.blocks[4].n_bwd_entry, 1);
  EXPECT_EQ(g.blocks[6].n_bwd_entry, 1);
  EXPECT_EQ(g.blocks[6].fwd_entry[0], 4);
  EXPECT_EQ(g.minfo.n_code, 9);
  // A second removal into a removed block changes nothing.
  DecrementBackword(&g.minfo, 1, 3);
  EXPECT_EQ(g.minfo.n_code, 9);

  // The rare-path marks go along the successors that carry them.
  clear_rare_path(&g.minfo, 2);
  EXPECT_FALSE(g.blocks[2].attr2 & BBATTR2_RARE);
  EXPECT_FALSE(g.blocks[4].attr2 & BBATTR2_RARE);
}


// A graph with a loop table: levels given innermost first as (top, bottom,
// entry, members, pre-entry blocks).
struct LoopGraph : Graph {
  struct Level {
    int32_t top, bot, ent;
    std::vector<int32_t> members, pre;
  };
  LoopGraph(std::initializer_list<std::initializer_list<int32_t>> lists, std::vector<Level> levels,
            uint32_t loopAttr = 0)
      : Graph(lists) {
    const int32_t depth = int32_t(levels.size());
    for (int32_t l = 0; l < depth; ++l) {
      loopattribute& a = attrs[l];
      a.top = levels[size_t(l)].top;
      a.bot = levels[size_t(l)].bot;
      a.ent = levels[size_t(l)].ent;
      a.nest_level = int16_t(l);
      a.bb = members[l];
      a.bb_table_size = 12;
      for (int32_t m : levels[size_t(l)].members) a.bb[a.n_bb++] = &blocks[m];
      a.pre = pre[l];
      a.pre_size = 4;
      for (int32_t p : levels[size_t(l)].pre) a.pre[a.n_pre++] = &blocks[p];
      inner[l] = &a;
    }
    // A block's level is the innermost one holding it.
    for (int32_t l = depth - 1; l >= 0; --l)
      for (int32_t m : levels[size_t(l)].members) {
        blocks[m].attr |= BBATTR_WITHIN_LOOP | (loopAttr & LOOPINFO_INVALID ? BBATTR_WITHIN_INVALID_LOOP : 0);
        blocks[m].nest_level = int16_t(l);
        blocks[m].loop_id = 0;
      }
    loop.attr = loopAttr;
    loop.id = 0;
    loop.nest_level = depth;
    loop.inner = inner;
    loop.outer = inner[depth - 1];
    table_[0] = &loop;
    minfo.loop_table = table_;
    minfo.n_loops = 1;
    minfo.loop_table_size = 1;
    for (int32_t b = 1; b < n - 1; ++b) blocks[b].n_code = 1;
    minfo.n_code = n - 2;
  }
  // The fold's side: from no longer names to, then the edge is removed.
  void cut(int32_t from, int32_t to) {
    bbattribute& bb = blocks[from];
    for (int32_t k = 0; k < bb.n_fwd_entry; ++k)
      if (bb.fwd_entry[k] == to) {
        for (int32_t m = k; m + 1 < bb.n_fwd_entry; ++m) bb.fwd_entry[m] = bb.fwd_entry[m + 1];
        --bb.n_fwd_entry;
        break;
      }
    DecrementBackword(&minfo, from, to);
    // Every edge still entering a loop from outside it is on the entry's
    // pre-entry list.
    check_loop_table(&minfo, nullptr);
  }
  bool gone(int32_t b) const { return (blocks[b].attr & BBATTR_UNREACHABLE_CODE) != 0; }
  bool inLoop(int32_t b) const { return (blocks[b].attr & BBATTR_WITHIN_LOOP) != 0; }
  std::vector<int32_t> memberIds(const loopattribute* a) const {
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < a->n_bb; ++k) ids.push_back(a->bb[k]->bb_id);
    return ids;
  }
  std::vector<int32_t> preIds(const loopattribute* a) const {
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < a->n_pre; ++k) ids.push_back(a->pre[k]->bb_id);
    return ids;
  }
  loopattribute attrs[3] = {};
  bbattribute* members[3][12] = {};
  bbattribute* pre[3][4] = {};
  loopattribute* inner[3] = {};
  loopinformation loop{};
  loopinformation* table_[1] = {};
};

// 1 -> 2 (entry); 2 -> 3, 6 (exit); 3 -> 4, 5; 4 -> 5; 5 -> 2 (back edge);
// 6 -> exit. Loop: blocks 2 to 5.
LoopGraph oneLoop(uint32_t attr = 0) {
  return LoopGraph({{1}, {2}, {3, 6}, {4, 5}, {5}, {2}, {7}, {6}}, {{2, 5, 2, {2, 3, 4, 5}, {5, 1}}}, attr);
}

TEST_F(EdgeRemoval, ABlockInsideALoopGoesAndTheLoopStays) {
  LoopGraph g = oneLoop();
  g.cut(3, 4);
  EXPECT_TRUE(g.gone(4));
  EXPECT_EQ(g.blocks[5].n_bwd_entry, 1);
  ASSERT_EQ(g.minfo.n_loops, 1);
  EXPECT_EQ(g.memberIds(g.loop.outer), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(g.preIds(g.loop.outer), (std::vector<int32_t>{5, 1}));
  EXPECT_EQ(g.minfo.n_code, 5);
}

TEST_F(EdgeRemoval, TheLastBackEdgeDissolvesTheLoopAndItsBlocksStay) {
  LoopGraph g = oneLoop();
  g.cut(5, 2);
  EXPECT_EQ(g.minfo.n_loops, 0);
  for (int b = 2; b <= 5; ++b) {
    EXPECT_FALSE(g.gone(b)) << b;
    EXPECT_FALSE(g.inLoop(b)) << b;
  }
  EXPECT_EQ(g.blocks[2].n_bwd_entry, 1);
  EXPECT_EQ(g.minfo.n_code, 6);
}

TEST_F(EdgeRemoval, TheOnlyEntryTakesTheLoopAndWhatOnlyItReached) {
  LoopGraph g = oneLoop();
  g.cut(1, 2);
  EXPECT_EQ(g.minfo.n_loops, 0);
  for (int b = 2; b <= 6; ++b) EXPECT_TRUE(g.gone(b)) << b;
  EXPECT_EQ(g.blocks[7].n_bwd_entry, 0);  // the exit lost block 6
  EXPECT_EQ(g.minfo.n_code, 1);
}

TEST_F(EdgeRemoval, ALoopThatIsNoCleanNestIsNotDissolvedByAnInsideEdge) {
  LoopGraph g = oneLoop(LOOPINFO_INVALID);
  g.cut(5, 2);
  ASSERT_EQ(g.minfo.n_loops, 1);
  EXPECT_TRUE(g.inLoop(2));
  EXPECT_EQ(g.preIds(g.loop.outer), (std::vector<int32_t>{5, 1}));
}

TEST_F(EdgeRemoval, AHandlerInsideALoopKeepsItsBlocksWhenTheEntryGoes) {
  // The entry block reaches block 3 as a handler as well.
  LoopGraph g({{1, 3}, {2}, {3, 6}, {4, 5}, {5}, {2}, {7}, {6}}, {{2, 5, 2, {2, 3, 4, 5}, {5, 1}}});
  g.blocks[3].attr |= BBATTR_HANDLER_START;
  g.cut(1, 2);
  EXPECT_EQ(g.minfo.n_loops, 0);
  for (int b = 2; b <= 6; ++b) {
    EXPECT_FALSE(g.gone(b)) << b;
    EXPECT_FALSE(g.inLoop(b)) << b;
  }
}

// 1 -> 2; 2 -> 3, 8 (outer exit); 3 -> 4, 6 (into the inner loop or past
// it); 4 -> 5, 6; 5 -> 4 (inner back edge), 6; 6 -> 2 (outer back edge);
// 8 -> exit. Inner level: 4, 5; outer level: 2 to 6.
LoopGraph twoLevels() {
  return LoopGraph({{1}, {2}, {3, 8}, {4, 6}, {5, 6}, {4, 6}, {2}, {}, {9}, {8}},
                   {{4, 5, 4, {4, 5}, {5, 3}}, {2, 6, 2, {2, 3, 4, 5, 6}, {6, 1}}});
}

TEST_F(EdgeRemoval, NestedLevelsFollowTheEdgesTheyLose) {
  {
    SCOPED_TRACE("the inner back edge: the inner level dissolves into the outer one");
    LoopGraph g = twoLevels();
    g.cut(5, 4);
    ASSERT_EQ(g.minfo.n_loops, 1);
    EXPECT_EQ(g.loop.nest_level, 1);
    EXPECT_EQ(g.loop.outer, &g.attrs[1]);
    EXPECT_EQ(g.loop.outer->nest_level, 0);
    for (int b : {2, 3, 4, 5, 6}) {
      EXPECT_FALSE(g.gone(b)) << b;
      EXPECT_EQ(g.blocks[b].nest_level, 0) << b;
      EXPECT_TRUE(g.blocks[b].attr & BBATTR_WITHIN_INNERMOST_LOOP) << b;
      EXPECT_FALSE(g.blocks[b].attr & BBATTR_WITHIN_INNER_LOOP) << b;
    }
    EXPECT_TRUE(g.blocks[2].attr & BBATTR_LOOP_INNERMOST_ENTRY_POINT);
    EXPECT_EQ(g.preIds(g.loop.outer), (std::vector<int32_t>{6, 1}));
  }
  {
    SCOPED_TRACE("the inner entry: the inner loop goes, the outer level stays");
    LoopGraph g = twoLevels();
    g.cut(3, 4);
    EXPECT_TRUE(g.gone(4));
    EXPECT_TRUE(g.gone(5));
    EXPECT_FALSE(g.gone(6));
    EXPECT_EQ(g.blocks[6].n_bwd_entry, 1);
    ASSERT_EQ(g.minfo.n_loops, 1);
    EXPECT_EQ(g.loop.nest_level, 1);
    EXPECT_EQ(g.memberIds(g.loop.outer), (std::vector<int32_t>{2, 3, 6}));
    EXPECT_EQ(g.minfo.n_code, 6);
  }
  {
    SCOPED_TRACE("the outer back edge: the whole nest leaves the loop table");
    LoopGraph g = twoLevels();
    g.cut(6, 2);
    EXPECT_EQ(g.minfo.n_loops, 0);
    for (int b : {2, 3, 4, 5, 6}) {
      EXPECT_FALSE(g.gone(b)) << b;
      EXPECT_FALSE(g.inLoop(b)) << b;
    }
  }
  {
    SCOPED_TRACE("the outer entry: everything after it goes");
    LoopGraph g = twoLevels();
    g.cut(1, 2);
    EXPECT_EQ(g.minfo.n_loops, 0);
    for (int b : {2, 3, 4, 5, 6, 8}) EXPECT_TRUE(g.gone(b)) << b;
    EXPECT_EQ(g.blocks[9].n_bwd_entry, 0);
    EXPECT_EQ(g.minfo.n_code, 2);  // blocks 1 and 7
  }
}

// When the inner level dissolves, a block of the new innermost level that
// still carries an entry-pad mark (0x4) is no innermost-loop block; the
// dying level's own pad loses its mark and is.
TEST_F(EdgeRemoval, AnEntryPadLeftInTheNewInnermostLevelIsOutsideIt) {
  for (bool padOfDyingLevel : {false, true}) {
    SCOPED_TRACE(padOfDyingLevel);
    LoopGraph g = twoLevels();
    g.blocks[3].attr |= 0x4;
    if (padOfDyingLevel) g.attrs[0].pad = &g.blocks[3];
    g.cut(5, 4);
    ASSERT_EQ(g.minfo.n_loops, 1);
    EXPECT_EQ((g.blocks[3].attr & 0x4) != 0, !padOfDyingLevel);
    EXPECT_EQ((g.blocks[3].attr & BBATTR_WITHIN_INNERMOST_LOOP) != 0, padOfDyingLevel);
    for (int b : {2, 4, 5, 6}) EXPECT_TRUE(g.blocks[b].attr & BBATTR_WITHIN_INNERMOST_LOOP) << b;
  }
}

// A block leaving its loop leaves the levels that hold it: for a valid loop
// every level from the block's own outward (whatever else the loop's flags
// say), for a loop that is no clean nest its one level.
TEST_F(EdgeRemoval, ARemovedBlockLeavesEveryLevelFromItsOwnOutward) {
  struct Case {
    const char* name;
    uint32_t attr;
    bool nested;
    int32_t block;
    std::set<int32_t> inner, outer;
  };
  const Case cases[] = {
      {"valid, innermost block", 0, true, 5, {4}, {2, 3, 4, 6}},
      {"valid with a call, innermost block", LOOPINFO_WITH_INVOKE, true, 4, {5}, {2, 3, 5, 6}},
      {"valid with a call, outer block", LOOPINFO_WITH_INVOKE, true, 3, {4, 5}, {2, 4, 5, 6}},
      {"no clean nest with a call", LOOPINFO_INVALID | LOOPINFO_WITH_INVOKE, false, 4, {}, {2, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopGraph g = c.nested ? twoLevels() : oneLoop(c.attr);
    g.loop.attr = c.attr;
    remove_bb_from_loop(&g.loop, &g.blocks[c.block]);
    auto ids = [&](const loopattribute* a) {
      const std::vector<int32_t> v = g.memberIds(a);
      return std::set<int32_t>(v.begin(), v.end());
    };
    if (c.nested) {
      EXPECT_EQ(ids(g.loop.inner[0]), c.inner);
    }
    EXPECT_EQ(ids(g.loop.outer), c.outer);
  }
}

// The pre-entry lists of the levels whose entry is the given block, from
// its own level outward: a block joins them at the front, one edge's source
// is relinked, another leaves; the enclosing loop of a block's loop.
TEST_F(EdgeRemoval, PreEntryListsChangeOnlyOnTheLevelsTheEntryBlockEnters) {
  LoopGraph g = twoLevels();
  loopinformation enclosing{};
  g.loop.outside = &enclosing;
  add_pre_entry(&g.minfo, &g.loop, &g.blocks[4], &g.blocks[7]);
  EXPECT_EQ(g.preIds(g.loop.inner[0]), (std::vector<int32_t>{7, 5, 3}));
  EXPECT_EQ(g.preIds(g.loop.outer), (std::vector<int32_t>{6, 1}));
  relink_pre_entry(&g.loop, &g.blocks[2], &g.blocks[8], &g.blocks[1]);
  EXPECT_EQ(g.preIds(g.loop.outer), (std::vector<int32_t>{6, 8}));
  EXPECT_EQ(g.preIds(g.loop.inner[0]), (std::vector<int32_t>{7, 5, 3}));
  remove_pre_entry(&g.loop, &g.blocks[4], &g.blocks[3]);
  EXPECT_EQ(g.preIds(g.loop.inner[0]), (std::vector<int32_t>{7, 5}));
  EXPECT_EQ(get_outside_loop(&g.minfo, 5), &enclosing);
}

// Dropped no-operations go to the method's free list, where the next new
// code attribute comes from; a block of no-operations keeps its first.
TEST_F(EdgeRemoval, DroppedNoOperationsAreReusedByTheNextNewCodeAttribute) {
  Graph g({{1}, {2}, {3}, {2}});
  g.minfo.wsid = g.minfo.wsid_local;
  constexpr uint32_t kNop = OPC_OTHERS | OTHERS_OP_NOP << 16;
  codeattribute c[5] = {};
  c[0].op = kNop;
  c[1].op = OPC_ILOAD;
  c[2].op = kNop;
  c[3].op = kNop;
  c[4].op = kNop;
  codeattribute* first[] = {&c[0], &c[1], &c[2]};
  codeattribute* second[] = {&c[3], &c[4]};
  g.blocks[1].code = first;
  g.blocks[1].n_code = 3;
  g.blocks[2].code = second;
  g.blocks[2].n_code = 2;
  g.minfo.n_code = 5;
  remove_nop_code_attributes(&g.minfo);
  ASSERT_EQ(g.blocks[1].n_code, 1);
  EXPECT_EQ(g.blocks[1].code[0], &c[1]);
  ASSERT_EQ(g.blocks[2].n_code, 1);
  EXPECT_EQ(g.blocks[2].code[0], &c[3]);
  EXPECT_EQ(g.minfo.n_code, 2);
  std::set<codeattribute*> reused;
  for (int k = 0; k < 3; ++k) {
    codeattribute* n = new_cattr(&g.minfo);
    EXPECT_EQ(n->op, 0u);
    reused.insert(n);
  }
  EXPECT_EQ(reused, (std::set<codeattribute*>{&c[0], &c[2], &c[4]}));
  EXPECT_EQ(g.minfo.free_cattrs, nullptr);
}

// The fixture under one option set per process; with the analyses on the
// folds really removed blocks and loop levels.
struct FoldRun {
  const char* name;
  const char* options;
  bool folds;            // blocks and loop levels are removed
  bool separate;         // every method compiles on its own (no inlining)
  size_t lostEntries;    // levels removed with their blocks, at least
};
void PrintTo(const FoldRun& run, std::ostream* os) { *os << run.name; }
class LoopFoldsRun : public testing::TestWithParam<FoldRun> {};

TEST_P(LoopFoldsRun, GivesTheRuntimesOutput) {
  TempDir dir;
  const std::string options = GetParam().options;
  const CompiledRun run = runCompiled("LoopFolds", "6",
                                      {{"DARU_COMPILEOPT", options}, {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                       {"DARU_DEBUGLEVEL", "20"}, {"DARU_DEBUGSTATUS", "DFAO"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, readText(std::string(FRONTEND_EXPECTED_DIR) + "/LoopFolds.txt"));
  // With a debug file open the code generator's lines go there as well.
  const std::string debug = readText(dir.file("debug.txt"));
  const std::set<std::string> compiled = compiledMethods(debug + run.gen, "LoopFolds");
  EXPECT_EQ(compiled.count("main"), 1u);
  if (GetParam().separate) {
    for (const char* name : {"innerLoopGone", "innerBackEdgeGone", "outerBackEdgeGone", "onlyExitGone", "threeLevels",
                             "newObjectTest", "tryRangeBlockGone", "entryTestGone"})
      EXPECT_EQ(compiled.count(name), 1u) << name;
  }
  // Only the lines of the fixture's own compiles count (those after a
  // "COMPILE : ... {LoopFolds}" header), not those of the library methods
  // the run compiles too.
  std::string own;
  bool ownMethod = false;
  for (size_t at = 0; at < debug.size();) {
    size_t end = debug.find('\n', at);
    end = end == std::string::npos ? debug.size() : end + 1;
    const std::string_view line(debug.data() + at, end - at);
    if (line.starts_with("COMPILE : ")) ownMethod = line.find("{LoopFolds}") != std::string_view::npos;
    if (ownMethod) own += line;
    at = end;
  }
  auto count = [&](const std::string& what) { return occurrences(own, what); };
  if (GetParam().folds) {
    EXPECT_GE(count("delete loop "), 2u) << own;
    EXPECT_GE(count("Remove bb:"), 3u);
    EXPECT_GE(count(" (1)\n"), GetParam().lostEntries);
  } else {
    EXPECT_EQ(count("delete loop "), 0u);
  }
}

// Level 2 with the dataflow analyses and the loop structure, the later
// passes off.
const std::string kFoldOptions =
    "NINLINING;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";
const std::string kFoldOptionsOff = kFoldOptions + ";NDATAFLOW";
// Without the loop transformation the nests stay clean, so the tests in an
// outer level that take a whole inner loop are folded too.
const std::string kFoldOptionsNests = kFoldOptions + ";NDUPLPCNTR";

INSTANTIATE_TEST_SUITE_P(OptionSets, LoopFoldsRun,
                         testing::Values(FoldRun{"DataflowOn", kFoldOptions.c_str(), true, true, 0},
                                         FoldRun{"DataflowOnCleanNests", kFoldOptionsNests.c_str(), true, true, 3},
                                         FoldRun{"DataflowOff", kFoldOptionsOff.c_str(), false, true, 0},
                                         FoldRun{"EveryPass", "NMMI2JIT;NBUILTIN", true, false, 0},
                                         FoldRun{"EveryPassCleanNests", "NMMI2JIT;NBUILTIN;NDUPLPCNTR", true, false, 1},
                                         FoldRun{"Defaults", "", true, false, 0}),
                         [](const testing::TestParamInfo<FoldRun>& info) { return std::string(info.param.name); });

// Room for three more loops beside two: the three spare records sit in the
// slots after the loops, numbered by their slots and marked as made by the
// compiler, and the loop count stays.
TEST_F(EdgeRemoval, SpareLoopRecordsAreNumberedGeneratedAndNotCounted) {
  Graph g({{1}, {2}, {1}});
  g.minfo.wsid = g.minfo.wsid_local;
  g.minfo.bb_table_size = g.n;
  loopinformation loops[2] = {};
  loopinformation* table[2] = {&loops[0], &loops[1]};
  loops[1].id = 1;
  g.minfo.loop_table = table;
  g.minfo.n_loops = g.minfo.loop_table_size = 2;
  int changed = 0;
  enlarge_method_tables(&g.minfo, 0, 0, 3, 0, 0, 0, &changed);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(g.minfo.n_loops, 2);
  ASSERT_EQ(g.minfo.loop_table_size, 5);
  EXPECT_EQ(g.minfo.loop_table[1], &loops[1]);
  for (int32_t k = 2; k < 5; ++k) {
    const loopinformation* spare = g.minfo.loop_table[k];
    EXPECT_EQ(spare->id, k);
    EXPECT_EQ(spare->attr, LOOPINFO_GENERATED);
    EXPECT_EQ(spare->outside, nullptr);
    EXPECT_EQ(spare->max_live_lvars, 0);
  }
}

}  // namespace
