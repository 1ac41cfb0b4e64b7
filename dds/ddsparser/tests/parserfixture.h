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
#include "platform/editor/editor.h"
#include "platform/testsupport/testsupport.h"

inline QApplication& parserTestApp() {
  static int argc = 1;
  static char name[] = "ddsparser_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class ParserTest : public ::testing::Test {
protected:
  void SetUp() override {
    parserTestApp();
    ed().closeAll();
    ed().commandLog.clear();
    std::filesystem::create_directories(tmp());
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream out(profile);
    for (const char* type : {"DSPF400", "PRTF400", "PF400", "LF400", "ICFF400"})
      out << "language " << type << " ddsparser ZOLSLX A\n";
    out << "language SRC400 ddsparser ZOLSLX\n";
    out << "extension LIST " << TEST_EXTENSION << " QuilletEntry\n";
    out << "extension MERROW " << TEST_EXTENSION << " LScompCall\n";
    out.close();
    ed().setProfileFile(profile);
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    ed().closeAll();
    setMessageBoxAnswer({});
    setModalAnswer({});
    for (const char* g : {"GLOBAL.DDS_TOKEN_HILITE", "GLOBAL.DDS_AUTO_SYNTAX", "GLOBAL.DDS_AUTO_UPPER",
                          "GLOBAL.DDS_AUTO_RULER", "GLOBAL.FIELDS"})
      ed().setVariable(nullptr, g, "");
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
  std::vector<std::string> sent(const std::string& word) const {
    std::vector<std::string> out;
    for (const std::string& c : ed().commandLog)
      if (c.rfind(word, 0) == 0) out.push_back(c);
    return out;
  }

  testsupport::UserDirs dirs{"ddsparser"};
  testsupport::ScopedEnv tmpDir{"MERROWTMPDIR", (dirs.path() / "tmp").string()};
  std::vector<std::string> boxes;
};

// A DDS statement from its columns: text placed at 1-based columns.
inline std::string dds(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}
