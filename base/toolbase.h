// toolbase: the shared utilities of the workbench tools.
//
// Numbered messages (MsgInfo) and the exception that carries a message id
// (ExcInfo), the error log, libraries and entry points loaded by name
// (DynamicLinkLibrary), the settings profile (MerrowProfile) with its
// source-type associations, environment, directory, process and installation
// queries, national date and time formats, command lines (CmdLine), the line
// reader (InFile), and the information area, help and progress windows.
//
// The library toolbase holds all but the windows; the windows (message box,
// information area, help and progress windows, the associations' list
// boxes, the server menu, the dialog font and MerrowProcess) are in
// toolbasegui, which programs with windows link. A message that asks for a
// box binds it from toolbasegui by name, so a program without windows never
// loads the window system.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iprofile.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/istring.h"
#include "platform/classlib/itime.h"
#include "platform/win/exports.h"

class IDate;
class IMenu;
class ExcInfo;

// ---------------------------------------------------------------------------
// Messages by number

// A user message: text by number from a message library (with inserts "%1"
// to "%4"), a header, and style bits that choose where it goes: a message
// box, the print device, a text file, the trace.
class PLAT_EXPORT MsgInfo {
public:
  // Where the text comes from.
  enum MsgInfoUsage {
    messageFile = 0,      // a message file of the message-file service
    resourceLibrary = 1,  // a string resource of the library of that name
    resourceLibraryPlain = 2,  // as 1; the platform needs no preparatory call
    textGiven = 3         // the text is passed to the constructor
  };

  // Style bits.
  enum Style : unsigned long {
    styleDialog = 0x1,          // modal message box
    stylePrinter = 0x2,         // append to the print device "PRN"
    styleLogFile = 0x4,         // append to the log file given to show()
    styleTrace = 0x8,           // trace unless informational
    styleTraceAlways = 0x10,    // trace always
    headerId = 0x20,            // header: prefix, number, severity letter
    headerSourceFile = 0x40,    // header: source file
    headerSourceLine = 0x80,    // header: source line
    headerDateTime = 0x100,     // header: date and time
    headerListing = 0x200,      // header in the compiler-listing form
    buttonsAbortRetryIgnore = 0x1000,
    buttonCancel = 0x2000,
    buttonEnter = 0x4000,
    buttonsEnterCancel = 0x8000,
    buttonOk = 0x10000,
    buttonsOkCancel = 0x20000,
    buttonsRetryCancel = 0x40000,
    buttonsYesNo = 0x80000,
    buttonsYesNoCancel = 0x100000,
    styleHelp = 0x200000        // attach the box to the owner's help
  };

  // Answers of the message box.
  enum Response : unsigned char {
    enter = 0, ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7,
    noResponse = 8
  };

  MsgInfo(MsgInfoUsage usage, const IString& library, const IString& prefix, unsigned long id,
          unsigned long base, const IString& sourceFile, const unsigned long sourceLine,
          unsigned long style, const IString& insert1 = IString(),
          const IString& insert2 = IString(), const IString& insert3 = IString(),
          const IString& insert4 = IString());
  // A message whose text is given.
  MsgInfo(const IString& prefix, unsigned long id, const IString& sourceFile,
          const unsigned long sourceLine, unsigned long style, const IString& text,
          const IString& insert1 = IString(), const IString& insert2 = IString(),
          const IString& insert3 = IString(), const IString& insert4 = IString());
  // The message of an exception: its error id, its texts as inserts, its
  // first location.
  MsgInfo(const ExcInfo& exception, MsgInfoUsage usage, const IString& library,
          const IString& prefix, unsigned long base, unsigned long style);
  virtual ~MsgInfo();

  void formatText(MsgInfoUsage usage, const IString& library, const IString& insert1,
                  const IString& insert2, const IString& insert3, const IString& insert4);
  void replaceText(const IString& placeholder, const IString& insert);
  void formatHeader();
  void setStyle(unsigned long style);

  // Sends the message to every channel its style selects; false when one
  // of them failed or the text could not be loaded.
  virtual int show(IWindow* owner = nullptr, const IString& helpLibraries = IString(),
                   unsigned long helpPanel = 0, const IString& logFile = IString());
  // Shows the message box; answers the response code.
  int showDialog(IWindow* owner, const IString& helpLibraries, unsigned long helpPanel);

  bool isTextValid() const { return textValid_ != 0; }
  const IString& header() const { return header_; }
  const IString& text() const { return text_; }
  const IString& prefix() const { return prefix_; }
  unsigned long messageId() const { return messageId_; }
  char severityLetter() const { return severityLetter_; }
  long severity() const { return severity_; }
  unsigned long style() const { return style_; }
  unsigned char response() const { return response_; }

protected:
  std::int32_t textValid_ = 1;
  IString header_;
  IString text_;
  IString prefix_;
  IString sourceFile_;
  std::uint32_t sourceLine_ = 0;
  std::uint32_t messageId_ = 0;
  std::uint32_t idBase_ = 0;
  char severityLetter_ = ' ';
  std::uint32_t style_ = 0;
  std::int32_t severity_ = 0;
  unsigned char response_ = noResponse;
  // The first character of the text was a known severity letter (the box
  // then shows its icon).
  bool severityKnown_ = false;
};

// Keeps the texts of a message library loaded while it lives: every MsgInfo
// that takes its text from that library meanwhile reads the texts loaded
// once, in place of loading the library again for each message (a compile
// run holds its message library for the run). Holds of one library nest; a
// library that cannot be loaded is not held, and its messages then load and
// fail as they would without a hold.
class PLAT_EXPORT MsgLibraryHold {
public:
  explicit MsgLibraryHold(const IString& library);
  MsgLibraryHold(const MsgLibraryHold&) = delete;
  MsgLibraryHold& operator=(const MsgLibraryHold&) = delete;
  ~MsgLibraryHold();

  bool isHeld() const { return held_; }

private:
  std::string key_;
  bool held_ = false;
};

// ---------------------------------------------------------------------------
// Exceptions and the error log

// The error log of the workbench, in the temporary directory.
inline constexpr const char* kErrorLogFile = "ZOLERROR.LOG";
// The default message library and the prefix of the utilities' own messages.
inline constexpr const char* kUtilityMessages = "ZOLUTLRC";
inline constexpr const char* kUtilityPrefix = "EXC";

// An exception that carries a message number, up to four inserts and the
// place it was raised, and that can show itself as a message.
class PLAT_EXPORT ExcInfo : public IException {
public:
  // Error id meaning: the failure was reported already, show nothing more.
  static constexpr unsigned long alreadyReported = 121;

  ExcInfo(unsigned long id, const IString& insert1 = IString(), const IString& insert2 = IString(),
          const IString& insert3 = IString(), const IString& insert4 = IString(),
          const char* sourceFile = nullptr, unsigned long sourceLine = 0,
          IException::Severity severity = IException::recoverable);
  ExcInfo(const ExcInfo& other);

  const char* name() const override;
  // Shows the exception as a message; with style 0 throws a copy instead.
  virtual int handle(MsgInfo::MsgInfoUsage usage, const IString& library, const IString& prefix,
                     unsigned long base, unsigned long style, IWindow* owner = nullptr,
                     const IString& helpLibraries = IString(), unsigned long helpPanel = 0,
                     const IString& logFile = IString());

  // Insert n (1 to 4) as the message shows it; empty when there is none.
  IString insert(unsigned n) const;
};

// One line of internal error information to the error log; 0 when written.
PLAT_EXPORT int LogMessage(const IString& module, const IString& prefix, const IString& text);
// Text of a DDS compiler message, inserts substituted, severity removed.
PLAT_EXPORT IString getDDSMsgText3(unsigned long id, const IString& insert1 = IString(),
                                   const IString& insert2 = IString(), const IString& insert3 = IString());
// A DDS compiler message to the trace, in the compiler-listing form.
PLAT_EXPORT void putDDSMsg3(int id, const IString& insert1 = IString(), const IString& insert2 = IString(),
                            const IString& insert3 = IString());

// ---------------------------------------------------------------------------
// Dynamic libraries

// A library loaded by name, with uniform failure handling: with style 0 a
// failure throws ExcInfo (102 library, 103 entry point), with any other
// style it is shown as that message and the caller tests the result.
// A library of resources only (a message library) loads as well.
class PLAT_EXPORT DynamicLinkLibrary {
public:
  DynamicLinkLibrary(const char* name, unsigned long style, IWindow* owner = nullptr,
                     const IString& helpLibraries = IString(), unsigned long helpPanel = 0,
                     const IString& logFile = IString());
  // An already loaded module.
  DynamicLinkLibrary(const IModuleHandle& module, unsigned long style, IWindow* owner = nullptr,
                     const IString& helpLibraries = IString(), unsigned long helpPanel = 0,
                     const IString& logFile = IString());
  DynamicLinkLibrary(const DynamicLinkLibrary&) = delete;
  DynamicLinkLibrary& operator=(const DynamicLinkLibrary&) = delete;
  ~DynamicLinkLibrary();

  // Stores the entry point's address (null on failure); answers 1 or 0.
  int LoadProc(const char* procedure, void (*&entry)(), unsigned long style,
               IWindow* owner = nullptr, const IString& helpLibraries = IString(),
               unsigned long helpPanel = 0, const IString& logFile = IString());
  // The string resource with this number; IAccessError when missing.
  virtual IString loadString(unsigned long id);

  // 1 after a successful load or lookup, 0 after a failed one.
  int isOK() const { return ok_; }
  // The library object; null when loading failed.
  IDynamicLinkLibrary* library() const { return library_; }
  // The file the library was loaded from.
  IString fileName() const;

private:
  void fail(unsigned long id, const IString& insert1, const IString& insert2,
            const char* function, unsigned long line, unsigned long style, IWindow* owner,
            const IString& helpLibraries, unsigned long helpPanel, const IString& logFile);

  std::int32_t ok_ = 0;
  IDynamicLinkLibrary* library_ = nullptr;
};

// ---------------------------------------------------------------------------
// National date and time formats

struct _CTRYINFO {
  std::int32_t country;        // the locale's country (international dialling code)
  std::uint32_t localeId;      // the locale's country as an ISO 3166 number
  std::int32_t dateFormat;     // 0 month-day-year, 1 day-month-year, 2 year-month-day
  std::int32_t timeFormat;     // 0 12-hour clock, 1 24-hour clock
  char dateSeparator;
  char timeSeparator;
  char currencySymbol;
  char thousandsSeparator;
  char decimalSeparator;
};

// From the user's locale (LC_ALL, else LC_TIME / LC_NUMERIC / LC_MONETARY,
// else LANG); 1 when every item was read.
PLAT_EXPORT int getCountryInfo(_CTRYINFO& info);

// ---------------------------------------------------------------------------
// Command line

// One option a program accepts; receives the parameters found for it.
class PLAT_EXPORT CmdLineOption {
public:
  enum Flags {
    plainSwitch = 0x1,      // no parameters
    optionalParm = 0x2,     // takes an optional parameter
    requiredParm = 0x4,     // without its parameter the option is not specified
    multipleParms = 0x8,    // one parameter per following argument
    yesNoDefaultYes = 0x10, // Y or N; empty means Y
    yesNoDefaultNo = 0x20,  // Y or N; empty means N
    alphanumericParm = 0x40,  // letters and digits only, else taken as empty
    numericParm = 0x80,       // digits only, else taken as empty
    joinedParm = 0x100      // the parameter may follow the name in one argument
  };

  CmdLineOption();
  CmdLineOption(const IString& name, const IString& abbreviation, int flags = plainSwitch,
                int maximumLength = 0);
  // Copies name, abbreviation, flags, maximum length and the specified mark,
  // not the parameters.
  CmdLineOption(const CmdLineOption& other);
  CmdLineOption& operator=(const CmdLineOption& other);

  bool isSpecified() const { return specified_ != 0; }
  int numberOfParms() const { return static_cast<int>(parms_.size()); }
  // The n-th parameter from 1, cut to the maximum length; empty beyond the end.
  IString parm(int n) const;

  IString name() const;
  IString abbreviation() const;
  int flags() const { return flags_; }

private:
  friend class CmdLine;
  std::string name_;
  std::string abbreviation_;
  int flags_ = 0;
  int maximumLength_ = 0;
  int specified_ = 0;
  std::vector<std::string> parms_;
};

// A program's command line: arguments split as the system splits them,
// registered options recognised after "/" or "-", the rest taken as files.
class PLAT_EXPORT CmdLine {
public:
  // The command line of this process.
  explicit CmdLine(int keepQuotes = 0);
  // The given text, behind a dummy program word, so it starts at argument 2.
  explicit CmdLine(const IString& arguments, int keepQuotes = 0);

  // The option must live as long as the command line. Returns 1.
  int registerOption(CmdLineOption* option);
  // Splits and classifies; true when some argument looked like an option
  // but matched none.
  bool parse();

  int numberOfFiles() const { return static_cast<int>(files_.size()); }
  IString file(int n) const;
  int numberOfArguments() const { return static_cast<int>(arguments_.size()); }
  IString argument(int n) const;
  IString invalidOptions() const;
  bool hasInvalidOptions() const { return !invalidOptions_.empty(); }
  IString commandLine() const;

  // These look for their switch as a word of its own (in any case, a
  // leading "-" read as "/"; a quoted word counts only as "\"?\"") and
  // remove the word they found, so ask them before parse(). A path such as
  // "/home/u/a" or a switch such as "/HOST" is never a help request.
  bool isHelpRequested();
  bool isExitRequested();
  bool isImmediateExitRequested();

protected:
  bool findAndRemove(const char* switchText);

  std::string commandLine_;
  std::string invalidOptions_;
  std::vector<std::string> arguments_;
  std::vector<std::string> files_;
  std::vector<CmdLineOption*> options_;
  int keepQuotes_ = 0;
};

// ---------------------------------------------------------------------------
// Line reader and process object

// Reads a text file line by line; by default drops blank lines and blanks at
// both ends of each line, and optionally lines whose first word starts "//".
class PLAT_EXPORT InFile : public std::ifstream {
public:
  InFile();
  explicit InFile(IString name);
  ~InFile() override;

  // Opens the given file (or the kept name when empty); true when readable.
  bool open(const IString& name = IString());
  // The next line that passes the filters; when the stream has failed or
  // reached its end afterwards, there was none.
  IString& lineRead();
  IString& inpLine() { return line_; }
  int getLineNumber() const { return lineNumber_; }
  IString& getFileName() { return fileName_; }
  void setFileName(const IString& name) { fileName_ = name; }

  void setNoStripBlanks() { stripBlanks_ = 0; }
  void setSkipDoubleSlashLines() { skipDoubleSlashLines_ = 1; }
  void setNoSkipBlankLines() { skipBlankLines_ = 0; }

private:
  IString line_;
  IString fileName_;
  int skipBlankLines_ = 1;
  int skipDoubleSlashLines_ = 0;
  int stripBlanks_ = 1;
  int lineNumber_ = 0;
};

// Every workbench program makes one first thing in its main routine.
class PLAT_EXPORT MerrowProcess {
public:
  MerrowProcess();
  ~MerrowProcess();
};

// The date as the user's national settings write it; a date of day number 0
// is today.
PLAT_EXPORT IString getNLSDate(const IDate& date);
// The time likewise; 0 seconds after midnight is now. The 24-hour form ends
// in two blanks, the 12-hour form in the morning or afternoon mark.
PLAT_EXPORT IString getNLSTime(const ITime& time);
// Date, two blanks, time.
PLAT_EXPORT IString getNLSDateTime(const IDate& date, const ITime& time);

// ---------------------------------------------------------------------------
// Settings profile and associations

// The workbench settings profile "Vantrel\Ostrin Client Server for Tarsin",
// or one of its sub-profiles, in the user's store.
class PLAT_EXPORT MerrowProfile : public IProfile {
public:
  static const char* const applSourceTypeAssoc;      // "SOURCE_TYPE_ASSOC"
  static const char* const applLocalPatternAssoc;    // "LOCAL_PATTERN_ASSOC"
  static const char* const applCendrixPatternAssoc;  // "CENDRIX_PATTERN_ASSOC"
  static const char* const applPLXPatternAssoc;      // "PLX_PATTERN_ASSOC"
  static const char* const applNetworkDriveAssoc;    // "Network Drives Association"
  static const char* const keyLeft;
  static const char* const keyRight;
  static const char* const keyTop;
  static const char* const keyBottom;

  // The file name is accepted for the callers' sake and not used. The
  // sub-profile "Application settings" prepares the associations.
  explicit MerrowProfile(const char* subProfile = nullptr, const char* fileName = "ZOLCMERROW.INI",
                         const int& reset = 0);
  ~MerrowProfile() override;

  IString getFileName(const char* subProfile, const char* fileName) const;

  // Dialog positions: LEFT, BOTTOM, RIGHT, TOP of the dialog's application;
  // all zero when one is missing.
  IRectangle getDialogPositionSize(const char* dialog);
  int saveDialogPositionSize(const char* dialog, const IRectangle& rect);

  // Network drives with their host servers: drive, NUL, server, NUL ...,
  // with one more NUL at the end.
  IString getNetworkDriveAssociations();
  int saveNetworkDriveAssociations(IString list);
  // The server of a drive ("D:"), or the first drive of a server.
  IString getNetworkDriveServer(const char* driveOrServer);

  // Source-type and file-pattern associations.
  int createDefaultAssociations();
  int createV4R2Associations();
  int createV4R5Associations();
  IString getSourceTypeForFilePattern(const IString& name);
  IString getLangProfileForSourceType(const IString& sourceType);
  // Every source type, each followed by a NUL.
  IString getSourceTypesFromProfile();
  int _loadSourceTypes(IListBox* list, IComboBox* combo);
  int _loadFilePatterns(IListBox* list, IComboBox* combo);
  int loadSourceTypesListBox(IListBox* list) { return _loadSourceTypes(list, nullptr); }
  int loadSourceTypesComboBox(IComboBox* combo) { return _loadSourceTypes(nullptr, combo); }
  int loadFilePatternsListBox(IListBox* list) { return _loadFilePatterns(list, nullptr); }
  int loadFilePatternsComboBox(IComboBox* combo) { return _loadFilePatterns(nullptr, combo); }

private:
  // Keys of an application in the store's order; empty when it is missing.
  std::vector<IString> keysOf(const char* application) const;
  IString lookupPattern(const char* application, const IString& name, bool localKeys);
};

// ---------------------------------------------------------------------------
// Environment, directories, processes and installation queries

// The programs UtilStartProcess starts by name.
enum UtilProcesses { MERROWSRV = 0, SERVERCONSOLE = 1 };

// A setting of the profile's "Environment", else the process environment
// variable; 0 found, 1 not found or too long for the buffer. One ";" and
// then one "\" or "/" at the end are removed.
PLAT_EXPORT unsigned short UtilGetEnv(const char* name, char* buffer, unsigned short size);
// Stores a setting in "Environment" of the base profile.
PLAT_EXPORT void UtilSetEnv(const char* name, const char* value);
PLAT_EXPORT unsigned short UtilGetIniDir(char* buffer, unsigned short size);
PLAT_EXPORT unsigned short UtilGetTmpDir(char* buffer, unsigned short size);
// MERROWSHRDIR, else MERROWINIDIR when the profile or the environment sets
// it, else the tool set's samples folder.
PLAT_EXPORT unsigned short UtilGetShrDir(char* buffer, unsigned short size);

// Starts a program with its arguments (split as a command line is, without
// a shell) and does not wait; 0 or the system's error number.
PLAT_EXPORT int UtilStartProcess(IString program, IString arguments);
PLAT_EXPORT int UtilStartProcess(UtilProcesses which);
// Starts a program with the arguments as given, each one word however it is
// spelt (no splitting, no quoting); 0 or the system's error number.
PLAT_EXPORT int UtilStartProcessArgs(IString program, const std::vector<std::string>& arguments);
// The first word of the command line is the program.
PLAT_TEST_EXPORT int System(const char* commandLine);

// Installed components: the name when installed (empty when not); with an
// empty name every component, separated by NULs.
PLAT_EXPORT IString UtilGetInstalledComponents(IString name);
// 0 language feature (right-aligned in 4), 1 service pack, 2 product level.
PLAT_EXPORT IString UtilGetCurrentVersionInfo(unsigned int which);
PLAT_EXPORT int UtilGetServicePackLevel();
PLAT_EXPORT int UtilGetLanguageId();

// Opens the address with the desktop's opener; 0 when started, otherwise
// the failure is shown and its code answered.
PLAT_EXPORT int UtilShowURL(IString url);
// One of the six product pages (1 to 6); other numbers do nothing.
PLAT_EXPORT int UtilShowURL(int page);

PLAT_EXPORT IMenu& UtilSetServerMenu(IMenu& menu, unsigned long submenuId, unsigned long firstItemId);
// The product logo window of the host base library ("hostbase", loaded by
// name) over the owner window: mode 0 its start-up form, 1 the product
// information. False when the library or its entry is missing.
PLAT_EXPORT bool UtilShowProductLogo(int mode, unsigned long owner, const char* version);
PLAT_EXPORT IFont UtilGetGUIDialogFont(IWindow* window);
PLAT_TEST_EXPORT bool isModuleLoaded(const char* name);
// Upper case except inside double quotes.
PLAT_EXPORT IString upperCaseFileName(const IString& name);
PLAT_TEST_EXPORT void UtilSetFileHasNoCRLF(const char* file);
PLAT_TEST_EXPORT int UtilQueryFileHasCRLF(const char* file);

// ---------------------------------------------------------------------------
// Help window

// Counts the live help windows; the first one initialises the outside help
// viewer with the workbench's help configuration.
class PLAT_TEST_EXPORT IMerrowHelpInstance {
public:
  IMerrowHelpInstance();
  // With a file name, initialises the help viewer with that file every time.
  explicit IMerrowHelpInstance(char* file);
  virtual ~IMerrowHelpInstance();
  virtual void addLibrary(const char* name) = 0;

  static int liveInstances() { return instances_; }

private:
  static int instances_;
};

// The help window of the workbench: libraries are named by bare file names,
// looked up along the help search path ("HELP", then the settings
// directory's HELP folder, then the installation's help folder) and gathered
// into one combined library file that the window shows. Every window starts
// with "merrowhelp.idm".
class PLAT_EXPORT IMerrowHelpWindow : public IMerrowHelpInstance, public IHTMLHelpWindow {
public:
  explicit IMerrowHelpWindow(const IWindowHandle& window);
  IMerrowHelpWindow(const IHTMLHelpWindow::Settings& settings, IFrameWindow* frame,
                    const IHTMLHelpWindow::Style& style = IHTMLHelpWindow::defaultStyle());
  IMerrowHelpWindow(const IResourceId& helpTable, IFrameWindow* frame,
                    const IHTMLHelpWindow::Style& style = IHTMLHelpWindow::defaultStyle());
  explicit IMerrowHelpWindow(IFrameWindow* frame,
                             const IHTMLHelpWindow::Style& style = IHTMLHelpWindow::defaultStyle());
  IMerrowHelpWindow(char* helpViewerFile, IFrameWindow* frame,
                    const IHTMLHelpWindow::Style& style = IHTMLHelpWindow::defaultStyle());
  ~IMerrowHelpWindow() override;

  IHTMLHelpWindow& addLibraries(const char* names) override;
  // Whether the last addLibraries call added a library to the combined file.
  bool addedLibraries() const { return added_; }
  // Hands the name to the window as it is, without search or combined file.
  void addLibrary(const char* name) override;

  const IString& combinedLibraryFile() const { return combinedFile_; }

private:
  void start();
  IString combinedFile_;
  bool added_ = false;
};

// A program's help asked for on its command line: the panel of the libraries
// in a help window of its own, until the user closes it. 1 when the panel
// cannot be shown (the reason on standard error), else 0.
PLAT_EXPORT int showHelpPanels(const char* libraries, unsigned long panel);

// The help search path: "HELP", then the settings directory's HELP folder
// unless "HELP" names it already, then the installation's help folder.
PLAT_TEST_EXPORT IString helpSearchPath();

// ---------------------------------------------------------------------------
// Information area

// The information line at the bottom of a frame: the help text of the menu
// item under the pointer while a menu is open, otherwise a fixed text.
class PLAT_EXPORT myInfoArea : public IStaticText, public IHandler {
public:
  static const INotificationId inactiveTextId;     // "myInfoArea::inactiveText"
  static const INotificationId disabledTextId;     // "myInfoArea::disabledText"
  static const INotificationId missingTextId;      // "myInfoArea::missingText"
  static const INotificationId resourceLibraryId;  // "myInfoArea::resourceLibrary"

  myInfoArea(IFrameWindow* frame, unsigned long id);
  myInfoArea(IFrameWindow* frame, const char* library, unsigned long id);
  myInfoArea(IFrameWindow* frame, unsigned long id, const char* library);
  myInfoArea(IFrameWindow* frame, const IModuleHandle& library, unsigned long id);
  ~myInfoArea() override;

  // The library of the menu help texts; the application's user resource
  // library when none is set (empty name).
  virtual IString resourceLibrary() const;
  virtual myInfoArea& setResourceLibrary(const char* name);
  virtual myInfoArea& setResourceLibrary(const IModuleHandle& module);

  virtual IString inactiveText() const { return inactiveText_; }
  virtual IString disabledText() const { return disabledText_; }
  virtual IString missingText() const { return missingText_; }
  virtual myInfoArea& setInactiveText(unsigned long stringId);
  virtual myInfoArea& setInactiveText(const IString& text);
  virtual myInfoArea& setDisabledText(unsigned long stringId);
  virtual myInfoArea& setDisabledText(const IString& text);
  virtual myInfoArea& setMissingText(unsigned long stringId);
  virtual myInfoArea& setMissingText(const IString& text);

  unsigned long lineCount() const { return lineCount_; }
  // IInvalidParameter for 0.
  virtual myInfoArea& setLineCount(unsigned long lines);

  virtual myInfoArea& handleEventsFor(IFrameWindow* frame);
  virtual myInfoArea& stopHandlingEventsFor(IFrameWindow* frame);
  // The area only serves frame windows: IInvalidRequest.
  IHandler& handleEventsFor(IWindow* window) override;
  IHandler& stopHandlingEventsFor(IWindow* window) override;

protected:
  bool dispatchHandlerEvent(IEvent& event) override;
  // The help text of a menu item; empty when the library has none.
  virtual IString menuItemText(unsigned long itemId);

private:
  enum Shown : unsigned char { shownItem = 1, shownInactive = 2, shownDisabled = 3, shownMissing = 4 };
  void start(IFrameWindow* frame, const char* library);
  IString libraryString(unsigned long id);
  void changeText(IString& field, Shown which, const IString& text, INotificationId id);
  void showText(Shown which, const IString& text);

  unsigned char shown_ = shownInactive;
  std::unique_ptr<IResourceLibrary> library_;
  unsigned long windowId_;
  unsigned long lineCount_ = 1;
  IString inactiveText_;
  IString disabledText_;
  IString missingText_;
  IFrameWindow* frame_ = nullptr;
};

// ---------------------------------------------------------------------------
// Progress window

// What a progress window has, and its first texts.
struct _TYPE_Progress {
  std::uint32_t flags;
  IWindow* owner;  // required
  IString title;
  IString text1;
  IString text2;
  IString text3;
  IString unused1;  // carried, not used by the window
  IString unused2;
  std::int32_t unused3;
};

// A modal window with up to three lines of text, the time elapsed since it
// was made (counted every second), an optional animation and optional Stop
// and Close buttons.
class PLAT_EXPORT ProgressIndicator : public IFrameWindow, public ICommandHandler {
public:
  static constexpr std::uint32_t text1Line = 0x00080000;
  static constexpr std::uint32_t text2Line = 0x00040000;
  static constexpr std::uint32_t text3Line = 0x00020000;
  static constexpr std::uint32_t animation = 0x01000000;
  static constexpr std::uint32_t stopButton = 0x02000000;
  static constexpr std::uint32_t closeButton = 0x04000000;

  // Window ids.
  static constexpr unsigned long frameId = 100, gridId = 101, text1Id = 102, text2Id = 103,
                                 text3Id = 104, timeId = 106, buttonRowId = 107,
                                 closeButtonId = 108, stopButtonId = 109, animationId = 114;

  enum button : int { stop = 0, close = 1, timeLimit = 2 };  // any other number is no button

  explicit ProgressIndicator(_TYPE_Progress settings);
  ~ProgressIndicator() override;

  // Shows the window modally; returns when Stop, the time limit or the
  // caller ends the display.
  void display();
  virtual void updateTimer();
  void updateTimer(ITime start);
  virtual bool buttonPressed(button which);

  void updateText1(IString text);
  void updateText2(IString text);
  void updateText3(IString text);
  void updateTimertext(IString text);
  void updateClosebutton(IString text);
  void updateStopbutton(IString text);
  void updateText1(IColor color);
  void updateText2(IColor color);
  void updateText3(IColor color);
  void updateTimertext(IColor color);
  void updateTimer(IColor color);
  void updateClosebutton(IColor color);
  void updateStopbutton(IColor color);
  void updateClosebutton(int enable);
  void updateStopbutton(int enable);

  // The elapsed time as shown.
  IString elapsedText() const { return lastElapsed_; }

protected:
  bool command(ICommandEvent& event) override;

  std::uint32_t flags_;
  IWindow* owner_;
  ITitle title_;
  unsigned long startTime_;
  unsigned long timeLimit_ = 0;  // seconds; 0: none

private:
  class Animation;
  void refit(bool buttonChanged);

  ITimer timer_;
  std::string timeFormat_;
  IString lastElapsed_;
  IString timerLabelText_;
  IMultiCellCanvas* grid_ = nullptr;
  IStaticText* text1_ = nullptr;
  IStaticText* text2_ = nullptr;
  IStaticText* text3_ = nullptr;
  IStaticText* timeLabel_ = nullptr;
  IStaticText* timeValue_ = nullptr;
  IMultiCellCanvas* buttonRow_ = nullptr;
  IPushButton* close_ = nullptr;
  IPushButton* stop_ = nullptr;
  Animation* animation_ = nullptr;
};
