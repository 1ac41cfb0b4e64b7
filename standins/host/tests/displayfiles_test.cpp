// The display-file programs of the stand-in host over a small display file:
// a record with a constant, a date, a numeric field and a reference field, a
// subfile with its control record and a window; the replies byte for byte
// where the importer reads them.
#include "standins/host/displayfiles.h"
#include "standins/host/hostprograms.h"
#include "standins/host/wire.h"

#include "platform/codepage/codepage.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr int kCcsid = 37;

std::string fixture(const char* name) {
  std::ifstream in(std::string(HOST_TEST_DATA) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DisplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::HostLibrary library(root_.path());
    library.putMemberText("APPLIB", "QDDSSRC", "ORDDSP", "DSPF", fixture("ORDDSP.dds"));
    library.putMemberText("APPLIB", "QDDSSRC", "ORDERS", "PF", fixture("ORDERS.dds"));
  }

  // One QNYLDSPF call; the reply code, and the data area in `data`.
  std::uint32_t call(int request, const std::string& record, std::string& data, std::size_t size = 8000,
                     const std::string& file = "ORDDSP") {
    std::string header(hostsim::kDisplayHeaderSize, '\0');
    header.replace(0, 2, hostsim::bigEndian(request, 2));
    auto text = [&](std::size_t at, std::string value) {
      value.resize(10, ' ');
      header.replace(at, 10, codepage::toHost(value, kCcsid));
    };
    if (!record.empty()) text(20, record);
    text(30, "APPLIB");
    text(40, file);
    data.assign(size, '\0');
    hostsim::describeDisplayFile(root_.path(), kCcsid, header, data);
    return u16(header, hostsim::kDisplayReplyCodeAt);
  }
  static std::uint32_t u16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
  }
  static std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) << 16 | u16(b, at + 2); }

  testsupport::TempDir root_{"dspfhost"};
};

TEST_F(DisplayFiles, RecordFormatsAreListedWithTheirKinds) {
  EXPECT_EQ(hostsim::recordFormatList(root_.path(), "applib", "orddsp"),
            "ORDHDR    RORDSFL    SORDCTL    CCONFIRM   W");
  EXPECT_EQ(hostsim::recordFormatList(root_.path(), "APPLIB", "ORDERS"), "");  // a physical file
  EXPECT_EQ(hostsim::listHostObjects(root_.path(), "*ALL", "APPLIB", "*FILE"), std::vector<std::string>{"ORDDSP"});
  EXPECT_EQ(hostsim::listHostObjects(root_.path(), "APP*", "", "*LIB"), std::vector<std::string>{"APPLIB"});
  EXPECT_TRUE(hostsim::listHostObjects(root_.path(), "ORD*", "NOLIB", "*FILE").empty());
}

TEST_F(DisplayFiles, FileReplyCarriesTheAttentionKeys) {
  std::string data;
  ASSERT_EQ(call(2, "", data), 0u);
  // CA03 and CA05: byte 28 holds keys 1..8, key 1 the lowest bit.
  EXPECT_EQ(static_cast<unsigned char>(data[28]), 0x14);
  EXPECT_EQ(data[26], 0);
  EXPECT_EQ(data[27], 0);
  EXPECT_EQ(data[4], 0);  // no PRINT at file level
}

TEST_F(DisplayFiles, RecordReplyGivesKeysPrintAndWindow) {
  std::string data;
  ASSERT_EQ(call(3, "ORDHDR", data), 0u);
  // Keys 3 (file level) and 5: bits 0x20 and 0x08 of byte 28.
  EXPECT_EQ(static_cast<unsigned char>(data[28]), 0x28);
  EXPECT_EQ(data[8] & 0x20, 0);
  const std::uint32_t section = u32(data, 116), keywords = u32(data, 124);
  ASSERT_EQ(u16(data, 2), 3u);
  EXPECT_EQ(data.substr(keywords, 6), std::string("\x02\x03\x02\x05\x02\x1B", 6));
  EXPECT_EQ(static_cast<unsigned char>(data[section]), 0x80);  // no title

  ASSERT_EQ(call(3, "CONFIRM", data), 0u);
  EXPECT_EQ(data[8] & 0x20, 0x20);
  EXPECT_EQ(data[31], 0x20);
  const std::uint32_t window = u32(data, 116);
  EXPECT_EQ(static_cast<unsigned char>(data[window + 158]), 0x88);
  EXPECT_EQ(u16(data, window + 160), 5u);
  EXPECT_EQ(u16(data, window + 162), 10u);
  EXPECT_EQ(u16(data, window + 164), 6u);
  EXPECT_EQ(u16(data, window + 166), 30u);

  ASSERT_EQ(call(3, "ORDCTL", data), 0u);
  EXPECT_EQ(u16(data, u32(data, 116) + 392), 5u);  // the page size
}

TEST_F(DisplayFiles, FieldReplyDescribesEveryField) {
  std::string data;
  ASSERT_EQ(call(4, "ORDHDR", data), 0u);
  ASSERT_EQ(u16(data, 0), 4u);
  const std::uint32_t list = u32(data, 116), entries = u32(data, 124);
  // The list's items: 2-byte length, then the bytes.
  auto item = [&](std::uint32_t index) {
    std::uint32_t at = list;
    for (std::uint32_t k = 0; k < index; ++k) at += 2 + u16(data, at);
    return data.substr(at + 2, u16(data, at));
  };
  struct Expected {
    const char* name;
    int row, column, length, usage, decimals, type;
  };
  const Expected expected[] = {
      {"*1", 1, 1, 11, 1, 0xFF, 0},   // 'Order entry' at 1 2: attribute at 1 1
      {"*2", 1, 69, 8, 1, 0xFF, 0},   // DATE
      {"ORDNBR", 3, 14, 6, 5, 0, 2},  // 6S 0 both
      {"CUSTNO", 4, 14, 8, 5, 0xFF, 0},  // from the referenced file
  };
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(expected[k].name);
    const std::string entry = data.substr(entries + 78 * k, 78);
    std::string name = expected[k].name;
    name.resize(10, ' ');
    EXPECT_EQ(codepage::fromHost(entry.substr(32, 10), kCcsid), name);
    EXPECT_EQ(entry[42], expected[k].row);
    EXPECT_EQ(entry[43], expected[k].column);
    EXPECT_EQ(static_cast<int>(u16(entry, 26)), expected[k].length);
    const std::string detail = item(u16(entry, 8));
    EXPECT_EQ(detail[4], expected[k].usage);
    EXPECT_EQ(static_cast<unsigned char>(detail[14]), expected[k].decimals);
    EXPECT_EQ(detail[15], expected[k].type);
  }
  // The constant's own text, and the DATE flag.
  const std::string first = data.substr(entries, 78);
  ASSERT_NE(u16(first, 12), 0u);
  EXPECT_EQ(codepage::fromHost(item(u16(first, 14)), kCcsid), "Order entry");
  EXPECT_EQ(static_cast<unsigned char>(item(u16(data.substr(entries + 78, 78), 8))[5]), 0x80);

  ASSERT_EQ(call(4, "ORDSFL", data), 0u);
  ASSERT_EQ(u16(data, 0), 3u);
  // QTY from REFFLD(ORDQTY): 5 packed with 2 decimals; HIDKEY hidden.
  const std::string qty = data.substr(u32(data, 124) + 78, 78);
  EXPECT_EQ(u16(qty, 26), 5u);
  const std::uint32_t qtyDetail = [&] {
    std::uint32_t at = u32(data, 116);
    for (std::uint32_t k = 0; k < u16(qty, 8); ++k) at += 2 + u16(data, at);
    return at + 2;
  }();
  EXPECT_EQ(data[qtyDetail + 14], 2);  // decimal positions
  EXPECT_EQ(data[qtyDetail + 4], 5);
}

TEST_F(DisplayFiles, FailuresAreReplyCodes) {
  std::string data;
  EXPECT_EQ(call(3, "NOSUCH", data), hostsim::kDisplayNoRecord);
  EXPECT_EQ(call(2, "", data, 8000, "NOFILE"), hostsim::kDisplayNoFile);
  EXPECT_EQ(call(2, "", data, 8000, "ORDERS"), hostsim::kDisplayNoFile);  // no display file
  EXPECT_EQ(call(4, "ORDHDR", data, 100), hostsim::kDisplayReplyTooSmall);
  EXPECT_EQ(call(9, "", data), hostsim::kDisplayNoFile);
}

}  // namespace
