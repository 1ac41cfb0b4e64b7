#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/recordlink/link/errorlog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/tests/shelltestsupport.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"

namespace {

constexpr unsigned long kPeerCloseEvent = 0x701;

// One line of a peer's output ("" at its end).
std::string readLine(plat::Process& peer) {
  std::string line;
  char c;
  while (peer.output().read(&c, 1) == 1 && c != '\n') line += c;
  return line;
}

plat::Process startPeer(const std::vector<std::string>& args) {
  plat::ProcessOptions options;
  options.redirectOutput = true;
  return plat::Process::start(FORMSHELL_PEER, args, options);
}

// A frame of a peer process with a file open; its handle read from its
// READY line.
struct PeerFrame {
  explicit PeerFrame(const std::string& file) : process(startPeer({"frame", file})) {
    std::string ready = readLine(process);
    if (ready.rfind("READY ", 0) != 0) {
      auto code = process.wait(plat::Timeout(5000));
      ADD_FAILURE() << "peer said \"" << ready << "\", exit " << (code ? *code : -1);
    }
    if (ready.size() > 6) handle = static_cast<IWindowHandle::Value>(std::stoul(ready.substr(6)));
  }
  ~PeerFrame() {
    if (process.running()) process.kill();
    process.wait(plat::Timeout(5000));
  }
  plat::Process process;
  IWindowHandle handle = 0;
};

class LoadedFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    IApplication::current();
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      messages.push_back(request.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    setMessageBoxAnswer({});
    Settings::setConversionSpecified(0);
  }
  testsupport::UserDirs dirs{"formshell-loaded"};
  std::vector<std::string> messages;
};

TEST_F(LoadedFilesTest, TwoInstancesFindEachOthersFileAndHandOver) {
  PeerFrame first("C:\\DDS\\A.DDS");
  ASSERT_TRUE(first.handle.isValid());

  IFrameWindow frame(IString("second"), 0x1000);
  {
    LumoLoadedFiles own(frame.handle());
    own.setOwnFile("C:\\DDS\\B.DDS");
    EXPECT_EQ(own.instanceCount(), 2u);
    // Names match without regard to case; a file nobody has is not found.
    EXPECT_EQ(own.windowOfFile("c:\\dds\\a.dds"), first.handle);
    EXPECT_EQ(own.windowOfFile("C:\\DDS\\B.DDS"), frame.handle());
    EXPECT_EQ(own.windowOfFile("C:\\DDS\\C.DDS"), IWindowHandle(0));

    // The instance that has the file comes to the front.
    EXPECT_EQ(LumoLoadedFiles::showFrame(own.windowOfFile("C:\\DDS\\A.DDS")), 0u);
    EXPECT_EQ(readLine(first.process), "SHOWN");

    // A reader, as an exit request opens one, leaves the count alone.
    { LumoLoadedFiles reader; EXPECT_EQ(reader.windowOfFile("C:\\DDS\\B.DDS"), frame.handle()); }
    EXPECT_EQ(own.instanceCount(), 2u);

    // The first instance closes: its entry and its count go.
    first.handle.postEvent(kPeerCloseEvent);
    EXPECT_EQ(readLine(first.process), "LEFT");
    EXPECT_EQ(first.process.wait(plat::Timeout(5000)), 0);
    EXPECT_EQ(own.windowOfFile("C:\\DDS\\A.DDS"), IWindowHandle(0));
    EXPECT_EQ(own.instanceCount(), 1u);
  }
  LumoLoadedFiles reader;
  EXPECT_EQ(reader.instanceCount(), 0u);
  EXPECT_EQ(reader.windowOfFile("C:\\DDS\\B.DDS"), IWindowHandle(0));
}

// One file is found under every spelling of its path, while the entry keeps
// the name as it was written; a neighbour with a like name is another file.
TEST_F(LoadedFilesTest, AFileIsFoundUnderAnySpellingOfItsPath) {
  namespace fs = std::filesystem;
  const fs::path dir = dirs.path() / "src";
  fs::create_directories(dir / "sub");
  const fs::path file = dir / "CUSTINQ.dds";
  { std::ofstream(file) << "     A          R REC\n"; }
  fs::create_symlink(file, dir / "LINK.dds");
  const std::string written = fs::relative(file, fs::current_path()).string();

  IFrameWindow frame(IString("own"), 0x1000);
  LumoLoadedFiles own(frame.handle());
  own.setOwnFile(written.c_str());
  const std::string spellings[] = {
      file.string(), (dir / "." / "CUSTINQ.dds").string(), (dir / "sub" / ".." / "CUSTINQ.dds").string(),
      "./" + written, (dir / "custinq.DDS").string(), (dir / "LINK.dds").string()};
  for (const std::string& name : spellings)
    EXPECT_EQ(own.windowOfFile(name.c_str()), frame.handle()) << name;
  for (const std::string& name : {(dir / "CUSTINQ.dds.bak").string(), (dir / "sub" / "CUSTINQ.dds").string()})
    EXPECT_EQ(own.windowOfFile(name.c_str()), IWindowHandle(0)) << name;

  unsigned at = LumoLoadedFiles::entries;
  for (unsigned i = 0; i < LumoLoadedFiles::entries; ++i)
    if (own.windowOfEntry(i) == frame.handle()) at = i;
  ASSERT_LT(at, LumoLoadedFiles::entries);
  EXPECT_EQ(own.fileOfEntry(at).str(), written);
}

TEST_F(LoadedFilesTest, KilledInstanceLeavesTheListAndNeverKeepsItsLock) {
  PeerFrame killed("/src/KILLED.DDS");
  ASSERT_TRUE(killed.handle.isValid());
  LumoLoadedFiles reader;
  EXPECT_EQ(reader.windowOfFile("/src/KILLED.DDS"), killed.handle);
  killed.process.kill();
  killed.process.wait(plat::Timeout(5000));
  EXPECT_EQ(reader.windowOfFile("/src/KILLED.DDS"), IWindowHandle(0));
  EXPECT_EQ(reader.instanceCount(), 0u);

  // An instance dies holding the list's lock: the next user gets the lock.
  plat::Process holder = startPeer({"holdlock"});
  ASSERT_EQ(readLine(holder), "LOCKED");
  holder.kill();
  holder.wait(plat::Timeout(5000));
  IFrameWindow frame(IString("after"), 0x1000);
  LumoLoadedFiles own(frame.handle());
  own.setOwnFile("/src/AFTER.DDS");
  EXPECT_EQ(own.windowOfFile("/src/AFTER.DDS"), frame.handle());
  EXPECT_EQ(own.instanceCount(), 1u);
}

TEST_F(LoadedFilesTest, LockHeldByALiveInstanceRefusesInsteadOfActingUnlocked) {
  plat::Process holder = startPeer({"holdlock"});
  ASSERT_EQ(readLine(holder), "LOCKED");
  LumoLoadedFiles reader;
  EXPECT_EQ(reader.addFile("/src/X.DDS", 1), 0);
  holder.kill();
  holder.wait(plat::Timeout(5000));
  EXPECT_EQ(reader.windowOfFile("/src/X.DDS"), IWindowHandle(0));
}

TEST_F(LoadedFilesTest, BoundsLimitsAndConversionRun) {
  IFrameWindow frame(IString("bounds"), 0x1000);
  LumoLoadedFiles own(frame.handle());
  EXPECT_NE(own.entry(99), nullptr);
  EXPECT_EQ(own.entry(100), nullptr);

  // Too long a name is refused with a message, never cut into the entry.
  const std::string longName(LumoLoadedFiles::nameSize, 'N');
  EXPECT_EQ(own.addFile(longName, frame.handle()), 0);
  own.setOwnFile(longName);
  EXPECT_EQ(own.fileOfEntry(0), "");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("too long"), std::string::npos) << messages[0];
  const std::string longest(LumoLoadedFiles::nameSize - 1, 'L');
  own.setOwnFile(longest);
  EXPECT_EQ(own.fileOfEntry(0), longest);

  // Fill the list: the next file is refused with a message, not taken.
  for (int i = 1; i < 100; ++i)
    ASSERT_EQ(own.addFile(("/f/" + std::to_string(i)).c_str(), frame.handle()), 1);
  messages.clear();
  EXPECT_EQ(own.addFile("/f/one-too-many", frame.handle()), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("/f/one-too-many"), std::string::npos) << messages[0];
  EXPECT_EQ(own.windowOfFile("/f/one-too-many"), IWindowHandle(0));

  // No room for another frame: the start fails with text 10014.
  IFrameWindow other(IString("other"), 0x1001);
  try {
    LumoLoadedFiles refused(other.handle());
    ADD_FAILURE() << "a frame was registered in a full list";
  } catch (const IException& e) {
    EXPECT_EQ(e.errorId(), 10014u);
  }
  EXPECT_EQ(own.windowOfFile("/f/50"), frame.handle());
  EXPECT_EQ(own.removeFile("/F/50"), 1);
  EXPECT_EQ(own.windowOfFile("/f/50"), IWindowHandle(0));

  // A conversion run sees nothing and registers nothing.
  shelltest::installWebConversion();
  Settings::setConversionSpecified(1);
  ASSERT_EQ(Settings::conversionSpecified(), 1);
  EXPECT_EQ(own.windowOfFile("/f/51"), IWindowHandle(0));
  EXPECT_EQ(own.entry(0), nullptr);
  EXPECT_EQ(own.addFile("/f/conv", frame.handle()), 0);
  EXPECT_EQ(own.removeFile("/f/51"), 0);
}

TEST(CommLog, LevelDecidesAndAForcedFirstCallLeavesTheSwitchOff) {
  testsupport::UserDirs dirs("formshell-commlog");
  testsupport::ScopedEnv level("LUMODBG", "2");
  const std::string before = testsupport::readFile(DdmGlobal::errorLog().fileName());
  AddToCommLog("level two", 0, 2);
  AddToCommLog("level three", 0, 3);
  // The first call of the log was a forced one: LUMODBG was not read for
  // the switch, so an unforced line stays out.
  AddToCommLog("unforced", 0);
  AddToCommLog("forced", 1);
  const std::string after = testsupport::readFile(DdmGlobal::errorLog().fileName());
  const std::string added = after.substr(std::min(before.size(), after.size()));
  EXPECT_NE(added.find("level two"), std::string::npos) << added;
  EXPECT_EQ(added.find("level three"), std::string::npos) << added;
  EXPECT_EQ(added.find("unforced"), std::string::npos) << added;
  EXPECT_NE(added.find("forced"), std::string::npos) << added;
}

}  // namespace
