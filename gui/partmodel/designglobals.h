// The part of the designer's utility library (designutil, its stand-in in
// standins/designutil) that the part model calls as well as the design
// editor and the designer above it: the process-wide values of the
// designer, among them the notebook text manager of the open project and
// the information area, and the designer's message box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win/exports.h"

class QWidget;
class IHTMLHelpWindow;
class NylMessageBox;
class QCursor;
class Nyl_NBFileMgr;
class SrcEditor;
class PWindow;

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
  // The pointer shown while the loaded part may be made where it points
  // (null: none of its own, the cross shows); set when a palette entry is
  // loaded, cleared with the sticky mode.
  static std::shared_ptr<QCursor> _stickyIcon;
  static void setstickyIcon(const QCursor* pointer);
  // The class (or blank-separated classes) loaded on the pointer.
  static std::string str_StickyPartName;
  // Non-zero while sticky creation from the palette is armed.
  static int readyForSticky();
  // The variable's value; empty when unset.
  static std::string getenv(const char* name);
  // 1 when the user's character set (LC_ALL, else LC_CTYPE, else LANG) is a
  // double-byte one (Shift-JIS, EUC, GBK, Big5, UHC ...).
  static int isDBCS();
  // Gives the window the designer's usual font: the application's own at
  // 9 points.
  static void setNiceFont(QWidget* window);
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
  // The notebook text manager of the open project: the one constructed
  // last, null once it is gone.
  static Nyl_NBFileMgr* p_HelpTDFile;
  // Shows the text in the designer's information area: hands it to the
  // receiver the main window set; nothing without one.
  static void setInfoText(const std::string& text);
  using InfoTextReceiver = std::function<void(const std::string& text)>;
  // Empty: no receiver.
  static void setInfoTextReceiver(InfoTextReceiver receiver);
  // Tells the designer that the user gave a part of the open design a new
  // name (`oldName` its name before), once the part carries it: hands it to
  // the receiver the main window set, which makes the program source and
  // the event links follow; nothing without one.
  static void partRenamed(PWindow* part, const std::string& oldName);
  using PartRenameReceiver = std::function<void(PWindow* part, const std::string& oldName)>;
  static void setPartRenameReceiver(PartRenameReceiver receiver);
};

// A modal message box; quiet (in scripted runs) it writes the text on
// standard error instead and answers OK.
class PLAT_EXPORT NylMessageBox {
public:
  static constexpr int kOk = 1;
  static constexpr int kRefused = 3;
  // Styles: an error (with or without help), a question answered yes (2)
  // or no (3), one with a cancel button too (yes 2, no 3, cancel 4), and a
  // question whose no is 7.
  static constexpr unsigned long kInformation = 0;  // a text with an OK button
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
