// designutil: the designer's utility library that the design editor links
// (its stand-in lives in standins/designutil): the process-wide values of
// the designer and its message box (declared with the part model, which
// calls them too), the wait pointer, deferred focus requests, the
// hierarchy notices to the main window, the profile with the grid keys,
// and the information line.
#pragma once

#include <memory>
#include <string>

#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class QAbstractScrollArea;
class QKeyEvent;
class QPoint;
class QWidget;
class QLabel;
class IString;
class IWindow;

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
// The top left corner that centres the window on the desktop (the screen
// it is on, else the primary one).
PLAT_EXPORT QPoint centredPosOnDesktop(const QWidget* window);
// The key is the Select All key (Ctrl+/).
PLAT_EXPORT bool selectAllWasHit(const QKeyEvent& event);
// The list box scrolls sideways when an entry is wider than the box.
PLAT_EXPORT void enableScrollBar(QAbstractScrollArea* listBox);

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

// A focus request that waits for the window's events: giveTakeFocusEventTo
// posts the window a take-focus event (the second argument is 1, the one
// kind), and when it arrives, after the events queued before it, the
// taker's passOnFocus gets it with the two parameters (a control id, say).
// A window destroyed meanwhile gets nothing; the taker lives at least as
// long as the windows it gives events to, or stops first.
class PLAT_EXPORT DFocusTaker {
public:
  static constexpr unsigned long kTakeFocusEvent = 1626;
  DFocusTaker();
  virtual ~DFocusTaker();
  DFocusTaker(const DFocusTaker&) = delete;
  DFocusTaker& operator=(const DFocusTaker&) = delete;
  void giveTakeFocusEventTo(IWindow* window, int, const IEventParameter1& p1, const IEventParameter2& p2);

protected:
  // The take-focus event arrived at its window; true when handled.
  virtual bool passOnFocus(IEvent& event) = 0;

private:
  class Arrival;
  std::unique_ptr<Arrival> arrival_;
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

// A frame window that can be disabled as a whole around modal work: while
// disabled it takes no input, and neither it nor a window in it takes the
// focus or is told that it became active.
class PLAT_EXPORT IFrameWindowExcept : public IFrameWindow {
public:
  IFrameWindowExcept(unsigned long id, IWindow* parent = nullptr, IWindow* owner = nullptr,
                     const IRectangle& rect = IRectangle(), Style style = defaultStyle(),
                     const IString& title = IString());
  ~IFrameWindowExcept() override;
  virtual void disableFrame();
  virtual void enableFrame();
  bool isFrameDisabled() const { return disabled_; }
  // The same for a window of Qt's own (null: nothing to do), its focus
  // queries swallowed by `eater`.
  static void disableWindow(QWidget* window, QueryFocusChainEater& eater);
  static void enableWindow(QWidget* window, QueryFocusChainEater& eater);

private:
  QueryFocusChainEater eater_;
  bool disabled_ = false;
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
  // The database-reference module's dialog starts and ends an extraction
  // of its own: the designer holds its other windows meanwhile.
  static constexpr unsigned long kDBRefExtractStarts = 1321;
  static constexpr unsigned long kDBRefExtractEnded = 1322;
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
  // The point a command's text gives: x and y, its first two words, each
  // a whole number in decimal; a word that is missing or does not start
  // with a number reads as 0, and anything after the two is not read.
  static IPoint PointFromNylString(const IString& text);
};

// The information line of a frame: the last text shown. The windows
// registered with it have their fly-over text (status tip) shown while the
// pointer is over them, the inactive text otherwise.
class PLAT_EXPORT VInfoArea {
public:
  explicit VInfoArea(QLabel* line, std::string inactive = std::string());
  ~VInfoArea();
  VInfoArea(const VInfoArea&) = delete;
  VInfoArea& operator=(const VInfoArea&) = delete;
  void showText(const std::string& text);
  // The message's text for so many milliseconds, then the text shown
  // before it again (unless another took its place meanwhile).
  void setTextFor(unsigned long messageId, int milliseconds);
  const std::string& text() const { return text_; }
  // The two numbers say how the window's texts are found; this line takes
  // the window's own.
  void showMessagesFor(QWidget* window, int textKind, int flags);
  void stopShowingMessagesFor(QWidget* window);
  bool showsMessagesFor(const QWidget* window) const;

private:
  class Filter;
  QLabel* line_;
  std::string text_;
  std::string inactive_;
  Filter* filter_;
};
