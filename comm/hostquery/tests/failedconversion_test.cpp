// Reads and writes whose text cannot be converted. The national-language
// service of the converter's tests marks every text it converts with one byte
// more, so no converted text fits its place and every conversion fails: the
// reads answer the conversion's code and still deliver the text, read by the
// code page tables; the writes answer 328 and send nothing of the record.
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/request/request.h"
#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/rcmapper.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include "comm/hostquery/tests/channelhost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kServerName = "HX" + std::to_string(::getpid() % 100000);
const char* const kServer = kServerName.c_str();

class FailedConversion : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The service is taken when the converter is made after SNA was set.
    ::setenv("OSTRIN_LIBRARY_PATH", NL_SERVICE_DIR, 1);
    DdmGlobal::protocolMgr().setNetworkProtocol("HOST", "*SNA");
    usesService_ = DdmGlobal::converter().usesNationalLanguage();
    channel_ = new hqtest::ChannelHost("hqxlate", kServerName);
  }
  static void TearDownTestSuite() {
    delete channel_;
    channel_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(usesService_) << "the service in " << NL_SERVICE_DIR;
    char type[16] = {};
    ASSERT_EQ(QreHostType(kServer, type), 0) << "the transport server did not register";
  }

  static bool usesService_;
  static hqtest::ChannelHost* channel_;
};
bool FailedConversion::usesService_ = false;
hqtest::ChannelHost* FailedConversion::channel_ = nullptr;

TEST_F(FailedConversion, MemberRecordsAnswerTheCodeAndComeAsConverted) {
  channel_->library().putMemberText("DEVLIB", "QRPGSRC", "CONV", "RPGLE", "first\nsecond");
  void* handle = nullptr;
  char buffer[100];
  uint16_t length = 0;
  // One record a read: each answers the code.
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(CONV)", &handle), 0);
  for (const char* record : {"first", "second"}) {
    EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), kRoutineRcDoesNotFit);
    EXPECT_EQ(std::string(buffer, length), record);
  }
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);

  // A stream of lines: the lines gathered, the code at the end of the call.
  ASSERT_EQ(QreOpen(kServer, kQreOpenMember, 0x02 | hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(CONV)",
                    &handle),
            0);
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), kRoutineRcDoesNotFit);
  EXPECT_EQ(std::string(buffer, length), "first\r\nsecond\r\n");
  EXPECT_EQ(QreRead(handle, buffer, sizeof buffer, &length), QRERC_EOF);
  EXPECT_EQ(QreClose(handle), 0);
}

TEST_F(FailedConversion, MemberWritesAnswer328ForEveryRecordOrLine) {
  struct Case {
    const char* name;
    uint32_t form;
    std::vector<const char*> pieces;
    std::vector<int16_t> codes;
    int16_t close;
  };
  const Case cases[] = {
      {"records", 0, {"first", "second"}, {QRERC_SOFT_XLATE_ERR, QRERC_SOFT_XLATE_ERR}, 0},
      // The first line is refused with the rest of its call; the carried
      // last line is refused by the close.
      {"a stream", 0x02, {"first\r\nsec", "ond\r\nla", "st"}, {QRERC_SOFT_XLATE_ERR, QRERC_SOFT_XLATE_ERR, 0},
       QRERC_SOFT_XLATE_ERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    channel_->library().putMemberText("DEVLIB", "QRPGSRC", "CONVPUT", "RPGLE", "old");
    void* handle = nullptr;
    ASSERT_EQ(QreOpen(kServer, kQreOpenPut, c.form | hostsim::kWithoutSequenceAndDate, "DEVLIB/QRPGSRC(CONVPUT)",
                      &handle),
              0);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      uint16_t written = 0;
      const uint16_t length = static_cast<uint16_t>(std::strlen(c.pieces[i]));
      EXPECT_EQ(QreWrite(handle, c.pieces[i], length, &written), c.codes[i]) << "piece " << i;
      EXPECT_EQ(written, length);
    }
    EXPECT_EQ(QreClose(handle), c.close);
    // No line reached the host.
    const auto lines = channel_->library().readMember("DEVLIB", "QRPGSRC", "CONVPUT");
    ASSERT_TRUE(lines);
    for (const auto& l : *lines) EXPECT_EQ(l.text, "old");
  }
}

}  // namespace
