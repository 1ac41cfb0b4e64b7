// The editor of the test process serving the five DDS language profiles with
// the parser (loaded by name from the staging tree, as the editor does), a
// settings store and a temporary directory of the test's own, and message
// boxes answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <string>
#include <vector>

#include "platform/classlib/gui/iheadless.h"
#include "editor/editor.h"
#include "editor/tests/pluginfixture.h"
#include "platform/testsupport/testsupport.h"

inline QApplication& parserTestApp() { return plugintest::application("ddsparser_tests"); }

class ParserTest : public ::testing::Test {
protected:
  void SetUp() override {
    parserTestApp();
    std::filesystem::create_directories(tmp());
    std::vector<std::string> profile;
    for (const char* type : {"DSPF400", "PRTF400", "PF400", "LF400", "ICFF400"})
      profile.push_back(std::string("language ") + type + " ddsparser ZOLSLX A");
    profile.push_back("language SRC400 ddsparser ZOLSLX");
    profile.push_back(std::string("extension LIST ") + TEST_EXTENSION + " QuilletEntry");
    profile.push_back(std::string("extension MERROW ") + TEST_EXTENSION + " LScompCall");
    plugintest::startEditor(dirs.path() / "merrowedit.profile", profile);
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    ed().closeAll();
    setMessageBoxAnswer({});
    setModalAnswer({});
    plugintest::clearVariables({"GLOBAL.DDS_TOKEN_HILITE", "GLOBAL.DDS_AUTO_SYNTAX", "GLOBAL.DDS_AUTO_UPPER",
                                "GLOBAL.DDS_AUTO_RULER", "GLOBAL.FIELDS"});
  }

  static editor::Editor& ed() { return editor::Editor::instance(); }

  editor::View* open(const std::vector<std::string>& lines, const std::string& docType = "DSPF400",
                     const std::string& name = "") {
    const std::string file = name.empty() ? (tmp() / "SCREEN.DSPF").string() : name;
    return ed().open(file, lines, "", docType);
  }
  // Runs a parser command on a line (null: the cursor line).
  int run(editor::View* v, const std::string& command, editor::Line* at = nullptr) {
    return ed().execute(v, at, "ZOLSLX " + command);
  }
  std::filesystem::path tmp() const { return dirs.path() / "tmp"; }
  // Commands the parser sent that start with the word.
  std::vector<std::string> sent(const std::string& word) const { return plugintest::sent(word); }

  testsupport::UserDirs dirs{"ddsparser"};
  testsupport::ScopedEnv tmpDir{"MERROWTMPDIR", (dirs.path() / "tmp").string()};
  std::vector<std::string> boxes;
};

// A DDS statement from its columns: text placed at 1-based columns.
inline std::string dds(std::initializer_list<std::pair<int, std::string>> parts) {
  return plugintest::columns(parts);
}
