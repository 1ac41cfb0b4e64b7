// What the pieces of the utilities share among themselves.
#pragma once

#include <ctime>
#include <string>

#include "base/toolbase.h"
#include "base/utilitytexts.h"
#include "platform/win/exports.h"

namespace toolbase {

// The product family's name: its key under SOFTWARE in the machine's
// registry, and the profile that all profiles of the tool set live under.
constexpr const char* kProductFamily = "Vantrel\\Ostrin Client Server for Tarsin";

// The usual style of a message that the user must see: box, trace unless
// informational, identifier header, help.
constexpr unsigned long kUserStyle = 0x200029;

// The message of the utilities' own library that says the default message
// library could not be loaded (shown from a built-in text, as it cannot come
// from that library).
constexpr unsigned long kMsgDefaultLibraryMissing = utiltext::kDefaultLibraryMissing;

// Date and time as the message headers show them: national date, two
// blanks, national time (which ends in two blanks on the 24-hour clock).
std::string nlsDateTime(const std::tm& local);
std::string nlsDate(const std::tm& local);
std::string nlsTime(const std::tm& local);
PLAT_EXPORT std::tm localNow();

// Appends one line to the print device "PRN"; false when it cannot be
// opened or written.
enum class PrintResult { Written, CannotOpen, WriteFailed };
PrintResult appendToPrintDevice(const std::string& line);

// A file name without a directory is placed in the temporary directory.
std::string placeInTmpDir(const std::string& fileName);

// Appends one line to a file; false when it cannot be opened.
enum class AppendResult { Written, CannotOpen, WriteFailed };
AppendResult appendLine(const std::string& path, const std::string& line);

// The windows of the utilities (message box, help, information area,
// progress) live in a library of their own, so that a program without
// windows never loads the window system. The message box is bound from it by
// name when a message first asks for one.
constexpr const char* kWindowsLibrary = "toolbasegui";
constexpr const char* kMessageBoxEntry = "toolbaseShowMessageBox";

// What the message box shows and how.
struct MessageBoxRequest {
  IWindow* owner;
  IString title;
  IString text;
  unsigned long style;    // the message's style bits (buttons, help)
  char severityLetter;
  bool severityKnown;     // the text began with a known severity letter
  IString helpLibraries;
  unsigned long helpPanel;
};
// Shows the box modally; answers the response code.
using MessageBoxEntry = int (*)(const MessageBoxRequest& request);

}  // namespace toolbase
