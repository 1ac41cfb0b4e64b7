// What the host menus' tests share: the Qt application, the editor with the
// installed profile (which loads the real extension for "MERROW"), message
// boxes answered and kept, and the test's own folders.
#pragma once

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "editor/editor.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"

namespace menustest {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "hostmenus_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The editor side of a test; mixed into the fixtures.
struct EditorSide {
  void start() {
    application();
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.title.str() + ": " + r.text.str());
      return IMessageBox::ok;
    });
    setModalAnswer([](IFrameWindow& f) { f.close(); });
    std::filesystem::create_directories(temp);
    ed().closeAll();
    forgetEditorSettings();
    ed().setProfileFile(plat::installDir(plat::InstallDir::System) / "merrowedit.profile");
  }
  void stop() {
    ed().closeAll();
    forgetEditorSettings();
    setMessageBoxAnswer(nullptr);
    setModalAnswer(nullptr);
  }
  static editor::Editor& ed() { return editor::Editor::instance(); }
  // The editor settings the extension carries from one run to the next are
  // the test's own: none from an earlier test of the process.
  static void forgetEditorSettings() {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI");
    if (profile.containsApplication("MERROWEDIT")) profile.deleteElementWithApplication("MERROWEDIT");
  }
  static editor::View* view() { return ed().current(); }
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    if (view())
      for (editor::Line* l : view()->doc->textLines()) out.push_back(l->text);
    return out;
  }
  // The working copies of this run: the files of its working folder in the
  // temporary folder (the error log there is none).
  std::vector<std::filesystem::path> workingCopies() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(temp, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().parent_path().filename().string().rfind("hostmenus.", 0) == 0)
        out.push_back(it->path());
    return out;
  }

  std::vector<std::string> boxes;
  testsupport::TempDir dirs{"hostmenus"};
  const std::filesystem::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv tmp{"MERROWTMPDIR", temp.string()};
};

}  // namespace menustest
