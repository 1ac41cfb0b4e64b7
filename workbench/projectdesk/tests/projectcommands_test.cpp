// The organizer's window on a project of workstation files: a new project,
// its filters written to the project file as they change, the pop-up menu
// of the rows with the actions of their level, the default action, the
// search and copy of rows, the command entry bar, closing and deleting.
#include "workbench/projectdesk/projectwindow.h"

#include <fstream>

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include "comm/hostquery/tests/daemonserver.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

std::string action(const std::string& name, const std::string& command, const std::string& types) {
  return "ACTION_NAME: " + name + "\nACTION_CMD:  " + command + "\nACTION_CMT:  c\nACTION_PROMPT: N\n"
         "ACTION_REMOTE: N\nACTION_REFRESH: N\nACTION_COLLECT: N\nACTION_TYPES: " + types +
         "\nACTION_VANTREL: N\nACTION_CHANGED: Y\n\n";
}

class ProjectCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(settings_);
    fs::create_directories(projects_);
    fs::create_directories(src_);
    std::ofstream(settings_ / kTypesFile) << "//\n//\n//\nTYPE: MERROW_TYPES V5R1M0\n"
                                          << "LOCAL: <RPG> .RPGLE\nLOCAL: <C> .C\n";
    std::ofstream(settings_ / kLocalActionsFile)
        << "//\n//\n//\nTYPE: FILE_ACTIONS_LOCAL V5R1M0\n"
        << action("Count lines", "wc -l &F", "<RPG>") << action("Compile C", "cc &F", "<C>")
        << action("Show", "ls -l &F", "<ALL>");
    std::ofstream(settings_ / kProjectActionsFile)
        << "//\n//\n//\nTYPE: PROJECT_ACTIONS V5R1M0\n" << action("Mark built", "echo built > built.txt", "<ALL>");
    std::ofstream(src_ / "pay roll.rpgle") << "     C                   RETURN\n";
    std::ofstream(src_ / "orders.rpgle") << "     C                   RETURN\n     C   SETON   LR\n";
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes_.push_back(box.text.str());
      return answer_;
    });
  }
  void TearDown() override { setMessageBoxAnswer(nullptr); }
  std::string file(const char* name) { return testsupport::readFile(projects_ / name); }
  void picture(ProjectWindow& window, const char* name) {
    const fs::path png = dirs_.path() / name;
    ASSERT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }

  testsupport::UserDirs dirs_{"deskcmds"};
  hosttest::DaemonStop stopDaemon_;
  fs::path settings_ = dirs_.path() / "ini";
  fs::path projects_ = dirs_.path() / "projects";
  fs::path src_ = dirs_.path() / "src";
  testsupport::ScopedEnv ini_{"MERROWINIDIR", settings_.string()};
  testsupport::ScopedEnv tmp_{"MERROWTMPDIR", dirs_.path().string()};
  std::vector<std::string> boxes_;
  IMessageBox::Response answer_ = IMessageBox::yes;
};

TEST_F(ProjectCommandsTest, ANewProjectKeepsItsFiltersInItsFile) {
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  window.show();
  EXPECT_EQ(std::string(window.text()), "(no project) - Project Organizer");
  EXPECT_FALSE(window.menu().isItemEnabled(deskcmd::kSaveAs));

  ASSERT_TRUE(window.newProject("ORDERS"));
  EXPECT_EQ(std::string(window.text()), "ORDERS - Project Organizer");
  EXPECT_TRUE(window.menu().isItemEnabled(deskcmd::kSaveAs));
  EXPECT_NE(file("ORDERS.WPJ").find("TYPE: MERROW_PROJECT"), std::string::npos);
  EXPECT_EQ(window.projectActionItems(), (std::vector<std::pair<unsigned long, std::string>>{{2, "Mark built"}}));

  const std::string filter = src_.string() + "\\*.rpgle";
  const int index = window.addFilter(IString(filter), kFilterLoc, true);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_NE(file("ORDERS.WPJ").find("FILTER: LOC " + filter), std::string::npos);
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  // A second filter of the same text is refused, whatever its case.
  EXPECT_EQ(window.checkFilter(-1, IString(src_.string() + "\\*.RPGLE")).outcome, FilterCheck::duplicate);
  EXPECT_EQ(window.checkFilter(index, IString(filter)).outcome, FilterCheck::accepted);
  EXPECT_EQ(window.checkFilter(-1, IString(src_.string() + "\\*.c")).outcome, FilterCheck::accepted);

  const std::string changed = src_.string() + "\\*.c";
  ASSERT_TRUE(window.changeFilter(index, IString(changed)));
  EXPECT_EQ(file("ORDERS.WPJ").find("*.rpgle"), std::string::npos);
  EXPECT_NE(file("ORDERS.WPJ").find("FILTER: LOC " + changed), std::string::npos);
  EXPECT_TRUE(window.detailRows().empty());
  ASSERT_TRUE(window.removeFilter(index));
  EXPECT_EQ(file("ORDERS.WPJ").find("FILTER: LOC"), std::string::npos);

  // Reading it again shows what the file holds.
  window.reloadProject();
  EXPECT_EQ(window.treeTexts(), std::vector<std::string>{"New parts"});

  window.closeProject();
  EXPECT_EQ(std::string(window.text()), "(no project) - Project Organizer");
  EXPECT_TRUE(fs::exists(projects_ / "ORDERS.WPJ"));

  ASSERT_TRUE(window.openProjectNamed("ORDERS"));
  answer_ = IMessageBox::no;
  EXPECT_FALSE(window.deleteProject());
  EXPECT_TRUE(fs::exists(projects_ / "ORDERS.WPJ"));
  answer_ = IMessageBox::yes;
  EXPECT_TRUE(window.deleteProject());
  EXPECT_FALSE(fs::exists(projects_ / "ORDERS.WPJ"));
  EXPECT_FALSE(window.isProjectOpen());
  EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(ProjectCommandsTest, AProjectThatCannotBeWrittenIsNotOpened) {
  // The project folder is a file: nothing can be created in it.
  const fs::path notAFolder = dirs_.path() / "projects.txt";
  std::ofstream(notAFolder) << "x\n";
  ProjectWindow window(IString(notAFolder.string()), IString(settings_.string()));
  EXPECT_FALSE(window.newProject("ORDERS"));
  EXPECT_FALSE(window.isProjectOpen());
  EXPECT_EQ(testsupport::readFile(notAFolder), "x\n");
  EXPECT_NE(window.statusText().find("could not be written"), std::string::npos) << window.statusText();
}

TEST_F(ProjectCommandsTest, RowsOfferTheirLevelsActionsAndRunThem) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "OPTION: LOCALDIR    " << src_.string() << "\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n"
                                       << "FILTER: LOC " << src_.string() << "\\*\n";
  std::ofstream(src_ / "util.c") << "int main(void) { return 0; }\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 3u) << window.statusText();

  // One .c file: its own action and the one for every type; with an RPG
  // file beside it, only the common one is left.
  window.selectRows({2});
  auto items = window.popupItems(2);
  std::vector<std::string> texts;
  for (const auto& item : items) texts.push_back(item.second);
  EXPECT_EQ(texts, (std::vector<std::string>{"Copy...", "Move...", "Rename...", "Delete...", "Refresh", "",
                                            "Compile C", "Show"}));
  window.selectRows({0, 2});
  items = window.popupItems(0);
  ASSERT_EQ(items.back().second, "Show");
  EXPECT_EQ(items.size(), 7u);

  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.selectRows({0, 1});
  items = window.popupItems(0);
  ASSERT_EQ(items[items.size() - 2].second, "Count lines");
  ASSERT_TRUE(window.popupCommand(items[items.size() - 2].first));
  ASSERT_TRUE(window.waitIdle(60000));
  const std::string monitor = window.monitorText();
  EXPECT_NE(monitor.find("2 " + src_.string() + "/orders.rpgle"), std::string::npos) << monitor;
  EXPECT_NE(monitor.find("1 " + src_.string() + "/pay roll.rpgle"), std::string::npos) << monitor;

  // Opening a row runs the first action that applies to it.
  window.selectRows({0});
  ASSERT_TRUE(window.openSelection());
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_NE(window.monitorText().rfind("wc -l"), monitor.rfind("wc -l"));

  // The empty area offers the project's actions; they run in the project's
  // local directory.
  items = window.popupItems(-1);
  ASSERT_EQ(items.back().second, "Mark built");
  ASSERT_TRUE(window.popupCommand(items.back().first));
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_EQ(testsupport::readFile(src_ / "built.txt"), "built\n") << window.monitorText();
  picture(window, "projectdesk-actions.png");
}

TEST_F(ProjectCommandsTest, RowsAreFoundSelectedAndCopied) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 2u);

  EXPECT_TRUE(window.findInItemList("ROLL"));
  EXPECT_EQ(window.selectedRows(), std::vector<int>{1});
  EXPECT_NE(window.statusText().find("ROLL was found"), std::string::npos) << window.statusText();
  EXPECT_FALSE(window.findInItemList("nowhere"));
  EXPECT_NE(window.statusText().find("nowhere was not found"), std::string::npos);

  EXPECT_EQ(window.invertRowSelection(), 1);
  EXPECT_EQ(window.selectedRows(), std::vector<int>{0});
  EXPECT_EQ(window.selectAllRows(), 1);
  EXPECT_EQ(window.statusText(), "1 items are selected.");
  EXPECT_EQ(window.copySelection(), 2);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied.substr(0, 13), "orders.rpgle ");
  EXPECT_NE(copied.find("\r\npay roll.rpgle "), std::string::npos) << copied;
}

TEST_F(ProjectCommandsTest, TheEntryBarRunsTypedCommandsAndKeepsThemOnce) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "OPTION: LOCALDIR    " << src_.string() << "\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  window.enterCommand("echo typed >> typed.txt");
  ASSERT_TRUE(window.runEntry());
  EXPECT_TRUE(window.isEntryRunning());
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_FALSE(window.isEntryRunning());
  EXPECT_EQ(testsupport::readFile(src_ / "typed.txt"), "typed\n") << window.monitorText();
  // Recall runs the last command again; it stays in the history once.
  ASSERT_TRUE(window.recallEntry());
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_EQ(testsupport::readFile(src_ / "typed.txt"), "typed\ntyped\n");
  EXPECT_EQ(window.history().entries(), std::deque<std::string>{"<LOCAL>echo typed >> typed.txt"});
  picture(window, "projectdesk-entry.png");
}

}  // namespace
