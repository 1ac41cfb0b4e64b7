// Positional entries of a display field (length, data type, decimal
// positions, usage, location), secondary-location statements, and the match
// of a display-size condition name against the file's display sizes.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"

namespace dspscan {
namespace {

constexpr int kMaxDigits = 31;
// Tells an entry left blank from a row or column of 0, which message fields use. Once a missing
// position is reported, kPositionMissing takes its place.
constexpr int16_t kNotGiven = -2;
constexpr int16_t kPositionMissing = -1;

// The leading blank makes an empty column a valid entry, here and in kUsages.
const char kDataTypes[] = " XANSYWIDMFLTZJOEG";
// Must stay an array, because the count passed to VerField comes from sizeof less the closing NUL:
// 7 characters.
const char kUsages[] = " OIBHMP";

bool isDateTimeType(char type) { return type == 'L' || type == 'T' || type == 'Z'; }

// VerSnumber outcomes that give a message on a message field: a number
// filling the columns, a number followed by blanks, something not numeric.
bool messageFieldEntry(const char* text, int column, int width) {
  long value = 0;
  SignType sign = SIGN_NONE;
  // Only the return code matters; value and sign are discarded.
  const int rc = VerSnumber(text, column, width, 0, &value, &sign);
  return rc == 0 || rc == 6 || rc == 1;
}

// The condition name of columns 9-16: its length (0 when blank).
int conditionNameLength(const char* text) {
  // Measures to the last character that is not blank, so blanks inside the name count. For *DS3
  // the last index is 11, giving 11 - 8 + 1 = 4.
  int last = -1;
  for (int i = kColCond; i < kColCond + 8; ++i)
    if (at(text, i) != ' ') last = i;
  return last < 0 ? 0 : last - kColCond + 1;
}

bool nameEquals(const char* text, int length, const char* name) {
  // Comparing lengths first keeps a name from matching a longer one that it merely begins.
  if (static_cast<int>(std::strlen(name)) != length) return false;
  for (int i = 0; i < length; ++i)
    if (at(text, kColCond + i) != name[i]) return false;
  return true;
}

}  // namespace

// Carries on after an error so that one pass reports as much as possible. Hidden, program and
// message fields return early with rules of their own; the rest go on to the location checks.
int ScanFieldPositions(ND_Field* field, src_rec_info* statement, ND_File* file) {
  int error = 0;
  const char* text = statement->text;
  const char* line = statement->lineNumber;
  const char usageColumn = at(text, kColUsage);
  const bool reference = field->reference == 'R';

  if (!ChkFieldLength(field, statement)) error = 1;
  // The result is ignored for a message field, whose type and decimals are reset further down.
  if (usageColumn == 'M') {
    ChkDataTypeAndDecPos(field, statement, kDataTypes, 0);
  } else if (!ChkDataTypeAndDecPos(field, statement, kDataTypes, 1)) {
    error = 1;
  }

  // Compares only entries that were really given (mark =). A reference field is left out, as its
  // length may be absent here. Length 5 with 7 decimals fails as 5 < 7; 32 decimals fail at once
  // and the length is then not looked at.
  if (field->decMark[1] == '=' && !reference && usageColumn != 'M') {
    if (field->decimals > kMaxDigits) {
      field->decMark[0] = field->decMark[1] = 'I';
      report(ddsmsg::kMsgDecimalsTooLarge, kColDecimals, 2, line);
      error = 1;
    } else if (field->lenMark[1] == '=') {
      if (field->length > kMaxDigits) {
        report(ddsmsg::kMsgLengthTooLarge, kColLength, 5, line);
        error = 1;
      } else if (field->length < field->decimals) {
        report(ddsmsg::kMsgLengthBelowDecimals, kColDecimals, 2, line);
        error = 1;
      }
    }
  }

  int index = 0;
  if (VerField(text, kColUsage, 1, kUsages, static_cast<int>(sizeof kUsages - 1), 0, &index) == 0) {
    field->fieldUse = usageColumn;
  } else {
    report(ddsmsg::kMsgBadCharacter, kColUsage, 1, line);
    field->fieldUse = ' ';
  }
  // Records that the usage was not stated. A bad character ends up here as well, since it was
  // replaced by a blank above.
  if (field->fieldUse == ' ') field->fldFlags2 |= FF2_USAGE_DEFAULT;

  // Taken from the field rather than the column, so a rejected character follows the rules for a
  // blank usage.
  const char usage = field->fieldUse;
  const bool lengthMissing = field->lenMark[1] == ' ';
  auto reportMissingLength = [&] {
    field->lenMark[0] = field->lenMark[1] = 'I';
    report(ddsmsg::kMsgMissingEntry, kColLength, 5, line);
    error = 1;
  };
  const int primary = primaryIndex(file);

  if (usage == 'H' || usage == 'P') {
    if (lengthMissing && !reference && !isDateTimeType(field->fieldShiftChar)) reportMissingLength();
    if (!blank(text, kColLine, 3)) {
      report(ddsmsg::kMsgLocationForHidden, kColLine, 3, line);
      error = 1;
    }
    if (!blank(text, kColPos, 3)) {
      report(ddsmsg::kMsgLocationForHidden, kColPos, 3, line);
      error = 1;
    }
    return error;
  }

  if (usage == 'M') {
    if (lengthMissing && !reference) reportMissingLength();
    field->row[primary] = 0;
    field->col[primary] = 0;
    // Entries that mean nothing on a message field are reported without setting error; only a
    // missing length or an error from the checks above does that.
    if (messageFieldEntry(text, kColLine, 3)) report(ddsmsg::kMsgEntryForMessageField, kColLine, 3, line);
    if (messageFieldEntry(text, kColPos, 3)) report(ddsmsg::kMsgEntryForMessageField, kColPos, 3, line);
    // Blanked so that L, T or Z in column 35 cannot turn the message field into a date or time
    // field when its internal type is chosen.
    field->fieldShiftChar = ' ';
    if (messageFieldEntry(text, kColDataType, 1))
      report(ddsmsg::kMsgEntryForMessageField, kColDataType, 1, line);
    field->decimals = 0;
    field->decMark[0] = field->decMark[1] = 'I';
    if (messageFieldEntry(text, kColDecimals, 2))
      report(ddsmsg::kMsgEntryForMessageField, kColDecimals, 2, line);
    else
      field->decMark[0] = field->decMark[1] = ' ';
    return error;
  }

  // The line comes first because the position check takes the row as input.
  if (!ChkLocationLine(statement, &field->row[primary])) error = 1;
  if (!ChkLocationPos(1, statement, file, &field->col[primary], field->row[primary], field, 1))
    error = 1;
  // A blank usage is not held to a length or a position by this block.
  if (usage == 'I' || usage == 'O' || usage == 'B') {
    if (lengthMissing && !reference && !isDateTimeType(field->fieldShiftChar)) reportMissingLength();
    if (field->col[primary] == kNotGiven) {
      field->col[primary] = kPositionMissing;
      error = 1;
      // When the first field has neither line nor position, one message covers columns 39-44. In
      // the other cases only the position, columns 42-44, is marked.
      if (!field->prev && field->row[primary] == kNotGiven)
        report(ddsmsg::kMsgMissingEntry, kColLine, 6, field->linenum);
      else
        report(ddsmsg::kMsgMissingEntry, kColPos, 3, field->linenum);
    }
  }
  return error;
}

// Reports which size is named, not which one is selected: the caller applies the N of column 8. On
// a return of 0 *index is left untouched, so callers set it beforehand.
int MatchDspsizCondition(char column8, const char* text, ND_File* file, int* index,
                         const char* line, bool unknownAs7445, bool reportIt) {
  if (!file) return 0;  // no file, no display size to match
  const int length = conditionNameLength(text);
  const int primary = primaryIndex(file);
  const int secondary = secondaryIndex(file);
  if (length > 0 && nameEquals(text, length, file->dspSizes[primary].name)) {
    // Negating the only size of the file would leave none to select, so this counts as no match. A
    // caller may therefore rely on a secondary size existing when a negated primary name matches.
    if (column8 == 'N' && !hasSecondarySize(file)) {
      if (reportIt) report(ddsmsg::kMsgDspsizNotValid, kColCond, 8, line);
      return 0;
    }
    *index = primary;
    return 1;
  }
  if (length > 0 && hasSecondarySize(file) && nameEquals(text, length, file->dspSizes[secondary].name)) {
    *index = secondary;
    return 1;
  }
  if (reportIt) report(unknownAs7445 ? ddsmsg::kMsgDspsizNotValid : ddsmsg::kMsgUnknownDspsiz, kColCond, 8, line);
  return 0;
}

// Attaches a location node to the field once the checks below let it through. Several of the
// rejections also drop the file's source.
int ScanSecondaryLocation(ND_Field* field, src_rec_info* statement, ND_File* file, char column8,
                          bool keywordsPresent) {
  int error = 0;
  const char* text = statement->text;
  const char* line = statement->lineNumber;

  const char reference = at(text, kColReference);
  if (reference == 'R') {
    report(ddsmsg::kMsgReferenceOnConstant, kColReference, 1, line);
    error = 1;
  } else if (reference != ' ') {
    report(ddsmsg::kMsgBadCharacter, kColReference, 1, line);
    error = 1;
  }
  // Stray entries in columns 30-38 are reported but do not put the statement in error.
  reportEntries(text, ddsmsg::kMsgEntryOnLocation, kColLength, kColUsage, line);

  short row = kNotGiven;
  bool locationFailed = !ChkLocationLine(statement, &row);
  if (row == kNotGiven) {
    report(ddsmsg::kMsgMissingEntry, kColLine, 3, line);
    // A location without a line is no location: the statement is in error.
    error = 1;
  }
  const int primary = primaryIndex(file);
  int index = primary;
  // A silent first match, needed only to tell the position check which size applies; an unknown
  // name falls back to the primary. The message is left to the second call, so it does not appear
  // twice.
  if (!MatchDspsizCondition(column8, text, file, &index, line, false, false)) index = primary;
  short position = kNotGiven;
  if (!ChkLocationPos(index == primary, statement, file, &position, row, field, index != primary))
    locationFailed = true;
  if (position == kNotGiven) {
    report(ddsmsg::kMsgMissingEntry, kColPos, 3, line);
    error = 1;
  }
  if (locationFailed) error = 1;

  // Tested before a failed location ends the function, so that keywords drop the source in either
  // case.
  if (keywordsPresent) {
    report(ddsmsg::kMsgKeywordsOnLocation, kColCond, 8, line);
    dropSource();
    return 1;
  }
  if (locationFailed) return error;

  index = primary;
  if (!MatchDspsizCondition(column8, text, file, &index, line, false, true)) {
    dropSource();
    return 1;
  }
  const bool negated = column8 == 'N';
  // The location must end up on the secondary size. With *DS3 primary and *DS4 secondary, a plain
  // *DS4 or a negated *DS3 gives false and passes, while a plain *DS3 or a negated *DS4 gives true
  // and is rejected.
  const bool selectsPrimary = (index == primary) != negated;
  if (selectsPrimary) {
    report(ddsmsg::kMsgDspsizNotValid, kColCond, 8, line);
    dropSource();
    return 1;
  }
  // A field holds one secondary location; the first stays and a later one is refused.
  if (field->altLocation) {
    report(ddsmsg::kMsgSecondLocation, kColCond, 8, line);
    dropSource();
    return 1;
  }
  auto* location = newNode<ND_DspSiz>(NT_POSITION);
  // Holds the index of the size selected, which is the secondary one even when the statement named
  // the primary with N.
  location->dspsizEntry = static_cast<uint8_t>(secondaryIndex(file));
  location->blank = ' ';
  location->row = row;
  location->column = position;
  copyLineNumber(location->linenum, line);
  // The field now holds the node; scanSecondaryLocation frees it again if the field's usage or
  // record rules out a location.
  field->altLocation = location;
  return error;
}

}  // namespace dspscan
