// The record statement of a logical file: builds the record format, scans
// its keywords, takes the record format named by FORMAT and looks up the
// physical files of PFILE and JFILE through the extraction library, and
// classifies the file as single-format, multiple-format or join file.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/logicalscan/lfscanner.h"
#include "dds/logicalscan/formextractlf.h"

namespace lfscan {

namespace {

// Extraction codes that only warn: the record stays free of error.
constexpr EXTRC kWarnNotChecked = 63;
constexpr EXTRC kWarnNotConfirmed = 64;
// Bound of a parameter or keyword chain walk (a chain is finite; this only
// guards a damaged one).
constexpr int kChainBound = 65535;

// The first record with a file-list problem: the keyword and the record in
// error, the keyword still checkable, the record marked based-on error.
void flagBasedOnError(ND_Keyword* keyword) {
  setHardError(keyword);
  keyword->kwdStatus |= KS_CHECKABLE;
  setHardError(scanRun.CurRecPtr);
  scanRun.CurRecPtr->recCheckFlags |= RCK_BASED_ON_ERROR;
}

// Reports a based-on file's status at its name; answers whether the file
// puts the list in error.
void reportFileStatus(ND_Keyword* keyword, ND_Parm* file) {
  const bool namePart = file->namePosition != nullptr;
  const char* line = namePart ? file->namePosition->linenum : file->linenum;
  const int position = namePart ? file->namePosition->column : file->column;
  unsigned message = 0;
  bool error = true;
  switch (file->extractStatus) {
    case 0: ++scan.basedOnCount; return;
    case 5: case 6: case 7: message = ddsmsg::kMsgFileNotFound; break;
    case 10: case 11: case 12: message = ddsmsg::kMsgReferenceLocked; break;
    case 13: case 14: case 15: message = ddsmsg::kMsgNoAuthority; break;
    case 18: message = ddsmsg::kMsgFileNotUsable; break;
    case 63: message = ddsmsg::kMsgHostCheckSkipped; error = false; break;
    case 64: message = ddsmsg::kMsgHostAuthorityUnknown; error = false; break;
    case 65: message = ddsmsg::kMsgHostObjectUnknown; break;
    case 80: message = ddsmsg::kMsgHostCheckLimited; break;
    default: return;
  }
  reportAt(message, position + 1, 1, line);
  if (error) flagBasedOnError(keyword);
}

// Looks up the files of a PFILE or JFILE keyword and counts those found.
void CheckBasedOnFiles(ND_Keyword* keyword, char kind, int usable) {
  if (hostExtractionRuns()) {
    if (ExtPJFile(scanRun.FilePtrDfsn, scanRun.CurRecPtr, keyword, kind, usable) == EXTRC_LF_UNRESOLVED) {
      flagBasedOnError(keyword);
      reportAt(ddsmsg::kMsgNoHostToAsk, keyword->column + 1, 1, keyword->linenum);
    } else {
      int count = 0;
      for (ND_Parm* p = keyword->firstParm; p && count < kChainBound; p = p->next, ++count)
        reportFileStatus(keyword, p);
    }
  }
  if (!usable) flagBasedOnError(keyword);
}

int parameterCount(const ND_Keyword* keyword) {
  int count = 0;
  for (const ND_Parm* p = keyword->firstParm; p && count < kChainBound; p = p->next) ++count;
  return count;
}

ND_Parm** parameterTail(ND_Keyword* keyword) {
  ND_Parm** tail = &keyword->firstParm;
  for (int count = 0; *tail && count < kChainBound; ++count) tail = &(*tail)->next;
  return tail;
}

void reportTooManyFiles(ND_Keyword* keyword) {
  reportAt(ddsmsg::kMsgTooManyFiles, keyword->column + 1, 1, keyword->linenum);
  keyword->nodeFlags |= ND_IN_ERROR;
  keyword->kwdStatus |= KS_CHECKABLE;
}

// The PFILE keywords of the record: the first is looked up; the files of
// every later one are looked up and merged into the first while the count
// stays within the limit.
void takePhysicalFiles(ND_Record* record, ND_Keyword* first, int usable, int usableRecords) {
  ND_File* file = scanRun.FilePtrDfsn;
  scan.pfileTaken = true;
  CheckBasedOnFiles(first, 'P', usable);
  const int limit = LogicalKeywordEntry(TK_LF_PFILE)->maxParms;
  if (scan.basedOnCount > limit) {
    reportTooManyFiles(first);
    setHardError(record);
    record->recCheckFlags |= RCK_BASED_ON_ERROR;
    int count = 0;
    for (ND_Keyword* k = first->next; k && count < kChainBound; k = k->next, ++count)
      if (k->token == TK_LF_PFILE && NodeUsable(k)) reportTooManyFiles(k);
  } else {
    ND_Keyword** link = &first->next;
    for (int count = 0; *link && count < kChainBound; ++count) {
      ND_Keyword* k = *link;
      if (k->token != TK_LF_PFILE) {
        link = &k->next;
        continue;
      }
      CheckBasedOnFiles(k, 'P', usable);
      if (scan.basedOnCount > limit) {
        reportTooManyFiles(k);
        link = &k->next;
        continue;
      }
      // One keyword lists all the files: the later keyword leaves the chain.
      *parameterTail(first) = k->firstParm;
      k->firstParm = nullptr;
      // Its comments stay with the keyword that now lists its files.
      ND_Comment** comments = &first->kwdComments;
      for (int n = 0; *comments && n < kChainBound; ++n) comments = &(*comments)->next;
      *comments = k->kwdComments;
      k->kwdComments = nullptr;
      *link = k->next;
      if (scanRun.CurKeywd == k) scanRun.CurKeywd = first;
      if (k->condSizeName) nd_free(k->condSizeName);
      nd_free(k);
    }
  }
  file->fileKind[0] &= static_cast<uint8_t>(~FK0_JOIN_FILE);
  if ((file->fileKind[0] & FK0_SINGLE_FORMAT) || usableRecords > 1) {
    file->fileKind[0] |= FK0_MULTI_FORMAT;
    file->fileKind[0] &= static_cast<uint8_t>(~FK0_SINGLE_FORMAT);
  } else if (usableRecords == 1) {
    // A PFILE without files (already in error) counts as one file.
    file->fileKind[0] |= parameterCount(first) > 1 ? FK0_MULTI_FORMAT : FK0_SINGLE_FORMAT;
  }
}

}  // namespace

void ScanLogicalRecord(int namePosition, int nameLength, int nameValid) {
  ND_File* file = scanRun.FilePtrDfsn;
  auto* record = static_cast<ND_Record*>(newNode(sizeof(ND_Record), NT_RECORD));
  if (!record) return;
  linkRecord(record);
  if (!nameValid) record->nodeFlags |= ND_IN_ERROR;
  if (scan.duplicateName) {
    // A duplicate name stays recoverable; an invalid one does not.
    record->nodeFlags |= ND_KEPT;
    scan.duplicateName = false;
  }
  record->recType = REC_RECORD;
  TakeComments(&record->recComments);
  if (nameLength > 0 && nameLength < ND_NAME_LEN && namePosition >= 0 && namePosition + nameLength <= 80)
    std::memcpy(record->recName, scanRun.SrcPtr->text + namePosition, static_cast<size_t>(nameLength));
  startRecordCounts();

  checkConditioning();
  if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
  HandleDBCols29to44(ddsmsg::kMsgPositionalEntries);

  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  ScanLogicalKeywordArea(SPEC_RECORD, &record->recKeywords);
  if (scan.stopped) return;

  ND_Keyword* format = QueryKwd(record->recKeywords, TK_LF_FORMAT);
  if (format && !QueryKwd(record->recKeywords, TK_LF_JFILE)) {
    scan.formatRecord = true;
    if (hostExtractionRuns()) {
      const EXTRC code = ExtFormat(file, record, format);
      if (code) {
        IssueObjError(code, format);
        if (code != kWarnNotChecked && code != kWarnNotConfirmed) {
          setHardError(record);
          setHardError(format);
          record->recCheckFlags |= RCK_BASED_ON_ERROR;
          format->kwdStatus |= KS_CHECKABLE;
        }
      }
    }
  }

  scanRun.JFILE_Specified = 0;
  scan.pfileTaken = false;
  int usable = 1;
  int count = 0;
  for (ND_Keyword* k = record->recKeywords; k && count < kChainBound; k = k->next, ++count)
    if (k->token == TK_LF_PFILE && (k->nodeFlags & ND_IN_ERROR)) usable = 0;
  const int usableRecords = Qry1or2Recs(file);

  bool joinRefused = false;
  if (ND_Keyword* pfile = QueryKwd(record->recKeywords, TK_LF_PFILE)) {
    takePhysicalFiles(record, pfile, usable, usableRecords);
  } else if (ND_Keyword* jfile = QueryKwd(record->recKeywords, TK_LF_JFILE)) {
    if ((file->fileKind[0] & (FK0_MULTI_FORMAT | FK0_SINGLE_FORMAT)) || usableRecords > 1) {
      // A join record only in a file of its own.
      joinRefused = true;
    } else {
      scanRun.JFILE_Specified = 1;
      if (!(file->fileKind[0] & FK0_JOIN_FILE)) {
        CheckBasedOnFiles(jfile, 'J', usable);
        file->fileKind[0] |= FK0_JOIN_FILE;
      }
    }
  }
  if (!scanRun.JFILE_Specified && !scan.pfileTaken) {
    if (!joinRefused) reportAt(ddsmsg::kMsgNoBasedOnFile, 17, 1, record->linenum);
    setHardError(record);
    record->recCheckFlags |= RCK_BASED_ON_ERROR;
    file->fileKind[0] &= static_cast<uint8_t>(~FK0_JOIN_FILE);
    if (usableRecords > 1) {
      file->fileKind[0] |= FK0_MULTI_FORMAT;
      file->fileKind[0] &= static_cast<uint8_t>(~FK0_SINGLE_FORMAT);
    } else {
      file->fileKind[0] |= FK0_SINGLE_FORMAT;
    }
  }
  ScanLogicalRecordContents();
}

}  // namespace lfscan
