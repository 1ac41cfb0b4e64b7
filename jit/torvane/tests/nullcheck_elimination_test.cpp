// Null-check elimination on the bytecode form over the null-check fixture:
// the dataflow sets of each block and the marks it leaves (checks removed
// where the reference is proven, kept where not), the null tests it folds,
// and the fixture program compiled with the analysis on and off.
#include "jit/harness/compilerun.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/jit_debug.h"
#include "bytecode_dataflow_run.h"
#include "frontend_run.h"
#include "small_method.h"
#include "torvane_fixture.h"

#include <sstream>

namespace {

using namespace torvane;
using namespace torvane_test;

class NullCheckEliminationTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("NullChecks");
  }
};

// Per block the sets of the forward problem and the marks: the receiver and
// a parameter after its first access are known; an access on one path
// only proves nothing after the join; a store from a parameter that may be
// null takes the fact away even while the old value is still on the stack;
// a new object needs no check; a null test after an access is folded, its
// dead branch swept away, also one that leaves a loop; over
// 64 locals the vector form gives the same marks.
TEST_F(NullCheckEliminationTest, SetsAndMarksPerMethod) {
  for (const char* name : {"twice", "sumTwo", "onePath", "afterTest", "afterNonNullTest", "reassigned", "fresh",
                           "arrays", "chain", "manyLocals", "afterTestBranches", "testInLoop"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("nullcheck_") + name, analyse(name));
  }
}

// The driver runs null-check elimination twice; the option NDFPRIVATIZE
// leaves out the first run, and the marks stay the same.
TEST_F(NullCheckEliminationTest, TheDriverRunsTheAnalysisTwiceUnlessNDFPRIVATIZE) {
  auto runs = [](const std::string& text) {
    int n = 0;
    for (size_t at = text.find("Entering NullCheck_Init_DataFlow"); at != std::string::npos;
         at = text.find("Entering NullCheck_Init_DataFlow", at + 1))
      ++n;
    return n;
  };
  const std::string both = analyse("twice");
  resetOptions();
  parseCompileOpt((std::string(kDataflowOptions) + ";NDFPRIVATIZE").c_str());
  const std::string second = analyse("twice");
  EXPECT_EQ(runs(both), 2);
  EXPECT_EQ(runs(second), 1);
  EXPECT_EQ(both.substr(both.find("block 1")), second.substr(second.find("block 1")));
}

// Every method of every class the machine loaded after the fixture programs
// (its own library among them) goes through the bytecode-level analyses to
// quadruples, or is refused by the front end before them; many get marks.
TEST_F(NullCheckEliminationTest, EveryLoadedMethodGoesThroughTheAnalyses) {
  // The programs run as in the other walks of every loaded method; only
  // the walk itself compiles with the analyses.
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  resetOptions();
  parseCompileOpt(kDataflowOptions);
  int converted = 0, marked = 0;
  int refusedAt[5] = {};
  forEachMethodToQuadruples(classes, [&](FrontEndRun& run, int step) {
    ++refusedAt[step];
    if (step != 0) return;
    ++converted;
    if (marks(run.minfo).find("no ") != std::string::npos) ++marked;
  });
  EXPECT_GT(converted, 150);
  EXPECT_GT(marked, 50);
  EXPECT_EQ(refusedAt[2] + refusedAt[3] + refusedAt[4], 0);
}

// Switched off by the dataflow option, the driver leaves every check.
TEST_F(NullCheckEliminationTest, TheDataflowOptionLeavesEveryCheck) {
  resetOptions();
  parseCompileOpt((std::string("NDATAFLOW;") + kDataflowOptions).c_str());
  FrontEndRun run(method("sumTwo"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(marks(run.minfo).find("no null check"), std::string::npos);
}

// Word and vector forms of the framework give the same answers: the same
// problem over 64 and over 65 elements, with a join that loses a fact and
// a loop that keeps one.
// Blocks 0 (entry) to 5 (exit): 1 -> 2, 3; 2 -> 4; 3 -> 4; 4 -> 4, 5; the
// exit lists its predecessor 4. A problem of nbits elements over it, its
// sets in the word or the vector form.
struct SixBlocks {
  explicit SixBlocks(int32_t nbits) {
    int32_t* edges[] = {e0, e1, e2, e3, e4, exitPreds};
    const int32_t counts[] = {1, 2, 1, 1, 2, 1};
    for (int b = 0; b < 6; ++b) {
      blocks[b].bb_id = b;
      blocks[b].n_fwd_entry = counts[b];
      blocks[b].fwd_entry = edges[b];
      table[b] = &blocks[b];
    }
    m.n_bb = 6;
    m.bb_table = table;
    m.dfs_list = dfs;
    m.n_dfs_list = 6;
    m.wsid = jit_wmem_create(0, 0);
    dfa.flags = DFA_BIG_ROOM_USED;
    ops.nbits = nbits;
  }
  ~SixBlocks() { jit_wmem_destroy(m.wsid); }
  uint64_t* set(uint64_t& field) { return ops.nbits > 64 ? df_vec(field) : &field; }
  int32_t e0[1] = {1}, e1[2] = {2, 3}, e2[1] = {4}, e3[1] = {4}, e4[2] = {4, 5}, exitPreds[1] = {4};
  int32_t dfs[6] = {0, 1, 2, 3, 4, 5};
  bbattribute blocks[6]{};
  bbattribute* table[6]{};
  methodinformation m{};
  dfa_attr dfa{};
  df_flow flow[6]{};
  df_ops ops{};
};

TEST_F(NullCheckEliminationTest, FrameworkWordAndVectorFormsAgree) {
  for (int32_t nbits : {3, 64, 65, 130}) {
    SCOPED_TRACE(nbits);
    SixBlocks g(nbits);
    df_ops& ops = g.ops;
    df_flow* flow = g.flow;
    ops.iterate_B = df_solve_forward_B;
    ops.iterate_V = df_solve_forward_V;
    ops.transfer_B = df_transfer_fwd_and_B;
    ops.transfer_V = df_transfer_fwd_and_V;
    ASSERT_EQ(df_alloc_flow(&g.m, &g.dfa, flow, 6, &ops), 1);
    auto set = [&](uint64_t& field) { return g.set(field); };
    const int32_t last = nbits - 1;
    // Block 1 proves elements 0 and last; block 2 proves 1, block 3 kills 0;
    // the loop block 4 kills nothing.
    df_vec_add(set(flow[1].gen), 0);
    df_vec_add(set(flow[1].gen), last);
    df_vec_add(set(flow[2].gen), 1);
    df_vec_add(set(flow[3].kill), 0);
    flow[1].reached = 1;
    df_iterate(&g.m, &g.dfa, flow, 6, &ops);
    const uint64_t* in4 = set(flow[4].in);
    EXPECT_FALSE(df_vec_test(in4, 0));     // killed on one path
    EXPECT_FALSE(df_vec_test(in4, 1));     // proven on one path only
    EXPECT_TRUE(df_vec_test(in4, last));   // proven before the split, kept round the loop
    EXPECT_EQ(df_vector_count_bits(set(flow[4].out), nbits), 1);
    EXPECT_EQ(df_vector_count_bits(set(flow[2].out), nbits), 3);  // 0, 1 and last
  }
}

// The backward transfers over the same shape of graph: what one successor
// path uses reaches the split with the union and not with the
// intersection; what the loop block uses reaches both; the exit block's
// predecessor list is never taken for successors.
TEST_F(NullCheckEliminationTest, FrameworkBackwardUnionAndIntersection) {
  for (int32_t nbits : {3, 65}) {
    for (bool unite : {true, false}) {
      SCOPED_TRACE(testing::Message() << nbits << (unite ? " union" : " intersection"));
      SixBlocks g(nbits);
      df_ops& ops = g.ops;
      df_flow* flow = g.flow;
      ops.iterate_B = df_solve_backward_B;
      ops.iterate_V = df_solve_backward_V;
      ops.transfer_B = unite ? df_transfer_bwd_or_B : df_transfer_bwd_and_B;
      ops.transfer_V = unite ? df_transfer_bwd_or_V : df_transfer_bwd_and_V;
      ASSERT_EQ(df_alloc_flow(&g.m, &g.dfa, flow, 6, &ops), 1);
      auto set = [&](uint64_t& field) { return g.set(field); };
      const int32_t last = nbits - 1;
      df_vec_add(set(flow[2].gen), 1);     // used on one path only
      df_vec_add(set(flow[4].gen), last);  // used in the loop block
      df_vec_add(set(flow[5].gen), 0);     // the exit is never visited
      df_iterate(&g.m, &g.dfa, flow, 6, &ops);
      const uint64_t* in1 = set(flow[1].in);
      EXPECT_EQ(df_vec_test(in1, 1), unite);
      EXPECT_TRUE(df_vec_test(in1, last));
      EXPECT_FALSE(df_vec_test(in1, 0));
      EXPECT_FALSE(df_vec_test(set(flow[4].in), 0));
    }
  }
}

// A block that ends in a subroutine jump takes for its out the live set the
// liveness pass left for subroutine returns, and nothing when there is none:
// its successor's uses do not reach it.
TEST_F(NullCheckEliminationTest, FrameworkBackwardUnionTakesTheSubroutineLiveSetAtAJump) {
  for (int32_t nbits : {3, 65}) {
    for (bool withLiveSet : {false, true}) {
      SCOPED_TRACE(testing::Message() << nbits << (withLiveSet ? " with" : " without") << " a live set");
      SixBlocks g(nbits);
      codeattribute jsr{};
      jsr.op = OPC_JSR;
      codeattribute* code[] = {&jsr};
      g.blocks[2].n_code = 1;
      g.blocks[2].code = code;
      uint64_t live[2] = {0, 0};
      df_vec_add(live, 2);
      if (nbits > 64) df_vec_add(live, nbits - 1);  // an element of the last word
      if (withLiveSet) {
        g.dfa.jsr_live = live;
        g.dfa.nbits_live = nbits;
      }
      df_ops& ops = g.ops;
      ops.iterate_B = df_solve_backward_B;
      ops.iterate_V = df_solve_backward_V;
      ops.transfer_B = df_transfer_bwd_or_B;
      ops.transfer_V = df_transfer_bwd_or_V;
      ASSERT_EQ(df_alloc_flow(&g.m, &g.dfa, g.flow, 6, &ops), 1);
      df_vec_add(g.set(g.flow[4].gen), 1);  // used after the jump's successor
      df_iterate(&g.m, &g.dfa, g.flow, 6, &ops);
      const uint64_t* out2 = g.set(g.flow[2].out);
      EXPECT_FALSE(df_vec_test(out2, 1));
      EXPECT_EQ(df_vec_test(out2, 2), withLiveSet);
      if (nbits > 64) {
        EXPECT_EQ(df_vec_test(out2, nbits - 1), withLiveSet);
      }
      EXPECT_TRUE(df_vec_test(g.set(g.flow[3].out), 1));
    }
  }
}

// Reference lists stay sorted as unsigned values without duplicates (a
// marker with high half 0xFFFF last); copies are fresh nodes, merges add
// what is missing and say whether they did; single references and lists
// are never equal.
TEST_F(NullCheckEliminationTest, FrameworkReferenceLists) {
  SixBlocks g(2);
  df_ref* a[2] = {};
  df_ref* b[2] = {};
  for (auto [low, high] : {std::pair<uint16_t, uint16_t>{3, 1}, {1, 2}, {7, 0xFFFF}, {3, 1}, {2, 1}})
    df_list_insert(&g.m, &g.dfa, a, 0, low, high);
  std::string text;
  for (const df_ref* r = a[0]; r; r = r->next) text += "(" + std::to_string(r->value & 0xFFFF) + "," +
                                                        std::to_string(r->value >> 16) + ")";
  EXPECT_EQ(text, "(2,1)(3,1)(1,2)(7,65535)");
  df_lists_copy(&g.m, &g.dfa, b, a, 2);
  EXPECT_NE(b[0], a[0]);
  EXPECT_EQ(df_lists_equal(a, b, 2), 1);
  df_list_insert(&g.m, &g.dfa, b, 1, 5, 5);
  EXPECT_EQ(df_lists_equal(a, b, 2), 0);
  EXPECT_EQ(df_lists_merge(&g.m, &g.dfa, a, b, 2), 1);  // a gained (5,5)
  EXPECT_EQ(df_lists_equal(a, b, 2), 1);
  EXPECT_EQ(df_lists_merge(&g.m, &g.dfa, a, b, 2), 0);  // nothing new
  const uint32_t one = 0x10003, other = 0x10003;
  EXPECT_EQ(df_value_equal(&one, &other, 1, 1), 1);
  EXPECT_EQ(df_value_equal(&one, &a[0], 1, 0), 0);
  EXPECT_EQ(df_value_equal(&a[0], &b[0], 0, 0), 1);
}

// The counted solver makes exactly its passes over the main list, without
// the entry and exit blocks.
TEST_F(NullCheckEliminationTest, FrameworkCountedSolverMakesItsPasses) {
  SixBlocks g(2);
  static int visits;
  visits = 0;
  df_problem p{};
  p.nbits = 2;
  p.iter_count = 3;
  p.transfer = [](methodinformation*, dfa_attr*, df_flow*, int32_t b, df_problem*) {
    EXPECT_TRUE(b >= 1 && b <= 4);
    ++visits;
    return 1;
  };
  ASSERT_EQ(df_alloc_flow_I(&g.m, &g.dfa, g.flow, 6, &p, -1), 1);
  EXPECT_EQ(df_values(g.flow[3].kill)[1], -1);
  df_solve_backward_counted_I(&g.m, &g.dfa, g.flow, 6, &p);
  EXPECT_EQ(visits, 12);
}

// More than 256 KB of vectors is refused, nothing allocated.
TEST_F(NullCheckEliminationTest, FrameworkOversizedVectorsAreRefused) {
  methodinformation m{};
  dfa_attr dfa{};
  dfa.flags = DFA_BIG_ROOM_USED;
  df_flow flow[2]{};
  df_ops ops{};
  ops.nbits = 64 * 4097;
  EXPECT_EQ(df_alloc_flow(&m, &dfa, flow, 2, &ops), 0);
  EXPECT_EQ(flow[0].in, 0u);
}

// The fixture program with the analysis on and off: the same output as the
// interpreter, each call on null throwing as Java does.
TEST(NullCheckElimination, TheFixtureGivesTheSameOutputWithTheAnalysisOnAndOff) {
  compareWithAnalysesOnAndOff("NullChecks", 10, {"case 0 threw NullPointerException", "case 4 threw NullPointerException"});
}

// The hand-made method through null-check elimination: whether it folded a
// test, the instructions with their marks and block 1's successor count.
std::string nullCheckRun(HandMethod& hand) {
  dfa_attr dfa{};
  dfa.flags = DFA_BYTECODE_PHASE;
  EXPECT_EQ(NullCheck_Optimize(&hand.m, &dfa), 0);
  std::string text = (dfa.flags & DFA_CFG_CHANGED) ? "folded:" : "kept:";
  for (const auto& c : hand.code) {
    text += std::string(" ") + jit_opcode_names[Get_OPC(c.op)];
    if (c.op & CATTR_NO_NULLCHECK) text += "(marked)";
  }
  return text + " ->" + std::to_string(hand.blocks[1].n_fwd_entry);
}

}  // namespace

// A null test of the known receiver is folded and its load removed; after a
// swap, a dup or a cast the load has another consumer and the test is only
// marked; a test of a local that may be null stays. A null-checking pop of
// a known value goes with its load or dup; of another value it stays.
TEST_F(NullCheckEliminationTest, NullTestsAndCheckingPopsOfHandMadeCode) {
  const uint32_t popCheck = OPC_POPN | 1u << 16;
  struct Case {
    const char* name;
    std::vector<codeattribute> body;
    bool test;
    const char* expected;
  } cases[] = {
      {"receiver", {op(OPC_ICONST), op(OPC_ALOAD, 0), op(OPC_ACMP1, 0, JMP_NE)}, true,
       "folded: OPC_ICONST OPC_OTHERS OPC_GOTO ->1"},
      {"swapped", {op(OPC_ALOAD, 0), op(OPC_ICONST), op(OPC_SWAP), op(OPC_ACMP1, 0, JMP_NE)}, true,
       "kept: OPC_ALOAD OPC_ICONST OPC_SWAP OPC_ACMP1(marked) ->2"},
      {"duplicated", {op(OPC_ALOAD, 0), op(OPC_DUP), op(OPC_ACMP1, 0, JMP_EQ)}, true,
       "kept: OPC_ALOAD OPC_DUP OPC_ACMP1(marked) ->2"},
      {"cast", {op(OPC_ALOAD, 0), op(OPC_CHECKCAST), op(OPC_ACMP1, 0, JMP_EQ)}, true,
       "kept: OPC_ALOAD OPC_CHECKCAST OPC_ACMP1(marked) ->2"},
      {"unknown", {op(OPC_ALOAD, 1), op(OPC_ACMP1, 0, JMP_EQ)}, true, "kept: OPC_ALOAD OPC_ACMP1 ->2"},
      {"overwritten", {op(OPC_ALOAD, 0), op(OPC_ALOAD, 1), op(OPC_ASTORE, 0), op(OPC_ACMP1, 0, JMP_EQ)}, true,
       "kept: OPC_ALOAD OPC_ALOAD OPC_ASTORE OPC_ACMP1 ->2"},
      {"pop after load", {op(OPC_ALOAD, 0), op(popCheck, 0, 1)}, false, "kept: OPC_OTHERS OPC_OTHERS ->1"},
      {"pop after dup", {op(OPC_ALOAD, 0), op(OPC_DUP), op(popCheck, 0, 1), op(OPC_POP)}, false,
       "kept: OPC_ALOAD OPC_OTHERS OPC_OTHERS OPC_POP ->1"},
      {"pop of unknown", {op(OPC_ALOAD, 1), op(popCheck, 0, 1)}, false, "kept: OPC_ALOAD OPC_POPN ->1"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandMethod hand(method("twice"), c.body, c.test);
    EXPECT_EQ(nullCheckRun(hand), c.expected);
  }
  // Code the walk does not know stops the compilation.
  struct Stop {
    const char* name;
    std::vector<codeattribute> body;
    bool test;
    const char* message;
  } stops[] = {
      {"OPC_OTHERS sub-operation 6", {op(OPC_OTHERS | 6u << 16)}, false, "known OPC_OTHERS sub-operation"},
      {"goto with two successors", {op(OPC_GOTO)}, true, "N_FWD\\(bbidx\\) == 1"},
      {"null test of another kind", {op(OPC_ALOAD, 0), op(OPC_ACMP1, 0, 4)}, true, "JMP_EQ or JMP_NE"},
      {"quadruple operation", {op(OPC_NULLCHECK)}, false, "bytecode-phase opcode"},
      {"load onto a full stack",
       {op(OPC_ALOAD, 0), op(OPC_ALOAD, 0), op(OPC_ILOAD, 1), op(OPC_ALOAD, 0), op(OPC_ALOAD, 1)}, false,
       "top=4, max=4, bbidx=1, idx=4\n.*ts < \\(ccb\\)->tosmax"},
      {"dereference of a local beyond the locals", {op(OPC_ALOAD, 2), op(popCheck, 0, 1)}, false,
       "'\\(ca_index\\) < N_LOCAL'"},
      {"store into a local beyond the locals", {op(OPC_ALOAD, 0), op(OPC_ASTORE, 5)}, false,
       "'\\(ca_index\\) < N_LOCAL'"},
      {"index beyond the locals",
       {op(OPC_ALOAD, 0), op(OPC_ILOAD, 3), op(OPC_IALOAD)}, false,
       "'\\(dfa_attr->arrayinfo.aindex\\) != NULL && \\(nlocal\\) > \\(aindex\\)'"},
  };
  for (auto& c : stops) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          HandMethod hand(method("twice"), c.body, c.test);
          nullCheckRun(hand);
        },
        c.message);
  }
  // A method already marked, or a big room another analysis holds, is an
  // internal error.
  {
    HandMethod marked(method("twice"), cases[0].body, true);
    marked.m.method_attrib |= MATTR_NO_NULLCHECKED;
    EXPECT_DEATH(nullCheckRun(marked), "'!Is_no_nullchecked_minfo\\(minfo\\)'");
    HandMethod held(method("twice"), cases[0].body, true);
    dfa_attr busy{};
    busy.flags = DFA_BYTECODE_PHASE | DFA_BIG_ROOM_USED;
    EXPECT_DEATH(NullCheck_Optimize(&held.m, &busy), "'!Is_big_room_used_dfa_attr\\(dfa_attr\\)'");
  }
  // Without an operand stack nothing is walked: the counts, marks and
  // array records of an earlier run stay as they were.
  HandMethod stackless(method("twice"), cases[0].body, true);
  stackless.m.maxstack = 0;
  dfa_attr dfa{};
  dfa.flags = DFA_BYTECODE_PHASE | DFA_ARRAY_ACCESSES | DFA_FIELD_LOADS;
  dfa.n_walked_bb = 7;
  EXPECT_EQ(NullCheck_Optimize(&stackless.m, &dfa), 0);
  EXPECT_EQ(dfa.n_walked_bb, 7);
  EXPECT_EQ(dfa.flags & (DFA_ARRAY_ACCESSES | DFA_FIELD_LOADS | DFA_ARRAYINFO), DFA_ARRAY_ACCESSES | DFA_FIELD_LOADS);
  EXPECT_EQ(dfa.aindex, nullptr);
  // In a block of an invalid loop the fold is refused: the test stays
  // whole and unmarked.
  HandMethod looped(method("twice"), cases[0].body, true);
  looped.blocks[1].attr |= BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
  EXPECT_EQ(nullCheckRun(looped), "kept: OPC_ICONST OPC_ALOAD OPC_ACMP1 ->2");
}
