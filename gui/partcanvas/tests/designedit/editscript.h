// The scripts of designedit: one editor action a line.
//
//   drop CLASS... X Y        parts of the classes dropped from the palette at X Y
//   load CLASS...            the classes loaded on the pointer (the next press makes them)
//   press X Y [ctrl|shift]   the first button pressed at X Y; press2 for the second
//   move X Y [ctrl|shift]    the pointer moved to X Y
//   release X Y [ctrl|shift] the button let go at X Y; release2 for the second
//   key NAME [ctrl|shift]    a key ("Del", "Left", "Z" with ctrl, ...)
//   command TEXT             an editor command by its menu text ("Undo", "Select all");
//                            Move and Size track with the key lines after them,
//                            up to one of Return, Enter or Esc
//   undo, redo               the Undo and Redo commands
//   text X Y WORDS...        the text of the part at X Y edited in place to WORDS
//   grid SIZE|off            the grid shown with that cell size, or hidden
//   snap on|off              parts snap to the grid, or not
//   expect-refused CLASS... X Y  a drop there is refused (the script fails if taken)
//   sticky [once] CLASS...   the classes kept loaded: each press makes them (once: one press)
//   sticky off               nothing kept loaded
//   page N, field ID TEXT, notebook ok|undo|undo-page|cancel
//                            the settings notebook that Settings opened (notebookscript.h)
//
// X and Y are points of the designed window, from its top left corner.
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <string>
#include <vector>

class IDesedit;

namespace designedit {

// The lines of a script file (at most 10000 lines of 1000 characters);
// false after a message.
bool readScript(const std::string& file, std::vector<std::string>& lines);
// Runs the lines; false after "designedit: FILE:N: WHAT".
bool runScript(IDesedit& editor, const std::string& file, const std::vector<std::string>& lines);

}  // namespace designedit
