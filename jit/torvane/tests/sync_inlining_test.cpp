// Synchronized callees inlined: the body runs inside its receiver's or its
// class's monitor, which is free again after a normal return and after an
// exception a caller catches, with nested regions on one object and on
// two; checked through the real compile entry beside the interpreter and
// the output the installed Java runtime recorded.
#include "emit_run.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace torvane_test;

namespace {

constexpr const char* kSyncOptions =
    "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

std::string expectedOutput() { return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/SyncInlining.txt"); }

// One splice line of the gen trace.
bool spliced(const std::string& gen, const std::string& how, const std::string& callee, const std::string& depths) {
  const std::regex line(how + " SyncInlining\\." + callee + " at bb [0-9]+: bb [0-9]+-[0-9]+, locals from [0-9]+, depth [" +
                        depths + "]\n");
  return std::regex_search(gen, line);
}

struct SyncSetting {
  const char* name;
  std::string options;
  bool inlined;  // synchronized callees are expanded
};

std::vector<SyncSetting> syncSettings() {
  return {{"inlining", kSyncOptions, true},
          {"run-time guards", std::string(kSyncOptions) + ";NCHA", true},
          {"synchronized callees kept", std::string(kSyncOptions) + ";NSYNCINLINING", false},
          {"no inlining", std::string("NINLINING;") + kSyncOptions, false},
          {"every pass", "NMMI2JIT;NBUILTIN", true},
          {"every pass, nested pairs kept", "NMMI2JIT;NBUILTIN;NQSYNCOPT", true}};
}

// One option set per test process (a process that made many machines
// loses the environment on a later first compile).
class SyncInliningRun : public ::testing::TestWithParam<int> {};

TEST_P(SyncInliningRun, MonitorsAreHeldInTheBodyAndFreeAfterReturnsAndThrows) {
  const SyncSetting s = syncSettings()[size_t(GetParam())];
  SCOPED_TRACE(s.name);
  const CompiledRun run = runCompiled("SyncInlining", "6", {{"DARU_COMPILEOPT", s.options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expectedOutput());
  const std::set<std::string> compiled = compiledMethods(run.gen, "SyncInlining");
  for (const char* m : {"lateCalls", "sumBumps", "sumTotals", "held", "quotient", "checked", "nested", "classTwice",
                        "chained"})
    EXPECT_TRUE(compiled.count(m)) << m;
  const std::string& gen = run.gen;
  if (!s.inlined) {
    EXPECT_EQ(gen.find("inlined synchronized"), std::string::npos);
    return;
  }
  // Final callees are bound directly; the others stand behind the class
  // hierarchy's patch point, or the run-time guard without it.
  const bool cha = s.options.find("NCHA") == std::string::npos;
  const std::string direct = "inlined synchronized", dispatched = cha ? "inlined synchronized under a patch point"
                                                                       : "inlined synchronized under a guard";
  struct Splice {
    const std::string& how;
    const char* callee;
    const char* depths;
  };
  const Splice splices[] = {
      // Instance and static callees, in a loop and outside; the bodies that
      // throw, explicitly and by their division.
      {direct, "bump\\(I\\)I", "1"},
      {direct, "addTotal\\(I\\)I", "1"},
      {direct, "holding\\(\\)Z", "1"},
      {direct, "holdingClass\\(\\)Z", "1"},
      {dispatched, "divide\\(II\\)I", "1"},
      {direct, "checkedTotal\\(I\\)I", "1"},
      // Nested regions: the same object's and the class's inside twice,
      // the class's inside addTwice, another object's inside through.
      {direct, "twice\\(I\\)I", "1"},
      {dispatched, "add\\(I\\)I", "2"},
      {direct, "addTotal\\(I\\)I", "2"},
      {direct, "addTwice\\(I\\)I", "1"},
      {direct, "through\\(LSyncInlining;I\\)I", "1"},
      {dispatched, "divide\\(II\\)I", "2"},
  };
  for (const Splice& e : splices) EXPECT_TRUE(spliced(gen, e.how, e.callee, e.depths)) << e.how << " " << e.callee;
  // Static callees of a class not initialised yet: the check where the call
  // stood initialises it (its message comes before the first result).
  for (const char* late : {"inlined LateScale.scaled(I)I at bb ", "inlined synchronized LateScale.lockedScaled(I)I at bb "})
    EXPECT_NE(gen.find(late), std::string::npos) << late;
}

INSTANTIATE_TEST_SUITE_P(OptionSets, SyncInliningRun, ::testing::Range(0, 6));

}  // namespace
