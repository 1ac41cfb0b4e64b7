// The scan entry of logical files: the order of the statements (file-level
// keywords, record formats, and in each record its join specifications,
// fields, key fields and select/omit specifications), and the helpers the
// scanner's files share.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"
#include "dds/logicalscan/logicalscan.h"

namespace lfscan {

ScanState scan;

namespace {

// Run modes of the source reader above which no host is asked.
constexpr int kLastExtractingMode = 2;
// The severity that ends a compile.
constexpr int kTerminalSeverity = 50;
// The placeholder record of statements before the first record statement.
constexpr const char* kPlaceholderName = "DUMMYREC";

bool isNameType(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Statements before the first record statement: a placeholder record, in
// error, takes them.
void scanPlaceholderRecord(ND_File* file) {
  reportAt(ddsmsg::kMsgNoRecordFirst, 17, 1);
  scan.sequenceError = true;
  auto* record = static_cast<ND_Record*>(newNode(sizeof(ND_Record), NT_RECORD));
  if (!record) return;
  linkRecord(record);
  record->nodeFlags |= ND_IN_ERROR;
  record->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
  std::strcpy(record->recName, kPlaceholderName);
  record->recCheckFlags |= RCK_PLACEHOLDER | RCK_BASED_ON_ERROR;
  scanRun.CurKeywd = nullptr;
  file->fileKind[0] &= static_cast<uint8_t>(~(FK0_JOIN_FILE | FK0_MULTI_FORMAT));
  file->fileKind[0] |= FK0_SINGLE_FORMAT;
  startRecordCounts();
  scan.keysAllowed = false;
  ScanLogicalRecordContents();
  scan.firstGroup = true;
  scan.keysAllowed = true;
  scan.fieldSeen = scan.keySeen = scan.selectOmitSeen = false;
  scan.sequenceError = false;
}

// One record statement and everything up to the next.
void scanRecordStatement(ND_File* file) {
  scanRun.Pass1 = 1;
  const dbscan::RecordName name = dbscan::checkRecordName(scan.rootName, scan.rootLength);
  if (name.duplicate) scan.duplicateName = true;
  ScanLogicalRecord(name.position, name.length, name.valid ? 1 : 0);
  if (!(file->fileKind[0] & FK0_JOIN_FILE)) scan.firstGroup = true;
  scan.keysAllowed = true;
  scan.formatRecord = scan.fieldSeen = scan.keySeen = scan.selectOmitSeen = false;
  scan.sequenceError = false;
}

void scanSource(ND_File* file) {
  scan = ScanState{};
  scan.keysAllowed = scan.firstGroup = true;
  scan.savedField.text = scan.savedFieldText;
  if (dbscan::startScan(file, &scan.rootName, &scan.rootLength, false)) {
    scan.recordLink = &file->firstRecord;
    while (*scan.recordLink) scan.recordLink = &(*scan.recordLink)->next;
    scanRun.CurRecPtr = nullptr;
    if (columnsBlank(17, 44)) ScanLogicalKeywordArea(SPEC_FILE, &file->fileKeywords);
    if (scanRun.SrcPtr && !scan.stopped && column(17) != 'R') scanPlaceholderRecord(file);
    while (scanRun.SrcPtr && !scan.stopped && column(17) == 'R') scanRecordStatement(file);
  }
  TakeComments(&file->trailingComments);
}

}  // namespace

void reportAtPosition(unsigned message, int position, const char* line) {
  reportAt(message, position + 1, 1, line);
}

void* newNode(unsigned size, uint16_t type) {
  void* node = dbscan::newNode(size, type);
  // nd_alloc has reported the severe error; nothing more is built.
  if (!node) scan.stopped = true;
  return node;
}

void startRecordCounts() {
  // The limits of a record format count its own files and fields.
  scan.basedOnCount = 0;
  scan.fieldCount = 0;
}

void linkRecord(ND_Record* record) {
  *scan.recordLink = record;
  record->prev = scanRun.CurRecPtr;
  scanRun.CurRecPtr = record;
  scan.recordLink = &record->next;
  scan.joinLink = &record->recJoins;
  scan.fieldLink = &record->recFields;
  scan.keyLink = &record->recKeyFields;
  scan.selectOmitLink = &record->recSelectOmits;
  scan.lastField = nullptr;
}

bool hostExtractionRuns() {
  const int mode = ddsRunMode(0);
  return mode <= kLastExtractingMode;
}

void ScanLogicalRecordContents() {
  ND_File* file = scanRun.FilePtrDfsn;
  while (scanRun.SrcPtr && !scan.stopped && column(17) != 'R') {
    if (column(17) == 'J') {
      if ((scan.fieldSeen || scan.keySeen || scan.selectOmitSeen) && !scan.sequenceError) {
        reportAt(ddsmsg::kMsgStatementOutOfOrder, 17, 1);
        scan.sequenceError = true;
        scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
      }
      ScanLogicalJoins();
    }
    if (!isNameType(column(17), "KSO")) {
      if ((scan.keySeen || scan.selectOmitSeen) && !scan.sequenceError) {
        scan.sequenceError = true;
        reportAt(ddsmsg::kMsgStatementOutOfOrder, 17, 1);
        scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
      }
      ScanLogicalFields();
      scan.fieldSeen = true;
    }
    if (!scanRun.CurRecPtr->recFields && scan.firstGroup && (file->fileKind[0] & FK0_JOIN_FILE)) {
      scan.keysAllowed = false;
      setSoftError(scanRun.CurRecPtr);
    }
    scan.firstGroup = false;
    if (column(17) == 'K') {
      if (scan.selectOmitSeen && !scan.sequenceError) {
        scan.sequenceError = true;
        setSoftError(scanRun.CurRecPtr);
        reportAt(ddsmsg::kMsgStatementOutOfOrder, 17, 1);
      }
      ScanLogicalKeyFields();
      scan.keySeen = true;
    }
    scan.keysAllowed = false;
    if (isNameType(column(17), "SO")) {
      ScanLogicalSelectOmits();
      scan.selectOmitSeen = true;
    }
  }
}

}  // namespace lfscan

extern "C" ND_File* ScanLogicalSrc(ND_File* file) {
  if (!file) return file;
  try {
    lfscan::scanSource(file);
  } catch (...) {
    // A terminal diagnostic (a full node store) ends the scan; the
    // compile reads the outcome from the diagnostics.
    if (ddsDiags) ddsDiags->raiseHighestSeverity(lfscan::kTerminalSeverity);
  }
  return file;
}
