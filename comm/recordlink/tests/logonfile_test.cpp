// The logon file and its scrambled passwords.
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/tests/itemtest.h"
#include "platform/classlib/iexception.h"
#include "platform/win/registry.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

using namespace rltest;

namespace {

class LogonFile : public LogFixture {};

TEST_F(LogonFile, CurrentFormComesBackAndDiffersAtEverySave) {
  const std::string passwords[] = {"", "pw", "Secret 10!", "with\ttab and ÄÖ", std::string(128, 'x')};
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    const std::string first = SecurityManager::NewScramble(password.c_str());
    EXPECT_EQ(first.size(), 274u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(SecurityManager::NewDescramble(first.c_str()), password);
    // A later tick count makes a later save differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(SecurityManager::NewScramble(password.c_str()), first);
  }
  // A password past the record's room keeps its first 128 characters.
  EXPECT_EQ(SecurityManager::NewDescramble(SecurityManager::NewScramble(std::string(200, 'y').c_str()).c_str()),
            std::string(128, 'y'));
}

TEST_F(LogonFile, HexAndOldFormRules) {
  const unsigned char bytes[] = {0x00, 0xAB};
  EXPECT_EQ(SecurityManager::convertToStr(bytes, 2), "00AB");
  unsigned char back[2] = {9, 9};
  SecurityManager::convertToHex("00ab", back, 2);  // lower-case digits count as 0
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 0);
  unsigned char shortText[3] = {9, 9, 9};
  SecurityManager::convertToHex("1F2", shortText, 3);  // missing digits count as 0
  EXPECT_EQ(shortText[0], 0x1F);
  EXPECT_EQ(shortText[1], 0x20);
  EXPECT_EQ(shortText[2], 0x00);

  const std::string old = SecurityManager::NylScramble("abcdefghijkl");
  EXPECT_EQ(old.size(), 10u);
  EXPECT_NE(old, "abcdefghij");
  EXPECT_EQ(SecurityManager::NylDescramble(old.c_str()), "abcdefghij");
  // Every printable character comes back; others pass unchanged.
  std::string printable;
  for (int c = 32; c <= 126; ++c) printable += static_cast<char>(c);
  for (std::size_t at = 0; at < printable.size(); at += 10) {
    const std::string part = printable.substr(at, 10);
    EXPECT_EQ(SecurityManager::NylDescramble(SecurityManager::NylScramble(part.c_str()).c_str()), part);
  }
  EXPECT_EQ(SecurityManager::NylScramble("\x7F\x01"), "\x7F\x01");
}

TEST_F(LogonFile, OuterKeysComeFromTheSetting) {
  const std::string users = SecurityManager::NewScramble("pw");
  auto key = plat::RegKey::create(plat::RegRoot::LocalMachine,
                                  "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Record Access");
  key.setValue("LogonXorKey", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  key.setValue("LogonAddKey", std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1});
  const std::string own = SecurityManager::NewScramble("pw");
  EXPECT_EQ(SecurityManager::NewDescramble(own.c_str()), "pw");
  // A text made under the user's own keys no longer reads back.
  EXPECT_NE(SecurityManager::NewDescramble(users.c_str()), "pw");
  key.deleteValue("LogonXorKey");
  key.deleteValue("LogonAddKey");
  EXPECT_EQ(SecurityManager::NewDescramble(users.c_str()), "pw");
}

// The record of a password under the given outer keys, as the scrambler
// lays it out (a time stamp and tick count made from `stamp`, filler bytes
// drawn from it).
std::string recordText(const char* password, const unsigned char* outerXor, const unsigned char* outerAdd,
                       unsigned stamp = 0) {
  unsigned char record[137] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 8; ++i) record[i] = static_cast<unsigned char>(record[i] + stamp * (i + 3));
  unsigned char* block = record + 8;
  std::mt19937 filler(stamp);
  for (int i = 0; i < 129; ++i) block[i] = static_cast<unsigned char>(filler());
  std::memcpy(block, password, std::strlen(password) + 1);
  unsigned char innerXor[8], innerAdd[8];
  std::memcpy(innerXor, record, 8);
  std::memcpy(innerAdd, record + 4, 4);
  std::memcpy(innerAdd + 4, record, 4);
  SecurityManager::encode(innerXor, innerAdd, block, block, 129);
  SecurityManager::encode(outerXor, outerAdd, record, record, 137);
  return SecurityManager::convertToStr(record, 137);
}

// Without an installation setting the outer keys are the user's own, made
// from the user's key file: the text is not the one the built-in keys give,
// and texts written under the built-in keys by earlier versions still read.
TEST_F(LogonFile, OuterKeysAreTheUsersOwnAndOldTextsStillRead) {
  const unsigned char builtInXor[7] = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB1, 0x2D};
  const unsigned char builtInAdd[8] = {0x93, 0x2F, 0xD6, 0x41, 0x7C, 0xE8, 0x05, 0xBA};
  const std::string own = SecurityManager::NewScramble("secret");
  unsigned char record[137];
  SecurityManager::convertToHex(own, record, 137);
  SecurityManager::decode(builtInXor, builtInAdd, record, record, 137);
  unsigned char innerXor[8], innerAdd[8];
  std::memcpy(innerXor, record, 8);
  std::memcpy(innerAdd, record + 4, 4);
  std::memcpy(innerAdd + 4, record, 4);
  SecurityManager::decode(innerXor, innerAdd, record + 8, record + 8, 129);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(record + 8), 6), "secret");
  // Many saves of old texts: none may read as something else under the user's keys.
  for (const char* password : {"secret", "", "Pw\t2 $#@"}) {
    SCOPED_TRACE(password);
    for (unsigned stamp = 0; stamp < 200; ++stamp)
      ASSERT_EQ(SecurityManager::NewDescramble(recordText(password, builtInXor, builtInAdd, stamp).c_str()), password)
          << stamp;
  }
  // And the user's own texts of every length read back.
  for (std::size_t length : {0, 1, 123, 124, 127, 128}) {
    const std::string password(length, 'p');
    for (int save = 0; save < 20; ++save)
      ASSERT_EQ(SecurityManager::NewDescramble(SecurityManager::NewScramble(password.c_str()).c_str()), password)
          << length;
  }
}

TEST_F(LogonFile, SavedWholeOwnerOnlyAndReadBack) {
  SecurityManager& manager = DdmGlobal::securMgr();
  manager.resetSetofEntries({{"SYSA", "USERA", "secret", "text", 0}, {"SYSB", "USERB", "", " ", 1}});
  manager.saveLogonFile();
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string text = testsupport::readFile(path);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  // Nothing else lies beside it (no temporary file left).
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    files += entry.path().filename().string().rfind("KAPCSEC.TXT", 0) == 0 ? 1 : 0;
  EXPECT_EQ(files, 1);

  SecurityManager reader;
  const std::vector<SMelement> entries = reader.requestSetofEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].password, "secret");
  EXPECT_EQ(entries[1].password, "");
  EXPECT_EQ(entries[1].pwdMissing, 1u);
}

TEST_F(LogonFile, AWriteErrorIsReportedAndTheOldFileStays) {
  SecurityManager& manager = DdmGlobal::securMgr();
  manager.resetSetofEntries({{"SYSA", "USERA", "secret", " ", 0}});
  manager.saveLogonFile();
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  const std::string before = testsupport::readFile(path);
  // A file-size limit makes the write of the new file fail part way.
  manager.resetSetofEntries({{"SYSA", "USERA", "changed", std::string(4000, 't'), 0}});
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string error = testsupport::errorOf<IAccessError>([&] { manager.saveLogonFile(); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_NE(error.find("KAPCSEC.TXT"), std::string::npos) << error;
  EXPECT_EQ(testsupport::readFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace

namespace {

TEST_F(LogonFile, ReadsTheEntriesUsersHaveAndWritesThemBack) {
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  const std::string old = SecurityManager::NylScramble("pass1");
  {
    std::ofstream file(path);
    file << "DEFINE_LAST_USER(JOE)\n\n"
         << "DEFINE_USER  REMOTE_USER_NAME(JOE)\n"
         << "             REMOTE_LOGON_PASSWORD(" << SecurityManager::NewScramble("newpw") << ")\n"
         << "             REMOTE_LOCATION_NAME(SYSA)  TEXT(main  host)\n\n"
         << "// a location without a stored password\n"
         << "DEFINE_USER REMOTE_LOCATION_NAME(SYSB) REMOTE_USER_NAME(ANN)\n"
         << "DEFINE_USER REMOTE_LOCATION_NAME(SYSC) REMOTE_USER_NAME(OLD) REMOTE_LOGON_PASSWORD(" << old << ")\n"
         << "DEFINE_USER REMOTE_LOCATION_NAME(SYSA) REMOTE_USER_NAME(TWICE)\n"
         << "DEFINE_USER REMOTE_USER_NAME(NOWHERE)\n";
  }
  SecurityManager reader;
  const std::vector<SMelement> entries = reader.requestSetofEntries();
  ASSERT_EQ(entries.size(), 3u);  // the second SYSA and the one without location are dropped
  EXPECT_EQ(reader.lastUser(), "JOE");
  EXPECT_EQ(entries[0].password, "newpw");
  EXPECT_EQ(entries[0].text, "main host");
  EXPECT_EQ(entries[1].pwdMissing, 1u);
  EXPECT_EQ(entries[2].password, "pass1");
  EXPECT_NE(logText().find("SYSA has a second entry"), std::string::npos);

  reader.saveLogonFile();
  const std::string text = testsupport::readFile(path);
  EXPECT_EQ(text.rfind("DEFINE_LAST_USER(JOE)\r\n\r\nDEFINE_USER  REMOTE_USER_NAME(JOE)\r\n"
                       "             REMOTE_LOGON_PASSWORD(", 0), 0u) << text;
  EXPECT_NE(text.find("DEFINE_USER  REMOTE_USER_NAME(ANN)\r\n"
                      "             REMOTE_LOCATION_NAME(SYSB)\r\n"
                      "             TEXT()\r\n\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(old), std::string::npos);
  SecurityManager again;
  EXPECT_EQ(again.requestSetofEntries()[2].password, "pass1");  // now in the current form
}

// A logon file removed after it was read leaves the entries in memory as
// they are, also one a program set and did not save; a file that comes
// back is read afresh.
TEST_F(LogonFile, AFileThatGoesAwayKeepsTheEntriesInMemory) {
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "DEFINE_LAST_USER(USERA)\n\nDEFINE_USER REMOTE_USER_NAME(USERA) REMOTE_LOCATION_NAME(SYSA)\n";
  SecurityManager manager;
  ASSERT_EQ(manager.requestSetofEntries().size(), 1u);
  manager.setUserPwd("SYSB", "USERB", "pwb");
  std::filesystem::remove(path);
  const std::size_t logged = logText().size();
  EXPECT_EQ(manager.requestSetofEntries().size(), 1u);
  EXPECT_EQ(manager.getUsrId("SYSA"), "USERA");
  EXPECT_EQ(manager.getPwd("SYSB"), "pwb");
  EXPECT_EQ(manager.lastUser(), "USERA");
  EXPECT_EQ(logText().size(), logged) << logText();  // no "not read" for a file that is gone

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "DEFINE_USER REMOTE_USER_NAME(USERC) REMOTE_LOCATION_NAME(SYSC)\n";
  const std::vector<SMelement> fresh = manager.requestSetofEntries();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].rmtLoc, "SYSC");
  EXPECT_EQ(manager.getUsrId("SYSB"), SecurityManager::kNoEntry);
}

}  // namespace

namespace {

// The logon file's password of one entry, as the file holds it.
std::string storedText(const std::string& file, const std::string& location) {
  const std::size_t entry = file.find("REMOTE_LOCATION_NAME(" + location + ")");
  const std::size_t field = file.rfind("REMOTE_LOGON_PASSWORD(", entry);
  const std::size_t start = field + std::strlen("REMOTE_LOGON_PASSWORD(");
  return file.substr(start, file.find(')', start) - start);
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A logon file that is there but cannot be read leaves the manager without
// entries and says so through operator! and both conversions, with messages
// 105 and 104 in the error log; the file read again clears the flag.
TEST_F(LogonFile, AFileThatCannotBeReadSetsTheLoadError) {
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  std::filesystem::create_directory(path);  // opens, but every read fails
  {
    SecurityManager reader;
    EXPECT_EQ(!reader, 1);
    EXPECT_NE(static_cast<void*>(reader), nullptr);
    const SecurityManager& seen = reader;
    EXPECT_EQ(static_cast<const void*>(seen), static_cast<void*>(reader));
    EXPECT_TRUE(reader.requestSetofEntries().empty());
  }
  SecurityManager& manager = DdmGlobal::securMgr();
  EXPECT_EQ(!manager, 1);
  const std::string log = logText();
  const std::size_t notRead = log.find(recordMessage(105));
  ASSERT_NE(notRead, std::string::npos) << log;
  EXPECT_NE(log.find(recordMessage(104), notRead), std::string::npos) << log;

  std::filesystem::remove(path);
  writeText(path, "DEFINE_USER REMOTE_USER_NAME(USERA) REMOTE_LOCATION_NAME(SYSA)\n");
  EXPECT_EQ(!DdmGlobal::securMgr(), 0);
  EXPECT_EQ(static_cast<void*>(DdmGlobal::securMgr()), nullptr);
  EXPECT_EQ(DdmGlobal::securMgr().getUsrId("SYSA"), "USERA");
  // A file that does not exist is no read error.
  std::filesystem::remove(path);
  EXPECT_EQ(!SecurityManager(), 0);
}

// A saved password is sealed under the user's key: the text does not tell
// its length, and any change to it (a digit, a cut, a move to another
// entry) makes the entry have no password, with a
// message in the error log, never another password.
TEST_F(LogonFile, ASavedPasswordIsSealedAndAnAlteredOneIsNeverUsed) {
  SecurityManager& manager = DdmGlobal::securMgr();
  manager.resetSetofEntries({{"SYSA", "USERA", "secret", " ", 0}, {"SYSB", "USERB", std::string(128, 'l'), " ", 0}});
  manager.saveLogonFile();
  const std::string path = sharedFilePath("KAPCSEC.TXT");
  const std::string saved = testsupport::readFile(path);
  const std::string a = storedText(saved, "SYSA"), b = storedText(saved, "SYSB");
  EXPECT_EQ(a.rfind("S1:", 0), 0u) << a;
  EXPECT_EQ(a.size(), b.size());  // the length of the password is not shown
  {
    SecurityManager reader;
    const auto entries = reader.requestSetofEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].password, "secret");
    EXPECT_EQ(entries[1].password, std::string(128, 'l'));
  }

  auto flip = [](std::string text, std::size_t at) {
    text[at] = text[at] == '0' ? '1' : '0';
    return text;
  };
  struct Case {
    const char* what;
    std::string text;  // the file's SYSA password
  };
  const Case cases[] = {
      {"the form's mark", flip(a, 0)},
      {"the mark cut off", a.substr(3)},
      {"first digit", flip(a, 3)},
      {"middle digit", flip(a, a.size() / 2)},
      {"last digit", flip(a, a.size() - 1)},
      {"one digit cut", a.substr(0, a.size() - 1)},
      {"a lower-case digit", a.substr(0, a.size() - 1) + "a"},
      {"the other entry's text", b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = saved;
    file.replace(file.find(a), a.size(), c.text);
    writeText(path, file);
    SecurityManager reader;
    const auto entries = reader.requestSetofEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pwdMissing, 1u);
    EXPECT_EQ(entries[0].password, "");
    EXPECT_EQ(entries[1].password, std::string(128, 'l'));
    EXPECT_NE(logText().find("The password of location SYSA in the logon file is damaged or was altered"),
              std::string::npos);
  }
}

// Where the installation sets the outer keys every user shares, the file
// keeps the 274-digit scrambled form, which every user can read.
TEST_F(LogonFile, AnInstallationsOwnKeysKeepTheScrambledForm) {
  auto key = plat::RegKey::create(plat::RegRoot::LocalMachine,
                                  "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Record Access");
  key.setValue("LogonXorKey", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  SecurityManager& manager = DdmGlobal::securMgr();
  manager.resetSetofEntries({{"SYSA", "USERA", "secret", " ", 0}});
  manager.saveLogonFile();
  const std::string text = storedText(testsupport::readFile(sharedFilePath("KAPCSEC.TXT")), "SYSA");
  key.deleteValue("LogonXorKey");
  EXPECT_EQ(text.size(), 274u);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  key.setValue("LogonXorKey", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  SecurityManager reader;
  EXPECT_EQ(reader.requestSetofEntries().at(0).password, "secret");
  key.deleteValue("LogonXorKey");
}

}  // namespace
