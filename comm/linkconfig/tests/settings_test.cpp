#include "comm/linkconfig/linkconfig.h"
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/sharedsettings.h"

#include "comm/linkdialogs/tests/linktest.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/win/process.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace linkconfig;
using namespace linktest;

namespace {

using TextSetter = int (*)(const char*);
using TextGetter = int (*)(char*, int);
using IntSetter = int (*)(int32_t);
using IntGetter = int (*)(int32_t*);

std::string getText(TextGetter get, int length) {
  std::string buffer(static_cast<std::size_t>(length), 'x');
  EXPECT_EQ(get(buffer.data(), length), 0);
  return std::string(buffer.c_str(), strnlen(buffer.c_str(), buffer.size()));
}

// Counts the message dialogs shown and closes each at once.
struct DialogCounter {
  DialogCounter() {
    setModalAnswer([this](IFrameWindow& frame) {
      ++shown;
      frame.dismiss(0);
    });
  }
  ~DialogCounter() { setModalAnswer({}); }
  int shown = 0;
};

}  // namespace

TEST(SharedSettings, ANewBlockHasTheInitialValuesInEveryProcess) {
  // A second process in a run-time folder of its own makes a new block.
  const std::filesystem::path run = std::filesystem::path(std::getenv("LINKTEST_ROOT")) / "run2";
  std::filesystem::create_directories(run);
  plat::setEnv("OSTRIN_RUNTIME_DIR", run.string());
  Peer fresh({"initial"});
  plat::setEnv("OSTRIN_RUNTIME_DIR", (run.parent_path() / "run").string());
  EXPECT_EQ(fresh.line(), "1 <> 1 A");
}

TEST(SharedSettings, AnotherProcessSeesAStoreAtOnce) {
  ASSERT_EQ(ccSetTCPPort(446), 0);
  {
    Peer reader({"get-port"});
    EXPECT_EQ(reader.line(), "446");
  }
  {
    Peer writer({"set-port", "8471"});
    EXPECT_EQ(writer.line(), "0");
  }
  int32_t port = 0;
  EXPECT_EQ(ccGetTCPPort(&port), 0);
  EXPECT_EQ(port, 8471);
}

TEST(SharedSettings, TextSettingsLoadOnceThenChangeInUpperCase) {
  struct Case {
    const char* name;
    TextSetter set;
    TextGetter get;
    int width;
  };
  const Case cases[] = {
      {"restricted user", ccSetRestrictUID, ccGetRestrictUID, 11},
      {"restricted server", ccSetRestrictServer, ccGetRestrictServer, 32},
      {"STRMERROW user", ccSetSTRMERROWUID, ccGetSTRMERROWUID, 11},
      {"STRMERROW password", ccSetSTRMERROWPassword, ccGetSTRMERROWPassword, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setInt(kSettingsChanged, 0);
    EXPECT_EQ(c.set("usr1"), 0);
    EXPECT_EQ(getText(c.get, c.width + 1), "usr1");
    EXPECT_EQ(getInt(kSettingsChanged), 0);
    EXPECT_EQ(c.set("usr2"), 0);
    EXPECT_EQ(getText(c.get, c.width + 1), "USR2");
    EXPECT_EQ(getInt(kSettingsChanged), 1);
    setInt(kSettingsChanged, 0);
    EXPECT_EQ(c.set("Usr2"), 0);
    EXPECT_EQ(getInt(kSettingsChanged), 0);
    // A longer value is cut to the field; a full field has no terminator.
    const std::string longValue(300, 'P');
    EXPECT_EQ(c.set(longValue.c_str()), 0);
    EXPECT_EQ(getText(c.get, c.width + 1), std::string(c.width, 'P'));
    std::string exact(static_cast<std::size_t>(c.width), '\0');
    EXPECT_EQ(c.get(exact.data(), c.width), 0);
    EXPECT_EQ(exact, std::string(c.width, 'P'));
  }
}

// The block can outlive a crash in a file of the run-time folder: the
// password lies there only in its protected form.
TEST(SharedSettings, ThePasswordIsNotInTheBlockInTheClear) {
  EXPECT_EQ(ccSetSTRMERROWPassword("Secret7"), 0);
  const std::string raw(reinterpret_cast<const char*>(settings() + kStrMerrowPassword), kPasswordWidth);
  EXPECT_EQ(raw.find("SECRET7"), std::string::npos);
  EXPECT_EQ(raw.find("Secret7"), std::string::npos);
  char back[300] = {};
  EXPECT_EQ(ccGetSTRMERROWPassword(back, sizeof back), 0);
  EXPECT_TRUE(std::string(back) == "Secret7" || std::string(back) == "SECRET7") << back;
  EXPECT_EQ(ccSetSTRMERROWPassword(""), 0);
  EXPECT_EQ(ccGetSTRMERROWPassword(back, sizeof back), 0);
  EXPECT_STREQ(back, "");
}

TEST(SharedSettings, IntegerSettingsFollowTheirFlagRules) {
  struct Case {
    const char* name;
    IntSetter set;
    IntGetter get;
    int32_t first, second;
    bool flagged;  // the first store is a load
  };
  const Case cases[] = {
      {"startup sound", ccSetStartupSound, ccGetStartupSound, 0, 1, true},
      {"DNS", ccSetTCPDNS, ccGetTCPDNS, 1, 0, true},
      {"announce", ccSetTCPAnnounce, ccGetTCPAnnounce, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setInt(kSettingsChanged, 0);
    EXPECT_EQ(c.set(c.first), 0);
    EXPECT_EQ(getInt(kSettingsChanged), 0);
    EXPECT_EQ(c.set(c.first), 0);
    EXPECT_EQ(getInt(kSettingsChanged), 0);
    EXPECT_EQ(c.set(c.second), 0);
    EXPECT_EQ(getInt(kSettingsChanged), 1);
    int32_t value = -1;
    EXPECT_EQ(c.get(&value), 0);
    EXPECT_EQ(value, c.second);
  }
  // The port has no flag: 0 stands for "not yet stored".
  setInt(kTcpPort, 0);
  setInt(kSettingsChanged, 0);
  EXPECT_EQ(ccSetTCPPort(446), 0);
  EXPECT_EQ(getInt(kSettingsChanged), 0);
  EXPECT_EQ(ccSetTCPPort(447), 0);
  EXPECT_EQ(getInt(kSettingsChanged), 1);
  // Scan-open never marks a change.
  setInt(kSettingsChanged, 0);
  EXPECT_EQ(ccSetPlxScanOpen(1), 0);
  EXPECT_EQ(ccSetPlxScanOpen(0), 0);
  EXPECT_EQ(getInt(kSettingsChanged), 0);
}

TEST(SharedSettings, DefaultCcsidIsDerivedOnceFromTheEnvironment) {
  DialogCounter dialogs;
  ASSERT_EQ(ccSetDefaultCCSID(0), 0);
  int32_t ccsid = 0;
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(ccsid, 37);
  EXPECT_EQ(dialogs.shown, 0);

  ASSERT_EQ(ccSetDefaultCCSID(0), 0);
  plat::setEnv("MERROWCCSID", "500");
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(ccsid, 500);
  EXPECT_EQ(dialogs.shown, 1);
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(dialogs.shown, 1);

  ASSERT_EQ(ccSetDefaultCCSID(0), 0);
  plat::setEnv("MERROWCCSID", "abc");
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(ccsid, 0);
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(dialogs.shown, 3);
  plat::unsetEnv("MERROWCCSID");

  ASSERT_EQ(ccSetDefaultCCSID(37), 0);
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(ccsid, 37);
}

TEST(SharedSettings, ScanOpenIsTakenFromTheEnvironmentUntilStored) {
  DialogCounter dialogs;
  struct Case {
    const char* value;
    int32_t expected;
  };
  for (const Case& c : {Case{"1", 1}, Case{"10", 0}, Case{"yes", 0}}) {
    SCOPED_TRACE(c.value);
    setInt(kScanOpenSet, 0);
    plat::setEnv("MERROW_OPEN_SCAN", c.value);
    int32_t value = -1;
    EXPECT_EQ(ccGetPlxScanOpen(&value), 0);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(getInt(kScanOpenSet), 1);
  }
  plat::unsetEnv("MERROW_OPEN_SCAN");
  setInt(kScanOpenSet, 0);
  setInt(kScanOpen, 1);
  int32_t value = -1;
  EXPECT_EQ(ccGetPlxScanOpen(&value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(getInt(kScanOpenSet), 0);
}

TEST(SharedSettings, DefaultServerIsTheSettingOrTheFirstActiveServer) {
  clearTable();
  char buffer[9];
  EXPECT_EQ(ccSetDefaultServerSetting("<>"), 0);
  EXPECT_EQ(ccGetDefaultServer(buffer), 1026);
  ASSERT_EQ(registerServer("FIRST", 0), 0);
  ASSERT_EQ(registerServer("SECOND", 0), 0);
  EXPECT_EQ(ccGetDefaultServer(buffer), 0);
  EXPECT_STREQ(buffer, "FIRST");
  // A setting that names an active server is answered with that server; one
  // that names no active server with the first active one.
  EXPECT_EQ(ccSetDefaultServerSetting("<SECOND>"), 0);
  EXPECT_EQ(ccGetDefaultServer(buffer), 0);
  EXPECT_STREQ(buffer, "SECOND");
  EXPECT_EQ(ccSetDefaultServerSetting("<GONE>"), 0);
  EXPECT_EQ(ccGetDefaultServer(buffer), 0);
  EXPECT_STREQ(buffer, "FIRST");
  EXPECT_EQ(ccSetDefaultServerSetting("<SECOND>"), 0);
  char setting[12] = {};
  EXPECT_EQ(ccGetDefaultServerSetting(setting, sizeof setting), 0);
  EXPECT_STREQ(setting, "<SECOND>");
  clearTable();
}

TEST(SharedSettings, GuardLogsAClassLibraryFailureAndAnswers133) {
  const int rc = guarded("ccTestFunction", []() -> int { ITHROW(IAccessError("the store broke")); });
  EXPECT_EQ(rc, 133);
  std::ifstream log(std::filesystem::path(std::getenv("OSTRIN_STATE_DIR")) / "Shared Files" / "KAPCERRS.LOG");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ccTestFunction: Unexpected error.the store broke"), std::string::npos);
}

TEST(SharedSettings, SettingsChangedQuestionComesOnceAfterAChange) {
  DialogCounter dialogs;
  setInt(kSettingsChanged, 1);
  setInt(kLibraryMessageShown, 1);
  settingsChangedQuestion();
  EXPECT_EQ(dialogs.shown, 1);
  EXPECT_EQ(getInt(kSettingsChanged), 0);
  EXPECT_EQ(getInt(kLibraryMessageShown), 0);
  settingsChangedQuestion();
  EXPECT_EQ(dialogs.shown, 1);
}

TEST(SharedSettings, WithoutADesktopMessagesGoToTheTraceOnly) {
  DialogCounter dialogs;
  const std::optional<std::string> platform = plat::getEnv("QT_QPA_PLATFORM");
  plat::unsetEnv("QT_QPA_PLATFORM");
  plat::unsetEnv("DISPLAY");
  plat::unsetEnv("WAYLAND_DISPLAY");
  plat::setEnv("MERROWCCSID", "273");
  ASSERT_EQ(ccSetDefaultCCSID(0), 0);
  int32_t ccsid = 0;
  EXPECT_EQ(ccGetDefaultCCSID(&ccsid), 0);
  EXPECT_EQ(ccsid, 273);
  EXPECT_EQ(dialogs.shown, 0);
  plat::unsetEnv("MERROWCCSID");
  if (platform) plat::setEnv("QT_QPA_PLATFORM", *platform);
}
