// The display-file import as a user walks it: the staged designer on a
// fresh account whose logon file knows the host, the stand-in host's sign-on
// and remote-command servers serving a display file's DDS source; the
// dialog opened from the menu, the display file reached by its typed path,
// a window record chosen and imported, the design on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "comm/recordlink/recordlink.h"
#include "platform/testsupport/scriptrun.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string picture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignImportRoad, AWindowRecordOfAHostDisplayFileBecomesADesign) {
  testsupport::FreshAccount account("kapedesign-import-road");
  const fs::path hostRoot = account.path() / "hostfs";
  hostsim::HostLibrary library(hostRoot);
  // The servers run here and read the same host.
  testsupport::ScopedEnv hostRootHere{"OSTRIN_HOST_ROOT", hostRoot.string()};
  library.putMemberText("APPLIB", "QDDSSRC", "ORDDSP", "DSPF", readText(fs::path(HOST_TEST_DATA) / "ORDDSP.dds"));
  library.putMemberText("APPLIB", "QDDSSRC", "ORDERS", "PF", readText(fs::path(HOST_TEST_DATA) / "ORDERS.dds"));
  // The host's servers in this process; the account's logon file knows
  // the user of "localhost".
  const std::map<std::string, std::string> users{{"QUSER", "SECRET"}};
  hostsim::SignonServer signon(users);
  hostsim::CommandServer commands(users);
  const fs::path shared = account.home() / ".config" / "ostrin" / "Shared Files";
  fs::create_directories(shared);
  std::ofstream(shared / "KAPCSEC.TXT") << "DEFINE_LAST_USER(QUSER)\n\nDEFINE_USER REMOTE_USER_NAME(QUSER)\n"
                                        << "  REMOTE_LOGON_PASSWORD(" << SecurityManager::NylScramble("SECRET") << ")\n"
                                        << "  REMOTE_LOCATION_NAME(localhost)\n";
  // The server table: localhost is reached over TCP/IP.
  std::ofstream(shared / "KAPCTCP.TXT") << "localhost\n";
  const fs::path install = account.path() / "install";
  fs::create_directories(install);

  // An icon file: one blue pixel.
  const fs::path icon = account.work() / "ORDER.ICO";
  static const unsigned char kIcon[] = {
      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x30, 0x00, 0x00, 0x00,
      0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,
      0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
  std::ofstream(icon, std::ios::binary).write(reinterpret_cast<const char*>(kIcon), sizeof kIcon);
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "import";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  start.environment.push_back({"OSTRIN_HOST_ROOT", hostRoot.string()});
  start.environment.push_back({"OSTRIN_SIGNON_PORT", std::to_string(signon.port())});
  start.environment.push_back({"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commands.port())});
  start.environment.push_back({"TOLQADIR", install.string()});
  const testsupport::ScriptRun run = testsupport::runScript(
      start,
      "wait 4500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n"
      "menu Project > Import display file...\nexpect Record formats\n"
      "click AT 60 12 IN hostpath\nkey Ctrl+A\ntype localhost>APPLIB/ORDDSP\nclick Go\n"
      "expect ORDCTL\nclick CONFIRM\nexpect localhost>APPLIB/ORDDSP/CONFIRM\n"
      // The line at the foot tells what the control under the pointer does.
      "hover AT 20 10 IN partname\nexpect The name of the new part in the catalog\n"
      // The entry's icon from a file; the help library is installed.
      "click Icon...\nexpect Icon of the Part\nkey Ctrl+A\ntype " + icon.string() + "\nkey Enter\nwait 300\n"
      "shot " + picture("kapedesign-import-dialog.png") + "\nclick Help\nexpect Importing a display file\nwait 300\n"
      "shot " + picture("kapedesign-import-help.png") + "\n"
      "click Import\nwait 1500\n"
      "shot " + picture("kapedesign-import-done.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const fs::path design = install / "CTRL" / "CONFIRM0.ODF";
  EXPECT_TRUE(fs::exists(design)) << run.err;
  EXPECT_FALSE(fs::exists(install / "TMP" / "CONFIRM0.ODG"));
  // The new part is an entry of the parts catalog, kept in the profile.
  const std::string settings = testsupport::readFile(account.home() / ".config" / "ostrin" / "designer.ini");
  EXPECT_NE(settings.find("CONFIRM0.ODF"), std::string::npos) << settings;
  EXPECT_NE(settings.find(icon.string() + " " + design.string()), std::string::npos) << settings;
}

// A host path the dialog refuses before it reaches any host: the message
// names the server it refuses, and stands alone when there is none.
TEST(KapedesignImportRoad, AServerNameThatIsNotValidIsToldWithTheNameOrAloneWhenEmpty) {
  testsupport::FreshAccount account("kapedesign-import-badname-road");
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "import";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  const struct {
    const char* path;
    const char* message;
  } cases[] = {{"", "The server name is not valid."}, {"ab!c>LIB", "The server name ab!c is not valid."}};
  std::string script =
      "wait 4500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n"
      "menu Project > Import display file...\nexpect Record formats\n";
  for (const auto& c : cases) {
    script += std::string("click AT 60 12 IN hostpath\nkey Ctrl+A\nkey Delete\n") + (*c.path ? "type " : "") + c.path +
              (*c.path ? "\n" : "") + "click Go\nexpect " + c.message + "\n";
    if (!*c.path) script += "shot " + picture("kapedesign-import-noserver.png") + "\n";
    script += "click OK\nexpect-not " + std::string(c.message) + "\n";
  }
  const testsupport::ScriptRun run = testsupport::runScript(start, script + "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_EQ(run.out.find("%1"), std::string::npos) << run.out;
}

}  // namespace
