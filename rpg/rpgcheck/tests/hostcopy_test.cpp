// /COPY members of a run on a host system, read from the stand-in host over
// the server path: the communication daemon (started on demand), the
// stand-in's sign-on and command servers and its host file system in a
// temporary folder.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::kHostServer;

using rpgtest::copy_line;

class HostCopyMembers : public rpgtest::host_server_fixture {};

TEST_F(HostCopyMembers, AMemberOnTheHostIsReadAndAMissingOneIsReported) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PROTOS", "RPGLE",
                         text_of({rpgtest::kDefinitionLine, cols({{6, "D"}, {7, "Other"}, {24, "S"}, {39, "5"},
                                                                  {40, "A"}})}));
  // After the inner member, a definition follows the calculation in OUTER.
  library_.putMemberText("MYLIB", "QRPGLESRC", "OUTER",
                         "RPGLE", text_of({copy_line("PROTOS"), rpgtest::kCalcLine, rpgtest::kDefinitionLine}));
  struct Case {
    const char* name;
    std::vector<std::string> main;
    briefs expected;
  };
  const Case cases[] = {
      // Definitions from the member come before the calculations: nothing
      // to report.
      {"library list", {copy_line("QRPGLESRC,PROTOS"), rpgtest::kCalcLine}, {}},
      {"named library", {copy_line("MYLIB/QRPGLESRC,PROTOS"), rpgtest::kCalcLine}, {}},
      // Read after a calculation, each member line is out of order, in file 2.
      {"records in order",
       {rpgtest::kCalcLine, copy_line("PROTOS")},
       {"RNF0257@2/1:6", "RNF0257@2/2:6"}},
      // A member that copies another goes on after the inner one ended.
      {"nested members",
       {copy_line("QRPGLESRC,OUTER"), rpgtest::kCalcLine},
       {"RNF0257@2/3:6"}},
      {"missing member", {copy_line("QRPGLESRC,NONE"), rpgtest::kCalcLine}, {"RNF0273@1:13"}},
      {"missing file", {copy_line("MYLIB/NOFILE,PROTOS"), rpgtest::kCalcLine}, {"RNF0273@1:13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", c.main);
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    EXPECT_EQ(outcome.brief(), c.expected) << outcome.events;
  }
}

TEST_F(HostCopyMembers, AMemberMayNotCopyItself) {
  // The main source is named as the host member it stands for.
  rpgtest::fixture_dir d;
  d.write("MYLIB/QRPGLESRC(MAIN)", {copy_line("MYLIB/QRPGLESRC,MAIN"), rpgtest::kCalcLine});
  library_.putMemberText("MYLIB", "QRPGLESRC", "MAIN", "RPGLE", text_of({rpgtest::kCalcLine}));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(d.path());
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  const std::string events = (d.path() / "run.EVT").string();
  rpgcheck::verify_call_block block{kHostServer, "MYLIB/QRPGLESRC(MAIN)", events.c_str(), &options};
  const int result = LScompCall(nullptr, rpgcheck::kCallRunWithoutEditor, nullptr, nullptr,
                                reinterpret_cast<void**>(&block));
  std::filesystem::current_path(before);
  rpgtest::run_outcome outcome;
  outcome.events = testsupport::readFile(events);
  outcome.read_events();
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0273@1:13"})) << outcome.events;
  EXPECT_NE(result, rpgcheck::kRunHostMissing);
}

// With *SHOWCPY the listing frames each member under its /COPY line and the
// table of members gives its last change.
TEST_F(HostCopyMembers, ShownMembersGetTheirBlockAndTheirLastChange) {
  library_.putMemberText("MYLIB", "QRPGLESRC", "PROTOS", "RPGLE", text_of({rpgtest::kDefinitionLine}));
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show ? "*SHOWCPY" : "no *SHOWCPY");
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {copy_line("PROTOS"), rpgtest::kCalcLine});
    const std::vector<std::string> lines = d.listing("main.rpgle", show, kHostServer);
    const std::regex changed(R"(\d\d/\d\d/\d\d  \d\d:\d\d:\d\d)");
    std::size_t block = lines.size(), table = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("Member . . . . . . . . . . :") == 11) block = i;
      if (lines[i].find(" PROTOS     MYLIB      QRPGLESRC  PROTOS") == 12) table = i;
    }
    ASSERT_LT(table, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::regex_match(lines[table].substr(64, 18), changed)) << lines[table];
    if (!show) {
      EXPECT_EQ(block, lines.size());
      continue;
    }
    ASSERT_LT(block + 2, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[block - 1].substr(9, 3), "*--");
    EXPECT_EQ(lines[block].substr(41, 6), "PROTOS");
    EXPECT_EQ(lines[block + 1].substr(41, 23), "MYLIB/QRPGLESRC(PROTOS)");
    EXPECT_EQ(lines[block + 2].substr(11, 11), "Last change");
    EXPECT_TRUE(std::regex_match(lines[block + 2].substr(41, 18), changed)) << lines[block + 2];
    EXPECT_EQ(lines[block + 2].substr(41, 18), lines[table].substr(64, 18));
    EXPECT_EQ(lines[block + 3].substr(9, 3), "*--");  // no text line: the member has none
    EXPECT_EQ(lines[block].substr(121, 4), "   1");
  }
}

}  // namespace
