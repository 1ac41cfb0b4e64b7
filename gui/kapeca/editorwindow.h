// The editor's window in the designer's process: the window of the source
// editor that shows its current document, made when the link first opens a
// file and kept until the link closes the editor's documents.
#pragma once

#include <string>
#include <vector>

class IWindow;

namespace kapeca {

// Makes the window when there is none (and an application runs) and shows it.
void showEditorWindow();
void closeEditorWindow();
// Disables or enables the editor's window and the dialog it shows.
void enableEditorWindow(bool enabled);
// True while the editor's window shows a dialog of its own: the editor then
// refuses to close.
bool editorPopUpShown();

// The text of a message of the designer's resource module with its inserts
// ("%1" to "%9").
std::string messageText(unsigned long id, const std::vector<std::string>& inserts);

}  // namespace kapeca
