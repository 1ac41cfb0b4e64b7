// The editor's entry: opens and closes a DDS document's record and
// dispatches the command letters the editor's menus, keys and exits send.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/toolbase.h"
#include "dds/ddsparser/ddsparser.h"
#include "forms/formshell/formshell.h"
#include "dds/ddsparser/parserstate.h"
#include "platform/classlib/gui/iwindow.h"

namespace ddsparser {

namespace {

// Open documents of the process.
std::uint16_t openDocuments = 0;

// The command ids sent to the designer's frame: "Y" sends the first and "YX" the second.
constexpr unsigned long kDesignerCommand = 4197;
constexpr unsigned long kDesignerCommandX = 4202;

// Looks for the window that owns the parser's messages: first the current view's handle, then the
// WINDOWID parameter read as a decimal number. A handle the class library has no window object for
// falls through to the desktop window.
IWindow* ownerWindowOf(QuilletCONTEXT* context) {
  try {
    unsigned long handle = reinterpret_cast<std::uintptr_t>(EditQueryCurrentView(context));
    if (handle == 0) handle = std::strtoul(queryParameter(context, nullptr, "WINDOWID").c_str(), nullptr, 10);
    if (handle != 0)
      if (IWindow* window = IWindow::windowWithHandle(IWindowHandle(handle))) return window;
    return IWindow::desktopWindow();
  } catch (...) {
  }
  // The class library failed: the open's message boxes belong to the desktop.
  try {
    // The desktop query can throw as well, so it has its own try, and null is the last resort.
    return IWindow::desktopWindow();
  } catch (...) {
    return nullptr;
  }
}

// The parts the open made, released in the close's order.
void releaseParts(DocumentState* state) {
  // The dialog pointer is kept in the verifier, so the dialog has to go before the verifier is
  // deleted. The null check matters because an open can fail before the verifier exists. The ruler
  // below follows the same pattern.
  if (state->verifier) deleteVerifyOptions(state->verifier->dialog);
  delete state->verifier;
  state->verifier = nullptr;
  deletePrompter(state->prompter);
  state->prompter = nullptr;
  if (state->ruler) deleteRulerDialog(state->ruler->dialog);
  delete state->ruler;
  state->ruler = nullptr;
  // This pointer refers to the object inside resourceLibrary, so it is cleared before reset
  // destroys that object.
  state->resources = nullptr;
  state->resourceLibrary.reset();
  state->ownerWindow = nullptr;
  delete state->verifySettings;
  state->verifySettings = nullptr;
  delete state->verifyRequest;
  state->verifyRequest = nullptr;
}

// An unset global or one that does not start with a number gives 0, which openDocument treats as a
// switch that is off.
int globalNumber(QuilletCONTEXT* context, const char* name) {
  return static_cast<int>(std::strtol(queryParameter(context, nullptr, name).c_str(), nullptr, 10));
}

// Returns 0 or the number of the message that explains the failure. It does not clean up after
// itself: the record is put in the slot as soon as it exists, and LScompCall releases from there
// whatever was made.
int openDocument(QuilletCONTEXT* context, void** instanceSlot) {
  IWindow* owner = ownerWindowOf(context);
  // The record lives in memory from MemAllocate, so it is built with placement new and ended by an
  // explicit destructor call, never by delete.
  void* memory = MemAllocate(context ? context->storage : nullptr, sizeof(DocumentState));
  if (!memory) {
    showParserMessage(owner, text::kMsgNoMemory, "zolslxmn", __LINE__);
    // The slot is still null here, so LScompCall finds nothing to release.
    return text::kMsgNoMemory;
  }
  auto* state = new (memory) DocumentState();
  *instanceSlot = state;
  state->ownerWindow = owner;
  try {
    state->verifyRequest = new VerifyRequest();
    state->verifySettings = new VerifySettings();
  } catch (...) {
    showParserMessage(owner, text::kMsgNoMemory, "zolslxmn", __LINE__);
    return text::kMsgNoMemory;
  }
  try {
    // emplace returns the object held in the record, and resources keeps its address. Both
    // therefore last until releaseParts.
    state->resources = &state->resourceLibrary.emplace(kResourceLibrary, 0x200029, owner, IString(), 0, kErrorLog);
  } catch (...) {
    return text::kMsgNoResources;
  }
  // The library object can be constructed without having loaded anything, so its handle is tested
  // as well as the exception.
  if (!state->resources->library()) return text::kMsgNoResources;
  const SourceTypeCode type = sourceTypeCode(context);
  state->verifyRequest->fileType = type;
  // Other documents are turned away before the templates are loaded and the exit is registered, so
  // the plug-in leaves no editor setting behind on them.
  if (type == kNotDds) {
    showParserMessage(owner, text::kMsgNotDds, "zolslxmn", __LINE__);
    return text::kMsgNotDds;
  }
  loadTemplates(state);
  loadTabStops(state);
  // Has the editor send command E when the current element changes. dispatch answers it by setting
  // the tab fields and, if the automatic ruler is on, the ruler.
  EditInvokeCommand(context, nullptr, "SET", "ELEMENTCHANGEEXIT ZOLSLX E");
  try {
    state->ruler = new Ruler();
    loadRulerTexts(state->ruler, state);
    setRuler(state->ruler, context, nullptr, -1, state);
    state->verifier = new Verifier();
    state->verifyRequest->runMode = 2;
    state->verifyRequest->echoToTerminal = 1;
    state->verifyRequest->writeEvents = 1;
  } catch (...) {
    showParserMessage(owner, text::kMsgNoMemory, "zolslxmn", __LINE__);
    return text::kMsgNoMemory;
  }
  // Only the value 1 turns a switch on, which is what toggleSwitch saves for "on". An unset global
  // leaves it off.
  state->tokenHighlight = globalNumber(context, "GLOBAL.DDS_TOKEN_HILITE") == 1;
  state->autoSyntax = globalNumber(context, "GLOBAL.DDS_AUTO_SYNTAX") == 1;
  state->autoUpper = globalNumber(context, "GLOBAL.DDS_AUTO_UPPER") == 1;
  state->autoRuler = globalNumber(context, "GLOBAL.DDS_AUTO_RULER") == 1;
  state->totalParsePending = 1;
  // Remembered because checkLines puts the document back into this state when it ends.
  state->readOnly = isReadOnly(context);
  struct MenuRow {
    const char* global;
    std::uint16_t DocumentState::*id;
    int DocumentState::*value;
  };
  static const MenuRow menus[] = {
      {"GLOBAL.DDS_TOKEN_MENU_ID", &DocumentState::tokenMenuId, &DocumentState::tokenHighlight},
      {"GLOBAL.DDS_SYNTAX_MENU_ID", &DocumentState::syntaxMenuId, &DocumentState::autoSyntax},
      {"GLOBAL.DDS_UPPER_MENU_ID", &DocumentState::upperMenuId, &DocumentState::autoUpper},
      {"GLOBAL.DDS_RULER_MENU_ID", &DocumentState::rulerMenuId, &DocumentState::autoRuler},
  };
  // Has to run after the switch values are read above, because it sets each menu check mark from
  // them.
  for (const MenuRow& m : menus) {
    state->*m.id = static_cast<std::uint16_t>(globalNumber(context, m.global));
    EditCheckMenuItem(context, state->*m.id, state->*m.value);
  }
  state->verifyRequest->dbcs = EditIsDBCSSystem() ? 1 : 0;
  state->sosiMaintain = queryParameter(context, nullptr, "SOSI") == "MAINTAIN";
  // A token file that cannot be read has been reported; the document still
  // opens, and help then shows the general reference panel.
  loadTokenFile(context, state);
  // Counted only once the open has fully succeeded. A failed open is released without
  // closeDocument, so the count is not lowered for it.
  ++openDocuments;
  return 0;
}

// The parts go first, while the record that points to them is still alive. The caller clears the
// slot.
void closeDocument(DocumentState* state) {
  --openDocuments;
  releaseParts(state);
  state->~DocumentState();
}

// The editor gets 1 for any failure, whatever message number or code the operation returned.
int asResult(int rc) { return rc != 0 ? 1 : 0; }

// Checks the selected lines when the query succeeds and yields both ends, otherwise just the
// command's own line. The selection's columns are ignored: lines are checked whole.
int selectionCheck(QuilletCONTEXT* context, tele* element, DocumentState* state) {
  tele* first = nullptr;
  tele* last = nullptr;
  unsigned short firstColumn = 0, lastColumn = 0;
  if (EditQueryTextSelection(context, &first, &firstColumn, &last, &lastColumn) == 0 && first && last)
    return checkLines(context, first, last, state);
  return checkLines(context, element, element, state);
}

void designerCommand(unsigned long command) {
  // The test guards the frame pointer, which is null until a designer frame is registered. Without
  // a designer the command does nothing.
  if (insideDesigner()) CommonView::frame()->sendEvent(IMessageId::command, command, 0);
}

// Selects the operation by the first character after leading blanks, in either case. For example "
// lr" is copied as "LR" and shows the reference help.
int dispatch(QuilletCONTEXT* context, tele* element, const char* command, DocumentState* state) {
  while (*command == ' ') ++command;
  // Only the first two characters count: a longer text is cut to the
  // private copy's size, never copied past it.
  std::string copy(command, ::strnlen(command, kCommandCopy));
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // characters above 127 can have in a plain char.
  for (char& c : copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char first = copy.empty() ? '\0' : copy[0];
  const char second = copy.size() > 1 ? copy[1] : '\0';
  switch (first) {
    // An empty command parses the current line. The parser's flag goes back to the editor as it
    // is, not folded to 0 or 1, and the result of the automatic check is dropped.
    case '\0': {
      const int flag = parseLine(context, element, state);
      if (state->autoSyntax && element) checkLines(context, element, element, state);
      return flag;
    }
    case '1':
      EditInvokeCommand(context, element, "SET",
                        "CLASSES SPACE COMMENT FILEKWD REC RECKWD FLD FLDKWD HELP HELPKWD KEY KEYKWD JOIN JOINKWD SELO");
      // The class list has just been set again, so the document is marked as needing a total
      // parse.
      state->totalParsePending = 1;
      return 0;
    case 'A':
      state->totalParsePending = 1;
      return asResult(totalParse(context, state));
    case 'B': return asResult(tabBackward(context, element, state));
    // These letters are the command column of the switch table, so a new switch needs a row there
    // and a case here.
    case 'C':
    case 'R':
    case 'U':
    case 'Z': return asResult(toggleSwitch(context, state, first));
    case 'D':
    case 'G': return asResult(prepareDesignerVerify(context, state, first));
    case 'E':
      // The ruler is moved only when it is automatic, and its result is dropped: command E reports
      // the tab fields alone.
      if (state->autoRuler) setRuler(state->ruler, context, element, -2, state);
      return asResult(setTabFields(context, element, state));
    case 'F': return asResult(checkDocument(context, state));
    case 'H': helpOnToken(context, element, state); return 0;
    case 'I': return asResult(promptLine(context, element, state, 1));
    case 'L':
      // The second character picks the panel. Any other one is accepted, shows nothing and returns
      // 0.
      if (second == 'C') showHelp(context, kSecondHelp, kSecondPanel);
      else if (second == 'R') showHelp(context, kReferenceHelp, kReferencePanel);
      return 0;
    case 'O': return asResult(showRulerDialog(state->ruler, context, state));
    case 'P': return asResult(promptLine(context, element, state, 0));
    case 'Q': return asResult(setRuler(state->ruler, context, element, -2, state));
    case 'S': return asResult(selectionCheck(context, element, state));
    case 'T': return asResult(tabForward(context, element, state));
    case 'V': return asResult(verifyDocument(context, state, 1));
    case 'W': return asResult(showVerifyOptions(context, state));
    case 'X': return asResult(verifyDocument(context, state, 0));
    case 'Y': designerCommand(second == 'X' ? kDesignerCommandX : kDesignerCommand); return 0;
    // An unknown letter gives -1, which keeps it apart from the 1 of an operation that failed.
    default: return -1;
  }
}

}  // namespace

}  // namespace ddsparser

// The editor calls this through a C interface, so no exception may leave it: each one ends as
// result 1. The slot carries the document's record from the open call through the commands to the
// close call.
extern "C" int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele* element, char* command,
                          void** instanceSlot) {
  using namespace ddsparser;
  try {
    if (callType == kLScompOpen) {
      if (!instanceSlot) return 1;
      *instanceSlot = nullptr;
      const int rc = openDocument(context, instanceSlot);
      // A failure before the record was made leaves the slot null. Otherwise the parts and the
      // record are released and the slot is cleared, so later commands return 1 and a close finds
      // nothing to do.
      if (rc != 0 && *instanceSlot) {
        // The editor goes on without the plug-in: release what the open made.
        auto* state = static_cast<DocumentState*>(*instanceSlot);
        releaseParts(state);
        state->~DocumentState();
        *instanceSlot = nullptr;
      }
      return rc != 0 ? 1 : 0;
    }
    auto* state = instanceSlot ? static_cast<DocumentState*>(*instanceSlot) : nullptr;
    // Tested before the command text, because a close needs none. Closing a document that never
    // opened, or closing it twice, succeeds without effect as the slot is null by then.
    if (callType == kLScompClose) {
      if (state) closeDocument(state);
      if (instanceSlot) *instanceSlot = nullptr;
      return 0;
    }
    if (!command) return 1;
    if (!state) return 1;
    return dispatch(context, element, command, state);
  } catch (...) {
    return 1;
  }
}
