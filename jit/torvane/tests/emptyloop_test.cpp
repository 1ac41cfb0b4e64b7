// Empty counted loop deletion in dead-code elimination, over the
// CountedLoops fixture compiled at level 2 beside the interpreter and the
// Java runtime's output: the empty do-while loop (its step and test in one
// block) goes, two in a row go in one run, the loops that do something (a
// counter read after the loop, a step of two, stores, calls) stay.
#include "jit/harness/compilerun.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane_test;

// What the Java runtime printed for the fixture.
constexpr const char* kCountedLoopsOutput =
    "13 16 19\n"
    "7 17\n"
    "8 1\n"
    "17 0\n"
    "7\n"
    "8\n"
    "6 6\n"
    "10\n";

// The level-2 options of the passes not built yet.
std::string levelTwo() {
  return "NINLINING;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQARRAYCHECK;NLOOPVERSIONING";
}

// One setting per process: dead-code elimination on, and off (NQUD_DU).
class EmptyLoopRun : public ::testing::TestWithParam<int> {};

TEST_P(EmptyLoopRun, TheEmptyCountedLoopGoesAndTheResultsStay) {
  const bool on = GetParam() == 0;
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")},
                {"DARU_COMPILEOPT", on ? levelTwo() : levelTwo() + ";NQUD_DU"},
                {"DARU_DEBUGFILE", dir.file("debug.txt")},
                {"DARU_DEBUGLEVEL", "20"},
                {"DARU_DEBUGSTATUS", "DFAO"}};
  testing::internal::CaptureStderr();
  jit_harness::compare_result r = jit_harness::compile_run_compare(
      {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, "CountedLoops", &attachOnly, {});
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.matches()) << r.compiled;
  EXPECT_EQ(r.compiled, kCountedLoopsOutput);
  const std::string debug = readText(dir.file("debug.txt"));
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_EQ(debug.find("CountedLoops emptyDoWhile : loopid 0, nestid 0 is deleted\n") != std::string::npos, on);
  // Both loops in a row go in one run of the pass: the second first, then
  // the pass runs again and takes the first.
  const size_t second = debug.find("CountedLoops twoDoWhiles : loopid 1, nestid 0 is deleted\n");
  const size_t first = debug.find("CountedLoops twoDoWhiles : loopid 0, nestid 0 is deleted\n");
  EXPECT_EQ(second != std::string::npos && first != std::string::npos, on) << debug.substr(0, 4000);
  if (on && second != std::string::npos && first != std::string::npos) {
    EXPECT_LT(second, first);
    // No other pass ran between the two deletions.
    const std::string between = debug.substr(second, first - second);
    for (size_t at = between.find("====="); at != std::string::npos; at = between.find("=====", at + 5)) {
      EXPECT_EQ(between.compare(at, 32, "===== DEADCODE ELIMINATION ====="), 0) << between.substr(at, 60);
      at = between.find('\n', at);
      if (at == std::string::npos) break;
    }
  }
  for (const char* kept : {"counterAfter", "stepTwo", "stores", "callsOut"})
    EXPECT_EQ(debug.find(std::string("CountedLoops ") + kept + " : loopid"), std::string::npos) << kept;
}

INSTANTIATE_TEST_SUITE_P(Settings, EmptyLoopRun, ::testing::Range(0, 2));

}  // namespace
