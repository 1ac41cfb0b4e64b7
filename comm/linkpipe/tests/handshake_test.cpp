// Decoding the host's handshake record, built by the stand-in host.
#include "comm/linkpipe/handshake.h"
#include "standins/host/hostsim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ServerDescription decode(const hostsim::Handshake& hs) {
  const std::string record = hostsim::encodeHandshake(hs);
  unsigned char buffer[kHandshakeMax] = {};
  std::memcpy(buffer, record.data(), record.size());
  ServerDescription d;
  decodeHandshake(buffer, record.size(), d);
  return d;
}

TEST(Handshake, VersionsMapToTheirLevelsAndUnknownOnesToZero) {
  struct Case {
    int version;
    int decoded;
    const char* label;
    int level;
  };
  // A listed version keeps its number even where its label is UNKNOWN, as 311 does; 999 is not
  // listed, decodes to 0 and has no HostVersion, which a null label stands for here.
  const Case cases[] = {{510, 510, "V5R1M0", 12}, {311, 311, "UNKNOWN", 0}, {230, 230, "V2R3M0", 1},
                        {360, 360, "V3R6M0", 10}, {1, 1, "V2R1M1", -1},     {999, 0, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    hostsim::Handshake hs;
    hs.version = c.version;
    const ServerDescription d = decode(hs);
    EXPECT_EQ(d.version, c.decoded);
    const HostVersion* v = findHostVersion(d.version);
    if (!c.label) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->label, c.label);
    EXPECT_EQ(v->levelCode, c.level);
  }
}

TEST(Handshake, TextsAreTrimmedUpperCasedAndCutAtTheFirstBlank) {
  hostsim::Handshake hs;
  hs.server = " devsrv";
  hs.type = "400";
  hs.user = "quser x";
  hs.serial = "10abcde";
  hs.job = "123456/QUSER/QZDASOINIT";
  hs.interactive = true;
  hs.ccsid = 273;
  hs.stamps[0][0] = 1999, hs.stamps[0][1] = 12, hs.stamps[0][2] = 31;
  hs.stamps[0][3] = 23, hs.stamps[0][4] = 59, hs.stamps[0][5] = 58;
  const ServerDescription d = decode(hs);
  EXPECT_STREQ(d.serverName, "DEVSRV");
  EXPECT_STREQ(d.serverType, "400");
  EXPECT_STREQ(d.userId, "QUSER");
  EXPECT_STREQ(d.serialNumber, "10ABCDE");
  EXPECT_STREQ(d.jobName, "123456/QUSER/QZDASOINIT   ");  // all 26 characters
  EXPECT_EQ(d.hostCcsid, 273);
  EXPECT_EQ(d.interactive, 1);
  EXPECT_EQ(d.handshakeLength, 145);
  const int stamp[6] = {1999, 12, 31, 23, 59, 58};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.stamps[0][i], stamp[i]);
}

TEST(Handshake, DoubleByteHostsOrWorkstationsSetTheDbcsFlag) {
  // The workstation's code page comes first and the host's second; one double-byte side is enough.
  EXPECT_EQ(dbcsFlag(1252, 5035), 1);
  EXPECT_EQ(dbcsFlag(1252, 37), 0);
  EXPECT_EQ(dbcsFlag(932, 37), 1);
}

}  // namespace
