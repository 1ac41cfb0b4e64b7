#include "platform/codepage/codepage.h"
#include "standins/host/hostsim.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/scriptlexer.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

TEST(HostScript, RecordItemsMakeTheBytesOfOneRecord) {
  struct Case {
    const char* items;
    std::string record;
  };
  const Case cases[] = {
      {"\"AB 1\"", bytes({0xC1, 0xC2, 0x40, 0xF1})},
      {"\"AB\":4 \"C\"", bytes({0xC1, 0xC2, 0x40, 0x40, 0xC3})},
      {"hex \"00 ff1A\"", bytes({0x00, 0xFF, 0x1A})},
      {"u8 1 u16 5035 u32 258", bytes({0x01, 0x13, 0xAB, 0x00, 0x00, 0x01, 0x02})},
      {"\"A\" pad 3 \"B\"", bytes({0xC1, 0x00, 0x00, 0xC2})},
      {"u16 37 \"Y\" \"SRV1\" hex \"00\"", bytes({0x00, 0x25, 0xE8, 0xE2, 0xD9, 0xE5, 0xF1, 0x00})},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    const auto script = hostsim::parseScript(std::string("send ") + c.items + "\n", "t");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].kind, hostsim::Step::Send);
    EXPECT_EQ(script.steps[0].bytes, c.record);
  }
}

TEST(HostScript, StepsKeepTheirLinesAndKinds) {
  const auto script = hostsim::parseScript(
      "# a session\n"
      "ccsid 273\n"
      "timeout 500\n"
      "allocate LINKPIPEALT\n"
      "reply \"@\"   # after the ccsid line, texts are in CCSID 273\n"
      "expect any\n"
      "expect turn\n"
      "expect ended\n"
      "expect abend\n"
      "expect \"x\"\n"
      "deallocate\n"
      "deallocate abend\n"
      "wait\n"
      "wait 3\n",
      "s.txt");
  using K = hostsim::Step;
  const K::Kind kinds[] = {K::Allocate,    K::Reply,      K::ExpectAny,       K::ExpectTurn, K::ExpectEnded,
                           K::ExpectAbend, K::Expect,     K::Deallocate,      K::DeallocateAbend,
                           K::Wait,        K::Wait};
  ASSERT_EQ(script.steps.size(), std::size(kinds));
  for (size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(script.steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.steps[i].line, static_cast<int>(i) + 4) << i;
  }
  EXPECT_EQ(script.steps[0].name, "LINKPIPEALT");
  EXPECT_EQ(script.steps[1].bytes, bytes({0xB5}));
  EXPECT_EQ(script.steps[9].number, -1);
  EXPECT_EQ(script.steps[10].number, 3);
  EXPECT_EQ(script.ccsid, 273);
  EXPECT_EQ(script.timeout.count(), 500);
}

TEST(HostScript, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"send \"a\"\nfrobnicate\n", "t:2: unknown step 'frobnicate'"},
      {"send \"ABC\":2\n", "t:1: \"ABC\" is longer than 2 bytes"},
      {"send hex \"0G\"\n", "t:1: 'G' is not a hexadecimal digit"},
      {"send hex \"123\"\n", "t:1: odd number of hexadecimal digits"},
      {"send u8 256\n", "t:1: 256 does not fit u8"},
      {"\nsend \"AB\" pad 1\n", "t:2: the record is already 2 bytes long, past pad 1"},
      {"send pad 99999999\n", "t:1: pad 99999999 is past the longest record (1048576 bytes)"},
      {"send \"A\":4000000000\n", "t:1: a field width of 4000000000 is past the longest record"},
      {"allocate\nsend\n", "t:1: expected the transaction program name"},
      {"deallocate now\n", "t:1: expected abend or the end of the line"},
      {"ccsid 4711\n", "t:1: unknown CCSID 4711"},
      {"handshake server=\"TOOLONGNAME\"\n", "t:1: server \"TOOLONGNAME\" is longer than 8 bytes"},
      {"handshake stamp1=\"1999-12\"\n", "t:1: a time stamp has six numbers"},
      {"handshake colour=1\n", "t:1: unknown handshake field 'colour'"},
      {"wait 0 1\n", "t:1: unexpected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error =
        testsupport::errorOf<plat::ScriptError>([&] { hostsim::parseScript(c.text, "t"); });
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(HostHandshake, FieldsLieAtTheirOffsetsInEbcdic) {
  hostsim::Handshake h;
  h.server = "DEVSRV";
  h.type = "400";
  h.version = 451;
  h.interactive = true;
  h.user = "JSMITH";
  h.serial = "10ABCDE";
  h.ccsid = 5035;
  h.job = "123456/QUSER/QZDASOINIT";
  const int stamp[6] = {1999, 12, 31, 23, 59, 58};
  std::copy(std::begin(stamp), std::end(stamp), h.stamps[2]);
  const std::string r = hostsim::encodeHandshake(h);
  ASSERT_EQ(r.size(), 145u);
  EXPECT_EQ(codepage::fromHost(r.substr(0, 8)), "DEVSRV  ");
  EXPECT_EQ(codepage::fromHost(r.substr(8, 3)), "400");
  EXPECT_EQ(r.substr(11, 4), bytes({4, 5, 1, 0}));
  EXPECT_EQ(r[17], 1);
  EXPECT_EQ(codepage::fromHost(r.substr(32, 10)), "JSMITH    ");
  EXPECT_EQ(codepage::fromHost(r.substr(42, 16)), "10ABCDE         ");
  EXPECT_EQ(r.substr(69, 2), bytes({0x13, 0xAB}));
  EXPECT_EQ(r.substr(72, 7), std::string(7, '\0'));
  EXPECT_EQ(r.substr(112, 7), bytes({0x07, 0xCF, 12, 31, 23, 59, 58}));
  EXPECT_EQ(codepage::fromHost(r.substr(119, 26)), "123456/QUSER/QZDASOINIT   ");

  h.version = 1;  // the oldest host servers
  EXPECT_EQ(hostsim::encodeHandshake(h).substr(11, 4), bytes({0, 0, 0, 1}));
  // The script form gives the same record.
  const auto script = hostsim::parseScript(
      "handshake server=\"DEVSRV\" type=\"400\" version=451 interactive=1 user=\"JSMITH\" "
      "serial=\"10ABCDE\" ccsid=5035 job=\"123456/QUSER/QZDASOINIT\" stamp3=\"1999-12-31 23:59:58\"\n",
      "t");
  EXPECT_EQ(script.steps.at(0).kind, hostsim::Step::Reply);
  EXPECT_EQ(script.steps.at(0).bytes, r);
}

}  // namespace

TEST(HostScript, ADirectoryNamedAsTheScriptIsRefusedClearly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string error = testsupport::errorOf<hostsim::HostError>([&] { hostsim::loadScript(dir); });
  EXPECT_NE(error.find("it is a directory"), std::string::npos) << error;
}
