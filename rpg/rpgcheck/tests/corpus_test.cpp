// The corpus of realistic valid programs: each verified through the rpgverify
// program gives no message of severity 20 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "runfixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_sources() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(RPG_CORPUS_DIR)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".rpgle" || ext == ".sqlrpgle") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Corpus, ValidProgramsGiveNoErrors) {
  const auto sources = corpus_sources();
  ASSERT_FALSE(sources.empty());
  testsupport::TempDir temp("rpgcorpus");
  for (const auto& source : sources) {
    SCOPED_TRACE(source.filename().string());
    const fs::path events = temp.path() / (source.stem().string() + ".EVT");
    const std::string command = std::string("'") + RPGVERIFY_PROGRAM + "' -e '" + events.string() + "' '" +
                                source.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const int result = WEXITSTATUS(status);
    const auto messages = rpgtest::parse_events(testsupport::readFile(events));
    for (const auto& m : messages) {
      EXPECT_LT(m.severity, 20) << m.id << " at " << m.file << "/" << m.line << ": " << m.text;
    }
    EXPECT_TRUE(result == 0 || result == 9) << "result " << result;
  }
}

}  // namespace
