#include "comm/linkconfig/backups.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/tests/linktest.h"
#include "comm/recordlink/recordlink.h"

#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace linktest;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}
fs::path table() { return sharedFilePath("KAPCTCP.TBL"); }

// The running daemon's process id, from the head of its presence block; 0
// when none runs.
uint32_t daemonPid() {
  const std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory);
  if (!presence) return 0;
  const auto* head = static_cast<const unsigned char*>(presence->data());
  return head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
}

bool within(std::chrono::seconds limit, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    plat::sleep(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

TEST(ServerTable, AddingAndDeletingKeepsOneLinePerHost) {
  fs::remove(table());
  EXPECT_EQ(ccAddServer(""), 133);
  EXPECT_FALSE(fs::exists(table()));
  ASSERT_EQ(ccAddServer("SYSA"), 0);
  EXPECT_EQ(readFile(table()), "SYSA  #\r\n");
  ASSERT_EQ(ccAddServer("SYSB"), 0);
  EXPECT_EQ(readFile(table()), "SYSA  #\r\n\r\nSYSB  #\r\n");
  ASSERT_EQ(ccAddServer("SYSC"), 0);
  EXPECT_EQ(readFile(table()), "SYSA  #\r\nSYSB  #\r\nSYSC  #\r\n");
  EXPECT_EQ(table().filename(), "KAPCTCP.TXT");

  // Case counts; a line with leading blanks and a comment is found.
  writeFile(table(), "SYSA  #\r\n   SYSB   # the second\r\nSYSC  #\r\n");
  EXPECT_EQ(ccDeleteServer("sysa"), 0);
  EXPECT_EQ(ccDeleteServer("SYSB"), 0);
  EXPECT_EQ(readFile(table()), "SYSA  #\r\nSYSC  #");
  EXPECT_EQ(ccDeleteServer("SYSA"), 0);
  EXPECT_EQ(ccDeleteServer("SYSC"), 0);
  EXPECT_EQ(readFile(table()), "");
  fs::remove(table());
  EXPECT_EQ(ccDeleteServer("SYSA"), 133);
}

TEST(ServerTable, DeletingAHostDropsItsLogonEntry) {
  ASSERT_EQ(ccSetUserIDPWD("SYSA", "usr", "secret"), 0);
  ASSERT_EQ(ccSetUserIDPWD("SYSB", "usr", "other"), 0);
  ASSERT_EQ(ccAddServer("SYSA"), 0);
  ASSERT_EQ(ccDeleteServer("SYSA"), 0);
  const std::vector<SMelement> entries = DdmGlobal::securMgr().requestSetofEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rmtLoc, "SYSB");
}

TEST(SettingsBackups, KeepTheFirstCopyAndRestoreOnlyWhatWasSaved) {
  const fs::path tmp = std::getenv("MERROWTMPDIR");
  const fs::path local = sharedFilePath("Local.xml");
  const fs::path library = sharedFilePath("Library.XML");
  writeFile(local, "first");
  linkconfig::makeBackups();
  writeFile(local, "second");
  linkconfig::makeBackups();
  EXPECT_EQ(readFile(tmp / "Local.xml"), "first");
  EXPECT_FALSE(fs::exists(tmp / "Library.XML"));

  writeFile(library, "library");
  linkconfig::restoreBackups();
  EXPECT_EQ(readFile(local), "first");
  EXPECT_EQ(readFile(library), "library");
  EXPECT_FALSE(fs::exists(tmp / "Local.xml"));

  linkconfig::makeBackups();
  EXPECT_TRUE(fs::exists(tmp / "Library.XML"));
  linkconfig::removeBackups();
  EXPECT_FALSE(fs::exists(tmp / "Library.XML"));
  EXPECT_FALSE(fs::exists(tmp / "Local.xml"));

  // A home file that cannot be written keeps its backup.
  linkconfig::makeBackups();
  fs::remove(library);
  fs::create_directory(library);
  linkconfig::restoreBackups();
  EXPECT_EQ(readFile(tmp / "Library.XML"), "library");
  fs::remove(library);
  linkconfig::removeBackups();
  EXPECT_FALSE(fs::exists(tmp / "Library.XML"));
}

TEST(FileNames, PathsOfTheSharedAndInstallationFiles) {
  char buffer[600];
  std::strcpy(buffer, "kapirequ.xml");
  EXPECT_EQ(ccGetXMLFileName(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), std::string(std::getenv("MERROWINIDIR")) + "/install/kapirequ.xml");
  std::strcpy(buffer, "Local.xml");
  EXPECT_EQ(ccGetXMLFileName(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), sharedFilePath("Local.xml"));
  const std::string path = sharedFilePath("Local.xml");
  std::strcpy(buffer, "Local.xml");
  EXPECT_EQ(ccGetXMLFileName(buffer, static_cast<int>(path.size())), 130);
  EXPECT_EQ(std::string(buffer, path.size()), path);

  char small[12] = "unchanged";
  EXPECT_EQ(ccGetLogFileName(small, sizeof small), 130);
  EXPECT_STREQ(small, "unchanged");
  EXPECT_EQ(ccGetLogFileName(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), sharedFilePath("KAPCERRS.LOG"));
}

TEST(ServerLists, ListNamesOrHostsOfTheActiveServers) {
  clearTable();
  ASSERT_EQ(registerServer("A", 0), 0);
  ASSERT_EQ(registerServer("B", 0), 0);
  ServerXcb c = block(1, "h");
  ASSERT_EQ(SMSDLGregister("C", "400", c.bytes), 0);
  char buffer[64];
  int count = 0;
  EXPECT_EQ(ccGetMerrowServerList(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(buffer, 6), std::string("A\0B\0C\0", 6));
  EXPECT_EQ(ccGetServerList(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, 6), std::string("A\0B\0h\0", 6));
  EXPECT_EQ(ccGetServerList(buffer, 5, &count), 130);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 5), std::string(5, '\0'));
  clearTable();
  std::memcpy(buffer, "keep", 5);
  EXPECT_EQ(ccGetMerrowServerList(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(buffer, "keep");
}

// The daemon is restarted from the install tree, as the request layer
// starts it, also when that tree's programs are not on PATH; each restart
// leaves a new daemon running in place of the old one.
TEST(DaemonRestart, RestartsTheInstalledDaemonWhenItIsNotOnThePath) {
  const fs::path daemon = plat::installDir(plat::InstallDir::Bin) / kNylDaemonProgram;
  ASSERT_TRUE(fs::exists(daemon)) << daemon;
  const testsupport::ScopedEnv path("PATH", "/usr/bin:/bin");

  restartDaemon();
  const uint32_t first = daemonPid();
  ASSERT_NE(first, 0u) << "no daemon after the restart";
  restartDaemon();
  const uint32_t second = daemonPid();
  ASSERT_NE(second, 0u) << "no daemon after the second restart";
  EXPECT_NE(second, first);
  EXPECT_TRUE(within(std::chrono::seconds(10), [&] { return plat::processEnded(first); }));

  plat::Process::start(daemon.string(), {"/exit"}).wait(std::chrono::seconds(10));
  EXPECT_TRUE(within(std::chrono::seconds(10), [&] { return plat::processEnded(second); }));
  EXPECT_EQ(daemonPid(), 0u);
}

// A daemon that cannot be started at all is not waited for: the restart
// returns and the error log says why.
TEST(DaemonRestart, ADaemonThatCannotStartIsLogged) {
  const testsupport::TempDir empty("restart");
  const testsupport::ScopedEnv tree("OSTRIN_HOME", empty.path().string());
  const testsupport::ScopedEnv path("PATH", empty.path().string());
  const auto start = std::chrono::steady_clock::now();
  restartDaemon();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const std::string log = readFile(fs::path(std::getenv("OSTRIN_STATE_DIR")) / "Shared Files" / "KAPCERRS.LOG");
  EXPECT_NE(log.find("restartDaemon: hostdaemon cannot be started: "), std::string::npos) << log;
}
