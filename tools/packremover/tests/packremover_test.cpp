// The service-pack remover run as a program against the installer stand-in:
// which installations it leaves alone, the removals with the shared files
// kept, and the failures it reports.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"
#include "tools/packremover/packremover.h"

namespace {

namespace fs = std::filesystem;
using plat::RegKey;
using plat::RegRoot;

// The initial -1 is not one of the remover's exit statuses, so it cannot be mistaken for one.
struct Result {
  int status = -1;
  std::string out, err;
};

class PackRemoverTest : public ::testing::Test {
 protected:
  PackRemoverTest()
      : path_("PATH", fs::path(MSIEXEC).parent_path().string() + ":" + plat::getEnv("PATH").value_or("/usr/bin")) {}

  fs::path install() const { return dirs_.path() / "prod"; }
  fs::path config() const { return dirs_.configDir(); }

  // A version V5R1M0 installation with a service pack, its shared files in
  // place (each file's text is its own path).
  void registerInstallation(const std::string& directory) {
    // Calling this again sets all three values and rewrites every shared file, which lets a test
    // loop start each case from the same state.
    RegKey key = RegKey::create(RegRoot::LocalMachine, packremover::kInstallKey);
    key.setValue("VRM", std::string("V5R1M0"));
    key.setValue("ServicePackLevel", std::string("2"));
    key.setValue("HexloDirectory", directory);
    for (const packremover::ProtectedFile& f : packremover::protectedFiles()) writeFile(f.path, f.path);
    ::chmod((install() / "bin/merrowedit").c_str(), 0755);
  }
  void writeFile(const std::string& relative, const std::string& text) {
    // An ofstream does not create folders, so the parents have to be there first.
    fs::create_directories((install() / relative).parent_path());
    std::ofstream(install() / relative) << text;
  }
  // A product of the service pack, registered with the installer.
  RegKey registerProduct(int index, const std::string& removesFiles = "", int exitCode = 0) {
    RegKey key = RegKey::create(RegRoot::LocalMachine, std::string(packremover::kUninstallKey) + "{" +
                                                           packremover::kProducts[size_t(index)].code + "}");
    key.setValue("RemovesFiles", removesFiles);
    if (exitCode) key.setValue("ExitCode", uint32_t(exitCode));
    return key;
  }
  bool productRegistered(int index) const {
    return RegKey::open(RegRoot::LocalMachine, std::string(packremover::kUninstallKey) + "{" +
                                                   packremover::kProducts[size_t(index)].code + "}")
        .has_value();
  }
  std::string journal() const {
    std::error_code e;
    return fs::exists(config() / "msiexec.journal", e) ? testsupport::readFile(config() / "msiexec.journal") : "";
  }
  Result run() {
    plat::ProcessOptions options;
    options.redirectOutput = options.redirectError = true;
    plat::Process p = plat::Process::start(PACKREMOVER, {}, options);
    Result r;
    // Both streams are read to their end before the wait. A program that has not ended 60 seconds
    // later gives -1.
    r.out = p.output().readAll();
    r.err = p.error().readAll();
    r.status = p.wait(std::chrono::seconds(60)).value_or(-1);
    return r;
  }
  void expectSharedFilesIntact() {
    for (const packremover::ProtectedFile& f : packremover::protectedFiles()) {
      // The assertion ends this helper before a missing file is read, but the calling test goes
      // on.
      ASSERT_TRUE(fs::exists(install() / f.path)) << f.path;
      EXPECT_EQ(testsupport::readFile(install() / f.path), f.path);
    }
    // These also show that the copies were deleted, since a backup folder is dropped only when it
    // is empty.
    EXPECT_FALSE(fs::exists(install() / "backup"));
    EXPECT_FALSE(fs::exists(install() / "system/backup"));
  }

  // Holds both the install tree and the config folder, where the journal and the removal logs are
  // looked for.
  testsupport::UserDirs dirs_{"packremover"};
  testsupport::ScopedEnv path_;
};

// Each case spoils one value that run() checks before its first copy, so every one must end with
// the same status and the same closing words.
TEST_F(PackRemoverTest, InstallationsWithoutThisVersionsServicePackAreLeftAlone) {
  const struct {
    const char* name;
    const char* vrm;    // null: no value
    const char* level;  // null: no value
    bool directory;
  } cases[] = {
      {"another version", "V4R5M0", "2", true}, {"no version", nullptr, "2", true},
      {"no service pack", "V5R1M0", "0", true}, {"no service level", "V5R1M0", nullptr, true},
      {"no directory", "V5R1M0", "2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    registerInstallation(install().string());
    // With a product registered, a run that wrongly went on would leave traces: a journal entry, a
    // lost key and perhaps a changed library.
    registerProduct(0, "lib/libtoolbase.so");
    // The key was created a few lines up, so the optional holds a value.
    RegKey key = *RegKey::open(RegRoot::LocalMachine, packremover::kInstallKey);
    if (c.vrm) key.setValue("VRM", std::string(c.vrm)); else key.deleteValue("VRM");
    if (c.level) key.setValue("ServicePackLevel", std::string(c.level)); else key.deleteValue("ServicePackLevel");
    if (!c.directory) key.deleteValue("HexloDirectory");
    const Result r = run();
    EXPECT_EQ(r.status, packremover::kNotApplicable) << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    EXPECT_TRUE(productRegistered(0));
    EXPECT_EQ(journal(), "");
    expectSharedFilesIntact();
  }
}

// Covers the whole successful path in one run: a trimmed directory, logs, an absent shared file,
// files taken and restored, and files left alone.
TEST_F(PackRemoverTest, InstalledProductsAreRemovedInOrderAndTheSharedFilesTheyTookComeBack) {
  // Registered with a trailing slash; removal logs asked for.
  registerInstallation(install().string() + "/");
  RegKey::create(RegRoot::CurrentUser, packremover::kTransientKey).setValue("LogISWI", std::string("1"));
  fs::remove(install() / "lib/libverifyhost.so");  // a shared file that is not there stops nothing
  // Registered as 2, 1, 0 while the journal must read 0, 1, 2: the order comes from kProducts, not
  // from the order of registration.
  registerProduct(2, "lib/libtoolbase.so;bin/merrowedit");
  registerProduct(1);
  // This library is not in protectedFiles(), so no copy is made and its removal must last.
  writeFile("lib/libproduct.so", "the pack's own library");
  registerProduct(0, "lib/libproduct.so");
  // A restore renames a new file into place, which would change the inode number. An equal number
  // after the run therefore proves that the file was not rewritten, which comparing contents could
  // not show.
  struct stat before {};
  ASSERT_EQ(::stat((install() / "lib/libhostapi.so").c_str(), &before), 0);

  const Result r = run();
  EXPECT_EQ(r.status, packremover::kRemoved) << r.err;
  // A clean run reports nothing here; the lines written while waiting for the installer go to
  // standard output.
  EXPECT_EQ(r.err, "");
  for (int i : {0, 1, 2}) EXPECT_FALSE(productRegistered(i)) << i;
  const std::string code0 = packremover::kProducts[0].code, code1 = packremover::kProducts[1].code,
                    code2 = packremover::kProducts[2].code;
  EXPECT_EQ(journal(), "remove {" + code0 + "} 0\nremove {" + code1 + "} 0\nremove {" + code2 + "} 0\n");
  // What the pack itself brought is gone; the shared files are back whole,
  // with their permissions.
  EXPECT_FALSE(fs::exists(install() / "lib/libproduct.so"));
  // The run had no copy of this file to bring back, so the test writes it itself; the check that
  // follows expects every shared file.
  fs::remove(install() / "lib/libverifyhost.so");
  std::ofstream(install() / "lib/libverifyhost.so") << "lib/libverifyhost.so";
  expectSharedFilesIntact();
  // Product 2 deleted this program, so the owner's execute bit has to survive two copies, into the
  // backup folder and back.
  EXPECT_EQ(fs::status(install() / "bin/merrowedit").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // A file no removal touched was never written.
  struct stat after {};
  ASSERT_EQ(::stat((install() / "lib/libhostapi.so").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Each removal wrote its own log.
  for (int n : {3, 39, 4}) EXPECT_TRUE(fs::exists(config() / ("hexlorsp" + std::to_string(n) + ".log"))) << n;
  // Number 5 belongs to the product at index 3, which was not registered and so was never passed
  // to the installer.
  EXPECT_FALSE(fs::exists(config() / "hexlorsp5.log"));
}

// The copies are still made, found equal to their originals and deleted; with no product to
// remove, that counts as success.
TEST_F(PackRemoverTest, WithoutInstalledProductsTheFilesAreKeptAndNothingIsRemoved) {
  registerInstallation(install().string());
  const Result r = run();
  EXPECT_EQ(r.status, packremover::kRemoved) << r.err;
  EXPECT_EQ(journal(), "");
  expectSharedFilesIntact();
  for (int n : {3, 39, 4, 5}) EXPECT_FALSE(fs::exists(config() / ("hexlorsp" + std::to_string(n) + ".log")));
}

TEST_F(PackRemoverTest, AFailedRemovalIsReportedAndTheOthersStillRunWithTheFilesRestored) {
  registerInstallation(install().string());
  // The removal of the first product ends with 9, and the product at index 3 comes after it, so
  // its removal shows that the loop went on.
  registerProduct(0, "lib/libtoolbase.so", 9);
  registerProduct(3, "lib/libhostquery.so");
  const Result r = run();
  EXPECT_EQ(r.status, packremover::kFailed);
  EXPECT_NE(r.err.find(std::string("failed to remove {") + packremover::kProducts[0].code + "} (exit code 9)"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(productRegistered(0));
  EXPECT_FALSE(productRegistered(3));
  expectSharedFilesIntact();
}

TEST_F(PackRemoverTest, ABackupThatCannotBeMadeStopsTheRunBeforeAnyRemoval) {
  registerInstallation(install().string());
  registerProduct(0, "lib/libtoolbase.so");
  // The first shared file is copied to "backup" and succeeds; the second needs "system/backup",
  // which cannot be created below a plain file. The failure thus comes with one copy already made.
  std::ofstream(install() / "system") << "a file where the backup folder's parent should be";
  const Result r = run();
  EXPECT_EQ(r.status, packremover::kFailed);
  EXPECT_NE(r.err.find("cannot back up"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was removed"), std::string::npos) << r.err;
  EXPECT_TRUE(productRegistered(0));
  EXPECT_EQ(journal(), "");
  EXPECT_EQ(testsupport::readFile(install() / "lib/libtoolbase.so"), "lib/libtoolbase.so");
  // The copy of the first file, made before the failure, is gone again, and
  // so is the backup folder it was made in.
  EXPECT_FALSE(fs::exists(install() / "backup/merrowedit"));
  EXPECT_FALSE(fs::exists(install() / "backup"));
}

// Each shared file the remover keeps is one the install tree has.
TEST(PackRemoverFiles, EveryKeptFileIsOneTheInstallTreeHolds) {
  for (const packremover::ProtectedFile& f : packremover::protectedFiles())
    EXPECT_TRUE(fs::exists(fs::path(STAGE_DIR) / f.path)) << f.path;
}

TEST(PackRemoverArguments, TheInstallerGetsTheProductAndFolderAsArgumentsOfTheirOwn) {
  // The space and the quotes would split into a second REMOVE property if the arguments were
  // joined into one command line unquoted.
  const std::string folder = "/opt/my prod\" REMOVE=\"";
  const auto plain = packremover::removalArguments(packremover::kProducts[1], folder, false, "/logs");
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[1], std::string("/i{") + packremover::kProducts[1].code + "}");
  EXPECT_EQ(plain[3], "INSTALLDIR=" + folder);
  const auto logged = packremover::removalArguments(packremover::kProducts[1], folder, true, "/logs");
  // Logging adds two elements to the five, the switch and its file, and the product at index 1 has
  // log number 39.
  ASSERT_EQ(logged.size(), 7u);
  EXPECT_EQ(logged[5], "/l*v");
  EXPECT_EQ(logged[6], "/logs/hexlorsp39.log");
}

}  // namespace
