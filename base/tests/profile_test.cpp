/*
 * Checks the settings store and the functions that read it: lookup of variables, default
 * directories, source types by file name, dialog positions, network drives and line-end marks. A
 * value saved with UtilSetEnv is preferred to the process environment, and both are read through
 * UtilGetEnv. Opening a MerrowProfile named "Application settings" also fills in the default
 * associations and records their level as a setting. Several tests open a second profile object to
 * prove that a value was stored and not just kept in the first.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/testdirs.h"

namespace {

class ProfileTest : public ToolbaseTest {
protected:
  // Turns the return code and the buffer into one string. A refused call shows as text in angle
  // brackets, so "<>" means a nonzero code and an emptied buffer. The buffer starts uninitialised,
  // which means that UtilGetEnv has to terminate it even when it refuses. The size must not exceed
  // 1024.
  std::string getEnv(const char* name, unsigned short size = 260, unsigned short* code = nullptr) {
    char buffer[1024];
    const unsigned short rc = UtilGetEnv(name, buffer, size);
    if (code) *code = rc;
    return rc == 0 ? std::string(buffer) : std::string("<") + buffer + ">";
  }
};

TEST_F(ProfileTest, ProfileSettingWinsOverTheEnvironment) {
  set("MERROWPRJDIR", "/from/environment");
  EXPECT_EQ(getEnv("MERROWPRJDIR"), "/from/environment");
  UtilSetEnv("MERROWPRJDIR", "/from/profile");
  EXPECT_EQ(getEnv("MERROWPRJDIR"), "/from/profile");
  // An empty setting still wins, with an empty answer.
  UtilSetEnv("MERROWPRJDIR", "");
  unsigned short code = 9;
  EXPECT_EQ(getEnv("MERROWPRJDIR", 260, &code), "");
  // Code 0 is what tells an empty setting from a variable that does not exist, as both leave the
  // buffer empty.
  EXPECT_EQ(code, 0);
}

TEST_F(ProfileTest, TrailingSeparatorsAndSizeLimits) {
  struct Case {
    const char* value;
    unsigned short size;
    const char* result;  // "<>" when refused
  };
  // At most one semicolon is dropped from the end, and after it at most one slash or backslash:
  // "/a;;" keeps a semicolon and "C:\dir\\" keeps a backslash. The size includes the terminating
  // zero, so "abcd" fits into 5 and "abcde" is refused, not shortened.
  const Case cases[] = {
      {"C:\\dir\\;", 260, "C:\\dir"},
      {"C:\\dir\\\\", 260, "C:\\dir\\"},
      {"/opt/ostrin/;", 260, "/opt/ostrin"},
      {"/a;;", 260, "/a;"},
      {"abcde", 5, "<>"},
      {"abcd", 5, "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    set("MERROWTESTVAR", c.value);
    EXPECT_EQ(getEnv("MERROWTESTVAR", c.size), c.result);
    // The same value goes in as a stored setting, which must follow the same rules as the
    // environment.
    UtilSetEnv("MERROWTESTSET", c.value);
    EXPECT_EQ(getEnv("MERROWTESTSET", c.size), c.result);
  }
  EXPECT_EQ(getEnv("MERROWNOSUCHVARIABLE"), "<>");
}

TEST_F(ProfileTest, DirectoriesHaveDefaultsAndTheSharedDirectoryFallsBack) {
  char buffer[260];
  // Nothing configured: settings in the user's configuration directory, the
  // shared files in the tool set's samples folder, which the staged tree
  // fills with the files the set-up assistant opens.
  ASSERT_EQ(UtilGetIniDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), (dir.path() / "config").string());
  ASSERT_EQ(UtilGetShrDir(buffer, sizeof buffer), 0);
  // The path is copied out of the buffer here, because later calls write over it.
  const std::filesystem::path staged = buffer;
  EXPECT_EQ(staged.filename(), "samples");
  for (const char* sample : {"SAMPLE.IRP", "SAMPLE.DSP"})
    EXPECT_TRUE(std::filesystem::is_regular_file(staged / sample)) << staged / sample;
  {
    ScopedEnv tree("OSTRIN_HOME", "/opt/tree");
    ASSERT_EQ(UtilGetShrDir(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "/opt/tree/samples");
    // Too long for the buffer: refused, the buffer left empty.
    EXPECT_EQ(UtilGetShrDir(buffer, 10), 1);
    EXPECT_EQ(std::string(buffer), "");
  }
  set("MERROWINIDIR", "/opt/ostrin/");
  // The settings directory takes over from the samples folder once it is configured, and its
  // trailing slash is dropped.
  ASSERT_EQ(UtilGetShrDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), "/opt/ostrin");
  // A settings directory the profile names is the shared one too.
  UtilSetEnv("MERROWINIDIR", "/etc/merrow");
  ASSERT_EQ(UtilGetShrDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), "/etc/merrow");
  set("MERROWSHRDIR", "/srv/shared");
  // The shared directory's own variable comes first, ahead of the settings directory named by the
  // profile.
  ASSERT_EQ(UtilGetShrDir(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), "/srv/shared");
  // The default temporary folder is made in the system's, here the test's own.
  set("TMPDIR", dir.path().string());
  // Without a configured folder the default is chosen; it has to be created by the call and lie
  // directly in TMPDIR.
  unset("MERROWTMPDIR");
  ASSERT_EQ(UtilGetTmpDir(buffer, sizeof buffer), 0);
  EXPECT_TRUE(std::filesystem::is_directory(buffer)) << buffer;
  EXPECT_EQ(std::filesystem::path(buffer).parent_path(), dir.path());
}

TEST_F(ProfileTest, ProfileNamesAndSubProfiles) {
  MerrowProfile base;
  EXPECT_EQ(base.name().str(), "Vantrel\\Ostrin Client Server for Tarsin");
  MerrowProfile empty("");
  // An empty name means the base profile, not a profile with an empty last part.
  EXPECT_EQ(empty.name().str(), base.name().str());
  MerrowProfile files("File settings", "ZOLCMERROW.INI");
  EXPECT_EQ(files.name().str(), "Vantrel\\Ostrin Client Server for Tarsin\\File settings");
  // The name is built on the base profile, so "Styles" takes the place of "File settings" and is
  // not put below it.
  EXPECT_EQ(files.getFileName("Styles", "ANY.INI").str(),
            "Vantrel\\Ostrin Client Server for Tarsin\\Styles");
}

TEST_F(ProfileTest, ApplicationSettingsPrepareTheAssociationsOnce) {
  {
    MerrowProfile lower("application settings");
    // The associations are prepared only for the exact spelling "Application settings"; a
    // lower-case name leaves the group missing.
    EXPECT_FALSE(lower.containsApplication(MerrowProfile::applSourceTypeAssoc));
  }
  MerrowProfile settings("Application settings");
  EXPECT_EQ(settings.numberOfKeys(MerrowProfile::applCendrixPatternAssoc), 15u + 2u);
  EXPECT_EQ(settings.numberOfKeys(MerrowProfile::applPLXPatternAssoc), 16u + 1u);
  char level[16];
  ASSERT_EQ(UtilGetEnv("ASSOCIATIONS", level, sizeof level), 0);
  // The recorded level is what lets a later opening leave existing associations alone.
  EXPECT_STREQ(level, "V3R2M3");

  // A user's change survives the next opening; a reset brings the defaults back.
  settings.addOrReplaceElementWithKey("*.RPG", IString("RPGLE"), MerrowProfile::applLocalPatternAssoc);
  MerrowProfile again("Application settings");
  // The stored pattern is *.RPG and the name is in lower case, so matching ignores case.
  EXPECT_EQ(again.getSourceTypeForFilePattern("x.rpg").str(), "RPGLE");
  // The third argument asks for the reset, which replaces the user's RPGLE by the default RPG.
  MerrowProfile reset("Application settings", "ZOLCMERROW.INI", 1);
  EXPECT_EQ(reset.getSourceTypeForFilePattern("x.rpg").str(), "RPG");
}

TEST_F(ProfileTest, UpgradeFromTheFirstLevelAddsOnlyTheSecondSet) {
  {
    MerrowProfile settings("Application settings");
    settings.createDefaultAssociations();
  }
  // Setting the recorded level back makes the next opening run the upgrade: *.cpp is known
  // afterwards, while *.uim is not.
  UtilSetEnv("ASSOCIATIONS", "V3R2M1");
  MerrowProfile settings("Application settings");
  EXPECT_EQ(settings.getSourceTypeForFilePattern("a.cpp").str(), "CPPLE");
  EXPECT_EQ(settings.getSourceTypeForFilePattern("a.uim").str(), "");
}

TEST_F(ProfileTest, SourceTypesOfNames) {
  MerrowProfile settings("Application settings");
  struct Case {
    const char* name;
    const char* type;
  };
  // A plain file name is judged by its whole extension: "x.rpgl" matches neither rpg nor rpgle.
  // With a library, the source file decides and not the member, so MYLIB/QDDSSRC(SCREEN) gives
  // DSPF. A host in angle brackets is passed over, the QSYS.LIB path form gives the same result as
  // the short one, and in a four-part name the third part counts.
  const Case cases[] = {
      {"x.rpg", "RPG"},
      {"C:\\work\\src\\PAYROLL.RPG", "RPG"},
      {"/home/joe/src/payroll.rpg", "RPG"},
      {"MYLIB/QRPGSRC(MBR1)", "RPG"},
      {"<HOST1>mylib/qrpgsrc(mbr1)", "RPG"},
      {"MYLIB/QDDSSRC(SCREEN)", "DSPF"},
      {"\\QSYS.LIB\\MYLIB.LIB\\QRPGSRC.FILE\\MBR1.MBR", "RPG"},
      {"/QSYS.LIB/MYLIB.LIB/QCLSRC.FILE/START.MBR", "CL"},
      {"PROJ/V1/RPGSRC/PART1", "RPG"},
      {"PROJ/V1/NOTKNOWN/X.RPG", ""},  // a four-part name never falls back to local patterns
      {"MYLIB/UNKNOWN(X)", ""},
      {"a.cpp", "CPPLE"},
      {"a.c", "C"},
      {"/home/joe/src/ordinq.rpgle", "RPGLE"},
      {"EVX.RPGLE", "RPGLE"},
      {"orders.sqlrpgle", "SQLRPGLE"},
      {"CUSTMAST.dds", ""},  // ".dds" carries physical and logical files as well as display files
      {"main.mnudds", "MNUDDS"},
      {"x.rpgl", ""},
      {"readme", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settings.getSourceTypeForFilePattern(c.name).str(), c.type);
  }
  EXPECT_EQ(settings.getLangProfileForSourceType("rpgle").str(), "RPGLE400");
  EXPECT_EQ(settings.getLangProfileForSourceType("JAVA").str(), "JAVATARSIN");
  EXPECT_EQ(settings.getLangProfileForSourceType("NOPE").str(), "");
  const std::string types = settings.getSourceTypesFromProfile().str();
  // The types are separated by zero characters, so the expected text needs its length: RPG, a zero
  // and SQL make 7. Without it the literal would end after RPG.
  EXPECT_EQ(types.substr(0, 7), std::string("RPG\0SQL", 7));
  EXPECT_EQ(types.back(), '\0');
}

TEST_F(ProfileTest, MissingAssociationsGiveEmptyResults) {
  MerrowProfile other("Other");
  // A profile without associations answers with empty strings; the default associations of
  // "Application settings" are not consulted.
  EXPECT_EQ(other.getSourceTypeForFilePattern("x.rpg").str(), "");
  EXPECT_EQ(other.getSourceTypesFromProfile().str(), "");
  EXPECT_EQ(other.getLangProfileForSourceType("RPG").str(), "");
}

TEST_F(ProfileTest, DialogPositions) {
  MerrowProfile profile("Application settings");
  EXPECT_EQ(profile.getDialogPositionSize("FindDialog"), IRectangle());
  EXPECT_EQ(profile.saveDialogPositionSize("FindDialog", IRectangle(10, 20, 310, 220)), 1);
  // A new object has to read the position from the store.
  MerrowProfile later("Application settings");
  EXPECT_EQ(later.getDialogPositionSize("FindDialog"), IRectangle(10, 20, 310, 220));
  later.deleteElementWithKey(MerrowProfile::keyTop, "FindDialog");
  // A position counts only when it is complete: with the top edge gone, the other stored values
  // are ignored and the empty rectangle comes back.
  EXPECT_EQ(later.getDialogPositionSize("FindDialog"), IRectangle());
}

TEST_F(ProfileTest, NetworkDriveAssociations) {
  MerrowProfile profile;
  EXPECT_EQ(profile.getNetworkDriveServer("HOST1").str(), "");
  // The length 27 covers three pairs of 9 characters, each a drive and a server closed by zeros:
  // "E:" takes 3 and "HOST1" takes 6. Without it the string would end after "E:".
  const std::string list("E:\0HOST1\0F:\0HOST2\0G:\0HOST1\0\0", 27);
  EXPECT_EQ(profile.saveNetworkDriveAssociations(IString(list)), 1);
  // HOST1 is listed with E: and G:, and the first match is the answer.
  EXPECT_EQ(profile.getNetworkDriveServer("HOST1").str(), "E:");
  EXPECT_EQ(profile.getNetworkDriveServer("HOST2").str(), "F:");
  // No drive is a network drive on this platform: the drive side answers nothing.
  EXPECT_EQ(profile.getNetworkDriveServer("E:").str(), "");
  EXPECT_EQ(profile.getNetworkDriveAssociations().str(), "");
  // Saving replaces the whole list.
  profile.saveNetworkDriveAssociations(IString(std::string("H:\0HOST3\0\0", 10)));
  EXPECT_EQ(profile.getNetworkDriveServer("HOST1").str(), "");
  EXPECT_EQ(profile.getNetworkDriveServer("HOST3").str(), "H:");
}

TEST_F(ProfileTest, FileLineEnds) {
  EXPECT_EQ(UtilQueryFileHasCRLF("C:\\src\\A.RPG"), 1);
  // The mark belongs to one file name. A file without a mark, such as B.RPG, is taken to have
  // carriage return and line feed.
  UtilSetFileHasNoCRLF("C:\\src\\A.RPG");
  EXPECT_EQ(UtilQueryFileHasCRLF("C:\\src\\A.RPG"), 0);
  EXPECT_EQ(UtilQueryFileHasCRLF("C:\\src\\B.RPG"), 1);
}

}  // namespace
