// What an inlined body makes of its arguments and how much of a call tree
// the inliner takes in: the constants of the constant instructions and
// locals the caller leaves unchanged are read in place (the conversion table on the gen
// trace), and call trees whose bodies' locals or operand-stack words pass
// the budgets are inlined up to the budget, the rest called. Both fixture
// programs run through the real compile entry beside the interpreter and
// the output the installed Java runtime recorded.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/inline_traits.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace torvane_test;

namespace {

// Level 2 with inlining on and the passes not built switched off.
constexpr const char* kInliningOn =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

struct OptionSet {
  const char* name;
  std::string options;
  bool inlining;
};

std::vector<OptionSet> optionSets() {
  return {{"inlining", kInliningOn, true},
          {"inlining without CHA", std::string(kInliningOn) + ";NCHA", true},
          {"no inlining", std::string("NINLINING;") + kInliningOn, false},
          {"every pass", "NMMI2JIT;NBUILTIN", true}};
}

// The splice lines of one callee on the gen trace, each followed by its
// conversion table when the body reads an argument in place.
std::vector<std::string> conversionsOf(const std::string& gen, const std::string& callee) {
  std::vector<std::string> tables;
  const std::string splice = "inlined ConstantArguments." + callee + " at bb ";
  for (size_t at = gen.find(splice); at != std::string::npos; at = gen.find(splice, at + 1)) {
    const size_t next = gen.find('\n', at) + 1;
    const std::string line = gen.substr(next, gen.find('\n', next) - next);
    tables.push_back(line.rfind("\t\tlvar_conv_table[", 0) == 0 ? line.substr(2) : std::string());
  }
  return tables;
}

class ConstantArgumentsRun : public ::testing::TestWithParam<int> {};

// One option set per test process (see NestedInliningRun).
TEST_P(ConstantArgumentsRun, ResultsEqualTheInterpretersAndJavas) {
  const OptionSet s = optionSets()[size_t(GetParam())];
  SCOPED_TRACE(s.name);
  const CompiledRun run =
      runCompiled("ConstantArguments", "6", {{"DARU_COMPILEOPT", s.options}, {"DARU_FILEMBNAME", "run"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("ConstantArguments"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_TRUE(compiledMethods(run.gen, "ConstantArguments").count("run"));
  if (!s.inlining) {
    EXPECT_EQ(run.gen.find("lvar_conv_table"), std::string::npos);
    return;
  }
  // run's locals: n 0, total 1-2, nothing 3, i 4, j 5. Each call in source
  // order: a word read in place is the caller's local (01, its number) or
  // the constant (02); a copied word (04) keeps a local of its own, the
  // locals behind moving down over the words read in place (the last
  // entry). An argument the callee assigns (clampDown's x), that the
  // caller computes (i2l, i2f, i2d) or that an ldc pushes (100000, the long
  // and double literals, 1.5f, 4.5f, the strings) is copied; a site with no
  // word read in place has no table line ("").
  struct Case {
    const char* callee;
    std::vector<std::string> tables;
  };
  const Case cases[] = {
      // Five calls in run, then one in each of outer's two bodies: outer's
      // parameters read in place are read in place by its callee as well.
      {"scaleInt(II)I",
       {"lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)", "lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)",
        "lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)", "lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)",
        "lvar_conv_table[ 2]: 0(01,  4) 1(04, -2) 2(00, -2)", "lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)",
        "lvar_conv_table[ 2]: 0(02,cnt) 1(01,  4) 2(00, -3)"}},
      {"addLong(JJ)J",
       {"lvar_conv_table[ 4]: 0(04, -1) 1(04, -1) 2(02,cnt) 3(02,cnt) 4(00, -3)",
        "lvar_conv_table[ 4]: 0(04, -1) 1(04, -1) 2(02,cnt) 3(02,cnt) 4(00, -3)", "", ""}},
      {"mulFloat(FF)F",
       {"lvar_conv_table[ 2]: 0(04, -1) 1(02,cnt) 2(00, -2)", "", "lvar_conv_table[ 2]: 0(04, -1) 1(02,cnt) 2(00, -2)"}},
      {"addDouble(DD)D", {"lvar_conv_table[ 4]: 0(04, -1) 1(04, -1) 2(02,cnt) 3(02,cnt) 4(00, -3)", "", ""}},
      {"isSame(Ljava/lang/Object;Ljava/lang/Object;)Z", {"lvar_conv_table[ 2]: 0(02,cnt) 1(02,cnt) 2(00, -3)", ""}},
      {"clampDown(II)I",
       {"lvar_conv_table[ 2]: 0(04, -1) 1(02,cnt) 2(00, -2)", "lvar_conv_table[ 2]: 0(04, -1) 1(01,  4) 2(00, -2)"}},
      {"pickIf(ZI)I",
       {"lvar_conv_table[ 2]: 0(02,cnt) 1(01,  4) 2(00, -3)", "lvar_conv_table[ 2]: 0(02,cnt) 1(01,  4) 2(00, -3)",
        "lvar_conv_table[ 2]: 0(04, -1) 1(02,cnt) 2(00, -2)"}},
      {"sum3(III)I",
       {"lvar_conv_table[ 3]: 0(01,  4) 1(01,  5) 2(02,cnt) 3(00, -4)",
        "lvar_conv_table[ 3]: 0(01,  5) 1(01,  5) 2(01,  4) 3(00, -4)"}},
      {"mixed(IJDF)J",
       {"lvar_conv_table[ 6]: 0(01,  4) 1(04, -2) 2(04, -2) 3(04, -2) 4(04, -2) 5(04, -2) 6(00, -2)",
        "lvar_conv_table[ 6]: 0(02,cnt) 1(04, -2) 2(04, -2) 3(04, -2) 4(04, -2) 5(02,cnt) 6(00, -3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callee);
    EXPECT_EQ(conversionsOf(run.gen, c.callee), c.tables);
  }
  EXPECT_EQ(conversionsOf(run.gen, "outer(II)I"),
            (std::vector<std::string>{"lvar_conv_table[ 2]: 0(01,  4) 1(02,cnt) 2(00, -3)",
                                      "lvar_conv_table[ 2]: 0(02,cnt) 1(01,  4) 2(00, -3)"}));
}

INSTANTIATE_TEST_SUITE_P(OptionSets, ConstantArgumentsRun, ::testing::Range(0, 4));

// The splices of one callee on the gen trace, and the calls of it that the
// method's code still makes.
size_t splices(const std::string& gen, const std::string& callee) {
  return occurrences(gen, "inlined InlineBudgets." + callee);
}

// The trace lines of the budgets.
std::string budgetLines(const std::string& il) {
  std::string lines;
  for (size_t at = il.find("inlining budget"); at != std::string::npos; at = il.find("inlining budget", at + 1))
    lines += il.substr(at, il.find('\n', at) - at + 1);
  return lines;
}

class InlineBudgetsRun : public ::testing::TestWithParam<int> {};

// manyLocals calls ten callees of 120 locals each: its own 3 and eight
// bodies stay within 1023 locals, the ninth passes the budget and is the
// last taken in. manyStackWords calls nineteen callees of 60 stack words
// each: its own 3 and seventeen bodies reach 1023 words exactly (still
// within), the eighteenth passes and is the last. The IL trace shows the
// sums taken in and the callee at which discovery stopped.
TEST_P(InlineBudgetsRun, CallTreesAreInlinedUpToTheBudgetsAndTheRestCalled) {
  const OptionSet s = optionSets()[size_t(GetParam())];
  SCOPED_TRACE(s.name);
  TempDir dir;
  const CompiledRun run = runCompiled("InlineBudgets", "6",
                                      {{"DARU_COMPILEOPT", s.options}, {"DARU_ILFILE", dir.file("il.txt")},
                                       {"DARU_DEBUGLEVEL", "20"}, {"DARU_DEBUGSTATUS", "NMIN"},
                                       {"DARU_FILECBNAME", "InlineBudgets"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("InlineBudgets"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "InlineBudgets");
  for (const char* m : {"manyLocals", "manyStackWords"}) EXPECT_TRUE(compiled.count(m)) << m;
  const std::string il = readText(dir.file("il.txt"));
  if (!s.inlining) {
    EXPECT_EQ(splices(run.gen, "pick"), 0u);
    EXPECT_EQ(il.find("inlining budget"), std::string::npos);
    return;
  }
  EXPECT_EQ(splices(run.gen, "pick"), 9u);
  EXPECT_EQ(splices(run.gen, "tower"), 18u);
  // The budgets at the start and what each call tree took in (main's
  // too): manyLocals' 3 locals and 121 stack words with 9 bodies of 120
  // locals and 3 words; manyStackWords' 3 words with 18 bodies of 60.
  for (const char* line : {"inlining budget at start: code ", "inlining budget taken in: code "})
    EXPECT_EQ(occurrences(il, line), 3u) << line;
  for (const char* sums : {", maxstack 121/1023, nlocals 3/1023\n", ", maxstack 148/1023, nlocals 1083/1023\n",
                           ", maxstack 1083/1023, nlocals 21/1023\n"})
    EXPECT_NE(il.find(sums), std::string::npos) << sums << budgetLines(il);
  EXPECT_EQ(occurrences(il, "inlining budget passed by InlineBudgets pick2 "), 1u);
  EXPECT_EQ(occurrences(il, "inlining budget passed by InlineBudgets tower1 "), 1u);
  EXPECT_EQ(occurrences(il, ": discovery stops\n"), 2u);
}

INSTANTIATE_TEST_SUITE_P(OptionSets, InlineBudgetsRun, ::testing::Range(0, 4));

}  // namespace

namespace {

using namespace torvane;

class ExcludedCallsTest : public FrontEndFixtureTest {};

// Library methods on the exclusion list are never expanded and are marked
// so for every later compile; a String.indexOf call stays a call whatever
// its signature, a protected method of a class that is not the caller's
// or a superclass of it is not expanded; other calls of the same method
// may be.
TEST_F(ExcludedCallsTest, ExcludedLibraryMethodsAndIndexOfStayCalls) {
  EXPECT_EQ(useFixtureClass("ExcludedCalls"), recordedJavaOutput("ExcludedCalls"));
  resetOptions();
  parseCompileOpt(kInliningOn);
  FrontEndRun run(method("describe"));
  ASSERT_EQ(run.run(), 0);
  struct Case {
    const char* name;
    const char* signature;
    bool enabled;
    bool marked;  // never inlined, in any compile
  };
  const Case cases[] = {
      {"println", "(Ljava/lang/String;)V", false, true},
      {"getMessage", "()Ljava/lang/String;", false, true},
      {"indexOf", "(I)I", false, false},
      {"indexOf", "(Ljava/lang/String;)I", false, false},
      {"isEmpty", "()Z", true, false},
      {"twice", "(I)I", false, false},
      {"thrice", "(I)I", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.signature);
    const MIilistT* site = miainfo_of(&run.minfo)->misinfo.callees;
    while (site && !(milist_callee_mb(site) && std::string(milist_callee_mb(site)->fb.name) == c.name &&
                     std::string(milist_callee_mb(site)->fb.signature) == c.signature))
      site = site->next;
    ASSERT_NE(site, nullptr);
    EXPECT_EQ((site->attr & MILIST_ENABLE_INLINING) != 0, c.enabled);
    EXPECT_EQ((milist_callee_mb(site)->compile_status & MB_INLINE_DISABLE) != 0, c.marked);
  }
  // With NINLININGWOREC only self calls are left to the inliner.
  resetOptions();
  parseCompileOpt((std::string(kInliningOn) + ";NINLININGWOREC").c_str());
  FrontEndRun selfCallsOnly(method("describe"));
  ASSERT_EQ(selfCallsOnly.run(), 0);
  for (const MIilistT* site = miainfo_of(&selfCallsOnly.minfo)->misinfo.callees; site; site = site->next)
    EXPECT_EQ(site->attr & (MILIST_CANDIDATE | MILIST_ENABLE_INLINING), 0u);
}

// The site of a named callee in a compiled method's call list.
const MIilistT* siteOf(methodinformation& minfo, const char* name) {
  const MIilistT* site = miainfo_of(&minfo)->misinfo.callees;
  while (site && !(milist_callee_mb(site) && std::string(milist_callee_mb(site)->fb.name) == name)) site = site->next;
  return site;
}

// Trivial callees are taken as trivial calls, candidates that are not
// enabled, and marked "Inlinable ": a dispatched one (side) under its
// guard as well; with NTRIVINLINING an empty callee not compiled yet makes
// a useless-callee site and a short one a small-callee site, directly so
// unless the call is dispatched, both callees then safe for stack-frame
// traversal (a compiled callee is not examined: a small-callee site by its
// size). A protected callee of a dispatched call is taken from the
// caller's own class only.
TEST_F(ExcludedCallsTest, ShortCalleesAndProtectedTargetsOfDispatchedCalls) {
  EXPECT_EQ(useFixtureClass("CalleeRules"), recordedJavaOutput("CalleeRules"));
  constexpr uint32_t kBits = MILIST_CANDIDATE | MILIST_ENABLE_INLINING | MILIST_TRIVIAL_CALL | MILIST_USELESS_CALLEE |
                             MILIST_SMALL_CALLEE | MILIST_DIRECT_SMALL;
  constexpr uint32_t kEnabled = MILIST_CANDIDATE | MILIST_ENABLE_INLINING;
  constexpr uint32_t kTrivial = MILIST_CANDIDATE | MILIST_TRIVIAL_CALL;
  constexpr uint32_t kSafe = MB_STACKFRAME_TRAVERSAL_SAFE;
  struct Case {
    bool trivial;   // trivial calls taken (no NTRIVINLINING)
    bool compiled;  // the callee is compiled already
    const char* callee;
    uint32_t bits;
    uint32_t status;  // marks the callee carries after the analysis
  };
  const Case cases[] = {
      {false, true, "count", kEnabled | MILIST_SMALL_CALLEE, 0},
      {true, true, "none", kTrivial, MB_INLINABLE | kSafe},
      {true, true, "count", kTrivial, MB_INLINABLE | kSafe},
      {true, true, "value", kTrivial, MB_INLINABLE | kSafe},
      {true, true, "side", kTrivial, MB_INLINABLE | kSafe},
      {false, true, "side", kEnabled | MILIST_SMALL_CALLEE, 0},
      {false, false, "none", kEnabled | MILIST_USELESS_CALLEE | MILIST_DIRECT_SMALL, MB_USELESS | kSafe},
      {false, false, "count", kEnabled | MILIST_SMALL_CALLEE | MILIST_DIRECT_SMALL, MB_INLINABLE_DIRECTLY | kSafe},
      {false, false, "side", kEnabled | MILIST_SMALL_CALLEE, MB_INLINABLE_DIRECTLY | kSafe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.callee) + (c.trivial ? " trivial" : " NTRIVINLINING") +
                 (c.compiled ? " compiled" : " not compiled"));
    resetOptions();
    parseCompileOpt((std::string(kInliningOn) + (c.trivial ? "" : ";NTRIVINLINING")).c_str());
    FrontEndRun scan(method("calls"));
    ASSERT_EQ(scan.run(), 0);
    const MIilistT* site = siteOf(scan.minfo, c.callee);
    ASSERT_NE(site, nullptr);
    jvm::methodblock* callee = milist_callee_mb(site);
    const uint16_t access = callee->fb.access;
    if (!c.compiled) callee->fb.access &= uint16_t(~jvm::ACC_MACHINE_COMPILED);
    FrontEndRun run(method("calls"));
    const int r = run.run();
    callee->fb.access = access;
    ASSERT_EQ(r, 0);
    site = siteOf(run.minfo, c.callee);
    EXPECT_EQ(site->attr & kBits, c.bits);
    EXPECT_EQ(callee->compile_status & c.status, c.status);
  }
  cb = vm.findClass("CalleeRules$Sized");
  ASSERT_NE(cb, nullptr);
  resetOptions();
  parseCompileOpt(kInliningOn);
  FrontEndRun run(method("both"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_NE(siteOf(run.minfo, "scaled"), nullptr);
  ASSERT_NE(siteOf(run.minfo, "grown"), nullptr);
  EXPECT_EQ(siteOf(run.minfo, "scaled")->attr & MILIST_CANDIDATE, 0u);
  EXPECT_NE(siteOf(run.minfo, "grown")->attr & MILIST_CANDIDATE, 0u);
  // Called directly, a protected method of a superclass stays a candidate,
  // one of java/lang/Object does not: Object counts as no superclass.
  jvm::methodblock* equals = vm.findMethod(vm.findClass("java/lang/Object"), "equals", "(Ljava/lang/Object;)Z");
  ASSERT_NE(equals, nullptr);
  struct Direct {
    bool objectProtected;
    const char* callee;
    bool candidate;
  } const direct[] = {
      {false, "equals", true},
      {true, "equals", false},
      {true, "scaled", true},
  };
  for (const Direct& d : direct) {
    SCOPED_TRACE(std::string(d.callee) + (d.objectProtected ? " (Object's equals protected)" : ""));
    const uint16_t access = equals->fb.access;
    if (d.objectProtected) equals->fb.access = uint16_t((access & ~jvm::ACC_PUBLIC) | jvm::ACC_PROTECTED);
    FrontEndRun same(method("same"));
    const int r = same.run();
    equals->fb.access = access;
    ASSERT_EQ(r, 0);
    ASSERT_NE(siteOf(same.minfo, d.callee), nullptr);
    EXPECT_EQ((siteOf(same.minfo, d.callee)->attr & MILIST_CANDIDATE) != 0, d.candidate);
  }
}

// The pre-resolution's question: which resolved calls it walks into, and
// which of them will need a dispatch check.
TEST_F(ExcludedCallsTest, PreResolutionWalksOnlyCandidateCallees) {
  EXPECT_EQ(useFixtureClass("CalleeRules"), recordedJavaOutput("CalleeRules"));
  jvm::ClassClass* base = vm.findClass("CalleeRules$Base");
  jvm::ClassClass* stream = vm.findClass("java/io/PrintStream");
  ASSERT_NE(base, nullptr);
  ASSERT_NE(stream, nullptr);
  const auto in = [](jvm::ClassClass* k, const char* name) -> jvm::methodblock* {
    for (int i = 0; i < k->methods_count; ++i)
      if (std::string(k->methods[i].fb.name) == name) return &k->methods[i];
    return nullptr;
  };
  jvm::methodblock* calls = method("calls");
  struct Case {
    const char* what;
    jvm::methodblock* callee;
    int op;
    int dispatchedParent;
    const char* extraOptions;
    int answer;
    int dispatched;
  };
  const Case cases[] = {
      {"static call", method("count"), INVOKE_OP_STATIC, 0, "", 1, 0},
      {"static call of an instance method", in(base, "side"), INVOKE_OP_STATIC, 0, "", 0, 0},
      {"unresolved nonvirtual call", in(base, "side"), INVOKE_OP_NONVIRTUAL, 0, "", 0, 1},
      {"virtual call", in(base, "side"), INVOKE_OP_VIRTUAL, 0, "", 1, 1},
      {"virtual call in a dispatched callee", in(base, "side"), INVOKE_OP_VIRTUAL, 1, "", 0, 0},
      {"virtual call with NVINLINING", in(base, "side"), INVOKE_OP_VIRTUAL, 0, ";NVINLINING", 0, 0},
      {"protected target of another class", in(base, "scaled"), INVOKE_OP_VIRTUAL, 0, "", 0, 0},
      {"excluded library method", in(stream, "println"), INVOKE_OP_VIRTUAL, 0, "", 0, 0},
      {"method of Object", in(base, "side"), INVOKE_OP_VIRTUAL_OBJECT_QUICK, 0, "", 0, 1},
      {"with NINLININGWOREC", method("count"), INVOKE_OP_STATIC, 0, ";NINLININGWOREC", 0, 0},
      {"self call", calls, INVOKE_OP_STATIC, 0, ";NINLININGWOREC", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.callee, nullptr);
    resetOptions();
    parseCompileOpt((std::string(kInliningOn) + c.extraOptions).c_str());
    jvm::methodblock* callee = c.callee;
    int dispatched = -1;
    EXPECT_EQ(is_preresolution_candidate(calls, &callee, c.op, c.dispatchedParent, &dispatched), c.answer);
    EXPECT_EQ(dispatched, c.dispatched);
  }
  // The self call left the caller's marks.
  EXPECT_EQ(calls->compile_status & (MB_INLINE_DISABLE | MB_RECURSIVE | MB_INLINABLE),
            MB_INLINE_DISABLE | MB_RECURSIVE);
  mb_clear_compile_status(calls, MB_INLINE_DISABLE | MB_RECURSIVE);
}

// An excluded library method loses "Inlinable " when it gets
// "InlineDisable ".
TEST_F(ExcludedCallsTest, AnExcludedMethodLosesInlinable) {
  jvm::ClassClass* stream = vm.findClass("java/io/PrintStream");
  ASSERT_NE(stream, nullptr);
  jvm::methodblock* println = nullptr;
  for (int i = 0; i < stream->methods_count; ++i)
    if (std::string(stream->methods[i].fb.name) == "println" &&
        std::string(stream->methods[i].fb.signature) == "(Ljava/lang/String;)V")
      println = &stream->methods[i];
  ASSERT_NE(println, nullptr);
  mb_clear_compile_status(println, MB_INLINE_DISABLE);
  mb_set_compile_status(println, MB_INLINABLE);
  EXPECT_EQ(is_inlinable_library_method(println), 0);
  EXPECT_EQ(println->compile_status & (MB_INLINABLE | MB_INLINE_DISABLE), MB_INLINE_DISABLE);
}

TEST(ExcludedCallsRun, TheProgramGivesJavasOutputWithTheCallsKept) {
  const CompiledRun compiled = runCompiled("ExcludedCalls", "6", {{"DARU_COMPILEOPT", kInliningOn}});
  EXPECT_TRUE(compiled.result.matches()) << compiled.result.interpreted << "\n---\n" << compiled.result.compiled;
  EXPECT_EQ(compiled.result.compiled, recordedJavaOutput("ExcludedCalls"));
  for (const char* callee : {"println(Ljava/lang/String;)V", "getMessage()", "indexOf("})
    EXPECT_EQ(compiled.gen.find(std::string(".") + callee + " at bb "), std::string::npos) << callee;
  // The listings name the mark the exclusion left.
  EXPECT_NE(compiled.gen.find("println (Ljava/lang/String;)V {java/io/PrintStream}: Java Method InlineDisable"),
            std::string::npos);
}

}  // namespace

namespace {

using namespace torvane;

class TailCallArgumentsTest : public FrontEndFixtureTest {};

// A tail call becomes the stores of its arguments into the method's own
// parameters and a jump back to the start; a parameter it passes on
// unchanged is left where it is (its value popped).
TEST_F(TailCallArgumentsTest, AParameterPassedOnIsNotStoredAgain) {
  EXPECT_EQ(useFixtureClass("ConstantArguments"), recordedJavaOutput("ConstantArguments"));
  resetOptions();
  parseCompileOpt(kInliningOn);
  FrontEndRun run(method("countBelow"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_TRUE(calledNames(run.minfo).empty());
  std::vector<std::string> jumpBack;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    if (bb->n_code == 0 || Get_OPC(bb->code[bb->n_code - 1]->op) != OPC_GOTO) continue;
    for (int k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      const uint32_t opc = Get_OPC(c->op);
      if (opc == OPC_ISTORE) jumpBack.push_back("istore " + std::to_string(c->local));
      if (opc == OPC_POP) jumpBack.push_back("pop");
    }
  }
  EXPECT_EQ(jumpBack, (std::vector<std::string>{"istore 2", "pop", "istore 0"}));
}

// The program of the callee rules gives Java's output compiled with the
// trivial calls taken and with NTRIVINLINING.
TEST(ExcludedCallsRun, TheCalleeRulesProgramGivesJavasOutput) {
  for (const std::string& options : {std::string(kInliningOn), std::string(kInliningOn) + ";NTRIVINLINING"}) {
    SCOPED_TRACE(options);
    const CompiledRun compiled = runCompiled("CalleeRules", "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(compiled.result.matches()) << compiled.result.interpreted << "\n---\n" << compiled.result.compiled;
    EXPECT_EQ(compiled.result.compiled, recordedJavaOutput("CalleeRules"));
  }
}

}  // namespace
