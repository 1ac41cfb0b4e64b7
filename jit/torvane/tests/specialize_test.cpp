// Specialisation by the receiver: an instance method whose loop calls
// methods on its own receiver gets a guard at its entry, the bound calls
// for receivers of exactly its class and the unchanged copy for the
// others; the fixture program gives the interpreter's and the installed
// Java runtime's output with it and without it (one option set per
// process).
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvane;
using namespace torvane_test;

namespace {

class SpecializeTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("Specialize");
    cb = vm.findClass("Specialize$Counter");
  }
  void TearDown() override {
    resetOptions();
    FrontEndFixtureTest::TearDown();
  }
};

int rareBlocks(const methodinformation& m) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b)
    if (!(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) && (m.bb_table[b]->attr2 & BBATTR2_RARE)) ++n;
  return n;
}

// The calls of scale (overridden by no class), step and weight (overridden
// by classes the fixture's run loaded) are bound in the method, with class
// hierarchy analysis and without; the copy keeps the three calls on rare
// blocks. Without the analysis weight, a trivial method, is a trivial call
// instead: bound behind its own guard (the direct call and the call on its
// rare path). With NVINLINING nothing is specialised.
TEST_F(SpecializeTest, ReceiverCallsInLoopsAreBoundBehindAClassCheck) {
  struct Case {
    const char* extra;
    std::multiset<std::string> calls;  // the calls left, copy included
    bool copy;
  };
  const Case cases[] = {
      {"", {"scale", "step", "weight"}, true},
      {";NCHA", {"scale", "step", "weight", "weight", "weight"}, true},
      {";NVINLINING", {"scale", "step", "weight"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    resetOptions();
    parseCompileOpt((std::string(kInlineFrontEnd) + c.extra).c_str());
    FrontEndRun run(method("run"));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.calls);
    EXPECT_EQ(rareBlocks(run.minfo) > 0, c.copy);
    // The method's record notes the bound receiver calls.
    EXPECT_EQ((miainfo_of(&run.minfo)->misinfo.attr & MISINFO_METHOD_ATTRIB_400) != 0, c.copy);
    int checks = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        const codeattribute* q = run.minfo.bb_table[b]->code[k];
        if (Get_OPC(q->op) == OPC_ACMP1 && opcodeKind(q->op) == 2) ++checks;
      }
    EXPECT_EQ(checks, c.copy ? 1 : 0);
    if (c.copy) {
      FrontEndRun quads(method("run"));
      ASSERT_EQ(quads.toQuadruples(), 0);
      const std::string listing = quads.listing(dir.file("quad.txt"));
      EXPECT_NE(listing.find("check_cb"), std::string::npos) << listing;
    }
  }
}

// The guard's kind follows the mark of receiver calls in loops, which
// stands only once the inlining analysis has run: the method table is
// compared whole (2) when calls were bound for it, else the method at the
// compiled method's slot (1).
TEST_F(SpecializeTest, TheGuardsKindFollowsTheLoopMark) {
  struct Case {
    uint32_t bits;
    uint32_t kind;
    bool markKept;
  };
  const Case cases[] = {
      {MISINFO_INLINING_ANALYSED | MISINFO_RECEIVER_CALL_IN_LOOP, 2, true},
      {MISINFO_INLINING_ANALYSED, 1, false},
      {MISINFO_RECEIVER_CALL_IN_LOOP, 1, false},
      {0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
    FrontEndRun run(method("run"));
    ASSERT_EQ(run.run(), 0);
    methodinformation& m = run.minfo;
    MIsinfoT* root = &miainfo_of(&m)->misinfo;
    root->attr = (root->attr & ~(MISINFO_INLINING_ANALYSED | MISINFO_RECEIVER_CALL_IN_LOOP)) | MISINFO_SPECIALIZE | c.bits;
    int changed = 0;
    enlarge_method_tables(&m, m.n_bb + 1, 0, 0, m.bb_table[m.n_bb - 1]->n_bwd_entry, 0, 0, &changed);
    spec_copy copy{};
    prepare_method_specialization(&m, &copy);
    bbattribute* exitBb = m.bb_table[m.n_bb - 1];
    --m.n_bb;
    const int32_t g = m.n_bb;
    specialize_method_by_receiver(&m, copy, exitBb);
    ASSERT_EQ(m.bb_table[0]->fwd_entry[0], g);
    const codeattribute* check = m.bb_table[g]->code[1];
    EXPECT_EQ(Get_OPC(check->op), OPC_ACMP1);
    EXPECT_EQ(opcodeKind(check->op), c.kind);
    EXPECT_EQ((root->attr & MISINFO_RECEIVER_CALL_IN_LOOP) != 0, c.markKept);
  }
}

void runTheFixture(const std::string& options, bool specialized) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/Specialize.txt");
  ASSERT_FALSE(expected.empty());
  const CompiledRun run = runCompiled("Specialize", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  EXPECT_EQ(run.gen.find("specialized by the receiver Specialize$Counter") != std::string::npos, specialized);
  const std::set<std::string> compiled = compiledMethods(run.gen, "Specialize$Counter");
  for (const char* name : {"run", "mixed"}) EXPECT_TRUE(compiled.count(name)) << name;
}

TEST(SpecializeRun, TheFixtureGivesTheRuntimesOutputSpecialized) { runTheFixture(kInliningLevelTwo, true); }
TEST(SpecializeRun, TheFixtureGivesTheRuntimesOutputSpecializedWithRunTimeGuards) {
  runTheFixture(std::string(kInliningLevelTwo) + ";NCHA", true);
}
TEST(SpecializeRun, TheFixtureGivesTheRuntimesOutputUnspecialized) {
  runTheFixture(std::string(kInliningLevelTwo) + ";NVINLINING", false);
}

// The inlining trace of the specialised method frames both halves.
TEST(SpecializeRun, TheTraceShowsBothHalves) {
  TempDir dir;
  const CompiledRun run = runCompiled("Specialize", "6",
                                      {{"DARU_COMPILEOPT", kInliningLevelTwo}, {"DARU_ILFILE", dir.file("il.txt")},
                                       {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "NMIN"},
                                       {"DARU_FILECBNAME", "Specialize$Counter"},
                                       {"DARU_FILEMBNAME", "run"}});
  EXPECT_TRUE(run.result.matches());
  const std::string il = readText(dir.file("il.txt"));
  for (const char* step : {"preparation of method specialization", "method specialization by this object"})
    EXPECT_NE(il.find(std::string(80, 'm') + "\n---------- result of " + step + " (Specialize$Counter run (I)I) ----------\n"),
              std::string::npos)
        << step;
}

}  // namespace
