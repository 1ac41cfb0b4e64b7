// Checkpoint date and time texts, the checkpoint list, and the two
// checkpoint dialogs driven as a user drives them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include <QApplication>
#include <QFont>

#include "forms/formclient/checkpoints/checkpoints.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

// A source with checkpoint files in a folder of the test's own.
class FakeSource : public SourceFilex {
 public:
  void load() override {}
  void save() override {}
  void saveAs(IString) override {}
  IString name() const override { return IString("ORDINQ.dds"); }
  void setAutosave(unsigned) override {}
  void setCacheOptions(unsigned long) override {}
  // Records the name and kind instead of loading, so a test can compare the pair with the
  // checkpoint it chose in the dialog.
  void loadCheckpoint(IString name, int kind) override { loaded.emplace_back(name.str(), kind); }
  IString qryEditDesignChkPtName() override { return editDesign; }
  void removeExcessUserChkPts() override {}
  int isLocal() const override { return 1; }
  int isUntitled() const override { return 0; }
  int hasUnsavedChanges() const override { return 0; }
  void fastExit() override {}
  NodeSequencePtr listToSequence(IString) override { return NodeSequencePtr(nullptr, nullptr); }
  IString qryEventFileName() const override { return IString(); }
  int isPrefixed() const override { return 0; }
  void makeAutomaticChkPt() override {}
  void makeUserChkPt(const IString name) override { made.push_back(name.str()); }
  IString qryAutomaticChkPtName() override { return automatic; }
  // A name that is not in the map gives an empty text, as it would once removeUserChkPt has erased
  // it.
  IString qryUserChkPtFile(const IString name) override {
    auto it = user.find(name.str());
    return it == user.end() ? IString() : IString(it->second);
  }
  // The call is noted before the entry goes and nothing is filtered, so removing the same
  // checkpoint twice would show as two entries in `removed`.
  void removeUserChkPt(IString name) override {
    removed.push_back(name.str());
    user.erase(name.str());
  }
  // The map hands its names out sorted, so "Before the big move" comes before "Looping" and
  // "Lost", and a name of 60 capital Ms comes last.
  std::vector<IString> qryUserChkPtNames() override {
    std::vector<IString> names;
    for (const auto& [n, f] : user) names.emplace_back(n);
    return names;
  }
  IString qryInitialLoadChkPtName() override { return initial; }

  IString initial, editDesign, automatic;
  std::map<std::string, std::string> user;
  std::vector<std::pair<std::string, int>> loaded;
  std::vector<std::string> made, removed;
};

// Gives the file a last change at that local time.
void touch(const fs::path& file, int year, int month, int day, int hour, int minute) {
  std::ofstream(file) << "     A          R REC\n";
  std::tm t{};
  // A tm counts years from 1900 and months from 0, so 1999/03 is stored as 99 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // The last second of the minute: 09:05:59 has to read "09:05", which a text rounded to the
  // nearest minute would turn into "09:06".
  t.tm_sec = 59;
  // A negative value lets mktime work out whether summer time held on that date. A fixed 0 could
  // shift the expected hour for dates in summer.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  utimbuf times{when, when};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

class Checkpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    IApplication::current().dispatchEventsFromQueue();  // the application object, made on this (GUI) thread
    touch(dir.path() / "initial.chk", 1999, 3, 7, 9, 5);
    touch(dir.path() / "auto.chk", 2000, 1, 1, 0, 0);
    touch(dir.path() / "before.chk", 2026, 12, 31, 23, 59);
    source.initial = IString((dir.path() / "initial.chk").string());
    source.editDesign = IString((dir.path() / "gone.chk").string());  // deleted since
    source.automatic = IString((dir.path() / "auto.chk").string());
    source.user["Before the big move"] = (dir.path() / "before.chk").string();
    source.user["Lost"] = (dir.path() / "lost.chk").string();  // deleted since
    // There, but stat cannot examine it: a link to itself.
    fs::create_symlink("looping.chk", dir.path() / "looping.chk");
    // For a link to itself stat fails with a different error than for a name that does not exist.
    // This entry therefore tests the kept-and-reported case, while "Lost" tests the removed one.
    source.user["Looping"] = (dir.path() / "looping.chk").string();
  }
  // The modal answer and the application font belong to the whole process. The answers capture a
  // test's locals by reference, so one left in place would reach into a finished test.
  void TearDown() override {
    setModalAnswer(nullptr);
    QApplication::setFont(applicationFont);
  }
  // Whatever font the application gives its windows, the dialog and the
  // control with that id write in the designer's.
  static void expectDesignersFont(IFrameWindow& dialog, unsigned long id) {
    const IFont font = CommonView::defaultFont();
    // The frame itself and the control are compared in turn, since a frame with the right font
    // could still hold a control that shows the application's.
    for (IWindow* shown : {static_cast<IWindow*>(&dialog), dialog.windowWithId(id)}) {
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->font().name().str(), font.name().str());
      EXPECT_EQ(shown->font().pointSize(), font.pointSize());
    }
  }
  // A font unlike the designer's, set before a dialog is made; without it the font comparison
  // could succeed by coincidence.
  void useOtherApplicationFont() { QApplication::setFont(QFont("Monospace", 15)); }

  // Copied when the fixture is constructed, before a test body can change the application's font,
  // so TearDown has the former one to put back.
  const QFont applicationFont = QApplication::font();

  testsupport::UserDirs dir{"checkpoints"};
  FakeSource source;
};

TEST_F(Checkpoints, TheDateAndTimeOfAFileAreItsLastChangeInLocalTimeToTheMinute) {
  struct Case {
    const char* file;
    const char* text;
  } cases[] = {{"initial.chk", "1999/03/07 09:05"}, {"auto.chk", "2000/01/01 00:00"}, {"before.chk", "2026/12/31 23:59"},
               {"missing.chk", ""}};
  for (const Case& c : cases) {
    // Starts filled, so the last case proves that the text is emptied for a file that does not
    // exist and not merely left alone.
    IString text("x");
    fileTimeText(IString((dir.path() / c.file).string()), text);
    EXPECT_EQ(text.str(), c.text) << c.file;
  }
}

// A checkpoint whose file is gone is left out, and a user's one is removed
// from the source, so that the next fill does not meet it again; a user
// checkpoint whose file is there but cannot be examined is kept and
// reported.
TEST_F(Checkpoints, UnreadableCheckpointsAreLeftOutAndAUserOneWhoseFileIsGoneIsRemoved) {
  // Both passes use the same source. The first removes "Lost"; the second must find nothing more
  // to remove, so `removed` still holds one entry, while "Looping" is reported again.
  for (int fill = 1; fill <= 2; ++fill) {
    SCOPED_TRACE(fill);
    std::vector<UnreadableCheckpoint> unreadable;
    const std::vector<CheckpointItem> items = checkpointItems(source, &unreadable);
    std::vector<std::string> names;
    for (const CheckpointItem& i : items) names.push_back(i.name.str());
    // The design-edit checkpoint is absent because its file was never written, and the two user
    // checkpoints without a readable file are absent too: five names in, three out.
    EXPECT_EQ(names, (std::vector<std::string>{"Initial load", "Automatic", "Before the big move"}));
    EXPECT_EQ(items[0].dateText.str(), "1999/03/07");
    EXPECT_EQ(items[0].timeText.str(), "09:05");
    EXPECT_EQ(items[1].kindCode, chkPtAutomatic);
    EXPECT_EQ(items[2].kindCode, chkPtUser);
    // A user checkpoint is loaded by its stored name, not by the path of its file.
    EXPECT_EQ(items[2].loadName.str(), "Before the big move");
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].name.str(), "Looping");
    EXPECT_EQ(source.removed, std::vector<std::string>{"Lost"});
    EXPECT_EQ(source.user.count("Looping"), 1u);
  }
}

TEST_F(Checkpoints, TheListDialogRestoresTheChosenCheckpointAndNothingWithoutAChoice) {
  useOtherApplicationFont();
  // -1 stands for pressing Restore with nothing chosen, 2 for the third row, which is the user
  // checkpoint.
  for (int choice : {-1, 2}) {
    SCOPED_TRACE(choice);
    source.loaded.clear();
    // Runs while showModally waits, so each path through it should end in a click that closes the
    // dialog. A failed ASSERT in here leaves the lambda, not the test.
    setModalAnswer([&](IFrameWindow& frame) {
      auto* list = dynamic_cast<IContainerControl*>(frame.windowWithId(CheckpointListDialog::kList));
      ASSERT_NE(list, nullptr);
      const std::vector<IContainerObject*> rows = list->allObjects();
      ASSERT_EQ(rows.size(), 3u);
      expectDesignersFont(frame, CheckpointListDialog::kList);
      // A user's checkpoint shows icon 204 and the kind "User"; the
      // design's own ones icon 205 and "Standard".
      EXPECT_EQ(rows[0]->iconId(), 205u);
      EXPECT_EQ(rows[0]->columnText(3).str(), "Standard");
      EXPECT_EQ(rows[2]->iconId(), 204u);
      EXPECT_EQ(rows[2]->columnText(3).str(), "User");
      auto* restore = dynamic_cast<IPushButton*>(frame.windowWithId(CheckpointListDialog::kRestore));
      ASSERT_NE(restore, nullptr);
      // Restore stays pressable whatever is chosen; without a choice it
      // just closes the dialog.
      EXPECT_TRUE(restore->isEnabled());
      // Without a choice the second row is still used, so that a row can be chosen and then given
      // up again.
      IContainerObject* row = rows[static_cast<size_t>(choice < 0 ? 1 : choice)];
      list->setCursor(row);
      list->setSelected(row);
      // The cursor stays on the row while its selection goes. Since chosen() needs both, Restore
      // now has nothing to load.
      list->setSelected(row, false);
      EXPECT_TRUE(restore->isEnabled()) << "losing the choice leaves it enabled";
      if (!restore->isEnabled()) {  // closed another way rather than left open
        dynamic_cast<IPushButton*>(frame.windowWithId(CheckpointListDialog::kCancel))->click();
        return;
      }
      if (choice >= 0) list->setSelected(row);
      if (choice == 2) {
        EXPECT_TRUE(saveWindowAsPng(frame, IString((fs::path(TEST_OUTPUT_DIR) / "checkpointlist.png").string())));
      }
      dynamic_cast<IPushButton*>(frame.windowWithId(CheckpointListDialog::kRestore))->click();
    });
    // A known text is put in the message line on each pass, so finding "Looping" there later
    // proves that this very dialog wrote it.
    CommonView::displayFrameMessage(IString("-"));
    CheckpointListDialog dialog(nullptr, source);
    dialog.showModally();
    EXPECT_NE(CommonView::frameMessage().str().find("Looping"), std::string::npos);
    if (choice < 0) {
      EXPECT_TRUE(source.loaded.empty());
    } else {
      ASSERT_EQ(source.loaded.size(), 1u);
      // The pair shows that the dialog hands on both the stored name and the kind code of the
      // chosen row.
      EXPECT_EQ(source.loaded[0], (std::pair<std::string, int>{"Before the big move", chkPtUser}));
    }
  }
}

TEST_F(Checkpoints, TheNameColumnWidensWithTheNamesUpToItsLimitAndTheMinimumSizeFollows) {
  CheckpointListDialog narrow(nullptr, source);
  CheckpointContainer& before = *narrow.list();
  const unsigned long firstWidth = before.columnWidth(0);
  const IFont font = before.font();
  EXPECT_GE(firstWidth, font.textWidth(IString("Before the big move")));
  EXPECT_LT(firstWidth, before.nameColumnLimit());

  // Sixty capital Ms are wider than the limit of 38, so the name column has to stop growing.
  touch(dir.path() / "long.chk", 2026, 6, 1, 12, 0);
  source.user[std::string(60, 'M')] = (dir.path() / "long.chk").string();
  // A second dialog is made because the first one listed the source before the long name was
  // added.
  CheckpointListDialog wide(nullptr, source);
  CheckpointContainer& list = *wide.list();
  EXPECT_EQ(list.columnWidth(0), list.nameColumnLimit()) << "a long name is cut off at 38 Ms";
  unsigned long across = 0;
  for (unsigned long i = 0; i < 4; ++i) across += list.columnWidth(i);
  EXPECT_EQ(list.minimumSize().width(), static_cast<long>(across));
  // Six rows, each the font's greatest character height plus 3: with a height of 17 that makes 6 *
  // 20 = 120.
  EXPECT_EQ(list.minimumSize().height(), 6 * (static_cast<long>(font.maxCharHeight()) + 3));
  EXPECT_GE(list.columnWidth(1), font.textWidth(IString("2026/06/01"))) << "the dates are not clipped";
  EXPECT_EQ(list.helpPanel(), 28082u);
}

// The list dialog grows to show every column of its list, the buttons
// below the list inside the dialog; resized by the user, the list follows
// and the buttons stay below it.
TEST_F(Checkpoints, TheListDialogHoldsItsWholeListAndTheListFollowsItsSize) {
  touch(dir.path() / "long.chk", 2026, 6, 1, 12, 0);
  for (bool longName : {false, true}) {
    SCOPED_TRACE(longName);
    if (longName) source.user[std::string(60, 'M')] = (dir.path() / "long.chk").string();
    CheckpointListDialog dialog(nullptr, source);
    // Shown without a modal loop, so the test keeps control and can resize the dialog between its
    // checks.
    dialog.show();
    auto* restore = dynamic_cast<IPushButton*>(dialog.windowWithId(CheckpointListDialog::kRestore));
    auto* help = dynamic_cast<IPushButton*>(dialog.windowWithId(CheckpointListDialog::kHelp));
    ASSERT_TRUE(restore && help);
    const CheckpointContainer& list = *dialog.list();
    // The margins the dialog's resource gives, kept whatever its size.
    const long right = dialog.client()->size().width() - list.rect().maxX();
    const long helpRight = dialog.client()->size().width() - help->rect().maxX();
    const long below = dialog.client()->size().height() - restore->rect().maxY();
    const long gap = restore->rect().minY() - list.rect().maxY();
    // The first step adds nothing and checks the layout the dialog opens with; the second adds 150
    // by 90 and checks the layout after a resize.
    for (const ISize grown : {ISize(0, 0), ISize(150, 90)}) {
      SCOPED_TRACE(grown.width());
      const ISize client = dialog.client()->size();
      if (grown.width()) {
        // The rectangle gives the wanted client size, not the frame's, so the width checked next
        // is the old one plus 150.
        dialog.moveSizeToClient(IRectangle(dialog.position(), ISize(client.width() + grown.width(),
                                                                    client.height() + grown.height())));
        EXPECT_EQ(dialog.client()->size().width(), client.width() + grown.width());
      }
      const ISize area = dialog.client()->size();
      const IRectangle shown = list.rect();
      EXPECT_GE(shown.width(), list.minimumSize().width()) << "every column shows";
      EXPECT_GE(shown.height(), list.minimumSize().height());
      EXPECT_EQ(area.width() - shown.maxX(), right) << "the list reaches the right margin";
      EXPECT_EQ(restore->rect().minY() - shown.maxY(), gap) << "the buttons stay below the list";
      EXPECT_EQ(area.height() - restore->rect().maxY(), below);
      EXPECT_EQ(area.width() - help->rect().maxX(), helpRight);
      // The equal distances checked above would also hold if the buttons lay over the list by a
      // constant amount; a positive gap rules that out.
      EXPECT_GT(gap, 0);
      EXPECT_LT(right, 30);
    }
    if (longName) {
      EXPECT_TRUE(saveWindowAsPng(dialog, IString((fs::path(TEST_OUTPUT_DIR) / "checkpointlistwide.png").string())));
    }
  }
}

TEST_F(Checkpoints, TheNameDialogTakesAtMostFiftyCharactersAndPassesAnEmptyName) {
  useOtherApplicationFont();
  // One name is longer than the limit and one is empty: the first must arrive cut, the second must
  // still reach the source.
  for (const std::string& typed : {std::string(60, 'N'), std::string()}) {
    setModalAnswer([&](IFrameWindow& frame) {
      auto* name = dynamic_cast<IEntryField*>(frame.windowWithId(CheckpointNameDialog::kNameField));
      ASSERT_NE(name, nullptr);
      expectDesignersFont(frame, CheckpointNameDialog::kNameField);
      name->setText(IString(typed));
      if (!typed.empty()) {
        EXPECT_TRUE(saveWindowAsPng(frame, IString((fs::path(TEST_OUTPUT_DIR) / "checkpointname.png").string())));
      }
      dynamic_cast<IPushButton*>(frame.windowWithId(CheckpointNameDialog::kCreate))->click();
    });
    source.made.clear();
    CheckpointNameDialog dialog(nullptr, source);
    dialog.showModally();
    ASSERT_EQ(source.made.size(), 1u);
    // Sixty Ns come back as fifty, and the empty name stays empty, as substr(0, 50) gives for
    // both.
    EXPECT_EQ(source.made[0], typed.substr(0, 50));
  }
}

}  // namespace
