// The command-line entry as a caller that loads the shipped library by name
// binds it: by its decorated name, through the platform layer. This program
// links no copy of the library, so the load finds the staged one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

namespace {

using EntryFn = int (*)(int, char**);

// A source line with `text` from column 6 on.
std::string statement(const std::string& text) { return "     " + text + "\n"; }

struct EntryCase {
  const char* name;
  std::string source;
  bool errors;  // whether the events file holds ERROR records
};

TEST(StagedCommandLineEntry, LoadedByNameVerifiesSourceAndWritesOutputs) {
  const EntryCase cases[] = {
      {"clean", statement("A          R REC1") + statement("A            FLD1          10A  B  2  2"), false},
      {"unknown keyword", statement("A          R REC1") + statement("A            FLD1          10A  B  2  2NOSUCHKWD"),
       true},
  };
  plat::Library library("DDSVERIFY.DLL");
  auto entry = library.proc<EntryFn>("_Z22commandLineDDSVerifieriPPc");
  ASSERT_NE(entry, nullptr);
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::UserDirs dirs("ddsentry");
    testsupport::ScopedEnv workDir("MERROWTMPDIR", dirs.path().string());
    std::ofstream(dirs.path() / "src.dds", std::ios::binary) << c.source;
    // The ";" after the source takes the default names of the listing and
    // the events file, in the current folder, without asking for them.
    std::vector<std::string> arguments{"-DSPF", "src.dds;"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(dirs.path());
    const int rc = entry(static_cast<int>(argv.size()), argv.data());
    std::filesystem::current_path(savedCwd);
    EXPECT_EQ(rc, 0);
    const std::string listing = testsupport::readFile(dirs.path() / "src.LST");
    EXPECT_NE(listing.find("REC1"), std::string::npos) << listing;
    const std::string events = testsupport::readFile(dirs.path() / "src.EVT");
    EXPECT_NE(events.find("FILEID 1 1 0 7 src.dds"), std::string::npos) << events;
    EXPECT_EQ(events.find("\nERROR ") != std::string::npos, c.errors) << events;
  }
}

}  // namespace
