#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dds/ddsverify/formglobals.h"
#include "platform/testsupport/testsupport.h"

namespace {

struct SpecCase {
  const char* spec;
  const char* host;
  const char* part;
  const char* name;
  System_ kind;
};

TEST(FormGlobals, ParseFileSpecSplitsLocalAndHostSources) {
  const SpecCase cases[] = {
      {"/home/me/pay.dds", "", "", "/home/me/pay.dds", SYSTEM_LOCAL},
      {"<LOCAL>src/pay.dds", "", "", "src/pay.dds", SYSTEM_LOCAL},
      {"<local>x", "", "", "x", SYSTEM_LOCAL},
      {"<DEVSRV>MYLIB/QDDSSRC(PAY)", "DEVSRV", "MYLIB", "QDDSSRC(PAY)", SYSTEM_HOST},
      {"<DEVSRV>QDDSSRC(PAY)", "DEVSRV", "", "QDDSSRC(PAY)", SYSTEM_HOST},
      // Any other name after a host is the path of a local copy of a host source.
      {"<DEVSRV>src/pay.dds", "DEVSRV", "", "src/pay.dds", SYSTEM_HOST_ALT},
      {"<DEVSRV>pay", "DEVSRV", "", "pay", SYSTEM_HOST_ALT},
      {"<DEVSRV>/tmp/MYLIB/QDDSSRC(PAY)", "DEVSRV", "", "/tmp/MYLIB/QDDSSRC(PAY)", SYSTEM_HOST_ALT},
      {"", "", "", "", SYSTEM_NONE},
  };
  for (const SpecCase& c : cases) {
    SCOPED_TRACE(c.spec);
    char host[FG_HOST_LEN], part[FG_PART_LEN], name[FG_NAME_LEN];
    System_ kind = SYSTEM_HOST_ALT;
    ParseFileSpec(c.spec, host, part, name, &kind);
    EXPECT_STREQ(host, c.host);
    EXPECT_STREQ(part, c.part);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(FormGlobals, OutputsAreCutToTheirBuffers) {
  const std::string spec = "<" + std::string(40, 'H') + ">" + std::string(20, 'L') + "/" + std::string(300, 'n') + "(MBR)";
  char host[FG_HOST_LEN], part[FG_PART_LEN], name[FG_NAME_LEN];
  System_ kind;
  ParseFileSpec(spec.c_str(), host, part, name, &kind);
  EXPECT_EQ(std::string(host).size(), FG_HOST_LEN - 1u);
  EXPECT_EQ(std::string(part).size(), FG_PART_LEN - 1u);
  EXPECT_EQ(std::string(name).size(), FG_NAME_LEN - 1u);
}

TEST(FormGlobals, PrefixedSourceFiles) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("formglobals-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* content;
    int prefixed;
  };
  const Case cases[] = {
      {"000100240101     A          R REC\r\n000200240101\n\n", 1},
      {"     A          R REC\n", 0},
      {"000100240101     A\n0002002401\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string file = (dir / "src.dds").string();
    std::ofstream(file, std::ios::binary) << c.content;
    EXPECT_EQ(isLocalSourceFilePrefixed(file.c_str()), c.prefixed);
  }
  EXPECT_EQ(isLocalSourceFilePrefixed((dir / "missing").c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST(FormGlobals, TextHelpers) {
  char alias[FG_HOST_LEN] = "old";
  GetDefaultAlias(alias);
  EXPECT_STREQ(alias, "");
  {
    testsupport::ScopedEnv off("OSTRIN_DBCS");
    EXPECT_EQ(QryDBCSVer(), 0);
    testsupport::ScopedEnv zero("OSTRIN_DBCS", "0");
    EXPECT_EQ(QryDBCSVer(), 0);
    testsupport::ScopedEnv on("OSTRIN_DBCS", "1");
    EXPECT_NE(QryDBCSVer(), 0);
  }
  char db[16];
  SB2DB("ab", db, 1);
  EXPECT_EQ(std::string(db), std::string("\x1e\x42" "a\x42" "b\x1f"));
  EXPECT_TRUE(IsAllDBCS(db));
  char sb[16];
  DB2SB("\x1e" "ab\x1f", sb);
  EXPECT_STREQ(sb, "ab");
  DB2SB(db, sb);  // the single-byte form of SB2DB's result is the text again
  EXPECT_STREQ(sb, "ab");
  char text[16] = "abc";
  PadDBCS(text, 6, '.');
  EXPECT_STREQ(text, "abc...");
  TruncString(text, 2);
  EXPECT_STREQ(text, "ab");
  char mixed[16] = "x\x1e" "ABCD\x1f";
  TruncNoShfStr(mixed, 4);
  EXPECT_EQ(std::string(mixed), std::string("x\x1e" "A\x1f"));
}

}  // namespace
