// The layout of an RPG source line from its text, the compile-time data
// region at the end of a member and the free-form block state.
#include <cctype>
#include <cstring>
#include <vector>

#include "rpg/rpgparser/parserstate.h"

namespace rpgparser {

namespace {

// Column n (1-based) of a work area.
char col(const std::string& w, int n) { return w[static_cast<std::size_t>(n - 1)]; }
// Columns past the end of the work area are not read, so blank(w, 7, 81) is usable for any width;
// an empty range (from above to) counts as blank.
bool blank(const std::string& w, int from, int to) {
  for (int c = from; c <= to && c <= kWorkColumns; ++c)
    if (col(w, c) != ' ') return false;
  return true;
}
bool at(const std::string& w, int column, const char* word) {
  return w.compare(static_cast<std::size_t>(column - 1), std::strlen(word), word) == 0;
}

// The trailing blank belongs to the match, so "**X" is no marker; CompileTimeDataMarkerLength
// leaves it out of the length again.
const char* const kMarkers[] = {"** ", "**CTDATA ", "**FTRANS ", "**ALTSEQ "};
// First match wins: longer words stand before their prefixes.
const char* const kDirectives[] = {"TITLE", "EJECT",      "SPACE",        "COPY", "ELSEIF", "DEFINE",
                                   "UNDEFINE", "ENDIF",   "EOF",          "IF DEFINED", "IF UNDEFINED",
                                   "IF",    "ELSE",       "FREE",         "END-FREE", "INCLUDE"};
const char* const kSqlStarts[] = {"/EXEC SQL", "+", "/END-EXEC"};
// Prefixes looked for in column 26. "FOR " carries its own blank, so a longer word that begins
// with FOR does not match.
const char* const kExtendedPlain[] = {"CALLP", "ELSEIF", "EVAL", "EVALR", "FOR ", "ON-ERROR", "RETURN"};
// Words that count only when a blank or an opening parenthesis follows, because fixed-form
// operation codes such as IFEQ or DOWEQ begin with the same letters.
const char* const kExtendedWord[] = {"DOU", "DOW", "IF", "WHEN"};
// The single list of the GUI language, every word a plain prefix.
const char* const kExtendedGui[] = {"CALLP", "DOU", "DOW", "ELSEIF", "EVAL", "EVAL", "FOR",
                                    "IF",    "ON-ERROR", "RETURN", "WHEN"};

// The last /FREE and /END-FREE lines seen, with the document they were seen in.
struct RecordedLine {
  tele* line = nullptr;
  QuilletDOC* document = nullptr;
};
// One record serves all open documents, so the pointer means something only together with its
// document; stillThere tests that before it hands the line out.
RecordedLine lastFree;
RecordedLine lastEndFree;
// Cleared at the start of each ClassifyLineText and set when byLetter finds the line inside a
// /FREE block. A caller that classifies a line only in passing has to save and restore it.
bool freeFormFlag = false;

// While a range is parsed top down, the block state below the last line
// classified saves walking back to the /FREE line for every line. Kept only
// for the time of one parse: an edit may change any line's state.
struct BlockMemo {
  // Number of nested RangeParseScope objects; at 0 the memo is neither written nor used.
  int depth = 0;
  QuilletDOC* document = nullptr;
  tele* line = nullptr;
  // The state that holds below `line`: true for a /FREE line itself, false for an /END-FREE line.
  bool inBlock = false;
};
BlockMemo memo;

void remember(QuilletCONTEXT* context, tele* element, bool inBlock) {
  if (memo.depth == 0 || !context) return;
  memo.document = context->document;
  memo.line = element;
  memo.inBlock = inBlock;
}

// The document record behind each compile-time data label.
struct LabelOwner {
  unsigned long id;
  FileStruct* file;
};
// Holds at most one entry for each record: MarkCompileTimeDataStart replaces the identifier of an
// entry it finds and appends only for a new record.
std::vector<LabelOwner> labelOwners;

// The document is compared first, so a line of one document is never looked up in the context of
// another.
tele* stillThere(QuilletCONTEXT* context, const RecordedLine& r) {
  if (!r.line || !context || r.document != context->document) return nullptr;
  // The editor gives no number for an element that is no longer in the
  // document's chain: such a line is never read again.
  return EditQueryLineNumber(context, r.line) > 0 ? r.line : nullptr;
}

// Compares without regard to case on the text side only, so `word` must be given in upper case.
// The length test comes first because raw text, unlike a work area, may end before the column.
bool rawAt(const char* text, std::size_t length, int column, const char* word) {
  const std::size_t n = std::strlen(word);
  const std::size_t from = static_cast<std::size_t>(column - 1);
  if (length < from + n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[from + i])) != word[i]) return false;
  return true;
}
bool rawBlankAt(const char* text, std::size_t length, int column) {
  const std::size_t i = static_cast<std::size_t>(column - 1);
  return i >= length || text[i] == ' ';
}

// Accepts a name from column 7 on that ends in "..." with nothing behind it. For "D  CustName..."
// with the D in column 6, the dots start at index 16, the loop meets two leading blanks and then
// only letters, and columns 20 to 79 must be blank. A blank after the first letter refuses the
// line. The limit 77 lets the third dot stand in column 80 at the latest.
bool longName(const std::string& w) {
  const std::size_t dots = w.find("...", 6);
  if (dots == std::string::npos || dots > 77) return false;
  bool seen = false;
  for (std::size_t i = 6; i < dots; ++i) {
    if (w[i] != ' ') seen = true;
    else if (seen) return false;
  }
  return blank(w, static_cast<int>(dots) + 4, 79);
}

// The two-letter OR may stand at either end of the three columns 16 to 18, hence both spellings.
bool andOr(const std::string& w) { return at(w, 16, "AND") || at(w, 16, "OR ") || at(w, 16, " OR"); }

// Decides by the letter in column 6, then by which column ranges are empty. The tests within a
// letter run from the emptiest line to the fullest, so their order matters. Other letters fall
// through to the free-form and comment tests below the switch.
LineLayout byLetter(QuilletCONTEXT* context, tele* element, const std::string& w) {
  const bool comment = col(w, 7) == '*';
  switch (col(w, 6)) {
    case 'H': return comment ? CommentLine : ControlSpec;
    case 'F':
      if (comment) return CommentLine;
      // Text only from column 44 on means the line continues the keywords of an earlier one; a
      // line blank throughout stays a FileSpec.
      return !blank(w, 44, 80) && blank(w, 7, 43) ? FileKeywords : FileSpec;
    case 'D':
      if (comment) return CommentLine;
      if (longName(w)) return DefinitionLongName;
      return !blank(w, 44, 80) && blank(w, 7, 43) ? DefinitionKeywords : DefinitionSpec;
    case 'P':
      if (comment) return CommentLine;
      return longName(w) ? ProcedureLongName : ProcedureSpec;
    case 'I':
      if (comment) return CommentLine;
      if (blank(w, 7, 81)) return InputRecord;
      if (blank(w, 7, 20)) return blank(w, 21, 30) ? InputField : InputExternalField;
      if (blank(w, 7, 15)) return andOr(w) ? InputRecordAndOr : InputRecord;
      return blank(w, 17, 20) && blank(w, 23, 80) ? InputExternalRecord : InputRecord;
    case 'C':
      if (comment) return CommentLine;
      // An operation code in column 26 makes columns 7 to 35 non-blank, so the continuation test
      // that follows only sees lines without one.
      if (HasExtendedFactor2(w.c_str())) return CalcExtended;
      if (blank(w, 7, 35) && !blank(w, 36, 80)) return CalcExtendedContinuation;
      return CalcSpec;
    case 'O':
      if (comment) return CommentLine;
      if (blank(w, 7, 81)) return OutputRecord;
      // With 7 to 20 empty the line describes a field; if the first text stands in column 52 or
      // later, it only continues the field before it.
      if (blank(w, 7, 20)) return blank(w, 7, 51) ? OutputFieldContinuation : OutputField;
      if (blank(w, 7, 15) && andOr(w)) return OutputRecordAndOr;
      return at(w, 18, "ADD") || at(w, 18, "DEL") ? OutputRecordAddDel : OutputRecord;
    default: break;
  }
  // Comes before the comment and blank tests, so inside a block an empty line or one with an
  // asterisk in column 7 is FreeCalc as well.
  if (variant.freeForm) {
    bool inBlock = false;
    // Walks upward until the nearest /FREE or /END-FREE decides; reaching the top without either
    // means outside a block.
    for (tele* e = EditPreviousLine(context, element); e; e = EditPreviousLine(context, e)) {
      // The remembered state holds below memo.line, so the walk can stop there. Fixed-form lines
      // write no memo and are simply stepped over on the way up.
      if (memo.depth > 0 && e == memo.line && context && memo.document == context->document) {
        inBlock = memo.inBlock;
        break;
      }
      unsigned short length = 0;
      char* text = nullptr;
      if (EditQueryText(context, e, &length, &text) != 0 || !text) continue;
      // The copy is bounded by the length the editor gives and adds the terminating zero that the
      // directive tests need for strlen.
      const std::string raw(text, length);
      if (IsFreeDirective(raw.c_str())) {
        inBlock = true;
        break;
      }
      if (IsEndFreeDirective(raw.c_str())) break;
    }
    remember(context, element, inBlock);
    if (inBlock) {
      freeFormFlag = true;
      return FreeCalc;
    }
  }
  if (comment || blank(w, 6, 80)) return CommentLine;
  if (variant.freeForm) {
    // Without text from column 7 on, find_first_not_of returns npos, which fails the test against
    // 81 and keeps compare from being called with a bad position.
    const std::size_t first = w.find_first_not_of(' ', 6);
    if (first < 81 && w.compare(first, 2, "//") == 0) return CommentLine;
  }
  return UnknownLine;
}

}  // namespace

// Cuts or pads the text to exactly kWorkColumns upper-case characters, so the column tests need no
// length checks; a null text gives an all-blank area.
std::string workArea(const char* text, std::size_t length) {
  std::string w(text ? text : "", text ? std::min<std::size_t>(length, kWorkColumns) : 0);
  w.resize(kWorkColumns, ' ');
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

// Eleven characters are the least that reach the end of /FREE in columns 7 to 11. Column 12 must
// be blank or beyond the end, which refuses a longer word such as /FREEX.
bool IsFreeDirective(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  return n >= 11 && rawBlankAt(text, n, 6) && rawAt(text, n, 7, "/FREE") && rawBlankAt(text, n, 12);
}

bool IsEndFreeDirective(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  return n >= 15 && rawBlankAt(text, n, 6) && rawAt(text, n, 7, "/END-FREE") && rawBlankAt(text, n, 16);
}

// Returns 2 for "** " and 8 for "**CTDATA ". The blank must be present in the text passed;
// ClassifyLineText passes the padded work area, where a line of two asterisks has it.
std::size_t CompileTimeDataMarkerLength(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  for (const char* m : kMarkers)
    if (rawAt(text, n, 1, m)) return std::strlen(m) - 1;
  return 0;
}

bool IsCompileTimeDataMarker(const char* text) { return CompileTimeDataMarkerLength(text) > 0; }

// Looks at column 8 only and does not test for the slash in column 7; ClassifyLineText does that.
// The result is the position in kDirectives: ELSEIF gives 4 and is tried before ELSE at 12, so the
// table order is part of the result.
std::uint16_t DirectiveIndex(const char* text) {
  const std::string w = workArea(text, text ? std::strlen(text) : 0);
  // directiveCount lets a language use just the front part of the table; it must not exceed the
  // number of entries.
  for (int i = 0; i < variant.directiveCount; ++i)
    if (at(w, 8, kDirectives[i])) return static_cast<std::uint16_t>(i);
  return kNoDirective;
}

std::size_t DirectiveLength(const char* text) {
  const std::uint16_t i = DirectiveIndex(text);
  return i == kNoDirective ? 0 : std::strlen(kDirectives[i]);
}

std::size_t SqlStartLength(const char* text) {
  const std::string w = workArea(text, text ? std::strlen(text) : 0);
  for (const char* s : kSqlStarts)
    if (at(w, 7, s)) return std::strlen(s);
  return 0;
}

bool IsSqlLine(const char* text) { return SqlStartLength(text) > 0; }

bool HasExtendedFactor2(const char* text) {
  const std::string w = workArea(text, text ? std::strlen(text) : 0);
  if (variant.extendedOpcodesPlain) {
    for (const char* word : kExtendedGui)
      if (at(w, 26, word)) return true;
    return false;
  }
  for (const char* word : kExtendedPlain)
    if (at(w, 26, word)) return true;
  for (const char* word : kExtendedWord) {
    // For IF this is column 28: "IF(" and "IF " match, while IFEQ has an E there and stays a
    // fixed-form calculation.
    const int after = 26 + static_cast<int>(std::strlen(word));
    if (at(w, 26, word) && (col(w, after) == ' ' || col(w, after) == '(')) return true;
  }
  return false;
}

// Judges a line by its text and the block above it, not by the compile-time data start, which
// LayoutOfLine adds. It also has side effects: it records /FREE and /END-FREE lines, the memo and
// the free-form flag.
LineLayout ClassifyLineText(QuilletCONTEXT* context, tele* element, const char* text) {
  freeFormFlag = false;
  const std::size_t length = text ? std::strlen(text) : 0;
  const std::string w = workArea(text, length);
  if (IsFreeDirective(w.c_str())) {
    lastFree = {element, context ? context->document : nullptr};
    remember(context, element, true);
  }
  if (IsEndFreeDirective(w.c_str())) {
    lastEndFree = {element, context ? context->document : nullptr};
    remember(context, element, false);
  }
  if (IsCompileTimeDataMarker(w.c_str())) return CompileTimeData;
  // An unknown word after the slash is not a directive; that is how /EXEC SQL gets through to the
  // SQL test.
  if (col(w, 7) == '/' && DirectiveIndex(w.c_str()) != kNoDirective) return CompilerDirective;
  if (IsSqlLine(w.c_str())) return SqlLine;
  return byLetter(context, element, w);
}

bool IsBeforeCompileTimeData(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  if (!file || !file->dataStartLine) return true;
  // The comparison is strict, so the start line itself already belongs to the data.
  return EditQueryLineNumber(context, file->dataStartLine) > EditQueryLineNumber(context, element);
}

// From the data start on, the text is not examined at all, so a /FREE inside the data is not
// recorded and the flag keeps its value.
LineLayout LayoutOfLine(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  const std::string text = lineText(context, element);
  return IsBeforeCompileTimeData(context, element, file) ? ClassifyLineText(context, element, text.c_str())
                                                         : CompileTimeData;
}

LineLayout ClassifyLine(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  const std::string text = lineText(context, element);
  const LineLayout layout = LayoutOfLine(context, element, file);
  unsigned long classes = 0;
  EditQueryClass(context, element, &classes);
  // Only the bits in keptClasses survive from the old classes; the rest is replaced, so a line
  // that changes its layout does not keep its former class.
  const std::uint32_t merged =
      (static_cast<std::uint32_t>(classes) & variant.keptClasses) | LineClassBits(text.c_str(), layout);
  EditSetClass(context, element, merged);
  return layout;
}

// Overwrites the label stored in the record, so an earlier label must be destroyed first, as
// elementChange does. `file` must outlive the label, which carries it as owner.
void MarkCompileTimeDataStart(QuilletCONTEXT* context, tele* element, FileStruct* file) {
  EditLABEL& label = file->dataStartLabel;
  label = EditLABEL{};
  label.first = element;
  label.last = element;
  label.type = 0;
  label.notify = 3;  // changed and deleted
  label.callback = OnCompileTimeDataLabel;
  label.owner = file;
  EditSetLabel(context, &label);
  file->dataStartLine = element;
  for (LabelOwner& o : labelOwners)
    if (o.file == file) {
      // The identifier is taken after EditSetLabel has been called, since the label was reset to
      // zero above.
      o.id = label.id;
      return;
    }
  labelOwners.push_back({label.id, file});
}

void OnCompileTimeDataLabel(QuilletCONTEXT* context, int reason, unsigned long id) {
  FileStruct* file = nullptr;
  EditLABEL label{};
  label.id = id;
  if (EditQueryLabel(context, &label) == 0) file = static_cast<FileStruct*>(label.owner);
  // The editor may forget a label before it tells of the deletion: the
  // owner is then found by the identifier it was given.
  if (!file)
    for (const LabelOwner& o : labelOwners)
      if (o.id == id) file = o.file;
  // A late notice for a label that has since been replaced or cleared no longer matches the record
  // and is ignored.
  if (!file || file->dataStartLabel.id != id) return;
  if (reason == kEditLabelChanged) {
    // Only noted here; the next elementChange that takes the range path acts on it and clears it.
    file->dataStartChanged = 1;
  } else if (reason == kEditLabelDeleted) {
    // The deleted line is no longer in the chain and its links are not
    // read: the lines after it are found again from the top.
    file->dataStartLine = nullptr;
    // Cleared before PartParse, because clearing it afterwards would wipe out a start marked
    // during that parse.
    file->dataStartLabel.id = 0;
    tele* first = GOTOTopLine(context);
    tele* last = GOTOBottomLine(context);
    if (first) {
      PartParse(context, first, last, file);
      EditFreeLineRange(context, first, last);
    }
  }
}

// Only the outermost scope empties the memo, on entry and on exit, so a nested parse keeps what is
// known and nothing outlives the whole parse.
RangeParseScope::RangeParseScope() {
  if (memo.depth++ == 0) memo.line = nullptr;
}
RangeParseScope::~RangeParseScope() {
  if (--memo.depth == 0) memo.line = nullptr;
}
bool InRangeParse() { return memo.depth > 0; }

tele* LastFreeLine(QuilletCONTEXT* context) { return stillThere(context, lastFree); }
tele* LastEndFreeLine(QuilletCONTEXT* context) { return stillThere(context, lastEndFree); }
bool GetFreeFormFlag() { return freeFormFlag; }
void SetFreeFormFlag(bool on) { freeFormFlag = on; }

}  // namespace rpgparser
