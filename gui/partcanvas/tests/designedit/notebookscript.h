// designedit's settings notebooks: the notebook the part model opened for a
// part (the library loaded by name), driven from script lines, and its
// pages drawn one PNG each.
//
//   page N                  the open notebook turned to its Nth page (from 1)
//   field ID TEXT...        the text of control ID of the current page set to TEXT
//   notebook ok|undo|undo-page|cancel
//                           the notebook's OK (apply every page and close),
//                           Undo (every page), Undo of the current page, or
//                           Cancel (undo every page and close)
#pragma once

#include <string>
#include <vector>

class IDesedit;
class PWindow;

namespace designedit {

// Page messages on standard error instead of message boxes (scripted runs).
void quietNotebookMessages();

// Carries out a notebook line; false when the line is no notebook line.
// `problem` is empty when done, else what went wrong.
bool runNotebookLine(IDesedit& editor, const std::vector<std::string>& words, const std::string& line,
                     std::string& problem);

// The part of the designed window named so; null when none.
PWindow* partNamed(IDesedit& editor, const std::string& name);

// Opens the part's notebook as Settings does and writes each page to
// OUTDIR/NN-DIALOG.png (NN from 01), printing "NN-DIALOG.png TAB" a line;
// then cancels it. False after a message on standard error.
bool writeNotebookPages(IDesedit& editor, PWindow* part, const std::string& outDir);

}  // namespace designedit
