// The printer-file scan entry: file-level keywords, statements before the
// first record format, record statements and the field statements of each
// record. Keyword areas go to the keyword-area scanner, the positional
// columns of a named field to the positional scan.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/printscan/prtscanner.h"

using prtscan::blankColumns;
using prtscan::column;
using prtscan::copyLineNumber;
using prtscan::fileHasIndara;
using prtscan::flagKept;
using prtscan::reportAt;
using prtscan::statementText;
using namespace prtscan::columns;

namespace {

// The source reader's mode in which references are not resolved.
constexpr int kModeNoHost = 3;

constexpr const char kPlaceholderRecord[] = "DUMMYREC";

// Private state of one scan.
struct ScanState {
  ND_Record** recordLink = nullptr;
  ND_Field** fieldLink = nullptr;
  int indicatorError = 0;
  const char* rootName = nullptr;
  int rootLength = -1;
};
ScanState scan;

char nameType() { return column(statementText(), kNameTypeAt); }

bool atRecordStatement() { return scanRun.SrcPtr && nameType() == 'R'; }

// Hands the pending comments to a new node and starts a new pending chain.
ND_Comment* takePendingComments() {
  ND_Comment* pending = scanRun.CurCmt;
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
  return pending;
}

// Copies a name of the statement (offset and length as the name check gave
// them) without trailing blanks.
void copyName(char* target, const char* text, int position, int length) {
  if (length > ND_NAME_LEN - 1) length = ND_NAME_LEN - 1;
  while (length > 0 && column(text, position + length - 1) == ' ') --length;
  for (int i = 0; i < length; ++i) target[i] = column(text, position + i);
  target[length < 0 ? 0 : length] = 0;
}

void scanKeywords(SpecLevels level, ND_Keyword** chain) {
  scanRun.Pass1 = 1;
  ScanPrtKeywordArea(level, chain);
}

ND_Record* newRecord() {
  auto* record = static_cast<ND_Record*>(prtscan::newNode(sizeof(ND_Record), NT_RECORD));
  *scan.recordLink = record;
  record->prev = scanRun.CurRecPtr;
  scanRun.CurRecPtr = record;
  scan.recordLink = &record->next;
  record->recType = REC_RECORD;
  return record;
}

ND_Field* newField() {
  auto* field = static_cast<ND_Field*>(prtscan::newNode(sizeof(ND_Field), NT_FIELD));
  *scan.fieldLink = field;
  field->prev = scanRun.CurFldPtr;
  scanRun.CurFldPtr = field;
  field->fieldRecord = scanRun.CurRecPtr;
  scan.fieldLink = &field->next;
  field->fieldComments = takePendingComments();
  copyLineNumber(field->linenum, scanRun.SrcPtr->lineNumber);
  field->reference = ' ';
  return field;
}

void setErrorFlag(anynode* node, int inError) {
  if (inError)
    node->nodeFlags |= ND_IN_ERROR;
  else
    node->nodeFlags &= static_cast<uint8_t>(~ND_IN_ERROR);
}

// Statement kinds of the field loop.
enum class FieldStatement { Named, Constant, End };

// Reads the conditioning of the statement (when none is pending) and tells
// a named field from a constant.
FieldStatement ClassifyPrtFieldStatement() {
  if (!blankColumns(statementText(), kConditioningAt, kConditioningWidth) && !scanRun.CurIndPtr) {
    int more = 0;
    scanRun.CurIndPtr = ScanInd(&scanRun.SrcPtr, &scan.indicatorError, &more);
    scanRun.TmpSrcRec = statementText();
    if (!scanRun.SrcPtr) return FieldStatement::End;
  }
  return blankColumns(statementText(), kReservedAt, 39 - kReservedAt) ? FieldStatement::Constant
                                                                      : FieldStatement::Named;
}

void buildNamedField() {
  const char* text = statementText();
  bool unique = false;
  int position = kNameAt;
  int length = kNameWidth;
  if (VerName(text, NAME_FIELD, &position, &length, nullptr)) {
    if (UniqueName(text + position, length, NAME_FIELD, 1, nullptr))
      unique = true;
    else
      reportAt(ddsmsg::kMsgDuplicateField, kNameAt, kNameWidth);
  }
  ND_Field* field = newField();
  const char reference = column(text, kReferenceAt);
  if (reference == 'R')
    field->reference = 'R';
  else if (reference != ' ')
    reportAt(ddsmsg::kMsgBadCharacter, kReferenceAt, 1);

  setErrorFlag(reinterpret_cast<anynode*>(field), ScanPrtFieldPositions(field, scanRun.SrcPtr));
  SetPrtLocationKinds(field);
  if (!(field->nodeFlags & ND_IN_ERROR) && scanRun.CurIndPtr) scanRun.CurRecPtr->hasCondFields = 1;
  if (!unique) prtscan::flagHard(field);

  field->fieldIndicators = scanRun.CurIndPtr;
  if (scanRun.CurIndPtr && (field->nodeFlags & ND_IN_ERROR))
    reportAt(fileHasIndara() ? ddsmsg::kMsgIndicatorsOnBadConstantIndara : ddsmsg::kMsgOrphanConditioning, kIndicatorsAt,
             kIndicatorsWidth, scanRun.CurIndPtr->linenum);
  copyName(field->fieldName, text, position, length);
}

void buildConstant(ND_File* file) {
  ND_Field* field = newField();
  setErrorFlag(reinterpret_cast<anynode*>(field), HandleCnstFld(field, scanRun.SrcPtr, file));
  field->constMarks |= FMK_CONSTANT;
  SetPrtLocationKinds(field);
  field->fieldIndicators = scanRun.CurIndPtr;
  scanRun.CurIndPtr = nullptr;
}

// A reference field takes its attributes from the field it names; without a
// host (reader mode 3) it is only marked.
void resolveReference() {
  ND_Field* field = scanRun.CurFldPtr;
  if (field->reference != 'R' || (field->nodeFlags & ND_IN_ERROR)) return;
  const int mode = ddsRunMode(0);
  if (mode >= 0 && mode < kModeNoHost) {
    HandleExtReference();
  } else if (mode == kModeNoHost) {
    reportAt(ddsmsg::kMsgNoHostToAsk, kReferenceAt, 1, field->linenum);
    if (!(field->nodeFlags & ND_IN_ERROR)) field->nodeFlags |= ND_KEPT;
    field->compFlags |= FCF_REFERENCE_UNRESOLVED;
  }
}

// The field statements of the current record, up to the next record
// statement or the end of the source; returns the number of fields built.
int ScanPrtFieldStatements(ND_File* file) {
  int count = 0;
  while (scanRun.SrcPtr) {
    char* text = scanRun.SrcPtr->text;
    if (nameType() == 'R') return count;
    if (nameType() != ' ') {
      reportAt(ddsmsg::kMsgBadCharacter, kNameTypeAt, 1);
      if (std::strlen(text) > static_cast<std::size_t>(kNameTypeAt)) text[kNameTypeAt] = ' ';
    }
    if (column(text, kReservedAt) != ' ') reportAt(ddsmsg::kMsgColumn18, kReservedAt, 1);
    if (blankColumns(text, kNameAt, 64)) {
      NextSourceStatement();
      continue;
    }
    const FieldStatement kind = ClassifyPrtFieldStatement();
    if (kind == FieldStatement::End) return count;
    // Conditioning lines may have led to a record statement.
    if (atRecordStatement()) return count;
    if (kind == FieldStatement::Named)
      buildNamedField();
    else
      buildConstant(file);
    ++count;

    ND_Field* field = scanRun.CurFldPtr;
    scanRun.CurKeywd = nullptr;
    scanKeywords(SPEC_FIELD, &field->fieldKeywords);
    scanRun.CurFldPtr = field;
    resolveReference();
    PRTChkKwAgaintFldPosEntry(file, scanRun.CurFldPtr);
    // Field kind and print positions, once the keywords are checked.
    SetFieldKind(scanRun.CurFldPtr);
    scanRun.CurFldPtr->dspLength = static_cast<int16_t>(QryDispLen(scanRun.CurFldPtr));
    if (!(scanRun.CurRecPtr->nodeFlags & ND_IN_ERROR) && (scanRun.CurFldPtr->nodeFlags & ND_IN_ERROR))
      flagKept(scanRun.CurRecPtr);
  }
  return count;
}

void clearCurrentNodes() {
  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  scanRun.CurIndPtr = nullptr;
}

// Statements before the first record statement get a placeholder record:
// record-level keyword statements attach to it at level 17, field
// statements become its fields.
void ScanBeforeFirstRecord(ND_File* file) {
  reportAt(ddsmsg::kMsgNoRecordFirst, kNameTypeAt, 1);
  ND_Record* record = newRecord();
  std::strcpy(record->recName, kPlaceholderRecord);
  record->nodeFlags |= ND_IN_ERROR;
  clearCurrentNodes();
  scan.fieldLink = &record->recFields;
  while (scanRun.SrcPtr && nameType() != 'R') {
    const char* text = scanRun.SrcPtr->text;
    if (blankColumns(text, kNameAt, 44 - kNameAt)) {
      if (column(text, kReservedAt) != ' ') reportAt(ddsmsg::kMsgColumn18, kReservedAt, 1);
      if (nameType() != ' ') reportAt(ddsmsg::kMsgBadCharacter, kNameTypeAt, 1);
      scanKeywords(SPEC_NONE, &record->recKeywords);
    } else {
      ScanPrtFieldStatements(file);
    }
  }
}

// One record statement and everything up to the next one.
void ScanPrtRecord(ND_File* file, int namePosition, int nameLength, bool unique) {
  const char* text = scanRun.SrcPtr->text;
  ND_Record* record = newRecord();
  if (!unique) record->nodeFlags |= ND_IN_ERROR;
  record->recComments = takePendingComments();
  copyName(record->recName, text, namePosition, nameLength);
  copyLineNumber(record->linenum, scanRun.SrcPtr->lineNumber);

  struct Entry {
    int position, width;
    unsigned long message;
  };
  static const Entry kEntries[] = {{kConditioningAt, kConditioningWidth, ddsmsg::kMsgRecordEntries},
                                   {kReservedAt, 1, ddsmsg::kMsgColumn18},
                                   {kReferenceAt, 1, ddsmsg::kMsgBadCharacter},
                                   {29, 5, ddsmsg::kMsgRecordEntries},
                                   {34, 1, ddsmsg::kMsgRecordEntries},
                                   {35, 2, ddsmsg::kMsgRecordEntries},
                                   {37, 1, ddsmsg::kMsgRecordEntries},
                                   {38, 3, ddsmsg::kMsgRecordEntries},
                                   {41, 3, ddsmsg::kMsgRecordEntries}};
  for (const Entry& e : kEntries)
    if (!blankColumns(text, e.position, e.width)) reportAt(e.message, e.position, e.width);

  clearCurrentNodes();
  scanKeywords(SPEC_RECORD, &record->recKeywords);
  if (scanRun.SrcPtr) {
    scan.indicatorError = 0;
    scan.fieldLink = &record->recFields;
    ScanPrtFieldStatements(file);
    if (scan.indicatorError) record->nodeFlags |= ND_IN_ERROR;
  }
  while (scanRun.SrcPtr && !atRecordStatement()) NextSourceStatement();
}

void ScanRecordStatements(ND_File* file) {
  while (atRecordStatement()) {
    const char* text = scanRun.SrcPtr->text;
    int position = kNameAt;
    int length = kNameWidth;
    bool unique = false;
    if (VerName(text, NAME_RECORD, &position, &length, nullptr)) {
      if (scan.rootLength == length && std::strncmp(scan.rootName, text + position, length) == 0)
        reportAt(ddsmsg::kMsgRecordNameIsSource, kNameAt, kNameWidth);
      if (UniqueName(text + position, length, NAME_RECORD, 1, nullptr))
        unique = true;
      else
        reportAt(ddsmsg::kMsgDuplicateRecord, position, length);
    }
    ScanPrtRecord(file, position, length, unique);
  }
}

void scanSource(ND_File* file) {
  scanRun.FilePtrDfsn = file;
  scanRun.CurRecPtr = nullptr;
  clearCurrentNodes();
  MakeVisible();
  scan = ScanState{};
  file->scanValue = 0;

  if (file->sourceName) {
    scan.rootName = ExtractRootName(file->sourceName, file->sourceNameKind);
    scan.rootLength = scan.rootName ? static_cast<int>(std::strlen(scan.rootName)) : 0;
  }

  scanRun.CurCmt = nullptr;
  ReadFirstStatement(file);

  if (!scanRun.SrcPtr) {
    file->nodeFlags |= ND_IN_ERROR;
  } else {
    file->nodeType = NT_FILE;
    scan.recordLink = &file->firstRecord;
    scanRun.CurRecPtr = nullptr;
    if (blankColumns(scanRun.SrcPtr->text, kNameTypeAt, 44 - kNameTypeAt))
      scanKeywords(SPEC_FILE, &file->fileKeywords);
    else
      file->fileKeywords = nullptr;
    if (scanRun.SrcPtr && !atRecordStatement()) ScanBeforeFirstRecord(file);
    ScanRecordStatements(file);
  }

  if (!file->firstRecord) {
    reportAt(ddsmsg::kMsgNoRecord, 0, 0);
    flagKept(file);
  }
  file->trailingComments = scanRun.CurCmt;
}

}  // namespace

extern "C" {

int ScanPrinterSrc(ND_File* file) {
  if (!file) return 0;
  try {
    scanSource(file);
  } catch (...) {
    // A refused node allocation or a terminal diagnostic ends the scan; the
    // compiler's diagnostics already hold the severe error.
    if (ddsDiags) ddsDiags->raiseHighestSeverity(50);
  }
  return 0;
}

}  // extern "C"
