// One realistic display file per record kind, verified end to end with the
// scanner and rule libraries of the build; the events file must match the
// golden copy beside the source (times masked). DDS_UPDATE_GOLDEN=1 rewrites
// the golden copies instead (look at the difference before committing it).
#include <cstdlib>
#include <regex>

#include "verifyrun.h"

namespace {

std::string masked(const std::string& events) {
  static const std::regex time(R"(\b\d{14}\b)");
  return std::regex_replace(events, time, "<TIME>");
}

class GoldenEvents : public DdsVerifyRun, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override { DdsVerifyRun::SetUp(); }
  void TearDown() override { DdsVerifyRun::TearDown(); }
};

TEST_P(GoldenEvents, MatchesGoldenCopy) {
  // The golden files stand beside the fixtures folder.
  const char* fixtures = std::getenv("DDS_FIXTURES");
  ASSERT_NE(fixtures, nullptr) << "DDS_FIXTURES names the fixtures folder";
  const std::filesystem::path dir = std::filesystem::path(fixtures).parent_path() / "golden";
  const std::filesystem::path source = dir / (std::string(GetParam()) + ".dds");
  const std::filesystem::path golden = dir / (std::string(GetParam()) + ".evt");
  std::ifstream in(source, std::ios::binary);
  ASSERT_TRUE(in) << source;
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(verify(text.str()), 0);
  const std::string actual = masked(events());
  ASSERT_FALSE(actual.empty());
  if (const char* update = std::getenv("DDS_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << actual;
    return;
  }
  std::ifstream expectedIn(golden, std::ios::binary);
  ASSERT_TRUE(expectedIn) << golden << " is missing (DDS_UPDATE_GOLDEN=1 writes it)";
  std::stringstream expected;
  expected << expectedIn.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "source " << source;
}

INSTANTIATE_TEST_SUITE_P(RecordKinds, GoldenEvents,
                         ::testing::Values("ordinary", "subfile", "msgsubfile", "window", "menubar",
                                           "userdefined"));
// Files whose findings come from the file-level rules: help offered in ways
// that exclude each other, and double-byte fields against the screen's lines.
INSTANTIATE_TEST_SUITE_P(FileRules, GoldenEvents, ::testing::Values("filehelp", "dbcs"));

}  // namespace
