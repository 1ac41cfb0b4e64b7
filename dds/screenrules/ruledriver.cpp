// The rule driver: the one entry of the library. It chooses the nodes to
// visit for a check level and action, runs the passes in their fixed order,
// and for every keyword the placement check and the rules of its dispatch row.
#include "dds/screenrules/ruledriver.h"

using namespace screenrules;

extern "C" {
int InSflMsgRecheck = 0;
}

namespace {

// Every record of the file that is not dropped, from `first` on.
template <typename Fn>
void forEachRecord(ND_Record* first, Fn fn) {
  for (ND_Record* r = first; r; r = r->next)
    if (!isDropped(r)) fn(r);
}

}  // namespace

void RunRuleRow(semchk_level level, const RuleFn* row) {
  if (!row) return;
  const int slots = level == SEMCHK_RECORD ? kMaxRowRules : kMaxRowRules - 1;
  for (int i = 0; i < slots && row[i]; ++i) {
    // A rule that flags the keyword without leaving it checkable ends the
    // row; a keyword already so flagged gets none of it.
    const ND_Keyword* k = scanRun.Gsem_KwdPtr;
    if (!k || isDropped(k) || (isInError(k) && !(k->kwdStatus & KS_CHECKABLE))) return;
    row[i]();
  }
}

namespace {

// The whole-file sequence of a full verify and of a verify again.
void checkWholeFile(ND_File* file) {
  BuildWdwInfo(file, 1);
  BuildWdwInfo(file, 0);
  forEachRecord(file->firstRecord, [](ND_Record* r) { CleanUpRectFlds(r); });
  forEachRecord(file->firstRecord, [](ND_Record* r) {
    if (isPulldown(r) || (r->recType == REC_SFL && isPulldown(r->next))) CalcPulldownDim(r, 1);
  });
  forEachRecord(file->firstRecord, [](ND_Record* r) { ChkRecLayout(r); });
  // A full verify takes the message lines from the MSGLOC keywords it meets.
  if (fullVerify(file)) file->msgloc[0] = file->msgloc[1] = 0;
  ChkFileKwds();
  forEachRecord(file->firstRecord, [](ND_Record* r) { ChkRecordKwds(r); });
  FinishRecordChecks();
  forEachRecord(file->firstRecord, [](ND_Record* r) { ChkMenuBarFlds(r); });
  forEachRecord(file->firstRecord, [](ND_Record* r) { CleanUpMenuBarDsp(r); });
  MarkReferencedRecs();
  forEachRecord(file->firstRecord, [](ND_Record* r) {
    ChkUnusedPullDown(r);
    ChkUnusedMenuBar(r);
  });
  forEachRecord(file->firstRecord, [](ND_Record* r) { ChkHelpSpecs(r); });
}

// What a record-level check of one keyword or a keyword chain needs first:
// the record's conditioned-field mark and, for a subfile-control record,
// the fresh measures of its subfile.
void recordPrologue(ND_Record* r) {
  SetHasCondFields(r);
  if (r->recType == REC_SFLCTL) {
    if (isPulldown(r)) {
      if (r->prev) CalcPulldownDim(r->prev, 1);
      CalcPulldownDim(r, 1);
    }
    SetHasCondFields(r->prev);
    RemeasureRecord(r->prev);
    RemeasureRecord(r);
    Rule401();
  } else if (r->recType == REC_USRDFN) {
    Rule125();
  }
}

// The prologue of actions 1 and 2 at `level`; false when the current nodes
// do not allow the check.
bool keywordPrologue(semchk_level level) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  switch (level) {
    case SEMCHK_FILE:
    case SEMCHK_HELP:
      return true;
    case SEMCHK_RECORD:
      if (!r) return false;
      recordPrologue(r);
      return true;
    case SEMCHK_FIELD:
      if (!r) return false;
      SetHasCondFields(r);
      if (r->recType == REC_SFLCTL) SetHasCondFields(r->prev);
      return true;
    default:
      return false;
  }
}

void stepAndPassrcd(semchk_level level) {
  RunKeywordStep(level);
  // PASSRCD names a record: checked only when the keyword is checked alone
  // or in its chain, after its row.
  if (level == SEMCHK_FILE && scanRun.Gsem_KwdPtr && scanRun.Gsem_KwdPtr->token == TK_PASSRCD) Rule124();
}

void checkOneKeyword(semchk_level level) {
  if (!scanRun.Gsem_KwdPtr || !keywordPrologue(level)) return;
  stepAndPassrcd(level);
}

void checkKeywordChain(semchk_level level) {
  if (!scanRun.Gsem_KwdPtr || !keywordPrologue(level)) return;
  int guard = 1000000;
  for (ND_Keyword* k = scanRun.Gsem_KwdPtr; k && guard-- > 0; k = k->next) {
    scanRun.Gsem_KwdPtr = k;
    stepAndPassrcd(level);
  }
}

void checkRecordsFromCurrent(ND_File* file) {
  ND_Record* start = scanRun.Gsem_RecdPtr;
  if (!start) return;
  forEachRecord(start, [](ND_Record* r) { ChkRecLayout(r); });
  forEachRecord(start, [](ND_Record* r) {
    SetHasCondFields(r);
    ChkRecordKwds(r);
  });
  forEachRecord(start, [](ND_Record* r) { Rule504(r); });
  HandleIndicators(start, 0);
  ChkDupMouseBtn(start, 0);
  ChkWdwTitleText(start);
  CreateIndBuffer(file);
  Rule503();
}

void checkOneRecord(ND_File* file) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!r) return;
  if (QueryKwd(r->recKeywords, TK_ASSUME)) {
    // Records with ASSUME share the screen: their figures are measured anew.
    forEachRecord(file->firstRecord, [](ND_Record* other) {
      if (isInError(other) || !QueryKwd(other->recKeywords, TK_ASSUME)) return;
      scanRun.Gsem_RecdPtr = other;
      ClearLayoutFigures(other);
      if (other->recFields) Rule402();
    });
    scanRun.Gsem_RecdPtr = r;
  }
  CleanUpRectFlds(r);
  if (isPulldown(r)) {
    if (r->recType == REC_SFLCTL && r->prev && r->prev->recType == REC_SFL) CalcPulldownDim(r->prev, 1);
    CalcPulldownDim(r, 1);
  }
  ChkRecLayout(r);
  SetHasCondFields(r);
  if (r->recType == REC_SFLCTL) SetHasCondFields(r->prev);
  ChkRecordKwds(r);
  ChkMenuBarFlds(r);
  CleanUpMenuBarDsp(r);
  MarkReferencedRecs();
  ChkUnusedPullDown(r);
  ChkUnusedMenuBar(r);
  ChkHelpSpecs(r);
  Rule504(r);
  HandleIndicators(r, 1);
  ChkDupMouseBtn(r, 1);
  ChkWdwTitleText(r);
  Rule506(r, 1);
  CreateIndBuffer(file);
  Rule503();
}

}  // namespace

void RunKeywordStep(semchk_level level) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  if (isUsableOrKept(k)) ChkKwdPlacement(level);
  RunRuleRow(level, DispatchRow(level, k->token));
}

extern "C" void SemChkDisplay(semchk_level level, semchk_action action) {
  scanRun.InterSemChk = 1;
  InSflMsgRecheck = 0;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  file->fileKind[1] &= static_cast<uint8_t>(~FK1_FULL_VERIFY);
  switch (action) {
    case FullVerify:
      scanRun.InterSemChk = 0;
      file->fileKind[1] |= FK1_FULL_VERIFY;
      checkWholeFile(file);
      break;
    case WholeFileAgain:
      checkWholeFile(file);
      break;
    case KeywordChain:
      checkKeywordChain(level);
      break;
    case OneKeyword:
      checkOneKeyword(level);
      break;
    case RecordsFromCurrent:
      checkRecordsFromCurrent(file);
      break;
    case OneRecord:
      checkOneRecord(file);
      break;
    default:
      break;
  }
}
