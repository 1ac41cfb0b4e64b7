#include "comm/linkconfig/linkconfig.h"
#include "comm/linkconfig/sharedsettings.h"

#include "comm/linkdialogs/tests/linktest.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

#include <string>

using namespace linkconfig;
using namespace linktest;

namespace {

class Libraries : public ::testing::Test {
protected:
  void SetUp() override {
    clearTable();
    setInt(kLibraryAreaReady, 0);
    setInt(kLibraryMessageShown, 0);
    setModalAnswer([this](IFrameWindow& frame) {
      titles.push_back(frame.text());
      frame.dismiss(0);
    });
  }
  void TearDown() override {
    setModalAnswer({});
    clearTable();
  }
  std::string currentLibrary(const char* server, int* rc = nullptr) {
    char buffer[16] = {};
    const int code = ccGetCurrentLibrary(server, buffer, sizeof buffer);
    if (rc) *rc = code;
    return buffer;
  }
  std::vector<std::string> titles;
};

std::string packed(std::initializer_list<const char*> names) {
  std::string list;
  for (const char* n : names) list += std::string(n) + '\0';
  return list;
}

}  // namespace

TEST_F(Libraries, CurrentLibraryIsPerServerUntilAllServersHaveOne) {
  int rc = 0;
  currentLibrary("SRV1", &rc);
  EXPECT_EQ(rc, 1025);
  const std::string list = packed({"LIBA"});
  ASSERT_EQ(ccSetLibraryList("SRV1", list.data(), 1), 0);
  EXPECT_EQ(currentLibrary("SRV1"), "*USRPRF");
  ASSERT_EQ(ccSetCurrentLibrary("SRV2", "MYLIB"), 0);
  EXPECT_EQ(currentLibrary("SRV2"), "MYLIB");
  EXPECT_EQ(ccSetCurrentLibrary("SRV2", ""), 0);
  EXPECT_EQ(currentLibrary("SRV2"), "MYLIB");
  char small[5];
  EXPECT_EQ(ccGetCurrentLibrary("SRV2", small, sizeof small), 130);

  ASSERT_EQ(ccSetCurrentLibrary("*ALL", "ALLLIB"), 0);
  EXPECT_EQ(currentLibrary("SRV1"), "ALLLIB");
  EXPECT_EQ(currentLibrary("SRV2"), "ALLLIB");
  EXPECT_EQ(currentLibrary("OTHER"), "ALLLIB");
}

TEST_F(Libraries, LibraryListsRoundTripAndCompareRunTogether) {
  const std::string first = packed({"A", "BC"});
  ASSERT_EQ(ccSetLibraryList("SRV1", first.data(), 2), 0);
  char buffer[32] = {};
  int count = -1;
  EXPECT_EQ(ccGetLibraryList("SRV1", buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 5), first);
  EXPECT_EQ(ccGetLibraryList("SRV1", buffer, 4, &count), 130);
  EXPECT_EQ(ccGetLibraryList("NOSUCH", buffer, sizeof buffer, &count), 1025);

  // An active, handshaken server: a real change shows the message once.
  ServerXcb b = block(0);
  setXcbWord(b, xcb::kHostCcsid, 37);
  ASSERT_EQ(SMSDLGregister("SRV1", "TEST", b.bytes), 0);
  const std::string same = packed({"AB", "C"});
  EXPECT_EQ(ccSetLibraryList("SRV1", same.data(), 2), 0);
  EXPECT_TRUE(titles.empty());
  const std::string other = packed({"X"});
  EXPECT_EQ(ccSetLibraryList("SRV1", other.data(), 1), 0);
  EXPECT_EQ(titles, std::vector<std::string>{"ZOL2172W"});
  const std::string third = packed({"Y"});
  EXPECT_EQ(ccSetLibraryList("SRV1", third.data(), 1), 0);
  EXPECT_EQ(titles.size(), 1u);

  EXPECT_EQ(ccSetLibraryList("SRV1", nullptr, 0), 0);
  EXPECT_EQ(ccGetLibraryList("SRV1", buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ccSetLibraryList("SRV1", nullptr, -1), 133);
}

TEST_F(Libraries, AFullLibraryAreaRefusesAnotherServer) {
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(ccSetCurrentLibrary(("S" + std::to_string(i)).c_str(), "LIB"), 0);
  EXPECT_EQ(ccSetCurrentLibrary("S20", "LIB"), 133);
  const std::string list = packed({"LIB"});
  EXPECT_EQ(ccSetLibraryList("S20", list.data(), 1), 133);
}

TEST_F(Libraries, ServerOrderKeepsActiveServersNamedFirst) {
  ASSERT_EQ(registerServer("B", 0), 0);
  ASSERT_EQ(registerServer("A", 0), 0);
  ASSERT_EQ(registerServer("C", 0), 0);
  const std::string order = packed({"C", "GONE", "A"});
  ASSERT_EQ(ccSetMerrowServerOrder(order.data(), 3), 0);
  char buffer[32] = {};
  int count = 0;
  EXPECT_EQ(ccGetMerrowServerOrder(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(buffer, 6), packed({"C", "A", "B"}));
  // The table follows the configured order.
  EXPECT_EQ(tableNames(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(ccGetMerrowServerOrder(buffer, 5, &count), 130);
  EXPECT_EQ(count, 0);
}

// A name longer than a slot's 8 characters is refused by both setters and
// takes no slot: the area still holds 20 servers afterwards.
TEST_F(Libraries, AServerNameLongerThanASlotIsRefusedAndTakesNoSlot) {
  const std::string list = packed({"LIBX"});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ccSetCurrentLibrary("LONGSERVER9", "LIBX"), 133);
    EXPECT_EQ(ccSetLibraryList("LONGSERVER9", list.data(), 1), 133);
  }
  int rc = 0;
  currentLibrary("LONGSERVER9", &rc);
  EXPECT_EQ(rc, 1025);
  currentLibrary("LONGSERV", &rc);
  EXPECT_EQ(rc, 1025);

  ASSERT_EQ(ccSetCurrentLibrary("EIGHTCHR", "LIB8"), 0);
  EXPECT_EQ(currentLibrary("EIGHTCHR"), "LIB8");
  for (int i = 1; i < 20; ++i)
    ASSERT_EQ(ccSetCurrentLibrary(("S" + std::to_string(i)).c_str(), "LIB"), 0) << i;
  EXPECT_EQ(ccSetCurrentLibrary("S20", "LIB"), 133);
}
