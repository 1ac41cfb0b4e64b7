// The host prompt of an action's command against the stand-in host over
// the channel path: a command without a prompter of its own comes back as
// the host prompted it; one with a prompter shows it, and the command the
// user completed comes back without running.
#include <gtest/gtest.h>

#include <unistd.h>

#include "comm/hostquery/tests/channelhost.h"
#include "standins/host/hostprograms.h"
#include "workbench/actioneditor/tests/editorfixture.h"

namespace fs = std::filesystem;
using namespace editortest;

namespace {

const std::string kServerName = "AP" + std::to_string(::getpid() % 100000);

// One transport server and stand-in host for the suite.
class ChannelHostTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { host_ = new hqtest::ChannelHost("actprompt", kServerName); }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  static hqtest::ChannelHost* host_;
};
hqtest::ChannelHost* ChannelHostTest::host_ = nullptr;

using ActionsEditorPrompt = EditorFixture<ChannelHostTest>;

TEST_F(ActionsEditorPrompt, TheCommandComesBackAsTheHostPromptedIt) {
  ActionsPage& members = turnTo(3);
  members.container().setCursor(find(members, "Display"));
  struct Case {
    const char* typed;
    std::string expected;
    bool prompter;  // the request layer shows the command's own prompter
  };
  const Case cases[] = {
      // Each line end and tab becomes a blank; the host gives it back
      // upper-cased.
      {"dsppfm file(mylib/qrpglesrc)\n\tmbr(pay)", "DSPPFM FILE(MYLIB/QRPGLESRC)  MBR(PAY)", false},
      {"crtlib teamlib", "CRTLIB LIB(teamlib)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    bool shown = false;
    std::string after, info;
    int status = -1;
    setModalAnswer([&](IFrameWindow& frame) {
      if (auto* dialog = dynamic_cast<ActionEditDialog*>(&frame)) {
        dialog->commandField().setText(c.typed);
        dialog->dialogCommand(aeid::kPromptHost);
        status = dialog->lastPromptStatus();
        after = dialog->commandField().text().c_str();
        info = dialog->infoArea().inactiveText().c_str();
        dialog->dialogCommand(aeid::kCancel);
        return;
      }
      if (frame.windowWithId(1) && dynamic_cast<IPushButton*>(frame.windowWithId(1))) {
        // The command's prompter: looked at, then accepted as filled.
        shown = true;
        EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-prompt.png"))));
        dynamic_cast<IPushButton*>(frame.windowWithId(1))->click();
      }
    });
    members.pageCommand(aeid::kChange);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(after, c.expected);
    EXPECT_EQ(info, " ");
    EXPECT_EQ(shown, c.prompter);
  }
  // Prompted only: nothing ran on the host.
  EXPECT_FALSE(fs::exists(host_->library().root() / "TEAMLIB"));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(window_->isChanged());
}

}  // namespace
