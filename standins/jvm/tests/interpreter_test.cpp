// The interpreter against the installed Java runtime: each fixture program's
// output under the machine must equal what the runtime printed at build time.
#include "standins/jvm/tests/fixturerun.h"
#include "standins/jvm/vm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureTest, OutputMatchesTheJavaRuntime) {
  const char* name = GetParam();
  std::string expected = readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt");
  ASSERT_FALSE(expected.empty());
  FixtureRun r = runFixture(name);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest,
                         ::testing::Values("IntArith", "FloatArith", "Arrays", "Strings", "Objects", "Threads", "ClassInit",
                                           "Containers"),
                         [](const auto& info) { return std::string(info.param); });

// Threads that resolve the same fresh constant-pool entries at the same
// moment must all see each entry's own names, never another thread's result
// in its place: the two worker threads of the Threads program do just that.
// A race here shows only now and then, so the test repeats on fresh machines.
TEST(Resolution, ThreadsResolvingTheSameEntriesTogetherAgree) {
  constexpr int kThreads = 4;
  for (int round = 0; round < 40; ++round) {
    jvm::Vm vm(fixtureVmOptions());
    for (const char* name : {"Threads", "Threads$Worker", "Containers"}) {
      SCOPED_TRACE(name);
      jvm::ClassClass* cb = vm.findClass(name);
      ASSERT_NE(cb, nullptr);
      std::vector<int> entries;
      for (int i = 1; i < cb->constantpool_count; ++i) {
        const uint8_t tag = jvm::cp_tag(cb->constantpool, i);
        if ((tag == jvm::CONSTANT_Class || tag == jvm::CONSTANT_Fieldref || tag == jvm::CONSTANT_Methodref ||
             tag == jvm::CONSTANT_InterfaceMethodref) &&
            !jvm::cp_resolved(cb->constantpool, i))
          entries.push_back(i);
      }
      ASSERT_FALSE(entries.empty());
      std::atomic<int> ready{0};
      std::atomic<int> failures{0};
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
          jvm::ExecEnv* ee = jvm::attachThread();
          ready.fetch_add(1);
          while (ready.load() < kThreads) {
          }
          for (int i : entries)
            if (!jvm::resolveConstant(ee, cb, i, 0xFFFFFFFFu)) failures.fetch_add(1);
          jvm::detachThread(ee);
        });
      }
      for (std::thread& t : threads) t.join();
      EXPECT_EQ(failures.load(), 0);
      for (int i : entries) EXPECT_TRUE(jvm::cp_resolved(cb->constantpool, i)) << i;
    }
  }
}

}  // namespace
