// What the tests of the language plug-ins share: the Qt application of the
// test process, the editor started afresh over a profile of the test's own,
// the editor variables a plug-in leaves behind cleared, the commands the
// plug-in sent, and source lines built column by column.
#pragma once

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"

namespace plugintest {

// One Qt application per test process, made on first use.
inline QApplication& application(const char* programName) {
  static int argc = 1;
  static std::string name = programName;
  static char* argv[] = {name.data(), nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline editor::Editor& ed() { return editor::Editor::instance(); }

// Closes every document, forgets the command log and reads the profile
// written from these lines.
inline void startEditor(const std::filesystem::path& profile, const std::vector<std::string>& profileLines) {
  ed().closeAll();
  ed().commandLog.clear();
  std::ofstream out(profile);
  for (const std::string& line : profileLines) out << line << "\n";
  out.close();
  ed().setProfileFile(profile);
}

inline void clearVariables(std::initializer_list<const char*> names) {
  for (const char* name : names) ed().setVariable(nullptr, name, "");
}

// Commands the plug-in sent that start with the word.
inline std::vector<std::string> sent(const std::string& word) {
  std::vector<std::string> out;
  for (const std::string& c : ed().commandLog)
    if (c.rfind(word, 0) == 0) out.push_back(c);
  return out;
}

// A source line from its columns: texts placed at 1-based columns.
inline std::string columns(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

}  // namespace plugintest
