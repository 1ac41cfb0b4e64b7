// Method inlining: the code-attribute and quadruple listings of small
// fixture methods before and after their calls are expanded, the options
// and candidate rules that keep calls, and the programs' output with
// inlining on and off through the real compile entry.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace torvane;
using namespace torvane_test;

namespace {

// The same with straightening, the loop structure and the transformation
// after inlining on (field privatisation, not built, off).
constexpr const char* kInliningLoopOptions =
    "NDATAFLOW;NPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

int reachableCode(const methodinformation& m) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b)
    if (!(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) n += m.bb_table[b]->n_code;
  return n;
}

// The number of code attributes with an operation and sub-operation.
int countOps(const methodinformation& m, uint32_t opc, int sub) {
  int n = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    const bbattribute* bb = m.bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int k = 0; k < bb->n_code; ++k)
      if (Get_OPC(bb->code[k]->op) == opc && int(opcodeKind(bb->code[k]->op)) == sub) ++n;
  }
  return n;
}

// A listing with the guards' method-block addresses left out (they move
// with every class the fixtures load).
std::string withoutAddresses(const std::string& listing) {
  return std::regex_replace(listing, std::regex("\\([0-9a-f]{8} "), "(mb ");
}

class InliningTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("Inlining");
  }
  void TearDown() override {
    resetOptions();
    FrontEndFixtureTest::TearDown();
  }
  void options(const std::string& text) {
    resetOptions();
    parseCompileOpt(text.c_str());
  }
};

// Each method before and after inlining, through the bytecode-level driver
// (and on to quadruples): the expanded calls are gone, their callees'
// blocks stand in their place, the calls the rules keep are still there,
// and the code count is the reachable blocks' count. Calls of trivial
// methods (nothing, Box.get, String.length) keep their call here: their
// bodies replace them when quadruples are made.
TEST_F(InliningTest, SmallCalleesBecomeBlocksOfTheCaller) {
  struct Case {
    const char* method;
    std::multiset<std::string> before;  // the calls without inlining
    std::multiset<std::string> after;   // the calls left
  };
  const Case cases[] = {
      {"squares", {"square", "clamp"}, {}},
      {"mixed", {"nothing", "mean", "widen", "sumTo"}, {"nothing"}},
      {"instance", {"square", "plusBase", "plusBase"}, {}},
      {"boxed", {"add", "get"}, {"get"}},
      {"divides", {"checked"}, {}},
      {"textLength", {"asText", "length"}, {"asText", "length"}},
      {"inTry", {"square"}, {"square"}},
      // The synchronized callee is expanded inside its class's monitor.
      {"refused",
       {"locked", "guarded", "large", "overridable", "floatToRawIntBits"},
       {"guarded", "large", "overridable", "floatToRawIntBits"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    options(kFrontEndOptions);
    {
      FrontEndRun plain(method(c.method));
      ASSERT_EQ(plain.run(), 0);
      ASSERT_EQ(gencode_optimization(&plain.minfo, 0, nullptr), 1);
      EXPECT_EQ(calledNames(plain.minfo), c.before);
      compareGolden(std::string("inline_") + c.method + "_calls", plain.listing(dir.file("before.txt")));
    }
    options(kInlineFrontEnd);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.after);
    EXPECT_EQ(run.minfo.n_code, reachableCode(run.minfo));
    compareGolden(std::string("inline_") + c.method + "_inlined", withoutAddresses(run.listing(dir.file("after.txt"))));
    FrontEndRun quads(method(c.method));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string("inline_") + c.method + "_inlined_quad",
                  withoutAddresses(quads.listing(dir.file("quad.txt"))));
  }
}

// Self calls followed by their return become stores into the parameters
// and a jump to the first block that takes the operand stack back to that
// block's depth (no call left), also in a synchronized method, which holds
// its monitor until the return; self calls whose result is combined (with
// NEXTTAILREC, which keeps them out of accumulator loops) stay calls. With
// the option NTAILREC every self call stays.
TEST_F(InliningTest, SelfCallsInTailPositionBecomeJumps) {
  struct Case {
    const char* method;
    bool jumps;
  };
  const Case cases[] = {
      {"gcd", true},       {"sumDown", true},   {"countDown", true}, {"lockedGcd", true},
      {"plusRest", false}, {"restMinus", false}, {"alternate", false}, {"twoBases", false},
      {"sharedReturn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    for (const std::string& extra : {std::string(), std::string(";NTAILREC")}) {
      options(kInlineFrontEnd + extra + ";NEXTTAILREC");
      FrontEndRun run(method(c.method));
      ASSERT_EQ(run.run(), 0);
      ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
      const bool jumps = c.jumps && extra.empty();
      EXPECT_EQ(calledNames(run.minfo).count(c.method), jumps ? 0u : 1u);
      EXPECT_EQ(run.minfo.n_code, reachableCode(run.minfo));
      if (jumps) {
        int stackResets = 0;
        for (int b = 0; b < run.minfo.n_bb; ++b) {
          const bbattribute* bb = run.minfo.bb_table[b];
          for (int k = 0; k < bb->n_code; ++k) {
            const codeattribute* ca = bb->code[k];
            if (Get_OPC(ca->op) != OPC_GOTO || opcodeKind(ca->op) != 1) continue;
            ++stackResets;
            EXPECT_TRUE(run.minfo.bb_table[ca->operand]->attr & BBATTR_GOTO_STACK_BASE) << ca->operand;
          }
        }
        EXPECT_EQ(stackResets, 1);
        compareGolden(std::string("inline_") + c.method + "_tail", run.listing(dir.file("after.txt")));
        FrontEndRun quads(method(c.method));
        ASSERT_EQ(quads.toQuadruples(), 0);
        compareGolden(std::string("inline_") + c.method + "_tail_quad", quads.listing(dir.file("quad.txt")));
      }
    }
  }
}

// A self call that is not a tail call runs one level of the recursion in a
// copy of the method's body (its own self call stays a call): the code
// grows by the copy; with NRECINLINING the method keeps its shape. (With
// NEXTTAILREC: the combined ones would become accumulator loops.)
TEST_F(InliningTest, OtherSelfCallsRunOneLevelInACopyOfTheBody) {
  for (const char* name : {"plusRest", "restMinus", "alternate", "twoBases", "sharedReturn"}) {
    SCOPED_TRACE(name);
    options(std::string(kInlineFrontEnd) + ";NRECINLINING;NEXTTAILREC");
    FrontEndRun plain(method(name));
    ASSERT_EQ(plain.run(), 0);
    ASSERT_EQ(gencode_optimization(&plain.minfo, 0, nullptr), 1);
    options(std::string(kInlineFrontEnd) + ";NEXTTAILREC");
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo).count(name), 1u);
    EXPECT_EQ(calledNames(plain.minfo).count(name), 1u);
    EXPECT_GT(reachableCode(run.minfo), reachableCode(plain.minfo) + int(plain.minfo.mb_back_chain->code_length) / 3);
    EXPECT_EQ(run.minfo.n_code, reachableCode(run.minfo));
    if (std::string(name) == "plusRest") {
      compareGolden("inline_plusRest_unfolded", run.listing(dir.file("after.txt")));
      FrontEndRun quads(method(name));
      ASSERT_EQ(quads.toQuadruples(), 0);
      compareGolden("inline_plusRest_unfolded_quad", quads.listing(dir.file("quad.txt")));
    }
  }
}

// Two self calls of one method: each becomes a jump into a copy of the
// method's blocks of its own, both made from the method's blocks (each copy
// keeps the two calls, the originals are gone), every copy as many blocks
// long as the method, and the locals doubled once.
TEST_F(InliningTest, TwoSelfCallsGetACopyEachOfTheMethodsBlocks) {
  options(std::string(kInlineFrontEnd) + ";NRECINLINING;NEXTTAILREC");
  FrontEndRun plain(method("fib"));
  ASSERT_EQ(plain.run(), 0);
  ASSERT_EQ(gencode_optimization(&plain.minfo, 0, nullptr), 1);
  options(std::string(kInlineFrontEnd) + ";NEXTTAILREC");
  FrontEndRun run(method("fib"));
  ASSERT_EQ(run.run(), 0);
  const int32_t locals = run.minfo.nlocals;
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(calledNames(plain.minfo).count("fib"), 2u);
  EXPECT_EQ(calledNames(run.minfo).count("fib"), 4u);
  EXPECT_GE(reachableCode(run.minfo), 3 * reachableCode(plain.minfo));
  EXPECT_EQ(run.minfo.n_code, reachableCode(run.minfo));
  EXPECT_GE(run.minfo.nlocals, 2 * locals);
}

// Without class hierarchy analysis (NCHA), a virtual call of a method that
// a subclass overrides becomes a guard: the receiver's method at the
// callee's slot against the callee, the inlined callee when they agree, the
// unchanged call on a rare path when not. The guard and the inlined path
// both check the receiver for null.
TEST_F(InliningTest, OverridableCalleesAreInlinedUnderAGuard) {
  for (const char* name : {"areas", "twiceArea"}) {
    SCOPED_TRACE(name);
    cb = vm.findClass(std::string(name) == "areas" ? "Inlining" : "Inlining$Shape");
    options(std::string(kInlineFrontEnd) + ";NCHA");
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), (std::multiset<std::string>{"area"}));
    EXPECT_EQ(countOps(run.minfo, OPC_ACMP1, 1), 1);
    EXPECT_EQ(countOps(run.minfo, OPC_POPN, 1), 1);
    int rare = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) rare += (run.minfo.bb_table[b]->attr2 & BBATTR2_RARE) ? 1 : 0;
    EXPECT_EQ(rare, 1);
    compareGolden(std::string("inline_") + name + "_guarded", withoutAddresses(run.listing(dir.file("after.txt"))));
    FrontEndRun quads(method(name));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string("inline_") + name + "_guarded_quad",
                  withoutAddresses(quads.listing(dir.file("quad.txt"))));
    // Without virtual inlining the call stays as it was.
    options(std::string(kInlineFrontEnd) + ";NVINLINING");
    FrontEndRun plain(method(name));
    ASSERT_EQ(plain.run(), 0);
    ASSERT_EQ(gencode_optimization(&plain.minfo, 0, nullptr), 1);
    EXPECT_EQ(countOps(plain.minfo, OPC_ACMP1, 1), 0);
  }
}

// The numeric methods of Math whose inline form is exact become one
// arithmetic operation (no call left); sin stays a call, and the floating
// max is the machine's own Java method (inlined).
TEST_F(InliningTest, ExactMathMethodsBecomeTheirArithmetic) {
  struct Case {
    const char* method;
    std::multiset<std::string> left;
    std::vector<std::pair<uint32_t, int>> ops;  // operation, sub-operation: one each
  };
  const Case cases[] = {
      {"rounding", {"sin"},
       {{OPC_DOP1, OPB_SQRT}, {OPC_DOP1, OPB_FLOOR}, {OPC_DOP1, OPB_CEIL}, {OPC_DOP1, OPB_RINT}}},
      {"integral", {},
       {{OPC_IOP1, OPB_ABS}, {OPC_IOP2, OPB_MAX}, {OPC_IOP2, OPB_MIN}, {OPC_LOP1, OPB_ABS}, {OPC_LOP2, OPB_MAX},
        {OPC_LOP2, OPB_MIN}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    options(kInlineFrontEnd);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.left);
    for (const auto& [opc, sub] : c.ops) {
      int n = 0;
      for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
        const bbattribute* bb = run.minfo.bb_table[b];
        if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
        for (int k = 0; k < bb->n_code; ++k)
          if (Get_OPC(bb->code[k]->op) == opc && bb->code[k]->operand == sub) ++n;
      }
      EXPECT_EQ(n, 1) << opc << " " << sub;
    }
    FrontEndRun quads(method(c.method));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string("inline_") + c.method + "_math_quad", quads.listing(dir.file("quad.txt")));
  }
}

// A call with a receiver checks it for null before the callee's code runs
// (the call would have): one check per expanded receiver call, none for
// static callees. (Trivial callees are left to their own translation.)
TEST_F(InliningTest, ReceiverCallsKeepTheirNullCheck) {
  options(std::string(kInlineFrontEnd) + ";NTRIVINLINING");
  struct Case {
    const char* method;
    int checks;
  };
  for (const Case& c : {Case{"boxed", 2}, Case{"instance", 2}, Case{"squares", 0}}) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(countOps(run.minfo, OPC_POPN, 1), c.checks);
  }
}

// The options that switch inlining off, wholly or inside or outside loops,
// and the depth limit: the calls they keep.
TEST_F(InliningTest, OptionsKeepTheCallsTheyName) {
  struct Case {
    const char* extra;
    std::multiset<std::string> left;
  };
  const Case cases[] = {
      {"", {}},
      {";NINLINING", {"square", "clamp"}},
      {";NNORMINLINING", {"square", "clamp"}},
      {";NINLININGILOOP", {"square", "clamp"}},
      {";NINLININGOLOOP", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    options(std::string(kInlineFrontEnd) + c.extra);
    FrontEndRun run(method("squares"));
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(calledNames(run.minfo), c.left);
  }
  // Outside loops the other way round: mixed calls outside any loop.
  options(std::string(kInlineFrontEnd) + ";NINLININGOLOOP");
  FrontEndRun run(method("mixed"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(calledNames(run.minfo), (std::multiset<std::string>{"nothing", "mean", "widen", "sumTo"}));
}

// Without the bytecode-level optimisation (levels 0 and 1) the call sites
// are still analysed and classified, and every call stays a call.
TEST_F(InliningTest, WithoutBytecodeOptimisationTheSitesAreClassifiedAndKept) {
  options(kInlineFrontEnd);
  FrontEndRun run(method("squares"));
  run.minfo.method_attrib |= MATTR_NBCOPT;
  ASSERT_EQ(run.run(), 0);
  int sites = 0;
  for (const MIilistT* mp = miainfo_of(&run.minfo)->misinfo.callees; mp; mp = mp->next, ++sites)
    EXPECT_NE(milist_class(mp), INLINE_CLASS_NONE);
  EXPECT_EQ(sites, 2);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(calledNames(run.minfo), (std::multiset<std::string>{"square", "clamp"}));
}

// With straightening on, the blocks the inlining added are laid out along
// the search again: the optimisation finishes with every block numbered in
// order.
TEST_F(InliningTest, AfterInliningTheBlocksAreStraightenedAgain) {
  options("NDATAFLOW;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  FrontEndRun run(method("mixed"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  for (int b = 0; b < run.minfo.n_bb; ++b) EXPECT_EQ(run.minfo.bb_table[b]->bb_id, b);
}

// The fixture programs give the interpreter's output with inlining on (the
// inlined methods run as level-2 code), off, and without the bytecode-level
// optimisation (levels 1 and 0).
TEST(InliningRun, ProgramsGiveTheSameOutputWithInliningOnAndOff) {
  const std::string noInlining = std::string("NINLINING;") + kInliningLevelTwo;
  const std::string lowLevels = std::string("NBCOPT;") + kInliningLevelTwo;
  for (const char* program : {"Inlining", "IntCode", "CallCode", "ObjectCode", "FrontEnd", "LongCode", "FloatCode"}) {
    for (const std::string& options : {std::string(kInliningLevelTwo), noInlining, lowLevels}) {
      SCOPED_TRACE(std::string(program) + " " + options);
      const CompiledRun run = runCompiled(program, "6", {{"DARU_COMPILEOPT", options}});
      EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
      EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
      const bool inlined = run.gen.find("\ninlined ") != std::string::npos;
      if (options != kInliningLevelTwo) {
        EXPECT_FALSE(inlined);
      }
    }
  }
  // The inlined code on the other processor models too, with the run-time
  // guard of an overridden callee (no class hierarchy analysis).
  for (const char* type : {"4", "5"}) {
    SCOPED_TRACE(type);
    const CompiledRun other =
        runCompiled("Inlining", type, {{"DARU_COMPILEOPT", std::string(kInliningLevelTwo) + ";NCHA"}});
    EXPECT_TRUE(other.result.matches()) << other.result.interpreted << "\n---\n" << other.result.compiled;
    EXPECT_NE(other.gen.find("inlined under a guard Inlining$Shape.area()I at bb "), std::string::npos);
  }
  const CompiledRun run = runCompiled("Inlining", "6", {{"DARU_COMPILEOPT", kInliningLevelTwo}});
  EXPECT_NE(run.result.compiled.find("boxed null: NullPointerException\n"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "Inlining");
  // They compiled at level 2, where inlining runs (no retry at level 1).
  for (const char* name :
       {"squares", "mixed", "instance", "boxed", "divides", "gcd", "sumDown", "countDown", "areas", "integral"}) {
    EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_EQ(run.gen.find(std::string("Start compilation Inlining/") + name + " with opt=1\n"), std::string::npos)
        << name;
  }
  // main as well, now that every pass level 2 runs with these options is
  // built.
  EXPECT_TRUE(compiled.count("main"));
  // A callee that makes an object and calls its constructor: the calls it
  // brings name their targets by method block, not by the caller's pool.
  EXPECT_NE(run.gen.find("inlined Inlining$Box.of(I)LInlining$Box; at bb "), std::string::npos);
  EXPECT_EQ(run.gen.find("Start compilation Inlining$Text/boxedLength with opt=1\n"), std::string::npos);
  EXPECT_NE(run.result.compiled.find("made 42 5\nboxed length 7\n"), std::string::npos);
  EXPECT_NE(run.gen.find("tail call at bb "), std::string::npos);
  // plusRest's combined self call becomes an accumulator loop; twoBases,
  // with a third way out, is unfolded.
  EXPECT_NE(run.gen.find("extended tail call at bb "), std::string::npos);
  EXPECT_NE(run.gen.find("unfolded Inlining.twoBases(I)I at bb "), std::string::npos);
  EXPECT_NE(run.result.compiled.find("divides: zero\n"), std::string::npos);
  EXPECT_NE(run.result.compiled.find("areas null: NullPointerException\n"), std::string::npos);
  // With class hierarchy analysis an overridden callee (Triangle's area)
  // is neither guarded nor inlined.
  EXPECT_EQ(run.gen.find("Inlining$Shape.area()I at bb "), std::string::npos);
  for (const char* text : {"inlined Inlining.square(I)I at bb ", "inlined Inlining$Box.add(I)V at bb ",
                           "inlined Inlining.plusBase(I)I at bb "})
    EXPECT_NE(run.gen.find(text), std::string::npos) << text;
}

// Self calls on the receiver of an instance method: the dispatched tail
// call becomes a jump and the other one a copy of the body, in the method
// specialised by its receiver's class; a subclass that overrides the method
// still gets its own from the inherited body. A static method's two self
// calls get a copy each, as long as each other.
TEST(InliningRun, SelfCallsOnTheReceiverBecomeJumpsAndCopies) {
  const CompiledRun run = runCompiled("Inlining", "6", {{"DARU_COMPILEOPT", kInliningLevelTwo}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("receiver 50 5670 7003 -16\n"), std::string::npos) << run.result.compiled;
  // A method's own traces stand between the previous method's code and
  // its last pass.
  auto tracesOf = [&](const std::string& name) {
    const size_t pass = run.gen.find("Entering 2th pass: Inlining/" + name + " ");
    if (pass == std::string::npos) return std::string();
    const size_t from = run.gen.rfind("register_committed_code0", pass);
    return run.gen.substr(from == std::string::npos ? 0 : from, pass - (from == std::string::npos ? 0 : from));
  };
  EXPECT_NE(tracesOf("countBy").find("tail call at bb "), std::string::npos);
  EXPECT_NE(tracesOf("walk").find("unfolded Inlining.walk(I)I at bb "), std::string::npos);
  // Two self calls, a copy each, as long as each other.
  EXPECT_NE(run.result.compiled.find("fib 610\n"), std::string::npos);
  const std::string fib = tracesOf("fib");
  const std::regex copy(R"(unfolded Inlining\.fib\(I\)I at bb \d+: bb (\d+)-(\d+)\n)");
  std::vector<int> lengths;
  for (auto it = std::sregex_iterator(fib.begin(), fib.end(), copy); it != std::sregex_iterator(); ++it)
    lengths.push_back(std::stoi((*it)[2]) - std::stoi((*it)[1]));
  ASSERT_EQ(lengths.size(), 2u) << fib;
  EXPECT_EQ(lengths[0], lengths[1]);
  // Only a method of the class itself is specialised: the subclass's
  // bodies call the inherited ones.
  EXPECT_EQ(tracesOf("Deeper/walk").find("unfolded"), std::string::npos);
}

// A self call inside a loop is not copied: the static one stays a call,
// and the dispatched one on the receiver is called directly behind the
// guard, so a subclass that overrides the method still gets its own.
TEST(InliningRun, SelfCallsInsideALoopStayCalls) {
  const CompiledRun run = runCompiled("Inlining", "6", {{"DARU_COMPILEOPT", kInliningLevelTwo}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_NE(run.result.compiled.find("loop calls 127 2187 900\n"), std::string::npos) << run.result.compiled;
  for (const char* name : {"Inlining.loopCalls(I)I", "Inlining.loopWalk(I)I"})
    EXPECT_EQ(run.gen.find(std::string("unfolded ") + name), std::string::npos) << name;
  // The copy outside a loop is still made.
  EXPECT_NE(run.gen.find("unfolded Inlining.walk(I)I at bb "), std::string::npos);
}

// An unfolded self call names its call and the blocks of its copy.
TEST(InliningRun, TheTraceShowsAnUnfoldedSelfCall) {
  TempDir dir;
  const CompiledRun run =
      runCompiled("Inlining", "6",
                  {{"DARU_COMPILEOPT", kInliningLevelTwo}, {"DARU_ILFILE", dir.file("il.txt")},
                   {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "RMIN"}, {"DARU_FILECBNAME", "Inlining"},
                   {"DARU_FILEMBNAME", "twoBases"}});
  EXPECT_TRUE(run.result.matches());
  const std::string il = readText(dir.file("il.txt"));
  EXPECT_NE(il.find("\tRRRRRRRRRR Self recursive invocation unfolding: ("), std::string::npos) << il.substr(0, 2000);
}

// The IL trace of one method frames every step of both drivers, and the
// call-site dump shows the classifications.
TEST(InliningRun, TheTraceShowsTheStepsOfBothDrivers) {
  TempDir dir;
  const CompiledRun run =
      runCompiled("Inlining", "6",
                  {{"DARU_COMPILEOPT", kInliningLevelTwo}, {"DARU_ILFILE", dir.file("il.txt")},
                   {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "NMIN"},
                   {"DARU_FILECBNAME", "Inlining"}, {"DARU_FILEMBNAME", "squares"}});
  EXPECT_TRUE(run.result.matches());
  const std::string il = readText(dir.file("il.txt"));
  for (const char* step : {"method invocaiton analysis", "parameter analysis",
                           "inherit method invocatio from callee to caller", "method invocation classification",
                           "code expansion size calculation", "buffer expansion for method inlining",
                           "normal nonvirtual method inlining", "normal virtual method inlining",
                           "remove unreachable bb by dfs traverse"}) {
    SCOPED_TRACE(step);
    EXPECT_NE(il.find(std::string(80, 'm') + "\n---------- result of " + step + " (Inlining squares (I)I) ----------\n"),
              std::string::npos);
  }
  // An inlined callee's translation names the call and its argument words.
  std::smatch conversions;
  EXPECT_TRUE(std::regex_search(il, conversions, std::regex("MMMMM Cattr generation: Inlining square \\(I\\)I "
                                                             "\\(code_length=\\d+\\) MMMMMMMMMM\n(mmmmm mp.*)\n")))
      << il.substr(0, 4000);
  EXPECT_TRUE(std::regex_match(conversions.str(1), std::regex("mmmmm mp\\(\\d+,\\d+\\) lvar_offset=\\d+, nlocals=1, "
                                                              "lvar_conv_table\\[1\\]: 0\\([0-9a-f]{2},( *\\d+|cnt)\\) "
                                                              "1\\([0-9a-f]{2},( *-?\\d+|cnt)\\) mmmmmmmmmm")))
      << conversions.str(1);
  for (const char* end : {"Method Inlining Analysis Driver", "Method Inlining Execution Driver"})
    EXPECT_NE(il.find(std::string(80, 'M') + "\n---------- END of " + end + " (Inlining squares (I)I) ----------\n" +
                      std::string(80, 'M') + "\n"),
              std::string::npos)
        << end;
  EXPECT_NE(il.find("Inlining square (I)I"), std::string::npos);
  // Without one of the inliner's status bits the steps are not traced.
  TempDir quiet;
  EXPECT_TRUE(runCompiled("Inlining", "6",
                          {{"DARU_COMPILEOPT", kInliningLevelTwo}, {"DARU_ILFILE", quiet.file("il.txt")},
                           {"DARU_DEBUGLEVEL", "30"}, {"DARU_FILECBNAME", "Inlining"}, {"DARU_FILEMBNAME", "squares"}})
                  .result.matches());
  EXPECT_EQ(readText(quiet.file("il.txt")).find("Method Inlining"), std::string::npos);
  // Before the execution the records of the call tree: the compiled
  // method's, then its callees' with their own call sites.
  const size_t tree = il.find("\nMMMMMMMMMM MIsinfoT: Inlining squares (I)I\nattr:   0x");
  ASSERT_NE(tree, std::string::npos);
  EXPECT_LT(tree, il.find("---------- result of code expansion size calculation"));
  EXPECT_NE(il.find("\nMMMMMMMMMM MIsinfoT: Inlining square (I)I\nattr:   0x", tree), std::string::npos);
  EXPECT_NE(il.find("callee:\n", tree), std::string::npos);
  // Both records were visited by the inheritance and classification walks
  // and had their sites' parameter records made.
  for (const char* name : {"squares", "square"}) {
    SCOPED_TRACE(name);
    const std::string head = std::string("\nMMMMMMMMMM MIsinfoT: Inlining ") + name + " (I)I\nattr:   0x";
    const size_t at = il.find(head, tree);
    ASSERT_NE(at, std::string::npos);
    const unsigned long attr = std::stoul(il.substr(at + head.size(), 8), nullptr, 16);
    EXPECT_EQ(attr & 0x7000, 0x7000u) << std::hex << attr;
  }
}

// The machine's fixture programs with inlining on give the output the
// installed Java runtime recorded.
TEST(InliningRun, EveryFixtureGivesItsRecordedOutputWithInlining) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kInliningLevelTwo}};
  for (const std::string& name : machineFixtureNames()) {
    expectRecordedOutput(name);
  }
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_NE(gen.find("\ninlined "), std::string::npos);
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos);
}

// With the loop passes on after inlining, the programs give the
// interpreter's output, at level 2 and without bytecode-level optimisation
// (where the front end transforms the loops and the inliner must leave them
// be).
std::vector<std::string> loopPassOptionSets() {
  return {kInliningLoopOptions, std::string("NBCOPT;") + kInliningLoopOptions};
}

TEST(InliningRun, ProgramsGiveTheSameOutputWithInliningAndTheLoopPasses) {
  for (const std::string& options : loopPassOptionSets()) {
    SCOPED_TRACE(options);
    for (const char* program : {"Inlining", "Loops", "IntCode", "CallCode", "FloatCode"}) {
      SCOPED_TRACE(program);
      const CompiledRun run = runCompiled(program, "6", {{"DARU_COMPILEOPT", options}});
      EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
      EXPECT_EQ(run.gen.find("\ninlined ") != std::string::npos, options == kInliningLoopOptions);
    }
  }
}

// The inliner's trace of a loop that calls small methods shows the loop
// steps after inlining; NDUPLPCNTR leaves out the transformation alone.
TEST(InliningRun, TheTraceShowsTheLoopStepsAfterInlining) {
  const struct {
    std::string options;
    bool transformed;
  } cases[] = {{kInliningLoopOptions, true}, {std::string("NDUPLPCNTR;") + kInliningLoopOptions, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    TempDir dir;
    const CompiledRun run =
        runCompiled("Inlining", "6",
                    {{"DARU_COMPILEOPT", c.options}, {"DARU_ILFILE", dir.file("il.txt")},
                     {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "NMIN"},
                     {"DARU_FILECBNAME", "Inlining"}, {"DARU_FILEMBNAME", "squares"}});
    EXPECT_TRUE(run.result.matches());
    EXPECT_NE(run.gen.find("inlined Inlining.square(I)I at bb "), std::string::npos);
    const std::string il = readText(dir.file("il.txt"));
    auto header = [](const char* step) {
      return std::string(80, 'm') + "\n---------- result of " + step + " (Inlining squares (I)I) ----------\n";
    };
    const size_t inlined = il.find(header("normal virtual method inlining"));
    ASSERT_NE(inlined, std::string::npos);
    const size_t sorted = il.find(header("bb reordering along dfs post order"), inlined);
    const size_t loops = il.find(header("generate loop structure"), inlined);
    EXPECT_NE(sorted, std::string::npos);
    EXPECT_NE(loops, std::string::npos);
    EXPECT_LT(sorted, loops);
    const size_t transform = il.find(header("transform loop structure"), inlined);
    EXPECT_EQ(transform != std::string::npos, c.transformed);
    if (c.transformed) {
      EXPECT_LT(loops, transform);
    }
  }
}

// The machine's fixtures the same way give the recorded output.
// One option set per test process: a process that has made many machines
// loses the current environment on a later machine's first compile.
class InliningFixtureRun : public ::testing::TestWithParam<int> {};

TEST_P(InliningFixtureRun, EveryFixtureGivesItsRecordedOutputWithInliningAndTheLoopPasses) {
  const std::string options = loopPassOptionSets()[size_t(GetParam())];
  SCOPED_TRACE(options);
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", options}};
  for (const std::string& name : machineFixtureNames()) {
    expectRecordedOutput(name);
  }
}

INSTANTIATE_TEST_SUITE_P(OptionSets, InliningFixtureRun, ::testing::Range(0, 2));

}  // namespace
