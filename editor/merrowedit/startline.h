// The command line of "MERROWEDIT":
//   merrowedit [/ST type] [/V] [/E] [/NOLOGO] [/MERROW] [file...] [/C command...]
// A source type after /ST applies to the files after it; /V opens every
// file read-only; /E makes every file an events file that the error list
// shows ("<SYSTEM>name" names one on a host system); /NOLOGO and /MERROW
// are accepted without effect; /C takes the rest of the line as a command
// run once the files are open. Options match without case. -h, --help, -?
// and /? ask for the usage; after "--" every word is a file. A word that
// starts with "-", or a "/word" that is no option, no path below the root
// and no file, is an option the editor does not know.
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
  bool help = false;    // print the usage and end
  std::string error;    // what is wrong with the line ("" when nothing)
};

// How the program is called, for -h and for a wrong line.
extern const char* const kUsage;

StartLine parseStartLine(const std::vector<std::string>& args);

// Opens the files (or hands the events files to the error list), then runs
// the command. Failures show on the message line; the editor starts anyway.
void runStartLine(editor::Editor& editor, const StartLine& line);

}  // namespace merrowedit
