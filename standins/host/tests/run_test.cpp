#include "platform/cpic/tests/cpictestutil.h"
#include "standins/host/hostsim.h"
#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Per-test configuration and run-time directories with the echo program of
// the CPI-C tests registered as ECHOTP.
class HostRun : public ::testing::Test {
protected:
  std::filesystem::path writeScript(const std::string& text) {
    const auto file = env_.path() / "session.txt";
    std::ofstream(file) << text;
    return file;
  }

  cpictest::TempEnvironment env_{std::string("ECHOTP ") + TEST_TP_LIBRARY + " ECHOMAIN\n"};
};

// The echo program's commands are ASCII words: "END" ends the conversation
// with its echo, "ABEND" ends it abnormally, "DIE" ends the process, "SLOW"
// waits a second before the echo.
const std::string kEnd = "hex \"454E44\"";
const std::string kAbend = "hex \"4142454E44\"";
const std::string kDie = "hex \"444945\"";
const std::string kSlow = "hex \"534C4F57\"";

const std::string kEchoSession =
    "# the echo program answers what it got once it has the turn\n"
    "allocate ECHOTP\n"
    "send \"HELLO\"\n"
    "reply u16 37 \"WORLD\":8\n"
    "expect \"HELLO\"\n"
    "expect u16 37 \"WORLD   \"\n"
    "reply " + kEnd + "\n"
    "expect " + kEnd + "\n"
    "expect ended\n"
    "wait 0\n";

TEST_F(HostRun, ScriptConversesWithAStartedProgram) {
  const auto result = hostsim::runScript(hostsim::parseScript(kEchoSession, "echo"));
  EXPECT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.transcript.size(), 9u);
  EXPECT_EQ(result.transcript[3], "received 5 bytes C8C5D3D3D6 \"HELLO\"");
  EXPECT_EQ(result.transcript[8], "program ended with 0");
}

TEST_F(HostRun, FirstStepThatGoesOtherwiseStopsTheRunWithItsLine) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"allocate ECHOTP\nreply \"ABC\"\nexpect \"ABD\"\n",
       "s:3: expected 3 bytes C1C2C4 \"ABD\", got 3 bytes C1C2C3 \"ABC\""},
      {"allocate ECHOTP\nreply \"ABC\"\nexpect ended\n",
       "s:3: expected the end of the conversation, got a record 3 bytes C1C2C3 \"ABC\""},
      {"allocate ECHOTP\nreply \"ABC\"\nsend \"X\"\n", "s:3: the workstation has the turn: cannot send"},
      {"timeout 200\nallocate ECHOTP\nreply " + kSlow + "\nexpect any\n",
       "s:4: expected a record, got nothing in time"},
      {"allocate ECHOTP\nreply " + kDie + "\nexpect any\n",
       "s:3: expected a record, got an abnormal end of the conversation"},
      {"allocate NOSUCHTP\n", "s:1: cannot allocate a conversation to NOSUCHTP: CPI-C return code 9"},
      {"allocate ECHOTP\nreply " + kAbend + "\nexpect abend\nwait 0\n", "s:4: the program ended with 3, expected 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto result = hostsim::runScript(hostsim::parseScript(c.script, "s"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(HostRun, HandshakeRecordGoesOutWholeWithTheTurn) {
  hostsim::Handshake h;
  h.server = "DEVSRV";
  h.version = 510;
  h.job = "123456/QUSER/QZDASOINIT";
  const std::string record = hostsim::encodeHandshake(h);
  hostsim::HostConversation host;
  host.allocate("ECHOTP");
  EXPECT_GT(host.programPid(), 0);
  host.send(record, true);
  const auto in = host.receive(milliseconds(10000));
  EXPECT_EQ(in.kind, hostsim::HostConversation::Incoming::Record);
  EXPECT_TRUE(in.turn);
  EXPECT_TRUE(in.data == record);
  host.deallocate();
  EXPECT_EQ(host.waitProgram(milliseconds(10000)), 0);
}

TEST_F(HostRun, HoststubProgramRunsAScriptFileAndReportsTheOutcome) {
  struct Case {
    std::string script;
    int exitCode;
    std::string error;
  };
  const Case cases[] = {
      {kEchoSession, 0, ""},
      {"allocate ECHOTP\nreply \"A\"\nexpect \"B\"\n", 1, ":3: expected 1 bytes C2 \"B\", got 1 bytes C1 \"A\""},
      {"allocate\n", 2, ":1: expected the transaction program name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto file = writeScript(c.script);
    plat::ProcessOptions options;
    options.redirectError = true;
    auto p = plat::Process::start(HOSTSTUB_PROGRAM, {file.string()}, options);
    const std::string err = p.error().readAll();
    EXPECT_EQ(p.wait(milliseconds(30000)), c.exitCode) << err;
    if (!c.error.empty()) {
      EXPECT_NE(err.find(file.string() + c.error), std::string::npos) << err;
    }
  }
}

// The command line as its reference page gives it: help on stdout, and every wrong
// line one message naming the program on stderr and the usage line, status
// 2, no script run.
TEST_F(HostRun, HoststubCommandLineHelpAndUsageErrors) {
  const std::string script = writeScript(kEchoSession).string();
  const std::string kUsageLine = "usage: hoststub [--lu NAME] [--verbose] SCRIPT\n";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // the start of stdout
    std::string err;  // the whole of stderr
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: hoststub [--lu NAME] [--verbose] SCRIPT\n", ""},
      {{"-h"}, 0, "usage: hoststub [--lu NAME] [--verbose] SCRIPT\n", ""},
      {{}, 2, "", "hoststub: no script named\n" + kUsageLine},
      {{"-x", script}, 2, "", "hoststub: unknown option -x\n" + kUsageLine},
      {{script, "--lu"}, 2, "", "hoststub: --lu needs a name\n" + kUsageLine},
      {{script, script}, 2, "", "hoststub: one script only: " + script + "\n" + kUsageLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    plat::ProcessOptions options;
    options.redirectOutput = true;
    options.redirectError = true;
    auto p = plat::Process::start(HOSTSTUB_PROGRAM, c.args, options);
    const std::string out = p.output().readAll();
    const std::string err = p.error().readAll();
    EXPECT_EQ(p.wait(milliseconds(30000)), c.exitCode) << err;
    EXPECT_EQ(out.substr(0, c.out.size()), c.out);
    if (c.out.empty()) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
