// The editor's model: documents of line elements, their views, the command
// language and the plug-ins and extensions it loads. One editor per process
// (`Editor::instance()`); the C entries of editorcore.h, the program
// "MERROWEDIT" and the tests all drive this one object, so a test sees
// exactly what a plug-in did.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/editorcore.h"
#include "platform/win/library.h"
#include "platform/win/exports.h"

namespace editor {

class Document;
class View;

// A line element: a text line of the document or a show line (a message the
// editor shows under a text line, not part of the document's text).
struct Line : tele {
  tele* prev = nullptr;  // the document's head for the first element
  Document* doc = nullptr;
  std::string text;
  std::string styles;  // one style letter a column; "_" and missing columns are neutral
  std::uint32_t classes = 0;
  bool show = false;
  bool linked = true;  // false once removed from the chain (kept until the document closes)
  std::string prefix;  // sequence number and date of a host member line (12 characters)
  std::string prefixEntry;  // what stands in the prefix area in place of the sequence number ("PREFIXENTRY")
  std::string pending;  // "", "CHANGE" or "INSERT": not yet handed to the plug-in
  // Show lines that carry a message.
  int messageKind = 0;  // 2: EditAddMessage; 1: a line made a show line by "SET SHOW ON"
  Line* anchor = nullptr;
  unsigned short firstColumn = 0;
  unsigned short lastColumn = 0;
  std::string messageId;  // prefix and number, e.g. "RNF5123"
  char severity = ' ';
  std::string messageText;  // the message alone; `text` is what the line shows
};

// A message under a line, as the harness and the window read them.
struct MessageInfo {
  long line;  // line number of the text line it belongs to, 0 above the first
  unsigned short firstColumn;
  unsigned short lastColumn;
  std::string id;
  char severity;
  std::string text;
};

// A menu entry an extension defined: "SET ACTIONBAR.LP_FILE.Open_file 3 MERROW O"
// is the path ACTIONBAR.LP_FILE.Open_file at position 3 running "MERROW O";
// "POPUPMENU." entries make the pop-up menu. An entry named SEPARATOR is a
// separator; an entry whose command is ";" is a cascade.
struct MenuEntry {
  std::string path;     // as defined, e.g. "ACTIONBAR.LP_FILE.Open_file"
  int position = -1;    // -1: after the others
  std::string command;
  int id = 0;           // the identifier "ACTIONBARID." + the path's tail answers
  bool checked = false; // SET MENUCHECK.<id> ON|OFF
};

// A tool-bar button an extension defined: "SET TOOLBAR.Start debugger BITMAP
// _36 HELP "Start debugger" 17 MERROW 00" is the button "Start debugger"
// with that help text running "MERROW 00" (the bitmap and the number are
// kept, not shown).
struct ToolButton {
  std::string name;
  std::string bitmap;
  std::string help;
  std::string command;
};

// A loaded plug-in or extension library and its entry.
struct Plugin {
  std::string library;  // deliverable name, e.g. "rpgparser"
  std::string word;     // command word that reaches it, e.g. "RPGLEX", "MERROW", "LIST"
  std::unique_ptr<plat::Library> lib;
  LScompCallFn lscomp = nullptr;
  QuilletEntryFn entry = nullptr;
  void* slot = nullptr;  // instance slot of an extension (plug-ins keep one per document)
  // An extension that serves views ("typed" in the editor profile): it gets
  // the command as typed, word included, and keeps an instance per view,
  // opened when the view first uses it and closed with the view.
  bool perView = false;
  std::map<View*, void*> viewSlots;
};

// A language profile row: which plug-in serves it and what the editor sends
// after it opened a document.
struct LanguageRow {
  std::string library;
  std::string word;
  std::string openCommand;
};

// A parser switch the editor offers as a checkable menu item ("switch"
// lines of the profile): the item sends the current document's plug-in its
// word and the letter; the plug-ins read the item's id from the variables
// and set its check mark in their views.
// Their ids count from here; the extensions' menu entries count from 1000.
inline constexpr unsigned short kFirstSwitchId = 900;
struct ParserSwitch {
  char letter = 0;
  std::string text;
  std::vector<std::string> variables;
  unsigned short id = 0;
};

class PLAT_EXPORT Document {
public:
  Document(long number, std::string name);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  QuilletDOC rec{};
  QuilletFILE file{};
  std::string name;        // full file name (may not exist yet)
  std::string sourceType;  // e.g. "RPGLE"
  std::string docType;     // language profile, e.g. "RPGLE400" ("DOCTYPE")
  bool prefixed = false;   // lines carry 12 characters of sequence number and date
  std::string sosi;        // shift-out/shift-in handling the load asked for ("/SOSI MAINTAIN")
  std::string prefixFormat;  // the prefix layout the load named ("/PF 999999XXXXXX")
  bool readOnly = false;
  bool crlf = false;          // lines end in "\r\n" in the file
  bool singleByte = false;    // the file is in the workstation's single-byte page, not UTF-8
  bool finalNewline = true;   // the file's last line has a line end
  int locks = 0;           // EditLockEdit count
  bool modified = false;
  long changes = 0;        // changes since the document was loaded or saved ("CHANGES")
  long textLimit = 2500;   // longest line ("SET TEXTLIMIT")
  std::vector<std::string> protect;  // classes whose lines the user cannot change ("SET PROTECT")
  std::map<std::string, std::string> vars;  // DOCVAR.*, upper-case names
  std::vector<std::string> classNames;      // SET CLASSES, bit 31 downwards
  std::string elementChangeExit;            // command run when the cursor changes line
  Plugin* plugin = nullptr;                 // language plug-in, when one is loaded
  void* pluginSlot = nullptr;
  void* fileData = nullptr;
  std::map<unsigned long, EditLABEL> labels;
  // Marks ("MARK SET name first-element column last-element column"), by
  // upper-case name; the editor names a "#" mark itself.
  struct Mark {
    std::string name;
    Line* first;
    unsigned short firstColumn;
    Line* last;
    unsigned short lastColumn;
  };
  std::map<std::string, Mark> marks;
  std::string lastMark;
  int nextMark = 1;
  // What the user's edits did, oldest first, for "QV_UNDO": a step restores
  // a line's text, removes an inserted line or puts a deleted one back. The
  // steps of one command or one window edit share a group and go together.
  struct UndoStep {
    enum Kind { Text, Inserted, Removed } kind;
    Line* line;
    Line* after;  // Removed: the text line it followed (null: the top)
    std::string text;
    std::string prefix;
    long group;
    // Inserted: whether the document had changes before, and how many.
    bool modifiedBefore = false;
    long changesBefore = 0;
  };
  std::vector<UndoStep> undo;

  Line* first() const { return static_cast<Line*>(rec.head.next); }
  void touch() {
    modified = true;
    ++changes;
  }
  // A line inserted and then made a show line was no change of the source:
  // its steps leave the undo list and its insertion the change count (the
  // document is as unchanged as before when nothing else changed since).
  void forgetInsertion(const Line* line);
  // Whether leaving the document loses changes. A command-shell document
  // holds the commands run and their output, with no file behind it: leaving
  // it loses nothing the user asked to keep.
  bool unsavedChanges() const { return modified && !commandShell(); }
  // Whether this is a command-shell document (its profile is kept in upper case).
  bool commandShell() const { return docType == "SHL"; }
  // The class bits of these class names (names not declared give no bit).
  std::uint32_t classBits(const std::vector<std::string>& names) const;
  // A new element after `after` (null: at the top).
  Line* insertAfter(Line* after, std::string text, bool show = false);
  void unlink(Line* line);
  // Puts a removed element back after `after` (null: at the top).
  void relink(Line* line, Line* after);
  // Text lines only, in order.
  std::vector<Line*> textLines() const;
  Line* textLine(long number) const;  // 1-based, null when out of range
  long lineNumber(const Line* line) const;
  bool owns(const tele* element) const { return all_.count(element) != 0; }
  void* allocate(unsigned long size);

private:
  std::set<const tele*> all_;
  std::vector<std::unique_ptr<Line>> lines_;  // every element ever made, freed with the document
  std::vector<void*> pool_;
};

class PLAT_TEST_EXPORT View {
public:
  View(Document* doc);
  QuilletCONTEXT ctx{};
  Document* doc;
  Line* cursor = nullptr;
  unsigned short column = 1;
  Line* seen = nullptr;  // the line whose element change the editor last handled
  Line* selFirst = nullptr;
  Line* selLast = nullptr;
  unsigned short selFirstColumn = 0;
  unsigned short selLastColumn = 0;
  std::string messageLine;
  std::map<unsigned short, bool> menuChecks;
  std::vector<std::string> highlight;  // classes shown highlighted ("SET HIGHLIGHT")
  // One end of a stream block ("BLOCK MARK STREAM"), until the block is cleared.
  Line* blockAnchor = nullptr;
  unsigned short blockAnchorColumn = 0;
  // The handle of the class-library window that shows this view (0: none),
  // and what a command asked of that window ("SET WINDOW ACTIVATED"), until
  // the window did it.
  std::uint32_t window = 0;
  std::string windowRequest;
  // A rectangle block ("QV_MARKRECT"): the block's columns on each of its lines.
  bool rectangle = false;
  // The quick mark ("QV_SETQUICK", "QV_JUMP").
  Line* quick = nullptr;
  unsigned short quickColumn = 1;
  // The first line the view's window shows (null: the first line): rows
  // ("CURSORROW") count the lines the view shows from here.
  Line* top = nullptr;
  // "QUIT" or "QQUIT" took it: it closes once the running calls are done,
  // and no command finds or makes it current meanwhile.
  bool closing = false;
  // Filters: the view shows only the text lines of these classes ("SET
  // INCLUDE"), holding this text ("QV_FILTERSEL") and changed on or after
  // this date, yymmdd ("DIALOG FILTERDATE"); an empty filter shows all.
  std::vector<std::string> include;
  std::string includeText;
  std::string includeDate;
  bool filtered() const { return !include.empty() || !includeText.empty() || !includeDate.empty(); }
  bool shows(const Line* line) const;
  void clearBlock() {
    selFirst = selLast = blockAnchor = nullptr;
    selFirstColumn = selLastColumn = blockAnchorColumn = 0;
    rectangle = false;
  }
};

class PLAT_EXPORT Editor {
public:
  static Editor& instance();

  // Everything the C entries and the window do runs under this lock.
  std::recursive_mutex& lock() { return mutex_; }

  // Documents and views.
  // A document of these lines; its language profile is the given one, else
  // that of its source type (given, or from the file-name patterns).
  View* open(const std::string& name, const std::vector<std::string>& lines, const std::string& sourceType,
             const std::string& docType = {});
  int openFile(const std::string& file, const std::string& sourceType, const std::string& docType = {});
  View* current() const { return current_; }
  void setCurrent(View* view) { current_ = chosen_ = view; }
  const std::vector<std::unique_ptr<View>>& views() const { return views_; }
  // The view a context's calls act on: its own, or the one a command sent
  // through it made current ("GODOC", "LX") during the running plug-in call.
  View* viewOf(const QuilletCONTEXT* context) const;
  // Runs a command sent through a context. When it made a view current
  // ("GODOC", "LX", "GOVIEW"), the context's later calls act on that view
  // until the outermost plug-in call returns.
  int executeFor(const QuilletCONTEXT* context, View* view, Line* element, const std::string& text);
  View* viewOfDocument(const QuilletDOC* doc) const;
  // A view by its handle: the view of a context or its window's handle
  // (EditQueryCurrentView).
  View* viewOfHandle(const void* view) const;
  Line* element(View* view, tele* element) const;  // null element: the cursor line
  void close(View* view);
  void closeAll();
  // QUIT or QQUIT closed the last document, or found none open: the
  // editor program ends.
  bool exitRequested() const { return exitRequested_; }
  // Writes the document's text to its file (or another); a file the user
  // may not write is replaced only when forced ("SAVE /F").
  int save(View* view, const std::string& file, bool force = false);

  // Commands: the result of the command, 0 on success.
  int execute(View* view, Line* element, const std::string& text);
  int command(const std::string& text) { return execute(current_, nullptr, text); }
  void post(const std::string& text) {
    posted_.push_back([this, text] { execute(current_, nullptr, text); });
  }
  // Runs an action once no command or plug-in call is in progress.
  void defer(std::function<void()> action);
  int depth() const { return depth_; }
  // Hands pending lines to the plug-in (the element change), then posted commands.
  void runPending(View* view);
  void runPosted();

  // User actions (the window and the harness): change a line's text, move the cursor.
  int userSetText(View* view, Line* line, const std::string& text);
  Line* userInsertLine(View* view, Line* after, const std::string& text);
  int userDeleteLine(View* view, Line* line);
  void moveCursor(View* view, Line* line, unsigned short column);
  // The user edits between these two calls undo together (the window's
  // edits of one key press); commands group their own edits.
  void beginUndoGroup();
  void endUndoGroup();
  // Undoes the document's last group of user edits: kEditNotFound when there is none.
  int undo(View* view);
  // Filters of the view (see View); "" clears one.
  void setTextFilter(View* view, const std::string& text);
  int setDateFilter(View* view, const std::string& yymmdd);
  // Changes the next `find` (without case) from the cursor to `to`; with
  // `all` every one on the lines the view shows. The number changed.
  int changeText(View* view, const std::string& find, const std::string& to, bool all);
  std::string clipboard;  // what "QV_CLIPCOPY" and "QV_CLIPCUT" took, lines joined by newlines

  // Messages: the message line of the view (or of the editor with no view).
  void showMessage(View* view, const std::string& text);
  int fail(View* view, int code, const std::string& insert1 = {}, const std::string& insert2 = {});
  std::string messageLine() const;
  std::vector<MessageInfo> messages(const View* view) const;

  // Parameters and variables. A variable nobody set has the value the user
  // kept ("lexsavset"), else the editor profile's default ("global" lines).
  std::string query(View* view, Line* element, const std::string& name) const;
  void setVariable(View* view, const std::string& name, const std::string& value);
  // Sets the variable and keeps it for later sessions of the user.
  void keepVariable(View* view, const std::string& name, const std::string& value);
  // How the editor profile shows a style letter in documents of a language
  // profile ("style" lines): "" when the profile does not say.
  std::string styleLook(const std::string& docType, char letter);

  // Plug-ins and extensions.
  void setProfileFile(const std::filesystem::path& file);  // tests: the language table
  std::optional<LanguageRow> languageRow(const std::string& docType);
  const std::vector<ParserSwitch>& parserSwitches();
  Plugin* loadPlugin(const std::string& library, const std::string& word, std::string& error);
  Plugin* extension(const std::string& word, std::string& error);
  int callPlugin(View* view, Plugin* plugin, void** slot, unsigned short callType, Line* element,
                 const std::string& text);

  // The stop flag of EditInitQueryStop.
  volatile long* stopFlag() { return &stopFlag_; }
  void requestStop() { stopFlag_ = 1; }

  // What was sent through the C entries (EditInvokeCommand, EditPostCommand,
  // QuilletCommand), oldest first, and how many modal dialogs are up.
  std::vector<std::string> commandLog;
  int dialogsUp = 0;
  // Functions called after any change a window must show; the number given
  // back removes one again.
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  void notify();
  std::map<std::string, std::string> globals;  // GLOBAL.*, DEFAULT.* and other variables
  std::vector<MenuEntry> menus;                // in the order defined
  std::map<std::string, std::string> keys;     // "SET ACTION.F4 MERROW 1": key name -> command
  // "SET ACCELERATOR. C-S-D" gives the menu entry defined last that key.
  std::vector<ToolButton> toolButtons;         // in the order defined
  std::vector<std::unique_ptr<Plugin>> plugins;
  // The lead-byte ranges of a double-byte system (profile "DBCS 81-9F ...");
  // none: a single-byte system.
  const std::vector<std::pair<unsigned char, unsigned char>>& dbcs() {
    readProfile();
    return dbcsRanges;
  }
  std::vector<std::pair<unsigned char, unsigned char>> dbcsRanges;

private:
  Editor() = default;
  void readProfile();
  std::string queryValue(View* view, Line* element, const std::string& key) const;
  // Runs the document's mark exit ("MARKDIRTYEXIT", "MARKDELETEEXIT") for each
  // mark over the line, once the running command or call is done.
  void markExits(View* view, Line* line, bool deleted);
  int markCommand(View* view, Line* at, const std::string& rest);
  bool setMenu(const std::string& name, const std::string& value);
  std::string queryMenu(const std::string& key) const;
  int executeWord(View* view, Line* element, const std::string& word, const std::string& rest,
                  const std::string& text);
  int setCommand(View* view, Line* element, Line* at, const std::string& rest, const std::string& text);
  int blockCommand(View* view, Line* at, const std::string& rest);
  // CMD E with a command: the command goes at the end of the shell's line,
  // runs on the shell's host system, and its output follows as log lines.
  int shellCommand(View* view, Line* at, const std::string& command);
  int primitiveCommand(View* view, Line* at, const std::string& rest);
  int macroCommand(View* view, Line* element, const std::string& rest);
  // The menu actions "QV_...": clipboard, block copy and move, find, quick
  // mark, filters, undo.
  int actionCommand(View* view, Line* at, const std::string& word);
  int includeCommand(View* view, const std::string& value);
  int findText(View* view, const std::string& text, bool backwards);
  // The block's text: its lines, or its columns of each line for a stream
  // part or a rectangle, joined by newlines.
  std::string blockText(View* view) const;
  int pasteText(View* view, Line* at, const std::string& text);
  int overlayText(View* view, Line* at, const std::string& text);
  void journal(Document* d, Document::UndoStep step);
  // The document's source type (given, else from the file-name patterns) and
  // language profile (given, else that of the source type).
  void setTypes(Document* d, const std::string& sourceType, const std::string& docType);
  // Loads the plug-in of the document's language profile and opens it.
  void attachPlugin(View* view);

  std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<View>> views_;
  std::vector<std::unique_ptr<Document>> docs_;
  View* current_ = nullptr;
  std::map<const QuilletCONTEXT*, View*> following_;  // see viewOf
  View* chosen_ = nullptr;  // the view the running command made current
  long nextDocNumber_ = 1;
  bool exitRequested_ = false;
  std::string editorMessage_;
  std::deque<std::function<void()>> posted_;
  int depth_ = 0;  // commands and plug-in calls in progress
  int pluginDepth_ = 0;  // plug-in calls in progress
  long undoGroup_ = 0;
  int grouping_ = 0;  // open undo groups
  std::string lastFind_;
  volatile long stopFlag_ = 0;
  std::optional<std::filesystem::path> profileFile_;
  bool profileRead_ = false;
  std::map<std::string, LanguageRow> languages_;
  std::vector<ParserSwitch> switches_;
  std::map<std::string, std::string> defaults_;  // "global NAME VALUE" of the profile
  std::map<std::string, std::string> kept_;      // what the user kept, from the kept-variables file
  std::map<std::string, std::map<char, std::string>> styles_;  // language profile -> letter -> look
  std::map<std::string, std::vector<std::string>> classes_;     // language profile -> names of its line bits
  struct ExtensionRow {
    std::string library;
    std::string entry;
    std::string firstWord;  // of the words sharing this row: the one the plug-in is loaded as
    bool perView = false;
  };
  std::map<std::string, ExtensionRow> extensions_;  // by command word
  std::map<std::string, Plugin*> extensionByWord_;
  std::string lastMenuCommand_;  // of the menu entry defined last ("SET ACCELERATOR.")
  std::map<int, std::function<void()>> listeners_;
  bool ownCommand_ = false;  // the next word runs as the editor's own (LXQUILLET), whatever synonyms say
  int nextListener_ = 1;
};

// The editor's messages by number ("EDT0001E ...").
std::string editMessage(int code, const std::string& insert1 = {}, const std::string& insert2 = {});

// Splits a command operand into words; "..." keeps blanks and loses its
// quotes, and a quote inside it is written twice.
PLAT_EXPORT std::vector<std::string> splitWords(const std::string& text);
// The lines of a text file without their line ends ("\n" or "\r\n");
// false when it cannot be read.
PLAT_TEST_EXPORT bool readLines(const std::string& file, std::vector<std::string>& lines);
// A text file's lines and how they were ended: "\r\n" (from its first line
// end) or "\n", and whether the last line had an end.
struct TextFile {
  std::vector<std::string> lines;  // UTF-8
  bool crlf = false;
  bool finalNewline = true;
  // Not valid UTF-8: read in the workstation's single-byte code page, and
  // written back in it.
  bool singleByte = false;
};
bool readTextFile(const std::string& file, TextFile& text);
PLAT_EXPORT std::string upper(std::string text);

}  // namespace editor
