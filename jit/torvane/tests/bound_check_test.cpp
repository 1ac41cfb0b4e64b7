// Bound-check elimination on quadruples over the BoundChecks fixture: the
// listings before and after the pass with its table and trace (checks
// widened, removed, narrowed, placed; kept where an index may leave the
// bounds), the pass's failure falling back a level, and the fixture
// compiled at level 2 with the pass on and off beside the interpreter and
// the installed runtime's output.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The fixture's methods with array accesses.
const char* const kMethods[] = {"neighbours", "neighboursBack", "pairs", "sum", "beforeLoop", "fresh", "constants",
                                "farOffsets", "negative", "large", "twoArrays", "reassigned", "joined", "placed",
                                "guarded", "remainder", "middle", "stepped", "backwards"};

class BoundCheckTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("BoundChecks"), recordedJavaOutput("BoundChecks"));
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  // The pass over one method with its trace; answers the result, the
  // trace and the listing after it.
  struct Outcome {
    int result;
    std::string trace, after;
    uint32_t flags;
  };
  // The method in quadruple form after the passes the driver runs first:
  // array and index copies read the locals they copy.
  static void prepare(FrontEndRun& run, dfa_attr& dfa) {
    EXPECT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa.flags = DFA_OPTIMISED;
    EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0);
    EXPECT_EQ(DeadStore_Q_Optimize(&run.minfo, &dfa), 0);
    remove_nop_code_attributes(&run.minfo);
  }
  Outcome eliminate(const char* name) {
    FrontEndRun run(method(name));
    dfa_attr dfa{};
    prepare(run, dfa);
    compareGolden(std::string("boundcheck_") + name + "_quad", run.listing(dir.file("before.txt")));
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    const int result = ArrayCheck_Q_Optimize(&run.minfo, &dfa);
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return {result, passTrace(readText(dir.file("trace.txt"))), run.listing(dir.file("after.txt")), dfa.flags};
  }
  // The pass's own lines (the method dumps name addresses of the run).
  static std::string passTrace(const std::string& text) {
    std::istringstream in(text);
    std::string kept, line;
    while (std::getline(in, line)) {
      bool keep = std::regex_match(line, std::regex(R"(\s*\d+\s+\d+\s+-?\d+ .*)"));
      for (const char* head : {"===", "[BB:", "SIZECHECK", "REMOVE", "insert", "modify"})
        keep = keep || line.rfind(head, 0) == 0;
      if (keep) kept += line + "\n";
    }
    return kept;
  }
};

// The table, the sets and the changes the pass makes, per method.
TEST_F(BoundCheckTest, ListingsBeforeAndAfterThePass) {
  for (const char* name : kMethods) {
    SCOPED_TRACE(name);
    const Outcome o = eliminate(name);
    EXPECT_EQ(o.result, 0);
    compareGolden(std::string("boundcheck_") + name, o.after);
    compareGolden(std::string("boundcheck_") + name + "_trace", o.trace);
  }
}

// Checks of literal indexes, made from the three checks of `constants`
// (a[3], a[7], a[1]) by giving them literal operands: the farthest literal
// is checked first and the others go; a literal window becomes the check of
// its farthest element, or of a negative literal that always fails and
// proves nothing; a literal index below a literal length needs no check.
TEST_F(BoundCheckTest, LiteralIndexesAreCheckedOnceForTheLargest) {
  struct Check {
    uint16_t mc;  // of the first source after the pass; MC_NOT_USE: removed
    uint16_t index;
  };
  struct Case {
    const char* what;
    uint16_t first;
    int8_t lo, hi;
    uint16_t length;  // a literal length of the first check, or 0
    Check expected[3];
  };
  const Case cases[] = {
      {"three literals", 3, 0, 0, 0, {{MC_POS_LITERAL, 7}, {MC_NOT_USE, 0}, {MC_NOT_USE, 0}}},
      {"window 5 -2..3", 5, -2, 3, 0, {{MC_POS_LITERAL, 8}, {MC_NOT_USE, 0}, {MC_NOT_USE, 0}}},
      {"window 5 -7..2", 5, -7, 2, 0, {{MC_NEG_LITERAL, 2}, {MC_POS_LITERAL, 7}, {MC_NOT_USE, 0}}},
      {"literal length", 2, 0, 0, 5, {{MC_NOT_USE, 0}, {MC_POS_LITERAL, 7}, {MC_NOT_USE, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run(method("constants"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0);
    std::vector<codeattribute*> checks;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        codeattribute* q = run.minfo.bb_table[b]->code[k];
        if (!(q->q.flags & QUAD_REMOVED) && Get_OPC(q->op) == OPC_SIZECHECK) checks.push_back(q);
      }
    ASSERT_EQ(checks.size(), 3u);
    const uint16_t literals[3] = {c.first, 7, 1};
    for (int i = 0; i < 3; ++i) {
      checks[i]->q.first.tag = uint16_t((checks[i]->q.first.tag & ~0xFu) | MC_POS_LITERAL);
      checks[i]->q.first.data = literals[i];
    }
    if (c.lo || c.hi) {
      checks[0]->op = (checks[0]->op & ~0xFFu) | OPC_SIZECHECK_RANGE;
      checks[0]->word[1] = uint32_t(uint8_t(c.lo)) | uint32_t(uint8_t(c.hi)) << 8;
    }
    if (c.length) {
      checks[0]->q.second.tag = uint16_t((checks[0]->q.second.tag & ~0xFu) | MC_POS_LITERAL);
      checks[0]->q.second.data = c.length;
    }
    EXPECT_EQ(ArrayCheck_Q_Optimize(&run.minfo, &dfa), 0);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const codeattribute* q = checks[i];
      if (c.expected[i].mc == MC_NOT_USE) {
        EXPECT_TRUE(q->q.flags & QUAD_REMOVED);
        continue;
      }
      EXPECT_FALSE(q->q.flags & QUAD_REMOVED);
      EXPECT_EQ(Get_OPC(q->op), OPC_SIZECHECK);
      EXPECT_EQ(unitClass(q->q.first), c.expected[i].mc);
      EXPECT_EQ(q->q.first.data, c.expected[i].index);
    }
  }
}

// The table is made for methods of up to 13,107 quadruples: `neighbours`
// given that many (its quadruple count is the table's capacity) still
// has its checks widened and removed, one more and the pass leaves every
// check alone.
TEST_F(BoundCheckTest, TableLimitIsByQuadrupleCount) {
  for (const int n_code : {13107, 13108}) {
    SCOPED_TRACE(n_code);
    FrontEndRun run(method("neighbours"));
    dfa_attr dfa{};
    prepare(run, dfa);
    std::vector<const codeattribute*> checks;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        const codeattribute* q = run.minfo.bb_table[b]->code[k];
        if (!(q->q.flags & QUAD_REMOVED) && Get_OPC(q->op) == OPC_SIZECHECK) checks.push_back(q);
      }
    ASSERT_EQ(checks.size(), 3u);
    ASSERT_LT(run.minfo.n_code, n_code);
    run.minfo.n_code = n_code;
    EXPECT_EQ(ArrayCheck_Q_Optimize(&run.minfo, &dfa), 0);
    const auto changed = std::count_if(checks.begin(), checks.end(), [](const codeattribute* q) {
      return (q->q.flags & QUAD_REMOVED) || Get_OPC(q->op) != OPC_SIZECHECK;
    });
    EXPECT_EQ(changed, n_code == 13107 ? 3 : 0);
  }
}

// The fixture at level 2 (the passes not built switched off) with the pass
// on, with it switched off alone, and with the bytecode-level bounds
// analysis off so that every check reaches the pass: the output is the
// interpreter's and the installed runtime's (every exception at the element
// Java raises it at, with its message), no compile fails in the quadruple
// phase and every method of the fixture installs code; the same for the
// machine's fixture programs. One setting per process (the machine's
// repeated attachment limit).
struct LevelTwoSetting {
  std::string options;
  const char* env;
};

std::vector<LevelTwoSetting> levelTwoSettings() {
  const std::string on = "NINLINING;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQNULLCHECK;NLOOPVERSIONING";
  return {{on, nullptr}, {on + ";NQARRAYCHECK", nullptr}, {on, "DISABLE_ARRAYCHECK"}};
}

class BoundCheckRun : public ::testing::TestWithParam<int> {};

TEST_P(BoundCheckRun, ResultsStayTheSameWithThePassOnOrOff) {
  const LevelTwoSetting s = levelTwoSettings()[size_t(GetParam())];
  std::vector<std::pair<const char*, std::string>> more = {{"DARU_COMPILEOPT", s.options}};
  if (s.env) more.push_back({s.env, "1"});
  const CompiledRun run = runCompiled("BoundChecks", "6", more);
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("BoundChecks"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_EQ(run.gen.find("not available"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "BoundChecks");
  for (const char* m : kMethods) EXPECT_TRUE(compiled.count(m)) << m;
  // The machine's fixture programs too, the ones that start threads last
  // (a fault in compiled code after them ends the process).
  std::vector<std::string> names = machineFixtureNames();
  std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return !startsThreads(n); });
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const CompiledRun other = runCompiled(name, "6", more);
    EXPECT_TRUE(other.result.matches()) << other.result.compiled;
    EXPECT_EQ(other.result.compiled, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
    EXPECT_EQ(other.gen.find("Exitting PASS 3-"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, BoundCheckRun, ::testing::Range(0, 3));

}  // namespace
