#include "platform/classlib/iprofile.h"

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Points the configuration directory (where the user's store lives) and the
// run-time directory at a fresh temporary folder for one test.
class IProfileTest : public ::testing::Test {
protected:
  std::filesystem::path storeFile() const { return dirs_.configDir() / "registry" / "current-user.reg"; }

  testsupport::UserDirs dirs_{"classlib-profile"};
};

std::vector<IString> namesOf(IProfile::Cursor cursor, const IProfile& profile) {
  std::vector<IString> names;
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
    names.push_back(profile.applicationOrKeyAt(cursor));
  return names;
}

}  // namespace

TEST_F(IProfileTest, ValuesRoundTripThroughANewObject) {
  const IString bytes("a\0b\n\xff", 5);
  {
    IProfile profile("Maker\\Product\\Application settings");
    EXPECT_THROW(profile.addOrReplaceElementWithKey("x", "y"), IInvalidParameter);  // no default application
    profile.setDefaultApplicationName("Settings");
    profile.addOrReplaceElementWithKey("Text", " C:\\dir with blanks\\ ");
    profile.addOrReplaceElementWithKey("Bytes", bytes);
    profile.addOrReplaceElementWithKey("Count", -5);
    profile.addOrReplaceElementWithKey("Flags", 4294967295ll);
    profile.addOrReplaceElementWithKey("Digits", " 42 ", "Other");
    profile.addOrReplaceElementWithKey("Word", "abc", "Other");
  }
  IProfile profile("Maker\\Product\\Application settings");
  EXPECT_EQ(profile.elementWithKey("Text", "Settings"), " C:\\dir with blanks\\ ");
  EXPECT_EQ(profile.elementWithKey("Bytes", "Settings"), bytes);
  EXPECT_EQ(profile.elementWithKey("Bytes", "Settings").length(), 5u);
  EXPECT_EQ(profile.integerWithKey("Count", "Settings"), -5);
  EXPECT_EQ(profile.elementWithKey("Count", "Settings"), "-5");
  EXPECT_EQ(profile.integerWithKey("Flags", "Settings"), -1);  // a 32-bit value, as profiles store it
  EXPECT_EQ(profile.integerWithKey("Digits", "Other"), 42);
  EXPECT_THROW(profile.integerWithKey("Word", "Other"), IAccessError);
  EXPECT_THROW(profile.addOrReplaceElementWithKey("Big", 4294967296ll, "Other"), IInvalidParameter);
  EXPECT_EQ(profile.numberOfApplications(), 2u);
  EXPECT_EQ(profile.numberOfKeys("Settings"), 4u);
}

TEST_F(IProfileTest, NamesMatchWithoutCaseAndKeepTheirWrittenCase) {
  IProfile writer("Maker\\Product");
  writer.addOrReplaceElementWithKey("MerrowIniDir", "/opt/x", "Environment");
  writer.addOrReplaceElementWithKey("MERROWINIDIR", "/opt/y", "ENVIRONMENT");  // replaces, no second key

  IProfile reader("MAKER\\product");
  EXPECT_TRUE(reader.containsApplication("environment"));
  EXPECT_TRUE(reader.containsKeyName("merrowinidir", "Environment"));
  EXPECT_EQ(reader.elementWithKey("merrowIniDir", "environment"), "/opt/y");
  EXPECT_EQ(namesOf(IProfile::Cursor(reader), reader), std::vector<IString>{"Environment"});
  EXPECT_EQ(namesOf(IProfile::Cursor(reader, "environment"), reader), std::vector<IString>{"MerrowIniDir"});
}

TEST_F(IProfileTest, ProfileAndApplicationLevelsFormOneTree) {
  IProfile product("Maker\\Product");
  product.addOrReplaceElementWithKey("PATH4", "macros", "Environment");
  product.addOrReplaceElementWithKey("K", "v", "Application settings\\SOURCE_TYPE_ASSOC");

  IProfile maker("Maker");
  EXPECT_EQ(maker.elementWithKey("PATH4", "Product\\Environment"), "macros");
  IProfile sub("Maker\\Product\\Application settings");
  EXPECT_EQ(sub.elementWithKey("K", "SOURCE_TYPE_ASSOC"), "v");
  // Applications are the names one level below the profile.
  EXPECT_EQ(namesOf(IProfile::Cursor(product), product),
            (std::vector<IString>{"Environment", "Application settings"}));
  EXPECT_EQ(sub.numberOfApplications(), 1u);
}

TEST_F(IProfileTest, MissingKeysRaiseAndDeletesOfMissingOnesDoNothing) {
  IProfile profile("Maker\\Product");
  EXPECT_THROW(profile.elementWithKey("none", "App"), IAccessError);
  EXPECT_THROW(profile.integerWithKey("none", "App"), IAccessError);
  EXPECT_FALSE(profile.containsApplication("App"));
  EXPECT_EQ(profile.numberOfKeys("App"), 0u);
  EXPECT_EQ(profile.numberOfApplications(), 0u);
  EXPECT_NO_THROW(profile.deleteElementWithKey("none", "App"));
  EXPECT_NO_THROW(profile.deleteElementWithApplication("App"));
  EXPECT_THROW(IProfile(""), IInvalidParameter);
}

TEST_F(IProfileTest, DeletingAnApplicationRemovesItsKeysAndEverythingBelow) {
  IProfile profile("Maker\\Product");
  profile.addOrReplaceElementWithKey("D:", "SERVER1", "Network Drives Association");
  profile.addOrReplaceElementWithKey("E:", "SERVER2", "Network Drives Association");
  profile.addOrReplaceElementWithKey("x", "1", "Network Drives Association\\Below");
  profile.addOrReplaceElementWithKey("keep", "1", "Other");

  profile.deleteElementWithKey("d:", "Network Drives Association");
  EXPECT_EQ(namesOf(IProfile::Cursor(profile, "Network Drives Association"), profile),
            std::vector<IString>{"E:"});
  profile.deleteElementWithApplication("network drives association");
  EXPECT_FALSE(profile.containsApplication("Network Drives Association"));
  EXPECT_FALSE(profile.containsApplication("Network Drives Association\\Below"));
  EXPECT_EQ(profile.elementWithKey("keep", "Other"), "1");
}

TEST_F(IProfileTest, WritersInTwoProcessesLoseNothing) {
  constexpr int kKeysPerWriter = 25;
  // Make the store first so both children find the same file.
  IProfile("Maker\\Product").addOrReplaceElementWithKey("start", "1", "Shared");
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      int rc = 0;
      try {
        IProfile profile("Maker\\Product");
        for (int i = 0; i < kKeysPerWriter; ++i)
          profile.addOrReplaceElementWithKey(("w" + std::to_string(w) + "-" + std::to_string(i)).c_str(), i,
                                             "Shared");
      } catch (...) {
        rc = 1;
      }
      _exit(rc);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  IProfile profile("Maker\\Product");
  EXPECT_EQ(profile.numberOfKeys("Shared"), 1u + 2 * kKeysPerWriter);
  EXPECT_EQ(profile.integerWithKey("w1-24", "Shared"), 24);
}

TEST_F(IProfileTest, ACorruptStoreIsReportedWithItsLineAndNeverOverwritten) {
  struct Case {
    const char* what;
    std::string text;
    int badLine;
  };
  const Case cases[] = {
      {"binary garbage", "[Software\\Maker\\Product\\App]\n\"k\" = string \"v\"\n\x01\x02\xff junk\n", 3},
      {"a value outside any key", "\"k\" = string \"v\"\n[Software\\Maker\\Product\\App]\n", 1},
      {"an unclosed key line", "[Software\\Maker\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(storeFile().parent_path());
    std::ofstream(storeFile(), std::ios::binary | std::ios::trunc) << c.text;
    IProfile profile("Maker\\Product");
    try {
      profile.elementWithKey("k", "App");
      ADD_FAILURE() << "a corrupt store was read";
    } catch (const IAccessError& e) {
      EXPECT_NE(std::string(e.text()).find(storeFile().string() + ":" + std::to_string(c.badLine) + ":"),
                std::string::npos)
          << e.text();
    }
    EXPECT_THROW(profile.addOrReplaceElementWithKey("k2", "v2", "App"), IAccessError);
    EXPECT_THROW(profile.deleteElementWithApplication("App"), IAccessError);
    EXPECT_EQ(testsupport::readFile(storeFile()), c.text);
  }
}
