// Keeping the tested host in the server table and the tested user ID and
// password in the logon entries.
#include "comm/linkdialogs/setupsave.h"
#include "comm/recordlink/recordlink.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace linkdialogs;

namespace {

class SetupSave : public ::testing::Test {
protected:
  void SetUp() override { DdmGlobal::securMgr().resetSetofEntries({}); }
  std::string table() const { return sharedFilePath("KAPCTCP.TBL"); }
  void writeTable(const std::string& text) const { std::ofstream(table(), std::ios::binary) << text; }
  testsupport::UserDirs dirs_{"setupsave"};
};

TEST_F(SetupSave, HostNameIsAddedOnceOnALineOfItsOwn) {
  struct Case {
    const char* name;
    const char* table;
    const char* message;
    const char* after;
  };
  const Case cases[] = {
      {"already there", "SYSA  #\r\n", "Tarsin name not saved. SYSA has already been defined on your PC.", "SYSA  #\r\n"},
      {"a comment glued to the word", "SYSA#comment\r\n", "Tarsin name SYSA successfully saved.",
       "SYSA#comment\r\nSYSA   #\r\n"},
      {"another case is another host", "sysa\r\n", "Tarsin name SYSA successfully saved.", "sysa\r\nSYSA   #\r\n"},
      {"last line without a line end", "SYSB", "Tarsin name SYSA successfully saved.", "SYSB\r\nSYSA   #\r\n"},
      {"empty table", "", "Tarsin name SYSA successfully saved.", "SYSA   #\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeTable(c.table);
    EXPECT_EQ(saveHostName("SYSA"), c.message);
    EXPECT_EQ(testsupport::readFile(table()), c.after);
  }
}

TEST_F(SetupSave, AMissingTableIsMadeAndAnUnreadableOrReadOnlyOneReported) {
  // A fresh account has no table yet: the first host makes it.
  std::filesystem::remove(table());
  EXPECT_EQ(saveHostName("SYSA"), "Tarsin name SYSA successfully saved.");
  EXPECT_EQ(testsupport::readFile(table()), "SYSA   #\r\n");
  std::filesystem::remove(table());
  std::filesystem::create_directory(table());
  EXPECT_EQ(saveHostName("SYSA"), "Error saving the Tarsin name. RC=1");
  // A table the user may read but not write: the same answer, nothing written.
  std::filesystem::remove(table());
  writeTable("SYSB\r\n");
  std::filesystem::permissions(table(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read,
                               std::filesystem::perm_options::replace);
  EXPECT_EQ(saveHostName("SYSA"), "Error saving the Tarsin name. RC=1");
  EXPECT_EQ(testsupport::readFile(table()), "SYSB\r\n");
  EXPECT_EQ(std::filesystem::status(table()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST_F(SetupSave, UserIdAndPasswordGoToTheLogonFile) {
  std::string user = "usera", password = "secret";
  EXPECT_EQ(saveUserIdAndPassword("SYSA", user, password), "Your user ID and password have been successfully saved.");
  // Written: a fresh manager state reads the same entry back from the file.
  DdmGlobal::securMgr().resetSetofEntries({});
  std::filesystem::last_write_time(sharedFilePath("KAPCSEC.TXT"), std::filesystem::file_time_type::clock::now());
  std::vector<SMelement> entries = DdmGlobal::securMgr().requestSetofEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rmtLoc, "SYSA");
  EXPECT_EQ(entries[0].userName, "usera");  // a first entry keeps the user ID as typed
  EXPECT_EQ(entries[0].password, "secret");
  EXPECT_EQ(entries[0].pwdMissing, 0u);
  EXPECT_EQ(testsupport::readFile(sharedFilePath("KAPCSEC.TXT")).find("secret"), std::string::npos);
  // The same values again change nothing.
  EXPECT_EQ(saveUserIdAndPassword("SYSA", user, password),
            "Your user ID and password are already saved. They have not been modified.");
  // An empty password is kept as a missing one.
  std::string other = "userb", none;
  EXPECT_EQ(saveUserIdAndPassword("SYSB", other, none), "Your user ID and password have been successfully saved.");
  entries = DdmGlobal::securMgr().requestSetofEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].pwdMissing, 1u);
}

}  // namespace
