// Server alias files: what the reader makes of the texts users write, the
// resolutions of aliases, the layout a save writes, and the register of
// loaded files.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"
#include "platform/classlib/iprofile.h"

using namespace rltest;
namespace fs = std::filesystem;

namespace {

class AliasFile : public LogFixture {
protected:
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dirs_.path() / name;
    std::ofstream(p) << text;
    return p.string();
  }
};

std::vector<std::string> serverAliases(const DdmRstFile& f) {
  std::vector<std::string> out;
  for (const AmServElem& s : f.requestSetofAmSEntries()) out.push_back(s.srvAlias + "=" + s.rmtLoc + "/" + s.netProtocol);
  return out;
}

TEST_F(AliasFile, ReadsWhatUsersWrite) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> servers;
    std::vector<std::string> files;  // alias=remote@server
  };
  const Case cases[] = {
      {"entries over several lines, comments, blank before the parenthesis",
       "// the order system\n"
       "DEFINE_SERVER SERVER_ALIAS_NAME (PROD) REMOTE_LOCATION_NAME(sys1.example)\n"
       "              NETWORK_PROTOCOL(*tcp) TEXT(the   production  host) // trailing note\n"
       "DEFINE_FILE  FILE_ALIAS_NAME(ORDERS) REMOTE_FILE_NAME(APPLIB/ORDERS) SERVER_ALIAS_NAME(PROD)\n",
       {"PROD=sys1.example/*TCP"},
       {"ORDERS=APPLIB/ORDERS@PROD"}},
      {"an unknown protocol keeps *SNA; a lower-case keyword is ignored",
       "DEFINE_SERVER SERVER_ALIAS_NAME(A) REMOTE_LOCATION_NAME(LOCA) NETWORK_PROTOCOL(TCP)\n"
       "DEFINE_FILE file_alias_name(X) REMOTE_FILE_NAME(LIB/X) SERVER_ALIAS_NAME(A)\n",
       {"A=LOCA/*SNA"},
       {}},
      {"a second definition of an alias is skipped; the first server stays the default",
       "DEFINE_SERVER SERVER_ALIAS_NAME(A) REMOTE_LOCATION_NAME(ONE)\n"
       "DEFINE_SERVER SERVER_ALIAS_NAME(A) REMOTE_LOCATION_NAME(TWO)\n"
       "DEFINE_SERVER SERVER_ALIAS_NAME(B) REMOTE_LOCATION_NAME(THREE)\n",
       {"A=ONE/*SNA", "B=THREE/*SNA"},
       {}},
      {"an incomplete entry is skipped; an entry word inside a text starts a new entry",
       "DEFINE_SERVER SERVER_ALIAS_NAME(A)\n"
       "DEFINE_SERVER SERVER_ALIAS_NAME(B) REMOTE_LOCATION_NAME(LOCB) TEXT(see DEFINE_FILE later)\n"
       "DEFINE_FILE FILE_ALIAS_NAME(F) REMOTE_FILE_NAME(L/F) SERVER_ALIAS_NAME(*CLIENT)\n",
       {"B=LOCB/*SNA"},
       {"F=L/F@*CLIENT"}},
      {"only comments", "// nothing here\n\n   // at all\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DdmRstFile f(write("APP.RST", c.text));
    f.load();
    EXPECT_EQ(serverAliases(f), c.servers);
    std::vector<std::string> files;
    for (const AmFileElem& o : f.requestSetofAmFEntries()) files.push_back(o.fileAlias + "=" + o.rmtFileName + "@" + o.srvAlias);
    EXPECT_EQ(files, c.files);
  }
  EXPECT_NE(logText().find("defined a second time"), std::string::npos);
}

// A record made empty stays empty (the reader gives a server its "*SNA");
// completeness asks only for the fields an entry kind needs, a blank counting.
TEST(EntryRecords, StartEmptyAndAreCompleteWithTheFieldsTheirKindNeeds) {
  const AmServElem unset{};
  EXPECT_EQ(unset.netProtocol + unset.srvAlias + unset.rmtLoc + unset.text, "");
  EXPECT_FALSE(unset.isComplete());
  const SMelement none{};
  EXPECT_EQ(none.rmtLoc + none.userName + none.password + none.text, "");
  EXPECT_EQ(none.pwdMissing, 0u);
  const struct {
    const char* name;
    bool complete, expected;
  } cases[] = {
      {"server without protocol or text", AmServElem{"", "PROD", "SYS1", ""}.isComplete(), true},
      {"server without location", AmServElem{"*TCP", "PROD", "", "text"}.isComplete(), false},
      {"logon entry with a stored empty password", SMelement{"SYS1", "JOE", "", "", 0}.isComplete(), true},
      {"logon entry of a blank user ID", SMelement{"SYS1", " ", "", "", 0}.isComplete(), true},
      {"logon entry without user ID", SMelement{"SYS1", "", "pw", "text", 0}.isComplete(), false},
      {"logon entry without location", SMelement{"", "JOE", "pw", "", 1}.isComplete(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.complete, c.expected) << c.name;
}

TEST_F(AliasFile, ResolvesAliasesToRemoteNamesAndLocations) {
  DdmRstFile f(write("APP.RST",
                     "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS1)\n"
                     "DEFINE_SERVER SERVER_ALIAS_NAME(TEST) REMOTE_LOCATION_NAME(SYS2)\n"
                     "DEFINE_FILE FILE_ALIAS_NAME(ORDERS) REMOTE_FILE_NAME(APPLIB/ORDERS) SERVER_ALIAS_NAME(TEST)\n"
                     "DEFINE_FILE FILE_ALIAS_NAME(LOCAL) REMOTE_FILE_NAME(C/X) SERVER_ALIAS_NAME(*CLIENT)\n"
                     "DEFINE_PROGRAM PROGRAM_ALIAS_NAME(CALC) REMOTE_PROGRAM_NAME(PGMLIB/CALC) SERVER_ALIAS_NAME(NONE)\n"
                     "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(PROD) LOCK_LEVEL(*CHG)\n"));
  f.load();
  std::string name, location;
  f.requestRfnRloc("ORDERS", name, location);
  EXPECT_EQ(name + "@" + location, "APPLIB/ORDERS@SYS2");
  f.requestRfnRloc("LOCAL", name, location);
  EXPECT_EQ(location, "*CLIENT");
  // An undefined server alias, and an undefined object alias, mean the default server.
  f.requestRpnRloc("CALC", name, location);
  EXPECT_EQ(name + "@" + location, "PGMLIB/CALC@SYS1");
  f.requestRfnRloc("CUSTOMER", name, location);
  EXPECT_EQ(name + "@" + location, "CUSTOMER@SYS1");
  std::string lockLevel;
  f.requestCommitControlInfo(location, lockLevel);
  EXPECT_EQ(location + " " + lockLevel, "SYS1 *CHG");

  DdmRstFile empty(write("EMPTY.RST", "// no servers\n"));
  empty.load();
  EXPECT_THROW(empty.requestRemLoc("PROD"), HvncNoDefaultServer);
  DdmRstFile missing((dirs_.path() / "NOSUCH.RST").string());
  EXPECT_THROW(missing.load(), HvncRstFileNotFound);
}

TEST_F(AliasFile, SaveWritesTheLayoutAndRefreshesOnlyExistingCopies) {
  const std::string path = write("APP.RST",
                                 "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS1) TEXT(main)\n"
                                 "DEFINE_FILE FILE_ALIAS_NAME(ORDERS) REMOTE_FILE_NAME(APPLIB/ORDERS) SERVER_ALIAS_NAME(PROD)\n"
                                 "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(PROD) LOCK_LEVEL(*ALL)\n");
  fs::create_directories(dirs_.path() / "RT_WIN32");
  std::ofstream(dirs_.path() / "RT_WIN32" / "APP.RST") << "old copy";
  testsupport::ScopedEnv root("TOLQADIR", (dirs_.path() / "tolqa/").string());
  DdmRstFile f(path);
  f.load();
  f.save();
  const std::string expected =
      "DEFINE_SERVER  SERVER_ALIAS_NAME(PROD)\n"
      "               REMOTE_LOCATION_NAME(SYS1)\n"
      "               NETWORK_PROTOCOL(*SNA)\n"
      "               TEXT(main)\n"
      "\n"
      "DEFINE_FILE  FILE_ALIAS_NAME(ORDERS)\n"
      "             REMOTE_FILE_NAME(APPLIB/ORDERS)\n"
      "             SERVER_ALIAS_NAME(PROD)\n"
      "             TEXT()\n"
      "\n"
      "DEFINE_COMMITMENT_CONTROL  SERVER_ALIAS_NAME(PROD)\n"
      "                           LOCK_LEVEL(*ALL)\n"
      "                           TEXT()\n"
      "\n";
  EXPECT_EQ(testsupport::readFile(path), expected);
  EXPECT_EQ(testsupport::readFile(dirs_.path() / "RT_WIN32" / "APP.RST"), expected);
  EXPECT_FALSE(fs::exists(dirs_.path() / "RT_JAVA" / "APP.RST"));
  // What a save writes reads back the same.
  DdmRstFile again(path);
  again.load();
  EXPECT_EQ(serverAliases(again), serverAliases(f));
  // A file deleted after loading is not created by a save.
  fs::remove(path);
  EXPECT_THROW(f.save(), HvncRstFileNotFound);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(AliasFile, ABareNameWithoutAWorkingDirectoryIsReportedAndNotLoaded) {
  const fs::path before = fs::current_path();
  const fs::path gone = dirs_.path() / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  testsupport::ScopedEnv path("PATH", dirs_.path().string());
  DdmRstFile f("NOWHERE.RST");
  fs::current_path(before);
  const std::string log = logText();
  EXPECT_NE(log.find("DosQueryModuleName"), std::string::npos) << log;
  EXPECT_EQ(log.find("getcwd"), std::string::npos) << log;
}

// A bare name that no PATH folder holds is the file of that name in the
// working directory, which getExePath() gives with its closing "/".
TEST_F(AliasFile, ABareNameOffThePathIsTheFileInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  const fs::path work = dirs_.path() / "work";
  fs::create_directory(work);
  fs::current_path(work);
  testsupport::ScopedEnv path("PATH", (dirs_.path() / "bin").string());
  const std::string exePath = DdmRstFile::getExePath();
  const std::string notYet = DdmRstFile("ORDERS.RST").locateInputFile();
  std::ofstream(work / "orders.rst") << "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS3)\n";
  DdmRstFile present("ORDERS.RST");
  const std::string found = present.locateInputFile();
  present.load();
  fs::current_path(before);
  EXPECT_EQ(exePath, fs::canonical(work).string() + "/");
  EXPECT_EQ(notYet, exePath + "ORDERS.RST");
  EXPECT_EQ(found, exePath + "orders.rst");
  EXPECT_EQ(present.requestRemLoc("PROD"), "SYS3");
}

// Two files are the same file by the exact name they were made with and
// are ordered by it, as the register keys them.
TEST(AliasFileName, ComparesAndOrdersByTheExactName) {
  struct Case {
    const char* a;
    const char* b;
    bool equal, less;
  };
  const Case cases[] = {
      {"ORDERS.RST", "ORDERS.RST", true, false},
      {"ORDERS.RST", "orders.rst", false, true},  // case counts: upper before lower
      {"A.RST", "B.RST", false, true},
      {"B.RST", "A.RST", false, false},
  };
  for (const Case& c : cases) {
    const DdmRstFile a("/nonexistent/" + std::string(c.a)), b("/nonexistent/" + std::string(c.b));
    EXPECT_EQ(a == b, c.equal) << c.a << " " << c.b;
    EXPECT_EQ(a < b, c.less) << c.a << " " << c.b;
  }
}

TEST_F(AliasFile, TheRegisterFindsAFileWhateverTheCaseOfItsName) {
  write("orders.rst", "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS1)\n");
  const std::string bare = (dirs_.path() / "orders").string();
  AliasManager manager;
  std::string location;
  manager.requestRemLoc(bare, "PROD", location);
  EXPECT_EQ(location, "SYS1");
  // Changes on disk are seen only when the file is loaded again.
  write("orders.rst", "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS9)\n");
  fs::last_write_time(dirs_.path() / "orders.rst", fs::file_time_type::clock::now() + std::chrono::seconds(5));
  manager.requestRemLoc(bare + ".rst", "PROD", location);
  EXPECT_EQ(location, "SYS1");
  manager.loadRstFile(bare);
  manager.requestRemLoc(bare, "PROD", location);
  EXPECT_EQ(location, "SYS9");
  EXPECT_THROW(manager.loadRstFile((dirs_.path() / "NOSUCH").string()), HvncRstFileNotFound);
}

TEST_F(AliasFile, OnlyTheFileNameDecidesWhetherTheExtensionIsAdded) {
  const std::pair<const char*, const char*> names[] = {
      {"orders", "ORDERS.RST"},
      {"orders.alt", "ORDERS.ALT"},
      {"/home/Ann.Lee/orders", "/HOME/ANN.LEE/ORDERS.RST"},
      {"/home/Ann.Lee/orders.alt", "/HOME/ANN.LEE/ORDERS.ALT"},
      {"C:\\My.Files\\orders", "C:\\MY.FILES\\ORDERS.RST"},
      {"D:orders", "D:ORDERS.RST"},
  };
  for (const auto& [given, prepared] : names) {
    std::string name = given;
    AliasManager::prepareRstFileName(name);
    EXPECT_EQ(name, prepared) << given;
  }
  // A file in a folder whose name has a dot and capitals is found by its
  // bare name.
  const fs::path folder = dirs_.path() / "Team.Files";
  fs::create_directories(folder);
  std::ofstream(folder / "orders.rst") << "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS2)\n";
  AliasManager manager;
  std::string location;
  manager.requestRemLoc((folder / "orders").string(), "PROD", location);
  EXPECT_EQ(location, "SYS2");
}

}  // namespace

namespace {

TEST_F(AliasFile, TheRegisterAnswersEveryQuestionOfAFileItLoadsOnFirstUse) {
  write("app.rst",
        "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS1)\n"
        "DEFINE_SERVER SERVER_ALIAS_NAME(TEST) REMOTE_LOCATION_NAME(SYS2)\n"
        "DEFINE_FILE FILE_ALIAS_NAME(ORDERS) REMOTE_FILE_NAME(APPLIB/ORDERS) SERVER_ALIAS_NAME(TEST)\n"
        "DEFINE_DATAAREA DATAAREA_ALIAS_NAME(RATE) REMOTE_DATAAREA_NAME(RATEDTA) SERVER_ALIAS_NAME(TEST)\n"
        "DEFINE_PROGRAM PROGRAM_ALIAS_NAME(CALC) REMOTE_PROGRAM_NAME(PGMLIB/CALC) SERVER_ALIAS_NAME(PROD)\n"
        "DEFINE_USERSPACE USERSPACE_ALIAS_NAME(SPACE) REMOTE_USERSPACE_NAME(USRLIB/SPC) SERVER_ALIAS_NAME(TEST)\n"
        "DEFINE_COMMITMENT_CONTROL SERVER_ALIAS_NAME(TEST) LOCK_LEVEL(*CHG)\n"
        "DEFINE_NLSS_TABLE SERVER_ALIAS_NAME(TEST) TEXT(sort order)\n");
  // Each question names the file in its own spelling; the first one loads it.
  const std::string bare = (dirs_.path() / "app").string(), full = bare + ".RST";
  AliasManager manager;
  EXPECT_FALSE(!manager);
  EXPECT_NE(static_cast<void*>(manager), nullptr);
  EXPECT_NE(static_cast<const void*>(std::as_const(manager)), nullptr);

  using Resolve = void (AliasManager::*)(std::string, const std::string&, std::string&, std::string&);
  const struct {
    Resolve resolve;
    const char* alias;
    const char* answer;  // remote name@location
  } resolutions[] = {
      {&AliasManager::requestRfnRloc, "ORDERS", "APPLIB/ORDERS@SYS2"},
      {&AliasManager::requestRdnRloc, "RATE", "RATEDTA@SYS2"},
      {&AliasManager::requestRpnRloc, "CALC", "PGMLIB/CALC@SYS1"},
      {&AliasManager::requestRunRloc, "SPACE", "USRLIB/SPC@SYS2"},
  };
  for (const auto& r : resolutions) {
    std::string name, location;
    (manager.*r.resolve)(r.alias == std::string("ORDERS") ? bare : full, r.alias, name, location);
    EXPECT_EQ(name + "@" + location, r.answer) << r.alias;
  }
  std::string location, lockLevel;
  manager.requestNlssTableInfo(bare, location);
  EXPECT_EQ(location, "SYS2");
  manager.requestCommitControlInfo(bare, location, lockLevel);
  EXPECT_EQ(location + " " + lockLevel, "SYS2 *CHG");
  EXPECT_EQ(manager.requestSetofAmSEntries(bare).size(), 2u);
  EXPECT_EQ(manager.requestSetofAmFEntries(bare).at(0).rmtFileName, "APPLIB/ORDERS");
  EXPECT_EQ(manager.requestSetofAmDEntries(bare).at(0).rmtDataAreaName, "RATEDTA");
  EXPECT_EQ(manager.requestSetofAmPEntries(bare).at(0).rmtProgName, "PGMLIB/CALC");
  EXPECT_EQ(manager.requestSetofAmUEntries(bare).at(0).rmtUserSpaceName, "USRLIB/SPC");
  EXPECT_EQ(manager.requestAmCEntry(bare).lockLevel, "*CHG");
  EXPECT_EQ(manager.requestAmNlssEntry(bare).text, "sort order");

  // Changes live in memory, seen by every spelling of the name, until a save
  // writes them.
  std::vector<AmServElem> servers = manager.requestSetofAmSEntries(full);
  servers[1].rmtLoc = "SYS7";
  manager.resetSetofAmSEntries(bare, servers);
  manager.resetSetofAmFEntries(bare, {{"ORDERS", "NEWLIB/ORDERS", "PROD", ""}});
  manager.resetSetofAmDEntries(bare, {});
  manager.resetSetofAmPEntries(bare, {{"CALC", "PGMLIB/CALC2", "TEST", ""}});
  manager.resetSetofAmUEntries(bare, {});
  manager.resetAmCEntry(bare, {"PROD", "*ALL", ""});
  manager.resetAmNlssEntry(bare, {"PROD", "other order"});
  std::string name;
  manager.requestRfnRloc(full, "ORDERS", name, location);
  EXPECT_EQ(name + "@" + location, "NEWLIB/ORDERS@SYS1");
  manager.requestRpnRloc(full, "CALC", name, location);
  EXPECT_EQ(name + "@" + location, "PGMLIB/CALC2@SYS7");
  EXPECT_TRUE(manager.requestSetofAmDEntries(full).empty());
  EXPECT_TRUE(manager.requestSetofAmUEntries(full).empty());
  manager.requestCommitControlInfo(full, location, lockLevel);
  EXPECT_EQ(location + " " + lockLevel, "SYS1 *ALL");
  EXPECT_EQ(manager.requestAmNlssEntry(full).text, "other order");
  EXPECT_EQ(testsupport::readFile(dirs_.path() / "app.rst").find("SYS7"), std::string::npos);
  manager.saveRstFile(bare);
  AliasManager another;
  another.requestRpnRloc(bare, "CALC", name, location);
  EXPECT_EQ(name + "@" + location, "PGMLIB/CALC2@SYS7");

  // A file that is not there: the question passes the alias file's failure on.
  EXPECT_THROW(manager.requestSetofAmSEntries((dirs_.path() / "NOSUCH").string()), HvncRstFileNotFound);
}

// A reader of any entry file, with its state in view.
class WordsReader : public EntryFileServers {
public:
  explicit WordsReader(std::string path) : path_(std::move(path)) {}
  std::string locateInputFile() override { return path_; }
  const std::vector<std::string>& tokens() const { return tokens_; }
  const std::string& loadedLastUser() const { return loadedLastUser_; }
  std::int32_t entriesChanged() const { return entriesChanged_; }
  void noteChange() { entriesChanged_ = 1; }

private:
  std::string path_;
};

TEST_F(AliasFile, ACopyHoldsTheWordsOnlyAndAnAssignmentReplacesNothingElse) {
  WordsReader original(write("KAPCSEC.TXT",
                             "DEFINE_LAST_USER(ANN)\n"
                             "DEFINE_USER REMOTE_LOCATION_NAME(SYS1) REMOTE_USER_NAME(ANN)\n"
                             "DEFINE_USER REMOTE_LOCATION_NAME(SYS2) REMOTE_USER_NAME(BOB)\n"));
  ASSERT_TRUE(original.loadInputFile());
  EXPECT_EQ(original.getNextEntryKeyword(), "DEFINE_LAST_USER(ANN) DEFINE_USER");
  original.noteChange();
  const std::vector<std::string> words = original.tokens();

  // The copy: the same words, from no position, nobody's last user, no change.
  WordsReader copy(original);
  EXPECT_EQ(copy.tokens(), words);
  EXPECT_EQ(copy.lastUser(), "");
  EXPECT_EQ(copy.loadedLastUser(), "");
  EXPECT_EQ(copy.entriesChanged(), 0);
  EXPECT_EQ(copy.getNextEntryKeyword(), "");
  EXPECT_EQ(copy.getNextValueField(), "");
  // The original reads on where it stood.
  EXPECT_EQ(original.getNextValueField(), "REMOTE_LOCATION_NAME(SYS1)");

  // The assignment: the words of the other, from no position; its own last
  // user and change flag stay.
  WordsReader target(write("OTHER.TXT", "DEFINE_LAST_USER(CAROL)\nDEFINE_SERVER SERVER_ALIAS_NAME(X)\n"));
  ASSERT_TRUE(target.loadInputFile());
  target.noteChange();
  target = original;
  EXPECT_EQ(target.tokens(), words);
  EXPECT_EQ(target.lastUser(), "CAROL");
  EXPECT_EQ(target.loadedLastUser(), "CAROL");
  EXPECT_EQ(target.entriesChanged(), 1);
  EXPECT_EQ(target.getNextEntryKeyword(), "");
  // Assigned to itself it keeps its words and loses its position.
  EXPECT_EQ(original.getNextValueField(), "REMOTE_USER_NAME(ANN)");
  WordsReader& same = original;
  original = same;
  EXPECT_EQ(original.tokens(), words);
  EXPECT_EQ(original.getNextValueField(), "");
  EXPECT_EQ(original.lastUser(), "ANN");
}

TEST_F(AliasFile, AliasInformationFitsItsBuffersOrSaysSo) {
  const std::string file = write("INFO.RST",
                                 "DEFINE_SERVER SERVER_ALIAS_NAME(PROD) REMOTE_LOCATION_NAME(SYS1)\n"
                                 "DEFINE_FILE FILE_ALIAS_NAME(ORD) REMOTE_FILE_NAME(ORDERSFILE) SERVER_ALIAS_NAME(PROD)\n"
                                 "DEFINE_NLSS_TABLE SERVER_ALIAS_NAME(PROD)\n");
  char name[11] = "untouched", location[8] = "x";
  ASSERT_EQ(HVNR_Get_Alias_Info("ORD", file.c_str(), 0, name, 11, location, 8), 0);
  EXPECT_STREQ(name, "ORDERSFILE");
  EXPECT_STREQ(location, "SYS1");
  std::strcpy(name, "untouched");
  EXPECT_EQ(HVNR_Get_Alias_Info("ORD", file.c_str(), 0, name, 10, location, 8), 7);  // no room for the NUL
  EXPECT_STREQ(name, "untouched");
  EXPECT_NE(logText().find("'ORDERSFILE' specified in the RST file is too long. If it is data area"), std::string::npos);
  ASSERT_EQ(HVNR_Get_Alias_Info("ignored", file.c_str(), 5, nullptr, 0, location, 8), 0);
  EXPECT_STREQ(location, "SYS1");
  EXPECT_EQ(HVNR_Get_Alias_Info("PROD", file.c_str(), 4, nullptr, 0, location, 4), 7);
  EXPECT_EQ(HVNR_Get_Alias_Info("PROD", "/no/such/file", 6, name, 11, location, 8), 14);
  EXPECT_EQ(HVNR_Get_Alias_Info("PROD", (dirs_.path() / "NOSUCH").c_str(), 4, name, 11, location, 8), 16);
  EXPECT_EQ(HVNR_Load_RST_File(file.c_str()), 0);
}

}  // namespace

namespace {

TEST_F(AliasFile, EnvironmentSettingsComeFromTheProfileThenTheEnvironment) {
  {
    IProfile profile("Vantrel\\Ostrin Client Server for Tarsin");
    profile.addOrReplaceElementWithKey("RLDIR", IString("C:\\DIR\\;"), "Environment");
    profile.addOrReplaceElementWithKey("RLEMPTY", IString(""), "Environment");
  }
  testsupport::ScopedEnv fromEnv("RLONLYENV", "/opt/data//;;");
  testsupport::ScopedEnv shadowed("RLEMPTY", "from the environment");
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"RLDIR", "C:\\DIR"},         // semicolons, then slashes, then backslashes
      {"RLONLYENV", "/opt/data"},   // not in the profile: the environment
      {"RLEMPTY", ""},              // an empty profile setting holds
      {"RLNOWHERE", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HVNR_getEnv(c.name), c.value) << c.name;
}

// The other libraries of the tool set reach the process's alias manager and
// security manager through the shipped library: the accessors and what the
// alias manager's own calls need are exported from it, and so is the
// library's settings reader that the saving of server definitions uses.
TEST(ShippedRecordLink, ExportsTheAliasAndSecurityManagers) {
  const std::string defined = testsupport::definedSymbols(SHIPPED_RECORDLINK);
  ASSERT_FALSE(defined.empty()) << SHIPPED_RECORDLINK;
  const char* symbols[] = {
      "_ZN9DdmGlobal8aliasMgrEv",
      "_ZN9DdmGlobal8securMgrEv",
      "_ZN12AliasManager11loadRstFileENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZN12AliasManager11saveRstFileENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZN12AliasManager18prepareRstFileNameERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZN12AliasManager4fileENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZNK10DdmRstFile13requestRemLocERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZNK10DdmRstFile24requestCommitControlInfoERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES6_",
      "_Z11HVNR_getEnvB5cxx11PKc",
  };
  for (const char* symbol : symbols) EXPECT_NE(defined.find(std::string(" ") + symbol + "\n"), std::string::npos) << symbol;
}

// Programs given an alias file by the register read, change and save it
// themselves: the class's operations are in the shipped library.
TEST(ShippedRecordLink, ExportsTheAliasFileClass) {
  const std::string defined = testsupport::definedSymbols(SHIPPED_RECORDLINK);
  ASSERT_FALSE(defined.empty()) << SHIPPED_RECORDLINK;
  const char* symbols[] = {
      "_ZN10DdmRstFileC1ENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZN10DdmRstFile15locateInputFileB5cxx11Ev",
      "_ZN10DdmRstFile10getExePathB5cxx11Ev",
      "_ZN10DdmRstFile4loadEv",
      "_ZN10DdmRstFile4saveEv",
      "_ZN10DdmRstFile19updateRstFileStatusEv",
      "_ZNK10DdmRstFile18isRstFileUnchangedEv",
      "_ZNK10DdmRstFile14requestRfnRlocERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS5_S8_",
      "_ZNK10DdmRstFile14requestRdnRlocERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS5_S8_",
      "_ZNK10DdmRstFile14requestRpnRlocERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS5_S8_",
      "_ZNK10DdmRstFile14requestRunRlocERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS5_S8_",
      "_ZNK10DdmRstFile20requestNlssTableInfoERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_ZNK10DdmRstFileeqERKS_",
      "_ZNK10DdmRstFileltERKS_",
      "_ZTV10DdmRstFile",
      "_ZTI10DdmRstFile",
  };
  for (const char* symbol : symbols) EXPECT_NE(defined.find(std::string(" ") + symbol + "\n"), std::string::npos) << symbol;
}

}  // namespace
