// The parse driver: one changed line, a range and the whole member are
// classified again, upper-cased and coloured.
#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

// Switches token highlighting off once when the user asks to stop a long
// parse; the parse itself goes on.
void stopHighlightingWhenAsked(QuilletCONTEXT* context, FileStruct* file, bool& guard) {
  long stop = 0;
  // Once the context holds a flag pointer, polling is a plain read. Until then the editor is given
  // the pointer's address and its return value is used. A null context leaves stop at 0.
  if (context && context->stopFlag) stop = *context->stopFlag;
  else if (context) stop = EditInitQueryStop(&context->stopFlag);
  // The guard belongs to one run of the caller's loop. The setting cleared here belongs to the
  // document, so highlighting stays off after the parse and the menu item is unchecked to match.
  if (stop && file->tokenHighlight && guard) {
    file->tokenHighlight = 0;
    EditCheckMenuItem(context, file->tokenMenuId, 0);
    EditResetStyles(context);
    guard = false;
  }
}

// Leaves the text alone while the document still awaits its first whole parse, even with
// upper-casing switched on.
void upperCase(QuilletCONTEXT* context, tele* element, LineLayout layout, FileStruct* file) {
  if (!file->autoUpperCase || file->parsePending) return;
  if (HasContinuationLines(layout)) {
    UpperCaseStatement(context, element, layout);
    return;
  }
  // Of the compile-time data only the opening marker line is upper-cased; the data lines below it
  // keep their case.
  if (layout == CompileTimeData && element != file->dataStartLine) return;
  // The editor's own buffer is never written: the line's text is set
  // through the editor when upper-casing changed it.
  const std::string before = lineText(context, element);
  std::string text = before;
  UpperCaseLine(text, layout, 0);
  if (text != before) EditSetText(context, element, static_cast<unsigned short>(text.size()), text.c_str());
}

// Forgets the recorded start of the data. The null line pointer is what lets PartParse record a
// new start.
void dropDataStart(QuilletCONTEXT* context, FileStruct* file) {
  file->dataStartChanged = 0;
  if (file->dataStartLine) {
    EditDestroyLabel(context, file->dataStartLabel.id);
    file->dataStartLabel.id = 0;
    file->dataStartLine = nullptr;
  }
}

// Reads the text again, because upper-casing may have replaced it since the line was classified.
unsigned short lengthOf(QuilletCONTEXT* context, tele* e) {
  return static_cast<unsigned short>(lineText(context, e).size());
}

}  // namespace

// Sets reparsed to 1 when the start of the data moved and everything from this line down was
// parsed here, so a caller walking the lines must stop.
LineParseResult LineParse(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  if (!element) return {0, 0};
  // The line's own classification decides free form (it searches upwards
  // for the block): the flag of the line classified before it would turn
  // an /END-FREE or data marker line into a free-form statement.
  LineLayout layout = ClassifyLine(context, element, file);
  const std::string text = lineText(context, element);
  const bool before = IsBeforeCompileTimeData(context, element, file);
  // Three signs that the recorded start no longer holds: it was flagged as changed and this line
  // is not data, a line above the data now classifies as data, or the start line has lost its
  // marker.
  if ((file->dataStartChanged && layout != CompileTimeData) || (before && layout == CompileTimeData) ||
      (element == file->dataStartLine && !IsCompileTimeDataMarker(text.c_str()))) {
    // Must come before PartParse, which marks a start only while none is recorded.
    dropDataStart(context, file);
    PartParse(context, element, GOTOBottomLine(context), file);
    return {0, 1};
  }
  // Past the marker a line is data even if its text looks like a specification.
  if (!before) layout = CompileTimeData;
  upperCase(context, element, layout, file);
  int failure = 0;
  if (file->tokenHighlight) failure |= HighlightLine(context, element, layout, lengthOf(context, element));
  return {failure, 0};
}

// Handles first to last inclusive; a null last runs to the end of the document.
int PartParse(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file) {
  if (!first) return 0;
  RangeParseScope scope;
  int failure = 0;
  bool guard = true;
  for (tele* e = first; e; e = GOTONextLine(context, e)) {
    const LineLayout layout = ClassifyLine(context, e, file);
    // The first data line found becomes the start; later ones do not move it.
    if (!file->dataStartLine && layout == CompileTimeData) MarkCompileTimeDataStart(context, e, file);
    upperCase(context, e, layout, file);
    stopHighlightingWhenAsked(context, file, guard);
    if (file->tokenHighlight) {
      if (layout == FreeCalc) {
        tele* next = GOTONextLine(context, e);
        const std::string nextText = next ? lineText(context, next) : std::string();
        // A free-form statement may span lines, so colouring waits for its last one: the statement
        // ends here, no line follows, or the next line begins something else. With the end on the
        // third line, the first two are passed over and HighlightLine runs once, for the third.
        if (StatementEndsOnLine(lineText(context, e).c_str()) || !next || IsFreeDirective(nextText.c_str()) ||
            IsEndFreeDirective(nextText.c_str()) || FreeOpcodeAt(nextText.c_str()) >= 0 ||
            IsCompileTimeDataMarker(nextText.c_str()))
          failure |= HighlightLine(context, e, layout, lengthOf(context, e));
      } else {
        failure |= HighlightLine(context, e, layout, lengthOf(context, e));
      }
    }
    if (e == last) break;
  }
  // Lines are checked only if the document was not pending on entry. The flag is cleared below,
  // after this test, so checking and upper-casing start with the next parse.
  if (file->autoSyntaxCheck && !file->parsePending)
    failure |= SyntaxCheckPart(context, first, last, file);
  else
    EditFreeLineRange(context, first, last);
  file->parsePending = 0;
  return failure;
}

int AllParse(QuilletCONTEXT* context, FileStruct* file) {
  tele* first = GOTOTopLine(context);
  tele* last = GOTOBottomLine(context);
  if (!first) return 0;
  // Scopes can nest: LineParse may call PartParse, which holds its own.
  RangeParseScope scope;
  int failure = 0;
  bool guard = true;
  for (tele* e = first; e; e = GOTONextLine(context, e)) {
    const LineParseResult r = LineParse(context, e, file);
    failure |= r.failure;
    // PartParse has already gone down to the bottom line, so going on would parse those lines
    // twice.
    if (r.reparsed) break;
    stopHighlightingWhenAsked(context, file, guard);
    if (e == last) break;
  }
  EditFreeLineRange(context, first, last);
  file->parsePending = 0;
  return failure;
}

// Recolours without upper-casing, checking or clearing parsePending, and without looking at the
// highlight setting. The result is 0 whatever HighlightLine returns.
int TokenHighlightPart(QuilletCONTEXT* context, tele* first, tele* last, FileStruct* file) {
  if (!first) return 0;
  RangeParseScope scope;
  for (tele* e = first; e; e = GOTONextLine(context, e)) {
    const std::string text = lineText(context, e);
    const LineLayout layout = IsBeforeCompileTimeData(context, e, file)
                                  ? ClassifyLineText(context, e, text.c_str())
                                  : CompileTimeData;
    HighlightLine(context, e, layout, static_cast<unsigned short>(text.size()));
    if (e == last) break;
  }
  EditFreeLineRange(context, first, last);
  return 0;
}

}  // namespace rpgparser
