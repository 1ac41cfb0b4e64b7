// The emulator interface libraries: each candidate is tried in turn by its
// name, a missing or broken library or a missing entry gives null and no
// exception, and the first one that loads decides.
#include "comm/hostquery/hostquery.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(EmulatorLibraries, TheFirstCandidateThatLoadsIsTakenWhateverTheCaseOfItsFile) {
  struct Case {
    const char* what;
    std::vector<const char*> standIns;  // files holding the interface stand-in
    const char* broken;                 // a file that is no library, or null
    int index;                          // the candidate taken, -1 for none
    bool entry;                         // its entry point is bound
  };
  // Candidates A and B have the entry "hllapi", C "WinHLLAPI", which the
  // stand-in does not export.
  const Case cases[] = {
      {"all three present", {"lib@a.so", "lib@b.so", "lib@c.so"}, nullptr, 0, true},
      {"only the second, its file named in mixed case", {"libEMU@B.so"}, nullptr, 1, true},
      {"the first is no library", {"lib@b.so"}, "lib@a.so", 1, true},
      {"only the third, without its entry", {"lib@c.so"}, nullptr, 2, false},
      {"none present", {}, "lib@b.so", -1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Names of their own per case: a library loaded by an earlier case
    // answers a load by its file name.
    const std::string prefix = "emu" + std::to_string(++n);
    const auto file = [&](std::string name) {
      const auto at = name.find('@');
      const bool upper = name.find("EMU") != std::string::npos;
      name.replace(at, 1, upper ? std::to_string(n) : prefix);
      return name;
    };
    testsupport::TempDir dir{"hqemulators"};
    for (const char* name : c.standIns) fs::copy_file(HLLAPI_STANDIN, dir.path() / file(name));
    if (c.broken) std::ofstream(dir.path() / file(c.broken)) << "not a library";
    testsupport::ScopedEnv path{"OSTRIN_LIBRARY_PATH", dir.path().string()};

    const std::string a = prefix + "A", b = prefix + "B", cName = prefix + "C.DLL";
    const hq::EmulatorLibrary candidates[] = {{a.c_str(), "hllapi"}, {b.c_str(), "hllapi"}, {cName.c_str(), "WinHLLAPI"}};
    hq::LoadedEmulator loaded;
    ASSERT_NO_THROW(loaded = hq::loadEmulatorLibrary(candidates));
    EXPECT_EQ(loaded.index, c.index);
    EXPECT_EQ(loaded.library != nullptr, c.index >= 0);
    if (!loaded.library) continue;
    void* entry = nullptr;
    ASSERT_NO_THROW(entry = hq::boundEntry(loaded.library, candidates[loaded.index].entry));
    EXPECT_EQ(entry != nullptr, c.entry);
  }
}

}  // namespace
