// The actions editor as a user walks it, from the staged program on a fresh
// account, driven by a UI script: a new action of the host members' level
// made in the edit dialog and saved into the user's actions file.
#include <gtest/gtest.h>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

TEST(ActionsEditorRoad, ANewHostMemberActionIsCreatedAndSaved) {
  testsupport::FreshAccount account("actioneditor-road");
  const std::string shot = (account.work() / "action.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string()),
      "expect Actions Editor\n"
      "click Host members\n"
      "click New...\n"
      "expect Create Host Member Action\n"
      "type Compile road\n"
      "key Tab\n"
      "type Made on the road\n"
      "key Tab\n"
      "type CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F)\n"
      "shot " + shot + "\n"
      "click Create\n"
      "expect Compile road\n"
      "shot " + (account.work() / "actions.png").string() + "\n"
      "click OK\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-actioneditor-new.png");
  testsupport::keepPicture(account.work() / "actions.png", TEST_OUTPUT_DIR, "road-actioneditor-saved.png");
  // The host members' actions file of the account's configuration folder.
  const std::string saved = testsupport::readFile(account.home() / ".config" / "ostrin" / "ZOLACTFM.WAC");
  EXPECT_NE(saved.find("ACTION_NAME: Compile road\nACTION_CMD:  CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F)\n"
                       "ACTION_CMT:  Made on the road\n"),
            std::string::npos)
      << saved;
}


TEST(ActionsEditorRoad, HelpOnTheCommandLineShowsTheWindowsHelpPanel) {
  testsupport::FreshAccount account("actions-help-road");
  const fs::path shot = account.work() / "help.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.start((fs::path(STAGE_DIR) / "bin" / "actioneditor").string(), {"/HELP"}),
      "expect The actions editor\n"
      "shot " + shot.string() + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-actions-help.png");
}

}  // namespace
