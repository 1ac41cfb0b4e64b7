// physscan: the physical-file syntax scanner. The DDS compiler loads it by
// name for a physical-file source and calls ScanPhysicalSrc once with the
// file node it prepared. The scanner builds the file's node tree (file
// keywords, the record format with its keywords, its fields and key fields)
// on the compiler's scanner core, with the physical-file keyword table, and
// reports every syntax error through the compiler's diagnostics.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "platform/win/exports.h"

namespace {

using namespace dbscan;
using namespace ddsmsg;

// Field usages a physical file allows (blank and B, both).
constexpr const char* kUsages = " B";
constexpr int kTerminalSeverity = 50;
// Run modes of the source reader in which a reference is looked up.
constexpr int kLastReferenceMode = 2;
constexpr int kChainBound = 65535;
// The placeholder record of statements before the first record statement.
constexpr const char* kPlaceholderName = "DUMMYREC";

struct ScanState {
  ND_Record** recordLink = nullptr;
  ND_Field** fieldLink = nullptr;
  ND_Key** keyLink = nullptr;
  ND_Field* lastField = nullptr;
  const char* rootName = nullptr;
  int rootLength = 0;
  bool keySeen = false;
  bool sequenceError = false;
  bool formatRecord = false;  // the record takes its fields from FORMAT
  bool stopped = false;       // a node could not be made: the scan ends
  uint8_t inputKind = 0;      // handed to the comparison handler
};
ScanState scan;

void* newNode(unsigned size, uint16_t type) {
  void* node = dbscan::newNode(size, type);
  // nd_alloc has reported the severe error; nothing more is built.
  if (!node) scan.stopped = true;
  return node;
}

// ------------------------------------------------------------------------
// Keyword area

int runHandler(ND_Keyword* k, const keyword_table* e) {
  ND_Parm** parms = &k->firstParm;
  const auto token = static_cast<tokens>(e->token);
  switch (e->token) {
    case TK_PF_ALIAS: return AliasParChk(parms);
    case TK_PF_ALTSEQ: return HandleFileNm(parms, token);
    case TK_PF_CCSID: return HandleCCSID(e, parms, token);
    case TK_PF_CHKMSGID: return ChkmsgidParChk(parms);
    case TK_PF_COLHDG: return HandleColHdg(e, parms, token);
    case TK_PF_COMP:
      return CompParmChk(e, parms, reinterpret_cast<kwd_intyp*>(&scan.inputKind), CheckDBKeywordAllow);
    case TK_PF_CHECK: case TK_PF_DATFMT: case TK_PF_DATSEP: case TK_PF_FLTPCN:
    case TK_PF_REFSHIFT: case TK_PF_TIMFMT: case TK_PF_TIMSEP: case TK_PF_UNIQUE:
      return DBKeySysPar(e, parms);
    case TK_PF_DFT: case TK_PF_EDTWRD: case TK_PF_TEXT: return Key1ParmLit(parms, token);
    case TK_PF_EDTCDE: return KeyMsgPar(parms, token);
    case TK_PF_FORMAT: return HandleFORMATorTRNTBL(token);
    case TK_PF_RANGE: return RangeParmChk(parms, e);
    case TK_PF_REF: return HandleRef(parms);
    case TK_PF_REFFLD: return HandleReffld(parms, e);
    case TK_PF_VALUES: return ValueParmChk(k, e);
    case TK_PF_VARLEN: return HandleInt(parms, token);
    default: return 0;
  }
}

// FORMAT without its file leaves the record unusable.
void onQuietResult(ND_Keyword* k) {
  if (k->token == TK_PF_FORMAT && scanRun.CurRecPtr) setHardError(scanRun.CurRecPtr);
}

const char* keywordName(unsigned token) {
  for (const keyword_table& e : PF_keyword)
    if (e.token == token) return e.name;
  return "";
}

void reportUnended(ND_Keyword* k, const keyword_table* entry) {
  if (k->token != TK_PF_UNKNOWN) setHardError(k);
  switch (entry ? entry->token : k->token) {
    // Keywords whose parameters are names or numbers: the keyword is in error.
    case TK_PF_ALIAS: case TK_PF_FLTPCN: case TK_PF_CCSID: case TK_PF_VARLEN:
      if (!scanRun.EndOfStatement)
        reportAt(ddsmsg::kMsgKeywordInError, k->column + 1, 1, k->linenum, keywordName(k->token));
      break;
    default:
      reportAt(ddsmsg::kMsgKeywordIgnored, k->column + 1, 1, k->linenum, keywordName(k->token));
      if (k->token == TK_PF_FORMAT && scanRun.CurRecPtr) setHardError(scanRun.CurRecPtr);
      break;
  }
}

bool stopped() { return scan.stopped; }

const DbKeywordArea kArea{PF_keyword, PF_KEYWORD_COUNT, TK_PF_UNKNOWN, TK_PF_TEXT, TK_PF_CHECK,
                          runHandler, onQuietResult, reportUnended, newNode, stopped};

void scanKeywordArea(SpecLevels level, ND_Keyword** head) {
  scan.inputKind = 0;
  ScanDbKeywordArea(kArea, level, head);
}

// ------------------------------------------------------------------------
// Fields

// A reference field takes its attributes from the field it names (REFFLD,
// else the field of the same name in the file of REF).
void resolveReference(ND_Field* field) {
  if (field->reference != 'R' || (field->nodeFlags & ND_IN_ERROR)) return;
  if (ddsRunMode(0) <= kLastReferenceMode) HandleExtReference();
}

bool isFieldStatement() {
  const char c = column(17);
  return c != 'R' && c != 'K';
}

void scanFieldStatement(bool notAllowed) {
  bool statementInError = !dbscan::checkFieldStatementStart();

  auto* field = static_cast<ND_Field*>(newNode(sizeof(ND_Field), NT_FIELD));
  if (!field) return;
  *scan.fieldLink = field;
  field->prev = scan.lastField;
  scan.lastField = field;
  scanRun.CurFldPtr = field;
  field->fieldRecord = scanRun.CurRecPtr;
  scan.fieldLink = &field->next;

  int position = 18;
  int length = 10;
  if (!VerName(scanRun.SrcPtr->text, NAME_FIELD, &position, &length, "")) {
    field->fldFlags2 |= FF2_NAME_INVALID;
    statementInError = true;
  }
  if (statementInError || notAllowed || scan.sequenceError) field->nodeFlags |= ND_IN_ERROR;
  if (notAllowed || scan.sequenceError) field->fldFlags2 |= FF2_NOT_ALLOWED;
  TakeComments(&field->fieldComments);
  if (length > 0 && length < ND_NAME_LEN && position >= 0 && position + length <= 80)
    std::memcpy(field->fieldName, scanRun.SrcPtr->text + position, static_cast<size_t>(length));

  if (column(29) == 'R')
    field->reference = 'R';
  else if (column(29) != ' ')
    reportAt(ddsmsg::kMsgBadCharacter, 29, 1);
  ChkUsageAndLoc(scanRun.SrcPtr->text + 37, kUsages);
  // The keyword area reads on into continuation lines: the columns of the
  // field statement are checked from a copy.
  char text[81];
  std::memcpy(text, scanRun.SrcPtr->text, 80);
  text[80] = 0;
  src_rec_info statement = *scanRun.SrcPtr;
  statement.text = text;

  scanRun.CurKeywd = nullptr;
  scanRun.Pass1 = 1;
  scanKeywordArea(SPEC_FIELD, &field->fieldKeywords);
  scanRun.Pass1 = 0;
  if (scan.stopped) return;
  scanRun.CurFldPtr = field;
  field->fieldShiftChar = ' ';
  if (ChkFldDataAndDec(statement) == 1) field->nodeFlags |= ND_IN_ERROR;
  SetDataType();
  resolveReference(field);
  if (field->fieldShiftChar != ' ' && field->fieldShiftChar != '\0') checkKeywordsAgainstType(field);
  // The designer tells fields apart by their kind.
  dbscan::setFieldKind(field, TK_PF_FLTPCN, PF_fltpcn_par);
}

void scanFields() {
  scanRun.SpecType = SPEC_FIELD;
  bool notAllowed = false;
  // A record that takes its format from FORMAT has no fields of its own:
  // reported once for the run of field statements.
  if (scan.formatRecord && scanRun.SrcPtr && isFieldStatement()) {
    reportAt(ddsmsg::kMsgEntryNotAllowedHere, 17, 12);
    notAllowed = true;
  }
  while (scanRun.SrcPtr && !scan.stopped && isFieldStatement()) scanFieldStatement(notAllowed);
}

// ------------------------------------------------------------------------
// Key fields

void scanKeyFields() {
  scanRun.CurKeyPtr = nullptr;
  while (scanRun.SrcPtr && !scan.stopped && column(17) == 'K') {
    ND_Key* key = startKeyNode(scan.keyLink, scan.sequenceError);
    if (!key) {  // the node store is full: nothing more is built
      scan.stopped = true;
      return;
    }
    if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
    int position = 18;
    int length = 10;
    if (!VerName(scanRun.SrcPtr->text, NAME_KEY, &position, &length, ""))
      key->keyFlags |= kKeyNameInvalid | kKeyNotUsable;
    TakeComments(&key->keyComments);
    HandleDBCols29to44(ddsmsg::kMsgKeyPositional);
    if (key->keyFlags & kKeyNotUsable)
      key->nodeFlags |= ND_IN_ERROR;
    if (length > 0 && length < ND_NAME_LEN && position >= 0 && position + length <= 80)
      std::memcpy(key->keyName, scanRun.SrcPtr->text + position, static_cast<size_t>(length));
    scanRun.CurFldPtr = nullptr;
    scanRun.CurKeywd = nullptr;
    scanKeywordArea(SPEC_KEY, &key->keyKeywords);
  }
}

// ------------------------------------------------------------------------
// Records and the statement order

void linkRecord(ND_Record* record) {
  *scan.recordLink = record;
  record->prev = scanRun.CurRecPtr;
  scanRun.CurRecPtr = record;
  scan.recordLink = &record->next;
  scan.fieldLink = &record->recFields;
  scan.keyLink = &record->recKeyFields;
  scan.lastField = nullptr;
  scan.keySeen = false;
  scan.sequenceError = false;
}

// The fields, then the key fields of the current record; a field after a
// key field is out of order.
void scanRecordContents() {
  while (scanRun.SrcPtr && !scan.stopped && column(17) != 'R') {
    if (isFieldStatement()) {
      if (scan.keySeen && !scan.sequenceError) {
        reportAt(ddsmsg::kMsgStatementOutOfOrder, 17, 1);
        scan.sequenceError = true;
        scanRun.CurRecPtr->nodeFlags |= ND_IN_ERROR;
      }
      scanFields();
    }
    if (column(17) == 'K') {
      scanKeyFields();
      scan.keySeen = true;
    }
  }
}

// Statements before the first record statement: a placeholder record, in
// error, takes them.
void scanPlaceholderRecord() {
  reportAt(ddsmsg::kMsgNoRecordFirst, 17, 1);
  auto* record = static_cast<ND_Record*>(newNode(sizeof(ND_Record), NT_RECORD));
  if (!record) return;
  linkRecord(record);
  setHardError(record);
  std::strcpy(record->recName, kPlaceholderName);
  scan.sequenceError = true;
  scanRecordContents();
}

void scanRecordStatement() {
  scanRun.Pass1 = 1;
  const RecordName name = checkRecordName(scan.rootName, scan.rootLength);
  auto* record = static_cast<ND_Record*>(newNode(sizeof(ND_Record), NT_RECORD));
  if (!record) return;
  linkRecord(record);
  if (!name.valid) record->nodeFlags |= ND_IN_ERROR;
  // A duplicate name stays recoverable; an invalid one does not.
  if (name.duplicate) record->nodeFlags |= ND_KEPT;
  record->recType = REC_RECORD;
  TakeComments(&record->recComments);
  if (name.length > 0 && name.length < ND_NAME_LEN && name.position >= 0 && name.position + name.length <= 80)
    std::memcpy(record->recName, scanRun.SrcPtr->text + name.position, static_cast<size_t>(name.length));
  checkConditioning();
  if (column(18) != ' ') reportAt(ddsmsg::kMsgColumn18, 18, 1);
  HandleDBCols29to44(ddsmsg::kMsgPositionalEntries);
  scanRun.CurFldPtr = nullptr;
  scanRun.CurKeywd = nullptr;
  scanKeywordArea(SPEC_RECORD, &record->recKeywords);
  if (scan.stopped) return;
  scan.formatRecord = QueryKwd(record->recKeywords, TK_PF_FORMAT) != nullptr;
  scanRecordContents();
}

void scanSource(ND_File* file) {
  scan = ScanState{};
  if (startScan(file, &scan.rootName, &scan.rootLength, true)) {
    scan.recordLink = &file->firstRecord;
    for (int n = 0; *scan.recordLink && n < kChainBound; ++n) scan.recordLink = &(*scan.recordLink)->next;
    if (columnsBlank(17, 44)) scanKeywordArea(SPEC_FILE, &file->fileKeywords);
    if (scanRun.SrcPtr && !scan.stopped && column(17) != 'R') scanPlaceholderRecord();
    while (scanRun.SrcPtr && !scan.stopped && column(17) == 'R') scanRecordStatement();
  }
  TakeComments(&file->trailingComments);
}

}  // namespace

extern "C" PLAT_EXPORT ND_File* ScanPhysicalSrc(ND_File* file) {
  if (!file) return file;
  try {
    scanSource(file);
  } catch (...) {
    // A terminal diagnostic (a full node store) ends the scan; the compile
    // reads the outcome from the diagnostics.
    if (ddsDiags) ddsDiags->raiseHighestSeverity(kTerminalSeverity);
  }
  return file;
}
