// The interpreter against the installed Java runtime: each fixture program's
// output under the machine must equal what the runtime printed at build time.
#include "platform/jvm/tests/fixturerun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
