#include "platform/cpic/tptable.h"

#include "cpictestutil.h"
#include "platform/win/error.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTable, LinesGiveNameLibraryEntryAndArguments) {
  const auto table = cpic::parseProgramTable(
      "# comment\n\n  LINKPIPEALT  linkpipealt CCL62MAIN   # trailing comment\r\n"
      "ECHO\t/tmp/libx.so\tMAIN /D -b\n",
      "t.conf");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, "LINKPIPEALT");
  EXPECT_EQ(table[0].library, "linkpipealt");
  EXPECT_EQ(table[0].entry, "CCL62MAIN");
  EXPECT_TRUE(table[0].arguments.empty());
  EXPECT_EQ(table[1].library, "/tmp/libx.so");
  EXPECT_EQ(table[1].arguments, (std::vector<std::string>{"/D", "-b"}));
}

TEST(ProgramTable, BadLineIsReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"A lib ENTRY\nB lib\n", "t.conf:2:"},
      {"\n\nONLYNAME\n", "t.conf:3:"},
      {"A234567890123456789012345678901234567890123456789012345678901234X lib E\n", "t.conf:1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error =
        testsupport::errorOf<plat::Error>([&] { cpic::parseProgramTable(c.text, "t.conf"); });
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
  }
}

TEST(ProgramTable, ConfigurationTableComesBeforeTheInstalledOne) {
  cpictest::TempEnvironment env("ZOLCACK mycallback MYENTRY x\n");
  auto own = cpic::findTransactionProgram("ZOLCACK");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->library, "mycallback");
  EXPECT_EQ(own->arguments, std::vector<std::string>{"x"});
  // The installed table knows the transport server.
  auto installed = cpic::findTransactionProgram("LINKPIPEALT");
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->library, "linkpipealt");
  EXPECT_EQ(installed->entry, "CCL62MAIN");
  EXPECT_FALSE(cpic::findTransactionProgram("linkpipealt"));  // names match exactly
}

}  // namespace
