// Field statement columns 7 to 44 and the display length of a field.
#include "dds/ddsverify/fieldchecks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "dds/ddsverify/checkmarks.h"
#include "dds/ddsverify/checkreport.h"
#include "dds/ddsverify/commonchecks.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/kwdqueries.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/parvalidate.h"
#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formworkspace/formworkspace.h"

using namespace ddscheck;

namespace {

// Both values are negative so that they cannot be mistaken for a length read from the line;
// QryDispLen counts a negative length as 0.
constexpr int kNoLength = -9998;
constexpr int kBadLength = -9999;
// Stands in a row or column whose entry is blank. A refused entry is stored as -1, and later
// checks tell the two apart.
constexpr short kNotGiven = -2;
constexpr short kRelativePrinterRow = -3;
constexpr int kMaxIndicatorsInGroup = 9;
constexpr int kMaxGroups = 9;
// 9 indicators in each of 9 groups make 81 entries, which sizes the buffer in ScanInd.
constexpr int kMaxEntries = kMaxIndicatorsInGroup * kMaxGroups;

// Outcome of a signed number in fixed columns.
struct Number {
  int rc = 3;  // VerSnumber: 0 number, 1 other character, 2 two signs, 3 blank, 6 trailing blanks
  long value = 0;
  SignType sign = SIGN_NONE;
  // VerSnumber also answers 3 for a sign without digits, so only the sign tells an empty entry
  // from a lone "+".
  bool blank() const { return rc == 3 && sign == SIGN_NONE; }
  bool twoSignsOrSignAlone() const { return rc == 2 || (rc == 3 && sign != SIGN_NONE); }
};

Number readNumber(const src_rec_info* line, int start, int length) {
  Number n;
  // Plain digits take the short way and leave the sign at SIGN_NONE; anything else goes to
  // VerSnumber, which sorts out signs and faults.
  if (PlainNumberColumns(line->text, start, length, &n.value))
    n.rc = 0;
  else
    n.rc = VerSnumber(line->text, start, length, 0, &n.value, &n.sign);
  return n;
}

// The message for a number-column entry that is no plain number: +0 or -0,
// a sign where none may stand, two signs, digits not right-aligned, or
// other characters.
unsigned entryFault(const Number& n) {
  // "+0" and "-0" give the signed-zero message, "+5" the relative one and "-5" the negative one.
  // Callers deal with an unsigned 0 beforehand, as it would be reported as signed here.
  if (n.rc == 0) return n.value == 0 ? ddsmsg::kMsgSignedZero : n.sign == SIGN_PLUS ? ddsmsg::kMsgRelativeNotAllowed : ddsmsg::kMsgNegativeValue;
  if (n.twoSignsOrSignAlone()) return ddsmsg::kMsgTwoSigns;
  if (n.rc == 6) return ddsmsg::kMsgNotRightAligned;
  return ddsmsg::kMsgBadCharacter;
}

// The character at a position; blank beyond the end of the line.
inline __attribute__((always_inline)) char at(const src_rec_info* line, int position) {
  const char* text = line ? line->text : nullptr;
  if (!text) return ' ';
  if (position >= 0) {
    // The text ends at or before the position (the current line's length is known).
    const bool ended = text == scanRun.TmpSrcRec ? CurrentTextLength(text) <= position
                                                 : std::memchr(text, 0, static_cast<size_t>(position) + 1) != nullptr;
    // Characters behind the terminator do not belong to the line and must not be read as columns.
    if (ended) return ' ';
  }
  return text[position];
}

inline __attribute__((always_inline)) bool blankColumns(const src_rec_info* line, int position, int width) {
  const char* text = line ? line->text : nullptr;
  // Null text and unusual ranges go column by column through at(), which copes with both. A width
  // of 0 or less counts as blank.
  if (!text || position < 0 || width <= 0) {
    for (int i = position; i < position + width; ++i)
      if (at(line, i) != ' ') return false;
    return true;
  }
  // As at() for each column, with the end of the text found once (the
  // current line's is known).
  const int limit = position + width;
  const int end = text == scanRun.TmpSrcRec ? std::min(limit, CurrentTextLength(text))
                                            : static_cast<int>(strnlen(text, static_cast<size_t>(limit)));
  // Only the part before the end of the text is looked at. For position 17 and width 63 on a line
  // of 30 characters that is 13 characters; a line of 17 or fewer is blank there.
  return end <= position || ddstext::allBlank(text + position, static_cast<size_t>(end - position));
}

void reportLine(unsigned message, int position, unsigned width, const src_rec_info* line,
                const IString& insert = IString()) {
  report(message, position, line ? line->lineNumber : "", insert, width);
}

// Location, length and type messages carry the line-number text as insert.
void reportWithLine(unsigned message, int position, unsigned width, const src_rec_info* line) {
  reportLine(message, position, width, line, IString(line ? line->lineNumber : ""));
}


bool isPrinterFile(const ND_File* file) { return file && (file->fileKind[0] & FK0_PRINTER); }

bool ParmKindHoldsTextOrNull(const ND_Parm* p) { return p && ParmKindHoldsText(p->parmType); }

bool usable(const ND_Keyword* k) { return !(k->nodeFlags & (ND_IN_ERROR | ND_DROPPED)); }

// During a scan the scanner's file counts; otherwise the file of the current workspace is used,
// which may be null. QryDispLen relies on this.
ND_File* currentFile() {
  if (scanRun.FilePtrDfsn) return scanRun.FilePtrDfsn;
  ND_WrkSpc* space = QryCurWrkSpc();
  return space ? space->file : nullptr;
}

// The special value that a keyword's parameter names (its text in the table).
std::string specialValueName(const ND_Keyword* k, const ND_Parm* p) {
  // A parameter may be kept as text or as a token. Both come out as the same spelling, so callers
  // can simply compare with "*YY" or "*JOB".
  if (!p) return std::string();
  if (ParmKindHoldsTextOrNull(p)) return p->parmValue.text ? std::string(p->parmValue.text) : std::string();
  const char* name = KeywordValueName(k->token, p->parmValue.token);
  return name ? name : std::string();
}

}  // namespace

extern "C" {

// Returns 0 for a match and 1 for none, the reverse of the Chk functions below. values holds count
// entries of length characters with no separator between them; a message of 0 keeps it silent, and
// index is set only on a match.
int VerField(const char* text, int position, int length, const char* values, int count,
             unsigned long message, int* index) {
  // Whether the line ends before the position: asked at most once.
  int ended = -1;
  auto endedBefore = [&] {
    if (ended < 0)
      ended = position > 0 &&
              (text == scanRun.TmpSrcRec ? CurrentTextLength(text) < position
                                         : std::memchr(text, 0, static_cast<size_t>(position)) != nullptr);
    return ended != 0;
  };
  if (length == 1) {
    // One column (every caller's case): a value matches the character, or
    // it is the terminator and the line ended before the column.
    const char c = text ? text[position] : 0;
    for (int v = 0; v < count; ++v) {
      // A zero byte in the list lets a short line pass: with position 6 and a line of 4
      // characters, the '\0' entry matches.
      if (values[v] == c || (text && !values[v] && endedBefore())) {
        if (index) *index = v;
        return 0;
      }
    }
    // The text carries no line number, so the message uses that of the scanner's current line.
    if (message) report(message, position, scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : "", IString(), 1u);
    return 1;
  }
  for (int v = 0; v < count; ++v) {
    const char* value = values + v * length;
    bool equal = true;
    for (int i = 0; i < length; ++i) {
      const char c = text ? text[position + i] : 0;
      if (c != value[i]) {
        equal = false;
        break;
      }
      if (!c) break;  // compared up to and with the line's terminator
    }
    if (equal) {
      if (index) *index = v;
      return 0;
    }
    if (text) {
      // A line that ends before the position stops the comparison there.
      if (!value[0] && endedBefore()) {
        if (index) *index = v;
        return 0;
      }
    }
  }
  if (message)
    report(message, position, scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : "", IString(),
           static_cast<unsigned>(length));
  return 1;
}

// Collects the indicators from as many lines as the conditioning takes and moves *linePtr to the
// line that carries the statement, or to null when the source ends. An entry has three bytes, a
// kind and two digits. Null comes back when there was no valid indicator.
ND_Ind* ScanInd(src_rec_info** linePtr, int* error, int* orphan) {
  if (orphan) *orphan = 0;
  char entries[kMaxEntries * 3];
  int count = 0, groupCount = 0, closedGroups = 0;
  // Once a limit is passed, recording stops but the columns are still checked to the end;
  // excessReporting keeps the excess from being reported again for the same statement.
  bool recording = true, excessReporting = true, groupJustFilled = false;
  char nextKind = 1;
  char remembered[LINENUM_TEXT_SIZE] = {};
  src_rec_info* line = linePtr ? *linePtr : nullptr;

  auto reset = [&] {
    count = groupCount = closedGroups = 0;
    recording = excessReporting = true;
    groupJustFilled = false;
    nextKind = 1;
  };

  while (line) {
    const char* text = line->text;
    static const char kAndOr[] = {' ', 'A', 'O', '*', '\0'};
    char andOr = ' ';
    int index = 0;
    // A character outside the list has been reported by VerField and then counts as blank, so the
    // scan goes on.
    if (VerField(text, 6, 1, kAndOr, 5, ddsmsg::kMsgBadCharacter, &index) == 0) andOr = at(line, 6);
    if (andOr == '*') andOr = ' ';
    // An AND or OR before any indicator of the statement joins nothing.
    if (andOr != ' ' && groupCount == 0 && closedGroups == 0) {
      reportLine(ddsmsg::kMsgAndOrFirst, 6, 1, line);
      andOr = ' ';
    }
    // Earlier groups are closed and the current one is empty, as after nine indicators in a row.
    // Only an OR line may follow then.
    if (andOr != 'O' && groupCount == 0 && closedGroups != 0) {
      if (excessReporting) reportLine(ddsmsg::kMsgNotOrLine, 6, 1, line);
      excessReporting = recording = false;
    }
    if (recording) nextKind = 1;
    if (andOr == 'O') {
      // A group filled by its ninth indicator was closed on the spot. After two indicators an OR
      // raises closedGroups from 0 to 1; after nine it is already 1 and must not be raised again.
      if (!groupJustFilled) ++closedGroups;
      groupCount = 0;
      // Nine groups are closed, so this OR would open a tenth.
      if (closedGroups == kMaxGroups) {
        if (excessReporting) reportLine(ddsmsg::kMsgTooManyIndicators, 6, 1, line);
        excessReporting = recording = false;
      }
      // The first indicator after an OR gets its own kind, which is how the group boundary
      // survives in the flat list of entries.
      if (recording) nextKind = 2;
    }
    groupJustFilled = false;

    for (int slot = 0; slot < 3; ++slot) {
      const int nPos = 7 + 3 * slot;
      const int indPos = nPos + 1;
      static const char kNot[] = {' ', 'N', '\0'};
      const bool negated = VerField(text, nPos, 1, kNot, 3, ddsmsg::kMsgBadCharacter, &index) == 0 && at(line, nPos) == 'N';
      // An empty slot is allowed anywhere among the three, but an "N" in front of it has nothing
      // to negate.
      if (blankColumns(line, indPos, 2)) {
        if (negated) reportLine(ddsmsg::kMsgNWithoutIndicator, nPos, 1, line);
        continue;
      }
      // The ninth indicator stood earlier on this line, and one more without an OR is over the
      // limit.
      if (groupJustFilled && excessReporting) {
        reportLine(ddsmsg::kMsgTooManyIndicators, 6, 1, line);
        excessReporting = recording = false;
      }
      const char d1 = at(line, indPos), d2 = at(line, indPos + 1);
      // A bad indicator is reported and skipped. *error tells the caller, while the valid ones are
      // still returned.
      if (!std::isdigit(static_cast<unsigned char>(d1)) || !std::isdigit(static_cast<unsigned char>(d2))) {
        reportLine(ddsmsg::kMsgBadResponseIndicator, indPos, 2, line);
        if (error) *error = 1;
        continue;
      }
      if (d1 == '0' && d2 == '0') {
        reportLine(ddsmsg::kMsgIndicatorZero, indPos, 2, line);
        if (error) *error = 1;
        continue;
      }
      if (!recording || count >= kMaxEntries) continue;
      char kind = nextKind;
      // On a first line, N01 and 02 are stored as kinds 3 and 1. On an OR line, N03 is stored as 5
      // and a plain 03 as 2.
      if (negated) kind = kind == 2 ? 5 : 3;
      entries[count * 3] = kind;
      entries[count * 3 + 1] = d1;
      entries[count * 3 + 2] = d2;
      ++count;
      if (++groupCount == kMaxIndicatorsInGroup) {
        ++closedGroups;
        groupCount = 0;
        groupJustFilled = true;
      }
      if (closedGroups < kMaxGroups) nextKind = 1;
    }

    if (!blankColumns(line, 17, 63)) break;  // the line carries the statement
    // A line of conditioning only: the statement follows on a later line.
    std::memcpy(remembered, line->lineNumber, sizeof remembered);
    line = ddsSource ? ddsSource->getSourceLine(&scanRun.CurCmtChain) : nullptr;
    if (linePtr) *linePtr = line;
    if (!line) break;
    // The next line has neither AND/OR nor indicators, so the conditioning read so far belongs to
    // no statement. It is reported under the number of its own last line, and counting starts
    // afresh.
    if (count > 0 && blankColumns(line, 6, 10)) {
      const bool alternative = scanRun.FilePtrDfsn && scanRun.FilePtrDfsn->useMsg5208;
      report(alternative ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning, 6, remembered,
             IString(remembered), 10);
      if (orphan) *orphan = 1;
      reset();
    }
  }

  if (count == 0) return nullptr;
  auto* node = static_cast<ND_Ind*>(nd_alloc(sizeof(ND_Ind), DLL_ALLOC_NODE));
  if (!node) return nullptr;
  node->nodeType = NT_IND;
  // When the source ended after a line of conditioning only, the node gets the number of that last
  // line.
  const char* number = line ? line->lineNumber : remembered;
  std::memcpy(node->linenum, number, strnlen(number, ND_LINENUM_LEN - 1));
  node->indCount = static_cast<int16_t>(count);
  node->indEntries = static_cast<char*>(nd_alloc(static_cast<unsigned>(count * 3), DLL_ALLOC_TEXT));
  if (node->indEntries) std::memcpy(node->indEntries, entries, static_cast<size_t>(count * 3));
  return node;
}

// Returns 1 when the entry can be used and 0 when it was refused. The row becomes the number, -2
// for blank or -1 for a refused entry; with three columns it cannot exceed 999.
int ChkLocationLine(src_rec_info* line, short* row) {
  const Number n = readNumber(line, 38, 3);
  unsigned message = 0;
  if (n.blank()) {
    *row = kNotGiven;
    return 1;
  }
  if (n.rc == 0 && n.sign == SIGN_NONE) {
    if (n.value > 0) {
      *row = static_cast<short>(n.value);
      return 1;
    }
    message = ddsmsg::kMsgZeroNotValid;
  } else {
    message = entryFault(n);
  }
  reportWithLine(message, 38, 3, line);
  *row = -1;
  return 0;
}

// The row must be checked and stored first: this reads it both from the parameter and from the
// field. Returns 1 for an accepted position and 0 for a refused one.
int ChkLocationPos(int relativeAllowed, src_rec_info* line, ND_File* file, short* column, short row,
                   ND_Field* field, int) {
  const bool printer = isPrinterFile(file);
  const int idx = primaryIndex(file);
  // The scanners chain each field to the one before it in its record.
  ND_Field* previous = field ? field->prev : nullptr;
  const Number n = readNumber(line, 41, 3);
  auto refuse = [&](unsigned message) {
    reportWithLine(message, 41, 3, line);
    *column = -1;
    return 0;
  };
  // In a printer file a relative position replaces the row by -3; for other files this does
  // nothing.
  auto relativePrinterRow = [&] {
    if (printer && field) field->row[idx] = kRelativePrinterRow;
  };

  if (n.blank()) {
    // In a printer file a line entry calls for a position too, whereas elsewhere a blank position
    // is just noted as not given.
    if (printer && field && field->row[idx] != kNotGiven) return refuse(ddsmsg::kMsgMissingEntry);
    *column = kNotGiven;
    return 1;
  }
  if (n.twoSignsOrSignAlone()) return refuse(ddsmsg::kMsgTwoSigns);
  if (n.rc == 6) return refuse(ddsmsg::kMsgNotRightAligned);
  if (n.rc != 0) return refuse(ddsmsg::kMsgBadCharacter);

  if (n.sign == SIGN_NONE) {
    if (n.value == 0) return refuse(ddsmsg::kMsgZeroNotValid);
    if (row == kNotGiven) {
      if (!printer) return refuse(ddsmsg::kMsgPositionWithoutLine);
      // A printer field may leave out the line number only if the field before it has no row of
      // its own and is not in error.
      if (previous && (previous->row[idx] > 0 || isInError(previous))) return refuse(ddsmsg::kMsgPositionWithoutLine);
    }
    *column = static_cast<short>(n.value);
    return 1;
  }
  if (n.sign == SIGN_MINUS) {
    // Of the negative entries only "-0" is accepted, and only in a printer file, where it gives
    // column 0.
    if (n.value != 0) return refuse(ddsmsg::kMsgNegativeValue);
    if (!printer) return refuse(ddsmsg::kMsgSignedZero);
    relativePrinterRow();
    *column = 0;
    return 1;
  }
  // A plus sign: a position relative to the previous field.
  if (n.value == 0) {
    if (!printer) return refuse(ddsmsg::kMsgSignedZero);
    relativePrinterRow();
    return 1;
  }
  // "+n" counts from the previous field and so excludes a line number. A refused line number, -1,
  // is let through because it has had its message already.
  if (row != kNotGiven && row != -1) {
    reportWithLine(ddsmsg::kMsgRelativeWithLine, 38, 3, line);
    return 0;
  }
  if (!relativeAllowed) return refuse(ddsmsg::kMsgRelativeNotAllowed);
  if (row == -1) {
    *column = static_cast<short>(n.value);
    relativePrinterRow();
    return 1;
  }
  if (!previous || isInError(previous) || (printer && isDropped(previous))) {
    reportWithLine(ddsmsg::kMsgNoPreviousField, 38, 6, line);
    // A printer field behind a faulty one keeps its offset and is marked in error, while for other
    // files the position itself is refused.
    if (!printer || !previous) {
      *column = -1;
      return 0;
    }
    if (field && !isInError(field)) markInError(field);
    *column = static_cast<short>(n.value);
    relativePrinterRow();
    return 0;
  }
  *column = static_cast<short>(n.value);
  relativePrinterRow();
  // The display rules make the position absolute; the source keeps "+n".
  if (!printer && field) field->relColumn[idx] = static_cast<int16_t>(n.value);
  return 1;
}

// Returns 1 on failure, the reverse of the location checks it calls. It does not stop at the first
// fault, so one pass reports all of them.
int HandleCnstFld(ND_Field* field, src_rec_info* line, ND_File* file) {
  int failed = 0;
  const char reference = at(line, 28);
  if (reference == 'R') {
    reportLine(ddsmsg::kMsgReferenceOnConstant, 28, 1, line);
    failed = 1;
  } else if (reference != ' ') {
    reportLine(ddsmsg::kMsgBadCharacter, 28, 1, line);
    failed = 1;
  }
  // Columns 30 to 36 are blank on a constant's line as a rule: one test,
  // and each attribute looked at only when something stands there.
  const struct { int position, width; } attributes[] = {{29, 5}, {34, 1}, {35, 2}};
  if (!blankColumns(line, 29, 8)) {
    for (const auto& a : attributes) {
      if (!blankColumns(line, a.position, a.width)) {
        reportLine(ddsmsg::kMsgAttributeOnConstant, a.position, static_cast<unsigned>(a.width), line);
        failed = 1;
      }
    }
  }
  const char usage = at(line, 37);
  if (usage != ' ' && usage != 'O') {
    reportLine(ddsmsg::kMsgBadCharacter, 37, 1, line);
    failed = 1;
  }
  const int idx = primaryIndex(file);
  // The row comes first because the position check depends on the value stored here.
  if (!ChkLocationLine(line, &field->row[idx])) failed = 1;
  if (!ChkLocationPos(1, line, file, &field->col[idx], field->row[idx], field, 0)) failed = 1;
  return failed;
}

int ChkFieldLength(ND_Field* field, src_rec_info* line) {
  const Number n = readNumber(line, 29, 5);
  const bool referenced = field->reference == 'R';
  unsigned message = 0;
  if (n.blank()) {
    // With "R" the length is left as it is, since the reference is to supply it; otherwise the
    // field records that none was given.
    if (!referenced) field->length = kNoLength;
    setLengthMarks(field, ' ');
    return 1;
  }
  if (n.rc == 0 && n.sign == SIGN_NONE) {
    if (n.value == 0) {
      message = ddsmsg::kMsgZeroNotValid;
    } else if (typeIn(at(line, 34), "LTZ")) {
      message = ddsmsg::kMsgLengthNotForType;
    } else {
      field->length = static_cast<int32_t>(n.value);
      setLengthMarks(field, '=');
      return 1;
    }
  } else if (n.rc == 0 && n.value != 0 && referenced) {
    // With "R" a signed number is a change to the referenced length. The marks keep the sign, so
    // "+5" is marked '+' where a plain 5 is marked '='.
    field->length = static_cast<int32_t>(n.value);
    setLengthMarks(field, n.sign == SIGN_PLUS ? '+' : '-');
    return 1;
  } else {
    message = entryFault(n);
  }
  reportWithLine(message, 29, 5, line);
  // Value and marks both record the refusal; ChkFldDataAndDec goes by the 'I' mark.
  field->length = kBadLength;
  setLengthMarks(field, 'I');
  return 0;
}

// Type and decimals are judged independently, so a bad type does not hide bad decimals. With
// reportIt 0 the field is still filled and marked, but nothing is reported.
int ChkDataTypeAndDecPos(ND_Field* field, src_rec_info* line, const char* allowedTypes, int reportIt) {
  int result = 1;
  int index = 0;
  const int count = allowedTypes ? static_cast<int>(std::strlen(allowedTypes)) : 0;
  if (VerField(line->text, 34, 1, allowedTypes, count, 0, &index) != 0) {
    // Marks a refused type; SetDataType passes over this value without a message.
    field->fieldShiftChar = static_cast<char>(0xFF);
    result = 0;
    if (reportIt) reportWithLine(ddsmsg::kMsgTypeNotAllowedHere, 34, 1, line);
  } else {
    field->fieldShiftChar = allowedTypes[index];
    if (allowedTypes[index] == ' ') field->compFlags |= FCF_DATA_TYPE_BLANK;
    else field->compFlags &= static_cast<uint16_t>(~FCF_DATA_TYPE_BLANK);
  }

  const Number n = readNumber(line, 35, 2);
  const bool referenced = field->reference == 'R';
  unsigned message;
  if (n.blank()) {
    setDecimalMarks(field, ' ');
    return result;
  }
  if (n.rc == 0 && n.sign == SIGN_NONE) {
    // Unlike a length, a plain 0 is a valid number of decimals.
    field->decimals = static_cast<int16_t>(n.value);
    setDecimalMarks(field, '=');
    return result;
  }
  if (n.rc == 0 && n.value != 0 && referenced) {
    field->decimals = static_cast<int16_t>(n.value);
    setDecimalMarks(field, n.sign == SIGN_PLUS ? '+' : '-');
    return result;
  }
  message = entryFault(n);
  if (reportIt) reportWithLine(message, 35, 2, line);
  setDecimalMarks(field, 'I');
  return 0;
}

void HandleDBCols29to44(int message) {
  const src_rec_info* line = scanRun.SrcPtr;
  if (!line) return;
  if (at(line, 28) != ' ') reportLine(ddsmsg::kMsgBadCharacter, 28, 1, line);
  const struct { int position, width; } columns[] = {{29, 5}, {34, 1}, {35, 2}, {37, 1}, {38, 3}, {41, 3}};
  for (const auto& c : columns)
    if (!blankColumns(line, c.position, c.width))
      reportLine(static_cast<unsigned>(message), c.position, static_cast<unsigned>(c.width), line);
}

// fromColumn38 points at position 37 of the line, so offset 1 is the line number at position 38
// and offset 4 the position at 41.
void ChkUsageAndLoc(const char* fromColumn38, const char* allowedUsages) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f || !fromColumn38) return;
  const src_rec_info* line = scanRun.SrcPtr;
  int index = 0;
  const int count = allowedUsages ? static_cast<int>(std::strlen(allowedUsages)) : 0;
  if (VerField(fromColumn38, 0, 1, allowedUsages, count, 0, &index) != 0) {
    reportLine(ddsmsg::kMsgBadCharacter, 37, 1, line);
    f->fieldUse = static_cast<char>(0xFF);
  } else {
    f->fieldUse = allowedUsages[index];
  }
  // In a physical file the usage becomes 'B' whatever was entered, even after a refused character.
  if (NodeFileKind(scanRun.FilePtrDfsn) == DDS_PF) f->fieldUse = 'B';
  auto blankFrom = [&](int offset) {
    // The terminator is looked for first, so the comparison below stays within the text.
    for (int i = 0; i < offset + 3; ++i)
      if (!fromColumn38[i]) return true;
    return fromColumn38[offset] == ' ' && fromColumn38[offset + 1] == ' ' && fromColumn38[offset + 2] == ' ';
  };
  if (!blankFrom(1)) reportLine(ddsmsg::kMsgNotInDatabaseFile, 38, 3, line);
  // Row and column are set to not given even when something stood there, since a database field
  // has no location.
  f->row[0] = kNotGiven;
  if (!blankFrom(4)) reportLine(ddsmsg::kMsgNotInDatabaseFile, 41, 3, line);
  f->col[0] = kNotGiven;
}

// Returns 1 when something was refused and 0 when all is well, the reverse of the two checks it
// combines.
int ChkFldDataAndDec(src_rec_info line) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return 0;
  const int lengthOk = ChkFieldLength(f, &line);
  const int typeOk = ChkDataTypeAndDecPos(f, &line, " PSBFAHLTZJOEG", 1);
  int result = (!lengthOk || !typeOk) ? 1 : 0;
  // With a refused length, blank decimals are marked as refused too, so that they do not pass for
  // simply not given.
  if (f->lenMark[1] == 'I' && f->decMark[1] == ' ' && result == 1) f->decMark[1] = 'I';
  const bool referenced = at(&line, 28) == 'R';
  const bool dateType = typeIn(at(&line, 34), "LTZ");
  if (f->lenMark[1] == ' ') {
    if (NodeFileKind(scanRun.FilePtrDfsn) != DDS_PF) {
      // The length would come from the file this record is based on. As that is unavailable, the
      // length is marked unusable and no message is given.
      if (scanRun.CurRecPtr && scanRun.CurRecPtr->basedOnUnavailable) setLengthMarks(f, 'I');
    } else if (!referenced && !typeIn(fieldType(f), "LTZ")) {
      reportWithLine(ddsmsg::kMsgMissingEntry, 29, 5, &line);
      result = 1;
    }
  } else if (!referenced && dateType && f->lenMark[1] != 'I') {
    report(ddsmsg::kMsgLengthForDate, 29, line.lineNumber, IString(line.lineNumber), 5, IString(f->fieldName));
    f->lenMark[1] = 'I';
    f->lenMark[0] = ' ';
    if (!isInError(f)) markInError(f);
    result = 1;
  }
  return result;
}

void SetDataType(void) {
  ND_Field* f = scanRun.CurFldPtr;
  if (!f) return;
  // Blank, zero and the refused type leave fieldDataCode as it was. SetFieldKind reads code 1 as
  // zoned, so it should run after this.
  switch (f->fieldShiftChar) {
    case 'A': case 'E': case 'G': case 'J': case 'O': f->fieldDataCode = 0; break;
    case 'S': f->fieldDataCode = 1; break;
    case 'F': f->fieldDataCode = 2; break;
    case 'P': f->fieldDataCode = 3; break;
    case 'B': f->fieldDataCode = 4; break;
    case 'H': f->fieldDataCode = 5; break;
    case 'L': f->fieldDataCode = 7; break;
    case 'T': f->fieldDataCode = 8; break;
    case 'Z': f->fieldDataCode = 9; break;
    case static_cast<char>(0xFF): case ' ': case 0: break;
    default:
      reportSevere(ddsmsg::kMsgSevereEnd);
      break;
  }
}

// For length 7 with 2 decimals, code '1' adds the point and one comma and gives 9, as in
// 12,345.67. Code 'A' adds two more for the credit sign, 11, and 'J' one for the minus, 10.
short EditCodeLength(short length, short decimals, char code) {
  struct Punctuation { const char* codes; bool point, commas, credit, minus; };
  static const Punctuation kCodes[] = {
      {" X", false, false, false, false}, {"12", true, true, false, false},
      {"34", true, false, false, false},  {"AB", true, true, true, false},
      {"CD", true, false, true, false},   {"JKNO", true, true, false, true},
      {"LMPQ", true, false, false, true},
  };
  // Y puts separators between the parts of a date: 6 digits take 8 positions and 4 digits take 5.
  if (code == 'Y') return static_cast<short>(length + ((length == 3 || length == 4) ? 1 : (length >= 5 && length <= 8) ? 2 : 0));
  if (code == 'W') return static_cast<short>(length + ((length >= 5 && length <= 7) ? 1 : length == 8 ? 2 : 0));
  if (code == 'Z') return length;
  for (const auto& p : kCodes) {
    // strchr would find the terminator for a zero code and so match the first row; hence the test
    // before it.
    if (!code || !std::strchr(p.codes, code)) continue;
    int added = p.credit ? 2 : p.minus ? 1 : 0;
    if (p.point && decimals != 0) ++added;
    // A comma needs a digit in front of its group of three, hence the -1: 3 whole digits get none,
    // 4 to 6 get one and 7 get two.
    if (p.commas && length != decimals) added += (length - decimals - 1) / 3;
    return static_cast<short>(length + added);
  }
  return length;
}

void SetFieldKind(ND_Field* field) {
  // Constants are left alone because QryDispLen gives the system constants their kind from the
  // keyword.
  if (!field || isConstantField(field)) return;
  switch (fieldType(field)) {
    case 'L': field->fieldKind = FT_DATE; break;
    case 'T': field->fieldKind = FT_TIME; break;
    case 'Z': field->fieldKind = FT_TIMESTAMP; break;
    // The double flag must be set before this runs, or the field comes out as single precision.
    case 'F': field->fieldKind = (field->fieldMarksA & FMA_DOUBLE_FLOAT) ? FT_FLOAT_DOUBLE : FT_FLOAT_SINGLE; break;
    case 'G': field->fieldKind = FT_GRAPHIC; break;
    case 'J': case 'E': case 'O': field->fieldKind = FT_DBCS_CAPABLE; break;
    case 'P': field->fieldKind = FT_PACKED; break;
    case 'B': field->fieldKind = FT_BINARY; break;
    case 'H': field->fieldKind = FT_HEXADECIMAL; break;
    default: field->fieldKind = field->fieldDataCode == 1 ? FT_ZONED : FT_CHARACTER; break;
  }
}

// More than a query: it can set the field's length, kind and edit digits, and it can report an
// edit word and mark it in error.
unsigned short QryDispLen(ND_Field* field) {
  if (!field) return 0;
  ND_File* file = currentFile();
  const char type = fieldType(field);
  const bool constant = isConstantField(field);
  long length = field->length < 0 ? 0 : field->length;
  // A graphic character takes two display positions, so length 10 starts from 20.
  long base = type == 'G' ? 2 * length : length;
  long display = base;

  if (constant) {
    if (ND_Keyword* dft = QueryAnyKwd(field->fieldKeywords, TK_DFT, TK_PRTF_DFT)) {
      ND_Parm* p = dft->firstParm;
      const long v = p && ParmKindHoldsTextOrNull(p) && p->parmValue.text ? p->parmTextLength : 0;
      long result;
      // A text length of 7 gives 5 for both display and field. With FCF_DBCS_DEFAULT a text length
      // of 13 gives a display length of 8 and a field length of 4.
      if (!(field->compFlags & FCF_DBCS_DEFAULT)) {
        result = v - 2;
        field->length = static_cast<int32_t>(result);
      } else {
        result = v - 5;
        field->length = static_cast<int32_t>(result / 2);
      }
      if (dft->token == TK_PRTF_DFT && p && p->parmType == 24) {
        result = static_cast<long>(static_cast<unsigned long>(result) / 2);
        field->length = static_cast<int32_t>(result);
      }
      return static_cast<unsigned short>(result);
    }
    // The rows are in order of precedence, and the row number selects the case in the switch
    // below. Rows, loop bound and cases must be changed together.
    static const int kPrecedence[][2] = {{TK_MSGCON, TK_PRTF_MSGCON}, {TK_DATE, TK_PRTF_DATE},
                                          {TK_TIME, TK_PRTF_TIME},     {TK_USER, TK_USER},
                                          {TK_SYSNAME, TK_SYSNAME},    {TK_PRTF_PAGNBR, TK_PRTF_PAGNBR}};
    ND_Keyword* decisive = nullptr;
    int rank = 0;
    // Going by row first makes precedence count, not the order on the chain: a DATE after a TIME
    // still decides.
    for (int r = 0; r < 6 && !decisive; ++r) {
      for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
        if (usable(k) && (k->token == kPrecedence[r][0] || k->token == kPrecedence[r][1])) {
          decisive = k;
          rank = r;
          break;
        }
      }
    }
    if (decisive) {
      switch (rank) {
        case 0: {
          ND_Parm* p = decisive->firstParm;
          // MSGCON carries its length as the number in its first parameter.
          return static_cast<unsigned short>(base + (p ? p->parmValue.num16 : 0));
        }
        case 1: {
          bool twoDigitYear = false;
          for (ND_Parm* p = decisive->firstParm; p; p = p->next)
            twoDigitYear = twoDigitYear || specialValueName(decisive, p) == "*YY";
          // "*YY" makes the date 8 digits long instead of 6. Separators are not counted yet; an
          // edit code Y later turns 6 into 8.
          field->fieldKind = FT_DATE_CONSTANT;
          field->length = twoDigitYear ? 8 : 6;
          display = base + field->length;
          break;
        }
        case 2:
          field->fieldKind = FT_TIME_CONSTANT;
          field->length = 6;
          // Without an edit code the two separators are added here, 6 + 2 = 8. With one the digits
          // alone are passed on, and the edit code step adds its own.
          display = base + 6 +
                    (QueryAnyKwd(field->fieldKeywords, TK_EDTCDE, TK_PRTF_EDTCDE) ? 0 : 2);
          break;
        // The other system constants take their kind from their keyword,
        // as the designer's own constants do.
        case 3:
          field->fieldKind = FT_USER_CONSTANT;
          display = base + 10;
          break;
        case 4:
          field->fieldKind = FT_SYSNAME_CONSTANT;
          display = base + 8;
          break;
        case 5:
          field->fieldKind = FT_PAGNBR_CONSTANT;
          field->length = 4;
          display = base + 4;
          break;
      }
    }
  }

  switch (type) {
    case 'F':
      // Fixed notation needs no room for an exponent: a length of 9 shows in 11 positions with
      // FLTFIXDEC and in 16 without.
      display += QueryAnyKwd(field->fieldKeywords, TK_FLTFIXDEC, TK_PRTF_FLTFIXDEC) ? 2 : 7;
      return static_cast<unsigned short>(constant || display > 1 ? display : 1);
    case 'L': {
      // The named formats have a set width: 8 as in dd/mm/yy, 6 as in yy/ddd, and 10 for formats
      // with a four-digit year, which is also the result without a keyword.
      ND_Keyword* datfmt = QueryAnyKwd(field->fieldKeywords, TK_PF_DATFMT, TK_LF_DATFMT, TK_PRTF_DATFMT, TK_DATFMT);
      const std::string format = datfmt ? specialValueName(datfmt, datfmt->firstParm) : std::string();
      if (format == "*DMY" || format == "*MDY" || format == "*YMD") {
        display = 8;
      } else if (format == "*JUL") {
        display = 6;
      } else if (format == "*JOB") {
        display = file && file->jobDateFormat == 26 ? 6 : 8;
        // Of the date formats only *JOB also changes the field's stored length.
        field->length = static_cast<int32_t>(display);
      } else {
        display = 10;
      }
      return static_cast<unsigned short>(display);
    }
    case 'T': return 8;
    case 'Z': return 26;
    default: break;
  }

  char code = ' ', option = ' ';
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  const unsigned short editLength = QryEdtKwds(field, 0, &code, &option, &edtwrd, &edtcde);
  if (edtwrd && !constant) {
    display = editLength;
  } else if (edtwrd) {
    const bool time = field->fieldKind == FT_TIME_CONSTANT;
    // The display length of a time constant may already contain separators, so its edit word is
    // measured against the 6 digits instead.
    const long expected = time ? 6 : display;
    ND_Parm* p = edtwrd->firstParm;
    const char* word = p && ParmKindHoldsTextOrNull(p) ? p->parmValue.text : nullptr;
    // One digit too many is forgiven when the word has a '0' as its second character: for a time
    // constant a count of 7 is then set to 6.
    if (word && word[0] && word[1] == '0' && field->editDigits == expected + 1)
      field->editDigits = static_cast<uint16_t>(expected);
    // A word that does not fit is reported and put in error, and the display length stays that of
    // the unedited value.
    if (field->editDigits != expected) {
      if (p) report(ddsmsg::kMsgEditWordLength, p->column, p->linenum, IString(), 1);
      report(ddsmsg::kMsgKeywordIgnored, edtwrd->column, edtwrd->linenum, IString("EDTWRD"), 1);
      markInError(edtwrd);
    }
  } else if (edtcde && code != 'X') {
    // Codes 5 to 9 are defined on the host, which must be asked before dspLength is read. If it is
    // not asked, EditCodeLength does not know them and leaves the length unchanged.
    if (code >= '5' && code <= '9' && EditCodesAskHost()) {
      ChkEdtCdeHost(file, edtcde, field);
      display = field->dspLength;
    } else {
      display = EditCodeLength(static_cast<short>(display), field->decimals, code);
    }
    // A floating currency symbol takes one more position, whereas asterisks only fill the places
    // of leading zeros.
    if (option != ' ' && option != '*' && option != 0) ++display;
  } else if (!(field->compFlags & FCF_NO_SIGN_POSITION) && field->fieldUse != 'O' &&
             field->fieldUse != ' ' && field->fieldUse != 0 && field->length > 0 &&
             (type == 'S' || type == ' ' || (typeIn(type, "YIN") && field->decimals > 0))) {
    ++display;
  }
  // A field takes at least one position, but a constant may come out as 0.
  if (!constant && display <= 1) display = 1;
  return static_cast<unsigned short>(display);
}

}  // extern "C"
