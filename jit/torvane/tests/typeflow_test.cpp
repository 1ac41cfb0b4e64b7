// Type flow over the type-flow fixture: per method the facts, the solved
// ranges and the rewrites (loads of one-value locals made constants, folded
// constants, casts of values that fit removed, decided compares folded,
// ranges recorded), the fixture program compiled with the pass on and off
// giving the interpreter's and the installed runtime's output, and every
// other fixture program compiled with the pass on giving the interpreter's.
#include "bytecode_dataflow_run.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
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
    const std::string raw = driverTrace(run, name, DEBUG_STATUS_DFAO, 21, true);
    if (getenv("TYPEFLOW_RAW")) fprintf(stderr, "%s", raw.c_str());
    std::istringstream trace(raw);
    static const std::regex ours(
        R"(^(== |\s*\d+: \(|BB\[|\t\s*\d+: in:|\d+:\d+ (ILOAD|I2[BCSZ]) |bbidx:.*cmp[12] |DecrementBackword|Remove bb|Clear RARE).*)");
    // The pass runs after the class flow and the first null-check run,
    // whose dumps have lines of the same look, and lists the code before its
    // facts.
    std::string text, line;
    bool afterNullCheck = false, started = false;
    while (std::getline(trace, line)) {
      afterNullCheck = afterNullCheck || line.rfind("Leaving NullCheck_Final_DataFlow", 0) == 0;
      started = started || (afterNullCheck && line.rfind("sssss Codeattr", 0) == 0);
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
                           "wrapDown", "plusOne", "shiftedEdges", "cases", "masks", "pairs", "folded", "caught", "bounded",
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

// The loop-folds fixture's methods through the bytecode-level driver
// without the loop transformation (which leaves the outer levels of nests
// no clean nest): the folds' edge removals with the loop repairs they
// make, then the loop table that is left (each loop's levels, innermost
// first, with their top, bottom and entry blocks, their members and
// pre-entry blocks) and every block's instructions.
class LoopUpkeepTest : public TypeFlowTest {
 protected:
  void SetUp() override {
    TypeFlowTest::SetUp();
    useFixtureClass("LoopFolds");
    resetOptions();
    parseCompileOpt((kTypeFlowOptions + ";NDUPLPCNTR").c_str());
  }
  std::string upkeep(const char* name) {
    FrontEndRun run(method(name));
    std::istringstream trace(driverTrace(run, name, DEBUG_STATUS_DFAO, 21, true));
    static const std::regex ours(
        R"(^(bbidx:.*cmp[12] |DecrementBackword|DecrementAllForward|Remove bb|check_loop:|list_bbid:|delete loop).*)");
    std::string text, line;
    while (std::getline(trace, line))
      if (std::regex_match(line, ours)) text += line + "\n";
    const methodinformation& m = run.minfo;
    for (int32_t i = 0; i < m.n_loops; ++i) {
      const loopinformation* loop = m.loop_table[i];
      text += "loop " + std::to_string(loop->id) + ((loop->attr & LOOPINFO_INVALID) ? " invalid" : "") + "\n";
      const int32_t levels = (loop->attr & LOOPINFO_INVALID) || !loop->inner ? 1 : loop->nest_level;
      for (int32_t l = 0; l < levels; ++l) {
        const loopattribute* a = levels == 1 ? loop->outer : loop->inner[l];
        text += "  level " + std::to_string(l) + ": " + std::to_string(a->top) + ".." + std::to_string(a->bot) +
                " entry " + std::to_string(a->ent) + " blocks";
        for (int32_t k = 0; k < a->n_bb; ++k) text += " " + std::to_string(a->bb[k]->bb_id);
        text += " pre";
        for (int32_t k = 0; k < a->n_pre; ++k) text += " " + std::to_string(a->pre[k]->bb_id);
        text += "\n";
      }
    }
    return text + listing(run.minfo, [](const codeattribute*) { return std::string(); });
  }
};

TEST_F(LoopUpkeepTest, FoldedTestsRepairTheLoopTable) {
  for (const char* name : {"innerLoopGone", "innerBackEdgeGone", "outerBackEdgeGone", "onlyExitGone", "threeLevels",
                           "newObjectTest", "tryRangeBlockGone", "entryTestGone"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("loopfolds_") + name, upkeep(name));
  }
}

// The block and loop upkeep writes its lines on the method's IL trace: a
// debug trace without the IL trace beside it has none of them.
TEST_F(LoopUpkeepTest, TheUpkeepLinesGoToTheIlTrace) {
  for (bool il : {false, true}) {
    SCOPED_TRACE(il);
    FrontEndRun run(method("innerBackEdgeGone"));
    const std::string trace = driverTrace(run, "innerBackEdgeGone", DEBUG_STATUS_DFAO, 21, il);
    for (const char* line : {"DecrementBackword:", "check_loop: from_bb", "delete loop "})
      EXPECT_EQ(trace.find(line) != std::string::npos, il) << line;
  }
}

}  // namespace
