// The column settings of the details view: the stored lists, the dialog's
// moves and buttons, what it writes and the commands it sends, the one
// dialog at a time, and the window's columns in the stored order.
#include "workbench/projectdesk/columndialog.h"

#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "platform/classlib/gui/iheadless.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/projectdesk/projectwindow.h"

namespace {

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

class ColumnDialogTest : public ::testing::Test {
protected:
  std::unique_ptr<ColumnDialog> open() {
    return std::make_unique<ColumnDialog>(nullptr, [this](unsigned long id) {
      sent_.push_back(id);
      // The settings are written between the two commands.
      if (id == kCmdColumnsShow) seenAtShow_ = ColumnSettings().showing().str();
    });
  }
  static bool stored() {
    MerrowProfile profile("Application settings");
    return profile.containsKeyName("Column_Settings.Showing", "Merrow Project");
  }

  testsupport::UserDirs dirs_{"columns"};
  // The project window starts the communication daemon; it ends with the test.
  hosttest::DaemonStop stopDaemon_;
  std::vector<unsigned long> sent_;
  std::string seenAtShow_;
};

TEST_F(ColumnDialogTest, WithoutStoredSettingsEveryColumnIsShownAndOkWritesNothing) {
  EXPECT_EQ(ColumnSettings().position(0), 1);
  EXPECT_EQ(ColumnSettings().position(12), 13);
  auto dialog = open();
  EXPECT_EQ(dialog->shownColumns(), range(0, 12));
  EXPECT_TRUE(dialog->hiddenColumns().empty());
  for (unsigned long id : {ColumnDialog::kShow, ColumnDialog::kHide, ColumnDialog::kMoveUp, ColumnDialog::kMoveDown,
                           ColumnDialog::kApply})
    EXPECT_FALSE(dialog->isButtonEnabled(id)) << id;
  // Help shows the dialog's own panel of the organizer's help.
  EXPECT_EQ(dialog->shownHelpPanel(), 0u);
  dialog->command(ColumnDialog::kHelp);
  EXPECT_EQ(dialog->shownHelpPanel(), 20810u);
  dialog->command(ColumnDialog::kOk);
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(stored());
}

TEST_F(ColumnDialogTest, HiddenColumnsComeBackAtTheEndAndApplyFollowsTheDifference) {
  auto dialog = open();
  dialog->selectEntries(true, {3, 5});
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kHide));
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kMoveUp)) << "two entries selected";
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kMoveDown));
  dialog->command(ColumnDialog::kHide);
  EXPECT_EQ(dialog->hiddenColumns(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kApply));
  EXPECT_EQ(ColumnSettings().position(3), 4) << "nothing written before apply";

  dialog->selectEntries(false, {0, 1});
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kShow));
  dialog->command(ColumnDialog::kShow);
  std::vector<int> expected = {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 3, 5};
  EXPECT_EQ(dialog->shownColumns(), expected);
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kApply));

  // Apply writes and tells the window around the write; cancel keeps it.
  dialog->command(ColumnDialog::kApply);
  EXPECT_EQ(sent_, (std::vector<unsigned long>{kCmdColumnsHide, kCmdColumnsShow}));
  EXPECT_EQ(seenAtShow_, "0 1 2 4 6 7 8 9 10 11 12 3 5 ");
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kApply));
  dialog->command(ColumnDialog::kCancel);
  EXPECT_EQ(ColumnSettings().showing().str(), "0 1 2 4 6 7 8 9 10 11 12 3 5 ");
  EXPECT_EQ(ColumnSettings().position(5), 13);

  // Defaults differ from what is stored now: apply is offered.
  dialog.reset();
  dialog = open();
  EXPECT_EQ(dialog->shownColumns(), expected);
  dialog->command(ColumnDialog::kDefaults);
  EXPECT_EQ(dialog->shownColumns(), range(0, 12));
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kApply));
}

TEST_F(ColumnDialogTest, TheNameColumnStaysFirst) {
  auto dialog = open();
  const unsigned long listButtons[] = {ColumnDialog::kShow, ColumnDialog::kHide, ColumnDialog::kMoveUp,
                                       ColumnDialog::kMoveDown};
  for (const std::vector<int>& chosen : {std::vector<int>{0}, std::vector<int>{0, 4}}) {
    dialog->selectEntries(true, chosen);
    for (unsigned long id : listButtons) EXPECT_FALSE(dialog->isButtonEnabled(id)) << id;
    EXPECT_EQ(dialog->infoText(), "The name column is always shown first.");
  }
  // The entry under the name cannot move up; the last one cannot move down.
  dialog->selectEntries(true, {1});
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kMoveUp));
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kMoveDown));
  EXPECT_EQ(dialog->infoText(), "");
  dialog->selectEntries(true, {12});
  EXPECT_TRUE(dialog->isButtonEnabled(ColumnDialog::kMoveUp));
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kMoveDown));
  dialog->command(ColumnDialog::kMoveUp);
  dialog->command(ColumnDialog::kMoveUp);
  EXPECT_EQ(dialog->shownColumns(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 11}));
  // Moving back to where it was leaves nothing to apply.
  dialog->command(ColumnDialog::kMoveDown);
  dialog->command(ColumnDialog::kMoveDown);
  EXPECT_EQ(dialog->shownColumns(), range(0, 12));
  EXPECT_FALSE(dialog->isButtonEnabled(ColumnDialog::kApply));
}

TEST_F(ColumnDialogTest, StoredListsAreReadAsFarAsTheyMakeSense) {
  MerrowProfile("Application settings")
      .addOrReplaceElementWithKey("Column_Settings.Showing", IString("3 x 0 3 99 8 "), "Merrow Project");
  MerrowProfile("Application settings")
      .addOrReplaceElementWithKey("Column_Settings.Hidden", IString("8 10 "), "Merrow Project");
  // The stored text is what position reads: a word that is no number is 0.
  EXPECT_EQ(ColumnSettings().position(0), 2);
  auto dialog = open();
  EXPECT_EQ(dialog->shownColumns(), (std::vector<int>{0, 3, 8}));
  EXPECT_EQ(dialog->hiddenColumns(), (std::vector<int>{10}));
}

TEST_F(ColumnDialogTest, OneDialogAtATime) {
  auto first = open();
  const uint32_t handle = first->handle().asUnsigned();
  try {
    auto second = open();
    ADD_FAILURE() << "a second dialog opened";
  } catch (const ColumnDialog::ProcessInfo& info) {
    EXPECT_EQ(info.window, handle);
  }
  first.reset();
  EXPECT_NO_THROW(open());
}

TEST_F(ColumnDialogTest, TheWindowShowsItsColumnsInTheStoredOrder) {
  ProjectWindow window(IString(dirs_.path().string()), IString(dirs_.path().string()));
  // Without listings: the name, location, type and description; the date
  // once the project's option asks for it.
  EXPECT_EQ(window.shownColumnHeadings(), (std::vector<std::string>{"Name", "Location", "Type", "Description"}));
  window.options().SHOWDATE = 1;
  window.showDateColumn(true);
  EXPECT_EQ(window.shownColumnHeadings(),
            (std::vector<std::string>{"Name", "Location", "Type", "Last changed", "Description"}));
  const std::filesystem::path png = dirs_.path() / "projectdesk-columns.png";
  // The dialog takes the window's dialog font.
  window.setDialogFont(IFont("Monospace", 17));
  setModalAnswer([&png](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ColumnDialog&>(frame);
    EXPECT_EQ(dialog.font().pointSize(), 17u);
    dialog.selectEntries(true, {3});  // the type column
    dialog.command(ColumnDialog::kHide);
    dialog.selectEntries(false, {0});
    EXPECT_TRUE(saveWindowAsPng(dialog, png.string().c_str()));
    dialog.selectEntries(true, {9});  // description, below last changed
    dialog.command(ColumnDialog::kMoveUp);
    dialog.command(ColumnDialog::kMoveUp);
    dialog.command(ColumnDialog::kOk);
  });
  ASSERT_TRUE(window.command(kCmdColumnSettings));
  setModalAnswer(nullptr);
  if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(window.shownColumnHeadings(), (std::vector<std::string>{"Name", "Location", "Description", "Last changed"}));
  // A new window reads the same settings.
  ProjectWindow again(IString(dirs_.path().string()), IString(dirs_.path().string()));
  again.options().SHOWDATE = 1;
  again.showDateColumn(true);
  EXPECT_EQ(again.shownColumnHeadings(), (std::vector<std::string>{"Name", "Location", "Description", "Last changed"}));
}

}  // namespace
