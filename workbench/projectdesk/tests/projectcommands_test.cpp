// The organizer's window on a project of workstation files: a new project,
// its filters written to the project file as they change, the pop-up menu
// of the rows with the actions of their level, the default action, the
// search and copy of rows, the command entry bar, closing and deleting.
#include "workbench/projectdesk/projectwindow.h"

#include <fstream>
#include <map>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkconfig/linkconfig.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/openhelper.h"

namespace {

namespace fs = std::filesystem;

std::string action(const std::string& name, const std::string& command, const std::string& types) {
  return "ACTION_NAME: " + name + "\nACTION_CMD:  " + command + "\nACTION_CMT:  c\nACTION_PROMPT: N\n"
         "ACTION_REMOTE: N\nACTION_REFRESH: N\nACTION_COLLECT: N\nACTION_TYPES: " + types +
         "\nACTION_VANTREL: N\nACTION_CHANGED: Y\n\n";
}

// Whether each item of a tree pop-up menu is enabled, submenus' items too.
std::map<unsigned long, bool> itemStates(const std::vector<ProjectWindow::MenuItem>& items) {
  std::map<unsigned long, bool> states;
  for (const auto& item : items) {
    states[item.id] = item.enabled;
    states.merge(itemStates(item.items));
  }
  return states;
}

// A shown menu's items in order: "-" for a separator, a disabled item in
// brackets, a submenu's items in braces after its text.
std::string menuShape(const QMenu& menu) {
  std::string shape;
  for (const QAction* action : menu.actions()) {
    if (!shape.empty()) shape += "|";
    if (action->isSeparator()) {
      shape += "-";
      continue;
    }
    const std::string text = action->text().toStdString();
    shape += action->isEnabled() ? text : "[" + text + "]";
    if (action->menu()) shape += "{" + menuShape(*action->menu()) + "}";
  }
  return shape;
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
      titles_.push_back(box.title.str());
      return answer_;
    });
  }
  void TearDown() override {
    setMessageBoxAnswer(nullptr);
    setModalAnswer(nullptr);
  }
  // Answers each confirmation: keeps what it listed, removes its first
  // line when asked, and presses OK (or Cancel).
  void confirmWith(bool ok, bool removeFirst = false) {
    setModalAnswer([this, ok, removeFirst](IFrameWindow& frame) {
      auto& dialog = dynamic_cast<WBXactionsDialog&>(frame);
      selectedContainer* list = dialog.getSelectedContainer();
      confirmed_.clear();
      for (selectedObject* object : list->objects()) confirmed_.push_back(object->text().str());
      if (removeFirst && !list->objects().empty()) {
        list->popupRequested(list->objects().front());
        list->menuCommand(kCmdRemoveLine);
      }
      if (ok) dialog.handleOK(true);
      else dialog.handleCancel();
    });
  }
  std::string file(const char* name) { return testsupport::readFile(projects_ / name); }
  // PAY.WPJ: two local filters whose rows gather in the view.
  void cumulativeProject(const std::string& first, const std::string& second) {
    std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\nOPTION: SHOW        CUMULATIVE\n"
                                         << "FILTER: LOC " << first << "\nFILTER: LOC " << second << "\n";
  }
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
  std::vector<std::string> titles_;  // each box's, beside its text
  std::vector<std::string> confirmed_;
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
  const int index = window.addFilter(IString(filter), kFilterLoc, -1, true);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_NE(file("ORDERS.WPJ").find("FILTER: LOC " + filter), std::string::npos);
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  // A second filter of the same text is refused; in another case it names
  // other files.
  EXPECT_EQ(window.checkFilter(-1, IString(filter)).outcome, FilterCheck::duplicate);
  EXPECT_EQ(window.checkFilter(-1, IString(src_.string() + "\\*.RPGLE")).outcome, FilterCheck::accepted);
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

// Changing a filter takes its old rows out; only the mode that lists every
// filter lists the changed one again, and then once.
TEST_F(ProjectCommandsTest, AChangedFilterIsListedAgainOnlyWhenEveryFilterIsListed) {
  struct Case { uint8_t mode; size_t rows; };
  const Case cases[] = {{1, 0}, {2, 0}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
    window.show();
    ASSERT_TRUE(window.newProject("MODE" + std::to_string(c.mode)));
    window.setShowMode(c.mode, true);
    const int index = window.addFilter(IString(src_.string() + "\\*.rpgle"), kFilterLoc, -1, true);
    ASSERT_TRUE(window.waitIdle(30000));
    ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
    ASSERT_TRUE(window.changeFilter(index, IString(src_.string() + "\\pay*")));
    ASSERT_TRUE(window.waitIdle(30000));
    EXPECT_EQ(window.detailRows().size(), c.rows) << window.statusText();
    if (c.rows == 0) {
      EXPECT_EQ(window.statusText().find("items are listed"), std::string::npos) << window.statusText();
    }
  }
}

TEST_F(ProjectCommandsTest, AWorkstationCopyReplacesAProjectOnlyWhenTheUserSaysSo) {
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.newProject("ORDERS"));
  window.addFilter(IString(src_.string() + "\\*.rpgle"), kFilterLoc, -1, false);
  const fs::path copy = dirs_.path() / "ORDERS.old";
  ASSERT_TRUE(window.exportProject(IString(copy.string()), IString()));
  EXPECT_TRUE(fs::exists(dirs_.path() / "ORDERS.WPJ"));  // a copy is a project file
  window.removeFilter(1);
  answer_ = IMessageBox::no;
  EXPECT_FALSE(window.importProject(IString("<LOCAL>" + (dirs_.path() / "ORDERS.WPJ").string())));
  EXPECT_EQ(file("ORDERS.WPJ").find("*.rpgle"), std::string::npos);
  ASSERT_EQ(boxes_.size(), 1u);
  answer_ = IMessageBox::yes;
  ASSERT_TRUE(window.importProject(IString((dirs_.path() / "ORDERS.WPJ").string())));
  EXPECT_NE(file("ORDERS.WPJ").find("*.rpgle"), std::string::npos);
  EXPECT_EQ(window.treeTexts().size(), 2u);
}

TEST_F(ProjectCommandsTest, TheExportDialogCarriesTheDescriptionTheUserGives) {
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.newProject("ORDERS"));
  const fs::path copy = dirs_.path() / "ORDERS.old";
  std::vector<std::string> shown;  // each dialog's description on showing, "-" without the field
  const char* description = nullptr;  // nullptr: Cancel
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = static_cast<IFileTarsinDialog&>(frame);  // the only modal window here
    shown.push_back(frame.windowWithId(IFileTarsinDialog::kDescriptionField) ? dialog.description().str() : "-");
    if (description) {
      dialog.setFileName(IString(copy.string()));
      dialog.setDescription(description);
    }
    dynamic_cast<IPushButton*>(frame.windowWithId(description ? IFileTarsinDialog::kOK : IFileTarsinDialog::kCancel))
        ->click();
  });
  ASSERT_TRUE(window.command(deskcmd::kImport));
  ASSERT_TRUE(window.command(deskcmd::kExport));
  EXPECT_EQ(window.statusText(), "The request was cancelled.");
  EXPECT_FALSE(fs::exists(dirs_.path() / "ORDERS.WPJ"));
  description = "Payroll before the move";
  ASSERT_TRUE(window.command(deskcmd::kExport));
  EXPECT_EQ(shown, (std::vector<std::string>{"-", "Project copy", "Project copy"}));
  const fs::path written = dirs_.path() / "ORDERS.WPJ";
  EXPECT_EQ(window.statusText(), "The project was copied to " + written.string() + ".");
  // The workstation copy keeps its type and the user's description.
  char info[300] = {};
  ASSERT_EQ(NylGetFileInfo("LOCAL", written.string().c_str(), 0x0A000000, info, sizeof info), 0);
  const std::string text(info, sizeof info);
  EXPECT_NE(text.find("WPJ"), std::string::npos);
  EXPECT_NE(text.find("Payroll before the move"), std::string::npos);
  // Without a project, Reload, Close and Delete only clear the status text.
  window.closeProject();
  for (unsigned long id : {deskcmd::kReload, deskcmd::kClose, deskcmd::kDelete}) {
    window.showStatusText(1162, IString("x"));
    ASSERT_TRUE(window.command(id));
    EXPECT_EQ(window.statusText(), " ") << id;
  }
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
  EXPECT_EQ(texts, (std::vector<std::string>{"Copy...", "Move...", "Rename...", "Delete...", "Refresh",
                                            "Properties...", "", "Compile C", "Show"}));
  window.selectRows({0, 2});
  items = window.popupItems(0);
  ASSERT_EQ(items.back().second, "Show");
  EXPECT_EQ(items.size(), 8u);

  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.selectRows({0, 1});
  items = window.popupItems(0);
  ASSERT_EQ(items[items.size() - 2].second, "Count lines");
  // The run list is shown first; a refused list runs nothing.
  confirmWith(false);
  ASSERT_TRUE(window.popupCommand(items[items.size() - 2].first));
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_EQ(confirmed_, (std::vector<std::string>{"wc -l " + src_.string() + "/orders.rpgle",
                                                  "wc -l '" + src_.string() + "/pay roll.rpgle'"}));
  EXPECT_EQ(window.monitorText().find("wc -l"), std::string::npos);
  // A line the user removes is not run.
  confirmWith(true, true);
  ASSERT_TRUE(window.popupCommand(items[items.size() - 2].first));
  ASSERT_TRUE(window.waitIdle(60000));
  const std::string monitor = window.monitorText();
  EXPECT_EQ(monitor.find("/orders.rpgle"), std::string::npos) << monitor;
  EXPECT_NE(monitor.find("1 " + src_.string() + "/pay roll.rpgle"), std::string::npos) << monitor;

  // Opening a row runs the first action that applies to it.
  confirmWith(true);
  window.selectRows({0});
  ASSERT_TRUE(window.openSelection());
  ASSERT_TRUE(window.waitIdle(60000));
  EXPECT_NE(window.monitorText().find("2 " + src_.string() + "/orders.rpgle"), std::string::npos)
      << window.monitorText();

  // The empty area offers the project's actions; they run in the project's
  // local directory.
  items = window.popupItems(-1);
  ASSERT_EQ(items.back().second, "Mark built");
  EXPECT_TRUE(window.popupItemEnabled(deskcmd::kClearList));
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

  // Find and find next (menu items and the next button) need a selection,
  // find next a search text too; the find button needs only rows.
  struct Expected {
    const char* when;
    bool find, next, findButton;
  };
  auto expectFindStates = [&window](const Expected& e) {
    EXPECT_EQ(window.menu().isItemEnabled(deskcmd::kFind), e.find) << e.when;
    EXPECT_EQ(window.menu().isItemEnabled(deskcmd::kFindNext), e.next) << e.when;
    EXPECT_EQ(window.isCommandEnabled(1086), e.next) << e.when;
    EXPECT_EQ(window.isCommandEnabled(1085), e.findButton) << e.when;
  };
  window.selectRows({});
  expectFindStates({"rows, nothing selected", false, false, true});
  window.selectRows({0});
  expectFindStates({"a row selected, no search text", true, false, true});
  setModalAnswer([](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<FindDialog&>(frame);
    dialog.windowWithId(3023)->setText(IString("ROLL"));  // the search field
    dialog.handleOK(true);
  });
  ASSERT_TRUE(window.command(deskcmd::kFind));
  setModalAnswer(nullptr);
  EXPECT_EQ(window.selectedRows(), std::vector<int>{1});
  expectFindStates({"found, with a search text", true, true, true});
  window.selectRows({});
  expectFindStates({"a search text, nothing selected", false, false, true});

  // From the cursored last row the search goes round to the first: one
  // beep, at 1,000 Hz for 200 ms.
  const unsigned long beeps = IApplication::beepCount();
  EXPECT_TRUE(window.findInItemList("ROLL"));
  EXPECT_EQ(window.selectedRows(), std::vector<int>{1});
  EXPECT_EQ(IApplication::beepCount(), beeps + 1);
  EXPECT_EQ(IApplication::lastTone().frequency, 1000u);
  EXPECT_EQ(IApplication::lastTone().duration, 200u);
  EXPECT_NE(window.statusText().find("ROLL was found"), std::string::npos) << window.statusText();
  EXPECT_FALSE(window.findInItemList("nowhere"));
  EXPECT_NE(window.statusText().find("nowhere was not found"), std::string::npos);

  EXPECT_EQ(window.invertRowSelection(), 1);
  EXPECT_EQ(window.selectedRows(), std::vector<int>{0});
  // Select all counts every item, those selected before too, each time.
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(window.selectAllRows(), 2);
    EXPECT_EQ(window.statusText(), "2 items are selected.");
  }
  EXPECT_EQ(window.copySelection(), 2);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied.substr(0, 13), "orders.rpgle ");
  EXPECT_NE(copied.find("\r\npay roll.rpgle "), std::string::npos) << copied;

  // A click on the name heading sorts descending after the first
  // (ascending) click, and the selection stays with its rows.
  window.selectRows({0});
  window.sortByColumn(0);
  EXPECT_EQ(window.detailRows()[0][0], "orders.rpgle");
  window.sortByColumn(0);
  EXPECT_EQ(window.detailRows()[0][0], "pay roll.rpgle");
  EXPECT_EQ(window.selectedRows(), std::vector<int>{1});
  // A listing filled again is sorted by no column: its first click on the
  // name heading sorts ascending, whatever the last click before it did.
  window.sortByColumn(0);
  EXPECT_EQ(window.detailRows()[0][0], "orders.rpgle");
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.sortByColumn(0);
  EXPECT_EQ(window.detailRows()[0][0], "orders.rpgle");
}

TEST_F(ProjectCommandsTest, TheTreeMenuFitsItsItem) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LIB <SRV>MYLIB\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  QApplication::clipboard()->clear();
  auto state = [&](int index) { return itemStates(window.treePopupItems(index)); };
  const auto library = state(1);
  EXPECT_EQ(library.count(deskcmd::kFindString), 0u);  // a string search is for local files
  EXPECT_TRUE(library.at(deskcmd::kChangeFilter));
  EXPECT_FALSE(library.at(deskcmd::kSelectListing));  // not listed
  EXPECT_FALSE(library.at(deskcmd::kPasteFilter));
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  const auto local = state(2);
  EXPECT_TRUE(local.at(deskcmd::kFindString));
  EXPECT_TRUE(local.at(deskcmd::kSelectListing));
  const auto empty = state(-1);
  EXPECT_FALSE(empty.at(deskcmd::kRemoveFilter));
  EXPECT_TRUE(empty.at(deskcmd::kQuickAdd));

  // Copy and paste of a filter through the menu: the copy is refused as a
  // duplicate; after removing the filter it comes back.
  window.treePopupCommand(1, deskcmd::kCopyFilter);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_TRUE(state(1).at(deskcmd::kPasteFilter));
  ASSERT_TRUE(window.command(deskcmd::kRemoveFilter));
  EXPECT_EQ(file("PAY.WPJ").find("MYLIB"), std::string::npos);
  ASSERT_TRUE(window.command(deskcmd::kPasteFilter));
  EXPECT_NE(file("PAY.WPJ").find("FILTER: LIB <SRV>MYLIB"), std::string::npos);
  // A second paste offers the change dialog for another text; cancelled,
  // the project keeps one such filter.
  std::vector<std::string> dialogs;
  setModalAnswer([&](IFrameWindow& frame) {
    dialogs.push_back(typeid(frame).name());
    frame.dismiss(2);
  });
  ASSERT_TRUE(window.command(deskcmd::kPasteFilter));
  EXPECT_EQ(dialogs, (std::vector<std::string>{typeid(AddLibraryDialog).name()}));
  EXPECT_EQ(window.statusText(), "The filter <SRV>MYLIB is in the project already.");
  EXPECT_EQ(window.treeTexts().size(), 3u);
}

// While a pop-up command of the tree is prepared no listing opens unless it
// is forced; command 1077 ends that.
// A right click on a tree item shows menu 1300 as the library holds it,
// and frames the item while the menu is up without moving the cursor.
TEST_F(ProjectCommandsTest, TheTreeMenuKeepsItsStructureAndFramesItsItem) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LIB <SRV>MYLIB\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  QApplication::clipboard()->clear();
  QTreeWidget* tree = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == "tree") tree = qobject_cast<QTreeWidget*>(widget);
  ASSERT_NE(tree, nullptr);
  tree->setCurrentItem(tree->topLevelItem(0));
  // The right click on a row; what the menu shows and the tree's state
  // while it is up, and after.
  struct Seen {
    std::string shape, framed, current;
  };
  auto rightClick = [&](int row) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      seen.shape = menuShape(*menu);
      if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
        menu->grab().save(QString::fromStdString((fs::path(keep) / "projectdesk-tree-popup.png").string()));
      seen.framed = window.treePopupFramed();
      seen.current = tree->currentItem() ? tree->currentItem()->text(0).toStdString() : "";
      menu->close();
    });
    const QPoint at = row < 0 ? QPoint(5, tree->viewport()->height() - 5)
                              : tree->visualItemRect(tree->topLevelItem(row)).center();
    emit tree->customContextMenuRequested(at);
    return seen;
  };
  const bool changeManaged = ccGetCMTSetting() == 'A';
  const std::string add = std::string("&Add{&Quick add...|&Local files...|Li&brary...|&Objects...|&Members...|"
                                      "&Fields...") +
                          (changeManaged ? "|-|Change-managed &project...|Change-managed &group...|"
                                           "Change-managed p&arts..."
                                         : "") +
                          "}";
  const Seen library = rightClick(1);
  EXPECT_EQ(library.shape, "&List|List &alone|List &beside the others|-|C&hange...|&Remove|-|Cu&t|&Copy|[&Paste]|-|"
                           "[&Select its items]|[Remo&ve its items from the list]|-|" + add + "|O&ptions...");
  EXPECT_EQ(library.framed, "<SRV>MYLIB");
  EXPECT_EQ(library.current, tree->topLevelItem(0)->text(0).toStdString());
  EXPECT_EQ(window.treePopupFramed(), "");
  // The empty area: no item framed, the item commands disabled.
  const Seen empty = rightClick(-1);
  EXPECT_EQ(empty.shape, "[&List]|[List &alone]|[List &beside the others]|-|[C&hange...]|[&Remove]|-|[Cu&t]|[&Copy]|"
                         "[&Paste]|-|[&Select its items]|[Remo&ve its items from the list]|-|" + add + "|O&ptions...");
  EXPECT_EQ(empty.framed, "");
}

TEST_F(ProjectCommandsTest, TheSuppressShowFlagHoldsListingsBackUntilCleared) {
  const std::string rpg = src_.string() + "\\*.rpgle";
  const std::string c = src_.string() + "\\*.c";
  cumulativeProject(rpg, c);
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  ASSERT_EQ(window.filters().items[0].kind, kFilterNew);
  EXPECT_EQ(window.openListing(0, 1), 0) << "the placeholder of a new filter has no listing";

  window.setSuppressShow(1);
  window.showListing(1);
  EXPECT_EQ(window.openListing(1, 0), 0);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_TRUE(window.listingKeys().empty());
  EXPECT_EQ(window.openListing(1, 1), 1);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.listingKeys(), (std::vector<std::string>{"<LOCAL>" + rpg}));

  // A list command from the tree's pop-up menu lists its item by force and
  // clears the flag afterwards.
  window.treePopupCommand(2, deskcmd::kListJoin);
  IApplication::current().dispatchEventsFor(100);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.listingKeys(), (std::vector<std::string>{"<LOCAL>" + rpg, "<LOCAL>" + c}));
  window.command(deskcmd::kClearList);
  IApplication::current().dispatchEventsFor(100);
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.listingKeys(), (std::vector<std::string>{"<LOCAL>" + c}));
}

TEST_F(ProjectCommandsTest, TheListModeGathersTheItemsOfSeveralFilters) {
  std::ofstream(src_ / "util.c") << "int main(void) { return 0; }\n";
  const std::string rpg = src_.string() + "\\*.rpgle";
  const std::string c = src_.string() + "\\*.c";
  cumulativeProject(rpg, c);
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.detailRows().size(), 3u);
  EXPECT_EQ(window.listingKeys(), (std::vector<std::string>{"<LOCAL>" + rpg, "<LOCAL>" + c}));
  // The title names both listings; the information area the last one's count.
  EXPECT_EQ(window.detailsTitle(), "Items of <LOCAL>" + rpg + "+<LOCAL>" + c);
  EXPECT_EQ(window.statusText(), "1 items are listed for <LOCAL>" + c + ".");
  // A listing that is open already is told in a message and not added again.
  boxes_.clear();
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  IApplication::current().dispatchEventsFor(100);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(rpg + " is listed already."), std::string::npos) << boxes_[0];
  EXPECT_EQ(window.detailRows().size(), 3u);

  // Taking one filter's items out leaves the other's.
  window.treePopupCommand(1, deskcmd::kRemoveListing);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(window.detailRows().size(), 1u);
  EXPECT_EQ(window.detailRows()[0][0], "util.c");
  EXPECT_EQ(window.statusText(), "The items of " + rpg + " were taken out of the list.");
  window.treePopupCommand(1, deskcmd::kRemoveListing);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(window.statusText(), rpg + " is not listed.");
  EXPECT_EQ(window.detailRows().size(), 1u);

  // The current filter only, then all of them at once; the mode is kept
  // in the project.
  window.setShowMode(1, true);
  EXPECT_TRUE(window.detailRows().empty());
  EXPECT_NE(file("PAY.WPJ").find("SHOW        CURRENT"), std::string::npos);
  window.setShowMode(3, true);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.detailRows().size(), 3u);
  EXPECT_EQ(window.statusText(), "3 items are listed for *.");
  EXPECT_NE(file("PAY.WPJ").find("SHOW        ALL"), std::string::npos);
  window.setShowMode(3, false);  // listed already: nothing happens
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.detailRows().size(), 3u);
  window.setShowMode(2, false);
  EXPECT_TRUE(window.detailRows().empty());
}

TEST_F(ProjectCommandsTest, SelectedFilesAreDeletedAfterTheConfirmation) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.selectRows({0, 1});
  confirmWith(false);
  EXPECT_EQ(window.deleteItems(), 0);
  EXPECT_EQ(confirmed_, (std::vector<std::string>{"orders.rpgle", "pay roll.rpgle"}));
  EXPECT_TRUE(fs::exists(src_ / "orders.rpgle"));
  confirmWith(true, true);
  EXPECT_EQ(window.deleteItems(), 1);
  EXPECT_TRUE(fs::exists(src_ / "orders.rpgle"));
  EXPECT_FALSE(fs::exists(src_ / "pay roll.rpgle"));
  EXPECT_EQ(window.detailRows().size(), 1u);
  EXPECT_EQ(window.statusText(), "1 items were deleted.");
}

TEST_F(ProjectCommandsTest, FilesAreRenamedAndCopiedOneDialogARow) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  // Each dialog gets the next name; the second one is cancelled, and the
  // first rename stays done.
  std::vector<std::string> names = {"orders2.rpgle"};
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<localFileDialog&>(frame);
    if (names.empty()) {
      dialog.handleCancel();
      return;
    }
    dialog.windowWithId(3142)->setText(IString(names.front()));
    names.erase(names.begin());
    dialog.handleOK(true);
  });
  window.selectRows({0, 1});
  EXPECT_EQ(window.itemOperation(renameLocalFileAction), 1);
  ASSERT_TRUE(window.waitIdle(30000));  // the renamed row is listed again
  EXPECT_TRUE(fs::exists(src_ / "orders2.rpgle"));
  EXPECT_TRUE(fs::exists(src_ / "pay roll.rpgle"));
  EXPECT_EQ(window.detailRows()[0][0], "orders2.rpgle");
  EXPECT_EQ(window.statusText(), "The request was cancelled.");

  names = {"copy.rpgle"};
  window.selectRows({1});
  EXPECT_EQ(window.itemOperation(copyLocalFileAction), 1);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(testsupport::readFile(src_ / "copy.rpgle"), testsupport::readFile(src_ / "pay roll.rpgle"));
  EXPECT_EQ(window.detailRows().size(), 3u);
}

TEST_F(ProjectCommandsTest, TheViewFlagsAndLayoutLastFromOneRunToTheNext) {
  {
    ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
    EXPECT_TRUE(window.confirmActions());
    EXPECT_TRUE(window.menu().isItemChecked(deskcmd::kToggleConfirm));
    EXPECT_FALSE(window.menu().isItemChecked(deskcmd::kToggleWrap));
    window.command(deskcmd::kToggleConfirm);
    window.command(deskcmd::kToggleWrap);
    window.writeSettings();
  }
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  EXPECT_FALSE(window.confirmActions());
  EXPECT_FALSE(window.menu().isItemChecked(deskcmd::kToggleConfirm));
  EXPECT_TRUE(window.menu().isItemChecked(deskcmd::kToggleWrap));
  EXPECT_TRUE(window.menu().isItemChecked(deskcmd::kToggleAutoOpen));
}

TEST_F(ProjectCommandsTest, ACollectingActionWhoseNamesFileCannotBeWrittenSaysSoAndRunsNothing) {
  std::string collect = action("Collect", "echo &CF > collected.txt", "<ALL>");
  collect.replace(collect.find("ACTION_COLLECT: N"), 17, "ACTION_COLLECT: Y");
  std::ofstream(settings_ / kLocalActionsFile) << "//\n//\n//\nTYPE: FILE_ACTIONS_LOCAL V5R1M0\n" << collect;
  // The collected-names file's name, in the temporary folder, is taken by
  // a folder.
  fs::create_directories(dirs_.path() / "NAMES.LST" / "x");
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "OPTION: LOCALDIR    " << src_.string() << "\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.detailRows().size(), 2u) << window.statusText();
  window.selectRows({0, 1});
  const auto items = window.popupItems(0);
  ASSERT_EQ(items.back().second, "Collect");
  confirmWith(true);
  ASSERT_TRUE(window.popupCommand(items.back().first));
  ASSERT_TRUE(window.waitIdle(60000));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find((dirs_.path() / "NAMES.LST").string() + " could not be opened for writing"),
            std::string::npos) << boxes_[0];
  EXPECT_FALSE(fs::exists(src_ / "collected.txt"));
  EXPECT_TRUE(fs::is_directory(dirs_.path() / "NAMES.LST" / "x"));
}

TEST_F(ProjectCommandsTest, AMalformedProjectFileIsReportedOnceTheWindowRunsAgain) {
  std::ofstream(projects_ / "BAD.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: LIB <SRV>MYLIB\nGARBAGE here\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("BAD"));
  EXPECT_TRUE(boxes_.empty());  // not while the project is being read
  IApplication::current().dispatchEventsFor(200);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Line 3 of the project file"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("BAD.WPJ"), std::string::npos) << boxes_[0];
  // Shown once the window runs again, its number is headed "Zol".
  EXPECT_EQ(titles_[0].substr(0, 7), "Zol1155") << titles_[0];
  EXPECT_TRUE(window.isProjectOpen());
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

TEST_F(ProjectCommandsTest, MenuCommandsStartTheOtherProgramsAndOpenTheTree) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  fs::create_directories(src_ / "old");
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  std::vector<std::string> started;
  window.setProgramStarter([&started](const std::string& program, const std::string& arguments) {
    started.push_back(program + (arguments.empty() ? "" : " " + arguments));
  });
  struct Case {
    unsigned long id;
    const char* line;
  };
  const Case cases[] = {
    {deskcmd::kEditor, "MERROWEDIT"},
    {deskcmd::kEditorErrors, "MERROWEDIT /E"},
    {deskcmd::kEditorCode, "MERROWEDIT /c code e"},
    {deskcmd::kDebugger, "VESKAR"},
    {deskcmd::kGenerator, "MERROWGEN"},
    {deskcmd::kActionsEditor, "MERROWACTS"},
    {deskcmd::kHelpContents, "merrowhelp help_top help.idm"},
    {deskcmd::kHelpContentsButton, "merrowhelp help_top help.idm"},
    {deskcmd::kHelpSearchButton, "merrowhelp search_top help.idm"},
    {deskcmd::kHelpBookCommands, "merrowhelp commands zolhlp40.hlp"},
    {deskcmd::kHelpBookDebugger, "kelma zoldbgu.inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    started.clear();
    ASSERT_TRUE(window.command(c.id));
    EXPECT_EQ(started, std::vector<std::string>{c.line});
  }

  // Expand and collapse work on the tree's current item.
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.show();
  // Nothing to act on yet: the list's, the tree's and the run's buttons wait.
  for (unsigned long button : {1084ul, 1085ul, 1086ul, 1087ul, 1091ul}) EXPECT_FALSE(window.isCommandEnabled(button)) << button;
  window.chooseTreeItem({1});
  ASSERT_TRUE(window.waitIdle(30000));
  // A collapsed item with children can be expanded, not collapsed; the
  // listed rows can be searched, and copied once one is selected.
  EXPECT_TRUE(window.isCommandEnabled(1088));
  EXPECT_FALSE(window.isCommandEnabled(1087));
  EXPECT_TRUE(window.isCommandEnabled(1085));
  EXPECT_FALSE(window.isCommandEnabled(1084));
  window.selectRows({0});
  EXPECT_TRUE(window.isCommandEnabled(1084));
  EXPECT_EQ(window.detailsTitle(), "Items of <LOCAL>" + src_.string() + "\\*.rpgle");
  ASSERT_TRUE(window.command(1088));
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.treeChildTexts({1}), std::vector<std::string>{src_.string() + "\\old\\*.rpgle"});
  // The string search starts on the tree's current item: the folder listed
  // under the filter, or the filter.
  for (const std::vector<int>& path : {std::vector<int>{1, 0}, std::vector<int>{1}}) {
    window.chooseTreeItem(path);
    ASSERT_TRUE(window.waitIdle(30000));
    started.clear();
    ASSERT_TRUE(window.command(deskcmd::kFindString));
    const std::string item = path.size() == 2 ? src_.string() + "\\old\\*.rpgle" : src_.string() + "\\*.rpgle";
    EXPECT_EQ(started, std::vector<std::string>{"MERROWFSTR /i \"" + item + "\""});
  }
  // The listed folder's text is taken as well; its filter is not taken
  // from itself when it is changed.
  EXPECT_TRUE(window.hasFilterNamed(IString(src_.string() + "\\old\\*.rpgle"), -1));
  EXPECT_FALSE(window.hasFilterNamed(IString(src_.string() + "\\*.rpgle"), 1));
  EXPECT_TRUE(window.isCommandEnabled(1087));
  EXPECT_FALSE(window.isCommandEnabled(1088));
  ASSERT_TRUE(window.command(1087));
  EXPECT_TRUE(window.treeChildTexts({1}).empty());
  window.command(deskcmd::kClose);
  EXPECT_FALSE(window.isCommandEnabled(1085));
  EXPECT_EQ(window.detailsTitle(), "");
}

TEST_F(ProjectCommandsTest, RefreshingRowsListsTheirOwnObjectsAgainInTheirPlace) {
  std::ofstream(src_ / "zeta.rpgle") << "     C                   RETURN\n";
  const std::string rpg = src_.string() + "\\*.rpgle";
  cumulativeProject(rpg, src_.string() + "\\*.c");
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  auto names = [&window] {
    std::vector<std::string> out;
    for (const auto& row : window.detailRows()) out.push_back(row[0]);
    return out;
  };
  ASSERT_EQ(names(), (std::vector<std::string>{"orders.rpgle", "pay roll.rpgle", "zeta.rpgle"}));
  // The first file is gone, the second stays: only the selected rows are
  // asked for, each in its place.
  fs::remove(src_ / "orders.rpgle");
  std::ofstream(src_ / "new.rpgle") << "     C                   RETURN\n";
  window.selectRows({0, 1});
  ASSERT_TRUE(window.command(deskcmd::kRefreshRows));
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(names(), (std::vector<std::string>{"pay roll.rpgle", "zeta.rpgle"}));
  EXPECT_EQ(window.listingKeys(), std::vector<std::string>{"<LOCAL>" + rpg});
}

TEST_F(ProjectCommandsTest, TheSubmenusAreBroughtUpToDateAsTheyShow) {
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.newProject("ORDERS"));
  EXPECT_EQ(window.projectActionItems().size(), 1u);
  // The project actions file changed on the disk: the submenu shows it.
  const fs::path file = settings_ / kProjectActionsFile;
  std::ofstream(file) << "//\n//\n//\nTYPE: PROJECT_ACTIONS V5R1M0\n" << action("Mark built", "echo built", "<ALL>")
                      << action("Clean", "rm -f built.txt", "<ALL>");
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  window.submenuShowing(deskcmd::kProjectActions);
  EXPECT_EQ(window.projectActionItems(),
            (std::vector<std::pair<unsigned long, std::string>>{{2, "Mark built"}, {3, "Clean"}}));
  // The empty area's menu of an empty view: nothing to clear or refresh.
  window.popupItems(-1);
  EXPECT_FALSE(window.popupItemEnabled(deskcmd::kClearList));
  EXPECT_FALSE(window.popupItemEnabled(deskcmd::kRefreshAll));
  // The filter commands: paste only with a copied filter; without a
  // current tree item nothing to cut, copy, change or list.
  QApplication::clipboard()->clear();
  window.submenuShowing(kFiltersMenu);
  EXPECT_FALSE(window.menu().isItemEnabled(deskcmd::kPasteFilter));
  auto* data = new QMimeData;
  data->setData("WPJ_FILTER", "1 x");
  QApplication::clipboard()->setMimeData(data);
  window.submenuShowing(kFiltersMenu);
  EXPECT_TRUE(window.menu().isItemEnabled(deskcmd::kPasteFilter));
  QApplication::clipboard()->clear();
}

TEST_F(ProjectCommandsTest, AnEntryUnderTheNewFilterPlaceholderAddsAFilterOfItsKind) {
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  window.show();
  ASSERT_TRUE(window.newProject("ORDERS"));
  std::vector<std::string> shown;
  setModalAnswer([&shown](IFrameWindow& frame) {
    shown.push_back(typeid(frame).name());
    frame.dismiss(2);
  });
  ASSERT_TRUE(window.expandTreeItem({0}));
  const std::vector<std::string> levels = window.treeChildTexts({0});
  const auto local = std::find(levels.begin(), levels.end(), "Local files");
  ASSERT_NE(local, levels.end());
  window.chooseTreeItem({0, int(local - levels.begin())});
  IApplication::current().dispatchEventsFor(100);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], typeid(AddLocalDialog).name());
}

}  // namespace

namespace {

TEST_F(ProjectCommandsTest, RefreshListsEveryOpenListingAgainInItsPlace) {
  fs::create_directories(src_ / "c");
  std::ofstream(src_ / "c" / "util.c") << "int main(void) { return 0; }\n";
  const std::string rpg = src_.string() + "\\*.rpgle";
  const std::string c = (src_ / "c").string() + "\\*.c";
  cumulativeProject(rpg, c);
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  window.command(deskcmd::kRefreshAll);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.statusText(), "2 items are listed for <LOCAL>" + rpg + ".");  // one listing: its key
  window.showListing(2);
  ASSERT_TRUE(window.waitIdle(30000));
  std::ofstream(src_ / "new.rpgle") << "     C                   RETURN\n";
  fs::remove(src_ / "c" / "util.c");
  std::ofstream(src_ / "c" / "main.c") << "int main(void) { return 1; }\n";
  std::ofstream(src_ / "c" / "io.c") << "int io(void) { return 1; }\n";
  window.command(deskcmd::kRefreshAll);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.statusText(), "5 items are listed for *.");  // several: "*" and the sum
  EXPECT_EQ(window.listingKeys(), (std::vector<std::string>{"<LOCAL>" + rpg, "<LOCAL>" + c}));
  std::vector<std::string> names;
  for (const auto& row : window.detailRows()) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"new.rpgle", "orders.rpgle", "pay roll.rpgle", "io.c", "main.c"}));

  // A file moved from one listed folder to the other leaves the first
  // listing and shows in the second.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<localFileDialog&>(frame);
    dialog.windowWithId(3192)->setText(IString((src_ / "c").string()));  // the folder
    dialog.handleOK(true);
  });
  window.selectRows({0});
  window.command(deskcmd::kMoveItems);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_TRUE(fs::exists(src_ / "c" / "new.rpgle"));
  EXPECT_EQ(window.statusText(), "1 files were moved.");
  names.clear();
  for (const auto& row : window.detailRows()) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"orders.rpgle", "pay roll.rpgle", "io.c", "main.c"}));

  // A filter taken out of the project takes its rows with it and says so;
  // with the last listing gone the view and its title are empty.
  ASSERT_TRUE(window.removeFilter(1));
  EXPECT_EQ(window.statusText(), "The items of " + rpg + " were taken out of the list.");
  EXPECT_EQ(window.detailRows().size(), 2u);
  ASSERT_TRUE(window.removeFilter(1));
  EXPECT_TRUE(window.detailRows().empty());
  EXPECT_EQ(window.detailsTitle(), "");
}

TEST_F(ProjectCommandsTest, RowsAreAddedToTheOpenConfirmationAndColumnWidthsLast) {
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  int nameWidth = 0;
  {
    ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
    ASSERT_TRUE(window.openProjectNamed("PAY"));
    window.showListing(1);
    ASSERT_TRUE(window.waitIdle(30000));
    // While the confirmation shows the first row, the second is added to it.
    window.selectRows({0});
    setModalAnswer([&](IFrameWindow& frame) {
      auto& dialog = dynamic_cast<WBXactionsDialog&>(frame);
      window.selectRows({1});
      window.command(deskcmd::kSelectionToDialog);
      for (selectedObject* object : dialog.getSelectedContainer()->objects()) confirmed_.push_back(object->text().str());
      dialog.handleCancel();
    });
    EXPECT_EQ(window.deleteItems(), 0);
    EXPECT_EQ(confirmed_, (std::vector<std::string>{"orders.rpgle", "pay roll.rpgle"}));
    // Nothing resized: nothing written.
    window.saveColumnWidths();
    EXPECT_FALSE(MerrowProfile("Application settings").containsKeyName("DW_N", "Merrow Project"));
    nameWidth = window.columnWidth(0) + 57;
    window.dragColumnWidth(0, nameWidth);
    window.saveColumnWidths();
  }
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  EXPECT_EQ(window.columnWidth(0), nameWidth);
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  window.showListing(1);
  ASSERT_TRUE(window.waitIdle(30000));
  EXPECT_EQ(window.columnWidth(0), nameWidth);  // a listing keeps the user's width
  EXPECT_EQ(MerrowProfile("Application settings").containsKeyName("DW_T", "Merrow Project"), false);
}

TEST_F(ProjectCommandsTest, AFolderListedUnderAFilterIsNotAFilterOfTheProject) {
  fs::create_directories(src_ / "sub");
  std::ofstream(projects_ / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                       << "FILTER: LOC " << src_.string() << "\\*.rpgle\n";
  ProjectWindow window(IString(projects_.string()), IString(settings_.string()));
  ASSERT_TRUE(window.openProjectNamed("PAY"));
  ASSERT_TRUE(window.expandTreeItem({1}));
  ASSERT_TRUE(window.waitIdle(30000));
  ASSERT_EQ(window.treeChildTexts({1}).size(), 1u);
  auto state = [&](const std::vector<int>& path) { return itemStates(window.treePopupItems(path)); };
  const auto filter = state({1});
  const auto folder = state({1, 0});
  EXPECT_TRUE(filter.at(deskcmd::kChangeFilter));
  EXPECT_TRUE(filter.at(deskcmd::kRemoveFilter));
  EXPECT_FALSE(folder.at(deskcmd::kChangeFilter));
  EXPECT_FALSE(folder.at(deskcmd::kRemoveFilter));
  EXPECT_TRUE(folder.at(deskcmd::kFindString));  // a local folder
  EXPECT_TRUE(folder.at(deskcmd::kCopyFilter));
  // The part list filter is never offered; the change-managed ones only
  // with change management on.
  const bool changeManaged = ccGetCMTSetting() == 'A';
  EXPECT_EQ(folder.count(deskcmd::kAddPartList), 0u);
  for (unsigned long id : {deskcmd::kAddPlxProject, deskcmd::kAddPlxGroup, deskcmd::kAddPlxParts})
    EXPECT_EQ(folder.count(id), changeManaged ? 1u : 0u) << id;
  // The "New parts" item offers what the empty area offers.
  const auto newParts = state({0});
  EXPECT_FALSE(newParts.at(deskcmd::kCopyFilter));
  EXPECT_FALSE(newParts.at(deskcmd::kListAdd));

  // Copying the folder puts the folder itself on the clipboard; cutting it
  // leaves its filter in the project.
  window.treePopupCommand({1, 0}, deskcmd::kCutFilter);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), window.treeChildTexts({1})[0]);
  EXPECT_NE(file("PAY.WPJ").find("FILTER: LOC"), std::string::npos);
  EXPECT_EQ(window.treeTexts().size(), 2u);
}

}  // namespace
