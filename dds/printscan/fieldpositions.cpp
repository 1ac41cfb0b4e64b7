// Positional entries of a named printer field: length, data type, decimal
// positions, usage, print line and print position (columns 30-44).
#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/prtscanner.h"

using prtscan::column;
using prtscan::reportAt;

namespace {

// Offsets of the entries (column - 1) and their widths.
constexpr int kLengthAt = 29, kLengthWidth = 5;
constexpr int kUsageAt = 37;
constexpr int kLineAt = 38, kLineWidth = 3;
// Columns 42-44, directly behind the line entry in 39-41; a message about both entries covers six
// columns from the line entry.
constexpr int kPositionAt = 41, kPositionWidth = 3;

// Line and position values of a field.
constexpr int16_t kNotGiven = -2;
// The entry was refused and has been reported, unlike -2, where nothing was written.
constexpr int16_t kInvalid = -1;
// The row of a field whose position counts from the field before it.
constexpr int16_t kRelativeLine = -3;

// Outcomes of VerSnumber.
constexpr int kNumber = 0;
constexpr int kSigns = 2;
constexpr int kBlank = 3;
constexpr int kSignInside = 5;
constexpr int kFollowedByBlanks = 6;

// A relative line counts as a line here, since only the two values for blank and refused are left
// out.
bool hasLine(int16_t row) { return row != kNotGiven && row != kInvalid; }

bool isDateTimeType(char type) { return type == 'L' || type == 'T' || type == 'Z'; }

// The field before this one may be referred to by a relative position.
bool usablePrevious(const ND_Field* previous) {
  if (!previous || (previous->nodeFlags & ND_DROPPED)) return false;
  // A previous field in error still serves when it is marked as kept.
  return !(previous->nodeFlags & ND_IN_ERROR) || (previous->nodeFlags & ND_KEPT);
}

}  // namespace

// Returns 1 if the entry is accepted, 0 after a message. The row must have been read before,
// because a blank, plain or signed position is judged by it and may change it.
int ScanPrtPosition(src_rec_info* statement, ND_Field* field) {
  const char* text = statement->text;
  long value = 0;
  SignType sign = SIGN_NONE;
  const int outcome = VerSnumber(text, kPositionAt, kPositionWidth, 0, &value, &sign);
  int16_t& row = field->row[0];
  int16_t& col = field->col[0];
  // Marks the position alone as refused; the row keeps its value.
  auto refuse = [&](unsigned long message) {
    reportAt(message, kPositionAt, kPositionWidth);
    col = kInvalid;
    return 0;
  };

  if (outcome == kNumber && sign == SIGN_NONE) {
    // A plain zero is refused, while +0 and -0 below are accepted as relative positions with
    // distance 0.
    if (value == 0) return refuse(ddsmsg::kMsgZeroNotValid);
    const ND_Record* record = field->fieldRecord;
    const ND_Field* first = record ? record->recFields : nullptr;
    // The first field of the record sets the style: if it has a line, a later field may not give a
    // position without one. If it has none, such positions are fine.
    if (row == kNotGiven && field->prev && first && !(first->nodeFlags & ND_IN_ERROR) &&
        hasLine(first->row[0]))
      return refuse(ddsmsg::kMsgPositionWithoutLine);
    col = static_cast<int16_t>(value);
    return 1;
  }
  if (outcome == kNumber && sign == SIGN_PLUS) {
    if (value == 0) {
      row = kRelativeLine;
      col = 0;
      return 1;
    }
    // A named field cannot have both a line and a relative position. The line is the part marked
    // invalid, and the message points at it.
    if (hasLine(row) && !(field->constMarks & FMK_CONSTANT)) {
      reportAt(ddsmsg::kMsgRelativeWithLine, kLineAt, kLineWidth);
      row = kInvalid;
      return 0;
    }
    int result = 1;
    if (row == kNotGiven && !usablePrevious(field->prev)) {
      reportAt(ddsmsg::kMsgNoPreviousField, kLineAt, kLineWidth + kPositionWidth);
      // With no field before this one there is nothing to count from, so the position is refused.
      // If there is one but it is unusable, the values are still stored, the field is kept and the
      // result is 0.
      if (!field->prev) {
        field->fldFlags2 |= FF2_REL_NO_PREVIOUS;
        col = kInvalid;
        return 0;
      }
      prtscan::flagKept(field);
      result = 0;
    }
    col = static_cast<int16_t>(value);
    row = kRelativeLine;
    return result;
  }
  if (outcome == kNumber && sign == SIGN_MINUS) {
    if (value == 0) {
      col = 0;
      row = kRelativeLine;
      return 1;
    }
    if (!(field->nodeFlags & ND_IN_ERROR)) field->nodeFlags |= ND_KEPT;
    return refuse(ddsmsg::kMsgNegativeValue);
  }
  if (outcome == kBlank) {
    if (sign != SIGN_NONE) return refuse(ddsmsg::kMsgTwoSigns);
    // Line and position are both blank, which is accepted here; ScanPrtFieldPositions refuses it
    // unless the usage is P.
    if (row == kNotGiven) {
      col = kNotGiven;
      return 1;
    }
    return refuse(ddsmsg::kMsgMissingEntry);
  }
  if (outcome == kSigns) return refuse(ddsmsg::kMsgTwoSigns);
  if (outcome == kSignInside || outcome == kFollowedByBlanks) return refuse(ddsmsg::kMsgNotRightAligned);
  return refuse(ddsmsg::kMsgBadCharacter);
}

// Returns 1 if an entry failed, else 0. It goes on after a failure, so one pass reports the
// mistakes of all entries.
int ScanPrtFieldPositions(ND_Field* field, src_rec_info* statement) {
  int failed = 0;
  const char* text = statement->text;
  if (!ChkFieldLength(field, statement)) failed = 1;
  if (!ChkDataTypeAndDecPos(field, statement, " ASFLTZOG", 1)) failed = 1;

  // Usage: blank, O or P. A wrong letter is reported but does not put the
  // field in error; the usage becomes blank.
  int index = 0;
  if (VerField(text, kUsageAt, 1, " OP", 4, 0, &index) == 0) {
    field->fieldUse = column(text, kUsageAt);
  } else {
    reportAt(ddsmsg::kMsgBadCharacter, kUsageAt, 1);
    field->fieldUse = ' ';
  }
  // The checks later make a blank usage "O"; the designer writes it blank.
  if (field->fieldUse == ' ') field->fldFlags2 |= FF2_USAGE_DEFAULT;

  // The line comes before the position, since ScanPrtPosition reads and may overwrite the row.
  if (!ChkLocationLine(statement, &field->row[0])) failed = 1;
  if (!ScanPrtPosition(statement, field)) failed = 1;

  const char type = field->fieldShiftChar;
  // A missing length is accepted for a reference field and for types L, T and Z, which get their
  // length further down.
  if (field->lenMark[1] == ' ' && field->reference != 'R' && !isDateTimeType(type)) {
    field->lenMark[0] = field->lenMark[1] = 'I';
    failed = 1;
    reportAt(ddsmsg::kMsgMissingEntry, kLengthAt, kLengthWidth);
  }
  if (field->col[0] == kNotGiven && field->fieldUse != 'P') {
    field->col[0] = kInvalid;
    failed = 1;
    reportAt(ddsmsg::kMsgMissingEntry, kPositionAt, kPositionWidth);
  }

  struct DateTimeKind {
    char type;
    uint8_t dataCode;
    uint8_t kind;
  };
  static const DateTimeKind kDateTimeKinds[] = {{'L', 7, FT_DATE}, {'T', 8, FT_TIME}, {'Z', 9, FT_TIMESTAMP}};
  for (const DateTimeKind& k : kDateTimeKinds) {
    if (type != k.type) continue;
    field->fieldDataCode = k.dataCode;
    field->fieldKind = k.kind;
    // The data code and kind are set first, so the length is asked for with the field's type
    // complete.
    field->length = QryDispLen(field);
  }
  return failed;
}

// Turns the stored values into marks. A position +5 is stored as row -3 and column 5 and gives a
// blank row mark and '+'. Row 12, column 5 gives '=' twice, and a refused entry gives 'I'.
void SetPrtLocationKinds(ND_Field* field) {
  const int16_t row = field->row[0];
  const int16_t col = field->col[0];
  char& rowMark = field->posMarks[0].rowMark;
  char& colMark = field->posMarks[0].colMark;
  if (row == kNotGiven || row == kRelativeLine)
    rowMark = ' ';
  else
    rowMark = row > 0 ? '=' : 'I';
  if (col == kNotGiven)
    colMark = ' ';
  else if (col == kInvalid)
    colMark = 'I';
  else if (row == kRelativeLine)
    colMark = '+';
  else
    colMark = col > 0 ? '=' : 'I';
}
