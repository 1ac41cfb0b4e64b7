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

}  // namespace
