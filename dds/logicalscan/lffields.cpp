// Field statements of a logical record format: one field node per statement,
// its columns checked, its keywords scanned, and the keywords held against
// the field's attributes.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"
#include "forms/formextract/formextract.h"

namespace lfscan {

namespace {

// Float fields of this many digits need double precision.
constexpr int kFirstDoubleDigits = 10;
constexpr int kLastDoubleDigits = 17;

bool isFieldStatement() {
  const char c = column(17);
  return c != 'R' && c != 'K' && c != 'S' && c != 'O' && c != 'J';
}

// A keyword that takes part in the cross-checks: found by QueryKeywd and
// either not in error or still checkable.
ND_Keyword* presentKeyword(ND_Field* field, tokens token) {
  ND_Keyword* k = QueryKeywd(field->fieldKeywords, token);
  if (k && (!(k->nodeFlags & ND_IN_ERROR) || (k->kwdStatus & KS_CHECKABLE))) return k;
  return nullptr;
}

void flagConflict(ND_Keyword* keyword) {
  setSoftError(keyword);
  keyword->kwdStatus |= KS_CHECKABLE;
}

// Copies the statement's line and columns so that they outlive the keyword
// area's continuation lines.
void saveFieldColumns() {
  std::strncpy(scan.savedField.lineNumber, scanRun.SrcPtr->lineNumber, LINENUM_TEXT_SIZE - 1);
  scan.savedField.lineNumber[LINENUM_TEXT_SIZE - 1] = 0;
  std::memcpy(scan.savedFieldText, scanRun.SrcPtr->text, 80);
  scan.savedFieldText[80] = 0;
  scan.savedField.text = scan.savedFieldText;
}

bool savedBlank(int from, int to) {
  for (int c = from; c <= to; ++c)
    if (scan.savedFieldText[c - 1] != ' ') return false;
  return true;
}

// A CONCAT field takes its attributes from the fields it joins: its own
// length, data type and decimal positions must be blank.
void clearConcatAttributes(ND_Field* field) {
  ddscheck::setLengthMarks(field, ' ');
  ddscheck::setDecimalMarks(field, ' ');
  field->length = 0;
  field->decimals = 0;
  field->fieldShiftChar = ' ';
  const char* line = scan.savedField.lineNumber;
  if (!savedBlank(30, 34)) reportAt(ddsmsg::kMsgPositionalEntries, 30, 5, line);
  if (!savedBlank(35, 35)) reportAt(ddsmsg::kMsgPositionalEntries, 35, 1, line);
  if (!savedBlank(36, 37)) reportAt(ddsmsg::kMsgPositionalEntries, 36, 2, line);
}

// A float field of 10 to 17 digits needs FLTPCN(*DOUBLE).
void checkFloatPrecision(ND_Field* field) {
  if (field->fieldShiftChar != 'F' || field->lenMark[1] != '=') return;
  if (field->length < kFirstDoubleDigits || field->length > kLastDoubleDigits) return;
  const ND_Keyword* precision = QueryKwd(field->fieldKeywords, TK_LF_FLTPCN);
  const par_table* single = Schpmtab("*SINGLE", LF_fltpcn_par);
  const bool isSingle = precision && precision->firstParm && single &&
                        precision->firstParm->parmValue.token == single->token;
  if (!precision || isSingle) field->nodeFlags |= ND_IN_ERROR;
}

// With a host to ask, the field takes its definition and the keywords it
// inherits from the field of its based-on file; one that no based-on file
// holds is reported.
void describeFromBasedOnFile(ND_Field* field) {
  ND_File* file = scanRun.FilePtrDfsn;
  if (!file || file->hostInfo.alias[0] == '\0' || (field->nodeFlags & ND_IN_ERROR)) return;
  auto* ref = static_cast<ND_Ref*>(newNode(sizeof(ND_Ref), NT_REF));
  if (!ref) return;
  field->fieldRef = ref;
  constexpr EXTRC kFieldNotFound = 9;
  if (ExtRef(file, scanRun.CurRecPtr, field, 0) == kFieldNotFound)
    reportAt(ddsmsg::kMsgFieldMissing, 19, 10, scan.savedField.lineNumber);
}

// One field statement; false when no node could be made.
bool scanFieldStatement(bool notAllowed) {
  bool statementInError = !dbscan::checkFieldStatementStart();

  auto* field = static_cast<ND_Field*>(newNode(sizeof(ND_Field), NT_FIELD));
  if (!field) return false;
  *scan.fieldLink = field;
  // The chain is doubly linked: a key field in between has cleared
  // CurFldPtr, so the record's last field is taken.
  field->prev = scan.lastField;
  scan.lastField = field;
  scanRun.CurFldPtr = field;
  field->fieldRecord = scanRun.CurRecPtr;
  scan.fieldLink = &field->next;
  if (scan.sequenceError || notAllowed) field->fldFlags2 |= FF2_NOT_ALLOWED;

  int position = 18;
  int length = 10;
  if (!VerName(scanRun.SrcPtr->text, NAME_FIELD, &position, &length, "")) {
    field->fldFlags2 |= FF2_NAME_INVALID;
    statementInError = true;
  }
  if (statementInError || notAllowed || scan.sequenceError) field->nodeFlags |= ND_IN_ERROR;
  TakeComments(&field->fieldComments);

  if (column(29) == ' ' || column(29) == 'R')
    field->reference = 'R';
  else
    reportAt(ddsmsg::kMsgBadCharacter, 29, 1);
  ChkUsageAndLoc(scanRun.SrcPtr->text + 37, " BIN");
  saveFieldColumns();
  if (length > 0 && length < ND_NAME_LEN && position >= 0 && position + length <= 80)
    std::memcpy(field->fieldName, scanRun.SrcPtr->text + position, static_cast<size_t>(length));

  scanRun.CurKeywd = nullptr;
  scanRun.Pass1 = 1;
  ScanLogicalKeywordArea(SPEC_FIELD, &field->fieldKeywords);
  scanRun.Pass1 = 0;
  if (scan.stopped) return false;
  scanRun.CurFldPtr = field;
  field->fieldShiftChar = ' ';

  ND_Keyword* concat = presentKeyword(field, TK_LF_CONCAT);
  if (concat && presentKeyword(field, TK_LF_SST)) flagConflict(concat);
  if (ND_Keyword* rename = presentKeyword(field, TK_LF_RENAME); rename && presentKeyword(field, TK_LF_CONCAT))
    flagConflict(rename);

  if (QueryKeywd(field->fieldKeywords, TK_LF_CONCAT))
    clearConcatAttributes(field);
  else if (ChkFldDataAndDec(scan.savedField) == 1)
    field->nodeFlags |= ND_IN_ERROR;

  if (field->fieldShiftChar != ' ' && field->fieldShiftChar != '\0') checkKeywordsAgainstType(field);
  checkFloatPrecision(field);
  if (hostExtractionRuns()) describeFromBasedOnFile(field);
  // The kind follows the data type, the based-on field's when it has none
  // of its own; the designer tells fields apart by it.
  dbscan::setFieldKind(field, TK_LF_FLTPCN, LF_fltpcn_par);
  ++scan.fieldCount;
  return true;
}

}  // namespace

int ScanLogicalFields() {
  scanRun.SpecType = SPEC_FIELD;
  bool notAllowed = false;
  // Fields of a record that takes its format from FORMAT: reported once for
  // the run of field statements.
  if (scan.formatRecord && !scan.sequenceError && scanRun.SrcPtr && isFieldStatement()) {
    reportAt(ddsmsg::kMsgEntryNotAllowedHere, 17, 12);
    notAllowed = true;
  }
  while (scanRun.SrcPtr && !scan.stopped && isFieldStatement()) {
    if (scan.fieldCount >= kMaxFieldsPerRecord) {
      reportAt(ddsmsg::kMsgFieldLimit, 17, 1);
      while (NextSourceStatement() && column(17) != 'R') {
      }
      return scan.fieldCount;
    }
    if (!scanFieldStatement(notAllowed)) break;
  }
  return scan.fieldCount;
}

}  // namespace lfscan
