// Invocations that start in the interpreter and move into compiled code at
// a loop's backward jump: main and methods entered once, from the
// interpreter or from compiled code, with the machine's mixed mode on (a method is compiled at its second call; an invocation
// asks for compiled code after 50 backward jumps).
#include "emit_run.h"
#include "standins/jvmrun/compileoptions.h"

namespace torvane_test {
namespace {

constexpr uint32_t kLoopJumps = 50;

int attachMixed(jvm::Vm& vm, jvm::methodblock* mb, const jit_harness::compile_request& request) {
  vm.setMixedMode(1, kLoopJumps);
  return attachOnly(vm, mb, request);
}

std::string javaOutput(const char* name) { return readText(std::string(FRONTEND_EXPECTED_DIR) + "/" + name + ".txt"); }

// The methods whose invocation moved into compiled code, from the run-time
// trace.
std::set<std::string> transferred(const std::string& debug) {
  std::set<std::string> names;
  const std::string head = "mmiGenerateJitFrame: MMI(";
  for (size_t at = debug.find(head); at != std::string::npos; at = debug.find(head, at + 1)) {
    const size_t start = at + head.size();
    const std::string line = debug.substr(start, debug.find('\n', start) - start);
    if (line.find(") nlocals=") == std::string::npos) continue;
    names.insert(line.substr(0, line.find('(')));
  }
  return names;
}

// The debug trace holds the code trace too.
struct TransferRun {
  CompiledRun run;
  std::string debug;
};

TransferRun runMixed(const std::string& options, const char* processor = "6") {
  TempDir dir;
  TransferRun t{runCompiled("Transfers", processor,
                            {{"DARU_COMPILEOPT", options},
                             {"DARU_DEBUGFILE", dir.file("debug.txt")},
                             {"DARU_DEBUGLEVEL", "20"}},
                            &attachMixed),
                {}};
  t.debug = readText(dir.file("debug.txt"));
  return t;
}

const char* const kTransferred[] = {
    "Transfers.main",       "Transfers.arguments", "Transfers.nestedLoops",    "Transfers.insideTry",
    "Transfers.outsideTry", "Transfers.escapes",   "Transfers.lockedStatic",   "Transfers.lockedInstance",
    "Transfers.lockedThrows", "Transfers.aliased",   "Transfers.splitSlots"};

// Methods whose first invocation a compiled frame makes: their transfer
// lays the compiled frame over that call.
const char* const kFromCompiled[] = {"spread",        "lockedCounter", "throwsAfter",
                                     "catchesInside", "lockedDivides", "staticLocked"};

std::string levelZeroWithTransfer() {
  std::string options = kLevelZero;
  options.erase(options.find("NMMI2JIT;"), 9);
  return options;
}

struct TransferCase {
  const char* processor;
  std::string options;
};

// Level 0 on each processor model, level 2 with its passes, and level 2
// with the scheduler: one machine pair per test process.
std::vector<TransferCase> transferCases() {
  return {{"4", levelZeroWithTransfer()},
          {"5", levelZeroWithTransfer()},
          {"6", levelZeroWithTransfer()},
          {"6", "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NBUILTIN"},
          {"5", "NINLINING;NBBDFSSORT;NPSEUDOOP;NBUILTIN"}};
}

class TransferRunOn : public ::testing::TestWithParam<int> {};

// The same output as the interpreter and java, every loop of the fixture
// continued in compiled code (for the interpreter's callers and for the
// compiled ones), and the compile listing with each method's transfer
// entry and descriptor.
TEST_P(TransferRunOn, LoopsMoveIntoCompiledCodeWithTheirLocals) {
  const TransferCase c = transferCases()[size_t(GetParam())];
  SCOPED_TRACE(std::string(c.processor) + " " + c.options);
  const TransferRun t = runMixed(c.options, c.processor);
  EXPECT_TRUE(t.run.result.matches()) << t.run.result.interpreted << "\n---\n" << t.run.result.compiled;
  EXPECT_EQ(t.run.result.compiled, javaOutput("Transfers"));
  const std::set<std::string> moved = transferred(t.debug);
  for (const char* name : kTransferred) EXPECT_TRUE(moved.count(name)) << name;
  EXPECT_EQ(occurrences(t.debug, "mmiGenerateJitFrame: JIT calls MMI\n"), std::size(kFromCompiled));
  for (const char* name : kFromCompiled)
    EXPECT_NE(t.debug.find(std::string("MMI2JIT MB Transfers.") + name + "("), std::string::npos) << name;
  // The emitting pass of each method traces its transfer entry.
  const size_t withTransfer = std::size(kTransferred) + std::size(kFromCompiled);
  EXPECT_EQ(occurrences(t.debug, "========== MMI TRANSFER BB LINKAGE SECTION ========="), withTransfer);
  // Each entry's copy of the original locals opens and closes its section,
  // with a shrink table and without one.
  EXPECT_EQ(occurrences(t.debug, "===== GEN COPY DATA FOR ORIGINAL LOCAL =====\n"), withTransfer);
  EXPECT_EQ(occurrences(t.debug, "===== END ==================================\n"), withTransfer);
  EXPECT_GE(occurrences(t.debug, "MMI2JIT MB Transfers."), withTransfer);
}

INSTANTIATE_TEST_SUITE_P(OptionSets, TransferRunOn, ::testing::Range(0, 5));

// With NMMI2JIT every transfer request is refused: the loops stay in the
// interpreter, the methods are compiled at their next call, and the output
// is unchanged.
TEST(TransferRun, RefusedWithTheOptionOff) {
  const TransferRun t = runMixed(kLevelZero);
  EXPECT_TRUE(t.run.result.matches()) << t.run.result.compiled;
  EXPECT_EQ(t.run.result.compiled, javaOutput("Transfers"));
  EXPECT_TRUE(transferred(t.debug).empty());
  EXPECT_EQ(t.debug.find("MMI TRANSFER"), std::string::npos);
}

// The loop optimiser puts an inner loop's count into its entry, the block
// where the interpreter enters at the inner loop's backward jump (after 50
// jumps, midway through a pass of the inner loop): the count there uses the
// interpreter's counter, never the 0 stored before the loop.
TEST(TransferRun, AMovedInnerLoopCountsFromTheInterpretersCounter) {
  TempDir dir;
  const CompiledRun run = runCompiled("TransferSums", "6",
                                      {{"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN"},
                                       {"DARU_DEBUGFILE", dir.file("debug.txt")},
                                       {"DARU_DEBUGLEVEL", "20"}},
                                      &attachMixed);
  const std::string debug = readText(dir.file("debug.txt"));
  EXPECT_EQ(run.result.compiled, "78\n91\n");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted;
  EXPECT_TRUE(transferred(debug).count("TransferSums.triangle"));
  EXPECT_NE(debug.find("Lopt2 Unused Inductive Code Motion"), std::string::npos);
}

// A transfer request that finds its method compiled by another thread
// while it waited for the compile lock, without a transfer point there, is
// declined: the method stays compiled, the first call goes on interpreted
// and the second in the compiled code. The fixture's threads make the
// order likely, not certain: three runs.
TEST(TransferRun, ARequestForAMethodCompiledMeanwhileIsDeclined) {
  for (int k = 0; k < 3; ++k) {
    const CompiledRun run = runCompiled("RacingTransfers", "6",
                                        {{"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN"}}, &attachMixed);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "2293754664077434387 2293754664077434387\n");
  }
}

// A method compiled at its second call, made by an interpreted method that
// compiled code called: the thread is back in the interpreter's mode when
// the compiled callee returns, so an exception the interpreted method
// throws then walks its frames as interpreted ones, to its own handler and
// to the compiled caller's.
TEST(MixedRun, AnInterpretedCallerThrowsAfterItsCalleeCompiled) {
  const CompiledRun run = runCompiled("MixedThrows", "6", {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}},
                                      &attachMixed);
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled,
            "new 1\ncaught -2\nthrew in castThrown from attempt\nthrew in castThrown from attempt\n");
}

}  // namespace
}  // namespace torvane_test
