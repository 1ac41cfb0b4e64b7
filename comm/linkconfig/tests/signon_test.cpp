#include "comm/linkconfig/linkconfig.h"
#include "comm/linkconfig/signon.h"

#include "comm/linkdialogs/tests/linktest.h"
#include "comm/recordlink/recordlink.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace linktest;

namespace {

class Signon : public ::testing::Test {
protected:
  void SetUp() override {
    clearTable();
    // The manager is process-wide and keeps its entries in use when the
    // logon file is removed: an empty file empties them.
    std::filesystem::remove(sharedFilePath("KAPCSEC.TXT"));
    DdmGlobal::securMgr().resetSetofEntries({});
    DdmGlobal::securMgr().saveLogonFile();
  }
  void TearDown() override { clearTable(); }
};

std::string value(int (*get)(const char*, char*, int), const char* server, int length = 100) {
  std::string buffer(static_cast<std::size_t>(length), 'x');
  EXPECT_EQ(get(server, buffer.data(), length), 0);
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

TEST_F(Signon, LogonEntriesKeepTheirPasswordsProtectedOnDisk) {
  ASSERT_EQ(ccSetUserIDPWD("SYSA", "user1", "pass1"), 0);
  std::vector<SMelement> entries = DdmGlobal::securMgr().requestSetofEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].userName, "user1");
  EXPECT_EQ(entries[0].text, " ");
  // The same values again, given in lower case, replace the entry in upper case.
  ASSERT_EQ(ccSetUserIDPWD("SYSA", "user1", "pass2"), 0);
  entries = DdmGlobal::securMgr().requestSetofEntries();
  EXPECT_EQ(entries[0].userName, "USER1");
  EXPECT_EQ(entries[0].password, "pass2");
  ASSERT_EQ(ccSetUserIDPWD("SYSB", "user2", ""), 0);
  entries = DdmGlobal::securMgr().requestSetofEntries();
  EXPECT_EQ(entries[1].pwdMissing, 1u);

  std::ifstream file(sharedFilePath("KAPCSEC.TXT"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("pass2"), std::string::npos);
  EXPECT_NE(text.find("SYSA"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(sharedFilePath("KAPCSEC.TXT")).permissions() &
                std::filesystem::perms::group_all,
            std::filesystem::perms::none);
}

TEST_F(Signon, ScrambledFormsComeBack) {
  const std::string protectedText = SecurityManager::NewScramble("pw");
  EXPECT_GT(protectedText.size(), 10u);
  EXPECT_EQ(SecurityManager::NewDescramble(protectedText.c_str()), "pw");
  EXPECT_EQ(SecurityManager::NewDescramble(SecurityManager::NewScramble("").c_str()), "");
}

TEST_F(Signon, UserIdAndPasswordComeFromTheRunningServerOrTheLogonFile) {
  ASSERT_EQ(ccSetUserIDPWD("SYSA", "FILEUSER", "filepw"), 0);
  ServerXcb b = block(0);
  setXcbText(b, xcb::kUserId, xcb::kUserIdSize, "HOSTUSER");
  ASSERT_EQ(SMSDLGregister("SYSA", "TEST", b.bytes), 0);
  EXPECT_EQ(value(ccGetUserID, "SYSA"), "HOSTUSER");
  EXPECT_EQ(value(ccGetUserPassword, "SYSA"), "");

  ASSERT_EQ(ccSetUserIDPWD("SYSD", "DAEMONU", "dpw"), 0);
  ServerXcb d = block(1, "sysd.host");
  ASSERT_EQ(SMSDLGregister("SYSD", "400", d.bytes), 0);
  EXPECT_EQ(value(ccGetUserID, "SYSD"), "DAEMONU");
  EXPECT_EQ(value(ccGetUserPassword, "SYSD"), "dpw");
  EXPECT_EQ(value(ccGetUserID, "sysd"), "");

  ASSERT_EQ(ccSetUserIDPWD("SYSE", "TENCHARSID", "x"), 0);
  EXPECT_EQ(value(ccGetUserID, "SYSE", 11), "TENCHARSID");
  std::string exact(10, '\0');
  EXPECT_EQ(ccGetUserID("SYSE", exact.data(), 10), 0);
  EXPECT_EQ(exact, "TENCHARSID");
}

TEST_F(Signon, TemporarySignonFillsAnEmptyRecordOnce) {
  EXPECT_EQ(linkconfig::setTemporarySignon("NONE", "u", "p"), 1025);
  ASSERT_EQ(registerServer("SRV1", 0), 0);
  EXPECT_EQ(linkconfig::setTemporarySignon("SRV1", "TWELVECHARSX", "tmp"), 0);
  const ActiveServerRecord* r = SMSDLGactive("SRV1");
  EXPECT_EQ(std::string(xcbText(r->xcb, xcb::kUserId), 11), "TWELVECHARS");
  EXPECT_EQ(linkconfig::setTemporarySignon("SRV1", "OTHER", "x"), 9);
  EXPECT_EQ(linkconfig::signonValue("SRV1", true), std::optional<std::string>("tmp"));
  EXPECT_EQ(linkconfig::signonValue("NONE", false), std::nullopt);
}
