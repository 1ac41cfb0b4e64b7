// OK and Next of a prompt page: the working line goes back into the member
// (replacing the prompted line or inserted after it), is upper-cased and
// highlighted as the document's switches ask, and on OK its statement is
// checked; while the check lists messages the page stays open.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rpg/rpgparser/messagelist.h"
#include "rpg/rpgparser/prompt.h"

namespace rpgparser {

namespace {

// Carries a prompt page's working line into the document and decides whether the page may close.
// PromptNextStep only writes; PromptOkStep writes, then checks, and returns 1 to close or 0 to
// stay open. The steps share the session and its line record: WritePromptedLine may point
// record.element at a newly inserted line, and the check that follows works on that line. The
// `checked` mark lets a second OK without changes pass, though the first one listed messages.
constexpr std::int32_t kFlagMessagesListed = 1, kFlagWritten = 0x20;
constexpr int kMessagesShown = 20;
// Both values have bit 0 set, the same bit as kFlagMessagesListed. Once PromptOkStep merges them
// into the flags, a failed list therefore keeps the page open too.
constexpr int kListFailed = 0x800001, kListNotCreated = 0x1000001;

bool blankFrom7(const PromptSession& s) {
  for (int i = 6; i < s.textLimit; ++i)
    if (s.line[i] != ' ') return false;
  return true;
}

// The working copy follows the line's text in the document.
void rereadWorkingCopy(QuilletCONTEXT* context, PromptLine& record) {
  const std::string text = lineText(context, record.element);
  // The copy is always 100 columns, filled with blanks, so the next comparison with the working
  // line does not meet leftovers of a longer text.
  std::memset(record.text, ' ', 100);
  std::memcpy(record.text, text.data(), std::min<std::size_t>(text.size(), 100));
  record.text[100] = '\0';
}

}  // namespace

void WritePromptedLine(PromptSession* s, IWindow*) {
  PromptLine& record = *s->lineRecord;
  FileStruct& file = *s->document;
  QuilletCONTEXT* context = s->context;
  if (queryParameter(context, record.element, "BROWSE") == "ON") return;

  const bool changed = std::memcmp(s->line, record.text, static_cast<std::size_t>(s->textLimit)) != 0;
  // An inserted line that is blank from column 7 is written even without a change.
  const bool newLine = s->layout != UnknownLine && record.insert && blankFrom7(*s);
  if (!(variant.promptGivenLayouts && layoutChanged) && !changed && !newLine) {
    record.lineWritten = 0;
    // A multi-line record keeps runWritten, since another line of the run may have been written
    // before.
    if (!record.multiLine) record.runWritten = 0;
    return;
  }

  layoutChanged = 0;
  s->flags |= kFlagWritten;
  std::memcpy(record.text, s->line, static_cast<std::size_t>(s->textLimit));
  record.runWritten = 1;
  record.lineWritten = 1;

  // Only the first write of an insertion adds a line. Later ones, for instance after messages were
  // listed, replace its text; without the `inserted` test each OK would add another copy.
  if (!record.insert || record.multiLine || (s->flags & kFlagMessagesListed) || s->inserted) {
    EditSetStyle(context, record.element, 0, "");
    EditSetText(context, record.element, static_cast<unsigned short>(s->textLimit), record.text);
  } else {
    char text[101];
    std::memcpy(text, record.text, static_cast<std::size_t>(s->textLimit));
    text[s->textLimit] = '\0';
    if (tele* added = lexinsert2(text, EditQueryCurrentView(context), record.element, 0, 0, 0)) {
      s->inserted = 1;
      // From here on the new line is the prompted one, for upper-casing and highlighting as well
      // as the check.
      record.element = added;
    }
  }

  // Upper-cased once the line is in the member, by the layout it has there:
  // a statement with continuation lines as a whole, else the line alone.
  const LineLayout k = ClassifyLine(context, record.element, &file);
  if (file.autoUpperCase && !record.inData) {
    if (promptLayouts()[record.layout].continuation != 0) {
      UpperCaseStatement(context, record.element, k);
    } else if (k != CompileTimeData || record.element == file.dataStartLine) {
      std::string text = lineText(context, record.element);
      const std::string before = text;
      UpperCaseLine(text, k, 0);
      if (text != before) EditSetText(context, record.element, static_cast<unsigned short>(text.size()), text.c_str());
    }
    rereadWorkingCopy(context, record);
  }
  if (file.tokenHighlight)
    HighlightLine(context, record.element, ClassifyLine(context, record.element, &file),
                  static_cast<unsigned short>(s->textLimit));
  if (!s->checked) std::memset(s->marks, 0, static_cast<std::size_t>(s->textLimit));
  // A real write makes the line unchecked again. An unchanged line returns early above and keeps
  // the mark, so CheckPromptedLine skips it and OK can close the page.
  s->checked = 0;
}

// Returns 0 when nothing is listed, 1 when the message window was shown, or one of the two failure
// values.
int CheckPromptedLine(IWindow* pageWindow, PromptSession* s, tele* element, QuilletCONTEXT* context) {
  PromptLine& record = *s->lineRecord;
  FileStruct& file = *s->document;
  if (record.multiLine || !record.savedSyntaxCheck || s->checked) return 0;
  if (s->layout == CompileTimeData && !IsBeforeCompileTimeData(context, element, &file)) return 0;

  if (variant.promptRenumbers && context) {
    char startName[] = "GLOBAL.RESEQOPT_START", incrementName[] = "GLOBAL.RESEQOPT_INCR";
    int start = QueryIntegerGlobalVar(context, startName);
    int increment = QueryIntegerGlobalVar(context, incrementName);
    // A variable that reads as 0 counts as not set and becomes 100.
    if (start == 0) start = 100;
    if (increment == 0) increment = 100;
    lexPrefixRenumber(context->document, start, increment);
  }
  CheckStatement(context, element, &record.check, &file, 0);
  if (record.lineWritten) rereadWorkingCopy(context, record);
  if (record.check.message_count == 0) return 0;

  FreeMessageList(promptMessages);
  const CheckRecord& check = record.check;
  if (record.layout != ControlSpec) {
    // The statement spans several lines. WritePromptedLine then replaces instead of inserting, and
    // further checks are skipped until PromptOkStep clears the mark.
    if (check.main_line != check.last_statement_line) record.multiLine = 1;
    if (!record.insert && check.main_line != element) return 0;
  }
  // The smallest of three limits: 35 messages with a capacity of 25 show 20. A capacity of 0
  // stands for kCheckCapacity.
  const int count = std::min<int>(std::min<int>(check.message_count, check.capacity ? check.capacity : kCheckCapacity),
                                  kMessagesShown);
  bool first = true;
  for (int i = 0; i < count; ++i) {
    const CheckMessage& m = check.messages[i];
    if (record.layout == ControlSpec && m.line != element) continue;
    const std::string text = CheckerMessageText(m);
    // The text begins with a four-digit number, and the message proper starts at index 8.
    const auto number = static_cast<std::uint16_t>(std::strtol(text.substr(0, 4).c_str(), nullptr, 10));
    // Message number 7 gives 30507 with values and 30508 without.
    const auto helpId = static_cast<std::uint16_t>((m.value_count ? 30500 : 30501) + m.number);
    const int r = AppendMessage(promptMessages, number, variant.messagePrefix, 'E',
                                text.size() > 8 ? text.c_str() + 8 : "", helpId, first);
    first = false;
    if (r == -1) return kListNotCreated;
    if (r != 0) return kListFailed;
  }
  // For a control specification the loop may have skipped all messages as belonging to other
  // lines.
  if (!promptMessages) return 0;
  EditInvokeCommand(context, element, "SSHOW", "");
  const int r = RunMessageListWindow(pageWindow, promptMessages, 0);
  return r == 0 ? 1 : r == -1 ? kListNotCreated : kListFailed;
}

int PromptNextStep(PromptSession* s, IWindow* pageWindow) {
  s->lineRecord->nextRun = 1;
  // Checking is off while the user steps through lines; PromptOkStep restores the saved setting.
  s->document->autoSyntaxCheck = 0;
  WritePromptedLine(s, pageWindow);
  return 0;
}

int PromptOkStep(PromptSession* s, IWindow* pageWindow) {
  PromptLine& record = *s->lineRecord;
  FileStruct& file = *s->document;
  tele* runFirst = nullptr;
  if (record.nextRun) {
    record.nextRun = 0;
    file.autoSyntaxCheck = record.savedSyntaxCheck;
    // Taken before the write, which may move record.element to an inserted line.
    runFirst = record.element;
  }
  WritePromptedLine(s, pageWindow);
  // Cleared only after the write, because WritePromptedLine reads this flag to choose between
  // replacing and inserting.
  s->flags &= ~kFlagMessagesListed;
  s->flags |= CheckPromptedLine(pageWindow, s, record.element, s->context);
  s->checked = 1;
  if (runFirst && file.autoSyntaxCheck && GOTONextLine(s->context, runFirst) == record.check.main_line)
    SyntaxCheckPart(s->context, runFirst, runFirst, &file);
  if (s->flags & kFlagMessagesListed) {
    record.runWritten = 0;
    return 0;
  }
  record.multiLine = 0;
  return 1;
}

}  // namespace rpgparser
