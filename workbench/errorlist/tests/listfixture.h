// What the error list's tests share: the Qt application, the editor with
// the installed profile, the test's own directories, and the windows of the
// list closed after each test.
#pragma once

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "workbench/errorlist/dialogs.h"
#include "workbench/errorlist/errorlist.h"
#include "workbench/errorlist/listwindow.h"

namespace listtest {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "errorlist_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class ListTest : public ::testing::Test {
protected:
  void SetUp() override {
    application();
    // Message boxes are answered and their texts kept.
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      return IMessageBox::ok;
    });
    // A dialog that a test does not answer itself is closed, so that no
    // test waits for a person; a search's progress window ends by itself.
    setModalAnswer([](IFrameWindow& f) {
      if (!dynamic_cast<ProgressIndicator*>(&f)) f.close();
    });
    // No test reaches a real host: the list asks a stand-in with no hosts.
    setListHostLink(&noHosts);
    std::filesystem::create_directories(temp);
    editor().closeAll();
    editor().setProfileFile(plat::installDir(plat::InstallDir::System) / "merrowedit.profile");
  }
  void TearDown() override {
    QuilletEntry("CLOSE");
    editor().closeAll();
    setMessageBoxAnswer(nullptr);
    setModalAnswer(nullptr);
    setListHostLink(nullptr);
  }
  static editor::Editor& editor() { return editor::Editor::instance(); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dirs.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // The rows of the error list: files and, indented, their messages.
  static std::vector<std::string> rows(ListWindowType kind = compileErrors) {
    std::vector<std::string> out;
    ListWindow* w = listWindowSlot(kind);
    if (!w) return out;
    for (listFileObject* f : w->container()->files()) {
      out.push_back(f->text().str());
      for (listStringObject* m : f->messages()) out.push_back("  " + m->text().str());
    }
    return out;
  }
  static ListWindow* errors() { return listWindowSlot(compileErrors); }

  // A host list without hosts, so that no test starts the host daemon.
  struct NoHosts : ListWindow::HostLink {
    int hostIsReachable(const IString&) override { return 0; }
    IString defaultHost() override { return IString(); }
    std::vector<std::string> hostNames() override { return {}; }
    bool changeManagementActive() override { return false; }
  } noHosts;
  std::vector<std::string> boxes;
  testsupport::UserDirs dirs{"errorlist"};
  const std::filesystem::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv tmp{"MERROWTMPDIR", temp.string()};
};

}  // namespace listtest
