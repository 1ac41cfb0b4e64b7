// Files verified one after another in one process, as the designer does:
// the scanner and checker libraries stay loaded and the node memory of a
// run goes to the next, and still every run writes the listing, the events
// file and the result that the program writes for the file alone.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "verifyrun.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string listing;
  std::string events;
};

// The run's date and time (page titles, events records) taken out.
std::string withoutTime(const std::string& text) {
  static const std::regex listingTime(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d)");
  static const std::regex eventsTime(R"(\b20\d{12}\b)");
  return std::regex_replace(std::regex_replace(text, listingTime, "<time>"), eventsTime, "<time>");
}

class RepeatedRuns : public DdsTempDir {
protected:
  void TearDown() override {
    closeDDSVerifier();
    DdsTempDir::TearDown();
  }

  // The file verified as `kind` in a folder of its own, by the program or
  // by the entry in this process; the exit status as the program gives it.
  Outcome verify(const fs::path& source, const std::string& kind, bool inProcess) {
    const fs::path work = dir_ / (source.stem().string() + "-" + kind + (inProcess ? "-in" : "-alone"));
    fs::create_directories(work);
    fs::copy_file(source, work / source.filename(), fs::copy_options::overwrite_existing);
    const std::string files = source.filename().string() + (kind == "PRTF" ? "," : ",,") + "out.LST,out.EVT;";
    Outcome out;
    if (inProcess) {
      const fs::path saved = fs::current_path();
      fs::current_path(work);
      std::string option = "-" + kind, names = files;
      char* argv[] = {option.data(), names.data()};
      ddsFileInfo info;
      const int rc = commandLineDDSVerifierResults(2, argv, &info);
      out.status = rc != 0 || info.messagesWritten < 0 || info.highestSeverity >= 50 ? 2
                   : info.highestSeverity >= 20                                       ? 1
                                                                                      : 0;
      fs::current_path(saved);
    } else {
      const std::string command = "cd '" + work.string() + "' && '" + std::string(DDS_PROGRAM) + "' -" + kind + " '" + files +
                                  "' </dev/null >/dev/null 2>&1";
      const int status = std::system(command.c_str());
      out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    out.listing = withoutTime(read((work / "out.LST").string()));
    out.events = withoutTime(read((work / "out.EVT").string()));
    return out;
  }
};

TEST_F(RepeatedRuns, EveryRunInOneProcessWritesWhatARunOfItsOwnWrites) {
  struct Case {
    const char* file;  // under corpus/
    const char* kind;
  };
  // Faulty and valid files of every kind, in an order that changes kind
  // from one run to the next.
  const Case cases[] = {
      {"faulty/DUPNAME.dds", "DSPF"}, {"dspf/ACCTBAL.dds", "DSPF"},    {"prtf/APCHECK.dds", "PRTF"},
      {"faulty/PRTLINE.dds", "PRTF"}, {"faulty/SFLSIZE.dds", "DSPF"},  {"pf/CUSTMAST.dds", "PF"},
      {"lf/CUSTBYNM.dds", "LF"},      {"faulty/PFKEYABS.dds", "PF"},   {"faulty/WDWSIZE.dds", "DSPF"},
      {"dspf/ACCTBAL.dds", "PRTF"},
  };
  std::vector<Outcome> alone;
  for (const Case& c : cases) alone.push_back(verify(fs::path(DDS_CORPUS) / c.file, c.kind, false));
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(std::string(cases[i].file) + " -" + cases[i].kind + " round " + std::to_string(round));
      const Outcome in = verify(fs::path(DDS_CORPUS) / cases[i].file, cases[i].kind, true);
      ASSERT_FALSE(alone[i].events.empty());
      EXPECT_EQ(in.status, alone[i].status);
      EXPECT_EQ(in.events, alone[i].events);
      EXPECT_EQ(in.listing, alone[i].listing);
    }
  }
}

}  // namespace
