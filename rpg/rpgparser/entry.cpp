// The editor's entry: opens and closes a document's record and dispatches
// the changed lines and the command letters the editor sends.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "rpg/rpgparser/messagelist.h"
#include "rpg/rpgparser/parserstate.h"

extern "C" {
std::int32_t bRulersLoaded = 0;
std::int32_t bDBCSVer = 0;
// Indexed by byte value: 1 marks a lead byte of a double-byte character. openDocument rebuilds it
// each time.
unsigned char uchDBCSChar[256] = {};
std::int16_t resourcesLoaded = 0;
char chBuffer[2500] = {};
void* sc = nullptr;
TokenControlBlock Lscb = {};
std::int32_t fLscb_Inuse = 0;
// Number of open documents; when closeDocument brings it to 0, the shared checker handle and
// message list are released.
std::uint16_t usEditInst = 0;
void* SCrsrc = nullptr;
// Line number of the last line when it was last looked at. elementChange recognizes a deletion by
// a smaller number.
std::uint32_t lastrow = 0;
// While not 0, elementChange parses a whole stretch of lines instead of a single one. Command Q
// sets it from parsePending.
std::int32_t untouched = 1;
}

namespace rpgparser {

// helpCommand must contain a blank, since the split is made at the first one: "X Y " with panel 7
// becomes command "X" with parameter "Y 7". Without a blank both arguments would receive the whole
// string.
void showHelpPanel(QuilletCONTEXT* context, unsigned panel) {
  const std::string command = std::string(variant.helpCommand) + std::to_string(panel);
  // The command word stands first; the rest is its parameter.
  const std::size_t blank = command.find(' ');
  EditInvokeCommand(context, nullptr, command.substr(0, blank).c_str(), command.substr(blank + 1).c_str());
}

namespace {

constexpr std::size_t kCommandCopy = 1024;
constexpr unsigned kPanelPluginHelp = 12698;
constexpr int kPromptOwnLayout = 40;
constexpr int kPromptChooseLayout = 41;

// Row n holds the code of layout n; the first equal row wins, so "**"
// always gives layout 1.
const char* const kLayoutCodes[kLayoutCount] = {"",   "**", "*",  "H",  "F",  "FK", "D",  "DK", "DX", "PR",
                                                "PX", "I",  "IA", "J",  "IX", "JX", "C",  "CX", "CC", "  ",
                                                "CF", "   ", "O", "OA", "P",  "PC", "OD", "**", "**", "**"};

// Reduces any failure code, negative ones included, to the 1 that the editor's entry returns for
// failure.
int asResult(int rc) { return rc != 0 ? 1 : 0; }


// Creates the record in the storage of the context and fills the instance slot before anything
// else can fail. Failures are collected as bits in `result`, so a later step still runs after an
// earlier one has failed.
int openDocument(QuilletCONTEXT* context, void** instanceSlot) {
  void* memory = MemAllocate(context ? context->storage : nullptr, sizeof(FileStruct));
  if (!memory) return 1;
  auto* file = new (memory) FileStruct{};
  *instanceSlot = file;
  file->dataStartLine = nullptr;
  file->dataStartLabel.id = 0;
  file->dataStartChanged = 0;
  file->parsePending = 1;
  // Must precede the menu check below, which reads the record's autoSyntaxCheck.
  applySettings(context, file);
  int result = 0;
  // The prompt resources are shared by all documents, hence the test of the global flag.
  if (resourcesLoaded == 0) result |= LoadPromptResources();
  bRulersLoaded = 1;
  EditCheckMenuItem(context, file->syntaxMenuId, file->autoSyntaxCheck);
  std::memset(uchDBCSChar, 0, sizeof uchDBCSChar);
  bDBCSVer = EditIsDBCSSystem();
  if (bDBCSVer) {
    // The byte counter in the loop is wider than a char, so a range that ends at 255 still
    // terminates. The zeroed buffer ends the list after the pairs that were filled in.
    unsigned char ranges[20] = {};
    EditQueryDBCSRange(ranges);
    // Pairs of (low, high) lead bytes up to a (0, 0) pair; the last pair
    // of the buffer ends the list whatever it holds.
    for (std::size_t i = 0; i + 1 < sizeof ranges && (ranges[i] || ranges[i + 1]); i += 2)
      for (unsigned b = ranges[i]; b <= ranges[i + 1]; ++b) uchDBCSChar[b] = 1;
  }
  file->sosiMaintain = queryParameter(context, nullptr, "SOSI") == "MAINTAIN" ? 1 : 0;
  result |= LoadTokenTable(context, file);
  if (variant.checkerAtOpen) {
    LoadCheckerMessages();
    OpenChecker(context);
  }
  // Counted even when a step above failed, so the count follows the calls and not their success.
  ++usEditInst;
  // Applies when the unusable token file is the only trouble. A handle of 0 makes helpOnToken show
  // the general panel, and the mask in the return below lets the document open all the same.
  if (result == kTokenFileUnusable) Lscb.handle = 0;
  return (result & ~kTokenFileUnusable) != 0 ? 1 : 0;
}

int closeDocument(FileStruct* /*file*/) {
  // The guard keeps the unsigned counter from wrapping to 65535 on a close without an open.
  if (usEditInst > 0) --usEditInst;
  // The last document frees the checker's handle and the message list of the
  // last prompted line: the plug-in may be unloaded next, and what it still
  // held would be lost.
  if (usEditInst == 0) {
    CloseChecker();
    FreeMessageList(promptMessages);
  }
  // Done at every close, not just the last, to match the LoadCheckerMessages call made at every
  // open.
  if (variant.checkerAtOpen) ReleaseCheckerMessages();
  return 0;
}

// Parses a changed (or deleted) line.
int elementChange(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  // The new line count is compared and stored before any early return, so lastrow stays current
  // for the next call. With lastrow 120 and a bottom line now numbered 119, the call is taken as a
  // deletion; without a bottom line the count is 0.
  tele* bottom = GOTOBottomLine(context);
  const long lines = bottom ? std::strtol(queryParameter(context, bottom, "linenumber").c_str(), nullptr, 10) : 0;
  const bool removed = static_cast<std::uint32_t>(lines) < lastrow;
  lastrow = static_cast<std::uint32_t>(lines);
  // The line is marked for deletion but the count has not dropped yet, so it is not parsed.
  if (queryParameter(context, element, "PENDING") == "DELETE" && !removed) return 0;
  if (!element || EditIsShowLine(element)) return 0;
  // Read before ClassifyLine, which records the line anew if it is itself a /FREE or /END-FREE and
  // so would hide which line was recorded before.
  tele* freeLine = LastFreeLine(context);
  tele* endFreeLine = LastEndFreeLine(context);
  if (removed) {
    freeLine = freeLine ? GOTONextLine(context, freeLine) : nullptr;
    endFreeLine = endFreeLine ? GOTONextLine(context, endFreeLine) : nullptr;
  }
  // ClassifyLine resets the free-form flag as a side effect; the value from before is put back
  // afterwards.
  const bool flag = GetFreeFormFlag();
  const LineLayout layout = ClassifyLine(context, element, file);
  SetFreeFormFlag(flag);
  // A change at a recorded block directive can alter the state of the lines below it, so one line
  // is not enough.
  if ((freeLine && element == freeLine) || (endFreeLine && element == endFreeLine) || untouched) {
    const std::string text = lineText(context, element);
    // Three ways the data region can move: its label reported a change and this line is no longer
    // data, a marker now stands above the known start, or the start line has lost its marker.
    const bool movedData = (file->dataStartChanged && layout != CompileTimeData) ||
                           (IsBeforeCompileTimeData(context, element, file) && layout == CompileTimeData) ||
                           (element == file->dataStartLine && !IsCompileTimeDataMarker(text.c_str()));
    if (movedData) {
      file->dataStartChanged = 0;
      if (file->dataStartLine) {
        // The label is destroyed while its identifier is still known. With dataStartLine empty,
        // the parse to the bottom judges the lines by their text again.
        EditDestroyLabel(context, file->dataStartLabel.id);
        file->dataStartLabel.id = 0;
        file->dataStartLine = nullptr;
      }
      return asResult(PartParse(context, element, GOTOBottomLine(context), file));
    }
    tele* last = element;
    for (tele* e = GOTONextLine(context, element); e; e = GOTONextLine(context, e)) {
      const std::string t = lineText(context, e);
      if (IsFreeDirective(t.c_str()) || IsEndFreeDirective(t.c_str()) || IsCompileTimeDataMarker(t.c_str())) break;
      last = e;
    }
    return asResult(PartParse(context, element, last, file));
  }
  if (LineParse(context, element, file).failure != 0) return 1;
  // Reached only when the single line parsed without failure; the range paths above return before
  // it.
  if (file->autoSyntaxCheck) SyntaxCheckLine(context, element, file);
  return 0;
}

// A one- or two-character layout code at `from` of the text as received:
// two characters when the one after them is not blank.
std::string codeAt(const std::string& raw, std::size_t from) {
  // Positions past the end count as blank, so a code cut short by the end of the command needs no
  // extra test: "PH" gives "H" and "PFK" gives "FK" from position 1.
  auto blankAt = [&](std::size_t i) { return i >= raw.size() || raw[i] == ' '; };
  if (blankAt(from)) return {};
  return raw.substr(from, blankAt(from + 1) ? 1 : 2);
}

int prompt(QuilletCONTEXT* context, tele* element, FileStruct* file, int insert, int mode, LineLayout layout) {
  return PromptLines(context, element, insert, mode, file, layout) != 0 ? 1 : 0;
}

bool blankAt(const std::string& s, std::size_t i) { return i >= s.size() || s[i] == ' '; }

// Decides by `upper` but takes the layout code from `raw`. A refusal shows a message and an
// unknown code does nothing; both return 0, so neither counts as a failure.
int prefixPrompt(QuilletCONTEXT* context, tele* element, FileStruct* file, const std::string& upper,
                 const std::string& raw) {
  if (queryParameter(context, nullptr, "BROWSE").find("ON") != std::string::npos) {
    showMessage(context, element, "Prefix command not allowed in Browse mode");
    return 0;
  }
  if (queryParameter(context, element, "SHOW").find("ON") != std::string::npos) {
    showMessage(context, element, "Prefix command not allowed on this line");
    return 0;
  }
  if (blankAt(upper, 1)) return prompt(context, element, file, 0, kPromptOwnLayout, NoLayout);
  if (upper[1] == '?') return prompt(context, element, file, 0, kPromptChooseLayout, NoLayout);
  const LineLayout layout = layoutOfCode(codeAt(raw, 1));
  return layout == NoLayout ? 0 : prompt(context, element, file, 0, kPromptOwnLayout, layout);
}

// The count the user typed: the prefix entry from a position on, which is
// then cleared.
std::string typedCount(QuilletCONTEXT* context, tele* element, std::size_t from) {
  // The entry has to be read before the next line clears it. With "IFFK12" and position 4 the
  // count is "12"; if nothing is left after trimming, it is "1".
  const std::string entry = queryParameter(context, element, "PREFIXENTRY");
  EditInvokeCommand(context, element, "SET", "PREFIXENTRY  ");
  std::string count = from < entry.size() ? entry.substr(from) : std::string();
  while (!count.empty() && count.back() == ' ') count.pop_back();
  return count.empty() ? "1" : count;
}

// Handles IF and what follows it. A 9 in the command tells that a count was typed, and its real
// digits come from the prefix entry. The last argument of InsertFormatLine is 1 when the user
// named or chose the layout and 0 when it is taken from the current line.
int insertFormat(QuilletCONTEXT* context, tele* element, FileStruct* file, const std::string& upper,
                 const std::string& raw) {
  const std::string text = lineText(context, element);
  std::string count = "1";
  if (blankAt(upper, 2))
    return asResult(InsertFormatLine(context, element, file, ClassifyLineText(context, element, text.c_str()),
                                     count.c_str(), 0, 0));
  if (upper[2] == '?') {
    LineLayout chosen = NoLayout;
    // Leaving the selection without a choice ends the command quietly with 0.
    if (SelectRulerFormatLine(EditQueryCurrentView(context), context, element, file, &chosen) != 0) return 0;
    if (!blankAt(upper, 3)) count = typedCount(context, element, 3);
    return asResult(InsertFormatLine(context, element, file, chosen, count.c_str(), 0, 1));
  }
  if (upper[2] == '9') {
    count = typedCount(context, element, 2);
    return asResult(InsertFormatLine(context, element, file, ClassifyLineText(context, element, text.c_str()),
                                     count.c_str(), 0, 0));
  }
  std::string code;
  // One-letter code: "IFD" inserts one D line, and "IFD9" takes the count from position 3 of the
  // entry.
  if (blankAt(raw, 3) || raw[3] == '9') {
    code = raw.substr(2, 1);
    if (!blankAt(raw, 3)) count = typedCount(context, element, 3);
  } else {
    // Two-letter code, with the count one position further on. FX has no row in kLayoutCodes and
    // is taken as F.
    code = raw.substr(2, 2);
    if (code == "FX") code = "F";
    if (raw.size() > 4 && raw[4] == '9') count = typedCount(context, element, 4);
  }
  const LineLayout layout = layoutOfCode(code);
  if (layout == NoLayout) return 0;
  return asResult(InsertFormatLine(context, element, file, layout, count.c_str(), 0, 1));
}

int prefixInsert(QuilletCONTEXT* context, tele* element, FileStruct* file, const std::string& upper,
                 const std::string& raw) {
  // Anything but exactly OFF refuses here, whereas prefixPrompt refuses only when the value
  // contains ON.
  if (queryParameter(context, nullptr, "BROWSE") != "OFF") {
    showMessage(context, element, "Prefix Command Invalid in Browse Mode");
    return 0;
  }
  if (queryParameter(context, element, "SHOW").find("ON") != std::string::npos) {
    showMessage(context, element, "Prefix Command not allowed on this line");
    return 0;
  }
  if (upper.size() < 2) return 0;
  if (upper[1] == 'F') return insertFormat(context, element, file, upper, raw);
  if (upper[1] != 'P') return 0;
  if (blankAt(upper, 2)) {
    const std::string text = lineText(context, element);
    LineLayout layout = ClassifyLineText(context, element, text.c_str());
    // ClassifyLineText knows nothing of the data start, so its answer is replaced for a line in
    // the compile-time data.
    if (!IsBeforeCompileTimeData(context, element, file)) layout = CompileTimeData;
    return prompt(context, element, file, 1, kPromptOwnLayout, layout);
  }
  if (upper[2] == '?') return prompt(context, element, file, 1, kPromptChooseLayout, NoLayout);
  const LineLayout layout = layoutOfCode(codeAt(raw, 2));
  return layout == NoLayout ? 0 : prompt(context, element, file, 1, kPromptOwnLayout, layout);
}

// Shares InsertFormatLine with the insert commands, but passes the count "0" and a 1 in the
// argument after it. `force` drops to 0 only when the layout comes from the line's own text.
int formatLine(QuilletCONTEXT* context, tele* element, FileStruct* file, const std::string& upper,
               const std::string& raw) {
  LineLayout layout = NoLayout;
  int force = 1;
  if (blankAt(upper, 1)) {
    const std::string text = lineText(context, element);
    layout = ClassifyLineText(context, element, text.c_str());
    force = 0;
  } else if (upper[1] == '?') {
    if (SelectRulerFormatLine(EditQueryCurrentView(context), context, element, file, &layout) != 0) return 1;
  } else {
    layout = layoutOfCode(codeAt(raw, 1));
    if (layout == NoLayout) return 0;
  }
  return asResult(InsertFormatLine(context, element, file, layout, "0", 1, force));
}

// Checks the selected lines if the editor reports a selection, otherwise just the line the command
// was given on.
int checkSelection(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  tele* first = nullptr;
  tele* last = nullptr;
  unsigned short firstColumn = 0, lastColumn = 0;
  if (EditQueryTextSelection(context, &first, &firstColumn, &last, &lastColumn) == 0)
    return asResult(SyntaxCheckPart(context, first, last, file));
  return asResult(SyntaxCheckPart(context, element, element, file));
}

int helpOnToken(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  // Without a token table there is nothing to look a word up in, so the general panel is shown
  // instead.
  if (Lscb.handle == 0) {
    showHelpPanel(context, kPanelPluginHelp);
    return 0;
  }
  const std::uint32_t token = TokenAtCursor(context, element, file);
  if (token == 0) return 0;
  const unsigned panel = HelpPanelOfToken(token);
  if (panel != 0) showHelpPanel(context, panel);
  return 0;
}

// An empty command means a changed line; otherwise the first letter decides. Letters common to all
// languages come first, then those whose meaning depends on variant.layoutCommands: F checks the
// whole file in one case and formats a line in the other. Unknown letters give -1.
int dispatch(QuilletCONTEXT* context, tele* element, const char* command, FileStruct* file) {
  while (*command == ' ') ++command;
  // At most kCommandCopy characters are taken, and `upper` has the same length as `raw`, so one
  // position serves both.
  const std::string raw(command, ::strnlen(command, kCommandCopy));
  std::string upper = raw;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char first = upper.empty() ? '\0' : upper[0];
  auto browseOff = [&] { return queryParameter(context, nullptr, "BROWSE") == "OFF"; };
  switch (first) {
    case '\0': return elementChange(context, element, file);
    case '1': {
      file->parsePending = 1;
      tele* bottom = GOTOBottomLine(context);
      // Sets the starting count for elementChange; a stale larger value would make the next change
      // look like a deletion.
      lastrow = bottom ? static_cast<std::uint32_t>(EditQueryLineNumber(context, bottom)) : 0;
      return 0;
    }
    case 'H': return helpOnToken(context, element, file);
    case 'L': showHelpPanel(context, kPanelPluginHelp); return 0;
    case 'S': return checkSelection(context, element, file);
    case 'A':
      file->parsePending = 1;
      // Languages that do not open the checker with the document open it here, before the parse.
      if (!variant.checkerAtOpen) OpenChecker(context);
      return asResult(AllParse(context, file));
    case 'T': return asResult(TabForward(context, element, file));
    case 'B': return asResult(TabBackward(context, element, file));
    case 'Z': return asResult(ToggleTokenHighlight(context, file));
    case 'C': return asResult(ToggleSyntaxCheck(context, file));
    case 'U': return asResult(ToggleUpperCase(context, file));
    case 'R': return asResult(ToggleRulerRefresh(context, file));
    case 'O': return asResult(SelectRulerFormatLine(EditQueryCurrentView(context), context, element, file, nullptr));
    case 'Q':
      // Taken over before SetRulerFromLine runs, so it reflects the record as it stood when the
      // command arrived.
      untouched = file->parsePending;
      return SetRulerFromLine(context, element, file);
    default: break;
  }
  if (!variant.layoutCommands) {
    // The GUI language: prompt letters without arguments, F checks the file.
    switch (first) {
      case 'P': return prompt(context, element, file, 0, kPromptOwnLayout, NoLayout);
      case 'I': return prompt(context, element, file, 1, kPromptOwnLayout, NoLayout);
      case 'D': return browseOff() ? prompt(context, element, file, 0, kPromptChooseLayout, NoLayout) : 0;
      case 'E': return browseOff() ? prompt(context, element, file, 1, kPromptChooseLayout, NoLayout) : 0;
      case 'F': return asResult(SyntaxCheckFile(context, file));
      default: return -1;
    }
  }
  switch (first) {
    case 'P': return prefixPrompt(context, element, file, upper, raw);
    case 'I': return prefixInsert(context, element, file, upper, raw);
    case 'D': return browseOff() ? prompt(context, element, file, 0, kPromptChooseLayout, NoLayout) : 0;
    case 'E': return browseOff() ? prompt(context, element, file, 1, kPromptChooseLayout, NoLayout) : 0;
    case 'W': return asResult(SyntaxCheckFile(context, file));
    case 'F': return formatLine(context, element, file, upper, raw);
    default: return -1;
  }
}

}  // namespace

// The layout is used as an index without a check, so it must lie between 0 and kLayoutCount - 1.
const char* LayoutCode(LineLayout layout) { return kLayoutCodes[layout]; }

// The comparison is exact, with respect to case as well: "F" gives layout 4 and "FK" gives 5,
// while "fk" finds no row.
LineLayout layoutOfCode(const std::string& code) {
  for (int i = 0; i < kLayoutCount; ++i)
    if (code == kLayoutCodes[i]) return static_cast<LineLayout>(i);
  return NoLayout;
}

}  // namespace rpgparser

extern "C" int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele* element, char* command,
                          void** instanceSlot) {
  using namespace rpgparser;
  // No exception may leave through the C interface, so whatever is thrown below, such as a failed
  // string allocation, becomes the result 1.
  try {
    // Handled before the record is read from the slot, because opening is what fills it. The later
    // calls other than close need both a command and a record.
    if (callType == kLScompOpen) return instanceSlot ? openDocument(context, instanceSlot) : 1;
    auto* file = instanceSlot ? static_cast<FileStruct*>(*instanceSlot) : nullptr;
    if (callType == kLScompClose) return closeDocument(file);
    if (!command) return 1;
    if (!file) return 1;
    return dispatch(context, element, command, file);
  } catch (...) {
    return 1;
  }
}
