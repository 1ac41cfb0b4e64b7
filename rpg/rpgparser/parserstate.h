// What the parts of the plug-in share: the document record, the layouts of
// RPG lines, the settings of this build and the operations between parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpglinecheck/rpglinecheck.h"
#include "rpg/rpgparser/rpgparser.h"

// The plug-in's record of one open document, in the editor's storage.
struct FileStruct {
  std::int32_t tokenHighlight;
  std::int32_t autoSyntaxCheck;
  std::int32_t autoUpperCase;
  std::int32_t autoRulerRefresh;
  std::int32_t parsePending;  // not yet parsed as a whole: no upper-casing, no checks
  tele* dataStartLine;        // the line that opens the compile-time data
  EditLABEL dataStartLabel;
  std::int32_t dataStartChanged;
  std::uint16_t tokenMenuId;
  std::uint16_t syntaxMenuId;
  std::uint16_t upperMenuId;
  std::uint16_t rulerMenuId;
  std::int32_t sosiMaintain;
};

namespace rpgparser {

// The layout of a source line; every per-layout table has one row each.
enum LineLayout : std::uint8_t {
  NoLayout = 0,
  UnknownLine,
  CommentLine,
  ControlSpec,
  FileSpec,
  FileKeywords,
  DefinitionSpec,
  DefinitionKeywords,
  DefinitionLongName,
  ProcedureSpec,
  ProcedureLongName,
  InputRecord,
  InputRecordAndOr,
  InputField,
  InputExternalRecord,
  InputExternalField,
  CalcSpec,
  CalcExtended,
  CalcExtendedContinuation,
  FreeBegin,
  FreeCalc,
  FreeEnd,
  OutputRecord,
  OutputRecordAndOr,
  OutputField,
  OutputFieldContinuation,
  OutputRecordAddDel,
  CompileTimeData,
  CompilerDirective,
  SqlLine,
};
constexpr int kLayoutCount = 30;
constexpr int kWorkColumns = 100;  // lines are looked at through a 100-column copy
constexpr std::uint16_t kNoDirective = 65535;

// A 100-column row of a layout: its style letters or its format line.
struct TemplateRow {
  LineLayout layout;
  const char* text;
};

// The tab stops of a layout (1-based columns, ascending, the last 100).
struct TabRow {
  LineLayout layout;
  std::vector<std::uint16_t> stops;
};

// Where the two builds differ, grouped by the part of the plug-in that uses
// it. Each deliverable defines `variant` in its own variant.cpp.
// A page whose fields differ in this build: their number, and their
// descriptors when the page's own list is not the one used.
struct PromptField;
struct PromptFieldCount {
  LineLayout layout;
  std::uint16_t count;
  const PromptField* fields = nullptr;
};

struct Variant {
  // Entry and switches.
  const char* tokenFile;          // "RPGLE400" / "TOLQA400" (with ".LSX")
  const char* elementChangeExit;  // "ELEMENTCHANGEEXIT RPGLEX Q"
  const char* helpCommand;        // help command text up to the panel number
  const char* messageHelpCommand; // help command of a message line, up to its identifier
  bool layoutCommands;            // prefix and format-line commands take layout codes; W checks the file
  bool checkerAtOpen;             // the line checker is opened with each document, not by command A
  // Line classification.
  int directiveCount;  // directive words known, from the start of the list
  bool freeForm;       // lines without a letter are searched for a free-form block
  bool extendedOpcodesPlain;  // extended-factor-2 words matched as plain prefixes only
  // Classes and styles.
  std::uint32_t keptClasses;    // bits of the line's own classes that classification keeps
  std::uint32_t procedureBits;  // class bits of a procedure line
  std::uint32_t sqlBits;        // class bits of an SQL line
  std::uint32_t actionBits;     // class bits of BEGACT/ENDACT (0: no such words)
  // Line syntax check.
  const char* checkerLibrary;  // bound by ordinals 1-3: open, check, close
  bool passSourceName;         // the check is given the source name "LOCAL"
  const char* messageFile;     // texts of the checker's message numbers
  const char* messageLibrary;  // or: the resource library whose strings they are (null: none)
  const char* messagePrefix;   // identifier prefix of the editor messages
  // Classes and styles (continued).
  const TemplateRow* templateRows;    // rows of the layouts' style templates that this build replaces
  int templateRowCount;
  // Rulers and format lines.
  const TemplateRow* formatLineRows;  // format lines that this build replaces
  int formatLineRowCount;
  // Cursor movement.
  const TabRow* tabRows;  // rows of the tab stops that this build replaces
  int tabRowCount;
  // Prompting.
  const char* promptResourcesLarge;  // prompter resource library for a large desktop
  const char* promptResourcesSmall;  // and for a small one
  const char* promptHelpFiles;       // help files of the pages, blank-separated
  const PromptFieldCount* promptFieldCounts;  // page field counts that this build replaces
  int promptFieldCountCount;
  // A prompt may name its layout; unknown lines get the whole-line page; the
  // compile-time data and a changed layout are followed across pages.
  bool promptGivenLayouts;
  // Prompted-line check: the sequence numbers are renumbered first; help
  // commands of a listed message (its id follows) and of the list window.
  bool promptRenumbers;
  const char* promptMessageHelp;
  const char* promptWindowHelp;
  // The selection windows offer the free-form calculation layout.
  bool freeCalcChoice;
  // Help of a calculation page with the focus on a push button: this panel
  // (0: the page's own, 11002 fixed form, 11003 extended and free form).
  std::uint16_t calcPageHelpPanel;
  // String ids of the operation-code lists: fixed form first-last, then
  // extended factor 2 first-last.
  std::uint16_t opcodeStrings[4];
};
extern const Variant variant;

// Blank-padded, upper-cased 100-column copy of a line's text.
std::string workArea(const char* text, std::size_t length);
// The text of a line (empty for a null element or one the editor cannot read).
std::string lineText(QuilletCONTEXT* context, tele* element);
// An editor parameter's value (the reply lives in chBuffer).
std::string queryParameter(QuilletCONTEXT* context, tele* element, const char* name);
void showMessage(QuilletCONTEXT* context, tele* element, const char* text);
// Sets an editor parameter: "NAME value".
int setParameter(QuilletCONTEXT* context, tele* element, const std::string& what);

// Line classification.
LineLayout ClassifyLineText(QuilletCONTEXT* context, tele* element, const char* text);
LineLayout ClassifyLine(QuilletCONTEXT* context, tele* element, FileStruct* file);
// The layout of a line as its text gives it (compile-time data past the
// marker), without touching its classes.
LineLayout LayoutOfLine(QuilletCONTEXT* context, tele* element, FileStruct* file);
bool IsBeforeCompileTimeData(QuilletCONTEXT* context, tele* element, FileStruct* file);
void MarkCompileTimeDataStart(QuilletCONTEXT* context, tele* element, FileStruct* file);
void OnCompileTimeDataLabel(QuilletCONTEXT* context, int reason, unsigned long id);
bool IsFreeDirective(const char* text);
bool IsEndFreeDirective(const char* text);
bool IsCompileTimeDataMarker(const char* text);
std::size_t CompileTimeDataMarkerLength(const char* text);  // without the trailing blank; 0 when none
std::size_t DirectiveLength(const char* text);
std::uint16_t DirectiveIndex(const char* text);
bool IsSqlLine(const char* text);
std::size_t SqlStartLength(const char* text);
bool HasExtendedFactor2(const char* text);
// The free-form block state, per process; a recorded line is given back
// only while it is still a line of the asking context's document.
tele* LastFreeLine(QuilletCONTEXT* context);
tele* LastEndFreeLine(QuilletCONTEXT* context);
bool GetFreeFormFlag();
// Held while a range of lines is parsed from top to bottom.
struct RangeParseScope {
  RangeParseScope();
  ~RangeParseScope();
  RangeParseScope(const RangeParseScope&) = delete;
  RangeParseScope& operator=(const RangeParseScope&) = delete;
};
bool InRangeParse();
void SetFreeFormFlag(bool on);

// Classes, styles and upper-casing.
std::uint32_t LineClassBits(const char* text, LineLayout layout);
int HighlightLine(QuilletCONTEXT* context, tele* element, LineLayout layout, unsigned short length);
void HighlightFreeLine(QuilletCONTEXT* context, tele* element);
int FreeOpcodeAt(const char* text);
const char* FreeOpcodeName(int row);  // the word of a row of FreeOpcodeAt ("" for none)
tele* FreeStatementStart(QuilletCONTEXT* context, tele* element);
bool StatementEndsOnLine(const char* text);
void HighlightFreeCalc(QuilletCONTEXT* context, tele* element);
std::uint16_t UpperCaseLine(std::string& text, LineLayout layout, std::uint16_t inLiteral);
void UpperCaseStatement(QuilletCONTEXT* context, tele* element, LineLayout layout);
bool HasContinuationLines(LineLayout layout);

// The record the line checker fills for one statement.
using CheckRecord = check_result;
using CheckMessage = check_message;

// Parse driver.
struct LineParseResult {
  int failure;
  int reparsed;
};
LineParseResult LineParse(QuilletCONTEXT* context, tele* element, FileStruct* file);
int PartParse(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file);
int AllParse(QuilletCONTEXT* context, FileStruct* file);
int TokenHighlightPart(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file);
int SyntaxCheckLine(QuilletCONTEXT* context, tele* element, FileStruct* file);
int SyntaxCheckPart(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file);
int SyntaxCheckFile(QuilletCONTEXT* context, FileStruct* file);
int CheckStatement(QuilletCONTEXT* context, tele* element, CheckRecord* record, FileStruct* file,
                   unsigned char continuation);
int AddCheckerMessages(QuilletCONTEXT* context, CheckRecord* record);
// A checker message's text: its four-digit number, four characters, the
// message with its inserts (at most 130 characters).
std::string CheckerMessageText(const CheckMessage& message);

// The layout-code table of the prefix and format-line commands: the layout
// of a code exactly as typed, NoLayout when none.
LineLayout layoutOfCode(const std::string& code);
void applySettings(QuilletCONTEXT* context, FileStruct* file);

// Token table and help at the cursor.
// Results of the token table load besides 0.
constexpr int kTokenNoMemory = 2;
constexpr int kTokenFileUnusable = 4;
int LoadTokenTable(QuilletCONTEXT* context, FileStruct* file);
// A token reference: 0 none; bit 31 set: the low 16 bits are a label number,
// else a hash-table index.
constexpr std::uint32_t kLabelReference = 0x80000000u;
// The token that refers to label `n`.
constexpr std::uint32_t labelToken(std::uint32_t n) { return kLabelReference | n; }
std::uint32_t TokenAtCursor(QuilletCONTEXT* context, tele* element, FileStruct* file);
unsigned HelpPanelOfToken(std::uint32_t token);  // 0: no help
// Whether a reference stands for label `n`: as a label reference, or as the
// hash-table index of the label's own entry.
bool IsLabelToken(std::uint32_t token, std::uint32_t n);
// Shows a panel of the plug-in's help file.
void showHelpPanel(QuilletCONTEXT* context, unsigned panel);
// The help of an operation code or free-form word typed on a calculation page.
void showKeywordHelp(QuilletCONTEXT* context, const char* word, std::uint16_t layout);
// A word (at most 8 characters) looked up in the token table: a reference, or -1.
long LookUpToken(const std::string& word);
// The line syntax checker of the process (handle in `sc`).
void OpenChecker(QuilletCONTEXT* context);
void CloseChecker();
void LoadCheckerMessages();
void ReleaseCheckerMessages();
// Cursor movement, rulers and format lines.
const std::vector<std::uint16_t>& TabStopsOf(LineLayout layout);
int TabForward(QuilletCONTEXT* context, tele* element, FileStruct* file);
int TabBackward(QuilletCONTEXT* context, tele* element, FileStruct* file);
const char* FormatLineOf(LineLayout layout);
const char* LayoutCode(LineLayout layout);
std::uint16_t FormatLineItemOfLine(QuilletCONTEXT* context, tele* element);
// The layout chosen in the format-line window, NoLayout when none was.
LineLayout RunFormatLineWindow(void* view, std::uint16_t preselected);
int SetRulerFromLine(QuilletCONTEXT* context, tele* element, FileStruct* file);
// 0 when the user chose a layout (written to `chosen` when given), nonzero when cancelled.
int SelectRulerFormatLine(void* view, QuilletCONTEXT* context, tele* element, FileStruct* file, LineLayout* chosen);
// Nonzero when done.
int InsertFormatLine(QuilletCONTEXT* context, tele* element, FileStruct* file, LineLayout layout, const char* count,
                     int above, int force);
// Prompting: nonzero when done.
int LoadPromptResources();
int PromptLines(QuilletCONTEXT* context, tele* element, int insert, int mode, FileStruct* file, LineLayout layout);

}  // namespace rpgparser
