// designutil: the designer's utility library that the design editor links
// (its stand-in lives in standins/designutil): the process-wide values of
// the designer, its message box, the wait pointer, the hierarchy notices to
// the main window, the profile with the grid keys, and the information line.
#pragma once

#include <string>

#include "platform/win/exports.h"

class QWidget;
class QLabel;

// Process-wide values of the designer.
class PLAT_EXPORT NylGlobal {
public:
  static QWidget* p_MainWin;  // the designer's main window; null in designedit
  static int b_JVMInPath;     // 1 when a Java machine was found on the path
  static int b_IsPaletteStickyOn;
  static int b_IsPointAndClickOn;
  // 1: the loaded part class goes after one creation (with point-and-click).
  static int b_IsAutoOff;
  // The class (or blank-separated classes) loaded on the pointer.
  static std::string str_StickyPartName;
  // Non-zero while sticky creation from the palette is armed.
  static int readyForSticky();
  // The variable's value; empty when unset.
  static std::string getenv(const char* name);
};

// The command-source flag: 1 while the main window hands one of its menu
// commands to an editor.
PLAT_EXPORT int commandWasFromBuilder();
PLAT_EXPORT void setcommandWasFromBuilder(int fromBuilder);
PLAT_EXPORT void playWarningBeep();

// A modal message box; quiet (in scripted runs) it writes the text on
// standard error instead and answers OK.
class PLAT_EXPORT NylMessageBox {
public:
  static constexpr int kOk = 1;
  static constexpr int kRefused = 3;
  NylMessageBox(std::string title, QWidget* owner);
  int show(const std::string& text);
  static void setQuiet(bool quiet);
  static bool quiet();

private:
  std::string title_;
  QWidget* owner_;
};

// The wait pointer from construction to destruction.
class PLAT_EXPORT DWaitPointerManager {
public:
  DWaitPointerManager();
  ~DWaitPointerManager();
  DWaitPointerManager(const DWaitPointerManager&) = delete;
  DWaitPointerManager& operator=(const DWaitPointerManager&) = delete;
  // How many wait pointers are shown now.
  static int depth();
};

// A part added (0), removed (1) or asked for (3) in a design window: the
// notice message 1224 carries to the main window.
struct PLAT_EXPORT HierarchyChangeMessage {
  unsigned long windowId = 0;
  unsigned long partId = 0;
  int kind = 0;
  // Hands the notice to the main window's receiver; false without one.
  static bool sendHCMessage(QWidget* window, unsigned long message, const HierarchyChangeMessage& notice);
  using Receiver = void (*)(QWidget* window, unsigned long message, const HierarchyChangeMessage& notice);
  static void setReceiver(Receiver receiver);
};

// An event to the designer's main window with its two parameters: a
// settings page sends 1315 right before a modal dialog of its own starts
// and 1316 right after it ended. Handed to the main window's receiver;
// false (nothing sent) without a main window or a receiver.
struct PLAT_EXPORT MainWindowEvent {
  static constexpr unsigned long kModalDialogStarts = 1315;
  static constexpr unsigned long kModalDialogEnded = 1316;
  static bool send(unsigned long event, unsigned long param1 = 0, unsigned long param2 = 0);
  using Receiver = void (*)(QWidget* window, unsigned long event, unsigned long param1, unsigned long param2);
  static void setReceiver(Receiver receiver);
};

// The designer's profile: texts by key, kept in the user's configuration
// folder ("designer.ini" under $XDG_CONFIG_HOME/ostrin, else ~/.config/ostrin).
class PLAT_EXPORT VProfile {
public:
  std::string getString(const std::string& key, const std::string& fallback) const;
  // False when the profile cannot be written (the value is kept for the run).
  bool setString(const std::string& key, const std::string& value);
  long getLong(const std::string& key, long fallback) const;
  bool setLong(const std::string& key, long value);
};
PLAT_EXPORT VProfile* getVProfileObject();

// The grid keys of the profile.
namespace gridkey {
inline constexpr const char* kSizing = "Grid Sizing";
inline constexpr const char* kColumns = "Grid Partition Columns";
inline constexpr const char* kRows = "Grid Partition Rows";
inline constexpr const char* kPixelWidth = "Grid Pixel Width";
inline constexpr const char* kPixelHeight = "Grid Pixel Height";
inline constexpr const char* kStyle = "Grid Style";
inline constexpr const char* kOn = "Grid On";
inline constexpr const char* kSnap = "Snap To Grid";
}  // namespace gridkey

// The information line of a frame: the last text shown.
class PLAT_EXPORT VInfoArea {
public:
  explicit VInfoArea(QLabel* line);
  void showText(const std::string& text);
  const std::string& text() const { return text_; }

private:
  QLabel* line_;
  std::string text_;
};
