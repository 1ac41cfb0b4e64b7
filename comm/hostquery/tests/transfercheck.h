// Whole-member transfer with packed records and the member's record-format
// attributes kept with the local file, checked the same way on the channel
// path and the daemon path against the stand-in host's file system.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "standins/host/hostprograms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace transfercheck {

struct Requests {
  int16_t (*get)(const char*, const char*, char*, uint32_t, void*);
  int16_t (*put)(const char*, const char*, char*, uint32_t, void*);
};

constexpr uint32_t kPacked = 0x100, kAllAttributes = 0x10000000, kPlain = hostsim::kWithoutSequenceAndDate;

inline std::string attribute(const std::string& file, const char* name) {
  char value[64] = {};
  uint16_t length = sizeof value;
  if (PellixGetEA(file.c_str(), name, nullptr, value, &length) != 0) return "(failed)";
  return value;
}

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void packedRecordsAndAttributesTravelBothWays(const Requests& r, const char* server,
                                                     hostsim::HostLibrary& library,
                                                     const std::filesystem::path& work) {
  // Runs of blanks and of one letter pack; a record of 300 letters too.
  const std::string longRun(300, 'A');
  const std::string text = "     H DATFMT(*ISO)\n\n     C                   EVAL      X = 'ZZZZZZZZ'\n" + longRun;
  library.putMember("XFRLIB", "QRPGSRC", "WIDE", {"RPGLE", "Wide records", 112},
                    {{"000100", "260101", "     H DATFMT(*ISO)"},
                     {"000200", "260101", ""},
                     {"000300", "260101", "     C                   EVAL      X = 'ZZZZZZZZ'"},
                     {"000400", "260101", longRun}});
  struct Case {
    const char* what;
    uint32_t options;
    const char* blockSize;
    const char* recordFormat;
  };
  const Case cases[] = {
      {"packed, all three attributes", kPlain | kPacked | kAllAttributes, "4", "F"},
      {"plain, the record length alone", kPlain, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char local[512];
    std::snprintf(local, sizeof local, "%s", (work / "wide.rpgle").c_str());
    ASSERT_EQ(r.get(server, "XFRLIB/QRPGSRC(WIDE)", local, c.options, nullptr), 0);
    EXPECT_EQ(slurp(local), text);
    EXPECT_EQ(attribute(local, ".LRECL"), "112");
    EXPECT_EQ(attribute(local, ".BLKSIZE"), c.blockSize);
    EXPECT_EQ(attribute(local, ".RECFM"), c.recordFormat);
  }

  // Back packed into a new member: the records whole, and the record length
  // of the file's attributes goes with them.
  char local[512];
  std::snprintf(local, sizeof local, "%s", (work / "wide.rpgle").c_str());
  char target[] = "XFRLIB/QRPGSRC(NEWWIDE)";
  ASSERT_EQ(r.put(server, local, target, kPlain | kPacked, nullptr), 0);
  const auto lines = library.readMember("XFRLIB", "QRPGSRC", "NEWWIDE");
  ASSERT_TRUE(lines);
  std::vector<std::string> texts;
  for (const auto& l : *lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"     H DATFMT(*ISO)", "", "     C                   EVAL      X = 'ZZZZZZZZ'",
                                             longRun}));
  const auto described = library.describe("XFRLIB", "QRPGSRC", "NEWWIDE");
  ASSERT_TRUE(described);
  EXPECT_EQ(described->recordLength, 112);

  // An empty member still gets its attributes.
  library.putMemberText("XFRLIB", "QRPGSRC", "EMPTY", "RPGLE", "");
  char empty[512];
  std::snprintf(empty, sizeof empty, "%s", (work / "empty.rpgle").c_str());
  ASSERT_EQ(r.get(server, "XFRLIB/QRPGSRC(EMPTY)", empty, kPlain | kAllAttributes, nullptr), 0);
  EXPECT_EQ(slurp(empty), "");
  EXPECT_EQ(attribute(empty, ".BLKSIZE"), "0");
  EXPECT_EQ(attribute(empty, ".LRECL"), "92");

  // Without a local name the get derives it from the member, in the
  // current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(work);
  char derived[512] = "";
  EXPECT_EQ(r.get(server, "XFRLIB/QRPGSRC(WIDE)", derived, kPlain, nullptr), 0);
  std::filesystem::current_path(before);
  ASSERT_NE(derived[0], '\0');
  EXPECT_EQ(slurp(work / derived), text);
}

}  // namespace transfercheck
