// The passes of the rule driver: walks over the file, record, field and help
// keywords that run the keyword step for each, the record-layout pass, the
// finishing checks after the records, and three small checks of their own
// (clashing mouse-button events, window titles without text, conditioned
// fields of a record).
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruledriver.h"

using namespace screenrules;

namespace {

constexpr int kMouseEvents = 18;
// Walks of chains that a damaged node tree could make endless stop here.
constexpr int kWalkLimit = 1000000;

// Treats the MOUBTN keywords of a chain against the events already taken.
void markMouseEvents(ND_Keyword* chain, bool (&taken)[kMouseEvents]) {
  for (ND_Keyword* k = QueryKwd(chain, TK_MOUBTN); k; k = QueryKwd(k->next, TK_MOUBTN)) {
    const ND_Parm* p = k->firstParm;
    if (!p || !isUsableOrKept(p)) continue;
    const unsigned event = p->parmValue.token & 0xFF;
    if (event < 1 || event > kMouseEvents) continue;
    if (taken[event - 1]) {
      reportOnKeyword(ddsmsg::kMsgMouseEventTwice, k);
      softFlag(k);
    } else {
      taken[event - 1] = true;
    }
  }
}

}  // namespace

bool needsLayoutFigures(ND_Record* r) {
  if (!r) return false;
  return r->recType == REC_SFL || r->recType == REC_SFLMSG || r->recType == REC_SFLCTL ||
         QueryKwd(r->recKeywords, TK_ASSUME) != nullptr;
}

void ChkFileKwds() {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  int guard = kWalkLimit;
  for (ND_Keyword* k = file->fileKeywords; k && guard-- > 0; k = k->next) {
    scanRun.Gsem_KwdPtr = k;
    RunKeywordStep(SEMCHK_FILE);
  }
}

void ChkRecordKwds(ND_Record* record) {
  if (!record) return;
  scanRun.Gsem_RecdPtr = record;
  // Record-level rules have no current field.
  scanRun.Gsem_FldPtr = nullptr;
  int guard = kWalkLimit;
  for (ND_Keyword* k = record->recKeywords; k && guard-- > 0; k = k->next) {
    scanRun.Gsem_KwdPtr = k;
    RunKeywordStep(SEMCHK_RECORD);
  }
  for (ND_Field* f = record->recFields; f && guard-- > 0; f = f->next) {
    if (isDropped(f)) continue;
    scanRun.Gsem_FldPtr = f;
    if (!fullVerify(scanRun.Gsem_FilePtr)) DSPChkKwAgaintFldPosEntry(scanRun.Gsem_FilePtr, record, f);
    ChkFieldKwds(f);
  }
  Rule507();
  for (ND_Field* f = record->recFields; f && guard-- > 0; f = f->next)
    if (!isDropped(f)) Rule508(f);
}

void ChkFieldKwds(ND_Field* field) {
  if (!field) return;
  if (field->fieldUse == 'P') Rule406(field);
  int guard = kWalkLimit;
  ND_Keyword* k = field->fieldKeywords;
  while (k && guard-- > 0) {
    scanRun.Gsem_KwdPtr = k;
    RunKeywordStep(SEMCHK_FIELD);
    // A rule may have replaced the keyword (a split list): go on from the
    // one it left current.
    k = scanRun.Gsem_KwdPtr ? scanRun.Gsem_KwdPtr->next : nullptr;
  }
}

void ChkHelpSpecs(ND_Record* record) {
  if (!record) return;
  scanRun.Gsem_RecdPtr = record;
  int guard = kWalkLimit;
  for (ND_Help* h = record->recHelps; h && guard-- > 0; h = h->next) {
    if (isDropped(h)) continue;
    scanRun.Gsem_HlpPtr = h;
    // A full verify takes the help areas from the HLPARA keywords it meets.
    if (fullVerify(scanRun.Gsem_FilePtr)) h->helpAreaKwd[0] = h->helpAreaKwd[1] = nullptr;
    Rule308();
    ChkHelpKwds(h);
  }
}

void ChkHelpKwds(ND_Help* help) {
  if (!help) return;
  int guard = kWalkLimit;
  for (ND_Keyword* k = help->helpKeywords; k && guard-- > 0; k = k->next) {
    scanRun.Gsem_KwdPtr = k;
    RunKeywordStep(SEMCHK_HELP);
  }
  SetHlpType(help);
}

void ChkRecLayout(ND_Record* record) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!record || !file) return;
  scanRun.Gsem_RecdPtr = record;
  if (record->recType != REC_SFLMSG && record->recType != REC_USRDFN) {
    Rule403(record);
    const bool twoFields = record->recFields && record->recFields->next;
    if (twoFields && !levelGuardHolds(file, 10)) Rule400();
    for (int d = 0; d < 2; ++d)
      if (d != file->primaryDspsiz && sizeDefined(file, d)) ChkDspSizFldOrder(d);
  }
  if (record->recType == REC_SFLCTL) Rule401();
  if (!isInError(record) && needsLayoutFigures(record)) {
    ClearLayoutFigures(record);
    if (record->recFields) Rule402();
  }
}

void FinishRecordChecks() {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  ND_Record* first = file->firstRecord;
  for (ND_Record* r = first; r; r = r->next)
    if (!isDropped(r)) Rule504(r);
  HandleIndicators(first, 0);
  ChkDupMouseBtn(first, 0);
  for (ND_Record* r = first; r; r = r->next) ChkWdwTitleText(r);
  Rule500(file);
  Rule505();
  Rule506(first, 0);
  // Each record's indicator lists, then its buffer size, in one walk: the
  // lists of a record are all the size check needs of the walk before it,
  // and neither step touches another record.
  RecordBufferCheck sizes(file);
  CreateIndBufferEach(
      file, [](ND_Record* r, void* check) { static_cast<RecordBufferCheck*>(check)->record(r); }, &sizes);
  sizes.finish();
  // A record a rule flagged for the end of the check stays in error for
  // every later walk.
  for (ND_Record* r = first; r; r = r->next) {
    if (!(r->recCheckFlags & RCK_RULE_ERR_PENDING)) continue;
    r->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
    r->recCheckFlags &= static_cast<uint8_t>(~RCK_RULE_ERR_PENDING);
  }
}

void RemeasureRecord(ND_Record* record) {
  if (!record || isInError(record) || isDropped(record) || !needsLayoutFigures(record)) return;
  ND_Record* savedRecord = scanRun.Gsem_RecdPtr;
  scanRun.Gsem_RecdPtr = record;
  ClearLayoutFigures(record);
  if (record->recFields) Rule402();
  if (record->recType == REC_SFLMSG) {
    ND_Keyword* savedKeyword = scanRun.Gsem_KwdPtr;
    for (ND_Keyword* k = record->recKeywords; k; k = k->next) {
      if (isDropped(k) || k->token != TK_SFLMSGRCD) continue;
      scanRun.Gsem_KwdPtr = k;
      InSflMsgRecheck = 1;
      Rule136();
      InSflMsgRecheck = 0;
    }
    scanRun.Gsem_KwdPtr = savedKeyword;
  }
  if (QueryKwd(record->recKeywords, TK_ASSUME) && scanRun.Gsem_FilePtr) {
    for (ND_Record* other = scanRun.Gsem_FilePtr->firstRecord; other; other = other->next) {
      if (other == record || !isUsable(other) || !QueryKwd(other->recKeywords, TK_ASSUME)) continue;
      scanRun.Gsem_RecdPtr = other;
      ClearLayoutFigures(other);
      if (other->recFields) Rule402();
    }
  }
  scanRun.Gsem_RecdPtr = savedRecord;
}

void ChkDupMouseBtn(ND_Record* record, int onlyThis) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  bool fileTable[kMouseEvents] = {};
  markMouseEvents(file->fileKeywords, fileTable);
  for (ND_Record* r = record; r; r = r->next) {
    if (isDropped(r) || r->recType == REC_USRDFN) continue;
    bool recordTable[kMouseEvents];
    std::memcpy(recordTable, fileTable, sizeof recordTable);
    markMouseEvents(r->recKeywords, recordTable);
    if (onlyThis) break;
  }
}

void ChkWdwTitleText(ND_Record* record) {
  if (!record || isDropped(record)) return;
  ND_Keyword* first = QueryKwd(record->recKeywords, TK_WDWTITLE);
  if (!first) return;
  for (ND_Keyword* k = first; k; k = QueryKwd(k->next, TK_WDWTITLE))
    if (QuerySysParm(k->firstParm, TK_STAR_TEXT)) return;
  reportOnKeyword(ddsmsg::kMsgWindowTitleNoText, first);
  softFlag(first);
}

void SetHasCondFields(ND_Record* record) {
  if (!record || isInError(record) || isDropped(record)) return;
  record->hasCondFields = 0;
  for (const ND_Field* f = record->recFields; f; f = f->next) {
    if (isUsable(f) && f->fieldIndicators) {
      record->hasCondFields = 1;
      return;
    }
  }
}

void ClearLayoutFigures(ND_Record* record) {
  if (record) std::memset(record->layoutFigures, 0, sizeof record->layoutFigures);
}
