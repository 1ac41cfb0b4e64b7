// The prompt session: which layout is prompted for which line, the working
// copy the pages edit, the pages run one after another, and the walk over the
// lines of the member while the user goes on.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rpg/rpgparser/prompt.h"
#include "rpg/rpgparser/rpgparser.h"

namespace rpgparser {

// Used by variants that prompt given layouts. Non-zero means the line was prompted or chosen under
// another layout than its own, and PromptOneLine then ends after the page instead of following up
// with the next layout.
std::int32_t layoutChanged = 0;
// Set once a line in the compile-time data has been prompted, in variants with promptGivenLayouts;
// no code in this file clears it.
std::int32_t dataLinePrompted = 0;
// 1 has an inserted data line classified by its working text, 0 by ClassifyLine. PromptOneLine
// works it out anew whenever a line's pages come to an end.
std::int32_t classifyInsertedLines = 1;

namespace {

// Choosing a layout applies to one line: PromptLines changes the mode from 41 to 40 as soon as it
// has used it.
constexpr int kChooseLayout = 41, kOwnLayout = 40;

// The layout a continuation line belongs to, and the family a layout ends.
int continuationOwner(LineLayout layout) {
  // Tells PromptOneLine that a line now reads as a mere continuation of what was just prompted, so
  // no second page opens. After a DefinitionSpec page, a line that reads as DefinitionLongName is
  // finished. The -1 equals no layout.
  switch (layout) {
    case FileKeywords: return FileSpec;
    case DefinitionKeywords: case DefinitionLongName: return DefinitionSpec;
    case ProcedureLongName: return ProcedureSpec;
    case CalcExtendedContinuation: return CalcExtended;
    case FreeCalc: case FreeEnd: return FreeCalc;
    case OutputFieldContinuation: return OutputField;
    default: return -1;
  }
}

int layoutFamily(LineLayout layout) {
  // Wider than continuationOwner: all calculation forms lead to CalcSpec. If a CalcExtended page
  // leaves columns 7 onward blank, the line reads as CalcSpec, and this match stops the walk from
  // opening that page for an empty line.
  switch (layout) {
    case FileKeywords: return FileSpec;
    case DefinitionKeywords: case DefinitionLongName: return DefinitionSpec;
    case ProcedureLongName: return ProcedureSpec;
    case InputRecordAndOr: case InputField: case InputExternalRecord: case InputExternalField: return InputRecord;
    case CalcExtended: case CalcExtendedContinuation: case FreeBegin: case FreeCalc: case FreeEnd: return CalcSpec;
    case OutputRecordAndOr: case OutputRecordAddDel: case OutputField: case OutputFieldContinuation:
      return OutputRecord;
    default: return -1;
  }
}

// Columns first to last (1-based) of a 100-column line are blank.
bool blankColumns(const char* line, int first, int last) {
  // Columns past 100 are not looked at, and an empty range counts as blank.
  for (int c = first; c <= last && c <= 100; ++c)
    if (line[c - 1] != ' ') return false;
  return true;
}

// `work` must have room for 101 bytes. Shorter lines are padded with blanks and longer ones cut at
// 100, so the code that follows can index any column without checking the length.
void readWorkingCopy(QuilletCONTEXT* context, tele* element, char* work) {
  const std::string text = lineText(context, element);
  std::memset(work, ' ', 100);
  std::memcpy(work, text.data(), std::min<std::size_t>(text.size(), 100));
  work[100] = '\0';
}

LineLayout classifyWork(QuilletCONTEXT* context, tele* element, const char* line) {
  LineLayout layout = ClassifyLineText(context, element, line);
  // A line classified as a comment but empty in columns 6 to 80 has nothing to prompt as a
  // comment. One with an asterisk in column 7 is not blank there and stays a comment.
  if (layout == CommentLine && blankColumns(line, 6, 80)) layout = UnknownLine;
  return layout;
}

void dropLine(QuilletCONTEXT* context, tele* element) {
  if (context && context->document && (context->document->flags & kQuilletDocDrop))
    lexdrop(context->document, element);
}

}  // namespace

// Returns 0 only if column 6 already holds the layout's letter. The result 1 does not prove that
// the line was altered: layouts without a letter and the free-form ones return 1 and leave it as
// it is.
int SetSpecLetter(LineLayout layout, char* line) {
  const char letter = promptLayouts()[layout].letter;
  if (letter == 0) return 1;
  if (line[5] == letter) return 0;
  if (layout != FreeBegin && layout != FreeCalc && layout != FreeEnd) line[5] = letter;
  return 1;
}

// Checks that no double-byte character, or shifted run of them, crosses a field border, since each
// field is edited on its own. Returns 1 if the line can be split into its fields, 0 if not.
int CheckDbcsFields(PromptSession* session) {
  const PromptLayout& row = promptLayouts()[session->layout];
  // Holds the field number plus one for each column, with 0 for columns outside all fields. The
  // extra element lets map[i + 1] be read for the last column.
  unsigned char map[101] = {};
  for (int f = 0; f < row.fieldCount && row.fields; ++f)
    for (int i = 0; i < row.fields[f].length && row.fields[f].offset + i < 101; ++i)
      map[row.fields[f].offset + i] = static_cast<unsigned char>(f + 1);
  const auto* line = reinterpret_cast<const unsigned char*>(session->line);
  if (!session->sosi) {
    for (int i = 0; i < 100; ++i)
      if (uchDBCSChar[line[i]]) {
        // Without shift characters both bytes must lie in the same field. With a field at offsets
        // 6 to 19, a character starting at 19 fails, because offset 20 has another number.
        if (map[i] != map[i + 1]) return 0;
        ++i;
      }
    return 1;
  }
  bool inside = false;
  unsigned char field = 0;
  for (int i = 0; i < 100; ++i) {
    const unsigned char c = line[i];
    if (c == 30) {  // shift-out
      // With shift characters the field is fixed at the shift-out, and everything up to the
      // shift-in must stay in it.
      if (inside && map[i] != field) return 0;
      if (!inside) field = map[i];
      inside = true;
    } else if (c == 31) {  // shift-in
      if (!inside || map[i] != field) return 0;
      inside = false;
    } else if (uchDBCSChar[c]) {
      // Outside a shifted run, a double-byte character is accepted only where neither of its bytes
      // belongs to a field.
      if (inside ? (map[i] != field || map[i + 1] != field) : (map[i] != 0 || map[i + 1] != 0)) return 0;
      ++i;
    } else if (inside) {
      return 0;
    }
  }
  // A run still open at the end of the line fails as well.
  return inside ? 0 : 1;
}

// Shows pages for one line until no further layout follows. `given` applies to the first page only
// and is reset to NoLayout, so the caller's next line is judged by itself. The result is the
// session flags, or 0x100 if the double-byte check fails; record->stopped stays 1 unless a page
// was confirmed.
int PromptOneLine(void* view, PromptLine* record, FileStruct* file, QuilletCONTEXT* context, LineLayout* given) {
  const bool rules = variant.promptGivenLayouts;
  PromptSession s;
  s.window = view;
  s.lineRecord = record;
  s.document = file;
  s.sosi = file->sosiMaintain;
  s.context = context;
  record->stopped = 1;
  const int limit = std::atoi(queryParameter(context, record->element, "TEXTLIMIT").c_str());
  // A limit of 0, a text that is no number or a value of 100 and above all give 100; a limit of 80
  // is kept.
  s.textLimit = static_cast<std::int16_t>(limit > 0 && limit < 100 ? limit : 100);
  std::memcpy(s.line, record->text, 100);
  s.line[100] = '\0';

  char current[101];
  readWorkingCopy(context, record->element, current);
  const LineLayout own = ClassifyLineText(context, record->element, current);
  if (*given != NoLayout) {
    s.layout = *given;
    if (*given != own && rules) layoutChanged = 1;
    const char letter = promptLayouts()[*given].letter;
    if (!record->insert && record->layout >= ControlSpec && record->layout <= OutputRecordAddDel && letter)
      s.line[5] = record->text[5] = letter;
  } else if (!rules && own == FreeCalc) {
    // This build takes a free-form statement line as one, whatever layout
    // the walk gave it.
    s.layout = FreeCalc;
  } else {
    s.layout = record->layout;
  }
  // A single new line starts blank except for its letter, whatever the neighbouring line holds.
  if (record->insert && !record->multiLine) {
    std::memset(s.line, ' ', 100);
    SetSpecLetter(s.layout, s.line);
  }

  while (s.layout != NoLayout) {
    s.selection = 0;
    record->stopped = 1;
    if (bDBCSVer && s.layout != UnknownLine && !CheckDbcsFields(&s)) return 0x100;
    const LineLayout passGiven = *given;
    if (passGiven != NoLayout) s.layout = passGiven;
    const PromptLayout* row = &promptLayouts()[s.layout];
    // A layout given by the caller must not lead back to the question which layout to use, so the
    // page of SqlLine takes the place of the selection window. Otherwise the window is preset from
    // the line's classification.
    if (row->dialogId == kLayoutSelectionWindow) {
      if (passGiven != NoLayout)
        row = &promptLayouts()[SqlLine];
      else
        s.selection = static_cast<std::int16_t>(promptLayouts()[ClassifyLine(context, record->element, file)].choiceId);
    }
    const bool selectionWindow = row->dialogId == kLayoutSelectionWindow;
    int result = runPromptPage(row, &s);
    // The given layout served for this page alone; what follows is decided from the line's own
    // layout.
    if (passGiven != NoLayout) s.layout = own;
    if (result == 0) {
      s.selection = 0;
    } else {
      record->stopped = 0;
      // 1 is UnknownLine: the edits are dropped, the line goes back to the record's text, and the
      // loop runs again with that layout.
      if (s.selection == 1) {
        std::memcpy(s.line, record->text, 100);
      } else if (!selectionWindow) {
        result = record->lineWritten;
      } else if (s.selection < 1 || s.selection >= kLayoutCount) {
        s.selection = 0;
      } else {
        const auto chosen = static_cast<LineLayout>(s.selection);
        const int changed = SetSpecLetter(chosen, s.line);
        if (rules) layoutChanged = changed;
        // The working copy takes the choice's letter, the blank of a free-form
        // layout too, though the line itself keeps its column 6 then.
        if (changed == 1 && promptLayouts()[chosen].letter) record->text[5] = promptLayouts()[chosen].letter;
      }
    }
    // No explicit choice was made, so the edited text decides what comes next. The result is also
    // kept in nextLayout, even if the tests below end the loop.
    if (s.selection == 0) {
      LineLayout next;
      if (record->nextRun)
        next = static_cast<LineLayout>(promptLayouts()[s.layout].continuation);
      else if (record->inData || s.layout == CompileTimeData)
        next = CompileTimeData;
      else
        next = classifyWork(context, record->element, s.line);
      record->nextLayout = next;
      s.selection = next;
      classifyInsertedLines = (dataLinePrompted && next == CompileTimeData && s.layout == CompileTimeData) ? 0 : 1;
      if (passGiven != NoLayout || (rules && layoutChanged)) {
        // A selection of 0 becomes NoLayout at the foot of the loop and ends it. Otherwise the
        // line now needs a different page, which the next pass opens.
        s.selection = 0;
      } else if (promptLayouts()[next].dialogId == promptLayouts()[s.layout].dialogId ||
                 continuationOwner(next) == s.layout ||
                 (layoutFamily(s.layout) == next && blankColumns(s.line, 7, s.textLimit)) || next == UnknownLine) {
        s.selection = 0;
      }
    }
    *given = NoLayout;
    s.layout = static_cast<LineLayout>(s.selection);
  }
  return s.flags;
}

int PromptLines(QuilletCONTEXT* context, tele* element, int insert, int mode, FileStruct* file, LineLayout given) {
  // Show lines, such as inserted format lines, are no part of the member and are not prompted,
  // though a new line may be inserted at one.
  if (EditIsShowLine(element) && !insert) return 0;
  const bool rules = variant.promptGivenLayouts;
  PromptLine record;
  record.element = element;
  record.insert = insert;
  record.mode = static_cast<std::int16_t>(mode);
  record.savedSyntaxCheck = file->autoSyntaxCheck;
  char work[101];
  // Each pass prompts one line and then moves on, until the user stops, a flag is returned or the
  // member ends.
  for (;;) {
    readWorkingCopy(context, record.element, work);
    LineLayout layout;
    if (IsBeforeCompileTimeData(context, record.element, file)) {
      if (record.mode == kChooseLayout) {
        layout = UnknownLine;
        record.mode = kOwnLayout;
        given = NoLayout;
      } else {
        layout = given != NoLayout ? given : ClassifyLineText(context, record.element, work);
        if (layout == UnknownLine && rules)
          layout = SqlLine;  // prompted with the whole-line page
        else if (layout == CommentLine && blankColumns(work, 6, 80))
          layout = UnknownLine;
      }
      // Blanked only after the classification, so a new line takes over the layout of the line it
      // is inserted at, but not its text.
      if (record.insert && !record.multiLine) std::memset(work, ' ', 100);
      // In a continued run the table's continuation comes first; the cases after it serve layouts
      // whose table entry is 0, so CalcSpec then goes on as CalcExtendedContinuation.
      if (record.nextRun) {
        if (const std::uint16_t c = promptLayouts()[layout].continuation) layout = static_cast<LineLayout>(c);
        else if (layout == CalcSpec) layout = CalcExtendedContinuation;
        else if (layout == FreeBegin) layout = FreeCalc;
        else if (layout == OutputRecord) layout = OutputFieldContinuation;
      }
    } else if (!rules) {
      layout = CompileTimeData;
    } else {
      dataLinePrompted = 1;
      if (record.mode == kChooseLayout) {
        layout = UnknownLine;
        record.mode = kOwnLayout;
      } else if (record.insert) {
        layout = classifyInsertedLines == 1 ? ClassifyLineText(context, record.element, work)
                                            : ClassifyLine(context, record.element, file);
      } else {
        layout = CompileTimeData;
      }
    }
    record.layout = layout;
    record.inData = layout == CompileTimeData;
    // Points to the local buffer, which the next pass fills again, so the pointer must not be kept
    // beyond this call.
    record.text = work;
    int r = PromptOneLine(EditQueryCurrentView(context), &record, file, context, &given);
    // Bits 0x20 and 0x01 do not end the walk: 0x21 becomes 0 and goes on, while 0x100 from the
    // double-byte check is returned.
    r &= ~0x21;
    if (record.stopped == 1 || r != 0) return r;
    tele* current = record.element;
    // The walk stays on the same element for a single insert and for a multi-line entry outside a
    // continued run; in the other cases it moves on.
    if (!((record.insert && !record.multiLine) || (record.multiLine && !record.nextRun))) {
      tele* next = GOTONextLine(context, current);
      if (!next) {
        EditInvokeCommand(context, current, "SSHOW", "");
        return r;
      }
      // The old line may be dropped only after its successor has been found, because the search
      // starts from it.
      dropLine(context, current);
      record.element = next;
    }
    EditSetCursor(context, record.element, 1);
    EditInvokeCommand(context, record.element, "SSHOW", "");
  }
}

}  // namespace rpgparser
