// Text translation between the host and workstation code pages: the
// routine both paths export, its in-place wrappers and the byte-order helpers.
#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/recordlink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A channel-path connection block of a TCP/IP host.
ServerXcb connection(uint32_t hostCcsid, uint32_t pcCcsid = 1252, bool dbcs = false) {
  ServerXcb block{};
  setXcbWord(block, xcb::kNetworkType, 1);
  setXcbWord(block, xcb::kHostCcsid, hostCcsid);
  setXcbWord(block, xcb::kPcCodePage, pcCcsid);
  setXcbWord(block, xcb::kDbcs, dbcs ? 1 : 0);
  setXcbText(block, xcb::kDaemonServerName, 9, "HOSTA");
  setXcbText(block, xcb::kPartnerName, xcb::kPartnerNameSize, "hosta.example");
  return block;
}

struct Result {
  int16_t rc;
  uint16_t length;
  std::string text;
};

Result xlate(uint16_t options, const std::string& source, uint16_t capacity, const ServerXcb& block,
             int16_t length = -2) {
  char target[256];
  std::memset(target, '#', sizeof target);
  uint16_t n = capacity;
  const int16_t rc = NylXlate(options, source.data(), target, length == -2 ? static_cast<int16_t>(source.size()) : length,
                              &n, &block);
  // The bytes written: `n` on success, the whole capacity when cut.
  const std::size_t written = rc == QRERC_TRUNCATED ? capacity : n;
  return {rc, n, std::string(target, written)};
}

TEST(XlateTest, TranslatesBetweenHostAndWorkstationPages) {
  const ServerXcb host37 = connection(37);
  const ServerXcb dbcs37 = connection(37, 1252, true);
  const ServerXcb same = connection(1252, 1252);
  struct Case {
    const char* name;
    uint16_t options;
    std::string source;
    uint16_t capacity;
    const ServerXcb* block;
    int16_t rc;
    uint16_t length;
    std::string target;
  };
  const Case cases[] = {
      {"from host", 1, "\xC8\xC5\xD3\xD3\xD6", 100, &host37, 0, 5, "HELLO"},
      {"to host", 0, "Ab1", 100, &host37, 0, 3, "\xC1\x82\xF1"},
      // Options 2 and 4 change nothing.
      {"extra option bits", 1 | 2 | 4, "\xC1", 100, &host37, 0, 1, "A"},
      // Each NUL-separated piece is converted; trailing NULs are dropped.
      {"pieces", 1, std::string("\xC1\xC2\0\0\xC3\0\0", 7), 100, &host37, 0, 5, std::string("AB\0\0C", 5)},
      {"only NULs", 1, std::string("\0\0\0", 3), 100, &host37, 0, 0, ""},
      // Same pages: the bytes as they are.
      {"equal pages", 1, "\xC1\xC2", 100, &same, 0, 2, "\xC1\xC2"},
      {"empty", 0, "", 100, &host37, 0, 0, ""},
      // Longer than the target: what fits, the length left at the capacity.
      {"cut", 1, "\xC1\xC2\xC3\xC4\xC5", 3, &host37, QRERC_TRUNCATED, 3, "ABC"},
      {"cut without conversion", 1, "ABCDE", 3, &same, QRERC_TRUNCATED, 3, "ABC"},
      // Double-byte runs: markers beside the shift bytes on the workstation side.
      {"markers from host", 1, "\xC1\x0E\x0F\xC2", 100, &dbcs37, 0, 6, "A\x1E\x0E\x0F\x1F" "B"},
      {"markers to host", 0, "A\x1E\x0E\x0F\x1F" "B", 100, &dbcs37, 0, 4, "\xC1\x0E\x0F\xC2"},
      {"shift bytes kept without the flag", 1, "\xC1\x0E\x0F\xC2", 100, &host37, 0, 4, "A\x0E\x0F" "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = xlate(c.options, c.source, c.capacity, *c.block);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.text, c.target);
  }
}

TEST(XlateTest, LengthMinusOneTakesTheTerminatedTextAndSameBufferWorks) {
  const ServerXcb block = connection(37);
  char buffer[16] = "\xC8\xC9";
  uint16_t n = sizeof buffer;
  EXPECT_EQ(QreXlate(1, buffer, buffer, -1, &n, &block), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::string(buffer, 2), "HI");

  // The in-place wrappers, both directions and both paths.
  char field[] = "LIB1";
  QreXlateToHost(field, 4, &block);
  EXPECT_EQ(std::string(field, 4), "\xD3\xC9\xC2\xF1");
  NylXlateFromHost(field, 4, &block);
  EXPECT_EQ(std::string(field, 4), "LIB1");
  NylXlateToHost(field, 4, &block);
  QreXlateFromHost(field, 4, &block);
  EXPECT_EQ(std::string(field, 4), "LIB1");
}

TEST(XlateTest, UnsupportedPageIsLoggedAndLeavesThePieceAlone) {
  const ServerXcb block = connection(4242);
  const Result r = xlate(1, "\xC1\xC2", 100, block);
  EXPECT_EQ(r.rc, 8);
  EXPECT_EQ(r.length, 2);
  EXPECT_EQ(r.text, "\xC1\xC2");
  std::ifstream log(DdmGlobal::errorLog().fileName());
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("HVNR_Convert_String_From_Ccsid rc: 8"), std::string::npos) << text.str();
}

TEST(XlateTest, FirstTranslationSetsTheCurrentLocation) {
  SecurityManager& security = DdmGlobal::securMgr();
  security.setCurrRmtLoc("");
  const ServerXcb block = connection(37);
  xlate(1, "\xC1", 10, block);
  EXPECT_EQ(security.getCurrRmtLoc(), "hosta.example");
  EXPECT_EQ(HVNC_Get_Network_Type("hosta.example"), 1);
  // A location already set stays.
  ServerXcb other = connection(37);
  setXcbText(other, xcb::kPartnerName, xcb::kPartnerNameSize, "hostb.example");
  xlate(1, "\xC1", 10, other);
  EXPECT_EQ(security.getCurrRmtLoc(), "hosta.example");
}

TEST(XlateTest, ByteOrderHelpersReverseOneField) {
  unsigned char two[2] = {0x12, 0x34};
  reverseBytes2(two);
  EXPECT_EQ(two[0], 0x34);
  swapU2InPlace(two);
  EXPECT_EQ(two[0], 0x12);
  EXPECT_EQ(two[1], 0x34);

  unsigned char four[4] = {0x01, 0x02, 0x03, 0x04};
  reverseBytes4(four);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 4), "\x04\x03\x02\x01");
  swapU4InPlace(four);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 4), "\x01\x02\x03\x04");
}

}  // namespace
