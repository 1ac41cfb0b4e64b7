// /COPY members of a run on a host system, read from the stand-in host over
// the server path: the communication daemon (started on demand), the
// stand-in's sign-on and command servers and its host file system in a
// temporary folder.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
