// Inlining into inlined bodies: the calls a callee makes are expanded as
// far as the inlining depth and the size limits allow, checked on the
// fixture's methods through the bytecode-level driver and on the fixture
// program through the real compile entry beside the interpreter and the
// output the installed Java runtime recorded.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_options.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace torvane;
using namespace torvane_test;

namespace {

// Level-2 options with inlining on and the passes not built switched off.
constexpr const char* kNestedOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

// The inlining depth for the life of a scope (read as at start-up).
class ScopedInlineDepth {
 public:
  explicit ScopedInlineDepth(int depth) : saved_(inline_limit(kInlineDepth)) { set(depth); }
  ~ScopedInlineDepth() { set(saved_); }

 private:
  static void set(int depth) {
    ScopedEnv env{{"DARU_INLINEDEPTH", std::to_string(depth)}};
    read_inlining_options();
  }
  int saved_;
};

class NestedInliningTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("NestedInlining"), recordedJavaOutput("NestedInlining"));
  }
  // The calls method still makes after the bytecode-level driver.
  std::multiset<std::string> callsLeft(const char* name, const std::string& options) {
    resetOptions();
    parseCompileOpt(options.c_str());
    FrontEndRun run(method(name));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    int reachable = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      if (!(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) reachable += run.minfo.bb_table[b]->n_code;
    EXPECT_EQ(run.minfo.n_code, reachable);
    return calledNames(run.minfo);
  }
};

constexpr const char* kFrontEndInlining = "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

// The calls each method keeps at the built-in depth and at depth 1, where
// only small callees (at most 16 bytes) are still expanded inside a callee.
// A recursive callee, the compiled method called back from its callee and
// a callee too long stay calls at any depth.
TEST_F(NestedInliningTest, CalleesCallsAreExpandedWithinTheDepth) {
  struct Case {
    const char* method;
    std::multiset<std::string> left;         // at the built-in depth (4)
    std::multiset<std::string> leftDepth1;   // at DARU_INLINEDEPTH=1
  };
  const Case cases[] = {
      {"twice", {}, {}},
      {"chain3", {}, {}},
      {"deep", {"d5"}, {"d2"}},
      {"useBig", {"big"}, {"big"}},
      {"useFact", {"fact"}, {"fact"}},
      // isOdd calls back into isEven: its safety for stack-frame traversal
      // stays undetermined, so it keeps its call.
      {"isEven", {"isOdd"}, {"isOdd"}},
      {"instanceChain", {}, {}},
      {"viaCheck", {}, {"check", "check"}},
      {"ratioTwice", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(callsLeft(c.method, kFrontEndInlining), c.left);
    ScopedInlineDepth depth(1);
    EXPECT_EQ(callsLeft(c.method, kFrontEndInlining), c.leftDepth1);
  }
}

// Each spliced instance of a callee takes the call sites of its own copy of
// the callee's list, positioned in its own blocks: inc is inlined twice and
// each copy's add is expanded in place. A callee whose splice is refused
// (castInc's cast needs its own constant pool) keeps its list as the
// analysis made it: its calls are still known by their pc only, never
// placed in the blocks the refused splice gave back.
TEST_F(NestedInliningTest, EverySplicedCalleeHasItsOwnCallSites) {
  resetOptions();
  parseCompileOpt(kFrontEndInlining);
  // The call-tree nodes of the callee named, after the bytecode-level driver.
  auto nodesOf = [](FrontEndRun& run, const char* callee) {
    std::vector<const inline_tree_node*> nodes;
    const miainfo* mia = miainfo_of(&run.minfo);
    for (int32_t k = 1; k < mia->n_tree; ++k)
      if (strcmp(mia->tree[k].mi->_mb->fb.name, callee) == 0) nodes.push_back(&mia->tree[k]);
    return nodes;
  };
  {
    FrontEndRun run(method("twice"));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_TRUE(calledNames(run.minfo).empty());
    std::set<const MIilistT*> sites;
    std::set<std::pair<int, int>> positions;
    const auto incs = nodesOf(run, "inc");
    EXPECT_EQ(incs.size(), 2u);
    for (const inline_tree_node* node : incs) {
      EXPECT_TRUE(node->spliced);
      ASSERT_NE(node->mi->callees, nullptr);
      for (const MIilistT* mp = node->mi->callees; mp; mp = mp->next) {
        sites.insert(mp);
        EXPECT_TRUE(mp->attr & MILIST_INLINED);
        EXPECT_FALSE(mp->attr & MILIST_PC_POSITION);
        positions.insert({mp->bb_index_pos_milist, mp->bc_index_pos_milist});
      }
    }
    EXPECT_EQ(sites.size(), 2u);
    EXPECT_EQ(positions.size(), 2u);
  }
  FrontEndRun run(method("useCastInc"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(calledNames(run.minfo), (std::multiset<std::string>{"castInc"}));
  const auto refused = nodesOf(run, "castInc");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0]->spliced);
  ASSERT_NE(refused[0]->mi->callees, nullptr);
  for (const MIilistT* mp = refused[0]->mi->callees; mp; mp = mp->next) {
    EXPECT_TRUE(mp->attr & MILIST_PC_POSITION) << std::hex << mp->attr;
    EXPECT_FALSE(mp->attr & MILIST_INLINED);
  }
}

// The call tree is expanded depth first: a callee's own calls are spliced
// right after it, before its caller's next call, so the blocks of twice's
// first inc and its add come before those of the second inc.
TEST_F(NestedInliningTest, ACalleesCallsAreSplicedBeforeItsCallersNextCall) {
  resetOptions();
  parseCompileOpt(kFrontEndInlining);
  FrontEndRun run(method("twice"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  std::vector<std::string> bodies;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE || !bb->mcontext) continue;
    const std::string name = bb->mcontext->fb.name;
    if (name != "twice" && (bodies.empty() || bodies.back() != name)) bodies.push_back(name);
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"inc", "add", "inc", "add"})) << ::testing::PrintToString(bodies);
}

// A virtual call one call down, without class hierarchy analysis: the
// callee that makes it is unsafe for stack-frame traversal and stays a
// call (no guard in the caller); compiled on its own, it guards the call on
// its receiver's local and the unchanged call waits on the rare path.
TEST_F(NestedInliningTest, ACalleeWithAVirtualCallStaysACallAndGuardsItOnItsOwn) {
  struct Case {
    const char* method;
    std::multiset<std::string> left;
  };
  for (const Case& c : {Case{"measureAll", {"measure"}}, Case{"measure", {"area"}}}) {
    SCOPED_TRACE(c.method);
    resetOptions();
    parseCompileOpt((std::string(kFrontEndInlining) + ";NCHA").c_str());
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.left);
    int guards = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      for (int k = 1; k < bb->n_code; ++k) {
        if (Get_OPC(bb->code[k]->op) != OPC_ACMP1) continue;
        ++guards;
        // measure's receiver is its local 0.
        ASSERT_EQ(Get_OPC(bb->code[k - 1]->op), OPC_ALOAD);
        EXPECT_EQ(bb->code[k - 1]->local, 0);
      }
    }
    EXPECT_EQ(guards, c.left.count("area") ? 1 : 0);
  }
}

// The inheritance step, callees before callers: a method whose call may be
// dispatched is marked unsafe for stack-frame traversal and the site that
// calls it is marked and keeps its call; one whose calls all reach safe
// methods is marked safe and inlined.
TEST_F(NestedInliningTest, TheInheritanceStepMarksTraversalSafetyFromTheCallees) {
  constexpr uint32_t kMarks = 0x40000 | 0x80000;  // safe, unsafe
  for (const char* name : {"measure", "c1", "c2", "c3"}) method(name)->compile_status &= ~kMarks;
  struct Case {
    const char* root;
    const char* callee;
    uint32_t mark;
    bool siteMarked;
  };
  const Case cases[] = {{"measureAll", "measure", 0x80000, true}, {"chain3", "c1", 0x40000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    resetOptions();
    parseCompileOpt(kFrontEndInlining);
    FrontEndRun run(method(c.root));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(method(c.callee)->compile_status & kMarks, c.mark);
    const MIilistT* site = miainfo_of(&run.minfo)->misinfo.callees;
    while (site && milist_callee_mb(site) != method(c.callee)) site = site->next;
    ASSERT_NE(site, nullptr);
    EXPECT_EQ((site->attr & MILIST_UNSAFE_CALLEE) != 0, c.siteMarked);
    EXPECT_EQ((site->attr & MILIST_ENABLE_INLINING) != 0, !c.siteMarked);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo).count(c.callee), c.siteMarked ? 1u : 0u);
  }
  EXPECT_EQ(method("c2")->compile_status & kMarks, 0x40000u);
  EXPECT_EQ(method("c3")->compile_status & kMarks, 0x40000u);
}

// The recursion marks stay with the methods: a self call marks its method,
// a call back into the method the analysis came from marks both methods of
// the cycle. A later compile reads the marks alone: the marked callee is
// still a candidate (it may be bound) but no summary of it is made, and a
// method on a cycle transforms its own self calls no more.
TEST_F(NestedInliningTest, RecursionMarksHoldForLaterCompiles) {
  constexpr uint32_t kInlinable = 0x100, kDisable = 0x400, kRecursive = 0x800, kCycle = 0x100000;
  constexpr uint32_t kMarks = kInlinable | kDisable | kRecursive | kCycle;
  for (const char* name : {"isEven", "isOdd", "fact", "factPlus"}) method(name)->compile_status &= ~kMarks;
  auto analyse = [&](const char* name) {
    resetOptions();
    parseCompileOpt(kFrontEndInlining);
    auto run = std::make_unique<FrontEndRun>(method(name));
    EXPECT_EQ(run->run(), 0);
    return run;
  };
  auto siteOf = [&](const FrontEndRun& run, const char* callee) {
    const MIilistT* site = miainfo_of(const_cast<methodinformation*>(&run.minfo))->misinfo.callees;
    while (site && milist_callee_mb(site) != method(callee)) site = site->next;
    return site;
  };
  // A candidate the analysis does not expand: no summary is made for it.
  auto expectCandidateOnly = [&](const FrontEndRun& run, const char* callee) {
    const MIilistT* site = siteOf(run, callee);
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->attr & MILIST_CANDIDATE);
    EXPECT_FALSE(site->attr & MILIST_ENABLE_INLINING);
    EXPECT_EQ(milist_callee_misinfo(site), nullptr);
  };
  {
    // isEven's callee isOdd calls isEven back.
    const auto run = analyse("isEven");
    EXPECT_EQ(method("isEven")->compile_status & kMarks, kDisable | kRecursive | kCycle);
    EXPECT_EQ(method("isOdd")->compile_status & kMarks, kDisable | kCycle);
  }
  {
    // isOdd is no candidate any more; isEven is one, not enabled, and has
    // no summary.
    const auto later = analyse("isOdd");
    expectCandidateOnly(*later, "isEven");
    const auto again = analyse("isEven");
    const MIilistT* odd = siteOf(*again, "isOdd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->attr & MILIST_CANDIDATE);
  }
  {
    // A self call: its method is marked by its own compile, and a caller's
    // compile takes it as a candidate it does not expand.
    const auto self = analyse("fact");
    EXPECT_EQ(method("fact")->compile_status & kMarks, kDisable | kRecursive);
    const auto caller = analyse("factPlus");
    expectCandidateOnly(*caller, "fact");
  }
}

// The cycle test over the caller links of a chain root <- middle <- leaf:
// a method the analysis came through is a cycle and marks both ends; the
// calling method itself, a method off the chain, or a caller without links
// is none and marks nothing.
TEST_F(NestedInliningTest, RecursionCycleIsAMethodOnTheCallerLinks) {
  constexpr uint32_t kInlinable = 0x100, kDisable = 0x400, kRecursive = 0x800, kCycle = 0x100000;
  constexpr uint32_t kMarks = kInlinable | kDisable | kRecursive | kCycle;
  methodblock* const methods[] = {method("isEven"), method("isOdd"), method("fact"), method("factPlus")};
  MIsinfoT root{}, middle{}, leaf{};
  root._mb = methods[0];
  middle._mb = methods[1];
  leaf._mb = methods[2];
  MIcallerLink toRoot{nullptr, &root}, toMiddle{nullptr, &middle};
  middle.callers = &toRoot;
  leaf.callers = &toMiddle;
  struct Case {
    const char* what;
    MIsinfoT* caller;
    methodblock* callee;
    int answer;
  } const cases[] = {
      {"the compiled method, two links up", &leaf, methods[0], 1},
      {"the direct caller", &leaf, methods[1], 1},
      {"the calling method itself", &leaf, methods[2], 0},
      {"a method off the chain", &leaf, methods[3], 0},
      {"a caller without links", &root, methods[1], 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (methodblock* m : methods) m->compile_status = (m->compile_status & ~kMarks) | kInlinable;
    EXPECT_EQ(is_recursion_cycle(c.caller, c.callee), c.answer);
    const uint32_t callee = c.answer ? kDisable | kRecursive | kCycle : kInlinable;
    const uint32_t caller = c.answer ? kDisable | kCycle : kInlinable;
    EXPECT_EQ(c.callee->compile_status & kMarks, callee);
    if (c.callee != c.caller->_mb) {
      EXPECT_EQ(c.caller->_mb->compile_status & kMarks, caller);
    }
  }
  for (methodblock* m : methods) m->compile_status &= ~kMarks;
}

// One splice per line of the gen trace, with its depth.
bool spliced(const std::string& gen, const std::string& how, const std::string& callee, const std::string& depths) {
  const std::regex line(how + " " + callee + " at bb [0-9]+: bb [0-9]+-[0-9]+, locals from [0-9]+, depth [" + depths +
                        "]\n");
  return std::regex_search(gen, line);
}

struct RunSetting {
  std::string options;
  const char* depth;  // DARU_INLINEDEPTH, or none
  const char* processor = "6";
};

std::vector<RunSetting> runSettings() {
  return {{kNestedOptions, nullptr},
          {std::string(kNestedOptions) + ";NCHA", nullptr},
          {kNestedOptions, "1"},
          {std::string("NINLINING;") + kNestedOptions, nullptr},
          {"NDATAFLOW;NPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOMMONING_PUT", nullptr},
          // The other processor models, with the run-time guards.
          {std::string(kNestedOptions) + ";NCHA", nullptr, "4"},
          {std::string(kNestedOptions) + ";NCHA", nullptr, "5"}};
}

// One option set per test.
class NestedInliningRun : public ::testing::TestWithParam<int> {};

TEST_P(NestedInliningRun, ResultsEqualTheInterpretersAndJavasAtEveryDepth) {
  const RunSetting s = runSettings()[size_t(GetParam())];
  SCOPED_TRACE(s.options + (s.depth ? std::string(" depth ") + s.depth : std::string()) + " type " + s.processor);
  std::vector<std::pair<const char*, std::string>> more = {{"DARU_COMPILEOPT", s.options}};
  if (s.depth) more.push_back({"DARU_INLINEDEPTH", s.depth});
  const CompiledRun run = runCompiled("NestedInlining", s.processor, more);
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("NestedInlining"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "NestedInlining");
  for (const char* m : {"chain3", "deep", "useBig", "useFact", "isEven", "weighAll", "measureAll", "viaCheck",
                        "ratioTwice", "safeRatio", "main"})
    EXPECT_TRUE(compiled.count(m)) << m;
  const std::string& gen = run.gen;
  if (s.options.rfind("NINLINING;", 0) == 0) {
    EXPECT_EQ(gen.find("\ninlined "), std::string::npos);
    return;
  }
  // Whatever the depth: the long callee, the recursive callee and a method
  // calling back into its caller are never expanded into another method.
  EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.big\\(I\\)I", "1-9"));
  EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.fact\\(I\\)I", "1-9"));
  EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.is(Even|Odd)\\(I\\)Z", "2-9"));
  // The small chain goes three deep at any depth limit; the long one stops
  // at the limit.
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.c3\\(I\\)I", "3"));
  EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.d[0-9]\\(I\\)I", "5-9"));
  if (s.depth) {
    EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.d[0-9]\\(I\\)I", "2-9"));
    EXPECT_FALSE(spliced(gen, "inlined", "NestedInlining\\.check\\(I\\)I", "2"));
    return;
  }
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.d3\\(I\\)I", "3"));
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.d4\\(I\\)I", "4"));
  // The throwing callees two calls down: one thrown out of the compiled
  // method to main, one to a handler of a caller.
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.check\\(I\\)I", "2"));
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.divide\\(II\\)I", "2"));
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.scaled\\(I\\)I", "1"));
  EXPECT_TRUE(spliced(gen, "inlined", "NestedInlining\\.plusBase\\(I\\)I", "2"));
  // A callee with a virtual call stays a call (it is unsafe for stack-frame
  // traversal); compiled on its own it expands the virtual call one down.
  for (const char* callee : {"Shape\\.area", "Plain\\.weight", "Bag\\.size"})
    EXPECT_FALSE(spliced(gen, "inlined under a (guard|patch point)", std::string("NestedInlining\\$") + callee + "\\(\\)I", "2-9"));
  if (s.options.find("NCHA") != std::string::npos) {
    EXPECT_TRUE(spliced(gen, "inlined under a guard", "NestedInlining\\$Shape\\.area\\(\\)I", "1"));
    EXPECT_TRUE(spliced(gen, "inlined under a guard", "NestedInlining\\$Plain\\.weight\\(\\)I", "1"));
  } else {
    // Bound behind a patch point while no loaded class overrides it; a
    // callee a loaded class overrides stays a call.
    EXPECT_TRUE(spliced(gen, "inlined under a patch point", "NestedInlining\\$Plain\\.weight\\(\\)I", "1"));
    EXPECT_FALSE(spliced(gen, "inlined under a patch point", "NestedInlining\\$Shape\\.area\\(\\)I", "1-9"));
    // The interface's one implementation, its references resolved when the
    // compiled caller's callees were walked.
    EXPECT_TRUE(spliced(gen, "inlined under a patch point", "NestedInlining\\$Bag\\.size\\(\\)I", "1"));
  }
}

INSTANTIATE_TEST_SUITE_P(OptionSets, NestedInliningRun, ::testing::Range(0, 7));

}  // namespace
