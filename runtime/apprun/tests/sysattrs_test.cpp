// System attributes through the C interface: the shared data block (also
// across two processes), the table's types and access, the component table's
// value checks.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/sysattrs.h"
#include "runtime/apprun/vuvrt.h"

namespace {

// Checks return codes and read-back values of the system attribute calls, then the separate value
// check for component attributes. The fixture opens the run time before a test and closes it
// afterwards, and its helpers wrap the typed set and query calls. Name, position and length are
// state that later SHDATA calls work on, so the order of calls within a test matters. One test
// also starts a peer process that opens the same block by name.
class SystemAttributes : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(VuvRtInitialize(), 0); }
  void TearDown() override { VuvRtTerminate(); }

  static std::int32_t setU(const char* name, std::uint32_t v) {
    return VuvRtSetSystemAttributeValue(name, VUV_ULONG, &v);
  }
  static std::uint32_t getU(const char* name) {
    // The odd start value shows up in the caller's comparison if the query succeeds without
    // storing anything.
    std::uint32_t v = 12345;
    EXPECT_EQ(VuvRtQuerySystemAttributeValue(name, VUV_ULONG, &v), 0);
    return v;
  }
  static std::int32_t setS(const char* name, const char* v) { return VuvRtSetSystemAttributeValue(name, VUV_STRING, v); }
  static std::string getS(const char* name) {
    const char* v = nullptr;
    EXPECT_EQ(VuvRtQuerySystemAttributeValue(name, VUV_STRING, &v), 0);
    // A null pointer becomes "(null)", so it cannot pass for the empty text that several tests
    // expect.
    return v ? v : "(null)";
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it outlives the run
  // time's session.
  testsupport::UserDirs dirs_{"sysattr"};
};

// Reads to end of file before pclose waits, so the peer has finished by the return. The status is
// the raw wait status, and it stays untouched if popen fails.
std::string run(const std::string& command, int* status) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[2048];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    *status = pclose(p);
  }
  return out;
}

}  // namespace

TEST_F(SystemAttributes, PositionAndLengthKeepTheBlockBounds) {
  ASSERT_EQ(setS("SHDATANAME", "bounds"), 0);
  EXPECT_EQ(getU("SHDATALEN"), 1024u);
  EXPECT_EQ(getU("SHDATAPOS"), 1u);
  struct Case {
    const char* name;
    std::uint32_t value;
    std::int32_t rc;
  };
  // The rows run in order against one block. A length passes only while position + length is at
  // most 1024: at 1000, 24 gives 1024 and passes, 25 gives 1025 and is refused with 5.
  const Case cases[] = {
      {"SHDATAPOS", 0, 5},   {"SHDATAPOS", 1024, 5}, {"SHDATAPOS", 1023, 0}, {"SHDATAPOS", 1, 0},
      {"SHDATALEN", 1024, 5}, {"SHDATALEN", 1023, 0}, {"SHDATAPOS", 1000, 0}, {"SHDATALEN", 25, 5},
      {"SHDATALEN", 24, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    EXPECT_EQ(setU(c.name, c.value), c.rc);
  }
  EXPECT_EQ(getU("SHDATAPOS"), 1000u);
  EXPECT_EQ(getU("SHDATALEN"), 24u);
  // 100 characters at position 1,000 write the last 25 bytes only.
  ASSERT_EQ(setS("SHDATA", std::string(100, 'x').c_str()), 0);
  ASSERT_EQ(setU("SHDATAPOS", 999), 0);
  ASSERT_EQ(setU("SHDATALEN", 24), 0);
  EXPECT_EQ(getS("SHDATA"), "");  // byte 999 is still zero
  ASSERT_EQ(setU("SHDATAPOS", 1000), 0);
  // 25 bytes were written, but the length of 24 still limits the read.
  EXPECT_EQ(getS("SHDATA"), std::string(24, 'x'));
  ASSERT_EQ(setS("SHDATANAME", ""), 0);
  EXPECT_EQ(getS("SHDATA"), "");
  EXPECT_EQ(getU("SHDATAPOS"), 1u);
  EXPECT_EQ(getS("SHDATANAME"), "");
}

TEST_F(SystemAttributes, NamesAnswerOnlyTheirTypes) {
  std::int32_t l = 0;
  std::uint32_t u = 0;
  // The assignment yields l itself, so its address is passed with the new value already stored.
  EXPECT_EQ(VuvRtSetSystemAttributeValue("MOUSEPOINTER", VUV_LONG, &(l = 0)), 16);
  EXPECT_EQ(VuvRtSetSystemAttributeValue("MOUSEPOINTER", VUV_LONG, &(l = 20)), 16);
  EXPECT_EQ(VuvRtQuerySystemAttributeValue("MOUSEPOINTER", VUV_LONG, &l), 5);
  EXPECT_EQ(VuvRtSetSystemAttributeValue("DSPWIDTH", VUV_LONG, &l), 5);
  EXPECT_EQ(VuvRtQuerySystemAttributeValue("DSPWIDTH", VUV_ULONG, &u), 5);
  EXPECT_EQ(VuvRtQuerySystemAttributeValue("DSPWIDTH", VUV_LONG, &l), 0);
  EXPECT_EQ(VuvRtSetSystemAttributeValue("SHDATAPOS", VUV_LONG, &l), 5);
  EXPECT_EQ(VuvRtSetSystemAttributeValue("SHDATAPOS", VUV_NONE, &l), 14);
  VUV_ATTR_TYPE type = VUV_LONG;
  EXPECT_EQ(VuvRtQuerySystemAttributeType("SHDATALEN", &type), 0);
  EXPECT_EQ(type, VUV_ULONG);
  // An unknown name still returns 0; only the type VUV_NONE tells it apart.
  EXPECT_EQ(VuvRtQuerySystemAttributeType("NOSUCH", &type), 0);
  EXPECT_EQ(type, VUV_NONE);
}

TEST_F(SystemAttributes, SecondProcessSeesTheBlock) {
  ASSERT_EQ(setS("SHDATANAME", "shared"), 0);
  EXPECT_EQ(getS("SHDATA"), "");  // the first to open finds zero bytes
  int status = -1;
  run(std::string(SHDATAPEER) + " shared write 5 hello", &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(setU("SHDATAPOS", 5), 0);
  EXPECT_EQ(getS("SHDATA"), "hello");
  // Only two bytes change and no end mark is written, so "hello" becomes "HEllo" and the peer's
  // four bytes are "HEll".
  ASSERT_EQ(setS("SHDATA", "HE"), 0);
  EXPECT_EQ(run(std::string(SHDATAPEER) + " shared read 5 4", &status), "HEll");
  EXPECT_EQ(status, 0);
}

TEST(ComponentAttributeTable, ValueChecks) {
  struct Case {
    const char* name;
    VUV_ATTR_TYPE type;
    std::uint32_t value;
    std::int32_t rc;
    std::int32_t valid;
  };
  // These answers differ from the set call's: position 1024 is valid here, though setting it
  // returns 5.
  const Case cases[] = {
      {"ALARM", VUV_ULONG, 1, 0, 1},      {"ALARM", VUV_ULONG, 2, 0, 0},     {"ALARM", VUV_LONG, 1, 28, 0},
      {"SHOWMSGID", VUV_ULONG, 1, 0, 1},  {"SHOWMSGID", VUV_ULONG, 2, 0, 0}, {"DIALOG", VUV_ULONG, 2, 0, 1},
      {"DIALOG", VUV_ULONG, 3, 0, 0},     {"MSGID", VUV_ULONG, 0, 0, 0},     {"SHDATAPOS", VUV_ULONG, 1024, 0, 1},
      {"SHDATAPOS", VUV_ULONG, 1025, 0, 0}, {"HELPWINDOW", VUV_ULONG, 0, 0, 1}, {"NOSUCH", VUV_ULONG, 1, 2, 0},
      {"DSPWIDTH", VUV_ULONG, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at -1 proves that the check stores a verdict even when it returns 2 or 28.
    std::int32_t valid = -1;
    EXPECT_EQ(apprun::checkComponentAttributeValue(c.name, c.type, &c.value, &valid), c.rc);
    EXPECT_EQ(valid, c.rc == 2 || c.rc == 28 ? 0 : c.valid);
  }
}
