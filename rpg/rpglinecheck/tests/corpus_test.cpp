// Every line of the valid programs of the verifier's corpus, and of the
// programs of the corpus of real sources written by others, checked the way
// the editor parser checks a line the user typed: a line the verifier
// accepts (run through the rpgverify program) gives no message.
#include <sys/wait.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/testsupport/corpus.h"
#include "rpg/rpgcheck/tests/realcorpus.h"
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
// severity 20 or more (from its events file: ERROR records of file 1). It
// runs in the program's folder, where its /COPY members lie.
std::set<long> lines_the_verifier_refuses(const std::filesystem::path& source, const std::filesystem::path& events) {
  const std::string command = "cd '" + source.parent_path().string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" +
                              events.string() + "' '" + source.filename().string() + "' > /dev/null 2>&1";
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

class RealCorpus : public LineCheck {
protected:
  // The messages of every line of a program's source that the verifier does
  // not refuse, checked alone and as part of its statement: "LINE: briefs".
  std::vector<std::string> lines_with_messages(const std::filesystem::path& program, std::size_t& checked) {
    std::vector<std::string> out;
    const auto lines = read_lines(program);
    if (lines.empty()) return out;
    const std::set<long> refused = lines_the_verifier_refuses(program, dirs.path() / "real.evt");
    open(lines);
    for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
      // Compile-time data follows the first line that begins with "**";
      // its records are no statements.
      if (starts_data(lines[n - 1])) break;
      if (refused.count(n) != 0) continue;
      // Alone only where the statement begins: the parser never checks a
      // continuation line by itself.
      for (unsigned char single : {0, 1}) {
        const int code = check(n, single);
        EXPECT_LE(code, kCheckOverflow) << program << ":" << n;
        if (result.message_count != 0) out.push_back(std::to_string(n) + ": " + ::testing::PrintToString(briefs()));
        ++checked;
        if (result.main_line != line(n)) break;
      }
    }
    return out;
  }
};

// Lines of the real programs that keep a message, each with its reason.
struct kept_line {
  const char* folder;
  long line;
  const char* reason;
};
const kept_line kKeptLines[] = {
    {"020_SFLSNIP1-Old_Column_Based", 9, "decimal positions left-adjusted in columns 41-42: a warning (96), as the verifier warns"},
    {"020_SFLSNIP1-Old_Column_Based", 10, "decimal positions left-adjusted in columns 41-42: a warning (96), as the verifier warns"},
    {"024_v_sflpflod", 78, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"024_v_sflpflod", 113, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"024_v_sflpflod", 128, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"041_ENCAPI2R", 261, "a UTF-8 character in column 6 of a comment (88)"},
    {"041_ENCAPI2R", 295, "a UTF-8 character in column 6 of a comment (88)"},
};

TEST_F(RealCorpus, ProgramsGiveNoMessageButTheKeptLines) {
  if (!testsupport::haveRealCorpus(realcorpus::rpg_folder())) return;
  std::map<std::string, std::set<long>> kept;
  for (const kept_line& k : kKeptLines) kept[k.folder].insert(k.line);
  std::size_t checked = 0;
  for (const auto& folder : realcorpus::program_folders()) {
    const std::string name = folder.filename().string();
    const auto program = realcorpus::program_of(folder);
    if (program.empty()) continue;
    std::set<long> still;
    for (const std::string& found : lines_with_messages(program, checked)) {
      const long n = std::stol(found);
      if (kept[name].count(n) != 0)
        still.insert(n);
      else
        ADD_FAILURE() << name << ":" << found;
    }
    for (long n : kept[name])
      EXPECT_EQ(still.count(n), 1u) << name << ":" << n << " is kept but gives no message: take it off the list";
  }
  EXPECT_GT(checked, 10000u);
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
