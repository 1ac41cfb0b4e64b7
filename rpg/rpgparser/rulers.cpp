// Rulers and format lines: the ruler follows the cursor line, can be
// chosen from the format-line window, and a format line can be inserted
// into the member as a show line.
#include <cctype>
#include <string>

#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

namespace {

// Format lines of the layouts: the fields named above their columns.
const char* const kFormatLines[kLayoutCount] = {
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // NoLayout
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // UnknownLine
    ".........1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // CommentLine
    ".....HKeywords++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++Comments++++++++++++",  // ControlSpec
    ".....FFilename++IPEASFRlen+LKlen+AIDevice+.Keywords+++++++++++++++++++++++++++++Comments++++++++++++",  // FileSpec
    ".....F.....................................Keywords+++++++++++++++++++++++++++++Comments++++++++++++",  // FileKeywords
    ".....DName+++++++++++ETDsFrom+++To/L+++IDc.Keywords+++++++++++++++++++++++++++++Comments++++++++++++",  // DefinitionSpec
    ".....D.....................................Keywords+++++++++++++++++++++++++++++Comments++++++++++++",  // DefinitionKeywords
    ".....DName++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++Comments++++++++++++",  // DefinitionLongName
    ".....PName+++++++++++..B...................Keywords+++++++++++++++++++++++++++++Comments++++++++++++",  // ProcedureSpec
    ".....PName++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++Comments++++++++++++",  // ProcedureLongName
    ".....IFilename++SqNORiPos1+NCCPos2+NCCPos3+NCC..................................Comments++++++++++++",  // InputRecord
    ".....I.........And..RiPos1+NCCPos2+NCCPos3+NCC..................................Comments++++++++++++",  // InputRecordAndOr
    ".....I........................Fmt+SPFrom+To+++DcField+++++++++L1M1FrPlMnZr......Comments++++++++++++",  // InputField
    ".....IRcdname+++....Ri..........................................................Comments++++++++++++",  // InputExternalRecord
    ".....I..............Ext-field+..................Field+++++++++L1M1..PlMnZr......Comments++++++++++++",  // InputExternalField
    ".....CL0N01Factor1+++++++Opcode(E)+Factor2+++++++Result++++++++Len++D+HiLoEq....Comments++++++++++++",  // CalcSpec
    ".....CL0N01Factor1+++++++Opcode(E)+Extended-factor2+++++++++++++++++++++++++++++Comments++++++++++++",  // CalcExtended
    ".....C.............................Extended-factor2-cont.+++++++++++++++++++++++Comments++++++++++++",  // CalcExtendedContinuation
    "....../FREE.....................................................................Comments++++++++++++",  // FreeBegin
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8                    ",  // FreeCalc
    "....../END-FREE.................................................................Comments++++++++++++",  // FreeEnd
    ".....OName++++++DF..N01N02N03Excnam++++B++A++Sb+Sa+.............................Comments++++++++++++",  // OutputRecord
    ".....O.........And..N01N02N03Excnam++++.........................................Comments++++++++++++",  // OutputRecordAndOr
    ".....O..............N01N02N03Field+++++++++YB.End++PConstant/Editword/DTformat++Comments++++++++++++",  // OutputField
    ".....O..............................................Constant/Editword-ContinuatiComments++++++++++++",  // OutputFieldContinuation
    ".....OName++++++DAddN01N02N03Excnam++++.........................................Comments++++++++++++",  // OutputRecordAddDel
    "** .+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // CompileTimeData
    "..... /..1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // CompilerDirective
    ".....C/..1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",  // SqlLine
};
// The item of each layout in the format-line selection window.
const std::uint16_t kFormatLineItems[kLayoutCount] = {rpid::selectFormatLine::kColumnRuler,
                                                      rpid::selectFormatLine::kColumnRuler,
                                                      rpid::selectFormatLine::kComment,
                                                      rpid::selectFormatLine::kControlH,
                                                      rpid::selectFormatLine::kFileF,
                                                      rpid::selectFormatLine::kFileKeywordsFK,
                                                      rpid::selectFormatLine::kDefinitionD,
                                                      rpid::selectFormatLine::kDefinitionKeywordsDK,
                                                      rpid::selectFormatLine::kDefinitionLongNameDX,
                                                      rpid::selectFormatLine::kProcedurePR,
                                                      rpid::selectFormatLine::kProcedureLongNamePX,
                                                      rpid::selectFormatLine::kInputRecordI,
                                                      rpid::selectFormatLine::kInputRecordIA,
                                                      rpid::selectFormatLine::kInputFieldJ,
                                                      rpid::selectFormatLine::kInputExternalRecordIX,
                                                      rpid::selectFormatLine::kInputExternalFieldJX,
                                                      rpid::selectFormatLine::kCalculationC,
                                                      rpid::selectFormatLine::kCalculationExtendedFactor2CX,
                                                      rpid::selectFormatLine::kCalculationContinuationCC,
                                                      15954,
                                                      rpid::selectFormatLine::kFreeFormCalculationCF,
                                                      15956,
                                                      rpid::selectFormatLine::kOutputRecordO,
                                                      rpid::selectFormatLine::kOutputRecordOA,
                                                      rpid::selectFormatLine::kOutputFieldP,
                                                      rpid::selectFormatLine::kOutputFieldContinuationPC,
                                                      rpid::selectFormatLine::kOutputRecordAddDeleteOD,
                                                      rpid::selectFormatLine::kColumnRuler,
                                                      rpid::selectFormatLine::kColumnRuler,
                                                      rpid::selectFormatLine::kColumnRuler};

// Returns the editor's own result code. InsertFormatLine reads a non-zero code from NEXT as "there
// is no next line"; the other callers ignore the result.
int command(QuilletCONTEXT* context, tele* element, const char* word, const std::string& parameter) {
  return EditInvokeCommand(context, element, word, parameter.c_str());
}

// Sends the whole format line as the value of RULERTEXT, so the blanks inside it belong to the
// ruler and must not be trimmed.
void setRuler(QuilletCONTEXT* context, LineLayout layout) {
  setParameter(context, nullptr, std::string("RULERTEXT ") + FormatLineOf(layout));
}

// A plain, case-sensitive substring test. That lets it run on a whole editor answer, whether or
// not the parameter name stands in front of the value.
bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

// Rows of the current build variant come first, and the first row with this layout wins. The
// returned pointer refers to a table entry, so callers must not free it.
const char* FormatLineOf(LineLayout layout) {
  for (int i = 0; i < variant.formatLineRowCount; ++i)
    if (variant.formatLineRows[i].layout == layout) return variant.formatLineRows[i].text;
  // The layout is used directly as an index, so it must lie between 0 and kLayoutCount - 1 and the
  // table must keep the order of the LineLayout values. A new layout needs a row here and in
  // kFormatLineItems at the same position.
  return kFormatLines[layout];
}

// Judges the line by its text and returns a button number, not a layout. SelectRulerFormatLine
// passes that number on as the preset of the selection window.
std::uint16_t FormatLineItemOfLine(QuilletCONTEXT* context, tele* element) {
  const std::string text = lineText(context, element);
  // Several layouts share one item: a directive and an SQL line both give kColumnRuler. The button
  // table pairs that item with UnknownLine, so confirming the preset there sets the ruler of
  // UnknownLine, not that of the line's own layout.
  return kFormatLineItems[ClassifyLineText(context, element, text.c_str())];
}

// Makes the ruler match the line and, if the global FIELDS setting is on, sets the line's field
// stops from the same layout. The result is 1 in every case.
int SetRulerFromLine(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  const LineLayout layout = LayoutOfLine(context, element, file);
  setRuler(context, layout);
  std::string fields = queryParameter(context, nullptr, "Global.Fields");
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : fields) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (fields != "ON") return 1;
  // This relies on the order of the enumeration: NoLayout, UnknownLine and CommentLine come before
  // ControlSpec, have no fields of their own and get a single stop at column 1.
  if (layout >= ControlSpec) {
    const std::vector<std::uint16_t>& stops = TabStopsOf(layout);
    std::string text = "FIELDS ";
    // The last stop is left out: stops of 6, 7 and 81 would give "FIELDS 6 7 ". Writing the test
    // as i + 1 < size() also keeps an empty list from wrapping around, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) text += std::to_string(stops[i]) + " ";
    setParameter(context, element, text);
  } else {
    setParameter(context, element, "FIELDS 1 ");
  }
  return 1;
}

// Lets the user pick the ruler, with the line's own layout preset. When the window gives no
// layout, the ruler stays as it is and the result is -1 in a variant with layout commands, 0 in
// others. A caller that must tell a cancel from a choice in every variant has to look at `chosen`.
int SelectRulerFormatLine(void* view, QuilletCONTEXT* context, tele* element, FileStruct* file, LineLayout* chosen) {
  // The position in the member matters only with layout commands. Then a line in the compile-time
  // data presets the column ruler, even if its text happens to look like a specification.
  const bool data = variant.layoutCommands && !IsBeforeCompileTimeData(context, element, file);
  const std::uint16_t item = data ? kFormatLineItems[CompileTimeData] : FormatLineItemOfLine(context, element);
  const LineLayout layout = RunFormatLineWindow(view, item);
  // Written before the test for NoLayout, so a caller that passes a pointer gets a defined value
  // after a cancel too.
  if (chosen) *chosen = layout;
  if (layout == NoLayout) return variant.layoutCommands ? -1 : 0;
  setRuler(context, layout);
  return 0;
}

// Inserts the format line above or below the element, turns it into a show line, then adds the
// requested number of blank source lines. The editor settings that would get in the way are saved
// first and put back at the end, so a new early return must come before the first setting is
// changed or restore them itself. The result is 1 even when the command is refused.
int InsertFormatLine(QuilletCONTEXT* context, tele* element, FileStruct* file, LineLayout given, const char* count,
                     int above, int force) {
  // In the compile-time data the given layout gives way to the data ruler, unless the caller
  // forces it.
  const LineLayout layout = IsBeforeCompileTimeData(context, element, file) || force ? given : CompileTimeData;
  // The prefix entry is more than a label: a later insert above the same line recognises the old
  // format line by its "FMT" start.
  const std::string prefix = std::string("FMT") + LayoutCode(layout);
  // Refused here, before any setting has been touched, so there is nothing to restore.
  if (contains(queryParameter(context, nullptr, "SHOW"), "ON")) {
    showMessage(context, element, "Prefix command not allowed on this line");
    return 1;
  }
  // A format line is a show line, no part of the member: a document without
  // changes before it has none after it, however the editor got it there.
  const std::string changes = queryParameter(context, nullptr, "CHANGES");
  // Takes the last word of the answer: "CHANGES 3 0" gives "0". Without a blank, find_last_of
  // returns npos, npos + 1 wraps to 0 and the whole answer is compared.
  const bool unchanged = changes.substr(changes.find_last_of(' ') + 1) == "0";
  const char* kept[] = {"BROWSE", "READONLY", "RECORDING", "AUTOCHECK"};
  std::string values[4];
  for (int i = 0; i < 4; ++i) values[i] = queryParameter(context, nullptr, kept[i]);
  // BROWSE or READONLY decides whether anything is switched. If both are OFF, RECORDING and
  // AUTOCHECK are left alone too, and the restore below is skipped by the same flag.
  const bool switched = values[0] != "OFF" || values[1] != "OFF";
  if (switched)
    for (const char* name : kept) setParameter(context, nullptr, std::string(name) + " OFF");
  queryParameter(context, nullptr, "LIMITERROR");
  // The copy must be taken at once, because chBuffer is shared and the next query overwrites it.
  // As the name is part of the text, the string can be sent back unchanged at the end.
  const std::string limit = chBuffer;  // the whole answer, name included
  setParameter(context, nullptr, "LIMITERROR IGNORE");
  const std::string text = FormatLineOf(layout);
  if (above) {
    // Both tests for an old format line run before the insert, while `previous` is still the
    // direct neighbour of the source line.
    if (tele* previous = EditPreviousLine(context, element)) {
      // A format line by its class, or by the prefix entry it was given
      // (where the editor answers classes as numbers).
      const bool wasFormatLine = contains(queryParameter(context, previous, "CLASS"), "FORMATLINE") ||
                                 (EditIsShowLine(previous) &&
                                  queryParameter(context, previous, "PREFIXENTRY").rfind("FMT", 0) == 0);
      // The new line goes right after the previous element, show lines
      // included, so that it lands just above the source line.
      command(context, previous, "INSERT", text);
      // Replaces instead of stacking: asking for a format line twice above the same line leaves
      // one, not two. The old line goes only after the new one is in place, since the insert uses
      // it as its anchor.
      if (wasFormatLine) {
        // Deleting a show line would take the text line it stands under:
        // the replaced format line becomes a line of its own first.
        setParameter(context, previous, "SHOW OFF");
        command(context, previous, "DELETE", "");
      }
    } else {
      command(context, element, "FIND", "LINE 1");
      command(context, element, "SPLITJOIN", "SPLIT");
      command(context, nullptr, "INSERT", text);
      command(context, nullptr, "PREV", "");
      command(context, nullptr, "DELETE", "");
    }
  } else {
    command(context, element, "INSERT", text);
  }
  // From here on the commands without an element apply to the line just inserted, so nothing that
  // moves the current position may be put in between.
  setParameter(context, nullptr, "PREFIXENTRY " + prefix);
  setParameter(context, nullptr, "SHOW ON");
  queryParameter(context, nullptr, "CLASSES");
  // The answer includes the parameter name, so it can be extended and sent back as a complete
  // setting. Existing classes are kept, and a name is added only if it is absent, so repeated
  // inserts do not lengthen the list.
  std::string classes = chBuffer;
  if (!contains(classes, "MESSAGE")) {
    command(context, nullptr, "MACRO", "MFOPRF");
    classes += " MESSAGE";
  }
  if (!contains(classes, "FORMATLINE")) classes += " FORMATLINE";
  // The classes have to be registered before the CLASS setting below assigns them to the line.
  setParameter(context, nullptr, classes);
  queryParameter(context, nullptr, "HIGHLIGHT");
  std::string highlight = chBuffer;
  if (!contains(highlight, "MESSAGE")) setParameter(context, nullptr, highlight + " MESSAGE");
  setParameter(context, nullptr, "CLASS SPACE MESSAGE FORMATLINE");
  // With the format line above, the current position moves on to the source line below it, so that
  // the blank lines asked for by `count` do not land between the two.
  if (above) command(context, nullptr, "NEXT", "");
  if (switched)
    for (int i = 0; i < 4; ++i) setParameter(context, nullptr, std::string(kept[i]) + " " + values[i]);
  // Done only if the document had no changes beforehand, so earlier edits are never hidden. It
  // also comes before the blank lines are added, because those are real source lines and must
  // count as a change.
  if (unchanged) setParameter(context, nullptr, "MODIFIED OFF");
  // A null count means the same as "0": no source lines are added. The count is compared as text
  // and handed to ADD as it is.
  const std::string lines = count ? count : "0";
  if (lines != "0") {
    bool addMore = true;
    // A single line needs a test for the end of the document. If NEXT fails, one line is inserted
    // directly and the general path is skipped; if it succeeds, PREV undoes the move first.
    if (lines == "1") {
      if (command(context, nullptr, "NEXT", "") != 0) {
        command(context, nullptr, "INSERT", "  ");
        setParameter(context, nullptr, "CURSORCOL 6");
        addMore = false;
      } else {
        command(context, nullptr, "PREV", "");
      }
    }
    if (addMore) {
      // One of the added lines is deleted and a line of two blanks inserted in its place, so the
      // number of lines stays as requested and the cursor ends on a fresh line at column 6.
      command(context, nullptr, "ADD", lines);
      command(context, nullptr, "DELETE", " ");
      command(context, nullptr, "PREV", " ");
      command(context, nullptr, "INSERT", "  ");
      setParameter(context, nullptr, "CURSORCOL 6");
    }
  }
  // Restored last, so the setting stays at IGNORE for every insert above, the blank source lines
  // included.
  setParameter(context, nullptr, limit);
  return 1;
}

}  // namespace rpgparser
