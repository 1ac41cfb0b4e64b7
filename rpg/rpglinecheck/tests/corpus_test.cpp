// Every line of the valid programs of the verifier's corpus, checked the way
// the editor parser checks a line the user typed: none gives a message.
#include <filesystem>
#include <cctype>
#include <fstream>

#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::LineCheck;

// The file's lines as the editor reads them (CR LF or LF).
std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  editor::readLines(file.string(), lines);
  return lines;
}

// "** " or "**CTDATA", "**ALTSEQ", "**FTRANS" in any case.
bool starts_data(const std::string& line) {
  if (line.rfind("**", 0) != 0) return false;
  if (line.size() < 3 || line[2] == ' ') return true;
  std::string word = line.substr(2, 6);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "CTDATA" || word == "ALTSEQ" || word == "FTRANS";
}

TEST_F(LineCheck, ValidCorpusStatementsGiveNoMessage) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(RPG_CORPUS_DIR)) {
    const auto ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".rpgle" || ext == ".sqlrpgle" || ext == ".mbr" || ext.empty()))
      files.push_back(e.path());
  }
  ASSERT_GT(files.size(), 20u);
  std::size_t checked = 0;
  for (const auto& file : files) {
    const auto lines = read_lines(file);
    if (lines.empty()) continue;
    open(lines);
    for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
      // Compile-time data follows the first line that begins with "**";
      // its records are no statements.
      if (starts_data(lines[n - 1])) break;
      for (unsigned char single : {0, 1}) {
        const int code = check(n, single);
        ASSERT_LE(code, kCheckOverflow) << file << ":" << n;
        EXPECT_EQ(result.message_count, 0) << file << ":" << n << ": " << lines[n - 1] << "\n"
                                           << ::testing::PrintToString(briefs());
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1000u);
}

}  // namespace
