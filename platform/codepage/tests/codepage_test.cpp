#include "platform/codepage/codepage.h"

#include "platform/win/error.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::bytes;

// Texts of the host's handshake and call-back records, with their bytes in
// CCSID 37 as the host sends them.
TEST(Codepage, HandshakeTextsRoundTripThroughCcsid37) {
  struct Case {
    const char* text;
    std::string ebcdic;
  };
  const Case cases[] = {
      {"CENDRIX", bytes({0xC3, 0xC5, 0xD5, 0xC4, 0xD9, 0xC9, 0xE7})},
      {"400", bytes({0xF4, 0xF0, 0xF0})},
      {"QUSER     ", bytes({0xD8, 0xE4, 0xE2, 0xC5, 0xD9, 0x40, 0x40, 0x40, 0x40, 0x40})},
      {"123456/QUSER/QZDASOINIT", bytes({0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0x61, 0xD8, 0xE4, 0xE2,
                                         0xC5, 0xD9, 0x61, 0xD8, 0xE9, 0xC4, 0xC1, 0xE2, 0xD6, 0xC9,
                                         0xD5, 0xC9, 0xE3})},
      {"lib.file(mbr) #$@", bytes({0x93, 0x89, 0x82, 0x4B, 0x86, 0x89, 0x93, 0x85, 0x4D, 0x94, 0x82,
                                   0x99, 0x5D, 0x40, 0x7B, 0x5B, 0x7C})},
      {"*E1 <R1 %\"", bytes({0x5C, 0xC5, 0xF1, 0x40, 0x4C, 0xD9, 0xF1, 0x40, 0x6C, 0x7F})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(codepage::toHost(c.text, 37), c.ebcdic);
    EXPECT_EQ(codepage::fromHost(c.ebcdic, 37), c.text);
  }
}

TEST(Codepage, Ccsid37RoundTripsEveryCharacterItSharesWithTheAnsiPage) {
  // Controls of the host page have no place in the ANSI page, but every
  // printable Latin-1 character comes back as it went.
  std::string text;
  for (int b = 0x20; b < 0x7F; ++b) text += static_cast<char>(b);
  for (int b = 0xA0; b < 0x100; ++b) text += static_cast<char>(b);
  const std::string host = codepage::toHost(text, 37);
  ASSERT_EQ(host.size(), text.size());
  EXPECT_EQ(codepage::fromHost(host, 37), text);
  // Against Latin-1 itself the host page is a permutation of all 256 bytes.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  codepage::Converter out(37, 819), back(819, 37);
  EXPECT_EQ(back.convert(out.convert(all)), all);
}

TEST(Codepage, ConvertersAreChosenByCcsid) {
  // The same letter lies elsewhere in the German page than in the US one.
  EXPECT_EQ(codepage::toHost("@", 37), bytes({0x7C}));
  EXPECT_EQ(codepage::toHost("@", 273), bytes({0xB5}));
  codepage::Converter toUtf8(37, 1208);
  EXPECT_EQ(toUtf8.convert(bytes({0x4A})), "\xC2\xA2");  // cent sign
  EXPECT_EQ(toUtf8.fromCcsid(), 37);
  EXPECT_EQ(toUtf8.toCcsid(), 1208);
}

TEST(Codepage, UnknownCcsidIsRefusedWithItsNumber) {
  EXPECT_FALSE(codepage::ccsidSupported(4711));
  EXPECT_FALSE(codepage::ccsidSupported(0));
  EXPECT_TRUE(codepage::ccsidSupported(37));
  EXPECT_TRUE(codepage::ccsidSupported(1252));
  try {
    codepage::Converter c(37, 4711);
    FAIL() << "no error";
  } catch (const plat::Error& e) {
    EXPECT_NE(std::string(e.what()).find("4711"), std::string::npos);
  }
}

TEST(Codepage, CharacterMissingFromTheTargetIsSubstitutedNotDropped) {
  // The euro sign of the ANSI page has no place in CCSID 37.
  const std::string host = codepage::toHost("a\x80z", 37);
  ASSERT_EQ(host.size(), 3u);
  EXPECT_EQ(host[0], '\x81');
  EXPECT_EQ(host[2], '\xA9');
}

TEST(Codepage, OneConverterServesSeveralThreads) {
  codepage::Converter c(1252, 37);
  std::vector<std::thread> threads;
  std::vector<int> bad(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i)
        if (c.convert("CENDRIX") != bytes({0xC3, 0xC5, 0xD5, 0xC4, 0xD9, 0xC9, 0xE7})) ++bad[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int b : bad) EXPECT_EQ(b, 0);
}

TEST(Codepage, Utf8LinesComeToTheAnsiPageOneByteACharacter) {
  struct Case {
    const char* utf8;
    bool doubleByte;
    const char* ansi;
    int badColumn;
    int badCount;
  };
  const Case cases[] = {
      {"plain ASCII", false, "plain ASCII", 0, 0},
      {"caf\xC3\xA9 \xE2\x82\xAC", false, "caf\xE9 \x80", 0, 0},            // é and € of the ANSI page
      {"a\xD0\x96" "b\xD0\x96", false, "a?b?", 2, 2},                        // Cyrillic: no form
      {"\xE6\x97\xA5\xE6\x9C\xAC!", true, "\x1E\x93\xFA\x96\x7B\x1F!", 0, 0},  // double-byte run
      {"\xE6\x97\xA5", false, "?", 1, 1},                                   // without double-byte support
      {"caf\xE9", false, "caf\xE9", 0, 0},                                  // not UTF-8: kept
      {"\xC0\xAF", false, "\xC0\xAF", 0, 0},                                // overlong: not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const codepage::WorkstationLine line = codepage::utf8ToWorkstation(c.utf8, c.doubleByte, 0x1E, 0x1F);
    EXPECT_EQ(line.text, c.ansi);
    EXPECT_EQ(line.badColumn, c.badColumn);
    EXPECT_EQ(line.badCount, c.badCount);
    if (c.badCount == 0 && std::string(c.utf8) != "caf\xE9" && std::string(c.utf8) != "\xC0\xAF") {
      EXPECT_EQ(codepage::workstationToUtf8(line.text, 0x1E, 0x1F), c.utf8);
    }
  }
}

}  // namespace
