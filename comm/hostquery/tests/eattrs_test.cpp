// Emulated file attributes in the settings profile, and the conversions the
// requests share.
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/eattrs.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileAttributes : public ::testing::Test {
protected:
  testsupport::TempDir config_{"hqattr-config"};
  testsupport::ScopedEnv configEnv_{"OSTRIN_CONFIG_DIR", config_.path().string()};
  testsupport::TempDir work_{"hqattr-work"};

  int set(const std::string& file, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<const char*> names;
    std::vector<const void*> values;
    std::vector<uint16_t> lengths, codes;
    for (const auto& [name, value] : pairs) {
      names.push_back(name.c_str());
      values.push_back(value.data());
      lengths.push_back(static_cast<uint16_t>(value.size()));
      codes.push_back(0xFFFD);
    }
    names.push_back(nullptr);
    return PellixSetEAs(file.c_str(), names.data(), values.data(), lengths.data(), codes.data());
  }
  std::string get(const std::string& file, const char* name, int* rc = nullptr) {
    char buffer[256];
    uint16_t length = sizeof buffer;
    const int r = PellixGetEA(file.c_str(), name, nullptr, buffer, &length);
    if (rc) *rc = r;
    return r == 0 ? std::string(buffer, length) : std::string();
  }
};

TEST_F(FileAttributes, AttributesAreKeptPerFileWhicheverNameReachesIt) {
  const fs::path file = work_.path() / "payroll.rpg";
  std::ofstream(file) << "x";
  EXPECT_EQ(get(file.string(), ".TYPE"), std::string(1, '\0')) << "never set: the empty value";
  ASSERT_EQ(set(file.string(), {{".TYPE", "RPGLE"}, {".SUBJECT", std::string("Payroll\0", 8)}}), 0);
  const std::string other = (work_.path() / "." / "sub" / ".." / "payroll.rpg").string();
  fs::create_directories(work_.path() / "sub");
  EXPECT_EQ(get(other, ".TYPE"), std::string("RPGLE\0", 6));
  EXPECT_EQ(get(file.string(), ".SUBJECT"), std::string("Payroll\0\0", 9)) << "the writer's zero is kept";
  ASSERT_EQ(set(file.string(), {{".TYPE", "SQLRPGLE"}}), 0);
  EXPECT_EQ(get(file.string(), ".TYPE"), std::string("SQLRPGLE\0", 9));
  EXPECT_EQ(get((work_.path() / "other.rpg").string(), ".TYPE"), std::string(1, '\0'));

  // Too small a buffer: the size needed, then it fits.
  char small[4];
  uint16_t length = sizeof small;
  EXPECT_EQ(PellixGetEA(file.string().c_str(), ".TYPE", nullptr, small, &length), 111);
  EXPECT_EQ(length, 9);
  char fits[9];
  EXPECT_EQ(PellixGetEA(file.string().c_str(), ".TYPE", nullptr, fits, &length), 0);
  EXPECT_STREQ(fits, "SQLRPGLE");
  length = 0;
  EXPECT_EQ(PellixGetEA(file.string().c_str(), ".TYPE", nullptr, fits, &length), 0);
  EXPECT_EQ(length, 1);

  EXPECT_EQ(set(file.string(), {}), 0);
  EXPECT_EQ(set("bad*name", {{".TYPE", "X"}}), 385);
  uint16_t n = 0;
  char* type = readTypeAttribute(file.string().c_str(), &n);
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type, "SQLRPGLE");
  EXPECT_EQ(n, 9);
  delete[] type;

  // A value beyond the readers' first 1,024 bytes comes whole on the second ask.
  const std::string longSubject = std::string(2000, 'S') + '\0';
  ASSERT_EQ(set(file.string(), {{".SUBJECT", longSubject}}), 0);
  char* subject = readSubjectAttribute(file.string().c_str(), &n);
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(n, 2002);
  EXPECT_EQ(std::string(subject, n), longSubject + '\0');
  delete[] subject;
}

TEST_F(FileAttributes, AStoreThatCannotBeReadFailsEveryCallAndIsNotWrittenOver) {
  const fs::path file = work_.path() / "orders.rpg";
  std::ofstream(file) << "x";
  ASSERT_EQ(set(file.string(), {{".TYPE", "RPGLE"}}), 0);
  const fs::path store = config_.path() / "registry" / "current-user.reg";
  ASSERT_TRUE(fs::exists(store));
  std::ofstream(store, std::ios::app) << "[unclosed key\n";
  const auto damaged = fs::file_size(store);

  int rc = 0;
  get(file.string(), ".TYPE", &rc);
  EXPECT_EQ(rc, 254);
  EXPECT_EQ(set(file.string(), {{".TYPE", "CLLE"}}), 254);
  EXPECT_EQ(fs::file_size(store), damaged) << "the damaged store stays as it was";
  uint16_t n = 0;
  char* type = readTypeAttribute(file.string().c_str(), &n);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(n, 1) << "the readers give the empty value";
  EXPECT_EQ(*type, '\0');
  delete[] type;
}

TEST(FileNames, ControlBytesAndWildcardsAreNoFileName) {
  for (const char* bad : {"", "a*b", "a?b", "a<b", "a>b", "a\"b", "a\tb"}) EXPECT_EQ(PellixInvalidFileName(bad), 1) << bad;
  for (const char* good : {"C:\\WORK\\A.RPG", "/tmp/a b.rpg", "\xC4nderung.txt"}) EXPECT_EQ(PellixInvalidFileName(good), 0) << good;
}

TEST(Conversions, RunsPackAndUnpackAndDigitsGoBothWays) {
  struct Case {
    std::vector<unsigned char> plain, packed;
  };
  const Case cases[] = {
      {{0x41, 0x41, 0x41, 0xC1, 0x42}, {0x83, 0x41, 0x81, 0xC1, 0x42}},
      {{}, {}},
      {std::vector<unsigned char>(130, 0x40), {0xFF, 0x40, 0x83, 0x40}},  // a long run goes on in a new item
      {{0x80, 0x80}, {0x81, 0x80, 0x81, 0x80}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> packed(2 * c.plain.size() + 1), back(c.plain.size() + 1);
    packed.resize(packRuns(c.plain.data(), packed.data(), c.plain.size()));
    EXPECT_EQ(packed, c.packed);
    back.resize(unpackRuns(packed.data(), back.data(), packed.size(), back.size()));
    EXPECT_EQ(back, c.plain);
  }
  const unsigned char zeroCount[] = {0x80, 0x41, 0x42};
  unsigned char out[4];
  EXPECT_EQ(unpackRuns(zeroCount, out, 3, sizeof out), 1u);
  EXPECT_EQ(out[0], 0x42);
  // Host data that expands beyond the buffer fills it and says how much more there was.
  const unsigned char wide[] = {0xFF, 0x41, 0x42};
  unsigned char fence[6] = {0, 0, 0, 0, 0x5A, 0x5A};
  EXPECT_EQ(unpackRuns(wide, fence, sizeof wide, 4), 128u);
  EXPECT_EQ(std::vector<unsigned char>(fence, fence + 6),
            (std::vector<unsigned char>{0x41, 0x41, 0x41, 0x41, 0x5A, 0x5A}));

  char text[7] = "      ";
  formatDecimal(305, text, 6);
  EXPECT_STREQ(text, "   305");
  std::strcpy(text, "      ");
  formatDecimal(0, text, 6);
  EXPECT_STREQ(text, "     0");
  std::strcpy(text, "xxxxxx");
  formatDecimal32(1234567, text, 3);
  EXPECT_STREQ(text, "567xxx") << "never before the buffer";
  EXPECT_EQ(digitsToU16("00305", 5), 305);
  EXPECT_EQ(digitsToInt("123456789", 9), 123456789);
  const unsigned char zeros[] = {1, 0, 0};
  EXPECT_EQ(trimTrailingZeros(zeros, 3), 1u);
  EXPECT_EQ(trimTrailingZeros(zeros + 1, 2), 1u);
  EXPECT_EQ(trimTrailingZeros(zeros, 0), 0u);
}

}  // namespace
