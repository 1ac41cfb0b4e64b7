// The pseudo-server "LOCAL" on a temporary directory: file lists, records
// written and read back (a put replacing the file whole), stamps, file
// information and local commands.
#include "comm/hostquery/hostquery.h"
#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LocalServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(dir_.path() / "a.txt") << "one\r\ntwo";
    std::ofstream(dir_.path() / "b.txt") << "1234567890";
    std::ofstream(dir_.path() / ".hidden.txt") << "x";
    std::ofstream(dir_.path() / "c.dat") << "x";
    fs::create_directories(dir_.path() / "sub.txt");
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  std::vector<std::string> readAll(void* handle, uint16_t size, int16_t* last) {
    std::vector<std::string> out;
    char buffer[512];
    for (int i = 0; i < 100; ++i) {
      uint16_t length = 0;
      *last = QreRead(handle, buffer, size, &length);
      // The read that meets the end may still deliver the last records.
      if (*last == QRERC_EOF && length > 0) out.emplace_back(buffer, length);
      if (*last != 0 && *last != QRERC_TRUNCATED) break;
      out.emplace_back(buffer, length);
    }
    return out;
  }
  testsupport::TempDir dir_{"hqlocal"};
};

TEST_F(LocalServerTest, AListNamesTheMatchingFilesWithTheirSizes) {
  std::string pattern = path("*.txt");
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList("LOCAL", pattern.data(), 0x40000000, &handle), 0);
  int16_t last = 0;
  const auto entries = readAll(handle, 256, &last);
  EXPECT_EQ(last, QRERC_EOF);
  const uint32_t eight = 8, ten = 10;
  EXPECT_EQ(entries, (std::vector<std::string>{
                         std::string("a.txt\0", 6) + std::string(reinterpret_cast<const char*>(&eight), 4),
                         std::string("b.txt\0", 6) + std::string(reinterpret_cast<const char*>(&ten), 4)}));
  EXPECT_EQ(QreClose(handle), 0);

  // Every directory is listed, also one whose name begins with a dot.
  fs::create_directories(dir_.path() / ".settings");
  std::string dirs = path("*");
  ASSERT_EQ(QreOpenList("local", dirs.data(), 0x200, &handle), 0);
  EXPECT_EQ(readAll(handle, 256, &last),
            (std::vector<std::string>{std::string(".settings\0", 10), std::string("sub.txt\0", 8)}));
  EXPECT_EQ(QreClose(handle), 0);

  std::string none = path("*.none");
  EXPECT_EQ(QreOpenList("LOCAL", none.data(), 0, &handle), QRERC_FILE_NF);
  EXPECT_EQ(QreClose(handle), 0);
  // Only the list open serves lists here: the general open and its server
  // path twin serve none.
  EXPECT_EQ(QreOpen("LOCAL", kQreOpenList, 0, pattern.c_str(), &handle), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(QreClose(handle), 0);
  EXPECT_EQ(NylOpen("LOCAL", kQreOpenList, 0, pattern.c_str(), &handle), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(NylClose(handle), 0);
  EXPECT_EQ(NylOpenList("LOCAL", pattern.data(), 0, &handle), 0);
  EXPECT_EQ(NylClose(handle), 0);

  // A list of several member types is handed on as the host gets it: for
  // all types, the caller's text unchanged.
  std::ofstream(dir_.path() / "xMBRTYPE(ALL)") << "x";
  std::string types = path("xMBRTYPE(DSPF PRTF)");
  ASSERT_EQ(QreOpenList("LOCAL", types.data(), 0, &handle), 0);
  EXPECT_EQ(readAll(handle, 256, &last), (std::vector<std::string>{std::string("xMBRTYPE(ALL)\0", 14)}));
  EXPECT_EQ(types, path("xMBRTYPE(DSPF PRTF)"));
  EXPECT_EQ(QreClose(handle), 0);
}

// A file list describes each file when a read comes to it: what changed
// since the open shows, and a file removed meanwhile is left out.
TEST_F(LocalServerTest, AListDescribesEachFileWhenItsReadComesToIt) {
  std::ofstream(dir_.path() / "d.txt") << "x";
  std::string pattern = path("*.txt");
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList("LOCAL", pattern.data(), 0x40000000, &handle), 0);
  std::ofstream(dir_.path() / "b.txt") << "123";
  fs::remove(dir_.path() / "d.txt");
  int16_t last = 0;
  const auto entries = readAll(handle, 256, &last);
  EXPECT_EQ(last, QRERC_EOF);
  const uint32_t eight = 8, three = 3;
  EXPECT_EQ(entries, (std::vector<std::string>{
                         std::string("a.txt\0", 6) + std::string(reinterpret_cast<const char*>(&eight), 4),
                         std::string("b.txt\0", 6) + std::string(reinterpret_cast<const char*>(&three), 4)}));
  EXPECT_EQ(QreClose(handle), 0);
}

// Flag 0x200: a pattern of one character, or a letter and a colon, lists
// the drives (the workstation's one file tree is drive C); a longer one
// lists directories.
TEST_F(LocalServerTest, DrivesAndDirectoriesAreListedByThePatternsShape) {
  struct Case {
    std::string pattern;
    int16_t code;
    std::vector<std::string> entries;
  };
  const std::vector<std::string> driveC{std::string("C:\0", 3)};
  const Case cases[] = {
      {"*", 0, driveC},
      {"c", 0, driveC},
      {"C:", 0, driveC},
      {"D", QRERC_BAD_FILTER, {}},
      {"?:", QRERC_BAD_FILTER, {}},
      {path("*.none"), QRERC_FILE_NF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string pattern = c.pattern;
    void* handle = nullptr;
    ASSERT_EQ(QreOpenList("LOCAL", pattern.data(), 0x200, &handle), c.code);
    if (c.code == 0) {
      int16_t last = 0;
      EXPECT_EQ(readAll(handle, 256, &last), c.entries);
      EXPECT_EQ(last, QRERC_EOF);
    }
    EXPECT_EQ(QreClose(handle), 0);
  }
  // A drive name needs room for its zero byte.
  std::string star = "*";
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList("LOCAL", star.data(), 0x200, &handle), 0);
  char buffer[2];
  uint16_t length = 0;
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_BUFFER_SMALL);
  EXPECT_EQ(QreClose(handle), 0);
  // Without the flag a drive-like pattern names files.
  std::string drive = "C:";
  EXPECT_EQ(QreOpenList("LOCAL", drive.data(), 0, &handle), QRERC_FILE_NF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(LocalServerTest, RecordsWrittenComeBackAndTheFileEndsWithItsEndByte) {
  void* handle = nullptr;
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("new.txt").c_str(), nullptr, 0, nullptr, nullptr, &handle), 0);
  uint16_t written = 0;
  for (const char* record : {"first", "", "third\r\n"})
    ASSERT_EQ(QreWrite(handle, record, static_cast<uint16_t>(std::strlen(record)), &written), 0);
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreClosePut(handle, stamp), 0);
  EXPECT_EQ(slurp(path("new.txt")), "first\r\n\r\nthird\r\n\x1A");
  EXPECT_EQ(stamp[1], 8);

  ASSERT_EQ(QreOpenGet("LOCAL", path("new.txt").c_str(), nullptr, 0, nullptr, 0, nullptr, &handle), 0);
  int16_t last = 0;
  EXPECT_EQ(readAll(handle, 256, &last), (std::vector<std::string>{"first", "", "third"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);

  // A last line without its line end is a record; a long one comes cut.
  ASSERT_EQ(QreOpenGet("LOCAL", path("a.txt").c_str(), nullptr, 0, nullptr, 0, nullptr, &handle), 0);
  EXPECT_EQ(readAll(handle, 2, &last), (std::vector<std::string>{"on", "tw"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);

  // An output open that checks the stamp refuses a file changed since.
  unsigned char old[16] = {0, 8};
  ASSERT_EQ(QreLock("LOCAL", path("b.txt").c_str(), 0, old), 0);
  old[9] ^= 0x7F;  // another second: the file changed after this stamp
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("b.txt").c_str(), nullptr, 0x8000,
                            reinterpret_cast<const char*>(old), nullptr, &handle),
            QRERC_CHANGED);
  QreClose(handle);
  EXPECT_EQ(slurp(path("b.txt")), "1234567890");

  // An existing file is replaced only under a name with a directory part;
  // a new file may be named bare.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  const struct {
    const char* name;
    int16_t rc;
  } puts[] = {{"b.txt", QRERC_FILE_NAME}, {"./b.txt", 0}, {"fresh.txt", 0}};
  for (const auto& put : puts) {
    SCOPED_TRACE(put.name);
    EXPECT_EQ(QreBlockOpenPut("LOCAL", put.name, nullptr, 0, nullptr, nullptr, &handle), put.rc);
    if (put.rc == 0) {
      EXPECT_EQ(QreWrite(handle, "new", 3, &written), 0);
    }
    EXPECT_EQ(put.rc ? QreClose(handle) : QreClosePut(handle, nullptr), 0);
  }
  fs::current_path(before);
  EXPECT_EQ(slurp(path("b.txt")), "new\r\n\x1A");
  EXPECT_EQ(slurp(path("fresh.txt")), "new\r\n\x1A");
}

// A sequence field ("SEQLN=8 SEQST=73"): a record is the sequence number,
// then the text before it; written back, the record takes its line again.
// Flag 2 moves whole blocks without a field and packed records with one.
TEST_F(LocalServerTest, SequenceFieldsAndBlockModesMoveTheLinesBothWays) {
  const std::string text = std::string("A") + std::string(71, ' ');
  const std::string numbered = text + "00010000";
  std::ofstream(path("seq.txt"), std::ios::binary) << numbered << "\r\n" << "B" << std::string(71, ' ') << "00020000\r\n\x1A";
  const char* options = "seqln=8 seqst=73";
  void* handle = nullptr;
  ASSERT_EQ(QreOpenGet("LOCAL", path("seq.txt").c_str(), options, 0, nullptr, 0, nullptr, &handle), 0);
  int16_t last = 0;
  EXPECT_EQ(readAll(handle, 256, &last), (std::vector<std::string>{"00010000A", "00020000B"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);

  // Record mode writes each record back into its line.
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("back.txt").c_str(), options, 0, nullptr, nullptr, &handle), 0);
  uint16_t written = 0;
  ASSERT_EQ(QreWrite(handle, "00010000A", 9, &written), 0);
  EXPECT_EQ(written, 82);
  ASSERT_EQ(QreClosePut(handle, nullptr), 0);
  EXPECT_EQ(slurp(path("back.txt")), numbered + "\r\n\x1A");

  // Packed: as many records with CR LF as fit; the one that does not waits.
  ASSERT_EQ(QreOpenGet("LOCAL", path("seq.txt").c_str(), options, 2, nullptr, 0, nullptr, &handle), 0);
  EXPECT_EQ(readAll(handle, 15, &last), (std::vector<std::string>{"00010000A\r\n", "00020000B\r\n"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  ASSERT_EQ(QreOpenGet("LOCAL", path("seq.txt").c_str(), options, 2, nullptr, 0, nullptr, &handle), 0);
  char small[8];
  uint16_t length = 0;
  EXPECT_EQ(QreRead(handle, small, sizeof small, &length), QRERC_BUFFER_SMALL) << "the record waits, it is not lost";
  EXPECT_EQ(readAll(handle, 256, &last), (std::vector<std::string>{"00010000A\r\n00020000B\r\n"}));
  EXPECT_EQ(QreClose(handle), 0);

  // A packed write may split a record over two calls.
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("packed.txt").c_str(), options, 2, nullptr, nullptr, &handle), 0);
  ASSERT_EQ(QreWrite(handle, "00010000A\r\n0002", 15, &written), 0);
  ASSERT_EQ(QreWrite(handle, "0000B\r\n", 7, &written), 0);
  ASSERT_EQ(QreClosePut(handle, nullptr), 0);
  EXPECT_EQ(slurp(path("packed.txt")), slurp(path("seq.txt")));

  // Whole blocks: the bytes as they are, up to the end-of-file byte.
  ASSERT_EQ(QreOpenGet("LOCAL", path("a.txt").c_str(), nullptr, 2, nullptr, 0, nullptr, &handle), 0);
  EXPECT_EQ(readAll(handle, 4, &last), (std::vector<std::string>{"one\r", "\ntwo"}));
  EXPECT_EQ(last, QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("raw.txt").c_str(), nullptr, 2, nullptr, nullptr, &handle), 0);
  ASSERT_EQ(QreWrite(handle, "one\r\ntw", 7, &written), 0);
  ASSERT_EQ(QreWrite(handle, "o\x1A", 2, &written), 0);
  ASSERT_EQ(QreClosePut(handle, nullptr), 0);
  EXPECT_EQ(slurp(path("raw.txt")), "one\r\ntwo\x1A");
}

// The end-of-file byte ends the data in the very read that meets it: the
// records before it come with 260, and a read after that finds nothing.
TEST_F(LocalServerTest, TheReadThatMeetsTheEndByteDeliversItsRecordsWith260) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* options;
    uint32_t flags;
    uint16_t size;
    std::vector<std::pair<int16_t, std::string>> reads;
  };
  const std::string seqA = std::string("A") + std::string(71, ' ') + "00010000";
  const std::string seqB = std::string("B") + std::string(71, ' ') + "00020000";
  const std::vector<Case> cases = {
      {"record right before the byte", "ABC\x1A", nullptr, 0, 256, {{QRERC_EOF, "ABC"}, {QRERC_EOF, ""}}},
      {"line, then a record before the byte", "AB\r\nCD\x1A", nullptr, 0, 256,
       {{0, "AB"}, {QRERC_EOF, "CD"}, {QRERC_EOF, ""}}},
      {"line end before the byte", "AB\r\n\x1AXY", nullptr, 0, 256, {{0, "AB"}, {QRERC_EOF, ""}}},
      {"a cut record says so first", "ABCDEF\x1A", nullptr, 0, 4, {{QRERC_TRUNCATED, "ABCD"}, {QRERC_EOF, ""}}},
      {"packed records up to the byte", seqA + "\r\n" + seqB + "\x1A", "SEQLN=8 SEQST=73", 2, 256,
       {{QRERC_EOF, "00010000A\r\n00020000B\r\n"}, {QRERC_EOF, ""}}},
      {"packed, the byte behind a record that waited", seqA + "\r\n" + seqB + "\r\n\x1A", "SEQLN=8 SEQST=73", 2, 15,
       {{0, "00010000A\r\n"}, {QRERC_EOF, "00020000B\r\n"}, {QRERC_EOF, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path("end.txt"), std::ios::binary | std::ios::trunc) << c.bytes;
    void* handle = nullptr;
    ASSERT_EQ(QreOpenGet("LOCAL", path("end.txt").c_str(), c.options, c.flags, nullptr, 0, nullptr, &handle), 0);
    for (const auto& [rc, data] : c.reads) {
      char buffer[256];
      uint16_t length = 0;
      EXPECT_EQ(QreRead(handle, buffer, c.size, &length), rc);
      EXPECT_EQ(std::string(buffer, length), data);
    }
    EXPECT_EQ(QreClose(handle), 0);
  }
}

// A put replaces the file whole at its close: until then the earlier file
// is there as it was; a link to the file stays a link.
TEST_F(LocalServerTest, APutReplacesTheFileOnlyAtItsClose) {
  fs::create_symlink(path("b.txt"), path("link.txt"));
  void* handle = nullptr;
  ASSERT_EQ(QreBlockOpenPut("LOCAL", path("link.txt").c_str(), nullptr, 0, nullptr, nullptr, &handle), 0);
  uint16_t written = 0;
  ASSERT_EQ(QreWrite(handle, "new", 3, &written), 0);
  EXPECT_EQ(slurp(path("b.txt")), "1234567890");
  ASSERT_EQ(QreClosePut(handle, nullptr), 0);
  EXPECT_EQ(slurp(path("b.txt")), "new\r\n\x1A");
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
}

// A put that cannot store all it is given: a write that stores nothing
// answers 259, as does the close after it; one that stores part of its
// bytes says how many and makes the close answer 394. The file keeps what
// it held.
TEST_F(LocalServerTest, APutThatCannotStoreItsBytesSaysSoAtItsClose) {
  auto put = [](const fs::path& file, uint32_t flags, const std::string& data, int16_t* wrote, uint16_t* written) {
    void* handle = nullptr;
    if (const int16_t rc = QreBlockOpenPut("LOCAL", file.c_str(), nullptr, flags, nullptr, nullptr, &handle)) return rc;
    *wrote = QreWrite(handle, data.data(), static_cast<uint16_t>(data.size()), written);
    return QreClosePut(handle, nullptr);
  };
  constexpr uint32_t kWholeBlocks = 2;
  const fs::path full = dir_.path() / "full";
  if (testsupport::makeMemoryDevice(full, testsupport::MemoryDevice::full)) {
    struct Case {
      const char* what;
      uint32_t flags;
      std::string data;
      int16_t write, close;
    };
    const Case cases[] = {
        {"a record", 0, "abc", QRERC_LOCAL_ERR, QRERC_LOCAL_ERR},
        {"a block", kWholeBlocks, std::string(20000, 'x'), QRERC_LOCAL_ERR, QRERC_LOCAL_ERR},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      int16_t wrote = -1;
      uint16_t written = 0;
      EXPECT_EQ(put(full, c.flags, c.data, &wrote, &written), c.close);
      EXPECT_EQ(wrote, c.write);
      EXPECT_EQ(written, 0);
    }
  }

  // Room for part of a block: the write says how much it stored.
  const fs::path small = dir_.path() / "small", report = dir_.path() / "report";
  fs::create_directory(small);
  const int rc = testsupport::inSmallFileSystem(small, 64, [&] {
    std::ofstream(small / "keep.txt") << "old";
    if (!testsupport::fillFileSystem(small)) return 10;
    const fs::path filler = small / "filler";
    fs::resize_file(filler, fs::file_size(filler) / 4096 * 4096 - 4 * 4096);
    int16_t wrote = -1;
    uint16_t written = 0;
    const int16_t closed = put(small / "keep.txt", kWholeBlocks, std::string(40000, 'x'), &wrote, &written);
    std::ofstream(report) << wrote << " " << (written > 0 && written < 40000) << " " << closed << " "
                          << slurp(small / "keep.txt");
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(slurp(report), "0 1 394 old");
}

TEST_F(LocalServerTest, LockAndInformationDescribeTheFile) {
  unsigned char stamp[16] = {};
  ASSERT_EQ(QreLock("LOCAL", path("b.txt").c_str(), 0xC000, stamp), 0);
  EXPECT_EQ(stamp[0], 0);
  EXPECT_EQ(stamp[1], 8);
  uint16_t year = 0;
  std::memcpy(&year, stamp + 2, 2);
  EXPECT_GE(year, 2020);
  EXPECT_EQ(QreLock("LOCAL", path("b.txt").c_str(), 0x10, stamp), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(QreLock("LOCAL", path("gone.txt").c_str(), 0, stamp), QRERC_FILE_NF);

  char info[512] = {};
  ASSERT_EQ(QreGetFileInfo("LOCAL", path("b.txt").c_str(), 0x40100000, info, sizeof info), 0);
  const std::string name = fs::absolute(path("b.txt")).string();
  EXPECT_EQ(std::string(info), name);
  uint32_t size = 0;
  std::memcpy(&size, info + name.size() + 1, 4);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(QreGetFileInfo("LOCAL", path("gone.txt").c_str(), 0x40000000, info, sizeof info),
            QRERC_FILE_NF);
  EXPECT_EQ(QreGetFileInfo("LOCAL", path("b.txt").c_str(), 0x40100000, info, 4), QRERC_BUFFER_SMALL);
}

TEST_F(LocalServerTest, ACommandRunsAsOneArgumentWithoutAShell) {
  const fs::path bin = dir_.path() / "bin";
  fs::create_directories(bin);
  const fs::path seen = dir_.path() / "seen.txt";
  std::ofstream(bin / "merrowedit") << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" << seen.string()
                                     << ".tmp\"\nmv \"" << seen.string() << ".tmp\" \"" << seen.string() << "\"\n";
  fs::permissions(bin / "merrowedit", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  testsupport::ScopedEnv path("PATH", bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));

  const std::string command = "CRTPF FILE(X); touch " + (dir_.path() / "pwned").string();
  void* handle = nullptr;
  ASSERT_EQ(QreOpen("LOCAL", kQreOpenCommand, 0, command.c_str(), &handle), 0);
  QreClose(handle);
  for (int i = 0; i < 100 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(slurp(seen), "[/C]\n[MERROW]\n[D]\n[LOCAL]\n[" + command + "]\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "pwned"));

  // The editor's line holds 254 characters: its head, a blank and a quote
  // take 31, so a long text keeps its first 223.
  fs::remove(seen);
  const std::string longCommand = std::string(222, 'x') + "yz";
  ASSERT_EQ(QreOpen("LOCAL", kQreOpenCommand, 0, longCommand.c_str(), &handle), 0);
  QreClose(handle);
  for (int i = 0; i < 100 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(slurp(seen), "[/C]\n[MERROW]\n[D]\n[LOCAL]\n[" + longCommand.substr(0, 223) + "]\n");

  EXPECT_EQ(QreOpen("LOCAL", kQreOpenMember, 0, "x", &handle), QRERC_NOT_SUPPORTED);
  QreClose(handle);
  EXPECT_EQ(QreOpen("Local", kQreOpenMember, 0, "x", &handle), QRERC_UNKNOWN_SERVER);  // a server name
  QreClose(handle);
}

TEST_F(LocalServerTest, TypeAndSubjectAreKeptForAFileAndSelectItInLists) {
  testsupport::TempDir config("hqlocal-config");
  testsupport::ScopedEnv configEnv("OSTRIN_CONFIG_DIR", config.path().string());
  const char values[] = "RPGLE\0Payroll run";
  ASSERT_EQ(QreSetFileInfo("LOCAL", path("a.txt").c_str(), values, 0x0A000000), 0);
  ASSERT_EQ(QreSetFileInfo("", path("b.txt").c_str(), "CLP", 0x08000000), 0);
  char info[128] = {};
  ASSERT_EQ(QreGetFileInfo("LOCAL", path("a.txt").c_str(), 0x4A000000, info, sizeof info), 0);
  uint32_t size = 0;
  std::memcpy(&size, info, 4);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::string(info + 4, 24), std::string("RPGLE\0Payroll run\0", 18) + std::string(6, '\0'));
  EXPECT_EQ(QreSetFileInfo("LOCAL", path("a*.txt").c_str(), values, 0x08000000), QRERC_FILE_NAME);

  // The cache option is not one the pseudo-server keeps: both entries turn
  // it away and the file keeps its type and subject.
  const char other[] = "CLP\0Changed";
  EXPECT_EQ(QreSetFileInfo("LOCAL", path("a.txt").c_str(), other, 0x0A000010), QRERC_NOT_SUPPORTED);
  EXPECT_EQ(NylSetFileInfo("local", path("a.txt").c_str(), other, 0x0A000010), QRERC_NOT_SUPPORTED);
  std::memset(info, 0, sizeof info);
  ASSERT_EQ(QreGetFileInfo("LOCAL", path("a.txt").c_str(), 0x4A000000, info, sizeof info), 0);
  EXPECT_EQ(std::string(info + 4, 18), std::string("RPGLE\0Payroll run\0", 18));

  // A pattern with the byte 01 and a type lists the files of that type only.
  std::string pattern = path("*.txt") + '\1' + "RPGLE";
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList("LOCAL", pattern.data(), 0x08000000, &handle), 0);
  char entry[128];
  uint16_t length = 0;
  ASSERT_EQ(QreRead(handle, entry, sizeof entry, &length), 0);
  EXPECT_EQ(std::string(entry, length), std::string("a.txt\0RPGLE\0", 12));
  EXPECT_EQ(QreRead(handle, entry, sizeof entry, &length), QRERC_EOF);
  QreClose(handle);
  EXPECT_EQ(std::strlen(pattern.c_str()), path("*.txt").size()) << "the type mark is cleared in the caller's text";

  // An entry after the first whose type or subject does not fit is cut to
  // end, with its zero, at the buffer's last byte; name, stamp and size stay
  // whole. The first entry, or one whose fixed part does not fit, gives 130.
  ASSERT_EQ(QreSetFileInfo("LOCAL", path("b.txt").c_str(), values, 0x0A000000), 0);
  struct Cut {
    uint16_t size;
    int16_t first, second;
    std::string secondEntry;
  };
  const std::string b = std::string("b.txt\0", 6) + std::string("\x0A\0\0\0", 4);
  for (const Cut& c : {Cut{40, 0, 0, b + std::string("RPGLE\0Payroll run\0", 18)},
                       Cut{20, QRERC_BUFFER_SMALL, 0, b + std::string("RPGLE\0Pay\0", 10)},
                       Cut{12, QRERC_BUFFER_SMALL, 0, b + std::string("R\0", 2)},
                       Cut{10, QRERC_BUFFER_SMALL, QRERC_BUFFER_SMALL, ""}}) {
    SCOPED_TRACE(c.size);
    std::string all = path("*.txt");
    ASSERT_EQ(QreOpenList("LOCAL", all.data(), 0x4A000000, &handle), 0);
    EXPECT_EQ(QreRead(handle, entry, c.size, &length), c.first);
    if (c.first) {
      ASSERT_EQ(QreRead(handle, entry, sizeof entry, &length), 0);  // the first, read whole
    }
    length = 0;
    EXPECT_EQ(QreRead(handle, entry, c.size, &length), c.second);
    EXPECT_EQ(std::string(entry, c.second ? 0 : length), c.secondEntry);
    QreClose(handle);
  }
}

// A list entry reads type and subject as long as they are: a subject
// longer than a first read of 1,024 bytes is listed whole.
TEST_F(LocalServerTest, AListEntryCarriesASubjectOfAnyLength) {
  testsupport::TempDir config("hqlocal-config");
  testsupport::ScopedEnv configEnv("OSTRIN_CONFIG_DIR", config.path().string());
  const std::string subject(1500, 'S');
  const std::string values = "RPGLE" + std::string(1, '\0') + subject;
  ASSERT_EQ(QreSetFileInfo("LOCAL", path("a.txt").c_str(), values.c_str(), 0x0A000000), 0);
  std::string pattern = path("a.txt");
  void* handle = nullptr;
  ASSERT_EQ(QreOpenList("LOCAL", pattern.data(), 0x0A000000, &handle), 0);
  std::vector<char> entry(2048);
  uint16_t length = 0;
  ASSERT_EQ(QreRead(handle, entry.data(), uint16_t(entry.size()), &length), 0);
  EXPECT_EQ(std::string(entry.data(), length), std::string("a.txt\0RPGLE\0", 12) + subject + '\0');
  EXPECT_EQ(QreRead(handle, entry.data(), uint16_t(entry.size()), &length), QRERC_EOF);
  QreClose(handle);
}

// An information block asks for type and subject with the room the
// caller's buffer has left: a long value comes whole when it fits, and one
// byte short it gives 130. The subject is kept with its zero, so the store
// answers it with one zero more than the block keeps.
TEST_F(LocalServerTest, AnInformationBlockTakesTypeAndSubjectAsLongAsItsBufferHasRoom) {
  testsupport::TempDir config("hqlocal-config");
  testsupport::ScopedEnv configEnv("OSTRIN_CONFIG_DIR", config.path().string());
  const std::string type(1200, 'T'), subject(1500, 'S');
  const std::string values = type + '\0' + subject;
  ASSERT_EQ(QreSetFileInfo("LOCAL", path("a.txt").c_str(), values.c_str(), 0x0A000000), 0);
  // size (4 bytes), type and its zero, subject and its zero
  const std::string whole = std::string("\x08\0\0\0", 4) + type + '\0' + subject + '\0';
  struct Case {
    uint32_t flags;
    std::size_t size;
    int16_t rc;
    std::string block;
  };
  for (const Case& c : {Case{0x4A000000, whole.size() + 1, 0, whole},
                        Case{0x4A000000, 4096, 0, whole},
                        Case{0x4A000000, whole.size(), QRERC_BUFFER_SMALL, ""},
                        Case{0x48000000, 4 + type.size(), QRERC_BUFFER_SMALL, ""},
                        Case{0x48000000, 4 + type.size() + 1, 0, whole.substr(0, 4 + type.size() + 1)},
                        Case{0x42000000, 4, QRERC_BUFFER_SMALL, ""}}) {
    SCOPED_TRACE(c.size);
    std::vector<char> info(c.size + 16, '\x7f');
    ASSERT_EQ(QreGetFileInfo("LOCAL", path("a.txt").c_str(), c.flags, info.data(), uint16_t(c.size)), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(std::string(info.data(), c.block.size()), c.block);
    }
    // Nothing is written behind the buffer.
    EXPECT_EQ(std::string(info.data() + c.size, 16), std::string(16, '\x7f'));
  }
}

TEST_F(LocalServerTest, DatesOfSeveralFilesAreReadAndSet) {
  const std::string names = path("a.txt") + '\0' + path("gone.txt") + '\0' + path("b.txt") + '\0' + '\0';
  // 2024-02-29 13:14:15, the year big-endian.
  const HostDateTime when{{0x07, 0xE8, 2, 29, 13, 14, 15, 0}};
  int16_t codes[3] = {7, 7, 7};
  ASSERT_EQ(QreSetDateTime("LOCAL", names.data(), 0, when, codes), 0);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 7) << "a missing file keeps its code";
  EXPECT_FALSE(fs::exists(path("gone.txt"))) << "and is not created";
  EXPECT_EQ(codes[2], 0);
  unsigned char entries[30] = {};
  ASSERT_EQ(QreGetDateTime("LOCAL", names.data(), 0, entries), 0);
  int16_t code = 0;
  std::memcpy(&code, entries, 2);
  EXPECT_EQ(code, 0);
  uint16_t year = 0;
  std::memcpy(&year, entries + 2, 2);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(std::vector<int>(entries + 4, entries + 10), (std::vector<int>{2, 29, 13, 14, 15, 0}));
  std::memcpy(&code, entries + 10, 2);
  EXPECT_EQ(code, QRERC_LOCAL_ERR) << "no such file";
  EXPECT_EQ(std::memcmp(entries + 2, entries + 22, 8), 0);

  // Year 0: now.
  const HostDateTime now{{0, 0, 0, 0, 0, 0, 0, 0}};
  ASSERT_EQ(QreSetDateTime("LOCAL", names.data(), 0, now, codes), 0);
  ASSERT_EQ(QreGetDateTime("LOCAL", names.data(), 0, entries), 0);
  std::memcpy(&year, entries + 2, 2);
  EXPECT_GE(year, 2025);
}

TEST_F(LocalServerTest, ADeleteTakesTheFilesAttributesWithItWhetherTheFileGoesOrNot) {
  testsupport::TempDir config("hqlocal-config");
  testsupport::ScopedEnv configEnv("OSTRIN_CONFIG_DIR", config.path().string());
  fs::create_directory_symlink(dir_.path(), dir_.path() / "link");
  std::ofstream(dir_.path() / "sub.txt" / "in.txt") << "x";
  fs::create_directory(dir_.path() / "empty");
  fs::path deep = dir_.path();
  while (deep.string().size() <= 260) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  std::ofstream(deep / "long.txt") << "x";
  auto typeOf = [](const std::string& file) {
    char value[32] = {};
    uint16_t length = sizeof value;
    return PellixGetEA(file.c_str(), ".TYPE", nullptr, value, &length) == 0 ? std::string(value) : std::string("?");
  };
  auto mark = [](const std::string& file) {
    const char* const names[] = {".TYPE", nullptr};
    const void* const values[] = {"RPGLE"};
    const uint16_t lengths[] = {6};
    ASSERT_EQ(PellixSetEAs(file.c_str(), names, values, lengths, nullptr), 0) << file;
  };
  const unsigned char badStamp[16] = {15, 0};
  struct Case {
    const char* what;
    std::string name;
    const unsigned char* stamp;
    int16_t rc;
    bool stays;
    const char* typeAfter;  // of the name once the delete is done
  };
  const Case cases[] = {
      // The attributes are kept under the file's own path, not the name
      // that reached it.
      {"a file reached through a link", path("link/a.txt"), nullptr, 0, false, ""},
      {"a directory that is not empty", path("sub.txt"), nullptr, QRERC_FILE_NF, true, ""},
      {"an empty directory", path("empty"), nullptr, QRERC_FILE_NF, true, ""},
      {"a full path longer than 260", (deep / "long.txt").string(), nullptr, 8, true, "RPGLE"},
      {"a stamp that is none", path("b.txt"), badStamp, QRERC_LOCK_INFO, true, "RPGLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mark(c.name);
    EXPECT_EQ(QreDeleteFile("LOCAL", c.name.c_str(), 0, c.stamp), c.rc);
    EXPECT_EQ(fs::exists(c.name), c.stays);
    if (!c.stays) std::ofstream(c.name) << "new";  // a new file of the old name
    EXPECT_EQ(typeOf(c.name), c.typeAfter);
  }
  mark(path("sub.txt/in.txt"));
  ASSERT_EQ(QreDeleteFile("LOCAL", path("sub.txt").c_str(), 0, nullptr), QRERC_FILE_NF);
  EXPECT_EQ(typeOf(path("sub.txt/in.txt")), "RPGLE") << "a file in the directory keeps its own";
  EXPECT_EQ(QreDeleteFile("LOCAL", path("gone.txt").c_str(), 0, nullptr), QRERC_FILE_NF);
  EXPECT_EQ(QreDeleteFile("", path("c.dat").c_str(), 0, nullptr), 0);
  EXPECT_FALSE(fs::exists(path("c.dat")));
}

TEST(LocalServerCcsidCheck, OnlyTheCacheOptionTurnsThePseudoServerAwayElseTheConnectionAnswers) {
  const struct {
    const char* server;
    uint32_t flags;
    int16_t rc;
  } cases[] = {{"LOCAL", 0x10, QRERC_NOT_SUPPORTED}, {"local", 0x90, QRERC_NOT_SUPPORTED},
               {"", 0x10, QRERC_NOT_SUPPORTED},      {nullptr, 0x10, QRERC_NOT_SUPPORTED},
               // Without it the name goes to the connection, which knows no
               // server of that name (none is registered here).
               {"LOCAL", 0, QRERC_UNKNOWN_SERVER},   {"local", 0x80, QRERC_UNKNOWN_SERVER},
               {"", 0, QRERC_INACT}};
  for (const auto& c : cases) {
    const std::string name = c.server ? c.server : "(none)";
    EXPECT_EQ(QreCheckCCSID(c.server, 37, c.flags), c.rc) << name << " " << c.flags;
    EXPECT_EQ(NylCheckCCSID(c.server, 37, c.flags), c.rc) << name << " " << c.flags;
  }
}

}  // namespace
