// The support-information applet as a user starts it, from the staged
// program, driven by a UI script: on a fresh account of a tree that carries
// no installation its error box, answered by its button; once the product's
// keys are in the account's own registry, its report, Copy and OK. (The
// staged tree's own installation: tools/installation/tests.)
#include <gtest/gtest.h>

#include "platform/testsupport/scriptrun.h"
#include "platform/win/registry.h"
#include "tools/supportinfo/supportinfo.h"

namespace fs = std::filesystem;

namespace {

TEST(SupportInfoRoad, AFreshAccountGetsItsErrorBoxAndAnInstalledOneItsReport) {
  testsupport::FreshAccount account("supportinfo-road");
  const std::string program = (fs::path(STAGE_DIR) / "bin" / "supportinfo").string();
  const std::string box = (account.work() / "notinstalled.png").string();
  testsupport::ScriptStart bare = account.start(program);
  bare.environment.push_back({"OSTRIN_MACHINE_STORE", ""});
  const testsupport::ScriptRun fresh = testsupport::runScript(bare,
                                                              "expect is not installed.\n"
                                                              "shot " + box + "\n"
                                                              "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(fresh, 1), "");
  testsupport::keepPicture(box, TEST_OUTPUT_DIR, "road-supportinfo-notinstalled.png");

  {
    // What the installation writes, into the account's own registry.
    testsupport::ScopedEnv config("OSTRIN_CONFIG_DIR", (account.home() / ".config" / "ostrin").string());
    plat::RegKey product = plat::RegKey::create(plat::RegRoot::LocalMachine, supportinfo::kProductKey);
    product.setValue("VRM", std::string("V5R1M0"));
    product.setValue("HexloDirectory", std::string("/opt/ostrin"));
    plat::RegKey::create(plat::RegRoot::LocalMachine, std::string(supportinfo::kComponentsKey) + "Merrow - Designer")
        .setValue("ServicePackLevel", std::string("SF00123"));
  }
  const std::string report = (account.work() / "report.png").string();
  testsupport::ScriptStart own = account.start(program);
  own.environment.push_back({"OSTRIN_MACHINE_STORE", ""});
  const testsupport::ScriptRun installed = testsupport::runScript(own,
                                                                  "expect Version: V5R1M0\n"
                                                                  "expect SF00123\n"
                                                                  "shot " + report + "\n"
                                                                  "click Copy\n"
                                                                  "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(installed, 0), "");
  testsupport::keepPicture(report, TEST_OUTPUT_DIR, "road-supportinfo-report.png");
}

}  // namespace
