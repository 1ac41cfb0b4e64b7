// The server-management dialog as a user opens it: "merrowsrv SERVERS" on a
// fresh account. A server typed and applied is listed as configured and
// written to the settings file's server list.
#include <gtest/gtest.h>

#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

TEST(ServerListRoad, OpensTheListAndSavesATypedServer) {
  const testsupport::FreshAccount account{"serverlist-road"};
  testsupport::ScriptStart start = account.start(MERROWSRV, {"SERVERS"});
  start.timeoutSeconds = 60;
  const testsupport::ScriptRun run = testsupport::runScript(
      start,
      "expect Host Servers\n"
      "type devhost\nclick Apply\nkey F4\nexpect LOCAL       LOCAL\nexpect DEVHOST     CONFIGURED\nkey Escape\n"
      "shot " + std::string(PICTURES_DIR) + "/serverlist-road.png\n"
      "click OK\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The settings file's server list is kept in the account's registry: the
  // entry names the server and carries the configured host type.
  const std::string registry =
      testsupport::readFile(account.home() / ".config" / "ostrin" / "registry" / "current-user.reg");
  EXPECT_NE(registry.find("\"DEVHOST\" = string"), std::string::npos) << registry;
  EXPECT_NE(registry.find("DEVHOST\\x00\\x00CONFIGURED"), std::string::npos) << registry;
}

// A listed name typed again selects its line, so Remove is offered; after
// the removal the entry field names nothing and OK writes no server.
TEST(ServerListRoad, RemovesATypedServerAndOkWritesNothing) {
  const testsupport::FreshAccount account{"serverlist-remove"};
  const auto play = [&](const std::string& script) {
    testsupport::ScriptStart start = account.start(MERROWSRV, {"SERVERS"});
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, script);
  };
  const testsupport::ScriptRun saved = play("expect Host Servers\ntype srv1\nclick Apply\nclick Cancel\n");
  ASSERT_EQ(testsupport::scriptProblems(saved, 0), "") << saved.err << saved.out;
  const testsupport::ScriptRun removed = play(
      "expect Host Servers\ntype srv1\nclick Remove\nexpect MERROW ZOL2117W\nclick Yes\n"
      "expect-not LOCAL       LOCAL\n"
      "shot " + std::string(PICTURES_DIR) + "/serverlist-removed.png\n"
      "click OK\n");
  ASSERT_EQ(testsupport::scriptProblems(removed, 0), "") << removed.err << removed.out;
  const std::string registry =
      testsupport::readFile(account.home() / ".config" / "ostrin" / "registry" / "current-user.reg");
  EXPECT_EQ(registry.find("\"SRV1\" = string"), std::string::npos) << registry;
  EXPECT_EQ(registry.find("\"LOCAL\" = string"), std::string::npos) << registry;
}

}  // namespace
