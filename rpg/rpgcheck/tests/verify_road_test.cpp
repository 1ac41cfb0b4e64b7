// The verify command as a user meets it: the staged editor on a fresh
// account, "RPGPV" typed on its command line over a source, driven by a UI
// script. A clean source and one with only warnings say so on the editor's
// message line; one with errors lists them and says nothing there; a host
// member whose /COPY member cannot be fetched tells it in a dialog. The
// pictures stay beside the test program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

const char kCalc[] = "     C                   SETON                                        LR\n";
const char kClean[] = "The source was verified: no errors were found.";
const char kWarnings[] = "The source was verified: only informational messages and warnings were found.";

class VerifyRoad : public ::testing::Test {
protected:
  void TearDown() override {
    testsupport::runScript(account_.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
  }
  testsupport::ScriptRun verify(const std::string& file, const std::string& text, const std::string& before,
                                const std::string& after) {
    std::ofstream(account_.work() / file) << text;
    return testsupport::runScript(account_.start((kStage / "bin" / "merrowedit").string(), {file}),
                                  before + "click Command\ntype RPGPV\nkey Enter\n" + after + "quit\n");
  }
  std::string picture(const std::string& name) const { return (account_.work() / name).string(); }
  void keep(const std::string& name) const {
    testsupport::keepPicture(account_.work() / name, TEST_OUTPUT_DIR, "road-rpg-verify-" + name);
  }
  testsupport::FreshAccount account_{"rpgverify-road"};
};

TEST_F(VerifyRoad, TheOutcomeOfAVerifyShowsOnTheMessageLine) {
  struct Case {
    const char* name;
    std::string source;
    std::string shown;      // on the message line, "" for nothing
    std::string listed;     // in the error list, "" for no list to wait for
  };
  const Case cases[] = {
      {"clean", kCalc, kClean, ""},
      {"warnings", std::string("     D UNUSED          S              5  0\n") + kCalc, kWarnings, ""},
      {"errors", std::string("     C                   EVAL      XX = 1\n") + kCalc, "",
       "RNF7030E The name or indicator XX is not defined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shot = std::string(c.name) + ".png";
    std::string after = c.listed.empty() ? "" : "expect " + c.listed + "\n";
    after += c.shown.empty() ? "expect-not " + std::string(kClean) + "\nexpect-not " + kWarnings + "\n"
                             : "expect " + c.shown + "\n";
    after += "shot " + picture(shot) + "\n";
    const testsupport::ScriptRun run = verify(std::string(c.name) + ".rpgle", c.source, "", after);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(run.err.find("could not be loaded"), std::string::npos) << run.err;
    keep(shot);
  }
}

// A host member verified with no host to fetch its /COPY member from.
TEST_F(VerifyRoad, AHostMemberWhoseCopyMemberCannotBeFetchedIsToldInADialog) {
  const testsupport::ScriptRun run = verify(
      "pgm1.rpgle", std::string("     C/COPY PROTOS\n") + kCalc,
      "click Command\ntype SET NAME <SYS1>MYLIB/QRPGLESRC(PGM1)\nkey Enter\n",
      "expect ZOL0032E\n"
      "expect A /COPY member or an externally described file could not be found, so the source was not verified "
      "completely. Check the names and the connection to the host, then verify again.\n"
      "shot " + picture("missing.png") + "\n"
      "click OK\n"
      "expect-not ZOL0032E\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(run.err.find("could not be loaded"), std::string::npos) << run.err;
  keep("missing.png");
}

}  // namespace
