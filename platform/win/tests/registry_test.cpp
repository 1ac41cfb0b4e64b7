/*
 * Exercises the registry store through its key handles and, beside them, through the raw text file
 * that backs the current user's root. Tests either set values through a key and then look at the
 * file, or write the file by hand and then open keys on it, so parser and writer are both held to
 * one text format. Two tests start a child program that writes to the same store, to check locking
 * and the change stamp across processes. The last test lays a second, machine-wide store beneath
 * the user's and follows which of the two answers as keys are set and deleted.
 */
#include "platform/win/registry.h"

#include "platform/win/dirs.h"
#include "servicesfixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using plat::RegDeleteResult;
using plat::RegKey;
using plat::RegRoot;
using plat::RegValue;

namespace {

// The helpers go round the registry calls to the bytes on disk, so a test can tell what was really
// written from what a key reports.
class RegistryTest : public ServicesTest {
protected:
  std::filesystem::path userFile() const { return plat::configDir() / "registry" / "current-user.reg"; }
  // A file that cannot be opened reads as an empty string, so a check that some text is absent
  // also passes when the file is missing.
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The folder is made first because an output stream creates no directories. The stream is a
  // temporary, closed at the end of its statement, so the text is on disk before the next registry
  // call.
  void writeUserFile(const std::string& text) {
    std::filesystem::create_directories(userFile().parent_path());
    std::ofstream(userFile(), std::ios::binary) << text;
  }
};

const std::string kProduct = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin";

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReload) {
  // A vector, not a map, because the order of setting is checked below. The texts hold what a
  // quoted line format must escape: quotes, backslashes, a newline, a tab and a control character.
  // The blob holds the newline and backslash bytes too.
  const std::vector<std::pair<std::string, RegValue>> values = {
      {"", RegValue(std::string("V3R2M3"))},
      {"MRI", RegValue(std::string("2924"))},
      {"Path", RegValue(std::string("C:\\Program Files\\\"x\"\nnext\tline\x01"))},
      {"ServicePack", RegValue(std::uint32_t{3})},
      {"Max", RegValue(std::uint32_t{0xFFFFFFFF})},
      {"Blob", RegValue(std::vector<std::uint8_t>{0x00, 0xff, 0x0a, 0x5c})},
      {"Empty", RegValue(std::vector<std::uint8_t>{})},
      {"Nothing", RegValue(std::string())},
  };
  auto key = RegKey::create(RegRoot::LocalMachine, kProduct + "\\CurrentVersion");
  for (const auto& [name, value] : values) key.setValue(name, value);

  // Reading goes through a second key found by its path, not through the handle that did the
  // writing.
  auto again = RegKey::open(RegRoot::LocalMachine, kProduct + "\\CurrentVersion");
  ASSERT_TRUE(again);
  for (const auto& [name, value] : values) {
    SCOPED_TRACE(name);
    EXPECT_EQ(again->queryValue(name), value);
  }
  std::vector<std::string> names;
  for (const auto& v : values) names.push_back(v.first);
  EXPECT_EQ(again->valueNames(), names) << "values keep the order they were made in";
  EXPECT_EQ(again->queryString("MRI"), "2924");
  // The type counts, not the look of the text: a string of digits is not handed out as a number.
  EXPECT_EQ(again->queryNumber("MRI"), std::nullopt);
  EXPECT_EQ(again->queryNumber("ServicePack"), 3u);
  // The machine's root has a file of its own; the user's root is untouched.
  EXPECT_FALSE(RegKey::open(RegRoot::CurrentUser, kProduct));
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirCase) {
  auto key = RegKey::create(RegRoot::CurrentUser, "Software\\Maker\\Tool");
  key.setValue("AutoSave", std::uint32_t{1});
  key.setValue("AUTOSAVE", std::uint32_t{2});  // the same value
  // One backslash at either end of a path is ignored, and the key found reports the spelling it
  // was created with, not the one asked for.
  auto found = RegKey::open(RegRoot::CurrentUser, "\\SOFTWARE\\maker\\TOOL\\");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path(), "Software\\Maker\\Tool");
  EXPECT_EQ(found->valueNames(), std::vector<std::string>{"AutoSave"});
  EXPECT_EQ(found->queryNumber("autosave"), 2u);

  // The existing parents are matched without case, so Other joins Tool under the same key and the
  // root still has the single subkey Software.
  RegKey::create(RegRoot::CurrentUser, "software\\MAKER\\Other");
  auto maker = RegKey::open(RegRoot::CurrentUser, "Software\\Maker");
  ASSERT_TRUE(maker);
  EXPECT_EQ(maker->subkeys(), (std::vector<std::string>{"Tool", "Other"}));
  EXPECT_EQ(RegKey::open(RegRoot::CurrentUser, "")->subkeys(), std::vector<std::string>{"Software"});
  // The literal is a, two backslashes, b: an empty name in the middle of a path is an error,
  // unlike the backslashes at the ends above.
  EXPECT_THROW(RegKey::create(RegRoot::CurrentUser, "a\\\\b"), plat::Error);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  auto key = RegKey::create(RegRoot::CurrentUser, "A\\B\\C");
  key.setValue("v", std::string("x"));
  EXPECT_TRUE(key.deleteValue("V"));
  EXPECT_FALSE(key.deleteValue("V"));
  EXPECT_EQ(key.queryValue("v"), std::nullopt);

  // A key with subkeys is not deleted, so a tree has to be taken down from its leaves. Deleting C
  // afterwards leaves its parent B in place.
  EXPECT_EQ(RegKey::deleteKey(RegRoot::CurrentUser, "A\\B"), RegDeleteResult::HasSubkeys);
  EXPECT_EQ(RegKey::deleteKey(RegRoot::CurrentUser, "a\\b\\c"), RegDeleteResult::Deleted);
  EXPECT_EQ(RegKey::deleteKey(RegRoot::CurrentUser, "A\\B\\C"), RegDeleteResult::NotFound);
  EXPECT_FALSE(RegKey::open(RegRoot::CurrentUser, "A\\B\\C"));
  EXPECT_TRUE(RegKey::open(RegRoot::CurrentUser, "A\\B"));
  // The handle outlives its key; writing through it must throw and not quietly bring the key back.
  EXPECT_THROW(key.setValue("v", std::string("x")), plat::Error) << "the key is gone";
}

TEST_F(RegistryTest, HandWrittenFileMayNameSubkeysBeforeTheirKey) {
  // Mixes CRLF and LF endings, a blank line, a comment and indented lines. The @ stands for the
  // value with the empty name.
  writeUserFile("# by hand\r\n[Tools\\Editor]\r\n\"Font\" = string \"Mono\"\r\n\n"
                "  [Tools]\n  @ = number 7\n");
  auto tools = RegKey::open(RegRoot::CurrentUser, "tools");
  ASSERT_TRUE(tools);
  EXPECT_EQ(tools->queryNumber(""), 7u);
  // The later [Tools] header joins the key that [Tools\Editor] already implied, and does not
  // replace it or drop its subkey.
  EXPECT_EQ(tools->subkeys(), std::vector<std::string>{"Editor"});
  EXPECT_EQ(RegKey::open(RegRoot::CurrentUser, "Tools\\Editor")->queryString("FONT"), "Mono");
}

TEST_F(RegistryTest, TwoWriterProcessesLoseNoUpdate) {
  constexpr int kEach = 40;
  RegKey::create(RegRoot::CurrentUser, "Race");
  // Both children are started before either is waited for, so their writes can interleave. Their
  // names differ by prefix, a0 to a39 and b0 to b39, so an update lost to the other writer shows
  // as fewer than 80 names.
  auto a = plat::Process::start(CHILD_REGISTRY, {"Race", "a", std::to_string(kEach)});
  auto b = plat::Process::start(CHILD_REGISTRY, {"Race", "b", std::to_string(kEach)});
  EXPECT_EQ(a.wait(plat::Timeout(60000)), 0);
  EXPECT_EQ(b.wait(plat::Timeout(60000)), 0);
  auto key = RegKey::open(RegRoot::CurrentUser, "Race");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->valueNames().size(), 2u * kEach);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_EQ(key->queryNumber("a" + std::to_string(i)), static_cast<std::uint32_t>(i));
    EXPECT_EQ(key->queryNumber("b" + std::to_string(i)), static_cast<std::uint32_t>(i));
  }
}

TEST_F(RegistryTest, CorruptFileIsReportedWithLineAndLeftAlone) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"[Good]\n\"v\" = number 1\n\"w\" = number x\n", 3},
      {"\"v\" = string \"before any key\"\n", 1},
      {"[Key]\n\"v\" = string \"unterminated\n", 2},
      {"# fine\n[Key\n", 2},
      {"[Key]\n\"v\" = number 4294967296\n", 2},
      {"[Key]\n\"v\" = binary 0g\n", 2},
      {"[Key]\n\"v\" = float 1.5\n", 2},
      {"[Key]\n\"v\" = number 1\n\"V\" = number 2\n", 3},
      {"[Key\\Sub]\n[Key]\n[KEY]\n", 3},
      {"garbage\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeUserFile(c.text);
    // Create and set are both inside the call, so the error may come from either; a store that
    // skipped the bad line would go on to rewrite the file.
    const std::string error =
        errorOf([] { RegKey::create(RegRoot::CurrentUser, "Key").setValue("new", std::uint32_t{1}); });
    EXPECT_NE(error.find(userFile().string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_EQ(read(userFile()), c.text) << "the file was changed";
  }
}

// A value set to what the store holds leaves the file as it is (a write
// makes the file anew, without the hand-written note); any other value is
// written.
TEST_F(RegistryTest, SettingTheValueItHoldsLeavesTheFile) {
  const std::string text = "# a note by hand\n[Software]\n[Software\\Tool]\n\"Count\" = number 1\n";
  writeUserFile(text);
  // Creating a key that exists must not write either: the comparison below covers this call as
  // well as the two sets.
  auto key = RegKey::create(RegRoot::CurrentUser, "Software\\Tool");
  key.setValue("Count", std::uint32_t{1});
  key.setValue("COUNT", std::uint32_t{1});
  EXPECT_EQ(read(userFile()), text);
  // The same digit as a string is a different value from the number 1, so this one is written and
  // the note goes.
  key.setValue("Count", std::string("1"));
  EXPECT_EQ(read(userFile()).find("a note by hand"), std::string::npos);
  EXPECT_EQ(RegKey::open(RegRoot::CurrentUser, "Software\\Tool")->queryString("Count"), "1");
}

// The stamp moves with every write, this process's at once and another
// process's through the file, and stays put while nothing is written.
TEST_F(RegistryTest, TheStoresStampMovesWithEveryWriteAndOnlyThen) {
  const plat::RegStamp none = plat::storeStamp(RegRoot::CurrentUser);
  EXPECT_EQ(plat::storeStamp(RegRoot::CurrentUser), none);
  auto key = RegKey::create(RegRoot::CurrentUser, "Stamped");
  key.setValue("v", std::uint32_t{1});
  const plat::RegStamp mine = plat::storeStamp(RegRoot::CurrentUser);
  EXPECT_NE(mine, none);
  EXPECT_NE(mine.file, 0u);
  EXPECT_EQ(plat::storeWrites(), mine.writes);
  // The value it holds already: nothing written, the stamp unchanged.
  key.setValue("v", std::uint32_t{1});
  EXPECT_EQ(plat::storeStamp(RegRoot::CurrentUser), mine);
  auto child = plat::Process::start(CHILD_REGISTRY, {"Stamped", "c", "1"});
  EXPECT_EQ(child.wait(plat::Timeout(60000)), 0);
  const plat::RegStamp theirs = plat::storeStamp(RegRoot::CurrentUser);
  // The stamp has two parts: the count of writes covers this process alone, so a child's write
  // shows only in the file part.
  EXPECT_EQ(theirs.writes, mine.writes);
  EXPECT_NE(theirs.file, mine.file);
}

TEST_F(RegistryTest, FileIsReadableTextAndOwnerOnly) {
  auto key = RegKey::create(RegRoot::CurrentUser, "Software\\Tool");
  key.setValue("Name", std::string("a \"b\""));
  key.setValue("", std::uint32_t{12});
  const std::string text = read(userFile());
  // The searched text runs over three lines, so it also fixes that the values directly follow
  // their header in the order they were set.
  EXPECT_NE(text.find("[Software\\Tool]\n\"Name\" = string \"a \\\"b\\\"\"\n@ = number 12\n"),
            std::string::npos)
      << text;
  // The mask drops bits outside the plain permissions; what remains must be exactly 0600.
  EXPECT_EQ(std::filesystem::status(userFile()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace

namespace {

// The machine registry of an installed tree, beneath the user's own: its
// keys and values show while the user's registry has no installation, its
// texts name the tree's folder, the user's keys and values hide it, and a
// deleted key goes from the tree's store too.
TEST_F(RegistryTest, AnInstalledTreesStoreShowsBeneathAUserWithoutAnInstallation) {
  // The store lies two levels below the tree's folder, in registry/local-machine.reg, and
  // %INSTALLDIR% is expected to read as that folder.
  const std::filesystem::path tree = root_ / "tree";
  const std::filesystem::path store = tree / "registry" / "local-machine.reg";
  std::filesystem::create_directories(store.parent_path());
  const std::string stored =
      "[" + kProduct + "\\Install]\n"
      "\"VRM\" = string \"V5R1M0\"\n"
      "\"HexloDirectory\" = string \"%INSTALLDIR%\"\n"
      "\"Help\" = string \"%INSTALLDIR%/help and %INSTALLDIR%/res\"\n"
      "[" + kProduct + "\\Components\\COMM]\n"
      "\"ServicePackLevel\" = string \"SP1\"\n"
      "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{P1}]\n"
      "\"RemovesFiles\" = string \"a\"\n";
  std::ofstream(store) << stored;
  ::chmod(store.c_str(), 0644);
  testsupport::ScopedEnv named("OSTRIN_MACHINE_STORE", store.string());

  const auto install = RegKey::open(RegRoot::LocalMachine, kProduct + "\\install");
  ASSERT_TRUE(install);
  EXPECT_EQ(install->queryString("hexlodirectory"), tree.string());
  EXPECT_EQ(install->queryString("Help"), tree.string() + "/help and " + tree.string() + "/res");
  EXPECT_FALSE(RegKey::open(RegRoot::CurrentUser, kProduct + "\\Install"));  // the machine's root only

  // A value the user sets hides the tree's; the others still show.
  RegKey comm = RegKey::create(RegRoot::LocalMachine, kProduct + "\\Components\\COMM");
  EXPECT_EQ(comm.queryString("ServicePackLevel"), "SP1");
  comm.setValue("Mine", std::string("yes"));
  EXPECT_EQ(comm.queryString("ServicePackLevel"), "SP1");
  comm.setValue("ServicePackLevel", std::string("SP2"));
  EXPECT_EQ(comm.queryString("ServicePackLevel"), "SP2");
  // The tree's ServicePackLevel is hidden by the user's, so the name is listed once, not once for
  // each store.
  EXPECT_EQ(comm.valueNames(), (std::vector<std::string>{"Mine", "ServicePackLevel"}));
  EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProduct + "\\Components")->subkeys(),
            std::vector<std::string>{"COMM"});

  // A removed product leaves the tree's store, whose other texts keep naming
  // whatever folder the tree is in.
  EXPECT_EQ(RegKey::deleteKey(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{P1}"),
            RegDeleteResult::Deleted);
  EXPECT_FALSE(RegKey::open(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{P1}"));
  // Read from disk, since a key would give the folder in place of the placeholder and hide whether
  // the rewrite had stored it expanded.
  const std::string after = read(store);
  EXPECT_EQ(after.find("{P1}"), std::string::npos) << after;
  EXPECT_NE(after.find("\"HexloDirectory\" = string \"%INSTALLDIR%\""), std::string::npos) << after;
  // The rewritten store keeps the 0644 set above, where the user's own file is held to 0600.
  EXPECT_EQ(std::filesystem::status(store).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);

  // An installation of the user's own: the tree's store is out of sight.
  RegKey::create(RegRoot::LocalMachine, kProduct + "\\Install").setValue("VRM", std::string("V4R5M0"));
  // The user's Install key has only VRM, yet the tree's HexloDirectory does not fill the gap: from
  // here the stores are no longer merged.
  EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProduct + "\\Install")->queryString("HexloDirectory"), std::nullopt);
  EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProduct + "\\Components\\COMM")->queryString("ServicePackLevel"),
            "SP2");
  // Takes away only the user's Install key; the tree's is still there, and its V5R1M0 shows again
  // in place of V4R5M0.
  RegKey::deleteKey(RegRoot::LocalMachine, kProduct + "\\Install");
  EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProduct + "\\Install")->queryString("VRM"), "V5R1M0");

  // No store named: nothing of the tree's.
  testsupport::ScopedEnv none("OSTRIN_MACHINE_STORE", "");
  EXPECT_FALSE(RegKey::open(RegRoot::LocalMachine, kProduct + "\\Install"));
}

}  // namespace
