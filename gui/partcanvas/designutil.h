// designutil: the designer's utility library that the design editor links
// (its stand-in lives in standins/designutil): the process-wide values of
// the designer, its message box, the wait pointer, the hierarchy notices to
// the main window, the profile with the grid keys, and the information line.
#pragma once

#include <string>

#include "platform/win/exports.h"

class QWidget;
class QLabel;
class IHTMLHelpWindow;
class IString;
class IWindow;
class NylMessageBox;
class SrcEditor;

// Process-wide values of the designer.
class PLAT_EXPORT NylGlobal {
public:
  static QWidget* p_MainWin;  // the designer's main window; null in designedit
  static int b_JVMInPath;     // 1 when a Java machine was found on the path
  static int b_IsPaletteStickyOn;
  static int b_IsPointAndClickOn;
  // 1: the loaded part class goes after one creation (with point-and-click).
  static int b_IsAutoOff;
  // 1: the loaded part is a user-defined part, and str_StickyPartName
  // names its part file; b_IsStickyTopLevel: it is a window of its own.
  static int b_IsStickyUserDefined;
  static int b_IsStickyTopLevel;
  // 1: a database reference is loaded; str_StickyPartName holds its field
  // names and _pDBRef the reference object, handed on unread.
  static int b_IsDBRefStickyOn;
  static void* _pDBRef;
  // The class (or blank-separated classes) loaded on the pointer.
  static std::string str_StickyPartName;
  // Non-zero while sticky creation from the palette is armed.
  static int readyForSticky();
  // The variable's value; empty when unset.
  static std::string getenv(const char* name);
  // The source editor link of the open project; null when there is none.
  static SrcEditor* p_SrcEditor;
  // The text before each of the designer's editor macro commands.
  static std::string QuilletPrefix();
  // Shows a panel of the designer's help library (nothing without one).
  static void showHelpPanel(unsigned long panel);
  // The designer's help window (its main window's); null without one. The
  // designer's own windows are served by it.
  static IHTMLHelpWindow* pNylHelp;
  // Sets b_JVMInPath: 1 when a Java machine ("java") is on PATH.
  static void findJVMInPath();
  // Copies the file (replacing the target); a failure is reported in the
  // box (when given) and answers 0, a copy answers 1, and so does a source
  // that does not exist (nothing is written then).
  static int copyFile(const std::string& from, const std::string& to, NylMessageBox* box, int reserved,
                      unsigned long resourceId, int reportErrors);
  static int b_IsBuilderClosing;
  static int _currentlyInitializing;
  // The palette view the main window applied last (6: the palette shown
  // inside the parts catalog).
  static int _PaletteView;
  // 1: the designer keeps one settings notebook open at a time, opened at
  // the place the last one was closed at by the main window's request.
  static int b_SingleNB;
  static long i_SingleNBPosX;
  static long i_SingleNBPosY;
};

// What shows a text that other modules set, as the start-up progress
// window shows the progress of the start.
class PLAT_EXPORT HasSettableText {
public:
  virtual ~HasSettableText();
  virtual void setText(const IString& text) = 0;
};

// The receiver of the designer's progress texts (null: none); a module
// tells the progress through it.
PLAT_EXPORT void setpprogressInfoText(HasSettableText* receiver);
PLAT_EXPORT HasSettableText* pprogressInfoText();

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
  // Styles: an error (with or without help), a question answered yes (2)
  // or no (3), one with a cancel button too (yes 2, no 3, cancel 4), and a
  // question whose no is 7.
  static constexpr unsigned long kErrorWithHelp = 0x8201;
  static constexpr unsigned long kError = 0x201;
  static constexpr unsigned long kQuestion = 0x8204;
  static constexpr unsigned long kQuestionWithCancel = 0x8404;
  static constexpr unsigned long kQuestionNoIsSeven = 0x8202;
  static constexpr int kYes = 2;
  static constexpr int kNo = 3;
  static constexpr int kCancel = 4;
  static constexpr int kNoOfNoIsSeven = 7;
  NylMessageBox(std::string title, QWidget* owner);
  int show(const std::string& text);
  // The text of the message id in the application's resource library,
  // "%1" replaced by the insert, shown in the style; the button pressed.
  int show(unsigned long messageId, unsigned long style, int severity, const std::string& insert = "");
  int showWithString(const std::string& text, unsigned long style, int severity);
  // The text of a message id, "%1" replaced by the insert; "message N"
  // when the resource library has none.
  static std::string messageText(unsigned long messageId, const std::string& insert = "");
  // What quiet questions answer: their no unless an answer is set (0: no
  // answer set).
  static void setQuietAnswer(int answer);
  // A question with Yes and No: kOk for Yes, kRefused for No; quiet, Yes.
  int ask(const std::string& text);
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

// Swallows the focus-chain queries of the windows it handles: while it
// handles a window, neither the window nor any window in it takes the
// focus or is told that it became active.
class PLAT_EXPORT QueryFocusChainEater {
public:
  QueryFocusChainEater();
  ~QueryFocusChainEater();
  QueryFocusChainEater(const QueryFocusChainEater&) = delete;
  QueryFocusChainEater& operator=(const QueryFocusChainEater&) = delete;
  void handleEventsFor(QWidget* window);
  void stopHandlingEventsFor(QWidget* window);
  bool handles(const QWidget* window) const;

private:
  class Filter;
  Filter* filter_;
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
// folder ("designer.ini" in the tool set's configuration folder).
class PLAT_EXPORT VProfile {
public:
  std::string getString(const std::string& key, const std::string& fallback) const;
  // False when the profile cannot be written (the value is kept for the run).
  bool setString(const std::string& key, const std::string& value);
  long getLong(const std::string& key, long fallback) const;
  bool setLong(const std::string& key, long value);
  // 1: the designed window is never sized smaller than the parts inside it
  // (the key "Restrict Design Window Size"; off unless set).
  int restrictDesignWindowSize() const;
  // 1: a successful build is told in a message (the key "Build success
  // notification"; on unless set to 0).
  int isBuildSuccessNotificationOn() const;
  // 1: a changed project is saved before a build only after a question
  // (the key "Build save confirmation"; on unless set to 0).
  int isBuildSaveConfirmationOn() const;
  bool setBuildSuccessNotificationOn(int on);
  bool setBuildSaveConfirmationOn(int on);
  // The user preferences, off unless set: the dialog background of design
  // windows ("Dialog background"), every notebook tab shown ("Show all
  // tabs"), one settings notebook at a time ("Single notebook") and the
  // database-reference caches ("DB reference cache", "DB reference
  // alternate cache").
  int isDialogBgndOn() const;
  bool setDialogBgndOn(int on);
  int isShowAllTabs() const;
  bool setShowAllTabs(int on);
  int isSingleNB() const;
  bool setSingleNB(int on);
  int isDBRefCacheOn() const;
  bool setDBRefCacheOn(int on);
  int isDBRefAltCacheOn() const;
  bool setDBRefAltCacheOn(int on);
  // The default font of new parts: face name, point size as decimal text,
  // bold and italic ("Part font name", "Part font size", "Part font bold",
  // "Part font italic"); false, with the values untouched, when no face is
  // stored.
  bool getPartFont(std::string& face, std::string& size, bool& bold, bool& italic) const;
  bool setPartFont(const std::string& face, const std::string& size, bool bold, bool italic);
  // The default server's protocol ("DefaultServerProtocol"): 1 TCP/IP,
  // anything else SNA; 0 unless set.
  unsigned long getDefaultServerProtocol() const;
  bool setDefaultServerProtocol(unsigned long protocol);
  // False when the key was not there or the profile cannot be written.
  bool deleteKey(const std::string& key);
  // The main window's place and size at the last exit ("Main window
  // position" and "Main window size", two numbers each); false when none
  // is stored.
  // A window's place and size under a key of its own ("X Y WIDTH HEIGHT");
  // false when none is stored.
  bool getWindowRectangle(const std::string& key, long& x, long& y, long& width, long& height) const;
  bool setWindowRectangle(const std::string& key, long x, long y, long width, long height);
  bool getMainWinPos(long& x, long& y) const;
  bool setMainWinPos(long x, long y);
  bool getMainWinSize(long& width, long& height) const;
  bool setMainWinSize(long width, long height);
  // The parts palette and catalog: their object lists ("Palette object
  // list", "Catalog object list"; empty when none is stored), the floating
  // frames' places and sizes (false when none is stored), the palette view,
  // and whether the part-class registry changed since the catalog's default
  // lists were made (also when that was never done).
  bool getPaletteObjectList(IString& list) const;
  bool setPaletteObjectList(const IString& list);
  bool getCatalogObjectList(IString& list) const;
  bool setCatalogObjectList(const IString& list);
  bool getPalettePos(long& x, long& y) const;
  bool setPalettePos(long x, long y);
  bool getPaletteSize(long& width, long& height) const;
  bool setPaletteSize(long width, long height);
  bool getCatalogPos(long& x, long& y) const;
  bool setCatalogPos(long x, long y);
  bool getCatalogSize(long& width, long& height) const;
  bool setCatalogSize(long width, long height);
  int getPaletteView() const;
  bool setPaletteView(int view);
  int isOrmelRefreshRequired() const;
  bool setOrmelRefreshRequired(int required);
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

// The command interface through which plug-ins and other processes drive
// the designer: target, command and text (the argument in, the reply out).
class PLAT_EXPORT DoesCommands {
public:
  static constexpr int kDone = 0;
  static constexpr int kUnknownTarget = 1;
  static constexpr int kUnknownCommand = 2;
  static constexpr int kFailed = 4;
  virtual ~DoesCommands();
  virtual int doCommand(IString& target, IString& command, IString& text) = 0;
  // The commands every window takes ("showsetfocus", "show", "hide",
  // "gettext", "settext"); 1 without a window or for any other command.
  static int StandardIWindowProcessing(IWindow* window, IString& target, IString& command, IString& text);
};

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
