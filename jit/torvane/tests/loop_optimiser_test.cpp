// The loop optimiser at level 2: the fixture's loops give the results of
// the interpreter and of the installed runtime with the optimiser on and
// off, and the IL trace shows its banners, give-up messages and the first
// version of each candidate loop.
#include "emit_run.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvane_test;

namespace {

// Level 2 with the passes of the phase that are not available switched off
// by their own options (the dataflow option lets loops through the
// bytecode-level driver).
constexpr const char* kLevelTwo =
    "NDATAFLOW;NINLINING;NPRIVATIZE;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK";

std::string javaOutput(const std::string& cls) {
  return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/" + cls + ".txt");
}

// The fixture run compiled at level 2 with the options given.
void expectSameResults(const std::string& options) {
  const CompiledRun run = runCompiled("LoopVersions", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput("LoopVersions"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_EQ(run.gen.find("not available"), std::string::npos) << run.gen.substr(run.gen.rfind("method:", run.gen.find("not available")) , 300);
  const std::set<std::string> compiled = compiledMethods(run.gen, "LoopVersions");
  for (const char* name : {"sum", "scale", "dot", "matrix", "prefix", "shiftLeft", "withCalls", "overrun", "guarded"})
    EXPECT_TRUE(compiled.count(name)) << name;
}

}  // namespace

// One option set per test: a process that makes many machines loses its
// environment on a later first compile.
TEST(LoopOptimiserRun, LevelTwoWithTheLoopOptimiserGivesTheRuntimesResults) { expectSameResults(kLevelTwo); }

TEST(LoopOptimiserRun, LevelTwoWithoutLoopVersioningGivesTheSameResults) {
  expectSameResults(std::string(kLevelTwo) + ";NLOOPVERSIONING");
}

TEST(LoopOptimiserRun, LevelTwoWithTheOptimiserSwitchedOffByItsOwnOptionGivesTheSameResults) {
  expectSameResults(std::string(kLevelTwo) + ";NLOPT2");
}

// Loops whose tests before them choose the copy without checks: counted
// loops over arrays entering the loop (one and two arrays, a start other
// than 0, a shifted store, a nest, a second read after one or two stores into
// arrays that may be the same, arrays read through a static and a field),
// each also run past its array's end,
// with a negative start and with a null array, where the checked copy
// throws where the runtime does and keeps what was written before; a loop
// with a call and one catching its exceptions stay as they are.
void expectCheckedLoopResults(const std::string& options) {
  const CompiledRun run = runCompiled("CheckedLoops", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput("CheckedLoops"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "CheckedLoops");
  for (const char* name : {"total", "doubled", "weighted", "shifted", "grid", "reread", "rereadTwice", "sharedTotal", "held"})
    EXPECT_TRUE(compiled.count(name)) << name;
}

TEST(LoopOptimiserRun, CheckedLoopsGiveTheRuntimesResults) { expectCheckedLoopResults(kLevelTwo); }

TEST(LoopOptimiserRun, CheckedLoopsGiveTheSameResultsWithoutLoopVersioning) {
  expectCheckedLoopResults(std::string(kLevelTwo) + ";NLOOPVERSIONING");
}

TEST(LoopOptimiserRun, CheckedLoopsGiveTheSameResultsWithTheLaunchersOptions) {
  expectCheckedLoopResults("NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN");
}

// The other fixture programs with loops, each beside the interpreter with
// the loop optimiser on: every loop shape the loop structure makes (nests,
// siblings, deep nests, try ranges inside loops, field and array loops)
// gets through the graph construction or is given up cleanly.
void expectOtherProgramsKeepTheirResults(const std::string& options) {
  for (const char* cls : {"Loops", "ArrayCode", "BranchCode", "LongCode", "FieldLoops", "ArrayChecks", "TryCode",
                          "FloatCode", "Switches", "LoopVersions", "CheckedLoops"}) {
    SCOPED_TRACE(cls);
    const CompiledRun run = runCompiled(cls, "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos) << cls;
  }
}

TEST(LoopOptimiserRun, TheOtherLoopProgramsKeepTheirResults) { expectOtherProgramsKeepTheirResults(kLevelTwo); }

// The same with the nests kept whole, so that versions hold nested
// intervals and short inner loops are simplified.
TEST(LoopOptimiserRun, TheOtherLoopProgramsKeepTheirResultsWithWholeNests) {
  expectOtherProgramsKeepTheirResults(std::string(kLevelTwo) + ";NDUPLPCNTR");
}

namespace {

// The IL trace of the fixture's methods of the name given (the dump and
// the give-up messages go there), at level 2 with any further settings.
struct TracedRun {
  CompiledRun run;
  std::string il;
  std::string out;  // the standard output of the compiler
};
TracedRun tracedIn(const char* cls, const char* method, const std::string& options = kLevelTwo,
                   const std::vector<std::pair<const char*, std::string>>& more = {}) {
  TempDir dir;
  std::vector<std::pair<const char*, std::string>> settings = {{"DARU_COMPILEOPT", options},
                                                               {"DARU_ILFILE", dir.file("il.txt")},
                                                               {"DARU_FILECBNAME", cls},
                                                               {"DARU_FILEMBNAME", method}};
  settings.insert(settings.end(), more.begin(), more.end());
  testing::internal::CaptureStdout();
  TracedRun t{runCompiled(cls, "6", settings), "", ""};
  t.out = testing::internal::GetCapturedStdout();
  t.il = readText(dir.file("il.txt"));
  return t;
}

TracedRun traced(const char* method, const std::string& options = kLevelTwo,
                 const std::vector<std::pair<const char*, std::string>>& more = {}) {
  return tracedIn("LoopVersions", method, options, more);
}

std::string repeated(const char* word, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += word;
  return text;
}

// The first version of sum's loop: the entry node, the preheader, the body
// and the test block (closing the loop by the back edge 2 -> 1, its second
// successor), the exit node leaving to the block after the loop, with their
// dominators and post-dominators (none for the exit node, whose only
// successor leaves the region); the one interval with its latch, exit and
// pad; each block's quadruples with the array access marked, the call-like
// and control-transfer quadruples as statements of their own. The header
// merges the sum and the counter (the value over the back edge, from the
// latch, loop-carried; the one from before the loop an external
// definition); the reused temporaries get anti and output links; each
// block's checks, array access and jump are chained to its side-effect
// node; the sum, live after the loop, feeds an external use.
constexpr const char* kSumVersion = R"(mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm Lopt2 Version Info 0 (Linfo = 0) mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
method:	LoopVersions.sum([I)I
entry:	0
exits:	[ 4]
term:	5
pdg_nodes:
       [  0] cf 3a pdom 3
         11(  27) -C--- [OPC_EXTSEFF                                 ]
       [  3] cf 1a dom 0 pdom 1
          4(  15) ----- [OPC_OTHERS                                  ]
         10(  26) -C--- [OPC_EXTSEFF                                 ]
 [  0] [  1] cf 2a dom 3 pdom 2
          6(  17) ----- [OPC_MERGE           , LI1  , LI1  , LI1     ] 8(0)* 19(1)
           (  18) ----- [OPC_MERGE           , LI2  , LI2  , LI2     ] 9(0)* 20(1)
          0(   0) ----- [OPC_ILOAD           , LI3  , LI1            ] 17(0)
           (   1) ----- [OPC_ALOAD           , LO4  , LO7            ] 21(0)
           (   2) ----- [OPC_ILOAD           , LI5  , LI2            ] 18(0)
           (   3) E---- [OPC_NULLCHECK       , LO4                   ] 1(0)
           (   4) ----- [OPC_ARRAYLENGTH     , LI6  , LO4            ] 1(0)
           (   5) E---- [OPC_SIZECHECK       , LI5  , LI6            ] 2(0) 4(1) seff 3
           (   6) --A-- [OPC_IALOAD-I        , LI4  , LO4  , LI5     ] a4(0) a3(0) o1 1(0) 2(1) seff 5
           (   7) ----- [OPC_IOP2 (+)        , LI3  , LI3  , LI4     ] o0 0(0) 6(1)
           (   8) ----- [OPC_ISTORE          , LI1  , LI3            ] a0(0) o17 7(0)
           (   9) ----- [OPC_IOP2 (+)        , LI2  , LI2  , PI1     ] a2(0) o18 18(0)
          1(  10) -C--- [OPC_GOTO                                    ] seff 6
          9(  25) -C--- [OPC_EXTSEFF                                 ] seff 10
 [  0] [  2] cf 4a 1b* dom 1 pdom 4
          2(  11) ----- [OPC_ILOAD           , LI3  , LI2            ] 9(0)
           (  12) ----- [OPC_ALOAD           , LO4  , LO7            ] 21(0)
           (  13) ----- [OPC_ARRAYLENGTH     , LI4  , LO4            ] o12 12(0)
          3(  14) -C--- [OPC_ICMP2 (<)       , LI3  , LI4            ] 11(0) 13(1)
          8(  24) -C--- [OPC_EXTSEFF                                 ] seff 14
       [  4] cf BB(8)a dom 2
          5(  16) ----- [OPC_OTHERS                                  ]
          7(  23) -C--- [OPC_EXTSEFF                                 ]
ext_dag_nodes:
           (  19) ----- [OPC_EXTDEF          , LI1                   ]
           (  20) ----- [OPC_EXTDEF          , LI2                   ]
           (  21) ----- [OPC_EXTDEF          , LO7                   ]
           (  22) ----- [OPC_EXTUSE          , LI1                   ] 8(0)
intervals:
 [  0( 0)] ent 1 hdr 1 lat 2 exit 2 entry_pad 3 scc [ 1 2]
cfgn_rpo: 0 3 1 2 4
)";

// The loop variables of sum's loop: the nodes of the loop whose values do
// not vary in it (the array reference, its length), and the counter, local
// 2, entering the loop from outside and stepping by 1; the exit test
// compares it with the length loaded in the loop, which is no bound.
constexpr const char* kSumLoopVariables =
    "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Loop Variable Detection oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n"
    " dagn 1 : level 0 -> src_level 2\n"
    " dagn 4 : level 0 -> src_level 2\n"
    " dagn 12 : level 0 -> src_level 2\n"
    " dagn 13 : level 0 -> src_level 2\n"
    "loop_variable:\n"
    " [  0] [(  2) MI-] def 18 ini 20 upd 9 ini_v v2(20) strd_v 1\n";

// Its one array access: the element of the array entering the loop (the
// external definition 21 of the argument; the loop reads it through the
// copy of node 1) at the counter's merged value, guarded by the size check
// node 5.
constexpr const char* kSumArrayAccesses =
    "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Array Access Detection oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n"
    "aaaaaaaaaaaaaaaaaaa Array Access Graph (base = v7(21)) aaaaaaaaaaaaaaaaaaa\n"
    "array_access_info:\n"
    " [  0( 1) IR-----] base v7(21) acc [ 6] sz [ 5] idx [v2(18)] scst 0 bcst 0 gain 0\n"
    "array_access_link:\n"
    "virtual_node:\n";

}  // namespace

// A candidate loop: the pass's opening banner, the loop's banner, the graph
// banner and the dump of its first version, its loop variables and array
// accesses, the copy that becomes the fallback version, the code motion
// (nothing to move without an iteration count), size-check elimination
// (the bound, the array's length, is read in the loop, so no range is
// known before it),
// strength reduction, value commoning and the statement ordering; then each
// version under the code generation banner (the optimised one with its
// nodes in their new order), the one test, always true, that leaves only
// the optimised version, and the success banner.
TEST(LoopOptimiserTrace, ACandidateLoopIsDumpedAndRegenerated) {
  const TracedRun t = traced("sum");
  EXPECT_TRUE(t.run.result.matches());
  const std::string dump = kSumVersion + std::string(117, 'm') + "\n";
  const std::string expected = repeated("LOPT2", 22) + "\n" + repeated("lopt2", 22) + "\n" + repeated("ox", 20) +
                               " Lopt2 PDG Generation " + repeated("ox", 20) + "\n" + dump + kSumLoopVariables + kSumArrayAccesses +
                               repeated("ox", 18) + " Generating New Version " + repeated("ox", 18) +
                               "\n\torig:  0\n\tnew:   1\n" + repeated("ox", 20) +
                               " Lopt2 Unused Inductive Code Motion " + repeated("ox", 20) + "\n" + repeated("ox", 20) +
                               " Lopt2 Size Check Elimination " + repeated("ox", 20) + "\n" + repeated("ox", 20) +
                               " Lopt2 Strength Reduction " + repeated("ox", 20) + "\n" + repeated("ox", 20) +
                               " Lopt2 Very Very Simple Value Commoning " + repeated("ox", 20) + "\n" + repeated("ox", 20) +
                               " Lopt2 Reorder DAG nodes " + repeated("ox", 20) + "\n";
  const size_t at = t.il.find(expected);
  ASSERT_NE(at, std::string::npos) << t.il.substr(t.il.find("LOPT2"), 4000);
  const std::string generation = repeated("ox", 20) + " Lopt2 Versioned Code Generation " + repeated("ox", 20) + "\n";
  const std::string info = repeated("m", 38) + " Lopt2 Version Info ";
  size_t next = at;
  for (const char* version : {"0 (Linfo = 0)", "1 (Linfo = 0)"}) {
    next = t.il.find(generation + info + version, next);
    ASSERT_NE(next, std::string::npos) << version;
  }
  // The array length read only by the size check waits for it, and the
  // optimised body is listed in its new order.
  EXPECT_NE(t.il.find("  --> delaying generation of dagn 4 as a memory operand...\n", at), std::string::npos);
  EXPECT_NE(t.il.find("           (   4) ----- [OPC_ARRAYLENGTH     , LI12 , LO10           ] 1(0)\n"
                      "           (   5) E---- [OPC_SIZECHECK       , LI11 , LI12           ] 2(0) 4(1) seff 3\n",
                      at),
            std::string::npos);
  const std::string tests =
      repeated("v", 45) + " Lopt2 Versioning Test " + repeated("v", 45) + "\n [  0] T vi0 F vi1 *true*\n";
  const size_t testsAt = t.il.find(tests, next);
  ASSERT_NE(testsAt, std::string::npos);
  EXPECT_NE(t.il.find(repeated("LOPT2", 11) + " (SUCCESSED) " + repeated("LOPT2", 10) + "\n", testsAt),
            std::string::npos);
  EXPECT_EQ(t.il.find("is not optimised"), std::string::npos);
}

// The give-up rules of the driver, each with its message (calls, the size
// of a loop and of one block, a loop that is not one clean nest); none of
// them writes a graph.
TEST(LoopOptimiserTrace, LoopsThatAreNotCandidatesAreGivenUpWithTheirMessage) {
  struct Case {
    const char* cls;
    const char* method;
    const char* message;
  };
  for (const Case& c :
       {Case{"LoopVersions", "withCalls", "linfo 0 contains invocation cattrs. I give up...\n"},
        Case{"LoopVersions", "main", "linfo 7 contains more than 400 (884) cattrs. I give up...\n"},
        Case{"ArrayCode", "main", "a bb in linfo 0 contains more than 200 (229) cattrs. I give up...\n"},
        Case{"Loops", "siblings", "linfo 0 is invalid. I give up...\n"}}) {
    SCOPED_TRACE(c.method);
    const TracedRun t = tracedIn(c.cls, c.method);
    EXPECT_TRUE(t.run.result.matches());
    const size_t at = t.il.find(c.message);
    ASSERT_NE(at, std::string::npos) << t.il.substr(t.il.find("LOPT2"), 3000);
    EXPECT_EQ(t.il.rfind(repeated("LOPT2", 22) + "\n", at), t.il.find(repeated("LOPT2", 22) + "\n"));
  }
  // The message on the size of a loop is also written on the standard
  // error, trace or no trace; the program's output never has it.
  const TracedRun big = traced("main");
  EXPECT_NE(big.run.err.find("linfo 7 contains more than 400 (884) cattrs. I give up...\n"), std::string::npos);
  EXPECT_EQ(big.out.find("I give up"), std::string::npos);
}

// Give-up messages need a debug level of 0 or more (and the BASE status,
// which every status setting keeps); the banners do not.
TEST(LoopOptimiserTrace, GiveUpMessagesNeedADebugLevelOfZeroOrMore) {
  const TracedRun t = traced("withCalls", kLevelTwo, {{"DARU_DEBUGLEVEL", "-1"}});
  EXPECT_TRUE(t.run.result.matches());
  EXPECT_EQ(t.il.find("I give up"), std::string::npos);
  EXPECT_NE(t.il.find(repeated("LOPT2", 11) + " (SUCCESSED) "), std::string::npos);
}

// Switched off by either option the pass writes nothing at all; stopped for
// a method by the skip level it says so on the standard output and reports
// success without looking at the loops.
TEST(LoopOptimiserTrace, TheOptionsAndTheStopLevelKeepThePassOut) {
  for (const char* off : {";NLOPT2", ";NLOOPVERSIONING"}) {
    const TracedRun t = traced("sum", kLevelTwo + std::string(off));
    EXPECT_TRUE(t.run.result.matches());
    EXPECT_EQ(t.il.find("LOPT2"), std::string::npos) << off;
  }
  const TracedRun stopped = traced("sum", kLevelTwo, {{"DARU_SKIPSUBOPT", "NLOPT2"}, {"DARU_SKIPMBNAME", "sum"}});
  EXPECT_TRUE(stopped.run.result.matches());
  EXPECT_NE(stopped.out.find("Stopped LOPT2 for [LoopVersions][sum]\n"), std::string::npos) << stopped.out;
  EXPECT_EQ(stopped.il.find("Lopt2 Version Info"), std::string::npos);
  EXPECT_NE(stopped.il.find(repeated("LOPT2", 11) + " (SUCCESSED) "), std::string::npos);
}

// Counted loops: a counter from its entry value by 1 while below a bound
// that enters the loop (an argument's copy), or down by 2 while not below
// 0, gets its compare, condition and final value; a loop whose bound is
// loaded inside the loop (the array's length) gets none.
TEST(LoopOptimiserTrace, CountedLoopsGetTheirLoopVariablesAndBounds) {
  struct Case {
    const char* method;
    const char* line;
  };
  for (const Case& c :
       {Case{"copyBytes", " [  0] [(  3) MIL] def 22 ini 23 upd 15 cmp 19 (<) ini_v v3(23) fin_v v11(26) strd_v 1\n"},
        Case{"dot", " [  0] [(  5) MIL] def 24 ini 27 upd 16 cmp 20 (<) ini_v v5(27) fin_v v15(30) strd_v 1\n"},
        Case{"countDown", " [  0] [(  2) MIL] def 18 ini 20 upd 11 cmp 14 (>=) ini_v v2(20) fin_v 0 strd_v - 2\n"},
        Case{"scale", " [  0] [(  2) MI-] def 21 ini 22 upd 13 ini_v v2(22) strd_v 1\n"}}) {
    SCOPED_TRACE(c.method);
    const TracedRun t = traced(c.method);
    EXPECT_TRUE(t.run.result.matches());
    const size_t at = t.il.find("loop_variable:\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(t.il.substr(at + 15, strlen(c.line)), c.line);
  }
}

// Array accesses: a two-dimensional access is one access of two dimensions,
// each dimension with its size check (the row read for the inner loop's
// bound is an access of its own); a store is marked as one; an array that
// enters the loop is the base of every access to it, though the quadruples
// copy its reference before each use, so the read at i + 1 and the store at
// i in shiftLeft are linked one element apart.
TEST(LoopOptimiserTrace, ArrayAccessesGetTheirDimensionsAndSizeChecks) {
  struct Case {
    const char* method;
    std::vector<const char*> lines;
  };
  for (const Case& c : {Case{"matrix", {" [  0( 1) AR-----] base v8(35) acc [ 6] sz [ 5] idx [v2(33)] scst 0 bcst 0 gain 0\n",
                                        " [  1( 2) IR-----] base v8(35) acc [ 15 20] sz [ 14 19] idx [v2(33), v3(31)] scst 0 bcst 0 gain 0\n"}},
                        Case{"shiftLeft", {" [  1( 1) IW-----] base v7(25) acc [ 12] sz [ 11] idx [v1(23)] scst 0 bcst 0 gain 0 link [ 0]\n",
                                           " [  0( 1) IR-----] base v7(25) acc [ 9] sz [ 8] idx [v1(23) + 1] scst 0 bcst 0 gain 0 link [ 0]\n",
                                           " [  0 ---] (  1) -> (  0) dist [1]\n"}},
                        Case{"copyBytes", {" [  0( 1) BR-----] base v9(24) acc [ 7] sz [ 6] idx [v3(22)] scst 0 bcst 0 gain 0\n",
                                           " [  1( 1) BW-----] base v10(25) acc [ 14] sz [ 13] idx [v3(22)] scst 0 bcst 0 gain 0\n"}}}) {
    SCOPED_TRACE(c.method);
    const TracedRun t = traced(c.method);
    EXPECT_TRUE(t.run.result.matches());
    const size_t at = t.il.find("Lopt2 Array Access Detection");
    ASSERT_NE(at, std::string::npos);
    for (const char* line : c.lines) EXPECT_NE(t.il.find(line, at), std::string::npos) << line;
  }
}

// A method without loops: liveness runs, and the pass writes its opening
// and success banners and nothing between them.
TEST(LoopOptimiserTrace, AMethodWithoutLoopsGetsOnlyTheBanners) {
  const TracedRun t = traced("twice");
  EXPECT_TRUE(t.run.result.matches());
  const std::string banners = repeated("LOPT2", 22) + "\n" + repeated("LOPT2", 11) + " (SUCCESSED) " +
                              repeated("LOPT2", 10) + "\n";
  EXPECT_NE(t.il.find(banners), std::string::npos) << t.il;
}

// A nest kept whole (no loop transformation) whose inner loop runs three
// times around one straight block: the analysed version gets three copies
// of the block in place of the inner loop, its analyses rebuilt (the outer
// loop now the innermost, with the three copies' accesses of one array,
// linked to each other); with the
// loop transformation the inner loop alone is the region, its counter
// enters from outside, and nothing is simplified. The program's results
// stay.
TEST(LoopOptimiserTrace, AShortInnerLoopIsSimplifiedInTheAnalysedVersion) {
  const TracedRun nest = traced("unrolled", std::string(kLevelTwo) + ";NDUPLPCNTR");
  EXPECT_TRUE(nest.run.result.matches());
  const std::string copies = "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox We WILL Simplify!! We WILL Simplify!! "
                             "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\norig : 3 ->\n\t[iter   0] 6\n\t[iter   1] 7\n"
                             "\t[iter   2] 8\noxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Re-generation of CFG information "
                             "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\n";
  const size_t at = nest.il.find(copies);
  ASSERT_NE(at, std::string::npos) << nest.il.substr(nest.il.find("LOPT2"), 6000);
  for (const char* access : {" [  1( 1) IR-----] base v8(30) acc [ 47] sz [ 46] idx [v2(27)] scst 0 bcst 0 gain 0 link [ 2 1]\n",
                             " [  2( 1) IR-----] base v8(30) acc [ 65] sz [ 64] idx [v2(27)] scst 0 bcst 0 gain 0 link [ 2 0]\n",
                             " [  3( 1) IR-----] base v8(30) acc [ 83] sz [ 82] idx [v2(27)] scst 0 bcst 0 gain 0 link [ 1 0]\n"})
    EXPECT_NE(nest.il.find(access, at), std::string::npos) << access;
  const TracedRun inner = traced("unrolled");
  EXPECT_TRUE(inner.run.result.matches());
  EXPECT_EQ(inner.il.find("We WILL Simplify!!"), std::string::npos);
  EXPECT_NE(inner.il.find(" [  0] [(  3) MIL] def 18 ini 21 upd 11 cmp 14 (<) ini_v v3(21) fin_v 3 strd_v 1\n"),
            std::string::npos);
}

// A variable stepped by 3 in a counted loop and read only after it: its
// final value is derived from the count (at least one round, since the
// exit test runs once whenever the loop is entered), and the code motion
// computes it once before the loop in place of every iteration's step.
TEST(LoopOptimiserTrace, AVariableReadOnlyAfterTheLoopIsComputedBeforeIt) {
  const TracedRun t = traced("stepped");
  EXPECT_TRUE(t.run.result.matches());
  const std::string k = " [  0] [(  1) MIL] def 8 ini 10 upd 0 ini_v v1(10) fin_v v1(10) + * (3, .max. (1, - v2(11) + v5(12))) "
                        "strd_v 3\n";
  const std::string motion = "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox Lopt2 Unused Inductive Code Motion "
                             "oxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxox\nn_iter : .max. (1, - v2(11) + v5(12))\n" + k;
  EXPECT_NE(t.il.find("loop_variable:\n" + k + " [  0] [(  2) MIL] def 9 ini 11 upd 1 cmp 5 (<) ini_v v2(11) fin_v "
                      "v5(12) strd_v 1\n"),
            std::string::npos);
  EXPECT_NE(t.il.find(motion), std::string::npos) << t.il.substr(t.il.find("Lopt2 Loop Variable"), 3000);
}

// A loop over two arrays that enter it, counted up to an argument: its
// chain of tests checks each array for null and the smallest and largest
// index against 0 and its length before the loop, every failing edge to
// the copy that keeps its checks (version 1); the version the chain ends
// in (version 0) has neither size nor null checks left. The grid's inner
// loop also loads the row once before the loop and tests it; a second read
// of an element after a store into another array takes the first read's
// value once a test has shown the two arrays differ.
TEST(LoopOptimiserTrace, ATestedLoopGetsItsChainOfTestsAndACopyWithoutChecks) {
  struct Case {
    const char* method;
    std::vector<const char*> tests;
  };
  for (const Case& c :
       {Case{"doubled",
             {" [  0] T vt1 F vi1 *vnull* base v9 def v9(23)\n",
              " [  1] T vt2 F vi1 *idx* base v9 test [ <v3(22), .max. (v11(25) - 1, v3(22))>]\n",
              " [  2] T vt3 F vi1 *vnull* base v10 def v10(24)\n",
              " [  3] T vi0 F vi1 *idx* base v10 test [ <v3(22), .max. (v11(25) - 1, v3(22))>]\n"}},
        Case{"grid",
             {" [  0] T vt1 F vi1 *vnull* base v10 def v10(30)\n", " [  1] T vt2 F vi1 *idx* base v10 test [ <v4(28), v4(28)>]\n",
              " [  2] T vt3 F vi1 *anull* base v10 cache [ v4(28)(v14)]\n",
              " [  3] T vi0 F vi1 *idx* base v14 test [ <v5(29), .max. (v5(29), v12(32) - 1)>]\n"}},
        Case{"reread",
             {" [  0] T vt1 F vi1 *vnull* base v9 def v9(35)\n",
              " [  1] T vt2 F vi1 *idx* base v9 test [ <v4(34), .max. (v4(34), v11(37) - 1)>]\n",
              " [  2] T vt3 F vi1 *vnull* base v10 def v10(36)\n",
              " [  3] T vt4 F vi1 *idx* base v10 test [ <v4(34), .max. (v4(34), v11(37) - 1)>]\n",
              " [  4] T vi0 F vi1 *alias* base v9 test [ v10]\n"}},
        // Two stores between the reads: each store's array gets its own test.
        Case{"rereadTwice",
             {" [  0] T vt1 F vi1 *vnull* base v0 def v0(44)\n",
              " [  1] T vt2 F vi1 *idx* base v0 test [ <v5(49), .max. (v3(47) - 1, v5(49))>]\n",
              " [  2] T vt3 F vi1 *vnull* base v1 def v1(45)\n",
              " [  3] T vt4 F vi1 *idx* base v1 test [ <v5(49), .max. (v3(47) - 1, v5(49))>]\n",
              " [  4] T vt5 F vi1 *vnull* base v2 def v2(46)\n",
              " [  5] T vt6 F vi1 *idx* base v2 test [ <v5(49), .max. (v3(47) - 1, v5(49))>]\n",
              " [  6] T vt7 F vi1 *alias* base v0 test [ v2]\n",
              " [  7] T vi0 F vi1 *alias* base v0 test [ v1]\n"}}}) {
    SCOPED_TRACE(c.method);
    const TracedRun t = tracedIn("CheckedLoops", c.method);
    EXPECT_TRUE(t.run.result.matches());
    const std::string banner = repeated("v", 45) + " Lopt2 Versioning Test " + repeated("v", 45) + "\n";
    std::string chain = banner;
    for (const char* line : c.tests) chain += line;
    const size_t tests = t.il.find(chain);
    ASSERT_NE(tests, std::string::npos) << t.il.substr(t.il.find(banner) == std::string::npos ? 0 : t.il.find(banner), 800);
    const std::string generation = repeated("ox", 20) + " Lopt2 Versioned Code Generation " + repeated("ox", 20) + "\n";
    const size_t fast = t.il.rfind(generation + repeated("m", 38) + " Lopt2 Version Info 0", tests);
    const size_t checked = t.il.rfind(generation + repeated("m", 38) + " Lopt2 Version Info 1", tests);
    ASSERT_NE(fast, std::string::npos);
    ASSERT_NE(checked, std::string::npos);
    ASSERT_LT(fast, checked);
    const std::string fastDump = t.il.substr(fast, checked - fast), checkedDump = t.il.substr(checked, tests - checked);
    EXPECT_EQ(occurrences(fastDump, "OPC_SIZECHECK "), 0u) << fastDump;
    EXPECT_EQ(occurrences(fastDump, "OPC_NULLCHECK "), 0u) << fastDump;
    EXPECT_GE(occurrences(checkedDump, "OPC_SIZECHECK "), 1u) << checkedDump;
    EXPECT_EQ(t.il.find("is not optimised"), std::string::npos);
  }
}

// Two boolean negations in a row cancel where their users can read the
// first one's input in their place; a value also read after the loop keeps
// its negations (the code after the loop reads the last one's local), and
// both methods compile at this level and give the interpreter's results.
TEST(LoopOptimiserTrace, NegationPairsCancelOnlyWhereEveryUserCanReadTheirInput) {
  struct Case {
    const char* method;
    bool cancelled;
  };
  for (const Case& c : {Case{"negations", true}, Case{"negationsAfter", false}}) {
    SCOPED_TRACE(c.method);
    const TracedRun t = traced(c.method, "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN");
    EXPECT_TRUE(t.run.result.matches()) << t.run.result.interpreted << "\n---\n" << t.run.result.compiled;
    EXPECT_EQ(t.run.result.compiled, javaOutput("LoopVersions"));
    EXPECT_EQ(t.il.find(" is meaningless\n") != std::string::npos, c.cancelled);
    EXPECT_EQ(t.run.err.find(std::string("LoopVersions/") + c.method + " with opt=1"), std::string::npos) << t.run.err;
    EXPECT_NE(t.il.find(repeated("LOPT2", 11) + " (SUCCESSED) "), std::string::npos);
  }
}

// A store to the element between two reads of it, through the loop's copy
// of the same array: the store's array is the graph's base, so the second
// read is not commoned with the first (a read pair with nothing between,
// as in squares, is).
TEST(LoopOptimiserTrace, AStoreThroughACopyOfTheSameArrayKeepsTheSecondRead) {
  const TracedRun t = traced("rewritten");
  EXPECT_TRUE(t.run.result.matches());
  const size_t at = t.il.find("Lopt2 Very Very Simple Value Commoning");
  ASSERT_NE(at, std::string::npos);
  const size_t end = t.il.find("Lopt2 Reorder DAG nodes", at);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(t.il.substr(at, end - at).find("] ("), std::string::npos) << t.il.substr(at, end - at);
  EXPECT_NE(t.il.find(repeated("LOPT2", 11) + " (SUCCESSED) "), std::string::npos);
}
