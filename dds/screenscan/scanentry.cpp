// The display-file scan entry: the order of the statements (file-level
// keywords, statements before the first record, record statements) and the
// record and help statements themselves.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenscan/displayscan.h"
#include "dds/screenscan/screenscan.h"
#include "forms/formworkspace/formworkspace.h"

namespace dspscan {
namespace {

// No statement is current once the source has run out; the messages then carry an empty line
// number.
const char* currentLine() { return scanRun.SrcPtr ? scanRun.SrcPtr->lineNumber : ""; }

// Column 8 and column 7 of a record or help statement that carries a
// display-size condition.
void reportDspsizColumns(const char* text) {
  const char c8 = at(text, kColNot);
  if (c8 != 'N' && c8 != ' ') report(ddsmsg::kMsgBadCharacter, kColNot, 1, currentLine());
  const char c7 = at(text, kColAndOr);
  if (c7 == 'A' || c7 == 'O')
    report(ddsmsg::kMsgAndOrWithDspsiz, kColAndOr, 1, currentLine());
  else if (c7 != ' ')
    report(ddsmsg::kMsgBadCharacter, kColAndOr, 1, currentLine());
}

// Columns 7-16 of a record or help statement: a display-size condition is
// refused with 7407, anything else with `message`.
void checkConditioning(const char* text, unsigned long message) {
  if (blank(text, kColAndOr, 10)) return;
  if (at(text, kColCond) == '*') {
    report(ddsmsg::kMsgDspsizCondNotAllowed, kColCond, 8, currentLine());
    reportDspsizColumns(text);
  } else {
    report(message, kColAndOr, 10, currentLine());
  }
}

// The record flag of SLNO on the record's keywords.
void noteSlno(ND_Record* record) {
  if (QueryKwd(record->recKeywords, TK_SLNO)) record->recFlags |= RF_SLNO;
}

// Starts a record node at the record link and makes it current.
ND_Record* startRecord() {
  // recordLink is the address of the pointer the next record goes into: the file's firstRecord at
  // the start, then the next field of the latest record. So the first record needs no special
  // case. The caller sets fieldLink itself.
  auto* record = newNode<ND_Record>(NT_RECORD);
  *gScan.recordLink = record;
  record->prev = scanRun.CurRecPtr;
  scanRun.CurRecPtr = record;
  gScan.recordLink = &record->next;
  gScan.helpLink = &record->recHelps;
  return record;
}

// The placeholder record of the statements before the first record.
void startPlaceholderRecord() {
  // It gives stray keywords, help and fields an owner. It also fills firstRecord, so a source with
  // only stray statements gets kMsgNoRecordFirst and not kMsgNoRecord as well.
  ND_Record* record = startRecord();
  record->nodeFlags |= ND_IN_ERROR;
  std::strcpy(record->recName, "DUMMYREC");
  record->recType = REC_RECORD;
  scanRun.CurHelpPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  gScan.fieldLink = &record->recFields;
}

// The record kind from the record's usable keywords.
void setRecordKind(ND_Record* record) {
  bool sflmsgrcd = false;
  for (ND_Keyword* k = record->recKeywords; k; k = k->next) {
    if (k->nodeFlags & ND_DROPPED) continue;
    if ((k->nodeFlags & ND_IN_ERROR) && !(k->nodeFlags & ND_KEPT)) continue;
    if (k->token == TK_MNUBAR) {
      record->recType = REC_MNUBAR;
    } else if (k->token == TK_SFL) {
      record->recType = REC_SFL;
    } else if (k->token == TK_SFLCTL) {
      // SFL wins over SFLCTL whichever comes first: an earlier SFL leaves REC_SFL standing here,
      // and a later one overwrites REC_SFLCTL.
      if (record->recType != REC_SFL) record->recType = REC_SFLCTL;
    } else if (k->token == TK_USRDFN) {
      record->recType = REC_USRDFN;
      break;
    } else if (k->token == TK_SFLMSGRCD) {
      sflmsgrcd = true;
    }
  }
  // Decided after the loop so that the place of SFLMSGRCD among the keywords does not matter. SFL
  // with SFLMSGRCD gives REC_SFLMSG, while SFLCTL, MNUBAR and USRDFN records keep their kind.
  if (sflmsgrcd && (record->recType == REC_RECORD || record->recType == REC_SFL))
    record->recType = REC_SFLMSG;
}

// One record statement and everything up to the next one.
void scanRecordStatement(int nameLength, bool unique, bool duplicate) {
  // Must run with the record line still current: name, line number and column checks are taken
  // from it before ScanKeywordArea reads on. On return the current statement is the next R line or
  // the source has ended, as scanSource's loop expects.
  ND_Record* record = startRecord();
  if (!unique) {
    record->nodeFlags |= ND_IN_ERROR;
    if (duplicate) record->nodeFlags |= ND_KEPT;
  }
  TakeComments(&record->recComments);
  record->recType = REC_RECORD;
  const char* text = scanRun.TmpSrcRec;
  if (nameLength > 0) std::memcpy(record->recName, text + kColName, static_cast<size_t>(nameLength));
  ddstext::copyLineNumberText(record->linenum, scanRun.SrcPtr->lineNumber);

  checkConditioning(text, ddsmsg::kMsgRecordEntries);
  if (at(text, kColReserved) != ' ') report(ddsmsg::kMsgColumn18, kColReserved, 1, currentLine());
  if (at(text, kColReference) != ' ') report(ddsmsg::kMsgBadCharacter, kColReference, 1, currentLine());
  reportEntries(text, ddsmsg::kMsgRecordEntries, kColLength, kColPos, currentLine());

  // These pointers may still refer to the previous record. DispatchKeyword and KwdPreCheck read
  // CurFldPtr, CurKeywd and CurIndPtr, so stale ones could tie this record's keywords to an old
  // field or indicator list.
  scanRun.CurHelpPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  scanRun.CurIndPtr = nullptr;
  scanRun.Pass1 = 1;
  ScanKeywordArea(SPEC_RECORD, &record->recKeywords);
  noteSlno(record);
  setRecordKind(record);

  if (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) == 'H') {
    ScanHelpStatements(false);
    scanRun.CurIndPtr = nullptr;
  }
  if (scanRun.SrcPtr) {
    gScan.fieldLink = &record->recFields;
    ScanFieldStatements();
  }
  while (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) != 'R') NextSourceStatement();
}

// The statements between the file-level keywords and the first record.
void scanStatementsBeforeFirstRecord() {
  // Reported once, for the first stray statement; the loop below collects the others under the
  // placeholder without repeating it.
  report(ddsmsg::kMsgNoRecordFirst, kColNameType, 1, currentLine());
  startPlaceholderRecord();
  gScan.helpLink = &scanRun.CurRecPtr->recHelps;
  while (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) != 'R') {
    const char* text = scanRun.TmpSrcRec;
    if (at(text, kColNameType) == 'H') {
      ScanHelpStatements(true);
    } else if (blank(text, kColName, 26)) {
      if (at(text, kColReserved) != ' ') report(ddsmsg::kMsgColumn18, kColReserved, 1, currentLine());
      if (at(text, kColNameType) != ' ') report(ddsmsg::kMsgBadCharacter, kColNameType, 1, currentLine());
      scanRun.Pass1 = 1;
      // levelMask has no bits for SPEC_NONE, so a keyword checked at this level cannot pass.
      ScanKeywordArea(SPEC_NONE, &scanRun.CurRecPtr->recKeywords);
      noteSlno(scanRun.CurRecPtr);
    } else {
      // In DDS a nameless line with a display-size condition gives another position for the field
      // before it. Such a field may not exist here, so a placeholder is started first.
      if (blank(text, kColName, 10) && at(text, kColCond) == '*') StartPlaceholderField();
      ScanFieldStatements();
    }
  }
}

}  // namespace

// Takes a run of consecutive H statements. helpLink lives on between calls, so a second run under
// the placeholder record is appended to the first. With outOfPlace set, the nodes stay in the tree
// but are marked in error.
void ScanHelpStatements(bool outOfPlace) {
  scanRun.CurHelpPtr = nullptr;
  if (gScan.helpLink) *gScan.helpLink = nullptr;
  while (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) == 'H') {
    const char* text = scanRun.TmpSrcRec;
    checkConditioning(text, ddsmsg::kMsgHelpEntries);
    if (at(text, kColReserved) != ' ') report(ddsmsg::kMsgColumn18, kColReserved, 1, currentLine());
    reportEntries(text, ddsmsg::kMsgHelpEntries, kColName, kColPos, currentLine());

    auto* help = newNode<ND_Help>(NT_HELP);
    if (gScan.helpLink) {
      *gScan.helpLink = help;
      gScan.helpLink = &help->next;
    }
    scanRun.CurHelpPtr = help;
    ddstext::copyLineNumberText(help->linenum, scanRun.SrcPtr->lineNumber);
    help->helpKind = HLP_NONE;
    help->helpOwner = scanRun.CurRecPtr;
    if (outOfPlace) help->nodeFlags |= ND_IN_ERROR;
    TakeComments(&help->helpCmt);

    scanRun.CurFldPtr = nullptr;
    scanRun.CurKeywd = nullptr;
    scanRun.CurIndPtr = nullptr;
    scanRun.Pass1 = 1;
    ScanKeywordArea(SPEC_HELP, &help->helpKeywords);
  }
}

}  // namespace dspscan

using namespace dspscan;

namespace {

void scanSource(ND_File* file) {
  file->primaryDspsiz = 0;
  file->dspsizCount = 0;
  file->dspSizes[0].name[0] = 0;
  file->dspSizes[1].name[0] = 0;
  scanRun.FilePtrDfsn = file;
  scanRun.CurRecPtr = nullptr;
  scanRun.CurHelpPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  scanRun.CurIndPtr = nullptr;
  gScan = ScanState{};
  ResetKeywordLimits();

  if (file->sourceName) {
    gScan.rootName = ExtractRootName(file->sourceName, file->sourceNameKind);
    // With no root name the length becomes -1, which no valid record name's length equals, so the
    // comparison further down does not touch the null pointer.
    gScan.rootLength = gScan.rootName ? static_cast<int>(std::strlen(gScan.rootName)) : -1;
  }

  ReadFirstStatement(file);

  auto setDefaultSize = [file] {
    // The size counts only when the primary entry has a name and the file has a DSPSIZ keyword. If
    // either is missing, the file gets the single size *DS3, 24 by 80.
    if (file->dspSizes[primaryIndex(file)].name[0] == 0 || !QueryKwd(file->fileKeywords, TK_DSPSIZ)) {
      file->dspsizCount = 1;
      // One display size: an entry that a refused DSPSIZ may have filled
      // does not stay behind as a second size.
      std::memset(file->dspSizes, 0, sizeof file->dspSizes);
      std::strcpy(file->dspSizes[0].name, "*DS3");
      file->dspSizes[0].defined = 1;
      file->dspSizes[0].rows = 24;
      file->dspSizes[0].columns = 80;
      file->primaryDspsiz = 0;
    }
  };

  if (!scanRun.SrcPtr) {
    file->nodeFlags |= ND_IN_ERROR;
    setDefaultSize();
  } else {
    file->nodeType = NT_FILE;
    file->scanValue = 0;
    gScan.recordLink = &file->firstRecord;
    scanRun.CurRecPtr = nullptr;

    if (blank(scanRun.TmpSrcRec, kColNameType, 28)) {
      scanRun.Pass1 = 1;
      ScanKeywordArea(SPEC_FILE, &file->fileKeywords);
    }
    // Has to come before the records: setPrimarySize and the field checks use the primary size's
    // index.
    setDefaultSize();

    if (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) != 'R') scanStatementsBeforeFirstRecord();

    while (scanRun.SrcPtr && at(scanRun.TmpSrcRec, kColNameType) == 'R') {
      int position = kColName;
      int length = 10;
      bool unique = false;
      bool duplicate = false;
      if (VerName(scanRun.TmpSrcRec, NAME_RECORD, &position, &length, scanRun.SrcPtr->lineNumber)) {
        const char* name = scanRun.TmpSrcRec + kColName;
        // Lengths are compared first, so a record name that merely begins with the root name does
        // not match. A match is reported but does not by itself mark the record in error.
        if (gScan.rootLength == length && std::strncmp(name, gScan.rootName, static_cast<size_t>(length)) == 0)
          report(ddsmsg::kMsgRecordNameIsSource, kColName, 10, scanRun.SrcPtr->lineNumber);
        // On this path UniqueName is not called, so repeated record names go unreported.
        if ((file->fileKind[1] & FK1_FULL_VERIFY) && QryFilLstLvl(file) > kUncheckedNamesLevel) {
          unique = true;
        } else if (ND_Field* owner = nullptr; UniqueName(name, length, NAME_RECORD, 1, &owner)) {
          unique = true;
        } else {
          report(ddsmsg::kMsgDuplicateRecord, kColName, 10, scanRun.SrcPtr->lineNumber);
          duplicate = true;
        }
      } else {
        // Field names are unique per record: a record whose name is not
        // valid starts with an empty field-name table too.
        FreeHashTab(FldHashTab);
      }
      scanRecordStatement(length, unique, duplicate);
    }
  }

  if (!file->firstRecord) {
    report(ddsmsg::kMsgNoRecord, 0, 0, "");
    // Without any source the error mark is already set and ND_KEPT is not added; a source that has
    // only file-level keywords gets both, unless something else has marked the file before.
    if (!(file->nodeFlags & ND_IN_ERROR)) file->nodeFlags |= ND_IN_ERROR | ND_KEPT;
  }
  // Comments left after the last statement have no node of their own, so the file takes them.
  TakeComments(&file->trailingComments);
}

}  // namespace

// The result is 0 in every case; success or failure shows in the file's flags and in ddsDiags.
// Catching everything here also keeps exceptions from crossing the C interface.
extern "C" int ScanDisplaySrc(ND_File* file) {
  if (!file) return 0;
  try {
    scanSource(file);
  } catch (...) {
    // A failed node allocation has reported the compiler's severe error;
    // any other failure ends the compile the same way.
    if (ddsDiags) ddsDiags->raiseHighestSeverity(50);
  }
  return 0;
}
