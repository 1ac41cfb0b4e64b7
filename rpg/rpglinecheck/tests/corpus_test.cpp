// Every line of the valid programs of the verifier's corpus, checked the way
// the editor parser checks a line the user typed: a line the verifier
// accepts (run through the rpgverify program) gives no message.
#include <sys/wait.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "rpg/rpglinecheck/tests/datalines.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::LineCheck;
using linechecktest::starts_data;

// The file's lines as the editor reads them (CR LF or LF).
std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  editor::readLines(file.string(), lines);
  return lines;
}

// The lines of a program's own source that the verifier reports with
// severity 20 or more (from its events file: ERROR records of file 1).
std::set<long> lines_the_verifier_refuses(const std::filesystem::path& source, const std::filesystem::path& events) {
  const std::string command = std::string("'") + RPGVERIFY_PROGRAM + "' -e '" + events.string() + "' '" +
                              source.string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << source;
  std::set<long> refused;
  std::ifstream in(events);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, version, file, annotation, first, last, column, end_line, end_column, id, letter;
    int severity = 0;
    if (!(fields >> kind >> version >> file >> annotation >> first >> last >> column >> end_line >> end_column >> id >>
          letter >> severity))
      continue;
    if (kind == "ERROR" && file == "1" && severity >= 20) refused.insert(std::stol(first));
  }
  return refused;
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
    // Programs are verified whole; /COPY members are checked line by line only.
    std::set<long> refused;
    if (file.parent_path() == std::filesystem::path(RPG_CORPUS_DIR))
      refused = lines_the_verifier_refuses(file, dirs.path() / "corpus.evt");
    open(lines);
    for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
      // Compile-time data follows the first line that begins with "**";
      // its records are no statements.
      if (starts_data(lines[n - 1])) break;
      if (refused.count(n) != 0) continue;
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
