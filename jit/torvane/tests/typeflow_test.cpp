// Type flow over the type-flow fixture: per method the facts, the solved
// ranges and the rewrites (loads of one-value locals made constants, folded
// constants, casts of values that fit removed, decided compares folded,
// ranges recorded), the fixture program compiled with the pass on and off
// giving the interpreter's and the installed runtime's output, and every
// other fixture program compiled with the pass on giving the interpreter's.
// The edge removal it relies on is checked on small block graphs.
#include "bytecode_dataflow_run.h"
#include "jit/torvane/df_ud_du.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

// The dataflow analyses' options with the loop structure built (type flow
// runs on methods with loops only).
const std::string kTypeFlowOptions = std::regex_replace(kDataflowOptions, std::regex("NBBDFSSORT;"), "");

class TypeFlowTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useFixtureClass("TypeFlow");
    resetOptions();
    parseCompileOpt(kTypeFlowOptions.c_str());
  }
  // The pass's own trace lines (none when it did not run), then every
  // block's instructions with the constants, the recorded ranges and the
  // bounds checks the ranges let go.
  std::string typeflow(const char* name) {
    FrontEndRun run(method(name));
    const std::string raw = driverTrace(run, name);
    if (getenv("TYPEFLOW_RAW")) fprintf(stderr, "%s", raw.c_str());
    std::istringstream trace(raw);
    static const std::regex ours(
        R"(^(== |\s*\d+: \(|BB\[|\t\s*\d+: in:|\d+:\d+ (ILOAD|I2[BCSZ]) |bbidx:.*cmp[12] |DecrementBackword|Remove bb|Clear RARE).*)");
    // The pass lists the code before its facts; the class flow's dump
    // before it has lines of the same look.
    std::string text, line;
    bool started = false;
    while (std::getline(trace, line)) {
      started = started || line.rfind("sssss Codeattr", 0) == 0;
      if (started && std::regex_match(line, ours)) text += line + "\n";
    }
    return text + listing(run.minfo, [](const codeattribute* c) {
      const uint32_t opc = Get_OPC(c->op);
      std::string note;
      if (opc == OPC_ICONST) note += " " + std::to_string(int32_t(c->q.imm));
      if ((opc == OPC_ILOAD || opc == OPC_ISTORE || opc == OPC_IOP2) && (c->op & CATTR_RANGE_KNOWN))
        note += " [" + std::to_string(int32_t(c->word[1])) + ", " + std::to_string(int32_t(c->word[5])) + "]";
      if ((opc == OPC_IALOAD || opc == OPC_IASTORE) && (c->op & CATTR_NO_BOUNDCHECK)) note += "  no bound check";
      if (opc == OPC_IOP2 || opc == OPC_IOP1) {
        if (c->op & 0x200000) note += " left>=0";
        if (c->op & 0x400000) note += " right>=0";
      }
      return note;
    });
  }
};

// The table of methods the goldens keep: each shows one family of rules.
TEST_F(TypeFlowTest, FactsRangesAndRewritesPerMethod) {
  for (const char* name : {"countUp", "constantLocal", "casts", "narrowParameters", "instanceNarrow", "wrapAround",
                           "wrapDown", "plusOne", "cases", "masks", "pairs", "folded", "caught", "bounded",
                           "castOfPostIncrement", "narrowTwice", "checkedLoop"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("typeflow_") + name, typeflow(name));
  }
}

// A method without loops, and one with a block whose facts do not fit a
// fact stream, are left as they are: no range is solved, nothing rewritten.
TEST_F(TypeFlowTest, MethodsThePassCannotTakeAreLeftAlone) {
  for (const char* name : {"main", "manyFacts"}) {
    SCOPED_TRACE(name);
    const std::string text = typeflow(name);
    EXPECT_EQ(text.find("BB["), std::string::npos);
    EXPECT_EQ(text.find("== "), std::string::npos);
    EXPECT_EQ(text.find("-> ICONST"), std::string::npos);
    EXPECT_EQ(text.find("cmp"), std::string::npos);
    EXPECT_EQ(text.find(" ["), std::string::npos);
  }
}

// The fixture compiled with the dataflow analyses, type flow on or off (one
// setting per process: the switch is read once).
void runTheFixture(const char* disable) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/TypeFlow.txt");
  ASSERT_FALSE(expected.empty());
  const CompiledRun run =
      runCompiled("TypeFlow", "6", {{"DARU_COMPILEOPT", kTypeFlowOptions}, {"DISABLE_TYPEFLOW", disable}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_GE(compiledMethods(run.gen, "TypeFlow").size(), 14u);
}

TEST(TypeFlowRun, TheFixtureGivesTheRuntimesOutputWithThePassOn) { runTheFixture("0"); }
TEST(TypeFlowRun, TheFixtureGivesTheRuntimesOutputWithThePassOff) { runTheFixture("1"); }

// Every fixture program with type flow on: the interpreter's output (one
// program per process).
class TypeFlowFixtureRun : public testing::TestWithParam<const char*> {};

TEST_P(TypeFlowFixtureRun, GivesTheInterpretersOutput) {
  const CompiledRun run = runCompiled(GetParam(), "6", {{"DARU_COMPILEOPT", kTypeFlowOptions}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_GT(compiledMethods(run.gen, GetParam()).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TypeFlowFixtureRun,
    testing::Values("AllocCode", "ArrayChecks", "ArrayCode", "BlockSync", "BranchCode", "CacheChecks", "CallCode",
                    "ClassFlow", "Commoning", "Copies", "DeadStores", "Disjunctions", "FieldLoops", "FloatCode",
                    "FpResults", "FrontEnd", "HeldEntries", "HeldLocals", "Hoisting", "InheritedCalls", "InitCode",
                    "InlineAlloc", "Inlining", "IntCode", "InterfaceObjectCalls", "LateSites", "LongCode", "Loops",
                    "NativeCode", "NullChecks", "ObjectCode", "ObjectResults", "OverflowCode", "Patterns",
                    "Producers", "Propagation", "Shrinking", "Switches", "SyncCode", "ThrowCode", "TryCode"));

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
    minfo.wsid_local = jit_wmem_create(0, 0);
  }
  ~Graph() { jit_wmem_destroy(minfo.wsid_local); }
  int32_t n = 0;
  int32_t succ[8][2] = {};
  bbattribute blocks[8] = {};
  bbattribute* table[8] = {};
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

  EXPECT_TRUE(edge_keeps_loops(&g.minfo, 1, 3));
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

// Inside a loop an edge may go only when no loop entry or back edge goes
// with it.
TEST_F(EdgeRemoval, LoopEdgesThatChangeTheLoopAreRefused) {
  // 1 -> 2 (the loop's entry); 2 -> 3, 6; 3 -> 4, 5; 4 -> 5; 5 -> 2 (back
  // edge); 6 -> exit. Blocks 2 to 5 form the loop.
  Graph g({{1}, {2}, {3, 6}, {4, 5}, {5}, {2}, {7}, {6}});
  for (int b = 2; b <= 5; ++b) g.blocks[b].attr = BBATTR_WITHIN_LOOP;
  g.blocks[2].attr |= BBATTR_LOOP_ENTRY_POINT;
  const struct {
    int32_t from, to;
    bool removable;
  } cases[] = {
      {5, 2, false},  // the back edge
      {2, 6, true},   // the loop's exit: 6 goes, the loop stays
      {1, 2, false},  // the loop's entry
      {3, 4, true},   // 4 goes; 5 keeps its edge from 3
      {3, 5, true},   // 5 keeps its edge from 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_EQ(edge_keeps_loops(&g.minfo, c.from, c.to), c.removable);
  }
}

}  // namespace
