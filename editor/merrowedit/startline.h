// The command line of "MERROWEDIT":
//   merrowedit [/ST type] [/V] [/E] [/NOLOGO] [/MERROW] [file...] [/C command...]
// A source type after /ST applies to the files after it; /V opens every
// file read-only; /E makes every file an events file that the error list
// shows ("<SYSTEM>name" names one on a host system); /NOLOGO and /MERROW
// are accepted without effect; /C takes the rest of the line as a command
// run once the files are open. Options match without case.
#pragma once

#include <string>
#include <vector>

namespace editor {
class Editor;
}

namespace merrowedit {

struct StartLine {
  struct File {
    std::string name;
    std::string sourceType;
  };
  std::vector<File> files;
  std::string command;
  bool browse = false;
  bool events = false;
};

StartLine parseStartLine(const std::vector<std::string>& args);

// Opens the files (or hands the events files to the error list), then runs
// the command. Failures show on the message line; the editor starts anyway.
void runStartLine(editor::Editor& editor, const StartLine& line);

}  // namespace merrowedit
