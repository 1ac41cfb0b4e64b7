// The designer's source round trip through formroundtrip on the DDS
// regression corpus: a valid source loads into a design and saves back with
// the same diagnostics from the verifier, the same statements (apart from the
// designer's special comments and where on its lines a statement's keywords
// stand), and a second round trip writes the first one's bytes again.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/corpus.h"
#include "dds/ddsverify/tests/verifyrun.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The round trip's exit status; what it said on a failure goes to the test's
// output, so that a failure tells its reason.
int roundTrip(const std::string& kind, const fs::path& source, const fs::path& out) {
  static int runs = 0;
  const fs::path said = fs::temp_directory_path() / ("formroundtrip-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(++runs) + ".said");
  const int status = std::system(("'" + std::string(FORMROUNDTRIP) + "' " + kind + " '" + source.string() + "' '" +
                                  out.string() + "' >'" + said.string() + "' 2>&1")
                                     .c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) std::fprintf(stderr, "formroundtrip %s %s: %s", kind.c_str(), source.c_str(), readAll(said).c_str());
  std::error_code ec;
  fs::remove(said, ec);
  return code;
}

// The statements of a source in a form that leaves out what the designer may
// change: special comments, blank lines, sequence numbers, trailing blanks,
// "A" in column 7, continuation lines (joined), and which line of its
// statement a keyword stands on. Each item is a comment, a statement's fixed
// columns 17-44 with its conditioning, or one keyword with its conditioning.
std::vector<std::string> statements(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.find_first_not_of(' ') == std::string::npos) continue;
    l.resize(80, ' ');
    lines.push_back(l);
  }
  auto squeeze = [](std::string s) {
    std::string out;
    bool quoted = false;
    for (char c : s) {
      if (c == '\'') quoted = !quoted;
      if (c == ' ' && !quoted && (out.empty() || out.back() == ' ' || out.back() == '(')) continue;
      if (c == ')' && !quoted && !out.empty() && out.back() == ' ') out.pop_back();
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  std::vector<std::string> items;
  std::string conditioning;
  for (size_t i = 0; i < lines.size();) {
    const std::string l = lines[i++];
    if (l[6] == '*') {
      if (l.compare(7, 2, "%%") != 0) items.push_back("C" + squeeze(l.substr(7)));
      continue;
    }
    std::string cond = l.substr(6, 10), spec = l.substr(16, 28), kw = l.substr(44, 36);
    for (;;) {
      const size_t end = kw.find_last_not_of(' ');
      if (end == std::string::npos || (kw[end] != '-' && kw[end] != '+') || i >= lines.size()) break;
      const bool keepBlanks = kw[end] == '-';
      std::string next = lines[i++].substr(44, 36);
      if (!keepBlanks) next.erase(0, next.find_first_not_of(' '));
      kw = kw.substr(0, end) + next;
    }
    cond.erase(std::remove_if(cond.begin(), cond.end(), [](char c) { return c == ' ' || c == 'A'; }),
               cond.end());
    conditioning += cond;
    const bool hasSpec = spec.find_first_not_of(' ') != std::string::npos;
    const bool hasKeywords = kw.find_first_not_of(' ') != std::string::npos;
    if (!hasSpec && !hasKeywords) continue;
    if (hasSpec) items.push_back("S" + conditioning + "|" + squeeze(spec));
    const std::string keywordCondition = hasSpec ? std::string() : conditioning;
    conditioning.clear();
    // Keywords: split at blanks outside parentheses and quotes.
    int depth = 0;
    bool quoted = false;
    std::string word;
    kw += ' ';
    for (char c : kw) {
      if (c == '\'') quoted = !quoted;
      if (!quoted && c == '(') ++depth;
      if (!quoted && c == ')') --depth;
      if (c == ' ' && depth == 0 && !quoted) {
        if (!word.empty()) items.push_back("K" + keywordCondition + "|" + squeeze(word));
        word.clear();
        continue;
      }
      word += c;
    }
  }
  return items;
}

// The diagnostics the verifier program gives a source: id and severity, in
// order (line numbers move with the designer's comment lines).
std::vector<std::string> diagnostics(const std::string& kind, const fs::path& source) {
  const fs::path work = source.parent_path();
  run("cd '" + work.string() + "' && '" + std::string(DDS_PROGRAM) + "' -" + kind + " '" + source.filename().string() + ";'");
  std::vector<std::string> found;
  for (const DdsFinding& f : parseEventsErrors(readAll(work / (source.stem().string() + ".EVT"))))
    found.push_back("DDS" + std::to_string(f.id) + " " + std::to_string(f.severity));
  return found;
}

// A source without the special comments the designer writes again from the
// design ("%%" and the tag in columns 8-11), which it may move.
std::string withoutDesignersLines(const std::string& text) {
  static const char* const tags[] = {"EC", "FD", "HP", "CP", "CS", "IN", "GP", "WB", "RI", "PR", "SS", "SN"};
  std::string out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    const bool designers = l.size() >= 11 && l.compare(6, 3, "*%%") == 0 &&
                           std::any_of(std::begin(tags), std::end(tags),
                                       [&](const char* t) { return l.compare(9, 2, t) == 0; });
    if (!designers) out += l + "\n";
  }
  return out;
}

class RoundTrip : public ::testing::Test {
protected:
  testsupport::UserDirs dirs{"roundtrip"};
  // The verifier's runs keep their trace and temporary files in the test's
  // own folder.
  testsupport::ScopedEnv trace{"OSTRIN_TRACE", (dirs.path() / "trace.log").string()};
  testsupport::ScopedEnv temporary{"MERROWTMPDIR", dirs.path().string()};

  // Every file of corpus/<folder> that comes back: the same diagnostics, the
  // same statements, and a second round trip byte for byte the first.
  void expectRoundTrips(const std::string& folder, const std::string& kind) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(DDS_CORPUS) / folder))
      if (e.path().extension() == ".dds") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int checked = 0;
    for (const fs::path& corpus : files) {
      const std::string id = folder + "/" + corpus.filename().string();
      SCOPED_TRACE(id);
      ++checked;
      const fs::path a = dirs.path() / "a" / corpus.stem(), b = dirs.path() / "b" / corpus.stem(),
                     c = dirs.path() / "c" / corpus.stem();
      for (const fs::path& d : {a, b, c}) fs::create_directories(d);
      const fs::path original = a / corpus.filename(), first = b / corpus.filename(),
                     second = c / corpus.filename();
      fs::copy_file(corpus, original);
      ASSERT_EQ(roundTrip(kind, original, first), 0);
      EXPECT_EQ(statements(readAll(first)), statements(readAll(original)));
      EXPECT_EQ(diagnostics(kind, first), diagnostics(kind, original));
      ASSERT_EQ(roundTrip(kind, first, second), 0);
      EXPECT_EQ(readAll(second), readAll(first));
    }
    EXPECT_GT(checked, 0);
  }
};

TEST_F(RoundTrip, DisplayFilesComeBackWithTheSameStatementsAndDiagnostics) { expectRoundTrips("dspf", "DSPF"); }

TEST_F(RoundTrip, PrinterFilesComeBackWithTheSameStatementsAndDiagnostics) { expectRoundTrips("prtf", "PRTF"); }

TEST_F(RoundTrip, DatabaseFilesComeBackWithTheSameStatementsAndDiagnostics) {
  expectRoundTrips("pf", "PF");
  expectRoundTrips("lf", "LF");
}

// The designer's own data travels in special comments: each comes back as it
// was written, and ordinary comments stay before the statement they precede.
// Files of others: their encoding (UTF-8 or Latin-1), byte-order mark, CR LF
// line ends, blank lines, trailing blanks, comments among keyword lines,
// other tools' special comments and text the workstation's code page cannot
// hold all come back as they were read.
TEST_F(RoundTrip, RealFilesComeBackByteForByteWithTheSameDiagnostics) {
  const fs::path corpus = fs::path(REAL_CORPUS_DIR) / "dds";
  if (!testsupport::haveRealCorpus(corpus)) return;
  struct Kind {
    const char* folder;
    const char* kind;
  };
  int checked = 0;
  for (const Kind& k : {Kind{"dspf", "DSPF"}, Kind{"prtf", "PRTF"}, Kind{"pf", "PF"}}) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(corpus / k.folder)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << k.folder;
    for (const fs::path& real : files) {
      SCOPED_TRACE(std::string(k.folder) + "/" + real.filename().string());
      const fs::path a = dirs.path() / "real" / "a" / real.filename(), b = dirs.path() / "real" / "b" / real.filename();
      fs::create_directories(a.parent_path());
      fs::create_directories(b.parent_path());
      fs::copy_file(real, a, fs::copy_options::overwrite_existing);
      ASSERT_EQ(roundTrip(k.kind, a, b), 0);
      const std::string original = readAll(a), saved = readAll(b);
      EXPECT_EQ(withoutDesignersLines(saved), withoutDesignersLines(original));
      EXPECT_EQ(diagnostics(k.kind, b), diagnostics(k.kind, a));
      fs::remove_all(a.parent_path());
      fs::remove_all(b.parent_path());
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(RoundTrip, TheDesignersSpecialCommentsComeBack) {
  const std::vector<std::string> special = {
      "     A*%%FD Order entry, first screen of the order programs",
      "     A*%%CP    CRTDSPF FILE(ORDLIB/ORDSCR) SRCFILE(ORDLIB/QDDSSRC)",
      "     A*%%IN ERRORS      5051525354",
      "     A*%%GP ENTRY      00Order entry screens",
      "     A*%%TS  DD  20260301  101500  ORDSCR      REL-V5.1    Dovrane Hexlo",
      "     A*%%GP ENTRY      01",
      "     A*%%WB 3 FLD width: 100%",
  };
  const std::string source = std::string("     A* The order entry screen\n") + special[0] + "\n" + special[1] + "\n" +
                             special[2] + "\n" + special[3] + "\n" +
                             "     A                                      DSPSIZ(24 80 *DS3)\n"
                             "     A          R ORDREC\n" +
                             special[4] + "\n" + special[5] + "\n" +
                             "     A* The order number\n"
                             "     A            ORDNO          7Y 0B  2 10\n" +
                             special[6] + "\n";
  const fs::path original = dirs.path() / "ORDSCR.dds", first = dirs.path() / "first" / "ORDSCR.dds",
                 second = dirs.path() / "second" / "ORDSCR.dds";
  fs::create_directories(first.parent_path());
  fs::create_directories(second.parent_path());
  { std::ofstream(original) << source; }
  ASSERT_EQ(roundTrip("DSPF", original, first), 0);
  const std::string written = readAll(first);
  for (const std::string& line : special) EXPECT_NE(written.find(line + "\n"), std::string::npos) << line;
  EXPECT_LT(written.find("The order entry screen"), written.find("%%EC"));
  EXPECT_LT(written.find("The order number"), written.find("ORDNO"));
  EXPECT_LT(written.find("R ORDREC"), written.find("The order number"));
  EXPECT_EQ(statements(written), statements(source));
  ASSERT_EQ(roundTrip("DSPF", first, second), 0);
  EXPECT_EQ(readAll(second), written);
}

TEST_F(RoundTrip, TheOutputIsNeverTheSourceAndIsWrittenWhole) {
  const fs::path source = dirs.path() / "CUSTINQ.dds";
  fs::copy_file(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds", source);
  const std::string original = readAll(source);
  const fs::path link = dirs.path() / "link.dds";
  fs::create_symlink(source, link);
  struct Case {
    const char* what;
    fs::path out;
  };
  for (const Case& c : {Case{"the source itself", source}, Case{"a link to the source", link}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(roundTrip("DSPF", source, c.out), 1);
    EXPECT_EQ(readAll(source), original);
  }
  // A folder that is not there: a failure, and nothing is written.
  EXPECT_EQ(roundTrip("DSPF", source, dirs.path() / "missing" / "OUT.dds"), 1);
  EXPECT_FALSE(fs::exists(dirs.path() / "missing"));
  // An earlier output is replaced whole and keeps its mode.
  const fs::path out = dirs.path() / "OUT.dds";
  { std::ofstream(out) << "old text\n"; }
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(roundTrip("DSPF", source, out), 0);
  EXPECT_NE(readAll(out).find("R CUSTSFL"), std::string::npos);
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Wrong command lines.
  EXPECT_EQ(run("'" + std::string(FORMROUNDTRIP) + "' XYZ a b"), 2);
  EXPECT_EQ(roundTrip("DSPF", dirs.path() / "NOSUCH.dds", out), 1);
}

}  // namespace
