// End-to-end runs of the command-line verifier over a small DDS source, with
// the scanner and rule libraries of the build loaded by name from the staging
// tree. The events file's ERROR records are read back for the test to check.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dds/ddsverify/ddsverify.h"
#include "runenv.h"

// One ERROR record of an events file.
struct DdsFinding {
  int id = 0;
  int line = 0;          // source line (1-based)
  int startColumn = 0;   // as the events file gives them
  int endColumn = 0;
  char severityLetter = ' ';
  int severity = 0;
  std::string text;
};

inline std::ostream& operator<<(std::ostream& out, const DdsFinding& f) {
  return out << "DDS" << f.id << " line " << f.line << " col " << f.startColumn << "-" << f.endColumn
             << " " << f.severityLetter << " " << f.severity << " \"" << f.text << "\"";
}

// The ERROR records of an events file's text, in order.
inline std::vector<DdsFinding> parseEventsErrors(const std::string& events) {
  std::vector<DdsFinding> findings;
  // ERROR 1 file type line line start line end DDSnnnn L sev length text
  const std::regex record(
      R"(ERROR \d+ \d+ \d+ (\d+) \d+ (\d+) \d+ (\d+) DDS(\d{4}) (\S) (\d+) \d+ ?([^\r\n]*))");
  for (auto it = std::sregex_iterator(events.begin(), events.end(), record); it != std::sregex_iterator();
       ++it) {
    DdsFinding f;
    f.line = std::stoi((*it)[1]);
    f.startColumn = std::stoi((*it)[2]);
    f.endColumn = std::stoi((*it)[3]);
    f.id = std::stoi((*it)[4]);
    f.severityLetter = (*it)[5].str()[0];
    f.severity = std::stoi((*it)[6]);
    f.text = (*it)[7];
    findings.push_back(f);
  }
  return findings;
}

class DdsVerifyRun : public DdsTempDir {
protected:
  void TearDown() override {
    closeDDSVerifier();
    DdsTempDir::TearDown();
  }

  // Verifies `source` as a file of the kind ("DSPF", "PRTF", "LF", "PF")
  // and returns the entry's result; the events and listing files are read
  // back afterwards.
  int verify(const std::string& source, const std::string& kind = "DSPF",
             std::vector<std::string> moreOptions = {}) {
    write("src.dds", source);
    // Options first; the ";" after the source takes the default names for
    // the other files (src.LST, src.EVT) without asking for them.
    std::vector<std::string> arguments{"-" + kind};
    for (std::string& o : moreOptions) arguments.push_back(std::move(o));
    arguments.push_back("src.dds;");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    const int rc = commandLineDDSVerifier(static_cast<int>(argv.size()), argv.data());
    readOutputs();
    return rc;
  }

#ifdef DDS_PROGRAM
  // The same through the staged program, run in the test's folder with a
  // fresh home folder inside it; returns its exit status.
  int verifyWithProgram(const std::string& source, const std::string& kind = "DSPF") {
    write("src.dds", source);
    std::filesystem::create_directories(dir_ / "home");
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + (dir_ / "home").string() + "' '" +
                                std::string(DDS_PROGRAM) + "' -" + kind + " 'src.dds;' </dev/null >program.out 2>&1";
    const int status = std::system(command.c_str());
    readOutputs();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
#endif

  const std::vector<DdsFinding>& findings() const { return findings_; }
  std::vector<int> ids() const {
    std::vector<int> numbers;
    for (const DdsFinding& f : findings_) numbers.push_back(f.id);
    return numbers;
  }
  // The finding with that number, or null.
  const DdsFinding* finding(int id) const {
    for (const DdsFinding& f : findings_)
      if (f.id == id) return &f;
    return nullptr;
  }
  // Checks that finding `id` was reported on `line` from `column` (1-based)
  // with the severity letter.
  void expectFindingAt(int id, int line, int column, char severityLetter) const {
    const DdsFinding* f = finding(id);
    ASSERT_NE(f, nullptr) << events();
    EXPECT_EQ(f->line, line);
    EXPECT_EQ(f->startColumn, column);
    EXPECT_EQ(f->severityLetter, severityLetter);
  }
  const std::string& events() const { return events_; }
  const std::string& listing() const { return listing_; }

private:
  void readOutputs() {
    events_ = exists("src.EVT") ? read("src.EVT") : std::string();
    listing_ = exists("src.LST") ? read("src.LST") : std::string();
    findings_ = parseEventsErrors(events_);
  }

  std::string events_;
  std::string listing_;
  std::vector<DdsFinding> findings_;
};
