// The editor of the test process with both RPG plug-ins (loaded by name from
// the staging tree, as the editor does) and a settings store and temporary
// directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/tests/pluginfixture.h"
#include "platform/testsupport/testsupport.h"

inline QApplication& parserTestApp() { return plugintest::application("rpgparser_tests"); }

class RpgParserTest : public ::testing::Test {
protected:
  void SetUp() override {
    parserTestApp();
    plugintest::startEditor(dirs.path() / "merrowedit.profile", {"language RPGLE400 rpgparser RPGLEX A",
                                                                 "language TOLQA400 guirpgparser GUILEX A"});
  }
  void TearDown() override {
    ed().closeAll();
    plugintest::clearVariables({"GLOBAL.RPG_TOKEN_HILITE", "GLOBAL.RPG_AUTO_SYNTAX", "GLOBAL.RPG_AUTO_UPPER",
                                "GLOBAL.RPG_AUTO_RULER", "GLOBAL.RPG_TOK_MENU_ID", "GLOBAL.RPG_SYN_MENU_ID",
                                "GLOBAL.RPG_UPPER_MENU_ID", "GLOBAL.RPG_RULER_MENU_ID"});
  }

  static editor::Editor& ed() { return editor::Editor::instance(); }

  // A member of these lines in the plug-in of the language profile.
  editor::View* open(const std::vector<std::string>& lines, const std::string& docType = "RPGLE400",
                     const std::string& name = "") {
    const std::string file = name.empty() ? (dirs.path() / "MEMBER.RPGLE").string() : name;
    return ed().open(file, lines, "", docType);
  }
  // A plug-in command on a line (null: the cursor line).
  int run(editor::View* v, const std::string& command, editor::Line* at = nullptr) {
    const std::string word = v->doc->docType == "TOLQA400" ? "GUILEX " : "RPGLEX ";
    return ed().execute(v, at, word + command);
  }
  // The user types over a line; the editor then hands it to the plug-in.
  void type(editor::View* v, long line, const std::string& text) {
    ed().userSetText(v, v->doc->textLine(line), text);
    ed().runPending(v);
  }
  std::vector<std::string> sent(const std::string& word) const { return plugintest::sent(word); }

  testsupport::UserDirs dirs{"rpgparser"};
};

// An RPG line from its columns: texts placed at 1-based columns.
inline std::string rpg(std::initializer_list<std::pair<int, std::string>> parts) {
  return plugintest::columns(parts);
}
