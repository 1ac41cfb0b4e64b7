// The actions editor against the stand-in host: a team's set of actions
// members (long commands continued behind "+") imported through the window,
// taken in part, merged into the loaded files and read back; the host
// prompt of a command where no host can prompt it.
#include <gtest/gtest.h>

#include "standins/host/tests/servedhost.h"
#include "workbench/actioneditor/tests/editorfixture.h"
#include "workbench/actioneditor/transfer.h"
#include "workbench/listdialogs/openhelper.h"

namespace fs = std::filesystem;
using namespace editortest;

namespace {

constexpr const char* kServer = "ACTHOST";

class ActionsEditorOnHost : public EditorFixture<hosttest::ServedHostTest> {
protected:
  ActionsEditorOnHost() : EditorFixture(kServer, "actions-window-host") {}
  // The team's set as members of MYLIB/QWACSRC, records of 80 characters.
  void putTeamSet() {
    const fs::path team = writeTeamSet(dir_ / "team");
    for (const char* file : actioneditor::kActionFileSet) {
      ASSERT_TRUE(actioneditor::convertRecordFile(team / file, dir_ / "records.txt", 80,
                                                  actioneditor::RecordDirection::toHost));
      std::vector<hostsim::MemberLine> lines;
      std::istringstream records(readAll(dir_ / "records.txt"));
      for (std::string record; std::getline(records, record);) lines.push_back({"000000", "261201", record});
      library_.putMember("MYLIB", "QWACSRC", actioneditor::baseName(file), {"WAC", "Team actions", 92}, lines);
    }
    fs::remove(dir_ / "records.txt");
  }
};

TEST_F(ActionsEditorOnHost, AHostSetIsImportedInPartMergedAndReadBack) {
  putTeamSet();
  // The added action's command is longer than a record: it is continued.
  const auto records = library_.readMember("MYLIB", "QWACSRC", "ZOLACTFM");
  ASSERT_TRUE(records);
  EXPECT_TRUE(std::any_of(records->begin(), records->end(),
                          [](const hostsim::MemberLine& l) { return l.text.size() == 80 && l.text.back() == '+'; }));
  const std::string selection = std::string("<") + kServer + ">MYLIB/QWACSRC";
  setModalAnswer([&](IFrameWindow& frame) {
    if (answerSelection(frame, selection)) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    ImportCloser closer{import};
    // The shipped project actions: nothing new.
    ASSERT_EQ(import.page(0).container().items().size(), 1u);
    EXPECT_TRUE(import.page(0).container().items()[0]->isPlaceholder());
    import.notebook().turnToPage(2);
    ImportPage& members = import.page(2);
    EXPECT_EQ(std::string(members.sourceLabel().text().c_str()), selection + "(ZOLACTFM)");
    ASSERT_EQ(itemNames(members), (std::vector<std::string>{"Display", "Team build"}));
    // The long command came back as one line.
    EXPECT_EQ(std::string(findItem(members, "Team build")->action().getCommand().c_str()), kTeamBuildCommand);
    // Display clashes with the user's own: the team's version is taken.
    EXPECT_EQ(findItem(members, "Display")->iconId(), importid::kClashIcon);
    // The types are left.
    import.notebook().turnToPage(7);
    import.page(7).pageCommand(importid::kLeave);
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-import-host.png"))));
    import.windowCommand(importid::kOk);
  });
  const std::string typesBefore = readAll(dir_ / "ZOLTYPES.WAC");
  window_->button(aeid::kImport).click();
  drain();
  EXPECT_EQ(status(), "2 items were imported.");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(readAll(dir_ / "ZOLTYPES.WAC"), typesBefore);
  EXPECT_TRUE(readAll(dir_ / "tmp" / "WPJIMPORT.LOG").empty());
  for (const char* file : {"ZOLACTFM.TMP", "ZOLACTFM.WAC"}) EXPECT_FALSE(fs::exists(dir_ / "tmp" / file)) << file;

  // Changed on the page and saved, then read by a new editor.
  ActionsPage& members = turnTo(3);
  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(std::string(display->comment.c_str()), "Show the records on the team's terminal");
  EXPECT_EQ(display->changed, 1);
  EXPECT_EQ(display->shipped, 1);
  members.container().setCursor(find(members, "Edit"));
  members.pageCommand(aeid::kDelete);
  EXPECT_EQ(window_->saveAll(), 1);
  window_.reset();
  open();
  ActionsPage& again = turnTo(3);
  EXPECT_EQ(find(again, "Edit"), nullptr);
  ASSERT_NE(find(again, "Team build"), nullptr);
  EXPECT_EQ(std::string(find(again, "Team build")->command.c_str()), kTeamBuildCommand);
}

// A daemon server cannot prompt, and no other host is there to: nothing is
// sent and the command stays as typed.
TEST_F(ActionsEditorOnHost, APromptWithNoHostToPromptOnLeavesTheCommand) {
  // The server is connected, so that it is the default host.
  ASSERT_EQ(NylConnectXCB(kServer), 0);
  ActionsPage& members = turnTo(3);
  members.container().setCursor(find(members, "Display"));
  int status = -1;
  std::string after, info;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* dialog = dynamic_cast<ActionEditDialog*>(&frame);
    if (!dialog) return;  // the progress window closes itself
    EXPECT_TRUE(dialog->button(aeid::kPromptHost).isEnabled());
    EXPECT_FALSE(dialog->button(aeid::kBrowse).isEnabled());
    dialog->dialogCommand(aeid::kPromptHost);
    status = dialog->lastPromptStatus();
    after = dialog->commandField().text().c_str();
    info = dialog->infoArea().inactiveText().c_str();
    dialog->dialogCommand(aeid::kCancel);
  });
  members.pageCommand(aeid::kChange);
  EXPECT_EQ(status, 1006);
  EXPECT_EQ(after, "DSPPFM FILE(&L/&F) MBR(&N)");
  EXPECT_EQ(info, "The command could not be prompted on the host.");
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
