// MERROWEDIT: the source editor.
//   merrowedit [/ST type] [files...] [/C command...]
// Opens each file (a source type after /ST applies to the files after it),
// then runs the command that follows /C (the rest of the line) on the last
// one. With no file and no command it starts empty.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/editor/editor.h"
#include "platform/editor/merrowedit/editwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  editor::Editor& e = editor::Editor::instance();
  std::string type, command;
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string option = editor::upper(arg);
    if (option == "/C") {
      for (++i; i < argc; ++i) {
        // Words that held blanks were quoted on the command line.
        const std::string word = argv[i];
        command += (command.empty() ? "" : " ") +
                   (word.find(' ') != std::string::npos || word.empty() ? "\"" + word + "\"" : word);
      }
    } else if (option == "/ST" && i + 1 < argc) {
      type = argv[++i];
    } else if (option == "/E") {
      // accepted: the editor starts as it always does
    } else {
      files.emplace_back(arg, type);
    }
  }
  merrowedit::EditWindow window;
  {
    std::lock_guard<std::recursive_mutex> hold(e.lock());
    for (const auto& [file, fileType] : files) e.openFile(file, fileType);
    if (!command.empty()) e.command(command);
  }
  window.refresh();
  window.show();
  const int rc = app.exec();
  std::lock_guard<std::recursive_mutex> hold(e.lock());
  e.closeAll();
  return rc;
}
