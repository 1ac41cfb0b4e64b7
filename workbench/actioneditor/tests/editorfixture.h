// The actions editor's window offscreen on copies of the shipped actions
// files, for the tests of its window, import and prompt; and a team's set
// of actions files to import.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "comm/hostquery/tests/daemonserver.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "workbench/actioneditor/actionswin.h"
#include "workbench/actioneditor/importwin.h"
#include "workbench/listdialogs/openhelper.h"

namespace editortest {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Base>
class EditorFixture : public Base {
protected:
  using Base::Base;
  void SetUp() override {
    Base::SetUp();
    char pattern[] = "/tmp/actioneditor-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "tmp");
    for (const auto& entry : fs::directory_iterator(SHIPPED_DIR)) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    setenv("MERROWINIDIR", (dir_.string() + ";").c_str(), 1);
    setenv("MERROWTMPDIR", (dir_ / "tmp").c_str(), 1);
    // The editor's instance block is the workstation's: each test has its
    // own. A host's fixture keeps the folders its servers and daemon use
    // (its test main gives each test private ones).
    if constexpr (std::is_same_v<Base, ::testing::Test>) {
      setenv("OSTRIN_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
      setenv("OSTRIN_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    }
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes_.push_back(box.text.c_str());
      boxTitles_.push_back(box.title.c_str());
      return answer_;
    });
    open();
  }
  void TearDown() override {
    window_.reset();
    setMessageBoxAnswer({});
    setModalAnswer({});
    clearExitRequest();
    // A file's type and text are set through the communication daemon,
    // which would outlive the test.
    hosttest::stopTestDaemon();
    fs::remove_all(dir_);
    Base::TearDown();
  }
  void open() {
    window_ = std::make_unique<ActionsWindow>();
    window_->show();
    ASSERT_TRUE(IApplication::current().waitUntil([this] { return window_->page(1).isLoaded() != 0; }, 5000));
  }
  // Turns to a level's page and waits for it to load.
  ActionsPage& turnTo(int level, unsigned long wait = 5000) {
    window_->notebook().turnToPage(level - 1);
    IApplication::current().waitUntil([&] { return window_->page(level).isLoaded() != 0; }, wait);
    return window_->page(level);
  }
  std::vector<std::string> names(ActionsPage& page) {
    std::vector<std::string> result;
    for (ActionItem* item : page.container().items()) result.push_back(item->name().c_str());
    return result;
  }
  ActionItem* find(ActionsPage& page, const char* name) {
    for (ActionItem* item : page.container().items())
      if (item->name() == name) return item;
    return nullptr;
  }
  void drain() { IApplication::current().waitUntil([] { return false; }, 100); }
  std::string status() { return window_->infoArea().inactiveText().c_str(); }
  std::string picture(const char* name) { return (fs::path(TEST_OUTPUT_DIR) / name).string(); }

  fs::path dir_;
  std::unique_ptr<ActionsWindow> window_;
  std::vector<std::string> boxes_;
  std::vector<std::string> boxTitles_;
  IMessageBox::Response answer_ = IMessageBox::ok;
};


// The command of the team's added action: longer than a host record.
constexpr const char* kTeamBuildCommand =
    "CALL PGM(TEAMLIB/BUILD) PARM('&L' '&F' '&N' '*EVENTF' 'TGTRLS(*CURRENT)' 'DBGVIEW(*SOURCE)' 'REPLACE(*YES)')";

// A set of actions files as a team keeps it in a folder: the shipped files
// under the set's names, with one action changed and one added on the
// members level and a type list changed and one added.
// The shipped files under the set's names.
inline void copyShippedSet(const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(SHIPPED_DIR)) {
    const std::string name = entry.path().filename();
    fs::copy_file(entry.path(), folder / (name == "ZOLACTFL.WAC" ? "actionfile.WAC" : name));
  }
}

inline fs::path writeTeamSet(const fs::path& folder) {
  copyShippedSet(folder);
  std::string members = readAll(folder / "ZOLACTFM.WAC");
  const std::string shown = "ACTION_CMT:  Display the member's records";
  members.replace(members.find(shown), shown.size(), "ACTION_CMT:  Show the records on the team's terminal");
  members +=
      "\nACTION_NAME: Team build\nACTION_CMD:  " + std::string(kTeamBuildCommand) + "\n"
      "ACTION_CMT:  Build the member with the team's program\nACTION_PROMPT: N\nACTION_REMOTE: Y\n"
      "ACTION_REFRESH: N\nACTION_COLLECT: N\nACTION_TYPES: <RPG>\nACTION_VANTREL: N\nACTION_CHANGED: N\n";
  std::ofstream(folder / "ZOLACTFM.WAC", std::ios::trunc) << members;
  std::string types = readAll(folder / "ZOLTYPES.WAC");
  const std::string cl = "MEMBER: <CL> CLP CLLE\n";
  types.replace(types.find(cl), cl.size(), "MEMBER: <CL> CLP CLLE CMD\nMEMBER: <TEAM> RPGLE SQLRPGLE\n");
  std::ofstream(folder / "ZOLTYPES.WAC", std::ios::trunc) << types;
  return folder;
}

// Answers the import's selection dialog with the name (Cancel for an empty
// one); false when the frame is another window.
inline bool answerSelection(IFrameWindow& frame, const std::string& name) {
  auto* select = dynamic_cast<IFileTarsinDialog*>(&frame);
  if (!select) return false;
  select->setFileName(IString(name.c_str()));
  dynamic_cast<IPushButton*>(frame.windowWithId(name.empty() ? IFileTarsinDialog::kCancel : IFileTarsinDialog::kOK))
      ->click();
  return true;
}

// Ends an import window that a failed assertion left open.
struct ImportCloser {
  ImportWindow& window;
  ~ImportCloser() {
    if (window.result() == 0) window.windowCommand(importid::kCancel);
  }
};

// The editor of the name a rename opened in the list.
inline QLineEdit* openNameEditor() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* field = qobject_cast<QLineEdit*>(w); field && field->isVisible() && field->parentWidget() &&
                                                    field->parentWidget()->objectName() == "qt_scrollarea_viewport")
      return field;
  return nullptr;
}

inline std::vector<std::string> itemNames(ImportPage& page) {
  std::vector<std::string> out;
  for (ImportItem* item : page.container().items()) out.push_back(item->iconText().c_str());
  return out;
}

inline ImportItem* findItem(ImportPage& page, const char* name) {
  for (ImportItem* item : page.container().items())
    if (item->iconText() == name) return item;
  return nullptr;
}


}  // namespace editortest
