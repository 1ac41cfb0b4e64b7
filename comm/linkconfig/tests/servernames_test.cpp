#include "comm/linkconfig/linkconfig.h"
#include "comm/linkconfig/sharedsettings.h"

#include "comm/linkdialogs/tests/linktest.h"

#include <cstring>
#include <string>

using namespace linkconfig;
using namespace linktest;

namespace {

class ServerNames : public ::testing::Test {
protected:
  void SetUp() override { clearTable(); }
  void TearDown() override { clearTable(); }
  void registerDaemon(const char* name, const char* host) {
    // The block's name runs up to the partner name, with no room for a
    // terminator of its own: the partner name goes in first, and the name
    // fills only the bytes before it.
    ServerXcb b = block(1);
    setXcbText(b, xcb::kPartnerName, xcb::kPartnerNameSize, host);
    std::memcpy(b.bytes + xcb::kDaemonServerName, name, strnlen(name, xcb::kPartnerName - xcb::kDaemonServerName));
    ASSERT_EQ(SMSDLGregister(name, "400", b.bytes), 0);
  }
};

std::string generated(const char* host, int* rc = nullptr) {
  char buffer[9] = {};
  const int code = ccGenMerrowServerName(host, buffer, sizeof buffer);
  if (rc) *rc = code;
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

}  // namespace

TEST_F(ServerNames, ProposalsFollowTheHostName) {
  struct Case {
    const char* host;
    const char* name;
  };
  const Case cases[] = {
      {"myhost.example.com", "MYHOST"}, {"my host", "MYHOST"},   {"averylonghostname", "AVERYLON"},
      {"9.5.11.22", "CENDRIXA"},        {"3host", "CENDRIXA"},   {"host1234567.x", "HOST1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(generated(c.host), c.name);
  }
  ASSERT_EQ(registerServer("MYHOST", 0), 0);
  ASSERT_EQ(registerServer("CENDRIXA", 0), 0);
  EXPECT_EQ(generated("myhost.example.com"), "CENDRIXB");
  int rc = 0;
  EXPECT_EQ(generated("", &rc), "");
  EXPECT_EQ(rc, 133);
  char small[8];
  EXPECT_EQ(ccGenMerrowServerName("host", small, sizeof small), 130);
}

TEST_F(ServerNames, DaemonServersAreFoundAndRenamedByHost) {
  registerDaemon("SYSA", "sysa.example.com");
  ASSERT_EQ(registerServer("CHAN", 0), 0);
  char buffer[9] = {};
  EXPECT_EQ(ccGetMerrowServerName("sysa.example.com", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "SYSA");
  EXPECT_EQ(ccGetMerrowServerName("other.example.com", buffer, sizeof buffer), 1025);
  EXPECT_STREQ(buffer, "OTHER");

  int flag = -1;
  EXPECT_EQ(ccIsSTRMERROWServer("chan", &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ccIsSTRMERROWServer("SYSA", &flag), 1025);
  EXPECT_EQ(flag, 0);

  setText(kServerOrder, kServerOrderWidth, "CHAN sysa.example.com ");
  EXPECT_EQ(ccSetMerrowServerName("sysa.example.com", "NEWNAME"), 0);
  EXPECT_NE(SMSDLGactive("NEWNAME"), nullptr);
  EXPECT_EQ(getText(kServerOrder, kServerOrderWidth), "CHAN NEWNAME ");
  // The renamed server keeps its host name whole and is still found by it,
  // also under a name of the full 8 characters.
  for (const char* renamed : {"NEWNAME", "EIGHTCHR"}) {
    SCOPED_TRACE(renamed);
    EXPECT_EQ(ccSetMerrowServerName("sysa.example.com", renamed), 0);
    const ActiveServerRecord* r = SMSDLGactive(renamed);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(xcbText(r->xcb, xcb::kPartnerName)), "sysa.example.com");
    EXPECT_EQ(std::string(xcbText(r->xcb, xcb::kDaemonServerName), xcb::kPartnerName - xcb::kDaemonServerName),
              std::string(renamed).append(8 - std::strlen(renamed), '\0'));
    EXPECT_EQ(ccGetMerrowServerName("sysa.example.com", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, renamed);
  }
  EXPECT_EQ(ccSetMerrowServerName("sysa.example.com", "TOOLONGNAME"), 133);
  EXPECT_EQ(ccSetMerrowServerName("CHAN", "X"), 1025);

  // An order with no room for a longer name refuses it and changes nothing.
  registerDaemon("B", "b");
  const std::string full = std::string(kServerOrderWidth - 4, 'W') + " b ";
  setText(kServerOrder, kServerOrderWidth, full);
  EXPECT_EQ(ccSetMerrowServerName("b", "LONGER"), 133);
  EXPECT_EQ(getText(kServerOrder, kServerOrderWidth), full);
  EXPECT_NE(SMSDLGactive("B"), nullptr);
  EXPECT_EQ(SMSDLGactive("LONGER"), nullptr);
}
