// Copy propagation and constant evaluation on the quadruples of the
// Propagation fixture: golden listings before and after the pass, the
// folding rules where the language's arithmetic has its edges, and the
// fixture programs compiled at level 2 with the pass on and off beside the
// interpreter and the Java runtime's output.
#include "jit/harness/compilerun.h"
#include "jit/torvane/dataflow/const_table.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/optimiser/df_constfold.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/invokers.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

constexpr const char* kPropagationOutput =
    "6 39 6 -18751\n"
    "-9223336852482555898 -2147483640\n"
    "21.75 31010.164213562373\n"
    "-2146435062 1048598 54\n"
    "248 -258\n"
    "12 600\n"
    "20 19\n"
    "ba 8\n"
    "29 31\n"
    "caught / by zero\n";

// A listing without the addresses of constant-table items, which move
// with the pools' layout.
std::string withoutAddresses(const std::string& text) {
  static const std::regex address("(^|[^0-9a-fx]|0x)[0-9a-f]{8}(?![0-9a-f])");
  // A constant item's address is listed in a field of 8: below 0x10000000
  // with a blank in front.
  static const std::regex item("CL [0-9a-f]{7}(?![0-9a-f])");
  return std::regex_replace(std::regex_replace(text, address, "$1########"), item, "CL########");
}

class CopyPropaTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    copypropa_settings_reset();
    EXPECT_EQ(useFixtureClass("Propagation"), kPropagationOutput);
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    copypropa_settings_reset();
    FrontEndFixtureTest::TearDown();
  }
  // Runs f with the dataflow trace going to a file; answers the trace.
  template <typename F>
  std::string withTrace(FrontEndRun& run, F f) {
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    f();
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return readText(dir.file("trace.txt"));
  }
  // Runs the pass over the method's quadruples, with the trace when asked;
  // answers the trace.
  std::string propagate(FrontEndRun& run, dfa_attr& dfa, bool traced = false) {
    auto pass = [&] { EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0); };
    if (traced) return withTrace(run, pass);
    pass();
    return "";
  }
  // The method's quadruples after the local walk, which finds more than one
  // field access in them.
  void afterLocalWalk(FrontEndRun& run, dfa_attr& dfa) {
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa.flags = DFA_OPTIMISED;
    propagate(run, dfa);
    ASSERT_TRUE(dfa.flags & 0x800);
  }
  // The method's quadruples after the first copy propagation, with the
  // chains built afresh, as dead-code elimination meets them.
  void propagateAndChain(FrontEndRun& run, dfa_attr& dfa) {
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa.flags = DFA_OPTIMISED;
    propagate(run, dfa);
    ASSERT_EQ(ReachDef_Q_DataFlow(&run.minfo, &dfa), 0);
  }
};

// The pass's header reaches an open debug file at any debug level, the
// listings only with the dataflow dumps on; the method's second trace file
// gets the listing after the pass either way. The backward pass, when it
// changes something, does the same.
TEST_F(CopyPropaTest, TheHeaderReachesTheDebugFileAndTheListingTheSecondTraceFile) {
  struct Case {
    int level;
    bool dumps;
    bool backward;
  } const cases[] = {{0, false, false}, {19, false, false}, {20, true, false},
                     {0, false, true},  {19, false, true},  {20, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << (c.backward ? " backward" : " forward"));
    FrontEndRun run(method(c.backward ? "reversed" : "chain"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    FILE* debug = fopen(dir.file("debug.txt").c_str(), "w");
    FILE* gen = fopen(dir.file("gen.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = debug;
    run.minfo.channels[CH_GEN] = gen;
    gDebug.level = c.level;
    gDebug.status |= DEBUG_STATUS_DFAO;
    if (c.backward) {
      dfa.flags = 0;
      EXPECT_EQ(BwdCopyPropa_Q_Optimize(&run.minfo, &dfa), 0);
      EXPECT_TRUE(dfa.flags & DFA_DEADSTORE_AGAIN);
    } else {
      EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0);
    }
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    run.minfo.channels[CH_DEBUG] = run.minfo.channels[CH_GEN] = nullptr;
    fclose(debug);
    fclose(gen);
    const std::string trace = readText(dir.file("debug.txt")), second = readText(dir.file("gen.txt"));
    const std::string header = c.backward ? "===== BWD COPY PROPAGATION =====\n" : "===== COPY PROPAGATION =====\n";
    const size_t at = trace.find(header);
    ASSERT_NE(at, std::string::npos) << trace;
    EXPECT_EQ(trace.find(header, at + 1), std::string::npos) << trace;
    if (c.dumps)
      EXPECT_GT(trace.size(), header.size() * 4) << trace;
    else
      EXPECT_EQ(trace, header);
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(second.find(header), std::string::npos);
  }
}

// Before and after the pass: copies of copies read the first local, constant
// arithmetic is folded into constants, branches on constants become gotos
// or disappear, a new array's length is known, and on the first run a sum
// copied into a lower local is computed into it.
TEST_F(CopyPropaTest, ListingsBeforeAndAfterThePass) {
  for (const char* name : {"chain", "constants", "branches", "wide", "longs", "floats", "lengths", "reversed", "joins"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    compareGolden(std::string(name) + "_quad", withoutAddresses(run.listing(dir.file("before.txt"))));
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    propagate(run, dfa);
    compareGolden(std::string(name) + "_copypropa", withoutAddresses(run.listing(dir.file("after.txt"))));
    EXPECT_FALSE(dfa.flags & 0x8000);
    EXPECT_FALSE(dfa.flags & DFA_ATTR_NEW_CACHE_LVAR);
  }
}

// A folded branch leaves its block with the edge followed and tells the
// driver to rebuild the block graph: the first test (k > 3 on k = 7) never
// jumps and loses its edge to the else arm; the constant reaches the join
// through the global phase and the second test (k < 0) always jumps past
// its arm. Each arm, left without a way in, leaves the graph at once with
// its code and its edges, so that the passes before the rebuild see only
// what runs. The trace names each fold.
TEST_F(CopyPropaTest, AFoldedBranchKeepsOneEdgeAndAsksForTheGraphToBeRebuilt) {
  FrontEndRun run(method("branches"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  auto twoWay = [&] {
    int n = 0;
    for (int b = 1; b < m.n_bb - 1; ++b) n += m.bb_table[b]->n_fwd_entry == 2;
    return n;
  };
  ASSERT_EQ(twoWay(), 2);
  // Every block but the two branching ones on a rare path: the way a fold
  // keeps is no longer rare.
  std::vector<int> branching;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    if (m.bb_table[b]->n_fwd_entry == 2) branching.push_back(b);
    else m.bb_table[b]->attr2 |= BBATTR2_RARE;
  }
  dfa_attr dfa{};
  dfa.flags = DFA_OPTIMISED | DFA_ATTR_NEW_CACHE_LVAR;
  dfa.dfs_length = 1;
  ASSERT_EQ(removedBlocks(m), 0);
  const std::string trace = propagate(run, dfa, true);
  EXPECT_EQ(twoWay(), 0);
  EXPECT_EQ(removedBlocks(m), 2);
  expectConsistentBlockGraph(m);
  for (int b : branching) {
    SCOPED_TRACE(b);
    const int kept = m.bb_table[b]->fwd_entry[0];
    if (kept < m.n_bb - 1) {
      EXPECT_FALSE(m.bb_table[kept]->attr2 & BBATTR2_RARE);
    }
  }
  for (int b = 1; b < m.n_bb - 1; ++b) m.bb_table[b]->attr2 &= ~BBATTR2_RARE;
  EXPECT_TRUE(dfa.flags & DFA_CFG_CHANGED);
  EXPECT_EQ(dfa.dfs_length, 0);
  EXPECT_FALSE(dfa.flags & DFA_ATTR_NEW_CACHE_LVAR);
  EXPECT_NE(trace.find("===== COPY PROPAGATION =====\n"), std::string::npos);
  EXPECT_NE(trace.find("CONST 7, CONST 3, cmp2 4 -> NOP\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("CONST 7, cmp1 7 -> goto 7\n"), std::string::npos) << trace;
  ASSERT_EQ(rebuild_bb_cfg(&m), 1);
  compareGolden("branches_copypropa_rebuilt", withoutAddresses(run.listing(dir.file("after.txt"))));
}

// A loop behind a test on a constant that never holds: the fold takes the
// arm out of the graph, and with it the loop's blocks, and the loop leaves
// the loop table before the passes that follow look at it. The bytecode
// analyses are off, so that the test on the constant reaches the
// quadruples.
TEST_F(CopyPropaTest, ALoopBehindAFoldedBranchLeavesWithIt) {
  useFixtureClass("CountedLoops");
  resetOptions();
  parseCompileOpt("NINLINING;NDATAFLOW;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQARRAYCHECK;NLOOPVERSIONING");
  FrontEndRun run(method("foldedLoop"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  ASSERT_EQ(m.n_loops, 1);
  const loopattribute* level = loop_attribute_of_level(m.loop_table[0], 0);
  const int top = level->top, bot = level->bot;
  dfa_attr dfa{};
  dfa.flags = DFA_OPTIMISED;
  const std::string trace = propagate(run, dfa, true);
  EXPECT_NE(trace.find(" CONST 3, cmp1 "), std::string::npos) << trace;
  EXPECT_TRUE(dfa.flags & DFA_CFG_CHANGED);
  EXPECT_EQ(m.n_loops, 0);
  for (int b = top; b <= bot; ++b) {
    SCOPED_TRACE(b);
    EXPECT_TRUE(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE);
    EXPECT_FALSE(m.bb_table[b]->attr & BBATTR_WITHIN_LOOP);
  }
}

// Copies made before a branch reach both arms, the join after them and the
// loop: the local walk leaves them to the global phase, which solves the
// available copies and rewrites each block from those on its entry; a
// copy killed in the loop does not reach the loop's header. The dumps show
// the copies, GEN and KILL, and IN and OUT.
TEST_F(CopyPropaTest, CopiesMadeBeforeABranchReachTheJoinAndTheLoop) {
  FrontEndRun run(method("joins"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  dfa_attr dfa{};
  dfa.flags = DFA_OPTIMISED;
  const std::string trace = propagate(run, dfa, true);
  const size_t from = trace.find(" 0 : BB");
  const size_t to = trace.find("sssss Codeattr", from);
  ASSERT_NE(from, std::string::npos) << trace;
  compareGolden("joins_copypropa_flow", trace.substr(from, to - from));
  // Switched off, the global rewrite leaves the blocks as the local walk did.
  ScopedEnv off{{"DISABLE_COPYPROPA_FINAL", "1"}};
  copypropa_settings_reset();
  FrontEndRun again(method("joins"));
  ASSERT_EQ(again.toQuadruples(), 0);
  again.minfo.method_attrib |= MATTR_QUADRUPLE;
  dfa_attr second{};
  second.flags = DFA_OPTIMISED;
  testing::internal::CaptureStderr();
  propagate(again, second);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "disable_copypropa_final = 1\n");
  EXPECT_NE(again.listing(dir.file("off.txt")), run.listing(dir.file("on.txt")));
  compareGolden("joins_copypropa_local", withoutAddresses(again.listing(dir.file("off.txt"))));
}

// A method of more than 512 blocks solves its available copies over
// every block: the copy killed on one path near the end does not reach
// the return, which keeps reading the copy's local.
TEST_F(CopyPropaTest, AvailableCopiesHoldOverMoreThan512Blocks) {
  FrontEndRun run(method("manyBlocks"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  EXPECT_GT(run.minfo.n_bb, 513);
  dfa_attr dfa{};
  dfa.flags = DFA_OPTIMISED;
  const std::string trace = propagate(run, dfa, true);
  EXPECT_NE(trace.find("=== Dump COPY PROPAGATION IN and OUT ===\n"), std::string::npos);
  // The sum of s (local 2) and a (local 1), then the return.
  const std::string after = run.listing(dir.file("after.txt"));
  static const std::regex sum("LI([0-9]+) *, *\\([ 0-9]+\\)\\( *00\\) *LI([0-9]+) +iop2-add *\n[^\n]*ireturn");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(after, m, sum)) << after;
  EXPECT_EQ(m[1].str() + " " + m[2].str(), "2 1") << after;
}

// Backward copy propagation on the quadruples as generated: a value
// computed into a temporary and then copied into a local is computed into
// the local, and the copy turns round; within a block, or across a block
// whose only way on is the next block, and never past a read of either.
TEST_F(CopyPropaTest, BackwardPropagationComputesIntoTheCopysDestination) {
  for (const char* name : {"reversed", "joins"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    const std::string text = withTrace(run, [&] { EXPECT_EQ(BwdCopyPropa_Q_Optimize(&run.minfo, &dfa), 0); });
    EXPECT_TRUE(dfa.flags & DFA_DEADSTORE_AGAIN);
    EXPECT_FALSE(dfa.flags & 0x8000);
    compareGolden(std::string(name) + "_bwdcopypropa", text.substr(0, text.find("sssss Codeattr")));
    compareGolden(std::string(name) + "_bwdcopypropa_after", withoutAddresses(run.listing(dir.file("after.txt"))));
  }
}

// What keeps the backward pass from changing a value, on "reversed" cut
// down to s = a + b; two free slots; t = s; return t (s the sum's stack
// temporary, t the local, the arguments' copies in the block before): the
// sum is computed into t unless a slot between reads t or s or writes t,
// may raise inside a try, or the copy widens an int, or a long t's high
// half is read between; an argument's copy takes the destination of the
// copy below it only for one of the first three int arguments, and neither
// where the method has a transfer point nor from a block that is one.
TEST_F(CopyPropaTest, BackwardPropagationRefusesWhatWouldChangeAValue) {
  constexpr uint16_t kS = 4, kT = 2, kFree = 0, kArgumentCopy = 6;
  struct Case {
    const char* what;
    std::function<void(methodinformation&, const codeattribute& copyShape)> shape;
    bool sumRenamed;       // s = a + b became t = a + b
    bool argumentRenamed;  // the first argument's copy took s's place
  };
  auto at = [](methodinformation& m, int b, int k) { return m.bb_table[b]->code[k]; };
  // Slot 3 of the block becomes the copy dest = source.
  auto between = [&](methodinformation& m, const codeattribute& copyShape, uint16_t dest, uint16_t source) {
    codeattribute* q = at(m, 2, 3);
    *q = copyShape;
    q->q.destination.data = dest;
    q->q.first.data = source;
    return q;
  };
  auto setType = [](unit& u, uint16_t type) { u.tag = uint16_t((u.tag & ~0xF0) | type << 4); };
  auto longPair = [&](methodinformation& m) {
    setType(at(m, 2, 2)->q.destination, TP_LONG);
    setType(at(m, 2, 5)->q.first, TP_LONG);
    setType(at(m, 2, 5)->q.destination, TP_LONG);
  };
  auto none = [](methodinformation&, const codeattribute&) {};
  const Case cases[] = {
      {"nothing between", none, true, true},
      {"a read of t between",
       [&](methodinformation& m, const codeattribute& c) { between(m, c, kFree, kT); }, false, true},
      {"a write of t between",
       [&](methodinformation& m, const codeattribute& c) { between(m, c, kT, 7); }, false, true},
      {"a read of s between",
       [&](methodinformation& m, const codeattribute& c) { between(m, c, kFree, kS); }, false, true},
      {"in a try, nothing between that raises",
       [&](methodinformation& m, const codeattribute& c) {
         between(m, c, kFree, 7);
         m.bb_table[2]->attr |= BBATTR_IN_TRY;
       },
       true, true},
      {"in a try, something between that raises",
       [&](methodinformation& m, const codeattribute& c) {
         between(m, c, kFree, 7)->q.flags &= uint16_t(~QUAD_ALL_EXCEPTION_FREE);
         m.bb_table[2]->attr |= BBATTR_IN_TRY;
       },
       false, true},
      {"outside a try, something between that raises",
       [&](methodinformation& m, const codeattribute& c) {
         between(m, c, kFree, 7)->q.flags &= uint16_t(~QUAD_ALL_EXCEPTION_FREE);
       },
       true, true},
      {"a widening copy",
       [&](methodinformation& m, const codeattribute&) {
         codeattribute* copy = at(m, 2, 5);
         copy->op = (copy->op & ~0xFFu) | OPC_I2L;
         setType(copy->q.destination, TP_LONG);
       },
       false, true},
      {"a long pair", [&](methodinformation& m, const codeattribute&) { longPair(m); }, true, true},
      {"a long pair whose high half is read between",
       [&](methodinformation& m, const codeattribute& c) {
         longPair(m);
         between(m, c, kFree, kT + 1);
       },
       false, true},
      {"the third argument",
       [&](methodinformation& m, const codeattribute&) { at(m, 1, 0)->q.first.data = 2; }, true, true},
      {"the fourth argument",
       [&](methodinformation& m, const codeattribute&) { at(m, 1, 0)->q.first.data = 3; }, true, false},
      {"a method with a transfer point",
       [&](methodinformation& m, const codeattribute&) { m.method_attrib |= MATTR_MMI_TRANSFER; }, true, false},
      {"the arguments' block a transfer point",
       [&](methodinformation& m, const codeattribute&) { m.bb_table[1]->attr2 |= BBATTR2_TRANSFER_POINT; }, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run(method("reversed"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    methodinformation& m = run.minfo;
    // The shape as generated: block 1 copies the arguments into locals 6
    // and 7; block 2 starts s = L6, L5 = L7, s = s + L5, t = s.
    ASSERT_EQ(m.bb_table[2]->n_code, 10);
    ASSERT_EQ(Get_OPC(at(m, 1, 0)->op), OPC_ILOCALCOPY);
    ASSERT_EQ(at(m, 1, 0)->q.destination.data, kArgumentCopy);
    ASSERT_EQ(at(m, 2, 2)->q.destination.data, kS);
    ASSERT_EQ(at(m, 2, 3)->q.destination.data, kT);
    ASSERT_EQ(at(m, 2, 3)->q.first.data, kS);
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(at(m, 2, k)->q.flags & QUAD_ALL_EXCEPTION_FREE, QUAD_ALL_EXCEPTION_FREE) << k;
    const codeattribute copyShape = *at(m, 2, 3);
    *at(m, 2, 5) = copyShape;
    for (int k : {3, 4, 6, 7, 8}) make_quadruple_nop(&m, 2, k);
    at(m, 2, 9)->q.first.data = kT;
    c.shape(m, copyShape);
    dfa_attr dfa{};
    EXPECT_EQ(BwdCopyPropa_Q_Optimize(&m, &dfa), 0);
    EXPECT_EQ(at(m, 2, 2)->q.destination.data, c.sumRenamed ? kT : kS);
    EXPECT_EQ(at(m, 2, 5)->q.first.data, c.sumRenamed ? kT : kS);
    EXPECT_EQ(at(m, 2, 5)->q.destination.data, c.sumRenamed ? kS : kT);
    EXPECT_EQ(at(m, 1, 0)->q.destination.data, c.argumentRenamed ? kS : kArgumentCopy);
  }
}

// After copy propagation and the chains' rebuild, the quadruples whose
// values nothing needs are deleted with those that fed only them (a
// division by the constant 3, which cannot throw, among them); the cast
// and the array-store check of the null constant go too, while the store
// itself and its checks stay; swapping two elements of one array needs no
// store checks, nor do a string constant stored into a new String array
// or anything into a new Object array; a StringBuilder stored into a new
// CharSequence array (an interface) keeps its check. A method with an
// exception handler is left alone.
TEST_F(CopyPropaTest, DeadCodeGoesAfterPropagation) {
  struct Case {
    const char* method;
    bool changes;
  };
  for (const Case& c : {Case{"dead", true}, Case{"swap", true}, Case{"stores", true}, Case{"deadInTry", false}}) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    dfa_attr dfa{};
    ASSERT_NO_FATAL_FAILURE(propagateAndChain(run, dfa));
    ASSERT_FALSE(run.minfo.method_attrib & MATTR_STALE_UD_CHAINS);
    const std::string before = run.listing(dir.file("before.txt"));
    const std::string text = withTrace(run, [&] { EXPECT_EQ(DeadCode_Q_Optimize(&run.minfo, &dfa), 0); });
    const std::string after = run.listing(dir.file("after.txt"));
    if (!c.changes) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(after, before);
      continue;
    }
    compareGolden(std::string(c.method) + "_deadcode", text.substr(0, text.find("sssss Codeattr")));
    compareGolden(std::string(c.method) + "_deadcode_after", withoutAddresses(after));
  }
}

// The quadruples of one opcode left in the method.
int countOf(const methodinformation& minfo, uint32_t opc) {
  int n = 0;
  for (int b = 1; b < minfo.n_bb - 1; ++b)
    for (int k = 0; k < minfo.bb_table[b]->n_code; ++k) {
      const codeattribute* c = minfo.bb_table[b]->code[k];
      if (!(c->q.flags & QUAD_REMOVED) && Get_OPC(c->op) == opc) ++n;
    }
  return n;
}

// A cast of a string constant to String cannot fail and goes.
TEST_F(CopyPropaTest, DeadCodeDropsACastOfAStringConstant) {
  FrontEndRun run(method("deadString"));
  dfa_attr dfa{};
  ASSERT_NO_FATAL_FAILURE(propagateAndChain(run, dfa));
  auto casts = [&] { return countOf(run.minfo, OPC_CHECKCAST); };
  ASSERT_EQ(casts(), 1) << run.listing(dir.file("before.txt"));
  EXPECT_EQ(DeadCode_Q_Optimize(&run.minfo, &dfa), 0);
  EXPECT_EQ(casts(), 0) << run.listing(dir.file("after.txt"));
}

// Dead-code elimination's own cases, on the Propagation fixture's machine
// (a suite of their own: the emulator's run of CopyPropaTest, which shares
// one process with the listings that depend on where code lands, keeps
// its allocations).
class DeadCodeTest : public CopyPropaTest {};

// Array-store checks that cannot fail go: a row made as the element type
// of an array of arrays, an element of a String[] field stored into
// either of two new String arrays, an element moved within an array that
// two paths give. A row of another type stays, and so does a String
// stored into either of two StringBuffer arrays (the field's element name
// only begins the arrays'); the program still gives the Java runtime's
// output, both refused stores among it.
TEST_F(DeadCodeTest, TheStoreChecksThatCannotFailGo) {
  EXPECT_EQ(useFixtureClass("StoreChecks"), readText(std::string(FRONTEND_EXPECTED_DIR) + "/StoreChecks.txt"));
  struct Case {
    const char* method;
    int before, after;
  };
  const Case cases[] = {{"nested", 3, 0}, {"nestedWrong", 1, 1}, {"either", 1, 0}, {"eitherWrong", 1, 1}, {"shift", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    dfa_attr dfa{};
    ASSERT_NO_FATAL_FAILURE(propagateAndChain(run, dfa));
    EXPECT_EQ(countOf(run.minfo, OPC_CLASSTYPECHECK), c.before) << run.listing(dir.file("before.txt"));
    EXPECT_EQ(DeadCode_Q_Optimize(&run.minfo, &dfa), 0);
    EXPECT_EQ(countOf(run.minfo, OPC_CLASSTYPECHECK), c.after) << run.listing(dir.file("after.txt"));
  }
}

// With the global debug file open the pass's header, its deletions and the
// method after them go to the method's debug file at any debug level (the
// deleted casts only with the dataflow trace on), and with the trace on as
// well each still appears once.
TEST_F(DeadCodeTest, DeletionsGoWhereverTheDebugFileIsOpen) {
  FILE* const global = jit_channel(CH_DEBUG);
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced ? "traced" : "debug file only");
    FrontEndRun run(method("dead"));
    dfa_attr dfa{};
    ASSERT_NO_FATAL_FAILURE(propagateAndChain(run, dfa));
    FILE* file = fopen(dir.file("debug.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    jit_debug_set_channel(CH_DEBUG, file);
    run.minfo.channels[CH_DEBUG] = file;
    if (traced) {
      gDebug.level = 20;
      gDebug.status |= DEBUG_STATUS_DFAO;
    }
    EXPECT_EQ(DeadCode_Q_Optimize(&run.minfo, &dfa), 0);
    run.minfo.channels[CH_DEBUG] = nullptr;
    jit_debug_set_channel(CH_DEBUG, global);
    fclose(file);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    const std::string text = readText(dir.file("debug.txt"));
    auto count = [&text](const std::string& what) { return int(occurrences(text, what)); };
    EXPECT_EQ(count("===== DEADCODE ELIMINATION =====\n"), 1) << text;
    EXPECT_NE(text.find("===== DEADCODE ELIMINATION =====\nBB "), std::string::npos) << text;
    // The casts' deletions stay with the dataflow trace.
    EXPECT_EQ(count(" : DELETE CHECKCAST\n") > 0, traced) << text;
    EXPECT_GT(count(" : DEADCODE\n"), 0);
    EXPECT_EQ(count("sssss Codeattr with Quadruple"), 1) << text;
    // The listing comes after the deletions.
    EXPECT_LT(text.rfind(" : DEADCODE\n"), text.find("sssss Codeattr"));
  }
}

// Class-variable propagation (no driver step runs it): a load of a field
// just stored becomes a move from the stored local, a second store of the
// same local is deleted, a static just given a local holding a constant
// loads as that local (then as the constant), a long field stored from a
// local that is then overwritten stays a load, and a store into the same
// field of another object (which may be the same one) kills what was known
// of it. Nothing happens with the pass's option, or when the local walk
// found one field access or none; the local walk's skip range does not
// apply.
TEST_F(CopyPropaTest, FieldLoadsTakeTheValueLastStored) {
  struct Case {
    const char* what;
    const char* option;
    bool worth;
    const char* golden;
    bool skipRange = false;
  };
  const Case cases[] = {
      {"on", nullptr, true, "fields_classvar"},
      {"option", "NQCOPYPROPA_CLASSVAR", true, nullptr},
      {"not worth it", nullptr, false, nullptr},
      {"block in the local walk's skip range", nullptr, true, "fields_classvar", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    FrontEndRun run(method("fields"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    propagate(run, dfa);
    EXPECT_TRUE(dfa.flags & 0x800);
    if (!c.worth) dfa.flags &= ~0x800u;
    if (c.skipRange) {
      // The fields all sit in block 2.
      setenv("DARU_SKIPBBFROM", "2", 1);
      setenv("DARU_SKIPBBUPTO", "2", 1);
      gOptions.skipLevel = SKIP_SELECT_BBCOPYPROPA;
      copypropa_settings_reset();
      run.minfo.method_attrib = (run.minfo.method_attrib & ~0xFFu) | uint32_t(SKIP_SELECT_BBCOPYPROPA);
    }
    const std::string before = run.listing(dir.file("before.txt"));
    const std::string text =
        withTrace(run, [&] { EXPECT_EQ(CopyPropaClassvar_Q_Optimize(&run.minfo, &dfa), 0); });
    if (c.skipRange) {
      unsetenv("DARU_SKIPBBFROM");
      unsetenv("DARU_SKIPBBUPTO");
      gOptions.skipLevel = 0;
      copypropa_settings_reset();
    }
    const std::string after = run.listing(dir.file("after.txt"));
    EXPECT_FALSE(dfa.flags & 0x8000);
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
    if (!c.golden) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find("===== COPY PROPAGATION FOR CLASSVAR =====\n"), std::string::npos) << text;
    compareGolden(std::string(c.golden), text.substr(0, text.find("===== COPY PROPAGATION FOR CLASSVAR")));
    compareGolden(std::string(c.golden) + "_after", withoutAddresses(after));
  }
}

// What the class-variable walk replaces, and the load it leaves: along a
// chain of blocks a field stored from a local is known in the next block,
// and no longer once that block writes the local (the third block's load
// stays); a static given a local known to hold 70000 is remembered as that
// local, not as the constant, and so is forgotten when the local is
// written (its load stays).
TEST_F(CopyPropaTest, FieldsStoredFromLocalsAreKnownUntilTheLocalIsWritten) {
  struct Case {
    const char* method;
    const char* replaced;
    const char* kept;  // the load left, in the listing after the walk
  };
  const Case cases[] = {
      {"fieldChain", "fieldChain   3   1 : replace to load 7\n", R"(\[   4\] \[ 0\]   1\(.*LI4  =.*LO6 +igetfield)"},
      {"fieldConstants", "fieldConstants   5   8 : replace to load 2\n",
       R"(\[   5\] \[ 0\]   9\(.*LI4  =.*igetstatic +counter)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    dfa_attr dfa{};
    afterLocalWalk(run, dfa);
    const std::string text =
        withTrace(run, [&] { EXPECT_EQ(CopyPropaClassvar_Q_Optimize(&run.minfo, &dfa), 0); });
    EXPECT_EQ(text.substr(0, text.find("=====")), c.replaced);
    const std::string after = run.listing(dir.file("after.txt"));
    EXPECT_TRUE(std::regex_search(after, std::regex(c.kept))) << after;
  }
}

// A field is known by the local its access names: a load through a copy of
// the local the field was stored through stays a load, though the walk
// knows the copy (the local walk has already renamed the load; it is given
// back its copy's local here).
TEST_F(CopyPropaTest, AFieldLoadThroughACopyOfTheStoringLocalStays) {
  FrontEndRun run(method("fieldAlias"));
  dfa_attr dfa{};
  afterLocalWalk(run, dfa);
  // q, local 2, is the copy of the local the store goes through.
  constexpr int kCopy = 2;
  codeattribute* load = nullptr;
  int object = -1, copied = -1;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      if (Get_OPC(c->op) == OPC_IPUTFIELD) object = c->q.first.data;
      if (Get_OPC(c->op) == OPC_IGETFIELD) load = c;
      if (IS_QUADRUPLE_SIMPLE_COPY(c->op) && unitClass(c->q.destination) == MC_LOCAL &&
          c->q.destination.data == kCopy && unitClass(c->q.first) == MC_LOCAL)
        copied = c->q.first.data;
    }
  }
  ASSERT_GE(object, 0);
  ASSERT_EQ(copied, object) << run.listing(dir.file("before.txt"));
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->q.first.data, object);
  load->q.first.data = kCopy;
  const std::string text =
      withTrace(run, [&] { EXPECT_EQ(CopyPropaClassvar_Q_Optimize(&run.minfo, &dfa), 0); });
  EXPECT_EQ(text.find("replace to"), std::string::npos) << text;
  // Still a load, of the object the walk knows the copy holds.
  EXPECT_EQ(Get_OPC(load->op), uint32_t(OPC_IGETFIELD));
  EXPECT_EQ(load->q.first.data, object);
}

// The class-variable walk rewrites and evaluates quadruples only while it
// knows a copy: at the start of a block that begins a new region an add of
// two literals stays, where the local walk folds it.
TEST_F(CopyPropaTest, TheFieldWalkEvaluatesOnlyWhileItKnowsACopy) {
  for (const bool fieldWalk : {false, true}) {
    SCOPED_TRACE(fieldWalk ? "field walk" : "local walk");
    FrontEndRun run(method("fieldChain"));
    dfa_attr dfa{};
    afterLocalWalk(run, dfa);
    // The join block's first quadruple, LI4 = 0, becomes LI4 = 0 + 5.
    codeattribute* c = run.minfo.bb_table[5]->code[0];
    ASSERT_EQ(Get_OPC(c->op), uint32_t(OPC_ICONST));
    c->op = (c->op & ~0xFFu) | OPC_IOP2;
    c->operand = SUBOP_ADD;
    c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_TWO);
    copypropa_set_unit(c->q.second, TP_INT, MC_POS_LITERAL, 5);
    if (fieldWalk)
      EXPECT_EQ(CopyPropaClassvar_Q_Optimize(&run.minfo, &dfa), 0);
    else
      propagate(run, dfa);
    EXPECT_EQ(Get_OPC(c->op) == OPC_IOP2, fieldWalk) << run.listing(dir.file("after.txt"));
  }
}

// With constant propagation off (the driver's first flag clear) only copies
// between locals move; with DISABLE_CALC_CONST set constants move but
// nothing is evaluated; with the pass's option nothing changes.
// A bound check of literal operands goes when every element it checks is
// in bounds, and stays when one of them is not: the checks of `swap` given
// a literal index, length and window.
TEST_F(CopyPropaTest, ChecksOfLiteralsGoWhenEveryElementIsInBounds) {
  struct Case {
    int8_t lo, hi;
    uint16_t index, length;
    bool removed;
  } const cases[] = {
      {0, 0, 3, 4, true},  {0, 0, 4, 4, false}, {-3, 4, 3, 8, true}, {-4, 0, 3, 8, false},
      {0, 5, 3, 8, false}, {0, 4, 3, 8, true},  {-1, 1, 0, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.lo) << ".." << int(c.hi) << " of " << c.index << " in " << c.length);
    FrontEndRun run(method("swap"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    codeattribute* check = nullptr;
    for (int b = 1; b < run.minfo.n_bb - 1 && !check; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code && !check; ++k) {
        codeattribute* q = run.minfo.bb_table[b]->code[k];
        if (!(q->q.flags & QUAD_REMOVED) && Get_OPC(q->op) == OPC_SIZECHECK) check = q;
      }
    ASSERT_NE(check, nullptr);
    for (unit* u : {&check->q.first, &check->q.second}) u->tag = uint16_t((u->tag & ~0xFu) | MC_POS_LITERAL);
    check->q.first.data = c.index;
    check->q.second.data = c.length;
    if (c.lo || c.hi) {
      check->op = (check->op & ~0xFFu) | OPC_SIZECHECK_RANGE;
      check->word[1] = uint32_t(uint8_t(c.lo)) | uint32_t(uint8_t(c.hi)) << 8;
    }
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    propagate(run, dfa);
    EXPECT_EQ((check->q.flags & QUAD_REMOVED) != 0, c.removed);
  }
}

TEST_F(CopyPropaTest, SwitchesLeaveTheirShareUndone) {
  struct Case {
    const char* what;
    uint32_t flags;
    const char* env;
    const char* option;
    const char* golden;
  };
  const Case cases[] = {
      {"copies only", 0, nullptr, nullptr, "constants_copies_only"},
      {"no evaluation", DFA_OPTIMISED, "DISABLE_CALC_CONST", nullptr, "constants_no_evaluation"},
      {"option", DFA_OPTIMISED, nullptr, "NQCOPYPROPA", "constants_quad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv local;
    if (c.env) local.set(c.env, "1");
    copypropa_settings_reset();
    if (c.option) parseCompileOpt(c.option);
    FrontEndRun run(method("constants"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = c.flags;
    testing::internal::CaptureStderr();
    propagate(run, dfa);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.env) {
      EXPECT_NE(err.find("disable_calc_const = 1\n"), std::string::npos) << err;
    }
    compareGolden(c.golden, withoutAddresses(run.listing(dir.file("after.txt"))));
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

TEST(ConstantFolding, IntegerOperationsFollowTheLanguage) {
  struct Case {
    uint16_t op;
    int32_t a, b;
    int folded;
    int32_t result;
  };
  const Case cases[] = {
      {SUBOP_ADD, INT32_MAX, 1, 1, INT32_MIN},   {SUBOP_MUL, 65536, 65536, 1, 0},
      {SUBOP_DIV, 7, 0, 0, 0},                   {SUBOP_REM, 7, 0, 0, 0},
      {SUBOP_DIV, INT32_MIN, -1, 0, 0},          {SUBOP_REM, INT32_MIN, -1, 0, 0},
      {SUBOP_DIV, -7, 2, 1, -3},                 {SUBOP_REM, -7, 2, 1, -1},
      {SUBOP_SHL, 1, 33, 1, 2},                  {SUBOP_SHR, -8, 1, 0, 0},
      {SUBOP_USHR, -8, 28, 0, 0},                {SUBOP_SHR, 8, 33, 1, 4},
      {SUBOP_POW, 2, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    int32_t r = 0;
    EXPECT_EQ(fold_iop2_const(nullptr, c.op, c.a, c.b, &r), c.folded);
    if (c.folded) {
      EXPECT_EQ(r, c.result);
    }
  }
  // One constant operand: a result, an identity, or neither.
  struct One {
    uint16_t op;
    int32_t c;
    bool second;
    int known;
    int32_t result;
    int identity;
  };
  const One ones[] = {
      {SUBOP_MUL, 0, false, 1, 0, 0}, {SUBOP_SUB, 0, false, 0, 0, 0}, {SUBOP_SUB, 0, true, 0, 0, 1},
      {SUBOP_REM, 1, true, 1, 0, 0},  {SUBOP_SHR, 32, true, 0, 0, 1}, {SUBOP_DIV, 1, false, 0, 0, 0},
      {4, -1, true, 0, 0, 1},         {5, -1, false, 1, -1, 0},        {SUBOP_ADD, 0, false, 0, 0, 1},
  };
  for (const One& o : ones) {
    SCOPED_TRACE(std::to_string(o.op) + " " + std::to_string(o.c) + (o.second ? " second" : " first"));
    int identity = 0;
    int32_t r = 0;
    EXPECT_EQ(fold_iop2_identity(nullptr, o.op, &identity, o.second ? nullptr : &o.c, o.second ? &o.c : nullptr, &r), o.known);
    if (o.known) {
      EXPECT_EQ(r, o.result);
    }
    EXPECT_EQ(identity, o.identity);
  }
}

// A float or double operation quadruple x op k on a local and a constant of
// the constant table, as copy propagation hands it over.
struct FpQuad {
  codeattribute c{};
  explicit FpQuad(uint32_t opc, uint16_t op, uint16_t type) {
    c.op = opc;
    c.operand = op;
    c.q.flags = QUAD_FLAGS_FRESH | OPERANDS_TWO;
    c.q.destination.tag = uint16_t(type << 4 | MC_LOCAL);
    c.q.first.tag = uint16_t(type << 4 | MC_LOCAL);
    c.q.first.data = 1;
    c.q.second.tag = uint16_t(type << 4 | MC_LOCAL);
    c.q.second.data = 2;
  }
};

// A method of one block holding one quadruple.
struct OneBlock {
  codeattribute* code[1];
  bbattribute bb{};
  bbattribute* table[1] = {&bb};
  methodinformation m{};
  explicit OneBlock(codeattribute* c) : code{c} {
    bb.code = code;
    bb.n_code = 1;
    m.bb_table = table;
    m.n_bb = 1;
  }
};

uint32_t bitsOf(float f) {
  uint32_t w;
  memcpy(&w, &f, 4);
  return w;
}
// A double as a constant-table item (high word first).
struct DoubleItem {
  uint32_t words[2];
  explicit DoubleItem(double d) {
    uint64_t w;
    memcpy(&w, &d, 8);
    words[0] = uint32_t(w >> 32);
    words[1] = uint32_t(w);
  }
  operand_fact fact() const { return {tag_constant_addr, uint32_t(uintptr_t(words))}; }
};

// A folded int operation becomes an int constant in the literal class its
// value fits, its immediate holding the value and marked in use whatever
// the class.
TEST(ConstantFolding, IntResultsKeepTheirValueInTheImmediate) {
  struct Case {
    int32_t a, b;
    uint16_t mc;
    uint16_t data;
  };
  const Case cases[] = {
      {3, 4, MC_POS_LITERAL, 7},
      {3, -10, MC_NEG_LITERAL, 7},
      {65535, 1, MC_IdxLITERAL, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + c.b);
    FpQuad q(OPC_IOP2, SUBOP_ADD, TP_INT);
    OneBlock one(&q.c);
    calc_const(&one.m, nullptr, 0, 0, {tag_constant, uint32_t(c.a)}, {tag_constant, uint32_t(c.b)});
    EXPECT_EQ(Get_OPC(q.c.op), OPC_ICONST);
    EXPECT_EQ(unitClass(q.c.q.first), c.mc);
    EXPECT_EQ(q.c.q.first.data, c.data);
    EXPECT_EQ(int32_t(q.c.q.imm), c.a + c.b);
    EXPECT_TRUE(q.c.q.flags2 & QUAD_CONSTANT);
  }
}

// A commutative operation left as it is takes its constant second, held in
// the immediate (100000 + x) or in a table item (2.5f * x) as well as in a
// small literal, and of two locals the lower first; an operation that does
// not commute keeps its order.
TEST(ConstantFolding, CommutativeOperationsTakeTheConstantSecond) {
  const float item = 2.5f;
  const operand_fact itemFact{tag_constant_addr, uint32_t(uintptr_t(&item))};
  struct Case {
    const char* what;
    uint32_t opc;
    uint16_t op, type, firstClass, firstData;
    operand_fact firstFact;
    bool swapped;
  };
  const Case cases[] = {
      {"100000 + x", OPC_IOP2, SUBOP_ADD, TP_INT, MC_IdxLITERAL, 0, {tag_constant, 100000}, true},
      {"7 * x", OPC_IOP2, SUBOP_MUL, TP_INT, MC_POS_LITERAL, 7, {tag_constant, 7}, true},
      {"2.5f * x", OPC_FOP2, SUBOP_MUL, TP_FLOAT, MC_GENCONST, 3, itemFact, true},
      {"l3 + l2", OPC_IOP2, SUBOP_ADD, TP_INT, MC_LOCAL, 3, {tag_local, 3}, true},
      {"l1 + l2", OPC_IOP2, SUBOP_ADD, TP_INT, MC_LOCAL, 1, {tag_local, 1}, false},
      {"100000 - x", OPC_IOP2, SUBOP_SUB, TP_INT, MC_IdxLITERAL, 0, {tag_constant, 100000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpQuad q(c.opc, c.op, c.type);
    q.c.q.first.tag = uint16_t(c.type << 4 | c.firstClass);
    q.c.q.first.data = c.firstData;
    q.c.q.imm = c.firstClass == MC_IdxLITERAL ? uint32_t(c.firstFact.value) : 0;
    q.c.ud[0].count = 1;
    q.c.ud[1].count = 2;
    const codeattribute before = q.c;
    OneBlock one(&q.c);
    calc_const(&one.m, nullptr, 0, 0, c.firstFact, {tag_local, 2});
    EXPECT_EQ(q.c.op, before.op);
    EXPECT_EQ(q.c.operand, before.operand);
    EXPECT_EQ(q.c.q.imm, before.q.imm);
    const unit& first = c.swapped ? before.q.second : before.q.first;
    const unit& second = c.swapped ? before.q.first : before.q.second;
    EXPECT_EQ(q.c.q.first.tag, first.tag);
    EXPECT_EQ(q.c.q.first.data, first.data);
    EXPECT_EQ(q.c.q.second.tag, second.tag);
    EXPECT_EQ(q.c.q.second.data, second.data);
    EXPECT_EQ(q.c.ud[0].count, c.swapped ? 2 : 1);
  }
}

// Divisions by powers of two become multiplications by the exact
// reciprocal; multiplications by 1 and -1 a move and a negation; nothing
// whose divisor or reciprocal is not a normal number changes.
TEST_F(CopyPropaTest, FloatDivisionsByPowersOfTwoBecomeMultiplications) {
  FrontEndRun run(method("floats"));
  methodinformation& m = run.minfo;
  const_table_init(&m);
  struct Case {
    const char* what;
    float divisor;
    uint32_t opc;
    uint16_t op;
    uint16_t cls;     // of the second source after the rewrite
    float multiplier; // the value it holds then
  };
  const float tiny = std::ldexp(1.0f, -149), huge = std::ldexp(1.0f, 127);
  const Case cases[] = {
      {"x / 4", 4.0f, OPC_FOP2, SUBOP_MUL, MC_GENCONST, 0.25f},
      {"x / 0.5", 0.5f, OPC_FOP2, SUBOP_MUL, MC_POS_LITERAL, 2.0f},
      {"x / 1", 1.0f, OPC_FMOVE, SUBOP_MUL, MC_NOT_USE, 0},
      {"x / -1", -1.0f, OPC_FOP1, SUBOP_NEG, MC_NOT_USE, 0},
      {"x / 3", 3.0f, OPC_FOP2, SUBOP_DIV, MC_LOCAL, 0},
      {"x / 0", 0.0f, OPC_FOP2, SUBOP_DIV, MC_LOCAL, 0},
      {"x / 2^-149", tiny, OPC_FOP2, SUBOP_DIV, MC_LOCAL, 0},
      {"x / 2^127", huge, OPC_FOP2, SUBOP_DIV, MC_LOCAL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpQuad q(OPC_FOP2, SUBOP_DIV, TP_FLOAT);
    const uint32_t item = bitsOf(c.divisor);
    uint32_t result = 0;
    EXPECT_EQ(fop2_div_to_mul(&m, &q.c, {tag_local, 1}, {tag_constant_addr, uint32_t(uintptr_t(&item))}, &result), 0);
    EXPECT_EQ(Get_OPC(q.c.op), c.opc);
    EXPECT_EQ(q.c.operand, c.op);
    EXPECT_EQ(unitClass(q.c.q.second), c.cls);
    if (c.cls == MC_GENCONST) {
      uint32_t w;
      memcpy(&w, reinterpret_cast<const void*>(uintptr_t(q.c.q.imm)), 4);
      EXPECT_EQ(w, bitsOf(c.multiplier));
    } else if (c.cls == MC_POS_LITERAL) {
      EXPECT_EQ(q.c.q.second.data, 2);
    }
  }
}

// Two constants fold in the language's arithmetic: max and min order -0.0
// below +0.0, nothing infinite, NaN or subnormal is made, and the double
// functions take the library's values only where those are normal numbers.
TEST_F(CopyPropaTest, FloatingPointConstantsFoldWithTheLanguagesZerosAndLimits) {
  FrontEndRun run(method("doubles"));
  methodinformation& m = run.minfo;
  struct Case {
    const char* what;
    uint16_t op;
    double a, b;
    int folded;
    double result;
  };
  const Case cases[] = {
      {"max(+0, -0)", 7, 0.0, -0.0, 1, 0.0},   {"max(-0, +0)", 7, -0.0, 0.0, 1, 0.0},
      {"min(+0, -0)", 8, 0.0, -0.0, 1, -0.0},  {"1 / 0", SUBOP_DIV, 1.0, 0.0, 0, 0},
      {"0 / 0", SUBOP_DIV, 0.0, 0.0, 0, 0},    {"1e300 * 1e300", SUBOP_MUL, 1e300, 1e300, 0, 0},
      {"1e-300 * 1e-10", SUBOP_MUL, 1e-300, 1e-10, 0, 0}, {"0.1 + 0.2", SUBOP_ADD, 0.1, 0.2, 1, 0.1 + 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpQuad q(OPC_DOP2, c.op, TP_DOUBLE);
    const DoubleItem a(c.a), b(c.b);
    double r = 99;
    EXPECT_EQ(dop2_div_to_mul(&m, &q.c, a.fact(), b.fact(), &r), c.folded);
    if (!c.folded) continue;
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(std::signbit(r), std::signbit(c.result));
  }
  // The float max of +0.0 and -0.0 is +0.0, as Math.max answers.
  FpQuad f(OPC_FOP2, 7, TP_FLOAT);
  const uint32_t plus = bitsOf(0.0f), minus = bitsOf(-0.0f);
  uint32_t bits = 1;
  EXPECT_EQ(fop2_div_to_mul(&m, &f.c, {tag_constant_addr, uint32_t(uintptr_t(&plus))},
                            {tag_constant_addr, uint32_t(uintptr_t(&minus))}, &bits),
            1);
  EXPECT_EQ(bits, plus);
  struct Unary {
    const char* what;
    uint16_t op;
    double v;
    int folded;
    double result;
  };
  const Unary unary[] = {
      {"sqrt 2", 33, 2.0, 1, std::sqrt(2.0)}, {"sqrt -1", 33, -1.0, 0, 0}, {"log 0", SUBOP_LOG, 0.0, 0, 0},
      {"abs -0", SUBOP_ABS, -0.0, 1, 0.0},    {"neg 0", SUBOP_NEG, 0.0, 1, -0.0}, {"exp 1000", SUBOP_EXP, 1000.0, 0, 0},
      {"rint", 36, 2.5, 0, 0},
  };
  for (const Unary& u : unary) {
    SCOPED_TRACE(u.what);
    FpQuad q(OPC_DOP1, u.op, TP_DOUBLE);
    const DoubleItem v(u.v);
    double r = 99;
    EXPECT_EQ(fold_dop1_const(&q.c, v.fact(), &r), u.folded);
    if (!u.folded) continue;
    EXPECT_EQ(r, u.result);
    EXPECT_EQ(std::signbit(r), std::signbit(u.result));
  }
}

// The level-2 options of the passes not built, copy propagation on, and the
// built passes that need it (commoning, move copy) on too.
std::string levelTwoWithCopyPropagation() {
  return "NINLINING;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
         "NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NLOOPVERSIONING";
}

// The methods whose code was installed by their level-2 attempt.
int levelTwoInstalls(const std::string& gen) {
  int count = 0;
  for (size_t at = gen.find("register_committed_code0: "); at != std::string::npos;
       at = gen.find("register_committed_code0: ", at + 1)) {
    const size_t start = gen.rfind("################ method: ", at);
    const size_t failed = gen.find("Exitting PASS", start);
    const size_t range = gen.find("range=", at), dash = gen.find('-', range), comma = gen.find(',', dash);
    if ((failed == std::string::npos || failed > at) &&
        gen.substr(range + 6, dash - range - 6) != gen.substr(dash + 1, comma - dash - 1))
      ++count;
  }
  return count;
}

// The Propagation fixture and every program of the machine's fixtures give
// the Java runtime's output with copy propagation on at level 2, with it
// switched off alone, with dead-code elimination switched off alone, with
// constant evaluation or the propagation between blocks switched off, and
// at the level-1 options; no compile fails in the quadruple phase, and the
// pass lets methods through to installed code.
struct CopyPropaSetting {
  std::string options;
  const char* env;
};

std::vector<CopyPropaSetting> copyPropaSettings() {
  const std::string on = levelTwoWithCopyPropagation();
  return {
      {on, nullptr},
      {"NDATAFLOW;" + on, nullptr},
      {on + ";NQCOPYPROPA", nullptr},
      {on + ";NQUD_DU", nullptr},
      {on, "DISABLE_CALC_CONST"},
      {on, "DISABLE_PROPAGATE_BETWEEN_BB"},
      {"NBCOPT;" + on, nullptr},
  };
}

// One setting per process: after some twenty machines in one process a
// later machine's first compile found no current environment (a limit of
// the machine's repeated attachment, not of the pass).
class CopyPropaRun : public ::testing::TestWithParam<int> {};

TEST_P(CopyPropaRun, ResultsStayTheSameWithThePassOnOrOff) {
  const CopyPropaSetting s = copyPropaSettings()[size_t(GetParam())];
  auto run = [&s](const std::string& name, const std::string& expected) {
    SCOPED_TRACE(s.options + " " + (s.env ? s.env : "") + " " + name);
    testing::internal::CaptureStderr();
    jit_harness::compare_result r = jit_harness::compile_run_compare(
        {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, name, &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.compiled;
    EXPECT_EQ(r.compiled, expected);
  };
  auto expectedOf = [](const std::string& name) {
    return readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt");
  };
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", s.options}};
  if (s.env) env.set(s.env, "1");
  torvane::copypropa_settings_reset();
  run("Propagation", kPropagationOutput);
  for (const std::string& name : machineFixtureNames())
    if (!startsThreads(name)) run(name, expectedOf(name));
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_EQ(gen.find("not available"), std::string::npos);
  EXPECT_GT(levelTwoInstalls(gen), 0);
  for (const std::string& name : machineFixtureNames())
    if (startsThreads(name)) run(name, expectedOf(name));
  torvane::copypropa_settings_reset();
}

INSTANTIATE_TEST_SUITE_P(Settings, CopyPropaRun, ::testing::Range(0, 7));

}  // namespace
