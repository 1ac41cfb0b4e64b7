// Monitors that other threads want while they are held, or that are held
// too deep for the in-line count: the inlined synchronized callees take
// their slow paths after the method body (the machine waits, counts on,
// wakes the waiters or leaves a lock it made its own) and jump back. Run
// through the real compile entry at level 0 and level 2, with inlining on
// and off, beside the interpreter and the installed Java runtime.
#include "emit_run.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvane_test;

namespace {

std::string javaOutput() { return readText(std::string(FRONTEND_EXPECTED_DIR) + "/ContendedSync.txt"); }

std::string withoutOption(std::string options, const std::string& option) {
  const size_t at = options.find(option + ";");
  if (at != std::string::npos) options.erase(at, option.size() + 1);
  return options;
}

const std::string kLevelTwo =
    "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

struct ContendedSetting {
  const char* name;
  std::string options;
  bool inlined;
};

std::vector<ContendedSetting> settings() {
  return {{"level 0", kLevelZero, false},
          {"level 0, inlining", withoutOption(kLevelZero, "NINLINING"), true},
          {"level 2", kLevelTwo, false},
          {"level 2, inlining", withoutOption(kLevelTwo, "NINLINING"), true},
          {"every pass", "NMMI2JIT;NBUILTIN", true}};
}

// One option set per test process.
class ContendedSyncRun : public ::testing::TestWithParam<int> {};

TEST_P(ContendedSyncRun, ContendedDeepAndWaitedMonitorsGiveTheRuntimesOutput) {
  const ContendedSetting s = settings()[size_t(GetParam())];
  SCOPED_TRACE(s.name);
  const CompiledRun run = runCompiled("ContendedSync", "6", {{"DARU_COMPILEOPT", s.options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput());
  const std::set<std::string> compiled = compiledMethods(run.gen, "ContendedSync");
  for (const char* m : {"hammer", "deep", "pingPong", "failures", "failOnce"}) EXPECT_TRUE(compiled.count(m)) << m;
  // The listing of a method with inlined regions holds their slow paths
  // after the body: one per enter and per exit, each jumping back.
  for (const char* m : {"hammer", "deep", "pingPong", "failOnce"}) {
    SCOPED_TRACE(m);
    const std::string listing = methodSection(run.gen, "ContendedSync", m);
    ASSERT_FALSE(listing.empty());
    const size_t section = listing.find("========== SYNC SLOW PATH SECTION =========");
    const size_t next = listing.find("========== CHA PATCH INFO SECTION =========");
    ASSERT_NE(section, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    const std::string slow = listing.substr(section, next - section);
    const size_t regions = occurrences(listing, "Gen syncEnter for inlined SYNCHRONIZED method\n");
    EXPECT_EQ(regions, occurrences(listing, "Gen syncExit for inlined SYNCHRONIZED method\n"));
    if (!s.inlined) {
      EXPECT_EQ(regions, 0u);
      EXPECT_EQ(slow.find("gen_slow_sync"), std::string::npos);
      continue;
    }
    EXPECT_GE(regions, 1u);
    EXPECT_EQ(occurrences(slow, "gen_slow_sync: syncenter\n"), regions);
    EXPECT_EQ(occurrences(slow, "gen_slow_sync: syncexit\n"), regions);
    EXPECT_EQ(occurrences(slow, "gen_slow_sync: monitorEnter2\n"), regions);
    EXPECT_EQ(occurrences(slow, "gen_slow_sync: monitorFlatExitForJIT\n"), regions);
    EXPECT_EQ(occurrences(slow, "gen_slow_sync: monitorExitQuicker\n"), regions);
    EXPECT_GE(occurrences(slow, "  jmp "), 3 * regions);
  }
}

INSTANTIATE_TEST_SUITE_P(OptionSets, ContendedSyncRun, ::testing::Range(0, 5));

}  // namespace
