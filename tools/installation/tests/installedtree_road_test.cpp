// The install tools as a user meets them on an installed tree: a fresh
// account finds the installation the tree carries. The support applet shows
// its levels, the launcher starts the tree's workbench, and the service-pack
// remover removes the pack from a copy of the tree (never from the tree the
// tests run from), keeping the shared files and the user's own settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;
constexpr const char* kFirstProduct = "{5A1C3E70-2B4D-4F6A-9C81-3D2E4F5A6B01}";

// The tree copied: files as hard links where the file system allows it (a
// removal replaces or unlinks a name, never writes a linked file in place).
void copyTree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::create_hard_links,
           error);
  if (error) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

TEST(InstalledTreeRoad, TheSupportAppletShowsTheTreesLevels) {
  testsupport::FreshAccount account("installed-support");
  const std::string report = (account.work() / "report.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(account.start((kStage / "bin/supportinfo").string()),
                                                            "expect Version: V5R1M0\n"
                                                            "expect Pathname: " + kStage.string() + "\n"
                                                            "expect Service Level: SP1\n"
                                                            "expect Component: Skyloom\n"
                                                            "shot " + report + "\n"
                                                            "click Copy\n"
                                                            "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(report, TEST_OUTPUT_DIR, "road-installedtree-supportinfo.png");
  // The account's own registry got nothing of the tree's.
  EXPECT_FALSE(fs::exists(account.home() / ".config/ostrin/registry/local-machine.reg"));
}

TEST(InstalledTreeRoad, TheLauncherStartsTheTreesWorkbench) {
  testsupport::FreshAccount account("installed-web");
  // The launcher starts the workbench and ends without waiting for it, so
  // the workbench's line may come after the launcher's end: both are
  // awaited on the output they share.
  testsupport::Background run(account.start((kStage / "bin/webstarter").string()), "webstarter");
  EXPECT_TRUE(run.waitForOutput("name = HexloDirectory, value = " + kStage.string() + "/system:", 20)) << run.output();
  EXPECT_TRUE(run.waitForOutput("gmwb: the web development workbench (stand-in) started in " +
                                    fs::canonical(kStage / "Skyloom/workbench").string(),
                                20))
      << run.output();
  EXPECT_EQ(run.output().find("webstarter:"), std::string::npos) << run.output();
}

TEST(InstalledTreeRoad, TheRemoverTakesTheServicePackFromACopyOfTheTree) {
  testsupport::FreshAccount account("installed-pack");
  const fs::path tree = account.work() / "tree";
  copyTree(kStage, tree);
  const std::string editor = testsupport::readFile(kStage / "bin/merrowedit");
  // A setting of the user's, which the removal leaves alone.
  const fs::path userRegistry = account.home() / ".config/ostrin/registry/current-user.reg";
  fs::create_directories(userRegistry.parent_path());
  std::ofstream(userRegistry) << "[Software\\Vantrel\\Hexlo\\Transient]\n\"Mine\" = string \"kept\"\n";

  const testsupport::ScriptRun run = testsupport::runScript(account.start((tree / "bin/packremover").string()), "");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The pack's own file is gone, the shared files it took are back whole.
  EXPECT_FALSE(fs::exists(tree / "system/servicepack.txt"));
  EXPECT_EQ(testsupport::readFile(tree / "bin/merrowedit"), editor);
  EXPECT_TRUE(fs::exists(tree / "lib/librecordlink.so"));
  EXPECT_FALSE(fs::exists(tree / "backup"));
  EXPECT_FALSE(fs::exists(tree / "system/backup"));
  // The products are no longer registered in the copy's store, which still
  // names whatever folder it is in.
  const std::string store = testsupport::readFile(tree / "registry/local-machine.reg");
  EXPECT_EQ(store.find(kFirstProduct), std::string::npos) << store;
  EXPECT_NE(store.find("\"HexloDirectory\" = string \"%INSTALLDIR%\""), std::string::npos) << store;
  EXPECT_NE(testsupport::readFile(userRegistry).find("\"Mine\" = string \"kept\""), std::string::npos);
  // The tree the tests run from is as it was.
  EXPECT_TRUE(fs::exists(kStage / "system/servicepack.txt"));
  EXPECT_NE(testsupport::readFile(kStage / "registry/local-machine.reg").find(kFirstProduct), std::string::npos);

  // A second run finds no product left to remove and changes nothing.
  const testsupport::ScriptRun again = testsupport::runScript(account.start((tree / "bin/packremover").string()), "");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(testsupport::readFile(tree / "bin/merrowedit"), editor);
}

}  // namespace
