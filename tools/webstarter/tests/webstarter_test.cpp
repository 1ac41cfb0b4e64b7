// The launcher run as a program: the workbench it starts, where, with which
// search path, and the failures it reports.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kInstallKey = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Install";

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the real launcher as a child process against a made-up install tree. The workbench in it is
// a shell script whose report file tells the test where it was started and with which search path.
class WebStarterTest : public ::testing::Test {
 protected:
  fs::path install() const { return dirs_.path() / "Prod"; }
  fs::path report() const { return dirs_.path() / "started.txt"; }

  // A workbench that writes its folder and search path, then ends.
  void makeWorkbench() {
    const fs::path dir = install() / "Skyloom/workbench";
    fs::create_directories(dir);
    // The script writes to a ".part" file and renames it when done, so a test that waits for the
    // report never sees it half written.
    std::ofstream(dir / "gmwb") << "#!/bin/sh\n{ pwd; echo \"$PATH\"; } > '" << report().string() << ".part'\nmv '"
                                << report().string() << ".part' '" << report().string() << "'\n";
    ::chmod((dir / "gmwb").c_str(), 0755);
  }
  void registerDirectory(const std::string& name, const std::string& value) {
    plat::RegKey::create(plat::RegRoot::LocalMachine, kInstallKey).setValue(name, value);
  }
  // The launcher inherits the given search path, which is in force only while this call runs.
  Result run(const std::string& path) {
    testsupport::ScopedEnv searchPath("PATH", path);
    plat::ProcessOptions options;
    options.redirectOutput = options.redirectError = true;
    plat::Process p = plat::Process::start(WEBSTARTER, {}, options);
    Result r;
    // The output is read to its end before the wait, because a child blocked on a full pipe would
    // never finish.
    r.out = p.output().readAll();
    r.err = p.error().readAll();
    // A launcher that is still running after 30 seconds gives -1, which no test expects.
    r.status = p.wait(std::chrono::seconds(30)).value_or(-1);
    return r;
  }
  // What the workbench wrote: its folder and its search path.
  std::pair<std::string, std::string> started() {
    // The launcher does not wait for the workbench, so the report may come later than the
    // launcher's end. This waits up to 500 times 10 ms, about five seconds; if no report comes,
    // both strings stay empty.
    for (int i = 0; i < 500 && !fs::exists(report()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(report());
    std::string dir, path;
    std::getline(in, dir);
    std::getline(in, path);
    return {dir, path};
  }

  testsupport::UserDirs dirs_{"webstarter"};
};

TEST_F(WebStarterTest, TheWorkbenchStartsInItsFolderWithTheSystemFolderFirstOnThePath) {
  makeWorkbench();
  // The slash at the end must not show up in the entry, which is expected to hold a single one
  // before "system".
  registerDirectory("HexloDirectory", install().string() + "/");
  const std::string entry = install().string() + "/system:";
  const Result r = run("/usr/bin:/bin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "name = HexloDirectory, value = " + entry + "\nnew Path = " + entry + "/usr/bin:/bin\n");
  const auto [dir, path] = started();
  // The script's pwd may give the folder with symbolic links resolved, so the expected path is
  // resolved as well.
  EXPECT_EQ(fs::path(dir), fs::canonical(install() / "Skyloom/workbench"));
  EXPECT_EQ(path, entry + "/usr/bin:/bin");
}

TEST_F(WebStarterTest, ASearchPathHoldingTheEntryInAnyCaseIsKeptAndOneWithoutItsSeparatorIsNot) {
  makeWorkbench();
  registerDirectory("HexloDirectory", install().string());
  const std::string entry = install().string() + "/system:";
  std::string mixed = entry;
  // The whole entry is put in capitals, folder names included; the launcher has to recognise it by
  // letters alone.
  for (char& c : mixed) c = char(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string path;
    bool kept;
  } cases[] = {{"/usr/bin:" + mixed + "/bin", true}, {"/usr/bin:/bin:" + install().string() + "/system", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The first case's report would otherwise satisfy started() at once and be taken for the
    // second's.
    fs::remove(report());
    const Result r = run(c.path);
    EXPECT_EQ(r.status, 0) << r.err;
    // A kept path reaches the workbench unchanged; in the other case the entry is added in front
    // although its folder already stands last, without the colon.
    const std::string expected = c.kept ? c.path : entry + c.path;
    EXPECT_NE(r.out.find((c.kept ? "\nPath = " : "\nnew Path = ") + expected + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(started().second, expected);
  }
}

// Each message belongs to a different step of the launcher: opening the key, finding the value,
// checking the directory, and starting the program. The wrongly spelled name has the value "/x",
// which is never looked at.
TEST_F(WebStarterTest, EveryFailureIsReportedWithAFailingStatus) {
  const struct {
    const char* name;
    const char* valueName;  // null: no install key
    const char* value;
    bool workbench;
    const char* message;
  } cases[] = {
      {"no install key", nullptr, "", true, "is not in the registry"},
      {"the value's name in other letters", "hexlodirectory", "/x", true, "has no value HexloDirectory"},
      {"an empty directory", "HexloDirectory", "", true, "is empty"},
      {"no workbench program", "HexloDirectory", "/nonexistent/prod", false, "cannot start the workbench"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::UserDirs dirs("webstarter-case");
    // Without a name nothing is written, so the case's own registry has no install key.
    if (c.valueName) registerDirectory(c.valueName, c.value);
    const Result r = run("/usr/bin:/bin");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
