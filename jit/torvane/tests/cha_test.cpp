// Class hierarchy analysis end to end: a virtual callee that no loaded class
// overrides is inlined behind a patch point; loading a subclass that
// overrides it patches the live compiled caller, which then reaches the
// overriding method; a subclass that overrides nothing keeps the binding;
// an interface with one implementation is bound to it until a second one
// is loaded; with NCHA the guard is the run-time method-block check again.
#include "emit_run.h"
#include "torvane_fixture.h"

#include <iterator>
#include <regex>
#include <string>

using namespace torvane_test;

namespace {

// Level 2 with inlining on and the quadruple passes not involved off.
constexpr const char* kChaOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

const char* const kExpected =
    "base 1000 10\nheavy 3247744\nplain 100 10\ndoubled 2000 10\nheavy after 3242794\nbase after 10\nmixed 40\n"
    "shapes 500\nshapes after 550\n";

}  // namespace

TEST(ClassHierarchy, LoadingAnOverridingClassPatchesTheCompiledCaller) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("ChaCalls", type, {{"DARU_COMPILEOPT", kChaOptions}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, kExpected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "ChaCalls");
    for (const char* name : {"main", "plain", "doubler", "mixed"}) EXPECT_TRUE(compiled.count(name)) << name;
    // main was compiled before either subclass existed: its four step calls
    // (trivial calls) are bound behind patch points, its three label calls
    // inlined behind them.
    EXPECT_EQ(occurrences(run.gen, "bound behind a patch point ChaCalls$Counter.step()I"), 4u);
    EXPECT_EQ(occurrences(run.gen, "inlined under a patch point ChaCalls$Counter.step()I"), 0u);
    EXPECT_EQ(occurrences(run.gen, "inlined under a patch point ChaCalls$Counter.label()I"), 3u);
    EXPECT_EQ(run.gen.find("inlined under a guard"), std::string::npos);
    const size_t plainAt = run.gen.find("### Add Class : ChaPlain");
    const size_t doublerAt = run.gen.find("### Add Class : ChaDoubler");
    ASSERT_NE(plainAt, std::string::npos);
    ASSERT_NE(doublerAt, std::string::npos);
    // ChaPlain overrides nothing: no site moves until ChaDoubler, whose load
    // patches every step site of the live main and none of label's.
    EXPECT_GT(run.gen.find("### INVALIDATE cp="), doublerAt);
    EXPECT_NE(run.gen.find("INVALIDATE[9]: ap->mb=ChaCalls$Counter/step.()I", doublerAt), std::string::npos);
    const size_t triangleAt = run.gen.find("### Add Class : ChaTriangle");
    ASSERT_NE(triangleAt, std::string::npos);
    // heavy is too long to be inlined: its three calls are direct calls
    // behind patch points, which ChaDoubler's override patches as well.
    EXPECT_EQ(occurrences(run.gen, "bound behind a patch point ChaCalls$Counter.heavy(I)I"), 3u);
    EXPECT_NE(run.gen.find("INVALIDATE[11]: ap->mb=ChaCalls$Counter/heavy.(I)I", doublerAt), std::string::npos);
    EXPECT_EQ(occurrences(run.gen.substr(0, triangleAt), "] [ChaCalls/main] ###"), 4u + 3u);
    EXPECT_EQ(run.gen.find("ap->mb=ChaCalls$Counter/label"), std::string::npos);
    // The interface calls: Shape's one implementation is final (one patch
    // point per call), Named's is not (two: the interface's and Alpha's).
    EXPECT_EQ(occurrences(run.gen, "inlined under a patch point ChaCalls$Square.sides()I"), 3u);
    EXPECT_EQ(occurrences(run.gen, "inlined under a patch point ChaCalls$Alpha.code()I"), 3u);
    // A second implementation of Shape patches its three sites; ChaBeta
    // implements Named again (three sites) and overrides Alpha's code
    // (the three second stages).
    const size_t betaAt = run.gen.find("### Add Class : ChaBeta");
    ASSERT_NE(betaAt, std::string::npos);
    EXPECT_NE(run.gen.find("  INVALIDATE: ap->mb=ChaCalls$Shape.sides\n", triangleAt), std::string::npos);
    EXPECT_EQ(occurrences(run.gen.substr(triangleAt, betaAt - triangleAt), "] [ChaCalls/main] ###"), 3u);
    EXPECT_NE(run.gen.find("  INVALIDATE: ap->mb=ChaCalls$Named.code\n", betaAt), std::string::npos);
    EXPECT_NE(run.gen.find("INVALIDATE[9]: ap->mb=ChaCalls$Alpha/code.()I", betaAt), std::string::npos);
    EXPECT_EQ(occurrences(run.gen.substr(betaAt), "] [ChaCalls/main] ###"), 6u);
  }
}

TEST(ClassHierarchy, WithoutTheAnalysisTheGuardIsTheRunTimeCheck) {
  const CompiledRun run = runCompiled("ChaCalls", "6", {{"DARU_COMPILEOPT", std::string(kChaOptions) + ";NCHA"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, kExpected);
  // step, a trivial method, is a trivial call: bound behind the guard, not
  // inlined.
  EXPECT_NE(run.gen.find("bound behind a guard ChaCalls$Counter.step()I"), std::string::npos);
  EXPECT_EQ(run.gen.find("inlined under a guard ChaCalls$Counter.step()I"), std::string::npos);
  EXPECT_EQ(run.gen.find("inlined under a patch point"), std::string::npos);
  EXPECT_EQ(run.gen.find("### Add "), std::string::npos);
  EXPECT_EQ(run.gen.find("### INVALIDATE"), std::string::npos);
  EXPECT_EQ(run.gen.find("ChaCalls$Square.sides()I at bb"), std::string::npos);
}

// Guarded calls of GuardForms.run, compiled before an overriding class is
// loaded: the guard stands behind the receiver's load for add(i, 3),
// twice(i + 1) on a receiver read from a field, mix(i) and touch(), and at
// the call for add(next(), i), whose arguments include a call, and for the
// interface call weigh(i), bound to the interface's one implementation
// (with patch points only). A receiver read from a field is kept in
// a copy for the guard. The output is the installed Java runtime's, so a
// null receiver's exception comes after its arguments' effects (addNull)
// and the sites take the rare path once overriding classes are loaded.
TEST(ClassHierarchy, GuardsStandBehindTheReceiversLoadBeforeQuietArguments) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/GuardForms.txt");
  for (const bool cha : {true, false}) {
    SCOPED_TRACE(cha ? "patch points" : "run-time guards");
    const CompiledRun run =
        runCompiled("GuardForms", "6", {{"DARU_COMPILEOPT", std::string(kChaOptions) + (cha ? "" : ";NCHA")}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::string how = cha ? "inlined under a patch point" : "inlined under a guard";
    const auto count = [&](const std::string& pattern) {
      const std::regex re(pattern);
      return size_t(std::distance(std::sregex_iterator(run.gen.begin(), run.gen.end(), re), std::sregex_iterator()));
    };
    const std::string behind = "  guard behind the receiver's load, code [0-9]+ of bb [0-9]+\n";
    const std::string kept = "  receiver kept in local [0-9]+\n";
    const std::string site = how + " GuardForms\\$Adder\\.";
    // run's two add sites and addNull's, whose argument has an effect.
    // Without patch points the guard reloads the receiver behind its load
    // in the call's block: run's add after next(), whose receiver was loaded
    // ahead of that call, stays a call.
    EXPECT_EQ(count(site + "add\\(II\\)I"), cha ? 3u : 2u);
    EXPECT_EQ(count(behind + site + "add\\(II\\)I"), 1u);
    // run's on a field's receiver, kept, and twiceNull's on its argument.
    EXPECT_EQ(count(behind + kept + site + "twice\\(I\\)I"), 1u);
    EXPECT_EQ(count(behind + site + "twice\\(I\\)I"), 1u);
    EXPECT_EQ(count(behind + site + "mix\\(I\\)I"), 1u);
    // touch() is the last thing in its branch: the guard's paths meet in a
    // block of their own before the branches do.
    EXPECT_EQ(count("  guard's paths join in bb [0-9]+ before bb [0-9]+\n" + behind + site + "touch\\(\\)V"), 1u);
    EXPECT_EQ(count("paths join"), 1u);
    // The interface's one implementation, too long to be inlined (and not
    // prescanned: the site has no parameter record), is called directly
    // behind the patch points at the call.
    EXPECT_EQ(count("(guard behind[^\\n]*\\n)?bound behind a patch point GuardForms\\$Heavy\\.weigh\\(I\\)I"),
              cha ? 1u : 0u);
    // (The library's own bound calls, Throwable's fillInStackTrace among
    // them, are not the fixture's.)
    EXPECT_EQ(count(behind + "bound behind[^\\n]* GuardForms"), 0u);
  }
}
