// The global copy rewrite's narrowing forms over the NarrowCopies fixture:
// a long copy reaching a conversion to int from another block makes the
// conversion a move of the long's low word (listing after copy
// propagation), and the fixture compiled at level 2 with copy propagation
// on and off gives the installed runtime's output.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <regex>
#include <set>
#include <vector>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

// The method's listing after copy propagation over its quadruples as
// generated.
std::string propagatedListing(FrontEndRun& run, const std::string& file) {
  EXPECT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  dfa_attr dfa{};
  dfa.flags = DFA_OPTIMISED;
  EXPECT_EQ(CopyPropa_Q_Optimize(&run.minfo, &dfa, 1), 0);
  return run.listing(file);
}

class CopyRewriteTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("NarrowCopies"), recordedJavaOutput("NarrowCopies"));
  }
};

TEST_F(CopyRewriteTest, ANarrowedLongCopyReadsTheLowWord) {
  for (const char* name : {"narrowed", "both", "compared"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    const std::string after = propagatedListing(run, dir.file("after.txt"));
    compareGolden(std::string("copyrewrite_") + name, after);
    EXPECT_EQ(after.find("l2i"), std::string::npos) << after;
  }
}

// Selections over constants that reach them from before a branch: the
// global rewrite gives the selection's elements the constants (literals,
// or the immediate for one beyond the literal range), and a selection
// whose compare is of two constants becomes a move of its outcome.
class SelectedConstantsTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("SelectedConstants"), recordedJavaOutput("SelectedConstants"));
  }
  void TearDown() override {
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
    FrontEndFixtureTest::TearDown();
  }
  std::string rewritten(const char* name) {
    // The front end's idioms on: the selections become conditional moves.
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
    FrontEndRun run(method(name));
    return propagatedListing(run, dir.file(std::string(name) + ".txt"));
  }
};

// The selection's line of a listing (empty when there is none).
std::string selection(const std::string& listing) {
  const std::regex line("[^\n]*[ia]cmove_i[^\n]*");
  std::smatch m;
  return std::regex_search(listing, m, line) ? m.str() : "";
}

TEST_F(SelectedConstantsTest, ConstantsReachTheSelectionsElements) {
  struct Case {
    const char* method;
    std::vector<std::string> elements;  // in the selection's line, in order
  };
  const Case cases[] = {
      {"between", {"PI10 ", "NI-7 ", "PI100"}},
      {"mixed", {"PI50 ", "PI50 "}},
      // One value beyond the literal range takes the immediate; the other
      // stays a local, the immediate being taken.
      {"wide", {"PI0 ", "CI-90000"}},
      {"named", {"PI0 ", "PO0 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string line = selection(rewritten(c.method));
    ASSERT_FALSE(line.empty());
    size_t at = 0;
    for (const std::string& e : c.elements) {
      at = line.find(e, at);
      ASSERT_NE(at, std::string::npos) << e << "\n" << line;
    }
    EXPECT_EQ(line.find("CI70000"), std::string::npos) << line;
  }
  // A compare of two known constants has one outcome: the selection is a
  // move of the value it picks.
  const std::string decided = rewritten("decided");
  EXPECT_EQ(selection(decided), "") << decided;
  EXPECT_NE(decided.find("IMOVE"), std::string::npos) << decided;
}

// One setting per process (the machine's repeated attachment limit): each
// fixture with copy propagation on and off.
class CopyRewriteRun : public ::testing::TestWithParam<int> {};

TEST_P(CopyRewriteRun, ResultsStayTheSameWithCopyPropagationOnOrOff) {
  struct Fixture {
    const char* name;
    std::vector<const char*> methods;
  };
  const Fixture fixtures[] = {{"NarrowCopies", {"narrowed", "both", "compared"}},
                              {"SelectedConstants", {"between", "mixed", "decided", "wide", "named"}}};
  const Fixture& f = fixtures[GetParam() / 2];
  std::string options = "NINLINING;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQNULLCHECK;NLOOPVERSIONING";
  if (GetParam() % 2 == 1) options += ";NQCOPYPROPA";
  SCOPED_TRACE(std::string(f.name) + " " + options);
  const CompiledRun run = runCompiled(f.name, "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput(f.name));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  // Each compiles at the level asked.
  EXPECT_EQ(run.err.find("Start compilation"), std::string::npos) << run.err;
  const std::set<std::string> compiled = compiledMethods(run.gen, f.name);
  for (const char* m : f.methods) EXPECT_TRUE(compiled.count(m)) << m;
}

INSTANTIATE_TEST_SUITE_P(Settings, CopyRewriteRun, ::testing::Range(0, 4));

}  // namespace
