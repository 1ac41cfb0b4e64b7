// Every line of the valid programs of the verifier's corpus, and of the
// programs of the corpus of real sources written by others, checked the way
// the editor parser checks a line the user typed: a line the verifier
// accepts (run through the rpgverify program) gives no message.
#include <sys/wait.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The lines that a run of the verifier over a source reports with severity
// 20 or more (from its events file: ERROR records), by source: "" for the
// source itself, else the lower-case file name of each /COPY member the run
// read, all its inclusions together. It runs in the source's folder, where
// its /COPY members lie.
using refusals = std::map<std::string, std::set<long>>;
refusals lines_the_verifier_refuses(const std::filesystem::path& source, const std::filesystem::path& events) {
  const std::string command = "cd '" + source.parent_path().string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" +
                              events.string() + "' '" + source.filename().string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << source;
  std::map<std::string, std::string> sources{{"1", ""}};
  refusals refused;
  std::ifstream in(events);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, version, file, annotation, first, last, column, end_line, end_column, id, letter;
    int severity = 0;
    fields >> kind >> version >> file;
    if (kind == "FILEID") {
      // FILEID version number line length path timestamp
      std::size_t length = 0;
      if (fields >> annotation >> length && fields.get() == ' ') {
        std::string path(length, ' ');
        fields.read(path.data(), static_cast<std::streamsize>(length));
        if (file == "1") continue;
        const std::string member = realcorpus::lower_text(std::filesystem::path(path).filename().string());
        sources[file] = member;
        refused[member];  // an entry for every member the run read
      }
      continue;
    }
    if (!(fields >> annotation >> first >> last >> column >> end_line >> end_column >> id >> letter >> severity))
      continue;
    const auto named = sources.find(file);
    if (kind == "ERROR" && severity >= 20 && named != sources.end()) refused[named->second].insert(std::stol(first));
  }
  return refused;
}

class RealCorpus : public LineCheck {
protected:
  // The messages of every line of a source that the verifier does not
  // refuse, checked alone and as part of its statement: "LINE: briefs".
  std::vector<std::string> lines_with_messages(const std::filesystem::path& program, const std::set<long>& refused,
                                               std::size_t& checked) {
    std::vector<std::string> out;
    const auto lines = read_lines(program);
    if (lines.empty()) return out;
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

// Lines of the real sources that keep a message, each with its reason: of
// the program of a folder (file "") or of one of its /COPY members (its file
// name in lower case).
struct kept_line {
  const char* folder;
  const char* file;
  long line;
  const char* reason;
};
const kept_line kKeptLines[] = {
    {"020_SFLSNIP1-Old_Column_Based", "", 9, "decimal positions left-adjusted in columns 41-42: a warning (96), as the verifier warns"},
    {"020_SFLSNIP1-Old_Column_Based", "", 10, "decimal positions left-adjusted in columns 41-42: a warning (96), as the verifier warns"},
    {"024_v_sflpflod", "", 78, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"024_v_sflpflod", "", 113, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"024_v_sflpflod", "", 128, "UTF-8 letters in a literal move the result field; the editor holds one byte a character"},
    {"041_ENCAPI2R", "", 261, "a UTF-8 character in column 6 of a comment (88)"},
    {"041_ENCAPI2R", "", 295, "a UTF-8 character in column 6 of a comment (88)"},
    {"037_ADDPIC", "spairpdf.rpgle", 738, "EXTPROC of a qualified name (452), split after its period onto the next line (453): the verifier refuses both there too"},
    {"037_ADDPIC", "spairpdf.rpgle", 739, "EXTPROC of a qualified name (452), split after its period onto the next line (453): the verifier refuses both there too"},
    {"037_ADDPIC", "spairpdf.rpgle", 740, "EXTPROC of a qualified name (452), split after its period onto the next line (453): the verifier refuses both there too"},
    {"116_BMP", "jp4ffd1.rpgle", 589, "31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4ffd1.rpgle", 590, "31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4ffd1.rpgle", 592, "31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4ffd1.rpgle", 593, "31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4xlx4.rpgle", 4702, "LIKEREC, a keyword of a later release (934), in a /IF section the verifier skips here"},
    {"116_BMP", "jp4xlx4.rpgle", 4704, "LIKEREC, a keyword of a later release (934), in a /IF section the verifier skips here"},
    {"116_BMP", "jp4xlx4.rpgle", 6429, "63 and 31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4xlx4.rpgle", 6431, "63 and 31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4xlx4.rpgle", 6440, "63 and 31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
    {"116_BMP", "jp4xlx4.rpgle", 6442, "63 and 31 digits in a /IF section the verifier skips here: more than the 30 of the language (266), as the verifier reports"},
};

// The /COPY members of a folder: its RPG sources other than the program,
// one of each name (they lie there under upper- and lower-case names).
std::vector<std::filesystem::path> members_of(const std::filesystem::path& folder,
                                              const std::filesystem::path& program) {
  std::map<std::string, std::filesystem::path> by_name;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = realcorpus::lower_text(e.path().filename().string());
    const std::string ext = realcorpus::lower_text(e.path().extension().string());
    if (!e.is_regular_file() || e.path() == program || (ext != ".rpgle" && ext != ".sqlrpgle")) continue;
    auto [at, added] = by_name.emplace(name, e.path());
    if (!added && e.path() < at->second) at->second = e.path();
  }
  std::vector<std::filesystem::path> out;
  for (const auto& [name, path] : by_name) out.push_back(path);
  return out;
}

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RealCorpus, ProgramsGiveNoMessageButTheKeptLines) {
  if (!testsupport::haveRealCorpus(realcorpus::rpg_folder())) return;
  std::map<std::string, std::set<long>> kept;
  for (const kept_line& k : kKeptLines) kept[std::string(k.folder) + "/" + k.file].insert(k.line);
  // The messages of a source against its kept lines.
  const auto compare = [&](const std::string& where, const std::vector<std::string>& found) {
    std::set<long> still;
    for (const std::string& message : found) {
      const long n = std::stol(message);
      if (kept[where].count(n) != 0)
        still.insert(n);
      else
        ADD_FAILURE() << where << ":" << message;
    }
    for (long n : kept[where])
      EXPECT_EQ(still.count(n), 1u) << where << ":" << n << " is kept but gives no message: take it off the list";
  };
  // The members by their text (the folders of one repository hold the same
  // members): where it lies first, and the lines the verifier refused where
  // a program included it.
  struct member_text {
    std::string where;
    std::filesystem::path file;
    bool included = false;
    std::set<long> refused;
  };
  std::map<std::size_t, member_text> members;
  std::size_t checked = 0;
  for (const auto& folder : realcorpus::program_folders()) {
    const std::string name = folder.filename().string();
    const auto program = realcorpus::program_of(folder);
    if (program.empty()) continue;
    refusals refused = lines_the_verifier_refuses(program, dirs.path() / "real.evt");
    compare(name + "/", lines_with_messages(program, refused[""], checked));
    for (const auto& member : members_of(folder, program)) {
      const std::string file = realcorpus::lower_text(member.filename().string());
      member_text& m = members[std::hash<std::string>{}(file_text(member))];
      if (m.file.empty()) m.where = name + "/" + file, m.file = member;
      const auto included = refused.find(file);
      if (included == refused.end()) continue;
      m.included = true;
      m.refused.insert(included->second.begin(), included->second.end());
    }
  }
  // A member is checked the way the verifier reads it where a program
  // includes it (after that program's /FREE, /DEFINE and specifications), the
  // lines it refuses there left out; one that no program includes, as the
  // verifier reads it by itself.
  for (auto& [text, m] : members) {
    if (!m.included) m.refused = lines_the_verifier_refuses(m.file, dirs.path() / "member.evt")[""];
    compare(m.where, lines_with_messages(m.file, m.refused, checked));
  }
  EXPECT_GT(members.size(), 40u);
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
      refused = lines_the_verifier_refuses(file, dirs.path() / "corpus.evt")[""];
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
