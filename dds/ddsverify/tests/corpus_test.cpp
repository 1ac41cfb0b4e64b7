// The regression corpus run through the ddsverify program itself: every
// display file in corpus/dspf, printer file in corpus/prtf, physical file in
// corpus/pf and logical file in corpus/lf is valid DDS of the kind host
// programmers write, and must verify without a message of severity 20 or
// more (a logical file but for its based-on files, which only the host can
// find); every file in corpus/faulty carries one fault and
// names, in an "A* EXPECT" comment, the message and line the program must
// report for it. The folders are listed at each run, so a file added there is
// tested without rebuilding; a failure names the file and shows each message
// with the source line it points at.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "verifyrun.h"

namespace {

namespace fs = std::filesystem;

// The .dds files of corpus/<folder>, sorted by name.
std::vector<fs::path> corpusFiles(const std::string& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(DDS_CORPUS) / folder))
    if (e.is_regular_file() && e.path().extension() == ".dds") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs the program over a copy of each source (keeping its member name), each
// in a folder of its own under the test's folder, and reads back its exit
// status and the ERROR records of its events file.
class CorpusRun : public DdsTempDir {
protected:
  std::vector<DdsFinding> runProgram(const fs::path& source, const std::string& kind) {
    const std::string name = source.filename().string();
    const fs::path work = dir_ / source.stem();
    fs::create_directory(work);
    fs::copy_file(source, work / name);
    const std::string command = "cd '" + work.string() + "' && '" + std::string(DDS_PROGRAM) + "' -" + kind + " '" + name +
                                ";' </dev/null >program.out 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const fs::path events = work / (source.stem().string() + ".EVT");
    EXPECT_TRUE(fs::exists(events)) << name << ": no events file; the program said:\n"
                                    << contents(work / "program.out");
    sourceLines_.clear();
    std::istringstream text(contents(source));
    for (std::string line; std::getline(text, line);) sourceLines_.push_back(line);
    return fs::exists(events) ? parseEventsErrors(contents(events)) : std::vector<DdsFinding>{};
  }

  // A finding with the source line it names, for a failure message.
  std::string describe(const DdsFinding& f) const {
    std::ostringstream out;
    out << "  DDS" << std::setw(4) << std::setfill('0') << f.id << std::setfill(' ') << " line " << f.line
        << " col " << f.startColumn << "-" << f.endColumn << " " << f.severityLetter << " " << f.severity
        << " \"" << f.text << "\"";
    if (f.line >= 1 && f.line <= static_cast<int>(sourceLines_.size()))
      out << "\n      " << sourceLines_[static_cast<std::size_t>(f.line - 1)];
    return out.str() + "\n";
  }

  // Every file of corpus/<folder> verifies as `kind` without a message of
  // severity 20 or more, and the program says so with exit status 0.
  void expectValid(const std::string& folder, const std::string& kind) {
    const std::vector<fs::path> files = corpusFiles(folder);
    EXPECT_FALSE(files.empty()) << "no files in corpus/" << folder;
    for (const fs::path& source : files) {
      std::string errors;
      for (const DdsFinding& f : runProgram(source, kind))
        if (f.severity >= 20) errors += describe(f);
      EXPECT_TRUE(errors.empty()) << folder << "/" << source.filename().string() << " (-" << kind
                                  << ") got messages of severity 20 or more:\n"
                                  << errors;
      EXPECT_EQ(exitStatus_, 0) << folder << "/" << source.filename().string();
    }
  }

  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  int exitStatus_ = -1;

private:
  std::vector<std::string> sourceLines_;
};

TEST_F(CorpusRun, ValidDisplayFilesVerifyWithoutErrors) { expectValid("dspf", "DSPF"); }

TEST_F(CorpusRun, ValidPrinterFilesVerifyWithoutErrors) { expectValid("prtf", "PRTF"); }

TEST_F(CorpusRun, ValidPhysicalFilesVerifyWithoutErrors) { expectValid("pf", "PF"); }

// A logical file names the physical files it is based on, which only the
// host can check: without a host each such name gets a warning.
TEST_F(CorpusRun, ValidLogicalFilesVerifyWithoutErrors) { expectValid("lf", "LF"); }

// The corpus is large enough to stand for what programmers write.
TEST(CorpusSize, HoldsThirtyDisplayAndTenPrinterFiles) {
  EXPECT_GE(corpusFiles("dspf").size(), 30u);
  EXPECT_GE(corpusFiles("prtf").size(), 10u);
}

TEST(CorpusSize, HoldsFivePhysicalAndThreeLogicalFiles) {
  EXPECT_GE(corpusFiles("pf").size(), 5u);
  EXPECT_GE(corpusFiles("lf").size(), 3u);
}

// "A* EXPECT DSPF DDS7401 LINE 7": the file-type option, then each message
// and line the program must report.
struct Expectation {
  std::string kind;
  int id = 0;
  int line = 0;
};

std::vector<Expectation> expectationsOf(const std::string& source) {
  std::vector<Expectation> expected;
  const std::regex comment(R"(A\*\s*EXPECT\s+(DSPF|PRTF|PF|LF)\s+DDS(\d{4})\s+LINE\s+(\d+))");
  for (auto it = std::sregex_iterator(source.begin(), source.end(), comment); it != std::sregex_iterator(); ++it)
    expected.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3])});
  return expected;
}

TEST_F(CorpusRun, FaultyFilesReportTheExpectedMessageOnItsLine) {
  const std::vector<fs::path> files = corpusFiles("faulty");
  EXPECT_FALSE(files.empty()) << "no files in corpus/faulty";
  for (const fs::path& source : files) {
    const std::vector<Expectation> expected = expectationsOf(contents(source));
    if (expected.empty()) {
      ADD_FAILURE() << source.filename().string() << " has no \"A* EXPECT\" comment";
      continue;
    }
    const std::vector<DdsFinding> findings = runProgram(source, expected.front().kind);
    std::string all;
    for (const DdsFinding& f : findings) all += describe(f);
    for (const Expectation& e : expected) {
      const bool found = std::any_of(findings.begin(), findings.end(),
                                     [&](const DdsFinding& f) { return f.id == e.id && f.line == e.line; });
      EXPECT_TRUE(found) << "faulty/" << source.filename().string() << ": expected DDS" << e.id << " on line "
                         << e.line << "; the program reported:\n"
                         << (all.empty() ? std::string("  nothing\n") : all);
    }
    EXPECT_NE(exitStatus_, 0) << "faulty/" << source.filename().string() << " exited 0";
  }
}

// The demo's two samples: CUSTLIST verifies cleanly, ORDERR shows exactly
// the four faults its opening comment and the README promise; the set-up
// assistant's sample verifies without a message.
TEST_F(CorpusRun, BundledSamplesShowWhatTheDemoPromises) {
  const fs::path samples = fs::path(DDS_SAMPLES);
  std::string errors;
  for (const DdsFinding& f : runProgram(samples / "CUSTLIST.dds", "DSPF"))
    if (f.severity >= 20) errors += describe(f);
  EXPECT_TRUE(errors.empty()) << "CUSTLIST.dds got messages of severity 20 or more:\n" << errors;
  EXPECT_EQ(exitStatus_, 0);

  // The set-up assistant's sample display file draws no message at all.
  std::string told;
  for (const DdsFinding& f : runProgram(samples / "SAMPLE.DSP", "DSPF")) told += describe(f);
  EXPECT_TRUE(told.empty()) << "SAMPLE.DSP got messages:\n" << told;
  EXPECT_EQ(exitStatus_, 0);

  struct Fault {
    int id;
    int line;
  };
  const Fault faults[] = {{7554, 12}, {5237, 13}, {7813, 15}, {7486, 24}};
  const std::vector<DdsFinding> findings = runProgram(samples / "ORDERR.dds", "DSPF");
  std::string all;
  for (const DdsFinding& f : findings) all += describe(f);
  ASSERT_EQ(findings.size(), std::size(faults)) << all;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].id, faults[i].id) << all;
    EXPECT_EQ(findings[i].line, faults[i].line) << all;
  }
  EXPECT_EQ(exitStatus_, 1);
}

}  // namespace
