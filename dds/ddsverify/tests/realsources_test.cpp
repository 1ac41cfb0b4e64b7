// Real DDS sources written by others (../shared/corpus/dds beside the
// checkout: display, printer, physical and logical files), each verified
// through the ddsverify program as a user runs it, without a host: none gives
// a message of severity 20 or more, except the files kept below, each with
// its reason, each checked to still fail (a file that became clean must leave
// the list). Without the corpus the test says where it looked and fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/corpus.h"
#include "realsources.h"
#include "verifyrun.h"

namespace {

namespace fs = std::filesystem;
using realsources::Kind;

// Files that still give messages of severity 20 or more: a fault of the
// source, a keyword of a later release than the verifier knows, a message
// the rules ask for.
const std::map<std::string, std::string> kKept = {
    {"dspf/003_DSPF2A.DSPF", "grid keywords (GRDRCD, GRDLIN), a later release, and what follows from them (DDS7484, "
                             "DDS8049); DMYIN at line 1, position 1 of the subfile record LISTSFL, which shows in "
                             "its control record's window but is no window record itself: DDS7831, and DDS7829 for "
                             "the relative field after it, as the rules ask; HLPARA(*RCD) in FOOTER, whose every "
                             "field has a position of its own for *DS3, the secondary size: DDS8037, as the rules "
                             "ask"},
    {"dspf/004_DSPF4.DSPF", "grid keywords (GRDRCD, GRDBOX, GRDCLR), a later release (DDS7484)"},
    {"dspf/035_CDACT01D.dspf", "a length written for a date field (10L): DDS7408, as the rules ask"},
    {"dspf/036_CDACT02D.dspf", "a length written for a date field (10L): DDS7408, as the rules ask"},
    {"dspf/047_IS923D5.DSPF", "MOUBTN(*URR CF01) given twice at file level: DDS5324, as the rules ask"},
    {"dspf/081_issue1382.dspf", "a constant that runs past column 80, so its literal is not closed: a fault of the "
                                "source (a snippet)"},
    {"prtf/001_AFPPRTF.PRTF", "printer keywords of a later release (AFPRSC, BARCODE values; DDS7484, DDS7401, "
                              "DDS7494)"},
};

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RealSources : public DdsTempDir {
protected:
  // Verifies one source where it lies, the outputs in the test's folder;
  // returns the events file's ERROR records and sets the exit status.
  std::vector<DdsFinding> verifyFile(const fs::path& source, const Kind& kind, int& status) {
    const std::string name = source.string();
    EXPECT_EQ(name.find('\''), std::string::npos) << name;
    fs::remove(dir_ / "x.LST");
    fs::remove(dir_ / "x.EVT");
    const std::string command = realsources::verifyCommand(DDS_PROGRAM, source, kind);
    const int rc = std::system(command.c_str());
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    EXPECT_TRUE(fs::exists(dir_ / "x.EVT")) << name << ": no events file; the program said:\n"
                                            << contents(dir_ / "program.out");
    return parseEventsErrors(contents(dir_ / "x.EVT"));
  }
};

TEST_F(RealSources, VerifyWithoutErrorsButTheFilesKeptWithTheirReasons) {
  const fs::path corpus(DDS_REAL_CORPUS);
  if (!testsupport::haveRealCorpus(corpus)) return;
  std::set<std::string> failing;
  int files = 0;
  for (const Kind& kind : realsources::kKinds) {
    const std::vector<fs::path> sources = realsources::sourcesOf(corpus, kind);
    EXPECT_FALSE(sources.empty()) << "no sources in " << (corpus / kind.folder).string();
    for (const fs::path& source : sources) {
      ++files;
      const std::string key = std::string(kind.folder) + "/" + source.filename().string();
      int status = -1;
      std::ostringstream errors;
      for (const DdsFinding& f : verifyFile(source, kind, status))
        if (f.severity >= 20) errors << "  " << f << "\n";
      const bool clean = errors.str().empty();
      if (!clean) failing.insert(key);
      EXPECT_EQ(status, clean ? 0 : 1) << key;
      if (!clean && !kKept.count(key))
        ADD_FAILURE() << key << " (" << kind.option << ") got messages of severity 20 or more:\n" << errors.str();
    }
  }
  EXPECT_GT(files, 200);
  for (const auto& [key, reason] : kKept)
    EXPECT_TRUE(failing.count(key)) << key << " verifies without errors now: take it off the list (" << reason << ")";
}

}  // namespace
